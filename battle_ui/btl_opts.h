// Settings of the battle scene, the battle menus and the arena (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Battle materials: the spell materials overlay shown in battle ("bf_mat").
extern int32_t bf_mat;
// Battle scene display bits ("bs_cfg").
extern int32_t bs_cfg;
// Battlefield right panel shown ("show_bf_pnl_r").
extern int32_t show_bf_pnl_r;
// Battlefield unit bar shown ("show_bf_us_bar").
extern int32_t show_bf_us_bar;
// Battle menu entries expanded (bits) ("btl_menu_exps").
extern int32_t btl_menu_exps;
// Battle menu entries shown (bits) ("btl_menu_shows").
extern int32_t btl_menu_shows;
// Arena: extended options ("arn_ex").
extern int32_t arn_ex;
// Arena: extended material purchase ("arn_buy_mat_ex").
extern int32_t arn_buy_mat_ex;
// Arena crafting: maximum quality ("arn_cft_max").
extern int32_t arn_cft_max;
// Arena crafting: ammunition ("arn_cft_amm").
extern int32_t arn_cft_amm;
// Arena crafting: overwrite ("arn_cft_ovr").
extern int32_t arn_cft_ovr;
// Arena crafting: for the character ("arn_cft_pc").
extern int32_t arn_cft_pc;
// Arena crafting: into the bag ("arn_cft_bag").
extern int32_t arn_cft_bag;
// Battle tile size in pixels ("btl_ts").
extern int32_t btl_ts;
// Battle view moves only when the unit leaves it ("vp_out_only").
extern int32_t vp_out_only;
// Action animations shown ("act_ani").
extern int32_t act_ani;
// Boss-battle music ("boss_music").
extern bool boss_music;
// Battle music ("btl_music").
extern bool btl_music;
// Confirmation before an order that provokes attacks of opportunity ("ao_prompt").
extern bool ao_prompt;
// Extended unit lines in battle cell tooltips ("show_u_bf_ex").
extern bool show_u_bf_ex;
// Tooltips of simple actions ("show_simple_act_tip").
extern bool show_simple_act_tip;
// The battle view follows the acting unit ("auto_vp").
extern bool auto_vp;
// Animated marker of the current unit ("ani_cur_u_mark").
extern bool ani_cur_u_mark;
// Idle animation of units ("ani_u_idle").
extern bool ani_u_idle;
// Animated hit-point bars ("hp_bar_ani").
extern bool hp_bar_ani;
// Floating battle texts ("bf_ani_text").
extern bool bf_ani_text;
// Animation speed level 1..7 ("spd_ani_lv"); clamped only by an upgrade.
extern int32_t spd_ani_lv;
// Unit panel background: face, front ("u_pnl_bg_face_f").
extern int32_t u_pnl_bg_face_f;
// Unit panel background: sprite, front ("u_pnl_bg_sprt_f").
extern int32_t u_pnl_bg_sprt_f;
// Unit panel background: face, back ("u_pnl_bg_face_b").
extern int32_t u_pnl_bg_face_b;
// Unit panel background: sprite ("u_pnl_bg_sprt").
extern int32_t u_pnl_bg_sprt;
// Unit panel background opacity in percent ("u_pnl_bg_alpha").
extern int32_t u_pnl_bg_alpha;
