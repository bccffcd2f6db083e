// The note window: made on the first note as an overlay on the desktop, faded in over 0.2 s, kept
// for 2 s, faded out over 1 s; queued notes follow one another.
#include "gui/wnd_note.h"

#include <algorithm>

#include "app/frame_timer.h"
#include "app/overlays.h"
#include "app/screen.h"
#include "app/tex.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"

namespace {

// Note state: the window, whether a note is shown, the waiting notes and the time shown.
struct note_state_t {
    wnd_t* wnd = nullptr;     // registered overlay window (none before the first note)
    bool shown = false;       // a note is on the screen
    std::vector<Str> queue;   // notes waiting
    double timer = 0;         // seconds the current note has been shown
};
note_state_t note;

// The note window; destroying it clears the pointer (note_forget_wnd), so a new one is made then.
wnd_t* note_ensure_wnd()
{
    if (note.wnd)
        return note.wnd;
    auto w = std::make_unique<wnd_t>();
    w->set_z(z_overlay);
    rect_t r{0, 0, 256, 64};
    ui_setup_wnd(w.get(), ws_auto_w | ws_auto_h, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    w->set_bg(get_texture(Str(u"ui/note_bg")), {8, 8, 8, 8}, 4);
    w->set_margins(16, 16, 16, 16);
    w->text_color = overlay_text_color;
    w->update_fn = note_step;
    note.wnd = ui_create_reg(std::move(w));
    note.shown = false;
    return note.wnd;
}

// Shows a note in the note window at once.
void note_show_now(wnd_t* w, const Str& text)
{
    note.shown = true;
    w->show(true);
    w->set_text(text, true);
    sz_t s = ui_screen_size();
    int32_t d = std::min(s.w, s.h) / 4;
    align_in_rect(w, {0, 0, s.w, s.h}, 0x102, {0, 0, d, d});
    note.timer = 0;
    w->alpha = 0;
}

}  // namespace

void show_note(const Str& text)
{
    wnd_t* w = note_ensure_wnd();
    if (note.shown) {
        str_vec_push(note.queue, text);
        return;
    }
    if (!note.queue.empty()) {
        // Notes were waiting when the old window went: they keep their turn.
        str_vec_push(note.queue, text);
        note_show_now(w, str_vec_take_first(note.queue));
        return;
    }
    note_show_now(w, text);
}

void note_step(wnd_t* w)
{
    if (!w || tip_shown_for(w))
        return;
    double dt = frame_dt();
    note.timer += dt;
    if (note.timer > 3.0) {
        w->show(false);
        note.shown = false;
        if (!note.queue.empty())
            note_show_now(w, str_vec_take_first(note.queue));
    } else if (note.timer > 2.0) {
        w->alpha = std::max(0, w->alpha - static_cast<int32_t>(dt * 255));
    } else if (note.timer < 0.2) {
        w->alpha = std::min(255, w->alpha + static_cast<int32_t>(dt / 0.2 * 255));
    } else {
        w->alpha = 255;
    }
}

wnd_t* note_wnd() { return note.wnd; }
bool note_shown() { return note.shown; }
const std::vector<Str>& note_queue() { return note.queue; }

void note_clear()
{
    if (note.wnd)
        note.wnd->show(false);
    note.queue.clear();
    note.shown = false;
    note.timer = 0;
}

void note_reset() { note = note_state_t{}; }

void note_forget_wnd(const wnd_t* w)
{
    if (!w || w != note.wnd)
        return;
    note.wnd = nullptr;
    note.shown = false;
    note.timer = 0;
}
