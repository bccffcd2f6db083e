// Encounter texts: the group forms by flags, the description with its condition suffix and
// challenge line, the arena's panel, the leader, and encounters made of bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_mode.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "battle_ui/battle_rewards.h"
#include "rules/cond.h"
#include "rules/enc.h"
#include "rules/ex_info.h"
#include "rules/mon.h"
#include "rules/rule_enums.h"
#include "rules/urank.h"
#include "sheets/enc_txt.h"
#include "units/make/u_names.h"
#include "units/progress/u_xp.h"

namespace {

// Checks the markup made from encounter data: group lines, icons, the challenge line, the arena
// panel, the leader and the rewards line. Each test starts from a small Lua rule set that the
// fixture loads into the rule tables, builds an encounter with spec() or by hand, and compares the
// text as UTF-8. Hooks, the game mode and the rule tables are global, so the fixture saves or
// resets them around each test. Where a value belongs to another rule, such as experience or rank
// marks, the expected text calls that rule's function.
std::string s8(const Str& s) { return u8(s); }

// Templates are numbered from 0 although Lua counts from 1: template 5 is the sixth entry,
// 'Wolves'. The top flag bit on condition 10 is what makes it beneficial and later prints it in
// green; condition 1 lacks it and prints in red.
constexpr const char* enc_src = R"(
chlg_lv = 'Challenge'
enc_info = 'Encounter'
frc_comp = 'Force'
avg_lv = 'Average'
total_qty = 'Total'
defeated_foes = 'Foes'
num_desc_one = 'One'
num_desc_few = 'Few'
num_desc_some = 'Some'
num_desc_pack = 'Pack'
enc_diffs = { [1] = { n = 'Easy' }, [2] = { n = 'Normal' }, [3] = { n = 'Hard' } }
enc_tpls = { { n = 'None' }, { n = 'Control' }, { n = 'Troops' }, { n = 'Den' }, { n = 'Lines' },
             { n = 'Wolves' }, { n = 'Big wolves' }, { n = 'Elites' }, { n = 'Guard' } }
_mon_ids = { 5, 6 }
mons = { [5] = { k = 'wolf', n = 'Wolf' }, [6] = { k = 'ogre', n = 'Ogre', rank = 2 } }
conds_data = { [10] = { k = 'bless', n = 'Blessed', flags = 0x80000000 }, [1] = { k = 'blind', n = 'Blinded' } }
)";

// Encounter texts fixture: two monsters (5 a plain wolf, 6 an elite ogre), two conditions (10
// beneficial, 1 not), a party of four whose average level is 5; the arena mode.
class EncTxtTest : public LuaTest {
protected:
    // The script has to run before mons_init() and load_conds(), which build their tables from it.
    // The resets drop whatever an earlier test left there.
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_enc_ = enc_hooks();
        saved_rwd_ = rwd_hooks();
        saved_mode_ = game_mode;
        ASSERT_TRUE(run(enc_src));
        mons_reset();
        mons_init();
        conds_reset();
        load_conds();
        uranks_reset();
        enc_reset();
        rule_enums_reset();
        enc_hooks().pty_avg_ecl = [] { return 5; };
        enc_hooks().pty_size = [] { return 4; };
        game_mode = gm_arena;
    }
    void TearDown() override
    {
        enc_hooks() = saved_enc_;
        rwd_hooks() = saved_rwd_;
        game_mode = saved_mode_;
        mons_reset();
        conds_reset();
        uranks_reset();
        enc_reset();
        rule_enums_reset();
        LuaTest::TearDown();
    }

    // The default mode 2 yields no challenge line, so tests that want one pass mode 1 or set it.
    // The level 6 is the figure shown in the panel's heading.
    static enc_spec_t spec(std::vector<enc_grp_t> grps, int32_t mode = 2)
    {
        enc_spec_t e;
        e.grps = std::move(grps);
        e.mode = mode;
        e.lv = 6;
        return e;
    }

    enc_hooks_t saved_enc_;
    rwd_hooks_t saved_rwd_;
    game_mode_t saved_mode_ = gm_main_menu;
};

TEST_F(EncTxtTest, ChallengeCaptionColourByDistanceFromThePartyLevel)
{
    struct row_t {
        int32_t lv;
        const char* want;
    };
    // The party average is 5. Three or more levels above it is red, one or two orange, equal
    // yellow, one or two below green, and three or more below grey. Levels under 1 are shown as 1,
    // so 0 and -7 read the same.
    const row_t rows[] = {
        {8, "<c=twa>Challenge: </c><c=#ffee0000>8</c>"},  {30, "<c=twa>Challenge: </c><c=#ffee0000>30</c>"},
        {7, "<c=twa>Challenge: </c><c=#ffee6600>7</c>"},  {6, "<c=twa>Challenge: </c><c=#ffee6600>6</c>"},
        {5, "<c=twa>Challenge: </c><c=#ffeedd00>5</c>"},  {4, "<c=twa>Challenge: </c><c=#ff00ee00>4</c>"},
        {3, "<c=twa>Challenge: </c><c=#ff00ee00>3</c>"},  {2, "<c=twa>Challenge: </c><c=#ff999999>2</c>"},
        {1, "<c=twa>Challenge: </c><c=#ff999999>1</c>"},  {0, "<c=twa>Challenge: </c><c=#ff999999>1</c>"},
        {-7, "<c=twa>Challenge: </c><c=#ff999999>1</c>"},
    };
    for (const row_t& r : rows) EXPECT_EQ(s8(mk_chlg_lv(r.lv)), r.want) << r.lv;
}

TEST_F(EncTxtTest, GroupFormsByFlags)
{
    const std::map<int32_t, Str> none;
    const std::map<int32_t, Str> named{{5, Str(u"Grey Fang")}};
    // Taken from the rank code itself, so a new look of the mark does not break these tests. It
    // must not be empty, or the elite rows would pass without any mark.
    const std::string elite = s8(mk_urank(2, ur_blank));
    ASSERT_FALSE(elite.empty());
    struct row_t {
        const char* what;
        enc_grp_t g;
        uint32_t flags;
        bool use_names;
        std::string want;
    };
    const std::string badge3 = "<t=$s_pc_lv_nd tk=lv b><ico=ico/lv>3</t>";
    // A group is monster id, level and count: {5, 3, 7} is seven wolves of level 3. The count word
    // changes at 2, 5 and 10. In the level form 0x8000000 prints the count even for one monster,
    // 0x10000000 from two on. Without size bits an icon is 96 wide.
    const row_t rows[] = {
        {"one", {5, 3, 1}, 0, false, "One Wolf"},
        {"few up to 4", {5, 3, 4}, 0, false, "Few Wolf"},
        {"some from 5", {5, 3, 5}, 0, false, "Some Wolf"},
        {"some up to 9", {5, 3, 9}, 0, false, "Some Wolf"},
        {"pack from 10", {5, 3, 10}, 0, false, "Pack Wolf"},
        {"elite keeps its rank mark", {6, 3, 2}, 0, false, "Few Ogre" + elite},
        {"a single named monster has no count word", {5, 3, 1}, 0, true, "Grey Fang"},
        {"a named pair has one", {5, 3, 2}, 0, true, "Few Grey Fang"},
        {"an unnamed monster beside a name list", {6, 3, 1}, 0, true, "One Ogre" + elite},
        {"level form without count flags", {5, 3, 7}, eg_lv, false, badge3 + " Wolf"},
        {"level form, count always", {5, 3, 1}, eg_lv | 0x8000000, false, badge3 + " Wolf <c=twa n>x1</c>"},
        {"level form, count above 1 only", {5, 3, 1}, eg_lv | 0x10000000, false, badge3 + " Wolf"},
        {"level form, count 2", {5, 3, 2}, eg_lv | 0x10000000, false, badge3 + " Wolf <c=twa n>x2</c>"},
        {"level form of an elite", {6, 3, 2}, eg_lv | 0x8000000, false, badge3 + " Ogre" + elite + " <c=twa n>x2</c>"},
        {"level form takes the given name", {5, 3, 1}, eg_lv, true, badge3 + " Grey Fang"},
        {"icon of 96 with its ground", {5, 3, 2}, eg_icon | eg_bg, false,
         "<t=\"Few Wolf\"><ico96='misc/spr_0_mo' uh bg=ico/_kis_96></t>"},
        {"icon without ground", {5, 3, 2}, eg_icon, false, "<t=\"Few Wolf\"><ico96='misc/spr_0_mo' uh></t>"},
        {"icon size from the size bits", {5, 3, 2}, eg_icon | eg_bg | 0x400, false,
         "<t=\"Few Wolf\"><ico48='misc/spr_0_mo' uh bg=ico/_kis_48></t>"},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(s8(mk_enc_grp(r.g, r.flags, 0, r.use_names ? named : none)), r.want) << r.what;

    // One monster's experience: the arena's by level and rank, the adventure's against the party.
    const enc_grp_t ogres{6, 9, 3};
    // An xp argument of -1 asks for the value to be worked out. It is for a single level 9 ogre of
    // rank 2, not multiplied by the count of 3.
    EXPECT_EQ(s8(mk_enc_grp(ogres, 0, -1, none)), "Few Ogre" + elite + "\n<c=ta>" + std::to_string(xp_for_mon(9, 2)) + " XP</c>");
    EXPECT_EQ(s8(mk_enc_grp(ogres, 0, 0, none)), "Few Ogre" + elite) << "xp 0 adds nothing";
    game_mode = gm_adv;
    EXPECT_EQ(s8(mk_enc_grp(ogres, 0, -1, none)),
              "Few Ogre" + elite + "\n<c=ta>" + std::to_string(xp_rel_rank(5, 9, 2)) + " XP</c>");
}

TEST_F(EncTxtTest, GivenNamesAreTextNotMarkUp)
{
    // The name holds a quote and tag characters. Inside a tooltip a plain quote would end the
    // attribute, so it becomes a curly one, and each '<' is doubled to lose its meaning as a tag.
    const std::map<int32_t, Str> bad{{5, Str(u"Fang \"<c=r>[b]")}};
    const std::string icon = s8(mk_enc_grp({5, 2, 1}, eg_icon, 0, bad));
    EXPECT_EQ(std::count(icon.begin(), icon.end(), '"'), 2) << "only the tooltip's own quotes: " << icon;
    EXPECT_NE(icon.find("Fang \u201D<<c=r>[b]"), std::string::npos) << icon;
    EXPECT_EQ(s8(mk_enc_grp({5, 2, 1}, 0, 0, bad)), "Fang \u201D<<c=r>[b]") << "a doubled '<' is a plain '<'";
}

TEST_F(EncTxtTest, DescriptionLinesConditionsAndChallengeLine)
{
    enc_spec_t e = spec({{5, 3, 2}, {6, 4, 1}});
    e.ids = {10, 1};
    const std::string sfx = " (<c=g>Blessed</c>,<c=r>Blinded</c>)";
    const std::string elite = s8(mk_urank(2, ur_blank));
    EXPECT_EQ(s8(mk_enc_txt(e, 0)), "Few Wolf" + sfx + "\nOne Ogre" + elite + sfx + "\n") << "mode 2: no rule";

    e.mode = 1;
    e.ids.clear();
    // The 4 matches the party size that the fixture's hook reports.
    const std::string chlg = s8(mk_chlg_lv(enc_grp_fit_lv(e, 4)));
    EXPECT_EQ(s8(mk_enc_txt(e, 0)), "Few Wolf\nOne Ogre" + elite + "\n<hr>" + chlg);

    // As icons the groups are parted by blanks.
    const std::string icons = s8(mk_enc_txt(e, 0x200020));
    EXPECT_EQ(icons, "<t=\"Few Wolf\"><ico96='misc/spr_0_mo' uh bg=ico/_kis_96></t> <t=\"One Ogre" + elite +
                         "\"><ico96='misc/spr_0_mo' uh bg=ico/_kis_96></t> <hr>" + chlg);

    // The monster icons of the rewards: level badge and one monster's experience in each tooltip;
    // their flags ask for no count.
    EXPECT_EQ(s8(mk_enc_grps(e)), "<t=\"<t=$s_pc_lv_nd tk=lv b><ico=ico/lv>3</t> Wolf\n<c=ta>" +
                                      std::to_string(xp_for_mon(3, 1)) +
                                      " XP</c>\"><ico96='misc/spr_0_mo' uh bg=ico/_kis_96></t> "
                                      "<t=\"<t=$s_pc_lv_nd tk=lv b><ico=ico/lv>4</t> Ogre" + elite + "\n<c=ta>" +
                                      std::to_string(xp_for_mon(4, 2)) +
                                      " XP</c>\"><ico96='misc/spr_0_mo' uh bg=ico/_kis_96></t>");
}

TEST_F(EncTxtTest, InformationPanelPadsToFiveGroupLines)
{
    enc_spec_t one = spec({{5, 3, 2}});
    one.diff = 3;
    one.tpl = 5;
    const std::string row = s8(mk_enc_grp_row(one.grps[0]));
    ASSERT_NE(row.find("Wolf"), std::string::npos) << row;
    const std::string head = "<h1 c=y f=b7>Encounter</h1><f=n6><c=twa>Challenge </c>6 <r><c=#" +
                             std::string(s8(str_fmt(u"%08x", enc_diff_by_id(3).clr))) + ">Hard</c></r>\n\n" +
                             "<h3 c=twa>Force <r>Wolves</r></h3>";
    // One group line is followed by its own line end and four empty lines, which makes five in
    // all.
    EXPECT_EQ(s8(mk_enc_info(one)),
              head + row + "\n\n\n\n\n<hr><c=twa>Average </c>3 <r><c=twa>Total </c>2</r>");

    // Five groups and more: no padding. The average weighs each group's level by its count.
    enc_spec_t six = spec({{5, 2, 1}, {5, 2, 1}, {5, 2, 1}, {5, 2, 1}, {5, 2, 1}, {5, 8, 5}});
    const std::string info = s8(mk_enc_info(six));
    EXPECT_NE(info.find("x5</c>\n<hr>"), std::string::npos) << info;
    // Five monsters of level 2 and five of level 8 give (10 + 40) / 10 = 5; a plain mean of the
    // six groups would be 3.
    EXPECT_TRUE(info.ends_with("<hr><c=twa>Average </c>5 <r><c=twa>Total </c>10</r>")) << info;
}

TEST_F(EncTxtTest, LeaderInTheSideColourOfMode)
{
    EXPECT_EQ(s8(mk_enc_leader(spec({}))), "");
    EXPECT_EQ(s8(mk_enc_leader(spec({{0, 3, 1}, {5, 3, 1}}))), "") << "a first group of id 0";
    enc_spec_t e = spec({{6, 3, 1}, {5, 3, 1}}, 1);
    EXPECT_EQ(s8(mk_enc_leader(e)), s8(str_fmt(u"<c=#%08x>Ogre</c>", side_color(1))));
    e.mode = 3;
    // A given name is looked up by monster id and replaces "Ogre"; its '<' is doubled here too.
    e.names[6] = Str(u"Big <b>Bo");
    EXPECT_EQ(s8(mk_enc_leader(e)), s8(str_fmt(u"<c=#%08x>Big <<b>Bo</c>", side_color(3))));
}

TEST_F(EncTxtTest, BadEncountersGiveTextWithoutFailing)
{
    struct row_t {
        const char* what;
        enc_spec_t e;
    };
    enc_spec_t tpl_hi = spec({{5, 3, 1}}, 1), tpl_neg = spec({{5, 3, 1}}, 1);
    tpl_hi.tpl = 99;
    tpl_neg.tpl = -1;
    tpl_neg.diff = -4;
    // All rows use mode 1, because the loop expects a challenge line from each of them, even from
    // the one without groups.
    const row_t rows[] = {
        {"template 99", tpl_hi},
        {"template -1 and difficulty -4", tpl_neg},
        {"count 0", spec({{5, 3, 0}}, 1)},
        {"count 100000", spec({{5, 3, 100000}}, 1)},
        {"unknown monster", spec({{999, 3, 2}, {-5, -3, -2}}, 1)},
        {"no groups", spec({}, 1)},
    };
    for (const row_t& r : rows) {
        const std::string info = s8(mk_enc_info(r.e));
        EXPECT_NE(info.find("<hr><c=twa>Average"), std::string::npos) << r.what << ": " << info;
        EXPECT_NE(s8(mk_enc_txt(r.e, 0)).find("<hr><c=twa>Challenge: </c>"), std::string::npos) << r.what;
        // An unknown monster still gives some text; the result is empty just for an encounter with
        // no groups.
        EXPECT_EQ(mk_enc_grps(r.e).empty(), r.e.grps.empty()) << r.what;
    }
    EXPECT_NE(s8(mk_enc_info(tpl_hi)).find("<h3 c=twa>Force <r>" + s8(enc_tpl_by_id(-1).n) + "</r></h3>"),
              std::string::npos)
        << "any template outside 0..8 names the shared empty record";
    EXPECT_EQ(s8(mk_enc_txt(spec({}, 2), 0)), "");
}

TEST_F(EncTxtTest, BindFillsTheRewardsFoesLine)
{
    // With the hook cleared, the first call records the text without group icons. Binding must
    // then change the result for the same encounter; TearDown restores the hook.
    rwd_hooks().enc_grps = nullptr;
    const enc_spec_t e = spec({{5, 3, 2}}, 1);
    const std::string plain = s8(rwd_foes_text(e));
    enc_txt_bind();
    EXPECT_EQ(s8(rwd_foes_text(e)), "<y=300>\n<h1 c=ty hr=c>Foes</h1>" + s8(mk_enc_grps(e)) + " ");
    EXPECT_NE(plain, s8(rwd_foes_text(e)));
}

}  // namespace
