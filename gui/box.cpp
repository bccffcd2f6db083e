// The standard boxes of message, text, input and quantity.
#include "gui/box.h"

#include <algorithm>

#include "app/run_loop.h"
#include "app/screen.h"
#include "base/debug_out.h"
#include "gui/dlg_lv.h"
#include "gui/ctl_fact.h"
#include "gui/wnd_seams.h"

// Callers fill this before z_trk_box. The box reads it on each refresh and empties it when the run
// ends, so it must be filled again for every run.
trk_update_hook_t trk_update_fn;

namespace box_impl {

// The least room kept between a box sized from its text and the screen's edges.
constexpr int32_t box_screen_margin = 32;

// The box slots, one per box.
box_slot_t slot_cfm, slot_cfm2, slot_msg, slot_msg2, slot_txt, slot_input, slot_emo, slot_trk;

// Text wrapped in "<m>%s</m>".
Str mid(const Str& s) { return str_fmt(u"<m>%s</m>", s); }

// Busy guard: marks a slot busy for one run.
struct busy_t {
    // Held by reference, so the slot must outlive the guard; the slots used here live at namespace
    // scope.
    box_slot_t& s;
    explicit busy_t(box_slot_t& slot) : s(slot) { s.busy = true; }
    // Clearing the mark in the destructor covers every way out of a box, early returns and
    // exceptions included. A slot left busy would refuse all later calls.
    ~busy_t() { s.busy = false; }
};

// The text-box dialog: the one-text dialog that clears its slot when destroyed.
class txt_dlg_t : public mmo_dlg2_t {
public:
    // Null until box_make_once fills it in, which box_forget allows for.
    box_slot_t* home = nullptr;  // the slot that names this dialog
    // Once the slot is cleared, the next box_make_once builds a fresh dialog instead of using a
    // dangling pointer.
    ~txt_dlg_t() override { box_forget(home, this); }
};

// The plain message dialog.
class msg_dlg_t : public dlg2_t {
public:
    box_slot_t* home = nullptr;  // the slot that names this dialog
    ~msg_dlg_t() override { box_forget(home, this); }
};

// Message font of the flags: 9, 8 or 17.
int32_t msg_font(int32_t flags)
{
    // The tests run in order of precedence: with both bits set the font is 9, not 8.
    if (flags & 0x10000000)
        return 9;
    if (flags & 0x200)
        return 8;
    return 17;
}

// Formats a message dialog by the flags; returns the text to show.
Str format_msg(mmo_dlg_t* d, const Str& text, int32_t flags)
{
    // The dialog is reused between runs, so each property is set for both values of its flag;
    // otherwise the look of the previous message would remain. The height is kept here and fitted
    // by the caller.
    d->set_size((flags & 0x80) ? 800 : 512, d->h);
    d->msg_lbl->set_font(msg_font(flags));
    int32_t p = (flags & 0x4000) ? 0 : 32;
    d->msg_lbl->text_pad = {p, p, p, p};
    int32_t in = (flags & 0x100000) ? 32 : 16;
    d->client->pad = {in, in, in, in};
    d->client->spacing = in;
    d->msg_lbl->text_flags = (flags & 0x20000) ? 0x300 : 0;
    // The caller must measure and show this returned string, not the original, or the fitted size
    // would belong to a different text.
    return (flags & 0x10000) ? mid(text) : text;
}

// The size of a message's text in the dialog's label, laid out as the label lays it out (its
// font and line spacing) within a text width and height.
sz_t measure_msg(const mmo_dlg_t* d, const Str& shown, int32_t max_w, int32_t max_h)
{
    return measure_markup_font(shown, d->msg_lbl->font, 3, max_w, max_h, uint32_t(d->msg_lbl->mtext.line_spacing));
}

// Fits a confirmation's height to its text, wrapped in the room the label has between the
// client's insets and its own.
void fit_cfm(mmo_dlg_t* d, const Str& shown)
{
    const sides_t& tp = d->msg_lbl->text_pad;
    const sides_t& in = d->client->pad;
    // format_msg must have run first, since it sets the width and both paddings used here. With
    // its defaults the text wraps at 512 - 16 - 16 - 32 - 32 = 416 pixels.
    sz_t s = measure_msg(d, shown, d->w - in.l - in.r - tp.l - tp.r, wnd_no_max);
    // The height adds up the same layers vertically: by default 32 of client insets, 64 of label
    // padding, the dialog's chrome and the measured text.
    d->set_size(d->w, in.t + in.b + d->chrome_h() + tp.t + tp.b + s.h);
}

// Runs a confirmation dialog already set up.
bool run_cfm(mmo_dlg_t* d, const Str& text, const box_txt_t& title, int32_t flags, int32_t run_flags)
{
    d->set_title(title.or_key(u"cfm"));
    Str shown = format_msg(d, text, flags);
    d->msg_lbl->set_text(shown, false);
    fit_cfm(d, shown);
    // Any result other than modal_ok counts as a refusal. run_flags is separate from flags because
    // z_cfm_box runs with 0, whereas z_cfm2_box passes its own flags on.
    return d->run_modal(run_flags, 0) == modal_ok;
}

}  // namespace box_impl

// An integer argument of 0xDEF means the default and any other integer means none; both end in the
// named text. An empty string that was really given is returned as it is.
Str box_txt_t::or_key(const char16_t* key) const { return (is_def || is_null) ? text_name(key) : s; }

box_slot_t* box_slot(const char* name)
{
    using namespace box_impl;
    const std::pair<const char*, box_slot_t*> all[] = {{"cfm", &slot_cfm},     {"cfm2", &slot_cfm2},   {"msg", &slot_msg},
                                                       {"msg2", &slot_msg2},   {"txt", &slot_txt},     {"input", &slot_input},
                                                       {"emo", &slot_emo},     {"trk", &slot_trk}};
    // Names are compared by content, and an unknown one gives null. The name itself must not be
    // null, because a string view is compared with it.
    for (const auto& [n, s] : all)
        if (std::string_view(n) == name)
            return s;
    return nullptr;
}

bool box_enter(box_slot_t& s, const char* name)
{
    // This only tests the mark; the caller sets it with a busy_t straight afterwards. The test
    // comes before the box touches its dialog, so a refused call leaves the open one unchanged.
    if (!s.busy)
        return true;
    // A nested call would run a second modal loop on a window already on the modal stack.
    debug_print_utf8(std::string("box ") + name + ": called again while it is open; refused");
    return false;
}

// ---- Dialog classes ----

mmo_dlg_t::~mmo_dlg_t() { box_forget(home, this); }

void mmo_dlg_t::create()
{
    dlg2_t::create();
    auto l = ui_new_splitter();
    ui_setup_wnd(l.get(), ws_fill_w | ws_fill_h, client, nullptr, 0, 0, nullptr);
    msg_lbl = ui_create_reg(std::move(l));
    // The font, padding and text flags are starting values that format_msg replaces on each run.
    // The colour and the line spacing stay, and measure_msg reads that spacing back so that its
    // result matches the label.
    msg_lbl->set_font(17);
    msg_lbl->text_color = 0xFFCCCCBB;
    msg_lbl->text_pad = {32, 32, 32, 32};
    msg_lbl->text_flags = 0x300;
    msg_lbl->mtext.line_spacing = 4;
}

emo_dlg_t::~emo_dlg_t() { box_forget(home, this); }

void emo_dlg_t::create()
{
    dlg2_t::create();
    auto e = std::make_unique<emo_t>();
    ui_setup_wnd(e.get(), ws_fill_w | ws_fill_h | ws_mmo_wrap, client, nullptr, 0, 0, nullptr);
    emo = ui_create_reg(std::move(e));
    emo->focus_order = 1;
}

void emo_dlg_t::on_shown()
{
    dlg2_t::on_shown();
    ui_set_focus(emo);
    // The box sets the text before the run starts, so the length is already that of the text being
    // edited and the caret lands at its end.
    emo->caret = emo->length();
}

input_dlg_t::~input_dlg_t() { box_forget(home, this); }

void input_dlg_t::create()
{
    dlg2_t::create();
    // These insets of 64 are the 128 that z_input_box takes off the dialog's width to size the
    // prompt and the field. Change both together.
    client->pad = {64, 64, 64, 64};
    client->spacing = 8;
    prompt_lbl = ui_new_pad_panel(client, ws_dock_top | ws_hcentre, 384, 32, 0, 0, 0);
    prompt_lbl->bg_color = 0;
    prompt_lbl->text_flags = 9;
    prompt_lbl->set_font(9);
    edt = ui_new_edt(client, ws_hcentre | ws_vcentre, 0, 0, 384, 32);
    edt->focus_order = 1;
}

void input_dlg_t::on_shown()
{
    dlg2_t::on_shown();
    ui_set_focus(edt);
    // The text given by the caller is selected whole, unlike in the memo dialog, where the caret
    // goes to the end.
    edt->select_all();
}

a_dlg_t::~a_dlg_t() { box_forget(home, this); }

void a_dlg_t::create()
{
    dlg2_t::create();
    uint32_t colour = 0xFFDDDDCC, none = 0;
    top_lbl = ui_new_txt_lbl(Str(), client, ws_dock_top | ws_fill_w, &colour, 17, 24, 256, &none);
    bottom_lbl = ui_new_txt_lbl(Str(), client, ws_dock_bottom | ws_fill_w, &colour, 17, 24, 256, &none);
    trk = ui_new_trk(client, ws_hcentre | ws_vcentre, 3, 0, 0, 320);
    trk->focus_order = 1;
}

bool a_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // The message still goes on to the base class after the refresh, so its own handling is not
    // cut off.
    if (m.code == UI_VALUE_CHG && sender == trk)
        refresh_value();
    return dlg2_t::on_msg(m, sender);
}

void a_dlg_t::on_shown()
{
    dlg2_t::on_shown();
    ui_set_focus(trk);
    // z_trk_box empties the bottom label before the run, so without this call no value would show
    // until the bar is first moved.
    refresh_value();
}

void a_dlg_t::refresh_value()
{
    // The hook runs first and the value is read after it, so a change the hook makes to the bar
    // shows in the label. Text the hook puts in the bottom label is replaced below; what it does
    // to the top label or the OK button stays.
    if (trk_update_fn.fn)
        trk_update_fn.fn(trk_update_fn.v1, trk_update_fn.v2, trk, top_lbl, bottom_lbl, ok_btn);
    bottom_lbl->set_text(value_fmt ? value_fmt(trk->value()) : str_fmt(u"%d", trk->value()), true);
}

// ---- Boxes ----

bool z_cfm_box(const box_txt_t& text, const box_txt_t& title, int32_t flags)
{
    using namespace box_impl;
    // A refused call returns false, which the caller cannot tell from a cancelled box.
    if (!box_enter(slot_cfm, "z_cfm_box"))
        return false;
    busy_t guard(slot_cfm);
    mmo_dlg_t* d = box_make_once<mmo_dlg_t>(slot_cfm, df_ok_cancel, 512, 320);
    return run_cfm(d, text.or_key(u"s_cfm_post"), title, flags, 0);
}

bool z_cfm2_box(const box_txt_t& text, const box_txt_t& ok_caption, const box_txt_t& ok_tip,
                const box_txt_t& cancel_caption, const box_txt_t& cancel_tip, const box_txt_t& title, int32_t flags)
{
    using namespace box_impl;
    if (!box_enter(slot_cfm2, "z_cfm2_box"))
        return false;
    busy_t guard(slot_cfm2);
    mmo_dlg_t* d = box_make_once<mmo_dlg_t>(slot_cfm2, df_ok_cancel, 512, 320);
    if (d->ok_btn) {
        d->ok_btn->set_text(ok_caption.or_key(u"ok"), true);
        d->ok_btn->set_tip_text(ok_tip.or_key(u"ok"));
        // Set on every run, in both directions, because the kept dialog would otherwise carry a
        // disabled OK button into the next question.
        d->ok_btn->enable(!(flags & 0x100));
    }
    if (d->cancel_btn) {
        d->cancel_btn->set_text(cancel_caption.or_key(u"cancel"), true);
        d->cancel_btn->set_tip_text(cancel_tip.or_key(u"cancel"));
    }
    return run_cfm(d, text.or_key(u"s_cfm_post"), title, flags, flags);
}

int z_msg_box(const box_txt_t& text, const box_txt_t& title, int32_t flags)
{
    using namespace box_impl;
    if (!box_enter(slot_msg, "z_msg_box"))
        return modal_cancel;
    busy_t guard(slot_msg);
    msg_dlg_t* d = box_make_once<msg_dlg_t>(slot_msg, df_close, 512, 256);
    // box_make_once applies its size only when it creates the dialog, so the size is set again for
    // later runs.
    d->set_size(512, 256);
    d->set_title(title.or_key(u"msg"));
    d->client->set_font(17);
    d->client->text_color = 0xFFCCCCBB;
    d->client->text_flags = (flags & 0x20000) ? 0x300 : 0;
    // The text is used directly, without or_key: a null or default argument shows an empty message
    // here rather than a named text.
    d->client->set_text((flags & 0x10000) ? mid(text.s) : text.s, false);
    return d->run_modal(0, 0);
}

int z_msg2_box(const box_txt_t& text, const box_txt_t& title, int32_t flags, int32_t height, int32_t width,
               const box_txt_t& close_caption, const box_txt_t& close_tip)
{
    using namespace box_impl;
    if (!box_enter(slot_msg2, "z_msg2_box"))
        return modal_cancel;
    busy_t guard(slot_msg2);
    mmo_dlg_t* d = box_make_once<mmo_dlg_t>(slot_msg2, df_close, 512, 576);
    d->set_title(title.or_key(u"msg"));
    Str shown = format_msg(d, text.s, flags);
    // Replaces the alignment format_msg has just chosen, as this box knows one more flag. 0x20000
    // wins when both bits are set.
    d->msg_lbl->text_flags = (flags & 0x20000) ? 0x300 : (flags & 0x40000) ? 0x102 : 0;
    const sides_t& tp = d->msg_lbl->text_pad;
    int32_t pw = tp.l + tp.r, ph = tp.t + tp.b;
    if (width == box_auto_size || height == box_auto_size) {
        // A width from the text stops at the screen's, less a margin: a longer text wraps.
        const sides_t& in = d->client->pad;
        // On a screen 1920 wide with insets of 16 this gives 1920 - 64 - 32 = 1824. The lower
        // bound of 512 keeps a usable width on a small screen.
        const int32_t most_w = std::max(512, ui_screen_size().w - 2 * box_screen_margin - in.l - in.r);
        int32_t mw = width == box_auto_size ? most_w - pw : std::max(0, width - pw);
        int32_t mh = height == box_auto_size ? wnd_no_max : std::max(0, height - ph);
        // A side given by the caller limits the measurement, so an automatic height is that of the
        // text wrapped at the fixed width. A given size smaller than the padding is clamped to 0
        // rather than going negative.
        sz_t s = measure_msg(d, shown, mw, mh);
        // With label padding of 64 in all, a text 600 wide gives 664, while one 100 wide gives 164
        // and is raised to 512. The height works the same way with a floor of 320.
        if (width == box_auto_size)
            width = std::max(512, pw + s.w);
        if (height == box_auto_size)
            height = std::max(320, ph + s.h);
    }
    d->msg_lbl->set_text(shown, false);
    d->fit_client(width, height);
    if (d->cancel_btn) {
        if (!close_caption.is_null)
            d->cancel_btn->set_text(close_caption.s, true);
        if (!close_tip.is_null)
            d->cancel_btn->set_tip_text(close_tip.s);
    }
    return d->run_modal(0, 0);
}

int z_txt_box(const box_txt_t& text, const box_txt_t& title, int32_t flags, int32_t width, int32_t height,
              int32_t close_key, int32_t font, int32_t line_spacing, int32_t padding)
{
    using namespace box_impl;
    if (!box_enter(slot_txt, "z_txt_box"))
        return modal_cancel;
    busy_t guard(slot_txt);
    txt_dlg_t* d = box_make_once<txt_dlg_t>(slot_txt, 0, width, height);
    d->set_size(width, height);
    d->set_title(title.or_key(u"msg"));
    // Copied afresh on each run, so a log-like text shown with bit 0 does not make a later help
    // text, which passes flags 2, stick to its end.
    d->stick_to_end = flags & 1;
    // The text view is made wrapped; the flag asks for it too and never takes it away.
    if (flags & 4)
        d->mmo->style |= ws_mmo_wrap;
    d->mmo->set_font(font);
    d->mmo->mtext.line_spacing = line_spacing;
    d->mmo->text_pad = {padding, padding, padding, padding};
    d->mmo->set_text(text.s, false);
    return d->run_modal(0, close_key);
}

int z_txt_box2(const box_txt_t& text, const box_txt_t& title, int32_t width, int32_t height, int32_t close_key)
{
    return z_txt_box(text, title, 2, width, height, close_key, 9, 8, 8);
}

std::function<void(int, const Str&, bool)>& help_box_hook()
{
    // Built on the first call and shared from then on. Callers get a reference, so assigning to
    // the result installs a hook and assigning an empty function brings the box back.
    static std::function<void(int, const Str&, bool)> hook;
    return hook;
}

// Both help paths end in the same box; tests may take the text instead.
void help_box_show(int kind, const Str& text, bool small)
{
    if (const auto& f = help_box_hook()) {
        // The kind reaches only the hook: 0 from ui_show_help and 1 from ui_show_text_help. The
        // box itself looks the same for both.
        f(kind, text, small);
        return;
    }
    z_txt_box(text, box_txt_t(text_name(u"s_hlp")), 2, small ? 640 : 960, small ? 400 : 800, 0, 9, 8, 8);
}

void ui_show_help(const Str& markup, bool small) { help_box_show(0, markup, small); }

void ui_show_text_help(const Str& text, bool small) { help_box_show(1, text, small); }

bool z_input_box(Str& text, const box_txt_t& title, const box_txt_t& prompt)
{
    using namespace box_impl;
    if (!box_enter(slot_input, "z_input_box"))
        return false;
    busy_t guard(slot_input);
    input_dlg_t* d = box_make_once<input_dlg_t>(slot_input, df_ok_cancel, 512, 256);
    d->set_title(title.or_key(u"def_input_dlg_title"));
    // A default argument (0xDEF) carries an empty string, so it counts as no prompt, just like
    // null.
    bool has_prompt = !prompt.is_null && !prompt.s.empty();
    int32_t dw = has_prompt ? 960 : 512;
    d->set_size(dw, has_prompt ? 800 : 256);
    // The client's insets of 64 on both sides come off: 960 leaves 832 with a prompt, and 512
    // leaves 384 without one.
    int32_t inner_w = dw - 128;
    if (has_prompt) {
        sz_t s = measure_markup(prompt.s, 0, 3, wnd_no_max, wnd_no_max);
        d->prompt_lbl->set_size(inner_w, s.h);
        d->prompt_lbl->set_text(prompt.s, false);
        d->prompt_lbl->set_visible(true);
        // The old layout bits are cleared first because the same field may have been centred by an
        // earlier run without a prompt; the other branch undoes the docking in the same way.
        d->edt->style = (d->edt->style & ~ws_layout_mask) | ws_dock_top | ws_hcentre;
        d->edt->set_font(9);
    } else {
        d->prompt_lbl->set_size(inner_w, 32);
        d->prompt_lbl->set_text(Str(), false);
        d->prompt_lbl->set_visible(false);
        d->edt->style = (d->edt->style & ~ws_layout_mask) | ws_hcentre | ws_vcentre;
        d->edt->set_font(7);
    }
    d->edt->set_size(inner_w, 32);
    d->edt->set_text(text, false);
    // On any other ending the caller's text stays untouched, since it is written only below this
    // test.
    if (d->run_modal(0, 0) != modal_ok)
        return false;
    text = d->edt->text();
    return true;
}

bool z_emo_box(Str& text, const box_txt_t& title)
{
    using namespace box_impl;
    if (!box_enter(slot_emo, "z_emo_box"))
        return false;
    busy_t guard(slot_emo);
    emo_dlg_t* d = box_make_once<emo_dlg_t>(slot_emo, df_ok_cancel, 512, 384);
    d->set_size(512, 384);
    d->set_title(title.or_key(u"msg"));
    d->emo->set_text(text, false);
    if (d->run_modal(0, 0) != modal_ok)
        return false;
    text = d->emo->text();
    return true;
}

bool z_trk_box(int32_t& value, int32_t lo, int32_t hi, int32_t step, const std::function<Str(int32_t)>& fmt,
               const box_txt_t& title, const box_txt_t& prompt, int32_t flags, const std::vector<Str>& labels)
{
    using namespace box_impl;
    if (!box_enter(slot_trk, "z_trk_box"))
        return false;
    busy_t guard(slot_trk);
    // The update hook serves one run only, whatever way the run ends.
    struct clear_hook_t {
        // Declared after the busy guard and so destroyed before it: the hook is empty by the time
        // the slot is free again. A refused call returns earlier and leaves the hook of the
        // running box alone.
        ~clear_hook_t() { trk_update_fn = {}; }
    } clear_hook;
    a_dlg_t* d = box_make_once<a_dlg_t>(slot_trk, df_ok_cancel, 512, 256);
    d->set_size(512, 256);
    d->set_title(title.or_key(u"s_sel_qty"));
    // The low seven bits are the bar's style, with 3 standing in for none: flags 0x81 give 1 and
    // flags 0x80 give 3. Bits 0x80 and 0x100 lie outside the mask and align the two labels below.
    d->trk->ex_style = uint32_t((flags & 0x7F) ? (flags & 0x7F) : 3);
    d->trk->set_range_value(lo, hi, value, 1);
    d->trk->set_step(step);
    d->trk->set_labels(labels);
    d->top_lbl->text_flags = (flags & 0x80) ? 0x201 : 0x300;
    d->top_lbl->set_text(prompt.is_null ? Str() : prompt.s, false);
    d->bottom_lbl->text_flags = (flags & 0x100) ? 0x201 : 0x300;
    d->bottom_lbl->set_text(Str(), false);
    // Assigned on every run, so an empty formatter replaces the previous one and refresh_value
    // falls back to the plain number.
    d->value_fmt = fmt;
    if (d->run_modal(0, 0) != modal_ok)
        return false;
    value = d->trk->value();
    return true;
}

Str mk_ico24(const Str& name) { return str_fmt(u"<ico24=ico/%s>", name); }
Str mk_mid(const Str& text) { return box_impl::mid(text); }
// The leading space lets the result be appended straight to a name: 3 and 10 give " (3/10)".
Str mk_frac(int32_t a, int32_t b) { return str_fmt(u" (%d/%d)", a, b); }
