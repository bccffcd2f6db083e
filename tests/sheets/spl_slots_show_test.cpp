// Spell slots of the bundled casters through the real level-up: a preparing mage at levels 1, 5
// and 9 (slots, prepared rows, daily uses) and a sorcerer's free slots around two casts. Every
// prepared spell is one the mage knows, of its row's level, and every row is as long as its
// slots. With OMBRATH_SPL_TRACE set the test prints the trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "base/str_test_util.h"
#include "rules/pwr.h"
#include "sheets/spl_slots.h"
#include "sheets/tip_hooks.h"
#include "units/u_bundled_gen_fixture.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"

namespace spl_slots_show_test {

using ints = std::vector<int32_t>;

// Bundled builds: the Evoker (a mage) and the Ember Blood (a sorcerer).
constexpr int32_t bld_mage = 8, bld_sorcerer = 81;
// Class ids, the keys of prep_spls and free_spls, are separate from build ids: the mage is build 8
// but class 3.
constexpr int32_t cls_mage = 3, cls_sorcerer = 12;

class SplSlotsShowTest : public UBundledGenTest {
protected:
    // The hook tables are copied before spl_slots_bind, so TearDown puts back the state from
    // before the binding; copies taken after it would keep whatever it installed.
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        saved_pwrs_ = u_pwrs_hooks();
        saved_q_ = u_pwr_q_hooks();
        saved_tip_ = tip_hooks();
        open_bundled({});
        spl_slots_bind();
    }
    // GoogleTest runs this even after a failed ASSERT, so the hooks are restored and the trace
    // gathered so far can still be printed. The variable only has to exist; its value is not read.
    void TearDown() override
    {
        u_pwrs_hooks() = saved_pwrs_;
        u_pwr_q_hooks() = saved_q_;
        tip_hooks() = saved_tip_;
        UBundledGenTest::TearDown();
        if (std::getenv("OMBRATH_SPL_TRACE")) std::cout << trace.str();
    }
    static std::string name(int32_t id) { return u8(pwr_by_id(id).n) + " (" + std::to_string(id) + ")"; }
    // The separator goes before each number but the first, as s is empty only then: 3 and 2 give
    // {3, 2}, and no numbers give {}.
    static std::string list(const ints& v)
    {
        std::string s;
        for (int32_t x : v) s += (s.empty() ? "" : ", ") + std::to_string(x);
        return "{" + s + "}";
    }

    std::ostringstream trace;

private:
    u_pwrs_hooks_t saved_pwrs_;
    u_pwr_q_hooks_t saved_q_;
    tip_hooks_t saved_tip_;
};

TEST_F(SplSlotsShowTest, PreparingMageAtLevelsOneFiveAndNine)
{
    // A ready-made character is rebuilt after it is made, which prepares its spells.
    std::unique_ptr<unit_t> u = unit_t::from_bld(bld_mage, 0, 0, Str(u"Evoker"), Str(), Str());
    ASSERT_NE(u, nullptr);
    u_rebuild(*u);
    int checked = 0;
    // One unit climbs through all three levels, so the targets must ascend.
    for (int32_t target : {1, 5, 9}) {
        while (u->lv < target) u_lv_up_one(*u, false);
        ASSERT_EQ(u->lv, target);
        ints slots;
        ASSERT_TRUE(day_slots(*u, cls_mage, slots));
        trace << "Mage level " << u->lv << ", intelligence modifier " << u->abi_mod(3) << ": slots per spell level "
              << list(slots) << ", highest ring " << max_ring(cls_mage, u->lv) << "\n";
        const auto& rows = u->prep_spls.at(cls_mage);
        ASSERT_EQ(rows.size(), slots.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            trace << "  level " << r + 1 << ":";
            EXPECT_EQ(rows[r].size(), size_t(slots[r])) << "row " << r + 1;
            for (int32_t id : rows[r]) {
                trace << " " << name(id);
                EXPECT_TRUE(u->pwrs.has(id)) << id;
                // Row index r is for spell level r + 1, so index 2 takes levels up to 3. Lower
                // ones are allowed because automatic preparation falls back on them when no spell
                // of the row's level is known.
                EXPECT_LE(pwr_by_id(id).lv_for_cls(cls_mage), int32_t(r) + 1) << "a spell of its row or a lower one";
                ++checked;
            }
            trace << "\n";
        }
        EXPECT_EQ(u->last_prep_spls, u->prep_spls);
        trace << "  uses:";
        for (int32_t id : u->pwrs.act_list(0))
            if (pwr_is_spl(id)) {
                // A spell-like power of the race counts no uses.
                const int32_t n = u->pwrs.uses_left(id);
                // unlimited is a marker, not a count, so it is skipped before the comparison with
                // the prepared slots.
                if (n == u_pwrs_t::unlimited) {
                    trace << " " << name(id) << " at will";
                    continue;
                }
                // Each slot holding the spell is one use, in whichever row it stands: twice in one
                // row and once in another gives 3.
                EXPECT_EQ(n, prep_count(*u, id)) << id;
                trace << " " << name(id) << " x" << n;
            }
        trace << "\n";
    }
    // Keeps the loops from passing with hardly a prepared spell to look at.
    EXPECT_GT(checked, 10);
}

TEST_F(SplSlotsShowTest, SorcererFreeSlotsAroundTwoCasts)
{
    std::unique_ptr<unit_t> u = unit_t::from_bld(bld_sorcerer, 0, 0, Str(u"Ember"), Str(), Str());
    ASSERT_NE(u, nullptr);
    u_rebuild(*u);
    while (u->lv < 3) u_lv_up_one(*u, false);
    ints slots;
    ASSERT_TRUE(day_slots(*u, cls_sorcerer, slots));
    EXPECT_EQ(u->free_spls.at(cls_sorcerer), slots) << "a full day";
    // 0 means not found. The loop does not stop at a match, so the last level-1 spell in the list
    // is used.
    int32_t spell = 0;
    for (int32_t id : u->pwrs.act_list(0))
        if (pwr_is_spl(id) && pwr_by_id(id).lv_for_cls(cls_sorcerer) == 1) spell = id;
    ASSERT_NE(spell, 0) << "a known spell of level 1";
    const int32_t full = u->pwrs.uses_left(spell);
    // Holds while one class supplies the free slots; a second class with the spell would add its
    // own.
    EXPECT_EQ(full, slots.front());
    trace << "Sorcerer level 3, charisma modifier " << u->abi_mod(5) << ": slots per day " << list(slots) << "\n";
    trace << "  before: free " << list(u->free_spls.at(cls_sorcerer)) << ", " << name(spell) << " uses " << full << "\n";
    // uses_left follows the free slots of the spell's level, so each cast lowers it by one, while
    // free_spl_slots keeps the day's total.
    for (int cast = 1; cast <= 2; ++cast) {
        ASSERT_TRUE(u->pwrs.can_use(spell));
        u->pwrs.spend(spell, 1);
        EXPECT_EQ(u->pwrs.uses_left(spell), full - cast);
        trace << "  after cast " << cast << ": free " << list(u->free_spls.at(cls_sorcerer)) << ", uses "
              << u->pwrs.uses_left(spell) << " of " << free_spl_slots(*u, spell) << "\n";
    }
    u->pwrs.refresh();
    // Refilling the free slots brings the uses back, as they are read from those slots.
    u_auto_free_spls(*u);
    EXPECT_EQ(u->pwrs.uses_left(spell), full);
    trace << "  next day: free " << list(u->free_spls.at(cls_sorcerer)) << "\n";
}

}  // namespace spl_slots_show_test
