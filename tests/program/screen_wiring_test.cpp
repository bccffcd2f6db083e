// What the screens show through the real start-up: the tooltip and sheet texts that other folders
// fill in, and the battle scene's own services (the gliding mark, the figures over the targets,
// the question before attacks of opportunity, the action-group menu, the pick of a song's
// listeners) on a battle scene put up as the runner puts it up.
#include <gtest/gtest.h>

#include "base/rnd.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/wnd_tree.h"
#include "base/utf.h"
#include "battle/btl_test_util.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_targeting.h"
#include "battle/orders/btl_act_run.h"
#include "battle/resolve/btl_valid.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "gui/menu.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "sheets/tip_resolve.h"
#include "sheets/u_bar.h"
#include "sheets/u_sheet_secs.h"
#include "units/make/u_names.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace screen_wiring_test {

// The body runs in the first frame of the real program, after its whole start-up.
void in_started_game(const std::function<void(real_start_t&)>& body)
{
    real_start_t run;
    const int code = run.run([&](int frame) {
        if (frame != 1)
            return;
        body(run);
        app_request_quit();
    });
    EXPECT_EQ(code, 0);
}

constexpr int32_t bld_warrior = 1, bld_minstrel = 71;

TEST(ScreenWiring, TooltipsAndSheetsShowWhatTheirServicesWrite)
{
    in_started_game([](real_start_t&) {
        std::unique_ptr<unit_t> u = unit_t::from_bld(bld_warrior, 0, 0, Str(u"Tess"), Str(), Str());
        cond_app_t prone;
        prone.id = 55;
        u->conds.conds[55] = prone;
        // A unit's tooltip carries its conditions under a rule.
        const std::string tip = u8(mk_u_tip_conds(u.get(), ut_conds));
        EXPECT_NE(tip.find("<hr>"), std::string::npos) << tip;
        EXPECT_NE(tip.find("Prone"), std::string::npos) << tip;

        // The feats are the unit's power lines, each a link to the power's card.
        Str feats;
        ASSERT_GT(u_feats_body(*u, &feats), 0);
        EXPECT_NE(u8(feats).find("<t=&pwr:"), std::string::npos) << u8(feats);

        // A heavy load is named under the unit's card in the party bar.
        u->eqpts.load_cat = 3;
        u_bar_t* bar = u_bar_new_adv(nullptr);
        u_bar_add_unit(bar, u.get());
        Str card;
        bar->item_text(card, bar->items[0], 0);
        EXPECT_NE(u8(card).find("Heavy load"), std::string::npos) << u8(card);
        ui_destroy_all();

        // A school's spell list counts the bundled spells of the school.
        const struct {
            const char16_t* id;
            const char* count;
            const char* spell;
        } schools[] = {{u"#som_spls:6", "(2)", "Veil"}, {u"#som_spls:3", "(1)", "Guiding Word"}};
        for (const auto& s : schools) {
            const std::string text = u8(tip_resolve_new(Str(s.id)));
            EXPECT_NE(text.find(s.count), std::string::npos) << text;
            EXPECT_NE(text.find(s.spell), std::string::npos) << text;
        }
    });
}

// A battle on a generated map with the battle scene up, as the runner leaves it for a player's turn.
class scene_battle_t {
public:
    scene_battle_t()
    {
        // The mouse rests outside the window: the view must not scroll by the edges.
        edge_vp_scroll = false;
        // The start-up seeds the dice from the clock: the map and the units must not vary by run.
        crt_srand(11);
        btl_st_reset();
        s = btl_scene_get(&made);
        auto m = std::make_unique<loc_map_t>();
        loc_map_make(*m, 1, 26, 18, lgf_wide);
        // Open ground: the generated trees and rocks would stand between the units on some seeds.
        m->tiles.fill(m->params.grnd);
        m->ground.reset(m->tiles.w, m->tiles.h, m->params.grnd);
        m->rebuild_costs();
        btl_st().map = m.get();
        s->map = std::move(m);
    }
    ~scene_battle_t()
    {
        btl_light_end();
        edge_vp_scroll = edge_scroll_;
        btl_st().map = nullptr;
        activate_scene(main_menu_scene());
        delete_scenes();
        btl_scene_drop();
        btl_st_reset();
        units.clear();
    }
    // A character of a bundled build with an id of its own.
    unit_t& put(int32_t bld, int32_t side, pt_t at)
    {
        unit_t& u = btl_put_unit(units, unit_t::from_bld(bld, 0, 0, Str(u"Tess"), Str(), Str()), side, at);
        u.id = 9000 + int32_t(units.size());
        return u;
    }
    void show(unit_t& cur)
    {
        btl_st().cur_u = &cur;
        scene_push(s, made);
        wnd_tree().layout_desktop();
        s->set_map_size();
        btl_vp_center(*s->vp, cur.pos);
        btl_light_start(lit_bright);
    }

    _btl_scene_t* s = nullptr;
    bool made = false;
    const bool edge_scroll_ = edge_vp_scroll;
    std::vector<std::unique_ptr<unit_t>> units;
};

TEST(ScreenWiring, TheBattleSceneGlidesTheMarkAndShowsTheFiguresOverTargets)
{
    in_started_game([](real_start_t& run) {
        scene_battle_t b;
        unit_t& hero = b.put(bld_warrior, 0, {9, 8});
        unit_t& foe = b.put(bld_warrior, 1, {10, 8});
        b.show(hero);

        // The turn passes: the current-unit mark travels and stops on the next unit (the view held
        // still, so both cells stay where they are on screen).
        const bool follow = auto_vp;
        auto_vp = false;
        b.s->focus_unit(&hero, &foe);
        auto_vp = follow;
        const rect_t at = btl_cell_rect(*btl_vp(), foe.pos, 1);
        EXPECT_EQ(btl_ani().mark_pt, (pt_t{at.x, at.y}));

        // The middle button held: the hit figures of the default attack stand over the foe.
        btl_st().cur_u = &hero;
        btl_marks_clear();
        run.input.buttons = SDL_BUTTON_MMASK;
        b.s->refresh_hover();
        run.input.buttons = 0;
        bool over_foe = false;
        for (const stat_marker_t& m : btl_marks)
            over_foe = over_foe || m.cell == foe.pos;
        EXPECT_TRUE(over_foe) << btl_marks.size() << " markers";
        btl_marks_clear();
    });
}

TEST(ScreenWiring, TheBattleSceneAsksBeforeAttacksOfOpportunityAndOpensTheActionsMenu)
{
    in_started_game([](real_start_t&) {
        scene_battle_t b;
        unit_t& hero = b.put(bld_warrior, 0, {9, 8});
        b.put(bld_warrior, 1, {10, 8});
        b.show(hero);

        // Walking away from a foe provokes it: the player is asked while "ao_prompt" is on.
        const bool prompt = ao_prompt;
        std::vector<std::string> asked;
        btl_scene_hooks().confirm = [&](const Str& key, uint32_t) {
            asked.push_back(u8(key));
            return false;
        };
        const btl_order_t away = btl_move_order(hero, {6, 8}, 0);
        ao_prompt = true;
        EXPECT_EQ(act_precheck(hero, away), 1) << "a refused question stops the order";
        ao_prompt = false;
        EXPECT_NE(act_precheck(hero, away), 1);
        ao_prompt = prompt;
        EXPECT_EQ(asked, std::vector<std::string>{"s_ao_cfm"});

        // A right click without a selected action opens the battle's actions menu.
        int32_t groups = 0;
        act_menu_hooks().menu_run = [&](menu_t& m, const rect_t&, int32_t) {
            groups = int32_t(m.items.size());
            return 0;
        };
        btl_actions_menu(rect_t{200, 200, 1, 1});
        EXPECT_GT(groups, 0);
    });
}

TEST(ScreenWiring, ThePlayerPicksTheAllyASongHolds)
{
    in_started_game([](real_start_t&) {
        scene_battle_t b;
        unit_t& singer = b.put(bld_minstrel, 0, {9, 8});
        unit_t& near = b.put(bld_warrior, 0, {10, 8});
        unit_t& far = b.put(bld_warrior, 0, {11, 9});
        b.show(singer);
        singer.pwrs.add(1084, false);  // Song of Endurance holds one listener at this level

        std::vector<unit_t*> offered;
        u_pwr_q_hooks().sel_pcs_dlg_run = [&](const std::vector<unit_t*>& us, int32_t, int32_t, std::vector<unit_t*>& out) {
            offered = us;
            out = {&far};
            return true;
        };
        btl_order_t song{1084, 0, singer.pos.x, singer.pos.y, 0};
        std::vector<pt_t> cells;
        ASSERT_TRUE(act_area_cells(singer, song.id, singer.pos, cells));
        btl_plan().aoe_cells = cells;
        ASSERT_TRUE(btl_scene_pick_targets(singer, song));
        EXPECT_EQ(offered.size(), 3u) << "the singer and both allies stand in the song";
        btl_plan().aoe_cells.clear();
        btl_run_order(singer, song);
        EXPECT_EQ(singer.btl.bound, std::vector<const unit_t*>{&far}) << "not the nearer " << near.pos.x;
    });
}

}  // namespace screen_wiring_test
