// The world mini-map's rules without windows: sizes by world kind and rows, the scale, the icon
// size cycle, which sites and parties get which icon, the toggles and keys, the icons menu's
// choices, and the integer helpers of the local map's minimap.
#include <gtest/gtest.h>

#include <climits>

#include "app/game_mode.h"
#include "app/scene.h"
#include "maps/map_vp.h"
#include "world/sites.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace wld_mm_test {

// Checks the mini-map's rules by setting the globals they read (world kind, scene kind, rows,
// option words) and comparing what comes back. Where a function returns a reference to the active
// setting, the tests compare addresses, so two settings with equal values can't be confused. The
// cases share those globals, so the fixture copies them when it is constructed, before SetUp, and
// puts them back in its destructor. SetUp and TearDown reset the mini-map state around each case,
// and TearDown also clears the sites.
class WldMm : public ::testing::Test {
protected:
    void SetUp() override { mm_reset(); }
    void TearDown() override
    {
        mm_reset();
        sites_clear();
    }

private:
    // Kept as a plain int and cast back to the enum in the destructor. The initialisers here run
    // at construction, so they hold the values from before SetUp's mm_reset.
    int adv2_ = world_kind;
    int32_t kind_ = scene_kind, cols_ = wld_cols, rows_ = wld_rows, cfg_ = wmm_cfg, max_ = wmm_max_icos,
            isz1_ = wmm_isz_1, isz_ = wmm_isz, iszm_ = wmm_isz_max, x1_ = wld_mm_x_1, xt_ = wld_mm_x_t,
            xs_ = wld_mm_x_s, xm_ = wld_mm_x_m, xl_ = wld_mm_x_l, xh_ = wld_mm_x_h;

public:
    // gtest destroys the fixture after TearDown, so these assignments come last and win over
    // anything the reset there writes.
    ~WldMm() override
    {
        world_kind = world_kind_t(adv2_);
        scene_kind = kind_;
        wld_cols = cols_;
        wld_rows = rows_;
        wmm_cfg = cfg_;
        wmm_max_icos = max_;
        wmm_isz_1 = isz1_;
        wmm_isz = isz_;
        wmm_isz_max = iszm_;
        wld_mm_x_1 = x1_;
        wld_mm_x_t = xt_;
        wld_mm_x_s = xs_;
        wld_mm_x_m = xm_;
        wld_mm_x_l = xl_;
        wld_mm_x_h = xh_;
    }
};

// Each side is cells x percent / 100, rounded down: 128 x 240 / 100 = 307 and 64 x 240 / 100 =
// 153. A negative percentage gives an empty size, not a negative one.
TEST_F(WldMm, NormalSizeIsCellsTimesPercent)
{
    struct row_t {
        int32_t cols, rows, pct, w, h;
    };
    const row_t rows[] = {
        {128, 64, 240, 307, 153},  // the fixed world at its default
        {128, 64, 100, 128, 64},   // one pixel per cell
        {128, 64, 0, 0, 0},
        {200, 300, 70, 140, 210},
        {333, 101, 130, 432, 131},  // integer division
        // An edited percentage: 64-bit products, kept at the int32 limit.
        {100000, 100000, INT32_MAX, INT32_MAX, INT32_MAX},
        {128, 64, -50, 0, 0},
        {0, 0, 240, 0, 0},
    };
    for (const row_t& r : rows) {
        const sz_t s = minimap_size_normal(r.cols, r.rows, r.pct);
        EXPECT_EQ(s.w, r.w) << r.cols << "x" << r.rows << " at " << r.pct;
        EXPECT_EQ(s.h, r.h) << r.cols << "x" << r.rows << " at " << r.pct;
    }
}

// The map keeps its proportions within the screen's width and its height less 112. For 300 x 400
// cells on 1920 x 1080, the height is 1080 - 112 = 968 and the width 968 x 300 / 400 = 726.
// Without columns, rows or room in height, the size is 0 x 0.
TEST_F(WldMm, MaximisedSizeFitsUnderTheHeaderAboveTheBottomBar)
{
    struct row_t {
        int32_t cols, rows, sw, sh, w, h;
    };
    const row_t rows[] = {
        {128, 64, 1280, 800, 1280, 640},   // wide map: the screen's width
        {100, 100, 1280, 800, 688, 688},   // square map: 800 - 112 high
        {300, 400, 1920, 1080, 726, 968},  // tall map
        {128, 0, 1280, 800, 0, 0},         // a map without rows (saved maximised, at start-up)
        {0, 64, 1280, 800, 0, 0},
        {128, 64, 1280, 100, 0, 0},        // a screen lower than the bars
    };
    for (const row_t& r : rows) {
        const sz_t s = minimap_size_max(r.cols, r.rows, {r.sw, r.sh});
        EXPECT_EQ(s.w, r.w) << r.cols << "x" << r.rows << " on " << r.sw << "x" << r.sh;
        EXPECT_EQ(s.h, r.h) << r.cols << "x" << r.rows << " on " << r.sw << "x" << r.sh;
    }
}

// Kind 0 uses one setting whatever the rows. Kind 1 picks by rows, with 100, 150, 200 and 300 as
// the last row count of their bands, so both sides of each limit are tried.
TEST_F(WldMm, PercentageSettingByWorldKindAndRows)
{
    struct row_t {
        int gen;
        int32_t rows;
        const int32_t* setting;
    };
    const row_t rows[] = {
        {0, 64, &wld_mm_x_1},   {0, 400, &wld_mm_x_1}, {1, 1, &wld_mm_x_t},   {1, 100, &wld_mm_x_t},
        {1, 101, &wld_mm_x_s},  {1, 150, &wld_mm_x_s}, {1, 151, &wld_mm_x_m}, {1, 200, &wld_mm_x_m},
        {1, 201, &wld_mm_x_l},  {1, 300, &wld_mm_x_l}, {1, 301, &wld_mm_x_h}, {1, 5000, &wld_mm_x_h},
    };
    for (const row_t& r : rows) {
        world_kind = world_kind_t(r.gen);
        wld_rows = r.rows;
        EXPECT_EQ(&minimap_pct_setting(), r.setting) << "world " << r.gen << ", " << r.rows << " rows";
    }
    // Enlarging changes the active setting only, and asks for a new layout and the size notice.
    world_kind = wk_generated;
    // 180 rows fall in the 151 to 200 band, so wld_mm_x_m is the active setting and wld_mm_x_l
    // stands for one that must stay as it is.
    wld_rows = 180;
    wld_mm_x_m = 100;
    wld_mm_x_l = 70;
    mm_state().layout_dirty = 0;
    minimap_add_pct(10);
    EXPECT_EQ(wld_mm_x_m, 110);
    EXPECT_EQ(wld_mm_x_l, 70);
    EXPECT_EQ(mm_state().layout_dirty, 1);
    EXPECT_EQ(mm_state().size_notice, 1);
    // Adding 10 here would pass the int32 limit, so the sum has to stop at INT32_MAX instead of
    // wrapping to a negative percentage.
    wld_mm_x_m = INT32_MAX - 5;
    minimap_add_pct(10);
    EXPECT_EQ(wld_mm_x_m, INT32_MAX);
}

// In the first case the height decides: 153 / 64 = 2.39 is less than 307 / 128 = 2.40. A map
// without columns or rows, or an empty area, gives 1.0 rather than a division by zero or a zero
// scale.
TEST_F(WldMm, ScaleIsTheSmallerAxisOrOne)
{
    EXPECT_DOUBLE_EQ(minimap_scale_for({0, 48, 307, 153}, 128, 64), 153.0 / 64);
    EXPECT_DOUBLE_EQ(minimap_scale_for({0, 48, 200, 400}, 100, 100), 2.0);
    EXPECT_DOUBLE_EQ(minimap_scale_for({0, 48, 100, 100}, 0, 64), 1.0);
    EXPECT_DOUBLE_EQ(minimap_scale_for({0, 48, 100, 100}, 128, 0), 1.0);
    EXPECT_DOUBLE_EQ(minimap_scale_for({0, 48, 0, 0}, 128, 64), 1.0);
}

// Sizes grow by 4, and 32 or anything larger goes back to 8. INT32_MAX shows that the step does
// not overflow on an edited value.
TEST_F(WldMm, IconSizeCyclesFromEightToThirtyTwo)
{
    const std::pair<int32_t, int32_t> steps[] = {{16, 20}, {20, 24}, {24, 28}, {28, 32}, {32, 8},
                                                 {8, 12},  {1000, 8}, {INT32_MAX, 8}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(minimap_icon_step(from), to) << from;
    // The active size: maximised, else by world kind.
    wmm_isz_1 = 12;
    wmm_isz = 16;
    wmm_isz_max = 24;
    wmm_cfg = 0;
    world_kind = wk_fixed;
    EXPECT_EQ(&minimap_icon_size(), &wmm_isz_1);
    world_kind = wk_generated;
    EXPECT_EQ(&minimap_icon_size(), &wmm_isz);
    EXPECT_EQ(&minimap_icon_word(), &wmm_cfg);
    // Maximising switches both the icon size and the word that holds the icon bits, so each view
    // keeps its own choices.
    minimap_toggle_max();
    EXPECT_EQ(&minimap_icon_size(), &wmm_isz_max);
    EXPECT_EQ(&minimap_icon_word(), &wmm_max_icos);
}

// The second number is the bit of the icon word that shows the type; 0 means no icon, which also
// covers types outside the table such as -1 and 80.
TEST_F(WldMm, SiteTypesAndTheirIconBits)
{
    const std::pair<int32_t, int32_t> rows[] = {
        {3, 1},  {2, 2},  {1, 3},  {4, 4},  {5, 5},  {7, 5},  {40, 5}, {44, 5}, {22, 6}, {37, 6},
        {8, 7},  {13, 7}, {50, 7}, {59, 7}, {14, 0}, {21, 0}, {38, 0}, {39, 0}, {45, 0}, {49, 0},
        {60, 0}, {79, 0}, {0, 0},  {-1, 0}, {80, 0},
    };
    for (const auto& [type, bit] : rows)
        EXPECT_EQ(minimap_type_bit(type), bit) << "type " << type;
    wsite_t s;
    s.type = 40;
    EXPECT_TRUE(minimap_site_shown(s, 1 << 5));
    // 0x7FFE has bits 1 to 14 set, so here only the bit of type 40 is off.
    EXPECT_FALSE(minimap_site_shown(s, 0x7FFE & ~(1 << 5)));
    s.type = 15;  // a farm never has an icon
    // -1 sets every bit, bit 0 included, so the refusal can't come from a cleared bit.
    EXPECT_FALSE(minimap_site_shown(s, -1));
}

// Unknown kinds, here 0 and 99, fall back to the monster icon.
TEST_F(WldMm, PartyIconsByKind)
{
    const std::pair<int32_t, std::u16string> rows[] = {
        {1, u"wld/_ta_mon"}, {2, u"wld/_ta_anm"}, {3, u"wld/_ta_npc"}, {4, u"wld/_ta_adv"},
        {5, u"wld/_ta_adv"}, {6, u"wld/_ta_anm"}, {0, u"wld/_ta_mon"}, {99, u"wld/_ta_mon"},
    };
    for (const auto& [tp, name] : rows)
        EXPECT_EQ(std::u16string(minimap_pty_icon(tp)), name) << "kind " << tp;
}

// Kinds 1 and 3 to 6 use this mini-map outright. Kind 2 depends on the current site, so the loop
// expects false for it before a site is made current.
TEST_F(WldMm, InUseBySceneKindAndTheLocalMapsSite)
{
    for (int32_t k = 0; k <= 9; ++k) {
        scene_kind = k;
        EXPECT_EQ(minimap_in_use(), k >= 1 && k <= 6 && k != 2) << "kind " << k;
    }
    scene_kind = 2;
    wsite_t* s = site_create({3, 3}, 25, 0, Str());
    ASSERT_NE(s, nullptr);
    site_set_current(s);
    EXPECT_TRUE(minimap_in_use());
    // Unset before TearDown clears the sites, so the test does not leave a current site behind.
    site_set_current(nullptr);
}

TEST_F(WldMm, TogglesFlipTheirBitsAndAskForUpdates)
{
    wmm_cfg = 0x3C07FFE;
    // The bits do not follow the order of the kinds: kind 4 has bit 23 and kind 2 has bit 25. The
    // starting word has all four set.
    const std::pair<int32_t, int32_t> kinds[] = {{1, 22}, {4, 23}, {3, 24}, {2, 25}};
    for (const auto& [kind, bit] : kinds) {
        scene_kind = kind;
        mm_state().vis_dirty = 0;
        minimap_toggle_shown();
        EXPECT_EQ(wmm_cfg, int32_t(0x3C07FFE ^ (1u << bit))) << "kind " << kind;
        EXPECT_EQ(mm_state().vis_dirty, 1);
        // Toggles back, so the next kind starts from the same word.
        minimap_toggle_shown();
    }
    // Kind 7 has no bit of its own, so the word must not change.
    scene_kind = 7;
    minimap_toggle_shown();
    EXPECT_EQ(wmm_cfg, 0x3C07FFE);

    mm_state().layout_dirty = mm_state().vis_dirty = 0;
    minimap_toggle_max();
    EXPECT_TRUE(minimap_is_max());
    EXPECT_EQ(mm_state().layout_dirty, 1);
    EXPECT_EQ(mm_state().vis_dirty, 1);
}

TEST_F(WldMm, KeysOnRelease)
{
    scene_kind = 1;
    wmm_cfg = 0x3C07FFE;
    minimap_on_key({UI_KEY_DOWN, 'n'});
    EXPECT_EQ(wmm_cfg, 0x3C07FFE);
    minimap_on_key({UI_KEY_UP, 'n'});
    // Scene kind 1 keeps its shown state in bit 22; the press before it changed nothing, as only
    // the release counts.
    EXPECT_EQ(wmm_cfg, int32_t(0x3C07FFE & ~(1u << 22)));
    minimap_on_key({UI_KEY_UP, 'm'});
    EXPECT_TRUE(minimap_is_max());
    // While maximised N does nothing; Tab flips back.
    const int32_t before = wmm_cfg;
    minimap_on_key({UI_KEY_UP, 'n'});
    EXPECT_EQ(wmm_cfg, before);
    minimap_on_key({UI_KEY_UP, 9});
    EXPECT_FALSE(minimap_is_max());
}

// -1 turns on bits 1 to 14, -2 turns them off, and 1 to 14 flips that one bit. Bits 22 to 25 hold
// the shown states in the same word and must survive each choice.
TEST_F(WldMm, IconsMenuChoicesChangeTheActiveWord)
{
    wmm_cfg = 0x3C00000;
    wmm_max_icos = 0x7FFE;
    minimap_icons_choice(-1);
    EXPECT_EQ(wmm_cfg, 0x3C07FFE);
    minimap_icons_choice(5);
    EXPECT_EQ(wmm_cfg, int32_t(0x3C07FFE & ~(1u << 5)));
    minimap_icons_choice(0);   // cancelled
    minimap_icons_choice(15);  // not an icon bit
    EXPECT_EQ(wmm_cfg, int32_t(0x3C07FFE & ~(1u << 5)));
    minimap_icons_choice(-2);
    EXPECT_EQ(wmm_cfg, 0x3C00000);
    EXPECT_EQ(wmm_max_icos, 0x7FFE);
    // Maximised, the choices go to the maximised view's word.
    minimap_toggle_max();
    minimap_icons_choice(14);
    EXPECT_EQ(wmm_max_icos, int32_t(0x7FFE & ~(1u << 14)));
    // Bit 20 is the maximised flag set by the toggle; the icon bits of the normal word stay off.
    EXPECT_EQ(wmm_cfg, int32_t(0x3C00000 | (1u << 20)));
}

TEST_F(WldMm, IconRectangleCentresTheActiveSizeOnTheCell)
{
    // The area and scale are set directly, so no layout is needed: the cell lands at 1000 + 10 x
    // 2.4 = 1024 and 48 + 5 x 2.4 = 60, and half the icon size is taken off each.
    mm_state().area = {1000, 48, 307, 153};
    mm_state().scale = 2.4;
    wmm_cfg = 0;
    world_kind = wk_generated;
    wmm_isz = 16;
    const rect_t r = minimap_icon_rect({10, 5});
    EXPECT_EQ(r.x, 1024 - 8);
    EXPECT_EQ(r.y, 60 - 8);
    EXPECT_EQ(r.w, 16);
    EXPECT_EQ(r.h, 16);
    wmm_isz = 15;  // integer halving
    EXPECT_EQ(minimap_icon_rect({10, 5}).x, 1024 - 7);
    // A negative size gives an empty rectangle.
    wmm_isz = -20;
    EXPECT_EQ(minimap_icon_rect({10, 5}).w, 0);
}

TEST_F(WldMm, IntegerMinimapOutlineAndCentring)
{
    // The origin is 1000, 0, each cell is 4 pixels, and the map is drawn 10 and 20 pixels into the
    // area.
    const mm_xform_t xf{1000, 0, 200, 200, 4, 10, 20};
    const rect_t r = minimap_view_rect_i(xf, {5, 6, 10, 8}, {40, 30});
    EXPECT_EQ(r.x, 5 * 4 + 10 + 1000);
    EXPECT_EQ(r.y, 6 * 4 + 20);
    EXPECT_EQ(r.w, 40);
    EXPECT_EQ(r.h, 32);
    // A view that covers the whole map has no outline.
    EXPECT_EQ(minimap_view_rect_i(xf, {0, 0, 40, 30}, {40, 30}).w, 0);
    // One row short of the whole map is enough to bring the outline back.
    EXPECT_GT(minimap_view_rect_i(xf, {0, 0, 40, 29}, {40, 30}).w, 0);

    map_vp_t vp;
    ASSERT_TRUE(vp.setup(32, {40, 30}, {0, 0, 320, 320}));
    // A press in the area centres the view on the cell under it: (1030 + 4 x 20 + 2 - 1010) / 4 = 20.
    EXPECT_TRUE(minimap_on_msg_i({UI_LBTN_DOWN, 1000 + 10 + 4 * 20 + 2, 20 + 4 * 15 + 1}, nullptr, xf, vp));
    // The cell's middle, 20 x 32 + 16 = 656, less half the 320-pixel view gives a scroll of 496,
    // inside the map's limits.
    EXPECT_EQ(vp.scroll_x, 20 * 32 + 16 - 160);
    EXPECT_EQ(vp.scroll_y, 15 * 32 + 16 - 160);
    // The area's edges count; a point beyond them is not the minimap's.
    EXPECT_TRUE(minimap_on_msg_i({UI_LBTN_DOWN, 1200, 200}, nullptr, xf, vp));
    EXPECT_FALSE(minimap_on_msg_i({UI_LBTN_DOWN, 1201, 100}, nullptr, xf, vp));
    EXPECT_FALSE(minimap_on_msg_i({UI_LBTN_DOWN, 999, 100}, nullptr, xf, vp));
    // Motion without the capture is not taken.
    EXPECT_FALSE(minimap_on_msg_i({UI_MOUSE_MOVE, 1100, 100}, nullptr, xf, vp));
}

}  // namespace wld_mm_test
