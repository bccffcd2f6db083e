// Tests of battlefield objects: making one or giving its effect to a target, the round tick (ageing
// from the last object, the wandering light's three groups), switching lights and the images.
#include "btl_area_fixture.h"

#include <set>

namespace {

// Objects on an open 9 x 9 field; a wall column at x 5 on rows 0 to 7 hides the east side.
class BtlObjs : public BtlAreaTest {
protected:
    std::vector<std::string> rows() const override
    {
        std::vector<std::string> r(9, ".....#...");
        r[8] = ".........";
        return r;
    }
    void SetUp() override
    {
        BtlAreaTest::SetUp();
        for (int32_t p : bfo_pwrs()) {
            act_t& a = static_cast<act_t&>(*pwr_new(p, true));
            a.func = p == fid::pwr_obj_dark_524 || p == fid::pwr_obj_dark_526 ? 81 : 80;
            a.v = 1;
            a.k = str_fmt(u"k%d", p);
            a.n = str_fmt(u"N%d", p);
        }
        // 523 and 524 can be switched; the wandering light's ring has radius 4.
        static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(fid::pwr_obj_523))).flags2 = 0x8;
        static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(fid::pwr_obj_dark_524))).flags2 = 0x8;
        static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(fid::pwr_obj_light_597))).rng = 4;
    }
    // Object at: the objects on a cell, as "power:flags" texts.
    static std::string objs_at(pt_t c)
    {
        std::string s;
        for (const bfo_t& o : bf_objs())
            if (o.x == c.x && o.y == c.y)
                s += (s.empty() ? "" : " ") + std::to_string(o.pwr) + ":" + std::to_string(o.flags);
        return s;
    }
};

// A light on an ally becomes its conditions, on an enemy or an empty cell an object; power 598
// goes onto any target, the wandering light never. The object lasts as its power's first
// condition for the creator, 10000 without one.
TEST_F(BtlObjs, CreateOnCellOrTarget)
{
    unit_t& me = unit("Me", {0, 0}, 0);
    unit_t& ally = unit("Al", {1, 0}, 0);
    unit_t& foe = unit("Fo", {2, 0}, 1);
    const struct {
        int32_t pwr;   // object power
        unit_t* tgt;   // target
        bool object;   // an object is made
    } rows[] = {
        {fid::pwr_obj_523, &ally, false},  {fid::pwr_obj_523, &foe, true},       {fid::pwr_obj_523, nullptr, true},
        {fid::pwr_obj_598, &foe, false},   {fid::pwr_obj_light_597, &ally, true}, {fid::pwr_obj_dark_526, &ally, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        bf_objs().clear();
        log_reset();
        bfo_create(&me, rows[i].pwr, {4, 4}, rows[i].tgt);
        EXPECT_EQ(bf_objs().size(), rows[i].object ? 1u : 0u) << "row " << i;
        EXPECT_EQ(log_text(), "ok. ") << "row " << i;
    }
    bf_objs().clear();
    bfo_create(&me, fid::pwr_obj_599, {3, 2}, nullptr);
    ASSERT_EQ(bf_objs().size(), 1u);
    const bfo_t& o = bf_objs()[0];
    EXPECT_EQ(o.pwr, fid::pwr_obj_599);
    EXPECT_EQ(o.dur, 10000);
    EXPECT_EQ(o.flags, 0u);
    EXPECT_EQ(o.x, 3);
    EXPECT_EQ(o.y, 2);
    EXPECT_EQ(o.creator, &me);
}

// Round tick: durations below 10000 drop by one; an object at 0 goes, logged, from the last to
// the first.
TEST_F(BtlObjs, RoundTickAgesFromTheLast)
{
    bf_objs() = {
        {fid::pwr_obj_523, 1, 0, 0, 0, nullptr},
        {fid::pwr_obj_599, 3, 0, 1, 0, nullptr},
        {fid::pwr_obj_525, 10000, 0, 2, 0, nullptr},
        {fid::pwr_obj_dark_524, 1, 0, 3, 0, nullptr},
        {fid::pwr_obj_dark_526, 0, 0, 4, 0, nullptr},
    };
    bfo_round_tick();
    ASSERT_EQ(bf_objs().size(), 2u);
    EXPECT_EQ(bf_objs()[0].pwr, fid::pwr_obj_599);
    EXPECT_EQ(bf_objs()[0].dur, 2);
    EXPECT_EQ(bf_objs()[1].dur, 10000);
    EXPECT_EQ(log_text(), " [N526 vanished]\n [N524 vanished]\n [N523 vanished]");
}

// The wandering light moves within its ring (squared distance 4 to 16, no wall), first to a cell
// its creator's side never saw, then to one it does not see now, then anywhere; with god view all
// cells are alike. The draw is the generator's: the same seed, the same cell.
TEST_F(BtlObjs, WanderingLightTakesTheUnseenGroupFirst)
{
    unit_t& me = unit("Me", {2, 4}, 0);
    btl_light_start(8);
    auto ring_ok = [](pt_t from, const bfo_t& o) {
        const int32_t dx = o.x - from.x, dy = o.y - from.y;
        const int32_t d2 = dx * dx + dy * dy;
        return d2 >= 4 && d2 <= 16 && !(o.x == 5 && o.y < 8);
    };
    const pt_t start{4, 4};
    std::set<int32_t> xs;
    for (int32_t seed = 1; seed <= 12; ++seed) {
        bf_objs() = {{fid::pwr_obj_light_597, 10000, 0, start.x, start.y, &me}};
        rnd_seed(seed);
        bfo_round_tick();
        const bfo_t& o = bf_objs()[0];
        EXPECT_TRUE(ring_ok(start, o)) << o.x << "," << o.y;
        // Behind the wall: never seen by side 0.
        EXPECT_GT(o.x, 5) << "seed " << seed;
        xs.insert(o.x * 100 + o.y);
    }
    EXPECT_GT(xs.size(), 1u);  // the group is shuffled
    EXPECT_NE(log_text().find("[N597 moved]"), std::string::npos);

    // Everything explored; only the east side out of sight now.
    for (grid_t& g : btl_lit().expl)
        g.fill(1);
    for (int32_t seed = 1; seed <= 8; ++seed) {
        bf_objs() = {{fid::pwr_obj_light_597, 10000, 0, start.x, start.y, &me}};
        rnd_seed(seed);
        bfo_round_tick();
        EXPECT_GT(bf_objs()[0].x, 5) << "seed " << seed;
    }
    // God view: the seen cells count too.
    god_view = 1;
    std::set<int32_t> any;
    for (int32_t seed = 1; seed <= 40; ++seed) {
        bf_objs() = {{fid::pwr_obj_light_597, 10000, 0, start.x, start.y, &me}};
        rnd_seed(seed);
        bfo_round_tick();
        EXPECT_TRUE(ring_ok(start, bf_objs()[0]));
        any.insert(bf_objs()[0].x < 5 ? 0 : 1);
    }
    EXPECT_EQ(any.size(), 2u);
    // Same seed, same cell.
    god_view = 0;
    pt_t first{};
    for (int32_t k = 0; k < 2; ++k) {
        bf_objs() = {{fid::pwr_obj_light_597, 10000, 0, start.x, start.y, &me}};
        rnd_seed(99);
        bfo_round_tick();
        if (k == 0)
            first = {bf_objs()[0].x, bf_objs()[0].y};
        else
            EXPECT_EQ(first, (pt_t{bf_objs()[0].x, bf_objs()[0].y}));
    }
    // Without a creator it stays.
    bf_objs() = {{fid::pwr_obj_light_597, 10000, 0, start.x, start.y, nullptr}};
    bfo_round_tick();
    EXPECT_EQ(bf_objs()[0].x, start.x);
}

// Switching: the switchable objects at the cell flip their off bit; an allied target flips its
// carried switchable lights instead.
TEST_F(BtlObjs, ToggleObjectsAndCarriedLights)
{
    unit_t& me = unit("Me", {0, 0}, 0);
    unit_t& ally = unit("Al", {1, 0}, 0);
    unit_t& foe = unit("Fo", {2, 0}, 1);
    bf_objs() = {
        {fid::pwr_obj_523, 5, 0, 3, 3, nullptr},
        {fid::pwr_obj_599, 5, 0, 3, 3, nullptr},
        {fid::pwr_obj_dark_524, 5, 1, 3, 3, nullptr},
        {fid::pwr_obj_523, 5, 0, 4, 3, nullptr},
    };
    bfo_toggle(&me, {3, 3}, nullptr);
    EXPECT_EQ(objs_at({3, 3}), "523:1 599:0 524:0");
    EXPECT_EQ(objs_at({4, 3}), "523:0");
    EXPECT_EQ(log_text(), "ok. ");
    // A foe as target: the objects at the cell are switched.
    bfo_toggle(&me, {3, 3}, &foe);
    EXPECT_EQ(objs_at({3, 3}), "523:0 599:0 524:1");
    // Nothing switchable at the cell: no log line.
    log_reset();
    bfo_toggle(&me, {6, 6}, nullptr);
    EXPECT_EQ(log_text(), "");

    hold_area_cond(ally, pwr_cond_id(fid::pwr_obj_523), 0);
    hold_area_cond(ally, pwr_cond_id(fid::pwr_obj_599), 0);
    bfo_toggle(&me, {3, 3}, &ally);
    EXPECT_EQ(ally.conds.get(pwr_cond_id(fid::pwr_obj_523)).flags & 0x800, 0x800);
    EXPECT_EQ(ally.conds.get(pwr_cond_id(fid::pwr_obj_599)).flags & 0x800, 0);
    EXPECT_EQ(objs_at({3, 3}), "523:0 599:0 524:1");  // the cell's objects untouched
    EXPECT_EQ(log_text(), "ok. ");

    // Queries of the action checks.
    EXPECT_TRUE(bf_has_switchable_light(me));
    EXPECT_TRUE(bf_switchable_light_at(me, {3, 3}, nullptr));
    EXPECT_FALSE(bf_switchable_light_at(me, {5, 5}, nullptr));
    EXPECT_TRUE(bf_switchable_light_at(me, {5, 5}, &ally));
    EXPECT_FALSE(bf_switchable_light_at(foe, {5, 5}, &ally));
    bf_objs().clear();
    EXPECT_TRUE(bf_has_switchable_light(me));   // the ally carries one
    EXPECT_FALSE(bf_has_switchable_light(foe));
    EXPECT_EQ(light_src_conds(), (std::vector<int32_t>{pwr_cond_id(fid::pwr_obj_523), pwr_cond_id(fid::pwr_obj_dark_524)}));
}

// Images: "effects/_bfo_" and the power's key; power 598 takes one of three by its cell.
TEST_F(BtlObjs, ImageNames)
{
    const struct {
        int32_t pwr;
        int32_t x, y;
        const char* img;
    } rows[] = {
        {fid::pwr_obj_523, 2, 1, "effects/_bfo_k523"},
        {fid::pwr_obj_598, 0, 0, "effects/_bfo_k598_0"},
        {fid::pwr_obj_598, 1, 0, "effects/_bfo_k598_1"},
        {fid::pwr_obj_598, 2, 1, "effects/_bfo_k598_2"},  // 9 x 1 + 2 = 11
        {fid::pwr_obj_598, 0, 1, "effects/_bfo_k598_0"},  // 9
    };
    for (const auto& r : rows)
        EXPECT_EQ(u8(bfo_img({r.pwr, 1, 0, r.x, r.y, nullptr}, 9)), r.img);
}

}  // namespace
