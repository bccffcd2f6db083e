// The program's text types: Str holds UTF-16 in a heap buffer that grows to exactly the size an
// operation needs (appends past a small size grow by half, so building a long text stays linear);
// StrA is its byte twin for UTF-8 at the boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/str_fmt.h"

// Wide string: a NUL-terminated buffer of UTF-16 units, its capacity and the length it last knew.
class Str {
public:
    // Buffer: never null while the object lives; the text ends at the first 0 unit. A raw write
    // that lengthens the text is noticed; one that shortens it must go through set_at or a member.
    char16_t* buf;
    // Capacity of buf in units, the terminator included (at least 1).
    int32_t cap;

    // Empty string with capacity 4.
    Str();
    // Empty string with capacity n (at least 1).
    explicit Str(int32_t n);
    // String holding a copy of a NUL-terminated text (null gives "").
    Str(const char16_t* s);
    // String holding a copy of a view (need not be terminated).
    explicit Str(std::u16string_view s);
    // Copy: capacity max(length + 1, 4).
    Str(const Str& o);
    // Move: takes the buffer; the source gets a fresh empty buffer of capacity 4.
    Str(Str&& o) noexcept;
    // Copy assignment: Str::assign.
    Str& operator=(const Str& o);
    // Move assignment: exchanges buffers, then empties the source.
    Str& operator=(Str&& o) noexcept;
    // Assignment of a NUL-terminated text: Str::assign.
    Str& operator=(const char16_t* s);
    ~Str();

    // Copy of another string with capacity max(length + 1, 4).
    static Str copy(const Str& o);
    // From wide chars: new string (capacity 4) then assign.
    static Str from_wcs(const char16_t* s);
    // Of one char: a string holding one unit, capacity 4.
    static Str of_char(char16_t c);

    // Text of the string (never null).
    const char16_t* c_str() const { return buf; }
    // Length in units up to the terminator (counted only when the known length no longer holds).
    int32_t len() const { return end(); }
    // True when the first unit is the terminator.
    bool empty() const { return buf[0] == 0; }
    // View of the text.
    std::u16string_view view() const { return std::u16string_view(buf, static_cast<size_t>(len())); }

    // Unit at an index (not range-tested).
    char16_t at(int32_t i) const { return buf[i]; }
    // Unit counted from the end: 0 is the last unit.
    char16_t at_back(int32_t i) const;
    // Stores a unit at an index; no bounds check, no terminator handling (a 0 cuts the text).
    void set_at(int32_t i, char16_t c) {
        buf[i] = c;
        if (c == 0) n_ = -1;
    }
    // Grows the buffer to exactly n units when cap < n; never shrinks.
    void reserve(int32_t n);
    // Reallocates to exactly n units when n differs from cap; a longer text is cut to n - 1 units.
    void set_capacity(int32_t n);
    // Reserve for a text: grows to hold it (its length + 1).
    void reserve_for(const char16_t* s);

    // Assigns a NUL-terminated text: null or "" empties (buffer kept); its own buf leaves it alone.
    void assign(const char16_t* s);
    // Assigns another string.
    void assign(const Str& o) { assign(o.buf); }
    // Assigns a view (need not be terminated).
    void assign_view(std::u16string_view s);
    // Assigns at most count units from index first of a text (count 1000000000: to the end).
    void assign_sub(const char16_t* s, int32_t first, int32_t count = 1000000000);
    // Assigns a narrow text converted from the thread code page (UTF-8 here); null empties.
    void assign_ansi(const char* s);
    // Assigns a narrow text converted from UTF-8; null or "" empties.
    void assign_utf8(const char* s);
    // The text becomes n copies of a unit.
    void fill(char16_t c, int32_t n);
    // Assigns "%d" of an int.
    void set_int(int32_t v);

    // Appends a NUL-terminated text (null appends nothing).
    void append(const char16_t* s);
    // Appends another string.
    void append(const Str& o) { append(o.buf); }
    // Appends a view (need not be terminated).
    void append_view(std::u16string_view s);
    // Appends a narrow text converted from the thread code page.
    void append_ansi(const char* s);
    // Appends one unit; grows to exactly length + 2 when needed.
    void push_back(char16_t c);
    // Appends n copies of a unit (nothing when n <= 0).
    void append_n(char16_t c, int32_t n);
    // Inserts a text at an index; at or past the end appends.
    void insert(const char16_t* s, int32_t i);
    // Puts another string's text in front.
    void prepend(const Str& o);
    // Writes digits at a running position preceded by '0' up to min_count units; no terminator, no growth.
    void append_padded(int32_t& pos, const char16_t* digits, int32_t min_count);
    Str& operator+=(const char16_t* s) { append(s); return *this; }
    Str& operator+=(const Str& o) { append(o.buf); return *this; }
    Str& operator+=(char16_t c) { push_back(c); return *this; }

    // Removes count units at an index; reaching the end cuts the text there.
    void erase(int32_t i, int32_t count);
    // Removes the first n units.
    void erase_front(int32_t n);
    // Removes the last n units (n above the length empties; n <= 0 does nothing).
    void drop_back(int32_t n);
    // Keeps index + 1 units when index + 1 < cap.
    void cut_after(int32_t i);
    // Removes white space at both ends.
    void trim();
    // Turns a-z into A-Z.
    void to_upper();
    // Removes up to n occurrences of a text, left to right; returns how many.
    int32_t remove_all(const char16_t* s, int32_t n);
    // Removes every unit that is in a set; returns how many.
    int32_t remove_chars(const char16_t* set);
    // Takes the text from start up to a separator into out and removes it with the separator.
    bool take_field(Str& out, char16_t sep, int32_t start);

    // Index of the last occurrence of a text (overlapping hits count), -1 when none.
    int32_t rfind(const char16_t* s) const;
    // Index of the last occurrence of a unit, -1 when none.
    int32_t rfind_char(char16_t c) const;
    // Replaces up to n occurrences left to right, each search after the previous replacement.
    int32_t replace(const char16_t* old_s, const char16_t* new_s, int32_t n);
    // Replaces the first occurrence from the start, min(n, occurrences) times.
    int32_t replace_max(const char16_t* old_s, const char16_t* new_s, int32_t n);
    // Puts a text in front of up to n occurrences of another.
    int32_t insert_before_all(const char16_t* s, const char16_t* ins, int32_t n);
    // Replaces the units from first to last (included) by a text.
    void replace_range(int32_t first, int32_t last, const char16_t* s);
    // True when both texts have the same length and the same units.
    bool equals(const char16_t* s) const;
    bool equals(const Str& o) const;
    // Negation of equals.
    bool differs(const char16_t* s) const { return !equals(s); }

    // The first n units.
    Str left(int32_t n) const;
    // At most count units from an index; "" for count <= 0 or an index outside the text.
    Str mid(int32_t i, int32_t count) const;
    // Units from first to last, both included.
    Str sub(int32_t first, int32_t last) const;

    // The text becomes the formatted text; a null format changes nothing.
    template <typename... Args>
    void set_fmt(const char16_t* fmt, const Args&... args);
    void set_vfmt(const char16_t* fmt, fmt_args args);
    // Narrow format (widened from the thread code page first).
    template <typename... Args>
    void set_fmt_a(const char* fmt, const Args&... args);
    void set_vfmt_a(const char* fmt, fmt_args args);
    // Appends a formatted text.
    template <typename... Args>
    void append_fmt(const char16_t* fmt, const Args&... args);
    template <typename... Args>
    void append_fmt_a(const char* fmt, const Args&... args);
    void append_vfmt(const char16_t* fmt, fmt_args args);
    void append_vfmt_a(const char* fmt, fmt_args args);
    // Puts a formatted text in front.
    template <typename... Args>
    void prepend_fmt(const char16_t* fmt, const Args&... args);
    template <typename... Args>
    void prepend_fmt_a(const char* fmt, const Args&... args);
    void prepend_vfmt(const char16_t* fmt, fmt_args args);
    void prepend_vfmt_a(const char* fmt, fmt_args args);

    // Scans the text by a wide-scanf format; the fields stored, -1 when the text ends before the first.
    template <typename... P>
    int scan(const char16_t* fmt, P*... ptrs) const;
    // Scans with a narrow format (widened first).
    template <typename... P>
    int scan_a(const char* fmt, P*... ptrs) const;
    int vscan(const char16_t* fmt, scan_args args) const;
    int vscan_a(const char* fmt, scan_args args) const;

    // Appends "/" unless the text ends in "/" or "\"; "" becomes "/".
    void add_slash();
    // Removes the last path element and its separator.
    void remove_file_spec();

    // Placeholder handler: name, value, out text (empty on entry), user pointer; true replaces.
    using placeholder_fn = bool (*)(const Str& name, const Str& value, Str& out, void* user);
    // Replaces the '{name=value}' placeholders that the handler accepts.
    void expand_placeholders(placeholder_fn handler, void* user);

    bool operator==(const Str& o) const { return equals(o); }
    bool operator==(const char16_t* s) const { return equals(s); }

private:
    // Known length: the text's length as a member last left it (-1: unknown); trusted only while
    // buf[n_] is still the terminator, so a raw write past the end forces a count.
    mutable int32_t n_ = 0;

    // Grows to exactly n units when cap < n.
    void grow(int64_t n);
    // Grows for an append: exactly up to str_exact_max units, past it by half the capacity at least.
    void grow_append(int64_t n);
    // The length: the known one while it holds, else counted (and kept).
    int32_t end() const;
    // Forgets the known length after an edit that may shorten the text.
    void forget_len() { n_ = -1; }
};

// Appends that need at most this many units grow exactly; longer texts grow geometrically.
inline constexpr int32_t str_exact_max = 64;
// Str work: units that the text operations of this thread counted, copied or moved so far (a
// measure of work that tests compare between input sizes).
int64_t str_work();

// String less: the order of every map keyed by Str (plat::collate).
bool str_less(const Str& a, const Str& b);
// Keys of ordered maps sort with str_less.
inline bool operator<(const Str& a, const Str& b) { return str_less(a, b); }

// Comparator for ordered containers keyed by Str.
struct str_less_t {
    bool operator()(const Str& a, const Str& b) const { return str_less(a, b); }
};

template <>
struct std::hash<Str> {
    size_t operator()(const Str& s) const noexcept { return std::hash<std::u16string_view>()(s.view()); }
};

// Narrow string: NUL-terminated bytes and their capacity, with Str's growth rules.
class StrA {
public:
    // Buffer: never null while the object lives.
    char* buf;
    // Capacity of buf in bytes, the terminator included.
    int32_t cap;

    StrA();
    // Empty string with capacity n (at least 1).
    explicit StrA(int32_t n);
    // String holding a copy of a NUL-terminated text (null gives "").
    StrA(const char* s);
    // String holding a copy of a view.
    explicit StrA(std::string_view s);
    StrA(const StrA& o);
    StrA(StrA&& o) noexcept;
    StrA& operator=(const StrA& o);
    StrA& operator=(StrA&& o) noexcept;
    StrA& operator=(const char* s);
    ~StrA();

    // Copy with capacity max(length + 1, 4).
    static StrA copy(const StrA& o);

    const char* c_str() const { return buf; }
    // Length in bytes, as Str::len.
    int32_t len() const { return end(); }
    bool empty() const { return buf[0] == 0; }
    std::string_view view() const { return std::string_view(buf, static_cast<size_t>(len())); }

    // Grows to exactly n bytes when cap < n.
    void reserve(int32_t n);
    // Exact reallocation to n bytes, the last byte 0.
    void set_capacity(int32_t n);
    // Assigns a NUL-terminated text; null empties.
    void assign(const char* s);
    // Assigns a view.
    void assign_view(std::string_view s);
    // Appends a NUL-terminated text.
    void append(const char* s);
    // Appends a view.
    void append_view(std::string_view s);
    // Appends one byte.
    void push_back(char c);

    bool operator==(const StrA& o) const { return view() == o.view(); }
    bool operator==(const char* s) const { return view() == std::string_view(s ? s : ""); }

private:
    // Known length, as Str's.
    mutable int32_t n_ = 0;

    // Grows to exactly n bytes when cap < n.
    void grow(int64_t n);
    // Grows for an append, as Str's.
    void grow_append(int64_t n);
    // The length, as Str's.
    int32_t end() const;
};

inline fmt_arg::fmt_arg(const Str& s) : k(kind::wstr), ws(s.buf) {}
inline fmt_arg::fmt_arg(const StrA& s) : k(kind::nstr), ns(s.buf) {}

// String format: a new Str (capacity 4) holding the formatted text.
Str str_vfmt(const char16_t* fmt, fmt_args args);
// The same with a narrow format.
Str str_vfmt_a(const char* fmt, fmt_args args);
// Narrow string format: "%s" a narrow and "%S" a wide string.
StrA stra_vfmt(const char* fmt, fmt_args args);

template <typename... Args>
Str str_fmt(const char16_t* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    return str_vfmt(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
Str str_fmt_a(const char* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    return str_vfmt_a(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
StrA stra_fmt(const char* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    return stra_vfmt(fmt, fmt_args(a, sizeof...(Args)));
}

template <typename... Args>
void Str::set_fmt(const char16_t* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    set_vfmt(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
void Str::set_fmt_a(const char* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    set_vfmt_a(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
void Str::append_fmt(const char16_t* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    append_vfmt(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
void Str::append_fmt_a(const char* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    append_vfmt_a(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
void Str::prepend_fmt(const char16_t* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    prepend_vfmt(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... Args>
void Str::prepend_fmt_a(const char* fmt, const Args&... args) {
    const fmt_arg a[] = {fmt_arg(args)..., fmt_arg()};
    prepend_vfmt_a(fmt, fmt_args(a, sizeof...(Args)));
}
template <typename... P>
int Str::scan(const char16_t* fmt, P*... ptrs) const {
    const scan_arg a[] = {scan_arg(ptrs)..., scan_arg()};
    return vscan(fmt, scan_args(a, sizeof...(P)));
}
template <typename... P>
int Str::scan_a(const char* fmt, P*... ptrs) const {
    const scan_arg a[] = {scan_arg(ptrs)..., scan_arg()};
    return vscan_a(fmt, scan_args(a, sizeof...(P)));
}

// New strings from two parts: the left part copied (Str::copy), then the right part appended.
Str str_cat(const Str& a, const Str& b);
// Wide chars then a Str.
Str wcs_cat_str(const char16_t* a, const Str& b);
// A Str then wide chars: the program's path join (folders already end in "/").
Str str_cat_wcs(const Str& a, const char16_t* b);
// One unit then a Str.
Str char_cat_str(char16_t c, const Str& b);
// A Str then one unit.
Str str_cat_char(const Str& a, char16_t c);
// Narrow text (thread code page) then a Str.
Str ansi_cat_str(const char* a, const Str& b);
// A Str then narrow text (thread code page).
Str str_cat_ansi(const Str& a, const char* b);
// Path join with a narrow name (thread code page): save file names.
Str path_join_narrow(const Str& a, const char* b);
// A Str holding one ASCII character.
Str str_from_char(char c);
// A copy of wide chars.
Str str_from_wcs(const char16_t* s);
// Narrow text converted from the thread code page.
Str str_from_ansi(const char* s);
// View of a NUL-terminated text; null gives "".
inline std::u16string_view str_view(const char16_t* s) { return s ? std::u16string_view(s) : std::u16string_view(); }
// The view without white space at both ends.
std::u16string_view str_trim_view(std::u16string_view v);
// String vector concatenation: one text followed by the strings of a vector.
std::vector<Str> str_vec_cat(const Str& first, const std::vector<Str>& v);

// Tale text: the paged story of the tale dialog.
struct tale_text_t {
    // Illustration: image name ("ilus/" + the placeholder's value).
    Str illustration;
    // Pages of text, cut at "{p}".
    std::vector<Str> pages;
    // Index of the page shown.
    int32_t page = 0;
};

// Fills a tale from a text: "{ilu=name}" picks the illustration, "{p}" cuts pages.
void tale_text_parse(const Str& text, tale_text_t& tale);
