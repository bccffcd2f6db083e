// Mark-up check: whether a built text is well formed for the mark-up engine (every tag known and
// closed, quoted values ended, paired elements closed in balance), with the tooltip ids it names.
#pragma once

#include <string>
#include <vector>

#include "base/str.h"

// Mark-up check result: ok, else why (with the offset), and every tooltip value met.
struct mtxt_check_t {
    bool ok = true;         // well formed
    std::string why;        // the first fault, with its offset
    std::vector<Str> tips;  // the values of the tooltip attributes, in order
};

// Mark-up check: reads the text by the engine's lexical rules without laying it out.
mtxt_check_t mtxt_check(const Str& text);
