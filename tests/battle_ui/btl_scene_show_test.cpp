// The battle scene drawn headless over a generated battle map with units on it: sprites, grid,
// movement marks and a tinted path, the side panel with the mini-map dots, the tool bar and the
// log panel; a second frame with Alt held; a frame with the bundled rules bound: a singer hovered
// with its song's aura, a called wolf beside its caller and a web on the ground. Saved as PNGs into
// OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/rnd.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_aura.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_targeting.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_summons.h"
#include "battle/btl_test_util.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_show_kit.h"
#include "app/font.h"
#include "app/mtxt_text.h"
#include "gui/log.h"
#include "gui/gui_opts.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "battle_ui/bound_rules.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"

namespace btl_scene_show_test {

class BtlSceneShow : public BattleMapShowKit {
protected:
    void SetUp() override
    {
        BattleMapShowKit::SetUp();
        btl_st_reset();
        log_reset();
    }
    void TearDown() override
    {
        delete_scenes();
        btl_scene_drop();
        btl_st_reset();
        log_reset();
        BattleMapShowKit::TearDown();
        show_log = log_;
        btl_wait_ms = wait_;
    }
    void frame(_btl_scene_t& s)
    {
        clear_screen(0xFF000000);
        s.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }

    std::vector<std::unique_ptr<unit_t>> units;

private:
    int32_t log_ = show_log, wait_ = btl_wait_ms;
};

TEST_F(BtlSceneShow, BattleWithUnitsMarksPanelToolBarAndLog)
{
    EXPECT_EQ(dev, "");
    btl_ts = 64;
    show_grid = 1;
    show_bf_pnl_r = 1;
    show_log = 1;
    edge_vp_scroll = false;
    btl_wait_ms = 0;
    crt_srand(4949);
    bool made = false;
    _btl_scene_t* s = btl_scene_get(&made);
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 40, 30, lgf_wide);
    btl_st().map = m.get();
    s->map = std::move(m);
    const pt_t at[] = {{8, 8}, {9, 10}, {7, 11}, {10, 12}, {14, 9}, {15, 11}, {16, 8}, {13, 13}};
    for (size_t i = 0; i < std::size(at); ++i) {
        units.push_back(make_unit({i < 4 ? 0 : 1, at[i]}));
        unit_t& u = *units.back();
        u.drv[121] = 20 + int32_t(i);
        u.hp = 20 - int32_t(i) * 2;
        btl_st().units.push_back(&u);
    }
    btl_st().cur_u = units[0].get();
    scene_push(s, made);
    wnd_tree().layout_desktop();
    s->set_map_size();
    s->show_unit_info(*units[0]);
    btl_vp_center(*s->vp, {11, 10});
    for (int32_t y = 5; y <= 11; ++y)
        for (int32_t x = 5; x <= 11; ++x)
            if (std::abs(x - 8) + std::abs(y - 8) <= 3 && s->map->pass_at(x, y) < 3)
                s->mov_cells.push_back({x, y});
    s->mov_marks = s->mov_cells;
    s->path_cells = {{9, 8}, {10, 8}, {11, 8}};
    log_add(u"The battle begins.");
    log_add(u"Light: daylight.");
    frame(*s);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_scene.png");
    input.buttons = SDL_BUTTON_MMASK;
    frame(*s);
    input.buttons = 0;
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_scene_alt.png");
    // A line longer than the panel wraps inside its width instead of running past the edge.
    ASSERT_NE(s->log_view, nullptr);
    const int32_t one_line = s->log_view->mtext.bounds().h;
    log_add(u"Warren Hexer uses Mark of the Hunter on Aldric Vane, who is marked until the end of the "
            u"next round and takes a penalty on every attack roll against anyone but the hunter.");
    frame(*s);
    frame(*s);
    EXPECT_LE(s->log_view->mtext.bounds().w, s->log_view->client_rect().w);
    EXPECT_GT(s->log_view->mtext.bounds().h, one_line + font_height(0)) << "the long line takes two rows";
    btl_st().map = nullptr;
}

// Records the pictures of a frame and draws them as the default layer does.
class rec_layer_t : public btl_draw_layer_t {
public:
    struct pic_t {
        std::u16string name;
        bool has_tex;
        rect_t r;
        uint32_t fx;
    };
    void pic(const char16_t* name, tex_t* t, const rect_t& r, uint32_t tint, uint32_t fx) override
    {
        pics.push_back({name, t != nullptr, r, fx});
        btl_draw_layer_t::pic(name, t, r, tint, fx);
    }
    void unit(const unit_t& u, const rect_t& r, uint32_t tint) override
    {
        units.emplace_back(&u, r);
        btl_draw_layer_t::unit(u, r, tint);
    }
    // Aura pictures recorded.
    // The reach picture of an aura; the small per-unit aura marks ("_aura_ua_") are the signs'.
    static bool is_aura_reach(const pic_t& p)
    {
        return p.name.rfind(u"effects/_aura", 0) == 0 && p.name.rfind(u"effects/_aura_ua_", 0) != 0;
    }
    int32_t auras() const { return int32_t(std::count_if(pics.begin(), pics.end(), is_aura_reach)); }
    std::vector<pic_t> pics;
    std::vector<std::pair<const unit_t*, rect_t>> units;
};

TEST_F(BtlSceneShow, AuraSummonAndArea)
{
    bound_rules_t rules(units);
    btl_ts = 48;
    show_grid = 1;
    show_bf_pnl_r = 1;
    show_log = 1;
    edge_vp_scroll = false;
    btl_wait_ms = 0;
    crt_srand(5050);
    bool made = false;
    _btl_scene_t* s = btl_scene_get(&made);
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 40, 30, lgf_wide);
    btl_st().map = m.get();
    s->map = std::move(m);
    // A singer and a caller beside a shield-bearer, three bandits across the field; each on the
    // free cell nearest to the one wished for.
    struct cast_t {
        int32_t bld, mon;      // build of a character, else monster
        const char16_t* name;  // character name
        const char16_t* img;   // character sprite
        pt_t want;             // wished-for cell
    };
    const cast_t cast[] = {
        {71, 0, u"Liesl", u"pc_sprites/0010_17_12", {10, 10}},
        {61, 0, u"Orrin", u"pc_sprites/0010_30_01", {8, 12}},
        {1, 0, u"Bram", u"pc_sprites/0010_11_01", {11, 13}},
        {0, 2, nullptr, nullptr, {18, 10}},
        {0, 1, nullptr, nullptr, {19, 12}},
        {0, 8, nullptr, nullptr, {17, 14}},
    };
    for (const cast_t& c : cast) {
        units.push_back(c.bld != 0 ? unit_t::from_bld(c.bld, 0, 0, Str(c.name), Str(c.img), Str())
                                   : unit_t::from_mon(c.mon, 2));
        ASSERT_NE(units.back(), nullptr);
        unit_t& u = *units.back();
        u.btl.side = c.bld != 0 ? 0 : 1;
        u.pos = bf_free_cell_near(c.want);
        ASSERT_GE(u.pos.x, 0);
        u.btl_start();
        btl_st().units.push_back(&u);
        btl_st().init_order.push_back(&u);
        (u.btl.side == 0 ? btl_st().side_a : btl_st().side_b).push_back(&u);
    }
    units[2]->hp -= 3;
    unit_t& singer = *units[0];
    unit_t& caller = *units[1];
    cond_app_t song;
    song.id = pwr_cond_id(1082);  // the Song of Courage, reaching 6 cells
    singer.conds.conds[song.id] = song;
    btl_st().cur_u = &caller;
    // Broad daylight: the player sees every unit, and the wolf when it comes.
    btl_light_start(lit_bright);

    // The scene first: the log panel and the unit list follow what happens.
    std::vector<unit_t*> listed;
    btl_scene_hooks().u_list = [&listed](const std::vector<unit_t*>& us) { listed = us; };
    scene_push(s, made);
    wnd_tree().layout_desktop();
    s->set_map_size();
    log_add(u"The battle begins.");
    log_end_line();
    // Power 125 calls the chosen grey wolf (monster 11) next to the caller.
    ASSERT_TRUE(summon_one(caller, caller.pos, 125, 11));
    ASSERT_EQ(btl_st().summons.size(), 1u);
    unit_t& wolf = *btl_st().summons[0];
    EXPECT_EQ(wolf.mon, 11);
    EXPECT_EQ(wolf.btl.sum.summoner, &caller);
    EXPECT_EQ(wolf.btl.side, caller.btl.side);
    EXPECT_EQ(cheb_dist(wolf.pos, caller.pos), 1);
    const auto& order = btl_st().units;
    const auto at = std::find(order.begin(), order.end(), &caller);
    ASSERT_NE(at, order.end());
    ASSERT_NE(at + 1, order.end());
    EXPECT_EQ(*(at + 1), &wolf) << "the wolf acts right after its caller";
    EXPECT_EQ(listed, order) << "the scene's unit list shows the wolf";

    // A web between the two sides; the area keeps the block's walkable cells.
    std::vector<pt_t> block;
    for (int32_t y = 11; y <= 13; ++y)
        for (int32_t x = 13; x <= 15; ++x)
            block.push_back({x, y});
    eff_area_t* web = area_create(&caller, 137, block);
    ASSERT_NE(web, nullptr);
    ASSERT_FALSE(web->cells.empty());
    for (pt_t c : web->cells)
        EXPECT_EQ(area_at(c), web) << c.x << "," << c.y;

    s->show_unit_info(singer);
    btl_vp_center(*s->vp, {13, 11});
    btl_hover_u = &singer;
    s->hover = singer.pos;
    rec_layer_t rec;
    btl_draw_layer_set(&rec);
    frame(*s);
    btl_draw_layer_set(nullptr);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_scene_aura_summon_area.png");

    // The song's picture, once, around the singer: its cell widened by the reach on every side.
    const rect_t sr = btl_u_rect(singer);
    const int32_t g = 6 * btl_ts;
    EXPECT_EQ(rec.auras(), 1);
    for (const auto& p : rec.pics)
        if (rec_layer_t::is_aura_reach(p)) {
            EXPECT_EQ(p.name, u"effects/_aura_mus");
            EXPECT_TRUE(p.has_tex);
            EXPECT_NE(p.fx, 0u);
            EXPECT_EQ(p.r, (rect_t{sr.x - g, sr.y - g, sr.w + 2 * g, sr.h + 2 * g}));
        }
    // The wolf is drawn on its own cell.
    const auto drawn = std::find_if(rec.units.begin(), rec.units.end(), [&wolf](const auto& d) { return d.first == &wolf; });
    ASSERT_NE(drawn, rec.units.end());
    EXPECT_EQ(drawn->second, btl_cell_rect(*s->vp, wolf.pos, 1));
    // Every web cell carries the web's picture, and only those cells.
    std::vector<rect_t> web_rects;
    for (const auto& p : rec.pics)
        if (p.name == u"eff_areas/") {
            EXPECT_TRUE(p.has_tex) << "the web has a picture";
            web_rects.push_back(p.r);
        }
    std::vector<rect_t> want_rects;
    for (pt_t c : web->cells)
        want_rects.push_back(btl_cell_rect(*s->vp, c, 1));
    EXPECT_EQ(web_rects, want_rects);

    // Hovering the caller, who sings nothing, draws no aura.
    btl_hover_u = &caller;
    rec = {};
    btl_draw_layer_set(&rec);
    frame(*s);
    btl_draw_layer_set(nullptr);
    EXPECT_EQ(rec.auras(), 0);
    btl_st().map = nullptr;
}

// The hit chances over an area's cells: at 48-pixel cells "100%" in its full size is wider than a
// cell and runs into the next cell's label; it steps down until it fits, and stays whole at 96.
TEST_F(BtlSceneShow, HitChanceLabelsFitTheirCells)
{
    const mtxt_t m;
    const auto width = [&](const Str& t) { return m.measure_text(t, 0, mtxt_unlimited, mtxt_unlimited).w; };
    for (const char16_t* label : {u"<f=b7 shadow>100<f=n4>%", u"<f=b7 shadow>5<f=n4>%"})
        for (const int32_t tile : {32, 48, 64, 96}) {
            const Str fit = btl_mark_label_fit(Str(label), tile);
            SCOPED_TRACE(u8(fit) + " at " + std::to_string(tile));
            EXPECT_LE(width(fit), tile) << "no wider than its cell, so neighbours do not overlap";
            if (width(Str(label)) <= tile)
                EXPECT_EQ(u8(fit), u8(Str(label))) << "a label that fits keeps its size";
        }
    EXPECT_GT(width(Str(u"<f=b7 shadow>100<f=n4>%")), 48) << "the full size does not fit a 48-pixel cell";
}

}  // namespace btl_scene_show_test
