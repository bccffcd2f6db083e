// The action bar: the row of square buttons at the bottom of the main screen that shows one unit's
// stored actions a page at a time. Its entries live in the unit's u_actbar_t; the bar only shows
// and edits them. The digit keys press the first ten buttons, a drag swaps two buttons or clears one.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "gui/bar.h"

class _idx_ctl_t;
class unit_t;

// Entries of the bar (id of an action-bar entry).
inline constexpr int32_t abe_grp = -4;        // an action group
inline constexpr int32_t abe_item = 5;        // use an item (a potion is chosen)
inline constexpr int32_t abe_wset = 4;        // change of weapon set
inline constexpr int32_t abe_end_cond = 423;  // end a condition on the unit
inline constexpr int32_t abe_dismiss = 424;   // dismiss a spell condition
// Uses of an action that does not count them.
inline constexpr int32_t uses_uncounted = 1000000000;
// Entries a unit keeps.
inline constexpr int32_t act_bar_ents = 80;

// Action-bar record: the entry of one button with its figures.
struct act_bar_rec_t {
    int32_t id = 0;    // entry id
    int32_t arg = 0;   // entry argument
    int32_t cd = 0;    // cool-down rounds left
    int32_t uses = 0;  // uses left (uses_uncounted: not counted)
    friend bool operator==(const act_bar_rec_t&, const act_bar_rec_t&) = default;
};

// Action bar: the bar's own operations; _act_bar_t supplies them.
class act_bar_t : public bar_t {
public:
    _idx_ctl_t* page_ctl = nullptr;   // page control: count the pages, index the page shown
    std::vector<act_bar_rec_t> recs;  // one record per button, in button order

    // Set slots: buttons per page; the buttons are made again.
    virtual void set_slots(int32_t n) = 0;
    // Slots: buttons per page.
    virtual int32_t slots() const = 0;
    // Page: the page shown (0 without a unit, -1 without whole pages).
    virtual int32_t page() const = 0;
    // Set page: clamps, stores in the unit and shows the page.
    virtual void set_page(int32_t p) = 0;
    // Turn page: the next or previous page, wrapping.
    virtual void turn_page(bool forward) = 0;
    // Refresh bar: the buttons of the page shown built again from the unit's entries (the list's
    // own refresh stays the layout).
    virtual void refresh_bar() = 0;
    // Set unit: shows another unit's bar (null: none).
    virtual void set_unit(unit_t* u) = 0;
    // Unit: the unit shown while it lives, else null.
    virtual unit_t* unit() const = 0;
    // Unit or default: the unit shown, else the shared blank unit.
    virtual unit_t& unit_or_default() const = 0;
    // Reset marks: every button shown empty; the unit is left alone.
    virtual void reset_marks() = 0;
    // Clear selection: the marking buttons unmarked and the marked index forgotten.
    virtual void clear_sel() = 0;
    // Entry at: the record of button i (a zero record outside the buttons).
    virtual act_bar_rec_t entry_at(int32_t i) const = 0;
    // Entry index: the unit's entry index of button i on the page shown (-1 outside 0..79).
    int32_t ent_index(int32_t i) const;
};

// Action bar: the concrete bar.
class _act_bar_t final : public act_bar_t {
public:
    _act_bar_t();
    ~_act_bar_t() override;

    void set_slots(int32_t n) override;
    int32_t slots() const override { return slots_; }
    int32_t page() const override;
    void set_page(int32_t p) override;
    void turn_page(bool forward) override;
    void refresh_bar() override;
    void set_unit(unit_t* u) override;
    unit_t* unit() const override;
    unit_t& unit_or_default() const override;
    void reset_marks() override;
    void clear_sel() override;
    act_bar_rec_t entry_at(int32_t i) const override;

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // No clip to the view: the hot-key strips lie below the buttons.
    void draw_pre() override;
    void draw_post() override;
    void draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    void draw_item_bg(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    void on_drop() override;
    bool can_drag(int32_t index, li_t* it) override;
    void swap_items(int32_t a, int32_t b) override;

    // Set up button: the button's mode, state, icon and tooltip from an entry.
    void setup_btn(li_t* btn, const act_bar_rec_t& e, const unit_t& u);
    // Empty button: disabled, unmarked, no icon, the empty tooltip, its record zeroed.
    void empty_btn(int32_t i);

private:
    int32_t slots_ = 20;       // buttons per page
    unit_t* unit_ = nullptr;   // unit shown (not owned)
};

// Button figures: the cool-down and the uses mark-up a button shows for its record (empty: none).
struct act_btn_figs_t {
    Str cd;    // cool-down rounds, centred
    Str uses;  // uses left, bottom right: blue, grey at 0
};
act_btn_figs_t act_btn_figs(const act_bar_rec_t& r);

// Pages of the bar: 80 entries over the buttons per page (0 for fewer than one button).
int32_t act_bar_pages(int32_t slots);
// Hot-key code of button i: "1".."9" for 0..8, "0" for 9, none after.
int32_t act_bar_key(int32_t i);
// New action bar: made under the parent with the id, 10 buttons in a window narrower than 1060
// pixels, else 20.
act_bar_t* new_act_bar(wnd_t* parent, int32_t id);
// Main UI action bar: the main screen's bar while it lives, else null.
act_bar_t* main_ui_act_bar();

// Battle scene bar message: the action bar's messages and the page keys while the battle scene
// waits for an order; true when the message is used up.
bool btl_scene_bar_msg(const ui_msg_t& m, wnd_t* sender);
// Battle order argument prompt: asks the argument of an order (the bar's choice list, else the
// rules' question); false when cancelled.
bool btl_ord_arg_prompt(unit_t& u, int32_t id, intptr_t& arg);
