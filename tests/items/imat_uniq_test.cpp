// Unique items: the loader's required fields and effect keys, and making and describing a unique item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "items/ie.h"
#include "items/imat.h"
#include "itm_fixture.h"

namespace {

// Unique item test: a bare script context; the item step loads templates, then the unique items.
class ImatUniqTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The member hooks_ is built with the fixture, before SetUp, so the hook set is already
        // bare when the two loaders are bound here. They run later, inside load_itms.
        itm_hooks().load_ie_keys = load_ie_keys;
        itm_hooks().load_unique_itms = load_unique_itms;
        itm_db_clear();
        unique_itms_clear();
    }
    void TearDown() override
    {
        itm_db_clear();
        unique_itms_clear();
        ie_tables_reset();
        LuaTest::TearDown();
    }
    // Runs the script, then the item start-up step; fails the test on a script error.
    void load(std::string_view src)
    {
        ASSERT_TRUE(run(src)) << src;
        load_itms();
    }
    debug_capture_t cap;

private:
    itm_hooks_scope_t hooks_;  // no hooks but those bound here
};

// An entry needs k, b, n and d, and b must be the key of a loaded template, so 8 with the number
// 7150 is refused. An empty d counts as present: 2 loads, 6 does not. Bad values in bns or es cost
// only that field, so 7 and 10 still load.
constexpr const char* k_uniqs = R"(
itms = {
  [7150] = { k = "ring", n = "Ring", d = "A ring.", t = 15 },
  [7160] = { k = "token", n = "Token", d = "A token.", t = 16, max_uses = 3 },
}
unique_itms = {
  [1] = { k = "u_six", b = "ring", n = "Six", d = "Six effects.", bns = 2, es = "f1, c1,l1 ,a1,ch,dist" },
  [2] = { k = "u_plain", b = "token", n = "Plain", d = "" },
  [3] = { k = "u_nobase", b = "nothing", n = "No base", d = "x" },
  [4] = { b = "ring", n = "No key", d = "x" },
  [5] = { k = "u_noname", b = "ring", d = "x" },
  [6] = { k = "u_nodesc", b = "ring", n = "x" },
  [7] = { k = "u_odd", b = "ring", n = "Odd", d = "Odd keys.", es = "f1,,  , nope, dist," },
  [8] = { k = "u_numkey", b = 7150, n = "x", d = "x" },
  [9] = "not a table",
  [10] = { k = "u_badbns", b = "ring", n = "Bad", d = "d", bns = "many", es = {} },
}
)";

TEST_F(ImatUniqTest, RequiredFieldsAndEffectKeys)
{
    load(k_uniqs);
    EXPECT_EQ(unique_itm_ids(), (std::vector<int32_t>{1, 2, 7, 10}));
    const unique_itm_t& six = unique_itm(1);
    EXPECT_EQ(six.base, 7150);
    EXPECT_EQ(six.bns, 2);
    // The text is split at commas and the pieces are trimmed: f1, c1, l1, a1, ch and dist are 1,
    // 2, 3, 4, 7 and 8. The loader keeps all six; the limit of four applies when an item is made.
    EXPECT_EQ(six.es, (std::vector<int32_t>{1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(utf8_from_wcs(six.n.view()), "Six");
    EXPECT_EQ(unique_itm_id("u_six"), 1);
    EXPECT_EQ(unique_itm(7).es, (std::vector<int32_t>{1, 8})) << "blanks, empty pieces and unknown keys drop out";
    EXPECT_TRUE(unique_itm(10).es.empty());
    EXPECT_EQ(unique_itm(10).bns, 0);
    EXPECT_TRUE(unique_itm(2).es.empty());
    for (int32_t id : {3, 4, 5, 6, 8, 9, 11}) EXPECT_FALSE(is_unique_itm(id)) << id;
    for (const char16_t* line : {u"unique_itms[3]", u"unique_itms[4]", u"unique_itms[5]", u"unique_itms[6]",
                                 u"unique_itms[8]", u"unique_itms[9]", u"\"nope\"", u"unique_itms[10]"})
        EXPECT_TRUE(cap.has(line)) << utf8_from_wcs(line) << "\n" << cap.all();
    EXPECT_EQ(unique_itm_id("u_nobase"), 0);
    EXPECT_EQ(unique_itm(3).base, 0) << "an id not loaded reads as the empty record";

    for (const char* other : {"unique_itms = 5", "unique_itms = 'x'", "unique_itms = nil"}) {
        load(other);
        EXPECT_TRUE(unique_itm_ids().empty()) << other;
        EXPECT_FALSE(is_unique_itm(1)) << "a reload starts from nothing";
    }
}

TEST_F(ImatUniqTest, MakingAndDescribingUniqueItems)
{
    load(k_uniqs);
    itm2_t it;
    it.mat = 9;
    EXPECT_EQ(it.make_unique(1, 2), 4) << "the first four effects only";
    // The string begins with id, count and enhancement, has the effects from the fifth place on,
    // and ends with the charges and the unique id.
    EXPECT_EQ(itm_str(it), "7150,2,2,0,1,2,3,4,0,0,0,0,0,0,1");
    EXPECT_EQ(utf8_from_wcs(it.desc_text().view()), "Six effects.");

    // A count of 0 makes a stack of one. The return value is the number of effects set, so 0 is
    // success here; the failures below return 0 as well, and only their id of 0 tells them apart.
    EXPECT_EQ(it.make_unique_by_key("u_plain", 0), 0);
    EXPECT_EQ(itm_str(it), "7160,1,0,0,0,0,0,0,0,0,0,0,0,3,2") << "set from the base, with its charges";
    EXPECT_EQ(utf8_from_wcs(it.desc_text().view()), "A token.") << "an empty unique description gives the template's";

    // Dropped keys leave no gaps: 1 and 8 sit in the first two effect places. Entry 7 has no bns,
    // so the enhancement is 0.
    EXPECT_EQ(it.make_unique(7, 1), 2);
    EXPECT_EQ(itm_str(it), "7150,1,0,0,1,8,0,0,0,0,0,0,0,0,7");

    // An id that is not loaded leaves no nameless stack behind.
    for (int32_t bad : {0, 3, 99}) {
        // A good item is made again in each round, so that the failing call has something to
        // clear. The loader refused 3, and 99 is not in the script.
        it.make_unique(1, 1);
        EXPECT_EQ(it.make_unique(bad, 5), 0) << bad;
        EXPECT_EQ(itm_str(it), "0") << bad;
    }
    EXPECT_EQ(it.make_unique_by_key("u_nobase", 1), 0);
    EXPECT_EQ(it.id, 0);

    itm2_t plain(7150, 1);
    EXPECT_EQ(utf8_from_wcs(plain.desc_text().view()), "A ring.");
    plain.uniq = 42;  // a unique id from an old save that is no longer loaded
    EXPECT_EQ(utf8_from_wcs(plain.desc_text().view()), "A ring.");
}

}  // namespace
