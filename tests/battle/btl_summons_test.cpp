// Summoned creatures and companions with the bundled monsters and powers: trimming of older
// summons, the raising areas, no room and no monster, the number by level, and the companions a
// battle's set-up brings in turn order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/orders/btl_summons.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "support/hook_census_gen.h"
#include "btl_test_util.h"
#include "gui/log.h"
#include "units/u_bundled_gen_fixture.h"

namespace btl_summ_test {

class Summ : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        load_elm_tps();
        // The creatures come without skill points: the draws the rows expect were taken so.
        u_gen_hooks().init_skl_pts = [](unit_t&) {};
        saved_sum_defs_ = sum_defs;
        saved_cha_ = hr_sum_cha;
    }
    void TearDown() override
    {
        btl_st_reset();
        sum_defs = saved_sum_defs_;
        hr_sum_cha = saved_cha_;
        UBundledGenTest::TearDown();
    }
    // Standing summons of a power.
    static int32_t standing(int32_t pwr)
    {
        int32_t n = 0;
        for (const auto& u : btl_st().summons)
            n += u->btl.sum.pwr == pwr && u->hp > 0;
        return n;
    }
    static btl_order_t order(int32_t pwr, pt_t at, int32_t arg = 0) { return {pwr, arg, at.x, at.y, 0}; }

    hook_state_guard_t hooks_;
    std::vector<int32_t> saved_sum_defs_;
    int32_t saved_cha_ = 0;
};

const std::vector<std::string> open_field = {
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
};

// Older creatures go by the power's rule: an ordinary power keeps one, the farthest leaving first;
// 125 keeps only the newest; 333 brings two and sends all older ones away.
TEST_F(Summ, TrimByPower)
{
    struct row_t {
        const char* what;
        int32_t pwr;
        std::vector<pt_t> casts;
        int32_t made, standing;
    };
    const std::vector<row_t> rows = {
        {"ordinary: the third cast dismisses the farther of two", 720, {{9, 4}, {2, 1}, {3, 3}}, 3, 2},
        {"125: only the newest stays", 125, {{5, 1}, {5, 3}, {7, 2}}, 3, 1},
        {"333: two a cast, older ones dismissed", 333, {{5, 1}, {5, 3}}, 4, 2},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        crt_srand(5);
        btl_scope_t b(open_field);
        unit_t& c = b.add({0, {0, 0}});
        for (pt_t at : r.casts)
            summon_at(c, order(r.pwr, at));
        EXPECT_EQ(static_cast<int32_t>(btl_st().summons.size()), r.made);
        EXPECT_EQ(standing(r.pwr), r.standing);
        for (const auto& s : btl_st().summons) {
            EXPECT_EQ(s->btl.sum.summoner, &c);
            EXPECT_EQ(s->btl.sum.life, 10000);
        }
    }
    // The ordinary power dismissed the creature at (9, 4), the farthest from the caster at (0, 0).
    crt_srand(5);
    btl_scope_t b(open_field);
    unit_t& c = b.add({0, {0, 0}});
    for (pt_t at : std::vector<pt_t>{{2, 1}, {9, 4}, {3, 3}})
        summon_at(c, order(720, at));
    ASSERT_EQ(btl_st().summons.size(), 3u);
    EXPECT_GT(btl_st().summons[0]->hp, 0);
    EXPECT_EQ(btl_st().summons[1]->hp, 0) << "the farther one goes, although it is the newer";
    EXPECT_GT(btl_st().summons[2]->hp, 0);
}

// Each new creature acts right after its summoner, in both orders.
TEST_F(Summ, NewCreatureFollowsSummoner)
{
    btl_scope_t b(open_field);
    unit_t& x = b.add({1, {9, 0}});
    unit_t& c = b.add({0, {0, 0}});
    unit_t& y = b.add({1, {9, 4}});
    summon_at(c, order(333, {4, 2}));
    const std::vector<unit_t*>& u = btl_st().units;
    ASSERT_EQ(u.size(), 5u);
    EXPECT_EQ(u[0], &x);
    EXPECT_EQ(u[1], &c);
    EXPECT_EQ(u[4], &y);
    EXPECT_EQ(u[2]->btl.sum.summoner, &c);
    EXPECT_EQ(u[3]->btl.sum.summoner, &c);
    EXPECT_EQ(btl_st().init_order, u);
    EXPECT_EQ(u[2]->btl.side, 0);
}

// No free cell ends the order's remaining creatures; empty lists and unknown monsters make none.
TEST_F(Summ, NoRoomNoMonster)
{
    {
        SCOPED_TRACE("walled in: nothing");
        btl_scope_t b({"###", "#.#", "###"});
        unit_t& c = b.add({0, {1, 1}});
        summon_at(c, order(333, {1, 1}));
        EXPECT_TRUE(btl_st().summons.empty());
    }
    {
        SCOPED_TRACE("one free cell: the second of two fails");
        btl_scope_t b({"####", "#..#", "####"});
        unit_t& c = b.add({0, {1, 1}});
        summon_at(c, order(333, {2, 1}));
        EXPECT_EQ(btl_st().summons.size(), 1u);
    }
    {
        SCOPED_TRACE("no \"ns\" and no \"_sum_defs\": nothing");
        sum_defs.clear();
        btl_scope_t b(open_field);
        unit_t& c = b.add({0, {0, 0}});
        EXPECT_FALSE(summon_one(c, {3, 3}, 1051, 0));
        EXPECT_TRUE(btl_st().summons.empty());
        EXPECT_EQ(btl_st().units.size(), 1u);
    }
    {
        SCOPED_TRACE("unknown monsters: nothing");
        sum_defs = {99999};
        btl_scope_t b(open_field);
        unit_t& c = b.add({0, {0, 0}});
        EXPECT_FALSE(summon_one(c, {3, 3}, 1051, 0));
        EXPECT_EQ(summon_unit(c, 99999, 1, 0), nullptr);
        EXPECT_EQ(summon_unit(c, -3, 1, 0), nullptr);
        EXPECT_TRUE(btl_st().summons.empty());
    }
}

// A creature that summons its own kind, each new one summoning in its turn right after: once
// filled every free cell of the map round after round. The battle's count ends the chain at 256
// summons, said once; the rest of the casts find no room.
TEST_F(Summ, SelfSummoningChainStopsAtTheBattlesCount)
{
    const std::vector<std::string> wide(40, std::string(40, '.'));
    crt_srand(3);
    btl_scope_t b(wide);
    unit_t& c = b.add({1, {20, 20}});
    testing::internal::CaptureStderr();
    // The creature of the first cast calls its own kind from then on.
    ASSERT_TRUE(summon_one(c, c.pos, 720, 0));
    const int32_t kind = btl_st().summons.back()->mon;
    std::vector<unit_t*> turns = {btl_st().summons.back().get()};
    int32_t casts = 1;
    for (size_t i = 0; i < turns.size() && casts < 2000; ++i, ++casts) {
        unit_t& u = *turns[i];
        if (summon_one(u, u.pos, 720, kind))
            turns.push_back(btl_st().summons.back().get());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(btl_st().summons.size(), 256u);
    EXPECT_EQ(casts, 257) << "every creature cast once; the last found no room";
    EXPECT_EQ(btl_st().sum_refused, 1);
    EXPECT_NE(err.find("battle: 256 creatures summoned in this battle; no more come"), std::string::npos) << err;
}

// Power 150 raises two creatures on an area of power 478 and none on one of 477, with a notice.
TEST_F(Summ, RaisingAreas)
{
    struct row_t {
        int32_t area;
        size_t made;
        uint32_t colour;
        bool still_fallen;
    };
    for (const row_t& r : {row_t{0, 1, 0, false}, row_t{478, 2, 0xFF66EE99, false}, row_t{477, 0, 0xFFEE3366, true}}) {
        SCOPED_TRACE(r.area);
        btl_scope_t b(open_field);
        unit_t& a = b.add({0, {0, 0}});
        auto dead = make_unit({1, {5, 2}, {}, 0, 0});
        btl_st().fallen.push_back(dead.get());
        if (r.area != 0)
            ASSERT_NE(area_create(&a, r.area, {{5, 2}}), nullptr);
        std::vector<uint32_t> floats;
        btl_hooks().float_txt = [&](unit_t& u, const Str&, uint32_t col, int32_t flags) {
            EXPECT_EQ(&u, &a);
            EXPECT_EQ(flags, 0x400000);
            floats.push_back(col);
        };
        animate_dead(a, order(150, {5, 2}), *dead);
        EXPECT_EQ(btl_st().summons.size(), r.made);
        for (const auto& s : btl_st().summons)
            EXPECT_EQ(s->btl.sum.flags, r.area == 478 ? 1u : 0u);
        EXPECT_EQ(floats, r.colour != 0 ? std::vector<uint32_t>{r.colour} : std::vector<uint32_t>{});
        EXPECT_EQ(std::find(btl_st().fallen.begin(), btl_st().fallen.end(), dead.get()) != btl_st().fallen.end(),
                  r.still_fallen);
        areas_free_all();
    }
}

// The outcome of power 150 on a fallen unit with the raising seam left to the game: the fallen
// leaves the fallen list and one creature stands for the actor.
TEST_F(Summ, AnimateDeadOnAFallenUnitRaisesACreature)
{
    ASSERT_FALSE(spec_hooks().animate_dead) << "the game's own road";
    btl_scope_t b(open_field);
    unit_t& a = b.add({0, {0, 0}});
    auto dead = make_unit({1, {5, 2}, {}, 0, 0});
    btl_st().fallen.push_back(dead.get());
    do_act_t c(a, order(150, {5, 2}));
    EXPECT_TRUE(act_special_outcome(c, 0, a, act_outcome_t{ok_fallen, {5, 2}, 0, dead.get(), nullptr}));
    ASSERT_EQ(btl_st().summons.size(), 1u);
    EXPECT_EQ(btl_st().summons[0]->btl.sum.summoner, &a);
    EXPECT_EQ(btl_st().summons[0]->btl.side, 0);
    EXPECT_TRUE(btl_st().fallen.empty());
    log_reset();
}

// Each creature writes one log line, joined to what the order has pending: two for 333, and the
// raised one with what it turned into.
TEST_F(Summ, EachCreatureLogsOneLine)
{
    const std::string unknown = "<c=r>Unknown creature</c>";
    {
        SCOPED_TRACE("333: two lines");
        log_reset();
        btl_scope_t b(open_field);
        unit_t& c = b.add({0, {0, 0}});
        log_buf() += u"Orrin: ";
        summon_at(c, order(333, {4, 2}));
        EXPECT_EQ(u8(*log_bound().store), "Orrin: " + unknown + ". \n" + unknown + ". ");
        EXPECT_TRUE(log_buf().empty());
    }
    {
        SCOPED_TRACE("150: turned into");
        log_reset();
        btl_scope_t b(open_field);
        unit_t& a = b.add({0, {0, 0}});
        auto dead = make_unit({1, {5, 2}, {}, 0, 0});
        btl_st().fallen.push_back(dead.get());
        animate_dead(a, order(150, {5, 2}), *dead);
        EXPECT_EQ(u8(*log_bound().store), "turns into " + unknown + ". ");
    }
    log_reset();
}

// Every creature a bundled summoning power names is a monster of the game: a cast that drew a
// missing one would make nothing and say nothing.
TEST_F(Summ, BundledSummoningPowersNameMonstersThatExist)
{
    int32_t powers = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id) || !is_summon_pwr(id))
            continue;
        ++powers;
        for (int32_t m : pwr_by_id(id).ns)
            EXPECT_NE(std::find(mon_ids.begin(), mon_ids.end(), m), mon_ids.end())
                << "power " << id << " names monster " << m;
    }
    EXPECT_GT(powers, 0);
}

// The number by level: 1 when the monster's summoning level reaches the power's, 1d3 one below,
// 1d4 + 1 two or more below; every value of the range turns up over the seeds.
TEST_F(Summ, CountByLevel)
{
    struct row_t {
        int32_t pwr, mon, lo, hi;
    };
    // Power 720 is of level 3 and 739 of level 2; monster 11 summons at level 3, 16 at level 1.
    for (const row_t& r : {row_t{720, 11, 1, 1}, row_t{739, 16, 1, 3}, row_t{720, 16, 2, 5}, row_t{720, 9999, 2, 5}}) {
        SCOPED_TRACE(r.mon);
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            crt_srand(seed);
            const int32_t n = summon_count(r.pwr, r.mon);
            ASSERT_GE(n, r.lo);
            ASSERT_LE(n, r.hi);
            seen.insert(n);
        }
        EXPECT_EQ(static_cast<int32_t>(seen.size()), r.hi - r.lo + 1);
    }
}

// Charisma adds at most 6 under "hr_sum_cha"; power 111 adds 4 to strength and constitution.
TEST_F(Summ, SummonerBonuses)
{
    btl_scope_t b(open_field);
    auto s = unit_t::from_mon(1, 3);
    s->abis[5] = 40;  // a modifier of 15
    s->recalc();
    ASSERT_GT(s->abi_mod(5), 6);
    s->pwrs.add(111, false);
    hr_sum_cha = 1;
    crt_srand(3);
    auto ref = unit_t::from_mon(11, 2);
    crt_srand(3);
    unit_t* u = summon_unit(*s, 11, 2, 720);
    ASSERT_NE(u, nullptr);
    const std::array<int32_t, 6> plus = {6 + 4, 6, 6 + 4, 0, 0, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(u->abis[i], ref->abis[i] + plus[i]) << i;
    EXPECT_EQ(u->btl.side, 1);
    EXPECT_NE(u->flags & (1u << 10), 0u) << "an enemy's summons are the AI's";
}

// Set-up: one automatic summon per side, companions unless left at home, each right after its
// owner in both orders; the AI plays them by the owner's flags.
TEST_F(Summ, SetupCompanionsTurnOrder)
{
    btl_summons_bind();
    btl_st_reset();
    auto a = make_unit({0, {0, 0}});
    auto b = make_unit({0, {0, 1}});
    auto c = make_unit({0, {0, 2}});
    auto e = make_unit({1, {9, 0}});
    for (unit_t* u : {a.get(), b.get(), c.get(), e.get()})
        u->hp = 10;
    a->drv[40] = 2;  // an automatic summon of kind 1 at level 2
    a->drv[41] = 1;
    b->drv[40] = 3;  // a second one on the side brings nothing
    b->drv[41] = 1;
    a->anm_cmp = 61;
    a->flags |= 1u << 12;
    b->elm_tp = 4;
    c->anm_cmp = 62;
    c->flags |= 1u << 4;  // left at home
    e->anm_cmp = 62;
    crt_srand(11);
    btl_setup({a.get(), b.get(), c.get()}, {e.get()}, nullptr);
    const btl_state_t& st = btl_st();
    ASSERT_EQ(st.summons.size(), 4u);
    for (const std::vector<unit_t*>* order : {&st.units, &st.init_order}) {
        ASSERT_EQ(order->size(), 8u);
        for (size_t i = 0; i < order->size(); ++i) {
            const unit_t* u = (*order)[i];
            if (u->btl.sum.summoner == nullptr)
                continue;
            // Every summon follows its owner or another summon of the same owner.
            ASSERT_GT(i, 0u);
            const unit_t* prev = (*order)[i - 1];
            EXPECT_TRUE(prev == u->btl.sum.summoner || prev->btl.sum.summoner == u->btl.sum.summoner);
        }
    }
    std::vector<std::pair<const unit_t*, int32_t>> got;
    for (const auto& s : st.summons)
        got.emplace_back(s->btl.sum.summoner, s->btl.sum.pwr);
    const std::vector<std::pair<const unit_t*, int32_t>> want = {
        {a.get(), 0}, {a.get(), 1051}, {b.get(), 1420}, {e.get(), 1051}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(st.summons[0]->mon, 40);
    EXPECT_EQ(st.summons[0]->lv, 2);
    EXPECT_EQ(st.summons[1]->flags & (1u << 10), 1u << 10) << "bit 12 of the owner";
    EXPECT_EQ(st.summons[2]->flags & (1u << 10), 0u);
    EXPECT_EQ(st.summons[3]->flags & (1u << 10), 1u << 10) << "an enemy's companion";
    EXPECT_EQ(st.summons[3]->btl.side, 1);
    btl_cleanup();
    EXPECT_TRUE(btl_st().summons.empty());
}

}  // namespace btl_summ_test
