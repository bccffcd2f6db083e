// The window base: set-up, style words, the registry and what destroying a window leaves behind.
#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

class WndBase : public WndKit {};

TEST_F(WndBase, SetUpWithoutRectangleOrPictureIsDefaultSizeAtTheParentsClientOrigin)
{
    kit_wnd_t* p = make("p", nullptr, {100, 50, 400, 300});
    p->set_margins(5, 6, 7, 8);
    kit_wnd_t k("k", nullptr);
    k.init(0, p, nullptr, 3, 42, nullptr);
    EXPECT_EQ(k.rect(), (rect_t{105, 57, 8092, 8092}));
    EXPECT_EQ(k.parent, p);
    EXPECT_TRUE(k.is_created());
    EXPECT_EQ(k.id, 3);
    EXPECT_EQ(k.value, 42);
    ASSERT_EQ(p->children.size(), 1u);

    // Style 0x10 counts from the parent's outer origin instead.
    kit_wnd_t o("o", nullptr);
    rect_t r{1, 2, 30, 40};
    o.init(ws_outer_rel, p, &r, 0, 0, nullptr);
    EXPECT_EQ(o.rect(), (rect_t{101, 52, 30, 40}));

    // Style 0x20: a parent but not linked, so neither hit nor laid out as a child.
    kit_wnd_t u("u", nullptr);
    u.init(ws_unlinked, p, &r, 0, 0, nullptr);
    EXPECT_EQ(u.parent, p);
    EXPECT_EQ(std::count(p->children.begin(), p->children.end(), &u), 0);
    EXPECT_EQ(ui_desktop_wnd().child_at({u.x + 1, u.y + 1}), &o);
}

TEST_F(WndBase, FactorySetUpPlacesAfterTheParentIsSet)
{
    kit_wnd_t* p = make("p", nullptr, {100, 100, 400, 300});
    p->set_margins(10, 0, 20, 0);
    kit_wnd_t* k = make("k", p, {5, 5, 50, 20}, ws_marked, 9);
    EXPECT_EQ(k->rect(), (rect_t{115, 125, 50, 20}));
    EXPECT_EQ(k->style, ws_marked);
    EXPECT_EQ(k->id, 9);
    EXPECT_TRUE(k->is_created());
    EXPECT_TRUE(ui_wnd_registered(k));
    EXPECT_EQ(k->rel_rect(), (rect_t{5, 5, 50, 20}));
}

TEST_F(WndBase, StyleBitsAreTestedOnTheUnionOfClassAndInstanceStyle)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 50, 50});
    w->class_style = ws_hidden;
    w->show(true);
    EXPECT_TRUE(w->has_style(ws_hidden)) << "a class-hidden window stays hidden";
    EXPECT_FALSE(w->shown());

    w->class_style = ws_disabled;
    w->style = 0;
    EXPECT_FALSE(w->enabled_chain());
    w->enable(false);
    EXPECT_EQ(w->style, 0u) << "nothing changes, so nothing is written";
    w->class_style = ws_marked;
    w->set_visible(false);
    EXPECT_EQ(w->style, ws_marked | ws_hidden) << "changing a bit folds the class bits into the instance word";

    w->class_style = 0;
    w->class_ex_style = wsx_auto_repeat;
    EXPECT_TRUE(w->has_ex_style(wsx_auto_repeat));
}

TEST_F(WndBase, ShowNotifiesOnlyLiveWindows)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 50, 50}, 0, 5);
    w->log_all = true;
    w->show(false);
    EXPECT_TRUE(with("A02D").empty());
    w->refresh();
    w->show(true);
    EXPECT_EQ(with("A02D"), (lines{"w msg A02D w"}));
}

TEST_F(WndBase, EnabledChainAndClickable)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* a = make("a", p, {0, 0, 50, 20});
    kit_wnd_t* b = make("b", p, {0, 30, 50, 20});
    a->group = b->group = 1;
    EXPECT_TRUE(a->clickable());
    a->set_marked(true);
    EXPECT_FALSE(a->clickable()) << "a marked radio member is not clickable";
    b->set_marked(true);
    EXPECT_FALSE(a->has_style(ws_marked)) << "marking unmarks the group's siblings";
    EXPECT_TRUE(a->clickable());
    p->enable(false);
    EXPECT_FALSE(a->enabled_chain());
    EXPECT_FALSE(a->clickable());
}

TEST_F(WndBase, SetKeysKeepsTheNonZeroCodesInOrder)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 10, 10});
    w->set_keys(0, 'a', 0, 'b');
    EXPECT_EQ(w->keys, (std::vector<int32_t>{'a', 'b'}));
    w->set_keys(0, 0, 0, 0);
    EXPECT_TRUE(w->keys.empty());
}

TEST_F(WndBase, ChildListIsSortedByZOrderAtInsertionOnly)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* a = make("a", p, {0, 0, 10, 10});
    kit_wnd_t* b = make("b", p, {0, 0, 10, 10});
    kit_wnd_t* c = make("c", p, {0, 0, 10, 10});
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{a, b, c})) << "equal z-orders keep insertion order";
    a->set_z(5);
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{a, b, c})) << "set_z alone does not re-sort";
    kit_wnd_t* d = make("d", p, {0, 0, 10, 10});
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{b, c, d, a}));
}

TEST_F(WndBase, ReparentingMovesTheWindowAndRefusesCycles)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* q = make("q", nullptr, {0, 0, 300, 300});
    kit_wnd_t* k = make("k", p, {0, 0, 10, 10});
    k->set_parent(q);
    EXPECT_TRUE(p->children.empty()) << "the old parent lets go";
    EXPECT_EQ(q->children, (std::vector<wnd_t*>{k}));
    k->set_parent(q);
    EXPECT_EQ(q->children.size(), 1u) << "no second entry";
    q->set_parent(k);
    EXPECT_EQ(q->parent, &ui_desktop_wnd()) << "a window cannot move into its own subtree";
}

TEST_F(WndBase, TooltipInfoOfAnUnsetRectangleIsTheWindowRectangle)
{
    kit_wnd_t* w = make("w", nullptr, {10, 20, 30, 40});
    w->set_tip(Str(u"tip"), 2);
    w->help_key.assign(u"hlp_x");
    tip_info_t rec;
    w->tip_info(rec);
    EXPECT_EQ(rec.rect, (rect_t{10, 20, 30, 40}));
    EXPECT_EQ(rec.mode, 2);
    EXPECT_TRUE(rec.help.equals(u"hlp_x"));
    EXPECT_TRUE(w->def_msg({UI_TIP_REQ}, w));
    EXPECT_FALSE(w->def_msg({UI_TIP_REQ}, nullptr)) << "only a request addressed to the window itself";
}

TEST_F(WndBase, DestroyingClearsEveryValueThatPointsAtTheWindow)
{
    kit_scene_t* s = add_scene();
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* k = make("k", p, {10, 10, 50, 50});
    kit_wnd_t* sib = make("sib", p, {100, 10, 50, 50});
    sib->buddy = k;
    s->windows.push_back(k);
    evt_listen(k, evt_unit_changed);
    mouse_to(20, 20);
    press();
    ui_clicked = k;
    ui_modal_stack.push_back(k);
    ASSERT_EQ(ui_hover, k);
    ASSERT_EQ(ui_capture, k);
    ASSERT_EQ(ui_focus, k);

    ui_destroy_wnd(k);
    EXPECT_FALSE(ui_wnd_registered(k));
    EXPECT_EQ(ui_hover, nullptr);
    EXPECT_EQ(ui_capture, nullptr);
    EXPECT_EQ(ui_focus, nullptr);
    EXPECT_EQ(ui_clicked, nullptr);
    EXPECT_TRUE(ui_modal_stack.empty());
    EXPECT_TRUE(evt_listeners(evt_unit_changed).empty());
    EXPECT_EQ(sib->buddy, nullptr);
    EXPECT_TRUE(s->windows.empty());
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{sib}));
    log.clear();
    evt_notify(evt_unit_changed);
    EXPECT_TRUE(log.empty());
}

TEST_F(WndBase, DestroyingAParentTakesItsRegisteredChildrenAndOrphansTheOthers)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* k = make("k", p, {0, 0, 50, 50});
    make("kk", k, {0, 0, 10, 10});
    kit_wnd_t loose("loose", &log);
    loose.init(0, p, nullptr, 0, 0, nullptr);
    size_t before = ui_wnd_count();
    log.clear();
    ui_destroy_wnd(p);
    EXPECT_EQ(ui_wnd_count(), before - 3);
    EXPECT_EQ(loose.parent, nullptr) << "no dangling parent";
    // Each window hears of its end once; the children's news reaches the parent that still lives.
    EXPECT_EQ(only("p msg A029"), (lines{"p msg A029 p", "p msg A029 k", "p msg A029 kk"}));
    EXPECT_EQ(with("kk msg A029").size(), 1u);
}

TEST_F(WndBase, DestroyAllTellsEveryWindowInRegistryOrder)
{
    make("a", nullptr, {0, 0, 10, 10});
    kit_wnd_t* b = make("b", nullptr, {0, 0, 10, 10});
    make("c", b, {0, 0, 10, 10});
    log.clear();
    ui_destroy_all();
    EXPECT_EQ(ui_wnd_count(), 0u);
    EXPECT_EQ(only("a msg A029").size(), 1u);
    lines firsts;
    for (const std::string& l : with("msg A029"))
        if (l.substr(0, l.find(' ')) == l.substr(l.rfind(' ') + 1))
            firsts.push_back(l);
    EXPECT_EQ(firsts, (lines{"a msg A029 a", "b msg A029 b", "c msg A029 c"}));
    EXPECT_TRUE(ui_desktop_wnd().children.empty());
}

TEST_F(WndBase, AFrameValueKeptAcrossADestructionIsAnsweredHarmlessly)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 50, 50});
    wnd_t* stale = w;
    ui_destroy_wnd(w);
    wnd_tree_t& t = wnd_tree();
    EXPECT_FALSE(t.dispatch(stale, {UI_LBTN_DOWN, 1, 1}));
    EXPECT_FALSE(t.click(stale, {UI_LBTN_UP, 1, 1}));
    t.notify(stale, {UI_MOUSE_ENTER});
    EXPECT_EQ(t.rect(stale), rect_t{});
    EXPECT_EQ(t.parent(stale), nullptr);
    EXPECT_FALSE(t.clickable(stale));
    t.show_modal_wnd(stale, 0);
    t.modal_end(stale, -1);
    ui_destroy_wnd(stale);
    EXPECT_EQ(ui_wnd_count(), 0u);
}

TEST_F(WndBase, ObservedEventsReachOnEvent)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 50, 50});
    evt_listen(w, evt_unit_changed);
    evt_notify(evt_unit_changed);
    EXPECT_EQ(only("w event"), (lines{"w event B000"}));
}

TEST_F(WndBase, TextWithInt)
{
    EXPECT_TRUE(text_with_int(Str(u"n="), -12).equals(u"n=-12"));
}

}  // namespace
