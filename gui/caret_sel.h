// Caret and selection rules shared by the one-line edit field and the editable memo: Home, End,
// Left and Right move the caret; with Shift they grow, shrink or clear an inclusive selection.
#pragma once

#include <cstdint>

#include "base/snippet.h"
#include "base/str.h"

// Caret selection: the caret and the inclusive selection [a, b] of a text of length n
// (a and b -1 when nothing is selected).
struct caret_sel_t {
    int32_t& caret;  // caret index, 0..n
    int32_t& a;      // first selected index
    int32_t& b;      // last selected index
    int32_t n;       // text length

    // Has selection: 0 <= a <= b <= n - 1.
    bool has_sel() const { return a >= 0 && a <= b && b <= n - 1; }
    // Clear selection.
    void clear() { a = b = -1; }
    // Move: the caret goes to `to` (the caller's next index for the key, surrogates skipped) with
    // the Shift rules of the key; false when it does not move.
    bool move(int32_t key, int32_t to, bool shift);
};

// Text snap: an index moved off the low half of a surrogate pair (down, or up when asked).
int32_t text_snap(const Str& t, int32_t i, bool up);
// Caret target: where a caret key sends the caret in a text (surrogate pairs kept whole).
int32_t caret_target(const Str& t, int32_t caret, int32_t key);
