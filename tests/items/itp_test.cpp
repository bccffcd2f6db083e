// Item types and weapon flags: their records and texts, the type groups, which template fits which
// equipment slot, slot stacks, ammunition, reach and range, and the armour category.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "items/itp.h"
#include "itm_fixture.h"
#include "rules/cls.h"

namespace {

// Type table test: the texts come from a script; the tables are rebuilt before and after.
class ItpTextTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and TearDown goes the other way round, so both resets
        // run while the script fixture is still up.
        LuaTest::SetUp();
        itp_tables_reset();
    }
    void TearDown() override
    {
        itp_tables_reset();
        LuaTest::TearDown();
    }
};

TEST_F(ItpTextTest, RecordsKeysAndTexts)
{
    // The script gives type 2 a key of its own, yet the rows below expect "shd": keys are built
    // in, and only names and descriptions come from the script. Both tables also get one entry
    // past their last index, 35 and 11, which must be ignored.
    ASSERT_TRUE(run(R"(
itm_types = { [2] = { k = "changed", n = "Shield", d = "Held." }, [34] = { n = "Escape" }, [35] = { n = "Past the end" } }
wpn_flags = { [1] = { n = "Ranged" }, [10] = { n = "Monastic" }, [11] = { n = "Past the end" } }
)"));
    // Types 1 and 17 have no script entry and still have their key, with an empty name. An index
    // outside 0 to 34, negative or large, reads as empty.
    const struct {
        int32_t i;
        const char* key;
        const char* name;
    } types[] = {{0, "", ""},         {1, "wpn", ""},     {2, "shd", "Shield"}, {17, "bag", ""},
                 {34, "esc", "Escape"}, {35, "", ""},     {-1, "", ""},         {1000, "", ""}};
    for (const auto& r : types) {
        const text2_t& t = item_type_info(r.i);
        EXPECT_EQ(utf8_from_wcs(t.k.view()), r.key) << r.i;
        EXPECT_EQ(utf8_from_wcs(t.n.view()), r.name) << r.i;
    }
    // Compares addresses, not texts: an index out of range gives the very record of type 0.
    EXPECT_EQ(&item_type_info(35), &item_type_info(0));
    EXPECT_EQ(utf8_from_wcs(item_type_info(2).d.view()), "Held.");

    // Flags are looked up by bit number, not by mask, so the ranged flag is index 1 here and 0x2
    // in the weapon rows further down. Unlike type 0, bit 0 has a key.
    const struct {
        int32_t bit;
        const char* key;
        const char* name;
    } flags[] = {{0, "wpn_flag_0", ""}, {1, "wf_rng", "Ranged"}, {3, "wf_whip", ""}, {8, "wf_throw_s", ""},
                 {10, "wf_mnk", "Monastic"}, {11, "", ""}, {-1, "", ""}};
    for (const auto& r : flags) {
        const text2_t& t = wpn_flag_info(r.bit);
        EXPECT_EQ(utf8_from_wcs(t.k.view()), r.key) << r.bit;
        EXPECT_EQ(utf8_from_wcs(t.n.view()), r.name) << r.bit;
    }
}

TEST(ItpGroups, TypeGroupCodes)
{
    // The rows take both ends of each merged range: 1 to 4 give 110, 5 to 16 give 111 and 19 to 29
    // give 140. The other codes come back unchanged, even -2 and 40, which are no types.
    std::map<int32_t, int32_t> want = {{0, 0}, {1, 110}, {4, 110}, {5, 111}, {16, 111}, {17, 17}, {18, 18},
                                       {19, 140}, {29, 140}, {30, 30}, {33, 33}, {34, 34}, {-2, -2}, {40, 40}};
    for (const auto& [t, g] : want) EXPECT_EQ(itm_type_group(t), g) << t;
}

using ItpTest = ItmDbTest;

// Slots each type is worn in, written out from the type table (weapons and shields handled apart).
const std::map<int32_t, std::vector<int32_t>>& worn_in()
{
    // A type without an entry is expected to fit no slot. Slot lists are in ascending order
    // because they are compared whole with the result of fit_slots().
    static const std::map<int32_t, std::vector<int32_t>> m = {
        {2, {1}},   {3, {2, 3, 4, 5}}, {4, {6}},  {5, {7}},   {6, {9}},   {7, {12}},      {8, {19}},
        {9, {6}},   {10, {11}},        {11, {18}}, {12, {10}}, {13, {17}}, {14, {8}},      {15, {13, 14}},
        {16, {15, 16}}};
    return m;
}

TEST_F(ItpTest, EveryTypeAgainstEverySlot)
{
    // Asks the same question in two ways, slot by slot on the template and as a list from an item,
    // so the two answers cannot drift apart. The loop runs from -2 to 21, beyond the slots
    // expected anywhere here, to show that slot numbers out of range are refused.
    const auto check = [](int32_t id, const std::vector<int32_t>& want, const std::string& what) {
        const itm_t& tp = item_template(id);
        for (int32_t s = -2; s <= 21; ++s) {
            const bool fits = std::find(want.begin(), want.end(), s) != want.end();
            EXPECT_EQ(tp.fits_slot(s), fits) << what << " in slot " << s;
        }
        EXPECT_EQ(itm2_t(id, 1).fit_slots(), want) << what;
    };
    for (int32_t t = 0; t <= 34; ++t) {
        // Type 1 has no single answer, since its slots depend on hands and flags; the table below
        // covers it.
        if (t == 1) continue;
        itm_t& tp = put(300 + t, t);
        tp.wpn.hands = 1;  // hands and thrown flags matter to weapons only
        tp.wpn.wflags = wf_throw_any;
        auto it = worn_in().find(t);
        check(300 + t, it == worn_in().end() ? std::vector<int32_t>{} : it->second, "type " + std::to_string(t));
    }
    // Hands decide about slot 1: values 1 and 4 allow it, 0, 2 and 3 do not. Either thrown flag,
    // 0x100 or 0x200, adds slots 2 to 5. So two hands with 0x100 give 0, 2, 3, 4, 5, without slot
    // 1. The flags in the last two rows change nothing.
    const struct {
        int32_t hands;
        uint32_t wflags;
        std::vector<int32_t> slots;
    } wpns[] = {
        {0, 0, {0}},           {1, 0, {0, 1}},           {2, 0, {0}},        {3, 0, {0}},
        {4, 0, {0, 1}},        {2, 0x100, {0, 2, 3, 4, 5}}, {1, 0x200, {0, 1, 2, 3, 4, 5}},
        {1, 0x2, {0, 1}},      {2, 0x4 | 0x8 | 0x10, {0}},
    };
    int32_t id = 400;
    for (const auto& w : wpns) {
        itm_t& tp = put(++id, 1);
        tp.wpn.hands = w.hands;
        tp.wpn.wflags = w.wflags;
        check(id, w.slots, "weapon, hands " + std::to_string(w.hands) + ", flags " + std::to_string(w.wflags));
    }
    EXPECT_TRUE(itm2_t(0, 0).fit_slots().empty()) << "an empty slot's item fits nowhere";
}

TEST_F(ItpTest, SlotStacksAmmunitionAndThrownWeapons)
{
    // For type 3 the sub-type sets both stack and ammunition id: 10 gives 30 and 166, while 0 and
    // 13 give 1 and no ammunition. A weapon of sub-type 10 names the same id 166 but stacks to 5.
    // The last row shows that a thrown flag counts only on type 1.
    const struct {
        int32_t t, sub;
        uint32_t wflags;
        int32_t stack, ammo;
        bool thrown, bow, xbow;
    } rows[] = {
        {3, 10, 0, 30, 166, false, false, false},   {3, 11, 0, 20, 167, false, false, false},
        {3, 12, 0, 20, 168, false, false, false},   {3, 0, 0, 1, 0, false, false, false},
        {3, 13, 0, 1, 0, false, false, false},      {1, 10, 0x2, 5, 166, false, true, false},
        {1, 11, 0x2, 5, 167, false, false, true},   {1, 12, 0x102, 5, 168, true, false, false},
        {1, 3, 0x200, 5, 0, true, false, false},    {18, 0, 0, 5, 0, false, false, false},
        {4, 1, 0x100, 5, 0, false, false, false},
    };
    int32_t id = 500;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, r.t, r.sub);
        tp.wpn.wflags = r.wflags;
        const std::string what = "type " + std::to_string(r.t) + " sub " + std::to_string(r.sub);
        EXPECT_EQ(tp.slot_stack_max(), r.stack) << what;
        EXPECT_EQ(tp.ammo_id(), r.ammo) << what;
        itm2_t it(id, 1);
        EXPECT_EQ(it.is_thrown_wpn(), r.thrown) << what;
        EXPECT_EQ(it.is_kind(1), r.bow) << what;
        EXPECT_EQ(it.is_kind(2), r.xbow) << what;
        EXPECT_EQ(it.stack_max(itm_place_eqp), r.stack) << what;
        // The same item is asked again after its enhancement changes, so only that field can make
        // the difference: a thrown weapon falls from 5 to 1, and ammunition of sub-type 10 stays
        // at 30.
        it.enh = 1;
        EXPECT_EQ(it.stack_max(itm_place_eqp), r.thrown ? 1 : r.stack) << what << ": enhanced thrown weapons do not stack";
    }
}

TEST_F(ItpTest, PlainArmsKind)
{
    // Only types 1 to 4 can be plain, and only without a positive enhancement: type 3 at -1 still
    // counts, type 4 at +1 does not.
    const struct {
        int32_t t, enh;
        bool plain;
    } rows[] = {{1, 0, true}, {2, 0, true}, {3, -1, true}, {4, 0, true}, {4, 1, false},
                {0, 0, false}, {5, 0, false}, {17, 0, false}};
    int32_t id = 600;
    for (const auto& r : rows) {
        put(++id, r.t);
        itm2_t it(id, 1);
        it.enh = r.enh;
        EXPECT_EQ(it.is_kind(4), r.plain) << r.t << " +" << r.enh;
        // A plain item answers true to 4 but false to 5, so the codes are not matched by shared
        // bits.
        for (int32_t k : {0, 3, 5, 16}) EXPECT_FALSE(it.is_kind(k)) << k;
    }
}

TEST_F(ItpTest, ReachAndRangeByKind)
{
    // Kind 1 gives 1, or 2 with flag 0x4, or 3 with 0x8, which wins when both are set; the ranged
    // flag 0x2 makes it 0. Kind 2 gives the weapon's range. Kind 12 takes the range if 0x2 is set
    // and the kind 1 figure otherwise: range 4 with flags 0x102 gives 0, 4, 4, but with 0x100
    // alone 1, 1, 4.
    const struct {
        const char* what;
        uint32_t wflags;
        int32_t rng;
        int32_t k1, k12, k2;
    } rows[] = {
        {"sword", 0, 0, 1, 1, 0},
        {"long bow", 0x2, 20, 0, 20, 20},
        {"thrown spear", 0x102, 4, 0, 4, 4},
        {"pike", 0x4, 0, 2, 2, 0},
        {"lash", 0x8, 0, 3, 3, 0},
        {"lash with reach", 0xC, 0, 3, 3, 0},
        {"ranged lash", 0xA, 6, 0, 6, 6},
        {"thrown dagger without the ranged flag", 0x100, 4, 1, 1, 4},
    };
    int32_t id = 700;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, 1);
        tp.wpn.wflags = r.wflags;
        tp.wpn.rng = r.rng;
        EXPECT_EQ(tp.reach(1), r.k1) << r.what;
        EXPECT_EQ(tp.reach(12), r.k12) << r.what;
        EXPECT_EQ(tp.reach(2), r.k2) << r.what;
        // Kind 0 is the stored range as it stands, whatever the flags.
        EXPECT_EQ(tp.reach(0), r.rng) << r.what;
    }
}

TEST_F(ItpTest, ArmourCategoryAndClassList)
{
    // Material 9 lowers the category by one but not below 1, so sub-type 3 becomes 2 and 0 becomes
    // 1. Materials 10 and 11 raise sub-type 2 or 3 to 3 at least, and material 0 leaves 2 as it
    // is.
    const struct {
        int32_t sub, mat, cat;
    } rows[] = {{3, 9, 2}, {2, 9, 1}, {1, 9, 1}, {0, 9, 1}, {3, 10, 3}, {3, 11, 3}, {2, 0, 2}};
    int32_t id = 800;
    for (const auto& r : rows) {
        put(++id, 4, r.sub);
        itm2_t it(id, 1);
        it.mat = r.mat;
        EXPECT_EQ(it.amr_cat(), r.cat) << "category " << r.sub << " of material " << r.mat;
    }

    // The list is global, so it is put back at the end. The checks in between are EXPECT, which go
    // on after a failure; an ASSERT could return early and leave the changed list to later tests.
    const std::vector<int32_t> saved = clss_robe;
    clss_robe = {3, 11};
    // Ids 96 to 99 take the list, and 95 and 100 are the neighbours just outside. This test puts
    // no templates for them.
    for (int32_t id2 : {96, 97, 98, 99}) EXPECT_EQ(itm2_t(id2, 1).class_list(), clss_robe) << id2;
    for (int32_t id2 : {0, 95, 100, 350}) EXPECT_TRUE(itm2_t(id2, 1).class_list().empty()) << id2;
    clss_robe = saved;
}

}  // namespace
