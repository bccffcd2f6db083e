// Tests of item-spec strings and drop lists on the bundled item data: each row is a text and the
// items it gives (or none when the entry is skipped), with the Part's token rules and defaults.
#include "items/itm_spec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/rnd.h"
#include "items/loot_tbl.h"
#include "itm_name_fixture.h"

namespace itm_spec_test {

// An item as "id:count:enh:flags:mat" (flags in hex), the fields a spec can set.
std::string spec_str(const itm2_t& it)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d:%d:%d:%x:%d", it.id, it.cnt, it.enh, it.flags, it.mat);
    return buf;
}

// Items as spec_str joined by " ".
std::string specs_str(const std::vector<itm2_t>& v)
{
    std::string s;
    for (const itm2_t& it : v) s += (s.empty() ? "" : " ") + spec_str(it);
    return s;
}

class ItmSpecTest : public ItmTextTest {};

// Item text row: one item text and the item it makes ("" = the text is skipped).
struct spec_row_t {
    const char* text;  // spec text
    const char* want;  // "id:count:enh:flags:mat" or ""
};

TEST_F(ItmSpecTest, SpecTokensAsRows)
{
    const spec_row_t rows[] = {
        {"swd_m", "33:1:0:0:0"},                      // a key alone: one item, no options
        {"swd_m,+2,3,mw", "33:3:2:10:0"},             // count, enhancement and masterwork
        {"swd_m,mw,3,+2", "33:3:2:10:0"},             // in any order
        {"swd_m,3,7", "33:7:0:0:0"},                  // the last count wins
        {"swd_m,+1,+4", "33:1:4:0:0"},                // the last +N wins
        {"swd_m,,3", "33:3:0:0:0"},                   // an empty token is skipped
        {"swd_m,cs,mg,lk", "33:1:0:40006:0"},         // flag tokens add up
        {"swd_m,12abc", "33:12:0:0:0"},               // a count is the number at the token's start
        {"swd_m,m=ironbark", "33:1:0:0:11"},          // material by key
        {"swd_m,m=ironbark,m=nowhere", "33:1:0:0:0"}, // the last m= wins, and its 0 sets nothing
        {"swd_m,m=nowhere", "33:1:0:0:0"},            // ... and keeps the item valid
        {"bow_x_a,99999999999", "167:1000000000:0:0:0"},  // held to the stack limit
        {"w_circlet_tin", "7050:1:1:0:0"},            // a worn item gets at least +1
        {"w_circlet_tin,+3", "7050:1:1:0:0"},         // ... and no more than its cap
        {"swd_m, 3", ""},                             // a leading blank is not a count
        {"swd_m,x=1", ""},                            // any other letter before "="
        {"swd_m,mwx", ""},                            // flag words are whole tokens
        {"swd_m,b", ""},                              // "b" without "="
        {"swd_m,-1", ""},                             // no sign before a count
        {"Swd_m", ""},                                // keys compare case and all
        {" swd_m", ""},                               // no trimming of the key
        {"nokey,3", ""},                              // a key that is not in the map
        {"", ""},
        {",,,", ""},
    };
    for (const spec_row_t& r : rows) {
        SCOPED_TRACE(r.text);
        itm2_t it(0, 0);
        const bool ok = parse_item_spec_text(r.text, it);
        EXPECT_EQ(ok, *r.want != 0);
        if (ok) EXPECT_EQ(spec_str(it), r.want);
    }
}

TEST_F(ItmSpecTest, BagsAndChestsTakeLevelOneAndTheirSeed)
{
    itm2_t it(0, 0);
    ASSERT_TRUE(parse_item_spec_text("b_chest_small,b=7", it));
    EXPECT_EQ(spec_str(it), "8020:1:0:40000:1010") << "a locked template gets the lock and material 1010";
    EXPECT_EQ(it.seed, 7);
    EXPECT_EQ(it.lv, 1);

    ASSERT_TRUE(parse_item_spec_text("b_chest_small,b=7,m=iron,eg,3", it));
    EXPECT_EQ(spec_str(it), "8020:3:0:40100:1") << "m= replaces the chest material";

    ASSERT_TRUE(parse_item_spec_text("b_sack,b=9", it));
    EXPECT_EQ(spec_str(it), "8010:1:0:0:0") << "a bag without a lock has no material";
    EXPECT_EQ(it.seed, 9);

    rnd_seed(1);
    for (const char* text : {"b_sack", "b_sack,b=0"}) {
        ASSERT_TRUE(parse_item_spec_text(text, it));
        EXPECT_NE(it.seed, 0) << text << ": a bag without a seed draws one, never 0 (emptied)";
        EXPECT_EQ(it.lv, 1);
    }
}

TEST_F(ItmSpecTest, ListsReadEntriesAndStoryKeysInOrder)
{
    std::vector<itm2_t> v;
    EXPECT_FALSE(parse_item_list(nullptr, v));
    EXPECT_FALSE(parse_item_list("", v));
    EXPECT_TRUE(v.empty());

    EXPECT_TRUE(parse_item_list(";;nokey;swd_m, 3", v)) << "true even when no entry is valid";
    EXPECT_TRUE(v.empty());

    EXPECT_TRUE(parse_item_list("swd_m;;bow_x_a,5;bad,x", v));
    EXPECT_EQ(specs_str(v), "33:1:0:0:0 167:5:0:0:0");

    v.clear();
    EXPECT_TRUE(parse_item_list("banker_boss;swd_m", v));
    ASSERT_EQ(v.size(), 5u) << specs_str(v);
    EXPECT_EQ(v[0].uniq, unique_itm_id("skeleton_ctrl"));
    EXPECT_EQ(v[1].uniq, unique_itm_id("ltr_z"));
    EXPECT_EQ(v[2].uniq, unique_itm_id("black_fang"));
    EXPECT_EQ(spec_str(v[3]), "137:1:1:0:0");
    EXPECT_EQ(spec_str(v[4]), "33:1:0:0:0") << "the item text after the key comes last";

    // The story keys, and that they are not specs: a key with options is no key.
    struct story_row_t {
        const char* key;   // story key
        const char* want;  // its items
    };
    const story_row_t rows[] = {
        {"beach_srch", "169:2:"},
        {"spikes", "77:1:1:0:0"},
        {"banker_rewards", "63:1:1:4:0"},
    };
    for (const story_row_t& r : rows) {
        SCOPED_TRACE(r.key);
        v.clear();
        EXPECT_TRUE(add_story_items(r.key, v));
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(spec_str(v[0]).rfind(r.want, 0), 0u) << spec_str(v[0]);
    }
    v.clear();
    ASSERT_TRUE(add_story_items("beach_srch", v));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].pwr, 126);
    EXPECT_EQ(v[1].pwr, 155);
    EXPECT_EQ(v[1].count(), 1);
    EXPECT_EQ(spec_str(v[2]), "63:1:0:0:0");
    EXPECT_EQ(spec_str(v[3]), "167:20:0:0:0");
    v.clear();
    ASSERT_TRUE(add_story_items("banker_rewards", v));
    EXPECT_EQ(v[0].ies[0], 9);
    v.clear();
    ASSERT_TRUE(add_story_items(itm_spec_gift_key, v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].uniq, unique_itm_id("bone_crusher"));
    v.clear();
    ASSERT_TRUE(add_story_items("spikes", v));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].uniq, unique_itm_id("ltr_invitation_adv"));
    v.clear();
    EXPECT_FALSE(add_story_items("Spikes", v));
    EXPECT_FALSE(add_story_items("spikes,2", v));
    EXPECT_TRUE(v.empty());
}

// Drop row: one drop entry and its record ("" = skipped).
struct drop_row_t {
    const char* text;  // drop entry
    const char* want;  // "chance/least/greatest item" or ""
};

TEST_F(ItmSpecTest, DropEntriesAsRows)
{
    const drop_row_t rows[] = {
        {"swd_m", "10/1/1 33:1:0:0:0"},              // a spec alone: 10 %, one item
        {"swd_m,+1/100,2,5", "100/2/5 33:1:1:0:0"},  // always, 2 to 5
        {"swd_m/30,4", "30/4/4 33:1:0:0:0"},         // exactly 4
        {"swd_m/30", "30/1/1 33:1:0:0:0"},
        {"swd_m/0", "0/1/1 33:1:0:0:0"},             // never fires, but valid
        {"swd_m/30,1,2,9", "30/1/2 33:1:0:0:0"},     // a fourth number is ignored
        {"swd_m/x", "0/1/1 33:1:0:0:0"},             // a piece without digits reads 0
        {"swd_m/50,3,2", ""},                        // greatest below least
        {"swd_m/-1", ""},                            // a negative chance
        {"swd_m/50,0", ""},                          // a least count of 0
        {"swd_m/30,", ""},                           // an empty second piece reads 0
        {"nokey/100", ""},
        {"/100", ""},
    };
    for (const drop_row_t& r : rows) {
        SCOPED_TRACE(r.text);
        itm_drop_t d;
        const bool ok = parse_item_drop(r.text, d);
        EXPECT_EQ(ok, *r.want != 0);
        if (ok)
            EXPECT_EQ(std::to_string(d.chance) + "/" + std::to_string(d.least) + "/" + std::to_string(d.greatest) +
                          " " + spec_str(d.item),
                      r.want);
    }
    std::vector<itm_drop_t> drops;
    EXPECT_FALSE(parse_item_drops("", drops));
    EXPECT_TRUE(parse_item_drops("swd_m/100;;banker_boss;bow_x_a,3/50,2,5;swd_m/50,3,2", drops));
    ASSERT_EQ(drops.size(), 2u) << "story keys are not drops; invalid entries are skipped";
    EXPECT_EQ(drops[1].item.count(), 3);
    EXPECT_EQ(drops[1].greatest, 5);
}

TEST_F(ItmSpecTest, LootTablesHoldDropRecords)
{
    loot_tbl_t t;
    t.ex_text = Str(u"swd_m/100,1,2;nokey;bow_x_a,7");
    loot_tbl_parse_ex(t);
    ASSERT_EQ(t.ex.size(), 2u);
    EXPECT_EQ(t.ex[0].chance, 100);
    EXPECT_EQ(t.ex[1].item.count(), 7);
    t.ex_text = Str(u"");
    loot_tbl_parse_ex(t);
    EXPECT_TRUE(t.ex.empty()) << "parsing again replaces the records";
}

}  // namespace itm_spec_test
