// Tests of random characters: the portrait keys as rows, the catalogue built from a folder, the
// portrait picks on a small catalogue, names, profession categories, the follower choices, and
// random characters made from the bundled data.
#include "units/make/u_random_pcs.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <set>

#include "base/kv_doc.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "rules/cls.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "units/record/u_unit.h"
#include "u_bundled_gen_fixture.h"
#include "u_save_text.h"

namespace u_rand_pc_test {

using ints = std::vector<int32_t>;

// ---- Portrait keys ----

// The numbers of a portrait record: race, look or class, sub-look, variant, gender, category, pc_ok.
std::array<int32_t, 7> nums(const pc_portrait_t& p)
{
    return {p.n_race, p.n_kind, p.n_sub, p.n_var, p.gender, p.n_cat, p.pc_ok};
}

// A stem and what parse_pc_key makes of it.
struct pc_key_row_t {
    const char16_t* stem;  // file stem
    bool ok;               // a pc portrait key
    int32_t race, kind, sub, var, gender, pc_ok;
};

// Prints a row as its stem in the test listings.
void PrintTo(const pc_key_row_t& r, std::ostream* os) { *os << '"' << u8(Str(r.stem)) << '"'; }

class PcKeyRows : public testing::TestWithParam<pc_key_row_t> {};

TEST_P(PcKeyRows, ParsesTheStem)
{
    const pc_key_row_t& r = GetParam();
    pc_portrait_t p;
    p.n_cat = 77;  // a refused stem leaves the record as it was
    // Only a character portrait names its race; anything else counts as race 1.
    EXPECT_EQ(portrait_race(Str(r.stem)), r.ok && r.pc_ok ? r.race : 1);
    ASSERT_EQ(parse_pc_key(Str(r.stem), p), r.ok);
    if (!r.ok) {
        EXPECT_EQ(p.n_cat, 77);
        EXPECT_TRUE(p.stem.empty());
        return;
    }
    EXPECT_EQ(p.stem, Str(r.stem));
    EXPECT_EQ(nums(p), (std::array<int32_t, 7>{r.race, r.kind, r.sub, r.var, r.gender, 0, r.pc_ok}));
}

// A refused stem.
constexpr pc_key_row_t no(const char16_t* stem) { return {stem, false, 0, 0, 0, 0, 0, 0}; }

INSTANTIATE_TEST_SUITE_P(
    Stems, PcKeyRows,
    testing::Values(pc_key_row_t{u"0010_11_01", true, 10, 1, 1, 1, 1, 1},
                    pc_key_row_t{u"0050_13_02", true, 50, 1, 3, 2, 0, 1},
                    pc_key_row_t{u"0010_30_44", true, 10, 3, 0, 44, 0, 1},
                    pc_key_row_t{u"0010_123_7", true, 10, 2, 3, 7, 1, 1},
                    pc_key_row_t{u"7999_11_01", true, 7999, 1, 1, 1, 1, 1},
                    pc_key_row_t{u"8000_11_01", true, 8000, 1, 1, 1, 1, 0},
                    pc_key_row_t{u"2147483647_1_1", true, 2147483647, 0, 1, 1, 1, 0},
                    no(u"99999999999_1_1"), no(u"0010_11"), no(u"0010_1a_01"), no(u"0010_11_01_02"),
                    no(u"0010_00_01"), no(u"0000_11_01"), no(u"_11_01"), no(u"0010__01"), no(u"0010_11_"),
                    no(u""), no(u"0010"), no(u"-10_11_01"), no(u"0010_11_01 "), no(u"0010_11_01_b")));

TEST(ProfCat, SkillsByCategory)
{
    const std::pair<int32_t, ints> rows[] = {
        {3004, {3004, 3035, 3003, 3005, 3033}},
        {3010, {3010, 3007, 4002, 4014}},
        {3020, {3020, 3000, 4006}},
        {4040, {4040, 4050, 4060, 4003, 4004}},
        {0, {3001, 0, -3004, 4041, 1}},
    };
    for (const auto& [cat, skls] : rows)
        for (int32_t s : skls) EXPECT_EQ(prof_cat(s), cat) << "skill " << s;
}

// ---- The catalogue and the picks ----

// The fixture races: 10 and 3 have portraits; 12 counts as 3; 4's base race 5 has none, its
// major race 3 has; 6 takes 3's pictures; 7's base is 3; 8 has nothing to fall back on.
constexpr const char* cat_races_src = R"(
races = { [10] = { k = 'hum', t = 1 }, [3] = { k = 'elf', t = 1 }, [12] = { k = 'wood', t = 1, major = 3 },
  [4] = { k = 'deep', t = 1, base = 5, major = 3 }, [5] = { k = 'dwarf', t = 1 },
  [6] = { k = 'img', t = 1, img_race = 3 }, [7] = { k = 'based', t = 1, base = 3 }, [8] = { k = 'lone', t = 1 } }
u_names_f = 'Ann; Bea'
u_names_m = 'Carl;Dan;;Ed'
s_unnamed = 'Nobody'
)";

// Catalogue test: the fixture races and names, a catalogue entered stem by stem, every table of
// the catalogue emptied afterwards.
class RandPcCatTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_fol_ = npc_rand_hooks();
        portraits_reset();
        races_reset();
        ASSERT_TRUE(run(cat_races_src));
        load_races();
        name_lists_init();
    }
    void TearDown() override
    {
        portraits_reset();
        races_reset();
        npc_rand_hooks() = saved_fol_;
        LuaTest::TearDown();
    }
    // The race-10 and race-3 portraits of the pick rows.
    static void add_pcs()
    {
        for (const char16_t* s : {u"0010_11_01", u"0010_11_02", u"0010_12_01", u"0010_16_01", u"0010_17_02",
                                  u"0010_19_01", u"0010_13_01", u"0010_20_01", u"0010_30_02", u"0003_11_01",
                                  u"0003_20_02"})
            portraits_add_pc(Str(s));
    }
    // The stems picked over seeds 1..n.
    template <class Pick>
    static std::set<std::string> picks(Pick pick, int n = 60)
    {
        std::set<std::string> out;
        for (int seed = 1; seed <= n; ++seed) {
            rnd_seed(seed);
            out.insert(u8(pick().stem));
        }
        return out;
    }

private:
    npc_rand_hooks_t saved_fol_;
};

TEST_F(RandPcCatTest, NameListsAndRandomNames)
{
    EXPECT_EQ(name_lists[0], (std::vector<Str>{Str(u"Ann"), Str(u"Bea")}));
    EXPECT_EQ(name_lists[1], (std::vector<Str>{Str(u"Carl"), Str(u"Dan"), Str(u"Ed")}));
    EXPECT_EQ(name_lists[2],
              (std::vector<Str>{Str(u"Carl"), Str(u"Dan"), Str(u"Ed"), Str(u"Ann"), Str(u"Bea")}));
    std::set<std::string> drawn;
    for (int seed = 1; seed <= 60; ++seed) {
        rnd_seed(seed);
        drawn.insert(u8(rand_name(2)));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Ann", "Bea", "Carl", "Dan", "Ed"}));
    for (int32_t bad : {3, -1, std::numeric_limits<int32_t>::min()}) EXPECT_EQ(u8(rand_name(bad)), "Nobody");

    // A list of one name gives it; an empty list gives the unnamed text.
    sc.close();
    sc.lua_ex_t::open();
    ASSERT_TRUE(run("u_names_f = 'Solo'\n u_names_m = ' ; '\n s_unnamed = 'Nobody'"));
    name_lists_init();
    EXPECT_EQ(u8(rand_name(0)), "Solo");
    EXPECT_TRUE(name_lists[1].empty());
    EXPECT_EQ(u8(rand_name(1)), "Nobody");
    EXPECT_EQ(u8(rand_name(2)), "Solo");
}

TEST_F(RandPcCatTest, CatalogueFromTheImageFolders)
{
    for (const char* f : {"gfx/pc_sprites/0010_11_02.jpg", "gfx/pc_sprites/0010_11_01.png",
                          "gfx/pc_sprites/0010_11_01.jpg", "gfx/pc_sprites/0003_20_02.png",
                          "gfx/pc_sprites/8000_11_01.png", "gfx/pc_sprites/0010_11.png", "gfx/pc_sprites/abc.png",
                          "gfx/pc_sprites/0010_12_01.txt", "gfx/npc2_sprites/25_3004_10_2.png",
                          "gfx/npc2_sprites/25_3004_10_2.jpg", "gfx/npc2_sprites/25_3004_10_2_b.png",
                          "gfx/npc2_sprites/25_3010_27_1.png", "gfx/npc2_sprites/25_3004_10_4.png",
                          "gfx/npc2_sprites/23_3010_10_1.png", "gfx/npc2_sprites/1_2_3.png",
                          "gfx/npc2_sprites/25_x_10_1.png", "gfx/npc2_sprites/25_3010_99999999999_1.png"})
        prog.write(f, "");
    debug_capture_t cap;
    portraits_init();

    std::vector<std::string> r10;
    for (const pc_portrait_t& p : pc_portraits[10]) r10.push_back(u8(p.stem));
    EXPECT_EQ(r10, (std::vector<std::string>{"0010_11_01", "0010_11_02"}));
    ASSERT_EQ(pc_portraits[3].size(), 1u);
    EXPECT_EQ(pc_portraits.count(8000), 0u) << "race 8000 is not below 8000";
    EXPECT_EQ(pc_portraits.size(), 2u);

    ASSERT_EQ(npc_portraits[25].size(), 3u);
    const pc_portrait_t& w = npc_portraits[25][0];
    EXPECT_EQ(u8(w.stem), "25_3004_10_2");
    // Class 25, no sub-look, variant 2 (female), category 3004, race 10, not a pc portrait.
    EXPECT_EQ(nums(w), (std::array<int32_t, 7>{10, 25, 0, 2, 0, 3004, 0}));
    ASSERT_EQ(npc_portraits[23].size(), 1u);
    EXPECT_EQ(npc_portraits.size(), 2u);
    EXPECT_EQ(prof_races, (std::map<int32_t, ints>{{3004, {10}}, {3010, {27}}}));
    EXPECT_TRUE(cap.has(u"25_x_10_1")) << cap.all();
    EXPECT_TRUE(cap.has(u"25_3010_99999999999_1")) << cap.all();
    // The name lists are read with the catalogue.
    EXPECT_EQ(name_lists[2].size(), 5u);
}

TEST_F(RandPcCatTest, TheRaceWhosePicturesAreUsed)
{
    add_pcs();
    const std::pair<int32_t, int32_t> rows[] = {{10, 10}, {3, 3},  {12, 3}, {4, 3},    {6, 3},
                                                 {7, 3},   {8, 10}, {0, 10}, {999, 10}};
    for (const auto& [race, want] : rows)
        for (int seed = 1; seed <= 20; ++seed) {
            rnd_seed(seed);
            EXPECT_EQ(pick_pc_portrait(race, 0, 0, gender_any).n_race, want) << "race " << race;
        }
}

// A pick by build, class and gender on race 10's portraits, and the stems it may give.
struct pick_row_t {
    int32_t bld, cls, gender;
    std::set<std::string> stems;  // what the picks may give
};

TEST_F(RandPcCatTest, PicksByBuildThenClassThenAny)
{
    add_pcs();
    const std::set<std::string> all{"0010_11_01", "0010_11_02", "0010_12_01", "0010_16_01", "0010_17_02",
                                    "0010_19_01", "0010_13_01", "0010_20_01", "0010_30_02"};
    const pick_row_t rows[] = {
        {1, 0, 2, {"0010_11_01", "0010_11_02"}},
        {51, 0, 2, {"0010_11_01", "0010_11_02"}},
        {82, 0, 0, {"0010_11_02"}},
        {1, 9, 1, {"0010_11_01"}},
        {2, 0, 2, {"0010_13_01"}},
        {81, 0, 1, {"0010_13_01"}},
        {3, 0, 2, {"0010_12_01"}},
        {41, 0, 2, {"0010_12_01"}},
        {4, 0, 2, {"0010_16_01", "0010_17_02"}},
        {42, 0, 0, {"0010_17_02"}},
        {5, 0, 2, {"0010_20_01", "0010_30_02"}},
        {10, 0, 0, {"0010_30_02"}},
        {71, 0, 1, {"0010_20_01"}},
        {61, 0, 2, {"0010_19_01"}},
        // No build fits: the class decides.
        {11, 3, 2, {"0010_20_01", "0010_30_02"}},
        {2, 1, 0, {"0010_11_02", "0010_17_02"}},
        {0, 2, 1, {"0010_20_01"}},
        {-2, 8, 0, {"0010_11_02", "0010_17_02"}},
        // Neither fits: any portrait of the race.
        {61, 0, 0, all},
        {0, 12, 2, all},
        {0, 0, 2, all},
    };
    for (const pick_row_t& r : rows) {
        const auto got = picks([&] { return pick_pc_portrait(10, r.bld, r.cls, r.gender); });
        if (r.stems.size() > 2)
            EXPECT_GE(got.size(), 5u) << "build " << r.bld << " class " << r.cls << ": a uniform pick";
        for (const std::string& s : got)
            EXPECT_TRUE(r.stems.count(s)) << "build " << r.bld << " class " << r.cls << " gave " << s;
    }
    for (int seed = 1; seed <= 10; ++seed) {
        rnd_seed(seed);
        const Str stem = pc_portrait_stem(10, 0, 0, gender_any);
        rnd_seed(seed);
        EXPECT_EQ(stem, pick_pc_portrait(10, 0, 0, gender_any).stem);
    }
}

TEST_F(RandPcCatTest, NoPortraitOfTheFallbackRaceGivesNoRecord)
{
    // Nothing at all, and then portraits of race 3 only, which a race without a chain cannot use.
    for (int pass = 0; pass < 2; ++pass) {
        rnd_seed(5);
        EXPECT_TRUE(pick_pc_portrait(8, 1, 1, gender_any).stem.empty());
        EXPECT_TRUE(pick_npc_portrait(25, 3004, 10, gender_any).stem.empty());
        unit_t u;
        u.race = 8;
        u.img = Str(u"old");
        pc_face(u);
        EXPECT_TRUE(u.img.empty()) << "the placeholder sprite shows";
        EXPECT_TRUE(u.face.empty());
        ASSERT_TRUE(u.gender == 0 || u.gender == 1);
        EXPECT_NE(std::find(name_lists[u.gender].begin(), name_lists[u.gender].end(), u.name),
                  name_lists[u.gender].end());
        portraits_add_pc(Str(u"0003_11_01"));
    }
}

TEST_F(RandPcCatTest, PcFaceSetsGenderNameAndPictures)
{
    add_pcs();
    unit_t u;
    u.race = 10;
    u.bld = 61;
    pc_face(u);
    EXPECT_EQ(u8(u.img), "pc_sprites/0010_19_01");
    EXPECT_EQ(u8(u.face), "pc_faces_rd/0010_19_01");
    EXPECT_EQ(u.gender, 1);
    EXPECT_NE(std::find(name_lists[1].begin(), name_lists[1].end(), u.name), name_lists[1].end());
}

TEST_F(RandPcCatTest, NpcPicksAndProfessionRaces)
{
    for (const char16_t* s : {u"25_3004_10_2", u"25_3004_10_1", u"25_3010_27_1", u"23_3010_10_1", u"25_3004_10_2_b",
                              u"25_3004_10_2", u"25_3004_10", u"25_3004_10_1_1"})
        portraits_add_npc(Str(s));
    ASSERT_EQ(npc_portraits[25].size(), 3u);
    EXPECT_EQ(prof_races, (std::map<int32_t, ints>{{3004, {10}}, {3010, {27}}}));

    // An npc pick and the stems it may give.
    struct row_t {
        int32_t cls, skl, race, gender;
        std::set<std::string> stems;
    };
    const row_t rows[] = {
        {25, 3033, 10, 0, {"25_3004_10_2"}},
        {25, 3004, 10, 1, {"25_3004_10_1"}},
        {99, 3007, 27, 2, {"25_3010_27_1"}},
        {23, 4002, 10, 2, {"23_3010_10_1"}},
        {23, 3033, 27, 2, {"23_3010_10_1"}},
        {25, 3001, 10, 2, {"25_3004_10_2", "25_3004_10_1", "25_3010_27_1"}},
    };
    for (const row_t& r : rows) {
        const auto got = picks([&] { return pick_npc_portrait(r.cls, r.skl, r.race, r.gender); });
        EXPECT_EQ(got.size() > 1, r.stems.size() > 1) << "class " << r.cls << " skill " << r.skl;
        for (const std::string& s : got) EXPECT_TRUE(r.stems.count(s)) << "class " << r.cls << " gave " << s;
    }
}

TEST_F(RandPcCatTest, FollowerLevelsAndChoices)
{
    for (int seed = 1; seed <= 40; ++seed) {
        rnd_seed(seed);
        npc_choice_t a, b;
        follower_set(a, 25, 3004, 12);
        EXPECT_GE(a.lv, 1);
        EXPECT_LE(a.lv, 3);
        EXPECT_EQ(a.mark, 1);
        EXPECT_EQ(a.cls, 25);
        EXPECT_EQ(a.skl, 3004);
        follower_set(b, 7, 0, 2);
        EXPECT_GE(b.lv, 1);
        EXPECT_LE(b.lv, 5);
        const int32_t hi = rand_follower_lv(std::numeric_limits<int32_t>::max());
        EXPECT_GE(hi, std::numeric_limits<int32_t>::max() - 3);
        EXPECT_EQ(rand_follower_lv(std::numeric_limits<int32_t>::min()), 1);
    }
}

TEST_F(RandPcCatTest, FollowerRaceByProfession)
{
    for (const char16_t* s : {u"25_3004_10_2", u"25_3010_27_1", u"25_3010_27_3", u"25_4040_5_2"})
        portraits_add_npc(Str(s));
    races_npc_rd = {10, 60, 27, 8, 5, 10, 40, 6};
    int skl_calls = 0;
    npc_rand_hooks().mk_skls = [&](npc_choice_t& f) {
        ++skl_calls;
        EXPECT_EQ(f.race, 0) << "the skills come before the race";
        f.skls = {f.skl};
    };
    // A follower's class and skill, and the race it must get.
    struct row_t {
        int32_t cls, skl, race;
    };
    // Category 3010 holds race 27 only; 3020 has no portraits: race 10 alone; 4040's race 5.
    const row_t rows[] = {{25, 3007, 27}, {25, 3020, 10}, {7, 4050, 5}};
    for (const row_t& r : rows)
        for (int seed = 1; seed <= 20; ++seed) {
            rnd_seed(seed);
            npc_choice_t f;
            follower_init(f, r.cls, r.skl, 4);
            EXPECT_EQ(f.race, r.race) << "skill " << r.skl;
            EXPECT_EQ(f.skls, ints{r.skl});
            EXPECT_TRUE(u8(f.img).starts_with("npc2_sprites/25_")) << u8(f.img);
            EXPECT_EQ(u8(f.face), "npc2_faces/" + u8(f.img).substr(13));
            EXPECT_NE(std::find(name_lists[f.gender].begin(), name_lists[f.gender].end(), f.name),
                      name_lists[f.gender].end());
        }
    EXPECT_EQ(skl_calls, 60);

    // A profession race missing from the weighted list: race 10 with weight 1.
    races_npc_rd = {40, 6};
    rnd_seed(3);
    npc_choice_t g;
    follower_init(g, 25, 3004, 1);
    EXPECT_EQ(g.race, 10);
    // Class 23 is mostly human, whatever the profession (3010's race being 27).
    races_npc_rd = {27, 1};
    int humans = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        rnd_seed(seed);
        npc_choice_t e;
        follower_init(e, 23, 3007, 3);
        humans += e.race == 10 ? 1 : 0;
        EXPECT_TRUE(e.race == 10 || e.race == 27) << e.race;
    }
    EXPECT_GT(humans, 60);
    EXPECT_LT(humans, 100);
    races_npc_rd.clear();
}

TEST_F(RandPcCatTest, FollowerFromItsSeedKeepsTheOuterSequence)
{
    for (const char16_t* s : {u"25_3004_10_2", u"25_3004_10_1", u"25_3004_10_3", u"25_3004_10_4"})
        portraits_add_npc(Str(s));
    races_npc_rd = {10, 1};
    const auto run_once = [](int32_t seed, npc_choice_t& f) {
        rnd_seed(99);
        rnd();
        f.cls = 25;
        f.skl = 3004;
        f.seed = seed;
        follower_unit(f);
        return rnd();
    };
    npc_choice_t a, b, c, z1, z2;
    const int after_a = run_once(1234, a), after_b = run_once(1234, b), after_c = run_once(4321, c);
    // Seed 0 is a seed like any other, not the clock.
    rnd_clock_fix(1000);
    run_once(0, z1);
    rnd_clock_fix(777777);
    run_once(0, z2);
    rnd_clock_reset();
    EXPECT_EQ(z1.name, z2.name);
    EXPECT_EQ(z1.img, z2.img);
    EXPECT_EQ(a.race, 10);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.img, b.img);
    EXPECT_EQ(a.gender, b.gender);
    // The draw after the follower follows the sequence before it, not the follower's seed.
    EXPECT_EQ(after_a, after_b);
    EXPECT_EQ(after_a, after_c);
    // A follower whose race is chosen is left alone.
    npc_choice_t done;
    done.race = 27;
    done.name = Str(u"Kept");
    follower_unit(done);
    EXPECT_EQ(done.race, 27);
    EXPECT_EQ(u8(done.name), "Kept");
    races_npc_rd.clear();
}

// ---- Random characters from the bundled data ----

// Bundled random-character test: the bundled rules and sprites, the catalogue built from them.
class RandPcBundledTest : public UBundledGenTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        open_bundled({"pc_sprites"});
        portraits_init();
    }
    void TearDown() override
    {
        portraits_reset();
        UBundledGenTest::TearDown();
    }
    // The minimum level of a race for a random character.
    static int32_t min_lv(int32_t race)
    {
        const race_t& r = race_by_id(race);
        return race_lv_adj_eff(r) + race_hd_eff(r) + 1;
    }

};

TEST_F(RandPcBundledTest, SeededTwiceGivesTheSameFittingCharacter)
{
    ASSERT_FALSE(races_pc_rd.empty());
    ASSERT_FALSE(pc_portraits[10].empty()) << "the bundled sprites make the catalogue";
    for (int32_t lv : {1, 5, 20})
        for (int seed : {1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "level " << lv << " seed " << seed);
            rnd_seed(seed);
            const std::unique_ptr<unit_t> a = make_rand_pc(lv, 0, 0);
            rnd_seed(seed);
            const std::unique_ptr<unit_t> b = make_rand_pc(lv, 0, 0);
            EXPECT_EQ(save_text(*a), save_text(*b));

            bool listed = false;
            for (size_t i = 0; i + 1 < races_pc_rd.size(); i += 2) listed |= races_pc_rd[i] == a->race;
            EXPECT_TRUE(listed) << "race " << a->race;
            EXPECT_LE(min_lv(a->race), lv);
            EXPECT_GE(a->lv, std::max(min_lv(a->race), 1));
            EXPECT_LE(a->lv, lv);
            EXPECT_EQ(u_bld_by_id(a->bld).cls, a->cls) << "build " << a->bld;
            EXPECT_NE(std::find(pc_blds.begin(), pc_blds.end(), a->bld), pc_blds.end());
            EXPECT_TRUE(std::find(clss_core.begin(), clss_core.end(), a->cls) != clss_core.end() ||
                        a->cls == race_by_id(a->race).fav_cls)
                << "class " << a->cls;
            const std::vector<int32_t>& barred = race_by_id(a->race).no_rd_clss;
            EXPECT_EQ(std::find(barred.begin(), barred.end(), a->cls), barred.end());
            EXPECT_TRUE(u8(a->img).starts_with("pc_sprites/")) << u8(a->img);
            EXPECT_EQ(u8(a->face), "pc_faces_rd/" + u8(a->img).substr(11));
            EXPECT_FALSE(a->name.empty());
            EXPECT_EQ(a->kind, 2);
        }
}

// A learned skill waits for a teacher: a random level-1 rogue starts without one, whatever its
// build ranks (build 82 is a ready-made character's too).
TEST_F(RandPcBundledTest, ARandomRogueStartsWithoutALearnedSkill)
{
    std::set<int32_t> blds;
    for (int seed = 1; seed <= 400 && blds.count(82) == 0; ++seed) {
        rnd_seed(seed);
        const std::unique_ptr<unit_t> u = make_rand_pc(1, 0, 0);
        if (u->cls != 4) continue;
        blds.insert(u->bld);
        for (const auto& [id, e] : u->skls)
            EXPECT_EQ(skl_get(id).flags & skl_f_learned, 0) << "seed " << seed << " build " << u->bld << " skill " << id;
    }
    EXPECT_EQ(blds.count(82), 1u) << "no rogue of build 82 came";
}

TEST_F(RandPcBundledTest, ChanceFlagsAndLevelsOutsideTheRaces)
{
    rnd_seed(8);
    EXPECT_EQ(make_rand_pc(3, 100, 0)->bld, bld_none);
    rnd_seed(8);
    EXPECT_GT(make_rand_pc(3, 0, 0)->bld, 0);

    // Flag 1: the experience of the level only, the same character otherwise.
    rnd_seed(11);
    const std::unique_ptr<unit_t> a = make_rand_pc(20, 0, 0);
    ASSERT_GT(a->lv, 2);
    rnd_seed(11);
    const std::unique_ptr<unit_t> x = make_rand_pc(20, 0, rpc_xp_only);
    EXPECT_EQ(x->race, a->race);
    EXPECT_EQ(x->bld, a->bld);
    EXPECT_EQ(x->name, a->name);
    EXPECT_EQ(x->xp, a->xp);
    EXPECT_EQ(x->lv, 1);

    // No race allows level 0: nothing is chosen.
    rnd_seed(4);
    const std::unique_ptr<unit_t> none = make_rand_pc(0, 0, 0);
    EXPECT_EQ(none->race, 0);
    EXPECT_EQ(none->cls, 0);
    EXPECT_EQ(none->bld, 0);
    EXPECT_LE(none->lv, 1);
}

TEST_F(RandPcBundledTest, WithoutPortraitsTheCharacterStillComes)
{
    portraits_reset();
    rnd_seed(2);
    const std::unique_ptr<unit_t> u = make_rand_pc(5, 0, 0);
    EXPECT_TRUE(u->img.empty());
    EXPECT_TRUE(u->face.empty());
    EXPECT_EQ(u8(u->name), u8(get_text(u"s_unnamed").n)) << "the name lists went with the catalogue";
    EXPECT_GT(u->race, 0);
}

}  // namespace u_rand_pc_test
