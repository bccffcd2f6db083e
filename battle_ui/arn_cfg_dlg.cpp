/*
 * Lets the player change arena settings for glory points, through two modal dialogs and two track
 * boxes. arn_settings picks the setting; new values are written only after the player accepts the
 * box or dialog and arn_cfg_pay has asked its question and taken the price. A dialog fills its
 * controls from the arena state in on_show, keeps low and high in order while the player edits,
 * and pays and stores in can_close. The question and the track boxes go through arn_cfg_hooks, so
 * a set hook replaces the real box.
 */
#include "battle_ui/arn_cfg_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/run_loop.h"
#include "base/mk_state.h"
#include "base/num.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/trk.h"
#include "items/arena/arn_state.h"
#include "rules/enc.h"
#include "rules/rconst.h"
#include "units/save/u_game_vars.h"

namespace arn_cfg_cpp {

// The live dialogs, null until first opened. make_dlg fills the pointers and the destructors reset
// them, so a destroyed dialog is built anew on the next opening.
map_cfg_dlg_t* map_dlg = nullptr;
enc_lv_cfg_dlg_t* lv_dlg = nullptr;
constexpr uint32_t row_col = 0xFFEECC88;

// The value of a choice field's selected entry (0 without one).
int32_t cbo_value(const _cbo_t* c)
{
    // The item data pointer carries the integer itself, not an address, so it is cast and must not
    // be dereferenced.
    const int32_t i = c->selected();
    return i < 0 ? 0 : static_cast<int32_t>(reinterpret_cast<intptr_t>(c->item_data(i)));
}

// Selects the first entry with this value; without a match the selection stays as it was.
void select_value(_cbo_t* c, int32_t v)
{
    for (int32_t i = 0; i < c->count(); ++i)
        if (static_cast<int32_t>(reinterpret_cast<intptr_t>(c->item_data(i))) == v) {
            c->select(i);
            return;
        }
}

// The rule default of a side: the constant, or 16 / 24 when the data has none.
int32_t def_min() { return rc::btl_map_sz_min > 0 ? rc::btl_map_sz_min : 16; }
int32_t def_max() { return rc::btl_map_sz_max > 0 ? rc::btl_map_sz_max : 24; }

// Returns the dialog already in the slot, or builds a hidden, centred one and records it there.
// The slot is taken by reference so that the caller's global is updated.
template <class D>
D* make_dlg(D*& slot, const char16_t* caption)
{
    if (slot != nullptr)
        return slot;
    auto d = std::make_unique<D>();
    rect_t r{0, 0, 512, 320};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_ok_cancel;
    slot = ui_create_reg(std::move(d));
    slot->set_title(txt_by_key(caption));
    return slot;
}

}  // namespace arn_cfg_cpp

arn_cfg_hooks_t& arn_cfg_hooks()
{
    static arn_cfg_hooks_t h;
    return h;
}

bool arn_cfg_confirm(const Str& question)
{
    const auto& f = arn_cfg_hooks().confirm;
    return f ? f(question) : z_cfm_box(question, box_default, 0);
}

bool arn_cfg_trk_box(int32_t& value, int32_t lo, int32_t hi, int32_t step, const Str& title,
                     const std::vector<Str>& labels)
{
    if (const auto& f = arn_cfg_hooks().trk_box)
        return f(value, lo, hi, step, title, labels);
    return z_trk_box(value, lo, hi, step, {}, title, nullptr, 0, labels);
}

// The strict comparison keeps the earlier entry on a tie: with sizes 16, 20, 24 and a run value of
// 18, both 16 and 20 are 2 away and index 0 is returned. The differences are taken in 64 bits so
// that extreme values cannot overflow.
int32_t arn_map_sz_entry(const std::vector<int32_t>& szs, int32_t run, int32_t def)
{
    if (szs.empty())
        return -1;
    const int32_t want = run != 0 ? run : def;
    int32_t best = 0;
    for (size_t i = 1; i < szs.size(); ++i)
        if (std::llabs(int64_t{szs[i]} - want) < std::llabs(int64_t{szs[static_cast<size_t>(best)]} - want))
            best = static_cast<int32_t>(i);
    return best;
}

// The side just changed wins and the other is pulled to it: 30 and 24 become 30 and 30 if low was
// changed, otherwise 24 and 24.
void arn_range_fix(int32_t& lo, int32_t& hi, bool lo_changed)
{
    if (lo <= hi)
        return;
    if (lo_changed)
        hi = lo;
    else
        lo = hi;
}

bool arn_cfg_pay()
{
    const Str q = str_cat(text_name(u"s_cfm_post"), mk_glory_cost(arn_cfg_price));
    if (!arn_cfg_confirm(q))
        return false;
    arn_run_t& r = arn_state().run;
    // Subtracts in 64 bits and clamps, so the result cannot wrap around.
    r.glory_pts = clamp32(int64_t{r.glory_pts} - arn_cfg_price);
    return true;
}

map_cfg_dlg_t::~map_cfg_dlg_t()
{
    // Clears the global only if it still points at this object, so another instance's registration
    // survives.
    if (arn_cfg_cpp::map_dlg == this)
        arn_cfg_cpp::map_dlg = nullptr;
}

void map_cfg_dlg_t::create()
{
    using namespace arn_cfg_cpp;
    dlg2_t::create();
    client->pad = {24, 24, 24, 16};
    client->spacing = 10;
    // Static because its address is handed to the label; it stays valid after create returns.
    static const uint32_t col = row_col;
    const auto row = [&](const char16_t* key) {
        lbl_t* l = ui_new_txt_lbl(text_name(key), client, ws_dock_top | ws_fill_w, &col, 17, 24, 128, nullptr);
        _cbo_t* c = ui_new_int_cbo(rc::btl_map_szs, l, 0, 128, 24);
        c->move(160, 0);
        return c;
    };
    lo = row(u"min_sz");
    hi = row(u"max_sz");
    sq = ui_new_chk(client, text_name(u"sq_map"), Str(), ws_dock_top, 256, 24, 17, row_col);
}

void map_cfg_dlg_t::on_show()
{
    using namespace arn_cfg_cpp;
    const arn_run_t& r = arn_state().run;
    const int32_t a = arn_map_sz_entry(rc::btl_map_szs, r.map_min_sz, def_min());
    const int32_t b = arn_map_sz_entry(rc::btl_map_szs, r.map_max_sz, def_max());
    // An index of -1 means the size list is empty, and then nothing is selected.
    if (a >= 0)
        lo->select(a);
    if (b >= 0)
        hi->select(b);
    sq->ticked = (r.map_flags & 1) != 0;
    // Remembers the entries just shown, so that update_range can tell which field the player moved
    // first.
    seen_lo = lo->selected();
    seen_hi = hi->selected();
    dlg2_t::on_show();
}

void map_cfg_dlg_t::update_range()
{
    using namespace arn_cfg_cpp;
    // Must be read before the fields are rewritten below. If the low entry still equals the
    // remembered one, the high field counts as the changed one.
    const bool lo_changed = lo->selected() != seen_lo;
    int32_t a = cbo_value(lo), b = cbo_value(hi);
    arn_range_fix(a, b, lo_changed);
    select_value(lo, a);
    select_value(hi, b);
    // Stores the corrected entries, so the next change is compared with what is now displayed.
    seen_lo = lo->selected();
    seen_hi = hi->selected();
}

bool map_cfg_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_SEL_CHG && (sender == lo || sender == hi)) {
        // The base class handles the message first; the range is then corrected from the new
        // selection.
        const bool r = dlg2_t::on_msg(m, sender);
        update_range();
        return r;
    }
    return dlg2_t::on_msg(m, sender);
}

bool map_cfg_dlg_t::can_close(int32_t result, wnd_t*)
{
    if (result != modal_ok)
        return true;
    // Orders the range once more before payment, so the values stored below are never crossed.
    update_range();
    // Returning false on a declined price keeps the dialog open with nothing stored.
    if (!arn_cfg_pay())
        return false;
    arn_run_t& r = arn_state().run;
    r.map_min_sz = arn_cfg_cpp::cbo_value(lo);
    r.map_max_sz = arn_cfg_cpp::cbo_value(hi);
    // Only bit 0 holds the square-map switch; the other flag bits are kept.
    r.map_flags = sq->ticked ? (r.map_flags | 1) : (r.map_flags & ~1);
    return true;
}

enc_lv_cfg_dlg_t::~enc_lv_cfg_dlg_t()
{
    if (arn_cfg_cpp::lv_dlg == this)
        arn_cfg_cpp::lv_dlg = nullptr;
}

void enc_lv_cfg_dlg_t::create()
{
    using namespace arn_cfg_cpp;
    dlg2_t::create();
    client->pad = {24, 24, 24, 16};
    client->spacing = 10;
    lo = ui_new_trk_row(client, text_name(u"lwr_lmt"), -50, 50, 1, 0, 320, ws_dock_top);
    hi = ui_new_trk_row(client, text_name(u"upr_lmt"), -50, 50, 1, 0, 320, ws_dock_top);
    boss = ui_new_chk(client, text_name(u"apply_to_boss"), Str(), ws_dock_top, 256, 24, 17, row_col);
}

void enc_lv_cfg_dlg_t::on_show()
{
    const arn_state_t& st = arn_state();
    lo->set_value(st.enc_lv_float_d);
    hi->set_value(st.enc_lv_float_u);
    boss->ticked = st.enc_lv_float_boss != 0;
    dlg2_t::on_show();
}

bool enc_lv_cfg_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    const bool r = dlg2_t::on_msg(m, sender);
    if (m.code == UI_SEL_CHG && (sender == lo || sender == hi)) {
        int32_t a = lo->value(), b = hi->value();
        // The sender tells which track moved, so no remembered values are needed here, unlike in
        // the map dialog.
        arn_range_fix(a, b, sender == lo);
        lo->set_value(a);
        hi->set_value(b);
    }
    return r;
}

bool enc_lv_cfg_dlg_t::can_close(int32_t result, wnd_t*)
{
    if (result != modal_ok)
        return true;
    if (!arn_cfg_pay())
        return false;
    arn_state_t& st = arn_state();
    int32_t a = lo->value(), b = hi->value();
    // A last ordering before storing; if the two are crossed, the upper offset is raised to the
    // lower.
    arn_range_fix(a, b, true);
    st.enc_lv_float_d = a;
    st.enc_lv_float_u = b;
    st.enc_lv_float_boss = boss->ticked ? 1 : 0;
    return true;
}

void arn_map_cfg_open()
{
    arn_cfg_cpp::make_dlg(arn_cfg_cpp::map_dlg, u"cfg_map")->run_modal(0, 0);
}

bool arn_enc_lv_cfg_open()
{
    return arn_cfg_cpp::make_dlg(arn_cfg_cpp::lv_dlg, u"cfg_enc_lv")->run_modal(0, 0) == modal_ok;
}

bool arn_cfg_minions()
{
    // Works on a copy, so cancelling the box or declining the price leaves the limit unchanged.
    // The short-circuit asks for payment only after the box was accepted.
    int32_t v = max_enc_minions;
    if (!arn_cfg_trk_box(v, 0, 32, 4, text_name(u"cfg_minion"), {}) || !arn_cfg_pay())
        return false;
    // Clamped again because the value may come from a hook that ignores the limits.
    max_enc_minions = std::clamp(v, 0, 32);
    return true;
}

std::vector<Str> text_list_of_one(const Str& text) { return {text}; }

bool arn_cfg_mob_pty_sz()
{
    // Built on the first call and reused, so the text is looked up only once.
    static const std::vector<Str> labels = text_list_of_one(text_name(u"s_base_on_my_pty"));
    // Upper limit from the rules, or 10 when they give none.
    const int32_t top = rc::mob_pty_sz_max > 0 ? rc::mob_pty_sz_max : 10;
    int32_t v = game_vars().mob_pty_sz;
    if (!arn_cfg_trk_box(v, 0, top, 1, text_name(u"s_cfg_mob_pty_sz"), labels) || !arn_cfg_pay())
        return false;
    game_vars().mob_pty_sz = std::clamp(v, 0, top);
    return true;
}

bool arn_settings(int32_t id)
{
    switch (id) {
    case 1: {
        // The map dialog's opener returns nothing, so a confirmed change is recognised by the
        // glory spent, for example 10 before and 8 after.
        const int32_t before = arn_state().run.glory_pts;
        arn_map_cfg_open();
        return arn_state().run.glory_pts != before;
    }
    case 2: return arn_cfg_minions();
    case 3: return arn_enc_lv_cfg_open();
    case 4: return arn_cfg_mob_pty_sz();
    default: return false;
    }
}
