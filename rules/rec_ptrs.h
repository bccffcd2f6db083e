// Pointer lists of built-in text records, through which fixed tables receive their Lua texts.
#pragma once

#include <cstddef>
#include <vector>

#include "base/text_rec.h"

// Text record pointers: the addresses of n consecutive records starting at first, in order.
template <class T>
std::vector<text2_t*> text_rec_ptrs(T* first, size_t n)
{
    std::vector<text2_t*> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(first + i);
    return out;
}

// Built-in texts read: fills the records from a Lua text table (record i from key i); the keys
// are fixed in the program, so a key the entry leaves out or changes is put back.
void builtin_texts_read(const char16_t* table, const std::vector<text2_t*>& recs);
