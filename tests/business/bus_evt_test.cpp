// Business events: the event gold, the roll and its bounds, starting (flags, house rules, extra
// events), every choice code, the attack check, skill options, records rolled from their seeds,
// continuation, monthly ageing and the events text, with the bad data the tables may hold.
#include "business/bus_evt.h"
#include "business/bus_evt_dlg.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "base/game_cmd.h"
#include "base/snippet.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_light.h"
#include "battle_ui/btl_runner.h"
#include "gui/log.h"
#include "maps/geo.h"
#include "support/hook_census_gen.h"
#include "units/make/u_encounter_units.h"
#include "units/save/u_game_vars.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"
#include "bus_fixture.h"
#include "sheets/tip_hooks.h"
#include "world/wld_clock.h"

namespace bus_evt_test {

std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

class BusEvt : public BusTest {
protected:
    void SetUp() override
    {
        BusTest::SetUp();
        add_type(1, 1, 2, 1);
        b = &add_bus(1);
        bus_evt_hooks().choose = [this](const Str&, const Str& text, const std::vector<Str>& opts, const Str&) {
            chooser_text = u8s(text);
            opt_texts.clear();
            for (const Str& o : opts)
                opt_texts.push_back(u8s(o));
            return pick;
        };
    }
    // The d20 the generator will give next, without taking it.
    static int32_t peek_d20()
    {
        const uint32_t s = crt_state();
        const int32_t r = roll_d20();
        crt_srand(s);
        return r;
    }
    bus_t* b = nullptr;
    int32_t pick = 0;
    std::string chooser_text;
    std::vector<std::string> opt_texts;
};

// Base 100 x 5 (skill and upgrades below 6): the percentage moves by -2..+2.
TEST_F(BusEvt, EventGoldOfAPercentage)
{
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        crt_srand(seed);
        const int32_t g = bus_evt_gold(*b, 30);
        EXPECT_TRUE(g >= 140 && g <= 160) << g;
        seen.insert(g);
        crt_srand(seed);
        const int32_t h = bus_evt_gold(*b, 100);
        EXPECT_TRUE(h >= 490 && h <= 510) << h;
    }
    EXPECT_EQ(seen, (std::set<int32_t>{140, 145, 150, 155, 160}));
    b->ups = 10;
    crt_srand(3);
    const int32_t g = bus_evt_gold(*b, 100);
    EXPECT_TRUE(g >= 980 && g <= 1020) << "upgrades 10 give the factor 10: " << g;
    b->ups = INT32_MAX;
    EXPECT_EQ(bus_evt_gold(*b, INT32_MAX), INT32_MAX);
    EXPECT_EQ(bus_evt_gold(*b, INT32_MIN), INT32_MIN);
}

// Outside any site (-2), few upgrades on a small business (-2): the roll is d20 - 4, kept in 1..3.
TEST_F(BusEvt, TheRollPicksAnIdKeptWithinTheTable)
{
    for (int32_t id = 1; id <= 3; ++id)
        add_evt(id, id, 1);
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed < 80; ++seed) {
        b->evts.clear();
        crt_srand(seed);
        const int32_t want = std::clamp(peek_d20() - 4, 1, 3);
        bus_evt_roll(*b, false);
        ASSERT_EQ(b->evts.size(), 1u);
        EXPECT_EQ(b->evts[0].id, want) << seed;
        seen.insert(want);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(BusEvt, StandingMovesTheRoll)
{
    for (int32_t id = 1; id <= 40; ++id)
        add_evt(id, 1, 1);
    struct row_t {
        int32_t loc, ups, sz, pss, pfs, c;
    } rows[] = {
        {0, 0, 1, 0, 0, -4},   {0, 0, 3, 0, 0, -2},  {0, 21, 1, 0, 0, 0},   {0, 10, 1, 0, 0, -2},
        {0, 21, 1, 3, 0, 1},   {0, 21, 1, 3, 3, -1}, {0, 21, 1, 0, 2, 0},   {8888, 21, 1, 0, 0, 2},
    };
    for (const row_t& r : rows) {
        b->loc = r.loc, b->ups = r.ups, b->sz = r.sz, b->pss = r.pss, b->pfs = r.pfs;
        for (uint32_t seed = 1; seed < 10; ++seed) {
            b->evts.clear();
            crt_srand(seed);
            const int32_t want = peek_d20() + r.c;
            bus_evt_roll(*b, false);
            ASSERT_EQ(b->evts.size(), 1u);
            EXPECT_EQ(b->evts[0].id, std::max(want, 1)) << r.loc << " " << r.ups << " " << r.pss << " " << r.pfs;
        }
    }
}

TEST_F(BusEvt, NothingStartsWithoutEventsOrAtAnIdleBusiness)
{
    bus_evt_roll(*b, true);
    EXPECT_TRUE(b->evts.empty());
    add_evt(1, 2, 3);
    for (int32_t f : {bus_f_rdy, bus_f_stp}) {
        b->flags = f;
        bus_evt_roll(*b, false);
        EXPECT_TRUE(b->evts.empty());
    }
    b->flags = 0;
    b->uid = 0;
    bus_evt_roll(*b, false);
    EXPECT_TRUE(b->evts.empty());
}

TEST_F(BusEvt, StartFlagsAndHouseRules)
{
    add_evt(1, 2, 3, bus_evt_f_never);
    add_evt(2, 2, 3, bus_evt_f_once);
    add_evt(3, 2, 3, 0, {-1});
    add_evt(4, 2, 0);  // lasts no month: never stored
    bus_evt_start(*b, 1);
    EXPECT_TRUE(b->evts.empty());
    bus_evt_start(*b, 2);
    bus_evt_start(*b, 2);
    EXPECT_EQ(b->evts.size(), 1u) << "flag 0x40: not twice at once";
    bus_evt_start(*b, 4);
    EXPECT_EQ(b->evts.size(), 1u);
    hr_bus_evts_intr = 0;
    bus_evt_start(*b, 3);
    EXPECT_EQ(b->evts.size(), 1u) << "choices need the interactive rule";
    hr_bus_evts_auto = 0;
    hr_bus_evts_intr = 1;
    b->evts.clear();
    bus_evt_start(*b, 2);
    EXPECT_TRUE(b->evts.empty()) << "automatic events need the automatic rule";
    bus_evt_start(*b, 3);
    EXPECT_EQ(b->evts.size(), 1u);
}

TEST_F(BusEvt, AnUndefinedIdStartsAnEmptyEventThatIsNotStored)
{
    add_evt(1, 2, 3);
    add_evt(5, 2, 3);
    bus_cfg = 1 << 8;
    bus_evt_start(*b, 3);
    EXPECT_TRUE(b->evts.empty());
    EXPECT_EQ(boxes.size(), 1u) << "the notice still shows when the option asks for it";
    EXPECT_EQ(pictures.back(), "misc/bus_evt_3");
}

// Gold effects of an event that takes effect: 100 x 5 base; repairs 10 %, loss 20 %, extra 40 %.
TEST_F(BusEvt, GoldEffectsWithoutACheck)
{
    bus_evt_t& e = add_evt(1, -2, 2);
    e.rpr = 10, e.loss = 20, e.ex_g = 40;
    plyr_pty().gold = 10;
    bus_cfg = 1 << 14;
    bus_evt_start(*b, 1);
    const double change = plyr_pty().gold - 10;
    EXPECT_TRUE(change >= 190 - 52 - 104 && change <= 210 - 48 - 96) << change;
    EXPECT_EQ(b->get_g, 0) << "effects are not purchases";
    ASSERT_EQ(b->evts.size(), 1u);
    std::string log;
    for (const std::string& l : logs)
        log += l + "\n";
    for (const char* piece : {"Repairs", "Extra takings", "Monthly profit modifier", "month 1 of 2"})
        EXPECT_NE(log.find(piece), std::string::npos) << piece << "\n" << log;
    EXPECT_EQ(log.find("<hr2>"), std::string::npos) << log;

    // A big loss takes the gold below 0: effects are made without a check.
    b->evts.clear();
    e.rpr = e.ex_g = 0;
    e.loss = 1000;
    plyr_pty().gold = 100;
    bus_evt_start(*b, 1);
    EXPECT_LT(plyr_pty().gold, 0);
}

TEST_F(BusEvt, EveryChoiceCode)
{
    struct row_t {
        int32_t code;
        int32_t battle;        // the battle's result code
        int32_t res;           // 0 effect, 1 averted, 2 third outcome
        int32_t cost_pct;      // event gold taken as a cost
        int32_t ras, rep;
        const char* outcome;
    } rows[] = {
        {bus_act_none, 0, 0, 0, 0, 0, "It takes effect."},
        {bus_act_rfs, 0, 2, 0, 0, 0, "It is paid off."},
        {bus_act_atk, 2, 1, 0, 0, 0, "It is averted."},
        {bus_act_atk, 3, 0, 0, 0, 0, "It takes effect."},
        {bus_act_hire, 0, 1, 30, 0, 0, "It is averted."},
        {bus_act_pay, 0, 1, 30, 0, 0, "It is averted."},
        {bus_act_invs, 0, 0, 30, 0, 0, "It takes effect."},
        {bus_act_pay_pr, 0, 2, 10, 0, 0, "It is paid off."},
        {bus_act_pay_inc, 0, 1, 0, 10, 0, "It is averted."},
    };
    for (const row_t& r : rows) {
        b->evts.clear();
        b->get_g = 0;
        b->ras = 0;
        bus_evt_t& e = add_evt(1, -3, 2, 0, {r.code});
        e.loss = 100;  // 500 on taking effect
        bus_evt_hooks().battle = [&](const enc_spec_t&) {
            EXPECT_EQ(game_vars().auto_life, 1) << "fallen members come back after this battle";
            return r.battle;
        };
        plyr_pty().gold = 10000;
        bus_evt_start(*b, 1);
        // A cost is a purchase of the business; the loss comes on top when the event takes effect.
        const int32_t cost = -b->get_g;
        if (r.cost_pct)
            EXPECT_TRUE(cost >= 5 * (r.cost_pct - 2) && cost <= 5 * (r.cost_pct + 2)) << r.code << " cost " << cost;
        else
            EXPECT_EQ(cost, 0) << r.code;
        const double loss = 10000 - plyr_pty().gold - cost;
        if (r.res == 0)
            EXPECT_TRUE(loss >= 490 && loss <= 510) << r.code << " loss " << loss;
        else
            EXPECT_EQ(loss, 0) << r.code;
        EXPECT_EQ(b->ras, r.ras) << r.code;
        EXPECT_EQ(b->evts.size(), r.res == 1 ? 0u : 1u) << r.code;
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().find(r.outcome), std::string::npos) << r.code << ": " << boxes.back();
        EXPECT_EQ(chooser_text.find("<hr2>"), std::string::npos) << "the box shows the text without its rule";
        if (r.cost_pct)
            EXPECT_NE(opt_texts[0].find("(<c=#ffee3366>"), std::string::npos) << opt_texts[0];
    }
    EXPECT_EQ(plyr_pty().rep, 0);
}

// The battle seam empty: the fight of an event goes to the battle runner itself (its map, scene and
// monsters stood in). Against monsters made fallen the battle is won at once, so the event is
// averted; a party with nobody standing loses at once, so it takes effect. Either way the setting that raises fallen
// members is put back.
TEST_F(BusEvt, TheFightIsTheBattleRunnersOwn)
{
    hook_state_guard_t hooks;
    bus_evt_hooks().battle = nullptr;
    battle_bind();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    struct keep_t {
        int32_t wins = plyr_pty().wins, src = btl_src, light = btl_light, life = game_vars().auto_life;
        ~keep_t()
        {
            btl_st_reset();
            log_reset();
            game_cmd_queue_clear();
            plyr_pty().wins = wins;
            btl_src = src;
            btl_light = light;
            game_vars().auto_life = life;
        }
    } keep;
    btl_st_reset();
    game_cmd_queue_clear();
    std::vector<std::string> ends;
    int32_t enemy_hp = 0;
    enc_unit_maker() = [&enemy_hp](int32_t mon, int32_t lv) {
        auto u = std::make_unique<unit_t>();
        u->btl.side = 1;
        u->hp = enemy_hp;
        u->drv[drv_max_hp] = 10;
        u->mon = mon;
        u->lv = lv;
        return u;
    };
    btl_run_hooks_t& r = btl_run_hooks();
    r.music = [](const char16_t*) {};
    r.build_map = [](loc_map_t& map, int32_t, const btl_map_req_t&) { map.resize({8, 8}, 0); };
    r.scene_enter = [](base_tmap_t&) {};
    r.scene_clear_map = [] {};
    r.victory = [&](const enc_spec_t&) { ends.push_back("victory"); };
    r.defeat = [&](const enc_spec_t&) { ends.push_back("defeat"); };
    game_vars().auto_life = 0;
    struct row_t {
        const char* what;
        bool standing;
        const char* end;      // the runner's end shown
        const char* outcome;
        size_t evts;
    } rows[] = {
        {"the enemy fallen", true, "victory", "It is averted.", 0},
        {"nobody standing", false, "defeat", "It takes effect.", 1},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.what);
        b->evts.clear();
        ends.clear();
        boxes.clear();
        bus_evt_t& e = add_evt(1, -3, 2, 0, {bus_act_atk});
        e.loss = 100;
        mgr->hp = row.standing ? 10 : -20;
        enemy_hp = row.standing ? -20 : 10;
        plyr_pty().gold = 10000;
        bus_evt_start(*b, 1);
        EXPECT_EQ(ends, std::vector<std::string>{row.end});
        EXPECT_EQ(b->evts.size(), row.evts);
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().find(row.outcome), std::string::npos) << boxes.back();
        EXPECT_EQ(game_vars().auto_life, 0);
        EXPECT_EQ(btl_src, 11) << "a business's battle";
        game_cmd_queue_clear();
    }
    mgr->hp = 10;
}

TEST_F(BusEvt, NoChoiceAndRefusalThatCostsReputation)
{
    bus_evt_t& e = add_evt(1, -3, 2, bus_evt_f_rfs_rep, {bus_act_none, bus_act_rfs});
    e.loss = 100;
    pick = 1;
    plyr_pty().rep = 5;
    bus_evt_start(*b, 1);
    EXPECT_EQ(plyr_pty().rep, 4);
    EXPECT_NE(opt_texts[1].find("ico/rep"), std::string::npos) << opt_texts[1];
    EXPECT_EQ(plyr_pty().gold, 1000) << "refusing takes no gold effects";
    pick = -1;  // the box closed without a choice: do nothing
    b->evts.clear();
    bus_evt_start(*b, 1);
    EXPECT_LT(plyr_pty().gold, 1000);
    EXPECT_EQ(b->evts.size(), 1u);
}

// A skill option at party level 1: DC 1 / 5 + 1 + 9 = 10 and the spread; a total of 0 has 55 %.
TEST_F(BusEvt, SkillOptionsAndTheirSpread)
{
    add_evt(1, -3, 2, 0, {5});
    rc::dc_amp = 0;
    bus_evt_start(*b, 1);
    ASSERT_EQ(opt_texts.size(), 1u);
    EXPECT_NE(opt_texts[0].find("55%"), std::string::npos) << opt_texts[0];
    EXPECT_NE(opt_texts[0].find("Use a skill"), std::string::npos);

    // A negative spread from the data is taken by its size: DCs 7..13, chances 40..70 %.
    rc::dc_amp = -3;
    std::set<std::string> chances;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        crt_srand(seed);
        b->evts.clear();
        bus_evt_start(*b, 1);
        const std::string& t = opt_texts.at(0);
        const size_t pct = t.find('%');
        ASSERT_NE(pct, std::string::npos);
        const int32_t v = std::stoi(t.substr(t.rfind('>', pct) + 1));
        EXPECT_TRUE(v >= 40 && v <= 70) << v;
        chances.insert(t.substr(t.rfind('>', pct) + 1, pct - t.rfind('>', pct) - 1));
    }
    EXPECT_EQ(chances.size(), 7u);
}

TEST_F(BusEvt, SkillUseDecidesAndTheCostlySkillPays)
{
    add_evt(1, -3, 2, 0, {fid::skl_skl_bribe});
    rc::dc_amp = 0;
    int32_t averted = 0, took = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        crt_srand(seed);
        b->evts.clear();
        b->get_g = 0;
        plyr_pty().gold = 1000;
        bus_evt_start(*b, 1);
        EXPECT_TRUE(b->get_g >= -60 && b->get_g <= -40) << "10 % of the event gold: " << b->get_g;
        EXPECT_EQ(plyr_pty().gold, 1000 + b->get_g);
        (b->evts.empty() ? averted : took) += 1;
    }
    EXPECT_GT(averted, 0);
    EXPECT_GT(took, 0);
}

TEST_F(BusEvt, AnAttackIsDecidedByTheOpposedCheck)
{
    bus_evt_t& e = add_evt(1, -3, 1);
    e.atk = 1;
    e.loss = 100;
    e.acts = {bus_act_none};  // an attack offers no choice
    int32_t averted = 0, took = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        crt_srand(seed);
        // The record takes a seed, rolls under it and reseeds from the number drawn next; then the
        // attacker's A = D + rand() % 11 with D = 0, and the two d20s.
        const uint32_t s = crt_state();
        crt_rand();
        crt_srand(static_cast<uint32_t>(crt_rand()));
        const int32_t a = crt_rand() % 11;
        const int32_t na = roll_d20(), nd = roll_d20();
        crt_srand(s);
        b->evts.clear();
        opt_texts.clear();
        plyr_pty().gold = 1000;
        bus_evt_start(*b, 1);
        const bool fails = a + na < nd;
        EXPECT_EQ(b->evts.empty(), fails) << seed;
        EXPECT_EQ(plyr_pty().gold == 1000, fails) << seed;
        EXPECT_TRUE(opt_texts.empty());
        (fails ? averted : took) += 1;
    }
    EXPECT_GT(averted, 0);
    EXPECT_GT(took, 0);
}

TEST_F(BusEvt, ExtraEventsStartInTheSamePassOnly)
{
    add_evt(1, -2, 2, bus_evt_f_ext);
    add_evt(2, -1, 2, bus_evt_f_ext);
    bus_db().pr_ext_evts = {2};
    bus_evt_start(*b, 1);
    EXPECT_EQ(bus_ext_evts(), (std::vector<int32_t>{2}));

    // The roll starts 1 or 2, whose extra 2 follows; the extra's own extra waits unstarted.
    b->evts.clear();
    bus_evt_roll(*b, false);
    ASSERT_EQ(b->evts.size(), 2u);
    EXPECT_EQ(b->evts[1].id, 2);
    EXPECT_EQ(bus_ext_evts(), (std::vector<int32_t>{2, 2}));

    // An empty extra list draws nothing.
    bus_db().pr_ext_evts.clear();
    bus_ext_evts().clear();
    b->evts.clear();
    bus_cfg = 1 << 14;
    bus_evt_start(*b, 1);
    EXPECT_EQ(b->evts.size(), 1u);
    EXPECT_TRUE(bus_ext_evts().empty());
    EXPECT_FALSE(any_has(logs, "More trouble follows"));
}

TEST_F(BusEvt, RecordsRollFromTheirSeedAndLeaveTheSequenceAlone)
{
    bus_evt_t& e = add_evt(1, -204, 103);
    e.d = Str(u"A {red|blue|green} cart.");
    e.inc = -1;
    bus_evt_rec_t r;
    r.id = 1;
    r.seed = 0;  // a seed of 0 is a seed, not the clock
    r.months = 3;
    bus_evt_rec_roll(r);
    const bus_evt_rec_t first = r;
    EXPECT_TRUE(first.dur >= 1 && first.dur <= 3) << first.dur;
    EXPECT_TRUE(first.mod >= -8 - 3 && first.mod <= -2 - 3) << first.mod;
    EXPECT_TRUE(u8s(first.text) == "A red cart." || u8s(first.text) == "A blue cart." || u8s(first.text) == "A green cart.");
    for (uint32_t s : {1u, 99u}) {
        crt_srand(s);
        bus_evt_rec_roll(r);
        const int after = crt_rand();
        EXPECT_EQ(r.mod, first.mod);
        EXPECT_EQ(r.dur, first.dur);
        EXPECT_EQ(u8s(r.text), u8s(first.text));
        // The generator was reseeded from the number drawn first, whatever the record's seed.
        crt_srand(s);
        const int kept = crt_rand();
        crt_srand(static_cast<uint32_t>(kept));
        EXPECT_EQ(after, crt_rand());
    }
    // An absurd month count from a save neither stalls nor wraps.
    r.months = INT32_MAX;
    bus_evt_rec_roll(r);
    EXPECT_EQ(r.mod, INT32_MIN);
    e.inc = -199;
    bus_evt_rec_roll(r);
    EXPECT_EQ(r.mod, INT32_MIN);
}

TEST_F(BusEvt, MonthlyAgeingEndsPhasesAndMergesPermanents)
{
    bus_evt_t& two = add_evt(1, -2, 2);
    two.p2_prf = 5, two.p2_dur = 1;
    add_evt(2, -1, 1);
    add_evt(3, 3, 6, bus_evt_f_prf3 | bus_evt_f_good);
    add_evt(4, 2, -1);
    auto rec = [](int32_t id, int32_t seed) {
        bus_evt_rec_t r;
        r.id = id;
        r.seed = seed;
        bus_evt_rec_roll(r);
        return r;
    };
    b->evts = {rec(1, 7), rec(2, 8), rec(3, 9), rec(4, 10), rec(4, 11)};
    b->pss = 2;
    bus_evts_monthly(*b);
    // Event 2 ran its month; the permanent pair merged into one record worth 2 + 2.
    ASSERT_EQ(b->evts.size(), 3u);
    EXPECT_EQ(b->evts[0].id, 1);
    EXPECT_EQ(b->evts[0].months, 1);
    EXPECT_EQ(b->evts[2].id, 4);
    EXPECT_EQ(b->evts[2].pmt, 4);
    EXPECT_EQ(b->evts[1].good, 1);
    bus_evts_monthly(*b);
    // Event 1 entered its second phase: rolled again with the second phase's codes.
    EXPECT_EQ(b->evts[0].phase, 1);
    EXPECT_EQ(b->evts[0].months, 0);
    EXPECT_EQ(b->evts[0].mod, 5);
    EXPECT_EQ(b->evts[0].dur, 1);
    bus_evts_monthly(*b);
    // The second phase ran out, the good months reached three.
    ASSERT_EQ(b->evts.size(), 1u);
    EXPECT_EQ(b->evts[0].pmt, 4);

    // A business that does not operate keeps its events as they are.
    b->evts = {rec(2, 8)};
    b->flags = bus_f_stp;
    bus_evts_monthly(*b);
    EXPECT_EQ(b->evts.size(), 1u);
    EXPECT_EQ(b->evts[0].months, 0);
}

TEST_F(BusEvt, ContinuationOfPassiveAndChoiceEvents)
{
    add_evt(1, -2, 3, bus_evt_f_passive, {5});
    add_evt(2, -2, 3, 0, {bus_act_pay});
    bus_evt_rec_t p, c;
    p.id = 1, p.seed = 1;
    c.id = 2, c.seed = 2;
    bus_evt_rec_roll(p);
    bus_evt_rec_roll(c);
    // A passive event only adds its effect lines: no choice, no box unless the option asks.
    EXPECT_TRUE(bus_evt_continue(*b, p));
    EXPECT_TRUE(opt_texts.empty());
    EXPECT_TRUE(boxes.empty());
    bus_cfg = 1 << 9;
    EXPECT_TRUE(bus_evt_continue(*b, p));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("month 1 of"), std::string::npos) << boxes[0];
    // Choosing again: paying averts it, so it goes.
    EXPECT_FALSE(bus_evt_continue(*b, c));
    EXPECT_EQ(opt_texts.size(), 1u);

    // The roll continues first: the paid-off record goes, the new one (paid too) is not stored.
    bus_db().evts.erase(1);
    b->evts = {c};
    bus_evt_roll(*b, false);
    EXPECT_EQ(b->evts.size(), 1u) << "without continuing, the record stays";
    bus_evt_roll(*b, true);
    EXPECT_TRUE(b->evts.empty());
}

TEST_F(BusEvt, EventsText)
{
    add_evt(1, 0, 0, bus_evt_f_good).n = Str(u"Fair");
    add_evt(2, 0, 0, bus_evt_f_prf3).n = Str(u"Slow");
    bus_evt_rec_t a, p;
    a.id = 1, a.months = 1, a.dur = 3, a.mod = 2;
    p.id = 2, p.good = 1, p.dur = -1, p.pmt = -4;
    b->evts = {a, p};
    const std::string t = u8s(bus_evts_text(b->evts));
    EXPECT_NE(t.find("Events (2)"), std::string::npos) << t;
    EXPECT_NE(t.find("<c=#ff66ee99>Fair</c>"), std::string::npos) << t;
    EXPECT_NE(t.find(" 2/3<ico=ico/clock>"), std::string::npos) << t;
    EXPECT_NE(t.find("<c=#ffee3366>Slow</c>"), std::string::npos) << t;
    EXPECT_NE(t.find(" 1/3<ico=ico/clock>"), std::string::npos) << t;
    EXPECT_NE(t.find("bus_prf_pnt"), std::string::npos) << t;
    EXPECT_EQ(t.find(" 1<ico=ico/clock>"), std::string::npos) << "a permanent record shows no months: " << t;
    const tip_hooks_t keep = tip_hooks();
    bus_evt_bind();
    EXPECT_EQ(u8s(tip_hooks().bus_evts_tip(b->id)), t) << "the link of a business's events";
    EXPECT_EQ(u8s(tip_hooks().bus_evts_tip(b->id + 1)), "");
    tip_hooks() = keep;
}

}  // namespace bus_evt_test
