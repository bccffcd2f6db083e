// Tests of the old binary party file: images built byte by byte in both item layouts, with and
// without a tag, read whole, for a list, cut short and with broken fields.
#include "units/save/u_pty_old.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "units/party/u_pty.h"

namespace u_pty_old_test {

// An image of the file, written field by field.
struct img_t {
    std::vector<uint8_t> b;

    img_t& raw(std::string_view s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    img_t& zeros(size_t n)
    {
        b.insert(b.end(), n, 0xAB);  // gaps hold noise in real files
        return *this;
    }
    img_t& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    img_t& f64(double d)
    {
        uint64_t u = 0;
        std::memcpy(&u, &d, sizeof u);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    img_t& str(std::u16string_view s)
    {
        i32(static_cast<int32_t>(s.size()));
        for (char16_t c : s) b.push_back(static_cast<uint8_t>(c)), b.push_back(static_cast<uint8_t>(c >> 8));
        return *this;
    }
    // An item record: the 32 words of the full layout or the 8 of the old one.
    img_t& item(bool full, int32_t id, int32_t enh, int32_t mat, int32_t ie0, uint32_t flags, int32_t cnt)
    {
        if (!full) return i32(id).i32(enh).i32(ie0).i32(0).i32(0).i32(0).i32(static_cast<int32_t>(flags)).i32(cnt);
        i32(id).i32(enh).i32(static_cast<int32_t>(flags)).i32(mat).i32(0).i32(77).i32(0).i32(0).i32(0).i32(0);
        for (int i = 0; i < 6; ++i) i32(5);  // the reserved words
        i32(ie0).i32(0).i32(0).i32(0);
        for (int i = 0; i < 9; ++i) i32(6);
        return i32(0x1234).i32(250).i32(cnt);  // a pointer word, the price, the count
    }
};

// A whole party file: the tag (none when empty), a name, gold, slot 0 and 199 empty slots, the
// legacy fields, and the arena block with its run record and first pre-bought item.
img_t party_image(const char* tag, bool full, std::u16string_view name, double gold)
{
    img_t m;
    if (*tag) m.raw(tag).raw(std::string_view("\0", 1));
    m.zeros(7).str(name).zeros(7).f64(gold).zeros(6);
    m.item(full, 9110, 2, 5, 31, 0x10, 3);
    for (int i = 1; i < 200; ++i) m.item(full, 0, 0, 0, 0, 0, 0);
    m.zeros(11).i32(3).i32(4).zeros(11).i32(5).i32(6).zeros(11).i32(7);
    m.zeros(8);
    const size_t at = m.b.size();
    for (int32_t v = 1; v <= 19; ++v) m.i32(v == 16 ? 0 : (v == 9 ? 0 : v * 10));  // cont_encs 0, no losses
    m.zeros(992 - 76);
    m.item(full, 9124, 0, 8, 0, 0, 2);
    m.zeros((full ? 1632 : 2176) - (m.b.size() - at));
    return m;
}

class PtyOldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_pty_hooks().arena_run = [this](const old_arn_blk_t& b) { arena = b; };
    }
    void TearDown() override { old_pty_hooks() = keep_; }
    old_pty_read_t read(const img_t& m, bool for_list = false, int32_t ver = 1)
    {
        return pty_read_old(p, m.b, for_list, ver);
    }

    pty_t p;
    std::optional<old_arn_blk_t> arena;
    old_pty_hooks_t keep_ = old_pty_hooks();
};

TEST_F(PtyOldTest, TaggedAndUntaggedFilesReadTheirItemLayout)
{
    const struct {
        const char* tag;
        bool full;
        int32_t fmt;
    } rows[] = {{"<pty_8512>", true, 8512}, {"<pty_9000>", true, 9000}, {"", false, 8511}, {"<pty_8400>", false, 8400}};
    for (const auto& r : rows) {
        p.clear();
        arena.reset();
        const img_t m = party_image(r.tag, r.full, u"Old Band", 123.5);
        const old_pty_read_t got = read(m, false, 2);
        EXPECT_EQ(got.fmt, r.fmt) << r.tag;
        EXPECT_TRUE(got.whole) << r.tag;
        EXPECT_EQ(got.at, m.b.size()) << r.tag;
        EXPECT_EQ(u8(p.name), "Old Band");
        EXPECT_EQ(p.gold, 123.5);
        EXPECT_EQ(p.bag[0].id, 9110) << r.tag;
        EXPECT_EQ(p.bag[0].enh, 2);
        EXPECT_EQ(p.bag[0].ies[0], 31);
        EXPECT_EQ(p.bag[0].flags, 0x10u);
        EXPECT_EQ(p.bag[0].cnt, 3);
        EXPECT_EQ(p.bag[0].mat, r.full ? 5 : 0) << "the old layout has no material";
        EXPECT_EQ(p.bag[0].price, r.full ? 250 : 0);
        EXPECT_EQ(p.bag[1].id, 0);
        EXPECT_EQ(p.old_pos1, (std::array<int32_t, 2>{3, 4}));
        EXPECT_EQ(p.old_pos2, (std::array<int32_t, 2>{5, 6}));
        EXPECT_EQ(p.old_mark, 7);
        ASSERT_TRUE(arena.has_value()) << r.tag;
        EXPECT_EQ(arena->run[0], 10) << "init_pty_lv";
        EXPECT_EQ(arena->run[17], 180) << "map_max_sz";
        EXPECT_EQ(arena->run[15], 70) << "no losses: the won encounters count as continued";
        EXPECT_EQ(arena->items[0].id, 9124);
        EXPECT_EQ(arena->items[0].cnt, 2);
    }
}

TEST_F(PtyOldTest, TheOldestSavesLoseTheFieldsTheirRecordsNeverHeld)
{
    const img_t m = party_image("<pty_8512>", true, u"A", 1.0);
    read(m, false, 1);
    EXPECT_EQ(p.bag[0].mat, 0);
    EXPECT_EQ(p.bag[0].uniq, 0);
    EXPECT_EQ(p.bag[0].res1[0], 0);
    EXPECT_EQ(p.bag[0].res2[8], 0);
    EXPECT_EQ(p.bag[0].price, 250) << "the price stays";
    ASSERT_TRUE(arena.has_value());
    EXPECT_EQ(arena->items[0].mat, 0);
    p.clear();
    read(m, false, 2);
    EXPECT_EQ(p.bag[0].uniq, 77) << "a later save keeps them";
}

TEST_F(PtyOldTest, AListReadStopsBeforeTheArenaBlock)
{
    img_t m = party_image("<pty_8512>", true, u"A", 1.0);
    const old_pty_read_t got = read(m, true, 1);
    EXPECT_TRUE(got.whole);
    EXPECT_FALSE(arena.has_value());
    EXPECT_EQ(p.bag[0].mat, 5) << "a list read cleans nothing";
    EXPECT_EQ(got.at, m.b.size() - 8 - 1632);
}

TEST_F(PtyOldTest, AContinuedCountIsKeptAndALossStopsTheDefault)
{
    img_t m = party_image("<pty_8512>", true, u"A", 1.0);
    const size_t run = m.b.size() - 1632;
    const auto put = [&](size_t word, int32_t v) { std::memcpy(&m.b[run + 4 * word], &v, 4); };
    put(8, 1);
    read(m);
    ASSERT_TRUE(arena.has_value());
    EXPECT_EQ(arena->run[15], 0) << "a run with a loss starts its count again";
    put(15, 4);
    read(m);
    EXPECT_EQ(arena->run[15], 4);
}

TEST_F(PtyOldTest, BrokenFilesKeepWhatCameBeforeTheBreak)
{
    const img_t whole = party_image("<pty_8512>", true, u"Old Band", 9.0);
    const auto cut = [&](size_t n) { return img_t{std::vector<uint8_t>(whole.b.begin(), whole.b.begin() + n)}; };
    const size_t name_at = 11 + 7;  // after "<pty_8512>\0" and the gap
    const size_t bag_at = name_at + 4 + 16 + 7 + 8 + 6;
    const struct {
        const char* what;
        std::function<img_t()> make;
        const char* name;
        double gold;
        int32_t bag0;
    } rows[] = {
        {"empty", [] { return img_t{}; }, "Kept", 50.0, 0},
        {"tag only", [] { return img_t{}.raw(std::string_view("<pty_8512>\0", 11)); }, "Kept", 50.0, 0},
        {"cut in the name", [&] { return cut(name_at + 10); }, "Kept", 50.0, 0},
        {"cut in the bag",
         [&] { return cut(bag_at + 128 + 60); }, "Old Band", 9.0, 9110},
        {"cut in the arena", [&] { return cut(whole.b.size() - 100); }, "Old Band", 9.0, 9110},
        {"negative name", [] { return img_t{}.zeros(7).i32(-5).zeros(400); }, "Kept", 50.0, 0},
        {"huge name", [] { return img_t{}.zeros(7).i32(INT32_MAX).zeros(400); }, "Kept", 50.0, 0},
        {"gold nan", [] { return img_t{}.zeros(7).str(u"N").zeros(7).f64(std::nan("")); }, "N", 50.0, 0},
        {"gold inf",
         [] { return img_t{}.zeros(7).str(u"I").zeros(7).f64(std::numeric_limits<double>::infinity()); }, "I", 50.0,
         0},
        {"tag without its end", [] { return img_t{}.raw("<pty_8512>").zeros(3000); }, "Kept", 50.0, 0},
    };
    for (const auto& r : rows) {
        p.clear();
        p.name = S("Kept");
        p.gold = 50.0;
        arena.reset();
        const img_t m = r.make();
        const old_pty_read_t got = read(m);
        EXPECT_FALSE(got.whole) << r.what;
        EXPECT_LE(got.at, m.b.size()) << r.what;
        EXPECT_EQ(u8(p.name), r.name) << r.what;
        EXPECT_EQ(p.gold, r.gold) << r.what;
        EXPECT_EQ(p.bag[0].id, r.bag0) << r.what;
        EXPECT_EQ(p.bag[1].id, 0) << r.what;
        EXPECT_FALSE(arena.has_value()) << r.what << ": a cut arena block is not handed on";
    }
}

}  // namespace u_pty_old_test
