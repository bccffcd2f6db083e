// Tests of the level-up choices with a scripted popup: the order of the steps, their mark-up and
// flags, the favoured-enemy step with and without a build, the class choice, and the
// favoured-enemy bonus and text.
#include "units/progress/u_lv_choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "base/debug_out.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/cls.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/u_bld.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace {

// 2 divine and 3 arcane casters; 9 the favoured-enemy class with a familiar, an any-caster
// advancement, two bonus feats and bonus spells at level 1; 10 advances an arcane class from
// level 2; 11 plain with bonus feats; 12 bonus spells at level 1.
const char* const lvc_lua = R"(
clss2 = {
  [2] = { k = 'cls_p', n = 'Priest', spl_src = 2, spls_per_lv = 1 },
  [3] = { k = 'cls_m', n = 'Mage', spl_src = 1, spls_per_lv = 1 },
  [9] = { k = 'cls_r', n = 'Ranger', flags = 0x400 + 0x1000, sel_pwrs = { [1] = { 71, 72 } },
          lv_pwrs = { [1] = { 1270 } } },
  [10] = { k = 'c10', n = 'Seer', flags = 0x2000 + 0x4000 },
  [11] = { k = 'c11', n = 'Knight', sel_pwrs = { [1] = { 71, 72 }, [2] = { 73 } } },
  [12] = { k = 'c12', n = 'Zealot', lv_pwrs = { [1] = { 1270 } } },
  [13] = { k = 'c13', n = 'Squire', sel_pwrs = { [1] = { 3999, 71, 0, -4 } } },
  [37] = { k = 'c37', n = 'Scion' },
  [48] = { k = 'c48', n = 'Binder' },
}
u_tps = {
  [7] = { k = 'ut7', n = 'Beast' },
  [9] = { k = 'ut9', n = 'Outsider' },
  [15] = { k = 'ut15', n = 'Giant' },
}
u_sub_tps_text = { [5] = { k = 'st5', n = 'fire' } }
races = {
  [1] = { k = 'r1', n = 'Wolfkin', t = 7 },
  [2] = { k = 'r2', n = 'Salamander', t = 9, sub_tps = { 5 } },
  [3] = { k = 'r3', n = 'Ogre', t = 15 },
  [4] = { k = 'r4', n = 'Imp', t = 9 },
}
_fav_enms = { 7, 1500, 705 }
famis = { [1] = { k = 'fami_hp', n = 'Newt' }, [2] = { k = 'fami_ft', n = 'Toad' } }
u_blds = {
  [5] = { k = 'b5', cls = 9, sel_fav_enms = { 7, 1500, 705 }, fav_enms_ex_n = 2 },
}
s_fami = 'Familiar'
s_sel_fav_wpn = 'Weapon'
s_sel_new_fav_enm = 'New enemy'
s_sel_old_fav_enm = 'Old enemy'
s_bns_feats = 'Bonus feat'
s_sel_cst_cls = 'Caster class'
s_sel_arcane_cls = 'Arcane class'
s_zdr_spls = 'Bonus spells'
s_drg_anc = 'Ancestry'
s_elm_cmp = 'Element'
s_sel_anm_cmp = 'Companion'
)";

// Scripted popup: records every question and answers from a queue (0 / -1 once it runs dry).
struct script_t {
    std::deque<int32_t> answers;
    std::vector<lv_ask_t> asked;
    std::vector<std::string> captions() const
    {
        std::vector<std::string> out;
        for (const lv_ask_t& q : asked) out.push_back(u8(q.caption));
        return out;
    }
};

class ULvChoicesTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        clss_reset();
        races_reset();
        pwrs_free();
        u_blds_reset();
        u_cls_cache_reset();
        fami_recs_reset();
        saved_drg_ = drg_ancs;
        saved_elm_ = elm_tps;
        ASSERT_TRUE(run(lvc_lua));
        load_u_tps();
        load_u_sub_tps_text();
        load_clss();
        load_races();
        load_u_blds();
        for (int32_t p : {71, 72, 73, 1049, 1051, 1270, 1400}) pwr_new(p, false);
        pwr_new(1546, false)->v = 1;
        lv_choice_hooks().ask = [this](const lv_ask_t& q) {
            s_.asked.push_back(q);
            if (s_.answers.empty()) return q.text_list ? -1 : 0;
            const int32_t a = s_.answers.front();
            s_.answers.pop_front();
            return a;
        };
    }
    void TearDown() override
    {
        lv_choice_hooks_reset();
        drg_ancs = saved_drg_;
        elm_tps = saved_elm_;
        clss_reset();
        races_reset();
        pwrs_free();
        u_blds_reset();
        u_cls_cache_reset();
        fami_recs_reset();
        LuaTest::TearDown();
    }
    // A unit with class/level pairs and the given powers, each taken once.
    static unit_t unit(std::vector<int32_t> clss, const std::vector<int32_t>& pwrs = {})
    {
        unit_t u;
        u.clss = std::move(clss);
        for (size_t i = 1; i < u.clss.size(); i += 2) u.lv += u.clss[i];
        for (int32_t p : pwrs) u.pwrs.add(p, false);
        return u;
    }
    // Sets the count of power p.
    static void set_count(unit_t& u, int32_t p, int32_t n)
    {
        u.pwrs.add(p, false);
        u.pwrs.entry(p).count = n;
    }

    script_t s_;

private:
    std::vector<int32_t> saved_drg_, saved_elm_;
};

TEST_F(ULvChoicesTest, StepsRunInOrderWithTheirMarkUp)
{
    unit_t u = unit({9, 1, 3, 3, 2, 2}, {1400});
    set_count(u, 1049, 1);
    // familiar 2, weapon cancelled, enemy line 1 (1500), feat 72, caster class 2, bonus class 3.
    s_.answers = {2, 0, 1, 72, 2, 3};
    apply_level_up_choices(u, 9, 1);
    ASSERT_EQ(s_.captions(), (std::vector<std::string>{"Familiar", "Weapon", "New enemy", "Bonus feat", "Caster class",
                                                       "Bonus spells <ico=ico/_s_hlp t=$s_zdr_spls_nd>"}));
    const lv_ask_t& fami = s_.asked[0];
    EXPECT_EQ(fami.flags, 0x4420000);
    EXPECT_EQ(fami.width, 0);
    EXPECT_EQ(fami.values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(u8(fami.items).substr(0, 61), "<t=#fami_1_bnd tm=no_hot><ico24=familiars/fami_1> Newt</t>\n<t");
    EXPECT_EQ(s_.asked[1].flags, 0x420000);
    EXPECT_EQ(s_.asked[1].width, -15);
    EXPECT_EQ(s_.asked[1].values.front(), 26) << "natural weapons first";
    EXPECT_TRUE(s_.asked[2].text_list);
    EXPECT_EQ(u8(s_.asked[2].items), "Beast\nGiant\nBeast (fire)");
    EXPECT_EQ(u8(s_.asked[3].items), "<t=#pwr_71_nd></t>\n<t=#pwr_72_nd></t>\n");
    EXPECT_EQ(s_.asked[4].values, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(u.fami, 2);
    EXPECT_EQ(u.fav_wpn, 0);
    EXPECT_EQ(u.fav_enms, (std::vector<int32_t>{1500}));
    EXPECT_EQ(u.fav_enms_n, (std::vector<int32_t>{1}));
    EXPECT_TRUE(u.pwrs.has(72));
    EXPECT_FALSE(u.pwrs.has(71));
    EXPECT_EQ(u.adv_cores, (std::vector<int32_t>{9, 2}));
    EXPECT_EQ(u.bns_spls_cls, 3);

    // A second level asks nothing already answered.
    s_.asked.clear();
    apply_level_up_choices(u, 9, 2);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Weapon"})) << "only the cancelled weapon asks again";
}

TEST_F(ULvChoicesTest, CompanionIsAskedInItsPlaceThroughTheSameHook)
{
    // The companion lists are put back however the test ends.
    struct keep_cmps_t {
        std::vector<int32_t> lvs = anm_cmp_lvs, ids = anm_cmp_ids;
        ~keep_cmps_t()
        {
            anm_cmp_lvs = lvs;
            anm_cmp_ids = ids;
        }
    } keep;
    anm_cmp_lvs = {1, 1, 4};
    anm_cmp_ids = {3001, 3002, 3003};
    unit_t u = unit({9, 1}, {1051});
    set_count(u, 1049, 1);
    // familiar cancelled, new enemy cancelled, companion 3002, bonus feat cancelled.
    s_.answers = {0, -1, 3002, 0};
    apply_level_up_choices(u, 9, 1);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Familiar", "New enemy", "Companion", "Bonus feat"}));
    ASSERT_EQ(s_.asked.size(), 4u);
    const lv_ask_t& q = s_.asked[2];
    EXPECT_EQ(q.flags, 0x420000) << "a monster list with the extra flag of the level-up";
    EXPECT_EQ(q.width, -15);
    EXPECT_EQ(q.values, (std::vector<int32_t>{0x40000002, 3001, 3002})) << "companions up to level 1 under a header";
    EXPECT_EQ(u.anm_cmp, 3002);

    // A build-less unit development asks the same way; a header row answer chooses nothing.
    unit_t v = unit({9, 1}, {1051});
    s_ = {};
    s_.answers = {0x40000002};
    u_bld_lv_choices(v, 9, 1, 0);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Companion"}));
    EXPECT_EQ(v.anm_cmp, 0);
}

TEST_F(ULvChoicesTest, FavouredEnemyStep)
{
    // One due, none held: a new enemy and no raise.
    unit_t a = unit({9, 1});
    set_count(a, 1049, 1);
    s_.answers = {0};
    u_fav_enm_step(a, 9, 0);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"New enemy"}));
    EXPECT_EQ(a.fav_enms, (std::vector<int32_t>{7}));
    EXPECT_EQ(a.fav_enms_n, (std::vector<int32_t>{1}));

    // Two due, one held: the new one, then one of the two gains a step; the held one is not offered.
    s_ = {};
    set_count(a, 1049, 2);
    s_.answers = {1, 0};
    u_fav_enm_step(a, 9, 0);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"New enemy", "Old enemy"}));
    EXPECT_EQ(u8(s_.asked[0].items), "Giant\nBeast (fire)");
    EXPECT_EQ(a.fav_enms, (std::vector<int32_t>{7, 705}));
    EXPECT_EQ(a.fav_enms_n, (std::vector<int32_t>{2, 1}));

    // Cancelling the new enemy skips the raise too.
    s_ = {};
    set_count(a, 1049, 3);
    s_.answers = {-1};
    u_fav_enm_step(a, 9, 0);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"New enemy"}));
    EXPECT_EQ(a.fav_enms_n, (std::vector<int32_t>{2, 1}));

    // Every code held, one more due: only the raise; a short step list is padded before it.
    unit_t b = unit({9, 4});
    b.fav_enms = {7, 1500, 705};
    b.fav_enms_n = {2};
    set_count(b, 1049, 4);
    s_ = {};
    s_.answers = {2};
    u_fav_enm_step(b, 9, 0);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Old enemy"}));
    EXPECT_EQ(b.fav_enms_n, (std::vector<int32_t>{2, 1, 2}));

    // Other classes, and nothing due, ask nothing.
    s_ = {};
    u_fav_enm_step(b, 11, 0);
    set_count(b, 1049, 3);
    u_fav_enm_step(b, 9, 0);
    EXPECT_TRUE(s_.asked.empty());
}

TEST_F(ULvChoicesTest, FavouredEnemyStepFromABuild)
{
    unit_t u = unit({9, 1});
    set_count(u, 1049, 1);
    u_bld_lv_choices(u, 9, 1, 5);
    EXPECT_EQ(u.fav_enms, (std::vector<int32_t>{7}));
    set_count(u, 1049, 2);
    u_bld_lv_choices(u, 9, 5, 5);
    EXPECT_EQ(u.fav_enms, (std::vector<int32_t>{7, 1500}));
    EXPECT_EQ(u.fav_enms_n, (std::vector<int32_t>{2, 1}));
    // The fewest steps among the first two gain one: the second.
    set_count(u, 1049, 3);
    u_bld_lv_choices(u, 9, 10, 5);
    EXPECT_EQ(u.fav_enms, (std::vector<int32_t>{7, 1500, 705}));
    EXPECT_EQ(u.fav_enms_n, (std::vector<int32_t>{2, 2, 1}));
    EXPECT_TRUE(s_.asked.empty());
}

TEST_F(ULvChoicesTest, ClassFeatureEdgeCases)
{
    // Advancement from level 2 under 0x2000: nothing at 1, the arcane class at 2.
    unit_t u = unit({10, 1, 3, 3});
    apply_level_up_choices(u, 10, 1);
    EXPECT_TRUE(s_.asked.empty());
    s_.answers = {3};
    apply_level_up_choices(u, 10, 2);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Arcane class"}));
    EXPECT_EQ(u.adv_cores, (std::vector<int32_t>{10, 3}));

    // A single caster class takes the bonus spells without a popup.
    s_ = {};
    unit_t z = unit({12, 1, 2, 4});
    apply_level_up_choices(z, 12, 1);
    EXPECT_TRUE(s_.asked.empty());
    EXPECT_EQ(z.bns_spls_cls, 2);

    // Bonus feats: all known shows and adds nothing; one left is added without asking.
    unit_t k = unit({11, 2}, {71, 72});
    apply_level_up_choices(k, 11, 1);
    apply_level_up_choices(k, 11, 2);
    EXPECT_TRUE(s_.asked.empty());
    EXPECT_TRUE(k.pwrs.has(73));

    // Dragon ancestry and element type at class level 1 only, with their help icons.
    drg_ancs = {4, 6};
    elm_tps = {2};
    unit_t d = unit({37, 1});
    s_.answers = {6};
    apply_level_up_choices(d, 37, 1);
    apply_level_up_choices(d, 37, 2);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Ancestry <ico=ico/_s_hlp t=$s_drg_anc_nd>"}));
    EXPECT_EQ(s_.asked[0].values, (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(d.drg_anc, 6);
    s_ = {};
    unit_t e = unit({48, 1});
    s_.answers = {2};
    apply_level_up_choices(e, 48, 1);
    EXPECT_EQ(s_.captions(), (std::vector<std::string>{"Element <ico=ico/_s_hlp t=$s_elm_cmp_nd>"}));
    EXPECT_EQ(e.elm_tp, 2);
}

TEST_F(ULvChoicesTest, UnknownSelectablePowersAreSkipped)
{
    unit_t u = unit({13, 1});
    std::vector<std::u16string> lines;
    debug_sink_t old = debug_sink_set([&](std::u16string_view t) { lines.emplace_back(t); });
    apply_level_up_choices(u, 13, 1);
    debug_sink_set(old);
    EXPECT_TRUE(s_.asked.empty()) << "one real power left: taken without a question";
    EXPECT_TRUE(u.pwrs.has(71));
    EXPECT_FALSE(u.pwrs.has(3999));
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(ULvChoicesTest, ClassOfKind)
{
    unit_t u = unit({9, 1, 3, 3, 2, 2});
    EXPECT_EQ(u_choose_cls_of_kind(u, 0, Str(u"x"), true), 9) << "the one plain class";
    EXPECT_EQ(u_choose_cls_of_kind(u, 1, Str(u"x"), true), 3);
    EXPECT_EQ(u_choose_cls_of_kind(u, 5, Str(u"x"), false), 0);
    EXPECT_TRUE(s_.asked.empty());
    s_.answers = {0};
    EXPECT_EQ(u_choose_cls_of_kind(u, 3, Str(u"x"), true), 0) << "cancelled";
    EXPECT_EQ(s_.asked.size(), 1u);
    EXPECT_EQ(u8(cls_kind_caption(1)), "Arcane class");
    EXPECT_TRUE(cls_kind_caption(4).empty());
}

TEST_F(ULvChoicesTest, FavouredEnemyBonusAndText)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> enms, steps;
        int32_t race;
        bool has_1546;
        int32_t want;
    };
    const std::vector<row_t> rows = {
        {"type code", {7}, {2}, 1, true, 5},
        {"type code, other type", {7}, {2}, 3, true, 0},
        {"code 700 by its type", {700}, {1}, 1, true, 3},
        {"code 700 needs the type", {700}, {1}, 2, true, 0},
        {"code 705 by the subtype alone", {705}, {1}, 2, true, 3},
        {"code 705, target without subtypes", {705}, {1}, 1, true, 0},
        {"code 1500", {1500}, {3}, 3, true, 7},
        {"code 1500, other type", {1500}, {3}, 4, true, 0},
        {"first match wins", {705, 7, 700}, {1, 2, 4}, 1, true, 5},
        {"without power 1546", {7}, {2}, 1, false, 4},
        {"a missing step entry counts one", {1500, 7}, {3}, 1, true, 3},
    };
    for (const row_t& r : rows) {
        unit_t u = unit({9, 1}, r.has_1546 ? std::vector<int32_t>{1546} : std::vector<int32_t>{});
        u.fav_enms = r.enms;
        u.fav_enms_n = r.steps;
        unit_t t;
        t.race = r.race;
        EXPECT_EQ(u_fav_enm_bns(u, t), r.want) << r.what;
    }
    unit_t u = unit({9, 1});
    u.fav_enms = {7, 705};
    u.fav_enms_n = {3, 1};
    EXPECT_EQ(u8(u_fav_enms_text(u)), "<c=g>+6</c> Beast\n<c=g>+2</c> Beast (fire)");
    EXPECT_TRUE(u_fav_enms_text(unit({9, 1})).empty());
}

TEST_F(ULvChoicesTest, FamiliarRecords)
{
    EXPECT_EQ(u8(fami_rec(2).n), "Toad");
    EXPECT_TRUE(fami_rec(9).n.empty());
    EXPECT_TRUE(fami_rec(-1).n.empty());
}

TEST_F(ULvChoicesTest, WithoutFamiliarRecordsTheChoiceStillRunsAndIsReported)
{
    ASSERT_TRUE(run("famis = nil"));
    fami_recs_reset();
    debug_capture_t log;
    unit_t u = unit({9, 1});
    s_.answers = {4};
    apply_level_up_choices(u, 9, 1);
    EXPECT_EQ(u.fami, 4);
    ASSERT_FALSE(s_.asked.empty());
    EXPECT_EQ(s_.captions().front(), "Familiar");
    EXPECT_EQ(s_.asked[0].values.size(), 8u);
    EXPECT_TRUE(fami_rec(1).n.empty());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::u16string& l) { return l.find(u"famis") != std::u16string::npos; }),
              1)
        << "reported once, not on every look-up: " << log.all();
}

}  // namespace
