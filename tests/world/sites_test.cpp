// The site registry: lists by kind, look-ups by id with their fallback, the searches with their
// ties and filters on a ten-site fixture, the site under the party, ring cells, owners, entering
// by type and the encounter of a site level.
#include <gtest/gtest.h>

#include "base/rnd.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wmap.h"
#include "world/world_bind.h"
#include "wld_test_util.h"

namespace {

// Gives each test an empty registry and puts back the globals that tests change: the world party
// is copied in SetUp, the level cap when the fixture object is built, and both return in TearDown.
// The shared ten_sites layout and id_of let a table row state the expected site as an id, with 0
// for none.
class SitesTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        wld_pty_ = plyr_wld_pty();
    }
    void TearDown() override
    {
        sites_clear();
        sites_registry_reset();
        site_tables_reset();
        plyr_wld_pty() = wld_pty_;
        pc_lv_max = lv_max_;
        WldTest::TearDown();
    }
    // The ten-site fixture on an open 40 x 20 generated world: id, type, cell.
    static void ten_sites()
    {
        gen_rows(std::vector<std::string>(20, std::string(40, '.')));
        const struct {
            // The row order fixes the ids: the first row becomes site 1, the last site 10. Tests
            // name sites by these ids and rely on the distances between them, so a row moved or
            // inserted breaks expectations throughout.
            int32_t type, x, y;
        } rows[] = {{1, 10, 10}, {2, 20, 10}, {1, 30, 10}, {3, 5, 2},  {4, 10, 14},
                    {5, 12, 10}, {5, 8, 10},  {22, 15, 15}, {14, 2, 18}, {41, 25, 3}};
        for (const auto& r : rows)
            site_create({r.x, r.y}, r.type, 0, Str());
    }
    static int32_t id_of(const wsite_t* s) { return s ? s->id : 0; }

private:
    wld_pty_t wld_pty_;
    int32_t lv_max_ = pc_lv_max;
};

TEST_F(SitesTest, ListsByKindInRegistrationOrder)
{
    ten_sites();
    auto ids = [](const site_list_t& l) {
        std::vector<int32_t> v;
        for (const wsite_t* s : l)
            v.push_back(s->id);
        return v;
    };
    EXPECT_EQ(ids(sites_all()), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // In this fixture type 1 is a village, 2 a city, 3 a capital, 4 a fort, 5 and 41 are dungeons,
    // 22 is a resource and 14 a special site. The town list takes the first three; this one adds
    // the fort.
    EXPECT_EQ(ids(sites_twn_frt()), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(sites_twn()), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(ids(sites_frt()), (std::vector<int32_t>{5}));
    EXPECT_EQ(ids(sites_vlg()), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(ids(sites_cty_cpt()), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(ids(sites_cpt()), (std::vector<int32_t>{4}));
    EXPECT_EQ(ids(sites_cty()), (std::vector<int32_t>{2}));
    EXPECT_EQ(ids(sites_dgn()), (std::vector<int32_t>{6, 7, 10}));
    EXPECT_EQ(ids(sites_res()), (std::vector<int32_t>{8}));
    EXPECT_EQ(ids(sites_spc()), (std::vector<int32_t>{9}));
    EXPECT_TRUE(sites_msc().empty());
    // Ten sites need eleven slots, because a site's id is its index and slot 0 stays null.
    EXPECT_EQ(sites_by_id().size(), 11u);
    EXPECT_EQ(sites_by_id()[0], nullptr);
}

TEST_F(SitesTest, ByIdWithItsFallbacks)
{
    EXPECT_EQ(site_by_id(0), nullptr) << "no city or capital: none";
    ten_sites();
    sites_by_id()[7].reset();  // a gap
    // -1 asks for the current site, and none is set yet, so it gives null. The ids 0, 11, 1000 and
    // -7 name no site in the range 1 to 10 and fall back to site 2, the first city or capital. 7
    // is in range, so its emptied slot gives null without a fallback.
    const std::pair<int32_t, int32_t> rows[] = {{-1, 0}, {0, 2}, {11, 2}, {1000, 2}, {-7, 2}, {3, 3}, {10, 10}, {7, 0}};
    for (const auto& [id, want] : rows)
        EXPECT_EQ(id_of(site_by_id(id)), want) << id;
    site_set_current(sites_by_id()[3].get());
    EXPECT_EQ(id_of(site_by_id(-1)), 3);
    EXPECT_EQ(cur_site_id(), 3);
    EXPECT_TRUE(cur_site_is_town());
    EXPECT_EQ(site_exact(0), nullptr);
    EXPECT_EQ(site_exact(11), nullptr);
}

TEST_F(SitesTest, NearestFirstRegisteredWinsTiesAndFiltersApply)
{
    ten_sites();
    // Sites 6 (12,10) and 7 (8,10) lie two cells from (10,10): the first registered wins.
    EXPECT_EQ(id_of(site_find_nearest({10, 10}, sites_dgn(), 0, 0)), 6);
    EXPECT_EQ(id_of(site_nearest_of_kind({10, 10}, sites_all(), nullptr, sk_dgn, 0)), 6);

    game_day = 61;  // the month began on day 60
    wsite_t& a = *sites_by_id()[6];
    wsite_t& b = *sites_by_id()[7];
    wld_map().explore({8, 10}, 0);
    struct row_t {
        const char* what;
        int32_t filter;
        uint32_t flags;
        std::function<void()> set;
        int32_t want;
    };
    // Site 6 wins the tie whenever it passes, so a 7 shows that the filter turned it away. With
    // the month starting on day 60, a visit on day 59 passes and one on day 60 does not.
    const row_t rows[] = {
        {"1: explored anchors only", sff_explored, 0, [] {}, 7},
        {"2: not the arrival site", sff_not_arrival, 0, [&] { site_set_arrival(&a); }, 7},
        {"4: never visited", sff_unvisited, 0, [&] { a.last_visit = 3; }, 7},
        {"8: last month's visit passes", sff_not_month, 0, [&] { a.last_visit = 59; }, 6},
        {"8: this month's visit fails", sff_not_month, 0, [&] { a.last_visit = 60; }, 7},
        {"0x10: two levels", sff_two_lyrs, 0,
         [&] { site_hooks().dgn_lyr_count = [&](const wsite_t& s) { return &s == &b ? 2 : 1; }; }, 7},
        {"0x20: level not above the party's", sff_level_ok, 0, [&] { a.level = 99; }, 7},
        {"required flags", 0, sf_marked, [&] { b.flags = sf_marked; }, 7},
    };
    for (const row_t& r : rows) {
        // Undoes what the previous row set before r.set() prepares this one; a leftover visit or
        // level on site 6 could otherwise reject it for the wrong reason.
        a.last_visit = 0, a.level = 0, b.flags = 0;
        site_set_arrival(nullptr);
        r.set();
        EXPECT_EQ(id_of(site_find_nearest({10, 10}, sites_dgn(), r.filter, r.flags)), r.want) << r.what;
    }
    const std::vector<int32_t> excl{6, 7};
    // The global holds the address of a local vector, so it must go back to null before the vector
    // dies. With 6 and 7 excluded, dungeon 10 is the only one left.
    site_excl_ids = &excl;
    EXPECT_EQ(id_of(site_find_nearest({10, 10}, sites_dgn(), 0, 0)), 10);
    site_excl_ids = nullptr;
    const site_list_t skip = site_one_list(&a);
    EXPECT_EQ(id_of(site_nearest_of_kind({10, 10}, sites_all(), &skip, sk_dgn, 0)), 7);
    EXPECT_EQ(site_find_nearest({10, 10}, sites_msc(), 0, 0), nullptr);
}

TEST_F(SitesTest, NearestOtherAndRandomNear)
{
    gen_rows(std::vector<std::string>(10, std::string(10, '.')));
    EXPECT_EQ(site_nearest_other(nullptr, sk_twn), nullptr);
    wsite_t* only = site_create({1, 1}, 2, 0, Str());
    EXPECT_EQ(site_nearest_other(only, sk_twn), only) << "the only town is returned itself";
    wsite_t* v = site_create({5, 5}, 1, 0, Str());
    EXPECT_EQ(site_nearest_other(only, sk_twn), v);
    // One site in the radius: taken without a draw.
    const uint32_t st = crt_state();
    // Only the town at (5,5) is within 2 of (5,4). The generator's state, equal before and after,
    // proves that a single candidate costs no random number.
    EXPECT_EQ(site_random_near({5, 4}, 2, sk_twn), v);
    EXPECT_EQ(crt_state(), st);
    // None in the radius: the nearest of the code.
    EXPECT_EQ(site_random_near({0, 0}, 0, sk_twn), only);
    // Both sites are 2 cells off in x and in y: 4 + 4 = 8, within 3 x 3 = 9.
    EXPECT_EQ(sites_in_radius({3, 3}, 3, sk_any).size(), 2u);
    EXPECT_EQ(towns_in_rect({0, 0, 3, 3}).size(), 1u);
}

TEST_F(SitesTest, SiteUnderPartyInBothWorlds)
{
    ten_sites();
    plyr_wld_pty().pt = {5, 3};  // inside the capital's 3 x 3 square at (5, 2)
    EXPECT_EQ(id_of(site_under_party()), 4);
    plyr_wld_pty().pt = {8, 3};
    EXPECT_EQ(site_under_party(), nullptr);

    world_kind = wk_fixed;
    wld_tile_px = 32;
    // The fixed world: only the exact centre pixel of the anchor cell.
    plyr_wld_pty().px = {10 * 32 + 16, 10 * 32 + 16};
    EXPECT_EQ(id_of(site_under_party()), 1);
    // The centre is 10 x 32 + 16 = 336 on both axes; at x = 335 the party is still in the cell but
    // no longer on the site.
    plyr_wld_pty().px = {10 * 32 + 15, 10 * 32 + 16};
    EXPECT_EQ(site_under_party(), nullptr);
    EXPECT_EQ(id_of(site_at_cell({10, 10}, 0)), 1);
}

TEST_F(SitesTest, RingCellsSkipObstaclesAndSites)
{
    gen_rows({
        ".......",
        ".#.....",
        ".......",
        ".......",
        ".......",
    });
    wsite_t* s = site_create({3, 2}, 1, 0, Str());
    site_create({5, 2}, 5, 0, Str());
    // The grid is built after both sites exist, so that it can hold them when the ring cells are
    // asked for.
    world_bind();
    wld_build_site_grid();
    const std::vector<pt_t> ring = site_ring_cells(*s, 0, 1);
    const std::vector<pt_t> want{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}};
    EXPECT_EQ(ring, want);
    // Bounds 1 and 2 give the square ring two cells out: columns 1 to 5, rows 0 to 4. Its corner
    // (1,0) counts, so distance goes by the larger axis and not by a circle.
    const std::vector<pt_t> outer = site_ring_cells(*s, 1, 2);
    EXPECT_EQ(std::count(outer.begin(), outer.end(), pt_t{1, 1}), 0) << "an obstacle is left out";
    EXPECT_EQ(std::count(outer.begin(), outer.end(), pt_t{5, 2}), 0) << "a site's anchor is left out";
    EXPECT_EQ(std::count(outer.begin(), outer.end(), pt_t{1, 0}), 1);
}

TEST_F(SitesTest, OwnersAreTheNearestCityOrCapital)
{
    ten_sites();
    sites_link_owners();
    // Squared distances: village 1 to the city 100, to the capital 89; fort 5: 116 and 169.
    EXPECT_EQ(sites_by_id()[1]->owner, 4);
    // Village 3 is 100 from the city and 25 x 25 + 8 x 8 = 689 from the capital.
    EXPECT_EQ(sites_by_id()[3]->owner, 2);
    EXPECT_EQ(sites_by_id()[5]->owner, 2);
    // The lists mirror the owner fields: city 2 and capital 4 hold the ids they own, in ascending
    // order.
    EXPECT_EQ(sites_by_id()[2]->jurisdictions, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(sites_by_id()[4]->jurisdictions, (std::vector<int32_t>{1}));
    EXPECT_EQ(sites_by_id()[6]->owner, 0) << "a dungeon has no owner";
}

// The world map's set-up links the owners itself when the seam is empty.
TEST_F(SitesTest, TheMapSetUpLinksTheOwnersThroughTheGamesOwnRoad)
{
    wld_map_hooks().link_owners = nullptr;
    ten_sites();
    // Nothing here calls sites_link_owners; the set-up must produce the same owners as the direct
    // call, and for that the sites have to exist beforehand.
    wld_map_setup();
    EXPECT_EQ(sites_by_id()[1]->owner, 4);
    EXPECT_EQ(sites_by_id()[3]->owner, 2);
    EXPECT_EQ(sites_by_id()[2]->jurisdictions, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(sites_by_id()[4]->jurisdictions, (std::vector<int32_t>{1}));
}

TEST_F(SitesTest, NoCitiesLeavesOwnersAtZero)
{
    gen_rows(std::vector<std::string>(5, std::string(5, '.')));
    site_create({1, 1}, 1, 0, Str());
    site_create({3, 3}, 4, 0, Str());
    sites_link_owners();
    for (const wsite_t* s : sites_all())
        EXPECT_EQ(s->owner, 0);
}

TEST_F(SitesTest, EnterByType)
{
    std::string seen;
    site_hooks_t& h = site_hooks();
    // The hooks log their call through the comma operator and then return true. The dungeon hook
    // logs a + b, so 5 shows that both 2 and 3 arrived; the resource hook logs the first argument
    // alone.
    h.enter_town = [&](wsite_t&) { return seen += "town ", true; };
    h.enter_dgn = [&](wsite_t&, int32_t a, int32_t b) { return seen += "dgn" + std::to_string(a + b) + " ", true; };
    h.enter_msc = [&](wsite_t&) { return seen += "msc ", true; };
    h.enter_res = [&](wsite_t&, int32_t a, int32_t) { return seen += "res" + std::to_string(a) + " ", true; };
    const std::pair<int32_t, bool> rows[] = {{1, true},  {4, true},  {5, true},  {44, true}, {8, true},
                                             {59, true}, {22, true}, {37, true}, {14, false}, {38, false}, {70, false}};
    for (const auto& [type, entered] : rows) {
        // An unregistered site is enough, since the type picks the hook. Types 14, 38 and 70 reach
        // none of them and give false.
        auto s = site_new();
        s->type = type;
        EXPECT_EQ(enter_site(*s, 2, 3), entered) << type;
    }
    EXPECT_EQ(seen, "town town dgn5 dgn5 msc msc res2 res2 ");
}

TEST_F(SitesTest, LevelEncounterBuildsBossesAndKeepsTheGenerator)
{
    gen_rows(std::vector<std::string>(5, std::string(5, '.')));
    wsite_t* s = site_create({1, 1}, 22, 0, Str());
    month_pty_lv = 7;
    month_pty_size = 4;
    pc_lv_max = 20;
    EXPECT_EQ(site_lyr_enc_level(10), 5) << "10 x 20 / 40";
    EXPECT_EQ(site_lyr_enc_level(1), 1) << "never below 1";
    EXPECT_EQ(site_lyr_enc_level(0), 7) << "the month's party level";
    pc_lv_max = 2000;
    // 10 x 2000 / 40 would be 500; the result stops at 10, the level passed in.
    EXPECT_EQ(site_lyr_enc_level(10), 10);
    pc_lv_max = 20;
    enc_spec_t spec;
    btl_map_req_t req;
    int32_t map = -1;
    site_lyr_enc_build(*s, 10, spec, req, map);
    EXPECT_EQ(spec.flags & 1u, 1u) << "10 is a multiple of 5";
    EXPECT_EQ(spec.diff, -666666663);
    EXPECT_EQ(req.tpl, 1210);
    EXPECT_EQ(req.flags, 64);
    EXPECT_EQ(map, 0);
    crt_srand(4242);
    const uint32_t st = crt_state();
    site_lyr_enc_build(*s, 0, spec, req, map);
    EXPECT_EQ(map, 1) << "level 0 fights on the current map";
    // 0 is divisible by 5 too, yet the bit stays clear: the multiple-of-5 rule leaves level 0 out.
    EXPECT_EQ(spec.flags & 1u, 0u);
    EXPECT_EQ(crt_state(), st) << "the encounter's draws leave the generator as found";
    site_lyr_enc_build(*s, 7, spec, req, map);
    EXPECT_EQ(spec.flags & 1u, 0u);
}

}  // namespace
