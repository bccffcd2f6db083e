// Tests of the saved local map: the exact text, the round trip, and documents that are short,
// oddly keyed or sized beyond what a map may be.
#include <gtest/gtest.h>

#include <string>

#include "maps/tmap.h"
#include "maps_test_util.h"

namespace {

// A w x h local map whose tiles are 1000 + 10 * y + x and whose explored cells are the odd columns.
void fill_map(loc_map_t& m, int32_t w, int32_t h)
{
    m.resize({w, h}, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Ten columns use up the step between rows, so wider maps repeat values: (10, 0) and
            // (0, 1) both hold 1010. The size checks and full row comparisons do not rely on
            // unique tiles.
            m.tiles.at(x, y) = 1000 + 10 * y + x;
            m.explored.at(x, y) = x % 2;
        }
}

// Cells as "a,b,c/d,e,f".
std::string cells(const grid_t& g)
{
    std::string s;
    for (int32_t y = 0; y < g.h; ++y) {
        if (y > 0)
            s += '/';
        for (int32_t x = 0; x < g.w; ++x)
            s += (x > 0 ? "," : "") + std::to_string(g.at(x, y));
    }
    return s;
}

std::string saved(const loc_map_t& m)
{
    kv_doc_t doc;
    m.save(doc);
    return to_u8(doc.out);
}

// Loads a text into the map; the document is parsed the way the callers read a file.
bool load_text(loc_map_t& m, const std::string& text)
{
    kv_doc_t doc;
    doc.parse_text(Str(u16(text.c_str()).c_str()));
    return m.load(doc);
}

// The save test compares this block byte for byte and the load cases build on it, so a change here
// affects both. Lists are written as tile,amount pairs joined by semicolons, and an empty list as
// a single underscore.
const char* const info_4x2 =
    "lmap=1\n\n[info]\nsz=4x2\nseed=77\nflags=5\nbdr=1001\ngrnd=1000\ngrnds=1000,3;1002,1\nwalls=_\nnoiss=_\nbdrs=_\n";

TEST(LocMapSave, ExactText)
{
    loc_map_t m;
    fill_map(m, 4, 2);
    m.params.seed = 77;
    m.params.flags = 5;
    m.params.bdr = 1001;
    m.params.grnd = 1000;
    m.params.grnds = {{1000, 3}, {1002, 1}};
    m.tiles.at(0, 1) = 1000;
    m.tiles.at(1, 1) = 1000;
    m.tiles.at(2, 1) = 4011;
    m.tiles.at(3, 1) = 1203;
    // A six-digit value stands beside four-digit ones to show that numbers are written in full,
    // with one space between them and no padding to a common width.
    m.tiles.at(3, 0) = 123456;
    EXPECT_EQ(saved(m), std::string(info_4x2) +
                            "\n[tiles]\n00=1000 1001 1002 123456\n01=1000 1000 4011 1203\n"
                            "\n[fog]\n00=0101\n01=0101\n");
    // Seven cells wide, the middle three of row 3 explored.
    loc_map_t f;
    f.resize({7, 4}, 1000);
    for (int32_t x = 2; x <= 4; ++x)
        f.explored.at(x, 3) = 1;
    // Key 03 appears in both the tile and the fog section, so each line is searched for with its
    // full content.
    const std::string text = saved(f);
    EXPECT_NE(text.find("\n03=0011100\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n03=1000 1000 1000 1000 1000 1000 1000\n"), std::string::npos) << text;
    // A hundred rows end at key 99.
    loc_map_t tall;
    // Row keys have two digits, which is just enough for 100 rows. The last row holds 1000 + 10 *
    // 99 = 1990 under key 99.
    fill_map(tall, 1, 100);
    const std::string t = saved(tall);
    EXPECT_NE(t.find("\n99=1990\n"), std::string::npos);
    EXPECT_NE(t.find("\n00=1000\n"), std::string::npos);
    EXPECT_EQ(t.find("100="), std::string::npos);
}

TEST(LocMapSave, SaveLoadSaveIdentical)
{
    loc_map_t m;
    fill_map(m, 12, 11);
    // A negative seed, a filled list and a five-digit tile go through the round trip, as these are
    // the values that a text form could most easily lose.
    m.params.seed = -4;
    m.params.walls = {{8100, 40}};
    m.tiles.at(5, 10) = 99999;
    const std::string first = saved(m);
    loc_map_t back;
    // The target is deliberately dirty. Loading must replace the wrongly sized ground layer but
    // leave the modified mark alone: 1 stays 1 here, and the fresh map further down keeps its 0.
    back.modified = 1;
    back.ground.reset(3, 3, 9);
    ASSERT_TRUE(load_text(back, first));
    EXPECT_EQ(back.params.sz, (sz_t{12, 11}));
    EXPECT_EQ(back.params.seed, -4);
    EXPECT_EQ(back.params.walls, m.params.walls);
    EXPECT_EQ(back.tiles.rows, m.tiles.rows);
    EXPECT_EQ(back.explored.rows, m.explored.rows);
    // The ground layer is not saved: it comes back full size and empty.
    grid_t zero;
    zero.reset(12, 11, 0);
    EXPECT_EQ(back.ground.rows, zero.rows);
    EXPECT_EQ(back.modified, 1);
    EXPECT_EQ(saved(back), first);
    loc_map_t again;
    ASSERT_TRUE(load_text(again, first));
    EXPECT_EQ(again.modified, 0);
}

TEST(LocMapLoad, Documents)
{
    const std::string tiles_ok = "\n[tiles]\n00=2000 2001 2002 2003\n01=2010 2011 2012 2013\n";
    // The fog row 0ab0 shows that reading is looser than writing: the save writes only 0 and 1,
    // but every character other than 0 counts as explored.
    const std::string good = std::string(info_4x2) + tiles_ok + "\n[fog]\n00=0ab0\n01=1111\n";
    struct doc_case_t {
        const char* name;
        std::string text;
        bool ok;
        const char* tiles;  // "" for not checked
        const char* fog;
        sz_t size;
    };
    const char* const zero3 = "0,0,0/0,0,0/0,0,0";
    // Three outcomes are told apart. A refused size leaves the map as it was, with its 3 x 3
    // layers of 7. A bad row fails the load after the 4 x 2 size has been taken and earlier rows
    // stored. A document without lmap keeps the size but empties the layers.
    const std::vector<doc_case_t> cases = {
        {"good: every non-0 fog character is explored", good, true, "2000,2001,2002,2003/2010,2011,2012,2013",
         "0,1,1,0/1,1,1,1", {4, 2}},
        {"no lmap and no rows: size kept, layers 0", "", true, zero3, zero3, {3, 3}},
        {"lmap=0: parameters not read, rows against the current width",
         "lmap=0\n\n[info]\nsz=4x2\n\n[tiles]\n01=2000 2001 2002\n", true, "0,0,0/2000,2001,2002/0,0,0", zero3,
         {3, 3}},
        {"short row fails, earlier rows kept",
         std::string(info_4x2) + "\n[tiles]\n00=2000 2001 2002 2003\n01=2010 2011\n", false,
         "2000,2001,2002,2003/0,0,0,0", "0,0,0,0/0,0,0,0", {4, 2}},
        {"long fog row fails", std::string(info_4x2) + tiles_ok + "\n[fog]\n00=01010\n", false, "", "", {4, 2}},
        {"padded small value reads as an extra piece",
         std::string(info_4x2) + "\n[tiles]\n00=2000   12 2002 2003\n", false, "", "", {4, 2}},
        {"row key -1", std::string(info_4x2) + "\n[tiles]\n-1=2000 2001 2002 2003\n", false, "", "", {4, 2}},
        {"row key 99999", std::string(info_4x2) + "\n[tiles]\n99999=2000 2001 2002 2003\n", false, "", "", {4, 2}},
        {"row key past the last row", std::string(info_4x2) + "\n[fog]\n02=0000\n", false, "", "", {4, 2}},
        {"row key abc", std::string(info_4x2) + "\n[tiles]\nabc=2000 2001 2002 2003\n", false, "", "", {4, 2}},
        {"negative size refused, map unchanged", "lmap=1\n\n[info]\nsz=-3x4\nseed=9\n", false, "7,7,7/7,7,7/7,7,7",
         zero3, {3, 3}},
        {"huge size refused", "lmap=1\n\n[info]\nsz=100000x100000\n", false, "7,7,7/7,7,7/7,7,7", zero3, {3, 3}},
        {"five-digit values read whole", std::string(info_4x2) + "\n[tiles]\n01=12345 2001 -2002 2003\n", true,
         "0,0,0,0/12345,2001,-2002,2003", "", {4, 2}},
    };
    for (const doc_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        loc_map_t m;
        // The start state differs from what the documents hold: size 3 x 3, tiles 7 and seed 3.
        // Whatever a load changed or left alone can thus be read off afterwards.
        m.resize({3, 3}, 7);
        m.params.seed = 3;
        EXPECT_EQ(load_text(m, c.text), c.ok);
        EXPECT_EQ(m.params.sz, c.size);
        // A width of 3 means that the parameters were not taken, so the old seed must be there
        // too. The document with size -3x4 also carries seed 9, which must not slip in before the
        // size is refused.
        if (c.size.w == 3)
            EXPECT_EQ(m.params.seed, 3);
        if (*c.tiles)
            EXPECT_EQ(cells(m.tiles), c.tiles);
        if (*c.fog)
            EXPECT_EQ(cells(m.explored), c.fog);
    }
}

}  // namespace
