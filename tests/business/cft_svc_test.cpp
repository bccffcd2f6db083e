// Crafting services of the arena shop and the item card over a small script: the enhancement cap by
// party tier, the shop's craft tests, the shop craft on a whole stack, part of a stack and into a
// full bag, and the recipe list of a material cut after ten lines.
#include "business/cft_svc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "business/cft_rcp.h"
#include "business/cft_rules.h"
#include "items/arena/arn_state.h"
#include "items/bag_ops.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace cft_svc_test {

constexpr const char* svc_script = R"(
itms = {
  [7000] = { k = "ore", t = 23, cost = 1 },
  [7001] = { k = "rare_ore", t = 23, cost = 1 },
  [7200] = { k = "shield", t = 2, cost = 10 },
  [7203] = { k = "arrows", t = 3, cost = 1 },
  [7204] = { k = "cloak", t = 6, cost = 50 },
  [7205] = { k = "sword", t = 1, cost = 15 },
}
recipes = {}
for i = 0, 11 do
  itms[7300 + i] = { k = "goods_" .. i, t = 31, cost = 5 }
  recipes[#recipes + 1] = { skl = 4040, itm = 7300 + i, dc = 12, ings = { 7000, 1 } }
end
-- Two recipes of one output count once.
recipes[#recipes + 1] = { skl = 4040, itm = 7300, dc = 15, ings = { 7000, 2 } }
recipes[#recipes + 1] = { skl = 4040, itm = 7311, dc = 12, ings = { 7001, 1 } }
)";

class CftSvcTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(svc_script));
        load_items();
        load_itm_mats();
        build_base_recipes();
        plyr_pty().clear();
        reset_arena_state();
        keep_notice = inv_hooks().scene_notice;
        inv_hooks().scene_notice = [this](const Str& key) { notices.push_back(u8(key)); };
    }
    void TearDown() override
    {
        inv_hooks().scene_notice = keep_notice;
        reset_arena_state();
        plyr_pty().clear();
        recipes_clear();
        itm_mats_clear();
        itm_db_clear();
        LuaTest::TearDown();
    }
    // A party whose highest member has level lv (tier 1 + lv / 5).
    static void party_of_level(int32_t lv)
    {
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->lv = lv;
        u->kind = 2;
        plyr_pty().add_owned(std::move(u));
    }
    static itm2_t item(int32_t id, int32_t n, int32_t enh = 0, uint32_t flags = 0)
    {
        itm2_t it;
        it.set(id, n);
        it.enh = enh;
        it.flags = flags;
        return it;
    }
    // The first built-in weapon of a weapon group (the bow groups are built in).
    static int32_t weapon_of_group(int32_t group)
    {
        for (int32_t id = 1; id < 250; ++id)
            if (item_template(id).t == 1 && item_template(id).sub == group) return id;
        return 0;
    }
    std::vector<std::string> notices;
    std::function<void(const Str&)> keep_notice;
};

TEST_F(CftSvcTest, CapByTierAndRaising)
{
    // Shields stop at 5; the party tier is 1 + level / 5; rarity 2 (enhanced, no effects) needs the
    // one-off 211.
    struct row_t {
        int32_t id, enh, lv;
        std::vector<int32_t> owned;
        int32_t cap;
        bool raise;
    };
    const row_t rows[] = {
        {7200, 2, 10, {211}, 3, true},    // tier 3: once more
        {7200, 2, 5, {211}, 2, false},    // tier 2: at the cap
        {7200, 2, 10, {}, 3, false},      // rarity 2 without its one-off
        {7200, 4, 40, {211}, 5, true},    // tier 9, shield limit 5
        {7200, 5, 40, {211}, 5, false},
        {7205, 7, 40, {211}, 9, true},    // weapons have no limit of their own
        {7205, 0, 40, {211}, 9, false},   // not enhanced: nothing to raise
        {7200, 2, 0, {211}, 1, false},    // level 0 is tier 1
    };
    for (const row_t& r : rows) {
        party_of_level(r.lv);
        arn_state().subs = r.owned;
        const itm2_t it = item(r.id, 1, r.enh);
        EXPECT_EQ(cft_enh_cap(it), r.cap) << r.id << " enh " << r.enh << " lv " << r.lv;
        EXPECT_EQ(can_raise_enhancement(it), r.raise) << r.id << " enh " << r.enh << " lv " << r.lv;
    }
}

TEST_F(CftSvcTest, ShopCraftTests)
{
    party_of_level(20);
    const int32_t bow10 = weapon_of_group(10), bow11 = weapon_of_group(11);
    ASSERT_NE(bow10, 0);
    ASSERT_NE(bow11, 0);
    itm2_t enchanted = item(7205, 1, 2);
    enchanted.ies[0] = 1;
    struct row_t {
        const char* what;
        int32_t cat;
        itm2_t it;
        bool ok;
    };
    const row_t rows[] = {
        {"masterwork for plain arrows", cft_mw, item(7203, 20), true},
        {"masterwork twice", cft_mw, item(7203, 20, 0, itm_f_mw), false},
        {"masterwork of a cloak", cft_mw, item(7204, 1), false},
        {"a first plus on a plain sword", cft_e0, item(7205, 1), true},
        {"a first plus over effects", cft_e0, enchanted, false},
        {"effects on an enhanced sword", cft_e1, item(7205, 1, 1), true},
        {"effects on plain gear", cft_e2, item(7205, 1), false},
        {"effects on arrows", cft_e1, item(7203, 20, 1), false},
        {"anew needs effects", cft_reenc, item(7205, 1, 2), false},
        {"anew over effects", cft_reenc, enchanted, true},
        {"composite mark on group 10", cft_csbow, item(bow10, 1), true},
        {"composite mark twice", cft_csbow, item(bow10, 1, 0, itm_f_bow_cs), false},
        {"composite mark on group 11", cft_csbow, item(bow11, 1), false},
        {"mighty mark on group 11", cft_mxbow, item(bow11, 1), true},
        {"beyond the table", 99, item(7205, 1), false},
    };
    for (const row_t& r : rows) EXPECT_EQ(shop_cft_test(r.cat, r.it), r.ok) << r.what;
}

TEST_F(CftSvcTest, ChangesClearMasterworkOnlyForAnEnhancement)
{
    struct row_t {
        int32_t bit, mat, enh;
        uint32_t flags;
        int32_t out_enh;
        bool changed;
    };
    const row_t rows[] = {
        {1, 0, 0, itm_f_mw | itm_f_bow_cs, 0, true},  // the composite mark
        {0, 0, 3, 0, 3, true},                        // a plus clears masterwork
        {0, 0, 0, itm_f_mw, 0, false},                // nothing asked
        {4, 0, 0, itm_f_mw, 0, false},                // masterwork already
    };
    for (const row_t& r : rows) {
        itm2_t it = item(7205, 1, 0, itm_f_mw);
        EXPECT_EQ(apply_item_change(it, r.bit, r.mat, r.enh), r.changed) << r.bit << "/" << r.enh;
        EXPECT_EQ(it.flags, r.flags) << r.bit << "/" << r.enh;
        EXPECT_EQ(it.enh, r.out_enh);
    }
    EXPECT_EQ(lowest_bit(0), -1);
    EXPECT_EQ(lowest_bit(0x80000000u), 31);
    EXPECT_EQ(lowest_bit(0x30), 4);
}

TEST_F(CftSvcTest, ShopCraftOnAStack)
{
    // The whole stack changes in place and nothing goes to the bag.
    itm2_t arrows = item(7203, 20);
    Str line;
    ASSERT_TRUE(shop_craft_item(line, arrows, 20, 4, 0, 0));
    EXPECT_EQ(arrows.count(), 20);
    EXPECT_EQ(arrows.flags & itm_f_mw, itm_f_mw);
    for (const itm2_t& s : plyr_pty().bag) EXPECT_EQ(s.id, 0);
    EXPECT_FALSE(line.empty());

    // Part of a stack: a changed copy goes to the bag, the stack keeps the rest unchanged.
    itm2_t more = item(7203, 20);
    ASSERT_TRUE(shop_craft_item(line, more, 5, 4, 0, 0));
    EXPECT_EQ(more.count(), 15);
    EXPECT_EQ(more.flags & itm_f_mw, 0u);
    int32_t got = 0;
    for (const itm2_t& s : plyr_pty().bag)
        if (s.id == 7203 && (s.flags & itm_f_mw)) got += s.count();
    EXPECT_EQ(got, 5);

    // More than the stack holds, or nothing: refused, unchanged.
    for (int32_t n : {21, 0, -1}) {
        EXPECT_FALSE(shop_craft_item(line, more, n, 4, 0, 0)) << n;
        EXPECT_EQ(more.count(), 15) << n;
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(CftSvcTest, ShopCraftIntoAFullBag)
{
    for (itm2_t& s : plyr_pty().bag) s.set(7205, 1);
    itm2_t arrows = item(7203, 20);
    Str line;
    EXPECT_FALSE(shop_craft_item(line, arrows, 5, 4, 0, 0));
    EXPECT_EQ(arrows.count(), 20) << "nothing taken from the stack";
    EXPECT_EQ(arrows.flags & itm_f_mw, 0u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "s_bag_full");
}

TEST_F(CftSvcTest, RecipesForAMaterial)
{
    Str s;
    recipes_for_material_text(7000, s);
    const std::string t = u8(s);
    EXPECT_EQ(t.rfind("<hr><c=ta>", 0), 0u) << t;
    EXPECT_NE(t.find(" (12):</c>\n"), std::string::npos) << "twelve outputs, each once: " << t;
    size_t lines = 0;
    for (char c : t) lines += c == '\n';
    EXPECT_EQ(lines, 11u) << "heading, ten items, then \"...\" without a final break: " << t;
    EXPECT_EQ(t.substr(t.size() - 4), "\n...") << t;

    Str one;
    recipes_for_material_text(7001, one);
    const std::string o = u8(one);
    EXPECT_NE(o.find(" (1):</c>\n"), std::string::npos) << o;
    EXPECT_NE(o.back(), '\n') << o;

    Str none(u"kept");
    recipes_for_material_text(7204, none);
    EXPECT_EQ(u8(none), "kept") << "nothing appended for an item no recipe uses";
}

}  // namespace cft_svc_test
