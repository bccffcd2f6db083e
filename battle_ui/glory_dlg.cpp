/*
 * Runs the arena upgrade shop, where glory points buy upgrade levels and one-off upgrades. The
 * dialog builds one group per upgrade; set_upd fills a group's two lists, and refresh_states
 * derives each item's colour, tooltip and enabled state from the arena state and the party level.
 * A click changes the arena state directly and then refreshes the group, so the items hold no
 * purchase data of their own. The dialog is made once, kept for later openings and refreshed each
 * time it is requested.
 */
#include "battle_ui/glory_dlg.h"

#include <cstdlib>
#include <memory>

#include "app/draw.h"
#include "app/tex.h"
#include "base/lua_sc.h"
#include "base/mk_state.h"
#include "base/num.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle_ui/btl_opts.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "units/party/u_pty.h"

namespace glory_dlg_cpp {

constexpr int32_t grp_h = 136;  // group height
constexpr uint32_t label_col = 0xFFEECC88;

// Name of an upgrade or one-off key: the Lua string of that name, else the text record's name.
Str key_name(const Str& sk)
{
    const Str g = lua_str(sk.c_str());
    return g.empty() ? text_name(sk.c_str()) : g;
}

// The cost line of a tooltip: the caption, the price in white or red, the glory icon, and the
// heading of the requirement lines that follow it.
Str cost_line(int32_t price, bool ok)
{
    // The price turns red when the caller reports it as not affordable. The text ends with the
    // requirements heading and a line break, so callers append their requirement lines straight
    // after it.
    return str_fmt(u"\n\n<c=ty>%s: </c><c=%c>%d</c> <ico=ico/glory>\n\n<c=ty>%s:</c>\n", text_name(u"cost"),
                   ok ? u'w' : u'r', price, text_name(u"pre_req"));
}

// A list's picture, or the list's placeholder where the picture is missing.
tex_t* icon_or(const Str& name, const char16_t* placeholder)
{
    tex_t* t = texture_if_exists(name);
    return t != nullptr ? t : get_texture(Str(placeholder));
}

constexpr const char16_t* lv_placeholder = u"ico/_is_48";
constexpr const char16_t* sub_placeholder = u"ico/_io_32_40";

// Does not own the dialog: ownership passes to ui_create_reg, and the destructor clears this
// pointer.
glory_dlg_t* the_dlg = nullptr;

void set_item(li_t* it, const char16_t* icon, uint32_t colour)
{
    // A null icon keeps the current picture and changes only the colour.
    if (icon != nullptr)
        it->icon = icon_or(Str(icon), lv_placeholder);
    it->icon_arg = colour;
}

}  // namespace glory_dlg_cpp

int32_t arn_upd_level_up(int32_t id)
{
    // Indexing adds a missing entry as 0, and the reference writes the new level back. A negative
    // level is raised to 0 first, so -1 and 0 both become 1, and 2 becomes 3. No upper limit is
    // applied here; the click handler relies on only the next item being enabled.
    int32_t& lv = arn_state().upds[id];
    lv = std::max(lv, 0) + 1;
    return lv;
}

Str arn_upd_lv_tip(int32_t id, int32_t level)
{
    const arn_upd_t& u = arn_upd_by_id(id);
    const Str title = str_fmt(u"%s Lv%d", glory_dlg_cpp::key_name(u.sk), level);
    const Str brief = txt_b(u.sk.c_str());
    // Widened to 64 bits before taking the absolute value and multiplying, so neither can
    // overflow; clamp32 brings the result back into range. Level 3 with a pct of -5 shows 15.
    const int64_t amount = int64_t{level} * std::abs(int64_t{u.pct});
    return str_fmt(u"<h3>%s</h3>%s", title, str_fmt(brief.c_str(), clamp32(amount)));
}

// Items 0 to 4 need party levels 1, 10, 20, 30 and 40.
int32_t arn_upd_lv_req(int32_t i) { return i <= 0 ? 1 : 10 * i; }

int32_t arn_rst_pct()
{
    // The static keeps the first value read, so a later change to the Lua global has no effect
    // until the program restarts.
    static const int32_t pct = lua_global_int("rst_arn_upds_pct", 80);
    return pct;
}

void upd_grp_t::create()
{
    using namespace glory_dlg_cpp;
    wnd_t::create();
    set_skin(u"ui/sub_bg_k_50", 0, 0);
    // Static because its address is handed to the label and must stay valid after create returns.
    static const uint32_t col = label_col;
    pic = ui_new_img(u"ico/_id_96", this, 0, 96, 96);
    pic->set_pos_outer(20, 20, 0);
    name = ui_new_txt_lbl(Str(), this, 0, &col, 18, 32, 256, nullptr);
    name->set_pos_outer(128, 12, 0);
    // The list is 5 * 64 + 16 = 336 pixels wide; starting at 128 it ends at 464, leaving 16 pixels
    // before the one-off list at 480.
    lvs = ui_new_lv(this, nullptr, 0, 5 * 64 + 16, lvs_hrow | lvs_no_captions | lvs_keep_mark);
    set_icon_preset(lvs, 48);
    lvs->set_item_gap(8, 0);
    lvs->set_size(5 * 64 + 16, 72);
    lvs->set_pos_outer(128, 64, 0);
    subs = ui_new_lv(this, nullptr, 0, 560, lvs_hrow | lvs_no_captions | lvs_keep_mark);
    set_icon_preset(subs, 32);
    subs->set_item_gap(8, 0);
    subs->set_size(560, 56);
    subs->set_pos_outer(480, 64, 0);
}

void upd_grp_t::draw_bg()
{
    wnd_t::draw_bg();
    // The rule under the name is optional decoration and is skipped when its texture is missing.
    if (tex_t* t = texture_if_exists(Str(u"ui/hr_rt")))
        draw_skin(0, t, {x + 48, y + 50, 320, 12}, 0);
}

void upd_grp_t::set_upd(int32_t id)
{
    using namespace glory_dlg_cpp;
    // Stored first, because refresh_states at the end reads it to find the level and prices.
    upd = id;
    const arn_upd_t& r = arn_upd_by_id(id);
    name->set_text(key_name(r.sk), true);
    pic->set_img_name(str_cat(Str(u"ico/"), r.gk).c_str(), get_texture(Str(u"ico/_id_96")));
    pic->set_tip(str_fmt(u"$%s_nd", r.sk), 0);
    // Both lists are emptied before filling, so binding the group again does not duplicate items.
    lvs->clear();
    for (int32_t i = 0; i < arn_upd_lv_max; ++i)
        lvs->add_item(Str(), Str(), icon_or(Str(u"ico/arn_upd_lv_lock"), lv_placeholder), 0, i + 1, nullptr, nullptr);
    subs->clear();
    for (int32_t sid : arn_sub_ids()) {
        const arn_sub_t& s = arn_sub_by_id(sid);
        // Trial one-offs only while the switch is on when the group is bound.
        if (s.upd != id || (s.ex != 0 && arn_ex == 0))
            continue;
        // The one-off's id is stored as the item value, which refresh_states and the click handler
        // use to find its record and cost.
        subs->add_item(Str(), str_fmt(u"$%s_nd", s.sk), icon_or(str_cat(Str(u"ico/"), s.gk), sub_placeholder), 0,
                       sid, nullptr, nullptr);
    }
    refresh_states();
}

void upd_grp_t::refresh_states()
{
    using namespace glory_dlg_cpp;
    const arn_run_t& run = arn_state().run;
    // L is the number of levels owned and also the index of the next one to buy: with L = 2, items
    // 0 and 1 are done, item 2 is next, and items 3 and 4 are locked.
    const int32_t L = arn_upd_lv(upd);
    const int32_t pty_lv = plyr_pty().lv();
    for (int32_t i = 0; i < lvs->count() && i < arn_upd_lv_max; ++i) {
        li_t* it = lvs->item_at(i);
        const int32_t n = i + 1;
        const int32_t price = arn_upd_lv_cost(n);
        const int32_t req = arn_upd_lv_req(i);
        const bool afford = run.glory_pts >= price, lv_ok = pty_lv >= req;
        it->tip = str_cat(arn_upd_lv_tip(upd, n), cost_line(price, afford));
        it->tip.append_fmt(u"<c=%c>%s %d</c>", lv_ok ? u'w' : u'r', text_name(u"pty_lv"), req);
        // Each pass starts from unmarked and disabled, so stale states vanish and the branches
        // below only need to mark what is owned or enable what can be bought.
        it->flags = (it->flags & ~lif_marked) | lif_disabled;
        if (i < L) {
            set_item(it, u"ico/arn_upd_lv_done", upd_col_done);
            it->flags |= lif_marked;
        } else if (i == L) {
            set_item(it, u"ico/arn_upd_lv_can", upd_col_can);
            if (afford && lv_ok)
                it->flags &= ~lif_disabled;
            else
                it->icon_arg = upd_col_short;
        } else {
            set_item(it, u"ico/arn_upd_lv_lock", upd_col_lock);
        }
    }
    for (li_t* it : subs->items) {
        const arn_sub_t& s = arn_sub_by_id(it->value);
        const int32_t cost = arn_sub_cost(it->value);
        // A one-off needs the upgrade's rank, the party level and enough glory. A missing rank
        // shows it as locked; with the rank met, lacking either of the others shows it as short.
        const bool rk_ok = L >= s.rk, lv_ok = pty_lv >= s.lv, afford = run.glory_pts >= cost;
        it->flags = (it->flags & ~lif_marked) | lif_disabled;
        if (arn_has_sub(it->value)) {
            it->icon_arg = upd_col_done;
            it->flags |= lif_marked;
        } else if (rk_ok) {
            it->icon_arg = afford && lv_ok ? upd_col_can : upd_col_short;
            if (afford && lv_ok)
                it->flags &= ~lif_disabled;
        } else {
            it->icon_arg = upd_col_lock;
        }
        // The tooltip is assigned afresh before the requirement lines are appended, so repeated
        // refreshes do not pile them up.
        it->tip = str_cat(mk_key_tip(s.sk.c_str()), cost_line(cost, afford));
        it->tip.append_fmt(u"<c=%c>%s Lv%d</c>", rk_ok ? u'w' : u'r', key_name(arn_upd_by_id(upd).sk), s.rk);
        // A party level of 0 means no such requirement, so no line is written for it.
        if (s.lv != 0)
            it->tip.append_fmt(u"\n<c=%c>%s %d</c>", lv_ok ? u'w' : u'r', text_name(u"pty_lv"), s.lv);
    }
}

bool upd_grp_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // An update is not consumed here; it still goes on to the base class below.
    if (m.code == UI_UPDATE) {
        refresh_states();
    } else if (m.code == UI_MENU_CMD && (sender == lvs || sender == subs)) {
        // The cast is valid because the sender was just matched against the group's two lists.
        lv_t* lv = static_cast<lv_t*>(sender);
        li_t* it = lv->item_at(static_cast<int32_t>(m.a1));
        // Only an enabled item can be marked by the choice: a disabled or bought one buys nothing.
        if (it != nullptr && it->marked() && !it->disabled()) {
            arn_run_t& run = arn_state().run;
            if (lv == lvs) {
                // The level is raised first and its new number sets the price: going from 2 to 3
                // charges the cost of level 3, the same price the item's tooltip showed.
                const int32_t n = arn_upd_level_up(upd);
                run.glory_pts = clamp32(int64_t{run.glory_pts} - arn_upd_lv_cost(n));
            } else {
                arn_state().subs.push_back(it->value);
                run.glory_pts = clamp32(int64_t{run.glory_pts} - arn_sub_cost(it->value));
            }
            it->flags |= lif_disabled;
        }
        // Clears the list's selection and hot item, so the bought or refused item does not stay
        // picked.
        lv->sel = -1;
        lv->hot = -1;
        // Both lists are redone, since a new level can unlock one-offs and any purchase leaves
        // less glory for the rest.
        refresh_states();
        return true;
    }
    return wnd_t::on_msg(m, sender);
}

glory_dlg_t::~glory_dlg_t()
{
    // Clears the shared pointer only if it names this dialog, so glory_dlg_make builds a new one
    // instead of using a destroyed object.
    if (glory_dlg_cpp::the_dlg == this)
        glory_dlg_cpp::the_dlg = nullptr;
}

void glory_dlg_t::create()
{
    using namespace glory_dlg_cpp;
    dlg2_t::create();
    client->pad = {32, 32, 32, 32};
    static const uint32_t col = label_col;
    // The points stand at the right edge of a row of their own: docked at the right, the label
    // would also take its width from every group below it, pushing their lists out of them.
    glory = ui_new_txt_lbl(Str(), client, ws_dock_top | ws_fill_w, &col, 18, 32, 256, nullptr);
    glory->set_tip(Str(u"$glory_pts_nd"), 0);
    rst = add_btn(u"ico/rst", Str(u"$s_rst_arn_upds_nd"), ws_dock_left);
    for (int32_t id : arn_upd_ids()) {
        auto g = std::make_unique<upd_grp_t>();
        rect_t r{0, 0, 1200, grp_h};
        ui_setup_wnd(g.get(), ws_dock_top | ws_fill_w, client, &r, 0, 0, nullptr);
        // Ownership moves to the interface here; grp is a plain pointer for the calls below.
        // set_upd must come after this, because it uses the controls that the group's create
        // makes.
        upd_grp_t* grp = ui_create_reg(std::move(g));
        grp->set_upd(id);
        grps.push_back(grp);
    }
}

bool glory_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    const arn_state_t& st = arn_state();
    if (m.code == UI_UPDATE) {
        glory->set_text(str_fmt(u"<r>%s</r>", mk_glory(st.run.glory_pts, 0)), true);
        // Reset is enabled only when some level is above 0; an entry that is present but holds 0
        // does not count.
        bool any = false;
        for (const auto& [id, lv] : st.upds)
            any = any || lv > 0;
        if (any)
            rst->style &= ~ws_disabled;
        else
            rst->style |= ws_disabled;
    } else if (m.code == UI_COMMAND && sender == rst && sender != nullptr) {
        const Str q = str_cat(txt_d(u"s_rst_arn_upds"), cfm_suffix);
        if (z_cfm_box(q, txt_by_key(u"s_rst_arn_upds"), 0))
            arn_upds_refund(arn_rst_pct());
        // Runs after the refund so the groups show the returned glory and lost levels; after a
        // refusal it changes nothing in the arena state.
        for (upd_grp_t* g : grps)
            g->refresh_states();
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

glory_dlg_t* glory_dlg() { return glory_dlg_cpp::the_dlg; }

glory_dlg_t* glory_dlg_make()
{
    using namespace glory_dlg_cpp;
    if (the_dlg == nullptr) {
        auto d = std::make_unique<glory_dlg_t>();
        rect_t r{0, 0, 1280, 800};
        // Set up hidden, so making the dialog does not show it; glory_dlg_open runs it.
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_close;
        the_dlg = ui_create_reg(std::move(d));
        the_dlg->set_title(txt_by_key(u"arn_upd"));
    }
    // A dialog kept from an earlier opening may show old glory, levels or party level, so its item
    // states are derived again. The set of one-offs listed stays as set_upd filled it.
    for (upd_grp_t* g : the_dlg->grps)
        g->refresh_states();
    return the_dlg;
}

void glory_dlg_open()
{
    glory_dlg_make()->run_modal(0, 0);
}
