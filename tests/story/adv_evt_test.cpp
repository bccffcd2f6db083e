// Adventure events: the records read from scripts (defaults, texts, bad tables), the builders, the
// daily pacing with its shuffled order, the offered choices drawn over many seeds, and whole events
// on the bundled data with the boxes answered by the test.
#include "story/adv_evt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "gui/sel_box.h"
#include "items/itm2.h"
#include "rules/langs.h"
#include "scenes/skill_choices.h"
#include "story/story_bind.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace adv_evt_test {

// Keeps the event table, the event state and the world kind of a test to itself.
class adv_evt_guard_t {
public:
    ~adv_evt_guard_t()
    {
        adv_evts_db() = db_;
        ae_days = st_[0], ae_chkd = st_[1], ae_seed = st_[2], ae_i = st_[3];
        world_kind = world_kind_t(adv2_);
        game_day = day_;
    }

private:
    adv_evts_db_t db_ = adv_evts_db();
    int32_t st_[4] = {ae_days, ae_chkd, ae_seed, ae_i};
    int adv2_ = world_kind;
    int32_t day_ = game_day;
};

// ---- Loading ----

class AdvEvtLoad : public LuaTest {
protected:
    adv_evt_guard_t guard;
    std::string load(std::string_view src)
    {
        EXPECT_TRUE(run(src));
        debug_capture_t cap;
        load_adv_evts();
        return cap.all();
    }
};

TEST_F(AdvEvtLoad, SparseIdsMissingFieldsAndChoiceTexts)
{
    const std::string dev = load(R"(_adv_evts_db = {
        [3] = { n = "Fire", d = "Smoke.", d0 = "Burnt.", d1 = "Saved.", time = 203, fee = 100, lost = 40,
                g = 50, xp = 0, itm = 200, itm0 = 0, itm1 = 10, flags = 2, acts = { 5, -3 }, mons = { 1 },
                [1] = "one", [5] = "five", [-1] = "leave", [2] = { "a table" }, [7] = 7 },
        [10] = {} })");
    EXPECT_EQ(dev, "");
    const adv_evts_db_t& db = adv_evts_db();
    EXPECT_EQ(db.ids, (std::vector<int32_t>{3, 10}));
    const adv_evt_t& e = adv_evt_by_id(3);
    EXPECT_EQ(u8(e.n), "Fire");
    EXPECT_EQ(u8(e.d0), "Burnt.");
    EXPECT_EQ(u8(e.d1), "Saved.");
    EXPECT_EQ((std::vector<int32_t>{e.time, e.fee, e.lost, e.g, e.xp, e.itm, e.itm0, e.itm1, e.flags}),
              (std::vector<int32_t>{203, 100, 40, 50, 0, 200, 0, 10, 2}));
    EXPECT_EQ(e.acts, (std::vector<int32_t>{5, -3}));
    EXPECT_EQ(e.mons, (std::vector<int32_t>{1}));
    ASSERT_EQ(e.texts.size(), 3u) << "a table or a number under a number key is no text";
    EXPECT_EQ(u8(e.texts.at(1)), "one");
    EXPECT_EQ(u8(e.texts.at(5)), "five");
    EXPECT_EQ(u8(e.texts.at(-1)), "leave");
    // An empty entry takes every default.
    const adv_evt_t& ten = adv_evt_by_id(10);
    EXPECT_EQ(u8(ten.n), "Text Missing");
    EXPECT_EQ(u8(ten.d), "Text Missing");
    EXPECT_EQ((std::vector<int32_t>{ten.time, ten.fee, ten.lost, ten.g, ten.xp, ten.itm, ten.itm0, ten.itm1}),
              (std::vector<int32_t>{104, 0, 0, 100, 100, 100, 25, 25}));
    // Ids not read give the shared default record.
    for (int32_t id : {0, 2, 4, 9, 11, -1})
        EXPECT_TRUE(adv_evt_by_id(id).n.empty() && adv_evt_by_id(id).acts.empty()) << id;
}

// The defaults come from globals; a global that is no number sets -1, and so does such a field.
TEST_F(AdvEvtLoad, GlobalsSetTheDefaultsOfEveryEvent)
{
    load(R"(_ae_time = 203 _ae_g = "lots" _ae_xp = 7 _ae_itm = 1 _ae_itm0 = 2 _ae_itm1 = 3
            _ae_cs_dc1 = 4 _ae_cs_dc2 = 6 _ae_pct_x = 15 _ae_gap_1 = 12 _ae_gap = {}
            _adv_evts_db = { [1] = { time = "soon", g = 20 } })");
    const adv_evt_cfg_t& c = adv_evts_db().cfg;
    EXPECT_EQ((std::vector<int32_t>{c.time, c.g, c.xp, c.itm, c.itm0, c.itm1, c.cs_dc1, c.cs_dc2, c.pct_x, c.gap_1, c.gap}),
              (std::vector<int32_t>{203, -1, 7, 1, 2, 3, 4, 6, 15, 12, -1}));
    const adv_evt_t& e = adv_evt_by_id(1);
    EXPECT_EQ(e.time, -1) << "a field of the wrong type";
    EXPECT_EQ(e.g, 20);
    EXPECT_EQ(e.xp, 7);
    EXPECT_EQ(e.itm1, 3);
}

// Bad tables: nothing crashes, every skipped entry leaves a developer line, good entries stay.
TEST_F(AdvEvtLoad, BadTablesAreSkippedWithALine)
{
    const struct {
        const char* src;
        std::vector<int32_t> ids;
        const char* line;  // a part of the developer output, "" for none
    } rows[] = {
        {"_adv_evts_db = 5", {}, "_adv_evts_db"},
        {"_adv_evts_db = { [2000000000] = { n = 'far' }, [1] = {} }", {1, 2000000000}, ""},
        {"_adv_evts_db = { [-4] = { n = 'neg' }, [2] = {} }", {2}, "-4"},
        {"_adv_evts_db = { x = { n = 'word key' }, [2] = {} }", {2}, "x"},
        {"_adv_evts_db = { [1] = 5, [2] = {} }", {2}, "_adv_evts_db"},
        {"_adv_evts_db = { [1.5] = {}, [2] = { acts = 'x', mons = { 'a', 3 } } }", {2}, "1.5"},
        {"", {}, "_adv_evts_db"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.src);
        sc.close();
        sc.lua_ex_t::open();
        const std::string dev = load(r.src);
        EXPECT_EQ(adv_evts_db().ids, r.ids);
        if (*r.line)
            EXPECT_NE(dev.find(r.line), std::string::npos) << dev;
        EXPECT_EQ(adv_evts_db().evts.size(), r.ids.size()) << "one record per id read, whatever its size";
    }
    EXPECT_TRUE(adv_evt_by_id(2).acts.empty()) << "a text is no list";
}

// ---- Builders ----

TEST(AdvEvtText, BuildersGiveTheirMarkUp)
{
    const struct {
        Str got;
        const char* want;
    } rows[] = {
        {mk_sub_hdr(Str(u"Rewards")), "<f=b+ c=y>Rewards</f>"},
        {mk_ty_label_b(Str(u"Cost"), Str(u"12")), "<c=ty>Cost: </c><b>12</b>"},
        {mk_ico24_tip(Str(u"abi_0"), Str(u"#abi_0_nd")), "<ico24=ico/abi_0 t=\"#abi_0_nd\">"},
        {mk_paren_c(Str(u"Lost"), 0xFFEE3366), " <c=#ffee3366>(Lost)</c>"},
        {mk_hr_hdr(Str(u"R")), "\n\n<f=b+ c=y>R</f> <img=ui/hr_l w=256 la=c flip=h>\n"},
        {mk_cls_ico_sz(9, 24), "<ico24=clss/cls_9 t=#cls_9_nb tk=cls_9 tw=-800>"},
        {dice_range_text(1, 4), "1-4"},
        {dice_range_text(2, 3), "2-6"},
        {dice_range_text(3, 1), "3"},
        {dice_range_text(0, 0), "0-0"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(u8(r.got), r.want);
}

TEST(AdvEvtText, SpreadsAndPercentCounts)
{
    crt_srand(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = rand_spread(100, 25);
        ASSERT_TRUE(v >= 75 && v <= 125) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 51u) << "every value of the range comes up";
    // A reward too big for 15-bit draws still spreads over its whole range and never wraps.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int i = 0; i < 400; ++i) {
        const int32_t v = rand_spread(2000000000, 500000000);
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1600000000);
    EXPECT_EQ(hi, INT32_MAX) << "held at the top, not wrapped below 0";
    EXPECT_EQ(rand_spread(7, 0), 7);
    const struct {
        int32_t pct, lo, hi;
    } rows[] = {{0, 0, 0}, {-50, 0, 0}, {100, 1, 1}, {250, 2, 3}, {25, 0, 1}};
    for (const auto& r : rows)
        for (int i = 0; i < 200; ++i) {
            const int32_t n = pct_count(r.pct);
            ASSERT_TRUE(n >= r.lo && n <= r.hi) << r.pct << " gave " << n;
        }
}

// ---- Pacing ----

class AdvEvtPick : public ::testing::Test {
protected:
    adv_evt_guard_t guard;
    void SetUp() override
    {
        world_kind = wk_generated;
        adv_evts_db() = adv_evts_db_t{};
        for (int32_t id : {2, 5, 7, 9})
            adv_evts_db().evts[id];
        adv_evts_db().ids = {2, 5, 7, 9};
        ae_days = 0, ae_chkd = 0, ae_seed = 0, ae_i = 0;
        game_day = 1;
        wld_seed = 0;
    }
    // How many of n days with the given days waited bring an event.
    static int hits(int32_t days, int n)
    {
        int k = 0;
        for (int d = 1; d <= n; ++d) {
            game_day = d;
            ae_days = days, ae_chkd = 0, ae_seed = 99, ae_i = 0;
            k += adv_evt_pick() >= 0;
        }
        return k;
    }
};

TEST_F(AdvEvtPick, ChanceGrowsTenPercentPerDayWaited)
{
    const struct {
        int32_t days;
        int lo, hi;  // hits in 1000 days
    } rows[] = {{-3, 0, 0}, {0, 0, 0}, {1, 70, 130}, {2, 160, 240}, {5, 450, 550}, {10, 1000, 1000}, {40, 1000, 1000}};
    for (const auto& r : rows) {
        const int k = hits(r.days, 1000);
        EXPECT_TRUE(k >= r.lo && k <= r.hi) << r.days << " days: " << k;
    }
}

TEST_F(AdvEvtPick, OncePerDayOnlyInTheGeneratedWorld)
{
    ae_days = 10;
    EXPECT_GE(adv_evt_pick(), 0);
    EXPECT_EQ(ae_days, -3) << "the gap after an event";
    EXPECT_EQ(ae_chkd, 1);
    ae_days = 10;
    EXPECT_EQ(adv_evt_pick(), -1) << "the day's check is made";
    adv_evts_daily();
    EXPECT_EQ(ae_days, 11);
    EXPECT_EQ(ae_chkd, 0);
    world_kind = wk_fixed;
    EXPECT_EQ(adv_evt_pick(), -1);
    EXPECT_EQ(ae_chkd, 0) << "the fixed world makes no check";
}

TEST_F(AdvEvtPick, FirstEventOfANewGameOnTheEleventhDay)
{
    ae_days = -10;  // the quiet days of a new game
    int first = 0;
    for (int d = 1; d <= 30 && !first; ++d) {
        game_day = d;
        if (adv_evt_pick() >= 0)
            first = d;
        adv_evts_daily();
    }
    EXPECT_GE(first, 11);
}

// The order is a shuffle used up before a new one: every event once per round.
TEST_F(AdvEvtPick, EveryEventOnceBeforeTheOrderIsRedrawn)
{
    for (int round = 0; round < 3; ++round) {
        std::multiset<int32_t> got;
        for (int i = 0; i < 4; ++i) {
            ae_days = 10, ae_chkd = 0;
            got.insert(adv_evt_pick());
            EXPECT_EQ(ae_seed == 0, i == 3) << "round " << round << " event " << i;
        }
        EXPECT_EQ(got, (std::multiset<int32_t>{2, 5, 7, 9}));
    }
}

TEST_F(AdvEvtPick, IndexOutsideTheOrderAndNoEvents)
{
    const struct {
        int32_t i, want_i;
        bool seed_kept;
    } rows[] = {{7, 0, false}, {-1, 0, false}, {INT32_MAX, 0, false}, {1, 2, true}};
    for (const auto& r : rows) {
        ae_days = 10, ae_chkd = 0, ae_seed = 1234, ae_i = r.i;
        EXPECT_GE(adv_evt_pick(), 0) << r.i;
        EXPECT_EQ(ae_i, r.want_i) << r.i;
        EXPECT_EQ(ae_seed == 1234, r.seed_kept) << r.i;
    }
    adv_evts_db().ids.clear();
    ae_days = 10, ae_chkd = 0;
    EXPECT_EQ(adv_evt_pick(), -1) << "no event to take";
    EXPECT_EQ(ae_days, 10) << "the days keep counting";
}

// ---- Choices offered ----

TEST(AdvEvtChoices, SkillChoicesAreASubsetAndTheRestFollowInOrder)
{
    adv_evt_t e;
    e.acts = {11, 12, 13, 14, 15, 16, -9, -3};
    e.mons = {1};
    for (int32_t flags : {0, adv_evt_f_first}) {
        std::set<size_t> sizes;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            crt_srand(seed);
            e.flags = flags;
            const std::vector<int32_t> v = adv_evt_choices(e);
            ASSERT_GE(v.size(), 7u);
            const std::vector<int32_t> tail(v.end() - 4, v.end());
            ASSERT_EQ(tail, (std::vector<int32_t>{-9, -3, -2, -1})) << "seed " << seed;
            const std::vector<int32_t> skl(v.begin(), v.end() - 4);
            sizes.insert(skl.size());
            EXPECT_EQ(std::set<int32_t>(skl.begin(), skl.end()).size(), skl.size()) << "no repeats";
            for (int32_t s : skl)
                EXPECT_TRUE(s >= 11 && s <= 16) << s;
            if (flags)
                EXPECT_EQ(skl.front(), 11) << "seed " << seed;
        }
        EXPECT_EQ(sizes, flags ? (std::set<size_t>{3, 4}) : (std::set<size_t>{3, 4}));
    }
    // Fewer than five skills: all of them, in order; no fight without monsters.
    e.acts = {4, 3, -11, 2};
    e.mons.clear();
    EXPECT_EQ(adv_evt_choices(e), (std::vector<int32_t>{4, 3, 2, -11, -1}));
}

// ---- Whole events on the bundled data ----

class AdvEvtRun : public ScriptShowKit {
protected:
    adv_evt_guard_t guard;
    hook_state_guard_t hooks;
    std::vector<std::vector<int32_t>> offered;  // values of each choice box
    std::vector<std::vector<int32_t>> disabled; // its disabled values
    std::vector<std::string> shown;             // the outcome texts
    int32_t pick = 0;                           // the value the player picks (0 none)

    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        u_pty_bind();
        story_bind();
        debug_capture_t cap;
        load_adv_evts();
        load_dev = cap.all();
        adv_evt_hooks().choose = [this](const Str&, const Str&, const std::vector<Str>&,
                                        const std::vector<int32_t>& values, const Str&) {
            offered.push_back(values);
            disabled.push_back(choice_excluded);
            return pick;
        };
        adv_evt_hooks().notice = [this](const Str&, const Str& text, const Str&) { shown.push_back(u8(text)); };
        adv_log = Str();
        crt_srand(5);
    }
    void TearDown() override
    {
        plyr_pty().clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // A living member of a race and class with a strength modifier.
    static unit_t* member(int32_t race, int32_t cls, int32_t str_mod)
    {
        auto u = std::make_unique<unit_t>();
        u->race = race;
        u->cls = cls;
        u->lv = 1;
        u->hp = 100;
        u->drv[drv_abi_mod] = str_mod;
        u->name = Str(u"Mira");
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    // Event id with one choice value: replaces the acts of a bundled event.
    static void only(int32_t id, std::vector<int32_t> acts) { adv_evts_db().evts[id].acts = std::move(acts); }

    std::string load_dev;
};

TEST_F(AdvEvtRun, BundledEventsLoadWithEveryKindOfChoice)
{
    EXPECT_EQ(load_dev, "");
    const adv_evts_db_t& db = adv_evts_db();
    ASSERT_EQ(db.ids, (std::vector<int32_t>{1, 2, 3, 4}));
    std::set<int32_t> acts;
    int skills_max = 0, fights = 0, fees = 0, losses = 0;
    for (int32_t id : db.ids) {
        const adv_evt_t& e = adv_evt_by_id(id);
        acts.insert(e.acts.begin(), e.acts.end());
        skills_max = std::max<int>(skills_max, static_cast<int>(std::count_if(e.acts.begin(), e.acts.end(), [](int32_t v) { return v >= 1; })));
        fights += !e.mons.empty(), fees += e.fee != 0, losses += e.lost != 0;
        for (int i = 0; i < 20; ++i) {
            const std::string t = u8(adv_evt_text(e.n)) + u8(adv_evt_text(e.d)) + u8(adv_evt_text(e.d1));
            EXPECT_EQ(t.find('['), std::string::npos) << id << ": " << t;
            EXPECT_EQ(t.find('{'), std::string::npos) << id << ": " << t;
        }
    }
    EXPECT_EQ(skills_max, 6);
    EXPECT_TRUE(fights && fees && losses);
    for (int32_t v : {-3, -4, -5, -9, -10, -11, -20, -21})
        EXPECT_TRUE(acts.count(v)) << v;
}

// Who can take a check: nobody of the race, language, class, spell or item means a disabled choice.
TEST_F(AdvEvtRun, ChoicesNobodyCanTakeAreDisabled)
{
    member(10, 1, 12);
    plyr_pty().members.front()->langs = {};
    x_skl_opts_t o;
    const std::vector<int32_t> values{-1, -2, -3, -4, -5, -9, -10, -11, -20, -21, -22, -6};
    x_skl_hooks().use_x_skl(o, values, nullptr);
    ASSERT_EQ(o.texts.size(), values.size());
    EXPECT_EQ(o.disabled, (std::vector<int32_t>{-4, -5, -9, -10, -11, -20, -21, -22, -6}));
    EXPECT_EQ(o.bonus.count(-1) + o.bonus.count(-2), 0u) << "walking away and fighting are no checks";
    EXPECT_EQ(o.bonus.at(-10), x_skl_never);
    for (int32_t v : {-9, -10, -20})
        EXPECT_TRUE(o.dc.at(v) >= 1 && o.dc.at(v) <= 5) << v;
    EXPECT_NE(u8(o.texts[0]).find("ico/no_do"), std::string::npos);
    EXPECT_NE(u8(o.texts[5]).find("0%"), std::string::npos) << u8(o.texts[5]);
    // The right member makes the race, class and language checks possible.
    unit_t* g = member(20, 11, 10);
    g->langs = langs_norm;
    x_skl_opts_t o2;
    use_x_skl(o2, {-9, -10, -20}, nullptr);
    EXPECT_TRUE(o2.disabled.empty());
    EXPECT_EQ(o2.actor.at(-10), g);
    EXPECT_EQ(o2.bonus.at(-20), 0);
}

// A skill drawn from its group takes the group's text, and "[use_x_skl]" names the skill drawn.
TEST_F(AdvEvtRun, SkillOfAGroupTakesTheGroupsText)
{
    member(10, 1, 12)->skls[36] = skl_ent_t{36, 5};
    const std::map<int32_t, Str> texts{{39, Str(u"Sing ([use_x_skl])")}, {11, Str(u"Recall")}};
    x_skl_opts_t o;
    use_x_skl(o, {36, 11, 12}, &texts);
    ASSERT_EQ(o.texts.size(), 3u);
    EXPECT_NE(u8(o.texts[0]).find("Sing (Use Perform (Song))"), std::string::npos) << u8(o.texts[0]);
    EXPECT_NE(u8(o.texts[1]).find(" - Recall"), std::string::npos) << u8(o.texts[1]);
    EXPECT_NE(u8(o.texts[2]).find(" - Use Arcana"), std::string::npos) << u8(o.texts[2]);
    EXPECT_EQ(o.actor.at(36), plyr_pty().members.front());
    EXPECT_EQ(o.actor.at(11), nullptr) << "nobody has Lore";
    EXPECT_EQ(o.disabled, (std::vector<int32_t>{11, 12}));
    for (int32_t v : {36, 11})
        EXPECT_TRUE(o.dc.at(v) >= 5 && o.dc.at(v) <= 15) << "level 1: 10 +- 5, got " << o.dc.at(v);
}

// A swapped difficulty range draws inside it rather than dividing by zero.
TEST_F(AdvEvtRun, SwappedCheckRangeAndEmptyLanguageList)
{
    member(10, 1, 12);
    adv_evts_db().cfg.cs_dc1 = 9;
    adv_evts_db().cfg.cs_dc2 = 3;
    const std::vector<int32_t> keep = langs_norm;
    langs_norm.clear();
    x_skl_opts_t o;
    use_x_skl(o, {-9, -9, -9, -10}, nullptr);
    langs_norm = keep;
    for (const auto& [v, dc] : o.dc)
        EXPECT_TRUE(dc >= 3 && dc <= 9) << dc;
    EXPECT_EQ(o.bonus.at(-9), x_skl_never);
}

// The outcome paths, each from the party's gold, the log and the boxes.
TEST_F(AdvEvtRun, OutcomesPayAndCostAsTheEventSays)
{
    const struct {
        const char* name;
        int32_t id;
        std::vector<int32_t> acts;
        int32_t pick;
        double gold;
        int boxes;            // choice boxes shown
        int notices;          // outcome boxes shown
        int gold_sign;        // -1 less gold, 0 same, 1 more
        const char* text;     // a part of the outcome, "" for none
    } rows[] = {
        // Event 1 has no loss: walking away leaves no trace.
        {"walk away, no loss", 1, {5}, -1, 500, 1, 0, 0, ""},
        // Event 2 loses gold on failure, and so does walking away from it.
        {"walk away with a loss", 2, {20}, -1, 5000, 1, 1, -1, "Lost"},
        // Nobody of race 20: the check fails; event 4 charges its fee all the same.
        {"failed check still pays the fee", 4, {-10}, -10, 100000, 1, 1, -1, "failed"},
        // A strength modifier of 60 always beats the check: rewards, more gold.
        {"success pays out", 1, {-3}, -3, 500, 1, 1, 1, "Rewards"},
        // No choice picked: nothing happens.
        {"no choice", 1, {-3}, 0, 500, 1, 0, 0, ""},
        // Fee 100 and 99 gold: no event, though the fee would be a level-based sum.
        {"fee above the purse", 4, {-3}, -3, 99, 0, 0, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        plyr_pty().clear();
        member(10, 1, 60);
        plyr_pty().gold = r.gold;
        only(r.id, r.acts);
        offered.clear(), shown.clear();
        pick = r.pick;
        const int32_t day = game_day;
        adv_log = Str();
        adv_evt_run(r.id);
        EXPECT_EQ(static_cast<int>(offered.size()), r.boxes);
        EXPECT_EQ(static_cast<int>(shown.size()), r.notices);
        const double g = plyr_pty().gold;
        EXPECT_EQ(g < r.gold ? -1 : g > r.gold ? 1 : 0, r.gold_sign) << g;
        if (*r.text) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(r.text), std::string::npos) << shown[0];
            EXPECT_NE(u8(adv_log).find("\n\t"), std::string::npos) << "the log lines are indented: " << u8(adv_log);
            EXPECT_EQ(u8(adv_log).find("<hr2>"), std::string::npos);
        } else {
            EXPECT_TRUE(adv_log.empty()) << u8(adv_log);
            EXPECT_EQ(game_day, day);
        }
    }
}

// The game's own outcome box: walking away from event 2 costs gold, and the outcome shows in one
// box before the log takes it.
TEST_F(AdvEvtRun, TheOutcomeShowsInABox)
{
    adv_evt_hooks().notice = nullptr;
    member(10, 1, 60);
    plyr_pty().gold = 5000;
    only(2, {20});
    pick = -1;
    int boxes = 0;
    app_hooks().layout = [&] {
        if (modal_top() == nullptr)
            return;
        ++boxes;
        end_modal(modal_ok);
    };
    adv_evt_run(2);
    EXPECT_EQ(boxes, 1);
    EXPECT_LT(plyr_pty().gold, 5000.0);
    EXPECT_NE(u8(adv_log).find("Lost"), std::string::npos) << u8(adv_log);
}

// The offer always ends with walking away, and the fight comes with monsters.
TEST_F(AdvEvtRun, TheBoxOffersTheEventsChoices)
{
    unit_t* u = member(10, 1, 12);
    for (int32_t s : {20, 24})
        u->skls[s] = skl_ent_t{s, 5};
    plyr_pty().gold = 1e6;
    pick = 0;
    adv_evt_run(2);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (std::vector<int32_t>{20, 24, 17, -21, -2, -1}));
    EXPECT_EQ(disabled[0], (std::vector<int32_t>{17, -21})) << "nobody persuades, nobody of class 4";
    EXPECT_TRUE(choice_excluded.empty()) << "the disabled values go with the box";
}

// The choice box of an event as the player sees it, at two screen sizes.
class AdvEvtShow : public AdvEvtRun, public ::testing::WithParamInterface<sz_t> {
protected:
    AdvEvtShow() { kit_size = GetParam(); }
};

TEST_P(AdvEvtShow, ChoicesOfAnEvent)
{
    member(20, 11, 2)->langs = langs_norm;
    member(10, 4, 0);
    plyr_pty().gold = 1e6;
    adv_evt_hooks().choose = nullptr;
    int frames = 0;
    uint32_t inside = 0;
    std::string dlg_text;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (++frames == 3 && top) {
            paint();
            save_frame("adv_evt_choices_" + std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h) + ".png");
            inside = pixel(top->x + top->w / 2, top->y + top->h / 2);
            // The choice box keeps its own 960 x 800 size: only the width is held to the screen here.
            EXPECT_LE(top->x + top->w, kit_size.w);
        }
        if (frames >= 3 || frames > 50)
            end_modal(modal_cancel);
    };
    adv_evt_run(3);
    EXPECT_GE(frames, 3);
    EXPECT_NE(inside, 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(Screens, AdvEvtShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace adv_evt_test
