// The generated world's files: a generated world written and read back whole, the four parts
// written once after generation, the exact forms of the parts, the load order with its first
// failure, and damaged parts (sizes no generator makes, short grids, unknown terrains).
#include <gtest/gtest.h>

#include <filesystem>

#include "base/str_fmt.h"
#include "rules/session.h"
#include "support/temp_program_dir.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_files.h"
#include "world/wld_gen.h"
#include "wld_gen_test_util.h"

namespace wld_files_test {

// Checks the round trip between the world held in global state and its text parts in a slot
// folder. saved_world() generates, explores and saves; forget_world() empties the globals;
// load_world_files() then has to bring the world back from disk. Tests that damage a part read its
// text with part(), change it and write it back with put_part() before the load. The slot is a
// temporary program folder, and save_ver, a global the loader depends on, is set before each test
// and put back after it.
class WldFiles : public WldGenTest {
protected:
    void SetUp() override
    {
        WldGenTest::SetUp();
        save_ver = save_ver_current;
        slot = prog.dir();
    }
    void TearDown() override
    {
        // Tests change this global too (one lowers it to 36), and TearDown() runs even after a
        // failed ASSERT, so later tests still find the value they expect.
        save_ver = ver_;
        WldGenTest::TearDown();
    }
    // A generated world of the smallest size, a few cells explored, saved into the slot.
    void saved_world(int32_t seed)
    {
        gen(seed);
        wld_map().explore({20, 30}, 3);
        save_world_files(slot);
    }
    // A part's text with its line ends as written in text mode (CR LF) read as LF.
    std::string part(const char* p) const
    {
        std::string t = prog.read(std::string("wlds/1_") + p + ".txt");
        std::erase(t, '\r');
        return t;
    }
    void put_part(const char* p, const std::string& text) const { prog.write(std::string("wlds/1_") + p + ".txt", text); }
    // Called before a load, so that what a test finds afterwards came from the files and not from
    // the generation. It also leaves a width of 0, which shows later whether a load refused the
    // size.
    static void forget_world()
    {
        sites_clear();
        wld_map().resize({0, 0}, 0);
        wld_map().road_ps.clear();
        wld_map().road_sites.clear();
    }
    // Splits at each LF and keeps what follows the last one, even when empty: "a\n" gives "a" and
    // "", and an empty text gives one empty line. A count of 100 for a part of 100 rows therefore
    // proves that no line break ends it.
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        size_t at = 0;
        for (;;) {
            const size_t nl = text.find('\n', at);
            out.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
            if (nl == std::string::npos)
                return out;
            at = nl + 1;
        }
    }

    temp_program_dir_t prog;
    Str slot;

private:
    // Initialized when the fixture is built, before SetUp() overwrites save_ver, so it holds the
    // value from outside the test.
    int32_t ver_ = save_ver;
};

TEST_F(WldFiles, SavedWorldReadsBackWhole)
{
    saved_world(606);
    const wmap_t& m = wld_map();
    // Copies, because m refers to the global map that forget_world() empties below.
    const grid_t tiles = m.tiles, explored = m.explored;
    const std::vector<pt_t> roads = m.road_ps;
    const std::vector<int32_t> road_sites = m.road_sites;
    // Type and position are kept by value and in list order, so the comparison after the load
    // needs none of the cleared site objects and checks the order too.
    std::vector<std::pair<int32_t, pt_t>> sites;
    for (const wsite_t* s : sites_all())
        sites.push_back({s->type, {s->x, s->y}});
    // roads[0] is read further down, and two empty lists would compare equal without proving
    // anything.
    ASSERT_FALSE(roads.empty());
    const std::string written[] = {part("info"), part("terrs"), part("exps"), part("sites"),
                                   part("sites_i"), part("sites_d"), part("misc")};

    forget_world();
    ASSERT_TRUE(load_world_files(slot));
    wld_map_setup();
    EXPECT_EQ(m.width(), 160);
    EXPECT_EQ(m.height(), 100);
    EXPECT_EQ(m.tiles.rows, tiles.rows);
    EXPECT_EQ(m.explored.rows, explored.rows);
    EXPECT_TRUE(m.is_explored(20, 30));
    EXPECT_EQ(m.road_ps, roads);
    EXPECT_EQ(m.road_sites, road_sites);
    std::vector<std::pair<int32_t, pt_t>> read;
    for (const wsite_t* s : sites_all())
        read.push_back({s->type, {s->x, s->y}});
    EXPECT_EQ(read, sites);
    EXPECT_NE(wld_road_grid().at(roads[0]), 0) << "the set-up rebuilt the roads";

    // Written again (as a generated world) every part comes out the same.
    wld_map().dirty = 1;
    // Without the mark just set, this save would leave info, terrs, sites and misc alone, and the
    // loop below would compare the old files with themselves.
    save_world_files(slot);
    const std::string again[] = {part("info"), part("terrs"), part("exps"), part("sites"),
                                 part("sites_i"), part("sites_d"), part("misc")};
    for (size_t i = 0; i < std::size(again); ++i)
        EXPECT_EQ(again[i], written[i]) << i;
}

TEST_F(WldFiles, OldSlotHandsItsDungeonsToTheOldReader)
{
    saved_world(606);
    std::vector<int32_t> read;
    const auto keep = site_hooks().dgn_read_old;
    site_hooks().dgn_read_old = [&read, this](const Str& folder, wsite_t& s) {
        EXPECT_EQ(folder, slot);
        read.push_back(s.id);
    };
    // Saved before the "locs/" files: every dungeon site's "dgns/" files are read, once.
    save_ver = 36;
    // The slot was written with the current version; only the lowered save_ver sends the loader to
    // the old reader.
    forget_world();
    ASSERT_TRUE(load_world_files(slot));
    std::vector<int32_t> dgns;
    for (const wsite_t* s : sites_dgn())
        dgns.push_back(s->id);
    ASSERT_FALSE(dgns.empty());
    // Equal lists mean one call per dungeon site, in sites_dgn() order: a second call for a site
    // would add its id twice.
    EXPECT_EQ(read, dgns);
    // A current slot has none to read.
    read.clear();
    save_ver = save_ver_current;
    forget_world();
    ASSERT_TRUE(load_world_files(slot));
    EXPECT_TRUE(read.empty());
    site_hooks().dgn_read_old = keep;
}

TEST_F(WldFiles, PartForms)
{
    saved_world(7);
    const wmap_t& m = wld_map();
    EXPECT_EQ(part("info"), "wmap=1\n\n[info]\nsz=160x100\nseed=7\nflags=0\nbdr=0\ngrnd=0\ngrnds=_\n"
                            "walls=_\nnoiss=_\nbdrs=_\n");
    const std::vector<std::string> terrs = lines(part("terrs"));
    ASSERT_EQ(terrs.size(), 100u) << "no line break after the last row";
    for (size_t y = 0; y < terrs.size(); ++y) {
        // Each cell takes two digits and a space, except that no space follows the last: 160 * 3 -
        // 1 = 479 characters. Cell x thus starts at x * 3 and its space stands at x * 3 + 2.
        ASSERT_EQ(terrs[y].size(), 160u * 3 - 1) << y;
        for (int32_t x = 0; x < 160; ++x) {
            const std::string cell = terrs[y].substr(size_t(x) * 3, 2);
            ASSERT_EQ(std::stoi(cell), m.tiles.at(x, int32_t(y))) << x << "," << y;
            ASSERT_TRUE(x == 159 || terrs[y][size_t(x) * 3 + 2] == ' ');
        }
    }
    EXPECT_EQ(terrs[0].substr(0, 3), u8(str_fmt(u"%02d ", m.tiles.at(0, 0)))) << "two digits, a 0 before one";
    const std::vector<std::string> exps = lines(part("exps"));
    ASSERT_EQ(exps.size(), 100u);
    // The cut starts at cell 15: two zeros for 15 and 16, seven ones for 17 to 23 (20 with 3 on
    // both sides), two zeros for 24 and 25.
    EXPECT_EQ(exps[30].substr(15, 11), "00111111100") << "cells 17..23 of row 30 explored";
    for (const std::string& l : exps)
        EXPECT_EQ(l.find_first_not_of("01"), std::string::npos);
    EXPECT_EQ(exps[0].size(), 160u);
}

TEST_F(WldFiles, WorldWithoutRoadsWritesMarks)
{
    saved_world(7);
    wld_map().road_ps.clear();
    wld_map().road_sites.clear();
    wld_map().dirty = 1;
    // The save in saved_world() cleared the mark, so it had to be set again; otherwise misc would
    // keep the roads written there.
    save_world_files(slot);
    EXPECT_EQ(part("misc"), "road_ps=_\nroad_sites=_\n");
}

TEST_F(WldFiles, StaticPartsOnlyAfterGeneration)
{
    saved_world(9);
    EXPECT_EQ(wld_map().dirty, 0) << "the first save clears the mark";
    namespace fs = std::filesystem;
    for (const char* p : {"info", "terrs", "sites", "misc", "sites_i", "sites_d", "exps"})
        fs::remove(prog.path() / (std::string("wlds/1_") + p + ".txt"));
    save_world_files(slot);
    for (const char* p : {"info", "terrs", "sites", "misc"})
        EXPECT_FALSE(fs::exists(prog.path() / (std::string("wlds/1_") + p + ".txt"))) << p;
    for (const char* p : {"sites_i", "sites_d", "exps"})
        EXPECT_TRUE(fs::exists(prog.path() / (std::string("wlds/1_") + p + ".txt"))) << p;
}

TEST_F(WldFiles, LoadStopsAtTheFirstBadPart)
{
    saved_world(11);
    const std::string good[] = {part("info"), part("terrs"), part("exps"), part("sites"), part("sites_i"),
                                part("sites_d"), part("misc")};
    const char* names[] = {"info", "terrs", "exps", "sites", "sites_i", "sites_d", "misc"};
    // The last row has no line break after it, so cutting at the last break leaves 99 rows.
    std::string short_terrs = good[1].substr(0, good[1].rfind('\n'));
    std::string short_line = good[1];
    short_line.erase(short_line.find('\n') - 3, 3);  // 159 numbers in the first row
    std::string short_exps = good[2];
    short_exps.erase(short_exps.find('\n') - 1, 1);
    const struct {
        const char* what;
        int part;       // index into names; -1 for none
        const char* text;  // null: the file removed
        bool ok;
    } cases[] = {
        {"all parts", -1, "", true},
        {"no info", 0, nullptr, false},
        {"info version 0", 0, "wmap=0\n\n[info]\nsz=160x100\n", false},
        {"info without the version", 0, "[info]\nsz=160x100\n", false},
        {"size 0 x 0", 0, "wmap=1\n\n[info]\nsz=0x0\n", false},
        {"size -5 x -5", 0, "wmap=1\n\n[info]\nsz=-5x-5\n", false},
        {"size 100000 x 100000", 0, "wmap=1\n\n[info]\nsz=100000x100000\n", false},
        {"the fixed world's size", 0, "wmap=1\n\n[info]\nsz=128x64\n", false},
        {"no terrs", 1, nullptr, false},
        {"99 rows", 1, short_terrs.c_str(), false},
        {"a row of 159", 1, short_line.c_str(), false},
        {"no exps (kept aside as damaged): the world unexplored", 2, nullptr, true},
        {"a short exps row", 2, short_exps.c_str(), false},
        {"no sites", 3, nullptr, false},
        {"no site information", 4, nullptr, true},
        {"no site data", 5, nullptr, false},
        {"no misc", 6, nullptr, false},
    };
    for (const auto& c : cases) {
        // A size check that lets 0 x 0 through would next try ten billion cells: stop first.
        ASSERT_FALSE(HasFailure());
        SCOPED_TRACE(c.what);
        // Every case starts from seven good parts, so the damage of the case before is gone and
        // one part alone can cause a failure.
        for (size_t i = 0; i < std::size(names); ++i)
            put_part(names[i], good[i]);
        if (c.part >= 0) {
            if (c.text)
                put_part(names[c.part], c.text);
            else
                std::filesystem::remove(prog.path() / (std::string("wlds/1_") + names[c.part] + ".txt"));
        }
        forget_world();
        EXPECT_EQ(load_world_files(slot), c.ok);
        if (c.part == 2 && c.ok)
            EXPECT_FALSE(wld_map().is_explored(20, 30)) << "the cells explored before are not";
        if (c.part == 0)
            EXPECT_EQ(wld_map().width(), 0) << "a refused size leaves the map as it was";
    }
}

TEST_F(WldFiles, DamagedValuesStillLoad)
{
    saved_world(13);
    std::string terrs = part("terrs");
    terrs.replace(0, 2, "99");   // a terrain no table has
    terrs.replace(3, 2, "xx");   // not a number
    put_part("terrs", terrs + "\n" + terrs);  // extra lines are ignored
    // Reading road_ps ends at 5,x, so the sound point 7,8 after it is lost as well; road_sites is
    // left out altogether.
    put_part("misc", "road_ps=3,4;5,x;7,8\n");
    wld_map().road_sites = {1, 2};
    forget_world();
    // Set after forget_world(), which clears the list, so that finding 5 and 6 again shows the
    // load did not touch it.
    wld_map().road_sites = {5, 6};
    ASSERT_TRUE(load_world_files(slot));
    EXPECT_EQ(wld_map().tiles.at(0, 0), 99);
    EXPECT_EQ(wld_map().tiles.at(1, 0), 0);
    EXPECT_EQ(wld_map().road_ps, (std::vector<pt_t>{{3, 4}})) << "the points before the damage";
    EXPECT_EQ(wld_map().road_sites, (std::vector<int32_t>{5, 6})) << "a missing key keeps the list";
    wld_map_setup();
    EXPECT_EQ(wld_map().pass_at(0, 0), wld_terr_by_id(99).mov) << "the shared default terrain";
    EXPECT_EQ(u8(wld_map().tile_name(99)), "");
}

}  // namespace wld_files_test
