// The scanner: wide-scanf rules over type-tagged destinations. A destination of the wrong kind or a
// missing one ends the scan, so a mismatched format never writes through the wrong pointer.
#include <cmath>
#include <cstring>

#include "base/str.h"
#include "base/txt.h"
#include "base/utf.h"
#include "base/wcs.h"
#include "platform/text.h"

namespace {

using SK = scan_arg::kind;  // scan kind

// Field limit when no width is given.
constexpr int32_t k_no_width = INT32_MAX;

// Digit value of a unit in bases up to 16, or 99 (above every base, so "< base" rejects it).
int hex_value(char16_t c) {
    const int d = hex_digit_value(c);
    return d < 0 ? 99 : d;
}

// Depends on scan_arg::kind listing the integer kinds in one unbroken run from i8 to u64; another
// kind placed between them would pass as an integer.
bool is_int_dest(SK k) { return k >= SK::i8 && k <= SK::u64; }

// Stores an integer bit pattern into an integer destination (cut to its size) or a float one.
bool store_int(const scan_arg& a, uint64_t v, bool is_signed) {
    // The tag picks the type of the write, so just the destination's own bytes are touched: 300
    // stored into a u8 leaves 44.
    switch (a.k) {
    case SK::i8: *static_cast<int8_t*>(a.p) = static_cast<int8_t>(v); return true;
    case SK::u8: *static_cast<uint8_t*>(a.p) = static_cast<uint8_t>(v); return true;
    case SK::i16: *static_cast<int16_t*>(a.p) = static_cast<int16_t>(v); return true;
    case SK::u16: *static_cast<uint16_t*>(a.p) = static_cast<uint16_t>(v); return true;
    case SK::i32: *static_cast<int32_t*>(a.p) = static_cast<int32_t>(v); return true;
    case SK::u32: *static_cast<uint32_t*>(a.p) = static_cast<uint32_t>(v); return true;
    case SK::i64: *static_cast<int64_t*>(a.p) = static_cast<int64_t>(v); return true;
    case SK::u64: *static_cast<uint64_t*>(a.p) = v; return true;
    // Signedness matters for the float kinds alone: the bit pattern of -1 becomes -1.0 when
    // is_signed is set and about 1.8e19 when it is not.
    case SK::f32:
        *static_cast<float*>(a.p) = is_signed ? static_cast<float>(static_cast<int64_t>(v)) : static_cast<float>(v);
        return true;
    case SK::f64:
        *static_cast<double*>(a.p) = is_signed ? static_cast<double>(static_cast<int64_t>(v)) : static_cast<double>(v);
        return true;
    case SK::ptr: *static_cast<void**>(a.p) = reinterpret_cast<void*>(static_cast<uintptr_t>(v)); return true;
    default: return false;
    }
}

bool store_double(const scan_arg& a, double v) {
    if (a.k == SK::f32) {
        *static_cast<float*>(a.p) = static_cast<float>(v);
        return true;
    }
    if (a.k == SK::f64) {
        *static_cast<double*>(a.p) = v;
        return true;
    }
    if (!is_int_dest(a.k)) return false;
    // Best effort: the whole part, clamped to the 64-bit range.
    const double t = std::isnan(v) ? 0.0 : std::trunc(std::fmax(std::fmin(v, 9.2e18), -9.2e18));
    // The clamp keeps the cast to int64_t defined. A narrower destination then keeps the low bits:
    // 300.7 is cut to 300, and a u8 receives 44.
    return store_int(a, static_cast<uint64_t>(static_cast<int64_t>(t)), true);
}

// Stores a piece of text into a text destination.
bool store_text(const scan_arg& a, std::u16string_view v) {
    switch (a.k) {
    case SK::str: static_cast<Str*>(a.p)->assign_view(v); return true;
    case SK::stra: static_cast<StrA*>(a.p)->assign_view(utf8_from_wcs(v)); return true;
    case SK::wchr:
        // A one-unit destination takes exactly one unit, so a longer word from "%s" is refused and
        // the scan ends.
        if (v.size() != 1) return false;
        *static_cast<char16_t*>(a.p) = v[0];
        return true;
    case SK::nchr:
        if (v.size() != 1) return false;
        *static_cast<char*>(a.p) = v[0] < 0x80 ? static_cast<char>(v[0]) : '?';
        return true;
    default: return false;
    }
}

// The character set of a "%[...]" conversion.
struct char_set {
    // Both pointers point into the format string, not into a copy, so the format must outlive the
    // set.
    const char16_t* begin = nullptr;
    const char16_t* end = nullptr;
    bool negate = false;

    bool has(char16_t c) const {
        // Reading q[1] at the last unit is allowed because end points at the closing bracket of
        // the format.
        for (const char16_t* q = begin; q < end; ++q) {
            if (q[1] == u'-' && q + 2 < end) {  // a range "a-z"; a "-" first or last stands for itself
                if (c >= q[0] && c <= q[2]) return !negate;
                // Together with the loop's own step this passes all three units of the range, so
                // in "a-z_" the next unit looked at is "_".
                q += 2;
            } else if (*q == c) {
                return !negate;
            }
        }
        return negate;
    }
};

// Walks the format in run while p_ moves forward through the text. Each "%" item goes to
// conversion, whose helpers advance p_ and take the next destination from args_. An object serves
// a single scan, since its position and counters are never reset.
class scanner {
public:
    // A null text is read as an empty one, so p_ can be dereferenced from the start.
    scanner(const char16_t* text, scan_args args) : start_(text ? text : u""), p_(start_), args_(args) {}

    // For "%dx%d", the text "12x34" gives 2, "12x" gives 1, "abc" gives 0 and an empty text gives
    // -1.
    int run(const char16_t* f) {
        if (!f) return 0;
        while (*f) {
            if (plat::is_space(*f)) {
                while (plat::is_space(*f)) ++f;
                // White space in the format matches any amount in the text, including none.
                skip_space();
                continue;
            }
            if (*f != u'%' || f[1] == u'%') {
                // For "%%", f moves to the second "%", which is then matched as a literal. Unlike
                // other literals it may have white space before it in the text.
                if (*f == u'%') {
                    ++f;
                    skip_space();
                }
                // The end of the text and a mismatch are kept apart: the first can give -1, the
                // second returns the count so far, even when that is 0.
                if (!*p_) return ended();
                if (*p_ != *f) return stored_;
                ++p_, ++f;
                continue;
            }
            const int r = conversion(f);
            if (r != 0) return r > 0 ? stored_ : ended();
        }
        return stored_;
    }

private:
    // Result when the text ran out: -1 before the first conversion, else the fields stored.
    int ended() const { return any_ ? stored_ : -1; }

    void skip_space() {
        while (plat::is_space(*p_)) ++p_;
    }

    // One conversion at f (at '%'); 0 goes on, 1 stops, -1 stops because the text ended.
    int conversion(const char16_t*& f) {
        ++f;
        bool suppress = false;
        // A suppressed field is read and dropped: it takes no destination and adds nothing to
        // stored_.
        if (*f == u'*') suppress = true, ++f;
        int32_t width = 0;
        while (*f >= u'0' && *f <= u'9') {
            // Once width is above 100000000 further digits are passed over, so the multiplication
            // cannot overflow int32_t.
            width = width > 100000000 ? width : width * 10 + (*f - u'0');
            ++f;
        }
        if (width == 0) width = k_no_width;
        // Size prefixes are skipped because the destination's tag already gives the size. "I64"
        // and "I32" are tested first, as the loop below would stop at their digits.
        if (f[0] == u'I' && ((f[1] == u'6' && f[2] == u'4') || (f[1] == u'3' && f[2] == u'2'))) f += 3;
        else
            while (*f == u'h' || *f == u'l' || *f == u'L' || *f == u'w' || *f == u'z' || *f == u'j' || *f == u't' ||
                   *f == u'q' || *f == u'I')
                ++f;
        const char16_t type = *f;
        if (type == 0) return 1;
        ++f;
        char_set set;
        if (type == u'[') {
            if (*f == u'^') set.negate = true, ++f;
            set.begin = f;
            // A "]" directly after "[" or "[^" belongs to the set, so "[]ab]" holds "]", "a" and
            // "b".
            if (*f == u']') ++f;
            while (*f && *f != u']') ++f;
            if (!*f) return 1;  // no closing bracket
            set.end = f++;
        }
        // Handled before the end-of-text test, so "%n" also works when the text is used up. It
        // stores the units consumed so far and does not count as a field.
        if (type == u'n') {
            if (suppress) return 0;
            const scan_arg* a = next_arg();
            if (!a || !is_int_dest(a->k)) return 1;
            store_int(*a, static_cast<uint64_t>(p_ - start_), true);
            return 0;
        }
        // These three types take white space as data, so it must not be skipped for them.
        if (type != u'c' && type != u'C' && type != u'[') skip_space();
        if (!*p_) return -1;
        const char16_t* field = p_;
        bool ok = true;
        switch (type) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X': case u'p':
            ok = scan_int(type, width, suppress);
            break;
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            ok = scan_double(width, suppress);
            break;
        case u's': case u'S':
            while (*p_ && !plat::is_space(*p_) && p_ - field < width) ++p_;
            ok = put_text(field, suppress);
            break;
        case u'c': case u'C': {
            // Without a width one unit is read; "%3c" needs all three, and a shorter rest of the
            // text counts as its end.
            const int32_t n = width == k_no_width ? 1 : width;
            while (*p_ && p_ - field < n) ++p_;
            if (p_ - field < n) return -1;
            ok = put_text(field, suppress);
            break;
        }
        case u'[':
            while (*p_ && set.has(*p_) && p_ - field < width) ++p_;
            // An empty match fails before put_text runs, so "%[0-9]" on "abc" ends the scan
            // without using up a destination.
            ok = p_ > field && put_text(field, suppress);
            break;
        default:
            return 1;
        }
        if (!ok) return 1;
        // Set for suppressed fields too: "%*d %d" on "5" returns 0, not -1.
        any_ = true;
        return 0;
    }

    // Destinations are handed out in order; null means the format asks for more than were passed,
    // which ends the scan.
    const scan_arg* next_arg() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    // The caller has already moved p_ past the field, so the piece stored is what lies between
    // field and p_.
    bool put_text(const char16_t* field, bool suppress) {
        if (suppress) return true;
        const scan_arg* a = next_arg();
        if (!a || !store_text(*a, std::u16string_view(field, static_cast<size_t>(p_ - field)))) return false;
        ++stored_;
        return true;
    }

    bool scan_int(char16_t type, int32_t width, bool suppress) {
        const char16_t* q = p_;
        // Sign and prefix count towards the width: "%2d" on "-123" reads -1 and leaves "23".
        const char16_t* lim = q;
        while (*lim && lim - q < width) ++lim;
        bool neg = false;
        if (q < lim && (*q == u'-' || *q == u'+')) neg = *q++ == u'-';
        int base = (type == u'x' || type == u'X' || type == u'p') ? 16 : type == u'o' ? 8 : type == u'i' ? 0 : 10;
        // The prefix needs a hex digit after it. For "0xg" it is not taken, so the "0" is read as
        // the number and the scan goes on at "x".
        const bool hex_prefix = q + 2 < lim && q[0] == u'0' && (q[1] == u'x' || q[1] == u'X') && hex_value(q[2]) < 16;
        if ((base == 16 || base == 0) && hex_prefix) {
            q += 2;
            base = 16;
        } else if (base == 0) {
            // For "%i" a leading zero selects octal, so "010" gives 8; the zero is read as a
            // digit, which lets a lone "0" succeed.
            base = (q < lim && *q == u'0') ? 8 : 10;
        }
        uint64_t v = 0;
        const char16_t* digits = q;
        for (int d; q < lim && (d = hex_value(*q)) < base; ++q)
            v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);  // wraps like the run-time library
        // A sign without digits fails here, before p_ is moved or a destination taken.
        if (q == digits) return false;
        p_ = q;
        // Unsigned negation gives the two's complement pattern that store_int cuts or casts: 5
        // becomes the pattern of -5.
        if (neg) v = 0 - v;
        if (suppress) return true;
        const scan_arg* a = next_arg();
        if (!a || !store_int(*a, v, type == u'd' || type == u'i')) return false;
        ++stored_;
        return true;
    }

    bool scan_double(int32_t width, bool suppress) {
        const char16_t* end = p_;
        double v;
        if (width == k_no_width) {
            v = plat::to_double(p_, &end);
        } else {
            Str piece;
            piece.assign_sub(p_, 0, width);
            const char16_t* pend = piece.buf;
            v = plat::to_double(piece.buf, &pend);
            // pend points into piece, which is gone after this block, so its offset is carried
            // over to the text itself.
            end = p_ + (pend - piece.buf);
        }
        if (end == p_) return false;
        p_ = end;
        if (suppress) return true;
        const scan_arg* a = next_arg();
        if (!a || !store_double(*a, v)) return false;
        ++stored_;
        return true;
    }

    // Must stay declared before p_, which is initialised from it.
    const char16_t* start_;
    const char16_t* p_;
    scan_args args_;
    // Kept apart from stored_ because "%n" uses a destination without counting as a field.
    size_t next_ = 0;
    int stored_ = 0;
    // True once a conversion has read its field.
    bool any_ = false;
};

}  // namespace

int wcs_vscan(const char16_t* text, const char16_t* fmt, scan_args args) { return scanner(text, args).run(fmt); }

int Str::vscan(const char16_t* fmt, scan_args args) const { return wcs_vscan(buf, fmt, args); }

int Str::vscan_a(const char* fmt, scan_args args) const {
    if (!fmt) return 0;
    Str wide;
    wide.assign_ansi(fmt);
    return wcs_vscan(buf, wide.buf, args);
}
