// Font values of the mark-up language: slot names, bold and regular counterparts, relative sizes.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/mtxt_tags.h"

const char* const font_slot_names[mtxt_font_slots] = {
    "DEF", "CON", "n",  "b",  "n1", "n2", "n3", "n4", "n5", "n6", "n7",  "n8",
    "n9",  "b1",  "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "DMG", "CH_DMG",
};

namespace {

// Size steps of the slots: the slot that "+n" and "-n" count from.
constexpr int32_t size_steps[mtxt_font_slots] = {7,  1,  7,  16, 4,  5,  6,  7,  8,  9,  10, 11,
                                                 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 18, 19};
// Line spacing of the slots.
constexpr int32_t spacings[mtxt_font_slots] = {4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8, 8,
                                               8, 4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8};

// Decimal reader: optional sign and digits; stops at the first other unit; saturates.
int32_t read_dec(std::u16string_view s)
{
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        neg = s[i++] == u'-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        v = std::min<int64_t>(v * 10 + (s[i] - u'0'), 1000000000);
    return int32_t(neg ? -v : v);
}

// True for the slots drawn in bold (a plain size then names a bold size).
bool slot_is_bold(int32_t slot) { return slot == 3 || (slot >= 13 && slot <= 23); }

// Relative size: "+", "-", "++", "+2" ... from the slot's size step, clamped within its family.
int32_t relative_size(std::u16string_view v, int32_t cur)
{
    const char16_t sign = v[0];
    size_t n = 0;
    while (n < v.size() && v[n] == sign)
        ++n;
    int32_t step = 1;
    if (n > 1)
        step = int32_t(std::min<size_t>(n, 1000));
    else if (v.size() > 1)
        step = read_dec(v.substr(1));
    if (sign == u'-')
        step = -step;
    const int32_t base = mtxt_font_size_step(cur);
    if (base >= 4 && base <= 12)
        return std::clamp(base + step, 4, 12);
    if (base >= 13 && base <= 21)
        return std::clamp(base + step, 13, 21);
    return cur;
}

// Slot name lookup: index of an exact slot name, or -1.
int32_t slot_by_name(std::u16string_view v)
{
    for (int32_t i = 0; i < mtxt_font_slots; ++i) {
        const char* n = font_slot_names[i];
        size_t k = 0;
        while (k < v.size() && n[k] && char16_t(static_cast<unsigned char>(n[k])) == v[k])
            ++k;
        if (k == v.size() && !n[k])
            return i;
    }
    return -1;
}

} // namespace

int32_t mtxt_font_bold_of(int32_t slot)
{
    if (slot == 0 || slot == 7)
        return 16;
    if (slot == 2)
        return 3;
    if (slot >= 4 && slot <= 12)
        return slot + 9;
    return slot;
}

int32_t mtxt_font_normal_of(int32_t slot)
{
    if (slot == 0 || slot == 16)
        return 7;
    if (slot == 3)
        return 2;
    if (slot >= 13 && slot <= 21)
        return slot - 9;
    return slot;
}

int32_t mtxt_font_size_step(int32_t slot)
{
    return slot >= 0 && slot < mtxt_font_slots ? size_steps[slot] : -1;
}

int32_t mtxt_font_spacing(int32_t slot)
{
    return slot >= 0 && slot < mtxt_font_slots ? spacings[slot] : spacings[0];
}

int32_t mtxt_font_by_name(std::u16string_view v, int32_t cur, int32_t font_count)
{
    // Leading "b" and "n" are taken one at a time and the rest read against the new slot, so
    // "nb4" is "b4"; a loop keeps a value of any length from recursing deeply.
    for (;;) {
        const int32_t named = slot_by_name(v);
        if (named >= 0)
            return named;
        if (v.empty())
            return cur;
        if (v[0] == u'b')
            cur = mtxt_font_bold_of(cur);
        else if (v[0] == u'n')
            cur = mtxt_font_normal_of(cur);
        else
            break;
        v.remove_prefix(1);
    }
    if (v[0] == u'#') {
        const std::u16string_view digits = v.substr(1);
        if (digits.empty() || digits[0] < u'0' || digits[0] > u'9')
            return -1;
        const int32_t n = read_dec(digits);
        return n < font_count ? n : -1;
    }
    if (v[0] == u'+' || v[0] == u'-')
        return relative_size(v, cur);
    // A plain size beyond the table names no font, like "#n" beyond the loaded fonts.
    const int32_t n = read_dec(v);
    const int32_t slot = slot_is_bold(cur) ? n + 12 : n + 3;
    return slot < mtxt_font_slots ? slot : -1;
}
