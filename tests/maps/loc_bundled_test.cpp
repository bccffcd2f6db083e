// The bundled local map data: it loads without a message, every tile a template names exists or
// is a group with members, and every bundled template makes maps that keep the generator's promises.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/rnd.h"
#include "maps/grid_gen.h"
#include "maps/loc_gen.h"
#include "maps/pass_tbl.h"
#include "maps_test_util.h"
#include "loc_bundled.h"
#include "rules/enc.h"
#include "rules/enc_scripted.h"
#include "scenes/dgn_walk.h"
#include "support/hook_census_gen.h"

namespace {

class LocBundledTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        dev = loc_bundled_load(prog.path());
    }
    void TearDown() override
    {
        loc_bundled_drop();
        crt_srand(1);
        rnd_last = 0;
        LuaTest::TearDown();
    }
    // A tile a template names: a tile of the table, or a group with members.
    static bool names_tiles(int32_t id)
    {
        std::vector<int32_t> members;
        if (loc_tile_group(id, members))
            return !members.empty();
        return loc_tiles().count(id) != 0;
    }

    std::string dev;           // developer output of the loading
    hook_state_guard_t hooks;  // every hook, put back afterwards
};

TEST_F(LocBundledTest, LoadsCleanAndNamesOnlyRealTiles)
{
    EXPECT_EQ(dev, "");
    EXPECT_GE(loc_tiles().size(), 30u);
    for (int32_t role : {4010, 4011, 4020, 4021, 4100, 4101, 4102, 4103})
        EXPECT_EQ(loc_tiles().count(role), 1u) << role;
    int32_t entries = 0;
    for (const auto& [id, t] : loc_tiles()) {
        EXPECT_FALSE(t.n.empty()) << id;
        entries += t.op >= 3020 && t.op <= 3023;
    }
    EXPECT_EQ(entries, 4);
    // Every group has members: the bundled wood, stone and ore items each have a tile.
    for (int32_t code : {8100, 8110, 8111, 8112, 8120, 8121, 8122, 8130, 8131, 8132, 8140, 8141, 8142}) {
        std::vector<int32_t> m;
        ASSERT_TRUE(loc_tile_group(code, m));
        EXPECT_FALSE(m.empty()) << code;
    }
    std::vector<int32_t> salt;
    loc_tile_group(8141, salt);
    EXPECT_NE(std::find(salt.begin(), salt.end(), 1330), salt.end()) << "rock salt is a low raw material";
    int32_t all_flags = 0;
    for (const auto& [id, p] : loc_map_tpls()) {
        all_flags |= p.flags;
        EXPECT_TRUE(names_tiles(p.grnd)) << id;
        if (p.flags & (lgf_bordered | lgf_cave))
            EXPECT_TRUE(names_tiles(p.bdr)) << id;
        for (const auto* list : {&p.grnds, &p.walls, &p.noiss, &p.bdrs})
            for (const pt_t& pair : *list)
                EXPECT_TRUE(names_tiles(pair.x)) << "template " << id << " names " << pair.x;
    }
    EXPECT_EQ(all_flags, 0x1 | 0x2 | 0x4 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x100000 | 0x200000);
    for (int32_t id : {1, 9000})
        EXPECT_EQ(loc_map_tpls().count(id), 1u) << id;
    EXPECT_FALSE(loc_btl_maps_bsc().empty());
    EXPECT_FALSE(loc_btl_maps_adv().empty());
    for (const auto* list : {&loc_btl_maps_bsc(), &loc_btl_maps_adv()})
        for (int32_t id : *list)
            EXPECT_EQ(loc_map_tpls().count(id), 1u) << id;
    const pt_t range = loc_level_range(6);
    EXPECT_EQ(show_pts({range}), "(1,8)");
    for (int32_t lv = range.x; lv <= range.y; ++lv)
        EXPECT_EQ(loc_map_tpls().count(loc_level_tpl(6, lv)), 1u) << lv;
}

TEST_F(LocBundledTest, FrenchTileNames)
{
    loc_bundled_drop();
    dev = loc_bundled_load(prog.path(), "fr");
    EXPECT_EQ(dev, "");
    EXPECT_EQ(loc_tile_by_id(1000).n, Str(u"Herbe"));
    EXPECT_EQ(loc_tile_by_id(4021).n, Str(u"Sortie"));
    for (const auto& [id, t] : loc_tiles())
        EXPECT_FALSE(t.n.empty()) << id;
}

// What every generated map keeps: no empty cell, known tiles only, one walkable region with 0x1,
// exactly one of each placed way, and hidden traps with 0x4000.
void expect_promises(const loc_map_t& m, const std::string& what)
{
    const int32_t f = m.params.flags;
    for (const grid_t* g : {&m.tiles, &m.ground})
        for (int32_t y = 0; y < g->h; ++y)
            for (int32_t x = 0; x < g->w; ++x)
                ASSERT_EQ(loc_tiles().count(g->at(x, y)), 1u) << what << ": cell " << x << "," << y << " holds "
                                                            << g->at(x, y);
    if (f & lgf_connect) {
        grid_t open;
        tmap_open_grid(m, open);
        EXPECT_EQ(grid_label_regions(open), 1) << what;
    }
    const struct {
        int32_t flag, tile;
    } ways[] = {{lgf_region_a, 4010}, {lgf_region_b, 4011}, {lgf_beside_a, 4020}, {lgf_beside_b, 4021}};
    for (const auto& w : ways)
        EXPECT_EQ(grid_count(m.tiles, w.tile), (f & w.flag) ? 1 : 0) << what << ": tile " << w.tile;
    for (int32_t t : {4020, 4021})
        for (pt_t c : grid_cells_eq(m.tiles, t))
            EXPECT_TRUE(tmap_tile_touches(m, c, m.params.bdr)) << what << ": " << t << " beside the border";
    if (f & lgf_scatter)
        EXPECT_GE(grid_count(m.tiles, 4103), 10) << what;
}

TEST_F(LocBundledTest, EveryTemplateOverSeedsKeepsThePromises)
{
    const sz_t sizes[] = {{24, 12}, {40, 20}, {16, 16}};
    for (const auto& [id, tpl] : loc_map_tpls())
        for (const sz_t sz : sizes)
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                debug_capture_t cap;
                crt_srand(seed * 7919u + uint32_t(id));
                loc_map_t m;
                loc_map_make(m, id, sz.w, sz.h, 0);
                const std::string what = "template " + std::to_string(id) + " " + std::to_string(sz.w) + "x" +
                                         std::to_string(sz.h) + " seed " + std::to_string(seed);
                EXPECT_TRUE(cap.lines.empty()) << what << ": " << cap.all();
                expect_promises(m, what);
                if (HasFatalFailure())
                    return;
            }
}

TEST_F(LocBundledTest, SiteLevelsAndBattleMaps)
{
    for (int32_t lv = 1; lv <= 8; ++lv) {
        loc_map_t m;
        loc_map_make_level(m, {17, 6}, lv);
        expect_promises(m, "site level " + std::to_string(lv));
        EXPECT_EQ(m.params.sz, (sz_t{24, 12}));
    }
    for (int32_t lv : {1, 6, 12}) {
        loc_gen_hooks().pty_lv = [lv] { return lv; };
        crt_srand(uint32_t(lv));
        loc_map_t m;
        const sz_t sz = rand_btl_map_sz();
        btl_map_make(m, sz.w, sz.h, -1, 0);
        expect_promises(m, "battle map, party level " + std::to_string(lv));
    }
}

// Every site type that opens a local map (the resource sites, 22 to 37) has its own level list, and
// every level of it, over several months and sites, is made whole with a way in for the party.
TEST_F(LocBundledTest, EveryLocalMapSiteTypeHasLevelsWithAWayIn)
{
    for (int32_t type = 22; type <= 37; ++type) {
        const pt_t range = loc_level_range(type);
        EXPECT_EQ(range.x, 1) << "type " << type << " starts at level 1";
        for (int32_t lv = range.x; lv <= range.y; ++lv) {
            const int32_t tpl = loc_level_tpl(type, lv);
            ASSERT_NE(tpl, 9000) << "type " << type << " level " << lv << " has a template";
            for (int32_t day : {0, 30, 60}) {
                loc_gen_hooks().game_day = [day] { return day; };
                for (int32_t site = 1; site <= 3; ++site) {
                    debug_capture_t cap;
                    loc_map_t m;
                    loc_map_make_level(m, {site, type}, lv);
                    const std::string what = "type " + std::to_string(type) + " level " + std::to_string(lv) + " day " +
                                             std::to_string(day) + " site " + std::to_string(site);
                    EXPECT_TRUE(cap.lines.empty()) << what << ": " << cap.all();
                    expect_promises(m, what);
                    pt_t at{-10, -15};
                    EXPECT_TRUE(m.find_entry(at)) << what << ": no way in";
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
}

// Every battle map the game asks for by number is a bundled template: a missing one gives a map of
// tile 0, a bare grid with no ground under the units.
TEST_F(LocBundledTest, BattleMapsAskedForByNumberHaveGroundEverywhere)
{
    struct ask_t {
        int32_t tpl, flags;
        std::string what;
    };
    std::vector<ask_t> asks = {{dgn_btl_tpl, dgn_btl_flags, "a dungeon room's fight"},
                               // The monsters of a site's level below the surface.
                               {1210, 64, "a site level's fight"}};
    for (const char* key : {enc_key_story1, enc_key_story2, enc_key_spikes, enc_key_banker, enc_key_test}) {
        enc_spec_t spec;
        btl_map_req_t req;
        ASSERT_TRUE(enc_fill_scripted(spec, req, StrA(key), 1, 4)) << key;
        asks.push_back({req.tpl, req.flags, std::string("the scripted fight ") + key});
    }
    for (const ask_t& a : asks) {
        EXPECT_EQ(loc_map_tpls().count(a.tpl), 1u) << a.what << " asks for template " << a.tpl;
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            crt_srand(seed * 31u + uint32_t(a.tpl));
            const sz_t sz = rand_btl_map_sz();
            loc_map_t m;
            btl_map_make(m, sz.w, sz.h, a.tpl, a.flags);
            expect_promises(m, a.what + " seed " + std::to_string(seed));
            if (HasFatalFailure())
                return;
        }
    }
    // The room's fight is walled in.
    crt_srand(5);
    loc_map_t room;
    btl_map_make(room, 20, 16, dgn_btl_tpl, dgn_btl_flags);
    for (int32_t y = 0; y < room.tiles.h; ++y)
        for (int32_t x = 0; x < room.tiles.w; ++x)
            if (x == 0 || y == 0 || x == room.tiles.w - 1 || y == room.tiles.h - 1)
                EXPECT_EQ(loc_tile_by_id(room.tiles.at(x, y)).mov, pass_obst) << "edge cell " << x << "," << y;
}

}  // namespace
