// What a world party meets the player with: animal parties fight natural animals only, the kind of
// fight follows the game difficulty, and a quest's party keeps the groups its set-up gave it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/save/u_adv_cfg.h"
#include "world/loc_pty_add.h"
#include "world/wld_pty.h"

namespace wld_pty_units_test {

// Monsters of both groups: bandits, slimes and clay servants beside the natural animals 3, 4 and 5
// (a wolf, a boar and a bear), every one able to fill a plain template alone.
const char* const fixture_lua = R"(
_mon_ids = { 1, 2, 3, 4, 5, 6, 8 }
_mon_grps = { 1, 2 }
_mons_enc = { 1, 2, 3, 4, 5, 6, 8 }
_ntr_anms = { 3, 4, 5 }
mons = {
  [1] = { k = 'bandit', n = 'Bandit', rank = 1, role = 1, grps = { 1 }, lv = 1 },
  [2] = { k = 'slime', n = 'Slime', rank = 1, role = 2, grps = { 2 }, lv = 1 },
  [3] = { k = 'wolf', n = 'Wolf', rank = 1, role = 1, grps = { 1 }, lv = 1 },
  [4] = { k = 'boar', n = 'Boar', rank = 1, role = 2, grps = { 2 }, lv = 1 },
  [5] = { k = 'bear', n = 'Bear', rank = 1, role = 1, grps = { 1, 2 }, lv = 1 },
  [6] = { k = 'clay', n = 'Clay Servant', rank = 1, role = 2, grps = { 1, 2 }, lv = 1 },
  [8] = { k = 'sneak', n = 'Sneak', rank = 1, role = 1, grps = { 3 }, lv = 1 },
}
)";

class WldPtyUnitsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        mons_reset();
        enc_reset();
        ASSERT_TRUE(run(fixture_lua));
        mons_init();
        u_adv_cfg_bind();
    }
    void TearDown() override
    {
        adv_cfg.game_diff = diff_;
        loc_ptys_clear();
        mons_reset();
        enc_reset();
        LuaTest::TearDown();
    }

    // A party of a type met at level 3 by four, built from its seed.
    static wld_pty_t party(int32_t tp, int32_t seed)
    {
        wld_pty_t p;
        p.tp = tp;
        p.seed = seed;
        p.init_lv = 3;
        p.init_sz = 4;
        p.fill_units();
        return p;
    }

private:
    hook_state_guard_t hooks_;
    int32_t diff_ = adv_cfg.game_diff;
};

// Over 40 seeds, every group of an animal party (types 2 and 6, and a quest's party left to its
// seed) is a natural animal; a monster party of the same fixture meets the others too.
TEST_F(WldPtyUnitsTest, AnimalPartiesMeetNaturalAnimalsOnly)
{
    const std::set<int32_t> animals{3, 4, 5};
    for (int32_t tp : {wpt_anml, wpt_anml_near, wpt_qst}) {
        for (int32_t seed = 1; seed <= 40; ++seed) {
            const wld_pty_t p = party(tp, seed);
            ASSERT_FALSE(p.enc.grps.empty()) << "type " << tp << " seed " << seed;
            for (const enc_grp_t& g : p.enc.grps)
                EXPECT_EQ(animals.count(g.id), 1u) << "type " << tp << " seed " << seed << " meets monster " << g.id;
        }
    }
    bool other = false;
    for (int32_t seed = 1; seed <= 40; ++seed)
        for (const enc_grp_t& g : party(wpt_mons, seed).enc.grps)
            other = other || animals.count(g.id) == 0;
    EXPECT_TRUE(other) << "monster parties are drawn from every group";
}

// The kinds of fight over 40 seeds at each game difficulty: easy only; a roll at most normal; a free
// roll; a roll at least normal. Monster and animal parties alike.
TEST_F(WldPtyUnitsTest, TheKindOfFightFollowsTheGameDifficulty)
{
    const struct {
        int32_t game_diff;
        std::set<int32_t> kinds;
    } rows[] = {{1, {1}}, {2, {1, 2}}, {3, {1, 2, 3}}, {4, {2, 3}}};
    for (const auto& r : rows) {
        adv_cfg.game_diff = r.game_diff;
        for (int32_t tp : {wpt_mons, wpt_anml}) {
            std::set<int32_t> seen;
            for (int32_t seed = 1; seed <= 40; ++seed)
                seen.insert(party(tp, seed).enc.diff);
            std::ostringstream got;
            for (int32_t k : seen)
                got << k << " ";
            EXPECT_EQ(seen, r.kinds) << "game difficulty " << r.game_diff << ", type " << tp << ": kinds " << got.str();
        }
    }
}

// A quest's party made on a local map keeps the one group its set-up gave it.
TEST_F(WldPtyUnitsTest, AQuestsPartyKeepsItsGroups)
{
    wld_pty_t* p = loc_pty_add_one({2, 3}, 1, u"Redcap", 4, 3, u"", u"", 0);
    ASSERT_EQ(p->tp, wpt_qst);
    p->fill_units();
    EXPECT_EQ(p->enc.grps, (std::vector<enc_grp_t>{{1, 4, 3}}));
}


// The bundled monsters: an animal party of any level from 1 to 20 and any size meets only the
// bundled natural animals (wolves, boars, bears, beetles, rat swarms), also where no template fits
// its level and a stand-in takes the template's place.
TEST_F(WldPtyUnitsTest, BundledAnimalPartiesOfEveryLevelMeetNaturalAnimals)
{
    namespace fs = std::filesystem;
    mons_reset();
    fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
    sc.close();
    sc.open();
    lua_open_all();
    mons_init();
    const std::set<int32_t> animals{11, 13, 14, 32, 42};
    int32_t other = 0;
    std::ostringstream first;
    for (int32_t lv = 1; lv <= 20; ++lv)
        for (int32_t sz = 1; sz <= 6; ++sz)
            for (int32_t seed = 1; seed <= 40; ++seed) {
                wld_pty_t p;
                p.tp = wpt_anml;
                p.seed = seed;
                p.init_lv = lv;
                p.init_sz = sz;
                p.fill_units();
                for (const enc_grp_t& g : p.enc.grps)
                    if (animals.count(g.id) == 0 && other++ == 0)
                        first << "level " << lv << ", size " << sz << ", seed " << seed << ": monster " << g.id;
            }
    EXPECT_EQ(other, 0) << "groups of other monsters, the first at " << first.str();
}

}  // namespace wld_pty_units_test
