// Over every bundled item, monster and build: item cards of every flag set, monster descriptions
// and group lines, and kind lines are well-formed mark-up whose text links name texts the data has.
#include <gtest/gtest.h>

#include <string>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/mon.h"
#include "rules/u_bld.h"
#include "sheets/itm_card.h"
#include "sheets/tip_resolve.h"
#include "support/hook_census_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/units_bind.h"
#include "units/record/u_unit.h"
#include "units/u_names_bundled_fixture.h"

namespace {

class ItmCardBundledTest : public UNamesBundledFixture {
protected:
    void check(const Str& text, const std::string& what)
    {
        const mtxt_check_t c = mtxt_check(text);
        EXPECT_TRUE(c.ok) << what << ": " << c.why << " in " << u8(text);
        for (const Str& t : c.tips) {
            const std::string id = u8(t);
            ASSERT_FALSE(id.empty()) << what;
            // A text id whose text is missing resolves to its bare key.
            if (id[0] == '$') EXPECT_NE(u8(tip_resolve_new(t)), id.substr(1)) << what << ": " << id;
        }
    }
};

TEST_F(ItmCardBundledTest, EveryItemMonsterAndBuild)
{
    std::vector<int32_t> ids;
    for (const auto& [id, tp] : itm_db().by_id) ids.push_back(id);
    ASSERT_FALSE(ids.empty());
    for (int32_t id : ids) {
        itm2_t it;
        it.set(id, 3);
        it.enh = 2;
        for (uint32_t f : {0u, 3u, 7u, 8u}) check(itm_mk_card(it, f), "item " + std::to_string(id));
    }
    ASSERT_FALSE(mon_ids.empty());
    for (int32_t m : mon_ids) {
        const std::string what = "monster " + std::to_string(m);
        const Str desc = mon_desc_tip(m);
        EXPECT_FALSE(desc.empty()) << what;
        check(desc, what);
        check(mk_mon_grp_line(m, 4, 3, 0x10000000 | 4, 0x40000000), what);
        std::unique_ptr<unit_t> u = unit_t::from_mon(m, 3);
        ASSERT_NE(u, nullptr);
        for (uint32_t f : {0u, 0x2000000u, 0x20000000u}) check(mk_u_lv_kind_line(*u, f, 5), what);
    }
    for (int32_t b : u_bld_ids()) {
        std::unique_ptr<unit_t> u = unit_t::from_bld(b, 0, 0, Str(u"Pat"), Str(), Str());
        if (u == nullptr) continue;
        u_lv_up_to(*u, 0, 3, true);
        check(mk_u_lv_kind_line(*u, 0, 5), "build " + std::to_string(b));
    }
}

// The weapon line of a card names the hands by the template's hands value: 1 one hand, 2 two
// hands, 4 a double weapon.
TEST_F(ItmCardBundledTest, TheWeaponLineNamesTheHandsItTakes)
{
    struct row_t {
        int32_t id;        // template
        const char* want;  // category and hands as the card shows them
    };
    const row_t rows[] = {
        {33, "Martial 1H"},     // "swd_m", hands 1
        {34, "Martial 2H"},     // "swd_b", hands 2
        {64, "Simple 2H"},      // "bow_x_b", hands 2
        {49, "Simple Double"},  // "staff", hands 4
    };
    for (const row_t& r : rows) {
        itm2_t it;
        it.set(r.id, 1);
        const std::string card = u8(itm_mk_card(it, 0));
        EXPECT_NE(card.find(r.want), std::string::npos) << r.id << ": " << card;
    }
}

// A built character wears what its build lists; natural weapons (bites, claws) belong to creatures
// and would take a member's hands, so no build lists one.
TEST_F(ItmCardBundledTest, BuildsDressTheirCharactersInManufacturedGear)
{
    for (int32_t b : u_bld_ids())
        for (int32_t id : u_bld_by_id(b).eqpts) {
            const itm_t& t = item_template(id);
            EXPECT_NE(t.t, 0) << "build " << b << " lists the missing template " << id;
            EXPECT_FALSE(t.t == 1 && t.wpn.prof == 4) << "build " << b << " lists the natural weapon " << id;
        }
    // The Shieldbearer's sword and shield land in the two hands (the start-up's binding gives the
    // gear its build list).
    const hook_state_guard_t hooks;
    units_bind();
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"Pat"), Str(), Str());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->eqpts.slot_itm(0).id, 33);
    EXPECT_EQ(u->eqpts.slot_itm(1).id, 75);
}

}  // namespace
