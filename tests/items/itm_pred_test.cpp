// Item predicates: enhancement and its kind, power items, arms for crafting, launchers, raw
// materials and the effect slots of a rarity level.
#include <gtest/gtest.h>

#include "items/itm_pred.h"
#include "itm_fixture.h"

namespace {

using ItmPredTest = ItmDbTest;

// Checks small item queries against templates that each test puts into the database itself, so
// results depend only on the type, flags and material given there. The first test pins down when
// an item counts as enhanced, by how much and of which kind; the second covers power items,
// launchers, crafting arms, raw materials and effect slots.
TEST_F(ItmPredTest, EnhancementAndItsKind)
{
    put(301, 4);   // armour
    put(302, 17);  // a bag
    const struct {
        const char* what;
        int32_t id, enh, mat;
        uint32_t flags;
        bool is_enh;
        int32_t bns, kind;
    } rows[] = {
        {"plain", 301, 0, 0, 0, false, 0, 0},
        {"+0 of material 10", 301, 0, 10, 0, true, 1, 2},
        {"+0 of material 9", 301, 0, 9, 0, true, 1, 2},
        {"+0 of material 11", 301, 0, 11, 0, true, 1, 2},
        {"+0 of material 8", 301, 0, 8, 0, false, 0, 0},
        {"+0 of material 12", 301, 0, 12, 0, false, 0, 0},
        {"bag of material 10", 302, 0, 10, 0, false, 0, 0},
        {"masterwork bag", 302, 0, 0, itm_f_mw, true, 1, 2},
        {"+3 masterwork", 301, 3, 0, itm_f_mw, true, 3, 1},
        {"+2 of material 10", 301, 2, 10, 0, true, 2, 1},
        {"masterwork", 301, 0, 0, itm_f_mw, true, 1, 2},
        {"old masterwork bit alone", 301, 0, 0, itm_f_old_mw, false, 0, 0},
        {"-1", 301, -1, 0, 0, true, -1, 1},
    };
    for (const auto& r : rows) {
        itm2_t it(r.id, 1);
        it.enh = r.enh;
        it.mat = r.mat;
        it.flags = r.flags;
        EXPECT_EQ(it.is_enh(), r.is_enh) << r.what;
        // Starts at a value no row expects, so a kind of 0 shows that the call wrote it.
        int32_t kind = -5;
        EXPECT_EQ(it.enh_bns(&kind), r.bns) << r.what;
        EXPECT_EQ(kind, r.kind) << r.what;
        EXPECT_EQ(it.enh_bns(), r.bns) << r.what;
    }
}

TEST_F(ItmPredTest, SmallQueries)
{
    for (int32_t id : {169, 170}) EXPECT_TRUE(itm2_t(id, 1).is_pwr_itm()) << id;
    for (int32_t id : {0, 168, 171}) EXPECT_FALSE(itm2_t(id, 1).is_pwr_itm()) << id;

    const struct {
        int32_t t;
        uint32_t wflags;
        bool launcher;
        // Launchers need type 1 with bit 0x2 and neither 0x100 nor 0x200.
        bool arms;
    } rows[] = {{1, 0x2, true, true},   {1, 0x102, false, true}, {1, 0x202, false, true}, {1, 0, false, true},
                {3, 0x2, false, true}, {4, 0, false, true},     {5, 0, false, false},   {0, 0x2, false, false}};
    int32_t id = 400;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, r.t);
        tp.wpn.wflags = r.wflags;
        // Differs for each template (401 gives 802), so reading the wrong one fails.
        tp.raw_mat = id * 2;
        tp.max_uses = 3;
        EXPECT_EQ(tp.is_launcher(), r.launcher) << r.t << " " << r.wflags;
        EXPECT_EQ(tp.is_arms_for(16), r.arms) << r.t;
        EXPECT_FALSE(tp.is_arms_for(15)) << r.t;
        EXPECT_EQ(itm_raw_mat(id), id * 2);
        itm2_t it(id, 2);
        EXPECT_EQ(&it.tmpl(), &tp);
        EXPECT_EQ(it.max_uses(), 3);
    }
    EXPECT_EQ(itm_raw_mat(9999), 0);

    // The tested levels fit rarity minus 2.
    const int32_t counts[][2] = {{6, 4}, {5, 3}, {3, 1}, {2, 0}};
    for (const auto& c : counts) EXPECT_EQ(rarity_ie_count(c[0]), c[1]) << c[0];
}

}  // namespace
