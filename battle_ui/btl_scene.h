// The battle scene: the battle map scene that shows a running battle, takes the player's input, and
// answers the round loop's calls between turns; one per program run, re-used by every battle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "battle_ui/map_scene.h"
#include "gui/wnd_held.h"
#include "units/record/u_unit.h"

class menu_t;
class tex_t;
class wnd_t;

// Battle scene hooks: services of later parts, each neutral while empty.
struct btl_scene_hooks_t {
    // Wait: the scene's pauses run the main loop that long (empty: the program's run loop).
    // seam: empty in the game, read through btl_scene_pause; tests replace it
    std::function<void(int32_t ms)> wait;
    // Aura of: the unit's aura power and radius in cells; false without one.
    // seam: empty calls u_aura_of, read through btl_scene_aura_of; replaced by BtlScene
    std::function<bool(const unit_t& u, int32_t& pwr, int32_t& radius)> aura_of;
    // Aura good: the aura power is a beneficial one.
    // seam: empty calls aura_is_good, read through btl_scene_aura_good; replaced by BtlScene
    std::function<bool(int32_t pwr)> aura_good;
    // Aura song: the aura power is of the song group.
    // seam: empty looks in btl_aura::mus_ids, read through btl_scene_aura_song; replaced by BtlScene
    std::function<bool(int32_t pwr)> aura_song;
    // System menu (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> sys_menu;
    // Unit list: the unit list window rebuilt with the units in battle order (empty: nothing).
    // filled by sheets/u_bar_bind.cpp
    std::function<void(const std::vector<unit_t*>& units)> u_list;
    // Supplies on: the supplies rule is on (empty: off).
    // filled by world/world_bind.cpp
    std::function<bool()> supplies_on;
    // Confirm: a confirmation box with the text key and style (empty: the confirmation box).
    // seam: empty in the game, read through btl_scene_confirm; tests replace it
    std::function<bool(const Str& key, uint32_t style)> confirm;
    // Signs menu: the battle sprites' sign section added at the top of the display menu (empty:
    // none).
    // filled by sheets/u_ctx_menu.cpp
    std::function<void(menu_t& m)> signs_menu;
    // Signs choose: a value of that section carried out; true when it was one (empty: false).
    // filled by sheets/u_ctx_menu.cpp
    std::function<bool(int32_t value)> signs_choose;
};
// Battle scene hooks: the one set.
btl_scene_hooks_t& btl_scene_hooks();
// Scene pause: the run loop for that many milliseconds, or the seam's wait when a test set it.
void btl_scene_pause(int32_t ms);
// Scene aura of: the unit's aura power and radius in cells (false without one), or the seam's.
bool btl_scene_aura_of(const unit_t& u, int32_t& pwr, int32_t& radius);
// Scene aura good: the aura power is a beneficial one, or the seam's answer.
bool btl_scene_aura_good(int32_t pwr);
// Scene aura song: the aura power is of the song group, or the seam's answer.
bool btl_scene_aura_song(int32_t pwr);
// Scene confirm: the confirmation box of a text key and style, or the seam's answer.
bool btl_scene_confirm(const Str& key, uint32_t style);

// Battle draw layer: every picture, unit and label of the battle scene's frame goes through it, and
// each drawing step is announced, so a test can record a frame.
class btl_draw_layer_t {
public:
    virtual ~btl_draw_layer_t() = default;
    // Step: drawing step n (1..16) begins.
    virtual void step(int32_t n);
    // Picture: a named picture over a rectangle with a tint and effect flags (0: plain).
    virtual void pic(const char16_t* name, tex_t* t, const rect_t& r, uint32_t tint, uint32_t fx);
    // Unit: a unit's picture with its tint.
    virtual void unit(const unit_t& u, const rect_t& r, uint32_t tint);
    // Label: a mark-up text centred in a rectangle.
    virtual void label(const Str& text, const rect_t& r);
    // Fill: a rectangle in a colour.
    virtual void fill(const rect_t& r, uint32_t colour);
    // Text: mark-up in a font and colour placed in the rectangle by alignment flags.
    virtual void text(const Str& markup, const rect_t& r, int32_t font, uint32_t colour, int align);
    // Mirrored picture: a named picture flipped left to right, tinted.
    virtual void pic_flip(const char16_t* name, tex_t* t, const rect_t& r, uint32_t tint);
};
// Battle draw layer: the current layer (never null); set: another layer, null for the default.
btl_draw_layer_t& btl_draw_layer();
void btl_draw_layer_set(btl_draw_layer_t* l);

// Battle scene pause in milliseconds (tests set 0).
extern int32_t btl_wait_ms;
// Battle scene globals, reset by resume.
extern int32_t btl_sel_act;     // selected action id, 0 none
extern int32_t btl_sel_arg;     // its second argument
extern unit_t* btl_hover_u;     // unit under the mouse
extern bool btl_input_off;      // no order input taken
extern pt_t btl_cur_mark;       // pixel point of the current-unit mark, pt_none when none
extern Str btl_hover_text;      // text that describes the hovered order
// Battle automatic: the AI plays the player's units (the round loop's own flag).
int32_t& btl_auto();

// Battle scene: the defaults of the battle's operations.
class btl_scene_t : public map_scene_t {
public:
    wnd_held_t<wnd_t> u_lst_wnd;  // unit list window
    wnd_held_t<wnd_t> btn_act_grp; // tool bar: actions menu
    wnd_held_t<wnd_t> btn_sys;    // tool bar: system menu
    wnd_held_t<wnd_t> btn_cfg;    // tool bar: configuration menu
    wnd_held_t<wnd_t> btn_log;    // tool bar: battle log
    wnd_held_t<wnd_t> btn_auto;   // tool bar: automatic battle
    wnd_held_t<wnd_t> btn_loc;    // tool bar: locate the current unit
    wnd_held_t<wnd_t> btn_flee;   // tool bar: flee
    wnd_held_t<wnd_t> tool_bar;   // tool bar window
    wnd_held_t<wnd_t> log_host;   // battle log lines' host, transparent to the mouse
    wnd_held_t<wnd_t> log_bar_host; // battle log button bar's host, under the lines
    wnd_held_t<wnd_t> log_view;   // battle log view
    wnd_held_t<wnd_t> log_bar;    // battle log button bar
    std::vector<pt_t> mov_cells;  // cells the current unit can move to
    std::vector<pt_t> mov_marks;  // cells marked as movement area
    std::vector<pt_t> path_cells; // planned path to the hovered cell
    std::vector<pt_t> rng_cells;  // range of the selected action
    std::vector<pt_t> aoe_cells;  // area of the selected action at the hovered cell
    std::vector<btl_order_t> orders;  // planned orders
    bool alt_shown = false;       // hit preview of the held Alt shown

    // The round loop's calls; each does nothing here.
    virtual void on_act_start(unit_t&) {}        // a unit's turn begins
    virtual void show_unit_info(unit_t&) {}      // the unit shown in the party panel
    virtual void clear_hover(unit_t*) {}         // the hovered cell forgotten
    virtual void add_unit_ani(unit_t&) {}        // a unit leaves the battle
    virtual void player_turn(unit_t&) {}         // the player's decision
    virtual void step_begin(unit_t&, bool) {}    // before a decision (computer-controlled flag)
    virtual void step_end(unit_t&) {}            // after a decision
    virtual void announce_act(unit_t&) {}        // an order is about to run
    virtual void after_act(unit_t&) {}           // an order ran
    virtual void play_act_ani(unit_t&) {}        // an action's animation
    virtual void hp_floaters() {}                // hit-point changes float
    virtual void clear_notice() {}               // the notice overlay cleared
    virtual void focus_unit(unit_t*, unit_t*) {} // the turn passes from one unit to the next
    virtual bool confirm_ao() { return true; }   // going on despite attacks of opportunity
    virtual void rebuild_units() {}              // the unit list rebuilt
};

// The battle scene that is made.
class _btl_scene_t : public btl_scene_t {
public:
    _btl_scene_t() = default;
    ~_btl_scene_t() override;
    // The scene's own operations (see btl_scene_t and map_scene_t).
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    void refresh_hover() override;
    void on_hover_changed() override;
    void draw() override;
    bool enter() override;
    void resume() override;
    void leave() override;
    bool cell_tip(Str& out) override;
    double tile_shade(pt_t c) override;
    void draw_minimap() override;
    bool tile_seen(pt_t c) override;

    void on_act_start(unit_t& u) override;
    void show_unit_info(unit_t& u) override;
    void clear_hover(unit_t*) override;
    void step_begin(unit_t& u, bool ai) override;
    void step_end(unit_t& u) override;
    void clear_notice() override;
    void focus_unit(unit_t* prev, unit_t* next) override;
    bool confirm_ao() override;
    void rebuild_units() override;

    // Zoom: the battle tile size becomes size (clamped to 32..128), the mouse's map point kept.
    void zoom(int32_t size);
    // Centre current: the view centres on the current unit's cell.
    void center_cur();
    // Config menu choose: a choice of the configuration menu carried out (a tile size, or an item
    // id of cfg_item).
    void cfg_choose(int32_t value);
    // Fill config menu: the display menu's sections and items, as the tool bar's button opens it.
    void fill_cfg_menu(menu_t& m);
    // Notice: the overlay text shown now, empty when none.
    Str notice;
    // Tool bar builds: times the tool bar was built.
    int32_t tool_bar_builds = 0;

private:
    // Sync plan: the player's plan copied into what the frame draws while it takes input.
    void sync_plan();
    void build_tool_bar();
    void build_log();
    bool tool_cmd(const ui_msg_t& m, wnd_t* sender);
    void open_cfg_menu();
    // Drawing steps.
    void draw_marks(int32_t pass);
    void draw_units(bool alt);
    void draw_unit(unit_t& u, bool alt, bool flying_walk);
    void draw_cur_mark();
};

// Configuration menu item ids (values past the tile sizes).
namespace cfg_item {
inline constexpr int32_t tip_rb = 1001, grid = 1002, precise_lit = 1003, pnl_r = 1004, us_bar = 1005, mat = 1006;
}

// Battle current scene: the battle scene, null before the first battle.
_btl_scene_t* btl_cur_scene();
// Battle scene get: the battle scene, made and registered on the first call (made now set then).
_btl_scene_t* btl_scene_get(bool* made_now);
// Battle scene drop: forgets the scene (after the registry deleted it: tests, shutdown).
void btl_scene_drop();
// Battle scene enter: the scene made on first use takes the runner's map (not owned), comes up
// over it with its viewport fitted and an empty log, centred on the first unit.
void btl_scene_enter(base_tmap_t& map);
// Battle scene clear map: the scene lets go of the runner's map and of the battle's units.
void btl_scene_clear_map();
// Battle viewport: the battle scene's viewport (null without the scene).
btl_vp_t* btl_vp();
// Battle view cell: the view glides to the cell by "auto_vp" and "vp_out_only".
void btl_view_cell(pt_t c);
// Battle show log.
void btl_show_log();
// Battle wait: the scene's pause of btl_wait_ms.
void btl_wait();

// Screen geometry of the battle view.
rect_t btl_cell_rect(const btl_vp_t& vp, pt_t c, int32_t n);
rect_t btl_cells_rect(const btl_vp_t& vp, int32_t x, int32_t y, int32_t w, int32_t h);
rect_t btl_u_rect(const unit_t& u);
pt_t btl_u_px(const unit_t& u);
bool btl_cell_in_view(const btl_vp_t& vp, pt_t c);
bool btl_cell_visible(pt_t c);
// Battle draw marks: the picture over every listed cell from first on that is in view (and seen).
void btl_draw_marks(const std::vector<pt_t>& cells, const char16_t* name, tex_t* t, bool seen_only, size_t first,
                    uint32_t tint = 0xFFFFFFFF);
// Battle cursor number: the order's cursor kind as one of the 19 cursors (others: the default).
int32_t btl_cursor_num(int32_t kind);
// Battle scene map click: a button release on the map handed to the orders; true when handled.
bool btl_scene_map_click(_btl_scene_t& s, const ui_msg_t& m, wnd_t* sender);
// The scene's side of the player's orders.
// Battle scene run frame: one frame of the orders' nested loop; without the scene on screen the
// automatic battle plays on.
void btl_scene_run_frame();
// Battle scene order wait: the scene's pause before an order of the computer.
void btl_scene_order_wait(int32_t ms);
// Battle scene pick targets: the player picks the units a song holds; false when cancelled.
bool btl_scene_pick_targets(unit_t& u, btl_order_t& ord);
// Battle scene cell in view: the cell is inside the view (true without one).
bool btl_scene_cell_in_view(pt_t c);
// Battle scene melee end: a melee lunge's offset and mark reset.
void btl_scene_melee_end(unit_t& u);
// Battle scene plan dropped: the plan emptied after an order goes from the scene too.
void btl_scene_plan_dropped();
// Battle scene actions button: the tool bar's actions button shown at a player's turn, hidden
// otherwise (a hidden button takes neither the click nor its key).
void btl_scene_act_grp_show(bool on);
// Battle scene drop plan: the planned path, area, orders and hover text emptied; with all, also
// the selection, the hovered unit, and input off.
void btl_scene_drop_plan(bool all);
// Path tint of a path cell: by the order's step flag, else the cell's step value.
uint32_t btl_path_tint(bool step, int32_t step_value);
