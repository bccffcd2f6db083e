/*
 * Decides whether a unit may take a level in a class by testing the unit against the fields of the
 * class record. check_prerequisites stops at the first failed test and changes nothing on the
 * unit. When required powers are missing it turns to cls_alt_pwr_req, which keeps a list built
 * once from class 47. Alignment is a separate question: check_prerequisites does not ask it, so a
 * caller needing both must call both.
 */
#include "units/progress/u_prereq.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

// The two powers the alternative rule waives, and class 47's other required powers.
struct alt_req_t {
    std::vector<int32_t> fixed{19, 2811};  // waived powers
    std::vector<int32_t> rest;             // class 47's required powers without the waived ones
};

// Built on first use; cleared by the reset.
std::optional<alt_req_t>& alt_req()
{
    static std::optional<alt_req_t> a;
    return a;
}

}  // namespace

bool cls_alt_pwr_req(const unit_t& u, int32_t c)
{
    if (!hr_zbm_req || c != 47) return false;
    auto& a = alt_req();
    // Built once, so a later change to class 47's required powers goes unnoticed until
    // cls_alt_pwr_req_reset.
    if (!a) {
        a.emplace();
        for (int32_t p : cls_by_id(47).req_pwrs)
            if (std::find(a->fixed.begin(), a->fixed.end(), p) == a->fixed.end()) a->rest.push_back(p);
    }
    // Knowing both waived powers means the ordinary list applies.
    if (u.pwrs.has(a->fixed[0]) && u.pwrs.has(a->fixed[1])) return false;
    // A unit with power 19 but not 2811 passes here if it knows all the others.
    return u.pwrs.has_all(a->rest);
}

void cls_alt_pwr_req_reset() { alt_req().reset(); }

bool u_aln_ok_for_cls(const unit_t& u, const cls_t& k)
{
    if (u.aln == 0 || k.aln == 0 || k.aln == 20) return true;
    return (u_aln_by_id(u.aln).mask & u_aln_by_id(k.aln).mask) != 0;
}

bool check_prerequisites(const unit_t& u, int32_t c)
{
    const cls_t& k = cls_by_id(c);
    // In the numeric fields, 0 means no requirement.
    if (k.req_bab != 0 && u_bab(u) < k.req_bab) return false;
    if (k.req_cl != 0 && u.caster_lv() < k.req_cl) return false;
    if (k.req_free_arcane != 0 && !u_has_known_spl_cls(u)) return false;
    if (k.req_arcane_lv != 0 && !u_can_cast_ring(u, k.req_arcane_lv, 1)) return false;
    if (k.req_divine_lv != 0 && !u_can_cast_ring(u, k.req_divine_lv, 2)) return false;
    if (k.req_snk_atk != 0 && !hr_zat_req && u_snk_atk_dice(u) < k.req_snk_atk) return false;
    // A list starting with -1 is open to every race.
    if (!hr_cls_race_0 && !k.req_races.empty() && k.req_races.front() != -1 && !race_in_list(u.race, k.req_races))
        return false;
    if (!k.req_pwrs.empty() && !u.pwrs.has_all(k.req_pwrs) && !cls_alt_pwr_req(u, c)) return false;
    if (!k.req_spls.empty() && !u.pwrs.has_all(k.req_spls)) return false;
    if (!k.req_skls.empty() && !u_skl_reqs_ok(u, k.req_skls)) return false;
    for (int32_t l : k.req_langs)
        if (std::find(u.langs.begin(), u.langs.end(), l) == u.langs.end()) return false;
    return true;
}
