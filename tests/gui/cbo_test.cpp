// Combo box and small controls: selection rules, the drop-down (separators, disabled items, the
// current entry marked, the owner's say before the combo selects), bad indices, the number field's
// steps, the page index wrap, the spinner's limits and the image alignment.
#include <functional>

#include "app/frame_parts.h"
#include "gui/cbo.h"
#include "gui/menu.h"
#include "wnd_kit.h"

namespace {

// Keeps the script where the menu's update function, a lambda without captures, can reach it. The
// static lives as long as the process, so TearDown has to empty it.
std::function<void(int)>& cbo_menu_script()
{
    static std::function<void(int)> f;
    return f;
}

class CboTest : public WndKit {
protected:
    void TearDown() override
    {
        // The script may hold references to locals of the finished test body, so it must not
        // survive into another menu run.
        cbo_menu_script() = nullptr;
        // The drop-down looks its pictures up in a program folder without any: the names found
        // missing would stay remembered for the render tests that follow in this process.
        textures_free();
        WndKit::TearDown();
    }
    // Makes the next menu run call the script each frame (and end by itself after 30 frames).
    static void script_menu(std::function<void(int)> f)
    {
        cbo_menu_script() = std::move(f);
        // Being static, the counter can be used by the lambda without a capture. Its initial value
        // applies once per process, so it is set to 0 on the next line for every run.
        static int frames;
        frames = 0;
        ui_menu()->update_fn = [](wnd_t*) {
            ++frames;
            if (cbo_menu_script())
                cbo_menu_script()(frames);
            // Ends a run that no choice has closed, such as a click on a disabled item. Without it
            // the modal loop would not return to the test.
            if (frames > 30)
                end_modal(1);
        };
    }
    kit_wnd_t* owner()
    {
        // Created on first use and then shared, so the controls of one test report to the same
        // window and its script.
        if (!own)
            own = make("own", nullptr, {0, 0, 800, 600});
        return own;
    }
    kit_wnd_t* own = nullptr;
};

TEST_F(CboTest, SelectEnsureAndUncheckedSlots)
{
    _cbo_t* c = ui_new_cbo(owner(), 0, 200, 32);
    int a = 0, b = 0;
    c->add_item(Str(u"one"), &a, nullptr, nullptr, 0);
    c->add_item(Str(cbo_sep_text), nullptr, nullptr, nullptr, 0);
    // The address of a is the first data of item 0 and the second data of item 2. Finding 2
    // through find_data2 below therefore shows that the two are searched separately.
    c->add_item(Str(u"three"), &b, &a, nullptr, 5);
    c->select(2);
    EXPECT_EQ(c->sel, 2);
    EXPECT_EQ(c->mtext.text(), Str(u"three"));
    c->set_item_on(2, false);
    // Selecting an item that is switched off clears the selection and the shown text instead of
    // keeping the previous choice.
    c->select(2);
    EXPECT_EQ(c->sel, -1) << "a disabled item is no selection";
    EXPECT_TRUE(c->mtext.text().empty());
    c->select(-1);
    EXPECT_EQ(c->sel, -1);
    c->set_item_on(0, false);
    // With nothing selected and item 0 off, the first item still on is taken, which is index 1.
    // Once every item is off the result is -1.
    c->ensure_selection();
    EXPECT_EQ(c->sel, 1) << "the separator is an ordinary item to the combo";
    c->set_all_on(false);
    c->ensure_selection();
    EXPECT_EQ(c->sel, -1);
    EXPECT_EQ(c->find_data(&b), 2);
    EXPECT_EQ(c->find_data2(&a), 2);
    EXPECT_EQ(c->item_pair(2).second, 5);
    // Indices past either end are ignored and read as empty.
    for (int32_t bad : {-1, 3, 1000000}) {
        // The setters run before the getters, so a value stored by mistake under a bad index would
        // show up in the reads. Index 3 is the first one past the three items.
        c->set_item_on(bad, true);
        c->set_item_text(bad, Str(u"x"));
        c->set_item_data(bad, &a);
        c->set_item_pair(bad, &a, 1);
        c->set_item_data2(bad, &a);
        EXPECT_FALSE(c->item_on(bad));
        EXPECT_TRUE(c->item_text(bad).empty());
        EXPECT_EQ(c->item_data(bad), nullptr);
        EXPECT_EQ(c->item_data2(bad), nullptr);
    }
    c->clear();
    // Simulates a selection left over from a longer list. On an empty list ensure_selection has to
    // drop it.
    c->sel = 4;
    c->ensure_selection();
    EXPECT_EQ(c->sel, -1);
}

TEST_F(CboTest, DropDownShowsSeparatorsAndAsksTheOwnerFirst)
{
    _cbo_t* c = ui_new_cbo(owner(), 0, 200, 32);
    c->set_rect({100, 100, 200, 32});
    for (const char16_t* t : {u"one", cbo_sep_text, u"three", u"four"})
        c->add_item(Str(t), nullptr, nullptr, nullptr, 0);
    c->set_item_on(3, false);
    c->select(0);
    bool owner_takes = true;
    std::vector<std::string> seen;
    owner()->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code == UI_SEL_CHG)
            seen.push_back(std::to_string(m.a1) + "->" + std::to_string(m.a2));
        // Returning true for UI_SEL_CHG means the owner has dealt with the change and the combo
        // keeps its old selection. The message carries the old index in a1 and the new one in a2.
        return m.code == UI_SEL_CHG && owner_takes;
    };
    std::vector<uint32_t> flags;
    auto choose = [&](int32_t index) {
        // Runs inside the open menu. Frame 1 records the flags and moves the mouse to the entry,
        // and frame 3 clicks, so the menu gets a frame in between with the mouse in place.
        script_menu([&, index](int f) {
            lv_t* l = ui_menu()->list_at(0);
            if (f == 1) {
                flags.clear();
                for (li_t* it : l->items)
                    flags.push_back(it->flags);
                // The combo ends at 100 + 32 = 132, and the list starts 2 below that.
                EXPECT_EQ(l->y, 134) << "below the combo";
                EXPECT_GE(l->w, 200) << "as wide as the combo";
                rect_t r = l->item_rect(index);
                mouse_to(r.x + 4, r.y + r.h / 2);
            }
            if (f == 3) {
                input.buttons = SDL_BUTTON_LMASK;
                press();
                input.buttons = 0;
                release();
            }
        });
        // The menu runs to its end inside this call, so flags, seen and the selection can be
        // checked as soon as choose returns.
        c->notify({UI_COMMAND, c->id});
    };
    // The current entry is marked, the others not.
    const auto marked = [&](size_t i) { return (flags[i] & lif_checked) && !(flags[i] & lif_no_check); };
    choose(2);
    ASSERT_EQ(flags.size(), 4u);
    EXPECT_TRUE(flags[1] & lif_sep);
    EXPECT_TRUE(flags[3] & lif_disabled);
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(seen, std::vector<std::string>{"0->2"});
    EXPECT_EQ(c->sel, 0) << "the owner took the change";
    owner_takes = false;
    // The same choice again, but now the owner returns false and the combo carries out the
    // selection itself.
    choose(2);
    EXPECT_EQ(c->sel, 2);
    seen.clear();
    choose(3);  // disabled: the menu stays open until it ends by itself
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));
    EXPECT_EQ(c->sel, 2);
}

TEST_F(CboTest, NumberFieldStepsAndPageIndexWraps)
{
    _num_ui_t* n = ui_new_num(owner(), 0, 400, 32);
    n->set_min(0);
    n->set_max(100);
    std::vector<std::string> changes;
    owner()->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code == UI_VALUE_CHG)
            changes.push_back(std::to_string(m.a1) + "->" + std::to_string(m.a2));
        return false;
    };
    // The tens buttons land on multiples of ten: plus10 takes 27 to 30 and 30 to 40, while minus10
    // takes 27 to 10 (17 without its units). From 5, minus10 is held at the minimum of 0.
    struct {
        btn_t* btn;
        int32_t from, want;
    } steps[] = {{n->plus10, 27, 30}, {n->minus10, 27, 10}, {n->plus1, 27, 28}, {n->minus1, 27, 26},
                 {n->to_max, 27, 100}, {n->to_min, 27, 0}, {n->minus10, 5, 0}, {n->plus10, 30, 40}};
    for (const auto& s : steps) {
        n->set_value(s.from);
        // Cleared after set_value, so that the list holds just what the button's command reports.
        changes.clear();
        s.btn->notify({UI_COMMAND, s.btn->id});
        EXPECT_EQ(n->value(), s.want);
        if (s.from != s.want) {
            EXPECT_EQ(changes, std::vector<std::string>{std::to_string(s.from) + "->" + std::to_string(s.want)});
        }
    }

    _idx_ctl_t* x = ui_new_idx_ctl(owner(), 0, 200, 24);
    x->set_count(4);
    // The label is filled by the update message and counts from one, so index 0 is shown as "1".
    x->on_msg({UI_UPDATE}, x);
    EXPECT_EQ(x->label->mtext.text(), Str(u"1"));
    changes.clear();
    // With 4 pages, left from index 0 wraps to 3 and right from 3 wraps back to 0. Both steps are
    // reported to the owner as value changes.
    x->left->notify({UI_COMMAND, x->left->id});
    EXPECT_EQ(x->index, 3);
    x->right->notify({UI_COMMAND, x->right->id});
    EXPECT_EQ(x->index, 0);
    EXPECT_EQ(changes, (std::vector<std::string>{"0->3", "3->0"}));
    x->set_count(0);
    x->right->notify({UI_COMMAND, x->right->id});
    EXPECT_EQ(x->index, 0) << "no pages: nothing moves";

    _bns_ui_t* b = ui_new_bns(owner(), 0, 200, 32);
    b->set_min(-2);
    b->set_max(2);
    b->set_value(-2);
    // The update brings the buttons in line with the value: minus is disabled at the lower limit
    // of -2, and plus at the upper limit of 2.
    b->update();
    EXPECT_TRUE(b->minus->has_style(ws_disabled));
    EXPECT_FALSE(b->plus->has_style(ws_disabled));
    b->plus->notify({UI_COMMAND, b->plus->id});
    EXPECT_EQ(b->value(), -1);
    b->set_value(2);
    b->update();
    EXPECT_TRUE(b->plus->has_style(ws_disabled));
    EXPECT_EQ(b->edit->mtext.text(), Str(u"+2"));
}

TEST_F(CboTest, ImageAlignment)
{
    img_t* i = ui_new_img(nullptr, owner(), 0, 100, 80);
    tex_t fake;
    i->img = &fake;  // a picture without texture measures 0 x 0
    i->set_rect({10, 10, 100, 80});
    // Alignment 0 fills the control. Otherwise the 0 x 0 picture shows the anchor point: the
    // centre at 10 + 50 and 10 + 40, the right edge at 110 with the full height, or the bottom
    // edge at 90 with the full width.
    struct {
        int32_t align;
        rect_t want;
    } cases[] = {{0, {10, 10, 100, 80}},
                 {0x100000 | 0x200000, {60, 50, 0, 0}},
                 {0x10000, {110, 10, 0, 80}},
                 {0x20000, {10, 90, 100, 0}}};
    for (const auto& c : cases) {
        i->img_align = c.align;
        EXPECT_EQ(i->img_rect(), c.want) << c.align;
    }
    // The control outlives this function's locals, so it must not keep the address of fake.
    i->img = nullptr;
}

}  // namespace
