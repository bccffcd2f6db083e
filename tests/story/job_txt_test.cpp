// Job texts and targets: the board and log rows, the full description with and without the map
// gap, the tooltip, the tracker's job lines, the icons of the site tooltip, and where a job points
// the party on the maps. Kinds and texts come from small tables run here, so every expectation is
// the literal mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/game_cmd.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "story/job_txt.h"
#include "story/jobs.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace job_txt_test {

// The kinds' texts and the text keys the builders read.
constexpr std::string_view texts = R"(
jobs = {
  [1] = { n = "Price survey", d = "Note the prices of {dst} for {src}.", b = "Survey {dst}" },
  [2] = { n = "Mail run", d = "Carry a letter from {src} to {dst}.", b = "Bring the letter to {dst}" },
  [4] = { n = "Buy goods", d = "{src} needs goods.", b = "Buy goods for {src}" },
  [11] = { n = "Hunt", d = "Hunt {num} beasts near {src}.", b = "Kill {num} beasts" },
  [12] = { n = "Boss", d = "A boss roams.", b = "Slay the boss" },
}
expired = "expired"
deadline = "Deadline"
rewards = "Rewards"
qst_objs = "Objectives"
quest_source = "Offered by"
ret_src_fmt = "Back to %s"
)";

// Each case gets the same kinds table and two fresh sites. The job store, the party's jobs, goods
// and gold, the quests and the sites are all global, so TearDown empties each of them; state a new
// case touches beyond these must be reset there too.
class JobTxt : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(texts));
        job_kinds_reset();
        // Kept as a plain int and cast back in TearDown, so a case may change the world kind
        // without affecting the next one.
        adv2_ = world_kind;
        // Only the ids are kept, because they are what job records store in src and dst; a case
        // that needs the site itself looks it up again by id.
        ash = site_create({3, 4}, st_cty, 0, Str(u"Ashford"))->id;
        brook = site_create({10, 12}, st_vlg, 0, Str(u"Brook"))->id;
    }
    void TearDown() override
    {
        job_st() = job_store_t{};
        plyr_pty().jobs.clear();
        plyr_pty().goods.clear();
        plyr_pty().gold = 0;
        qst_reset_all();
        qst_st().keys.clear();
        sites_clear();
        job_kinds_reset();
        world_kind = world_kind_t(adv2_);
        // The journal's change notices the cases posted are theirs: nobody pumps them here.
        game_cmd_queue_clear();
        LuaTest::TearDown();
    }
    // A job stored under its id.
    job_rec_t& store(const job_rec_t& j)
    {
        // The id is the key, so storing a second job with the same id overwrites the first. The
        // result refers to the stored copy, not to the argument.
        job_st().job_map[j.id] = j;
        return job_st().job_map[j.id];
    }
    // A stored job held by the party.
    job_rec_t& hold(const job_rec_t& j)
    {
        // The party's list holds only ids, in the order of the calls. Tracker lines and map marks
        // are expected in that same order.
        plyr_pty().jobs.push_back(j.id);
        return store(j);
    }
    // The mark-up expected wherever a text names a site: id 7 with "Brook" gives <c=fc_bb
    // t=#wsite_7>Brook</c>.
    std::string link(int32_t id, const char* name) const
    {
        return "<c=fc_bb t=#wsite_" + std::to_string(id) + ">" + name + "</c>";
    }
    // A type 2 job from ash to brook that is neither stored nor held. The target cell keeps the
    // record's defaults, which must mean "no cell" for the board point to fall back to the
    // destination.
    job_rec_t mail(int32_t id, int32_t pay, int32_t dur) const
    {
        job_rec_t j;
        j.id = id;
        j.type = 2;
        j.src = ash;
        j.dst = brook;
        j.pay = pay;
        j.dur = dur;
        return j;
    }

    int32_t ash = 0, brook = 0;

private:
    int adv2_ = 0;
};

TEST_F(JobTxt, DaysShowTheCountOrExpired)
{
    struct row_t {
        int32_t dur;
        const char* text;
        const char* ico;
    };
    // The two forms differ only in the side the icon stands on. At zero days and below both drop
    // number and icon for the bare word.
    const row_t rows[] = {
        {12, "12<ico=ico/day>", "<ico=ico/day>12"},
        {1, "1<ico=ico/day>", "<ico=ico/day>1"},
        {0, "expired", "expired"},
        {-10, "expired", "expired"},
    };
    for (const row_t& r : rows) {
        job_rec_t j;
        j.dur = r.dur;
        EXPECT_EQ(u8(job_days_text(j)), r.text) << r.dur;
        EXPECT_EQ(u8(job_days_ico(j)), r.ico) << r.dur;
    }
}

TEST_F(JobTxt, FullTextIsTheDescriptionObjectiveDeadlineRewardsAndSource)
{
    const std::string a = link(ash, "Ashford"), b = link(brook, "Brook");
    const std::string head = "<f=b++ c=y hr=b>Mail run</f>\nCarry a letter from " + a + " to " + b + ".";
    const std::string objs = "\n\n<f=b+ c=y>Objectives</f>\nBring the letter to " + b;
    struct row_t {
        const char* name;
        job_rec_t job;
        bool gap;
        std::string want;
    };
    job_rec_t unpaid = mail(3, 0, 0);
    // With no source there is no site to name, so {src} stays literally in the description and the
    // "Offered by" line is left out.
    unpaid.src = 0;
    const row_t rows[] = {
        {"gold, with the map gap", mail(1, 120, 7), true,
         head + "\n<y=320>" + objs + "\n\n<c=ty>Deadline: </c>7<ico=ico/day>\n<c=ty>Rewards: </c>120<ico=ico/gold>" +
             "\n<c=ty>Offered by: </c>" + a},
        {"gold, no gap", mail(2, 120, 7), false,
         head + objs + "\n\n<c=ty>Deadline: </c>7<ico=ico/day>\n<c=ty>Rewards: </c>120<ico=ico/gold>" +
             "\n<c=ty>Offered by: </c>" + a},
        // Neither gold nor item: the caption stays whole, nothing is cut from it.
        {"no reward, no source, expired", unpaid, false,
         "<f=b++ c=y hr=b>Mail run</f>\nCarry a letter from {src} to " + b + "." + objs +
             "\n\n<c=ty>Deadline: </c>expired\n<c=ty>Rewards: </c>"},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(u8(job_full_text(r.job, r.gap)), r.want) << r.name;
}

// The tip is given only an id, so job 4 has to be in the store first. Id 5 was never stored and
// must give an empty text, not one built from a default record.
TEST_F(JobTxt, TipIsTheFullTextWithoutTheGapAndEmptyForAnUnknownJob)
{
    const job_rec_t& j = store(mail(4, 50, 3));
    EXPECT_EQ(u8(job_tip(4)), u8(job_full_text(j, false)));
    EXPECT_EQ(u8(job_tip(5)), "");
    EXPECT_EQ(job_st().job_map.count(5), 0u) << "a tooltip of a gone job makes no entry";
}

TEST_F(JobTxt, BoardLineHasNameObjectiveRewardsAndDays)
{
    const std::string b = link(brook, "Brook");
    EXPECT_EQ(u8(job_board_line(mail(1, 120, 7))), "<c=y f=b++>Mail run</c>\nBring the letter to " + b +
                                                        "<r>120<ico=ico/gold> <t=$deadline>7<ico=ico/day></t></r>");
    // Without pay the rewards part is empty, yet the space before the days remains, and a negative
    // count reads as expired just like zero.
    EXPECT_EQ(u8(job_board_line(mail(1, 0, -3))),
              "<c=y f=b++>Mail run</c>\nBring the letter to " + b + "<r> <t=$deadline>expired</t></r>");
}

TEST_F(JobTxt, TrackLinesShowReportBackCountsAndExpiry)
{
    job_rec_t hunt;
    hunt.id = 2;
    hunt.type = 11;
    hunt.src = ash;
    // max_v fills {num} in the objective, and the progress follows in brackets: 2 of 5 gives "Kill
    // 5 beasts (2/5)".
    hunt.cur_v = 2;
    hunt.max_v = 5;
    hunt.dur = 9;
    hold(hunt);
    job_rec_t survey = mail(3, 10, 4);
    // Type 1 does report back, so once met its objective gives way to ret_src_fmt filled with the
    // source's link.
    survey.type = 1;
    survey.flags = jf_met;
    hold(survey);
    plyr_pty().jobs.push_back(77);  // gone from the store: no line
    hold(mail(5, 10, 0));
    // A mail run has no report back: met or not, its objective stays.
    job_rec_t met_mail = mail(6, 10, 2);
    met_mail.flags = jf_met;
    hold(met_mail);
    const std::string a = link(ash, "Ashford"), b = link(brook, "Brook");
    EXPECT_EQ(u8(jobs_track_lines()),
              "<t=#job_2><ico=ico/qst_kill_mons> <ico=ico/day>9 Kill <c=#ff3399ee>5</c> beasts (2/5)</t>\n"
              "<t=#job_3><ico=ico/qst_price_survey> <ico=ico/day>4 Back to " + a + "</t>\n"
              "<t=#job_5><ico=ico/qst_send_mail> expired Bring the letter to " + b + "</t>\n"
              "<t=#job_6><ico=ico/qst_send_mail> <ico=ico/day>2 Bring the letter to " + b + "</t>\n");
}

TEST_F(JobTxt, IconsLinkEachStoredJobAtTheFlagsSize)
{
    store(mail(1, 10, 3));
    job_rec_t hunt;
    hunt.id = 4;
    hunt.type = 11;
    store(hunt);
    // The icons follow the order of the ids passed in, and id 9, which is not stored, is skipped.
    // The jobs need not be held by the party.
    EXPECT_EQ(u8(job_icons({1, 9, 4}, 0)),
              "<t=#job_1 tip_w=320><ico16='ico/qst_send_mail' bg=ico/_io_16></t>"
              "<t=#job_4 tip_w=320><ico16='ico/qst_kill_mons' bg=ico/_io_16></t>");
    EXPECT_EQ(u8(jobs_list_text({1}, 0x200)), "<t=#job_1 tip_w=320><ico32='ico/qst_send_mail' bg=ico/_io_32></t>");
    EXPECT_EQ(u8(job_icons({}, 0)), "");
}

TEST_F(JobTxt, TargetFollowsTheStateThenTheCellThenTheSite)
{
    const wsite_t& a = *site_exact(ash);
    const wsite_t& b = *site_exact(brook);
    struct row_t {
        const char* name;
        int32_t flags, dst, x, y;
        bool ok;
        int32_t site;
        pt_t cell;
    };
    // The second row has both a destination and a cell: the cell wins and the site comes back as
    // 0. In the met and failed rows the state overrides even a set cell.
    const row_t rows[] = {
        {"to the destination site", 0, brook, -1, -1, true, brook, {b.x, b.y}},
        {"to the destination cell", 0, brook, 20, 21, true, 0, {20, 21}},
        {"met: back to the source", jf_met, brook, 20, 21, true, ash, {a.x, a.y}},
        {"failed: back to the source", jf_failed, 0, 20, 21, true, ash, {a.x, a.y}},
        {"nowhere", 0, 0, -1, -1, false, 0, {-5, -5}},
    };
    for (const row_t& r : rows) {
        job_rec_t j = mail(1, 0, 3);
        j.flags = r.flags;
        j.dst = r.dst;
        j.dst_x = r.x;
        j.dst_y = r.y;
        // Start values that no row expects from a found target. The last row shows that a failed
        // call still sets the site to 0 but leaves the cell untouched.
        int32_t site = -1;
        pt_t cell{-5, -5};
        EXPECT_EQ(job_target(j, site, cell), r.ok) << r.name;
        EXPECT_EQ(site, r.site) << r.name;
        EXPECT_EQ(cell, r.cell) << r.name;
    }
    // The point of a board row: the cell, else the destination, else the source.
    job_rec_t j = mail(1, 0, 3);
    pt_t c{-1, -1};
    job_target_pt(j, c);
    EXPECT_EQ(c, (pt_t{b.x, b.y}));
    // Unlike job_target, which finds nothing without a destination or cell, the board point falls
    // back to the source.
    j.dst = 0;
    job_target_pt(j, c);
    EXPECT_EQ(c, (pt_t{a.x, a.y}));
    j.dst_x = 7;
    // Zero is a valid coordinate, so a test for an unset cell must not treat 0 as missing.
    j.dst_y = 0;
    job_target_pt(j, c);
    EXPECT_EQ(c, (pt_t{7, 0}));
    store(j);
    std::vector<pt_t> cells;
    qst_offer_cells({1, 42}, cells);
    EXPECT_EQ(cells, (std::vector<pt_t>{{7, 0}}));
    int32_t site = 0;
    EXPECT_FALSE(job_target_cell(42, site, c));
}

TEST_F(JobTxt, MapMarksAndTargetedSites)
{
    // This reference is read again after more jobs have been stored, so job_map must keep its
    // elements in place when it grows.
    const job_rec_t& to_site = hold(mail(1, 0, 3));
    job_rec_t to_cell = mail(2, 0, 3);
    to_cell.dst = 0;
    to_cell.dst_x = 30;
    to_cell.dst_y = 31;
    hold(to_cell);
    job_rec_t met = mail(3, 0, 3);
    met.type = 1;
    met.flags = jf_met;
    hold(met);
    // A purchase without a destination points home once the goods are in the store.
    job_rec_t buy;
    buy.id = 4;
    buy.type = 4;
    buy.src = brook;
    buy.dur = 9;
    buy.itm = itm2_t(100, 3);
    hold(buy);
    job_rec_t offered = mail(5, 0, 3);
    offered.dst = ash;
    store(offered);  // on a board only: no mark

    std::vector<int32_t> sites;
    std::vector<pt_t> cells;
    job_map_marks(sites, cells);
    // Job 1 gives brook and the met job 3 gives its source, ash. Job 2 adds only a cell, and job 4
    // adds nothing while the goods are lacking.
    EXPECT_EQ(sites, (std::vector<int32_t>{brook, ash}));
    EXPECT_EQ(cells, (std::vector<pt_t>{{30, 31}}));
    plyr_pty().goods.push_back(itm2_t(100, 3));
    // job_map_marks appends, so the lists are emptied before each new count.
    sites.clear();
    cells.clear();
    job_map_marks(sites, cells);
    // Brook appears twice, for jobs 1 and 4: duplicates are not merged.
    EXPECT_EQ(sites, (std::vector<int32_t>{brook, ash, brook}));

    EXPECT_TRUE(job_targets_site(to_site.dst, 0));
    EXPECT_FALSE(job_targets_site(to_site.dst, jk_dgn)) << "a mail run's kind has no dungeon flag";
    // One shared flag is enough to match; the kind need not have all that are asked for. A mask of
    // 0 matches without looking at the kind.
    EXPECT_TRUE(job_targets_site(to_site.dst, jk_site | jk_dgn));
    // The met job 3 leads back to ash and marks it on the map, yet that does not count as
    // targeting it here.
    EXPECT_FALSE(job_targets_site(ash, 0)) << "only an offer aims at it";
}

}  // namespace job_txt_test

namespace job_txt_test {

TEST_F(JobTxt, MapMarksAddTheScriptedQuestsTargetsAfterTheJobs)
{
    ASSERT_TRUE(run(R"(qsts = {
        [7] = { n = "Seven", d = "D.", { n = "Go", ref_sites = { 30 }, dst_site = 31, dst_sites = { 33, 34, 35 },
                                        dst_pt = { 4, 5 } } },
        [8] = { n = "Eight", d = "D.", { n = "Bring", chk_gold = 100, send_to_site = 32 } } })"));
    // The keys are loaded after the table has run and before the grants, since both quests are
    // defined only in that table.
    qst_load_keys();
    ASSERT_TRUE(qst_grant(7, gcmd_flags_quiet));
    ASSERT_TRUE(qst_grant(8, gcmd_flags_quiet));
    hold(mail(1, 0, 3));
    // The third listed site was found false already: it is marked no more.
    for (qst_chk_t& c : qst_get(7).stages[0].chks)
        if (c.kind == qck_dst_sites)
            c.count = 1 << 2;
    std::vector<int32_t> sites;
    std::vector<pt_t> cells{{1, 1}};
    // The count set above is a bit mask over positions in dst_sites: 1 << 2 rules out the third
    // entry, 35, while 33 and 34 stay.
    job_map_marks(sites, cells);
    EXPECT_EQ(sites, (std::vector<int32_t>{brook, 30, 31, 33, 34})) << "the delivery waits for the gold";
    EXPECT_EQ(cells, (std::vector<pt_t>{{1, 1}, {4, 5}})) << "appended to what was there";
    // Exactly the amount chk_gold asks for is enough to open the delivery, and site 32 then comes
    // last because quest 8 was granted after quest 7.
    plyr_pty().gold = 100;
    sites.clear();
    job_map_marks(sites, cells);
    EXPECT_EQ(sites, (std::vector<int32_t>{brook, 30, 31, 33, 34, 32}));
    // Only quest 7 is finished, so its sites go while the held job's brook and quest 8's delivery
    // site remain.
    qst_get(7).state = qs_done;
    sites.clear();
    job_map_marks(sites, cells);
    EXPECT_EQ(sites, (std::vector<int32_t>{brook, 32})) << "a finished quest points nowhere";
}

}  // namespace job_txt_test
