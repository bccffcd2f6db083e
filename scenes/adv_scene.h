// The adventure scene base: the header bar with the date and the place, the foot bar with the
// party's unit bar and the buttons that open the party's dialogs, the log panel, the keys that
// save and load, and the notice over the party's marker. The world, local-map, dungeon and town
// scenes build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "app/scene.h"
#include "base/geom.h"
#include "base/str.h"

class wnd_t;
class btn_t;
class lbl_t;
class lv_t;
class u_bar_t;

// Build flags a derived scene sets before the base builds its windows.
inline constexpr uint32_t asb_head = 0x1;    // header bar
inline constexpr uint32_t asb_log = 0x2;     // log panel
inline constexpr uint32_t asb_cfg = 0x4;     // scene options button
inline constexpr uint32_t asb_rest = 0x8;    // rest button
inline constexpr uint32_t asb_run = 0x10;    // run and speed buttons
inline constexpr uint32_t asb_party = 0x20;  // party buttons
// Build flags of the scenes: world, local map and dungeon, town.
inline constexpr uint32_t asb_world = 63, asb_local = 47, asb_town = 37;

// Adventure scene buttons (their window ids).
enum adv_btn_t : int32_t {
    ab_sys = 0x7A01, ab_cfg, ab_sep, ab_skls, ab_spls, ab_fmt, ab_qst, ab_bus, ab_goods, ab_bag, ab_dbg, ab_log,
    ab_kit, ab_rest, ab_run, ab_spd0, ab_head = ab_spd0 + 5,
};
// Button row: the button, its icon, its tooltip, its key (0 none) and the build flag it needs
// (0 always).
struct adv_btn_row_t {
    int32_t id;
    const char16_t* icon;
    const char16_t* tip;
    int32_t key;
    uint32_t need;
};
// Button rows in their order in the foot bar.
std::span<const adv_btn_row_t> adv_btn_rows();
// Buttons of a build: the ids present under the build flags (debug: the "debug" setting).
std::vector<int32_t> adv_btns_for(uint32_t flags, bool debug);

// Followers' bars to be placed again (the party changed).
extern int32_t npcs_bar_dirty;
// Debug commands shown ("debug" of "config.ini", read when a scene builds its buttons).
extern int32_t adv_debug;

// Adventure scene: the shared frame of the adventure scenes.
class adv_scene_t : public scene_t {
public:
    adv_scene_t() = default;
    ~adv_scene_t() override;

    uint32_t build_flags = 0;        // asb_* bits, set before enter
    wnd_t* root = nullptr;           // root panel over the screen
    wnd_t* head_bar = nullptr;       // header label with the date and time
    lbl_t* place_lbl = nullptr;      // place label inside it
    lbl_t* status_lbl = nullptr;     // status marks under it (level, gold, load, supplies, reputation)
    wnd_t* foot_bar = nullptr;       // bottom bar
    wnd_t* cfg_btn = nullptr;        // scene options button
    std::vector<btn_t*> btns;        // the buttons made, in order
    btn_t* run_btn = nullptr;        // run button (world)
    std::vector<btn_t*> spd_btns;    // the five speed buttons (world)
    wnd_t* log_host = nullptr;       // log lines
    lv_t* log_bar = nullptr;         // log buttons
    wnd_t* log_view = nullptr;       // the log's text view
    u_bar_t* u_bar = nullptr;        // the party unit bar
    wnd_t* rest_room = nullptr;      // room left of the rest button for its text, wider than it
    pt_t npc_anchor;                 // left edge and vertical centre of the party bar

    bool enter() override;
    void resume() override;
    void leave() override;
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    int on_game_cmd(const game_cmd_t& c) override;
    void refresh_hover() override;
    void on_msg(const ui_msg_t& m) override;

    // Button by id: the button made for it, or null.
    btn_t* btn(int32_t id) const;
    // Party marker top: the screen point over the party's marker where notices float.
    virtual pt_t marker_top() const;
    // Place text: the place label's text.
    Str place_text() const;
};

// Adventure map area: the screen less the header and bottom bars when the scene has both.
rect_t adv_map_area(const adv_scene_t& s);
// Adventure map area without the header: the screen less the bottom bar when there is one.
rect_t adv_map_area_nohead(const adv_scene_t& s);

// Scene notice: in the world, local-map and dungeon scenes a floating text over the party's
// marker, then frames drawn for ms milliseconds without input; nothing elsewhere.
void scene_notice(const Str& text, int32_t ms);

// Adventure scene hooks (neutral until the adventure scenes fill them).
struct adv_scene_hooks_t {
    // Scene options dialog: the scene options menu, its first group the zoom steps with the
    // current tile size marked.
    // seam: empty calls scene_options_dialog, read through scene_options_open; replaced by MapScene2
    std::function<void(adv_scene_t&, const std::vector<int32_t>& zoom_steps, int32_t tile)> options_dialog;
    // Open: a button's dialog served by a folder beside or above the scenes: system menu, quests,
    // businesses, kit, debug (nothing).
    // filled by menus/menus_bind.cpp
    std::function<void(int32_t btn)> open;
    // Save keys: Ctrl+S, Ctrl+L, F5 and F8 (nothing).
    // filled by menus/menus_bind.cpp
    std::function<void(int32_t key)> save_key;
    // Has businesses: the party owns a business (false).
    // filled by business/business_bind.cpp
    std::function<bool()> has_businesses;
    // Kit button update: the adventure kit button by the guild's rules (nothing).
    // filled by story/guild_lv.cpp
    std::function<void(btn_t* b)> kit_update;
    // Guild progress: true when the guild's progress display is available (the elite rewards are
    // owned), their feature's name into name (false).
    // filled by story/guild_lv.cpp
    std::function<bool(Str& name)> guild_prg;
};
// Adventure scene hooks: the one set.
adv_scene_hooks_t& adv_scene_hooks();
// Scene options open: the scene's options menu with its zoom steps (none: no zoom group).
void scene_options_open(adv_scene_t& s, const std::vector<int32_t>& zoom_steps, int32_t tile);
