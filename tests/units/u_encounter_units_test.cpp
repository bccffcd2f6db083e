// Units of an encounter: one unit per count, names from the plan, and seeded making.
#include <gtest/gtest.h>

#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "support/hook_census_gen.h"
#include "u_bundled_gen_fixture.h"
#include "units/make/u_encounter_units.h"
#include "units/record/u_unit.h"

namespace enc_units_test {

class EncUnitsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_maker = enc_unit_maker();
        enc_fixed_reset();
        // A maker that draws: the units show which sequence they came from.
        enc_unit_maker() = [](int32_t mon, int32_t lv) {
            auto u = std::make_unique<unit_t>();
            u->mon = mon;
            u->lv = lv;
            u->xp = rnd();
            return u;
        };
        spec.grps = {{3, 4, 2}, {5, 6, 1}};
        spec.names[5] = Str(u"Chief Gruk");
    }
    void TearDown() override
    {
        enc_unit_maker() = saved_maker;
        enc_fixed_reset();
        LuaTest::TearDown();
    }
    // Makes the units after seeding the outer sequence; their draws, and the next outer draw.
    std::vector<int32_t> make(uint32_t outer, int& next)
    {
        crt_srand(outer);
        rnd();
        auto g = enc_make_units(spec);
        std::vector<int32_t> xs;
        for (unit_t* u : g->members) xs.push_back(u->xp);
        next = rnd();
        return xs;
    }
    std::function<std::unique_ptr<unit_t>(int32_t, int32_t)> saved_maker;
    enc_spec_t spec;
};

TEST_F(EncUnitsTest, OneUnitPerCountWithNames)
{
    auto g = enc_make_units(spec);
    ASSERT_EQ(g->members.size(), 3u);
    EXPECT_EQ(g->members[0]->mon, 3);
    EXPECT_EQ(g->members[1]->lv, 4);
    EXPECT_EQ(g->members[2]->mon, 5);
    EXPECT_EQ(u8(g->members[2]->name), "Chief Gruk");
    EXPECT_EQ(g->refs_only, 0);
}

TEST_F(EncUnitsTest, FixedDataMakesTheSameUnitsWhateverTheOuterSequence)
{
    int n1 = 0, n2 = 0;
    EXPECT_NE(make(11, n1), make(99, n2)) << "unseeded: the units follow the outer sequence";
    ASSERT_TRUE(run("mon_rd_data_fixed = 1"));
    enc_fixed_reset();
    const std::vector<int32_t> a = make(11, n1), b = make(99, n2);
    EXPECT_EQ(a, b) << "seeded by the plan";
    int n3 = 0;
    EXPECT_EQ(make(11, n3), a);
    EXPECT_EQ(n3, n1) << "the same outer seed goes on the same way";
    spec.grps[0].lv = 5;
    int n4 = 0;
    EXPECT_NE(make(11, n4), a) << "another plan, other units";
}


TEST_F(EncUnitsTest, BadCountsLevelsAndMonstersMakeNoCrash)
{
    // Counts of 0 or below make nothing; a huge count is cut to the cap; levels go to the maker
    // as given (it holds them to its own range).
    std::vector<std::pair<int32_t, int32_t>> asked;
    enc_unit_maker() = [&](int32_t mon, int32_t lv) {
        asked.emplace_back(mon, lv);
        auto u = std::make_unique<unit_t>();
        u->mon = mon;
        u->name = Str(u"own");
        return u;
    };
    enc_spec_t s;
    s.grps = {{3, 0, 0}, {4, 1, -1}, {5, 0, 1}, {6, 5000, 1}, {7, 2, 100000}, {8, 2, 1}};
    s.names[7] = Str(u"Grunt");
    s.names[6] = Str();
    auto g = enc_make_units(s);
    ASSERT_EQ(g->members.size(), size_t(enc_units_max));
    EXPECT_EQ(asked.at(0), (std::pair<int32_t, int32_t>{5, 0}));
    EXPECT_EQ(asked.at(1), (std::pair<int32_t, int32_t>{6, 5000}));
    EXPECT_EQ(g->members.back()->mon, 7) << "the cap leaves the later groups out";
    EXPECT_EQ(u8(g->members[2]->name), "Grunt");
    EXPECT_EQ(u8(g->members[3]->name), "Grunt") << "every unit of the id takes the name";
    EXPECT_EQ(u8(g->members[1]->name), "own") << "an empty name is not given";

    // A default encounter record makes an empty group.
    EXPECT_TRUE(enc_make_units(enc_spec_t{})->members.empty());

    // Without a maker seam an id that names no monster record makes no unit.
    enc_unit_maker() = nullptr;
    enc_spec_t unknown;
    unknown.grps = {{-1, 1, 2}, {987654, 3, 1}};
    EXPECT_TRUE(enc_make_units(unknown)->members.empty());
}

class EncUnitsBundledTest : public UBundledGenTest {};

// With the maker seam empty, an encounter's units are the bundled monsters at the plan's level: two
// Road Bandits (monster 1) at level 3 and the Bandit Chief (2) at level 6 under the plan's name.
TEST_F(EncUnitsBundledTest, TheGameMakesTheMonstersAtThePlansLevel)
{
    hook_state_guard_t hooks;
    open_bundled({});
    enc_fixed_reset();
    enc_spec_t s;
    s.grps = {{1, 3, 2}, {2, 6, 1}};
    s.names[2] = Str(u"Chief Gruk");
    auto g = enc_make_units(s);
    ASSERT_EQ(g->members.size(), 3u);
    const struct {
        int32_t mon, lv;
        const char* name;
    } want[] = {{1, 3, "Road Bandit"}, {1, 3, "Road Bandit"}, {2, 6, "Chief Gruk"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g->members[i]->mon, want[i].mon);
        EXPECT_EQ(g->members[i]->lv, want[i].lv);
        EXPECT_EQ(u8(g->members[i]->name_or_unnamed()), want[i].name);
    }
    enc_fixed_reset();
}

}  // namespace enc_units_test
