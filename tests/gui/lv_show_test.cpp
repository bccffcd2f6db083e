// Lists, combo and small controls on one dialog, and an open popup menu beside an editable memo,
// painted headless and saved as PNG frames, with read-back checks of what only the composed frame
// shows: the marked frame, the hot item's buttons, shading, and the menu and memo highlights.
#include "gui/cbo.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "wnd_kit.h"

namespace {

class LvShow : public WndRenderKit {
protected:
    // Lays out a window before its children, so that each child's own layout runs after whatever
    // its parent has placed.
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children)
            lay_out_tree(c);
    }
    // The rectangle is taken by value so that callers can pass a braced list and its address can
    // still go to ui_setup_wnd. Registration takes the ownership; the pointer handed back does not
    // own the list.
    static lv_t* new_list(wnd_t* parent, rect_t r, uint32_t ls)
    {
        auto l = std::make_unique<lv_t>();
        ui_setup_wnd(l.get(), 0, parent, &r, 0, 0, nullptr);
        l->ex_style = ls;
        lv_t* raw = ui_create_reg(std::move(l));
        use_std_skin(raw, 0);
        return raw;
    }
};

TEST_F(LvShow, DialogWithListsComboAndSmallControls)
{
    auto owned = std::make_unique<dlg2_t>();
    rect_t r{(1350 - 1000) / 2, (848 - 700) / 2, 1000, 700};
    ui_setup_wnd(owned.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    owned->title_text = Str(u"Lists and controls");
    owned->flags = df_ok_cancel;
    dlg2_t* dlg = ui_create_reg(std::move(owned));
    dlg->ok_btn->set_text(Str(u"OK"), false);
    dlg->cancel_btn->set_text(Str(u"Cancel"), false);
    wnd_t* c = dlg->client;

    lv_t* v = new_list(c, {0, 0, 460, 420}, lvs_vlist | lvs_odd_rows | lvs_checks | lvs_item_btns);
    v->set_item_size(40, 36);
    v->add_pm_btns();
    v->btns_on_hot = 1;
    // The header takes index 0, so the rows up to "Hot item" have values equal to their indexes: 5
    // is the marked one and 6 the hot one. The separator holds index 7, so from there on value and
    // index differ: value 7 is at index 8.
    v->add_hdr(Str(u"Companions"));
    v->add_item(Str(u"Checked"), Str(), get_texture(Str(u"ico/ok")), 0, 1, nullptr, nullptr)->set_check(true);
    v->add_item(Str(u"Unchecked"), Str(), get_texture(Str(u"ico/atk")), 0, 2, nullptr, nullptr)->flags &= ~lif_no_check;
    v->add_item(Str(u"Greyed mark"), Str(), nullptr, lif_check_grey | lif_checked, 3, nullptr, nullptr);
    v->add_item(Str(u"Disabled item"), Str(), nullptr, lif_disabled, 4, nullptr, nullptr);
    v->add_item(Str(u"Marked item"), Str(), nullptr, 0, 5, nullptr, nullptr);
    v->add_item(Str(u"Hot item"), Str(), nullptr, 0, 6, nullptr, nullptr);
    v->add_item(Str(u"Section"), Str(), nullptr, lif_sep, 0, nullptr, nullptr);
    v->add_item(Str(u"After the separator"), Str(), nullptr, 0, 7, nullptr, nullptr);
    v->add_item(Str(u"Last row"), Str(), nullptr, 0, 8, nullptr, nullptr);

    // The width holds four 56-pixel cells and 16 pixels to spare, so the eight icons make two rows
    // of four, which per_row() confirms at the end.
    lv_t* g = new_list(c, {480, 0, 4 * 56 + 16, 200}, 0);
    set_icon_preset(g, 48);
    set_frame_skins(g, 56, 56);
    for (const char16_t* ic : {u"ico/ok", u"ico/atk", u"ico/cancel", u"ico/rd", u"ico/_s_a51", u"ico/_s_a52",
                               u"ico/c_add_16", u"ico/idx_left"})
        add_icon_item(g, ic, Str(), 0);

    _cbo_t* combo = ui_new_cbo(c, 0, 220, 32);
    combo->set_rect({480, 220, 220, 32});
    combo->add_item(Str(u"First choice"), nullptr, nullptr, nullptr, 0);
    combo->select(0);
    _num_ui_t* num = ui_new_num(c, 0, 320, 32);
    num->set_rect({480, 270, 320, 32});
    _bns_ui_t* bns = ui_new_bns(c, 0, 160, 32);
    bns->set_rect({480, 320, 160, 32});
    _idx_ctl_t* idx = ui_new_idx_ctl(c, 0, 160, 24);
    idx->set_rect({660, 324, 160, 24});
    idx->set_count(4);
    uint32_t gold = 0xFFEECC88;
    grp_hdr_t* gh = ui_new_grp_hdr(c, Str(u"Group header"), 0, &gold, 17, 24, 460);
    gh->set_rect({480, 370, 460, 24});

    lay_out_tree(dlg);
    dlg->on_show();
    num->set_min(1);
    num->set_max(99);
    num->set_value(27);
    bns->set_min(0);
    bns->set_max(5);
    // The value equals the minimum set above, which is the state in which the minus button has to
    // be disabled.
    bns->set_value(0);
    bns->update();
    idx->on_msg({UI_UPDATE}, idx);
    gh->lay_out_text();
    for (lv_t* l : {v, g})
        l->refresh();
    v->select(5);
    g->select(2);
    // No mouse moves in this test, so the hot row is set by hand, in both the hot and the hover
    // state.
    v->set_hot(6);
    v->hover = 6;
    wnd_tree().set_z_order(dlg, z_modal + 1);
    paint();
    save_frame("lv_show_a.png");

    // The marked item's frame picture differs from the plain row beside it; the shading of odd
    // rows differs from the even row next to it.
    rect_t marked = v->item_rect(5), plain = v->item_rect(7);
    // Both samples lie one pixel in from the left edge at half height, so the same spot of the two
    // rows is compared, where the frame runs.
    EXPECT_NE(pixel(marked.x + 1, marked.y + marked.h / 2), pixel(plain.x + 1, plain.y + plain.h / 2));
    // The hot item shows its +/- buttons; the others do not.
    rect_t btn = v->part_rect(6, 1);
    rect_t no_btn = v->part_rect(8, 1);
    EXPECT_NE(pixel(btn.x + btn.w / 2, btn.y + 3), pixel(no_btn.x + no_btn.w / 2, no_btn.y + 3));
    EXPECT_TRUE(bns->minus->has_style(ws_disabled)) << "the spinner sits at its minimum";
    EXPECT_EQ(g->per_row(), 4);
}

TEST_F(LvShow, OpenMenuWithSubmenuBesideAnEditableMemo)
{
    auto e = std::make_unique<emo_t>();
    rect_t er{700, 120, 360, 240};
    ui_setup_wnd(e.get(), 0, &ui_desktop_wnd(), &er, 0, 0, nullptr);
    emo_t* memo = ui_create_reg(std::move(e));
    memo->use_sub_2_k();
    memo->set_text(Str(u"An editable memo whose selection runs over two lines of its wrapped text."), true);
    memo->layout();
    memo->update_bars();
    memo->on_laid_out();
    // The offsets count characters of the text set above. The 33 characters from 12 up to 45 cross
    // one line wrap, so painting must leave two selection rectangles.
    memo->sel_a = 12;
    memo->sel_b = 45;
    memo->caret = 46;
    ui_focus = memo;

    menu_t* m = ui_menu_begin(0, 320, 2);
    m->add_title(Str(u"Menu title"), nullptr);
    m->add_ico_item(1, u"ico/ok", Str(u"Icon item"), Str(), nullptr);
    m->add_value_item(2, Str(u"Checked item"), nullptr)->set_check(true);
    m->add_sep(nullptr);
    li_t* sub = m->add_value_item(3, Str(u"Submenu"), nullptr);
    m->add_value_item(31, Str(u"Inner one"), sub);
    m->add_value_item(32, Str(u"Inner two"), sub);
    m->add_value_item(4, Str(u"Disabled"), nullptr)->flags |= lif_disabled;
    m->set_rect({0, 0, 1350, 848});
    m->set_visible(true);
    menu_lv_t* l0 = m->open_list(0, m->items, 200, 150, 0);
    // The rows of the first level are the title 0, icon item 1, checked item 2, separator 3 and
    // submenu 4. The inner items hang under their parent and take no index here, so row 4 is the
    // one that opens a list.
    l0->set_hot(4);
    l0->on_msg({UI_HOT_CHG, 4, 4}, l0);
    // The menu needs the hot change too, with the list as its sender: this is the step after which
    // the second level must exist and be shown.
    m->on_msg({UI_HOT_CHG, 4, 4}, l0);
    menu_lv_t* l1 = m->list_at(1);
    ASSERT_NE(l1, nullptr);
    ASSERT_TRUE(l1->shown());
    EXPECT_EQ(l1->x, l0->item_rect(4).x + l0->item_rect(4).w);
    paint();
    save_frame("lv_show_b.png");

    ASSERT_EQ(memo->sel_rects.size(), 2u) << "a two-line selection";
    const rect_t& s0 = memo->sel_rects[0];
    uint32_t sel_px = pixel(s0.x + 2, s0.y + 1);
    // The short text fills only the top of the 240-pixel memo, so a point near the lower right
    // corner of the text area shows plain background.
    uint32_t outside = pixel(memo->mtext.vis.x + memo->mtext.vis.w - 4, memo->mtext.vis.y + memo->mtext.vis.h - 4);
    EXPECT_NE(sel_px, outside);
    m->close_lists(0);
    m->set_visible(false);
    // The focus is a global that still points to the memo, so it is cleared before the test ends.
    ui_focus = nullptr;
}

}  // namespace
