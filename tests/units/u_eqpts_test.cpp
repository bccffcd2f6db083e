// Equipment part: weapon sets as rows of the eight hand places, equipping against a fake party bag,
// pick-up, generated gear, the load table and the ammunition queries and refill notices.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/text_rec.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "support/hook_census_gen.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_eqpts_test {

// Built-in templates the tests use.
constexpr int32_t bite = 1, claws = 2, swd_s = 28, swd_m = 33, swd_b = 34, javelin = 56, bow = 61, xbow_t = 62,
                  dart = 66, amr2 = 67, amr4 = 69, shd = 75, arrows = 166, bolts = 167;

// Fake party bag: a fixed number of places, one stack per put.
struct fake_bag_t {
    int32_t cap = 0;             // places in all
    std::vector<itm2_t> places;  // stacks held (never more than cap, so pointers stay valid)

    // The reserve is what keeps the pointers from bag_find_same usable: up to 64 stacks, a
    // push_back never moves the ones already held. A test that needs more stacks has to raise this
    // number.
    fake_bag_t() { places.reserve(64); }
    // Template ids held, in the order they came.
    std::vector<int32_t> ids() const
    {
        // A stack that has been used up stays in the vector with id 0, so it would show up here as
        // a 0 rather than disappear.
        std::vector<int32_t> out;
        for (const auto& it : places) out.push_back(it.id);
        return out;
    }
};

// Equipment test: races of type 1 and 9 (ids 4, 5; 20 to 24 of types 7, 8, 10, 11, 12 for the load
// rows), a fake bag and a recalculation counter behind
// the hooks; everything put back afterwards.
class EqptsTest : public LuaTest {
protected:
    // The base set-up runs first because the script below needs its Lua state. The hooks and the
    // option are program-wide, so they are saved before anything here changes them.
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_eqp = eqp_hooks();
        saved_unit = unit_hooks();
        saved_auto = auto_load_ammos;
        itm_base_reset();
        races_reset();
        ASSERT_TRUE(run("items = {}\n"
                        "s_auto_amm = 'Refilled'; s_amm_few = 'Few'; s_amm_few_pty = 'Party few'; s_amm_out = 'Out'\n"
                        "races = { [4] = { k = 'h', sz = 5, t = 1 }, [5] = { k = 'w', sz = 5, t = 9 },\n"
                        "  [20] = { t = 7 }, [21] = { t = 8 }, [22] = { t = 10 }, [23] = { t = 11 }, [24] = { t = 12 } }\n"));
        // Runs after the script, since the races table has to exist before it can be loaded.
        load_races();
        // Starts from default hooks, so a test sees just the seams set here or in its own body,
        // whatever ran before it.
        eqp_hooks() = eqp_hooks_t();
        // Stands in for the party bag's put. A full bag refuses before touching the item, so a
        // failed put leaves the source whole. A negative n means the whole stack, and a larger n
        // than the stack holds is cut to it. Each put opens a new place, even beside a stack of
        // the same kind.
        eqp_hooks().pty_put_item = [this](itm2_t& it, int32_t n) {
            if (static_cast<int32_t>(bag.places.size()) >= bag.cap) return false;
            const int32_t k = n < 0 ? it.count() : std::min(n, it.count());
            itm2_t copy = it;
            copy.cnt = k;
            bag.places.push_back(copy);
            it.add_count(-k);
            return true;
        };
        // Counts entries of the vector, so a used-up stack still occupies its place.
        eqp_hooks().bag_free_places = [this] { return bag.cap - static_cast<int32_t>(bag.places.size()); };
        // Hands out a pointer into the bag itself, so that taking from the stack found changes the
        // bag. Used-up stacks with id 0 are passed over.
        eqp_hooks().bag_find_same = [this](const itm2_t& it) -> itm2_t* {
            for (auto& p : bag.places)
                if (p.id != 0 && p.same_kind(it)) return &p;
            return nullptr;
        };
        unit_hooks().recalc_seen = [this](unit_t&) { ++recalcs; };
        // A race of type 1 and strength 18, which at size 5 gives a maximum load of 300.
        u.race = 4;
        u.drv[5] = 18;
    }
    void TearDown() override
    {
        // The hooks set above capture this fixture, so they have to be replaced before it is
        // destroyed.
        eqp_hooks() = saved_eqp;
        unit_hooks() = saved_unit;
        auto_load_ammos = saved_auto;
        pty_ammo_snap().clear();
        races_reset();
        itm_base_reset();
        LuaTest::TearDown();
    }
    // The eight hand places: hands, set 1, set 2, set 3 (template ids).
    std::array<int32_t, 8> hand_row() const
    {
        // In the row, set s lies at indices 2s and 2s+1: the hands at 0 and 1, set 1 at 2 and 3,
        // set 2 at 4 and 5, set 3 at 6 and 7. Each pair is main hand, then off hand.
        const auto& e = u.eqpts;
        std::array<int32_t, 8> r{};
        r[0] = e.eqps[0].id;
        r[1] = e.eqps[1].id;
        for (size_t i = 0; i < 6; ++i) r[2 + i] = e.bk_wpns[i].id;
        return r;
    }
    // Sets the eight hand places from template ids (0 empty).
    void set_hand_row(const std::array<int32_t, 8>& r)
    {
        auto& e = u.eqpts;
        // The place is reset before it is filled, so no count or enhancement from the previous
        // case is left in it.
        auto put = [](itm2_t& it, int32_t id) { it = itm2_t(); if (id) it.set(id, 1); };
        put(e.eqps[0], r[0]);
        put(e.eqps[1], r[1]);
        for (size_t i = 0; i < 6; ++i) put(e.bk_wpns[i], r[2 + i]);
    }
    // Puts count of a template into slot s.
    void put(int32_t s, int32_t id, int32_t n = 1) { u.eqpts.eqps[static_cast<size_t>(s)].set(id, n); }

    unit_t u;
    fake_bag_t bag;
    int32_t recalcs = 0;
    eqp_hooks_t saved_eqp;
    unit_hooks_t saved_unit;
    bool saved_auto = false;
};

using row8 = std::array<int32_t, 8>;

// Selecting a set swaps its pair with the hands, so the weapons of "none" wait in the places of
// the current set. Changing from set 1 to set 2 therefore takes two swaps: {bow, 0 | sword, shield
// | short, 0} first goes back to {sword, shield | bow, 0 | short, 0}, then becomes {short, 0 |
// bow, 0 | sword, shield}.
TEST_F(EqptsTest, WeaponSetsSwapTheHandPlaces)
{
    // Besides 0 to 3, the argument may be -2 (stay on the current set) or -3 (toggle: from none to
    // set 1, from a set back to none). Anything else is refused with places and current set
    // unchanged. A stored current set out of range counts as 0, so the first swap back is skipped
    // for it.
    const struct {
        const char* what;
        int32_t cur;
        row8 before;
        int32_t arg;
        bool ok;
        int32_t cur_after;
        row8 after;
    } cases[] = {
        {"set 1 from none", 0, {swd_m, shd, bow, 0, 0, 0, 0, 0}, 1, true, 1, {bow, 0, swd_m, shd, 0, 0, 0, 0}},
        {"set 2 while set 1 is current", 1, {bow, 0, swd_m, shd, swd_s, 0, 0, 0}, 2, true, 2,
         {swd_s, 0, bow, 0, swd_m, shd, 0, 0}},
        {"back to none", 2, {swd_s, 0, bow, 0, swd_m, shd, 0, 0}, 0, true, 0, {swd_m, shd, bow, 0, swd_s, 0, 0, 0}},
        {"-2 keeps the current set", 1, {bow, 0, swd_m, shd, 0, 0, 0, 0}, -2, true, 1, {bow, 0, swd_m, shd, 0, 0, 0, 0}},
        {"-3 from none selects 1", 0, {swd_m, 0, bow, 0, 0, 0, 0, 0}, -3, true, 1, {bow, 0, swd_m, 0, 0, 0, 0, 0}},
        {"-3 from set 3 selects none", 3, {swd_s, 0, 0, 0, 0, 0, swd_m, 0}, -3, true, 0,
         {swd_m, 0, 0, 0, 0, 0, swd_s, 0}},
        {"off-hand weapon moves to the main hand", 0, {0, 0, 0, swd_s, 0, 0, 0, 0}, 1, true, 1,
         {swd_s, 0, 0, 0, 0, 0, 0, 0}},
        {"a shield stays in the off hand", 0, {0, 0, 0, shd, 0, 0, 0, 0}, 1, true, 1, {0, shd, 0, 0, 0, 0, 0, 0}},
        {"set 4 refused", 0, {swd_m, 0, bow, 0, 0, 0, 0, 0}, 4, false, 0, {swd_m, 0, bow, 0, 0, 0, 0, 0}},
        {"set -4 refused", 1, {swd_m, 0, bow, 0, 0, 0, 0, 0}, -4, false, 1, {swd_m, 0, bow, 0, 0, 0, 0, 0}},
        {"a stored set 7 reads as none", 7, {swd_m, 0, bow, 0, 0, 0, 0, 0}, 1, true, 1,
         {bow, 0, swd_m, 0, 0, 0, 0, 0}},
        {"a stored set -1 reads as none", -1, {swd_m, 0, 0, 0, bow, 0, 0, 0}, 2, true, 2,
         {bow, 0, 0, 0, swd_m, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_hand_row(c.before);
        u.eqpts.cur_wpn_set = c.cur;
        recalcs = 0;
        EXPECT_EQ(u.eqpts.set_wpn_set(c.arg), c.ok);
        EXPECT_EQ(u.eqpts.cur_wpn_set, c.cur_after);
        EXPECT_EQ(hand_row(), c.after);
        // A successful call recalculates exactly once, even for -2 where nothing moves; a refused
        // one does not recalculate.
        EXPECT_EQ(recalcs, c.ok ? 1 : 0);
    }
}

// Names go by the set's number, not by where its weapons lie. While set 1 is current its bow is in
// the hands and the weapons of "none" are in set 1's places, yet asking for 0 still gives 33/75
// and asking for 1 gives 61.
TEST_F(EqptsTest, WeaponSetNamesReadTheSetsWhereTheyAreNow)
{
    // The display name is replaced by the template id, so the expected strings can be read against
    // the id constants.
    eqp_hooks().disp_name = [](const itm2_t& it) {
        Str t;
        t.set_int(it.id);
        return t;
    };
    // Here -2 names the current set and -3 the one that set_wpn_set(-3) would switch to. An empty
    // hand is left out along with its slash, as in "75" for a shield alone. A set with both hands
    // empty, or a number out of range such as 9, gives the unarmed strike.
    const struct {
        int32_t cur;
        row8 places;
        int32_t arg;
        const char16_t* want;
    } cases[] = {
        {0, {swd_m, shd, bow, 0, 0, 0, 0, 0}, 0, u"33/75"},
        {0, {swd_m, shd, bow, 0, 0, 0, 0, 0}, 1, u"61"},
        {0, {swd_m, shd, bow, 0, 0, 0, 0, 0}, 2, u"26"},   // empty: the unarmed strike
        {1, {bow, 0, swd_m, shd, swd_s, 0, 0, 0}, 0, u"33/75"},
        {1, {bow, 0, swd_m, shd, swd_s, 0, 0, 0}, 1, u"61"},
        {1, {bow, 0, swd_m, shd, swd_s, 0, 0, 0}, 2, u"28"},
        {1, {bow, 0, swd_m, shd, swd_s, 0, 0, 0}, -2, u"61"},
        {1, {bow, 0, swd_m, shd, swd_s, 0, 0, 0}, -3, u"33/75"},
        {0, {0, shd, bow, 0, 0, 0, 0, 0}, -3, u"61"},
        {0, {0, shd, bow, 0, 0, 0, 0, 0}, 0, u"75"},
        {0, {swd_m, 0, 0, 0, 0, 0, 0, 0}, 9, u"26"},
    };
    for (const auto& c : cases) {
        set_hand_row(c.places);
        u.eqpts.cur_wpn_set = c.cur;
        EXPECT_EQ(u.eqpts.wpn_set_names(c.arg), Str(c.want)) << "current " << c.cur << " set " << c.arg;
    }
    // A natural weapon stands in for the unarmed strike.
    eqp_hooks().nwpn_find = [](const unit_t&, int32_t filter) { return filter == 5 ? itm2_t(claws, 1) : itm2_t(); };
    // With both hands empty the name comes from nwpn_find, asked with filter 5: the claws, id 2,
    // in place of 26.
    set_hand_row({0, 0, 0, 0, 0, 0, 0, 0});
    u.eqpts.cur_wpn_set = 0;
    EXPECT_EQ(u.eqpts.wpn_set_names(0), Str(u"2"));
    put(0, bow);
    put(3, arrows);
    // Unlike the set names, slot_names keeps the order asked for and names an empty slot too: slot
    // 2 holds nothing and appears as 0.
    EXPECT_EQ(u.eqpts.slot_names({0, 3, 2}), Str(u"61/166/0"));
    EXPECT_EQ(u.eqpts.slot_names({}), Str(u""));
}

// Whatever has to leave the hands must fit in the bag before anything moves. A two-hander
// replacing sword and shield needs two places; with one place the call fails and the sword is not
// already in the bag. The main hand's item goes into the bag before the off hand's.
TEST_F(EqptsTest, EquipAtFollowsTheTwoHandRulesAgainstTheBag)
{
    // bag_places is the bag's capacity, and each case starts with the bag empty. A bag_after of {}
    // on a failed case therefore shows that nothing was moved halfway.
    const struct {
        const char* what;
        int32_t main, off, item, slot, bag_places;
        bool ok;
        int32_t main_after, off_after;
        std::vector<int32_t> bag_after;
    } cases[] = {
        {"two-hander, both hands full, no place", swd_m, shd, swd_b, 0, 0, false, swd_m, shd, {}},
        {"two-hander, both hands full, one place", swd_m, shd, swd_b, 0, 1, false, swd_m, shd, {}},
        {"two-hander, both hands full, two places", swd_m, shd, swd_b, 0, 2, true, swd_b, 0, {swd_m, shd}},
        {"two-hander, off hand only, no place", 0, shd, swd_b, 0, 0, false, 0, shd, {}},
        {"two-hander, off hand only, one place", 0, shd, swd_b, 0, 1, true, swd_b, 0, {shd}},
        {"two-hander into empty hands", 0, 0, swd_b, 0, 0, true, swd_b, 0, {}},
        {"shield beside a two-hander, no place", swd_b, 0, shd, 1, 0, false, swd_b, 0, {}},
        {"shield beside a two-hander, one place", swd_b, 0, shd, 1, 1, true, 0, shd, {swd_b}},
        {"replacing a sword, no place", swd_m, 0, swd_s, 0, 0, false, swd_m, 0, {}},
        {"replacing a sword, one place", swd_m, 0, swd_s, 0, 1, true, swd_s, 0, {swd_m}},
        {"a shield never fits the main hand", 0, 0, shd, 0, 2, false, 0, 0, {}},
        {"a weapon into the off hand moves to the empty main hand", 0, 0, swd_s, 1, 0, true, swd_s, 0, {}},
        {"an unknown template fits no hand", 0, 0, 9999, 0, 2, false, 0, 0, {}},
        {"an unknown template fits no ammunition slot", 0, 0, 9999, 2, 2, false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.eqpts.clear();
        // A new bag per case, so stacks put away by the case before neither fill places nor appear
        // in ids().
        bag = fake_bag_t();
        bag.cap = c.bag_places;
        if (c.main) put(0, c.main);
        if (c.off) put(1, c.off);
        itm2_t src;
        src.set(c.item, 1);
        recalcs = 0;
        EXPECT_EQ(u.eqpts.equip_at(src, c.slot, 1), c.ok);
        EXPECT_EQ(u.eqpts.eqps[0].id, c.main_after);
        EXPECT_EQ(u.eqpts.eqps[1].id, c.off_after);
        EXPECT_EQ(bag.ids(), c.bag_after);
        // The source is used up on success and keeps its item on failure, so an item is neither
        // doubled nor lost.
        EXPECT_EQ(src.id, c.ok ? 0 : c.item);
        EXPECT_EQ(recalcs, c.ok ? 1 : 0);
    }
}

// A count of -1 asks for as many as will fit. Of 45 arrows the empty slot takes its limit of 30
// and leaves 15 in the source.
TEST_F(EqptsTest, AmmunitionSlotsTakeUpToTheirStackLimit)
{
    itm2_t src;
    src.set(arrows, 45);
    ASSERT_TRUE(u.eqpts.equip_at(src, 2, -1));
    EXPECT_EQ(u.eqpts.eqps[2].count(), 30);
    EXPECT_EQ(src.count(), 15);
    // The same kind tops up the stack; a full stack moves nothing and fails.
    u.eqpts.eqps[2].set(arrows, 20);
    // The slot holds 20 and has room for 10, so the source falls from 15 to 5.
    EXPECT_TRUE(u.eqpts.equip_at(src, 2, -1));
    EXPECT_EQ(u.eqpts.eqps[2].count(), 30);
    EXPECT_EQ(src.count(), 5);
    // A full stack moves nothing, and that counts as failure rather than as an empty success.
    EXPECT_FALSE(u.eqpts.equip_at(src, 2, -1));
    EXPECT_EQ(src.count(), 5);
}

// There is no rollback: items go one at a time, worn slots before backup places, and the call
// stops at the first one the bag refuses. With two places the short sword and the armour move and
// the bow stays where it was.
TEST_F(EqptsTest, UnequipAllKeepsInTheBagWhatMovedBeforeAFailure)
{
    put(1, swd_s);
    put(6, amr2);
    u.eqpts.bk_wpns[0].set(bow, 1);
    bag.cap = 2;
    EXPECT_FALSE(u.eqpts.unequip_all());
    EXPECT_EQ(bag.ids(), (std::vector<int32_t>{swd_s, amr2}));
    EXPECT_EQ(u.eqpts.eqps[1].id, 0);
    EXPECT_EQ(u.eqpts.eqps[6].id, 0);
    EXPECT_EQ(u.eqpts.bk_wpns[0].id, bow);
    // One more place lets a second call finish the job, with one recalculation for the whole call.
    bag.cap = 3;
    recalcs = 0;
    EXPECT_TRUE(u.eqpts.unequip_all());
    EXPECT_TRUE(u.eqpts.item_ptrs().empty());
    EXPECT_EQ(recalcs, 1);
}

TEST_F(EqptsTest, DroppedWeaponsComeBackOnlyWhenTheHandIsFreed)
{
    put(0, swd_m);
    put(1, shd);
    // The result is the number of weapons dropped. The second call finds the hands empty and
    // returns 0, leaving the record of the first drop in place for the pick-up below.
    EXPECT_EQ(u.eqpts.drop_wpns(), 2);
    EXPECT_EQ(u.eqpts.drop_wpns(), 0);
    // The hand picked up a dagger meanwhile; with the bag full the sword stays on the ground.
    put(0, swd_s);
    bag.cap = 0;
    // The two hands are handled separately. The shield returns to the free off hand, while the
    // sword would need a bag place for the weapon now held and so stays in dropped.
    EXPECT_EQ(u.eqpts.pick_up_wpns(), 1);
    EXPECT_EQ(u.eqpts.eqps[0].id, swd_s);
    EXPECT_EQ(u.eqpts.eqps[1].id, shd);
    EXPECT_EQ(u.eqpts.dropped[0].id, swd_m);
    // With one place free, the weapon in hand goes to the bag and the sword takes its hand again.
    bag.cap = 1;
    EXPECT_EQ(u.eqpts.pick_up_wpns(), 1);
    EXPECT_EQ(u.eqpts.eqps[0].id, swd_m);
    EXPECT_EQ(bag.ids(), (std::vector<int32_t>{swd_s}));
    // A natural weapon is never dropped.
    u.eqpts.clear();
    put(0, bite);
    put(1, swd_s);
    // The count covers the short sword in the off hand alone; the bite stays in the main hand.
    EXPECT_EQ(u.eqpts.drop_wpns(), 1);
    EXPECT_EQ(u.eqpts.eqps[0].id, bite);
}

TEST_F(EqptsTest, FillPlacesGeneratedGear)
{
    // Slots 0..6 and the six backup places as template id x count.
    using slots_t = std::vector<std::pair<int32_t, int32_t>>;
    // Arrow stacks grow with level but end at four, the number of slots from 2 to 5; kind 2 gets
    // two even at level 20. Weapons beyond the hands go to the backup places, so a second bow
    // lands at 20 without arrows of its own. In the javelin case the first takes the free off hand
    // and the second becomes a stack of 5 in slot 2.
    const struct {
        const char* what;
        std::vector<int32_t> ids;
        uint32_t flags;
        int32_t kind, lv;
        slots_t want;  // places 0..6, then 20..25
    } cases[] = {
        {"sword, shield, armour", {swd_m, shd, amr4}, 0, 1, 1,
         {{swd_m, 1}, {shd, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {amr4, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"bow at level 12: three stacks", {bow}, 0, 1, 12,
         {{bow, 1}, {0, 0}, {arrows, 30}, {arrows, 30}, {arrows, 30}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"bow at level 40: four stacks at most", {bow}, 0, 1, 40,
         {{bow, 1}, {0, 0}, {arrows, 30}, {arrows, 30}, {arrows, 30}, {arrows, 30}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"built unit: two stacks, only for the first bow", {bow, bow}, 0, 2, 20,
         {{bow, 1}, {0, 0}, {arrows, 30}, {arrows, 30}, {0, 0}, {0, 0}, {0, 0}, {bow, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"ammunition last with bit 0 comes first, halved with bit 1", {xbow_t, swd_m, bolts}, 3, 1, 1,
         {{xbow_t, 1}, {0, 0}, {bolts, 10}, {bolts, 10}, {0, 0}, {0, 0}, {0, 0}, {swd_m, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"javelins: off hand, then ammunition slots", {swd_m, javelin, javelin}, 0, 1, 1,
         {{swd_m, 1}, {javelin, 1}, {javelin, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"two-hander: the rest goes to set 1", {swd_b, swd_m, shd}, 0, 1, 1,
         {{swd_b, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {swd_m, 1}, {shd, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"natural weapons: the first in the main hand, nothing in the off hand", {shd, bite, claws}, 0, 1, 1,
         {{bite, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.kind = c.kind;
        u.lv = c.lv;
        // Leaves old arrows in the ammunition slots on purpose. The cases that expect those slots
        // empty would fail if fill did not clear the gear first.
        u.eqpts.put_ammo_stacks(arrows, 4);
        u.eqpts.fill(c.ids, c.flags);
        slots_t got;
        // Places 20 to 25 are the six backup places as itm_at numbers them; the worn slots keep
        // their own index.
        for (int32_t i : {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 24, 25})
            got.emplace_back(u.eqpts.itm_at(i).id, u.eqpts.itm_at(i).count());
        EXPECT_EQ(got, c.want);
    }
}

// Capacity is held to 0 below and to the value for strength 50 above. In between, ten points more
// strength make it four times as large: 29, 39 and 49 give 1400, 5600 and 22400.
TEST_F(EqptsTest, LoadCapacityAndMaximumLoad)
{
    const struct {
        int32_t s, want;
    } caps[] = {{-3, 0}, {0, 0}, {18, 300}, {29, 1400}, {30, 1600}, {35, 3200}, {39, 5600},
                {40, 6400}, {49, 22400}, {50, 25600}, {60, 25600}, {1000000, 25600}};
    for (const auto& c : caps) EXPECT_EQ(load_capacity(c.s), c.want) << "strength " << c.s;

    // At strength 18 the base is 300, and size scales it: 3 halves it, 4 takes three quarters, 9
    // multiplies by 16. Size 1 takes an eighth, and 37.5 is cut to 37. Race 5, of type 9, reads
    // the second row with factors half as large again, so size 5 gives 450. The result never falls
    // below 1, even with strength 0 or below.
    const struct {
        int32_t str, size, race, want;
    } loads[] = {
        {18, 5, 4, 300}, {18, 3, 4, 150}, {18, 4, 4, 225}, {18, 1, 4, 37}, {18, 9, 4, 4800},
        {18, 10, 4, 4800},  // past the table: read as the largest size
        {18, 5, 5, 450}, {18, 3, 5, 225}, {18, 9, 5, 7200}, {0, 5, 4, 1}, {-5, -2, 4, 1},
        // The second row serves unit types 8 to 11 only.
        {18, 5, 20, 300}, {18, 5, 21, 450}, {18, 5, 22, 450}, {18, 5, 23, 450}, {18, 5, 24, 300},
    };
    for (const auto& c : loads) {
        u.drv[5] = c.str;
        u.drv[0] = c.size;
        u.race = c.race;
        EXPECT_EQ(u_max_load(u), c.want) << "strength " << c.str << " size " << c.size << " race " << c.race;
    }
}

TEST_F(EqptsTest, WeightAndLoadCategory)
{
    put(6, amr2);
    const double w = itm2_t(amr2, 1).weight();
    // The categories further down are worked out for armour of exactly 10, so the test stops here
    // if the template weighs something else.
    ASSERT_EQ(w, 10.0);
    put(2, arrows, 20);
    const double wa = itm2_t(arrows, 1).weight() * 20;
    u.eqpts.bk_wpns[0].set(swd_b, 1);  // backup places carry nothing
    // Gear weight follows the wearer's size: half at size 3, as given at size 5, double at size 6.
    const struct {
        int32_t size;
        double want;
    } sizes[] = {{5, w + wa}, {3, (w + wa) / 2}, {6, (w + wa) * 2}};
    for (const auto& c : sizes) {
        u.drv[0] = c.size;
        EXPECT_DOUBLE_EQ(u.eqpts.carried_wt(), c.want) << "size " << c.size;
    }
    // Takes the arrows away so that the armour's 10 is the whole load for the category cases.
    u.eqpts.eqps[2] = itm2_t();
    u.drv[0] = 5;
    // Armour of 10 against maximum loads around it: exactly max/3 is already category 2.
    const struct {
        int32_t str, race, cat;
    } cats[] = {{3, 4, 2}, {4, 4, 1}, {2, 4, 2}, {1, 5, 3}, {1, 4, 4}, {0, 4, 4}};
    // Strength 3 makes a maximum of 30, so 10 is exactly a third and falls in category 2; one more
    // point of strength brings it back to 1. At strength 0 the maximum is 1 and the armour is far
    // over it, which is category 4.
    for (const auto& c : cats) {
        u.drv[5] = c.str;
        u.race = c.race;
        EXPECT_EQ(u.eqpts.calc_load_cat(), c.cat) << "strength " << c.str << " race " << c.race;
    }
    u.drv[5] = 18;
    u.race = 4;
    // Stores weight and category in the part. With a maximum of 300 the bounds lie at 100, 200 and
    // 300; category 5 starts at 300 and has no real upper end, hence the very large number.
    u.eqpts.upd_load();
    EXPECT_EQ(u.eqpts.weight, 10);
    EXPECT_EQ(u.eqpts.load_cat, 1);
    EXPECT_EQ(u.eqpts.load_upper(1), 100);
    EXPECT_EQ(u.eqpts.load_upper(2), 200);
    EXPECT_EQ(u.eqpts.load_lower(3), 200);
    EXPECT_EQ(u.eqpts.load_upper(5), 1000000000);
    EXPECT_EQ(u.eqpts.load_lower(5), 300);
}

// Bolts, darts and two separate arrow stacks share the quiver, so a query that took the first slot
// or a single stack would give a wrong answer. The bow's count is 30 + 14 = 44.
TEST_F(EqptsTest, AmmunitionQueriesAndShots)
{
    put(0, bow);
    put(2, bolts, 20);
    put(3, arrows, 30);
    put(4, dart, 5);
    put(5, arrows, 14);
    const itm2_t& b = u.eqpts.eqps[0];
    EXPECT_EQ(u.eqpts.ammo_n(b), 44);
    EXPECT_EQ(u.eqpts.ammo_n(u.eqpts.eqps[4]), 5);
    EXPECT_TRUE(u.eqpts.has_ammo_for(b));
    EXPECT_EQ(u_ammo_slot_of(u, arrows), 3);
    // The stored slot steers which stack is used: with 4, which holds darts, the arrows are taken
    // from slot 5 instead of slot 3. The -2 set below brings slot 3 back.
    u.eqpts.ammo_slot = 4;
    EXPECT_EQ(u_ammo_slot_of(u, arrows), 5);
    u.eqpts.ammo_slot = -2;
    EXPECT_EQ(u.eqpts.rng_ammo_id(), arrows);
    EXPECT_EQ(u.eqpts.rng_ammo_slot(), 3);
    EXPECT_EQ(u_rng_ammo_itm(u, b, 2), &u.eqpts.eqps[3]);
    EXPECT_EQ(u_rng_ammo_itm(u, b, 1), nullptr);
    EXPECT_EQ(u.eqpts.shot_itm(b), &u.eqpts.eqps[3]);
    {
        // The launcher of the ranged list shoots: none without its ammunition, none in a form.
        unit_t v;
        v.eqpts.eqps[1].set(bow, 1);
        EXPECT_EQ(v.eqpts.rng_ammo_id(), 0);
        v.eqpts.eqps[2].set(arrows, 5);
        EXPECT_EQ(v.eqpts.rng_ammo_id(), arrows);
        // The form is a borrowed pointer, and shape is destroyed before v. It is set back to null
        // so that v does not keep a pointer to a dead object.
        const mon_t shape;
        v.form = &shape;
        EXPECT_EQ(v.eqpts.rng_ammo_id(), 0);
        v.form = nullptr;
    }

    // A bow uses an arrow; a plain dart uses its own stack; an enchanted one is never used up.
    u.eqpts.use_shot(u.eqpts.eqps[0]);
    EXPECT_EQ(u.eqpts.eqps[3].count(), 29);
    itm2_t thrown;
    thrown.set(dart, 1);
    // The loose dart is spared while a matching stack is in the quiver: slot 4 falls from 5 to 4
    // and thrown keeps its 1.
    u.eqpts.use_shot(thrown);
    EXPECT_EQ(u.eqpts.eqps[4].count(), 4);
    EXPECT_EQ(thrown.count(), 1);
    u.eqpts.eqps[4] = itm2_t();
    // With no dart left in the quiver the thrown item itself is used up, and its id becomes 0.
    u.eqpts.use_shot(thrown);
    EXPECT_EQ(thrown.id, 0);
    thrown.set(dart, 1);
    thrown.enh = 1;
    u.eqpts.use_shot(thrown);
    EXPECT_EQ(thrown.count(), 1);

    EXPECT_EQ(u.eqpts.ammo_stacks(arrows).size(), 2u);
    // Id 0 must give no stacks, although slot 4 was emptied above and has that id.
    EXPECT_TRUE(u.eqpts.ammo_stacks(0).empty());
    EXPECT_EQ(u.eqpts.same_ammo_slot(itm2_t(arrows, 3)), 3);
    // No slot holds darts any more, which is reported as -1.
    EXPECT_EQ(u.eqpts.same_ammo_slot(itm2_t(dart, 1)), -1);
}

TEST_F(EqptsTest, AmmunitionTextMarksTheStackInUse)
{
    eqp_hooks().disp_name = [](const itm2_t& it) { return Str(it.id == arrows ? u"Arrow" : u"Bolt"); };
    put(0, bow);
    put(3, arrows, 30);
    // A stack with count 0 is still listed, and its line reads x1.
    put(5, arrows, 0);
    u.eqpts.eqps[5].enh = 1;
    EXPECT_EQ(u_ammo_text(u, arrows), Str(u"<ico=ico/dot_s><x=16>Arrow x30\n<x=16>Arrow x1"));
    EXPECT_EQ(u_ammo_text(u, bolts), Str(u""));
    EXPECT_EQ(u_ammo_text(u, 0), Str(u""));
}

// Out applies to a launcher whose own ammunition is gone, so bolts do not help a bow. Low looks at
// each kind by its total over the slots: 10 + 5 arrows make 15 and are enough, 14 are not. It
// applies without a launcher too, so 14 arrows beside a sword warn even though the 20 bolts are
// plenty. An enchanted stack gives no warning.
TEST_F(EqptsTest, LowAndOutOfAmmunition)
{
    const struct {
        const char* what;
        int32_t hand;
        std::vector<std::pair<int32_t, int32_t>> quiver;  // slots 2.. as id x count
        int32_t enh;                                        // enhancement of the first stack
        bool out, low;
    } cases[] = {
        {"bow, no arrows", bow, {}, 0, true, true},
        {"bow, bolts only", bow, {{bolts, 20}}, 0, true, true},
        {"bow, 14 arrows", bow, {{arrows, 14}}, 0, false, true},
        {"bow, 15 arrows", bow, {{arrows, 15}}, 0, false, false},
        {"bow, 10 + 5 arrows", bow, {{arrows, 10}, {arrows, 5}}, 0, false, false},
        {"sword, 9 plain bolts", swd_m, {{bolts, 9}}, 0, false, true},
        {"sword, 9 enchanted bolts", swd_m, {{bolts, 9}}, 1, false, false},
        {"sword, 20 bolts and 14 arrows", swd_m, {{bolts, 20}, {arrows, 14}}, 0, false, true},
        {"nothing", 0, {}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.eqpts.clear();
        if (c.hand) put(0, c.hand);
        for (size_t k = 0; k < c.quiver.size(); ++k) put(2 + static_cast<int32_t>(k), c.quiver[k].first, c.quiver[k].second);
        // Set after the slots are filled, because the clear and the fill above would otherwise
        // come after it.
        u.eqpts.eqps[2].enh = c.enh;
        EXPECT_EQ(u_ammo_out(u), c.out);
        EXPECT_EQ(u_ammo_low(u), c.low);
    }
}

// Party refill: three members behind the party hook, notices recorded as (face and text, colour).
class EqptsRefillTest : public EqptsTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base set-up replaces the whole hook record, and hooks set before
        // it would be lost. Its fake bag stays in use here.
        EqptsTest::SetUp();
        for (int32_t i = 0; i < 3; ++i) {
            mem[static_cast<size_t>(i)].name = Str(i == 0 ? u"Ann" : i == 1 ? u"Bo" : u"Cy");
            mem[static_cast<size_t>(i)].race = 4;
        }
        eqp_hooks().pty_members = [this] { return std::vector<unit_t*>{&mem[0], &mem[1], &mem[2]}; };
        // The name in brackets appears only when the refill asks for a face with exactly these
        // flags. Any other value gives "?" and breaks the comparison with note().
        eqp_hooks().mk_u_face_fl = [](const unit_t& m, uint32_t flags) {
            Str t(u"?");
            if (flags == 0x80100) {
                t = Str(u"[");
                t += m.name;
                t += u"]";
            }
            return t;
        };
        // Notices are recorded instead of shown, in the order they are given, so the tests check
        // order as well as text and colour.
        eqp_hooks().notice = [this](const Str& t, uint32_t colour) { got.emplace_back(t, colour); };
    }
    // A notice as the refill shows it.
    static std::pair<Str, uint32_t> note(const char16_t* who, const char16_t* key, uint32_t colour)
    {
        // A null who stands for a notice to the whole party, which has no face before it. The text
        // is looked up in the same way as the refill does, so the comparison holds whichever texts
        // the cache has.
        Str t;
        if (who) {
            t += u"[";
            t += who;
            t += u"] ";
        }
        t += get_text(key).n;
        return {t, colour};
    }
    std::array<unit_t, 3> mem;
    std::vector<std::pair<Str, uint32_t>> got;
};

TEST_F(EqptsRefillTest, WithoutAutoLoadEachMemberIsWarned)
{
    auto_load_ammos = false;
    // The text cache keeps what it read first (this script's texts or the bundled ones).
    ASSERT_FALSE(get_text(u"s_amm_out").n.empty());
    // If both texts were the same, the expected list could not tell an "out" notice from a "few"
    // notice.
    ASSERT_NE(get_text(u"s_amm_out").n, get_text(u"s_amm_few").n);
    mem[0].eqpts.eqps[0].set(bow, 1);
    mem[1].eqpts.eqps[0].set(bow, 1);
    mem[1].eqpts.eqps[2].set(arrows, 14);
    mem[2].eqpts.eqps[0].set(bow, 1);
    mem[2].eqpts.eqps[2].set(arrows, 15);
    // With the option off the snapshot records nothing, so the warnings come from what the members
    // hold at the time of the refill call: Ann has no arrows, Bo has 14, and Cy with 15 gets no
    // notice.
    pty_ammo_snapshot();
    EXPECT_TRUE(pty_ammo_snap().empty());
    pty_ammo_refill();
    const std::vector<std::pair<Str, uint32_t>> want = {note(u"Ann", u"s_amm_out", 0xFFEE3366),
                                                        note(u"Bo", u"s_amm_few", 0xFFEE9911)};
    EXPECT_EQ(got, want);
}

// With the face seam empty, the warning shows the member's own face before the text: for a member
// whose portrait is not there, the unknown face at 24 pixels with its border.
TEST_F(EqptsRefillTest, TheWarningShowsTheMembersOwnFace)
{
    hook_state_guard_t hooks;
    // Takes away the bracket face put in by SetUp, so the text is built with the built-in one.
    eqp_hooks().mk_u_face_fl = {};
    auto_load_ammos = false;
    mem[0].face = Str(u"no_such_portrait");
    mem[0].eqpts.eqps[0].set(bow, 1);
    pty_ammo_snapshot();
    pty_ammo_refill();
    // Bo and Cy carry nothing, which is neither out nor low, so Ann's is the one notice. The test
    // must stop here if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(u8(got[0].first), "<ico24='misc/face_unkn' bdr=ico/u_face_bdr_24> " + u8(get_text(u"s_amm_out").n));
}

TEST_F(EqptsRefillTest, AutoLoadRefillsFromTheBagAndWarnsTheShort)
{
    auto_load_ammos = true;
    bag.cap = 10;
    for (auto& m : mem) {
        m.eqpts.eqps[0].set(bow, 1);
        m.eqpts.eqps[2].set(arrows, 30);
    }
    mem[1].eqpts.eqps[3].set(bolts, 20);
    mem[2].eqpts.eqps[3].set(bolts, 20);
    mem[2].eqpts.eqps[3].enh = 1;
    pty_ammo_snapshot();
    // Three members times four ammunition slots make 12 entries, so empty slots are recorded too.
    ASSERT_EQ(pty_ammo_snap().size(), 12u);
    // Ann shot 20 arrows, the bag has 25; Bo shot 5 arrows and 15 bolts, the bag has no bolts;
    // Cy shot only enchanted bolts, which count as neither refilled nor short.
    mem[0].eqpts.eqps[2].set(arrows, 10);
    mem[1].eqpts.eqps[2].set(arrows, 25);
    mem[1].eqpts.eqps[3].set(bolts, 5);
    mem[2].eqpts.eqps[3] = itm2_t();
    // Placed straight into the bag, not through the put hook. The 25 arrows are just what Ann's 20
    // and Bo's 5 add up to, so the stack ends with id 0 while its place stays in the vector.
    bag.places.push_back(itm2_t(arrows, 25));
    pty_ammo_refill();
    EXPECT_EQ(mem[0].eqpts.eqps[2].count(), 30);
    EXPECT_EQ(mem[1].eqpts.eqps[2].count(), 30);
    EXPECT_EQ(bag.places[0].id, 0);
    // One notice per member: Bo's arrows are refilled, but his 15 missing bolts decide, so he is
    // told of the shortage and not of the refill. Cy gets none. The party's own notice follows
    // once, after the members.
    const std::vector<std::pair<Str, uint32_t>> want = {note(u"Ann", u"s_auto_amm", 0xFFF8F8EE),
                                                        note(u"Bo", u"s_amm_few", 0xFFEE9911),
                                                        note(nullptr, u"s_amm_few_pty", 0xFFEE9911)};
    EXPECT_EQ(got, want);
}

}  // namespace u_eqpts_test
