// Texts that a screen shows by key: a key without a text shows as itself and is reported once, so
// that a gap in the data or a translation is seen instead of an empty caption.
#pragma once

#include <string_view>

#include "base/str.h"

// Text shown: the name of a key's text for a screen (global <key>, else the record's name); the
// key itself when there is none, noted once.
Str text_shown(std::u16string_view key);
// Text missing note: "text missing: <key>" on the developer output, once per key and script state.
void text_missing_note(std::u16string_view key);
