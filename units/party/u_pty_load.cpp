// Queries over the player party's items.
#include "units/party/u_pty_load.h"

#include <algorithm>
#include <cmath>

#include "app/ani.h"
#include "base/text_rec.h"
#include "items/bag_ops.h"
#include "items/bank.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "items/itp.h"
#include "rules/session.h"
#include "rules/vocab.h"
#include "units/party/u_pty_gold.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace pty_load_q {

// Weight of a run of slots: weight x count summed in double.
template <class R>
double slots_wt(const R& slots)
{
    double w = 0;
    for (const itm2_t& it : slots)
        if (it.id != 0) w += it.weight() * it.count();
    return w;
}

// Floating notice of a text key (the scene's, else a user notice).
void notice(const char16_t* key)
{
    if (const auto& h = inv_hooks().scene_notice) {
        h(Str(key));
        return;
    }
    ui_notify(get_text(key).n, gold_col_refuse, 0, 1);
}

// Truncated to int32, held to its range.
int32_t trunc_i(double v)
{
    // The negated test sends NaN to 0 along with zero and negatives. The upper bound comes before
    // the cast because converting an out-of-range double to int32_t is undefined: 3e9 gives
    // INT32_MAX, 16.9 gives 16.
    if (!(v > 0)) return 0;
    return v >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(v);
}

// Whether an item may be offered to a service: one item of a weapon, shield, armour or worn type.
bool service_item(const itm2_t& it)
{
    if (it.id == 0 || it.cnt > 1) return false;
    const int32_t t = it.tmpl().t;
    return t >= 1 && t <= 16 && t != 3;
}

// Whether the enhancement can still be raised (the crafting rule, else below the cap).
bool can_raise(const itm2_t& it)
{
    if (const auto& h = inv_hooks().cft_can_raise_enh) return h(it, 0);
    return it.enh < itm_enh_cap(it);
}

// Collects the qualifying items of the members' places (owner set), then of the bag.
template <class F>
std::vector<itm2_t*> select(F ok, bool bag, unit_t* only)
{
    // The result points at the live slots, not at copies, so it holds only while those slots stay
    // in place and keep their items.
    std::vector<itm2_t*> out;
    const auto unit_pass = [&](unit_t* u) {
        const auto take = [&](itm2_t& it) {
            if (!service_item(it) || !ok(it)) return;
            // The mark stays on the item after the call, until clear_itm_owners or other code
            // resets it. The bag loop below leaves the field as it finds it.
            it.owner = u;
            out.push_back(&it);
        };
        for (itm2_t& it : u->eqpts.eqps) take(it);
        for (itm2_t& it : u->eqpts.bk_wpns) take(it);
    };
    // With a single unit given, the bag flag is not looked at.
    if (only) {
        unit_pass(only);
        return out;
    }
    for (unit_t* u : plyr_pty().members) unit_pass(u);
    if (bag)
        for (itm2_t& it : plyr_pty().bag)
            if (service_item(it) && ok(it)) out.push_back(&it);
    return out;
}

}  // namespace pty_load_q

pty_load_t& pty_load()
{
    // Until party_load first runs this holds zeros, which pty_check_load accepts, since 0 is not
    // above 0.
    static pty_load_t l;
    return l;
}

void party_load()
{
    const plyr_pty_t& p = plyr_pty();
    // Built aside and stored in one step at the end, so a hook that reads pty_load() during the
    // computation still sees the previous record.
    pty_load_t l;
    const double bag = pty_load_q::slots_wt(p.bag);
    const double goods = pty_load_q::slots_wt(p.goods);
    double eqp = 0;
    int64_t cap = 0;
    for (const unit_t* u : p.members) {
        const double w = u->eqpts.carried_wt();
        eqp += w;
        // A member at 0 hit points or less still adds its equipment to the load, but brings no
        // capacity and isn't counted as overloaded.
        if (u->hp <= 0) continue;
        // The heavy-load limit; a member at or above it is at load level 4 (overloaded).
        const int32_t mx = u->eqpts.load_upper(3);
        cap += mx;
        if (w >= mx) ++l.overloaded;
    }
    const double sup = static_cast<double>(p.sup) * 5;
    l.bag_wt = pty_load_q::trunc_i(bag);
    l.goods_wt = pty_load_q::trunc_i(goods);
    l.eqp_wt = pty_load_q::trunc_i(eqp);
    l.sup_wt = pty_load_q::trunc_i(sup);
    // The parts are added before truncation, so the load is not the sum of the truncated parts.
    l.load = pty_load_q::trunc_i(eqp + bag + goods + sup);
    // Summed in 64 bits and held to INT32_MAX before narrowing. The hooks run after this, so they
    // start from the clamped sum.
    l.cap = static_cast<int32_t>(std::min<int64_t>(cap, INT32_MAX));
    if (const auto& h = inv_hooks().followers_cap_add) h(l.cap);
    if (game_mode == gm_adv && world_kind == wk_generated)
        if (const auto& h = inv_hooks().adv2_cap_bonus) h(l.cap);
    pty_load() = l;
}

bool pty_check_load()
{
    // Works on the stored record and computes nothing, so party_load must have run since the last
    // change of items, supplies or members for the answer to be current.
    const pty_load_t& l = pty_load();
    // A load equal to the capacity passes. The party total is tested first, so when both limits
    // are broken only this notice appears.
    if (l.load > l.cap) {
        pty_load_q::notice(u"overloaded");
        return false;
    }
    if (l.overloaded > 0) {
        pty_load_q::notice(u"pc_overloaded");
        return false;
    }
    return true;
}

Str load_text(const pty_load_t& l)
{
    return str_fmt(u"<ico24=ico/wt><c=%c>%d</c><c=a>/%d</c>", l.load <= l.cap ? u'w' : u'r', l.load, l.cap);
}

Str pty_load_text() { return load_text(pty_load()); }

Str pty_load_tip_text() { return str_fmt(u"<t=$pty_load_nd tm=no_hot>%s</t>", pty_load_text()); }

void itm_sum_add(itm_sum_t& sum, const itm2_t& it)
{
    if (it.id == 0) return;
    ++sum.stacks;
    // Added in 64 bits and held at INT32_MAX, so a huge count stays at the top instead of wrapping
    // to a negative number.
    sum.items = static_cast<int32_t>(std::min<int64_t>(int64_t{sum.items} + it.count(), INT32_MAX));
    sum.value += it.value() * it.count();
}

void unit_itm_sum(const unit_t& u, itm_sum_t& sum)
{
    for (const itm2_t& it : u.eqpts.eqps) itm_sum_add(sum, it);
    for (const itm2_t& it : u.eqpts.bk_wpns) itm_sum_add(sum, it);
}

void bag_itm_sum(itm_sum_t& sum)
{
    for (const itm2_t& it : plyr_pty().bag) itm_sum_add(sum, it);
}

itm_sum_t party_itm_sum()
{
    itm_sum_t s;
    bag_itm_sum(s);
    for (const unit_t* u : plyr_pty().members) unit_itm_sum(*u, s);
    return s;
}

pty_wealth_t party_wealth()
{
    pty_wealth_t w;
    for (const unit_t* u : pc_list(pcl_party | pcl_reserve)) unit_itm_sum(*u, w.sum);
    bag_itm_sum(w.sum);
    for (const itm2_t& it : plyr_pty().goods) itm_sum_add(w.sum, it);
    // Stored items count whether or not the account is open; only the bank's gold below depends on
    // that and on the game mode.
    for (const itm2_t& it : bank().store.slots()) itm_sum_add(w.sum, it);
    w.gold = plyr_pty().gold;
    w.bank_gp = game_mode == gm_adv && bank().on ? bank().gp : 0;
    w.total = w.gold + w.bank_gp + w.sum.value;
    return w;
}

double itm_stack_value(const itm2_t& it) { return it.id == 0 ? 0 : it.value() * it.count(); }

double itm_ptrs_value(const std::vector<itm2_t*>& list)
{
    double v = 0;
    for (const itm2_t* it : list)
        if (it) v += itm_stack_value(*it);
    return v;
}

double itms_value(const std::vector<itm2_t>& items)
{
    double v = 0;
    for (const itm2_t& it : items) v += itm_stack_value(it);
    return v;
}

int32_t itms_weight(const std::vector<itm2_t>& items)
{
    int32_t w = 0;
    // Cutting after every addition makes the steps matter: two items of weight 1.5 give 1, then 2,
    // where a single cut at the end would give 3.
    for (const itm2_t& it : items)
        if (it.id != 0) w = pty_load_q::trunc_i(w + it.weight() * it.count());
    return w;
}

std::vector<itm2_t*> upgradable_itms(int32_t mat)
{
    return pty_load_q::select([mat](const itm2_t& it) { return it.can_change_mat(mat); }, true, nullptr);
}

std::vector<itm2_t*> enhanceable_itms() { return pty_load_q::select(pty_load_q::can_raise, true, nullptr); }

std::vector<itm2_t*> members_enhanceable_itms() { return pty_load_q::select(pty_load_q::can_raise, false, nullptr); }

std::vector<itm2_t*> unit_enhanceable_itms(unit_t& u) { return pty_load_q::select(pty_load_q::can_raise, false, &u); }

void clear_itm_owners(const std::vector<itm2_t*>& list)
{
    // Undoes the owner marks that the selections above leave on members' items. It follows the
    // pointers, so call it before the listed slots are moved or freed.
    for (itm2_t* it : list)
        if (it) it->owner = nullptr;
}

int32_t bag_power_itms(std::vector<itm2_t*>& out)
{
    // The count covers this call only: the vector isn't emptied first, so it can end up longer
    // than the returned number. A stack counts once.
    int32_t n = 0;
    for (itm2_t& it : plyr_pty().bag)
        if (it.id == itm_id_potion) {
            out.push_back(&it);
            ++n;
        }
    return n;
}

bool bag_has_power_itm()
{
    return std::any_of(plyr_pty().bag.begin(), plyr_pty().bag.end(), [](const itm2_t& it) { return it.id == itm_id_potion; });
}

itm2_t* bag_power_itm_for(const std::vector<int32_t>& powers)
{
    for (itm2_t& it : plyr_pty().bag)
        if (it.id == itm_id_potion && std::find(powers.begin(), powers.end(), it.pwr) != powers.end()) return &it;
    return nullptr;
}

unit_t* itm_owner(const itm2_t* it)
{
    if (!it) return nullptr;
    for (unit_t* u : plyr_pty().members) {
        const eqpts_t& e = u->eqpts;
        // Ownership is decided by address, so a copy of a worn item, or an item in the bag, has no
        // owner here. The item's own owner field plays no part.
        if (it >= e.eqps.data() && it < e.eqps.data() + e.eqps.size()) return u;
        if (it >= e.bk_wpns.data() && it < e.bk_wpns.data() + e.bk_wpns.size()) return u;
    }
    return nullptr;
}

int32_t ammo_for_wpn(int32_t tmpl)
{
    if (tmpl == fid::itm_tpl_sling) return fid::itm_tpl_sling_a;
    const itm_t& tp = item_template(tmpl);
    if (tp.t != 1) return 0;
    if (tp.sub == 10) return fid::itm_tpl_bow_a;
    if (tp.sub == 11) return fid::itm_tpl_bow_x_a;
    return 0;
}

const itm2_t& default_ammo(int32_t tmpl)
{
    // Plain records: made on first use and kept (the count is what a fresh stack holds).
    static const itm2_t arrows(fid::itm_tpl_bow_a, 30);
    static const itm2_t bolts(fid::itm_tpl_bow_x_a, 20);
    static const itm2_t bullets(fid::itm_tpl_sling_a, 20);
    // Anything else gets arrows, even the 0 that ammo_for_wpn returns for a weapon without
    // ammunition, so a caller must check for 0 first.
    if (tmpl == fid::itm_tpl_bow_x_a) return bolts;
    if (tmpl == fid::itm_tpl_sling_a) return bullets;
    return arrows;
}

int32_t itm_category(int32_t tmpl, bool coarse, Str* name)
{
    const itm_t& tp = item_template(tmpl);
    const int32_t t = tp.t;
    if (coarse) {
        const auto out = [name](int32_t c, const char16_t* key) {
            if (name) *name = get_text(key).n;
            return c;
        };
        if (t == 1) return out(1, u"s_wpns");
        if (t == 2 || t == 4) return out(122, u"s_amrs");
        if (t >= 5 && t <= 16) return out(111, u"s_wond_itms");
        return out(129, u"s_others");
    }
    if (t == 1) {
        if (name) *name = wpn_grp_by_id(tp.sub).n;
        // The offset sets weapon groups apart from the plain type numbers returned below: group 10
        // gives 1010, while type 5 gives 5.
        return 1000 + tp.sub;
    }
    if (name) *name = item_type_info(t).n;
    return t;
}

int32_t enh_colour(const itm2_t& it, uint32_t& colour)
{
    if (it.id == 0) return 0;
    if (it.enh > 0) {
        const int32_t t = it.tmpl().t;
        // Such worn items show no number although enh is set. The colour is left untouched, so
        // read it only when the result isn't 0.
        if (t >= 5 && t <= 16 && it.fixed_wearable()) return 0;
        colour = rarity_info(it.rarity()).clr;
        return it.enh;
    }
    // Reached with enh at 0 or below: an item that still counts as enhanced is shown as +1 in a
    // fixed colour.
    if (it.is_enh()) {
        colour = 0xFFEEEEDD;
        return 1;
    }
    return 0;
}

Str enh_label(const itm2_t& it, uint32_t flags)
{
    uint32_t colour = 0;
    const int32_t n = enh_colour(it, colour);
    if (n == 0) return Str();
    Str s = str_fmt(u"<c=#%08x", colour);
    if (flags & enh_lbl_link) {
        // The link holds the item's address, so it is valid only while the item stays at that
        // place.
        s += str_fmt(u" t=&itm:%p", static_cast<const void*>(&it));
        if (flags & enh_lbl_tip) s += u" tp=t";
    }
    s += str_fmt(u">%+d</c>", n);
    return s;
}

void clear_itms(itm2_t* items, int32_t n)
{
    if (!items) return;
    for (int32_t i = 0; i < n; ++i) items[i].clear();
}
