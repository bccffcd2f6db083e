// Site texts: links, labels, captions, tooltips and briefs, mark-up exactly as built.
#include <gtest/gtest.h>

#include <string>

#include "app/scene.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/mk_state.h"
#include "maps/map_opts.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "wld_test_util.h"

namespace {

// Each test starts with an empty site registry, an open 10 x 10 map and a Lua state holding a
// small set of texts, so the expected mark-up can be spelt out in full. Sites get ids from 1 in
// creation order, and links show them as #wsite_N; swapping two site_create calls therefore
// changes the expected strings.
class SiteTextsTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        // The site tables are built once and kept, so names taken from an earlier test's texts
        // would otherwise still stand in them.
        site_tables_reset();
        sites_clear();
        gen_rows(std::vector<std::string>(10, std::string(10, '.')));
        // Texts of their own, so that each key's choice shows in the result.
        sc_t& sc = script_context();
        lang_reset();
        // The qualified name calls lua_ex_t's own open, even if sc_t overrides it; the chunk below
        // then supplies the texts.
        sc.lua_ex_t::open();
        const std::string src = R"(
            s_lyr_d = "level %d"
            wsite_types = { [5] = { n = "Cave" } }
            s_facs = "Facilities"
            s_adv_guild = "Guild"
            s_bank = "Bank"
            s_mrkd = "Marked"
            unvisited = "Unvisited"
            population = "people"
            jurisdictions = "Rules"
            s_restock = "Restock"
            s_have_pl = "Permit"
            s_occupied_by_mob = "Occupied"
            fort_brief = "F[%s|%s]"
            local_specialties = "Spec"
            s_none = "none"
            chlg_lv = "Challenge"
            town_szs = { [3] = { n = "Village", b = "a village" }, [8] = { n = "Metropolis", b = "a metropolis" } }
            town_prosperity_0 = "P0 %d"
            town_prosperity_40 = "P40 %d"
            town_prosperity_80 = "P80 %d {town_name} is {town_sz_brief}"
            town_prosperity_100 = "P100 %d"
            town_relation_0 = "R0 %d"
            town_relation_40 = "R40 %d"
            town_relation_20_ = "R20_ %d"
            town_relation_40_ = "R40_ %d"
        )";
        // Loading only compiles the chunk and leaves it on the Lua stack; the pcall after it runs
        // it and sets the globals. A failed ASSERT here makes gtest skip the test body, though
        // TearDown still runs.
        ASSERT_EQ(luaL_loadbuffer(sc.L, src.data(), src.size(), "=texts"), 0);
        ASSERT_TRUE(sc.pcall(0, 0));
    }
    void TearDown() override
    {
        script_context().close();
        lang_reset();
        sites_clear();
        site_tables_reset();
        WldTest::TearDown();
    }
};

TEST_F(SiteTextsTest, LinksLabelsAndCaptions)
{
    wsite_t* c = site_create({1, 1}, 3, 0, Str(u"Highwall"));
    wsite_t* d = site_create({5, 5}, 2, 0, Str(u"Lowgate"));
    // With an empty name the site shows its type's name, here the "Cave" of the fixture's texts.
    wsite_t* cave = site_create({7, 7}, 5, 0, Str());
    EXPECT_EQ(u8(site_link_text(c)), "<c=fc_bb t=#wsite_1>Highwall</c>");
    EXPECT_EQ(u8(site_link_text(nullptr)), "ERR");
    EXPECT_EQ(u8(site_link_by_id(77)), "<c=fc_bb t=#wsite_1>Highwall</c>") << "past the table: the first city";
    const std::string cave_name = u8(site_types_table(5).n);
    EXPECT_EQ(u8(site_link_text(cave)), "<c=fc_bb t=#wsite_3>" + cave_name + "</c>");
    EXPECT_EQ(u8(site_label(*c)), "<ico=wld/32_cpt> <c=#ffeecc88 b>Highwall</c>");
    EXPECT_EQ(u8(site_label(*d)), "<ico=wld/32_cty> <c=#ffeecc88>Lowgate</c>");
    EXPECT_EQ(u8(site_label(*cave)), "<ico=wld/32_dgn> <c=#fff8f8ee>" + cave_name + "</c>");
    // The hook gives a mark to site 2 alone; the full label adds it after the plain one with a
    // space between.
    site_hooks().state_marks = [](const wsite_t& s) { return s.id == 2 ? Str(u"<ico=ico/flag>") : Str(); };
    EXPECT_EQ(u8(site_label_full(*d)), "<ico=wld/32_cty> <c=#ffeecc88>Lowgate</c> <ico=ico/flag>");
    EXPECT_EQ(u8(site_caption(*c, 0)), u8(site_label(*c)));
    scene_kind = 1;
    // A level above 0 is added through s_lyr_d, while -1 and 0 leave the bare name. The scene
    // matters too: under kind 4 the same level 3 is dropped.
    EXPECT_EQ(u8(site_name_lyr(*cave, 3)), cave_name + " - level 3");
    EXPECT_EQ(u8(site_name_lyr(*cave, -1)), cave_name);
    EXPECT_EQ(u8(site_name_lyr(*cave, 0)), cave_name);
    scene_kind = 4;
    EXPECT_EQ(u8(site_name_lyr(*cave, 3)), cave_name) << "inside the town scene no level";
}

TEST_F(SiteTextsTest, ServicesListInItsOrder)
{
    wsite_t* c = site_create({1, 1}, 2, 0, Str());
    Str t;
    site_services_text(*c, t);
    EXPECT_EQ(u8(t), "") << "no services, nothing";
    c->flags = sf_marked | sf_bank | sf_adv_guild;
    // The services are appended, so the X must survive. OR-ing the flags keeps no order; the list
    // has its own: guild, bank, mark.
    t = Str(u"X");
    site_services_text(*c, t);
    EXPECT_EQ(u8(t), "X\n<dy=8><f=b+ c=y hr=b>Facilities</f>\n<t=\"$s_adv_guild_nd\"><ico=ico/town_g_adv> Guild</t>\n"
                     "<t=\"$s_bank_nd\"><ico=ico/town_bnk> Bank</t>\n<t=\"$s_mrkd_nd\"><ico=ico/_s_mkr> Marked</t>");
}

TEST_F(SiteTextsTest, TooltipsOfKinds)
{
    // Day 60 is the first month start after day 40, so the visited dungeon and the capital both
    // have to show mk_date(60).
    game_day = 40;
    // Reduces the challenge level to a bare number, so the visited dungeon's tooltip must end in
    // the hr tag and a 7, the five characters cut off below.
    site_hooks().mk_chlg_lv = [](int32_t level) { return str_fmt(u"%d", level); };
    wsite_t* cave = site_create({1, 1}, 5, 0, Str());
    wsite_t* farm = site_create({2, 2}, 14, 0, Str());
    wsite_t* res = site_create({3, 3}, 26, 0, Str(u"Grey Pit"));
    wsite_t* cap = site_create({5, 5}, 3, 0, Str(u"Crown"));
    // An unvisited dungeon: no level line.
    const std::string ct = u8(site_tooltip(*cave));
    EXPECT_EQ(ct, "<ico=wld/32_dgn> " + u8(site_types_table(5).n) + "<hr>\n<c=twa>Unvisited</c>");
    cave->last_visit = 35;
    cave->level = 7;
    const std::string vt = u8(site_tooltip(*cave));
    EXPECT_EQ(vt.substr(vt.size() - 5), "<hr>7") << vt;
    EXPECT_NE(vt.find(u8(mk_date(35))), std::string::npos);
    EXPECT_NE(vt.find(u8(mk_date(60))), std::string::npos) << "the next month's first day";
    EXPECT_EQ(u8(site_tooltip(*farm)).find("<hr>"), std::string::npos) << "a farm has no <hr> part";
    res->flags = sf_permit | sf_occupied;
    const std::string rt = u8(site_tooltip(*res));
    EXPECT_EQ(rt.rfind("<f=b+ c=y hr=b><c=#fff8f8ee>Grey Pit</c></f>\n", 0), 0u) << rt;
    EXPECT_NE(rt.find("\n<c=#ff66ee99>Permit</c>\n<c=#ffee3366>Occupied</c>"), std::string::npos) << rt;
    cap->last_visit = 31, cap->town_size = 8, cap->pop = 30000, cap->prs = 60, cap->relation = -5;
    // The ids need not be towns: 1 is the cave and 3 the resource site, and the tooltip links them
    // in this order with a bare comma between.
    cap->jurisdictions = {1, 3};
    const std::string tt = u8(site_tooltip(*cap));
    EXPECT_EQ(tt.rfind("<f=b++ c=y hr=b>Crown</f>\n<t=$town_sz_nd><ico=wld/32_cpt> Metropolis</t>\n<dy=8>"
                       "<t=$population_nd><f=b6>30000</f> <c=taw>people</c></t>\n",
                       0),
              0u)
        << tt;
    EXPECT_NE(tt.find("\n<t=$jurisdictions_nd c=taw>Rules:</t> <c=fc_bb t=#wsite_1>"), std::string::npos) << tt;
    EXPECT_NE(tt.find("</c>,<c=fc_bb t=#wsite_3>Grey Pit</c>"), std::string::npos) << tt;
    EXPECT_NE(tt.find("\n<c=twa>Restock:</c> " + u8(mk_date(60))), std::string::npos) << tt;
}

// A seen dungeon's tooltip ends with its challenge level as the encounter texts write it, its
// seam left empty: the level, and 1 for a level below 2.
TEST_F(SiteTextsTest, ASeenDungeonEndsWithItsChallengeLevel)
{
    game_day = 40;
    wsite_t* cave = site_create({1, 1}, 5, 0, Str());
    cave->last_visit = 35;
    const struct {
        int32_t level;
        const char* shown;
    } rows[] = {{7, "7"}, {2, "2"}, {1, "1"}, {0, "1"}};
    for (const auto& r : rows) {
        cave->level = r.level;
        const std::string t = u8(site_tooltip(*cave));
        // Takes what follows the last hr tag. The two checks pin the head and the end of it and
        // leave the colour value between them open.
        const std::string tail = t.substr(t.rfind("<hr>") + 4);
        EXPECT_EQ(tail.rfind("<c=twa>Challenge: </c><c=#", 0), 0u) << tail;
        EXPECT_TRUE(tail.ends_with(std::string(">") + r.shown + "</c>")) << "level " << r.level << ": " << tail;
    }
}

TEST_F(SiteTextsTest, BriefKeys)
{
    wsite_t* v = site_create({1, 1}, 1, 0, Str(u"Elmby"));
    wsite_t* f = site_create({3, 3}, 4, 0, Str(u"Fort X"));
    EXPECT_EQ(u8(site_brief(*f)), "") << "a fort without an owner";
    // The owner is set by hand to the village's id; the brief then fills fort_brief with the
    // fort's link first and the owner's second.
    f->owner = 1;
    EXPECT_EQ(u8(site_brief(*f)), "F[<c=fc_bb t=#wsite_2>Fort X</c>|<c=fc_bb t=#wsite_1>Elmby</c>]");
    v->town_size = 3;
    // Both figures are cut towards zero to a multiple of 20, and the result picks the key and
    // fills its %d: prosperity 99 gives town_prosperity_80 and prints 80. A negative relation
    // takes the key with a trailing underscore, so -20 gives town_relation_20_ and prints 20,
    // while -19 becomes 0 and uses town_relation_0. The first row also shows {town_name} and
    // {town_sz_brief} being replaced.
    const std::pair<std::pair<int32_t, int32_t>, const char*> rows[] = {
        {{99, 59}, "P80 80 <c=fc_bb t=#wsite_1>Elmby</c> is a village\n\nR40 40\n\nSpec:\nnone"},
        {{100, -19}, "P100 100\n\nR0 0\n\nSpec:\nnone"},
        {{0, -20}, "P0 0\n\nR20_ 20\n\nSpec:\nnone"},
        {{45, -40}, "P40 40\n\nR40_ 40\n\nSpec:\nnone"},
    };
    for (const auto& [nums, want] : rows) {
        v->prs = nums.first, v->relation = nums.second;
        EXPECT_EQ(u8(site_brief(*v)), want) << nums.first << " " << nums.second;
    }
}

}  // namespace
