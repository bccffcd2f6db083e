// The command menu of one business: which commands fit its state, the confirmation of each, the
// prices, and the manager moving between the business and the party.
#include "business/bus_cmd.h"

#include <algorithm>
#include <vector>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_opts.h"
#include "business/bus_ord_dlg.h"
#include "business/bus_orders.h"
#include "business/bus_settlement.h"
#include "business/bus_ui.h"
#include "gui/box.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "sheets/lvup_dlg.h"
#include "sheets/u_dlg.h"
#include "sheets/u_sheet_secs.h"
#include "story/npcs_town.h"
#include "units/make/u_names.h"
#include "units/make/u_recruits.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "world/wsite.h"

namespace bus_cmd_cpp {

// Command ids of the menu's items.
enum cmd_t : int32_t {
    c_none = 0,
    c_cft,
    c_ccl_cft,
    c_rpt_cft,
    c_tk_prds,
    c_u_set,
    c_u_rmv,
    c_u_viw,
    c_u_up,
    c_spcs,
    c_mov_up,
    c_mov_down,
    c_mov_top,
    c_mov_btm,
    c_upg,
    c_exp,
    c_top,
    c_rsm,
    c_stp,
    c_re,
    c_brk,
    c_sell,
    c_rename,
    c_dsc,
    c_stg,
    c_part,
    c_mrk,
};

constexpr uint32_t col_orange = 0xFFEE9911;
// bus_cfg bit: commands ask for confirmation.
constexpr int32_t cfg_confirm = 0x80;
// Members a party holds; a manager coming back to a full party must be let go instead.
constexpr size_t party_max = 6;
// Tooltip width of the menu's items.
constexpr int32_t tip_w = 320;

const Str& tx(const char16_t* key) { return get_text(key).n; }

bool full_time(const bus_t& b) { return (b.flags & bus_f_part) == 0; }
bool closed(const bus_t& b) { return (b.flags & bus_f_brk) != 0; }

// The note that a command changes the manager or the state: "Note: ..." in orange.
Str note_text() { return str_fmt(u"<c=#%08x><b>%s%s</b>%s</c>", col_orange, tx(u"s_note2"), u": ", tx(u"s_mnt_wrn")); }

// The price line of a confirmation, centred.
Str price_text(int64_t price)
{
    return mk_mid(str_fmt(u"<c=ty>%s%s</c><b>%s</b>", tx(u"s_price"), u": ", gold_text(static_cast<double>(price))));
}

// Confirmation of a command when the options ask for it: the business label, the command's own
// parts, and the postscript. True when confirmed or not asked.
bool ask(const bus_t& b, const Str& title, const std::vector<Str>& parts)
{
    if ((bus_cfg & cfg_confirm) == 0)
        return true;
    Str body = str_fmt(u"<m c=ty f=b+ hr>%s</m>", bus_label(b, 24));
    for (const Str& p : parts) {
        body += u"\n\n";
        body += p;
    }
    body += u"\n\n";
    body += mk_mid(s_cfm_post.empty() ? tx(u"s_cfm_post") : s_cfm_post);
    return z_cfm_box(body, title, 0x30000);
}

// A manager who must leave the party for the business: refused when nobody else would be left.
bool can_leave(int32_t uid)
{
    const unit_t* u = pty_pc_by_id(uid);
    if (!u || plyr_pty().members.size() > 1)
        return true;
    ui_notify(tx(u"s_lack_pc"), bus_col_red, 19, 3);
    return false;
}

// After a release the manager may have been let go for good: the business then has none.
void drop_gone_manager(bus_t& b)
{
    if (b.uid != 0 && !bus_manager(b))
        b.uid = 0;
}

// A full-time manager released into the party; false when the player kept the manager here.
bool release_if_full_time(const bus_t& b) { return !full_time(b) || b.uid == 0 || bus_release_manager(b.uid); }

// The specialists go home and leave the business's list, as the specialists dialog's dismissal does.
void send_spcs_home(bus_t& b)
{
    if (b.spcs.empty())
        return;
    const std::vector<int32_t> gone = std::exchange(b.spcs, {});
    npcs_return_home(gone);
}

// Payment with the shortage check; the hover is looked at again.
bool pay(int64_t price) { return pty_gold_spend_ntf(static_cast<double>(price), gold_ntf_check | gold_ntf_rescan); }

// The menu's items for one business.
class menu_build_t {
public:
    menu_build_t(menu_t* m, const bus_t& b, lv_t* list) : m_(m), b_(b), list_(list) {}

    void build()
    {
        const bus_tp_t& tp = bus_type(b_);
        const bool ops = bus_operates(b_);
        const bool mgr = b_.uid != 0;
        // Crafts or products.
        if (tp.cft != 0) {
            if (b_.cfts.empty())
                add(c_cft, u"s_cft", Str(), !ops);
            else
                add(c_ccl_cft, u"s_ccl_cft", Str(), false);
            add(c_rpt_cft, u"s_rpt_cft", Str(), !ops)->set_check((b_.flags & bus_f_rpt) != 0);
        } else if (!tp.prds.empty()) {
            add(c_tk_prds, u"s_tk_prds", Str(), b_.prds.empty());
        }
        m_->add_sep(nullptr);
        // The manager.
        const unit_t* u = bus_manager(b_);
        add(c_u_set, u"s_bus_u_set", note_text(), closed(b_));
        add(c_u_rmv, u"s_bus_u_rmv", note_text(), !mgr);
        add(c_u_viw, u"s_bus_u_viw", Str(), !mgr);
        add(c_u_up, u"s_bus_u_up", Str(), !(u && full_time(b_) && can_lv_up(*u)));
        m_->add_sep(nullptr);
        add(c_spcs, u"s_mng_spcs", Str(u"$s_spcs_nd"), b_.ups < 5 || closed(b_));
        m_->add_sep(nullptr);
        // Order in the list.
        if (list_) {
            const int32_t n = static_cast<int32_t>(buss.size());
            const int32_t at = place();
            add(c_mov_up, u"s_mov_up", Str(), at <= 0);
            add(c_mov_down, u"s_mov_down", Str(), at < 0 || at >= n - 1);
            add(c_mov_top, u"s_mov_top", Str(), at <= 0);
            add(c_mov_btm, u"s_mov_btm", Str(), at < 0 || at >= n - 1);
            m_->add_sep(nullptr);
        }
        // Investments.
        add(c_upg, u"s_bus_upg", Str(u"$s_bus_upg_nd"), !bus_can_upgrade(b_));
        add(c_exp, u"s_exp_sz", Str(u"$s_exp_sz_nd"), !bus_can_resize(b_));
        if ((b_.flags & (bus_f_top | bus_f_top2)) == 0)
            add(c_top, u"s_top_cfg", Str(u"$s_top_cfg_nd"), false);
        m_->add_sep(nullptr);
        // State.
        if (b_.flags & bus_f_stp)
            add(c_rsm, u"s_bus_rsm", note_text(), !mgr);
        else
            add(c_stp, u"s_bus_stp", note_text(), !mgr);
        if (closed(b_))
            add(c_re, u"s_bus_re", note_text(), false);
        else
            add(c_brk, u"s_app_brk", note_text(), false);
        add(c_sell, u"s_bus_sell", Str(), false);
        m_->add_sep(nullptr);
        add(c_rename, u"s_rename", Str(), false);
        add(c_dsc, u"s_mod_dsc", Str(), false);
        m_->add_sep(nullptr);
        add(c_stg, u"s_stg_con", Str(u"$s_bus_stg_nd"), !mgr)->set_check((b_.flags & bus_f_con) != 0);
        add(c_part, u"s_part_time", Str(u"$s_full_part_nd"), !mgr)->set_check((b_.flags & bus_f_part) != 0);
        add(c_mrk, u"s_mrk", Str(), false)->set_check((b_.flags & bus_f_mrk) != 0);
    }

    // The business's place in the list: its index in the businesses, -1 when it is not there.
    int32_t place() const
    {
        for (size_t i = 0; i < buss.size(); ++i)
            if (buss[i].get() == &b_)
                return static_cast<int32_t>(i);
        return -1;
    }

private:
    li_t* add(cmd_t id, const char16_t* key, const Str& tip, bool disabled)
    {
        li_t* it = m_->add_value_item(id, tx(key), nullptr);
        it->tip = tip;
        if (disabled)
            it->flags |= lif_disabled;
        return it;
    }

    menu_t* m_;
    const bus_t& b_;
    lv_t* list_;
};

// The list filled again with the business selected where it now stands.
void refill_select(lv_t* list, const bus_t* b)
{
    if (!list)
        return;
    fill_bus_list(list);
    if (!b)
        return;
    for (int32_t i = 0; i < list->count(); ++i)
        if (list->items[static_cast<size_t>(i)]->data == b) {
            list->select(i);
            break;
        }
}

// Each command: true when carried out, false when abandoned.

bool cmd_stg(bus_t& b)
{
    const bool con = (b.flags & bus_f_con) != 0;
    if (!ask(b, tx(u"s_bus_stg"), {tx(con ? u"s_stg_nrm" : u"s_stg_con"), note_text()}))
        return false;
    b.flags |= bus_f_rdy;
    const bool now_con = bits_toggle(b.flags, bus_f_con);
    bus_log(b, tx(now_con ? u"s_stg_con" : u"s_stg_nrm"));
    return true;
}

bool cmd_part(bus_t& b)
{
    const bool part = (b.flags & bus_f_part) != 0;
    if (!ask(b, tx(u"s_full_part"), {tx(part ? u"s_full_time" : u"s_part_time"), note_text()}))
        return false;
    if (part) {
        if (!can_leave(b.uid))
            return false;
        bus_manager_leaves(b.uid);
    } else {
        if (!bus_release_manager(b.uid))
            return false;
        drop_gone_manager(b);
    }
    if (!bus_skl_covered(b))
        b.flags |= bus_f_rdy;
    const bool now_part = bits_toggle(b.flags, bus_f_part);
    bus_log(b, tx(now_part ? u"s_part_time" : u"s_full_time"));
    return true;
}

bool cmd_u_set(bus_t& b)
{
    const int32_t old = b.uid;
    if (!bus_cmd_pick_manager(b) || b.uid == 0)
        return false;
    if (!bus_skl_covered(b))
        b.flags |= bus_f_rdy;
    if (const unit_t* u = bus_manager(b))
        bus_log(b, mk_u_link(*u));
    if (full_time(b)) {
        // The new manager leaves first, so the former one finds a place in the party.
        bus_manager_leaves(b.uid);
        if (old != 0 && old != b.uid)
            bus_release_manager(old);
    }
    return true;
}

bool cmd_u_rmv(bus_t& b)
{
    if (!ask(b, tx(u"s_bus_u_rmv"), {note_text()}))
        return false;
    if (!release_if_full_time(b))
        return false;
    b.uid = 0;
    bus_log(b, tx(u"s_bus_u_no"));
    return true;
}

bool cmd_u_up(bus_t& b)
{
    unit_t* u = bus_manager(b);
    if (!u)
        return false;
    if (!lvup_run_once(*u, lvm_lvup))
        return false;
    u->recalc();
    bus_log(b, mk_u_lvup_line(*u));
    return true;
}

bool cmd_u_viw(const bus_t& b)
{
    unit_t* u = bus_manager(b);
    if (!u)
        return false;
    const std::vector<unit_t*> one{u};
    u_dlg_show(*u, &one);
    return true;
}

bool cmd_upg(bus_t& b)
{
    const int64_t price = bus_upg_price(b);
    if (!ask(b, tx(u"s_bus_upg"), {tx(u"s_bus_upg_d"), price_text(price)}))
        return false;
    if (!pay(price))
        return false;
    bus_add_sat(b.ups_g, price);
    const int32_t slots = bus_spc_slots_all(b);
    const int32_t gain = bus_upg_gain(b);
    bus_add_sat(b.ups, gain);
    b.upms = 0;
    bus_log(b, mk_c_green(str_fmt(u"%s %+d", tx(u"s_prf_mod"), gain).c_str()));
    const int32_t now = bus_spc_slots_all(b);
    if (now > slots)
        bus_log(b, mk_c_green(str_cat(tx(u"s_spcs"), mk_frac(static_cast<int32_t>(b.spcs.size()), now)).c_str()));
    return true;
}

bool cmd_exp(bus_t& b)
{
    const int64_t price = bus_exp_price(b);
    if (!ask(b, tx(u"s_exp_sz"), {tx(u"s_exp_sz_d"), price_text(price)}))
        return false;
    if (!pay(price))
        return false;
    bus_add_sat(b.ups_g, price);
    b.sz = bus_size(b) + 1;
    b.flags &= ~bus_f_mob;
    bus_log(b, bus_size_text(b.sz));
    return true;
}

bool cmd_top(bus_t& b)
{
    const int64_t price = bus_top_price(b);
    if (!ask(b, tx(u"s_top_cfg"), {get_text(u"s_top_cfg").desc(), price_text(price)}))
        return false;
    if (!pay(price))
        return false;
    bus_add_sat(b.ups_g, price);
    b.flags |= bus_f_top2;
    bus_log(b, tx(u"s_top_cfg"));
    return true;
}

bool cmd_stp(bus_t& b, const char16_t* key)
{
    if (!ask(b, tx(key), {note_text()}))
        return false;
    b.flags |= bus_f_rdy;
    bits_toggle(b.flags, bus_f_stp);
    bus_log(b, bus_status_line(b));
    return true;
}

bool cmd_re(bus_t& b)
{
    const int64_t price = bus_re_price(b);
    if (!ask(b, tx(u"s_bus_re"), {note_text(), price_text(price)}))
        return false;
    const int32_t old = b.uid;
    if (!bus_cmd_pick_manager(b) || b.uid == 0) {
        b.uid = old;
        return false;
    }
    // Nothing changes when the party cannot pay or the manager cannot leave it.
    if ((full_time(b) && !can_leave(b.uid)) || !pay(price)) {
        b.uid = old;
        return false;
    }
    if (full_time(b))
        bus_manager_leaves(b.uid);
    b.flags &= ~(bus_f_stp | bus_f_brk);
    b.flags |= bus_f_rdy;
    bus_log(b, bus_status_line(b));
    return true;
}

bool cmd_brk(bus_t& b)
{
    if (!ask(b, tx(u"s_app_brk"), {note_text()}))
        return false;
    if (!release_if_full_time(b))
        return false;
    b.uid = 0;
    send_spcs_home(b);
    b.flags |= bus_f_brk;
    bus_log(b, bus_status_line(b));
    return true;
}

bool cmd_sell(bus_t& b)
{
    const int64_t price = bus_sale_price(b);
    const Str head = mk_mid(str_fmt(u"<c=#%08x><b>%s</b></c>", col_orange, tx(u"s_bus_sell")));
    if (!ask(b, tx(u"s_bus_sell"), {head, price_text(price)}))
        return false;
    if (!release_if_full_time(b))
        return false;
    b.uid = 0;
    send_spcs_home(b);
    pty_gold_add_ntf(static_cast<double>(price), gold_ntf_rescan);
    bus_log(b, str_cat(tx(u"s_sold"), str_fmt(u" (%s)", gold_sign_text(price))));
    bus_erase(b.id);
    return true;
}

bool cmd_rename(bus_t& b)
{
    Str n = b.n;
    if (!z_input_box(n, tx(u"s_rename"), nullptr))
        return false;
    b.n = bus_text_kept(n, bus_name_max);
    return true;
}

bool cmd_dsc(bus_t& b)
{
    Str d = b.d;
    if (!z_emo_box(d, tx(u"s_mod_dsc")))
        return false;
    b.d = bus_text_kept(d, bus_notes_max);
    return true;
}

// Moves the business to a new index; the list is filled again below.
bool cmd_move(int32_t at, int32_t to)
{
    if (at < 0 || to < 0 || to >= static_cast<int32_t>(buss.size()) || to == at)
        return false;
    bus_move(at, to);
    return true;
}

}  // namespace bus_cmd_cpp

bus_cmd_hooks_t& bus_cmd_hooks()
{
    static bus_cmd_hooks_t h;
    return h;
}

bool bus_cmd_pick_manager(bus_t& b)
{
    const auto& h = bus_cmd_hooks().pick_manager;
    return h ? h(b) : bus_pick_manager(b);
}

int64_t bus_upg_price(const bus_t& b) { return int64_t{bus_invest(b)} / 4; }

int64_t bus_exp_price(const bus_t& b)
{
    const int32_t next = bus_size(b) + 1;
    const int64_t premises = next <= 1 ? 1000 : next == 2 ? 5000 : 100000;
    return premises + int64_t{bus_invest(b)} / 2;
}

int64_t bus_top_price(const bus_t& b) { return int64_t{bus_open_cost(b)} * 35 / 100; }

int64_t bus_re_price(const bus_t& b) { return bus_invest(b); }

int64_t bus_sale_price(const bus_t& b) { return int64_t{bus_invest(b)} / ((b.flags & bus_f_brk) ? 4 : 2); }

int32_t bus_upg_gain(const bus_t& b)
{
    // Seeded with the game's raw generator, as the other seeded business draws are.
    const int kept = crt_rand();
    const uint32_t seed = static_cast<uint32_t>(site_seed(b.loc)) + static_cast<uint32_t>(b.ups) + static_cast<uint32_t>(b.id);
    crt_srand(seed);
    crt_rand();
    const int n = crt_rand();
    crt_srand(static_cast<uint32_t>(kept));
    return 1 + n % 4;
}

bool bus_action_menu(const rect_t& anchor, int32_t mode, bus_t& b, lv_t* list)
{
    using namespace bus_cmd_cpp;
    menu_t* m = ui_menu_begin(0, tip_w, 2);
    menu_build_t mb(m, b, list);
    mb.build();
    const int32_t id = static_cast<int32_t>(m->popup_at_rect(anchor, mode, mf_value));
    m->delete_items();
    const int32_t at = mb.place();
    const int32_t last = static_cast<int32_t>(buss.size()) - 1;
    bool done = false;
    const bus_t* keep = &b;
    switch (id) {
    case c_cft: bus_craft_order(b); done = true; break;
    case c_ccl_cft: bus_cancel_order(b); done = true; break;
    case c_rpt_cft: bits_toggle(b.flags, bus_f_rpt); done = true; break;
    case c_tk_prds: done = bus_take_prds(b); break;
    case c_u_set: done = cmd_u_set(b); break;
    case c_u_rmv: done = cmd_u_rmv(b); break;
    case c_u_viw: done = cmd_u_viw(b); break;
    case c_u_up: done = cmd_u_up(b); break;
    case c_spcs: done = bus_spcs_dlg_run(b); break;
    case c_mov_up: done = cmd_move(at, at - 1); break;
    case c_mov_down: done = cmd_move(at, at + 1); break;
    case c_mov_top: done = cmd_move(at, 0); break;
    case c_mov_btm: done = cmd_move(at, last); break;
    case c_upg: done = cmd_upg(b); break;
    case c_exp: done = cmd_exp(b); break;
    case c_top: done = cmd_top(b); break;
    case c_rsm: done = cmd_stp(b, u"s_bus_rsm"); break;
    case c_stp: done = cmd_stp(b, u"s_bus_stp"); break;
    case c_re: done = cmd_re(b); break;
    case c_brk: done = cmd_brk(b); break;
    case c_sell:
        done = cmd_sell(b);
        if (done)
            keep = nullptr;  // the record is gone
        break;
    case c_rename: done = cmd_rename(b); break;
    case c_dsc: done = cmd_dsc(b); break;
    case c_stg: done = cmd_stg(b); break;
    case c_part: done = cmd_part(b); break;
    case c_mrk: bits_toggle(b.flags, bus_f_mrk); done = true; break;
    default: return false;
    }
    if (!done)
        return false;
    bus_list_dirty = true;
    refill_select(list, keep);
    return true;
}

bool bus_release_manager(int32_t uid)
{
    if (uid == 0 || pty_pc_by_id(uid))
        return true;
    unit_t* u = npc_by_id(uid);
    // A manager whose unit is gone has nobody to bring back.
    if (!u)
        return true;
    if (plyr_pty().members.size() >= bus_cmd_cpp::party_max)
        return roster_dismiss_prompt(u, u"dismiss");
    npc_join(u, true);
    return true;
}

void bus_manager_leaves(int32_t uid)
{
    unit_t* u = pty_pc_by_id(uid);
    // The last member stays: a party of nobody would end the game.
    if (!u || plyr_pty().members.size() <= 1)
        return;
    leave_party(u, true);
}

void bus_cmd_bind() {}
