// Counted texts of the old party file.
#include "base/str_counted.h"

#include <algorithm>
#include <cstdint>

bool str_read_counted(io_t& f, Str& out)
{
    out.assign(u"");
    unsigned char head[4];
    if (f.read(head, 1, 4) != 4)
        return false;
    int32_t count = int32_t(uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                            uint32_t(head[3]) << 24);
    if (count < 0)
        return false;
    // The count comes from the file: read in chunks so that a wrong count costs no more memory
    // than the file holds.
    unsigned char bytes[8192];
    std::u16string text;
    int32_t left = count;
    while (left > 0) {
        size_t want = std::min<size_t>(size_t(left), sizeof bytes / 2);
        size_t got = f.read(bytes, 2, want);
        for (size_t i = 0; i < got; ++i)
            text.push_back(char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
        left -= int32_t(got);
        if (got < want)
            break;
    }
    out.assign_view(text);
    return left == 0;
}
