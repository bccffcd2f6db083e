// Auras and effects in progress on a small field with the bundled powers: who an aura reaches,
// which source wins, what a refresh recalculates, how songs linger, the turn tick, the bonuses
// and the texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/loop/battle_bind.h"
#include "battle/field/btl_aura.h"
#include "battle/btl_hit_fixture.h"
#include "battle/loop/btl_hooks.h"
#include "rules/cond.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_calc_atk.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/u_hooks.h"
#include "gui/log.h"
#include "battle/loop/btl_loop.h"

namespace {

class AuraTest : public HitFixture {
protected:
    void SetUp() override
    {
        HitFixture::SetUp();
        u_calc_cache_reset();
        aura_vals_reset();
        btl_aura_bind();
        unit_hooks().recalc_seen = [this](unit_t& u) { recalcs.push_back(&u); };
        // The field's two units stand apart unless a case places them.
        a->pos = {0, 0};
        t->pos = {8, 8};
    }
    void TearDown() override
    {
        aura_vals_reset();
        u_calc_cache_reset();
        HitFixture::TearDown();
    }
    // Adds a unit of a side at a cell with a level.
    unit_t& add(int32_t side, pt_t pos, int32_t lv = 1)
    {
        unit_t& u = b->add(u_spec_t(side, pos, {}, 0, 30));
        u.drv[drv_max_hp] = 30;
        u.lv = lv;
        return u;
    }
    // Gives the unit the condition of a condition aura (it sings), with a value.
    static void sing(unit_t& u, int32_t song, int32_t value = 0)
    {
        cond_app_t c;
        c.id = pwr_cond_id(song);
        c.value = value;
        u.conds.conds[c.id] = c;
    }
    // Makes the condition aura's action reach r cells and say whom it is for.
    static void song_rng(int32_t id, int32_t r, uint32_t flags)
    {
        auto& p = static_cast<act_t&>(*pwr_new(id, true));
        p.rng = r;
        p.flags = flags;
    }
    // The whole log since the last call: what was flushed to the store and what is pending.
    std::string all_log()
    {
        std::string s = u8(*log_bound().store) + take_log();
        *log_bound().store = Str();
        return s;
    }
    std::vector<unit_t*> recalcs;  // units recalculated, in order
};

// One entry expected on a unit.
u_eff_t aura_eff(int32_t id, unit_t* src, int32_t value = 0, int32_t rounds = 0) { return {id, value, rounds, src}; }

// ---- Reach ----

struct aura_reach_row_t {
    int32_t pwr;         // aura power of the source
    bool same_side;      // the other unit is on the source's side
    pt_t at;             // the other unit's cell (the source at 5, 5)
    bool reached;        // it gets the effect
};

TEST_F(AuraTest, AuraPowersReachByChebyshevRadiusAndSide)
{
    const aura_reach_row_t rows[] = {
        {271, true, {8, 8}, true},    // radius 3 reaches (3, 3)
        {271, true, {9, 5}, false},   // not 4 away
        {271, false, {6, 5}, false},  // a helpful aura skips foes
        {274, false, {6, 6}, true},   // radius 1 for 274-276
        {274, false, {7, 5}, false},
        {274, true, {6, 5}, false},   // a harmful aura skips allies
        {276, false, {4, 4}, true},
        {1023, true, {7, 7}, true},   // "v0" 2 of 1023
        {1023, true, {8, 5}, false},
    };
    for (const aura_reach_row_t& r : rows) {
        b.reset();  // the old field goes first: its end empties the battle state
        b = std::make_unique<btl_scope_t>(std::vector<std::string>(11, std::string(11, '.')));
        unit_t& s = add(0, {5, 5});
        unit_t& o = add(r.same_side ? 0 : 1, r.at);
        give(s, r.pwr);
        btl_auras_refresh();
        EXPECT_EQ(u_has_eff(o, r.pwr), r.reached) << r.pwr << " at " << r.at.x << "," << r.at.y;
        // Only the aura of valour leaves its owner out.
        EXPECT_EQ(u_has_eff(s, r.pwr), aura_is_good(r.pwr) && r.pwr != 1023) << r.pwr;
    }
}

TEST_F(AuraTest, AuraRadiusRows)
{
    unit_t& u = add(0, {1, 1});
    EXPECT_EQ(aura_radius(u, 274), 1);
    EXPECT_EQ(aura_radius(u, 272), 3);
    EXPECT_EQ(aura_radius(u, 1023), 2);  // 1023's "v0"
    EXPECT_EQ(aura_radius(u, 1251), 2);  // 1251's "v0"
    give(u, 1544);
    give(u, 1545);
    EXPECT_EQ(aura_radius(u, 1023), 5);  // 1544's "v"
    EXPECT_EQ(aura_radius(u, 1251), 4);  // 1545's "v"
    EXPECT_EQ(aura_radius(u, -7), 3);
}

TEST_F(AuraTest, SongsReachByEuclideanRangeAndTheirSide)
{
    song_rng(1082, 3, 0);
    unit_t& s = add(0, {5, 5});
    unit_t& diag = add(0, {8, 8});    // 18 > 9
    unit_t& near = add(0, {7, 7});    // 8 <= 9
    unit_t& line = add(0, {8, 5});    // 9 <= 9
    unit_t& foe = add(1, {6, 5});
    sing(s, 1082, 4);
    btl_auras_refresh();
    EXPECT_FALSE(u_has_eff(diag, 1082));
    EXPECT_EQ(u_eff_entry(near, 1082), aura_eff(1082, &s, 4));
    EXPECT_TRUE(u_has_eff(line, 1082));
    EXPECT_TRUE(u_has_eff(s, 1082));
    EXPECT_FALSE(u_has_eff(foe, 1082));

    // A song for foes (0x2000000) reaches them and not the singer's side; a mindless foe only
    // when the singer has 1567.
    song_rng(1561, 3, 0x2000000);
    sing(foe, 1561);
    unit_t& mindless = add(0, {5, 6});
    mindless.traits.push_back(2);
    btl_auras_refresh();
    EXPECT_TRUE(u_has_eff(s, 1561));
    EXPECT_FALSE(u_has_eff(mindless, 1561));
    EXPECT_FALSE(u_has_eff(foe, 1561));
    give(foe, 1567);
    btl_auras_refresh();
    EXPECT_TRUE(u_has_eff(mindless, 1561));
}

TEST_F(AuraTest, CaptivationAndEnduranceReachOnlyTheBoundUnits)
{
    song_rng(1084, 5, 0);
    unit_t& s = add(0, {5, 5});
    unit_t& held = add(0, {6, 5});
    unit_t& other = add(0, {5, 6});
    s.btl.bound.push_back(&held);
    sing(s, 1084);
    btl_auras_refresh();
    EXPECT_TRUE(u_has_eff(held, 1084));
    EXPECT_FALSE(u_has_eff(other, 1084));
    EXPECT_FALSE(u_has_eff(s, 1084));
}

TEST_F(AuraTest, TwoSourcesGiveOneEntryWhoseSourceIsTheHigherLevel)
{
    for (bool high_first : {false, true}) {
        b.reset();  // the old field goes first: its end empties the battle state
        b = std::make_unique<btl_scope_t>(std::vector<std::string>(9, std::string(9, '.')));
        unit_t* first = &add(0, {0, 4}, high_first ? 7 : 3);
        unit_t* second = &add(0, {6, 4}, high_first ? 3 : 7);
        unit_t& mid = add(0, {3, 4});
        give(*first, 272);
        give(*second, 272);
        btl_auras_refresh();
        const unit_t* high = high_first ? first : second;
        EXPECT_EQ(mid.btl.effs, (std::vector<u_eff_t>{aura_eff(272, const_cast<unit_t*>(high))})) << high_first;
    }
}

// ---- Refresh ----

TEST_F(AuraTest, ARefreshRecalculatesOnlyTheUnitsWhoseListChanged)
{
    unit_t& s = add(0, {4, 4});
    unit_t& near = add(0, {5, 4});
    give(s, 271);
    btl_auras_refresh();
    EXPECT_EQ(recalcs, (std::vector<unit_t*>{&s, &near}));
    recalcs.clear();
    btl_auras_refresh();
    EXPECT_TRUE(recalcs.empty()) << "nothing changed";
    near.pos = {8, 4};
    btl_auras_refresh();
    EXPECT_EQ(recalcs, (std::vector<unit_t*>{&near}));
    EXPECT_TRUE(near.btl.effs.empty()) << "a plain aura ends at once out of reach";
}

struct aura_linger_row_t {
    const char* lua;   // script run first ("" none)
    bool singer_1564;  // the singer has power 1564 ("v" 2)
    int32_t rounds;    // rounds the song stays (0: it is dropped)
};

TEST_F(AuraTest, ASongLingersAfterItsListenerLeaves)
{
    const aura_linger_row_t rows[] = {
        {"", false, 5},
        {"", true, 10},
        {"_mus_dur_def = 3", false, 3},
        {"_mus_dur_def = 3", true, 6},
        {"_mus_dur_def = -2", true, 0},  // bad input: the song ends with its reach
    };
    song_rng(1082, 2, 0);
    for (const aura_linger_row_t& r : rows) {
        aura_vals_reset();
        ASSERT_TRUE(run(std::string("_mus_dur_def = nil ") + r.lua));
        b.reset();  // the old field goes first: its end empties the battle state
        b = std::make_unique<btl_scope_t>(std::vector<std::string>(9, std::string(9, '.')));
        unit_t& s = add(0, {0, 0});
        unit_t& l = add(0, {1, 0});
        sing(s, 1082);
        if (r.singer_1564)
            give(s, 1564);
        debug_capture_t cap;
        btl_auras_refresh();
        l.pos = {6, 6};
        btl_auras_refresh();
        const std::vector<u_eff_t> want =
            r.rounds > 0 ? std::vector<u_eff_t>{aura_eff(1082, &s, 0, r.rounds)} : std::vector<u_eff_t>{};
        EXPECT_EQ(l.btl.effs, want) << r.lua << " " << r.singer_1564;
        EXPECT_EQ(cap.has(u"_mus_dur_def"), r.rounds == 0) << r.lua;
        // Back in reach the sustained entry replaces the lingering one.
        l.pos = {1, 1};
        btl_auras_refresh();
        EXPECT_EQ(l.btl.effs, (std::vector<u_eff_t>{aura_eff(1082, &s)}));
    }
}

TEST_F(AuraTest, BewildermentDeafensWhileItReachesAndNoLonger)
{
    song_rng(1559, 3, 0x2000000);
    unit_t& s = add(0, {0, 0}, 20);
    unit_t& foe = add(1, {2, 0});
    s.cls = 11;  // its levels raise the difficulty far beyond a d20
    sing(s, 1559);
    next_d20({3});
    btl_auras_refresh();
    const cond_app_t* c = foe.conds.find(21);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pwr, 1559);
    EXPECT_EQ(c->src, &s);
    foe.pos = {6, 6};
    btl_auras_refresh();
    EXPECT_FALSE(foe.conds.has(21));
    // Deafness from elsewhere stays when the song leaves.
    foe.pos = {2, 0};
    btl_auras_refresh();
    foe.conds.find(21)->pwr = 0;
    foe.pos = {6, 6};
    btl_auras_refresh();
    EXPECT_TRUE(foe.conds.has(21));
}

TEST_F(AuraTest, StartingOrEndingASongRefreshesAtOnce)
{
    battle_bind();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    song_rng(1082, 3, 0);
    unit_t& s = add(0, {0, 0});
    unit_t& l = add(0, {2, 0});
    s.conds.owner = &s;
    cond_app_t c;
    c.id = pwr_cond_id(1082);
    s.conds.add(c, false);
    EXPECT_EQ(l.btl.effs, (std::vector<u_eff_t>{aura_eff(1082, &s)}));
    s.conds.end(c.id, 1);
    EXPECT_EQ(l.btl.effs, (std::vector<u_eff_t>{aura_eff(1082, &s, 0, 5)})) << "the song lingers";
}

TEST_F(AuraTest, AMindlessListenerOfTheDeepMindSongSavesByWillWithItsBonus)
{
    song_rng(1559, 3, 0x2000000);
    unit_t& s = add(0, {0, 0}, 5);
    give(s, 1567);  // "v" 4
    unit_t& foe = add(1, {1, 0});
    unit_t& mindless = add(1, {2, 0});
    mindless.traits.push_back(2);
    struct save_t {
        const unit_t* who;
        int32_t def, bns;
    };
    std::vector<save_t> saves;
    u_cond_hooks().cond_save = [&](unit_t& t, int32_t def, int32_t, int32_t bns, int32_t) {
        saves.push_back({&t, def, bns});
        return true;
    };
    sing(s, 1559);
    btl_auras_refresh();
    int32_t mindless_saves = 0;
    for (const save_t& v : saves) {
        if (v.who == &mindless) {
            ++mindless_saves;
            EXPECT_EQ(v.def, 4);
            EXPECT_EQ(v.bns, 4);
        } else {
            EXPECT_NE(v.bns, 4) << "only the mindless listener gets the bonus";
        }
    }
    EXPECT_EQ(mindless_saves, 1);
    EXPECT_TRUE(u_has_eff(foe, 1559));
    EXPECT_EQ(cond_save_def_over, 0) << "the override holds for one application";
    EXPECT_EQ(cond_save_bns, 0);
}

// ---- Tick ----

TEST_F(AuraTest, ResolveHealsOnlyAHurtUnitAndSaysSoOnlyThen)
{
    unit_t& s = add(0, {0, 0});
    s.btl.effs = {aura_eff(273, &s)};
    take_log();
    u_eff_tick(s);
    EXPECT_EQ(s.hp, 30);
    EXPECT_EQ(take_log().find("takes effect"), std::string::npos);
    s.hp = 20;
    u_eff_tick(s);
    EXPECT_EQ(s.hp, 23);  // "v" 3
    EXPECT_NE(take_log().find("<c=y>Aura of Resolve</c> takes effect: "), std::string::npos);
}

TEST_F(AuraTest, HarmfulAurasHurtAndFrightenAtTheTurnStart)
{
    unit_t& s = add(1, {0, 0});
    unit_t& u = add(0, {1, 0});
    u.btl.effs = {aura_eff(274, &s), aura_eff(275, &s)};
    u_eff_tick(u);
    EXPECT_EQ(u.hp, 25);  // 3 fire and 2 poison
    EXPECT_EQ(u.btl.effs.size(), 2u) << "sustained entries stay";
}

TEST_F(AuraTest, RoundsCountDownAndARunOutEntryGoesAtOnceWithOneRecalculation)
{
    unit_t& u = add(0, {0, 0});
    u.btl.effs = {aura_eff(1082, &u, 0, 1), aura_eff(1084, &u, 0, 2), aura_eff(271, &u, 0, 0), aura_eff(1083, &u, 0, 1)};
    u_eff_tick(u);
    EXPECT_EQ(u.btl.effs, (std::vector<u_eff_t>{aura_eff(1084, &u, 0, 1), aura_eff(271, &u)}));
    EXPECT_EQ(recalcs, (std::vector<unit_t*>{&u}));
    recalcs.clear();
    u.btl.effs = {aura_eff(1084, &u, 0, 3)};
    u_eff_tick(u);
    EXPECT_EQ(u.btl.effs, (std::vector<u_eff_t>{aura_eff(1084, &u, 0, 2)}));
    EXPECT_TRUE(recalcs.empty()) << "nothing ran out";
}

TEST_F(AuraTest, UnknownEffectIdsAreCarriedWithoutEffect)
{
    unit_t& u = add(0, {0, 0});
    u.btl.effs = {aura_eff(-4, nullptr), aura_eff(0, &u, -9, 0), aura_eff(99999, nullptr, 7, 2)};
    u_eff_tick(u);
    EXPECT_EQ(u.hp, 30);
    int32_t atk = 0, dmg = 0;
    Str at, dt;
    u_eff_stat_mods(u, atk, dmg, at, dt);
    EXPECT_EQ(atk, 0);
    EXPECT_EQ(dmg, 0);
    EXPECT_TRUE(at.empty() && dt.empty());
    EXPECT_FALSE(aura_ind_text(u.btl.effs[2]).empty());
}

// ---- Statistics and texts ----

TEST_F(AuraTest, BonusesWriteTheirLines)
{
    unit_t& u = add(0, {0, 0});
    unit_t& s = add(0, {1, 0});
    u.btl.effs = {aura_eff(271, &s), aura_eff(272, &s)};
    int32_t atk = 1, dmg = 0;
    Str at, dt;
    u_eff_stat_mods(u, atk, dmg, at, dt);
    EXPECT_EQ(atk, 3);
    EXPECT_EQ(dmg, 2);
    EXPECT_EQ(u8(at), "<c=#ff66ee99>+2</c>\tRallying Aura\n");
    EXPECT_EQ(u8(dt), "<c=#ff66ee99>+2</c>\tFierce Aura\n");

    // Songs: 1082 by its singer's counts of 1082 and 1566 ("v" 1 each), 1084 by 1566 and "v0".
    give(s, 1082);
    give(s, 1566);
    u.btl.effs = {aura_eff(1082, &s), aura_eff(1084, &s)};
    atk = dmg = 0;
    at = Str(), dt = Str();
    u_eff_stat_mods(u, atk, dmg, at, dt);
    EXPECT_EQ(atk, 3);
    EXPECT_EQ(dmg, 2);
    EXPECT_EQ(u8(at), "<c=#ff66ee99>+2</c>\tSong of Courage\n<c=#ff66ee99>+1</c>\tSong of Endurance\n");
    EXPECT_EQ(u8(dt), "<c=#ff66ee99>+2</c>\tSong of Courage\n");
}

TEST_F(AuraTest, TheCalculatorCountsTheBonusesOnceHoweverOftenItRuns)
{
    unit_hooks().recalc_stand_in = nullptr;
    unit_t& u = add(0, {0, 0});
    unit_t& s = add(0, {1, 0});
    u.recalc();
    const int32_t bare = u.drv[drv_atk_mod];
    u.btl.effs = {aura_eff(271, &s)};
    u.recalc();
    const int32_t once = u.drv[drv_atk_mod];
    const Str text = u.txt.at(3);
    u.recalc();
    EXPECT_EQ(once, bare + 2);
    EXPECT_EQ(u.drv[drv_atk_mod], once);
    EXPECT_EQ(u.txt.at(3), text);
    EXPECT_NE(u8(text).find("Rallying Aura"), std::string::npos);
}

TEST_F(AuraTest, IndicatorAndEndTexts)
{
    unit_t& s = add(0, {0, 0});
    EXPECT_EQ(u8(aura_ind_text(aura_eff(271, &s))), "<t=#aura_271_ind><ico='powers/aura_rally'><c=g>Rallying Aura</c></t>");
    EXPECT_EQ(u8(aura_ind_text(aura_eff(274, &s))), "<t=#aura_274_ind><ico='powers/aura_warding'><c=r>Searing Aura</c></t>");
    const std::string dur = u8(dur_text(3));
    EXPECT_EQ(u8(aura_ind_text(aura_eff(1082, &s, 3))),
              "<t=#aura_1082_ind><ico='powers/song_courage'><c=g>Song of Courage</c> (" + dur + ")</t>");
    const std::string name = u8(cond_by_id(57).n);
    EXPECT_EQ(u8(cond_end_msg(57, true, true)), "ends " + name);
    EXPECT_EQ(u8(cond_end_msg(57, false, true)), "end " + name);
    EXPECT_EQ(u8(cond_end_msg(57, true, false)), "dismisses " + name);
    EXPECT_EQ(u8(cond_end_msg(57, false, false)), "dismiss " + name);
}

TEST_F(AuraTest, UnitAuraForTheDisplays)
{
    song_rng(1086, 4, 0);
    unit_t& u = add(0, {0, 0});
    u_aura_t out;
    EXPECT_FALSE(u_aura_of(u, out));
    sing(u, 1086);
    ASSERT_TRUE(u_aura_of(u, out));
    EXPECT_EQ(out.id, 1086);
    EXPECT_EQ(out.rad, 4);
    give(u, 1023);
    ASSERT_TRUE(u_aura_of(u, out));
    EXPECT_EQ(out.id, 1023);
    EXPECT_EQ(out.rad, 2);
    u.conds.flags |= 0x200;  // helpless: the aura of valour is silent
    ASSERT_TRUE(u_aura_of(u, out));
    EXPECT_EQ(out.id, 1086);
}

// ---- Single powers and the simple ends ----

TEST_F(AuraTest, SporeCloudReachesOnlyTheUnitsNextToTheFallen)
{
    unit_t& f = add(1, {4, 4}, 10);
    unit_t& next = add(0, {5, 5});
    unit_t& far = add(0, {6, 4});
    give(f, 297);
    all_log();
    next_d20({2});
    turn_eff_fall(f);
    const std::string log = all_log();
    EXPECT_NE(log.find("<c=y>Death Spores</c> takes effect: "), std::string::npos);
    EXPECT_TRUE(next.conds.has(12));
    EXPECT_EQ(next.conds.find(12)->str, 15);  // level / 2 + 10
    EXPECT_FALSE(far.conds.has(12));
}

TEST_F(AuraTest, SwarmAttacksEveryoneWithinFourWithDiceByItsGroup)
{
    unit_t& s1 = add(1, {2, 5});
    unit_t& s2 = add(1, {3, 5});
    add(0, {6, 5});               // 4 away: attacked
    unit_t& far = add(0, {7, 5});  // 5 away
    give(s1, 316);
    give(s2, 316);
    all_log();
    turn_eff_swarm(s1);
    const std::string log = all_log();
    EXPECT_EQ(log.rfind("<c=y>Crackling Swarm</c> takes effect: ", 0), 0u) << log;
    // One attack line for its swarm mate (no side filter) and one for the unit 4 away; none for
    // itself or the unit 5 away.
    size_t lines = 0;
    for (size_t p = log.find("\n"); p != std::string::npos; p = log.find("\n", p + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_EQ(far.hp, 30);
}

TEST_F(AuraTest, SimpleEndsLogAndEndTheCondition)
{
    unit_t& u = add(0, {0, 0});
    unit_t& held = add(1, {1, 0});
    cond_app_t g;
    g.id = 57;
    g.src = &held;
    u.conds.conds[57] = g;
    all_log();
    simple_grap_end(u, 57);
    EXPECT_FALSE(u.conds.has(57));
    const std::string name = u8(cond_by_id(57).n);
    EXPECT_EQ(all_log(), u8(btl_u_name(u)) + " ends " + name + ": " + u8(btl_u_name(held)) + ". ");
    simple_grap_end(u, 57);  // no longer held: nothing
    EXPECT_EQ(all_log(), "");
    cond_app_t c;
    c.id = 22;
    u.conds.conds[22] = c;
    simple_cond_end(u, 22);
    EXPECT_FALSE(u.conds.has(22));
    EXPECT_EQ(all_log().rfind(u8(btl_u_name(u)) + " dismisses " + u8(cond_by_id(22).n) + ": ", 0), 0u);
}

TEST_F(AuraTest, TheCalculatorReachesTheEffects)
{
    unit_t& u = add(0, {0, 0});
    unit_t& s = add(0, {1, 0});
    give(s, 1085);
    u.btl.effs = {aura_eff(1085, &s, 2)};
    EXPECT_TRUE(u_calc_hooks().has_eff(u, 1085));
    EXPECT_EQ(u_calc_hooks().eff_entry(u, 1085), 2);
    EXPECT_EQ(u_pwr_q_hooks().eff_src(u, 1085), &s);
    const unit_t* src = nullptr;
    EXPECT_TRUE(u_skl_hooks().eff_song_warding(u, src));
    EXPECT_EQ(src, &s);
    EXPECT_EQ(&u_eff_source_or_default(u, 271), &u_eff_source_or_default(s, 272));
}

}  // namespace
