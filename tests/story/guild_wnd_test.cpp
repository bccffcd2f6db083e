// Guild windows and texts: the mark-up builders, the level and experience texts, the level
// description, the feature tooltip, the elite reward progress, the reward window's rows in both
// modes with their rewards and replacements, taking a reward, and both windows drawn at two screen
// sizes (saved as PNG into OMBRATH_FRAME_DIR when that is set).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "gui/lv.h"
#include "scenes/town_fixture.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "story/guild_dlg.h"
#include "story/guild_lv.h"
#include "story/guild_txt.h"
#include "world/adv_state.h"
#include "world/wld_status.h"
#include "world/wld_clock.h"

namespace guild_wnd_test {

// Runs the guild code without a player. The layout hook answers the confirmation box, the log hook
// collects messages, and keep_ puts back the global state that the tests change freely. A test
// sets rules, counters and party level, calls the code under test, then reads texts, rows or
// state. Tests that open other windows replace the layout hook with their own.
class GuildWndTest : public TownFixture {
protected:
    void SetUp() override
    {
        // The town is set up first. The guild is reset after its features are loaded, so each test
        // starts from the loaded tables with a fresh guild state.
        TownFixture::SetUp();
        world_kind = wk_generated;
        load_guild_features();
        guild_reset();
        set_pty_lv(1);
        // The old log hook is saved before it is replaced, because TearDown has to put it back.
        log_ = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { notices.push_back(u8(s)); };
        // A confirmation runs its own modal loop, so the test cannot answer it after the call.
        // This hook is called from inside that loop and closes the box there.
        app_hooks().layout = [this] {
            box_slot_t* cfm = box_slot("cfm");
            if (cfm && cfm->busy) {
                ++asked;
                // The text is copied while the box is still open, before end_modal lets the caller
                // go on.
                if (auto* d = dynamic_cast<mmo_dlg_t*>(cfm->dlg); d && d->msg_lbl)
                    asked_text = u8(d->msg_lbl->text());
                end_modal(answer);
            }
        };
    }
    void TearDown() override
    {
        // Both hooks capture this, so they must be gone before the fixture is destroyed.
        app_hooks().layout = nullptr;
        msg_log_hook() = log_;
        ani_mgr().clear();
        TownFixture::TearDown();
    }
    // A party of one member at a level.
    static void set_pty_lv(int32_t lv)
    {
        // The old party is dropped first, so the new unit's level alone decides the party level.
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->lv = lv;
        u->hp = 10;
        join(std::move(u));
    }
    // Expected texts are looked up by key, so the checks hold whatever wording the text tables
    // carry.
    static std::string txt(const char16_t* key) { return u8(get_text(key).n); }
    static size_t index_of(const er_rows_t& r, int32_t value)
    {
        // An absent value gives values.size(). Tests therefore write "listed" as an index below
        // the size and "not listed" as an index equal to it.
        return size_t(std::find(r.values.begin(), r.values.end(), value) - r.values.begin());
    }
    static bool excluded(const er_rows_t& r, int32_t value)
    {
        return std::find(r.excluded.begin(), r.excluded.end(), value) != r.excluded.end();
    }
    // A rule table of its own, so the figures below come from the rows, not from the data.
    static void rules(std::initializer_list<elt_rwd_t> list)
    {
        // Rules are numbered from 1 and elt_size is one past the last number, so three rules give
        // keys 1 to 3 and a size of 4. In the rows, rule k has the value k + 1: rule 1 is taken
        // with er_take(v, 2).
        guild_db().elt_rwds.clear();
        int32_t k = 1;
        for (const elt_rwd_t& r : list)
            guild_db().elt_rwds[k++] = r;
        guild_db().elt_size = k;
    }

    std::vector<std::string> notices;
    // Counts the confirmations answered, so a test can also prove that no question was put.
    int asked = 0;
    // What the layout hook answers with. Set it before the call that asks.
    int answer = modal_ok;
    std::string asked_text;

private:
    // The copies are made by the member initialisers when the fixture is constructed, before SetUp
    // changes anything. The destructor writes them back after TearDown, also when an assertion
    // ended the test early. State not listed here, such as gen_quest_st(), must be restored by the
    // test itself.
    struct keep_t {
        guild_state_t st = guild_st();
        guild_db_t db = guild_db();
        int adv2 = world_kind;
        int32_t day = game_day, seed = wld_seed;
        ~keep_t()
        {
            guild_st() = st;
            guild_db() = db;
            world_kind = world_kind_t(adv2);
            game_day = day;
            wld_seed = seed;
        }
    } keep_;
    std::function<void(const Str&)> log_;
};

TEST_F(GuildWndTest, MarkUpBuilders)
{
    // The pairs show the edges. A quantity of 0 gets another colour than 2 of 6, a negative bonus
    // prints its own sign and no plus, and a count of 1 disappears under times_above1 but shows
    // under times_always. With no flag even a count of 3 gives an empty text.
    const struct {
        Str got;
        const char* want;
    } rows[] = {
        {mk_scrn_text_bg(300, 80), "<img=ui/scrn_text_bg sz=300x80 da=f la=c>"},
        {mk_c_if(true, Str(u"x"), 0xFFEE3366), "<c=#ffee3366>x</c>"},
        {mk_c_if(false, Str(u"x"), 0xFFEE3366), "x"},
        {mk_c_done(Str(u"3")), "<c=#fff8f8ee>3</c>"},
        {mk_font(Str(u"t"), 21), "<f=#21>t</f>"},
        {mk_big_hdr(Str(u"H")), "<f=b++ c=y hr=b>H</f>"},
        {mk_big_hdr_nl(Str(u"H")), "<f=b++ c=y hr=b>H</f>\n"},
        {mk_sub_hdr_nl(Str(u"S")), "<f=b+ c=y>S</f>\n"},
        {mk_sub_hdr_para(Str(u"S")), "\n\n<f=b+ c=y>S</f>\n"},
        {mk_ico_sz_attr(Str(u"gold"), 24, Str(u"la=b")), "<ico24=ico/gold la=b>"},
        {mk_ico_sz(Str(u"rep"), 48), "<ico48=ico/rep>"},
        {mk_qty_frac(2, 6), " <c=b>[2/6]</c>"},
        {mk_qty_frac(0, 6), " <c=a>[0/6]</c>"},
        {mk_plus_n(1), "<c=#ff3399ee> [+1]</c>"},
        {mk_plus_n(-2), "<c=#ff3399ee> [-2]</c>"},
        {mk_times_n(3, times_above1), " <c=twa n>x3</c>"},
        {mk_times_n(1, times_above1), ""},
        {mk_times_n(1, times_always), " <c=twa n>x1</c>"},
        {mk_times_n(3, 0), ""},
        {alv_num_text(3), "<c=twa>Level</c> <b>3</b>"},
        {axp_amount_text(200, 24), "<c=#ff11eeee>200</c><ico24=ico/alv_xp>"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(u8(r.got), r.want);
}

TEST_F(GuildWndTest, ExperienceTextNamesTheNextThresholdUpToTheTop)
{
    // Level 1 counts towards the 3000 of the next level. Level -1, no membership, gives 0/0. Level
    // 4 is the last, so it has no next threshold and shows its own 10000.
    const struct {
        int32_t alv, axp;
        const char* want;
    } rows[] = {{1, 1500, "1500/3000"}, {-1, 0, "0/0"}, {3, 9000, "9000/10000"}, {4, 10000, "10000/10000"}};
    for (const auto& r : rows) {
        guild_st().alv = r.alv;
        guild_st().axp = r.axp;
        EXPECT_EQ(u8(axp_text()), std::string("<c=#ff11eeee>") + r.want + "</c><ico24=ico/alv_xp la=b>");
    }
}

TEST_F(GuildWndTest, LevelsBeyondTheNextAreSealed)
{
    guild_st().alv = 1;
    // The loops below use the indices 0 to 4, so the table must have five levels before they run.
    ASSERT_EQ(guild_db().alv_size, 5);
    for (int32_t i : {0, 1, 2}) {
        const std::string row = u8(alv_row_text(i));
        EXPECT_NE(row.find("ico/alv_" + std::to_string(i)), std::string::npos) << row;
        EXPECT_NE(row.find(u8(alv_get(i).name)), std::string::npos) << row;
        // Level 0 is known but has no features to list, hence i > 0 and not simply true.
        EXPECT_EQ(row.find("#fea_") != std::string::npos, i > 0) << "features of a known level show: " << row;
    }
    for (int32_t i : {3, 4}) {
        const std::string row = u8(alv_row_text(i));
        EXPECT_NE(row.find("<ico48=ico/seal>"), std::string::npos) << row;
        EXPECT_NE(row.find("???"), std::string::npos) << row;
        EXPECT_EQ(row.find("#fea_"), std::string::npos) << "a sealed level hides its features: " << row;
    }
    EXPECT_EQ(u8(alv_desc(3)), "<f=b++ c=y hr=b><ico32=ico/seal> <c=#ffeecc88>??" "?</c></f>\n<c=r f=b+>" +
                                   txt(u"s_alv_s") + "</c>");
}

TEST_F(GuildWndTest, LevelDescriptionRequirementsFeeAndBenefits)
{
    guild_st().alv = 1;
    set_pty_lv(3);
    const std::string d2 = u8(alv_desc(2));
    // Position 0 means the description opens with this header, not merely that it contains it.
    EXPECT_EQ(d2.find("<f=b++ c=y hr=b><ico32=ico/alv_2> "), 0u) << d2;
    EXPECT_NE(d2.find(txt(u"s_axp_d") + "\n\n"), std::string::npos);
    EXPECT_NE(d2.find("<c=#ffee3366><t=$s_pc_lv_nd tk=lv b><ico24=ico/lv la=b>4</t></c>"), std::string::npos)
        << "party level 3 is below 4: red\n" << d2;
    EXPECT_NE(d2.find(txt(u"s_req_rnw") + ": </c><c=#ff11eeee>3000</c><ico24=ico/alv_xp>"), std::string::npos) << d2;
    EXPECT_NE(d2.find(txt(u"s_mm_mem_fee") + ": </c>600<ico24=ico/gold>"), std::string::npos)
        << "2 x 3 x 100\n" << d2;
    EXPECT_NE(d2.find("\n\n<f=b+ c=y>" + txt(u"s_bnfs") + ":"), std::string::npos) << d2;
    EXPECT_NE(d2.find(u8(alv_feas_text(2))), std::string::npos);
    set_pty_lv(4);
    // The search is for the red colour directly before the requirement, so the requirement itself
    // may still stand there uncoloured.
    EXPECT_EQ(u8(alv_desc(2)).find("<c=#ffee3366><t=$s_pc_lv_nd"), std::string::npos) << "party level 4 is enough";
}

TEST_F(GuildWndTest, FeatureTooltipAndReturnPoint)
{
    // Feature 18 gets an entry of its own, so the whole tooltip can be compared. No return point
    // is set yet, so the text ends after the description.
    guild_db().feas[18] = fea_t{Str(u"fea_18"), Str(u"Waystone"), Str(u"Go back."), 0, 0, 0};
    EXPECT_EQ(u8(fea_tip_text(18)), "<f=b++ c=y hr=b><ico24=ico/fea_18> Waystone</f>\nGo back.");
    wsite_t& s = town(st_cty, 0, 0, 0);
    guild_st().fea_ret = s.id;
    const std::string tip = u8(fea_tip_text(18));
    EXPECT_NE(tip.find("Go back.<hr><c=ty>" + txt(u"s_ret_pt")), std::string::npos) << tip;
    EXPECT_NE(tip.find("#wsite_" + std::to_string(s.id)), std::string::npos) << tip;
    EXPECT_NE(tip.find("Hartholm"), std::string::npos) << tip;
    // The return point is still set here, so a missing rule line depends on the feature and not on
    // the state.
    EXPECT_EQ(u8(fea_tip_text(2)).find("<hr>"), std::string::npos) << "only feature 18 names the return point";
}

TEST_F(GuildWndTest, ProgressCountsWithTheirThresholds)
{
    // Each rule is a kind, the number needed and a modifier. Kind 1 counts er_dgns, kind 2 er_jobs
    // and kind 3 er_wqts. With 4 dungeons the rule for 3 is met and gets the done colour, while
    // the rule for 5 stays plain.
    rules({{1, 3, 0}, {2, 10, 1}, {1, 5, 1}});
    guild_st().er_dgns = 4;
    guild_st().er_jobs = 0;
    EXPECT_EQ(u8(er_counts_text(1)), "4<c=a>(<c=#fff8f8ee>3</c>/5)</c>");
    EXPECT_EQ(u8(er_counts_text(2)), "0<c=a>(10)</c>");
    EXPECT_EQ(u8(er_counts_text(3)), "0") << "a kind without rules shows its counter alone";
    const std::string p = u8(er_progress_text());
    EXPECT_NE(p.find("<ico24=ico/ws_dgn>4"), std::string::npos) << p;
    EXPECT_NE(p.find("<ico24=ico/ws_cty>0"), std::string::npos) << p;
    EXPECT_NE(p.find(txt(u"s_prg")), std::string::npos) << p;
    // Each counter under a tooltip of its own that names it.
    const size_t dgn = p.find("<ico24=ico/ws_dgn>"), cty = p.find("<ico24=ico/ws_cty>");
    ASSERT_LT(dgn, cty);
    // rfind gives the last tooltip opened before each icon. If both icons sat under one tooltip,
    // the two positions would be equal.
    const size_t tip_dgn = p.rfind("<t=", dgn), tip_cty = p.rfind("<t=", cty);
    EXPECT_NE(tip_dgn, tip_cty) << p;
    EXPECT_NE(p.substr(tip_dgn, dgn - tip_dgn).find("Delver's honours"), std::string::npos) << p;
    EXPECT_NE(p.substr(tip_cty, cty - tip_cty).find("Commission honours"), std::string::npos) << p;
}

TEST_F(GuildWndTest, WorldQuestRulesFollowTheWorldQuestSwitch)
{
    set_pty_lv(12);
    // Rule 2 is the world quest rule, and the 2 quests counted below meet it, so only the switch
    // can make it disappear.
    rules({{1, 1, 0}, {3, 2, 0}});
    guild_st().er_dgns = 1;
    guild_st().er_wqts = 2;
    // keep_ does not cover this switch, so it is saved here and written back at the end.
    const int32_t kept_on = gen_quest_st().wld_on;
    const struct {
        int32_t on;
        bool shown;
    } rows[] = {{0, false}, {1, true}};
    for (const auto& r : rows) {
        gen_quest_st().wld_on = r.on;
        const er_rows_t v = er_rows(false);
        EXPECT_EQ(v.rewards.count(2) == 1, r.shown) << "switch " << r.on;
        // The header is searched for in all rows, because its place depends on which rules are
        // shown.
        const bool hdr = std::any_of(v.texts.begin(), v.texts.end(),
                                     [&](const Str& t) { return u8(t).find(txt(u"s_wqter_ttl")) != std::string::npos; });
        EXPECT_EQ(hdr, r.shown) << "switch " << r.on;
        EXPECT_EQ(u8(er_progress_text()).find("ico/qst_3_0") != std::string::npos, r.shown) << "switch " << r.on;
    }
    gen_quest_st().wld_on = kept_on;
}

TEST_F(GuildWndTest, RewardIdsAndReplacementAmounts)
{
    // Party level, best modifier: reward tier and the replacements.
    const struct {
        // At party level 12 a modifier of 0 gives 9243, 7080 gold and 100 experience. A modifier
        // of 1 gives the next id and twice both amounts. Level 1 with -5 gives 9240 and no
        // replacement worth anything. A -1 in the gold or axp column means the amount is not
        // checked.
        int32_t plv, mod, id, gold, axp;
    } rows[] = {{12, 1, 9244, 14160, 200}, {12, 0, 9243, 7080, 100}, {1, -5, 9240, 0, 0}, {40, 5, 9246, -1, -1}};
    for (const auto& r : rows) {
        set_pty_lv(r.plv);
        // With a single rule, met by one job, the best modifier is that rule's own.
        rules({{2, 1, r.mod}});
        guild_st().er_jobs = 1;
        EXPECT_EQ(er_rwd_id(1), r.id) << "party level " << r.plv << ", mod " << r.mod;
        const er_rows_t v = er_rows(true);
        EXPECT_EQ(v.best_mod, r.mod);
        if (r.gold >= 0)
            EXPECT_EQ(v.gold, r.gold) << "party level " << r.plv << ", mod " << r.mod;
        if (r.axp >= 0)
            EXPECT_EQ(v.axp, r.axp);
    }
}

TEST_F(GuildWndTest, ViewModeListsEveryRuleWithItsPlaceholderAndNoChoice)
{
    set_pty_lv(12);
    // Rules 1 and 3 are both dungeon rules with a job rule between them. Rule 3 gets no second
    // dungeon header, so the list is header, 2, header, 3, 4, and texts has the same order:
    // texts[1] is rule 1, texts[3] rule 2 and texts[4] rule 3.
    rules({{1, 3, 1}, {2, 10, 2}, {1, 6, 0}});
    guild_st().er_dgns = 3;
    const er_rows_t v = er_rows(false);
    // Headers come before the first rule of each kind, in rule order.
    EXPECT_EQ(v.values, (std::vector<int32_t>{er_hdr_value, 2, er_hdr_value, 3, 4}));
    EXPECT_EQ(v.excluded, (std::vector<int32_t>{3, 4})) << "rules not met are disabled";
    EXPECT_NE(u8(v.texts[0]).find("<ico48=ico/ws_dgn>" + txt(u"s_dgner_ttl")), std::string::npos);
    EXPECT_EQ(u8(v.texts[1]).find("<ico24=ico/_s_0_yes>"), 0u) << "a met rule";
    EXPECT_EQ(u8(v.texts[3]).find("<x=24>"), 0u) << "a rule not met";
    EXPECT_NE(u8(v.texts[3]).find("0/10<x=636>"), std::string::npos) << u8(v.texts[3]);
    EXPECT_NE(u8(v.texts[4]).find("3/6"), std::string::npos) << "the count shown is held to the rule's number";
    // Rewards are keyed by the rule's number, not by its row value. Modifier 1 gives 9244 and
    // modifier 2 gives 9245.
    EXPECT_EQ(v.rewards.at(1).id, 9244);
    EXPECT_EQ(v.rewards.at(2).id, 9245);
    // Rule 1 is met and its row is enabled, so it is the mode that refuses, and it does so before
    // any question.
    EXPECT_FALSE(er_take(v, 2)) << "view mode takes nothing";
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(guild_st().er_dgns, 3);
}

TEST_F(GuildWndTest, CollectModeRollsTheSameRewardsAllMonth)
{
    set_pty_lv(12);
    rules({{1, 3, 1}, {2, 1, 0}});
    guild_st().er_dgns = 3;
    guild_st().er_jobs = 1;
    wld_seed = 777;
    // Days 31 and 59 are two days of one month. Together with the fixed world seed they must lead
    // to the same roll.
    game_day = 31;
    crt_srand(1);
    const er_rows_t a = er_rows(true);
    const int next = crt_rand();
    game_day = 59;
    // The same seed is set before both calls, so the number drawn after each can be compared.
    crt_srand(1);
    const er_rows_t b = er_rows(true);
    EXPECT_EQ(crt_rand(), next) << "the generator goes on as it was";
    for (int32_t key : {1, 2}) {
        // Ids from 9210 to 9246 would still be placeholders, so a rolled reward has to lie outside
        // that range.
        EXPECT_FALSE(a.rewards.at(key).id >= 9210 && a.rewards.at(key).id <= 9246) << "rolled: " << a.rewards.at(key).id;
        EXPECT_EQ(a.rewards.at(key).id, b.rewards.at(key).id) << "the same rewards all month";
        EXPECT_EQ(a.rewards.at(key).enh, b.rewards.at(key).enh);
    }
    // Without a job rule 2 is no longer met, while month and seed stay the same. A changed reward
    // column can therefore only come from the rule.
    guild_st().er_jobs = 0;
    const er_rows_t c = er_rows(true);
    // The part from <x=636> on is the reward column of the row. Comparing the whole row would
    // prove nothing, since its count changes as well.
    EXPECT_EQ(u8(c.texts[3]).find(u8(a.texts[3]).substr(u8(a.texts[3]).find("<x=636>"))), std::string::npos)
        << "a rule not met shows its placeholder, not the rolled reward";
}

TEST_F(GuildWndTest, ReplacementFeaturesByModifierAndStack)
{
    set_pty_lv(12);
    rules({{2, 1, 1}});
    guild_st().er_jobs = 1;
    // The features offered in place of a reward come from two lists: er by modifier, and er2,
    // which needs fea_elite with more than one use as well.
    guild_db().er = {2, 22, 29};
    guild_db().er2 = {21};
    guild_db().feas[2].er_mod = 1;
    guild_db().feas[22].er_mod = 2;
    // The owned features are a flat list of threes: id, uses left, total uses. Feature 22 has 0 of
    // 1 left, and 29 is missing, so it is not owned.
    guild_st().feas = {2, 1, 1, 22, 0, 1, 21, 1, 1};
    er_rows_t v = er_rows(true);
    EXPECT_LT(index_of(v, er_fea_value(2)), v.values.size());
    EXPECT_FALSE(excluded(v, er_fea_value(2)));
    EXPECT_LT(index_of(v, er_fea_value(22)), v.values.size());
    EXPECT_TRUE(excluded(v, er_fea_value(22))) << "er_mod 2 stays disabled while the best modifier is 1";
    EXPECT_EQ(index_of(v, er_fea_value(29)), v.values.size()) << "a feature not owned is not offered";
    EXPECT_EQ(index_of(v, er_fea_value(21)), v.values.size()) << "the second list needs more than one use of feature 1";
    // A fourth group gives fea_elite two uses, which opens the second list.
    guild_st().feas.insert(guild_st().feas.end(), {fea_elite, 2, 2});
    // Index 1 is the uses left of the first group, feature 2.
    guild_st().feas[1] = guild_db().max_stk;
    // The rows are a snapshot of the guild state, so they must be built again to show the change.
    v = er_rows(true);
    EXPECT_LT(index_of(v, er_fea_value(21)), v.values.size());
    EXPECT_TRUE(excluded(v, er_fea_value(2))) << "uses at the stack cap";
    EXPECT_LT(index_of(v, er_gold_value), index_of(v, er_axp_value));
    EXPECT_NE(er_gold_value, er_fea_value(2)) << "the gold feature is not the gold row";
    EXPECT_LT(index_of(v, er_axp_value), index_of(v, er_fea_value(2)));
}

TEST_F(GuildWndTest, TakingARewardAsksThenResetsEveryCounter)
{
    set_pty_lv(12);
    rules({{2, 1, 1}});
    guild_st().feas = {2, 1, 4};
    guild_db().er = {2};
    guild_db().feas[2].er_mod = 0;
    // A taken reward sets all four counters to 0, so each case has to fill them again.
    const auto owe = [] {
        guild_state_t& g = guild_st();
        g.er_ok = 2, g.er_dgns = 1, g.er_jobs = 1, g.er_wqts = 5;
    };
    owe();
    plyr_pty().gold = 10;
    // The same rows serve all the cases below. Their amounts were fixed here and do not follow
    // later changes of the counters.
    er_rows_t v = er_rows(true);
    answer = modal_cancel;
    EXPECT_FALSE(er_take(v, er_gold_value));
    EXPECT_EQ(asked, 1);
    EXPECT_NE(asked_text.find(txt(u"s_cfm_post")), std::string::npos) << asked_text;
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 10) << "declining changes nothing";
    EXPECT_EQ(guild_st().er_wqts, 5);

    answer = modal_ok;
    EXPECT_TRUE(er_take(v, er_gold_value));
    // 14160 is the amount for party level 12 with a best modifier of 1.
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 10 + 14160);
    const guild_state_t& g = guild_st();
    EXPECT_EQ(std::vector<int32_t>({g.er_ok, g.er_dgns, g.er_jobs, g.er_wqts}), std::vector<int32_t>({0, 0, 0, 0}));

    owe();
    EXPECT_TRUE(er_take(v, er_fea_value(2)));
    EXPECT_EQ(guild_st().feas, (std::vector<int32_t>{2, 2, 4})) << "one more use, the total unchanged";
    EXPECT_EQ(guild_st().er_ok, 0);

    owe();
    // The guild was reset without a membership, so a level is given before experience is taken.
    guild_st().alv = 0;
    EXPECT_TRUE(er_take(v, er_axp_value));
    EXPECT_EQ(guild_st().axp, 200);

    owe();
    // Key 1 is the rule and 2 its row value, so both lines speak of the same reward.
    const int32_t reward = v.rewards.at(1).id;
    EXPECT_TRUE(er_take(v, 2));
    EXPECT_GE(pty_count_id(reward, pcnt_bag), 1) << "the rolled item is in the bag";
    EXPECT_EQ(guild_st().er_jobs, 0);

    owe();
    const int before = asked;
    // A header and a value that is not in the rows are both turned down, and the counters filled
    // just before must stay.
    EXPECT_FALSE(er_take(v, er_hdr_value));
    EXPECT_FALSE(er_take(v, 12345));
    EXPECT_EQ(asked, before) << "rows that give nothing ask nothing";
    EXPECT_EQ(guild_st().er_wqts, 5);
}

TEST_F(GuildWndTest, OutsideATownTheWindowOnlyShowsProgress)
{
    get_config().set_int(u"s_axp", 1, u"Main");
    guild_st().er_ok = 1;
    guild_st().er_dgns = 3;
    // Starts as true, so the test fails if no window opens at all.
    bool ok_shown = true;
    // This hook refers to locals of the test. It runs inside er_window, and TearDown removes it
    // before anything else.
    app_hooks().layout = [&] {
        if (auto* d = dynamic_cast<dlg2_t*>(modal_top())) {
            ok_shown = d->ok_btn && d->ok_btn->shown();
            // The window is closed with OK on purpose: even then the counters below must be
            // unchanged.
            end_modal(modal_ok);
        }
    };
    er_window(false);
    EXPECT_FALSE(ok_shown) << "the kit menu's window offers no choice";
    EXPECT_EQ(guild_st().er_ok, 1);
    EXPECT_EQ(guild_st().er_dgns, 3);
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices[0].find(txt(u"s_ret_get_rwd")), std::string::npos) << notices[0];
}

TEST_F(GuildWndTest, StatusBadgeOfAMember)
{
    // The badge has to be bound before the status line is built, or mk_adv_status would have none
    // to show.
    guild_lv_bind();
    EXPECT_EQ(u8(guild_badge_text()), "") << "no badge for a non-member";
    EXPECT_EQ(u8(mk_adv_status()).find("ico/alv_"), std::string::npos);
    guild_st().alv = 1;
    guild_st().axp = 1800;
    const std::string b = u8(guild_badge_text());
    EXPECT_EQ(b.find("<ico24=ico/alv_1 t=\"<f=#9><f=b+ c=y hr=b>" + txt(u"s_axp") + "</f>\n"), 0u) << b;
    EXPECT_NE(b.find("<c=#ffeecc88>" + u8(alv_get(1).name) + "</c><hr><c=#ff11eeee>1800/3000</c>"), std::string::npos)
        << b;
    EXPECT_NE(u8(mk_adv_status()).find(b), std::string::npos) << "the status line shows it";
}

TEST_F(GuildWndTest, AHugeLevelTableListsAThousandRows)
{
    get_config().set_int(u"s_axp", 1, u"Main");
    // The size alone is raised, no levels are added, so the dialog must limit its rows by itself.
    // The debug line still reports the full number.
    guild_db().alv_size = 2000000001;
    guild_st().alv = 1;
    debug_capture_t dbg;
    size_t rows = 0;
    app_hooks().layout = [&] {
        if (auto* d = dynamic_cast<lv_dsc_dlg_t*>(modal_top())) {
            // The rows are counted while the dialog is open, since its list is not to be used
            // after the run.
            rows = d->list->items.size();
            end_modal(modal_cancel);
        }
    };
    alv_dlg_run();
    EXPECT_EQ(rows, 1000u);
    EXPECT_TRUE(dbg.has(u"_alvs_db: 2000000001 levels")) << dbg.all();
}

// Both windows drawn at two screen sizes.
class GuildWndShow : public GuildWndTest, public ::testing::WithParamInterface<sz_t> {
protected:
    // Set in the constructor, so the size is in place before SetUp builds the town.
    GuildWndShow() { town_kit = GetParam(); }
    std::string size_tag() const { return std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h); }
    // Draws the modal window on its second frame, saves it and lets the check look at it.
    void show_once(const std::string& name, const std::function<void(wnd_t*)>& check)
    {
        frames = 0;
        // The name and the check are copied, because the hook is called long after show_once has
        // returned. The check's own references must stay valid until the window closes.
        app_hooks().layout = [=, this] {
            wnd_t* top = modal_top();
            if (!top)
                return;
            // Frames without a modal window return above and are not counted, so 2 means the
            // window's own second frame.
            if (++frames == 2) {
                paint();
                save_frame(name + "_" + size_tag() + ".png");
                check(top);
            }
            // Stands outside the check's branch, so the window also closes when an ASSERT ends the
            // check early. Without it the modal loop would go on.
            if (frames >= 2)
                end_modal(modal_cancel);
        };
    }
    int frames = 0;
};

TEST_P(GuildWndShow, MembershipDialogAtLevelOneOfFive)
{
    get_config().set_int(u"s_axp", 1, u"Main");  // its help has been seen
    guild_st().alv = 1;
    guild_st().axp = 1800;
    set_pty_lv(3);
    std::vector<uint32_t> flags;
    show_once("guild_alv_dlg", [&](wnd_t* top) {
        auto* d = dynamic_cast<lv_dsc_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        // The other flags are masked out, so the comparison below is about disabled rows alone.
        for (li_t* it : d->list->items)
            flags.push_back(it->flags & lif_disabled);
        EXPECT_EQ(d->list->sel, 1) << "the member's level is selected";
        // The header: a 96-pixel label whose margins are 16 at the sides and 24 above and below.
        const lbl_t* hdr = nullptr;
        for (const wnd_t* c : d->client->children)
            if (const auto* l = dynamic_cast<const lbl_t*>(c); l && l->h == 96) hdr = l;
        ASSERT_NE(hdr, nullptr);
        EXPECT_EQ(hdr->margin, (sides_t{16, 16, 24, 24}));
    });
    alv_dlg_run();
    EXPECT_EQ(frames, 2);
    // Levels 0 and 1 can be chosen. Level 2 is known but disabled, as the party is at level 3 and
    // has 1800 of 3000 experience, and 3 and 4 are sealed.
    EXPECT_EQ(flags, (std::vector<uint32_t>{0, 0, lif_disabled, lif_disabled, lif_disabled}));
}

TEST_P(GuildWndShow, EliteRewardsInCollectMode)
{
    set_pty_lv(12);
    guild_st().alv = 2;
    // Groups of id, uses left and total: fea_elite has 2 of 2, feature 2 has 1 of 4 and feature 21
    // has 0 of 1.
    guild_st().feas = {fea_elite, 2, 2, 2, 1, 4, 21, 0, 1};
    guild_st().er_ok = 1;
    guild_st().er_dgns = 3;
    guild_st().er_jobs = 4;
    guild_st().er_wqts = 2;
    std::string title;
    show_once("guild_er_collect", [&](wnd_t* top) { title = u8(static_cast<dlg2_t*>(top)->title_text); });
    // The opening notice stands on the screen while frames are drawn before the window; the log
    // does not get it.
    std::string opening;
    // inner takes a copy of the hook from show_once before the assignment replaces it, so the new
    // hook calls the old one and not itself.
    app_hooks().layout = [&, inner = app_hooks().layout] {
        if (!modal_top() && !notice().text.empty()) opening = u8(notice().text);
        // The earlier hook still has to run, as it draws the window and closes it.
        inner();
    };
    er_window(true);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(title, u8(er_fea_name()));
    EXPECT_NE(opening.find(txt(u"s_opening") + "..."), std::string::npos) << opening;
    for (const std::string& n : notices) EXPECT_EQ(n.find(txt(u"s_opening")), std::string::npos) << n;
    EXPECT_EQ(guild_st().er_ok, 1) << "cancelled: nothing taken";
}

// Both window tests run once per size. The size in the file name keeps the frames from overwriting
// each other.
INSTANTIATE_TEST_SUITE_P(Sizes, GuildWndShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace guild_wnd_test
