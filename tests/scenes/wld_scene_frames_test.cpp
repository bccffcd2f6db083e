// The world scene drawn headless at 1280 x 800: the fixed world at 22:00 with the party, its
// destination and a monster band; a generated fixture world with figure groups and badges; the
// condition column of a party to treat; the right-click menu. The frames are saved as PNG into
// OMBRATH_FRAME_DIR when that is set.
#include "wld_scene_test_util.h"

#include <cstdlib>

#include "app/hooks.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/u_signs.h"
#include "gui/menu.h"
#include "rules/cond.h"
#include "scenes/wld_cmds.h"
#include "support/two_tone_tex.h"
#include "world/wld_pty_move.h"
#include "world/wld_opts.h"

namespace wld_scene_frames_test {

class WldSceneFrames : public WldSceneKit {
protected:
    void SetUp() override
    {
        kit_size = {1280, 800};
        WldSceneKit::SetUp();
    }
    void save(const char* name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name);
    }
    // A party of a kind with its groups (monsters) or persons (civilians, adventurers).
    static wld_pty_t* party(pt_t cell, int32_t tp, const std::vector<enc_grp_t>& grps, int32_t persons)
    {
        wld_pty_t* p = wld_pty_new(cell, tp, 0, 0, 0, persons);
        p->enc.grps = grps;
        p->enc.lv = 3;
        p->npcs.clear();
        for (int32_t i = 0; i < persons; ++i)
            p->npcs.push_back({1, 0, 1, Str(u"Traveller"), Str(), Str(u"npc_sprites/hedra")});
        p->units_built = true;
        return p;
    }
};

TEST_F(WldSceneFrames, FixedWorldAtNight)
{
    fixed_world({116, 28});
    game_secs = 22 * 3600;
    wld_disp_opts |= 0x8 | 0x80 | wdo_sites | wdo_site_names;
    wld_pty_t* mons = party({113, 27}, wpt_mons, {{1, 2, 3}}, 0);
    mons->px = {113 * 32 + 16, 27 * 32 + 16};
    god_view = 0;
    ASSERT_TRUE(wld_travel_to({112, 30}, false));
    wld_scene_t* s = enter_scene();
    const rect_t me = wld_pty_rect(plyr_wld_pty());
    point({me.x + 24, me.y + 30});
    frame(*s);
    const uint32_t night = pixel(me.x - 200, me.y);
    save("wld_fixed_night_1280x800.png");
    EXPECT_EQ(wld_hover().pty, &plyr_wld_pty()) << me.x << "," << me.y << " mouse " << mouse_logical_pos().x << ","
                                                << mouse_logical_pos().y;

    // By day the same place is lighter: the shading is the night's.
    game_secs = 12 * 3600;
    frame(*s);
    const uint32_t day = pixel(me.x - 200, me.y);
    auto sum = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    EXPECT_LT(sum(night), sum(day));
}

TEST_F(WldSceneFrames, GeneratedWorldWithFigureGroups)
{
    gen_world({40, 24}, {12, 8});
    wld_disp_opts |= 0x20 | 0x40 | 0x80 | 0x2000 | wdo_sites | wdo_site_names;
    site_create({16, 6}, st_cty, 0, Str(u"Dunmere"));
    ASSERT_TRUE(wld_view().setup(96, {40, 24}, {0, 48, 1280, 800 - 112}));
    wld_view().scroll_x_to(4 * 96);
    wld_view().scroll_y_to(3 * 96);
    party({13, 9}, wpt_mons, {{1, 2, 4}, {2, 2, 3}, {3, 1, 2}}, 0);  // nine in three groups: 2 each
    party({10, 9}, wpt_mons, {{1, 2, 2}, {2, 2, 1}}, 0)->qst = 5;   // three: each has its figure
    party({14, 7}, wpt_civ, {}, 3);
    party({11, 6}, wpt_adv, {}, 4)->act = 13;
    party({15, 9}, wpt_anml, {{4, 1, 5}}, 0);
    wld_travel_path = {{13, 8}, {14, 8}, {15, 8}, {16, 7}};
    wld_scene_t* s = enter_scene();
    frame(*s);
    save("wld_gen_groups_1280x800.png");
    // The marker of the three groups lies over the world picture, not black.
    const rect_t r = wld_pty_rect(*wld_ptys()[0]);
    EXPECT_NE(pixel(r.x + r.w / 4, r.y + r.h / 4), 0xFF000000u);
}

// A solid 4 x 4 picture of one colour.
std::unique_ptr<tex_t> solid_tex(uint32_t argb)
{
    SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(f, nullptr, argb);
    auto t = std::make_unique<tex_t>();
    t->adopt(SDL_CreateTextureFromSurface(sdl_renderer(), f));
    SDL_FreeSurface(f);
    return t;
}

// The sign layer, while it lives, drawing on as usual and keeping the squares' backgrounds it filled.
class squares_layer_t : public btl_draw_layer_t {
public:
    squares_layer_t() { btl_draw_layer_set(this); }
    ~squares_layer_t() override { btl_draw_layer_set(nullptr); }
    squares_layer_t(const squares_layer_t&) = delete;
    squares_layer_t& operator=(const squares_layer_t&) = delete;
    void fill(const rect_t& r, uint32_t colour) override
    {
        if (colour == sgn_col::bar_bg)
            squares.push_back(r);
        btl_draw_layer_t::fill(r, colour);
    }
    std::vector<rect_t> squares;  // condition squares, in the order drawn
};

// A party with conditions (a quest's travellers to treat) shows them in a column down its marker's
// right edge, one square a quarter of the marker high each, over its figure; only in the
// generated world. A red figure and green condition pictures show the order in the pixels.
TEST_F(WldSceneFrames, APartyToTreatShowsItsConditionsDownTheMarkersRightEdge)
{
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00;
    img_cache_add(Str(u"npc_sprites/t_red"), solid_tex(red), Str());
    for (int32_t id : {3, 7})
        img_cache_add(cond_icon_path(id), solid_tex(green), Str());
    squares_layer_t layer;
    gen_world({30, 20}, {2, 2});
    wld_pty_t* p = party({8, 8}, wpt_civ, {}, 1);
    p->npcs[0].sprite = Str(u"npc_sprites/t_red");
    const rect_t r{100, 100, 64, 64};  // squares of 16
    struct row_t {
        const char* what;
        int adv2;
        std::vector<int32_t> conds;
        std::vector<rect_t> squares;
    };
    const row_t rows[] = {
        {"two conditions", 1, {3, 7}, {{148, 100, 16, 16}, {148, 116, 16, 16}}},
        {"one", 1, {7}, {{148, 100, 16, 16}}},
        {"none", 1, {}, {}},
        {"fixed world", 0, {3, 7}, {}},
    };
    for (const row_t& w : rows) {
        SCOPED_TRACE(w.what);
        world_kind = world_kind_t(w.adv2);
        p->conds = w.conds;
        layer.squares.clear();
        clear_screen(0xFF000000);
        wld_draw_pty_marker(*p, r, false, false);
        EXPECT_EQ(layer.squares, w.squares);
        if (w.adv2)
            EXPECT_EQ(pixel(r.x + r.w - 8, r.y + 8), w.conds.empty() ? red : green) << "over the figure";
    }

    // On the map, as the player sees it.
    world_kind = wk_generated;
    p->conds = {3, 7};
    wld_disp_opts |= 0x40;
    wld_scene_t* s = enter_scene();
    layer.squares.clear();
    frame(*s);
    save("wld_gen_treat_conds_1280x800.png");
    const rect_t m = wld_pty_rect(*p);
    const int32_t q = std::clamp(m.h / 4, 0, 16);
    EXPECT_EQ(layer.squares, (std::vector<rect_t>{{m.x + m.w - q, m.y, q, q}, {m.x + m.w - q, m.y + q, q, q}}));
}

// The generated world's markers face the way their parties last stepped (states bit 0), and the
// player's marker takes the blink's tint. The figures are white on the left, blue on the right.
TEST_F(WldSceneFrames, GeneratedMarkersFaceTheirWayAndThePlayerBlinks)
{
    const uint32_t white = 0xFFFFFFFF, blue = 0xFF0000FF;
    img_cache_add(Str(u"npc_sprites/t_lr"), two_tone_tex(32, 32, white, blue), Str());
    img_cache_add(Str(u"pc_sprites/t_lr"), two_tone_tex(32, 32, white, blue), Str());
    gen_world({30, 20}, {3, 3});
    wld_disp_opts &= ~(wdo_pty_kind_bg | wdo_pty_face_frames | wdo_pty_groups | wdo_pty_threat);
    god_view = 1;
    wld_pty_t* p = party({10, 8}, wpt_civ, {}, 1);
    p->npcs[0].sprite = Str(u"npc_sprites/t_lr");
    wld_scene_t* s = enter_scene();
    // A logical point's pixel: the window may be smaller than the logical screen.
    auto px = [&](int32_t x, int32_t y) {
        const sz_t scr = ui_screen_size();
        return pixel(x * kit_size.w / scr.w, y * kit_size.h / scr.h);
    };
    auto left_right = [&](const rect_t& r) {
        return std::pair{px(r.x + r.w / 4, r.y + r.h / 2), px(r.x + r.w * 3 / 4, r.y + r.h / 2)};
    };
    frame(*s);
    EXPECT_EQ(left_right(wld_pty_rect(*p)), std::pair(white, blue)) << "as drawn";
    wld_pty_set_cell(*p, {9, 8});
    ASSERT_TRUE(p->states & wps_mirror) << "a step left";
    frame(*s);
    EXPECT_EQ(left_right(wld_pty_rect(*p)), std::pair(blue, white)) << "mirrored after a step left";
    save("wld_gen_marker_mirrored_1280x800.png");
    wld_pty_set_cell(*p, {10, 8});
    frame(*s);
    EXPECT_EQ(left_right(wld_pty_rect(*p)), std::pair(white, blue)) << "back after a step right";

    // The player's marker: its first member's figure over the kind background, tinted while on.
    pc_at(0)->img = Str(u"pc_sprites/t_lr");
    const rect_t r{100, 100, 64, 64};
    clear_screen(0xFF000000);
    wld_draw_pty_marker(plyr_wld_pty(), r, false, false);
    const uint32_t plain = left_right(r).first;
    clear_screen(0xFF000000);
    wld_draw_pty_marker(plyr_wld_pty(), r, true, false);
    const uint32_t lit = left_right(r).first;
    EXPECT_EQ(plain, white);
    EXPECT_EQ(lit & 0xFFFF00u, 0xFFE000u) << "white under the blink's yellow tint";
}

TEST_F(WldSceneFrames, RightClickMenu)
{
    gen_world({30, 20}, {8, 8});
    site_create({14, 4}, st_cpt, 0, Str(u"Highmarch"));
    site_create({3, 12}, st_vlg, 0, Str(u"Fenby"));
    wld_scene_t* s = enter_scene();
    const pt_t c = cell_centre({10, 9});
    point(c);
    frame(*s);
    int frames = 0;
    bool shown = false;
    app_hooks().layout = [&] {
        if (modal_top() == nullptr || ++frames < 3)
            return;
        if (!shown) {
            shown = true;
            clear_screen(0xFF000000);
            s->draw();
            wnd_tree().draw_tree(&ui_desktop_wnd());
            save("wld_menu_1280x800.png");
        }
        end_modal(modal_cancel);
    };
    s->on_cmd({UI_RCLICK, c.x, c.y}, s->main_wnd);
    EXPECT_TRUE(shown) << "the menu ran at the mouse";
    EXPECT_TRUE(wld_travel_path.empty()) << "nothing chosen";
}

}  // namespace wld_scene_frames_test
