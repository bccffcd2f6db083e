// Fuzz target of the text utilities that read outside text: the cursor scanner, the list text form,
// wildcard matching, alternatives and the compact number reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/txt.h"

namespace {

// Every two input bytes become one 16-bit unit; a 0 unit ends the text as it would in the program.
std::u16string units_of(const uint8_t* data, size_t size)
{
    std::u16string out;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0)
            break;
        out.push_back(c);
    }
    return out;
}

// Reads every pair of a tag body until the scanner stops making progress.
void scan_pairs(const char16_t* text, int flags)
{
    const char16_t* cur = text;
    Str name, value;
    char16_t stop = 0;
    for (;;) {
        const char16_t* before = cur;
        const int r = str_scan_pair(cur, name, value, u'=', u" >", flags, &stop);
        if (r > 0 && name.empty())
            std::abort();
        if (cur == before || !*cur)
            break;
    }
    cur = text;
    Str out;
    while (*cur) {
        const char16_t* before = cur;
        scan_value(cur, out, u" ,", flags, &stop);
        if (cur == before)
            ++cur;  // a value that read nothing: step over the unit as a caller would
    }
}

// Parses the list forms and checks that what was read writes back and reads the same.
void lists(const char16_t* text)
{
    std::vector<std::vector<int>> vv;
    if (int_vecvec_parse(vv, text)) {
        Str back;
        int_vecvec_join(vv, back);
        std::vector<std::vector<int>> again;
        // "_" stands both for no lists and for one empty list, so compare only when it is not that.
        if (!int_vecvec_parse(again, back.c_str()) || (again != vv && !(vv.size() == 1 && vv[0].empty())))
            std::abort();
    }
    std::vector<int> v;
    if (str_to_int_vec(v, text)) {
        std::vector<int> again;
        if (!str_to_int_vec(again, int_vec_to_str(v).c_str()) || again != v)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string text = units_of(data, size);
    const char16_t* t = text.c_str();

    scan_pairs(t, 0);
    scan_pairs(t, k_scan_fail_at_end);
    lists(t);

    // The first "\n" divides a wildcard text from its pattern.
    const size_t cut = text.find(u'\n');
    if (cut != std::u16string::npos) {
        const std::u16string subject = text.substr(0, cut);
        const std::u16string pattern = text.substr(cut + 1);
        wcs_match(subject.c_str(), pattern.c_str(), true);
        wcs_match(subject.c_str(), pattern.c_str(), false);
        wcs_match_list(subject.c_str(), pattern.c_str(), false);
    }

    str_expand_alts(t);
    std::vector<Str> pieces;
    str_split_into(t, pieces, u',', k_split_trim | k_split_drop_empty);
    str_split_into(t, pieces, k_split_blanks);
    str_field(t, 3, u',');
    Str a, b, c;
    str_split3(t, u':', a, b, c);
    int x = 0, y = 0;
    str_split2_ints(t, u'x', x, y);
    num_from_short_str(t);
    num_to_short_str(num_from_short_str(t), k_num_sign);
    num_group_text(num_from_short_str(t));
    return 0;
}
