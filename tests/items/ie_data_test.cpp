// The bundled item-effect texts, rarity levels and categories load through the item start-up step.
#include <gtest/gtest.h>

#include <string>

#include "base/lua_test_util.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "items/ie.h"
#include "itm_fixture.h"

namespace ie_data_test {

// The bundled start-up script and the item step with the effect keys bound; all dropped after.
class IeDataTest : public BundledItmTest {
protected:
    void bind_hooks() override
    {
        ie_tables_reset();
        itm_hooks().load_ie_keys = load_ie_keys;
    }
    void drop_tables() override { ie_tables_reset(); }
};

// Count of a narrow pattern in a text.
int count_of(const std::string& s, const std::string& pat)
{
    int n = 0;
    for (size_t at = s.find(pat); at != std::string::npos; at = s.find(pat, at + 1)) ++n;
    return n;
}

TEST_F(IeDataTest, EveryEffectHasItsTextsWithTheMagnitudeSpecifiers)
{
    EXPECT_EQ(dev.find("item_enchs"), std::string::npos) << dev;
    for (int32_t id = 1; id <= 130; ++id) {
        const ie_t& e = item_effect(id);
        const std::string k = utf8_from_wcs(e.k.view()), d = utf8_from_wcs(e.d.view());
        for (const Str* s : {&e.n, &e.d, &e.a, &e.o}) {
            EXPECT_FALSE(s->empty()) << k;
            EXPECT_NE(utf8_from_wcs(s->view()), "Text Missing") << k;
        }
        // The key stays the program's own, and the key map still finds the row.
        EXPECT_EQ(ie_id_by_key(k), id);
        // The description takes the magnitude as the effect card fills it; the slot still to be
        // rolled shows no figure.
        int want_s = 0, want_d = 0;
        if (id == ie_id_to_roll) {
            // no figure
        } else if (e.val >= ie_big_dice) {
            want_s = 1;
        } else if (e.val > 0) {
            want_d = (e.flags & ie_f_d_twice) ? 2 : 1;
        }
        EXPECT_EQ(count_of(d, "%s"), want_s) << k << ": " << d;
        EXPECT_EQ(count_of(d, "%d"), want_d) << k << ": " << d;
        EXPECT_EQ(count_of(d, "%"), want_s + want_d) << k << ": " << d;
    }
    for (int32_t lv = 1; lv <= 6; ++lv) EXPECT_FALSE(rarity_info(lv).n.empty()) << lv;
    EXPECT_EQ(utf8_from_wcs(rarity_info(5).k.view()), "legend");
    for (int32_t c = 1; c <= 5; ++c) EXPECT_FALSE(enchant_category(c).n.empty()) << c;
    EXPECT_TRUE(rarity_info(0).n.empty());
    // The sort list names effects only.
    std::vector<int32_t> sort;
    lua_get_int_vec("_enchs_sort", sort, 1);
    EXPECT_FALSE(sort.empty());
    for (int32_t e : sort) EXPECT_TRUE(e >= 1 && e <= 130) << e;
}

// Effect texts of the wrong shape: the rows keep their keys and numbers, and nothing breaks.
class IeBadTextsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ie_tables_reset();
    }
    void TearDown() override
    {
        ie_tables_reset();
        LuaTest::TearDown();
    }
};

TEST_F(IeBadTextsTest, WrongShapesKeepKeysAndNumbers)
{
    ASSERT_TRUE(run("item_enchs = { [1] = 'plain text', [2] = { k = 'renamed', n = 7, d = {} }, [3] = { n = 'Shock' },"
                    " [131] = { n = 'past the end' }, [-1] = { n = 'before' }, x = { n = 'not a number' } }"
                    " rare_lvs = 5 ench_cats = { [9] = { n = 'none' } }"));
    EXPECT_EQ(utf8_from_wcs(item_effect(1).k.view()), "f1");
    EXPECT_EQ(utf8_from_wcs(item_effect(2).k.view()), "c1");
    EXPECT_EQ(item_effect(2).val, item_effect(1).val);
    EXPECT_EQ(utf8_from_wcs(item_effect(3).n.view()), "Shock");
    EXPECT_EQ(ie_id_by_key("renamed"), 0);
    EXPECT_EQ(ie_id_by_key("c1"), 2);
    EXPECT_TRUE(item_effect(131).n.empty());
    EXPECT_EQ(utf8_from_wcs(rarity_info(2).k.view()), "magic");
    EXPECT_EQ(rarity_info(2).clr, 0xff6699eeu);
    EXPECT_EQ(enchant_category(5).v[1], 42);
}

}  // namespace ie_data_test
