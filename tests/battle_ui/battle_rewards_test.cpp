// Victory spoils and the defeat: the arena's rolls and gold on a scripted generator, glory chances,
// the no-death bonus, the adventure's overrides, the percentage rule, the reward record's
// operations, the victory mark-up, and the runner's hooks.
#include "battle_ui/battle_rewards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "base/mk_state.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_hp.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/battle_rewards_kit.h"
#include "items/arena/arn_state.h"
#include "items/itm.h"
#include "items/itm_spec.h"
#include "items/loot_tbl.h"
#include "rules/enc_scripted.h"
#include "rules/lv_cost.h"
#include "rules/mon.h"
#include "rules/rconst.h"
#include "support/bundled_texts_test.h"
#include "support/bundled_unit_rules.h"
#include "support/hook_census_gen.h"
#include "units/ui/u_itm_ui.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace battle_rewards_test {

// The gold and glory amounts as the amounts' own mark-up writes them.
Str mk_gold_s(double x, int flags = 0) { return mk_gold(x, flags); }
Str mk_glory_s(double x) { return mk_glory(x, 0); }

// A treasure roll as it was asked for: strength and rank (or level).
struct roll_t {
    int32_t strength;
    int32_t rank;
    bool operator==(const roll_t&) const = default;
};
using rolls = std::vector<roll_t>;

// Rewards fixture: the bundled texts, a party of n plain members, every roll recorded and the
// random draws scripted; every hook, the reward settings and the party put back afterwards.
class BtlRwdTest : public BundledTextsTest {
protected:
    void SetUp() override
    {
        BundledTextsTest::SetUp();
        xp_tables_init();
        bundled_unit_rules_load();
        u_pty_bind();
        mode_keep = rwd_case_begin();
        rwd_hooks_t& h = rwd_hooks();
        h.tri = [this](int32_t n) { return tris.push_back(n), n > 0 ? tri_value % n : 0; };
        h.rnd = [this] { return rnd_value; };
        h.treasure_roll = [this](std::vector<itm2_t>& v, int32_t s, int32_t r) {
            main_rolls.push_back({s, r});
            v.emplace_back(63, 1);
        };
        h.treasure_extra_roll = [this](std::vector<itm2_t>&, int32_t s, int32_t lv) { extra_rolls.push_back({s, lv}); };
        h.show = [this](const Str& text, const std::vector<itm2_t>& items) {
            shown = u8(text);
            shown_items = items;
        };
    }
    // The draws stay the fixture's after a bind that fills them.
    void h_keep_rnd()
    {
        rwd_hooks().tri = [this](int32_t n) { return tris.push_back(n), n > 0 ? tri_value % n : 0; };
        rwd_hooks().rnd = [this] { return rnd_value; };
    }
    void TearDown() override
    {
        rwd_case_end(mode_keep);
        bundled_unit_rules_reset();
        BundledTextsTest::TearDown();
    }
    // The game's own loot roads in the adventure over the bundled items and monsters (a Lua change
    // to the monster table first, when given), the monsters' level treasure left out, a party of two.
    void bundled_loot_start(const char* lua_change = nullptr)
    {
        load_itms();  // the drops name their items by key
        if (lua_change)
            ASSERT_EQ(luaL_dostring(script_context().L, lua_change), 0) << lua_change;
        mons_reset();
        loot_tbl_bind();
        mons_init();
        battle_ui_bind();
        h_keep_rnd();
        rwd_hooks().mon_lv_treasure = [](std::vector<itm2_t>&, int32_t, int32_t) {};
        game_mode = gm_adv;
        party(2, 3);
    }
    // Party of n members of a level.
    void party(int32_t n, int32_t lv)
    {
        for (int32_t i = 0; i < n; ++i) {
            auto u = std::make_unique<unit_t>();
            u->name = str_fmt(u"M%d", i);
            u->lv = lv;
            u->hp = 10;
            u->kind = 2;
            plyr_pty().add_owned(std::move(u));
        }
    }

    hook_state_guard_t hooks;
    int32_t tri_value = 0;       // the triangular draw (modulo its range)
    int32_t rnd_value = 0;       // the plain draw
    std::vector<int32_t> tris;   // ranges of the triangular draws
    rolls main_rolls;            // treasure rolls (strength, rank)
    rolls extra_rolls;           // first-fight rolls (strength, level)
    std::string shown;           // the dialog's text
    std::vector<itm2_t> shown_items;

private:
    game_mode_t mode_keep = gm_main_menu;
};

TEST_F(BtlRwdTest, ArenaFirstFightHardFourMembersLevelSeven)
{
    enc_spec_t enc;
    enc.diff = 3;
    enc.flags = 2;
    int32_t gold = 0;
    std::vector<itm2_t> items;
    arn_spoils(enc, 7, 4, gold, items);
    EXPECT_EQ(main_rolls, (rolls{{60, 2}, {30, 1}, {30, 1}}));
    EXPECT_EQ(extra_rolls, (rolls{{50, 7}}));
    // Level cost 7 in the arena: (4000 + 2 x 1000) x 4 / 20 = 1200; 4 members, hard: 4800 + 2400.
    EXPECT_EQ(tris, (std::vector<int32_t>{7200}));
    EXPECT_EQ(gold, 7200);
    tri_value = 7199;
    arn_spoils(enc, 7, 4, gold, items);
    EXPECT_EQ(gold, 7200 + 7199) << "the draw stays below b";
}

TEST_F(BtlRwdTest, ArenaSpoilsByDifficultyBossAndBand)
{
    const struct {
        int32_t diff;
        uint32_t flags;
        int32_t L;
        int32_t n;
        rolls main;
        rolls extra;
        int32_t gold;  // with a draw of 0
    } rows[] = {
        // Level 1 costs (1000 + 600) x 4 / 20 = 320 a member.
        {2, 0, 1, 2, {{20, 1}, {20, 0}}, {}, 640},
        {1, 2, 1, 2, {{10, 1}, {10, 0}}, {{10, 1}}, 320},
        {2, 2, 1, 2, {{20, 1}, {20, 0}}, {{25, 1}}, 640},
        // A boss: one roll of strength 100 first, and b once more.
        {2, 1, 1, 2, {{100, 1}, {20, 1}, {20, 0}}, {}, 1280},
        // Level 5 begins a band: f = 0, one roll each; level 9: f = 4, k1 = 2, k2 = 4.
        {2, 0, 5, 1, {{10, 2}, {10, 1}}, {}, -1},
        {2, 0, 9, 3, {{15, 2}, {15, 2}, {7, 1}, {7, 1}, {7, 1}, {7, 1}}, {}, -1},
        // An odd strength halves up: 10 x 3 = 30, easy 15 (30 - 15), hard 45.
        {1, 0, 2, 3, {{15, 1}, {7, 0}, {7, 0}}, {}, -1},
        {0, 2, 1, 1, {{10, 1}, {10, 0}}, {}, -1},
    };
    for (const auto& r : rows) {
        main_rolls.clear();
        extra_rolls.clear();
        enc_spec_t enc;
        enc.diff = r.diff;
        enc.flags = r.flags;
        int32_t gold = 0;
        std::vector<itm2_t> items;
        arn_spoils(enc, r.L, r.n, gold, items);
        const std::string at = "diff " + std::to_string(r.diff) + " flags " + std::to_string(r.flags) + " L " +
                               std::to_string(r.L);
        EXPECT_EQ(main_rolls, r.main) << at;
        // Difficulty 0 has a first-fight roll of strength 0: the roll is asked, and gives nothing.
        EXPECT_EQ(extra_rolls, (r.diff == 0 ? rolls{{0, 1}} : r.extra)) << at;
        if (r.gold >= 0)
            EXPECT_EQ(gold, r.gold) << at;
    }
}

TEST_F(BtlRwdTest, GloryChancesOfAFirstWin)
{
    // Easy 0 or 1 with equal chance, normal 1 with 80 %, hard 1, a boss 1 or 2.
    const struct {
        int32_t v;
        int32_t roll;
        int32_t glory;
    } rows[] = {{50, 0, 1},  {50, 49, 1}, {50, 50, 0}, {50, 99, 0},  {80, 79, 1}, {80, 80, 0},
                {100, 0, 1}, {100, 99, 1}, {150, 49, 2}, {150, 50, 1}, {0, 0, 0},  {-20, 0, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(glory_of_value(r.v, r.roll), r.glory) << r.v << " at " << r.roll;

    // The evaluated difficulty against the party's level gives the value; a boss is 150.
    party(2, 5);
    enc_spec_t enc;
    enc.add_grp(24, 5, 2);
    const int32_t fit = enc_grp_fit_lv(enc, 2);
    for (const auto& [avg, v] : {std::pair{fit + 1, 50}, {fit, 80}, {fit - 1, 100}}) {
        enc_hooks().pty_avg_ecl = [a = avg] { return a; };
        enc.flags = 0;
        EXPECT_EQ(arn_glory_value(enc), v) << avg;
        enc.flags = 1;
        EXPECT_EQ(arn_glory_value(enc), 150) << "a boss, whatever its difficulty";
    }
    enc.flags = 1;
    rnd_value = 149;  // a roll of 49
    EXPECT_EQ(arn_glory_of_win(enc), 2);
    rnd_value = 150;  // 50
    EXPECT_EQ(arn_glory_of_win(enc), 1);
    // Upgrade 1 raises the value: 150 + 50 % gives 225, two points and a 25 % third.
    rwd_hooks().upd_apply = [](int32_t v, int32_t id) { return id == 1 ? static_cast<int32_t>(v * 1.5) : v; };
    rnd_value = 24;
    EXPECT_EQ(arn_glory_of_win(enc), 3);
    rwd_hooks().upd_apply = [](int32_t, int32_t) { return -5; };
    EXPECT_EQ(arn_glory_of_win(enc), 0) << "a value brought to 0 or below gives nothing";
}

TEST_F(BtlRwdTest, ArenaVictoryMarkUpWithTheNoDeathBonusAndGlory)
{
    party(2, 1);
    plyr_pty().gold = 100;
    enc_spec_t enc;
    enc.flags = 2 | 1;  // a first fight against a boss: glory 150
    enc.add_grp(24, 1, 2);
    no_pc_died = 1;
    rnd_value = 0;  // glory 1 + the 50 % extra
    arn_victory_rewards(enc);
    // xp: the arena experience of the monster at its level, twice, shared by two.
    const int32_t share = 2 * xp_for_mon(1, mon_of(24).rank) / 2;
    // Gold: b = 2 x 320 = 640, a boss twice: 1280; the bonus 2 x 320 / 2 = 320.
    const std::string want = "<s t=tip_md:no_hot><m><ico128=misc/win uh>\n<h1 f=b8 c=ty hr=c>Spoils of battle</h1>"
                             "<y=180><f=b7><t=$xp_nd c=fc_gg>+" +
                             std::to_string(share) +
                             "<ico24=ico/xp><c=ta>/each</c></t>    <c=fc_yy>+" + u8(mk_gold_s(1600)) +
                             "</c> <t=$no_dead_bns c=ta>(+" + u8(mk_gold_s(320, 0xa0000)) + ")</t>    <c=ty>+" +
                             u8(mk_glory_s(2)) + "</c></f>\n<y=300>\n<h1 c=ty hr=c>Defeated foes</h1>";
    EXPECT_EQ(shown.substr(0, want.size()), want);
    EXPECT_EQ(shown.substr(shown.size() - 4), "</m>");
    EXPECT_NE(shown.find("x2 "), std::string::npos) << "the group's sprite and count";
    EXPECT_EQ(plyr_pty().gold, 100 + 1600);
    EXPECT_EQ(arn_state().run.glory_pts, 2);
    EXPECT_EQ(main_rolls.size(), 3u) << "boss, k1, k2";
    EXPECT_EQ(shown_items.size(), 3u) << "the rolled items go to the dialog";

    // Somebody fell: no bonus; not a first fight: no glory and no extra roll.
    shown.clear();
    no_pc_died = 0;
    enc.flags = 0;
    arn_victory_rewards(enc);
    EXPECT_EQ(shown.find("no_dead_bns"), std::string::npos);
    EXPECT_EQ(shown.find("<c=ty>+"), std::string::npos);
    EXPECT_NE(shown.find("<c=fc_yy>+" + u8(mk_gold_s(640)) + "</c></f>"), std::string::npos) << shown;
    EXPECT_EQ(arn_state().run.glory_pts, 2);
}

TEST_F(BtlRwdTest, UpgradeOneRaisesTheGoldAndBonusOfAFirstFightOnly)
{
    party(2, 1);
    rwd_hooks().upd_apply = [](int32_t v, int32_t id) { return id == 1 ? v * 2 : v; };
    enc_spec_t enc;
    enc.add_grp(24, 1, 2);
    no_pc_died = 1;
    // Gold b = 2 x 320 = 640 with a draw of 0; the bonus 2 x 320 / 2 = 320.
    const struct {
        uint32_t flags;
        double gold, bonus;
    } rows[] = {{2, 1280 + 640, 640}, {0, 640 + 320, 320}};
    for (const auto& r : rows) {
        plyr_pty().gold = 0;
        enc.flags = r.flags;
        arn_victory_rewards(enc);
        EXPECT_EQ(plyr_pty().gold, r.gold) << r.flags;
        EXPECT_NE(shown.find("<c=fc_yy>+" + u8(mk_gold_s(r.gold)) + "</c> <t=$no_dead_bns c=ta>(+" +
                             u8(mk_gold_s(r.bonus, 0xa0000)) + ")</t>"),
                  std::string::npos)
            << shown;
    }
}

TEST_F(BtlRwdTest, AdventureOverridesAndTheFallen)
{
    game_mode = gm_adv;
    party(2, 3);
    plyr_pty().members[1]->hp = 0;
    plyr_pty().members[1]->name = S("Ysolde");
    enc_spec_t enc;
    enc.add_grp(24, 3, 1);
    const rwd_t plain = adv_spoils(enc);
    EXPECT_GT(plain.xp, 0);

    rwd_xp_pct = 300;
    EXPECT_EQ(adv_spoils(enc).xp, plain.xp * 3);
    rwd_xp_pct = 150;
    EXPECT_EQ(adv_spoils(enc).xp, plain.xp * 150 / 100);
    rwd_gold_set = 777;
    EXPECT_EQ(adv_spoils(enc).gold, 777);
    rwd_itms_set = {itm2_t(63, 1), itm2_t(77, 2)};
    EXPECT_EQ(adv_spoils(enc).itms.size(), 2u);
    rwd_itms_set = {itm2_t()};
    enc.flags = 1;  // a boss rolls treasure: the single empty entry still leaves none
    EXPECT_TRUE(adv_spoils(enc).itms.empty());
    EXPECT_FALSE(main_rolls.empty());

    rwd_rep_set = -3;
    rwd_gold_set = 0;
    adv_victory_rewards(enc);
    EXPECT_NE(shown.find("<t=$reputation_nd><c=ty>-3</c><ico24=ico/rep></t></f>\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("gold_piece_nd"), std::string::npos) << "no gold line for 0 gold";
    EXPECT_NE(shown.find("<h1 c=ty hr=c>Fallen in battle</h1>\n\n"), std::string::npos) << shown;
    // One face (its tooltip links the unit), for the fallen member only.
    const size_t face = shown.find(" t=&u:");
    ASSERT_NE(face, std::string::npos) << shown;
    EXPECT_EQ(shown.find(" t=&u:", face + 1), std::string::npos) << "the standing member is not listed";
    EXPECT_EQ(shown.substr(shown.size() - 6), "> </m>") << "each face followed by a space";

    // The runner puts the settings back after every battle.
    rwd_globals_reset();
    EXPECT_EQ(rwd_xp_pct, 100);
    EXPECT_EQ(rwd_gold_set, rwd_unset);
    EXPECT_EQ(rwd_rep_set, rwd_unset);
    EXPECT_TRUE(rwd_itms_set.empty());
}

// Count of an item template in a list.
int32_t count_of(const std::vector<itm2_t>& v, int32_t id)
{
    int32_t n = 0;
    for (const itm2_t& it : v)
        if (it.id == id)
            n += it.cnt;
    return n;
}

TEST_F(BtlRwdTest, BundledMonstersCarryWhatTheirLootFlagsSay)
{
    // As the start-up binds it: a monster without a loot table carries coins only; the loot
    // table's flags decide for the others (the drake carries no coins, the king also treasure).
    mons_reset();
    loot_tbl_bind();
    mons_init();
    battle_ui_bind();
    h_keep_rnd();
    game_mode = gm_adv;
    party(2, 3);
    struct row_t {
        int32_t mon;
        bool coins, treasure;
    };
    const row_t rows[] = {{10, true, false}, {1, true, false}, {23, false, true}, {21, true, true}};
    for (const row_t& r : rows) {
        int32_t asked = 0;
        rwd_hooks().mon_lv_treasure = [&](std::vector<itm2_t>&, int32_t, int32_t) { ++asked; };
        enc_spec_t enc;
        enc.add_grp(r.mon, 3, 2);
        enc.pct = 0;  // one coin each when they carry coins
        EXPECT_EQ(adv_spoils(enc).gold, r.coins ? 2 : 0) << "monster " << r.mon;
        EXPECT_EQ(asked > 0, r.treasure) << "monster " << r.mon;
    }
}

TEST_F(BtlRwdTest, AdventureSpoilsOfCoinsDropsAndTreasure)
{
    game_mode = gm_adv;
    party(2, 3);
    rwd_hooks_t& h = rwd_hooks();
    int32_t flags = mlf_coins;
    h.mon_loot_flags = [&](int32_t) { return flags; };
    h.mon_drops = [](int32_t mon) {
        return mon == 24 ? std::vector<rwd_drop_t>{{100, 2, 2, itm2_t(63, 1)}, {30, 1, 3, itm2_t(77, 1)}} : std::vector<rwd_drop_t>{};
    };
    std::vector<std::pair<int32_t, int32_t>> lv_treasure;  // (level, strength) asked
    h.mon_lv_treasure = [&](std::vector<itm2_t>&, int32_t lv, int32_t t) { lv_treasure.push_back({lv, t}); };
    enc_spec_t enc;
    enc.add_grp(24, 3, 2);
    enc.pct = 0;  // no treasure strength: each monster carries max(1, 0 + a draw below 1) = 1 coin

    rnd_value = 29;  // below the 30 % chance; a count of 1 + 29 % 3 = 3
    rwd_t r = adv_spoils(enc);
    EXPECT_EQ(r.gold, 2);
    EXPECT_EQ(count_of(r.itms, 63), 4) << "a sure drop of 2 from each of two";
    EXPECT_EQ(count_of(r.itms, 77), 6);
    rnd_value = 30;
    EXPECT_EQ(count_of(adv_spoils(enc).itms, 77), 0) << "30 is not below the chance of 30";
    EXPECT_TRUE(lv_treasure.empty()) << "no treasure flag";

    // Monsters without coins: what they drop is counted and then taken off again.
    flags = 0;
    EXPECT_EQ(adv_spoils(enc).gold, 0);

    // The treasure flag: one ask per monster at the group's level and strength; not for rank 4.
    flags = mlf_coins | mlf_treasure;
    enc.pct = 100;
    adv_spoils(enc);
    ASSERT_EQ(lv_treasure.size(), 2u);
    const int32_t t100 = lv_treasure[0].second;
    EXPECT_GT(t100, 0);
    EXPECT_EQ(lv_treasure[0].first, 3);
    lv_treasure.clear();
    enc.pct = 50;
    adv_spoils(enc);
    ASSERT_EQ(lv_treasure.size(), 2u);
    EXPECT_EQ(lv_treasure[0].second, t100 * 50 / 100) << "scaled by the encounter's percentage";
    lv_treasure.clear();
    enc_spec_t clerks;
    clerks.add_grp(95, 3, 2);  // a rank-4 monster
    adv_spoils(clerks);
    EXPECT_TRUE(lv_treasure.empty());

    // A boss rolls strength 100 at the first group's level / 5 + 1; its own treasure adds gold;
    // the item text of the encounter comes last.
    enc_spec_t boss;
    boss.add_grp(24, 12, 1);
    boss.pct = 0;
    boss.flags = 1;
    boss.str3 = StrA(std::string(itm_spec_gift_key).c_str());
    flags = mlf_coins | mlf_own;
    h.mon_own_treasure = [](std::vector<itm2_t>& v, int32_t& gold, int32_t mon, int32_t, int32_t n) {
        gold += mon * 10 + n;
        v.emplace_back(7150, 1);
    };
    main_rolls.clear();
    r = adv_spoils(boss);
    EXPECT_EQ(main_rolls, (rolls{{100, 3}}));
    EXPECT_EQ(r.gold, 1 + 240 + 2);
    std::vector<itm2_t> gift;
    ASSERT_TRUE(parse_item_list(std::string(itm_spec_gift_key).c_str(), gift));
    ASSERT_GE(r.itms.size(), gift.size());
    EXPECT_TRUE(std::equal(gift.begin(), gift.end(), r.itms.end() - static_cast<std::ptrdiff_t>(gift.size()),
                           [](const itm2_t& a, const itm2_t& b) { return a.id == b.id && a.cnt == b.cnt; }));
    EXPECT_EQ(count_of(r.itms, 7150), 1);
}

// The game's own roads of the spoils: the drops of the bundled loot tables, the treasure of a
// monster that carries it, and the generator's draws.
TEST_F(BtlRwdTest, TheBundledLootTablesDropTheirItems)
{
    bundled_loot_start();
    // The Hollow King: a bone crown always, a healing draught (1 to 3) half the time; the Frost
    // Drake: 2 to 4 drake scales always.
    enc_spec_t kings;
    kings.add_grp(21, 18, 2);
    enc_spec_t drake;
    drake.add_grp(23, 16, 1);
    rnd_value = 0;
    rwd_t r = adv_spoils(kings);
    EXPECT_EQ(count_of(r.itms, 8431), 2);
    EXPECT_EQ(count_of(r.itms, 8430), 2);
    EXPECT_EQ(count_of(adv_spoils(drake).itms, 8432), 2);
    rnd_value = 50;  // not below the draught's 50 %; 2 + 50 % 3 = 4 scales
    r = adv_spoils(kings);
    EXPECT_EQ(count_of(r.itms, 8431), 2);
    EXPECT_EQ(count_of(r.itms, 8430), 0);
    EXPECT_EQ(count_of(adv_spoils(drake).itms, 8432), 4);
    itm_db_clear();
}

// A drop written as an item spec with options drops that item, not a plain one of its template:
// an enchanted masterwork crown of iron, and two crates that hold the seed their record names.
TEST_F(BtlRwdTest, ADropIsTheWholeItemItsLootRecordNames)
{
    bundled_loot_start("mons[23].loot.ex = 'bone_crown,+2,mw,m=iron/100;b_crate,b=77/100,2,2'");
    enc_spec_t drake;
    drake.add_grp(23, 16, 1);
    rnd_value = 0;
    const rwd_t r = adv_spoils(drake);
    const itm2_t* crown = nullptr;
    const itm2_t* crates = nullptr;
    for (const itm2_t& it : r.itms) {
        if (it.id == 8431) crown = &it;
        if (it.id == 8050) crates = &it;
    }
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->enh, 2);
    EXPECT_NE(crown->flags & itm_f_mw, 0u);
    EXPECT_EQ(crown->mat, 1) << "iron";
    EXPECT_EQ(crown->count(), 1);
    ASSERT_NE(crates, nullptr);
    EXPECT_EQ(crates->seed, 77) << "a chest that still holds its contents";
    EXPECT_EQ(crates->count(), 2);
    itm_db_clear();
}

TEST_F(BtlRwdTest, TheGamesOwnTreasureFillsTheSpoils)
{
    rwd_hooks_t& h = rwd_hooks();
    h.treasure_roll = {};
    h.treasure_extra_roll = {};
    h.mon_lv_treasure = {};
    h.mon_drops = [](int32_t) { return std::vector<rwd_drop_t>{}; };
    int32_t flags = mlf_coins | mlf_treasure;
    h.mon_loot_flags = [&](int32_t) { return flags; };
    // A treasure hands out its gold (or the materials part of it buys); a strength of 0 nothing.
    const auto some = [](const std::vector<itm2_t>& v) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [](const itm2_t& it) { return it.id != 0 && it.count() >= 1; });
    };
    enc_spec_t arena;
    arena.diff = 2;
    int32_t gold = 0;
    std::vector<itm2_t> items;
    arn_spoils(arena, 1, 2, gold, items);
    EXPECT_TRUE(some(items)) << "the arena's rolls";

    // The first fight's extra roll alone: strength 50 when hard, none at difficulty 0.
    h.treasure_roll = [](std::vector<itm2_t>&, int32_t, int32_t) {};
    arena.flags = 2;
    arena.diff = 3;
    items.clear();
    arn_spoils(arena, 1, 2, gold, items);
    EXPECT_TRUE(some(items)) << "the first fight's roll";
    arena.diff = 0;
    items.clear();
    arn_spoils(arena, 1, 2, gold, items);
    EXPECT_TRUE(items.empty());

    // A monster that carries treasure: its level's treasure for each; none without the flag.
    game_mode = gm_adv;
    party(2, 3);
    enc_spec_t enc;
    enc.add_grp(24, 3, 2);
    EXPECT_TRUE(some(adv_spoils(enc).itms)) << "the monsters' treasure";
    flags = mlf_coins;
    EXPECT_TRUE(adv_spoils(enc).itms.empty());
}

TEST_F(BtlRwdTest, TheGeneratorSpreadsTheCoinsAndDecidesTheChances)
{
    rwd_hooks_t& h = rwd_hooks();
    h.tri = {};
    h.rnd = {};
    h.mon_loot_flags = [](int32_t) { return mlf_coins; };
    h.mon_drops = [](int32_t) { return std::vector<rwd_drop_t>{{30, 1, 1, itm2_t(63, 1)}}; };
    game_mode = gm_adv;
    party(2, 3);
    enc_spec_t enc;
    enc.add_grp(24, 3, 1);
    rnd_seed(11);
    std::set<int32_t> golds;
    int32_t drops = 0;
    for (int32_t i = 0; i < 200; ++i) {
        const rwd_t r = adv_spoils(enc);
        golds.insert(r.gold);
        drops += count_of(r.itms, 63);
    }
    EXPECT_GT(golds.size(), 5u) << "the coins are drawn, not fixed";
    // A 30 % chance over 200 wins.
    EXPECT_GT(drops, 30);
    EXPECT_LT(drops, 90);
}

// Gifts outside battle go to the message log in the adventure.
TEST_F(BtlRwdTest, LoggedGiftsReachTheMessageLog)
{
    game_mode = gm_adv;
    party(1, 1);
    const std::function<void(const Str&)> keep = msg_log_hook();
    std::vector<std::string> log;
    msg_log_hook() = [&](const Str& s) { log.push_back(u8(s)); };
    rwd_hooks().map_notice = [](const Str&) {};
    std::vector<itm2_t> gifts = {itm2_t(7150, 1)};
    rwd_give_items_logged(gifts);
    msg_log_hook() = keep;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Received: "), std::string::npos) << log[0];
}

TEST_F(BtlRwdTest, ThePercentageRule)
{
    const struct {
        int32_t v, p, out;
    } rows[] = {{10, 100, 10}, {0, 300, 0}, {7, 300, 21}, {7, 150, 10}, {7, 50, 3}, {7, 0, 0},
                {-7, 150, -10}, {INT_MAX, 200, INT_MAX}, {INT_MAX, 150, INT_MAX}, {INT_MIN, 300, INT_MIN}};
    for (const auto& r : rows)
        EXPECT_EQ(rwd_pct_apply(r.v, r.p), r.out) << r.v << " at " << r.p;
}

TEST_F(BtlRwdTest, TheRewardRecordsOperations)
{
    Str out = S("keep");
    EXPECT_FALSE(rwd_summary(rwd_t{}, out));
    EXPECT_EQ(u8(out), "keep") << "an empty reward appends nothing";
    rwd_t r;
    r.itms = {itm2_t()};
    EXPECT_FALSE(rwd_summary(r, out)) << "empty item slots are no reward";

    r = rwd_t{};
    r.xp = 30;
    out = Str();
    EXPECT_TRUE(rwd_summary(r, out));
    EXPECT_EQ(u8(out), "<t=$xp_nd><c=fc_gg>30</c> <ico24=ico/xp>/each</t>");
    r.gold = 5;
    out = Str();
    rwd_summary(r, out);
    EXPECT_EQ(u8(out), "<t=$xp_nd><c=fc_gg>30</c> <ico24=ico/xp>/each</t>\n<t=$gold_piece_nd><c=fc_yy>" +
                           u8(mk_gold_s(5)) + "</c></t>");
    // Items: their lines, then a line break, of which the last character is taken off.
    r.gold = 0;
    r.itms = {itm2_t(63, 1), itm2_t(), itm2_t(77, 2)};
    out = Str();
    EXPECT_TRUE(rwd_summary(r, out));
    EXPECT_EQ(u8(out), "<t=$xp_nd><c=fc_gg>30</c> <ico24=ico/xp>/each</t>\n" + u8(itm_list_line(r.itms[0], 0)) +
                           u8(itm_list_line(r.itms[2], 0)));

    // The gold item: c + draw mod (2 s + 1) - s, s = c x 25 / 100, worked in 64 bits.
    std::vector<itm2_t> items;
    rwd_add_gold_item(items, 0, 5);
    EXPECT_TRUE(items.empty()) << "no percent, no gold";
    const int64_t c = level_cost2(2000);
    const int64_t s = c * 25 / 100;
    for (const auto& [draw, want] : {std::pair<int64_t, int64_t>{0, c - s}, {2 * s, c + s}, {2 * s + 1, c - s}}) {
        items.clear();
        rnd_value = static_cast<int32_t>(std::min<int64_t>(draw, INT_MAX));
        rwd_add_gold_item(items, 100, 2000);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].id, 9010);
        EXPECT_EQ(items[0].cnt, static_cast<int32_t>(std::min<int64_t>(want, INT_MAX))) << draw;
    }
    // The arena's second level cost of level 1 is 640; at 20000000 % c = 128000000, and c x 25 passes the
    // int32 range: s = 32000000, the amount c - s up to c + s.
    for (const auto& [draw, want] : {std::pair{0, 96000000}, {64000000, 160000000}, {64000001, 96000000}}) {
        items.clear();
        rnd_value = draw;
        rwd_add_gold_item(items, 20000000, 1);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].cnt, want) << draw;
    }
}

TEST_F(BtlRwdTest, ALostArenaBattleCostsGoldIntoDebt)
{
    party(2, 1);
    plyr_pty().gold = 100;
    std::string text, caption;
    rwd_hooks().defeat_box = [&](const Str& t, const Str& c) { text = u8(t), caption = u8(c); };
    // Twice the party level cost: 2 x 320 x 2 members.
    EXPECT_EQ(arn_defeat_loss(), 1280);
    btl_defeat_msg(enc_spec_t{});
    EXPECT_EQ(plyr_pty().gold, 100 - 1280);
    EXPECT_EQ(caption, "Defeat");
    EXPECT_EQ(text, "<m><ico128=misc/lose uh>\n\n<h1 f=b8 c=ty hr=c>Defeat</h1><f=b7 t=$gold_piece_nd>" +
                        u8(mk_gold_s(-1280)) + "</f></m>");
    text.clear();
    game_mode = gm_adv;
    btl_defeat_msg(enc_spec_t{});
    EXPECT_TRUE(text.empty()) << "the adventure handles its own losses";
    EXPECT_EQ(plyr_pty().gold, 100 - 1280);
}

TEST_F(BtlRwdTest, TheRewardsDialogColumns)
{
    const struct {
        int32_t count, cols, extra;
    } rows[] = {{1, 1, 0}, {3, 3, 0}, {10, 10, 0}, {11, 10, 16}, {12, 10, 16}, {40, 10, 16}};
    for (const auto& r : rows)
        EXPECT_EQ(rewards_dlg_cols(r.count), (std::pair{r.cols, r.extra})) << r.count;
}

}  // namespace battle_rewards_test

namespace battle_rewards_test {

// A quest's reward: every member gets the whole experience, the purse the gold, the bag the items;
// logged gifts stop at the first item that does not fit.
TEST_F(BtlRwdTest, AQuestRewardAndLoggedGifts)
{
    game_mode = gm_adv;
    party(3, 1);
    plyr_pty().gold = 10;
    rwd_t r;
    r.xp = 90;
    r.gold = 15;
    r.itms = {itm2_t(7150, 1)};
    rwd_apply(r);
    for (const unit_t* u : plyr_pty().members)
        EXPECT_EQ(u->xp, 90) << "undivided";
    EXPECT_EQ(plyr_pty().gold, 25);
    EXPECT_EQ(plyr_pty().bag[0].id, 7150);

    std::vector<std::string> log, notices;
    rwd_hooks().adv_log = [&](const Str& s) { log.push_back(u8(s)); };
    rwd_hooks().map_notice = [&](const Str& s) { notices.push_back(u8(s)); };
    // Every slot but one taken by an item that does not stack with the gifts.
    for (int32_t i = 1; i < pty_bag_slots - 1; ++i)
        plyr_pty().bag[static_cast<size_t>(i)].set(7051, 1);
    std::vector<itm2_t> gifts = {itm2_t(7121, 1), itm2_t(7062, 1), itm2_t(7081, 1)};
    rwd_give_items_logged(gifts);
    ASSERT_EQ(log.size(), 1u) << "the second gift no longer fits";
    EXPECT_EQ(log[0].rfind("Received: ", 0), 0u) << log[0];
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace battle_rewards_test
