// Tests of lasting areas acting on the units inside, and of items used in and outside battle. A
// stand-in resolution lets the context take a unit first, then "rolls" against it: the units in
// hits are hit, the others resist.
#include "btl_spec_fixture.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ani.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/resolve/btl_valid.h"
#include "items/itm2.h"
#include "units/party/u_pty.h"

namespace {

using namespace btl_spec_fx;

// The healing power the full-health rule names, and a plain helpful one.
constexpr int32_t p_heal = 126, p_tonic = 708;

class ItmUse : public SpecTest {
protected:
    void SetUp() override
    {
        SpecTest::SetUp();
        for (int32_t id : {p_heal, p_tonic}) {
            act_t& a = static_cast<act_t&>(*pwr_new(id, true));
            a.atk = 10;
            a.cost = 3;
            a.flags = 0x20000;  // helpful: no roll
            a.n = Str(u"Tonic");
        }
        act_hooks().apply_unit = [this](do_act_t& c, atk_info_t&, const act_outcome_t& o) {
            unit_t& u = *o.unit;
            if (c.take_unit(u))
                return;
            rolled.push_back(spec_ascii(u.name) + "@" + std::to_string(o.value));
            c.note_unit(u, hits.count(&u) != 0);
        };
        act_hooks().play_snd = [this](const Str& s) { sounds.push_back(spec_ascii(s)); };
        itm_use_hooks().notice = [this](const Str& t, uint32_t, uint32_t flags) {
            notices.push_back(spec_ascii(t) + ":" + std::to_string(flags));
        };
    }
    void TearDown() override
    {
        for (const auto& [slot, it] : bag_kept)
            plyr_pty().bag[size_t(slot)] = it;
        SpecTest::TearDown();
    }
    // Carry: a stack of n flasks of a power in the unit's slot 2.
    static itm2_t& carry(unit_t& u, int32_t pwr, int32_t n)
    {
        itm2_t& it = u.eqpts.eqps[2];
        it = itm2_t(9001, n);
        it.pwr = pwr;
        return it;
    }
    // Bag carry: a stack of n flasks of a power in a slot of the party bag (put back afterwards).
    itm2_t& bag_carry(int32_t slot, int32_t pwr, int32_t n)
    {
        itm2_t& it = plyr_pty().bag[size_t(slot)];
        bag_kept.emplace_back(slot, it);
        it = itm2_t(9001, n);
        it.pwr = pwr;
        return it;
    }

    std::vector<std::pair<int32_t, itm2_t>> bag_kept;  // party-bag slots as they were

    std::set<const unit_t*> hits;      // units the stand-in resolution hits
    std::vector<std::string> rolled;   // units rolled against, "name@value"
    std::vector<std::string> sounds;   // sounds played
    std::vector<std::string> notices;  // user notices "text:flags"
};

// A unit that resists an area of power 559 once is never affected by it again; the unit that was
// hit stays affected round after round.
TEST_F(ItmUse, ResistedMistNeverAffectsThatUnitAgain)
{
    unit_t& cas = add("Cas", 0, {0, 0});
    unit_t& x = add("Xan", 1, {2, 2});
    unit_t& y = add("Yed", 1, {3, 2});
    hits.insert(&y);
    eff_area_t* mist = area_create(&cas, fid::pwr_area_559, {{2, 2}, {3, 2}});
    ASSERT_NE(mist, nullptr);
    mist->dur = area_dur_forever;
    const int32_t id = mist->id;
    // The caster's turns: the area acts on all its cells.
    area_turn_tick(&cas);
    EXPECT_EQ(rolled, (std::vector<std::string>{"Xan@-1000000000", "Yed@-1000000000"}));
    EXPECT_EQ(u_area_imm_ids(x), std::vector<int32_t>{id});
    EXPECT_TRUE(u_area_imm_ids(y).empty());
    rolled.clear();
    for (int round = 0; round < 2; ++round)
        area_turn_tick(&cas);
    EXPECT_EQ(rolled, (std::vector<std::string>{"Yed@-1000000000", "Yed@-1000000000"}));
    EXPECT_EQ(u_area_imm_ids(x), std::vector<int32_t>{id});  // remembered once
    EXPECT_EQ(sounds, (std::vector<std::string>{"hp_imm", "hp_imm"}));
}

// A unit with trait 12 in a burning area is reported immune and never rolled against; the area
// acting lays no second area.
TEST_F(ItmUse, FireproofUnitInBurningGroundIsImmune)
{
    unit_t& cas = add("Cas", 0, {0, 0});
    unit_t& z = add("Zed", 1, {2, 2});
    z.traits = {12};
    add("Wil", 1, {3, 2});
    eff_area_t* fire = area_create(&cas, fid::pwr_area_fire, {{2, 2}, {3, 2}});
    ASSERT_NE(fire, nullptr);
    log_reset();
    area_act(*fire, fire->cells);
    EXPECT_EQ(rolled, std::vector<std::string>{"Wil@-1000000000"});
    EXPECT_EQ(sounds, std::vector<std::string>{"hp_imm"});
    EXPECT_EQ(floats, std::vector<std::string>{"Zed:immune:" + std::to_string(0xFFFFFFFFu) + ":0"});
    EXPECT_NE(spec_log().find("<c=key>Area</c> area: "), std::string::npos);
    EXPECT_NE(spec_log().find("<c=fc_ww>immune. </c>"), std::string::npos);
    EXPECT_EQ(areas().size(), 1u);
    // Given some of its cells (a unit stepping in), the area acts on those cells only.
    rolled.clear();
    z.traits.clear();
    area_act(*fire, {{3, 2}});
    EXPECT_EQ(rolled, std::vector<std::string>{"Wil@-1000000000"});
}

// An area whose caster is gone has nobody to act for it: nothing happens.
TEST_F(ItmUse, AreaWithoutACasterDoesNothing)
{
    add("Wil", 1, {3, 2});
    eff_area_t* fire = area_create(nullptr, fid::pwr_area_fire, {{3, 2}});
    ASSERT_NE(fire, nullptr);
    area_act(*fire, fire->cells);
    EXPECT_TRUE(rolled.empty());
}

// An item used in battle loses one piece, also when its power reached no one.
TEST_F(ItmUse, ItemInBattleAlwaysLosesOnePiece)
{
    unit_t& a = add("Ana", 0, {1, 1});
    // The order names the party-bag slot 2 by its reference 3.
    itm2_t& flask = bag_carry(2, p_tonic, 3);
    use_item_in_btl(a, btl_order_t{5, bag_itm_ref(2), 1, 1, 0});
    EXPECT_EQ(rolled, std::vector<std::string>{"Ana@-1000000000"});
    EXPECT_EQ(flask.count(), 2);
    EXPECT_NE(spec_log().find("Ana uses "), std::string::npos);
    // Aimed at an empty cell: nobody is reached, the piece still goes.
    rolled.clear();
    use_item_in_btl(a, btl_order_t{5, 3, 6, 3, 0});
    EXPECT_TRUE(rolled.empty());
    EXPECT_EQ(flask.count(), 1);
    EXPECT_EQ(order_itm(a, btl_order_t{5, 3, 1, 1, 0}), &flask);
    EXPECT_EQ(bag_itm_by_ref(3), &flask);
    EXPECT_EQ(bag_itm_ref(2), 3);
}

// An item order's argument refers to a party-bag slot: 0 is no item, the slot number itself is the
// next slot, and the unit's own equipment is never used; references outside the bag name nothing.
TEST_F(ItmUse, AnItemOrderNamesAPartyBagSlot)
{
    unit_t& a = add("Ana", 0, {1, 1});
    itm2_t& worn = carry(a, p_tonic, 4);
    itm2_t& first = bag_carry(0, p_tonic, 2);
    bag_carry(1, p_tonic, 0).clear();
    struct row_t {
        intptr_t arg;
        const itm2_t* want;
    };
    const row_t rows[] = {{0, nullptr}, {1, &first}, {2, nullptr}, {-1, nullptr},
                          {200, nullptr}, {201, nullptr}, {intptr_t{1} << 40, nullptr}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(std::to_string(r.arg));
        EXPECT_EQ(order_itm(a, btl_order_t{5, r.arg, 1, 1, 0}), r.want);
        use_item_in_btl(a, btl_order_t{5, r.arg, 1, 1, 0});
    }
    EXPECT_EQ(first.count(), 1) << "reference 1 is the first slot";
    EXPECT_EQ(worn.count(), 4) << "the unit's slot 2 is not the order's item";
    EXPECT_EQ(bag_itm_ref(-1), 0);
    EXPECT_EQ(bag_itm_ref(199), 200);
    EXPECT_EQ(bag_itm_ref(200), 0);
    // The order to use an item runs as a simple action and reaches the same use.
    valid_hooks().bag_has_power_itm = [](const unit_t&) { return true; };
    rolled.clear();
    EXPECT_TRUE(btl_run_order(a, btl_order_t{5, 1, 1, 1, 0}));
    EXPECT_EQ(rolled, std::vector<std::string>{"Ana@-1000000000"});
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(worn.count(), 4);
}

// Outside battle a healing flask is refused at full hit points (temporary ones count) and by a
// fallen unit, and kept; otherwise the unit alone is its target and one piece goes.
TEST_F(ItmUse, ItemOutsideBattle)
{
    unit_t& a = add("Ana", 0, {1, 1}, 20);
    itm2_t& flask = carry(a, p_heal, 2);
    itm_use_out_btl(a, out_ent_t{ent_use_itm, &flask});
    EXPECT_EQ(notices, std::vector<std::string>{"Not now:3"});
    EXPECT_EQ(flask.count(), 2);
    EXPECT_TRUE(rolled.empty());

    a.hp = 15;
    a.tmp_hp = 5;
    notices.clear();
    itm_use_out_btl(a, out_ent_t{ent_use_itm, &flask});
    EXPECT_EQ(notices, std::vector<std::string>{"Not now:3"});
    a.hp = 0;
    a.tmp_hp = 0;
    itm_use_out_btl(a, out_ent_t{ent_use_itm, &flask});
    EXPECT_EQ(flask.count(), 2);
    EXPECT_TRUE(rolled.empty());

    a.hp = 19;
    notices.clear();
    log_reset();
    itm_use_out_btl(a, out_ent_t{ent_use_itm, &flask});
    EXPECT_EQ(rolled, std::vector<std::string>{"Ana@-1000000000"});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].substr(0, 10), "Ana drank ");
    EXPECT_EQ(notices[0].substr(notices[0].size() - 2), ":1");
    EXPECT_EQ(flask.count(), 1);
    EXPECT_NE(spec_log().find("Ana uses "), std::string::npos);

    // Only the healing power waits for wounds; another entry than 5 does nothing.
    a.hp = 20;
    itm2_t& tonic = carry(a, p_tonic, 1);
    rolled.clear();
    itm_use_out_btl(a, out_ent_t{3, &tonic});
    itm_use_out_btl(a, out_ent_t{ent_use_itm, nullptr});
    EXPECT_TRUE(rolled.empty());
    itm_use_out_btl(a, out_ent_t{ent_use_itm, &tonic});
    EXPECT_EQ(rolled, std::vector<std::string>{"Ana@-1000000000"});
    EXPECT_EQ(tonic.count(), 0);
}

// A flask refused outside battle through the game's own notice: a centre notice, the flask kept.
TEST_F(ItmUse, ARefusedFlaskIsACentreNotice)
{
    itm_use_hooks().notice = nullptr;
    unit_t& a = add("Ana", 0, {1, 1}, 20);
    itm2_t& flask = carry(a, p_heal, 2);
    itm_use_out_btl(a, out_ent_t{ent_use_itm, &flask});
    const auto* n = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(spec_ascii(n->text), "Not now");
    EXPECT_EQ(n->owner_key, ani_key_centre_notice);
    EXPECT_EQ(flask.count(), 2);
    ani_mgr().remove(n->id);
}

}  // namespace
