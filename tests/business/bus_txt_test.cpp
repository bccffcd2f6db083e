// Business information texts: the type text with its requirements, the business text panel by
// panel, the preview, the manager block, the income block with the top configuration, states,
// special lines, premises and the tooltip ids the texts carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "base/live_objs.h"
#include "base/str_fmt.h"
#include "bus_fixture.h"
#include "business/bus_evt_dlg.h"
#include "business/bus_orders.h"
#include "business/bus_ui.h"
#include "sheets/tip_hooks.h"
#include "sheets/tip_resolve.h"
#include "units/make/u_names.h"
#include "units/progress/u_skls.h"
#include "units/progress/u_xp.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_txt_test {

// Turns a game string into UTF-8 so that it can be compared with plain literals, searched with the
// std::string functions and printed when an expectation fails.
std::string u8t(const Str& s) { return utf8_from_wcs(s.view()); }

// The skill link of the skill tables (its form belongs to the skills, not to these texts).
std::string link(int32_t skl) { return u8t(mk_skl_link(skl, 0, 16)); }

// Loads the bundled English texts over the plain business fixture, so the expectations below spell
// out real wording: changing a phrase or a colour in those Lua files changes what these tests must
// expect. It also keeps the party reputation and the tooltip hooks, two pieces of global state
// that the tests change, and puts them back afterwards.
class BusTxt : public BusTest {
protected:
    // The base setup has to run first, because the text files are run in its Lua state. The
    // reputation and the hooks are kept before the test body can touch them.
    void SetUp() override
    {
        BusTest::SetUp();
        for (const char* f : {"text/en/bus_txt.lua", "text/en/bus_found.lua", "text/en/bus_cmd.lua", "text/en/texts.lua",
                              "text/en/shop.lua", "text/en/sites.lua", "text/en/tip_texts.lua", "text/en/pwr_texts.lua"}) {
            const std::string path = (test_env::bundled_program_dir() / f).string();
            // luaL_dofile gives 0 on success. A failure ends the setup here and gtest skips the
            // test body, so the report names the file instead of listing a mismatch for each text.
            ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
        }
        rep_keep = plyr_pty().rep;
        tips_keep = tip_hooks();
    }
    // The current site is cleared because tests make a local wsite_t current by its address, and
    // that object is gone once the test body ends, also when an ASSERT leaves the body early. The
    // base teardown comes last, mirroring the setup.
    void TearDown() override
    {
        tip_hooks() = tips_keep;
        site_set_current(nullptr);
        plyr_pty().rep = rep_keep;
        BusTest::TearDown();
    }
    // A business of a one-skill type, managed by the fixture's manager.
    bus_t& plain_bus(int32_t t = 1)
    {
        // After the id come cap, rsk and res, so this type has cap 1, risk 2 and size 1. Tests
        // that need other skills or flags change the type record afterwards through bus_db().tps.
        add_type(t, 1, 2, 1);
        return add_bus(t);
    }

    int32_t rep_keep = 0;
    tip_hooks_t tips_keep;
};

// Requirements of founding a type: relation (cap + res + rsk) x 2 - 6 against the current site,
// reputation (owned + 1) x 5 against the party, and the limit of 20 businesses.
TEST_F(BusTxt, TypeRequirements)
{
    // One case: the grades of the type, what the party owns and has, then the pieces that must and
    // must not occur in the text.
    struct row_t {
        const char* what;
        int32_t cap, res, rsk, owned, rep;
        int32_t relation;  // the current site's relation; INT_MIN: no current site
        std::vector<std::string> has, lacks;
    };
    // The colour carries the verdict: g opens a requirement that is met, r one that is not. The
    // same sentence with the other colour therefore fails the row.
    const std::string g = "<c=#ff66ee99>", r = "<c=#ffee3366>";
    // In the first row cap 2, res 2 and rsk 3 give 7 x 2 - 6 = 8 for the relation, and three owned
    // give (3 + 1) x 5 = 20 for the reputation. Without a current site the relation line still
    // appears and counts as met. At 20 owned the limit line takes the place of the reputation
    // line.
    const std::vector<row_t> rows = {
        {"relation 8, three owned need 20", 2, 2, 3, 3, 20, INT_MIN,
         {g + "Relation needed: <b>8</b></c>", g + "Reputation needed: <b>20</b></c>"}, {"Businesses at most"}},
        {"reputation one short", 2, 2, 3, 3, 19, INT_MIN, {r + "Reputation needed: <b>20</b></c>"}, {}},
        {"site relation one short", 2, 2, 3, 0, 0, 7, {r + "Relation needed: <b>8</b></c>"}, {}},
        {"site relation reached", 2, 2, 3, 0, 0, 8, {g + "Relation needed: <b>8</b></c>"}, {}},
        {"the smallest type needs none", 1, 1, 1, 0, 5, 0,
         {g + "Relation needed: <b>0</b></c>", g + "Reputation needed: <b>5</b></c>"}, {}},
        {"19 owned: the 20th needs 100", 1, 1, 1, 19, 100, INT_MIN, {g + "Reputation needed: <b>100</b></c>"}, {}},
        {"20 owned: the 21st is refused", 1, 1, 1, 20, 100, INT_MIN,
         {r + "Businesses at most: <b>20</b></c>\n"}, {"Reputation needed"}},
    };
    wsite_t here;
    for (const row_t& row : rows) {
        // Each row starts from no businesses, or those of the row before would count as owned and
        // raise the reputation needed by 5 apiece.
        buss.clear();
        // The order differs from row_t: add_type takes the risk before res, while the row lists
        // res before the risk.
        add_type(7, row.cap, row.rsk, row.res);
        for (int32_t i = 0; i < row.owned; ++i)
            add_bus(7);
        plyr_pty().rep = row.rep;
        here.relation = row.relation;
        // INT_MIN stands for "no site" so that 0 stays usable as a real relation, as the row of
        // the smallest type needs it.
        site_set_current(row.relation == INT_MIN ? nullptr : &here);
        const std::string t = u8t(bus_tp_info_text(7, 0));
        for (const std::string& piece : row.has)
            EXPECT_NE(t.find(piece), std::string::npos) << row.what << ": " << piece << "\n" << t;
        for (const std::string& piece : row.lacks)
            EXPECT_EQ(t.find(piece), std::string::npos) << row.what << ": " << piece;
    }
}

// The whole type text of a mobile type with no products in a town of size 6 (cost factor 8).
TEST_F(BusTxt, TypeTextWhole)
{
    // Cap 2, risk 3, size 2. The reference is kept because the end of the test changes this same
    // record and reads the text again.
    bus_tp_t& tp = add_type(30, 2, 3, 2);
    tp.flags = bus_tp_f_mob | bus_tp_f_rep;
    // Exactly the (0 + 1) x 5 needed for a first business, so the reputation line is green at its
    // boundary.
    plyr_pty().rep = 5;
    const std::string w = "<c=#fff8f8ee>", v = "<c=#ffeecc88 b>", grey = "<c=#ff808080>";
    // The opening fee is cap 2 x factor 8 x 1000 = 16K. With premises of 5K and the wagon's 0.5K
    // the parts come to 21.5K, which the total shows as 21K. The relation needed is (2 + 2 + 3) x
    // 2 - 6 = 8. The heading for secondary skills stays even though a type of one skill has none
    // to list.
    const std::string expected =
        "<h3 c=#ffeecc88><ico24=ico/bus_30 la=b> Shop</h3>" +
        w + "Starting size: </c>" + v + "Medium</c>\n" +
        w + "Profit multiplier: </c>" + v + "360</c>\n" +
        w + "Risk: </c><c=#ffee3366 b>High</c>\n" +
        w + "Special: </c>" + v + "Raises the party's reputation</c>\n" +
        w + "Initial investment: </c>" + v + "21K<ico=ico/gold></c>\n" +
        grey + "- Opening fee: 16K<ico=ico/gold></c>\n" +
        grey + "- Premises: Large house (5K<ico=ico/gold>)</c>\n" +
        grey + "- Mobile: Wagon and stall (0.5K<ico=ico/gold>)</c>\n" +
        "<hr><c=#ff66ee99>Reputation needed: <b>5</b></c>\n" +
        "<c=#ff66ee99>Relation needed: <b>8</b></c><hr>" +
        "<c=#ffeecc88>Business skill: </c><b>" + link(5) + "</b>\n" +
        "<c=#ffeecc88>Secondary skills: </c><b>\n</b>";
    EXPECT_EQ(u8t(bus_tp_info_text(30, 6)), expected);
    // The founding list describes a type with the current site's town size, none without a site.
    wsite_t town;
    // Size 6 matches the size passed directly above, and relation 8 just meets the need. One less
    // would turn the relation line red and the two texts would differ.
    town.town_size = 6;
    town.relation = 8;
    site_set_current(&town);
    EXPECT_EQ(u8t(bus_tp_desc(30)), expected);
    site_set_current(nullptr);
    EXPECT_NE(u8t(bus_tp_desc(30)).find("Opening fee: 2K<ico=ico/gold>"), std::string::npos) << "factor 1 outside towns";
    // Not mobile: the mobile premises say no; a small type in no town pays the fallback factor 1.
    tp.flags = 0;
    // With all three grades at 1 the fee is 1 x 1 x 1000 = 1K, the premises drop to the small
    // house and the risk reads Low.
    tp.res = 1;
    tp.cap = 1;
    tp.rsk = 1;
    const std::string t = u8t(bus_tp_info_text(30, 0));
    EXPECT_NE(t.find(grey + "- Mobile: No</c>"), std::string::npos) << t;
    EXPECT_NE(t.find(grey + "- Premises: Small house (1K<ico=ico/gold>)</c>"), std::string::npos) << t;
    EXPECT_NE(t.find(grey + "- Opening fee: 1K<ico=ico/gold></c>"), std::string::npos) << t;
    EXPECT_NE(t.find(w + "Risk: </c><c=#ff66ee99 b>Low</c>"), std::string::npos) << t;
}

// Secondary skills of a type: none for one skill, one link a line for more.
TEST_F(BusTxt, TypeSecondarySkills)
{
    // The first skill in the list is the business skill and the rest are the secondary ones, so
    // {5} leaves nothing to show and {5, 6, 7, 18} leaves three links, with a line break between
    // them but none at the end.
    add_type(31, 1, 1, 1, {5});
    add_type(32, 1, 1, 1, {5, 6, 7, 18});
    EXPECT_EQ(u8t(bus_tp_sec_skls_text(31)), "");
    EXPECT_EQ(u8t(bus_tp_sec_skls_text(32)), link(6) + "\n" + link(7) + "\n" + link(18));
    EXPECT_EQ(u8t(bus_tp_sec_skls_text(999)), "") << "an unknown type has no skills";
}

// The manager block: empty without a manager; the "more" icon from four skills on.
TEST_F(BusTxt, ManagerBlock)
{
    bus_t& b = plain_bus();
    const std::string w = "<c=#fff8f8ee>", v = "<c=#ffeecc88 b>";
    const std::string zero = "<c=#fff8f8ee>0</c>";
    // At the level cap the manager cannot rise, which keeps the level icon out of the base text.
    // The assertion below makes sure of that before the whole block is compared.
    mgr->lv = lv_cap();
    ASSERT_FALSE(can_lv_up(*mgr));
    // The type has one skill, yet the block still prints two secondary lines, each with the link
    // of skill 0 and a zero value.
    const std::string base = "<hr>" + w + "Manager: </c>" + v + u8t(mk_u_link(*mgr)) + "</c>\n" +
                             w + "Business skill: </c>" + v + link(5) + " " + zero + "</c>\n" +
                             w + "Secondary skill: </c>" + v + link(0) + " " + zero + "</c>\n" +
                             w + "Secondary skill: </c>" + v + link(0) + " " + zero + "</c>";
    EXPECT_EQ(u8t(bus_mgr_text(b)), base);

    // A manager who can rise a level shows the icon, unless part time shows instead.
    mgr->lv = 1;
    ASSERT_TRUE(can_lv_up(*mgr));
    EXPECT_NE(u8t(bus_mgr_text(b)).find(u8t(mk_u_link(*mgr)) + " <ico=ico/lvup t=\"$s_bus_u_cup\"></c>\n"),
              std::string::npos);
    // The manager can still rise a level here, so this shows the part-time note displacing the
    // icon and not merely appearing without it.
    b.flags |= bus_f_part;
    EXPECT_NE(u8t(bus_mgr_text(b)).find(u8t(mk_u_link(*mgr)) + "<c=#ffee3366> (Part time)</c></c>\n"),
              std::string::npos);
    b.flags &= ~bus_f_part;

    // The skills are changed in the type record, which the block reads anew on each call. Three
    // skills fill the three skill lines exactly, so the icon is first needed at the fourth.
    bus_db().tps[1].skls = {5, 6, 7};
    EXPECT_EQ(u8t(bus_mgr_text(b)).find("_s_dots"), std::string::npos) << "three skills: no more icon";
    bus_db().tps[1].skls = {5, 6, 7, 18};
    const std::string four = u8t(bus_mgr_text(b));
    const std::string dots = " <ico=ico/_s_dots t=\"#bus_sec_skls_1\">";
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GE(four.size(), dots.size());
    EXPECT_EQ(four.substr(four.size() - dots.size()), dots) << four;
    EXPECT_EQ(four.find("\n<ico=ico/_s_dots"), std::string::npos) << "the icon ends the last line";

    // Two ways of having no manager: an id of 0, and an id that no longer leads to a unit. Both
    // must give an empty block without even its rule.
    b.uid = 0;
    EXPECT_EQ(u8t(bus_mgr_text(b)), "");
    b.uid = 99999;
    EXPECT_EQ(u8t(bus_mgr_text(b)), "") << "a manager who is gone is no manager";
}

// Panels by the bits of bus_cfg: each bit adds its part and nothing else.
TEST_F(BusTxt, InfoTextPanelsByBits)
{
    bus_t& b = plain_bus();
    b.n = Str(u"Corner Shop");
    // The "<" is there to be escaped: the text must show it doubled, as "<<kept>", or it would be
    // read as the start of a tag.
    b.d = Str(u"Ledger <kept> by Mara.");
    add_evt(3, 1, 2);
    bus_evt_start(b, 3);
    // Without an event the events text could be empty, and an empty piece is found in any string,
    // so the check for that panel would mean nothing.
    ASSERT_FALSE(b.evts.empty());
    const std::string head = "<h1 c=#ffeecc88><ico24=ico/bus_1 la=b> Corner Shop</h1>";
    struct row_t {
        int32_t bits;
        std::vector<std::string> has, lacks;
    };
    // One telling piece for each panel. The loop below matches them to a row's pieces by equality,
    // so a piece must be spelled the same here and in its row.
    const std::vector<std::string> all = {"Kind: ", "Manager: ", "Income and expenses", "Estimate: ",
                                          "Profit modifier: </c><b><c=#ffeecc88>", "<hr>Ledger <<kept> by Mara.",
                                          u8t(bus_evts_text(b.evts))};
    const std::vector<row_t> rows = {
        {0x2, {"Kind: ", "Size: ", "State: ", "Place: </c><c=#ffeecc88 b>Wilderness</c>"}, {}},
        {0x4, {"Manager: "}, {}},
        {0x8, {"Income and expenses"}, {}},
        {0x10, {"Estimate: "}, {}},
        {0x20, {"Profit modifier: </c><b><c=#ffeecc88>"}, {}},
        {0x40, {"<hr>Ledger <<kept> by Mara."}, {}},
        {0x2000, {u8t(bus_evts_text(b.evts))}, {}},
    };
    bus_cfg = 0;
    EXPECT_EQ(u8t(bus_info_text(b, false)), head) << "no panel: the heading alone";
    for (const row_t& row : rows) {
        bus_cfg = row.bits;
        const std::string t = u8t(bus_info_text(b, false));
        // rfind with position 0 tests for a prefix: the heading must open the text whichever panel
        // is on.
        EXPECT_EQ(t.rfind(head, 0), 0u) << row.bits;
        for (const std::string& piece : all) {
            const bool want = std::find(row.has.begin(), row.has.end(), piece) != row.has.end();
            // Checks both directions: the piece of the row's own panel must be there and those of
            // the other panels must not, so a bit that also opened a second panel would fail.
            EXPECT_EQ(t.find(piece) != std::string::npos, want) << std::hex << row.bits << ": " << piece << "\n" << t;
        }
        // Covers the pieces that are not in the common list, such as "Size: " and "State: " of the
        // base panel.
        for (const std::string& piece : row.has)
            EXPECT_NE(t.find(piece), std::string::npos) << std::hex << row.bits << ": " << piece << "\n" << t;
    }
}

// The base lines of an operating business, a marked one, and an escaped name.
TEST_F(BusTxt, InfoTextBaseLines)
{
    bus_t& b = plain_bus();
    b.n = Str(u"A<b>");
    b.flags |= bus_f_mrk | bus_f_mob | bus_f_con;
    add_bus(1).loc = 5;  // same type and skill elsewhere: competition, not local
    bus_cfg = 0x2;
    const std::string w = "<c=#fff8f8ee>", v = "<c=#ffeecc88 b>";
    const std::string t = u8t(bus_info_text(b, false));
    EXPECT_EQ(t.rfind("<h1 c=#ffeecc88><ico24=ico/bus_1 la=b> A<<b> <ico=ico/_s_mrk t=\"$s_mrkd\"></h1>", 0), 0u) << t;
    // The kind's link carries the address of the record, which changes from run to run, so the
    // line is checked in two parts around it.
    EXPECT_NE(t.find(w + "Kind: </c>" + v + "<t=\"&bus_tp:"), std::string::npos) << t;
    EXPECT_NE(t.find("\" c=b>Shop</t> <c=#ffee3366 t=\"$s_hor_cpt_nd\">(Competition)</c></c>\n"), std::string::npos) << t;
    EXPECT_NE(t.find(w + "Size: </c>" + v + "Small <t=\"$s_bus_mob_nd\">(Mobile)</t></c>\n"), std::string::npos) << t;
    EXPECT_NE(t.find(w + "State: </c>" + v + "<ico=ico/bus_nrm><c=#ff66ee99>Operating normally</c></c>\n"),
              std::string::npos) << t;
    EXPECT_NE(t.find(w + "Strategy: </c>" + v + "<t=\"$s_bus_stg_nd\">Conservative strategy</t></c>\n"),
              std::string::npos) << t;
    EXPECT_EQ(t.substr(t.size() - std::string("Place: </c>" + v + "Wilderness</c>").size()),
              "Place: </c>" + v + "Wilderness</c>") << "the place ends the base lines without a new line";
    // The same business at the other one's site: local competition too.
    b.loc = 5;
    const std::string here = u8t(bus_info_text(b, false));
    EXPECT_NE(here.find("<c=#ffee3366 t=\"$s_lcl_cpt_nd\">(Local competition)</c>"), std::string::npos) << here;
}

// Income and expenses: the founding cost raised by a quarter with the top configuration.
TEST_F(BusTxt, IncomeBlockWithTopConfiguration)
{
    // Size 3 outside any site: investment 1 x 1 x 1000, premises 100000.
    add_type(1, 1, 2, 3);
    bus_t& b = add_bus(1);
    // Without the flag the cost is 1000 + 100000 = 101000, and 200000 - 101000 - 1000 - 500 - 250
    // = 97250, shown as 97K. With it the cost is 101000 x 1.25 = 126250, shown as 126K, and the
    // total is exactly 72000.
    b.get_g = 200000;
    b.ups_g = 1000;
    b.spc_buy = 500;
    b.spc_pay = 250;
    bus_cfg = 0x8;
    struct row_t {
        int32_t flags;
        const char* total;   // get_g - e - ups_g - spc_buy - spc_pay
        const char* invest;  // -e
    } rows[] = {
        {0, "<c=#ff66ee99>97K</c>", "<c=#ffee3366>-101K</c>"},
        {bus_f_top, "<c=#ff66ee99>72K</c>", "<c=#ffee3366>-126K</c>"},
    };
    for (const row_t& r : rows) {
        b.flags = r.flags;
        const std::string t = u8t(bus_info_text(b, false));
        // The block is searched as one piece, so the order of the lines and the breaks between
        // them are checked along with the figures.
        const std::string block = std::string("\n\n<h2><c=#fff8f8ee>Income and expenses: </c><c=#ffeecc88 b>") + r.total +
                                  "<ico=ico/gold></c></h2>\n" +
                                  "<c=ta>All income: </c><b><c=#ff66ee99>200K</c><ico=ico/gold></b>\n" +
                                  "<c=ta>Initial investment: </c><b>" + r.invest + "<ico=ico/gold></b>\n" +
                                  "<c=ta>Upgrades and growth: </c><b><c=#ffee3366>-1000</c><ico=ico/gold></b>\n" +
                                  "<c=ta>Hiring specialists: </c><b><c=#ffee3366>-500</c><ico=ico/gold></b>\n" +
                                  "<c=ta>Specialists' wages: </c><b><c=#ffee3366>-250</c><ico=ico/gold></b>";
        EXPECT_NE(t.find(block), std::string::npos) << r.flags << "\n" << t;
    }
}

// The preview of a record being founded: the base lines of a type, the manager, and no more.
TEST_F(BusTxt, PreviewEndsAfterManager)
{
    bus_t& b = plain_bus();
    b.n = Str(u"Not shown");
    b.d = Str(u"Notes");
    // Sets all the option bits but the sign bit, so a panel that the preview failed to hold back
    // would show up after the manager block.
    bus_cfg = 0x7fffffff;
    const std::string t = u8t(bus_info_text(b, true));
    EXPECT_EQ(t.rfind("<h1 c=#ffeecc88><ico24=ico/bus_1 la=b> Unnamed</h1>", 0), 0u) << t;
    EXPECT_NE(t.find("Initial investment: </c><c=#ffeecc88 b>"), std::string::npos) << t;
    EXPECT_NE(t.find("Monthly profit: </c><c=#ffeecc88 b><t=\"&bus_prf:"), std::string::npos) << t;
    EXPECT_EQ(t.find("State: "), std::string::npos) << t;
    const std::string mgr_block = u8t(bus_mgr_text(b));
    // An empty block would make the comparison of the ending below pass for any text.
    ASSERT_FALSE(mgr_block.empty());
    EXPECT_EQ(t.substr(t.size() - mgr_block.size()), mgr_block) << t;
    // Even the options off show the base lines and the manager.
    bus_cfg = 0;
    EXPECT_EQ(u8t(bus_info_text(b, true)), t);
}

// No manager: the specialists block follows a rule of its own.
TEST_F(BusTxt, NoManagerRuleBeforeSpecialists)
{
    bus_t& b = plain_bus();
    b.uid = 0;
    bus_cfg = 0x4;
    // The manager block is empty here, so the rule has to come from the panel itself. The record
    // has no name and, unlike in the preview, nothing is put in its place.
    EXPECT_EQ(u8t(bus_info_text(b, false)),
              "<h1 c=#ffeecc88><ico24=ico/bus_1 la=b> </h1><hr>" + u8t(bus_spcs_text(b)));
}

// States: the status text by the status key's precedence, the icons of what can be done.
TEST_F(BusTxt, StatusTextsAndLine)
{
    bus_t& b = plain_bus();
    // The rows go down the precedence: closed wins over stopped, a stop without a manager over a
    // stop for gold, and a stop over preparation. Where flags are combined, the weaker one must
    // leave no trace in the text.
    struct row_t {
        int32_t flags, uid;
        const char* text;
    } rows[] = {
        {bus_f_brk | bus_f_stp, 1001, "<c=#ffee3366>Closed</c>"},
        {bus_f_stp, 0, "<c=#ffee9911>No manager</c>"},
        {bus_f_stp | bus_f_rdy, 1001, "<c=#ffee9911>Stopped for want of gold</c>"},
        {bus_f_rdy, 1001, "<c=#ffeecc88>In preparation</c>"},
        {0, 1001, "<c=#ff66ee99>Operating normally</c>"},
    };
    for (const row_t& r : rows) {
        b.flags = r.flags;
        b.uid = r.uid;
        EXPECT_EQ(u8t(bus_status_text(b)), r.text) << r.flags;
    }
    b.flags = 0;
    b.uid = mgr->id;
    // These values sit on the thresholds: 3 upms and 10 ups at sz 1 show both icons, while one
    // less of each, further down, shows neither.
    b.upms = 3;
    b.sz = 1;
    b.ups = 10;
    EXPECT_EQ(u8t(bus_status_line(b)), "<ico=ico/bus_nrm><c=#ff66ee99>Operating normally</c>"
                                       " <ico=ico/_s_0_up t=\"$s_can_upg\"> <ico=ico/bus_sz t=\"$s_can_sz\">");
    b.upms = 2;
    b.ups = 9;
    EXPECT_EQ(u8t(bus_status_line(b)), "<ico=ico/bus_nrm><c=#ff66ee99>Operating normally</c>");
}

// Special lines: orders, the two benefits, nothing, products.
TEST_F(BusTxt, SpecialLines)
{
    bus_t& b = plain_bus();
    // This is the type record that b belongs to, so each change below shows in the text of the
    // business as well as in that of the type.
    bus_tp_t& tp = bus_db().tps[1];
    const std::string w = "<c=#fff8f8ee>", v = "<c=#ffeecc88 b>";
    EXPECT_EQ(u8t(bus_special_text(b)), "<c=ta>Special: <b>Nothing</b></c>\n");
    tp.flags = bus_tp_f_rel2;
    EXPECT_EQ(u8t(bus_special_text(b)), w + "Special: </c>" + v + "Raises the town's relation with the party</c>\n");
    tp.flags = bus_tp_f_rep;
    EXPECT_EQ(u8t(bus_tp_special_text(tp)), w + "Special: </c>" + v + "Raises the party's reputation</c>\n");

    // The reputation flag is still set, so this also shows that products come before the benefits.
    // The type sells something but b holds no stock yet, hence "Nothing".
    tp.prds = {7100, 7101};
    EXPECT_EQ(u8t(bus_special_text(b)), w + "Products: </c>" + v + "Nothing</c>\n") << "an empty stock";
    // A stock is a flat list of pairs, a template id and its count, whereas the type's own list
    // holds bare template ids.
    b.prds = {7101, 4};
    const std::string stock = u8t(bus_special_text(b));
    EXPECT_EQ(stock.rfind(w + "Products: </c>" + v + "<t=\"^<f=b+ c=y hr=b>^$s_prds</f>\n^&itm2s:", 0), 0u) << stock;
    EXPECT_NE(stock.find(u8t(str_fmt(u"%p", static_cast<const void*>(&b.prds))) + "\"><ico="), std::string::npos);
    const std::string list = u8t(bus_tp_special_text(tp));
    EXPECT_NE(list.find("^&itmps:" + u8t(str_fmt(u"%p", static_cast<const void*>(&tp.prds)))), std::string::npos);
    // The texts differ in their icons: one template in stock against two in the type's list. Each
    // icon is one tag, so the counts of "<" differ by one.
    EXPECT_EQ(std::count(list.begin(), list.end(), '<') - std::count(stock.begin(), stock.end(), '<'), 1)
        << "one icon per template of the list\n" << list << "\n" << stock;

    // The products are still there, so craft takes precedence over them. The business lists its
    // orders, of which it has none, while the type names its catalogue.
    tp.cft = 1;
    EXPECT_EQ(u8t(bus_special_text(b)), w + "Craft: </c>" + v + "</c>\n") << "no orders";
    EXPECT_EQ(u8t(bus_tp_special_text(tp)), w + "Craft: </c>" + v + u8t(cft_catalogue_label(1)) + "</c>\n");
}

// Small texts: premises, enchantment chance, skill values, manager candidates, specialists.
TEST_F(BusTxt, SmallTexts)
{
    // Sizes outside 1 to 3 fall to the nearest end, 0 to the small house and 9 to the estate.
    // Mobile premises cost the same whatever the size.
    struct prem_t {
        int32_t size;
        bool mobile;
        const char* text;
    } prems[] = {
        {0, false, "Small house (1K<ico=ico/gold>)"},   {1, false, "Small house (1K<ico=ico/gold>)"},
        {2, false, "Large house (5K<ico=ico/gold>)"},   {3, false, "Estate (100K<ico=ico/gold>)"},
        {9, false, "Estate (100K<ico=ico/gold>)"},      {3, true, "Wagon and stall (0.5K<ico=ico/gold>)"},
    };
    for (const prem_t& p : prems)
        EXPECT_EQ(u8t(bus_premises_text(p.size, p.mobile)), p.text) << p.size << p.mobile;

    // The rows fit 15 + chance + 5 x points, held between 0 and 100: 15 + 10 + 10 = 35, and 15 +
    // 90 + 5 = 110 becomes 100. The INT_MAX and INT_MIN rows would wrap in a plain 32-bit sum and
    // land at the wrong end.
    struct ec_t {
        int32_t chance, points;
        const char* pct;
    } ecs[] = {{0, 0, "15%"}, {10, 2, "35%"}, {-50, 0, "0%"}, {90, 1, "100%"}, {INT_MAX, INT_MAX, "100%"},
               {INT_MIN, INT_MIN, "0%"}};
    for (const ec_t& e : ecs)
        EXPECT_EQ(u8t(bus_ec_pct_text(e.chance, e.points)), std::string("<c=ty>Enchantment chance: </c>") + e.pct)
            << e.chance << " " << e.points;
    EXPECT_EQ(u8t(bus_ec_pct_min_text()), " (Enchantment chance: >20%)");

    EXPECT_EQ(u8t(skl_val_sign_text(5, -2)), link(5) + " <c=#ffee3366>-2</c>");
    EXPECT_EQ(u8t(skl_val_sign_text(5, 3)), link(5) + " <c=#ff66ee99>3</c>");
    EXPECT_EQ(u8t(skl_val_text(5, -2)), link(5) + " -2");
    add_type(30, 1, 1, 1);
    EXPECT_EQ(u8t(bus_tp_label32(30)), "<ico32=ico/bus_30> Shop");

    // Candidates: the business skill, then the two best others, best first.
    add_type(1, 1, 1, 1, {5, 6, 7, 18});
    bus_t& b = add_bus(1);
    const std::string cand = u8t(bus_mgr_cand_text(*mgr, b));
    const std::string ico5 = u8t(mk_skl_ico_val(5, u_skl_total(*mgr, 5), 16));
    EXPECT_EQ(cand.rfind(ico5 + "  ", 0), 0u) << cand;
    // Three tags, one for the business skill and two for others. The type has three secondary
    // skills, so the weakest of them is left out.
    EXPECT_EQ(std::count(cand.begin(), cand.end(), '<'), 3) << cand;
    add_type(2, 1, 1, 1, {5});
    EXPECT_EQ(u8t(bus_mgr_cand_text(*mgr, add_bus(2))), ico5 + "  ") << "a type of one skill";

}

// The tooltip ids the texts carry, through the resolver as the game installs it.
TEST_F(BusTxt, TooltipIds)
{
    // Installs the resolver of the business texts in the global hooks. The fixture's teardown puts
    // the former hooks back.
    bus_txt_bind();
    bus_t& b = plain_bus();
    b.n = Str(u"Stall");
    bus_cfg = 0x2;
    bus_db().tps[1].skls = {5, 6, 7, 18};
    EXPECT_EQ(u8t(tip_resolve_new(str_fmt(u"#bus_%d", b.id))), u8t(bus_info_text(b, false)));
    EXPECT_EQ(u8t(tip_resolve_new(str_fmt(u"#bus_%d", b.id + 1))), "") << "no such business";
    // This id also begins with "#bus_", so the resolver must tell it from a business id instead of
    // reading a number out of it.
    EXPECT_EQ(u8t(tip_resolve_new(Str(u"#bus_sec_skls_1"))),
              "<h3 c=#ffeecc88>Secondary skills</h3>" + link(6) + "\n" + link(7) + "\n" + link(18));

    // These ids carry the address of a record instead of its id, so the resolver may follow one
    // only while that record is registered as live.
    const Str tp_id = str_fmt(u"&bus_tp:%p", static_cast<const void*>(&b));
    const Str prf_id = str_fmt(u"&bus_prf:%p", static_cast<const void*>(&b));
    const Str non_id = str_fmt(u"&bus_non_op:%p", static_cast<const void*>(&b));
    EXPECT_EQ(u8t(tip_resolve_new(tp_id)), "") << "a record not shown is not read";
    // Registers b as live until the end of the test. The same id that gave an empty text a line
    // earlier now resolves.
    live_scope_t live(&b, live_bus);
    EXPECT_EQ(u8t(tip_resolve_new(tp_id)), u8t(bus_tp_info_text(1, 0)));
    bus_prf_t est;
    // Settles the business here as well to get the expected report and breakdown, which the
    // tooltip joins with a blank line.
    bus_settle(b, est, 0);
    EXPECT_EQ(u8t(tip_resolve_new(prf_id)), u8t(est.rpt) + "\n\n" + u8t(est.brk));
    b.flags |= bus_f_brk;
    EXPECT_EQ(u8t(tip_resolve_new(non_id)), "<c=#ffee3366>Closed</c>\n");
    // Assigned, not added: the closed flag must go, since it would win over the stop and leave
    // just the word "Closed".
    b.flags = bus_f_stp;
    EXPECT_NE(u8t(tip_resolve_new(non_id)).find("Monthly maintenance"), std::string::npos);
}

}  // namespace bus_txt_test
