// Tests of the power prerequisites on a fake unit, the class and spell-level tests and the
// prerequisite text.
#include <gtest/gtest.h>

#include <functional>

#include "pwr_fixture.h"

namespace {

// Texts under the keys the requirement line is built from. The rows of RequirementText name them
// in braces, as in {s_bab}, so a key dropped here breaks the expected text along with the real
// one.
const char* const req_texts_lua = R"(
pre_req = 'Requires'
s_none = 'Nothing'
s_pc_lv = 'Character level'
s_epic = 'epic'
s_bab = 'Base attack'
s_cl = 'Caster level'
auto_gained = 'Gained automatically'
s_x_per_day = '%d per day'
s_x_langs = '%d languages'
s_x_nwpns = '%d natural weapons'
s_x_ua = 'alignment %s'
s_has_perm_sr = 'Permanent spell resistance'
s_has_som_9 = 'A ninth-ring spell of the school'
s_has_cst_max_spl = 'A spell of the highest ring'
s_has_acst_max_spl = 'An arcane spell of the highest ring'
)";

// Prerequisite tests: texts, class and alignment services, a few named powers.
class PwrReqTest : public PwrTest {
protected:
    // Adds to the base fixture what the prerequisite code asks of the rest of the game: names,
    // class filters, alignment groups, and a few powers with fixed ids. Tests that need another
    // rule replace a single service afterwards.
    void SetUp() override {
        PwrTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with its
        // texts missing.
        ASSERT_TRUE(run(req_texts_lua));
        pwr_svc_t& s = pwr_svc();
        // Classes 1 to 3 pass this filter. Class 9, used in two rows of RequirementText, does not
        // and must vanish from the text: classes {1, 9, 2} at level 3 read "Fighter/Wizard 3".
        s.cls_in_pc_all = [](int32_t c) { return c >= 1 && c <= 3; };
        s.cls_name = [](int32_t c) { return Str(c == 1 ? u"Fighter" : c == 2 ? u"Wizard" : c == 3 ? u"Cleric" : u"Beast"); };
        s.cls_is_caster = [](int32_t c) { return c == 2 || c == 3; };
        // Bit masks of alignment groups. Alignment 1 (0x1) meets a requirement of 5 (0x3) because
        // they share a bit; alignment 6 (0x4) shares none with it, and alignment 0 has no group at
        // all.
        s.aln_grps = [](int32_t a) { return a == 1 ? 0x1u : a == 5 ? 0x3u : a == 6 ? 0x4u : 0u; };
        s.aln_name = [](int32_t a) { return str_fmt(u"A%d", a); };
        // Skill 35 has a name of its own because the requirement code -1, a number of languages,
        // is printed under that skill's name.
        s.skl_name = [](int32_t k) { return Str(k == 35 ? u"Speak Language" : u"Climb"); };
        s.dr_mat_text = [](int32_t n) { return str_fmt(u"mat%d", n); };
        // Power 50 has both a full name and a short one, and the text must take the short "PA".
        // Power 51 has no short name, so it appears as "Power B".
        Pwr& a = mk(50);
        a.n = u"Power A";
        a.a = u"PA";
        mk(51).n = u"Power B";
        Pwr& daily = mk(52);
        daily.n = u"Smite";
        // One use makes 52 a daily power. Its required number is then printed per day and compared
        // with the unit's daily uses, not with how often it was taken.
        daily.uses = 1;
        mk(387).n = u"Shield";
        mk(334).n = u"Sneak";
    }
};

// Builds one power per row and compares its whole requirement line, markup included. A row either
// sets a single kind of requirement or checks how kinds combine, and the last row fixes the order
// of the parts.
TEST_F(PwrReqTest, RequirementText)
{
    struct row_t {
        const char* what;
        std::function<void(Pwr&)> set;
        std::string text;  // after "<c=ty>{pre_req}: </c>", or "" for no line at all
    };
    // With no requirement the line still appears and says so. Flags 0x4 and 0x20 suppress that
    // line, and flag 0x10 suppresses it even though its row sets a base attack of 5.
    const std::string none = "<c=a>{s_none}</c>";
    const row_t rows[] = {
        {"nothing", [](Pwr&) {}, none},
        {"nothing, flags 0x4", [](Pwr& p) { p.flags = 0x4; }, ""},
        {"nothing, flags 0x20", [](Pwr& p) { p.flags = 0x20; }, ""},
        {"a spell", [](Pwr& p) { p.flags = 0x10; p.bab = 5; }, ""},
        {"any class", [](Pwr& p) { p.cls_ids = {0}; p.cls_lvs = {4}; }, "{s_pc_lv} 4"},
        {"epic", [](Pwr& p) { p.cls_ids = {0}; p.cls_lvs = {21}; }, "{s_pc_lv} 21 ({s_epic})"},
        {"classes, one level", [](Pwr& p) { p.cls_ids = {1, 9, 2}; p.cls_lvs = {3, 3, 3}; }, "Fighter/Wizard 3"},
        {"one class", [](Pwr& p) { p.cls_ids = {2}; p.cls_lvs = {5}; }, "Wizard 5"},
        {"classes, level 0", [](Pwr& p) { p.cls_ids = {1, 2}; p.cls_lvs = {0, 0}; }, "Fighter/Wizard"},
        {"classes, levels", [](Pwr& p) { p.cls_ids = {1, 9, 2}; p.cls_lvs = {3, 1, 5}; }, "Fighter 3/Wizard 5"},
        {"base attack", [](Pwr& p) { p.bab = 3; }, "{s_bab} +3"},
        {"caster level", [](Pwr& p) { p.req_cl = 5; }, "{s_cl} 5"},
        {"abilities", [](Pwr& p) { p.abis = {13, 0, 0, 0, 0, 15}; }, "Str 13, Cha 15"},
        {"powers", [](Pwr& p) { p.req_pwrs = {50, 51}; }, "PA, Power B"},
        {"material", [](Pwr& p) { p.req_pwrs2 = {{387, 2}}; }, "Shield (mat2)"},
        {"sneak dice", [](Pwr& p) { p.req_pwrs2 = {{334, 3}}; }, "Sneak +3d6"},
        {"daily uses", [](Pwr& p) { p.req_pwrs2 = {{52, 2}}; }, "Smite {s_x_per_day|2}"},
        {"count", [](Pwr& p) { p.req_pwrs2 = {{51, 2}}; }, "Power B (2)"},
        {"skill", [](Pwr& p) { p.req_ex = {{7, 4}}; }, "Climb 4"},
        {"languages", [](Pwr& p) { p.req_ex = {{-1, 2}}; }, "Speak Language ({s_x_langs|2})"},
        {"natural weapons", [](Pwr& p) { p.req_ex = {{-2, 3}}; }, "{s_x_nwpns|3}"},
        {"alignment", [](Pwr& p) { p.req_ex = {{-3, 5}}; }, "{s_x_ua|$A5}"},
        {"special tests", [](Pwr& p) { p.req_ex = {{-4, 0}, {-5, 1}, {-6, 0}, {-7, 0}}; },
         "{s_has_perm_sr}, {s_has_som_9}, {s_has_cst_max_spl}, {s_has_acst_max_spl}"},
        {"unknown code", [](Pwr& p) { p.req_ex = {{-9, 1}, {-4, 0}}; }, ", {s_has_perm_sr}"},
        {"automatic", [](Pwr& p) { p.flags = 0x40; }, "{auto_gained}"},
        {"everything in order",
         [](Pwr& p) {
             // 0x40 adds the closing "gained automatically" part. 0x4 is set as well to show that
             // it hides the line just when there is nothing to list, not when requirements exist.
             p.flags = 0x44;
             p.cls_ids = {2};
             p.cls_lvs = {5};
             p.bab = 1;
             p.req_cl = 2;
             // The position in the list picks the ability: index 1 is printed as Dex, and a zero
             // entry is left out.
             p.abis = {0, 12, 0, 0, 0, 0};
             p.req_pwrs = {51};
             // Power 51 is also in req_pwrs above. The two lists are printed one after the other
             // without merging, hence "Power B, Power B (3)".
             p.req_pwrs2 = {{51, 3}};
             p.req_ex = {{7, 1}};
         },
         "Wizard 5, {s_bab} +1, {s_cl} 2, Dex 12, Power B, Power B (3), Climb 1, {auto_gained}"},
    };
    for (const row_t& r : rows) {
        // Making the power again at the same id gives a fresh record, so fields set by an earlier
        // row do not leak into this one.
        Pwr& p = mk(60);
        r.set(p);
        // An empty expectation means no line whatever, so the prefix is added just for the other
        // rows; otherwise a suppressed line would be compared with a bare heading.
        std::string expect = r.text.empty() ? "" : expand("<c=ty>{pre_req}: </c>" + r.text);
        EXPECT_EQ(u8(p.req_text()), expect) << r.what;
    }
    // An action has the same text.
    act_t& a = mk_act(61);
    a.bab = 3;
    EXPECT_EQ(u8(a.req_text()), expand("<c=ty>{pre_req}: </c>{s_bab} +3"));
}

// The number in a req_pwrs2 pair is measured differently by power: levels of class 6 for 387,
// sneak dice for 334, daily uses for a daily power, and otherwise the times taken. Several failing
// rows give the unit plenty of the wrong figure, such as 9 times power 334 but 1 sneak die against
// a need of 2.
TEST_F(PwrReqTest, RequiredPowersByFigure)
{
    Pwr& spell = mk(53);
    // The spell flag alone puts 53 among the powers with daily uses, although its uses field is
    // not set. Having taken it once therefore does not meet {53, 1} here.
    spell.flags = pwf_spl;
    struct row_t {
        const char* what;
        // The id of the required power, then the least figure that satisfies it; an equal figure
        // passes.
        int_pair_t pair;
        std::function<void(fake_unit_t&)> set;
        bool ok;
    };
    const row_t rows[] = {
        {"class 6 level", {387, 3}, [](fake_unit_t& u) { u.cls_lvs[6] = 3; u.pwrs[387] = 1; }, true},
        {"class 6 level short", {387, 3}, [](fake_unit_t& u) { u.cls_lvs[6] = 2; u.pwrs[387] = 5; }, false},
        {"sneak dice", {334, 2}, [](fake_unit_t& u) { u.snk_ = 2; }, true},
        {"sneak dice short", {334, 2}, [](fake_unit_t& u) { u.snk_ = 1; u.pwrs[334] = 9; }, false},
        {"daily uses", {52, 2}, [](fake_unit_t& u) { u.day_uses[52] = 2; u.pwrs[52] = 1; }, true},
        {"daily uses short", {52, 2}, [](fake_unit_t& u) { u.day_uses[52] = 1; u.pwrs[52] = 5; }, false},
        {"spell counts daily uses", {53, 1}, [](fake_unit_t& u) { u.pwrs[53] = 1; }, false},
        {"count", {51, 2}, [](fake_unit_t& u) { u.pwrs[51] = 2; }, true},
        {"count short", {51, 2}, [](fake_unit_t& u) { u.pwrs[51] = 1; u.day_uses[51] = 9; }, false},
    };
    for (const row_t& r : rows) {
        Pwr& p = mk(60);
        p.req_pwrs2 = {r.pair};
        fake_unit_t u;
        r.set(u);
        EXPECT_EQ(pwr_reqs_ok(u, p), r.ok) << r.what;
    }
    // With "hr_spl_cd" a spell counts how often it was taken.
    pwr_svc().hr_spl_cd = [] { return true; };
    // The same pair and the same unit as in the row "spell counts daily uses", which failed. With
    // the rule switched on, the one time taken is enough.
    Pwr& p = mk(60);
    p.req_pwrs2 = {{53, 1}};
    fake_unit_t u;
    u.pwrs[53] = 1;
    EXPECT_TRUE(pwr_reqs_ok(u, p));
    // Every listed power must be known; id 0 is no requirement.
    p.req_pwrs = {0, 50};
    EXPECT_FALSE(pwr_reqs_ok(u, p));
    u.pwrs[50] = 1;
    EXPECT_TRUE(pwr_reqs_ok(u, p));
}

// A unit that meets every prerequisite of the power built by full_power.
fake_unit_t able_unit()
{
    // The figures sit exactly on many of the limits set in full_power, so lowering one by a single
    // point makes the matching row fail. Change the two functions together.
    fake_unit_t u;
    // Read when no class is given or the power is open to any class: a power of level 5 passes and
    // one of level 6 fails.
    u.lv_ = 5;
    u.cls_lvs = {{2, 3}};
    u.bab_ = 2;
    u.caster_lv_ = 3;
    u.abis[0] = 13;
    // 50 and 51 answer the two lists of required powers, and 393 stands for permanent spell
    // resistance, the special test -4.
    u.pwrs = {{50, 1}, {51, 1}, {393, 1}};
    u.skls = {{7, 4}};
    u.langs_ = 2;
    u.nwpns_ = 1;
    u.aln_ = 1;
    u.school_spls = {{3, 9}};
    // Both kinds are needed: with 1 alone or 3 alone one of the two top-ring tests, -6 and -7,
    // fails.
    u.max_ring_kinds = {1, 3};
    return u;
}

// A power with a prerequisite of every kind.
void full_power(Pwr& p)
{
    p.cls_ids = {2};
    p.cls_lvs = {3};
    // The power may be held twice at most: a unit that has it once can take it again, one that has
    // it twice cannot. Zero means no limit.
    p.x_max = 2;
    p.bab = 2;
    p.req_cl = 3;
    p.abis = {13, 0, 0, 0, 0, 0};
    p.req_pwrs = {50};
    p.req_pwrs2 = {{51, 1}};
    // One pair for each code that is tested, plus -20, which matches no known test. The unit does
    // nothing to meet it, yet the first row passes, so an unknown code does not block a power.
    p.req_ex = {{7, 4}, {-1, 2}, {-2, 1}, {-3, 5}, {-4, 0}, {-5, 3}, {-6, 0}, {-7, 0}, {-20, 9}};
}

// Arguments of one can-take call.
struct take_args_t {
    // By default a row asks about class 2 at level 5 and power 60. For a spell of ring 3 that
    // level is just enough, since 2 x 3 - 1 = 5; at level 4 it is refused.
    int32_t cls = 2, cls_lv = 5, id = 60;
};

// Starts from a unit that meets everything and spoils one thing per row, so a false result points
// at one step. The passing rows mark the limits of the steps, such as rank 3 against rank 4.
TEST_F(PwrReqTest, CanTakeOneRowPerStep)
{
    using set_fn = std::function<void(fake_unit_t&, Pwr&, take_args_t&)>;
    struct row_t {
        const char* what;
        set_fn set;
        bool ok;
    };
    // The first spell row empties the unit and gives it the spell five times, yet passes: for a
    // spell the class level decides, not the other prerequisites or x_max. A power that is no
    // spell reads the unit's own class level instead, so "class level short" fails although the
    // argument stays at 5.
    const row_t rows[] = {
        {"meets everything", [](fake_unit_t&, Pwr&, take_args_t&) {}, true},
        {"spell: class level reaches the ring",
         [](fake_unit_t& u, Pwr& p, take_args_t&) { p.flags = pwf_spl; u = fake_unit_t(); u.pwrs[60] = 5; }, true},
        {"spell: class level short", [](fake_unit_t&, Pwr& p, take_args_t& a) { p.flags = pwf_spl; a.cls_lv = 4; }, false},
        {"spell: class not listed", [](fake_unit_t&, Pwr& p, take_args_t& a) { p.flags = pwf_spl; a.cls = 3; }, false},
        {"rank 4 and power 13", [](fake_unit_t& u, Pwr&, take_args_t& a) { u.rank_ = 4; a.id = 13; }, false},
        {"rank 4 and power 1509", [](fake_unit_t& u, Pwr&, take_args_t& a) { u.rank_ = 4; a.id = 1509; }, false},
        {"rank 3 and power 13", [](fake_unit_t& u, Pwr&, take_args_t& a) { u.rank_ = 3; a.id = 13; }, true},
        {"rank 4 and another power", [](fake_unit_t& u, Pwr&, take_args_t&) { u.rank_ = 4; }, true},
        {"taken x_max times", [](fake_unit_t& u, Pwr&, take_args_t&) { u.pwrs[60] = 2; }, false},
        {"taken fewer times", [](fake_unit_t& u, Pwr&, take_args_t&) { u.pwrs[60] = 1; }, true},
        {"no limit", [](fake_unit_t& u, Pwr& p, take_args_t&) { p.x_max = 0; u.pwrs[60] = 9; }, true},
        {"class level short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.cls_lvs[2] = 2; }, false},
        {"class not listed", [](fake_unit_t&, Pwr&, take_args_t& a) { a.cls = 3; }, false},
        {"class level list short", [](fake_unit_t&, Pwr& p, take_args_t&) { p.cls_lvs.clear(); }, false},
        {"no class given: level", [](fake_unit_t&, Pwr& p, take_args_t& a) { a.cls = 0; p.lv_v = 5; }, true},
        {"no class given: level short", [](fake_unit_t&, Pwr& p, take_args_t& a) { a.cls = 0; p.lv_v = 6; }, false},
        {"any class: level short", [](fake_unit_t&, Pwr& p, take_args_t&) { p.cls_ids = {0}; p.lv_v = 6; }, false},
        {"base attack short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.bab_ = 1; }, false},
        {"caster level short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.caster_lv_ = 2; }, false},
        {"ability short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.abis[0] = 12; }, false},
        {"required power missing", [](fake_unit_t& u, Pwr&, take_args_t&) { u.pwrs.erase(50); }, false},
        {"required count short", [](fake_unit_t&, Pwr& p, take_args_t&) { p.req_pwrs2 = {{51, 2}}; }, false},
        {"skill short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.skls[7] = 3; }, false},
        {"languages short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.langs_ = 1; }, false},
        {"natural weapons short", [](fake_unit_t& u, Pwr&, take_args_t&) { u.nwpns_ = 0; }, false},
        {"no alignment", [](fake_unit_t& u, Pwr&, take_args_t&) { u.aln_ = 0; }, false},
        {"alignment of another group", [](fake_unit_t& u, Pwr&, take_args_t&) { u.aln_ = 6; }, false},
        {"no spell resistance", [](fake_unit_t& u, Pwr&, take_args_t&) { u.pwrs.erase(393); }, false},
        {"no ninth-ring spell of the school", [](fake_unit_t& u, Pwr&, take_args_t&) { u.school_spls = {{3, 8}}; }, false},
        {"no top-ring spell", [](fake_unit_t& u, Pwr&, take_args_t&) { u.max_ring_kinds = {1}; }, false},
        {"no arcane top-ring spell", [](fake_unit_t& u, Pwr&, take_args_t&) { u.max_ring_kinds = {3}; }, false},
        {"choosing power without a choice", [](fake_unit_t&, Pwr&, take_args_t& a) { a.id = 1617; }, false},
        {"choosing power with a choice",
         [](fake_unit_t& u, Pwr&, take_args_t& a) { a.id = 1618; u.choices = {1618}; }, true},
    };
    for (const row_t& r : rows) {
        fake_unit_t u = able_unit();
        take_args_t a;
        Pwr& p = mk(60);
        full_power(p);
        r.set(u, p, a);
        // The check looks the power up by id. A row that asks for another id needs a full record
        // there too, otherwise it would be judged on a power without prerequisites.
        if (a.id != 60) full_power(mk(a.id));
        EXPECT_EQ(pwr_can_take(u, a.cls, a.cls_lv, a.id), r.ok) << r.what;
    }
}

TEST_F(PwrReqTest, SpecialTestsReadTheLoadedHandlersAndTheOtherUnit)
{
    // Written as the game's table, because the test for spell resistance searches the loaded
    // powers by handler. In req_ex the numbers run in pairs, so -4, 0 is one entry and 62 has two.
    load("pwrs2 = { [70] = { func = 60 }, [71] = { func = 61 }, [60] = { req_ex = { -4, 0 } },\n"
         "  [62] = { req_ex = { -6, 0, -7, 0 } } }");
    fake_unit_t u;
    EXPECT_FALSE(pwr_can_take(u, 0, 1, 60));
    u.pwrs[71] = 1;
    // Power 71 has handler 61, so holding it proves nothing about spell resistance.
    EXPECT_FALSE(pwr_can_take(u, 0, 1, 60));
    u.pwrs[70] = 1;
    EXPECT_TRUE(pwr_can_take(u, 0, 1, 60));  // a power of handler 60 gives permanent spell resistance
    // The top-ring tests ask the other unit when there is one.
    fake_unit_t caster;
    caster.max_ring_kinds = {1, 3};
    EXPECT_FALSE(pwr_can_take(u, 0, 1, 62));
    EXPECT_TRUE(pwr_can_take(u, 0, 1, 62, &caster));
    // The caster would pass on its own, but the other unit is asked in its place and has no
    // top-ring spell.
    EXPECT_FALSE(pwr_can_take(caster, 0, 1, 62, &u));
}

// Follows one spell listed at different rings for three classes, first through the level a class
// needs, then through a unit's real classes.
TEST_F(PwrReqTest, ClassSpellLevelsAndCasting)
{
    Pwr& spell = mk(80);
    spell.flags = pwf_spl;
    spell.lv_v = 2;
    spell.cls_ids = {2, 3, 1};
    spell.cls_lvs = {2, 4, 1};
    // Without class records a ring r is reached at class level 2r - 1.
    EXPECT_EQ(pwr_cls_lv_need(spell, 2), 3);
    // Class 5 is not in the spell's list, so no level is enough; cls_spl_ok below refuses it even
    // at 99.
    EXPECT_EQ(pwr_cls_lv_need(spell, 5), pwr_lv_never);
    EXPECT_TRUE(cls_spl_ok(2, 3, spell));
    EXPECT_FALSE(cls_spl_ok(2, 2, spell));
    EXPECT_FALSE(cls_spl_ok(5, 99, spell));
    // Takes the ring first and the class second. Class 3 has the spell at ring 4 and so needs
    // level 4 + 10 = 14, while the others keep the 2r - 1 rule.
    pwr_svc().cls_ring_lv = [](int32_t r, int32_t c) { return c == 3 ? r + 10 : 2 * r - 1; };
    EXPECT_EQ(pwr_cls_lv_need(spell, 3), 14);
    EXPECT_FALSE(cls_spl_ok(3, 13, spell));
    EXPECT_TRUE(cls_spl_ok(3, 14, spell));

    fake_unit_t u;
    u.cls_lvs = {{1, 20}, {2, 2}};
    EXPECT_FALSE(u_cast_cls_ok(u, spell));  // class 1 casts nothing; class 2 is below ring 2
    // Class 2 has 2 levels and needs 3 for ring 2; the advancement makes up the difference without
    // changing cls_lvs.
    u.cls_adv[2] = 3;                        // advanced by another class
    EXPECT_TRUE(u_cast_cls_ok(u, spell));
    u.cls_lvs = {{3, 13}};
    EXPECT_FALSE(u_cast_cls_ok(u, spell));
    u.cls_lvs = {{3, 14}};
    EXPECT_TRUE(u_cast_cls_ok(u, spell));
    // Without this service no class counts as a caster, so the unit that passed just before is now
    // refused.
    pwr_svc().cls_is_caster = nullptr;
    EXPECT_FALSE(u_cast_cls_ok(u, spell));
}

// The race test accepts a power that has daily uses and is not in the race's own list. Its answers
// therefore change with pwr_uses_daily when the spell rule is switched on.
TEST_F(PwrReqTest, DailyUsesAndTheRaceTest)
{
    Pwr& plain = mk(90);
    Pwr& daily = mk(91);
    daily.uses = 1;
    Pwr& spell = mk(92);
    spell.flags = pwf_spl;
    fake_unit_t u;
    u.spks0 = {91};
    EXPECT_FALSE(pwr_uses_daily(plain));
    EXPECT_TRUE(pwr_uses_daily(daily));
    EXPECT_TRUE(pwr_uses_daily(spell));
    EXPECT_FALSE(pwr_race_ok(u, plain));
    EXPECT_FALSE(pwr_race_ok(u, daily));  // the race lists it as spell-like
    EXPECT_TRUE(pwr_race_ok(u, spell));
    // The rule takes spells out of the daily powers but leaves alone those with a uses figure, so
    // 91 stays daily and 92 does not.
    pwr_svc().hr_spl_cd = [] { return true; };
    EXPECT_FALSE(pwr_uses_daily(spell));
    EXPECT_TRUE(pwr_uses_daily(daily));
    EXPECT_FALSE(pwr_race_ok(u, spell));
}

}  // namespace
