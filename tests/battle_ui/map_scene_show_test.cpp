// The battle map scene drawn headless over a generated battle map: tiles, the coarse lines and the
// cell grid, the side panel with the mini-map and its view outline, and a hovered cell's tip. The
// frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "battle/field/btl_default_marks.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_scene.h"
#include "battle_ui/map_show_kit.h"
#include "app/tex.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "support/deploy_in_order.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"

namespace map_scene_show_test {

// A battle map scene in which the right third of the map is not seen yet.
class half_seen_scene_t : public map_scene_t {
public:
    bool tile_seen(pt_t c) override { return c.x < seen_w; }
    int32_t seen_w = 1000;  // columns seen from the left
};

class MapSceneShow : public BattleMapShowKit {
protected:
    // Draws the scene, its grid and the windows over them.
    static void frame(map_scene_t& s)
    {
        clear_screen(0xFF000000);
        s.draw();
        s.draw_grid();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
};

TEST_F(MapSceneShow, BattleMapWithGridPanelAndMiniMap)
{
    EXPECT_EQ(dev, "");
    btl_ts = 64;
    show_grid = 1;
    show_bf_pnl_r = 1;
    edge_vp_scroll = false;
    crt_srand(4848);
    auto owned = std::make_unique<half_seen_scene_t>();
    half_seen_scene_t* s = owned.get();
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 40, 30, lgf_wide);
    s->map = std::move(m);
    s->seen_w = 30;
    activate_scene(std::move(owned));
    wnd_tree().layout_desktop();
    s->set_map_size();
    ASSERT_GE(s->mm_cell, 1);
    btl_vp_center(*s->vp, {12, 10});
    const pt_t hovered{12, 10};
    mouse_to(s->vp->col_to_x(hovered.x) + 20, s->vp->row_to_y(hovered.y) + 20);
    s->refresh_hover();
    ASSERT_EQ(s->hover, hovered);

    frame(*s);
    // an obstacle on the mini-map shows its mark only where the cell is seen
    const rect_t seen = s->minimap_cell_rect({2, 2}), unseen = s->minimap_cell_rect({35, 2});
    EXPECT_NE(pixel(seen.x + seen.w / 2, seen.y + seen.h / 2), pixel(unseen.x + unseen.w / 2, unseen.y + unseen.h / 2));
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_map_scene.png");
}

// Maps the scene cannot show well: none, 0 x 0 (the view not set up for any cell) and one wider
// than the mini-map; each is drawn, hovered and glided over without a fault, nothing shows.
TEST_F(MapSceneShow, EmptyMissingAndOversizedMapsDrawSafely)
{
    btl_ts = 64;
    show_grid = 1;
    edge_vp_scroll = false;
    const bool ani = ani_vp;
    ani_vp = true;
    int32_t runs = 0;
    map_scene_hooks().run_loop_for = [&runs](int32_t) { ++runs; };
    auto owned = std::make_unique<map_scene_t>();
    map_scene_t* s = owned.get();
    activate_scene(std::move(owned));
    wnd_tree().layout_desktop();
    // no map: nothing drawn, no hover
    mouse_to(100, 100);
    s->refresh_hover();
    EXPECT_EQ(s->hover, pt_none);
    clear_screen(0xFF000000);
    s->draw();
    s->draw_grid();
    EXPECT_EQ(pixel(100, 100), 0xFF000000u);

    struct row_t {
        sz_t sz;
        bool cells;  // the map has cells to hover
    };
    for (const row_t r : {row_t{{0, 0}, false}, row_t{{400, 10}, true}}) {
        SCOPED_TRACE(r.sz.w);
        auto m = std::make_unique<loc_map_t>();
        m->resize(r.sz, 0);
        s->map = std::move(m);
        s->set_map_size();
        btl_vp_center(*s->vp, {2, 2});
        mouse_to(s->vp->col_to_x(2) + 5, s->vp->row_to_y(2) + 5);
        s->refresh_hover();
        EXPECT_EQ(s->hover != pt_none, r.cells);
        frame(*s);
        s->draw_minimap_into(main_ui_minimap()->client_rect());
        runs = 0;
        s->glide_to_cell({5, 5});
        s->glide_to_cell({INT32_MAX, INT32_MIN});
        // a far cell glides at most 10000 steps, each of four sub-steps and a pause
        EXPECT_LE(runs, 2 * 10000 * 5);
    }
    ani_vp = ani;
}

// A solid 4 x 4 texture of one colour.
std::unique_ptr<tex_t> solid_tex(uint32_t argb)
{
    SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(f, nullptr, argb);
    auto t = std::make_unique<tex_t>();
    t->adopt(SDL_CreateTextureFromSurface(sdl_renderer(), f));
    SDL_FreeSurface(f);
    return t;
}

// A battle set up on the scene's generated map: the two sides deployed, a player unit at its turn
// and its default-action marks built. The map scene does not draw units (the battle scene does):
// the marks alone show where the foes and the wounded ally stand.
class MapSceneMarksShow : public MapSceneShow {
protected:
    // Action ids of the default actions the set-up gives records to.
    static constexpr int32_t fob = 383, m_dmg2 = 59, melee = 2, fob_r = 421, ranged = 3, heal = 126;

    void SetUp() override
    {
        MapSceneShow::SetUp();
        // A living race of our own (the actor's side heals only the living).
        const std::string_view lua = "races = { [1] = { k = 'live', flags = 2 } }";
        lua_State* L = script_context().L;
        ASSERT_NE(L, nullptr);
        ASSERT_EQ(luaL_loadbuffer(L, lua.data(), lua.size(), "=show"), 0);
        ASSERT_TRUE(script_context().pcall(0, 0));
        races_reset();
        load_races();
        pwrs_free();
        // Melee reaches a cell, the ranged ones 8 cells, healing 3.
        for (int32_t id : {fob, m_dmg2, melee, fob_r, ranged, heal}) {
            act_t& a = static_cast<act_t&>(*pwr_new(id, true));
            const bool far = id == fob_r || id == ranged;
            a.rng = far ? 8 : id == heal ? 3 : 1;
            a.atk = id == heal ? 0 : far ? 2 : 1;
            a.cost = 3;
        }
        rc::btl_init_dist_min = rc::btl_init_dist_max = 4;
        rc::bf_mob_spread = 2;
        btl_start_cells = {pt_t{-1, -1}, pt_t{-1, -1}};
        // The party in list order, so that the actor stands where the marks reach a foe.
        place_keep_ = deploy_hooks().place_party;
        deploy_hooks().place_party = deploy_in_list_order;
    }
    void TearDown() override
    {
        def_act_marks_clear();
        btl_st_reset();
        deploy_st() = deploy_state_t{};
        deploy_hooks().place_party = place_keep_;
        btl_start_cells = cells_;
        rc::btl_init_dist_min = dmin_;
        rc::btl_init_dist_max = dmax_;
        rc::bf_mob_spread = spread_;
        pwrs_free();
        races_reset();
        units.clear();
        MapSceneShow::TearDown();
    }
    // A living unit of a side, owned here.
    unit_t* mk(int32_t side, int32_t hp)
    {
        units.push_back(std::make_unique<unit_t>());
        unit_t* u = units.back().get();
        u->btl.side = side;
        u->race = 1;
        u->hp = hp;
        u->drv[drv_max_hp] = 10;
        return u;
    }
    // The scene over a generated 30 x 20 battle map, both sides deployed on it; the actor first
    // of the party, the wounded ally the member nearest it.
    map_scene_t* battle()
    {
        btl_ts = 64;
        show_grid = 1;
        show_bf_pnl_r = 1;
        edge_vp_scroll = false;
        crt_srand(4848);
        auto owned = std::make_unique<map_scene_t>();
        map_scene_t* s = owned.get();
        auto m = std::make_unique<loc_map_t>();
        btl_map_make(*m, 30, 20, 1, 0);
        s->map = std::move(m);
        activate_scene(std::move(owned));
        wnd_tree().layout_desktop();
        s->set_map_size();
        btl_st_reset();
        btl_st().map = s->map.get();
        const std::vector<unit_t*> party{mk(0, 10), mk(0, 10), mk(0, 10)}, foes{mk(1, 10), mk(1, 10), mk(1, 10)};
        EXPECT_TRUE(btl_deploy(party, foes));
        for (unit_t* u : party)
            btl_st().units.push_back(u);
        for (unit_t* u : foes)
            btl_st().units.push_back(u);
        btl_st().init_order = btl_st().units;
        actor = party[0];
        // the member deployed nearest the actor is the wounded one
        const auto d2 = [this](const unit_t* u) {
            return int64_t(u->pos.x - actor->pos.x) * (u->pos.x - actor->pos.x) +
                   int64_t(u->pos.y - actor->pos.y) * (u->pos.y - actor->pos.y);
        };
        ally = d2(party[1]) <= d2(party[2]) ? party[1] : party[2];
        ally->hp = 4;
        btl_st().cur_u = actor;
        actor->btl.act_lv = 3;  // it has moved: the stronger melee and the ranged defaults apply
        def_act_marks_build(*actor);
        btl_vp_center(*s->vp, actor->pos);
        return s;
    }

    std::vector<std::unique_ptr<unit_t>> units;  // the battle's units
    unit_t* actor = nullptr;                     // the player unit at its turn
    unit_t* ally = nullptr;                      // its wounded ally

private:
    std::array<pt_t, 2> cells_ = btl_start_cells;
    std::function<bool(const std::vector<unit_t*>&, pt_t, pt_t)> place_keep_;
    int32_t dmin_ = rc::btl_init_dist_min, dmax_ = rc::btl_init_dist_max, spread_ = rc::bf_mob_spread;
};

TEST_F(MapSceneMarksShow, DefaultActionMarksOverAFoeAndAWoundedAlly)
{
    EXPECT_EQ(dev, "");
    map_scene_t* s = battle();
    ASSERT_EQ(def_act_at(ally->pos), heal);
    pt_t foe = pt_none;
    for (unit_t* u : btl_st().units)
        if (u->btl.side == 1 && def_act_at(u->pos) != 0 && foe == pt_none)
            foe = u->pos;
    ASSERT_NE(foe, pt_none);
    // hover the marked foe: its cell's tip shows at the view's corner
    mouse_to(s->vp->col_to_x(foe.x) + 20, s->vp->row_to_y(foe.y) + 20);
    s->refresh_hover();
    ASSERT_EQ(s->hover, foe);
    frame(*s);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_map_scene_marks.png");
}

// The scene draws each mark over its own cell, after the tiles: with a plain red mark, the centre
// of every marked cell in view is red and the actor's own cell is not.
TEST_F(MapSceneMarksShow, MarksLieOverTheirCells)
{
    map_scene_t* s = battle();
    const uint32_t red = 0xFFFF0000;
    for (const def_act_t& d : def_acts) {
        Str name(u"tile_marks/");
        name += d.img;
        img_cache_add(name, solid_tex(red), Str());
    }
    show_grid = 0;
    mouse_to(1340, 840);  // no hovered cell: nothing drawn over the marks
    s->refresh_hover();
    clear_screen(0xFF000000);
    s->draw();
    const rect_t view = s->vp->screen_rect();
    int32_t seen = 0;
    for (const auto& list : def_act_marks())
        for (pt_t c : list) {
            const rect_t r = s->cell_rect(c);
            const pt_t mid{r.x + r.w / 2, r.y + r.h / 2};
            if (!view.contains(mid))
                continue;
            ++seen;
            EXPECT_EQ(pixel(mid.x, mid.y), red) << c.x << "," << c.y;
        }
    EXPECT_GE(seen, 2);
    const rect_t own = s->cell_rect(actor->pos);
    EXPECT_NE(pixel(own.x + own.w / 2, own.y + own.h / 2), red);
}

}  // namespace map_scene_show_test
