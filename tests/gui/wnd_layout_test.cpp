// Layout: docking, fill, centring, centred groups, buddies, resizing with anchored and stretching
// children, auto-size to text and to children, moves and alignment.
#include <climits>

#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

class WndLayout : public WndKit {};

// Child spec: style and size of a child made at (5, 5) inside the 400 x 300 parent.
struct child_spec_t {
    uint32_t style;  // layout bits (and ws_hidden)
    int32_t w;       // width
    int32_t h;       // height
};

// Layout case: the children in list order and their rectangles after the layout.
struct layout_case_t {
    const char* what;                  // what the case shows
    std::vector<child_spec_t> kids;    // children in list order
    std::vector<rect_t> expect;        // their rectangles from the parent's client origin
};

TEST_F(WndLayout, ChildrenLayoutTable)
{
    const layout_case_t cases[] = {
        {"left and right: docks left only", {{ws_dock_left | ws_dock_right, 50, 20}}, {{0, 5, 50, 20}}},
        {"top and bottom: docks top only", {{ws_dock_top | ws_dock_bottom, 50, 20}}, {{5, 0, 50, 20}}},
        {"docks take the free area in list order, with the spacing",
         {{ws_dock_left, 50, 20}, {ws_dock_left, 60, 20}, {ws_dock_right, 40, 20}, {ws_dock_bottom, 30, 20}},
         {{0, 5, 50, 20}, {60, 5, 60, 20}, {360, 5, 40, 20}, {5, 280, 30, 20}}},
        {"fill takes what the earlier docks left",
         {{ws_dock_left, 50, 20}, {ws_fill_w, 10, 20}, {ws_dock_top, 30, 30}, {ws_fill_h, 30, 10}},
         {{0, 5, 50, 20}, {60, 5, 340, 20}, {5, 0, 30, 30}, {5, 40, 30, 260}}},
        {"centred in the free area", {{ws_hcentre, 100, 20}, {ws_vcentre, 50, 100}},
         {{150, 5, 100, 20}, {5, 100, 50, 100}}},
        {"a centred group of two 100-pixel children starts at 100 and ends at 310",
         {{ws_hgroup, 100, 20}, {ws_hgroup, 100, 20}}, {{100, 5, 100, 20}, {210, 5, 100, 20}}},
        {"a vertical group", {{ws_vgroup, 20, 50}, {ws_vgroup, 20, 50}}, {{5, 100, 20, 50}, {5, 160, 20, 50}}},
        {"hidden children take no room and stay put", {{ws_dock_left | ws_hidden, 50, 20}, {ws_dock_left, 60, 20}},
         {{5, 5, 50, 20}, {0, 5, 60, 20}}},
    };
    for (const layout_case_t& c : cases) {
        SCOPED_TRACE(c.what);
        kit_wnd_t* p = make("p", nullptr, {20, 30, 400, 300});
        p->spacing = 10;
        std::vector<kit_wnd_t*> kids;
        for (const child_spec_t& k : c.kids)
            kids.push_back(make("k", p, {5, 5, k.w, k.h}, k.style));
        p->layout();
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(kids[i]->rel_rect(), c.expect[i]);
        }
        ui_destroy_all();
    }
}

TEST_F(WndLayout, LaidOutChildrenAreToldAndBecomeLive)
{
    add_scene();
    kit_wnd_t* p = make("p", nullptr, {0, 0, 400, 300});
    kit_wnd_t* k = make("k", p, {0, 0, 50, 50});
    kit_wnd_t* kk = make("kk", k, {0, 0, 10, 10});
    k->log_all = kk->log_all = true;
    EXPECT_FALSE(k->is_live());
    log.clear();
    p->layout();
    EXPECT_TRUE(k->is_live());
    EXPECT_TRUE(kk->is_live());
    EXPECT_EQ(only("k on_laid_out"), (lines{"k on_laid_out"}));
    EXPECT_EQ(only("k msg A02A"), (lines{"k msg A02A k", "k msg A02A kk"}));
    EXPECT_EQ(with("scene cmd A02A"), (lines{"scene cmd A02A k", "scene cmd A02A kk"}))
        << "each child's news bubbles to the scene";
    EXPECT_FALSE(only("kk msg A02B").empty()) << "the finished layout reaches the descendants";
}

TEST_F(WndLayout, ResizeMovesAnchoredAndGrowsStretchingChildren)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 400, 300});
    kit_wnd_t* sw = make("sw", p, {0, 0, 100, 20}, ws_stretch_w);
    kit_wnd_t* fr = make("fr", p, {350, 0, 50, 20}, ws_follow_right);
    kit_wnd_t* fb = make("fb", p, {0, 250, 50, 50}, ws_follow_bottom | ws_stretch_w);
    kit_wnd_t* swk = make("swk", sw, {0, 0, 80, 10}, ws_stretch_w);
    kit_wnd_t* frk = make("frk", fr, {0, 0, 10, 10});
    p->set_size(500, 350);
    EXPECT_EQ(sw->rect(), (rect_t{0, 0, 200, 20}));
    EXPECT_EQ(swk->rect(), (rect_t{0, 0, 180, 10})) << "stretching goes down the subtree";
    EXPECT_EQ(fr->rect(), (rect_t{450, 0, 50, 20}));
    EXPECT_EQ(frk->rect(), (rect_t{450, 0, 10, 10})) << "a moved child takes its children along";
    EXPECT_EQ(fb->rect(), (rect_t{0, 300, 150, 50})) << "stretching wins over following, per direction";
}

TEST_F(WndLayout, SetSizeKeepsWithinMinimumAndMaximum)
{
    kit_wnd_t* w = make("w", nullptr, {0, 0, 100, 100});
    w->min_w = 50;
    w->min_h = 40;
    w->set_size(10, 10);
    EXPECT_EQ(w->rect(), (rect_t{0, 0, 50, 40}));
    w->max_w = 200;
    w->set_size(500, 900000000);
    EXPECT_EQ(w->rect(), (rect_t{0, 0, 200, 900000000})) << "the maximum 1000000000 never limits";
    w->set_size(INT32_MAX, INT32_MIN);
    EXPECT_EQ(w->rect(), (rect_t{0, 0, 200, 40}));
}

TEST_F(WndLayout, AutoSizedContainerTakesItsChildrensExtent)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 10, 10}, ws_auto_w | ws_auto_h);
    p->set_margins(1, 2, 3, 4);
    p->pad = {3, 7, 2, 5};
    make("k", p, {0, 0, 100, 50});
    make("hidden", p, {0, 0, 20, 120}, ws_hidden);
    p->layout();
    // Width: the last column 99 plus the margins (no right inset); height: the last row of all
    // children, shown or not, plus the bottom inset and the margins.
    EXPECT_EQ(p->w, 99 + 1 + 2);
    EXPECT_EQ(p->h, 119 + 5 + 3 + 4);
}

TEST_F(WndLayout, AutoSizeToText)
{
    // The stand-in metrics lay glyphs 8 pixels wide on 16-pixel lines.
    kit_wnd_t* lbl = make("lbl", nullptr, {0, 0, 10, 10}, ws_auto_w | ws_auto_h);
    lbl->text_pad = {2, 2, 1, 1};
    lbl->set_margins(3, 3, 0, 0);
    lbl->set_text(u"abc", true);
    EXPECT_EQ(lbl->w, 24 + 4 + 6);
    EXPECT_EQ(lbl->h, 16 + 2);

    // Without relayout the text waits, dirty, for the parent's layout.
    kit_wnd_t* p = make("p", nullptr, {0, 0, 400, 300});
    kit_wnd_t* k = make("k", p, {0, 0, 10, 10}, ws_auto_w | ws_auto_h | ws_dock_right);
    k->set_text(u"abcd", false);
    EXPECT_EQ(k->w, 10);
    EXPECT_EQ(k->text_dirty, 1);
    p->layout();
    EXPECT_EQ(k->rel_rect(), (rect_t{400 - 32, 0, 32, 16})) << "sized to the text, then docked";

    // With relayout a docked auto-sized window asks its parent.
    k->set_text(u"ab", true);
    EXPECT_EQ(k->rel_rect(), (rect_t{400 - 16, 0, 16, 16}));
}

TEST_F(WndLayout, BuddyPlacementCountsFromTheParentsClientOrigin)
{
    kit_wnd_t* p = make("p", nullptr, {100, 100, 400, 300});
    p->set_margins(7, 0, 9, 0);
    p->spacing = 10;
    kit_wnd_t* b = make("b", p, {10, 10, 50, 20});
    kit_wnd_t* k = make("k", p, {200, 200, 30, 15}, ws_buddy_right_of | ws_buddy_below);
    k->buddy = b;
    kit_wnd_t* l = make("l", p, {200, 200, 30, 15}, ws_buddy_left_of | ws_buddy_above);
    l->buddy = k;
    p->layout();
    // The buddy's rectangle grown by the spacing is {0, 0, 70, 40} in client coordinates.
    EXPECT_EQ(k->rel_rect(), (rect_t{69, 39, 30, 15}));
    EXPECT_EQ(l->rel_rect(), (rect_t{69 - 10 - 30, 39 - 10 - 15, 30, 15}));
}

TEST_F(WndLayout, MovesAndAlignment)
{
    kit_wnd_t* p = make("p", nullptr, {100, 100, 200, 100});
    kit_wnd_t* k = make("k", p, {10, 10, 20, 20});
    p->move(50, 60);
    EXPECT_EQ(p->rect(), (rect_t{50, 60, 200, 100}));
    EXPECT_EQ(k->rect(), (rect_t{60, 70, 20, 20})) << "the children follow";

    p->move(0, 0, INT32_MIN);
    EXPECT_EQ(p->rect(), (rect_t{0, 0, 200, 100}));
    EXPECT_EQ(k->rect(), (rect_t{60, 70, 20, 20})) << "a negative anchor leaves the children in place";

    p->move(300, 300, 0x1 | 0x2);
    EXPECT_EQ(p->rect(), (rect_t{100, 200, 200, 100})) << "right and bottom edge anchors";
    p->move(300, 300, 0x4 | 0x8);
    EXPECT_EQ(p->rect(), (rect_t{200, 250, 200, 100})) << "centre anchors";

    rect_t before = k->rect();
    p->move_x(0);
    EXPECT_EQ(k->x, before.x - 200) << "move_x takes the subtree along";
    EXPECT_EQ(k->y, before.y);

    align_in_rect(p, {0, 0, 1000, 500}, 0x4 | 0x200, {0, 10, 0, 0});
    EXPECT_EQ(p->rect(), (rect_t{790, 200, 200, 100}));
    EXPECT_EQ(k->x, before.x - 200) << "alignment moves the window alone";

    sz_t scr = ui_screen_size();
    p->move(scr.w - 50, -20);
    p->keep_on_screen();
    EXPECT_EQ(p->rect(), (rect_t{scr.w - 200, 0, 200, 100}));
}

TEST_F(WndLayout, ModalShowRunsOnShowParentFirstAndOnShownChildrenFirst)
{
    kit_wnd_t* dlg = make("dlg", nullptr, {0, 0, 300, 200}, ws_hidden | ws_hcentre | ws_vcentre);
    kit_wnd_t* a = make("a", dlg, {0, 0, 50, 50});
    make("a1", a, {0, 0, 10, 10});
    make("b", dlg, {0, 60, 50, 50});
    log.clear();
    wnd_tree().show_modal_wnd(dlg, 0);
    lines shows;
    for (const std::string& l : log)
        if (l.find("on_show") != std::string::npos)
            shows.push_back(l);
    EXPECT_EQ(shows, (lines{"dlg on_show", "a on_show", "a1 on_show", "b on_show", "a1 on_shown", "a on_shown",
                            "b on_shown", "dlg on_shown"}));
    EXPECT_EQ(dlg->rect(), (rect_t{525, 324, 300, 200})) << "placed on the desktop by its own layout bits";
    EXPECT_EQ(dlg->show_count, 1);

    dlg->move(0, 0);
    wnd_tree().show_modal_wnd(dlg, modal_keep_place);
    EXPECT_EQ(dlg->rect(), (rect_t{0, 0, 300, 200})) << "0x200000 keeps the place of an earlier run";
    wnd_tree().show_modal_wnd(dlg, 0);
    EXPECT_EQ(dlg->rect(), (rect_t{525, 324, 300, 200}));
}

}  // namespace
