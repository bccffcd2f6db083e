// Unit facts answered from the unit record.
#include "units/stats/u_facts.h"

#include <algorithm>

#include "rules/fixed_ids.h"
#include "rules/race.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwr_scale.h"
#include "units/powers/u_pwrs.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"

std::vector<int32_t> unit_facts_t::cls_ids() const { return u_.cls_ids(); }

int32_t unit_facts_t::class_level(int32_t cls) const { return ::class_level(u_, cls); }

int32_t unit_facts_t::cls_lv_adv(int32_t cls) const { return u_cls_lv_adv(u_, cls); }

int32_t unit_facts_t::caster_lv() const { return u_.caster_lv(); }

// The class progressions give it: feats asking for an attack bonus can be taken as levels come.
int32_t unit_facts_t::bab() const { return u_bab(u_); }

int32_t unit_facts_t::abi(int32_t i) const
{
    if (i < 0 || i > 5)
        return 0;
    // Before the first calculation the derived scores are 0: the scores as built stand in.
    const int32_t d = u_.drv[static_cast<size_t>(5 + i)];
    return d != 0 ? d : u_.abis[static_cast<size_t>(i)];
}

int32_t unit_facts_t::pwr_day_uses(int32_t pwr) const
{
    return u_pwr_day_uses(u_, pwr);
}

bool unit_facts_t::race_spk0(int32_t pwr) const
{
    const std::vector<int32_t>& s = race_by_id(u_.race).spks0;
    return std::find(s.begin(), s.end(), pwr) != s.end();
}

int32_t unit_facts_t::snk_atk_dice() const { return u_snk_atk_dice(u_); }

bool unit_facts_t::has_school_spl(int32_t school, int32_t level) const { return u_knows_spl_of(u_, school, level); }

bool unit_facts_t::has_max_ring_spl(int32_t kind) const { return u_knows_top_ring_spl(u_, kind); }

bool unit_facts_t::skl_req_ok(int32_t skl, int32_t min) const { return u_skl_req_ok(u_, skl, min); }

int32_t unit_facts_t::nwpn_count() const { return u_nwpn_count(u_); }

bool unit_facts_t::has_pwr_choice(int32_t pwr) const
{
    if (pwr == fid::pwr_ft_broad_study) return !u_broad_study_list(u_).empty();
    if (pwr == fid::pwr_ft_quick_gift) return !u_quick_gift_list(u_).empty();
    return false;
}
