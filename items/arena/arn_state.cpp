/*
 * Holds the one program-wide arena state and gives access to it by field index, by upgrade id or
 * as a whole. A single table pairs the counters of the run record with their keys, so a caller
 * walking the indices gets key and value from the same row. The upgrade lookups read that shared
 * state through its accessor, while starting a wave changes only the record passed in.
 */
#include "items/arena/arn_state.h"

#include <algorithm>
#include <array>

#include "base/rnd.h"
#include "rules/enc.h"

namespace arn_state_detail {

// The run record's fields with their keys, in file order.
struct field_t {
    const char* key;
    int32_t arn_run_t::*f;
};
constexpr std::array<field_t, arn_run_fields> fields = {{
    {"init_pty_lv", &arn_run_t::init_pty_lv},
    {"init_pty_sz", &arn_run_t::init_pty_sz},
    {"seed", &arn_run_t::seed},
    {"won_encs", &arn_run_t::won_encs},
    {"shop_solds", &arn_run_t::shop_solds},
    {"tier", &arn_run_t::tier},
    {"total_won_encs", &arn_run_t::total_won_encs},
    {"total_wins", &arn_run_t::total_wins},
    {"total_losts", &arn_run_t::total_losts},
    {"total_kills", &arn_run_t::total_kills},
    {"total_pc_deads", &arn_run_t::total_pc_deads},
    {"diff", &arn_run_t::diff},
    {"glory_pts", &arn_run_t::glory_pts},
    {"extra_supplied", &arn_run_t::extra_supplied},
    {"free_supplies", &arn_run_t::free_supplies},
    {"cont_encs", &arn_run_t::cont_encs},
    {"map_min_sz", &arn_run_t::map_min_sz},
    {"map_max_sz", &arn_run_t::map_max_sz},
    {"map_flags", &arn_run_t::map_flags},
}};

}  // namespace arn_state_detail

const char* arn_run_key(int32_t i)
{
    if (i < 0 || i >= arn_run_fields)
        return "";
    return arn_state_detail::fields[static_cast<size_t>(i)].key;
}

int32_t& arn_run_field(arn_run_t& r, int32_t i)
{
    // An index outside the table lands on its nearest end: -1 reaches init_pty_lv and 25 reaches
    // map_flags. Check the range first where a write must not hit those.
    const int32_t k = std::clamp(i, 0, arn_run_fields - 1);
    return r.*(arn_state_detail::fields[static_cast<size_t>(k)].f);
}

arn_state_t& arn_state()
{
    static arn_state_t st;
    return st;
}

void reset_arena_state()
{
    arn_state() = arn_state_t{};
    // This limit lives outside arn_state_t, so the assignment above does not reset it.
    max_enc_minions = 8;
}

int32_t arn_upd_lv(int32_t id)
{
    const auto& m = arn_state().upds;
    const auto it = m.find(id);
    // Only the result is clamped: a stored 9 reads as 5 while the map keeps 9.
    return it == m.end() ? 0 : std::clamp(it->second, 0, arn_upd_lv_max);
}

bool arn_has_sub(int32_t id)
{
    const auto& v = arn_state().subs;
    return std::find(v.begin(), v.end(), id) != v.end();
}

void arn_run_reset(arn_run_t& r, int32_t pty_lv, int32_t pty_sz)
{
    // Tier, totals, glory points and map settings are left alone because they span waves.
    r.init_pty_lv = pty_lv;
    r.init_pty_sz = pty_sz;
    r.seed = rnd_seed8();
    r.won_encs = 0;
    r.shop_solds = 0;
    r.diff = 0;
}
