// The reserve characters dialog, its slot purchases and the reserve's monthly training.
#include "sheets/bk_pcs_dlg.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/game_cmd.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "rules/vocab.h"
#include "sheets/eqpt_pnl.h"
#include "sheets/u_bar.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"
#include "units/stats/u_stat_q.h"

namespace bk_pcs_dlg_cpp {

constexpr int32_t dlg_w = 960, dlg_h = 816, pty_slots = 6, rsv_cols = 12, cell = 58;
constexpr uint32_t dlg_style = 0x300000;
constexpr int32_t abi_cha = 5;
constexpr uint32_t col_refuse = 0xFFEE3366;

Str tn(const char16_t* key) { return get_text(key).n; }

unit_t* ph(int32_t id)
{
    unit_t* u = ph_unit(id);
    return u ? u : &blank_unit();
}

bool is_free(const unit_t* u) { return u && u == ph_unit(ph_free); }

// The question goes through the purse's seam when a test sets it.
bool ask(const Str& q)
{
    return gold_confirm(q, 0x30000);
}

class bk_pcs_dlg_t : public dlg2_t {
public:
    u_bar_t* pty = nullptr;  // the party bar
    u_bar_t* rsv = nullptr;  // the reserve bar
    btn_t* buy = nullptr;    // the buy button

    ~bk_pcs_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Fill: both bars from the party and the reserve list.
    void fill();
    // Swap: the clicked character into the first free slot of the other bar.
    void swap(u_bar_t* from, int32_t index);
    // Buy slot: the next slot, when allowed and paid, turns the first locked slot free.
    void buy_slot();
    // Refresh count: the reserve bar's title with the count and the maximum.
    void refresh_count();
};

bk_pcs_dlg_t* the_dlg = nullptr;

bk_pcs_dlg_t::~bk_pcs_dlg_t()
{
    if (the_dlg == this) the_dlg = nullptr;
}

u_bar_t* new_bar(wnd_t* parent, const Str& title)
{
    u_bar_t* b = u_bar_new_titled(parent, title);
    // The bars are read back at the end; nothing is reordered or dragged meanwhile.
    b->units = nullptr;
    b->style &= ~ubs_exchange;
    // A character moves on a click: mode 0 items only take the selection and never send one.
    b->new_mode = 1;
    b->set_item_size(cell, cell);
    b->wnd_t::style |= ws_dock_top | ws_hcentre;
    return b;
}

void bk_pcs_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {16, 16, 16, 16};
    client->spacing = 16;
    pty = new_bar(client, text_name(u"s_pty"));
    rsv = new_bar(client, Str());
    rsv->ex_style &= ~lvs_hrow;
    // Its own size: a bar's automatic sizing would lay the slots out in one row.
    rsv->class_style &= ~(ws_auto_w | ws_auto_h);
    rsv->grid_cols = rsv_cols;
    buy = add_icon_caption_btn(u"ico/pty_bk", tn(u"s_bk_pcs_buy"), Str(u"$s_bk_pcs_buy_nd"), ws_dock_left);
}

void bk_pcs_dlg_t::fill()
{
    plyr_pty_t& p = plyr_pty();
    std::vector<unit_t*> party(p.members.begin(), p.members.end());
    const size_t n_pty = std::max<size_t>(pty_slots, party.size());
    while (party.size() < n_pty) party.push_back(ph(ph_free));
    pty->clear_quiet();
    for (unit_t* u : party) u_bar_add_unit(pty, u);
    pty->grid_cols = int32_t(n_pty);
    const sz_t ps = pty->grid_size(int32_t(n_pty), 1);
    pty->set_size(ps.w + 16, ps.h + 16 + 48);

    // A listed id that names no reserve character keeps its bought slot as a free one.
    const std::vector<int32_t>& list = game_vars().bk_pcs;
    std::vector<unit_t*> shown;
    for (int32_t id : list) {
        unit_t* u = id > 1000 ? npc_by_id(id) : nullptr;
        if (u && (is_pc(u) || std::find(shown.begin(), shown.end(), u) != shown.end())) u = nullptr;
        shown.push_back(u ? u : ph(ph_free));
    }
    const int32_t max = std::max<int32_t>(bk_pcs_max(nullptr), int32_t(list.size()));
    while (int32_t(shown.size()) < max) shown.push_back(ph(ph_lock));
    while (int32_t(shown.size()) < bk_pcs_cap) shown.push_back(ph(ph_na));
    rsv->clear_quiet();
    for (unit_t* u : shown) u_bar_add_unit(rsv, u);
    const int32_t rows = (int32_t(shown.size()) + rsv_cols - 1) / rsv_cols;
    rsv->grid_rows = rows;
    const sz_t rs = rsv->grid_size(rsv_cols, rows);
    rsv->set_size(rs.w + 16, rs.h + 16 + 48);
    pty->refresh();
    rsv->refresh();
    refresh_count();
}

void bk_pcs_dlg_t::swap(u_bar_t* from, int32_t index)
{
    u_bar_t* to = from == pty ? rsv : pty;
    li_t* a = from->item_at(index);
    unit_t* u = u_item_unit(a);
    if (!u || is_placeholder(u)) return;
    for (li_t* b : to->items) {
        if (!is_free(u_item_unit(b))) continue;
        std::swap(a->data, b->data);
        std::swap(a->icon, b->icon);
        from->refresh();
        to->refresh();
        return;
    }
}

void bk_pcs_dlg_t::buy_slot()
{
    const int32_t n = int32_t(game_vars().bk_pcs.size()) + 1;
    if (!bk_pcs_buy_cfm(n)) return;
    for (li_t* it : rsv->items) {
        if (u_item_unit(it) != ph_unit(ph_lock)) continue;
        it->data = ph(ph_free);
        it->icon = u_face_tex(*ph(ph_free));
        break;
    }
    game_vars().bk_pcs.push_back(bk_pcs_free_id);
    rsv->refresh();
    refresh_count();
    scene_refresh_hover();
    if (game_mode == gm_arena && eqpt_hooks().arn_update) eqpt_hooks().arn_update();
}

void bk_pcs_dlg_t::refresh_count()
{
    Str expl;
    const int32_t max = bk_pcs_max(&expl);
    rsv->set_title(1, str_fmt(u"<t=\"%s\"><ico=ico/pc_16> <f=b5>%d<c=ta>/%d</c></f></t>  ", expl,
                              int32_t(game_vars().bk_pcs.size()), max));
    rsv->set_title_size(48);
}

bool bk_pcs_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_ITEM_CLICK && (sender == pty || sender == rsv)) {
        swap(static_cast<u_bar_t*>(sender), int32_t(m.a1));
        return true;
    }
    if (m.code == UI_COMMAND && sender == buy) {
        buy_slot();
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

bk_pcs_dlg_t& dlg()
{
    if (!the_dlg) {
        auto d = std::make_unique<bk_pcs_dlg_t>();
        rect_t r{0, 0, dlg_w, dlg_h};
        ui_setup_wnd(d.get(), dlg_style | ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_ok;
        d->title_text = tn(u"s_bk_pcs");
        the_dlg = ui_create_reg(std::move(d));
    }
    return *the_dlg;
}

// Real units of a bar, with the free slots when asked, in bar order.
std::vector<unit_t*> bar_units(const u_bar_t* b, bool with_free)
{
    std::vector<unit_t*> out;
    for (const li_t* it : b->items) {
        unit_t* u = u_item_unit(it);
        if (u && (!is_placeholder(u) || (with_free && is_free(u)))) out.push_back(u);
    }
    return out;
}

// Apply: the party bar becomes the party, the reserve bar the list; false with no party left.
bool apply(const bk_pcs_dlg_t& d)
{
    const std::vector<unit_t*> party = bar_units(d.pty, false);
    if (party.empty()) return false;
    for (unit_t* u : party) npc_remove(u).release();  // the party owns them from here on
    plyr_pty_t& p = plyr_pty();
    p.members = party;
    game_cmd_post(gcmd_pty_changed);
    std::vector<int32_t> ids;
    for (unit_t* u : bar_units(d.rsv, true)) {
        if (is_free(u)) {
            ids.push_back(bk_pcs_free_id);
            continue;
        }
        if (npc_by_id(u->id) != u) {
            u->assign_pc_id();
            npc_add(std::unique_ptr<unit_t>(u));
        }
        ids.push_back(u->id);
    }
    game_vars().bk_pcs = ids;
    return true;
}

}  // namespace bk_pcs_dlg_cpp

bk_pcs_price_t bk_pcs_price(int32_t n, bool arena)
{
    const double k = n;
    return {k * k * 1000.0, arena ? std::min(n, 4) : 0};
}

int32_t bk_pcs_max(Str* expl)
{
    namespace p = bk_pcs_dlg_cpp;
    const bool arena = game_mode == gm_arena;
    int32_t cha = 0, rep = 0, max = bk_pcs_cap;
    if (!arena) {
        const std::vector<const unit_t*> us(plyr_pty().members.begin(), plyr_pty().members.end());
        cha = us.empty() ? 0 : units_max_abi(us, p::abi_cha);
        rep = plyr_pty().rep / 5;
        max = std::clamp(cha + rep + 2, 0, bk_pcs_cap);
    }
    if (!expl) return max;
    *expl = str_fmt(u"%s/%s", p::tn(u"s_cur"), p::tn(u"s_bk_pcs_max"));
    if (arena) return max;
    *expl += str_fmt(u"\n\n<h4><c=ty>%s</c> %d</h4>", p::tn(u"s_bk_pcs_max"), max);
    *expl += str_fmt(u"%d\t%s\n", 2, p::tn(u"base_v"));
    const Str cha_lbl = str_fmt(u"%s%s%s", abi_txt(p::abi_cha).n, pm_wsp, p::tn(u"mod"));
    const Str rep_lbl = str_fmt(u"%s%s%s", p::tn(u"reputation"), pm_wsp, p::tn(u"mod"));
    *expl += str_fmt(u"<c=#%08x>%+d</c>\t%s\n", mk_sign_colour(cha), cha, cha_lbl);
    *expl += str_fmt(u"<c=#%08x>%+d</c>\t%s\n", mk_sign_colour(rep), rep, rep_lbl);
    if (!expl->empty() && expl->at_back(0) == u'\n') expl->drop_back(1);
    return max;
}

bool bk_pcs_buy_cfm(int32_t n)
{
    namespace p = bk_pcs_dlg_cpp;
    if (n < 1 || bk_pcs_max(nullptr) < n) {
        ui_notify(p::tn(u"s_bk_pcs_lmt"), p::col_refuse, 19, 3);
        return false;
    }
    const bool arena = game_mode == gm_arena;
    const bk_pcs_price_t pr = bk_pcs_price(n, arena);
    Str price = mk_gold(pr.gold, 0);
    if (arena) {
        price += u"  ";
        price += mk_glory(pr.glory, 0);
    }
    if (!p::ask(str_fmt(p::tn(u"s_bk_pcs_buy_s").c_str(), price))) return false;
    return pty_gold_glory_spend(pr.gold, pr.glory);
}

std::vector<int32_t> bk_pcs_ids()
{
    std::vector<int32_t> out;
    for (int32_t id : game_vars().bk_pcs)
        if (id > 1000) out.push_back(id);
    return out;
}

void bk_pcs_train_monthly(int32_t day)
{
    if (day % 30 != 0) return;
    const int32_t lv = plyr_pty().lv();
    for (int32_t id : bk_pcs_ids()) {
        unit_t* u = npc_by_id(id);
        if (!u || is_pc(u) || ecl(*u) >= lv) continue;
        set_xp_next(*u);
        u_lv_up_one(*u, true);
        // Counts the months trained in reserve; the field stays non-zero as the registry's mark.
        ++u->in_reg;
    }
}

bool bk_pcs_dlg_open()
{
    namespace p = bk_pcs_dlg_cpp;
    std::vector<int32_t>& list = game_vars().bk_pcs;
    if (list.empty()) {
        if (!bk_pcs_buy_cfm(1)) return false;
        list.push_back(bk_pcs_free_id);
    }
    p::bk_pcs_dlg_t& d = p::dlg();
    d.fill();
    d.run_modal(0, 0);
    if (!p::the_dlg) return false;
    return p::apply(d);
}

u_bar_t* bk_pcs_pty_bar() { return bk_pcs_dlg_cpp::the_dlg ? bk_pcs_dlg_cpp::the_dlg->pty : nullptr; }
u_bar_t* bk_pcs_rsv_bar() { return bk_pcs_dlg_cpp::the_dlg ? bk_pcs_dlg_cpp::the_dlg->rsv : nullptr; }
btn_t* bk_pcs_buy_btn() { return bk_pcs_dlg_cpp::the_dlg ? bk_pcs_dlg_cpp::the_dlg->buy : nullptr; }
