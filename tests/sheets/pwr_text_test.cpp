// Power and action texts: action cards of fixture actions (conditions, kind 2, cool-down rule,
// epic line, the card unit), the uses counter forms, grey power lines, and every bundled power's
// body text and card parsing as mark-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "rules/disp_flags.h"
#include "rules/hr.h"
#include "rules/pwr_name.h"
#include "sheets/rule_texts.h"
#include "base/dice.h"
#include "sheets/pwr_text.h"
#include "support/bundled_rules_test.h"
#include "support/bundled_unit_rules.h"
#include "units/combat/u_act_props.h"
#include "units/powers/u_pwrs.h"
#include "units/record/u_unit.h"

namespace pwr_text_test {

size_t count_of(const std::string& s, const std::string& part)
{
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

class PwrText : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        bundled_unit_rules_load();
        load_conds();
        pwr_text_bind();
    }
    void TearDown() override
    {
        act_card_unit = keep_[0];
        act_menu_unit = keep_[1];
        screen_unit = keep_[2];
        pwr_text_hooks() = hooks_keep_;
        pwr_name_hooks() = name_hooks_keep_;
        hr_cm_cd = cm_keep_;
        hr_spl_cd = spl_cd_keep_;
        act_desc_final_dmg = final_keep_;
        bundled_unit_rules_reset();
        BundledRulesTest::TearDown();
    }
    // A fresh action record in slot id with a name and description.
    act_t& fixture_act(int32_t id)
    {
        Pwr* p = pwr_new(id, true);
        EXPECT_NE(p, nullptr);
        p->id = id;
        p->k = Str(u"fx_act");
        p->n = Str(u"Fixture Strike");
        p->d = Str(u"Fixture words.");
        return static_cast<act_t&>(*p);
    }
    std::string card(const Pwr& p, uint32_t flags = 0) { return u8(p.act_text(flags)); }

    const unit_t* keep_[3] = {act_card_unit, act_menu_unit, screen_unit};
    pwr_text_hooks_t hooks_keep_ = pwr_text_hooks();
    pwr_name_hooks_t name_hooks_keep_ = pwr_name_hooks();
    int32_t cm_keep_ = hr_cm_cd, spl_cd_keep_ = hr_spl_cd;
    bool final_keep_ = act_desc_final_dmg;
};

TEST_F(PwrText, FiveConditionsListedSixSeeTheText)
{
    act_t& a = fixture_act(3990);
    for (int32_t n : {5, 6}) {
        a.conds.assign(static_cast<size_t>(n), cond_inst_t{});
        for (int32_t i = 0; i < n; ++i) a.conds[static_cast<size_t>(i)].id = i + 1;
        const std::string c = card(a);
        const size_t named = count_of(c, "Conditions: </c>see the description");
        if (n == 5) {
            EXPECT_EQ(named, 0u) << c;
            for (int32_t i = 0; i < 5; ++i)
                EXPECT_NE(c.find(u8(cond_inst_text(a.conds[static_cast<size_t>(i)], 4, 0x8000)) + "\n"), std::string::npos);
        } else {
            EXPECT_EQ(named, 1u) << c;
            EXPECT_EQ(c.find(u8(cond_inst_text(a.conds[0], 4, 0x8000))), std::string::npos) << c;
        }
    }
}

TEST_F(PwrText, KindTwoShowsRequirementsThenUses)
{
    act_t& a = fixture_act(3991);
    a.flags2 |= pwf2_kind2;
    a.uses = 1;
    a.atk = 1;
    a.rng = 1;
    a.req_pwrs = {29};
    a.dmgs = {dmg_term_t{.count = -9, .sides = 1}};  // weapon damage: no note on critical hits
    a.cd = 2;
    const std::string c = card(a);
    const std::string req = u8(a.req_text());
    ASSERT_FALSE(req.empty());
    // Requirements, a line break and straight on to the uses line: no rule, no attack or cost line;
    // the cool-down still follows the uses.
    EXPECT_NE(c.find(req + "\n<c=ty>Uses per day: </c>depends on the character\n<c=ty>Cool-down: </c>2<ico=ico/cd>\n<hr>"),
              std::string::npos)
        << c;
    EXPECT_EQ(c.find("Action: "), std::string::npos) << c;
    EXPECT_EQ(count_of(c, "<hr>"), 1u) << c;
}

TEST_F(PwrText, CoolDownOfCombatMovesFollowsTheHouseRule)
{
    act_t& a = fixture_act(95);
    a.cd = 3;
    a.atk = 1;
    a.rng = 1;
    hr_cm_cd = 0;
    EXPECT_EQ(card(a).find("Cool-down"), std::string::npos);
    hr_cm_cd = 1;
    EXPECT_NE(card(a).find("<c=ty>Cool-down: </c>3<ico=ico/cd>\n"), std::string::npos) << card(a);
    // Any other power shows its cool-down whatever the rule says.
    act_t& b = fixture_act(3992);
    b.cd = 2;
    hr_cm_cd = 0;
    EXPECT_NE(card(b).find("Cool-down: </c>2<ico=ico/cd>"), std::string::npos);
}

TEST_F(PwrText, EpicDamageLineOnlyWithTheSettingOff)
{
    act_t& a = fixture_act(3993);
    a.atk = 5;
    a.rng = 4;
    a.dmgs = {dmg_term_t{.count = 2, .sides = 6}};
    unit_t u;
    u.cls = 3;
    u.lv = 30;
    ASSERT_GE(u.caster_lv(), 21);
    act_desc_final_dmg = false;
    act_card_unit = &u;
    std::string c = card(a);
    EXPECT_NE(c.find("<c=ty>Epic damage bonus: </c>"), std::string::npos) << c;
    act_desc_final_dmg = true;
    act_card_unit = &u;
    c = card(a);
    EXPECT_EQ(c.find("Epic damage bonus"), std::string::npos) << c;
    // Without a unit there is nothing to add up.
    act_desc_final_dmg = false;
    c = card(a);
    EXPECT_EQ(c.find("Epic damage bonus"), std::string::npos) << c;
}

TEST_F(PwrText, CardUnitOrderAndTheOneCardHandOver)
{
    act_t& a = fixture_act(3994);
    a.uses = 1;
    unit_t bar, menu;
    const std::string generic = "Uses per day: </c>depends on the character";
    // A brief card neither looks the unit up nor clears it.
    act_card_unit = &bar;
    const std::string brief = card(a, act_card_brief);
    EXPECT_EQ(act_card_unit, &bar);
    EXPECT_EQ(brief, "<c=tw><h2 c=y>" + u8(mk_pwr_name_p(a, 0x20000101)) +
                         "</h2><c=#ffddddcc>Fixture words.</c></c>");
    // The full card takes the bar's unit once.
    EXPECT_EQ(card(a).find(generic), std::string::npos);
    EXPECT_EQ(act_card_unit, nullptr);
    EXPECT_NE(card(a).find(generic), std::string::npos);
    // The menu's unit stays for every card; the help browser hides every unit.
    act_menu_unit = &menu;
    EXPECT_EQ(card(a).find(generic), std::string::npos);
    pwr_text_hooks().help_open = [] { return true; };
    act_card_unit = &bar;
    EXPECT_NE(card(a).find(generic), std::string::npos);
    EXPECT_EQ(act_card_unit, nullptr);
    pwr_text_hooks().help_open = nullptr;
    pwr_text_hooks().hr_dlg_open = [] { return true; };
    EXPECT_NE(card(a).find(generic), std::string::npos);
}

// A tip asked for over the action bar and never shown leaves the bar's unit behind; when that unit
// is gone by the next card (its battle ended), the card is the generic one and reads nothing of it.
TEST_F(PwrText, AUnitGoneSinceItWasHandedOverIsNotRead)
{
    act_t& a = fixture_act(3995);
    a.uses = 1;
    a.rng = -12;  // the range is the unit's speed: read from the unit when there is one
    const std::string generic = "Uses per day: </c>depends on the character";
    for (const unit_t** slot : {&act_card_unit, &act_menu_unit, &screen_unit}) {
        auto gone = std::make_unique<unit_t>();
        *slot = gone.get();
        gone.reset();
        EXPECT_NE(card(a).find(generic), std::string::npos);
        *slot = nullptr;
    }
}

TEST_F(PwrText, SpecialNotesInOrderWithoutTheLastComma)
{
    act_t& a = fixture_act(3997);
    a.atk = 2;
    a.rng = 6;
    a.flags2 |= 0x100000;
    a.tgt_lv_le = 4;
    EXPECT_NE(card(a).find("<c=ty>Special: </c><c=r>provokes attacks of opportunity</c>, <c=r>no critical hits</c>, "
                           "<c=r>attack penalty</c>, <c=#ffee3366>targets of level 4 or lower</c>\n<hr>"),
              std::string::npos)
        << card(a);
    // A spell-like power provokes while casting; a melee strike without a unit provokes nothing.
    a.t2 = 6;
    a.flags2 = 0;
    a.tgt_lv_le = 0;
    a.atk = 4;
    EXPECT_NE(card(a).find("Special: </c><c=r>provokes attacks of opportunity while casting</c>\n"), std::string::npos);
    a.t2 = 0;
    a.atk = 1;
    a.rng = 1;
    a.dmgs = {dmg_term_t{.count = -9, .sides = 1}};
    EXPECT_EQ(card(a).find("Special"), std::string::npos) << card(a);
}

// The lines after the cost of the bundled orders, attacks and spells, with and without a unit: the
// target or range lines and which of them provoke attacks of opportunity.
TEST_F(PwrText, BundledCardsRangeAndProvokeLines)
{
    unit_t u;
    u.pwrs.owner = &u;
    u.btl.act_lv = 4;
    int32_t reach = 0;  // the unit's missile reach: 0 with nothing to shoot
    act_props_hooks().wpn_rng = [&reach](const unit_t&, int32_t) { return reach; };
    const std::string standard = "<c=ty>Action: </c>Standard action\n";
    const std::string single = "<c=ty>Area: </c>Single target\n";
    const std::string provokes = "<c=ty>Special: </c><c=r>provokes attacks of opportunity</c>\n";
    const std::string casting = "<c=ty>Special: </c><c=r>provokes attacks of opportunity while casting</c>\n";
    const struct {
        const char* what;
        int32_t id;
        bool with_unit;
        int32_t pwr, reach;  // a power the unit has (0 none), its missile reach
        std::string lines;   // from the cost line to the rule
    } rows[] = {
        {"strike, no unit", 2, false, 0, 0, standard + "<c=ty>Range: </c>Touch\n" + single + "<hr>"},
        {"unarmed strike", 2, true, 0, 0, standard + "<c=ty>Range: </c>Touch\n" + single + provokes + "<hr>"},
        {"unarmed fighter's strike", 2, true, 109, 0, standard + "<c=ty>Range: </c>Touch\n" + single + "<hr>"},
        {"shot, no unit", 3, false, 0, 0, standard + "<c=ty>Range: </c>Weapon range\n" + single + provokes + "<hr>"},
        {"shot with nothing to shoot", 3, true, 0, 0,
         standard + "<c=ty>Range: </c>Weapon range\n" + single + provokes + "<hr>"},
        {"shot with a bow", 3, true, 0, 12, standard + "<c=ty>Range: </c>Long (12 squares)\n" + single + provokes + "<hr>"},
        {"end turn, no unit", 10, false, 0, 0, "<c=ty>Action: </c>No action\n<c=ty>Target: </c>Self\n<hr>"},
        {"end turn of a fresh turn", 10, true, 0, 0, "<c=ty>Action: </c>Full-round action\n<c=ty>Target: </c>Self\n<hr>"},
        {"delay", 6, true, 0, 0, "<c=ty>Action: </c>No action\n<c=ty>Target: </c>Self\n<hr>"},
        {"move", 1, false, 0, 0, "<c=ty>Action: </c>Move action\n<c=ty>Range: </c>Movement speed\n" + single + provokes + "<hr>"},
        {"spell, no unit", 700, false, 0, 0,
         standard + "<c=ty>Range: </c>Medium (8 squares)\n" + single + "<c=ty>Spell resistance: </c>Yes\n" +
             "<c=ty>Uses per day: </c>depends on the character\n" + casting + "<hr>"},
        {"spell", 700, true, 0, 0,
         standard + "<c=ty>Range: </c>Medium (8 squares)\n" + single + "<c=ty>Spell resistance: </c>Yes\n" +
             "<c=ty>Uses per day: </c><c=a>[0/0]</c>\n" + casting + "<hr>"},
        {"spell of a caster who casts in melee", 700, true, 1616, 0,
         standard + "<c=ty>Range: </c>Medium (8 squares)\n" + single + "<c=ty>Spell resistance: </c>Yes\n" +
             "<c=ty>Uses per day: </c><c=a>[0/0]</c>\n<hr>"},
    };
    for (const auto& r : rows) {
        u.pwrs.clear();
        if (r.pwr != 0) u.pwrs.add(r.pwr, false);
        reach = r.reach;
        act_card_unit = r.with_unit ? &u : nullptr;
        const std::string c = card(pwr_by_id(r.id));
        const size_t at = c.find("<c=ty>Action: ");
        ASSERT_NE(at, std::string::npos) << r.what << "\n" << c;
        EXPECT_EQ(c.substr(at, c.find("<hr>", at) + 4 - at), r.lines) << r.what;
    }
}

TEST_F(PwrText, UsesCounterForms)
{
    const struct {
        int32_t left, avail;
        const char* want;
    } rows[] = {
        {2, 3, " <c=fc_b>[2/3]</c>"},
        {0, 3, " <c=fc_b>[<c=a>0</c>/3]</c>"},
        {2, 0, " <c=fc_b>[2/<c=a>0</c>]</c>"},
        {0, 0, " <c=a>[0/0]</c>"},
    };
    for (const auto& r : rows) {
        Str s;
        uses_pair_suffix(s, r.left, r.avail);
        EXPECT_EQ(u8(s), r.want) << r.left << "/" << r.avail;
    }
}

TEST_F(PwrText, PowerLineGreyWithoutUses)
{
    act_t& a = fixture_act(3995);
    a.uses = 1;
    a.flags2 &= ~pwf2_kind2;
    unit_t u;
    u.pwrs.owner = &u;
    u.pwrs.add(3995, false);
    struct row_t {
        int32_t left, day;
        bool grey;
        const char* counter;
    } rows[] = {{0, 0, true, ""}, {0, 3, false, " <c=fc_b>[<c=a>0</c>/3]</c>"}, {1, 3, false, " <c=fc_b>[1/3]</c>"}};
    for (const auto& r : rows) {
        u.pwrs.entry(3995).uses = r.left;
        u_pwrs_hooks().u_can_use_act = nullptr;
        a.flags |= 0x20000000;  // counts its uses by the times taken
        u.pwrs.entry(3995).count = r.day;
        Str line;
        u_pwr_line(line, u, 3995, 0);
        const std::string s = u8(line);
        EXPECT_EQ(s.find("<c=#ff808080><ico=ico/pt_act t=$s_act_pwr_nd la=b> Fixture Strike</c>") != std::string::npos,
                  r.grey) << s;
        EXPECT_EQ(count_of(s, "ico/pt_act"), 1u) << "the tier mark once: " << s;
        if (*r.counter)
            EXPECT_NE(s.find(std::string(r.counter) + "</t>"), std::string::npos) << s;
        else
            EXPECT_EQ(s.find("["), std::string::npos) << s;
        EXPECT_EQ(s.rfind("<t=&pwr:", 0), 0u) << s;
    }
    // A power marked grey is grey whatever its uses.
    a.flags2 |= 0x100;
    Str line;
    u_pwr_line(line, u, 3995, 0);
    EXPECT_NE(u8(line).find("<c=#ff808080>"), std::string::npos);
}

// Power names everywhere carry the tier mark, then one blank; a power with nothing to mark gets
// neither, and a passive feat none.
TEST_F(PwrText, NamesCarryTheTierMark)
{
    act_t& a = fixture_act(3996);
    a.t2 = 6;
    EXPECT_EQ(u8(mk_pwr_name_p(a, 0)), "<ico=ico/pt2_sp t=$s_pt2_sp_nd la=b><ico=ico/pt_act t=$s_act_pwr_nd la=b> "
                                       "Fixture Strike");
    a.t2 = 0;
    a.flags |= 0x4;
    EXPECT_EQ(u8(mk_pwr_name_p(a, 0)), "Fixture Strike");
}

TEST_F(PwrText, TierIconsAndLinks)
{
    act_t& a = fixture_act(3996);
    a.lv_v = 21;
    a.t2 = 7;
    Str s;
    mk_pwr_tier_icons(s, a, 0);
    EXPECT_EQ(u8(s), " <ico=ico/pt_epic t=$s_epic_feats_nd la=b><ico=ico/pt2_su t=$s_pt2_su_nd la=b>"
                     "<ico=ico/pt_act t=$s_act_pwr_nd la=b>");
    a.flags2 |= pwf2_kind2;
    a.flags |= 0x4;
    a.lv_v = 3;
    a.t2 = 0;
    s = Str();
    mk_pwr_tier_icons(s, a, 0);
    EXPECT_EQ(u8(s), "");  // nothing to mark: not even the blank
    s = Str();
    a.flags = 0x8;
    mk_pwr_link_open(s, a, 8);
    EXPECT_NE(u8(s).find(" tk=pwr_3996>"), std::string::npos) << u8(s);
    s = Str();
    mk_pwr_link_open(s, a, 0);
    EXPECT_EQ(u8(s).find("tk="), std::string::npos);
}

// The attack lines: "pre_vs" first (a touch by range when it is 8), then "atk" against "def"; a
// negative defence is a fixed difficulty, defence 0 a true hit.
TEST_F(PwrText, AttackLinesAgainstDefencesAndDifficulties)
{
    const struct {
        int32_t atk, def, pre_vs, rng;
        const char* lines;  // the card's attack lines
    } rows[] = {
        {1, 1, 0, 1, "Melee attack <c=taw>vs</c> Armour Class\n"},
        {2, 9, 0, 8, "Ranged attack <c=taw>vs</c> Flat-Footed Defence\n"},
        {5, 3, 0, 8, "Spell <c=taw>vs</c> Reflex\n"},
        {5, -15, 0, 8, "Spell <c=taw>vs</c> DC 15\n"},
        {1, 0, 0, 1, "Melee attack (true hit)\n"},
        {5, 2, 8, 1, "Melee touch <c=taw>vs</c> Touch Defence\nSpell <c=taw>vs</c> Fortitude\n"},
        {5, 4, 8, 6, "Ranged touch <c=taw>vs</c> Touch Defence\nSpell <c=taw>vs</c> Will\n"},
        {5, 4, 8, 0, "No attack <c=taw>vs</c> Touch Defence\nSpell <c=taw>vs</c> Will\n"},
        // Another preliminary defence is rolled with the action's own attack kind.
        {6, 5, 2, 1, "Combat manoeuvre <c=taw>vs</c> Fortitude\nCombat manoeuvre <c=taw>vs</c> Manoeuvre Defence\n"},
        {0, 0, 4, 1, "No attack <c=taw>vs</c> Will\n"},
    };
    act_t& a = fixture_act(3980);
    for (const auto& r : rows) {
        a.atk = r.atk, a.def = r.def, a.pre_vs = r.pre_vs, a.rng = r.rng;
        const std::string c = card(a);
        // The lines follow the requirements' rule.
        const size_t at = c.find("<hr>");
        ASSERT_NE(at, std::string::npos) << c;
        EXPECT_EQ(c.substr(at + 4, std::string(r.lines).size()), r.lines) << c;
        EXPECT_EQ(c.find("<c=taw>vs</c>", at + 4 + std::string(r.lines).size()), std::string::npos) << c;
    }
}

// The critical line of a spell attack: only when its touch attack can score a critical hit.
TEST_F(PwrText, SpellCriticalLineOnlyForACriticalTouch)
{
    act_t& a = fixture_act(3981);
    a.atk = 5;
    a.def = 2;
    a.rng = 1;
    a.dmgs = {dmg_term_t{.count = 2, .sides = 6}};
    const struct {
        int32_t pre_vs;
        uint32_t flags;
        bool crit;
    } rows[] = {{8, 0, true}, {0, 0, false}, {4, 0, false}, {8, 0x100, false}};
    unit_t keen;
    keen.pwrs.owner = &keen;
    keen.pwrs.add(34, false);
    for (const auto& r : rows) {
        a.pre_vs = r.pre_vs;
        a.flags = r.flags;
        std::string c = card(a);
        EXPECT_EQ(c.find("<c=ty>Critical hit: </c>") != std::string::npos, r.crit) << r.pre_vs << " " << r.flags << "\n" << c;
        if (!r.crit) continue;
        // Without a unit the threat is 20 alone; power 34 doubles the range.
        EXPECT_NE(c.find("<c=ty>Critical hit: </c>" + u8(mk_crit(1, 2)) + "\n"), std::string::npos) << c;
        act_card_unit = &keen;
        c = card(a);
        EXPECT_NE(c.find("<c=ty>Critical hit: </c>" + u8(mk_crit(2, 2)) + "\n"), std::string::npos) << c;
    }
}

// The duration of a lasting area: resolved for the card unit (caster level, Constitution), the
// generic text without one; rolled durations show their dice.
TEST_F(PwrText, AreaDurationForTheCardUnit)
{
    act_t& a = fixture_act(3982);
    a.rng = 8;
    a.aoe = 1;
    unit_t u;
    u.lv = 7;
    u.drv[25] = 3;  // Constitution modifier
    const struct {
        int32_t code;
        const char* generic;
        const char* for_unit;
    } rows[] = {
        {-1, "1 round per caster level", "7<ico=ico/cd>"},
        {-10, "1 minute per caster level", "70<ico=ico/cd>"},
        {-100, "until the end of the battle", "until the end of the battle"},
        {-800002, "while the rage lasts", "8<ico=ico/cd>"},
        {-800003, "while in the area", "while in the area"},
        {5, "5<ico=ico/cd>", "5<ico=ico/cd>"},
        {100020004, "2d4<ico=ico/cd>", "2d4<ico=ico/cd>"},
    };
    const bool disp_keep = disp_dice;
    disp_dice = true;
    for (const auto& r : rows) {
        a.area_dur = r.code;
        EXPECT_NE(card(a).find(std::string("<c=ty>Duration: </c>") + r.generic + "\n"), std::string::npos)
            << r.code << "\n" << card(a);
        act_card_unit = &u;
        const std::string c = card(a);
        EXPECT_NE(c.find(std::string("<c=ty>Duration: </c>") + r.for_unit + "\n"), std::string::npos) << r.code << "\n" << c;
    }
    disp_dice = disp_keep;
    a.area_dur = 0;
    EXPECT_EQ(card(a).find("Duration"), std::string::npos);
}

// The house-rule dialog's flag hides every unit from the cards while it is set.
TEST_F(PwrText, HouseRuleDialogHidesTheUnit)
{
    act_t& a = fixture_act(3983);
    a.uses = 1;
    unit_t u;
    const std::string generic = "Uses per day: </c>depends on the character";
    const int32_t keep = hr_dlg_open;
    hr_dlg_open = 1;
    act_card_unit = &u;
    EXPECT_NE(card(a).find(generic), std::string::npos);
    EXPECT_EQ(act_card_unit, nullptr);
    hr_dlg_open = 0;
    act_card_unit = &u;
    EXPECT_EQ(card(a).find(generic), std::string::npos);
    hr_dlg_open = keep;
}

TEST_F(PwrText, EveryBundledPowerParsesAsMarkUp)
{
    int32_t seen = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id)) continue;
        ++seen;
        const Pwr& p = pwr_by_id(id);
        for (const Str& t : {p.body_text(), p.act_text(0), p.act_text(act_card_harmless)}) {
            const mtxt_check_t r = mtxt_check(t);
            EXPECT_TRUE(r.ok) << id << ": " << r.why << "\n" << u8(t);
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace pwr_text_test
