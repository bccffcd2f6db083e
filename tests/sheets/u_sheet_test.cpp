// The unit sheet and its section bodies over small hand-made units: where the sheet stops, the
// hit-point colours, collapsed and expanded sections, the details count and the ability figures.
#include <gtest/gtest.h>

#include <string>

#include "app/mtxt_check.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_sheet.h"
#include "sheets/u_sheet_secs.h"
#include "units/make/u_names.h"
#include "units/powers/u_pwrs.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

// Builds one small unit by hand, changes a few fields and compares the sheet, its sections and its
// single figures with exact mark-up. The fixture replaces the hooks with empty ones, defines the
// few Lua texts needed and saves the display settings, so a test can put in its own hook and see
// what the sheet passes to it. Section bodies are called with and without an output, and both
// calls must return the same count. A derived fixture adds registered powers for the action and
// feat tests. Hooks, settings and powers outlive a test and are put back in TearDown.
std::string ptr(const unit_t& u) { return u8(str_fmt(u"%p", static_cast<const void*>(&u))); }

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t count_of(const std::string& s, const std::string& part)
{
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

// Gives each test a fresh level-10 unit at full hit points on side 0, with known texts and hooks.
// Anything else a test relies on, such as derived scores, speed or powers, it must set itself.
class USheetTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, since the texts below are defined by running Lua code.
        LuaTest::SetUp();
        saved_unit_ = unit_hooks();
        saved_names_ = u_names_hooks();
        saved_sheet_ = u_sheet_hooks();
        saved_shows_ = u_xs_shows;
        saved_hide_ = u_xs_hide_0s;
        // The hooks are copied above before they are emptied; the other way round, TearDown would
        // restore empty ones.
        unit_hooks() = unit_hooks_t();
        u_names_hooks() = u_names_hooks_t();
        u_sheet_hooks() = u_sheet_hooks_t();
        // Prints the flags it receives in hex, so a test can read in the sheet's text what was
        // passed: "[cls 20000000]".
        u_sheet_hooks().cls_lv_line = [](const unit_t&, uint32_t f) { return str_fmt(u"[cls %x]", f); };
        // abi_str has a short name and abi_con has none, which lets the table test cover both the
        // short name and the fallback to the full one.
        ASSERT_TRUE(run("s_pending = 'Not yet'\nmod = 'Modifier'\ns_dtls = 'Details'\ns_conds = 'Conditions'\n"
                        "s_abis = 'Abilities'\nunknown_creature = 'Someone'\n"
                        "abi_str = { n = 'Strength', a = 'Str' }\nabi_con = { n = 'Constitution' }\n"));
        u.name = Str(u"Ada");
        u.kind = 2;
        u.lv = 10;
        u.hp = 40;
        u.drv[drv_max_hp] = 40;
        u.btl.side = 0;
        // With bflags at 0 the sheet treats the unit as unknown and stops after the name, so
        // nearly all tests need this bit.
        u.btl.bflags = 1;
        // These are the base scores. The current scores are held apart in drv and stay as the unit
        // was made until a test sets them.
        u.abis = {16, 13, 14, 10, 10, 10};
    }
    void TearDown() override
    {
        unit_hooks() = saved_unit_;
        u_names_hooks() = saved_names_;
        // Some hooks capture a test's local variables by reference, so they must be gone before
        // another test could call them.
        u_sheet_hooks() = saved_sheet_;
        u_xs_shows = saved_shows_;
        u_xs_hide_0s = saved_hide_;
        LuaTest::TearDown();
    }
    // Links in the mark-up contain this object's address, so tests compare against ptr(u) and
    // change the unit in place.
    unit_t u;

private:
    unit_hooks_t saved_unit_;
    u_names_hooks_t saved_names_;
    u_sheet_hooks_t saved_sheet_;
    int32_t saved_shows_ = 0;
    int32_t saved_hide_ = 0;
};

TEST_F(USheetTest, SheetStopsWhereTheUnitRunsOut)
{
    const std::string p = ptr(u);
    // Begins at the quote that closes the picture's path, so the check does not depend on which
    // face the unit gets.
    const std::string head = "\" bg=ico/u_face_bg_72 bdr=ico/u_face_bdr_72 sz=72 t=&u_face_b:" + p +
                             "><min_x=80><f=#17>";
    u_xs_shows = 0;
    const struct {
        const char* what;
        int32_t bflags;
        int32_t max_hp;
        bool cls_line;
        bool figures;
    } rows[] = {
        {"unknown", 0, 40, false, false},
        {"maximum 0", 1, 0, true, false},
        {"maximum below 0", 1, -3, true, false},
        {"no sections shown", 1, 40, true, true},
    };
    for (const auto& r : rows) {
        u.btl.bflags = static_cast<uint32_t>(r.bflags);
        u.drv[drv_max_hp] = r.max_hp;
        const std::string s = u8(mk_u_sheet(u, 0));
        EXPECT_EQ(s.rfind("<img=\"", 0), 0u) << r.what;
        EXPECT_NE(s.find(head), std::string::npos) << r.what << ": " << s;
        // The flag value in the text is the one mk_u_sheet itself hands to the hook, since the
        // test calls it with 0.
        EXPECT_EQ(s.find("[cls 20000000]") != std::string::npos, r.cls_line) << r.what;
        EXPECT_EQ(s.find("<min_x=0 dy=16><h3>") != std::string::npos, r.figures) << r.what;
        // For an unknown unit the sheet ends with the tag that closes the name.
        if (!r.cls_line) EXPECT_EQ(s.substr(s.size() - 4), "</f>") << r.what;
        if (r.figures) {
            EXPECT_EQ(s.substr(s.size() - 9), "</r></h3>") << r.what << ": the figure line ends the sheet";
        } else if (r.cls_line) {
            // Fifteen characters: fourteen of the hook's text and the line break. A maximum of
            // zero or less therefore stops the sheet before any hit-point figure.
            EXPECT_EQ(s.substr(s.size() - 15), "[cls 20000000]\n") << r.what;
        }
        EXPECT_TRUE(mtxt_check(S(s.c_str())).ok) << r.what;
    }
    // Any language but the first leaves more room above the figures.
    prog.write("text/fr/texts.lua", "-- texts\n");
    // The settings are closed before the new file is written and the language is reset after it,
    // so the next lookup reads lang=fr instead of what was loaded before.
    config_close();
    prog.write("config.ini", "[Main]\nlang=fr\n");
    lang_reset();
    // If French were not picked up, the wider gap could not appear; stopping here names the real
    // cause.
    ASSERT_NE(lang_index(), 0);
    EXPECT_NE(u8(mk_u_sheet(u, 0)).find("<min_x=0 dy=24><h3>"), std::string::npos);
    // Drops the French settings again, as the loaded language is not part of what TearDown
    // restores.
    config_close();
    lang_reset();
}

// Hit points and temporary ones are added and compared with whole-number limits. Up to half the
// maximum gives red, up to three quarters orange, below the maximum yellow, and full the plain
// colour. For a maximum of 7 the limits are 3 and 5, so 4 is orange and 6 is yellow. A maximum of
// 0 with no points counts as red.
TEST_F(USheetTest, HitPointColoursAtHalfAndThreeQuarters)
{
    const struct {
        int32_t max, hp, tmp;
        uint32_t colour;
    } rows[] = {
        {100, 50, 0, 0xFFEE3366}, {100, 51, 0, 0xFFEE9911}, {100, 75, 0, 0xFFEE9911},
        {100, 76, 0, 0xFFEEDD33}, {100, 99, 0, 0xFFEEDD33}, {100, 100, 0, 0xFFF8F8EE},
        {7, 3, 0, 0xFFEE3366},    {7, 4, 0, 0xFFEE9911},    {7, 5, 0, 0xFFEE9911},  // 7 x 3 / 4 = 5
        {7, 6, 0, 0xFFEEDD33},    {100, 40, 20, 0xFFEE9911},  // temporary hit points count
        {0, 0, 0, 0xFFEE3366},
    };
    for (const auto& r : rows) {
        u.drv[drv_max_hp] = r.max;
        u.hp = r.hp;
        u.tmp_hp = r.tmp;
        EXPECT_EQ(u_hp_colour(u), r.colour) << r.hp << "+" << r.tmp << " of " << r.max;
        const std::string fig = u8(mk_u_hp_fig(u, 2));
        // The figure shows the sum as well as colouring by it: 40 with 20 temporary points appears
        // as 60.
        EXPECT_NE(fig.find(u8(str_fmt(u"<c=#%08x>%d</c>", r.colour, r.hp + r.tmp))), std::string::npos) << fig;
    }
    const struct {
        int32_t side;
        uint32_t colour;
    } sides[] = {{0, 0xFF33CC66}, {3, 0xFF808080}, {1, 0xFFEE3366}, {2, 0xFFEE3366}, {-1, 0xFFEE3366}};
    // Side 0 is green and side 3 grey; the other sides tried, -1 among them, share the red of a
    // foe.
    for (const auto& s : sides) {
        u.btl.side = s.side;
        EXPECT_EQ(u_side_colour(u), s.colour) << "side " << s.side;
    }
}

TEST_F(USheetTest, SpeedFigureFliesOnlyLightlyLoadedWithPower1274)
{
    u.drv[drv_spd] = 30;
    const std::string p = ptr(u);
    // Both forms show the same 30; the icon and the link are what tell flying from walking.
    const std::string fly = "<ico=ico/mov_f t=$s_mov_f_ind><t=\"&u_mov_f:" + p + "\" tw=-1024>30</t>";
    const std::string walk = "<ico=ico/spd t=$spd_ind><t=\"&u_spd:" + p + "\" tw=-1024>30</t>";
    EXPECT_EQ(u8(mk_u_spd_fig(u)), walk) << "without the power";
    // An entry under this id is enough here; no power record is registered for it.
    u.pwrs.ents[1274] = std::make_unique<pwr_ent_t>();
    const struct {
        int32_t load;
        const std::string& want;
    } rows[] = {{1, fly}, {2, walk}, {3, walk}, {0, walk}};
    // A load of exactly 1 allows flying. Zero does not, so a load that was not worked out falls
    // back to walking.
    for (const auto& r : rows) {
        u.amr.load = r.load;
        EXPECT_EQ(u8(mk_u_spd_fig(u)), r.want) << "load " << r.load;
    }
}

TEST_F(USheetTest, CollapsedAndExpandedSectionsAndHiddenZeros)
{
    const std::string p = ptr(u);
    // These bits choose which sections appear; the flags given to mk_u_sheet choose which of them
    // are expanded.
    u_xs_shows = 0x40 | 0x100;  // conditions and details, collapsed
    u_xs_hide_0s = 1;
    std::string s = u8(mk_u_sheet(u, 0));
    EXPECT_EQ(s.find("s_conds_ind"), std::string::npos) << "no conditions: no heading";
    // Collapsed, the count carries a link to the body, so the details stay within reach as a
    // tooltip.
    EXPECT_NE(s.find("<h3 mgn_t=16><c=y t=$s_dtls_ind><ico=ico/dtls> Details</c> <c=tw t=\"&u_dtls:" + p +
                     "\">(13)</c></h3>"),
              std::string::npos)
        << s;
    EXPECT_EQ(s.find("s_bab_nd"), std::string::npos) << "collapsed: no body";
    u_xs_hide_0s = 0;
    s = u8(mk_u_sheet(u, 0));
    EXPECT_NE(s.find("<c=tw t=\"&u_conds:" + p + "\">(0)</c>"), std::string::npos) << "zeros shown when asked";
    u_xs_hide_0s = 1;
    s = u8(mk_u_sheet(u, 0x100));
    // Expanded, the count loses its link and the body follows straight after the heading.
    EXPECT_NE(s.find("Details</c> <c=a>(13)</c></h3><c=ty t=$s_bab_nd>"), std::string::npos) << "expanded: " << s;
    // A flag alone shows a section even when the setting does not.
    u_xs_shows = 0;
    // The same bit in the call's flags both shows the section and expands it.
    s = u8(mk_u_sheet(u, 0x100));
    EXPECT_NE(s.find("<c=a>(13)</c>"), std::string::npos);
    EXPECT_TRUE(mtxt_check(S(s.c_str())).ok);
    // The order of the sections follows the bits, not the call.
    u_xs_shows = 0x400 | 0x100 | 0x4 | 0x2;
    // The bits run 0x2 for abilities, 0x4 for defences, 0x100 for details and 0x400 for feats, and
    // the sections are written from the lowest up.
    s = u8(mk_u_sheet(u, 0));
    EXPECT_LT(s.find("s_abis_ind"), s.find("s_defs_ind"));
    EXPECT_LT(s.find("s_defs_ind"), s.find("s_dtls_ind"));
}

// The body returns a count for the heading that differs from the lines it writes. At level 10 it
// writes 14 lines and returns 13; level 21 adds a line but leaves the count at 13; power 327 adds
// one to both. Code that needs the number of lines cannot use the return value.
TEST_F(USheetTest, DetailRowsAndCount)
{
    const struct {
        int32_t lv;
        bool turn;
        int32_t count, rows;
    } rows[] = {
        {10, false, 13, 14},  // fourteen rows always written: one more than the count
        {21, false, 13, 15},  // the bonus above level 20 adds a row, not a count
        {10, true, 14, 15},
    };
    for (const auto& r : rows) {
        u.lv = r.lv;
        // The unit is shared by the rows, so a power given by an earlier row must be removed
        // first.
        u.pwrs.ents.clear();
        if (r.turn) u.pwrs.ents[327] = std::make_unique<pwr_ent_t>();
        Str out;
        EXPECT_EQ(u_dtls_body(u, nullptr), r.count) << "level " << r.lv;
        EXPECT_EQ(u_dtls_body(u, &out), r.count) << "level " << r.lv;
        const std::string s = u8(out);
        // Line breaks stand between rows and not after the last, so the number of rows is one more
        // than the breaks.
        EXPECT_EQ(count_of(s, "\n") + 1, static_cast<size_t>(r.rows)) << s;
        EXPECT_NE(s.back(), '\n');
        EXPECT_EQ(s.find("s_bab_ex") != std::string::npos, r.lv > 20);
        EXPECT_EQ(s.find("<c=ty t=$s_turn_ud_nd>") != std::string::npos, r.turn);
        EXPECT_NE(s.find("<r t=&u_ac:" + ptr(u) + ">"), std::string::npos);
        EXPECT_NE(s.find("<c=ty t=$s_sr_nd></c> <r>"), std::string::npos) << "spell resistance has no link";
    }
}

// Modifiers round down, not toward zero: base 9 gives -1, where plain integer division of (9 - 10)
// by 2 would give 0. Base 7 gives -2 and base 1 gives -5. Negative figures are red, zero is plain
// and positive ones are green.
TEST_F(USheetTest, AbilityScoresAndModifiers)
{
    const std::string p = ptr(u);
    const struct {
        int32_t base;
        const char* mod;
    } rows[] = {
        {9, "<c=#ffee3366>-1</c>"},  {7, "<c=#ffee3366>-2</c>"},  {10, "<c=#fff8f8ee>+0</c>"},
        {11, "<c=#fff8f8ee>+0</c>"}, {12, "<c=#ff66ee99>+1</c>"}, {1, "<c=#ffee3366>-5</c>"},
    };
    for (const auto& r : rows) {
        u.abis[3] = r.base;
        EXPECT_EQ(u8(mk_u_abi_mod(u, 3, true)), r.mod) << "base " << r.base;
    }
    // Current scores: coloured by their adjustment, else by physical or mental kind; none: "-".
    for (int32_t i = 0; i < 6; ++i) u.drv[static_cast<size_t>(drv_abi + i)] = 10 + i;
    // The sign decides the colour of a changed score: 1 makes ability 1 green and -1 makes ability
    // 4 red. Where it is 0, abilities 0 to 2 are yellow and 3 to 5 blue.
    u.drv[drv_abi_sign + 1] = 1;
    u.drv[drv_abi_sign + 4] = -1;
    // An absent ability shows "-" although its score of 12 is still stored, so the mark has to be
    // tested before the number.
    u.drv[drv_abi_none + 2] = 1;
    const char* want[6] = {"<c=#ffeedd33>10</c>", "<c=#ff66ee99>11</c>", "<c=a>-</c>",
                           "<c=#ff6699ee>13</c>", "<c=#ffee3366>14</c>", "<c=#ff6699ee>15</c>"};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(u8(mk_u_abi_score(u, i, false)), want[i]) << "ability " << i;
    const std::string table = u8(mk_u_abis_table(u, false));
    EXPECT_EQ(table.rfind("<c=y t=#abi_0_ind tw=512><ico=ico/abi_0> Str</c>\t<t=&u_abi:" + p +
                              ":0><r=32><c=#ffeedd33>10</c></r> <r=32>",
                          0),
              0u)
        << "the short name first: " << table;
    EXPECT_NE(table.find("<ico=ico/abi_2> Constitution</c>\t<t=&u_abi:" + p + ":2><r=32><c=a>-</c></r>"),
              std::string::npos)
        << "no short name: the name";
    // Six rows parted by five line breaks, with none at the end.
    EXPECT_EQ(count_of(table, "\n"), 5u);
    EXPECT_EQ(u8(mk_u_abis_line(u)).substr(0, 40 + p.size()).find("<t=&u_abi:" + p + ":0><c=#ffeedd33>10</c></t>/"), 0u);
    Str body;
    // The return value is the current score, 10 + 4, and not a number of lines as in the section
    // bodies.
    EXPECT_EQ(u_abi_body(u, 4, &body), 14);
    EXPECT_EQ(u_abi_body(u, 4, nullptr), 14);
    EXPECT_NE(u8(body).find("<hr><b c=ty>Modifier: </b><c="), std::string::npos) << u8(body);
    // Valid abilities run from 0 to 5; the first index past them gives 0.
    EXPECT_EQ(u_abi_body(u, 6, nullptr), 0) << "out of range";
}

// Six zero base scores mean that they have not been chosen yet. The body then writes the pending
// text but still returns 6, and the short form shows six dashes.
TEST_F(USheetTest, PendingBaseScores)
{
    const std::string p = ptr(u);
    u.abis = {0, 0, 0, 0, 0, 0};
    Str out;
    EXPECT_EQ(u_abis_base_body(u, &out), 6);
    EXPECT_EQ(u8(out), "Not yet");
    EXPECT_EQ(u8(mk_u_abis_base(u)), "<t=&u_abis_base:" + p + "><ico=ico/abis>-/-/-/-/-/-</t>");
    u.abis = {16, 9, 14, 10, 10, 10};
    // Replaces the pending text with an empty string, so the search below sees what the second
    // call wrote.
    out = Str();
    EXPECT_EQ(u_abis_base_body(u, &out), 6);
    EXPECT_NE(u8(out).find("<c=#ffee3366>-1</c>"), std::string::npos) << "dexterity 9";
    // Here the 9 is yellow, not red: base scores are coloured by physical or mental kind, and red
    // belongs to the modifier.
    EXPECT_EQ(u8(mk_u_abis_base(u)),
              "<t=&u_abis_base:" + p +
                  "><ico=ico/abis><c=#ffeedd33>16</c>/<c=#ffeedd33>9</c>/<c=#ffeedd33>14</c>/<c=#ff6699ee>10</c>/"
                  "<c=#ff6699ee>10</c>/<c=#ff6699ee>10</c></t>");
}

TEST_F(USheetTest, ConditionsCountAurasAndSkillsHeading)
{
    const std::string p = ptr(u);
    Str out;
    EXPECT_EQ(u_conds_body(u, &out), 0);
    EXPECT_TRUE(out.empty());
    // Two lines from the hook count as two conditions and are joined by a single line break.
    u_sheet_hooks().auras = [](const unit_t&) { return std::vector<Str>{Str(u"[aura a]"), Str(u"[aura b]")}; };
    EXPECT_EQ(u_conds_body(u, nullptr), 2);
    EXPECT_EQ(u_conds_body(u, &out), 2);
    EXPECT_EQ(u8(out), "[aura a]\n[aura b]");
    // Skills heading: unspent points and languages on the right, even when collapsed.
    u_xs_hide_0s = 0;
    u.skl_pts = 3;
    u.langs = {1, 4};
    // The flags are 0, so this is the collapsed heading. The languages figure is the size of the
    // list, 2 for {1, 4}, not one of its ids.
    const std::string s = u8(mk_u_skls_sect(u, 0));
    EXPECT_NE(s.find("tk=skls>"), std::string::npos);
    EXPECT_NE(s.find("<r><t=$s_skl_pts_left><ico=ico/skl_pts>3</t> <ico=ico/langs t=$s_langs_ind><t=&u_langs:" + p +
                     ">2</t></r></h3>"),
              std::string::npos)
        << s;
    // The AI mark of a unit the planner moves.
    u.flags = 0x400;
    // The returned type goes into the text key, so 3 becomes ai_3_nd, and it also picks the icon.
    u_sheet_hooks().ai_type = [](const unit_t&) { return 3; };
    EXPECT_NE(u8(mk_u_abis_sect(u, 0)).find("<r><t=#ai_3_nd><ico=ico/ai_tac2></t></r></h3>"), std::string::npos);
    u.flags = 0;
    // The hook is still set here, so it is the cleared 0x400 flag that removes the mark.
    EXPECT_EQ(u8(mk_u_abis_sect(u, 0)).find("ai_"), std::string::npos);
}

// The sheet's own lines with its seams empty: the level mark, an aura in progress among the
// conditions and the planner mark of the player's side.
TEST_F(USheetTest, LevelAurasAndPlannerThroughTheGamesOwnRoad)
{
    // SetUp installed a class-line hook; emptying the hooks again lets the sheet fall back on its
    // own level line.
    u_sheet_hooks() = u_sheet_hooks_t();
    const std::string p = ptr(u);
    const std::string sheet = u8(mk_u_sheet(u, 0));
    EXPECT_NE(sheet.find("\n<ico=ico/lv t=$s_pc_lv_nd tk=lv><t=&lv:" + p + ">10</t>\n"), std::string::npos) << sheet;
    // The effect's number ends up in the line's text key, 271 giving aura_271_ind.
    u.btl.effs.push_back(u_eff_t{271, 0, 0, nullptr});
    Str out;
    EXPECT_EQ(u_conds_body(u, &out), 1);
    EXPECT_EQ(u8(out).rfind("<t=#aura_271_ind>", 0), 0u) << u8(out);
    u.btl.effs.clear();
    u.flags = 0x400;
    EXPECT_NE(u8(mk_u_abis_sect(u, 0)).find("<r><t=#ai_3_nd><ico=ico/ai_tac2></t></r></h3>"), std::string::npos)
        << "the player's side plans at the top level";
    u.btl.side = 1;
    // With side 1 and ability 3 absent, the same 0x400 flag leads to planner type 1 and its own
    // icon.
    u.drv[static_cast<size_t>(drv_abi_none + 3)] = 1;
    EXPECT_NE(u8(mk_u_abis_sect(u, 0)).find("<r><t=#ai_1_nd><ico=ico/ai_inst></t></r></h3>"), std::string::npos)
        << "a mindless foe by instinct";
    u.flags = 0;
}

TEST_F(USheetTest, DefencesAndAttacksHeadings)
{
    const std::string p = ptr(u);
    // Ten different values, 10 to 19, so a heading that read the wrong slot would show another
    // number.
    for (int32_t i = 0; i < 10; ++i) u.drv[static_cast<size_t>(drv_def + i)] = 10 + i;
    const std::string d = u8(mk_u_defs_sect(u, 0));
    // The whole heading is compared: defence 1 stands beside the title and 2 to 4 are set on the
    // right. The numbers come from u.def, so the test checks the layout and not the defence rules.
    EXPECT_EQ(d, "<h3 mgn_t=16><t=$s_defs_ind><ico=ico/defs> <c=y></c></t> <t=&u_def:" + p + ":1>" +
                     std::to_string(u.def(1)) + "</t> <r><ico=ico/def_2 t=#def_2_ind><t=&u_def:" + p + ":2>" +
                     std::to_string(u.def(2)) + "</t> <ico=ico/def_3 t=#def_3_ind><t=&u_def:" + p + ":3>" +
                     std::to_string(u.def(3)) + "</t> <ico=ico/def_4 t=#def_4_ind><t=&u_def:" + p + ":4>" +
                     std::to_string(u.def(4)) + "</t></r></h3>");
    u_sheet_hooks().atk_lines = [](const unit_t&, uint32_t f) { return str_fmt(u"[atks %x]", f); };
    // Level 20 is the last with the plain u_bab link; from 21 the heading links to u_bab_ex
    // instead. The two calls stand on either side of that limit.
    u.lv = 20;
    std::string a = u8(mk_u_atks_sect(u, 0x18));
    EXPECT_NE(a.find("<c=y t=&u_bab:" + p + ">("), std::string::npos) << a;
    EXPECT_EQ(a.substr(a.size() - 14), "</h3>[atks 18]") << "the caller's flags reach the lines";
    EXPECT_EQ(a.find("ico/ao"), std::string::npos);
    u.lv = 21;
    // Until this hook is set the heading has no free-attack icon, as the check above shows.
    u_sheet_hooks().can_ao = [](const unit_t&) { return true; };
    a = u8(mk_u_atks_sect(u, 0));
    EXPECT_NE(a.find("<c=y t=&u_bab_ex:" + p + ">("), std::string::npos) << a;
    EXPECT_NE(a.find("<r><ico=ico/ao t=$can_ao></r></h3>"), std::string::npos) << a;
}

// Adds power records to the unit fixture. give fills both the shared table and the unit's own
// list, and the extra settings saved here decide which powers the bodies count.
class USheetPwrsTest : public USheetTest {
protected:
    void SetUp() override
    {
        USheetTest::SetUp();
        saved_pwrs_ = u_pwrs_hooks();
        saved_unpreps_ = u_pnl_unpreps;
        saved_cd_ = hr_spl_cd;
        saved_wip_ = u_xs_wip_pwrs;
        // The level and uses of each power: only 202 has a use left.
        u_pwrs_hooks().pwr_lv_uses = [](const unit_t&, int32_t id) { return std::pair<int32_t, int32_t>(0, id == 202); };
    }
    void TearDown() override
    {
        // Records made by give live outside the unit, so they are freed here, or their ids would
        // carry over into later tests.
        pwrs_free();
        u_pwrs_hooks() = saved_pwrs_;
        u_pnl_unpreps = saved_unpreps_;
        hr_spl_cd = saved_cd_;
        u_xs_wip_pwrs = saved_wip_;
        USheetTest::TearDown();
    }
    // Registers the record under the id and gives the unit an entry for it. The sheet needs both:
    // the entry says that the unit has the power, the record's flags say where it belongs.
    void give(int32_t id, bool action, uint32_t flags, uint32_t flags2 = 0)
    {
        Pwr* p = pwr_new(id, action);
        p->flags = flags;
        p->flags2 = flags2;
        u.pwrs.ents[id] = std::make_unique<pwr_ent_t>();
    }

private:
    u_pwrs_hooks_t saved_pwrs_;
    int32_t saved_unpreps_ = 0, saved_cd_ = 0, saved_wip_ = 0;
};

TEST_F(USheetPwrsTest, SpecialActionsLeaveOutUnpreparedOnes)
{
    give(201, true, 0x10);  // unprepared: neither level nor uses
    give(202, true, 0x10);  // prepared: a use left
    give(203, true, 0x80);  // hidden
    give(204, false, 0);    // a plain power, not an action
    give(205, true, 0);     // no preparation needed
    using v = std::vector<int32_t>;
    // The id list drops the hidden 203 and the non-action 204 but keeps the unprepared 201;
    // leaving that one out is up to the body.
    EXPECT_EQ(u_sact_ids(u), (v{201, 202, 205}));
    const struct {
        int32_t unpreps, cd, count;
    } rows[] = {{0, 0, 2}, {1, 0, 3}, {0, 1, 3}};
    // Either setting alone brings the unprepared power back, raising the count from 2 to 3.
    for (const auto& r : rows) {
        u_pnl_unpreps = r.unpreps;
        hr_spl_cd = r.cd;
        Str out;
        EXPECT_EQ(u_sacts_body(u, nullptr), r.count) << r.unpreps << " " << r.cd;
        EXPECT_EQ(u_sacts_body(u, &out), r.count) << r.unpreps << " " << r.cd;
        EXPECT_EQ(count_of(u8(out), "\n"), static_cast<size_t>(r.count) - 1) << "one power line each";
    }
    u_pnl_unpreps = 0;
    hr_spl_cd = 0;
    // Shows the id and mode that the body passes for each line, so the result below also fixes the
    // order and mode 8.
    u_sheet_hooks().pwr_line = [](const unit_t&, int32_t id, int32_t mode) { return str_fmt(u"[%d m%d]", id, mode); };
    Str out;
    u_sacts_body(u, &out);
    EXPECT_EQ(u8(out), "[202 m8]\n[205 m8]");
}

// Feats, special actions and the attack lines with the seams empty: the powers' own lines by name.
TEST_F(USheetPwrsTest, PowerAndAttackLinesThroughTheGamesOwnRoad)
{
    // Only the sheet's hooks are emptied. The uses hook from SetUp stays, so 202 still counts as
    // prepared.
    u_sheet_hooks() = u_sheet_hooks_t();
    const std::string p = ptr(u);
    const auto named = [this](int32_t id, bool action, uint32_t flags, const char16_t* name) {
        give(id, action, flags);
        // pwr_by_id returns a const reference, so the cast is needed to name a record that give
        // has just registered.
        const_cast<Pwr&>(pwr_by_id(id)).n = Str(name);
    };
    named(202, true, 0x10, u"Smite");
    named(205, true, 0, u"Shove");
    named(301, false, 0x8, u"Iron Will");
    Str sacts;
    EXPECT_EQ(u_sacts_body(u, &sacts), 2);
    const std::string s = u8(sacts);
    EXPECT_NE(s.find("Smite"), std::string::npos) << s;
    EXPECT_NE(s.find("Shove"), std::string::npos) << s;
    EXPECT_EQ(count_of(s, "\n"), 1u) << s;
    Str feats;
    EXPECT_EQ(u_feats_body(u, &feats), 1);
    EXPECT_NE(u8(feats).find("Iron Will"), std::string::npos) << u8(feats);
    const std::string atks = u8(mk_u_atks_sect(u, 0));
    // Without flag 0x10 the attack section shows the special actions as a linked count; with it,
    // their lines are written out.
    EXPECT_NE(atks.find("<t=&u_sacts:" + p + "><ico=ico/sacts_16> (2)</t>"), std::string::npos) << atks;
    EXPECT_NE(u8(mk_u_atks_sect(u, 0x10)).find("Shove"), std::string::npos) << "the lines in full";
}

TEST_F(USheetPwrsTest, FeatsByFlagAndUnfinishedOnlyWhenAsked)
{
    give(301, false, 0x8);
    give(302, false, 0x8, 0x100);  // unfinished
    give(303, false, 0);
    std::vector<int32_t> seen;
    int32_t ico = 0;
    // Records the ids and icon size it is given, which shows that filtering is done before the
    // list is drawn: 302 is unfinished and 303 lacks the feat flag, so 301 is left.
    u_sheet_hooks().pwr_list = [&](const unit_t&, const std::vector<int32_t>& ids, int32_t size) {
        seen = ids;
        ico = size;
        return Str(u"[list]");
    };
    using v = std::vector<int32_t>;
    Str out;
    EXPECT_EQ(u_feats_body(u, nullptr), 1);
    EXPECT_EQ(u_feats_body(u, &out), 1);
    EXPECT_EQ(seen, (v{301}));
    EXPECT_EQ(ico, 24);
    EXPECT_EQ(u8(out), "[list]");
    // The level-up line counts the same feats, and shows no base attack without a class.
    std::string lv = u8(mk_u_lvup_line(u));
    EXPECT_NE(lv.find("\n<t=&u_abis_base:" + ptr(u) + "><ico=ico/abis>"), std::string::npos) << lv;
    EXPECT_NE(lv.find(" <t=&u_feats:" + ptr(u) + "><ico=ico/feats>(1)</t>"), std::string::npos) << lv;
    EXPECT_EQ(lv.find("u_bab"), std::string::npos) << lv;
    // A class is enough to add the base attack figure to the level-up line; the unit's level stays
    // at 10.
    u.cls = 1;
    lv = u8(mk_u_lvup_line(u));
    EXPECT_NE(lv.find(" <t=&u_bab:" + ptr(u) + " c=y>+"), std::string::npos) << lv;
    // With unfinished powers allowed, 302 counts as well, and the heading below must show the same
    // 2 as the body.
    u_xs_wip_pwrs = 1;
    EXPECT_EQ(u_feats_body(u, nullptr), 2);
    u_xs_shows = 0x400;
    const std::string s = u8(mk_u_sheet(u, 0));
    EXPECT_NE(s.find("tk=feats><ico=ico/feats> "), std::string::npos);
    EXPECT_NE(s.find("<c=tw t=\"&u_feats:" + ptr(u) + "\">(2)</c></h3>"), std::string::npos) << s;
}

}  // namespace

// The battle rules answer for the sheet: one aura line per effect in progress, the planner type of
// the player's side, and no free attack outside a battle.
TEST(USheetBind, TheBattleRulesAnswerForAurasPlannerTypeAndFreeAttacks)
{
    // A bare unit without the fixture: the three functions are called directly, so no hook takes
    // part.
    unit_t u;
    u.btl.side = 0;
    EXPECT_TRUE(u_aura_lines(u).empty());
    u.btl.effs.push_back(u_eff_t{271, 0, 0, nullptr});
    // The two effects differ in their other fields as well, yet each adds exactly one line.
    u.btl.effs.push_back(u_eff_t{273, 2, 3, nullptr});
    EXPECT_EQ(u_aura_lines(u).size(), 2u);
    EXPECT_EQ(u_ai_type(u), 3) << "the player's side plans at the top level";
    EXPECT_FALSE(u_can_ao_now(u)) << "no battle runs";
}
