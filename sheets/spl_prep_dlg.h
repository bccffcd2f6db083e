// The spell preparation dialog: the party's prepared casters fill their spell slots. A unit bar
// chooses the character, a class bar one of its preparing classes; the slot grid (one row per
// spell level) edits the class's prepared spells in place and the learned grid offers the spells
// to put into the selected slot row.
#pragma once

#include <cstdint>

#include "gui/dlg.h"
#include "gui/lv.h"
#include "sheets/spl_slots.h"

class bar_t;
class menu_t;
class u_bar_t;
class unit_t;

// Spell grid: cells of rows of spells, columns across, one row per spell level.
class spl_lv_t : public lv_t {
public:
    const spl_rows_t* src = nullptr;  // the rows shown (row = spell level - 1)
    int32_t row_frame = 0;            // 1: a frame around the current item's row
    int32_t usable = 1000000000;      // the highest row whose spells may be used; higher rows dim
    int32_t room_cols = 0;            // the least columns the window keeps room for

    spl_lv_t();
    // Cell: the value at (index mod columns, index / columns); -1 where the row has no entry.
    int32_t cell(int32_t index) const;
    // Columns of the grid (0 before sizing).
    int32_t cols() const { return grid_cols; }
    // Size to: cols x rows cells, the selection and hot item kept when still inside.
    void size_to(int32_t cols, int32_t rows);
    void draw_bg() override;
    void draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    void item_text(Str& out, li_t* it, int32_t index) override;
};
// Spell grid new: a grid with that title (title height 48).
spl_lv_t* spl_lv_new(wnd_t* parent, uint32_t style, const Str& title);

// Spell slots dialog.
class spl_slots_dlg_t : public dlg2_t {
public:
    u_bar_t* units = nullptr;      // the casters
    bar_t* clss = nullptr;         // the unit's preparing classes
    spl_lv_t* learned = nullptr;   // the spells the unit can use in the class
    spl_lv_t* slots = nullptr;     // the class's prepared slots
    btn_t* clr_sel = nullptr;      // clears the selected slot row
    btn_t* clr_all = nullptr;      // clears every slot
    spl_rows_t learned_rows;       // the learned grid's rows
    spl_rows_t* slot_rows = nullptr;  // the unit's "prep_spls" rows of the class, or the empty rows

    ~spl_slots_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void on_shown() override;
    void on_cfg() override;

    // The unit of the unit bar's selected item (a placeholder when none).
    unit_t* unit() const;
    // Fill classes: the class bar from the unit's preparing classes, the first selected.
    void fill_clss();
    // Refresh slots: both grids for the selected unit and class (the window's own refresh is its layout).
    void refresh_slots();
    // Set ring: the learned grid's usable limit, the casting limit within row.
    void set_ring(int32_t row);
    // Put spell: the learned cell at index into the first empty slot of the selected slot row.
    void put_spl(int32_t index);
    // Clear slot: the slot at index emptied.
    void clear_slot(int32_t index);
    // Clear row: every slot of the selected slot row emptied.
    void clear_row();
};

// Spell slots dialog options: the popup's values and the settings they flip.
inline constexpr int32_t spl_cfg_auto = 1;      // "auto_prep_spls"
inline constexpr int32_t spl_cfg_bar_preps = 2; // "act_bar_preps"
// Spell slots options fill: the two check items, checked while their setting is on.
void spl_cfg_fill(menu_t* mn);
// Spell slots options apply: value 1 or 2 flips its setting; others do nothing.
void spl_cfg_apply(int32_t value);

// Spell slots dialog make: set up as a top-level window, captioned, flagged, created, registered.
spl_slots_dlg_t* spl_slots_dlg_make(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t style);
// Prepare spells dialog run: every prepared caster of the party prepared automatically, then the
// dialog on them; "s_no_slots_pc" when there is none.
void prep_spls_dlg_run();
// The dialog once made (null before), for tests and frames.
spl_slots_dlg_t* spl_slots_dlg();
