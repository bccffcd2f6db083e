// Unit bars and unit lists: rows, columns or grids of portraits with status signs, and vertical
// lists of portraits with a text line each. Both keep the unit as each item's user data.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/bar.h"

class unit_t;

// Bar style bits of u_bar_t::style.
inline constexpr uint32_t ubs_lv_on_hover = 0x100000;   // level on the portrait under the mouse
inline constexpr uint32_t ubs_main_panel = 0x200000;    // hot unit shown in the main panel
inline constexpr uint32_t ubs_pc_info = 0x400000;       // "pc_info" hints; selecting opens the unit dialog
inline constexpr uint32_t ubs_skl_users = 0x800000;     // skill-user marks, texts and tooltips
inline constexpr uint32_t ubs_bg = 0x2000000;           // "ui/u_bar_bg" behind the bar
inline constexpr uint32_t ubs_battle = 0x4000000;       // side frames and the current-unit mark
inline constexpr uint32_t ubs_exchange = 0x8000000;     // portraits exchanged between bars
inline constexpr uint32_t ubs_free_frames = 0x10000000; // frames on the free-slot placeholders

// Sign bits read here (the rest belong to the overlays).
inline constexpr uint32_t sign_btl_icon = 0x2;  // the battle icon drawn over the frame
inline constexpr uint32_t sign_conds = 0x200;   // the conditions column

// Unit bar hooks: services of other screens; an empty hook gives the answer beside it.
struct u_bar_hooks_t {
    // Unit dialog on a unit.
    // seam: empty calls u_dlg_show, read through bar_u_dlg_show; replaced by UBarTest, UCtxRoute
    std::function<void(unit_t& u)> u_dlg_show;
    // Follower portrait: draws a hired follower's portrait into the cell; false when the unit is
    // not a follower (empty: not a follower).
    // filled by story/npcs_town_bind.cpp
    std::function<bool(const unit_t& u, const rect_t& cell)> npc_face;
};
// Unit bar hooks: the one set.
u_bar_hooks_t& u_bar_hooks();
// Unit bar's unit dialog: u_dlg_show, or the seam when a test set it.
void bar_u_dlg_show(unit_t& u);

// Unit bar: portraits of units, optionally bound to a vector of units it reorders.
class u_bar_t : public bar_t {
public:
    std::vector<unit_t*>* units = nullptr;  // the bound vector (may be null)
    int32_t skl = 0;                         // skill of the skill-user marks
    uint32_t style = 0;                      // ubs_* bits
    uint32_t signs_on = 0;                   // signs always drawn
    uint32_t signs_off = 0;                  // signs never drawn
    int32_t new_mode = 1;                    // selection mode of new items

    u_bar_t();
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void draw_bg() override;
    void draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    void draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    void drag_over() override;
    void on_drop() override;
    bool can_drag(int32_t index, li_t* it) override;
    void begin_drag(int32_t index, li_t* it) override;
    void item_text(Str& out, li_t* it, int32_t index) override;
    // Move item: the item and the bound unit at from move to to.
    virtual void move_item(int32_t from, int32_t to);
    // Open unit: the unit dialog with ubs_pc_info, else nothing.
    virtual void open_unit(unit_t& u);
    // Find: the item holding the unit, or null.
    li_t* u_bar_find(const unit_t* u) const;
    // Signs of a portrait.
    uint32_t signs() const;
};

// Unit list: a vertical list of portraits with a text each.
class u_lv_t : public lv_t {
public:
    uint32_t signs_on = 0;   // signs always drawn
    uint32_t signs_off = 0;  // signs never drawn

    u_lv_t();
    // Item unit: the unit of an item (the null placeholder when none).
    unit_t* item_unit(const li_t* it) const;
    // Add unit: an item holding the unit, captioned by text or the unit's name line.
    li_t* add_unit(unit_t* u, const Str* text);
    void item_parts(int32_t index, li_parts_t& out) override;
    void draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
};

// ---- Bar factories: create, register and return the bar ----
// Adventure party bar: bound to the party, background, conditions shown.
u_bar_t* u_bar_new_adv(wnd_t* parent);
// Arena party bar: bound to the party, unit dialog on selection.
u_bar_t* u_bar_new_arn(wnd_t* parent);
// Battle unit bar on the desktop: side frames and the current-unit mark.
u_bar_t* u_bar_new_btl();
// Reserve bar: bound to the party, titled, portraits exchanged with other bars.
u_bar_t* u_bar_new_titled(wnd_t* parent, const Str& title);
// Formation grid: 25 empty places in 5 columns and 5 rows.
u_bar_t* u_bar_new_fmt(wnd_t* parent);
// Skill bar: a column when vertical, else a row; items size + 2.
u_bar_t* u_bar_new_skl(wnd_t* parent, int32_t size, bool vertical);
// Column bar of the skills and unit dialogs.
u_bar_t* u_bar_new_col(wnd_t* parent);
// Unit dialog column: the column bar with conditions shown.
u_bar_t* u_bar_new_dlg(wnd_t* parent);
// Spell slots column: the column bar with a selection mode and an optional title.
u_bar_t* u_bar_new_spl(wnd_t* parent, int32_t mode, const Str* title);

// ---- Filling ----
// Fill: hidden for no units, else one item per unit with new_mode.
void u_bar_fill(u_bar_t* bar, const std::vector<unit_t*>& units);
// Show party: the player party's members.
void u_bar_show_pty(u_bar_t* bar);
// Show party token: the party token, then the members.
void u_bar_show_pty_token(u_bar_t* bar);
// Fill with texts: each item also gets its text.
void u_bar_fill_texts(u_bar_t* bar, const std::vector<unit_t*>& units, const std::vector<Str>& texts);
// Show skill users: the party's users of the bar's skill with their skill figures.
void u_bar_show_skl_users(u_bar_t* bar);
// Add unit: one item.
li_t* u_bar_add_unit(u_bar_t* bar, unit_t* u);
// List fill: an item per unit, with the texts when the counts agree.
void u_lv_fill(u_lv_t* lv, const std::vector<unit_t*>& units, const std::vector<Str>& texts);

// ---- Look-ups ----
// Index of: the index of the unit's item, -1 when none.
int32_t u_bar_index_of(const u_bar_t* bar, const unit_t* u);
// Item unit: the unit an item holds (null for none).
unit_t* u_item_unit(const li_t* it);
// List selected unit: the unit of the selected item, or null.
unit_t* lv_sel_unit(const lv_t* lv);
// Bar units: the units of the first unit bar inside a window, in order, appended to out.
void u_bar_units(const wnd_t* dlg, std::vector<unit_t*>& out);

// Battle unit list fill: the battle scene's unit bar made on first use, filled with the units in
// battle order and placed at the top right; hidden without units.
void btl_u_list_fill(const std::vector<unit_t*>& units);

// Hit-point mask: "ui/hp_mask" over the part of the cell the unit has lost.
void u_hp_mask(const unit_t& u, const rect_t& cell);
// Hit-point mask height: the masked height of a cell of height h (0: no mask).
int32_t u_hp_mask_h(const unit_t& u, int32_t h);
// Square of side a with the same horizontal centre.
rect_t rect_square_w(const rect_t& r, int32_t a);

// Binds the party selection hook of the unit queries to the dialog, and the battle's marked
// targets and the battle scene's unit list to the unit bars.
void u_bar_bind();
