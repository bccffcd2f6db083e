// Status signs over unit pictures, recorded through the battle draw layer: sign sizes, the
// hit-point bar's lengths and its running-down change counted in frames, the condition and aura
// columns, the player's marks, the weapon marks with the thrown-weapon rule, face borders, and the
// signs in a drawn battle frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/u_signs.h"
#include "gui/wnd_kit.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "units/combat/u_dmg.h"
#include "maps/map_opts.h"
#include "rules/cond.h"
#include "support/hook_census_gen.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_opts.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"

namespace u_signs_test {

// One call of the recording layer.
struct call_t {
    std::string what;  // picture name, "fill", "flip:<name>", "text:<mark-up>" or "unit"
    rect_t r;          // where
    uint32_t colour;   // tint or fill colour
    uint32_t fx = 0;   // effect flags, or the text's alignment
};

class rec_layer_t : public btl_draw_layer_t {
public:
    void pic(const char16_t* name, tex_t*, const rect_t& r, uint32_t tint, uint32_t fx) override
    {
        calls.push_back({utf8_from_wcs(name), r, tint, fx});
    }
    void unit(const unit_t&, const rect_t& r, uint32_t tint) override { calls.push_back({"unit", r, tint}); }
    void label(const Str& text, const rect_t& r) override
    {
        calls.push_back({"label:" + utf8_from_wcs(text.view()), r, 0});
    }
    void fill(const rect_t& r, uint32_t colour) override { calls.push_back({"fill", r, colour}); }
    void text(const Str& markup, const rect_t& r, int32_t font, uint32_t colour, int align) override
    {
        calls.push_back({"text:" + utf8_from_wcs(markup.view()) + "@" + std::to_string(font), r, colour, uint32_t(align)});
    }
    void pic_flip(const char16_t* name, tex_t*, const rect_t& r, uint32_t tint) override
    {
        calls.push_back({"flip:" + utf8_from_wcs(name), r, tint});
    }
    std::vector<call_t> of(const std::string& what) const
    {
        std::vector<call_t> v;
        for (const call_t& c : calls)
            if (c.what == what)
                v.push_back(c);
        return v;
    }
    // Fills in one colour.
    std::vector<rect_t> fills(uint32_t colour) const
    {
        std::vector<rect_t> v;
        for (const call_t& c : calls)
            if (c.what == "fill" && c.colour == colour)
                v.push_back(c.r);
        return v;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> v;
        for (const call_t& c : calls)
            if (c.what != "fill")
                v.push_back(c.what);
        return v;
    }
    std::vector<call_t> calls;
};

// Side colour of the player's side in the figures (green; unit names are blue).
constexpr uint32_t side0 = 0xFF33CC66;

class USigns : public ::testing::Test {
protected:
    void SetUp() override
    {
        btl_draw_layer_set(&rec);
        itm_db_clear();
        auto put = [](int32_t id, int32_t t, int32_t sub, uint32_t wflags) {
            itm_t& tp = itm_db().by_id[id];
            tp.t = t;
            tp.sub = sub;
            tp.wpn.wflags = wflags;
        };
        put(sword, 1, 3, 0);
        put(dagger, 1, 2, 0x100);
        put(javelin, 1, 9, 0x200);
        put(sling, 1, 12, 0x102);
        put(shield, 2, 0, 0);
        put(torch, 19, 0, 0);
    }
    void TearDown() override
    {
        btl_draw_layer_set(nullptr);
        itm_db_clear();
        itm_base_reset();
        btl_ts = ts_;
        sprt_flags = sprt_;
        hp_bar_ani = ani_;
        cur_signs = 0;
        game_vars().us_ais_on = ais_;
    }
    // A unit of a side with hit points, temporary hit points and a maximum.
    std::unique_ptr<unit_t> unit(int32_t side, int32_t hp, int32_t tmp, int32_t max)
    {
        auto u = make_unit({side, {1, 1}});
        u->hp = hp;
        u->tmp_hp = tmp;
        u->drv[drv_max_hp] = max;
        return u;
    }
    static void hold(unit_t& u, int32_t slot, int32_t id, int32_t enh = 0)
    {
        u.eqpts.itm_at(slot).id = id;
        u.eqpts.itm_at(slot).enh = enh;
        u.eqpts.itm_at(slot).cnt = 1;
    }

    static constexpr int32_t sword = 400, dagger = 401, javelin = 402, sling = 403, shield = 404, torch = 405;
    rec_layer_t rec;

private:
    int32_t ts_ = btl_ts, sprt_ = sprt_flags, ais_ = game_vars().us_ais_on;
    bool ani_ = hp_bar_ani;
};

TEST_F(USigns, SignsAreAQuarterOfThePictureUpToSixteenAndSpritesUseTheClampedTileSize)
{
    const struct {
        int32_t h, s;
    } sizes[] = {{-8, 0}, {0, 0}, {3, 0}, {4, 1}, {40, 10}, {63, 15}, {64, 16}, {500, 16}};
    for (const auto& c : sizes)
        EXPECT_EQ(sign_size(c.h), c.s) << c.h;
    const struct {
        int32_t ts, tile;
    } tiles[] = {{-5, 32}, {31, 32}, {32, 32}, {96, 96}, {128, 128}, {129, 128}, {5000, 128}};
    for (const auto& c : tiles) {
        btl_ts = c.ts;
        EXPECT_EQ(sign_tile_size(), c.tile) << c.ts;
    }
    // a sprite's condition squares follow the tile size, whatever the rectangle
    btl_ts = 400;
    cur_signs = sgn::conds;
    auto u = unit(0, 5, 0, 5);
    u->conds.conds[3].id = 3;
    u_conds_column(*u, 10, 20);
    ASSERT_EQ(rec.fills(sgn_col::bar_bg).size(), 1u);
    EXPECT_EQ(rec.fills(sgn_col::bar_bg)[0], (rect_t{10, 20, 16, 16}));
}

TEST_F(USigns, BarLengthsFollowHitPointsTemporaryPointsMaximumAndTileSize)
{
    hp_bar_ani = false;
    cur_signs = sgn::hp;
    const struct {
        int32_t hp, tmp, max, ts;
        int32_t len;          // side-coloured bar, -1 none
        int32_t tmp_x, tmp_w; // temporary bar from the bar's left end, -1 none
    } rows[] = {
        {10, 0, 20, 96, 42, -1, -1},
        {20, 0, 20, 96, 84, -1, -1},
        {25, 0, 20, 96, 84, -1, -1},
        {0, 5, 20, 96, 21, 0, 21},     // the sum counts at 0 hit points
        {10, 5, 40, 32, 7, 5, 2},      // temporary part ends where the bar ends
        {18, 30, 40, 96, 84, 21, 63},  // above the maximum with temporary points
        {1, 0, 1000, 64, 0, -1, -1},
        {0, 0, 20, 96, -1, -1, -1},
        {-3, 0, 20, 96, -1, -1, -1},
        {10, 0, 20, 500, 58, -1, -1},  // tile size clamped to 128
        {5, 3, 0, 96, 84, -1, -1},     // no maximum: a full bar, nothing measured against it
        {5, 0, -4, 96, 84, -1, -1},
    };
    for (const auto& c : rows) {
        rec.calls.clear();
        btl_ts = c.ts;
        const int32_t T = std::clamp(c.ts, 32, 128);
        auto u = unit(0, c.hp, c.tmp, c.max);
        const rect_t r{100, 200, T, T};
        spr_hp_bar_dt(*u, r, 0.0);
        const std::string row = std::to_string(c.hp) + "+" + std::to_string(c.tmp) + "/" + std::to_string(c.max);
        ASSERT_EQ(rec.fills(sgn_col::bar_frame).size(), 1u) << row;
        EXPECT_EQ(rec.fills(sgn_col::bar_frame)[0], (rect_t{104, 200 + T - 6, T - 8, 6})) << row;
        ASSERT_EQ(rec.fills(sgn_col::bar_bg).size(), 1u) << row;
        EXPECT_EQ(rec.fills(sgn_col::bar_bg)[0], (rect_t{106, 200 + T - 4, T - 12, 2})) << row;
        const auto bar = rec.fills(side0);
        if (c.len < 0) {
            EXPECT_TRUE(bar.empty()) << row;
        } else {
            ASSERT_EQ(bar.size(), 1u) << row;
            EXPECT_EQ(bar[0], (rect_t{106, 200 + T - 4, c.len, 2})) << row;
        }
        const auto tmp = rec.fills(sgn_col::tmp_hp);
        if (c.tmp_w < 0) {
            EXPECT_TRUE(tmp.empty()) << row;
        } else {
            ASSERT_EQ(tmp.size(), 1u) << row;
            EXPECT_EQ(tmp[0], (rect_t{106 + c.tmp_x, 200 + T - 4, c.tmp_w, 2})) << row;
        }
    }
    // A foe's bar is red, a neutral's grey.
    for (const auto& [side, colour] : {std::pair{1, 0xFFEE3366u}, std::pair{3, 0xFF808080u}}) {
        rec.calls.clear();
        auto o = unit(side, 10, 0, 20);
        spr_hp_bar_dt(*o, {0, 0, 96, 96}, 0.0);
        EXPECT_EQ(rec.fills(colour).size(), 1u) << "side " << side;
    }
    // without the sign bit nothing is drawn
    rec.calls.clear();
    cur_signs = 0;
    auto u = unit(0, 10, 0, 20);
    spr_hp_bar_dt(*u, {0, 0, 96, 96}, 0.0);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(USigns, APendingChangeHoldsHalfASecondThenRunsDownOneStepAFrame)
{
    hp_bar_ani = true;
    cur_signs = sgn::hp;
    btl_ts = 96;  // 84 pixels of bar
    const struct {
        int32_t hp, max, change;
        std::vector<int32_t> widths;  // animation width on each frame until it is gone
        uint32_t colour;
        int32_t x;                    // where the first frame's animation starts on the bar
    } rows[] = {
        // loss of 10 of 40: 21 pixels right after the bar, one point a frame after 0.5 s
        {30, 40, -10, {21, 21, 21, 21, 21, 18, 16, 14, 12, 10, 8, 6, 4, 2}, sgn_col::loss, 63},
        // a gain is drawn over the bar's last pixels
        {30, 40, 10, {21, 21, 21, 21, 21, 18, 16, 14, 12, 10, 8, 6, 4, 2}, sgn_col::gain, 42},
        // 4 points a step on a maximum of 400; the last step would pass 0 and stops there
        {100, 400, -10, {2, 2, 2, 2, 2, 1, 0}, sgn_col::loss, 21},
    };
    for (const auto& c : rows) {
        auto u = unit(0, c.hp, 0, c.max);
        u->hp_anim = c.change;
        u->hp_anim_t = 0.0;
        std::vector<int32_t> widths;
        int32_t first_x = -1;
        for (int32_t frame = 0; frame < 40 && u->hp_anim != 0; ++frame) {
            rec.calls.clear();
            spr_hp_bar_dt(*u, {0, 0, 96, 96}, 0.125);
            const auto a = rec.fills(c.colour);
            ASSERT_EQ(a.size(), 1u) << c.change << " frame " << frame;
            if (first_x < 0)
                first_x = a[0].x - 6;
            widths.push_back(a[0].w);
        }
        EXPECT_EQ(widths, c.widths) << c.change << "/" << c.max;
        EXPECT_EQ(first_x, c.x) << c.change << "/" << c.max;
        EXPECT_EQ(u->hp_anim, 0);
    }
    // switched off: the change stays and nothing is animated
    hp_bar_ani = false;
    rec.calls.clear();
    auto u = unit(0, 30, 0, 40);
    u->hp_anim = -10;
    for (int i = 0; i < 10; ++i)
        spr_hp_bar_dt(*u, {0, 0, 96, 96}, 0.125);
    EXPECT_EQ(u->hp_anim, -10);
    EXPECT_TRUE(rec.fills(sgn_col::loss).empty());
}

TEST_F(USigns, DamageAndHealingLeaveTheChangeForTheBar)
{
    btl_scope_t scope{{"...."}};
    // the figures are set by hand: the recalculation after damage keeps them
    const auto recalc = unit_hooks().recalc_stand_in;
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    unit_t& u = scope.add({1, {1, 0}, {}, 0, 20});
    u.drv[drv_max_hp] = 20;
    u.hp_anim_t = 3.0;
    dmg_res_t r;
    r.amount = 7;
    btl_apply_dmg(u, r);
    EXPECT_EQ(u.hp, 13);
    EXPECT_EQ(u.hp_anim, -7);
    EXPECT_EQ(u.hp_anim_t, 0.0);
    r.amount = -30;  // healing counts what was actually gained
    btl_apply_dmg(u, r);
    EXPECT_EQ(u.hp, 20);
    EXPECT_EQ(u.hp_anim, 0);
    unit_hooks().recalc_stand_in = recalc;
}

TEST_F(USigns, ColumnsStopWhenFullAndOnlySpritesShowAurasAfterConditions)
{
    btl_ts = 32;  // 8-pixel squares, room for 4
    cur_signs = sgn::conds;
    auto u = unit(0, 5, 0, 5);
    for (int32_t id : {4, 9, 12}) {
        u->conds.conds[id].id = id;
    }
    u->conds.conds[9].flags = cif_off;
    u->btl.effs = {{271, 0, 0, nullptr}, {1082, 2, 3, nullptr}};
    u_conds_column(*u, 50, 60);
    std::vector<rect_t> bg = rec.fills(sgn_col::bar_bg);
    EXPECT_EQ(bg, (std::vector<rect_t>{{50, 60, 8, 8}, {50, 68, 8, 8}, {50, 76, 8, 8}, {50, 84, 8, 8}}));
    const auto off = rec.of("ico/off");
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].r, (rect_t{50, 68, 8, 8}));
    ASSERT_EQ(rec.of("ico/ua_271").size(), 1u);
    EXPECT_EQ(rec.of("ico/ua_271")[0].r, (rect_t{50, 84, 8, 8}));
    EXPECT_TRUE(rec.of("ico/ua_1082").empty());
    // without the sign bit: nothing
    rec.calls.clear();
    cur_signs = 0;
    u_conds_column(*u, 50, 60);
    EXPECT_TRUE(rec.calls.empty());
    // a unit bar portrait: conditions only, h / s of them at the right edge
    u_conds_column_bar(*u, {0, 0, 40, 20});  // 5-pixel squares, room for 4
    bg = rec.fills(sgn_col::bar_bg);
    EXPECT_EQ(bg, (std::vector<rect_t>{{35, 0, 5, 5}, {35, 5, 5, 5}, {35, 10, 5, 5}}));
    EXPECT_TRUE(rec.of("ico/ua_271").empty());
    // a bare list stops at the bottom; pictures below 4 pixels carry no signs
    rec.calls.clear();
    conds_column({1, 2, 3, 4, 5, 6}, {10, 10, 30, 12});
    EXPECT_EQ(rec.fills(sgn_col::bar_bg), (std::vector<rect_t>{{37, 10, 3, 3}, {37, 13, 3, 3}, {37, 16, 3, 3}, {37, 19, 3, 3}}));
    rec.calls.clear();
    conds_column({1, 2}, {10, 10, 30, 3});
    u_conds_column_bar(*u, {0, 0, 40, 3});
    u->flags = 0x400;
    u->skl_pts = 1;
    u->eqpts.load_cat = 4;
    face_overlays(*u, {0, 0, 40, 3}, 0x1FC);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(USigns, ThePlayersMarksShowOnlyOnSideZero)
{
    game_vars().us_ais_on = 0;
    for (int32_t side : {0, 1, 2, 3}) {
        rec.calls.clear();
        auto u = unit(side, 5, 0, 5);
        u->flags = 0x400;
        u->skl_pts = 2;
        u->lv = 1;
        u->xp = -1;  // short of any level table's next level
        u->eqpts.load_cat = 3;
        face_overlays(*u, {0, 0, 40, 40}, sgn::auto_btl | sgn::skl_pts | sgn::load | sgn::lvup);
        const bool mine = side == 0;
        EXPECT_EQ(rec.of("ico/auto_btl_16").size(), mine ? 1u : 0u) << side;
        EXPECT_EQ(rec.of("ico/lvup_skl_16").size(), mine ? 1u : 0u) << side;
        EXPECT_EQ(rec.of("ico/load_heavy").size(), mine ? 1u : 0u) << side;
        EXPECT_TRUE(rec.of("ico/lvup_16").empty()) << side;
        if (!mine)
            continue;
        EXPECT_EQ(rec.of("ico/auto_btl_16")[0].r, (rect_t{0, 30, 10, 10}));
        EXPECT_EQ(rec.of("ico/auto_btl_16")[0].colour, 0xFF808080u);
        EXPECT_EQ(rec.of("ico/lvup_skl_16")[0].r, (rect_t{30, 0, 10, 10}));
        EXPECT_EQ(rec.of("ico/load_heavy")[0].r, (rect_t{0, 30, 10, 10}));
    }
    // a level to gain moves the skill mark down; light loads and a switched-on AI
    game_vars().us_ais_on = 1;
    auto u = unit(0, 5, 0, 5);
    u->flags = 0x400;
    u->skl_pts = 1;
    u->lv = 1;
    u->xp = 1000000;
    u->eqpts.load_cat = 1;
    rec.calls.clear();
    face_overlays(*u, {0, 0, 64, 64}, sgn::auto_btl | sgn::skl_pts | sgn::load | sgn::lvup);
    ASSERT_EQ(rec.of("ico/lvup_16").size(), 1u);
    EXPECT_EQ(rec.of("ico/lvup_16")[0].r, (rect_t{48, 0, 16, 16}));
    EXPECT_EQ(rec.of("ico/lvup_skl_16")[0].r, (rect_t{48, 16, 16, 16}));
    EXPECT_EQ(rec.of("ico/auto_btl_16")[0].colour, 0xFFFFFFFFu);
    EXPECT_TRUE(rec.of("ico/load_light").empty());
    u->eqpts.load_cat = 2;
    rec.calls.clear();
    face_overlays(*u, {0, 0, 64, 64}, sgn::load);
    EXPECT_EQ(rec.names(), std::vector<std::string>{"ico/load_medium"});
}

TEST_F(USigns, WeaponMarksShowTheHandsAndTheThrownWeapon)
{
    const int32_t hands = sgn::wpns | sgn::thrown;
    const struct {
        const char* what;
        std::vector<std::array<int32_t, 3>> held;  // slot, template, enhancement
        std::vector<std::string> names;
    } rows[] = {
        {"empty hands", {}, {"ico/_io_16", "ico/wg_13_16"}},
        {"sword", {{0, sword, 0}}, {"ico/_io_16", "ico/wg_3_16"}},
        {"two weapons", {{0, sword, 0}, {1, dagger, 0}}, {"ico/_io_16", "flip:ico/wg_2_16", "ico/wg_3_16"}},
        {"sword and shield", {{0, sword, 0}, {1, shield, 0}}, {"ico/_io_16", "ico/wg_shd_16", "ico/wg_3_16"}},
        {"torch", {{0, torch, 0}}, {"ico/_io_16"}},
        {"enhanced thrown dagger", {{0, dagger, 1}}, {"ico/_io_16", "ico/wg_2_16", "ico/_io_16", "ico/wg_2_16"}},
        {"plain dagger, javelin behind", {{0, dagger, 0}, {3, javelin, 0}},
         {"ico/_io_16", "ico/wg_2_16", "ico/_io_16", "ico/wg_9_16"}},
        {"ranged thrower in hand, sword off hand", {{0, sling, 2}, {1, sword, 0}},
         {"ico/_io_16", "flip:ico/wg_3_16", "ico/wg_12_16"}},
        {"ranged thrower behind still counts", {{5, sling, 0}},
         {"ico/_io_16", "ico/wg_13_16", "ico/_io_16", "ico/wg_12_16"}},
    };
    for (const auto& c : rows) {
        auto u = unit(0, 5, 0, 5);
        for (const auto& h : c.held)
            hold(*u, h[0], h[1], h[2]);
        rec.calls.clear();
        face_overlays(*u, {0, 0, 48, 48}, hands);
        EXPECT_EQ(rec.names(), c.names) << c.what;
    }
    // squares go down from the top-left corner: class, hands, thrown
    auto u = unit(0, 5, 0, 5);
    u->cls = 3;
    hold(*u, 0, dagger, 1);
    rec.calls.clear();
    face_overlays(*u, {10, 20, 48, 48}, hands | sgn::cls);
    ASSERT_EQ(rec.of("clss/cls_3_32").size(), 1u);
    EXPECT_EQ(rec.of("clss/cls_3_32")[0].r, (rect_t{10, 20, 12, 12}));
    const auto wg = rec.of("ico/wg_2_16");
    ASSERT_EQ(wg.size(), 2u);
    EXPECT_EQ(wg[0].r, (rect_t{10, 32, 12, 12}));
    EXPECT_EQ(wg[1].r, (rect_t{10, 44, 12, 12}));
}

TEST_F(USigns, ASpritesMarksAreSizedByTheTileNotItsRectangle)
{
    // A two-cell unit on 32-pixel tiles: its 64-pixel sprite still gets 8-pixel signs.
    btl_ts = 32;
    sprt_flags = sgn::wpns | sgn::auto_btl | sgn::skl_pts;
    game_vars().us_ais_on = 1;
    auto u = unit(0, 5, 0, 5);
    u->flags = 0x400;
    u->skl_pts = 1;
    spr_overlays(*u, {100, 200, 64, 64});
    ASSERT_EQ(rec.of("ico/wg_13_16").size(), 1u);
    EXPECT_EQ(rec.of("ico/wg_13_16")[0].r, (rect_t{100, 200, 8, 8}));
    ASSERT_EQ(rec.of("ico/auto_btl_16").size(), 1u);
    EXPECT_EQ(rec.of("ico/auto_btl_16")[0].r, (rect_t{100, 256, 8, 8}));
    ASSERT_EQ(rec.of("ico/lvup_skl_16").size(), 1u);
    EXPECT_EQ(rec.of("ico/lvup_skl_16")[0].r, (rect_t{156, 200, 8, 8}));
    // The same rectangle as a portrait takes its own height.
    rec.calls.clear();
    face_overlays(*u, {100, 200, 64, 64}, sgn::wpns);
    EXPECT_EQ(rec.of("ico/wg_13_16")[0].r, (rect_t{100, 200, 16, 16}));
}

TEST_F(USigns, FaceBordersAndLabels)
{
    const struct {
        int32_t size;
        const char* name;
    } borders[] = {{0, "ico/u_face_bdr_40"}, {47, "ico/u_face_bdr_40"}, {48, "ico/u_face_bdr_48"},
                   {63, "ico/u_face_bdr_48"}, {64, "ico/u_face_bdr_64"}, {300, "ico/u_face_bdr_64"}};
    for (const auto& b : borders) {
        rec.calls.clear();
        draw_face_border({1, 2, 30, 30}, b.size);
        EXPECT_EQ(rec.names(), std::vector<std::string>{b.name}) << b.size;
    }
    btl_scope_t scope{{"...."}};
    unit_t& a = scope.add({0, {0, 0}});
    unit_t& b = scope.add({1, {1, 0}});
    auto out = unit(0, 1, 0, 1);
    rec.calls.clear();
    u_order_label(b, {100, 100, 64, 64});
    u_order_label(*out, {0, 0, 64, 64});
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].what, "text:<shadow> 2 @3");
    EXPECT_EQ(rec.calls[0].r, (rect_t{104, 104, 56, 56}));
    EXPECT_EQ(rec.calls[0].colour, 0xFFEECC88u);
    EXPECT_EQ(rec.calls[0].fx, 3u);
    EXPECT_EQ(rec.calls[1].what, "text:<shadow> 0 @3");
    rec.calls.clear();
    a.hp = 7;
    a.tmp_hp = 2;
    a.drv[drv_max_hp] = 10;
    u_hp_label(a, {0, 0, 64, 64});
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].what.rfind("text:<shadow><b><c=#", 0), 0u) << rec.calls[0].what;
    EXPECT_NE(rec.calls[0].what.find(">2</c><c=a>/</c><c=#"), std::string::npos) << rec.calls[0].what;
    EXPECT_NE(rec.calls[0].what.find(">9</c>@0"), std::string::npos) << rec.calls[0].what;
    EXPECT_EQ(rec.calls[0].colour, 0xFFF8F8EEu);
    EXPECT_EQ(rec.calls[0].fx, uint32_t(0x100 | 0x8));
}

}  // namespace u_signs_test
