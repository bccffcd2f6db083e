// Combo box and small input controls: the drop-down combo, the number field, the bonus spinner,
// the page index control, the group header and the image control, with their factories.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/edt.h"

// Combo separator text: shown as a separator line in the drop-down list.
inline constexpr const char16_t* cbo_sep_text = u"_SEP_";

// Combo box: a button that opens its items as a popup menu and shows the selected one.
class cbo_t : public btn_t {
public:
    int32_t popup_pos = 0;                          // drop-down position (popup_at_rect modes)
    std::vector<Str> items;                         // item texts
    std::vector<void*> item_data_v;                 // item data
    std::vector<std::pair<void*, int32_t>> item_pairs;  // item pairs
    std::vector<void*> item_data2_v;                // second item data
    std::vector<int32_t> item_on_v;                 // enabled flags
    int32_t sel = -1;                               // selected index

    cbo_t();
    virtual int32_t add_item(const Str& text, void* data, void* data2, void* pair_p, int32_t pair_i) = 0;
    virtual int32_t count() const = 0;
    virtual void clear() = 0;
    virtual void set_item_on(int32_t i, bool on) = 0;
    virtual bool item_on(int32_t i) const = 0;
    virtual void set_item_text(int32_t i, const Str& t) = 0;
    virtual Str item_text(int32_t i) const = 0;
    virtual void set_item_data(int32_t i, void* p) = 0;
    virtual void* item_data(int32_t i) const = 0;
    virtual void set_item_pair(int32_t i, void* p, int32_t v) = 0;
    virtual std::pair<void*, int32_t> item_pair(int32_t i) const = 0;
    virtual void set_item_data2(int32_t i, void* p) = 0;
    virtual void* item_data2(int32_t i) const = 0;
    virtual int32_t find_data(const void* p) const = 0;
    virtual int32_t find_data2(const void* p) const = 0;
    virtual void select(int32_t i) = 0;
    virtual int32_t selected() const = 0;

    // Set all on: every item enabled or disabled.
    void set_all_on(bool on);
    // Ensure selection: keeps an enabled selection, else the first enabled item (or none).
    void ensure_selection();
};

// Combo box: the concrete class. Index arguments out of range are ignored (reads give empty).
class _cbo_t : public cbo_t {
public:
    int32_t add_item(const Str& text, void* data, void* data2, void* pair_p, int32_t pair_i) override;
    int32_t count() const override { return int32_t(items.size()); }
    void clear() override;
    void set_item_on(int32_t i, bool on) override;
    bool item_on(int32_t i) const override;
    void set_item_text(int32_t i, const Str& t) override;
    Str item_text(int32_t i) const override;
    void set_item_data(int32_t i, void* p) override;
    void* item_data(int32_t i) const override;
    void set_item_pair(int32_t i, void* p, int32_t v) override;
    std::pair<void*, int32_t> item_pair(int32_t i) const override;
    void set_item_data2(int32_t i, void* p) override;
    void* item_data2(int32_t i) const override;
    int32_t find_data(const void* p) const override;
    int32_t find_data2(const void* p) const override;
    void select(int32_t i) override;
    int32_t selected() const override { return sel; }

    // On message: its own command opens the drop-down menu.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Draw: the button, then the arrow picture.
    void draw() override;

private:
    bool valid(int32_t i) const { return i >= 0 && i < count(); }
};

// Number field: an edit field between step buttons.
class num_ui_t : public wnd_t {
public:
    btn_t* to_min = nullptr;   // to the minimum
    btn_t* to_max = nullptr;   // to the maximum
    btn_t* plus1 = nullptr;    // +1
    btn_t* plus10 = nullptr;   // to the next ten
    btn_t* minus1 = nullptr;   // -1
    btn_t* minus10 = nullptr;  // to the previous ten
    _edt_t* edit = nullptr;    // the number

    virtual bool set_value(int32_t v) = 0;
    virtual int32_t value() const = 0;
    virtual void set_min(int32_t v) = 0;
    virtual int32_t min() const = 0;
    virtual void set_max(int32_t v) = 0;
    virtual int32_t max() const = 0;
};

// Number field: the concrete class.
class _num_ui_t : public num_ui_t {
public:
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void set_tip(const Str& text, int32_t mode) override;
    void set_tip_text(const Str& text) override;
    bool set_value(int32_t v) override;
    int32_t value() const override;
    void set_min(int32_t v) override;
    int32_t min() const override;
    void set_max(int32_t v) override;
    int32_t max() const override;
};

// Bonus spinner: a read-only signed number between minus and plus buttons.
class bns_ui_t : public wnd_t {
public:
    btn_t* minus = nullptr;  // -1
    btn_t* plus = nullptr;   // +1
    _edt_t* edit = nullptr;  // the number

    virtual bool set_value(int32_t v) = 0;
    virtual int32_t value() const = 0;
    virtual void set_min(int32_t v) = 0;
    virtual int32_t min() const = 0;
    virtual void set_max(int32_t v) = 0;
    virtual int32_t max() const = 0;
};

// Bonus spinner: the concrete class.
class _bns_ui_t : public bns_ui_t {
public:
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
    void set_tip(const Str& text, int32_t mode) override;
    void set_tip_text(const Str& text) override;
    bool set_value(int32_t v) override;
    int32_t value() const override;
    void set_min(int32_t v) override;
    int32_t min() const override;
    void set_max(int32_t v) override;
    int32_t max() const override;
};

// Page index control: a page number between left and right buttons.
class idx_ctl_t : public wnd_t {
public:
    int32_t count = 0;       // number of pages
    int32_t index = 0;       // current page
    btn_t* left = nullptr;   // previous page
    btn_t* right = nullptr;  // next page
    lbl_t* label = nullptr;  // the page number

    virtual void set_count(int32_t n) = 0;
    virtual int32_t get_count() const = 0;
    virtual void set_index(int32_t i) = 0;
    virtual int32_t get_index() const = 0;
};

// Page index control: the concrete class.
class _idx_ctl_t : public idx_ctl_t {
public:
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void set_count(int32_t n) override { count = n; }
    int32_t get_count() const override { return count; }
    void set_index(int32_t i) override { index = i; }
    int32_t get_index() const override { return index; }
};

// Group header: a caption centred between two rules.
class grp_hdr_t : public wnd_t {
public:
    grp_hdr_t();
    void draw() override;
};

// Image control: one picture, aligned or stretched.
class img_t : public wnd_t {
public:
    int32_t img_align = 0;  // 0x10000 right, 0x100000 centred; 0x20000 bottom, 0x200000 middle

    img_t() { bg_color = 0; }
    void draw_imgs() override;
    // Image rectangle: where the picture is drawn.
    rect_t img_rect() const;
};

// ---- Factories ----
_cbo_t* ui_new_cbo(wnd_t* parent, uint32_t style, int32_t w, int32_t h);
_cbo_t* ui_new_int_cbo(const std::vector<int32_t>& v, wnd_t* parent, uint32_t style, int32_t w, int32_t h);
_num_ui_t* ui_new_num(wnd_t* parent, uint32_t style, int32_t w, int32_t h);
_bns_ui_t* ui_new_bns(wnd_t* parent, uint32_t style, int32_t w, int32_t h);
_idx_ctl_t* ui_new_idx_ctl(wnd_t* parent, uint32_t style, int32_t w, int32_t h);
grp_hdr_t* ui_new_grp_hdr(wnd_t* parent, const Str& caption, uint32_t style, const uint32_t* colour, int32_t font,
                          int32_t h, int32_t w);
img_t* ui_new_img(const char16_t* name, wnd_t* parent, uint32_t style, int32_t w, int32_t h);
