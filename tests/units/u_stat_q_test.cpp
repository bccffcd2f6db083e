// Statistic queries: values and explanation texts over units whose derived block is set by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mk_fmt.h"
#include "items/imat.h"
#include "items/itm.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/vocab.h"
#include "units/combat/u_atks.h"
#include "units/u_cond_fixture.h"
#include "units/stats/u_stat_q.h"
#include "units/ui/u_itm_ui.h"
#include "units/u_hooks.h"
#include "units/record/u_unit.h"

namespace {

const char* const u_stat_q_fixture_lua = R"(
clss2 = {
  [1] = { k = 'cls_f', n = 'Fighter', hd = 10, flags = 0x1 + 0x4 },
  [2] = { k = 'cls_w', n = 'Wizard', hd = 4, flags = 0x10, spl_src = 1, spl_abi = 3 },
  [3] = { k = 'cls_c', n = 'Cleric', hd = 8, flags = 0x2 + 0x4 + 0x10 },
  [6] = { k = 'cls_m', n = 'Monk', hd = 8, flags = 0x2 + 0x4 + 0x8 + 0x10 },
  [37] = { k = 'cls_z', n = 'Zealot', hd = 8 },
}
u_tps = {
  [1] = { k = 'ut_h', n = 'Humanoid', hd = 8, flags = 0x8 },
  [5] = { k = 'ut_d', n = 'Dragon', hd = 12, flags = 0x1 + 0x4 + 0x8 + 0x10 },
  [7] = { k = 'ut_b', n = 'Beast', hd = 8, flags = 0x2 + 0x4 + 0x8 },
  [9] = { k = 'ut_a', n = 'Animal', hd = 8, flags = 0x2 + 0x4 },
}
races = {
  [1] = { k = 'r1', n = 'Human', t = 7, sz = 5, spd = 6 },
  [50] = { k = 'r50', n = 'Dwarf', t = 7, sz = 5, spd = 4 },
  [70] = { k = 'r70', n = 'Halfling', t = 7, sz = 4, spd = 4 },
}
mons = {
  [500] = { k = 'm_bear', n = 'Bear', t = 9, race = 1, spd = 8, sz = 6, pwrs = { 100, 101 } },
  [501] = { k = 'm_dire', n = 'Dire wolf', t = 9, race = 1, dire_of = 500, spd = 10 },
  [502] = { k = 'm_drake', n = 'Drake', t = 5, race = 1, spd = 6 },
  [503] = { k = 'm_brigand', n = 'Brigand', t = 1, race = 1, spd = 6 },
}
_mon_ids = { 500, 501, 502, 503 }
abi_str = 'Strength'
abi_dex = 'Dexterity'
abi_con = 'Constitution'
abi_int = 'Intelligence'
abi_wis = 'Wisdom'
abi_cha = 'Charisma'
)";

}  // namespace

// Statistic query test: the condition fixture's records plus classes, races, monsters and a few
// powers; house rules, rule constants, hooks and punctuation put back afterwards.
class UStatQTest : public UCondTest {
protected:
    void SetUp() override
    {
        UCondTest::SetUp();
        for (int32_t* v : hr_vars())
            saved_hrs_.push_back(*v);
        for (int32_t* v : hr_vars())
            *v = 0;
        saved_rc_ = {rc::abi_lvs, rc::all_abi_lvs};
        saved_pm_ = {pm_par_b, pm_par_e};
        pm_par_b = Str(u" (");
        pm_par_e = Str(u")");
        saved_atk_ = atk_hooks();
        atk_hooks() = atk_hooks_t();
        u_stat_q_reset();
        clss_reset();
        races_reset();
        mons_reset();
        itm_base_reset();
        ASSERT_TRUE(run(u_stat_q_fixture_lua));
        load_u_tps();
        load_clss();
        load_races();
        mons_init();
        for (const auto& [id, name, v] : std::vector<std::tuple<int32_t, const char16_t*, int32_t>>{
                 {30, u"Weapon focus", 1}, {64, u"Finesse", 0}, {77, u"Two-handed", 0}, {100, u"Bite", 0},
                 {101, u"Claw", 0}, {108, u"Agile grip", 0}, {119, u"Poise", 0}, {120, u"Presence", 0},
                 {263, u"Fleet", 0}, {264, u"Plod", 0}, {347, u"Fast movement", 0}, {1513, u"Surge", 4},
                 {1577, u"Natural mastery", -2}, {1405, u"Fury", 0}, {2809, u"Wise strike", 0},
                 {2810, u"Wise grip", 0}}) {
            Pwr* p = pwr_new(id, false);
            p->n = name;
            p->v = v;
        }
    }
    void TearDown() override
    {
        size_t i = 0;
        for (int32_t* v : hr_vars())
            *v = saved_hrs_[i++];
        rc::abi_lvs = saved_rc_[0];
        rc::all_abi_lvs = saved_rc_[1];
        pm_par_b = saved_pm_[0];
        pm_par_e = saved_pm_[1];
        atk_hooks() = saved_atk_;
        u_stat_q_reset();
        clss_reset();
        races_reset();
        mons_reset();
        itm_base_reset();
        UCondTest::TearDown();
    }
    static std::vector<int32_t*> hr_vars()
    {
        return {&hr_low_abi, &hr_no_bsb, &hr_no_bab, &hr_no_bab_low, &hr_ac_lv_bns, &hr_spl_dc, &hr_dmg_10,
                &hr_fix_dmg_10, &hr_abis_10, &hr_def, &hr_zdd_def, &hr_cls_dc, &hr_spd_ex, &hr_prc_dmg, &hr_dwpn};
    }

    // A character: human, the class pairs, level as their sum, modifiers 0, size medium.
    static void mk(unit_t& u, std::vector<int32_t> clss)
    {
        u.kind = 2;
        u.race = 1;
        u.lv = 0;
        if (clss.size() == 2) {
            u.cls = clss[0];
            u.lv = clss[1];
        } else {
            for (size_t i = 1; i < clss.size(); i += 2)
                u.lv += clss[i];
            u.clss = clss;
        }
        u.drv[drv_sz] = 5;
    }
    static void mods(unit_t& u, std::array<int32_t, 6> m)
    {
        for (size_t i = 0; i < 6; ++i)
            u.drv[drv_abi_mod + i] = m[i];
    }
    static void hold(unit_t& u, int32_t cond, int32_t value = 0)
    {
        cond_app_t a;
        a.id = cond;
        a.value = value;
        u.conds.conds[cond] = a;
    }
    static void give(unit_t& u, int32_t pwr, bool on = false)
    {
        u.pwrs.add(pwr, false);
        if (on)
            u.pwrs.entry(pwr).flags |= pef_on;
    }
    // Standard line as the screens show it.
    static std::string ln(int32_t v, const std::string& label)
    {
        const uint32_t c = v > 0 ? 0xFF66EE99u : v < 0 ? 0xFFEE3366u : 0xFFF8F8EEu;
        char buf[64];
        std::snprintf(buf, sizeof buf, "<c=#%08x>%+d</c>\t", c, v);
        return buf + label + "\n";
    }
    static std::string abi(int32_t i) { return u8(abi_txt(i).n) + " " + t(u"mod"); }
    static std::string base10() { return "10\t" + t(u"base_v") + "\n"; }
    static std::string chop(std::string s)
    {
        if (!s.empty())
            s.pop_back();
        return s;
    }

private:
    std::vector<int32_t> saved_hrs_;
    std::array<int32_t, 2> saved_rc_{};
    std::array<Str, 2> saved_pm_;
    atk_hooks_t saved_atk_;
};

// Base attack bonus: progressions, the cap of 20 levels, the epic part, extra attacks and the house
// rules, with and without a text.
TEST_F(UStatQTest, BaseAttackTable)
{
    struct row_t {
        const char* name;
        std::vector<int32_t> clss;
        int32_t hr_nb, hr_low, cond;
        int32_t bab, bab_cls, xatks;
    };
    const row_t rows[] = {
        {"good 8", {1, 8}, 0, 0, 0, 8, 8, 1},
        {"poor 8", {2, 8}, 0, 0, 0, 4, 4, 0},
        {"poor 8 under no_bab_low", {2, 8}, 0, 1, 0, 6, 6, 1},
        {"average 8", {3, 8}, 0, 0, 0, 6, 6, 1},
        {"good 5", {1, 5}, 0, 0, 0, 5, 5, 0},
        {"good 6", {1, 6}, 0, 0, 0, 6, 6, 1},
        {"good 11", {1, 11}, 0, 0, 0, 11, 11, 2},
        {"good 16", {1, 16}, 0, 0, 0, 16, 16, 3},
        {"level 20 no epic", {1, 20}, 0, 0, 0, 20, 20, 3},
        {"level 23 epic 2", {1, 23}, 0, 0, 0, 22, 20, 3},
        {"15 + 10 counts 15 + 5, level 25 epic 3", {1, 15, 2, 10}, 0, 0, 0, 20, 17, 3},
        {"third class gets nothing, level 29 epic 5", {1, 15, 2, 10, 3, 4}, 0, 0, 0, 22, 17, 3},
        {"same class twice summed", {1, 4, 2, 2, 1, 4}, 0, 0, 0, 9, 9, 1},
        {"no_bab: half level", {1, 9}, 1, 0, 0, 4, 4, 0},
        {"condition 1158 fixes", {2, 9}, 0, 0, 1158, 9, 9, 1},
        {"no class at all", {}, 0, 0, 0, 0, 0, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        mk(u, r.clss);
        if (r.clss.empty())
            u.lv = 7;
        hr_no_bab = r.hr_nb;
        hr_no_bab_low = r.hr_low;
        if (r.cond != 0)
            hold(u, r.cond);
        Str txt;
        EXPECT_EQ(u_bab(u), r.bab);
        EXPECT_EQ(u_bab(u, &txt), r.bab);
        EXPECT_EQ(u_bab_cls(u), r.bab_cls);
        EXPECT_EQ(u_bab_xatks(u), r.xatks);
    }
}

TEST_F(UStatQTest, BaseAttackText)
{
    unit_t u;
    mk(u, {1, 18, 2, 5});  // 18 + 2 of the wizard levels count; level 23 gives 2 epic points
    Str txt;
    EXPECT_EQ(u_bab(u, &txt), 18 + 1 + 2);
    const std::string want = ln(18, "<ico=ico/lv t=$s_pc_lv_nd tk=lv>18 Fighter (" + t(u"s_bab_good") + ")") +
                             ln(1, "<ico=ico/lv t=$s_pc_lv_nd tk=lv>2 Wizard (" + t(u"s_bab_poor") + ")") +
                             ln(2, t(u"s_epic_bns"));
    EXPECT_EQ(u8(txt), want);
    // A unit-type class uses the hit-dice figure.
    unit_t m;
    mk(m, {31, 4});
    m.clss = {31, 4};
    txt = Str();
    EXPECT_EQ(u_bab(m, &txt), 3);  // Beast: average
    EXPECT_EQ(u8(txt), ln(3, "<ico=ico/hds t=$s_hds_nd>4 Beast (" + t(u"s_bab_avrg") + ")"));
}

// Base saves: good and poor, epic, the monster special cases and the house rule.
TEST_F(UStatQTest, BaseSaveTable)
{
    struct row_t {
        const char* name;
        int32_t kind_u;  // 1 monster, else character
        int32_t mon;
        std::vector<int32_t> clss;
        int32_t lv, kind, hr;
        int32_t want;
    };
    const row_t rows[] = {
        {"good 7", 2, 0, {1, 7}, 7, 2, 0, 5},
        {"poor 7", 2, 0, {1, 7}, 7, 3, 0, 2},
        {"kind 1 never good", 2, 0, {1, 7}, 7, 1, 0, 2},
        {"level 23 epic 1", 2, 0, {1, 23}, 23, 2, 0, 13},
        {"level 20 no epic", 2, 0, {1, 20}, 20, 2, 0, 12},
        {"two classes", 2, 0, {1, 4, 2, 6}, 10, 4, 0, 1 + 5},
        {"no_bsb half level", 2, 0, {1, 9}, 9, 2, 1, 4},
        {"no class, no epic", 2, 0, {}, 25, 2, 0, 0},
        {"dragon 25: 20 levels + epic", 1, 502, {}, 25, 3, 0, 12 + 2},
        {"animal poor will", 1, 500, {}, 9, 4, 0, 3},
        {"dire animal all good", 1, 501, {}, 9, 4, 0, 6},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        mk(u, r.clss);
        u.kind = r.kind_u;
        u.mon = r.mon;
        u.lv = r.lv;
        hr_no_bsb = r.hr;
        Str txt;
        EXPECT_EQ(u_base_save(u, r.kind), r.want);
        EXPECT_EQ(u_base_save(u, r.kind, &txt), r.want);
    }
    unit_t d;
    d.kind = 1;
    d.mon = 501;
    d.lv = 9;
    Str txt;
    u_base_save(d, 2, &txt);
    EXPECT_EQ(u8(txt), ln(6, "<ico=ico/hds t=$s_hds_nd>9 " + t(u"s_dire_animal") + " (" + t(u"s_save_good") + ")"));
}

// A humanoid monster whose class is in "_clss_mon" or "_clss_pc" takes that class's good saves;
// of a class only in "_clss_npc", or of none, the humanoid type's (Reflex alone here).
TEST_F(UStatQTest, HumanoidMonsterSavesFollowItsClassListedForMonstersOrPlayers)
{
    clss_pc = {1};   // Fighter: good Fortitude
    clss_mon = {2};  // Wizard: good Will
    clss_npc = {3};  // Cleric: good Fortitude and Will
    struct row_t {
        const char* list;
        int32_t cls;
        std::array<int32_t, 3> want;  // Fortitude, Reflex, Will at level 7: good 5, poor 2
    };
    const row_t rows[] = {
        {"_clss_pc", 1, {5, 2, 2}},
        {"_clss_mon", 2, {2, 2, 5}},
        {"_clss_npc", 3, {2, 5, 2}},
        {"none", 37, {2, 5, 2}},
    };
    for (const row_t& r : rows) {
        unit_t m;
        m.kind = 1;
        m.mon = 503;
        m.race = 1;
        m.cls = r.cls;
        m.lv = 7;
        for (int32_t kind = 2; kind <= 4; ++kind)
            EXPECT_EQ(u_base_save(m, kind), r.want[size_t(kind - 2)]) << r.list << " save kind " << kind;
    }
}

// Hit points from hit dice: the first die in full, averages truncated per class, the monster form.
TEST_F(UStatQTest, HitDice)
{
    unit_t u;
    mk(u, {1, 3, 2, 3});
    Str txt;
    EXPECT_EQ(u_hd_hp(u), 10 + 11 + 7);  // 10, 2 x 5.5, 3 x 2.5 = 7.5 truncated
    EXPECT_EQ(u_hd_hp(u, &txt), 28);
    char buf[256];
    std::string want = "10\t\t" + u8(str_fmt(get_text(u"s_hd_max").n.c_str(), u"Fighter", 10)) + "\n";
    std::snprintf(buf, sizeof buf, "5.5 x 2\t\t%s\n", u8(str_fmt(get_text(u"s_hd_x_clv2").n.c_str(), u"Fighter", 10)).c_str());
    want += buf;
    std::snprintf(buf, sizeof buf, "2.5 x 3\t\t%s\n", u8(str_fmt(get_text(u"s_hd_x_clv").n.c_str(), u"Wizard", 4)).c_str());
    want += buf;
    EXPECT_EQ(u8(txt), want);

    unit_t m;
    m.kind = 1;
    m.mon = 502;
    m.lv = 3;
    EXPECT_EQ(u_hd_hp(m), 19);  // 3 x 6.5
    EXPECT_EQ(hd_avg_line(12, 3, Str(u"x"), nullptr), 19);
}

// A breakdown built line by line costs the same per line however long it is already: the lines of
// 2n class entries take about twice the work of n (a text recounted at each line would take four).
TEST(UStatQText, HitDiceLinesGrowTheTextLinearly)
{
    const Str label(u"Fighter levels");
    auto work = [&](int32_t n) {
        const int64_t before = str_work();
        Str t;
        for (int32_t i = 0; i < n; ++i)
            hd_avg_line(10, i, label, &t);
        return str_work() - before;
    };
    const int64_t one = work(10000), two = work(20000);
    EXPECT_LE(static_cast<double>(two), 2.5 * static_cast<double>(one)) << one << " then " << two;
}

// The low-ability adjustment and its line.
TEST_F(UStatQTest, LowAbilityAdjustment)
{
    struct row_t {
        const char* name;
        int32_t lv, best, abi_lvs, all_abi_lvs, hr10;
        bool flag;
        int32_t want;
    };
    const row_t rows[] = {
        {"level 12: n 1, gap 3", 12, 4, 4, 10, 0, false, 1},
        {"best is constitution", 12, 2, 4, 10, 0, false, 0},
        {"flag: 1 + 0 - 5", 12, 4, 4, 10, 1, true, 0},
        {"level 40: min(5, 3)", 40, 4, 4, 10, 0, false, 3},
        {"level 40 flag: 3 + 2 - 5", 40, 4, 4, 10, 1, true, 0},
        {"level 80 flag: 3 + 4 - 5", 80, 4, 4, 10, 1, true, 2},
        {"level 80 flag without abis_10: 3 - 5", 80, 4, 4, 10, 0, true, 0},
        {"level 7: n 0", 7, 4, 4, 10, 0, false, 0},
        {"_abi_lvs 0 takes the default", 12, 4, 0, 10, 0, false, 1},
        {"_abi_lvs -3 takes the default", 12, 4, -3, 10, 0, false, 1},
        {"_all_abi_lvs 0 takes the default", 80, 4, 4, 0, 1, true, 2},
        {"_abi_lvs 1: n 6, gap 3", 12, 4, 1, 10, 0, false, 3},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        mk(u, {1, r.lv});
        u.drv[drv_abi_mod + r.best] = 3;
        rc::abi_lvs = r.abi_lvs;
        rc::all_abi_lvs = r.all_abi_lvs;
        hr_abis_10 = r.hr10;
        EXPECT_EQ(u_low_abi_adj(u, 0, r.flag), r.want);
    }
    // The line: only under the rule, only for a weaker ability.
    unit_t u;
    mk(u, {1, 12});
    u.drv[drv_abi_mod + 4] = 3;
    rc::abi_lvs = 4;
    int32_t v = 0;
    Str txt;
    u_low_abi_line(u, v, &txt, 0);
    EXPECT_EQ(v, 0);
    hr_low_abi = 1;
    u_low_abi_line(u, v, &txt, 4);
    EXPECT_EQ(v, 0);
    u_low_abi_line(u, v, &txt, 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(u8(txt), ln(1, t(u"s_hr_low_abi")));
    EXPECT_EQ(u_abi_dc(u, 0, 10), 10 + 0 + 6 + 1);
    EXPECT_EQ(u_abi_val(u, 4, 2), 5);
}

// Attack values of kind 1 without a weapon: ability, base attack, magic bonus by level, size; the
// text with and without its last newline.
TEST_F(UStatQTest, MeleeAttackValueAndText)
{
    unit_t u;
    mk(u, {1, 10});
    mods(u, {3, 1, 0, 0, 0, 0});
    u.drv[drv_sz] = 3;  // small: +2 to attack
    Str txt;
    const int32_t want = 3 + 10 + 3 + 2;
    EXPECT_EQ(u_atk_val(u, 1, nullptr), want);
    EXPECT_EQ(u_atk_val(u, 1, nullptr, 1, &txt), want);
    const std::string lines = ln(3, abi(0)) +
                              ln(10, "<ico=ico/lv t=$s_pc_lv_nd tk=lv>10 Fighter (" + t(u"s_bab_good") + ")") +
                              ln(3, t(u"magic_bns")) + ln(2, t(u"u_sz") + " " + t(u"mod"));
    EXPECT_EQ(u8(txt), lines);
    txt = Str();
    EXPECT_EQ(u_atk_val(u, 1, nullptr, 0, &txt), want);
    EXPECT_EQ(u8(txt), chop(lines));

    // Kind 6 takes size the other way round and gets no magic bonus.
    EXPECT_EQ(u_atk_val(u, 6, nullptr), 3 + 10 - 2);
    // Size 10 (a size-9 unit grown by a power) reads the last entry of the table.
    u.drv[drv_sz] = 10;
    EXPECT_EQ(u_atk_val(u, 1, nullptr), 3 + 10 + 3 - 8);
}

// Ability choice of the attack bonus: finesse, wisdom, and the ties.
TEST_F(UStatQTest, AttackAbilityChoice)
{
    struct row_t {
        const char* name;
        int32_t kind;
        std::array<int32_t, 6> m;
        std::vector<int32_t> pwrs;
        int32_t want_abi;  // modifier counted
    };
    const row_t rows[] = {
        {"plain strength", 1, {1, 4, 0, 0, 5, 0}, {}, 1},
        {"finesse takes dexterity", 1, {1, 4, 0, 0, 0, 0}, {64}, 4},
        {"finesse loses a tie", 1, {4, 4, 0, 0, 0, 0}, {64}, 4},
        {"wisdom strike", 1, {1, 2, 0, 0, 5, 0}, {64, 2809}, 5},
        {"ranged: dexterity", 2, {4, 2, 0, 0, 0, 0}, {}, 2},
        {"kind 6: dexterity with 108", 6, {1, 3, 0, 0, 0, 0}, {108}, 3},
        {"kind 6: wisdom with 2810", 6, {1, 0, 0, 0, 3, 0}, {2810}, 3},
        {"kind 6: plain strength", 6, {1, 3, 0, 0, 3, 0}, {}, 1},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        mk(u, {1, 1});
        mods(u, r.m);
        for (const int32_t p : r.pwrs)
            give(u, p);
        const int32_t rest = 1 + (r.kind == 6 ? 0 : 1);  // base attack, and the magic bonus of kinds 1, 2
        EXPECT_EQ(u_atk_val(u, r.kind, nullptr), r.want_abi + rest);
    }
    // A tie between dexterity and wisdom goes to dexterity, named after the power that allows it.
    unit_t u;
    mk(u, {1, 1});
    mods(u, {1, 5, 0, 0, 5, 0});
    give(u, 64);
    give(u, 2809);
    Str txt;
    u_atk_val(u, 3, nullptr, 1, &txt);
    const std::string first = ln(5, u8(abi_txt(1).n) + " " + t(u"mod") + " (Finesse)");
    EXPECT_EQ(u8(txt).substr(0, first.size()), first);
}

// Secondary natural weapons: the Lua value, its default and the powers in front of it.
TEST_F(UStatQTest, SecondaryNaturalWeapon)
{
    unit_t u;
    mk(u, {1, 1});
    const int32_t base = u_atk_bns(u, 1, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(u_atk_bns(u, 1, 0, nullptr, 0x20000, nullptr, nullptr), base - 5);
    ASSERT_TRUE(run("nwpn_sec_atk_mod = 'x'"));
    u_stat_q_reset();
    EXPECT_EQ(u_atk_bns(u, 1, 0, nullptr, 0x20000, nullptr, nullptr), base - 5);
    ASSERT_TRUE(run("nwpn_sec_atk_mod = -3"));
    u_stat_q_reset();
    EXPECT_EQ(u_atk_bns(u, 1, 0, nullptr, 0x20000, nullptr, nullptr), base - 3);
    give(u, 1577);
    Str txt;
    EXPECT_EQ(u_atk_bns(u, 1, 1, &txt, 0x20000, nullptr, nullptr), base - 2);
    const std::string last = ln(-2, t(u"s_nwpn_sec") + " (Natural mastery)");
    ASSERT_GE(u8(txt).size(), last.size());
    EXPECT_EQ(u8(txt).substr(u8(txt).size() - last.size()), last);
}

// The other attack kinds: spell DCs, kind 7, kind 11 and unknown kinds.
TEST_F(UStatQTest, OtherAttackKinds)
{
    unit_t u;
    mk(u, {2, 9});
    mods(u, {0, 0, 2, 3, 0, 1});
    Str txt;
    EXPECT_EQ(u_atk_val(u, 5, nullptr, 0, &txt), 13);
    EXPECT_EQ(u8(txt), chop(base10() + ln(3, abi(3))));
    hr_spl_dc = 1;
    EXPECT_EQ(u_atk_val(u, 5, nullptr), 13 + 4);
    // Kind 7: charisma check with its condition penalties, half level always.
    hold(u, 98);
    EXPECT_EQ(u_atk_val(u, 7, nullptr), 10 + 1 - 4 + 4);
    give(u, 119);
    EXPECT_EQ(u_atk_val(u, 7, nullptr), 10 + 1 - 4 + 4 + 1);
    give(u, 120);
    EXPECT_EQ(u_atk_val(u, 7, nullptr), 10 + 1 - 4 + 4 + 2);
    // Kind 11: the class-37 level figure, above 10 counting half.
    unit_t z;
    mk(z, {37, 14});
    mods(z, {0, 0, 2, 0, 0, 0});
    EXPECT_EQ(u_cls_dc_lv(z, 37), 12);
    EXPECT_EQ(u_atk_val(z, 11, nullptr), 12 + 10 + 2);
    z.cls = 37;
    z.lv = 10;
    EXPECT_EQ(u_cls_dc_lv(z, 37), 10);
    hr_cls_dc = 1;
    EXPECT_EQ(u_cls_dc_lv(z, 37), 5);
    EXPECT_EQ(u_atk_val(z, 12, nullptr), 0);
    EXPECT_EQ(u_atk_val(z, 0, nullptr), 0);
}

// Defence values: the stored ones with their texts, and the computed kinds 0, 5 and 6.
TEST_F(UStatQTest, DefenceValues)
{
    unit_t u;
    mk(u, {1, 8});
    mods(u, {1, 3, 0, 0, 2, 0});
    u.drv[drv_def + 1] = 18;
    u.drv[drv_def + 8] = 11;
    u.drv[drv_def + 9] = 17;
    u.drv[drv_def + 5] = 14;
    u.txt.at(stxt_def + 1) = Str(u"10\tBase");
    Str txt;
    EXPECT_EQ(u_def_val(u, 1, 0, &txt), 18);
    const std::string sum = "10\tBase<hr>" + std::string("<b c=ty>") + u8(def_kind_rec(1).n) + "</b>\t<r>18</r>\n" +
                            "<b c=ty>" + u8(def_kind_rec(8).n) + "</b>\t<r>11</r>\n" + "<b c=ty>" +
                            u8(def_kind_rec(9).n) + "</b>\t<r>17</r>\n" + "<b c=ty>" + u8(def_kind_rec(5).n) +
                            "</b>\t<r>14</r>";
    EXPECT_EQ(u8(txt), sum);
    txt = Str();
    EXPECT_EQ(u_def_val(u, 1, 1, &txt), 18);
    EXPECT_EQ(u8(txt), sum + "\n");

    // Kind 0: base, half level, size; under "hr_def" condition 17 before 16; 1284 before 1283.
    u.drv[drv_sz] = 4;
    txt = Str();
    EXPECT_EQ(u_def_val(u, 0, 0, &txt), 10 + 4 + 1);
    EXPECT_EQ(u8(txt), chop(base10() + ln(4, t(u"lv") + " " + t(u"mod")) + ln(1, t(u"u_sz") + " " + t(u"mod"))));
    hold(u, 16);
    hold(u, 17);
    EXPECT_EQ(u_def_val(u, 0), 15);
    hr_def = 1;
    EXPECT_EQ(u_def_val(u, 0), 19);
    hold(u, 1284);
    EXPECT_EQ(u_def_val(u, 0), 17);
    hold(u, 1283);
    EXPECT_EQ(u_def_val(u, 0), 17);  // both held: counted once
    // Kind 5: dexterity over strength, size not negated.
    EXPECT_EQ(u_def_val(u, 5), 10 + 4 + 3 - 1 + 4 - 2);
    give(u, 2810);
    mods(u, {1, 3, 0, 0, 4, 0});
    EXPECT_EQ(u_def_val(u, 5), 10 + 4 + 4 - 1 + 4 - 2);
    // Kind 6: wisdom, level and the battle value.
    u_stat_q_hooks().btl_def6_val = [](const unit_t&) { return 3; };
    EXPECT_EQ(u_def_val(u, 6), 10 + 4 + 8 + 3 + 1 + 4 - 2);
}

// The battle difficulty and house-rule side lines: side 3 gets nothing.
TEST_F(UStatQTest, DifficultyDefenceLines)
{
    u_stat_q_hooks().diff_def_mod = [](int32_t side, Str& preset) {
        preset = Str(u"Hard");
        return side == 0 ? -1 : 2;
    };
    u_stat_q_hooks().hr_side_def_mod = [](int32_t side) { return side == 0 ? 0 : 1; };
    struct row_t {
        int32_t side, want;
    };
    for (const row_t r : {row_t{0, -1}, row_t{1, 3}, row_t{2, 3}, row_t{3, 0}}) {
        SCOPED_TRACE(r.side);
        unit_t u;
        u.btl.side = r.side;
        int32_t v = 0;
        Str txt;
        u_diff_def_lines(u, v, &txt);
        EXPECT_EQ(v, r.want);
    }
    unit_t u;
    u.btl.side = 1;
    int32_t v = 0;
    Str txt;
    u_diff_def_lines(u, v, &txt);
    EXPECT_EQ(u8(txt), ln(2, t(u"btl_diff") + " (Hard)") + ln(1, t(u"s_hr")));
}

// Speed: bases, powers, the best bonus, the burden, the slow-and-steady race and the caps.
TEST_F(UStatQTest, SpeedTable)
{
    struct row_t {
        const char* name;
        int32_t race, eq, pnl;
        std::vector<int32_t> pwrs, conds;
        int32_t hr_spd, cflags;
        int32_t want;
    };
    const row_t rows[] = {
        {"race base", 1, 0, 0, {}, {}, 0, 0, 6},
        {"equipment bonus", 1, 2, 0, {}, {}, 0, 0, 8},
        {"power 1513 beats the equipment", 1, 2, 0, {1513}, {}, 0, 0, 10},
        {"power 1513 under the equipment", 1, 5, 0, {1513}, {}, 0, 0, 11},
        {"263 before 264", 1, 0, 0, {263, 264}, {}, 0, 0, 8},
        {"264", 1, 0, 0, {264}, {}, 0, 0, 2},
        {"condition 1134 beats a small bonus", 1, 2, 0, {}, {1134}, 0, 0, 12},
        {"condition 1134 under a big bonus", 1, 7, 0, {}, {1134}, 0, 0, 13},
        {"base 4 counts 5 under hr_spd_ex", 70, 0, 0, {}, {}, 1, 0, 5},
        {"burden", 1, 0, -2, {}, {}, 0, 0, 4},
        {"slow and steady ignores the burden", 50, 0, -2, {}, {}, 0, 0, 4},
        {"cannot move whatever the bonuses", 1, 4, -1000000000, {347, 1513}, {}, 0, 0, 0},
        {"flag 0x40: at most 1", 1, 0, 0, {}, {}, 0, 0x40, 1},
        {"hampered halves", 1, 1, 0, {}, {}, 0, 0x2, 3},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        mk(u, {1, 1});
        u.race = r.race;
        u.amr.spd_pnl = r.pnl;
        hr_spd_ex = r.hr_spd;
        for (const int32_t p : r.pwrs)
            give(u, p);
        for (const int32_t c : r.conds)
            hold(u, c);
        u.conds.flags = static_cast<uint32_t>(r.cflags);
        Str txt;
        EXPECT_EQ(u_speed(u, r.eq), r.want);
        EXPECT_EQ(u_speed(u, r.eq, 0, &txt), r.want);
    }
    unit_t u;
    mk(u, {1, 1});
    u.race = 50;
    u.amr.spd_pnl = -1;
    Str txt;
    u_speed(u, 0, 1, &txt);
    EXPECT_EQ(u8(txt), "4\t" + t(u"base_v") + " (" + t(u"s_race") + ")\n<c=y>4</c>\t" + t(u"racial_trait") + ": " +
                           t(u"slow_n_steady") + "\n");
    u.race = 1;
    u.amr.spd_pnl = -1000000000;
    txt = Str();
    u_speed(u, 0, 0, &txt);
    EXPECT_EQ(u8(txt), "6\t" + t(u"base_v") + " (" + t(u"s_race") + ")\n<c=r>" + t(u"no_move") + "</c>\t" + t(u"burden"));
    // A shape takes the monster's speed and names it.
    hold(u, 60, 500);
    u.amr.spd_pnl = 0;
    txt = Str();
    EXPECT_EQ(u_speed(u, 0, 0, &txt), 8);
    EXPECT_EQ(u8(txt), "8\t" + t(u"base_v") + " (Bear)");
}

// Shapes: the form's monster, its powers given and taken back, the filter of condition 1075.
TEST_F(UStatQTest, FormPowers)
{
    unit_t u;
    mk(u, {1, 1});
    EXPECT_EQ(u_form_mon(u), nullptr);
    EXPECT_FALSE(u_transformed(u));
    hold(u, 61, 0);
    EXPECT_TRUE(u_transformed(u));
    EXPECT_EQ(u_form_mon(u), nullptr);  // a value of 0 names no form
    u.conds.conds.clear();

    give(u, 100);
    hold(u, 60, 500);
    EXPECT_EQ(u_form_mon(u), &mon_by_id(500));
    u_add_form_pwrs(u, 60, 500);
    EXPECT_EQ(u.pwrs.entry(100).flags & pef_shape, 0u);  // already known: left alone
    EXPECT_NE(u.pwrs.entry(101).flags & pef_shape, 0u);
    EXPECT_EQ(u.pwrs.count(101), 1);
    u_del_form_pwrs_if(u, 42);
    EXPECT_TRUE(u.pwrs.has(101));
    u_del_form_pwrs_if(u, 60);
    EXPECT_FALSE(u.pwrs.has(101));
    EXPECT_TRUE(u.pwrs.has(100));

    // Condition 1075 keeps only powers of sub-type 8 with flags2 0x10000.
    Pwr& claw = const_cast<Pwr&>(pwr_by_id(101));
    claw.t2 = 8;
    claw.flags2 = 0x10000;
    unit_t w;
    mk(w, {1, 1});
    u_add_form_pwrs(w, 1075, 500);
    EXPECT_FALSE(w.pwrs.has(100));
    EXPECT_TRUE(w.pwrs.has(101));
    u_del_form_pwrs_if(w, w.conds);  // no shape held: kept
    EXPECT_TRUE(w.pwrs.has(101));
    u_del_form_pwrs(w);
    EXPECT_FALSE(w.pwrs.has(101));
}

// Taking a shape through the conditions part gives its powers; ending it takes them back.
TEST_F(UStatQTest, ShapeConditionGivesPowers)
{
    unit_t u;
    prep(u);
    u.conds.add(app(60, nullptr, 500), false);
    ASSERT_TRUE(u.conds.has(60));
    EXPECT_TRUE(u.pwrs.has(100));
    EXPECT_TRUE(u.pwrs.has(101));
    u.conds.end(60, 0);
    EXPECT_FALSE(u.pwrs.has(100));
    EXPECT_FALSE(u.pwrs.has(101));
}

// Plain numeric queries and the unit lists.
TEST_F(UStatQTest, PlainQueries)
{
    struct ac_row_t {
        int32_t lv, on, no_bab, want;
    };
    for (const ac_row_t r : {ac_row_t{8, 0, 0, 0}, ac_row_t{8, 1, 0, 6}, ac_row_t{8, 1, 1, 4}, ac_row_t{20, 1, 0, 15},
                             ac_row_t{23, 1, 0, 17}}) {
        SCOPED_TRACE(r.lv);
        unit_t u;
        u.lv = r.lv;
        hr_ac_lv_bns = r.on;
        hr_no_bab = r.no_bab;
        EXPECT_EQ(u_ac_lv_bns(u), r.want);
    }
    hr_no_bab = 0;
    unit_t a, b, c;
    mk(a, {1, 10});
    mk(b, {1, 4});
    mk(c, {1, 6});
    mods(a, {1, 0, 0, 0, 0, 0});
    mods(b, {0, 4, 0, 0, 0, 0});
    EXPECT_EQ(u_dmg_mult(a), 1);
    hr_dmg_10 = 1;
    EXPECT_EQ(u_dmg_mult(a), 2);
    EXPECT_EQ(u_abi_lv_val(b, 12, 1), 4 + 4 + 1);
    EXPECT_EQ(u_abi_lv_val(b, 0, 0), 4);
    EXPECT_EQ(units_max_abi({}, 0), -1000000000);
    EXPECT_EQ(units_max_abi_lv({}, 0), 0);
    EXPECT_EQ(units_min_hp({}), nullptr);
    EXPECT_EQ(units_max_abi({&a, &b}, 1), 4);
    EXPECT_EQ(units_max_abi_lv({&a, &b}, 0), 21);
    a.hp = 5;
    b.hp = 3;
    b.tmp_hp = 2;
    c.hp = 9;
    EXPECT_EQ(units_min_hp({&c, &a, &b}), &a);  // ties: the first
    give(c, 34);
    EXPECT_TRUE(units_have_pwr({&a, &c}, 34));
    EXPECT_FALSE(units_have_pwr({&a, &b}, 34));
    EXPECT_EQ(u_threat_range(c), 2);
    EXPECT_EQ(u_threat_range(a), 1);
    // Usable needs the switch; the battle rules' test can still refuse.
    give(a, 1405);
    EXPECT_FALSE(u_pwr_usable(a, 1405));
    a.pwrs.entry(1405).flags |= pef_on;
    EXPECT_TRUE(u_pwr_usable(a, 1405));
    u_stat_q_hooks().u_can_use_act = [](const unit_t&, int32_t) { return false; };
    EXPECT_FALSE(u_pwr_usable(a, 1405));
}

// Equipment tests over the built-in templates: short sword (light), long sword, great sword,
// javelin, bow, chain armour (metal), a metal and a wooden shield.
TEST_F(UStatQTest, EquipmentTests)
{
    constexpr int32_t swd_s = 28, swd_m = 33, swd_b = 34, javelin = 56, bow = 61, amr4 = 69, amr5 = 70, shd = 75,
                      shd_wood = 76;
    struct row_t {
        const char* name;
        int32_t main, off, body;
        bool alone, armed, no_amr_no_shd, metal;
    };
    const row_t rows[] = {
        {"nothing", 0, 0, 0, false, false, true, false},
        {"long sword alone", swd_m, 0, 0, true, true, true, false},
        {"light sword alone", swd_s, 0, 0, false, true, true, false},
        {"great sword", swd_b, 0, 0, true, true, true, false},
        {"two swords", swd_m, swd_s, 0, false, true, true, false},
        {"bow only", bow, 0, 0, false, false, true, false},
        {"sword and shield of no chosen material", swd_m, shd, 0, false, true, false, false},
        {"wooden shield", swd_m, shd_wood, 0, false, true, false, false},
        {"metal armour", swd_m, 0, amr4, true, true, false, true},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        mk(u, {1, 1});
        if (r.main != 0)
            u.eqpts.eqps[0].set(r.main, 1);
        if (r.off != 0)
            u.eqpts.eqps[1].set(r.off, 1);
        if (r.body != 0)
            u.eqpts.eqps[6].set(r.body, 1);
        EXPECT_EQ(eqp_main_wpn_alone(u), r.alone);
        EXPECT_EQ(u_armed_melee(u), r.armed);
        EXPECT_EQ(u_no_amr_no_shd(u), r.no_amr_no_shd);
        EXPECT_EQ(u_metal_amr(u), r.metal);
    }
    {
        unit_t u;
        mk(u, {1, 1});
        u.eqpts.eqps[1].set(shd, 1);
        u.eqpts.eqps[1].mat = imat_hard;
        EXPECT_TRUE(u_metal_amr(u));
    }
    EXPECT_TRUE(itm_is_throw_wpn(itm2_t(javelin, 1)));
    EXPECT_FALSE(itm_is_throw_wpn(itm2_t(swd_m, 1)));
    EXPECT_FALSE(itm_is_throw_wpn(itm2_t()));

    // Unencumbered: no armour worn, light load, no shield unless in a shape.
    unit_t u;
    mk(u, {1, 1});
    u.amr.load = 1;
    EXPECT_TRUE(u_unencumbered(u));
    u.eqpts.eqps[1].set(shd, 1);
    EXPECT_FALSE(u_unencumbered(u));
    hold(u, 60, 500);
    EXPECT_TRUE(u_unencumbered(u));
    u.amr.load = 2;
    EXPECT_FALSE(u_unencumbered(u));
    u.amr.load = 1;
    u.amr.amr_flags = 1;
    EXPECT_FALSE(u_unencumbered(u));

    // Light armour and load: armour above category 1 refuses, else the load decides.
    u.eqpts.load_cat = 1;
    u.eqpts.eqps[6].set(amr4, 1);
    EXPECT_TRUE(eqp_light_amr_and_load(u));
    u.eqpts.eqps[6].set(amr5, 1);
    EXPECT_FALSE(eqp_light_amr_and_load(u));
    u.eqpts.eqps[6] = itm2_t();
    u.eqpts.load_cat = 2;
    EXPECT_FALSE(eqp_light_amr_and_load(u));

    // Class 10 with a metal armour item.
    EXPECT_FALSE(u_metal_banned(u, itm2_t(amr4, 1)));
    unit_t d;
    mk(d, {10, 3});
    EXPECT_TRUE(u_metal_banned(d, itm2_t(amr4, 1)));
    EXPECT_FALSE(u_metal_banned(d, itm2_t(shd_wood, 1)));
    EXPECT_FALSE(u_metal_banned(d, itm2_t(swd_m, 1)));
}

// The item button's "can't use" mark for the unit selected in the character screens: the metal
// ban of class 10, the class restriction of an item, and nothing without a selected unit.
TEST_F(UStatQTest, SelectedUnitCannotUseMark)
{
    constexpr int32_t amr4 = 69, shd_wood = 76;  // chain armour (metal), a wooden shield
    const itm_ui_hooks_t keep = itm_ui_hooks();
    const unit_hooks_t keep_u = unit_hooks();
    unit_t d, f;
    mk(d, {10, 3});
    mk(f, {1, 3});
    for (unit_t* u : {&d, &f})  // both wear armour: only the class ban tells them apart
        for (int32_t prof : {47, 48, 49}) u->pwrs.add(prof, false);
    unit_t* sel = nullptr;
    itm_ui_hooks().sel_unit = [&] { return sel; };
    EXPECT_FALSE(itm_sel_unit_cannot_use(itm2_t(amr4, 1))) << "no unit selected";
    const struct {
        const char* name;
        unit_t* u;
        int32_t tmpl;
        bool cannot;
    } rows[] = {
        {"class 10, metal armour", &d, amr4, true},
        {"class 10, wooden shield", &d, shd_wood, false},
        {"class 1, metal armour", &f, amr4, false},
        {"class 10, empty slot", &d, 0, false},
    };
    for (const auto& r : rows) {
        sel = r.u;
        EXPECT_EQ(itm_sel_unit_cannot_use(itm2_t(r.tmpl, r.tmpl ? 1 : 0)), r.cannot) << r.name;
    }
    // An item kept for class 1 shuts out the class-10 unit and lets the class-1 unit in.
    unit_hooks().itm_cls_reqs = [](const itm2_t&) { return std::vector<int32_t>{1}; };
    sel = &d;
    EXPECT_TRUE(itm_sel_unit_cannot_use(itm2_t(shd_wood, 1)));
    sel = &f;
    EXPECT_FALSE(itm_sel_unit_cannot_use(itm2_t(shd_wood, 1)));
    unit_hooks() = keep_u;
    itm_ui_hooks() = keep;
}
