// Settings of units, skills and parties (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Skills dialog: descriptions shown ("show_skl_desc").
extern int32_t show_skl_desc;
// Skills dialog: ranks shown ("show_skl_rank").
extern int32_t show_skl_rank;
// Skills dialog: modifiers shown ("show_skl_mods").
extern int32_t show_skl_mods;
// Skills dialog: list item size ("skl_li_s").
extern int32_t skl_li_s;
// Action bar: prepared spells ("act_bar_preps").
extern int32_t act_bar_preps;
// Portrait display flags ("face_flags").
extern int32_t face_flags;
// Sprite display flags ("sprt_flags").
extern int32_t sprt_flags;
// Experience bar shown ("xp_bar").
extern int32_t xp_bar;
// Adventurer experience bar shown ("axp_bar").
extern int32_t axp_bar;
// Ammunition reloaded automatically ("auto_load_ammos").
extern bool auto_load_ammos;
