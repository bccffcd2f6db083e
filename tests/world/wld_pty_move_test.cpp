// World parties on the move: the direction table, wandering under "wld_mob_alert" and tethers,
// pauses, fights between parties, meetings with the player, battles and the escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/ani.h"
#include "app/clock.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/loop/btl_flee.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_runner.h"
#include "gui/wnd.h"
#include "rules/session.h"
#include "story/gen_quests.h"
#include "units/save/u_game_vars.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "support/hook_census_gen.h"
#include "units/make/u_encounter_units.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"
#include "wld_test_util.h"

namespace {

class WldMoveTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        wld_ptys_clear();
        wld_ptys_reset();
        wld_travel_reset();
        me_ = plyr_wld_pty();
        opts_ = wld_disp_opts;
        wld_disp_opts = 0;
        gen_rows(std::vector<std::string>(24, std::string(24, '.')));
        wld_map_setup();
        plyr_wld_pty().pt = {12, 12};
        wld_move_hooks().fight = [this](const wld_pty_t& p, bool) {
            fought.push_back(p.id);
            during = {rwd_xp_pct, rwd_gold_set, rwd_rep_set, int32_t(rwd_itms_set.size())};
            return fight_result;
        };
        // No boxes, flight or frames: an attack is agreed, a flight escapes, a greeting passes.
        wld_move_hooks_t& h = wld_move_hooks();
        h.ask = [](const Str&, const Str&, const Str&, const Str&, const Str&) { return true; };
        h.greet = [](const Str&, const Str&) {};
        h.flee = [](int32_t) { return 4; };
        h.battle_ani = [](const Str&) {};
    }
    void TearDown() override
    {
        wld_ptys_clear();
        wld_ptys_reset();
        wld_travel_reset();
        sites_clear();
        site_tables_reset();
        plyr_wld_pty() = me_;
        game_vars().wld_mob_alert = alert_;
        wld_disp_opts = opts_;
        rwd_globals_reset();
        WldTest::TearDown();
    }
    static int64_t trunc_dist(pt_t a, pt_t b)
    {
        const double dx = a.x - b.x, dy = a.y - b.y;
        return int64_t(std::sqrt(dx * dx + dy * dy));
    }

    std::vector<int32_t> fought;
    std::array<int32_t, 4> during{};
    int32_t fight_result = 2;

private:
    wld_pty_t me_;
    int32_t alert_ = game_vars().wld_mob_alert;
    uint32_t opts_ = 0;
};

TEST_F(WldMoveTest, DirectionTable)
{
    const int32_t rows[8][10] = {
        {0, -1, 0, 4, 6, 2, 3, 5, 7, 1}, {0, 1, 1, 5, 7, 2, 3, 4, 6, 0},   {-1, 0, 2, 4, 5, 0, 1, 6, 7, 3},
        {1, 0, 3, 6, 7, 0, 1, 4, 5, 2},  {-1, -1, 4, 0, 2, 5, 6, 1, 3, 7}, {-1, 1, 5, 1, 2, 7, 4, 0, 3, 6},
        {1, -1, 6, 0, 3, 4, 7, 1, 2, 5}, {1, 1, 7, 1, 3, 6, 5, 0, 2, 4},
    };
    for (int32_t d = 0; d < 8; ++d) {
        const wld_dir_t& r = wld_dir(d);
        EXPECT_EQ(r.dx, rows[d][0]) << d;
        EXPECT_EQ(r.dy, rows[d][1]) << d;
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(r.sim[size_t(i)], rows[d][i + 2]) << d << " " << i;
    }
    for (int32_t bad : {-1, 8, 99})
        EXPECT_EQ(&wld_dir(bad), &wld_dir(0)) << bad;
}

// A party steps onto its next cell in the hour its count reaches that cell's hours: plain land
// (walk class 2, cost 10) takes 1 hour, forest (class 3, cost 20) 2.
TEST_F(WldMoveTest, StepTakesTheHoursOfTheNextCell)
{
    std::vector<std::string> rows(24, std::string(24, '.'));
    rows[5][7] = 'f';
    gen_rows(rows);
    wld_map_setup();
    for (auto [to, hours] : {std::pair{pt_t{6, 4}, 1}, {pt_t{7, 5}, 2}}) {
        wld_pty_t* p = wld_pty_new({6, 5}, wpt_adv, wpf_active, 0, 0, 0);
        ASSERT_NE(p, nullptr);
        p->next_step = to;
        int32_t moved_at = 0;
        for (int32_t h = 1; h <= 6 && moved_at == 0; ++h) {
            wld_pty_pace(*p);
            if (p->pt == to)
                moved_at = h;
        }
        EXPECT_EQ(moved_at, hours) << "to " << to.x << "," << to.y;
        EXPECT_EQ(p->hours, 0);
    }
}

TEST_F(WldMoveTest, MobAlertSendsMonstersTowardsOrAwayFromThePlayer)
{
    const pt_t me = plyr_wld_pty().pt;
    for (int32_t alert : {5, -5}) {
        game_vars().wld_mob_alert = alert;
        for (int32_t seed = 1; seed <= 150; ++seed) {
            crt_srand(uint32_t(seed));
            wld_pty_t p;
            p.tp = wpt_mons;
            p.pt = p.src = {me.x - 3 + seed % 7, me.y - 3 + (seed / 7) % 7};
            if (p.pt == me || trunc_dist(p.pt, me) > 5)
                continue;
            p.dir = seed % 9 - 1;
            pt_t n;
            if (!wld_pty_wander(p, n))
                continue;
            const int64_t before = trunc_dist(p.pt, me), after = trunc_dist(n, me);
            if (alert > 0)
                EXPECT_LT(after, before) << "seed " << seed;
            else
                EXPECT_GT(after, before) << "seed " << seed;
        }
    }
}

TEST_F(WldMoveTest, TetheredPartiesStayNearHome)
{
    for (const auto& [flag, r] : {std::pair{wpf_tether, 16}, std::pair{wpf_tether4, 4}}) {
        for (int32_t seed = 1; seed <= 20; ++seed) {
            crt_srand(uint32_t(seed));
            wld_pty_t p;
            p.tp = wpt_anml;
            p.flags = flag;
            p.pt = p.src = {12, 12};
            for (int32_t h = 0; h < 200; ++h) {
                pt_t n;
                ASSERT_TRUE(wld_pty_wander(p, n));
                const int32_t dx = n.x - p.src.x, dy = n.y - p.src.y;
                ASSERT_LE(dx * dx + dy * dy, r * r) << "seed " << seed << " hour " << h;
                wld_pty_set_cell(p, n);
            }
        }
        // Set down outside the radius, it only steps back towards home.
        wld_pty_t p;
        p.tp = wpt_mons;
        p.flags = flag;
        p.src = {2, 2};
        p.pt = {2 + r + 3, 2};
        pt_t n;
        ASSERT_TRUE(wld_pty_wander(p, n));
        EXPECT_LT(std::abs(n.x - 2) + 0, p.pt.x - 2) << r;
    }
}

// After a teleport the parties around the arrival cell catch up on eight hours: only those that
// still stand at home within 32 cells and are not always active.
TEST_F(WldMoveTest, TeleportWarmUpStepsOnlyStillPartiesNearTheCell)
{
    gen_rows(std::vector<std::string>(8, std::string(48, '.')));
    wld_map_setup();
    crt_srand(3);
    const auto mk = [](pt_t home, pt_t at, int32_t flags) {
        wld_pty_t* p = wld_pty_new(home, wpt_anml, flags, 0, 0, 0);
        p->pt = at;
        p->act = wpa_choose;
        return p;
    };
    const struct {
        const char* name;
        wld_pty_t* p;
        bool steps;
    } rows[] = {
        {"at home, near", mk({4, 4}, {4, 4}, wpf_tether), true},
        {"at home, 32 cells away", mk({36, 4}, {36, 4}, wpf_tether), true},
        {"left home", mk({6, 2}, {8, 2}, wpf_tether), false},
        {"always active", mk({2, 6}, {2, 6}, wpf_active), false},
        {"at home, 33 cells away", mk({37, 4}, {37, 4}, wpf_tether), false},
    };
    wld_ptys_warm_up({4, 4});
    for (const auto& r : rows)
        EXPECT_EQ(r.p->act == wpa_wander, r.steps) << r.name;
}

TEST_F(WldMoveTest, PausesEndWithinTheirLimits)
{
    struct row_t {
        int32_t sub, lo, hi;
    };
    for (const row_t r : {row_t{wps_resting, 2, 8}, row_t{wps_camping, 4, 16}}) {
        for (int32_t seed = 1; seed <= 60; ++seed) {
            crt_srand(uint32_t(seed));
            wld_pty_t p;
            p.tp = wpt_mons;
            p.pt = {0, 0};
            p.sub_act = r.sub;
            int32_t h = 0;
            while (p.sub_act == r.sub && h < 100) {
                wld_pty_pace(p);
                ++h;
            }
            EXPECT_GE(h, r.lo) << seed;
            EXPECT_LE(h, r.hi) << seed;
        }
    }
    // Monsters rest after 6 steps at the latest by 12; the others after 8, by 16.
    for (const auto& [tp, lo, hi] : {std::tuple{wpt_mons, 6, 12}, std::tuple{wpt_civ, 8, 16}}) {
        wld_pty_t p;
        p.tp = tp;
        p.steps = lo - 1;
        wld_pty_pace(p);
        EXPECT_EQ(p.sub_act, wps_none) << tp;
        p.steps = hi;
        wld_pty_pace(p);
        EXPECT_EQ(p.sub_act, wps_resting) << tp;
        EXPECT_EQ(p.steps, 0);
        p.sub_act = wps_none, p.act = wpa_chase, p.steps = hi;
        wld_pty_pace(p);
        EXPECT_EQ(p.sub_act, wps_none) << "a chase goes on";
    }
    // Beside the player a monster stands alert and does not step.
    wld_pty_t m;
    m.tp = wpt_mons;
    m.pt = {13, 13};
    m.next_step = {14, 14};
    wld_pty_pace(m);
    EXPECT_EQ(m.sub_act, wps_alert);
    EXPECT_EQ(m.pt, (pt_t{13, 13}));
}

TEST_F(WldMoveTest, FightBetweenAdventurersAndMonstersEndsByTheSixteenthHour)
{
    for (int32_t seed = 1; seed <= 40; ++seed) {
        crt_srand(uint32_t(seed));
        wld_ptys_clear();
        wld_pty_t* a = wld_pty_new({5, 5}, wpt_adv, wpf_tether, 0, 0, 0);
        wld_pty_t* m = wld_pty_new({5, 5}, wpt_mons, wpf_tether, 0, 0, 0);
        const int32_t mid = m->id;
        wld_ptys_update();
        ASSERT_EQ(a->sub_act, wps_fighting);
        ASSERT_EQ(m->sub_act, wps_fighting);
        int32_t h = 0;
        while (wld_pty_find(mid) && h < 40) {
            wld_ptys_update();
            ++h;
        }
        EXPECT_GE(h, 4) << seed;
        EXPECT_LE(h, 16) << seed;
        EXPECT_EQ(wld_pty_find(mid), nullptr) << "the monsters are removed";
        EXPECT_EQ(a->sub_act, wps_none);
        EXPECT_EQ(a->hours, 0);
    }
}

TEST_F(WldMoveTest, MeetingsOnThePlayersCell)
{
    struct row_t {
        int32_t tp;
        bool travelling;
        uint32_t opts;
        int32_t result;
        bool battle;
    };
    const row_t rows[] = {
        {wpt_mons, true, 0, 2, true},        // a monster is met while travelling
        {wpt_anml, true, 0, 0, false},       // an animal only when the player stands still
        {wpt_anml, false, 0, 2, true},
        {wpt_civ, false, 0, 0, false},       // civilians pass without the greeting option
        {wpt_civ, false, 0x8000, 1, false},  // and greet with it
        {wpt_adv, false, 0x8000, 1, false},
    };
    // The clock as the crossed swords start: a fight is fought where the band was met, so the
    // party must not walk on while they play.
    const auto kept_ani = wld_move_hooks().battle_ani;
    int32_t speed_at_ani = -1;
    wld_move_hooks().battle_ani = [&](const Str&) { speed_at_ani = time_speed; };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << r.tp << " " << r.travelling << " " << r.opts);
        wld_ptys_clear();
        fought.clear();
        speed_at_ani = -1;
        wld_disp_opts = r.opts;
        wld_travel_path.clear();
        if (r.travelling)
            wld_travel_path = {{20, 20}};
        time_speed = 1;
        const int32_t id = wld_pty_new(plyr_wld_pty().pt, r.tp, 0, 25, 3004, 1)->id;
        wld_ptys_update();
        EXPECT_EQ(!fought.empty(), r.battle);
        if (r.battle)
            EXPECT_EQ(fought.front(), id);
        EXPECT_EQ(time_speed, r.result ? 0 : 1) << "a meeting stops the time";
        EXPECT_EQ(speed_at_ani, r.battle ? 0 : -1) << "the clock stops before the crossed swords";
        if (!r.battle) {
            wld_pty_t* p = wld_pty_find(id);
            ASSERT_NE(p, nullptr) << "a party not fought stays";
            if (!r.travelling)
                EXPECT_EQ(wld_pty_meet(*p), r.result);
        }
    }
    wld_move_hooks().battle_ani = kept_ani;
    // A fighting party is not met.
    wld_ptys_clear();
    wld_pty_t* f = wld_pty_new(plyr_wld_pty().pt, wpt_mons, 0, 0, 0, 0);
    f->sub_act = wps_fighting;
    EXPECT_EQ(wld_pty_meet(*f), 0);
}

TEST_F(WldMoveTest, BattleRewardsAndFlight)
{
    struct row_t {
        int32_t tp;
        std::array<int32_t, 3> during;  // experience percent, gold, reputation
        bool items;
    };
    const row_t rows[] = {{wpt_mons, {100, rwd_unset, rwd_unset}, false},
                          {wpt_anml, {50, 0, 0}, true},
                          {wpt_civ, {50, 0, 0}, true},
                          {wpt_anml_near, {50, 0, 0}, true}};
    for (const row_t& r : rows) {
        wld_ptys_clear();
        wld_pty_t* p = wld_pty_new({3, 3}, r.tp, 0, 25, 3004, 1);
        EXPECT_EQ(wld_pty_battle(*p), 2);
        EXPECT_EQ(during[0], r.during[0]) << r.tp;
        EXPECT_EQ(during[1], r.during[1]) << r.tp;
        EXPECT_EQ(during[2], r.during[2]) << r.tp;
        EXPECT_EQ(during[3] > 0, r.items) << "the item list always overrides";
        EXPECT_TRUE(wld_ptys().empty()) << "a beaten party is removed";
        EXPECT_EQ(rwd_xp_pct, 100);
        EXPECT_EQ(rwd_gold_set, rwd_unset);
        EXPECT_EQ(rwd_rep_set, rwd_unset);
        EXPECT_TRUE(rwd_itms_set.empty());
    }
    // Fleeing from monsters asked about: the player's party steps onto a free wild neighbour.
    wld_ptys_clear();
    fought.clear();
    wld_disp_opts = 0x4000;
    wld_move_hooks().ask = [](const Str&, const Str&, const Str&, const Str&, const Str&) { return false; };
    wld_move_hooks().flee = [](int32_t) { return 4; };
    const pt_t me = plyr_wld_pty().pt;
    wld_pty_t* m = wld_pty_new(me, wpt_mons, 0, 0, 0, 0);
    EXPECT_EQ(wld_pty_meet(*m), 4);
    EXPECT_TRUE(fought.empty());
    EXPECT_NE(plyr_wld_pty().pt, me);
    EXPECT_LE(std::abs(plyr_wld_pty().pt.x - me.x), 1);
    EXPECT_LE(std::abs(plyr_wld_pty().pt.y - me.y), 1);
}

// The meeting box's attack button reads as the action ("atk"), not as the sheet's section title
// ("s_atks"); the decline button is "s_flee" for monsters and "leave" for animals.
TEST_F(WldMoveTest, TheMeetingBoxOffersTheAttack)
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    const char* src = "atk = 'Attack' s_atks = 'Attacks' s_flee = 'Flee' leave = 'Leave'";
    ASSERT_EQ(luaL_loadbuffer(sc.L, src, std::strlen(src), "=texts"), 0);
    ASSERT_TRUE(sc.pcall(0, 0));
    wld_disp_opts = wdo_ask_fight;
    std::string yes, no;
    wld_move_hooks().ask = [&](const Str&, const Str& y, const Str&, const Str& n, const Str&) {
        yes = u8(y), no = u8(n);
        return false;
    };
    for (auto [tp, decline] : {std::pair{wpt_mons, "Flee"}, {wpt_anml, "Leave"}}) {
        wld_pty_t* band = wld_pty_new(plyr_wld_pty().pt, tp, 0, 0, 0, 0);
        wld_pty_meet(*band);
        EXPECT_EQ(yes, "Attack") << tp;
        EXPECT_EQ(no, decline) << tp;
    }
    script_context().close();
}

// Fleeing monsters asked about, the flight's seam empty: the game's own flight runs, tells how it
// went, and the party gets away from the band's cell.
TEST_F(WldMoveTest, FleeingMonstersRunsTheGamesOwnFlight)
{
    hook_state_guard_t hooks;
    wld_disp_opts = 0x4000;
    wld_move_hooks().ask = [](const Str&, const Str&, const Str&, const Str&, const Str&) { return false; };
    wld_move_hooks().flee = nullptr;
    int told = 0;
    flee_hooks().msg = [&told](const Str&, const Str&) { ++told; };
    plyr_pty_t& party = plyr_pty();
    auto u = std::make_unique<unit_t>();
    u->drv[drv_max_hp] = 20;
    u->hp = 20;
    unit_t* const member = u.get();
    party.members.push_back(u.release());
    const pt_t me = plyr_wld_pty().pt;
    wld_pty_t* band = wld_pty_new(me, wpt_mons, 0, 0, 0, 0);
    crt_srand(3);
    EXPECT_EQ(wld_pty_meet(*band), 4) << "fled, someone still standing";
    EXPECT_EQ(told, 1) << "the flight is told";
    EXPECT_GE(member->hp, 1);
    EXPECT_TRUE(fought.empty());
    EXPECT_NE(plyr_wld_pty().pt, me) << "the party steps off the band's cell";
    party.members.erase(std::find(party.members.begin(), party.members.end(), member));
    delete member;
}

// Meetings in the game's own boxes (those seams empty): agreeing to the fight fights the band,
// declining flees it, and a band of travellers is greeted in a message box.
TEST_F(WldMoveTest, MeetingsAskAndGreetInTheGamesOwnBoxes)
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
    wld_move_hooks().ask = nullptr;
    wld_move_hooks().greet = nullptr;
    int frames = 0, boxes = 0;
    int32_t answer = modal_ok;
    app_hooks().layout = [&] {
        if (++frames > 300) {
            end_modal(modal_quit);  // the box never showed
            return;
        }
        if (modal_top()) {
            ++boxes;
            end_modal(answer);
        }
    };
    const pt_t me = plyr_wld_pty().pt;
    wld_disp_opts = wdo_ask_fight | wdo_ask_greet;
    wld_pty_t* band = wld_pty_new(me, wpt_mons, 0, 0, 0, 0);
    const int32_t band_id = band->id;
    EXPECT_EQ(wld_pty_meet(*band), 2) << "agreed: the fight is fought";
    EXPECT_EQ(fought, (std::vector<int32_t>{band_id}));
    EXPECT_EQ(boxes, 1);

    plyr_wld_pty().pt = me;
    answer = modal_cancel;
    fought.clear();
    band = wld_pty_new(me, wpt_mons, 0, 0, 0, 0);
    EXPECT_EQ(wld_pty_meet(*band), 4) << "declined: the party flees";
    EXPECT_TRUE(fought.empty());
    EXPECT_EQ(boxes, 2);

    plyr_wld_pty().pt = me;
    wld_pty_t* travellers = wld_pty_new(me, wpt_civ, 0, 25, 3004, 1);
    EXPECT_EQ(wld_pty_meet(*travellers), meet_greeted);
    EXPECT_EQ(boxes, 3) << "the greeting shows";
    EXPECT_LT(frames, 300);
    app_hooks().layout = nullptr;
}

// The crossed swords play out over the party through the game's own animation (the seam empty)
// before the fight starts, and are gone once it does.
TEST_F(WldMoveTest, TheCrossedSwordsPlayBeforeTheFight)
{
    hook_state_guard_t hooks;
    wld_move_hooks().battle_ani = nullptr;
    int frames = 0, at_fight = -1;
    bool swords_left = true;
    app_hooks().layout = [&] { ++frames; };
    wld_move_hooks().fight = [&](const wld_pty_t&, bool) {
        at_fight = frames;
        swords_left = ani_mgr().last_added() != nullptr;
        return 2;
    };
    wld_pty_t* band = wld_pty_new(plyr_wld_pty().pt, wpt_mons, 0, 0, 0, 0);
    EXPECT_EQ(wld_pty_battle(*band), 2);
    EXPECT_GT(at_fight, 0) << "frames of the swords ran before the fight";
    EXPECT_FALSE(swords_left) << "and they were done";
    app_hooks().layout = nullptr;
}

// The game's own fight (the seam empty): a band met on the world map goes to the battle runner on a
// world battle map with its own encounter. Won, the band is gone and the jobs are told; lost, it
// stays on its cell. The runner is told where the band was met (source 2 on the world map, 3 on a
// local map), and a quest's "world monsters" count only the first. The battle is scripted below
// the runner: one side's first order fells the other.
TEST_F(WldMoveTest, AMetBandIsFoughtByTheBattleRunner)
{
    const hook_state_guard_t hooks;
    const int32_t wins = plyr_pty().wins, src_keep = btl_src, light = btl_light;
    wld_move_hooks().fight = nullptr;
    battle_bind();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    std::vector<unit_t*> added;
    for (int i = 0; i < 2; ++i) {
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        u->drv[drv_max_hp] = 10;
        added.push_back(u.get());
        join(std::move(u));
    }
    std::vector<std::array<int32_t, 2>> made;  // monster and level of each enemy unit made
    enc_unit_maker() = [&made](int32_t mon, int32_t lv) {
        made.push_back({mon, lv});
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        u->drv[drv_max_hp] = 10;
        u->mon = mon;
        u->lv = lv;
        return u;
    };
    std::vector<int32_t> map_kinds;
    int victories = 0, defeats = 0;
    btl_run_hooks_t& r = btl_run_hooks();
    r.music = [](const char16_t*) {};
    r.build_map = [&map_kinds](loc_map_t& map, int32_t kind, const btl_map_req_t&) {
        map_kinds.push_back(kind);
        map.resize({8, 8}, 0);
    };
    r.scene_enter = [](base_tmap_t&) {};
    r.scene_clear_map = [] {};
    r.victory = [&victories](const enc_spec_t&) { ++victories; };
    r.defeat = [&defeats](const enc_spec_t&) { ++defeats; };
    std::vector<int32_t> beaten;
    wld_move_hooks().pty_beaten = [&beaten](const wld_pty_t& p) { beaten.push_back(p.id); };
    constexpr int32_t fell_all = 900;  // the scripted order that fells every unit of the other side
    bool party_falls = false;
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
    h.ai_take_turn = [in, &party_falls](unit_t& u) {
        const bool mine = in(btl_st().side_a, u);
        u.btl.orders.push_back({mine != party_falls ? fell_all : ord_end_turn});
    };
    h.btl_run_order = [in](unit_t& u, const btl_order_t& o) {
        if (o.id == fell_all) {
            const bool mine = in(btl_st().side_a, u);
            for (unit_t* e : std::vector<unit_t*>(mine ? btl_st().side_b : btl_st().side_a))
                u_change_hp(*e, 0, &u);
        }
        u.btl.act_lv = 0;
        return true;
    };
    struct row_t {
        const char* what;
        bool party_falls;
        int32_t result;
        bool gone;
        bool local;        // met on a local map
        int32_t src;       // the battle source the quests read
        int32_t counted;   // the "world monsters" objective's progress after the fight
    };
    const row_t rows[] = {{"won", false, btl_res::won, true, false, 2, 1},
                          {"lost", true, btl_res::lost, false, false, 2, 0},
                          {"won on a local map", false, btl_res::won, true, true, 3, 0}};
    // A generated quest that counts battles won against world parties met on the world map.
    const gen_quest_state_t quests_keep = gen_quest_st();
    const int64_t fld_keep = loc_fld;
    // The runner waits for the animations still running: frames run without waiting.
    manual_clock_t clock;
    frame_clock_t* const clock_keep = &frame_clock();
    set_frame_clock(&clock);
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.what);
        wld_ptys_clear();
        made.clear();
        map_kinds.clear();
        beaten.clear();
        victories = defeats = 0;
        party_falls = row.party_falls;
        for (unit_t* u : added)
            u->hp = 10;
        const pt_t me = plyr_wld_pty().pt;
        wld_pty_t* band = wld_pty_new(me, wpt_mons, 0, 0, 0, 0);
        const int32_t id = band->id;
        band->enc.grps = {{7, 2, 3}};
        band->units_built = true;  // the encounter set here is what the band brings
        gen_quest_st() = gen_quest_state_t{};
        gen_quest_t& q = gen_quest_st().map[1];
        q.id = 1;
        q.objs.resize(1);
        q.objs[0].type = aot_wmons;
        q.objs[0].amt = 3;
        gen_quest_st().my = {1};
        btl_src = 0;
        loc_fld = row.local ? 1 : 0;
        EXPECT_EQ(row.local ? wld_pty_battle(*band) : wld_pty_meet(*band), row.result);
        loc_fld = fld_keep;
        EXPECT_EQ(btl_src, row.src);
        while (const std::optional<game_cmd_t> cmd = game_cmd_take(false))
            gen_quest_on_game_cmd(*cmd);
        EXPECT_EQ(gen_quest_get(1).objs[0].prg, row.counted) << "the world monsters objective";
        EXPECT_EQ(map_kinds, (std::vector<int32_t>{row.local ? btl_map_local : btl_map_world})) << "one battle map";
        EXPECT_EQ(made, (std::vector<std::array<int32_t, 2>>(3, {7, 2}))) << "the band's own encounter";
        EXPECT_EQ(victories, row.gone ? 1 : 0);
        EXPECT_EQ(defeats, row.gone ? 0 : 1);
        EXPECT_EQ(beaten, row.gone ? std::vector<int32_t>{id} : std::vector<int32_t>{}) << "the jobs are told";
        wld_pty_t* still = wld_pty_find(id);
        EXPECT_EQ(still == nullptr, row.gone);
        if (still)
            EXPECT_EQ(still->pt, me) << "the band stays where it was met";
        EXPECT_EQ(plyr_pty().wins, wins + (row.gone ? 1 : 0));
        plyr_pty().wins = wins;
        game_cmd_queue_clear();
    }
    set_frame_clock(clock_keep);
    gen_quest_st() = quests_keep;
    enc_unit_maker() = nullptr;
    btl_st_reset();
    btl_src = src_keep;
    btl_light = light;
    std::vector<unit_t*>& members = plyr_pty().members;
    for (unit_t* u : added) {
        const auto at = std::find(members.begin(), members.end(), u);
        ASSERT_NE(at, members.end()) << "no member leaves the party after a battle outside the adventure";
        members.erase(at);
        delete u;
    }
}

TEST_F(WldMoveTest, EscapeTakesAFreeWildCell)
{
    gen_rows({"#####", "#...#", "#...#", "#...#", "#####"});
    wld_map_setup();
    for (int32_t seed = 1; seed <= 30; ++seed) {
        crt_srand(uint32_t(seed));
        wld_ptys_clear();
        plyr_wld_pty().pt = {2, 2};
        // Every free neighbour but (3, 3) holds a party.
        for (pt_t c : {pt_t{1, 1}, pt_t{2, 1}, pt_t{3, 1}, pt_t{1, 2}, pt_t{3, 2}, pt_t{1, 3}, pt_t{2, 3}})
            wld_pty_new(c, wpt_civ, 0, 0, 0, 0);
        wld_travel_path = {{1, 1}};
        ASSERT_TRUE(wld_pty_escape());
        EXPECT_EQ(plyr_wld_pty().pt, (pt_t{3, 3})) << seed;
        EXPECT_TRUE(wld_travel_path.empty());
    }
    // In the corner (3, 3) every free neighbour holds a party and the walls are not wild.
    wld_ptys_clear();
    plyr_wld_pty().pt = {3, 3};
    for (pt_t c : {pt_t{2, 2}, pt_t{3, 2}, pt_t{2, 3}})
        wld_pty_new(c, wpt_civ, 0, 0, 0, 0);
    const pt_t before = plyr_wld_pty().pt;
    EXPECT_FALSE(wld_pty_escape()) << "no free cell: the party stays";
    EXPECT_EQ(plyr_wld_pty().pt, before);
}

}  // namespace

namespace {

// 72 hours on a 40 x 30 fixture with a village: every party's hour, a fight to its end and a
// meeting with the player; printed when OMBRATH_WLD_TRACE is set.
TEST_F(WldMoveTest, SeventyTwoHoursOnAFixture)
{
    gen_rows(std::vector<std::string>(30, std::string(40, '.')));
    wld_map_setup();
    wsite_t* v = site_create({8, 8}, st_vlg, 0, Str(u"Fenby"));
    v->town_size = 2;
    wld_build_zone_grids();
    crt_srand(7202);
    plyr_wld_pty().pt = {20, 15};
    std::vector<int32_t> greeted;
    wld_disp_opts = 0x8000;
    wld_move_hooks().greet = [&](const Str&, const Str&) { greeted.push_back(1); };
    wld_pty_t* adv = wld_pty_new({12, 8}, wpt_adv, wpf_tether, 0, 0, 0);
    wld_pty_t* prey = wld_pty_new({14, 9}, wpt_mons, wpf_tether, 0, 0, 0);
    const int32_t prey_id = prey->id;
    wld_pty_new({23, 15}, wpt_mons, wpf_tether4, 0, 0, 0);
    wld_pty_new({20, 15}, wpt_civ, wpf_tether, 25, 3004, 2);
    wld_pty_new({30, 20}, wpt_anml, wpf_tether, 0, 0, 0);
    const bool print = std::getenv("OMBRATH_WLD_TRACE") != nullptr;
    int32_t fight_start = -1, fight_end = -1;
    for (int32_t h = 1; h <= 72; ++h) {
        wld_ptys_hour(true);
        const wld_pty_t* a = wld_pty_find(adv->id);
        if (a && a->sub_act == wps_fighting && fight_start < 0)
            fight_start = h;
        if (fight_start > 0 && fight_end < 0 && !wld_pty_find(prey_id))
            fight_end = h;
        if (print)
            for (const auto& p : wld_ptys())
                std::printf("h%02d id%d tp%d act%2d sub%d at %2d,%2d steps%d hours%d\n", h, p->id, p->tp, p->act,
                            p->sub_act, p->pt.x, p->pt.y, p->steps, p->hours);
    }
    if (print)
        std::printf("fight %d..%d, battles %zu, greetings %zu\n", fight_start, fight_end, fought.size(),
                    greeted.size());
    ASSERT_GT(fight_start, 0) << "the adventurers hunt the monsters near their home";
    ASSERT_GT(fight_end, fight_start);
    EXPECT_LE(fight_end - fight_start, 16);
    EXPECT_FALSE(greeted.empty() && fought.empty()) << "somebody met the player";
}

}  // namespace
