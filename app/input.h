// Keyboard and mouse state as the frame reads it, behind a seam: pushed SDL
// events do not move SDL's own mouse state, so tests install their own source.
#pragma once

#include <cstdint>

#include "app/ui_msg.h"
#include "base/geom.h"

// Input source: where the held keys, buttons and the mouse position come from.
class input_source_t {
public:
    virtual ~input_source_t() = default;
    // Mouse state: the position in window pixels; returns SDL's button mask.
    virtual uint32_t mouse_state(int& x, int& y) = 0;
    // Key down: true while the key of that SDL key code is held.
    virtual bool key_down(int32_t sdl_key) = 0;
    // Sees every message that the pump translated (a fake source follows the mouse with it).
    virtual void on_msg(const ui_msg_t&) {}
};

// The source in use: SDL's state unless a test installed another.
input_source_t& input_source();
// Installs a source (not owned); null puts SDL's back.
void set_input_source(input_source_t* src);

// Scripted input: keys, buttons and a position set by the test; mouse
// messages that the pump translates move the position too.
class scripted_input_t : public input_source_t {
public:
    uint32_t mouse_state(int& x, int& y) override
    {
        x = pos.x;
        y = pos.y;
        return buttons;
    }
    bool key_down(int32_t sdl_key) override;
    void on_msg(const ui_msg_t& m) override;
    // Holds or releases a key by SDL key code.
    void set_key(int32_t sdl_key, bool down);

    pt_t pos{-1, -1};      // mouse position (window pixels)
    uint32_t buttons = 0;  // SDL button mask
private:
    int32_t keys_[16] = {};  // held key codes (0 = free slot)
};

// Update mouse position: reads the raw position once per frame and maps it to
// logical screen coordinates through the renderer (letterboxing included).
void update_mouse_pos();
// Set mouse logical position: a button message's own point, taken before the next frame reads it.
void set_mouse_logical_pos(pt_t p);
// Raw mouse position (window pixels) of this frame.
pt_t mouse_raw_pos();
// Logical mouse position of this frame.
pt_t mouse_logical_pos();
// Mouse state scaled: the current mouse position in logical coordinates.
void mouse_state_scaled(int& x, int& y);
// Window to logical: maps window pixels to logical screen coordinates.
pt_t window_to_logical(int x, int y);
// Logical to window: the window pixel that shows a logical point.
pt_t logical_to_window(pt_t p);

// Shift down: left or right Shift held.
bool ui_shift_down();
// Ctrl down: left or right Ctrl held.
bool ui_ctrl_down();
// Key message Ctrl bits: the left and right Ctrl of a key message's modifier state (its second
// argument), kept as they were when the key went down.
inline constexpr uint32_t ui_kmod_ctrl = 0x00C0;
// Key message Shift bits: the left and right Shift of a key message's modifier state.
inline constexpr uint32_t ui_kmod_shift = 0x0003;
// Alt down: left or right Alt held.
bool ui_alt_down();
// Any modifier down: a Shift, Ctrl or Alt key held.
bool ui_any_mod_down();
// Alt or middle button: an Alt key or the middle mouse button held.
bool ui_alt_or_mid_btn();
// Key down: the key of that SDL key code held.
bool ui_key_down(int32_t sdl_key);
// Left button down.
bool ui_lbtn_down();
// Right button down.
bool ui_rbtn_down();

// Map scroll direction: dx, dy (-1, 0, 1) and what asked for it (1 keys, 2 screen edge).
struct scroll_dir_t {
    int dx = 0;      // horizontal step
    int dy = 0;      // vertical step
    int source = 0;  // 0 none, 1 keys, 2 mouse at the edge
    friend bool operator==(const scroll_dir_t&, const scroll_dir_t&) = default;
};
// Map scroll direction of this frame from the arrow and WASD keys and the raw mouse at the window edges.
scroll_dir_t map_scroll_dir();
