// UI messages: the one record that carries platform input and toolkit notifications.
#pragma once

#include <cstdint>

#include "base/geom.h"

// The codes of `ui_msg_t`, 0xA000 to 0xA03A; all lie in SDL's user-event range.
enum ui_code : uint32_t {
    UI_WND_CLOSE = 0xA000,      // the window's close button
    UI_QUIT = 0xA001,           // the platform's quit event (never dispatched)
    UI_FOCUS_IN = 0xA002,       // focus gained, shown, or app in foreground
    UI_FOCUS_OUT = 0xA003,      // focus lost, hidden, or app in background
    UI_MINIMISED = 0xA004,      // window minimised
    UI_RESTORED = 0xA005,       // window restored
    UI_QUIT_REQ = 0xA006,       // quit request offered to the current scene
    UI_SHUTDOWN = 0xA007,       // shutdown, to the current scene
    UI_IDLE = 0xA008,           // once per frame after rendering
    UI_MOUSE_MOVE = 0xA009,     // x, y
    UI_WHEEL_DOWN = 0xA00A,     // wheel towards the user: mouse x, y
    UI_WHEEL_UP = 0xA00B,       // wheel away from the user: mouse x, y
    UI_LBTN_DOWN = 0xA00C,      // left press: x, y
    UI_RBTN_DOWN = 0xA00D,      // right press: x, y
    UI_MBTN_DOWN = 0xA00E,      // middle press: x, y
    UI_LBTN_UP = 0xA00F,        // left release: x, y
    UI_RBTN_UP = 0xA010,        // right release: x, y
    UI_MBTN_UP = 0xA011,        // middle release: x, y
    UI_LBTN_DBL = 0xA012,       // left double click: x, y
    UI_RBTN_DBL = 0xA013,       // right double click: x, y
    UI_MBTN_DBL = 0xA014,       // middle double click: x, y
    UI_KEY_DOWN = 0xA015,       // SDL key code, modifier state
    UI_KEY_UP = 0xA016,         // SDL key code, modifier state
    UI_TEXT = 0xA017,           // pointer to the entered wide text
    UI_COMMAND = 0xA018,        // a window was clicked: its id
    UI_RCLICK = 0xA019,         // right click on a window: x, y
    UI_MCLICK = 0xA01A,         // middle click on a window: x, y
    UI_ITEM_BTN = 0xA01B,       // list item button: item index, button
    UI_MOUSE_ENTER = 0xA01C,    // the mouse entered the window
    UI_MOUSE_LEAVE = 0xA01D,    // the mouse left the window
    UI_DRAG_START = 0xA01E,     // drag start, to the source
    UI_DRAG_MOVE = 0xA01F,      // drag moved, to the source
    UI_DRAG_OVER = 0xA020,      // drag over, to the window under the mouse
    UI_DROP_SRC = 0xA021,       // dropped, to the source
    UI_DROP_TGT = 0xA022,       // dropped, to the target
    UI_TIP_REQ = 0xA023,        // tooltip request
    UI_TIP_ITEM = 0xA024,       // tooltip request for a list item
    UI_HOVER_CHG = 0xA025,      // hover changed (to the game's input hook)
    UI_ITEM_DRAW = 0xA026,      // an item is being drawn: pointer to the record
    UI_MODAL_START = 0xA027,    // a run loop starts on the window
    UI_MODAL_END = 0xA028,      // the run loop on the window ends
    UI_DESTROY = 0xA029,        // the window is being destroyed
    UI_LAID_OUT = 0xA02A,       // the window was laid out by its parent
    UI_PARENT_LAID_OUT = 0xA02B,  // the parent's layout finished
    UI_UPDATE = 0xA02C,         // per-frame update
    UI_SHOWN = 0xA02D,          // shown or hidden: id, 1 or 0
    UI_HOT_CHG = 0xA02E,        // hot item changed: previous, new
    UI_SEL_CHG = 0xA02F,        // selection changed: previous, new (or cause)
    UI_CHECK = 0xA030,          // check mark toggled: index or node
    UI_ITEM_CLICK = 0xA031,     // item clicked (short form): index, data
    UI_ITEM_CLICK_EX = 0xA032,  // item clicked (full form): index, value, data, kind
    UI_MENU_CMD = 0xA033,       // command item chosen: index
    UI_VALUE_CHG = 0xA034,      // value changed by the user: old, new
    UI_TAB_NEW = 0xA035,        // tab page created: index, page
    UI_TAB_LEFT = 0xA036,       // tab page left: index, page
    UI_TAB_SHOWN = 0xA037,      // tab page shown: index, page
    UI_TAB_LAYOUT = 0xA038,     // tab page laid out: index, page
    UI_CTX_MENU = 0xA039,       // a context menu is about to open
    UI_CTX_CMD = 0xA03A,        // context menu item chosen: its value
};

// UI message: a code and four arguments. Arguments are pointer-sized because
// several codes carry a window or text pointer.
struct ui_msg_t {
    uint32_t code = 0;  // one of `ui_code` (or any user code)
    intptr_t a1 = 0;    // first argument: x, key code, index, id or pointer
    intptr_t a2 = 0;    // second argument: y, modifiers, second index or flag
    intptr_t a3 = 0;    // third argument
    intptr_t a4 = 0;    // fourth argument
};

// The point a mouse message carries in its first two arguments.
inline pt_t ui_msg_point(const ui_msg_t& m) { return {static_cast<int32_t>(m.a1), static_cast<int32_t>(m.a2)}; }
// True for the mouse messages 0xA009 to 0xA014 (motion, wheel, buttons, double clicks).
constexpr bool ui_is_mouse_msg(uint32_t code) { return code >= UI_MOUSE_MOVE && code <= UI_MBTN_DBL; }
// True for the messages that a busy frame swallows (idle up to key release).
constexpr bool ui_is_busy_blocked(uint32_t code) { return code >= UI_IDLE && code <= UI_KEY_UP; }
