// Power queries of a unit: values by count and level, targets, caster level and the tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/stats/u_facts.h"
#include "units/powers/u_pwr_q.h"
#include "units/u_hooks.h"
#include "units/record/u_unit.h"
#include "u_pwrs_fixture.h"

namespace {

class UPwrQTest : public UPwrsTest {
protected:
    void SetUp() override
    {
        UPwrsTest::SetUp();
        saved_q_ = u_pwr_q_hooks();
        u_pwr_q_hooks() = {};
        u_pwr_q_reset();
        saved_lists_ = {batk_acts, skl_acts, misc_acts, misc_acts_low, spl_ids_lua};
    }
    void TearDown() override
    {
        batk_acts = saved_lists_[0], skl_acts = saved_lists_[1], misc_acts = saved_lists_[2];
        misc_acts_low = saved_lists_[3], spl_ids_lua = saved_lists_[4];
        races_reset();
        u_pwr_q_reset();
        u_pwr_q_hooks() = saved_q_;
        UPwrsTest::TearDown();
    }

    // Gives the unit a power taken n times.
    static void take(unit_t& u, int32_t id, int32_t n)
    {
        u.pwrs.add(id, false);
        u.pwrs.entry(id).count = n;
    }

    // Ids joined by blanks.
    static std::string ids(const std::vector<int32_t>& v)
    {
        std::string s;
        for (int32_t id : v)
            s += (s.empty() ? "" : " ") + std::to_string(id);
        return s;
    }

private:
    u_pwr_q_hooks_t saved_q_;
    std::vector<std::vector<int32_t>> saved_lists_;
};

struct v_by_lv_case_t {
    int32_t v;         // the power's v
    bool multi;        // flags 0x8000000: taken several times
    int32_t count;     // times taken (0: never)
    int32_t lv;        // unit level
    int32_t expected;  // u_pwr_v_by_lv
};

TEST_F(UPwrQTest, ValueByLevelAndCount)
{
    const v_by_lv_case_t cases[] = {
        {-3, false, 1, 10, 3},   // level / -v
        {-4, false, 1, 3, 0},    // integer division
        {1, false, 1, 10, 0},    // v 1: nothing
        {0, false, 1, 10, 0},    // v 0: nothing
        {2, false, 1, 7, 14},    // v x level
        {3, true, 2, 20, 6},     // taken twice: count x v, not the level
        {3, true, 0, 20, 0},     // several-times power never taken
        {2000000000, false, 1, 30, INT32_MAX},  // saturates instead of wrapping
        {INT32_MIN, false, 1, 30, 0},           // the negation does not overflow
    };
    for (const v_by_lv_case_t& c : cases) {
        pwrs_free();
        Pwr& p = mk(600);
        p.v = c.v;
        p.flags = c.multi ? 0x8000000 : 0;
        unit_t u;
        u.lv = c.lv;
        if (c.count > 0)
            take(u, 600, c.count);
        EXPECT_EQ(u_pwr_v_by_lv(u, p), c.expected) << "v " << c.v << " lv " << c.lv << " n " << c.count;
    }
}

TEST_F(UPwrQTest, CountValueOfPower348FollowsTheRule)
{
    const int32_t saved_rule = hr_bbn_dr;
    hr_bbn_dr = 0;
    Pwr& p = mk(348);
    p.flags = 0x8000000, p.v = 2;
    unit_t u;
    u.clss = {5, 7, 1, 3};
    take(u, 348, 3);
    EXPECT_EQ(u_pwr_cnt_val(u, 348), 6);
    EXPECT_EQ(u_pwr_v_by_lv(u, p), 6);
    hr_bbn_dr = 1;
    EXPECT_EQ(u_pwr_v_by_lv(u, p), 7);  // the level in class 5
    EXPECT_EQ(u_pwr_cnt_val(u, 348), 6);
    hr_bbn_dr = saved_rule;
}

TEST_F(UPwrQTest, Power1566OfTheEffectSource)
{
    mk(1566).v = 2;
    unit_t src, tgt;
    take(src, 1566, 3);
    EXPECT_EQ(u_eff_src_lasting_songs(tgt, 1082), 0);  // no battle rules: no source
    int32_t asked = 0;
    u_pwr_q_hooks().eff_src = [&](const unit_t& u, int32_t eff) -> const unit_t* {
        asked = eff;
        return &u == &tgt && eff == 1082 ? &src : nullptr;
    };
    EXPECT_EQ(u_eff_src_lasting_songs(tgt, 1082), 6);
    EXPECT_EQ(asked, 1082);
    EXPECT_EQ(u_eff_src_lasting_songs(tgt, 1083), 0);  // no such effect in progress
}

TEST_F(UPwrQTest, TargetsOf1083And1084)
{
    mk(1565).v = 1;
    struct row {
        int32_t id, cls11, taken_1565, targets;
    };
    const row rows[] = {
        {1084, 15, 0, 3}, {1084, 9, 0, 1}, {1084, 11, 0, 1}, {1084, 12, 0, 2}, {1084, 15, 2, 9},
        {1083, 15, 0, 1}, {1083, 18, 0, 2}, {1083, 3, 0, 1}, {1085, 30, 2, 0}, {0, 30, 0, 0},
    };
    for (const row& r : rows) {
        unit_t u;
        u.clss = {11, r.cls11};
        if (r.taken_1565 > 0)
            take(u, 1565, r.taken_1565);
        EXPECT_EQ(u_pwr_tgt_max(u, r.id), r.targets) << r.id << " at class-11 level " << r.cls11;
    }
}

TEST_F(UPwrQTest, CasterLevelForAPower)
{
    ASSERT_TRUE(run("races = { [3] = { k = 'twice', spk_cl_x = 2, spk_cl_min = 3 },"
                    "  [4] = { k = 'floor', spk_cl_min = 12 }, [5] = { k = 'low', spk_cl_x = 1, spk_cl_min = 1 } }"));
    load_races();
    mk(90).flags = pwf_spl;  // a spell
    mk(600);                 // a spell-like power
    struct row {
        int32_t race, lv, id, cl;
    };
    const row rows[] = {
        {3, 5, 600, 10},  // level x 2
        {3, 1, 600, 3},   // 2, raised to the minimum 3
        {4, 5, 600, 12},  // no multiplier, the minimum
        {4, 13, 600, 13},
        {5, 7, 600, 7},   // a multiplier of 1 and a minimum of 1 change nothing
        {3, 5, 90, 0},    // a spell: the caster level (no casting class here)
        {3, 5, 0, 0},     // no power: the caster level
        {3, 5, -2, 0},
    };
    for (const row& r : rows) {
        unit_t u;
        u.race = r.race, u.lv = r.lv;
        EXPECT_EQ(u_caster_lv_for(u, r.id), r.cl) << "race " << r.race << " lv " << r.lv << " power " << r.id;
    }
    // The condition rules ask it when their own hook is empty.
    EXPECT_FALSE(u_cond_hooks().caster_lv_for);
}

TEST_F(UPwrQTest, LevelUsesAddASpellsBonusUses)
{
    u_pwrs_hooks().u_spl_day_uses = [](const unit_t&, int32_t id) { return id == 90 ? 4 : 0; };
    u_pwr_q_hooks().u_spl_bonus_uses = [](const unit_t&, int32_t id) { return id == 90 ? 2 : 7; };
    unit_t u;
    u.lv = 12;
    u.pwrs.add(90, false);
    u.pwrs.entry(90).uses = 3;
    u.pwrs.add(54, false);
    u.pwrs.entry(54).uses = 5;
    EXPECT_EQ(u_pwr_lv_uses(u, 90), (std::pair<int32_t, int32_t>{3, 6}));
    EXPECT_EQ(u_pwr_lv_uses(u, 54), (std::pair<int32_t, int32_t>{5, 8}));  // no bonus for a power
    // The bar drops a spell with neither uses left nor uses per day, through the same answer.
    u_pwr_q_hooks().u_spl_bonus_uses = nullptr;
    u_pwrs_hooks().u_spl_day_uses = nullptr;
    u.pwrs.entry(90).uses = 0;
    u.act_bar.add(90, 0);
    u.act_bar.add(54, 0);
    EXPECT_EQ(u.act_bar.drop_lost_spells(), 1);
    EXPECT_FALSE(u.act_bar.has(90, 0));
}

TEST_F(UPwrQTest, PowerTests)
{
    mk(700).wp_g = 4;                  // a weapon-group power
    mk(701).wp_itms = {61, 62};        // a power of listed weapons
    mk(702);                           // neither
    Pwr& child = mk(703);
    child.key_req = 702;
    mk(704).kws = 0x200000;
    act_t& casts = mk_act(705);
    casts.spl_id = 90;
    bool light = true;
    u_pwr_q_hooks().light_amr_and_load = [&](const unit_t&) { return light; };
    unit_t u;
    u.pwrs.add(702, false);
    u.pwrs.add(54, false);
    u.pwrs.entry(54).flags = 0x1;  // wants light armour
    EXPECT_TRUE(u_pwr_light_ok(u, 702));
    EXPECT_FALSE(u_pwr_light_ok(u, 703));  // not known
    EXPECT_TRUE(u_pwr_active(u, 54));
    EXPECT_TRUE(u_pwr_active(u, 702));
    EXPECT_FALSE(u_pwr_active(u, 703));
    light = false;
    EXPECT_FALSE(u_pwr_light_ok(u, 702));
    EXPECT_FALSE(u_pwr_active(u, 54));
    EXPECT_TRUE(u_pwr_active(u, 702));  // its entry does not ask for light armour
    u.pwrs.entry(54).flags = 0x3;
    EXPECT_TRUE(u_pwr_active(u, 54));  // the low two bits are 3, not 1
    light = true;
    u.conds.flags |= 0x200;  // helpless
    EXPECT_FALSE(u_pwr_light_ok(u, 702));
    u.conds.flags &= ~0x200u;

    EXPECT_TRUE(u_pwr_parent_ok(u, child));  // knows 702
    EXPECT_TRUE(u_pwr_parent_ok(u, pwr_by_id(702)));  // no parent
    unit_t bare;
    EXPECT_FALSE(u_pwr_parent_ok(bare, child));

    EXPECT_TRUE(u_pwr_prof_covered(u, 702));  // known
    EXPECT_FALSE(u_pwr_prof_covered(bare, 702));  // neither a group nor weapons
    EXPECT_TRUE(u_pwr_prof_covered(bare, 701));  // no proficiency rules bound: proficient with all
    // Template 62 needs power 2062: every listed weapon must be covered.
    const unit_hooks_t saved_unit = unit_hooks();
    unit_hooks().itm_prof_pwrs = [](const unit_t&, int32_t tmpl, bool) {
        return tmpl == 62 ? std::vector<int32_t>{2062} : std::vector<int32_t>{};
    };
    EXPECT_FALSE(u_pwr_prof_covered(bare, 701));
    bare.pwrs.add(2062, false);
    EXPECT_TRUE(u_pwr_prof_covered(bare, 701));
    unit_hooks() = saved_unit;
    bare.pwrs.add(2052, false);
    EXPECT_TRUE(u_pwr_prof_covered(bare, 700));

    EXPECT_TRUE(pwr_is_targeted_song(1083) && pwr_is_targeted_song(1084));
    EXPECT_FALSE(pwr_is_targeted_song(1082));
    for (int32_t id : {1086, 1082, 1085, 1084, 1083, 1559, 1560, 1561})
        EXPECT_TRUE(pwr_in_song_grp(id)) << id;
    for (int32_t id : {1081, 1087, 1558, 1562, 0})
        EXPECT_FALSE(pwr_in_song_grp(id)) << id;
    EXPECT_TRUE(pwr_kws_music(704));
    EXPECT_FALSE(pwr_kws_music(702));
    EXPECT_TRUE(act_is_or_casts(705, 705));
    EXPECT_TRUE(act_is_or_casts(705, 90));
    EXPECT_FALSE(act_is_or_casts(705, 91));
}

TEST_F(UPwrQTest, Skill39DifficultyAndSmallTexts)
{
    struct row {
        std::vector<int_pair_t> req_ex;
        int32_t lv;
        int32_t dc;
    };
    const row rows[] = {
        {{}, 1, 3},                 // no 39, level 1
        {{}, 0, 3},
        {{}, 4, 7},                 // level + 3
        {{{39, 18}}, 4, 18},        // the entry after 39
        {{{5, 39}}, 4, 24},         // 39 is the last entry
        {{{5, 39}, {20, 1}}, 4, 20},
        {{{39, 12}, {39, 30}}, 4, 12},  // the first 39
    };
    for (const row& r : rows) {
        pwrs_free();
        Pwr& p = mk(800);
        p.flags = pwf_spl, p.lv_v = r.lv, p.req_ex = r.req_ex;
        EXPECT_EQ(act_perform_dc(p), r.dc) << "level " << r.lv << ", " << r.req_ex.size() << " entries";
    }
    mk(801).k = S("pw_bolt");
    EXPECT_EQ(u8(pwr_icon_by_id(801)), "powers/pw_bolt");
    std::vector<act_ent_t> ents{{7, 3}};
    ids_to_act_ents(ents, {4, 9});
    EXPECT_EQ(ents, (std::vector<act_ent_t>{{7, 3}, {4, 0}, {9, 0}}));
}

TEST_F(UPwrQTest, Effect1082BonusOfItsSource)
{
    mk(1082).v = 3;
    mk(1566).v = 2;
    unit_t src, tgt;
    take(src, 1082, 2);
    take(src, 1566, 1);
    EXPECT_EQ(u_courage_song_bns(tgt), 0);
    u_pwr_q_hooks().eff_src = [&](const unit_t&, int32_t eff) -> const unit_t* { return eff == 1082 ? &src : nullptr; };
    EXPECT_EQ(u_courage_song_bns(tgt), 8);
    EXPECT_EQ(u_eff_src_lasting_songs(tgt, 1082), 2);
}

// The fixture unit of the bar groups: every kind of action it may know.
class UActsByGrpTest : public UPwrQTest {
protected:
    void SetUp() override
    {
        UPwrQTest::SetUp();
        batk_acts = {2, 3};
        skl_acts = {801};
        misc_acts = {5};
        misc_acts_low = {6};
        mk_act(900).atk = 1;  // melee
        mk_act(901).atk = 2;  // ranged
        mk_act(902).atk = 6;  // manoeuvre
        mk_act(903);          // another action
        spell(910, 3, true, 2);   // ring 3, damage, uses left
        spell(911, 3, false, 0);  // ring 3, spent
        spell(912, 1, false, 1);  // ring 1, no damage
        mk(920);                  // a plain power: never listed
        for (int32_t id : {900, 901, 902, 903, 920})
            u.pwrs.add(id, false);
    }
    void spell(int32_t id, int32_t ring, bool dmg, int32_t uses)
    {
        act_t& a = mk_act(id);
        a.flags = pwf_spl, a.lv_v = ring;
        if (dmg)
            a.dmgs.push_back({1, 6});
        u.pwrs.add(id, false);
        u.pwrs.entry(id).uses = uses;
    }
    std::string by(int32_t code)
    {
        std::vector<int32_t> out{-1};
        const int32_t n = u_acts_by_grp(out, u, code);
        EXPECT_EQ(n, static_cast<int32_t>(out.size()) - 1) << code;
        EXPECT_EQ(u_acts_by_grp_n(u, code), n) << code;
        return ids({out.begin() + 1, out.end()});
    }
    unit_t u;
};

TEST_F(UActsByGrpTest, EveryCodeOnOneUnit)
{
    u.kind = 2;
    const std::pair<int32_t, const char*> rows[] = {
        {10, "2 3 900 901"},
        {15, "902"},
        {20, "801"},
        {25, "5"},
        {30, "903"},
        {41, "912"},
        {43, "910"},  // only the ring-3 spell with uses left
        {49, ""},
        {60, "910"},
        {65, "912"},
        {70, "910 912"},
        {75, "2 3 801 5 900 901 902 903"},
        {80, "2 3 801 5 900 901 902 903 910 912"},
        {99, ""},
    };
    for (const auto& [code, want] : rows)
        EXPECT_EQ(by(code), want) << "code " << code;
    u.kind = 1;
    EXPECT_EQ(by(25), "6");  // not a built character
    // Spell cool-downs: spent spells stay listed.
    hr_spl_cd = 1;
    EXPECT_EQ(by(43), "910 911");
    EXPECT_EQ(by(80), "2 3 801 6 900 901 902 903 910 911 912");
    // An action a list names and the unit knows as well is listed once, where the list put it.
    mk_act(2).atk = 1;
    u.pwrs.add(2, false);
    EXPECT_EQ(by(10), "2 3 900 901");
    EXPECT_EQ(by(75), "2 3 801 6 900 901 902 903");
}

TEST_F(UPwrQTest, ChoiceListsOf1617And1618)
{
    pwr_svc_t saved = pwr_svc();
    pwr_svc().cls_is_caster = [](int32_t c) { return c == 3; };
    for (int32_t id : {90, 91, 92}) {
        Pwr& s = mk(id);
        // 92 is of ring 9 for class 3: out of reach at level 3
        s.flags = pwf_spl, s.lv_v = 1, s.cls_ids = {3}, s.cls_lvs = {id == 92 ? 9 : 1};
    }
    spl_ids_lua = {92, 91, 90};
    unit_t u;
    u.lv = 3, u.cls = 3;
    u.pwrs.add(91, false);
    EXPECT_EQ(ids(u_broad_study_list(u)), "90");
    pwr_svc() = saved;

    // Flag 0x20000 makes an action helpful; 0x10000 leaves its targets untested.
    act_t& like = mk_act(930);  // spell-like (kind mask 32 by flags)
    like.flags = 0x20 | 0x20000, like.t2 = 6;
    act_t& casts = mk_act(931);
    casts.flags = 0x20 | 0x20000, casts.spl_id = 90;
    mk_act(932).flags = 0x20 | 0x20000;  // neither
    act_t& hostile = mk_act(933);
    hostile.flags = 0x20, hostile.t2 = 6;
    act_t& untested = mk_act(934);
    untested.flags = 0x10 | 0x20000 | 0x10000;
    act_t& a567 = mk_act(567);
    a567.flags = 0x10 | 0x20000;
    act_t& taken = mk_act(935);
    taken.flags = 0x10 | 0x20000;
    act_t& spl = mk_act(936);
    spl.flags = 0x10 | 0x20000;
    mk(1618);
    unit_t v;
    for (int32_t id : {930, 931, 932, 933, 934, 567, 935, 936, 1618})
        v.pwrs.add(id, false);
    v.pwrs.opts_add(1618, 935);
    EXPECT_EQ(ids(u_quick_gift_list(v)), "930 931 936");
    // The power rules may offer 1618 only to a unit with something to choose.
    EXPECT_TRUE(unit_facts_t(v).has_pwr_choice(1618));
    EXPECT_FALSE(unit_facts_t(unit_t()).has_pwr_choice(1618));
}

TEST_F(UPwrQTest, TargetsChosenAmongUnitsTheActionMayTarget)
{
    mk(1565).v = 1;
    unit_t user;
    user.clss = {11, 9};  // one target of 1084
    std::array<unit_t, 4> others;
    for (size_t i = 0; i < others.size(); ++i)
        others[i].id = 100 + static_cast<int32_t>(i);
    std::vector<bool> told;
    u_pwr_q_hooks().btl_tgt_unit = [&](int32_t c, bool lacks) -> unit_t* {
        told.push_back(lacks);
        return c >= 0 && c < 4 ? &others[static_cast<size_t>(c)] : nullptr;
    };
    u_pwr_q_hooks().act_tgt_value = [&](const unit_t&, int32_t, const unit_t& t) {
        return t.id == 101 ? 1000000000 : 5;
    };
    int32_t dlg_runs = 0;
    bool cancel = false;
    u_pwr_q_hooks().sel_pcs_dlg_run = [&](const std::vector<unit_t*>& us, int32_t max, int32_t, std::vector<unit_t*>& out) {
        ++dlg_runs;
        EXPECT_EQ(max, 1);
        EXPECT_EQ(us.size(), 2u);
        if (cancel)
            return false;
        out = {us.back()};
        return true;
    };
    std::vector<int32_t> chosen{7};
    EXPECT_TRUE(u_pwr_choose_tgts(user, 1085, {0, 1}, chosen));  // no choice for other powers
    EXPECT_EQ(chosen, (std::vector<int32_t>{7}));
    EXPECT_TRUE(u_pwr_choose_tgts(user, 1084, {1, 2, 9}, chosen));  // one may be targeted: taken
    EXPECT_EQ(chosen, (std::vector<int32_t>{102}));
    EXPECT_EQ(dlg_runs, 0);
    EXPECT_TRUE(u_pwr_choose_tgts(user, 1084, {0, 1, 3}, chosen));  // two for one place: asked
    EXPECT_EQ(chosen, (std::vector<int32_t>{103}));
    EXPECT_EQ(dlg_runs, 1);
    cancel = true;
    EXPECT_FALSE(u_pwr_choose_tgts(user, 1084, {0, 3}, chosen));
    EXPECT_EQ(chosen, (std::vector<int32_t>{103}));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.front()) << "the user lacks condition 101";
}

TEST_F(UPwrQTest, SongChecksAndNotes)
{
    unit_t u;
    u.btl.btl_val2 = -1;
    int32_t lines = 0, grp_asked = 0;
    u_pwr_q_hooks().log_new_line = [&] { ++lines; };
    u_pwr_q_hooks().skl_check = [&](unit_t&, int32_t grp) { return grp_asked = grp, 17; };
    u_song_calm_check(u);
    EXPECT_EQ(u.btl.btl_val2, -1) << "without the song's condition nothing is checked";
    EXPECT_EQ(lines, 0);
    u.conds.conds[pwr_cond_id(1086)].id = pwr_cond_id(1086);
    u_song_calm_check(u);
    EXPECT_EQ(u.btl.btl_val2, 17);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(grp_asked, 39);
    u_pwr_q_hooks().skl_check = nullptr;
    u_pwr_q_hooks().u_skl_grp_best = [](const unit_t&, int32_t grp) { return grp == 39 ? 9 : 0; };
    u_song_calm_check(u);
    EXPECT_EQ(u.btl.btl_val2, 9);

    Pwr& song = mk(1084);
    song.k = S("song_endure"), song.n = S("Endurance");
    mk(1081).n = S("Road Songs");
    std::string logged, floated;
    uint32_t colour = 0;
    int32_t flags = 0;
    u_pwr_q_hooks().log_add = [&](const Str& t) { logged += u8(t); };
    u_pwr_q_hooks().btl_float_txt = [&](unit_t&, const Str& t, uint32_t c, int32_t f) {
        floated = u8(t), colour = c, flags = f;
    };
    song_grp_pwr_show(1081, u);  // the group's own power is not one of the eight
    EXPECT_EQ(logged, "");
    song_grp_pwr_show(1084, u);
    EXPECT_EQ(logged, "Endurance. ");
    EXPECT_NE(floated.find("powers/song_endure"), std::string::npos) << floated;
    EXPECT_EQ(colour, 0xfff8f8eeu);
    EXPECT_EQ(flags, 22);
}

}  // namespace
