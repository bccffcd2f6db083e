// The message log: two stores of text (battle and adventure), writers that gather a pending text
// with line breaks and indentation and flush it into the bound store and view, the log view with
// its size modes, the small tool bar beside it and the full log dialog.
#pragma once

#include <cstdint>

#include "gui/dlg_lv.h"
#include "gui/mmo.h"

class wnd_t;
struct ui_msg_t;

// Adventure log: the adventure store.
extern Str adv_log;
// Battle log: the battle store.
extern Str btl_log;
// Log pending: the text writers append to while logging is on.
extern Str log_pending;
// Log discard: where writers append while logging is off.
extern Str log_discard;
// Log on: the logging switch.
extern bool log_on;
// Log level: the indentation level (four spaces each).
extern int32_t log_level;

// Log append function: shows flushed text in the bound view (plain or stepping one frame).
using log_append_fn = void (*)(const Str& text, wnd_t* view, wnd_t* panel);

// Log binding: the store that receives flushed text, its view, its tool bar and the append function.
struct log_binding_t {
    Str* store = &adv_log;          // the store (never null)
    wnd_t* view = nullptr;          // the text view (none: nothing shown)
    wnd_t* panel = nullptr;         // the log tool bar
    log_append_fn append = nullptr; // the append function (none: does nothing)
};
// Log bound: the current binding.
log_binding_t& log_bound();

// Log buffer: log_pending while logging is on, else log_discard.
Str& log_buf();
// Log add: appends a non-empty text and flushes.
void log_add(const Str& text);
void log_add(const char16_t* text);
// Log flush: the pending text into the bound store and view; empties the buffer first.
void log_flush();
// Log new line: a line break and four spaces per indentation level.
void log_nl();
// Log end line: log_nl unless the buffer is empty or already ends in a line break.
void log_end_line();
// Log indent / outdent: one level more or less (writers pair them).
void log_indent();
void log_outdent();
// Log enable: the logging switch.
void log_enable(bool on);

// Log plain append: a new line in the view when it is a memo.
void log_append_plain(const Str& text, wnd_t* view, wnd_t* panel);
// Log stepping append: the plain append, then one frame.
void log_append_step(const Str& text, wnd_t* view, wnd_t* panel);
// Log step frame hook: the frame the stepping append runs (step_frame; tests count it).
using log_step_fn = bool (*)();
// seam: its default runs the step frame, read through log_append_step; tests count it
log_step_fn& log_step_hook();

// Log bind adventure: view, panel, plain append, store (null: adv_log).
void log_bind_adv(wnd_t* view, wnd_t* panel, Str* store);
// Log bind battle: view, panel, stepping append, store (null: adv_log).
void log_bind_btl(wnd_t* view, wnd_t* panel, Str* store);
// Log push: saves the binding (one level) and binds the new one with the plain append.
void log_push(wnd_t* view, wnd_t* panel, Str* store);
// Log pop: the saved view, panel and store (adv_log when none) with the plain append.
void log_pop();
// Log store clear: empties the bound store and the bound view's text.
void log_store_clear();
// Log view clear: empties the bound view's text only.
void log_view_clear();
// Log view refresh: the whole bound store in the bound view again.
void log_view_refresh();
// Log view top: the bound view to the top when it has a vertical thumb.
void log_view_top();
// Log scroll end: a view to its end when it has a vertical thumb.
void log_scroll_end(wnd_t* view);
// Log panel alpha: the view's row background, black at log_ln_bg_a percent (0 outside 1..100).
void log_panel_alpha(wnd_t* view);
// Log row background colour of a percentage: black with alpha p * 255 / 100, 0 outside 1..100.
uint32_t log_row_bg(int32_t pct);
// Log reset: empty stores and buffers, logging on, level 0, the initial binding (tests, new runs).
void log_reset();
// Log install: notices hand their log lines to log_add.
void log_install();

// Log memo: the log view with its size modes (1 ten lines, 2 five lines, 3 fill the parent).
class log_mmo_t : public mmo_t {
public:
    int32_t size_mode_ = 2;  // the current mode
    int32_t prev_mode = 2;   // the last mode other than 3

    log_mmo_t();
    // Set size mode (slot 55): mode and style; with relayout the parent lays out and the view ends.
    virtual void set_size_mode(int32_t mode, bool relayout) = 0;
    // Size mode (slot 56).
    virtual int32_t size_mode() const = 0;
    // Toggle full (slot 57): 3 back to prev_mode, other modes to 3, with relayout.
    virtual void toggle_full() = 0;
};

// Log memo, concrete.
class _log_mmo_t : public log_mmo_t {
public:
    void set_size_mode(int32_t mode, bool relayout) override;
    int32_t size_mode() const override { return size_mode_; }
    void toggle_full() override;
    // Paint: mouse-through views are transparent but for their text and row backgrounds.
    void paint() override;
    // Draw text: at full alpha.
    void draw_text() override;
};

// Log view new: a _log_mmo_t in the parent, created and registered, size mode 1 without relayout.
_log_mmo_t* log_view_new(wnd_t* parent);

class lv_t;

// Log key: the key that opens and closes the log ("z").
extern int32_t log_key;

// Log tool bar item indices.
inline constexpr int32_t log_pi_top = 0;      // scroll to the top
inline constexpr int32_t log_pi_end = 1;      // scroll to the end
inline constexpr int32_t log_pi_pg_up = 2;    // one page up
inline constexpr int32_t log_pi_pg_down = 3;  // one page down
inline constexpr int32_t log_pi_dlg = 5;      // the log dialog
inline constexpr int32_t log_pi_menu = 6;     // the popup
// Log popup commands.
inline constexpr int32_t log_pm_copy = 1;   // copy the view's text
inline constexpr int32_t log_pm_show = 2;   // show or hide the view
inline constexpr int32_t log_pm_clear = 3;  // empty the view
inline constexpr int32_t log_pm_alpha = 4;  // the row background opacity

// Log panel new: the log tool bar docked at the bottom of the parent.
lv_t* log_panel_new(wnd_t* parent);
// Log panel on command: the scenes' command messages (scroll enabling, keys, items, popup).
void log_panel_on_cmd(const ui_msg_t& m, wnd_t* sender);
// Log panel command: one popup command on a view.
void log_panel_cmd(int32_t cmd, wnd_t* view);
// Log copy: a view's text as plain text on the clipboard and a notice of the characters copied.
void log_copy(const wnd_t* view);

// Log dialog show: the log dialog on a store (null: adv_log) run modally; its result.
int log_dlg_show(Str* store);

class btn_t;

// Log dialog: the whole of a store with copy, clear and (in adventure mode) store switching.
class log_dlg_t : public mmo_dlg2_t {
public:
    btn_t* copy_btn = nullptr;   // copy the text
    btn_t* clear_btn = nullptr;  // clear the shown store
    btn_t* btl_btn = nullptr;    // switch to the battle log
    btn_t* adv_btn = nullptr;    // switch to the adventure log
    wnd_t* sep = nullptr;        // separator before the store buttons
    Str* shown = nullptr;        // the store shown

    ~log_dlg_t() override;
    // Create: the text frame sticking to its end, then the button row.
    void create() override;
    // On message: copy, clear after confirmation, store switching.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: copy and clear only with text; the shown store's button marked in adventure mode.
    void update() override;
    // Switch to: a store's picture, title and text.
    void switch_to(Str* store);
};

// Log dialog prepare: the one log dialog (made on first use), its store buttons by the game mode,
// switched to the store (null: adv_log).
log_dlg_t* log_dlg_prepare(Str* store);
// Log confirm clear: asks before the log dialog clears a store (flags of the confirmation box).
using log_confirm_fn = bool (*)(uint32_t flags);
// seam: its default opens the confirmation box, read through log_clear_ok; replaced by LogDlgTest
log_confirm_fn& log_confirm_clear();
// Log clear ok: the player agrees to clear a store (the seam, or the confirmation box when a test
// emptied it).
bool log_clear_ok(uint32_t flags);
