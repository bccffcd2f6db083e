// Monthly settlement: the multiplier over size, capital and risk, every term of the profit
// modifier with its line, aid, the three modes on operating, idle, closed and unmanned businesses,
// refused payments, products, costs, and sums at the int32 limits.
#include "business/bus_settlement.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/mk_state.h"
#include "bus_fixture.h"
#include "story/npcs.h"
#include "support/hook_census_gen.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"
#include "app/ani.h"
#include "units/powers/u_pwrs.h"

namespace bus_stl_test {

std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

TEST(BusPrfMult, OverSizeCapitalAndRisk)
{
    // Size sets the base: 100 up to size 1, 300 at 2, 1000 from 3 on. Capital adds 10 percent at 2
    // and 20 from 3 on, while risk takes off 10 at 1 and adds 10 from 3 on. So 3, 3, 3 gives 1000
    // x 130 / 100 = 1300, and values out of range act like the nearest end.
    struct row_t {
        int32_t size, cap, rsk, mult;
    } rows[] = {
        {2, 2, 3, 360},   // the worked example: 300 x 120 / 100
        {1, 1, 1, 90},    {1, 0, 0, 100},  {0, 3, 1, 110},   {1, 2, 2, 110},
        {2, 1, 2, 300},   {2, 3, 0, 360},  {2, 1, 3, 330},   {3, 1, 2, 1000},
        {3, 3, 3, 1300},  {5, 2, 1, 1000}, {-1, 9, 9, 130},  {3, 1, 1, 900},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(bus_prf_mult(r.size, r.cap, r.rsk), r.mult) << r.size << " " << r.cap << " " << r.rsk;
}

using BusStl = BusTest;

// The modifier of the plain business (skill 0, full time +2, no town -10) is -8; each row changes
// one thing and expects its line and the new total.
TEST_F(BusStl, EveryModifierTermWithItsLine)
{
    // set changes the fresh business or the shared tables, line must appear in the breakdown, and
    // mod is the whole total, including the plain -8.
    struct row_t {
        const char* what;
        std::function<void(BusStl&, bus_t&)> set;
        std::string line;
        int64_t mod;
    };
    const std::vector<row_t> rows = {
        {"plain", [](BusStl&, bus_t&) {}, "<c=#fff8f8ee>+0</c>\tBusiness skill\n", -8},
        {"full time", [](BusStl&, bus_t&) {}, "<c=#ff66ee99>+2</c>\tFull-time manager\n", -8},
        {"part time", [](BusStl&, bus_t& b) { b.flags |= bus_f_part; },
         "<c=#ffee3366>-8</c>\tPart time\n", -18},
        {"part time, skill covered",
         [](BusStl& t, bus_t& b) {
             // A specialist of the business's own skill cancels the part-time -8 and weighs +2
             // itself, so the total is -10 + 2 = -8.
             b.flags |= bus_f_part;
             t.set_spcs(b, {{5, 1, 0}});
         },
         "<c=#ff66ee99>+2</c>\tSpecialists\n", -8},
        {"top", [](BusStl&, bus_t& b) { b.flags |= bus_f_top; }, "<c=#ff66ee99>+2</c>\tTop configuration\n", -6},
        {"top bought", [](BusStl&, bus_t& b) { b.flags |= bus_f_top2; }, "\tTop configuration\n", -6},
        {"mobile", [](BusStl&, bus_t& b) { b.flags |= bus_f_mob; }, "<c=#ffee3366>-2</c>\tMobile\n", -10},
        {"small", [](BusStl&, bus_t& b) { b.sz = 1; }, "<c=#ff66ee99>+1</c>\t", -7},
        {"large", [](BusStl&, bus_t& b) { b.sz = 3; }, "<c=#ffee3366>-4</c>\t", -12},
        {"low risk", [](BusStl&, bus_t&) { bus_db().tps[1].rsk = 1; }, "<c=#ff66ee99>+1</c>\tLow risk\n", -7},
        {"high risk", [](BusStl&, bus_t&) { bus_db().tps[1].rsk = 3; }, "<c=#ffee3366>-4</c>\tHigh risk\n", -12},
        {"upgrades", [](BusStl&, bus_t& b) { b.ups = 7; }, "<c=#ff66ee99>+7</c>\tUpgrades\n", -1},
        {"losses", [](BusStl&, bus_t& b) { b.pfs = 3; }, "<c=#ffee3366>-3</c>\tLoss-making months in a row\n", -11},
        {"competition elsewhere",
         [](BusStl& t, bus_t&) { t.add_bus(1).loc = 7; }, "<c=#ffee3366>-1</c>\tCompetition\n", -9},
        {"competition here", [](BusStl& t, bus_t&) { t.add_bus(1); }, "<c=#ffee3366>-4</c>\tLocal competition\n", -13},
        {"other skill is no competition", [](BusStl& t, bus_t&) { t.add_bus(1).skl = 6; }, "", -8},
        {"secondary skills",
         [](BusStl& t, bus_t& b) {
             // The specialist has another profession and weighs +1. The hook then reports 12 for
             // skill 6 and 9 for skill 7, which together earn just +1, so the total is -8 + 1 + 1
             // = -6.
             bus_db().tps[1].skls = {5, 6, 7};
             t.set_spcs(b, {{6, 1, 0}});
             bus_fol_hooks().best_skl = [](const std::vector<int32_t>&, int32_t s) { return s == 6 ? 12 : s == 7 ? 9 : 0; };
         },
         "<c=#ff66ee99>+1</c>\tSecondary skills\n", -6},
        {"survey", [](BusStl& t, bus_t&) { t.mgr->pwrs.add(1669, false); }, "<c=#ff66ee99>+3</c>\tBusiness survey\n", -5},
        {"guild", [](BusStl&, bus_t&) { guild_st().feas = {27, 4, 4}; }, "<c=#ff66ee99>+4</c>\t", -4},
        {"events",
         [](BusStl&, bus_t& b) {
             // The records carry the figures that count: -8 + 5 - 3 = -6. The 2 and -1 given to
             // add_evt do not enter the total.
             add_evt(3, 0, 2).n = Str(u"Boom");
             add_evt(4, 0, -1).n = Str(u"Slump");
             bus_evt_rec_t a, p;
             a.id = 3, a.mod = 5;
             p.id = 4, p.mod = 0, p.pmt = -3;  // a permanent record counts its own modifier
             b.evts = {a, p};
         },
         "<c=#ffee3366>-3</c>\tSlump\n", -6},
    };
    for (const row_t& r : rows) {
        // The rows change the type table, the guild's feats, the follower hooks and the manager's
        // powers, and some add a second business. All of it is put back before the next row, or
        // its total would be off.
        buss.clear();
        // The arguments are the type's id, capital, risk and size. Risk 2 and size 2 add nothing
        // to the modifier, which keeps the plain business at -8.
        add_type(1, 1, 2, 2);
        guild_st().feas.clear();
        no_followers();
        mgr->pwrs.remove(1669);
        bus_t& b = add_bus(1);
        // Some rows add another business while b is still in use, so buss has to keep its elements
        // in place when it grows.
        r.set(*this, b);
        bus_prf_t p;
        bus_prf_mod(b, p);
        EXPECT_EQ(p.mod, r.mod) << r.what;
        EXPECT_NE(u8s(p.brk).find(r.line), std::string::npos) << r.what << "\n" << u8s(p.brk);
        // Searching for an empty line succeeds on any text, so a row without a line needs this
        // check of its own: neither kind of competition may have counted.
        if (r.line.empty())
            EXPECT_EQ(p.hor_cpt + p.lcl_cpt, 0) << r.what;
    }
}

TEST_F(BusStl, CompetitionCountsBothWays)
{
    add_type(1, 1, 2, 2);
    bus_t& a = add_bus(1);
    bus_t& b = add_bus(1);
    // With the same place, each business is the other's only rival, and each must see the general
    // -1 as well as the local -4.
    a.loc = b.loc = 12;
    for (bus_t* x : {&a, &b}) {
        bus_prf_t p;
        bus_prf_mod(*x, p);
        EXPECT_EQ(p.hor_cpt, -1);
        EXPECT_EQ(p.lcl_cpt, -4);
    }
}

TEST_F(BusStl, AttackSkillTakesTheBetterBodyAbilityAndWeaponPowers)
{
    // Skill 10002 is the attack pseudo-skill, which draws on the manager's body abilities and
    // weapon powers.
    add_type(1, 1, 2, 2, {10002});
    // Of the two abilities set to 1 and 3 only the higher may count. Adding both would give +4.
    bus_t& b = add_bus(1);
    mgr->drv[drv_abi_mod + 0] = 1;
    mgr->drv[drv_abi_mod + 1] = 3;
    mgr->pwrs.add(30, false);
    mgr->pwrs.add(1574, false);
    mgr->pwrs.add(1573, false);
    // The count is set on the entry itself, because this power adds +1 for each time it was taken.
    mgr->pwrs.entry(1573).count = 3;
    bus_prf_t p;
    bus_prf_mod(b, p);
    const std::string brk = u8s(p.brk);
    // Dexterity +3, drill +1, legend +2, focus taken 3 times +3, on top of the plain -8.
    EXPECT_NE(brk.find("<c=#ff66ee99>+3</c>\tDex"), std::string::npos) << brk;
    EXPECT_NE(brk.find("+2</c>\tWeapon Legend"), std::string::npos) << brk;
    EXPECT_NE(brk.find("+3</c>\tWeapon Focus"), std::string::npos) << brk;
    EXPECT_EQ(brk.find("Weapon Mastery"), std::string::npos) << brk;
    // The skill value is a term of its own in the modifier. Taking it out leaves the plain -8 plus
    // the bonuses named above, 1 in all.
    EXPECT_EQ(p.mod - int64_t{bus_skl_value(b)}, -8 + 3 + 1 + 2 + 3);
}

TEST_F(BusStl, AidCountsAidesButTheBestAgainstTheSizeDifficulty)
{
    // The difficulty is 10 times the size. The highest value makes the roll and is no aide; each
    // of the others that reaches the difficulty with 10 plus its value adds 2. At size 2 the 12
    // rolls, 10 + 10 just makes it, and 10 + 9 and the manager's 10 + 0 do not.
    struct row_t {
        int32_t sz;
        bool part;
        std::vector<spc_t> spcs;
        int32_t aid;
    } rows[] = {
        {1, false, {}, 0},                               // the manager alone
        {1, false, {{5, 0, 0}}, 2},                      // manager 0 and a level 0: 10 + 0 reaches 10
        {1, false, {{5, 0, 0}, {5, 7, 0}}, 4},           // the level 7 makes the roll
        {1, false, {{6, 9, 0}}, 0},                      // another profession gives no value
        {1, true, {{5, 0, 0}}, 0},                       // a part-time manager is no aide
        {2, false, {{5, 9, 0}, {5, 10, 0}, {5, 12, 0}}, 2},  // only 10 + 10 reaches 20
        {3, false, {{5, 20, 0}, {5, 25, 0}}, 2},         // 10 + 20 reaches 30
    };
    // One type serves all rows, since the size set on the business wins over the type's.
    add_type(1, 1, 2, 1);
    for (const row_t& r : rows) {
        buss.clear();
        bus_t& b = add_bus(1);
        b.sz = r.sz;
        if (r.part)
            b.flags |= bus_f_part;
        set_spcs(b, r.spcs);
        // The aid of an estimate counts a fixed 10 for each aide and must leave the random
        // generator as it was, so that looking at a forecast does not change later draws.
        const uint32_t before = crt_state();
        EXPECT_EQ(bus_aid_bonus(b, false), r.aid) << r.sz << " " << r.spcs.size();
        EXPECT_EQ(crt_state(), before);
    }
}

TEST_F(BusStl, WagesBySizeAndRaise)
{
    // The two pays add up to 30, multiplied by 1, 2 or 4 for the size and then raised by ras
    // percent: 30 x 4 = 120, and 10 percent more is 132. A size of 0 falls back on the type's size
    // 1.
    struct row_t {
        int32_t sz, ras, pay;
    } rows[] = {{1, 0, 30}, {2, 0, 60}, {3, 0, 120}, {3, 10, 132}, {2, 100, 120}, {0, 0, 30}};
    add_type(1, 1, 2, 1);
    for (const row_t& r : rows) {
        buss.clear();
        bus_t& b = add_bus(1);
        b.sz = r.sz;
        b.ras = r.ras;
        set_spcs(b, {{5, 1, 10}, {6, 1, 20}});
        EXPECT_EQ(bus_spc_pay(b), r.pay) << r.sz << " " << r.ras;
    }
}

// The follower hooks left empty: the specialists are records of the follower table, so the wages,
// the weight and the aid follow each one's profession and level. Potion makers (pay factor 30) of
// levels 10 and 15 have effective levels 20 and 26; a fighter of level 4 pays 10 and works with
// the attack pseudo-skill; a porter of level 4 pays 9. The manager works part time: no aide.
TEST_F(BusStl, RealFollowersSetTheWagesWeightAndAid)
{
    // Declared before the table keeper, so it is destroyed after it.
    hook_state_guard_t hooks;
    bus_fol_hooks() = {};
    // Copies the global follower table when it is created and moves the copy back when it goes out
    // of scope, so the table returns even if the test stops early.
    struct table_keep_t {
        std::vector<npc_rec_t> tbl = npc_tbl;
        int32_t last = last_npc_id;
        ~table_keep_t()
        {
            npc_tbl = std::move(tbl);
            last_npc_id = last;
        }
    } keep;
    // A blank record fills index 0, so that the first follower added gets id 1 and each id equals
    // its index.
    npc_tbl.assign(1, npc_rec_t{});
    const auto add = [](int32_t cls, int32_t skl, int32_t lv) {
        npc_rec_t f;
        f.id = static_cast<int32_t>(npc_tbl.size());
        f.cls = cls;
        f.skl = skl;
        f.lv = lv;
        npc_tbl.push_back(f);
    };
    add(23, 4009, 10);  // 1: potion maker
    add(23, 4009, 15);  // 2: potion maker
    add(21, 0, 4);      // 3: fighter
    add(23, 3030, 4);   // 4: porter
    // The records were appended by hand, so the last id has to be set to match the table.
    last_npc_id = 4;
    // Pay is the factor times level / 5 + 1: 30 x 3 = 90 and 30 x 4 = 120 for the potion makers.
    // The weight is 2 for a specialist of the business's own profession and 1 for another, so two
    // potion makers and a porter give 5.
    struct row_t {
        int32_t skl, sz;
        std::vector<int32_t> spcs;
        int32_t pay, weight, aid;
    } rows[] = {
        {4009, 1, {1, 3}, 100, 3, 0},      // one value only: the fighter has another profession
        {4009, 2, {1, 2, 4}, 438, 5, 2},   // (90 + 120 + 9) x 2; 10 + 20 reaches 20
        {4009, 3, {1, 2}, 840, 4, 2},      // 210 x 4; 10 + 20 reaches 30
        {10002, 1, {3, 4}, 19, 3, 0},      // the fighter's profession is the attack pseudo-skill
    };
    add_type(1, 1, 2, 1);
    for (const row_t& r : rows) {
        buss.clear();
        bus_t& b = add_bus(1);
        b.skl = r.skl;
        b.sz = r.sz;
        // Takes the manager out of the aid, so that only the specialists' values decide it. In the
        // first row a single value is left, which makes the roll and leaves no aide.
        b.flags |= bus_f_part;
        b.spcs = r.spcs;
        EXPECT_EQ(bus_spc_pay(b), r.pay) << r.skl << " size " << r.sz;
        EXPECT_EQ(bus_spc_weight(b), r.weight) << r.skl << " size " << r.sz;
        EXPECT_EQ(bus_aid_bonus(b, false), r.aid) << r.skl << " size " << r.sz;
    }
}

// Operating, conservative (roll 10): m 100, mod 13 (ups 20 + 2 - 10 + 1), cost 20: profit 300.
TEST_F(BusStl, SettlementModesOnAnOperatingBusiness)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    b.ups = 20;
    b.flags |= bus_f_con;
    // Neither mode may change anything: the generator, the counters and the gold stay put, which
    // is why both can run on the same business ahead of the application below.
    for (int32_t mode : {0, 2}) {
        bus_prf_t p;
        const uint32_t before = crt_state();
        bus_settle(b, p, mode);
        EXPECT_EQ(crt_state(), before) << "an estimate draws nothing";
        EXPECT_EQ(p.prf, 300);
        EXPECT_EQ(p.mnt, 0);
        // The terms are the multiplier, then the roll, the modifier, the aid and the cost: 100 x 3
        // = 300.
        EXPECT_NE(u8s(p.rpt).find("100 x (10 + 13 + 0 - 20)"), std::string::npos) << u8s(p.rpt);
        EXPECT_TRUE(p.sts.empty());
        EXPECT_EQ(b.runs, 0);
    }
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_EQ(plyr_pty().gold, 1300);
    // One good month moves runs, chks, upms, sucs and pss by one each. The loss and maintenance
    // counts stay at 0, and get_g takes the profit.
    EXPECT_EQ((std::vector<int32_t>{b.runs, b.chks, b.upms, b.sucs, b.pss, b.pfs, b.mtns, b.get_g}),
              (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, 300}));
}

// A month's gain of relation is told with the site's label, not its link.
TEST_F(BusStl, TheRelationNoticeNamesTheSiteByItsLabel)
{
    add_type(1, 1, 2, 1);
    sites_clear();
    wsite_t* town = site_create({3, 3}, 2, 0, Str(u"Tarnholm"));
    ASSERT_NE(town, nullptr);
    bus_t& b = add_bus(1);
    b.ups = 20;
    b.loc = town->id;
    const int32_t cfg_keep = bus_cfg;
    bus_cfg = 1 << 29;
    std::vector<std::string> lines;
    // The replacement hook writes into a local vector, so the old hook has to be back in place
    // before this test returns.
    auto log_keep = msg_log_hook();
    msg_log_hook() = [&](const Str& t) { lines.push_back(u8s(t)); };
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    msg_log_hook() = log_keep;
    bus_cfg = cfg_keep;
    const std::string label = u8s(site_label(*town)) + ": ";
    // Other lines may be logged in the same month, so it is enough that one carries the label
    // followed by a colon. The check for a link below applies to all of them.
    bool told = false;
    for (const std::string& l : lines) told = told || l.find(label) != std::string::npos;
    EXPECT_TRUE(told) << (lines.empty() ? std::string("no line") : lines[0]);
    for (const std::string& l : lines) EXPECT_EQ(l.find("t=&"), std::string::npos) << l;
    sites_clear();
}

// One specialist of another profession paid 30: +1 to the modifier (14), no aid (one value), and
// the wages come off: 100 x (10 + 14 + 0 - 20) - 30 = 370.
TEST_F(BusStl, WagesComeOffTheProfit)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    b.ups = 20;
    b.flags |= bus_f_con;
    // The three values are the profession, the level and the pay. Profession 6 differs from the
    // business's skill 5, so this specialist weighs 1 and gives no aid.
    set_spcs(b, {{6, 1, 30}});
    bus_prf_t est;
    bus_settle(b, est, 0);
    EXPECT_EQ(est.mod, 14);
    EXPECT_EQ(est.prf, 370);
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_EQ(plyr_pty().gold, 1000 + 370);
    // The wages are recorded on their own as well, while get_g takes the profit after they are
    // paid.
    EXPECT_EQ(b.spc_pay, 30);
    EXPECT_EQ(b.get_g, 370);
}

// The percent rule: 100 keeps the value, a multiple of 100 above 100 multiplies, anything else is
// value x percent / 100 cut toward zero.
TEST(BusPct, TruncatesWhereItDoesNotMultiply)
{
    // Worked cases: 305 x 115 / 100 = 350.75 becomes 350, and 7 x 250 / 100 = 17.5 becomes 17.
    // Cutting toward zero turns -10.5 into -10, not -11.
    struct row_t {
        int64_t value, pct, want;
    } rows[] = {
        {300, 120, 360}, {305, 115, 350}, {7, 250, 17},  {99, 33, 32}, {5, 300, 15},
        {-7, 150, -10},  {-305, 115, -350}, {41, 100, 41}, {0, 175, 0},  {19, 5, 0},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(bus_pct(r.value, r.pct), r.want) << r.value << " x " << r.pct << "%";
}

TEST_F(BusStl, NegativeModifierIsWrittenWithItsSize)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    bus_prf_t p;
    // The business is not set to conservative, yet an estimate still counts a roll of 10. The sign
    // of the modifier becomes the operator in the report, so it reads "10 - 7" and not "10 + -7".
    bus_settle(b, p, 0);
    // mod -7 (+2 full time, -10 no town, +1 small): 100 x (10 - 7 + 0 - 20) = -1700.
    EXPECT_EQ(p.prf, -1700);
    EXPECT_NE(u8s(p.rpt).find("100 x (10 - 7 + 0 - 20)"), std::string::npos) << u8s(p.rpt);
}

TEST_F(BusStl, LossMonthCountsButMakesNothing)
{
    // The type does have a product, so an empty list at the end is due to the loss and not to
    // there being nothing to make.
    add_type(1, 1, 2, 1).prds = {7101};
    bus_t& b = add_bus(1);
    b.flags |= bus_f_con;
    // Starts on a run of four profitable months, which a loss must set back to 0 while pfs goes to
    // 1.
    b.pss = 4;
    // Enough to cover the loss of 1700. With less gold the payment would be refused and the month
    // would not reach these counters.
    plyr_pty().gold = 5000;
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_EQ(plyr_pty().gold, 5000 - 1700);
    EXPECT_EQ((std::vector<int32_t>{b.chks, b.upms, b.pfs, b.pss, b.sucs}), (std::vector<int32_t>{1, 1, 1, 0, 0}));
    EXPECT_TRUE(b.prds.empty());
}

// In preparation, two specialists paid 10 and 20: half the wages, maintenance -(100 + 15).
TEST_F(BusStl, PreparationPaysMaintenanceAndHalfTheWages)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    b.flags |= bus_f_rdy;
    set_spcs(b, {{5, 1, 10}, {6, 1, 20}});

    // The status mode writes only the status text and works out the maintenance. It leaves the
    // preparation flag alone, which the two settlements below depend on.
    bus_prf_t st;
    bus_settle(b, st, bus_stl_status);
    EXPECT_EQ(st.mnt, -115);
    EXPECT_NE(u8s(st.sts).find("Monthly maintenance"), std::string::npos);
    EXPECT_TRUE(st.rpt.empty());

    bus_prf_t est;
    bus_settle(b, est, 0);
    EXPECT_EQ(est.mnt, -115);
    EXPECT_FALSE(est.rpt.empty()) << "the profit is still worked out as if it operated";

    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_EQ(plyr_pty().gold, 1000 - 115);
    // Half of the 30 in wages is recorded as paid. The month counts as a run and as maintenance
    // but not as a check, and applying it ends the preparation by clearing the flag.
    EXPECT_EQ((std::vector<int32_t>{b.spc_pay, b.get_g, b.runs, b.mtns, b.chks, b.flags & bus_f_rdy}),
              (std::vector<int32_t>{15, -115, 1, 1, 0, 0}));
}

TEST_F(BusStl, ClosedAndUnmannedBusinesses)
{
    add_type(1, 1, 2, 1);
    bus_t& closed = add_bus(1);
    closed.flags |= bus_f_brk;
    // A copy and not a reference, so that the counters can be compared after all three modes have
    // run.
    const bus_t before = closed;
    for (int32_t mode : {0, 1, 2}) {
        bus_prf_t p;
        bus_settle(closed, p, mode);
        EXPECT_EQ(p.prf + p.mnt + p.mod, 0);
        // A closed business has no figures in any mode. Only the status mode has something to say
        // about it.
        EXPECT_EQ(!p.sts.empty(), mode == 2);
    }
    EXPECT_EQ(plyr_pty().gold, 1000);
    EXPECT_EQ((std::vector<int32_t>{closed.runs, closed.brks, closed.mtns, closed.get_g}),
              (std::vector<int32_t>{before.runs, before.brks, before.mtns, before.get_g}));

    bus_t& none = add_bus(1);
    // With no manager there is nobody to work out a profit for. Only the basic maintenance of 100
    // remains, without a single text.
    none.uid = 0;
    bus_prf_t p;
    bus_settle(none, p, 0);
    EXPECT_EQ(p.mnt, -100);
    EXPECT_EQ(p.prf, 0);
    EXPECT_TRUE(p.rpt.empty() && p.brk.empty() && p.sts.empty());
}

TEST_F(BusStl, AStoppedBusinessEstimateHasNoRollText)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    // A stopped business pays the maintenance of 100 and makes no check, which takes the gold from
    // 1000 to 900.
    b.flags |= bus_f_stp;
    bus_cfg = 1 << 25;
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    // Maintenance is charged and logged with the maintenance word, not a roll.
    EXPECT_EQ(plyr_pty().gold, 900);
    EXPECT_TRUE(any_has(logs, "Maintenance")) << (logs.empty() ? "" : logs.back());
}

TEST_F(BusStl, ASettlementNeverTakesGoldBelowZero)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    b.flags |= bus_f_con;
    // The loss will be 1700. The payment is refused as a whole, so the 50 gold are not taken as a
    // part payment.
    plyr_pty().gold = 50;
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_EQ(plyr_pty().gold, 50);
    // The unpaid amount is held against the business instead. The next month adds its maintenance
    // of 100 to it, which gives the -1800 below.
    EXPECT_EQ(b.cur_g, -1700);
    EXPECT_TRUE(b.flags & bus_f_stp);
    EXPECT_EQ(stop_msgs.size(), 1u);
    EXPECT_EQ(b.runs, 1) << "the counters of the application have moved";
    EXPECT_EQ(b.chks, 0);
    // Stopped now: maintenance, still unpaid; the message is not shown again.
    bus_prf_t q;
    bus_settle(b, q, bus_stl_apply);
    EXPECT_EQ(plyr_pty().gold, 50);
    EXPECT_EQ(b.cur_g, -1800);
    EXPECT_EQ(stop_msgs.size(), 1u);
}

// Profit 300 gives goods worth 30; a size-1 business makes one kind, a size-2 two.
TEST_F(BusStl, ProductsOfAGoodMonth)
{
    add_type(1, 1, 2, 1).prds = {7100, 7101};
    bus_t& b = add_bus(1);
    // The share is a tenth of the profit. 30 gold buy 3 of product 7100 or 10 of 7101, and the
    // draw decides which, so either pair is accepted. prds is a flat list of product and count in
    // turn.
    bus_make_products(b, 300);
    ASSERT_EQ(b.prds.size(), 2u);
    EXPECT_TRUE((b.prds == std::vector<int32_t>{7100, 3}) || (b.prds == std::vector<int32_t>{7101, 10})) << b.prds[0];
    EXPECT_EQ(b.get_g, 30);

    // At size 2 each of the two kinds is worth the full 30, so get_g grows by 60 and the 5 already
    // in stock become 15.
    b.sz = 2;
    b.prds = {7101, 5};
    b.get_g = 0;
    bus_make_products(b, 300);
    // Collected by product, because the order in which the pairs were made depends on the draw.
    std::map<int32_t, int32_t> got;
    for (size_t i = 0; i + 1 < b.prds.size(); i += 2)
        got[b.prds[i]] += b.prds[i + 1];
    EXPECT_EQ(got, (std::map<int32_t, int32_t>{{7100, 3}, {7101, 15}})) << "an existing pair grows";
    EXPECT_EQ(b.get_g, 60);

    // Too dear for the share: nothing; a price below one gold: one item.
    bus_db().tps[1].prds = {7100, 7102};
    b.sz = 1;
    b.prds.clear();
    // A profit of 90 leaves a share of 9, too little for one 7100. That leaves 7102 as the only
    // possible result although the kind is drawn at random.
    bus_make_products(b, 90);
    EXPECT_EQ(b.prds, (std::vector<int32_t>{7102, 1}));
}

TEST_F(BusStl, CostsAndDates)
{
    add_type(1, 3, 2, 2);
    bus_t& b = add_bus(1);
    // Above these 3000, opening costs 5000 more for this medium business, 500 more when it is
    // mobile, and 100000 more once res is 3.
    EXPECT_EQ(bus_invest(b), 3000) << "no town: factor 1";
    EXPECT_EQ(bus_open_cost(b), 8000);
    b.flags |= bus_f_mob;
    EXPECT_EQ(bus_open_cost(b), 3500);
    bus_db().tps[1].res = 3;
    b.flags = 0;
    EXPECT_EQ(bus_open_cost(b), 103000);
    const int32_t keep = game_day;
    // The settlement falls on the next multiple of 30 after today. On day 30 itself that is
    // already day 60, while on day 29 it is day 30.
    game_day = 30;
    const std::string at_30 = u8s(bus_next_settlement());
    game_day = 29;
    const std::string at_29 = u8s(bus_next_settlement());
    game_day = keep;
    EXPECT_EQ(at_30, "<ico=ico/day>" + u8s(mk_date(60)));
    EXPECT_EQ(at_29, "<ico=ico/day>" + u8s(mk_date(30)));
}

TEST_F(BusStl, SumsAtTheInt32LimitsHoldInsteadOfWrapping)
{
    add_type(1, 3, 3, 3).prds = {7101};
    bus_t& b = add_bus(1);
    b.ups = INT32_MAX;
    b.ras = INT32_MAX;
    // Five below the end, so adding almost any amount has to stop at the limit. A wrapped sum
    // would come out negative.
    b.get_g = INT32_MAX - 5;
    b.spc_pay = INT32_MAX - 5;
    b.runs = INT32_MAX;
    b.flags |= bus_f_con;
    // Three pays at the int32 end are added and then multiplied by the size factor and by the
    // raise. The result must still be INT32_MAX.
    set_spcs(b, {{5, 1, INT32_MAX}, {5, 1, INT32_MAX}, {5, 1, INT32_MAX}});
    EXPECT_EQ(bus_spc_pay(b), INT32_MAX);
    // Large enough that no payment can be refused, since a refusal would end the month before the
    // counters and products are reached.
    plyr_pty().gold = 1e15;
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_GT(p.prf, int64_t{INT32_MAX});
    EXPECT_EQ(b.get_g, INT32_MAX);
    EXPECT_EQ(b.spc_pay, INT32_MAX);
    EXPECT_EQ(b.runs, INT32_MAX);
    EXPECT_EQ(b.prds.size(), 2u);
    // One product in the type gives one pair even at size 3, and its count stops at the int32 end.
    EXPECT_EQ(b.prds[1], INT32_MAX);

    // The second half goes the other way: the lowest upgrades and the longest run of losses push
    // the profit below the int32 range. The profit itself is 64-bit and keeps its true size, while
    // get_g stops at INT32_MIN.
    b.ups = INT32_MIN;
    b.pfs = INT32_MAX;
    b.get_g = INT32_MIN + 5;
    plyr_pty().gold = 1e300;
    bus_prf_t q;
    bus_settle(b, q, bus_stl_apply);
    EXPECT_LT(q.prf, int64_t{INT32_MIN});
    EXPECT_EQ(b.get_g, INT32_MIN);
}

}  // namespace bus_stl_test
