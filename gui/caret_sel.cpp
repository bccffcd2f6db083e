// Caret and selection rules shared by the edit field and the editable memo.
#include "gui/caret_sel.h"

namespace caret_sel_cpp {

// Turns a caret key into a text index and applies it to a caret and an inclusive selection.
// caret_target works out the index, with text_snap keeping it out of the middle of a surrogate
// pair, and caret_sel_t::move stores it and updates the selection through the references it holds.
// Pass move the same key, because its Shift rules depend on it.
bool caret_is_high(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool caret_is_low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace caret_sel_cpp

int32_t text_snap(const Str& t, int32_t i, bool up)
{
    int32_t n = t.len();
    if (i > 0 && i < n && caret_sel_cpp::caret_is_low(t.at(i)) && caret_sel_cpp::caret_is_high(t.at(i - 1)))
        return up ? i + 1 : i - 1;
    return i;
}

int32_t caret_target(const Str& t, int32_t caret, int32_t key)
{
    if (key == key_home)
        return 0;
    if (key == key_end)
        return t.len();
    if (key == key_right)
        return text_snap(t, caret + 1, true);
    return text_snap(t, caret - 1, false);
}

bool caret_sel_t::move(int32_t key, int32_t to, bool shift)
{
    const int32_t c = caret;
    // caret_target may give -1 or n + 1 at the text's ends. Those are refused before the selection
    // changes, so Left at 0 keeps it even without Shift.
    if (to == c || to < 0 || to > n)
        return false;
    if (!shift) {
        clear();
    } else if (!has_sel()) {
        if (key == key_home)
            a = 0, b = c - 1;
        else if (key == key_end)
            a = c, b = n - 1;
        else if (key == key_right)
            a = c, b = to - 1;
        else
            a = to, b = c - 1;
    } else {
        int32_t r = a, s = b;
        if (key == key_home) {
            if (c == r)
                a = 0;
            else if (c == s + 1)
                r == 0 ? clear() : (void)(a = 0, b = r - 1);
        } else if (key == key_end) {
            if (c == s + 1)
                b = n - 1;
            else if (c == r)
                s == n - 1 ? clear() : (void)(a = s + 1, b = n - 1);
        } else if (key == key_right) {
            // The caret is at the left edge and this step passes the last selected index: with [2,
            // 2] and caret 2, to = 3 leaves nothing selected.
            if (r == c && s == to - 1)
                clear();
            else if (to > s)
                b = to - 1;
            else if (to > r)
                a = to;
        } else {
            if (to < r)
                a = to;
            else if (to == r)
                clear();
            else if (to <= s)
                b = to - 1;
        }
    }
    caret = to;
    return true;
}
