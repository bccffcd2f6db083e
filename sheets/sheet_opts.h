// Settings of the unit sheet, unit panels, spells and help (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

#include "base/str.h"
// The unit panel background settings live with the battle settings (the battle map shows the panel).
#include "battle_ui/btl_opts.h"

// Unit sheet sections shown (bits) ("u_xs_shows").
extern int32_t u_xs_shows;
// Unit sheet hides zero values ("u_xs_hide_0s").
extern int32_t u_xs_hide_0s;
// Unit sheet shows unfinished powers ("u_xs_wip_pwrs").
extern int32_t u_xs_wip_pwrs;
// Unit sheet shows skill modifiers ("u_xs_skl_mod").
extern int32_t u_xs_skl_mod;
// Unit sheet shows trained skills only ("u_xs_skl_trn").
extern int32_t u_xs_skl_trn;
// Unit panel combines attacks ("u_pnl_combine_atks").
extern int32_t u_pnl_combine_atks;
// Unit panel shows weapon bonuses ("u_pnl_show_wpn_bns").
extern int32_t u_pnl_show_wpn_bns;
// Unit panel shows weapon icons ("u_pnl_show_wpn_ico").
extern int32_t u_pnl_show_wpn_ico;
// Unit panel shows weapon names ("u_pnl_show_wpn_name").
extern int32_t u_pnl_show_wpn_name;
// Unit panel shows unprepared spells ("u_pnl_unpreps").
extern int32_t u_pnl_unpreps;
// Unit sheet bar on top ("u_xs_bar_top").
extern int32_t u_xs_bar_top;
// Unit sheet bar for all units ("u_xs_bar_all").
extern int32_t u_xs_bar_all;
// Spells prepared automatically ("auto_prep_spls").
extern int32_t auto_prep_spls;
// Unit sheet option ("show_dnd_ch").
extern bool show_dnd_ch;
// Help last key: the key of the last help topic shown ("hlp_last_k"; empty by default).
extern Str hlp_last_k;
