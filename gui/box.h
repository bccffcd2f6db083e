// The standard modal boxes: confirmations, messages, long texts and help, a line or a memo of
// text, and a quantity on a track bar. Each box keeps one dialog of its own, made on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/dlg.h"
#include "gui/mmo.h"
#include "gui/edt.h"
#include "gui/trk.h"

// Box default: the value that stands for a box's default title or text.
inline constexpr int32_t box_default = 0xDEF;
// Box automatic size: a client size taken from the text.
inline constexpr int32_t box_auto_size = -888888888;

// Box text: a text argument that may be a text, none (null) or the default (0xDEF).
struct box_txt_t {
    Str s;              // the text
    bool is_def = false;   // stands for the default text
    bool is_null = false;  // none given
    box_txt_t(const Str& t) : s(t) {}
    box_txt_t(const char16_t* t) : s(t ? Str(t) : Str()), is_null(t == nullptr) {}
    box_txt_t(int32_t v) : is_def(v == box_default), is_null(v != box_default) {}
    box_txt_t(std::nullptr_t) : is_null(true) {}
    // Or: the text, or the name of the key for the default and for none.
    Str or_key(const char16_t* key) const;
};

// Box slot: the one dialog of a box and whether a run of it is going on.
struct box_slot_t {
    wnd_t* dlg = nullptr;  // the dialog (cleared when it is destroyed)
    bool busy = false;     // a modal run of it is going on
};

// Message dialog: a centred message label filling the client.
class mmo_dlg_t : public dlg2_t {
public:
    splitter_t* msg_lbl = nullptr;  // message label
    box_slot_t* home = nullptr;     // the slot that names this dialog
    ~mmo_dlg_t() override;
    void create() override;
};

// Editable memo dialog.
class emo_dlg_t : public dlg2_t {
public:
    emo_t* emo = nullptr;        // the memo
    box_slot_t* home = nullptr;  // the slot that names this dialog
    ~emo_dlg_t() override;
    void create() override;
    void on_shown() override;
};

// Input dialog: a prompt above an edit field.
class input_dlg_t : public dlg2_t {
public:
    wnd_t* prompt_lbl = nullptr;  // prompt label
    _edt_t* edt = nullptr;        // the edit field
    box_slot_t* home = nullptr;   // the slot that names this dialog
    ~input_dlg_t() override;
    void create() override;
    void on_shown() override;
};

// Track box update function: (user value 1, user value 2, bar, top label, bottom label, OK button).
using trk_update_fn_t = std::function<void(intptr_t, intptr_t, trk_t*, lbl_t*, lbl_t*, btn_t*)>;
// Track update hook: called on each update of the track box; cleared after every run.
struct trk_update_hook_t {
    trk_update_fn_t fn;  // the function (none: not called)
    intptr_t v1 = 0;     // first user value
    intptr_t v2 = 0;     // second user value
};
extern trk_update_hook_t trk_update_fn;

// Track-bar box dialog.
class a_dlg_t : public dlg2_t {
public:
    lbl_t* top_lbl = nullptr;                  // prompt above the bar
    lbl_t* bottom_lbl = nullptr;               // the formatted value below it
    _trk_t* trk = nullptr;                     // the track bar
    std::function<Str(int32_t)> value_fmt;     // value formatter
    box_slot_t* home = nullptr;                // the slot that names this dialog
    ~a_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void on_shown() override;
    // Refresh value: the update hook, then the bottom label's text.
    void refresh_value();
};

// Confirmation box: true when OK ended it.
bool z_cfm_box(const box_txt_t& text, const box_txt_t& title, int32_t flags);
// Confirmation box with button captions and tooltips (null: the defaults).
bool z_cfm2_box(const box_txt_t& text, const box_txt_t& ok_caption, const box_txt_t& ok_tip,
                const box_txt_t& cancel_caption, const box_txt_t& cancel_tip, const box_txt_t& title, int32_t flags);
// Message box: a plain dialog with a close button; the modal result.
int z_msg_box(const box_txt_t& text, const box_txt_t& title, int32_t flags);
// Message box 2: sized by client height and width (box_auto_size: from the text).
int z_msg2_box(const box_txt_t& text, const box_txt_t& title, int32_t flags, int32_t height, int32_t width,
               const box_txt_t& close_caption, const box_txt_t& close_tip);
// Text box: a mark-up text in a text view without buttons.
int z_txt_box(const box_txt_t& text, const box_txt_t& title, int32_t flags, int32_t width, int32_t height,
              int32_t close_key, int32_t font, int32_t line_spacing, int32_t padding);
// Text box 2: flags 2, font 9, line spacing 8, padding 8.
int z_txt_box2(const box_txt_t& text, const box_txt_t& title, int32_t width, int32_t height, int32_t close_key);
// Input box: a line of text; true on OK (the text replaced).
bool z_input_box(Str& text, const box_txt_t& title, const box_txt_t& prompt);
// Editable memo box: true on OK (the text replaced).
bool z_emo_box(Str& text, const box_txt_t& title);
// Track box: a quantity; true on OK (the value replaced).
bool z_trk_box(int32_t& value, int32_t lo, int32_t hi, int32_t step, const std::function<Str(int32_t)>& fmt,
               const box_txt_t& title, const box_txt_t& prompt, int32_t flags, const std::vector<Str>& labels);

// Make icon 24: "<ico24=ico/%s>".
Str mk_ico24(const Str& name);
// Make middle: "<m>%s</m>".
Str mk_mid(const Str& text);
// Make fraction: " (%d/%d)".
Str mk_frac(int32_t a, int32_t b);

// Box slot of a box by name, for tests ("cfm", "cfm2", "msg", "msg2", "txt", "input", "emo", "trk").
box_slot_t* box_slot(const char* name);
// Box forget: clears a slot that still names the dialog being destroyed.
inline void box_forget(box_slot_t* home, const wnd_t* d)
{
    if (home && home->dlg == d)
        home->dlg = nullptr;
}

// Box make once: the slot's dialog, made on the desktop, centred and hidden on first use.
template <class T>
T* box_make_once(box_slot_t& s, int32_t dflags, int32_t w, int32_t h)
{
    if (auto* d = dynamic_cast<T*>(s.dlg))
        return d;
    auto d = std::make_unique<T>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = dflags;
    d->home = &s;
    T* raw = ui_create_reg(std::move(d));
    s.dlg = raw;
    return raw;
}

// Box enter: false (with a developer message) when the slot's box is already running.
bool box_enter(box_slot_t& s, const char* name);
