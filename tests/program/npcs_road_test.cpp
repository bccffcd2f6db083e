// Followers on the real start-up, run in-process: a quick start in the generated world gives every
// city and capital offers of its own and no village or fort any; a follower hired from a city and
// one kept in reserve show beside the unit bar through the layout service the start-up filled,
// their stand-in unit is named by the follower; saved and loaded, the lists, their units and the
// towns' offers come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "gui/bar.h"
#include "gui/btn.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "units/party/u_pty.h"
#include "app/scene.h"
#include "program/real_start.h"
#include "scenes/wld_scene.h"
#include "sheets/tip_hooks.h"
#include "story/npcs.h"
#include "story/npcs_bar.h"
#include "story/npcs_town.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wsite.h"

namespace npcs_road_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world
constexpr int32_t slot = 1003;

TEST(NpcsRoad, TownsOfferFollowersWhoJoinTheBarsAndSurviveASave)
{
    const bool first_pending = first_start_pending;
    real_start_t start;
    int32_t game = 0;
    int step = 0, frames = 0;
    bool busy = false;
    int32_t cities = 0, offered = 0, others_offering = 0, homes_wrong = 0;
    int32_t hired = 0, kept = 0;
    // Civilians and adventurers on the map: persons, those drawn as followers are, their portraits.
    int32_t persons = 0, persons_drawn = 0, portraits = 0;
    std::vector<int32_t> site_offers_before;
    int32_t site_id = 0;
    bool hired_shown = false, bk_shown = false, beside = false;
    std::string unit_name, follower_name, tip;
    std::vector<int32_t> npcs_after, bk_after, units_after, site_offers_after;
    app_hooks().layout = [&] {
        if (++frames == 4000)
            app_request_quit();
        // The layout service the start-up filled, as the frame's layout step runs it.
        if (auto& f = app_services().bk_npcs_bar_refresh)
            f();
        if (modal_top()) {
            end_modal(modal_ok);
            return;
        }
        if (busy || frames < 2)
            return;
        busy = true;
        switch (step) {
        case 0:
            main_menu_adv_act(quick_gen);
            game = cur_game_id;
            ++step;
            break;
        case 1: {
            if (world_kind != wk_generated || !wld_scene_made() || current_scene() != &wld_scene())
                break;
            for (wsite_t* s : sites_cty_cpt()) {
                ++cities;
                offered += s->npcs.empty() ? 0 : 1;
                for (int32_t id : s->npcs)
                    homes_wrong += npc_by_idx(id).src != s->id;
            }
            for (const auto& p : wld_ptys()) {
                if (p->tp != wpt_civ && p->tp != wpt_adv)
                    continue;
                for (const wld_npc_t& n : p->npcs) {
                    ++persons;
                    const std::string name = utf8_from_wcs(n.name.view());
                    persons_drawn += !n.sprite.empty() && !n.face.empty() && name.rfind("<c=#", 0) == 0;
                }
                const std::string icons = utf8_from_wcs(wld_pty_members_text(*p).view());
                portraits += icons.find("<ico96='") != std::string::npos;
            }
            for (wsite_t* s : sites_vlg())
                others_offering += !s->npcs.empty();
            for (wsite_t* s : sites_frt())
                others_offering += !s->npcs.empty();
            wsite_t* city = sites_cty_cpt().empty() ? nullptr : sites_cty_cpt().front();
            if (!city || city->npcs.size() < 2) {
                app_request_quit();
                break;
            }
            // Hired as the town's bar would hire: from the current site, the fee paid.
            site_id = city->id;
            hired = city->npcs[0];
            kept = city->npcs[1];
            plyr_pty().gold += npc_fee(npc_by_idx(hired));
            site_set_current(city);
            EXPECT_TRUE(npcs_hire(hired));
            site_set_current(nullptr);
            city->npcs.erase(std::remove(city->npcs.begin(), city->npcs.end(), kept), city->npcs.end());
            npcs_bk_set({kept});
            site_offers_before = city->npcs;
            ++step;
            break;
        }
        case 2: {
            const npcs_wnds_t& w = npcs_wnds();
            hired_shown = w.hired && w.hired->shown();
            bk_shown = w.bk_btn && w.bk_btn->shown();
            const pt_t a = wld_scene().npc_anchor;
            beside = hired_shown && bk_shown && w.hired->x + w.hired->w == a.x - 12 && w.bk_btn->x + w.bk_btn->w == w.hired->x - 4;
            if (!npc_built_units.empty()) {
                unit_name = utf8_from_wcs(mk_u_name(*npc_built_units[0], 0).view());
                follower_name = utf8_from_wcs(npc_txt_name(npc_by_idx(hired), 0).view());
            }
            if (tip_hooks().npc_tip)
                tip = utf8_from_wcs(tip_hooks().npc_tip(hired).view());
            ASSERT_TRUE(save_game(slot));
            EXPECT_TRUE(start_adventure(game, slot, 0));
            ++step;
            break;
        }
        case 3:
            npcs_after = npcs;
            bk_after = bk_npcs;
            for (const auto& u : npc_built_units)
                units_after.push_back(u->id);
            if (wsite_t* s = site_exact(site_id))
                site_offers_after = s->npcs;
            app_request_quit();
            ++step;
            break;
        default: break;
        }
        busy = false;
    };
    start.run();
    EXPECT_EQ(step, 4) << "the run stopped at step " << step << " after " << frames << " frames";
    EXPECT_GT(cities, 0);
    EXPECT_EQ(offered, cities) << "every city and capital offers followers";
    EXPECT_EQ(homes_wrong, 0);
    // The first civilians may not be out yet on the first frame of the world; those out are drawn.
    EXPECT_EQ(persons_drawn, persons) << "each person with a name line, a sprite and a face";
    if (persons > 0)
        EXPECT_GT(portraits, 0) << "the parties' member text shows portraits";
    EXPECT_EQ(others_offering, 0) << "villages and forts offer none";
    EXPECT_TRUE(hired_shown);
    EXPECT_TRUE(bk_shown);
    EXPECT_TRUE(beside) << "the hired bar 12 pixels left of the unit bar, the button 4 pixels left of it";
    EXPECT_EQ(unit_name, follower_name) << "the stand-in unit is named by its follower";
    EXPECT_FALSE(tip.empty());
    EXPECT_EQ(npcs_after, (std::vector<int32_t>{hired}));
    EXPECT_EQ(bk_after, (std::vector<int32_t>{kept}));
    EXPECT_EQ(units_after, (std::vector<int32_t>{-hired}));
    EXPECT_EQ(site_offers_after, site_offers_before);
    first_start_pending = first_pending;
}

}  // namespace npcs_road_test
