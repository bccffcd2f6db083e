/*
 * Tells which keys and buttons are held and where the mouse is, through one replaceable source
 * behind current_input. update_mouse_pos stores a raw and a logical point for the frame, and
 * mouse_raw_pos and mouse_logical_pos hand these out; the key and button tests, mouse_state_scaled
 * and map_scroll_dir ask the source at the moment of the call. Sources report window pixels, which
 * window_to_logical maps to the game's coordinates when the screen is scaled. scripted_input_t
 * builds its state from messages instead and maps their points the other way.
 */
#include "app/input.h"

#include <SDL.h>

#include "app/platform_sdl.h"
#include "app/screen.h"

namespace {

// SDL input: SDL's own keyboard and mouse state.
class sdl_input_t final : public input_source_t {
public:
    uint32_t mouse_state(int& x, int& y) override
    {
        // Until SDL's video part runs, the mouse counts as being at 0, 0 with no button held.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            x = y = 0;
            return 0;
        }
        return SDL_GetMouseState(&x, &y);
    }
    bool key_down(int32_t sdl_key) override
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return false;
        int n = 0;
        const uint8_t* keys = SDL_GetKeyboardState(&n);
        // SDL's array is indexed by scancode, so the key code is translated first. A key that has
        // no scancode gives SDL_SCANCODE_UNKNOWN and counts as up; the test against n keeps the
        // index inside the array.
        SDL_Scancode sc = SDL_GetScancodeFromKey(sdl_key);
        return keys && sc > SDL_SCANCODE_UNKNOWN && sc < n && keys[sc];
    }
};

sdl_input_t sdl_input;                      // SDL's state
input_source_t* current_input = &sdl_input; // the source in use

// Stays at -1, -1 until the first update_mouse_pos.
pt_t raw_pos{-1, -1};      // raw mouse position of this frame
pt_t logical_pos{-1, -1};  // logical mouse position of this frame

}  // namespace

input_source_t& input_source() { return *current_input; }

// The fallback keeps current_input from ever being null, so its users don't check it. The caller
// must keep src alive until another source is installed.
void set_input_source(input_source_t* src) { current_input = src ? src : &sdl_input; }

bool scripted_input_t::key_down(int32_t sdl_key)
{
    // Code 0 marks a free slot, so asking for key 0 gives false.
    for (int32_t k : keys_)
        if (k == sdl_key && k != 0)
            return true;
    return false;
}

void scripted_input_t::set_key(int32_t sdl_key, bool down)
{
    for (int32_t& k : keys_) {
        // A press fills the first free slot and stops; with all 16 taken it is dropped. A release
        // runs through every slot, since a key pressed twice sits in two of them.
        if (down ? k == 0 : k == sdl_key) {
            k = down ? sdl_key : 0;
            if (down)
                return;
        }
    }
}

void scripted_input_t::on_msg(const ui_msg_t& m)
{
    // The messages carry logical points; the position is read as window pixels, as a real mouse's.
    if (ui_is_mouse_msg(m.code) || m.code == UI_LBTN_UP || m.code == UI_RBTN_UP || m.code == UI_MBTN_UP)
        pos = logical_to_window(ui_msg_point(m));
    uint32_t bit = 0;
    switch (m.code) {
    case UI_LBTN_DOWN:
    case UI_LBTN_UP:
        bit = SDL_BUTTON_LMASK;
        break;
    case UI_RBTN_DOWN:
    case UI_RBTN_UP:
        bit = SDL_BUTTON_RMASK;
        break;
    case UI_MBTN_DOWN:
    case UI_MBTN_UP:
        bit = SDL_BUTTON_MMASK;
        break;
    default:
        break;
    }
    // These range tests rely on the three down codes, and likewise the three up codes, standing
    // together in the message enum. A code that set no bit above leaves the buttons unchanged.
    if (m.code >= UI_LBTN_DOWN && m.code <= UI_MBTN_DOWN)
        buttons |= bit;
    else if (m.code >= UI_LBTN_UP && m.code <= UI_MBTN_UP)
        buttons &= ~bit;
}

pt_t logical_to_window(pt_t p)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r || !scr_scaled)
        return p;
    // Example at a scale of 1.5 without letterbox: logical 11 goes in as 11.5, lands on 17.25, so
    // pixel 17, and maps back to 11.33, which is 11. Sent as 11.0 it would land on pixel 16 and
    // come back as 10.
    int x = p.x, y = p.y;
    // Half a pixel in: mapped back, the point is the same logical pixel again.
    SDL_RenderLogicalToWindow(r, float(p.x) + 0.5f, float(p.y) + 0.5f, &x, &y);
    return {x, y};
}

pt_t window_to_logical(int x, int y)
{
    // SDL's own mapping includes the letterbox offset that a plain factor misses.
    SDL_Renderer* r = sdl_renderer();
    if (!r || !scr_scaled)
        return {x, y};
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(r, x, y, &lx, &ly);
    // The cast drops the fraction, so all window pixels covering one logical pixel give the same
    // point.
    return {static_cast<int32_t>(lx), static_cast<int32_t>(ly)};
}

void update_mouse_pos()
{
    int x = 0, y = 0;
    current_input->mouse_state(x, y);
    // Both points come from the same reading, so they agree within a frame.
    raw_pos = {x, y};
    logical_pos = window_to_logical(x, y);
}

// Leaves the raw point alone and lasts until the next update_mouse_pos.
void set_mouse_logical_pos(pt_t p) { logical_pos = p; }

pt_t mouse_raw_pos() { return raw_pos; }
pt_t mouse_logical_pos() { return logical_pos; }

void mouse_state_scaled(int& x, int& y)
{
    // Reads afresh and leaves the frame's stored points untouched, so the result can differ from
    // mouse_logical_pos.
    current_input->mouse_state(x, y);
    pt_t p = window_to_logical(x, y);
    x = p.x;
    y = p.y;
}

bool ui_key_down(int32_t sdl_key) { return current_input->key_down(sdl_key); }
bool ui_shift_down() { return ui_key_down(SDLK_LSHIFT) || ui_key_down(SDLK_RSHIFT); }
bool ui_ctrl_down() { return ui_key_down(SDLK_LCTRL) || ui_key_down(SDLK_RCTRL); }
bool ui_alt_down() { return ui_key_down(SDLK_LALT) || ui_key_down(SDLK_RALT); }
bool ui_any_mod_down() { return ui_shift_down() || ui_ctrl_down() || ui_alt_down(); }

namespace {
// Buttons held now.
uint32_t buttons_now()
{
    int x = 0, y = 0;
    return current_input->mouse_state(x, y);
}
}  // namespace

bool ui_lbtn_down() { return (buttons_now() & SDL_BUTTON_LMASK) != 0; }
bool ui_rbtn_down() { return (buttons_now() & SDL_BUTTON_RMASK) != 0; }
bool ui_alt_or_mid_btn() { return ui_alt_down() || (buttons_now() & SDL_BUTTON_MMASK) != 0; }

scroll_dir_t map_scroll_dir()
{
    scroll_dir_t r;
    bool plain = !ui_any_mod_down();
    int mx = 0, my = 0;
    current_input->mouse_state(mx, my);
    sz_t win = window_size();
    // Keys win over the edge within one direction, so the two never add up to a step of 2.
    // Opposite directions cancel: Left and Right together give dx 0 with source still 1. The last
    // direction that fires sets source, so Up with the mouse at the bottom edge ends as 2.
    auto step = [&](int& d, int delta, bool keys, bool edge) {
        if (keys) {
            d += delta;
            r.source = 1;
        } else if (edge) {
            d += delta;
            r.source = 2;
        }
    };
    // Only the horizontal keys wait for no modifier to be held.
    step(r.dx, -1, plain && (ui_key_down(SDLK_LEFT) || ui_key_down(SDLK_a)), mx <= 0);
    // The last pixel column is win.w - 1: in a window 800 wide the edge begins at 799.
    step(r.dx, 1, plain && (ui_key_down(SDLK_RIGHT) || ui_key_down(SDLK_d)), mx >= win.w - 1);
    step(r.dy, -1, ui_key_down(SDLK_UP) || ui_key_down(SDLK_w), my <= 0);
    step(r.dy, 1, ui_key_down(SDLK_DOWN) || ui_key_down(SDLK_s), my >= win.h - 1);
    return r;
}
