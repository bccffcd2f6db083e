// The world-map commands: the menu's items in order with their ids and states for each setting,
// and what the chosen items do.
#include "wld_scene_test_util.h"

#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/box.h"
#include "gui/menu.h"
#include "gui/trk.h"
#include "scenes/wld_cmds.h"
#include "world/wld_opts.h"

namespace wld_cmds_test {

class WldCmds : public WldSceneKit {
protected:
    void SetUp() override
    {
        WldSceneKit::SetUp();
        // 30 x 20 of grass with a lake at (5, 5); explored within 12 cells of the party at (8, 8).
        world_kind = wk_generated;
        wmap_t& m = wld_map();
        m.resize({30, 20}, 1);
        m.tiles.at(5, 5) = 17;
        wld_map_setup();
        m.explore({8, 8}, 12);
        plyr_wld_pty().pt = {8, 8};
        wld_view().setup(48, {30, 20}, {0, 48, 1350, 848 - 112});
        cpt = site_create({14, 4}, st_cpt, 0, Str(u"Highmarch"));
        cty = site_create({3, 12}, st_cty, 0, Str(u"Dunmere"));
        vlg = site_create({12, 14}, st_vlg, 0, Str(u"Fenby"));
        dgn = site_create({16, 10}, 5, 0, Str(u"Old mine"));
        far = site_create({28, 1}, st_vlg, 0, Str(u"Farhold"));  // unexplored
        wld_menu_cfg = 30;
        wld_mkr_mis = 10;
        wld_exp_mis = 10;
        wld_tvl_lmt = 3;
        // A modal box run by a command is answered by the test.
        app_hooks().layout = [this] {
            if (modal_top() && ++frames < 300)
                end_modal(answer);
        };
    }
    void TearDown() override
    {
        ui_menu()->delete_items();
        WldSceneKit::TearDown();
    }

    // The menu's shape: each item as its id ("T" a title), "x" disabled, "+" checked, its
    // sub-items in brackets.
    static std::string shape(const std::vector<li_t*>& items)
    {
        std::string out;
        for (const li_t* it : items) {
            if (!out.empty())
                out += " ";
            if (it->flags & (lif_hdr | lif_sep)) {
                out += "T";
                continue;
            }
            out += std::to_string(it->value);
            if (it->disabled())
                out += "x";
            if (it->checked())
                out += "+";
            const std::vector<li_t*>& subs = ui_menu()->sub_items(const_cast<li_t*>(it));
            if (!subs.empty())
                out += "(" + shape(subs) + ")";
        }
        return out;
    }
    // Builds the menu for a cell and a site; its shape.
    std::string build(pt_t cell, wsite_t* site = nullptr)
    {
        cmds = std::make_unique<wld_cmds_t>();
        cmds->cell = cell;
        cmds->site = site;
        menu_t* m = ui_menu_begin(0, 320, 2);
        cmds->build(m);
        return shape(m->items);
    }
    // The item with an id at the top level or one level down (the first one).
    li_t* item(int32_t id)
    {
        for (li_t* it : ui_menu()->items) {
            if (it->value == id && !(it->flags & (lif_hdr | lif_sep)))
                return it;
            for (li_t* s : ui_menu()->sub_items(it))
                if (s->value == id && !(s->flags & (lif_hdr | lif_sep)))
                    return s;
        }
        return nullptr;
    }
    static std::string caption(const li_t* it) { return it ? wld_u8(it->caption()) : "(none)"; }

    wsite_t *cpt = nullptr, *cty = nullptr, *vlg = nullptr, *dgn = nullptr, *far = nullptr;
    std::unique_ptr<wld_cmds_t> cmds;
    int32_t answer = modal_cancel;
    int frames = 0;
};

// The configuration submenu of the generated world, all sections shown.
const std::string cfg_gen = "0(17 18 19 22 20 T 51+ 52+ 53+ 54+)";

TEST_F(WldCmds, ItemsAndStates)
{
    struct row_t {
        const char* what;
        std::function<void()> set;
        pt_t cell;
        bool with_site;
        std::string want;
    };
    const std::string nearest = "T 99 99 99 99";
    const std::string explored = "T 0(99) 0(99) 0(99) 0(99)";
    const row_t rows[] = {
        {"the party's own cell", [] {}, {8, 8}, false, "11x T 0x " + nearest + " " + explored + " T " + cfg_gen + " 12 13"},
        {"an explored open cell", [] {}, {9, 9}, false, "11 T 0x " + nearest + " " + explored + " T " + cfg_gen + " 12 13"},
        {"an unexplored cell", [] {}, {28, 2}, false, "11x T 0x " + nearest + " " + explored + " T " + cfg_gen + " 12 13"},
        {"the lake", [] {}, {5, 5}, false, "11x T 0x " + nearest + " " + explored + " T " + cfg_gen + " 12 13"},
        {"journey running", [] { wld_travel_path = {{9, 8}}; time_speed = 2; }, {9, 9}, false,
         "21 11 T 0x " + nearest + " " + explored + " T " + cfg_gen + " 12 13"},
        {"journey paused", [] { wld_travel_path = {{9, 8}}; time_speed = 0; }, {9, 9}, false,
         "14 11 T 0x " + nearest + " " + explored + " T " + cfg_gen + " 12 13"},
        {"no sections", [] { wld_menu_cfg = 0; }, {9, 9}, false, "11 T 0(17 18 19 22 20 T 51 52 53 54)"},
        {"the fixed world has no travel check", [] { wld_menu_cfg = 0; world_kind = wk_fixed; wld_map().bmp.create(30, 20, 1); wld_map().bmp.mark(9, 9, 0); }, {9, 9}, false,
         "11 T 0(17 18 19 22 T 51 52 53 54)"},
        {"a site unmarked", [] { wld_menu_cfg = 0; }, {14, 4}, true, "11 15 T 0(17 18 19 22 20 T 51 52 53 54)"},
        {"a site marked", [] { wld_menu_cfg = 0; site_exact(1)->flags |= sf_marked; }, {14, 4}, true,
         "11 16 T 0(17 18 19 22 20 T 51 52 53 54)"},
        {"a farm is not marked", [] { wld_menu_cfg = 0; site_exact(1)->type = 14; }, {14, 4}, true,
         "11 T 0(17 18 19 22 20 T 51 52 53 54)"},
        {"marked sites, none listed directly", [] { wld_menu_cfg = 2; wld_mkr_mis = 0; }, {9, 9}, false,
         "11 98x T 0(17 18 19 22 20 T 51+ 52 53 54)"},
        {"marked sites, none listed, two marked",
         [] { wld_menu_cfg = 2; wld_mkr_mis = 0; site_exact(2)->flags |= sf_marked; site_exact(5)->flags |= sf_marked; },
         {9, 9}, false, "11 98 T 0(17 18 19 22 20 T 51+ 52 53 54)"},
        {"explored lists, none directly", [] { wld_menu_cfg = 8; wld_exp_mis = 0; }, {9, 9}, false,
         "11 T 0(98) 0(98) 0(98) 0(98) T 0(17 18 19 22 20 T 51 52 53+ 54)"},
        {"party items only", [] { wld_menu_cfg = 0x10; }, {9, 9}, false, "11 T 0(17 18 19 22 20 T 51 52 53 54+) 12 13"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        r.set();
        EXPECT_EQ(build(r.cell, r.with_site ? site_exact(1) : nullptr), r.want);
        // Every caption has its text (no raw key, nothing empty).
        for (li_t* it : ui_menu()->items)
            if (!(it->flags & lif_sep))
                EXPECT_EQ(caption(it).find("s_"), std::string::npos) << caption(it);
        wld_travel_path.clear();
        time_speed = 0;
        world_kind = wk_generated;
        wld_menu_cfg = 30;
        wld_mkr_mis = 10;
        wld_exp_mis = 10;
        for (wsite_t* s : sites_all())
            s->flags &= ~sf_marked;
        site_exact(1)->type = st_cpt;
    }
}

TEST_F(WldCmds, CaptionsOfTheLists)
{
    wld_tvl_lmt = 0;
    build({9, 9});
    EXPECT_EQ(caption(item(wc_here)), "Travel here");
    wld_tvl_lmt = 3;
    build({9, 9});
    EXPECT_NE(caption(item(wc_here)), "Travel here") << "the estimate follows";
    EXPECT_EQ(caption(item(wc_here)).rfind("Travel here ", 0), 0u);

    // Nearest: capital, city, village, dungeon, each the nearest explored one.
    build({9, 9});
    std::vector<const wsite_t*> nearest;
    for (li_t* it : ui_menu()->items)
        if (it->value == wc_site)
            nearest.push_back(static_cast<const wsite_t*>(it->data));
    EXPECT_EQ(nearest, (std::vector<const wsite_t*>{cpt, cty, vlg, dgn})) << "Farhold is unexplored";

    // Explored submenus: the type name with the count; icons; a kind with none is disabled.
    wld_menu_cfg = 8;
    dgn->type = st_vlg;
    build({9, 9});
    std::vector<std::string> subs;
    for (li_t* it : ui_menu()->items)
        if (it->icon)
            subs.push_back(caption(it) + (it->disabled() ? " x" : "") + (it->icon ? " i" : ""));
    EXPECT_EQ(subs, (std::vector<std::string>{"Capital (1) i", "City (1) i", "Village (2) i", "Dungeon (0) x i"}));
}

// With 12 marked sites and 10 listed the section ends with "all" counting 12, which offers 12.
TEST_F(WldCmds, TwelveMarkedTenListed)
{
    for (int32_t i = 0; i < 7; ++i)
        site_create({1 + i, 18}, st_vlg, 0, str_fmt(u"Hamlet %d", i));
    for (wsite_t* s : sites_all())
        s->flags |= sf_marked;
    ASSERT_EQ(sites_all().size(), 12u);
    wld_menu_cfg = 2;
    EXPECT_EQ(build({9, 9}), "11 T 99 99 99 99 99 99 99 99 99 99 98 T 0(17 18 19 22 20 T 51+ 52 53 54)");
    li_t* all = item(wc_list);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(caption(all), "All (12)...");
    EXPECT_EQ(static_cast<const site_list_t*>(all->data)->size(), 12u);
}

TEST_F(WldCmds, ChosenItems)
{
    wld_scene();  // the view centring and the blink use the scene
    // Marks.
    build({14, 4}, cpt);
    cmds->act(item(wc_mark));
    EXPECT_TRUE(cpt->flags & sf_marked);
    build({14, 4}, cpt);
    cmds->act(item(wc_unmark));
    EXPECT_FALSE(cpt->flags & sf_marked);

    // Clearing every mark asks first: declined keeps them, accepted clears them.
    cpt->flags |= sf_marked;
    vlg->flags |= sf_marked;
    build({9, 9});
    answer = modal_cancel;
    cmds->act(item(wc_mrk_clr));
    EXPECT_TRUE((cpt->flags & sf_marked) && (vlg->flags & sf_marked));
    answer = modal_ok;
    cmds->act(item(wc_mrk_clr));
    EXPECT_FALSE((cpt->flags | vlg->flags) & sf_marked);

    // Section switches flip their bits.
    for (int32_t id : {wc_show_mrk, wc_show_ner, wc_show_exp, wc_show_oth}) {
        const int32_t before = wld_menu_cfg;
        build({9, 9});
        cmds->act(item(id));
        EXPECT_EQ(wld_menu_cfg, before ^ (1 << (id - 50))) << id;
    }
    wld_menu_cfg = 30;

    // Pause and resume.
    wld_travel_path = {{9, 8}, {10, 8}};
    time_speed = 2;
    last_time_speed = 2;
    build({9, 9});
    cmds->act(item(wc_pause));
    EXPECT_EQ(time_speed, 0);
    build({9, 9});
    cmds->act(item(wc_resume));
    EXPECT_EQ(time_speed, 2);
    wld_travel_reset();

    // Travel here and to a listed site, with the watch on.
    build({12, 9});
    cmds->act(item(wc_here));
    ASSERT_FALSE(wld_travel_path.empty());
    EXPECT_EQ(wld_travel_path.back(), (pt_t{12, 9}));
    EXPECT_TRUE(wld_travel_watch);
    wld_travel_reset();
    build({9, 9});
    cmds->act(item(wc_site));
    ASSERT_FALSE(wld_travel_path.empty());
    EXPECT_EQ(wld_travel_path.back(), (pt_t{cpt->x, cpt->y})) << "the nearest capital";
    wld_travel_reset();

    // Overloaded: refused with the notice.
    pty_load() = {.load = 900, .cap = 100};
    notices.clear();
    build({12, 9});
    cmds->act(item(wc_here));
    EXPECT_TRUE(wld_travel_path.empty());
    EXPECT_EQ(notices, std::vector<std::string>{"overloaded"});
    pty_load() = {};

    // The view on the party.
    wld_view().scroll_x_to(0);
    plyr_wld_pty().pt = {28, 18};
    build({9, 9});
    cmds->act(item(wc_vp_pty));
    EXPECT_GT(wld_view().scroll_x, 0);
}

TEST_F(WldCmds, NumberBoxesKeepTheirRanges)
{
    struct row_t {
        int32_t id;
        int32_t* value;
        int32_t hi;
    };
    const row_t rows[] = {{wc_mrk_max, &wld_mkr_mis, 50}, {wc_exp_max, &wld_exp_mis, 50}, {wc_tvl_max, &wld_tvl_lmt, 10},
                          {wc_tvl_chk, &wld_tvl_chk, 8}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.id);
        // The box opens on the value; the test moves its track bar to the top and confirms.
        app_hooks().layout = [&] {
            wnd_t* top = modal_top();
            if (top == nullptr || ++frames > 300)
                return;
            if (auto* d = dynamic_cast<a_dlg_t*>(top)) {
                EXPECT_EQ(d->trk->max(), r.hi);
                d->trk->set_value(d->trk->hi);
            }
            end_modal(modal_ok);
        };
        build({9, 9});
        *r.value = 1;
        cmds->act(item(r.id));
        EXPECT_EQ(*r.value, r.hi);
    }
}

}  // namespace wld_cmds_test
