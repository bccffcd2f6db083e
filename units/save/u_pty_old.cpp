// The binary party file of the oldest saves.
#include "units/save/u_pty_old.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "units/party/u_pty.h"

namespace u_pty_old {

// How far ahead a tag is looked for.
constexpr std::size_t tag_look = 1024;
// Gaps between the party block's fields.
constexpr std::size_t gap_name = 7, gap_gold = 7, gap_items = 6, gap_old = 11, gap_arena = 8;
// Arena block sizes by item layout, and where its items start.
constexpr std::size_t arena_full = 1632, arena_old = 2176, arena_items_at = 992;
// Run record places of the fields that the reading corrects.
constexpr std::size_t run_total_won_encs = 6, run_total_losts = 8, run_cont_encs = 15;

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
    std::size_t at() const { return at_; }
    std::size_t left() const { return b_.size() - at_; }
    std::span<const uint8_t> rest() const { return b_.subspan(at_); }

private:
    std::span<const uint8_t> b_;  // the file's bytes
    std::size_t at_ = 0;          // current position
    bool stopped_ = false;        // a read went past the end
};

// Tag: "<pty_" and a number, ended by a NUL within the look-ahead; consumed with its NUL. The
// format number, or the default when there is no tag.
int32_t read_tag(reader_t& r)
{
    const std::span<const uint8_t> b = r.rest().first(std::min(r.left(), tag_look));
    static constexpr std::string_view head = "<pty_";
    if (b.size() < head.size() || std::memcmp(b.data(), head.data(), head.size()) != 0) return old_pty_fmt_default;
    std::size_t i = head.size();
    const bool neg = i < b.size() && b[i] == '-';
    if (i < b.size() && (b[i] == '-' || b[i] == '+')) ++i;
    int64_t v = 0;
    const std::size_t digits_at = i;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (b[i] - '0'), INT32_MAX);
    if (i == digits_at) return old_pty_fmt_default;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(b.data(), 0, b.size()));
    if (!nul) return old_pty_fmt_default;
    r.skip(static_cast<std::size_t>(nul - b.data()) + 1);
    return static_cast<int32_t>(neg ? -v : v);
}

// An item record of the layout.
bool read_item(reader_t& r, bool old_layout, itm2_t& out)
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

// The party's fields, in file order; false where the file ends (fields before it are set).
bool read_party(reader_t& r, pty_t& p, bool old_layout)
{
    int32_t n = 0;
    if (!r.skip(gap_name) || !r.i32(n)) return false;
    // A count below 0 or beyond the file is no name: the file is taken as cut there.
    if (n < 0 || static_cast<std::size_t>(n) > r.left() / 2) {
        r.take(r.left() + 1);
        return false;
    }
    const uint8_t* s = r.take(static_cast<std::size_t>(n) * 2);
    std::u16string name(static_cast<std::size_t>(n), u'\0');
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = static_cast<char16_t>(s[2 * i] | s[2 * i + 1] << 8);
    p.name = Str(std::u16string_view(name));
    double gold = 0.0;
    if (!r.skip(gap_gold) || !r.f64(gold)) return false;
    // A purse of NaN or infinity would poison every later sum.
    if (std::isfinite(gold)) p.gold = gold;
    if (!r.skip(gap_items)) return false;
    for (itm2_t& it : p.bag)
        if (!read_item(r, old_layout, it)) return false;
    for (std::array<int32_t, 2>* pos : {&p.old_pos1, &p.old_pos2}) {
        int32_t x = 0, y = 0;
        if (!r.skip(gap_old) || !r.i32(x) || !r.i32(y)) return false;
        *pos = {x, y};
    }
    return r.skip(gap_old) && r.i32(p.old_mark);
}

// The arena block; false when the file ends inside it.
bool read_arena(reader_t& r, bool old_layout, old_arn_blk_t& blk)
{
    if (!r.skip(gap_arena)) return false;
    const uint8_t* b = r.take(old_layout ? arena_old : arena_full);
    if (!b) return false;
    reader_t in(std::span<const uint8_t>(b, old_layout ? arena_old : arena_full));
    for (int32_t& v : blk.run) in.i32(v);
    in.skip(arena_items_at - in.at());
    for (itm2_t& it : blk.items) read_item(in, old_layout, it);
    // Runs saved before the counter existed count every won encounter of a run without a loss.
    int32_t& cont = blk.run[run_cont_encs];
    if (cont == 0) cont = blk.run[run_total_losts] == 0 ? blk.run[run_total_won_encs] : 0;
    return true;
}

}  // namespace u_pty_old

old_pty_hooks_t& old_pty_hooks()
{
    static old_pty_hooks_t h;
    return h;
}

int32_t old_pty_last_fmt = 0;

old_pty_read_t pty_read_old(pty_t& p, std::span<const uint8_t> bytes, bool for_list, int32_t save_ver)
{
    u_pty_old::reader_t r(bytes);
    old_pty_read_t res;
    res.fmt = u_pty_old::read_tag(r);
    old_pty_last_fmt = res.fmt;
    const bool old_layout = res.fmt < old_pty_fmt_full_items;
    res.whole = u_pty_old::read_party(r, p, old_layout);
    old_arn_blk_t blk;
    const bool arena = res.whole && !for_list && u_pty_old::read_arena(r, old_layout, blk);
    if (!for_list) {
        res.whole = res.whole && arena;
        // The oldest records never held these fields: whatever the bytes say there is noise.
        if (save_ver <= 1) {
            for (itm2_t& it : p.bag) it.reset_legacy();
            for (itm2_t& it : blk.items) it.reset_legacy();
        }
        if (arena && old_pty_hooks().arena_run) old_pty_hooks().arena_run(blk);
    }
    res.at = r.at();
    return res;
}
