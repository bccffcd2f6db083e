// Light and vision on the battlefield: the light of every cell, what each unit sees now, what
// each side sees and has explored, and the answers the targeting, fog and map shading read.
// The units and the light sources come in through plain records of their own, so the battle
// state fills them; the shadowcasting is the maps folder's.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/str.h"
#include "maps/geo.h"

// Light values of a cell and of a battlefield.
inline constexpr int32_t lit_bright = 8;  // bright
inline constexpr int32_t lit_dim = 4;     // dim
inline constexpr int32_t lit_faint = 2;   // faint: visible only with low-light vision
inline constexpr int32_t lit_dark = 0;    // dark

// Cell flag bits of the light cell flags grid.
inline constexpr int32_t lcf_obscured = 1;  // light cell flag: obscured by darkness

// Light source: a battlefield object (or a carried object power) shedding light or darkness.
struct lit_src_t {
    pt_t cell{0, 0};     // cell of the object
    int32_t pwr = 0;     // object power id
    int32_t func = 0;    // power function code: 80 light, 81 darkness
    int32_t v = 0;       // light radius ("v")
    int32_t v0 = 0;      // dim radius when above 0 ("v0")
    bool off = false;    // switched off
};

// Light unit: one unit's share of the light computation, in the battle's turn order.
struct lit_u_t {
    int32_t side = 0;                 // side 0 to 3
    pt_t cell{0, 0};                  // cell it stands on
    bool down = false;                // down: carries no light and sees nothing
    int32_t lit_r = 0;                // own light radius (cells)
    bool low_light = false;           // low-light vision
    int32_t dv = 0;                   // darkvision range (cells)
    bool blind = false;               // blind (condition flag bit 7)
    bool ethereal = false;            // ethereal (condition 101): sees only so far
    bool seen = false;                // the player has seen it; never cleared in a battle
    std::vector<lit_src_t> carried;         // object powers it carries lit (cell: its own)
    grid_t own_lit;                   // own light grid: the light it carries
    grid_t own_pct;                   // own percent grid
    grid_t view;                      // view grid: cells it sees now
    grid_t dv_grid;                   // darkvision grid: cells it sees by darkvision
};

// Battlefield light: every grid of the light and vision computation.
struct bf_lit_t {
    int32_t lvl = lit_bright;              // battlefield light level
    int32_t ethereal_sight = 12;           // view distance of an ethereal unit ("_ethereal_sight")
    grid_t tmp;                            // temporary light grid
    grid_t tmp_pct;                        // temporary percent grid
    grid_t src;                            // sources light grid
    grid_t src_pct;                        // sources percent grid
    grid_t walls;                          // walls grid: 1 on a solid wall
    grid_t amb;                            // ambient light grid
    grid_t amb_pct;                        // ambient percent grid
    grid_t flags;                          // cell flags grid
    std::array<grid_t, 4> side_lit;        // light grid of each side
    std::array<grid_t, 4> side_pct;        // percent grid of each side
    std::array<grid_t, 4> seen;            // seen grid of each side
    std::array<grid_t, 4> expl;            // explored grid of each side
    std::vector<lit_u_t> us;               // units in turn order
    std::vector<lit_src_t> objs;           // battlefield objects that may shed light
};

// Battlefield light roll: the level of an arena or dungeon battle from two percent chances.
int32_t bf_light_roll(int32_t bright_pct, int32_t dim_pct);

// Battlefield light init: sizes every grid to the fly classes' map (6 is a solid wall), then the
// whole computation. The objects vector is emptied.
void bf_light_init(bf_lit_t& st, const grid_t& fly_cls);
// Battlefield light update: sides (or ambient), sources, every view and the seen grids.
void bf_light_update(bf_lit_t& st);
// Unit light refresh: after unit i moved or its senses changed.
void u_light_refresh(bf_lit_t& st, size_t i);
// Unit light condition changed: condition 20 refreshes the view; a light or darkness power's
// condition (func 80/81) updates everything.
void u_light_cond_changed(bf_lit_t& st, size_t i, int32_t cond, int32_t func);
// Unit reset light grids: sizes the unit's four grids to the map, value 0.
void u_reset_light_grids(const bf_lit_t& st, lit_u_t& u);
// Battlefield light free: frees every grid.
void bf_light_free(bf_lit_t& st);

// Seen tests ("god_view" makes them all true).
// Battlefield seen by player: side 0 sees the cell now.
bool bf_seen_by_player(const bf_lit_t& st, pt_t c);
// Tile seen: side 0 has explored the cell.
bool bf_tile_seen(const bf_lit_t& st, pt_t c);
// Battlefield seen by side id: that side sees the cell now.
bool bf_seen_by_side_id(const bf_lit_t& st, pt_t c, int32_t side);
// Battlefield explored by side id: that side has explored the cell.
bool bf_explored_by_side_id(const bf_lit_t& st, pt_t c, int32_t side);
// Unit sees cell: the unit's view grid holds it.
bool u_sees_cell(const lit_u_t& u, pt_t c);

// Battlefield light visibility: how well the viewer sees the cell: 8, 4, 2 or 0.
int32_t bf_light_vis(const bf_lit_t& st, pt_t c, const lit_u_t& viewer);
// Battlefield light miss chance: the concealment percent from light.
int32_t bf_light_miss_chance(const bf_lit_t& st, pt_t c, const lit_u_t& viewer);
// Battlefield cell shade: 1.0 seen by the player, else 0.5.
double bf_cell_shade(const bf_lit_t& st, pt_t c);
// Battlefield cell tint: the map tint colour by the light the player's side sees.
uint32_t bf_cell_tint(const bf_lit_t& st, pt_t c);
// Battlefield light overlay colour: what the overlay fills the cell with (0: nothing).
uint32_t bf_light_cell_fill(const bf_lit_t& st, pt_t c, bool precise);

// Battlefield draw light: draws the light overlay over the cells of view and one cell beyond on
// each side, cell (0, 0) at screen point org, cells of cell_px pixels. Nothing with "god_view".
void bf_draw_light(const bf_lit_t& st, const rect_t& view, pt_t org, int32_t cell_px);

// Light name: the name text key and icon of a light value (empty for other values).
struct lit_name_t {
    const char16_t* key = u"";   // name text key
    const char16_t* icon = u"";  // icon name
};
// Battlefield light name of a value.
lit_name_t bf_lit_name(int32_t v);
// Battlefield light log line: "s_bf_lit" + ": " + the level name.
Str bf_lit_log_line(const bf_lit_t& st);
// Battlefield light tooltip: appends the cell's light part of the map tooltip. obj_name gives the
// name mark-up of an object power.
void bf_light_tip(const bf_lit_t& st, pt_t c, Str& text, Str (*obj_name)(int32_t pwr));

// Unit senses: own light radius, low-light vision, darkvision range.
struct u_senses_t {
    int32_t lit_r = 0;       // own light radius
    bool low_light = false;  // low-light vision
    int32_t dv = 0;          // darkvision range
};
// Unit senses input: the unit facts the senses are made from.
struct u_senses_in_t {
    int32_t kind = 0;                 // unit kind: 2 built character
    int32_t cr_tp = 0;                // creature type
    bool light_out = false;           // the unit put its light out (unit flags bit 0)
    std::vector<int32_t> senses;      // senses list
    int32_t (*pwr_cnt)(const void* ctx, int32_t pwr) = nullptr;  // power count query
    const void* ctx = nullptr;        // context of the power count query
};
// Unit calculate senses from its facts; lit_u_tps and def_lit_rng are the Lua constants.
u_senses_t u_calc_senses(const u_senses_in_t& in, const std::vector<int32_t>& lit_u_tps, int32_t def_lit_rng);
// Light default range: "_def_lit_rng" (default 6), the radius of a carried light.
int32_t lit_def_rng();
// Light ethereal sight: "_ethereal_sight" (default 12), for bf_lit_t::ethereal_sight at set-up.
int32_t lit_ethereal_sight();
// Light unit types: "_lit_u_tps" read once (default 1 to 5).
const std::vector<int32_t>& lit_u_tps();
