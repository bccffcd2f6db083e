// Default action marks: which default actions a unit would use now, which cells each marks,
// one mark a cell in priority order, and the marks drawn over the cells in view.
#include "btl_area_fixture.h"

#include "app/draw_fixture.h"
#include "battle/field/btl_default_marks.h"
#include "battle/field/btl_light.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "units/stats/u_stat_q.h"
#include "rules/race.h"

namespace default_marks_test {

// Action ids of the eight default actions.
constexpr int32_t fob = 383, m_dmg2 = 59, melee = 2, fob_r = 421, rng2 = 81, r_dmg2 = 2814, ranged = 3, heal = 126;
// Item templates: a bow, a sling-like thrown ranged weapon of each thrown kind, a sword.
constexpr int32_t bow = 301, thr_s = 302, thr_b = 303, sword = 304;
// Living race.
constexpr int32_t race_live = 1;

// Records of the eight actions: the melee ones reach 1 cell, the ranged ones 6, healing 1.
void mk_acts()
{
    for (int32_t id : {fob, m_dmg2, melee, fob_r, rng2, r_dmg2, ranged, heal}) {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        const bool far = id == fob_r || id == rng2 || id == r_dmg2 || id == ranged;
        a.rng = far ? 6 : 1;
        a.atk = id == heal ? 0 : far ? 2 : 1;
        a.cost = 3;
    }
}

// A battle field of 10 x 5 with the eight records, weapons and a living race.
class DefAct : public BtlAreaTest {
protected:
    std::vector<std::string> rows() const override { return {"..........", "..........", "..........",
                                                              "..........", ".........."}; }
    void SetUp() override
    {
        BtlAreaTest::SetUp();
        mk_acts();
        races_reset();
        ASSERT_TRUE(run("races = { [1] = { k = 'live', flags = 2 }, [2] = { k = 'dead', flags = 4 } }"));
        load_races();
        itm_db_clear();
        const auto put = [](int32_t id, uint32_t wflags) {
            itm_t& tp = itm_db().by_id[id];
            tp.t = 1;
            tp.wpn.hands = 1;
            tp.wpn.wflags = wflags;
        };
        put(bow, wf_rng);
        put(thr_s, wf_rng | wf_throw_s);
        put(thr_b, wf_rng | wf_throw_b);
        put(sword, 0);
        def_act_marks_clear();
    }
    void TearDown() override
    {
        def_act_marks_clear();
        itm_db_clear();
        itm_base_reset();
        races_reset();
        BtlAreaTest::TearDown();
    }
    // A living unit of a side with hit points of a maximum.
    unit_t& at(const char* name, pt_t pos, int32_t side, int32_t hp = 10, int32_t max_hp = 10)
    {
        unit_t& u = unit(name, pos, side);
        u.hp = hp;
        u.drv[drv_max_hp] = max_hp;
        u.race = race_live;
        return u;
    }
    // The marks as text: per action with cells, "id:x,y x,y" joined by "; ".
    static std::string marks()
    {
        std::string s;
        for (int32_t i = 0; i < def_act_n; ++i)
            if (!def_act_marks()[size_t(i)].empty())
                s += (s.empty() ? "" : "; ") + std::to_string(def_acts[size_t(i)].id) + ":" +
                     cells_text(def_act_marks()[size_t(i)]);
        return s;
    }
};

TEST_F(DefAct, UsableRows)
{
    const struct {
        int32_t id;
        uint32_t flags;   // unit flags
        int32_t ap;       // action points left
        int32_t tf;       // turn flags
        uint32_t cflags;  // condition flags
        int32_t main, off;
        bool want;
    } rows[] = {
        // Plain defaults, each switched off by its own bit.
        {fob, 0, 4, 0, 0, 0, 0, true},
        {fob, 0x10000, 4, 0, 0, 0, 0, false},
        {melee, 0x20000, 4, 0, 0, 0, 0, false},
        {melee, 0x10000, 4, 0, 0, 0, 0, true},
        {heal, 0x100000, 4, 0, 0, 0, 0, false},
        // The stronger variants only once the unit has acted this turn.
        {m_dmg2, 0, 4, 0, 0, 0, 0, false},
        {m_dmg2, 0, 3, 0, 0, 0, 0, true},
        {m_dmg2, 0x400000, 3, 0, 0, 0, 0, false},
        {r_dmg2, 0, 4, 0, 0, bow, 0, false},
        {r_dmg2, 0, 1, 0, 0, 0, 0, true},
        {r_dmg2, 0x800000, 1, 0, 0, bow, 0, false},
        // Ranged: a launcher in hand and no thrown ranged weapon in either hand.
        {ranged, 0, 4, 0, 0, bow, 0, true},
        {ranged, 0, 4, 0, 0, sword, bow, true},
        {ranged, 0x80000, 4, 0, 0, bow, 0, false},
        {ranged, 0, 4, 0, 0, thr_s, 0, false},
        {ranged, 0, 4, 0, 0, thr_b, 0, false},
        {ranged, 0, 4, 0, 0, bow, thr_s, false},
        {ranged, 0, 4, 0, 0, sword, 0, false},
        // Else when melee is out of the question now.
        {ranged, 0x20000, 4, 0, 0, 0, 0, true},
        {ranged, 0, 4, 0x1, 0, 0, 0, true},
        {ranged, 0, 4, 0x4, 0, 0, 0, false},
        {ranged, 0, 4, 0, 0x4, 0, 0, true},
        {ranged, 0, 3, 0, 0, thr_s, 0, true},
        {fob_r, 0, 4, 0, 0, bow, 0, true},
        {fob_r, 0x200000, 4, 0, 0, bow, 0, false},
        {rng2, 0, 4, 0, 0, bow, 0, true},
        {rng2, 0x40000, 4, 0x1, 0, bow, 0, false},
    };
    for (const auto& r : rows) {
        unit_t u;
        u.hp = 10;
        u.flags = r.flags;
        u.btl.act_lv = r.ap;
        u.btl.turn_flags = r.tf;
        u.conds.flags = r.cflags;
        if (r.main != 0)
            u.eqpts.eqps[0].set(r.main, 1);
        if (r.off != 0)
            u.eqpts.eqps[1].set(r.off, 1);
        EXPECT_EQ(def_act_usable(u, r.id), r.want) << "row " << &r - rows;
    }
    // Any other action: usable when the unit may use it; nobody uses an action without a record,
    // nor anything without hit points.
    static_cast<act_t&>(*pwr_new(900, true)).rng = 1;
    unit_t u;
    u.hp = 10;
    EXPECT_TRUE(def_act_usable(u, 900));
    EXPECT_FALSE(def_act_usable(u, 901));
    u.hp = 0;
    EXPECT_FALSE(def_act_usable(u, fob));
}

// One mark a cell, the first action in order winning; an ally is marked for healing only when
// wounded (temporary hit points count), living and in the actor's plane.
TEST_F(DefAct, MarksByPriorityAndTarget)
{
    unit_t& me = at("Me", {4, 2}, 0);
    me.btl.act_lv = 4;
    at("Foe", {5, 2}, 1);
    at("Neu", {5, 3}, 3);
    at("Hurt", {3, 2}, 0, 5);
    at("Full", {4, 1}, 0);
    at("Buff", {3, 1}, 0, 5).tmp_hp = 5;
    at("Bone", {3, 3}, 0, 5).race = 2;
    unit_t& ghost = at("Ghost", {4, 3}, 0, 5);
    hold_area_cond(ghost, fid::cond_ethereal, 0);
    // A foe out of melee reach: no ranged default on a fresh turn without a launcher.
    at("Far", {8, 2}, 1);
    def_act_marks_build(me);
    EXPECT_EQ(marks(), "383:5,2 5,3; 126:3,2");
    const struct {
        pt_t cell;
        int32_t want;
    } at_rows[] = {{{5, 2}, fob}, {{5, 3}, fob}, {{3, 2}, heal}, {{4, 1}, 0}, {{3, 1}, 0},
                   {{3, 3}, 0},   {{4, 3}, 0},   {{8, 2}, 0},    {{4, 2}, 0}, {{-1, 40}, 0}};
    for (const auto& r : at_rows)
        EXPECT_EQ(def_act_at(r.cell), r.want) << r.cell.x << "," << r.cell.y;

    // Switched off, the flurry gives its cells to the plain melee attack at the next build.
    me.flags |= 0x10000;
    EXPECT_EQ(marks(), "383:5,2 5,3; 126:3,2");
    def_act_marks_build(me);
    EXPECT_EQ(marks(), "2:5,2 5,3; 126:3,2");
    // Having acted, the stronger melee comes first; a launcher adds the far foe to the ranged list
    // only (the near ones are taken already).
    me.btl.act_lv = 3;
    me.eqpts.eqps[0].set(bow, 1);
    def_act_marks_build(me);
    EXPECT_EQ(marks(), "59:5,2 5,3; 421:8,2; 126:3,2");
    def_act_marks_clear();
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(def_act_at({5, 2}), 0);
}

// An ethereal actor marks only the units of its own plane; a neutral one marks no foe.
TEST_F(DefAct, PlaneAndNeutralActor)
{
    unit_t& me = at("Me", {4, 2}, 0);
    hold_area_cond(me, fid::cond_ethereal, 0);
    at("Foe", {5, 2}, 1);
    hold_area_cond(at("Shade", {3, 2}, 1), fid::cond_ethereal, 0);
    hold_area_cond(at("Hurt", {4, 1}, 0, 3), fid::cond_ethereal, 0);
    def_act_marks_build(me);
    EXPECT_EQ(marks(), "383:3,2; 126:4,1");

    unit_t& n = at("Neu", {1, 1}, 3);
    at("Foe2", {1, 2}, 1);
    at("Pal", {0, 1}, 3, 4);
    def_act_marks_build(n);
    EXPECT_EQ(marks(), "126:0,1");
}

// Only cells the actor's side sees now: a foe in the dark beyond the carried light is not marked.
TEST_F(DefAct, OnlySeenCells)
{
    const std::array<int32_t, 3> keep{hr_team_lit, hr_lit_rng, hr_low_light_vision};
    hr_team_lit = hr_lit_rng = hr_low_light_vision = 1;
    unit_t& me = at("Me", {0, 2}, 0);
    me.eqpts.eqps[0].set(bow, 1);
    me.drv[drv_lit_r] = 2;
    at("Near", {3, 2}, 1);
    at("Dark", {6, 2}, 1);
    btl_light_start(lit_dark);
    def_act_marks_build(me);
    EXPECT_EQ(marks(), "421:3,2");
    btl_light_end();
    def_act_marks_build(me);
    EXPECT_EQ(marks(), "421:3,2 6,2");
    hr_team_lit = keep[0], hr_lit_rng = keep[1], hr_low_light_vision = keep[2];
}

// Drawing: each marked cell in view gets its action's picture; cells outside the view get none.
class DefActDraw : public DrawTest {
protected:
    void TearDown() override
    {
        def_act_marks_clear();
        pwrs_free();
        DrawTest::TearDown();
    }
};

TEST_F(DefActDraw, MarksInViewOnly)
{
    pwrs_free();
    mk_acts();
    btl_scope_t b({"......", "......"});
    unit_t& me = b.add({0, {1, 0}});
    b.add({1, {0, 0}});
    b.add({1, {2, 1}});
    def_act_marks_build(me);
    ASSERT_EQ(def_act_at({0, 0}), fob);
    ASSERT_EQ(def_act_at({2, 1}), fob);
    img_cache_add(Str(u"tile_marks/def_act_fob"),
                  make_tex(4, 4, [](SDL_Surface* s) { paint_rect(s, 0, 0, 4, 4, 0xFFFF0000); }), Str());
    clear_screen(0xFF000000);
    // View of the cells from (1, 0), two wide; cell (0, 0) at (100, 50), 20 pixels a cell.
    def_act_marks_draw({1, 0, 2, 2}, {100, 50}, 20);
    EXPECT_EQ(pixel(150, 80), 0xFFFF0000u);  // cell (2, 1)
    EXPECT_EQ(pixel(110, 60), 0xFF000000u);  // cell (0, 0): out of view
    EXPECT_EQ(pixel(130, 60), 0xFF000000u);  // cell (1, 0): the actor's own
}

}  // namespace default_marks_test
