// Timed triggers of the fixed world: scripted quests started by the clock and a chance, at once or
// as soon as the party stands in a town, with their state in the slot's "tgrs.txt".
#pragma once

#include <cstdint>
#include <map>

#include "base/str.h"

// Trigger flags: fires only once; deferred (firing arms it, a town grants its quest).
inline constexpr int32_t tgr_once = 0x1;
inline constexpr int32_t tgr_deferred = 0x2;
// Trigger state: armed (waiting for a town); fired (a deferred trigger granted its quest).
inline constexpr int32_t tgr_armed = 0x1;
inline constexpr int32_t tgr_fired = 0x2;

// Timed trigger: one entry of the table.
struct tgr_t {
    int32_t id = 0;        // key in the table and the file
    int32_t period = 0;    // hours; 0 never
    int32_t chance = 0;    // percent; 100 or more always
    int32_t cond_qst = 0;  // scripted quest that must be known; 0 none
    int32_t act_qst = 0;   // scripted quest granted; 0 none
    int32_t flags = 0;     // tgr_once, tgr_deferred
    int32_t state = 0;     // tgr_armed, tgr_fired
};

// Trigger table: the triggers by id, and whether any state changed since the last save.
struct tgr_table_t {
    std::map<int32_t, tgr_t> map;
    bool changed = false;
    int32_t last_hod = -1;  // hour of the day last passed on by the clock; -1 none yet
};
// Trigger table: the one set.
tgr_table_t& tgr_table();

// Trigger init all: the built-in trigger 1001 (the scripted quests' keys must be loaded).
void tgr_init_all();
// Trigger reset: every state 0, nothing changed (start of an adventure).
void tgr_reset();
// Trigger on hour: the hourly step with the hour of the day.
void tgr_on_hour(int32_t h);
// Trigger clock hour: the clock's hour (24 and above once midnight was crossed in the step) turned
// into one call of tgr_on_hour per new hour of the day; fixed world only.
void tgr_clock_hour(int32_t h);
// Trigger tick: armed deferred triggers grant their quests in a city or capital.
void tgr_tick();
// Trigger file text: one "id=state" line per trigger.
Str tgr_file_text();
// Trigger file read: the states of the table's triggers from the text; unknown keys are skipped.
void tgr_file_read(const Str& text);
// Trigger save: "tgrs.txt" in the slot folder, only when something changed.
void tgr_save(const Str& folder);
// Trigger load: "tgrs.txt" of the slot folder when it exists; true.
bool tgr_load(const Str& folder);
