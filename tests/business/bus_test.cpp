// Business records: the type and event tables read from scripts (defaults, sparse and huge ids,
// bad fields, types without skills), the list operations, status precedence, sizes, specialist
// slots and the follower hand-over of the renumbering.
#include "business/bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "business/business_bind.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "support/hook_census_gen.h"
#include "rules/skl.h"

namespace bus_test {

// Keeps the business tables, the list and the follower hooks of a test to itself.
class bus_guard_t {
public:
    ~bus_guard_t()
    {
        bus_db() = db_;
        buss.clear();
        last_bus_id = last_;
        bus_fol_hooks() = hooks_;
    }

private:
    bus_db_t db_ = bus_db();
    int32_t last_ = last_bus_id;
    bus_fol_hooks_t hooks_ = bus_fol_hooks();
};

class BusLoad : public LuaTest {
protected:
    bus_guard_t guard;
    std::string load(std::string_view src)
    {
        EXPECT_TRUE(run(src));
        debug_capture_t cap;
        load_business_types();
        return cap.all();
    }
};

TEST_F(BusLoad, FieldsDefaultsAndSharedDefaultType)
{
    const std::string dev = load(R"(
        _pc_bus_tps = { 4, 2 }
        _bus_tps_db = {
          [2] = { n = "Smithy", d = "Hot.", res = 2, cap = 3, rsk = 1, cft = 1, flags = 0x100001,
                  skls = { 31, 40, 41 }, prds = { 7, 8 } },
          [4] = { skls = 12 } }
        _pr_ext_evts = { 3, 5 }
        _bus_evts_db = {
          [1] = { n = "Fire", d0 = "Burnt.", prf = -204, inc = -1, dur = -1, p2_dur = 2, rpr = 50,
                  loss = 10, ras = 3, ex_g = 20, atk = 1, flags = 0x21, acts = { -1, -3, 29 }, mons = { 9 } },
          [20] = {} })");
    EXPECT_EQ(dev, "");
    const bus_tp_t& a = business_type(2);
    EXPECT_EQ(u8(a.n), "Smithy");
    EXPECT_EQ(u8(a.d), "Hot.");
    EXPECT_EQ((std::vector<int32_t>{a.res, a.cap, a.rsk, a.cft, a.flags}),
              (std::vector<int32_t>{2, 3, 1, 1, 0x100001}));
    EXPECT_EQ(a.skls, (std::vector<int32_t>{31, 40, 41}));
    EXPECT_EQ(a.prds, (std::vector<int32_t>{7, 8}));
    // Absent texts take the placeholder, absent numbers 0, absent lists empty; a lone number is a list.
    const bus_tp_t& b = business_type(4);
    EXPECT_EQ(u8(b.n), "Text Missing");
    EXPECT_EQ(u8(b.d), "Text Missing");
    EXPECT_EQ(b.res + b.cap + b.rsk + b.cft + b.flags, 0);
    EXPECT_EQ(b.skls, (std::vector<int32_t>{12}));
    EXPECT_TRUE(b.prds.empty());
    EXPECT_EQ(bus_db().pc_tps, (std::vector<int32_t>{4, 2}));

    // Ids never defined, negative or beyond the table share one empty default.
    for (int32_t id : {-1, 0, 3, 5, INT32_MAX}) {
        const bus_tp_t& d = business_type(id);
        EXPECT_TRUE(d.n.empty() && d.skls.empty() && d.prds.empty()) << id;
        EXPECT_EQ(d.res + d.cap + d.rsk, 0) << id;
        EXPECT_EQ(bus_tp_first_skl(d), 0) << id;
    }

    const bus_evt_t& e = bus_evt_by_id(1);
    EXPECT_EQ(u8(e.n), "Fire");
    EXPECT_EQ(u8(e.d), "Text Missing");
    EXPECT_EQ(u8(e.d0), "Burnt.");
    EXPECT_EQ(u8(e.d1), "");
    EXPECT_EQ((std::vector<int32_t>{e.prf, e.inc, e.dur, e.p2_prf, e.p2_inc, e.p2_dur, e.rpr, e.loss, e.ras,
                                    e.ex_g, e.atk, e.flags}),
              (std::vector<int32_t>{-204, -1, -1, 0, 0, 2, 50, 10, 3, 20, 1, 0x21}));
    EXPECT_EQ(e.acts, (std::vector<int32_t>{-1, -3, 29}));
    EXPECT_EQ(e.mons, (std::vector<int32_t>{9}));
    EXPECT_EQ(u8(bus_evt_by_id(20).n), "Text Missing");
    EXPECT_EQ(u8(bus_evt_by_id(7).n), "");
    EXPECT_EQ(bus_evt_max_id(), 20);
    EXPECT_EQ(bus_db().pr_ext_evts, (std::vector<int32_t>{3, 5}));
}

TEST_F(BusLoad, BadTablesAreReportedAndSkippedWithoutHugeAllocations)
{
    const std::string dev = load(R"(
        _bus_tps_db = {
          [2000000000] = { n = "Far", skls = { 5 }, res = "big" },
          [1] = { n = "No skill", skls = {} },
          [2] = { n = "No skills at all" },
          [3] = "not a table",
          x = { n = "text key", skls = { 5 } },
          [-4] = { skls = { 5 } } }
        _bus_evts_db = { [2000000000] = { n = "Late", prf = "1d6" } })");
    // The far keys cost one record each; the text fields in number places read 0 with a line.
    EXPECT_EQ(u8(business_type(2000000000).n), "Far");
    EXPECT_EQ(business_type(2000000000).res, 0);
    EXPECT_EQ(bus_evt_by_id(2000000000).prf, 0);
    EXPECT_EQ(bus_evt_max_id(), 2000000000);
    EXPECT_EQ(bus_db().tps.size(), 1u);
    // Types without a business skill are dropped: no rule may read their first skill.
    EXPECT_EQ(u8(business_type(1).n), "");
    EXPECT_EQ(u8(business_type(2).n), "");
    for (const char* what : {"_bus_tps_db[1]", "_bus_tps_db[2]", "_bus_tps_db[3]", "_bus_tps_db[x]",
                             "_bus_tps_db[-4]", "\"res\"", "\"prf\""})
        EXPECT_NE(dev.find(what), std::string::npos) << what << " not reported in:\n" << dev;
}

TEST_F(BusLoad, MissingTablesLeaveEmptyListsAndNoEvents)
{
    // No events at all is quiet; a types table that is missing, or events that are no table, say so.
    EXPECT_EQ(load("x = 1"), "_bus_tps_db: missing or not a table\n");
    EXPECT_EQ(load("_bus_tps_db = {} _bus_evts_db = 5"),
              "_bus_evts_db: missing or not a table\n_bus_tps_db: no record, nothing read\n");
    EXPECT_TRUE(bus_db().tps.empty());
    EXPECT_TRUE(bus_db().evts.empty());
    EXPECT_TRUE(bus_db().pr_ext_evts.empty());
    EXPECT_EQ(bus_evt_max_id(), 0);
}

// The bundled data: every rule of the records has a type to act on, the lists name real records, and
// the derived skill lists come out of the trade group.
class BusBundled : public LuaTest {
protected:
    bus_guard_t guard;
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
        debug_capture_t cap;
        lua_open_all();
        load_skls();
        load_business_types();
        dev = cap.all();
    }
    void TearDown() override
    {
        skls_reset();
        LuaTest::TearDown();
        config_close();
    }
    bool lua_has(const char* table, int32_t id)
    {
        const int h = push(table);
        bool ok = false;
        if (lua_istable(sc.L, -1)) {
            lua_rawgeti(sc.L, -1, id);
            ok = lua_istable(sc.L, -1);
        }
        lua_settop(sc.L, h);
        return ok;
    }
    std::string dev;
};

TEST_F(BusBundled, EveryRuleHasATypeAndEveryListNamesRealRecords)
{
    EXPECT_EQ(dev.find("_bus_tps_db"), std::string::npos) << dev;
    const bus_db_t& db = bus_db();
    std::set<int32_t> cfts, flags;
    bool group_first = false, products = false;
    for (const auto& [id, tp] : db.tps) {
        EXPECT_NE(u8(tp.n), "Text Missing") << id;
        EXPECT_TRUE(tp.res >= 1 && tp.res <= 3 && tp.cap >= 1 && tp.cap <= 3 && tp.rsk >= 1 && tp.rsk <= 3) << id;
        for (int32_t s : tp.skls) EXPECT_TRUE(skl_exists(s)) << id << " skill " << s;
        for (int32_t p : tp.prds) EXPECT_TRUE(lua_has("itms", p)) << id << " product " << p;
        // A business takes orders or makes products, not both.
        EXPECT_TRUE(tp.cft == 0 || tp.prds.empty()) << id;
        cfts.insert(tp.cft);
        for (int32_t bit : {bus_tp_f_mob, bus_tp_f_rel2, bus_tp_f_rep})
            if (tp.flags & bit) flags.insert(bit);
        group_first = group_first || skl_is_grp(bus_tp_first_skl(tp));
        products = products || !tp.prds.empty();
    }
    EXPECT_EQ(cfts, (std::set<int32_t>{0, 1, 4, 111, 113, 130}));
    EXPECT_EQ(flags, (std::set<int32_t>{bus_tp_f_mob, bus_tp_f_rel2, bus_tp_f_rep}));
    EXPECT_TRUE(group_first);
    EXPECT_TRUE(products);
    // The founding list offers every type, type 11 among them (it is always offered), once each.
    std::set<int32_t> offered(db.pc_tps.begin(), db.pc_tps.end());
    EXPECT_EQ(offered.size(), db.pc_tps.size());
    for (const auto& [id, tp] : db.tps) EXPECT_EQ(offered.count(id), 1u) << id;
    EXPECT_EQ(business_type(11).res, 1);
    // Some type has a risk above 2 (the high-risk pass) and the three sizes all occur.
    EXPECT_TRUE(std::any_of(db.tps.begin(), db.tps.end(), [](const auto& t) { return t.second.rsk > 2; }));
    // Trade skills: the group's members the types name, in the order the founding list meets them;
    // the life skills keep the rest of "_skls_life" outside the village list.
    EXPECT_EQ(db.trade_skls, (std::vector<int32_t>{3050, 3051, 3052}));
    EXPECT_EQ(db.life_skls, (std::vector<int32_t>{3003, 3004}));
    EXPECT_EQ(u8(lmha_text(3).n), "High");
    EXPECT_EQ(u8(obj_sz_text(6).n), "Large");
    EXPECT_EQ(u8(bus_size_text(1)), "Small");
    EXPECT_EQ(u8(bus_size_text(2)), "Medium");
    EXPECT_EQ(u8(bus_size_text(9)), "Large");
    EXPECT_EQ(&obj_sz_text(10), &none_text());
    EXPECT_EQ(&lmha_text(-1), &none_text());
}

TEST_F(BusBundled, SecondarySkillsAndSkillValueThroughTheSpecialists)
{
    bus_t b;
    b.t = 16;  // skls: 3050, then the Knowledge group 30 (31 and 1007 here), 24, 17
    EXPECT_EQ(bus_skl(b), 3050);
    EXPECT_EQ(bus_sec_skls(b), (std::vector<int32_t>{31, 1007, 24, 17}));
    // The business skill chosen among them is not a secondary skill of its own business.
    b.skl = 17;
    EXPECT_EQ(bus_sec_skls(b), (std::vector<int32_t>{31, 1007, 24}));
    b.t = 15;  // a group first: the founder's pick is the business skill
    b.skl = 3003;
    EXPECT_EQ(bus_sec_skls(b), (std::vector<int32_t>{3050, 11}));
    b.t = 4242;
    b.skl = 0;
    EXPECT_TRUE(bus_sec_skls(b).empty());
    EXPECT_EQ(bus_skl(b), 0);

    // Without specialists nothing is asked of the followers; with them, their best values count.
    std::vector<std::vector<int32_t>> asked;
    bus_fol_hooks().best_skl = [&](const std::vector<int32_t>& fols, int32_t skl) {
        asked.push_back(fols);
        return skl == 24 ? 7 : skl == 31 ? 3 : skl == 3050 ? 12 : 0;
    };
    bus_fol_hooks().prof_skl = [](int32_t fol) { return fol == 2 ? 3050 : 24; };
    b.t = 16;
    EXPECT_EQ(bus_skl_value(b), 0);
    EXPECT_FALSE(bus_skl_covered(b));
    EXPECT_TRUE(asked.empty());
    b.spcs = {1, 3};
    EXPECT_EQ(bus_skl_value(b), 12);
    EXPECT_FALSE(bus_skl_covered(b));
    b.spcs = {1, 2};
    EXPECT_TRUE(bus_skl_covered(b));
    EXPECT_EQ(bus_sec_skl_values(b, nullptr),
              (std::vector<std::pair<int32_t, int32_t>>{{24, 7}, {31, 3}, {1007, 0}, {17, 0}}));
}

TEST(BusTexts, GoldHeadingAndLabel)
{
    EXPECT_EQ(u8(gold_sign_text(5)), "<c=#ff66ee99>5</c><ico=ico/gold>");
    EXPECT_EQ(u8(gold_sign_text(-7)), "<c=#ffee3366>-7</c><ico=ico/gold>");
    EXPECT_EQ(u8(gold_sign_text(0)), "<c=#fff8f8ee>0</c><ico=ico/gold>");
    EXPECT_EQ(u8(gold_c_text(12, 0xff102030)), "<c=#ff102030>12</c><ico=ico/gold>");
    EXPECT_EQ(u8(gold_k_text(2500)), "2.5K<ico=ico/gold>");
    EXPECT_EQ(u8(gold_k_text(-1000)), "-1K<ico=ico/gold>");
    EXPECT_EQ(u8(mk_h2(S("Profit"))), "<h2>Profit</h2>");
    bus_t b;
    b.t = 17;
    EXPECT_EQ(u8(bus_label(b, 24)), "<ico24=ico/bus_17> ");
}

TEST(BusEvtRec, PermanentModifierIsTheContributionWhenSet)
{
    bus_evt_rec_t r;
    r.mod = 0, r.pmt = -6;
    EXPECT_EQ(r.contrib(), -6);
    r.mod = 4;
    EXPECT_EQ(r.contrib(), -6);
    r.pmt = 0;
    EXPECT_EQ(r.contrib(), 4);
}

class BusList : public ::testing::Test {
protected:
    bus_guard_t guard;
    void SetUp() override { clear_businesses(); }
    std::vector<int32_t> ids() const
    {
        std::vector<int32_t> v;
        for (const auto& b : buss) v.push_back(b->id);
        return v;
    }
};

TEST_F(BusList, NewEraseMoveAndClear)
{
    EXPECT_FALSE(has_businesses());
    for (int i = 0; i < 4; ++i) bus_new();
    EXPECT_TRUE(has_businesses());
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3, 4}));
    bus_t* third = bus_find(3);
    bus_move(0, 3);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 3, 4, 1}));
    bus_move(3, 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 1, 3, 4}));
    for (auto [from, to] : {std::pair{1, 1}, {-1, 0}, {0, 4}, {4, 0}}) bus_move(from, to);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 1, 3, 4}));
    // Records stay where they are while the list moves around them.
    EXPECT_EQ(bus_find(3), third);
    bus_erase(1);
    bus_erase(99);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(bus_new().id, 5);
    // A miss gives the shared empty business, emptied again after a caller wrote into it.
    bus_by_id(77).ups = 9;
    EXPECT_EQ(bus_by_id(77).id, 0);
    EXPECT_EQ(bus_by_id(77).ups, 0);
    clear_businesses();
    EXPECT_FALSE(has_businesses());
    EXPECT_EQ(last_bus_id, 0);
    last_bus_id = INT32_MAX;
    EXPECT_EQ(bus_new().id, INT32_MAX);
}

TEST_F(BusList, StatusPrecedence)
{
    struct row_t {
        int32_t uid, flags;
        const char* key;
        bool operates;
    } rows[] = {
        {7, 0, "bus_nrm", true},
        {7, bus_f_rdy, "bus_rdy", false},
        {7, bus_f_stp, "bus_stp", false},
        {7, bus_f_stp | bus_f_rdy, "bus_stp", false},
        {0, bus_f_stp | bus_f_rdy, "bus_nou", false},
        {0, 0, "bus_nou", false},
        {0, bus_f_brk | bus_f_stp, "bus_brk", false},
        {7, bus_f_brk, "bus_brk", true},
        {7, bus_f_part | bus_f_con | bus_f_mob, "bus_nrm", true},
    };
    for (const row_t& r : rows) {
        bus_t b;
        b.uid = r.uid, b.flags = r.flags;
        EXPECT_EQ(u8(bus_status_key(b)), r.key) << r.uid << " " << r.flags;
        EXPECT_EQ(bus_operates(b), r.operates) << r.uid << " " << r.flags;
    }
}

TEST_F(BusList, SpecialistSlotsBySizeAndPoints)
{
    struct row_t {
        int32_t sz, ups, flags, slots;
    } rows[] = {
        {1, 4, 0, 0},  {1, 5, 0, 1},   {1, 500, 0, 1}, {2, 5, 0, 1},  {2, 19, 0, 1}, {2, 20, 0, 2},
        {3, 5, 0, 2},  {3, 39, 0, 2},  {3, 40, 0, 3},  {3, 49, 0, 3}, {3, 50, 0, 4}, {4, 50, 0, 1},
        {3, 50, bus_f_brk, 0},
    };
    for (const row_t& r : rows) {
        bus_t b;
        b.t = -5;  // no such type: the size is the stored one
        b.sz = r.sz, b.ups = r.ups, b.flags = r.flags;
        EXPECT_EQ(bus_spc_slots(b), r.slots) << r.sz << " " << r.ups;
        EXPECT_EQ(bus_spc_slots_all(b), 3 * r.slots) << r.sz << " " << r.ups;
    }
    // The default type's size 0 stays 0 and counts as "any other size".
    bus_t d;
    d.ups = 5;
    EXPECT_EQ(bus_size(d), 0);
    EXPECT_EQ(bus_spc_slots(d), 1);
}

TEST_F(BusList, ResizeAndUpgradeNeedAnOperatingBusiness)
{
    struct row_t {
        int32_t sz, ups, upms, flags;
        bool resize, upgrade;
    } rows[] = {
        {1, 9, 2, 0, false, false},  {1, 10, 3, 0, true, true},  {2, 29, 3, 0, false, true},
        {2, 30, 0, 0, true, false},  {3, 99, 9, 0, false, true}, {1, 10, 3, bus_f_rdy, false, false},
        {2, 30, 3, bus_f_stp, false, false},
    };
    for (const row_t& r : rows) {
        bus_t b;
        b.uid = 3, b.sz = r.sz, b.ups = r.ups, b.upms = r.upms, b.flags = r.flags;
        EXPECT_EQ(bus_can_resize(b), r.resize) << r.sz << " " << r.ups;
        EXPECT_EQ(bus_can_upgrade(b), r.upgrade) << r.upms;
    }
}

TEST_F(BusList, SaturatedSumsStopAtTheLimits)
{
    int32_t v = INT32_MAX - 5;
    bus_add_sat(v, 10);
    EXPECT_EQ(v, INT32_MAX);
    bus_add_sat(v, INT64_MIN);
    EXPECT_EQ(v, INT32_MIN);
    bus_add_sat(v, -1);
    EXPECT_EQ(v, INT32_MIN);
    bus_add_sat(v, INT64_MAX);
    EXPECT_EQ(v, INT32_MAX);
    v = 5;
    bus_add_sat(v, -7);
    EXPECT_EQ(v, -2);
}

TEST_F(BusList, RenumberingCollectsEveryListAndGivesBack)
{
    std::vector<int32_t> hired{11, 12}, reserve{13};
    std::vector<std::pair<int32_t, int32_t>> places;
    bus_fol_hooks_t& h = bus_fol_hooks();
    h.list_take = [&](int32_t list) {
        std::vector<int32_t> out;
        out.swap(list == -1 ? hired : reserve);
        return out;
    };
    h.list_add = [&](int32_t list, int32_t fol) { (list == -1 ? hired : reserve).push_back(fol); };
    h.place_set = [&](int32_t fol, int32_t where) { places.emplace_back(fol, where); };
    bus_t& a = bus_new();
    bus_t& b = bus_new();
    a.spcs = {21, 22};
    b.spcs = {23};
    const std::vector<int32_t> got = collect_assigned_followers();
    EXPECT_EQ(got, (std::vector<int32_t>{11, 12, 13, 21, 22, 23}));
    EXPECT_EQ(places, (std::vector<std::pair<int32_t, int32_t>>{{11, -1}, {12, -1}, {13, -2}, {21, 1}, {22, 1}, {23, 2}}));
    EXPECT_TRUE(hired.empty() && reserve.empty() && a.spcs.empty() && b.spcs.empty());
    // Given back under new numbers; a place no business has loses nothing else.
    for (auto [fol, place] : {std::pair{1, -1}, {2, -2}, {3, 2}, {4, 1}, {5, 2}, {6, 99}}) assign_follower(fol, place);
    EXPECT_EQ(hired, (std::vector<int32_t>{1}));
    EXPECT_EQ(reserve, (std::vector<int32_t>{2}));
    EXPECT_EQ(a.spcs, (std::vector<int32_t>{4}));
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{3, 5}));
}

// The follower hooks left empty: the party's own lists and the follower table's records.
TEST_F(BusList, TheFollowersOwnListsAreCollectedAndGivenBack)
{
    hook_state_guard_t hooks;
    bus_fol_hooks() = {};
    struct keep_t {
        std::vector<npc_rec_t> tbl = npc_tbl;
        std::vector<int32_t> hired = npcs, reserve = bk_npcs;
        ~keep_t()
        {
            npc_tbl = std::move(tbl);
            npcs = std::move(hired);
            bk_npcs = std::move(reserve);
        }
    } keep;
    npc_tbl.assign(7, npc_rec_t{});
    for (int32_t i = 1; i < 7; ++i) npc_tbl[static_cast<size_t>(i)].id = i;
    npcs = {1, 2};
    bk_npcs = {3};
    bus_t& a = bus_new();
    bus_t& b = bus_new();
    a.spcs = {4, 5};
    b.spcs = {6};
    EXPECT_EQ(collect_assigned_followers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    std::vector<int32_t> places;
    for (int32_t i = 1; i < 7; ++i) places.push_back(npc_tbl[static_cast<size_t>(i)].place);
    EXPECT_EQ(places, (std::vector<int32_t>{-1, -1, -2, 1, 1, 2}));
    EXPECT_TRUE(npcs.empty() && bk_npcs.empty() && a.spcs.empty() && b.spcs.empty());
    for (auto [fol, place] : {std::pair{1, -1}, {2, -2}, {3, 2}, {4, 1}, {6, 99}}) assign_follower(fol, place);
    EXPECT_EQ(npcs, (std::vector<int32_t>{1}));
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{2}));
    EXPECT_EQ(a.spcs, (std::vector<int32_t>{4}));
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{3}));
}

TEST_F(BusList, FollowersRenumberingThroughTheBindHooks)
{
    hook_state_guard_t hooks;
    business_bind();
    bus_t& a = bus_new();
    bus_t& b = bus_new();
    a.spcs = {5, 6};
    b.spcs = {7};
    std::vector<std::pair<int32_t, int32_t>> out{{1, -1}};
    npcs_bus_hooks().collect(out);
    EXPECT_EQ(out, (std::vector<std::pair<int32_t, int32_t>>{{1, -1}, {5, 1}, {6, 1}, {7, 2}}));
    EXPECT_TRUE(a.spcs.empty() && b.spcs.empty());
    for (auto [bus, fol] : {std::pair{2, 1}, {1, 3}, {99, 4}, {1, 2}}) npcs_bus_hooks().assign(bus, fol);
    EXPECT_EQ(a.spcs, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{1}));
    bus_list_dirty = false;
    npcs_bus_hooks().list_dirty();
    EXPECT_TRUE(bus_list_dirty);
    bus_list_dirty = false;
}

}  // namespace bus_test
