// The three site files: lists in both worlds (write, read, write the same), the information file,
// the data file of every save version with the values each yields, and damaged input.
#include <gtest/gtest.h>

#include "rules/session.h"
#include "support/temp_program_dir.h"
#include "world/adv_state.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "wld_test_util.h"

namespace {

// Fixture for the site files. Tests write text into a temporary program directory, read it into
// the global site tables and compare either the sites or the text written back. save_ver and
// world_kind choose how a file is parsed, so a test sets them before reading.
class SiteFilesTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        // The tests start from version 49; those for older saves lower save_ver themselves.
        save_ver = 49;
    }
    void TearDown() override
    {
        sites_clear();
        site_tables_reset();
        wld_site_names().clear();
        qst_site_lvs.clear();
        save_ver = ver_;
        WldTest::TearDown();
    }
    std::string put(const char* name, const std::string& text) { return prog.write(name, text).string(); }
    Str file(const char* name) const { return prog.file(name); }
    // Indexes the table by id and dereferences the slot with no check, so the id must be that of a
    // site already read.
    static const wsite_t& at(int32_t id) { return *sites_by_id()[size_t(id)]; }
    // A site list of the generated world with the given lines.
    bool gen_list(const std::string& lines, int32_t n)
    {
        // The kind must be set before reading, since the same text parses differently in the fixed
        // world. The count n goes into the header as given and need not match the lines, which
        // lets tests try gaps, ids past n and huge counts.
        world_kind = wk_generated;
        put("l.txt", "sites v1 " + std::to_string(n) + "\n\n" + lines);
        return read_sites_section(file("l.txt"));
    }

    temp_program_dir_t prog;

private:
    int32_t ver_ = save_ver;
};

TEST_F(SiteFilesTest, ListHeadersAndLines)
{
    world_kind = wk_generated;
    // The refused headers have another version, a count of 0, no site line after them and a
    // misspelt first word. A comment after the count is allowed.
    const std::pair<const char*, bool> heads[] = {{"sites v2 10\n\n1 1 0 5 5\n", false},
                                                  {"sites v1 0\n\n1 1 0 5 5\n", false},
                                                  {"sites v1 3\n\n", false},
                                                  {"sitez v1 3\n\n1 1 0 5 5\n", false},
                                                  {"sites v1 3 // id type\n\n1 1 0 5 5\n", true}};
    for (const auto& [text, ok] : heads) {
        put("h.txt", text);
        EXPECT_EQ(read_sites_section(file("h.txt")), ok) << text;
    }
    // The fields are id, type, img_var, x, y and an optional name that may hold spaces. The ids
    // come out of order, and the line that is no site is skipped without failing the read.
    ASSERT_TRUE(gen_list("12 5 3 140 77\n11 1 0 1 1\n3 2 1 10 10 Port Ruby\nbad line\n", 12));
    EXPECT_EQ(at(12).type, 5);
    EXPECT_EQ(at(12).img_var, 3);
    EXPECT_EQ(at(12).x, 140);
    EXPECT_EQ(at(12).y, 77);
    EXPECT_TRUE(at(12).name_text().empty());
    EXPECT_EQ(u8(at(3).name_text()), "Port Ruby");
    // Ids 12 and 11 both exceed the count of 10. The read still succeeds, and the empty result
    // shows that it replaced the earlier list.
    ASSERT_TRUE(gen_list("12 5 3 140 77\n11 1 0 1 1\n", 10));
    EXPECT_EQ(sites_all().size(), 0u) << "ids past n are dropped";
}

TEST_F(SiteFilesTest, BadIdsAndCounts)
{
    // A count of 2^31-1 must not size the table; ids 0, -1 and a repeated id are handled.
    ASSERT_TRUE(gen_list("0 1 0 1 1\n-1 1 0 2 2\n5 2 0 3 3 First\n5 1 0 4 4 Second\n7 92 0 5 5\n8 -5 0 6 6\n", 2147483647));
    // The highest id read is 8, and slot 0 exists although no site uses it, which makes nine. The
    // table grows with the ids found, not with the header's count.
    EXPECT_EQ(sites_by_id().size(), 9u);
    // Sites 5, 7 and 8 remain; the lines with ids 0 and -1 make no site.
    EXPECT_EQ(sites_all().size(), 3u);
    EXPECT_EQ(u8(at(5).name_text()), "First") << "the first of a repeated id is kept";
    EXPECT_EQ(at(5).type, 2);
    EXPECT_EQ(sites_cty().size(), 1u);
    // A type outside the known range is kept as it was read; it is the lookup in the type table
    // that has to cope with it.
    EXPECT_EQ(site_by_id(7)->type, 92);
    EXPECT_EQ(site_types_table(at(8).type).font, 2) << "a type of -5 reads row 0";
}

TEST_F(SiteFilesTest, OlderFixedSavesReadOneSiteFewer)
{
    world_kind = wk_fixed;
    // A fixed-world line has six numbers, one more than in the generated world; the additional one
    // is the flip.
    const std::string list = "sites v1 3\n\n1 1 0 0 5 5\n2 2 1 1 8 8\n3 5 0 0 9 9\n";
    put("f.txt", list);
    save_ver = 37;
    ASSERT_TRUE(read_sites_section(file("f.txt")));
    EXPECT_EQ(sites_all().size(), 3u);
    EXPECT_EQ(at(2).flip, 1);
    // Versions up to 36 take one site fewer than the count says: of the three listed here, 1 and 2
    // are read and 3 is left out.
    save_ver = 36;
    ASSERT_TRUE(read_sites_section(file("f.txt")));
    EXPECT_EQ(sites_all().size(), 2u);
    // save_ver is still 36, so a count of 2 allows one site. Id 1 is within that, which leaves the
    // line's shape as the reason it is dropped.
    put("g.txt", "sites v1 2\n\n1 1 0 5 5\n");
    EXPECT_TRUE(read_sites_section(file("g.txt")));
    EXPECT_EQ(sites_all().size(), 0u) << "five numbers are not a fixed-world line";
}

TEST_F(SiteFilesTest, ListRoundTripsInBothWorlds)
{
    // 1 is the generated world and 0 the fixed one; the value is cast to world_kind_t and also
    // picks the source text.
    for (int world : {1, 0}) {
        SCOPED_TRACE(world);
        world_kind = world_kind_t(world);
        sites_clear();
        // Fixed-world lines carry no names, so there the name of site 2 comes from this table.
        // Both worlds must then write the same line for it.
        wld_site_names() = {{2, Str(u"Ærnhold")}};
        const std::string src = world ? "sites v1 3\n\n1 1 0 5 5\n2 2 1 8 8 Ærnhold\n3 41 2 9 9 L'Île \"x\" 東\n"
                                      : "sites v1 3\n\n1 1 0 0 5 5\n2 2 1 1 8 8\n3 41 2 0 9 9\n";
        put("a.txt", src);
        ASSERT_TRUE(read_sites_section(file("a.txt")));
        ASSERT_TRUE(write_sites_section(file("b.txt")));
        const std::string first = prog.read("b.txt");
        // rfind with position 0 tests for a prefix. The header is the same for both worlds, with
        // five fields and no flip.
        EXPECT_EQ(first.rfind("sites v1 3 // id type img_var x y[ name]\r\n\r\n", 0), 0u) << first;
        EXPECT_NE(first.find("   2  2  1   8   8 Ærnhold"), std::string::npos) << first;
        // The writer used the generated world's line format even for the fixed world, so the file
        // has to be read back as a generated one.
        world_kind = wk_generated;
        ASSERT_TRUE(read_sites_section(file("b.txt")));
        ASSERT_TRUE(write_sites_section(file("c.txt")));
        EXPECT_EQ(prog.read("c.txt"), first);
        // In the fixed world site 3 has no name in its line or in the name table, so there is
        // nothing to compare.
        if (world)
            EXPECT_EQ(u8(at(3).name_text()), "L'Île \"x\" 東");
    }
}

TEST_F(SiteFilesTest, InformationKeysAndValues)
{
    ASSERT_TRUE(gen_list("1 2 0 1 1\n2 1 0 3 3\n3 5 0 5 5\n", 3));
    // 0x106 is 262, and the file holds it in decimal.
    sites_by_id()[1]->flags = 0x106;
    sites_by_id()[1]->last_visit = 31;
    sites_by_id()[2]->relation = -40;
    sites_by_id()[3]->lyr_max = 4;
    sites_by_id()[3]->lyr_upd = 2;
    qst_site_lvs = {3, 9};
    ASSERT_TRUE(write_sites_info(file("i.txt")));
    // Each key holds one flat list: id and value in turn for flags, visits and rels, and id,
    // lyr_max and lyr_upd for lyrs. Sites whose value is zero are left out, so site 2 does not
    // appear under visits.
    EXPECT_EQ(prog.read("i.txt"), "flags=1,262\r\nvisits=1,31\r\nrels=2,-40\r\nlyrs=3,4,2\r\nqst_site_lvs=3,9\r\n");
    // Flags are set to 7 everywhere so that two cases can be told apart: site 1 is listed and gets
    // its value replaced, site 2 is not listed and keeps the 7.
    for (wsite_t* s : sites_all())
        s->flags = 7, s->last_visit = s->relation = s->lyr_max = s->lyr_upd = 0;
    qst_site_lvs.clear();
    read_sites_info(file("i.txt"));
    EXPECT_EQ(at(1).flags, 0x106u) << "flags are replaced";
    EXPECT_EQ(at(2).flags, 7u);
    EXPECT_EQ(at(1).last_visit, 31);
    EXPECT_EQ(at(2).relation, -40);
    EXPECT_EQ(at(3).lyr_max, 4);
    EXPECT_EQ(at(3).lyr_upd, 2);
    EXPECT_EQ(qst_site_lvs, (std::vector<int32_t>{3, 9}));
    // Nothing at all: "_" under every key; a missing file changes nothing.
    for (wsite_t* s : sites_all())
        s->flags = 0, s->last_visit = s->relation = s->lyr_max = 0;
    qst_site_lvs.clear();
    // Site 3 still has lyr_upd 2 from the read above, yet its lyrs entry disappears: a site is
    // listed by its lyr_max.
    ASSERT_TRUE(write_sites_info(file("e.txt")));
    EXPECT_EQ(prog.read("e.txt"), "flags=_\r\nvisits=_\r\nrels=_\r\nlyrs=_\r\nqst_site_lvs=_\r\n");
    read_sites_info(file("none.txt"));
    // Ids that are no site: -1 without a current site is skipped, past n goes to the first city.
    put("x.txt", "flags=-1,5,99,8,0,16\nrels=1,3,1\n");
    // The flags line is read in pairs: (-1,5) is skipped, (99,8) and then (0,16) both land on site
    // 1, the first city. In rels the trailing 1 has no value to go with it and is ignored.
    read_sites_info(file("x.txt"));
    EXPECT_EQ(at(1).flags, 16u) << "id 0 and ids past n mean the first city; the last wins";
    EXPECT_EQ(at(1).relation, 3);
}

TEST_F(SiteFilesTest, DataFileWritesVisitedTownsWithTheirMonth)
{
    // Site 1 is a town of type 3, 2 a village, 3 a fort and 4 a city of type 2. Sites 1 and 4 get
    // a last visit below, the village does not.
    ASSERT_TRUE(gen_list("1 3 0 1 1\n2 1 0 3 3\n3 4 0 5 5\n4 2 0 7 7\n", 4));
    wsite_t& c = *sites_by_id()[1];
    c.pop = 30000, c.prs = 60, c.gold = 36000000, c.npcs = {};
    c.last_visit = 31, c.jobs = {5, 6}, c.pcs = {2};
    c.buys[3] = {0, 2, 5, 1};
    c.buys[5] = {1, 1};
    wsite_t& v = *sites_by_id()[2];
    v.pop = 300, v.prs = 20, v.gold = 120;
    wsite_t& t = *sites_by_id()[4];
    t.pop = 6000, t.npcs = {3, 4}, t.last_visit = 12, t.jobs = {9};
    // Months run from day 30 to 59 and from day 60 to 89. Site 1, visited on day 31, keeps its
    // jobs, pcs and buys lines up to day 59 and loses them on day 60. Site 4 was visited on day
    // 12, so its month lines are missing throughout, while its npcs line stays.
    const std::pair<int32_t, std::string> days[] = {
        {31, "1=id pop prs g (city)2=npcs (visited town)3=jobs 4=pcs 5=buys\r\n\r\n"
             "1 30000 60 36000000\r\n_\r\n5,6\r\n2\r\n3=0,2,5,1;5=1,1\r\n\r\n"
             "2 300 20 120\r\n\r\n4 6000 0 0\r\n3,4\r\n\r\n"},
        {59, "1=id pop prs g (city)2=npcs (visited town)3=jobs 4=pcs 5=buys\r\n\r\n"
             "1 30000 60 36000000\r\n_\r\n5,6\r\n2\r\n3=0,2,5,1;5=1,1\r\n\r\n"
             "2 300 20 120\r\n\r\n4 6000 0 0\r\n3,4\r\n\r\n"},
        {60, "1=id pop prs g (city)2=npcs (visited town)3=jobs 4=pcs 5=buys\r\n\r\n"
             "1 30000 60 36000000\r\n_\r\n\r\n2 300 20 120\r\n\r\n4 6000 0 0\r\n3,4\r\n\r\n"},
    };
    for (const auto& [day, want] : days) {
        game_day = day;
        ASSERT_TRUE(write_sites_data(file("d.txt")));
        EXPECT_EQ(prog.read("d.txt"), want) << "day " << day;
    }
    // Read back on day 31: the month lines come back; a fort has no record.
    game_day = 31;
    ASSERT_TRUE(write_sites_data(file("d.txt")));
    // Everything the file holds is wiped first, so the values checked below can come from nowhere
    // but the read. last_visit stays, as this file does not store it.
    for (wsite_t* s : sites_all()) {
        s->pop = s->prs = s->gold = 0;
        s->npcs.clear(), s->jobs.clear(), s->pcs.clear();
        for (auto& b : s->buys)
            b.clear();
    }
    ASSERT_TRUE(read_sites_data(file("d.txt")));
    EXPECT_EQ(c.pop, 30000);
    EXPECT_EQ(c.gold, 36000000);
    EXPECT_EQ(c.jobs, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(c.pcs, (std::vector<int32_t>{2}));
    EXPECT_EQ(c.buys[3], (std::vector<int32_t>{0, 2, 5, 1}));
    EXPECT_EQ(c.buys[5], (std::vector<int32_t>{1, 1}));
    // 30000 people in a type 3 town give size 8, and the village's 300 give 2. The file has no
    // field for the size.
    EXPECT_EQ(c.town_size, 8) << "sizes come from the population";
    EXPECT_EQ(t.npcs, (std::vector<int32_t>{3, 4}));
    // The job 9 was never written, because the visit on day 12 belongs to the month before day 31.
    EXPECT_TRUE(t.jobs.empty()) << "visited last month";
    EXPECT_EQ(v.town_size, 2);
    ASSERT_TRUE(write_sites_data(file("e.txt")));
    // Writing again after the read must give the same bytes, so nothing the file holds is lost or
    // changed on the way.
    EXPECT_EQ(prog.read("e.txt"), prog.read("d.txt"));
    EXPECT_FALSE(read_sites_data(file("none.txt")));
    put("empty.txt", "");
    EXPECT_FALSE(read_sites_data(file("empty.txt")));
}

TEST_F(SiteFilesTest, PurchasesLine)
{
    auto s = site_new();
    // The expected lists stand for tabs 3 to 6 in that order. In the last row the parts without a
    // usable tab or number are passed over: x is no tab, 2 is below the range and a is no number.
    // The good part after them is still read.
    const std::pair<const char*, std::vector<std::vector<int32_t>>> rows[] = {
        {"_", {{}, {}, {}, {}}},
        {"", {{}, {}, {}, {}}},
        {"4=3,1;9=0,1", {{}, {3, 1}, {}, {}}},
        {"3=0,2,5,1;5=1,1", {{0, 2, 5, 1}, {}, {1, 1}, {}}},
        {"6=;x=1;3=a;2=1,1;;6=7,7", {{}, {}, {}, {7, 7}}},
    };
    for (const auto& [text, want] : rows) {
        // The lists are emptied before each row, so no result can be left over from the row
        // before.
        for (auto& b : s->buys)
            b.clear();
        read_buys(*s, Str(wide_from_utf8(text)));
        for (int32_t tab = 3; tab <= 6; ++tab)
            EXPECT_EQ(s->buys[size_t(tab)], want[size_t(tab - 3)]) << text << " tab " << tab;
    }
    for (auto& b : s->buys)
        b.clear();
    // An empty set of purchases is written as "_", which the first row above reads back as empty.
    EXPECT_EQ(u8(buys_text(*s)), "_");
    s->buys[3] = {0, 2, 5, 1};
    s->buys[5] = {1, 1};
    EXPECT_EQ(u8(buys_text(*s)), "3=0,2,5,1;5=1,1");
}

// One fixture per version row of the data file, with the values each yields.
TEST_F(SiteFilesTest, EveryOlderVersionRow)
{
    // One old save: the version, the file's text and what site 1 must hold after the read.
    struct row_t {
        int32_t ver;
        const char* text;
        int32_t visit;
        uint32_t flags;
        int32_t pop, rel, gold, lyr_max;
        std::vector<int32_t> npcs, jobs;
    };
    const row_t rows[] = {
        // 46: the month lines are read when the day allows, even for a town never visited.
        {46, "c\n1 500 30 70\n2,3\n4\n9\n4=0,1\n", 0, 0, 500, 0, 70, 0, {2, 3}, {4}},
        // 37-45: ten numbers; d bit 1 drops the bank and resets the dungeon; g bit 0 a bank,
        // bit 8 an adventurers' guild; then the town line, three skipped, npcs (41+), month lines.
        {45, "c\n1\n5 0 0 0 2 2 8 257 7 1\n6 700 40 -20 1e12\nx\ny\nz\n8,9\n11\n_\n2\np\nq\nextra\n", 5,
         sf_bank | sf_dgn_reset | sf_adv_guild | sf_visited | sf_owned, 700, -20, 1000000000, 7, {8, 9}, {11}},
        {40, "c\n1\n5 0 0 0 0 1 0 0 3 0\n3 200 10 5 nan\nx\ny\nz\n11\n_\n0\n", 5, sf_evt_state, 200, 5, 0, 3, {}, {11}},
        // 9-36: six numbers; e bit 1 visited.
        {20, "c\n1\n0 0 0 0 4 2\n3 90 10 0 12.7\nx\ny\nz\n", 0, sf_visited | sf_maps_new, 90, 0, 12, 0, {}, {}},
        // 8 and older: the whole flags, kept for towns.
        {8, "c\n1\n0 0 0 0 4098\n3 90 10 0 5\nx\ny\nz\n", 0, 4098, 90, 0, 5, 0, {}, {}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.ver);
        // The list is always built as version 49; the row's own version is set only afterwards, so
        // it affects the data file alone.
        save_ver = 49;
        ASSERT_TRUE(gen_list("1 2 0 1 1\n", 1));
        ASSERT_EQ(sites_all().size(), 1u);
        // Version 46 reads the month lines of a town never visited while the month is the first.
        game_day = r.ver == 46 ? 5 : 31;
        save_ver = r.ver;
        put("o.txt", r.text);
        ASSERT_TRUE(read_sites_data(file("o.txt")));
        const wsite_t& s = at(1);
        EXPECT_EQ(s.last_visit, r.visit);
        EXPECT_EQ(s.flags, r.flags);
        EXPECT_EQ(s.pop, r.pop);
        EXPECT_EQ(s.relation, r.rel);
        // Gold is read as a real number and then brought into range: 1e12 is held at 1000000000,
        // nan becomes 0 and 12.7 loses its fraction.
        EXPECT_EQ(s.gold, r.gold);
        EXPECT_EQ(s.lyr_max, r.lyr_max);
        // Version 40 comes before the npcs line was added, so its 11 must end up in jobs and not
        // here.
        EXPECT_EQ(s.npcs, r.npcs);
        EXPECT_EQ(s.jobs, r.jobs);
    }
    // A gap in the table is skipped with its lines; the next record still reads.
    save_ver = 49;
    ASSERT_TRUE(gen_list("1 2 0 1 1\n3 2 0 5 5\n", 3));
    // Id 2 has no site, but its record still has a second line. If that line were not skipped too,
    // "1,2" would be taken for the start of the next record and site 3 would be misread.
    put("g.txt", "c\n2 9 9 9\n1,2\n3 800 1 2\n4,5\n");
    ASSERT_TRUE(read_sites_data(file("g.txt")));
    EXPECT_EQ(at(3).pop, 800);
    EXPECT_EQ(at(3).npcs, (std::vector<int32_t>{4, 5}));
    // The values of the missing site must not slip into a neighbour.
    EXPECT_EQ(at(1).pop, 0);
}

TEST_F(SiteFilesTest, OldPerSiteFile)
{
    ASSERT_TRUE(gen_list("4 5 0 1 1\n", 4));
    // The file's name is made of the world's id and the site's id, here 1_4.txt.
    wld_id = 1;
    wsite_t& s = *sites_by_id()[4];
    EXPECT_TRUE(read_site_old_file(s, file("sites/"))) << "a missing file is fine";
    put("sites/1_4.txt", "flags=14\nex_builds=771\nreached_lyr=3\nlyred_upd=2\n[map_cfg]\nlyrs=4\nsz=32x24\nmobs=5,6\n"
                         "mob_flags=9\nboss=drake\n");
    // The old file's flags are added to those already set, unlike the information file, which
    // replaces them. sf_visited is set here to show that it survives.
    s.flags = sf_visited;
    EXPECT_TRUE(read_site_old_file(s, file("sites/")));
    // 14 has three bits set and 771, which is 0x303, has four; together they account for the seven
    // flags that join sf_visited.
    EXPECT_EQ(s.flags, sf_visited | sf_occupied | sf_permit | sf_owned | sf_bank | sf_licence | sf_adv_guild |
                           sf_cft_guild);
    EXPECT_EQ(s.lyr_max, 3);
    EXPECT_EQ(s.lyr_upd, 2);
    EXPECT_EQ(s.dgn_loaded, 1);
    // Keys after [map_cfg] go to the dungeon's own configuration, so lyrs=4 is kept apart from
    // reached_lyr=3, which went to lyr_max.
    EXPECT_EQ(s.dgn_cfg.lyrs, 4);
    EXPECT_EQ(s.dgn_cfg.w, 32);
    EXPECT_EQ(s.dgn_cfg.h, 24);
    EXPECT_EQ(s.dgn_cfg.mobs, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(s.dgn_cfg.mob_flags, 9);
    EXPECT_EQ(std::string(s.dgn_cfg.boss.c_str()), "drake");
}

}  // namespace
