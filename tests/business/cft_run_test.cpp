// Carrying out crafts: what a success, a near miss, a clear miss and a take-apart cost and give,
// a second check's margin deciding the loss, and upgrades in place and of part of a stack.
#include "business/cft_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "business/bus_opts.h"
#include "gui/log.h"
#include "items/imat.h"
#include "items/itm.h"
#include "rules/skl_fixture.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace cft_run_test {

// The rows with t = -9 and t = -8 are the take-apart and the upgrade of a source; both name 91101
// as the ingredient that stands for it.
constexpr const char* run_script = R"(
skls[4040] = { k = "skl_craft_goods", n = "Goods Crafting" }
skls[4070] = { k = "skl_enchanter", n = "Enchanting" }
itms = {
  [5130] = { k = "c_steel_bar", t = 23, cost = 12 },
  [5131] = { k = "c_fine_steel", t = 23, cost = 30 },
  [7000] = { k = "ing_a", t = 29, cost = 10 },
  [7001] = { k = "ing_b", t = 29, cost = 30 },
  [7100] = { k = "goods_300", t = 31, cost = 300 },
  [7102] = { k = "worn_cheap", t = 6, cost = 50, bes = { 1 } },
  [7300] = { k = "flux", t = 29, cost = 1 },
  [7301] = { k = "silver", t = 23, cost = 1 },
  [91101] = { k = "cft_source", t = 34 },
  [91103] = { k = "cft_upgrade", t = 34 },
}
recipes = {
  { skl = 4040, itm = 7100, dc = 12, ings = { 7000, 4, 7001, 1 } },
  { skl = 4070, itm = 7300, t = -9, dc = 12, out2 = 7301, ings = { 91101, 1 } },
  { skl = 4070, itm = 91103, t = -8, dc = 12, ings = { 91101, 1, 7000, 3 } },
}
)";

// Replaces the skill roll with a list of margins and collects log lines, so each test decides how
// a check ends and can count the notices. Jobs run through the global cft_cur, which run_craft
// works on.
class CftRunTest : public SklTest {
protected:
    void SetUp() override
    {
        SklTest::SetUp();
        load_all(run_script);
        load_items();
        build_base_recipes();
        cft_rules_reset();
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->cls = 1;
        u->race = 1;
        u->lv = 5;
        u->hp = 10;
        u->name = Str(u"Ana");
        u->skls[4040] = skl_ent_t{4040, 30};
        u->skls[4070] = skl_ent_t{4070, 30};
        // The raw pointer is taken before ownership moves to the party. It stays usable only until
        // the party is cleared in TearDown.
        ana = u.get();
        plyr_pty().add_owned(std::move(u));
        rolls_keep = pty_roll_hooks();
        pty_roll_hooks() = {};
        // Hands out the margins in order, one per check. With the list used up the margin is 0,
        // which still counts as a success, so a test that expects a failure must supply enough
        // entries.
        pty_roll_hooks().skl_roll_main = [this](const Str&, const Str&, int32_t, int32_t, Str& out, int32_t& m) {
            m = margins.empty() ? 0 : margins.front();
            if (!margins.empty()) margins.erase(margins.begin());
            out = Str(u"roll");
            return m >= 0;
        };
        log_keep = msg_log_hook();
        msg_log_hook() = [this](const Str& line) { notices.push_back(utf8_from_wcs(line.view())); };
        scrn_keep = cft_scrn_text;
        // A fixed seed makes random draws repeat from run to run.
        crt_srand(7);
    }
    void TearDown() override
    {
        // Both lambdas hold a pointer to this fixture, so the saved hooks must return before it is
        // destroyed.
        cft_scrn_text = scrn_keep;
        msg_log_hook() = log_keep;
        pty_roll_hooks() = rolls_keep;
        plyr_pty().clear();
        ani_mgr().clear();
        cft_rules_reset();
        recipes_clear();
        itm_db_clear();
        SklTest::TearDown();
    }
    // Puts n of an item into the bag.
    static itm2_t& give(int32_t id, int32_t n)
    {
        itm2_t it;
        it.set(id, n);
        pty_put_item(it, n, 0);
        // Returns the bag's own item and not a copy, so what a test sets on it, such as the
        // enhancement, is what the craft sees. The bag must have room, because the result of the
        // search is not checked.
        return *bag_find_id(id);
    }
    // Prepares the current job over a recipe and source, as the dialog does when the craft starts.
    void prepare(int32_t skill, int32_t recipe, itm2_t* source, int32_t repeats = 1)
    {
        // Writes only the skill into the template. Enhancement and flags have to be set in cft_tpl
        // before this call, since the evaluation reads them. The repeats follow the evaluation,
        // which fills cft_cur.
        cft_tpl.skill = skill;
        eval_craft_job(cft_cur, recipe, source);
        cft_cur.repeats = repeats;
    }
    static void empty_bag()
    {
        // Clears the slots only. Clearing the whole party would also remove the crafter.
        for (itm2_t& it : plyr_pty().bag) it.clear();
    }
    static int64_t stock(int32_t id) { return pty_count_id(id, pcnt_bag); }

    unit_t* ana = nullptr;
    std::vector<int32_t> margins;
    std::vector<std::string> notices;
    pty_roll_hooks_t rolls_keep;
    std::function<void(const Str&)> log_keep;
    int32_t scrn_keep = 1;
};

TEST_F(CftRunTest, MakingAnItemByTheMarginOfTheCheck)
{
    struct row_t {
        int32_t margin;
        bool ok, half;
        int64_t a_left, b_left, made;
        double gold_left;
    } rows[] = {
        {0, true, false, 6, 2, 1, 970},
        {-4, false, true, 8, 2, 0, 985},
        {-5, false, false, 6, 2, 0, 970},
        {-12, false, false, 6, 2, 0, 970},
    };
    for (const row_t& row : rows) {
        // Every row starts from the same stock and gold, so the remaining amounts show the cost of
        // one craft.
        empty_bag();
        give(7000, 10);
        give(7001, 3);
        plyr_pty().gold = 1000;
        prepare(4040, 7100, nullptr);
        ASSERT_EQ(cft_cur.fee, 30) << "300 / 3 - (4 x 10 + 30)";
        margins = {row.margin};
        const cft_outcome_t out = run_craft(0, 1);
        EXPECT_EQ(out.ok, row.ok) << row.margin;
        EXPECT_EQ(out.half, row.half) << row.margin;
        EXPECT_EQ(stock(7000), row.a_left) << row.margin << ": half of 4, or all";
        EXPECT_EQ(stock(7001), row.b_left) << row.margin << ": half of 1 is still 1";
        EXPECT_EQ(stock(7100), row.made) << row.margin;
        EXPECT_EQ(plyr_pty().gold, row.gold_left) << row.margin;
    }
}

TEST_F(CftRunTest, TakingApartLosesOnePieceOnFailureAndGivesTheSecondOutput)
{
    itm2_t& worn = give(7102, 3);
    worn.enh = 2;
    prepare(4070, take_apart_recipe(0), &worn);
    ASSERT_EQ(cft_cur.work.kind, cft_kind_take_apart);
    // A miss by 1 would cost only half when making an item. Here it costs a whole piece and gives
    // nothing.
    margins = {-1};
    cft_outcome_t out = run_craft(0, 1);
    EXPECT_FALSE(out.half) << "never a half loss on taking apart";
    EXPECT_EQ(worn.count(), 2) << "one piece lost";
    EXPECT_EQ(stock(7300), 0);

    // The job is not prepared again: cft_cur still points at the same stack, which goes from 2 to
    // 1.
    margins = {3};
    out = run_craft(0, 1);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(worn.count(), 1);
    const int64_t main = stock(7300);
    const int64_t second = stock(7301);
    EXPECT_EQ(main, cft_cur.result.count());
    // The number of the second output is not fixed, so only its range is checked: at least 1 and,
    // unless the main count is lower than that, no more than the main output.
    EXPECT_GE(second, 1);
    EXPECT_LE(second, std::max<int64_t>(1, main));
    ASSERT_EQ(out.produced.size(), 2u);
}

TEST_F(CftRunTest, SecondCheckDecidesTheLoss)
{
    // The plain steel is there to show that the job takes the swapped ingredient: it must still be
    // 9 at the end.
    give(5130, 9);
    plyr_pty().gold = 1e6;
    // Masterwork armour: first check passes, the second misses by 3.
    cft_tpl.flags = 0x10;
    cft_recipe_t r;
    r.out = 69;
    r.n = 1;
    r.dc = 14;
    r.ings = {{5130, 4}};
    const int32_t id = add_recipe(69, r);
    cft_tpl.skill = 4040;
    eval_craft_job(cft_cur, id, nullptr);
    ASSERT_EQ(cft_cur.work.ings[0].id, 5131);
    give(5131, 9);
    // The first margin passes and the second lies within the near-miss range, so half of the 4
    // fine steel is lost: 9 - 2 = 7. Judged by the first margin alone, the craft would have
    // succeeded.
    margins = {10, -3};
    const cft_outcome_t out = run_craft(0, 1);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.checks, 2);
    EXPECT_TRUE(out.half);
    EXPECT_EQ(stock(5131), 7);
    EXPECT_EQ(stock(5130), 9) << "plain steel untouched";
}

TEST_F(CftRunTest, UpgradeInPlaceWhenTheWholeStackChangesElseANewItem)
{
    give(7000, 20);
    // A stack of one is changed as a whole, so the same bag slot keeps its item and its owner.
    itm2_t& one = give(7102, 1);
    one.enh = 1;
    one.owner = ana;
    cft_tpl.enh = 2;
    prepare(4070, 91103, &one);
    margins = {0};
    ASSERT_TRUE(run_craft(0, 1).ok);
    EXPECT_EQ(one.enh, 2) << "changed in place";
    EXPECT_EQ(one.owner, ana) << "still worn by its wearer";
    // The scaled 4.5 is cut to 4, so 20 - 4 = 16 remain.
    EXPECT_EQ(stock(7000), 16) << "3 scaled by enhancement 2: 3 x 0.5 + 3";

    // This also empties the slot that the first reference points at, so that reference is not used
    // again below.
    empty_bag();
    give(7000, 20);
    itm2_t& stack = give(7102, 3);
    stack.enh = 1;
    cft_tpl.enh = 2;
    prepare(4070, 91103, &stack);
    margins = {0};
    ASSERT_TRUE(run_craft(0, 1).ok);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.enh, 1) << "the rest unchanged";
    // The count goes by kind, enhancement included: the two pieces left at enhancement 1 are not
    // counted, only the new one.
    itm2_t probe;
    probe.set(7102, 1);
    probe.enh = 2;
    EXPECT_EQ(pty_count_kind(probe, pcnt_bag), 1) << "a new item of enhancement 2";
}

TEST_F(CftRunTest, NoticesGoToTheLogWithOrWithoutTheScreenSetting)
{
    give(7000, 10);
    give(7001, 3);
    plyr_pty().gold = 1000;
    // The stock covers both passes, which use 8 of 7000 and 2 of 7001. The notices are emptied
    // each time, so the size of 1 counts the lines of one craft.
    for (int32_t on : {1, 0}) {
        cft_scrn_text = on;
        ani_mgr().clear();
        notices.clear();
        prepare(4040, 7100, nullptr);
        margins = {0};
        run_craft(0, 1);
        ASSERT_EQ(notices.size(), 1u) << on;
        EXPECT_NE(notices[0].find("<c=#ff66ee99>"), std::string::npos) << notices[0];
    }
}

}  // namespace cft_run_test
