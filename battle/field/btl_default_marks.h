// Default action marks: the cells where a click of the player would carry out one of the
// current unit's eight default actions, one mark a cell, the first applicable action winning.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "rules/fixed_ids.h"

class unit_t;

// Default action: an action id, its mark's image under "tile_marks/" and the unit flag bit that
// switches it off.
struct def_act_t {
    int32_t id = 0;             // action id
    const char16_t* img = u"";  // image name under "tile_marks/"
    uint32_t off_bit = 0;       // switch bit of the unit flags word
};

// Default actions count.
inline constexpr int32_t def_act_n = 8;
// Default actions in priority order.
inline constexpr std::array<def_act_t, def_act_n> def_acts{{
    {fid::pwr_atk_unarmed_383, u"def_act_fob", 0x10000},
    {fid::pwr_act_59, u"def_act_atk_m_dmg2", 0x400000},
    {fid::pwr_atk_melee, u"def_act_atk_m", 0x20000},
    {fid::pwr_atk_unarmed_421, u"def_act_fob_r", 0x200000},
    {fid::pwr_act_rapid_shot, u"def_act_atk_r2", 0x40000},
    {fid::pwr_act_2814, u"def_act_atk_r_dmg2", 0x800000},
    {fid::pwr_atk_ranged, u"def_act_atk_r", 0x80000},
    {fid::pwr_spl_mend, u"def_act_heal", 0x100000},
}};

// Default action marks: the marked cells of each default action, in the same order.
const std::array<std::vector<pt_t>, def_act_n>& def_act_marks();

// Default action marks build: the eight cell lists of the unit, each cell on one list only.
void def_act_marks_build(const unit_t& u);
// Default action marks clear: empties the eight lists.
void def_act_marks_clear();
// Default action marks draw: each mark's picture over its cell, for the cells of view (in
// cells), cell (0, 0) at screen point org, cells of cell_px pixels.
void def_act_marks_draw(const rect_t& view, pt_t org, int32_t cell_px);
// Default action at: the id of the first default action marked on the cell, or 0.
int32_t def_act_at(pt_t cell);
// Default action usable: the unit would use the default action id now.
bool def_act_usable(const unit_t& u, int32_t id);
// Default action cells: the cells the unit would use the action on; false when none.
bool def_act_cells(const unit_t& u, int32_t id, std::vector<pt_t>& out);
