/*
 * Turns one SDL event into at most one UI message. translate_event clears the message, fills it by
 * event type and returns false when the code is still 0. Left, right and middle presses go through
 * double_click_code, which compares them with one remembered press that the three buttons share.
 * Entered text stays in a static string that the message only points to, so results depend on
 * state kept between calls.
 */
#include "app/translate.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/clock.h"
#include "app/input.h"
#include "platform/text.h"

namespace {

// Last button press for double clicks: tick, position, and whether there was one.
struct last_press_t {
    uint32_t tick = 0;   // tick count of the press
    int x = 0;           // press x
    int y = 0;           // press y
    bool valid = false;  // a press happened (the very first press is never a double click)
} last_press;

// Text input: the last entered text, kept until the next text input.
std::u16string text_input;

// Window event codes that make a message.
uint32_t window_event_code(uint8_t ev)
{
    switch (ev) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return UI_FOCUS_IN;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return UI_FOCUS_OUT;
    case SDL_WINDOWEVENT_MINIMIZED:
        return UI_MINIMISED;
    case SDL_WINDOWEVENT_RESTORED:
        return UI_RESTORED;
    case SDL_WINDOWEVENT_CLOSE:
        return UI_WND_CLOSE;
    default:
        return 0;
    }
}

}  // namespace

uint32_t double_click_code(uint32_t press_code, uint32_t dbl_code, int x, int y)
{
    uint32_t now = tick_count();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. The time limit is exclusive, the distance inclusive: after a press at 100, 100 one at
    // 104, 97 can pair, one at 105, 100 cannot.
    bool dbl = last_press.valid && now - last_press.tick < double_click_time_ms && std::abs(x - last_press.x) <= 4 &&
               std::abs(y - last_press.y) <= 4;
    // A double click is stored too, so a third quick press nearby gives dbl_code again.
    last_press = {now, x, y, true};
    return dbl ? dbl_code : press_code;
}

void double_click_reset() { last_press = {}; }

const char16_t* text_input_buffer() { return text_input.c_str(); }

bool translate_event(const SDL_Event& ev, ui_msg_t& msg)
{
    msg = {};
    if (ev.type == SDL_TEXTINPUT) {
        text_input = plat::utf8_to_u16(ev.text.text);
        msg.code = UI_TEXT;
        // Valid only until the next text event replaces the string; a handler that needs the text
        // longer must copy it.
        msg.a1 = reinterpret_cast<intptr_t>(text_input.c_str());
        return true;
    }
    switch (ev.type) {
    case SDL_APP_DIDENTERBACKGROUND:
        msg.code = UI_FOCUS_OUT;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        msg.code = UI_FOCUS_IN;
        break;
    case SDL_WINDOWEVENT:
        msg.code = window_event_code(ev.window.event);
        break;
    case SDL_QUIT:
        msg.code = UI_QUIT;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        msg.code = ev.type == SDL_KEYDOWN ? UI_KEY_DOWN : UI_KEY_UP;
        msg.a1 = ev.key.keysym.sym;
        msg.a2 = ev.key.keysym.mod & 0xFFFF;
        break;
    case SDL_MOUSEMOTION:
        msg = {UI_MOUSE_MOVE, ev.motion.x, ev.motion.y};
        break;
    case SDL_MOUSEBUTTONDOWN: {
        int x = ev.button.x, y = ev.button.y;
        if (ev.button.button == SDL_BUTTON_LEFT)
            msg.code = double_click_code(UI_LBTN_DOWN, UI_LBTN_DBL, x, y);
        else if (ev.button.button == SDL_BUTTON_RIGHT)
            msg.code = double_click_code(UI_RBTN_DOWN, UI_RBTN_DBL, x, y);
        else if (ev.button.button == SDL_BUTTON_MIDDLE)
            msg.code = double_click_code(UI_MBTN_DOWN, UI_MBTN_DBL, x, y);
        // Also set for other buttons, whose code stays 0; the final check then clears the message.
        msg.a1 = x;
        msg.a2 = y;
        break;
    }
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT)
            msg.code = UI_LBTN_UP;
        else if (ev.button.button == SDL_BUTTON_RIGHT)
            msg.code = UI_RBTN_UP;
        else if (ev.button.button == SDL_BUTTON_MIDDLE)
            msg.code = UI_MBTN_UP;
        msg.a1 = ev.button.x;
        msg.a2 = ev.button.y;
        break;
    case SDL_MOUSEWHEEL:
        // Purely horizontal scrolling makes no message. Only the sign counts: a y of 3 gives one
        // UI_WHEEL_UP.
        if (ev.wheel.y != 0) {
            int x = 0, y = 0;
            mouse_state_scaled(x, y);
            msg = {ev.wheel.y > 0 ? uint32_t(UI_WHEEL_UP) : uint32_t(UI_WHEEL_DOWN), x, y};
        }
        break;
    default:
        // User events keep their type as the code, so one pushed with type 0xA018 arrives as
        // UI_COMMAND, its two data pointers carried as integers.
        if (ev.type >= SDL_USEREVENT && ev.type <= 0xFFFF) {
            msg.code = ev.type;
            msg.a1 = reinterpret_cast<intptr_t>(ev.user.data1);
            msg.a2 = reinterpret_cast<intptr_t>(ev.user.data2);
        }
        break;
    }
    if (msg.code == 0) {
        msg = {};
        return false;
    }
    return true;
}
