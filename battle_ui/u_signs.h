// Status signs over unit pictures: the hit-point bar and its animation, the condition and aura
// columns, weapons in hand, class, automatic-battle, level-up and load marks; the unit picture in
// battle, the face border and the small number labels. Everything draws through the battle draw
// layer, so a test can record what a frame shows.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class btl_vp_t;
class unit_t;

// Sign bits of "sprt_flags" and "face_flags".
namespace sgn {
inline constexpr int32_t pic_mode = 0x3;   // picture mode: 1 portrait, 2 battle icon
inline constexpr int32_t cls = 0x4;        // main class icon
inline constexpr int32_t wpns = 0x8;       // weapons in hand
inline constexpr int32_t thrown = 0x10;    // thrown weapon
inline constexpr int32_t auto_btl = 0x20;  // automatic-battle mark
inline constexpr int32_t lvup = 0x40;      // can level up
inline constexpr int32_t skl_pts = 0x80;   // skill points left
inline constexpr int32_t load = 0x100;     // load mark
inline constexpr int32_t conds = 0x200;    // conditions column
inline constexpr int32_t hp = 0x400;       // hit-point bar
}  // namespace sgn

// Colours of the signs.
namespace sgn_col {
inline constexpr uint32_t bar_frame = 0xFF222222;  // bar frame
inline constexpr uint32_t bar_bg = 0xFF040810;     // bar and icon backgrounds
inline constexpr uint32_t tmp_hp = 0xFF6699EE;     // temporary hit points
inline constexpr uint32_t loss = 0xFFEE9911;       // loss animation
inline constexpr uint32_t gain = 0xFF66EE99;       // gain animation
inline constexpr uint32_t hp_text = 0xFFF8F8EE;    // hit-point label
inline constexpr uint32_t num = 0xFFEECC88;        // number labels
inline constexpr uint32_t ai_on = 0xFFFFFFFF;      // automatic-battle mark, "us_ais_on" on
inline constexpr uint32_t ai_off = 0xFF808080;     // automatic-battle mark, "us_ais_on" off
}  // namespace sgn_col

// Current signs word: the sign bits the single signs read, set by the two entry points.
extern int32_t cur_signs;

// Sign size: min(h / 4, 16) for a picture of height h (0 and below give 0).
int32_t sign_size(int32_t h);
// Sign tile size: "btl_ts" clamped to 32..128, the height battle sprites' signs are sized by.
int32_t sign_tile_size();

// Sprite overlays: every sign over a unit's battle sprite, by "sprt_flags".
void spr_overlays(unit_t& u, const rect_t& r);
// Face overlays: class, weapons and the player's marks over a portrait, by the caller's signs.
void face_overlays(const unit_t& u, const rect_t& r, int32_t signs);

// Sprite hit-point bar: frame, current and temporary hit points, and the pending change animated
// by the last frame's time.
void spr_hp_bar(unit_t& u, const rect_t& r);
// Sprite hit-point bar with the frame time given in seconds.
void spr_hp_bar_dt(unit_t& u, const rect_t& r, double dt);
// Unit conditions column: conditions, then the unit's auras, from (x, y) down a sprite.
void u_conds_column(const unit_t& u, int32_t x, int32_t y);
// Unit conditions column bar: the conditions at a portrait's right edge.
void u_conds_column_bar(const unit_t& u, const rect_t& r);
// Conditions column: a bare list of condition ids at the rectangle's right edge.
void conds_column(const std::vector<int32_t>& ids, const rect_t& r);
// Unit aura mark: the aura's pulsing picture on its icon square at (x, y).
void u_aura_mark(const unit_t& u, int32_t x, int32_t y);
// Unit aura effect: the aura's pulsing picture over the rectangle.
void u_aura_effect(const unit_t& u, const rect_t& r);
// Unit automatic-battle mark, at the bottom-left corner.
void u_auto_btl_mark(const unit_t& u, const rect_t& r);
// Unit level-up marks, down from the top-right corner.
void u_lvup_marks(const unit_t& u, const rect_t& r);
// Unit load mark, at the bottom-left corner from medium load on.
void u_load_mark(const unit_t& u, const rect_t& r);
// Unit weapon marks: class, weapons in hand and the thrown weapon, down from the top-left corner.
void u_wpn_marks(const unit_t& u, const rect_t& r);

// Aura number of a power: the power id for the aura powers, else 0.
int32_t aura_num(int32_t pwr);
// Aura icon path: "ico/ua_<n>" by the aura number ("ico/" for none).
Str aura_icon_path(int32_t pwr);
// Aura effect path: "effects/_aura_ua_<n>" ("effects/_aura_" for none).
Str aura_eff_path(int32_t pwr);
// Weapon mark name: "ico/wg_<group>_16" of a slot's weapon, "ico/wg_shd_16" for a shield, group 13
// for an empty main hand, empty for anything else.
Str wpn_mark_name(const unit_t& u, int32_t slot);
// Thrown weapon slot: a hand weapon with an enhancement that is thrown and not ranged, else the
// first thrown weapon of slots 2..5; -1 without one.
int32_t thrown_slot(const unit_t& u);

// Unit picture: face (picture mode 1, when there is one) or sprite fitted into the rectangle,
// idling by bit 1 of animate, tinted; a face gets its border.
void u_picture(const unit_t& u, const rect_t& r, int32_t animate, uint32_t tint);
// Draw face border: the frame of a portrait stretched over the rectangle.
void draw_face_border(const rect_t& r, int32_t size);

// Unit hit-point label: temporary and current hit points at the bottom centre.
void u_hp_label(const unit_t& u, const rect_t& r);
// Number label: " n " in the number colour with the alignment flags.
void num_label(int32_t n, const rect_t& r, int align);
// Unit order label: the 1-based place in the battle's unit list (0 outside), top-left inside.
void u_order_label(const unit_t& u, const rect_t& r);
// Threat mark: the threat icon tinted by the challenge colour of the level, top-left.
void threat_mark(const rect_t& r, int32_t level);
// View centre on cell: the battle viewport scrolled so that the cell is at the screen's centre.
void view_center_on_cell(btl_vp_t& vp, int32_t x, int32_t y);
