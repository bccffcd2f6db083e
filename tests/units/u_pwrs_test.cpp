#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "rules/cls.h"
#include "support/hook_census_gen.h"
#include "u_pwrs_fixture.h"

namespace {

struct ops_case_t {
    const char* ops;   // operations on a fresh unit
    const char* line;  // the "pwrs" value afterwards
};

class UPwrsOpsTest : public UPwrsTest, public ::testing::WithParamInterface<ops_case_t> {};

TEST_P(UPwrsOpsTest, OpsLeaveTheEntries)
{
    unit_t u;
    run_ops(u, GetParam().ops);
    EXPECT_EQ(line(u.pwrs), GetParam().line) << GetParam().ops;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UPwrsOpsTest,
    ::testing::Values(
        // ids outside the table and powers never held are ignored
        ops_case_t{"a0 a4000 a-5 a31 a420", ""},
        // taking a power again only counts for powers taken several times
        ops_case_t{"a20 a20", "20"}, ops_case_t{"a30 a30 a30", "30,0,0,3"},
        ops_case_t{"a30 a30 a30 r30", "30,0,0,2"}, ops_case_t{"a30 r30", ""},
        // linked powers, and a power both linked and taken on its own
        ops_case_t{"a1045 a1047", "81,1;84,1;1045;1047"}, ops_case_t{"a1047", "66,1;1047"},
        ops_case_t{"a1045 a1048 a1055 a1046", "65,1;80,1;81,1;86,1;1045;1046;1048;1055"},
        ops_case_t{"a1045 a1047 a84", "81,1;84,3;1045;1047"},
        ops_case_t{"a1045 a1047 a84 r84", "81,1;84,1;1045;1047"},
        ops_case_t{"a1045 a1047 a84 r84 r84", "81,1;1045;1047"},
        // sub-powers come and go with their power
        ops_case_t{"a50", "50;51"}, ops_case_t{"a50 r50", ""},
        // group chains: a later member refuses, an earlier one is replaced
        ops_case_t{"a62 a60", "62"}, ops_case_t{"a60 a62", "62"}, ops_case_t{"a60 a61 a62", "62"},
        // daily uses, switched on; without effects nothing is computed
        ops_case_t{"a40", "40,-2147483648,1"}, ops_case_t{"A40", "40"},
        ops_case_t{"a40 s40:3", "40,-2147483648"},
        // per-turn and per-battle marks and their resets
        ops_case_t{"a70 s70", "70,65536"}, ops_case_t{"a70 s70 t", "70"}, ops_case_t{"a70 s70 t f", "70,0,1"},
        ops_case_t{"a71 s71 t", "71,131072"}, ops_case_t{"a71 s71 b", "71"},
        // spending by amount
        ops_case_t{"a54", "54,0,5"}, ops_case_t{"a54 s54:3", "54,0,2"},
        // music powers spend power 1081's counter
        ops_case_t{"a1081 a41 s41", "41,0,1;1081"}, ops_case_t{"a41 s41", "41,0,1"},
        // weekly powers refresh only on every seventh day
        ops_case_t{"a73 s73 f@3", "73"}, ops_case_t{"a73 s73 f@7", "73,0,1"}, ops_case_t{"a73 s73 f", "73,0,1"},
        // power 355 spends two and is marked only when it runs out
        ops_case_t{"a1590 a355 t s355", "355,0,999999998;1590"}, ops_case_t{"a355 s355", "355"}));

TEST_F(UPwrsTest, PowerFourTwentyIsKnownWithoutAnEntry)
{
    unit_t u;
    EXPECT_TRUE(u.pwrs.has(420));
    u.pwrs.add(420, true);
    EXPECT_TRUE(u.pwrs.ents.empty());
    EXPECT_TRUE(u.pwrs.has_all({}));
    EXPECT_FALSE(u.pwrs.has_any({}));
    EXPECT_TRUE(u.pwrs.has_all({420}));
    EXPECT_TRUE(u.pwrs.has_any({420, 50}));
    EXPECT_FALSE(u.pwrs.has_all({420, 50}));
}

TEST_F(UPwrsTest, OnlyALinkedPowerKeepsItsOwnMarkThroughARemove)
{
    unit_t u;
    u.pwrs.add(52, true, pef_own);
    u.pwrs.remove(52);
    EXPECT_FALSE(u.pwrs.has(52));
}

TEST_F(UPwrsTest, TakingThreeThirtyNineAgainFromASecondClassGivesThreeForty)
{
    ASSERT_TRUE(run("clss2 = { [1] = { lv_pwrs = { [2] = 339 } }, [4] = { lv_pwrs = { [1] = { 7, 339 } } },"
                    " [5] = { lv_pwrs = { [9] = 339 } } }"));
    load_clss();
    for (auto [clss, expect] : std::vector<std::pair<std::vector<int32_t>, bool>>{
             {{1, 3, 4, 1, 5, 2}, true}, {{1, 3, 5, 8}, false}, {{1, 1, 4, 1}, false}, {{1, 3, 5, 9}, true}}) {
        unit_t u;
        u.clss = clss;
        run_ops(u, "a339");
        EXPECT_FALSE(u.pwrs.has(340));
        run_ops(u, "a339");
        EXPECT_EQ(u.pwrs.has(340), expect) << clss.size();
    }
    clss_reset();
}

TEST_F(UPwrsTest, AbilityChangeFollowsEveryTakingAndRemoval)
{
    unit_t u;
    run_ops(u, "a20 a20");
    EXPECT_EQ(u.abis[1], 4);  // even a power already known changes the score again
    run_ops(u, "r20 r20");
    EXPECT_EQ(u.abis[1], 2);  // the second remove finds nothing to remove
    Pwr& all = mk(21);
    all.func = 4, all.v = 1;
    for (auto [v0, expect] : std::vector<std::pair<int32_t, std::array<int32_t, 6>>>{
             {6, {1, 1, 1, 0, 0, 0}}, {7, {0, 0, 0, 1, 1, 1}}, {8, {1, 1, 1, 1, 1, 1}}, {9, {}}, {-1, {}}}) {
        unit_t w;
        all.v0 = v0;
        w.pwrs.add(21, true);
        EXPECT_EQ(w.abis, expect) << v0;
    }
}

TEST_F(UPwrsTest, ActionsGoOnTheBarWithTheirCompanions)
{
    unit_t u;
    run_ops(u, "a40 a41 a50");
    EXPECT_EQ(bar(u.act_bar), "40 2900 41 423");
    EXPECT_TRUE(u.pwrs.is_on(40));
    u.pwrs.toggle(40);
    EXPECT_FALSE(u.pwrs.is_on(40));
    run_ops(u, "r40");
    EXPECT_EQ(bar(u.act_bar), "2900 41 423");
    mk_act(1311);
    run_ops(u, "a1311 a40");
    EXPECT_EQ(bar(u.act_bar), "1311 2900 41 423 40");  // 423 and 2900 are not added twice
}

TEST_F(UPwrsTest, UsesLeftAndUsability)
{
    unit_t u;
    u.clss = {6, 2};
    EXPECT_EQ(u.pwrs.uses_left(50), 1000000000);  // counts no daily uses
    EXPECT_EQ(u.pwrs.uses_left(40), 0);
    EXPECT_TRUE(u.pwrs.can_use(7));  // always usable, even unknown
    EXPECT_FALSE(u.pwrs.can_use(50));
    run_ops(u, "a50 a40 a1081 a41 a90 a390 a355 a70");
    EXPECT_TRUE(u.pwrs.can_use(50));
    EXPECT_EQ(u.pwrs.uses_left(41), 1);
    EXPECT_TRUE(u.pwrs.is_limited(41));
    EXPECT_FALSE(u.pwrs.is_limited(50));
    EXPECT_TRUE(u.pwrs.is_limited(70));
    run_ops(u, "s41");
    EXPECT_EQ(u.pwrs.uses_left(41), 0);
    EXPECT_EQ(u.pwrs.uses_left(1081), 0);
    EXPECT_FALSE(u.pwrs.can_use(41));
    // A spell counts its free slots on top of its uses.
    EXPECT_EQ(u.pwrs.uses_left(90), 0);
    u_pwrs_hooks().free_spls = [](const unit_t&, const Pwr& p) { return p.id == 90 ? 2 : 0; };
    EXPECT_EQ(u.pwrs.uses_left(90), 2);
    // Power 390 is unusable at full hit points.
    u.drv[121] = 10;
    u.hp = 6, u.tmp_hp = 4;
    EXPECT_FALSE(u.pwrs.can_use(390));
    u.tmp_hp = 3;
    EXPECT_TRUE(u.pwrs.can_use(390));
    // Power 355 only by its uses; a turn mark blocks another power.
    EXPECT_TRUE(u.pwrs.can_use(355));
    u.pwrs.entry(355).uses = 0;
    EXPECT_FALSE(u.pwrs.can_use(355));
    EXPECT_TRUE(u.pwrs.can_use(70));
    u.pwrs.entry(70).uses = 5;
    u.pwrs.entry(70).flags |= pef_used_btl;
    EXPECT_FALSE(u.pwrs.can_use(70));
}

TEST_F(UPwrsTest, SpendingAnEmptySpellUsesAFreeSlot)
{
    unit_t u;
    int32_t slots_spent = 0;
    u_pwrs_hooks().spend_free_spl = [&](unit_t&, const Pwr& p) { slots_spent += p.id == 90; };
    run_ops(u, "a90 s90");
    EXPECT_EQ(slots_spent, 1);
    u.pwrs.add_uses(90, 2);
    run_ops(u, "s90");
    EXPECT_EQ(slots_spent, 1);
    EXPECT_EQ(u.pwrs.entry(90).uses, 1);
    u.pwrs.add_uses(90, -5);
    EXPECT_EQ(u.pwrs.entry(90).uses, 0);
}

TEST_F(UPwrsTest, TheSharedZeroEntryForgetsWrites)
{
    unit_t u;
    u.pwrs.entry(999).uses = 7;
    EXPECT_EQ(u.pwrs.entry(999).uses, 0);
    u.pwrs.entry2(999).count = 3;
    EXPECT_EQ(u.pwrs.entry2(999).count, 0);
    EXPECT_FALSE(u.pwrs.has(999));
}

TEST_F(UPwrsTest, CountIsCappedOnlyUnderItsHouseRule)
{
    unit_t u;
    run_ops(u, "a1060 a1060 a1060");
    EXPECT_EQ(u.pwrs.count(1060), 3);
    hr_trap_sense = 1;
    EXPECT_EQ(u.pwrs.count(1060), 2);
    EXPECT_EQ(u.pwrs.count(50), 0);
}

TEST_F(UPwrsTest, ListsFilterAndSort)
{
    mk(100).flags = 0x1000;
    Pwr& hidden = mk(101);
    hidden.flags = 0x1000, hidden.flags2 = 0x100;
    act_t& a = mk_act(102);
    a.flags = 0x1000, a.aoe = 2;
    act_t& b = mk_act(103);
    b.flags = 0x1000 | 0x80;
    act_t& k2 = mk_act(104);
    k2.flags = 0x1000, k2.flags2 = pwf2_kind2, k2.aoe = 3;
    mk(105).flags = 0x2000 | 0x8;
    unit_t u;
    run_ops(u, "a105 a104 a103 a102 a101 a100");
    using v = std::vector<int32_t>;
    EXPECT_EQ(u.pwrs.list(0x1000, 0), (v{100, 101, 102, 103, 104}));
    EXPECT_EQ(u.pwrs.list(0x1000, lf_no_hidden), (v{100, 102, 103, 104}));
    EXPECT_EQ(u.pwrs.list(0x1000, lf_area), (v{102}));
    u_pwrs_hooks().u_can_use_act = [](const unit_t&, int32_t id) { return id != 103; };
    EXPECT_EQ(u.pwrs.list(0x1000, lf_usable), (v{100, 101, 102, 104}));
    EXPECT_EQ(u.pwrs.count_flagged(0x3000), 6);
    EXPECT_EQ(u.pwrs.act_ids(false), (v{102, 103, 104}));
    EXPECT_EQ(u.pwrs.act_ids(true), (v{102, 104}));
    // Actions in the order added, after 2 and 3; kind-2 actions are not among them.
    EXPECT_EQ(u.pwrs.act_list(0), (v{2, 3, 103, 102}));
    EXPECT_EQ(u.pwrs.act_list(lf_usable), (v{2, 3, 102}));
    // Mask bit 0x8 sorts by the feat order; unlisted ids stand first, in id order.
    pwrs_pc_feats = {102, 100};
    EXPECT_EQ(u.pwrs.list(0x1008, 0), (v{101, 103, 104, 105, 102, 100}));
}

// With the item-effect seam empty, the wild form's daily uses grow by the built-in value of the
// wild-shape item effect (113): one more a day.
TEST_F(UPwrsTest, AWildShapeItemGivesOneMoreWildFormADay)
{
    hook_state_guard_t hooks;
    mk(1075).flags = 0x20000000;
    unit_t u;
    u.pwrs.add(1075, false);
    EXPECT_EQ(u_pwr_day_uses(u, 1075), 1);
    u.itm_effs.push_back(113);
    EXPECT_EQ(u_pwr_day_uses(u, 1075), 2);
}

TEST_F(UPwrsTest, ActionListIsNotSharedBetweenUnits)
{
    unit_t u1, u2;
    run_ops(u1, "a40");
    run_ops(u2, "a70 a71");
    const std::vector<int32_t> held = u1.pwrs.act_list(0);
    const std::vector<int32_t> other = u2.pwrs.act_list(0);
    EXPECT_EQ(held, (std::vector<int32_t>{2, 3, 40}));
    EXPECT_EQ(other, (std::vector<int32_t>{2, 3, 70, 71}));
}

TEST_F(UPwrsTest, RemoveFlaggedAndCopies)
{
    unit_t u;
    u.pwrs.add(50, true, pef_shape);
    u.pwrs.add(60, true);
    u.pwrs.opts_add(60, 9);
    u.pwrs.entry(60).aux = 4;
    unit_t c(u);
    EXPECT_EQ(line(c.pwrs), "50,4;51;60,0,0,1,4,{9}");
    EXPECT_EQ(c.pwrs.kind_ids[1], (std::vector<int32_t>{50, 51, 60}));
    u.pwrs.remove_flagged(pef_shape);
    EXPECT_EQ(line(u.pwrs), "60,0,0,1,4,{9}");
    EXPECT_EQ(line(c.pwrs), "50,4;51;60,0,0,1,4,{9}");  // the copy owns its own entries
    c.pwrs = c.pwrs;
    EXPECT_EQ(line(c.pwrs), "50,4;51;60,0,0,1,4,{9}");
    EXPECT_TRUE(c.pwrs.opts_has(60, 9));
    EXPECT_FALSE(c.pwrs.opts_has(60, 8));
    EXPECT_TRUE(c.pwrs.has_opts(60));
    EXPECT_FALSE(c.pwrs.has_opts(50));
}

TEST_F(UPwrsTest, RandomUsesAreCappedAtFiveAndRolled)
{
    unit_t u;
    u.lv = 40;  // power 54 gives 15 uses
    run_ops(u, "a54 a40");
    EXPECT_EQ(u.pwrs.entry(54).uses, 15);
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        crt_srand(seed);
        const int expect = crt_rand() % 5 + 1;
        crt_srand(seed);
        u.pwrs.refresh(std::nullopt, true);
        EXPECT_EQ(u.pwrs.entry(54).uses, expect) << seed;
        EXPECT_EQ(u.pwrs.entry(40).uses, 1) << seed;  // one use is never rolled
    }
}

TEST_F(UPwrsTest, RefreshOfSpellsOnly)
{
    u_pwrs_hooks().u_spl_day_uses = [](const unit_t&, int32_t id) { return id == 90 ? 4 : 0; };
    unit_t u;
    run_ops(u, "a90 a40 s40");
    EXPECT_EQ(u.pwrs.entry(90).uses, 0);  // spells get no uses when added
    u.pwrs.refresh(std::nullopt, false, true);
    EXPECT_EQ(u.pwrs.entry(90).uses, 4);
    EXPECT_EQ(u.pwrs.entry(40).uses, 0);
}

// ---- the "pwrs" line ----

struct form_case_t {
    pwr_ent_t ent;       // the entry of power 12
    const char* record;  // its record
};

class UPwrsFormTest : public UPwrsTest, public ::testing::WithParamInterface<form_case_t> {};

TEST_P(UPwrsFormTest, WriteReadWriteIsIdentical)
{
    unit_t u;
    run_ops(u, "A12 A7");
    *u.pwrs.ents.at(12) = GetParam().ent;
    const std::string first = line(u.pwrs);
    EXPECT_EQ(first, std::string("7;") + GetParam().record);
    unit_t r;
    read_line(r.pwrs, first);
    EXPECT_EQ(line(r.pwrs), first);
    EXPECT_EQ(r.pwrs.opts_of(12), GetParam().ent.opts);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UPwrsFormTest,
    ::testing::Values(form_case_t{{0x80000001u, -2, 3, 1, {5, -7}}, "12,-2147483647,-2,3,1,{5,-7}"},
                      form_case_t{{0, 0, 1, -4, {}}, "12,0,0,1,-4"}, form_case_t{{0, 0, 2, 0, {}}, "12,0,0,2"},
                      form_case_t{{0, 9, 1, 0, {}}, "12,0,9"}, form_case_t{{4, 0, 1, 0, {}}, "12,4"},
                      form_case_t{{0, 0, 1, 0, {}}, "12"}));

struct read_case_t {
    const char* in;   // the value read
    const char* out;  // the value written after
};

class UPwrsReadTest : public UPwrsTest, public ::testing::WithParamInterface<read_case_t> {};

TEST_P(UPwrsReadTest, ReadsWhatItCan)
{
    unit_t u;
    run_ops(u, "A50");  // a read with the key forgets what was there
    read_line(u.pwrs, GetParam().in);
    EXPECT_EQ(line(u.pwrs), GetParam().out) << GetParam().in;
    size_t n = 0;
    for (const auto& ids : u.pwrs.kind_ids)
        n += ids.size();
    EXPECT_EQ(n, u.pwrs.ents.size()) << "each id stands once in its kind list";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UPwrsReadTest,
    ::testing::Values(read_case_t{"12,0,3,2,0,{5,7}", "12,0,3,2,0,{5,7}"}, read_case_t{"12", "12"},
                      read_case_t{"12,0,0,0", "12"}, read_case_t{"12,0,0,-3", "12"}, read_case_t{"", ""},
                      read_case_t{";;", ""}, read_case_t{"x", ""}, read_case_t{"12,", "12"},
                      read_case_t{"12,0,3,2,0,{5,7", "12,0,3,2,0,{5,7}"}, read_case_t{"{}", ""},
                      read_case_t{"12,0,0,1,0,{_}", "12"}, read_case_t{"12,0,0,1,0,{}", "12"},
                      read_case_t{"{_}", ""}, read_case_t{"0;-3;4000;99999999999", ""},
                      read_case_t{"12,4;12,0,5", "12,0,5"}, read_case_t{"7;12;7,2", "7,2;12"},
                      read_case_t{"12,0,99999999999", "12,0,1215752191"}));

TEST_F(UPwrsTest, ReadWithoutTheKeyRestartsTheEntries)
{
    unit_t u;
    run_ops(u, "a40 a30 a30 s40");
    u.pwrs.entry(40).flags |= 0x10;
    kv_doc_t doc;
    doc.parse_text(u"other=1\n");
    u.pwrs.read(doc);
    EXPECT_EQ(line(u.pwrs), "30;40,0,1");
}

// ---- uses per day ----

struct day_case_t {
    int32_t id;          // power
    const char* sketch;  // "lv=12 c6=5 wis=3 cha=2 chs=14 ie=108 n=2 hr"; hr: the rules on; none: power not had
    int32_t uses;        // uses per day
};

class UPwrDayUsesTest : public UPwrsTest, public ::testing::WithParamInterface<day_case_t> {};

TEST_P(UPwrDayUsesTest, Uses)
{
    const day_case_t& c = GetParam();
    mk(54).lv_v = 3;
    mk(57).lv_v = 40;
    mk(343).flags = 0x20000000 | 0x8000000;
    Pwr& p1514 = mk(1514);
    p1514.flags = 0x20000000, p1514.v = 3;
    mk(1075).flags = 0x20000000;
    mk(1076).flags = 0x20000000;
    mk(1211).flags = 0x20000000;
    mk(1202).cls_lvs = {4};
    mk(1205);
    mk(95).flags = 0x20000000;
    pwrs_smite = {95};
    act_t& casts = mk_act(2814);  // casts a spell: not counted by the level
    casts.spl_id = 90, casts.uses = 1;
    mk(602).kws = 0x200000;
    u_pwrs_hooks().itm_eff_val = [](int32_t ie) { return ie == 113 ? 2 : 0; };
    unit_t u;
    std::istringstream in(c.sketch);
    std::string w;
    int32_t n = 1;
    bool hr = false;
    std::vector<std::pair<int32_t, int32_t>> cls;
    while (in >> w) {
        const size_t eq = w.find('=');
        const std::string k = w.substr(0, eq);
        const int32_t v = eq == std::string::npos ? 0 : std::stoi(w.substr(eq + 1));
        if (k == "lv") u.lv = v;
        else if (k[0] == 'c' && k.size() > 1 && isdigit(k[1])) cls.emplace_back(std::stoi(k.substr(1)), v);
        else if (k == "wis") u.drv[27] = v;
        else if (k == "cha") u.drv[28] = v;
        else if (k == "chs") u.drv[10] = v;
        else if (k == "ie") u.itm_effs.push_back(v);
        else if (k == "n") n = v;
        else if (k == "hr") hr = true;
        else if (k == "none") n = 0;
    }
    for (const auto& [cl, l] : cls) {
        u.clss.push_back(cl);
        u.clss.push_back(l);
    }
    if (hr)
        for (int32_t* var : hr_vars())
            *var = 1;
    if (n > 0) {
        u.pwrs.add(c.id, false);
        u.pwrs.entry(c.id).count = n;
    }
    EXPECT_EQ(u_pwr_day_uses(u, c.id), c.uses) << c.id << " " << c.sketch;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UPwrDayUsesTest,
    ::testing::Values(
        day_case_t{54, "lv=12", 8}, day_case_t{54, "lv=48", 15}, day_case_t{57, "lv=12", 10},
        day_case_t{86, "lv=40", 5}, day_case_t{58, "lv=40", 1},
        // music: the level in class 11, at least 1 (3 under the rule)
        day_case_t{602, "", 1}, day_case_t{602, "hr", 3}, day_case_t{602, "c11=5 hr", 5},
        // times taken, with the rule bonuses and multipliers
        day_case_t{343, "n=2", 2}, day_case_t{343, "n=2 hr", 4}, day_case_t{95, "n=1 hr", 3},
        day_case_t{1514, "n=2", 6}, day_case_t{1075, "n=1 ie=113", 3}, day_case_t{1075, "n=1", 1},
        day_case_t{1076, "n=2 ie=113", 4}, day_case_t{1211, "n=1 hr", 3}, day_case_t{1211, "n=1", 1},
        day_case_t{343, "n=1 ie=113", 1},  // the item effect counts for 1075 and 1076 only
        // the rules' extra uses go only to a unit that has the power
        day_case_t{343, "none hr", 0}, day_case_t{1211, "none hr", 0}, day_case_t{95, "none hr", 0},
        // by id
        day_case_t{327, "cha=2 n=1", 5}, day_case_t{357, "lv=13 c6=5 c1=8", 7},
        day_case_t{357, "lv=13 c6=5 c1=8 ie=108", 9}, day_case_t{357, "lv=13 c6=5 c1=8 ie=107", 8},
        day_case_t{390, "c6=4 wis=3", 8}, day_case_t{390, "c6=4 wis=3 hr", 12}, day_case_t{390, "c6=4 wis=-2 hr", 8},
        day_case_t{394, "hr", 3}, day_case_t{397, "c6=7", 7}, day_case_t{1020, "c8=3 cha=2", 6},
        day_case_t{1020, "c8=3 cha=2 chs=14 hr", 20}, day_case_t{1020, "c8=3 cha=0 chs=14 hr", 14},
        day_case_t{1202, "c32=11 hr", 3}, day_case_t{1202, "c32=8 hr", 3}, day_case_t{1202, "c32=7 hr", 2},
        day_case_t{1202, "c32=4 hr", 1}, day_case_t{1202, "c32=11", 1}, day_case_t{1205, "c32=11 hr", 3},
        day_case_t{1205, "c32=7 hr", 2}, day_case_t{1273, "hr", 3}, day_case_t{1421, "", 3},
        day_case_t{394, "", 1}, day_case_t{1273, "", 1}, day_case_t{392, "hr", 1}, day_case_t{1204, "c32=11 hr", 3},
        day_case_t{59, "lv=12", 8}, day_case_t{84, "lv=40", 15}, day_case_t{2814, "lv=12", 1},
        // a power casting a spell, a spell (its own count, none here)
        day_case_t{2814, "lv=40", 1}, day_case_t{90, "lv=40", 0}));

TEST_F(UPwrsTest, RuleGlobalsAreReadOnce)
{
    Pwr& p = mk(1202);
    p.cls_lvs = {1};
    ASSERT_TRUE(run("_hr_zaa_xa_lvs = 1; _hr_zaa_xa_max = 9"));
    hr_zaa_xa = 1;
    unit_t u;
    u.clss = {32, 6};
    EXPECT_EQ(u_pwr_day_uses(u, 1202), 6);
    ASSERT_TRUE(run("_hr_zaa_xa_lvs = 0; _hr_zaa_xa_max = 9"));
    EXPECT_EQ(u_pwr_day_uses(u, 1202), 6);
    // A step below 1, or values that are not numbers, fall back to the defaults (step 2, most 3).
    struct row {
        const char* lua;
        int32_t uses;
    };
    const row rows[] = {
        {"_hr_zaa_xa_lvs = 0; _hr_zaa_xa_max = 9", 3},  // (6 - 1) / 2 + 1, no division by zero
        {"_hr_zaa_xa_lvs = -1; _hr_zaa_xa_max = 9", 3},
        {"_hr_zaa_xa_lvs = 'two'; _hr_zaa_xa_max = {}", 3},
        {"_hr_zaa_xa_lvs = 1; _hr_zaa_xa_max = 'x'", 3},
        {"_hr_zaa_xa_lvs = nil; _hr_zaa_xa_max = nil", 3},
        {"_hr_zaa_xa_lvs = 1; _hr_zaa_xa_max = 4", 4},
    };
    for (const row& r : rows) {
        ASSERT_TRUE(run(r.lua));
        u_pwr_day_uses_reset();
        EXPECT_EQ(u_pwr_day_uses(u, 1202), r.uses) << r.lua;
    }
}

}  // namespace
