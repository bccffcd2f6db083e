// Settings of the world map, its display, travel, clock and mini-map (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Automatic save on (non-zero) or off ("adv_auto_save").
extern int32_t adv_auto_save;
// Automatic save interval in days ("adv_auto_save_days").
extern int32_t adv_auto_save_days;
// World map tile size in pixels ("wld_ts").
extern int32_t wld_ts;
// World mini-map icon size, smallest map ("wmm_isz_1").
extern int32_t wmm_isz_1;
// World mini-map icon size ("wmm_isz").
extern int32_t wmm_isz;
// World mini-map icon size, largest ("wmm_isz_max").
extern int32_t wmm_isz_max;
// World mini-map scale, first size ("wld_mm_x_1").
extern int32_t wld_mm_x_1;
// World mini-map scale, tiny world ("wld_mm_x_t").
extern int32_t wld_mm_x_t;
// World mini-map scale, small world ("wld_mm_x_s").
extern int32_t wld_mm_x_s;
// World mini-map scale, medium world ("wld_mm_x_m").
extern int32_t wld_mm_x_m;
// World mini-map scale, large world ("wld_mm_x_l").
extern int32_t wld_mm_x_l;
// World mini-map scale, huge world ("wld_mm_x_h").
extern int32_t wld_mm_x_h;
// World mini-map configuration bits ("wmm_cfg").
extern int32_t wmm_cfg;
// World mini-map icon kinds shown (bits) ("wmm_max_icos").
extern int32_t wmm_max_icos;
// World display options word (key "wld_draw_cfg") ("wld_draw_cfg").
extern uint32_t wld_disp_opts;
// Its bits, each named for what it switches on. The old keys that read_wld_disp_opts folds in
// stand at 0x2 upward in this order; the options popup flips them by these names.
inline constexpr uint32_t wdo_site_names = 0x2;         // site names and service icons
inline constexpr uint32_t wdo_qst_marks = 0x4;          // quest marks over parties and sites
inline constexpr uint32_t wdo_night = 0x8;              // the night's shading
inline constexpr uint32_t wdo_pty_first_member = 0x10;  // the player's party drawn as its first member
inline constexpr uint32_t wdo_pty_groups = 0x20;        // a party drawn as the groups it holds
inline constexpr uint32_t wdo_pty_kind_bg = 0x40;       // a border by kind behind every party
inline constexpr uint32_t wdo_pty_threat = 0x80;        // the threat badge on parties
inline constexpr uint32_t wdo_pty_bob = 0x100;          // parties bob as they move
inline constexpr uint32_t wdo_plyr_blink = 0x200;       // the player's marker blinks
inline constexpr uint32_t wdo_grid = 0x400;             // the cell grid
inline constexpr uint32_t wdo_terrain_masks = 0x800;    // terrain edges blended (read by no drawing now)
inline constexpr uint32_t wdo_sites = 0x1000;           // site markers
inline constexpr uint32_t wdo_pty_face_frames = 0x2000; // party members as faces in a frame
inline constexpr uint32_t wdo_ask_fight = 0x4000;       // confirm before meeting monsters or animals
inline constexpr uint32_t wdo_ask_greet = 0x8000;       // greet other parties met (else pass them by)
inline constexpr uint32_t wdo_view_follows = 0x10000;   // the view follows the party on a journey
inline constexpr uint32_t wdo_guild_prg = 0x20000;      // the guild's site counters on the status line
inline constexpr uint32_t wdo_soft_mov = 0x40000;       // smooth movement: an hour every frame on a path
inline constexpr uint32_t wdo_soft_fov = 0x80000;       // soft shading towards the sight's edge
// World travel limit ("wld_tvl_lmt").
extern int32_t wld_tvl_lmt;
// World travel check ("wld_tvl_chk").
extern int32_t wld_tvl_chk;
// Date line format ("date_fmt").
extern int32_t date_fmt;

// Read world display options: folds the old display keys of a settings file older than version 4
// into wld_disp_opts; a key present as a number sets (non-zero) or clears (0) its bit.
void read_wld_disp_opts();
