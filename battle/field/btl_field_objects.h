// Battlefield objects: single cells holding a light, a darkness, a wandering light or another
// marker left by a power. They age at every round header, can be switched off and on, and feed the
// light computation as its sources.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class unit_t;

// Battlefield object: one object, held by value in the object vector.
struct bfo_t {
    int32_t pwr = 0;            // power it stands for
    int32_t dur = 0;            // rounds left; 10000 never runs out
    uint32_t flags = 0;         // bit 0: switched off
    int32_t x = 0, y = 0;       // its cell
    unit_t* creator = nullptr;  // the unit that made it (not owned, null for none)
};

// Battlefield object flag: switched off.
inline constexpr uint32_t bfo_off = 0x1;

// Battlefield object hooks: services of the main interface (empty: nothing).
struct bfo_hooks_t {
    // Main interface refresh unit: the unit panel shows the unit again (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u)> refresh_unit;
};
// Battlefield object hooks: the one set.
bfo_hooks_t& bfo_hooks();

// Battlefield objects: the object vector, in creation order.
std::vector<bfo_t>& bf_objs();

// Battlefield object powers: the seven object power ids.
const std::vector<int32_t>& bfo_pwrs();
// Battlefield object create: the power's object on the cell, or its effect on target t as
// conditions (an ally, or any target of power 598; never for the wandering light).
void bfo_create(unit_t* creator, int32_t pwr, pt_t cell, unit_t* t);
// Battlefield object round tick: objects age; wandering lights move on.
void bfo_round_tick();
// Battlefield object toggle: switches the lights of an allied target or of the objects at the cell.
void bfo_toggle(unit_t* actor, pt_t cell, unit_t* t);

// Light source conditions: the conditions that carry a switchable light.
std::vector<int32_t> light_src_conds();
// Battlefield has switchable light: an object with such a power, or a unit of u's side carrying one.
bool bf_has_switchable_light(const unit_t& u);
// Battlefield switchable light at: such an object at the cell, or a target on u's side carrying one.
bool bf_switchable_light_at(const unit_t& u, pt_t cell, const unit_t* t);

// Battlefield object image: the image name an object is drawn with ("effects/_bfo_" + the power's
// key; kind 598 gets "_0".."_2" by its cell on a map of width map_w).
Str bfo_img(const bfo_t& o, int32_t map_w);
// Battlefield objects draw: the objects touching the viewport (cells view), cell (0, 0) at screen
// point org, cells of cell_px pixels. Nothing with "god_view".
void bfo_draw(const rect_t& view, pt_t org, int32_t cell_px);
