// Scripted encounters: the five keys with their levels, maps and groups, and the keys that are
// none of them.
#include "rules/enc_scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "support/bundled_texts_test.h"

namespace enc_scripted_test {

// One row: key, the caller's level, the level used, template, flags, groups as {id, count}, boss.
struct row_t {
    const char* key;
    int32_t lv_in;
    int32_t lv;
    int32_t tpl;
    int32_t flags;
    std::vector<std::pair<int32_t, int32_t>> grps;
    bool boss;
};

class EncScripted : public ::testing::TestWithParam<row_t> {};

TEST_P(EncScripted, FillsTheTableRow)
{
    const row_t& r = GetParam();
    enc_spec_t spec;
    // Left over from an earlier fill: the reset must clear them.
    spec.add_grp(7, 7, 7);
    spec.diff = 3;
    spec.flags = 2;
    spec.pre_text = Str(u"old");
    spec.str3 = "kept";
    btl_map_req_t req;
    ASSERT_TRUE(enc_fill_scripted(spec, req, r.key, r.lv_in, 4));
    EXPECT_EQ(spec.key, r.key);
    EXPECT_EQ(spec.lv, r.lv);
    EXPECT_EQ(spec.pty_sz, 4);
    EXPECT_EQ(spec.diff, 2);
    EXPECT_EQ(req.tpl, r.tpl);
    EXPECT_EQ(req.flags, r.flags);
    EXPECT_GT(req.w, 0);
    EXPECT_GT(req.h, 0);
    std::vector<enc_grp_t> want;
    for (const auto& [id, n] : r.grps)
        want.push_back({id, r.lv, n});
    EXPECT_EQ(spec.grps, want);
    EXPECT_EQ((spec.flags & 1u) != 0, r.boss);
    EXPECT_EQ((spec.flags & 2u), 0u);
    // Only the boss fight asks first (its text comes with the data; without it none is left over).
    if (!r.boss)
        EXPECT_TRUE(spec.pre_text.empty());
    EXPECT_EQ(spec.str3, "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EncScripted,
    ::testing::Values(row_t{enc_key_story1, 9, 1, 1110, 32, {{22, 2}}, false},
                      // The spike pit stays at level 1 whatever the caller asks.
                      row_t{"spikes", 9, 1, 1130, 32, {{21, 1}, {22, 1}, {24, 1}}, false},
                      row_t{enc_key_story2, 9, 9, 1120, 32, {{93, 1}, {92, 2}, {96, 2}}, false},
                      row_t{"banker_boss", 12, 12, 1220, 64, {{94, 1}, {93, 2}, {97, 2}}, true},
                      row_t{"test_enc", 5, 5, 1130, 16, {{21, 1}, {22, 1}, {24, 2}}, false}));

TEST(EncScriptedKeys, AnUnknownKeyTouchesNothing)
{
    for (const char* key : {"", "Spikes", "spikes ", " spikes", "banker", "BANKER_BOSS", "test_enc2", "hedra_"}) {
        enc_spec_t spec;
        spec.add_grp(5, 3, 2);
        spec.lv = 3;
        spec.key = "before";
        btl_map_req_t req{11, 12, 13, 14};
        EXPECT_FALSE(enc_fill_scripted(spec, req, key, 9, 4)) << key;
        EXPECT_EQ(spec.grps, (std::vector<enc_grp_t>{{5, 3, 2}})) << key;
        EXPECT_EQ(spec.lv, 3) << key;
        EXPECT_EQ(spec.key, "before") << key;
        EXPECT_EQ(req.w, 11);
        EXPECT_EQ(req.h, 12);
        EXPECT_EQ(req.tpl, 13);
        EXPECT_EQ(req.flags, 14);
    }
}

using EncScriptedData = BundledTextsTest;

TEST_F(EncScriptedData, StoryKeysAndTheBankersWarningComeWithTheData)
{
    lua_State* L = sc.L;
    lua_getglobal(L, "_story_enc_keys");
    ASSERT_TRUE(lua_istable(L, -1));
    lua_rawgeti(L, -1, 1);
    lua_rawgeti(L, -2, 2);
    EXPECT_STREQ(lua_tostring(L, -2), enc_key_story1);
    EXPECT_STREQ(lua_tostring(L, -1), enc_key_story2);
    lua_pop(L, 3);

    enc_spec_t spec;
    btl_map_req_t req;
    ASSERT_TRUE(enc_fill_scripted(spec, req, "banker_boss", 6, 3));
    EXPECT_EQ(spec.pre_text, txt_by_key(u"banker_boss_pre_msg"));
    EXPECT_NE(spec.pre_text.view().find(u"Banker's Guard"), std::u16string_view::npos);
}

}  // namespace enc_scripted_test
