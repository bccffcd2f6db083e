// The map scenes' display options: one popup of check items, built for the current scene kind and
// world kind, that flips bits of the world display options word and the switches of the scenes,
// bars and trackers; the map scenes' zoom button adds its tile sizes on top.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class wnd_t;
class map_vp_t;

// Scene option ids: each check item's negative id.
enum scn_opt_id_t : int32_t {
    so_site_names = -100, so_qst_marks, so_night, so_pty_face, so_pty_grp, so_pty_bdr, so_pty_img_u, so_pty_thr,
    so_pty_ani, so_plyr_blink, so_chest, so_trap, so_mons, so_room, so_mini_map, so_qst_trks, so_xp_bar, so_axp_bar,
    so_guild_prg, so_tip_rb_wld, so_auto_vp, so_soft_mov, so_soft_fov, so_mon_cfm, so_npc_cfm, so_tip_rb_loc,
    so_loc_fast, so_tip_rb_dgn, so_dgn_grid, so_skl_anis,
};

// Scene option item: a check item (a positive id is a tile size).
struct scn_opt_item_t {
    int32_t id = 0;
    Str caption;
    bool checked = false;
};
// Scene option section: a title and its items.
struct scn_opt_section_t {
    Str title;
    std::vector<scn_opt_item_t> items;
};
// Scene option place: what decides the sections.
struct scn_opt_place_t {
    int32_t kind = 0;       // scene kind: 1 world, 2 local map, 3 dungeon, 4 town
    bool gen = false;       // generated world
    bool field = false;     // a local map without a current site
    bool guild_prg = false; // the guild's progress display is available
    Str guild_name;         // its name
};

// Toggle world display option: flips the given bits (wdo_*) of wld_disp_opts; the new word.
uint32_t toggle_wld_disp_opt(uint32_t bits);
// Scene option place now: the current scene kind, world kind, field map and guild progress.
scn_opt_place_t scene_options_place();
// Scene option sections: the popup's contents for a place, the tile sizes (when given with a
// current tile size) first.
std::vector<scn_opt_section_t> scene_options_sections(const scn_opt_place_t& at, const std::vector<int32_t>* sizes,
                                                      int32_t tile);
// Scene option apply: a chosen id: a check item flips its switch; a positive id sets the
// viewport's tile size within the passed sizes.
void scene_options_apply(int32_t id, const std::vector<int32_t>* sizes, map_vp_t* vp);
// Scene options dialog: the popup at the button; the chosen id, 0 when closed without a choice.
int32_t scene_options_dialog(wnd_t* btn, const std::vector<int32_t>* sizes, map_vp_t* vp);
