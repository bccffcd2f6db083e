// The hooks the generated quests serve.
#include "app/game_mode.h"
#include "app/hooks.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "story/gen_quests.h"
#include "world/pty_travel.h"
#include "world/wld_mm.h"
#include "world/wld_pty.h"

// Connects the generated quests to the rest of the program by storing their functions in the hook
// tables of the app services, the mini-map, the local maps and travel, with small lambdas where a
// check or a fixed argument is needed.
void gen_quests_bind()
{
    app_services_t& s = app_services();
    s.gen_quest_on_game_cmd = gen_quest_on_game_cmd;
    s.gen_quest_tick = gen_quest_tick;
    s.gen_quest_month = gen_quest_monthly;
    s.qst_bar_refresh = gen_quest_bar_refresh;
    s.draw_qst_markers = gen_quest_draw_markers;
    // The 1 selects the mini-map branch of gen_quest_draw_markers.
    wmm_hooks().wld_qst_marks = [] { gen_quest_draw_markers(1); };
    loc_maps_hooks().gen_quest_here = [] { return world_kind == wk_generated && gen_quest_at_cell(plyr_wld_pty().pt) != 0; };
    loc_maps_hooks().gen_quest_fill_loc_map = gen_quest_fill_loc_map;
    loc_maps_hooks().gen_quest_drop = gen_quest_drop;
    loc_maps_hooks().gen_quest_marker_tip = gen_quest_marker_tip;
    // The end of a journey on a world quest's cell offers it.
    travel_hooks().qst_arrival = [] {
        // The cell test must pass first, as gen_quest_enter_cell may open a window and lead on to
        // the field map.
        if (world_kind == wk_generated && gen_quest_at_cell(plyr_wld_pty().pt) != 0)
            gen_quest_enter_cell();
    };
}
