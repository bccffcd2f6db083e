// The town scene drawn headless at 1280 x 800: a city on its information (its local specialties'
// pictures each in a place of its own), market and shop tabs (the market waiting for the licence),
// a fort with its two tabs; a click on a shop's item buys it and Escape leaves. The frames are saved as PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_cfg.h"
#include "app/mtxt_layout.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "units/party/u_pty_gold.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "scenes/town_fixture.h"
#include "scenes/town_svc.h"
#include "sheets/u_sheet_secs.h"
#include "units/u_hooks.h"
#include "world/goods_prices.h"
#include "world/wmap.h"

namespace town_scene_show_test {

class TownShow : public TownFixture {
protected:
    void frame(town_scene_t& t)
    {
        t.refresh_hover();
        clear_screen(0xFF000000);
        t.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    // The tab bar's tabs, by their tab numbers.
    static std::vector<int32_t> bar_tabs(const town_scene_t& t)
    {
        std::vector<int32_t> out;
        for (const li_t* li : t.tab_bar->items)
            out.push_back(li->value);
        return out;
    }
    static int32_t bar_index(const town_scene_t& t, int32_t tab)
    {
        for (int32_t i = 0; i < t.tab_bar->count(); ++i)
            if (t.tab_bar->item_at(i)->value == tab)
                return i;
        return -1;
    }
    // Clicks at a point of the logical screen: the window is smaller than the game's least logical
    // size, so the mouse's window pixels are scaled.
    void click_scr(int32_t x, int32_t y)
    {
        const sz_t scr = ui_screen_size();
        click_at(x * kit_size.w / scr.w, y * kit_size.h / scr.h);
    }
    void click_scr(const wnd_t* w) { click_scr(w->x + w->w / 2, w->y + w->h / 2); }
    void click_entry(lv_t* l, int32_t i)
    {
        const rect_t r = l->item_rect(i);
        const sz_t scr = ui_screen_size();
        mouse_to((r.x + r.w / 2) * kit_size.w / scr.w, (r.y + r.h / 2) * kit_size.h / scr.h);
        l->on_msg({UI_UPDATE}, l);
        press();
        release();
    }
    void save(const char* name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name);
    }
};

TEST_F(TownShow, ACityOnItsTabs)
{
    wsite_t& s = town(2, 12345, 300, 0);
    s.town_size = 6;
    itm2_t give;
    give.set(town_fx_circlet, 4);
    ASSERT_TRUE(bag_put(give, -1));
    adv_cfg.game_diff = 2;
    town_cur_tab = 5;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    ASSERT_EQ(current_scene(), &t);
    EXPECT_EQ(t.kind, 4);
    EXPECT_EQ(bar_tabs(t), (std::vector<int32_t>{0, 1, 2, 3, 5, 6}));
    EXPECT_TRUE(t.tab_bar->item_at(bar_index(t, 3))->disabled()) << "the market waits for the licence";
    EXPECT_EQ(town_cur_tab, 5) << "the tab shown last time is kept";
    EXPECT_FALSE(t.tabs[5].panel->has_style(ws_hidden));
    EXPECT_TRUE(t.tabs[0].panel->has_style(ws_hidden));
    ASSERT_GT(t.tabs[5].stock->count(), 0) << "the shop's stock of the month";
    EXPECT_EQ(t.tabs[5].pty->count(), 1) << "the circlets on the bag's page";
    EXPECT_FALSE(t.res_btn->has_style(ws_hidden)) << "resurrection at difficulty 2";
    frame(t);
    save("town_tab5_shop.png");

    // A click on the first stock line buys one.
    itm2_t* first = static_cast<itm2_t*>(t.tabs[5].stock->item_at(0)->data);
    ASSERT_NE(first, nullptr);
    const double price = town_buy_price(s, *first);
    // A city's tab 5 sells the smith's wares, dearer than the fixture's purse.
    plyr_pty().gold = std::max(plyr_pty().gold, price + 100);
    const double gold = plyr_pty().gold;
    const int32_t town_gold = s.gold;
    ASSERT_LE(price, gold);
    click_entry(t.tabs[5].stock, 0);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, gold_round(gold - price));
    EXPECT_EQ(s.gold, town_gold + int32_t(std::round(price)));

    // The information tab, with more local specialties than fit on one line: their pictures stand
    // below their heading and none covers another.
    s.specialties.assign(16, town_fx_circlet);
    t.tab_bar->select(bar_index(t, 0));
    EXPECT_EQ(town_cur_tab, 0);
    EXPECT_FALSE(t.tabs[0].panel->has_style(ws_hidden));
    frame(t);
    save("town_tab0_info.png");
    {
        std::vector<rect_t> pics;
        int32_t text_bottom = 0;
        for (const mtxt_run_t& r : t.info->mtext.layout.runs) {
            if (r.kind == mrk_image)
                pics.push_back({r.x, r.y, r.w, r.h});
            else if (r.kind == mrk_glyph && pics.empty())
                text_bottom = std::max(text_bottom, r.y + r.h);
        }
        ASSERT_EQ(pics.size(), 16u);
        EXPECT_GT(pics.back().y, pics.front().y) << "the pictures take two lines or more";
        for (size_t i = 0; i < pics.size(); ++i) {
            EXPECT_GE(pics[i].y, text_bottom) << "picture " << i << " covers the heading above it";
            for (size_t j = i + 1; j < pics.size(); ++j) {
                const rect_t& a = pics[i];
                const rect_t& b = pics[j];
                EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                    << "pictures " << i << " and " << j << " overlap";
            }
        }
    }

    // With the licence the market opens (its stock waits for the goods prices: empty, no crash).
    s.flags |= sf_licence;
    t.resume();
    ASSERT_FALSE(t.tab_bar->item_at(bar_index(t, 3))->disabled());
    t.tab_bar->select(bar_index(t, 3));
    EXPECT_EQ(town_cur_tab, 3);
    EXPECT_EQ(t.tabs[3].stock->count(), int32_t(s.stock[3].size()));
    frame(t);
    save("town_tab3_market.png");

    // Escape leaves: the offers go, the world scene comes.
    key(27);
    EXPECT_NE(current_scene(), &t);
    EXPECT_EQ(cur_site(), nullptr);
    EXPECT_TRUE(s.stock[5].empty());
    EXPECT_TRUE(s.stock0[5].empty());
}

TEST_F(TownShow, AFortWithoutTheLastTab)
{
    wsite_t& s = town(4, 700, 100, 0);
    s.town_size = 2;
    town_cur_tab = 5;  // a fort has no shop: its first tab shows
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    EXPECT_EQ(bar_tabs(t), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(town_cur_tab, 0);
    t.tab_bar->select(bar_index(t, 4));
    EXPECT_EQ(town_cur_tab, 4);
    frame(t);
    save("town_fort_smith.png");
    const Str head = t.tabs[4].head->text();
    EXPECT_EQ(head.rfind(u"700"), -1) << "a fort's gold is not shown";
}

// The hiring tab's button: a character chosen and room in the party (at most six).
TEST_F(TownShow, HireNeedsAChoiceAndRoomInTheParty)
{
    wsite_t& s = town(2, 500, 100, 0);
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    t.tab_bar->select(bar_index(t, 2));
    ASSERT_EQ(town_cur_tab, 2);
    struct row_t {
        int32_t members, chosen;
        bool enabled;
    };
    for (const row_t r : {row_t{4, 0, false}, row_t{4, 1, true}, row_t{5, 1, true}, row_t{6, 1, false}}) {
        while (int32_t(plyr_pty().members.size()) < r.members)
            join(std::make_unique<unit_t>());
        t.sel_hire = r.chosen;
        t.refresh_hover();
        EXPECT_EQ(!t.tabs[2].act->has_style(ws_disabled), r.enabled) << r.members << " members, choice " << r.chosen;
    }
}

// The bag's pages on the shop tab: a page picked shows that page's items.
TEST_F(TownShow, BagPagesOnTheShopTab)
{
    wsite_t& s = town(2, 500, 100, 0);
    itm2_t give;
    give.set(town_fx_circlet, 2);
    plyr_pty().bag[size_t(bag_page_slots) + 3] = give;  // page 2
    town_cur_tab = 5;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    plyr_pty().bag_rec.page = 0;
    t.tab_change(false);
    EXPECT_EQ(t.tabs[5].pty->count(), 0);
    ASSERT_EQ(t.tabs[5].pages.size(), 4u);
    click_scr(t.tabs[5].pages[1]);
    EXPECT_EQ(plyr_pty().bag_rec.page, 1);
    ASSERT_EQ(t.tabs[5].pty->count(), 1);
    // Selling the whole stack (Ctrl) empties the page; the town pays 2 x 1.2.
    input.set_key(0x400000E0, true);  // left Ctrl
    click_entry(t.tabs[5].pty, 0);
    input.set_key(0x400000E0, false);
    EXPECT_EQ(t.tabs[5].pty->count(), 0);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 102.4);
    EXPECT_EQ(s.gold, 498);
}

// A capital of a seeded world at both screen sizes: the market sells its goods at the town's prices
// with its specialties first, and the service column's menu lists what the town sells.
class TownShowSizes : public TownShow, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        town_kit = GetParam();
        TownShow::SetUp();
    }
    void save_sized(const char* name)
    {
        const std::string n = std::string(name) + "_" + std::to_string(GetParam().w) + ".png";
        save(n.c_str());
    }
};

TEST_P(TownShowSizes, ACapitalsMarketAndServicesMenu)
{
    const int32_t cols = wld_cols, rows = wld_rows;
    wld_cols = 60, wld_rows = 45;
    wsite_t& s = town(st_cpt, 50000, 5000, 0);
    s.town_size = 8;
    s.prs = 80;
    s.flags |= sf_licence | sf_adv_guild | sf_cft_guild | sf_bank;
    for (pt_t c : {pt_t{3, 4}, pt_t{50, 2}, pt_t{30, 20}, pt_t{5, 40}, pt_t{40, 41}})
        site_create(c, st_vlg, 0, Str(u"V"))->town_size = 4;
    rnd_seed(77);
    rnd();
    prices_setup();
    local_specialties(s);
    ASSERT_FALSE(s.specialties.empty());
    town_cur_tab = 3;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    ASSERT_EQ(town_cur_tab, 3);
    lv_t* st = t.tabs[3].stock;
    ASSERT_GT(st->count(), int32_t(s.specialties.size()));
    for (int32_t i = 0; i < st->count(); ++i) {
        const itm2_t& it = *static_cast<const itm2_t*>(st->item_at(i)->data);
        EXPECT_EQ(town_buy_price(s, it), good_price_in(it.id, &s)) << it.id;
    }
    frame(t);
    save_sized("town_capital_market");

    t.tab_bar->select(bar_index(t, 0));
    frame(t);
    save_sized("town_capital_info");
    // The services menu opens from the column's first button; its items are the town's.
    int shown = 0;
    app_hooks().layout = [&] {
        lv_t* l = ui_menu()->list_at(0);
        if (!l || !l->shown())
            return;
        if (++shown == 3) {
            frame(t);
            save_sized("town_capital_services_menu");
            end_modal(modal_cancel);
        }
    };
    town_svcs_menu(s);
    app_hooks().layout = nullptr;
    EXPECT_GE(shown, 3) << "the menu showed";
    wld_cols = cols, wld_rows = rows;
}

// A job whose text wraps onto a third line (a long place name) gets a row tall enough for it, at
// both screen sizes; the other rows grow with it.
TEST_P(TownShowSizes, AJobsRowsHoldTheirWrappedText)
{
    wsite_t& s = town(2, 500, 100, 3);
    const town_hooks_t keep = town_hooks();
    town_hooks().jobs_fill = [](lv_t& lv, wsite_t&) {
        lv.add_item(Str(u"<b>Monster Hunt</b>\nDefeat 3 monster bands in the wilds and report back to Stanbrook."),
                    Str(), nullptr, 0, 1, nullptr, nullptr);
        lv.add_item(Str(u"<b>Cleansing</b>\nClear every level of the Drowned Catacombs of the Nine Forgotten Kings "
                        u"under Harrowmere, and of the Sunken Vaults below them, and report back to Stanbrook "
                        u"before the winter snows close the northern passes."),
                    Str(), nullptr, 0, 2, nullptr, nullptr);
    };
    town_cur_tab = 1;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    ASSERT_EQ(t.jobs->count(), 2);
    for (int32_t i = 0; i < t.jobs->count(); ++i) {
        const rect_t cap = t.jobs->part_rect(i, lip_caption);
        const rect_t b = t.jobs->item_at(i)->txt.bounds();
        EXPECT_LE(b.h, cap.h) << "row " << i;
        EXPECT_LE(b.w, cap.w) << "row " << i;
    }
    EXPECT_GE(t.jobs->item_h, 64);
    frame(t);
    save_sized("town_jobs_long");
    town_hooks() = keep;
}

// A list of a window over the town (a choice box, the businesses dialog) hands its hovers and
// selections up to the scene as well: the scene describes its own lists only, whatever data the
// other rows carry.
TEST_F(TownShow, AListOverTheTownIsNotDescribedAsItsOwn)
{
    wsite_t& s = town(2, 500, 100, 3);
    town_cur_tab = 5;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    t.paper->set_text(Str(u"untouched"), true);
    int32_t not_an_item = 77;
    auto l = std::make_unique<lv_t>();
    rect_t r{100, 100, 300, 200};
    ui_setup_wnd(l.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    lv_t* over = ui_create_reg(std::move(l));
    over->add_item(Str(u"Row"), Str(), nullptr, 0, 11, &not_an_item, nullptr);
    over->set_live(true);
    over->set_hot(0);
    over->select(0);
    EXPECT_EQ(t.paper->text(), Str(u"untouched"));
    ui_destroy_wnd(over);
    // The scene's own stock list still describes its rows.
    ASSERT_GT(t.tabs[5].stock->count(), 0);
    t.tabs[5].stock->set_hot(0);
    EXPECT_NE(t.paper->text(), Str(u"untouched"));
}

// The hiring tab's list: columns with headers; a click on a header sorts by its column, a second
// the other way round; the choice is kept under "_u_xs_cfg_town"; a hidden column leaves its header
// and its cells. The candidate's description still goes to the paper.
TEST_F(TownShow, TheHireListSortsByItsHeadersAndKeepsItsColumnsUnderTheTownsKey)
{
    wsite_t& s = town(2, 500, 100, 0);
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    // Three candidates after the town made its month's offers.
    s.pcs.clear();
    rec_add(s.pcs, 3);
    rec_realise(s.pcs, 1);
    const char* names[] = {"Cara", "Abel", "Bert"};
    const int32_t lvs[] = {1, 3, 2};
    for (size_t i = 0; i < 3; ++i) {
        unit_t& u = *recs()[size_t(s.pcs[i])].unit;
        u.name = str_from_utf8(names[i]);
        u.lv = lvs[i];
    }
    ASSERT_NE(t.hire_cols, nullptr);
    u_cols_lv_t& h = *t.hire_cols;
    ASSERT_EQ(t.hire, h.list);
    // Nothing kept under the key: its default sorts by the third column (the level), from the lowest.
    ASSERT_EQ(cfg_main_int(u"_u_xs_cfg_town", -1), -1);
    t.tab_bar->select(bar_index(t, 2));
    ASSERT_EQ(town_cur_tab, 2);
    const auto order = [&] {
        std::string out;
        for (const li_t* li : t.hire->items)
            out += u8(recs()[size_t(li->value)].unit->name) + " ";
        return out;
    };
    EXPECT_EQ(order(), "Cara Bert Abel ");
    ASSERT_EQ(h.hdrs.size(), 5u) << "name, class, level, race, fee";
    EXPECT_NE(u8(h.hdrs[2]->text()).find("\u25B2"), std::string::npos) << "the level's header marks the order";
    frame(t);
    save("town_hire_columns.png");
    click_scr(h.hdrs[0]);
    EXPECT_EQ(order(), "Abel Bert Cara ");
    EXPECT_EQ(cfg_main_int(u"_u_xs_cfg_town", -1), 0);
    click_scr(h.hdrs[0]);
    EXPECT_EQ(order(), "Cara Bert Abel ");
    EXPECT_EQ(cfg_main_int(u"_u_xs_cfg_town", -1), ucl_desc);
    // The race column hidden: its header goes and the rows lose its cells.
    const std::string race = u8(h.cols[3].cell(*recs()[size_t(s.pcs[0])].unit));
    ASSERT_FALSE(race.empty());
    EXPECT_NE(u8(t.hire->item_at(0)->caption()).find(race), std::string::npos);
    h.toggle_col(3);
    EXPECT_FALSE(h.hdrs[3]->shown());
    EXPECT_EQ(u8(t.hire->item_at(0)->caption()).find(race), std::string::npos);
    EXPECT_EQ(cfg_main_int(u"_u_xs_cfg_town", -1), ucl_desc | (ucl_hide0 << 3));
    // No battle runs: the candidates are known, so their sheets show them.
    unit_hooks().btl_over = [] { return true; };
    // A hovered candidate is described in the paper.
    t.hire->set_hot(1);
    EXPECT_NE(u8(t.paper->text()).find("Bert"), std::string::npos);
    h.toggle_col(3);
    // A clicked candidate shows its sheet with the abilities table open.
    const unit_t& cand = *recs()[size_t(t.hire->item_at(0)->value)].unit;
    click_entry(t.hire, 0);
    const std::string paper = u8(t.paper->text());
    EXPECT_NE(paper.find(u8(cand.name)), std::string::npos) << paper;
    EXPECT_NE(paper.find(u8(mk_u_abis_table(cand, false))), std::string::npos) << paper;
}

// The description pane is as wide as the data's "_itm_desc_w" says, read at start-up; the panel
// beside it gives up the room.
TEST_F(TownShow, TheDescriptionPaneTakesTheWidthOfTheData)
{
    wsite_t& s = town(2, 500, 100, 3);
    const int keep = itm_desc_w;
    ASSERT_EQ(luaL_dostring(script_context().L, "_itm_desc_w = 450"), 0);
    lua_read_widths();
    show_ground_scene_t::activate();
    const bool entered = enter_town(s);
    itm_desc_w = keep;
    ASSERT_TRUE(entered);
    town_scene_t& t = town_scene();
    EXPECT_EQ(t.paper->w, 450);
    EXPECT_LT(t.tabs[5].panel->x + t.tabs[5].panel->w, t.paper->x);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TownShowSizes, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace town_scene_show_test
