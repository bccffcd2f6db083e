#include "app/mtxt_text.h"
#include "app/run_loop.h"

#include <SDL.h>

#include <algorithm>

#include "app/ani.h"
#include "app/app_cfg.h"
#include "app/clock.h"
#include "app/cursors.h"
#include "app/draw_core.h"
#include "app/draw_rec.h"
#include "app/cycles.h"
#include "app/frame_parts.h"
#include "app/frame_timer.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/overlays.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/translate.h"
#include "app/wnd_tree.h"
#include "base/game_cmd.h"
#include "base/snippet.h"

bool ui_quit = false;
int32_t ui_busy = 0;
int32_t ui_modal_result = 0;
wnd_t* ui_hover = nullptr;
wnd_t* ui_capture = nullptr;
wnd_t* ui_clicked = nullptr;
wnd_t* ui_focus = nullptr;
bool ui_handled = false;
std::vector<wnd_t*> ui_modal_stack;
ui_msg_t ui_last_msg;
ui_msg_t ui_frame_msg;
int32_t ui_frame_cursor = 0;
int32_t ui_render_phase = 0;
bool ui_modal_free = true;
Str ui_link_text;
bool ui_input_done = false;
int32_t ui_pending_close_key = 0;
bool ui_music_wanted = true;

namespace {

double tick_sum = 0;             // summed frame time towards the 0.1 s tick
uint32_t limiter_last_tick = 0;  // tick count after the last frame limiter
wnd_t* hover_prev = nullptr;     // hover window found by the previous track_hover
pt_t mouse_prev{-1, -1};         // mouse position of the previous frame
bool mouse_moved = false;        // the mouse moved this frame
std::vector<wnd_t**> focus_slots; // focus windows that open run loops will give the focus back to
uint32_t drawn_at = 0;           // tick count when a frame was last drawn
double undrawn_dt = 0;           // summed time steps of the paced frames left undrawn since
bool draw_asked = true;          // something changed that shows without input
bool paced_prev = false;         // the frame before this one was a paced frame
int32_t frame_events = 0;        // platform events the pump took this frame
bool hover_changed = false;      // the hover window changed this frame
bool rest_frame = false;         // this frame of the run loop follows a wait at rest
bool shown_same = false;         // the last drawing found its picture equal to the one shown
double wait_credit = 0;          // the part of this frame's step beyond the clamp that the loop waited

// The longest step a frame after a wait at rest passes on: a stalled machine still slows the game
// down instead of making it jump.
constexpr double rest_dt_max = 0.25;

// Key codes and modifier bits the dispatch tests.
constexpr int32_t key_space = 32;
constexpr int32_t key_f1 = 0x4000003a;
constexpr int32_t mod_lctrl = 0x40;
constexpr int32_t mod_lalt = 0x100;

// Runs the render hook at one phase.
void render_phase(int32_t phase)
{
    ui_render_phase = phase;
    app_render_hook();
}

// The cursor of the frame and the idle message (steps after rendering).
void finish_frame()
{
    // Links and help keys hit while drawing are opened only now, outside the drawing.
    mtxt_run_deferred();
    ui_frame_cursor = ui_busy ? 2 : ui_frame_cursor;
    set_cursor(ui_frame_cursor);
    if (!ui_busy)
        dispatch_message({UI_IDLE});
}

// Frame limiter: sleeps until 16 ms after the previous frame.
void frame_limiter()
{
    int32_t wait = static_cast<int32_t>(limiter_last_tick + 16 - tick_count());
    if (wait > 0)
        frame_clock().sleep_ms(static_cast<uint32_t>(wait));
    limiter_last_tick = tick_count();
}

// Draws one frame: the steps of render_frame.
void draw_frame()
{
    // What times itself on drawn frames gets the steps of the frames left undrawn before this one.
    frame_dt_carry(undrawn_dt + wait_credit);
    // The frame is kept and shown only when it differs from the one on the screen.
    draw_rec_begin();
    clear_screen(0xFF000000);
    update_cycles();
    render_phase(0);
    if (scene_t* s = current_scene()) {
        ui_modal_free = ui_modal_stack.empty();
        s->draw();
        ani_step_layer(0x20000000);
    }
    render_phase(1);
    wnd_tree_t& t = wnd_tree();
    if (wnd_t* d = t.desktop())
        t.draw_tree_under(d);
    render_phase(2);
    ani_step_layer(0);
    render_phase(3);
    drag_draw();
    ani_step_layer(0x40000000);
    overlays_draw();
    if (wnd_t* d = t.desktop())
        t.draw_tree_over(d);
    if (show_fps)
        draw_fps_text(static_cast<int>(frame_timer().fps()));
    render_phase(4);
    const uint64_t skipped = draw_rec_counts().skipped;
    present();
    shown_same = draw_rec_counts().skipped != skipped;
    frame_dt_carry(0);
    undrawn_dt = 0;
    wait_credit = 0;
    drawn_at = tick_count();
    draw_asked = false;
    paced_prev = false;
}

// At rest: the frame before changed nothing (no event, no mouse motion, no hover change, nothing
// asked to be drawn) and nothing is under way that steps with every frame instead of with the time
// passed (an animation that changes the picture, a busy block, a capture or drag, a timed overlay, a map scroll by keys or at
// the screen's edge, the running adventure clock).
bool at_rest()
{
    if (draw_asked || frame_events != 0 || mouse_moved || hover_changed || ui_busy != 0 || ui_capture != nullptr ||
        drag_is_dragging() || overlays_timed() || map_scroll_dir() != scroll_dir_t{})
        return false;
    // A running animation keeps every frame while it changes the picture; one that left the last
    // picture as it was, or a map's ambient loops, wait like the rest (a loop at the rest pace
    // keeps its time: the frame after the wait passes the whole step on).
    if (ani_mgr().count() != 0 && !shown_same && !ani_mgr().only_loops())
        return false;
    const auto& runs = app_services().time_runs;
    return !(runs && runs());
}

// Rest wait: a run loop at rest sleeps until an event comes or the next picture is due, instead of
// running frames that would show the same picture.
void rest_wait()
{
    const uint32_t since = tick_count() - drawn_at;
    if (since < idle_draw_ms)
        frame_clock().wait_event_ms(idle_draw_ms - since);
}

// Idle frame: a paced frame with nothing new to show before the drawing clock runs out.
bool idle_frame()
{
    return paced_prev && !draw_asked && frame_events == 0 && !mouse_moved && !hover_changed && ui_busy == 0 &&
           ui_capture == nullptr && !ui_modal_or_drag() && ani_mgr().count() == 0 && !overlays_timed() &&
           tick_count() - drawn_at < idle_draw_ms;
}

// Music follows the focus unless it plays in the background or is off.
void music_focus(const ui_msg_t& msg)
{
    switch (msg.code) {
    case UI_FOCUS_IN:
    case UI_RESTORED:
        ui_music_wanted = true;
        break;
    case UI_FOCUS_OUT:
    case UI_MINIMISED:
        ui_music_wanted = false;
        break;
    default:
        return;
    }
    if (!music_in_bg && cfg_main_flag(u"music", true)) {
        if (ui_music_wanted)
            music_resume();
        else
            music_pause();
    }
}

// Press, release and key-release bookkeeping of the dispatch.
void press_bookkeeping(const ui_msg_t& msg)
{
    wnd_tree_t& t = wnd_tree();
    switch (msg.code) {
    case UI_LBTN_DOWN:
        ui_capture = ui_hover;
        ui_set_focus(ui_hover);
        break;
    case UI_MBTN_DOWN:
        if (ui_hover && (t.drag_bits(ui_hover) & (0x4 | 0x10))) {
            ui_capture = ui_hover;
            ui_set_focus(ui_hover);
        }
        break;
    case UI_LBTN_UP:
    case UI_MBTN_UP:
        if (!drag_is_dragging()) {
            if (ui_capture && ui_capture == ui_hover) {
                wnd_t* c = ui_capture;
                if (t.clickable(c))
                    t.click(c, msg);
                ui_clicked = c;
            } else {
                ui_clicked = nullptr;
            }
        }
        // The click may have destroyed the window; ui_forget_wnd then cleared the capture.
        if (ui_capture && ui_capture != t.desktop())
            t.dispatch(ui_capture, msg);
        ui_capture = nullptr;
        t.clear_thumb_drag();
        break;
    case UI_KEY_UP:
        ui_capture = nullptr;
        if (msg.a1 == key_f1 && (msg.a2 & mod_lctrl) && (msg.a2 & mod_lalt))
            show_fps = !show_fps;
        break;
    default:
        break;
    }
}

// A button message acts on the window under its own point: when the pointer moved in the same
// batch of events, the hover found by the last frame is another window (or none).
void hover_at_msg(const ui_msg_t& msg)
{
    if (msg.code < UI_LBTN_DOWN || msg.code > UI_MBTN_DBL)
        return;
    set_mouse_logical_pos(ui_msg_point(msg));
    track_hover();
}

// Modal keep-running condition of one modal run.
struct modal_keep_running_t {
    uint32_t flags;             // the run's modal flags
    int32_t close_key;          // key whose release cancels the run
    wnd_t* pressed_outside;     // innermost modal window pressed outside of, or none

    bool operator()()
    {
        const ui_msg_t& m = ui_last_msg;
        if (m.code == UI_KEY_UP &&
            ((m.a1 == key_escape && !(flags & modal_no_dismiss)) || (close_key != 0 && m.a1 == close_key)))
            ui_modal_result = modal_cancel;
        if (flags & modal_no_dismiss)
            return ui_modal_result == 0;
        wnd_t* top = modal_top();
        bool outside = top && !wnd_tree().rect(top).contains(ui_msg_point(m));
        if (m.code == UI_LBTN_DOWN || m.code == UI_RBTN_DOWN) {
            pressed_outside = outside ? top : nullptr;
        } else if (m.code == UI_LBTN_UP || m.code == UI_RBTN_UP) {
            if (pressed_outside && pressed_outside == top && outside)
                ui_modal_result = modal_cancel;
            pressed_outside = nullptr;
        }
        return ui_modal_result == 0;
    }
};

}  // namespace

void clear_modal_state()
{
    ui_modal_result = 0;
    ui_hover = nullptr;
    ui_capture = nullptr;
    ui_clicked = nullptr;
    ui_last_msg.code = 0;
}

wnd_t* modal_top() { return ui_modal_stack.empty() ? nullptr : ui_modal_stack.back(); }

void end_modal(int32_t result) { ui_modal_result = result; }

void ui_set_focus(wnd_t* w)
{
    if (w == ui_focus)
        return;
    wnd_tree_t& t = wnd_tree();
    if (ui_focus)
        t.deactivate(ui_focus);
    ui_focus = w;
    if (w)
        t.activate(w);
}

int run_loop(const std::function<bool()>& keep_running)
{
    wnd_tree_t& t = wnd_tree();
    wnd_t* w = modal_top() ? modal_top() : t.desktop();
    wnd_t* remembered = ui_focus;
    // A window destroyed during the run must not get the focus back: ui_forget_wnd clears the slot.
    focus_slots.push_back(&remembered);
    if (w && t.has_children(w)) {
        wnd_t* c = t.focus_child(w);
        if (c && c != ui_focus)
            ui_set_focus(c);
    }
    if (!ui_focus && w)
        ui_set_focus(w);
    if (w)
        t.dispatch(w, {UI_MODAL_START});
    clear_modal_state();
    for (;;) {
        // The hover change, the events and the motion of the frame before decide.
        rest_frame = at_rest();
        hover_changed = false;
        if (rest_frame)
            rest_wait();
        if (pump_frame_events(!rest_frame)) {
            ui_link_text.assign(u"");
            ui_frame_cursor = 0;
            update_frame();
            render_frame();
            finish_frame();
        }
        if (fps_lmt)
            frame_limiter();
        if (ui_quit)
            break;
        if (!keep_running())
            break;
    }
    if (w)
        t.dispatch(w, {UI_MODAL_END});
    int32_t result = ui_modal_result;
    clear_modal_state();
    focus_slots.pop_back();
    if (ui_focus != remembered) {
        if (ui_focus)
            t.deactivate(ui_focus);
        ui_focus = remembered;
        if (remembered)
            t.activate(remembered);
    }
    return ui_quit ? modal_quit : result;
}

bool step_frame()
{
    if (!pump_events())
        return false;
    ui_link_text.assign(u"");
    ui_frame_cursor = 0;
    update_frame();
    render_frame();
    finish_frame();
    return true;
}

bool step_frame_paced()
{
    hover_changed = false;
    const bool go_on = pump_events();
    if (go_on) {
        ui_link_text.assign(u"");
        ui_frame_cursor = 0;
        update_frame();
        if (idle_frame())
            undrawn_dt += frame_dt();
        else
            render_frame();
        finish_frame();
    }
    paced_prev = true;
    if (fps_lmt)
        frame_limiter();
    return go_on;
}

void frame_request_draw() { draw_asked = true; }

bool pump_events() { return pump_frame_events(true); }

namespace {
int64_t frame_cap = 0;
int64_t frame_cap_pumps = 0;
bool frame_cap_reached = false;
}  // namespace

void frame_cap_set(int64_t n)
{
    frame_cap = n;
    frame_cap_pumps = 0;
    frame_cap_reached = false;
}

bool frame_cap_hit() { return frame_cap_reached; }

int64_t frame_cap_count() { return frame_cap_pumps; }

bool pump_frame_events(bool nap)
{
    ++frame_cap_pumps;
    if (frame_cap > 0 && frame_cap_pumps > frame_cap) {
        frame_cap_reached = true;
        ui_quit = true;
        return false;
    }
    ui_frame_msg = {};
    frame_events = 0;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        ++frame_events;
        if (ev.type == SDL_QUIT) {
            ui_quit = true;
            return false;
        }
        // The window system may have lost or scaled what was shown last.
        if (ev.type == SDL_WINDOWEVENT || ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET)
            draw_rec_invalidate();
        ui_msg_t msg;
        if (!translate_event(ev, msg))
            continue;
        input_source().on_msg(msg);
        hover_at_msg(msg);
        if (msg.code >= UI_LBTN_DBL && msg.code <= UI_MBTN_DBL) {
            ui_msg_t press = msg;
            press.code = msg.code - (UI_LBTN_DBL - UI_LBTN_DOWN);
            dispatch_message(press);
        }
        ui_last_msg = msg;
        ui_frame_msg = msg;
        if ((msg.code >= UI_LBTN_UP && msg.code <= UI_MBTN_UP) || (msg.code == UI_KEY_UP && msg.a1 == key_space)) {
            ui_input_done = true;
            if (const auto& f = app_services().input_break)
                f();
        }
        dispatch_message(msg);
    }
    if (nap)
        frame_clock().sleep_ms(10);
    return true;
}

void dispatch_message(const ui_msg_t& msg)
{
    music_focus(msg);
    press_bookkeeping(msg);
    wnd_tree_t& t = wnd_tree();
    if (t.tip_filter(msg))
        return;
    if (drag_filter_msg(msg))
        return;
    if (ui_busy && ui_is_busy_blocked(msg.code))
        return;
    if (ui_capture && ui_capture != current_scene_wnd()) {
        t.dispatch(ui_capture, msg);
        return;
    }
    ui_handled = false;
    if (wnd_t* m = modal_top()) {
        t.dispatch(m, msg);
        return;
    }
    if (wnd_t* d = t.desktop()) {
        t.dispatch(d, msg);
        if (ui_handled)
            return;
    }
    if (scene_t* s = current_scene()) {
        if (!ui_is_mouse_msg(msg.code) || ui_hover == current_scene_wnd())
            s->on_msg(msg);
    }
    app_msg_hook(msg, nullptr);
}

void update_frame()
{
    music_poll();
    frame_timer().tick();
    // After a wait at rest the time waited is the loop's own, not a slow frame: the whole step counts.
    wait_credit = rest_frame ? std::max(0.0, std::min(frame_timer().dt(), rest_dt_max) - frame_dt_max) : 0;
    rest_frame = false;
    frame_dt_carry(wait_credit);
    double dt = frame_dt();
    update_mouse_pos();
    pt_t pos = mouse_logical_pos();
    mouse_moved = pos != mouse_prev;
    mouse_prev = pos;
    track_hover();
    wnd_tree().tip_update(dt);
    drag_update();
    update_windows();
    app_layout_hook();
    if (!ui_modal_or_drag()) {
        tick_sum += dt;
        if (tick_sum >= 0.1) {
            tick_sum = 0;
            app_tick_hook();
        }
    }
    game_cmd_pump();
}

void render_frame() { draw_frame(); }

void render_wait(int ms)
{
    if (ms <= 0)
        return;
    // Each wait keeps its own start, so a wait inside another does not cut the outer one short.
    uint32_t start = tick_count();
    for (;;) {
        draw_frame();
        uint32_t elapsed = tick_count() - start;
        notice_progress_set(static_cast<int>(std::min<uint64_t>(100, uint64_t(elapsed) * 100 / uint32_t(ms))));
        if (ui_quit || elapsed >= uint32_t(ms))
            break;
        // Paced like the run loop, so a software renderer without vertical sync does not spin.
        frame_limiter();
    }
    notice_progress_set(0);
}

int run_loop_for(int ms)
{
    uint32_t start = tick_count();
    return run_loop([start, ms] { return static_cast<int64_t>(tick_count() - start) < ms; });
}

int do_modal(wnd_t* w, uint32_t flags, int32_t close_key)
{
    if (!w)
        return modal_cancel;
    wnd_tree_t& t = wnd_tree();
    t.set_modal_flags(w, flags);
    if (ui_pending_close_key) {
        close_key = ui_pending_close_key;
        ui_pending_close_key = 0;
    }
    int32_t saved_busy = ui_busy;
    ui_busy = 0;
    ui_modal_stack.push_back(w);
    t.set_z_order(w, 0x50000000u + static_cast<uint32_t>(ui_modal_stack.size()));
    t.show_modal_wnd(w, flags);
    set_cursor(0);
    pt_t p = ui_mouse_pos();
    push_ui_event({UI_MOUSE_MOVE, p.x, p.y});
    int result = run_loop(modal_keep_running_t{flags, close_key, nullptr});
    p = ui_mouse_pos();
    push_ui_event({UI_MOUSE_MOVE, p.x, p.y});
    // The window may have been destroyed during the run; then only the stack is put right.
    auto it = std::find(ui_modal_stack.begin(), ui_modal_stack.end(), w);
    bool alive = it != ui_modal_stack.end();
    if (alive) {
        t.hide(w);
        t.set_z_order(w, 0);
        t.modal_end(w, result);
        ui_modal_stack.erase(std::find(ui_modal_stack.begin(), ui_modal_stack.end(), w));
        t.set_modal_flags(w, 0);
    }
    ui_busy = saved_busy;
    return result;
}

void app_request_quit()
{
    if (scene_t* s = current_scene())
        if (s->on_cmd({UI_QUIT_REQ}, nullptr))
            return;
    ui_quit = true;
}

bool app_quit_requested() { return ui_quit; }

int ui_broadcast(uint32_t code)
{
    wnd_tree_t& t = wnd_tree();
    ui_msg_t msg{code};
    // A copy: a handler may open or close modal windows.
    std::vector<wnd_t*> modals = ui_modal_stack;
    for (wnd_t* m : modals)
        t.broadcast(m, msg);
    if (wnd_t* w = current_scene_wnd())
        t.broadcast(w, msg);
    if (scene_t* s = current_scene())
        s->on_cmd(msg, nullptr);
    return 0;
}

void track_hover()
{
    wnd_tree_t& t = wnd_tree();
    pt_t pos = mouse_logical_pos();
    wnd_t* found = nullptr;
    if (wnd_t* m = modal_top()) {
        found = t.hit_test(m, pos);
        if (!found && t.rect(m).contains(pos))
            found = m;
    } else if (wnd_t* d = t.desktop()) {
        found = t.hit_test(d, pos);
    }
    if (wnd_t* d = t.desktop(); !found && d && t.rect(d).contains(pos))
        found = d;
    ui_hover = found;
    if (found != hover_prev) {
        hover_changed = true;
        wnd_t* old = hover_prev;
        hover_prev = found;
        if (old)
            t.notify(old, {UI_MOUSE_LEAVE});
        if (found)
            t.notify(found, {UI_MOUSE_ENTER});
        bottom_hint_clear();
        app_msg_hook({UI_HOVER_CHG}, found);
    }
}

void update_windows()
{
    wnd_tree_t& t = wnd_tree();
    if (wnd_t* m = modal_top()) {
        t.update_tree(m);
        return;
    }
    if (wnd_t* d = t.desktop())
        t.update_tree(d);
    if (scene_t* s = current_scene()) {
        s->on_cmd({UI_UPDATE}, nullptr);
        s->refresh_hover();
    }
}

void update_all_windows()
{
    wnd_tree_t& t = wnd_tree();
    std::vector<wnd_t*> modals = ui_modal_stack;
    for (wnd_t* m : modals)
        t.update_tree(m);
    if (wnd_t* d = t.desktop())
        t.update_tree(d);
    if (scene_t* s = current_scene()) {
        s->on_cmd({UI_UPDATE}, nullptr);
        s->refresh_hover();
    }
}

void push_ui_event(const ui_msg_t& msg)
{
    SDL_Event ev{};
    // Window id 0 keeps SDL from mapping the (already logical) point a second time.
    if (msg.code == UI_MOUSE_MOVE) {
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = static_cast<int32_t>(msg.a1);
        ev.motion.y = static_cast<int32_t>(msg.a2);
    } else if (msg.code == UI_LBTN_DOWN || msg.code == UI_LBTN_UP) {
        ev.type = msg.code == UI_LBTN_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = msg.code == UI_LBTN_DOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = static_cast<int32_t>(msg.a1);
        ev.button.y = static_cast<int32_t>(msg.a2);
    } else {
        ev.type = msg.code;
        ev.user.data1 = reinterpret_cast<void*>(msg.a1);
        ev.user.data2 = reinterpret_cast<void*>(msg.a2);
    }
    SDL_PushEvent(&ev);
}

void ui_forget_wnd(wnd_t* w)
{
    if (!w)
        return;
    for (wnd_t** p : {&ui_hover, &ui_capture, &ui_clicked, &hover_prev})
        if (*p == w)
            *p = nullptr;
    if (ui_focus == w)
        ui_focus = nullptr;
    for (wnd_t** slot : focus_slots)
        if (*slot == w)
            *slot = nullptr;
    ui_modal_stack.erase(std::remove(ui_modal_stack.begin(), ui_modal_stack.end(), w), ui_modal_stack.end());
}

wnd_t* ui_hover_wnd() { return ui_hover; }
wnd_t* ui_capture_wnd() { return ui_capture; }
wnd_t* ui_clicked_wnd() { return ui_clicked; }
wnd_t* ui_focus_wnd() { return ui_focus; }
wnd_t* ui_desktop() { return wnd_tree().desktop(); }
pt_t ui_mouse_pos() { return mouse_logical_pos(); }
bool ui_modal_or_drag() { return !ui_modal_stack.empty() || drag_is_dragging(); }
bool ui_mouse_moved() { return mouse_moved; }
bool ui_hover_not_desktop() { return ui_hover && ui_hover != wnd_tree().desktop(); }
bool ui_hover_off_scene() { return ui_hover && ui_hover != current_scene_wnd(); }

bool wnd_is_ancestor(wnd_t* w, wnd_t* a)
{
    wnd_tree_t& t = wnd_tree();
    for (wnd_t* p = w; p; p = t.parent(p))
        if (p == a)
            return true;
    return false;
}

bool in_focus_chain(wnd_t* w) { return w && wnd_is_ancestor(ui_focus, w); }

void run_loop_reset()
{
    ui_quit = false;
    // Commands posted as the last run ended are that run's: a new start does not run them.
    game_cmd_queue_clear();
    ui_busy = 0;
    clear_modal_state();
    ui_focus = nullptr;
    ui_handled = false;
    ui_modal_stack.clear();
    ui_last_msg = {};
    ui_frame_msg = {};
    ui_frame_cursor = 0;
    ui_render_phase = 0;
    ui_modal_free = true;
    ui_link_text.assign(u"");
    ui_input_done = false;
    ui_pending_close_key = 0;
    ui_music_wanted = true;
    tick_sum = 0;
    limiter_last_tick = 0;
    hover_prev = nullptr;
    mouse_prev = {-1, -1};
    mouse_moved = false;
    focus_slots.clear();
    drawn_at = 0;
    undrawn_dt = 0;
    draw_asked = true;
    paced_prev = false;
    frame_events = 0;
    hover_changed = false;
    rest_frame = false;
    shown_same = false;
    wait_credit = 0;
    frame_dt_carry(0);
    frame_timer().restart();
}
