// Item predicates: enhancement and its kind, power items, arms for crafting, launchers, raw
// materials and the effect slots of a rarity level.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "items/itm_pred.h"
#include "itm_fixture.h"

namespace {

using ItmPredTest = ItmDbTest;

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
        bool arms;
    } rows[] = {{1, 0x2, true, true},   {1, 0x102, false, true}, {1, 0x202, false, true}, {1, 0, false, true},
                {3, 0x2, false, true}, {4, 0, false, true},     {5, 0, false, false},   {0, 0x2, false, false}};
    int32_t id = 400;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, r.t);
        tp.wpn.wflags = r.wflags;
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

    const int32_t counts[][2] = {{6, 4}, {5, 3}, {3, 1}, {2, 0}};
    for (const auto& c : counts) EXPECT_EQ(rarity_ie_count(c[0]), c[1]) << c[0];
}

TEST_F(ItmPredTest, FixedWearablesAndArmourEffects)
{
    const struct {
        const char* what;
        int32_t t;
        std::array<int32_t, 4> bes;
        bool fixed_bes, fixed_wearable;
        int32_t cap;
    } rows[] = {
        {"ring without effects", 15, {0, 0, 0, 0}, true, true, 1},
        {"ring of luck (fixed)", 15, {51, 0, 0, 0}, true, true, 1},
        {"ring of protection (scales)", 15, {49, 0, 0, 0}, false, false, itm_no_limit},
        {"ring, a scaling effect behind a gap", 15, {51, 0, 49, 0}, false, false, itm_no_limit},
        {"cloak of saves", 7, {50, 0, 0, 0}, false, false, 5},
        {"belt, saves second", 6, {28, 50, 0, 0}, false, false, itm_no_limit},
        {"head, fixed", 5, {37, 38, 0, 0}, true, true, 1},
        {"accessory, fixed", 16, {73, 0, 0, 0}, true, true, 1},
        {"shield", 2, {0, 0, 0, 0}, true, false, 5},
        {"sword", 1, {0, 0, 0, 0}, true, false, itm_no_limit},
        {"armour with saves first", 4, {50, 0, 0, 0}, false, false, 5},
        {"bag", 17, {0, 0, 0, 0}, true, false, itm_no_limit},
        {"robe, fixed", 9, {54, 0, 0, 0}, true, true, 1},
    };
    int32_t id = 500;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, r.t);
        tp.bes = r.bes;
        EXPECT_EQ(tp.fixed_bes(), r.fixed_bes) << r.what;
        EXPECT_EQ(tp.fixed_wearable(), r.fixed_wearable) << r.what;
        itm2_t it(id, 1);
        EXPECT_EQ(it.fixed_wearable(), r.fixed_wearable) << r.what;
        EXPECT_EQ(itm_enh_cap(tp), r.cap) << r.what;
        EXPECT_EQ(itm_enh_cap(it), r.cap) << r.what;
        for (int32_t n : {-2, 0, 1, 5, 7}) {
            EXPECT_EQ(itm_set_enh(it, n), r.cap) << r.what;
            EXPECT_EQ(it.enh, std::min(n, r.cap)) << r.what << " +" << n;
        }
    }

    // Old saves: only a first built-in effect 50 caps at +5, whatever the type.
    put(520, 1).bes = {50, 0, 0, 0};
    put(521, 2);
    const struct {
        int32_t id, enh;
        bool has;
        int32_t after;
    } old[] = {{520, 7, true, 5}, {520, 5, true, 5}, {520, -1, true, -1}, {521, 7, false, 7}};
    for (const auto& o : old) {
        itm2_t it(o.id, 1);
        it.enh = o.enh;
        EXPECT_EQ(itm_cap_enh_old(it), o.has) << o.id;
        EXPECT_EQ(it.enh, o.after) << o.id << " +" << o.enh;
    }

    // Armour bonus from a built-in effect, a slot, or the material's effect (kind 18 does not count).
    put(530, 4).bes = {0, 43, 0, 0};
    put(531, 4).mat_kinds = 0x2;
    put(532, 15);
    const struct {
        int32_t id, slot, mat;
        bool amr;
    } amr[] = {{530, 0, 0, true}, {531, 0, 0, false}, {531, 44, 0, true}, {531, 0, 10, false}, {532, 45, 0, true},
               {532, 21, 0, false}};
    for (const auto& a : amr) {
        itm2_t it(a.id, 1);
        it.ies[2] = a.slot;
        it.mat = a.mat;
        EXPECT_EQ(it.has_amr_ie(), a.amr) << a.id << " slot " << a.slot << " material " << a.mat;
    }
}

TEST_F(ItmPredTest, InstanceSetters)
{
    put(601, 15).bes = {51, 0, 0, 0};  // a fixed ring: capped at +1
    put(602, 1).max_uses = 4;          // a charged weapon
    unit_t* const owner = reinterpret_cast<unit_t*>(uintptr_t(0x1000));

    itm2_t it;
    it.owner = owner;
    it.flags = itm_f_locked;
    itm_set(it, 602, 0);
    EXPECT_EQ(itm_str(it), "602,1,0,0,0,0,0,0,0,0,0,0,0,4,0");

    itm_set_ench(it, 601, 3, 4, 5, 6, 0, 7);
    EXPECT_EQ(itm_str(it), "601,3,1,0,5,6,0,7,0,0,0,0,0,0,0") << "the enhancement is capped";
    itm_set_ench(it, 602, 2, 0, 9, 0, 0, 0);
    EXPECT_EQ(itm_str(it), "602,2,0,0,9,0,0,0,0,0,0,0,0,4,0") << "enhancement 0 is left alone";

    it.mat = 9;
    itm_set_ench(it, 602, 3, 1, 2, 3, 4);
    EXPECT_EQ(itm_str(it), "602,0,3,0,1,2,3,4,0,0,0,0,0,0,0") << "from a fresh item: no count, no charges";
    EXPECT_EQ(it.owner, owner);

    const struct {
        int32_t bit;
        uint32_t flags;
    } bits[] = {{4, itm_f_mw}, {0, 0x1}, {31, 0x80000000u}, {32, 0}, {-1, 0}};
    for (const auto& b : bits) {
        itm_set_flag(it, 602, 2, b.bit);
        EXPECT_EQ(it.flags, b.flags) << b.bit;
        EXPECT_EQ(it.count(), 2);
    }

    itm_set_with_enh(it, 601, 1, 4);
    EXPECT_EQ(itm_str(it), "601,1,1,0,0,0,0,0,0,0,0,0,0,0,0");
    itm_set_with_enh(it, 602, 1, 4);
    EXPECT_EQ(itm_str(it), "602,1,4,0,0,0,0,0,0,0,0,0,0,4,0");
    EXPECT_EQ(it.owner, owner);

    // Random enchantments go through the roll: a ring takes none, whatever is asked.
    itm_set_rnd_ench(it, 601, 1, 3, 4);
    EXPECT_EQ(itm_str(it), "601,1,1,0,0,0,0,0,0,0,0,0,0,0,0");
}

}  // namespace
