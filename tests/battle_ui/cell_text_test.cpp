// The cell text: its exact mark-up for tile names over ground, nameless tiles, pass icons, cover
// and concealment colours in battle, unexplored cells and the travel time on a generated world.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_mode.h"
#include "app/scene.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "battle_ui/cell_text.h"
#include "maps/loc_tile.h"
#include "maps/pass_tbl.h"
#include "maps/tmap.h"

namespace cell_text_test {

class CellText : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run("s_terr_unkn = 'Unexplored land'\n"
                        "s_time_consume = 'Time to cross'\n"
                        "s_hours = 'hours'\n"
                        "s_hours_1 = 'hour'\n"
                        "passs = { [1] = { k = 'road', n = 'Road' } }\n"));
        pass_tables_reset();
        auto add = [&](int32_t id, const char16_t* name, int32_t mov, int32_t flags) {
            tile2_t& t = tiles[id];
            t.n = name;
            t.mov = mov;
            t.flags = flags;
        };
        add(1201, u"Grass", 2, 0x0);
        add(1350, u"Oak", 3, 0x1000 | 0x400 | 0x4000);
        add(1351, u"Hidden oak", 5, 0x8 | 0x800 | 0x2000);
        add(1352, u"Rubble", 4, 0x400 | 0x8000);
        add(1353, u"Wall", 6, 0x0);
        old_ = loc_tile_hook_set([this](int32_t id) -> const tile2_t* {
            auto it = tiles.find(id);
            return it == tiles.end() ? nullptr : &it->second;
        });
        map.resize({8, 8}, 0);
        map.ground.reset(8, 8, 0);
    }
    void TearDown() override
    {
        loc_tile_hook_set(old_);
        pass_tables_reset();
        scene_kind = kind_;
        game_mode = mode_;
        world_kind = world_kind_t(adv2_);
        cell_text_hooks() = {};
        LuaTest::TearDown();
    }
    // The cell text of (3, 4) with a tile over a ground.
    std::string text_of(int32_t ground, int32_t tile, bool explored = true)
    {
        map.ground.at(3, 4) = ground;
        map.tiles.at(3, 4) = tile;
        Str out(u"old text");
        tmap_cell_text(out, map, {3, 4}, explored);
        return utf8_from_wcs(out.view());
    }

    std::map<int32_t, tile2_t> tiles;  // the tile table of the test
    loc_map_t map;                     // an 8 x 8 local map with a ground layer

private:
    loc_tile_lookup_t old_;
    int32_t kind_ = scene_kind;
    game_mode_t mode_ = game_mode;
    int adv2_ = world_kind;
};

TEST_F(CellText, NamesAndPassIcons)
{
    struct row_t {
        const char* name;
        int32_t ground, tile;
        const char* want;
    };
    const row_t rows[] = {
        {"ground under a tile", 1201, 1350, "<r><c=tb>[003,004]</c> Grass/Oak <ico=ico/pass_2></r>"},
        {"nameless tile over a ground: the slash goes",
         1201, 1351, "<r><c=tb>[003,004]</c> Grass <ico=ico/pass_4></r>"},
        {"nameless tile alone: the blank goes", 0, 1351, "<r><c=tb>[003,004]</c> <ico=ico/pass_4></r>"},
        {"ground equal to the tile", 1201, 1201, "<r><c=tb>[003,004]</c> Grass <ico=ico/pass_1></r>"},
        {"no ground", 0, 1352, "<r><c=tb>[003,004]</c> Rubble <ico=ico/pass_3></r>"},
        {"obstacle", 1201, 1353, "<r><c=tb>[003,004]</c> Grass/Wall <ico=ico/pass_x></r>"},
        {"unexplored", 1201, 1350, "<r><c=tb>[003,004]</c> Unexplored land <ico=ico/pass_unkn></r>"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text_of(r.ground, r.tile, std::string(r.name) != "unexplored"), r.want) << r.name;
}

TEST_F(CellText, CoverAndConcealmentInBattle)
{
    scene_kind = 7;
    struct row_t {
        const char* name;
        int32_t ground, tile;
        const char* tail;
    };
    const row_t rows[] = {
        // 0x1000 wins over 0x400; 0x4000 the middle colour
        {"heavy cover, some concealment", 0, 1350,
         "Oak <ico=ico/pass_2><ico=ico/cvr c=#ffc0392b><ico=ico/cnc c=#ffd35400></r>"},
        // the ground's flags join the tile's: 0x800 | 0x400, 0x8000 | 0x2000
        {"flags joined over the ground", 1352, 1351,
         "Rubble <ico=ico/pass_4><ico=ico/cvr c=#ffd35400><ico=ico/cnc c=#ffc0392b></r>"},
        {"no flags", 0, 1201, "Grass <ico=ico/pass_1></r>"},
    };
    for (const auto& r : rows) {
        const std::string t = text_of(r.ground, r.tile);
        const size_t at = t.find("[003,004]</c> ");
        ASSERT_NE(at, std::string::npos) << r.name;
        EXPECT_EQ(t.substr(0, 3), "<r>") << r.name;
        EXPECT_EQ(t.substr(at + 14), r.tail) << r.name;
    }
    // outside battle the same cell has no cover icons
    scene_kind = 2;
    EXPECT_EQ(text_of(0, 1350), "<r><c=tb>[003,004]</c> Oak <ico=ico/pass_2></r>");
}

TEST_F(CellText, RoadAndTravelTimeOnAGeneratedWorld)
{
    scene_kind = 1;
    game_mode = gm_adv;
    world_kind = wk_generated;
    cell_text_hooks().wld_road_grid = [](pt_t c) { return c.x == 3; };
    cell_text_hooks().wld_cell_hours = [](pt_t) { return 7; };
    EXPECT_EQ(text_of(0, 1201),
              "<r><c=tb>[003,004]</c> Grass - Road <ico=ico/pass_1>\n<c=a>Time to cross: </c>7 hours</r>");
    // one hour is singular
    cell_text_hooks().wld_cell_hours = [](pt_t) { return 1; };
    EXPECT_EQ(text_of(0, 1201),
              "<r><c=tb>[003,004]</c> Grass - Road <ico=ico/pass_1>\n<c=a>Time to cross: </c>1 hour</r>");
    // an obstacle takes no time to show
    EXPECT_EQ(text_of(0, 1353), "<r><c=tb>[003,004]</c> Wall - Road <ico=ico/pass_x></r>");
    // a fixed world shows neither
    world_kind = wk_fixed;
    EXPECT_EQ(text_of(0, 1201), "<r><c=tb>[003,004]</c> Grass <ico=ico/pass_1></r>");
    // without the world's hooks: no road, no time
    world_kind = wk_generated;
    cell_text_hooks() = {};
    EXPECT_EQ(text_of(0, 1201), "<r><c=tb>[003,004]</c> Grass <ico=ico/pass_1></r>");
}

}  // namespace cell_text_test
