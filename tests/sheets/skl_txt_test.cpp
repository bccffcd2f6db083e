// Skill texts of the sheets over the bundled skills: the unit sheet's list with its unranked
// sub-skill rule, the skill user's icon and tooltip, and the service prices in 64 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "rules/lv_cost.h"
#include "sheets/skl_txt.h"
#include "sheets/u_sheet_secs.h"
#include "support/hook_census_gen.h"
#include "units/u_names_bundled_fixture.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

namespace {

class SklTxtTest : public UNamesBundledFixture {
private:
    // As a member it is built before SetUp runs and destroyed after TearDown, so it spans the
    // whole of each test.
    hook_state_guard_t hooks_;
};

// Knowledge (History 31, Planes 32, Religion 1007) and Perform (Song 36, Strings 37) are groups of
// sub-skills; Smithing (3003) and Alchemy (3004) are learned sub-skills of Craft.
TEST_F(SklTxtTest, SheetListShowsTheFirstUnrankedSubSkillOfAGroupWithDots)
{
    unit_t u;
    for (int32_t id : {31, 32, 1007, 36, 37, 3003, 3004})
        u.skls[id] = skl_ent_t{id, 0};
    // Religion is the one ranked skill of its group, so it shows plainly. History, the first
    // without ranks, stands for the rest with dots, and Planes, the second, is hidden. Perform has
    // no ranked skill, yet Song still shows with dots.
    u.skls[1007].rks = 2;
    int32_t n = 0;
    const std::string text = u8(u_skls_txt(u, 0xA, &n));
    std::vector<std::string> lines;
    // The bound includes text.size(), so a text ending in a line break would add an empty last
    // line and make the count differ from n. find and substr both accept that position.
    for (size_t at = 0; at <= text.size();) {
        const size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    EXPECT_EQ(static_cast<size_t>(n), lines.size());
    EXPECT_NE(text.back(), '\n') << "the last line break is removed";
    // Name -> "..." shown, "" shown without, "-" hidden.
    const std::pair<const char*, const char*> rows[] = {
        {"Knowledge (History)", "..."}, {"Knowledge (Planes)", "-"}, {"Knowledge (Religion)", ""},
        {"Perform (Song)", "..."},      {"Perform (Strings)", "-"}, {"Smithing", ""},
        {"Alchemy", ""},
    };
    for (const auto& [name, want] : rows) {
        // A name that no line holds keeps this value and counts as hidden.
        std::string got = "-";
        for (const std::string& l : lines)
            if (l.find(name) != std::string::npos)
                got = l.find("...") != std::string::npos ? "..." : "";
        EXPECT_EQ(got, want) << name;
    }
}

// The trained-skills tooltip (level-up lines, business log) names each skill with ranks beside its
// figure; skills without ranks stay out.
TEST_F(SklTxtTest, TrainedSkillsBodyNamesEachRankedSkill)
{
    unit_t u;
    for (int32_t id : {31, 1007, 3003})
        u.skls[id] = skl_ent_t{id, 0};
    u.skls[1007].rks = 2;
    u.skls[3003].rks = 1;
    Str out;
    EXPECT_EQ(u_skls_trn_body(u, &out), 2);
    // A null output is allowed and gives the same count.
    EXPECT_EQ(u_skls_trn_body(u, nullptr), 2);
    const std::string text = u8(out);
    EXPECT_NE(text.find("Knowledge (Religion)"), std::string::npos) << text;
    EXPECT_NE(text.find("Smithing"), std::string::npos) << text;
    EXPECT_EQ(text.find("History"), std::string::npos) << text;
    // Two skills and one line break: the break stands between lines, not after each of them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("<r>"), std::string::npos) << "each name with its figure on the right: " << text;
}

TEST_F(SklTxtTest, UserIconByPlaceAndTooltipOfAMember)
{
    // rfind with position 0 can match only at the start, so this is a prefix test. Place 0 has its
    // own icon; the other places tried share the second one.
    EXPECT_EQ(u8(mk_skl_usr_ico(0)).rfind("<ico=ico/skl_usr_0> <c=ty b>", 0), 0u);
    for (int32_t place : {1, 2, 7})
        EXPECT_EQ(u8(mk_skl_usr_ico(place)).rfind("<ico=ico/skl_usr_1> <c=ty b>", 0), 0u) << place;
    unit_t u;
    u.name = Str(u"Ilsa");
    u.skls[31] = skl_ent_t{31, 3};
    const std::string tip = u8(skl_usr_tip(u, 31));
    EXPECT_EQ(tip.rfind(u8(mk_u_tip(&u)), 0), 0u) << "the member's own tooltip first";
    EXPECT_NE(tip.find("\n\n<hb><ico="), std::string::npos);
    EXPECT_NE(tip.find("<c=ty>Knowledge (History)</c></hb>"), std::string::npos);
    EXPECT_EQ(tip.find("<hr>"), std::string::npos) << "not in the party: no place";
}

TEST(SklPrices, TeachAndRetrainNeverWrap)
{
    EXPECT_EQ(skl_teach_price(3), 600);
    EXPECT_EQ(skl_teach_price(0), 0);
    EXPECT_EQ(skl_teach_price(-2), 0);
    // Retraining costs half the price, rounded down: 301 gives 150 and 1 gives 0. The largest
    // price times 50 is 107374182350, so a product kept in 32 bits would wrap.
    const std::pair<int32_t, int64_t> rows[] = {
        {301, 150}, {0, 0}, {1, 0}, {3, 1}, {2147483647, 1073741823},
    };
    for (const auto& [price, want] : rows)
        EXPECT_EQ(skl_retrain_of_price(price), want) << price;
    EXPECT_EQ(skl_retrain_price(2000), int64_t{level_cost2(2000)} * 50 / 100);
    EXPECT_GT(skl_retrain_price(2000), 0);
    const int32_t six[] = {2000, 2000, 2000, 2000, 2000, 2000};
    EXPECT_EQ(skl_retrain_sum(six), 6 * skl_retrain_price(2000));
    // Each cost is at least twice its retraining price, so a sum above 1073741823 means the six
    // costs add up to at least 2147483648, one more than int32_t can hold.
    EXPECT_GT(skl_retrain_sum(six), int64_t{std::numeric_limits<int32_t>::max()} / 2);
}

}  // namespace
