#include "world/sup_mats.h"

#include <algorithm>

#include "app/game_mode.h"
#include "units/party/u_pty.h"
#include "units/record/unit.h"
#include "units/save/adv_cfg.h"

namespace sup_mats_impl {

constexpr int32_t sup_base = 5, mat_base = 10;
// A level far beyond any party's keeps the squares below the int32 limit.
constexpr int32_t lv_max = 1000;

int32_t pty_level() { return std::clamp(plyr_pty().lv(), 1, lv_max); }

}  // namespace sup_mats_impl

bool sup_rules_on() { return game_mode == gm_adv && adv_cfg.mat_on != 0; }

int32_t sup_cap_at_lv(int32_t level) { return 2 * std::clamp(level, 0, sup_mats_impl::lv_max) + 18; }

int32_t sup_cap() { return sup_cap_at_lv(sup_mats_impl::pty_level()); }

int32_t mat_cap()
{
    const auto& m = plyr_pty().members;
    const int32_t casters = int32_t(std::count_if(m.begin(), m.end(), [](const unit_t* u) { return u && u->is_caster(); }));
    return (sup_mats_impl::pty_level() + 10 * casters) * 2 + 18;
}

int32_t price_by_pty_lv(int32_t base)
{
    const int32_t lv = sup_mats_impl::pty_level();
    const int32_t c = lv / 5;
    const int32_t d = (c + 1) * (c + 1) * base, e = (c + 2) * (c + 2) * base;
    return d + (lv % 5) * ((e - d) / 5);
}

int32_t sup_price() { return price_by_pty_lv(sup_mats_impl::sup_base); }

int32_t mat_price() { return price_by_pty_lv(sup_mats_impl::mat_base); }
