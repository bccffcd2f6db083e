// Battle difficulty: the preset table, applying presets, the game-variables form (writing, reading,
// broken values), the player damage rule, the critical-hit switches and the filled hooks.
#include "units/save/u_battle_difficulty.h"

#include <gtest/gtest.h>

#include "base/kv_doc.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_gear.h"
#include "units/stats/u_stat_q.h"

namespace btl_diff_test {

// Checks the difficulty settings against one table of expected presets, rows. Applying a preset or
// reading a text fills a single shared settings object, which btl_diff_cur() returns by reference;
// writing, the damage rule and the critical-hit switches then work from it, and tests also edit it
// in place. The fixture resets it around each test and loads the texts below. Their keys are one
// above the preset number, so entry 5 names preset 4, and entry 9 falls outside presets 0 to 6.
const char* const fixture_lua = R"(
btl_diffs = { [1] = { n = 'Own' }, [5] = { n = 'Core' }, [6] = { n = 'Hard' }, [9] = { n = 'Stray' } }
)";

class BtlDiffTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        btl_diff_reset();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without its texts.
        ASSERT_TRUE(run(fixture_lua));
    }
    void TearDown() override
    {
        btl_diff_reset();
        LuaTest::TearDown();
    }
    // Reads a game-variables text into the current settings.
    static bool read(const char16_t* text, int32_t ver = 40)
    {
        // The default version of 40 lies past the limit of 35 below which the three monster gear
        // switches are forced on; tests pass 34 and 35 to check both sides of it.
        kv_doc_t doc;
        doc.parse_text(Str(text));
        // The result tells whether the text had a btl_diff key. The settings are replaced even
        // when it is false.
        return btl_diff_read(doc, ver);
    }
};

// Preset rows: index, then fields 1 to 14 in file order.
struct row_t {
    const char* key;
    btl_diff_cfg_t cfg;
};
// The position in this array equals the preset number, which is also the first value of each cfg.
// The other values follow the order of the keys in the written custom set below, from
// plyr_take_dmg to enmy_ai; bd_easy, for example, has 40 for plyr_take_dmg, 12 for plyr_miss_bns
// and -2 for enmy_def_mod.
const row_t rows[] = {
    {"bd_custom", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}},
    {"bd_relaxed", {1, 20, 16, 6, 0, 4, -4, 0, 1, 0, 0, 1, 1, 1, 0}},
    {"bd_easy", {2, 40, 12, 6, 0, 4, -2, 0, 1, 0, 0, 1, 1, 1, 0}},
    {"bd_moderate", {3, 80, 8, 6, 0, 4, 0, 0, 0, 0, 1, 1, 1, 1, 0}},
    {"bd_core", {4, 100, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}},
    {"bd_hard", {5, 120, 0, 0, 0, 2, 2, 0, 0, 0, 1, 1, 1, 1, 0}},
    {"bd_nightmare", {6, 200, 0, 0, 0, 4, 4, 0, 0, 1, 1, 1, 1, 1, 3}},
};

TEST_F(BtlDiffTest, PresetsMatchTheTableAndTakeTheirTextsByNumber)
{
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const btl_diff_t& p = btl_diff_preset(i);
        EXPECT_EQ(u8(p.k), rows[i].key);
        EXPECT_EQ(p.cfg, rows[i].cfg);
    }
    // Addresses are compared: an index outside 0 to 6 gives preset 0 itself, not a copy. Applying
    // a preset treats such numbers differently and holds them to 1 to 6.
    EXPECT_EQ(&btl_diff_preset(7), &btl_diff_preset(0));
    EXPECT_EQ(&btl_diff_preset(-1), &btl_diff_preset(0));
    EXPECT_EQ(u8(btl_diff_preset(0).n), "Own") << "entry 1 fills preset 0";
    EXPECT_EQ(u8(btl_diff_preset(4).n), "Core");
    EXPECT_EQ(u8(btl_diff_preset(5).n), "Hard");
    EXPECT_TRUE(btl_diff_preset(1).n.empty()) << "no entry: empty texts";

    btl_diff_cfg_t d;
    // A value other than the default is planted first, so the check fails if initialising skips
    // this field.
    d.enmy_ai = 2;
    btl_diff_cfg_init(d);
    // The defaults are not preset 0: their three monster gear switches are 0, where bd_custom has
    // 1.
    EXPECT_EQ(d, (btl_diff_cfg_t{0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(btl_diff_cur(), d) << "the current settings start at the defaults";
}

TEST_F(BtlDiffTest, ApplyPresetClampsAndReturnsTheEnemyAi)
{
    EXPECT_EQ(btl_diff_apply_preset(0), 0);
    EXPECT_EQ(btl_diff_cur(), rows[1].cfg) << "0 is held to relaxed";
    // 9 is held to 6, and the 3 returned is that preset's enmy_ai.
    EXPECT_EQ(btl_diff_apply_preset(9), 3);
    EXPECT_EQ(btl_diff_cur(), rows[6].cfg);
    EXPECT_EQ(btl_diff_apply_preset(2), 0);
    EXPECT_EQ(btl_diff_cur(), rows[2].cfg);

    btl_diff_cfg_t a = rows[2].cfg;
    a.btl_diff = 0;
    EXPECT_TRUE(btl_diff_equal(a, rows[2].cfg)) << "the index is not compared";
    a.enmy_ai = 1;
    EXPECT_FALSE(btl_diff_equal(a, rows[2].cfg));
}

TEST_F(BtlDiffTest, WritingAPresetGivesOneLineACustomSetAll)
{
    // A nonzero index is enough to restore a preset, so its fields are not written out.
    btl_diff_apply_preset(5);
    kv_doc_t doc;
    btl_diff_write(doc);
    EXPECT_EQ(u8(doc.out), "btl_diff=5\n");

    btl_diff_cur() = rows[3].cfg;
    // Index 0 marks the set as custom and makes the writer list every field, even those still
    // equal to preset 3.
    btl_diff_cur().btl_diff = 0;
    btl_diff_cur().enmy_ai = 2;
    kv_doc_t custom;
    btl_diff_write(custom);
    EXPECT_EQ(u8(custom.out),
              "btl_diff=0\nplyr_take_dmg=80\nplyr_miss_bns=8\nplyr_atk_mod=6\nplyr_def_mod=0\nenmy_atk_mod=4\n"
              "enmy_def_mod=0\nplyr_no_ch=0\nenmy_no_ch=0\nelit_imm_seckill=0\nsolo_imm_seckill=1\n"
              "mon_adv_wpns=1\nmon_adv_amrs=1\nmon_adv_wonds=1\nenmy_ai=2\n");

    // This must be a copy, since the current settings are overwritten next. Applying preset 6 in
    // between ensures that the read has to restore the values itself.
    const btl_diff_cfg_t saved = btl_diff_cur();
    btl_diff_apply_preset(6);
    EXPECT_TRUE(read(custom.out.c_str()));
    EXPECT_EQ(btl_diff_cur(), saved) << "a written custom set reads back whole";
}

TEST_F(BtlDiffTest, ReadingPresetsMissingKeysAndOldSaves)
{
    EXPECT_TRUE(read(u"btl_diff=5\nplyr_take_dmg=300\n"));
    EXPECT_EQ(btl_diff_cur(), rows[5].cfg) << "a preset ignores the other keys";

    // Starting from relaxed shows that a text without the key actively sets bd_core instead of
    // leaving the settings alone.
    btl_diff_apply_preset(1);
    EXPECT_FALSE(read(u"mob_pty_sz=3\n"));
    EXPECT_EQ(btl_diff_cur(), rows[4].cfg) << "no key: bd_core";

    EXPECT_TRUE(read(u"btl_diff=0\nplyr_atk_mod=-3\nmon_adv_wpns=0\n"));
    btl_diff_cfg_t want = rows[4].cfg;
    want.btl_diff = 0, want.plyr_atk_mod = -3, want.mon_adv_wpns = 0;
    EXPECT_EQ(btl_diff_cur(), want) << "custom keys replace bd_core's fields, missing ones stay";

    // The text asks for 0 in all three switches, yet version 34 yields 1; version 35 below is the
    // first whose 0 counts.
    EXPECT_TRUE(read(u"btl_diff=0\nmon_adv_wpns=0\nmon_adv_amrs=0\nmon_adv_wonds=0\n", 34));
    EXPECT_EQ(btl_diff_cur().mon_adv_wpns, 1);
    EXPECT_EQ(btl_diff_cur().mon_adv_amrs, 1);
    EXPECT_EQ(btl_diff_cur().mon_adv_wonds, 1) << "saves before version 35 get enhanced monster gear";
    EXPECT_TRUE(read(u"btl_diff=0\nmon_adv_wonds=0\n", 35));
    EXPECT_EQ(btl_diff_cur().mon_adv_wonds, 0);
}

TEST_F(BtlDiffTest, BrokenValuesAreHeldOrIgnored)
{
    EXPECT_TRUE(read(u"btl_diff=42\n"));
    EXPECT_EQ(btl_diff_cur(), rows[6].cfg) << "an unknown preset is held to 1..6";
    // A negative index is held to 1 and does not become custom; only 0 selects the custom set.
    EXPECT_TRUE(read(u"btl_diff=-7\n"));
    EXPECT_EQ(btl_diff_cur(), rows[1].cfg);

    // Each number lies outside its field's range and ends at the nearest limit, such as 99 at 20
    // and -500 at -20.
    EXPECT_TRUE(read(u"btl_diff=0\nplyr_take_dmg=0\nplyr_miss_bns=99\nenmy_def_mod=-500\nenmy_no_ch=7\n"
                     u"enmy_ai=9\nplyr_atk_mod=junk\n"));
    const btl_diff_cfg_t& c = btl_diff_cur();
    EXPECT_EQ(c.btl_diff, 0);
    EXPECT_EQ(c.plyr_take_dmg, 10);
    EXPECT_EQ(c.plyr_miss_bns, 20);
    EXPECT_EQ(c.enmy_def_mod, -20);
    EXPECT_EQ(c.enmy_no_ch, 1);
    EXPECT_EQ(c.enmy_ai, 3);
    EXPECT_EQ(c.plyr_atk_mod, 0) << "a value that is no number keeps bd_core's";

    // The damage percentage out of range either way.
    const std::pair<const char16_t*, int32_t> pct_rows[] = {
        {u"btl_diff=0\nplyr_take_dmg=-5\n", 10},
        {u"btl_diff=0\nplyr_take_dmg=2147483647\n", 300},
        {u"btl_diff=0\nplyr_take_dmg=-2147483648\n", 10},
        {u"btl_diff=0\nplyr_take_dmg=300\n", 300},
    };
    // The extremes of a 32-bit integer end at 10 and 300, while 300 itself passes unchanged.
    for (const auto& [text, want] : pct_rows) {
        EXPECT_TRUE(read(text));
        EXPECT_EQ(btl_diff_cur().plyr_take_dmg, want) << u8(text);
    }
}

TEST_F(BtlDiffTest, PlayerDamageAndCriticalSwitchesBySide)
{
    btl_diff_apply_preset(1);  // takes 20 %, enemies make no critical hits
    struct dmg_row_t {
        int32_t side, amount;
        uint32_t flags;
        int32_t want;
    };
    // At 20 %, 10 becomes 2 and 9 becomes 1.8, cut to 1, while 1 would fall to 0 but is kept at 1.
    // Amounts of 0 or less, hits with flag 0x400 and sides other than 0 are not scaled. Exactly
    // 1000000000 passes whole, but 2000000000 is scaled like any other amount.
    const dmg_row_t dmg_rows[] = {
        {0, 1, 0, 1},          {0, 10, 0, 2},       {0, 9, 0, 1},          {0, 1000000000, 0, 1000000000},
        {0, 0, 0, 0},          {0, -5, 0, -5},      {0, 50, 0x400, 50},    {1, 50, 0, 50},
        {3, 50, 0, 50},        {0, 2000000000, 0, 400000000},
    };
    for (const dmg_row_t& r : dmg_rows)
        EXPECT_EQ(btl_diff_player_dmg(r.side, r.amount, r.flags), r.want) << r.side << " " << r.amount;
    btl_diff_apply_preset(4);
    EXPECT_EQ(btl_diff_player_dmg(0, 37, 0), 37);
    // A percentage set past the file's range (a script, an old save) must not overflow the product.
    btl_diff_cur().plyr_take_dmg = 2147483647;
    // 1000 times the percentage, divided by 100, is 21474836470, which is held to the 32-bit
    // maximum. A hit of 1 gives 21474836.47 and loses its fraction.
    EXPECT_EQ(btl_diff_player_dmg(0, 1000, 0), 2147483647);
    EXPECT_EQ(btl_diff_player_dmg(0, 1, 0), 21474836);
    EXPECT_EQ(btl_diff_player_dmg(0, 1000000000, 0), 1000000000) << "a killing blow stays itself";
    btl_diff_cur().plyr_take_dmg = -5;
    EXPECT_EQ(btl_diff_player_dmg(0, 40, 0), 40) << "a percentage of 0 or less leaves the damage";
    btl_diff_apply_preset(6);
    EXPECT_EQ(btl_diff_player_dmg(0, 37, 0), 74);

    // Side 0 follows plyr_no_ch, sides 1 and 2 follow enmy_no_ch, and side 3 follows neither. The
    // switches are then swapped to show that each affects only its own side.
    btl_diff_cur().enmy_no_ch = 1;
    btl_diff_cur().plyr_no_ch = 0;
    EXPECT_FALSE(btl_diff_no_crit(0));
    EXPECT_TRUE(btl_diff_no_crit(1));
    EXPECT_TRUE(btl_diff_no_crit(2));
    EXPECT_FALSE(btl_diff_no_crit(3)) << "neutral units keep their critical hits";
    btl_diff_cur().enmy_no_ch = 0;
    btl_diff_cur().plyr_no_ch = 1;
    EXPECT_TRUE(btl_diff_no_crit(0));
    EXPECT_FALSE(btl_diff_no_crit(1));
    EXPECT_FALSE(btl_diff_no_crit(3));
}

TEST_F(BtlDiffTest, ServicesServeTheCurrentSettings)
{
    // The hooks outlive this test, so copies are taken here and put back at the end to keep later
    // tests unaffected.
    const u_calc2_hooks_t calc = u_calc2_hooks();
    const u_stat_q_hooks_t stat = u_stat_q_hooks();
    const gvar_hooks_t gv = gvar_hooks();
    const gear_hooks_t gear = gear_hooks();
    u_calc2_hooks() = u_calc2_hooks_t();
    u_stat_q_hooks() = u_stat_q_hooks_t();
    btl_diff_apply_preset(5);
    EXPECT_EQ(btl_diff_in_force(), rows[5].cfg);
    EXPECT_EQ(u8(btl_diff_preset_name()), "Hard");
    Str name;
    // Side 1 gets preset 5's enmy_def_mod of 2, and the preset's name is handed back through the
    // second argument.
    EXPECT_EQ(btl_diff_def_mod(1, name), 2);
    EXPECT_EQ(u8(name), "Hard");
    EXPECT_EQ(btl_diff_def_mod(0, name), 0);
    // A fresh string is needed because name still holds "Hard"; it shows that side 3 gets no name
    // with its 0.
    Str none;
    EXPECT_EQ(btl_diff_def_mod(3, none), 0);
    EXPECT_TRUE(none.empty());
    btl_diff_apply_preset(3);
    EXPECT_EQ(btl_diff_cur(), rows[3].cfg);
    kv_doc_t doc;
    btl_diff_write(doc);
    EXPECT_EQ(u8(doc.out), "btl_diff=3\n");
    kv_doc_t in;
    // The custom text starts from bd_core, whose enmy_ai is 0, so the 1 checked below can only
    // come from this key.
    in.parse_text(Str(u"btl_diff=0\nenmy_ai=1\n"));
    btl_diff_read(in, 40);
    EXPECT_EQ(btl_diff_cur().enmy_ai, 1);
    u_calc2_hooks() = calc;
    u_stat_q_hooks() = stat;
    gvar_hooks() = gv;
    gear_hooks() = gear;
}

}  // namespace btl_diff_test
