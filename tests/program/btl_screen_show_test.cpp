// The whole battle screen of the real program, at 1024 x 768 (10 bar buttons) and 1600 x 900 (20):
// the real start-up and its bindings, then two party members against three monsters on a generated
// battle map, played as a player plays it: the fighter's attack on the hovered foe (the dice loaded
// for a critical hit), the archer's shot (a frame while the arrow flies), the mouse resting on a bar
// button until the action card shows. Each frame is what the run loop drew, saved as a PNG into
// OMBRATH_FRAME_DIR when set; the party selection dialog with a maximum of 3 gets a frame of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/input.h"
#include "app/draw_core.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/platform_sdl.h"
#include "app/screen.h"
#include "app/ui_msg.h"
#include "app/wnd_tree.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_light.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle/field/btl_vis.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/btn.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/lv.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "menus/main_menu.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "program/real_start.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/pwr_text.h"
#include "sheets/u_bar.h"
#include "units/record/u_opts.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace btl_screen_show_test {

// Bundled actions: power strike (a cool-down of 3), the defensive stance (a switch), battle fury
// (counted uses), change weapons, end turn; groups: attacks, other actions, spells of ring 9.
constexpr int32_t screen_pstrike = 800, screen_stance = 811, screen_fury = 343, screen_wset = 4, screen_end_turn = 10,
                  screen_strike = 2;
constexpr int32_t screen_g_atks = 10, screen_g_misc = 25, screen_g_ring9 = 49;
// A generator state whose next seven d20 rolls all come up 20.
constexpr uint32_t screen_all_twenties = 1345481183u;

struct screen_size_t {
    int w, h;
};

// What the played turns left to check: the frames taken and what was seen in them.
struct screen_seen_t {
    bool crit_logged = false;       // the fighter's attack was a confirmed critical hit
    bool crit_floater = false;      // an orange floating text rose over the foe
    int32_t anim_mid = 0;           // the foe's bar still running down when its frame was taken
    bool missile_seen = false;      // a missile flew while the archer's order ran
    Str missile_pic;                // its picture
    bool card_shown = false;        // the action card came up over the bar button
    std::string card_text;          // the card's words
    int32_t bar_slots = 0;          // buttons per page
    std::vector<std::string> saved; // frames written
    bool ok_at_4 = true;            // the picker's OK usable with four checked
    int32_t pick_checked = 0;       // units checked after check-all
    bool pick_ok = true;            // the picker ended with OK
    std::string fault;              // the first thing that went wrong
};

// The played battle: everything runs inside the real run loop's frames.
class screen_play_t {
public:
    screen_play_t(real_start_t& start, screen_size_t sz) : start_(start), sz_(sz) {}

    // Frame: the run loop's layout call; frame 1 plays the battle, nested frames run the script.
    void frame(int n)
    {
        if (n == 1) {
            play();
            app_request_quit();
            return;
        }
        if (win_.x >= 0)
            start_.input.pos = win_;
        if (!script_.empty()) {
            auto step = std::move(script_.front());
            script_.pop_front();
            step();
        }
        if (watch_)
            watch_();
    }
    // Render: at the frame's last phase a pending shot is written.
    void render()
    {
        if (ui_render_phase != 4 || shot_.empty())
            return;
        const char* dir = std::getenv("OMBRATH_FRAME_DIR");
        if (dir != nullptr) {
            const std::filesystem::path p = std::filesystem::path(dir) / shot_;
            std::filesystem::create_directories(p.parent_path());
            if (save_frame_png(str_from_utf8(p.string().c_str())))
                seen.saved.push_back(shot_);
        } else {
            seen.saved.push_back(shot_);
        }
        shot_.clear();
    }

    screen_seen_t seen;

private:
    std::string name(const char* what) const
    {
        return "battle_screen_" + std::to_string(sz_.w) + "x" + std::to_string(sz_.h) + "_" + what + ".png";
    }
    // Runs frames until done says so or the count runs out.
    static void frames_until(const std::function<bool()>& done, int most)
    {
        int left = most;
        run_loop([&] { return --left > 0 && !done(); });
    }
    unit_t& put(std::unique_ptr<unit_t> p, int32_t side, pt_t want)
    {
        return btl_put_unit(units_, std::move(p), side, want);
    }
    // The mouse over the middle of a rectangle. The platform holds the mouse in window pixels and
    // maps it onto the interface each frame (the interface may be scaled into the window); the
    // messages carry the interface's pixels.
    void mouse_over(const rect_t& r)
    {
        at_ = {r.x + r.w / 2, r.y + r.h / 2};
        win_ = at_;
        for (int i = 0; i < 8; ++i) {
            const pt_t l = window_to_logical(win_.x, win_.y);
            if (std::abs(l.x - at_.x) <= 1 && std::abs(l.y - at_.y) <= 1)
                break;
            win_.x += int(std::lround((at_.x - l.x) / scr_scale));
            win_.y += int(std::lround((at_.y - l.y) / scr_scale));
        }
        start_.input.pos = win_;
    }
    // A left click where the mouse is. The scripted mouse takes a message's point for its window
    // position: the next frame puts the window position back.
    void click()
    {
        push_ui_event({UI_LBTN_DOWN, at_.x, at_.y});
        push_ui_event({UI_LBTN_UP, at_.x, at_.y});
    }
    // The player's turn of a unit: the mouse goes over the target, the next frame clicks; then the
    // order runs as the round loop runs it.
    void player_attacks(unit_t& u, unit_t& target)
    {
        btl_st().cur_u = &u;
        btl_turn_begin(u);
        btl_hooks().step_begin(u, false);
        // The view may still glide to the unit: the mouse goes over the target until the scene
        // sees it there.
        for (int i = 0; i < 60; ++i)
            script_.push_back([this, &target] {
                if (s_->hover != target.pos)
                    mouse_over(s_->cell_rect(target.pos));
                else
                    script_.front() = [this] { click(); };
            });
        script_.push_back([] { btl_st().auto_turn = 1; });  // the click was lost: stop waiting
        btl_hooks().player_turn(u);
        script_.clear();
        btl_run_queued(u);
        btl_hooks().step_end(u);
    }
    void fail(const std::string& why)
    {
        if (seen.fault.empty())
            seen.fault = why;
    }

    void play();
    void play_sel_dlg();

    real_start_t& start_;
    screen_size_t sz_;
    std::vector<std::unique_ptr<unit_t>> units_;
    _btl_scene_t* s_ = nullptr;
    std::deque<std::function<void()>> script_;  // one step a frame
    std::function<void()> watch_;               // looks at every frame
    std::string shot_;                          // the frame to write at the end of this one
    pt_t at_{-1, -1};                           // the mouse in the interface's pixels
    pt_t win_{-1, -1};                          // and in the window's
};

void screen_play_t::play()
{
    // The classic d20 (one draw a roll) so the loaded generator means what it says.
    rd20 = 0;
    btl_ts = 64;
    show_bf_pnl_r = 1;
    show_log = 1;
    edge_vp_scroll = false;
    crt_srand(5555);
    btl_st_reset();
    log_reset();
    bool made = false;
    s_ = btl_scene_get(&made);
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 26, 18, lgf_wide);
    btl_st().map = m.get();
    s_->map = std::move(m);
    unit_t& hero = put(unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(u"pc_sprites/0010_11_01"), Str()), 0, {9, 8});
    // The archer's shortbow and a bundle of arrows in hand.
    std::unique_ptr<unit_t> bowman = unit_t::from_bld(45, 0, 0, Str(u"Wren"), Str(u"pc_sprites/0010_30_01"), Str());
    bowman->eqpts.eqps[0] = itm2_t(60, 1);
    bowman->eqpts.eqps[1] = itm2_t();
    bowman->eqpts.put_ammo_stacks(166, 1);
    unit_t& archer = put(std::move(bowman), 0, {7, 10});
    unit_t& brute = put(unit_t::from_mon(2, 2), 1, {10, 8});
    unit_t& far = put(unit_t::from_mon(1, 2), 1, {14, 11});
    unit_t& third = put(unit_t::from_mon(8, 2), 1, {15, 7});
    // Conditions on the third monster, the fighter's own aura, a wounded archer.
    for (int32_t id : {2, 5, 7})
        third.conds.conds[id].id = id;
    hero.pwrs.add(271, false);
    archer.hp -= 3;
    btl_light_start(lit_bright);
    btl_st().cur_u = &hero;
    scene_push(s_, made);
    wnd_tree().layout_desktop();
    s_->set_map_size();
    btl_vp_center(*s_->vp, {11, 9});
    btl_turn_begin(hero);

    // The fighter's bar: a group, a switch on, a cool-down running, counted uses.
    act_bar_t* bar = main_ui_act_bar();
    if (bar == nullptr) {
        fail("the main screen has no action bar");
        return;
    }
    seen.bar_slots = bar->slots();
    hero.pwrs.add(screen_stance, false);
    hero.pwrs.add(screen_pstrike, false);
    hero.pwrs.add(screen_fury, false);
    hero.pwrs.add_uses(screen_fury, 2);
    hero.pwrs.toggle(screen_stance);
    hero.btl.cd_act_since = 0;
    hero.btl.cd_act_left = 3;
    hero.act_bar.clear_all();
    hero.act_bar.page = 0;
    const std::pair<int32_t, act_ent_t> ents[] = {
        {0, {screen_strike, 0}}, {1, {screen_pstrike, 0}}, {2, {screen_stance, 0}}, {3, {screen_fury, 0}},
        {4, {abe_grp, screen_g_atks}}, {5, {abe_item, 0}}, {6, {screen_end_turn, 0}}, {7, {screen_wset, 0}},
        {8, {abe_grp, screen_g_misc}}, {12, {abe_grp, screen_g_ring9}}};
    for (const auto& [k, e] : ents)
        hero.act_bar.ents[size_t(k)] = e;
    bar->set_unit(&hero);

    // 1. The fighter attacks the foe beside him with every die a 20: the critical floater rises and
    // the foe's bar runs down; the frame is taken while both go on.
    crt_srand(screen_all_twenties);
    btl_log = Str();
    const int32_t brute_hp = brute.hp;
    watch_ = [this, &brute] {
        for (ani_t* a = ani_mgr().last_added(); a != nullptr && a->kind == ani_kind_text; a = nullptr)
            seen.crit_floater = seen.crit_floater || static_cast<text_ani_t*>(a)->colour == 0xFFFFA500u;
        if (seen.crit_floater && brute.hp_anim != 0 && seen.anim_mid == 0) {
            seen.anim_mid = brute.hp_anim;
            shot_ = name("crit");
        }
    };
    player_attacks(hero, brute);
    watch_ = nullptr;
    seen.crit_logged = btl_log.view().find(u"Critical hit!") != std::u16string_view::npos;
    if (brute.hp >= brute_hp)
        fail("the fighter's attack did no damage");
    frames_until([] { return ani_mgr().count() == 0; }, 400);

    // 2. The archer shoots at the far foe; a frame while the arrow is in the air.
    crt_srand(4242);
    watch_ = [this] {
        ani_t* a = ani_mgr().last_added();
        if (a != nullptr && a->kind == ani_kind_missile && a->elapsed > 0 && !seen.missile_seen) {
            seen.missile_seen = true;
            seen.missile_pic = static_cast<missile_ani_t*>(a)->img;
            shot_ = name("missile");
        }
    };
    player_attacks(archer, far);
    watch_ = nullptr;
    frames_until([] { return ani_mgr().count() == 0; }, 400);

    // 3. Back to the fighter's turn: the mouse rests on the power strike button until its card shows.
    btl_st().cur_u = &hero;
    btl_turn_begin(hero);
    bar->set_unit(&hero);
    btl_plan().input_off = false;
    frames_until([] { return false; }, 2);
    mouse_over(bar->item_rect(1));
    frames_until([] { return tip_visible(); }, 200);
    seen.card_shown = tip_visible();
    seen.card_text = utf8_from_wcs(tip_wnd().text().view());
    if (seen.card_shown) {
        shot_ = name("card");
        frames_until([this] { return shot_.empty(); }, 3);
    }
    tip_hide();

    // The battle ends as the runner ends it, the main menu comes back, then the units go.
    ani_mgr().wait(0, 0);
    btl_cleanup();
    btl_scene_clear_map();
    activate_scene(main_menu_scene());
    units_.clear();

    play_sel_dlg();
}

// The party selection dialog with a maximum of 3: four members offered, the frame once it is up.
void screen_play_t::play_sel_dlg()
{
    std::vector<std::unique_ptr<unit_t>> pcs;
    const struct {
        int32_t bld;
        const char16_t* name;
        const char16_t* img;
        const char16_t* face;
    } cast[] = {{1, u"Bram", u"pc_sprites/0010_11_01", u"pc_faces/101001"},
                {45, u"Wren", u"pc_sprites/0010_30_01", u"pc_faces/101002"},
                {61, u"Orrin", u"pc_sprites/0010_30_01", u"pc_faces/101005"},
                {71, u"Liesl", u"pc_sprites/0010_17_12", u"pc_faces/101006"}};
    std::vector<unit_t*> offered;
    for (const auto& c : cast) {
        pcs.push_back(unit_t::from_bld(c.bld, 0, 0, Str(c.name), Str(c.img), Str(c.face)));
        offered.push_back(pcs.back().get());
    }
    pcs[1]->hp /= 2;
    std::vector<unit_t*> picked;
    script_.push_back([] {});
    script_.push_back([] {});
    // Check all: four checked is above the maximum, so OK stays off.
    script_.push_back([this] {
        if (btn_t* all = sel_pcs_dlg_chk_all())
            mouse_over({all->x, all->y, all->w, all->h});
    });
    script_.push_back([this] { click(); });
    script_.push_back([] {});
    script_.push_back([this] {
        btn_t* ok = sel_pcs_dlg_ok();
        seen.ok_at_4 = ok != nullptr && (ok->style & ws_disabled) == 0;
        seen.pick_checked = 0;
        if (u_lv_t* lv = sel_pcs_dlg_list())
            for (li_t* it : lv->items)
                seen.pick_checked += it->checked() ? 1 : 0;
        shot_ = name("pick3");
    });
    script_.push_back([] {});
    script_.push_back([] { push_ui_event({UI_KEY_DOWN, SDLK_ESCAPE, 0}); });
    seen.pick_ok = sel_pcs_dlg_run(offered, picked, 0, nullptr, 3);
    script_.clear();
    // What the battle left behind goes before the run ends.
    delete_scenes();
    btl_scene_drop();
    btl_light_end();
    btl_st_reset();
    log_reset();
}

class BtlScreenShow : public testing::TestWithParam<screen_size_t> {
protected:
    // What the played battle changes beyond the start-up's own guards goes back.
    void TearDown() override
    {
        ani_mgr().clear();
        btl_plan() = plan_;
        btl_ts = ts_;
        btl_sel_act = 0;
        btl_sel_arg = 0;
        btl_hover_u = nullptr;
        btl_hover_text = Str();
        btl_input_off = false;
        act_card_unit = nullptr;
        crt_srand(1);
        rnd_last = 0;
    }

private:
    btl_plan_t plan_ = btl_plan();
    int32_t ts_ = btl_ts;
};

TEST_P(BtlScreenShow, TwoMembersAgainstThreeMonstersPlayedThroughTheRealStartUp)
{
    // A whole start-up and two played turns: only when the frames are wanted.
    if (std::getenv("OMBRATH_FRAME_DIR") == nullptr)
        GTEST_SKIP() << "OMBRATH_FRAME_DIR not set";
    const screen_size_t sz = GetParam();
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=" + std::to_string(sz.w) + "x" + std::to_string(sz.h) +
                       "\r\nmusic=0\r\nsound=0\r\n");
    screen_play_t play(start, sz);
    // Every frame calls the play (the first one plays the battle; the frames its waits run take
    // the scripted steps); the frame saver goes after whatever the start-up draws at each phase.
    int frames = 0;
    app_hooks().layout = [&] {
        ++frames;
        if (frames == 1) {
            auto prev = app_hooks().render;
            app_hooks().render = [&play, prev] {
                if (prev)
                    prev();
                play.render();
            };
        }
        play.frame(frames);
        if (frames == 20000)
            app_request_quit();  // a step that never came: end the run
    };
    const int code = start.run();
    EXPECT_EQ(code, 0);
    const screen_seen_t& w = play.seen;
    EXPECT_EQ(w.fault, "");
    EXPECT_EQ(w.bar_slots, sz.w < 1060 ? 10 : 20);
    EXPECT_TRUE(w.crit_logged) << "every die a 20: the hit is a confirmed critical";
    EXPECT_TRUE(w.crit_floater) << "the critical hit's floater is orange";
    EXPECT_LT(w.anim_mid, 0) << "the foe's bar still runs down after the hit";
    EXPECT_TRUE(w.missile_seen) << "the arrow is drawn in flight";
    EXPECT_EQ(u8(w.missile_pic).rfind("missiles/", 0), 0u) << u8(w.missile_pic);
    EXPECT_TRUE(w.card_shown) << "the power strike button's card shows after the mouse rests on it";
    EXPECT_NE(w.card_text.find("Power Strike"), std::string::npos) << w.card_text;
    const std::string px = std::to_string(sz.w) + "x" + std::to_string(sz.h);
    for (const char* what : {"crit", "missile", "card", "pick3"})
        EXPECT_NE(std::find(w.saved.begin(), w.saved.end(), "battle_screen_" + px + "_" + what + ".png"), w.saved.end())
            << what;
    EXPECT_EQ(w.pick_checked, 4) << "check-all checks every unit offered";
    EXPECT_FALSE(w.ok_at_4) << "four checked is above the maximum of 3";
    EXPECT_FALSE(w.pick_ok) << "the picker was left with Escape";
}

INSTANTIATE_TEST_SUITE_P(Windows, BtlScreenShow, testing::Values(screen_size_t{1024, 768}, screen_size_t{1600, 900}),
                         [](const testing::TestParamInfo<screen_size_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace btl_screen_show_test

