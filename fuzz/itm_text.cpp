// Fuzz target: item texts and compact item lists from arbitrary bytes (read as UTF-8). Whatever
// reads successfully writes a text that reads back to the same item or list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "base/utf.h"
#include "items/itm2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size));

    itm2_t it;
    if (it.from_text(text)) {
        Str once, twice;
        item_text(it, once);
        itm2_t back;
        if (!back.from_text(once)) std::abort();
        item_text(back, twice);
        if (once.view() != twice.view()) std::abort();
    } else if (it.id != 0) {
        std::abort();  // a failed read leaves an empty item
    }

    std::vector<itm2_t> v(2);
    itm_list_parse(text, v);
    const Str once = itm_list_text(v);
    std::vector<itm2_t> back;
    itm_list_parse(once, back);
    if (back.size() != v.size()) std::abort();
    if (itm_list_text(back).view() != once.view()) std::abort();
    return 0;
}
