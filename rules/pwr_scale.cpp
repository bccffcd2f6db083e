// Spell lists and power scaling over the power records.
#include "rules/pwr_scale.h"

#include <algorithm>
#include <optional>

#include "base/dice.h"
#include "base/lua_sc.h"
#include "base/num.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/rconst.h"
#include "rules/session.h"

namespace pwr_scale_cpp {

// Picks spells out of the power records and works out how a power's damage and number of attacks
// grow with level. Most list queries start from spl_ids(), which hands out the loaded list or, in
// harder adventure games, a trimmed copy kept here; spl_filter then narrows it by class and ring.
// Damage runs from dmg_terms_scale through dmg_term_scale to epic_dmg_bonus. The copy stays as
// first made, so pwr_scale_reset must run when the loaded list changes.
std::optional<std::vector<int32_t>> spl_ids_shown;  // spl_ids() as made once

// The ring of a spell for class c: the ring paired with c, else its own level.
int32_t ring_for(const Pwr& p, int32_t c)
{
    // A spell without a ring for c falls back to its own level, so one open to classes it does not
    // name can still match a ring.
    const int32_t r = pwr_lv_in_cls(p, c);
    return r == pwr_lv_never ? p.lv() : r;
}

bool listed_for(const Pwr& p, int32_t c)
{
    // An empty cls_ids means no restriction: the spell is listed for whatever class is asked.
    return p.cls_ids.empty() || std::find(p.cls_ids.begin(), p.cls_ids.end(), c) != p.cls_ids.end();
}

}  // namespace pwr_scale_cpp

pwr_scale_hooks_t& pwr_scale_hooks()
{
    static pwr_scale_hooks_t hooks;
    return hooks;
}

bool pwr_adv_mode()
{
    const auto& seam = pwr_scale_hooks().adv_mode;
    return seam ? seam() : game_mode == gm_adv;
}

Str pwr_name_markup(int32_t id, uint32_t flags)
{
    const auto& h = pwr_scale_hooks().mk_pwr_name;
    return h ? h(id, flags) : mk_pwr_name(id, flags);
}

const std::vector<int32_t>& spl_ids()
{
    namespace ps = pwr_scale_cpp;
    const auto& h = pwr_scale_hooks();
    const bool adv = pwr_adv_mode();
    const bool cut = adv && h.game_diff && h.game_diff() > 2;
    if (!cut)
        return spl_ids_lua;
    if (!ps::spl_ids_shown) {
        // The cut is made on a copy, so spl_ids_lua keeps 165 for spls_of_school and for easier
        // games.
        ps::spl_ids_shown = spl_ids_lua;
        std::erase(*ps::spl_ids_shown, 165);
    }
    return *ps::spl_ids_shown;
}

std::vector<int32_t> spl_filter(const std::vector<int32_t>& ids, int32_t c, int32_t r)
{
    namespace ps = pwr_scale_cpp;
    std::vector<int32_t> out;
    for (int32_t id : ids) {
        const Pwr& p = pwr_by_id(id);
        if (!(p.flags & pwf_spl))
            continue;
        // Without a class the ring is compared with the spell's own level, and cls_ids is not
        // looked at.
        if (c == 0) {
            if (r == 0 || p.lv() == r)
                out.push_back(id);
            continue;
        }
        if (ps::listed_for(p, c) && (r == 0 || ps::ring_for(p, c) == r))
            out.push_back(id);
    }
    return out;
}

std::vector<int32_t> spl_list(int32_t c, int32_t r) { return spl_filter(spl_ids(), c, r); }

Str spl_list_text(int32_t c, int32_t r)
{
    Str s;
    for (int32_t id : spl_list(c, r)) {
        if (!s.empty())
            s += u'\n';
        s += pwr_name_markup(id, 0x1000000);
    }
    return s;
}

std::vector<int32_t> pwrs_top_level(const std::vector<int32_t>& ids)
{
    int32_t top = INT32_MIN;
    for (int32_t id : ids)
        top = std::max(top, pwr_by_id(id).lv());
    std::vector<int32_t> out;
    for (int32_t id : ids)
        if (pwr_by_id(id).lv() == top)
            out.push_back(id);
    return out;
}

std::vector<int32_t> spls_of_school(int32_t school)
{
    std::vector<int32_t> out;
    for (int32_t id : spl_ids_lua) {
        const act_t* a = pwr_by_id(id).as_act();
        if (a && a->school == school)
            out.push_back(id);
    }
    return out;
}

int32_t cls_top_ring(int32_t c, int32_t lv)
{
    const std::vector<int32_t>& rings = cls_by_id(c).ring_lvs;
    // Without a ring table, level 5 gives (5 + 1) / 2 = 3, and from level 17 on the cap of 9
    // holds. The 64-bit sum keeps the largest level from overflowing.
    if (rings.empty())
        return std::min(clamp32((int64_t{lv} + 1) / 2), 9);
    // The index is the ring number, searched from the top; an entry of 0 or less marks a ring that
    // is not gained.
    for (size_t i = rings.size(); i-- > 0;)
        if (rings[i] > 0 && rings[i] <= lv)
            return static_cast<int32_t>(i);
    return -1;
}

// The grown count and bonus overwrite the base values, so start from a fresh term for another
// level; a second call would add the epic bonus again.
void dmg_term_scale(dmg_term_t& t, const Pwr& p, int32_t lv)
{
    const bool grp426 = p.id == 426 || (!p.grp.empty() && p.grp.front() == 426);
    if (grp426 && lv > 11) {
        t.count = 1;
        t.cnt_div = 2;
    }
    dice_plus_t d{t.count, t.sides, t.bonus};
    dice_plus_scale(d, {t.count, t.sides, t.bonus, t.cnt_div, t.bns_div, t.cnt_cap, t.bns_cap}, lv);
    t.count = d.count;
    t.bonus = clamp32(int64_t{d.bonus} + epic_dmg_bonus(p, lv));
}

void dmg_terms_scale(dmg_vec_t& list, const Pwr& p, int32_t lv)
{
    for (dmg_term_t& t : list)
        if (t.count >= 0)
            dmg_term_scale(t, p, lv);
}

int32_t epic_dmg_bonus(const Pwr& p, int32_t cl)
{
    if (cl <= 20)
        return 0;
    const act_t* a = p.as_act();
    const int32_t mod_div = a ? a->dmg_mod_div : 0;
    const int32_t mod_div2 = a ? a->dmg_mod_div2 : 0;
    const int32_t per = a ? a->add_atk_lvs : 0;
    const int32_t most = a ? a->max_atks : 0;
    int64_t d = 0;
    if (mod_div > 0) {
        d = mod_div;
    } else {
        const std::vector<int32_t>& list = rc::spl_dmg_mod_divs;  // read with the rule tables
        const int32_t lv = p.lv();
        if (lv >= 0 && static_cast<size_t>(lv) < list.size())
            d = list[static_cast<size_t>(lv)];
    }
    if (mod_div2 > 1)
        d *= mod_div2;
    // The divisor grows with the number of attacks, counted as in extra_atks. Caster level 25,
    // power level 5, per 5 and divisor 10: n = 16, so 16 / 5 + 1 = 4 attacks, the divisor is 40
    // and the bonus 25 * 5 / 40 = 3.
    if (per > 0) {
        int64_t n = int64_t{cl} - 2 * int64_t{p.lv()} + 1;
        if (n >= per) {
            n = n / per + 1;
            if (most > 0)
                n = std::min<int64_t>(n, most);
            if (n > 1)
                d *= n;
        }
    }
    const int64_t a5 = int64_t{cl} * (cl / 5);
    return clamp32(a5 / (d > 0 ? d : 10));
}

int32_t epic_dmg_bonus_div(int32_t lv, int32_t div)
{
    if (lv <= 20)
        return 0;
    return clamp32(int64_t{lv} * (lv / 5) / (div > 0 ? div : 10));
}

int32_t extra_atks(const Pwr& p, int32_t cl)
{
    const act_t* a = p.as_act();
    const int32_t per = a ? a->add_atk_lvs : 0;
    if (per <= 0)
        return 1;
    // For power level 2 and per 2, caster level 4 gives n = 1 and one attack; level 5 gives n = 2
    // and 2 / 2 + 1 = 2 attacks.
    const int64_t n = int64_t{cl} + 1 - 2 * int64_t{p.lv()};
    if (n < per)
        return 1;
    int64_t k = n / per + 1;
    if (a->max_atks > 0)
        k = std::min<int64_t>(k, a->max_atks);
    return clamp32(k);
}

void pwr_scale_reset()
{
    // References to the trimmed list from spl_ids() dangle after this.
    pwr_scale_cpp::spl_ids_shown.reset();
}
