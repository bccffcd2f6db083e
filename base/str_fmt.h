// Type-safe arguments of the formatter and the scanner: each call packs its arguments into an array
// of tagged values, so a format that does not match its arguments prints (or stores) something
// defined instead of reading the wrong memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class Str;
class StrA;

// Format argument: one value handed to the formatter.
struct fmt_arg {
    // Kind of value held.
    enum class kind : uint8_t { none, i32, u32, i64, u64, f64, wstr, nstr, wchr, nchr, ptr };
    kind k = kind::none;
    // Length of a string value in units, -1 when it is NUL-terminated.
    int64_t n = -1;
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char16_t* ws;
        const char* ns;
        const void* p;
    };

    fmt_arg() : i(0) {}
    fmt_arg(const Str& s);
    fmt_arg(const StrA& s);

    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Str> && !std::is_same_v<std::remove_cvref_t<T>, StrA> &&
                 !std::is_same_v<std::remove_cvref_t<T>, fmt_arg>)
    fmt_arg(const T& v) : i(0) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) {
            k = kind::i32, i = v ? 1 : 0;
        } else if constexpr (std::is_same_v<D, char16_t>) {
            k = kind::wchr, u = v;
        } else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, char8_t>) {
            k = kind::nchr, u = static_cast<unsigned char>(v);
        } else if constexpr (std::is_same_v<D, char32_t> || std::is_same_v<D, wchar_t>) {
            k = kind::u32, u = static_cast<uint32_t>(v);
        } else if constexpr (std::is_enum_v<D>) {
            using U = std::underlying_type_t<D>;
            set_int(static_cast<U>(v));
        } else if constexpr (std::is_integral_v<D>) {
            set_int(v);
        } else if constexpr (std::is_floating_point_v<D>) {
            k = kind::f64, d = static_cast<double>(v);
        } else if constexpr (std::is_same_v<D, const char16_t*> || std::is_same_v<D, char16_t*>) {
            k = kind::wstr, ws = v;
        } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
            k = kind::nstr, ns = v;
        } else if constexpr (std::is_same_v<D, const char8_t*> || std::is_same_v<D, char8_t*>) {
            k = kind::nstr, ns = reinterpret_cast<const char*>(v);
        } else if constexpr (std::is_same_v<D, std::u16string> || std::is_same_v<D, std::u16string_view>) {
            k = kind::wstr, ws = v.data(), n = static_cast<int64_t>(v.size());
        } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
            k = kind::nstr, ns = v.data(), n = static_cast<int64_t>(v.size());
        } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
            k = kind::ptr, p = nullptr;
        } else if constexpr (std::is_pointer_v<D>) {
            k = kind::ptr, p = static_cast<const void*>(v);
        } else {
            static_assert(sizeof(D) == 0, "type not supported by the formatter");
        }
    }

private:
    template <typename I>
    void set_int(I v) {
        if constexpr (std::is_signed_v<I>) {
            k = sizeof(I) <= 4 ? kind::i32 : kind::i64, i = static_cast<int64_t>(v);
        } else {
            k = sizeof(I) <= 4 ? kind::u32 : kind::u64, u = static_cast<uint64_t>(v);
        }
    }
};

// Format arguments: the packed argument list of one formatting call.
using fmt_args = std::span<const fmt_arg>;

// Scan argument: one destination pointer handed to the scanner.
struct scan_arg {
    // Kind of destination.
    enum class kind : uint8_t { none, i8, u8, i16, u16, i32, u32, i64, u64, f32, f64, str, stra, wchr, nchr, ptr };
    kind k = kind::none;
    void* p = nullptr;

    scan_arg() = default;
    scan_arg(Str* s) : k(kind::str), p(s) {}
    scan_arg(StrA* s) : k(kind::stra), p(s) {}
    scan_arg(char16_t* c) : k(kind::wchr), p(c) {}
    scan_arg(char* c) : k(kind::nchr), p(c) {}
    scan_arg(float* f) : k(kind::f32), p(f) {}
    scan_arg(double* f) : k(kind::f64), p(f) {}
    scan_arg(void** v) : k(kind::ptr), p(v) {}
    template <typename I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, char> && !std::is_same_v<I, char16_t> &&
                 !std::is_same_v<I, bool>)
    scan_arg(I* v) : p(v) {
        constexpr bool s = std::is_signed_v<I>;
        if constexpr (sizeof(I) == 1) k = s ? kind::i8 : kind::u8;
        else if constexpr (sizeof(I) == 2) k = s ? kind::i16 : kind::u16;
        else if constexpr (sizeof(I) == 4) k = s ? kind::i32 : kind::u32;
        else k = s ? kind::i64 : kind::u64;
    }
};

// Scan arguments: the packed destination list of one scanning call.
using scan_args = std::span<const scan_arg>;

// Wide scan: parses text by a wide-scanf format into the destinations; returns the fields stored, or
// -1 when the text ends before the first conversion. A missing destination or one of the wrong kind
// ends the scan there.
int wcs_vscan(const char16_t* text, const char16_t* fmt, scan_args args);

template <typename... P>
int wcs_scan(const char16_t* text, const char16_t* fmt, P*... ptrs) {
    const scan_arg a[] = {scan_arg(ptrs)..., scan_arg()};
    return wcs_vscan(text, fmt, scan_args(a, sizeof...(P)));
}
