// The level change summary over hand-made states of one character: which figures are written,
// which sections are left out, and the feats and spells counted as new.
#include <gtest/gtest.h>

#include <string>

#include "base/str_test_util.h"
#include "rules/pwr.h"
#include "sheets/lv_sum.h"
#include "support/bundled_rules_test.h"
#include "support/bundled_unit_rules.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace lv_sum_test {

std::string s8(const Str& s) { return u8(s); }

constexpr int32_t feat_a = 3901, spl_a = 3904;

// Each test changes a copy of `before` and compares the exact markup lv_change_summary writes for
// the pair, so any figure a test leaves alone is equal on both sides and cannot add a line.
class LvSumTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        bundled_unit_rules_load();
        // The two powers differ in their flags, and that decides their section: the tests below
        // find 3901 under Feats and 3904 under Spells.
        for (auto [id, flags, name] : {std::tuple{feat_a, 8u, u"Power Attack"}, std::tuple{spl_a, 16u, u"Spark"}}) {
            Pwr* p = pwr_new(id, false);
            ASSERT_NE(p, nullptr);
            p->id = id;
            p->k = Str(u"fx");
            p->n = Str(name);
            p->flags = flags;
        }
        before.kind = 2;
        before.race = 1;
        // No class: the attack figures do not follow the level, so a test can keep them still.
        before.cls = 0;
        // No class, and from 6 to 7 neither the attack bonus nor half the level grows: the attack figures keep still.
        before.cls = 0;
        before.lv = 6;
        before.drv[drv_max_hp] = 20;
        before.drv[drv_init] = 2;
        // Every slot gets its own value, so a label bound to the wrong slot shows wrong numbers:
        // ability slot 4 holds 14 and defence slot 3 holds 13. The defences start at slot 1.
        for (int32_t i = 0; i < 6; ++i) before.drv[static_cast<size_t>(drv_abi + i)] = 10 + i;
        for (int32_t i = 1; i <= 4; ++i) before.drv[static_cast<size_t>(drv_def + i)] = 10 + i;
        before.pwrs.add(feat_a, false);
    }
    void TearDown() override
    {
        bundled_unit_rules_reset();
        BundledRulesTest::TearDown();
    }
    std::string sum(const unit_t& after) const
    {
        Str out;
        lv_change_summary(out, before, after);
        return s8(out);
    }
    unit_t before;
};

const std::string lv_head = "<f=b7><c=y>Level</c><x=200><c=a>6<x=250>-></c><x=300>7\n</f><h3 c=y mgn_t=16>Basics</h3>";

// Builds the expected line of one grown figure; line("Hit points", 20, 27) ends in a green +7. The
// plus sign is fixed, so it suits only figures that rose.
std::string line(const std::string& label, int was, int now)
{
    return "<c=y>" + label + "</c><x=200><c=a>" + std::to_string(was) + "<x=250>-></c><x=300>" + std::to_string(now) +
           "<x=350>(<c=g>+" + std::to_string(now - was) + "</c>)\n";
}

TEST_F(LvSumTest, OnlyGrownFiguresAndSectionsWithLines)
{
    unit_t after(before);
    // With equal levels the level line is missing too, which leaves the empty f tag pair before
    // the heading.
    EXPECT_EQ(sum(after), "<f=b7></f><h3 c=y mgn_t=16>Basics</h3>") << "nothing grew: the heading stands alone";
    after.lv = 7;
    EXPECT_EQ(sum(after), lv_head) << "a level-up that changes nothing but the level";

    struct row_t {
        const char* what;
        size_t drv;
        int32_t now;
        std::string want;
    };
    const row_t rows[] = {
        {"hit points", drv_max_hp, 27, lv_head + line("Hit points", 20, 27)},
        {"initiative", drv_init, 3, lv_head + line("Initiative", 2, 3)},
        {"defence 3 alone", drv_def + 3, 15, lv_head + "<h3 c=y mgn_t=16><ico=ico/def> Defences</h3>" + line("Reflex", 13, 15)},
        {"an ability", drv_abi + 4, 16, lv_head + "<h3 c=y mgn_t=16><ico=ico/abi> Abilities</h3>" + line("Wis", 14, 16)},
        {"a figure that fell", drv_max_hp, 12, lv_head},
        {"defence 1 that fell", drv_def + 1, 2, lv_head},
    };
    // A fresh copy per row keeps one row's change out of the next. The last two rows lower a
    // figure, 20 to 12 and 11 to 2, and expect neither a negative line nor a Defences heading.
    for (const row_t& r : rows) {
        unit_t a(after);
        a.drv[r.drv] = r.now;
        EXPECT_EQ(sum(a), r.want) << r.what;
    }
}

TEST_F(LvSumTest, FeatsTakenAgainAndNewSpellsAreNew)
{
    unit_t after(before);
    after.lv = 7;
    // The count goes from 1 to 2 on a feat already held, so comparing ids alone would miss it.
    after.pwrs.entry(feat_a).count = 2;
    ASSERT_EQ(after.pwrs.count(feat_a), 2);
    const std::string once = sum(after);
    ASSERT_EQ(once.rfind(lv_head, 0), 0u) << once;
    // With the head cut off, the Feats heading must follow at once, which shows that no figure
    // line slipped in between.
    const std::string feats = once.substr(lv_head.size());
    EXPECT_EQ(feats.rfind("<h3 c=y mgn_t=16>Feats</h3><c=g>", 0), 0u) << "a feat taken a second time: " << feats;
    EXPECT_NE(feats.find(">Power Attack<"), std::string::npos) << feats;
    EXPECT_TRUE(feats.ends_with("</c>")) << feats;

    after.pwrs.add(spl_a, false);
    const std::string both = sum(after);
    const size_t spl = both.find("<h3 c=y mgn_t=16>Spells</h3><c=g>");
    ASSERT_NE(spl, std::string::npos) << both;
    EXPECT_GT(spl, both.find("Feats</h3>")) << "feats before spells";
    // The search starts at the Spells heading, so text in the feats section cannot satisfy it.
    EXPECT_NE(both.find(">Spark<", spl), std::string::npos) << both;
    EXPECT_EQ(both.find("808080", spl), std::string::npos) << "a spell with no use prepared yet is not greyed: " << both;

    unit_t same(before);
    same.lv = 7;
    EXPECT_EQ(sum(same), lv_head) << "a feat held as often as before is not new";
}

}  // namespace lv_sum_test
