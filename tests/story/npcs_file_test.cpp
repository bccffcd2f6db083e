// The followers' file: its exact text, reading it back (with broken headers and lines), the six
// numbers kept and the rest rebuilt alike from the seed, and the renumbering of older saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "rules/race.h"
#include "rules/session.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "story/npcs_work.h"
#include "support/hook_census_gen.h"
#include "support/temp_program_dir.h"
#include "units/make/u_random_pcs.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace npcs_file_test {

npc_rec_t mk_num(int32_t cls, int32_t skl, int32_t lv, int32_t src, int32_t seed)
{
    npc_rec_t f;
    f.cls = cls, f.skl = skl, f.lv = lv, f.src = src, f.seed = seed;
    return f;
}

class NpcFile : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(prog.path() / "slot");
        // The file alone: no units are rebuilt and no town makes offers unless a test looks.
        npcs_town_hooks().mk_units = [] {};
        npcs_town_hooks().towns_gen = [] {};
    }
    void TearDown() override
    {
        npcs_live_forget();
        npc_tbl_clear();
        npcs.clear();
        bk_npcs.clear();
        npcs_bar_dirty = 0;
        town_npcs_dirty = 0;
        save_ver = old_ver;
    }
    hook_state_guard_t hooks_;  // the town hooks, put back afterwards
    void put(std::vector<npc_rec_t> recs)
    {
        npc_tbl.assign(1, npc_rec_t{});
        for (npc_rec_t& r : recs) {
            r.id = static_cast<int32_t>(npc_tbl.size());
            npc_tbl.push_back(std::move(r));
        }
        last_npc_id = static_cast<int32_t>(npc_tbl.size()) - 1;
    }
    // Reads a file of the given text from the slot folder.
    void read_text(const std::string& text)
    {
        prog.write("slot/npcs.txt", text);
        npcs_read(prog.file("slot/"));
    }
    // The six numbers of every entry from 1 on.
    static std::vector<std::vector<int32_t>> numbers()
    {
        std::vector<std::vector<int32_t>> out;
        for (size_t i = 1; i < npc_tbl.size(); ++i) {
            const npc_rec_t& f = npc_tbl[i];
            out.push_back({f.id, f.cls, f.skl, f.lv, f.src, f.seed});
        }
        return out;
    }

    hook_state_guard_t hooks;
    int32_t old_ver = save_ver;
};

TEST_F(NpcFile, WritesTheHeaderAnEmptyLineAndOneLinePerFollower)
{
    put({mk_num(23, 3030, 4, 12, 987654321), mk_num(21, 0, 10, 3, -5), mk_num(23, 4005, 100, 12345, 7)});
    npcs_write(prog.file("slot/"));
    EXPECT_EQ(prog.read("slot/npcs.txt"), "last_npc_id=3 // id cls skl lv src seed\r\n"
                                          "\r\n"
                                          "   1 23 3030  4   12 987654321\r\n"
                                          "   2 21    0 10    3 -5\r\n"
                                          "   3 23 4005 100 12345 7\r\n");
    npc_tbl_clear();
    npcs_write(prog.file("slot/"));
    EXPECT_EQ(prog.read("slot/npcs.txt"), "last_npc_id=0 // id cls skl lv src seed\r\n\r\n");
}

TEST_F(NpcFile, ReadingKeepsTheSixNumbersAndSetsTheRestAside)
{
    put({mk_num(23, 3030, 4, 12, 987654321), mk_num(21, 0, 10, 3, -5), mk_num(23, 4005, 100, 12345, 7)});
    npc_tbl[2].race = 4;
    npc_tbl[2].name = Str(u"Kept?");
    const std::vector<std::vector<int32_t>> before = numbers();
    npcs_write(prog.file("slot/"));
    npc_tbl_clear();
    npcs_read(prog.file("slot/"));
    EXPECT_EQ(last_npc_id, 3);
    EXPECT_EQ(numbers(), before);
    EXPECT_EQ(npc_tbl[2].race, 0) << "built again from the seed on first use";
    EXPECT_TRUE(npc_tbl[2].name.empty());
}

TEST_F(NpcFile, NoFileKeepsTheTableAndAnEmptyFileChangesNothing)
{
    put({mk_num(23, 3030, 4, 12, 1)});
    npcs_read(prog.file("slot/"));
    EXPECT_EQ(last_npc_id, 1);
    EXPECT_EQ(npc_tbl.size(), 2u);
    read_text("");
    EXPECT_EQ(last_npc_id, 1);
    EXPECT_EQ(npc_tbl.size(), 2u);
}

TEST_F(NpcFile, BrokenFilesReadWithoutHarm)
{
    // Each file's text, the table size and last id it must leave, the numbers of index 1 when it
    // holds a follower, and a piece of the developer line it must write ("" none).
    struct row_t {
        const char* name;
        std::string text;
        int32_t last;
        size_t size;
        std::vector<int32_t> first;
        const char16_t* dev;
    };
    const row_t rows[] = {
        {"a line past the header's count", "last_npc_id=2\r\n\r\n   1 23 3030 4 1 5\r\n   5 23 3034 4 1 6\r\n", 2, 3,
         {1, 23, 3030, 4, 1, 5}, u""},
        {"an index never written stays zero", "last_npc_id=3\r\n\r\n   3 23 3030 4 1 5\r\n", 3, 4, {0, 0, 0, 0, 0, 0}, u""},
        {"a negative header", "last_npc_id=-7\r\n   1 23 3030 4 1 5\r\n", 0, 1, {}, u"negative"},
        {"a header beyond belief", "last_npc_id=2000000000\r\n   4 23 3030 4 1 5\r\n 9999999 1 1 1 1 1\r\n", 4, 5,
         {0, 0, 0, 0, 0, 0}, u"beyond belief"},
        {"a header that is no header", "followers\r\n   1 23 3030 4 1 5\r\n", 1, 2, {1, 23, 3030, 4, 1, 5}, u""},
        {"a repeated index: the later line holds", "last_npc_id=1\r\n 1 23 3030 4 1 5\r\n 1 23 3044 9 2 6\r\n", 1, 2,
         {1, 23, 3044, 9, 2, 6}, u"twice"},
        {"a level of 5000 is kept", "last_npc_id=1\r\n 1 23 3030 5000 1 5\r\n", 1, 2, {1, 23, 3030, 5000, 1, 5}, u"5000"},
        {"short and broken lines", "last_npc_id=1\r\n x 1 2\r\n -1 23\r\n 1 23 30x0 4\r\n", 1, 2, {1, 23, 30, 0, 0, 0},
         u""},
        {"numbers too large for a line", "last_npc_id=1\r\n 1 99999999999 3030 4 1 5\r\n", 1, 2, {}, u""},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        last_npc_id = 1;  // a header that does not scan leaves the id as the game had it
        debug_capture_t cap;
        read_text(r.text);
        EXPECT_EQ(last_npc_id, r.last);
        EXPECT_EQ(npc_tbl.size(), r.size);
        if (!r.first.empty() && npc_tbl.size() > 1)
            EXPECT_EQ(numbers().front(), r.first);
        if (*r.dev)
            EXPECT_TRUE(cap.has(r.dev)) << cap.all();
        // Whatever was read, a new follower takes the next id and the table holds it.
        std::vector<int32_t> out;
        npc_new(out, 0, 23, 3030);
        EXPECT_EQ(out.back(), r.last + 1);
        EXPECT_TRUE(npc_rec_exists(out.back()));
    }
}

// A file a load must not read in part: the writer's own text is whole; emptied, cut, UTF-16, a
// row lost or a count no writer makes is not.
TEST_F(NpcFile, ADamagedFileIsToldFromAWholeOne)
{
    put({mk_num(23, 3030, 4, 12, 987654321), mk_num(21, 0, 10, 3, -5), mk_num(23, 4005, 100, 12345, 7)});
    const std::string whole = npcs_file_text();
    const std::string no_rows = "last_npc_id=0 // id cls skl lv src seed\r\n\r\n";
    std::string utf16 = "\xff\xfe";
    for (char c : whole) utf16 += std::string{c, '\0'};
    struct row_t {
        const char* name;
        std::string text;
        const char16_t* why;  // a piece of the reason ("" whole)
    } rows[] = {
        {"the writer's text", whole, u""},
        {"no followers", no_rows, u""},
        {"emptied", "", u"empty"},
        {"UTF-16 with its mark", utf16, u"UTF-16"},
        {"cut at a third", whole.substr(0, whole.size() / 3), u"cut short"},
        {"cut at two thirds", whole.substr(0, whole.size() * 2 / 3), u"cut short"},
        {"cut after a whole row", whole.substr(0, whole.rfind("   3 ")), u"lists 2 followers of the 3"},
        {"a row too many", whole + "   4 23 3030  4   12 1\r\n", u"lists 4 followers of the 3"},
        {"a header beyond belief", "last_npc_id=2147483647 //\r\n\r\n", u"no follower count"},
        {"a header that is no number", "last_npc_id=x //\r\n\r\n", u"no follower count"},
        {"rows out of order", "last_npc_id=2 //\r\n\r\n 2 1 1 1 1 1\r\n 1 1 1 1 1 1\r\n", u"follower 1"},
        {"a row of five numbers", "last_npc_id=1 //\r\n\r\n 1 1 1 1 1\r\n", u"follower 1"},
        {"a number beyond 32 bits", "last_npc_id=1 //\r\n\r\n 1 99999999999 1 1 1 1\r\n", u"follower 1"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        const Str why = npcs_file_problem(r.text);
        if (*r.why == 0)
            EXPECT_TRUE(why.empty()) << utf8_from_wcs(why.view());
        else
            EXPECT_NE(why.view().find(r.why), std::u16string_view::npos) << utf8_from_wcs(why.view());
    }
}

TEST_F(NpcFile, WriteThenReadKeepsEveryFollowerAndItsSeedsChoices)
{
    // Two portraits and two name lists, so that race, name and pictures depend on the seed.
    portraits_reset();
    for (const char16_t* s : {u"23_3010_10_1", u"23_3010_10_2", u"23_3004_27_1", u"21_0_10_3"})
        portraits_add_npc(Str(s));
    name_lists[0] = {Str(u"Ada"), Str(u"Bea"), Str(u"Cy"), Str(u"Dee")};
    name_lists[1] = {Str(u"Ed"), Str(u"Fox"), Str(u"Gil")};
    name_lists[2] = {Str(u"Ed"), Str(u"Fox"), Str(u"Gil"), Str(u"Ada"), Str(u"Bea"), Str(u"Cy"), Str(u"Dee")};
    const std::vector<int32_t> races_before = races_npc_rd;
    races_npc_rd = {10, 5, 27, 5};
    npc_rand_hooks().mk_skls = npc_mk_skls;
    for (int32_t run = 1; run <= 20; ++run) {
        crt_srand(static_cast<uint32_t>(run));
        npc_tbl_clear();
        std::vector<int32_t> ids;
        const int32_t skls[] = {3030, 3034, 3044, 4005, 4009, 3007, 0};
        for (int32_t i = 0; i < 7 + run % 5; ++i) {
            const int32_t s = skls[static_cast<size_t>(i) % 7];
            npc_new(ids, i % 3, s == 0 ? 21 : 23, s);
        }
        // The choices the seeds give, built the way the game builds them.
        std::vector<std::tuple<int32_t, Str, std::vector<int32_t>, Str>> built;
        for (int32_t id : ids) {
            npc_rec_t& f = npc_tbl[static_cast<size_t>(id)];
            f.race = 0;
            npc_build(f);
            built.emplace_back(f.race, f.name, f.skls, f.img);
        }
        const std::vector<std::vector<int32_t>> before = numbers();
        npcs_write(prog.file("slot/"));
        // Another table in between: the file replaces it whole.
        npc_tbl_clear();
        npc_tbl.resize(50);
        last_npc_id = 49;
        npcs_read(prog.file("slot/"));
        ASSERT_EQ(numbers(), before);
        for (size_t k = 0; k < ids.size(); ++k) {
            const npc_rec_t& f = npc_built(ids[k]);
            EXPECT_EQ(std::make_tuple(f.race, f.name, f.skls, f.img), built[k]) << "run " << run << ", follower " << ids[k];
        }
    }
    races_npc_rd = races_before;
    portraits_reset();
}

TEST_F(NpcFile, RenumberingKeepsTheListedInOrderAndDropsTheRest)
{
    // Ten followers; 3 and 8 hired, 5 a specialist of business 77. The towns get new offers.
    std::vector<npc_rec_t> recs;
    for (int32_t i = 1; i <= 10; ++i)
        recs.push_back(mk_num(23, 3000 + i, i, 1, 100 + i));
    put(std::move(recs));
    npc_tbl[8].name = Str(u"Eight");
    npcs = {8, 3};
    std::vector<std::pair<int32_t, int32_t>> bus = {{5, 77}};
    std::vector<std::pair<int32_t, int32_t>> assigned;
    int units = 0, towns = 0, bus_dirty = 0;
    npcs_bus_hooks().collect = [&](std::vector<std::pair<int32_t, int32_t>>& out) {
        out.insert(out.end(), bus.begin(), bus.end());
        bus.clear();
    };
    npcs_bus_hooks().assign = [&](int32_t b, int32_t id) { assigned.emplace_back(b, id); };
    npcs_bus_hooks().list_dirty = [&] { ++bus_dirty; };
    npcs_town_hooks().mk_units = [&] { ++units; };
    npcs_town_hooks().towns_gen = [&] { ++towns; };
    // The old offers of a city, a capital and a village: only the towns' lists are emptied.
    sites_clear();
    wsite_t* city = site_create({1, 1}, st_cty, 0, Str());
    wsite_t* capital = site_create({2, 2}, st_cpt, 0, Str());
    wsite_t* village = site_create({3, 3}, st_vlg, 0, Str());
    city->npcs = {1, 2};
    capital->npcs = {4};
    village->npcs = {6};
    save_ver = 42;
    npcs_after_load();
    EXPECT_TRUE(city->npcs.empty());
    EXPECT_TRUE(capital->npcs.empty());
    EXPECT_EQ(village->npcs, (std::vector<int32_t>{6}));
    sites_clear();
    EXPECT_EQ(last_npc_id, 3);
    EXPECT_EQ(npcs, (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(bk_npcs.empty());
    EXPECT_EQ(assigned, (std::vector<std::pair<int32_t, int32_t>>{{77, 2}}));
    ASSERT_EQ(npc_tbl.size(), 4u);
    EXPECT_EQ(npc_tbl[1].skl, 3003);
    EXPECT_EQ(npc_tbl[2].skl, 3005);
    EXPECT_EQ(npc_tbl[3].skl, 3008);
    EXPECT_EQ(npc_tbl[3].id, 3);
    EXPECT_EQ(npc_tbl[3].seed, 108);
    EXPECT_EQ(npc_tbl[3].name, Str(u"Eight")) << "the whole record moves";
    EXPECT_EQ(npc_tbl[2].place, 77);
    EXPECT_EQ(units, 1);
    EXPECT_EQ(towns, 1);
    EXPECT_EQ(bus_dirty, 1);
    EXPECT_NE(npcs_bar_dirty, 0);
    EXPECT_NE(town_npcs_dirty, 0);
}

TEST_F(NpcFile, RenumberingTakesEachIdOnceAndOnlyForOlderSaves)
{
    std::vector<npc_rec_t> recs;
    for (int32_t i = 1; i <= 6; ++i)
        recs.push_back(mk_num(23, 3000 + i, i, 1, i));
    put(std::move(recs));
    // Version 43 and later keep the ids; so does a game without followers.
    npcs = {6};
    save_ver = 43;
    npcs_after_load();
    EXPECT_EQ(npcs, (std::vector<int32_t>{6}));
    save_ver = 42;
    const int32_t last = last_npc_id;
    last_npc_id = 0;
    npcs_after_load();
    EXPECT_EQ(npcs, (std::vector<int32_t>{6}));
    last_npc_id = last;
    // An id in both lists and twice in one is copied once; ids outside the table are dropped.
    npcs = {6, 2, 6, 40, -3};
    bk_npcs = {2, 4};
    npcs_after_load();
    EXPECT_EQ(last_npc_id, 3);
    EXPECT_EQ(npcs, (std::vector<int32_t>{3}));
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{1, 2})) << "the last list naming a follower places it";
    EXPECT_EQ(npc_tbl[1].skl, 3002);
    EXPECT_EQ(npc_tbl[2].skl, 3004);
    EXPECT_EQ(npc_tbl[3].skl, 3006);
}

}  // namespace npcs_file_test
