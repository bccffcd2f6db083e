// Status lines: the arena's and the adventure's line piece by piece, the date by each "date_fmt",
// the guild badge and supplies pieces from their hooks, and the site counters' switch.
#include <memory>

#include "app/screen.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_load.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "wld_test_util.h"
#include "world/wld_opts.h"
#include "world/wld_status.h"

namespace {

class WldStatusTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        auto u = std::make_unique<unit_t>();
        u->lv = 7;
        plyr_pty().members.insert(plyr_pty().members.begin(), u.release());
        plyr_pty().gold = 1234;
        plyr_pty().sup = 9;
        // The amounts alone: the marks' own mark-up is not what these rows look at.
        sts_hooks().sup_mark = [] { return str_fmt(u"%d", plyr_pty().sup); };
        sts_hooks().mat_mark = [] { return str_fmt(u"%d", plyr_pty().mat); };
        plyr_pty().rep = -12;
        scr_size = {1280, 800};
        date_fmt = 1;
        game_day = 35;
        game_secs = 13 * 3600 + 5 * 60;
    }
    void TearDown() override
    {
        plyr_pty_t& p = plyr_pty();
        delete p.members.front();
        p.members.erase(p.members.begin());
        p.gold = gold_;
        p.mat = mat_;
        scr_size = scr_;
        date_fmt = date_fmt_;
        wld_disp_opts = disp_;
        WldTest::TearDown();
    }

    // The line's tail from the date mark on, for a day shown as given.
    static std::string tail(const std::string& date)
    {
        return "<x=576><t=$s_cur_date_time>" + date + "<f=n c=#c> 13:05</f></t>";
    }
    // The line's pieces between the gold mark and the reputation.
    static std::string middle(const std::string& sup)
    {
        return "<t=$gp2><ico24=ico/gold la=b> 1234</t>    " + u8(pty_load_tip_text()) + "    " + sup + "    ";
    }

    static constexpr const char* lv = "<t=$s_pc_lv_nd><ico24=ico/lv la=b> 7</t>";
    static constexpr const char* rep = "<t=$reputation_nd><c=#ffc0392b><ico24=ico/rep> -12</c></t>";

private:
    double gold_ = plyr_pty().gold;
    int32_t mat_ = plyr_pty().mat;
    sz_t scr_ = scr_size;
    int32_t date_fmt_ = date_fmt;
    uint32_t disp_ = wld_disp_opts;
};

TEST_F(WldStatusTest, ArenaLineShowsLevelGoldAndGlory)
{
    EXPECT_EQ(u8(mk_arn_status()), std::string("  ") + lv +
                                       "    <t=$gp2><ico24=ico/gold la=b> 1234</t>"
                                       "    <t=$glory_pts_nd><ico24=ico/glory la=b> 0</t>");
    gold_hooks().glory = [] { return 25; };
    EXPECT_NE(u8(mk_arn_status()).find("<ico24=ico/glory la=b> 25</t>"), std::string::npos);
}

TEST_F(WldStatusTest, AdventureLineWithoutGuildStartsWithTheLevel)
{
    EXPECT_EQ(u8(mk_adv_status()), std::string("  ") + lv + "    " + middle("9") + rep +
                                       tail("<ico32=day_mm> <f=b7 c=y>2</f> <ico=day> <f=b7>5</f>"));
}

TEST_F(WldStatusTest, DateFollowsTheSetting)
{
    const std::pair<int32_t, const char*> rows[] = {
        {1, "<ico32=day_mm> <f=b7 c=y>2</f> <ico=day> <f=b7>5</f>"},
        {2, "<ico=day> <f=b7>2-5</f>"},
        {0, "<ico=day> <f=b7>35</f>"},
        {3, "<ico=day> <f=b7>35</f>"},
    };
    for (const auto& [fmt, date] : rows) {
        date_fmt = fmt;
        const std::string s = u8(mk_adv_status());
        EXPECT_EQ(s.substr(s.find("<x=")), tail(date)) << "date_fmt " << fmt;
    }
}

TEST_F(WldStatusTest, HooksAddBadgeMaterialsAndSiteCounters)
{
    auto& h = sts_hooks();
    h.guild_badge = [] { return Str(u"<B>"); };
    h.sup_mark = [] { return Str(u"<S>"); };
    // Spell materials show only in an adventure that keeps them.
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    adv_cfg.mat_on = 1;
    plyr_pty().mat = 4;
    std::string s = u8(mk_adv_status());
    const std::string head = std::string("  <B>  ") + lv;
    EXPECT_EQ(s.substr(0, head.size()), head);
    EXPECT_NE(s.find("    <S>    4    <t=$reputation_nd>"), std::string::npos) << s;

    // The site counters need the generated world, the display switch and an open board.
    h.site_counters = [] { return Str(u"<C>"); };
    h.quest_board_open = [] { return true; };
    world_kind = wk_generated;
    wld_disp_opts = 0;
    EXPECT_EQ(u8(mk_adv_status()).find("<C>"), std::string::npos) << "switch off";
    wld_disp_opts = wdo_guild_prg;
    world_kind = wk_fixed;
    EXPECT_EQ(u8(mk_adv_status()).find("<C>"), std::string::npos) << "fixed world";
    world_kind = wk_generated;
    h.quest_board_open = [] { return false; };
    EXPECT_EQ(u8(mk_adv_status()).find("<C>"), std::string::npos) << "board closed";
    h.quest_board_open = [] { return true; };
    s = u8(mk_adv_status());
    EXPECT_EQ(s.substr(s.size() - 14), "</t><x=864><C>");
    game_mode = mode;
}

// The supplies and materials marks of the game's own road, their seams left empty: each amount
// beside its icon, the materials only in an adventure that keeps them.
TEST_F(WldStatusTest, TheMarksShowTheAmountsBesideTheirIcons)
{
    sts_hooks().sup_mark = nullptr;
    sts_hooks().mat_mark = nullptr;
    const game_mode_t mode = game_mode;
    const int32_t mat_on = adv_cfg.mat_on;
    game_mode = gm_adv;
    adv_cfg.mat_on = 0;
    plyr_pty().mat = 4;
    std::string s = u8(mk_adv_status());
    EXPECT_NE(s.find("<ico24=ico/sup>9<c=ta>/"), std::string::npos) << s;
    EXPECT_EQ(s.find("ico/mat"), std::string::npos) << "no materials without their rule: " << s;
    adv_cfg.mat_on = 1;
    s = u8(mk_adv_status());
    EXPECT_NE(s.find("<ico24=ico/mat>4<c=ta>/"), std::string::npos) << s;
    adv_cfg.mat_on = mat_on;
    game_mode = mode;
}

}  // namespace
