// Memo and editable memo: a scrolling view of one mark-up text, wrapped to the view width when
// asked; the editable memo adds a caret, a selection, mouse selection, editing keys, the clipboard
// and typed text.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/clip_keep.h"
#include "gui/title_wnd.h"

// Memo style bit: wrap the text to the view width.
inline constexpr uint32_t ws_mmo_wrap = 0x100;
// Editable memo colours: selection fill, caret, frame when focused, hovered, idle.
inline constexpr uint32_t emo_sel_color = 0x803399CC;
inline constexpr uint32_t emo_caret_color = 0xFFCCCCCC;
inline constexpr uint32_t emo_frame_focus = 0xFF009AE2;
inline constexpr uint32_t emo_frame_hover = 0xFF666666;
inline constexpr uint32_t emo_frame_idle = 0xFF444444;

// Memo.
class mmo_t : public title_wnd_t {
public:
    mmo_t();
    using wnd_t::set_text;
    // Set text: the window's, then back to the top-left.
    void set_text(const Str& text, bool relayout) override;
    // Available size: the view width with wrapping (less the bar when it is or will be shown).
    sz_t avail_size() const override;
    // On text laid out: the scroll extent follows the text.
    void on_text_laid_out() override;
    // On laid out: the bars and the text's visible rectangle.
    void on_laid_out() override;
    // Content size: the text and its pads.
    sz_t content_size() const override;
    // Step y: one line.
    int32_t step_y() const override;

    // Add line: appended on a line of its own; the view goes to the bottom.
    void add_line(const Str& text);
    // Show text: as set_text with relayout, but a text that only extends the current one keeps
    // what is laid out and lays out the rest.
    void show_text(const Str& text);
    // Reset text: laid out afresh.
    void reset_text(const Str& text);
};

// Editable memo.
class emo_t : public mmo_t {
public:
    int32_t caret = 0;             // caret index 0..length
    double blink = 0;              // caret blink clock (seconds)
    int32_t sel_a = -1;            // first selected index
    int32_t sel_b = -1;            // last selected index (inclusive)
    int32_t sel_seen_a = -1;       // selection sel_rects was computed for
    int32_t sel_seen_b = -1;
    std::vector<rect_t> sel_rects; // highlight rectangles, one per line
    int32_t seen_x = 0;            // content position sel_rects was computed for
    int32_t seen_y = 0;
    int32_t max_len = 1000000000;  // longest text kept

    emo_t();
    using wnd_t::set_text;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
    void draw_imgs() override;
    void draw_pre() override;
    void draw_post() override;
    void draw_text() override;
    // Set text: cut to max_len; the caret at the end; back to the top-left.
    void set_text(const Str& text, bool relayout) override;

    // Length of the text.
    int32_t length() const { return mtext.text().len(); }
    // Has selection: 0 <= sel_a <= sel_b < length.
    bool has_sel() const { return sel_a >= 0 && sel_a <= sel_b && sel_b < length(); }
    // Delete selection: true when something was deleted.
    bool delete_sel();
    // Insert text: replaces a selection; cut to max_len; the caret after it.
    void insert_text(const Str& text);
    // Select all.
    void select_all();
    // Caret rectangle of an index (screen).
    rect_t caret_rect(int32_t index) const;
    // Index at: the character index at a screen point.
    int32_t index_at(pt_t p) const;
    // Edit key: a key press with the modifiers given.
    void edit_key(int32_t key, bool shift, bool ctrl);
    // Follow caret: scrolls so that the caret's line is inside the view.
    void follow_caret();
    // Update selection rectangles: computed again when the selection or scroll changed.
    void update_sel_rects();

private:
    // Lays the text out again after an edit.
    void relayout();
    clip_keep_t clip_;  // the clip from before draw_pre
};

// UI new memo in: a wrapped memo with the sub-panel skin and the bar always shown.
mmo_t* ui_new_mmo_in(wnd_t* parent);
// Clean memo text: lone surrogates become U+FFFD, "\r\n" and "\r" become "\n".
Str emo_clean_text(const Str& s);
// Emo drag anchor: the caret index of the press of a mouse selection (-1: none).
extern int32_t emo_drag_anchor;
