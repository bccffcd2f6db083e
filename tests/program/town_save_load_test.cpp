// A game saved in a town, in the real start-up: the fixed world's quick start, the party in a town
// on a page other than the first, the game saved, the party sent back to the world and the save
// loaded: the town scene opens again for the same town on the same page, and the town's arrival
// (its checks and the arrival events) is not run a second time. The load's price step is left to
// the game, so the town's goods cost what they cost before the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "app/scene.h"
#include "gui/lv.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "program/real_start.h"
#include "rules/session.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "world/adv_state.h"
#include "world/goods_prices.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "world/wld_pty_move.h"
#include "world/wsite.h"

namespace town_save_load_test {

// Prices: every trade good's price in a town, in the production table's order.
std::vector<double> prices_in(int32_t town)
{
    std::vector<double> out;
    const wsite_t* s = site_by_id(town);
    for (const goods_prod_row_t& r : goods_prod_table())
        out.push_back(s ? good_price_in(r.id, s) : -1.0);
    return out;
}

// Popup id of the fixed world's quick start.
constexpr intptr_t quick_fixed = 12;
// Scene kind of the town scene.
constexpr int32_t town_kind = 4;

TEST(TownSaveLoad, AGameSavedInATownLoadsInThatTownOnItsPage)
{
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n");
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    int32_t town = 0, page = -1, game = 0, arrivals = 0, arrivals_at_load = -1;
    int32_t saved_loc = -1, loaded_kind = 0, loaded_site = 0, loaded_loc = 0, loaded_page = -1;
    bool saved_ok = false, left = false, loaded_ok = false, on_world_in_town = true;
    const bool prices_seam = static_cast<bool>(save_load_hooks().goods_prices);
    std::vector<double> prices_saved, prices_loaded;
    start.run_steps({
        [&] { main_menu_adv_act(quick_fixed); },
        [] {},  // a frame for the story's first windows
        [&] {
            // Counted around the story's own arrival events.
            auto evt = town_hooks().arrival_evt;
            town_hooks().arrival_evt = [&arrivals, evt](wsite_t& s) {
                ++arrivals;
                if (evt)
                    evt(s);
            };
            for (wsite_t* s : sites_twn())
                if (s && enter_site(*s, 0, 0)) {
                    town = s->id;
                    break;
                }
            lv_t* tabs = town_scene().tab_bar;
            if (scene_kind == town_kind && tabs && tabs->count() > 1) {
                tabs->select(tabs->count() - 1);
                page = town_cur_tab;
            }
            saved_loc = loc_id;
            on_world_in_town = wld_on_world_map();
            prices_saved = prices_in(town);
        },
        [&] {
            game = cur_game_id;
            saved_ok = save_game(1001);
        },
        [&] {
            leave_town();
            town_cur_tab = 0;
            left = scene_kind != town_kind && loc_id == 0 && wld_on_world_map();
        },
        [&] {
            arrivals_at_load = arrivals;
            loaded_ok = start_adventure(game, 1001, 0);
        },
        [] {},  // a frame after the load
        [&] {
            loaded_kind = scene_kind;
            loaded_site = cur_site_id();
            loaded_loc = loc_id;
            loaded_page = town_cur_tab;
            prices_loaded = prices_in(loaded_site);
            leave_town();
        },
    }, [](size_t running) {
        // The story's first windows open over the world: closed as a player would; a window that a
        // step opens (an entry's) is accepted.
        if (modal_top() == nullptr)
            return false;
        end_modal(running > 1 ? modal_ok : modal_cancel);
        return true;
    });
    wld_gen_pause_off = pause;
    ASSERT_NE(town, 0) << "no town of the fixed world let the party in";
    ASSERT_GT(page, 0) << "a page other than the first";
    EXPECT_EQ(arrivals, 1) << "entered once as a player";
    EXPECT_EQ(saved_loc, town) << "in a town the party is in that site";
    EXPECT_FALSE(on_world_in_town);
    ASSERT_TRUE(saved_ok);
    EXPECT_TRUE(left);
    ASSERT_TRUE(loaded_ok);
    EXPECT_EQ(loaded_kind, town_kind) << "the town scene, not the world";
    EXPECT_EQ(loaded_site, town);
    EXPECT_EQ(loaded_loc, town);
    EXPECT_EQ(loaded_page, page) << "the page shown when saved";
    EXPECT_EQ(arrivals, arrivals_at_load) << "no arrival on loading";
    EXPECT_FALSE(prices_seam) << "the load's own price step";
    ASSERT_FALSE(prices_saved.empty());
    EXPECT_NE(std::count_if(prices_saved.begin(), prices_saved.end(), [](double p) { return p > 0; }), 0)
        << "the town trades goods";
    EXPECT_EQ(prices_loaded, prices_saved) << "the town's prices after the load are those of the save";
}

}  // namespace town_save_load_test
