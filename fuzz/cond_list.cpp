// Fuzz target: condition-list texts and duration codes from arbitrary text. Entries never outnumber
// the pieces between semicolons, and only the letters of the text form set entry flags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/cond.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    // Creature-type names come through a hook; a trivial one makes the fifth field reachable.
    static const bool hooked = [] {
        cond_hooks().crt_flags = [](std::u16string_view names) { return static_cast<int32_t>(names.size()); };
        return true;
    }();
    (void)hooked;

    std::vector<cond_inst_t> v;
    cond_list_parse(text.c_str(), v);
    size_t pieces = 1;
    for (char16_t c : text) pieces += c == u';';
    if (v.size() > pieces) std::abort();
    for (const cond_inst_t& e : v) {
        if (e.flags & ~(cif_miss | cif_remove | cif_resist | cif_h)) std::abort();
        if (e.id != 0) std::abort();  // no records and no powers are loaded here
        cond_inst_text(e, 0x7, 0x8000);
    }

    int32_t code = dur_code(text.c_str());
    dur_is_long(code);
    dur_text(code);
    // A text the loader accepts as a duration reads back to the same code.
    if (dur_is_code_text(std::u16string_view(text.c_str())) && dur_code(text.c_str()) != code) std::abort();
    return 0;
}
