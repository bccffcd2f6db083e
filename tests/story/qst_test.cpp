// Scripted quests: the step of their states, the game commands, the false destinations, the
// journal's mark-up, "qsts.txt" and hostile callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "battle_ui/btl_runner.h"
#include "story/story_bind.h"
#include "units/save/u_game_vars.h"
#include "base/game_cmd.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "gui/wnd_kit.h"
#include "support/hook_census_gen.h"
#include "units/ui/u_pty_tip.h"
#include "units/units_bind.h"
#include "battle/loop/btl_loop.h"
#include "base/path.h"
#include "rules/session.h"
#include "rules/slot_lost.h"
#include "story/qst.h"
#include "story/qst_keys.h"
#include "units/party/u_pty.h"
#include "scenes/town_svc.h"
#include "scenes/town_trade.h"
#include "world/pty_travel.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace {

// Quest test: a bare script context, the quest state, the party's gold and the world kind put back.
class QstTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        world_kind = wk_fixed;
        game_cmd_queue_clear();
        qst_reset_all();
        qst_st().keys.clear();
        qst_show_hook() = [this](int32_t id, int32_t mode) { shown.push_back({id, mode}); };
        old_log = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { logged.push_back(u8(s)); };
        qst_world_hooks().arrived = [this](int32_t site) { return site == here; };
    }
    void TearDown() override
    {
        qst_reset_all();
        qst_st().keys.clear();
        qst_show_hook() = nullptr;
        qst_world_hooks() = qst_world_hooks_t();
        msg_log_hook() = old_log;
        plyr_pty().gold = 0;
        game_cmd_queue_clear();
        world_kind = world_kind_t(adv2_);
        save_ver = ver_;
        LuaTest::TearDown();
    }
    // Runs the quest table and builds the keys.
    void load(std::string_view src)
    {
        ASSERT_TRUE(run(src));
        qst_load_keys();
    }
    // The codes waiting in the queue, taken out.
    std::vector<int32_t> drain()
    {
        std::vector<int32_t> codes;
        while (auto c = game_cmd_take(false))
            codes.push_back(c->code);
        return codes;
    }
    // State, stage and action of a quest as "state/stage/act".
    std::string where(int32_t id)
    {
        const qst_t& q = qst_get(id);
        return std::to_string(q.state) + "/" + std::to_string(q.stage) + "/" + std::to_string(q.act);
    }

    std::vector<std::pair<int32_t, int32_t>> shown;  // quest windows: id, mode
    std::vector<std::string> logged;                  // message-log lines
    int32_t here = 0;                                 // the site the party arrived at
    std::function<void(const Str&)> old_log;
    int adv2_ = world_kind;
    int32_t ver_ = save_ver;
};

// Two stages: a message once the gold is there, then a visit.
constexpr const char* two_stages = R"(
qsts = { [7] = { k = "seven", n = "Seven", d = "Desc.", flags = 2,
                 { n = "Pay", d = "Pay up.", chk_gold = 100, chk_wins = 2, msg = "Paid." },
                 { n = "Go", d = "Go there.", dst_site = 5 } } })";

TEST_F(QstTest, StatesStepThroughBothStagesAndFinish)
{
    load(two_stages);
    EXPECT_EQ(qst_key_id("seven"), 7);
    EXPECT_EQ(qst_key_id("eight"), 0);
    EXPECT_TRUE(qst_grant(7, gcmd_flags_show));
    EXPECT_FALSE(qst_grant(7, gcmd_flags_show)) << "granted once";
    EXPECT_EQ(qst_st().my, std::vector<int32_t>{7});
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{7, 0}}));
    EXPECT_EQ(drain(), std::vector<int32_t>{gcmd_journal_changed});

    // (step, expected state/stage/act, codes posted, changes counted)
    qst_tick();
    EXPECT_EQ(where(7), "0/0/0") << "nothing holds: no change";
    EXPECT_TRUE(drain().empty());
    plyr_pty().gold = 100;
    qst_tick();
    EXPECT_EQ(qst_get(7).done_cnt, 1) << "one of two checks";
    EXPECT_EQ(drain(), std::vector<int32_t>{gcmd_journal_changed});
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("Pay"), std::string::npos) << "the update names the stage";
    game_cmd_t won;
    won.code = gcmd_btl_end;
    won.a = btl_res::won;
    qst_on_game_cmd(won);
    qst_on_game_cmd(won);
    drain();
    qst_tick();
    EXPECT_EQ(where(7), "2/0/0") << "all hold: the action runs in the same step";
    EXPECT_EQ(drain(), (std::vector<int32_t>{gcmd_journal_changed, gcmd_show_text}));
    EXPECT_TRUE(qst_st().msg_pending);
    qst_tick();
    EXPECT_EQ(where(7), "2/0/0") << "waits for the message";
    qst_st().msg_pending = false;
    qst_tick();
    EXPECT_EQ(where(7), "3/0/0");
    qst_tick();
    EXPECT_EQ(where(7), "0/1/0") << "next stage";
    EXPECT_EQ(drain(), (std::vector<int32_t>{gcmd_journal_changed, gcmd_qst_stage})) << "flags bit 1 announces";
    here = 5;
    qst_tick();
    EXPECT_EQ(where(7), "3/1/0") << "no actions: state 3 for the next step";
    qst_tick();
    EXPECT_EQ(where(7), "4/1/0") << "finished on the last stage";
    EXPECT_EQ(drain(), (std::vector<int32_t>{gcmd_journal_changed, gcmd_journal_changed, gcmd_qst_done}));
    game_cmd_t done;
    done.code = gcmd_qst_done;
    done.a = 7;
    plyr_pty().gold = 0;
    qst_on_game_cmd(done);
    EXPECT_TRUE(qst_st().my.empty());
    EXPECT_EQ(shown.back(), (std::pair<int32_t, int32_t>{7, 2}));
    EXPECT_TRUE(qst_has(7)) << "the record stays";
    qst_on_game_cmd(done);
    EXPECT_EQ(shown.size(), 2u) << "finishing twice does nothing";
}

TEST_F(QstTest, UnknownQuestStartsAndEndsOnItsOneEmptyStage)
{
    load("qsts = { [3] = 'not a table' }");
    for (int32_t id : {0, 3, 2000000000}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(qst_grant(id, gcmd_flags_quiet));
        ASSERT_EQ(qst_get(id).stages.size(), 1u);
        qst_tick();
        qst_tick();
        EXPECT_EQ(qst_get(id).state, qs_done);
        qst_finish(id);
        EXPECT_TRUE(qst_st().my.empty());
    }
}

TEST_F(QstTest, LostBattleKeepsWaitingAndWinsCountByKey)
{
    load(R"(qsts = { [9] = { { btl = "ambush" },
                             { chk_wins = 3, win_enc = "troll", clr_sites = { 999 } } } })");
    qst_grant(9, gcmd_flags_quiet);
    qst_tick();
    EXPECT_EQ(where(9), "2/0/0");
    qst_st().last_btl = btl_res::lost;
    qst_tick();
    EXPECT_EQ(where(9), "2/0/0") << "a lost battle leaves the quest waiting";
    qst_st().last_btl = btl_res::won;
    qst_tick();
    qst_tick();
    EXPECT_EQ(where(9), "0/1/0");
    // (result, key, wins count, troll count)
    const struct { int32_t res; const char* key; int32_t wins, troll; } rows[] = {
        {btl_res::lost, "troll", 0, 0}, {btl_res::won, "", 1, 0}, {btl_res::won, "troll", 2, 1}, {btl_res::won, "orc", 3, 1}};
    for (const auto& r : rows) {
        game_cmd_t c;
        c.code = gcmd_btl_end;
        c.a = r.res;
        c.s1 = StrA(r.key);
        qst_on_game_cmd(c);
        const auto& chks = qst_get(9).stages[1].chks;
        EXPECT_EQ(chks[0].count, r.wins) << r.key;
        EXPECT_EQ(chks[1].count, r.troll) << r.key;
    }
}

TEST_F(QstTest, FalseDestinationsShowTheirMessageOnceAndOnlyTheFirst31)
{
    std::string sites = "1";
    for (int i = 2; i <= 40; ++i)
        sites += "," + std::to_string(i);
    load("qsts = { [4] = { { dst_sites = {" + sites + "}, false_dst_msg = 'Wrong place.' } } }");
    qst_grant(4, gcmd_flags_quiet);
    drain();
    // (site arrived at, message shown)
    const struct { int32_t site; bool msg; } rows[] = {{2, true}, {2, false}, {32, true}, {33, false}, {40, false}};
    for (const auto& r : rows) {
        here = r.site;
        qst_tick();
        std::vector<int32_t> codes = drain();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), gcmd_show_text), r.msg ? 1 : 0) << "site " << r.site;
    }
    here = 1;
    qst_tick();
    const std::vector<int32_t> codes = drain();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), gcmd_show_text), 0) << "the true site is no false one";
    EXPECT_EQ(qst_get(4).state, qs_next) << "the true site ends the checks";
}

// A new stage counts its checks from none: a check that already holds when the stage begins is
// reported as progress of the new stage.
TEST_F(QstTest, ANewStageReportsTheChecksThatAlreadyHold)
{
    load(R"(qsts = { [8] = { n = "Eight", d = "D.",
                 { n = "Pay", d = "D.", chk_gold = 100, chk_wins = 1 },
                 { n = "Carry", d = "D.", chk_gold = 100, dst_site = 5 } } })");
    qst_grant(8, gcmd_flags_quiet);
    plyr_pty().gold = 100;
    qst_tick();
    ASSERT_EQ(qst_get(8).done_cnt, 1);
    game_cmd_t won;
    won.code = gcmd_btl_end;
    won.a = btl_res::won;
    qst_on_game_cmd(won);
    for (int i = 0; i < 3 && qst_get(8).stage == 0; ++i)
        qst_tick();
    ASSERT_EQ(where(8), "0/1/0");
    EXPECT_EQ(qst_get(8).done_cnt, 0) << "the count starts again";
    logged.clear();
    qst_tick();
    EXPECT_EQ(qst_get(8).done_cnt, 1);
    ASSERT_EQ(logged.size(), 1u) << "the gold already held counts for the new stage";
    EXPECT_NE(logged.back().find("Carry"), std::string::npos);
}

// Supplies hold from the asked amount on; a send-to check holds only on arrival and with every
// other check of the stage holding.
TEST_F(QstTest, SuppliesBoundaryAndSendToNeedsTheOthers)
{
    const int32_t keep = plyr_pty().sup;
    for (auto [sup, holds] : {std::pair{3, false}, {4, true}, {5, true}}) {
        plyr_pty().sup = sup;
        qst_chk_t c;
        c.kind = qck_sups;
        c.value = 4;
        EXPECT_EQ(qst_chk_holds(c), holds) << "supplies " << sup << " of 4";
    }
    plyr_pty().sup = keep;

    qst_stage_t st;
    st.chks.resize(2);
    st.chks[0].kind = qck_send_to;
    st.chks[0].value = 5;
    st.chks[1].kind = qck_gold;
    st.chks[1].value = 100;
    struct row_t {
        int32_t site, gold, n;
        std::vector<bool> each;
    };
    const row_t rows[] = {{5, 100, 2, {true, true}}, {5, 99, 0, {false, false}}, {4, 100, 1, {false, true}},
                          {4, 0, 0, {false, false}}};
    for (const row_t& r : rows) {
        here = r.site;
        plyr_pty().gold = r.gold;
        std::vector<bool> each;
        EXPECT_EQ(qst_stage_fulfilled(st, &each), r.n) << "at " << r.site << " with " << r.gold;
        EXPECT_EQ(each, r.each) << "at " << r.site << " with " << r.gold;
    }
}

// The game's own world cell: a quest's cell is reached only when the journey ends on it, not
// while passing through it.
TEST_F(QstTest, AWorldCellIsReachedOnlyWhereTheJourneyEnds)
{
    world_kind = wk_generated;  // cells, not pixels (put back by TearDown)
    wld_pty_t& p = plyr_wld_pty();
    const wld_pty_t keep = p;
    const std::vector<pt_t> path = wld_travel_path;
    const int32_t idx = wld_travel_idx;
    qst_chk_t c;
    c.kind = qck_dst_pt;
    c.pt = {4, 5};
    struct row_t {
        const char* what;
        pt_t at;
        std::vector<pt_t> path;
        bool holds;
    };
    const row_t rows[] = {{"stopped on the cell", {4, 5}, {}, true},
                          {"passing through it", {4, 5}, {{4, 5}, {5, 5}}, false},
                          {"stopped beside it", {3, 5}, {}, false}};
    for (const row_t& r : rows) {
        wld_pty_set_cell(p, r.at);
        wld_travel_path = r.path;
        wld_travel_idx = 0;
        EXPECT_EQ(qst_chk_holds(c), r.holds) << r.what;
    }
    p = keep;
    wld_travel_path = path;
    wld_travel_idx = idx;
}

TEST_F(QstTest, JournalMarkupOfTheCurrentStage)
{
    load(R"(qst_chk_types = { [1] = { f = "Gather %s gold" }, [7] = { f = "Win %s" } }
            qsts = { [5] = { n = "Q", d = "D", { n = "A", d = "Da", chk_gold = 50 },
                                               { n = "B", d = "Db", chk_gold = 10, chk_wins = 2 } },
                     [6] = { n = "H", flags = 4, { n = "S", chk_gold = 1 } } })");
    qst_grant(5, gcmd_flags_quiet);
    qst_grant(6, gcmd_flags_quiet);
    qst_t& q = qst_get(5);
    q.stage = 1;
    plyr_pty().gold = 30;
    EXPECT_EQ(u8(qst_log_text()),
              "<t=#qst_5><ico=ico/qst_main> Q\n"
              "<x=16> <ico=ico/qst_sub> B\n"
              "<x=16> <ico=ico/qst_chk_1> Gather <c=ty>10</c> gold<r><c=tb8>30</c><c=ta>/10</c></r>\n"
              "<x=16> <ico=ico/qst_chk_0> Win <c=ty>2</c><r><c=tb8>0</c><c=ta>/2</c></r>\n"
              "</t>\n"
              "<t=#qst_6><ico=ico/qst_main> H\n</t>\n");
    EXPECT_EQ(u8(qst_stage_list(q, false, false)),
              "D\n\n<b c=ta><ico=ico/qst_sub>1. A</b>\n<b c=ty hr=b><ico=ico/qst_sub>2. B</b>\nDb");
    const std::string done = u8(qst_win_text1(q, 2));
    EXPECT_EQ(done.find("qst_chk_0"), std::string::npos) << "mode 2 shows every check fulfilled: " << done;
}

TEST_F(QstTest, FileWritesOnlyAfterAChangeAndRestoresStagesAndCounts)
{
    load(R"(qsts = { [1004] = { { n = "one" }, { n = "two", chk_wins = 5, win_enc = "x", chk_gold = 99 } } })");
    const Str folder = Str(prog.path().u16string().c_str());
    const std::filesystem::path file = prog.path() / "qsts.txt";
    qst_grant(1004, gcmd_flags_quiet);
    qst_save(folder);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(qst_st().changes, 0);
    qst_st().changes = 1;
    EXPECT_EQ(qst_file_text(), "my_qsts=1004\n\n[qsts]\n1004=0,0,0,0,0,{}\n");
    std::filesystem::remove(file);
    qst_st().changes = 0;
    std::ofstream(file) << "x";
    qst_save(folder);
    EXPECT_EQ(std::filesystem::file_size(file), 1u) << "no change, file there: not written again";

    qst_reset_all();
    qst_file_read("my_qsts=1004\n\n[qsts]\n1004=1,0,0,0,2,{3,1}\n");
    const qst_t& q = qst_get(1004);
    EXPECT_EQ(where(1004), "0/1/0");
    EXPECT_EQ(q.done_cnt, 2);
    ASSERT_EQ(q.stages[1].chks.size(), 3u);
    // Checks in creation order: chk_gold, chk_wins, win_enc.
    EXPECT_EQ(q.stages[1].chks[0].count, 3);
    EXPECT_EQ(q.stages[1].chks[1].count, 1);
    EXPECT_EQ(q.stages[1].chks[2].count, 0);
}

// Each slot keeps the quests of its own last save: a quest saved unfinished in slot A, finished and
// rewarded, saved into slot B and then over A again must leave A finished too; a skipped file would
// let A's loading run the quest (and pay its reward) a second time. Loading a slot and saving it
// again without a change still leaves its file alone.
TEST_F(QstTest, EachSlotKeepsTheQuestsOfItsLastSaveAndARewardIsPaidOnce)
{
    load(R"(qsts = { [1004] = { gold = 40, { n = "one" } } })");
    prog.write("a/keep", "");
    prog.write("b/keep", "");
    const Str a = prog.file("a"), b = prog.file("b");
    // Runs the quests until nothing is left to do, finishing as the command handler does.
    auto play = [] {
        for (int32_t t = 0; t < 8; ++t) {
            qst_tick();
            while (auto c = game_cmd_take(false))
                qst_on_game_cmd(*c);
        }
    };
    plyr_pty().gold = 1000;
    qst_grant(1004, gcmd_flags_quiet);
    qst_save(a);
    play();
    ASSERT_EQ(plyr_pty().gold, 1040) << "the reward once";
    ASSERT_TRUE(qst_st().my.empty());
    qst_save(b);
    qst_save(a);
    EXPECT_EQ(prog.read("a/qsts.txt"), prog.read("b/qsts.txt")) << "slot A saved again after the quest's end";

    // Slot A loaded (its party with the reward already paid): the quest does not run again.
    qst_reset_all();
    game_cmd_queue_clear();
    ASSERT_TRUE(qst_load(a));
    play();
    EXPECT_EQ(plyr_pty().gold, 1040) << "the reward paid again after loading slot A";
    EXPECT_TRUE(qst_st().my.empty());

    prog.write("a/qsts.txt", "x");
    qst_save(a);
    EXPECT_EQ(prog.read("a/qsts.txt"), "x") << "no change since slot A was read: not written again";
    qst_save(b);
    EXPECT_NE(prog.read("b/qsts.txt"), "x");
}

TEST_F(QstTest, DamagedFileLinesAreSkippedOrMendedAndNothingElseIsLost)
{
    load(R"(qsts = { [1] = { { msg = "m" } }, [2] = { { n = "a" }, { n = "b", chk_wins = 1 } } })");
    debug_capture_t dbg;
    // (file text, expected "state/stage/act" of quest 2, developer line)
    const struct { const char* text; const char* q2; bool dev; } rows[] = {
        {"my_qsts=2\n[qsts]\n2=1,0,0,0\n1=0,0,2,0,0,{}\n", "0/0/0", true},
        {"my_qsts=2\n[qsts]\n2={\n", "0/0/0", true},
        {"my_qsts=2\n[qsts]\n2=7,0,2,0,0,{1}\n", "0/0/0", false},
        {"my_qsts=2\n[qsts]\n2=1,-4,9,0,0,{\n", "0/1/0", false},
        {"my_qsts=2\n[qsts]\n2=1,0,0,0,0,{9,9,9,9}\n", "0/1/0", false},
        {"my_qsts=2,2,x\n[qsts]\nabc=1\n", "0/0/0", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        qst_reset_all();
        dbg.lines.clear();
        qst_file_read(r.text);
        EXPECT_EQ(where(2), r.q2);
        EXPECT_EQ(!dbg.lines.empty(), r.dev) << dbg.all();
    }
    qst_reset_all();
    qst_file_read("my_qsts=2,1\n[qsts]\n2=1,0,4,0,0,{}\n1=0,5,2,0,0,{}\n");
    EXPECT_EQ(qst_get(2).state, qs_check) << "a finished quest still in the journal checks again";
    EXPECT_EQ(where(1), "2/0/5");
    qst_tick();
    EXPECT_EQ(qst_get(1).state, qs_next) << "an action past the list has nothing to wait for";
}

TEST_F(QstTest, LoadWithoutFileGrantsTheFirstQuestAndOldVersionsGainTheirQuests)
{
    const Str folder = Str(prog.path().u16string().c_str());
    EXPECT_TRUE(qst_load(folder));
    std::vector<game_cmd_t> cmds;
    while (auto c = game_cmd_take(false))
        cmds.push_back(*c);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].code, gcmd_grant_qst);
    EXPECT_EQ(cmds[0].a, qst_first_id);
    EXPECT_EQ(cmds[0].b, gcmd_flags_show);

    // A damaged file kept aside held the journal: its first quest is not granted again.
    std::ofstream(prog.path() / "qsts.txt.bad") << "my_qsts=1\n[qsts]\n1=";
    EXPECT_TRUE(qst_load(folder));
    EXPECT_FALSE(game_cmd_take(false).has_value()) << "the first quest granted again over a damaged journal";
    std::filesystem::remove(prog.path() / "qsts.txt.bad");
    // A journal the slot's index listed and that is gone: the same.
    slot_lost_files() = {path_join(folder, Str(u"qsts.txt"))};
    EXPECT_TRUE(qst_load(folder));
    slot_lost_files().clear();
    EXPECT_FALSE(game_cmd_take(false).has_value()) << "the first quest granted again over a journal the index lost";

    std::ofstream(prog.path() / "qsts.txt") << "my_qsts=_\n\n[qsts]\n1006=0,0,4,0,0,{}\n";
    // (save version, quests granted quietly)
    const struct { int32_t ver; std::vector<int32_t> ids; } rows[] = {
        {12, {1008, 1009, 1011}}, {14, {1011}}, {15, {}}};
    for (const auto& r : rows) {
        qst_reset_all();
        save_ver = r.ver;
        EXPECT_TRUE(qst_load(folder));
        std::vector<int32_t> ids;
        while (auto c = game_cmd_take(false)) {
            EXPECT_EQ(c->code, gcmd_grant_qst);
            EXPECT_EQ(c->b, gcmd_flags_quiet);
            ids.push_back(c->a);
        }
        EXPECT_EQ(ids, r.ids) << "version " << r.ver;
    }
}

TEST_F(QstTest, HostileCallbacksWriteOneLineAndTheQuestGoesOn)
{
    load(R"(qsts = {
      [1] = { on_start = function() error("boom") end, { n = "s" } },
      [2] = { on_start = function() while true do end end, { n = "s" } },
      [3] = { { n = "s", on_done2 = function() local t = nil; return t.x end } } })");
    debug_capture_t dbg;
    for (int32_t id : {1, 2}) {
        dbg.lines.clear();
        EXPECT_TRUE(qst_grant(id, gcmd_flags_quiet));
        EXPECT_EQ(dbg.lines.size(), 1u) << dbg.all();
        EXPECT_TRUE(dbg.has(u"quest " + std::u16string(id == 1 ? u"1" : u"2") + u" on_start")) << dbg.all();
        EXPECT_EQ(qst_st().my.back(), id) << "granted all the same";
        if (id == 1)
            EXPECT_TRUE(dbg.has(u"test:")) << "the error's file and line: " << dbg.all();
    }
    dbg.lines.clear();
    qst_grant(3, gcmd_flags_quiet);
    qst_tick();
    qst_tick();
    EXPECT_EQ(qst_get(3).state, qs_done) << "the stage ended as if the callback returned";
    EXPECT_EQ(dbg.lines.size(), 1u) << dbg.all();
    EXPECT_TRUE(dbg.has(u"quest 3 on_done2")) << dbg.all();
}

}  // namespace

namespace {

// The fixed-world handler on the real wiring: the script requests reach it only in the fixed world,
// and a scripted battle runs with fleeing refused, the old setting put back.
class QstCmdTest : public QstTest {
protected:
    void SetUp() override
    {
        QstTest::SetUp();
        story_bind();
        game_mode = gm_adv;
    }
    void TearDown() override
    {
        game_mode = mode_;
        game_vars().no_flee = flee_;
        QstTest::TearDown();
    }
    // The story's binds fill the world's, the towns' and the adventure's hooks too.
    hook_state_guard_t hooks_;  // every hook, put back afterwards
    game_mode_t mode_ = game_mode;
    int32_t flee_ = game_vars().no_flee;
};

// The month's regeneration spares a site that a quest's current stage asks to clear.
TEST_F(QstCmdTest, ASiteToClearIsHeldForTheQuest)
{
    const site_hooks_t sites = site_hooks();
    story_bind();
    load(R"(qsts = { [9] = { { chk_wins = 3, clr_sites = { 999 } } } })");
    qst_grant(9, gcmd_flags_quiet);
    qst_tick();
    wsite_t s;
    s.id = 999;
    ASSERT_TRUE(site_hooks().qst_holds_site);
    EXPECT_TRUE(site_hooks().qst_holds_site(s));
    s.id = 998;
    EXPECT_FALSE(site_hooks().qst_holds_site(s));
    site_hooks() = sites;
}

// A site that an active stage with flags bit 0 travels to takes the arrival over: a "dst_site", or
// the first of "dst_sites"; a small site so reached counts as visited, and the entry stops.
TEST_F(QstCmdTest, TheDestinationOfAnActiveStageTakesTheArrivalOver)
{
    const site_hooks_t sites = site_hooks();
    story_bind();
    load(R"(qsts = { [9] = { { flags = 1, dst_site = 999 } }, [10] = { { flags = 1, dst_sites = { 997, 996 } } },
                     [11] = { { dst_site = 995 } } })");
    for (int32_t id : {9, 10, 11})
        qst_grant(id, gcmd_flags_quiet);
    ASSERT_TRUE(site_hooks().qst_names_site);
    const struct {
        int32_t site;
        bool named;
    } rows[] = {{999, true}, {997, true}, {996, false}, {995, false}, {998, false}};
    for (const auto& r : rows) {
        wsite_t s;
        s.id = r.site;
        EXPECT_EQ(site_hooks().qst_names_site(s), r.named) << r.site;
    }
    wsite_t small;
    small.id = 999;
    small.type = 8;
    EXPECT_FALSE(site_on_arrive(small)) << "the quest handles the arrival";
    EXPECT_NE(small.flags & sf_visited, 0u);
    small.id = 998;
    small.flags = 0;
    EXPECT_TRUE(site_on_arrive(small));
    EXPECT_EQ(small.flags & sf_visited, 0u);
    site_hooks() = sites;
}

TEST_F(QstCmdTest, ScriptRequestsAreTheFixedWorldsOnly)
{
    game_cmd_t give;
    give.code = gcmd_give_itms;
    give.a = gcmd_flags_quiet;
    for (int world : {1, 0}) {
        world_kind = world_kind_t(world);
        qst_st().itms_pending = true;
        app_cmd_default(give);
        EXPECT_EQ(qst_st().itms_pending, world == 1) << "world " << world;
    }
}

TEST_F(QstCmdTest, ScriptedBattleRefusesFleeingAndKeepsItsResult)
{
    int32_t flee_seen = -1;
    btl_run_hooks().fill_scripted = [&](const StrA&, enc_spec_t&, btl_map_req_t&, const mon_grp_req_t&) {
        flee_seen = game_vars().no_flee;
        return false;  // no such encounter: counted as won without a battle
    };
    game_vars().no_flee = 0;
    game_cmd_t run_enc;
    run_enc.code = gcmd_run_enc;
    run_enc.s1 = StrA("nowhere");
    qst_st().last_btl = 0;
    qst_on_game_cmd(run_enc);
    EXPECT_EQ(flee_seen, 1);
    EXPECT_EQ(game_vars().no_flee, 0) << "put back";
    EXPECT_EQ(qst_st().last_btl, btl_res::won);
}

}  // namespace

namespace {

// Property: the quest of two stages played tick by tick ends the same whichever tick it is saved
// and loaded at (the queue's requests are played as the frame would play them).
TEST_F(QstTest, SaveAndLoadAtAnyTickEndsTheSame)
{
    load(two_stages);
    struct end_t {
        std::string where;
        std::vector<int32_t> my;
        int32_t finished_at = -1;
        bool operator==(const end_t&) const = default;
    };
    auto play = [&](int32_t reload_at) {
        qst_reset_all();
        game_cmd_queue_clear();
        plyr_pty().gold = 0;
        here = 0;
        qst_grant(7, gcmd_flags_quiet);
        end_t e;
        for (int32_t t = 0; t < 24; ++t) {
            if (t == 3) plyr_pty().gold = 100;
            if (t == 9) here = 5;
            if (t == 5) {
                game_cmd_t won;
                won.code = gcmd_btl_end;
                won.a = btl_res::won;
                qst_on_game_cmd(won);
                qst_on_game_cmd(won);
            }
            if (t == reload_at) {
                qst_st().changes = 1;
                const std::string text = qst_file_text();
                qst_reset_all();
                qst_file_read(text);
            }
            qst_tick();
            while (auto c = game_cmd_take(false)) {
                if (c->code == gcmd_show_text)
                    qst_st().msg_pending = false;
                if (c->code == gcmd_qst_done && e.finished_at < 0) {
                    qst_finish(c->a);
                    e.finished_at = t;
                }
            }
        }
        e.where = where(7);
        e.my = qst_st().my;
        return e;
    };
    const end_t plain = play(-1);
    ASSERT_EQ(plain.where, "4/1/0");
    ASSERT_TRUE(plain.my.empty());
    for (int32_t k = 0; k < 24; ++k) {
        const end_t e = play(k);
        EXPECT_EQ(e.where, plain.where) << "saved at tick " << k;
        EXPECT_EQ(e.my, plain.my) << "saved at tick " << k;
        EXPECT_GE(e.finished_at, 0) << "saved at tick " << k;
    }
}

}  // namespace

namespace {

// A window runs frames; a game loaded meanwhile resets the quests, and the grant or finish that
// opened the window touches nothing of the new game.
TEST_F(QstTest, AGameLoadedWhileTheWindowIsOpenLeavesTheNewQuestsAlone)
{
    load(R"(qsts = { [7] = { gold = 25, { n = "s" } } })");
    qst_show_hook() = [](int32_t, int32_t) { qst_reset_all(); };
    EXPECT_FALSE(qst_grant(7, gcmd_flags_show));
    EXPECT_TRUE(qst_st().my.empty());
    EXPECT_FALSE(qst_has(7));
    qst_grant(7, gcmd_flags_quiet);
    qst_finish(7);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 0) << "no reward into the loaded game";
    EXPECT_TRUE(qst_st().map.empty());
}

}  // namespace

namespace qst_steps_test {

// The quest step against the rows of the rules: the states each tick passes through, the commands
// each action posts and the wait each one holds, the grant's window and log by the flags, the
// stage change's announcement, and a finish's rewards and follow-up quest.
class QstStepsTest : public QstTest {
protected:
    // The commands waiting in the queue, taken out, without the journal's change notes.
    std::vector<game_cmd_t> take()
    {
        std::vector<game_cmd_t> out;
        while (auto c = game_cmd_take(false))
            if (c->code != gcmd_journal_changed)
                out.push_back(*c);
        return out;
    }
    // Ticks once and gives the quest's "state/stage/act".
    std::string tick(int32_t id)
    {
        qst_tick();
        return where(id);
    }
};

// A stage's actions run one after another in the order of their keys, each posting its command and
// holding the quest in state 2 until its own wait is over; between two actions the quest passes
// state 3 and state 1, one tick each.
TEST_F(QstStepsTest, ActionsRunInTheirOrderEachHoldingTheQuestUntilItsWaitIsOver)
{
    load(R"(qsts = { [3] = { k = "three", { n = "All", add_itms = "potion,2", talk2 = "t2", msg2 = "Two.",
                                                   btl = "ambush", talk = "t1", msg = "One.", stip_on_me = "Hey." } } })");
    std::vector<std::string> bubbles;
    qst_world_hooks().bubble = [&](const Str& text) { bubbles.push_back(u8(text)); };
    ASSERT_TRUE(qst_grant(3, gcmd_flags_quiet));
    take();
    // (action, code posted (0: the bubble), s1, s2, a, the wait it holds)
    enum wait_t { none, msg, tlk, btl, itms };
    const struct {
        int32_t code;
        const char *s1, *s2;
        int32_t a;
        wait_t wait;
    } rows[] = {{0, "", "Hey.", 0, none},          {0xB00A, "", "One.", 1, msg},   {0xB00B, "t1", "", 0, tlk},
                {0xB012, "ambush", "", 0, btl},    {0xB00A, "", "Two.", 1, msg},   {0xB00B, "t2", "", 0, tlk},
                {0xB011, "potion,2", "", 31, itms}};
    for (int32_t act = 0; act < 7; ++act) {
        const auto& r = rows[act];
        SCOPED_TRACE("action " + std::to_string(act));
        const std::string at = "/0/" + std::to_string(act);
        if (act == 0) {
            EXPECT_EQ(tick(3), "2" + at) << "no checks: the first action runs in the granting tick's step";
        } else {
            EXPECT_EQ(tick(3), "3/0/" + std::to_string(act - 1)) << "the wait is over";
            EXPECT_EQ(tick(3), "1" + at) << "the next action";
            EXPECT_EQ(tick(3), "2" + at) << "it runs";
        }
        const std::vector<game_cmd_t> cmds = take();
        if (r.code == 0) {
            EXPECT_TRUE(cmds.empty());
            ASSERT_FALSE(bubbles.empty());
            EXPECT_EQ(bubbles.back(), r.s2);
            continue;
        }
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].code, r.code);
        EXPECT_EQ(std::string(cmds[0].s1.c_str()), r.s1);
        EXPECT_EQ(u8(cmds[0].s2), r.s2);
        EXPECT_EQ(cmds[0].a, r.a);
        EXPECT_EQ(tick(3), "2" + at) << "waits";
        switch (r.wait) {
        case msg: qst_st().msg_pending = false; break;
        case tlk: qst_st().tlk_pending = false; break;
        case btl:
            qst_st().last_btl = btl_res::lost;
            EXPECT_EQ(tick(3), "2" + at) << "a lost battle keeps it waiting";
            qst_st().last_btl = btl_res::won;
            break;
        case itms: qst_st().itms_pending = false; break;
        case none: break;
        }
    }
    EXPECT_EQ(tick(3), "3/0/6");
    EXPECT_EQ(tick(3), "4/0/0") << "after the last action of the last stage: finished on that stage";
    const std::vector<game_cmd_t> cmds = take();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].code, 0xB00D);
    EXPECT_EQ(cmds[0].a, 3);
}

// Granting: the window opens with grant flag bit 0 and the log message comes with bit 2, neither
// for a hidden quest (flags bit 2); every grant counts a change and posts 0xB00F.
TEST_F(QstStepsTest, TheGrantsWindowAndLogFollowTheGrantFlagsAndTheHiddenFlag)
{
    // (quest flags, grant flags, window, log message)
    const struct {
        int32_t qflags, gflags;
        bool window, log;
    } rows[] = {{0, 31, true, true}, {0, 12, false, true}, {0, 1, true, false}, {0, 0, false, false},
                {4, 31, false, false}, {4, 12, false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE("quest flags " + std::to_string(r.qflags) + ", grant flags " + std::to_string(r.gflags));
        qst_reset_all();
        load("qsts = { [5] = { n = 'Five', flags = " + std::to_string(r.qflags) + ", { n = 'Go', chk_gold = 1 } } }");
        shown.clear();
        logged.clear();
        game_cmd_queue_clear();
        ASSERT_TRUE(qst_grant(5, r.gflags));
        EXPECT_EQ(shown == (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}), r.window);
        EXPECT_EQ(shown.empty(), !r.window);
        EXPECT_EQ(!logged.empty(), r.log);
        EXPECT_EQ(qst_st().changes, 1);
        EXPECT_EQ(drain(), std::vector<int32_t>{0xB00F});
        EXPECT_EQ(where(5), "0/0/0") << "the first stage begins";
    }
}

// A new stage shows "qst_updated_c" with its name, and is announced (0xB00E, the window in mode 1)
// only when the quest's flags have bit 1.
TEST_F(QstStepsTest, ANewStageIsLoggedAndAnnouncedOnlyWhenTheQuestSaysSo)
{
    // (quest flags, announced)
    for (auto [flags, announced] : {std::pair{2, true}, {0, false}}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        qst_reset_all();
        load("qsts = { [6] = { n = 'Six', flags = " + std::to_string(flags) +
             ", { n = 'First' }, { n = 'Second', chk_gold = 1000000 } } }");
        ASSERT_TRUE(qst_grant(6, gcmd_flags_quiet));
        take();
        logged.clear();
        shown.clear();
        EXPECT_EQ(tick(6), "3/0/0") << "no checks, no actions: state 3 for the next step";
        EXPECT_EQ(tick(6), "0/1/0");
        const std::vector<game_cmd_t> cmds = take();
        ASSERT_EQ(cmds.size(), announced ? 1u : 0u);
        if (announced) {
            EXPECT_EQ(cmds[0].code, 0xB00E);
            qst_on_game_cmd(cmds[0]);
            EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{6, 1}}));
        }
        ASSERT_EQ(logged.size(), 1u) << "the log message of the new stage";
        EXPECT_NE(logged.back().find("Second"), std::string::npos) << logged.back();
        EXPECT_EQ(qst_get(6).done_cnt, 0);
        EXPECT_EQ(tick(6), "0/1/0") << "the new stage checks";
    }
}

// The note of a quest (new, updated, done) opens together with the quest window, 320 high and
// centred on the screen: the note stands wholly above the window's title line.
TEST_F(QstStepsTest, TheQuestNoteStandsAboveTheQuestWindow)
{
    load("qsts = { [6] = { n = 'Six', flags = 2, { n = 'First' }, { n = 'Second' } } }");
    ASSERT_TRUE(qst_grant(6, gcmd_flags_quiet));
    const sz_t scr = ui_screen_size();
    const int32_t win_top = (scr.h - 320) / 2;
    for (int32_t mode : {0, 1, 2}) {
        qst_log_msg(6, mode);
        auto* n = dynamic_cast<text_ani_t*>(ani_mgr().last_added());
        ASSERT_NE(n, nullptr) << "mode " << mode;
        // Its lower half: the 32-pixel icon of the line and the band's margin.
        EXPECT_LE(n->pt.y + 32, win_top) << "mode " << mode << ", screen height " << scr.h;
        ani_remove_by_key(ani_key_centre_notice);
    }
}

// Finishing: the window in mode 2, the gold, the follow-up quest granted with flags 31 (0xB00C),
// the quest's "on_done" function called, and the id out of the journal.
TEST_F(QstStepsTest, AFinishGivesTheGoldGrantsTheNextQuestAndCallsOnDone)
{
    load(R"(qsts = { [7] = { k = "seven", gold = 25, next_qst = "eight",
                             on_done = function() done_calls = (done_calls or 0) + 1 end, { n = "s" } },
                     [8] = { k = "eight", { n = "t", chk_gold = 1000000 } } })");
    ASSERT_TRUE(qst_grant(7, gcmd_flags_quiet));
    plyr_pty().gold = 10;
    EXPECT_EQ(tick(7), "3/0/0");
    EXPECT_EQ(tick(7), "4/0/0");
    std::vector<game_cmd_t> cmds = take();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].code, 0xB00D);
    shown.clear();
    qst_on_game_cmd(cmds[0]);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{7, 2}}));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 35);
    EXPECT_TRUE(qst_st().my.empty());
    const int h = push("done_calls");
    EXPECT_EQ(lua_tointeger(sc.L, -1), 1) << "on_done once";
    lua_settop(sc.L, h);
    cmds = take();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].code, 0xB00C);
    EXPECT_EQ(cmds[0].a, 8);
    EXPECT_EQ(cmds[0].b, 31);
    qst_on_game_cmd(cmds[0]);
    EXPECT_EQ(qst_st().my, std::vector<int32_t>{8});
    EXPECT_EQ(shown.back(), (std::pair<int32_t, int32_t>{8, 0}));
    qst_finish(7);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 35) << "a finished quest gives nothing again";
}

}  // namespace qst_steps_test

namespace qst_bubble_test {

// Quest bubble test: the toolkit and a bare script context in an adventure, with the units' bind
// function in place as the program makes it; every hook it fills is put back afterwards.
class QstBubbleTest : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        script_context().lua_ex_t::open();
        world_kind = wk_fixed;
        game_mode = gm_adv;
        game_cmd_queue_clear();
        qst_reset_all();
        qst_st().keys.clear();
        qst_show_hook() = [](int32_t, int32_t) {};
        units_bind();
    }
    void TearDown() override
    {
        qst_reset_all();
        qst_st().keys.clear();
        game_cmd_queue_clear();
        script_context().close();
        world_kind = world_kind_t(adv2_);
        game_mode = mode_;
        WndKit::TearDown();
    }
    std::string where(int32_t id)
    {
        const qst_t& q = qst_get(id);
        return std::to_string(q.state) + "/" + std::to_string(q.stage) + "/" + std::to_string(q.act);
    }

private:
    hook_state_guard_t hooks_;
    int adv2_ = world_kind;
    game_mode_t mode_ = game_mode;
};

// The speech bubble is the party tip: the quest waits while it is up, whatever else comes in,
// and goes on once a click reaches the program's input hook.
TEST_F(QstBubbleTest, TheQuestWaitsForTheBubbleUntilAClickTakesItDown)
{
    ASSERT_EQ(luaL_dostring(script_context().L,
                            "qsts = { [9] = { k = 'nine', n = 'Nine', d = 'D.', "
                            "{ n = 'Look', d = 'Look.', stip_on_me = 'Where am I?' }, "
                            "{ n = 'Next', d = 'Next.', dst_site = 77 } } }"),
              0);
    qst_load_keys();
    ASSERT_TRUE(qst_grant(9, 0));
    qst_tick();
    qst_tick();
    ASSERT_TRUE(pty_tip_visible());
    EXPECT_EQ(where(9), "2/0/0") << "the bubble's action is waiting";
    app_msg_hook(ui_msg_t{UI_MOUSE_MOVE, 5, 5}, nullptr);
    for (int i = 0; i < 3; ++i)
        qst_tick();
    EXPECT_TRUE(pty_tip_visible()) << "moving the mouse leaves it up";
    EXPECT_EQ(where(9), "2/0/0");
    app_msg_hook(ui_msg_t{UI_LBTN_DOWN, 5, 5}, nullptr);
    EXPECT_FALSE(pty_tip_visible());
    qst_tick();
    qst_tick();
    EXPECT_EQ(where(9), "0/1/0") << "the next stage once the bubble is down";
}

}  // namespace qst_bubble_test
