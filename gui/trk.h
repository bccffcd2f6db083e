// The track bar: a horizontal slider for an integer between a minimum and a maximum in fixed
// steps, drawn from skin pictures, showing its value as text, following the mouse and the keys
// and telling its owner every change the user makes (0xA034).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/btn.h"
#include "gui/wnd.h"

// Track flags (extended style bits).
inline constexpr uint32_t trkf_text_always = 0x1;     // value text shown always, not only on hover
inline constexpr uint32_t trkf_text_max = 0x2;        // the text also shows the maximum
inline constexpr uint32_t trkf_text_pct = 0x4;        // "%" after the numbers
inline constexpr uint32_t trkf_text_none = 0x10000000;// never a value text

// Track bar text colours: the row caption and the value text.
inline constexpr uint32_t trk_caption_color = 0xFFDDDDCC;
inline constexpr uint32_t trk_value_color = 0xFFF8F8EE;

// Track bar: the abstract slider with its value texts.
class trk_t : public wnd_t {
public:
    // Text callback: may rewrite the value text before it is drawn.
    using text_cb_fn = std::function<void(Str& text, int32_t value)>;

    std::vector<Str> labels;  // texts shown for the values 0, 1, 2 ... instead of the number
    Str fmt;                  // format of the value text (empty: the default text)
    text_cb_fn text_cb;       // rewrites the value text (none: kept)

    // Set range (slot 50): min, max and step; the value goes to the middle.
    virtual void set_range(int32_t lo, int32_t hi, int32_t st) = 0;
    // Set range and value (slot 51).
    virtual void set_range_value(int32_t lo, int32_t hi, int32_t v, int32_t st) = 0;
    // Set step (slot 52): the value is set again so that it lands on the step.
    virtual void set_step(int32_t st) = 0;
    // Step (slot 53).
    virtual int32_t step() const = 0;
    // Minimum (slot 54).
    virtual int32_t min() const = 0;
    // Maximum (slot 55).
    virtual int32_t max() const = 0;
    // Set value (slot 56): rounded up to the step (toward zero) and clamped to the range.
    virtual void set_value(int32_t v) = 0;
    // Value (slot 57).
    virtual int32_t value() const = 0;
    // Set percent (slot 58): the value at that percent of the range.
    virtual void set_percent(int32_t p) = 0;
    // Percent (slot 59): where the value lies in the range; 100 for an empty range.
    virtual int32_t percent() const = 0;
    // Set labels (slot 60): copies the texts.
    virtual void set_labels(const std::vector<Str>& texts);

    // Value text: the text drawn for the current value (labels, fmt, the default, then text_cb).
    Str value_text() const;
    // Step by: moves by n steps; a change notifies 0xA034 (old, new).
    void step_by(int32_t n);
};

// Concrete track bar.
class _trk_t : public trk_t {
public:
    int32_t val = 25;       // the value
    int32_t lo = 0;         // the minimum
    int32_t hi = 100;       // the maximum
    int32_t stp = 1;        // the step
    rect_t bar_rect;        // the bar inside the window, set by drawing
    rect_t thumb_rect;      // the thumb, set by drawing
    int32_t drag_x = -1;    // x of the running drag (-1: none)

    _trk_t();
    // On message: presses, drags and keys addressed to the bar while it is enabled.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Draw: background, fill, thumb and value text.
    void draw() override;

    void set_range(int32_t lo_, int32_t hi_, int32_t st) override;
    void set_range_value(int32_t lo_, int32_t hi_, int32_t v, int32_t st) override;
    void set_step(int32_t st) override;
    int32_t step() const override { return stp; }
    int32_t min() const override { return lo; }
    int32_t max() const override { return hi; }
    void set_value(int32_t v) override;
    int32_t value() const override { return val; }
    void set_percent(int32_t p) override;
    int32_t percent() const override;

    // Set from x: the value nearest to a pointer x; a change notifies 0xA034 (old, new).
    void set_from_x(int32_t px);
    // Update bar rect: the bar inside the window rectangle (8 off each side, 8 or 9 high, centred).
    void update_bar_rect();
    // Track disabled: style 0x2 or not created.
    bool trk_disabled() const { return !is_created() || has_style(ws_disabled); }

private:
    // Store range: min, max and step, with bad values mended (and a developer message).
    void store_range(int32_t lo_, int32_t hi_, int32_t st);
};

// UI new track bar: set up with the style, parent and {x, y, width, 24}, created, registered, the
// track flags ORed into ex_style.
_trk_t* ui_new_trk(wnd_t* parent, uint32_t style, uint32_t trk_flags, int32_t x, int32_t y, int32_t width);
// UI new track bar row: a 256 x 24 caption label with the bar docked at its right; the range set.
_trk_t* ui_new_trk_row(wnd_t* parent, const Str& caption, int32_t lo, int32_t hi, int32_t st, uint32_t trk_flags,
                       int32_t width, uint32_t lbl_style);
// UI new check track bar row: the same with a check box in place of the label (returned too).
_trk_t* ui_new_chk_trk_row(chk_t** out_chk, wnd_t* parent, const Str& caption, int32_t lo, int32_t hi, int32_t st,
                           uint32_t trk_flags, int32_t width, uint32_t chk_style);
