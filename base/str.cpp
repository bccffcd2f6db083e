// Storage, growth, assignment and appending of Str and StrA.
#include "base/str.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/mem.h"
#include "base/utf.h"
#include "base/wcs.h"
#include "platform/text.h"

namespace {

// Capacity of a new string.
constexpr int32_t k_new_cap = 4;

// Allocates a buffer of n elements of T with the first and last set to 0.
template <typename T>
T* alloc_buf(int32_t n) {
    // The elements between the first and last stay uninitialised. The first 0 makes the text empty
    // and the last one stops a scan inside the buffer. n must be at least 1; with n = 1 both
    // writes hit the same element.
    auto* p = static_cast<T*>(mem_alloc(static_cast<size_t>(n) * sizeof(T)));
    if (!p) throw std::bad_alloc();
    p[0] = 0;
    p[n - 1] = 0;
    return p;
}

// Resizes a buffer to exactly n elements; the last one becomes 0.
template <typename T>
T* realloc_buf(T* old, int32_t n) {
    // Growing leaves the old terminator in place, so the text is unchanged; shrinking cuts it at n
    // - 1 elements.
    auto* p = static_cast<T*>(mem_realloc(old, static_cast<size_t>(n) * sizeof(T)));
    if (!p) throw std::bad_alloc();
    p[n - 1] = 0;
    return p;
}

// Checks that a requested size fits the 32-bit capacity.
inline int32_t checked_size(int64_t n) {
    // Callers add in 64 bits, so a sum past INT32_MAX reaches this test instead of wrapping.
    if (n > INT32_MAX) throw std::bad_alloc();
    return static_cast<int32_t>(std::max<int64_t>(n, 1));
}

inline size_t bytes16(int32_t n) { return static_cast<size_t>(n) * sizeof(char16_t); }

// Units counted, copied or moved by this thread's text operations.
thread_local int64_t work_units = 0;

// Length of a NUL-terminated text, counted as work.
template <typename T>
int32_t count_len(const T* p) {
    const T* e = p;
    while (*e) ++e;
    work_units += e - p;
    return static_cast<int32_t>(e - p);
}

// Capacity for an append that needs n: exact while small, else at least half as much again as cap,
// so a text built by appends is copied a bounded number of times per unit.
int64_t append_cap(int64_t n, int32_t cap) {
    // With cap 64, an append that needs 65 units gets max(65, 96) = 96. The INT32_MAX limit
    // applies only to the extra room, so a need that is itself too large still reaches
    // checked_size and throws.
    if (n <= str_exact_max) return n;
    return std::max<int64_t>(n, std::min<int64_t>(static_cast<int64_t>(cap) + cap / 2, INT32_MAX));
}

}  // namespace

int64_t str_work() { return work_units; }

// ---- Str: storage ----

Str::Str() : buf(alloc_buf<char16_t>(k_new_cap)), cap(k_new_cap) {}

// buf is declared before cap, so an initializer for it would run before cap is set; the body
// allocates instead.
Str::Str(int32_t n) : cap(std::max(n, 1)) { buf = alloc_buf<char16_t>(cap); }

// Delegating to Str() first gives assign a valid buffer to compare with and grow, and lets the
// destructor free it if assign throws.
Str::Str(const char16_t* s) : Str() { assign(s); }

Str::Str(std::u16string_view s) : Str() { assign_view(s); }

// A text of 2 units gets capacity 4, one of 9 units gets 10. The copy takes n_ + 1 units to bring
// the terminator along.
Str::Str(const Str& o) : cap(std::max(o.len() + 1, k_new_cap)), n_(o.len()) {
    buf = alloc_buf<char16_t>(cap);
    std::memcpy(buf, o.buf, bytes16(n_ + 1));
    work_units += n_;
}

// The source needs a buffer of its own afterwards, because the members write to buf without a null
// test.
Str::Str(Str&& o) noexcept : buf(o.buf), cap(o.cap), n_(o.n_) {
    o.buf = alloc_buf<char16_t>(k_new_cap);
    o.cap = k_new_cap;
    o.n_ = 0;
}

Str& Str::operator=(const Str& o) {
    assign(o.buf);
    return *this;
}

// Swapping needs no allocation, and the source ends up with this string's old buffer and capacity.
// Without the self test, the emptying below would wipe the string's own text.
Str& Str::operator=(Str&& o) noexcept {
    if (this == &o) return *this;
    std::swap(buf, o.buf);
    std::swap(cap, o.cap);
    std::swap(n_, o.n_);
    o.buf[0] = 0;
    o.n_ = 0;
    return *this;
}

Str& Str::operator=(const char16_t* s) {
    assign(s);
    return *this;
}

Str::~Str() { std::free(buf); }

Str Str::copy(const Str& o) { return Str(o); }

Str Str::from_wcs(const char16_t* s) {
    Str r;
    r.assign(s);
    return r;
}

Str Str::of_char(char16_t c) {
    Str r;
    r.buf[0] = c;
    r.buf[1] = 0;
    // A 0 unit is itself the terminator, so the text is then empty.
    r.n_ = c ? 1 : 0;
    return r;
}

int32_t Str::end() const {
    // The range tests come first so that buf[n_] is read only inside the buffer. A 0 written
    // earlier in the text passes this check unnoticed, so edits that may shorten the text have to
    // set n_ to -1.
    if (n_ >= 0 && n_ < cap && buf[n_] == 0) return n_;
    n_ = count_len(buf);
    return n_;
}

char16_t Str::at_back(int32_t i) const {
    // For "abc", i = 0 gives k = 2, the 'c', and i = 3 gives k = -1, so the result is 0. A
    // negative i would put k past the last unit, hence the second test.
    const int32_t k = len() - 1 - i;
    return k >= 0 && i >= 0 ? buf[k] : 0;  // outside the text: the terminator's value
}

void Str::grow(int64_t n) {
    // cap changes only after the reallocation succeeded, and after the old capacity was added to
    // the work count.
    if (n > cap) {
        const int32_t m = checked_size(n);
        buf = realloc_buf(buf, m);
        work_units += cap;  // the reallocation may move the old buffer
        cap = m;
    }
}

void Str::grow_append(int64_t n) {
    // The test comes before append_cap, which may return more than cap even when the text already
    // fits.
    if (n > cap) grow(append_cap(n, cap));
}

void Str::reserve(int32_t n) { grow(n); }

void Str::set_capacity(int32_t n) {
    n = std::max(n, 1);
    if (n == cap) return;
    buf = realloc_buf(buf, n);
    cap = n;
    // Shrinking can cut the text: "abcdef" with n = 4 becomes "abc", and the old length 6 would
    // then index outside the buffer.
    forget_len();
}

void Str::reserve_for(const char16_t* s) { grow(static_cast<int64_t>(wcs_len(s)) + 1); }

// ---- Str: assignment ----

void Str::assign(const char16_t* s) {
    if (!s || !*s) {
        buf[0] = 0;
        n_ = 0;
        return;
    }
    if (s == buf) return;
    const int32_t n = count_len(s);
    // count_len has already counted these units once; this adds the copy.
    work_units += n;
    // Growing here could move the buffer and leave s dangling. The ranges may overlap, so the copy
    // is a memmove.
    if (s > buf && s < buf + cap) {
        // A tail of our own text: the buffer is big enough already.
        std::memmove(buf, s, bytes16(n + 1));
        n_ = n;
        return;
    }
    grow(static_cast<int64_t>(n) + 1);
    std::memcpy(buf, s, bytes16(n + 1));
    n_ = n;
}

void Str::assign_view(std::u16string_view s) {
    s = s.substr(0, s.find(u'\0'));  // the text ends at a 0 unit
    if (s.empty()) {
        buf[0] = 0;
        n_ = 0;
        return;
    }
    const auto n = checked_size(static_cast<int64_t>(s.size()));
    // Unlike assign, a view that starts at buf is not skipped, since it may be shorter than the
    // text: the first 2 units of "hello" must still be cut to "he" below.
    if (s.data() >= buf && s.data() < buf + cap) {
        std::memmove(buf, s.data(), bytes16(n));
    } else {
        grow(static_cast<int64_t>(n) + 1);
        std::memcpy(buf, s.data(), bytes16(n));
    }
    buf[n] = 0;
    n_ = n;
    work_units += n;
}

void Str::assign_sub(const char16_t* s, int32_t first, int32_t count) {
    const int32_t n = wcs_len(s);
    if (!s || first < 0 || first >= n || count <= 0) {
        buf[0] = 0;
        n_ = 0;
        return;
    }
    // Subtracting avoids the overflow that first + count could cause with a huge count. For n = 5,
    // first = 2 and the default count, take is 3.
    const int32_t take = std::min(count, n - first);
    if (s >= buf && s < buf + cap) {
        std::memmove(buf, s + first, bytes16(take));
    } else {
        // Room is made for the whole source, not just the part taken, so the capacity follows the
        // length of s.
        grow(static_cast<int64_t>(n) + 1);
        std::memcpy(buf, s + first, bytes16(take));
    }
    buf[take] = 0;
    n_ = take;
}

void Str::assign_ansi(const char* s) { assign_utf8(s); }

void Str::assign_utf8(const char* s) {
    if (!s || !*s) {
        buf[0] = 0;
        n_ = 0;
        return;
    }
    const std::string_view v(s);
    // The converted length is measured first because the conversion writes straight into buf; the
    // terminator is added afterwards.
    grow(static_cast<int64_t>(plat::utf8_utf16_len(v)) + 1);
    n_ = static_cast<int32_t>(plat::utf8_to_utf16(v, buf));
    buf[n_] = 0;
}

void Str::fill(char16_t c, int32_t n) {
    n = std::max(n, 0);
    grow(static_cast<int64_t>(n) + 1);
    std::fill(buf, buf + n, c);
    buf[n] = 0;
    // Filling with 0 units leaves an empty text, whatever n is.
    n_ = c ? n : 0;
}

void Str::set_int(int32_t v) {
    // The longest result, "-2147483648", has 11 units, which with the terminator fills the array
    // exactly.
    char16_t tmp[12];
    int32_t i = 12;
    tmp[--i] = 0;
    // Negating in unsigned arithmetic also works for INT32_MIN, whose magnitude 2147483648 does
    // not fit an int32_t.
    uint32_t m = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    // Digits are written from the back, lowest first: -45 stores '5', '4', then '-'. The do loop
    // runs once for 0, giving "0".
    do {
        tmp[--i] = static_cast<char16_t>(u'0' + m % 10);
        m /= 10;
    } while (m);
    if (v < 0) tmp[--i] = u'-';
    assign(tmp + i);
}

// ---- Str: appending ----

void Str::append(const char16_t* s) {
    if (!s || !*s) return;
    append_view(std::u16string_view(s, static_cast<size_t>(count_len(s))));
}

void Str::append_view(std::u16string_view s) {
    s = s.substr(0, s.find(u'\0'));
    if (s.empty()) return;
    const int32_t n = end();
    const auto add = checked_size(static_cast<int64_t>(s.size()));
    if (s.data() >= buf && s.data() < buf + cap) {
        // Our own text: keep its offset across the reallocation.
        const auto off = s.data() - buf;
        // add was fixed before the copy, so overwriting the old terminator does no harm: "ab"
        // appended to itself copies 2 units from offset 0 to index 2 and ends at index 4.
        grow_append(static_cast<int64_t>(n) + add + 1);
        std::memmove(buf + n, buf + off, bytes16(add));
    } else {
        grow_append(static_cast<int64_t>(n) + add + 1);
        std::memcpy(buf + n, s.data(), bytes16(add));
    }
    buf[n + add] = 0;
    n_ = n + add;
    work_units += add;
}

void Str::append_ansi(const char* s) {
    if (!s || !*s) return;
    const std::string_view v(s);
    const int32_t n = end();
    grow_append(static_cast<int64_t>(n) + static_cast<int64_t>(plat::utf8_utf16_len(v)) + 1);
    n_ = n + static_cast<int32_t>(plat::utf8_to_utf16(v, buf + n));
    buf[n_] = 0;
    work_units += n_ - n;
}

void Str::push_back(char16_t c) {
    const int32_t n = end();
    grow_append(static_cast<int64_t>(n) + 2);
    buf[n] = c;
    buf[n + 1] = 0;
    // Appending a 0 leaves the text as it was, so the length must not count it.
    n_ = c ? n + 1 : n;
    ++work_units;
}

void Str::append_n(char16_t c, int32_t count) {
    if (count <= 0) return;
    const int32_t n = end();
    grow_append(static_cast<int64_t>(n) + count + 1);
    std::fill(buf + n, buf + n + count, c);
    buf[n + count] = 0;
    n_ = c ? n + count : n;
    work_units += count;
}

void Str::insert(const char16_t* s, int32_t i) {
    if (!s || !*s) return;
    const int32_t n = len();
    if (i >= n) {
        append(s);
        return;
    }
    Str ins(s);  // the text may lie in our own buffer
    const int32_t add = ins.len();
    // An insertion grows to the exact size, without the extra room that appends get. It must
    // happen before the call below, which is given no capacity.
    grow(static_cast<int64_t>(n) + add + 1);
    wcs_insert_copies(buf, i, ins.buf, 1);
    n_ = n + add;
}

// The result is built in a temporary, so o may be this same string: "ab" becomes "abab".
void Str::prepend(const Str& o) {
    Str tmp = Str::copy(o);
    tmp.append(buf);
    assign(tmp.buf);
}

// The caller must have reserved the room and must write the terminator at the final pos. With
// digits "7", min_count 3 and pos 4, "007" lands at indexes 4 to 6 and pos becomes 7.
void Str::append_padded(int32_t& pos, const char16_t* digits, int32_t min_count) {
    const int32_t n = wcs_len(digits);
    for (int32_t k = n; k < min_count; ++k) buf[pos++] = u'0';
    for (int32_t k = 0; k < n; ++k) buf[pos++] = digits[k];
    forget_len();
}

// ---- StrA ----

StrA::StrA() : buf(alloc_buf<char>(k_new_cap)), cap(k_new_cap) {}

StrA::StrA(int32_t n) : cap(std::max(n, 1)) { buf = alloc_buf<char>(cap); }

StrA::StrA(const char* s) : StrA() { assign(s); }

StrA::StrA(std::string_view s) : StrA() { assign_view(s); }

StrA::StrA(const StrA& o) : cap(std::max(o.len() + 1, k_new_cap)), n_(o.len()) {
    buf = alloc_buf<char>(cap);
    std::memcpy(buf, o.buf, static_cast<size_t>(n_) + 1);
    work_units += n_;
}

StrA::StrA(StrA&& o) noexcept : buf(o.buf), cap(o.cap), n_(o.n_) {
    o.buf = alloc_buf<char>(k_new_cap);
    o.cap = k_new_cap;
    // The fresh buffer holds an empty text, so the length taken over from the old one must go.
    o.n_ = 0;
}

StrA& StrA::operator=(const StrA& o) {
    assign(o.buf);
    return *this;
}

StrA& StrA::operator=(StrA&& o) noexcept {
    // As in Str, the emptying at the end would destroy the text on self-assignment.
    if (this == &o) return *this;
    std::swap(buf, o.buf);
    std::swap(cap, o.cap);
    std::swap(n_, o.n_);
    o.buf[0] = 0;
    o.n_ = 0;
    return *this;
}

StrA& StrA::operator=(const char* s) {
    assign(s);
    return *this;
}

StrA::~StrA() { std::free(buf); }

StrA StrA::copy(const StrA& o) { return StrA(o); }

int32_t StrA::end() const {
    if (n_ >= 0 && n_ < cap && buf[n_] == 0) return n_;
    n_ = count_len(buf);
    return n_;
}

void StrA::grow(int64_t n) {
    if (n > cap) {
        const int32_t m = checked_size(n);
        buf = realloc_buf(buf, m);
        work_units += cap;
        cap = m;
    }
}

void StrA::grow_append(int64_t n) {
    if (n > cap) grow(append_cap(n, cap));
}

void StrA::reserve(int32_t n) { grow(n); }

void StrA::set_capacity(int32_t n) {
    n = std::max(n, 1);
    if (n == cap) return;
    buf = realloc_buf(buf, n);
    cap = n;
    // The cut may have moved the terminator, so the next end() has to count again.
    n_ = -1;
}

void StrA::assign(const char* s) {
    if (!s) {
        buf[0] = 0;
        n_ = 0;
        return;
    }
    // A pointer into this string's own buffer is handled by the overlap branch of assign_view.
    assign_view(std::string_view(s));
}

void StrA::assign_view(std::string_view s) {
    s = s.substr(0, s.find('\0'));  // the text ends at a NUL
    const auto n = static_cast<int64_t>(s.size());
    if (s.data() >= buf && s.data() < buf + cap) {
        std::memmove(buf, s.data(), s.size());
    } else {
        grow(n + 1);
        // An empty view may carry a null pointer, which memcpy must not be given even for 0 bytes.
        if (n) std::memcpy(buf, s.data(), s.size());
    }
    buf[n] = 0;
    n_ = static_cast<int32_t>(n);
    work_units += n;
}

void StrA::append(const char* s) {
    if (s && *s) append_view(std::string_view(s));
}

void StrA::append_view(std::string_view s) {
    s = s.substr(0, s.find('\0'));
    if (s.empty()) return;
    const int32_t n = end();
    const auto add = checked_size(static_cast<int64_t>(s.size()));
    if (s.data() >= buf && s.data() < buf + cap) {
        // Growing may move the buffer and invalidate the view, so the source is found again by its
        // offset.
        const auto off = s.data() - buf;
        grow_append(static_cast<int64_t>(n) + add + 1);
        std::memmove(buf + n, buf + off, static_cast<size_t>(add));
    } else {
        grow_append(static_cast<int64_t>(n) + add + 1);
        std::memcpy(buf + n, s.data(), static_cast<size_t>(add));
    }
    buf[n + add] = 0;
    n_ = n + add;
    work_units += add;
}

void StrA::push_back(char c) {
    const int32_t n = end();
    // Two more bytes: the new one and the terminator.
    grow_append(static_cast<int64_t>(n) + 2);
    buf[n] = c;
    buf[n + 1] = 0;
    n_ = c ? n + 1 : n;
    ++work_units;
}
