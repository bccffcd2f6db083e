// The battle runner: the question, music, map requests and light, arena sizes, recovery, the
// game commands and the scene hooks of a headless battle.
#include "battle_ui/btl_runner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/sound.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/field/btl_light.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/silent_wav.h"
#include "gui/log.h"
#include "items/arena/arn_state.h"
#include "maps/geo.h"
#include "maps/loc_gen.h"
#include "rules/rconst.h"
#include "support/hook_census_gen.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"
#include "units/make/u_encounter_units.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace btl_runner_test {

using strs = std::vector<std::string>;
using ints = std::vector<int32_t>;

// Kill order: the actor strikes every enemy down.
constexpr int32_t ord_kill_all = 900;

// Runner fixture: a party of hand-made units, enemies made by a seam, a recorded map builder and
// scene, and every global the runner touches put back afterwards.
class BtlRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        battle_bind();
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        log_reset();
        btl_st_reset();
        game_cmd_queue_clear();
        crt_srand(5);
        enc_unit_maker() = [this](int32_t mon, int32_t lv) {
            ++made;
            auto u = unit(1, 10);
            u->mon = mon;
            u->lv = lv;
            return u;
        };
        btl_run_hooks_t& r = btl_run_hooks();
        r.music = [this](const char16_t* t) { music.push_back(std::string(t, t + std::char_traits<char16_t>::length(t))); };
        r.build_map = [this](loc_map_t& map, int32_t kind, const btl_map_req_t& req) {
            kinds.push_back(kind);
            reqs.push_back(req);
            cells_seen = btl_start_cells;
            map.resize({8, 8}, 0);
        };
        // The scene comes up over a battle that is set up, and lets go of the map after the clean-up.
        r.scene_enter = [this](base_tmap_t& m) { trace.push_back(btl_st().map == &m ? "enter" : "enter unset"); };
        r.scene_clear_map = [this] { trace.push_back(btl_st().map == nullptr ? "clear_map" : "clear_map early"); };
        r.victory = [this](const enc_spec_t&) { trace.push_back("victory"); };
        r.defeat = [this](const enc_spec_t&) { trace.push_back("defeat"); };
        btl_hooks_t& h = btl_hooks();
        // The scripted orders are no action records: the gate lets every one through.
        h.u_can_use_act = [](const unit_t&, int32_t) { return true; };
        h.round_limit = [this] { return limit; };
        h.on_act_start = [this](unit_t& u) { trace.push_back("act:" + name(u)); };
        h.step_begin = [this](unit_t& u, bool) { trace.push_back("step:" + name(u)); };
        h.step_end = [this](unit_t& u) { trace.push_back("end:" + name(u)); };
        h.clear_notice = [this](unit_t& u) { trace.push_back("clear:" + name(u)); };
        h.focus_unit = [this](unit_t* a, unit_t* b) { trace.push_back("focus:" + name(*a) + ">" + name(*b)); };
        h.ai_take_turn = [this](unit_t& u) {
            const bool kill = u.btl.side == 0 && ++pc_steps >= kill_at;
            u.btl.orders.push_back({kill ? ord_kill_all : ord_end_turn});
        };
        h.btl_run_order = [](unit_t& u, const btl_order_t& o) {
            if (o.id == ord_kill_all)
                for (unit_t* e : std::vector<unit_t*>(btl_st().units))
                    if (e->btl.side != 0)
                        u_change_hp(*e, 0, &u);
            u.btl.act_lv = 0;
            return true;
        };
    }
    void TearDown() override
    {
        plyr_pty().clear();
        btl_st_reset();
        log_reset();
        game_cmd_queue_clear();
        enc_unit_maker() = nullptr;
        game_mode = mode_keep;
        world_kind = world_kind_t(adv2_keep);
        boss_music = boss_keep;
        btl_music = music_keep;
        game_vars().auto_life = life_keep;
        plyr_pty().wins = 0;
        btl_src = src_keep;
        btl_light = light_keep;
        btl_start_cells = cells_keep;
        rc::dgn_lit_1_pct = dgn1_keep;
        rc::dgn_lit_2_pct = dgn2_keep;
        crt_srand(1);
    }
    // Unit: a hand-made unit of a side with hit points of 10 at most.
    static std::unique_ptr<unit_t> unit(int32_t side, int32_t hp)
    {
        auto u = std::make_unique<unit_t>();
        u->btl.side = side;
        u->hp = hp;
        u->drv[drv_max_hp] = 10;
        u->drv[drv_init] = side == 0 ? 100 : 0;
        return u;
    }
    // Party member: appended to the player party.
    unit_t& member(int32_t hp = 10)
    {
        plyr_pty().add_owned(unit(0, hp));
        return *plyr_pty().members.back();
    }
    std::string name(const unit_t& u) const { return u.btl.side == 0 ? "P" : "E" + std::to_string(u.mon); }
    // Commands: the queued game commands as "code a s1 [list]".
    static strs commands()
    {
        strs out;
        while (auto c = game_cmd_take(false)) {
            std::string s = std::to_string(c->code - 0xB000) + " " + std::to_string(c->a) + " " + c->s1.c_str();
            for (int32_t id : c->list)
                s += " " + std::to_string(id);
            out.push_back(s);
        }
        return out;
    }

    hook_state_guard_t hooks_;
    game_mode_t mode_keep = game_mode;
    int adv2_keep = world_kind;
    bool boss_keep = boss_music, music_keep = btl_music;
    int32_t life_keep = game_vars().auto_life;
    int32_t src_keep = btl_src, light_keep = btl_light;
    std::array<pt_t, 2> cells_keep = btl_start_cells;
    int32_t dgn1_keep = rc::dgn_lit_1_pct, dgn2_keep = rc::dgn_lit_2_pct;

    int32_t made = 0;
    int32_t limit = 50;
    int32_t pc_steps = 0, kill_at = 1;
    strs trace, music;
    ints kinds;
    std::vector<btl_map_req_t> reqs;
    std::array<pt_t, 2> cells_seen{pt_none, pt_none};
};

TEST_F(BtlRunnerTest, AHeadlessBattleCallsTheSceneHooksInTheLoopsOrderAndQueuesItsCommands)
{
    member();
    kill_at = 2;
    enc_spec_t spec;
    spec.add_grp(94, 3, 1);
    spec.key = "ambush";
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won);
    EXPECT_EQ(trace, (strs{"enter", "act:P", "step:P", "end:P", "clear:P", "focus:P>E94", "act:E94", "step:E94",
                           "end:E94", "clear:E94", "focus:E94>P", "act:P", "step:P", "end:P", "clear_map", "victory"}));
    EXPECT_EQ(commands(), (strs{"19 2 ambush", "16 7  94", "16 8  94"}));
    EXPECT_EQ(plyr_pty().wins, 1);
    EXPECT_EQ(btl_src, 1) << "kept after the battle";
}

TEST_F(BtlRunnerTest, DecliningTheQuestionReturnsSixAndNothingElseHappens)
{
    member();
    btl_music = true;
    Str asked;
    btl_run_hooks().ask = [&](const Str& t) {
        asked = t;
        return -2;
    };
    enc_spec_t spec;
    spec.add_grp(94, 3, 2);
    spec.pre_text = u"<b>Halt!</b>";
    for (int32_t answer : {-2, -9, 0, 1}) {
        btl_run_hooks().ask = [&, answer](const Str& t) {
            asked = t;
            return answer;
        };
        EXPECT_EQ(btl_run(spec, btl_map_arena, 2, 0), btl_res_declined) << answer;
    }
    EXPECT_EQ(asked, Str(u"<b>Halt!</b>"));
    EXPECT_EQ(made, 0) << "no unit made";
    EXPECT_TRUE(music.empty());
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(kinds.empty());
    EXPECT_TRUE(commands().empty());

    // Attacking (-1) fights; an empty text asks nothing.
    btl_run_hooks().ask = [](const Str&) { return -1; };
    EXPECT_EQ(btl_run(spec, btl_map_arena, 2, 0), btl_res::won);
    EXPECT_EQ(made, 2);
}

TEST_F(BtlRunnerTest, MusicByTheBossFlagAndItsOptions)
{
    struct Case {
        uint32_t flags;
        bool boss, btl;
        strs themes;
    } cases[] = {
        {0, true, false, {}},            // a plain battle without battle music keeps the music
        {0, false, true, {"btl", "main"}},
        {1, true, false, {"btl", "main"}},  // a boss plays "btl" even with battle music off
        {1, false, true, {}},            // a boss with boss music off gets none
        {1, true, true, {"btl", "main"}},
    };
    member();
    for (const Case& c : cases) {
        music.clear();
        boss_music = c.boss;
        btl_music = c.btl;
        enc_spec_t spec;
        spec.flags = c.flags;
        spec.add_grp(94, 1, 1);
        btl_run(spec, btl_map_arena, 1, 0);
        EXPECT_EQ(music, c.themes) << "flags " << c.flags << " boss " << c.boss << " btl " << c.btl;
    }
}

TEST_F(BtlRunnerTest, KeysAndTheirCommands)
{
    // A key the rules do not know is refused with one command and result 2.
    EXPECT_EQ(btl_run_key("nobody", 10), 2);
    EXPECT_EQ(commands(), (strs{"19 2 "}));
    EXPECT_TRUE(kinds.empty());

    member();
    member();
    enc_hooks().pty_avg_ecl = [] { return 7; };
    enc_hooks().pty_size = [] { return 2; };
    mon_grp_req_t got;
    btl_run_hooks().fill_scripted = [&](const StrA& key, enc_spec_t& s, btl_map_req_t& req, const mon_grp_req_t& g) {
        got = g;
        if (std::string(key.c_str()) != "crypt")
            return false;
        s.add_grp(94, 2, 1);
        s.add_grp(93, 2, 2);
        s.add_grp(97, 4, 1);
        s.key = "crypt";
        req = {12, 14, 1120, 32};
        return true;
    };
    EXPECT_EQ(btl_run_key("crypt", 8), btl_res::won);
    EXPECT_EQ(got.L, 7);
    EXPECT_EQ(got.n, 2);
    EXPECT_EQ(kinds, (ints{btl_map_kind_req}));
    EXPECT_EQ(reqs.at(0).tpl, 1120);
    EXPECT_EQ(commands(), (strs{"19 2 crypt", "16 7  94 93 97", "16 8  94 93 97"}));
    EXPECT_EQ(btl_run_key("other", 8), 2);
    EXPECT_EQ(commands(), (strs{"19 2 "}));

    // Without a stand-in the rules' own encounter is fought at the party's level on its template.
    btl_run_hooks().fill_scripted = nullptr;
    kinds.clear();
    reqs.clear();
    made = 0;
    enc_spec_t fought;
    btl_run_hooks().victory = [&](const enc_spec_t& s) { fought = s; };
    EXPECT_EQ(btl_run_key("corvane", 8), btl_res::won);
    EXPECT_EQ(made, 5);
    EXPECT_EQ(fought.lv, 7);
    EXPECT_EQ(fought.pty_sz, 2);
    EXPECT_EQ(kinds, (ints{btl_map_kind_req}));
    EXPECT_EQ(reqs.at(0).tpl, 1120);
    EXPECT_EQ(commands(), (strs{"19 2 corvane", "16 7  93 92 96", "16 8  93 92 96"}));

    // Flags bit 0: no commands and no victory step.
    trace.clear();
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 1), btl_res::won);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(trace.back(), "clear_map");
}

TEST_F(BtlRunnerTest, NoPlayerUnitsLoseAtOnceAndAnEmptyEncounterWins)
{
    enc_spec_t spec;
    spec.add_grp(94, 1, 2);
    game_mode = gm_arena;
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::lost);
    EXPECT_EQ(trace, (strs{"enter", "clear_map", "defeat"})) << "no turn";
    EXPECT_EQ(commands(), (strs{"19 3 ", "16 7  94", "16 8  94"}));

    // The adventure shows no defeat message.
    trace.clear();
    game_mode = gm_adv;
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::lost);
    EXPECT_EQ(trace, (strs{"enter", "clear_map"}));

    trace.clear();
    member();
    EXPECT_EQ(btl_run(enc_spec_t{}, btl_map_arena, 1, 0), btl_res::won);
    EXPECT_EQ(trace, (strs{"enter", "clear_map", "victory"}));
    commands();
}

// The runner's own victory and defeat steps: the arena pays a win and charges a loss.
TEST_F(BtlRunnerTest, TheArenaPaysAWinAndChargesALossOfItsOwn)
{
    game_mode = gm_arena;
    std::vector<std::string> shown;
    rwd_hooks().show = [&](const Str&, const std::vector<itm2_t>&) { shown.push_back("win"); };
    rwd_hooks().defeat_box = [&](const Str&, const Str&) { shown.push_back("loss"); };
    rwd_hooks().treasure_roll = [](std::vector<itm2_t>&, int32_t, int32_t) {};
    rwd_hooks().treasure_extra_roll = [](std::vector<itm2_t>&, int32_t, int32_t) {};
    rwd_hooks().tri = [](int32_t) { return 0; };
    btl_run_hooks().victory = {};
    btl_run_hooks().defeat = {};
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    unit_t& m = member();
    m.lv = 1;
    // A level-1 member costs 320; nobody fell: half of it again.
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won);
    EXPECT_EQ(plyr_pty().gold, 320 + 160);
    EXPECT_EQ(shown, (strs{"win"}));

    // Fallen before the fight: twice the party's level cost is lost.
    m.hp = 0;
    plyr_pty().gold = 100;
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::lost);
    EXPECT_EQ(plyr_pty().gold, 100 - 640);
    EXPECT_EQ(shown, (strs{"win", "loss"}));
    rwd_globals_reset();
    no_pc_died = 0;
    commands();
}

// The runner's own music: the battle theme while the battle runs, the main theme after it.
TEST_F(BtlRunnerTest, TheBattleThemePlaysDuringTheFightAndTheMainOneAfter)
{
    test_env::use_headless_sdl();
    temp_program_dir_t prog;
    snd_reset();
    prog.write("sfx/music/btl_1.wav", silent_wav());
    prog.write("sfx/music/main_1.wav", silent_wav());
    btl_run_hooks().music = {};
    btl_music = true;
    member();
    std::string during;
    btl_run_hooks().scene_enter = [&](base_tmap_t&) { during = u8(music_playing()); };
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won);
    const std::string after = u8(music_playing());
    snd_reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_NE(during.find("sfx/music/btl_1.wav"), std::string::npos) << during;
    EXPECT_NE(after.find("sfx/music/main_1.wav"), std::string::npos) << after;
    commands();
}

// The runner's own map: the size and template asked for.
TEST_F(BtlRunnerTest, TheBattleIsFoughtOnTheMapAskedFor)
{
    member();
    btl_run_hooks().build_map = {};
    sz_t seen{0, 0};
    btl_run_hooks().scene_enter = [&](base_tmap_t& m) { seen = {m.width(), m.height()}; };
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    const btl_map_req_t req{12, 9, 1, 0};
    EXPECT_EQ(btl_run(spec, &req, 6, 0), btl_res::won);
    EXPECT_EQ(seen.w, 12);
    EXPECT_EQ(seen.h, 9);
    commands();
}

TEST_F(BtlRunnerTest, MapRequestsLightAndTheLocalStartCells)
{
    member();
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    btl_run_hooks().hour = [] { return 22; };
    btl_run_hooks().arn_bright_pct = [] { return 100; };
    rc::dgn_lit_1_pct = 0;
    rc::dgn_lit_2_pct = 100;

    btl_run(spec, btl_map_arena, 1, 0);
    EXPECT_EQ(btl_light, lit_bright) << "the arena's chances";
    btl_run(spec, btl_map_world, 2, 0);
    EXPECT_EQ(btl_light, lit_dark) << "the clock";
    EXPECT_EQ(reqs.back().tpl, -2);
    EXPECT_EQ(reqs.back().flags, 0);
    const btl_map_req_t dgn{20, 16, 1130, 0x40};
    btl_run(spec, &dgn, 6, 0);
    EXPECT_EQ(btl_light, lit_dim) << "the dungeon's chances";
    EXPECT_EQ(reqs.back().w, 20);
    EXPECT_EQ(reqs.back().h, 16);
    EXPECT_EQ(reqs.back().tpl, 1130);
    EXPECT_EQ(reqs.back().flags, 0x40);
    EXPECT_EQ(btl_src, 6);

    loc_gen_hooks().loc_party_cell = [] { return pt_t{3, 4}; };
    btl_run_local(spec, {9, 2}, 3, 0);
    EXPECT_EQ(kinds, (ints{btl_map_arena, btl_map_world, btl_map_kind_req, btl_map_local}));
    EXPECT_EQ(cells_seen[0], (pt_t{3, 4}));
    EXPECT_EQ(cells_seen[1], (pt_t{9, 2}));
    EXPECT_EQ(btl_start_cells[0], pt_none) << "set back after the battle";
    EXPECT_EQ(btl_start_cells[1], pt_none);
    commands();

    // Sides outside the limits are held to them; an unknown template is passed on.
    struct Case {
        int32_t w, h, ew, eh;
    } cases[] = {{0, 0, 8, 8}, {-6, 12, 8, 12}, {100000, 10, 64, 10}, {INT_MIN, INT_MAX, 8, 64}};
    for (const Case& c : cases) {
        const btl_map_req_t bad{c.w, c.h, 987654, 0};
        btl_run(spec, &bad, 6, 0);
        EXPECT_EQ(reqs.back().w, c.ew) << c.w;
        EXPECT_EQ(reqs.back().h, c.eh) << c.h;
        EXPECT_EQ(reqs.back().tpl, 987654);
    }
    commands();
}

TEST(BtlRunnerLight, FirstFlagWinsAndTheClockByHour)
{
    hook_state_guard_t guard;
    const int32_t keep = btl_light, k1 = rc::dgn_lit_1_pct, k2 = rc::dgn_lit_2_pct;
    btl_run_hooks().arn_dim_pct = [] { return 100; };
    rc::dgn_lit_1_pct = 100;
    rc::dgn_lit_2_pct = 0;
    int32_t hour = 12;
    btl_run_hooks().hour = [&] { return hour; };
    struct Case {
        int32_t flags, hour, light;
    } cases[] = {
        {0x10, 12, lit_dim}, {0x70, 0, lit_dim},   // the arena first: no bright chance, dim 100
        {0x40, 0, lit_bright}, {0x60, 23, lit_bright},  // the dungeon before the clock
        {0x20, 21, lit_dark}, {0x20, 23, lit_dark}, {0x20, 0, lit_dark}, {0x20, 2, lit_dark},
        {0x20, 3, lit_dim}, {0x20, 5, lit_dim}, {0x20, 18, lit_dim}, {0x20, 20, lit_dim},
        {0x20, 6, lit_bright}, {0x20, 12, lit_bright}, {0x20, 17, lit_bright},
    };
    for (const Case& c : cases) {
        btl_light = -1;
        hour = c.hour;
        btl_set_light(c.flags);
        EXPECT_EQ(btl_light, c.light) << "flags " << c.flags << " hour " << c.hour;
    }
    btl_light = lit_dim;
    btl_set_light(0x1 | 0x8 | 0x80);
    EXPECT_EQ(btl_light, lit_dim) << "no light bit: the level stays";
    btl_light = keep;
    rc::dgn_lit_1_pct = k1;
    rc::dgn_lit_2_pct = k2;
}

// With the light seams empty the arena's light comes from the run's one-off upgrades: none
// leaves every battle dark, the dim ones make some battles dim and none bright, the bright ones
// some bright and none dim.
TEST(BtlRunnerLight, TheArenasLightComesFromTheUpgradesBought)
{
    hook_state_guard_t guard;
    ASSERT_FALSE(btl_run_hooks().arn_bright_pct) << "the game's own road: no test answer";
    ASSERT_FALSE(btl_run_hooks().arn_dim_pct);
    std::vector<int32_t>& subs = arn_state().subs;
    const std::vector<int32_t> subs_keep = subs;
    const int32_t light_keep = btl_light;
    struct Case {
        std::vector<int32_t> bought;
        bool dim, bright;  // some battles of that light
    } cases[] = {{{}, false, false}, {{103, 104, 105, 106}, true, false}, {{107, 108, 109, 110}, false, true}};
    for (const Case& c : cases) {
        subs = c.bought;
        crt_srand(7);
        int32_t n[9] = {};
        for (int32_t i = 0; i < 200; ++i) {
            btl_set_light(0x10);
            ++n[std::clamp(btl_light, 0, 8)];
        }
        const std::string at = std::to_string(c.bought.size()) + " bought from " +
                               (c.bought.empty() ? std::string("none") : std::to_string(c.bought.front()));
        EXPECT_EQ(n[lit_dim] > 0, c.dim) << at;
        EXPECT_EQ(n[lit_bright] > 0, c.bright) << at;
        EXPECT_EQ(n[lit_dark] + n[lit_dim] + n[lit_bright], 200) << at;
    }
    subs = subs_keep;
    btl_light = light_keep;
    crt_srand(1);
}

TEST(BtlRunnerArena, MapSidesBySettingsAndLimits)
{
    const int32_t k[4] = {rc::btl_map_sz_min, rc::btl_map_sz_max, rc::btl_map_sz_lmt_min, rc::btl_map_sz_lmt_max};
    rc::btl_map_sz_min = 16, rc::btl_map_sz_max = 24, rc::btl_map_sz_lmt_min = 8, rc::btl_map_sz_lmt_max = 64;
    struct Case {
        int32_t m, M, lo, hi;
    } cases[] = {
        {0, 0, 16, 24},     // unset
        {12, 0, 16, 24},    // only the smallest side set
        {0, 40, 16, 40},    // the largest side alone
        {12, 40, 12, 40},   // both
        {40, 12, 16, 24},   // largest below smallest
        {0, 66, 16, 24},    // largest beyond the limits
        {6, 40, 16, 24},    // smallest below the limits
        {-4, 40, 16, 24},   // negative
        {0, 10, 16, 10},    // below the rule's smallest: the draw swaps
    };
    for (const Case& c : cases)
        EXPECT_EQ(btl_arena_map_bounds(c.m, c.M), (pt_t{c.lo, c.hi})) << c.m << " " << c.M;
    // The draw over those bounds: even sides between them, also when swapped.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        crt_srand(seed);
        for (const pt_t b : {btl_arena_map_bounds(0, 10), btl_arena_map_bounds(12, 40)}) {
            const sz_t s = rand_map_sz_in(b.x, b.y, 0);
            for (int32_t side : {s.w, s.h}) {
                EXPECT_EQ(side % 2, 0);
                EXPECT_GE(side, std::min(b.x, b.y));
                EXPECT_LE(side, std::max(b.x, b.y));
            }
        }
    }
    crt_srand(1);
    rc::btl_map_sz_min = k[0], rc::btl_map_sz_max = k[1], rc::btl_map_sz_lmt_min = k[2], rc::btl_map_sz_lmt_max = k[3];
}

TEST(BtlRunnerRecover, AutoLifeAndTheDifficulty)
{
    struct Case {
        int32_t life, max, diff, hp, want;
    } cases[] = {
        {-4, 30, 2, 0, 7},            // max / 4
        {-4, 3, 1, 0, 1},             // the division gives 0: 1 in "gd_exp"
        {-4, 3, 2, 0, 0},             // and stays otherwise
        {5, 30, 2, 0, 5},
        {50, 30, 2, -3, 30},          // set hit points are held to the maximum
        {0, 30, 1, -3, 1},
        {0, 30, 2, -3, -3},           // nothing applies: unchanged
        {-1, 30, 2, 0, 30},
        {INT_MIN, 30, 2, 0, 0},       // no absolute value in 32 bits: no crash, 30 / 2^31 is 0
        {INT_MIN, 30, 1, 0, 1},
        {INT_MIN, INT_MAX, 2, 0, 0},
        {INT_MAX, 30, 2, 0, 30},
        {-4, 30, 2, 12, 12},          // standing members are left alone
    };
    for (const Case& c : cases) {
        unit_t u;
        u.hp = c.hp;
        u.drv[drv_max_hp] = c.max;
        btl_recover(u, c.life, c.diff);
        EXPECT_EQ(u.hp, c.want) << c.life << " " << c.max << " " << c.diff << " " << c.hp;
    }
}

TEST_F(BtlRunnerTest, RecoveryAfterTheBattleInTheArenaAndOutside)
{
    // The member falls at once to the enemy's first step; in the arena it rests fully.
    unit_t& pc = member(10);
    btl_hooks().ai_take_turn = [](unit_t& u) {
        if (u.btl.side != 0)
            for (unit_t* o : std::vector<unit_t*>(btl_st().units))
                if (o->btl.side == 0)
                    u_change_hp(*o, 0, &u);
        u.btl.orders.push_back({ord_end_turn});
    };
    btl_hooks().btl_run_order = [](unit_t& u, const btl_order_t&) {
        u.btl.act_lv = 0;
        return true;
    };
    pc.drv[drv_init] = -100;
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    game_mode = gm_arena;
    EXPECT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::lost);
    EXPECT_EQ(pc.hp, 10);
    EXPECT_TRUE(pc.conds.conds.empty());

    game_mode = gm_adv;
    game_vars().auto_life = INT_MIN;
    pty_hooks().game_diff = [] { return 2; };
    EXPECT_EQ(btl_run(spec, btl_map_arena, 2, 0), btl_res::lost);
    EXPECT_EQ(pc.hp, 0);
    game_vars().auto_life = -4;
    pc.drv[drv_max_hp] = 30;
    pc.hp = 30;
    EXPECT_EQ(btl_run(spec, btl_map_arena, 2, 0), btl_res::lost);
    EXPECT_EQ(pc.hp, 7);
    commands();
}

// With the difficulty seam left empty the runner reads the adventure's own setting: on the easiest
// difficulty a fallen member stands at 1 hit point when the victory step comes, on another it
// stays down.
TEST_F(BtlRunnerTest, TheFallenStandAtOneHitPointBeforeTheVictoryOnTheEasiestDifficulty)
{
    ASSERT_FALSE(pty_hooks().game_diff) << "the game's own road: no test answer";
    member();
    unit_t& b = member();
    b.drv[drv_init] = 50;  // the first member acts first and strikes everyone down
    btl_hooks().btl_run_order = [&b](unit_t& u, const btl_order_t& o) {
        if (o.id == ord_kill_all) {
            u_change_hp(b, 0, nullptr);
            for (unit_t* e : std::vector<unit_t*>(btl_st().units))
                if (e->btl.side != 0)
                    u_change_hp(*e, 0, &u);
        }
        u.btl.act_lv = 0;
        return true;
    };
    int32_t hp_at_victory = 99;
    btl_run_hooks().victory = [&](const enc_spec_t&) { hp_at_victory = b.hp; };
    const int32_t diff_keep = adv_cfg.game_diff;
    game_mode = gm_adv;
    game_vars().auto_life = 0;
    enc_spec_t spec;
    spec.add_grp(94, 1, 1);
    for (const int32_t diff : {1, 2}) {
        adv_cfg.game_diff = diff;
        b.hp = 10;
        pc_steps = 0;
        hp_at_victory = 99;
        ASSERT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won) << diff;
        if (diff == 1)
            EXPECT_EQ(hp_at_victory, 1) << "raised before the victory step";
        else
            EXPECT_LE(hp_at_victory, 0) << "difficulty " << diff << " leaves the fallen down";
    }
    adv_cfg.game_diff = diff_keep;
    commands();
}

}  // namespace btl_runner_test

namespace btl_runner_test {

// The runner marks a battle without fallen characters and counts the run's slain foes and fallen
// characters, and the reward settings of one battle hold through its victory step and are put
// back after it.
TEST_F(BtlRunnerTest, NoCharacterDiedTheRunCountersAndTheRewardSettingsOfOneBattle)
{
    unit_t& a = member();
    unit_t& b = member();
    a.kind = b.kind = 2;
    enc_spec_t spec;
    spec.add_grp(94, 3, 3);
    int32_t seen_no_death = -1, seen_pct = -1;
    btl_run_hooks().victory = [&](const enc_spec_t& s) {
        EXPECT_EQ(s.grps, spec.grps) << "the victory gets the encounter";
        seen_no_death = no_pc_died;
        seen_pct = rwd_xp_pct;
    };
    no_pc_died = 0;
    rwd_xp_pct = 200;
    rwd_gold_set = 5;
    reset_arena_state();
    ASSERT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won);
    EXPECT_EQ(seen_no_death, 1) << "set when the battle starts";
    EXPECT_EQ(arn_state().run.total_kills, 3) << "each of the three foes slain";
    EXPECT_EQ(arn_state().run.total_pc_deads, 0);
    EXPECT_EQ(seen_pct, 200);
    EXPECT_EQ(rwd_xp_pct, 100);
    EXPECT_EQ(rwd_gold_set, rwd_unset);

    // A built character falls on the way to victory.
    btl_hooks().btl_run_order = [&b](unit_t& u, const btl_order_t& o) {
        if (o.id == ord_kill_all) {
            u_change_hp(b, 0, nullptr);
            for (unit_t* e : std::vector<unit_t*>(btl_st().units))
                if (e->btl.side != 0)
                    u_change_hp(*e, 0, &u);
        }
        u.btl.act_lv = 0;
        return true;
    };
    ASSERT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won);
    EXPECT_EQ(seen_no_death, 0);
    EXPECT_EQ(arn_state().run.total_kills, 6) << "the counts run on over the battles of a run";
    EXPECT_EQ(arn_state().run.total_pc_deads, 1) << "the fallen member, not the unit that struck";

    // A run file may hold the int32 limit: the count stays there.
    arn_state().run.total_kills = INT_MAX;
    ASSERT_EQ(btl_run(spec, btl_map_arena, 1, 0), btl_res::won);
    EXPECT_EQ(arn_state().run.total_kills, INT_MAX);
    reset_arena_state();
}

}  // namespace btl_runner_test
