// Fuzzes the names that scripts and mark-up hand to the drawing layer: font values against
// every current slot, and resource names that must never climb out of the program folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/font.h"
#include "app/res.h"
#include "base/str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const size_t end = units.find(u'\0');
    const Str value(std::u16string_view(units.data(), end == std::u16string::npos ? units.size() : end));
    for (int cur = -2; cur < font_slot_count + 2; ++cur) {
        int slot = font_by_name(value, cur);
        // A slot in the table, "no font", or the current slot handed back unchanged.
        if ((slot < -1 || slot >= font_slot_count) && slot != cur) __builtin_trap();
    }
    if (res_rel_safe(value)) {
        for (const char16_t* p = value.c_str(); *p; ++p)
            if (p[0] == u'.' && p[1] == u'.' && (p == value.c_str() || p[-1] == u'/' || p[-1] == u'\\') &&
                (p[2] == 0 || p[2] == u'/' || p[2] == u'\\'))
                __builtin_trap();
    }
    return 0;
}
