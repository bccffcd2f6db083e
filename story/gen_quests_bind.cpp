// The hooks the generated quests serve.
#include "app/game_mode.h"
#include "app/hooks.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "story/gen_quests.h"
#include "world/pty_travel.h"
#include "world/wld_mm.h"
#include "world/wld_pty.h"
#include "world/wld_status.h"

void aqst_bind()
{
    app_services_t& s = app_services();
    s.aqst_on_game_cmd = aqst_on_game_cmd;
    s.aqst_tick = aqst_tick;
    s.aqst_month = aqst_monthly;
    s.qst_bar_refresh = aqst_bar_refresh;
    s.draw_qst_markers = aqst_draw_markers;
    wmm_hooks().wld_qst_marks = [] { aqst_draw_markers(1); };
    sts_hooks().quest_board_open = aqst_board_open;
    sts_hooks().site_counters = aqst_site_counters;
    loc_maps_hooks().aqst_here = [] { return adv2_mode == 1 && aqst_at_cell(plyr_wld_pty().pt) != 0; };
    loc_maps_hooks().aqst_fill_loc_map = aqst_fill_loc_map;
    loc_maps_hooks().aqst_drop = aqst_drop;
    loc_maps_hooks().aqst_marker_tip = aqst_marker_tip;
    // The end of a journey on a world quest's cell offers it.
    travel_hooks().qst_arrival = [] {
        if (adv2_mode == 1 && aqst_at_cell(plyr_wld_pty().pt) != 0)
            aqst_enter_cell();
    };
}
