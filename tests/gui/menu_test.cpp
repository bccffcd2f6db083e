// Popup menus: building (separators, titles, closing submenus), runs driven frame by frame with the
// scripted mouse (choices under every result flag, submenus opening and closing with the hot item,
// dismissal, disabled items), placement at the screen edges, and window context menus.
#include <functional>

#include "gui/menu.h"
#include "wnd_kit.h"

namespace {

// The per-frame script of the menu's runs.
std::function<void(int frame)>& menu_script()
{
    // Kept behind a function rather than in the fixture because the update callbacks capture
    // nothing and need a place they can reach without a pointer to the test.
    static std::function<void(int)> f;
    return f;
}
// Counted before the script is called, so the first frame a script sees is 1.
int menu_frames = 0;

// Fixture for menus whose runs block the test body: the test stores a script, starts the run, and
// the script moves, clicks and inspects from inside it. Checks that need the menu open therefore
// sit in the script, or copy what they saw into locals that are compared once the run has
// returned.
class MenuTest : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        menu_frames = 0;
        menu_script() = nullptr;
    }
    void TearDown() override
    {
        // Scripts capture locals of the test body by reference, so none may stay callable after
        // the body has ended.
        menu_script() = nullptr;
        WndKit::TearDown();
    }
    // A fresh menu whose runs call the script once per frame and end by themselves after 30.
    menu_t* begin()
    {
        menu_t* m = ui_menu_begin(0, 320, 2);
        m->update_fn = [](wnd_t*) {
            ++menu_frames;
            if (menu_script())
                menu_script()(menu_frames);
            // Stops a run whose script failed to end it. Such a run leaves the counter at 31,
            // which is how the tests' check for fewer than 30 frames tells a real choice from a
            // timeout.
            if (menu_frames > 30)
                end_modal(1);
        };
        menu_frames = 0;
        return m;
    }
    // Moves the mouse to the centre of item i of the menu list of a level.
    void to_item(menu_t* m, int level, int i)
    {
        // A fatal assertion leaves only this helper; the calling script goes on with the mouse
        // where it was.
        lv_t* l = m->list_at(level);
        ASSERT_NE(l, nullptr);
        rect_t r = l->item_rect(i);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Presses and releases where the mouse is (hot items follow the mouse once per frame).
    void click_here()
    {
        // The button state is set before the press and cleared before the release, so code that
        // reads either the state or the event sees the same thing.
        input.buttons = SDL_BUTTON_LMASK;
        press();
        input.buttons = 0;
        release();
    }
    // A menu: "a" (1), "sub" with "s1" (7) and "s2" (8), "off" disabled (3).
    menu_t* sample()
    {
        // Top-level indexes are 0 for "a", 1 for "sub" and 2 for "off"; they differ from the
        // values, so a test can tell which of the two a run returned.
        menu_t* m = begin();
        m->add_value_item(1, Str(u"a"), nullptr)->data = &data_a;
        li_t* sub = m->add_value_item(2, Str(u"sub"), nullptr);
        m->add_value_item(7, Str(u"s1"), sub)->data = &data_s1;
        m->add_value_item(8, Str(u"s2"), sub);
        m->add_value_item(3, Str(u"off"), nullptr)->flags |= lif_disabled;
        return m;
    }
    int data_a = 0, data_s1 = 0;
};

TEST_F(MenuTest, SeparatorsTitlesAndClosedSubmenus)
{
    menu_t* m = begin();
    EXPECT_EQ(m->add_sep(nullptr), nullptr) << "nothing to separate";
    m->add_text_item(Str(u"a"), nullptr);
    EXPECT_NE(m->add_sep(nullptr), nullptr);
    EXPECT_EQ(m->add_sep(nullptr), nullptr) << "two in a row";
    li_t* t = m->add_title(Str(u"T"), nullptr);
    // A title carries the separator flag itself, which fits the null result of the separator
    // requested right after it.
    EXPECT_EQ(t->flags, lif_sep | lif_disabled | lif_no_check);
    EXPECT_EQ(m->add_sep(nullptr), nullptr) << "after a title";
    li_t* sub = m->add_text_item(Str(u"sub"), nullptr);
    m->add_text_item(Str(u"x"), sub);
    m->add_text_item(Str(u"y"), sub);
    li_t* sep = m->add_sep(sub);
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(m->sub_items(sub).back(), sep);
    m->close_sub(sub, nullptr);
    // The count includes the separator: "x", "y" and the separator make 3.
    EXPECT_EQ(sub->caption(), Str(u"sub (3)"));
    li_t* empty = m->add_text_item(Str(u"empty"), nullptr);
    size_t n = m->items.size();
    m->close_sub(empty, nullptr);
    // Closing a submenu that got no children removes its parent item instead of giving it a count.
    EXPECT_EQ(m->items.size(), n - 1);
    EXPECT_EQ(menu_last_added, nullptr) << "the last added item was deleted";
    li_t* ico = m->add_ico_item(5, u"ico/ok", Str(u"Ok"), Str(u"tip"), nullptr);
    EXPECT_EQ(ico->caption(), Str(u"<ico16=ico/ok> Ok"));
    EXPECT_EQ(menu_last_added, ico);
    // Starting a new menu must also forget the last added item, which belonged to the old one.
    ui_menu_begin(0, 320, 2);
    EXPECT_EQ(menu_last_added, nullptr);
}

TEST_F(MenuTest, ChoicesUnderEveryResultFlag)
{
    struct {
        const char* name;
        uint32_t flags;
        bool in_sub;
        // -2 and -3 are markers, swapped below for the address of "s1" and of its data. -1 is a
        // literal result: without flags, a choice inside a submenu has no top-level index to
        // return.
        intptr_t want;  // -2: the item pointer
    } cases[] = {
        {"index of a top item", 0, false, 0},
        {"value of a top item", mf_value, false, 1},
        {"index of a sub item", 0, true, -1},
        {"value of a sub item", mf_value, true, 7},
        {"data of a sub item", mf_data, true, -3},
        {"pointer to a sub item", mf_item, true, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu_t* m = sample();
        // Looked up again for every case, since sample() starts a new menu and builds new items.
        li_t* s1 = m->sub_items(m->items[1])[0];
        menu_script() = [&](int f) {
            // Steps are two frames apart so that the hot item, and the submenu that depends on it,
            // can catch up with the mouse before the next step.
            if (f == 2)
                to_item(m, 0, c.in_sub ? 1 : 0);
            if (f == 4 && c.in_sub) {
                ASSERT_TRUE(m->list_at(1) && m->list_at(1)->shown()) << "the submenu opened";
                to_item(m, 1, 0);
            }
            if (f == 6)
                click_here();
        };
        intptr_t r = m->run_at(200, 200, c.flags);
        intptr_t want = c.want == -2 ? reinterpret_cast<intptr_t>(s1)
                        : c.want == -3 ? reinterpret_cast<intptr_t>(&data_s1)
                                       : c.want;
        EXPECT_EQ(r, want);
        EXPECT_LT(menu_frames, 30) << "the choice ended the run";
        EXPECT_EQ(menu_last_chosen, c.in_sub ? s1 : m->items[0]);
        EXPECT_FALSE(m->list_at(0)->shown()) << "closed after the run";
        // The list drops its rows after the run, but the menu keeps its items: the check above
        // still reads items[0].
        EXPECT_TRUE(m->list_at(0)->items.empty());
    }
}

// The pointer moves and clicks within one frame (a slow frame takes both together): the item under
// the click is chosen, not the one the pointer rested on before.
TEST_F(MenuTest, AMoveAndClickInOneFrameChooseTheItemUnderTheClick)
{
    struct {
        const char* name;
        int rest;     // item the pointer rested on for a frame; -1: outside the menu
        int clicked;  // item moved to and clicked in the same frame
        // Values are 1, 4 and 5 for indexes 0, 1 and 2. In the first case a choice of the rested
        // item would give 1, while the clicked one gives 5.
        intptr_t want;
    } cases[] = {
        {"from the first item to the last", 0, 2, 5},
        {"from the last item to the first", 2, 0, 1},
        {"from outside the menu", -1, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu_t* m = begin();
        m->add_value_item(1, Str(u"a"), nullptr);
        m->add_value_item(4, Str(u"b"), nullptr);
        m->add_value_item(5, Str(u"c"), nullptr);
        menu_script() = [&](int f) {
            if (f == 2) {
                if (c.rest >= 0)
                    to_item(m, 0, c.rest);
                else
                    mouse_to(5, 5);
            }
            if (f == 4) {
                // -1 serves both as the "outside" case and as the list's mark for no hot item, so
                // one comparison covers all cases.
                ASSERT_EQ(m->list_at(0)->hot, c.rest) << "the rest took a frame";
                to_item(m, 0, c.clicked);
                // Called straight after the move, without returning to the frame loop, so no frame
                // update comes between the two.
                click_here();
            }
        };
        EXPECT_EQ(m->run_at(200, 200, mf_value), c.want);
        EXPECT_LT(menu_frames, 30) << "the click ended the run";
    }
}

TEST_F(MenuTest, SubmenuFollowsTheHotItemAndReleaseOutsideDismisses)
{
    menu_t* m = sample();
    li_t* sub2 = m->add_value_item(4, Str(u"sub2"), nullptr);
    m->add_value_item(9, Str(u"t1"), sub2);
    std::vector<std::string> seen;
    menu_script() = [&](int f) {
        if (f == 2)
            to_item(m, 0, 1);
        if (f == 4) {
            // Each step first records the effect of the previous move, then makes the next one:
            // hovering item 1 at frame 2 is read here at frame 4.
            seen.push_back(m->list_at(1)->shown() ? "open" : "closed");
            to_item(m, 0, 0);
        }
        if (f == 6) {
            seen.push_back(m->list_at(1)->shown() ? "open" : "closed");
            to_item(m, 0, 3);
        }
        if (f == 8) {
            lv_t* l1 = m->list_at(1);
            // The row count tells the submenus apart: "sub2" has one child, "sub" has two.
            seen.push_back(l1->shown() && l1->items.size() == 1 ? "sub2" : "other");
            to_item(m, 0, 2);  // the disabled item
        }
        if (f == 10) {
            seen.push_back(m->list_at(0)->hot == -1 ? "not hot" : "hot");
            click_here();
        }
        if (f == 12) {
            // Reaching this frame is the proof that the click on the disabled item did not end the
            // run.
            seen.push_back("still open");
            mouse_to(1300, 800);
        }
        if (f == 14)
            click_here();
    };
    EXPECT_EQ(m->run_at(100, 100, 0), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "closed", "sub2", "not hot", "still open"}));
    EXPECT_LT(menu_frames, 30);
    EXPECT_EQ(m->chosen, nullptr);
}

TEST_F(MenuTest, ItemButtonChoosesItsItemAndCentredRunsDim)
{
    menu_t* m = sample();
    m->add_item_btn(null_texture(), nullptr, Str(u"remove"));
    lv_t* l0 = m->list_at(0);
    ASSERT_NE(l0, nullptr);
    EXPECT_TRUE(l0->has_ls(lvs_item_btns));
    EXPECT_EQ(l0->btns_on_hot, 1);
    menu_script() = [&](int f) {
        if (f == 2)
            to_item(m, 0, 0);
        if (f == 4) {
            // Measured at frame 4, after item 0 has become hot, because the buttons are set to
            // follow the hot item.
            rect_t b = m->list_at(0)->part_rect(0, 0);
            mouse_to(b.x + b.w / 2, b.y + b.h / 2);
        }
        if (f == 6)
            click_here();
    };
    EXPECT_EQ(m->run_at(200, 200, mf_value), 1);
    EXPECT_EQ(m->via_btn, 0);
    // A new menu drops the buttons again.
    m = begin();
    EXPECT_FALSE(m->list_at(0)->has_ls(lvs_item_btns));
    EXPECT_TRUE(m->list_at(0)->btns.empty());

    m->add_text_item(Str(u"one"), nullptr);
    uint32_t bg_during = 0;
    pt_t centre{};
    menu_script() = [&](int f) {
        if (f == 1) {
            // Copied during the run, as the colour is back to 0 by the time popup() returns.
            bg_during = m->bg_color;
            lv_t* l = m->list_at(0);
            centre = {l->x + l->w / 2, l->y + l->h / 2};
            end_modal(1);
        }
    };
    m->popup(nullptr, 12, 0);
    EXPECT_EQ(bg_during, 0x66000000u);
    EXPECT_EQ(m->bg_color, 0u);
    sz_t scr = ui_screen_size();
    // One pixel of slack for integer halving: a list 129 wide at x 575 has its centre at 639,
    // against 640 on a screen 1280 wide.
    EXPECT_LE(std::abs(centre.x - scr.w / 2), 1);
    EXPECT_LE(std::abs(centre.y - scr.h / 2), 1);
}

TEST_F(MenuTest, EmptyMenuRunsNothingAndNamesNoItem)
{
    menu_t* m = begin();
    // An empty menu gives -1 as an index but 0 as a value or pointer, and the frame count of 0
    // shows that no run was entered.
    EXPECT_EQ(m->run_at(10, 10, 0), -1);
    EXPECT_EQ(m->run_at(10, 10, mf_value), 0);
    EXPECT_EQ(m->run_at(10, 10, mf_item), 0);
    EXPECT_EQ(menu_frames, 0);
}

TEST_F(MenuTest, PlacementInsideTheScreen)
{
    menu_t* m = sample();
    sz_t scr = ui_screen_size();
    struct {
        const char* name;
        int32_t x, y;
        uint32_t flags;
    } cases[] = {
        {"bottom right", scr.w - 5, scr.h - 5, 0},
        {"top left with right and bottom anchors", 5, 5, mf_right | mf_bottom},
        {"far outside", 100000, -100000, 0},
        {"centred", menu_centre_x, menu_centre_y, mf_hcentre | mf_vcentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the list directly, without a run, so each case has to close it again itself.
        lv_t* l = m->open_list(0, m->items, c.x, c.y, c.flags);
        EXPECT_GE(l->x, 0);
        EXPECT_GE(l->y, 0);
        EXPECT_LE(l->x + l->w, scr.w);
        EXPECT_LE(l->y + l->h, scr.h);
        EXPECT_GE(l->w, 128);
        m->close_lists(0);
    }
    lv_t* l = m->open_list(0, m->items, menu_centre_x, menu_centre_y, mf_hcentre | mf_vcentre);
    EXPECT_EQ(l->x + l->w / 2, scr.w / 2);
    l = m->open_list(0, m->items, 300, 400, 0);
    EXPECT_EQ(l->x, 300);
    EXPECT_EQ(l->y, 400);
    // Only the top-level rows count, giving 82; the two children of "sub" add nothing.
    EXPECT_EQ(l->h, 8 + 3 * 22 + 8);  // three rows and the margins
    m->close_lists(0);

    // Beside a button in the lower half: above it, its bottom 2 pixels over the button.
    rect_t btn{400, 700, 100, 30};
    int32_t bottom = -1;
    menu_script() = [&](int f) {
        if (f == 1) {
            lv_t* l0 = m->list_at(0);
            bottom = l0->y + l0->h;
            end_modal(1);
        }
    };
    m->popup_at_rect(btn, -1, 0);
    EXPECT_EQ(bottom, 698);
    // The menu is reused without begin(), so the counter must be reset by hand; otherwise the next
    // run would start at 2 and its step for frame 1 would not happen.
    menu_frames = 0;
    btn.y = 100;
    menu_script() = [&](int f) {
        if (f == 1) {
            // Holds the top edge this time: the button ends at 100 + 30 = 130, and the list starts
            // 2 pixels below it.
            bottom = m->list_at(0)->y;
            end_modal(1);
        }
    };
    m->popup_at_rect(btn, -1, 0);
    EXPECT_EQ(bottom, 132);
}

TEST_F(MenuTest, SubmenusDeeperThanTheScreenStayInside)
{
    menu_t* m = begin();
    li_t* parent = nullptr;
    for (int i = 0; i < 40; ++i)
        parent = m->add_text_item(Str(u"level"), parent);
    sz_t scr = ui_screen_size();
    std::vector<li_t*>* v = &m->items;
    int32_t x = 0;
    for (int lv = 0; lv < 40; ++lv) {
        // Each level asks for the right edge of the one before. At the minimum width of 128
        // checked above, 40 lists side by side would need 5120 pixels, so the placement has to
        // pull them back.
        lv_t* l = m->open_list(lv, *v, x, 0, 0);
        ASSERT_LE(l->x + l->w, scr.w);
        x = l->x + l->w;
        v = &m->sub_items((*v)[0]);
    }
    m->close_lists(0);
}

TEST_F(MenuTest, ContextMenuOfAWindowSendsTheTopLevelIndex)
{
    std::vector<intptr_t> got;
    bool fill = true;
    kit_wnd_t* w = make("ctx", nullptr, {300, 300, 100, 40}, ws_ctx_menu);
    w->script = [&](kit_wnd_t&, const ui_msg_t& msg, wnd_t*) {
        if (msg.code == UI_CTX_MENU && fill) {
            ui_menu()->add_text_item(Str(u"first"), nullptr);
            ui_menu()->add_text_item(Str(u"second"), nullptr);
            // The window's menu is not started by begin(), so the frame counter, script call and
            // frame limit are installed here while it is being filled.
            ui_menu()->update_fn = [](wnd_t*) {
                ++menu_frames;
                if (menu_script())
                    menu_script()(menu_frames);
                if (menu_frames > 30)
                    end_modal(1);
            };
        }
        if (msg.code == UI_CTX_CMD)
            got.push_back(msg.a1);
        return false;
    };
    menu_script() = [&](int f) {
        if (f == 2) {
            menu_t* m = ui_menu();
            // The list opens at the window's own corner, not at the click position of 350, 320.
            EXPECT_EQ(m->list_at(0)->x, 300);
            EXPECT_EQ(m->list_at(0)->y, 300);
            to_item(m, 0, 1);
        }
        if (f == 4)
            click_here();
    };
    click_at(350, 320);
    input.buttons = 0;
    fill = false;
    menu_frames = 0;
    click_at(350, 320);
    // 1 is the index of "second"; the unfilled menu still sends a command, with -1 for no choice.
    EXPECT_EQ(got, (std::vector<intptr_t>{1, -1})) << "nobody filled the second menu";
}

}  // namespace
