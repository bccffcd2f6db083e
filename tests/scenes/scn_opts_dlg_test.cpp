// The map scenes' display options: the sections of the popup for each scene kind and world kind,
// the bit or switch each item flips, the tile sizes of the zoom button and a popup closed without
// a choice.
#include "wld_scene_test_util.h"

#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/menu.h"
#include "maps/loc_tile.h"
#include "scenes/loc_scene.h"
#include "scenes/scn_opts_dlg.h"
#include "scenes/scn_opts.h"
#include "units/record/u_opts.h"
#include "world/wld_opts.h"

namespace scn_opts_dlg_test {

// The switches and the display word are globals. The member initializers copy the fourteen
// switches and the destructor writes them back, so a test may set them freely; the tests that
// check the display word set it first.
class ScnOpts : public WldSceneKit {
protected:
    // Sections as text: "title: id id ...", one per line; a checked item has "+".
    static std::string shape(const std::vector<scn_opt_section_t>& v)
    {
        // The ids keep their order, so a comparison also catches a moved item. A size section with
        // 48 chosen reads "title: 32 48+ 64", and a scene without sections gives an empty text.
        std::string out;
        for (const scn_opt_section_t& s : v) {
            out += wld_u8(s.title) + ":";
            for (const scn_opt_item_t& it : s.items)
                out += " " + std::to_string(it.id) + (it.checked ? "+" : "");
            out += "\n";
        }
        return out;
    }
    static std::string title(const char16_t* key) { return wld_u8(get_text(key).n); }

private:
    // Copied while the fixture is being built, before a test body can change them. The order must
    // match vars in the destructor, which pairs the two lists by index.
    int32_t flags_[14] = {stop_on_chest_found, stop_on_trap_found, stop_on_monsters_found, stop_on_room_unknown,
                          lmm_vis, show_qst_trks, xp_bar, axp_bar, adv_tip_rb, loc_tip_rb, dgn_tip_rb, loc_fast,
                          show_dgn_grid, show_skl_anis};

public:
    ~ScnOpts() override
    {
        int32_t* vars[14] = {&stop_on_chest_found, &stop_on_trap_found, &stop_on_monsters_found, &stop_on_room_unknown,
                             &lmm_vis, &show_qst_trks, &xp_bar, &axp_bar, &adv_tip_rb, &loc_tip_rb, &dgn_tip_rb,
                             &loc_fast, &show_dgn_grid, &show_skl_anis};
        for (int i = 0; i < 14; ++i)
            *vars[i] = flags_[i];
    }
};

TEST_F(ScnOpts, SectionsPerSceneAndWorldKind)
{
    // Every switch off, so no item is checked and only the ids show.
    wld_disp_opts = 0;
    for (int32_t* v : {&stop_on_chest_found, &stop_on_trap_found, &stop_on_monsters_found, &stop_on_room_unknown,
                       &lmm_vis, &show_qst_trks, &xp_bar, &axp_bar, &adv_tip_rb, &loc_tip_rb, &dgn_tip_rb, &loc_fast,
                       &show_dgn_grid, &show_skl_anis})
        *v = 0;
    const std::string wld = title(u"wld_map"), pty = title(u"s_wld_pty_disp"), misc = title(u"s_misc"),
                      stop = title(u"stop_exploring_on");
    const auto ids = [](std::initializer_list<int32_t> v) {
        std::string s;
        for (int32_t i : v)
            s += " " + std::to_string(i);
        return s;
    };
    struct row_t {
        const char* name;
        scn_opt_place_t at;
        std::string want;
    };
    // Going by the rows, a place gives the scene kind, whether the world is generated, whether the
    // map is a field, whether guild progress is shown and the text for its caption. On world and
    // local maps, fixed worlds offer so_pty_img_u where generated ones offer face, group and
    // border; so_axp_bar appears in the rows of generated worlds alone.
    const row_t rows[] = {
        {"fixed world", {1, false, false, false, Str()},
         wld + ":" + ids({so_site_names, so_qst_marks, so_night}) + "\n" + pty + ":" +
             ids({so_pty_img_u, so_pty_thr, so_pty_ani, so_plyr_blink}) + "\n" + misc + ":" +
             ids({so_qst_trks, so_xp_bar, so_tip_rb_wld, so_mon_cfm, so_npc_cfm}) + "\n"},
        {"generated world with the guild's progress", {1, true, false, true, Str(u"Elite")},
         wld + ":" + ids({so_site_names, so_qst_marks}) + "\n" + pty + ":" +
             ids({so_pty_face, so_pty_grp, so_pty_bdr, so_pty_thr, so_pty_ani, so_plyr_blink}) + "\n" + misc + ":" +
             ids({so_qst_trks, so_xp_bar, so_axp_bar, so_guild_prg, so_tip_rb_wld, so_auto_vp, so_soft_mov,
                  so_soft_fov, so_mon_cfm, so_npc_cfm}) +
             "\n"},
        {"field map, fixed world", {2, false, true, false, Str()},
         pty + ":" + ids({so_pty_img_u, so_pty_thr, so_pty_ani, so_plyr_blink}) + "\n" + misc + ":" +
             ids({so_mini_map, so_qst_trks, so_xp_bar, so_tip_rb_loc}) + "\n"},
        {"site map, generated world", {2, true, false, false, Str()},
         pty + ":" + ids({so_pty_face, so_pty_grp, so_pty_bdr, so_pty_thr, so_pty_ani, so_plyr_blink}) + "\n" + misc +
             ":" + ids({so_qst_trks, so_xp_bar, so_axp_bar, so_tip_rb_loc, so_loc_fast}) + "\n"},
        {"dungeon", {3, false, false, false, Str()},
         stop + ":" + ids({so_chest, so_trap, so_mons, so_room}) + "\n" + misc + ":" +
             ids({so_qst_trks, so_xp_bar, so_tip_rb_dgn, so_dgn_grid, so_skl_anis}) + "\n"},
        {"town, fixed world", {4, false, false, false, Str()}, misc + ":" + ids({so_qst_trks, so_xp_bar}) + "\n"},
        {"town, generated world", {4, true, false, false, Str()},
         misc + ":" + ids({so_qst_trks, so_xp_bar, so_axp_bar}) + "\n"},
        {"battle", {7, true, false, false, Str()}, ""},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(shape(scene_options_sections(r.at, nullptr, 0)), r.want) << r.name;

    // The zoom button's sizes come first, the current one checked; items show their state.
    wld_disp_opts = 0x2;
    // The sizes themselves serve as item ids, which is how a chosen size comes back to
    // scene_options_apply.
    const std::vector<int32_t> sizes{32, 48, 64};
    const auto v = scene_options_sections({1, false, false, false, Str()}, &sizes, 48);
    ASSERT_EQ(v.size(), 4u);
    // ids writes no check marks, so the checked site names item, whose bit 0x2 is set, is spelled
    // out by hand.
    EXPECT_EQ(shape({v[0], v[1]}), title(u"set_tile_sz") + ": 32 48+ 64\n" + wld + ":" +
                                        " " + std::to_string(so_site_names) + "+" + ids({so_qst_marks, so_night}) + "\n");
    // Composed captions of the progress items.
    const auto g = scene_options_sections({4, true, false, true, Str(u"Elite")}, nullptr, 0);
    ASSERT_EQ(g.size(), 1u);
    // The order is trackers, experience, axp bar and guild, so indexes 1 and 3 are the experience
    // and guild captions.
    ASSERT_EQ(g[0].items.size(), 4u);
    EXPECT_EQ(wld_u8(g[0].items[1].caption), title(u"s_prg") + ": " + title(u"xp"));
    EXPECT_EQ(wld_u8(g[0].items[3].caption), title(u"s_prg") + ": Elite");
}

TEST_F(ScnOpts, EachItemFlipsItsBitOrSwitch)
{
    // The bits of the world display options by menu item.
    const std::pair<int32_t, uint32_t> bits[] = {
        {so_site_names, 0x2},    {so_qst_marks, 0x4},   {so_night, 0x8},         {so_pty_img_u, 0x10},
        {so_pty_grp, 0x20},      {so_pty_bdr, 0x40},    {so_pty_thr, 0x80},      {so_pty_ani, 0x100},
        {so_plyr_blink, 0x200},  {so_pty_face, 0x2000}, {so_mon_cfm, 0x4000},    {so_npc_cfm, 0x8000},
        {so_auto_vp, 0x10000},   {so_guild_prg, 0x20000}, {so_soft_mov, 0x40000}, {so_soft_fov, 0x80000},
    };
    for (const auto& [id, bit] : bits) {
        // Starts afresh for each item, so one bit alone decides the result. The word has 0x2 set
        // and 0x10 clear: so_site_names gives 0xFD3AC and so_pty_img_u gives 0xFD3BE, which covers
        // both directions.
        wld_disp_opts = 0xFD3AE;
        scene_options_apply(id, nullptr, nullptr);
        EXPECT_EQ(wld_disp_opts, 0xFD3AEu ^ bit) << id;
    }
    wld_disp_opts = 0xFD3AE;
    const std::pair<int32_t, int32_t*> flags[] = {
        {so_chest, &stop_on_chest_found}, {so_trap, &stop_on_trap_found}, {so_mons, &stop_on_monsters_found},
        {so_room, &stop_on_room_unknown}, {so_mini_map, &lmm_vis},       {so_qst_trks, &show_qst_trks},
        {so_xp_bar, &xp_bar},             {so_axp_bar, &axp_bar},         {so_tip_rb_wld, &adv_tip_rb},
        {so_tip_rb_loc, &loc_tip_rb},     {so_tip_rb_dgn, &dgn_tip_rb},   {so_loc_fast, &loc_fast},
        {so_dgn_grid, &show_dgn_grid},    {so_skl_anis, &show_skl_anis},
    };
    for (const auto& [id, var] : flags) {
        *var = 1;
        // One call must turn 1 into 0 and a second turn it back, so an item that merely cleared
        // its switch would fail.
        scene_options_apply(id, nullptr, nullptr);
        EXPECT_EQ(*var, 0) << id;
        scene_options_apply(id, nullptr, nullptr);
        EXPECT_EQ(*var, 1) << id;
    }
    EXPECT_EQ(wld_disp_opts, 0xFD3AEu) << "no switch touches the display word";
    // The mini-map and quest-tracker items ask the panels to refresh.
    int32_t rebuilds = 0, trk = 0;
    app_services().set_rebuild_flags = [&] { ++rebuilds; };
    app_services().trk_qsts_refresh = [&] { ++trk; };
    // The loop above has already applied so_mini_map, so the flag is lowered before it is tested.
    loc_mm_state().refresh = false;
    scene_options_apply(so_mini_map, nullptr, nullptr);
    EXPECT_TRUE(loc_mm_state().refresh);
    scene_options_apply(so_qst_trks, nullptr, nullptr);
    // One rebuild comes from the mini-map and one from the tracker; the experience bar below must
    // leave the count at 2.
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(trk, 1);
    scene_options_apply(so_xp_bar, nullptr, nullptr);
    EXPECT_EQ(rebuilds, 2);
    // toggle_wld_disp_opt flips the bits it is given; none changes nothing.
    wld_disp_opts = 0;
    EXPECT_EQ(toggle_wld_disp_opt(wdo_site_names), 0x2u);
    EXPECT_EQ(toggle_wld_disp_opt(0), 0x2u);
}

TEST_F(ScnOpts, TileSizesAreClampedAndTheGeneratedWorldCentresOnTheParty)
{
    gen_world({60, 40}, {30, 20});
    map_vp_t& vp = wld_view();
    const std::vector<int32_t> sizes{32, 48, 64, 96, 128, 192, 256};
    // Each pair is the chosen id and the tile it must give: 8 rises to the smallest size, 32, and
    // 512 drops to the largest, 256.
    const std::pair<int32_t, int32_t> rows[] = {{64, 64}, {96, 96}, {8, 32}, {512, 256}, {256, 256}};
    for (const auto& [chosen, tile] : rows) {
        scene_options_apply(chosen, &sizes, &vp);
        EXPECT_EQ(vp.tile, tile) << chosen;
        // The centre of the party's cell goes to the middle of the view, held within the map. At
        // tile 64 that centre is 30 * 64 + 32 = 1952 and the map is 3840 wide. std::clamp needs
        // its lower bound not above the upper, so the view may be at most 1920 wide, the map's
        // width at tile 32.
        EXPECT_EQ(vp.scroll_x, std::clamp(30 * tile + tile / 2 - vp.view_w / 2, 0, 60 * tile - vp.view_w)) << chosen;
    }
    // Without sizes a positive id does nothing.
    scene_options_apply(64, nullptr, &vp);
    // The last row left the tile at 256, so a 64 taken as a size would show.
    EXPECT_EQ(vp.tile, 256);
}

TEST_F(ScnOpts, ClosingThePopupChangesNothing)
{
    gen_world({30, 20}, {8, 8});
    scene_kind = 1;
    wld_disp_opts = 0xFD3AE;
    const int32_t tile = wld_view().tile;
    int32_t frames = 0, items = 0;
    app_hooks().layout = [&] {
        // The dialog call returns once the popup has ended, so the test has to act from the layout
        // hook while it runs. The item count is read before the popup is ended, and layouts
        // without a modal window are not counted.
        if (modal_top() && ++frames < 100) {
            items = int32_t(ui_menu()->items.size());
            end_modal(modal_cancel);
        }
    };
    const std::vector<int32_t> sizes{32, 48, 64};
    EXPECT_EQ(scene_options_dialog(nullptr, &sizes, &wld_view()), 0);
    EXPECT_GT(items, 0) << "the popup ran";
    EXPECT_EQ(wld_disp_opts, 0xFD3AEu);
    EXPECT_EQ(wld_view().tile, tile);
    // Empties the menu behind ui_menu(), so this popup's items do not stay for a later test.
    ui_menu()->delete_items();
}

}  // namespace scn_opts_dlg_test
