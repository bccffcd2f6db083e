// A save made on a local map, in the real start-up: the fixed world's quick start, the party in a
// level of a mine or in the field of its world cell, moved and turned, the game saved, the party
// sent back to the world and the save loaded: the party comes back to the same map, level, cell
// and facing, and the map is the one it left (tiles and explored cells). The sites a load drops
// take their level maps along: the re-entry must not read the old level. The load forgets what the
// world scene hovered (its parties are gone) before the local map is hovered.
#include <gtest/gtest.h>

#include <string>

#include "app/run_loop.h"
#include "app/scene.h"
#include "maps/tmap.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "program/real_start.h"
#include "rules/session.h"
#include "scenes/loc_scene.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_scene.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_pty_move.h"
#include "world/wld_gen.h"
#include "world/wld_pty.h"
#include "world/wsite.h"

namespace loc_save_load_test {

// Popup id of the fixed world's quick start.
constexpr intptr_t quick_fixed = 12;
// The fixed world's mine with levels, near the start.
constexpr int32_t mine_id = 121;

// Where the party stands on a local map, and what that map holds.
struct place_t {
    int32_t site = 0, lyr = 0, flip = 0, scene = 0;
    int64_t fld = 0;
    pt_t pt = pt_none;
    bool on_world = true;
    int_grid_t tiles, explored;
};
place_t place_now()
{
    place_t p{loc_id, loc_lyr, loc_flip, scene_kind, loc_fld, loc_pt, wld_on_world_map(), {}, {}};
    if (const loc_map_t* m = loc_state().map) {
        p.tiles = m->tiles.rows;
        p.explored = m->explored.rows;
    }
    return p;
}

struct where_row_t {
    const char* name;
    bool field;  // the field of the party's world cell, else level 2 of the mine
};

class LocSaveLoad : public ::testing::TestWithParam<where_row_t> {};

TEST_P(LocSaveLoad, ALoadedGameComesBackToTheSameMapCellAndFacing)
{
    const where_row_t& row = GetParam();
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n");
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    place_t saved, loaded;
    bool entered = false, saved_ok = false, left_to_world = false, loaded_ok = false;
    bool had_pty = false, hover_kept = true;
    int32_t game = 0;
    start.run_steps({
        [&] { main_menu_adv_act(quick_fixed); },
        [] {},  // a frame for the story's first windows
        [&] {
            if (row.field) {
                enter_field_map();
            } else if (wsite_t* s = site_exact(mine_id)) {
                s->flags = (s->flags | sf_permit) & ~sf_occupied;
                enter_site(*s, 2, 0);
            }
            entered = scene_kind == 2 && loc_state().map != nullptr;
            // One step away from the corner and the token turned: neither is where a fresh entry puts it.
            loc_step_away({-1000, -1000});
            loc_flip = 1;
            saved = place_now();
        },
        [&] {
            game = cur_game_id;
            saved_ok = save_game(1001);
        },
        [&] {
            loc_fld = 0;
            loc_leave();
            loc_flip = 0;
            left_to_world = wld_on_world_map() && loc_pt == pt_none;
        },
        [&] {
            // The world's hover of the running game: the load deletes the parties it points at.
            if (!wld_ptys().empty()) {
                wld_hover().pty = wld_ptys().front().get();
                wld_hover().under = {wld_ptys().front().get()};
                had_pty = true;
            }
            wld_painter().hovered = mine_id;
            wld_scene().tip = Str(u"stale");
            loaded_ok = start_adventure(game, 1001, 0);
            hover_kept = wld_hover().pty != nullptr || !wld_hover().under.empty() || wld_painter().hovered != 0 ||
                         !wld_scene().tip.empty();
            // The mouse over the map for the next frame, before the world scene shows again.
            start.input.pos = {675, 424};
        },
        [] {},  // a frame after the load, hovering
        [&] { loaded = place_now(); },
    }, [](size_t running) {
        // The story's first windows open over the world: closed as a player would; a window that a
        // step opens (an entry's) is accepted.
        if (modal_top() == nullptr)
            return false;
        end_modal(running > 1 ? modal_ok : modal_cancel);
        return true;
    });
    wld_gen_pause_off = pause;
    ASSERT_TRUE(entered);
    ASSERT_TRUE(saved_ok);
    EXPECT_TRUE(left_to_world);
    ASSERT_TRUE(loaded_ok);
    EXPECT_TRUE(had_pty) << "the world had a party to hover";
    EXPECT_FALSE(hover_kept) << "the start forgets the world's hovered site, parties and text";
    EXPECT_FALSE(saved.on_world) << "on a local map the party is not on the world map";
    EXPECT_EQ(loaded.scene, 2);
    EXPECT_EQ(loaded.site, saved.site);
    EXPECT_EQ(loaded.lyr, saved.lyr);
    EXPECT_EQ(loaded.fld, saved.fld);
    EXPECT_EQ(loaded.pt, saved.pt);
    EXPECT_EQ(loaded.flip, 1);
    EXPECT_FALSE(loaded.on_world);
    ASSERT_FALSE(saved.tiles.empty());
    EXPECT_TRUE(loaded.tiles == saved.tiles) << "the same map";
    EXPECT_TRUE(loaded.explored == saved.explored) << "what was explored is kept";
    if (row.field) {
        EXPECT_EQ(saved.lyr, -1);
        EXPECT_NE(saved.fld, 0);
        EXPECT_EQ(saved.site, 0);
    } else {
        EXPECT_EQ(saved.lyr, 2);
        EXPECT_EQ(saved.fld, 0);
        EXPECT_EQ(saved.site, mine_id);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, LocSaveLoad,
                         ::testing::Values(where_row_t{"SiteLevel", false}, where_row_t{"Field", true}),
                         [](const ::testing::TestParamInfo<where_row_t>& i) { return std::string(i.param.name); });

}  // namespace loc_save_load_test
