// The start-up check of what the game cannot run without: its fonts and its text folder. A player
// who deleted or emptied them gets a message naming the missing file and where it was looked for,
// instead of a game without any text.
#pragma once

#include <vector>

#include "base/str.h"

// Data problem: one missing or unusable piece of the program folder.
struct data_problem_t {
    Str text;            // what is missing and where it was looked for
    bool fatal = false;  // the game cannot run without it
};

// Data check text: the text folder and its main script in the program folder, whether the script
// ran whole (a failure names its file and line), and whether the loaders found every vital rule
// table (a missing, empty or wrong one names its file).
void data_check_text(std::vector<data_problem_t>& out);
// Data check fonts: the three font files as the font table found and opened them; fatal only when
// no font opened at all (a missing one is stood in for by another).
void data_check_fonts(std::vector<data_problem_t>& out);
// Data check report: every problem to the developer output; when one is fatal, also a message box
// where a real display exists. False when the game cannot start.
bool data_check_report(const std::vector<data_problem_t>& problems);
// Startup data check: both checks and their report; false when the game cannot start.
bool startup_data_check();
