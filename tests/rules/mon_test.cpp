// Tests of the monster records: loading with its defaults, the derived lists, the look-ups and
// interfaces, bad input, and the bundled monsters loaded the way the program loads them.
#include "rules/mon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "menus/save_tree.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules_fixture.h"

namespace {

using ints = std::vector<int32_t>;

// Two races: 3 is of the core player races, 9 not; both with a type and subtypes to fall back on.
constexpr const char* races_src =
    "_races_pc_core = { 3 }\n"
    "races = { [3] = { k = 'core', t = 1, sub_tps = { 4 } }, [9] = { k = 'wild', t = 2, sub_tps = { 7, 8 } } }\n";

// Monster test: a bare Lua state, empty monster and race tables, and the game mode and loot hook
// put back afterwards.
class MonTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_mode_ = game_mode;
        saved_loot_ = mon_loot_reader();
        mons_reset();
        races_reset();
    }
    void TearDown() override
    {
        mons_reset();
        races_reset();
        game_mode = game_mode_t(saved_mode_);
        mon_loot_reader() = saved_loot_;
        LuaTest::TearDown();
    }
    // Runs the script, then loads the races and the monsters; the stack must be left as found.
    void load(const char* src)
    {
        ASSERT_TRUE(run(src));
        load_races();
        int h = top();
        mons_init();
        EXPECT_EQ(top(), h);
    }

    // Loads after the two races of races_src.
    void load_with_races(const char* src)
    {
        ASSERT_TRUE(run(races_src));
        load(src);
    }

private:
    int saved_mode_ = 0;
    std::function<std::shared_ptr<const loot_tbl_t>(const cls_lua::rec_rd_t&)> saved_loot_;
};

TEST_F(MonTest, LoaderDefaultsBlankRecordAndUnlistedIds)
{
    debug_capture_t cap;
    load("_mon_ids = { 1, 2 }\n"
         "mons = { [1] = {}, [2] = 'not a table', [3] = { k = 'unlisted', rank = 2 } }");
    EXPECT_TRUE(cap.has(u"mons[2]: not a table")) << cap.all();
    EXPECT_TRUE(cap.has(u"mons[3]: not in \"_mon_ids\"")) << cap.all();
    // The loader's defaults: a listed record without fields and a listed entry that is no table.
    for (int32_t id : {1, 2}) {
        SCOPED_TRACE(id);
        const mon_t& m = mon_by_id(id);
        EXPECT_EQ(u8(m.n), "Text Missing");
        EXPECT_TRUE(m.k.empty());
        EXPECT_EQ(u8(m.img), "units_mon/");
        EXPECT_EQ(m.aln, 5);
        EXPECT_EQ(m.role, 1);
        EXPECT_EQ(m.rank, 1);
        EXPECT_EQ(m.bld, 122);
        EXPECT_EQ(m.key_abi, -1);
        EXPECT_EQ(m.lv_arn, 20);
        EXPECT_EQ(m.lv_adv, 20);
        EXPECT_EQ(m.abi_mods, (std::array<int32_t, 6>{}));
        EXPECT_TRUE(m.nwpns.empty());
        EXPECT_EQ(m.loot, nullptr);
    }
    // An id outside "_mon_ids" and an id never given both answer the shared blank record.
    for (int32_t id : {3, 99}) {
        SCOPED_TRACE(id);
        const mon_t& b = mon_by_id(id);
        EXPECT_EQ(&b, &mon_of(id));
        EXPECT_EQ(&b, &mon_by_id(12345));
        EXPECT_TRUE(b.k.empty());
        EXPECT_TRUE(b.n.empty());
        EXPECT_TRUE(b.img.empty());
        EXPECT_EQ(b.rank, 0);
        EXPECT_EQ(b.role, 0);
        EXPECT_EQ(b.bld, 0);
        EXPECT_EQ(b.aln, 0);
        EXPECT_EQ(b.lv_arn, 0);
        EXPECT_EQ(b.key_abi, -1);
    }
}

TEST_F(MonTest, EveryFieldIsRead)
{
    load("_mon_ids = { 5 }\n"
         "mons = { [5] = { k = 'troll', dk = 'troll_d', n = 'Troll', aln = 9, role = 3, rank = 2, race = 9,\n"
         "  bld = 7, aa = 2, key_abi = 4, strong = 150, dire_of = 4, t = 12, sub_tps = { 2, 3 }, hd = 6, sz = 6,\n"
         "  spd = 8, nac = 5, cfs_add = 0x10, cfs_del = 0x4, u_flags = 0x2, flags = 0x1, abi_mods = { 1, 2, 3 },\n"
         "  abis = { 18, 12, 16, 6, 9, 7 }, pwrs = { 800, 801 }, eqpts = { 30 }, grps = { 4, 6 },\n"
         "  masters = { 8 }, lv = 11, nwpns = { 1, 2106, 2 } } }");
    const mon_t& m = mon_by_id(5);
    EXPECT_EQ(u8(m.k), "troll");
    EXPECT_EQ(u8(m.dk), "troll_d");
    EXPECT_EQ(u8(m.n), "Troll");
    EXPECT_EQ(u8(m.img), "units_mon/troll");
    const std::pair<int32_t, int32_t> ints_read[] = {
        {m.aln, 9},    {m.role, 3},     {m.rank, 2},    {m.race, 9},      {m.bld, 7},     {m.aa, 2},
        {m.key_abi, 4}, {m.strong, 150}, {m.dire_of, 4}, {m.t, 12},       {m.hd, 6},      {m.sz, 6},
        {m.spd, 8},    {m.nac, 5},      {m.cfs_add, 0x10}, {m.cfs_del, 0x4}, {m.u_flags, 2}, {m.flags, 1},
        {m.lv_arn, 11}, {m.lv_adv, 11}};
    for (size_t i = 0; i < std::size(ints_read); ++i)
        EXPECT_EQ(ints_read[i].first, ints_read[i].second) << "field " << i << " of the table";
    EXPECT_EQ(m.own_sub_tps, (ints{2, 3}));
    EXPECT_EQ(m.abi_mods, (std::array<int32_t, 6>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(m.abis, (ints{18, 12, 16, 6, 9, 7}));
    EXPECT_EQ(m.pwrs, (ints{800, 801}));
    EXPECT_EQ(m.eqpts, (ints{30}));
    EXPECT_EQ(m.grps, (ints{4, 6}));
    EXPECT_EQ(m.masters, (ints{8}));
    // An odd natural weapon list is completed with a 0: two entries, the second with the template's dice.
    ASSERT_EQ(m.nwpns.size(), 2u);
    EXPECT_EQ(m.nwpns[0].itm, 1);
    EXPECT_EQ(m.nwpns[0].n, 2);
    EXPECT_EQ(m.nwpns[0].dice, 106);
    EXPECT_EQ(m.nwpns[1].itm, 2);
    EXPECT_EQ(m.nwpns[1].dice, 0);
    for (const nwpn_t& w : m.nwpns) EXPECT_EQ(w.flags & nwpn_mark_mon, nwpn_mark_mon);
}

// A score of 2^31 - 1 overflowed the first bonus added to it: scores, modifiers, hit dice and the
// level are held to the unit limits as they are read, with one line for each field held.
TEST_F(MonTest, FieldsOutsideTheUnitLimitsAreHeld)
{
    debug_capture_t cap;
    load("_mon_ids = { 5, 6 }\n"
         "mons = { [5] = { abis = { 2147483647, 12, -3, 10, 10, 2147483647 }, abi_mods = { -2147483648, 4 },\n"
         "  hd = 2147483647, lv = 2147483647 },\n"
         "  [6] = { abis = { 10000, 0, 10, 10, 10, 10 }, hd = -1, lv = -5 } }");
    struct row_t {
        int32_t id;
        ints abis;
        std::array<int32_t, 6> mods;
        int32_t hd, lv;
    };
    const row_t rows[] = {
        {5, {10000, 12, 0, 10, 10, 10000}, {-10000, 4, 0, 0, 0, 0}, 1000, 1000},
        {6, {10000, 0, 10, 10, 10, 10}, {}, 0, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.id);
        const mon_t& m = mon_by_id(r.id);
        EXPECT_EQ(m.abis, r.abis);
        EXPECT_EQ(m.abi_mods, r.mods);
        EXPECT_EQ(m.hd, r.hd);
        EXPECT_EQ(m.lv_arn, r.lv);
        EXPECT_EQ(m.lv_adv, r.lv);
    }
    for (const char16_t* line :
         {u"mons[5]: field \"abis\": 3 values outside 0..10000 held (the first was 2147483647)",
          u"mons[5]: field \"abi_mods\": 1 values outside -10000..10000 held", u"mons[5]: field \"hd\" 2147483647 held to 1000",
          u"mons[5]: field \"lv\" 2147483647 held to 1000", u"mons[6]: field \"hd\" -1 held to 0",
          u"mons[6]: field \"lv\" -5 held to 0"})
        EXPECT_TRUE(cap.has(line)) << u8(line) << "\n" << cap.all();
    EXPECT_FALSE(cap.has(u"mons[6]: field \"abis\"")) << "scores inside the limits say nothing";
}

TEST_F(MonTest, LootGoesThroughTheHookWithTheRecordOnTop)
{
    std::vector<std::string> seen;
    mon_loot_reader() = [&](const cls_lua::rec_rd_t&) -> std::shared_ptr<const loot_tbl_t> {
        // The record's own table is on top: its key tells which monster asks.
        lua_getfield(sc.L, -1, "k");
        seen.emplace_back(lua_isstring(sc.L, -1) ? lua_tostring(sc.L, -1) : "?");
        lua_pop(sc.L, 1);
        return nullptr;
    };
    load("_mon_ids = { 1, 2 }\n mons = { [2] = { k = 'b', loot = { ex = 'x/50' } }, [1] = { k = 'a' } }");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MonTest, RaceFallbacksAndMinimumLevelPerMode)
{
    load_with_races("_mon_ids = { 1, 2 }\n"
          "mons = { [1] = { race = 9, lv = 4 }, [2] = { race = 9, t = 5, sub_tps = { 1 }, lv = 6 } }");
    EXPECT_EQ(mon_by_id(1).u_tp(), 2);
    EXPECT_EQ(mon_by_id(1).sub_tps(), (ints{7, 8}));
    EXPECT_EQ(mon_by_id(2).u_tp(), 5);
    EXPECT_EQ(mon_by_id(2).sub_tps(), (ints{1}));
    // lv_adv differs only after loading (both are loaded from "lv"): the mode picks the field.
    mon_t m = mon_by_id(1);
    m.lv_arn = 3;
    m.lv_adv = 9;
    const std::pair<int, int32_t> modes[] = {{0, 9}, {1, 3}, {2, 9}};
    for (auto [mode, want] : modes) {
        game_mode = game_mode_t(mode);
        EXPECT_EQ(m.min_lv(), want) << "game mode " << mode;
    }
}

// The derived lists on one fixture. Levels (lv) by id: 1:5 2:3 3:5 4:1 5:9 6:2 7:7 8:4.
TEST_F(MonTest, DerivedLists)
{
    debug_capture_t cap;
    load_with_races("_mon_ids = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }\n"
          "_hlr_mobs = { 3, 1, 4 }\n _hac_mobs = { 2, 4, 3, 6 }\n"
          "_killer_mobs = { 5, 3, 4, 1 }\n"
          "_ntr_anms = { 7, 8, 99 }\n"
          "_anm_cmps_lvs_ids = { 1, 11, 4, 12 }\n _sum_nats_lvs_ids = { 2, 21, 5, 22, 9 }\n"
          "_sum_defs = 30\n _mon_grps = { 1, 2 }\n _robber_grps = 1\n _mons_enc = { 1, 2 }\n"
          "mons = {\n"
          "  [1] = { lv = 5, rank = 2, race = 9 },\n"
          "  [2] = { lv = 3, rank = 3, race = 9 },\n"
          "  [3] = { lv = 5, rank = 2, race = 9 },\n"
          "  [4] = { lv = 1, rank = 2, race = 3 },\n"
          "  [5] = { lv = 9, rank = 3 },\n"
          "  [6] = { lv = 2, rank = 4 },\n"
          "  [7] = { lv = 7, grps = { 5, 2 } },\n"
          "  [8] = { lv = 4, grps = { 2, 6, 5 } },\n"
          // Form candidates: type 9 needs size 3..7 and rank 1; type 6 needs hd below 20.
          "  [13] = { t = 9, sz = 7 }, [12] = { t = 9, sz = 3 }, [11] = { t = 9, sz = 8 },\n"
          "  [10] = { t = 9, sz = 5, rank = 2 }, [9] = { t = 6, hd = 19 },\n"
          "}\n"
          "mons[14] = { t = 6, hd = 20 }\n");
    // Elite and solo monsters outside the core player races, by level; 1 and 3 tie and keep their order.
    EXPECT_EQ(elite_solo_mobs, (ints{2, 1, 3, 5, 10}));
    // Healers then hackers, each once, by level (ties keep the first-seen order).
    EXPECT_EQ(hlr_hac_mobs, (ints{4, 6, 2, 3, 1}));
    EXPECT_EQ(killer_mobs, (ints{4, 3, 1, 5}));
    EXPECT_EQ(ntr_anm_grps, (ints{5, 2, 6}));
    EXPECT_EQ(anm_cmp_lvs, (ints{1, 4}));
    EXPECT_EQ(anm_cmp_ids, (ints{11, 12}));
    EXPECT_EQ(sum_nat_lvs, (ints{2, 5}));
    EXPECT_EQ(sum_nat_ids, (ints{21, 22}));
    EXPECT_EQ(sum_defs, (ints{30}));
    EXPECT_EQ(robber_grps, (ints{1}));
    EXPECT_EQ(form_mons_t9, (ints{12, 13}));
    EXPECT_EQ(form_mons_t6, (ints{9}));
}

// Equal levels keep their list order however long the list is, so seeded runs repeat.
TEST_F(MonTest, LevelSortsAreStable)
{
    // 60 monsters on three levels; "_killer_mobs" names them from the highest id down.
    ASSERT_TRUE(run("_mon_ids = {}\n _killer_mobs = {}\n mons = {}\n"
                    "for id = 1, 60 do _mon_ids[id] = id; _killer_mobs[id] = 61 - id;\n"
                    "  mons[id] = { lv = id % 3 } end"));
    load("");
    ints want;
    for (int32_t lv = 0; lv < 3; ++lv)
        for (int32_t id = 60; id >= 1; --id)
            if (id % 3 == lv) want.push_back(id);
    EXPECT_EQ(killer_mobs, want);
}

TEST_F(MonTest, FormListsUseTheOwnTypeNotTheRace)
{
    // Race 9 is of type 2 here; a race of type 9 must not put a monster with t = 0 in the list.
    load("races = { [4] = { k = 'plantish', t = 9, sz = 5 } }\n"
         "_mon_ids = { 1 }\n mons = { [1] = { race = 4, sz = 5 } }");
    EXPECT_EQ(mon_by_id(1).u_tp(), 9);
    EXPECT_TRUE(form_mons_t9.empty());
}

TEST_F(MonTest, ListsWithoutMonsTable)
{
    load_with_races("_mon_ids = { 1, 2 }\n _hlr_mobs = { 2, 1 }\n _hac_mobs = { 1 }\n"
                                   "_ntr_anms = { 1 }\n");
    // Without records every level is 0, so the joined list keeps its first-seen order.
    EXPECT_EQ(hlr_hac_mobs, (ints{2, 1}));
    EXPECT_TRUE(ntr_anm_grps.empty());
    EXPECT_TRUE(elite_solo_mobs.empty());
    EXPECT_EQ(mon_by_id(1).rank, 0);
}

TEST_F(MonTest, IdsByGroupAndRankMask)
{
    load("_mon_ids = { 4, 1, 2, 3 }\n"
         "mons = { [1] = { grps = { 1, 2 } }, [2] = { grps = { 2 }, rank = 2 }, [3] = { grps = { 3 }, rank = 4 },\n"
         "  [4] = { grps = { 3, 1 }, rank = 3 } }");
    struct row_t {
        ints grps;       // groups asked for
        uint32_t mask;   // rank mask
        ints want;       // ids in "_mon_ids" order
    };
    const row_t rows[] = {
        {{2}, 0, {1, 2}},
        {{1, 3}, 0, {4, 1, 3}},
        {{2}, 1u << 2, {2}},
        {{1, 2, 3}, (1u << 1) | (1u << 4), {1, 3}},
        {{1, 2, 3}, 1u << 5, {}},
        {{9}, 0, {}},
        {{}, 0, {}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.grps) + " mask " + std::to_string(r.mask));
        EXPECT_EQ(mon_ids_by_grp(r.grps, r.mask), r.want);
    }
}

TEST_F(MonTest, BadInputIsSkippedWithItsRecordId)
{
    debug_capture_t cap;
    load("_mon_ids = { 1, 2, 3, 4 }\n _killer_mobs = 'many'\n _anm_cmps_lvs_ids = { 1, 11, 7 }\n"
         "mons = {\n"
         "  [1] = { n = {}, rank = 'high', lv = 0/0, grps = 'g', abi_mods = { 1, 2, 3, 4, 5, 6, 7, 8 },\n"
         "          aln = 1e12, role = -1e12, nwpns = { 'claw' } },\n"
         "  [2] = { lv = 5 },\n"
         "  [3] = { k = 'x' },\n"
         "  x = { k = 'named' },\n"
         "  [1.5] = { k = 'half' },\n"
         "  [2^40] = { k = 'huge' },\n"
         "  [4] = { k = 'ok' },\n"
         "}\n");
    const mon_t& m = mon_by_id(1);
    EXPECT_EQ(u8(m.n), "Text Missing") << "a table where a text belongs takes the default";
    EXPECT_EQ(m.rank, 1) << "a text where a number belongs takes the default";
    EXPECT_EQ(m.lv_arn, 0) << "NaN reads as 0, never an undefined conversion";
    EXPECT_TRUE(m.grps.empty());
    EXPECT_EQ(m.abi_mods, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m.aln, INT32_MAX);
    EXPECT_EQ(m.role, INT32_MIN);
    EXPECT_TRUE(m.nwpns.empty()) << "texts in the list are not numbers";
    EXPECT_EQ(mon_by_id(2).lv_arn, 5) << "one bad record does not stop the others";
    EXPECT_EQ(u8(mon_by_id(4).k), "ok");
    EXPECT_TRUE(killer_mobs.empty());
    EXPECT_EQ(anm_cmp_lvs, (ints{1}));
    EXPECT_EQ(anm_cmp_ids, (ints{11}));
    for (const char16_t* line : {u"mons[1]: field \"n\"", u"mons[1]: field \"rank\"", u"mons[1]: field \"grps\"",
                                 u"mons[1]: field \"abi_mods\" has 8 values", u"mons[x]: not a whole-number id", u"_killer_mobs",
                                 u"_anm_cmps_lvs_ids"})
        EXPECT_TRUE(cap.has(line)) << u8(Str(line)) << "\n" << cap.all();
}

// The bundled monsters after the start-up steps they depend on.
class BundledMonTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        saved_svc_ = pwr_svc();
    }
    void TearDown() override
    {
        mons_reset();
        races_reset();
        clss_reset();
        pwrs_free();
        pwr_svc() = saved_svc_;
        BundledRulesTest::TearDown();
    }

private:
    pwr_svc_t saved_svc_;
};

TEST_F(BundledMonTest, LoadsAndHoldsWhatTheGameNeeds)
{
    debug_capture_t cap;
    open_bundled(cap);
    ASSERT_NE(sc.L, nullptr);
    pwrs_init();
    load_u_tps();
    load_race_eds();
    load_races();
    load_clss();
    debug_capture_t mons_cap;
    mons_init();
    EXPECT_TRUE(mons_cap.lines.empty()) << mons_cap.all();

    ASSERT_GE(mon_ids.size(), 50u);
    std::map<int32_t, int> per_lv, per_rank, per_t;
    for (int32_t id : mon_ids) {
        const mon_t& m = mon_by_id(id);
        SCOPED_TRACE(id);
        EXPECT_FALSE(m.k.empty());
        EXPECT_NE(u8(m.n), "Text Missing");
        EXPECT_NE(m.u_tp(), 0) << "a type of its own or of its race";
        if (m.race != 0) {
            EXPECT_FALSE(race_by_id(m.race).k.empty()) << "race " << m.race;
        }
        for (int32_t p : m.pwrs) EXPECT_FALSE(pwr_by_id(p).k.empty()) << "power " << p;
        if (!m.dk.empty()) {
            EXPECT_NE(u8(get_text(m.dk).n), "Text Missing") << u8(m.dk);
        }
        ++per_lv[m.lv_arn];
        ++per_rank[m.rank];
        if (m.t) ++per_t[m.t];
    }
    for (int32_t lv = 1; lv <= 20; ++lv) EXPECT_GE(per_lv[lv], 2) << "level " << lv;
    for (int32_t t = 1; t <= 16; ++t) EXPECT_GE(per_t[t], 2) << "type " << t;
    for (int32_t r = 1; r <= 4; ++r) EXPECT_GT(per_rank[r], 0) << "rank " << r;
    for (const ints* l : {&mon_grps, &mons_enc, &robber_grps, &killer_mobs, &hlr_hac_mobs, &ntr_anm_grps,
                          &anm_cmp_ids, &sum_nat_ids, &sum_defs, &form_mons_t9, &form_mons_t6, &elite_solo_mobs})
        EXPECT_FALSE(l->empty());
    // Every monster a list names is loaded, and the element types' companions exist.
    for (const ints* l : {&mons_enc, &killer_mobs, &hlr_hac_mobs, &ntr_anms, &anm_cmp_ids, &sum_nat_ids, &sum_defs})
        for (int32_t id : *l) EXPECT_FALSE(mon_by_id(id).k.empty()) << id;
    for (int32_t e : elm_tps)
        for (int32_t id : elm_tp_by_id(e).cmps) EXPECT_FALSE(mon_by_id(id).k.empty()) << "companion " << id;
    EXPECT_TRUE(std::is_sorted(elite_solo_mobs.begin(), elite_solo_mobs.end(),
                               [](int32_t a, int32_t b) { return mon_by_id(a).lv_arn < mon_by_id(b).lv_arn; }));
}

}  // namespace
