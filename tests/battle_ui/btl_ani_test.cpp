// Battle animations: the floating hit-point texts with their icons and colours, what "act_ani"
// switches off, the effect and missile pictures chosen for an action, and the missiles an action
// sends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/clock.h"
#include "app/sound.h"
#include "base/str_test_util.h"
#include "battle/field/btl_aura.h"
#include "battle/loop/btl_hooks.h"
#include "battle/btl_test_util.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_ani_fixture.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/silent_wav.h"
#include "gui/log.h"
#include "rules/pwr.h"
#include "support/bundled_rules_test.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"
#include "units/combat/u_act_props.h"
#include "units/combat/u_atk_record.h"
#include "units/combat/u_dmg.h"

namespace btl_ani_test {

// Damage-type bit of fire.
constexpr uint32_t dt_fire = 1u << 4;

class BtlAni : public BtlAniFixture {
protected:
    void SetUp() override
    {
        BtlAniFixture::SetUp();
        saved_ani = act_ani;
        act_ani = 1;
        btl_ani().sound = [this](const Str& n) { sounds.push_back(u8(n)); };
        btl_ani().image_exists = [this](const Str& n) { return pics.count(u8(n)) != 0; };
        btl_ani().add_text = [this](const Str& t, pt_t, uint32_t colour, int32_t flags) {
            texts.push_back(u8(t));
            colours.push_back(colour);
            text_flags.push_back(flags);
        };
        ani_mgr().clear();
    }
    void TearDown() override
    {
        act_ani = saved_ani;
        BtlAniFixture::TearDown();
    }
    // The image sequences and missiles alive, by picture name.
    static std::vector<std::string> pictures()
    {
        std::vector<std::string> out;
        for (int32_t id = 1; id <= 100000 && out.size() < ani_mgr().count(); ++id)
            if (const ani_t* a = ani_mgr().find(id)) {
                if (const auto* m = dynamic_cast<const missile_ani_t*>(a))
                    out.push_back("missile " + u8(m->img));
                else if (const auto* im = dynamic_cast<const imgs_ani_t*>(a))
                    out.push_back(u8(im->img));
            }
        return out;
    }

    std::vector<std::string> sounds;
    std::set<std::string> pics;
    std::vector<std::string> texts;
    std::vector<uint32_t> colours;
    std::vector<int32_t> text_flags;

private:
    int32_t saved_ani = 1;
};

TEST_F(BtlAni, HitPointTextsIconsAndColours)
{
    struct row_t {
        int32_t amount, apart, flags;
        std::vector<std::string> parts;  // in this order
        uint32_t colour;
    };
    const row_t rows[] = {
        {-6, 0, 0, {"+6"}, 0xff66ee99u},
        {0, 0, 0, {"0"}, 0xffee3366u},
        {7, 3, 0, {"7", "<c=a> (-3)</c>"}, 0xffee3366u},
        {9, 0, 0x100000, {"9"}, 0xffffa500u},
        {5, 0, 0x2000000 | 0x400000 | 0x200000 | 0x1000000 | 0x800000,
         {"5", "powers/sa", "powers/prc_dmg", "powers/zbm_blunt", "powers/zbm_max_dmg"}, 0xffee3366u},
        {5, 0, 0x1000000, {"5", "powers/zbm_ch_dmg"}, 0xffee3366u},
    };
    for (const row_t& r : rows) {
        dmg_res_t d;
        d.amount = r.amount;
        d.apart = r.apart;
        d.flags = r.flags;
        uint32_t colour = 0;
        const std::string t = u8(hp_floater_text(d, colour));
        EXPECT_EQ(colour, r.colour) << t;
        size_t at = 0;
        for (const std::string& p : r.parts) {
            const size_t f = t.find(p, at);
            ASSERT_NE(f, std::string::npos) << p << " in " << t;
            at = f + p.size();
        }
        EXPECT_EQ(t.rfind(r.parts.front(), 0), 0u) << t;
        // Charged damage is shown only without maximised damage.
        if (r.flags & 0x800000)
            EXPECT_EQ(t.find("zbm_ch_dmg"), std::string::npos);
    }
}

TEST_F(BtlAni, HitPointFloatersWithAndWithoutAnimations)
{
    dmg_res_t d;
    d.amount = 5;
    d.flags = 0x100000;
    hp_floaters(*u, d);
    EXPECT_EQ(sounds, std::vector<std::string>{"hp_dmg"});
    EXPECT_EQ(text_flags, std::vector<int32_t>{23});
    EXPECT_EQ(u->hit_flash, 12);
    EXPECT_EQ(pictures(), std::vector<std::string>{"effects/blood"});
    // No damage: a flash but no blood.
    ani_mgr().clear();
    u->hit_flash = 0;
    d = {};
    hp_floaters(*u, d);
    EXPECT_EQ(texts.back(), "0");
    EXPECT_EQ(text_flags.back(), 22);
    EXPECT_EQ(u->hit_flash, 12);
    EXPECT_TRUE(pictures().empty());
    // Animations off: sound and text only.
    act_ani = 0;
    u->hit_flash = 0;
    d.amount = -4;
    hp_floaters(*u, d);
    EXPECT_EQ(sounds.back(), "hp_heal");
    EXPECT_EQ(texts.back(), "+4");
    EXPECT_EQ(u->heal_flash, 0);
    d.amount = 8;
    hp_floaters(*u, d);
    EXPECT_EQ(u->hit_flash, 0);
    EXPECT_TRUE(pictures().empty());
    // Out of sight: nothing at all.
    act_ani = 1;
    hidden = u->pos;
    const size_t n = sounds.size();
    hp_floaters(*u, d);
    EXPECT_EQ(sounds.size(), n);
    EXPECT_EQ(u->hit_flash, 0);
    // A fall out of sight gets no animation; in sight one of 0.5 s.
    add_unit_ani(*u);
    EXPECT_EQ(ani_mgr().count(), 0u);
    hidden = {-9, -9};
    add_unit_ani(*u);
    ASSERT_EQ(ani_mgr().count(), 1u);
    EXPECT_EQ(ani_mgr().last_added()->kind, 4);
}

TEST_F(BtlAni, EffectPictureRules)
{
    struct row_t {
        const char* key;
        int32_t atk, pre_vs, rng, aoe, tgt_flags;
        uint32_t flags, dmg_types;
        int32_t cond;
        const char* own_pic;  // a picture that exists ("" none)
        const char* expect;
    };
    const row_t rows[] = {
        {"flare", 1, 0, 1, 0, 0, 0, 0, 0, "effects/flare", "effects/flare"},
        {"cut", 1, 0, 1, 0, 0, 0, dt_fire, 0, "", "effects/_wpn_m"},
        {"shot", 2, 0, 8, 0, 0, 0, dt_fire, 0, "", "effects/_wpn_r"},
        {"shove", 6, 0, 1, 0, 0, 0, 0, 0, "", "effects/_cm"},
        {"song", 0, 0, 1, 0, 0, 0x200000, 0, 0, "", "effects/_mus"},
        {"bolt", 0, 0, 6, 0, 0, 0, dt_fire, 0, "", "effects/_dt_fire"},
        {"cone", 0, 0, 6, -2, 0, 0, dt_fire, 0, "", "effects/_dt2_spray_fire"},
        {"ray", 0, 8, 6, 0, 0, 0, dt_fire, 0, "", "effects/_dt1_ray_fire"},
        {"touch", 0, 8, 1, 0, 0, 0, dt_fire, 0, "", "effects/_dt_fire"},
        {"beam", 0, 8, 6, 0, 0, 0, 0, 0, "", "effects/_dt0_ray"},
        {"sweep", 0, 0, 6, -2, 1, 0, 0, 0, "", "effects/_dt0_spray_detect"},
        {"haze", 0, 0, 6, -2, 0, 0, 0, 0, "", "effects/_dt0_spray"},
        {"sense", 0, 0, 6, 3, 1, 0, 0, 0, "", "effects/_dt0_circle_detect"},
        {"hold", 0, 0, 6, 0, 0, 0, 0, 3, "effects/_cond_held", "effects/_cond_held"},
        {"hold2", 0, 0, 6, 0, 0, 0, 0, 3, "", "effects/_pwr_bad"},
        {"mend", 0, 0, 6, 0, 0, 0x20000, 0, 14, "", "effects/_pwr_good"},
        {"curse", 0, 0, 6, 0, 0, 0, 0, 0, "", "effects/_pwr_bad"},
        {"bless", 0, 0, 6, 0, 0, 0x20000, 0, 0, "", "effects/_pwr_good"},
    };
    for (const row_t& r : rows) {
        act_t a;
        a.k = S(r.key);
        a.atk = r.atk;
        a.pre_vs = r.pre_vs;
        a.rng = r.rng;
        a.aoe = r.aoe;
        a.tgt_flags = r.tgt_flags;
        a.flags = r.flags;
        if (r.dmg_types != 0) {
            dmg_term_t t;
            t.count = 1;
            t.sides = 6;
            t.types = r.dmg_types;
            a.dmgs.push_back(t);
        }
        if (r.cond != 0) {
            cond_inst_t c;
            c.id = r.cond;
            a.conds.push_back(c);
        }
        pics.clear();
        if (*r.own_pic)
            pics.insert(r.own_pic);
        EXPECT_EQ(u8(act_fx_pic(a, nullptr)), r.expect) << r.key;
    }
}

TEST_F(BtlAni, MissilePictureRules)
{
    struct row_t {
        int32_t atk, grp;
        uint32_t dmg_types;
        bool own;
        const char* expect;
    };
    const row_t rows[] = {
        {2, 11, 0, true, "missiles/arrow_storm"}, {2, 11, 0, false, "missiles/_wpn_bolt"},
        {2, 1, 0, false, "missiles/_wpn_sword"},  {2, 4, 0, false, "missiles/_wpn_axe"},
        {2, 7, 0, false, "missiles/_wpn_hammer"}, {2, 9, 0, false, "missiles/_wpn_spear"},
        {2, 10, 0, false, "missiles/_wpn_arrow"}, {2, 12, 0, false, "missiles/_wpn_bullet"},
        // A group without a word, no item, or no ranged attack: by the first damage type.
        {2, 8, dt_fire | (1u << 5), false, "missiles/_dt_fire"},
        {2, 0, 1u << 5, false, "missiles/_dt_cold"},
        {0, 11, dt_fire, false, "missiles/_dt_fire"},
    };
    for (const row_t& r : rows) {
        act_t a;
        a.k = S("arrow_storm");
        a.atk = r.atk;
        if (r.dmg_types != 0) {
            dmg_term_t t;
            t.types = r.dmg_types;
            a.dmgs.push_back(t);
        }
        pics.clear();
        if (r.own)
            pics.insert("missiles/arrow_storm");
        EXPECT_EQ(u8(act_missile_pic_grp(a, r.grp)), r.expect) << r.grp;
    }
}

TEST_F(BtlAni, ActionMissilesFollowTheAnimationOption)
{
    act_t* a = static_cast<act_t*>(pwr_new(3990, true));
    ASSERT_NE(a, nullptr);
    a->k = S("zap");
    a->atk = 3;
    a->rng = 8;
    a->flags = 0x80000;  // shown with a missile
    dmg_term_t t;
    t.types = dt_fire;
    a->dmgs.push_back(t);
    btl_order_t o;
    o.id = 3990;
    o.x = 4;
    o.y = 1;
    atk_info_t r;
    const std::vector<pt_t> cells{{4, 1}, {4, 2}};
    act_ani = 0;
    play_act_ani(*u, o, r, cells);
    EXPECT_TRUE(pictures().empty());
    act_ani = 1;
    play_act_ani(*u, o, r, cells);
    const std::vector<std::string> got = pictures();
    EXPECT_EQ(std::count(got.begin(), got.end(), "missile missiles/_dt_fire"), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), "effects/_dt_fire"), 2);
    // A quiet order shows nothing.
    ani_mgr().clear();
    o.flags = 0x1000000;
    play_act_ani(*u, o, r, cells);
    EXPECT_TRUE(pictures().empty());
}

}  // namespace btl_ani_test

namespace btl_ani_test {

// Dismissing one's own spell effect (the end of simple action 424) through the game's own hooks:
// the action's sound, and its picture on the unit's cell while the scene shows the cell and the
// animations are on.
TEST_F(BtlAni, DismissingASpellEffectSoundsAndAnimatesOnTheUnitsCell)
{
    combat_feedback_bind();
    std::vector<std::string> played;
    act_props_hooks().play = [&](const Str& n) {
        played.push_back(u8(n));
        return 0;
    };
    pics = {"effects/ord_end_spell"};
    // What shows while the feedback waits for its picture to play out.
    std::vector<std::string> waited_on;
    int32_t waits = 0;
    btl_ani().wait_blocking = [&] {
        ++waits;
        waited_on = pictures();
    };
    struct row_t {
        const char* what;
        int32_t ani;
        bool cell_shown;
        std::vector<std::string> pictures;
    };
    const std::vector<row_t> rows = {
        {"animations on", 1, true, {"effects/ord_end_spell"}},
        {"animations off", 0, true, {}},
        {"the cell not on the screen", 1, false, {}},
    };
    for (const row_t& r : rows) {
        ani_mgr().clear();
        played.clear();
        waited_on.clear();
        waits = 0;
        act_ani = r.ani;
        const bool shown = r.cell_shown;
        btl_ani().cell_rect = [shown](pt_t c, rect_t& out) {
            out = {c.x * 32, c.y * 32, 32, 32};
            return shown;
        };
        cond_app_t c;
        c.id = 22;
        u->conds.conds[22] = c;
        simple_cond_end(*u, 22);
        EXPECT_FALSE(u->conds.has(22)) << r.what;
        EXPECT_EQ(played, std::vector<std::string>{"pwr_ord_end_spell"}) << r.what;
        EXPECT_EQ(waited_on, r.pictures) << r.what;
        EXPECT_EQ(waits, r.pictures.empty() ? 0 : 1) << r.what;
        if (!r.pictures.empty()) {
            const auto* a = dynamic_cast<const imgs_ani_t*>(ani_mgr().last_added());
            ASSERT_NE(a, nullptr) << r.what;
            EXPECT_EQ(a->target, (rect_t{32, 32, 32, 32})) << "the unit's cell (1, 1)";
        }
    }
    act_props_hooks().play = nullptr;
}

// Effects on a cell, as the areas play them: named with or without their folder, they show the one
// picture on the cell; nothing while the log is off.
TEST_F(BtlAni, CellEffectsNamedWithOrWithoutTheirFolder)
{
    btl_cell_fx(S("effects/ignite"), {2, 1});
    btl_cell_fx(S("_pwr_bad"), {4, 1});
    EXPECT_EQ(pictures(), (std::vector<std::string>{"effects/ignite", "effects/_pwr_bad"}));
    ani_mgr().clear();
    log_enable(false);
    btl_cell_fx(S("effects/ignite"), {2, 1});
    EXPECT_EQ(ani_mgr().count(), 0u);
}

TEST_F(BtlAni, LungeOnlyForMeleeActionsWithAnimations)
{
    struct row_t {
        int32_t id, atk;
        int32_t anim;
        pt_t offset;
    };
    // T = 32: half a cell towards the target at (2, 2) from (1, 1).
    const int32_t ts = btl_ts;
    btl_ts = 32;
    const row_t rows[] = {
        {3991, 1, 1, {16, 16}}, {3992, 6, 1, {16, 16}}, {3993, 2, 1, {0, 0}},
        {3991, 1, 0, {0, 0}},   {57, 1, 1, {0, 0}},     {105, 6, 1, {0, 0}},
    };
    for (const row_t& r : rows) {
        act_t* a = pwr_exists(r.id) ? const_cast<act_t*>(pwr_by_id(r.id).as_act())
                                    : static_cast<act_t*>(pwr_new(r.id, true));
        ASSERT_NE(a, nullptr) << r.id;
        a->atk = r.atk;
        act_ani = r.anim;
        u->draw_ofs = {0, 0};
        btl_order_t o;
        o.id = r.id;
        o.x = 2;
        o.y = 2;
        btl_lunge(*u, o);
        EXPECT_EQ(u->draw_ofs, r.offset) << r.id << " atk " << r.atk << " ani " << r.anim;
    }
    btl_ts = ts;
}

// An order's lunge and floating text are the battle's own.
TEST_F(BtlAni, AnOrdersLungeAndTextAreTheBattlesOwn)
{
    const int32_t ts = btl_ts;
    btl_ts = 32;
    act_t* a = pwr_exists(3991) ? const_cast<act_t*>(pwr_by_id(3991).as_act()) : static_cast<act_t*>(pwr_new(3991, true));
    ASSERT_NE(a, nullptr);
    a->atk = 1;
    btl_order_t o;
    o.id = 3991;
    o.x = 2;
    o.y = 2;
    btl_ord_lunge(*u, o);
    EXPECT_EQ(u->draw_ofs, (pt_t{16, 16})) << "half a cell towards the target";
    u->draw_ofs = {0, 0};
    btl_ts = ts;
    btl_ord_float(Str(u"Miss"), *u, 0xffffffffu, 0);
    EXPECT_EQ(texts, std::vector<std::string>{"Miss"});
}

TEST_F(BtlAni, StepGlideEndsOnTheCellAndRemembersAnUnseenStart)
{
    const int32_t ts = btl_ts;
    btl_ts = 32;
    std::vector<pt_t> offsets;
    btl_ani().wait_ms = [&](int32_t) { offsets.push_back(u->draw_ofs); };
    EXPECT_TRUE(btl_step_move(*u, {2, 0}, 0));
    ASSERT_FALSE(offsets.empty());
    // Towards the target (right and up) until a whole cell is covered, then back to 0.
    EXPECT_GT(offsets.front().x, 0);
    EXPECT_LT(offsets.front().y, 0);
    EXPECT_GE(offsets.back().x, 32);
    EXPECT_EQ(u->draw_ofs, (pt_t{0, 0}));
    // Flag 4, or neither cell seen: no glide.
    offsets.clear();
    btl_step_move(*u, {2, 1}, 4);
    hidden = u->pos;
    EXPECT_FALSE(btl_step_move(*u, u->pos, 0));
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(btl_ani().unseen, u);
    btl_ts = ts;
}

// Frame clock kept for a test: time moves only when the test moves it; the real clock comes back
// at the end.
struct test_clock_t {
    manual_clock_t clock;
    test_clock_t() { set_frame_clock(&clock); }
    ~test_clock_t() { set_frame_clock(nullptr); }
};

TEST_F(BtlAni, GlideAndMarkTravelTakeTheStepsOfTheAnimationSpeed)
{
    // A wait that runs no frame (the clock stands still) still ends after the steps.
    test_clock_t still;
    const int32_t ts = btl_ts, lv = spd_ani_lv;
    const bool mark = ani_cur_u_mark;
    int32_t waits = 0;
    btl_ani().wait_ms = [&](int32_t ms) {
        EXPECT_EQ(ms, 10);
        ++waits;
    };
    // One cell's glide: the tile size over the speed level's step (T / 16 at the default 4, T at 7).
    struct glide_t {
        int32_t lv, ts, waits;
    };
    for (const glide_t g : {glide_t{4, 96, 16}, {4, 48, 16}, {2, 48, 48}, {2, 96, 48}, {3, 32, 32}, {5, 32, 8},
                            {6, 32, 4}, {7, 96, 1}, {1, 32, 32}}) {
        spd_ani_lv = g.lv;
        btl_ts = g.ts;
        waits = 0;
        btl_step_move(*u, {u->pos.x + 1, u->pos.y}, 0);
        EXPECT_EQ(waits, g.waits) << "speed " << g.lv << ", tile " << g.ts;
    }
    // The mark from the unit to its foe three 32-pixel cells away: 96 pixels at 0.1 ms each, times
    // the speed divisor (4 below 5, 2 at 5 and 6, 1 from 7), in steps of 10 ms.
    ani_cur_u_mark = true;
    struct travel_t {
        int32_t lv, waits;
    };
    for (const travel_t t : {travel_t{4, 4}, {5, 2}, {7, 1}}) {
        spd_ani_lv = t.lv;
        waits = 0;
        btl_focus_move(u, foe);
        EXPECT_EQ(waits, t.waits) << "speed " << t.lv;
        EXPECT_EQ(btl_ani().mark_sz, 0);
    }
    btl_ts = ts;
    spd_ani_lv = lv;
    ani_cur_u_mark = mark;
}

TEST_F(BtlAni, GlideAndMarkTravelLastTheirTimeWhateverTheFramesTake)
{
    test_clock_t t;
    const int32_t ts = btl_ts, lv = spd_ani_lv;
    const bool mark = ani_cur_u_mark;
    spd_ani_lv = 4;
    btl_ts = 96;
    ani_cur_u_mark = true;
    int32_t frame_ms = 0;
    std::vector<int32_t> shown;  // the glide's offset or the mark's column at each frame
    btl_ani().wait_ms = [&](int32_t) { t.clock.advance_ms(uint32_t(frame_ms)); };
    // Two cells at speed 4: steps of 96 / 16 pixels every 10 ms until 192 pixels, 320 ms in all.
    // The mark over three 32-pixel cells: 96 pixels at 0.1 ms each times 4, four steps of 10 ms.
    struct row_t {
        int32_t frame_ms, glide_frames, mark_frames;
    };
    for (const row_t r : {row_t{10, 32, 4}, {16, 20, 3}, {33, 10, 2}, {100, 4, 1}, {400, 1, 1}}) {
        SCOPED_TRACE(r.frame_ms);
        frame_ms = r.frame_ms;
        shown.clear();
        btl_ani().wait_ms = [&](int32_t) {
            shown.push_back(u->draw_ofs.x);
            t.clock.advance_ms(uint32_t(frame_ms));
        };
        uint32_t t0 = tick_count();
        btl_step_move(*u, {u->pos.x + 2, u->pos.y}, 0);
        const uint32_t glide = tick_count() - t0;
        EXPECT_EQ(int32_t(shown.size()), r.glide_frames);
        EXPECT_GE(glide, 320u);
        EXPECT_LT(glide, 320u + uint32_t(r.frame_ms));
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_GT(shown.front(), 0);
        EXPECT_LE(shown.back(), 192);
        EXPECT_EQ(u->draw_ofs, (pt_t{0, 0}));

        shown.clear();
        btl_ani().wait_ms = [&](int32_t) {
            shown.push_back(btl_ani().mark_pt.x);
            t.clock.advance_ms(uint32_t(frame_ms));
        };
        t0 = tick_count();
        btl_focus_move(u, foe);
        const uint32_t travel = tick_count() - t0;
        EXPECT_EQ(int32_t(shown.size()), r.mark_frames);
        EXPECT_GE(travel, 40u);
        EXPECT_LT(travel, 40u + uint32_t(r.frame_ms));
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(btl_ani().mark_pt, (pt_t{4 * 32, 32}));
    }
    btl_ts = ts;
    spd_ani_lv = lv;
    ani_cur_u_mark = mark;
}

}  // namespace btl_ani_test

namespace btl_ani_test {

// The game's own pictures, sounds and floating texts, as a program folder holds them.
TEST_F(BtlAni, TheProgramsPicturesSoundsAndFloatingTextsServeTheAnimations)
{
    test_env::use_headless_sdl();
    temp_program_dir_t prog;
    snd_reset();
    prog.write("gfx/effects/flare.png", "");
    prog.write("sfx/hp_dmg.wav", silent_wav());
    btl_ani().image_exists = {};
    btl_ani().sound = {};
    btl_ani().add_text = {};
    // An action's own picture where the folder has it, else the picture of its kind.
    act_t a;
    a.atk = 1;
    a.rng = 1;
    a.k = S("flare");
    EXPECT_EQ(u8(act_fx_pic(a, nullptr)), "effects/flare");
    a.k = S("cut");
    EXPECT_EQ(u8(act_fx_pic(a, nullptr)), "effects/_wpn_m");
    // A hit: its sound played (the floating amount, which holds the battle up, is off here).
    bf_ani_text = false;
    dmg_res_t d;
    d.amount = 5;
    hp_floaters(*u, d);
    bf_ani_text = true;
    std::vector<std::string> sounds_played;
    for (const Str& f : snd_cached_sounds())
        sounds_played.push_back(u8(f).substr(u8(f).rfind('/') + 1));
    snd_reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(sounds_played, std::vector<std::string>{"hp_dmg.wav"});
    // A floating text over the top of the unit's cell.
    ani_mgr().clear();
    btl_float_txt(Str(u"Miss"), *u, 0xffffffffu, 0);
    const auto* t = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(u8(t->text), "<shadow>Miss");
    EXPECT_EQ(t->pt, (pt_t{48, 32}));
    ani_mgr().clear();
}

}  // namespace btl_ani_test
