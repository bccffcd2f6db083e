// Scroll window: a window whose content may be larger than its client area, with a horizontal
// and a vertical bar driven by the wheel, the thumbs, presses on the tracks and keys.
#pragma once

#include <cstdint>

#include "gui/clip_keep.h"
#include "gui/wnd.h"

// Scroll bar thickness.
inline constexpr int32_t scroll_bar_px = 16;
// Extended style: a scroll window without visible bars (wheel and keys still scroll).
inline constexpr uint32_t wsx_no_bars = 0x8000000;

// Scroll drag active: a thumb of some scroll window is held (cleared when a button is released).
extern bool scroll_drag_active;

// Scroll window.
class scroll_wnd2_t : public wnd_t {
public:
    int32_t always_h = 0;  // always reserve and draw the horizontal bar
    int32_t always_v = 0;  // always reserve and draw the vertical bar
    int32_t need_h = 0;    // the content is wider than the view
    int32_t need_v = 0;    // the content is taller than the view
    int32_t grab_x = -1;   // held horizontal thumb: mouse distance from its left edge (-1: not held)
    int32_t grab_y = -1;   // held vertical thumb: mouse distance from its top (-1: not held)
    rect_t view;           // visible part of the client area (screen pixels)
    rect_t content;        // the content under the view: offset by the scroll, content size
    rect_t h_track;        // horizontal bar track
    rect_t v_track;        // vertical bar track
    rect_t h_thumb;        // horizontal thumb
    rect_t v_thumb;        // vertical thumb

    // On message: scrolling by wheel, thumbs, track presses and keys; never consumes.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Draw background: the base background, then the bars (unless wsx_no_bars).
    void draw_bg() override;
    // Draw pre / post: clip to the view (not for windows sized to their content both ways).
    void draw_pre() override;
    void draw_post() override;
    // View rectangle: `view`; content rectangle: `content`.
    rect_t view_rect() const override;
    rect_t content_rect() const override;
    // On moved: the six rectangles move along, keeping the scroll state.
    void on_moved(int32_t dx, int32_t dy) override;
    // On laid out: update_bars.
    void on_laid_out() override;

    // Content size (slot 50): the client size; derived classes give what they hold.
    virtual sz_t content_size() const;
    // Step x / y (slots 51, 52): 40 pixels.
    virtual int32_t step_x() const;
    virtual int32_t step_y() const;

    // Fit bars: the bar decision for a content and a view size (the view size shrinks by the bars).
    void fit_bars(int32_t cw, int32_t ch, int32_t& vw, int32_t& vh);
    // Set extent: the content size; lays the bars out and keeps the offset (clamped).
    void set_extent(int32_t w, int32_t h);
    // Update bars: set_extent with content_size (the view reset first when never laid out).
    void update_bars();
    // Scroll offsets.
    int32_t scroll_x() const { return view.x - content.x; }
    int32_t scroll_y() const { return view.y - content.y; }
    // Scroll to x / y: absolute offsets, clamped; scroll_to_y returns the new vertical thumb top.
    void scroll_to_x(int32_t x);
    int32_t scroll_to_y(int32_t y);
    // Scroll to: both offsets.
    void scroll_to(pt_t p);
    // Scroll by x / y: relative, clamped.
    void scroll_by_x(int32_t dx);
    void scroll_by_y(int32_t dy);
    // Is dragging x / y: a thumb is held.
    bool is_dragging_x() const { return grab_x != -1; }
    bool is_dragging_y() const { return grab_y != -1; }
    // Sync visible: the text object draws only what lies in the view.
    void sync_visible();
    // Drag thumb x / y: the thumb's wanted left (top) edge in screen pixels.
    void drag_thumb_x(int32_t p);
    void drag_thumb_y(int32_t p);
    // Bars shown.
    bool shows_h() const { return always_h || need_h; }
    bool shows_v() const { return always_v || need_v; }

private:
    clip_keep_t clip_;  // the clip from before draw_pre
};
