/*
 * Runs one skill attempt from request to reward. skl_op_run() takes the kept dialog, points the
 * log at it, sets up the request, runs it modally, then reads the outcome bits and gives the
 * encounter's loot on success. The show_ methods are overrides of the attempt's display calls:
 * they only change controls and play sounds or effects, and leave the outcome alone. Two hooks,
 * each read at every call, can replace the modal run and the choice of who rushes; while they are
 * null the default functions run.
 */
#include "scenes/skl_op.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/cbo.h"
#include "gui/kept_dlg.h"
#include "gui/log.h"
#include "gui/mmo.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "items/itm_spec.h"
#include "rules/skl.h"
#include "scenes/misc_enc.h"
#include "sheets/pcs_sel_dlg.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itms_dlg.h"

namespace skl_op_cpp {

skl_op_dlg_t* the_skl_dlg = nullptr;
bool last_wiped = false;  // the last run left nobody alive

constexpr uint32_t title_col = 0xFFEECC88;  // target text
constexpr uint32_t warn_col = 0xFFFF5040;   // a trap that went off

int32_t default_modal(skl_op_dlg_t& d) { return d.run_modal(0, 0); }

// The text with its first letter in capitals (Basic Latin and Latin-1, whose lower case letters
// stand 0x20 above their capitals, the division sign aside).
Str upper_first(const Str& s)
{
    Str out(s);
    const char16_t c = out.empty() ? u'\0' : out.at(0);
    // For example 0xE9 becomes 0xC9. 0xF7 is skipped because it would turn into 0xD7, the
    // multiplication sign, and 0xFF because its capital lies outside Latin-1. An empty text gives
    // c = 0, which matches neither range, so set_at() is not reached.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        out.set_at(0, static_cast<char16_t>(c - 0x20));
    return out;
}

bool default_expose(bool all, std::vector<unit_t*>& out)
{
    if (all) {
        // Refusing the box returns false and leaves out as it was, so the caller must check the
        // result before using the list.
        if (!z_cfm_box(txt_by_key(u"s_rush_cfm"), text_name(u"s_rush"), 0))
            return false;
        out = plyr_pty().alive();
        return true;
    }
    // A fallen member cannot rush past anything: only the living are offered.
    const Str title = text_name(u"s_rush");
    return sel_pcs_dlg_run(plyr_pty().alive(), out, spf_first, &title, 0);
}

// The DC text: shown, or hidden for a roll taken in secret.
Str dc_text(int32_t dc, bool hidden)
{
    return hidden ? text_name(u"s_dc_hid") : str_fmt(text_name(u"s_dc_f").c_str(), dc);
}

}  // namespace skl_op_cpp

skl_op_dlg_t* skl_op_dlg() { return skl_op_cpp::the_skl_dlg; }

skl_op_modal_fn& skl_op_modal_hook()
{
    // Returned by reference, so assigning to the call's result sets the hook. It then stays set
    // for later runs until it is assigned null.
    static skl_op_modal_fn fn = nullptr;
    return fn;
}

int32_t skl_op_modal(skl_op_dlg_t& dlg)
{
    const skl_op_modal_fn fn = skl_op_modal_hook();
    return fn ? fn(dlg) : skl_op_cpp::default_modal(dlg);
}

skl_op_expose_fn& skl_op_expose_hook()
{
    static skl_op_expose_fn fn = nullptr;
    return fn;
}

bool skl_op_expose(bool all, std::vector<unit_t*>& out)
{
    const skl_op_expose_fn fn = skl_op_expose_hook();
    return fn ? fn(all, out) : skl_op_cpp::default_expose(all, out);
}

bool skl_op_wiped() { return skl_op_cpp::last_wiped; }

void skl_op_dlg_t::show_title(const Str& target, uint32_t colour)
{
    if (!title_lbl)
        return;
    // A lock's word stands mid-sentence elsewhere ("very simple lock"); here it opens the heading.
    const Str body = str_fmt(u"<c=#%08x>%s</c>  <f=n5>%s</f>", colour, skl_op_cpp::upper_first(target),
                             skl_op_cpp::dc_text(dc, (op_f & skl_opf_hidden) != 0));
    // Measured as the label lays it out (its own font and flags), then moved to the centre.
    title_lbl->set_text(body, true);
    // The first set_text() has no offset, so the bounds give the bare width; the second puts the
    // offset in front. With a text rectangle 480 wide and a text 300 wide, x is (480 - 300) / 2 =
    // 90. A text wider than the label starts at 0 instead of a negative offset.
    const int32_t w = title_lbl->mtext.bounds().w;
    title_lbl->set_text(str_fmt(u"<x=%d>%s", std::max(0, (title_lbl->text_rect().w - w) / 2), body), true);
}

void skl_op_dlg_t::show_enc()
{
    if (pic)
        pic->set_img_name(str_cat(Str(u"misc/"), enc->k).c_str(), nullptr);
}

void skl_op_dlg_t::show_op(const skl_op_t& rec, const Str& target)
{
    show_title(target, skl_op_cpp::title_col);
    set_title(rec.n);
    // The operation's picture is only a fallback: it is loaded while the control holds no image,
    // so one set earlier by show_enc() stays.
    if (pic && pic->img == nullptr)
        pic->set_img_name(str_cat(Str(u"misc/"), rec.k).c_str(), nullptr);
}

void skl_op_dlg_t::show_trap_fired()
{
    set_title(text_name(u"s_trap_tgred"));
    show_title(req.itm->disp_name(), skl_op_cpp::warn_col);
}

void skl_op_dlg_t::show_trying(bool on)
{
    // on means a try is running, and the button is disabled for that time so that it cannot start
    // another.
    if (try_btn)
        try_btn->enable(!on);
}

void skl_op_dlg_t::show_try_start(const skl_t& sk)
{
    play_sound(sk.k.c_str(), 0);
    // A 256 pixel square centred on the picture: for one 512 by 256 it starts 128 to the right of
    // the picture's left edge and level with its top.
    if (pic)
        ani_play_fx(sk.k, {pic->x + pic->w / 2 - 128, pic->y + pic->h / 2 - 128, 256, 256},
                    skl == fid::skl_skl_spot ? 66050u : 65794u);
}

void skl_op_dlg_t::show_try_result(const skl_t& sk, bool ok)
{
    play_sound(str_cat(sk.k, Str(ok ? u"_succ" : u"_fail")).c_str(), 0);
}

rect_t skl_op_dlg_t::trap_rect() const { return pic ? pic->rect() : rect_t{}; }

skl_op_dlg_t* skl_op_dlg_make()
{
    using namespace skl_op_cpp;
    if (!the_skl_dlg) {
        auto d = std::make_unique<kept_dlg_t<skl_op_dlg_t>>(&the_skl_dlg);
        rect_t r{0, 0, 1152, 800};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_close;
        // Ownership moves to ui_create_reg(); the_skl_dlg is a plain pointer, and while it is set
        // later calls return the same window.
        the_skl_dlg = ui_create_reg(std::move(d));
    }
    return the_skl_dlg;
}

int32_t skl_op_run(const skl_req_t& r)
{
    using namespace skl_op_cpp;
    skl_op_dlg_t* d = skl_op_dlg_make();
    d->log_store = Str();
    // Pushed before setup(), so that lines logged during the setup already belong to this run.
    // Each push needs the log_pop() below.
    log_push(d->log_view, nullptr, &d->log_store);
    log_view_clear();
    d->setup(r);
    const int32_t res = skl_op_modal(*d);
    // Added to the bits already there, so a caller can tell a dialog closed through modal_ok from
    // one closed another way and still see success or failure.
    if (res == modal_ok)
        d->outcome |= skl_closed_ok;
    log_flush();
    log_pop();
    // Taken before the loot is given, and kept for skl_op_wiped() until the next run replaces it.
    last_wiped = d->wiped || !plyr_pty().any_alive();
    const int32_t out = d->outcome;
    const misc_enc_t& e = *d->enc;
    // Loot depends on the success bit alone, not on skl_closed_ok: a won attempt pays out however
    // the dialog was closed.
    if ((out & skl_success) && !e.loot.empty()) {
        std::vector<itm2_t> got;
        const std::string_view loot(e.loot.c_str());
        // Two reserved words draw random loot scaled by the request; any other text is parsed as
        // an item list.
        if (loot == "rd_treasure")
            treasure(got, r.lv, r.pty_n, r.rwd_pct);
        else if (loot == "rd_cmn_res")
            rnd_common_res(got, r.lv, r.rwd_pct);
        else
            parse_item_list(e.loot.c_str(), got);
        play_sound(u"gain_treasure", 0);
        itms_got_dlg(got, 31, Str(), Str());
    }
    return out;
}
