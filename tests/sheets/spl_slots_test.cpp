// Spell slots over hand-made classes and spells: slots per day as a table of cases, known spells
// and spells to pick, the highest ring, the automatic preparation's row rules and stop rules, free
// slots around casts, the counts behind the power uses, and the conversion of prepared spells.
#include "sheets/spl_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "gui/sel_box.h"
#include "gui/wnd.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/pwr_facts.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_hooks.h"
#include "support/hook_census_gen.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace spl_slots_test {

using ints = std::vector<int32_t>;
using rows_t = std::vector<ints>;

// Classes: 2 priest (rows {1}, {2, 1}, {3, 2, 1}; converts into 21), 3 mage (rows chosen for the
// preparation cases; rings 1 to 3 at level 1), 6 a preparing class without a table, 7 a class
// whose spells start at level 4, 8 rows for the first-level house rule (bonus 1), 12 a
// spontaneous class with known-spells rows (the fourth shorter) and bonus 1, 13 a second
// spontaneous class, 5 a warrior.
constexpr const char* rules_src = R"(
local function rows(t)
  local out = {}
  for _, r in ipairs(t) do
    for i = 1, 9 do out[#out + 1] = r[i] or -1 end
  end
  return out
end
clss2 = {
  [2] = { k = 'pri', spl_src = 2, spl_abi = 4, spls_per_lv = -1, day_spls = rows({ { 1 }, { 2, 1 }, { 3, 2, 1 } }),
          cvt_spls = { 21 } },
  [3] = { k = 'mag', spl_src = 1, spl_abi = 3, spls_per_lv = 2, ring_lvs = { 0, 1, 1, 1 },
          day_spls = rows({ { 5 }, { 3 }, { 1, 1, 4 }, { 0 } }) },
  [5] = { k = 'war' },
  [6] = { k = 'dry', spl_src = 1, spl_abi = 3, spls_per_lv = 1 },
  [7] = { k = 'late', spl_src = 2, spl_abi = 4, spls_per_lv = 1, ring_lvs = { 0, 4, 8, 11, 14 },
          day_spls = rows({ { 1 } }) },
  [8] = { k = 'x3', spl_src = 1, spl_abi = 3, spls_per_lv = 1, day_spls_bns = 1,
          day_spls = rows({ { 0 }, { 1, 0 }, { 2, 5 }, { -1, 4 } }) },
  [12] = { k = 'sor', spl_src = 1, spl_abi = 5, spls_per_lv = -2, day_spls_bns = 1,
           known_spls = rows({ { 2 }, { 3, 1 }, { 3, 2, 1 }, { 4, 2 } }), day_spls = rows({ { 3 }, { 4, 2 } }) },
  [13] = { k = 'sor2', spl_src = 1, spl_abi = 5, spls_per_lv = -2, day_spls = rows({ { 1 } }) },
}
)";

// Scene that records the commands it gets through its command slot.
class cmd_scene_t : public scene_t {
public:
    explicit cmd_scene_t(ints& codes) : codes_(codes) {}
    bool on_cmd(const ui_msg_t& m, wnd_t*) override
    {
        codes_.push_back(static_cast<int32_t>(m.code));
        return true;
    }

private:
    ints& codes_;
};

class SplSlotsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_gen_ = u_gen_hooks();
        saved_lv_ = u_lv_dev_hooks();
        saved_pwrs_ = u_pwrs_hooks();
        saved_q_ = u_pwr_q_hooks();
        saved_tip_ = tip_hooks();
        saved_slot_ = spl_slot_hooks();
        saved_svc_ = pwr_svc();
        saved_ = {hr_spl_cd, hr_spl_abi_50, hr_spl_1x3, auto_prep_spls};
        hr_spl_cd = hr_spl_abi_50 = hr_spl_1x3 = 0;
        auto_prep_spls = 1;
        pwrs_free();
        clss_reset();
        make_spls();
        ASSERT_TRUE(run(rules_src));
        load_clss();
        spl_slots_bind();
    }
    void TearDown() override
    {
        pwrs_free();
        clss_reset();
        spl_ids_lua.clear();
        u_gen_hooks() = saved_gen_;
        u_lv_dev_hooks() = saved_lv_;
        u_pwrs_hooks() = saved_pwrs_;
        u_pwr_q_hooks() = saved_q_;
        tip_hooks() = saved_tip_;
        spl_slot_hooks() = saved_slot_;
        pwr_svc() = saved_svc_;
        hr_spl_cd = saved_[0], hr_spl_abi_50 = saved_[1], hr_spl_1x3 = saved_[2], auto_prep_spls = saved_[3];
        ani_mgr().clear();
        LuaTest::TearDown();
    }

    // A spell (cast as an action) of level lv for every listed class.
    static void spl(int32_t id, const ints& clss, int32_t lv)
    {
        Pwr& p = *pwr_new(id, true);
        p.flags = pwf_spl;
        p.cls_ids = clss;
        p.cls_lvs = ints(clss.size(), lv);
        p.lv_v = lv;
        spl_ids_lua.push_back(id);
    }
    // The fixture's spells: the preparation examples' ids for the mage; 20..25 the priest's; 30..41
    // the spontaneous classes' (30 of level 0, 39 of level 10).
    static void make_spls()
    {
        spl_ids_lua.clear();
        for (int32_t id : {4, 9, 17, 12, 15}) spl(id, {3}, 1);
        for (int32_t id : {5, 6}) spl(id, {3}, 2);
        for (int32_t id : {7, 8}) spl(id, {3}, 3);
        for (int32_t id : {20, 21, 22}) spl(id, {2}, 1);
        spl(23, {2}, 2);
        spl(25, {2}, 0);
        for (int32_t id : {31, 32, 33}) spl(id, {12, 13}, 1);
        spl(41, {12}, 2);
        spl(30, {12}, 0);
        spl(39, {12}, 10);
        pwr_new(1270, false);
    }
    // A built unit of one class at a level with a spellcasting modifier, knowing the spells.
    static void one_cls(unit_t& u, int32_t cls, int32_t lv, int32_t mod, const ints& spls = {})
    {
        u.kind = 2;
        u.cls = cls;
        u.lv = lv;
        u.drv[drv_abi_mod + cls_by_id(cls).spl_abi] = mod;
        for (int32_t id : spls) u.pwrs.add(id, false);
    }
    static ints slots_of(const unit_t& u, int32_t cls)
    {
        ints out;
        day_slots(u, cls, out);
        return out;
    }

private:
    u_gen_hooks_t saved_gen_;
    u_lv_dev_hooks_t saved_lv_;
    u_pwrs_hooks_t saved_pwrs_;
    u_pwr_q_hooks_t saved_q_;
    tip_hooks_t saved_tip_;
    spl_slot_hooks_t saved_slot_;
    pwr_svc_t saved_svc_;
    ints saved_;
};

TEST_F(SplSlotsTest, SlotsPerDayRows)
{
    struct Case {
        const char* what;
        int32_t cls, clv, mod;
        int32_t x3, abi50, bns_cls, bns_n;
        ints want;
    } cases[] = {
        {"first row", 2, 1, 0, 0, 0, 0, 0, {1}},
        {"second row, not one past it", 2, 2, 0, 0, 0, 0, 0, {2, 1}},
        {"last row", 2, 3, 0, 0, 0, 0, 0, {3, 2, 1}},
        {"past the table: the last row", 2, 7, 0, 0, 0, 0, 0, {3, 2, 1}},
        {"no class level", 2, 0, 5, 0, 0, 0, 0, {}},
        {"a preparing class without a table", 6, 3, 5, 0, 0, 0, 0, {}},
        {"modifier 3 at level 1: h = 2, one bonus slot", 2, 1, 3, 0, 0, 0, 0, {2}},
        {"modifier 5: two at level 1, one at 2 and 3", 2, 3, 5, 0, 0, 0, 0, {5, 3, 2}},
        {"modifier 1: none below it", 2, 3, 1, 0, 0, 0, 0, {4, 2, 1}},
        {"modifier 30", 2, 1, 30, 0, 0, 0, 0, {9}},
        {"modifier 30 counts 20 under the house rule", 2, 1, 30, 0, 1, 0, 0, {6}},
        {"bonus power twice in its class", 2, 3, 0, 0, 0, 2, 2, {5, 4, 3}},
        {"bonus power in another class", 2, 3, 0, 0, 0, 3, 2, {3, 2, 1}},
        {"0 and the class bonus", 8, 1, 0, 0, 0, 0, 0, {1}},
        {"0 raised to 3 before the bonus", 8, 1, 0, 1, 0, 0, 0, {4}},
        {"1 raised to 3; later levels untouched", 8, 2, 0, 1, 0, 0, 0, {4, 1}},
        {"2 raised to 3", 8, 3, 0, 1, 0, 0, 0, {4, 6}},
        {"a negative first value still ends the row", 8, 4, 0, 1, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hr_spl_1x3 = c.x3;
        hr_spl_abi_50 = c.abi50;
        unit_t u;
        one_cls(u, c.cls, c.clv, c.mod);
        u.bns_spls_cls = c.bns_cls;
        if (c.bns_n > 0) {
            u.pwrs.add(1270, false);
            u.pwrs.entry(1270).count = c.bns_n;
        }
        ints out{99};
        EXPECT_EQ(day_slots(u, c.cls, out), !c.want.empty());
        EXPECT_EQ(out, c.want);
    }
}

TEST_F(SplSlotsTest, KnownSpellsGainsAndSpellsToPick)
{
    struct Row {
        int32_t clv;
        ints row, gain;
    } rows[] = {
        {0, {}, {}},           {1, {2}, {2}},         {2, {3, 1}, {1, 1}},  {3, {3, 2, 1}, {0, 1, 1}},
        {4, {4, 2}, {1, 0}},  {9, {4, 2}, {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.clv);
        ints out{99};
        known_spls_row(12, r.clv, out);
        EXPECT_EQ(out, r.row);
        known_spls_gain(12, r.clv, out);
        EXPECT_EQ(out, r.gain);
    }
    ints none{99};
    known_spls_row(2, 3, none);
    EXPECT_TRUE(none.empty()) << "a class without known-spells rows";

    // Class 12 has three spells of level 1 and one of level 2.
    struct Pick {
        ints known;
        int32_t clv;
        ints want;
        int32_t sum;
    } picks[] = {
        {{31}, 1, {2}, 2},
        {{31, 32}, 1, {1}, 1},           // never more than the class has left unknown
        {{31, 32, 33}, 1, {0}, 0},
        {{}, 3, {0, 1, 0}, 1},           // no spell of level 3 at all
        {{41}, 2, {1, 0}, 1},
        {{}, 0, {}, 0},
    };
    for (const Pick& p : picks) {
        unit_t u;
        one_cls(u, 12, p.clv, 0, p.known);
        ints out;
        EXPECT_EQ(spls_to_pick(u, 12, p.clv, out), p.sum);
        EXPECT_EQ(out, p.want);
        // The level development learns by the same counts, spell level L at index L - 1.
        EXPECT_EQ(spl_learn_counts(u, 12, p.clv), p.want);
    }
    EXPECT_EQ(cls_spl_ids(12, 1), (ints{31, 32, 33}));
    EXPECT_EQ(cls_spl_ids(12, 2), (ints{41}));
}

TEST_F(SplSlotsTest, HighestRing)
{
    const int32_t rows[][3] = {
        // Without ring levels: (clv + 1) / 2 up to 9.
        {2, 1, 1}, {2, 2, 1}, {2, 3, 2}, {2, 17, 9}, {2, 40, 9}, {2, 0, 0}, {2, -7, -1},
        // Ring levels {0, 4, 8, 11, 14}: entry 0 is never reached.
        {7, 3, -1}, {7, 4, 1}, {7, 10, 2}, {7, 14, 4}, {7, 99, 4},
    };
    for (const auto& r : rows) EXPECT_EQ(max_ring(r[0], r[1]), r[2]) << r[0] << " at " << r[1];
}

TEST_F(SplSlotsTest, CasterClassesInClassOrder)
{
    unit_t u;
    u.kind = 2;
    u.lv = 9;
    u.clss = {5, 2, 12, 1, 7, 3, 3, 2, 2, 1, 13, 1};
    EXPECT_EQ(u_prep_spl_clss(u), (ints{3, 2})) << "7 has no caster level before its level 4";
    EXPECT_EQ(u_free_spl_clss(u), (ints{12, 13}));
}

TEST_F(SplSlotsTest, AutomaticPreparationRows)
{
    // Mage rows: level 1 five slots; level 2 three; level 3 {1, 1, 4}; level 4 none of level 1.
    struct Case {
        const char* what;
        int32_t kind, clv;
        bool on;
        ints spls;
        rows_t before, want;
    } cases[] = {
        {"the last non-zero entry fills the gaps", 2, 1, true, {4, 9}, {{0, 12, 0, 15, 0}}, {{15, 12, 15, 15, 15}}},
        {"an empty first row: the first spell, the last one first", 2, 2, true, {4, 9, 17}, {}, {{17, 4, 4}}},
        {"a row by turns; an empty row takes the nearest lower spells", 2, 3, true, {4, 7, 8}, {},
         {{4}, {4}, {7, 8, 7, 8}}},
        {"no level-3 spells: the level-2 ones", 2, 3, true, {4, 5, 6}, {}, {{4}, {5}, {5, 6, 5, 6}}},
        {"no first-level slot: one with the last known spell", 2, 4, true, {4, 9}, {}, {{9}}},
        {"turned off: chosen slots kept, rows resized", 2, 3, false, {4, 7}, {{9, 9, 9}, {0}}, {{9}, {0}, {0, 0, 0, 0}}},
        {"a monster prepares even when turned off", 1, 3, false, {7, 4}, {}, {{4}, {4}, {7, 7, 7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto_prep_spls = c.on;
        unit_t u;
        one_cls(u, 3, c.clv, 0, c.spls);
        u.kind = c.kind;
        if (!c.before.empty()) u.prep_spls[3] = c.before;
        u_auto_prep_spls(u);
        EXPECT_EQ(u.prep_spls[3], c.want);
        EXPECT_EQ(u.last_prep_spls, u.prep_spls) << "every class handled: the copy is made";
        const ints slots = slots_of(u, 3);
        ASSERT_EQ(u.prep_spls[3].size(), slots.size());
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(u.prep_spls[3][i].size(), size_t(std::max(slots[i], i == 0 && c.on ? 1 : 0)))
                << "row " << i << " is as long as its slots";
        const auto first = u.prep_spls;
        u_auto_prep_spls(u);
        EXPECT_EQ(u.prep_spls, first) << "a second preparation changes nothing";
    }
}

TEST_F(SplSlotsTest, AutomaticPreparationStops)
{
    const rows_t marker{{99}};
    // The second class gives no slots: the first is prepared, the last preparation is not copied.
    unit_t u;
    one_cls(u, 3, 2, 0, {4});
    u.clss = {3, 2, 6, 1};
    u.last_prep_spls[3] = marker;
    u_auto_prep_spls(u);
    EXPECT_EQ(u.prep_spls[3], (rows_t{{4, 4, 4}}));
    EXPECT_EQ(u.last_prep_spls[3], marker);
    EXPECT_EQ(u.prep_spls.count(6), 0u);

    // The first class gives none: the later one is not handled at all.
    unit_t v;
    one_cls(v, 3, 2, 0, {4});
    v.clss = {6, 1, 3, 2};
    u_auto_prep_spls(v);
    EXPECT_TRUE(v.prep_spls.empty());
    EXPECT_TRUE(v.last_prep_spls.empty());

    // A caster who knows no castable spell keeps empty slots and no copy is made.
    unit_t w;
    one_cls(w, 3, 2, 0, {20});
    w.last_prep_spls[3] = marker;
    u_auto_prep_spls(w);
    EXPECT_EQ(w.prep_spls[3], (rows_t{{0, 0, 0}}));
    EXPECT_EQ(w.last_prep_spls[3], marker);

    // A unit without a preparing class keeps its last preparation.
    unit_t war;
    one_cls(war, 5, 4, 0, {4});
    war.last_prep_spls[3] = marker;
    u_auto_prep_spls(war);
    EXPECT_EQ(war.last_prep_spls[3], marker);

    // The cool-down rule: no preparation at all, of either kind.
    hr_spl_cd = 1;
    unit_t x;
    one_cls(x, 3, 2, 0, {4});
    x.clss = {3, 2, 12, 1};
    u_gen_hooks().auto_prep_spls(x);
    u_gen_hooks().auto_free_spls(x);
    EXPECT_TRUE(x.prep_spls.empty());
    EXPECT_TRUE(x.free_spls.empty());
}

TEST_F(SplSlotsTest, FreeSlotsAroundTwoCasts)
{
    unit_t u;
    one_cls(u, 12, 2, 0, {31, 41});
    u.clss = {12, 2, 13, 1};
    u_gen_hooks().auto_free_spls(u);
    EXPECT_EQ(u.free_spls[12], (ints{5, 3}));
    EXPECT_EQ(u.free_spls[13], (ints{1}));
    EXPECT_EQ(free_spl_uses(u, 31), 6) << "both classes have it";
    EXPECT_EQ(free_spl_uses(u, 41), 3);

    // Two casts through the powers part: its uses come from the free slots of the spell's level.
    EXPECT_EQ(u.pwrs.uses_left(31), 6);
    u.pwrs.spend(31, 1);
    EXPECT_EQ(u.free_spls[12], (ints{4, 3}));
    u.pwrs.spend(31, 1);
    EXPECT_EQ(u.free_spls[12], (ints{3, 3}));
    EXPECT_EQ(u.pwrs.uses_left(31), 4);
    EXPECT_EQ(free_spl_slots(u, 31), 6) << "the day's slots stay";
    EXPECT_EQ(u_pwr_lv_uses(u, 31), (std::pair<int32_t, int32_t>{4, 6})) << "uses left and per day";
    EXPECT_EQ(free_spl_uses(u, 41), 3) << "another level is untouched";
    EXPECT_TRUE(use_free_slot(u, 41));
    EXPECT_EQ(u.free_spls[12], (ints{3, 2})) << "a level-2 spell spends a level-2 slot";

    // The first class runs dry, then the second pays, then none.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(use_free_slot(u, 31));
    EXPECT_TRUE(use_free_slot(u, 31));
    EXPECT_EQ(u.free_spls[13], (ints{0}));
    EXPECT_FALSE(use_free_slot(u, 31));
    EXPECT_EQ(free_spl_uses(u, 31), 0);
    u_auto_free_spls(u);
    EXPECT_EQ(free_spl_uses(u, 31), 6) << "a new day";

    // A spell the unit does not know, and free slots of a class it lacks.
    EXPECT_FALSE(use_free_slot(u, 32));
    EXPECT_EQ(free_spl_uses(u, 32), 0);
    EXPECT_EQ(free_spl_slots(u, 32), 0);
}

TEST_F(SplSlotsTest, SpellsOfLevelZeroOrTenGetNoSlotAndALogLine)
{
    unit_t u;
    one_cls(u, 12, 2, 0, {30, 39, 31});
    u_auto_free_spls(u);
    for (int32_t id : {30, 39}) {
        SCOPED_TRACE(id);
        debug_capture_t log;
        EXPECT_FALSE(use_free_slot(u, id));
        EXPECT_EQ(free_spl_uses(u, id), 0);
        EXPECT_EQ(free_spl_slots(u, id), 0);
        EXPECT_TRUE(log.has(id == 30 ? u"spell 30 has level 0" : u"spell 39 has level 10")) << log.all();
    }
    EXPECT_EQ(u.free_spls[12], (ints{5, 3})) << "nothing spent";

    // A preparing caster's rows leave them out.
    unit_t m;
    one_cls(m, 2, 3, 0, {25, 20});
    debug_capture_t log;
    rows_t known;
    u_castable_spls(m, 2, known);
    EXPECT_EQ(known, (rows_t{{20}}));
    EXPECT_TRUE(log.has(u"spell 25 has level 0"));
}

TEST_F(SplSlotsTest, PreparedSlotsAreTheDailyUses)
{
    unit_t u;
    one_cls(u, 2, 3, 0, {20, 21, 23});
    u.prep_spls[2] = {{21, 20, 21}, {23}, {}};
    u.prep_spls[6] = {{21, 21}};  // a class the unit does not have
    u.last_prep_spls[2] = {{21}};
    EXPECT_EQ(prep_count(u, 21), 2);
    EXPECT_EQ(prep_count(u, 0), 0);
    EXPECT_EQ(last_prep_count(u, 2, 21), 1);
    EXPECT_EQ(last_prep_count(u, 3, 21), 0);
    u.pwrs.refresh();
    EXPECT_EQ(u.pwrs.uses_left(21), 2);
    EXPECT_EQ(u.pwrs.uses_left(23), 1);

    // A priest prepared by the bound hook gets his uses from the slots.
    unit_t g;
    one_cls(g, 2, 3, 0, {20, 23});
    u_gen_hooks().auto_prep_spls(g);
    g.pwrs.refresh();
    EXPECT_EQ(g.prep_spls[2], (rows_t{{20, 20, 20}, {23, 23}, {23}}));
    EXPECT_EQ(g.pwrs.uses_left(20), 3);
    EXPECT_EQ(g.pwrs.uses_left(23), 3);
}

TEST_F(SplSlotsTest, ConvertingPreparedSpells)
{
    // Priest level 3; 21 converts with all its uses, the others only up to their last preparation.
    auto make = [](unit_t& u) {
        one_cls(u, 2, 3, 0, {20, 21, 22, 23, 25});
        u.last_prep_spls[2] = {{21, 22, 22}, {23, 23}};
        u.pwrs.entry(21).uses = 3;
        u.pwrs.entry(22).uses = 5;
        u.pwrs.entry(23).uses = 1;
    };
    debug_capture_t quiet;  // spell 25 of level 0 is reported each time the rows are made
    unit_t u;
    make(u);
    EXPECT_EQ(convert_prep_spls(u, 2, 20, true), 6) << "21: 3, 22: 2 of 5, 23: 1";
    EXPECT_EQ(convert_prep_spls(u, 2, 23, true), 0) << "only higher or equal levels, never itself";
    EXPECT_EQ(convert_prep_spls(u, 2, 25, true), 0) << "a spell of level 0 converts nothing";

    ints shown;
    bool accept = true;
    spl_slot_hooks().chk_box = [&](const std::vector<Str>& lines, const ints& values, ints& checked) {
        EXPECT_EQ(lines.size(), values.size());
        shown = values;
        checked = {21, 22};
        return accept;
    };
    EXPECT_EQ(convert_prep_spls(u, 2, 25, false), 0);
    EXPECT_TRUE(shown.empty()) << "no box for a spell of level 0";

    ints codes;
    activate_scene(std::make_unique<cmd_scene_t>(codes));
    EXPECT_EQ(convert_prep_spls(u, 2, 20, false), 2);
    delete_scenes();
    EXPECT_EQ(codes, ints{0xB002}) << "the scene hears that the action bar changed";
    EXPECT_EQ(shown, (ints{21, 21, 21, 22, 22, 23}));
    EXPECT_EQ(u.pwrs.entry(21).uses, 2);
    EXPECT_EQ(u.pwrs.entry(22).uses, 4);
    EXPECT_EQ(u.pwrs.entry(20).uses, 2);
    EXPECT_TRUE(u.act_bar.has(20, 0)) << "the converted spell goes on the bar";
    const auto* note = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(note, nullptr) << "a floating notice";
    EXPECT_EQ(u8(note->text).rfind("<c=qty>+2 </c>", 0), 0u) << u8(note->text);
    EXPECT_EQ(note->font, 19);

    unit_t c;
    make(c);
    accept = false;
    EXPECT_EQ(convert_prep_spls(c, 2, 20, false), 0);
    EXPECT_EQ(c.pwrs.entry(21).uses, 3);
    EXPECT_EQ(c.pwrs.entry(20).uses, 0);
    EXPECT_FALSE(c.act_bar.has(20, 0));
}

// Converting in the game's own check list (the seam empty): every slot checked and confirmed
// becomes a use of the chosen spell; a cancelled list changes nothing.
TEST_F(SplSlotsTest, ConvertingPreparedSpellsInTheGamesOwnCheckList)
{
    // The boxes are made once and kept on the desktop: the ones this test made go with it.
    struct drop_boxes_t {
        std::vector<wnd_t*> before = ui_desktop_wnd().children;
        ~drop_boxes_t()
        {
            const std::vector<wnd_t*> now = ui_desktop_wnd().children;
            for (wnd_t* w : now)
                if (std::find(before.begin(), before.end(), w) == before.end())
                    ui_destroy_wnd(w);
        }
    } boxes_made;
    hook_state_guard_t hooks;
    spl_slot_hooks().chk_box = nullptr;
    auto make = [](unit_t& u) {
        one_cls(u, 2, 3, 0, {20, 21, 22, 23});
        u.last_prep_spls[2] = {{21, 22, 22}, {23, 23}};
        u.pwrs.entry(21).uses = 3;
        u.pwrs.entry(22).uses = 5;
        u.pwrs.entry(23).uses = 1;
    };
    int frames = 0, lists = 0;
    int32_t answer = modal_ok;
    app_hooks().layout = [&] {
        if (++frames > 300) {
            end_modal(modal_quit);  // the check list never showed
            return;
        }
        auto* d = dynamic_cast<chks_dlg_t*>(modal_top());
        if (!d) return;
        if (answer == modal_ok && lists == 0) {
            d->on_child_cmd(d->chk_all_btn);  // the check-all button: every slot
            ++lists;
            return;
        }
        ++lists;
        end_modal(answer);
    };
    unit_t u;
    make(u);
    EXPECT_EQ(convert_prep_spls(u, 2, 20, false), 6) << "21: 3, 22: 2 of 5, 23: 1";
    EXPECT_EQ(u.pwrs.entry(20).uses, 6);
    EXPECT_EQ(u.pwrs.entry(21).uses, 0);
    EXPECT_EQ(u.pwrs.entry(22).uses, 3);
    EXPECT_EQ(u.pwrs.entry(23).uses, 0);

    unit_t c;
    make(c);
    answer = modal_cancel;
    lists = 0;
    EXPECT_EQ(convert_prep_spls(c, 2, 20, false), 0);
    EXPECT_EQ(lists, 1) << "the list showed";
    EXPECT_EQ(c.pwrs.entry(21).uses, 3);
    EXPECT_EQ(c.pwrs.entry(20).uses, 0);
    EXPECT_LT(frames, 300);
    app_hooks().layout = nullptr;
}

}  // namespace spl_slots_test
