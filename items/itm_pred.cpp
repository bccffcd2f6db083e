// Item predicates, queries, the enhancement cap and the instance setters.
#include "items/itm_pred.h"

#include <algorithm>

#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"

const itm_t& itm2_t::tmpl() const { return item_template(id); }

int32_t itm2_t::max_uses() const { return tmpl().max_uses; }

bool itm2_t::is_enh() const
{
    if (enh != 0 || (flags & itm_f_mw)) return true;
    return mat_is_special(mat) && tmpl().t != 17;
}

int32_t itm2_t::enh_bns(int32_t* kind) const
{
    int32_t k = 0, v = 0;
    if (enh != 0) {
        k = 1;
        v = enh;
    } else if ((flags & itm_f_mw) || (mat_is_special(mat) && tmpl().t != 17)) {
        k = 2;
        v = 1;
    }
    if (kind) *kind = k;
    return v;
}

bool itm2_t::is_pwr_itm() const { return id == itm_id_potion || id == itm_id_scroll; }

bool itm_t::is_arms_for(int32_t k) const { return k == 16 && t >= 1 && t <= 4; }

int32_t itm_raw_mat(int32_t tmpl_id) { return item_template(tmpl_id).raw_mat; }

int32_t rarity_ie_count(int32_t level) { return level - 2; }

bool itm2_t::has_amr_ie() const
{
    for (int32_t e : ie_list(7))
        if (item_effect(e).kind == 10) return true;
    return false;
}

bool itm_t::fixed_bes() const
{
    for (int32_t e : bes)
        if (e != 0 && !(item_effect(e).flags & ie_f_fixed)) return false;
    return true;
}

bool itm_t::fixed_wearable() const { return t >= 5 && t <= 16 && fixed_bes(); }

bool itm2_t::fixed_wearable() const { return tmpl().fixed_wearable(); }

namespace itm_pred {

// The effect whose first place among the built-in effects caps an item at +5.
constexpr int32_t save_ie = 50;

}  // namespace itm_pred

int32_t itm_enh_cap(const itm_t& tp)
{
    if (tp.fixed_wearable()) return 1;
    if (tp.t == 2 || tp.bes[0] == itm_pred::save_ie) return 5;
    return itm_no_limit;
}

int32_t itm_enh_cap(const itm2_t& it) { return itm_enh_cap(it.tmpl()); }

int32_t itm_set_enh(itm2_t& it, int32_t n)
{
    const int32_t cap = itm_enh_cap(it);
    it.enh = std::min(n, cap);
    return cap;
}

bool itm_cap_enh_old(itm2_t& it)
{
    if (it.tmpl().bes[0] != itm_pred::save_ie) return false;
    it.enh = std::min(it.enh, 5);
    return true;
}

void itm_set(itm2_t& it, int32_t id, int32_t n) { it.set(id, n); }

namespace itm_pred {

// Enhancement (when not 0) and the four slots, shared by both forms of itm_set_ench.
void put_ench(itm2_t& it, int32_t enh, int32_t e0, int32_t e1, int32_t e2, int32_t e3)
{
    if (enh != 0) itm_set_enh(it, enh);
    it.ies[0] = e0;
    it.ies[1] = e1;
    it.ies[2] = e2;
    it.ies[3] = e3;
}

}  // namespace itm_pred

void itm_set_ench(itm2_t& it, int32_t id, int32_t n, int32_t enh, int32_t e0, int32_t e1, int32_t e2, int32_t e3)
{
    it.set(id, n);
    itm_pred::put_ench(it, enh, e0, e1, e2, e3);
}

void itm_set_ench(itm2_t& it, int32_t id, int32_t enh, int32_t e0, int32_t e1, int32_t e2, int32_t e3)
{
    unit_t* owner = it.owner;  // the place holding the item stays its owner
    it = itm2_t(id, 0);
    it.owner = owner;
    itm_pred::put_ench(it, enh, e0, e1, e2, e3);
}

void itm_set_flag(itm2_t& it, int32_t id, int32_t n, int32_t bit)
{
    it.set(id, n);
    if (bit >= 0 && bit < 32) it.flags |= 1u << bit;
}

void itm_set_with_enh(itm2_t& it, int32_t id, int32_t n, int32_t enh)
{
    it.set(id, n);
    itm_set_enh(it, enh);
}

void itm_set_rnd_ench(itm2_t& it, int32_t id, int32_t n, int32_t enh, int32_t k)
{
    itm_set_with_enh(it, id, n, enh);
    it.roll_ies(k);
}
