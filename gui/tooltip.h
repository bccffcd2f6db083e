// The one tooltip window of the program and its timing: after the mouse has rested over a window
// that has something to say, the window's answer is shown beside it, the list item or the text
// hot spot it belongs to; it goes as soon as the mouse moves onto something else, a button is
// held or the program is busy.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/ui_msg.h"
#include "base/geom.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"

// The mouse marker of an anchor: x = y = -2 places the anchor at the mouse.
inline constexpr int32_t tip_at_mouse = -2;
// Width rule that means an automatic width without limit.
inline constexpr int32_t tip_width_unlimited = 1000000000;
// Rest time in seconds before a tooltip shows.
inline constexpr double tip_rest_time = 0.2;

// Tooltip window: a window with one further set-up operation.
class tip_wnd_t : public wnd_t {
public:
    // Init tip: the tooltip set-up with the style plus automatic width and height, without the
    // z-order and the maximum width of the program's one tooltip window.
    virtual void init_tip(uint32_t style);

    // Columns: a text taller than the room is shown in columns side by side, each cut between
    // two lines, so no line is lost off the screen's foot; when more columns than the screen's
    // width holds are needed, they go on pages that the mouse wheel turns.
    int32_t col_room = 0;           // the text height a column holds (0: one column, as tall as the text)
    int32_t col_room_w = 0;         // the width the columns of a page may take
    int32_t col_w = 0;              // the width the text was laid out in when columns began (0: none)
    std::vector<int32_t> col_cuts;  // the text's y where each column starts, then its foot
    int32_t col_per_page = 0;       // columns on a page (0: every column on one page)
    int32_t col_page = 0;           // the page shown
    int32_t foot_h = 0;             // height of the page line under the columns (0: none)
    // Column gap: room between two columns.
    int32_t col_gap() const { return text_pad.l + text_pad.r; }
    // Columns count: 1 for a text shown whole in one column.
    int32_t col_count() const { return col_cuts.size() < 2 ? 1 : static_cast<int32_t>(col_cuts.size()) - 1; }
    // Page count: 1 unless the columns take pages.
    int32_t page_count() const
    {
        return col_per_page > 0 ? (col_count() + col_per_page - 1) / col_per_page : 1;
    }
    // Turn page: the next (+1) or previous (-1) page, round; false when there is one page.
    bool turn_page(int32_t by);
    // Page line: the line under the columns of a paged tooltip.
    Str page_line() const;
    sz_t avail_size() const override;
    void measure(sz_t& size, bool auto_w, bool auto_h) override;
    void draw_text() override;
};

// Tooltip column cuts: where columns of at most `room` pixels start in a text whose runs span the
// given rows ([top, bottom) each), cut only where no run crosses; the text's foot ends the list.
// A row taller than the room gets a column of its own.
std::vector<int32_t> tip_col_cuts(const std::vector<std::pair<int32_t, int32_t>>& rows, int32_t foot, int32_t room);

// Tooltip item id: the hovered item's index, set by the answering code.
extern int32_t tip_item_id;

// Tooltip pre-show hook: rewrites the record just before it is shown (the link-id resolver).
using tip_pre_show_fn = void (*)(tip_info_t& rec);
// Tooltip set pre-show: installs the hook; returns the one it replaces.
tip_pre_show_fn tip_set_pre_show(tip_pre_show_fn fn);

// Tooltip window: the program's one tooltip window, set up on first use.
tip_wnd_t& tip_wnd();
// Tooltip hide: hides the window and forgets the shown tooltip.
void tip_hide();
// Tooltip show: fills, sizes and places the tooltip window from a record.
void tip_show(tip_info_t& rec);
// Tooltip reset: empties a record (unset anchor, mode 0, the default width, no texts, keys or item).
void tip_reset(tip_info_t& rec);
// Tooltip set width: the default width of a reset record; returns the previous one.
int32_t tip_set_width(int32_t n);
// Tooltip set font: the tooltip window's font slot; returns the previous one.
int32_t tip_set_font(int32_t n);
// Tooltip set font (variant): sets the font and returns the window.
tip_wnd_t& tip_set_font_wnd(int32_t n);
// Tooltip visible: the tooltip window is shown.
bool tip_visible();
// Tooltip placement: where a tooltip of that size goes for an anchor (mouse marker already
// replaced) and a mode, kept on a screen of that size.
pt_t tip_place(const rect_t& anchor, int32_t mode, sz_t tip, sz_t screen);
// Tooltip state reset: hides the tooltip and restarts the timing (tests and a second start-up).
void tip_state_reset();
