// The adventure trace for the click scripts: OMBRATH_ADV_TRACE switches it on, as OMBRATH_ARENA_TRACE
// switches the arena's.
#pragma once

class dlg2_t;

// Adventure trace on: the trace switch is set.
bool adv_trace_on();
// Adventure trace bind: with the switch set, the main menu, its popups and dialogs are printed as
// the arena trace prints them, and in the adventure the scenes' buttons, the world view's site
// markers and the party's place and time after each change.
void adv_trace_bind();
// Adventure trace dialog: the load and save dialog's own buttons ("load button new|del|edt|dir
// on|off X Y") and its rows ("load row GAME SLOT X Y"), printed when it shows; nothing for another
// dialog.
void adv_trace_dlg(const dlg2_t* d);
// Adventure trace state line: with the switch set, "state members=N cell=X,Y px=X,Y day=D sec=S
// gold=G" of the player party (printed after each save and each load, so a script can compare them).
void adv_trace_state_line();
