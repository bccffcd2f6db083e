// How a unit gets its languages at creation and learns more with the language skill.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/rnd.h"
#include "gui/sel_box.h"
#include "rules/langs.h"
#include "rules_fixture.h"

namespace {

using ids_t = std::vector<int32_t>;

// Languages 0..24 named "L<id>", the normal list given per test, and a stand-in for the box that
// records what it was asked and answers as told.
class LangUnitTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The box title is a cached text: the same as the bundled one, whichever test reads it first.
        ASSERT_TRUE(run("s_langs = 'Languages'\n_langs_db = {}\n"
                        "for i = 0, 24 do _langs_db[i] = { k = 'l' .. i, n = 'L' .. i } end"));
        load_langs();
        // The box function is a global, so the real one is kept here and put back in TearDown.
        saved_box_ = langs_sel_box();
        langs_sel_box() = [this](sel_dlg_cfg2_t& cfg) {
            ++box_calls;
            // Copied before the answer is written, so asked.checked still holds the ticks that the
            // box was opened with.
            asked = cfg;
            // A cancelled box leaves the parameters as they came.
            if (box_ok) cfg.checked = box_answer;
            return box_ok;
        };
        crt_srand(7);
    }
    void TearDown() override
    {
        langs_sel_box() = saved_box_;
        langs_reset();
        crt_srand(1);
        LuaTest::TearDown();
    }

    int box_calls = 0;      // times the box was opened
    sel_dlg_cfg2_t asked;   // the last box's parameters
    bool box_ok = true;     // the box is confirmed
    ids_t box_answer;       // the checked values it returns

private:
    langs_box_fn saved_box_;
};

// A race or class with language lists.
struct src_t {
    ids_t autos, ex, rp;
    langs_src_t view() const { return {autos, ex, rp}; }
};

bool holds(const ids_t& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// The choices are the race's list followed by the class's, without repeats and without automatic
// languages. Replacements then go to the front and the same number of choices drops off the end:
// 1, 2, 3, 4 with 9, 8 becomes 9, 8, 1, 2. When there are fewer choices than replacements, the
// list stays as it is.
TEST_F(LangUnitTest, ChoicesOfRaceAndClass)
{
    langs_norm = {1, 2, 3};
    struct case_t {
        const char* what;
        src_t race, cls;
        ids_t autos, choices;
    };
    const case_t cases[] = {
        {"-1 stands for the normal languages", {{0}, {-1}, {}}, {}, {0}, {1, 2, 3}},
        {"-1 leaves out the automatic ones", {{0, 1}, {-1, 7}, {}}, {}, {0, 1}, {2, 3}},
        {"class lists are appended once", {{0}, {5, 6}, {}}, {{7, 0}, {6, 8}, {}}, {0, 7}, {5, 6, 8}},
        {"a class's automatic language is no choice", {{}, {5, 6}, {}}, {{6}, {}, {}}, {6}, {5}},
        {"replacements push out the last choices", {{0}, {1, 2, 3, 4}, {}}, {{}, {}, {9, 8}}, {0}, {9, 8, 1, 2}},
        {"no replacement with fewer choices", {{}, {1}, {}}, {{}, {}, {9, 8}}, {}, {1}},
        {"as many replacements as choices", {{}, {1, 2}, {}}, {{}, {}, {8, 9}}, {}, {8, 9}},
        {"replacements that are automatic or offered drop out", {{0}, {1, 2, 3}, {}}, {{}, {}, {0, 2, 9}}, {0},
         {9, 1, 2}},
        {"nothing at all", {}, {}, {}, {}},
    };
    for (const case_t& c : cases) {
        // The 99 in both lists must vanish, which shows that the outputs are replaced and not
        // added to.
        ids_t autos{99}, choices{99};
        u_lang_choices(c.race.view(), c.cls.view(), autos, choices);
        EXPECT_EQ(autos, c.autos) << c.what;
        EXPECT_EQ(choices, c.choices) << c.what;
    }
}

// The number of picks is half of what intelligence has above 10, rounded down: 12 gives 1, 14
// gives 2 and 20 gives 5. At 30 it would be 10, but the race offers just five. A score of 8 gives
// none rather than a negative number.
TEST_F(LangUnitTest, IntelligenceGivesTheNumberOfChosenLanguages)
{
    const src_t race{{0}, {1, 2, 3, 4, 5}, {}};
    struct case_t {
        int32_t int_init;
        size_t chosen;
    };
    const case_t cases[] = {{11, 0}, {8, 0}, {12, 1}, {14, 2}, {20, 5}, {30, 5}};
    for (const case_t& c : cases) {
        // The picks are random, so several seeds are tried. The count must hold for each of them.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            crt_srand(seed);
            u_langs_t u;
            u.int_init = c.int_init;
            u_init_langs(u, race.view(), {}, false);
            ASSERT_FALSE(u.langs.empty());
            EXPECT_EQ(u.langs.front(), 0) << "automatic first";
            EXPECT_EQ(u.langs.size(), 1 + c.chosen) << c.int_init;
            ids_t rest(u.langs.begin() + 1, u.langs.end());
            // Sorting brings equal ids together, so that the search for equal neighbours finds a
            // repeat anywhere.
            std::sort(rest.begin(), rest.end());
            EXPECT_EQ(std::adjacent_find(rest.begin(), rest.end()), rest.end()) << "no language twice";
            for (int32_t id : rest) EXPECT_TRUE(holds(race.ex, id)) << id;
        }
    }
    EXPECT_EQ(box_calls, 0) << "not interactive";
}

// Intelligence 12 allows a single pick. For kind 2 it must be language 14 with every seed, and for
// kind 1 it must miss 14 at least once in 30 seeds, or the preference would not depend on the
// kind.
TEST_F(LangUnitTest, BuiltCharacterTakesLanguage14FirstOthersDrawAtRandom)
{
    const src_t race{{0}, {1, 2, 3, 14, 5, 6}, {}};
    bool others_missed_14 = false;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        for (int32_t kind : {2, 1}) {
            crt_srand(seed);
            u_langs_t u;
            u.int_init = 12;
            u.kind = kind;
            u_init_langs(u, race.view(), {}, false);
            ASSERT_EQ(u.langs.size(), 2u);
            if (kind == 2) {
                EXPECT_EQ(u.langs[1], lang_built_first) << seed;
            } else if (u.langs[1] != lang_built_first) {
                others_missed_14 = true;
            }
        }
    }
    EXPECT_TRUE(others_missed_14) << "only built characters prefer it";
}

// There are two automatic languages, 0 and 7, and four choices. Intelligence 14 gives two picks,
// so the box allows 2 + 2 ticks.
TEST_F(LangUnitTest, InteractiveBoxLocksTheAutomaticLanguages)
{
    const src_t race{{0}, {1, 2, 3}, {}};
    const src_t cls{{7}, {4}, {}};
    u_langs_t u;
    u.int_init = 14;
    // The answer lacks 0 and 7, yet both must be in the result, in front of the chosen ones.
    box_answer = {2, 4};  // the player unticked everything but two choices, automatic ones too
    u_init_langs(u, race.view(), cls.view(), true);
    ASSERT_EQ(box_calls, 1);
    EXPECT_EQ(asked.flags, 0x420000);
    EXPECT_EQ(asked.h, -15);
    EXPECT_EQ(asked.font, 17);
    EXPECT_EQ(u8(asked.title), u8(get_text(u"s_langs").n));
    EXPECT_EQ(asked.values, (ids_t{0, 7, 1, 2, 3, 4})) << "automatic, then choices";
    ASSERT_EQ(asked.texts.size(), 6u);
    EXPECT_EQ(u8(asked.texts[1]), "L7");
    EXPECT_EQ(asked.excluded, (ids_t{0, 7}));
    EXPECT_EQ(asked.max_n, 2 + 2);
    EXPECT_EQ(asked.checked.size(), 4u) << "the random picks come ticked";
    EXPECT_EQ(u.langs, (ids_t{0, 7, 2, 4}));

    // Cancelled: the random picks stay.
    box_ok = false;
    // A new unit with the same intelligence: two automatic languages and two random picks make
    // four.
    u_langs_t v;
    v.int_init = 14;
    u_init_langs(v, race.view(), cls.view(), true);
    EXPECT_EQ(v.langs.size(), 4u);

    // Nothing to choose: no box.
    u_langs_t w;
    // Intelligence 11 gives no pick, so the box must not open and the count of calls stays at 2
    // from the two units before.
    w.int_init = 11;
    u_init_langs(w, race.view(), cls.view(), true);
    EXPECT_EQ(box_calls, 2);
    EXPECT_EQ(w.langs, (ids_t{0, 7}));
}

TEST_F(LangUnitTest, LearnableAreTheNormalLanguagesNotSpoken)
{
    langs_norm = {1, 2, 3, 14};
    EXPECT_EQ(u_learnable_langs({}), (ids_t{1, 2, 3, 14}));
    EXPECT_EQ(u_learnable_langs({0, 2, 14}), (ids_t{1, 3}));
    EXPECT_TRUE(u_learnable_langs({1, 2, 3, 14}).empty());
}

// The number learned is the smallest of three: languages left, ranks left and points divided by
// the cost, rounded down. The skill values are the highest rank, the present rank, the cost of a
// rank and the points. In the first case 5 points at 2 each buy 2. A cost of 0 or less must give
// none, and must not reach the division.
TEST_F(LangUnitTest, LearningIsBoundByLanguagesRanksAndPoints)
{
    langs_norm = {1, 2, 3, 4};
    struct case_t {
        const char* what;
        lang_skl_t skl;
        int32_t learned;
    };
    const case_t cases[] = {
        {"points for two", {10, 0, 2, 5}, 2},
        {"ranks left for one", {10, 9, 1, 50}, 1},
        {"languages left", {10, 0, 1, 50}, 3},
        {"no ranks left", {4, 4, 1, 50}, 0},
        {"more ranks than allowed", {4, 6, 1, 50}, 0},
        {"a rank that costs nothing buys nothing", {10, 0, 0, 50}, 0},
        {"a negative cost buys nothing", {10, 0, -2, 50}, 0},
        {"no points", {10, 0, 2, 1}, 0},
        {"negative points", {10, 0, 2, -6}, 0},
    };
    for (const case_t& c : cases) {
        // Starts anew for each case. Language 2 is spoken already, which leaves 1, 3 and 4 to
        // learn.
        ids_t langs{0, 2};
        EXPECT_EQ(u_learn_langs(langs, c.skl, true), c.learned) << c.what;
        EXPECT_EQ(langs.size(), 2u + static_cast<size_t>(c.learned)) << c.what;
    }
    ids_t langs{0, 2};
    u_learn_langs(langs, {10, 0, 1, 2}, true);
    EXPECT_EQ(langs, (ids_t{0, 2, 1, 3})) << "in the normal list's order";
    EXPECT_EQ(box_calls, 0);
}

TEST_F(LangUnitTest, LearningInteractivelyAddsThePlayersChoice)
{
    langs_norm = {1, 2, 3, 4};
    ids_t langs{0, 2};
    // Names three languages where two points pay for two. The first two of the answer, 4 and 1,
    // are taken in that order.
    box_answer = {4, 1, 3};
    EXPECT_EQ(u_learn_langs(langs, {10, 0, 1, 2}, false), 2);
    EXPECT_EQ(asked.flags, 0x20000);
    EXPECT_EQ(asked.h, -15);
    EXPECT_EQ(asked.font, 17);
    EXPECT_EQ(asked.values, (ids_t{1, 3, 4}));
    EXPECT_EQ(asked.max_n, 2);
    EXPECT_EQ(langs, (ids_t{0, 2, 4, 1})) << "never more than affordable, whatever the box answers";

    // 2 and 0 are spoken already and must be ignored, which leaves 3 as the one language learned.
    box_answer = {2, 0, 3};
    ids_t again{0, 2};
    EXPECT_EQ(u_learn_langs(again, {10, 0, 1, 2}, false), 1) << "only learnable languages count";
    EXPECT_EQ(again, (ids_t{0, 2, 3}));

    // A cancelled box teaches nothing and leaves the list as it was.
    box_ok = false;
    ids_t kept{0};
    EXPECT_EQ(u_learn_langs(kept, {10, 0, 1, 5}, false), 0);
    EXPECT_EQ(kept, (ids_t{0}));
}

// Names are joined by line breaks with none after the last. For an empty list the text in front
// must stay whole, since there is no added break to take off.
TEST_F(LangUnitTest, LanguagesTextOneNamePerLine)
{
    Str out(u">");
    EXPECT_EQ(u_langs_text({3, 0, 24}, &out), 3);
    EXPECT_EQ(u8(out), ">L3\nL0\nL24");
    Str none(u">");
    EXPECT_EQ(u_langs_text({}, &none), 0);
    EXPECT_EQ(u8(none), ">") << "nothing removed when nothing was added";
    // Without an output text the call still returns the number of languages.
    EXPECT_EQ(u_langs_text({5, 6}, nullptr), 2);
}

}  // namespace
