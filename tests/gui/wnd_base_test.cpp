// The window base: set-up, style words, the registry and what destroying a window leaves behind.
#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

// Drives windows through set-up, style changes, relinking and destruction, then reads back their
// fields, the child lists, the registry count or the shared log. Windows from make() belong to the
// registry, while those set up directly with init() belong to the test, so destroying a parent has
// to free the first kind and only let go of the second. Log lines read receiver, "msg", code,
// sender, which is why a prefix selects what one window heard. Cases that count lines clear the
// log just before the step they measure, since earlier steps write to it too.
class WndBase : public WndKit {};

TEST_F(WndBase, SetUpWithoutRectangleOrPictureIsDefaultSizeAtTheParentsClientOrigin)
{
    kit_wnd_t* p = make("p", nullptr, {100, 50, 400, 300});
    // The first value insets the client area from the left and the third from the top: 100 + 5 =
    // 105 and 50 + 7 = 57. With no rectangle given, k sits exactly there at 8092 by 8092.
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
    // The margins play no part here: 100 + 1 = 101 and 50 + 2 = 52.
    EXPECT_EQ(o.rect(), (rect_t{101, 52, 30, 40}));

    // Style 0x20: a parent but not linked, so neither hit nor laid out as a child.
    kit_wnd_t u("u", nullptr);
    u.init(ws_unlinked, p, &r, 0, 0, nullptr);
    EXPECT_EQ(u.parent, p);
    EXPECT_EQ(std::count(p->children.begin(), p->children.end(), &u), 0);
    // The probe is one pixel inside u, a point that o and the huge k cover as well. The hit goes
    // to o, which was linked after k; u is passed over because it is not in the child list.
    EXPECT_EQ(ui_desktop_wnd().child_at({u.x + 1, u.y + 1}), &o);
}

TEST_F(WndBase, FactorySetUpPlacesAfterTheParentIsSet)
{
    kit_wnd_t* p = make("p", nullptr, {100, 100, 400, 300});
    p->set_margins(10, 0, 20, 0);
    kit_wnd_t* k = make("k", p, {5, 5, 50, 20}, ws_marked, 9);
    // Parent origin, margin and offset add up: 100 + 10 + 5 = 115 across and 100 + 20 + 5 = 125
    // down. rel_rect() below takes the client origin off again and gives back 5, 5.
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
    // Showing can only clear the bit in the instance word; the class word still supplies it.
    w->show(true);
    EXPECT_TRUE(w->has_style(ws_hidden)) << "a class-hidden window stays hidden";
    EXPECT_FALSE(w->shown());

    w->class_style = ws_disabled;
    // With the instance word at zero, the disabled bit can come from the class word alone.
    w->style = 0;
    EXPECT_FALSE(w->enabled_chain());
    w->enable(false);
    EXPECT_EQ(w->style, 0u) << "nothing changes, so nothing is written";
    w->class_style = ws_marked;
    // Hidden is not yet set in either word, so this is a real change: the instance word goes from
    // 0 to the class's marked bit plus hidden.
    w->set_visible(false);
    EXPECT_EQ(w->style, ws_marked | ws_hidden) << "changing a bit folds the class bits into the instance word";

    w->class_style = 0;
    w->class_ex_style = wsx_auto_repeat;
    EXPECT_TRUE(w->has_ex_style(wsx_auto_repeat));
}

TEST_F(WndBase, ShowNotifiesOnlyLiveWindows)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 50, 50}, 0, 5);
    // Lifts the kit's mute on frequent codes, so an empty result below means that nothing was
    // sent, not that a line was left out.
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
    // A shared non-zero group makes the two siblings radio members, so marking one affects the
    // other.
    a->group = b->group = 1;
    EXPECT_TRUE(a->clickable());
    a->set_marked(true);
    EXPECT_FALSE(a->clickable()) << "a marked radio member is not clickable";
    b->set_marked(true);
    EXPECT_FALSE(a->has_style(ws_marked)) << "marking unmarks the group's siblings";
    EXPECT_TRUE(a->clickable());
    // Only the parent's state changes. a was clickable a line earlier, so both refusals below must
    // come from looking up the parent chain.
    p->enable(false);
    EXPECT_FALSE(a->enabled_chain());
    EXPECT_FALSE(a->clickable());
}

TEST_F(WndBase, SetKeysKeepsTheNonZeroCodesInOrder)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 10, 10});
    // Zero stands for an unused slot and is dropped, so the codes after it close up; four zeros
    // leave the list empty.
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
    // Linking d is what puts the list in order: a, now at 5, moves behind the windows at 0, and d
    // lands after b and c as the newest of the equals.
    kit_wnd_t* d = make("d", p, {0, 0, 10, 10});
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{b, c, d, a}));
    // Swapped places of different z-orders are sorted back at the next insertion too.
    p->swap_children(b, a);
    // The swap stands as made until the next insertion. Then a, at 5, goes back to the end, while
    // b keeps its new place behind c and d because their z-orders are equal.
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{a, c, d, b}));
    kit_wnd_t* e = make("e", p, {0, 0, 10, 10});
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{c, d, b, e, a}));
    // A z-order set before the window is linked places it at once.
    auto f = std::make_unique<kit_wnd_t>("f", nullptr);
    f->set_z(3);
    ui_setup_wnd(f.get(), 0, p, nullptr, 0, 0, nullptr);
    kit_wnd_t* fw = ui_create_reg(std::move(f));
    EXPECT_EQ(p->children, (std::vector<wnd_t*>{c, d, b, e, fw, a}));
}

// Inserts n children with z-orders 0..4 in a scattered order into a fresh parent; returns the
// z-order comparisons it took and checks the order a stable sort by z-order gives.
uint64_t insert_scattered(size_t n)
{
    // Declared before kids, so the children are destroyed first, while their parent still exists.
    kit_wnd_t p("p", nullptr);
    std::vector<std::unique_ptr<kit_wnd_t>> kids;
    kids.reserve(n);
    uint64_t before = wnd_link_compares();
    for (size_t i = 0; i < n; ++i) {
        kids.push_back(std::make_unique<kit_wnd_t>("k", nullptr));
        // 7919 leaves 4 when divided by 5, so the z-orders run 0, 4, 3, 2, 1 and repeat; many
        // insertions therefore land in the middle of the list. The value is set before init()
        // because linking reads it.
        kids.back()->set_z(static_cast<int32_t>((i * 7919) % 5));
        kids.back()->init(0, &p, nullptr, 0, 0, nullptr);
    }
    // Taken before the reference sort below, so only the insertions are counted.
    uint64_t used = wnd_link_compares() - before;
    std::vector<wnd_t*> want;
    for (auto& k : kids)
        want.push_back(k.get());
    std::stable_sort(want.begin(), want.end(), [](const wnd_t* a, const wnd_t* b) { return a->z() < b->z(); });
    EXPECT_EQ(p.children, want) << n << " children: sorted by z-order, equal ones in insertion order";
    return used;
}

TEST_F(WndBase, InsertingAChildComparesLogarithmicallyManyZOrders)
{
    // A sort of the whole list per insertion costs about n log n comparisons each time.
    const uint64_t small = insert_scattered(1000);
    const uint64_t large = insert_scattered(4000);
    EXPECT_LE(small, 1000u * 14) << "about log2(1000) + 2 comparisons per insertion";
    EXPECT_LE(large, 4000u * 16);
    // With n log n growth the ratio is about 4 * 12 / 10 = 4.8, which leaves some room under 6;
    // quadratic growth would give 16.
    EXPECT_LE(large, 6 * small) << "four times the children, not sixteen times the work";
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
    // k is a child of q at this point, so accepting the call would make each the other's ancestor
    // and a walk up the parents would not end.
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
    // The point 20, 20 is inside k, which spans 10 to 60, and outside sib, which starts at x 100.
    // The move sets the hover and the press sets capture and focus; the ASSERT lines confirm this,
    // so the nulls found later prove a clearing.
    mouse_to(20, 20);
    press();
    // These two are set by hand, as the press alone does not stand for a finished click or an open
    // modal window.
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
    // The destruction itself writes lines, so they are dropped first; an empty log after the
    // notification then shows that k is no longer a listener.
    log.clear();
    evt_notify(evt_unit_changed);
    EXPECT_TRUE(log.empty());
}

TEST_F(WndBase, DestroyingAParentTakesItsRegisteredChildrenAndOrphansTheOthers)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* k = make("k", p, {0, 0, 50, 50});
    make("kk", k, {0, 0, 10, 10});
    // Lives on the stack and is linked but not registered, so the count falls by three, for p, k
    // and kk, and this one must survive its parent.
    kit_wnd_t loose("loose", &log);
    loose.init(0, p, nullptr, 0, 0, nullptr);
    size_t before = ui_wnd_count();
    log.clear();
    ui_destroy_wnd(p);
    EXPECT_EQ(ui_wnd_count(), before - 3);
    EXPECT_EQ(loose.parent, nullptr) << "no dangling parent";
    // Each window hears of its end once; the children's news reaches the parent that still lives.
    EXPECT_EQ(only("p msg A029"), (lines{"p msg A029 p", "p msg A029 k", "p msg A029 kk"}));
    // The search text needs kk as the receiver, so the line in which p hears about kk does not
    // match.
    EXPECT_EQ(with("kk msg A029").size(), 1u);
}

TEST_F(WndBase, DestroyingAParentTakesItsUnlinkedRegisteredChildrenAndLetsGoOfTheOthers)
{
    kit_wnd_t* p = make("p", nullptr, {100, 100, 300, 300});
    p->set_margins(3, 0, 4, 0);
    kit_wnd_t* u = make("u", p, {5, 5, 20, 20}, ws_unlinked);
    // An ordinary linked child of the unlinked u; it makes up the third window in the count below.
    make("uu", u, {0, 0, 5, 5});
    kit_wnd_t loose("loose", &log);
    rect_t r{1, 2, 3, 4};
    loose.init(ws_unlinked, p, &r, 0, 0, nullptr);
    ASSERT_TRUE(p->children.empty()) << "neither is in the child list";
    size_t before = ui_wnd_count();
    log.clear();
    ui_destroy_wnd(p);
    EXPECT_EQ(ui_wnd_count(), before - 3) << "the registry owns the unlinked child and its subtree too";
    EXPECT_FALSE(ui_wnd_registered(u));
    EXPECT_EQ(only("p msg A029"), (lines{"p msg A029 p", "p msg A029 u", "p msg A029 uu"}));
    EXPECT_EQ(loose.parent, nullptr) << "an unregistered window is let go of, not left pointing at freed memory";
    // Without a parent the rectangle is absolute: 100 + 3 + 1 = 104 and 100 + 4 + 2 = 106. The
    // window has not moved, only lost the origin it was measured from.
    EXPECT_EQ(loose.rel_rect(), (rect_t{104, 106, 3, 4}));
}

TEST_F(WndBase, FreeingAParentFirstLeavesNoUnlinkedChildPointingAtIt)
{
    // Registered parent first, its unlinked child after it: freed in that order.
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    make("u", p, {5, 5, 20, 20}, ws_unlinked);
    kit_wnd_t loose("loose", nullptr);
    loose.init(ws_unlinked, p, nullptr, 0, 0, nullptr);
    ui_destroy_all();
    EXPECT_EQ(ui_wnd_count(), 0u);
    EXPECT_EQ(loose.parent, nullptr);

    // A window that nobody registered, deleted directly, lets go of both kinds of children.
    auto owner = std::make_unique<kit_wnd_t>("owner", nullptr);
    owner->init(0, nullptr, nullptr, 0, 0, nullptr);
    kit_wnd_t linked("linked", nullptr);
    linked.init(0, owner.get(), nullptr, 0, 0, nullptr);
    kit_wnd_t held("held", nullptr);
    held.init(ws_unlinked, owner.get(), nullptr, 0, 0, nullptr);
    // This runs the destructor without going through ui_destroy_wnd, so letting go of the children
    // cannot depend on that call.
    owner.reset();
    EXPECT_EQ(linked.parent, nullptr);
    EXPECT_EQ(held.parent, nullptr);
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
    // Keeps the lines where receiver and sender are the same name, which is a window hearing of
    // its own end. A line such as "b msg A029 c", a parent hearing about its child, is dropped.
    for (const std::string& l : with("msg A029"))
        if (l.substr(0, l.find(' ')) == l.substr(l.rfind(' ') + 1))
            firsts.push_back(l);
    EXPECT_EQ(firsts, (lines{"a msg A029 a", "b msg A029 b", "c msg A029 c"}));
    EXPECT_EQ(ui_desktop_wnd().children, tree_check.found()) << "only windows that nobody registered stay";
}

TEST_F(WndBase, AFrameValueKeptAcrossADestructionIsAnsweredHarmlessly)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 50, 50});
    // Holds a freed address once the window is destroyed. The calls below may be given such a
    // value and must answer with false, null or an empty rectangle without reading through it.
    wnd_t* stale = w;
    ui_destroy_wnd(w);
    wnd_tree_t& t = wnd_tree();
    EXPECT_FALSE(t.dispatch(stale, {UI_LBTN_DOWN, 1, 1}));
    EXPECT_FALSE(t.click(stale, {UI_LBTN_UP, 1, 1}));
    t.notify(stale, {UI_MOUSE_ENTER});
    EXPECT_EQ(t.rect(stale), rect_t{});
    EXPECT_EQ(t.parent(stale), nullptr);
    EXPECT_FALSE(t.clickable(stale));
    // These last three calls return nothing to compare; they pass by not crashing and by leaving
    // the registry count at zero.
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
    // The id given to evt_notify arrives unchanged in on_event, and one registration gives exactly
    // one line.
    EXPECT_EQ(only("w event"), (lines{"w event B000"}));
}

TEST_F(WndBase, TextWithInt)
{
    // A negative number shows that the sign is kept between the text and the digits.
    EXPECT_TRUE(text_with_int(Str(u"n="), -12).equals(u"n=-12"));
}

}  // namespace
