// World parties: their save files in both worlds (round trips, the news and deleted ids, the rows
// of every save version), creation and removal bookkeeping, population of towns, the tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/rnd.h"
#include "rules/session.h"
#include "support/temp_program_dir.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/loc_pty_add.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "wld_test_util.h"

namespace {

// Gives each test empty party and site lists, the current save version and a temporary directory.
// The code under test works on globals, so whatever a test changes there would reach the next one
// unless SetUp and TearDown clear or restore it. The tests mostly build parties with wld_pty_new,
// save them, clear the list, load again and compare.
class WldPtyTest : public WldTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, so the values assigned below are laid over its state.
        // TearDown runs in the opposite order and calls the base last.
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        wld_ptys_clear();
        loc_ptys_clear();
        // Clearing and resetting are separate steps: clearing empties the list, while the reset
        // also drops what an earlier load kept aside, such as the places of parties that did not
        // load.
        wld_ptys_reset();
        loc_pty_gone.clear();
        save_ver = save_ver_current;
        wld_tile_px = 32;
        // Tests move the player's party by assigning its cell, so a whole copy is taken here and
        // assigned back in TearDown.
        me_ = plyr_wld_pty();
    }
    void TearDown() override
    {
        wld_ptys_clear();
        loc_ptys_clear();
        wld_ptys_reset();
        loc_pty_gone.clear();
        sites_clear();
        site_tables_reset();
        plyr_wld_pty() = me_;
        save_ver = ver_;
        WldTest::TearDown();
    }
    std::string read(const char* rel) const
    {
        // Binary mode keeps the \r\n line ends as they are on disk, which the expected texts spell
        // out. A file that cannot be opened reads as an empty string.
        std::ifstream f(prog.path() / rel, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void put(const char* rel, const std::string& text) { prog.write(rel, text); }
    static std::vector<int32_t> ids()
    {
        std::vector<int32_t> out;
        for (const auto& p : wld_ptys())
            out.push_back(p->id);
        return out;
    }
    // A party as all its saved numbers, for comparing two lists.
    static std::string dump()
    {
        // Level, size, monster, npc class and npc count are not part of the dump. Two equal dumps
        // therefore say nothing about those fields, which the tests check through the file text.
        std::string out;
        for (const auto& p : wld_ptys())
            out += std::to_string(p->id) + " " + std::to_string(p->tp) + " " + std::to_string(p->pt.x) + "," +
                   std::to_string(p->pt.y) + " " + std::to_string(p->px.x) + "," + std::to_string(p->px.y) + " " +
                   std::to_string(p->src.x) + "," + std::to_string(p->src.y) + " " + std::to_string(p->dir) + " " +
                   std::to_string(p->flags) + " " + std::to_string(p->seed) + " " + std::to_string(p->qst) + " " +
                   std::to_string(p->act) + " " + std::to_string(p->sub_act) + " " + std::to_string(p->npc_skl) +
                   " " + std::to_string(p->states) + "\n";
        return out;
    }

    temp_program_dir_t prog;

private:
    wld_pty_t me_;
    // Initialised when the fixture is constructed, which is before SetUp overwrites save_ver, so
    // it holds the value from before the test.
    int32_t ver_ = save_ver;
};

TEST_F(WldPtyTest, FixedWorldFileFormatAndRoundTrip)
{
    world_kind = wk_fixed;
    // The last three arguments are the npc class, skill and count, as the civilian party of the
    // next test shows. Cell 3,4 at 32 pixels a cell gives the corner 96,128.
    wld_pty_t* a = wld_pty_new({3, 4}, wpt_mons, wpf_tether, 0, 0, 0);
    EXPECT_EQ(a->px, (pt_t{96, 128})) << "a new party stands on its cell's corner pixel";
    // Pixel 100,140 still lies in cell 3,4 but off its corner, so the row shows that pixels are
    // saved exactly and apart from the source cell. Tether 0x2 and mirror 0x100000 together give
    // the flags 00100002.
    a->seed = 77, a->dir = 5, a->px = {100, 140}, a->act = 1, a->sub_act = 4, a->flags |= wpf_mirror;
    wld_pty_t* b = wld_pty_new({10, 2}, wpt_adv, wpf_active, 0, 0, 0);
    b->seed = 12345, b->init_lv = 7, b->init_sz = 4, b->qst = 3, b->mon = 55;
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    // Flags are written in hexadecimal and the other numbers in decimal. Party 2 was not moved, so
    // its pixel is 10 * 32, 2 * 32 = 320,64, and its direction is the initial -1.
    EXPECT_EQ(read("wld_ptys.txt"),
              "next_wld_pty_id=3 // id tp pt|px src dir flags seed init_lv init_sz qst mon act sub_act npc_cls "
              "npc_skl npc_cnt\r\n\r\n"
              "   1 1  100, 140   3,  4  5 00100002    77   0 0    0   0  1 4  0    0  0\r\n"
              "   2 4  320,  64  10,  2 -1 00000001 12345   7 4    3  55  0 0  0    0  0\r\n");
    const std::string before = dump();
    wld_ptys_clear();
    // Set back by hand so that the 3 expected below has to come from loading, not from the value
    // left by the two creations.
    wld_pty_next_id = 1;
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(wld_pty_next_id, 3);
    const std::string first = read("wld_ptys.txt");
    // Saving the loaded list must give the same bytes, which also covers the columns that dump()
    // leaves out.
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    EXPECT_EQ(read("wld_ptys.txt"), first);
}

TEST_F(WldPtyTest, GeneratedWorldRoundTripThroughTheFilesPerKind)
{
    gen_rows({"..........", "..........", ".........."});
    plyr_wld_pty().pt = {0, 0};
    wld_pty_new({1, 1}, wpt_mons, wpf_tether, 0, 0, 0);
    wld_pty_new({2, 1}, wpt_civ, wpf_tether, 25, 3004, 3)->act = 23;
    wld_pty_new({3, 2}, wpt_adv, wpf_active, 0, 0, 0)->states = wps_mirror;
    // The adventurer's cell moves while its source stays at 3,2, so a load that mixed up the two
    // would change the dump.
    wld_ptys().back()->pt = {5, 2};
    wld_pty_t& civ = *wld_pty_find(2);
    civ.seed = 4242;
    civ.init_lv = 5;
    civ.init_sz = 3;
    // The mask has one bit per kind, at the kind's number: kinds 1 to 4 give 2 + 4 + 8 + 16 =
    // 0x1E. The parties were made without wld_pty_creating and so are not in the news list; the
    // mask is what gets their kind files written.
    wld_pty_dirty_types = 0x1E;
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    EXPECT_EQ(read("wlds/1_ptys_i.txt"), "next=4\r\nnews=_\r\ndels=_\r\n");
    // A kind's file holds what rarely changes. Cell, states, direction and activity are missing
    // from its row because they go to the places file, 1_ptys_d.txt, and loading joins the two by
    // id.
    EXPECT_EQ(read("wlds/1_ptys_3.txt"), "id tp src flags seed init_lv init_sz qst mon npc_cls npc_skl npc_cnt\r\n\r\n"
                                         "    2 3   2,  1 00000002  4242   5 3    0   0 25 3004  3\r\n");
    // A save that wrote the kind files clears their bits, so the next save need not write them
    // again.
    EXPECT_EQ(wld_pty_dirty_types, 0u);
    const std::string before = dump();
    wld_ptys_clear();
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    EXPECT_EQ(dump(), before) << "kinds, cells, states and activities come back";
}

TEST_F(WldPtyTest, NewsFileHoldsUpTo64NewPartiesAndMoreRewriteTheirKinds)
{
    gen_rows({".........."});
    // The two counts sit on either side of the limit: 64 parties still fit the news file, and 65
    // switch to rewriting the kind files.
    for (int32_t n : {64, 65}) {
        SCOPED_TRACE(n);
        wld_ptys_clear();
        wld_ptys_reset();
        // The files of the first pass must go, or the existence checks of the second pass could be
        // met by leftovers.
        std::filesystem::remove_all(prog.path() / "wlds");
        // Parties made while this is set are entered in the news list, and a save can then write
        // them to file 0 without touching the kind files.
        wld_pty_creating = true;
        for (int32_t i = 0; i < n; ++i)
            wld_pty_new({i % 10, 0}, i % 2 ? wpt_anml : wpt_mons, wpf_tether, 0, 0, 0);
        wld_pty_creating = false;
        ASSERT_TRUE(wld_ptys_save(prog.dir()));
        const bool news_file = std::filesystem::exists(prog.path() / "wlds/1_ptys_0.txt");
        const bool kind_files = std::filesystem::exists(prog.path() / "wlds/1_ptys_1.txt") &&
                                std::filesystem::exists(prog.path() / "wlds/1_ptys_2.txt");
        EXPECT_EQ(news_file, n == 64);
        EXPECT_EQ(kind_files, n == 65);
        // With 64 the list stays filled after the save, because the parties still live in the news
        // file. With 65 their rows moved to the kind files and the list is emptied.
        EXPECT_EQ(wld_pty_news.size(), n == 64 ? 64u : 0u);
        wld_ptys_clear();
        ASSERT_TRUE(wld_ptys_load(prog.dir()));
        EXPECT_EQ(int32_t(wld_ptys().size()), n) << "every party comes back either way";
    }
}

TEST_F(WldPtyTest, PartyDeletedAfterItsKindFileWasWritten)
{
    gen_rows({".........."});
    wld_pty_new({1, 0}, wpt_mons, wpf_tether, 0, 0, 0);
    wld_pty_new({2, 0}, wpt_mons, wpf_tether, 0, 0, 0);
    // The bit of the monster kind, 1 << 1 = 2, makes the save write 1_ptys_1.txt with both rows.
    wld_pty_dirty_types = 1u << wpt_mons;
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    // The row of party 1 is already on disk in the kind file, so the removal has to note its id.
    // Without the note the next load would bring the party back.
    wld_pty_remove(wld_pty_find(1));
    EXPECT_EQ(wld_pty_dels, (std::vector<int32_t>{1}));
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    // The removal alone does not rewrite the kind file; its id in dels stands in for that until
    // the kind is next written.
    EXPECT_EQ(read("wlds/1_ptys_i.txt"), "next=3\r\nnews=_\r\ndels=1\r\n");

    wld_ptys_clear();
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    EXPECT_EQ(ids(), (std::vector<int32_t>{2})) << "the deleted party's row creates nothing";
    // Loading finds the kind of a deleted id from the row it skips and files the id under that
    // kind, so that rewriting the kind can drop it again.
    EXPECT_EQ(wld_pty_type_dels[wpt_mons], (std::vector<int32_t>{1}));

    wld_pty_dirty_types = 1u << wpt_mons;
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    EXPECT_TRUE(wld_pty_dels.empty()) << "rewriting the kind forgets the deletion";
    EXPECT_EQ(read("wlds/1_ptys_i.txt"), "next=3\r\nnews=_\r\ndels=_\r\n");

    // A new party removed before any save leaves no trace.
    wld_pty_creating = true;
    // This party is in the news list and has no row on disk, so removing it takes it out of the
    // news and needs no entry among the deletions.
    wld_pty_t* n = wld_pty_new({3, 0}, wpt_mons, 0, 0, 0, 0);
    wld_pty_creating = false;
    wld_pty_remove(n);
    EXPECT_TRUE(wld_pty_news.empty());
    EXPECT_TRUE(wld_pty_dels.empty());
}

// A kind's file set aside as damaged takes its parties out of play, but their rows in the places
// file stay for the next save (the file set aside can still be mended by hand and put back).
TEST_F(WldPtyTest, PlacesOfPartiesWhoseKindFileWasSetAsideAreKept)
{
    gen_rows({"..........", ".........."});
    plyr_wld_pty().pt = {0, 0};
    wld_pty_new({1, 0}, wpt_mons, wpf_tether, 0, 0, 0);
    // Activity 23 and, in the next party, direction 5 differ from the initial values, so the saved
    // places cannot be mistaken for defaults.
    wld_pty_new({2, 1}, wpt_civ, wpf_tether, 25, 3004, 3)->act = 23;
    wld_pty_new({3, 1}, wpt_civ, wpf_tether, 25, 3004, 2)->dir = 5;
    wld_pty_dirty_types = 0x1E;
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    const std::string places = read("wlds/1_ptys_d.txt");
    ASSERT_EQ(places, "id pt states dir act sub_act\r\n\r\n"
                      "    1    1,   0 0 -1  0 0\r\n"
                      "    2    2,   1 0 -1 23 0\r\n"
                      "    3    3,   1 0  5  0 0\r\n");
    // Renaming the civilians' file stands for setting it aside; the places file still has the rows
    // of parties 2 and 3.
    std::filesystem::rename(prog.path() / "wlds/1_ptys_3.txt", prog.path() / "wlds/1_ptys_3.txt.bad");
    wld_ptys_clear();
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    EXPECT_EQ(ids(), (std::vector<int32_t>{1})) << "the civilians' file is gone, and its parties with it";
    EXPECT_EQ(wld_pty_find(2), nullptr) << "no party is made from a row alone";
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    EXPECT_EQ(read("wlds/1_ptys_d.txt"), places) << "the places of the parties that did not load are written again";
    // A new game forgets them.
    wld_ptys_reset();
    ASSERT_TRUE(wld_ptys_save(prog.dir()));
    // The id column is five wide, so four spaces, a 2 and a space match the start of party 2's
    // row.
    EXPECT_EQ(read("wlds/1_ptys_d.txt").find("    2 "), std::string::npos);
}

TEST_F(WldPtyTest, RowsOfEverySaveVersion)
{
    // One saved row and what it must become. adv2 is cast straight to the world kind: 0 reads
    // wld_ptys.txt with pixel positions, 1 reads the single file wlds/1_ptys.txt with cells.
    struct row_t {
        int32_t ver;
        int adv2;
        const char* line;
        // Expected: id, tp, the position read (px fixed, pt generated), src, dir, flags, qst.
        int32_t id, tp, x, y, sx, sy, dir, flags, qst;
    };
    // Older rows have fewer columns, so some values are derived. The version 4 row has no source
    // cell and takes it from the pixel: 96,64 / 32 = 3,2. A monster party's active flag 0x1 loads
    // as tether 0x2, while the adventurer of kind 4 keeps it. The mirror flag 0x100000 stays in
    // the fixed world and is dropped from the flags in the generated one.
    const row_t rows[] = {
        {49, 0, "5 4 100,140 3,4 2 00000001 9 1 2 0 0 14 0 0 0 0", 5, 4, 100, 140, 3, 4, 2, 0x1, 0},
        {49, 0, "5 1 100,140 3,4 2 00100001 9 1 2 0 0 14 0 0 0 0", 5, 1, 100, 140, 3, 4, 2, 0x100002, 0},
        {39, 0, "6 2 50,60 1,2 7 00000000 9 1 2 8 0", 6, 2, 50, 60, 1, 2, 7, 0, 8},
        {38, 0, "7 0 3 1.5 64,96 0 2,3 0 0 0 0 4 0 a b", 7, 1, 64, 96, 2, 3, 3, 0x2, 4},
        {45, 1, "8 1 4,5 4,6 1 00100001 9 1 2 2 0 1 0 0 0 0", 8, 1, 4, 5, 4, 6, 1, 0x2, 2},
        {38, 1, "8 4,5 4,6 1 00100000 w 2", 8, 1, 4, 5, 4, 6, 1, 0, 2},
        {4, 0, "9 0 6 0.5 96,64 a b", 9, 1, 96, 64, 3, 2, 6, 0x2, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.line);
        world_kind = world_kind_t(r.adv2);
        save_ver = r.ver;
        const char* file = r.adv2 ? "wlds/1_ptys.txt" : "wld_ptys.txt";
        // The saved next id of 2 lies below the ids 5 to 9 of the rows, so the check at the end of
        // the loop holds only if loading raises it.
        put(file, std::string(r.ver <= 3 ? "wld_ptys 1\n" : "next_wld_pty_id=2\n\n") + r.line + "\n");
        ASSERT_TRUE(wld_ptys_load(prog.dir()));
        ASSERT_EQ(wld_ptys().size(), 1u);
        const wld_pty_t& p = *wld_ptys().front();
        const pt_t at = r.adv2 ? p.pt : p.px;
        EXPECT_EQ(p.id, r.id);
        EXPECT_EQ(p.tp, r.tp);
        EXPECT_EQ(at, (pt_t{r.x, r.y}));
        EXPECT_EQ(p.src, (pt_t{r.sx, r.sy}));
        EXPECT_EQ(p.dir, r.dir);
        EXPECT_EQ(p.flags, r.flags);
        EXPECT_EQ(p.qst, r.qst);
        EXPECT_GT(wld_pty_next_id, p.id) << "the next id stays above every loaded one";
    }
    // An old row is a monster party of the player's level.
    world_kind = wk_fixed;
    save_ver = 38;
    put("wld_ptys.txt", "next_wld_pty_id=1\n\n7 0 3 1.5 64,96 0 2,3 0 0 0 0 4 0 a b\n");
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    EXPECT_EQ(wld_ptys().front()->init_lv, plyr_pty().lv());
}

TEST_F(WldPtyTest, DamagedFilesLoadWhatParses)
{
    world_kind = wk_fixed;
    // Each line is broken in its own way. The first three still have their full set of columns and
    // load; the short, empty and non-numeric ones create nothing and do not stop the rest.
    const char* lines[] = {
        "0 1 1,1 1,1 0 00000000 1 1 1 0 0 0 0 0 0 0",         // id 0
        "3 9 1,1 1,1 99 00000000 1 1 1 0 0 -5 0 0 0 0",       // kind 9, dir 99, act -5
        "3 1 -9999,99999 1,1 0 00000000 1 1 1 0 0 0 0 0 0 0",  // repeated id, off the map
        "4 1 1,1 1,1",                                        // cut short
        "",
        "x y z",
    };
    std::string text = "next_wld_pty_id=2\n\n";
    for (const char* l : lines)
        text += std::string(l) + "\n";
    put("wld_ptys.txt", text);
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    // A repeated id is not merged or refused: both rows become parties with id 3.
    EXPECT_EQ(ids(), (std::vector<int32_t>{0, 3, 3}));
    // The lookup returns the earlier of the two, the row with direction 99; the later one has
    // direction 0.
    EXPECT_EQ(wld_pty_find(3)->dir, -1) << "a direction outside the table is none";
    EXPECT_EQ(wld_pty_next_id, 4) << "a saved next id below the loaded ids is raised past them";
    EXPECT_EQ(wld_pty_new({0, 0}, wpt_mons, 0, 0, 0, 0)->id, 4);

    put("wld_ptys.txt", "");
    EXPECT_FALSE(wld_ptys_load(prog.dir()));
    // Three loaded parties and the one just created make four.
    EXPECT_EQ(wld_ptys().size(), 4u) << "an empty file leaves the list as it was";

    // The generated world without its information file: the next id far above any saved one.
    world_kind = wk_generated;
    save_ver = 49;
    std::filesystem::remove_all(prog.path() / "wlds");
    ASSERT_TRUE(wld_ptys_load(prog.dir()));
    // With no file to tell which ids were used, a very high start keeps new ids clear of old ones.
    EXPECT_EQ(wld_pty_next_id, 500000000);
}

TEST_F(WldPtyTest, TownOfSizeOneGetsThreeSmallCivilianParties)
{
    gen_rows({"..........", "..........", ".........."});
    wld_map_setup();
    wsite_t* v = site_create({5, 1}, st_vlg, 0, Str(u"V"));
    // The head count of the first civilian party is drawn at random, so many seeds are tried to
    // reach both ends of its range, 1 and 2.
    for (int32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        crt_srand(uint32_t(seed));
        wld_ptys_clear();
        // Set on each pass so that the counts below always belong to size 1, whatever the pass
        // before did to the site.
        v->town_size = 1;
        wld_ptys_start();
        std::vector<const wld_pty_t*> civs;
        // The start may also place other kinds, so the civilians are picked out before counting,
        // in the order they were made.
        for (const auto& p : wld_ptys())
            if (p->tp == wpt_civ)
                civs.push_back(p.get());
        ASSERT_EQ(civs.size(), 3u);
        EXPECT_EQ(civs[0]->npc_skl, 3004);
        EXPECT_GE(civs[0]->npc_cnt, 1);
        EXPECT_LE(civs[0]->npc_cnt, 2);
        EXPECT_EQ(civs[1]->npc_cnt, 1);
        EXPECT_EQ(civs[2]->npc_cnt, 1);
        for (const wld_pty_t* c : civs) {
            EXPECT_EQ(c->flags, wpf_tether);
            EXPECT_EQ(c->npc_cls, 25);
            EXPECT_EQ(c->src, (pt_t{5, 1}));
        }
        EXPECT_EQ(wld_pty_dirty_types, 0x1Eu);
    }
}

TEST_F(WldPtyTest, PopulationAvoidsTheSightAndFillUnitsKeepsTheGenerator)
{
    // 32 * 32 = 1024 cells at one party per 256 cells gives the four parties expected below.
    gen_rows(std::vector<std::string>(32, std::string(32, '.')));
    wld_map_setup();
    plyr_wld_pty().pt = {16, 16};
    wld_ptys_populate(wpt_mons, 256, 100);
    EXPECT_EQ(wld_ptys().size(), 4u) << "one party per 256 cells";
    for (const auto& p : wld_ptys()) {
        const int32_t dx = p->pt.x - 16, dy = p->pt.y - 16;
        // Compares squared distances, so the 64 is the sight of 8 squared and no root is needed.
        EXPECT_GT(dx * dx + dy * dy, 64) << "outside the sight of 8";
        EXPECT_EQ(p->flags, wpf_tether);
    }
    // Half the target would be 2 parties; populating tops the number up and does not remove the
    // surplus.
    wld_ptys_populate(wpt_mons, 256, 50);
    EXPECT_EQ(wld_ptys().size(), 4u) << "never fewer by a lower target";

    wld_pty_t& p = *wld_ptys().front();
    // Turned into a civilian party by hand, so that the size after filling can be checked against
    // npc_cnt.
    p.tp = wpt_civ, p.npc_cls = 25, p.npc_cnt = 3, p.init_lv = 4;
    crt_srand(99);
    // Filling draws from the party's own seed, so the shared generator must come out unchanged, or
    // looking at a party would alter later random events.
    const uint32_t before = crt_state();
    p.fill_units();
    EXPECT_EQ(crt_state(), before) << "the generator is as found";
    EXPECT_EQ(p.size(), 3);
    // A changed count has no effect once the units exist; the size stays at 3.
    p.npc_cnt = 9;
    p.fill_units();
    EXPECT_EQ(p.size(), 3) << "built once";
}

TEST_F(WldPtyTest, TooltipActivityAndLocalParties)
{
    struct row_t {
        int32_t act, sub;
        const char16_t* key;
    };
    // For activity 1 the sub-activity picks the text, and 0 falls back to wandering. The other
    // activities here are tested with sub-activity 0, and resting can come from 1,1 as well as
    // from 4,0.
    const row_t rows[] = {{1, 1, u"s_resting"},   {1, 2, u"s_camping"},   {1, 3, u"s_fighting"}, {1, 4, u"s_alert"},
                          {4, 0, u"s_resting"},   {1, 0, u"s_wandering"}, {14, 0, u"s_patrolling"},
                          {13, 0, u"s_chasing"},  {23, 0, u"s_working"},  {24, 0, u"s_working"}, {2, 0, u"s_traveling"}};
    wld_pty_t p;
    p.id = 1, p.tp = wpt_mons;
    for (const row_t& r : rows) {
        p.act = r.act, p.sub_act = r.sub;
        const std::string d = u8(wld_pty_desc(p));
        const std::string want = u8(get_text(r.key).n);
        // The encounter's challenge line has a rule of its own: the activity is the last section.
        ASSERT_NE(d.rfind("<hr>"), std::string::npos) << u8(r.key);
        // Skips the four characters of the last <hr>, leaving the activity text alone.
        EXPECT_EQ(d.substr(d.rfind("<hr>") + 4), want) << u8(r.key);
    }
    p.id = 0;
    EXPECT_TRUE(wld_pty_desc(p).empty()) << "a party without id";

    // The index wraps over the alternatives: 4 modulo 3 is 1, which is b, and -1 counts back to
    // the last one, c. An empty list gives an empty text instead of dividing by zero.
    EXPECT_EQ(u8(pick_alt_by_index(u"a|b|c", 4, u'|')), "b");
    EXPECT_EQ(u8(pick_alt_by_index(u"a|b|c", -1, u'|')), "c");
    EXPECT_EQ(u8(pick_alt_by_index(u"", 3, u'|')), "");

    // Local parties: 1 per 100 points; the section keeps the ones still on the map.
    std::vector<pt_t> pts(250, pt_t{1, 1});
    // 250 points give 250 / 100 = 2 parties, rounded down.
    loc_ptys_fill(pts);
    ASSERT_EQ(loc_ptys().size(), 2u);
    for (const auto& q : loc_ptys()) {
        // The starting activity follows from the flags, with active tested before resting in place
        // and wandering for the rest.
        const int32_t want = q->flags & wpf_active ? wpa_patrol : (q->flags & wpf_rest_here) ? wpa_rest : wpa_wander;
        EXPECT_EQ(q->act, want) << q->flags;
    }
    loc_ptys()[0]->pt = {4, 5};
    // The second party is removed so that the written section can show that just the remaining one
    // has a row.
    loc_pty_remove(loc_ptys()[1].get());
    Str doc = u"a=1";
    loc_ptys_write(doc);
    // The activity is drawn at random (wandering 1, patrolling 14), in a column two wide.
    std::string act = std::to_string(loc_ptys()[0]->act);
    // One digit gets one space and two digits get none. The min keeps the unsigned subtraction
    // from wrapping around.
    act.insert(0, 2 - std::min<size_t>(act.size(), 2), ' ');
    EXPECT_EQ(u8(doc), "a=1\n[ptys]\n// id pt states act sub_act cond\n 1   4,  5 0 " + act + " 0 0\n");
    loc_ptys()[0]->pt = {0, 0};
    // Rows are matched to existing parties by id: id 2 was removed, so its row is ignored, as is
    // the unreadable one. The first row lacks the last column and is still accepted.
    loc_ptys_read({u" 1   7,  8 2  13 3", u" 2 9,9 0 1 0", u"junk"});
    EXPECT_EQ(loc_ptys()[0]->pt, (pt_t{7, 8}));
    EXPECT_EQ(loc_ptys()[0]->act, 13);
}

// A quest's parties on a local map: what each adder makes of its arguments.
TEST_F(WldPtyTest, QuestAddersMakeTheirPartiesWithTheirTalk)
{
    wld_pty_t* one = loc_pty_add_one({2, 3}, 9, u"Bloodtusk", 4, 3, u"Hail!", u"Farewell.", 77);
    EXPECT_EQ(one->tp, wpt_qst);
    EXPECT_EQ(one->flags, wpf_rest_here);
    EXPECT_EQ(one->act, wpa_rest) << "resting in place and not tethered";
    EXPECT_EQ(one->pt, (pt_t{2, 3}));
    EXPECT_EQ(one->enc.mode, 2);
    // A group is monster, level and count, so the arguments 9, 4 and 3 arrive in that order.
    EXPECT_EQ(one->enc.grps, (std::vector<enc_grp_t>{{9, 4, 3}}));
    EXPECT_EQ(u8(one->enc.names[9]), "Bloodtusk");
    EXPECT_EQ(one->enc.ids, std::vector<int32_t>{77});
    EXPECT_EQ(u8(one->talk), "Hail!");
    EXPECT_EQ(u8(one->talk2), "Farewell.");
    // A party with a ready encounter must keep it when filled, or the quest would lose the
    // monsters it asked for.
    one->fill_units();
    EXPECT_EQ(one->enc.grps.size(), 1u) << "its group is not rebuilt from the seed";
    EXPECT_TRUE(loc_pty_add_one({0, 0}, 9, u"x", 1, 1, u"", u"", 0)->enc.ids.empty()) << "listed id 0";

    wld_pty_t* boss = loc_pty_add_boss({5, 5}, 6, u"Skarn", {8, 11}, 7, 4, u"You!", u"");
    EXPECT_EQ(boss->tp, wpt_mons);
    EXPECT_EQ(boss->flags, wpf_rest_here);
    ASSERT_FALSE(boss->enc.grps.empty());
    EXPECT_EQ(boss->enc.grps.front(), (enc_grp_t{6, 7, 1})) << "the boss leads, alone, at the level";
    EXPECT_EQ(boss->enc.flags & 1u, 1u);
    EXPECT_EQ(u8(boss->enc.names[6]), "Skarn");
    EXPECT_EQ(u8(boss->talk), "You!");

    wld_pty_t* band = loc_pty_add_mons({6, 6}, {3, 4}, u"a|b|c", 2, 4, u"", u"");
    EXPECT_EQ(band->tp, wpt_mons);
    // The name is chosen by the monster number, not by its place in the list: 3 modulo 3 is 0 for
    // a, and 4 modulo 3 is 1 for b.
    EXPECT_EQ(u8(band->enc.names[3]), "a") << "3 modulo 3 alternatives";
    EXPECT_EQ(u8(band->enc.names[4]), "b");
    // The band's behaviour is not fixed by the arguments, so one of three flags is accepted, but
    // not a mix of them.
    EXPECT_TRUE(band->flags == wpf_tether || band->flags == wpf_active || band->flags == wpf_rest_here);
    EXPECT_TRUE(loc_pty_add_mons({6, 6}, {3}, u"", 2, 4, u"", u"")->enc.names.empty());
    // Counts the two single parties, the boss and the two bands, including those made inside the
    // checks.
    EXPECT_EQ(int32_t(loc_ptys().size()), 5);
    EXPECT_EQ(loc_ptys().back()->id, 5) << "local ids count up per map";
}

// The condition of a party to treat rides in the field's party section; an older line without it
// leaves the party with none.
TEST_F(WldPtyTest, ThePartySectionKeepsACurableCondition)
{
    wld_pty_t* p = loc_pty_add_one({2, 3}, 9, u"", 1, 1, u"", u"", 0);
    p->conds = {22};
    Str doc;
    loc_ptys_write(doc);
    EXPECT_EQ(u8(doc), "[ptys]\n// id pt states act sub_act cond\n 1   2,  3 0  4 0 22\n");
    const struct {
        const char16_t* line;
        std::vector<int32_t> conds;
    } rows[] = {
        {u" 1   2,  3 0  4 0 22", {22}},
        {u" 1   2,  3 0  4 0 0", {}},
        {u" 1   2,  3 0  4 0", {}},
        {u" 1   2,  3 0  4 0 -3", {}},
    };
    for (const auto& r : rows) {
        // A condition is put in before each read, so an empty result proves that the read cleared
        // it. Zero, a missing column and a negative number all mean none.
        p->conds = {5};
        loc_ptys_read({r.line});
        EXPECT_EQ(p->conds, r.conds) << u8(r.line);
        EXPECT_EQ(p->act, 4) << u8(r.line);
    }
}

// A local party seen for the first time: the field of view decides, a boss is announced and
// chases, a party with words says one of them in the boss's or the band's font.
TEST_F(WldPtyTest, NewlySeenLocalPartiesAnnounceThemselves)
{
    struct said_t {
        int32_t id;
        std::string text;
        int32_t font;
    };
    std::vector<said_t> said;
    std::vector<pt_t> view{{9, 9}, {1, 1}, {2, 2}};
    // Both hooks capture locals of this test by reference, so they are replaced with empty ones
    // before the test ends.
    loc_pty_hooks().in_view = [&](pt_t c) { return std::find(view.begin(), view.end(), c) != view.end(); };
    loc_pty_hooks().speech = [&](const wld_pty_t& p, const Str& t, int32_t font) { said.push_back({p.id, u8(t), font}); };
    const pt_t me = loc_pt;
    loc_pt = {0, 0};
    wld_pty_t* boss = loc_pty_add_boss({9, 9}, 6, u"Skarn", {8}, 3, 4, u"You!", u"");
    // Three cells from the player but not in the view list, so it shows that nearness alone does
    // not count as seen.
    wld_pty_t* near = loc_pty_add_one({3, 0}, 1, u"", 1, 1, u"Hi|Hello", u"", 0);
    wld_pty_t* talker = loc_pty_add_one({1, 1}, 1, u"", 1, 1, u"Well met", u"", 0);
    wld_pty_t* quiet = loc_pty_add_one({2, 2}, 1, u"", 1, 1, u"", u"", 0);
    // Three parties come into view, but the two quest parties do not add to the result; the boss
    // is the one monster party.
    EXPECT_EQ(loc_ptys_notice(), 1) << "a monster band was seen";
    EXPECT_TRUE(boss->flags & wpf_active);
    EXPECT_FALSE(boss->flags & (wpf_tether | wpf_tether4 | wpf_rest_here));
    EXPECT_EQ(boss->act, wpa_chase);
    EXPECT_FALSE(near->states & wps_seen) << "three cells away but out of view";
    EXPECT_TRUE(talker->states & wps_seen);
    EXPECT_TRUE(quiet->states & wps_seen);
    // The quiet party is marked as seen too, but having no words it makes no speech call.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].id, boss->id);
    EXPECT_EQ(said[0].text, "You!");
    // The boss speaks in font 17 and the other party in 16.
    EXPECT_EQ(said[0].font, 17);
    EXPECT_EQ(said[1].id, talker->id);
    EXPECT_EQ(said[1].font, 16);
    said.clear();
    // The seen state set by the first call keeps the same parties from being announced again.
    EXPECT_EQ(loc_ptys_notice(), 0) << "seen once";
    EXPECT_TRUE(said.empty());
    loc_pty_hooks() = loc_pty_hooks_t{};
    loc_pt = me;
}

}  // namespace
