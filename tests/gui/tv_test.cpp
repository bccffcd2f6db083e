// Tree view: numbering, references, geometry and hit tests, and the mouse and keys that select,
// expand, check and reorder nodes.
#include "app/run_loop.h"
#include "base/snippet.h"
#include "gui/tooltip.h"
#include "gui/tv.h"
#include "wnd_kit.h"

namespace {

constexpr int32_t lctrl = 0x400000E0;  // left Ctrl key code

// Tree kit: an owner that records the tree's notices, and a small tree:
// a (a1, a2 (a2x)), b, c.
class TvKit : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        owner = make("own", nullptr, {0, 0, 1000, 800});
        owner->script = [this](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
            switch (m.code) {
            case UI_SEL_CHG: notes.push_back("2F:" + kit_hex(uint32_t(m.a1))); break;
            case UI_HOT_CHG: notes.push_back("2E:" + name(m.a1) + "," + name(m.a2)); break;
            case UI_CHECK: notes.push_back("30:" + name(m.a1)); break;
            default: break;
            }
            return false;
        };
    }

    // A tree at (100, 100) of 300 x 400 under the owner, with the five nodes, refreshed.
    tv_t* make_tv(uint32_t ex = 0, int32_t h = 400)
    {
        auto t = std::make_unique<tv_t>();
        rect_t r{100, 100, 300, h};
        ui_setup_wnd(t.get(), 0, owner, &r, 0, 0, nullptr);
        t->ex_style = ex;
        tv = ui_create_reg(std::move(t));
        a = add("a", tv_root);
        a1 = add("a1", a);
        a2 = add("a2", a);
        a2x = add("a2x", a2);
        b = add("b", tv_root);
        c = add("c", tv_root);
        tv->refresh();
        return tv;
    }
    ti_t* add(const char* text, ti_ref_t parent, ti_ref_t pos = tv_last_child, uint32_t flags = 0)
    {
        return tv->add_node(str_from_ansi(text), flags, 0, nullptr, 0xFFFFFFFF, 0, parent, pos);
    }
    static std::string utf8(const Str& t)
    {
        std::string s;
        for (char16_t ch : t.view())
            s += char(ch);
        return s;
    }
    static std::string name(intptr_t p) { return name(reinterpret_cast<const ti_t*>(p)); }
    static std::string name(const ti_t* n)
    {
        if (!n)
            return "-";
        std::string s;
        for (char16_t ch : n->txt.text().view())
            s += char(ch);
        return s;
    }
    // The tree's order: "a(a1 a2(a2x)) b c".
    static std::string order(const ti_t* n)
    {
        std::string s;
        for (const ti_t* k : n->children) {
            s += (s.empty() ? "" : " ") + name(k);
            if (!k->children.empty())
                s += "(" + order(k) + ")";
        }
        return s;
    }
    // Every node's "name:row/visible row".
    std::string numbers() const
    {
        std::string s;
        for (const ti_t* n : tv->rows->all)
            s += (s.empty() ? "" : " ") + name(n) + ":" + std::to_string(n->info->row) + "/" +
                 std::to_string(n->vis_row());
        return s;
    }
    std::string joined() const
    {
        std::string s;
        for (const auto& n : notes)
            s += (s.empty() ? "" : " ") + n;
        return s;
    }
    static void frame() { wnd_tree().update_tree(&ui_desktop_wnd()); }
    // Moves the mouse into a part of a node's row and lets the tree track it.
    void over(ti_t* n, int32_t part = tvp_row)
    {
        rect_t r = tv->item_rect(n, part);
        if (part == tvp_row)
            r = {r.x + r.w - 20, r.y, 10, r.h};  // clear of the boxes
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        frame();
    }
    // Presses a key on the tree with Ctrl held or not; the tree's answer.
    bool press_key(int32_t k, bool ctrl = false)
    {
        input.set_key(lctrl, ctrl);
        bool handled = tv->on_msg({UI_KEY_DOWN, k}, tv);
        input.set_key(lctrl, false);
        return handled;
    }

    kit_wnd_t* owner = nullptr;
    tv_t* tv = nullptr;
    ti_t *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a2x = nullptr, *b = nullptr, *c = nullptr;
    std::vector<std::string> notes;
};

// ---- Building and numbering ----

TEST_F(TvKit, RefreshNumbersAllNodesAndRowsDepthFirst)
{
    make_tv();
    struct row_t {
        const char* name;
        std::function<void()> set;
        const char* want;
    };
    const row_t cases[] = {
        {"all collapsed", [] {}, "a:0/0 a1:1/-1 a2:2/-1 a2x:3/-1 b:4/1 c:5/2"},
        {"a expanded", [this] { a->flags |= TI_EXPANDED; }, "a:0/0 a1:1/1 a2:2/2 a2x:3/-1 b:4/3 c:5/4"},
        {"a and a2 expanded",
         [this] {
             a->flags |= TI_EXPANDED;
             a2->flags |= TI_EXPANDED;
         },
         "a:0/0 a1:1/1 a2:2/2 a2x:3/3 b:4/4 c:5/5"},
        {"a2 expanded under a collapsed a", [this] { a2->flags |= TI_EXPANDED; },
         "a:0/0 a1:1/-1 a2:2/-1 a2x:3/-1 b:4/1 c:5/2"},
        {"hidden expanded node keeps its children's rows",
         [this] { a->flags |= TI_HIDDEN | TI_EXPANDED; }, "a:0/-1 a1:1/0 a2:2/1 a2x:3/-1 b:4/2 c:5/3"},
        {"hidden collapsed node hides its children",
         [this] { a->flags |= TI_HIDDEN; }, "a:0/-1 a1:1/-1 a2:2/-1 a2x:3/-1 b:4/0 c:5/1"},
        {"hidden middle node", [this] { b->flags |= TI_HIDDEN; }, "a:0/0 a1:1/-1 a2:2/-1 a2x:3/-1 b:4/-1 c:5/1"},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.name);
        for (ti_t* n : {a, a1, a2, a2x, b, c})
            n->flags = 0;
        r.set();
        tv->refresh();
        EXPECT_EQ(numbers(), r.want);
    }
    // Depths and parents follow the nesting.
    EXPECT_EQ(a->info->depth, 0);
    EXPECT_EQ(a2x->info->depth, 2);
    EXPECT_EQ(a2x->info->parent, a2);
    EXPECT_EQ(a->info->parent, &tv->root);
    // Content of 24-pixel rows: four rows of a and its children plus b and c.
    a->flags = TI_EXPANDED;
    b->flags = 0;
    tv->refresh();
    EXPECT_EQ(tv->content_rect().h, 5 * 24);
    tv->fit_content();
    EXPECT_EQ(tv->client_rect().w, 200);
    EXPECT_EQ(tv->client_rect().h, 5 * 24);
}

TEST_F(TvKit, ReferencesAndInsertionPlaces)
{
    make_tv();
    struct ref_t {
        int32_t code;
        ti_t* base;
        ti_t* want;
    };
    const ref_t cases[] = {
        {-1, nullptr, &tv->root}, {-2, nullptr, a}, {-3, nullptr, c}, {-4, a, a1}, {-6, a, a1},
        {-5, a, a2},              {-7, a, a2},      {-4, b, nullptr}, {-5, nullptr, nullptr}, {-8, a, nullptr},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(tv->resolve(r.code, r.base), r.want);
    }
    // Positions: after a given child, after the first child (-4), appended (-5).
    add("x", a, a1);
    add("y", a, -4);
    add("z", -1, -5);
    add("w", b, -4);  // no first child: appended
    EXPECT_EQ(order(&tv->root), "a(a1 y x a2(a2x)) b(w) c z");
    // A child of another parent as position appends.
    add("v", a, a2x);
    EXPECT_EQ(order(a), "a1 y x a2(a2x) v");
    // No parent node: nothing added.
    tv->clear();
    EXPECT_EQ(add("q", -2), nullptr);
    EXPECT_EQ(tv->resolve(-2), nullptr);
    EXPECT_EQ(tv->resolve(-3), nullptr);
}

TEST_F(TvKit, TextWalkCountAndClear)
{
    make_tv();
    EXPECT_EQ(utf8(tv->text()), "a\nb\nc\n");
    // Children of a node first, then each child's subtree; stops at the first false.
    std::string seen;
    EXPECT_FALSE(tv->walk(-1, [&](ti_t* n) { seen += name(n) + " "; return n != a2; }, true));
    EXPECT_EQ(seen, "a b c a1 a2 ");
    seen.clear();
    EXPECT_TRUE(tv->walk(-1, [&](ti_t* n) { seen += name(n) + " "; return true; }, true));
    EXPECT_EQ(seen, "a b c a1 a2 a2x ");
    seen.clear();
    EXPECT_TRUE(tv->walk(a, [&](ti_t* n) { seen += name(n) + " "; return true; }, false));
    EXPECT_EQ(seen, "a1 a2 ");
    EXPECT_EQ(tv->child_at(1, a), a2);
    EXPECT_EQ(tv->child_at(2, a), nullptr);
    EXPECT_EQ(tv->child_at(-1, a), nullptr);
    // A long text stays on one line.
    ti_t* longer = add("a much longer node text", b);
    EXPECT_EQ(longer->txt.bounds().h, a->txt.bounds().h);
    EXPECT_GT(longer->txt.bounds().w, 10 * a->txt.bounds().w);
    a1->flags |= TI_MARKED;
    c->flags |= TI_MARKED;
    EXPECT_EQ(count_marked({a, a1, b, c, nullptr}), 2);
    tv->select(b, 0);
    tv->clear();
    EXPECT_EQ(tv->sel, nullptr);
    EXPECT_TRUE(tv->root.children.empty());
    EXPECT_EQ(utf8(tv->text()), "");
}

// ---- Moving nodes ----

TEST_F(TvKit, MoveNodeByHowBits)
{
    struct mv_t {
        const char* name;
        int node, target;
        uint32_t how;
        const char* want;
    };
    // Nodes by number: 0 a, 1 a1, 2 a2, 3 a2x, 4 b, 5 c.
    const mv_t cases[] = {
        {"before the target", 5, 0, 0, "c a(a1 a2(a2x)) b"},
        {"after the target", 0, 4, 1, "b a(a1 a2(a2x)) c"},
        {"appended to the target", 5, 1, 2, "a(a1(c) a2(a2x)) b"},
        {"into another parent before", 3, 4, 0, "a(a1 a2) a2x b c"},
        {"same node: nothing", 4, 4, 2, "a(a1 a2(a2x)) b c"},
        {"into its own subtree: nothing", 0, 3, 2, "a(a1 a2(a2x)) b c"},
        {"next to the root: nothing", 4, -1, 0, "a(a1 a2(a2x)) b c"},
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.name);
        make_tv();
        ti_t* n[] = {a, a1, a2, a2x, b, c};
        ti_ref_t target = m.target < 0 ? ti_ref_t(m.target) : ti_ref_t(n[m.target]);
        tv->move_node(n[m.node], target, m.how);
        EXPECT_EQ(order(&tv->root), m.want);
        tv->refresh();
        EXPECT_EQ(int32_t(tv->rows->all.size()), 6);
        ui_destroy_wnd(tv);
    }
}

// ---- Geometry ----

TEST_F(TvKit, ItemRectsAndHitTestByPart)
{
    make_tv(TV_CHECKS);
    a->indent = 1;
    a1->flags |= TI_NO_CHECK;
    tv->expand(a, 0);
    rect_t v = tv->content_rect();
    int32_t wa = a->txt.bounds().w, wa2 = a2->txt.bounds().w;
    ASSERT_GT(wa, 0);
    // a: row 0, depth 0, indent 1; a2: row 2, depth 1.
    EXPECT_EQ(tv->item_rect(a, tvp_expand), (rect_t{v.x + 20, v.y + 8, 16, 16}));
    EXPECT_EQ(tv->item_rect(a, tvp_check), (rect_t{v.x + 20 + wa + 20, v.y + 8, 16, 16}));
    EXPECT_EQ(tv->item_rect(a, tvp_text), (rect_t{v.x + 36, v.y + 4, wa, a->txt.bounds().h}));
    EXPECT_EQ(tv->item_rect(a, tvp_row), (rect_t{v.x, v.y + 4, v.w, 24}));
    EXPECT_EQ(tv->item_rect(a2, tvp_expand), (rect_t{v.x + 20, v.y + 48 + 8, 16, 16}));
    EXPECT_EQ(tv->item_rect(a2, tvp_check), (rect_t{v.x + 20 + wa2 + 20, v.y + 48 + 8, 16, 16}));
    // Leaves have no expand box, TI_NO_CHECK no check box; other parts and rowless nodes nothing.
    EXPECT_TRUE(tv->item_rect(b, tvp_expand).w == 0);
    EXPECT_TRUE(tv->item_rect(a1, tvp_check).w == 0);
    EXPECT_TRUE(tv->item_rect(a, 5).w == 0);
    EXPECT_TRUE(tv->item_rect(a2x, tvp_row).w == 0);
    // A node whose only child is hidden has no expand box.
    a2x->flags |= TI_HIDDEN;
    EXPECT_TRUE(tv->item_rect(a2, tvp_expand).w == 0);
    a2x->flags &= ~TI_HIDDEN;

    struct hit_t {
        pt_t p;
        ti_t* want;
        int32_t part;
    };
    const hit_t hits[] = {
        {{v.x + 25, v.y + 10}, a, tvp_expand},
        {{v.x + 40 + wa + 5, v.y + 10}, a, tvp_check},
        {{v.x + 200, v.y + 10}, a, tvp_row},
        {{v.x + 1, v.y + 24 + 10}, a1, tvp_row},
        {{v.x + 30, v.y + 48 + 10}, a2, tvp_expand},
        {{v.x + 200, v.y + 4 + 4 * 24 + 2}, c, tvp_row},
        {{v.x + 200, v.y + 4 + 5 * 24 + 2}, nullptr, -1},
        {{v.x - 1, v.y + 10}, nullptr, -1},
    };
    for (const auto& t : hits) {
        SCOPED_TRACE(name(t.want));
        int32_t part = -1;
        EXPECT_EQ(tv->hit_test(t.p, &part), t.want);
        EXPECT_EQ(part, t.part);
    }
}

TEST_F(TvKit, ScrollingKeepsRowsInViewTrue)
{
    // Room for four rows of six: the view scrolls by whole rows.
    make_tv(0, 96);
    tv->expand(a, 0);
    tv->expand(a2, 0);
    EXPECT_EQ(tv->step_y(), 24);
    EXPECT_TRUE(tv->row_in_view(a));
    EXPECT_FALSE(tv->row_in_view(c));
    EXPECT_EQ(tv->top_visible(), a);
    tv->scroll_to(c);
    EXPECT_FALSE(tv->row_in_view(a));
    EXPECT_TRUE(tv->row_in_view(c));
    EXPECT_TRUE(tv->row_in_view(b));
    EXPECT_FALSE(tv->row_in_view(a2x->info->parent->info->parent));
    // scroll_to of a node without a row opens its ancestors.
    tv->expand(a, 1);
    tv->scroll_to(a2x);
    EXPECT_TRUE(a->flags & TI_EXPANDED);
    EXPECT_EQ(a2x->vis_row(), 3);
    EXPECT_TRUE(tv->row_in_view(a2x));
}

// ---- State changes ----

TEST_F(TvKit, ExpandSelectAndRevealKeepTheSelectionOnARow)
{
    make_tv();
    // Selecting a node without a row opens its ancestors.
    tv->select(a2x, 0);
    EXPECT_EQ(tv->sel, a2x);
    EXPECT_EQ(a2x->vis_row(), 3);
    EXPECT_EQ(joined(), "2F:0");
    // Collapsing the parent's parent selects the collapsed node (cause 0).
    notes.clear();
    tv->expand(a, 1);
    EXPECT_EQ(tv->sel, a);
    EXPECT_EQ(joined(), "2F:0");
    // The root cannot be selected; the same selection sends nothing.
    notes.clear();
    tv->select(-1, 0);
    tv->select(a, 0);
    EXPECT_EQ(tv->sel, a);
    EXPECT_EQ(joined(), "");
    tv->select(nullptr, 0);
    EXPECT_EQ(tv->sel, nullptr);
    EXPECT_EQ(joined(), "2F:0");
    // set_expanded leaves leaves alone; show_node hides and shows a row.
    tv->set_expanded(b, true);
    EXPECT_FALSE(b->flags & TI_EXPANDED);
    tv->set_expanded(a, true);
    EXPECT_EQ(a1->vis_row(), 1);
    tv->show_node(a1, false);
    EXPECT_EQ(a1->vis_row(), -1);
    EXPECT_EQ(a2->vis_row(), 1);
    tv->show_node(a1, true);
    EXPECT_EQ(a1->vis_row(), 1);
    // expand_top opens every top-level node without numbering them again.
    tv->expand(a, 1);
    tv->expand_top();
    EXPECT_TRUE(a->flags & TI_EXPANDED);
    EXPECT_EQ(a1->vis_row(), -1);
}

// ---- Mouse ----

TEST_F(TvKit, MouseHoversSelectsChecksAndExpands)
{
    make_tv(TV_CHECKS);
    c->flags |= TI_CHECK_OFF;
    b->flags |= TI_NO_CHECK;
    over(b);
    over(c);
    EXPECT_EQ(tv->hot, c);
    EXPECT_EQ(joined(), "2E:-,b 2E:b,c");
    // A row click selects (cause: the press) and toggles the mark; a greyed box stays.
    notes.clear();
    press();
    release();
    EXPECT_EQ(tv->sel, c);
    EXPECT_FALSE(c->flags & TI_MARKED);
    EXPECT_EQ(joined(), "2F:A00C");
    over(a);
    notes.clear();
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(tv->sel, a);
    EXPECT_TRUE(a->flags & TI_MARKED);
    EXPECT_EQ(joined(), "2F:A00D 30:a");
    over(b);
    press();
    release();
    EXPECT_FALSE(b->flags & TI_MARKED);
    // The check box alone toggles the mark; the expand box opens and closes.
    over(a, tvp_check);
    EXPECT_EQ(tv->hot, nullptr);
    EXPECT_EQ(tv->hot_chk, a);
    notes.clear();
    press();
    release();
    EXPECT_FALSE(a->flags & TI_MARKED);
    EXPECT_EQ(joined(), "30:a");
    over(a, tvp_expand);
    EXPECT_EQ(tv->hot_exp, a);
    press();
    release();
    EXPECT_TRUE(a->flags & TI_EXPANDED);
    EXPECT_EQ(b->vis_row(), 3);
    // A double click on a row toggles it too.
    over(a);
    dispatch_message({UI_LBTN_DBL, input.pos.x, input.pos.y});
    EXPECT_FALSE(a->flags & TI_EXPANDED);
    // Outside the rows nothing is hot.
    mouse_to(150, 480);
    frame();
    EXPECT_EQ(tv->hot, nullptr);
}

TEST_F(TvKit, TooltipsComeFromTheHotNodesText)
{
    make_tv();
    ti_t* spot = add("<t=tip_a>Hotword</t>", tv_root);
    tv->refresh();
    auto ask = [&](pt_t p) {
        mouse_to(p.x, p.y);
        frame();
        tip_reset(tip_record());
        tip_record().own_text = Str();
        bool handled = tv->on_msg({UI_TIP_REQ}, tv);
        return std::make_pair(handled, utf8(tip_record().own_text));
    };
    rect_t t = tv->item_rect(spot, tvp_text), row = tv->item_rect(spot, tvp_row);
    EXPECT_EQ(ask({t.x + t.w / 2, t.y + t.h / 2}), std::make_pair(true, std::string("tip_a")));
    // Elsewhere on a hot row the request is still taken, with nothing to show.
    EXPECT_EQ(ask({row.x + row.w - 10, row.y + 12}), std::make_pair(true, std::string()));
    EXPECT_EQ(ask({t.x + t.w / 2, t.y + t.h / 2}).second, "tip_a");
}

TEST_F(TvKit, DraggingReordersSiblingsOnly)
{
    make_tv(TV_REORDER);
    tv->expand(a, 0);
    auto drag = [&](ti_t* from, ti_t* to) {
        over(from);
        press();
        over(to);
        dispatch_message({UI_MOUSE_MOVE, input.pos.x, input.pos.y});
        release();
    };
    drag(c, a);
    EXPECT_EQ(order(&tv->root), "c a(a1 a2(a2x)) b");
    // Over a row of another parent nothing moves.
    drag(a2, b);
    EXPECT_EQ(order(&tv->root), "c a(a1 a2(a2x)) b");
    drag(a2, a1);
    EXPECT_EQ(order(&tv->root), "c a(a2(a2x) a1) b");
    // A locked node stays; without the style nothing moves.
    b->flags |= TI_LOCKED;
    drag(b, c);
    EXPECT_EQ(order(&tv->root), "c a(a2(a2x) a1) b");
    b->flags &= ~TI_LOCKED;
    tv->ex_style = 0;
    drag(b, c);
    EXPECT_EQ(order(&tv->root), "c a(a2(a2x) a1) b");
    // Hovering without a held button moves nothing either.
    tv->ex_style = TV_REORDER;
    over(b);
    press();
    release();
    over(c);
    dispatch_message({UI_MOUSE_MOVE, input.pos.x, input.pos.y});
    EXPECT_EQ(order(&tv->root), "c a(a2(a2x) a1) b");
}

// ---- Keys ----

TEST_F(TvKit, KeysMoveTheSelectionAndExpand)
{
    struct key_case_t {
        const char* name;
        bool open_a, open_a2;
        int from;  // 0 a, 1 a1, 2 a2, 3 a2x, 4 b, 5 c
        int32_t key;
        int want;  // selection after (-1: none)
        const char* want_notes;
        bool want_open_a;
    };
    const key_case_t cases[] = {
        {"left on a collapsed top node does nothing", false, false, 0, key_left, 0, "", false},
        {"left on a leaf top node does nothing", false, false, 4, key_left, 4, "", false},
        {"left on an expanded node collapses it", true, false, 0, key_left, 0, "", false},
        {"left on a child selects the parent", true, false, 1, key_left, 0, "2F:A015", true},
        {"right on a collapsed node expands it", false, false, 0, key_right, 0, "", true},
        {"right on an expanded node selects its first child", true, false, 0, key_right, 1, "2F:A015", true},
        {"right on a leaf does nothing", false, false, 4, key_right, 4, "", false},
        {"down enters an expanded node", true, false, 0, key_down, 1, "2F:A015", true},
        {"down from a last child goes to the parent's sibling", true, true, 3, key_down, 4, "2F:A015", true},
        {"down on the last row selects nothing new", false, false, 5, key_down, 5, "", false},
        {"up from a first child selects the parent", true, false, 1, key_up, 0, "2F:A015", true},
        {"up descends into expanded last children", true, true, 4, key_up, 3, "2F:A015", true},
        {"up skips collapsed children", true, false, 4, key_up, 2, "2F:A015", true},
        {"up on the first row never selects the root", false, false, 0, key_up, 0, "", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        make_tv();
        ti_t* n[] = {a, a1, a2, a2x, b, c};
        if (k.open_a)
            tv->expand(a, 0);
        if (k.open_a2)
            tv->expand(a2, 0);
        tv->select(n[k.from], 0);
        notes.clear();
        press_key(k.key);
        EXPECT_EQ(tv->sel, n[k.want]);
        EXPECT_EQ(joined(), k.want_notes);
        EXPECT_EQ(bool(a->flags & TI_EXPANDED), k.want_open_a);
        ui_destroy_wnd(tv);
    }
}

TEST_F(TvKit, CtrlKeysReorderAmongSiblings)
{
    struct ro_t {
        const char* name;
        uint32_t ex;
        int from;  // 0 a, 1 a1, 2 a2, 4 b, 5 c
        uint32_t lock;
        int lock_node;
        int32_t key;
        const char* want;
        bool handled;
    };
    const ro_t cases[] = {
        {"ctrl down swaps with the next sibling", TV_REORDER, 4, 0, 0, key_down, "a(a1 a2(a2x)) c b", true},
        {"ctrl up swaps with the previous sibling", TV_REORDER, 4, 0, 0, key_up, "b a(a1 a2(a2x)) c", true},
        {"ctrl down on a last child stays under its parent", TV_REORDER, 2, 0, 0, key_down, "a(a1 a2(a2x)) b c",
         true},
        {"ctrl up on a first child stays", TV_REORDER, 1, 0, 0, key_up, "a(a1 a2(a2x)) b c", true},
        {"ctrl down without the style", 0, 4, 0, 0, key_down, "a(a1 a2(a2x)) b c", true},
        {"ctrl down of a locked node", TV_REORDER, 4, TI_LOCKED, 4, key_down, "a(a1 a2(a2x)) b c", true},
        {"ctrl down onto a locked node", TV_REORDER, 4, TI_LOCKED, 5, key_down, "a(a1 a2(a2x)) b c", true},
        {"ctrl home moves before the first sibling", TV_REORDER, 5, 0, 0, key_home, "c a(a1 a2(a2x)) b", true},
        {"ctrl end moves after the last sibling", TV_REORDER, 1, 0, 0, key_end, "a(a2(a2x) a1) b c", true},
        {"ctrl end without the style is still handled", 0, 1, 0, 0, key_end, "a(a1 a2(a2x)) b c", true},
        {"ctrl home of a locked node", TV_REORDER, 5, TI_LOCKED, 5, key_home, "a(a1 a2(a2x)) b c", true},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.name);
        make_tv(r.ex);
        ti_t* n[] = {a, a1, a2, a2x, b, c};
        tv->expand(a, 0);
        n[r.lock_node]->flags |= r.lock;
        tv->select(n[r.from], 0);
        EXPECT_EQ(press_key(r.key, true), r.handled);
        EXPECT_EQ(order(&tv->root), r.want);
        EXPECT_EQ(tv->sel, n[r.from]);
        ui_destroy_wnd(tv);
    }
    // Arrows with Shift, or Left and Right with Ctrl, neither select nor move.
    make_tv(TV_REORDER);
    tv->select(a, 0);
    input.set_key(0x400000E1, true);  // left Shift
    tv->on_msg({UI_KEY_DOWN, key_down}, tv);
    tv->on_msg({UI_KEY_DOWN, key_right}, tv);
    input.set_key(0x400000E1, false);
    press_key(key_right, true);
    EXPECT_EQ(tv->sel, a);
    EXPECT_FALSE(a->flags & TI_EXPANDED);
    ui_destroy_wnd(tv);
    // Without a selection keys are left to the scroll window.
    make_tv(TV_REORDER);
    EXPECT_FALSE(press_key(key_down, true));
    EXPECT_EQ(order(&tv->root), "a(a1 a2(a2x)) b c");
}

TEST_F(TvKit, KeyMovesOutsideTheViewAreNotHandled)
{
    // Three rows fit; the fourth and later are below the view.
    make_tv(TV_REORDER, 72);
    tv->expand(a, 0);
    tv->select(a1, 0);
    EXPECT_TRUE(press_key(key_down));
    EXPECT_EQ(tv->sel, a2);
    EXPECT_FALSE(press_key(key_down));
    EXPECT_EQ(tv->sel, b);
    // Keys reach the focused tree through the frame.
    ui_set_focus(tv);
    dispatch_message({UI_KEY_DOWN, key_up});
    EXPECT_EQ(tv->sel, a2);
    // A swap that leaves the selection outside the view is not handled either.
    tv->select(b, 0);
    EXPECT_FALSE(press_key(key_down, true));
    EXPECT_EQ(order(&tv->root), "a(a1 a2(a2x)) c b");
}

}  // namespace
