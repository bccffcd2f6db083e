// The main UI scene of a battle: a bottom bar for the action bar and a side panel on the right with
// the mini-map and the unit panel, built once for the whole program; and the unit header window.
#pragma once

#include <cstdint>
#include <functional>

#include "app/scene.h"
#include "base/geom.h"
#include "base/str.h"
#include "gui/wnd_held.h"

class unit_t;
class wnd_t;

// Main UI sizes: the bottom bar's height and the side panel's width.
inline constexpr int32_t main_ui_foot_h = 64;
inline constexpr int32_t main_ui_side_w = 320;

// Main UI hooks (neutral until their services are built).
struct main_ui_hooks_t {
    // Unit header mark-up: the unit's sheet with the sections of a mask expanded (empty: the unit's name).
    // filled by sheets/u_xs_strip.cpp
    std::function<Str(const unit_t& u, int32_t mask)> u_hdr_mkp;
    // Unit panel strip new: the section strip made in a panel, the panel's mask read under the key
    // into mask (empty: no strip; the mask is read here).
    // filled by sheets/u_xs_strip.cpp
    std::function<wnd_t*(wnd_t* panel, const Str& key, int32_t& mask, int32_t def)> u_pnl_strip_new;
    // Unit panel strip message: offers a message to the panel's strip; the mask may change, and a
    // section button writes it under the key; true when the sheet must be built again (empty: false).
    // filled by sheets/u_xs_strip.cpp
    std::function<bool(const ui_msg_t& m, wnd_t* sender, wnd_t* strip, int32_t& mask, const Str& key,
                       const unit_t* u)>
        u_pnl_cfg_msg;
};
// Main UI hooks: the one set.
main_ui_hooks_t& main_ui_hooks();

// Main UI windows: one set for the whole program.
struct main_ui_t {
    wnd_held_t<wnd_t> side;             // side panel
    wnd_held_t<wnd_t> minimap;          // mini-map window inside it
    wnd_held_t<wnd_t> u_pnl;            // unit panel inside it
    wnd_held_t<wnd_t> u_pnl_strip;      // the unit panel's section strip
    Str u_pnl_cfg = u"_u_xs_pnl_cfg";   // the unit panel's section mask, by its configuration name
    int32_t u_pnl_bits = 66;            // its section mask, read from the settings under that name
    wnd_held_t<wnd_t> foot;             // bottom bar
    wnd_held_t<wnd_t> act_bar;          // action bar inside the bottom bar
    const unit_t* last_unit = nullptr;  // unit last shown in the unit panel
    bool built = false;                 // the windows exist
    rect_t map_area;                    // screen rectangle left to the map
};
// Main UI: the one set.
main_ui_t& main_ui();
// Main UI reset: forgets the windows (after they were destroyed: tests, a second start-up).
void main_ui_reset();

// Main UI scene: the scene with the bottom bar and the side panel.
class main_ui_scene_t : public scene_t {
public:
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    bool enter() override;
    void resume() override;
    void leave() override;
};

// Main UI toggle panel: flips "show_bf_pnl_r", shows or hides the side panel, lays the windows out
// again and refills the unit panel for the unit last shown.
void main_ui_toggle_panel();
// Main UI built / footer / map area / mini-map.
bool main_ui_built();
wnd_t* main_ui_footer();
rect_t main_ui_map_area();
wnd_t* main_ui_minimap();
// Main UI unit panel: shows a unit's header in the unit panel (remembered as the last shown).
void main_ui_show_unit(const unit_t* u);
// Main UI refresh unit: the unit panel built again for the unit last shown, if any.
void main_ui_refresh_unit();

// Unit panel mask default: abilities and conditions expanded.
inline constexpr int32_t u_pnl_bits_def = 0x42;
// Unit header window set: the window's text (the unit's sheet for a section mask) and background picture.
void u_hdr_wnd_set(wnd_t* w, const unit_t& u, int32_t mask);
