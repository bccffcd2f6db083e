// The formatter: the wide-printf dialect ("%s" wide, "%S" narrow, "%c"/"%C", "%I64d", "*" widths,
// positional "%2$s") over type-tagged arguments. Every argument knows its kind, so a conversion
// that does not match prints a best-effort conversion and a missing argument prints nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/str.h"
#include "base/wcs.h"
#include "platform/text.h"

namespace {

// Largest width or precision honoured; beyond it a format would only make huge texts.
constexpr int k_max_width = 4096;
// Highest argument position of a positional conversion.
constexpr int k_max_pos = 100;

// Format sink: collects the output in a local buffer, moving to the heap when it grows.
template <typename C>
class fmt_sink {
public:
    fmt_sink() = default;
    fmt_sink(const fmt_sink&) = delete;
    fmt_sink& operator=(const fmt_sink&) = delete;

    void put(C c) {
        if (n_ == cap_) grow(1);
        data_[n_++] = c;
    }
    void put_n(C c, size_t k) {
        if (n_ + k > cap_) grow(k);
        std::fill(data_ + n_, data_ + n_ + k, c);
        n_ += k;
    }
    void put_s(const C* p, size_t k) {
        if (n_ + k > cap_) grow(k);
        std::copy(p, p + k, data_ + n_);
        n_ += k;
    }
    // Room for k more units; the caller writes them and then commits how many it used.
    C* room(size_t k) {
        if (n_ + k > cap_) grow(k);
        return data_ + n_;
    }
    void commit(size_t k) { n_ += k; }
    const C* data() const { return data_; }
    size_t size() const { return n_; }

private:
    void grow(size_t k) {
        const size_t nc = std::max(cap_ * 2, n_ + k);
        std::unique_ptr<C[]> h(new C[nc]);
        std::copy(data_, data_ + n_, h.get());
        heap_ = std::move(h);
        data_ = heap_.get();
        cap_ = nc;
    }

    C local_[256];
    std::unique_ptr<C[]> heap_;
    C* data_ = local_;
    size_t n_ = 0;
    size_t cap_ = 256;
};

// One parsed conversion.
struct conv_spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int prec = -1;
    // Size prefix: 0 natural, 8 hh, 16 h, 64 I64/ll/j.
    int bits = 0;
    char type = 0;
};

// Argument lookup shared by the sequential and positional forms.
class arg_cursor {
public:
    explicit arg_cursor(fmt_args a) : args_(a) {}
    // The argument at a position (1-based), or the next one when pos is 0; null when missing.
    const fmt_arg* take(int pos) {
        const size_t i = pos > 0 ? static_cast<size_t>(pos - 1) : next_++;
        return i < args_.size() ? &args_[i] : nullptr;
    }

private:
    fmt_args args_;
    size_t next_ = 0;
};

using K = fmt_arg::kind;

// Value of a format unit as an unsigned number (narrow formats may hold negative chars).
template <typename C>
uint32_t unit_value(C c) {
    return static_cast<std::make_unsigned_t<C>>(c);
}

bool is_int_kind(K k) { return k == K::i32 || k == K::u32 || k == K::i64 || k == K::u64 || k == K::wchr || k == K::nchr; }

// Integer value of an argument for "*" widths; 0 when it holds none.
int64_t arg_as_int(const fmt_arg* a) {
    if (!a) return 0;
    if (is_int_kind(a->k)) return a->i;
    if (a->k == K::f64) return std::isfinite(a->d) ? static_cast<int64_t>(std::clamp(a->d, -1e18, 1e18)) : 0;
    return 0;
}

// Natural width in bits of an integer argument.
int arg_bits(const fmt_arg* a) { return (a->k == K::i64 || a->k == K::u64 || a->k == K::f64 || a->k == K::ptr) ? 64 : 32; }

// Bits of an integer argument as an unsigned 64-bit pattern, sign-extended from its own width.
uint64_t arg_pattern(const fmt_arg* a) {
    switch (a->k) {
    case K::f64:
        return static_cast<uint64_t>(arg_as_int(a));
    case K::ptr:
        return reinterpret_cast<uintptr_t>(a->p);
    case K::wstr:
        return reinterpret_cast<uintptr_t>(a->ws);
    case K::nstr:
        return reinterpret_cast<uintptr_t>(a->ns);
    default:
        return a->u;
    }
}

template <typename C>
class engine {
public:
    engine(fmt_sink<C>& out, fmt_args args) : out_(out), args_(args) {}

    void run(const C* f) {
        while (*f) {
            if (*f != C('%')) {
                const C* start = f;
                while (*f && *f != C('%')) ++f;
                out_.put_s(start, static_cast<size_t>(f - start));
                continue;
            }
            f = conversion(f);
        }
    }

private:
    // Reads digits as a number (saturating); advances p.
    static int read_num(const C*& p) {
        int v = 0;
        while (*p >= C('0') && *p <= C('9')) {
            v = v > 100000000 ? v : v * 10 + static_cast<int>(*p - C('0'));
            ++p;
        }
        return v;
    }

    // Reads "n$" at p when present; returns n, 0 when absent, -1 when malformed.
    static int read_pos(const C*& p) {
        const C* q = p;
        if (*q < C('1') || *q > C('9')) return 0;
        const int n = read_num(q);
        if (*q != C('$')) return 0;
        if (n < 1 || n > k_max_pos) return -1;
        p = q + 1;
        return n;
    }

    // Handles one conversion starting at '%'; returns where the format goes on.
    const C* conversion(const C* start) {
        const C* p = start + 1;
        conv_spec s;
        const int pos = read_pos(p);
        if (pos < 0) return literal(start, p);
        for (;; ++p) {
            if (*p == C('-')) s.left = true;
            else if (*p == C('+')) s.plus = true;
            else if (*p == C(' ')) s.space = true;
            else if (*p == C('#')) s.alt = true;
            else if (*p == C('0')) s.zero = true;
            else break;
        }
        if (*p == C('*')) {
            ++p;
            const int wpos = read_pos(p);
            if (wpos < 0) return literal(start, p);
            int64_t w = arg_as_int(args_.take(wpos));
            if (w < 0) s.left = true, w = -w;
            s.width = static_cast<int>(std::min<int64_t>(w, k_max_width));
        } else {
            s.width = std::min(read_num(p), k_max_width);
        }
        if (*p == C('.')) {
            ++p;
            if (*p == C('*')) {
                ++p;
                const int ppos = read_pos(p);
                if (ppos < 0) return literal(start, p);
                const int64_t v = arg_as_int(args_.take(ppos));
                s.prec = v < 0 ? -1 : static_cast<int>(std::min<int64_t>(v, k_max_width));
            } else {
                s.prec = std::min(read_num(p), k_max_width);
            }
        }
        p = size_prefix(p, s);
        const C t = *p;
        if (t == 0) return literal(start, p);
        ++p;
        if (t == C('%')) {
            out_.put(C('%'));
            return p;
        }
        if (unit_value(t) > 0x7F || !std::strchr("diuoxXcCsSfFeEgGaApn", static_cast<char>(t))) return literal(start, p);
        s.type = static_cast<char>(t);
        convert(s, args_.take(pos));
        return p;
    }

    static const C* size_prefix(const C* p, conv_spec& s) {
        if (p[0] == C('I') && p[1] == C('6') && p[2] == C('4')) return s.bits = 64, p + 3;
        if (p[0] == C('I') && p[1] == C('3') && p[2] == C('2')) return s.bits = 0, p + 3;
        if (p[0] == C('h') && p[1] == C('h')) return s.bits = 8, p + 2;
        if (p[0] == C('l') && p[1] == C('l')) return s.bits = 64, p + 2;
        if (*p == C('h')) return s.bits = 16, p + 1;
        if (*p == C('j') || *p == C('q')) return s.bits = 64, p + 1;
        if (*p == C('l') || *p == C('w') || *p == C('L') || *p == C('z') || *p == C('t') || *p == C('I')) return p + 1;
        return p;
    }

    // Copies a malformed conversion as it stands.
    const C* literal(const C* start, const C* end) {
        out_.put_s(start, static_cast<size_t>(end - start));
        return end;
    }

    void convert(const conv_spec& s, const fmt_arg* a) {
        if (!a || s.type == 'n') return;  // a missing argument prints nothing; "%n" never writes
        switch (s.type) {
        case 'c':
        case 'C':
            return put_char(s, a);
        case 's':
        case 'S':
            return put_string(s, a);
        case 'p':
            return put_pointer(s, a);
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            if (a->k == K::f64 || is_int_kind(a->k)) put_double(s, a->k == K::f64 ? a->d : static_cast<double>(a->i));
            return;
        default:
            if (a->k == K::f64 || is_int_kind(a->k)) put_int(s, a);
            return;
        }
    }

    // Pads a piece of n units to the width around a writer of the piece.
    template <typename W>
    void padded(const conv_spec& s, size_t n, W write) {
        const size_t w = static_cast<size_t>(s.width);
        if (!s.left && w > n) out_.put_n(C(' '), w - n);
        write();
        if (s.left && w > n) out_.put_n(C(' '), w - n);
    }

    void put_ascii(const char* p, size_t n) {
        C* d = out_.room(n);
        for (size_t i = 0; i < n; ++i) d[i] = static_cast<C>(static_cast<unsigned char>(p[i]));
        out_.commit(n);
    }

    void put_int(const conv_spec& s, const fmt_arg* a) {
        const int bits = s.bits ? s.bits : arg_bits(a);
        uint64_t v = arg_pattern(a);
        // Sign-extend or cut the pattern to the conversion's width.
        const bool is_signed = s.type == 'd' || s.type == 'i';
        bool neg = false;
        if (bits < 64) {
            const uint64_t mask = (uint64_t{1} << bits) - 1;
            v &= mask;
            if (is_signed && (v >> (bits - 1)) & 1) neg = true, v = (~v + 1) & mask;
        } else if (is_signed && static_cast<int64_t>(v) < 0) {
            neg = true, v = ~v + 1;
        }
        const unsigned base = (s.type == 'x' || s.type == 'X') ? 16 : s.type == 'o' ? 8 : 10;
        const char* dig = s.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char tmp[72];
        int nd = 0;
        if (base == 10) {
            for (uint64_t m = v; m; m /= 10) tmp[sizeof tmp - 1 - nd++] = static_cast<char>('0' + m % 10);
        } else {
            const unsigned shift = base == 16 ? 4 : 3;  // powers of two: no division
            for (uint64_t m = v; m; m >>= shift) tmp[sizeof tmp - 1 - nd++] = dig[m & (base - 1)];
        }
        if (v == 0 && s.prec != 0) tmp[sizeof tmp - 1 - nd++] = '0';  // precision 0 prints no digit for 0
        const char* digits = tmp + sizeof tmp - nd;
        int zeros = s.prec > nd ? s.prec - nd : 0;
        if (s.alt && base == 8 && zeros == 0 && (nd == 0 || digits[0] != '0')) zeros = 1;  // "#o" starts with 0
        char prefix[3] = {};
        int np = 0;
        if (is_signed) {
            if (neg) prefix[np++] = '-';
            else if (s.plus) prefix[np++] = '+';
            else if (s.space) prefix[np++] = ' ';
        } else if (s.alt && base == 16 && v != 0) {
            prefix[np++] = '0', prefix[np++] = s.type;
        }
        int total = np + zeros + nd;
        if (s.zero && !s.left && s.prec < 0 && s.width > total) zeros += s.width - total, total = s.width;
        padded(s, static_cast<size_t>(total), [&] {
            put_ascii(prefix, static_cast<size_t>(np));
            out_.put_n(C('0'), static_cast<size_t>(zeros));
            put_ascii(digits, static_cast<size_t>(nd));
        });
    }

    void put_double(const conv_spec& s, double v) {
        char spec[32];
        int k = 0;
        spec[k++] = '%';
        if (s.left) spec[k++] = '-';
        if (s.plus) spec[k++] = '+';
        if (s.space) spec[k++] = ' ';
        if (s.alt) spec[k++] = '#';
        if (s.zero) spec[k++] = '0';
        spec[k++] = '*';
        spec[k++] = '.';
        spec[k++] = '*';
        spec[k++] = s.type;
        spec[k] = 0;
        const int prec = s.prec < 0 ? 6 : s.prec;
        char local[128];
        int n = std::snprintf(local, sizeof local, spec, s.width, prec, v);
        if (n < 0) return;
        if (static_cast<size_t>(n) < sizeof local) {
            put_ascii(local, static_cast<size_t>(n));
            return;
        }
        std::unique_ptr<char[]> big(new char[static_cast<size_t>(n) + 1]);
        std::snprintf(big.get(), static_cast<size_t>(n) + 1, spec, s.width, prec, v);
        put_ascii(big.get(), static_cast<size_t>(n));
    }

    void put_pointer(const conv_spec& s, const fmt_arg* a) {
        uint64_t v = arg_pattern(a);
        if (a->k == K::u32 || a->k == K::wchr || a->k == K::nchr) v &= 0xFFFFFFFFu;
        char tmp[17];
        int nd = 0;
        for (uint64_t m = v; m || nd < 8; m >>= 4) tmp[16 - nd++] = "0123456789ABCDEF"[m & 15];
        const char* digits = tmp + 17 - nd;
        padded(s, static_cast<size_t>(nd), [&] { put_ascii(digits, static_cast<size_t>(nd)); });
    }

    // Writes one code unit of the given width into the output's encoding.
    void put_unit(char16_t u, bool narrow_src);

    void put_char(const conv_spec& s, const fmt_arg* a) {
        if (!is_int_kind(a->k)) return;
        const bool narrow_src = a->k == K::nchr || (s.type == (sizeof(C) == 1 ? 'c' : 'C') && a->k != K::wchr);
        const auto u = static_cast<char16_t>(a->u & (narrow_src ? 0xFFu : 0xFFFFu));
        fmt_sink<C> one;
        engine<C> sub(one, {});
        sub.put_unit(u, narrow_src);
        padded(s, one.size(), [&] { out_.put_s(one.data(), one.size()); });
    }

    void put_string(const conv_spec& s, const fmt_arg* a) {
        if (a->k == K::ptr && !a->p) {
            static constexpr C null_text[] = {'(', 'n', 'u', 'l', 'l', ')'};
            put_piece(s, null_text, 6);
            return;
        }
        if (a->k != K::wstr && a->k != K::nstr) {
            // A number for a string: its usual text.
            conv_spec d = s;
            d.prec = -1;
            if (a->k == K::f64) d.type = 'g', convert(d, a);
            else if (a->k == K::ptr) d.type = 'p', convert(d, a);
            else if (a->k == K::wchr || a->k == K::nchr) d.type = 'c', convert(d, a);
            else d.type = (a->k == K::u32 || a->k == K::u64) ? 'u' : 'd', convert(d, a);
            return;
        }
        const bool same = (a->k == K::wstr) == (sizeof(C) == 2);
        const void* ptr = a->k == K::wstr ? static_cast<const void*>(a->ws) : static_cast<const void*>(a->ns);
        if (!ptr) {
            static constexpr C null_text[] = {'(', 'n', 'u', 'l', 'l', ')'};
            put_piece(s, null_text, s.prec >= 0 ? std::min<size_t>(6, static_cast<size_t>(s.prec)) : 6);
            return;
        }
        if (same) {
            const C* p = static_cast<const C*>(ptr);
            size_t n = 0;
            const size_t lim = s.prec >= 0 ? static_cast<size_t>(s.prec) : SIZE_MAX;
            if (a->n >= 0) n = std::min(static_cast<size_t>(a->n), lim);
            else
                while (n < lim && p[n]) ++n;
            put_piece(s, p, n);
            return;
        }
        fmt_sink<C> conv;
        convert_string(conv, a);
        put_piece(s, conv.data(), s.prec >= 0 ? std::min(conv.size(), static_cast<size_t>(s.prec)) : conv.size());
    }

    static void convert_string(fmt_sink<C>& conv, const fmt_arg* a);

    void put_piece(const conv_spec& s, const C* p, size_t n) {
        padded(s, n, [&] { out_.put_s(p, n); });
    }

    fmt_sink<C>& out_;
    arg_cursor args_;
};

template <>
void engine<char16_t>::put_unit(char16_t u, bool narrow_src) {
    // A narrow character is a byte of UTF-8: only ASCII stands alone.
    out_.put(narrow_src && u >= 0x80 ? plat::k_repl_char : u);
}

template <>
void engine<char>::put_unit(char16_t u, bool narrow_src) {
    if (narrow_src) {
        out_.put(static_cast<char>(u));
        return;
    }
    char* d = out_.room(3);
    out_.commit(plat::utf16_to_utf8(std::u16string_view(&u, 1), d));
}

template <>
void engine<char16_t>::convert_string(fmt_sink<char16_t>& conv, const fmt_arg* a) {
    const std::string_view v(a->ns, a->n >= 0 ? static_cast<size_t>(a->n) : std::strlen(a->ns));
    conv.commit(plat::utf8_to_utf16(v, conv.room(v.size())));
}

template <>
void engine<char>::convert_string(fmt_sink<char>& conv, const fmt_arg* a) {
    const std::u16string_view v(a->ws, a->n >= 0 ? static_cast<size_t>(a->n) : static_cast<size_t>(wcs_len(a->ws)));
    conv.commit(plat::utf16_to_utf8(v, conv.room(v.size() * 3)));
}

// Formats a wide format into a sink.
void format_wide(fmt_sink<char16_t>& out, const char16_t* fmt, fmt_args args) {
    engine<char16_t>(out, args).run(fmt);
}

// Formats a narrow format, widened first, into a wide sink.
void format_wide_a(fmt_sink<char16_t>& out, const char* fmt, fmt_args args) {
    Str wide;
    wide.assign_ansi(fmt);
    format_wide(out, wide.buf, args);
}

// Puts a formatted text in front of a string, growing it once to the exact new length.
void prepend_units(Str& s, const char16_t* p, size_t n) {
    if (n == 0) return;
    const int32_t old_len = s.len();
    s.reserve(static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(old_len) + n + 1, INT32_MAX)));
    std::memmove(s.buf + n, s.buf, (static_cast<size_t>(old_len) + 1) * sizeof(char16_t));
    std::memcpy(s.buf, p, n * sizeof(char16_t));
}

}  // namespace

void Str::set_vfmt(const char16_t* fmt, fmt_args args) {
    if (!fmt) return;
    fmt_sink<char16_t> out;
    format_wide(out, fmt, args);
    assign_view(std::u16string_view(out.data(), out.size()));
}

void Str::set_vfmt_a(const char* fmt, fmt_args args) {
    if (!fmt) return;
    fmt_sink<char16_t> out;
    format_wide_a(out, fmt, args);
    assign_view(std::u16string_view(out.data(), out.size()));
}

void Str::append_vfmt(const char16_t* fmt, fmt_args args) {
    if (!fmt) return;
    fmt_sink<char16_t> out;
    format_wide(out, fmt, args);
    append_view(std::u16string_view(out.data(), out.size()));
}

void Str::append_vfmt_a(const char* fmt, fmt_args args) {
    if (!fmt) return;
    fmt_sink<char16_t> out;
    format_wide_a(out, fmt, args);
    append_view(std::u16string_view(out.data(), out.size()));
}

void Str::prepend_vfmt(const char16_t* fmt, fmt_args args) {
    if (!fmt) return;
    fmt_sink<char16_t> out;
    format_wide(out, fmt, args);
    prepend_units(*this, out.data(), out.size());
}

void Str::prepend_vfmt_a(const char* fmt, fmt_args args) {
    if (!fmt) return;
    fmt_sink<char16_t> out;
    format_wide_a(out, fmt, args);
    prepend_units(*this, out.data(), out.size());
}

Str str_vfmt(const char16_t* fmt, fmt_args args) {
    if (!fmt) return Str();
    fmt_sink<char16_t> out;
    format_wide(out, fmt, args);
    // The capacity that a new string grown by set_fmt ends with, in one allocation.
    const auto n = static_cast<int32_t>(std::min<size_t>(out.size(), INT32_MAX - 1));
    Str r(std::max(n + 1, 4));
    r.assign_view(std::u16string_view(out.data(), static_cast<size_t>(n)));
    return r;
}

Str str_vfmt_a(const char* fmt, fmt_args args) {
    Str r;
    r.set_vfmt_a(fmt, args);
    return r;
}

StrA stra_vfmt(const char* fmt, fmt_args args) {
    StrA r;
    if (!fmt) return r;
    fmt_sink<char> out;
    engine<char>(out, args).run(fmt);
    r.assign_view(std::string_view(out.data(), out.size()));
    return r;
}
