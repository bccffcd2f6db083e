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
#include "units/progress/u_lv_dev.h"
#include "units/record/unit.h"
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

}  // namespace
