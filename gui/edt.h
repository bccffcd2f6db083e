// Edit field: the one-line text entry (names, numbers, search texts) with a caret, an inclusive
// selection, clipboard commands, typed text, an optional numeric mode and a maximum length.
// Positions count UTF-16 units, but the caret never stops inside a surrogate pair.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/clip_keep.h"
#include "gui/wnd.h"

// Edit field extended style bits (low byte of ex_style).
inline constexpr uint32_t ex_edt_read_only = 0x1;  // no editing, no caret, no frame
inline constexpr uint32_t ex_edt_numeric = 0x2;    // digits only, step keys, range colour
inline constexpr uint32_t ex_edt_signed = 0x4;     // the value is written with a sign
inline constexpr uint32_t ex_edt_clamp_min = 0x8;  // set_int_value clamps to min_val
inline constexpr uint32_t ex_edt_clamp_max = 0x10; // set_int_value clamps to max_val

// Colours of the field.
inline constexpr uint32_t edt_out_of_range = 0xFFEE3366;  // numeric text outside the range
inline constexpr uint32_t edt_sel_color = 0x803399CC;     // selection fill
inline constexpr uint32_t edt_caret_color = 0xFFCCCCCC;   // caret line

// Edit field: the fields and the editing operations; slots 50-55 are implemented by _edt_t.
class edt_t : public wnd_t {
public:
    int32_t min_val = 1;              // numeric range minimum
    int32_t max_val = 1000000000;     // numeric range maximum
    int32_t caret = 0;                // caret index (0: before the first character)
    double blink = 0;                 // seconds into the caret blink cycle
    int32_t sel_start = -1;           // first selected index (-1: none)
    int32_t sel_end = -1;             // last selected index, inclusive (-1: none)
    int32_t shown_val = 0;            // value seen by the last update
    int32_t shown_min = 0;            // minimum seen by the last update
    int32_t shown_max = 0;            // maximum seen by the last update
    int32_t len_max = 1000000000;     // maximum length: the text keeps indexes 0..len_max

    edt_t();

    // Max length (slot 50).
    virtual int32_t max_len() const = 0;
    // Set max length (slot 51).
    virtual void set_max_len(int32_t n) = 0;
    // Caret rectangle (slot 52): char_rect(caret).
    virtual rect_t caret_rect() const = 0;
    // Select all (slot 53): [0, length - 1] when not empty; the length.
    virtual int32_t select_all() = 0;
    // Integer value (slot 54): an optional sign and the leading digits, saturated; 0 without.
    virtual int32_t int_value() const = 0;
    // Set integer value (slot 55): clamped by the bits; false when it equals int_value.
    virtual bool set_int_value(int32_t v, bool relayout) = 0;

    // Length: the number of characters (UTF-16 units).
    int32_t length() const { return mtext.text().len(); }
    // Has selection: 0 <= sel_start <= sel_end <= length - 1.
    bool has_sel() const;
    // Clear selection.
    void clear_sel() { sel_start = sel_end = -1; }
    // Read only / numeric: the extended bits.
    bool read_only() const { return has_ex_style(ex_edt_read_only); }
    bool numeric() const { return has_ex_style(ex_edt_numeric); }
    // Character rectangle: the cell of character i on screen (past the end: after the last cell).
    rect_t char_rect(int32_t i) const;
    // Character index at: the caret index nearest a screen x.
    int32_t char_index_at(int32_t x) const;
    // Scroll to caret: moves the laid-out text so that the caret is inside the text rectangle.
    void scroll_to_caret();
    // Delete selection: erases the selected characters; false without a selection.
    bool delete_selection();
    // Insert text: at the caret, replacing a selection; numeric fields take digits only.
    void insert_text(const Str& s);
    // Selected text: the characters sel_start..sel_end ("" without a selection).
    Str selected_text() const;
    // Edit key: the key handling of a key press with the modifiers given (tests and on_msg).
    void edit_key(int32_t key, bool shift, bool ctrl);

protected:
    // Relayout: lays the text out again after an edit (and asks for a recolour).
    void relayout();
    // Snap: an index moved off the low half of a surrogate pair (down, or up when asked).
    int32_t snap(int32_t i, bool up = false) const;
    // Step numeric: the step keys of numeric mode.
    void step_numeric(int32_t key, bool shift, bool ctrl);
    // Move caret: Home, End, Left and Right with the selection rules.
    void move_caret(int32_t key, bool shift);

    bool recolour_ = true;  // the next update recolours the numeric text
};

// Edit field: the concrete class.
class _edt_t : public edt_t {
public:
    using wnd_t::set_text;
    int32_t max_len() const override;
    void set_max_len(int32_t n) override;
    rect_t caret_rect() const override;
    int32_t select_all() override;
    int32_t int_value() const override;
    bool set_int_value(int32_t v, bool relayout) override;

    // On message: editing keys, mouse, typed text and re-layouts, then the base handling.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: the numeric range colour.
    void update() override;
    // Draw: the base drawing, then the frame and the blinking caret unless read-only.
    void draw() override;
    // Draw pre / post: the content clipped to the text rectangle.
    void draw_pre() override;
    void draw_post() override;
    // Draw text: the selection fill under the text.
    void draw_text() override;
    // Set text: cut after max_len; the caret goes to the end.
    void set_text(const Str& text, bool relayout) override;
    // Available size: unlimited width unless the text is centred.
    sz_t avail_size() const override;
    // On shown: a numeric field shows min_val at its first modal showing.
    void on_shown() override;

private:
    clip_keep_t clip_;  // the clip from before draw_pre
};

// UI new edit field: set up, created and registered.
_edt_t* ui_new_edt(wnd_t* parent, uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h);
// UI allocate edit field: constructed only.
std::unique_ptr<_edt_t> ui_alloc_edt();
// Edit clean text: what typed or pasted text becomes in a one-line field: line breaks and tabs
// become spaces, other control characters go, lone surrogates become U+FFFD.
Str edt_clean_text(const Str& s);
