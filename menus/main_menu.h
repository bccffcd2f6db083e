// The main menu: the first scene of every run and the one the game returns to. Six buttons (the
// adventure popup, the arena, the options, the help, the credits, leaving), the logo above the
// panel and the about text. What the buttons open lives elsewhere and is reached through hooks.
#pragma once

#include <cstdint>
#include <functional>

#include "app/scene.h"
#include "base/geom.h"
#include "base/str.h"

class btn_t;
class menu_t;
class tex_t;

// Main menu command ids of the six buttons.
inline constexpr int32_t mm_cmd_adv = 4;      // the adventure popup
inline constexpr int32_t mm_cmd_arena = 6;    // the arena scene
inline constexpr int32_t mm_cmd_cfg = 7;      // the options dialog
inline constexpr int32_t mm_cmd_help = 8;     // the help browser's start page
inline constexpr int32_t mm_cmd_credits = 9;  // the help browser on "credits"
inline constexpr int32_t mm_cmd_exit = 10;    // leave the program

// Main menu panel size: six 320 x 48 buttons with 24-pixel gaps between them.
inline constexpr int32_t mm_panel_w = 320;
inline constexpr int32_t mm_panel_h = 6 * 48 + 5 * 24;
// Main menu panel height that the logo's room is measured against.
inline constexpr int32_t mm_logo_panel_h = 376;

// Main menu start flags of start_adventure: continue, new with set-up, quick start in the fixed
// world, quick start in the generated world.
inline constexpr int32_t mm_start_continue = 0;
inline constexpr int32_t mm_start_new = 17;
inline constexpr int32_t mm_start_quick_fixed = 32;
inline constexpr int32_t mm_start_quick_gen = 256;

// Main menu hooks: the services behind the buttons, filled at start-up or calling their own.
struct main_menu_hooks_t {
    // filled by src/game_startup.cpp
    std::function<void()> show_arena;                               // the arena scene (game mode 1)
    // seam: empty calls open_options, read through mm_show_options; replaced by MainMenuTest
    std::function<void()> show_options;                             // the options dialog on its last tab
    // filled by src/game_startup.cpp
    std::function<void(int32_t game, int32_t slot, int32_t flags)> start_adventure;  // into an adventure
    // seam: empty calls show_load_dialog, read through mm_show_load_dialog; replaced by MainMenuTest
    std::function<void()> show_load_dialog;                         // the load dialog
};
// Main menu hooks: the installed services.
main_menu_hooks_t& main_menu_hooks();
// Main menu dialogs: the options dialog on its last tab (open_options) and the load dialog
// (show_load_dialog), or the seam's when a test set it.
void mm_show_options();
void mm_show_load_dialog();

// Main menu scene: the scene kind 9 with the base behaviour.
class main_menu_scene_t : public scene_t {};

// Main menu scene, concrete: builds the panel, answers the buttons and draws the logo.
class _main_menu_scene_t final : public main_menu_scene_t {
public:
    btn_t* adv_btn = nullptr;  // the adventure button, where the popup opens

    // Destructor: the global pointer to the one instance is cleared.
    ~_main_menu_scene_t() override;
    // On command: the buttons' commands by id; never handled.
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    // Draw: background, logo, about text.
    void draw() override;
    // Enter: kind 9, background, the panel with its six buttons.
    bool enter() override;
};

// Show main menu: game mode 0 and the fixed world; the one main menu scene made on the first call
// and pushed again on later ones; then {0, 0} as the current save.
void show_main_menu();
// Main menu scene: the one instance (none before the first show or after the scenes are deleted).
_main_menu_scene_t* main_menu_scene();
// Main menu adventure popup: the four ways into an adventure for both worlds, beside the button.
void main_menu_adv_popup(wnd_t* btn);
// Main menu adventure popup fill: the popup's items in a begun menu (world_kind == wk_generated ends 0).
void main_menu_adv_popup_fill(menu_t* m);
// Main menu adventure act: what the chosen popup id does (anything unknown: nothing).
void main_menu_adv_act(intptr_t id);

// Main menu logo rectangle: where a logo of that size is drawn on a screen of that size (empty
// when there is no room above the panel).
rect_t main_menu_logo_rect(sz_t screen, sz_t logo);
// Main menu logo: the logo for the current language, else the plain one, else none; looked up
// again while none is found and after the image cache was emptied.
tex_t* main_menu_logo();
// Main menu about text: the caption and version as mark-up.
Str main_menu_about_text();
