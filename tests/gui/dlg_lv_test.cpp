// Dialog variants: the description pane follows the hot item, else the marked one; a modal start
// picks the marked or first item; the one-text dialog sticks to its end on resize.
#include "gui/dlg_lv.h"

#include "app/draw.h"
#include "wnd_kit.h"

namespace {

class DlgLvTest : public WndRenderKit {
protected:
    static void lay_out_tree(wnd_t* w)
    {
        // The parent is laid out before its children, so that they work from its final rectangle.
        w->layout();
        for (wnd_t* c : w->children)
            lay_out_tree(c);
    }
    template <class T>
    T* make_dlg(int32_t w, int32_t h)
    {
        // The window is set up and titled before ui_create_reg takes ownership. The returned
        // pointer does not own the dialog.
        auto d = std::make_unique<T>();
        rect_t r{100, 60, w, h};
        ui_setup_wnd(d.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->title_text = Str(u"Pick one");
        return ui_create_reg(std::move(d));
    }
};

TEST_F(DlgLvTest, DescriptionFollowsTheHotElseTheMarkedItem)
{
    auto* d = make_dlg<lv_dsc_dlg_t>(900, 600);
    ASSERT_NE(d->list, nullptr);
    ASSERT_NE(d->dsc, nullptr);
    for (const char16_t* n : {u"Sword", u"Shield", u"Bow"}) {
        li_t* it = d->list->add_item(Str(n), Str(), nullptr, 0, 0, nullptr, nullptr);
        it->text2 = Str(n);
        it->text2 += u" description";
    }
    // The positions checked below exist only after the whole tree has been laid out, since the
    // pane is placed by its parent.
    lay_out_tree(d);
    d->list->refresh();
    EXPECT_EQ(d->dsc->w, 320);
    EXPECT_EQ(d->dsc->x + d->dsc->w, d->client->x + d->client->w - d->client->pad.r) << "packed at the right";
    // The message is sent by hand, so the start of a modal run is tested without entering its
    // loop.
    d->on_msg({UI_MODAL_START}, d);
    EXPECT_EQ(d->list->sel, 0) << "no mark: the first item";
    EXPECT_EQ(d->dsc->mtext.text(), Str(u"Sword description"));
    d->list->select(2);
    d->list->set_hot(1);
    EXPECT_EQ(d->dsc->mtext.text(), Str(u"Shield description"));
    // A hot index of -1 means no hot item, so the pane falls back to the mark set on index 2.
    d->list->set_hot(-1);
    EXPECT_EQ(d->dsc->mtext.text(), Str(u"Bow description")) << "back to the marked item";
    // Once set, the function takes precedence over the item's text2, so "Sword description"
    // becomes "fn: Sword".
    d->dsc_fn = [](li_t* it) {
        Str s(u"fn: ");
        s += it->caption();
        return s;
    };
    d->list->set_hot(0);
    EXPECT_EQ(d->dsc->mtext.text(), Str(u"fn: Sword"));
    // With neither a hot nor a marked item the pane must be empty although dsc_fn is set. The
    // function reads through its argument and so needs a real item.
    d->list->select(-1);
    d->list->set_hot(-1);
    EXPECT_TRUE(d->dsc->mtext.text().empty());
    d->list->select(1);
    d->list->set_hot(-1);
    d->on_msg({UI_MODAL_START}, d);
    EXPECT_EQ(d->list->sel, 1) << "the marked item";
    EXPECT_EQ(d->dsc->mtext.text(), Str(u"fn: Shield"));
}

// A scene-look list dialog whose descriptions come from the item values.
class value_dlg_t : public lv_fdlg2_t {
public:
    // Receives the value stored in the item, not its position: hot index 1 is described as "value
    // 8".
    Str value_dsc(int32_t v) override
    {
        Str s;
        s.set_fmt(u"value %d", v);
        return s;
    }
};

TEST_F(DlgLvTest, SceneListDialogDescribesValuesAndKeepsAValidMark)
{
    auto* d = make_dlg<value_dlg_t>(1000, 700);
    EXPECT_EQ(d->flags, 1);
    // The dialog is given its list before the description pane is made and before any message
    // reaches it.
    d->list = ui_new_dsc_lv(d->body);
    d->make_dsc_pane();
    ASSERT_NE(d->dsc_pane, nullptr);
    EXPECT_EQ(d->dsc_pane->w, 512);
    for (int v : {7, 8, 9})
        d->list->add_item(Str(u"x"), Str(), nullptr, 0, v, nullptr, nullptr);
    d->list->refresh();
    d->list->select(2);
    d->on_msg({UI_MODAL_START}, d);
    EXPECT_EQ(d->list->sel, 2) << "a valid mark stays";
    d->list->set_hot(1);
    EXPECT_EQ(d->dsc_pane->mtext.text(), Str(u"value 8"));
    d->list->select(-1);
    d->on_msg({UI_MODAL_START}, d);
    EXPECT_EQ(d->list->sel, 0);

    li_t it;
    // A name that cannot be found still yields an icon, and the argument 5 is kept beside it.
    li_set_icon(&it, u"ico/no_such_picture", 5);
    EXPECT_NE(it.icon, nullptr) << "the placeholder";
    EXPECT_EQ(it.icon_arg, 5u);
    li_set_icon_opt(&it, u"", 0);
    EXPECT_EQ(it.icon, nullptr);
}

// A scene-look dialog's picture covers the whole window however large the screen is (the bundled
// picture is 1280 x 800).
TEST_F(DlgLvTest, TheBackgroundCoversADialogLargerThanItsPicture)
{
    // One size is larger than the picture in both directions and the other is smaller, so both
    // enlarging and shrinking are covered.
    for (const sz_t s : {sz_t{1920, 1080}, sz_t{1024, 768}}) {
        auto* d = make_dlg<value_dlg_t>(s.w, s.h);
        d->set_bg(u"pc_mgr");
        ASSERT_NE(d->img, nullptr);
        EXPECT_EQ(tex_aligned_rect(d->client_rect(), d->img, d->img_flags), d->client_rect()) << s.w;
        ui_destroy_wnd(d);
    }
}

TEST_F(DlgLvTest, OneTextDialogSticksToTheEndOnResize)
{
    auto* d = make_dlg<mmo_dlg2_t>(500, 400);
    ASSERT_NE(d->mmo, nullptr);
    EXPECT_EQ(d->mmo->margin, (sides_t{8, 8, 8, 8}));
    EXPECT_EQ(d->mmo->text_pad, (sides_t{8, 8, 8, 8}));
    EXPECT_TRUE(d->mmo->always_v);
    Str t;
    // Sixty lines make the text taller than the window. The check of need_v below confirms it,
    // since without overflow there would be no end to scroll to.
    for (int i = 0; i < 60; ++i)
        t += u"A line of the log\n";
    d->mmo->set_text(t, true);
    lay_out_tree(d);
    d->mmo->update_bars();
    EXPECT_EQ(d->mmo->scroll_y(), 0);
    d->on_msg({UI_PARENT_LAID_OUT}, d);
    EXPECT_EQ(d->mmo->scroll_y(), 0) << "without the bit the view stays";
    d->stick_to_end = 1;
    // The same message as before, so the bit alone accounts for the jump to the last scroll
    // position, the content height less the view height.
    d->on_msg({UI_PARENT_LAID_OUT}, d);
    ASSERT_TRUE(d->mmo->need_v);
    EXPECT_EQ(d->mmo->scroll_y(), d->mmo->content.h - d->mmo->view.h);
}

}  // namespace
