// The start party's place and gold: the starting gold by the party's size and the rule percentage,
// the fixed world's start cell, the generated world's village ring and its fall-backs when there is
// no village or no free cell around it; the ring copy of the world generator; the clean-up at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/game_mode.h"
#include "base/lua_test_util.h"
#include "maps/pt_ring.h"
#include "menus/adv_files.h"
#include "menus/adv_start.h"
#include "rules/rconst.h"
#include "story/npcs.h"
#include "story/qst.h"
#include "story/qst_keys.h"
#include "story/timed_triggers.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/world_bind.h"
#include "world/wld_test_util.h"

namespace adv_start_unit_test {

class AdvStartTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        world_bind();
        wld_pty_ = plyr_wld_pty();
        game_mode = gm_adv;
    }
    void TearDown() override
    {
        set_members(0);
        sites_clear();
        sites_registry_reset();
        site_tables_reset();
        plyr_wld_pty() = wld_pty_;
        plyr_pty().gold = gold_;
        rc::pct_gold = pct_;
        game_mode = mode_;
        start_cell = cell_;
        spawn_wld_id = spawn_;
        wld_id = wld_id_;
        WldTest::TearDown();
    }
    // The player party with n blank members (owned by the test).
    void set_members(size_t n)
    {
        auto& m = plyr_pty().members;
        for (unit_t* u : added_) {
            m.erase(std::find(m.begin(), m.end(), u));
            delete u;
        }
        added_.clear();
        for (size_t i = 0; i < n; ++i) {
            added_.push_back(new unit_t());
            m.push_back(added_.back());
        }
    }
    // Chebyshev distance of a cell from a site's area (0 inside it).
    static int32_t cells_outside(pt_t c, const wsite_t& s)
    {
        const rect_t r = site_rect(s);
        const int32_t dx = c.x < r.x ? r.x - c.x : c.x >= r.x + r.w ? c.x - (r.x + r.w - 1) : 0;
        const int32_t dy = c.y < r.y ? r.y - c.y : c.y >= r.y + r.h ? c.y - (r.y + r.h - 1) : 0;
        return std::max(dx, dy);
    }

private:
    std::vector<unit_t*> added_;
    wld_pty_t wld_pty_;
    double gold_ = plyr_pty().gold;
    int32_t pct_ = rc::pct_gold, spawn_ = spawn_wld_id, wld_id_ = wld_id;
    game_mode_t mode_ = game_mode;
    pt_t cell_ = start_cell;
};

// Starting gold: 1000, and per member short of three the level-1 cost (32 gold outside the arena)
// by the rule percentage; each member over three costs as much.
TEST_F(AdvStartTest, StartingGoldByPartySizeAndRulePercentage)
{
    fixed_rows(std::vector<std::string>(4, std::string(8, ' ')));
    const struct {
        size_t members;
        int32_t pct;
        double gold;
    } rows[] = {{3, 100, 1000}, {2, 100, 1032}, {1, 100, 1064}, {4, 100, 968}, {6, 100, 904},
                {2, 0, 1000},   {2, 50, 1016},  {4, 50, 984},   {3, 0, 1000}};
    for (const auto& r : rows) {
        set_members(r.members);
        rc::pct_gold = r.pct;
        plyr_pty().gold = 7;
        place_start_party();
        EXPECT_DOUBLE_EQ(plyr_pty().gold, r.gold) << r.members << " members at " << r.pct << "%";
    }
}

TEST_F(AdvStartTest, FixedWorldStartsAtTheCentreOfItsStartCell)
{
    fixed_rows(std::vector<std::string>(4, std::string(8, ' ')));
    set_members(3);
    spawn_wld_id = 0;
    wld_id = 0;
    place_start_party();
    EXPECT_EQ(start_cell, (pt_t{116, 28}));
    EXPECT_EQ(plyr_wld_pty().px, (pt_t{116 * 32 + 16, 28 * 32 + 16}));
    EXPECT_EQ(spawn_wld_id, 1);
    EXPECT_EQ(wld_id, 1) << "the party's world is the spawn world";
}

// Generated world: a cell 2 to 4 cells outside a village; a village with no open cell around it
// gives way to a town, no town to any open cell, and a world of sea to none.
TEST_F(AdvStartTest, GeneratedStartCellAndItsFallBacks)
{
    struct site_at {
        int32_t type, x, y;
    };
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<site_at> sites;
        int32_t near_site;  // index of the site the cell lies 2..4 cells outside of; -1 any open cell
        bool none;          // no cell at all
    } rows[] = {
        {"a village's ring",
         {"..............", "..............", "..............", "..............", "..............",
          "..............", "..............", "..............", "..............", ".............."},
         {{1, 7, 5}},
         0,
         false},
        {"a village walled in by sea: a town's ring",
         {"~~~~~~~~~.......", "~~~~~~~~~.......", "~~~~~~~~~.......", "~~~~~~~~~.......", "~~~~~~~~~.......",
          "~~~~~~~~~.......", "~~~~~~~~~.......", "~~~~~~~~~.......", "~~~~~~~~~.......", "~~~~~~~~~......."},
         {{1, 4, 4}, {2, 12, 4}},
         1,
         false},
        {"no village: a town's ring",
         {"..............", "..............", "..............", "..............", "..............",
          "..............", "..............", "..............", "..............", ".............."},
         {{3, 6, 4}},
         0,
         false},
        {"no town either: any open cell", {"~~~~~", "~~.~~", "~~~~~"}, {}, -1, false},
        {"nothing but sea", {"~~~~~", "~~~~~"}, {}, -1, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        sites_clear();
        gen_rows(r.rows);
        std::vector<wsite_t*> made;
        for (const site_at& s : r.sites)
            made.push_back(site_create({s.x, s.y}, s.type, 0, Str()));
        wld_build_site_grid();
        for (int i = 0; i < 5; ++i) {
            const pt_t c = start_cell_gen();
            if (r.none) {
                EXPECT_EQ(c, (pt_t{-1, -1}));
                continue;
            }
            ASSERT_TRUE(wld_map().contains(c));
            EXPECT_NE(wld_map().pass_at(c.x, c.y), pass_obst) << c.x << "," << c.y;
            if (r.near_site >= 0) {
                const int32_t d = cells_outside(c, *made[size_t(r.near_site)]);
                EXPECT_GE(d, 2) << c.x << "," << c.y;
                EXPECT_LE(d, 4) << c.x << "," << c.y;
            }
        }
    }
}

TEST_F(AdvStartTest, GeneratedPartyStandsOnItsStartCell)
{
    gen_rows(std::vector<std::string>(10, std::string(14, '.')));
    site_create({7, 5}, 1, 0, Str());
    wld_build_site_grid();
    set_members(3);
    place_start_party();
    EXPECT_EQ(plyr_wld_pty().pt, start_cell);
    EXPECT_TRUE(wld_map().contains(start_cell));
}

TEST(PtRingCopy, RunsOfTheRingIntoAList)
{
    const std::vector<pt_t> ring{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<pt_t> base{{9, 9}, {8, 8}};
    const struct {
        const char* name;
        int32_t start, count, pos;
        bool wrap;
        std::vector<pt_t> want;
    } rows[] = {
        {"at the end", 1, 2, -1, false, {{9, 9}, {8, 8}, {1, 0}, {1, 1}}},
        {"wrapping past the end", 3, 3, -1, true, {{9, 9}, {8, 8}, {0, 1}, {0, 0}, {1, 0}}},
        {"stopping at the end without wrap", 3, 3, -1, false, {{9, 9}, {8, 8}, {0, 1}}},
        {"inserted at a position", 0, 2, 1, false, {{9, 9}, {0, 0}, {1, 0}, {8, 8}}},
        {"at the front", 2, 1, 0, false, {{1, 1}, {9, 9}, {8, 8}}},
        {"a position past the end appends", 0, 1, 7, false, {{9, 9}, {8, 8}, {0, 0}}},
        {"more than the ring, wrapping", 0, 6, -1, true, {{9, 9}, {8, 8}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}},
        {"count 0", 0, 0, -1, true, {{9, 9}, {8, 8}}},
        {"negative count", 0, -3, -1, true, {{9, 9}, {8, 8}}},
        {"start outside the ring", 4, 2, -1, true, {{9, 9}, {8, 8}}},
        {"negative start", -1, 2, -1, true, {{9, 9}, {8, 8}}},
    };
    for (const auto& r : rows) {
        std::vector<pt_t> dst = base;
        pt_ring_copy(ring, dst, r.start, r.count, r.pos, r.wrap);
        EXPECT_EQ(dst, r.want) << r.name;
    }
    std::vector<pt_t> dst = base;
    pt_ring_copy({}, dst, 0, 3, -1, true);
    EXPECT_EQ(dst, base) << "an empty ring";
}

// The game's own road: with the seam left empty the clean-up deletes the followers' built units.
// The game's own first start: the scripted quests' keys become known and the banker's timed
// trigger (1001) waits on "wait_cmd" to start "banker".
class AdvFirstStart : public LuaTest {};

TEST_F(AdvFirstStart, TheFirstStartLearnsTheQuestKeysAndSetsTheBankersTrigger)
{
    ASSERT_TRUE(run("qsts = { [12] = { k = 'banker' }, [13] = { k = 'wait_cmd' } }"));
    const std::map<std::string, int32_t> keys = qst_st().keys;
    const tgr_table_t trig = tgr_table();
    adv_story_first_start();
    EXPECT_EQ(qst_key_id("banker"), 12);
    ASSERT_EQ(tgr_table().map.count(1001), 1u);
    EXPECT_EQ(tgr_table().map[1001].act_qst, 12);
    EXPECT_EQ(tgr_table().map[1001].cond_qst, 13);
    qst_st().keys = keys;
    tgr_table() = trig;
}

TEST_F(AdvStartTest, CleanUpAtExitDeletesTheFollowersUnits)
{
    ASSERT_FALSE(adv_start_hooks().npcs_del_units) << "the game's own road";
    npc_built_units.push_back(std::make_unique<unit_t>());
    end_game_cleanup();
    EXPECT_TRUE(npc_built_units.empty());
}

TEST_F(AdvStartTest, CleanUpAtExitEmptiesSitesPartiesAndRoster)
{
    gen_rows(std::vector<std::string>(6, std::string(6, '.')));
    site_create({2, 2}, 1, 0, Str());
    wld_pty_new({1, 1}, wpt_mons, 0, 0, 0, 0);
    loc_pty_new({1, 1}, wpt_mons, 0, 0, 0, 0);
    npc_add(std::make_unique<unit_t>());
    int followers_deleted = 0;
    adv_start_hooks().npcs_del_units = [&] {
        ++followers_deleted;
        EXPECT_TRUE(npc_units().empty()) << "the roster goes before the followers' units";
    };
    end_game_cleanup();
    EXPECT_TRUE(sites_all().empty());
    EXPECT_TRUE(wld_ptys().empty());
    EXPECT_TRUE(loc_ptys().empty());
    EXPECT_TRUE(npc_units().empty());
    EXPECT_EQ(followers_deleted, 1);
}

}  // namespace adv_start_unit_test
