// Job kinds, the job record and store, the party's job limit and the objective texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "story/job_board.h"
#include "support/bundled_item_rules.h"
#include "support/bundled_texts_test.h"
#include "support/test_env.h"
#include "rules/mon.h"
#include "story/jobs.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_test_util.h"

namespace {

// Gives each test a fresh Lua state, empty job store and no sites. The world fixture is set up
// first and torn down last, and the party's job list, copied when the object is made, is put back
// in between.
class JobsTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        sites_clear();
        // The qualified name calls the base class's open directly, past any version that the
        // script context's own type may have.
        script_context().lua_ex_t::open();
        // The kinds are filled on first use after a reset, not by the reset itself, so a test can
        // still define its Lua "jobs" table after SetUp.
        job_kinds_reset();
        job_st() = job_store_t();
        fix_job_towns().clear();
        plyr_pty().jobs.clear();
    }
    void TearDown() override
    {
        job_st() = job_store_t();
        fix_job_towns().clear();
        plyr_pty().jobs = jobs_;
        sites_clear();
        script_context().close();
        job_kinds_reset();
        WldTest::TearDown();
    }
    // Runs a piece of Lua in the shared context. A failed assertion here leaves only this helper,
    // so the calling test carries on and shows later failures as well.
    void run(const std::string& src)
    {
        sc_t& sc = script_context();
        ASSERT_EQ(luaL_loadbuffer(sc.L, src.data(), src.size(), "=test"), 0);
        ASSERT_TRUE(sc.pcall(0, 0));
    }

private:
    std::vector<int32_t> jobs_ = plyr_pty().jobs;
};

struct kind_row_t {
    int32_t kind;
    const char* key;
    int32_t pay_pct, min_days, min_rep, flags;
};

TEST_F(JobsTest, KindsTableHoldsTheFixedNumbersAndOutOfRangeGivesTheEmptyEntry)
{
    // The flags are written as plain numbers, not through the named constants, so a changed
    // constant makes the row fail.
    const kind_row_t rows[] = {
        {1, "qst_price_survey", 150, 5, -50, 9},  {2, "qst_send_mail", 100, 5, -20, 1},
        {3, "qst_send_good", 150, 5, -10, 1},     {4, "qst_buy_good", 200, 60, 10, 0},
        {5, "qst_buy_item", 200, 60, 5, 0},       {6, "qst_escort_npc", 300, 5, 10, 1},
        {7, "qst_escort_caravan", 300, 5, 10, 1}, {8, "qst_search_npc", 300, 5, 999, 4},
        {9, "qst_rescue_npc", 500, 5, 999, 4},    {10, "qst_rescue_site", 1000, 5, 999, 1},
        {11, "qst_kill_mons", 200, 30, 5, 24},    {12, "qst_kill_boss", 500, 5, 10, 28},
        {13, "qst_kill_all", 1000, 60, 15, 27},
    };
    for (const kind_row_t& r : rows) {
        SCOPED_TRACE(r.kind);
        const job_t& k = job_kinds_table(uint32_t(r.kind));
        EXPECT_EQ(u8(k.k), r.key);
        EXPECT_EQ(k.pay_pct, r.pay_pct);
        EXPECT_EQ(k.min_days, r.min_days);
        EXPECT_EQ(k.min_rep, r.min_rep);
        EXPECT_EQ(k.kind_flags, r.flags);
    }
    // The valid kinds are 1 to 13. The cast turns -1 into 4294967295, so a negative kind is simply
    // one far past the end.
    for (int32_t out : {0, 14, 99, -1}) {
        SCOPED_TRACE(out);
        const job_t& k = job_kinds_table(uint32_t(out));
        EXPECT_TRUE(k.k.empty());
        EXPECT_EQ(k.pay_pct + k.min_days + k.min_rep + k.kind_flags, 0);
    }
}

TEST_F(JobsTest, KindTextsComeFromTheLuaTableButTheKeysStayFixed)
{
    run(R"(jobs = { [2] = { k = "other", n = "Mail", d = "Carry a letter.", b = "Take it to {dst}." },
                    [11] = { n = "Hunt", b = "Kill {num} at {src}" } })");
    // The capture must be in place before the first look-up, because that is when the table is
    // filled and the kinds without Lua texts are reported.
    debug_capture_t dbg;
    // The script gives kind 2 the key "other", which is ignored. Only the texts are taken from
    // Lua.
    EXPECT_EQ(u8(job_kinds_table(2).k), "qst_send_mail");
    EXPECT_EQ(u8(job_kinds_table(2).n), "Mail");
    EXPECT_EQ(u8(job_kinds_table(2).desc()), "Carry a letter.");
    EXPECT_EQ(u8(job_kinds_table(11).b), "Kill {num} at {src}");
    // The missing kinds are named once, and the table still works.
    ASSERT_EQ(dbg.lines.size(), 1u);
    EXPECT_TRUE(dbg.has(u"1,3,4,5,6,7,8,9,10,12,13")) << dbg.all();
    // Kind 13 has no entry in the script, yet its pay stays at 1000 because the numbers do not
    // depend on Lua.
    EXPECT_EQ(job_kinds_table(13).pay_pct, 1000);
}

TEST_F(JobsTest, NewRecordHasNoCellAndLookUpNeverCreates)
{
    const job_rec_t r;
    EXPECT_EQ(r.dst_x, -1);
    EXPECT_EQ(r.dst_y, -1);
    EXPECT_EQ(r.id + r.type + r.flags + r.src + r.dst + r.dur + r.mon + r.cur_v + r.max_v + r.pay, 0);
    EXPECT_EQ(r.pay_itm.id + r.itm.id, 0);

    job_rec_t j;
    j.id = 4;
    j.type = 2;
    // Stored and erased again, so the id was once known. The look-up must hand out the empty
    // record, and the map must still be empty afterwards, which indexing the map directly would
    // break.
    job_st().job_map[4] = j;
    job_st().job_map.erase(4);
    const job_rec_t& none = job_by_id(4);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.dst_x, -1);
    EXPECT_TRUE(job_st().job_map.empty());
    EXPECT_EQ(job_find(4), nullptr);
    EXPECT_FALSE(job_exists(4));
}

TEST_F(JobsTest, JobsMaxFollowsReputationInTens)
{
    // The limit is 2 plus one for each full ten points of reputation, and negative values count as
    // 0: 9 gives 2, 55 gives 2 + 5 = 7, and -100 still gives 2.
    const std::pair<int32_t, int32_t> rows[] = {{-100, 2}, {-1, 2}, {0, 2}, {9, 2}, {10, 3}, {19, 3}, {55, 7}, {100, 12}};
    for (const auto& [rep, max] : rows) {
        plyr_pty().rep = rep;
        EXPECT_EQ(jobs_max(), max) << "reputation " << rep;
    }
}

// Objective texts: two towns, a boss of the monster list and the kinds' templates.
class JobsTextTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        mons_reset();
        // Needs the Lua state opened by the base SetUp, and has to run before mons_init, which
        // builds the monster list from these tables.
        run(R"(_mon_ids = { 21 }
               mons = { [21] = { k = "ogre_chief", n = "Ogre Chief", rank = 2 } }
               jobs = { [2] = { n = "Mail", b = "Deliver to {dst}, {num} {mon} {itm}" },
                        [11] = { n = "Hunt", b = "Kill {num} at {src}" },
                        [12] = { n = "Bounty", b = "Slay {mon} for {src}; {mon} again" } })");
        mons_init();
        a = site_create({1, 1}, 2, 0, Str(u"Alder"));
        b = site_create({5, 1}, 2, 0, Str(u"Birch"));
    }
    void TearDown() override
    {
        mons_reset();
        JobsTest::TearDown();
    }
    // The coloured link markup that the objective text is expected to put in for a town.
    std::string link(const wsite_t* s) const { return "<c=fc_bb t=#wsite_" + std::to_string(s->id) + ">" + u8(s->name_text()) + "</c>"; }

    wsite_t* a = nullptr;
    wsite_t* b = nullptr;
};

TEST_F(JobsTextTest, ObjectiveFillsOnlyWhatTheJobHas)
{
    job_rec_t kill;
    kill.type = 11;
    kill.src = a->id;
    kill.cur_v = 2;
    kill.max_v = 5;
    // {num} is the goal, 5. The line form adds the progress "(2/5)" at the end, while the text
    // form with no flags leaves it out.
    EXPECT_EQ(u8(job_obj_line(kill)), "Kill <c=#ff3399ee>5</c> at " + link(a) + " (2/5)");
    EXPECT_EQ(u8(job_obj_text(kill, 0)), "Kill <c=#ff3399ee>5</c> at " + link(a));

    job_rec_t boss;
    boss.type = 12;
    boss.src = a->id;
    boss.mon = 21;
    boss.max_v = 1;
    const std::string ogre = "<t=#mon_21 c=fc_bb tw=-1024>Ogre Chief</t>";
    // One boss: no count even when the count is asked for; every placeholder is filled.
    EXPECT_EQ(u8(job_obj_text(boss, job_lf_count)), "Slay " + ogre + " for " + link(a) + "; " + ogre + " again");
    EXPECT_EQ(u8(job_obj_line(boss)), "Slay " + ogre + " for " + link(a) + "; " + ogre + " again");
    // With more than one boss the "x3" follows the name at both places, but only when the count
    // flag is passed.
    boss.max_v = 3;
    EXPECT_EQ(u8(job_obj_text(boss, job_lf_count)),
              "Slay " + ogre + " <c=twa n>x3</c> for " + link(a) + "; " + ogre + " <c=twa n>x3</c> again");
    EXPECT_EQ(u8(job_obj_text(boss, 0)), "Slay " + ogre + " for " + link(a) + "; " + ogre + " again");

    // No destination, monster or item: those placeholders stay; {num} belongs to kind 11 only.
    job_rec_t mail;
    mail.type = 2;
    mail.max_v = 4;
    EXPECT_EQ(u8(job_obj_line(mail)), "Deliver to {dst}, {num} {mon} {itm}");
    mail.dst = b->id;
    mail.itm = itm2_t(181, 2);
    const std::string t = u8(job_obj_text(mail, 0));
    // rfind from position 0 tests for a prefix. The text is checked up to the opening tag of the
    // item's name, and the name itself is left open.
    EXPECT_EQ(t.rfind("Deliver to " + link(b) + ", {num} {mon} <c=fc_bb>", 0), 0u) << t;
    EXPECT_EQ(t.find("{itm}"), std::string::npos) << t;
}

// The bundled texts and items: every kind named, described, with an objective and an icon; the
// reward goods are the light ones of "itms_good".
class JobsBundledTest : public BundledTextsTest {
protected:
    // Drops the kinds, reward pool and item rules taken from the bundled data, so that a later
    // test does not work with them.
    void TearDown() override
    {
        job_kinds_reset();
        job_reward_pool_reset();
        bundled_item_rules_reset();
        BundledTextsTest::TearDown();
    }
};

TEST_F(JobsBundledTest, EveryKindHasItsTextsAndIcon)
{
    job_kinds_reset();
    debug_capture_t dbg;
    const std::filesystem::path gfx = test_env::bundled_program_dir() / "gfx" / "ico";
    for (uint32_t k = 1; k <= 13; ++k) {
        const job_t& j = job_kinds_table(k);
        SCOPED_TRACE(u8(j.k));
        EXPECT_FALSE(j.n.empty());
        EXPECT_FALSE(j.desc().empty());
        EXPECT_FALSE(j.b.empty());
        EXPECT_TRUE(std::filesystem::exists(gfx / (u8(j.k) + ".png")));
    }
    EXPECT_TRUE(dbg.lines.empty()) << dbg.all();

    bundled_item_rules_load();
    // The pool is reset after the item rules are loaded, so that it is built from the bundled
    // goods and not from an earlier state.
    job_reward_pool_reset();
    const std::vector<int32_t>& pool = job_reward_pool();
    ASSERT_FALSE(pool.empty());
    for (int32_t id : itm_list("itms_good")) {
        const itm_t& t = item_template(id);
        const bool in = std::find(pool.begin(), pool.end(), id) != pool.end();
        // Checked both ways: a good is in the pool exactly when its weight is above 0 and at most
        // 10 and it costs at least 1.
        EXPECT_EQ(in, t.wt > 0 && t.wt <= 10 && t.cost >= 1) << id;
    }
    // At least one good must be left out, otherwise the weight and cost limits would not have been
    // put to the test.
    EXPECT_LT(pool.size(), itm_list("itms_good").size());
}

TEST_F(JobsBundledTest, HalfTheKillJobsPayATreasureItemInsteadOfGold)
{
    bundled_item_rules_load();
    sites_clear();
    wsite_t* town = site_create({1, 1}, 2, 0, Str(u"Alder"));
    job_st() = job_store_t();
    int32_t items = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        crt_srand(seed);
        const int32_t id = job_gen(*town, jt_kill_mons);
        ASSERT_NE(id, 0);
        // A copy, not a reference, because the next line erases the stored record while its pay is
        // still to be checked.
        const job_rec_t j = job_by_id(id);
        job_st().job_map.erase(id);
        if (j.pay_itm.id != 0) {
            ++items;
            EXPECT_EQ(j.pay, 0);
            EXPECT_GE(j.pay_itm.rarity(), 2) << j.pay_itm.id;
            EXPECT_LE(j.pay_itm.rarity(), 6) << j.pay_itm.id;
        } else {
            EXPECT_GT(j.pay, 0);
        }
    }
    // Half of 40 would be 20, and 11 to 29 is accepted. The seeds are fixed, so the count is the
    // same on each run.
    EXPECT_GT(items, 10);
    EXPECT_LT(items, 30);
    sites_clear();
}

}  // namespace
