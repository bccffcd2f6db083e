// Tests of the bank's gold services: the interest notice over two months, buying pages in the
// adventure (reputation tested, not spent) and the arena (glory spent), refusals that change
// nothing, deposits and withdrawals held to the available gold, and the gold panel's text.
// With OMBRATH_TRACE set, the interest test prints its day-by-day trace.
#include "units/party/u_bank_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "items/bank.h"
#include "u_pty_fixture.h"

namespace bank_ops_test {

// Drives the bank's gold operations on the shared party and bank, with the confirmation,
// reputation and glory hooks answered from this fixture's own fields. SetUp puts the bank in its
// starting state and then installs the hooks, so a test sets rep, glory or answer, makes a call,
// and reads back the gold, the balance and the page count. The interest test instead watches the
// log for new lines. The hooks capture the fixture, so they must not be called after it is gone.
class BankOpsTest : public PtyTest {
protected:
    void SetUp() override
    {
        PtyTest::SetUp();
        bank_init_defaults();
        bank_reset();
        // The lambdas read the fields when they are called, not when they are installed, so a test
        // can change answer, rep or glory between two purchases.
        gold_hooks().confirm = [this](const Str& q) {
            questions.push_back(u8(q));
            return answer;
        };
        gold_hooks().rep_reaches = [this](int32_t r) {
            // The threshold is recorded before the comparison, so a refused purchase still shows
            // which reputation was required.
            rep_asked = r;
            return r <= rep;
        };
        gold_hooks().glory = [this] { return glory; };
        gold_hooks().glory_spend = [this](int32_t n) { glory -= n; };
    }
    void TearDown() override
    {
        bank_reset();
        PtyTest::TearDown();
    }

    std::vector<std::string> questions;  // confirmation questions asked
    bool answer = true;                  // the answer to them
    int32_t rep = 0, rep_asked = 0;      // reputation, and the last one tested
    int32_t glory = 0;                   // arena glory
};

TEST_F(BankOpsTest, SixtyDaysOfInterest)
{
    const bool trace = std::getenv("OMBRATH_TRACE") != nullptr;
    bank().gp = 1000;
    game_mode = gm_adv;
    for (int32_t day = 1; day <= 60; ++day) {
        // Payment is detected by the log growing: the interest notice must add a line on days 30
        // and 60 and on no other day.
        const size_t before = log.size();
        bank_interest_day(day);
        const bool paid = log.size() > before;
        EXPECT_EQ(paid, day == 30 || day == 60) << "day " << day;
        if (trace && (paid || day % 10 == 0))
            std::printf("day %2d  balance %.2f%s%s\n", day, bank().gp, paid ? "  notice: " : "",
                        paid ? log.back().c_str() : "");
    }
    // Interest compounds at 1 %: day 30 adds 10 to 1000, and day 60 adds 10.10 to 1010.
    EXPECT_DOUBLE_EQ(bank().gp, 1020.1) << "1000 -> 1010 -> 1020.10";
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("town_bnk"), std::string::npos);
}

TEST_F(BankOpsTest, PagesCostGoldAndAReputationOrGlory)
{
    const bool trace = std::getenv("OMBRATH_TRACE") != nullptr;
    plyr_pty_t& p = plyr_pty();
    game_mode = gm_adv;
    // The next page is counted from opened, so 3 makes this a purchase of page 4.
    bank().store.opened = 3;
    p.gold = 40000;
    // One short of 20 with ample gold, so only the reputation can cause the refusal.
    rep = 19;
    EXPECT_FALSE(bank_buy_next_page()) << "page 4 needs a reputation of 20";
    EXPECT_EQ(rep_asked, 20);
    EXPECT_DOUBLE_EQ(p.gold, 40000);
    EXPECT_EQ(bank().store.opened, 3);
    rep = 20;
    EXPECT_TRUE(bank_buy_next_page());
    EXPECT_DOUBLE_EQ(p.gold, 8000) << "32000 spent; the reputation is not";
    EXPECT_EQ(bank().store.opened, 4);
    EXPECT_TRUE(bank().changed);
    if (trace)
        std::printf("adventure: page 4 bought for 32000 gold (reputation 20 tested), gold left %.0f, pages %d\n",
                    p.gold, bank().store.opened);
    EXPECT_FALSE(bank_buy_next_page()) << "page 5 costs 50000";
    EXPECT_EQ(bank().store.opened, 4);

    game_mode = gm_arena;
    bank().store.opened = 3;
    p.gold = 40000;
    glory = 7;
    EXPECT_FALSE(bank_buy_next_page()) << "8 glory needed";
    EXPECT_DOUBLE_EQ(p.gold, 40000);
    glory = 10;
    // Gold and glory now both suffice, leaving the answer as the only reason to refuse. The
    // purchase after it still ends at 8000 gold and 2 glory, which proves that declining took
    // nothing.
    answer = false;
    EXPECT_FALSE(bank_buy_next_page()) << "declined";
    answer = true;
    EXPECT_TRUE(bank_buy_next_page());
    EXPECT_DOUBLE_EQ(p.gold, 8000);
    EXPECT_EQ(glory, 2);
    if (trace)
        std::printf("arena: page 4 bought for 32000 gold and 8 glory, gold left %.0f, glory left %d\n", p.gold, glory);
    EXPECT_FALSE(buy_storage_page(11)) << "no page past the tenth";
}

TEST_F(BankOpsTest, DepositsAndWithdrawalsStayWithinTheGold)
{
    plyr_pty_t& p = plyr_pty();
    p.gold = 100;
    EXPECT_FALSE(bank_deposit(0));
    EXPECT_FALSE(bank_deposit(-5));
    // An excessive amount is refused outright rather than cut down to the 100 held. The balance of
    // exactly 60.25 below shows that none of the three refusals reached the bank.
    EXPECT_FALSE(bank_deposit(100.01));
    EXPECT_TRUE(bank_deposit(60.25));
    EXPECT_DOUBLE_EQ(bank().gp, 60.25);
    EXPECT_TRUE(bank().changed);
    EXPECT_FALSE(bank_withdraw(61));
    EXPECT_TRUE(bank_withdraw(60.25));
    EXPECT_DOUBLE_EQ(bank().gp, 0);
    EXPECT_GE(p.gold, 0);
    const std::string panel = u8(bank_gp_panel_text());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(panel.rfind("<r><c=a>", 0), 0u) << panel;
    EXPECT_NE(panel.find("<f=b6>1</f>%</c>"), std::string::npos) << panel;
}

}  // namespace bank_ops_test
