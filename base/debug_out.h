// Developer output: lines for the developer, never shown to the player.
#pragma once

#include <functional>
#include <string_view>

class Str;

// Debug print: writes a wide text to the developer output, followed by a new line on standard output.
void debug_print(const char16_t* text);
// Debug print of a Str.
void debug_print(const Str& text);
// Debug print of UTF-8 text (messages of the Lua interpreter).
void debug_print_utf8(std::string_view text);

// Debug sink: receives every text that debug_print writes (without the added new line).
using debug_sink_t = std::function<void(std::u16string_view text)>;
// Debug sink set: replaces the sink (tests capture the output this way); an empty sink restores
// standard output. Returns the sink that was in place.
debug_sink_t debug_sink_set(debug_sink_t sink);
