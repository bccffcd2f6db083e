// Units of an encounter.
#include "units/make/u_encounter_units.h"

#include <optional>

#include <cstdio>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "rules/mon.h"
#include "units/record/u_unit.h"

namespace enc_units {

// Empty means not read yet, which differs from a stored false. Changing the Lua global later has
// no effect until enc_fixed_reset empties this.
std::optional<bool> fixed;  // "mon_rd_data_fixed", read once

bool seeded()
{
    if (!fixed) fixed = lua_global_int("mon_rd_data_fixed", 0) != 0;
    return *fixed;
}

}  // namespace enc_units

std::function<std::unique_ptr<unit_t>(int32_t mon, int32_t lv)>& enc_unit_maker()
{
    // Callers get a reference to this one object, so assigning to the result installs a maker and
    // assigning an empty function restores the default.
    static std::function<std::unique_ptr<unit_t>(int32_t, int32_t)> maker;
    return maker;
}

std::unique_ptr<unit_t> enc_unit_make(int32_t mon, int32_t lv)
{
    const auto& maker = enc_unit_maker();
    return maker ? maker(mon, lv) : unit_t::from_mon(mon, lv);
}

void enc_fixed_reset() { enc_units::fixed.reset(); }

std::unique_ptr<unit_grp_t> enc_make_units(const enc_spec_t& spec)
{
    auto grp = std::make_unique<unit_grp_t>();
    const bool seeded = enc_units::seeded();
    // Sums wrap: the seed only has to follow the encounter plan.
    uint32_t seed = static_cast<uint32_t>(spec.tpl) +
                    static_cast<uint32_t>(spec.pty_sz) * static_cast<uint32_t>(spec.lv) + 1234567890u;
    for (const enc_grp_t& g : spec.grps)
        seed += static_cast<uint32_t>(g.id) + static_cast<uint32_t>(g.lv) + static_cast<uint32_t>(g.count);
    // Holds the random state to continue from while the per-unit seeds are in use.
    int keep = rnd_last;
    int32_t made = 0;
    for (const enc_grp_t& g : spec.grps) {
        // Skips the whole group; its numbers have still gone into the seed above.
        if (!enc_unit_maker() && !mon_known(g.id)) {  // a test's maker knows its own ids
            if (g.count > 0) std::fprintf(stderr, "encounter: unknown monster %d, %d units left out\n", g.id, g.count);
            continue;
        }
        // The limit spans all groups: with 95 units made, a group of 10 yields five. The sum is
        // widened so that a huge count cannot overflow.
        if (g.count > 0 && made + int64_t(g.count) > enc_units_max)
            std::fprintf(stderr, "encounter: %d units of monster %d asked, at most %d made in all\n", g.count, g.id,
                         enc_units_max);
        for (int32_t i = 0; i < g.count && made < enc_units_max; ++i) {
            // The index i gives neighbouring units of one group different seeds, so they need not
            // come out identical.
            if (seeded) {
                keep = rnd();
                crt_srand(static_cast<uint32_t>(g.count) + static_cast<uint32_t>(g.lv) + static_cast<uint32_t>(g.id) +
                          static_cast<uint32_t>(i) + seed);
                crt_rand();
            }
            std::unique_ptr<unit_t> u = enc_unit_make(g.id, g.lv);
            // A maker may return null; such a unit does not count towards the limit.
            if (!u) continue;
            // A plan's non-empty name replaces the generated one for all units of that monster id.
            const auto it = spec.names.find(g.id);
            if (it != spec.names.end() && !it->second.empty()) u->name = it->second;
            grp->add_owned(std::move(u));
            ++made;
        }
    }
    if (seeded) {
        // What follows goes on from the kept draw, not from the last seed.
        rnd_last = keep;
        rnd_reseed();
    }
    return grp;
}
