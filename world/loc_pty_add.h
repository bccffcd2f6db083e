// Quest parties of a local map: the three adders a quest's set-up places its parties with, and the
// scene services the local parties' notice reaches through hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

struct wld_pty_t;

// Local party hooks: the local-map scene's services; each empty default is named beside it.
struct loc_pty_hooks_t {
    // In view: the cell lies in the local map's field of view (empty: within 8 cells of the party).
    // filled by scenes/loc_maps.cpp
    std::function<bool(pt_t cell)> in_view;
    // Speech: a text said over a local party in a font (empty: nothing shown).
    // filled by scenes/loc_maps.cpp
    std::function<void(const wld_pty_t& p, const Str& text, int32_t font)> speech;
};
loc_pty_hooks_t& loc_pty_hooks();

// Local party add one: a quest's party resting in place, one group of a monster at a level, named;
// a listed id above 0 joins the encounter's ids.
wld_pty_t* loc_pty_add_one(pt_t cell, int32_t mon, const Str& name, int32_t lv, int32_t cnt, const Str& talk,
                           const Str& talk2, int32_t listed);
// Local party add boss: a monster band resting in place, led by a named boss of the level; its other
// groups come from the list two levels lower, for a party two smaller.
wld_pty_t* loc_pty_add_boss(pt_t cell, int32_t boss, const Str& boss_name, const std::vector<int32_t>& mons,
                            int32_t lv, int32_t sz, const Str& talk, const Str& talk2);
// Local party add monsters: a monster band of the list at a level and size; a names text names
// monster m with its alternative m.
wld_pty_t* loc_pty_add_mons(pt_t cell, const std::vector<int32_t>& mons, const Str& names, int32_t lv, int32_t sz,
                            const Str& talk, const Str& talk2);
// Local party leader text: the first group's monster icon (16 pixels) and its name.
Str loc_pty_leader_text(const wld_pty_t& p);
