// The level-up dialog: its making, the navigation with snapshots, the result, and the entries.
#include "sheets/lvup_dlg.h"

#include <algorithm>
#include <memory>

#include "app/run_loop.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/mmo.h"
#include "gui/title_wnd.h"
#include "sheets/lv_sum.h"
#include "sheets/name_look.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/pwr_text.h"
#include "sheets/u_sheet.h"
#include "sheets/u_sheet_secs.h"
#include "units/ui/u_lvup_skls.h"
#include "units/party/u_pty_gold.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/save/u_save.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"

namespace lvup_dlg_cpp {

// The last step: the result page; the looks page before it.
constexpr int32_t step_done = lvup_n_steps - 1, step_looks = lvup_n_steps - 2;
// Widths of the middle column (the least its pages need: the looks page's alignment list is 512
// wide, beside its margins), of the side bars, and the gaps between them.
constexpr int32_t mid_w_min = 640, bar_w_max = 512, bar_w_min = 160, gap = 16;
// Height of the description panel, and the least it keeps on the looks page.
constexpr int32_t dsc_h = 220, dsc_h_looks_min = 96;
// What the looks page wants above the panel: the name and looks control and a few alignments.
constexpr int32_t looks_page_h = u_ctrl_h + 220;
// Portrait size and flags of the left bar.
constexpr int32_t face_size = 72;
constexpr uint32_t face_flags = 6;
// Sheet sections of the result page.
constexpr uint32_t sheet_flags = 1074;

lv_up_dlg_t* dlg = nullptr;           // the one dialog once made
const unit_t* kept_screen = nullptr;  // the screen unit before the run

// Text of a key.
Str tn(const char16_t* key) { return get_text(key).n; }

// Title key of a mode.
const char16_t* title_key(int32_t mode)
{
    switch (mode) {
    case lvm_new: return u"mk_pc";
    case lvm_relv: return u"s_relv";
    default: return u"s_lvup";
    }
}

// The question of a paid re-level, through the gold seam when a test set it.
bool confirm_fee(double fee)
{
    Str text;
    text.set_fmt(tn(u"s_relv_cfm").c_str(), mk_gold(fee, 0));
    return gold_confirm(text, 0x30000);
}

// The result reads better in a tall panel: the done page itself shows nothing; the looks page
// gives up some of the panel on a low screen. A panel being
// measured stands at a huge height for a moment; sized from that, the text would sit thousands of
// pixels above the screen, so only a height that fits the dialog counts (checked every frame).
void fit_dsc(lv_up_dlg_t& d, int32_t page)
{
    if (!d.dsc || !d.dsc->parent || !d.tabs_) return;
    wnd_t* mid = d.dsc->parent;
    if (mid->h <= 0 || mid->h > d.h) return;
    const int32_t room = mid->h - d.tabs_->tab_h - gap;
    int32_t want = dsc_h;
    if (page == step_done)
        want = std::max(dsc_h, room);
    else if (page == step_looks)
        // On a low screen the alignments would show one row under the control.
        want = std::clamp(room - looks_page_h, dsc_h_looks_min, dsc_h);
    if (d.dsc->h == want) return;
    d.dsc->set_size(d.dsc->w, want);
    mid->layout();
}

}  // namespace lvup_dlg_cpp

lvup_run_hooks_t& lvup_run_hooks()
{
    static lvup_run_hooks_t h;
    return h;
}

bool lvup_run_once(unit_t& u, int32_t mode)
{
    const auto& r = lvup_run_hooks().run;
    return r ? r(u, mode) : lvup_run(u, mode);
}

lv_up_dlg_t::~lv_up_dlg_t()
{
    if (lvup_dlg_cpp::dlg == this) lvup_dlg_cpp::dlg = nullptr;
}

void lv_up_dlg_t::create()
{
    namespace p = lvup_dlg_cpp;
    flags = df_ok;
    ex_fdlg2_t::create();
    set_bg(u"lv_up");
    // The side bars take their full width where the screen has room for it; on a narrower one the
    // middle column gives way down to what its pages need, then the bars.
    const int32_t bw = std::clamp((w - p::mid_w_min - 4 * p::gap) / 2, p::bar_w_min, p::bar_w_max);
    bar_l = ui_new_mmo_w(body, bw, ws_dock_left);
    bar_r = ui_new_mmo_w(body, bw, ws_dock_right);
    wnd_t* mid = ui_new_panel(body, ws_fill_w | ws_fill_h, 0, 0);
    dsc = ui_new_mmo(mid, ws_fill_w | ws_dock_bottom, p::dsc_h, nullptr);
    dsc->set_skin(u"ui/sub_bg_bdr", 0, 0);
    auto t = std::make_unique<lvup_tabs_t>();
    ui_setup_wnd(t.get(), ws_fill_w | ws_fill_h | tcs_passive, mid, nullptr, 0, 0, nullptr);
    tabs_ = ui_create_reg(std::move(t));
    tabs_->set_tab_w(std::max(48, (w - 2 * bw - 4 * p::gap) / lvup_n_steps));
    tabs_->set_tab_h(48);
    for (int32_t i = 0; i < lvup_n_steps; ++i) {
        Str icon;
        icon.set_fmt(u"ico/%s", Str(lvup_step_name(i)));
        tabs_->add_page(Str(), icon.c_str(), nullptr);
        if (li_t* it = tabs_->tab_item(i)) it->tip.set_fmt(u"$s_%s_nd", Str(lvup_step_name(i)));
    }
    rst_btn = add_btn(u"ico/rst", Str(u"$s_start_over_nd"), ws_dock_left);
    prev_btn = add_icon_caption_btn(u"ico/prev", p::tn(u"s_prev_step"), Str(u"$s_prev_step_nd"), ws_dock_left);
    next_btn = ok_btn;
    // The dialog ends only from the result page, by its own command.
    if (next_btn) next_btn->result = 0;
}

int32_t lv_up_dlg_t::cur_page() const { return tabs_ ? tabs_->cur_page() : -1; }

int32_t lv_up_dlg_t::first_page() const { return next_page(-1); }

int32_t lv_up_dlg_t::next_page(int32_t i) const
{
    for (int32_t j = std::max(i + 1, 0); j < lvup_n_steps; ++j)
        if (lvup_ctx().steps & (1 << j)) return j;
    return -1;
}

int32_t lv_up_dlg_t::prev_page(int32_t i) const
{
    for (int32_t j = std::min(i, lvup_n_steps) - 1; j >= 0; --j)
        if (lvup_ctx().steps & (1 << j)) return j;
    return -1;
}

void lv_up_dlg_t::set_tabs()
{
    if (!tabs_) return;
    for (int32_t i = 0; i < lvup_n_steps; ++i) tabs_->enable_tab(i, (lvup_ctx().steps & (1 << i)) != 0);
    tabs_->strip->refresh();
}

void lv_up_dlg_t::show_page(int32_t d)
{
    if (!tabs_ || d < 0) return;
    tabs_->nav = true;
    tabs_->select_page(d);
    tabs_->nav = false;
}

bool lvup_tabs_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_SEL_CHG && strip && sender == strip && !nav) {
        // A tab chosen by the player would skip the steps' apply and snapshots: it goes back.
        if (!reverting) {
            reverting = true;
            strip->select(cur);
            reverting = false;
        }
        return true;
    }
    return _tab_ctrl_t::on_msg(m, sender);
}

void lv_up_dlg_t::start_over()
{
    if (!given) return;
    lvup_ctx_t& c = lvup_ctx();
    work = *given;
    c.unit = &work;
    c.cls = c.cls_lv = 0;
    screen_unit = &work;
    raised = -1;
    lvup_skl_clear();
    if (mode == lvm_new) {
        u_new_pc(work);
    } else if (mode == lvm_relv) {
        u_relv_reset(work);
    } else {
        lvup_raise_lv(work, c.cls, c.cls_lv);
    }
    lvup_plan(work, c);
    set_tabs();
    if (tabs_) tabs_->clear_marks();
    if (next_btn) next_btn->enable(true);
    show_page(first_page());
}

void lv_up_dlg_t::go_next()
{
    const int32_t c = cur_page();
    if (c < 0) return;
    if (c == lvup_dlg_cpp::step_done) {
        finish();
        return;
    }
    if (!page_apply(c)) return;
    const int32_t d = next_page(c);
    if (d < 0) return;
    snaps[size_t(d)] = work;
    ctxs[size_t(d)] = lvup_ctx();
    show_page(d);
}

void lv_up_dlg_t::go_prev()
{
    const int32_t p = prev_page(cur_page());
    if (p < 0) return;
    if (p == first_page()) {
        start_over();
        return;
    }
    if (next_btn) next_btn->enable(true);
    work = snaps[size_t(p)];
    lvup_ctx() = ctxs[size_t(p)];
    set_tabs();
    show_page(p);
}

void lv_up_dlg_t::finish()
{
    if (raised >= 0 && raised < 6) ++work.abis4[size_t(raised)];
    if (given) *given = work;
    try_end(modal_ok, next_btn);
}

void lv_up_dlg_t::set_dsc(const Str& text)
{
    if (dsc) dsc->set_text(text, true);
}

void lv_up_dlg_t::show_bars()
{
    const unit_t& lu = mode == lvm_new || !given ? work : *given;
    Str l = mk_u_face_img(lu, lvup_dlg_cpp::face_flags, lvup_dlg_cpp::face_size);
    l += mk_u_lvup_line(lu);
    if (bar_l) bar_l->set_text(l, true);
    Str r;
    if (mode != lvm_new) {
        r = Str(u"\n<ico32=ico/_s_a14>\n<y=0><min_x=40>");
        r += mk_u_lvup_line(work);
    }
    if (bar_r) bar_r->set_text(r, true);
}

bool lv_up_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace p = lvup_dlg_cpp;
    const int32_t c = cur_page();
    if (c >= 0 && page_msg(c, m, sender)) return true;
    if (m.code == UI_COMMAND && sender && sender == next_btn) {
        go_next();
        return true;
    }
    if (m.code == UI_COMMAND && sender && sender == prev_btn) {
        go_prev();
        return true;
    }
    if (m.code == UI_COMMAND && sender && sender == rst_btn) {
        start_over();
        return true;
    }
    if (m.code == UI_UPDATE && sender == this) {
        p::fit_dsc(*this, c);
        const int32_t f = first_page();
        if (rst_btn) rst_btn->enable(c >= 0 && c != f);
        if (prev_btn) prev_btn->enable(prev_page(c) >= 0);
    }
    if (sender && sender == tabs_ && m.code == UI_TAB_NEW) {
        page_make(int32_t(m.a1), reinterpret_cast<wnd_t*>(m.a2));
        return true;
    }
    if (sender && sender == tabs_ && m.code == UI_TAB_SHOWN) {
        const int32_t d = int32_t(m.a1);
        page_enter(d);
        if (next_btn) {
            const bool last = d == p::step_done;
            const Str cap = p::tn(last ? u"s_done" : u"s_next_step");
            const Str tip(last ? u"$s_done_nd" : u"$s_next_step_nd");
            // Changed only when it differs: a new caption lays the button out again.
            if (next_btn->text() != cap) next_btn->set_text(cap, true);
            if (next_btn->tip_text != tip) next_btn->set_tip_text(tip);
        }
        p::fit_dsc(*this, d);
        show_bars();
        return true;
    }
    return ex_fdlg2_t::on_msg(m, sender);
}

void lv_up_dlg_t::done_enter()
{
    lvup_ctx_t& c = lvup_ctx();
    Str text;
    if (mode == lvm_new) {
        u_start_eqpt(work);
        u_new_refresh(work);
        u_rebuild(work);
        text = mk_u_sheet(work, lvup_dlg_cpp::sheet_flags);
    } else if (mode == lvm_relv) {
        work.act_bar.fill_default();
        work.recalc();
        work.hp = work.drv[drv_max_hp];
        u_rebuild(work);
        text = mk_u_sheet(work, lvup_dlg_cpp::sheet_flags);
    } else {
        work.recalc();
        work.hp = work.drv[drv_max_hp];
        if (cls_is_first_spl_lv(c.cls, c.cls_lv)) {
            // The class's first spells: prepared and refreshed whatever the cool-down rule says.
            u_rebuild_spls_only(work);
        } else {
            if (u_gen_hooks().auto_prep_spls) u_gen_hooks().auto_prep_spls(work);
            work.act_bar.add_prep_spls();
        }
        if (given) lv_change_summary(text, *given, work);
        text.append_fmt(u"\n\n<h1 c=ty m hr=c>%s</h1>", lvup_dlg_cpp::tn(u"s_end_res"));
        text += mk_u_sheet(work, lvup_dlg_cpp::sheet_flags);
    }
    set_dsc(text);
}

lv_up_dlg_t* lvup_dlg() { return lvup_dlg_cpp::dlg; }

lv_up_dlg_t* lvup_begin(unit_t& u, int32_t mode)
{
    namespace p = lvup_dlg_cpp;
    p::kept_screen = screen_unit;
    lvup_open_set(true);
    if (!p::dlg) {
        auto d = std::make_unique<lv_up_dlg_t>();
        const wnd_t& desk = ui_desktop_wnd();
        rect_t r{0, 0, desk.w, desk.h};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        p::dlg = ui_create_reg(std::move(d));
    }
    lvup_ctx() = lvup_ctx_t{};
    p::dlg->given = &u;
    p::dlg->mode = mode;
    lvup_ctx().mode = mode;
    // The level-up text reads as a sentence about the character: its name leads.
    Str t = p::tn(p::title_key(mode));
    if (mode == lvm_lvup && !u.name.empty()) {
        Str n = u.name;
        n += u" ";
        n += t;
        t = n;
    }
    p::dlg->set_title(t);
    if (p::dlg->head) p::dlg->head->set_text(t, true);
    p::dlg->start_over();
    return p::dlg;
}

bool lvup_end(int32_t result)
{
    // The given unit may go away once the run is over; the development record must not point
    // into the working unit either.
    if (lvup_dlg_cpp::dlg) {
        lvup_dlg_cpp::dlg->given = nullptr;
        if (u_dev_cur == &lvup_dlg_cpp::dlg->work) u_dev_cur_clear();
    }
    lvup_ctx() = lvup_ctx_t{};
    screen_unit = lvup_dlg_cpp::kept_screen;
    lvup_dlg_cpp::kept_screen = nullptr;
    lvup_open_set(false);
    return result == modal_ok;
}

bool lvup_run(unit_t& u, int32_t mode)
{
    lv_up_dlg_t* d = lvup_begin(u, mode);
    const int32_t r = d->run_modal(0, 0);
    return lvup_end(r);
}

bool lvup_new_pc(unit_t& u) { return lvup_run(u, lvm_new); }

int32_t lvup_while_can(unit_t& u, int32_t* cancelled)
{
    int32_t n = 0;
    while (can_lv_up(u)) {
        const int32_t before = u.lv;
        if (!lvup_run_once(u, lvm_lvup)) {
            if (cancelled) *cancelled = 1;
            break;
        }
        ++n;
        // A run that took no level would be asked again for ever.
        if (u.lv == before) break;
    }
    return n;
}

void lvup_relevel_paid(unit_t& u)
{
    const double fee = lvup_relv_fee(u);
    if (!lvup_dlg_cpp::confirm_fee(fee)) return;
    if (!pty_gold_spend(fee, true)) return;
    if (!lvup_run_once(u, lvm_relv)) pty_gold_add_ntf(fee, 0);
}

void lvup_relevel_party()
{
    std::vector<unit_t*> alive = plyr_pty().alive();
    std::vector<unit_t*> chosen;
    const auto& pick = u_pwr_q_hooks().sel_pcs_dlg_run;
    const bool ok = pick ? pick(alive, 0, 0, chosen) : sel_pcs_dlg_run(alive, chosen, 0, nullptr, 0);
    std::erase(chosen, nullptr);
    if (!ok || chosen.empty()) return;
    std::vector<double> fees;
    double total = 0;
    for (const unit_t* m : chosen) {
        fees.push_back(lvup_relv_fee(*m));
        total += fees.back();
    }
    if (!lvup_dlg_cpp::confirm_fee(total)) return;
    if (!pty_gold_spend(total, true)) return;
    for (size_t i = 0; i < chosen.size(); ++i)
        if (!lvup_run_once(*chosen[i], lvm_relv)) pty_gold_add_ntf(fees[i], 0);
}

void lvup_dlg_bind()
{
    u_lv_dev_hooks().lv_up_dlg = [](unit_t& u) { return lvup_run(u, lvm_lvup); };
    u_lv_dev_hooks().lvup_text = mk_u_lvup_line;
}
