// Party skill checks: the users of a skill with followers, padding and the user count of the
// skill's flags; the best member; the chance with aid and its cuts; the check with its aid lines;
// random DCs and the tool for skill attempts.
#include "units/party/u_pty_skl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "gui/log.h"
#include "rules/rconst.h"
#include "rules/skl_fixture.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace pty_skl_test {

// Skills of the checks: one user, two users (0x2000), three users (0x4000); no key ability, so a
// member's total is its ranks.
constexpr const char* team_skls_lua = R"(
skls[60] = { k = "solo", n = "Lockwork" }
skls[61] = { k = "pair", n = "Rigging", flags = 0x2000 }
skls[62] = { k = "trio", n = "Hauling", flags = 0x4000 }
)";
constexpr int32_t solo = 60, pair = 61, trio = 62;

std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// Fixture that adds three plain skills to the base fixture's rules and starts from an empty party
// without roll hooks. Party, best-unit pointer, hooks, log, DC range and random seed are globals,
// so each is saved or reset and put back in TearDown.
class PtySklTest : public SklTest {
protected:
    void SetUp() override
    {
        SklTest::SetUp();
        load_all(team_skls_lua);
        plyr_pty().clear();
        // The pointer does not own its unit. Left over from an earlier test it could point to a
        // member already destroyed.
        pty_best_u = nullptr;
        rolls_keep_ = pty_roll_hooks();
        pty_roll_hooks() = {};
        // The roll lines are compared with plain names.
        pty_roll_hooks().u_name = [](const unit_t& u) { return u.name_or_unnamed(); };
        log_keep_ = msg_log_hook();
        // Catches the lines in this fixture, whose address the lambda holds; TearDown restores the
        // old hook in time.
        msg_log_hook() = [this](const Str& line) { notices.push_back(u8s(line)); };
        adv_keep_ = adv_log;
        adv_log = Str();
        rng_keep_ = rc::rd_dc_rng;
        rd20_keep_ = rd20;
        rd20 = 4;
        // A fixed seed makes each roll repeatable from run to run.
        crt_srand(11);
    }
    void TearDown() override
    {
        // Clearing the party destroys the members it owns, so the best-unit pointer is reset right
        // after it.
        plyr_pty().clear();
        pty_best_u = nullptr;
        pty_roll_hooks() = rolls_keep_;
        msg_log_hook() = log_keep_;
        adv_log = adv_keep_;
        rc::rd_dc_rng = rng_keep_;
        rd20 = rd20_keep_;
        crt_srand(1);
        ani_mgr().clear();
        SklTest::TearDown();
    }
    // A party member with hit points and ranks in skills (skill, ranks pairs).
    static unit_t* member(const char16_t* name, int32_t hp, std::vector<std::pair<int32_t, int32_t>> ranks)
    {
        auto u = std::make_unique<unit_t>();
        u->cls = 1;
        u->race = 1;
        u->lv = 5;
        u->hp = hp;
        u->name = Str(name);
        for (auto [s, r] : ranks)
            u->skls[s] = skl_ent_t{s, r};
        // The raw pointer is taken before the unit is moved into the party. It stays valid while
        // the party owns the unit, at the latest until the party is cleared.
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    // Names of a user list ("-" for the blank unit).
    static std::string names(const std::vector<unit_t*>& users)
    {
        // The blank unit is told apart by its address, since padding entries all point to that one
        // shared unit.
        std::string out;
        for (const unit_t* u : users)
            out += (out.empty() ? "" : ",") + (u == &blank_unit() ? std::string("-") : u8s(u->name));
        return out;
    }
    // The adventure log's lines, without the empty ones.
    static std::vector<std::string> log_lines()
    {
        std::vector<std::string> out;
        std::string s = u8s(adv_log);
        size_t at = 0;
        // The loop includes at == size so that a last piece without a newline, or an empty log,
        // still goes through once; the missing newline then ends it.
        while (at <= s.size()) {
            size_t nl = s.find('\n', at);
            std::string line = s.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            // Leading spaces are dropped so that the tests need not know how the log indents its
            // lines.
            while (!line.empty() && line[0] == ' ')
                line.erase(0, 1);
            if (!line.empty())
                out.push_back(line);
            if (nl == std::string::npos)
                break;
            at = nl + 1;
        }
        return out;
    }

    std::vector<std::string> notices;  // lines the notices sent to the message log

private:
    pty_roll_hooks_t rolls_keep_;
    std::function<void(const Str&)> log_keep_;
    Str adv_keep_;
    std::pair<int32_t, int32_t> rng_keep_;
    int rd20_keep_ = 2;
};

// The list is sorted by total, best first, and cut to the number of users the skill's flags allow:
// one, two or three.
TEST_F(PtySklTest, UsersFollowTheFlagsBestFirstWithFollowersAheadOfEqualMembers)
{
    unit_t* ana = member(u"Ana", 10, {{solo, 3}, {pair, 3}, {trio, 4}});
    unit_t* bo = member(u"Bo", 10, {{solo, 5}, {pair, 3}, {trio, 4}});
    member(u"Cy", 0, {{solo, 9}, {pair, 9}, {trio, 9}});  // fallen: never a user
    unit_t fol;
    fol.name = Str(u"Fen");
    // The follower has a total of 3 in the pair skill and 0 elsewhere. A follower with 0 is no
    // user, which is why the trio list below has only two names and one padding entry.
    pty_roll_hooks().npc_users = [&](int32_t s) {
        return s == pair ? std::vector<npc_user_t>{{&fol, 3}} : std::vector<npc_user_t>{{&fol, 0}};
    };
    struct row_t {
        int32_t skl;
        bool pad;
        const char* want;
    };
    // In the pair skill Fen, Ana and Bo all have 3. The follower goes first, Ana follows in party
    // order, and Bo drops out as the third.
    const row_t rows[] = {
        {solo, false, "Bo"},         {pair, false, "Fen,Ana"},   // the follower first among equals
        {trio, false, "Ana,Bo"},     {trio, true, "Ana,Bo,-"},   // equal members keep the party order
        {59, false, ""},             {59, true, "-"},            // nobody has it: padding alone
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "skill " << r.skl << " pad " << r.pad);
        EXPECT_EQ(names(pty_skl_users(r.skl, r.pad)), r.want);
    }
    // The index counts from 0 in the same sorted and cut list, so Bo comes second among the trio
    // users.
    EXPECT_EQ(pty_skl_user_idx(*bo, trio), 1);
    EXPECT_EQ(pty_skl_user_idx(*bo, pair), -1) << "cut after two users";
    EXPECT_EQ(pty_skl_user_idx(*ana, pair), 1);
}

TEST_F(PtySklTest, HasSkillByRanksLivingAndFollowers)
{
    // Ana is down but has the ranks, so the solo checks below show when a fallen member counts.
    member(u"Ana", 0, {{solo, 4}});
    member(u"Bo", 10, {{pair, 1}});
    EXPECT_TRUE(pty_has_skl(solo, 4, 0));
    EXPECT_FALSE(pty_has_skl(solo, 5, 0)) << "too few ranks";
    EXPECT_FALSE(pty_has_skl(solo, 0, 1)) << "flag 1: the fallen do not count";
    EXPECT_TRUE(pty_has_skl(pair, 0, 1));
    EXPECT_FALSE(pty_has_skl(trio, 0, 0));
    pty_roll_hooks().npc_has_skl = [](int32_t s) { return s == trio; };
    EXPECT_TRUE(pty_has_skl(trio, 99, 1)) << "a follower's skill counts whatever the ranks";

    // pty_need_skl answers like a plain query but also tells the player when the answer is no; a
    // yes stays silent.
    EXPECT_TRUE(pty_need_skl(pair));
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(pty_need_skl(62 + 1));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Nobody in the party has"), std::string::npos) << notices[0];
}

TEST_F(PtySklTest, BestMemberAndTheBestUnitReference)
{
    // With no user at all the result is a special value rather than 0, since 0 is a possible
    // total.
    EXPECT_EQ(pty_best_skl(solo), pty_no_skl);
    EXPECT_EQ(pty_best_u, nullptr);
    // Cy has the highest total but is down, and Bo and Di tie at 6, so one party tests both the
    // living rule and the tie rule.
    member(u"Ana", 10, {{solo, 4}});
    unit_t* bo = member(u"Bo", 10, {{solo, 6}});
    member(u"Cy", 0, {{solo, 9}});
    member(u"Di", 10, {{solo, 6}});
    EXPECT_EQ(pty_best_skl(solo), 6);
    EXPECT_EQ(pty_best_u, bo) << "the fallen is never best; equal totals keep the earlier";
    EXPECT_EQ(pty_best_skl(pair), pty_no_skl);
    EXPECT_EQ(pty_best_u, bo) << "nobody has it: the reference is left";
    EXPECT_EQ(pty_best_unit(), bo);

    int forgot = 0;
    pty_roll_hooks().npc_best_forget = [&] { ++forgot; };
    // The follower's 7 beats the best member's 6. The total is returned, but the member reference
    // stays empty and the follower is not forgotten.
    pty_roll_hooks().npc_best_skl = [](int32_t) { return 7; };
    pty_best_u = nullptr;
    EXPECT_EQ(pty_best_skl(solo), 7);
    EXPECT_EQ(pty_best_u, nullptr);
    EXPECT_EQ(forgot, 0);
    pty_roll_hooks().npc_best_skl = [](int32_t) { return 5; };
    EXPECT_EQ(pty_best_skl(solo), 6);
    EXPECT_EQ(pty_best_u, bo);
    // At least one call is enough; how often the hook is told is not part of the rule.
    EXPECT_GE(forgot, 1) << "a member beating the follower forgets it";

    // This unit was never added to the party. pty_best_unit() compares the stored pointer with the
    // current members before giving it out.
    unit_t gone;
    pty_best_u = &gone;
    EXPECT_EQ(pty_best_unit(), nullptr) << "a unit that left the party is no best unit";
    pty_best_u = bo;

    std::vector<unit_t*> all = plyr_pty().members;
    const unit_t* who = bo;
    // Unlike pty_best_skl(), this call resets the caller's pointer when nobody is found.
    EXPECT_EQ(units_best_skl({}, solo, &who, 0), pty_no_skl);
    EXPECT_EQ(who, nullptr);
    EXPECT_EQ(units_best_skl(all, solo, &who, 0), 9) << "without flag 1 the fallen count";
    EXPECT_EQ(u8s(who->name), "Cy");
    EXPECT_EQ(units_best_skl(all, solo, &who, 1), 6);
    EXPECT_EQ(who, bo);
    skl_brk_t brk;
    // The breakdown counts the fallen as well: the third unit is Cy with 9.
    EXPECT_TRUE(pty_best_skl_brk(all, solo, brk));
    EXPECT_EQ(brk.unit, all[2]);
    EXPECT_FALSE(pty_best_skl_brk(all, trio, brk));
}

// With the best-member seam empty, the party's own skill text is its best member's.
TEST_F(PtySklTest, ThePartysSkillTextIsItsBestMembers)
{
    hook_state_guard_t hooks;
    // The emptied hook makes the skill text find the party's best member without outside help.
    u_skl_hooks().party_best = {};
    member(u"Ana", 10, {{solo, 4}});
    member(u"Bo", 10, {{solo, 6}});
    make_placeholders();
    Str out;
    // The party placeholder stands for no single member; its value of 6 is Bo's total.
    EXPECT_EQ(u_skl_txt(*ph_unit(ph_pty), solo, out, true), 6);
    // The placeholders are shared state and are removed before the next test.
    placeholders_clear();
}

TEST_F(PtySklTest, CheckPercentRows)
{
    // Each row is total, DC and percent, at 5 percent for each d20 face that reaches the DC. Total
    // 5 against 16 needs an 11, and the ten faces 11 to 20 give 50. The result is held between 0
    // and 100, and a natural 1 is not counted as a failure: 15 against 16 gives 100.
    const int32_t rows[][3] = {{5, 16, 50}, {15, 16, 100}, {14, 16, 95}, {0, 20, 5}, {0, 21, 0}, {-5, 16, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(chk_pct(r[0], r[1]), r[2]) << r[0] << " against " << r[1];
    // An aider's DC lies five below that of the check, unless the house rule fixes it at 10.
    EXPECT_EQ(aid_dc(15), 10);
    EXPECT_EQ(aid_dc(16), 11);
    pty_roll_hooks().aid_hr = [] { return true; };
    EXPECT_EQ(aid_dc(30), 10) << "the aid house rule";
}

TEST_F(PtySklTest, ChanceWithAidAndItsCap)
{
    // An entry with 0 ranks still makes a member a user, so Bo can aid in the pair skill and Ana
    // in the trio skill.
    member(u"Ana", 10, {{pair, 5}, {trio, 0}, {solo, 5}});
    member(u"Bo", 10, {{pair, 0}, {trio, 30}});
    member(u"Cy", 10, {{trio, 30}});
    EXPECT_EQ(pty_skl_chance(solo, 16, 0), 50) << "one user: pct alone";
    EXPECT_EQ(pty_skl_chance(pair, 16, 0), 55) << "pct(5,16) 50 plus 10 x pct(0,11) 50 / 100";
    // The third argument is a bonus given to the main user and to the aiders alike, so both
    // chances rise by 5.
    EXPECT_EQ(pty_skl_chance(pair, 16, 1), 60) << "main pct(6,16) 55, aider pct(1,11) 55 adds 5";
    EXPECT_EQ(pty_skl_chance(59, 10, 0), 0) << "nobody uses the skill";
    // Trio: Bo 30 is the main user, Cy 30 and Ana 0 aid.
    EXPECT_EQ(pty_skl_chance(trio, 40, 0), 63) << "main pct(30,40) 55, Cy pct(30,35) 80 adds 8, Ana 0";
    // Against DC 32 the aid DC is 27. Cy's 30 reaches it on any roll and adds the full 10, and 95
    // + 10 is cut to 100.
    EXPECT_EQ(pty_skl_chance(trio, 32, 0), 100) << "main 95 and Cy's full 10: capped";
    EXPECT_EQ(pty_skl_chance(trio, 31, 0), 100) << "main 100 already";
}

TEST_F(PtySklTest, NoAmountOfAidReachesAnImpossibleDc)
{
    member(u"Ana", 10, {{pair, 5}});
    member(u"Bo", 10, {{pair, 5}});
    EXPECT_EQ(pty_skl_chance(pair, 28, 0), 0) << "5 + 20 + 2 < 28";
    // Without aid, 5 + 20 falls short of 27 and the main chance is 0. Only the aider's +2 makes it
    // possible, so the aid part alone remains.
    EXPECT_EQ(pty_skl_chance(pair, 27, 0), 2) << "aider pct(5,22) 20 adds 2";
    pty_roll_hooks().aid_hr = [] { return true; };
    EXPECT_EQ(pty_skl_chance(pair, 28, 0), 0) << "an easier aid cannot lift it either";
    EXPECT_EQ(pty_skl_chance(pair, 27, 0), 8) << "aid DC 10 under the house rule: pct(5,10) 80 adds 8";
}

// Both rolls are replaced by hooks that use no dice, so order, values and lines can be compared
// exactly. Ana, with the highest total, makes the main roll, and the other two aid in order of
// their totals.
TEST_F(PtySklTest, CheckRollsTheAidersThenTheMainRollWithTwoPerSuccessfulAider)
{
    member(u"Ana", 10, {{trio, 8}});
    member(u"Bo", 10, {{trio, 4}});
    member(u"Cy", 10, {{trio, 2}});
    std::vector<std::string> aided;
    bool second_aider_ok = false;
    // Handed the aider's total with the bonus and the DC of the check itself, 13. The first aider
    // always succeeds; the flag decides for the second.
    pty_roll_hooks().aid_roll = [&](const Str& name, int32_t value, int32_t dc, Str& out) {
        aided.push_back(u8s(name) + " " + std::to_string(value) + " vs " + std::to_string(dc));
        out = str_fmt(u"aid %s", name);
        const bool ok = aided.size() == 1 || second_aider_ok;
        return ok;
    };
    int32_t main_value = 0;
    // Without a die the value alone decides: 8 + 1 + 2 = 11 against 13 fails with a margin of -2.
    pty_roll_hooks().skl_roll_main = [&](const Str& name, const Str& skl, int32_t value, int32_t dc, Str& out,
                                         int32_t& margin) {
        main_value = value;
        margin = value - dc;
        out = str_fmt(u"main %s %s %d/%d", name, skl, value, dc);
        return value >= dc;
    };
    EXPECT_FALSE(pty_skl_chk(trio, 13, 1, 0));
    EXPECT_EQ(pty_chk_margin, -2) << "the main roll's margin is kept";
    EXPECT_EQ(aided, (std::vector<std::string>{"Bo 5 vs 13", "Cy 3 vs 13"}));
    EXPECT_EQ(main_value, 11) << "8 + 1 and one successful aider";
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"aid Bo", "aid Cy", "main Ana Hauling 11/13"}));

    // Emptied because the aid hook tells the first aider by the length of this list.
    aided.clear();
    second_aider_ok = true;
    EXPECT_TRUE(pty_skl_chk(trio, 13, 1, 0));
    // Two successful aiders add 4 to 9, which just reaches 13; meeting the DC is a success.
    EXPECT_EQ(main_value, 13) << "two successful aiders";
    adv_log = Str();
    EXPECT_FALSE(pty_skl_chk(59, 13, 1, 0));
    EXPECT_TRUE(log_lines().empty()) << "nobody uses it: nothing is logged";
    EXPECT_EQ(pty_chk_margin, 0) << "nobody rolled";
}

TEST_F(PtySklTest, SeededCheckWithThePlainRollsAndTheirLines)
{
    member(u"Ana", 10, {{pair, 6}});
    member(u"Bo", 10, {{pair, 2}});
    // The plain rolls draw one d20 each, the aider first.
    crt_srand(5);
    // The expected rolls are drawn here from the same seed, in the order the check draws them. A
    // change in the order or number of draws breaks the comparison.
    const int aid_nat = crt_rand() % 20 + 1;
    const int main_nat = crt_rand() % 20 + 1;
    // The aid DC is 16 - 5 = 11 against Bo's total of 2, so he needs a 9 or better. A natural 20
    // passes and a natural 1 fails whatever the sum.
    const bool aid_ok = aid_nat == 20 || (aid_nat != 1 && aid_nat + 2 >= 11);
    const int value = 6 + (aid_ok ? 2 : 0);
    const bool main_ok = main_nat == 20 || (main_nat != 1 && main_nat + value >= 16);
    // Seeded again, so the check sees the same two numbers that were just drawn.
    crt_srand(5);
    EXPECT_EQ(pty_skl_chk(pair, 16, 0, 0x10000), main_ok);
    EXPECT_EQ(pty_chk_margin, main_nat + value - 16) << "the plain roll's margin";
    std::string aid_line = "Bo tries to help: " + std::string(aid_ok ? "succeeded" : "<c=a>failed</c>") + " (" +
                           std::to_string(aid_nat) + "+2=" + std::to_string(aid_nat + 2) + "/11)";
    // The note on the +2 is added only if the aider succeeded, so the expected line depends on the
    // roll as well.
    if (aid_ok)
        aid_line += " <c=tg>+2 to the check</c>";
    const std::string main_line = "Ana: Rigging " + std::string(main_ok ? "succeeded" : "<c=a>failed</c>") + " (" +
                                  std::to_string(main_nat) + "+" + std::to_string(value) + "=" +
                                  std::to_string(main_nat + value) + "/16)";
    EXPECT_EQ(log_lines(), (std::vector<std::string>{aid_line, main_line}));
}

// With the name seam empty, a check's lines name the members as the character screens do, in the
// player side's colour.
TEST_F(PtySklTest, TheCheckLinesNameTheMembersAsTheScreensDo)
{
    hook_state_guard_t hooks;
    pty_roll_hooks().u_name = {};
    member(u"Ana", 10, {{pair, 6}});
    member(u"Bo", 10, {{pair, 2}});
    crt_srand(5);
    pty_skl_chk(pair, 16, 0, 0x10000);
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    // Only the start of each line is compared, so the outcome of the rolls does not matter here.
    EXPECT_EQ(lines[0].rfind("<c=#ffee3366>Bo</c> tries to help: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("<c=#ffee3366>Ana</c>: Rigging ", 0), 0u) << lines[1];
}

TEST_F(PtySklTest, PlainD20NaturalTwentyAndOne)
{
    // Seeds whose first plain d20 is a natural 20 and a natural 1.
    auto seed_for = [](int nat) {
        // Tries seeds from 1 upward until the first d20 shows the wanted face. Seed 0 is never
        // tried, so 0 can mean that none was found.
        for (uint32_t s = 1; s < 100000; ++s) {
            crt_srand(s);
            if (crt_rand() % 20 + 1 == nat)
                return s;
        }
        return 0u;
    };
    const uint32_t s20 = seed_for(20), s1 = seed_for(1);
    ASSERT_NE(s20, 0u);
    ASSERT_NE(s1, 0u);
    Str out;
    int32_t nat = 0;
    crt_srand(s20);
    // Total -50 against DC 1000 cannot be reached by adding, so success can only come from the
    // natural 20. The next call turns this round with 500 against 2.
    EXPECT_TRUE(d20_plain(-50, 1000, out, &nat)) << "a natural 20 always succeeds";
    EXPECT_EQ(nat, 20);
    crt_srand(s1);
    EXPECT_FALSE(d20_plain(500, 2, out, &nat)) << "a natural 1 always fails";
    EXPECT_EQ(nat, 1);
}

TEST_F(PtySklTest, RandomDcAndDcAtRows)
{
    // Each row is base DC, level and result. The rows fit (level - 1) x 5 / 4 rounded down as the
    // amount added: level 5 adds 5, level 10 adds 11 and level 20 adds 23. Level 1 and anything
    // below add nothing.
    const int32_t rows[][3] = {{10, 0, 10}, {10, 1, 10}, {10, 5, 15}, {10, 10, 21}, {10, -4, 10}, {3, 20, 26}};
    for (const auto& r : rows)
        EXPECT_EQ(dc_at(r[0], r[1]), r[2]) << r[0] << " at level " << r[1];
    // A range of one value takes chance out, which leaves the level part alone to be seen: 12 + 11
    // = 23 at level 10.
    rc::rd_dc_rng = {12, 12};
    EXPECT_EQ(rd_dc(0), 12);
    EXPECT_EQ(rd_dc(1), 12);
    EXPECT_EQ(rd_dc(10), 23);
    // Written high end first, the range is the same span.
    rc::rd_dc_rng = {14, 10};
    int lo = 1000, hi = -1000;
    // Level 1 adds nothing, so the draws show the bare range. Over 200 seeds both ends must turn
    // up, and nothing outside them, so the range includes 10 and 14.
    for (uint32_t s = 1; s <= 200; ++s) {
        crt_srand(s);
        const int32_t v = rd_dc(1);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 14);
}

TEST_F(PtySklTest, ToolBonusRows)
{
    struct row_t {
        std::vector<itm2_t> bag;
        int32_t bonus;
        int32_t slot;  // -1 none
    };
    itm2_t kit(itm_tool_kit, 1), fine(itm_tool_kit, 1), crude(itm_tool_crude, 1), other(8413, 1);
    fine.flags = itm_f_mw;
    // The first tool in bag order decides, not the best one: a plain kit ahead of a fine one gives
    // 0 and the reverse order gives 2. A crude tool costs 2, the same as having none; only the
    // returned slot tells these two apart.
    const row_t rows[] = {
        {{other, kit, fine}, 0, 1},  {{other, fine, kit}, 2, 1},    {{crude, other}, -2, 0},
        {{other, crude}, -2, 1},     {{other}, -2, -1},             {{}, -2, -1},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "row with " << r.bag.size() << " items, want slot " << r.slot);
        plyr_pty().clear();
        for (size_t i = 0; i < r.bag.size(); ++i)
            plyr_pty().bag[i] = r.bag[i];
        // A start value that no row expects shows that the bonus is written in each case, also
        // when no tool is found.
        int32_t bonus = 99;
        const itm2_t* got = tool_bonus(bonus);
        EXPECT_EQ(bonus, r.bonus);
        // The returned pointer points into the bag, so subtracting the bag's start gives the slot.
        // Null is tested first, since no slot can be worked out from it.
        EXPECT_EQ(got ? static_cast<int32_t>(got - plyr_pty().bag.data()) : -1, r.slot);
    }
}

TEST_F(PtySklTest, UnspentSkillPointsNeedARaisableSkill)
{
    // Ana has a skill she could raise but no points yet, so the first answer is no; points alone
    // change it.
    unit_t* a = member(u"Ana", 10, {{1, 0}});
    EXPECT_FALSE(pty_has_unspent_skl());
    a->skl_pts = 4;
    EXPECT_TRUE(pty_has_unspent_skl());
}

TEST_F(PtySklTest, TheSkillRulesAskThePartyThroughTheBindHook)
{
    // Binding fills the hook through which the skill rules ask about the party, so those rules
    // need no direct call to the party code.
    u_pty_skl_bind();
    member(u"Ana", 10, {{pair, 1}});
    // Checked with ASSERT because the next lines call the hook, which must not happen while it is
    // empty.
    ASSERT_TRUE(skl_hooks().pty_has_skl);
    EXPECT_TRUE(skl_hooks().pty_has_skl(pair));
    EXPECT_FALSE(skl_hooks().pty_has_skl(trio));
}

}  // namespace pty_skl_test
