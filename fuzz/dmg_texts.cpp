// Fuzz target: the three damage grammars on arbitrary text. Every item gives exactly one term, and
// the terms' sums and texts come out without overflow or out-of-range reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/dmg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    // The parsers read a C string: it ends at the first NUL.
    text.resize(std::u16string_view(text.c_str()).size());
    size_t items = 1;
    for (char16_t c : text)
        if (c == u';') ++items;

    dmg_vec_t v;
    dmg_list_parse(text.c_str(), v);
    if (v.size() != items) std::abort();
    for (const dmg_term_t& t : v) dmg_entry_text(t, 0);
    dmg_list_text(v);
    dmg_amount_text(v);
    dmg_dice_text(v);
    dmg_vec_t m;
    dmg_vec_mul(v, m, static_cast<int32_t>(size) - 100);
    dmg_vec_min(m);
    dmg_vec_max(m);

    std::string narrow(reinterpret_cast<const char*>(data), size);
    dmg_vec_t items_v;
    dmg_list_parse_itm(narrow.c_str(), items_v);
    if (items_v.empty()) std::abort();
    dmg_range_text(items_v);

    dmg_term_t nat;
    dmg_term_parse_nat(text.c_str(), nat);
    if (nat.flags != 0 || nat.cre_flags != 0 || nat.cnt_div != 0) std::abort();
    dice_plus_t d{nat.count, nat.sides, nat.bonus};
    dice_resize(d, static_cast<int32_t>(size % 12) - 1);
    return 0;
}
