// A unit list with columns: a row of column headers over a list of units, one line a unit. A click
// on a header sorts by its column (again: the other way); the options button beside the headers
// shows or hides columns. The settings live in one integer of "config.ini" under the list's key:
// bits 0-3 the sort column, bit 4 descending, bit 8 + i column i hidden (the first never is).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/str.h"
#include "gui/lv.h"

class btn_t;
class unit_t;

// Unit list column: its header, its share of the width, its cell and how it sorts.
struct u_col_t {
    Str title;                                     // header caption
    int32_t weight = 1;                            // share of the row's width
    std::function<Str(const unit_t&)> cell;        // the cell's mark-up
    std::function<int64_t(const unit_t&)> num;     // numeric sort key (empty: the cell's plain text)
};

// Column settings bits of the kept integer.
inline constexpr int32_t ucl_sort_mask = 0xF;   // the sort column
inline constexpr int32_t ucl_desc = 0x10;       // sorted from the largest
inline constexpr int32_t ucl_hide0 = 0x100;     // column 0 hidden; column i is ucl_hide0 << i

// Unit columns: the name (with the face), class, level and race columns of every unit list.
std::vector<u_col_t> u_cols_std();

// Unit list with columns.
class u_cols_lv_t {
public:
    wnd_t* panel = nullptr;             // holds the headers and the list
    lv_t* list = nullptr;               // one row per unit; an item's value is the caller's
    std::vector<btn_t*> hdrs;           // the column headers, one per column (hidden ones hidden)
    btn_t* opts = nullptr;              // the columns' options button
    std::vector<u_col_t> cols;          // the columns
    Str key;                            // settings key of the kept integer
    int32_t cfg = 0;                    // the kept integer

    // Sort column: bits 0-3, the first column when out of range.
    int32_t sort_col() const;
    // Column shown: its hide bit clear (the first column always).
    bool col_shown(int32_t i) const;
    // Fill: one row per (unit, value), sorted by the settings; the selection kept by value.
    void fill(const std::vector<std::pair<const unit_t*, int32_t>>& rows);
    // On message: a header click sorts, the options button runs the columns' menu; true when the
    // message was one of these (the list is refilled and the settings written).
    bool on_msg(const ui_msg_t& m, wnd_t* sender);
    // Set sort: sorts by column i, or turns the order round when it already sorts by it.
    void set_sort(int32_t i);
    // Toggle column: shows or hides column i (not the first).
    void toggle_col(int32_t i);
    // Layout headers: over the shown columns, their captions with the sort mark.
    void layout_hdrs();

private:
    std::vector<std::pair<const unit_t*, int32_t>> rows_;  // the last rows filled
    // Column x: the left edge of each shown column in the row (-1 for a hidden one).
    std::vector<int32_t> col_xs() const;
    // Stores the settings under the key.
    void store();
};

// Unit columns list new: the headers and the list in a panel at r of the parent; the list's id is
// id; the settings read from "Main" under key (default def).
std::unique_ptr<u_cols_lv_t> u_cols_lv_new(wnd_t* parent, const rect_t& r, int32_t id, const Str& key, int32_t def,
                                           std::vector<u_col_t> cols);
