// The files of an adventure slot looked at before anything of the slot is read: a file that is not
// whole (cut, emptied, no UTF-8 text, values no writer makes) is never read in part and then saved
// over. The files without which the slot means nothing refuse the slot; any other damaged file is
// kept aside as "<name>.bad" and the game goes on without it.
#pragma once

#include <string_view>
#include <vector>

#include "base/str.h"

// Slot fault: a damaged file of a slot and why.
struct slot_fault_t {
    Str path;             // the file
    Str why;              // what is wrong with it, for the player
    bool edited = false;  // the index found other bytes than the save wrote: a hand edit, maybe
};

// Slot check: what the look at a slot found.
struct slot_check_t {
    std::vector<slot_fault_t> vital;  // files without which the slot means nothing: the load is refused
    std::vector<slot_fault_t> other;  // files set aside: the game goes on without what they held
};

// Slot check: the files of the slot folder (with its "/") by the save version read from its
// "ver.txt" (save_ver) and the world kind; reads, never changes, the files.
slot_check_t slot_check(const Str& folder, bool gen);
// Slot set aside: every fault of the list kept as "<name>.bad" (never replacing an older one) and
// the player told in the adventure log which file was set aside and why (for a file the index
// found changed, how a change made by hand is kept); remembered as slot_aside_last. An empty list
// and folder forget the last load.
void slot_set_aside(const Str& folder, const std::vector<slot_fault_t>& faults);
// Slot aside: what the last load's slot_set_aside took: the slot folder, each fault and the name
// it was kept as ("" when it could not be kept aside). The first save after that load lists no
// such file in the slot's index, and the roster says no second line about a character file there.
struct slot_aside_t {
    Str folder;                        // the slot folder, with its "/"
    std::vector<slot_fault_t> faults;  // the damaged files
    std::vector<Str> kept;             // per fault: the name it was kept as, or ""
};
const slot_aside_t& slot_aside_last();
// Slot file name: a path below the slot folder as the player reads it (from the folder on).
Str slot_file_name(const Str& folder, const Str& path);
// Slot text problem: why the bytes of a text file a save writes are not whole ("" when they are):
// no UTF-8 text, a control byte, or no line break at its end (the writers end every line).
Str slot_text_problem(std::string_view bytes);
// Slot main problem: why the bytes of "main.txt" are no whole file of the save version ("" when
// they are): the keys its writer always writes, numbers within 32 bits, a day from 1 to
// slot_day_max and seconds within a day.
Str slot_main_problem(std::string_view bytes, int32_t ver, bool gen);
// Slot day max: the last day a saved clock may show (some 2700 years of play); a day beyond it is
// a damaged file, and the clock's arithmetic stays far from overflow.
inline constexpr int32_t slot_day_max = 1000000;
