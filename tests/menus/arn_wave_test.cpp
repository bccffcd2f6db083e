// The arena's wave over the bundled monsters: made again from one seed, its kinds and level
// offsets; and the fight, rest, next-wave and new-wave procedures with a scripted battle result.
#include "menus/arn_wave.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/strip_tags.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "rules/mon.h"
#include "save_state_guard.h"
#include "support/test_env.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace arn_wave_test {

// Arena recorder: the dialog side, writing down what the procedures show.
struct arn_rec_t : arn_ui_t {
    bool answer = true;                  // confirmations accepted
    std::vector<std::string> asked;      // confirmation texts
    std::vector<std::string> notices;    // notices shown
    std::vector<arn_badge_t> badges;     // badges set
    std::vector<size_t> redrawn;         // items redrawn
    int32_t rebuilds = 0;                // waves made again
    // Records the question before it answers, so a declined question can still be checked. The
    // second argument is dropped, and the same scripted answer holds until a test changes it.
    bool confirm(const Str& text, const Str&) override
    {
        asked.push_back(u8(text));
        return answer;
    }
    void notice(const Str& text) override { notices.push_back(u8(text)); }
    void badge(arn_badge_t b) override { badges.push_back(b); }
    void redraw_item(size_t i) override { redrawn.push_back(i); }
    void rebuilt() override { ++rebuilds; }
    // Badges pile up over the life of the recorder, so a test that asks about one particular fight
    // has to clear the list first.
    bool has_badge(arn_badge_t b) const { return std::find(badges.begin(), badges.end(), b) != badges.end(); }
};

// Joins the wave controller to a recording dialog side, a save counter and a battle that returns a
// scripted result. The procedures therefore run on the real monster tables while a test decides
// how a fight ends and reads back what was shown, saved and fought.
class ArnWaveTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        sc.close();
        lang_reset();
        // The texts and a config.ini naming the language go into the test's own program directory
        // before the Lua state and the monster tables are set up.
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", "[Main]\nlang=en\n");
        lua_open_all();
        // Short fixed texts stand in for the game's own, so later checks can compare notices and
        // questions word for word.
        ASSERT_TRUE(run("s_boss_on = 'BOSS' s_arn_rest_ok = 'RESTED' s_upd_arena = 'NEXT?'"));
        mons_reset();
        enc_reset();
        mons_init();
        arn_load_tables();
        reset_arena_state();
        plyr_pty().clear();
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        game_mode = gm_arena;
        // The starting run has party level 6 and size 4. Later tests lean on these numbers, such
        // as the encounter level of exactly 6 when both offsets are zero.
        arn_state().run.seed = 4242;
        arn_state().run.init_pty_lv = 6;
        arn_state().run.init_pty_sz = 4;
        ctl.ui = &rec;
        ctl.save = [this] { ++saves; };
        // Keeps a copy of the encounter as it was handed over, flags included. Glory is paid
        // before the result is returned, so the controller finds the points changed when the
        // battle comes back, as after a real payout.
        ctl.battle = [this](const enc_spec_t& e) {
            fought.push_back(e);
            if (glory_gain != 0) arn_state().run.glory_pts += glory_gain;
            return result;
        };
    }
    void TearDown() override
    {
        plyr_pty().clear();
        reset_arena_state();
        unit_hooks() = unit_keep_;
        mons_reset();
        enc_reset();
        LuaTest::TearDown();
        arn_load_tables();
        config_close();
    }
    // Party: n members of a level with full hit points.
    void party(int32_t n, int32_t lv)
    {
        // Each unit gets its level and hit points by hand before joining, and ownership moves to
        // the party.
        for (int32_t i = 0; i < n; ++i) {
            auto u = std::make_unique<unit_t>();
            u->lv = lv;
            u->hp = 5;
            join(std::move(u));
        }
    }

    arn_ctl_t ctl;
    arn_rec_t rec;
    // The tests use 2 for a win, 3 for a loss and 6 for a battle that was neither.
    int32_t result = 2;                 // the scripted battle's result
    int32_t glory_gain = 0;             // glory the scripted battle pays
    int32_t saves = 0;                  // run saves
    std::vector<enc_spec_t> fought;     // encounters fought

private:
    // Both keepers are built with the fixture, before SetUp changes anything. The copy in
    // unit_keep_ therefore holds the hooks as they were, and TearDown puts them back.
    save_state_guard_t state_;
    unit_hooks_t unit_keep_ = unit_hooks();
};

// Wave text: each encounter's kind, level and groups, for comparing waves.
std::string wave_text(const std::vector<enc_spec_t>& w)
{
    // One encounter of kind 1 and level 6 with three of monster 12 at level 6 reads [1 L6:
    // 12@6x3]. Flags are left out, so two waves that differ just there compare equal.
    std::string s;
    for (const enc_spec_t& e : w) {
        s += "[" + std::to_string(e.diff) + " L" + std::to_string(e.lv) + ":";
        for (const enc_grp_t& g : e.grps)
            s += " " + std::to_string(g.id) + "@" + std::to_string(g.lv) + "x" + std::to_string(g.count);
        s += "]";
    }
    return s;
}

TEST_F(ArnWaveTest, OneSeedGivesTheSameWaveAndLeavesTheGeneratorAsFound)
{
    crt_srand(99);
    const uint32_t before = crt_state();
    std::vector<enc_spec_t> a, b;
    arn_make_encs(a);
    EXPECT_EQ(crt_state(), before) << "the generator's state is put back";
    // A different generator state with one number already drawn. The second wave must still match
    // the first, which shows that it hangs on the run's seed and not on what was drawn before.
    crt_srand(12345);
    rnd();
    arn_make_encs(b);
    EXPECT_EQ(wave_text(a), wave_text(b));
    ASSERT_GE(a.size(), 5u);
    ASSERT_LE(a.size(), 7u);
    for (size_t i = 1; i < a.size(); ++i) EXPECT_LE(a[i - 1].diff, a[i].diff) << "list order follows the evaluated kind";
    for (const enc_spec_t& e : a) EXPECT_FALSE(e.grps.empty());

    // The counts 5, 6 and 7 all occur, 5 most often.
    int32_t counts[8] = {};
    // Repeats the count draw by itself instead of building 120 waves: seed, drop one number, then
    // a weighted index of 0 to 2 added to 5. Weights 70, 25 and 5 give about 84, 30 and 6 hits, so
    // the checks ask for an order and for presence, not exact numbers. The array has eight places
    // so that the count is its own index.
    for (int32_t seed = 1; seed <= 120; ++seed) {
        arn_state().run.seed = seed * 7919;
        crt_srand(static_cast<uint32_t>(arn_state().run.seed));
        rnd();
        ++counts[5 + rnd_weighted_index({70, 25, 5})];
    }
    EXPECT_GT(counts[5], counts[6]);
    EXPECT_GT(counts[6], 0);
    EXPECT_GT(counts[7], 0);
    // The first list still holds the wave of seed 4242, so the comparison is between two run
    // seeds.
    arn_state().run.seed = 777;
    arn_make_encs(b);
    EXPECT_NE(wave_text(a), wave_text(b)) << "another seed, another wave";
}

TEST_F(ArnWaveTest, RequestedKinds)
{
    arn_run_t& run = arn_state().run;
    // The kinds are drawn at random, so the rules are checked over 60 seeds and the trace names
    // the one that failed.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        run.diff = 0;
        run.init_pty_lv = 4;
        crt_srand(seed);
        // The list comes back sorted, which is why the two easy kinds can be looked for at the
        // first two places.
        std::vector<int32_t> k = arn_wave_kinds(6);
        EXPECT_EQ(k[0], 1);
        EXPECT_EQ(k[1], 1) << "below level 5 two easy ones";
        EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
        EXPECT_EQ(std::count(k.begin(), k.end(), 3), 0) << "and no hard one";

        run.diff = arn_diff_rd;
        run.init_pty_lv = 9;
        arn_state().subs = {arn_sub_no_easy};
        crt_srand(seed);
        k = arn_wave_kinds(7);
        EXPECT_EQ(std::count(k.begin(), k.end(), 1), 0) << "one-off 101: no easy kind";
        // The one-off has to go again, or the next pass would lose the easy kinds it expects at
        // level 4.
        arn_state().subs.clear();

        run.diff = 2;
        crt_srand(seed);
        // A fixed kind fills the whole list, whatever the seed: five places, five times 2.
        EXPECT_EQ(arn_wave_kinds(5), (std::vector<int32_t>(5, 2)));
    }
    run.diff = 0;
    run.init_pty_lv = 1;
    // Level 1 calls for two easy kinds but there is one place, so the rule must stop at the end of
    // the list.
    EXPECT_EQ(arn_wave_kinds(1), (std::vector<int32_t>{1})) << "a list shorter than two";
}

TEST_F(ArnWaveTest, LevelOffsets)
{
    // Base level, the two offsets, then the lowest and highest level allowed. Level 2 with -6
    // would be -4 and is held at 1; offsets 3 and 1 give 6 to 8 just like 1 and 3. The last two
    // rows push the sum past the 32-bit range, where it must stop at INT32_MAX instead of
    // wrapping.
    struct row_t {
        int32_t lv, d, u, lo, hi;
    };
    for (const row_t& r : {row_t{5, 0, 0, 5, 5}, row_t{5, 2, 2, 7, 7}, row_t{5, -2, -2, 3, 3}, row_t{2, -6, -6, 1, 1},
                           row_t{5, 1, 3, 6, 8}, row_t{5, 3, 1, 6, 8}, row_t{5, -1, 1, 4, 6},
                           row_t{INT32_MAX, INT32_MIN, INT32_MAX, 1, INT32_MAX}, row_t{1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}}) {
        int32_t seen_lo = INT32_MAX, seen_hi = INT32_MIN;
        for (int i = 0; i < 200; ++i) {
            const int32_t v = arn_lv_offset(r.lv, r.d, r.u);
            seen_lo = std::min(seen_lo, v);
            seen_hi = std::max(seen_hi, v);
        }
        EXPECT_GE(seen_lo, r.lo) << r.lv << " " << r.d << ".." << r.u;
        EXPECT_LE(seen_hi, r.hi) << r.lv << " " << r.d << ".." << r.u;
        // Both ends are demanded just for ranges of three levels, where 200 draws are plenty. The
        // row spanning nearly the whole integer range could not be expected to hit its ends.
        if (r.hi - r.lo == 2) {
            EXPECT_EQ(seen_lo, r.lo) << "every level of the range drawn";
            EXPECT_EQ(seen_hi, r.hi);
        }
    }
    // Through the wave: an upper offset below the lower one is a range, not a crash.
    arn_state().enc_lv_float_d = 2;
    // Offsets 2 and -1 around the run's level 6 allow 5 to 8.
    arn_state().enc_lv_float_u = -1;
    std::vector<enc_spec_t> w;
    arn_make_encs(w);
    for (const enc_spec_t& e : w) {
        EXPECT_GE(e.lv, 5);
        EXPECT_LE(e.lv, 8);
    }
    arn_state().enc_lv_float_d = arn_state().enc_lv_float_u = 0;
    // The list is used again, so an encounter left from the first call at another level would fail
    // the check below.
    arn_make_encs(w);
    for (const enc_spec_t& e : w) EXPECT_EQ(e.lv, 6);
}

TEST_F(ArnWaveTest, FirstWinsRepeatedWinsAndLosses)
{
    arn_run_t& run = arn_state().run;
    ctl.rebuild();
    ASSERT_EQ(rec.rebuilds, 1);
    ASSERT_EQ(ctl.sel, 0);
    // Non-zero starting values make both effects visible: the shop count must drop to 0 and the
    // streak must go from 3 to 4.
    run.shop_solds = 9;
    run.cont_encs = 3;
    ctl.sel = 1;
    EXPECT_TRUE(ctl.fight());
    ASSERT_EQ(fought.size(), 1u);
    EXPECT_EQ(fought[0].flags & arn_enc_first, arn_enc_first) << "a first fight";
    EXPECT_EQ(ctl.wave[1].flags & arn_enc_first, 0u) << "only the copy is flagged";
    // The wins are a bit mask by place in the wave: winning entry 1 sets 1 << 1 = 2, and bit 0
    // stays clear for the later loss at entry 0.
    EXPECT_EQ(run.won_encs, 2);
    EXPECT_EQ(run.total_wins, 1);
    EXPECT_EQ(run.total_won_encs, 1);
    EXPECT_EQ(run.cont_encs, 4);
    EXPECT_EQ(run.shop_solds, 0);
    EXPECT_TRUE(rec.has_badge(arn_badge_t::shop));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rec.redrawn, (std::vector<size_t>{1}));

    // Won again: a win, nothing else.
    run.shop_solds = 4;
    rec.badges.clear();
    EXPECT_TRUE(ctl.fight());
    EXPECT_EQ(fought[1].flags & arn_enc_first, 0u);
    EXPECT_EQ(run.won_encs, 2);
    EXPECT_EQ(run.total_wins, 2);
    EXPECT_EQ(run.total_won_encs, 1);
    EXPECT_EQ(run.cont_encs, 4);
    EXPECT_EQ(run.shop_solds, 4);
    EXPECT_FALSE(rec.has_badge(arn_badge_t::shop));

    // Lost when already won: the streak stays; lost when not yet won: it ends.
    result = 3;
    EXPECT_FALSE(ctl.fight());
    EXPECT_EQ(run.total_losts, 1);
    EXPECT_EQ(run.cont_encs, 4);
    // Bit 0 is not set, so this loss counts against the streak, unlike the one before it at entry
    // 1.
    ctl.sel = 0;
    EXPECT_FALSE(ctl.fight());
    EXPECT_EQ(run.total_losts, 2);
    EXPECT_EQ(run.cont_encs, 0);
    EXPECT_EQ(run.won_encs, 2);

    // Neither won nor lost (a declined question): no counter moves.
    result = 6;
    // A copy, while run is a reference to the live state. Comparing whole structures catches a
    // change in a counter not named here.
    const arn_run_t keep = run;
    EXPECT_FALSE(ctl.fight());
    EXPECT_EQ(run, keep);
    EXPECT_EQ(saves, 2) << "only wins save";
    ctl.sel = -1;
    EXPECT_FALSE(ctl.fight());
    // Two wins, two losses and one undecided battle make five; the call without a selection adds
    // none.
    EXPECT_EQ(fought.size(), 5u) << "no selection, no battle";
}

TEST_F(ArnWaveTest, TheLastFirstWinRestsAndOpensTheBossFight)
{
    party(2, 3);
    plyr_pty().members[0]->hp = 1;
    arn_run_t& run = arn_state().run;
    ctl.rebuild();
    const size_t n = ctl.wave.size();
    const int32_t day = arn_state().day;
    // Wins everything but the last entry. The boss fight must stay closed after each of these, as
    // one missing bit is enough to hold it back.
    for (size_t i = 0; i + 1 < n; ++i) {
        ctl.sel = static_cast<int32_t>(i);
        ctl.fight();
        EXPECT_FALSE(ctl.next_enabled()) << "after " << i + 1 << " of " << n;
    }
    EXPECT_TRUE(rec.notices.empty());
    ctl.sel = static_cast<int32_t>(n - 1);
    ctl.fight();
    EXPECT_TRUE(ctl.next_enabled());
    // One bit per entry: a wave of five gives (1 << 5) - 1 = 31.
    EXPECT_EQ(run.won_encs, static_cast<int32_t>((1u << n) - 1));
    // The order matters too: the rest is announced before the boss fight.
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"RESTED", "BOSS"}));
    EXPECT_TRUE(rec.has_badge(arn_badge_t::next_wave));
    EXPECT_EQ(arn_state().day, day + 1);
    EXPECT_EQ(run.total_won_encs, static_cast<int32_t>(n));
}

TEST_F(ArnWaveTest, GloryBadgeWhenTheGloryReachesALevelPrice)
{
    struct row_t {
        int32_t before, gain;
        bool badge;
    };
    // The badge goes with landing on a price by a gain. 0 + 2 lands on 2, while 1 + 2 = 3 passes
    // over it and shows none; a total of 8 counts when reached from 6 but not when it was there
    // already and nothing was paid.
    for (const row_t& r : {row_t{0, 2, true}, row_t{1, 2, false}, row_t{6, 2, true}, row_t{8, 0, false}, row_t{40, 10, true}}) {
        arn_state().run.glory_pts = r.before;
        // With the mask cleared, each row is fought as a first win again.
        arn_state().run.won_encs = 0;
        glory_gain = r.gain;
        rec.badges.clear();
        ctl.rebuild();
        ctl.fight();
        EXPECT_EQ(rec.has_badge(arn_badge_t::glory), r.badge) << r.before << " + " << r.gain;
    }
}

TEST_F(ArnWaveTest, NextWaveBossFight)
{
    party(4, 6);
    // Two of these lie in 406..410 and 101 does not, so the new wave should add 2 to the single
    // free supply set below and end at 3.
    arn_state().subs = {406, 408, 101};
    arn_run_t& run = arn_state().run;
    ctl.rebuild();
    // Seven bits cover the largest wave, so the boss fight is open however many entries this seed
    // gives.
    run.won_encs = 0x7F;
    run.diff = 3;
    run.free_supplies = 1;
    const int32_t seed = run.seed;

    rec.answer = false;
    EXPECT_FALSE(ctl.next_wave());
    EXPECT_TRUE(fought.empty()) << "declined: no fight";
    ASSERT_EQ(rec.asked.size(), 1u);
    EXPECT_EQ(rec.asked[0], "<img=npc_faces/arena_master bdr=ico/u_face_bdr_72><dx=16><min_x=cur_x>NEXT?");

    rec.answer = true;
    // A lost boss fight must leave seed and tier alone, so the same wave can be tried again by the
    // call further down.
    result = 3;
    EXPECT_FALSE(ctl.next_wave());
    ASSERT_EQ(fought.size(), 1u);
    EXPECT_EQ(fought[0].flags & 3u, 3u) << "boss and first fight";
    EXPECT_EQ(fought[0].diff, 3) << "hard from party level 5";
    EXPECT_EQ(run.seed, seed);
    EXPECT_EQ(run.tier, 0);

    result = 2;
    EXPECT_TRUE(ctl.next_wave());
    EXPECT_EQ(run.tier, 1);
    EXPECT_NE(run.seed, seed);
    EXPECT_EQ(run.won_encs, 0);
    EXPECT_EQ(run.diff, 0);
    EXPECT_EQ(run.init_pty_lv, 6);
    EXPECT_EQ(run.init_pty_sz, 4);
    EXPECT_EQ(run.free_supplies, 3) << "one per owned one-off 406..410";
    EXPECT_EQ(run.total_won_encs, 1);
    // One rebuild was the test's own at the start; the won boss fight made the other.
    EXPECT_EQ(rec.rebuilds, 2);
    EXPECT_EQ(rec.notices.back(), "RESTED");
    EXPECT_FALSE(ctl.next_enabled());
}

TEST_F(ArnWaveTest, GoldCostsMayLeaveThePurseNegative)
{
    party(2, 4);
    plyr_pty().gold = 5;
    const int32_t c = pty_level_cost();
    // The price has to exceed the purse, or the test would not show that a debt is allowed.
    ASSERT_GT(c, 5);
    EXPECT_EQ(ctl.wave_cost(), 2 * c);
    arn_state().subs = {arn_sub_cheap_wave};
    EXPECT_EQ(ctl.wave_cost(), c) << "one-off 102 halves it";

    rec.answer = false;
    EXPECT_FALSE(ctl.reset(1));
    EXPECT_FALSE(ctl.rest_for_gold());
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 5) << "declined: nothing paid";

    rec.answer = true;
    const int32_t seed = arn_state().run.seed;
    EXPECT_TRUE(ctl.reset(arn_diff_rd));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 5 - c);
    EXPECT_EQ(arn_state().run.diff, arn_diff_rd);
    EXPECT_NE(arn_state().run.seed, seed);
    EXPECT_EQ(rec.rebuilds, 1);
    EXPECT_TRUE(ctl.rest_for_gold());
    // The new wave took c and the rest takes 2 * c, so the one-off halves the wave price but not
    // the rest. With c at 20 the purse would go from 5 to -15 and then to -55.
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 5 - 3 * c);
    EXPECT_EQ(rec.notices.back(), "RESTED");
}

TEST_F(ArnWaveTest, SettingsNeedMoreThanOneGloryPoint)
{
    for (int32_t g : {-5, 0, 1}) {
        arn_state().run.glory_pts = g;
        EXPECT_FALSE(arn_ctl_t::cfg_enabled()) << g;
    }
    arn_state().run.glory_pts = 2;
    EXPECT_TRUE(arn_ctl_t::cfg_enabled());
}

TEST(StripTags, Rows)
{
    struct row_t {
        const char16_t* in;
        const char* want;
    };
    // A bracket inside quotes does not end a tag, so the quoted ] in the url row is skipped with
    // it. Quotes outside tags are dropped, an unclosed tag swallows the rest of the text, and a
    // lone ] stays.
    for (const row_t& r : {row_t{u"[b]x[/b]", "x"}, row_t{u"[url='a]b']c[/url]", "c"}, row_t{u"it's \"so\"", "its so"},
                           row_t{u"", ""}, row_t{u"[color=\"red]\"]hot[/color] stuff", "hot stuff"},
                           row_t{u"open [tag never closed", "open "}, row_t{u"a] b", "a] b"}}) {
        EXPECT_EQ(u8(strip_tags(Str(r.in))), r.want) << u8(Str(r.in));
    }
}

}  // namespace arn_wave_test
