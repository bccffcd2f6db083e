// Fuzz target: creature-flag keyword lists from arbitrary text. Only the known bits (and bit 0 for
// an unknown word) come out, and a list parses to the union of its two halves at any comma.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/str.h"
#include "rules/uflags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;  // the parser reads a NUL-terminated text
        text.push_back(c);
    }
    const uint32_t known = 0x1 | 0x3FE | (1u << 16) | (1u << 24) | (1u << 25);
    uint32_t mask = uf_parse(text.c_str());
    if (mask & ~known) std::abort();
    if (mask == 0) std::abort();  // every item sets at least one bit

    size_t comma = text.find(u',');
    if (comma != std::u16string::npos) {
        uint32_t head = uf_parse(text.substr(0, comma).c_str());
        uint32_t tail = uf_parse(text.substr(comma + 1).c_str());
        if ((head | tail) != mask) std::abort();
    }

    Str out;
    uf_mask_text(out, mask);
    uf_specific_text(out, mask);
    return 0;
}
