// The equipment panel, its drops and right clicks, and the combined equipment and bag window.
#include "sheets/eqpt_pnl.h"

#include <algorithm>
#include <memory>

#include "app/draw.h"
#include "app/drag.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_itm_use.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/bag_pnl.h"
#include "gui/btn.h"
#include "gui/ctl_fact.h"
#include "gui/menu.h"
#include "items/arena/arn_tbl.h"
#include "items/chest.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/vocab.h"
#include "sheets/itm_card.h"
#include "sheets/lvup_dlg.h"
#include "sheets/name_look.h"
#include "sheets/pwr_text.h"
#include "sheets/u_ctx_menu.h"
#include "sheets/u_traits.h"
#include "units/combat/u_atks.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/make/u_companions.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "units/ui/u_itm_grids.h"
#include "units/ui/u_itm_ui.h"
#include "units/ui/u_itms_dlg.h"

// sell_or_discard reaches the box through this variable and never by name, so assigning another
// function swaps the prompt without touching the drop code.
qty_box_fn eqpt_qty_box = qty_trk_box;

namespace eqpt_pnl_cpp {

// Client size of the equipment panel.
constexpr int32_t pnl_w = 532, pnl_h = 304;
// Unit flag of the hooded lantern's switch.
constexpr uint32_t uf_lantern = 0x1;
// Unit flag of the natural-weapons switch: they are not used.
constexpr uint32_t uf_nwpns_off = 0x2;
// Tooltip width of the switches and companion buttons; run mode of the companions' menu.
constexpr int32_t cmp_tip_w = 512, cmp_menu_mode = 16;
// Tints of the faded off-hand picture and the lock mark.
constexpr uint32_t tint_faded = 0x66FFFFFF;
// Also colours the fit marks that eqpt_bag_pnl_t::paint lays over buttons, so a change here shows
// in both places.
constexpr uint32_t tint_lock = 0x80FFFFFF;

// The item of an item button (none for any other window).
itm2_t* btn_itm(const wnd_t* w)
{
    // dynamic_cast turns a null window into a null button, so callers may pass the hovered window
    // or a drag source without testing it first.
    const auto* b = dynamic_cast<const itm_btn_t*>(w);
    // A slot button stays bound to its record even when the slot is empty; id 0 marks that case
    // and counts as no item.
    return b && b->itm && b->itm->id != 0 ? b->itm : nullptr;
}

// The bag page a tab stands for, as a span of the party bag.
std::span<itm2_t> page_span(int32_t page)
{
    const bag_view_t v = pty_bag_view();
    // No first item for the page means an empty span, so a drop on such a tab has no slots to
    // spread into.
    itm2_t* first = bag_itm_at(v, page);
    return first ? std::span<itm2_t>(first, size_t(v.stride)) : std::span<itm2_t>();
}

// After an accepted change: items that no longer fit leave, the unit is recalculated, windows told.
void changed(unit_t& u)
{
    // The order matters: misfits leave first so that the recalculation sees the final equipment,
    // and listeners are told last because they read the recalculated values.
    eqpt_validate(u);
    u.recalc();
    evt_notify(evt_unit_changed);
}

// Sell or discard: count of the stack chosen by the keys, sold in the arena, else dropped.
bool sell_or_discard(itm2_t& it)
{
    // The drag ends before the quantity is asked for, so it is no longer in progress while the
    // player answers.
    drag_mgr().cancel();
    const int32_t n = qty_pick_ctrl(it.count(), ui_shift_down(), ui_ctrl_down(), eqpt_qty_box);
    // A count of zero or less leaves the stack alone, and the false result keeps eqpt_bag_drop
    // from recalculating the unit.
    if (n <= 0) return false;
    if (game_mode == gm_arena) {
        // The gold is worked out before the stack shrinks, while the item record still describes
        // what is sold: a price of 5 and n of 3 add 15.
        pty_gold_add(itm_sell_price(it) * n);
        it.add_count(-n);
        // The hook may be unset, and calling an empty std::function throws, hence the test.
        if (eqpt_hooks().arn_update) eqpt_hooks().arn_update();
    } else {
        it.add_count(-n);
    }
    return true;
}

// Move between a slot and a bag slot: merge, move, or exchange when the bag's item fits the slot.
bool slot_to_bag(itm2_t& slot_itm, int32_t slot, itm2_t& bag_itm, int32_t q)
{
    // Refuses an exchange that would put an unsuitable bag item into the slot. An empty bag slot
    // passes, and so does the same kind of item, since that can merge instead of trading places.
    if (bag_itm.id != 0 && !bag_itm.same_kind(slot_itm) && !bag_itm.tmpl().fits_slot(slot)) return false;
    // The copy is the yardstick for the result: a changed id or count in the slot means something
    // moved. Sending 5 of 20 arrows to an empty bag slot leaves 15, which differs from 20 and
    // gives true.
    const itm2_t s0 = slot_itm;
    itm_swap_or_merge(slot_itm, bag_itm, q);
    return slot_itm.id != s0.id || slot_itm.count() != s0.count();
}

}  // namespace eqpt_pnl_cpp

const std::array<eqpt_slot_t, 20>& eqpt_slots()
{
    // The position in this table is the slot number, and the same number indexes the unit's eqps
    // and the panel's buttons. Reordering rows would therefore put pictures and places on the
    // wrong slots. Slots 0 and 1 are the hands and 2 to 5 the ammunition, which the drop and
    // validation code rely on by number. Keys may repeat, as the slots of one sort share a picture
    // and a name.
    static const std::array<eqpt_slot_t, 20> t = {{
        {u"main_hand", 0, 4}, {u"off_hand", 2, 4}, {u"ammo", 3, 1}, {u"ammo", 3, 2}, {u"ammo", 3, 3},
        {u"ammo", 3, 4},      {u"body", 1, 2},     {u"head", 1, 0}, {u"neck", 1, 1}, {u"belt", 1, 3},
        {u"boot", 1, 4},      {u"arm", 0, 2},      {u"shdr", 0, 0}, {u"ring", 2, 2}, {u"ring", 2, 3},
        {u"acc", 2, 0},       {u"acc", 2, 1},      {u"eyes", 3, 0}, {u"hands", 0, 3}, {u"torso", 0, 1},
    }};
    return t;
}

rect_t eqpt_slot_rect(int32_t slot)
{
    // An unknown slot gets an empty rectangle instead of reading past the table.
    if (slot < 0 || slot >= 20) return {0, 0, 0, 0};
    const eqpt_slot_t& c = eqpt_slots()[size_t(slot)];
    // Cells repeat every 56 pixels across and 52 down, which leaves gaps of 8 and 4 around the
    // 48-pixel buttons; column 3 stands 8 further right. Slot 2 (column 3, row 1) lands at x = 168
    // + 186 + 8 = 362 and y = 52 + 40 = 92.
    return {c.col * 56 + 186 + (c.col == 3 ? 8 : 0), c.row * 52 + 40, 48, 48};
}

eqpt_hooks_t& eqpt_hooks()
{
    // Built on the first call, so code that fills the hooks does not depend on the initialisation
    // order of source files.
    static eqpt_hooks_t h;
    return h;
}

// Serves both the marker during a drag and the check in eqpt_bag_drop, so the two agree on the
// kinds of target. For a bag button the answer is preliminary: slot_to_bag can still refuse when
// the bag's item does not fit the slot.
bool eqpt_drop_ok(const wnd_t* src, const wnd_t* tgt)
{
    const itm2_t* it = eqpt_pnl_cpp::btn_itm(src);
    if (!it || !tgt) return false;
    switch (tgt->id) {
    case dk_eqpt_slot: return it->tmpl().fits_slot(int32_t(tgt->value));
    case dk_bag_slot:
    case dk_bag_tab:
    case dk_drop: return true;
    default: return false;
    }
}

// Picks the transfer by the kind of target and then of source, and gathers the outcome in done.
// Validation, recalculation and the notification follow once at the end, whichever path changed
// something.
bool eqpt_bag_drop(unit_t& u, wnd_t* src, wnd_t* tgt, int32_t count)
{
    namespace p = eqpt_pnl_cpp;
    if (!src || src == tgt || !eqpt_drop_ok(src, tgt)) return false;
    // The dereference relies on eqpt_drop_ok, which has just refused a source without an item.
    itm2_t& it = *p::btn_itm(src);
    // A recorded drag count of 0 still moves one, and a count larger than the stack is cut to it.
    // std::clamp needs the stack itself to hold at least one.
    const int32_t q = std::clamp(count, 1, it.count());
    bool done = false;
    if (tgt->id == dk_bag_tab) {
        done = itm_spread_any(it, p::page_span(int32_t(tgt->value)), q);
    } else if (tgt->id == dk_drop) {
        // The dragged count q plays no part here; the keys held at the drop decide, through
        // sell_or_discard.
        done = p::sell_or_discard(it);
    } else {
        auto* tb = dynamic_cast<itm_btn_t*>(tgt);
        // Both buttons can be bound to the same record, and merging a stack into itself must not
        // be tried.
        if (!tb || !tb->itm || tb->itm == &it) return false;
        itm2_t& dst = *tb->itm;
        // The source's value is a slot number just for slot buttons; -1 keeps a bag position from
        // being taken for one.
        const int32_t from = src->id == dk_eqpt_slot ? int32_t(src->value) : -1;
        if (tgt->id == dk_eqpt_slot) {
            const int32_t to = int32_t(tgt->value);
            // Between two ammunition slots the stacks merge or trade places directly, without
            // going through equip_at. Dragging from slot 2 to slot 4 takes this branch; from slot
            // 0 to slot 1 it does not.
            if (src->id != dk_bag_slot && from >= 2 && from <= 5 && to >= 2 && to <= 5) {
                const itm2_t s0 = it;
                itm_swap_or_merge(it, dst, q);
                done = it.id != s0.id || it.count() != s0.count();
            } else {
                done = u.eqpts.equip_at(it, to, q);
            }
        } else if (src->id == dk_eqpt_slot) {
            done = p::slot_to_bag(it, from, dst, q);
        } else {
            done = itm_drop(it, dst, q);
        }
    }
    // Even a move inside the bag passes through here, because the notification is what refreshes
    // the windows.
    if (done) p::changed(u);
    return done;
}

bool eqpt_bag_use_item(unit_t& u, itm2_t& it)
{
    if (it.id == fid::itm_tpl_potion || it.id == fid::itm_tpl_scroll) {
        // With a battle map loaded nothing is consumed from here.
        if (btl_st().map) return false;
        // Whether the item was used is read from the stack: a count that stays the same, for
        // instance after a cancelled choice, reports no change.
        const int32_t n0 = it.count();
        itm_use_out_btl(u, {ent_use_itm, &it});
        return it.count() != n0;
    }
    // An emptied chest falls through to false, so a right click on it does nothing.
    if (itm_is_bag(it) && !chest_is_emptied(it)) {
        // The unlock attempt stands behind the chest hook; what comes out is offered to the party.
        return open_bag_item(it, [](std::vector<itm2_t>& got) { return itms_got_dlg(got, igf_show, Str(), Str()) != 0; });
    }
    return false;
}

// The button's kind decides the direction: an item in an equipment slot is taken off, one
// elsewhere is put on if its type is wearable and otherwise used.
bool eqpt_rclick(unit_t& u, const wnd_t* btn)
{
    itm2_t* it = eqpt_pnl_cpp::btn_itm(btn);
    if (!it) return false;
    // Halving a single item could come to 0, so at least one is moved.
    const int32_t n = std::max(qty_by_mods(it->count(), ui_shift_down(), ui_ctrl_down()), 1);
    bool done = false;
    if (btn->id == dk_eqpt_slot)
        done = u.eqpts.unequip(*it, n);
    else if (it->tmpl().t >= 1 && it->tmpl().t <= 16)
        done = u.eqpts.equip(*it, n);
    else
        done = eqpt_bag_use_item(u, *it);
    if (done) eqpt_pnl_cpp::changed(u);
    return done;
}

void eqpt_validate(unit_t& u)
{
    // Slot 0 comes before slot 1 on purpose: if the main-hand item has to leave, the two-hand test
    // for the off hand already sees the main hand as it is afterwards.
    for (int32_t s = 0; s < eqpts_t::n_eqps; ++s) {
        itm2_t& it = u.eqpts.eqps[size_t(s)];
        // The off-hand item may fit its slot by template and still have to go, because a
        // two-handed weapon in slot 0 claims both hands.
        const bool two_hands_off = s == 1 && it.id != 0 && itm_is_two_hand_wpn(u.eqpts.eqps[0]);
        if (it.id != 0 && (!it.tmpl().fits_slot(s) || two_hands_off)) u.eqpts.unequip(it, -1);
    }
}

Str eqpt_load_tip(const unit_t& u)
{
    const text2_t& dex = get_text(u"max_dex_bns");
    const text2_t& spd = get_text(u"spd");
    Str body(u"<f=n2>");
    // A row gives the load above which the level applies, then its dexterity limit, check penalty
    // and speed change. Abbreviations are preferred, with the full name standing in where none
    // exists.
    for (int32_t lv = 2; lv <= 4; ++lv) {
        const load_type_t& t = load_type_by_id(lv);
        // The negated no-limit constant marks a level that allows no movement; printing it as a
        // number would show a meaningless figure.
        const Str spd_txt = t.spd == -brdn_no_limit ? get_text(u"no_move").n
                                                      : str_fmt(u"%s %+d", spd.a.empty() ? spd.n : spd.a, t.spd);
        body.append_fmt(u"<c=#%08x>%s (>%d %s):\t<c=lbl>%s </c>%d, <c=lbl>%s </c>%+d\t%s</c>\n", t.clr, t.n,
                        u.eqpts.load_lower(lv), get_text(u"lb").n, dex.a.empty() ? dex.n : dex.a, t.max_dex,
                        get_text(u"atk").n, t.chk_pen, spd_txt);
    }
    body.drop_back(1);  // the last line break
    if (u.size() != 5) body.append_fmt(u"\n\n<ico=ico/_s_info> <c=o>%s</c>", get_text(u"s_eqpt_sz").n);
    return body;
}

bool eqpt_off_hint(const unit_t& u, bool& lock)
{
    // Set before any return, so callers may read lock even when the answer is false.
    lock = false;
    const itm2_t& main = u.eqpts.eqps[0];
    // The type test must come before the weapon fields are read: below this line the template is
    // known to be of type 1. An occupied off hand needs no hint, as its own item is drawn.
    if (u.eqpts.eqps[1].id != 0 || main.id == 0 || main.tmpl().t != 1) return false;
    const uint32_t f = main.tmpl().wpn.wflags;
    // Light weapons and thrown missiles leave the other hand free.
    if ((f & wf_light) || ((f & wf_rng) && (f & wf_throw_any))) return false;
    // A one-handed weapon that is not light still gives the hint, but without the lock mark.
    lock = main.tmpl().wpn.hands == 2;
    return true;
}

// ---- Equipment panel ----

void eqpt_pnl_t::create()
{
    namespace p = eqpt_pnl_cpp;
    wnd_t::create();
    for (int32_t s = 0; s < 20; ++s) {
        auto b = std::make_unique<itm_btn_t>();
        const rect_t r = eqpt_slot_rect(s);
        ui_setup_wnd(b.get(), 0, this, &r, slot_kind, s, nullptr);
        // Ownership goes to the window registry; the members of this class are plain pointers to
        // the registered children.
        itm_btn_t* btn = ui_create_reg(std::move(b));
        btn->set_bg_color(0);
        btn->icon_size = 48;
        btn->drag_flags = drag_bits_for(drag_by_lpress);
        btn->set_tip_text(text_name(eqpt_slots()[size_t(s)].key));
        slots[size_t(s)] = btn;
    }
    for (int32_t i = 0; i < 4; ++i) {
        // The four set buttons form a 2 by 2 block: i = 0 and 1 sit at x 130 and 154 on y 248, i =
        // 2 and 3 at the same x on y 272.
        btn_t* b = ui_new_btn(this, ws_toggle, nullptr, str_fmt(u"%d", i + 1),
                              str_fmt(u"%s #%d", text_name(u"wpn_set"), i + 1), i % 2 ? 154 : 130, 248 + (i / 2) * 24,
                              24, 24, 0);
        // on_msg recognises a set button by this id and takes the set number from value, so the
        // two must be filled together.
        b->id = set_kind;
        b->value = i;
        b->group = 2;
        b->set_font(15);
        b->text_color = 0xffccaf75;
        b->skin = texture_if_exists(Str(u"ui/btn_24_y"));
        b->skin_kind = 1;
        b->text_flags |= 0x200;
        sets[size_t(i)] = b;
    }
    caption = ui_new_lbl_sized(this, 0, 152, 24);
    caption->set_rect({0, 0, 152, 24});
    lvup = ui_new_btn(this, 0, u"ico/lvup", Str(), Str(u"$s_lvup_nd"), 8, 40, 48, 48, 0);
    lvup->skin = texture_if_exists(Str(u"ui/btn_48"));
    lvup->skin_kind = 1;
    load = ui_new_lbl_sized(this, 0, 100, 24);
    // This comes to x = 384, so the label ends at 484, 8 pixels short of the statistics icon at
    // 492.
    load->set_rect({p::pnl_w - 8 - 100 - 40, 8, 100, 24});
    load->tip_mode = 5;
    stats = ui_new_btn(this, 0, u"ico/stats", Str(), Str(), 524 - 32, 8, 32, 32, 5);
    stats->bg_color = 0;
    face = ui_new_btn(this, 0, nullptr, Str(), text_name(u"chg_name_look"), 45, 92, 96, 96, 0);
    face->bg_color = 0;
    face->icon_size = 96;
    // Created hidden, like the natural-weapons and companion buttons; refill shows those that
    // apply to the unit.
    fami = ui_new_btn(this, ws_hidden, nullptr, Str(), Str(), 141, 156, 32, 32, 0);
    fami->bg_color = 0;
    lantern = ui_new_btn(this, 0, u"items/misc/64/hooded_lantern", Str(),
                         str_cat(Str(u"^^$s_hooded_lantern_nd"), mk_mouse_hints(text_name(u"s_on_off").buf, nullptr, nullptr)), 130, 196, 48, 48, 0);
    lantern->bg_color = 0;
    lantern->icon_size = 48;
    nwpn = ui_new_btn(this, ws_hidden, u"ico/nwpn", Str(), Str(), 74, 248, 48, 48, 0);
    nwpn->bg_color = 0;
    nwpn->icon_size = 48;
    nwpn->help_key = Str(u"nwpn");
    nwpn->tip_width = p::cmp_tip_w;
    anm = ui_new_btn(this, ws_hidden, nullptr, Str(), Str(), 418, 92, 96, 96, 0);
    elm = ui_new_btn(this, ws_hidden, nullptr, Str(), Str(), 418, 196, 96, 96, 0);
    for (btn_t* b : {anm, elm}) {
        b->bg_color = 0;
        b->icon_size = 96;
        b->tip_width = p::cmp_tip_w;
    }
    set_size(p::pnl_w, p::pnl_h);
    // Comes last because refill uses the buttons and labels without null checks. The contents
    // appear with the first unit notification, not here.
    evt_listen(this, evt_unit_changed);
}

void eqpt_pnl_t::refill()
{
    // The shown unit is looked up again on each refresh, so a change of selection is picked up
    // here. Without a unit the old contents stay, but the null pointer stops painting of marks and
    // handling of clicks.
    unit = const_cast<unit_t*>(screen_unit);
    if (!unit) return;
    unit_t& u = *unit;
    const int32_t set = u.eqpts.cur_set();
    for (int32_t i = 0; i < 4; ++i) sets[size_t(i)]->set_marked(i == set);
    for (int32_t s = 0; s < 20; ++s) {
        itm_btn_t* b = slots[size_t(s)];
        itm2_t& it = u.eqpts.eqps[size_t(s)];
        // The button points straight at the unit's slot record, so drops and right clicks edit the
        // unit itself. After a change of unit the buttons must be bound again before they are
        // used.
        b->bind(&it);
        if (it.id == 0) b->set_icon(str_cat(Str(u"ico/eqpt_slot/"), Str(eqpt_slots()[size_t(s)].key)).c_str());
    }
    // The faded main-hand weapon takes the empty off hand's place.
    bool lock = false;
    // The placeholder picture is removed here, and paint then draws the weapon in its place.
    if (eqpt_off_hint(u, lock)) slots[1]->set_icon(nullptr);
    // Must run before the load line and its tooltip are built, since both read the load figures.
    u.eqpts.upd_load();
    // A third of the maximum load, rounded down: 100 gives 33.
    const int32_t light = u_max_load(u) / 3;
    load->set_text(mk_load_type_wt(u.eqpts.load_cat, u.eqpts.weight, light), true);
    load->set_tip_text(str_fmt(u"^^%s\n%s", text_name(u"cur_max_load"), eqpt_load_tip(u)));
    const Str& bns = u.txt.at(stxt_itm_bns);
    stats->set_tip_text(str_fmt(u"^^%s\n%s", text_name(u"eqpt_stats"), bns.empty() ? Str(text_name(u"s_none")) : bns));
    caption->set_text(str_cat(Str(u" "), mk_xp_short(u)), true);
    // The experience text's tooltip has no body of its own: the current and next figures say it.
    caption->set_tip_text(mk_xp_line(u));
    const bool can = can_lv_up(u);
    lvup->show(can);
    // A unit at 0 hit points or below still sees the button but cannot press it.
    lvup->enable(can && u.hp > 0);
    face->set_icon(u_face_path_safe(u).c_str());
    fami->show(u.fami != 0);
    if (u.fami != 0) {
        fami->set_icon(fami_ico_path(u.fami).c_str());
        fami->set_tip_text(str_fmt(u"#fami_%d_bnd", u.fami));
    }
    // The tooltip ids below carry the unit's address, so they are good for as long as that unit
    // exists and are written anew with each refresh.
    const void* self = static_cast<const void*>(&u);
    nwpn->show(u_has_nwpns(u));
    nwpn->set_tip_text(str_cat(str_fmt(u"^^&u_nwpns:%p", self), mk_mouse_hints(text_name(u"s_on_off").buf, nullptr, nullptr)));
    anm->show(u.anm_cmp != 0);
    if (u.anm_cmp != 0) {
        anm->set_icon(mon_spr_path(u.anm_cmp).c_str());
        anm->set_tip_text(str_cat(str_fmt(u"^^&u_anm_cmp:%p", self), mk_mouse_hints(text_name(u"s_sel_anm_cmp").buf, nullptr, nullptr)));
    }
    // Like the battle, an element type is enough; its companion's picture when it has one.
    const int32_t em = u.elm_tp != 0 ? u_elm_cmp_id(u) : 0;
    // The button's visibility depends on the element type alone; without a companion id it stays
    // usable and has no picture.
    elm->show(u.elm_tp != 0);
    if (u.elm_tp != 0) {
        elm->set_icon(em != 0 ? mon_spr_path(em).c_str() : nullptr);
        const Str dis = u_menu_pair(u"s_dis", u"s_elm_cmp");
        elm->set_tip_text(str_cat(str_fmt(u"^^&u_elm_cmp:%p", self), mk_mouse_hints(dis.buf, nullptr, nullptr)));
    }
}

int eqpt_pnl_t::on_event(int32_t id)
{
    if (id == evt_unit_changed) refill();
    return 0;
}

// Handled clicks change the unit, recalculate where statistics depend on the change, and raise the
// notification. This panel listens to that notification itself, so the handlers never update
// buttons directly.
bool eqpt_pnl_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender && unit) {
        if (sender->id == set_kind && sender->parent == this) {
            unit->eqpts.set_wpn_set(int32_t(sender->value));
            unit->recalc();
            evt_notify(evt_unit_changed);
            return true;
        }
        if (sender == lvup) {
            int32_t cancelled = 0;
            // The surrounding dialog gets its message when at least one level was gained, while
            // the notification below goes out in either case.
            if (lvup_while_can(*unit, &cancelled) > 0) {
                if (wnd_t* d = find_dlg()) d->on_msg({0xB004}, this);
            }
            evt_notify(evt_unit_changed);
            return true;
        }
        if (sender == face) {
            // A cancelled name and look dialog changes nothing, so nothing is announced.
            if (chg_name_look(*unit))
                evt_notify(evt_unit_changed);
            return true;
        }
        if (sender == lantern) {
            // The bit is flipped; paint shows the off mark while it is set.
            unit->flags ^= eqpt_pnl_cpp::uf_lantern;
            unit->recalc();
            evt_notify(evt_unit_changed);
            return true;
        }
        if (sender == nwpn || sender == anm || sender == elm) {
            // The three switches differ in what they flip and share the recalculation and
            // notification below.
            if (sender == nwpn) unit->flags ^= eqpt_pnl_cpp::uf_nwpns_off;
            if (sender == anm) u_menu_run_choice(*unit, ucm::sel_anm);
            if (sender == elm) unit->flags ^= uf_elm_cmp_off;
            unit->recalc();
            evt_notify(evt_unit_changed);
            return true;
        }
    }
    // The companions' own menu: the switches the unit context menu shares.
    if (m.code == UI_RCLICK && unit && (sender == anm || sender == elm)) {
        menu_t& mn = act_menu_begin(true);
        u_menu_cmps(*unit, mn, nullptr);
        const int32_t v = act_menu_run(mn, sender->rect(), eqpt_pnl_cpp::cmp_menu_mode, unit);
        // A result of 0 means no entry was picked. The message still counts as handled, so the
        // base class does not see the right click.
        if (v != 0 && u_menu_run_choice(*unit, v)) evt_notify(evt_unit_changed);
        return true;
    }
    return wnd_t::on_msg(m, sender);
}

void eqpt_pnl_t::draw_bg()
{
    wnd_t::draw_bg();
    tex_t* t = get_texture(Str(u"ui/inv_itm_bg"));
    // Slot rectangles are relative to the client area, so the origin is added; the marks in paint
    // use the buttons' own rectangles without it.
    const pt_t o = client_origin();
    for (int32_t s = 0; s < 20; ++s) {
        const rect_t r = eqpt_slot_rect(s);
        draw_tex(t, {o.x + r.x, o.y + r.y, r.w, r.h});
    }
}

void eqpt_pnl_t::paint()
{
    // The base call comes first because the marks below must lie on top of what it draws.
    wnd_t::paint();
    if (!unit || !shown()) return;
    namespace p = eqpt_pnl_cpp;
    tex_t* lock_tex = get_texture(Str(u"ico/lock_16"));
    tex_t* off_tex = get_texture(Str(u"ico/off"));
    if (unit->flags & p::uf_lantern) {
        const rect_t r = lantern->rect();
        // Marks are 16 pixels square and sit on the button's bottom edge, the lock at the left and
        // the off sign at the right. On a 48-pixel button they start 32 pixels below its top.
        draw_tex_tinted(lock_tex, p::tint_lock, {r.x, r.y + r.h - 16, 16, 16});
        draw_tex(off_tex, {r.x + r.w - 16, r.y + r.h - 16, 16, 16});
    }
    if (nwpn->shown()) {
        const rect_t r = nwpn->rect();
        draw_tex_tinted(lock_tex, p::tint_lock, {r.x, r.y + r.h - 16, 16, 16});
        if (unit->flags & p::uf_nwpns_off) draw_tex(off_tex, {r.x + r.w - 16, r.y + r.h - 16, 16, 16});
    }
    if (anm->shown()) {
        const rect_t r = anm->rect();
        if (unit->flags & uf_auto_cmp) draw_tex(get_texture(Str(u"ico/auto_btl_16")), {r.x, r.y + r.h - 16, 16, 16});
        if (unit->flags & uf_anm_cmp_off) draw_tex(off_tex, {r.x + r.w - 16, r.y + r.h - 16, 16, 16});
    }
    if (elm->shown() && (unit->flags & uf_elm_cmp_off)) {
        const rect_t r = elm->rect();
        draw_tex(off_tex, {r.x + r.w - 16, r.y + r.h - 16, 16, 16});
    }
    bool lock = false;
    // The method ends here when there is no hint, so marks for other buttons have to be drawn
    // above this line.
    if (!eqpt_off_hint(*unit, lock)) return;
    const rect_t r = slots[1]->rect();
    draw_tex_tinted(texture_or_placeholder(unit->eqpts.eqps[0].icon_path(64)), p::tint_faded, r);
    if (lock) draw_tex_tinted(lock_tex, p::tint_lock, {r.x, r.y + r.h - 16, 16, 16});
}

void eqpt_pnl_t::fit_buttons(const itm2_t& it, std::vector<wnd_t*>& out) const
{
    // Matches are appended and the list is not cleared, so a caller that reuses one must empty it
    // first. Occupied slots are included.
    for (int32_t s : it.fit_slots())
        if (s >= 0 && s < 20 && slots[size_t(s)]) out.push_back(slots[size_t(s)]);
}

eqpt_pnl_t* eqpt_pnl_new(uint32_t style, wnd_t* parent, int32_t slot_kind, int32_t set_kind)
{
    auto w = std::make_unique<eqpt_pnl_t>();
    // Both kinds must be in place before the window is built, because create stamps them on the
    // buttons as ids.
    w->slot_kind = slot_kind;
    w->set_kind = set_kind;
    const rect_t r{0, 0, eqpt_pnl_cpp::pnl_w, eqpt_pnl_cpp::pnl_h};
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}

// ---- Combined window ----

void eqpt_bag_pnl_t::create()
{
    splitter_t::create();
    bg_color = 0;
    // These ids are the ones eqpt_drop_ok and eqpt_bag_drop switch on; with other values drops
    // would be refused.
    eqpt = eqpt_pnl_new(ws_dock_top, this, dk_eqpt_slot, dk_wpn_set);
    bag = bag_pnl_new(ws_dock_top, this, dk_bag_slot, dk_bag_tab);
    for (wnd_t* w : {static_cast<wnd_t*>(eqpt), static_cast<wnd_t*>(bag)}) {
        w->set_bg(texture_if_exists(Str(u"ui/inv_bg")), {0, 0, 0, 0}, 4);
        w->pad = {8, 8, 8, 8};
    }
    // The height is the sum of the two panels, so it can be set once both exist.
    set_size(532, eqpt->h + bag->h);
    evt_listen(this, evt_unit_changed);
}

int eqpt_bag_pnl_t::on_event(int32_t id)
{
    if (id != evt_unit_changed) return 0;
    unit = const_cast<unit_t*>(screen_unit);
    // In a battle the bag belongs to the battle's own item orders.
    const bool on = btl_st().map == nullptr;
    // Visibility is touched just when it differs, as the notification arrives after every accepted
    // item change.
    if (eqpt->shown() != on) eqpt->show(on);
    if (bag->shown() != on) bag->show(on);
    return 0;
}

bool eqpt_bag_pnl_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // A null sender fails the cast and falls through to the base class.
    const bool item_btn = dynamic_cast<itm_btn_t*>(sender) != nullptr;
    if (item_btn && m.code == UI_DRAG_START && drag_mgr().src == sender) {
        lit.clear();
        drag_qty = 0;
        if (const itm2_t* it = eqpt_pnl_cpp::btn_itm(sender)) {
            // The count is fixed when the drag starts and used at the drop, so releasing a key on
            // the way does not change it.
            drag_qty = itm_drag_qty(*it);
            if (sender->id == dk_bag_slot) eqpt->fit_buttons(*it, lit);
        }
        return true;
    }
    if (item_btn && m.code == UI_DRAG_MOVE) {
        // Worked out anew for each move, since the window under the pointer changes; no target
        // gives 0.
        drag_mgr().drop_ok = eqpt_drop_ok(sender, drag_mgr().tgt) ? 1 : 0;
        return true;
    }
    if (item_btn && m.code == UI_DROP_SRC) {
        wnd_t* tgt = drag_mgr().tgt;
        lit.clear();
        // The target may be null or unsuitable; eqpt_bag_drop checks it again and then does
        // nothing.
        if (unit) eqpt_bag_drop(*unit, sender, tgt, drag_qty);
        return true;
    }
    if (item_btn && m.code == UI_RCLICK) {
        if (unit) eqpt_rclick(*unit, sender);
        return true;
    }
    return splitter_t::on_msg(m, sender);
}

std::vector<wnd_t*> eqpt_bag_pnl_t::hint_btns() const
{
    // During a drag the list made at its start is kept, whatever the pointer passes over. Dragging
    // from an equipment slot leaves it empty.
    if (drag_mgr().is_dragging()) return lit;
    std::vector<wnd_t*> v;
    const wnd_t* h = ui_hover;
    const itm2_t* it = eqpt_pnl_cpp::btn_itm(h);
    // Hovering a slot works even when it is empty, since the question is which bag items would fit
    // it. The parent test keeps out buttons of other windows that share the id.
    if (h && h->id == dk_eqpt_slot && h->parent == eqpt) {
        for (itm_btn_t* b : bag->fit_btns(int32_t(h->value))) v.push_back(b);
    } else if (h && h->id == dk_bag_slot && h->parent == bag && it) {
        eqpt->fit_buttons(*it, v);
    }
    return v;
}

void eqpt_bag_pnl_t::paint()
{
    splitter_t::paint();
    // The equipment panel is hidden during a battle, and marks would otherwise be drawn over
    // buttons that are not on screen.
    if (!eqpt->shown()) return;
    tex_t* t = get_texture(Str(u"ui/itm_fit"));
    for (wnd_t* w : hint_btns()) draw_tex_tinted(t, eqpt_pnl_cpp::tint_lock, w->rect());
}

eqpt_bag_pnl_t* eqpt_bag_pnl_new(uint32_t style, wnd_t* parent)
{
    auto w = std::make_unique<eqpt_bag_pnl_t>();
    // Height 0 is a placeholder until create has built the panels and added up their heights.
    const rect_t r{0, 0, 532, 0};
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}
