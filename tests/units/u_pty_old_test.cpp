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
#include "u_old_img.h"

namespace u_pty_old_test {

// Fixture that reads an image into p and catches the arena block through the hook. An arena
// without a value means that the reader handed no block on.
class PtyOldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook refers to this fixture, so TearDown has to restore the saved hooks before the
        // fixture goes away.
        old_pty_hooks().arena_run = [this](const old_arn_blk_t& b) { arena = b; };
    }
    void TearDown() override { old_pty_hooks() = keep_; }
    // The default version 1 makes a full read drop some item fields, so tests that look at
    // material or the unique number pass 2.
    old_pty_read_t read(const old_bytes_t& m, bool for_list = false, int32_t ver = 1)
    {
        return pty_read_old(p, m.b, for_list, ver);
    }

    pty_t p;
    std::optional<old_arn_blk_t> arena;
    old_pty_hooks_t keep_ = old_pty_hooks();
};

TEST_F(PtyOldTest, TaggedAndUntaggedFilesReadTheirItemLayout)
{
    // Tags 8512 and 9000 go with the fuller item layout, 8400 with the older one. A file without a
    // tag is read in the older layout too and reported as 8511.
    const struct {
        const char* tag;
        bool full;
        int32_t fmt;
    } rows[] = {{"<pty_8512>", true, 8512}, {"<pty_9000>", true, 9000}, {"", false, 8511}, {"<pty_8400>", false, 8400}};
    for (const auto& r : rows) {
        // Party and arena are emptied for each row, or values of the previous row could satisfy
        // the checks.
        p.clear();
        arena.reset();
        const old_bytes_t m = party_image(r.tag, r.full, u"Old Band", 123.5);
        const old_pty_read_t got = read(m, false, 2);
        EXPECT_EQ(got.fmt, r.fmt) << r.tag;
        EXPECT_TRUE(got.whole) << r.tag;
        // The position equals the image size, so no byte was left over and every field was read at
        // its right width.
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

// One image is read twice, as version 1 and as version 2, so any difference comes from the version
// alone and not from the bytes.
TEST_F(PtyOldTest, TheOldestSavesLoseTheFieldsTheirRecordsNeverHeld)
{
    const old_bytes_t m = party_image("<pty_8512>", true, u"A", 1.0);
    read(m, false, 1);
    EXPECT_EQ(p.bag[0].mat, 0);
    EXPECT_EQ(p.bag[0].uniq, 0);
    EXPECT_EQ(p.bag[0].res1[0], 0);
    EXPECT_EQ(p.bag[0].res2[8], 0);
    EXPECT_EQ(p.bag[0].price, 250) << "the price stays";
    ASSERT_TRUE(arena.has_value());
    EXPECT_EQ(arena->items[0].mat, 0);
    // Cleared so that the 77 can only come from the second read, which also proves that the image
    // does hold the field.
    p.clear();
    read(m, false, 2);
    EXPECT_EQ(p.bag[0].uniq, 77) << "a later save keeps them";
}

TEST_F(PtyOldTest, AListReadStopsBeforeTheArenaBlock)
{
    old_bytes_t m = party_image("<pty_8512>", true, u"A", 1.0);
    const old_pty_read_t got = read(m, true, 1);
    EXPECT_TRUE(got.whole);
    EXPECT_FALSE(arena.has_value());
    EXPECT_EQ(p.bag[0].mat, 5) << "a list read cleans nothing";
    // The reader stops 8 bytes ahead of the 1632-byte arena block at the end of the file. The read
    // still counts as whole, though bytes remain.
    EXPECT_EQ(got.at, m.b.size() - 8 - 1632);
}

TEST_F(PtyOldTest, AContinuedCountIsKeptAndALossStopsTheDefault)
{
    old_bytes_t m = party_image("<pty_8512>", true, u"A", 1.0);
    const size_t run = m.b.size() - 1632;
    // Overwrites one 4-byte word of the arena block, counted from its start. The bytes are copied
    // because the buffer gives no promise of alignment.
    const auto put = [&](size_t word, int32_t v) { std::memcpy(&m.b[run + 4 * word], &v, 4); };
    put(8, 1);
    read(m);
    ASSERT_TRUE(arena.has_value());
    EXPECT_EQ(arena->run[15], 0) << "a run with a loss starts its count again";
    // The loss in word 8 is still set here, so a stored count is kept whether or not the run has
    // losses.
    put(15, 4);
    read(m);
    EXPECT_EQ(arena->run[15], 4);
}

TEST_F(PtyOldTest, BrokenFilesKeepWhatCameBeforeTheBreak)
{
    const old_bytes_t whole = party_image("<pty_8512>", true, u"Old Band", 9.0);
    const auto cut = [&](size_t n) { return old_bytes_t{std::vector<uint8_t>(whole.b.begin(), whole.b.begin() + n)}; };
    const size_t name_at = 11 + 7;  // after "<pty_8512>\0" and the gap
    // The name takes a 4-byte length and 16 bytes for 8 UTF-16 characters, followed by a 7-byte
    // gap, the 8-byte gold and 6 more bytes: 18 + 41 = 59.
    const size_t bag_at = name_at + 4 + 16 + 7 + 8 + 6;
    // Each row gives the state expected after the break. "Kept", 50.0 and 0 are the values set
    // before the read, so they mean an untouched field. The cut in the bag falls 60 bytes into the
    // second 128-byte item: the first item stays and the second must not appear half read. A gold
    // value that is not finite is refused, while the name before it is taken.
    const struct {
        const char* what;
        std::function<old_bytes_t()> make;
        const char* name;
        double gold;
        int32_t bag0;
    } rows[] = {
        {"empty", [] { return old_bytes_t{}; }, "Kept", 50.0, 0},
        {"tag only", [] { return old_bytes_t{}.raw(std::string_view("<pty_8512>\0", 11)); }, "Kept", 50.0, 0},
        {"cut in the name", [&] { return cut(name_at + 10); }, "Kept", 50.0, 0},
        {"cut in the bag",
         [&] { return cut(bag_at + 128 + 60); }, "Old Band", 9.0, 9110},
        {"cut in the arena", [&] { return cut(whole.b.size() - 100); }, "Old Band", 9.0, 9110},
        {"negative name", [] { return old_bytes_t{}.zeros(7).i32(-5).zeros(400); }, "Kept", 50.0, 0},
        {"huge name", [] { return old_bytes_t{}.zeros(7).i32(INT32_MAX).zeros(400); }, "Kept", 50.0, 0},
        {"gold nan", [] { return old_bytes_t{}.zeros(7).str(u"N").zeros(7).f64(std::nan("")); }, "N", 50.0, 0},
        {"gold inf",
         [] { return old_bytes_t{}.zeros(7).str(u"I").zeros(7).f64(std::numeric_limits<double>::infinity()); }, "I", 50.0,
         0},
        {"tag without its end", [] { return old_bytes_t{}.raw("<pty_8512>").zeros(3000); }, "Kept", 50.0, 0},
    };
    for (const auto& r : rows) {
        p.clear();
        // Values set beforehand tell a field the reader left alone from one it overwrote with a
        // default.
        p.name = S("Kept");
        p.gold = 50.0;
        arena.reset();
        const old_bytes_t m = r.make();
        const old_pty_read_t got = read(m);
        EXPECT_FALSE(got.whole) << r.what;
        // Even with a huge or negative length the position may not run past the end of the data.
        EXPECT_LE(got.at, m.b.size()) << r.what;
        EXPECT_EQ(u8(p.name), r.name) << r.what;
        EXPECT_EQ(p.gold, r.gold) << r.what;
        EXPECT_EQ(p.bag[0].id, r.bag0) << r.what;
        EXPECT_EQ(p.bag[1].id, 0) << r.what;
        EXPECT_FALSE(arena.has_value()) << r.what << ": a cut arena block is not handed on";
    }
}

}  // namespace u_pty_old_test
