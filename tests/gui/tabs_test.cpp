// Tabs: resolve_index over strips drawn as rows of letters, select_by, the page switches of both
// tab controls with their notification orders, silent switching while not live, the strip's
// caption colours and the factories.
#include "gui/dlg.h"
#include "gui/tabs.h"
#include "wnd_kit.h"

namespace {

// Drives the two tab controls and the bare tab strip through real clicks and direct calls, then
// checks the current index, page visibility, caption colours and notifications. The fixture's
// owner window is made once per test and shared by the controls built under it; its script turns
// their messages into strings that tests compare as an ordered list. One control makes a page
// window when its tab is first shown, the other makes it in add_page. Clicks aim at item
// rectangles, so tests lay out and refresh a control before clicking.
class TabsKit : public WndKit {
protected:
    // A row tab control from a row like "a h D a d": a plain, h hidden, d disabled; the upper-case
    // tab is the current one.
    _tab_ctrl2_t* from_row(const std::string& row)
    {
        _tab_ctrl2_t* tc = ui_new_tab_ctrl2(owner(), 4);
        // Stays -1 when the row has no upper-case letter, so "a a a" ends with no current tab and
        // code -99 resolves to -1 there.
        int32_t current = -1;
        for (char ch : row) {
            if (ch == ' ')
                continue;
            tc->add_page(Str(u"tab"), nullptr, nullptr);
            li_t* it = tc->tab_item(tc->page_count() - 1);
            const char lo = char(std::tolower(ch));
            if (lo == 'h')
                it->flags |= lif_hidden;
            if (lo == 'd')
                it->flags |= lif_disabled;
            // Case marks the current tab independently of its kind: 'D' is both disabled and
            // current.
            if (ch != lo)
                current = tc->page_count() - 1;
        }
        // Selecting from code is not refused for a disabled tab: in "a h D a d" the current index
        // becomes 2, which the -99 row relies on.
        tc->select_page(current);
        return tc;
    }
    kit_wnd_t* owner()
    {
        // Made on first use and then reused, so repeated owner() calls within a test put their
        // controls under the same parent.
        if (!owner_) {
            owner_ = make("owner", nullptr, {0, 0, 1000, 600});
            owner_->script = [this](kit_wnd_t&, const ui_msg_t& m, wnd_t* sender) {
                // The code range also spans messages unrelated to tabs, so those are cut out by
                // number. The cast then drops messages whose sender is not a tab control,
                // including a null sender.
                if (m.code >= UI_SEL_CHG && m.code <= UI_TAB_LAYOUT && m.code != UI_VALUE_CHG &&
                    (m.code < UI_CHECK || m.code > UI_MENU_CMD) && dynamic_cast<tab_ctrl_t*>(sender))
                    heard.push_back(kit_hex(m.code) + " " + std::to_string(m.a1) + " " + std::to_string(m.a2));
                return false;
            };
        }
        return owner_;
    }
    // Clicks tab i of a strip; a frame update between move and press lets the strip track hover.
    void click_tab(lv_t* s, int32_t i)
    {
        const rect_t r = s->item_rect(i);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        wnd_tree().update_tree(&ui_desktop_wnd());
        press();
        release();
    }
    kit_wnd_t* owner_ = nullptr;
    std::vector<std::string> heard;  // tab notifications: "A02F prev new" ("A035 index page" pages as pointers)
};

TEST_F(TabsKit, ResolveIndexForEveryCode)
{
    struct row {
        const char* tabs;
        int32_t code, want;
    };
    // Codes from 0 up are plain indexes, and one past the end gives -1. The relative codes do not
    // wrap: "a a A" with -95 finds nothing after index 2. Skipping hidden tabs and skipping
    // disabled tabs are separate filters. In "a h D a d", -92 steps back from 2 over the hidden
    // tab 1 to 0, while -88 stops at 1 because hidden tabs still count there.
    const row rows[] = {
        {"a h D a d", 3, 3},    {"a h D a d", 5, -1},   {"a h D a d", -99, 2},  {"a h D a d", -98, 0},
        {"a h D a d", -97, 4},  {"a h D a d", -96, 1},  {"a h D a d", -95, 3},  {"a h D a d", -94, 0},
        {"a h D a d", -93, 4},  {"a h D a d", -92, 0},  {"a h D a d", -91, 3},  {"a h D a d", -90, 0},
        {"a h D a d", -89, 3},  {"a h D a d", -88, 1},  {"a h D a d", -87, 3},  {"a h D a d", -100, -1},
        {"a h D a d", -86, -1},
        {"h d A h d", -94, 1},  {"h d A h d", -93, 4},  {"h d A h d", -91, 4},  {"h d A h d", -90, 0},
        {"h d A h d", -89, 3},  {"h d A h d", -88, 0},  {"h d A h d", -87, 3},  {"h d A h d", -92, 1},
        {"a a A", -95, -1},     {"a a A", -91, -1},     {"a a A", -87, -1},     {"A a a", -96, -1},
        {"h h h", -94, -1},     {"d d d", -90, -1},     {"a a a", -99, -1},     {"", -98, -1},
        {"", -97, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "\"" << r.tabs << "\" code " << r.code);
        _tab_ctrl2_t* tc = from_row(r.tabs);
        EXPECT_EQ(tc->resolve_index(r.code), r.want);
        // Each row gets a fresh control; without this they would pile up under the shared owner.
        ui_destroy_wnd(tc);
    }
}

TEST_F(TabsKit, SelectByMovesOnlyWhenATabIsFound)
{
    _tab_ctrl2_t* tc = from_row("a a A");
    // The last tab is current, so there is no next one: the result is -1 and the selection stays
    // at 2.
    EXPECT_EQ(tc->select_by(tab_next), -1);
    EXPECT_EQ(tc->cur_page(), 2);
    EXPECT_EQ(tc->select_by(tab_first), 0);
    EXPECT_EQ(tc->cur_page(), 0);
    EXPECT_TRUE(tc->page_at(0)->shown());
    EXPECT_FALSE(tc->page_at(2)->shown());
    EXPECT_EQ(tc->page_at(3), nullptr);
    EXPECT_EQ(tc->page_at(-1), nullptr);
    EXPECT_EQ(tc->page_index(tc->page_at(1)), 1);
    EXPECT_EQ(tc->page_index(owner()), -1);
}

TEST_F(TabsKit, FirstShowOfAPageMakesItAndLaterShowsReuseIt)
{
    auto t = new_tab_ctrl();
    rect_t r{0, 0, 900, 500};
    ui_setup_wnd_ex(t.get(), tcx_row, 0, owner(), &r, 0, 0, nullptr);
    _tab_ctrl_t* tc = ui_create_reg(std::move(t));
    // This control returns null because the page window does not exist yet; only the tab has been
    // added.
    EXPECT_EQ(tc->add_page(Str(u"One"), nullptr, nullptr), nullptr);
    tc->add_page(Str(u"Two"), nullptr, nullptr);
    tc->layout();
    tc->refresh();
    std::vector<std::string> made;
    // Replaces the fixture's recorder, so heard stays empty here. The second argument is left out
    // because it can be a page pointer, which has no fixed value to compare.
    owner()->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t* sender) {
        if (sender == tc && m.code >= UI_SEL_CHG && m.code <= UI_TAB_LAYOUT && m.code != UI_VALUE_CHG &&
            (m.code < UI_CHECK || m.code > UI_MENU_CMD))
            made.push_back(kit_hex(m.code) + " " + std::to_string(m.a1));
        return false;
    };
    click_tab(tc->strip, 0);
    // A035 and A038 come only with the first show of a page. A02F comes last and carries the
    // previous index, -1 as nothing was selected.
    EXPECT_EQ(made, (std::vector<std::string>{"A035 0", "A038 0", "A037 0", "A02F -1"}));
    wnd_t* first = tc->page_at(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent, tc->body);
    EXPECT_EQ(tc->page_at(1), nullptr);
    click_tab(tc->strip, 1);
    EXPECT_FALSE(first->shown());
    // Drops the messages from making and showing page 1, so the next list holds the return to page
    // 0 alone.
    made.clear();
    click_tab(tc->strip, 0);
    // The page being left is reported first (A036 1), then the one shown, then the change.
    EXPECT_EQ(made, (std::vector<std::string>{"A036 1", "A037 0", "A02F 1"}));
    EXPECT_EQ(tc->page_at(0), first) << "made once";
    EXPECT_TRUE(first->shown());

    // An owner that unselects the strip: no page is shown, nothing is read out of range.
    made.clear();
    tc->strip->select(-1);
    EXPECT_EQ(tc->cur_page(), -1);
    EXPECT_FALSE(first->shown());
    // With no new page there is no A037, just the page left and the change from 0.
    EXPECT_EQ(made, (std::vector<std::string>{"A036 0", "A02F 0"}));
    owner()->script = nullptr;  // it refers to this test's locals
}

TEST_F(TabsKit, PagesOfTheSecondControlSwitchSilentlyUntilLive)
{
    _tab_ctrl2_t* tc = ui_new_tab_ctrl2(owner(), 4);
    EXPECT_EQ(tc->tab_w, 232);
    EXPECT_EQ(tc->tab_h, 48);
    std::vector<wnd_t*> pages;
    // Unlike the first control, add_page here returns the page window at once, so the test can
    // keep the pointers.
    for (const char16_t* c : {u"A", u"B", u"C", u"D"})
        pages.push_back(tc->add_page(Str(c), nullptr, nullptr));
    EXPECT_TRUE(pages[0]->has_style(ws_hidden)) << "pages start hidden";
    tc->select_page(2);
    EXPECT_TRUE(pages[2]->shown());
    EXPECT_EQ(tc->cur_page(), 2);
    EXPECT_TRUE(heard.empty()) << "no notification while building";
    // After these layout and refresh calls a page switch is reported, whereas select_page(2) above
    // was silent.
    owner()->layout();
    tc->layout();
    tc->refresh();
    click_tab(tc->strip, 1);
    EXPECT_TRUE(pages[1]->shown());
    EXPECT_FALSE(pages[2]->shown());
    EXPECT_EQ(heard, (std::vector<std::string>{"A02F 2 1"}));
    heard.clear();
    click_tab(tc->strip, 1);
    EXPECT_TRUE(heard.empty()) << "choosing the current tab again changes nothing";
    EXPECT_TRUE(pages[1]->shown());
    tc->enable_tab(3, false);
    click_tab(tc->strip, 3);
    EXPECT_EQ(tc->cur_page(), 1) << "a disabled tab is not chosen";
    EXPECT_TRUE(heard.empty());
    tc->clear_marks();
    EXPECT_EQ(tc->cur_page(), -1);
    EXPECT_FALSE(tc->tab_item(1)->marked());
    // Four tabs have indexes 0 to 3, so 4 is one past the end and yields null.
    EXPECT_EQ(tc->tab_item(4), nullptr);
}

TEST_F(TabsKit, TabStripShowsTheMarkedCaptionWhite)
{
    _tabs_t* tabs = ui_new_tabs(owner(), 0);
    for (const char16_t* c : {u"Alpha", u"Beta", u"Gamma"}) {
        Str s(c);
        tabs->add_tab(&s, nullptr);
    }
    // A null caption still adds a tab, which takes index 3; the "Delta" tab added later is
    // therefore index 4.
    tabs->add_tab(nullptr, nullptr);
    EXPECT_TRUE(tabs->item_at(3)->caption().empty());
    // Reads the first laid-out run of the caption, so use it on tabs that have text, not on the
    // empty tab 3.
    auto colour_of = [&](int32_t i) { return tabs->item_at(i)->txt.layout.runs.at(0).colour; };
    tabs->refresh();
    tabs->select(1);
    EXPECT_EQ(colour_of(1), 0xFFFFFFFFu);
    EXPECT_EQ(colour_of(0), tab_text_color);
    // Marked without a notification, then a modal start recolours.
    tabs->items[1]->flags &= ~lif_marked;
    // The mark and sel are moved together by hand so they agree; going through select() would
    // recolour at once and hide what the modal start does.
    tabs->items[2]->flags |= lif_marked;
    tabs->sel = 2;
    tabs->dispatch({UI_MODAL_START});
    EXPECT_EQ(colour_of(2), 0xFFFFFFFFu);
    EXPECT_EQ(colour_of(1), tab_text_color);
    // A later layout (a resize, a tab added) keeps the marked caption white.
    Str more(u"Delta");
    tabs->add_tab(&more, nullptr);
    tabs->refresh();
    EXPECT_EQ(colour_of(2), 0xFFFFFFFFu);
    EXPECT_EQ(colour_of(4), tab_text_color);
}

TEST_F(TabsKit, FactoriesAndBadCounts)
{
    _tab_ctrl2_t* none = ui_new_tab_ctrl2(owner(), 0);
    // A count of 0 gives the full 928, the same width that four tabs share at 232 each.
    EXPECT_EQ(none->tab_w, 928);
    wnd_t* page = add_icon_page(none, u"atk", Str(u"Attack"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spacing, 16);
    EXPECT_EQ(page->pad, (sides_t{16, 16, 16, 16}));
    EXPECT_EQ(none->tab_item(0)->caption(), Str(u"<m><ico32=ico/atk> <c=lbl>Attack"));
    auto t = new_tab_ctrl();
    ui_setup_wnd(t.get(), 0, owner(), nullptr, 0, 0, nullptr);
    _tab_ctrl_t* tc = ui_create_reg(std::move(t));
    // Null here does not mean failure: the tab is added, as the count of 1 shows, and its page is
    // not made yet.
    EXPECT_EQ(add_icon_page(tc, u"atk", Str(u"x")), nullptr);
    EXPECT_EQ(tc->page_count(), 1);
    _tabs_t* tabs = ui_new_tabs(owner(), 0);
    EXPECT_EQ(tabs->h, 48);
    EXPECT_EQ(tabs->item_w, 128);
    EXPECT_EQ(tabs->item_h, 32);
}

TEST_F(TabsKit, SceneLookDialogGetsATabStripInItsBar)
{
    auto f = std::make_unique<fdlg2_t>();
    // Set before ui_create_reg, since the strip is expected to exist as soon as that call returns.
    f->fflags = 3;
    rect_t r{0, 0, 1000, 700};
    ui_setup_wnd(f.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    fdlg2_t* d = ui_create_reg(std::move(f));
    // The cast gives null for a missing strip as well as for one of another type, and the
    // assertion below stops the test in both cases.
    auto* strip = dynamic_cast<_tabs_t*>(d->tabs);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->parent, d->extra_bar);
    EXPECT_TRUE(strip->has_style(ws_fill_h | ws_hgroup));
}

}  // namespace
