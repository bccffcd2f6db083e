// The world scene drawn headless at 1280 x 800: the fixed world at 22:00 with the party, its
// destination and a monster band; a generated fixture world with figure groups and badges; the
// right-click menu. The frames are saved as PNG into OMBRATH_FRAME_DIR when that is set.
#include "wld_scene_test_util.h"

#include <cstdlib>

#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "gui/menu.h"
#include "scenes/wld_cmds.h"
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
