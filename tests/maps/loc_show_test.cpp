// The tile pictures of local maps, and the frame that shows four generated maps cell by cell: a
// field (plain), a clearing (bordered), a cave and a battle window cut out of the field. The frame
// is written as PNG only when OMBRATH_LOC_MAPS_PNG names a file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/draw_fixture.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "maps/grid_gen.h"
#include "maps/loc_gen.h"
#include "loc_bundled.h"
#include "support/hook_census_gen.h"

namespace {

class LocShowTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        cwd_ = std::filesystem::current_path();
        dev = loc_bundled_load(prog.path());
    }
    void TearDown() override
    {
        loc_bundled_drop();
        crt_srand(1);
        rnd_last = 0;
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        DrawTest::TearDown();
    }
    // Draws a map at (x0, y0) with cells of cs pixels: the ground picture, then the tile's when it
    // differs; the piece of each cell varies with its place.
    static void draw_map(const loc_map_t& m, int x0, int y0, int cs)
    {
        for (int32_t y = 0; y < m.tiles.h; ++y)
            for (int32_t x = 0; x < m.tiles.w; ++x) {
                const rect_t r{x0 + x * cs, y0 + y * cs, cs, cs};
                const size_t v = size_t(x * 7 + y * 13);
                const int32_t g = m.ground.at(x, y), t = m.tiles.at(x, y);
                for (int32_t id : {g, t}) {
                    const tile_set_t& s = loc_tile_set(id);
                    if (!s.pieces.empty())
                        s.pieces[v % s.pieces.size()].draw(r, 0xFFFFFFFF);
                    if (t == g)
                        break;
                }
            }
    }

    std::string dev;  // developer output of the loading

private:
    hook_state_guard_t hooks_;      // every hook, put back afterwards
    std::filesystem::path cwd_;     // working folder before the scripts moved it
};

TEST_F(LocShowTest, PictureCachesKeepWhatTheyFound)
{
    const tile_set_t& a = loc_tile_anim_set(1000);
    EXPECT_EQ(a.pieces.size(), 32u) << "4 x 8 quarter pieces";
    EXPECT_EQ(&loc_tile_anim_set(1000), &a);
    const tile_set_t& s = loc_tile_set(1000);
    EXPECT_EQ(s.cols, 4);
    EXPECT_EQ(s.pieces.size(), 4u);
    tex_t* t = loc_tile_tex(1000);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(loc_tile_tex(1000), t);
    EXPECT_EQ(s.pieces[0].texture, t);
    // A tile without pictures: no texture, and its sets are cut from the placeholder.
    EXPECT_EQ(loc_tile_tex(1999), nullptr);
    EXPECT_EQ(loc_tile_tex(1999), nullptr);
    EXPECT_FALSE(loc_tile_set(1999).pieces.empty());
    // Every bundled tile has both pictures.
    for (const auto& [id, tile] : loc_tiles()) {
        EXPECT_NE(loc_tile_tex(id), nullptr) << id;
        EXPECT_TRUE(image_exists(str_fmt(u"loc_tiles/%d_a", id))) << id;
    }
}

TEST_F(LocShowTest, FourGeneratedMaps)
{
    EXPECT_EQ(dev, "");
    crt_srand(20261214);
    loc_map_t field, clearing, cave, window;
    loc_map_make(field, 1, 40, 20, lgf_wide);
    loc_map_make(clearing, 2, 24, 12, lgf_beside_b);
    loc_map_make(cave, 3, 24, 24, 0);
    // The party stands on the field; the battle is cut out around it.
    const std::vector<pt_t> open = grid_cells_eq(field.tiles, field.params.grnd);
    ASSERT_FALSE(open.empty());
    const pt_t party = open[open.size() / 2];
    std::array<pt_t, 2> starts = {party, pt_t{party.x + 3, party.y - 2}};
    loc_gen_hooks().cur_loc_map = [&field] { return &field; };
    loc_gen_hooks().loc_party_cell = [party] { return party; };
    loc_gen_hooks().btl_start_cells = [&starts] { return &starts; };
    loc_map_cut_btl(window);
    ASSERT_EQ(window.params.sz, (sz_t{16, 16}));

    clear_screen(0xFF101214);
    draw_map(field, 8, 8, 16);
    draw_map(clearing, 664, 8, 16);
    draw_map(cave, 8, 344, 16);
    draw_map(window, 416, 344, 24);
    for (pt_t c : starts)
        fill_rect({416 + c.x * 24 + 8, 344 + c.y * 24 + 8, 8, 8}, c == starts[0] ? 0xFF40E040 : 0xFFE04040);
    // Pictures were drawn: the field's first cell is no longer the background.
    EXPECT_NE(pixel(8 + 8, 8 + 8), 0xFF101214u);
    EXPECT_NE(pixel(416 + 12, 344 + 12), 0xFF101214u);
    if (const char* out = std::getenv("OMBRATH_LOC_MAPS_PNG"))
        ASSERT_TRUE(save_frame_png(str_from_utf8(out)));
}

}  // namespace
