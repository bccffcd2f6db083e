// The action menus: menu values, the item builders, the bar's slot menu and group popup, the
// sub-choices of potions and conditions, and which actions of a group a unit has.
#include "battle_ui/act_menu.h"

#include <algorithm>

#include "app/scene.h"
#include "base/text_rec.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/orders/btl_simple.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "gui/box.h"
#include "gui/menu.h"
#include "rules/act_grp.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/ui/u_itm_line.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/make/u_roster.h"
#include "units/record/u_unit.h"

namespace act_menu_cpp {

// Group flags: for casters only, offered to monsters.
constexpr int32_t grf_casters = 0x1, grf_monsters = 0x4;
// Scene kind of the battle scene.
constexpr int32_t scene_battle = 7;
// Item-line flags of a potion in the choice list; the tooltip settings of the bar's menus.
constexpr uint32_t potion_line = 0x8000100;
constexpr int32_t menu_tip_w = 320, menu_tip_mode = 2, wide_tip_w = -512;
// Run modes: the menu's bottom edge at the point; beside a rectangle.
constexpr int32_t run_at_top_left = 18, run_beside = 16;

// The unit the builders take their figures from while no battle unit is current.
const unit_t* g_build_u = nullptr;

// Figures unit: the current battle unit, else the unit the menu is built for.
const unit_t& fig_unit()
{
    // The current battle unit wins over the unit a builder was given. act_grp_menu_acts picks the
    // ids from its own unit, but act_menu_item takes usability, cool-down and uses from here, so
    // the two can come from different units during a battle.
    if (const unit_t* u = btl_cur_u())
        return *u;
    return g_build_u != nullptr ? *g_build_u : blank_unit();
}

// Sets the unit the builders read for the life of the scope.
class build_for_t {
public:
    // Keeps the earlier pointer so that scopes nest: act_grp_menu_items opens one and
    // act_grp_menu_acts another inside it, and the end of the inner one gives the outer unit back
    // instead of null.
    explicit build_for_t(const unit_t& u) : prev_(g_build_u) { g_build_u = &u; }
    ~build_for_t() { g_build_u = prev_; }
    // A copy would restore prev_ a second time when it dies, perhaps after the unit it points to
    // has gone.
    build_for_t(const build_for_t&) = delete;
    build_for_t& operator=(const build_for_t&) = delete;

private:
    const unit_t* prev_;
};

// The action record of an id, null for a plain power or an unknown id.
const act_t* act_rec(int32_t id)
{
    if (id <= 0 || !pwr_exists(id))
        return nullptr;
    const Pwr& p = pwr_by_id(id);
    return p.act_kind() == 1 ? nullptr : p.as_act();
}

// Menu run: the hook, else the popup menu's own run; the chosen value, 0 for none.
int32_t run_menu(menu_t& m, const rect_t& at, int32_t mode, const unit_t* menu_u)
{
    const act_menu_hooks_t& h = act_menu_hooks();
    // The hook hears the menu's unit just before the run and null just after it, so the unit is
    // set only while the menu is open.
    if (h.menu_unit)
        h.menu_unit(menu_u);
    const intptr_t v = act_menu_popup(m, at, mode);
    if (h.menu_unit)
        h.menu_unit(nullptr);
    // A value that does not fit 32 bits counts as no choice. A plain cast would turn 0x100000005
    // into 5, which could be read as another item's value.
    return v < INT32_MIN || v > INT32_MAX ? 0 : int32_t(v);
}

// Confirm: the hook, else the confirmation box with the default caption.
bool confirm(const char16_t* key)
{
    return act_menu_confirm(get_text(key).n);
}

// A fresh popup menu for the bar's menus with act_menu_vals emptied; the bar's own menus let the
// action cards grow up to 512 pixels wide.
menu_t& begin_menu(bool wide_tips)
{
    menu_t* m = ui_menu_begin(0, menu_tip_w, menu_tip_mode);
    if (wide_tips)
        m->tip_width = wide_tip_w;
    // The value list is shared by the bar's menus, so values of an earlier menu lose their meaning
    // here. Build a menu, run it and read its value before beginning the next one.
    act_menu_vals().clear();
    return *m;
}

// The rectangle of button i of the bar (the bar's own without it).
rect_t btn_rect(const act_bar_t& bar, int32_t i)
{
    // act_arg_menu passes -1 when no button on the page shown holds the action; the menu then
    // opens beside the whole bar.
    return bar.is_valid(i) ? bar.item_rect(i) : bar.rect();
}

}  // namespace act_menu_cpp

namespace amc = act_menu_cpp;

menu_t& act_menu_begin(bool wide_tips) { return amc::begin_menu(wide_tips); }

int32_t act_menu_run(menu_t& m, const rect_t& at, int32_t mode, const unit_t* menu_u)
{
    return amc::run_menu(m, at, mode, menu_u);
}

act_menu_hooks_t& act_menu_hooks()
{
    static act_menu_hooks_t h;
    return h;
}

intptr_t act_menu_popup(menu_t& m, const rect_t& at, int32_t mode)
{
    if (const auto& f = act_menu_hooks().menu_run)
        return f(m, at, mode);
    // In this mode just the corner of the rectangle counts; its width and height are ignored.
    if (mode == amc::run_at_top_left)
        return m.run_at(at.x, at.y, uint32_t(mode));
    return m.popup_at_rect(at, -1, uint32_t(mode));
}

bool act_menu_confirm(const Str& q)
{
    const auto& c = act_menu_hooks().confirm;
    return c ? c(q) : z_cfm_box(q, box_default, 0x30000);
}

std::vector<act_ent_t>& act_menu_vals()
{
    static std::vector<act_ent_t> v;
    return v;
}

int32_t act_menu_val_add(const act_ent_t& e)
{
    std::vector<act_ent_t>& v = act_menu_vals();
    v.push_back(e);
    // The value is the entry's place in the list plus amv_first: the first entry added gets
    // amv_first, the third amv_first + 2. act_menu_val reverses this.
    return amv_first + int32_t(v.size()) - 1;
}

act_ent_t act_menu_val(int32_t v)
{
    const std::vector<act_ent_t>& l = act_menu_vals();
    // Subtracting in 64 bits keeps an extreme value from overflowing. A value below amv_first or
    // past the end of the list gives a blank entry, whose id 0 callers read as nothing chosen.
    const int64_t i = int64_t{v} - amv_first;
    return i >= 0 && i < int64_t(l.size()) ? l[size_t(i)] : act_ent_t{};
}

bool act_needs_choice(int32_t id) { return id == abe_item || id == abe_end_cond || id == abe_dismiss; }

int32_t act_grp_acts(std::vector<int32_t>& out, const unit_t& u, int32_t grp)
{
    // The rules' list of the group; an id of the Lua lists that names no action is left out
    // rather than shown as an empty entry.
    std::vector<int32_t> ids;
    u_acts_by_grp(ids, u, grp);
    int32_t n = 0;
    for (int32_t id : ids) {
        if (amc::act_rec(id) != nullptr) {
            // Appends without clearing the list first; the returned count covers this call's
            // additions alone.
            out.push_back(id);
            ++n;
        }
    }
    return n;
}

int32_t act_grp_n_acts(const unit_t& u, int32_t grp)
{
    // Counts through the same filter as the popup, so the bar enables a group button exactly when
    // its popup would have something to list.
    std::vector<int32_t> v;
    return act_grp_acts(v, u, grp);
}

bool act_grp_offered(const unit_t& u, int32_t grp)
{
    const act_grp_t& g = act_grp_by_id(grp);
    if ((g.f & amc::grf_casters) && !u.is_caster())
        return false;
    // A unit of kind 1 gets only the groups with the monster flag; for other kinds the flag makes
    // no difference.
    return (g.f & amc::grf_monsters) || u.kind != 1;
}

li_t* act_grp_menu_item(menu_t& m, int32_t grp, uint32_t flags, li_t* parent, int32_t value)
{
    const act_grp_t& g = act_grp_by_id(grp);
    Str tip;
    if (!(flags & amf_subs)) {
        const auto& gt = act_menu_hooks().grp_tip;
        tip = gt ? gt(grp) : g.n;
    }
    int32_t v = 0;
    // Under amf_usable the item keeps value 0, which reads as no choice, so it serves as a
    // heading. Otherwise it carries the caller's value or a new group entry, even when it also has
    // a submenu, so the group itself can be put on the bar.
    if (!(flags & amf_usable))
        v = value != 0 ? value : act_menu_val_add({abe_grp, grp});
    return m.add_ico_item(v, act_grp_ico(grp).c_str(), g.n, tip, parent);
}

void act_grp_menu_items(menu_t& m, const unit_t& u, uint32_t flags, li_t* parent)
{
    amc::build_for_t scope(u);
    for (int32_t grp : act_grp_ids()) {
        if (!act_grp_offered(u, grp))
            continue;
        bool expanded = false;
        if (flags & amf_usable) {
            const int32_t bit = act_grp_by_id(grp).bit;
            // The range test comes first because shifting by a negative count or by 32 and more is
            // undefined; such a group is left out. A group with bit 3 is tested against mask 0x8,
            // here for being shown and below for being expanded.
            if (bit < 0 || bit >= 32 || !(uint32_t(btl_menu_shows) & (1u << bit)))
                continue;
            expanded = (uint32_t(btl_menu_exps) & (1u << bit)) != 0;
        }
        // Expanded groups put their actions straight under the parent, with no group item. A pass
        // with amf_exp_only and another with amf_skip_exp split the shown groups between them.
        // Without amf_usable nothing counts as expanded, so amf_exp_only then adds nothing.
        if (flags & amf_exp_only) {
            if (expanded)
                act_grp_menu_acts(m, u, grp, flags, parent);
            continue;
        }
        if ((flags & amf_skip_exp) && expanded)
            continue;
        li_t* it = act_grp_menu_item(m, grp, flags, parent, 0);
        if (flags & amf_subs) {
            act_grp_menu_acts(m, u, grp, flags, it);
            m.close_sub(it, parent);
        }
    }
}

void act_grp_menu_acts(menu_t& m, const unit_t& u, int32_t grp, uint32_t flags, li_t* parent)
{
    amc::build_for_t scope(u);
    std::vector<int32_t> ids;
    act_grp_acts(ids, u, grp);
    // The weapon-set action gets argument -3, the same one bar_selected passes for a stored
    // weapon-set entry whose argument is 0.
    for (int32_t id : ids)
        act_menu_item(m, id, id == abe_wset ? -3 : 0, flags, parent);
}

li_t* act_menu_item(menu_t& m, int32_t id, int32_t arg, uint32_t flags, li_t* parent)
{
    const act_t* a = amc::act_rec(id);
    if (a == nullptr)
        return nullptr;
    const unit_t& u = amc::fig_unit();
    const bool usable = u_can_use_act(u, id);
    // The two flags treat an unusable action differently: amf_usable leaves it out, so callers
    // must expect null, while amf_disable keeps it and greys it further down.
    if ((flags & amf_usable) && !usable)
        return nullptr;
    Str cap = a->n;
    if (id == abe_wset && (flags & (amf_disable | amf_usable))) {
        cap += u": ";
        cap += u.eqpts.wpn_set_names(arg);
    }
    const int32_t cd = u_act_cd_left(u, *a);
    const int32_t uses = u.pwrs.uses_left(id);
    // Same rule as in act_btn_figs: with no uses left the cool-down is not shown. Uncounted uses
    // are a large number, not 0, so such an action still shows its cool-down.
    if (cd != 0 && uses != 0)
        cap.append_fmt(u" (%s)", dur_text(cd));
    if (uses != uses_uncounted)
        if (const auto& us = act_menu_hooks().uses_suffix)
            us(cap, u, id);
    // The cast to Pwr comes before the cast to void because the address of a base part may differ
    // from that of the whole object; setup_btn writes its link the same way.
    const Str link = str_fmt(u"&pwr:%p", static_cast<const void*>(static_cast<const Pwr*>(a)));
    // In menus that run an action, a potion or condition action becomes a parent with value 0, and
    // only its sub-items can be picked. In menus that fill a slot it is an ordinary item stored
    // with argument 0, and the choice is asked when the button is pressed.
    const bool choices = (flags & (amf_disable | amf_usable)) && act_needs_choice(id);
    const int32_t v = choices ? 0 : act_menu_val_add({id, arg});
    li_t* it = m.add_ico_item(v, pwr_icon_by_id(id).c_str(), cap, choices ? Str() : link, parent);
    if (choices)
        act_choice_menu_items(m, u, id, true, it);
    if ((flags & amf_disable) && !usable)
        it->flags |= lif_disabled;
    if ((flags & amf_usable) && a->act_kind() == 2 && u.pwrs.is_on(id))
        it->set_check(true);
    return it;
}

void act_choice_menu_items(menu_t& m, const unit_t& u, int32_t id, bool as_values, li_t* parent)
{
    const auto add = [&](int32_t choice, const Str& cap, const Str& tip) {
        // With as_values the item stands for a stored pair of action and choice, to be read back
        // through act_menu_val; without it the item's value is the bare choice.
        const int32_t v = as_values ? act_menu_val_add({id, choice}) : choice;
        li_t* it = m.add_value_item(v, cap, parent);
        if (it != nullptr)
            it->tip = tip;
    };
    if (id == abe_item) {
        // A potion is named by its bag reference (an entry holds no addresses); the item order reads
        // the same reference.
        const auto& card = act_menu_hooks().itm_card;
        // Goes through the whole bag and lists each potion slot separately, so two like potions
        // give two lines with different references.
        for (int32_t s = 0; s < pty_bag_slots; ++s) {
            const itm2_t& it = plyr_pty().bag[size_t(s)];
            if (it.id == fid::itm_tpl_potion)
                add(bag_itm_ref(s), mk_itm_line_a(it, amc::potion_line, nullptr), card ? card(it) : Str());
        }
        return;
    }
    if (id != abe_end_cond && id != abe_dismiss)
        return;
    // The rules' list sets both the candidates and their order; of these, only conditions the unit
    // has now are offered.
    const std::vector<int32_t>& list = id == abe_end_cond ? conds_end_act : conds_end_spl;
    for (int32_t c : list)
        if (u.conds.has(c))
            add(c, id == abe_end_cond ? cond_end_text(c, false) : cond_dismiss_text(c, false), Str());
}

bool act_choice_valid(const unit_t& u, int32_t id, intptr_t arg)
{
    if (id == abe_item) {
        // Looks the reference up in the bag again, since the slot may have been emptied or
        // refilled after the choice was stored.
        const itm2_t* it = bag_itm_by_ref(arg);
        return it != nullptr && it->id == fid::itm_tpl_potion;
    }
    if (id != abe_end_cond && id != abe_dismiss)
        return false;
    const std::vector<int32_t>& list = id == abe_end_cond ? conds_end_act : conds_end_spl;
    // The search compares the full-width argument with the list, so by the time it is narrowed for
    // the second test it is known to fit 32 bits.
    return std::find(list.begin(), list.end(), arg) != list.end() && u.conds.has(int32_t(arg));
}

void act_bar_add_all_grps(unit_t& u, int32_t k)
{
    for (int32_t grp : act_grp_ids()) {
        // Looser than act_grp_offered: the caster flag is checked but the monster flag is not.
        if ((act_grp_by_id(grp).f & amc::grf_casters) && !u.is_caster())
            continue;
        // When no free entry is left the remaining groups are dropped, and those already placed
        // stay.
        const int32_t j = u.act_bar.find_free_from(k);
        if (j < 0)
            return;
        u.act_bar.set_at(j, {abe_grp, grp});
    }
}

void act_bar_unpack_grp(unit_t& u, int32_t k)
{
    if (k < 0 || k >= act_bar_ents)
        return;
    // Taken as a copy, because the slot is cleared before its group is spread out.
    const act_ent_t e = u.act_bar.ents[size_t(k)];
    std::vector<int32_t> ids;
    // Anything but a group, or a group without actions for this unit, leaves the slot as it was.
    if (e.id != abe_grp || act_grp_acts(ids, u, e.value) < 1)
        return;
    // Cleared before the search so that the group's own slot is free for one of its actions.
    u.act_bar.clear_at(k);
    for (int32_t id : ids) {
        const int32_t j = u.act_bar.find_free_from(k);
        if (j < 0)
            return;
        u.act_bar.set_at(j, {id, 0});
    }
}

void act_bar_slot_menu(int32_t i)
{
    act_bar_t* bar = main_ui_act_bar();
    unit_t* u = bar != nullptr ? bar->unit() : nullptr;
    // The entry is fixed before the menu opens: with 20 buttons a page, button 5 of page 1 is
    // entry 25. Every edit below uses this index, whatever page is shown later.
    const int32_t k = bar != nullptr ? bar->ent_index(i) : -1;
    if (u == nullptr || k < 0)
        return;
    const act_ent_t cur = u->act_bar.ents[size_t(k)];
    const li_t* btn = bar->item_at(i);
    menu_t& m = amc::begin_menu(true);
    m.add_title(get_text(u"set_act").n, nullptr);
    act_grp_menu_items(m, *u, amf_subs, nullptr);
    m.add_sep(nullptr);
    if (u->kind == 2) {
        li_t* sub = m.add_value_item(amv_add_grps, get_text(u"s_add_act_grps").n, nullptr);
        // Without flags the groups are single items with no submenu; picking one stores just that
        // group in the slot, through the default case below.
        act_grp_menu_items(m, *u, 0, sub);
        m.add_sep(sub);
        m.add_value_item(amv_add_grps, get_text(u"s_add_all_act_grps").n, sub);
        li_t* up = m.add_value_item(amv_unpack, get_text(u"s_unpack_act_grp").n, nullptr);
        // Unpacking needs a slot that holds a group and a button that is enabled, which setup_btn
        // grants a group only if it has at least one action.
        if (cur.id != abe_grp || btn == nullptr || btn->disabled())
            up->flags |= lif_disabled;
    }
    m.add_value_item(amv_del_all, get_text(u"s_del_act_all").n, nullptr);
    m.add_value_item(amv_del_rest, get_text(u"s_del_act_r").n, nullptr);
    li_t* del = m.add_value_item(amv_del, get_text(u"s_del_act").n, nullptr);
    if (cur.id == 0)
        del->flags |= lif_disabled;
    li_t* cmp = m.add_value_item(amv_compact, get_text(u"s_act_bar_compact").n, nullptr);
    cmp->tip = u"$s_act_bar_compact_nd";
    const rect_t r = amc::btn_rect(*bar, i);
    const int32_t v = amc::run_menu(m, {r.x, r.y, r.w, r.h}, amc::run_at_top_left, btl_cur_u());
    // The menu may have outlived the unit's turn: ask the bar again.
    u = bar->unit();
    if (v == 0 || u == nullptr)
        return;
    u_actbar_t& ab = u->act_bar;
    switch (v) {
    case amv_compact: ab.compact(); break;
    case amv_unpack: act_bar_unpack_grp(*u, k); break;
    case amv_add_grps: act_bar_add_all_grps(*u, k); break;
    case amv_del_all:
        // Declining leaves the entries untouched, so the function returns without rebuilding the
        // bar.
        if (!amc::confirm(u"s_del_act_all_cfm"))
            return;
        ab.clear_all();
        break;
    case amv_del_rest:
        if (!amc::confirm(u"s_del_act_r_cfm"))
            return;
        // The page size goes along because entries are stored in one run and page limits depend on
        // the buttons per page: entry 25 lies on page 1 with 20 buttons but on page 2 with 10.
        ab.clear_rest_of_page(k, bar->slots());
        break;
    case amv_del: ab.clear_at(k); break;
    default:
        // Values from amv_first up stand for the groups and actions added by the builders; the
        // chosen one replaces whatever the slot held.
        if (v >= amv_first)
            ab.set_at(k, act_menu_val(v));
        break;
    }
    // The edits above change only the unit's entries; the buttons and their records follow here.
    bar->refresh_bar();
}

void act_bar_grp_popup(int32_t i, int32_t grp)
{
    act_bar_t* bar = main_ui_act_bar();
    if (bar == nullptr)
        return;
    const unit_t& u = bar->unit_or_default();
    menu_t& m = amc::begin_menu(true);
    // Unusable actions are listed greyed instead of left out.
    act_grp_menu_acts(m, u, grp, amf_disable, nullptr);
    const int32_t v = amc::run_menu(m, amc::btn_rect(*bar, i), amc::run_beside, &u);
    // Nothing may use the bar after this call, since running the pick can end the turn and take
    // the bar away.
    if (v != 0)
        act_menu_val_run(v);
}

bool act_menu_val_run(int32_t v)
{
    const act_ent_t e = act_menu_val(v);
    if (e.id == 0)
        return false;
    // Only this path can return true; outside a battle the result is false even when an item was
    // used.
    if (scene_kind == amc::scene_battle)
        return btl_bar_pick(e.id, e.value);
    const auto& cu = act_menu_hooks().ctx_unit;
    // Outside a battle the acting unit comes from the hook, and without one the pick does nothing.
    // The bag reference is turned into an item pointer only now, at the moment of use.
    if (unit_t* u = cu ? cu() : nullptr)
        itm_use_out_btl(*u, out_ent_t{e.id, e.id == abe_item ? bag_itm_by_ref(e.value) : nullptr});
    return false;
}

bool act_choice_menu(int32_t i, intptr_t& arg)
{
    act_bar_t* bar = main_ui_act_bar();
    unit_t* u = bar != nullptr ? bar->unit() : nullptr;
    if (u == nullptr)
        return false;
    // A copy of the record, so that it stays valid while the menu runs.
    const act_bar_rec_t r = bar->entry_at(i);
    if (!act_needs_choice(r.id))
        return false;
    menu_t& m = amc::begin_menu(false);
    act_choice_menu_items(m, *u, r.id, true, nullptr);
    const int32_t v = amc::run_menu(m, amc::btn_rect(*bar, i), amc::run_beside, u);
    const act_ent_t e = act_menu_val(v);
    if (e.id == 0)
        return false;
    // Written only after a choice, so a cancelled menu leaves the caller's argument as it was.
    arg = e.value;
    return true;
}

bool act_arg_menu(int32_t id, btl_order_t& o)
{
    act_bar_t* bar = main_ui_act_bar();
    unit_t* u = bar != nullptr ? bar->unit() : nullptr;
    if (u == nullptr)
        return false;
    // Shown at the bar's button holding the order's action, else at the bar.
    int32_t at = -1;
    // Stops at the first match and searches only the page shown, because the records cover no
    // other page.
    for (int32_t i = 0; i < bar->slots() && at < 0; ++i)
        if (bar->entry_at(i).id == o.id)
            at = i;
    menu_t& m = amc::begin_menu(false);
    act_choice_menu_items(m, *u, id, true, nullptr);
    const int32_t v = amc::run_menu(m, amc::btn_rect(*bar, at), amc::run_beside, u);
    const act_ent_t e = act_menu_val(v);
    if (e.id == 0)
        return false;
    // Only the argument of the order changes, and only on success; btl_ord_arg_prompt copies it
    // from there.
    o.arg = e.value;
    return true;
}
