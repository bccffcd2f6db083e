// Tree view painted headless and saved as a PNG frame: open and closed nodes, set, clear and greyed
// check marks, a selected and a hot row; read-back checks that an empty tree paints no rows.
#include "gui/tv.h"
#include "wnd_kit.h"

namespace {

class TvShow : public WndRenderKit {
protected:
    // A titled tree with check boxes at (100, 100), laid out and refreshed, without nodes.
    tv_t* new_tree()
    {
        auto t = std::make_unique<tv_t>();
        rect_t r{100, 100, 360, 300};
        ui_setup_wnd(t.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        t->ex_style = TV_CHECKS;
        tv_t* tv = ui_create_reg(std::move(t));
        tv_setup_title(tv, 0);
        tv->refresh();
        return tv;
    }
    ti_t* add(tv_t* tv, const char16_t* text, ti_ref_t parent, uint32_t flags = 0)
    {
        return tv->add_node(Str(text), flags, 0, nullptr, 0xFFF8F8EE, 0, parent, tv_last_child);
    }
};

TEST_F(TvShow, SmallTreeWithChecksAndOpenAndClosedNodes)
{
    show_ground_scene_t::activate();
    tv_t* tv = new_tree();
    paint();
    // Where the first row's expand box and text would be, and a spot far below every row.
    rect_t c = tv->content_rect(), v = tv->view_rect();
    pt_t box{c.x + 4 + 8, c.y + 4 + 12}, text{c.x + 24, c.y + 4 + 12}, far{c.x + 100, v.y + v.h - 10};
    const uint32_t empty_box = pixel(box.x, box.y), empty_far = pixel(far.x, far.y);
    // An empty tree paints nothing over its background.
    EXPECT_EQ(empty_box, empty_far);
    for (int x = c.x + 2; x < c.x + 200; x += 7)
        EXPECT_EQ(pixel(x, text.y), empty_far) << x;

    ti_t* weapons = add(tv, u"Weapons", tv_root, TI_EXPANDED);
    add(tv, u"Longsword", weapons, TI_MARKED);
    add(tv, u"Dagger", weapons);
    ti_t* bows = add(tv, u"Bows", weapons);
    add(tv, u"Longbow", bows, TI_MARKED);
    ti_t* armour = add(tv, u"Armour", tv_root);
    add(tv, u"Chain mail", armour);
    add(tv, u"Relics (locked)", tv_root, TI_CHECK_OFF | TI_MARKED);
    add(tv, u"Notes", tv_root, TI_NO_CHECK);
    tv->refresh();
    tv->select(bows, 0);
    rect_t hot_row = tv->item_rect(armour, tvp_row);
    mouse_to(hot_row.x + hot_row.w - 30, hot_row.y + hot_row.h / 2);
    wnd_tree().update_tree(&ui_desktop_wnd());
    ASSERT_EQ(tv->hot, armour);
    paint();
    save_frame("tree_view.png");
    // The first row now shows its open box.
    EXPECT_NE(pixel(box.x, box.y), empty_box);
    EXPECT_EQ(pixel(far.x, far.y), empty_far);
}

}  // namespace
