// Damage against a unit: rolling a damage list, resistances and reductions, expected damage,
// hit-point changes and the entry points around the damage application.
#include "units/u_dmg.h"

#include <algorithm>
#include <cstdint>

#include "units/unit.h"

namespace u_dmg {

// Condition of temporary hit points.
constexpr int32_t cond_tmp_hp = 15;
// Derived-block index of the resistance to damage type 0.
constexpr size_t drv_res0 = 86;

// Sets the resistance to a damage type.
void set_res(unit_t& u, int32_t type, int32_t v)
{
    u.drv[drv_res0 + static_cast<size_t>(type)] = v;
}

}  // namespace u_dmg

uint32_t u_energy_kind_res(unit_t& u)
{
    const uint32_t f = u.creature_flags();
    // Creature flag values: 2 living, 4 undead, 8 construct.
    if (f & 0x2u) {
        u_dmg::set_res(u, 12, 200);
        u_dmg::set_res(u, 13, 0);
        u_dmg::set_res(u, 11, 100);
    } else if (f & 0x4u) {
        u_dmg::set_res(u, 12, 0);
        u_dmg::set_res(u, 13, 200);
        u_dmg::set_res(u, 11, 100);
    } else {
        u_dmg::set_res(u, 12, 100);
        u_dmg::set_res(u, 13, 100);
        u_dmg::set_res(u, 11, (f & 0x8u) ? 200 : 100);
    }
    return f;
}

void u_temp_hp_from_cond(unit_t& u)
{
    const cond_app_t* c = u.conds.find(u_dmg::cond_tmp_hp);
    u.tmp_hp = c ? std::max(c->value, 0) : 0;
}

void u_temp_hp_cond_sync(unit_t& u)
{
    if (u.tmp_hp > 0) {
        if (cond_app_t* c = u.conds.find(u_dmg::cond_tmp_hp))
            c->value = u.tmp_hp;
        return;
    }
    if (u.conds.has(u_dmg::cond_tmp_hp))
        u.conds.end(u_dmg::cond_tmp_hp, 0);
}
