/*
 * Packs dice into single int32 codes, reads and prints them as text, scales them by level and
 * rolls them. Plain dice are count x 100 + sides, while dice with a bonus and big dice carry a
 * marker in the leading digit, which the is_..._code tests check and the unpackers drop unchecked.
 * Level dice run from dice_cl_parse through dice_plus_scale, which applies steps and caps, to
 * dice_cl_code_at, which packs the result. Number parsing, scaling and rolling work in 64 bits and
 * saturate to int32. The shared switch disp_dice selects notation or a range for the display
 * texts.
 */
#include "base/dice.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/rnd.h"
#include "base/text_rec.h"

// True shows "3d6", false shows "3-18". The _notation functions and value_code_text ignore it.
bool disp_dice = true;

namespace {

// Clamp to a range, computed wide so that nothing overflows.
int32_t clamp64(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }

// Saturate to int32.
int32_t sat32(int64_t v) {
    return clamp64(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// Decimal: the leading digits of a text after an optional sign, 0 when none (saturating).
int32_t dec(std::u16string_view s) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
    int64_t v = 0;
    // Holding v at 2^32 after each digit keeps v * 10 within 64 bits however long the number is,
    // yet stays beyond int32, so sat32 still lands on the limit for either sign.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - u'0'), 1LL << 32);
    return sat32(neg ? -v : v);
}

// Multiple of a step at a level: the level itself for step 1, 1 for steps below 2, else
// max(level / step, 1); limited by a positive cap.
int64_t step_multiple(int32_t step, int32_t cap, int32_t level) {
    // A level of zero or less counts as 1. With step 3, level 10 gives 3 and level 2 gives 1; a
    // cap of 2 lowers the 3 to 2.
    int64_t lv = level <= 0 ? 1 : level;
    int64_t m = step == 1 ? lv : step < 2 ? 1 : std::max<int64_t>(lv / step, 1);
    if (cap > 0 && cap < m) m = cap;
    return m;
}

// Step suffix: the per-level text of a step ("s_per_cl" for 1, "s_per_cl_f" formatted for more).
Str step_suffix(int32_t step) {
    if (step == 1) return get_text(u"s_per_cl").n;
    if (step > 1) return str_fmt(get_text(u"s_per_cl_f").n.c_str(), step);
    return Str();
}

// Range text of dice with a bonus: max(count + bonus, 1) to max(bonus + count x sides, 1).
Str plus_range(int64_t count, int64_t sides, int64_t bonus) {
    return str_fmt(u"%d-%d", std::max<int64_t>(count + bonus, 1), std::max<int64_t>(bonus + count * sides, 1));
}

}  // namespace

// 306 is 3d6 and 8 is 1d8. A code with 00 as its last two digits means six-sided dice, so 300 is
// 3d6 as well.
dice_t dice_from_code(int32_t code) {
    if (code <= 0) return {};
    if (code < 100) return {1, code};
    int32_t sides = code % 100;
    return {code / 100, sides == 0 ? 6 : sides};
}

// Reads the decimal digits as marker, three of count, three of sides and three of bonus:
// 1002006003 is 2d6+3 and 2002006003 is 2d6-3. The caller tests the marker first with
// is_dice_plus_code.
dice_plus_t dice_plus_from_code(int32_t code) {
    dice_plus_t d;
    d.count = (code % 1000000000) / 1000000;
    d.sides = (code % 1000000) / 1000;
    d.bonus = code % 1000;
    if (code / 1000000000 == 2) d.bonus = -d.bonus;
    return d;
}

// The remainder drops the leading marker digit, so 100120034 gives 12 dice of 34 sides.
dice_t big_dice_from_code(int32_t code) {
    code %= 100000000;
    return {code / 10000, code % 10000};
}

int32_t dice_plus_code(int32_t count, int32_t sides, int32_t bonus) {
    // Parts outside their packed ranges would spill into each other or past 2^31: hold them in.
    int64_t s = clamp64(sides, 0, 999);
    // Widened before abs, since the lowest int32 has no positive counterpart.
    int64_t b = std::min<int64_t>(std::abs(static_cast<int64_t>(bonus)), 999);
    int64_t base = bonus < 0 ? 2000000000LL : 1000000000LL;
    // With marker 2 little room is left below 2^31: 2d6-3 could grow to at most 147 dice, and
    // sides and bonus of 999 leave 146. With marker 1 the limit is the full 999.
    int64_t max_count = std::min<int64_t>(999, (std::numeric_limits<int32_t>::max() - base - s * 1000 - b) / 1000000);
    int64_t c = std::clamp<int64_t>(count, 0, max_count);
    return static_cast<int32_t>(base + c * 1000000 + s * 1000 + b);
}

int32_t big_dice_code(int32_t count, int32_t sides) {
    return 100000000 + clamp64(count, 0, 9999) * 10000 + clamp64(sides, 0, 9999);
}

bool dice_valid(const dice_t& d) { return d.count > 0 && d.sides > 0; }

int32_t dice_code(const dice_t& d) {
    if (!dice_valid(d)) return 0;
    if (d.count == 1) return d.sides;
    return sat32(static_cast<int64_t>(d.count) * 100 + d.sides);
}

int32_t dice_cl_code_at(const dice_cl_t& d, int32_t level) {
    dice_plus_t p{d.count, d.sides, d.bonus};
    dice_plus_scale(p, d, level);
    return dice_plus_code(p.count, p.sides, p.bonus);
}

bool is_dice_plus_code(int32_t code) { return code / 1000000000 == 1 || code / 1000000000 == 2; }

bool is_big_dice_code(int32_t code) { return code / 100000000 == 1; }

// Text that is no dice falls back to its leading number, so "12" gives 12 and text without digits
// gives 0; the result is true in either case.
bool dice_text_to_code(const char16_t* text, int32_t& out) {
    dice_plus_t d;
    out = dice_plus_parse(text, d) ? dice_plus_code(d.count, d.sides, d.bonus) : dec(str_view(text));
    return true;
}

// Scans once, closing a part at each 'd' or sign; what follows the last one is the sides after a
// 'd', otherwise the bonus. So "2d6+3" fills all three parts, while a bare "5" becomes a bonus of
// 5 with no dice.
dice_plus_t dice_parse(const char16_t* text) {
    std::u16string_view s = str_view(text);
    dice_plus_t d;
    int32_t sign = 1;
    bool sides_mode = false;
    size_t cut = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        std::u16string_view part = s.substr(cut, i - cut);
        if (s[i] == u'd') {
            d.count = part.empty() ? 1 : dec(part);
            sides_mode = true;
            cut = i + 1;
        } else if (s[i] == u'+' || s[i] == u'-') {
            d.sides = dec(part);
            sides_mode = false;
            if (s[i] == u'-') sign = -1;
            cut = i + 1;
        }
    }
    std::u16string_view rest = s.substr(cut);
    if (sides_mode)
        d.sides = dec(rest);
    else
        d.bonus = sat32(static_cast<int64_t>(sign) * dec(rest));
    return d;
}

// Unlike dice_parse this needs a 'd' and returns false without one, leaving out untouched. A
// missing count or sides becomes 1, so "d6" is 1d6.
bool dice_plus_parse(const char16_t* text, dice_plus_t& out) {
    std::u16string_view s = str_view(text);
    size_t dpos = s.find(u'd');
    if (s.empty() || dpos == std::u16string_view::npos) return false;
    std::u16string_view cs = s.substr(0, dpos), after = s.substr(dpos + 1);
    out.count = cs.empty() ? 1 : dec(cs);
    size_t plus = after.find(u'+'), minus = after.find(u'-');
    std::u16string_view ss = after, bs;
    bool neg = false;
    if (plus != std::u16string_view::npos) {
        ss = after.substr(0, plus);
        bs = after.substr(plus + 1);
    } else if (minus != std::u16string_view::npos) {
        ss = after.substr(0, minus);
        bs = after.substr(minus + 1);
        neg = true;
    }
    out.sides = ss.empty() ? 1 : dec(ss);
    int32_t b = bs.empty() ? 0 : dec(bs);
    out.bonus = neg ? sat32(-static_cast<int64_t>(b)) : b;
    return true;
}

bool dice_only_parse(const char16_t* text, dice_t& out) {
    std::u16string_view s = str_view(text);
    size_t dpos = s.find(u'd');
    if (s.empty() || dpos == std::u16string_view::npos) return false;
    std::u16string_view cs = s.substr(0, dpos), ss = s.substr(dpos + 1);
    out.count = cs.empty() ? 1 : dec(cs);
    out.sides = ss.empty() ? 1 : dec(ss);
    return true;
}

// The form is dice/steps/caps, each with a count and a bonus part: "1d6+1/1+5/10+4" is 1d6+1 with
// steps 1 and 5 and caps 10 and 4. Empty text succeeds with the defaults; a failure leaves out
// reset to them too.
bool dice_cl_parse(const char16_t* text, dice_cl_t& out) {
    out = dice_cl_t{};
    std::u16string_view s = str_view(text);
    if (s.empty()) return true;
    size_t s1 = s.find(u'/');
    size_t s2 = s1 == std::u16string_view::npos ? s1 : s.find(u'/', s1 + 1);
    // Copied because dice_plus_parse takes a pointer to terminated text, and the view ends at the
    // slash.
    std::u16string dice(s.substr(0, s1));
    dice_plus_t d;
    if (!dice_plus_parse(dice.c_str(), d)) return false;
    out.count = d.count;
    out.sides = d.sides;
    out.bonus = d.bonus;
    // 'A+B' into two numbers; a missing part or number leaves 0.
    auto pair = [](std::u16string_view part, int32_t& a, int32_t& b) {
        size_t plus = part.find(u'+');
        a = dec(part.substr(0, plus));
        b = plus == std::u16string_view::npos ? 0 : dec(part.substr(plus + 1));
    };
    if (s1 != std::u16string_view::npos) {
        size_t end2 = s2 == std::u16string_view::npos ? s.size() : s2;
        pair(s.substr(s1 + 1, end2 - s1 - 1), out.count_step, out.bonus_step);
    }
    if (s2 != std::u16string_view::npos) pair(s.substr(s2 + 1), out.count_cap, out.bonus_cap);
    return true;
}

bool is_dice_cl_text(const char16_t* text) {
    std::u16string_view s = str_view(text);
    return s.find(u'd') != std::u16string_view::npos && s.find(u'/') != std::u16string_view::npos;
}

Str dice_notation(const dice_t& d) { return str_fmt(u"%dd%d", d.count, d.sides); }

Str dice_plus_notation(const dice_plus_t& d) {
    if (d.count == 0) return str_fmt(u"%d", d.bonus);
    // One-sided dice have a fixed total, so 5d1+2 prints as 7.
    if (d.sides == 1) return str_fmt(u"%d", static_cast<int64_t>(d.count) + d.bonus);
    Str s = str_fmt(u"%dd%d", d.count, d.sides);
    if (d.bonus != 0) s.append_fmt(u"%+d", d.bonus);
    return s;
}

Str dice_text(const dice_t& d) {
    if (disp_dice) return dice_notation(d);
    return str_fmt(u"%d-%d", d.count, static_cast<int64_t>(d.count) * d.sides);
}

Str dice_plus_text(const dice_plus_t& d) {
    if (disp_dice) return dice_plus_notation(d);
    if (d.count == 0) return str_fmt(u"%d-%d", d.bonus, d.bonus);
    return plus_range(d.count, d.sides, d.bonus);
}

// Per-level suffixes appear in the notation form alone; fixed values and ranges show the unscaled
// dice, and caps are not shown.
Str dice_cl_text(const dice_cl_t& d) {
    if (d.count == 0) return str_fmt(u"%d", d.bonus);
    if (d.sides == 1) return str_fmt(u"%d", static_cast<int64_t>(d.count) + d.bonus);
    if (!disp_dice) return plus_range(d.count, d.sides, d.bonus);
    Str s = str_fmt(u"%dd%d", d.count, d.sides);
    s.append(step_suffix(d.count_step));
    if (d.bonus != 0) {
        s.append_fmt(u"%+d", d.bonus);
        s.append(step_suffix(d.bonus_step));
    }
    return s;
}

Str value_code_text(int32_t code) {
    if (is_dice_plus_code(code)) return dice_plus_notation(dice_plus_from_code(code));
    return str_fmt(u"%d", code);
}

int32_t roll_dice(int32_t count, int32_t sides) {
    if (count == 0 || sides == 0) return 0;
    // Returns the fixed total without drawing from crt_rand, so the random sequence does not
    // advance.
    if (sides == 1) return count;
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += crt_rand() % sides + 1;
    return sat32(sum);
}

// A negative code rolls its positive form and negates the result: -206 gives -2 to -12. Codes up
// to 100 and whole hundreds are fixed values, so 300 yields 300 here, although dice_from_code
// reads it as 3d6.
int32_t roll_value_code(int32_t code) {
    if (code == 0) return 0;
    int64_t v = code < 0 ? -static_cast<int64_t>(code) : code;
    int64_t r = v;
    if (v > 100 && v % 100 != 0) r = roll_dice(static_cast<int32_t>(v / 100), static_cast<int32_t>(v % 100));
    return sat32(code < 0 ? -r : r);
}

// Sides never change, and a negative bonus is not scaled, so penalties do not grow with level. For
// "1d6+1/1+5/10+4" at level 12 the count multiple 12 is capped to 10 and the bonus multiple is 12
// / 5 = 2, giving 10d6+2.
void dice_plus_scale(dice_plus_t& d, const dice_cl_t& cl, int32_t level) {
    d.count = sat32(d.count * step_multiple(cl.count_step, cl.count_cap, level));
    if (d.bonus > 0) d.bonus = sat32(d.bonus * step_multiple(cl.bonus_step, cl.bonus_cap, level));
}
