// The skill attempt dialog's windows and its per-frame state.
#include <memory>

#include "app/mk_fmt.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/mmo.h"
#include "items/itm2.h"
#include "rules/skl.h"
#include "scenes/misc_enc.h"
#include "scenes/skl_op.h"
#include "sheets/u_bar.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_grids.h"

namespace skl_op_dlg_cpp {

constexpr uint32_t lbl_col = 0xFFEECC88;

// A 64 pixel slot with a 48 pixel icon, which leaves 8 pixels on each side when centred. The
// returned pointer does not own the button.
itm_btn_t* new_slot(wnd_t* parent, int32_t x, int32_t y)
{
    auto b = std::make_unique<itm_btn_t>();
    const rect_t r{x, y, 64, 64};
    ui_setup_wnd(b.get(), 0, parent, &r, 0, 0, nullptr);
    itm_btn_t* btn = ui_create_reg(std::move(b));
    btn->icon_size = 48;
    return btn;
}

// The dialog is laid out when it opens: a text or a button that changes later (a found trap turns
// the search into a disarm) is laid out here, only when it changed.
void put_text(wnd_t* w, const Str& t)
{
    // sync() calls this on every update, so the comparison keeps an unchanged text from being laid
    // out again.
    if (w && w->text() != t)
        w->set_text(t, true);
}
void put_icon_text(btn_t* b, const char16_t* icon, const Str& caption)
{
    if (!b)
        return;
    // The button makes its text from icon and caption, so the old text is saved and compared with
    // the new one. The false leaves the layout out; the set_text() below does it, and only after a
    // real change.
    const Str was = b->text();
    b->set_icon_text(icon, caption, false);
    if (b->text() != was)
        b->set_text(b->text(), true);
}
// True when the visibility changed (the row's docked buttons move then).
bool put_shown(wnd_t* w, bool on)
{
    // ws_hidden is the opposite of on, so unequal values mean the window is already as wanted:
    // hidden with on false gives true != false and returns early. A null window counts as
    // unchanged.
    if (!w || w->has_style(ws_hidden) != on)
        return false;
    w->set_visible(on);
    return true;
}

}  // namespace skl_op_dlg_cpp

void skl_op_dlg_t::create()
{
    namespace p = skl_op_dlg_cpp;
    dlg2_t::create();
    // Static because its address is passed to the labels, so the pointer stays valid after
    // create() returns.
    static const uint32_t col = p::lbl_col;
    // The middle column is centred in the 1152 pixel window, at x = 576: the title at 320 is 512
    // wide, the rate at 512 is 128 wide, the picture at 320 is 512 wide and the log at 256 is 640
    // wide. Changing a width means moving its x too.
    title_lbl = ui_new_txt_lbl(Str(), client, 0, &col, 19, 48, 512, nullptr);
    title_lbl->set_skin(u"ui/sub_title_48", 0, 0);
    title_lbl->set_pos_outer(320, 32, 0);
    rate_lbl = ui_new_txt_lbl(Str(), client, 0, &col, 20, 48, 128, nullptr);
    rate_lbl->set_skin(u"ui/li_x48_bg_b2", 0, 0);
    rate_lbl->set_tip(Str(u"$s_succ_rate"), 0);
    rate_lbl->set_pos_outer(512, 80, 0);
    pic = ui_new_img(nullptr, client, 0, 512, 256);
    pic->img_align = 0x100000 | 0x200000;
    pic->set_pos_outer(320, 144, 0);
    // Long lines (an encounter's opening) wrap: the view never scrolls sideways.
    log_view = ui_new_mmo_at(client, 256, 416, 640, 240, ws_mmo_wrap);
    skl_bar = u_bar_new_skl(client, 64, true);
    skl_bar->style |= ubs_skl_users;
    skl_bar->set_pos_outer(32, 32, 0);
    tool_slot = p::new_slot(client, 1040, 32);
    tool_lbl = ui_new_txt_lbl(Str(), client, 0, &col, 17, 32, 96, nullptr);
    tool_lbl->set_tip(Str(u"$s_tool_mod"), 0);
    tool_lbl->set_pos_outer(1024, 100, 0);
    pick_slot = p::new_slot(client, 1040, 144);
    rush_btn = add_btn(u"ico/rush", Str(u"$s_rush_nd"), ws_dock_left);
    rng_btn = add_btn(u"clss/cls_33_32", Str(u"@pwr_rng_hand"), ws_dock_left | ws_toggle);
    // Made without a caption; sync() sets icon and caption from the operation and the outcome.
    try_btn = add_icon_caption_btn(u"ico/ok", Str(), Str(), ws_dock_right);
    // Wide enough for the longest operation's name on one line.
    try_btn->set_size(288, try_btn->h);
}

bool skl_op_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_UPDATE) {
        sync();
    } else if (m.code == UI_COMMAND && sender != nullptr) {
        if (sender == try_btn) {
            // The same button tries and closes. Once success or failure is set, it ends the dialog
            // with modal_ok, which skl_op_run() records as skl_closed_ok; until then each press is
            // one try.
            if (outcome & (skl_success | skl_failure))
                try_end(modal_ok, sender);
            else
                try_once();
            return true;
        }
        if (sender == rush_btn) {
            rush();
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

// Brings the controls in line with the attempt's state. It runs on every UI_UPDATE, so texts,
// visibility and the skill panel are touched only when they differ. It also writes back: the
// ranged toggle sets ranged and dc here.
void skl_op_dlg_t::sync()
{
    namespace p = skl_op_dlg_cpp;
    const bool disarm = op == skl_op_disarm && state != skl_st_over;
    bool row = p::put_shown(rush_btn, disarm);
    if (rng_btn) {
        // put_shown() stands left of the ||, so it runs even when row is already true; the other
        // way round, a change of the rush button would skip this one.
        row = p::put_shown(rng_btn, disarm) || row;
        const int32_t uses = rng_uses();
        p::put_text(rng_btn, str_fmt(u"<c=%c>%d</c>", uses == 0 ? u'r' : u'w', uses));
        rng_btn->enable(uses != 0);
        // With no uses left, a toggle still marked counts as off, so ranged falls back to false
        // and the DC is worked out again.
        const bool on = rng_btn->has_style(ws_marked) && uses != 0;
        if (on != ranged) {
            ranged = on;
            dc = calc_dc();
        }
    }
    // One layout after both buttons, so the docked row closes up or makes room once.
    if (row && rush_btn && rush_btn->parent)
        rush_btn->parent->layout();
    if (rate_lbl)
        p::put_text(rate_lbl, str_fmt(u"<x=%d>%s<f=n4 c=ta>%%</f>", 40, rate_text()));
    if (tool_slot) {
        const bool tools = (op_f & skl_opf_tools) != 0;
        p::put_shown(tool_slot, tools);
        p::put_shown(tool_lbl, tools);
        tool_slot->bind(tool);
        tool_slot->set_tip(tool ? Str() : Str(u"$s_no_tool"), 0);
        const Str key = skl_get(skl).k;
        // %+d keeps the sign: a modifier of 2 shows as +2 and 0 as +0, while -- means that there
        // is no tool at all.
        p::put_text(tool_lbl, tool ? str_fmt(u"<ico24=ico/%s> <c=%c>%+d</c>", key, sign_colour_char(tool_bns), tool_bns)
                                   : str_fmt(u"<ico24=ico/%s> --", key));
    }
    if (pick_slot) {
        p::put_shown(pick_slot, (op_f & skl_opf_pick) != 0);
        pick_slot->bind(pick);
        pick_slot->set_tip(pick ? Str() : Str(u"$s_no_lockpick"), 0);
    }
    // The skill can change while the dialog is open, as when a search becomes a disarm; the list
    // of users is rebuilt only then.
    if (skl_bar && skl_bar->skl != skl) {
        skl_bar->skl = skl;
        u_bar_show_skl_users(skl_bar);
    }
    if (try_btn) {
        // Success is tested first and wins if both bits are set. Within it the chest comes before
        // the loot test, so a chest gets its own caption whatever its loot text holds.
        if (outcome & skl_success) {
            if (req.enc == misc_enc_bag_chest)
                p::put_icon_text(try_btn, u"ico/bag_chs_o", text_name(u"s_open_chest"));
            else if (enc && !enc->loot.empty())
                p::put_icon_text(try_btn, u"ico/bag_chs_o", text_name(u"s_loot"));
            else
                p::put_icon_text(try_btn, u"ico/ok", text_name(u"ok"));
        } else if (outcome & skl_failure) {
            p::put_icon_text(try_btn, u"ico/ok", text_name(u"ok"));
        } else {
            // Neither bit is set yet, so the button names the current operation and a press makes
            // a try.
            p::put_icon_text(try_btn, skl_ico_path(skl).c_str(), skl_op_get(op).n);
        }
    }
}
