// Generated quests: templates into records, the monthly limit, offers, objectives and their
// counting, the tick's windows, hand-in and abandon, world quests and "qsts.txt".
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "battle_ui/btl_runner.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "story/job_reveal.h"
#include "support/temp_program_dir.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "gui/lv.h"
#include "maps/tmap.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wld_test_util.h"

namespace {

// Generated quest test: a 20 x 20 generated world with sites, the party at 10,10, a bare script
// context, and the quests, the guild and the clock put back afterwards.
class AqstTest : public WldTest {
protected:
    // The base fixture goes first, since the world, the free grid and the sites below are laid
    // over what it prepares. The qualified call runs lua_ex_t's own open, so an override of it in
    // the script context's class is passed over. The fixed world seed and day 1 make the generated
    // choices repeatable from run to run.
    void SetUp() override
    {
        WldTest::SetUp();
        std::vector<std::string> rows(20, std::string(20, '.'));
        gen_rows(rows);
        wld_free_grid().reset(20, 20, 1);
        sites_clear();
        script_context().lua_ex_t::open();
        gen_quest_reset_all();
        game_cmd_queue_clear();
        plyr_wld_pty().pt = {10, 10};
        game_day = 1;
        adv_cfg.wld_seed = 4321;
        guild_st() = guild_state_t();
        // Takes the place of the quest window: it notes the id and mode, then gives the next
        // scripted answer. In these tests -1 is the main button and -3 the second one.
        gen_quest_hooks().dlg = [this](int32_t id, int32_t mode) {
            shown.push_back({id, mode});
            // With no answer left the window closes with -2, which neither accepts, hands in nor
            // abandons. The check also has to come first because front() on an empty vector is
            // undefined.
            if (answers.empty())
                return int32_t(-2);
            const int32_t a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        // Agrees to the confirmation at once, so a test that abandons a quest needs a single -3 in
        // the answers and nothing for the box.
        gen_quest_hooks().confirm = [](const Str&) { return true; };
        gen_quest_hooks().enter_field = [this] { ++fields; };
        gen_quest_hooks().loc_leave = [this] { ++leaves; };
    }
    // Undoes SetUp, taking the old values from the private members. The base fixture comes last,
    // as it came first in SetUp.
    void TearDown() override
    {
        gen_quest_reset_all();
        gen_quest_monthly_ids().clear();
        // 3 is the allowance the loader falls back to without its global, so a test that set
        // another number does not pass it on to the next one.
        gen_quest_upd_n = 3;
        // The hooks hold lambdas that captured this. They must be replaced before the fixture
        // object dies, or a later quest window would call into freed memory.
        gen_quest_hooks() = gen_quest_hooks_t();
        sites_clear();
        game_cmd_queue_clear();
        script_context().close();
        guild_st() = guild_;
        adv_cfg.wld_seed = seed_;
        plyr_wld_pty().pt = pt_;
        plyr_pty().gold = gold_;
        btl_src = src_;
        WldTest::TearDown();
    }
    // Runs a script in the bare context.
    void run(const std::string& src)
    {
        // luaL_loadbuffer leaves the compiled chunk on the stack and pcall(0, 0) runs it with no
        // arguments and no results. A failing ASSERT returns from this helper alone, so the
        // calling test still carries on after it is reported.
        sc_t& sc = script_context();
        ASSERT_EQ(luaL_loadbuffer(sc.L, src.data(), src.size(), "=test"), 0);
        ASSERT_TRUE(sc.pcall(0, 0));
    }
    // Loads the templates and makes the first generation.
    void start(const std::string& db)
    {
        // The order matters: the script fills the global _qsts_db, the loader reads the allowance
        // and the monthly ids from the globals, and the regeneration builds the records. Globals
        // that a later script does not mention keep their value while the context stays open.
        run(db);
        gen_quest_load_db();
        gen_quest_regen_all();
    }
    // Makes a site with exactly the given flags, replacing whatever site_create set. Unless told
    // otherwise it also explores the anchor cell with radius 0, because the choice of a quest's
    // site prefers explored ones.
    wsite_t* site(pt_t at, uint32_t flags, bool explored = true)
    {
        wsite_t* s = site_create(at, 1, 0, Str());
        s->flags = flags;
        if (explored)
            wld_map().explore(at, 0);
        return s;
    }
    // The ids come out in the iteration order of the quest map, and the tests compare them with
    // ascending lists.
    static std::vector<int32_t> ids_of_kind(int32_t kind)
    {
        std::vector<int32_t> out;
        for (const auto& [id, q] : gen_quest_st().map)
            if (q.kind == kind)
                out.push_back(id);
        return out;
    }
    // Looks the site up with find, since operator[] would add an empty entry to the state under
    // test. A site without an entry and one with an empty list both give an empty result.
    static std::vector<int32_t> offers_at(int32_t site)
    {
        auto it = gen_quest_st().offers.find(site);
        return it == gen_quest_st().offers.end() ? std::vector<int32_t>() : it->second;
    }
    // Hands the command straight to the quest handler instead of the queue, so progress changes at
    // once without a tick, and the queue holds just what the quests themselves put there.
    static void post(int32_t code, int32_t a, std::vector<int32_t> list = {})
    {
        game_cmd_t c;
        c.code = code;
        c.a = a;
        c.list = std::move(list);
        gen_quest_on_game_cmd(c);
    }

    temp_program_dir_t prog;
    std::vector<std::pair<int32_t, int32_t>> shown;  // quest windows: id, mode
    std::vector<int32_t> answers;                    // results the windows give, in order
    int32_t fields = 0, leaves = 0;

private:
    // These members are initialised when the fixture is constructed, which googletest does before
    // SetUp, so they hold the values from before SetUp changes them.
    guild_state_t guild_ = guild_st();
    int32_t seed_ = adv_cfg.wld_seed;
    pt_t pt_ = plyr_wld_pty().pt;
    double gold_ = plyr_pty().gold;
    int32_t src_ = btl_src;
};

// Six entries, of which 1 and 7 are usable monthly ones. Entry 2 has its 4 as a string, which is
// reported and not converted; 3 has no "t"; the key x is no positive number; 9 is not a table.
TEST_F(AqstTest, LoaderReadsTheAllowanceAndTheMonthlyIdsAndReportsBadEntries)
{
    // The capture has to exist before the load, since it is the load that writes the lines looked
    // for below.
    debug_capture_t dbg;
    run(R"(_aqsts_upd_n = 5
           _qsts_db = { [1] = { t = 4 }, [2] = { t = "4" }, [3] = {}, [7] = { t = 4 }, x = { t = 4 }, [9] = 12 })");
    gen_quest_load_db();
    EXPECT_EQ(gen_quest_upd_n, 5);
    EXPECT_EQ(gen_quest_monthly_ids(), (std::vector<int32_t>{1, 7}));
    EXPECT_TRUE(dbg.has(u"not a positive number")) << dbg.all();
    EXPECT_TRUE(dbg.has(u"_qsts_db[9]: not a table")) << dbg.all();
    EXPECT_TRUE(dbg.has(u"_qsts_db[2]: \"t\" is not a number")) << dbg.all();
    // A second load without the globals must replace the earlier result: the allowance goes back
    // from 5 to 3 and the id list is emptied, not kept or added to.
    run("_aqsts_upd_n = nil _qsts_db = nil");
    gen_quest_load_db();
    EXPECT_EQ(gen_quest_upd_n, 3) << "the allowance without the global";
    EXPECT_TRUE(gen_quest_monthly_ids().empty());
}

// Mask 4 matches the sites flagged sf_adv_guild and mask 2 the one flagged sf_bank. "bb" names the
// begin site, "ee" the end site, and "be" sets both with one mask.
TEST_F(AqstTest, RecordsTakeKindTextsSitesAndRewardsFromTheirTemplates)
{
    wsite_t* far_guild = site({1, 1}, sf_adv_guild);
    // One step from the party at 10,10 but unexplored, so the guild at 1,1 must win although it is
    // nine cells away on both axes.
    wsite_t* near_hidden = site({11, 11}, sf_adv_guild, false);
    wsite_t* bank = site({14, 10}, sf_bank);
    start(R"(_qsts_db = {
        [1] = { n = "One", d = "Desc", e = "End", f = 3, mf = 7, be = 4, do_mons = 2 },
        [2] = { t = "x", bb = 4, ee = 2, has_g = 10 },
        [3] = { t = 9, ee = 2, g = 100, xp = 100 },
        [4] = { g = 50, xp = 300, axp = 12, itms = "" },
        [5] = { g = 0, xp = -5, axp = 0 },
        [6] = { xp = 2000000000, g = 2000000000 } })");
    const gen_quest_t& q1 = gen_quest_get(1);
    EXPECT_EQ(q1.kind, aqk_plain) << "no \"t\": an ordinary quest";
    EXPECT_EQ(u8(q1.n), "One");
    EXPECT_EQ(u8(q1.d), "Desc");
    EXPECT_EQ(u8(q1.e), "End");
    EXPECT_EQ(q1.flags, 3);
    EXPECT_EQ(q1.map, 7);
    EXPECT_EQ(q1.bsite, far_guild->id) << "an explored site before a nearer unexplored one";
    EXPECT_EQ(q1.esite, far_guild->id) << "\"be\": handed in where it is offered";
    EXPECT_EQ(gen_quest_get(2).kind, aqk_plain) << "\"t\" that is not a number";
    EXPECT_EQ(gen_quest_get(2).esite, bank->id);
    EXPECT_EQ(gen_quest_get(3).kind, 9);
    // Without objectives, a quest with an end site is a walk there.
    ASSERT_EQ(gen_quest_get(3).objs.size(), 1u);
    EXPECT_EQ(gen_quest_get(3).objs[0].type, aot_site);
    EXPECT_EQ(gen_quest_get(3).objs[0].amt, bank->id);
    EXPECT_TRUE(gen_quest_get(4).objs.empty()) << "neither site nor objectives: none at all";
    // Amounts are percentages of a base that the test need not know: quest 3 asks for 100 of both,
    // so its counts are the base. Quest 4's 300 xp must be three times that and its 50 gold half,
    // rounded down. The "axp" amount is taken as it stands, 12.
    const auto& r3 = gen_quest_get(3).rwds;
    const auto& r4 = gen_quest_get(4).rwds;
    ASSERT_EQ(r3.size(), 2u);
    ASSERT_EQ(r4.size(), 3u);
    EXPECT_EQ(r3[0].id, gen_quest_rwd_xp);
    EXPECT_EQ(r3[1].id, gen_quest_rwd_gold);
    EXPECT_EQ(r4[0].id, gen_quest_rwd_xp);
    EXPECT_EQ(r4[0].cnt, r3[0].cnt * 3);
    EXPECT_EQ(r4[1].id, gen_quest_rwd_axp);
    EXPECT_EQ(r4[1].cnt, 12);
    EXPECT_EQ(r4[2].id, gen_quest_rwd_gold);
    EXPECT_EQ(r4[2].cnt, r3[1].cnt * 50 / 100);
    EXPECT_TRUE(gen_quest_get(5).rwds.empty()) << "amounts 0 or below add nothing";
    // 2000000000 percent of the base would overflow 32 bits if multiplied plainly and could turn
    // negative, so the counts are checked for their sign and not for a value.
    for (const itm2_t& it : gen_quest_get(6).rwds)
        EXPECT_GT(it.cnt, 0) << "a huge percentage stays a positive amount, item " << it.id;
    (void)near_hidden;
}

// No mask here can match: 0 and -1 are reported as bad, "x" is no number, and 64 is a valid mask
// that the site, with flags 0, does not carry. All of them must still end at the one site there
// is, so a quest does not go without a place.
TEST_F(AqstTest, MasksThatMatchNoSiteFallBackToTheNearestSiteWithALine)
{
    wsite_t* s = site({12, 10}, 0);
    debug_capture_t dbg;
    start(R"(_qsts_db = { [1] = { bb = 0, ee = -1 }, [2] = { bb = "x" }, [3] = { be = 64 } })");
    EXPECT_EQ(gen_quest_get(1).bsite, s->id);
    EXPECT_EQ(gen_quest_get(1).esite, s->id);
    EXPECT_EQ(gen_quest_get(2).bsite, s->id);
    EXPECT_EQ(gen_quest_get(3).bsite, s->id);
    EXPECT_TRUE(dbg.has(u"site mask \"bb\" is 0")) << dbg.all();
    EXPECT_TRUE(dbg.has(u"site mask \"ee\" is -1")) << dbg.all();
}

// "pre" and "req" name quests that must be done first and "alv" the guild level needed. All
// conditions of a template must hold together: quest 5 has its "pre" but not quest 9, so it stays
// out.
TEST_F(AqstTest, AvailabilityFollowsPreReqAndGuildLevel)
{
    start(R"(_qsts_db = { [1] = {}, [2] = { pre = 1 }, [3] = { req = 1 }, [4] = { alv = 2 },
                          [5] = { pre = 1, req = 9 } })");
    EXPECT_EQ(ids_of_kind(aqk_plain), (std::vector<int32_t>{1}));
    gen_quest_st().done = {1};
    // Clearing the records lets the next generation show what is available now; otherwise quest 1
    // would still be listed from the first one.
    gen_quest_st().map.clear();
    gen_quest_generate();
    EXPECT_EQ(ids_of_kind(aqk_plain), (std::vector<int32_t>{2, 3})) << "1 is done; 5 lacks its \"req\"";
    // This time the records are kept: generating again adds quest 4 beside 2 and 3.
    guild_st().alv = 2;
    gen_quest_generate();
    EXPECT_EQ(ids_of_kind(aqk_plain), (std::vector<int32_t>{2, 3, 4}));
}

// The feature gives 2 uses and the script an allowance of 1, so 3 of the 6 monthly templates
// become records. All share the guild as begin site, which lets the offers there be compared with
// the records directly.
TEST_F(AqstTest, TheMonthlyLimitIsFeatureUsesPlusAllowanceAndHoldsAllMonth)
{
    wsite_t* g = site({10, 10}, sf_adv_guild);
    guild_st().feas = {fea_quests, 2, 2};
    start(R"(_aqsts_upd_n = 1
             _qsts_db = { [11] = { t = 4, be = 4 }, [12] = { t = 4, be = 4 }, [13] = { t = 4, be = 4 },
                          [14] = { t = 4, be = 4 }, [15] = { t = 4, be = 4 }, [16] = { t = 4, be = 4 } })");
    EXPECT_EQ(gen_quest_month_limit(), 3);
    const std::vector<int32_t> first = ids_of_kind(aqk_monthly);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(offers_at(g->id), first);
    // Regenerating on later days of the same month must pick the same three quests, or a player
    // could get new ones by waiting a day.
    for (int32_t day : {2, 15, 29}) {
        game_day = day;
        gen_quest_regen_all();
        EXPECT_EQ(ids_of_kind(aqk_monthly), first) << "day " << day;
    }
    // Two active monthly quests leave one free slot to offer.
    gen_quest_st().my = {first[0], first[1]};
    // The offers are limited by what is left of the month: 3 less 2 active ones leaves 1, and the
    // third quest fills it. With all three active nothing is left to offer.
    gen_quest_rebuild_offers();
    EXPECT_EQ(offers_at(g->id), (std::vector<int32_t>{first[2]}));
    gen_quest_st().my = {first[0], first[1], first[2]};
    gen_quest_rebuild_offers();
    EXPECT_TRUE(offers_at(g->id).empty());
}

// Quest 12 is done and monthly, so the step takes it off the done list and it can come again.
// Quest 1 is done but ordinary and stays done for good. Quest 11 is active and must come through
// with its progress.
TEST_F(AqstTest, TheMonthlyStepReleasesDoneMonthlyQuestsAndErasesUntakenOnes)
{
    site({10, 10}, sf_adv_guild);
    start(R"(_qsts_db = { [11] = { t = 4, be = 4, do_mons = 2 }, [12] = { t = 4, be = 4 }, [1] = { be = 4 } })");
    gen_quest_st().done = {1, 12};
    gen_quest_st().my = {11};
    gen_quest_get(11).objs[0].prg = 1;
    // Quest 12's record is removed by hand to match a quest already handed in; the step then has
    // to build it anew.
    gen_quest_st().map.erase(12);
    gen_quest_monthly();
    EXPECT_EQ(gen_quest_st().done, (std::vector<int32_t>{1}));
    EXPECT_EQ(gen_quest_get(11).objs.size(), 1u) << "an active monthly quest keeps its record";
    EXPECT_EQ(gen_quest_get(11).objs[0].prg, 1);
    EXPECT_TRUE(gen_quest_st().map.count(12)) << "a done monthly quest can be built again";
    // The step has to raise the change counter, because a save into the same slot skips the file
    // while the counter is 0.
    EXPECT_GT(gen_quest_st().changes, 0);
}

// With the switch off no record is made at all. Switched on, a template yields copies numbered
// from its id plus 1 to its id plus 20: 501 to 520 and 701 to 720.
TEST_F(AqstTest, WorldQuestsMakeTwentyCopiesDealtByRoundsOnlyWhileSwitchedOn)
{
    start(R"(_qsts_db = { [500] = { t = 3, do_mons = 1 }, [700] = { t = 3, do_mons = 1 } })");
    EXPECT_TRUE(gen_quest_st().map.empty());
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    const std::vector<int32_t>& l = gen_quest_st().wld_list;
    ASSERT_EQ(l.size(), 40u);
    std::set<int32_t> a, b;
    // Dealing by rounds puts the two templates in turn, so even positions hold copies of 500 and
    // odd ones copies of 700. Copies laid out one template after the other would mix the two sets
    // and fail the checks below.
    for (size_t i = 0; i < l.size(); ++i)
        (i % 2 == 0 ? a : b).insert(l[i]);
    EXPECT_EQ(*a.begin(), 501);
    EXPECT_EQ(*a.rbegin(), 520);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(*b.begin(), 701);
    EXPECT_EQ(*b.rbegin(), 720);
    EXPECT_EQ(b.size(), 20u);
    EXPECT_EQ(gen_quest_get(513).kind, aqk_world);
    EXPECT_EQ(gen_quest_get(513).objs.size(), 1u);
}

// Quest 2 lacks its "pre" and its guild level and is even marked done, yet being active is enough
// to rebuild it. Quest 77 has nothing to be built from, so it leaves the active list and the
// others keep their order.
TEST_F(AqstTest, ActiveIdsWithoutATemplateAreDroppedWithALine)
{
    start(R"(_qsts_db = { [1] = {}, [2] = { pre = 9, alv = 5 }, [3] = { t = 4 } })");
    debug_capture_t dbg;
    // With no allowance and no guild feature the month's limit is 0, so quest 3 can come back only
    // because it is active.
    gen_quest_upd_n = 0;
    gen_quest_st().my = {1, 77, 2, 3};
    gen_quest_st().done = {2};
    gen_quest_st().map.clear();
    gen_quest_generate();
    EXPECT_EQ(gen_quest_st().my, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(gen_quest_st().map.count(2)) << "an active quest is rebuilt whatever its template asks";
    EXPECT_TRUE(gen_quest_st().map.count(3)) << "also a monthly one beyond the month's limit";
    EXPECT_TRUE(dbg.has(u"active quest 77 has no template")) << dbg.all();
}

// Objectives are read in a fixed order of types, whatever the order of the keys.
TEST_F(AqstTest, ObjectivesComeInReadingOrderAndShareTheScratchTexts)
{
    // Gives the mask "dd" = 2 a site to match.
    site({3, 3}, sf_bank);
    start(R"(_qsts_db = { [1] = {
        has_skls = { 4, 5 }, has_itms = "healing_draught,2", dst_pt = { 3, 4 }, dd = 2,
        do_trts = 1, do_trts_tgts = { 3 }, do_trts_gn = "T", do_trts_exit = "Bye",
        do_grps = 2, do_grps_tgts = { 2 }, do_grps_gn = "G",
        do_kill = 1, do_kill_tgts = { 1, 9 }, do_kill_ns = "A|B", do_kill_open = "Hi",
        has_sup = 3, has_rep = 2, has_g = 1, do_traps = 1, do_wqsts = 1, do_jobs = 1, do_dgns = 1,
        do_ress = 1, do_wmons = 1, do_mons = 1 } })");
    const gen_quest_t& q = gen_quest_get(1);
    std::vector<int32_t> types;
    for (const gen_quest_obj_t& o : q.objs)
        types.push_back(o.type);
    // The list of two skills gives two objectives of type 56, one per skill, which is why that
    // type stands twice at the end.
    EXPECT_EQ(types, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 10, 52, 53, 54, 7, 8, 9, 50, 51, 56, 56}))
        << "the item list holds no known item here: no type 55";
    // The objectives are read one after the other into shared texts, and a key that is absent
    // leaves the text of the one before. The kill objective is read first and sets "A|B" and "Hi";
    // the groups then bring only their "gn", so the other two texts carry over.
    const gen_quest_obj_t& grps = q.objs[11];
    EXPECT_EQ(u8(grps.ns), "A|B") << "names carried over from the kill objective";
    EXPECT_EQ(u8(grps.open), "Hi") << "the groups objective reads no opening text: kept";
    EXPECT_EQ(u8(grps.gn), "G");
    const gen_quest_obj_t& trts = q.objs[12];
    EXPECT_EQ(u8(trts.gn), "T");
    EXPECT_EQ(u8(trts.ns), "A|B") << "no \"do_trts_ns\": the kill names stay";
    EXPECT_EQ(u8(trts.exit), "Bye");
    EXPECT_EQ(q.objs[14].pt, (pt_t{3, 4}));
    EXPECT_EQ(q.objs[15].amt, 4);
    EXPECT_EQ(q.objs[16].amt, 5);
}

// An objective with targets needs both its amount and its list key. An empty list counts as
// present and is reported, so code that picks a target from it must be ready for a size of 0.
TEST_F(AqstTest, RequiredListsMissingOrEmpty)
{
    debug_capture_t dbg;
    start(R"(_qsts_db = { [1] = { do_kill = 2 }, [2] = { do_kill_tgts = { 1 } }, [3] = { do_grps = 2, do_grps_tgts = {} },
                          [4] = { do_kill = 1, do_kill_tgts = 5 } })");
    EXPECT_TRUE(gen_quest_get(1).objs.empty()) << "an amount without its list";
    EXPECT_TRUE(gen_quest_get(2).objs.empty()) << "a list without its amount";
    ASSERT_EQ(gen_quest_get(3).objs.size(), 1u) << "an empty list still makes the objective";
    EXPECT_TRUE(gen_quest_get(3).objs[0].tgts.empty());
    EXPECT_TRUE(dbg.has(u"\"do_grps_tgts\" is empty")) << dbg.all();
    ASSERT_EQ(gen_quest_get(4).objs.size(), 1u);
    EXPECT_EQ(gen_quest_get(4).objs[0].tgts, (std::vector<int32_t>{5})) << "one number is a list of one";
    // Its texts and its map name no monster and never divide by the empty list.
    EXPECT_EQ(u8(gen_quest_obj_text(gen_quest_get(3), gen_quest_get(3).objs[0], true)), "0/2 <t=\"\" c=b></t>");
}

// Progress from the game commands: which code counts for which type.
TEST_F(AqstTest, CommandsCountForTheirTypesOnActiveQuestsNotComplete)
{
    // Amounts of 9 keep quest 1 open through the whole table: its most frequent objective, type 1,
    // counts three times. Were it to complete on the way, later rows would count nothing.
    start(R"(_qsts_db = {
        [1] = { do_mons = 9, do_wmons = 9, do_ress = 9, do_dgns = 9, do_jobs = 9, do_wqsts = 9, do_traps = 9,
                do_kill = 9, do_kill_tgts = { 5, 6 }, do_grps = 9, do_grps_tgts = { 7 }, do_trts = 9, do_trts_tgts = { 8 } },
        [2] = { do_mons = 1 }, [3] = { do_mons = 1 } })");
    gen_quest_st().my = {1, 2};
    // The mark is set by hand while the objective stands at 0 of 1, so the test shows that the
    // mark itself stops the counting and not a full amount.
    gen_quest_get(2).state = aqs_complete;
    struct row_t {
        int32_t code, a, src;
        std::vector<int32_t> list;
        std::vector<int32_t> counted;  // objective types of quest 1 that count
    };
    // A battle end counts with result 2 and not with 3, and its source may add a second type: 2
    // adds type 2, and 4 adds type 3. Lists count once however many entries match, as with {5, 6,
    // 9} against the targets 5 and 6, or {8, 8} against 8.
    const row_t rows[] = {
        {gcmd_btl_end, 2, 0, {}, {1}},
        {gcmd_btl_end, 2, 2, {}, {1, 2}},
        {gcmd_btl_end, 2, 4, {}, {1, 3}},
        {gcmd_btl_end, 3, 2, {}, {}},
        {gcmd_dgn_bottom, 0, 0, {}, {4}},
        {gcmd_job_done, 0, 0, {}, {5}},
        {gcmd_done_kind, gcmd_kind_wqst_done, 0, {}, {6}},
        {gcmd_done_kind, gcmd_kind_trap, 0, {}, {10}},
        {gcmd_done_kind, gcmd_kind_btl_mons, 0, {5, 6, 9}, {7}},
        {gcmd_done_kind, gcmd_kind_btl_mons, 0, {9}, {}},
        {gcmd_done_kind, gcmd_kind_btl_mons2, 0, {7}, {8}},
        {gcmd_done_kind, gcmd_kind_treated, 0, {8, 8}, {9}},
        {gcmd_dgn_lyr, 0, 0, {}, {}},
    };
    // Progress adds up from row to row, so the loop takes a snapshot before the command and
    // compares against it, giving the types that moved in this row alone.
    for (const row_t& r : rows) {
        std::vector<int32_t> before;
        for (const gen_quest_obj_t& o : gen_quest_get(1).objs)
            before.push_back(o.prg);
        // The battle's source is a global that the handler consults when the command arrives, so
        // it must be set before the post.
        btl_src = r.src;
        post(r.code, r.a, r.list);
        std::vector<int32_t> counted;
        const auto& objs = gen_quest_get(1).objs;
        for (size_t i = 0; i < objs.size(); ++i) {
            EXPECT_LE(objs[i].prg - before[i], 1) << "code " << r.code << " counts once per objective";
            if (objs[i].prg != before[i])
                counted.push_back(objs[i].type);
        }
        EXPECT_EQ(counted, r.counted) << "code " << std::hex << r.code << std::dec << " a " << r.a << " src " << r.src;
    }
    EXPECT_EQ(gen_quest_get(2).objs[0].prg, 0) << "a complete quest does not count";
    EXPECT_EQ(gen_quest_get(3).objs[0].prg, 0) << "a quest not taken does not count";
}

// The mark is no latch: 150 gold against 100 sets it, and 50 clears it on the next tick. While
// set, the quest is listed at its end site although it is active; quest 2 is listed there as an
// ordinary offer.
TEST_F(AqstTest, CompleteMarksFollowTheObjectivesOnEveryTick)
{
    wsite_t* g = site({10, 10}, sf_adv_guild);
    start(R"(_qsts_db = { [1] = { be = 4, has_g = 100 }, [2] = { be = 4 } })");
    gen_quest_st().my = {1};
    plyr_pty().gold = 150;
    gen_quest_st().last_site = g->id;
    gen_quest_tick();
    EXPECT_TRUE(gen_quest_get(1).state & aqs_complete);
    EXPECT_EQ(offers_at(g->id), (std::vector<int32_t>{1, 2})) << "complete: offered for hand-in at its end site";
    plyr_pty().gold = 50;
    gen_quest_tick();
    EXPECT_FALSE(gen_quest_get(1).state & aqs_complete) << "gold dropped below the amount";
    EXPECT_EQ(gen_quest_check_all(false), 0);
}

// Ten gold against 1 makes both quests complete. No answers are scripted, so the windows close
// with -2 and the quests remain active, yet the third tick must not open quest 1 again: a refused
// hand-in is not asked over and over.
TEST_F(AqstTest, ArrivingAtTheEndSiteOfTwoCompleteQuestsOpensOneHandInPerTick)
{
    wsite_t* g = site({10, 10}, sf_adv_guild);
    start(R"(_qsts_db = { [1] = { be = 4, has_g = 1 }, [2] = { be = 4, has_g = 1 }, [3] = { be = 4 } })");
    plyr_pty().gold = 10;
    gen_quest_st().my = {1, 2};
    gen_quest_st().last_site = 0;
    site_set_current(g);
    gen_quest_tick();
    gen_quest_tick();
    gen_quest_tick();
    // Cleared before the check, as the pointer would otherwise outlive the site, which TearDown
    // removes.
    site_set_current(nullptr);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{1, aqm_hand_in}, {2, aqm_hand_in}}));
}

// Quest 2 becomes available through its "pre" once quest 1 is done. The first round gives it no
// begin site and the second the guild, and in both it must be offered by the next tick. Both
// rounds share one fixture, so quests, sites and windows are cleared at the top.
TEST_F(AqstTest, HandingInOpensTheFollowUpOnTheNextTickWithOrWithoutABeginSite)
{
    for (const char* b_site : {"", "be = 4,"}) {
        gen_quest_reset_all();
        shown.clear();
        sites_clear();
        site({10, 10}, sf_adv_guild);
        start(std::string("_qsts_db = { [1] = { be = 4 }, [2] = { ") + b_site + " pre = 1, ee = 4 } }");
        gen_quest_st().my = {1};
        answers = {-1};
        ASSERT_TRUE(gen_quest_open_dlg(1, aqm_hand_in));
        EXPECT_EQ(gen_quest_st().done, (std::vector<int32_t>{1}));
        EXPECT_FALSE(gen_quest_st().map.count(1)) << "an ordinary quest's record goes";
        // Drops the hand-in window of quest 1, so that shown[0] is the first window the tick
        // opens.
        shown.clear();
        gen_quest_tick();
        ASSERT_FALSE(shown.empty()) << b_site;
        EXPECT_EQ(shown[0], (std::pair<int32_t, int32_t>{2, aqm_offer})) << b_site;
    }
}

// The same answer -3 means two things: in view mode it abandons the quest, after the confirmation,
// and in offer mode it refuses. Both make the window call return false, so the state has to tell
// them apart.
TEST_F(AqstTest, AbandonResetsProgressAndTheQuestIsOfferedAgain)
{
    wsite_t* g = site({10, 10}, sf_adv_guild);
    start(R"(_qsts_db = { [1] = { be = 4, do_mons = 5 } })");
    answers = {-1};
    ASSERT_TRUE(gen_quest_open_dlg(1, aqm_offer));
    EXPECT_EQ(gen_quest_st().my, (std::vector<int32_t>{1}));
    EXPECT_TRUE(offers_at(g->id).empty());
    post(gcmd_btl_end, 2);
    EXPECT_EQ(gen_quest_get(1).objs[0].prg, 1);
    answers = {-3};
    EXPECT_FALSE(gen_quest_open_dlg(1, aqm_view));
    EXPECT_TRUE(gen_quest_st().my.empty());
    EXPECT_EQ(gen_quest_get(1).objs[0].prg, 0);
    EXPECT_EQ(offers_at(g->id), (std::vector<int32_t>{1}));
    // Refusing an offer changes nothing.
    answers = {-3};
    EXPECT_FALSE(gen_quest_open_dlg(1, aqm_offer));
    EXPECT_TRUE(gen_quest_st().my.empty());
}

// The window's look by kind, begin site and mode.
TEST_F(AqstTest, WindowTitlesButtonsAndTheSecondButton)
{
    // The texts come from script globals. The hand-in button is read from the "n" field of the
    // table s_done, while the others are plain strings.
    run(R"(qst_new = "New quest" s_wqst = "World quest: %s" s_acpt = "Accept" ok = "OK" s_view_qst = "Quest"
           s_done_qst = "Quest completed" s_done = { n = "Done" } s_rfs = "Refuse" s_abdn_qst = "Abandon quest")");
    struct row_t {
        int32_t kind, bsite, mode;
        const char* title;
        const char* btn;
        bool second;
        const char* second_text;
        int32_t run;
    };
    // The second button shows when an ordinary quest has a begin site, and for a world quest just
    // while it is offered. Its text is filled in even when it is hidden. An offer without a begin
    // site cannot be refused, unless it is a world quest: it gets a plain OK and the run value
    // 0x400000.
    const row_t rows[] = {
        {2, 5, aqm_offer, "New quest", "Accept", true, "Refuse", 0},
        {2, 0, aqm_offer, "New quest", "OK", false, "Refuse", 0x400000},
        {4, 0, aqm_offer, "New quest", "OK", false, "Refuse", 0x400000},
        {2, 5, aqm_view, "Quest", "OK", true, "Abandon quest", 0},
        {2, 0, aqm_view, "Quest", "OK", false, "Abandon quest", 0},
        {2, 5, aqm_hand_in, "Quest completed", "Done", true, "Abandon quest", 0},
        {3, 0, aqm_offer, "World quest: Wild", "Accept", true, "Refuse", 0},
        {3, 0, aqm_view, "Quest", "OK", false, "Abandon quest", 0},
        {3, 0, aqm_hand_in, "Quest completed", "Done", false, "Abandon quest", 0},
    };
    for (const row_t& r : rows) {
        gen_quest_t q;
        q.kind = r.kind;
        q.bsite = r.bsite;
        q.n = u"Wild";
        const gen_quest_win_t w = gen_quest_window_of(q, r.mode);
        const std::string at = "kind " + std::to_string(r.kind) + " site " + std::to_string(r.bsite) + " mode " +
                               std::to_string(r.mode);
        EXPECT_EQ(u8(w.title), r.title) << at;
        EXPECT_EQ(u8(w.btn), r.btn) << at;
        EXPECT_EQ(w.second_shown, r.second) << at;
        EXPECT_EQ(u8(w.second), r.second_text) << at;
        EXPECT_EQ(w.run, r.run) << at;
    }
}

// Writes a state with progress, cells and done quests, clears it and reads it back. Only the file
// and the templates, which stay in the script context, link the two halves.
TEST_F(AqstTest, SaveThenLoadGivesTheSameQuestsProgressCellsAndMarks)
{
    site({10, 10}, sf_adv_guild);
    start(R"(_qsts_db = { [1] = { be = 4, do_mons = 3, do_traps = 2, has_g = 5 }, [2] = { be = 4, do_mons = 1 },
                          [3] = { be = 4 }, [500] = { t = 3, do_mons = 2 } })");
    plyr_pty().gold = 10;
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    gen_quest_st().my = {1, 2, 505};
    gen_quest_st().done = {3};
    gen_quest_st().wld = {{{4, 5}, 505}, {{6, 7}, 509}};
    gen_quest_get(1).objs[0].prg = 2;
    gen_quest_get(1).objs[1].prg = 1;
    gen_quest_get(505).objs[0].prg = 1;
    gen_quest_check_all(false);
    // The fields above are set directly, which bypasses the change counter, so it is raised by
    // hand; otherwise the save could skip the file.
    gen_quest_st().changes = 1;
    gen_quest_save(prog.dir());
    const std::string text = prog.read("qsts.txt");
    // Progress is kept as pairs of objective type and count: quest 1 has type 1 at 2 and type 10
    // at 1. The gold objective has no count of its own and adds no pair, and quest 2, still at 0,
    // gets no line. Cells are triples of x, y and quest id.
    EXPECT_EQ(text, "my_qsts=1,2,505\ndone_qsts=3\nwld_qsts_on=1\nwld_qsts=4,5,505,6,7,509\n\n[qsts]\n1=1,2,10,1\n505=1,1\n");
    // A copy and not a reference, because the reset on the next line empties the state itself.
    const gen_quest_state_t before = gen_quest_st();
    gen_quest_reset_all();
    gen_quest_load(prog.dir());
    const gen_quest_state_t& after = gen_quest_st();
    EXPECT_EQ(after.my, before.my);
    EXPECT_EQ(after.done, before.done);
    EXPECT_EQ(after.wld_on, 1);
    EXPECT_EQ(after.wld, before.wld);
    for (int32_t id : before.my) {
        const gen_quest_t& a = before.map.at(id);
        const gen_quest_t& b = gen_quest_get(id);
        ASSERT_EQ(a.objs.size(), b.objs.size()) << id;
        for (size_t i = 0; i < a.objs.size(); ++i)
            EXPECT_EQ(a.objs[i].prg, b.objs[i].prg) << id << " objective " << i;
        EXPECT_EQ(a.state, b.state) << id;
    }
}

// An empty list is written as "_", and without any progress the [qsts] section is left out.
TEST_F(AqstTest, TheFileIsWrittenOnlyAfterAChange)
{
    start(R"(_qsts_db = { [1] = {} })");
    gen_quest_st().my = {1};
    gen_quest_st().changes = 1;
    gen_quest_save(prog.dir());
    EXPECT_EQ(prog.read("qsts.txt"), "my_qsts=1\ndone_qsts=_\nwld_qsts_on=0\nwld_qsts=_\n");
    // Overwriting the file by hand makes a further write visible: if the second save wrote
    // anything, "kept" would be gone.
    prog.write("qsts.txt", "kept");
    gen_quest_save(prog.dir());
    EXPECT_EQ(prog.read("qsts.txt"), "kept") << "no change since the last save";
}

// The change counter speaks of the slot written or read last: a save into another slot writes the
// file there even without a change, or that slot would load with its old quests or none.
TEST_F(AqstTest, AnotherSlotGetsTheFileWithoutAChange)
{
    start(R"(_qsts_db = { [1] = {} })");
    // One file in each of the two folders makes them exist before a save goes there.
    prog.write("a/keep", "");
    prog.write("b/keep", "");
    gen_quest_st().my = {1};
    gen_quest_st().changes = 1;
    gen_quest_save(prog.file("a"));
    // The first save has used up the change, so this one writes for the sole reason that folder b
    // is not the one handled last.
    gen_quest_save(prog.file("b"));
    EXPECT_EQ(prog.read("b/qsts.txt"), "my_qsts=1\ndone_qsts=_\nwld_qsts_on=0\nwld_qsts=_\n");
    prog.write("a/qsts.txt", "kept");
    gen_quest_save(prog.file("a"));
    EXPECT_NE(prog.read("a/qsts.txt"), "kept") << "slot A was not the slot written last";
    prog.write("b/qsts.txt", "kept");
    // Reading slot a makes it the current one. The save back into a then has nothing to write and
    // leaves it current, so the save into b must write again.
    gen_quest_load(prog.file("a"));
    gen_quest_save(prog.file("a"));
    gen_quest_save(prog.file("b"));
    EXPECT_NE(prog.read("b/qsts.txt"), "kept") << "slot A was read last";
}

// A bad part of the file costs that part alone; the rest is still read. Progress is matched by
// objective type and not by position, so a template whose objectives were reordered keeps its
// counts.
TEST_F(AqstTest, ReadingTakesProgressByTypeAndRefusesBadParts)
{
    start(R"(_qsts_db = { [1] = { do_mons = 5, do_kill = 3, do_kill_tgts = { 1 }, do_grps = 2, do_grps_tgts = { 2 } },
                          [500] = { t = 3, do_mons = 1 } })");
    debug_capture_t dbg;
    struct row_t {
        const char* text;
        std::vector<int32_t> my;
        size_t cells;
        std::vector<int32_t> prg;  // quest 1's objectives
    };
    // In the first row type 1 gets 4 and type 7 gets 2, while type 8 has no pair and stays 0. In
    // the third, of four cell triples one survives: -1,3 and 3,999 lie outside the 20 x 20 world
    // and 999 has no template. In the fourth, quest 44 is unknown and the lone 1 has no count to
    // go with it.
    const row_t rows[] = {
        {"my_qsts=1\n[qsts]\n1=1,4,7,2\n", {1}, 0, {4, 2, 0}},
        {"my_qsts=1\nwld_qsts_on=1\nwld_qsts=4,5\n", {1}, 0, {0, 0, 0}},
        {"my_qsts=1\nwld_qsts_on=1\nwld_qsts=4,5,505,-1,3,506,3,999,507,8,8,999\n", {1}, 1, {0, 0, 0}},
        {"my_qsts=1,44\n[qsts]\n1=1\nzz=3\n", {1}, 0, {0, 0, 0}},
        {"garbage\n\n[qsts]\n=\n", {}, 0, {0, 0, 0}},
    };
    for (const row_t& r : rows) {
        gen_quest_reset_all();
        gen_quest_file_read(r.text);
        EXPECT_EQ(gen_quest_st().my, r.my) << r.text;
        EXPECT_EQ(gen_quest_st().wld.size(), r.cells) << r.text;
        std::vector<int32_t> prg;
        // The last row leaves quest 1 untaken but still expects its three objectives, so reading
        // must build the records even from a file with nothing usable in it.
        for (const gen_quest_obj_t& o : gen_quest_get(1).objs)
            prg.push_back(gen_quest_active(1) ? o.prg : 0);
        EXPECT_EQ(prg, r.prg) << r.text;
    }
    EXPECT_TRUE(dbg.has(u"not triples")) << dbg.all();
    EXPECT_TRUE(dbg.has(u"outside the world")) << dbg.all();
    EXPECT_TRUE(dbg.has(u"world quest 999 has no template")) << dbg.all();
}

// Placing again deals new cells to the world quests that are not active. The active one keeps its
// cell and progress and moves to the front of the list.
TEST_F(AqstTest, PlacementKeepsTheActiveWorldQuestsCellAndUsesEightToTwelveCells)
{
    start(R"(_qsts_db = { [500] = { t = 3, do_mons = 1 } })");
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    gen_quest_place_wld_qsts();
    const size_t n = gen_quest_st().wld.size();
    EXPECT_GE(n, 8u);
    EXPECT_LE(n, 12u);
    // Copied, because the second placement rebuilds the list this element lives in.
    const gen_quest_cell_t kept = gen_quest_st().wld[3];
    gen_quest_st().my = {kept.id};
    gen_quest_get(kept.id).objs[0].prg = 1;
    gen_quest_place_wld_qsts();
    EXPECT_EQ(gen_quest_st().wld.front(), kept);
    EXPECT_EQ(gen_quest_get(kept.id).objs[0].prg, 1) << "the active one is not reset";
    std::set<std::pair<int32_t, int32_t>> cells;
    // Checks both directions: no cell holds two quests, which the set's insert reports by
    // returning false, and no quest stands on two cells.
    for (const gen_quest_cell_t& c : gen_quest_st().wld) {
        EXPECT_TRUE(cells.insert({c.pt.x, c.pt.y}).second) << "two quests on one cell";
        EXPECT_EQ(std::count_if(gen_quest_st().wld.begin(), gen_quest_st().wld.end(), [&](const gen_quest_cell_t& o) { return o.id == c.id; }), 1);
    }
    // A world of two free cells holds two world quests.
    wld_free_grid().reset(20, 20, 0);
    wld_free_grid().at(1, 1) = 1;
    wld_free_grid().at(2, 2) = 1;
    // With no active quest no cell is held back, so the count depends on the free cells alone: two
    // are free, and the usual minimum of eight gives way to that.
    gen_quest_st().my.clear();
    gen_quest_place_wld_qsts();
    EXPECT_EQ(gen_quest_st().wld.size(), 2u);
}

// The party stands at 10,10, so a world quest put on that cell is the one that entering offers.
// Quest 503 has an objective and leads to its field; 611, a copy of the template 600, has none.
TEST_F(AqstTest, AWorldQuestAcceptedAtItsCellEntersTheFieldOrHandsInWithoutObjectives)
{
    start(R"(_qsts_db = { [500] = { t = 3, do_mons = 1 }, [600] = { t = 3 } })");
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    gen_quest_st().wld = {{{10, 10}, 503}};
    answers = {-1};
    gen_quest_enter_cell();
    EXPECT_EQ(fields, 1);
    EXPECT_TRUE(gen_quest_active(503));
    // Leaving its field map gives it up.
    post(gcmd_btl_end, 2);
    // The battle just counted must be lost again: dropping the quest clears its progress as
    // abandoning does, so it starts from 0 the next time.
    gen_quest_drop();
    EXPECT_FALSE(gen_quest_active(503));
    EXPECT_EQ(gen_quest_get(503).objs[0].prg, 0);
    // Without objectives it is complete at once: the hand-in follows the offer.
    gen_quest_st().wld = {{{10, 10}, 611}};
    shown.clear();
    answers = {-1, -1};
    gen_quest_enter_cell();
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{611, aqm_offer}, {611, aqm_hand_in}}));
    EXPECT_TRUE(gen_quest_st().wld.empty()) << "handing in frees its cell";
    EXPECT_FALSE(gen_quest_active(611));
    EXPECT_TRUE(gen_quest_st().map.count(611)) << "a world quest's record stays for the next placement";
    // The hand-in queues a command of its own, which lets objectives that count finished world
    // quests move. The battle end above went past the queue, so this is the first entry in it.
    auto c = game_cmd_take(false);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->code, gcmd_done_kind);
    EXPECT_EQ(c->a, gcmd_kind_wqst_done);
}

// One battle fulfils the objective while the party is on the quest's map. The tick then both opens
// the hand-in, without a site being reached, and calls the hook that leaves the map.
TEST_F(AqstTest, AWorldQuestCompletedOnItsMapIsHandedInAndTheMapLeft)
{
    start(R"(_qsts_db = { [500] = { t = 3, do_mons = 1 } })");
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    gen_quest_st().wld = {{{10, 10}, 507}};
    gen_quest_st().my = {507};
    post(gcmd_btl_end, 2);
    answers = {-1};
    gen_quest_tick();
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{507, aqm_hand_in}}));
    EXPECT_EQ(leaves, 1);
}

TEST_F(AqstTest, JournalTextsOfTheObjectives)
{
    run(R"(s_mons = "won" s_traps = "traps" s_do_mons = "Win %d battles" s_do_kill = "Defeat %s"
           s_do_grps = "Defeat %d groups of %s" s_do_grps_1 = "Defeat %d group of %s" s_own = "Own"
           s_do_mons_1 = "Win %d battle" s_do_traps = "Deal with %d traps")");
    // Built by hand and not from a template: the texts depend on the fields alone, and the id 7
    // decides which of the kill names is shown.
    gen_quest_t q;
    q.id = 7;
    gen_quest_obj_t mons;
    mons.type = aot_mons;
    mons.prg = 2;
    mons.amt = 5;
    gen_quest_obj_t kill;
    kill.type = aot_kill;
    kill.amt = 1;
    kill.ns = u"Ann|Bob|Cy";
    gen_quest_obj_t grps;
    grps.type = aot_grps;
    grps.amt = 3;
    grps.gn = u"Raiders";
    grps.ns = u"R1|R2";
    EXPECT_EQ(u8(gen_quest_obj_text(q, mons, true)), "2/5 won");
    EXPECT_EQ(u8(gen_quest_obj_text(q, mons, false)), "Win 5 battles");
    EXPECT_EQ(u8(gen_quest_obj_text(q, kill, false)), "Defeat Bob") << "7 modulo 3 names";
    EXPECT_EQ(u8(gen_quest_obj_text(q, kill, true)), "0/1 Bob");
    // The group's own name is the visible text and its members' names go into the tooltip, one to
    // a line, with the separator "|" turned into a line break.
    EXPECT_EQ(u8(gen_quest_obj_text(q, grps, false)), "Defeat 3 groups of <t=\"R1\nR2\" c=b>Raiders</t>");
    grps.amt = 1;
    EXPECT_EQ(u8(gen_quest_obj_text(q, grps, false)), "Defeat 1 group of <t=\"R1\nR2\" c=b>Raiders</t>") << "one group";
    grps.amt = 3;
    // A count of one takes the singular form where the language has one.
    gen_quest_obj_t traps;
    traps.type = aot_traps;
    // s_do_mons_1 is defined and gives the singular for 1, but there is no s_do_traps_1, so the
    // general form is used and reads "1 traps". The tuples hold pointers, so the amount is set on
    // the objects themselves.
    for (const auto& [o, amt, want] : {std::tuple{&mons, 1, "Win 1 battle"}, std::tuple{&mons, 2, "Win 2 battles"},
                                       std::tuple{&traps, 1, "Deal with 1 traps"}}) {
        o->amt = amt;
        EXPECT_EQ(u8(gen_quest_obj_text(q, *o, false)), want) << amt;
    }
    // The loop above left the amount at 2, so it is set back before the progress reaches it.
    mons.amt = 5;
    mons.prg = 5;
    EXPECT_EQ(u8(gen_quest_obj_text(q, mons, true)), "<c=g>5/5 won</c>") << "fulfilled in its colour";
    q.n = u"Name";
    q.kind = 2;
    q.objs = {mons};
    EXPECT_EQ(u8(gen_quest_summary(q)), "<t=#qst_7><ico=ico/qst_2_0> <c=y b>Name</c>\n<ico=ico/_s_chk_1_16> <c=g>5/5 won</c></t>");
}

}  // namespace

namespace {

// A world quest's field map: its kill target, the groups and the parties to treat with.
TEST_F(AqstTest, TheFieldMapOfAWorldQuestHoldsItsTargets)
{
    // The active cell's quest is copy 503. With the targets 5 and 6, 503 modulo 2 is 1, which
    // picks 6. Four groups asked give 6 to 8 on the map, and the two parties to treat with are
    // placed exactly.
    start(R"(_qsts_db = { [500] = { t = 3, mf = 1, do_kill = 1, do_kill_tgts = { 5, 6 },
                                    do_grps = 4, do_grps_tgts = { 7 }, do_trts = 2, do_trts_tgts = { 8 },
                                    do_wqsts = 1 },
                          [600] = { t = 3, do_kill = 1, do_kill_tgts = {} } })");
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    loc_ptys_clear();
    gen_quest_st().wld = {{{10, 10}, 503}};
    loc_map_t m;
    gen_quest_fill_loc_map(m);
    ASSERT_GT(m.width(), 0);
    // Cells whose pass value is not 6 are counted as free; the map gets one further party, with
    // monster 0, per 100 of them, rounded down.
    int32_t kill = 0, grps = 0, trts = 0, extra = 0, free_cells = 0;
    for (int32_t y = 0; y < m.height(); ++y)
        for (int32_t x = 0; x < m.width(); ++x)
            free_cells += m.pass_at(x, y) != 6;
    for (const auto& p : loc_ptys()) {
        EXPECT_EQ(p->qst, 503);
        // The kill target is told from the rest of its band by bit 1 of the encounter flags.
        // Members of the band with the same monster but without the bit match none of the branches
        // and are not counted.
        if (p->mon == 6 && (p->enc.flags & 1))
            ++kill;  // 503 modulo two targets picks the second; it leads its band
        else if (p->mon == 7)
            ++grps;
        else if (p->mon == 8)
            ++trts;
        else if (p->mon == 0)
            ++extra;
    }
    EXPECT_EQ(kill, 1);
    EXPECT_GE(grps, 6);
    EXPECT_LE(grps, 8);
    EXPECT_EQ(trts, 2);
    EXPECT_EQ(extra, free_cells / 100);
    // An empty target list places nothing and divides by nothing.
    loc_ptys_clear();
    gen_quest_st().wld = {{{10, 10}, 601}};
    loc_map_t m2;
    gen_quest_fill_loc_map(m2);
    EXPECT_TRUE(loc_ptys().empty());
    loc_ptys_clear();
}

// An objective of a groups is met on its field by a + a/2 to 2a groups, whatever the draws: an odd
// amount reaches its top too, and a single group may come as two.
TEST_F(AqstTest, TheFieldHoldsFromOneAndAHalfToTwiceTheGroupsAsked)
{
    struct row_t {
        int32_t amt, lo, hi;
    };
    // With whole-number halves an amount of 1 gives 1 + 0 = 1 to 2, 2 gives 2 + 1 = 3 to 4, and 3
    // gives 3 + 1 = 4 to 6.
    const row_t rows[] = {{1, 1, 2}, {2, 3, 4}, {3, 4, 6}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.amt);
        gen_quest_reset_all();
        start("_qsts_db = { [500] = { t = 3, mf = 1, do_grps = " + std::to_string(r.amt) +
              ", do_grps_tgts = { 7 } } }");
        gen_quest_st().wld_on = 1;
        gen_quest_generate();
        gen_quest_st().wld = {{{10, 10}, 503}};
        std::set<int32_t> seen;
        // Sixty fixed seeds make the draws repeatable and are enough to meet each count in the
        // range. Comparing the whole set catches both a count outside the bounds and one that is
        // never drawn. The parties are cleared first, or the groups of earlier seeds would be
        // counted again.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            loc_ptys_clear();
            crt_srand(seed);
            loc_map_t m;
            gen_quest_fill_loc_map(m);
            const auto& ps = loc_ptys();
            seen.insert(int32_t(std::count_if(ps.begin(), ps.end(), [](const auto& p) { return p->mon == 7; })));
        }
        std::set<int32_t> want;
        for (int32_t n = r.lo; n <= r.hi; ++n)
            want.insert(n);
        EXPECT_EQ(seen, want);
    }
    loc_ptys_clear();
}

}  // namespace

namespace {

// Where an owned amount or a count becomes enough.
TEST_F(AqstTest, ObjectivesAreFulfilledFromTheirAmountOn)
{
    plyr_pty_t& p = plyr_pty();
    // TearDown puts the gold back but neither of these two, so the test keeps and restores them
    // itself.
    const int32_t rep = p.rep, sup = p.sup;
    struct row_t {
        int32_t type, amt, have;
        bool done;
    };
    // Reaching the amount is enough, and going past it is fine. An amount of 0 is fulfilled at
    // once for a counted type, but a site objective without a site and the unknown type 99 are not
    // fulfilled even at 0 of 0.
    const row_t rows[] = {
        {aot_gold, 100, 99, false}, {aot_gold, 100, 100, true}, {aot_rep, 5, 4, false}, {aot_rep, 5, 5, true},
        {aot_sup, 3, 2, false},     {aot_sup, 3, 3, true},      {aot_mons, 2, 1, false}, {aot_mons, 2, 2, true},
        {aot_traps, 1, 5, true},    {aot_kill, 0, 0, true},     {aot_site, 0, 0, false}, {99, 0, 0, false},
    };
    for (const row_t& r : rows) {
        gen_quest_obj_t o;
        o.type = r.type;
        o.amt = r.amt;
        // The same number goes into all the places an objective may look at, so a row need not say
        // which one its type reads.
        p.gold = r.have;
        p.rep = r.have;
        p.sup = r.have;
        o.prg = r.have;
        EXPECT_EQ(gen_quest_obj_done(o), r.done) << "type " << r.type << " amount " << r.amt << " having " << r.have;
    }
    p.rep = rep;
    p.sup = sup;

    // A skill objective holds when the best total in the skill is above 4.
    const pty_roll_hooks_t keep = pty_roll_hooks();
    for (auto [best, done] : {std::pair{3, false}, {4, false}, {5, true}, {12, true}}) {
        // The value is captured under a new name of its own because C++17 does not let a lambda
        // capture a structured binding directly.
        pty_roll_hooks().npc_best_skl = [best = best](int32_t) { return best; };
        gen_quest_obj_t o;
        o.type = aot_skl;
        o.amt = 9999;  // a skill no member has: the followers' best counts
        EXPECT_EQ(gen_quest_obj_done(o), done) << "best total " << best;
    }
    // Put back so that later tests do not get the last fixed skill total.
    pty_roll_hooks() = keep;
}

}  // namespace

namespace {

// The list follows the active ids, 2 before 1, and leaves out quest 3, which was not taken. A
// quest without objectives still has the line break after its name, and several objectives are
// joined by commas on one line.
TEST_F(AqstTest, TheJournalListsTheActiveQuestsWithTheirObjectives)
{
    run(R"(s_mons = "won" s_traps = "traps")");
    start(R"(_qsts_db = { [1] = { n = "First", do_mons = 2, do_traps = 1 }, [2] = { n = "Second" }, [3] = { n = "Not taken" } })");
    gen_quest_st().my = {2, 1};
    gen_quest_get(1).objs[0].prg = 1;
    const std::vector<gen_quest_log_item_t> items = gen_quest_log_items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 2) << "in the order taken";
    EXPECT_EQ(u8(items[0].text), "<c=y f=b++>Second</c>\n");
    EXPECT_EQ(items[1].id, 1);
    EXPECT_EQ(u8(items[1].text), "<c=y f=b++>First</c>\n1/2 won, 0/1 traps");
    EXPECT_EQ(u8(items[1].icon), "ico/qst_2_0");
    lv_t l;
    gen_quest_log_fill(l);
    ASSERT_EQ(l.count(), 2);
    // Each row carries its quest's id as its value, which links a chosen row back to the quest.
    EXPECT_EQ(l.item_at(0)->value, 2);
    EXPECT_EQ(l.item_at(1)->value, 1);
}

}  // namespace

namespace {

// A target site's area revealed around its border, unless its cell is known already.
TEST_F(AqstTest, RevealingASiteExploresAroundItsAreaUnlessItIsKnown)
{
    // Created unexplored, so that whatever is known afterwards comes from the reveal.
    wsite_t* s = site({10, 10}, 0, false);
    const int32_t side = site_rect(*s).w;
    // With a width of 0 the near cell would be the anchor itself, and the test would say nothing
    // about the radius.
    ASSERT_GE(side, 1);
    const pt_t near{10 - side, 10}, far{1, 18};
    job_reveal_site(s->id, false);
    EXPECT_TRUE(wld_map().is_explored(10, 10));
    EXPECT_TRUE(wld_map().is_explored(near.x, near.y)) << "the area's width as the radius";
    EXPECT_FALSE(wld_map().is_explored(far.x, far.y));
    // With the check, a known anchor cell reveals nothing more.
    wsite_t* t = site({3, 3}, 0);
    // This site's anchor is explored by the helper, which is what makes it known. The cell checked
    // lies one width to the side and two widths down, outside the single cell the helper explored.
    const int32_t side_t = site_rect(*t).w;
    job_reveal_site(t->id, true);
    EXPECT_FALSE(wld_map().is_explored(3 + side_t, 3 + side_t + side_t)) << "nothing revealed around a known site";
    job_reveal_site(999, false);  // no such site: nothing
}

}  // namespace
