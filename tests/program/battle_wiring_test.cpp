// The battle rules as the running game has them: the real start-up with every bind function, then
// small battles on a plain field with units made from the bundled builds and monsters. Each test
// shows something a player meets that a missing service would take away: spell failure in armour,
// lasting areas, the song of calm's check, the surgeon's satchel, the maneuver feats, concealment,
// class-restricted robes, panic and monster loot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "battle/btl_test_util.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_hooks.h"
#include "battle/orders/btl_act_run.h"
#include "battle/resolve/btl_valid.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_stats.h"
#include "gui/log.h"
#include "items/itm2.h"
#include "program/real_start.h"
#include "rules/enc.h"
#include "rules/pwr.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwrs.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace battle_wiring_test {

// The body runs in the first frame of the real program, after its whole start-up.
void in_started_game(const std::function<void()>& body)
{
    real_start_t run;
    const int code = run.run([&](int frame) {
        if (frame != 1)
            return;
        body();
        app_request_quit();
    });
    EXPECT_EQ(code, 0);
}

const std::vector<std::string> field = {
    "..........",
    "..........",
    "..........",
    "..........",
};

// A level-1 character of a bundled build on the field.
unit_t& put_bld(btl_scope_t& b, int32_t bld, int32_t side, pt_t at)
{
    return btl_put_unit(b.units, unit_t::from_bld(bld, 0, 0, Str(u"Tess"), Str(), Str()), side, at);
}

std::string log_text() { return utf8_from_wcs(adv_log.view()); }

// Bundled builds and records the rows name.
constexpr int32_t bld_warrior = 1, bld_priest = 5, bld_mage = 8, bld_minstrel = 71;
constexpr int32_t spl_glimmer = 702, spl_hush = 714;  // Glimmer: arcane and divine; Hush: on the minstrel's list

TEST(BattleWiring, SpellFailureRollsOnlyWhereTheArmourHindersTheCaster)
{
    in_started_game([] {
        // Armour 68 is light with a failure chance of 15, armour 70 medium with 25.
        const struct {
            const char* what;
            int32_t bld, armour, spell;
            const char* roll;  // the roll's logged comparison, null for no roll
        } rows[] = {
            {"a mage in light armour", bld_mage, 68, spl_glimmer, " vs 15)"},
            {"a mage in medium armour", bld_mage, 70, spl_glimmer, " vs 25)"},
            {"a mage without armour", bld_mage, 0, spl_glimmer, nullptr},
            {"a priest casts it through his divine class", bld_priest, 70, spl_glimmer, nullptr},
            {"a minstrel's own spell in light armour", bld_minstrel, 68, spl_hush, nullptr},
            {"a minstrel's own spell in medium armour", bld_minstrel, 70, spl_hush, " vs 25)"},
        };
        for (const auto& r : rows) {
            btl_scope_t b(field);
            unit_t& c = put_bld(b, r.bld, 0, {1, 1});
            c.eqpts.eqps[6] = r.armour != 0 ? itm2_t(r.armour, 1) : itm2_t();
            c.recalc();
            log_reset();
            btl_run_order(c, btl_order_t{r.spell, 0, 5, 1, 0});
            const std::string log = log_text();
            if (r.roll != nullptr)
                EXPECT_NE(log.find(r.roll), std::string::npos) << r.what << ": " << log;
            else
                EXPECT_EQ(log.find(" vs "), std::string::npos) << r.what << ": " << log;
            areas_free_all();
        }
    });
}

TEST(BattleWiring, LastingAreaPowersLeaveTheirGroundBehind)
{
    in_started_game([] {
        const struct {
            const char* name;
            int32_t pwr;
        } rows[] = {{"Web", 137}, {"Burning Ground", 124}, {"Hailstorm", 721}, {"Shroud of Night", 725}};
        for (const auto& r : rows) {
            btl_scope_t b(field);
            unit_t& c = put_bld(b, bld_mage, 0, {1, 1});
            btl_run_order(c, btl_order_t{r.pwr, 0, 6, 2, 0});
            const eff_area_t* a = area_at({6, 2});
            ASSERT_NE(a, nullptr) << r.name << " left nothing on the ground";
            EXPECT_EQ(a->pwr, r.pwr) << r.name;
            areas_free_all();
        }
    });
}

TEST(BattleWiring, TheSongOfCalmChecksPerformAgainAfterEachAction)
{
    in_started_game([] {
        btl_scope_t b(field);
        unit_t& singer = put_bld(b, bld_minstrel, 0, {1, 1});
        cond_app_t calm;
        calm.id = 2086;  // the condition made from power 1086
        singer.conds.conds[2086] = calm;
        singer.btl.btl_val2 = -99;
        log_reset();
        btl_run_order(singer, btl_order_t{spl_glimmer, 0, 5, 1, 0});
        EXPECT_NE(singer.btl.btl_val2, -99) << "the check's total is kept for the song";
        EXPECT_NE(log_text().find("Perform"), std::string::npos) << log_text();
        areas_free_all();
    });
}

TEST(BattleWiring, HealingUsesUpOneSurgeonsSatchel)
{
    in_started_game([] {
        btl_scope_t b(field);
        unit_t& healer = put_bld(b, bld_priest, 0, {1, 1});
        unit_t& hurt = put_bld(b, bld_warrior, 0, {2, 1});
        hurt.hp = 1;
        itm2_t& slot = plyr_pty().bag[0];
        slot = itm2_t(9110, 2);
        btl_run_order(healer, btl_order_t{126, 0, 2, 1, 0});  // Mend Wounds
        EXPECT_EQ(slot.cnt, 1);
        // An enemy healer does not reach into the party's bag.
        healer.btl.side = 1;
        hurt.btl.side = 1;
        btl_run_order(healer, btl_order_t{126, 0, 2, 1, 0});
        EXPECT_EQ(slot.cnt, 1);
        slot = itm2_t();
    });
}

TEST(BattleWiring, ManeuverFeatsRaiseTheManeuversAttack)
{
    in_started_game([] {
        // The maneuver, the feats held and the bonus they give together.
        const struct {
            int32_t mnv;
            std::vector<int32_t> feats;
            int32_t bonus;
        } rows[] = {
            {92, {93}, 2},  {92, {93, 94}, 4}, {95, {97}, 2},    {99, {100}, 2},
            {99, {100, 101}, 4}, {102, {103, 104}, 4}, {105, {106}, 2}, {105, {106, 107}, 4},
        };
        for (const auto& r : rows) {
            const std::unique_ptr<unit_t> u = unit_t::from_bld(bld_warrior, 0, 0, Str(u"Tess"), Str(), Str());
            std::vector<atk_info_t> plain;
            u_atk_info(plain, *u, r.mnv, 0);
            for (int32_t f : r.feats)
                u->pwrs.add(f, false);
            std::vector<atk_info_t> trained;
            u_atk_info(trained, *u, r.mnv, 0);
            ASSERT_FALSE(plain.empty()) << r.mnv;
            ASSERT_FALSE(trained.empty()) << r.mnv;
            EXPECT_EQ(trained.front().atk - plain.front().atk, r.bonus) << "maneuver " << r.mnv;
        }
    });
}

TEST(BattleWiring, ItemStatisticsReachTheBattleRules)
{
    in_started_game([] {
        btl_scope_t b(field);
        unit_t& a = put_bld(b, bld_warrior, 1, {1, 1});
        unit_t& t = put_bld(b, bld_mage, 0, {2, 1});
        const act_t& strike = *pwr_by_id(a.atk_act()).as_act();
        // Blurring: the concealment statistic is the miss chance of attacks on the unit.
        EXPECT_EQ(act_concealment(strike, a, t), 0);
        t.drv[drv_miss_chance] = 30;
        EXPECT_EQ(act_concealment(strike, a, t), 30);
        // The Uncanny Dodge item (item effect 93) keeps the guard of a unit caught flat-footed.
        t.conds.flags |= cf_no_dex_def;
        EXPECT_TRUE(u_off_guard(t));
        t.itm_effs.push_back(93);
        EXPECT_FALSE(u_off_guard(t));
    });
}

TEST(BattleWiring, ClassRestrictedRobesFitOnlyTheirClasses)
{
    in_started_game([] {
        // The robes 96 to 99 are for the classes of "_clss_robe": mage 3, minstrel 11, sorcerer 12.
        const struct {
            int32_t bld, item;
            bool ok;
        } rows[] = {
            {bld_mage, 96, true},     {bld_minstrel, 99, true}, {bld_warrior, 96, false},
            {bld_priest, 97, false},  {bld_warrior, 68, true},
        };
        for (const auto& r : rows) {
            const std::unique_ptr<unit_t> u = unit_t::from_bld(r.bld, 0, 0, Str(u"Tess"), Str(), Str());
            EXPECT_EQ(u->cls_ok_for_itm(itm2_t(r.item, 1)), r.ok) << "build " << r.bld << ", item " << r.item;
        }
    });
}

TEST(BattleWiring, PanicDropsTheWeaponsAndCalmPicksThemUp)
{
    in_started_game([] {
        btl_scope_t b(field);
        unit_t& u = put_bld(b, bld_warrior, 0, {1, 1});
        const int32_t wpn = 33;  // a longsword in the main hand
        u.eqpts.eqps[0] = itm2_t(wpn, 1);
        cond_app_t panic;
        panic.set_dur(32, nullptr, 0, 3, cif_own_roll, 0);  // Panicked, its save already lost
        panic.apply(u);
        ASSERT_TRUE(u.conds.has(32));
        EXPECT_EQ(u.eqpts.eqps[0].id, 0);
        EXPECT_EQ(u.eqpts.dropped[0].id, wpn);
        u.conds.end(32, 0);
        EXPECT_EQ(u.eqpts.eqps[0].id, wpn);
    });
}

TEST(BattleWiring, MonstersDropTheItemsOfTheirLootTable)
{
    in_started_game([] {
        const game_mode_t mode = game_mode;
        game_mode = gm_adv;
        // Two of each monster; the drops of their loot tables ("item/chance,least,greatest").
        const struct {
            int32_t mon, item, least, most;
        } rows[] = {{23, 8432, 4, 8}, {21, 8431, 2, 2}};
        for (const auto& r : rows) {
            enc_spec_t enc;
            enc.add_grp(r.mon, 10, 2);
            int32_t n = 0;
            for (const itm2_t& it : adv_spoils(enc).itms)
                if (it.id == r.item)
                    n += it.cnt;
            EXPECT_GE(n, r.least) << "monster " << r.mon;
            EXPECT_LE(n, r.most) << "monster " << r.mon;
        }
        game_mode = mode;
    });
}

// Statistics rows of the damage by source and the kills, as the report names them.
constexpr int32_t bs_kills = 8, bs_deaths = 13, bs_all = 15, bs_wpn = 16, bs_mle = 17, bs_rng = 18, bs_spl = 19,
                  bs_othr = 25;

TEST(BattleWiring, DamageIsCountedUnderItsSourceAndTheKillForTheKiller)
{
    in_started_game([] {
        btl_stats_sides_clear();
        btl_scope_t b(field);
        unit_t& fighter = put_bld(b, bld_warrior, 0, {1, 1});
        unit_t& mage = put_bld(b, bld_mage, 0, {1, 3});
        unit_t& foe = put_bld(b, bld_warrior, 1, {2, 1});
        // The rules report to the statistics only while a battle is on screen.
        const auto kept_scene = btl_hooks().scene_current;
        btl_hooks().scene_current = [] { return true; };
        // Blows until one lands; then the darts, which never miss, on a foe they finish.
        for (unit_t* u : {&fighter, &mage, &foe}) {
            u->recalc();
            u->hp = u->drv[drv_max_hp];
        }
        for (int i = 0; i < 12 && fighter.btl_stats[0][bs_all] == 0; ++i)
            btl_run_order(fighter, btl_order_t{2, 0, 2, 1, 0});
        foe.hp = 1;
        btl_run_order(mage, btl_order_t{705, 0, 2, 1, 0});  // Force Darts
        btl_hooks().scene_current = kept_scene;
        areas_free_all();

        // Each source row either holds the unit's whole damage (T, above 0) or nothing; the rolls
        // of the darts follow the generator's state, so amounts are not fixed here.
        constexpr int64_t T = -1;
        const struct {
            const char* who;
            const unit_t& u;
            int64_t wpn, mle, rng, spl, othr, kills, deaths;
        } rows[] = {
            {"fighter", fighter, T, T, 0, 0, 0, 0, 0},
            {"mage", mage, 0, 0, 0, T, 0, 1, 0},
            {"foe", foe, 0, 0, 0, 0, 0, 0, 1},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.who);
            for (int block = 0; block < 2; ++block) {
                const auto& s = r.u.btl_stats[size_t(block)];
                const int64_t all = s[bs_all];
                const bool dealt = r.wpn == T || r.spl == T;
                if (dealt)
                    EXPECT_GT(all, 0);
                else
                    EXPECT_EQ(all, 0);
                const auto want = [all](int64_t v) { return v == T ? all : v; };
                EXPECT_EQ(s[bs_wpn], want(r.wpn));
                EXPECT_EQ(s[bs_mle], want(r.mle));
                EXPECT_EQ(s[bs_rng], want(r.rng));
                EXPECT_EQ(s[bs_spl], want(r.spl));
                EXPECT_EQ(s[bs_othr], want(r.othr));
                EXPECT_EQ(s[bs_kills], r.kills);
                EXPECT_EQ(s[bs_deaths], r.deaths);
            }
        }
        // The party's total is the sum of its members' sources.
        const auto& pty = btl_stats_pty()[0];
        EXPECT_EQ(pty[bs_wpn], fighter.btl_stats[0][bs_wpn]);
        EXPECT_EQ(pty[bs_spl], mage.btl_stats[0][bs_spl]);
        EXPECT_EQ(pty[bs_othr], 0);
        btl_stats_sides_clear();
    });
}

TEST(BattleWiring, AnAlliesOnlySongTakesHoldOnAlliesAndNeverOnFoes)
{
    in_started_game([] {
        // The Song of Courage: its condition is the power id + 1000.
        for (int32_t song : {1082}) {
            SCOPED_TRACE(song);
            btl_scope_t b(field);
            unit_t& singer = put_bld(b, bld_minstrel, 0, {1, 1});
            unit_t& ally = put_bld(b, bld_warrior, 0, {2, 1});
            unit_t& foe = put_bld(b, bld_warrior, 1, {2, 2});
            singer.pwrs.add(song, false);
            singer.recalc();
            btl_run_order(singer, btl_order_t{song, 0, 2, 1, 0});
            EXPECT_TRUE(ally.conds.has(song + 1000)) << "the ally hears the song";
            EXPECT_FALSE(foe.conds.has(song + 1000)) << "the foe does not";
            areas_free_all();
        }
    });
}

}  // namespace battle_wiring_test
