/*
 * Derives a master's level from its classes, turns it into a bonus record and applies that record
 * to a companion unit. The anm path goes from u_edl, less the monster's required level, through
 * anm_cmp_bns to u_setup_anm_cmp; the elm path goes from u_arc_lv through elm_cmp_bns to
 * u_setup_elm_cmp. Both setups add to the abilities already there and level up from 1, so they are
 * meant to run once on a fresh unit. The remaining functions read values by element type or power
 * count, and roll a creature count from a level difference.
 */
#include "units/make/u_companions.h"

#include <algorithm>

#include "base/num.h"
#include "base/rnd.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/stats/u_calc_atk.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"

namespace u_cmp_cpp {

// Level of a monster in a (levels, ids) list pair: the first occurrence, else the fallback.
int32_t lv_in(const std::vector<int32_t>& lvs, const std::vector<int32_t>& ids, int32_t m, int32_t fallback)
{
    // Bounded by both lists, so an id without a matching level gets the fallback.
    for (size_t i = 0; i < ids.size() && i < lvs.size(); ++i)
        if (ids[i] == m)
            return lvs[i];
    return fallback;
}

// Adds each bonus power once.
void add_pwrs(unit_t& u, const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        u.pwrs.add(id, true);
}

}  // namespace u_cmp_cpp

int32_t u_edl(const unit_t& u)
{
    using namespace u_cmp_cpp;
    int64_t sum = 0;
    for (const cls_lv_t& p : u_cls_lvs(u)) {
        const cls_t& c = cls_by_id(p.cls);
        // A class with no positive divisor gives nothing under either rule.
        if (c.edl_div <= 0)
            continue;
        if (hr_edl_mod != 0)
            sum += std::max<int64_t>(int64_t{p.lv} + c.edl_mod, 0);
        else
            sum += c.edl_div >= 2 ? p.lv / c.edl_div : p.lv;
    }
    return clamp32(sum);
}

// Counts the same classes as u_edl but with their full levels, whatever the divisor or house rule:
// level 5 with divisor 2 counts as 5.
int32_t u_edl_raw(const unit_t& u)
{
    using namespace u_cmp_cpp;
    int64_t sum = 0;
    for (const cls_lv_t& p : u_cls_lvs(u))
        if (cls_by_id(p.cls).edl_div > 0)
            sum += p.lv;
    return clamp32(sum);
}

int32_t u_arc_lv(const unit_t& u)
{
    return u_lvs_in(u, clss_arc_lv);
}

cmp_bns_t anm_cmp_bns(int32_t a)
{
    cmp_bns_t b;
    // The division comes first, so bonuses move in steps of three levels: 8 gives 2 steps, hence 4
    // levels, ability 2 and armour 4. The ability bonus stops at 6, reached at 18, while the level
    // bonus goes on growing.
    b.lv_bns = a / 3 * 2;
    b.ab_bns = std::min(a / 3, 6);
    b.nac_bns = 2 * b.ab_bns;
    // This assignment replaces the list, so it has to stand before the additions below.
    if (a >= 1)
        b.pwrs = {fid::pwr_cmp_bond, fid::pwr_cmp_share};
    if (a >= 3)
        b.pwrs.push_back(fid::pwr_cf_evasion);
    if (a >= 6)
        b.pwrs.push_back(fid::pwr_cmp_link);
    if (a >= 9)
        b.pwrs.push_back(fid::pwr_sec_nwpn_2);
    if (a >= 15)
        b.pwrs.push_back(fid::pwr_cf_evasion_2);
    return b;
}

cmp_bns_t elm_cmp_bns(int32_t a)
{
    cmp_bns_t b;
    // Rows: lowest arcane level, armour bonus, ability bonus.
    static constexpr int32_t rows[][3] = {{15, 2, 6}, {13, 2, 5}, {11, 1, 4}, {9, 1, 3}, {7, 2, 2}};
    b.ac_bns = 2;
    b.ab_bns = 1;
    // Rows run from the highest level down and the first match wins: 14 takes the row of 13. Below
    // 7 the values set above remain.
    for (const auto& r : rows)
        if (a >= r[0]) {
            b.ac_bns = r[1];
            b.ab_bns = r[2];
            break;
        }
    if (a >= 1)
        b.pwrs = {fid::pwr_cmp_link, fid::pwr_cmp_bond};
    if (a >= 7)
        b.pwrs.push_back(fid::pwr_cmp_share);
    if (a >= 9)
        b.pwrs.push_back(fid::pwr_cf_evasion_2);
    if (a >= 11)
        b.pwrs.push_back(fid::pwr_cmp_elem_ward);
    if (a >= 13)
        b.pwrs.push_back(fid::pwr_cmp_elem_surge);
    return b;
}

int32_t anm_cmp_req_lv(int32_t m)
{
    using namespace u_cmp_cpp;
    // An unlisted monster requires level 1, which costs the master nothing in u_setup_anm_cmp.
    return lv_in(anm_cmp_lvs, anm_cmp_ids, m, 1);
}

int32_t u_elm_cmp_id(const unit_t& u)
{
    const std::vector<int32_t>& cmps = elm_tp_by_id(u.elm_tp).cmps;
    // An element type without companions has none to give.
    if (cmps.empty())
        return 0;
    // The number of ranks picks the entry: two ranks give index 1. No rank, or more ranks than
    // entries, gives the first.
    const int64_t i = int64_t{u.pwrs.count(fid::pwr_cf_elem_rank)} - 1;
    return i >= 0 && i < static_cast<int64_t>(cmps.size()) ? cmps[static_cast<size_t>(i)] : cmps.front();
}

int32_t u_elm_dt(const unit_t& u)
{
    return elm_tp_by_id(u.elm_tp).dt;
}

int32_t u_elem_res_val(const unit_t& u)
{
    using namespace u_cmp_cpp;
    return clamp32(int64_t{u.pwrs.count(fid::pwr_elem_res)} * pwr_by_id(fid::pwr_elem_res).v);
}

void u_setup_anm_cmp(const unit_t& master, unit_t& cmp)
{
    using namespace u_cmp_cpp;
    const int32_t a = u_edl(master);
    if (a == 0)
        return;
    // The required level itself counts as 1: a master at 9 with a monster requiring 4 is rated 6,
    // for ability 2 and 4 extra levels.
    const cmp_bns_t b = anm_cmp_bns(clamp32(int64_t{a} - anm_cmp_req_lv(cmp.mon) + 1));
    int64_t lv = mon_by_id(cmp.mon).min_lv();
    if (b.ab_bns != 0) {
        cmp.abis[0] += b.ab_bns;
        cmp.abis[1] += b.ab_bns;
        if (hr_anm_cmp_lv == 0)
            cmp.cmp_ac = b.nac_bns;
        lv += b.lv_bns;
    }
    add_pwrs(cmp, b.pwrs);
    // Under this rule the master's unreduced levels replace both the monster's own minimum and the
    // level bonus, and cmp_ac is left alone above.
    if (hr_anm_cmp_lv != 0)
        lv = u_edl_raw(master);
    if (lv > 1)
        u_lv_up_to(cmp, 1, clamp32(lv), false);
}

void u_setup_elm_cmp(const unit_t& master, unit_t& cmp)
{
    using namespace u_cmp_cpp;
    const int32_t a = u_arc_lv(master);
    const cmp_bns_t b = elm_cmp_bns(a);
    cmp.cmp_ac = b.ac_bns;
    // Raises every ability, where the anm setup raises only the first two.
    for (int32_t& v : cmp.abis)
        v += b.ab_bns;
    add_pwrs(cmp, b.pwrs);
    if (a > 1)
        u_lv_up_to(cmp, 1, a, false);
}

int32_t sum_nat_lv(int32_t m)
{
    using namespace u_cmp_cpp;
    return lv_in(sum_nat_lvs, sum_nat_ids, m, 0);
}

int32_t sum_nat_count(int32_t p, int32_t m)
{
    // An unlisted creature has level 0, so the power's whole level counts as the difference. A
    // power of level 5 with a creature of 3 is 2 over and gives 2 to 5.
    const int64_t over = int64_t{pwr_by_id(p).lv()} - sum_nat_lv(m);
    if (over <= 0)
        return 1;
    if (over == 1)
        return rand_1_to(3);
    return 1 + rand_1_to(4);
}

int32_t rand_1_to(int32_t n)
{
    // With n at 1 or below the answer is 1 and no random number is drawn.
    return n <= 1 ? 1 : static_cast<int32_t>(1 + rnd_below(n));
}
