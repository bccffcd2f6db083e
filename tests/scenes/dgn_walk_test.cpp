// Tests of walking a dungeon layer drawn as ASCII rows, with scripted checks, battles and skill
// attempts: where walks stop with the stop options on and off, lost fights and a wiped-out party,
// traps and chests, the time a walk takes, and the rooms' cursors, pictures and tooltips.
#include "scenes/dgn_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/clock.h"
#include "base/game_cmd.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_runner.h"
#include "gui/log.h"
#include "rules/rconst.h"
#include "scenes/dgn_scene.h"
#include "scenes/dgn_site.h"
#include "scenes/scn_opts.h"
#include "scenes/skl_op.h"
#include "scenes/token_ani.h"
#include "support/bundled_texts_test.h"
#include "support/dgn_ascii.h"
#include "support/hook_census_gen.h"
#include "units/make/u_encounter_units.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace {

// A line of rooms: A (the party), B, C, D joined by corridors; E hangs below D through a chest
// corridor cell and a trap corridor cell.
const std::vector<std::string> line = {
    "AA--BB--CC--DD",
    "AA..BB..CC..DD",
    "............c.",
    "............t.",
    "...........EEE",
};

// The marker offsets seen by the frames of token slides, and whether a walk was running then.
struct dgn_frame_t {
    pt_t ofs;
    bool moving;
};
std::vector<dgn_frame_t> dgn_frames;
void dgn_record_frame(bool) { dgn_frames.push_back({dgn_token_ofs(), dgn_moving()}); }

class DgnWalkTest : public ::testing::Test {
protected:
    wsite_t* s = nullptr;
    std::vector<int32_t> results;     // scripted battle results, in order
    std::vector<int32_t> outcomes;    // scripted skill-attempt outcome bits, in order
    std::vector<skl_req_t> attempts;  // the attempts asked for
    int32_t fights = 0;
    int32_t skill = 100;              // the party's best total in every skill
    bool wipe_on_fight = false;

    void SetUp() override
    {
        results.clear();
        outcomes.clear();
        attempts.clear();
        fights = 0;
        skill = 100;
        wipe_on_fight = false;
        sites_clear();
        opts_ = {stop_on_monsters_found, stop_on_room_unknown, stop_on_chest_found, stop_on_trap_found, show_skl_anis};
        stop_on_monsters_found = stop_on_room_unknown = stop_on_chest_found = stop_on_trap_found = show_skl_anis = 0;
        s = site_create({10, 10}, 5, 0, Str(u"Crypt"));
        s->level = 2;
        s->dgn_mon = dgn_cfg_t{2, 14, 5};
        site_set_current(s);
        loc_id = s->id;
        loc_lyr = 1;
        dgn_from_rows(dgn_cur_map(), line, {{'B', dgn_monsters}, {'C', dgn_monsters}, {'D', dgn_monsters}});
        loc_pt = {0, 0};
        dgn_cur_map().reveal_room_at(loc_pt);
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        plyr_pty().clear();
        join(std::move(u));
        dgn_walk_hooks_t& h = dgn_walk_hooks();
        h.pause = [](int32_t) {};
        h.best_skill = [this](int32_t) { return skill; };
        h.fight = [this](const enc_spec_t&, const btl_map_req_t& req) {
            EXPECT_EQ(req.tpl, 1310);
            EXPECT_EQ(req.flags, 64);
            ++fights;
            if (wipe_on_fight)
                for (unit_t* m : plyr_pty().alive())
                    m->hp = 0;
            const size_t i = size_t(fights - 1);
            return i < results.size() ? results[i] : 2;
        };
        h.attempt = [this](const skl_req_t& r) {
            attempts.push_back(r);
            const size_t i = attempts.size() - 1;
            return i < outcomes.size() ? outcomes[i] : 0;
        };
        game_cmd_queue_clear();
        crt_srand(5);
        // Cases that run SetUp again keep the frame found before the first.
        if (token_frame_hook() != &dgn_record_frame)
            keep_frame_ = token_frame_hook();
        token_frame_hook() = &dgn_record_frame;
        dgn_frames.clear();
        keep_spd_ = spd_ani_lv;
    }
    void TearDown() override
    {
        dgn_walk_hooks() = dgn_walk_hooks_t{};
        stop_on_monsters_found = opts_[0];
        stop_on_room_unknown = opts_[1];
        stop_on_chest_found = opts_[2];
        stop_on_trap_found = opts_[3];
        show_skl_anis = opts_[4];
        token_frame_hook() = keep_frame_;
        spd_ani_lv = keep_spd_;
        plyr_pty().clear();
        site_set_current(nullptr);
        sites_clear();
        loc_id = 0;
        loc_lyr = 0;
        loc_pt = pt_none;
        game_cmd_queue_clear();
    }
    dgn_room_t& room(char c) { return dgn_room_of(dgn_cur_map(), line, c); }
    static pt_t anchor(const dgn_room_t& r) { return {r.area.x, r.area.y}; }

private:
    std::array<int32_t, 5> opts_{};
    token_frame_fn keep_frame_ = nullptr;
    int32_t keep_spd_ = 0;
};

TEST_F(DgnWalkTest, StopsAtTheFirstLostFight)
{
    results = {2, 3, 2};
    EXPECT_EQ(dgn_walk_to(anchor(room('D'))), 1);
    EXPECT_EQ(fights, 2);
    EXPECT_EQ(loc_pt, (pt_t{7, 0})) << "before C, on the corridor";
    EXPECT_EQ(room('B').state & (dgs_explored | dgs_defeated), dgs_explored | dgs_defeated);
    EXPECT_EQ(room('C').state & (dgs_noticed | dgs_explored | dgs_unknown), dgs_noticed);
    EXPECT_EQ(room('D').state & dgs_explored, 0u);
    EXPECT_FALSE(dgn_moving());
}

TEST_F(DgnWalkTest, StopOptionsOnAndOff)
{
    struct row_t {
        const char* what;
        int32_t on_monsters, on_unknown, skill;
        int32_t fights;
        pt_t at;
        uint32_t b_state;  // B's noticed and unknown bits
    };
    const row_t rows[] = {
        {"all off, monsters seen", 0, 0, 100, 3, {12, 0}, dgs_noticed},
        {"all off, nothing made out", 0, 0, pty_no_skl, 3, {12, 0}, dgs_unknown},
        {"stop when monsters are seen", 1, 0, 100, 0, {3, 0}, dgs_noticed},
        {"stop at an unknown room", 0, 1, pty_no_skl, 0, {3, 0}, dgs_unknown},
        {"stop at an unknown room, monsters seen", 0, 1, 100, 3, {12, 0}, dgs_noticed},
    };
    for (const row_t& r : rows) {
        SetUp();
        stop_on_monsters_found = r.on_monsters;
        stop_on_room_unknown = r.on_unknown;
        skill = r.skill;
        dgn_walk_to(anchor(room('D')));
        EXPECT_EQ(fights, r.fights) << r.what;
        EXPECT_EQ(loc_pt, r.at) << r.what;
        EXPECT_EQ(room('B').state & (dgs_noticed | dgs_unknown), r.b_state) << r.what;
        if (r.fights == 0) {
            // The next click fights the room noticed before, without a new check.
            dgn_walk_to(anchor(room('B')));
            EXPECT_EQ(fights, 1) << r.what;
            EXPECT_EQ(loc_pt, anchor(room('B'))) << r.what;
        }
        TearDown();
    }
}

// Spotting the monsters of the next room: the best total takes 20 against site level + level / 5
// + 9 (no spread); the walk stops either way, with the room noticed or unknown.
TEST_F(DgnWalkTest, MonsterDetectionAgainstTheSiteLevel)
{
    const int32_t amp = rc::dc_amp;
    struct row_t {
        int32_t level, skill;
        bool seen;
    };
    const row_t rows[] = {{2, -9, true},   {2, -10, false}, {10, 1, true}, {10, 0, false},
                          {25, 19, true},  {25, 18, false}, {0, -10, true}, {0, -11, false}};
    for (const row_t& r : rows) {
        SetUp();
        rc::dc_amp = 0;
        stop_on_monsters_found = stop_on_room_unknown = 1;
        s->level = r.level;
        skill = r.skill;
        dgn_walk_to(anchor(room('D')));
        EXPECT_EQ(room('B').state & (dgs_noticed | dgs_unknown), r.seen ? dgs_noticed : dgs_unknown)
            << "level " << r.level << ", skill " << r.skill;
        TearDown();
    }
    rc::dc_amp = amp;
}

// The game's own best total: only a standing member with the skill spots; nobody with it fails at
// once, whatever the level.
TEST_F(DgnWalkTest, OnlyAStandingMemberWithTheSkillSpots)
{
    const int32_t amp = rc::dc_amp;
    struct row_t {
        const char* what;
        int32_t level;
        int32_t ranks;  // the second member's spot ranks (-1: no entry)
        int32_t hp;     // the second member's hit points
        bool seen;
    };
    const row_t rows[] = {{"nobody has the skill", 0, -1, 10, false},
                          {"a member with 30 ranks", 10, 30, 10, true},
                          {"the one with the skill has fallen", 10, 30, 0, false}};
    for (const row_t& r : rows) {
        SetUp();
        dgn_walk_hooks().best_skill = nullptr;
        rc::dc_amp = 0;
        stop_on_monsters_found = stop_on_room_unknown = 1;
        s->level = r.level;
        auto u = std::make_unique<unit_t>();
        u->hp = r.hp;
        if (r.ranks >= 0)
            u->skls[dgn_skl_spot] = skl_ent_t{dgn_skl_spot, r.ranks};
        join(std::move(u));
        dgn_walk_to(anchor(room('D')));
        EXPECT_EQ(room('B').state & (dgs_noticed | dgs_unknown), r.seen ? dgs_noticed : dgs_unknown) << r.what;
        TearDown();
    }
    rc::dc_amp = amp;
}

// The game's own fight: a monster room's battle goes to the battle runner on the dungeon's map
// template (1310, kind 64); won, the room is cleared and the party counts a win. The battle
// itself is scripted below the runner: the party's first order fells every foe.
TEST_F(DgnWalkTest, ARoomsBattleGoesToTheBattleRunner)
{
    const hook_state_guard_t hooks;
    const int32_t wins = plyr_pty().wins, src = btl_src, light = btl_light;
    dgn_walk_hooks().fight = nullptr;
    battle_bind();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    plyr_pty().members.front()->drv[drv_max_hp] = 10;
    enc_unit_maker() = [](int32_t mon, int32_t lv) {
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        u->drv[drv_max_hp] = 10;
        u->mon = mon;
        u->lv = lv;
        return u;
    };
    std::vector<btl_map_req_t> reqs;
    int victories = 0;
    btl_run_hooks_t& r = btl_run_hooks();
    r.music = [](const char16_t*) {};
    r.build_map = [&reqs](loc_map_t& map, int32_t, const btl_map_req_t& req) {
        reqs.push_back(req);
        map.resize({8, 8}, 0);
    };
    r.scene_enter = [](base_tmap_t&) {};
    r.scene_clear_map = [] {};
    r.victory = [&victories](const enc_spec_t&) { ++victories; };
    r.defeat = [](const enc_spec_t&) {};
    constexpr int32_t fell_all = 900;  // the scripted order that fells every foe
    const auto in = [](const std::vector<unit_t*>& side, const unit_t& u) {
        return std::find(side.begin(), side.end(), &u) != side.end();
    };
    btl_hooks_t& h = btl_hooks();
    h.player_turn = nullptr;  // the party plays by the script too
    h.u_can_use_act = [](const unit_t&, int32_t) { return true; };
    h.round_limit = [] { return 50; };
    h.on_act_start = [](unit_t&) {};
    h.step_begin = [](unit_t&, bool) {};
    h.step_end = [](unit_t&) {};
    h.clear_notice = [](unit_t&) {};
    h.focus_unit = [](unit_t*, unit_t*) {};
    h.add_unit_ani = [](unit_t&) {};  // no fall to watch: no scene
    h.rebuild_units = [] {};
    h.ai_take_turn = [in](unit_t& u) { u.btl.orders.push_back({in(btl_st().side_a, u) ? fell_all : ord_end_turn}); };
    h.btl_run_order = [](unit_t& u, const btl_order_t& o) {
        if (o.id == fell_all)
            for (unit_t* e : std::vector<unit_t*>(btl_st().side_b))
                u_change_hp(*e, 0, &u);
        u.btl.act_lv = 0;
        return true;
    };
    // The runner waits for the animations still running: frames run without waiting.
    manual_clock_t clock;
    frame_clock_t* const clock_keep = &frame_clock();
    set_frame_clock(&clock);
    dgn_walk_to(anchor(room('B')));
    set_frame_clock(clock_keep);
    EXPECT_EQ(victories, 1);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].tpl, 1310);
    EXPECT_EQ(reqs[0].flags, 64);
    EXPECT_EQ(btl_src, 6) << "a dungeon battle";
    EXPECT_TRUE(room('B').state & dgs_defeated);
    EXPECT_EQ(plyr_pty().wins, wins + 1);
    enc_unit_maker() = nullptr;
    btl_st_reset();
    plyr_pty().wins = wins;
    btl_src = src;
    btl_light = light;
}

TEST_F(DgnWalkTest, WipedOutPartyStopsTheWalk)
{
    wipe_on_fight = true;
    dgn_walk_to(anchor(room('D')));
    EXPECT_EQ(fights, 1);
    EXPECT_NE(loc_pt, anchor(room('D')));
}

TEST_F(DgnWalkTest, EmptyRoomStaysUnknownUntilEntered)
{
    const std::vector<std::string> two = {"AA--BB", "AA..BB"};
    dgn_from_rows(dgn_cur_map(), two);
    dgn_cur_map().reveal_room_at(loc_pt);
    stop_on_room_unknown = 1;
    skill = 100000;
    EXPECT_EQ(dgn_walk_to({4, 0}), 0);
    EXPECT_EQ(dgn_room_of(dgn_cur_map(), two, 'B').state & dgs_unknown, dgs_unknown);
    stop_on_room_unknown = 0;
    EXPECT_EQ(dgn_walk_to({4, 0}), 1);
    EXPECT_EQ(loc_pt, (pt_t{4, 0}));
}

TEST_F(DgnWalkTest, TimeOfStepsAndDetections)
{
    const std::vector<std::string> two = {"AA--BB", "AA..BB"};
    dgn_from_rows(dgn_cur_map(), two);
    dgn_cur_map().reveal_room_at(loc_pt);
    const int64_t before = int64_t(game_day) * 86400 + game_secs;
    dgn_walk_to({4, 0});
    // Two corridor steps and the room: three steps of 6 s and one detection of 120 s.
    EXPECT_EQ(int64_t(game_day) * 86400 + game_secs - before, 3 * 6 + 120);
}

TEST_F(DgnWalkTest, TokenSlidesThroughFramesOnEachStep)
{
    const std::vector<std::string> two = {"AA--BB", "AA..BB"};
    dgn_from_rows(dgn_cur_map(), two);
    dgn_cur_map().reveal_room_at(loc_pt);
    // From A's anchor two cells to the corridor, then one and one: 128 pixels in steps of the level.
    struct row_t {
        int32_t lv;
        int32_t step;  // pixels a frame
    };
    const row_t rows[] = {{5, 4}, {6, 8}, {2, 1}, {7, 32}};
    for (const row_t& r : rows) {
        loc_pt = {0, 0};
        dgn_frames.clear();
        spd_ani_lv = r.lv;
        dgn_walk_to({4, 0});
        ASSERT_EQ(dgn_frames.size(), size_t(128 / r.step)) << "level " << r.lv;
        EXPECT_EQ(dgn_frames.front().ofs, (pt_t{r.step, 0})) << "level " << r.lv;
        EXPECT_EQ(dgn_frames[size_t(64 / r.step - 1)].ofs, (pt_t{64, 0})) << "the first step whole, then the next";
        EXPECT_EQ(dgn_frames[size_t(64 / r.step)].ofs, (pt_t{r.step, 0})) << "the next starts from its own cell";
        for (const dgn_frame_t& f : dgn_frames)
            EXPECT_TRUE(f.moving) << "input stays ignored while the token slides";
        EXPECT_EQ(dgn_token_ofs(), (pt_t{0, 0}));
        EXPECT_EQ(loc_pt, (pt_t{4, 0}));
    }
    // A step onto the party's own cell does not slide.
    dgn_frames.clear();
    dgn_move_token(loc_pt);
    EXPECT_TRUE(dgn_frames.empty());
}

TEST_F(DgnWalkTest, DiscoveryPauseShowsTheSkillAndTheFace)
{
    const std::vector<std::string> two = {"AA--BB", "AA..BB"};
    dgn_from_rows(dgn_cur_map(), two, {{'B', dgn_monsters}});
    dgn_cur_map().reveal_room_at(loc_pt);
    std::vector<std::pair<int32_t, int32_t>> pauses;  // milliseconds, skill shown
    dgn_walk_hooks().pause = [&pauses](int32_t ms) { pauses.push_back({ms, dgn_ani_skl()}); };
    adv_log = Str();
    show_skl_anis = 1;
    dgn_walk_to({4, 0});
    // Two corridor steps, the detection before the room, then the room's step.
    const std::vector<std::pair<int32_t, int32_t>> want = {{100, 0}, {100, 0}, {1000, 50}, {100, 0}};
    EXPECT_EQ(pauses, want);
    EXPECT_EQ(dgn_ani_skl(), 0);
    const std::string log = u8(adv_log);
    EXPECT_NE(log.find("<ico=dgn/monsters> <ico16="), std::string::npos) << "the best member's face: " << log;
    // Without the option no pause shows the skill.
    pauses.clear();
    show_skl_anis = 0;
    loc_pt = {0, 0};
    dgn_room_of(dgn_cur_map(), two, 'B').state = 0;
    dgn_walk_to({4, 0});
    for (const auto& p : pauses)
        EXPECT_EQ(p.second, 0);
}

TEST_F(DgnWalkTest, TrapsStopWalksUntilDealtWith)
{
    // Clear the way to D first.
    dgn_walk_to(anchor(room('D')));
    ASSERT_EQ(loc_pt, anchor(room('D')));
    dgn_room_t& trap = *dgn_cur_map().room_at({12, 3});
    dgn_room_t& chest = *dgn_cur_map().room_at({12, 2});
    chest.kind &= ~dgn_chest;
    struct row_t {
        const char* what;
        int32_t stop_on_trap;
        int32_t outcome;
        size_t attempts;
        bool passed;
        uint32_t state;
    };
    const row_t rows[] = {
        {"noticed, stop option on", 1, 0, 0, false, dgs_noticed},
        {"dialog closed, found", 0, skl_found, 1, false, dgs_noticed | dgs_trap_known},
        {"identified: disarm, done", 0, skl_disarmed, 2, false, dgs_noticed | dgs_trap_known | dgs_disarmed},
        {"disarmed: no more stops", 0, 0, 2, true, dgs_noticed | dgs_trap_known | dgs_disarmed},
    };
    for (const row_t& r : rows) {
        stop_on_trap_found = r.stop_on_trap;
        outcomes.resize(attempts.size());
        outcomes.push_back(r.outcome);
        loc_pt = anchor(room('D'));
        dgn_walk_to(anchor(room('E')));
        EXPECT_EQ(attempts.size(), r.attempts) << r.what;
        EXPECT_EQ(loc_pt == anchor(room('E')), r.passed) << r.what;
        EXPECT_EQ(trap.state & ~(dgs_revealed | dgs_explored), r.state) << r.what;
    }
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].enc, 10);
    EXPECT_EQ(attempts[0].op, 0);
    EXPECT_EQ(attempts[1].op, 1030) << "an identified trap is disarmed";
    EXPECT_EQ(attempts[1].lv, 2);
}

TEST_F(DgnWalkTest, RushingPastAndSettingOff)
{
    dgn_walk_to(anchor(room('D')));
    dgn_room_t& chest = *dgn_cur_map().room_at({12, 2});
    chest.kind &= ~dgn_chest;
    outcomes = {skl_rushed | skl_trap_off};
    loc_pt = anchor(room('D'));
    dgn_walk_to(anchor(room('E')));
    EXPECT_EQ(loc_pt, anchor(room('E'))) << "rushed past";
    EXPECT_TRUE(dgn_cur_map().room_at({12, 3})->state & dgs_triggered);
    // A rush that leaves nobody standing stops the walk.
    SetUp();
    dgn_walk_to(anchor(room('D')));
    dgn_cur_map().room_at({12, 2})->kind &= ~dgn_chest;
    dgn_walk_hooks().attempt = [](const skl_req_t&) {
        for (unit_t* m : plyr_pty().alive())
            m->hp = 0;
        return skl_rushed | skl_trap_off;
    };
    loc_pt = anchor(room('D'));
    dgn_walk_to(anchor(room('E')));
    EXPECT_EQ(loc_pt, (pt_t{12, 2})) << "before the trap";
}

TEST_F(DgnWalkTest, ChestsOpenOnTheTargetOrWhenNew)
{
    dgn_walk_to(anchor(room('D')));
    dgn_room_t& trap = *dgn_cur_map().room_at({12, 3});
    trap.kind &= ~dgn_trap;
    dgn_room_t& chest = *dgn_cur_map().room_at({12, 2});
    // Found now, on the way: the dialog opens on the new cell and the walk stops there.
    outcomes = {0};
    dgn_walk_to(anchor(room('E')));
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].enc, 11);
    EXPECT_EQ(loc_pt, (pt_t{12, 2}));
    EXPECT_TRUE(chest.state & dgs_noticed);
    // Found before and skipped: walking past opens nothing.
    dgn_walk_to(anchor(room('E')));
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_EQ(loc_pt, anchor(room('E')));
    // Its cell as the target: the dialog opens; success loots it.
    outcomes = {0, skl_success};
    dgn_walk_to({12, 2});
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_TRUE(chest.state & dgs_looted);
    EXPECT_EQ(dgn_cursor_for(chest), 5);
}

TEST_F(DgnWalkTest, ChestNotFoundIsSuspicious)
{
    dgn_walk_to(anchor(room('D')));
    dgn_cur_map().room_at({12, 3})->kind &= ~dgn_trap;
    skill = pty_no_skl;
    dgn_walk_to(anchor(room('E')));
    const dgn_room_t& chest = *dgn_cur_map().room_at({12, 2});
    EXPECT_EQ(chest.state & (dgs_suspicious | dgs_noticed), dgs_suspicious);
    EXPECT_TRUE(attempts.empty());
    EXPECT_EQ(dgn_room_pics(chest), (std::vector<Str>{Str(u"dgn/corr_stept"), Str(u"dgn/suspicious_place")}));
}

TEST_F(DgnWalkTest, RewardByLayerAndBossRoom)
{
    // Layer, reward percentage: 100 on layer 1, layer x 100 deeper.
    const std::pair<int32_t, int32_t> rows[] = {{1, 100}, {2, 200}, {3, 300}, {4, 400}};
    room('C').kind |= dgn_boss;
    for (const auto& [lyr, pct] : rows) {
        loc_lyr = lyr;
        EXPECT_EQ(dgn_rwd_pct(), pct) << "layer " << lyr;
        // Without a boss key a boss room's encounter is built like any other, marked as boss.
        const enc_spec_t plain = dgn_room_enc(room('B')), boss = dgn_room_enc(room('C'));
        EXPECT_EQ(plain.pct, pct) << "layer " << lyr;
        EXPECT_EQ(boss.pct, pct) << "layer " << lyr;
        EXPECT_EQ(plain.flags & 1u, 0u);
        EXPECT_EQ(boss.flags & 1u, 1u);
    }
}

class DgnRoomLook : public BundledTextsTest {};

TEST_F(DgnRoomLook, CursorsPicturesAndTips)
{
    struct row_t {
        uint32_t kind, state;
        int32_t cursor;
        std::vector<const char16_t*> pics;
        int hrs;  // rules in the tooltip
    };
    const row_t rows[] = {
        {dgn_room, dgs_glimpsed, 27, {u"dgn/room_pre"}, 1},
        // the encounter's challenge line stands under a rule of its own
        {dgn_room | dgn_monsters, dgs_revealed | dgs_noticed, 14, {u"dgn/room", u"dgn/monsters"}, 2},
        {dgn_room, dgs_revealed | dgs_unknown, 27, {u"dgn/room", u"dgn/room_unknown"}, 1},
        {dgn_room | dgn_entry, dgs_revealed | dgs_explored, 24, {u"dgn/room", u"dgn/entry"}, 1},
        {dgn_room | dgn_down, dgs_revealed | dgs_explored, 24, {u"dgn/room", u"dgn/down"}, 1},
        {dgn_room, dgs_revealed | dgs_explored, 5, {u"dgn/room"}, 0},
        {dgn_corridor | dgn_trap, dgs_revealed | dgs_noticed, 28, {u"dgn/corr", u"dgn/suspicious_place"}, 1},
        {dgn_corridor | dgn_trap, dgs_revealed | dgs_noticed | dgs_trap_known, 30, {u"dgn/corr", u"dgn/trap"}, 1},
        {dgn_corridor | dgn_trap, dgs_revealed | dgs_explored | dgs_disarmed, 5,
         {u"dgn/corr_stept", u"dgn/trap_disarmed"}, 1},
        {dgn_corridor | dgn_chest, dgs_revealed | dgs_noticed, 31, {u"dgn/corr", u"dgn/chest"}, 1},
        {dgn_corridor | dgn_chest, dgs_revealed | dgs_explored | dgs_looted, 5,
         {u"dgn/corr_stept", u"dgn/chest_looted"}, 1},
    };
    for (const row_t& r : rows) {
        const dgn_room_t room{r.kind, {2, 2, 1, 1}, {1, 1, 3, 3}, r.state};
        EXPECT_EQ(dgn_cursor_for(room), r.cursor) << r.kind << " " << r.state;
        std::vector<Str> want;
        for (const char16_t* p : r.pics)
            want.push_back(Str(p));
        EXPECT_EQ(dgn_room_pics(room), want) << r.kind << " " << r.state;
        const std::string tip = u8(dgn_room_tip(room));
        size_t n = 0;
        for (size_t at = tip.find("<hr>"); at != std::string::npos; at = tip.find("<hr>", at + 1))
            ++n;
        EXPECT_EQ(n, size_t(r.hrs)) << tip;
        EXPECT_EQ(tip.find("<hr><hr>"), std::string::npos) << tip;
        EXPECT_EQ(tip.find("s_"), std::string::npos) << "a raw key: " << tip;
    }
    const dgn_room_t entry{dgn_room | dgn_entry, {2, 2, 8, 8}, {}, dgs_revealed | dgs_explored};
    EXPECT_EQ(u8(dgn_room_tip(entry)), "<b c=ty>Room</b> <c=a>(Explored)</c><hr>Entrance");
    // Both states in the same case.
    const dgn_room_t unseen{dgn_corridor, {2, 2, 1, 1}, {}, dgs_revealed};
    EXPECT_EQ(u8(dgn_room_tip(unseen)), "<b c=ty>Corridor</b> <c=r>(Unexplored)</c>");
}

}  // namespace
