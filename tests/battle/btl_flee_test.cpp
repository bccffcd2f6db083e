// Flight: the surrender of the arena, the chase of the adventure with the pursuers' parting
// blows, the casualty rate and the world-map flight, on small battle fixtures with short texts
// and faces that show the unit's name and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/scene.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_flee.h"
#include "battle/loop/btl_loop.h"
#include "btl_test_util.h"
#include "units/make/u_names.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"

namespace btl_flee_test {

// Twelve by four open cells.
const std::vector<std::string> k_field(4, std::string(12, '.'));

// Battle scope whose units leave the player's party with it.
struct scope_t : btl_scope_t {
    scope_t() : btl_scope_t(k_field) {}
    ~scope_t() { plyr_pty().members.clear(); }
};

class FleeTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run("s_flee = 'FLEE'; flee_cfm = 'Q'; flee_cfm_lose = 'LOSE'; flee_cfm_chase = 'CHASE'\n"
                        "flee_cfm_safe = 'SAFE'; flee_msg_ok = 'OK'; flee_msg_lose = 'LOST'\n"
                        "flee_msg_chase = 'CAUGHT'; dmg_log2 = '-%d'; s_dead_ = 'dead'; s_no_do_now = 'NO'\n"));
        hooks_keep = flee_hooks();
        eqp_keep = eqp_hooks();
        pty_keep_hooks = pty_hooks();
        no_flee_keep = game_vars().no_flee;
        mode_keep = game_mode;
        kind_keep = scene_kind;
        pty_refs_keep = plyr_pty().refs_only;
        pty_keep = plyr_pty().members;
        plyr_pty().members.clear();
        // The party refers to the fixture's units; the fixture owns them.
        plyr_pty().refs_only = 1;
        game_mode = gm_adv;
        scene_kind = 0;
        game_vars().no_flee = 0;
        flee_hooks() = {};
        flee_hooks().confirm = [this](const Str& text, const Str& caption) {
            asked.push_back(u8(text));
            captions.push_back(u8(caption));
            return answer;
        };
        flee_hooks().msg = [this](const Str& text, const Str& caption) {
            told.push_back(u8(text));
            captions.push_back(u8(caption));
        };
        flee_hooks().notice = [this](const Str& text, uint32_t colour) {
            notices.push_back(u8(text));
            colours.push_back(colour);
        };
        eqp_hooks().mk_u_face_fl = [](const unit_t& u, uint32_t flags) {
            return str_fmt(u"[%s:%d]", u.name, static_cast<int32_t>(flags));
        };
    }
    void TearDown() override
    {
        plyr_pty().members = pty_keep;
        plyr_pty().refs_only = pty_refs_keep;
        flee_hooks() = hooks_keep;
        eqp_hooks() = eqp_keep;
        pty_hooks() = pty_keep_hooks;
        game_vars().no_flee = no_flee_keep;
        game_mode = mode_keep;
        scene_kind = kind_keep;
        LuaTest::TearDown();
    }
    // Member: a party member of the player's side with a name, hit points and a maximum.
    unit_t& member(btl_scope_t& b, const char16_t* name, pt_t pos, int32_t hp, int32_t max_hp = 100)
    {
        unit_t& u = b.add({0, pos, {}, 0, hp});
        u.name = Str(name);
        u.drv[drv_max_hp] = max_hp;
        plyr_pty().members.push_back(&u);
        return u;
    }
    // Enemy: a unit of side 1 with a movement allowance and c = modifier x level + 5.
    static unit_t& enemy(btl_scope_t& b, const char16_t* name, pt_t pos, int32_t spd, int32_t mod, int32_t lv)
    {
        unit_t& u = b.add({1, pos});
        u.name = Str(name);
        u.drv[drv_spd] = spd;
        u.lv = lv;
        for (size_t i = 0; i < 6; ++i)
            u.drv[drv_abi_mod + i] = mod;
        return u;
    }

    bool answer = true;
    std::vector<std::string> asked, told, captions, notices;
    std::vector<uint32_t> colours;

private:
    flee_hooks_t hooks_keep;
    eqp_hooks_t eqp_keep;
    pty_hooks_t pty_keep_hooks;
    int32_t no_flee_keep = 0;
    game_mode_t mode_keep = gm_main_menu;
    int32_t kind_keep = 0;
    int pty_refs_keep = 0;
    std::vector<unit_t*> pty_keep;
};

// Names of the units of a list, in order.
std::string names(const std::vector<unit_t*>& v)
{
    std::string s;
    for (const unit_t* u : v)
        s += u8(u->name) + " ";
    return s;
}

// The pursued: hostile, standing, not summoned, within a pursuer's allowance; listed in turn
// order whatever order the pursuers find them in. Pursuers are enemies that can move.
TEST_F(FleeTest, PursuedSetInTurnOrder)
{
    scope_t b;
    // The first pursuer reaches only P1, the second both: still P2 first, as in the turn order.
    enemy(b, u"E0", {0, 2}, 1, 0, 1);
    enemy(b, u"E", {3, 1}, 3, 0, 1);
    unit_t& far = member(b, u"Far", {11, 3}, 10);
    unit_t& p2 = member(b, u"P2", {2, 1}, 10);
    unit_t& p1 = member(b, u"P1", {0, 1}, 10);
    unit_t& sum = b.add({0, {2, 2}});
    sum.name = Str(u"Sum");
    sum.btl.sum.summoner = &p1;
    unit_t& down = member(b, u"Down", {3, 2}, 0);
    // A neutral unit and a held enemy next to Far chase nobody; a neutral is never chased.
    b.add({3, {10, 3}}).name = Str(u"Neutral");
    b.add({2, {11, 2}, {}, 0x4}).name = Str(u"Held");
    (void)far, (void)p2, (void)down;
    std::vector<unit_t*> set{&sum};
    btl_pursuers(&set);
    EXPECT_EQ(names(set), "P2 P1 ");
}

// Parting blows: each pursuer strikes one victim, two pursuers may strike the same one; damage
// c / 2 + a triangular draw of c + 1, at least 1, temporary hit points untouched; summons spared.
TEST_F(FleeTest, EachPursuerStrikesOneVictim)
{
    std::set<std::string> struck;
    for (int seed = 1; seed <= 40; ++seed) {
        scope_t b;
        // c = -5 x 1 + 5 = 0: a blow of exactly 1.
        enemy(b, u"E", {1, 1}, 2, -5, 1);
        unit_t& a = member(b, u"A", {0, 1}, 10);
        unit_t& c = member(b, u"C", {2, 1}, 10);
        c.tmp_hp = 4;
        unit_t& s = b.add({0, {1, 2}});
        s.btl.sum.summoner = &a;
        rnd_seed(seed);
        btl_pursuers(nullptr);
        ASSERT_EQ(20 - a.hp - c.hp, 1) << "seed " << seed;
        EXPECT_EQ(c.tmp_hp, 4);
        EXPECT_EQ(s.hp, 10);
        struck.insert(a.hp < 10 ? "A" : "C");
    }
    EXPECT_EQ(struck, (std::set<std::string>{"A", "C"}));

    scope_t b;
    enemy(b, u"E1", {1, 1}, 2, -5, 1);
    enemy(b, u"E2", {1, 0}, 2, -5, 1);
    unit_t& a = member(b, u"A", {0, 1}, 10);
    btl_pursuers(nullptr);
    EXPECT_EQ(a.hp, 8);
}

TEST_F(FleeTest, BlowDamageRange)
{
    // c = 0 x 0 + 5 = 5: 2 + 0..5.
    std::set<int32_t> seen;
    for (int seed = 1; seed <= 400; ++seed) {
        scope_t b;
        enemy(b, u"E", {1, 1}, 1, 0, 0);
        unit_t& a = member(b, u"A", {0, 1}, 50);
        rnd_seed(seed);
        btl_pursuers(nullptr);
        seen.insert(50 - a.hp);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4, 5, 6, 7}));
}

TEST_F(FleeTest, RefusedWhileNoFleeIsSet)
{
    scope_t b;
    unit_t& a = member(b, u"A", {0, 1}, 10);
    enemy(b, u"E", {1, 1}, 2, 0, 1);
    game_vars().no_flee = 1;
    flee_battle();
    EXPECT_EQ(notices, std::vector<std::string>{"NO"});
    EXPECT_EQ(colours, std::vector<uint32_t>{0xFFEE3366u});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(a.hp, 10);
    EXPECT_EQ(btl_st().result, 0);
}

// The refusal through the game's own notice: a centre notice in the refusal colour.
TEST_F(FleeTest, TheRefusalIsACentreNotice)
{
    flee_hooks().notice = nullptr;
    scope_t b;
    member(b, u"A", {0, 1}, 10);
    game_vars().no_flee = 1;
    const int32_t before = ani_mgr().last_added() != nullptr ? ani_mgr().last_added()->id : 0;
    flee_battle();
    const auto* n = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n->id, before);
    EXPECT_EQ(u8(n->text), "NO");
    EXPECT_EQ(n->colour, 0xFFEE3366u);
    EXPECT_EQ(n->owner_key, ani_key_centre_notice);
    EXPECT_EQ(btl_st().result, 0);
    ani_mgr().remove(n->id);
}

// Outside a battle the command does nothing: no question, no result.
TEST_F(FleeTest, NothingOutsideABattle)
{
    flee_battle();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(btl_st().result, 0);
}

TEST_F(FleeTest, ArenaFlightIsASurrender)
{
    game_mode = gm_arena;
    for (bool yes : {false, true}) {
        scope_t b;
        unit_t& a = member(b, u"A", {0, 1}, 10);
        enemy(b, u"E", {1, 1}, 2, 0, 1);
        answer = yes;
        asked.clear();
        flee_battle();
        ASSERT_EQ(asked, std::vector<std::string>{"<m><f=b7>Q</f>\n\n<c=tr>(LOSE)</c>"});
        EXPECT_EQ(captions.back(), "FLEE");
        EXPECT_EQ(btl_st().result, yes ? btl_res::lost : 0);
        EXPECT_EQ(a.hp, 10);
        EXPECT_TRUE(told.empty());
    }
}

TEST_F(FleeTest, NobodyInReachCostsNothing)
{
    scope_t b;
    unit_t& a = member(b, u"A", {0, 0}, 10);
    enemy(b, u"E", {11, 3}, 2, 0, 1);
    flee_battle();
    EXPECT_EQ(asked, std::vector<std::string>{"<m><f=b7>Q</f>\n\n\n<c=ta>(SAFE)</c>"});
    EXPECT_EQ(told, std::vector<std::string>{"<m><f=b7>OK</f>"});
    EXPECT_EQ(captions, (std::vector<std::string>{"FLEE", "FLEE"}));
    EXPECT_EQ(a.hp, 10);
    EXPECT_EQ(btl_st().result, btl_res::fled);
}

TEST_F(FleeTest, ChaseQuestionAndOutcome)
{
    scope_t b;
    enemy(b, u"E", {1, 1}, 2, -5, 1);
    unit_t& p2 = member(b, u"P2", {2, 1}, 10);
    unit_t& p1 = member(b, u"P1", {0, 1}, 10);
    const std::string q = "<m><f=b7>Q</f>\n\n\n<h3 c=ty hr=c>CHASE</h3><dy=24>[P2:1024] [P1:1024]";

    answer = false;
    flee_battle();
    EXPECT_EQ(asked, std::vector<std::string>{q});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(p1.hp + p2.hp, 20);
    EXPECT_EQ(btl_st().result, 0);

    answer = true;
    flee_battle();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], q);
    const char* hit = p1.hp < 10 ? "P1" : "P2";
    EXPECT_EQ(p1.hp + p2.hp, 19);
    EXPECT_EQ(told, std::vector<std::string>{std::string("<m><f=b7>OK</f>\n\n\n<h3 c=ty hr=c>CAUGHT</h3><dy=8>[") +
                                             hit + ":256] -1"});
    EXPECT_EQ(btl_st().result, btl_res::fled);
}

TEST_F(FleeTest, NobodySurvivesTheChase)
{
    scope_t b;
    enemy(b, u"E", {1, 1}, 2, -5, 1);
    unit_t& a = member(b, u"A", {0, 1}, 1);
    a.tmp_hp = 3;
    flee_battle();
    // The loss counts temporary hit points too, though the blow went past them.
    EXPECT_EQ(a.hp, 0);
    EXPECT_EQ(told, std::vector<std::string>{"<m><f=b7>LOST</f>\n\n\n<h3 c=ty hr=c>CAUGHT</h3><dy=8>[A:256] -1 "
                                             "<c=tr>dead</c>"});
    EXPECT_EQ(btl_st().result, btl_res::fled_lost);
}

// Casualty rate: 20, or 50 on a local map; +20 a level the enemy is above the party's average,
// +5 a level it is below; never above 95.
TEST_F(FleeTest, CasualtyRateRows)
{
    const struct {
        std::vector<int32_t> party_lvs;
        int32_t enemy_lv, scene, want;
    } rows[] = {
        {{4, 4}, 4, 0, 20},
        {{4, 4}, 4, 2, 50},
        {{4, 4}, 1, 0, 35},   // the party 3 levels above
        {{1}, 5, 0, 95},      // 4 levels below: 100, held to 95
        {{1}, 2, 0, 40},
        {{10}, 1, 2, 95},     // 50 + 45
        {{10}, 1, 3, 65},     // another scene kind counts as outside
        {{3, 6}, 4, 0, 20},   // average 4 (9 / 2)
        {{}, 1, 0, 20},       // an empty party's average is 1
        {{1}, INT32_MAX, 0, 95},
        {{1}, INT32_MIN, 2, 95},
    };
    for (const auto& r : rows) {
        scope_t b;
        for (int32_t lv : r.party_lvs)
            member(b, u"M", {0, 0}, 10).lv = lv;
        scene_kind = r.scene;
        EXPECT_EQ(flee_casualty_rate(r.enemy_lv), r.want)
            << "enemy " << r.enemy_lv << " scene " << r.scene << " party size " << r.party_lvs.size();
    }
}

// World flight, member by member with a seeded generator: the strongest first, the chance 5
// lower after each, nobody considered once it fell below 6; a caught member loses p / 2 .. p
// percent of its maximum.
TEST_F(FleeTest, WorldFlightFollowsTheDraws)
{
    for (int seed = 1; seed <= 30; ++seed) {
        scope_t b;
        // Party levels 5 against an enemy of level 4: 25, so 25, 20, 15, 10, 5 and then nobody.
        const int32_t hps[] = {30, 90, 60, 75, 45, 20, 80};
        std::vector<unit_t*> ms;
        for (int32_t hp : hps) {
            ms.push_back(&member(b, u"M", {0, 0}, hp, 200));
            ms.back()->lv = 5;
        }
        // Expected: the line by hit points (90, 80, 75, 60, 45), drawn the way the rules say.
        rnd_seed(seed);
        const int32_t line[] = {1, 6, 3, 2, 4};
        std::vector<int32_t> want(std::begin(hps), std::end(hps));
        int32_t p = 25;
        for (int32_t i : line) {
            if (rnd_below(100) < p) {
                const int32_t e = p / 2 + int32_t(rnd_below(p - p / 2 + 1));
                want[size_t(i)] -= e * 200 / 100;
            }
            p -= 5;
        }
        // Nobody past the stop draws anything: the next draw is the same.
        const int next = rnd();
        rnd_seed(seed);
        EXPECT_EQ(flee_world(4), btl_res::fled);
        EXPECT_EQ(rnd(), next) << "seed " << seed;
        for (size_t i = 0; i < ms.size(); ++i)
            EXPECT_EQ(ms[i]->hp, want[i]) << "seed " << seed << " member " << i;
    }
}

TEST_F(FleeTest, WorldFlightChanceFallsDownTheLine)
{
    std::array<int32_t, 6> caught{};
    for (int seed = 1; seed <= 1500; ++seed) {
        scope_t b;
        // One member against a much stronger enemy: 95, then 90, 85 ... for the later ones.
        std::vector<unit_t*> ms;
        for (int32_t hp : {50, 60, 70, 80, 90, 100})
            ms.push_back(&member(b, u"M", {0, 0}, hp, 100));
        rnd_seed(seed);
        flee_world(30);
        for (size_t i = 0; i < ms.size(); ++i) {
            const int32_t before = 50 + int32_t(i) * 10;
            const int32_t loss = before - ms[i]->hp;
            // The strongest (last added) is first in line with 95.
            const int32_t p = 95 - 5 * (5 - int32_t(i));
            if (loss != 0) {
                ++caught[i];
                EXPECT_GE(loss, std::min(before, p / 2)) << "member " << i;
                EXPECT_LE(loss, p) << "member " << i;
            }
        }
    }
    // 95 % for the first in line, 70 % for the sixth.
    EXPECT_GT(caught[5], 1350);
    EXPECT_LT(caught[0], 1150);
    EXPECT_GT(caught[0], 950);
    EXPECT_GT(caught[5] - caught[0], 250);
}

TEST_F(FleeTest, WorldFlightTexts)
{
    pty_hooks().game_diff = [] { return 2; };
    // One member at 95: the first seed that catches it.
    bool found = false;
    for (int seed = 1; seed <= 50 && !found; ++seed) {
        scope_t b;
        unit_t& a = member(b, u"A", {0, 0}, 100, 100);
        told.clear();
        rnd_seed(seed);
        EXPECT_EQ(flee_world(30), btl_res::fled);
        if (a.hp == 100) {
            EXPECT_EQ(told, std::vector<std::string>{"<m><f=b7>OK</f>\n\n\n<h3 c=ty hr=c>CAUGHT</h3>"});
            continue;
        }
        found = true;
        EXPECT_EQ(told, std::vector<std::string>{"<m><f=b7>OK</f>\n\n\n<h3 c=ty hr=c>CAUGHT</h3><dy=8>[A:256] -" +
                                                 std::to_string(100 - a.hp)});
        EXPECT_EQ(captions.back(), "FLEE");
    }
    EXPECT_TRUE(found);
}

// Left to the game's own face builder, the question shows the pursued members by their faces.
TEST_F(FleeTest, TheQuestionShowsThePursuedByTheirOwnFaces)
{
    eqp_hooks().mk_u_face_fl = nullptr;
    scope_t b;
    enemy(b, u"E", {1, 1}, 2, 0, 1);
    const unit_t& p2 = member(b, u"P2", {2, 1}, 10);
    const unit_t& p1 = member(b, u"P1", {0, 1}, 10);
    answer = false;
    flee_battle();
    const std::string faces = u8(mk_u_face_fl(p2, 1024)) + " " + u8(mk_u_face_fl(p1, 1024));
    EXPECT_FALSE(mk_u_face_fl(p2, 1024).empty());
    EXPECT_EQ(asked, std::vector<std::string>{"<m><f=b7>Q</f>\n\n\n<h3 c=ty hr=c>CHASE</h3><dy=24>" + faces});
}

// Game difficulty 1 keeps a caught member at 1 hit point; otherwise it may die of the chase.
TEST_F(FleeTest, WorldFlightDifficultyOneKeepsOneHitPoint)
{
    // -1: the seam left empty, so the adventure's settings answer (difficulty 2 here)
    for (int32_t diff : {1, 2, -1}) {
        pty_hooks().game_diff = diff < 0 ? std::function<int32_t()>() : [diff] { return diff; };
        int caught = 0;
        for (int seed = 1; seed <= 20; ++seed) {
            scope_t b;
            unit_t& a = member(b, u"A", {0, 0}, 5, 100);
            told.clear();
            rnd_seed(seed);
            const int32_t res = flee_world(30);
            if (a.hp == 5)
                continue;  // not caught
            ++caught;
            if (diff == 1) {
                EXPECT_EQ(a.hp, 1);
                EXPECT_EQ(res, btl_res::fled);
                EXPECT_EQ(told.at(0).find("dead"), std::string::npos);
            } else {
                EXPECT_EQ(a.hp, 0);
                EXPECT_EQ(res, btl_res::fled_lost);
                ASSERT_EQ(told.size(), 1u);
                EXPECT_TRUE(told[0].starts_with("<m><f=b7>LOST</f>")) << told[0];
                EXPECT_TRUE(told[0].ends_with(" <c=tr>dead</c>")) << told[0];
            }
        }
        EXPECT_GT(caught, 0) << "difficulty " << diff;
    }
}

TEST_F(FleeTest, WorldFlightOfAnEmptyParty)
{
    EXPECT_EQ(flee_world(3), btl_res::fled_lost);
    EXPECT_EQ(told, std::vector<std::string>{"<m><f=b7>LOST</f>\n\n\n<h3 c=ty hr=c>CAUGHT</h3>"});
}

}  // namespace btl_flee_test
