// The three damage text grammars: actions, items and natural weapons.
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "base/utf.h"
#include "rules/dmg.h"
#include "rules/uflags.h"

namespace dmg_parse {

using sv = std::u16string_view;

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Leading digits of a text as a number (saturated); pos moves past them.
int32_t digits_at(sv s, size_t& pos)
{
    int64_t v = 0;
    for (; pos < s.size() && is_digit(s[pos]); ++pos)
        v = std::min<int64_t>(v * 10 + (s[pos] - u'0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(v);
}

// Type letters from pos: every one sets its bit; strict stops at the first other character,
// otherwise another character sets bit 0.
uint32_t letters_from(sv s, size_t pos, bool strict)
{
    uint32_t types = 0;
    for (; pos < s.size(); ++pos) {
        int32_t t = dmg_letter_type(s[pos]);
        if (t == 0 && strict) break;
        types |= 1u << t;
    }
    return types;
}

// "A+B" into two numbers; a missing part or number leaves 0.
void scale_pair(sv part, int32_t& a, int32_t& b)
{
    size_t plus = part.find(u'+');
    dice_plus_t x = dice_parse(std::u16string(part.substr(0, plus)).c_str());
    a = x.bonus;
    b = 0;
    if (plus != sv::npos) b = dice_parse(std::u16string(part.substr(plus + 1)).c_str()).bonus;
}

// Dice text: the dice up to the first "/", then with scaling the two "/" pairs.
void dice_part(sv s, dmg_term_t& t, bool scaling)
{
    size_t s1 = scaling ? s.find(u'/') : sv::npos;
    dice_plus_t d = dice_parse(std::u16string(s.substr(0, s1)).c_str());
    t.count = d.count;
    t.sides = d.sides;
    t.bonus = d.bonus;
    if (s1 == sv::npos) return;
    size_t s2 = s.find(u'/', s1 + 1);
    scale_pair(s.substr(s1 + 1, s2 == sv::npos ? sv::npos : s2 - s1 - 1), t.cnt_div, t.bns_div);
    if (s2 != sv::npos) scale_pair(s.substr(s2 + 1), t.cnt_cap, t.bns_cap);
}

// One amount: "C", "P"/"H", "W" or dice with type letters.
void amount(sv s, dmg_term_t& t, bool scaling)
{
    char16_t c = s.empty() ? 0 : s[0];
    if (c == u'C') {
        t.count = dmg_cnt_self_sel;
        t.types |= letters_from(s, 1, true);
    } else if (c == u'P' || c == u'H') {
        size_t pos = 1;
        t.sides = digits_at(s, pos);
        t.count = c == u'P' ? dmg_cnt_pct_chp : dmg_cnt_pct_mhp;
        t.types |= letters_from(s, pos, true);
    } else if (c == u'W') {
        size_t pos = 1;
        t.count = dmg_cnt_wpn;
        t.sides = digits_at(s, pos);
        t.types = dmg_type_wpn_bit;
    } else {
        size_t last = s.find_last_of(u"0123456789");
        size_t end = last == sv::npos ? 0 : last + 1;
        dice_part(s.substr(0, end), t, scaling);
        t.types |= letters_from(s, end, false);
    }
}

// Splits at ";" keeping empty items.
template <class Fn>
void each_item(sv s, Fn fn)
{
    size_t start = 0;
    for (;;) {
        size_t semi = s.find(u';', start);
        fn(s.substr(start, semi == sv::npos ? sv::npos : semi - start));
        if (semi == sv::npos) break;
        start = semi + 1;
    }
}

}  // namespace dmg_parse

void dmg_list_parse(const char16_t* text, dmg_vec_t& list)
{
    dmg_parse::each_item(text ? text : u"", [&](dmg_parse::sv item) {
        dmg_term_t t;
        size_t comma = item.find(u',');
        if (comma != dmg_parse::sv::npos) {
            dmg_parse::sv flags = item.substr(comma + 1);
            if (!flags.empty()) t.cre_flags = uf_parse(std::u16string(flags).c_str());
            item = item.substr(0, comma);
        }
        if (!item.empty() && item[0] == u'~') {
            t.flags |= dmg_flag_miss;
            item.remove_prefix(1);
        }
        dmg_parse::amount(item, t, true);
        list.push_back(t);
    });
}

void dmg_list_parse_itm(const char* text, dmg_vec_t& list)
{
    Str wide = str_from_utf8(text ? text : "");
    dmg_parse::each_item(wide.view(), [&](dmg_parse::sv item) {
        dmg_term_t t;
        dmg_parse::amount(item, t, false);
        list.push_back(t);
    });
}

void dmg_term_parse_nat(const char16_t* text, dmg_term_t& term)
{
    term = dmg_term_t{};
    dmg_parse::sv s = text ? text : u"";
    if (s.size() <= 1) return;
    size_t last = s.find_last_of(u"0123456789");
    size_t end = last == dmg_parse::sv::npos ? 0 : last + 1;
    dmg_parse::dice_part(s.substr(0, end), term, false);
    term.types = dmg_parse::letters_from(s, end, false);
}
