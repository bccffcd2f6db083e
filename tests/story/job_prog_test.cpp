// The life of a held job: taking it (overload, goods, payment, placed parties, revealed target),
// kills and cleared layers counted, the arrival check, the reward, the days counted down with their
// failures, giving up for a penalty, and the ambushes of escorts drawn by a scripted generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/scene.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "app/ani.h"
#include "battle_ui/btl_runner.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "items/bag_ops.h"
#include "items/bank.h"
#include "maps/dgn_gen.h"
#include "rules/enc.h"
#include "scenes/dgn_site.h"
#include "scenes/town_fixture.h"
#include "story/job_prog.h"
#include "story/jobs.h"
#include "story/qst.h"
#include "story/story_bind.h"
#include "support/hook_census_gen.h"
#include "units/make/u_encounter_units.h"
#include "units/party/u_pty_load.h"
#include "units/progress/u_xp.h"
#include "units/save/u_adv_cfg.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"

namespace job_prog_test {

// Wheat, a goods template of the bundled data; work gloves, worth 2 each.
constexpr int32_t goods_wheat = 179;
constexpr int32_t work_gloves = 7110;

// Each test runs a job from the source town at (10, 10) to the site "Morrow" at (30, 30). Job
// records live in the global job store, and an id in the party's list or on the town's board says
// who has the job. The hooks for questions, reports and the log write into members here, so a test
// reads back what the player would have been told.
class JobProgTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        u_pty_bind();
        xp_tables_init();
        for (unit_t* u : plyr_pty().members)
            u->lv = 3;
        // Room for a few sacks of wheat (100 each).
        inv_hooks().followers_cap_add = [](int32_t& cap) { cap += 1000; };
        // A 40 x 40 generated world of grass, everything wild and open.
        world_kind = wk_generated;
        wmap_t& m = wld_map();
        m.resize({40, 40}, 0);
        for (grid_t* g : {&wld_wild_grid(), &wld_open_grid(), &wld_free_grid()})
            g->reset(40, 40, 1);
        src = &town(st_vlg, 0, 1000, 0);
        src->x = src->y = 10;
        // The source's own cell is explored and Morrow's is not, so a job taken to Morrow has
        // something to reveal. Exploring more here would empty the map and notice checks of their
        // meaning.
        m.explore({10, 10}, 0);
        dst = site_create({30, 30}, st_vlg, 0, str_from_utf8("Morrow"));
        site_set_current(src);
        // Job store, kept towns, tracker flag and command queue are globals. They start empty
        // because the tests compare whole lists and exact counts, for example one entry in
        // fix_job_towns() or a done count of 1.
        job_st() = job_store_t();
        fix_job_towns().clear();
        qst_trk_dirty = 0;
        game_cmd_queue_clear();
        // The hook reads answer at the moment of the question, so a test can change its mind
        // between two calls, as the giving-up test does.
        job_hooks().confirm = [this](const Str& t) {
            asked.push_back(u8(t));
            return answer;
        };
        // The second argument is stored first: a report reads back as "caption|text", which is the
        // form the searches in the tests expect.
        job_hooks().report = [this](const Str& t, const Str& c) { reports.push_back(u8(c) + "|" + u8(t)); };
        log_bound().store = &log_text;
    }
    void TearDown() override
    {
        // log_text is a member and dies with the fixture, so the log has to be pointed back to its
        // former store before that.
        log_bound().store = log_keep;
        job_st() = job_store_t();
        fix_job_towns().clear();
        qst_trk_dirty = 0;
        game_cmd_queue_clear();
        wld_ptys_clear();
        site_set_current(nullptr);
        wld_map().resize({0, 0}, 0);
        for (grid_t* g : {&wld_wild_grid(), &wld_open_grid(), &wld_free_grid()})
            g->reset(0, 0);
        world_kind = world_kind_t(adv2_);
        plyr_pty().rep = rep_;
        scene_kind = kind_;
        loc_lyr = lyr_;
        qst_mob_rate = mob_rate_;
        job_escort_count = escorts_;
        TownFixture::TearDown();
    }
    // A job held by the party (or only offered on the source's board).
    job_rec_t& job(int32_t id, int32_t type, bool held = true)
    {
        // A held job is put straight into the party's list without job_accept(), so no goods
        // change hands, no monsters are placed and the town is not marked as keeping its board.
        // Tests that need those effects pass held = false and take the job themselves.
        job_rec_t j;
        j.id = id;
        j.type = type;
        j.src = src->id;
        j.dur = 10;
        job_rec_t& r = job_st().job_map[id] = j;
        if (held)
            plyr_pty().jobs.push_back(id);
        else
            src->jobs.push_back(id);
        // This refers to the stored record, not to a copy: fields set through it reach the job
        // code, and changes made by that code show up in it. It must not be used after the job is
        // removed from the store.
        return r;
    }
    static itm2_t goods(int32_t n)
    {
        itm2_t it;
        it.set(goods_wheat, n);
        return it;
    }
    // The single sack passed in just names the kind to look for; the result is the number in
    // store, such as 3 after a delivery of three was taken.
    static int64_t stored_goods() { return goods_count_kind(goods(1)); }
    static bool held(int32_t id)
    {
        const auto& v = plyr_pty().jobs;
        return std::find(v.begin(), v.end(), id) != v.end();
    }

    wsite_t* src = nullptr;
    wsite_t* dst = nullptr;
    bool answer = true;
    std::vector<std::string> asked, reports;
    Str log_text;  // the adventure log's lines of the test
    std::string logged() const { return u8(log_text); }

private:
    Str* log_keep = log_bound().store;  // taken at construction, so a failed set-up puts back the same
    // These values are copied while the fixture object is being built, before SetUp() changes the
    // globals, and TearDown() writes them back.
    int adv2_ = world_kind;
    int32_t rep_ = plyr_pty().rep, kind_ = scene_kind, lyr_ = loc_lyr, mob_rate_ = qst_mob_rate;
    int32_t escorts_ = job_escort_count;
};

// Two offers from the same board, one too heavy and one light. The refused one must leave store,
// board and party list as they were, which the exact values checked after the second one also rely
// on.
TEST_F(JobProgTest, TakingADeliveryHandsOverTheGoodsUnlessTheyOverload)
{
    party_load();
    const int32_t cap = pty_load().cap;
    ASSERT_GT(cap, 0);
    // The weight is a divisor below, so it has to be checked first.
    ASSERT_GT(goods(1).weight(), 0.0);
    job_rec_t& heavy = job(1, jt_send_good, false);
    heavy.dst = dst->id;
    // The count is derived from the capacity so that it overloads whatever the party can carry.
    // With sacks of 100 and a capacity of 1050 it gives 10 + 10 = 20 sacks, a weight of 2000.
    heavy.itm = goods(int32_t(cap / goods(1).weight()) + 10);
    EXPECT_FALSE(job_accept(1)) << "more than the party can carry";
    EXPECT_EQ(src->jobs, std::vector<int32_t>{1}) << "the offer stays on the board";
    EXPECT_TRUE(plyr_pty().jobs.empty());
    EXPECT_EQ(stored_goods(), 0);

    job_rec_t& light = job(2, jt_send_good, false);
    light.dst = dst->id;
    light.itm = goods(3);
    EXPECT_TRUE(job_accept(2));
    EXPECT_EQ(stored_goods(), 3) << "the whole count into the goods store";
    EXPECT_EQ(src->jobs, std::vector<int32_t>{1}) << "the taken offer leaves the board";
    EXPECT_EQ(plyr_pty().jobs, std::vector<int32_t>{2});
    EXPECT_EQ(fix_job_towns(), std::vector<int32_t>{src->id}) << "the town keeps its board";
    EXPECT_GT(qst_trk_dirty, 0);
    EXPECT_TRUE(wld_map().is_explored(dst->x, dst->y)) << "the unexplored destination is revealed";
    // The second attempt must also hand out nothing: a repeat that slipped through would raise the
    // store from 3 to 6.
    EXPECT_FALSE(job_accept(2)) << "a held job is not taken twice";
    EXPECT_EQ(stored_goods(), 3);
}

TEST_F(JobProgTest, TakingPaysForGoodsAndPlacesTheMonsters)
{
    const double gold = plyr_pty().gold;
    // A purchase works the other way round from a delivery: the party receives the money for the
    // goods when it takes the job, four times the value of one sack here, and has to bring the
    // goods later.
    job_rec_t& buy = job(1, jt_buy_good, false);
    buy.itm = goods(4);
    EXPECT_TRUE(job_accept(1));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, gold + goods(1).value() * 4) << "value x count paid to the party";

    job_rec_t& kill = job(2, jt_kill_mons, false);
    kill.max_v = 5;
    EXPECT_TRUE(job_accept(2));
    int32_t kills = 0;
    for (const auto& p : wld_ptys())
        if (p->qst == 2) {
            ++kills;
            // The squares are compared to avoid a root: 16 means at least 4 cells from the source.
            // A party at (14, 10) gives 16 and passes, one at (13, 12) gives 9 + 4 = 13 and would
            // fail.
            EXPECT_GE((p->pt.x - 10) * (p->pt.x - 10) + (p->pt.y - 10) * (p->pt.y - 10), 16) << "around the source town";
        }
    EXPECT_EQ(kills, 5) << "max_v parties carry the job";

    // A boss job names a cell instead of a site: its one party must stand exactly on dst_x, dst_y
    // and carry the job's monster.
    job_rec_t& boss = job(3, jt_kill_boss, false);
    boss.mon = 10;
    boss.max_v = 1;
    boss.dst_x = 25;
    boss.dst_y = 5;
    EXPECT_TRUE(job_accept(3));
    const wld_pty_t* b = nullptr;
    for (const auto& p : wld_ptys())
        if (p->qst == 3)
            b = p.get();
    // This stops the test when no party carries job 3, as the lines below read through the
    // pointer.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pt, (pt_t{25, 5}));
    EXPECT_EQ(b->mon, 10);
}

// Taking a job whose destination is not yet on the map marks the way in the notice, naming the
// site by its label (kind icon and name), not by a link.
TEST_F(JobProgTest, TakingAJobToAnUnexploredSiteNamesItByItsLabel)
{
    job_rec_t& j = job(1, jt_send_good, false);
    j.dst = dst->id;
    j.itm = goods(1);
    // Earlier notices are dropped so that the last one added can be put down to this job_accept().
    ani_mgr().clear();
    ASSERT_TRUE(job_accept(1));
    const ani_t* a = ani_mgr().last_added();
    ASSERT_NE(a, nullptr);
    // The kind has to be confirmed before the cast below, since static_cast does not check that
    // the object really is a text animation.
    ASSERT_EQ(a->kind, ani_kind_text);
    const std::string t = u8(static_cast<const text_ani_t*>(a)->text);
    EXPECT_NE(t.find("The way to <ico=wld/32_vlg> <c=#"), std::string::npos) << t;
    EXPECT_NE(t.find(">Morrow</c> is marked on your map."), std::string::npos) << t;
    EXPECT_EQ(t.find("t=#wsite_"), std::string::npos) << "no link: " << t;
    ani_mgr().clear();
}

TEST_F(JobProgTest, KillsCountUntilTheJobIsMet)
{
    job_rec_t& kill = job(4, jt_kill_mons);
    kill.max_v = 5;
    job(5, jt_kill_mons).max_v = 5;
    wld_pty_t beaten;
    // The party's qst field ties it to a job, and counting goes by that id. The party need not
    // stand on the map for job_kill_counted().
    beaten.qst = 4;
    for (int i = 0; i < 4; ++i)
        job_kill_counted(beaten);
    EXPECT_EQ(kill.cur_v, 4);
    EXPECT_EQ(kill.flags & jf_met, 0);
    job_kill_counted(beaten);
    EXPECT_EQ(kill.cur_v, 5);
    EXPECT_NE(kill.flags & jf_met, 0) << "met at the fifth kill";
    // The sixth kill finds the job already met, so the count holds at 5 and does not run past
    // max_v.
    job_kill_counted(beaten);
    EXPECT_EQ(kill.cur_v, 5) << "a met job counts no further";
    EXPECT_EQ(job_by_id(5).cur_v, 0) << "another job's parties are not this job's";
    // A qst of 0 stands for a party of no job; beating it must not move any count.
    beaten.qst = 0;
    job_kill_counted(beaten);
    EXPECT_EQ(job_by_id(5).cur_v, 0);
}

// job_layer_cleared() takes no arguments and works from global state, so the test sets the current
// site, the current dungeon map and loc_lyr before each call. Cleared layers are kept as bits in
// cur_v, which makes clearing the same layer twice harmless to the count.
TEST_F(JobProgTest, ClearedLayersSetTheirBitsUntilEveryLayerIsCleared)
{
    dst->type = 5;  // a cave
    dst->dgn_mon.lyrs = 2;
    site_set_current(dst);
    job_rec_t& all = job(6, jt_kill_all);
    all.dst = dst->id;
    dgn_map_t& map = dgn_cur_map();
    map.rooms.clear();
    // The room holds monsters and is explored but not defeated, so the layer does not count as
    // cleared yet. Adding dgs_defeated further down is the one change that makes it count.
    map.rooms.push_back({dgn_room | dgn_monsters, {0, 0, 2, 2}, {}, dgs_explored});
    loc_lyr = 1;
    job_layer_cleared();
    EXPECT_EQ(all.cur_v, 0) << "monsters left on the layer";
    map.rooms.back().state |= dgs_defeated;
    job_layer_cleared();
    EXPECT_EQ(all.cur_v, 0b10) << "bit 1 for layer 1";
    EXPECT_EQ(all.flags & jf_met, 0);
    // 33 modulo 32 is 1, so this sets the bit that layer 1 has already set. cur_v stays 0b10 with
    // one bit, and the job stays unmet.
    loc_lyr = 33;  // layer numbers wrap at 32 bits
    job_layer_cleared();
    EXPECT_EQ(all.cur_v, 0b10);
    loc_lyr = 2;
    job_layer_cleared();
    // Bits 1 and 2 give 2 + 4 = 6. Two bits match the two layers of the site, and that is what
    // sets jf_met.
    EXPECT_EQ(all.cur_v, 0b110);
    EXPECT_NE(all.flags & jf_met, 0) << "as many bits as the site has layers";
    map.rooms.clear();
}

// The jobs' reputation change: only the changes that are not 0 are applied and told, each within
// -100..100, and a site that does not exist takes none.
TEST_F(JobProgTest, ReputationChangesTellOnlyWhatChanged)
{
    struct row_t {
        int32_t rep, rel, site, rep_before, rel_before;
        const char* text;
        int32_t rep_after, rel_after;
    };
    // The text tells the change asked for, not the part that fitted: -98 with -5 stops at -100 but
    // still reads "-5", and 100 with +1 stays at 100 and reads "+1". In the last row site 99 does
    // not exist, so its relation is left out of the text and the source keeps its 10. The links
    // show that the fixture's source has id 1 and the name Hartholm.
    const row_t rows[] = {
        {0, 0, 1, 10, 10, "", 10, 10},
        {-2, 0, 1, 10, 10, "\nReputation -2", 8, 10},
        {0, 3, 1, 10, 10, "\nRelation with <c=fc_bb t=#wsite_1>Hartholm</c> +3", 10, 13},
        {-5, -10, 1, -98, -95, "\nReputation -5\nRelation with <c=fc_bb t=#wsite_1>Hartholm</c> -10", -100, -100},
        {1, 1, 99, 100, 10, "\nReputation +1", 100, 10},
    };
    for (const row_t& r : rows) {
        plyr_pty().rep = r.rep_before;
        src->relation = r.rel_before;
        Str text;
        rep_change(r.rep, r.rel, r.site, text);
        EXPECT_EQ(u8(text), r.text) << r.rep << " " << r.rel << " at site " << r.site;
        EXPECT_EQ(plyr_pty().rep, r.rep_after);
        EXPECT_EQ(src->relation, r.rel_after);
    }
}

// One arrival: the job's kind and state, where the party arrives, what it carries, and whether
// the job is done there.
struct arrive_row_t {
    const char* what;
    int32_t type;
    bool at_dst;           // arriving at the destination (else at the source)
    int32_t flags;         // the job's flags before
    int32_t store, bag, bank;  // units of the job's item in the goods store, the bag, the bank
    bool done;
};

// Every row gets a fixture of its own, so goods, gold and counters of one arrival cannot leak into
// the next.
class JobArrive : public JobProgTest, public ::testing::WithParamInterface<arrive_row_t> {};

TEST_P(JobArrive, DoneOnlyWhereAndWithWhatTheKindNeeds)
{
    const arrive_row_t& r = GetParam();
    job_rec_t& j = job(7, r.type);
    j.dst = dst->id;
    j.pay = 40;
    j.itm = goods(2);
    // This kind asks for an item carried in the bag, so the two sacks of wheat are replaced by two
    // circlets. The bag and bank amounts below copy j.itm and follow the change.
    if (r.type == jt_buy_item)
        j.itm.set(town_fx_circlet, 2);
    j.flags = r.flags;
    if (r.store > 0) {
        itm2_t g = goods(r.store);
        pty_put_routed(g, -1, 0);
    }
    if (r.bag > 0) {
        itm2_t w = j.itm;
        w.cnt = r.bag;
        bag_put(w, -1);
    }
    if (r.bank > 0) {
        bank_init_defaults();
        bank_reset();
        // The bank is reset and opened before the item goes in. The count asserted afterwards
        // makes sure the item arrived there; otherwise the "bank only" row would pass simply
        // because the party owned nothing.
        bank().store.opened = 1;
        itm2_t w = j.itm;
        w.cnt = r.bank;
        pty_put_item(w, -1, ppi_bank);
        ASSERT_EQ(pty_count_kind(j.itm, pcnt_bank), r.bank) << r.what;
    }
    const double gold = plyr_pty().gold;
    // The record goes with the job: what is checked afterwards is copied first.
    const itm2_t itm = j.itm;
    // One call settles whatever the arrival allows. A finished job leaves both the party's list
    // and the store, which is why the item was copied beforehand.
    job_on_site(r.at_dst ? *dst : *src);
    if (r.bank > 0) {
        EXPECT_EQ(pty_count_kind(itm, pcnt_bank), r.bank) << "the bank's weapons stay";
        bank_reset();
    }
    EXPECT_EQ(!held(7), r.done) << r.what;
    EXPECT_EQ(job_exists(7), !r.done) << r.what;
    EXPECT_EQ(job_st().done, r.done ? 1 : 0) << r.what;
    if (r.done) {
        // For jt_buy_item the party is paid the value of the two items on top of the pay of 40.
        // The other kinds add nothing for their goods.
        const double weapons = r.type == jt_buy_item ? itm.value() * 2 : 0.0;
        EXPECT_DOUBLE_EQ(plyr_pty().gold, gold + 40 + weapons) << r.what;
    }
}

// The rows come in pairs that differ in one condition, such as place, amount or where the items
// lie. In the last one jf_met alone does not finish a mail job at its source: that flag counts
// there for kinds that must be reported back. The tests are named by index because the
// descriptions contain spaces, which test names may not have.
INSTANTIATE_TEST_SUITE_P(
    Rows, JobArrive,
    ::testing::Values(
        arrive_row_t{"mail at its destination", jt_send_mail, true, 0, 0, 0, 0, true},
        arrive_row_t{"mail at its source", jt_send_mail, false, 0, 0, 0, 0, false},
        arrive_row_t{"escort at its destination", jt_escort_caravan, true, 0, 0, 0, 0, true},
        arrive_row_t{"goods delivered", jt_send_good, true, 0, 2, 0, 0, true},
        arrive_row_t{"goods delivery without the goods", jt_send_good, true, 0, 1, 0, 0, false},
        arrive_row_t{"goods bought and brought to the source", jt_buy_good, false, 0, 2, 0, 0, true},
        arrive_row_t{"goods bought, brought to the destination", jt_buy_good, true, 0, 2, 0, 0, false},
        arrive_row_t{"weapons in the bag at the source", jt_buy_item, false, 0, 0, 2, 0, true},
        arrive_row_t{"weapons in the bank only", jt_buy_item, false, 0, 0, 0, 2, false},
        arrive_row_t{"a met kill job reported back", jt_kill_mons, false, jf_met, 0, 0, 0, true},
        arrive_row_t{"an unmet kill job at the source", jt_kill_mons, false, 0, 0, 0, 0, false},
        arrive_row_t{"a met mail job needs no way back", jt_send_mail, false, jf_met, 0, 0, 0, false}),
    [](const auto& info) { return std::to_string(info.index); });

// A survey has two stages: the visit to the destination sets jf_met and makes a report, and the
// return to the source pays. The days go on counting in between.
TEST_F(JobProgTest, PriceSurveyOfSeventeenDaysIsMetThereAndPaidBack)
{
    job_rec_t& s = job(8, jt_price_survey);
    s.dst = dst->id;
    s.dur = 17;
    s.pay = 90;
    job_on_site(*dst);
    EXPECT_NE(s.flags & jf_met, 0);
    EXPECT_TRUE(held(8)) << "a survey is paid back home";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Price survey finished|<m><ico128=ico/qst_price_survey uh>"), std::string::npos)
        << reports[0];
    // Sixteen days bring 17 down to 1. One more would reach 0 and count as a failure, so this is
    // the last day on which the return still succeeds.
    for (int d = 0; d < 16; ++d)
        job_daily();
    EXPECT_EQ(s.dur, 1);
    EXPECT_EQ(job_st().failed, 0);
    job_on_site(*dst);
    EXPECT_EQ(reports.size(), 1u) << "met once";
    job_on_site(*src);
    EXPECT_FALSE(held(8));
    EXPECT_EQ(job_st().done, 1);
}

TEST_F(JobProgTest, CompletingGivesEveryMemberTheWholeExperience)
{
    job_rec_t& j = job(9, jt_send_mail);
    j.dst = dst->id;
    j.pay = 120;
    j.pay_itm = goods(2);
    std::vector<int32_t> xp_before;
    for (unit_t* u : plyr_pty().members)
        xp_before.push_back(u->xp);
    const double gold = plyr_pty().gold;
    // job_done() is called directly here, without an arrival. The record is still there afterwards
    // and carries jf_done; it is after job_on_site() that a finished job no longer exists.
    job_done(j);
    ASSERT_EQ(plyr_pty().members.size(), 4u);
    // The first member's gain serves as the measure for the others. If the experience were split,
    // the report's "/each" figure and the equal gains would still have to agree, so both are
    // checked against this number.
    const int32_t gained = plyr_pty().members[0]->xp - xp_before[0];
    EXPECT_GT(gained, 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(plyr_pty().members[i]->xp - xp_before[i], gained) << "member " << i << " gets it in full";
    EXPECT_DOUBLE_EQ(plyr_pty().gold, gold + 120);
    EXPECT_EQ(stored_goods(), 2) << "goods paid go to the goods store";
    EXPECT_NE(j.flags & jf_done, 0);
    EXPECT_EQ(job_st().done, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("<c=fc_gg>+" + std::to_string(gained) + "</c> <ico=ico/xp>/each"), std::string::npos)
        << reports[0];
    EXPECT_NE(reports[0].find("<ico128=misc/qst_done uh>"), std::string::npos);
    EXPECT_EQ(reports[0].substr(reports[0].size() - 4), "</m>");
    // SetUp() emptied the queue, so the command taken here was queued by finishing the job.
    auto cmd = game_cmd_take(false);
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->code, 0xB015);
}

// One day counted: the kind, the days left before, and what the day does.
struct day_row_t {
    int32_t type, dur_before;
    bool failed_now;   // the job's failure counted this day
    bool told;         // "quest_failed_msg" shown and reputation lost
    bool stays;        // still held afterwards
};

class JobDaily : public JobProgTest, public ::testing::WithParamInterface<day_row_t> {};

TEST_P(JobDaily, ExpiryFailsOnceAndKindsThreeAndFourEveryTenthDay)
{
    const day_row_t& r = GetParam();
    job_rec_t& j = job(11, r.type);
    j.dur = r.dur_before;
    j.itm = goods(1);
    // A starting value of 20 leaves room for the loss of 2 on both scales without touching the
    // limits, so 18 shows the loss exactly.
    plyr_pty().rep = 20;
    src->relation = 20;
    job_daily();
    EXPECT_EQ(job_st().failed, r.failed_now ? 1 : 0);
    EXPECT_EQ(logged().find("Job failed") != std::string::npos, r.told) << logged();
    EXPECT_EQ(plyr_pty().rep, r.told ? 18 : 20);
    EXPECT_EQ(src->relation, r.told ? 18 : 20);
    EXPECT_EQ(held(11), r.stays);
    // Each day takes one off, except at INT32_MIN, where another step would overflow a signed
    // integer; there the value has to hold.
    if (r.stays)
        EXPECT_EQ(job_by_id(11).dur, r.dur_before == INT32_MIN ? INT32_MIN : r.dur_before - 1);
}

// Going from 1 to 0 is the failure: it is counted and told, and mail is dropped while the two
// goods kinds stay held because goods or money are still owed. After that a goods job is told
// again at each multiple of ten without counting as a new failure: -9 becomes -10 and -19 becomes
// -20, while -8 becomes -9 and stays silent.
INSTANTIATE_TEST_SUITE_P(Rows, JobDaily,
                         ::testing::Values(day_row_t{jt_send_mail, 2, false, false, true},
                                           day_row_t{jt_send_mail, 1, true, true, false},
                                           day_row_t{jt_send_good, 1, true, true, true},
                                           day_row_t{jt_buy_good, 1, true, true, true},
                                           day_row_t{jt_send_good, -8, false, false, true},
                                           day_row_t{jt_buy_good, -4, false, false, true},
                                           day_row_t{jt_send_good, -9, false, true, true},
                                           day_row_t{jt_buy_good, -19, false, true, true},
                                           day_row_t{jt_send_good, INT32_MIN, false, false, true}),
                         [](const auto& info) { return std::to_string(info.index); });

// Three expired jobs share one store and one purse. Job 12 needs both sacks, which leaves nothing
// for job 13, and with no gold neither 13 nor 14 can be settled on the first visit.
TEST_F(JobProgTest, ExpiredGoodsAreReturnedOrPaidBackAtTheSource)
{
    job_rec_t& a = job(12, jt_send_good);
    a.dur = -3;
    a.itm = goods(2);
    itm2_t g = goods(2);
    pty_put_routed(g, -1, 0);
    job_rec_t& b = job(13, jt_send_good);
    b.dur = 0;
    b.itm = goods(1);
    plyr_pty().gold = 0;
    job_rec_t& c = job(14, jt_buy_good);
    c.dur = -1;
    c.itm = goods(1);
    job_on_site(*dst);
    EXPECT_EQ(plyr_pty().jobs.size(), 3u) << "only the source takes them back";
    job_on_site(*src);
    EXPECT_FALSE(held(12)) << "the goods handed back";
    EXPECT_EQ(stored_goods(), 0);
    EXPECT_TRUE(held(13)) << "neither goods nor gold: it stays";
    EXPECT_TRUE(held(14));
    // With gold the second visit settles the rest: twice a sack's value for the missing delivery
    // and once for the purchase, whose money the party was given on taking it. Three values leave
    // the purse in all, and none of this counts as a job done.
    plyr_pty().gold = 1000;
    job_on_site(*src);
    EXPECT_FALSE(held(13));
    EXPECT_FALSE(held(14));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000 - 2 * goods(1).value() - goods(1).value())
        << "twice the goods' value for a delivery, their value for a purchase";
    EXPECT_EQ(job_st().done, 0);
}

// One penalty: pay, pay item worth, kind and goods, and the penalty.
struct penalty_row_t {
    const char* what;
    int32_t type, pay;
    double itm_worth;
    // A value of 0 or more is the penalty itself. A negative one is a multiple of the goods' value
    // with the sign turned, to which half the pay is added: -2 with a pay of 10 means twice the
    // value plus 5.
    int32_t penalty;
};

class JobPenalty : public JobProgTest, public ::testing::WithParamInterface<penalty_row_t> {};

TEST_P(JobPenalty, HalfThePayAndTheItemWithTheGoodsOwed)
{
    const penalty_row_t& r = GetParam();
    job_rec_t& j = job(15, r.type);
    j.pay = r.pay;
    if (r.itm_worth > 0) {
        j.pay_itm.set(work_gloves, 1);
        // The wanted worth is turned into a number of gloves: 40 / 2 = 20. The cast cuts off
        // fractions, so the check below fails if the gloves' value ever stops dividing the worth
        // evenly.
        j.pay_itm.cnt = int32_t(r.itm_worth / j.pay_itm.value());
        ASSERT_DOUBLE_EQ(j.pay_itm.value() * j.pay_itm.cnt, r.itm_worth) << "the fixture's item worth";
    }
    if (r.type == jt_send_good || r.type == jt_buy_good)
        j.itm = goods(1);
    EXPECT_EQ(job_abort_penalty(j), r.penalty < 0 ? int32_t(goods(1).value() * -r.penalty) + r.pay / 2 : r.penalty)
        << r.what;
}

// The first row is (100 + 40) / 2 = 70, and 101 / 2 gives 50 in whole numbers. The last row halves
// the largest int32 pay, which must not overflow on the way.
INSTANTIATE_TEST_SUITE_P(
    Rows, JobPenalty,
    ::testing::Values(penalty_row_t{"100 gold and an item worth 40", jt_send_mail, 100, 40, 70},
                      penalty_row_t{"odd pay rounds down", jt_send_mail, 101, 0, 50},
                      penalty_row_t{"a purchase owes the goods' value", jt_buy_good, 10, 0, -1},
                      penalty_row_t{"a delivery without its goods owes twice their value", jt_send_good, 10, 0, -2},
                      penalty_row_t{"far and high pay holds at the int32 limit", jt_send_mail, INT32_MAX, 0,
                                    INT32_MAX / 2}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(JobProgTest, GivingUpCostsThePenaltyOrIsRefusedWithoutTheGold)
{
    job_rec_t& j = job(16, jt_send_mail);
    j.pay = 100;
    j.pay_itm.set(work_gloves, 20);
    ASSERT_DOUBLE_EQ(j.pay_itm.value() * 20, 40) << "the fixture's item worth";
    plyr_pty().rep = 10;
    // The penalty is (100 + 40) / 2 = 70, so 69 gold is one short. The question is still asked and
    // answered with yes; it is the gold that refuses, and nothing is taken.
    plyr_pty().gold = 69;
    EXPECT_FALSE(job_abort(16));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("70"), std::string::npos) << asked[0];
    EXPECT_TRUE(held(16)) << "without 70 gold the job stays";
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 69);
    answer = false;
    plyr_pty().gold = 100;
    EXPECT_FALSE(job_abort(16)) << "not confirmed";
    EXPECT_TRUE(held(16));
    answer = true;
    EXPECT_TRUE(job_abort(16));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 30);
    EXPECT_FALSE(held(16));
    EXPECT_FALSE(job_exists(16));
    EXPECT_EQ(job_st().aborted, 1);
    EXPECT_EQ(plyr_pty().rep, 9);
    // The job is already gone, so a second attempt must fail without touching gold or counters.
    EXPECT_FALSE(job_abort(16)) << "only a held job";
}

TEST_F(JobProgTest, GivingUpADeliveryHandsBackItsGoods)
{
    job_rec_t& j = job(17, jt_send_good);
    j.pay = 10;
    j.itm = goods(2);
    itm2_t g = goods(2);
    pty_put_routed(g, -1, 0);
    // Half of 10 is 5, exactly the gold at hand, so a purse equal to the penalty is enough.
    // Without the two sacks in store twice their value would be owed as well and the job could not
    // be given up.
    plyr_pty().gold = 5;
    EXPECT_TRUE(job_abort(17)) << "with the goods in store the penalty is half the pay";
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 0);
    EXPECT_EQ(stored_goods(), 0);
}

// Ambushes: the scripted generator's draws, the battles fought, and the questions asked.
class JobAmbush : public JobProgTest {
protected:
    void SetUp() override
    {
        JobProgTest::SetUp();
        scene_kind = 1;
        // The step counter is global and ambushes are tried on its sixteenth steps, so it must
        // start at 0 for the tests to know on which call a draw falls.
        job_escort_count = 0;
        job_hooks().rnd = [this] { return draws.empty() ? 0 : next_draw(); };
        job_hooks().engage = [this](const Str&) { return engage; };
        job_hooks().fight = [this](const enc_spec_t& s) {
            specs.push_back(s);
            return result;
        };
    }
    int32_t next_draw()
    {
        const int32_t d = draws.front();
        draws.erase(draws.begin());
        return d;
    }
    std::vector<int32_t> draws;
    std::vector<enc_spec_t> specs;
    bool engage = true;
    int32_t result = 2;
};

TEST_F(JobAmbush, ChancesByTheQuestMonsterRate)
{
    // Rates outside 1 to 6 take the chance of the nearest end: 0 gives 0 like rate 1, and 9 gives
    // 75 like rate 6.
    const int32_t pct[][2] = {{1, 0}, {2, 5}, {3, 10}, {4, 25}, {5, 50}, {6, 75}, {0, 0}, {9, 75}};
    for (const auto& row : pct)
        EXPECT_EQ(job_ambush_pct(row[0]), row[1]) << "rate " << row[0];
}

TEST_F(JobAmbush, EverySixteenthStepAtThreeInFourWithRateSix)
{
    job(18, jt_escort_caravan).dst = dst->id;
    qst_mob_rate = 6;
    int32_t ambushes = 0;
    // The draws 0 to 99 are tried once each, so the number of ambushes equals the percentage
    // exactly: 0 to 74 pass, 75 to 99 do not. The step counter ends at 100 x 16 = 1600.
    for (int32_t k = 0; k < 100; ++k) {
        // The one job's shuffle draws nothing; the chance draws k: below 75 of 100 pass.
        draws = {k};
        for (int step = 0; step < 16; ++step)
            job_escort_events();
        EXPECT_TRUE(draws.empty()) << "one draw, on the sixteenth step";
        ambushes += int32_t(specs.size());
        specs.clear();
    }
    EXPECT_EQ(ambushes, 75);
    EXPECT_TRUE(held(18)) << "every fight won";
    EXPECT_EQ(job_escort_count, 1600);

    qst_mob_rate = 1;
    // Sixty-four steps give four chances with a draw of 0, the lowest there is. A chance of 0
    // percent must refuse even that one.
    for (int step = 0; step < 64; ++step)
        job_escort_events();
    EXPECT_TRUE(specs.empty()) << "rate 1: never";

    qst_mob_rate = 6;
    scene_kind = 4;
    const int32_t before = job_escort_count;
    for (int step = 0; step < 32; ++step)
        job_escort_events();
    EXPECT_EQ(job_escort_count, before) << "only on the world map";
}

// With the draw left to the game's own generator, three in four of a hundred sixteenth steps meet
// an ambush at rate 6: near 75, never all or none.
TEST_F(JobAmbush, TheGamesOwnGeneratorDrawsTheAmbushes)
{
    job(18, jt_escort_caravan).dst = dst->id;
    qst_mob_rate = 6;
    // Without the hook the draw falls back to the game's generator. The seed is fixed, so a run
    // repeats; 1600 steps make 100 chances at 75 percent, and the bounds of 55 and 92 leave about
    // four standard deviations on either side.
    job_hooks().rnd = nullptr;
    crt_srand(4242);
    for (int step = 0; step < 1600; ++step)
        job_escort_events();
    EXPECT_GE(specs.size(), 55u);
    EXPECT_LE(specs.size(), 92u);
}

TEST_F(JobAmbush, LostRobberyFailsTheJobAndCostsReputation)
{
    job(19, jt_escort_caravan);
    job(20, jt_escort_npc);
    plyr_pty().rep = 50;
    src->relation = 50;
    result = 4;
    job_escort_ambush(19);
    // Two separate losses add up. The lost fight costs 5 reputation and 10 relation, and the
    // failed job 2 of each, leaving 43 and 38. Fleeing from the second ambush then costs 10 and 20
    // plus the same 2, leaving 31 and 16.
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_FALSE(held(19));
    EXPECT_EQ(job_st().failed, 1);
    EXPECT_EQ(plyr_pty().rep, 50 - 5 - 2) << "the robbers' loss, then the failure";
    EXPECT_EQ(src->relation, 50 - 10 - 2);
    engage = false;
    job_escort_ambush(20);
    EXPECT_EQ(specs.size(), 1u) << "fleeing fights no battle";
    EXPECT_FALSE(held(20));
    EXPECT_EQ(plyr_pty().rep, 43 - 10 - 2);
    EXPECT_EQ(src->relation, 38 - 20 - 2);
}

// The game's own fight: an engaged ambush goes to the battle runner on a world battle map as an
// ambush (source 9); won, the escort goes on and the party counts a win. The battle itself is
// scripted below the runner: the party's first order fells every foe.
TEST_F(JobAmbush, AnEngagedAmbushGoesToTheBattleRunner)
{
    const hook_state_guard_t hooks;
    const int32_t wins = plyr_pty().wins, src_keep = btl_src, light = btl_light;
    job(22, jt_escort_caravan);
    // With the fight hook gone, the ambush takes the game's own way to the battle runner. The
    // engage hook is still set and says yes.
    job_hooks().fight = nullptr;
    battle_bind();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    for (unit_t* u : plyr_pty().members)
        u->drv[drv_max_hp] = 10;
    // The foes are built here instead of from monster data, with 10 hit points each. This maker is
    // global, so it is cleared at the end of the test.
    enc_unit_maker() = [](int32_t mon, int32_t lv) {
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        u->drv[drv_max_hp] = 10;
        u->mon = mon;
        u->lv = lv;
        return u;
    };
    int maps = 0, victories = 0;
    btl_run_hooks_t& r = btl_run_hooks();
    r.music = [](const char16_t*) {};
    r.build_map = [&maps](loc_map_t& map, int32_t, const btl_map_req_t&) {
        ++maps;
        map.resize({8, 8}, 0);
    };
    r.scene_enter = [](base_tmap_t&) {};
    r.scene_clear_map = [] {};
    r.victory = [&victories](const enc_spec_t&) { ++victories; };
    r.defeat = [](const enc_spec_t&) {};
    constexpr int32_t fell_all = 900;  // the scripted order that fells every foe
    // Membership goes by address: the unit handed to a hook is the same object that the battle's
    // side lists.
    const auto in = [](const std::vector<unit_t*>& side, const unit_t& u) {
        return std::find(side.begin(), side.end(), &u) != side.end();
    };
    btl_hooks_t& h = btl_hooks();
    // Without a player turn the party's units go through ai_take_turn as well, so one script gives
    // orders to both sides.
    h.player_turn = nullptr;  // the party plays by the script too
    h.u_can_use_act = [](const unit_t&, int32_t) { return true; };
    h.round_limit = [] { return 50; };
    h.on_act_start = [](unit_t&) {};
    h.step_begin = [](unit_t&, bool) {};
    h.step_end = [](unit_t&) {};
    h.clear_notice = [](unit_t&) {};
    h.focus_unit = [](unit_t*, unit_t*) {};
    h.add_unit_ani = [](unit_t&) {};  // no fall to watch: no scene
    h.rebuild_units = [] {};
    // A unit of side A gets the order that ends the battle, and the others just end their turn.
    // The round limit of 50 bounds the battle if the script fails to finish it.
    h.ai_take_turn = [in](unit_t& u) { u.btl.orders.push_back({in(btl_st().side_a, u) ? fell_all : ord_end_turn}); };
    // The loop walks a copy of side B, so it does not depend on what felling a unit does to the
    // side's own list. The acting unit is passed along as the one who caused the change.
    h.btl_run_order = [](unit_t& u, const btl_order_t& o) {
        if (o.id == fell_all)
            for (unit_t* e : std::vector<unit_t*>(btl_st().side_b))
                u_change_hp(*e, 0, &u);
        u.btl.act_lv = 0;
        return true;
    };
    // The runner waits for the animations still running: frames run without waiting.
    manual_clock_t clock;
    frame_clock_t* const clock_keep = &frame_clock();
    set_frame_clock(&clock);
    job_escort_ambush(22);
    // The manual clock is a local object, so the former clock has to be back in place before the
    // test returns.
    set_frame_clock(clock_keep);
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(maps, 1) << "one battle map built";
    EXPECT_EQ(btl_src, 9) << "an ambush";
    EXPECT_TRUE(held(22)) << "won: the escort goes on";
    EXPECT_EQ(plyr_pty().wins, wins + 1);
    enc_unit_maker() = nullptr;
    btl_st_reset();
    plyr_pty().wins = wins;
    btl_src = src_keep;
    btl_light = light;
    game_cmd_queue_clear();
}

// An escorted person is hunted by a killer, unlike the caravan with its robbers. The draw of 0
// decides the pick, and bit 0 of the flags is what marks the fight as one against a boss. The
// default result is a win, so the job stays held.
TEST_F(JobAmbush, TheKillerIsABossOfTheKillerList)
{
    job(21, jt_escort_npc);
    draws = {0};
    job_escort_ambush(21);
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_NE(specs[0].flags & 1u, 0u) << "marked as a boss";
    EXPECT_TRUE(held(21));
    EXPECT_NE(logged().find("The killer lies dead"), std::string::npos) << logged();
}

TEST_F(JobProgTest, TheStartUpBindWiresTheWorldsCallsToTheJobs)
{
    // From here on the job code is called through the hooks of the world, clock and site modules,
    // not directly. Each hook is asserted first, so an unbound one stops the test before the call.
    story_bind();
    // With max_v at 2 the single kill below is counted without meeting the job, and the same
    // record can then show the day going from 10 to 9.
    job(22, jt_kill_mons).max_v = 2;
    wld_pty_t p;
    p.qst = 22;
    ASSERT_TRUE(wld_move_hooks().pty_beaten);
    wld_move_hooks().pty_beaten(p);
    EXPECT_EQ(job_by_id(22).cur_v, 1);
    ASSERT_TRUE(clk_hooks().jobs_daily);
    clk_hooks().jobs_daily();
    EXPECT_EQ(job_by_id(22).dur, 9);
    ASSERT_TRUE(site_hooks().jobs_arrive);
    job(23, jt_send_mail).dst = dst->id;
    site_hooks().jobs_arrive(*dst);
    EXPECT_FALSE(held(23));
    EXPECT_TRUE(travel_hooks().escort_step);
    EXPECT_TRUE(dgn_site_hooks().job_layer_cleared);
}

// A job's monsters stay on the map while the job is held and under way; once it is done, the daily
// step takes those the player cannot see.
TEST_F(JobProgTest, AJobsPartiesLeaveTheMapOnceTheJobIsOver)
{
    story_bind();
    job_rec_t& kill = job(25, jt_kill_mons, false);
    kill.max_v = 3;
    ASSERT_TRUE(job_accept(25));
    // It counts the job's parties that are out of the player's sight, since the daily step leaves
    // visible ones alone. Visible parties are therefore no proof either way.
    const auto unseen_of_job = [] {
        int32_t n = 0;
        for (const auto& p : wld_ptys())
            n += p->qst == 25 && !wld_pty_visible(p->pt, p->px) ? 1 : 0;
        return n;
    };
    const int32_t placed = unseen_of_job();
    // At least one unseen party is needed; otherwise the count of 0 at the end would prove
    // nothing.
    ASSERT_GT(placed, 0);
    wld_ptys_daily();
    EXPECT_EQ(unseen_of_job(), placed) << "held and under way";
    // The flag is set by hand while the job stays in the party's list, so it is jf_done and not
    // the removal of the job that releases the parties.
    job_find(25)->flags |= jf_done;
    wld_ptys_daily();
    EXPECT_EQ(unseen_of_job(), 0) << "done";
    wld_pty_hooks().qst_running = nullptr;
}

// The life the trace shows (OMBRATH_JOB_TRACE=1): a delivery taken and done, a kill job counted
// to met and reported back, a delivery's expiry failing on day 0 and again on day -10.
TEST_F(JobProgTest, TracedLivesOfADeliveryAKillJobAndAnExpiry)
{
    job_rec_t& mail = job(24, jt_send_good, false);
    mail.dst = dst->id;
    mail.itm = goods(2);
    mail.pay = 60;
    ASSERT_TRUE(job_accept(24));
    job_on_site(*dst);
    EXPECT_FALSE(job_exists(24)) << "delivered";

    job_rec_t& kill = job(25, jt_kill_mons, false);
    kill.max_v = 4;
    kill.pay = 80;
    ASSERT_TRUE(job_accept(25));
    // Taking the job placed max_v = 4 parties with its id. Counting each of them once brings cur_v
    // to 4, which meets the job.
    for (const auto& p : wld_ptys())
        if (p->qst == 25)
            job_kill_counted(*p);
    EXPECT_NE(job_by_id(25).flags & jf_met, 0);
    job_on_site(*src);
    EXPECT_FALSE(job_exists(25)) << "reported back";

    job_rec_t& late = job(26, jt_send_good);
    late.dur = 1;
    late.itm = goods(1);
    int32_t told = 0;
    for (int d = 0; d < 11; ++d) {
        // The search starts at the log's length before the day, so a message from an earlier day
        // is not counted again.
        const size_t before = logged().size();
        job_daily();
        told += logged().find("Job failed", before) != std::string::npos ? 1 : 0;
    }
    // Eleven days take 1 down to -10. The job is told on the first and on the last of them, but
    // only the first counts as a failure, so failed stays at 1.
    EXPECT_EQ(job_by_id(26).dur, -10);
    EXPECT_EQ(told, 2) << "on day 0 and day -10";
    EXPECT_EQ(job_st().done, 2);
    EXPECT_EQ(job_st().failed, 1);
}

}  // namespace job_prog_test
