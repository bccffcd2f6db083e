// The one run loop: the frame (pump, update, render, cursor, idle), the dispatch
// of a message down to the window tree, and modal runs nested inside handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui_msg.h"
#include "base/geom.h"
#include "base/str.h"

class wnd_t;

// UI quit: set by the platform's quit event or an accepted quit request; never cleared.
extern bool ui_quit;
// UI busy: non-zero while a notice blocks input (input and the idle message are swallowed).
extern int32_t ui_busy;
// UI modal result: 0 while a modal run goes on; any other value ends the innermost run.
extern int32_t ui_modal_result;
// UI hover: the window under the mouse.
extern wnd_t* ui_hover;
// UI capture: the window that got the last left (or capturing middle) press.
extern wnd_t* ui_capture;
// UI clicked: the window that got the last click.
extern wnd_t* ui_clicked;
// UI focus: the focused window (changed only through ui_set_focus and run_loop).
extern wnd_t* ui_focus;
// UI handled: set by the tree when a shortcut key clicked a window.
extern bool ui_handled;
// UI modal stack: the open modal windows, innermost last.
extern std::vector<wnd_t*> ui_modal_stack;
// UI last message: the last message translated from a platform event.
extern ui_msg_t ui_last_msg;
// UI frame message: the same, but only for the current frame.
extern ui_msg_t ui_frame_msg;
// UI frame cursor: the cursor number wanted for this frame.
extern int32_t ui_frame_cursor;
// UI render phase: 0 to 4, set before each render hook call.
extern int32_t ui_render_phase;
// UI modal free: no modal window was open when the scene started drawing.
extern bool ui_modal_free;
// UI link text: a one-frame text that hovered links set.
extern Str ui_link_text;
// UI input done: set when a mouse button or the space key is released.
extern bool ui_input_done;
// UI pending close key: a close key left for the next modal run.
extern int32_t ui_pending_close_key;
// UI music wanted: the last focus state reported by the platform.
extern bool ui_music_wanted;

// Modal flag: only the close key or end_modal ends the run (no Escape, no click outside).
inline constexpr uint32_t modal_no_dismiss = 0x400000;
// Modal flag: a window shown before keeps its place.
inline constexpr uint32_t modal_keep_place = 0x200000;
// Modal results: OK, cancel, quit.
inline constexpr int32_t modal_ok = -1;
inline constexpr int32_t modal_cancel = -2;
inline constexpr int32_t modal_quit = -9;

// Run loop: frames until the condition (asked after each frame) is false or the program quits;
// the modal result, or -9 after quit. While the frame before changed nothing and nothing steps
// with every frame (see at_rest in the source), the loop waits for an event at most until
// `idle_draw_ms` after the last drawing, and the frame after the wait passes on the whole time
// waited, so timers, tooltips and idle animations keep their pace at fewer frames.
int run_loop(const std::function<bool()>& keep_running);
// Step frame: one frame without the limiter; false when the quit event arrived.
bool step_frame();
// Step frame paced: one frame of a nested run loop that its caller drives frame by frame while it
// waits for the player: a step_frame, then the frame limiter when it is on; false when the quit
// event arrived. An idle frame of such a wait (no event, no mouse motion, no hover change, no
// animation, capture, drag, busy block, timed overlay or asked drawing, and not its first frame)
// is drawn only when `idle_draw_ms` have passed since the last drawing: the screen then already
// shows what it would draw, short of the slow idle animations, which the clock keeps up.
bool step_frame_paced();
// Idle frames of a paced wait draw at least this often (milliseconds): 25 pictures a second,
// more often than an idle animation changes (the current unit's pulse steps about every 80 ms at
// the largest tiles, the breathing every second). Their time steps reach the frame that draws.
inline constexpr uint32_t idle_draw_ms = 40;
// Frame request draw: the next frame draws (a change that shows without input: a window shown or
// hidden, a game command run).
void frame_request_draw();
// Pump events: translates and dispatches every queued platform event, then naps 10 ms; false on
// the quit event.
bool pump_events();
// Pump frame events: the same, with the nap or without it (a frame after a wait at rest).
bool pump_frame_events(bool nap);
// Frame cap: a test seam that ends a wait nobody ends: after n more frame pumps every pump reads as
// the quit event, as a closed window ends every wait (0: off; setting it restarts the count).
void frame_cap_set(int64_t n);
// Frame cap hit: the cap has turned a frame into the quit event since it was last set.
bool frame_cap_hit();
// Frame cap count: the frame pumps counted since the cap was last set.
int64_t frame_cap_count();
// Dispatch message: routes a message (music, clicks, tooltip, drag, busy, capture, modal, tree, scene, hook).
void dispatch_message(const ui_msg_t& msg);
// Update frame: timer, mouse, hover, tooltip, drag, windows, hooks, game command.
void update_frame();
// Render frame: scene, animation layers, windows, overlays with the five hook phases; present.
void render_frame();
// Render wait: draws frames without handling events for that many milliseconds.
void render_wait(int ms);
// Run loop for: a run loop that goes on while fewer milliseconds than that have passed.
int run_loop_for(int ms);
// Do modal: runs a modal loop on the window; the result (-1 OK, -2 cancel, -9 quit, or the end_modal value).
int do_modal(wnd_t* w, uint32_t flags, int32_t close_key);
// End modal: the innermost modal run ends with that result.
void end_modal(int32_t result);
// Modal top: the innermost modal window, or none.
wnd_t* modal_top();
// Clear modal state: modal result, hover, capture, clicked and the last message's code.
void clear_modal_state();
// App request quit: 0xA006 to the current scene; quits unless the scene refuses.
void app_request_quit();
// App quit requested: ui_quit.
bool app_quit_requested();
// UI broadcast: a message of that code to every modal tree, the scene's tree and the scene; 0.
int ui_broadcast(uint32_t code);
// UI set focus: the old window loses the focus, the new one (or none) gains it.
void ui_set_focus(wnd_t* w);
// Track hover: finds the window under the mouse and tells the old and new hover windows.
void track_hover();
// Update windows: the per-frame update of the innermost modal tree, or the desktop tree and the scene.
void update_windows();
// Update all windows: every modal tree from the outermost, then the desktop tree and the scene.
void update_all_windows();
// Push UI event: puts a message back into the platform's event queue.
void push_ui_event(const ui_msg_t& msg);
// UI forget window: clears every frame value that points at a window being destroyed.
void ui_forget_wnd(wnd_t* w);

// Queries of the frame's values.
wnd_t* ui_hover_wnd();
wnd_t* ui_capture_wnd();
wnd_t* ui_clicked_wnd();
wnd_t* ui_focus_wnd();
// UI desktop: the root window of the tree.
wnd_t* ui_desktop();
// UI mouse position: the logical mouse position of this frame.
pt_t ui_mouse_pos();
// UI modal or drag: a modal window is open or something is being dragged.
bool ui_modal_or_drag();
// UI mouse moved: the mouse position changed since the previous frame.
bool ui_mouse_moved();
// UI hover not desktop: a hover window exists and is not the desktop root.
bool ui_hover_not_desktop();
// UI hover off scene: a hover window exists and is not the current scene's main window.
bool ui_hover_off_scene();
// Window is ancestor: a is w or one of w's ancestors.
bool wnd_is_ancestor(wnd_t* w, wnd_t* a);
// In focus chain: the window is the focused window or one of its ancestors.
bool in_focus_chain(wnd_t* w);

// Run loop reset: puts every frame value back to its start (tests and a second start-up).
void run_loop_reset();
