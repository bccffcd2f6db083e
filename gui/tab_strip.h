// The tab strip list: a row or column of radio items (caption, icon, tooltip) with one selection,
// the part of the list view that tab controls and tab strips use. It keeps the list view's names
// (items, sel, hot, item flags 0x100 disabled and 0x400 hidden, the frame pictures, 0xA02F) so
// that a tab control can sit on the full list view once that is in place.
#pragma once

#include <cstdint>
#include <vector>

#include "app/mtxt_text.h"
#include "gui/lv.h"
#include "gui/wnd.h"

class tex_t;


// List style bits of a strip (ex_style): a row, a column.
inline constexpr uint32_t tls_row = 0x10;
inline constexpr uint32_t tls_column = 0x20;

// Tab item: one tab.
struct tab_item_t {
    Str caption;                     // the caption (mark-up)
    Str tip;                         // the tooltip
    tex_t* icon = nullptr;           // the icon (none: no icon)
    uint32_t icon_color = 0xFFFFFFFF;// icon tint
    int32_t flags = 0;               // lif_* flags
    int32_t sel_mode = 3;            // selection mode (3: radio)
    bool marked = false;             // the marked (selected) tab
    rect_t r;                        // where the layout put it
    mtxt_t text;                     // the laid-out caption
    int32_t text_font = -1;          // font the caption was laid out in (-1: not laid out)
};

// Tab strip list: the strip of a tab control and the base of tab strips.
class tab_list_t : public wnd_t {
public:
    std::vector<tab_item_t> items;   // the tabs
    int32_t sel = -1;                // the selected tab (-1: none)
    int32_t hot = -1;                // the tab under the mouse (-1: none)
    int32_t item_w = 128;            // tab width
    int32_t item_h = 40;             // tab height
    int32_t gap = 0;                 // gap between tabs
    uint32_t sel_bg_color = 0xFFFF8C00;   // fill of the selected tab (0: none)
    uint32_t sel_frame_color = 0;    // outline of the selected tab without a picture (0: none)
    uint32_t hot_frame_color = 0x22FFFFFF;// fill of the hot tab without a picture (0: none)
    uint32_t icon_tint_sel = 0xFFFFFFFF;  // icon tint of the selected tab
    tex_t* sel_frame_skin = nullptr; // frame picture of the selected tab
    tex_t* hot_frame_skin = nullptr; // highlight picture of the hot tab
    int32_t frame_mode = 0;          // draw mode of the frame pictures (skin_* bits)

    tab_list_t();
    // On message: hover tracking; a release over an enabled tab selects it.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Draw: background, then each shown tab.
    void draw() override;
    // Is list: yes.
    bool is_list() const override { return true; }
    // Measure: the automatic width holds every shown tab in one row (or one column's width).
    void measure(sz_t& size, bool auto_w, bool auto_h) override;

    // Add item: a tab with caption, tooltip and icon; returns its index.
    int32_t add_item(const Str& caption, const Str& tip, const char16_t* icon, const uint32_t* icon_color);
    // Item: the tab at an index, none out of range.
    tab_item_t* item(int32_t i);
    // Count: the number of tabs.
    int32_t count() const { return int32_t(items.size()); }
    // Select: marks the tab (-1: none) and unmarks the others; notifies 0xA02F (previous, new)
    // when the strip is live and the selection changed.
    void select(int32_t i);
    // Set frame skins: frame pictures and colours for a tab size (the list view's rule).
    void set_frame_skins(int32_t w, int32_t h);
    // Lay out items: places the shown tabs in a row (wrapping) or a column.
    void lay_out_items();
    // Item at: the shown tab under a point, -1 for none.
    int32_t item_at(pt_t p);
    // Recolour: the marked tab's caption in one colour, the others in another.
    void recolour(uint32_t marked_colour, uint32_t other_colour);

protected:
    // Draw item: one tab.
    virtual void draw_item(tab_item_t& it, int32_t index);
};
