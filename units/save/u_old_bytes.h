// Inside the binary files of the oldest saves: the byte reader that stops at the end of the file,
// the block tag, counted strings and the two item record layouts, shared by the party and unit readers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "base/str.h"
#include "items/itm2.h"

namespace u_old_bytes {

// How far ahead a block tag is looked for.
inline constexpr std::size_t tag_look = 1024;

// Byte reader: every read past the end gives nothing and leaves the reader stopped there.
class reader_t {
public:
    explicit reader_t(std::span<const uint8_t> b) : b_(b) {}
    // Skip n bytes; false when the file ends first.
    bool skip(std::size_t n) { return take(n) != nullptr; }
    // The next n bytes, or null when fewer are left (the reader then stops).
    const uint8_t* take(std::size_t n)
    {
        if (stopped_ || n > b_.size() - at_) {
            stopped_ = true;
            return nullptr;
        }
        const uint8_t* p = b_.data() + at_;
        at_ += n;
        return p;
    }
    // A little-endian int32.
    bool i32(int32_t& v)
    {
        const uint8_t* p = take(4);
        if (p) v = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        return p != nullptr;
    }
    // A little-endian double.
    bool f64(double& v)
    {
        const uint8_t* p = take(8);
        if (!p) return false;
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
        std::memcpy(&v, &u, sizeof v);
        return true;
    }
    // The reader stops here: the rest of the file is taken as cut away.
    void stop() { take(left() + 1); }
    std::size_t at() const { return at_; }
    std::size_t left() const { return b_.size() - at_; }
    std::span<const uint8_t> rest() const { return b_.subspan(at_); }

private:
    std::span<const uint8_t> b_;  // the file's bytes
    std::size_t at_ = 0;          // current position
    bool stopped_ = false;        // a read went past the end
};

// Tag: head ("<pty_", "<unit_") and a number, ended by a NUL within the look-ahead; consumed with
// its NUL. The format number, or dflt when there is no tag.
inline int32_t read_tag(reader_t& r, std::string_view head, int32_t dflt)
{
    const std::span<const uint8_t> b = r.rest().first(std::min(r.left(), tag_look));
    if (b.size() < head.size() || std::memcmp(b.data(), head.data(), head.size()) != 0) return dflt;
    std::size_t i = head.size();
    const bool neg = i < b.size() && b[i] == '-';
    if (i < b.size() && (b[i] == '-' || b[i] == '+')) ++i;
    int64_t v = 0;
    const std::size_t digits_at = i;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (b[i] - '0'), INT32_MAX);
    if (i == digits_at) return dflt;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(b.data(), 0, b.size()));
    if (!nul) return dflt;
    r.skip(static_cast<std::size_t>(nul - b.data()) + 1);
    return static_cast<int32_t>(neg ? -v : v);
}

// Counted string: an int32 count, then that many UTF-16 units. A count below 0 or beyond the file
// is no string: the file is taken as cut there and out is left as it was.
inline bool read_str(reader_t& r, Str& out)
{
    int32_t n = 0;
    if (!r.i32(n)) return false;
    if (n < 0 || static_cast<std::size_t>(n) > r.left() / 2) {
        r.stop();
        return false;
    }
    const uint8_t* s = r.take(static_cast<std::size_t>(n) * 2);
    std::u16string text(static_cast<std::size_t>(n), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(s[2 * i] | s[2 * i + 1] << 8);
    out = Str(std::u16string_view(text));
    return true;
}

// An item record of the layout: 8 words in the old one, 32 in the full one.
inline bool read_item(reader_t& r, bool old_layout, itm2_t& out)
{
    if (old_layout) {
        const uint8_t* p = r.take(itm_image_old_words * 4);
        if (!p) return false;
        uint8_t img[itm_image_old_words * 4];
        std::memcpy(img, p, sizeof img);
        out = itm2_from_old_image(img);
        return true;
    }
    const uint8_t* p = r.take(itm_image_words * 4);
    if (!p) return false;
    uint8_t img[itm_image_words * 4];
    std::memcpy(img, p, sizeof img);
    out = itm2_from_image(img);
    return true;
}

}  // namespace u_old_bytes
