// The fog bitmap: the file layout byte by byte, the bit of a cell, marking clipped at the edges,
// saving and loading byte for byte, and files that are not a fog of this map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/temp_program_dir.h"
#include "world/wld_fog.h"

namespace wld_fog_test {

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t(b.at(at + size_t(i))) << (8 * i);
    return v;
}

// The set cells of a bitmap as "x,y" in row order.
std::vector<std::string> set_cells(const bmp_t& b)
{
    std::vector<std::string> out;
    for (int32_t y = 0; y < b.height(); ++y)
        for (int32_t x = 0; x < b.width(); ++x)
            if (b.test(x, y))
                out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

TEST(WldFog, FixedWorldLayout)
{
    bmp_t b;
    ASSERT_TRUE(b.create(128, 64, 1));
    const std::vector<uint8_t>& d = b.bytes();
    ASSERT_EQ(d.size(), 1086u);
    const struct {
        size_t at;
        int n;
        uint32_t v;
    } fields[] = {{0, 2, 0x4D42}, {2, 4, 1086}, {6, 4, 0},   {10, 4, 62}, {14, 4, 40}, {18, 4, 128},
                  {22, 4, 64},    {26, 2, 1},   {28, 2, 1},  {30, 4, 0},  {34, 4, 1024}, {38, 4, 0},
                  {42, 4, 0},     {46, 4, 2},   {50, 4, 0},  {54, 4, 0},  {58, 4, 0x00FFFFFF}};
    for (const auto& f : fields)
        EXPECT_EQ(le(d, f.at, f.n), f.v) << "offset " << f.at;
    for (size_t i = 62; i < d.size(); ++i)
        ASSERT_EQ(d[i], 0) << i;
}

TEST(WldFog, SizesOfOtherShapes)
{
    // width, height, bits -> file size, data offset
    const struct {
        int32_t w, h, bpp;
        size_t size;
        uint32_t data;
    } rows[] = {{1, 1, 1, 66, 62},   {32, 2, 1, 70, 62},   {33, 2, 1, 78, 62},
                {3, 2, 8, 1086, 1078}, {3, 2, 24, 78, 54}, {5, 3, 4, 130, 118}};
    for (const auto& r : rows) {
        bmp_t b;
        ASSERT_TRUE(b.create(r.w, r.h, r.bpp)) << r.w << "x" << r.h << "x" << r.bpp;
        EXPECT_EQ(b.bytes().size(), r.size) << r.w << "x" << r.h << "x" << r.bpp;
        EXPECT_EQ(le(b.bytes(), 10, 4), r.data);
    }
    bmp_t b;
    for (auto [w, h, bpp] : {std::tuple{0, 5, 1}, {5, -1, 1}, {5, 5, 3}, {100000, 5, 1}}) {
        EXPECT_FALSE(b.create(w, h, bpp)) << w << "x" << h << "x" << bpp;
        EXPECT_TRUE(b.empty());
    }
    EXPECT_FALSE(b.test(0, 0)) << "no image: nothing explored";
    b.mark(0, 0, 3);
    EXPECT_TRUE(b.empty());
}

TEST(WldFog, CellBitsAndMarking)
{
    bmp_t b;
    ASSERT_TRUE(b.create(128, 64, 1));
    b.mark(0, 0, 1);
    EXPECT_EQ(set_cells(b), (std::vector<std::string>{"0,0", "1,0", "0,1"}));
    // Cell (0, 0) is the top bit of the first byte of the last stored row; (1, 0) the next bit;
    // (0, 1) the top bit of the row stored before it.
    EXPECT_EQ(b.bytes()[62 + 16 * 63], 0xC0);
    EXPECT_EQ(b.bytes()[62 + 16 * 62], 0x80);

    // Clipped at the far corner: a quarter of the disc of radius 2, nothing written past the rows.
    bmp_t c;
    ASSERT_TRUE(c.create(10, 3, 1));
    c.mark(9, 2, 2);
    EXPECT_EQ(set_cells(c), (std::vector<std::string>{"9,0", "8,1", "9,1", "7,2", "8,2", "9,2"}));
    EXPECT_EQ(c.bytes()[62], 0x01) << "row 2 stored first: x 7 is bit 0 of byte 0";
    EXPECT_EQ(c.bytes()[63], 0xC0);
    EXPECT_EQ(c.bytes()[64], 0x00) << "the padding stays clear";
    EXPECT_EQ(c.bytes().size(), 62u + 4 * 3);
    // A centre far outside and a negative radius mark nothing.
    bmp_t d;
    ASSERT_TRUE(d.create(10, 3, 1));
    d.mark(-5, -5, 2);
    d.mark(4, 1, -1);
    d.mark(2147483647, 1, 2147483647);
    // The largest disc from far right: its edge passes just inside x 0 on rows 0 and 2.
    EXPECT_EQ(set_cells(d).size(), 28u);
    EXPECT_FALSE(d.test(0, 0));
    EXPECT_TRUE(d.test(0, 1));
    EXPECT_FALSE(d.test(10, 0));
    EXPECT_FALSE(d.test(-1, 0));

    // Only a 1-bit image is marked.
    bmp_t e;
    ASSERT_TRUE(e.create(4, 4, 8));
    const std::vector<uint8_t> before = e.bytes();
    e.mark(1, 1, 2);
    EXPECT_EQ(e.bytes(), before);
}

class WldFogFiles : public TempProgramDirTest {};

TEST_F(WldFogFiles, SavedAndLoadedByteForByte)
{
    bmp_t b;
    ASSERT_TRUE(b.create(128, 64, 1));
    b.mark(40, 20, 6);
    b.mark(127, 63, 3);
    ASSERT_TRUE(b.save(prog.file("wld_1_fog.bmp")));
    const std::string on_disk = prog.read("wld_1_fog.bmp");
    ASSERT_EQ(on_disk.size(), 1086u);
    EXPECT_EQ(0, std::memcmp(on_disk.data(), b.bytes().data(), on_disk.size()));

    bmp_t l;
    ASSERT_TRUE(l.create(128, 64, 1));
    ASSERT_TRUE(l.load(prog.file("wld_1_fog.bmp")));
    EXPECT_EQ(l.bytes(), b.bytes());
    EXPECT_EQ(set_cells(l), set_cells(b));

    // A missing file keeps what was there.
    EXPECT_FALSE(l.load(prog.file("none.bmp")));
    EXPECT_EQ(l.bytes(), b.bytes());
}

TEST_F(WldFogFiles, ForeignFilesGiveAnUnexploredMap)
{
    bmp_t good;
    ASSERT_TRUE(good.create(128, 64, 1));
    good.mark(5, 5, 5);
    const std::string img(good.bytes().begin(), good.bytes().end());
    auto with = [&img](size_t at, uint32_t v, int n) {
        std::string s = img;
        for (int i = 0; i < n; ++i)
            s[at + size_t(i)] = char(v >> (8 * i));
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"the headers only, cut", img.substr(0, 40)},
        {"the last row cut", img.substr(0, 1080)},
        {"not BM", with(0, 0x4D43, 2)},
        {"8 bits per pixel", with(28, 8, 2)},
        {"compressed", with(30, 1, 4)},
        {"another width", with(18, 127, 4)},
        {"another height", with(22, 65, 4)},
        {"rows stored top-down", with(22, uint32_t(-64), 4)},
        {"pixel data past the end", with(10, 1000, 4)},
        {"pixel data inside the headers", with(10, 2, 4)},
    };
    bmp_t fresh;
    ASSERT_TRUE(fresh.create(128, 64, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prog.write("fog.bmp", c.bytes);
        bmp_t b;
        ASSERT_TRUE(b.create(128, 64, 1));
        b.mark(60, 30, 4);
        EXPECT_FALSE(b.load(prog.file("fog.bmp")));
        EXPECT_EQ(b.bytes(), fresh.bytes()) << "an all-unexplored map of the map's size";
    }
    // A longer file with the right headers is used as it is (its own header says where the rows are).
    prog.write("fog.bmp", img + "trailing");
    bmp_t b;
    ASSERT_TRUE(b.create(128, 64, 1));
    EXPECT_TRUE(b.load(prog.file("fog.bmp")));
    EXPECT_EQ(set_cells(b), set_cells(good));
}

}  // namespace wld_fog_test
