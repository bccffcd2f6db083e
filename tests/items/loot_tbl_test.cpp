// Loot tables: a monster's "loot" and the chests' "chest_loot", read through the hooks the monster
// loader and the rule constants call, with bad entries reported by record.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/debug_out.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "items/loot_tbl.h"
#include "rules/mon.h"
#include "rules/rconst.h"
#include "support/test_env.h"

namespace {

// The tests set Lua globals and then call mons_init() or load_rule_tables(), so loot is read by
// way of the bound hooks and not by a direct call to a reader.
class LootTblTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // Both readers are copied before loot_tbl_bind(), so that TearDown puts back what was
        // there before this fixture and not its own binding.
        saved_mon_ = mon_loot_reader();
        saved_chest_ = chest_loot_reader();
        loot_tbl_bind();
        mons_reset();
    }
    void TearDown() override
    {
        mons_reset();
        mon_loot_reader() = saved_mon_;
        chest_loot_reader() = saved_chest_;
        // The state may be null by now, and the Lua calls need a live one.
        if (sc.L) {
            lua_pushnil(sc.L);
            lua_setglobal(sc.L, "chest_loot");
        }
        // Reading again once the global is gone keeps one test's chest figures from reaching the
        // next.
        load_chest_loot();
        LuaTest::TearDown();
    }

private:
    std::function<std::shared_ptr<const loot_tbl_t>(const cls_lua::rec_rd_t&)> saved_mon_;
    std::function<void()> saved_chest_;
};

TEST_F(LootTblTest, MonsterLootReadsEveryFieldAndReportsBadParts)
{
    // The capture has to exist before mons_init() runs, because the messages checked at the end
    // are written during that call.
    debug_capture_t cap;
    // One case for each monster: 1 is complete, 2 has no loot, 3 has a text in place of the table,
    // 4 has more types than weights, and 5 has fields of the wrong kind.
    ASSERT_TRUE(run("_mon_ids = { 1, 2, 3, 4, 5 }\n"
                    "mons = { [1] = { k = 'a', loot = { flags = 4, ex = 'crown/100;draught/50,1,3',\n"
                    "                   mat = { base_pct = 20, min_kinds = 2, min_n = 3, tp_ids = { 21, 22 },\n"
                    "                           tp_drops = { 5, 1 } } } },\n"
                    "         [2] = { k = 'b' },\n"
                    "         [3] = { k = 'c', loot = 'gold' },\n"
                    "         [4] = { k = 'd', loot = { mat = { tp_ids = { 21, 22, 23 }, tp_drops = { 7 } } } },\n"
                    "         [5] = { k = 'e', loot = { ex = 7, mat = 3 } } }\n"));
    mons_init();
    const auto& a = mon_by_id(1).loot;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, 4);
    EXPECT_EQ(utf8_from_wcs(a->ex_text.view()), "crown/100;draught/50,1,3");
    EXPECT_EQ(a->base_pct, 20);
    EXPECT_EQ(a->min_kinds, 2);
    EXPECT_EQ(a->min_n, 3);
    EXPECT_EQ(a->tp_ids, (std::vector<int32_t>{21, 22}));
    EXPECT_EQ(a->tp_drops, (std::vector<int32_t>{5, 1}));

    EXPECT_EQ(mon_by_id(2).loot, nullptr) << "no field, no loot";
    EXPECT_EQ(mon_by_id(3).loot, nullptr) << "not a table";
    // A type without its weight is dropped so that the two lists stay index for index.
    ASSERT_NE(mon_by_id(4).loot, nullptr);
    // Three types and one weight are cut to the shorter length: 21 keeps its weight 7, and 22 and
    // 23 go.
    EXPECT_EQ(mon_by_id(4).loot->tp_ids, (std::vector<int32_t>{21}));
    EXPECT_EQ(mon_by_id(4).loot->tp_drops, (std::vector<int32_t>{7}));
    // A number is the text of that number; a "mat" that is no table is ignored.
    ASSERT_NE(mon_by_id(5).loot, nullptr);
    EXPECT_EQ(utf8_from_wcs(mon_by_id(5).loot->ex_text.view()), "7");
    EXPECT_TRUE(mon_by_id(5).loot->tp_ids.empty());

    // Each message names the record by its id, and the one for monster 4 gives the counts before
    // the cut, 3 and 1.
    for (const char16_t* line : {u"mons[3]: field \"loot\" is not a table", u"mons[4]: loot \"mat\" has 3 types and 1 weights",
                                 u"mons[5]: loot field \"mat\" is not a table"})
        EXPECT_TRUE(cap.has(line)) << utf8_from_wcs(line) << "\n" << cap.all();
}

TEST_F(LootTblTest, ChestLootIsReadWithTheRuleConstants)
{
    ASSERT_TRUE(run("chest_loot = { flags = 4, mat = { base_pct = 15, tp_ids = { 21 }, tp_drops = { 2 } } }\n"));
    load_rule_tables();
    EXPECT_EQ(chest_loot().flags, 4);
    EXPECT_EQ(chest_loot().base_pct, 15);
    EXPECT_EQ(chest_loot().tp_drops, (std::vector<int32_t>{2}));
    // Reading again without the table leaves an empty one, not the old figures.
    ASSERT_TRUE(run("chest_loot = nil\n"));
    // The second read runs in the same Lua state, so values left from the first would show up
    // here.
    load_rule_tables();
    EXPECT_EQ(chest_loot().flags, 0);
    EXPECT_TRUE(chest_loot().tp_ids.empty());
}

TEST_F(LootTblTest, BundledMonstersAndChestsCarryLoot)
{
    bundled_texts_in();
    lua_open_all();
    load_rule_tables();
    // Capturing starts after the rule tables are loaded, so the search below sees only what
    // loading the monsters reports. It looks for the word "loot" alone, and other messages do not
    // fail the test.
    debug_capture_t cap;
    mons_init();
    EXPECT_EQ(cap.all().find("loot"), std::string::npos) << cap.all();
    int with_loot = 0, with_drops = 0;
    for (int32_t id : mon_ids) {
        const auto& l = mon_by_id(id).loot;
        // Each comparison adds 0 or 1, and the null test comes first because a monster may have no
        // loot.
        with_loot += l != nullptr;
        with_drops += l != nullptr && !l->ex_text.empty();
    }
    // Lower bounds, not exact counts, let the bundled data grow without a change here.
    EXPECT_GE(with_loot, 2);
    EXPECT_GE(with_drops, 1);
    // Only this bit is tested, so the bundled table may set other flags too.
    EXPECT_EQ(chest_loot().flags & 4, 4);
    EXPECT_EQ(chest_loot().tp_ids.size(), chest_loot().tp_drops.size());
    EXPECT_FALSE(chest_loot().tp_ids.empty());
    config_close();
}

}  // namespace
