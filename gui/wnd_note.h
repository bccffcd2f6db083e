// The note window: a small message box near the top of the screen that fades in and out; notes
// that arrive while one is shown wait in a queue.
#pragma once

#include <vector>

#include "base/str.h"

class wnd_t;

// Show note: shows a note, or queues it while another is shown.
void show_note(const Str& text);
// Note step: the per-frame fade of the note window (its update callback).
void note_step(wnd_t* w);
// Note window: the overlay window (none before the first note).
wnd_t* note_wnd();
// Note shown: a note is on the screen.
bool note_shown();
// Note queue: the notes waiting.
const std::vector<Str>& note_queue();
// Note clear: hides the note shown and drops the waiting ones (a new game keeps none of the old).
void note_clear();
// Note reset: forgets the note state (the window itself stays with the registry).
void note_reset();
// Note forget window: the note window is being destroyed; the next note makes a new one.
void note_forget_wnd(const wnd_t* w);
