// Developer output: lines for the developer, never shown to the player. They go to standard error;
// one kind of message (its text with the numbers left out) repeated many times is cut to a count.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class Str;

// Debug print: writes a wide text to the developer output, followed by a new line on standard
// error; an empty or blank text prints nothing there.
void debug_print(const char16_t* text);
// Debug print of a Str.
void debug_print(const Str& text);
// Debug print of UTF-8 text (messages of the Lua interpreter).
void debug_print_utf8(std::string_view text);

// Debug sink: receives every text that debug_print writes (without the added new line).
using debug_sink_t = std::function<void(std::u16string_view text)>;
// Debug sink set: replaces the sink (tests capture the output this way); an empty sink restores
// standard error. Returns the sink that was in place.
debug_sink_t debug_sink_set(debug_sink_t sink);

// Messages of one kind that standard error shows before the rest are only counted.
inline constexpr int32_t debug_repeat_max = 20;
// Debug repeat admit: counts a message under its kind; true while the kind has been seen at most
// debug_repeat_max times (the message is shown), false after that.
bool debug_repeat_admit(std::u16string_view text);
// Debug repeat summary: one line per kind that was cut ("... and N more like: <first message>"),
// and the counts start afresh.
std::vector<std::u16string> debug_repeat_summary();
// Debug repeats flush: writes the summary lines to standard error (after the start-up and at exit).
void debug_repeats_flush();
