// A battle frame drawn headless with the status signs on: hit-point bars (one loss running down,
// temporary points), condition and aura columns, weapon and class marks, the player's marks, and
// the hit-point labels with Alt held; the unit list's portraits with theirs at the top right. Saved as PNGs into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/rnd.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "rules/cond.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "support/hook_census_gen.h"
#include "units/record/u_opts.h"
#include "units/stats/u_stat_q.h"

namespace u_signs_show_test {

// Counts the bar frames and hit-point labels a frame draws.
class count_layer_t : public btl_draw_layer_t {
public:
    void fill(const rect_t&, uint32_t colour) override { frames += colour == 0xFF222222 ? 1 : 0; }
    void text(const Str& markup, const rect_t&, int32_t, uint32_t colour, int) override
    {
        labels += colour == 0xFFF8F8EE && markup.view().starts_with(u"<shadow><b>") ? 1 : 0;
    }
    int32_t frames = 0, labels = 0;
};

class USignsShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        dev = loc_bundled_load(prog.path());
        main_ui_reset();
        btl_st_reset();
        log_reset();
    }
    void TearDown() override
    {
        delete_scenes();
        btl_scene_drop();
        btl_st_reset();
        log_reset();
        loc_bundled_drop();
        itm_db_clear();
        itm_base_reset();
        crt_srand(1);
        rnd_last = 0;
        WndRenderKit::TearDown();
        main_ui_reset();
        btl_ts = ts_;
        show_grid = grid_;
        show_bf_pnl_r = pnl_;
        edge_vp_scroll = edge_;
        btl_wait_ms = wait_;
        sprt_flags = sprt_;
    }
    void frame(_btl_scene_t& s)
    {
        clear_screen(0xFF000000);
        s.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }

    std::string dev;           // developer output of the loading
    hook_state_guard_t hooks;  // every hook
    std::vector<std::unique_ptr<unit_t>> units;

private:
    int32_t ts_ = btl_ts, grid_ = show_grid, pnl_ = show_bf_pnl_r, wait_ = btl_wait_ms, sprt_ = sprt_flags;
    bool edge_ = edge_vp_scroll;
};

TEST_F(USignsShow, BattleSpritesWithTheirSigns)
{
    EXPECT_EQ(dev, "");
    btl_ts = 96;
    show_grid = 1;
    show_bf_pnl_r = 0;
    edge_vp_scroll = false;
    btl_wait_ms = 0;
    // every sign of the sprites: class, hands, thrown, auto battle, level-up, skill points, load,
    // conditions and the bar
    sprt_flags = 0x7FE;
    itm_db_clear();
    auto put = [](int32_t id, int32_t t, int32_t sub, uint32_t wflags) {
        itm_t& tp = itm_db().by_id[id];
        tp.t = t;
        tp.sub = sub;
        tp.wpn.wflags = wflags;
    };
    put(400, 1, 3, 0);
    put(401, 1, 2, 0x100);
    put(402, 2, 0, 0);
    put(403, 1, 9, 0x200);
    crt_srand(4949);
    battle_ui_bind();
    u_bar_bind();  // the unit list at the top right, its portraits with their signs
    bool made = false;
    _btl_scene_t* s = btl_scene_get(&made);
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 30, 20, lgf_wide);
    btl_st().map = m.get();
    s->map = std::move(m);
    const pt_t at[] = {{5, 5}, {7, 5}, {9, 5}, {5, 7}, {7, 7}, {9, 7}};
    for (size_t i = 0; i < std::size(at); ++i) {
        units.push_back(make_unit({i < 3 ? 0 : 1, at[i]}));
        unit_t& u = *units.back();
        u.drv[drv_max_hp] = 40;
        u.hp = 40 - int32_t(i) * 6;
        u.cls = int32_t(i % 3) + 1;
        u.lv = 1;
        u.xp = -1;
        btl_st().units.push_back(&u);
    }
    unit_t& a = *units[0];  // axe and shield, auto battle, skill points, heavy load, a loss running
    a.eqpts.itm_at(0).id = 400;
    a.eqpts.itm_at(1).id = 402;
    a.flags = 0x400;
    a.skl_pts = 3;
    a.eqpts.load_cat = 3;
    a.hp = 28;
    a.hp_anim = -12;
    a.pwrs.add(271, false);  // its own aura: the pulsing mark at the top-left corner
    unit_t& b = *units[1];  // two weapons, thrown dagger, temporary points, conditions and an aura
    b.eqpts.itm_at(0).id = 401;
    b.eqpts.itm_at(0).enh = 1;
    b.eqpts.itm_at(1).id = 400;
    b.tmp_hp = 8;
    for (int32_t id : {2, 5, 7})
        b.conds.conds[id].id = id;
    b.conds.conds[5].flags = cif_off;
    b.btl.effs = {{271, 0, 0, &a}};
    unit_t& c = *units[2];  // bare hands, can level up
    c.xp = 1000000;
    units[3]->eqpts.itm_at(5).id = 403;  // a javelin behind, bare hands
    units[4]->hp = 0;
    units[4]->tmp_hp = 5;
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8})
        units[5]->conds.conds[id].id = id;
    btl_st().cur_u = &a;
    scene_push(s, made);
    wnd_tree().layout_desktop();
    s->set_map_size();
    btl_vp_center(*s->vp, {7, 6});
    for (int i = 0; i < 3; ++i)
        frame(*s);
    const auto* list = dynamic_cast<const u_bar_t*>(s->u_lst_wnd.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->items.size(), units.size());
    EXPECT_TRUE(list->shown());
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_signs.png");
    input.buttons = SDL_BUTTON_MMASK;
    frame(*s);
    input.buttons = 0;
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_signs_alt.png");
    EXPECT_EQ(a.hp_anim, -12);  // the frames took no time: the change is still held
    // every sprite gets its bar from the scene; the labels only while Alt is held
    count_layer_t count;
    btl_draw_layer_set(&count);
    s->draw();
    EXPECT_EQ(count.frames, 6);
    EXPECT_EQ(count.labels, 0);
    input.buttons = SDL_BUTTON_MMASK;
    s->draw();
    input.buttons = 0;
    btl_draw_layer_set(nullptr);
    EXPECT_EQ(count.frames, 12);
    EXPECT_EQ(count.labels, 6);
    btl_st().map = nullptr;
}

}  // namespace u_signs_show_test
