// Layout: docking, fill, centring, centred groups, buddies, resizing with anchored and stretching
// children, auto-size to text and to children, moves and alignment.
#include <climits>

#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

// The tests build small window trees with make, run a layout, a resize, a move or an alignment on
// one of the windows, and compare the resulting rectangles or the logged calls. rel_rect counts
// from the parent's client origin while rect is absolute, so the choice between them shows whether
// a child kept its place in the parent or on the screen. Spacing, margins, buddies and size limits
// have to be set before the call under test, as that call reads them.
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

// Children start at (5, 5), so a coordinate that is still 5 shows that the layout left that
// direction alone: a child docked left goes to x 0 and keeps y 5.
TEST_F(WndLayout, ChildrenLayoutTable)
{
    // In the third row the first child ends at 50, so the next one starts at 50 plus the spacing,
    // 60. The group of two is centred by the children's widths alone, (400 - 200) / 2 = 100, and
    // the gap between them pushes the end to 310. Beside the 150-pixel dock the free area ends at
    // 250 - 10 = 240, so the 200-pixel group starts at 40.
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
        {"a centred group that would reach under a child docked at the right ends 10 pixels before it",
         {{ws_dock_right, 150, 20}, {ws_hgroup, 200, 20}}, {{250, 5, 150, 20}, {40, 5, 200, 20}}},
        {"and starts at the left edge when even the free width is too narrow",
         {{ws_dock_right, 300, 20}, {ws_hgroup, 200, 20}}, {{100, 5, 300, 20}, {0, 5, 200, 20}}},
        {"hidden children take no room and stay put", {{ws_dock_left | ws_hidden, 50, 20}, {ws_dock_left, 60, 20}},
         {{5, 5, 50, 20}, {0, 5, 60, 20}}},
    };
    for (const layout_case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent sits away from (0, 0), so absolute coordinates used in place of relative ones
        // would show up as an error of 20 and 30.
        kit_wnd_t* p = make("p", nullptr, {20, 30, 400, 300});
        p->spacing = 10;
        std::vector<kit_wnd_t*> kids;
        for (const child_spec_t& k : c.kids)
            kids.push_back(make("k", p, {5, 5, k.w, k.h}, k.style));
        p->layout();
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            // The rectangle is picked by the child's index, so a row needs one expected rectangle
            // per child, hidden ones included.
            EXPECT_EQ(kids[i]->rel_rect(), c.expect[i]);
        }
        // The rows reuse the same names and the same parent place, so the windows of one row must
        // be gone before the next is built.
        ui_destroy_all();
    }
}

// Only p is laid out by hand; the child and the grandchild both become live through that one call.
TEST_F(WndLayout, LaidOutChildrenAreToldAndBecomeLive)
{
    add_scene();
    kit_wnd_t* p = make("p", nullptr, {0, 0, 400, 300});
    kit_wnd_t* k = make("k", p, {0, 0, 50, 50});
    kit_wnd_t* kk = make("kk", k, {0, 0, 10, 10});
    k->log_all = kk->log_all = true;
    EXPECT_FALSE(k->is_live());
    // Cleared after the windows are made, so lines from their creation cannot mix with those of
    // the layout.
    log.clear();
    p->layout();
    EXPECT_TRUE(k->is_live());
    EXPECT_TRUE(kk->is_live());
    EXPECT_EQ(only("k on_laid_out"), (lines{"k on_laid_out"}));
    // k logs the message twice, first its own and then the one of kk, which passes through k on
    // its way up. The last word of a line names the window the message is about.
    EXPECT_EQ(only("k msg A02A"), (lines{"k msg A02A k", "k msg A02A kk"}));
    EXPECT_EQ(with("scene cmd A02A"), (lines{"scene cmd A02A k", "scene cmd A02A kk"}))
        << "each child's news bubbles to the scene";
    EXPECT_FALSE(only("kk msg A02B").empty()) << "the finished layout reaches the descendants";
}

// The parent gains 100 in width and 50 in height, and the style of a child turns that gain into a
// larger size or a shift: sw grows from 100 to 200, fr moves from x 350 to 450.
TEST_F(WndLayout, ResizeMovesAnchoredAndGrowsStretchingChildren)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 400, 300});
    kit_wnd_t* sw = make("sw", p, {0, 0, 100, 20}, ws_stretch_w);
    kit_wnd_t* fr = make("fr", p, {350, 0, 50, 20}, ws_follow_right);
    // One style per direction: the width grows by 100 to 150, while y moves by 50 from 250 to 300.
    kit_wnd_t* fb = make("fb", p, {0, 250, 50, 50}, ws_follow_bottom | ws_stretch_w);
    kit_wnd_t* swk = make("swk", sw, {0, 0, 80, 10}, ws_stretch_w);
    // frk has no layout style, so it can only move because fr does.
    kit_wnd_t* frk = make("frk", fr, {0, 0, 10, 10});
    p->set_size(500, 350);
    EXPECT_EQ(sw->rect(), (rect_t{0, 0, 200, 20}));
    EXPECT_EQ(swk->rect(), (rect_t{0, 0, 180, 10})) << "stretching goes down the subtree";
    EXPECT_EQ(fr->rect(), (rect_t{450, 0, 50, 20}));
    EXPECT_EQ(frk->rect(), (rect_t{450, 0, 10, 10})) << "a moved child takes its children along";
    EXPECT_EQ(fb->rect(), (rect_t{0, 300, 150, 50})) << "stretching wins over following, per direction";
}

// The limits are applied when set_size runs, so each one is set before the call that should meet
// it. The minimum stays in force for the later calls.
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
    // The extreme values must be clamped without overflowing: INT32_MAX falls to the maximum width
    // 200 and INT32_MIN rises to the minimum height 40.
    w->set_size(INT32_MAX, INT32_MIN);
    EXPECT_EQ(w->rect(), (rect_t{0, 0, 200, 40}));
}

TEST_F(WndLayout, AutoSizedContainerTakesItsChildrensExtent)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 10, 10}, ws_auto_w | ws_auto_h);
    // The order is left, right, top, bottom: 1 and 2 add to the width, 3 and 4 to the height.
    p->set_margins(1, 2, 3, 4);
    p->pad = {3, 7, 2, 5};
    make("k", p, {0, 0, 100, 50});
    // Taller but narrower than k, so the height has to come from this hidden child (last row 119)
    // and the width from k (last column 99).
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
    // The text padding adds 2 + 2 to the width and 1 + 1 to the height, and the margins add 3 + 3
    // to the width only. Three glyphs of 8 pixels thus give 34, and one line of 16 gives 18.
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
    // The text has to be measured before the docking: with the old width of 10 the child would
    // land at x 390 instead of 368.
    p->layout();
    EXPECT_EQ(k->rel_rect(), (rect_t{400 - 32, 0, 32, 16})) << "sized to the text, then docked";

    // With relayout a docked auto-sized window asks its parent.
    k->set_text(u"ab", true);
    // The right edge stays at 400 while the width halves, so x goes from 368 to 384. Resizing k
    // without docking it again would leave a gap at the right.
    EXPECT_EQ(k->rel_rect(), (rect_t{400 - 16, 0, 16, 16}));
}

TEST_F(WndLayout, BuddyPlacementCountsFromTheParentsClientOrigin)
{
    kit_wnd_t* p = make("p", nullptr, {100, 100, 400, 300});
    // The margins set the client origin 7 and 9 pixels off the window's corner, so a placement
    // that mixed up the two origins would miss the expected numbers.
    p->set_margins(7, 0, 9, 0);
    p->spacing = 10;
    kit_wnd_t* b = make("b", p, {10, 10, 50, 20});
    kit_wnd_t* k = make("k", p, {200, 200, 30, 15}, ws_buddy_right_of | ws_buddy_below);
    k->buddy = b;
    kit_wnd_t* l = make("l", p, {200, 200, 30, 15}, ws_buddy_left_of | ws_buddy_above);
    // The buddy of l is itself moved by the same layout, so k has to be placed before l; it also
    // comes first among the children.
    l->buddy = k;
    // k lands on the last column and row of the grown buddy rectangle, 0 + 70 - 1 = 69 and 0 + 40
    // - 1 = 39, not one past them.
    p->layout();
    // The buddy's rectangle grown by the spacing is {0, 0, 70, 40} in client coordinates.
    EXPECT_EQ(k->rel_rect(), (rect_t{69, 39, 30, 15}));
    // Counted from the new place of k: 69 less the spacing and the width of l gives 29, and 39
    // less the spacing and its height gives 14.
    EXPECT_EQ(l->rel_rect(), (rect_t{69 - 10 - 30, 39 - 10 - 15, 30, 15}));
}

// The steps build on each other: a move starts where the last one ended, so changing one shifts
// the numbers after it.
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

    // The given point is where the right and bottom edges go: 300 - 200 = 100 and 300 - 100 = 200.
    p->move(300, 300, 0x1 | 0x2);
    EXPECT_EQ(p->rect(), (rect_t{100, 200, 200, 100})) << "right and bottom edge anchors";
    // The given point is now the window's centre: 300 - 100 = 200 and 300 - 50 = 250.
    p->move(300, 300, 0x4 | 0x8);
    EXPECT_EQ(p->rect(), (rect_t{200, 250, 200, 100})) << "centre anchors";

    // k stayed at (60, 70) when p went to (0, 0) and then followed it by (200, 250), so it is now
    // at (260, 320), no longer at its first place in p.
    rect_t before = k->rect();
    p->move_x(0);
    EXPECT_EQ(k->x, before.x - 200) << "move_x takes the subtree along";
    EXPECT_EQ(k->y, before.y);

    // These flags are not the anchors of move: here 0x4 means the right edge inside the area and
    // 0x200 the vertical middle. With the right margin of 10, x is 1000 - 10 - 200 = 790, and y is
    // (500 - 100) / 2 = 200.
    align_in_rect(p, {0, 0, 1000, 500}, 0x4 | 0x200, {0, 10, 0, 0});
    EXPECT_EQ(p->rect(), (rect_t{790, 200, 200, 100}));
    EXPECT_EQ(k->x, before.x - 200) << "alignment moves the window alone";

    sz_t scr = ui_screen_size();
    // Puts 150 of the 200 columns past the right edge and 20 rows above the top, so both
    // coordinates have to be pulled back.
    p->move(scr.w - 50, -20);
    p->keep_on_screen();
    EXPECT_EQ(p->rect(), (rect_t{scr.w - 200, 0, 200, 100}));
}

// A window that records the moves and alignments it is told of.
class moved_wnd_t : public kit_wnd_t {
public:
    using kit_wnd_t::kit_wnd_t;
    // The offsets are new minus old: a move from y 100 to y 50 is recorded as (0, -50).
    void on_moved(int32_t dx, int32_t dy) override { moves.push_back({dx, dy}); }
    void on_aligned() override { ++aligned; }
    std::vector<pt_t> moves;  // (dx, dy) of each on_moved
    int aligned = 0;          // on_aligned calls
};

// Makes a registered moved_wnd_t; the rectangle counts from the parent's client origin.
moved_wnd_t* make_moved(const char* name, wnd_t* parent, rect_t r)
{
    // The window is set up while the unique_ptr still holds it and only then handed over for
    // registration. Callers keep a plain pointer, which is invalid once the window is destroyed.
    auto w = std::make_unique<moved_wnd_t>(name, nullptr);
    ui_setup_wnd(w.get(), 0, parent, &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}

TEST_F(WndLayout, MoveYTakesTheWholeSubtreeAlong)
{
    moved_wnd_t* p = make_moved("p", &ui_desktop_wnd(), {100, 100, 200, 100});
    p->set_margins(4, 0, 5, 0);
    // With the margins of p, k starts at (100 + 4 + 10, 100 + 5 + 10) = (114, 115), and g at (116,
    // 118), counted from k, which has no margins set.
    moved_wnd_t* k = make_moved("k", p, {10, 10, 20, 20});
    moved_wnd_t* g = make_moved("g", k, {2, 3, 5, 5});
    using moves_t = std::vector<pt_t>;

    p->move_y(50);
    EXPECT_EQ(p->rect(), (rect_t{100, 50, 200, 100}));
    EXPECT_EQ(k->rect(), (rect_t{114, 65, 20, 20})) << "the child keeps its place in the parent";
    EXPECT_EQ(g->rect(), (rect_t{116, 68, 5, 5})) << "and the grandchild in the child";
    EXPECT_EQ(p->moves, (moves_t{{0, -50}}));
    EXPECT_EQ(k->moves, (moves_t{{0, -50}}));
    EXPECT_EQ(g->moves, (moves_t{{0, -50}}));

    struct case_t {
        int32_t py, anchor;  // the move
        int32_t want_y;      // the parent's new y
    } const cases[] = {
        {300, 0x2, 200},   // bottom edge
        {300, 0x8, 250},   // middle
        {300, 0x1, 300},   // a horizontal anchor changes nothing vertically
        {40, 0x2 | 0x8, -60},  // the bottom edge wins over the middle
    };
    // The moves run one after another on the same windows, and the last row leaves p at y -60,
    // which the checks after the loop rely on. There the bottom edge gives 40 - 100 = -60, while
    // the middle would give -10.
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "move_y(" << c.py << ", 0x" << std::hex << c.anchor << ")");
        p->move_y(c.py, c.anchor);
        EXPECT_EQ(p->y, c.want_y);
        EXPECT_EQ(k->rel_rect(), (rect_t{10, 10, 20, 20}));
        EXPECT_EQ(g->rel_rect(), (rect_t{2, 3, 5, 5}));
        EXPECT_EQ(p->x, 100) << "x stays";
    }

    // The table's moves were recorded too, so both lists must be emptied before checking that
    // nothing is added.
    p->moves.clear();
    k->moves.clear();
    p->move_y(-60);
    EXPECT_TRUE(p->moves.empty()) << "no move, no notification";
    // This does move p, from -60 to 0, yet neither p nor k is told of it.
    p->move_y(0, INT32_MIN);
    EXPECT_EQ(p->y, 0);
    // The absolute y is still the one k had while p was at -60, which is -45.
    EXPECT_EQ(k->y, -60 + 5 + 10) << "a negative anchor leaves the children where they are";
    EXPECT_TRUE(p->moves.empty());
    EXPECT_TRUE(k->moves.empty());
}

TEST_F(WndLayout, AlignInRectEveryFlagAndItsPrecedence)
{
    // The area is the rectangle less the margins: x 110, y 105, 169 x 79 (odd, so halves truncate).
    const rect_t area_of{100, 100, 200, 100};
    const sides_t m{10, 21, 5, 16};
    struct case_t {
        // Worked for the 31 x 21 window: 0x1 gives the left edge 110, 0x10 places it just outside
        // at 110 - 31 = 79, 0x4 inside the right edge at 110 + 169 - 31 = 248, 0x40 just beyond it
        // at 279, and 0x100 in the middle at 110 + (169 - 31) / 2 = 179. The vertical flags work
        // the same way from 105 and 79.
        int32_t flags;
        int32_t x, y;  // 7 = untouched
    } const cases[] = {
        {0, 7, 7},
        {0x1, 110, 7},
        {0x10, 79, 7},
        {0x4, 248, 7},
        {0x40, 279, 7},
        {0x100, 179, 7},
        {0x400, 110, 7},
        {0x2, 7, 105},
        {0x20, 7, 84},
        {0x8, 7, 163},
        {0x80, 7, 184},
        {0x200, 7, 134},
        {0x800, 7, 105},
        // The first flag of each direction in the order 1, 0x10, 4, 0x40, 0x100, 0x400 (and
        // 2, 0x20, 8, 0x80, 0x200, 0x800) decides.
        {0x10 | 0x4, 79, 7},
        {0x4 | 0x40, 248, 7},
        {0x40 | 0x100, 279, 7},
        {0x100 | 0x400, 179, 7},
        {0x1 | 0x400 | 0x10, 110, 7},
        {0x20 | 0x8, 7, 84},
        {0x8 | 0x80, 7, 163},
        {0x80 | 0x200, 7, 184},
        {0x200 | 0x800, 7, 134},
        {0x2 | 0x800 | 0x20, 7, 105},
        {0x40 | 0x20, 279, 84},
        {0x100 | 0x200, 179, 134},
    };
    // Starts at 7, a coordinate that none of the flags yields, so an untouched direction cannot be
    // taken for an aligned one.
    moved_wnd_t* p = make_moved("p", &ui_desktop_wnd(), {7, 7, 31, 21});
    moved_wnd_t* k = make_moved("k", p, {1, 1, 5, 5});
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        // Written straight into the fields rather than through a move, so that k stays at (8, 8)
        // and nothing is recorded in moves.
        p->x = p->y = 7;
        p->aligned = 0;
        align_in_rect(p, area_of, c.flags, m);
        EXPECT_EQ(p->rect(), (rect_t{c.x, c.y, 31, 21}));
        // The notification comes once per call, even for flags 0, where the window does not move.
        EXPECT_EQ(p->aligned, 1);
        EXPECT_EQ(k->rect(), (rect_t{8, 8, 5, 5})) << "the children stay";
        EXPECT_TRUE(p->moves.empty());
    }
}

// The two notifications walk the tree in opposite ways: on_show reaches a parent before its
// children, on_shown after them, so dlg comes both first and last in the list.
TEST_F(WndLayout, ModalShowRunsOnShowParentFirstAndOnShownChildrenFirst)
{
    kit_wnd_t* dlg = make("dlg", nullptr, {0, 0, 300, 200}, ws_hidden | ws_hcentre | ws_vcentre);
    kit_wnd_t* a = make("a", dlg, {0, 0, 50, 50});
    make("a1", a, {0, 0, 10, 10});
    make("b", dlg, {0, 60, 50, 50});
    log.clear();
    wnd_tree().show_modal_wnd(dlg, 0);
    lines shows;
    // A search for on_show also finds on_shown, so both kinds end up in one list with their order
    // kept.
    for (const std::string& l : log)
        if (l.find("on_show") != std::string::npos)
            shows.push_back(l);
    EXPECT_EQ(shows, (lines{"dlg on_show", "a on_show", "a1 on_show", "b on_show", "a1 on_shown", "a on_shown",
                            "b on_shown", "dlg on_shown"}));
    // The place is written as fixed numbers, so it holds only for one desktop size, unlike checks
    // that ask ui_screen_size.
    EXPECT_EQ(dlg->rect(), (rect_t{525, 324, 300, 200})) << "placed on the desktop by its own layout bits";
    EXPECT_EQ(dlg->show_count, 1);

    // Moved off the centre, so that a kept place can be told from a newly centred one.
    dlg->move(0, 0);
    wnd_tree().show_modal_wnd(dlg, modal_keep_place);
    EXPECT_EQ(dlg->rect(), (rect_t{0, 0, 300, 200})) << "0x200000 keeps the place of an earlier run";
    wnd_tree().show_modal_wnd(dlg, 0);
    EXPECT_EQ(dlg->rect(), (rect_t{525, 324, 300, 200}));
}

}  // namespace
