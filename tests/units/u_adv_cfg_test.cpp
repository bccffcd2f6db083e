// Adventure configuration: defaults, the difficulty table, the written form in both worlds, reading
// (old speeds, minions that follow the difficulty, values out of range, the old map form), the
// snapshot and the hooks it fills.
#include "units/save/u_adv_cfg.h"

#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "base/kv_doc.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/enc.h"
#include "rules/pwr_scale.h"
#include "rules/session.h"
#include "units/party/u_pty.h"
#include "units/make/u_recruits.h"
#include "units/progress/u_xp.h"

namespace adv_cfg_test {

// Only difficulties 1, 3 and 5 get a name here. The gaps at 2 and 4 show that texts are matched by
// their number key: were they taken by position, 'Hardened' would land on record 2. Key 5 lies
// past the table's last index, 4.
const char* const fixture_lua = R"(
game_diffs = { [1] = { n = 'Explorer' }, [3] = { n = 'Hardened' }, [5] = { n = 'Stray' } }
)";

// The configuration is partly a record and partly globals, and the tests write both freely, so the
// fixture resets the whole of it before and after each test and puts the world kind back.
class AdvCfgTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The base comes first because run() needs its Lua state. A failed ASSERT in SetUp keeps
        // the test body from running.
        LuaTest::SetUp();
        old_mode = world_kind;
        adv_cfg_reset();
        ASSERT_TRUE(run(fixture_lua));
    }
    void TearDown() override
    {
        // The reset and the world kind are undone while the base's Lua state still stands; the
        // base is torn down last.
        adv_cfg_reset();
        world_kind = world_kind_t(old_mode);
        LuaTest::TearDown();
    }
    // Every value of the configuration, globals included, for comparing whole states.
    struct all_t {
        // The level cap, world size, quest rate and minion limit live in globals outside
        // adv_cfg_t, so comparing two records alone would miss them. The defaulted operator
        // compares the record and all four.
        adv_cfg_t c;
        int32_t lv_max, sz, qst, minions;
        bool operator==(const all_t&) const = default;
    };
    // The globals are read at the moment of the call, so the wanted state has to be taken before a
    // reset or a read changes them.
    static all_t all(const adv_cfg_t& c) { return {c, pc_lv_max, wld_sz_tp, qst_mob_rate, max_enc_minions}; }
    // A configuration away from every default.
    static adv_cfg_t odd()
    {
        // Besides returning the record this sets the four globals, so a call changes state even
        // when the result is dropped. In order the fields are difficulty 3, speed 6, materials
        // off, seed 4242, density 175, custom share 25 and kept experience on.
        adv_cfg_t c{3, 6, 0, 4242, 175, 25, 1};
        pc_lv_max = 60, wld_sz_tp = 7, qst_mob_rate = 2, max_enc_minions = 12;
        return c;
    }
    int old_mode = 0;
};

TEST_F(AdvCfgTest, DefaultsAndTheDifficultyTable)
{
    // The kind and the size must stand before adv_cfg_init, which chooses by the world kind
    // whether to touch the size.
    world_kind = wk_fixed;
    wld_sz_tp = 6;
    pc_lv_max = 30, qst_mob_rate = 1, max_enc_minions = 0;
    // Each field starts at a value other than its default, so a field that init left alone would
    // show.
    adv_cfg_t c{1, 1, 0, 0, 0, 0, 1};
    adv_cfg_init(c);
    EXPECT_EQ(c.game_diff, 2);
    EXPECT_EQ(c.pc_lv_up_spd, 4);
    EXPECT_EQ(c.mat_on, 1);
    // The seed is drawn anew, so only its range can be checked, not a value.
    EXPECT_GE(c.wld_seed, 10000000);
    EXPECT_LE(c.wld_seed, 99999999) << "a fresh seed has eight digits";
    EXPECT_EQ(c.wild_mob_density, 100);
    EXPECT_EQ(c.wild_pc_cust_pct, 50);
    EXPECT_EQ(c.wild_pc_keep_xp, 0);
    EXPECT_EQ(pc_lv_max, 2000);
    EXPECT_EQ(qst_mob_rate, 4);
    EXPECT_EQ(max_enc_minions, 8);
    EXPECT_EQ(wld_sz_tp, 6) << "the fixed world keeps its size";
    // The same call in the generated world does set the size: the 6 left from above becomes 5.
    world_kind = wk_generated;
    adv_cfg_init(c);
    EXPECT_EQ(wld_sz_tp, 5);

    struct row_t {
        int32_t i;
        const char* key;
        int32_t minions, preset;
        const char* name;
    };
    // Row 0 is the empty record that also answers for bad indices. Rows 2 and 4 have keys, minions
    // and presets but no name, since the fixture script gives them none.
    const row_t rows[] = {{0, "", 0, 0, ""},
                          {1, "gd_exp", 4, 2, "Explorer"},
                          {2, "gd_cls", 8, 3, ""},
                          {3, "gd_hc", 16, 4, "Hardened"},
                          {4, "gd_rl", 20, 4, ""}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.i);
        const game_diff_t& d = game_diff_by_idx(r.i);
        EXPECT_EQ(u8(d.k), r.key);
        EXPECT_EQ(d.enc_minions, r.minions);
        EXPECT_EQ(d.bd_preset, r.preset);
        EXPECT_EQ(u8(d.n), r.name) << "texts by number key";
    }
    // Only 0..4 index the table; anything else is the empty record.
    for (int32_t bad : {5, 99, -1, -5, INT32_MIN, INT32_MAX})
        EXPECT_EQ(&game_diff_by_idx(bad), &game_diff_by_idx(0)) << bad;
}

TEST_F(AdvCfgTest, WrittenFormHasItsBlankLinesAndTheSizeOnlyInTheGeneratedWorld)
{
    adv_cfg_t c = odd();
    world_kind = wk_generated;
    // An empty line parts the groups, and the order of the keys is fixed. Values from the record
    // and from the globals stand mixed in the same groups.
    EXPECT_EQ(u8(adv_cfg_text(c)),
              "game_diff=3\npc_lv_max=60\npc_lv_up_spd=6\n"
              "\nwld_seed=4242\n"
              "\nwld_sz_tp=7\nwild_mob_density=175\nqst_mob_rate=2\n"
              "\nwild_pc_cust_pct=25\nwild_pc_keep_xp=1\n"
              "\nmat_on=0\nmax_enc_minions=12\n");
    // The record and globals are unchanged, so the wld_sz_tp line is the sole difference; its
    // group keeps the blank line and starts with the density.
    world_kind = wk_fixed;
    EXPECT_EQ(u8(adv_cfg_text(c)),
              "game_diff=3\npc_lv_max=60\npc_lv_up_spd=6\n"
              "\nwld_seed=4242\n"
              "\nwild_mob_density=175\nqst_mob_rate=2\n"
              "\nwild_pc_cust_pct=25\nwild_pc_keep_xp=1\n"
              "\nmat_on=0\nmax_enc_minions=12\n");
}

TEST_F(AdvCfgTest, WriteThenReadGivesTheSameValuesInBothWorlds)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        world_kind = world_kind_t(mode);
        const adv_cfg_t c = odd();
        // The wanted state and the text are both taken before the reset below wipes the globals
        // they come from.
        const all_t want = all(c);
        const Str text = adv_cfg_text(c);
        // After the reset the globals no longer hold the odd values, so the read has to bring them
        // back from the text.
        adv_cfg_reset();
        wld_sz_tp = 7;  // the fixed world neither writes nor reads the size
        adv_cfg_t back;
        EXPECT_TRUE(adv_cfg_read_text(back, text, save_ver_current));
        EXPECT_EQ(all(back), want);
        // Writing the read values again must give the same text, which also covers the layout.
        EXPECT_EQ(adv_cfg_text(back), text);
    }
    // The no-cap level survives too.
    adv_cfg_t c;
    // 2000 is the default and the top of the allowed range. The global is moved to 10 before
    // reading, so the 2000 can only come from the text.
    pc_lv_max = 2000;
    const Str text = adv_cfg_text(c);
    pc_lv_max = 10;
    adv_cfg_read_text(c, text, save_ver_current);
    EXPECT_EQ(pc_lv_max, 2000);
}

TEST_F(AdvCfgTest, OldSavesRaiseTheSpeedAndMissingMinionsFollowTheDifficulty)
{
    struct row_t {
        const char16_t* text;
        int32_t ver;
        int32_t speed, minions;
    };
    // The speed rule changes between versions 37 and 38: a written 3 becomes 4 at version 37 and
    // stays 3 at 38. Rows without a speed expect the default 4, which is not raised. A written
    // minion count wins over the difficulty's, as 24 does over difficulty 4's own 20.
    const row_t rows[] = {
        {u"pc_lv_up_spd=7\nmax_enc_minions=8\n", 37, 7, 8},  // 7 + 1 held to 7
        {u"pc_lv_up_spd=3\nmax_enc_minions=8\n", 37, 4, 8},
        {u"pc_lv_up_spd=3\nmax_enc_minions=8\n", 38, 3, 8},
        {u"pc_lv_up_spd=1\n", 4, 2, 8},                         // no minions: difficulty 2's 8
        {u"game_diff=3\npc_lv_up_spd=4\n", 40, 4, 16},
        {u"game_diff=1\nmax_enc_minions=abc\n", 40, 4, 4},      // not a number: the difficulty's
        {u"game_diff=4\nmax_enc_minions=24\n", 40, 4, 24},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(u8(r.text));
        adv_cfg_reset();
        adv_cfg_t c;
        // The read reports success even when a value is not a number.
        EXPECT_TRUE(adv_cfg_read_text(c, r.text, r.ver));
        EXPECT_EQ(c.pc_lv_up_spd, r.speed);
        EXPECT_EQ(max_enc_minions, r.minions);
    }
    // Missing keys keep what the record held.
    adv_cfg_t c = odd();
    // The text has to name the minions: without that key they would follow difficulty 3 and become
    // 16, not the 12 that odd() set.
    const all_t before = all(c);
    EXPECT_TRUE(adv_cfg_read_text(c, u"max_enc_minions=12\n", 40));
    EXPECT_EQ(all(c), before);
}

TEST_F(AdvCfgTest, ValuesOutOfRangeAreHeldToTheTableAndDialogRanges)
{
    // The value under test is sometimes in the record and sometimes in a global, so each row
    // brings its own getter. The lambdas below capture nothing and therefore convert to this plain
    // function pointer.
    struct row_t {
        const char16_t* text;
        int32_t want;
        int32_t (*get)(const adv_cfg_t&);
    };
    auto diff = [](const adv_cfg_t& c) { return c.game_diff; };
    auto spd = [](const adv_cfg_t& c) { return c.pc_lv_up_spd; };
    auto sz = [](const adv_cfg_t&) { return wld_sz_tp; };
    auto dens = [](const adv_cfg_t& c) { return c.wild_mob_density; };
    auto cust = [](const adv_cfg_t& c) { return c.wild_pc_cust_pct; };
    auto lv = [](const adv_cfg_t&) { return pc_lv_max; };
    auto qst = [](const adv_cfg_t&) { return qst_mob_rate; };
    auto mat = [](const adv_cfg_t& c) { return c.mat_on; };
    // Values are moved to the nearest end of the range, not replaced by the default: a size of 99
    // becomes 7 and -3 becomes 3, while the default is 5. The density row with the largest int32
    // shows that the limit holds at the edge of the type.
    const row_t rows[] = {
        {u"game_diff=-1", 1, diff},          {u"game_diff=99", 4, diff},
        {u"pc_lv_up_spd=0", 1, spd},         {u"pc_lv_up_spd=12", 7, spd},
        {u"wld_sz_tp=99", 7, sz},            {u"wld_sz_tp=-3", 3, sz},
        {u"wild_mob_density=-1", 0, dens},   {u"wild_mob_density=2147483647", 200, dens},
        {u"wild_pc_cust_pct=101", 100, cust}, {u"pc_lv_max=0", 10, lv},
        {u"pc_lv_max=99999", 2000, lv},      {u"qst_mob_rate=0", 1, qst},
        {u"mat_on=5", 1, mat},
    };
    // The size rows need the generated world, since the fixed one skips that key.
    world_kind = wk_generated;
    for (const row_t& r : rows) {
        SCOPED_TRACE(u8(r.text));
        // A new capture for each row keeps one row's message from satisfying the next.
        debug_capture_t cap;
        adv_cfg_t c;
        EXPECT_TRUE(adv_cfg_read_text(c, r.text, 40));
        EXPECT_EQ(r.get(c), r.want);
        EXPECT_TRUE(cap.has(u"held to")) << "the developer output names the value";
    }
    // 6 is within the range, so the size staying at 4 comes from the world kind and not from the
    // limit.
    world_kind = wk_fixed;
    wld_sz_tp = 4;
    adv_cfg_t c;
    adv_cfg_read_text(c, u"wld_sz_tp=6\n", 40);
    EXPECT_EQ(wld_sz_tp, 4) << "the fixed world does not read the size";
}

TEST_F(AdvCfgTest, OldMapFormAlwaysRaisesTheSpeed)
{
    world_kind = wk_generated;
    // 5 differs from the map's 3, and 3 is itself a valid size, so the unchanged 5 shows that the
    // key is passed over.
    wld_sz_tp = 5;
    const std::map<Str, Str, str_less_t> m = {{Str(u"game_diff"), Str(u"3")},
                                              {Str(u"pc_lv_up_spd"), Str(u"5")},
                                              {Str(u"wld_seed"), Str(u"-77")},
                                              {Str(u"wld_sz_tp"), Str(u"3")},
                                              {Str(u"wild_mob_density"), Str(u"x")}};
    adv_cfg_t c;
    // This form takes no version, so the speed is raised on each read: 5 becomes 6. A negative
    // seed is kept as it is.
    EXPECT_TRUE(adv_cfg_read_old(c, m));
    EXPECT_EQ(c.game_diff, 3);
    EXPECT_EQ(c.pc_lv_up_spd, 6);
    EXPECT_EQ(c.wld_seed, -77);
    EXPECT_EQ(c.wild_mob_density, 100) << "not a number: the default stays";
    EXPECT_EQ(wld_sz_tp, 5) << "the old form has no size";
    EXPECT_EQ(max_enc_minions, 16) << "minions follow difficulty 3";
}

TEST_F(AdvCfgTest, SnapshotKeepsAndRestoresTheWholeConfiguration)
{
    adv_cfg = odd();
    spawn_wld_id = 7, start_cell = {3, 9};
    const all_t kept = all(adv_cfg);
    // The argument 1 takes the copy and 0 puts it back. The copy covers the record, the four
    // globals and the starting place.
    adv_cfg_snapshot(1);
    adv_cfg = adv_cfg_t{};
    // Every global gets a value other than the kept one, so each must really be restored.
    pc_lv_max = 20, wld_sz_tp = 3, qst_mob_rate = 6, max_enc_minions = 1, spawn_wld_id = 2, start_cell = {0, 0};
    adv_cfg_snapshot(0);
    EXPECT_EQ(all(adv_cfg), kept);
    EXPECT_EQ(spawn_wld_id, 7);
    EXPECT_EQ(start_cell, (pt_t{3, 9}));
    adv_cfg = adv_cfg_t{};
    adv_cfg_snapshot(0);
    EXPECT_EQ(all(adv_cfg), kept) << "the copy can be put back again";
}

TEST_F(AdvCfgTest, HooksReadTheLiveConfiguration)
{
    // The hook tables are shared by the whole test program. They are copied before the bind and
    // put back at the end; the checks between are EXPECT, so a failure does not skip the
    // restoring.
    const enc_hooks_t enc = enc_hooks();
    const pwr_scale_hooks_t ps = pwr_scale_hooks();
    const xp_hooks_t xp = xp_hooks();
    const pty_hooks_t pty = pty_hooks();
    const rec_hooks_t rec = rec_hooks();
    u_adv_cfg_bind();
    // The configuration changes after the bind, so the hooks must read it when called and not when
    // bound.
    adv_cfg = odd();
    EXPECT_EQ(enc_hooks().game_diff(), 3);
    EXPECT_EQ(enc_hooks().max_enc_minions(), 12);
    EXPECT_EQ(pwr_scale_hooks().game_diff(), 3);
    enc_hooks() = enc;
    pwr_scale_hooks() = ps;
    xp_hooks() = xp;
    pty_hooks() = pty;
    rec_hooks() = rec;
}

}  // namespace adv_cfg_test
