// Feat and spell picker: a checkable tree of power groups (categories or spell rings) whose leaves
// are coloured by what the unit may do with them. Checking adds the power to the working unit at
// once, unchecking removes it, so the page that hosts the picker always sees the unit with its
// choices. The host forwards its messages to on_msg and reads complete() for its next button.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "base/str.h"

class btn_t;
class tv_t;
class unit_t;
class wnd_t;
struct ti_t;
struct ui_msg_t;

// Picker kinds.
inline constexpr int32_t pk_feats = 0;  // feats by category
inline constexpr int32_t pk_spls = 1;   // spells by ring

// Item states, each carried by its colour.
inline constexpr int32_t pks_owned = 0;    // chosen now, or held and not to be taken again
inline constexpr int32_t pks_free = 1;     // may be taken
inline constexpr int32_t pks_blocked = 2;  // requirements not met
inline constexpr int32_t pks_cls = 3;      // only a class or a grant gives it
// State colours, by state.
inline constexpr uint32_t pk_state_colors[4] = {0xFF808080, 0xFF66EE99, 0xFFEE3366, 0xFFEE9911};

// Picker hooks: the spell tables (empty: the spell-slot rules' own).
struct pwr_picker_hooks_t {
    // Known row: total spells known per ring 1..9 at a class level.
    // seam: its empty default is what the game runs, read through pk_known_row; tests set it
    std::function<std::vector<int32_t>(int32_t cls, int32_t cls_lv)> known_row;
    // To pick: spells to pick per ring 1..9 at a class level.
    // seam: its empty default is what the game runs, read through pk_to_pick; tests set it
    std::function<std::vector<int32_t>(const unit_t& u, int32_t cls, int32_t cls_lv)> to_pick;
};
// Picker hooks: the one set.
pwr_picker_hooks_t& pwr_picker_hooks();
// Picker rows: known_spls_row and spls_to_pick, or the seam's answer when a test set it.
std::vector<int32_t> pk_known_row(int32_t cls, int32_t cls_lv);
std::vector<int32_t> pk_to_pick(const unit_t& u, int32_t cls, int32_t cls_lv);

// Unit has power or equivalent: the power, or a later power of its chain ("grp").
bool u_has_pwr_eqv(const unit_t& u, int32_t id);
// Modes of mk_count_of: when a count n of m shows complete.
enum count_of_mode_t : int32_t {
    cnt_exact = 0,        // n = m
    cnt_at_most = 2,      // n <= m
    cnt_at_least = 4,     // n >= m
    cnt_some_up_to = 8,   // 0 < n <= m
};
// Count of: "n/m" coloured complete or not by the mode.
Str mk_count_of(int32_t n, int32_t m, count_of_mode_t mode);
// Item state: the index of the item's colour among the state colours, blocked when none matches.
int32_t ti_state(const ti_t* it);
// Count owned: the children of an item in the owned state.
int32_t ti_count_owned(const ti_t* it);

// Picker node: what the picker keeps of each tree item.
struct pk_node_t {
    int32_t pwr = 0;          // power id of a leaf, 0 for a group
    int32_t grp = 0;          // category or ring of a group
    uint32_t colour = 0;      // default colour (the state colour of a leaf)
    int32_t tier = 0;         // feats: the power's depth in its chain
    Str text;                 // the text laid out
};

// Feat and spell picker.
class pwr_picker_t {
public:
    tv_t* tree = nullptr;            // the tree (owned by the window tree)
    wnd_t* desc = nullptr;           // description window
    wnd_t* next = nullptr;           // next button: enabled when complete
    btn_t* show_all = nullptr;       // title-bar toggle, hidden
    int32_t kind = pk_feats;         // pk_feats or pk_spls
    int32_t cls = 0;                 // class the powers are picked for
    int32_t cls_lv = 0;              // its class level
    int32_t count = 0;               // powers to pick
    uint32_t kinds = 0;              // bit k: category k offered (feats)
    int32_t armed = 0;               // 1 once set up
    int32_t view_only = 0;           // never set
    unit_t* unit = nullptr;          // working unit
    const unit_t* given = nullptr;   // the unit before the dialog (requirement checks)
    std::vector<int32_t> chosen;     // checked power ids in check order
    std::vector<int32_t> known_lv;   // spells: total known per ring after this level
    std::vector<int32_t> pick_lv;    // spells: to pick per ring

    // Make: the tree under the parent (320 x 320, titled, checkable, with the hidden toggle).
    void make(int32_t kind, wnd_t* parent, uint32_t style);
    // Set up: stores the arguments, empties the choices, reads the spell tables, arms.
    void setup(wnd_t* desc, wnd_t* next, unit_t* u, int32_t cls, int32_t cls_lv, int32_t count, uint32_t kinds,
               const unit_t* given);
    // Enter: fill, filter, select the first free power, empty chosen, refresh, focus.
    void enter();
    // On message: the tree's and the toggle's notices; false before set-up.
    bool on_msg(const ui_msg_t& m, wnd_t* w);
    // State colour of a power for the unit.
    uint32_t state_color(int32_t id) const;
    // Can check: a leaf that is chosen, free, or held only as a link of another power.
    bool can_check(const ti_t* it) const;
    // Describe: the power's body text (or the hint) into the description window.
    void describe(int32_t id);
    // Refresh: colours, check boxes, locks, headers, completeness; toggled id renames its leaves.
    void refresh(int32_t toggled);
    // Filter: blocked leaves hidden unless show all; empty groups hidden until none is left.
    void filter(bool show_all);

    // ---- For the hosting page ----
    // Complete: the choice is exactly what the level allows (as of the last refresh).
    bool complete() const { return complete_; }
    // Apply: takes every chosen power (once per check) into another unit.
    void apply(unit_t& to) const;
    // Node of an item (null for none or the root).
    static pk_node_t* node_of(const ti_t* it);
    // Leaves of a power: every item showing it.
    std::vector<ti_t*> items_of(int32_t id) const;
    // First free: the first free leaf that is not hidden, else the first free leaf, else null.
    ti_t* first_free() const;
    // Add item: a tree item with its node (parent null: top level); pwr 0 makes an expanded group.
    ti_t* add_item(ti_t* parent, const Str& text, int32_t pwr, int32_t grp, uint32_t colour, int32_t tier);

private:
    void fill();
    void fill_feats();
    void fill_spls();
    bool feat_offered(int32_t id) const;
    void mark_item(ti_t* it, int32_t toggled);
    bool is_prereq_of_chosen(int32_t id) const;
    Str header(ti_t* grp) const;
    void set_item_text(ti_t* it, const Str& text, uint32_t colour);
    void toggled(ti_t* it);

    std::deque<pk_node_t> nodes_;  // one per tree item, addresses kept by the items
    bool complete_ = false;        // last refresh's answer
};
