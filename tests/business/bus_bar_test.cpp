// The town's business icon bar, the business marks on the world map and the specialist notices:
// each icon's mark-up and badges, the icon size and how many icons fit, the map marks of a site,
// the notice texts; then the bar itself over a headless town: which businesses it shows by the
// options, where it stands, and where its clicks go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/ini.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_bar.h"
#include "business/bus_opts.h"
#include "business/bus_ui.h"
#include "gui/bar.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "gui/wnd_held.h"
#include "maps/map_vp.h"
#include "scenes/town_fixture.h"
#include "scenes/wld_draw.h"
#include "story/gen_quests.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "support/hook_census_gen.h"
#include "bus_fixture.h"
#include "world/wmap.h"

namespace bus_bar_test {

std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// ---- The pieces, without a screen ----

class BusBarText : public BusTest {};

// One business's flags and counters, its specialists state, and the mark-up its icon must be.
struct icon_row_t {
    const char* what;
    int32_t flags, sz, ups, upms;
    bool manager;
    int32_t spc_state, size;
    const char* want;
};

TEST_F(BusBarText, IconsCarryTheirBadgesByState)
{
    add_type(11, 1, 1, 1);
    const std::vector<icon_row_t> rows{
        {"operating, nothing to say", 0, 0, 0, 0, true, 2, 32, "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16>"},
        {"two months since the upgrade", 0, 0, 0, 2, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16>"},
        {"three months: may upgrade", 0, 0, 0, 3, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/_s_0_up bg=ico/_io_16>"},
        {"size 1 with 10 points grows instead", 0, 0, 10, 3, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_sz bg=ico/_io_16>"},
        {"size 1 with 9 points", 0, 0, 9, 0, true, 2, 32, "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16>"},
        {"size 2 with 29 points upgrades", 0, 2, 29, 3, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/_s_0_up bg=ico/_io_16>"},
        {"size 2 with 30 points grows", 0, 2, 30, 3, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_sz bg=ico/_io_16>"},
        {"size 3 never grows", 0, 3, 90, 0, true, 2, 32, "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16>"},
        {"stopped: status only", bus_f_stp, 0, 10, 3, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_stp bg=ico/_io_16>"},
        {"in preparation", bus_f_rdy, 0, 10, 3, true, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_rdy bg=ico/_io_16>"},
        {"no manager", 0, 0, 10, 3, false, 2, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_nou bg=ico/_io_16>"},
        {"closed with a manager: the status before the growth", bus_f_brk, 0, 10, 0, true, 1, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_brk bg=ico/_io_16>"
         "<ico=ico/bus_sz bg=ico/_io_16>"},
        {"closed before stopped", bus_f_brk | bus_f_stp, 0, 0, 0, true, 1, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/bus_brk bg=ico/_io_16>"},
        {"a candidate for a free slot", 0, 0, 0, 0, true, 5, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/_s_add bg=ico/_io_16>"},
        {"a vacant slot", 0, 0, 0, 0, true, 4, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/pc_vac bg=ico/_io_16>"},
        {"a better candidate", 0, 0, 0, 0, true, 3, 32,
         "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16><ico=ico/rk bg=ico/_io_16>"},
        {"no slots", 0, 0, 0, 0, true, 1, 32, "<ico32=ico/bus_11 bg=ico/_io_32 float><float=y x=r16>"},
        {"all three badges in order, 64 pixels", bus_f_stp, 0, 0, 0, true, 3, 64,
         "<ico64=ico/bus_11 bg=ico/_io_64 float><float=y x=r16><ico=ico/bus_stp bg=ico/_io_16>"
         "<ico=ico/rk bg=ico/_io_16>"},
        {"growth and specialists, 48 pixels", 0, 2, 30, 0, true, 5, 48,
         "<ico48=ico/bus_11 bg=ico/_io_48 float><float=y x=r16><ico=ico/bus_sz bg=ico/_io_16>"
         "<ico=ico/_s_add bg=ico/_io_16>"},
    };
    for (const icon_row_t& r : rows) {
        bus_t& b = add_bus(11);
        b.flags = r.flags;
        b.sz = r.sz;
        b.ups = r.ups;
        b.upms = r.upms;
        if (!r.manager)
            b.uid = 0;
        EXPECT_EQ(u8s(bus_bar_icon_text(b, r.size, r.spc_state)), r.want) << r.what;
    }
}

TEST_F(BusBarText, IconSizeFollowsTheSizeBits)
{
    const std::vector<std::pair<int32_t, int32_t>> rows{
        {0, 32}, {0x400000, 32}, {0x200000, 48}, {0x100000, 64}, {0x300000, 64}, {0x3E10ECFE, 64}};
    for (const auto& [cfg, size] : rows)
        EXPECT_EQ(bus_bar_ico_size(cfg), size) << std::hex << cfg;
}

TEST_F(BusBarText, TheBarNeverHoldsANegativeCount)
{
    // The room is the screen height less 200 for the panels above and below, less 16.
    struct row_t {
        int32_t h, size, want;
    };
    const std::vector<row_t> rows{
        {800, 32, 18}, {800, 64, 9},  {1080, 48, 18}, {248, 32, 1},       {247, 32, 0},
        {216, 32, 0},  {100, 64, 0},  {0, 48, 0},     {INT32_MIN, 32, 0}, {INT32_MAX, 32, 67108857},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(bus_bar_fit(r.h, r.size), r.want) << r.h << " high, icons of " << r.size;
}

TEST_F(BusBarText, ASiteDrawsFourMarksThenTheDots)
{
    for (int32_t t = 11; t <= 17; ++t)
        add_type(t, 1, 1, 1);
    // Types 11..16 at site 7 in list order, with one business elsewhere among them.
    for (int32_t t : {11, 12, 17, 13, 14, 15, 16}) {
        bus_t& b = add_bus(t);
        b.loc = t == 17 ? 8 : 7;
    }
    bus_cfg = bus_cfg_map;
    rect_t r{100, 50, 32, 32};
    std::vector<std::string> names;
    std::vector<int32_t> xs;
    for (const bus_map_ico_t& m : bus_site_marks(7, r)) {
        names.push_back(u8s(m.name));
        xs.push_back(m.r.x);
        EXPECT_EQ(m.r.y, 50);
        EXPECT_EQ(m.r.w, 32);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ico/_io_32", "ico/bus_11", "ico/_io_32", "ico/bus_12", "ico/_io_32",
                                               "ico/bus_13", "ico/_io_32", "ico/bus_14", "ico/_s_dots"}));
    EXPECT_EQ(xs, (std::vector<int32_t>{100, 100, 132, 132, 164, 164, 196, 196, 228}));
    EXPECT_EQ(r.x, 260) << "the rectangle moves past the dots";

    // Exactly four: no dots. The other site: one mark. Option off: nothing, the rectangle stays.
    buss.erase(buss.begin() + 5, buss.end());
    rect_t four{0, 0, 16, 16};
    EXPECT_EQ(bus_site_marks(7, four).size(), 8u);
    EXPECT_EQ(four.x, 64);
    rect_t other{0, 0, 16, 16};
    EXPECT_EQ(bus_site_marks(8, other).size(), 2u);
    rect_t none{0, 0, 16, 16};
    EXPECT_TRUE(bus_site_marks(9, none).empty());
    bus_cfg = 0x3E10ECFE & ~bus_cfg_map;
    rect_t off{0, 0, 16, 16};
    EXPECT_TRUE(bus_site_marks(7, off).empty());
    EXPECT_EQ(off.x, 0);
}

TEST_F(BusBarText, SpecialistNoticesForStatesFiveAndThree)
{
    add_type(11, 1, 1, 2);
    bus_t& b = add_bus(11);
    b.ups = 20;  // size 2 from 20 points: 2 slots in the business skill, 6 in all
    b.spcs = {4, 9};
    struct row_t {
        int32_t state;
        const char* want;
    };
    const std::vector<row_t> rows{{5, "Specialists (2/6)<ico=ico/_s_add>"}, {3, "Specialists (2/6)<ico=ico/rk>"},
                                  {4, ""}, {2, ""}, {1, ""}, {0, ""}};
    for (const row_t& r : rows)
        EXPECT_EQ(u8s(bus_spc_notice_text(b, r.state)), r.want) << "state " << r.state;
}

TEST_F(BusBarText, NoNoticesWhileTheOptionIsOff)
{
    add_type(11, 1, 1, 1);
    add_bus(11).ups = 5;
    bus_cfg = 0x3E10ECFE & ~bus_cfg_spcs;
    bus_town_spc_notices();
    EXPECT_TRUE(logs.empty());
}

// ---- The bar over a headless town ----

class BusBarTown : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        adv2_ = world_kind;
        world_kind = wk_generated;
        wld_map().resize({40, 24}, 1);
        cfg_ = bus_cfg;
        dirty_ = bus_list_dirty;
        last_ = last_bus_id;
        rev_ = gen_quest_st().rev;
        col_ = pnl_col_x;
        bottom_ = pnl_bottom;
        buss.clear();
        bus_bar_bind();
        here = &town(st_cty, 5000, 300, 0);
        there = site_create({20, 14}, st_vlg, 0, Str(u"Brook"));
        show_ground_scene_t::activate();
        ASSERT_TRUE(enter_town(*here));
        ASSERT_EQ(scene_kind, 4);
    }
    void TearDown() override
    {
        bus_bar_destroy();
        buss.clear();
        last_bus_id = last_;
        bus_list_dirty = dirty_;
        bus_cfg = cfg_;
        gen_quest_st().rev = rev_;
        pnl_col_x = col_;
        pnl_bottom = bottom_;
        wld_map().resize({0, 0}, 0);
        world_kind = world_kind_t(adv2_);
        TownFixture::TearDown();
    }
    // A business of a type at a site, marked or not.
    bus_t& add(int32_t type, int32_t site, bool marked)
    {
        bus_t& b = bus_new();
        b.t = type;
        b.loc = site;
        if (marked)
            b.flags |= bus_f_mrk;
        return b;
    }
    // One frame of the layout as the frame's hook lays it out.
    void frame()
    {
        pnl_col_x = 104;
        pnl_bottom = ui_screen_size().h - 64 - 8;
        bus_bar_frame();
    }
    static std::vector<int32_t> values(const bar_t& b)
    {
        std::vector<int32_t> v;
        for (const li_t* it : b.items)
            v.push_back(it->value);
        return v;
    }

    wsite_t* here = nullptr;
    wsite_t* there = nullptr;

private:
    int adv2_ = 0;
    int32_t cfg_ = 0, last_ = 0, rev_ = 0, col_ = 0, bottom_ = 0;
    bool dirty_ = false;
};

TEST_F(BusBarTown, ShowsTheBusinessesTheOptionsAskFor)
{
    const int32_t a = add(11, here->id, false).id;
    const int32_t b = add(12, there->id, true).id;
    const int32_t c = add(13, there->id, false).id;
    const int32_t d = add(14, here->id, true).id;
    struct row_t {
        const char* what;
        int32_t cfg;
        std::vector<int32_t> want;
        int32_t size;
    };
    const std::vector<row_t> rows{
        {"all", 0x1000, {a, b, c, d}, 32},
        {"all wins over the others", 0x1000 | 0x400 | 0x800, {a, b, c, d}, 32},
        {"this site's, 64 pixels", 0x400 | 0x100000, {a, d}, 64},
        {"marked, 48 pixels", 0x800 | 0x200000, {b, d}, 48},
        {"this site's or marked", 0x400 | 0x800 | 0x400000, {a, b, d}, 32},
        {"none asked for", 0x100000, {}, 0},
    };
    for (const row_t& r : rows) {
        bus_cfg = r.cfg;
        bus_list_dirty = true;
        const int32_t rev = gen_quest_st().rev;
        frame();
        EXPECT_FALSE(bus_list_dirty) << r.what;
        EXPECT_NE(gen_quest_st().rev, rev) << r.what << ": the quest bar right of it is placed again";
        bar_t* bar = bus_bar();
        ASSERT_NE(bar, nullptr) << r.what;
        if (r.want.empty()) {
            EXPECT_FALSE(bar->shown()) << r.what;
            EXPECT_EQ(pnl_col_x, 104) << r.what << ": a hidden bar takes no room";
            continue;
        }
        ASSERT_TRUE(bar->shown()) << r.what;
        EXPECT_EQ(values(*bar), r.want) << r.what;
        EXPECT_EQ(u8s(bar->items[0]->tip), "#bus_" + std::to_string(r.want[0])) << r.what;
        EXPECT_NE(u8s(bar->items[0]->caption()).find("<ico" + std::to_string(r.size) + "="), std::string::npos)
            << r.what;
        // A column of the icons standing on the layout point; the next bar starts 8 to its right.
        EXPECT_EQ(bar->w, r.size) << r.what;
        EXPECT_EQ(bar->h, r.size * int32_t(r.want.size())) << r.what;
        EXPECT_EQ(bar->x, 104) << r.what;
        EXPECT_EQ(bar->y + bar->h, ui_screen_size().h - 72) << r.what;
        EXPECT_EQ(pnl_col_x, 104 + r.size + 8) << r.what;
    }
    // Twelve businesses of 64 pixels on the kit's screen, 848 high: (848 - 200 - 16) / 64 = 9 fit.
    for (int32_t i = 0; i < 8; ++i)
        add(15, there->id, false);
    bus_cfg = 0x1000 | 0x100000;
    bus_list_dirty = true;
    frame();
    ASSERT_EQ(ui_screen_size().h, 848);
    const std::vector<int32_t> shown = values(*bus_bar());
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(std::vector<int32_t>(shown.begin(), shown.begin() + 4), (std::vector<int32_t>{a, b, c, d}))
        << "the first in list order";
    EXPECT_EQ(bus_bar()->y, 848 - 72 - 9 * 64);
    // Drawn over the town with its badges (saved when OMBRATH_FRAME_DIR is set).
    bus_by_id(a).upms = 3;
    bus_by_id(c).flags |= bus_f_stp;
    bus_cfg = 0x1000 | 0x100000;
    bus_list_dirty = true;
    frame();
    town_scene().refresh_hover();
    clear_screen(0xFF000000);
    town_scene().draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("bus_bar_town.png");
}

// A new window given the destroyed bar's address is never taken for the bar: the next frame makes
// a bar of its own and leaves the newcomer alone.
TEST_F(BusBarTown, ADestroyedBarIsNotTakenForANewWindowAtItsAddress)
{
    bus_cfg = 0x1000;
    add(11, here->id, false);
    frame();
    bar_t* old = bus_bar();
    ASSERT_NE(old, nullptr);
    ui_wnd_reuse_next(old);
    ui_destroy_wnd(old);
    wnd_t* stranger = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(stranger, static_cast<wnd_t*>(old)) << "the new window takes the freed address";
    EXPECT_EQ(bus_bar(), nullptr);
    frame();
    ASSERT_NE(bus_bar(), nullptr) << "a bar of its own";
    EXPECT_NE(static_cast<wnd_t*>(bus_bar()), stranger);
    EXPECT_EQ(bus_bar()->items.size(), 1u);
    ui_destroy_wnd(stranger);
}

TEST_F(BusBarTown, NothingAtThisTownHidesTheBar)
{
    add(11, there->id, false);
    add(12, there->id, false);
    bus_cfg = 0x400;
    frame();
    ASSERT_NE(bus_bar(), nullptr);
    EXPECT_FALSE(bus_bar()->shown());
    EXPECT_EQ(pnl_col_x, 104);
    // An option change rebuilds it; back on the world map the town's bar goes, even with every
    // business asked for.
    bus_cfg = 0x1000;
    frame();
    EXPECT_FALSE(bus_bar()->shown()) << "the options menu marks the list changed";
    bus_list_dirty = true;
    frame();
    EXPECT_TRUE(bus_bar()->shown());
    show_ground_scene_t::activate();
    scene_kind = 1;
    frame();
    EXPECT_FALSE(bus_bar()->shown());
}

TEST_F(BusBarTown, OutsideTheGeneratedWorldNothingIsMade)
{
    add(11, here->id, false);
    bus_cfg = 0x1000;
    bus_list_dirty = true;
    world_kind = wk_fixed;
    frame();
    EXPECT_EQ(bus_bar(), nullptr);
    EXPECT_TRUE(bus_list_dirty) << "the change waits for the generated world";
    EXPECT_EQ(pnl_col_x, 104);
    // Made in the generated world, then hidden when the game goes back to the main menu.
    world_kind = wk_generated;
    frame();
    ASSERT_NE(bus_bar(), nullptr);
    EXPECT_TRUE(bus_bar()->shown());
    game_mode = gm_main_menu;
    frame();
    EXPECT_FALSE(bus_bar()->shown());
    EXPECT_EQ(pnl_col_x, 104);
}

TEST_F(BusBarTown, ClicksOpenTheMenuAndTheDialog)
{
    add(11, here->id, false);
    const int32_t second = add(12, here->id, false).id;
    bus_cfg = 0x1000 | 0x200000;
    frame();
    bar_t* bar = bus_bar();
    ASSERT_TRUE(bar && bar->shown());
    struct menu_t {
        rect_t at;
        int32_t mode, id;
    };
    std::vector<menu_t> menus;
    int dlgs = 0;
    bus_bar_hooks().menu = [&](const rect_t& at, int32_t mode, bus_t& b) { menus.push_back({at, mode, b.id}); };
    bus_bar_hooks().dlg = [&] { ++dlgs; };
    // A player's click: the mouse over the second icon, the left button pressed and released.
    const rect_t r = bar->item_rect(1);
    const pt_t p{r.x + r.w / 2, r.y + r.h / 2};
    mouse_to(p.x, p.y);
    set_mouse_logical_pos(p);
    track_hover();
    press();
    EXPECT_TRUE(menus.empty()) << "the press alone opens nothing";
    release();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].id, second);
    EXPECT_EQ(menus[0].mode, 2);
    EXPECT_EQ(menus[0].at, bar->item_rect(1));
    EXPECT_EQ(menus[0].at.y, bar->y + 48) << "the second icon of 48 pixels";
    EXPECT_EQ(dlgs, 0);
    bar->notify({UI_RCLICK, bar->x + 4, bar->y + 4});
    EXPECT_EQ(dlgs, 1);
    // The same messages from another window are not the bar's; other codes are not handled.
    bar_t* other = ui_new_sel_bar(false, 32, &ui_desktop_wnd(), 0, nullptr);
    EXPECT_FALSE(bus_bar_notify({UI_ITEM_CLICK_EX, 0, second, 0, 0}, other));
    EXPECT_FALSE(bus_bar_notify({UI_RCLICK, 0, 0}, other));
    EXPECT_FALSE(bus_bar_notify({UI_COMMAND, 0, 0}, bar));
    ui_destroy_wnd(other);
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_EQ(dlgs, 1);
    // A business sold while the bar still shows it opens nothing.
    buss.clear();
    bar->click_item(0, 0);
    EXPECT_EQ(menus.size(), 1u);
    bus_bar_hooks() = {};
}

// The bar's seams empty: a click on an icon opens that business's own command menu, a right click
// the businesses dialog; each is read in its second frame and closed.
TEST_F(BusBarTown, ClicksOpenTheBusinessMenuAndTheBusinessesDialogThemselves)
{
    hook_state_guard_t hooks;
    bus_bar_hooks() = {};
    // The dialog's help was seen before: the dialog opens at once.
    const int32_t help_seen = get_config().get_int(u"s_buss", 0, u"Main");
    get_config().set_int(u"s_buss", 1, u"Main");
    add(11, here->id, false).n = Str(u"Anvil");
    bus_cfg = 0x1000 | 0x200000;
    frame();
    bar_t* bar = bus_bar();
    ASSERT_TRUE(bar && bar->shown());
    std::vector<std::string> seen;
    int frames = 0;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (!top)
            return;
        if (++frames > 200) {
            seen.push_back("never settled");
            end_modal(modal_cancel);
            return;
        }
        if (frames < 2)
            return;
        frames = 0;
        if (auto* m = dynamic_cast<menu_t*>(top)) {
            std::string items;
            for (const li_t* it : m->items)
                items += u8(it->caption()) + "|";
            seen.push_back("menu " + items);
            m->chosen = nullptr;
            end_modal(1);
            return;
        }
        const auto* d = dynamic_cast<dlg2_t*>(top);
        seen.push_back("dialog " + (d ? u8(d->title_text) : std::string()));
        end_modal(modal_cancel);
    };
    const rect_t r = bar->item_rect(0);
    const pt_t p{r.x + r.w / 2, r.y + r.h / 2};
    mouse_to(p.x, p.y);
    set_mouse_logical_pos(p);
    track_hover();
    press();
    release();
    bar->notify({UI_RCLICK, bar->x + 4, bar->y + 4});
    app_hooks().layout = nullptr;
    ui_menu()->delete_items();
    get_config().set_int(u"s_buss", help_seen, u"Main");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].rfind("menu ", 0), 0u) << seen[0];
    EXPECT_NE(seen[0].find("|" + u8(get_text(u"s_rename").n) + "|"), std::string::npos) << seen[0];
    EXPECT_EQ(seen[1], "dialog " + u8(get_text(u"s_buss").n));
}

TEST_F(BusBarTown, TheMapMarksStandOnTheLineBelowTheServiceRow)
{
    std::vector<std::pair<int32_t, rect_t>> got;
    wld_draw_hooks().bus_site_icons = [&](int32_t site, rect_t& r) { got.push_back({site, r}); };
    const int32_t tile = wld_view().tile;
    for (const auto& [t, sz] : std::vector<std::pair<int32_t, int32_t>>{{96, 32}, {40, 20}}) {
        wld_view().tile = t;
        got.clear();
        wld_screen_layer().site_name(*there, {200, 100, 2 * t, 2 * t}, 258);
        ASSERT_EQ(got.size(), 1u) << "tile " << t;
        EXPECT_EQ(got[0].first, there->id);
        EXPECT_EQ(got[0].second, (rect_t{200, 100 + 2 * t + sz, sz, sz})) << "tile " << t;
    }
    wld_view().tile = tile;
}

// ---- Specialist notices on entering a town, over the bundled business types ----

class BusBarNotices : public BusBarTown {
protected:
    void SetUp() override
    {
        BusBarTown::SetUp();
        db_ = bus_db();
        load_business_types();
        npcs_reset();
        npc_tbl_clear();
        log_ = msg_log_hook();
        msg_log_hook() = [this](const Str& line) { logs.push_back(u8s(line)); };
    }
    void TearDown() override
    {
        msg_log_hook() = log_;
        buss.clear();
        npcs_reset();
        npcs_del_units();
        npc_tbl_clear();
        bus_db() = db_;
        BusBarTown::TearDown();
    }
    // A professional follower of a skill and level.
    static int32_t fol(int32_t skl, int32_t lv)
    {
        const int32_t id = ++last_npc_id;
        npc_tbl.resize(size_t(id) + 1);
        npc_rec_t& f = npc_tbl[size_t(id)];
        f.id = id;
        f.cls = npc_cls_prof;
        f.skl = skl;
        f.lv = lv;
        f.race = 1;
        f.seed = id * 7919;
        f.name = Str(u"Fol");
        return id;
    }

    std::vector<std::string> logs;

private:
    bus_db_t db_;
    std::function<void(const Str&)> log_;
};

TEST_F(BusBarNotices, EnteringATownNotesFreeSlotsAndBetterCandidates)
{
    // Bundled types: the inn (13) runs on innkeeping (3051), the market stall (11) on shopkeeping.
    constexpr int32_t inn = 13, stall = 11, skl_inn = 3051;
    const int32_t employed = fol(skl_inn, 5), better = fol(skl_inn, 10);
    npcs = {better};
    const auto add_at = [&](int32_t t, int32_t ups, std::vector<int32_t> spcs) -> bus_t& {
        bus_t& b = add(t, here->id, false);
        b.ups = ups;
        b.spcs = std::move(spcs);
        return b;
    };
    add_at(inn, 5, {});           // a free slot and a candidate: state 5
    add_at(inn, 5, {employed});   // the slot taken by a weaker one: state 3
    add_at(inn, 4, {});           // no slots yet: state 1
    add_at(stall, 5, {});         // no candidate of its trades: state 4
    bus_cfg = bus_cfg_spcs;
    town_hooks().bus_spc_notices(*here);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("Specialists (0/3)<ico=ico/_s_add>"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("Specialists (1/3)<ico=ico/rk>"), std::string::npos) << logs[1];
    logs.clear();
    bus_cfg = 0x3E10ECFE & ~bus_cfg_spcs;
    town_hooks().bus_spc_notices(*here);
    EXPECT_TRUE(logs.empty());
}

}  // namespace bus_bar_test
