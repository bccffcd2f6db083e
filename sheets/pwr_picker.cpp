/*
 * Builds the tree of feats or spells a unit can pick from and keeps the unit, the check boxes and
 * the header counts in step. A host calls make, then setup, then enter, and passes its messages to
 * on_msg. A checked item goes through toggled, which changes both chosen and the unit's own
 * powers, and then refresh recolours the leaves, rewrites the headers and decides completeness. An
 * item's state is not stored as such: it is read back from the colour in its node, so colours must
 * be current before anything filters, counts or locks items.
 */
#include "sheets/pwr_picker.h"
#include "sheets/spl_slots.h"

#include <algorithm>

#include "app/run_loop.h"
#include "app/ui_msg.h"
#include "base/debug_out.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/tv.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "units/stats/u_facts.h"
#include "units/powers/u_pwr_name.h"
#include "units/record/u_unit.h"

namespace pwr_picker_cpp {

constexpr uint32_t pf2_only_ok = 0x4000000;      // offered only when the requirements are met
constexpr uint32_t pk_name_flags = 0x30000000;   // feat leaf names: with the unit's count
constexpr int32_t pk_epic_lv = 21;               // "lv" of feats offered above level 20 only
constexpr int32_t pk_cats = 12;                  // power categories 0..11
constexpr int32_t pk_rings = 9;                  // spell rings 1..9
constexpr int32_t pk_side = 320;                 // tree width and height
constexpr int32_t pk_title_h = 48;               // title row height

// Value at index i of a list, 0 past its end.
int32_t at(const std::vector<int32_t>& v, int32_t i)
{
    // Callers pass ring - 1, so ring 1 reads index 0, and a node with group 0 asks for index -1
    // and gets 0.
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

// Times a value occurs in a list.
int32_t occurrences(const std::vector<int32_t>& v, int32_t x)
{
    return static_cast<int32_t>(std::count(v.begin(), v.end(), x));
}

Str tname(const char16_t* key) { return get_text(key).n; }

// Ring header start: the ring's caption.
Str ring_caption(int32_t L) { return str_fmt(tname(u"li_spl_ring").c_str(), L); }

// Drops a trailing "/" of a list of counts, then closes the bracket.
void close_counts(Str& s)
{
    // Counts are appended as "n/", so "(3/2/" ends as "(3/2)"; with no counts the brackets close
    // empty.
    if (!s.empty() && s.view().back() == u'/')
        s = Str(s.view().substr(0, s.view().size() - 1));
    s += u")</c>";
}

// Visible: neither the item nor a group above it is hidden.
bool visible(const ti_t* it)
{
    for (; it; it = it->info->parent)
        if (it->flags & TI_HIDDEN)
            return false;
    return true;
}

// Every item under a node, depth first in display order.
void each_item(ti_t* n, const std::function<void(ti_t*)>& fn)
{
    // The node passed in is not visited itself, and a parent comes before its children. The
    // callback must not add or remove items, since the child lists are being iterated.
    for (ti_t* c : n->children) {
        fn(c);
        each_item(c, fn);
    }
}

}  // namespace pwr_picker_cpp

pwr_picker_hooks_t& pwr_picker_hooks()
{
    // Made on the first call and shared by all pickers, so a hook that is set stays in force until
    // it is reset.
    static pwr_picker_hooks_t h;
    return h;
}

std::vector<int32_t> pk_known_row(int32_t cls, int32_t cls_lv)
{
    const auto& seam = pwr_picker_hooks().known_row;
    std::vector<int32_t> out;
    if (seam)
        out = seam(cls, cls_lv);
    else
        known_spls_row(cls, cls_lv, out);
    return out;
}

std::vector<int32_t> pk_to_pick(const unit_t& u, int32_t cls, int32_t cls_lv)
{
    const auto& seam = pwr_picker_hooks().to_pick;
    std::vector<int32_t> out;
    if (seam)
        out = seam(u, cls, cls_lv);
    else
        spls_to_pick(u, cls, cls_lv, out);
    return out;
}

bool u_has_pwr_eqv(const unit_t& u, int32_t id)
{
    if (u.pwrs.has(id))
        return true;
    // The chain is searched only after the power's own place. With a chain of 10, 11, 12, a unit
    // holding 12 counts as having 11, but one holding just 10 does not.
    const std::vector<int32_t>& chain = pwr_by_id(id).grp;
    auto self = std::find(chain.begin(), chain.end(), id);
    if (self == chain.end())
        return false;
    return std::any_of(self + 1, chain.end(), [&u](int32_t b) { return u.pwrs.has(b); });
}

Str mk_count_of(int32_t n, int32_t m, count_of_mode_t mode)
{
    // The exact comparison is also the answer for a mode outside the enum. For 0 of 3, cnt_at_most
    // shows complete while cnt_some_up_to does not.
    bool done = n == m;
    switch (mode) {
    case cnt_at_most: done = n <= m; break;
    case cnt_at_least: done = n >= m; break;
    case cnt_some_up_to: done = n > 0 && n <= m; break;
    case cnt_exact: break;
    }
    return str_fmt(u"<c=%s>%d/%d</c>", done ? u"tg" : u"tr", n, m);
}

int32_t ti_state(const ti_t* it)
{
    // The four state colours must stay distinct, or two states would read as one. The root has no
    // node and gives colour 0, which matches none and so reads as blocked.
    const pk_node_t* n = pwr_picker_t::node_of(it);
    const uint32_t c = n ? n->colour : 0;
    for (int32_t s = 0; s < 4; ++s)
        if (pk_state_colors[s] == c)
            return s;
    return pks_blocked;
}

int32_t ti_count_owned(const ti_t* it)
{
    if (!it)
        return 0;
    return static_cast<int32_t>(
        std::count_if(it->children.begin(), it->children.end(), [](const ti_t* c) { return ti_state(c) == pks_owned; }));
}

pk_node_t* pwr_picker_t::node_of(const ti_t* it) { return it ? static_cast<pk_node_t*>(it->data) : nullptr; }

// ---- Making and set-up ----

void pwr_picker_t::make(int32_t k, wnd_t* parent, uint32_t style)
{
    namespace p = pwr_picker_cpp;
    // Stored first because the title text and the toggle's starting mark below depend on it.
    kind = k;
    auto t = std::make_unique<tv_t>();
    const rect_t r{0, 0, p::pk_side, p::pk_side};
    ui_setup_wnd(t.get(), style, parent, &r, 0, 0, nullptr);
    t->ex_style |= TV_CHECKS;
    tree = ui_create_reg(std::move(t));
    tree->set_title(1, p::tname(kind == pk_feats ? u"sel_feat" : u"sel_spl"));
    tv_setup_title(tree, p::pk_title_h);
    show_all = tree->add_title_btn(u"ui/show_all", ws_toggle);
    if (show_all) {
        show_all->tip_text = p::tname(u"show_all_pwrs");
        show_all->set_marked(kind == pk_feats);
        show_all->show(false);
    }
}

void pwr_picker_t::setup(wnd_t* desc_, wnd_t* next_, unit_t* u, int32_t cls_, int32_t cls_lv_, int32_t count_,
                         uint32_t kinds_, const unit_t* given_)
{
    desc = desc_;
    next = next_;
    unit = u;
    cls = cls_;
    cls_lv = cls_lv_;
    count = count_;
    kinds = kinds_;
    given = given_;
    chosen.clear();
    known_lv.clear();
    pick_lv.clear();
    // known_lv stays empty for feats and for classes without a known-spells table. That emptiness
    // is what later makes header and refresh use the single total in count instead of a quota per
    // ring.
    if (kind == pk_spls && u && !cls_by_id(cls).known_spls.empty()) {
        known_lv = pk_known_row(cls, cls_lv);
        pick_lv = pk_to_pick(*u, cls, cls_lv);
    }
    armed = 1;
}

// ---- Filling ----

ti_t* pwr_picker_t::add_item(ti_t* parent, const Str& text, int32_t pwr, int32_t grp, uint32_t colour, int32_t tier)
{
    if (!tree)
        return nullptr;
    // The tree item keeps the node's address, so the container must not move its elements as it
    // grows. A deque's push_back leaves them in place, where a vector would reallocate.
    nodes_.push_back(pk_node_t{pwr, grp, colour, tier, text});
    pk_node_t* n = &nodes_.back();
    const uint32_t flags = pwr == 0 ? TI_EXPANDED : 0;
    return tree->add_node(text, flags, pwr, n, colour, 0, parent ? ti_ref_t(parent) : ti_ref_t(tv_root),
                          tv_last_child);
}

void pwr_picker_t::set_item_text(ti_t* it, const Str& text, uint32_t colour)
{
    pk_node_t* n = node_of(it);
    // refresh calls this for the whole tree after each toggle, so unchanged items return here
    // without having their text set again.
    if (!n || (n->text == text && n->colour == colour))
        return;
    n->text = text;
    n->colour = colour;
    tree->set_node_text(it, text, tree->font, colour);
}

void pwr_picker_t::fill()
{
    if (!tree)
        return;
    // The items go before the nodes, because their data pointers point into nodes_.
    tree->clear();
    nodes_.clear();
    if (!unit)
        return;
    if (kind == pk_feats)
        fill_feats();
    else
        fill_spls();
}

bool pwr_picker_t::feat_offered(int32_t id) const
{
    namespace p = pwr_picker_cpp;
    // Must come before pwr_by_id, so an id in the list without a power is logged and skipped.
    if (!pwr_exists(id)) {
        debug_print(str_fmt(u"_pwrs_pc_feats: no power %d, not offered", id));
        return false;
    }
    const Pwr& P = pwr_by_id(id);
    // The range test comes first because shifting by a negative amount is undefined. With kinds 5
    // (binary 101), categories 0 and 2 are offered.
    if (P.cat < 0 || P.cat >= p::pk_cats || !((kinds >> P.cat) & 1))
        return false;
    if (P.cat == 3 && !unit->is_caster())
        return false;
    if (P.lv_v == p::pk_epic_lv && unit->lv <= 20)
        return false;
    if ((P.flags2 & p::pf2_only_ok) && !pwr_can_take(unit_facts_t(*unit), 0, 0, id))
        return false;
    auto has_any_cls = [this](const std::vector<int32_t>& l) {
        return std::any_of(l.begin(), l.end(), [this](int32_t c) { return c != 0 && unit->has_cls(c); });
    };
    // A power that is not automatic must suit the picked class and, if cs2 lists anything, one of
    // the unit's classes must be in it. An automatic one is listed if the unit already holds it,
    // or if it is in category 2 and belongs to one of the unit's classes.
    if (!(P.flags & pwf_auto))
        return P.for_cls(cls) && (P.cs2.empty() || has_any_cls(P.cs2));
    return unit->pwrs.has(id) || (P.cat == 2 && (has_any_cls(P.cls_ids) || has_any_cls(P.cs2)));
}

void pwr_picker_t::fill_feats()
{
    namespace p = pwr_picker_cpp;
    std::vector<ti_t*> groups(p::pk_cats, nullptr);
    // Categories not offered keep a null group. No leaf is added to one, since feat_offered
    // rejects the same categories.
    for (int32_t k = 0; k < p::pk_cats; ++k)
        if ((kinds >> k) & 1)
            groups[static_cast<size_t>(k)] = add_item(nullptr, pwr_cat_txt(k).n, 0, k, tree->text_color, 0);
    for (int32_t id : pwrs_pc_feats) {
        if (!feat_offered(id))
            continue;
        const Pwr& P = pwr_by_id(id);
        // Only logged: state_color applies the limit when x_max is above 0, so 0 and negative
        // values both mean no limit.
        if (P.x_max < 0)
            debug_print(str_fmt(u"power %d: \"x_max\" %d is negative, read as no limit", id, P.x_max));
        add_item(groups[static_cast<size_t>(P.cat)], mk_u_pwr_name(P, *unit, p::pk_name_flags), id, 0,
                 state_color(id), pwr_depth(P));
    }
}

void pwr_picker_t::fill_spls()
{
    namespace p = pwr_picker_cpp;
    std::vector<ti_t*> rings;
    // All nine rings are added, even those that get no spell, so that ring L sits at index L - 1.
    // filter hides the empty ones.
    for (int32_t L = 1; L <= p::pk_rings; ++L)
        rings.push_back(add_item(nullptr, p::ring_caption(L), 0, L, tree->text_color, 0));
    for (int32_t id : spl_ids_lua) {
        const Pwr& P = pwr_by_id(id);
        if (!P.for_cls(cls))
            continue;
        const int32_t L = P.lv_for_cls(cls);
        if (L < 1 || L > p::pk_rings)
            continue;
        add_item(rings[static_cast<size_t>(L - 1)], mk_pwr_name_p(P, 0), id, 0, state_color(id), 0);
    }
}

// ---- States ----

uint32_t pwr_picker_t::state_color(int32_t id) const
{
    namespace p = pwr_picker_cpp;
    // Tested first because a checked power has already been added to the unit; a power that may be
    // taken repeatedly could otherwise still show as free while it is checked.
    if (std::find(chosen.begin(), chosen.end(), id) != chosen.end())
        return pk_state_colors[pks_owned];
    if (!unit)
        return pk_state_colors[pks_blocked];
    const Pwr& P = pwr_by_id(id);
    const bool fixed = (P.flags & pwf_auto) || cls_grants_pwr(cls, id);
    if (u_has_pwr_eqv(*unit, id)) {
        if (fixed || !(P.flags & pwf_multi))
            return pk_state_colors[pks_owned];
        // A repeatable power with x_max 3 that is held twice goes on to the requirement check
        // below; held three times, it shows as owned.
        if (P.x_max > 0 && unit->pwrs.count(id) >= P.x_max)
            return pk_state_colors[pks_owned];
    } else if (fixed) {
        return pk_state_colors[pks_cls];
    }
    const unit_facts_t f(*unit);
    bool ok = false;
    if (given) {
        const unit_facts_t g(*given);
        ok = pwr_can_take(f, cls, cls_lv, id, &g);
    } else {
        ok = pwr_can_take(f, cls, cls_lv, id);
    }
    return pk_state_colors[ok ? pks_free : pks_blocked];
}

bool pwr_picker_t::can_check(const ti_t* it) const
{
    const pk_node_t* n = node_of(it);
    if (!n || n->pwr < 1 || n->pwr >= pwr_tbl_size || !unit)
        return false;
    // A chosen power is coloured as owned, so without this test it could not be unchecked again.
    if (std::find(chosen.begin(), chosen.end(), n->pwr) != chosen.end())
        return true;
    const int32_t st = ti_state(it);
    if (st == pks_free)
        return true;
    // The low two bits of the entry's flags tell how the power is held. One held purely as a link
    // shows as owned but may still be picked in its own right.
    return st == pks_owned && (unit->pwrs.entry(n->pwr).flags & 3) == pef_linked;
}

bool pwr_picker_t::is_prereq_of_chosen(int32_t id) const
{
    // Groups carry power 0 and must not match a 0 in a requirement list.
    if (id == 0)
        return false;
    return std::any_of(chosen.begin(), chosen.end(), [id](int32_t c) {
        const Pwr& P = pwr_by_id(c);
        return std::find(P.req_pwrs.begin(), P.req_pwrs.end(), id) != P.req_pwrs.end() ||
               (!P.req_pwrs2.empty() && P.req_pwrs2.front().first == id);
    });
}

// ---- Filtering and refreshing ----

ti_t* pwr_picker_t::first_free() const
{
    namespace p = pwr_picker_cpp;
    if (!tree)
        return nullptr;
    // One walk finds both answers: the first free leaf in view, and the first free leaf at all as
    // a fallback when the filter hides every one.
    ti_t* shown = nullptr;
    ti_t* any = nullptr;
    p::each_item(&tree->root, [&](ti_t* it) {
        const pk_node_t* n = node_of(it);
        if (!n || n->pwr == 0 || ti_state(it) != pks_free)
            return;
        if (!any)
            any = it;
        if (!shown && p::visible(it))
            shown = it;
    });
    return shown ? shown : any;
}

void pwr_picker_t::filter(bool all)
{
    namespace p = pwr_picker_cpp;
    if (!tree)
        return;
    // Without all, flags are only added: a leaf hidden earlier comes back through a call with all
    // set or a new fill. Leaves are judged by their node's colour, not by a fresh requirement
    // check.
    p::each_item(&tree->root, [&](ti_t* it) {
        const pk_node_t* n = node_of(it);
        if (all)
            it->flags &= ~TI_HIDDEN;
        else if (n && n->pwr != 0 && ti_state(it) == pks_blocked)
            it->flags |= TI_HIDDEN;
    });
    // A group emptied by the filter goes; that may empty the group above it, so repeat.
    for (int32_t hidden = 1; hidden > 0;) {
        // Parents are visited before their children, so a group emptied in one pass is noticed in
        // the next. Each further pass needs at least one newly hidden item, so the loop ends. It
        // runs with all set too, which keeps groups without leaves out of view.
        hidden = 0;
        p::each_item(&tree->root, [&](ti_t* it) {
            const pk_node_t* n = node_of(it);
            if ((n && n->pwr != 0) || (it->flags & TI_HIDDEN) || it->has_shown_child())
                return;
            it->flags |= TI_HIDDEN;
            ++hidden;
        });
    }
    tree->refresh();
    if (ti_t* f = first_free())
        tree->select(f, 0);
}

void pwr_picker_t::mark_item(ti_t* it, int32_t toggled_id)
{
    namespace p = pwr_picker_cpp;
    pk_node_t* n = node_of(it);
    if (n && n->pwr != 0) {
        const Pwr& P = pwr_by_id(n->pwr);
        Str text = n->text;
        if (n->pwr == toggled_id && (P.flags & pwf_multi) && kind == pk_feats)
            text = mk_u_pwr_name(P, *unit, p::pk_name_flags);
        // Must precede can_check below, which reads the state from the colour written here.
        set_item_text(it, text, state_color(n->pwr));
        // A power unchecked through one item is unchecked everywhere it shows.
        if (std::find(chosen.begin(), chosen.end(), n->pwr) == chosen.end())
            it->flags &= ~TI_MARKED;
    }
    if (can_check(it))
        it->flags &= ~TI_NO_CHECK;
    else
        it->flags |= TI_NO_CHECK;
    if (n && is_prereq_of_chosen(n->pwr))
        it->flags |= TI_CHECK_OFF;
    else
        it->flags &= ~TI_CHECK_OFF;
}

Str pwr_picker_t::header(ti_t* grp) const
{
    namespace p = pwr_picker_cpp;
    const pk_node_t* g = node_of(grp);
    const int32_t gv = g ? g->grp : 0;
    Str s;
    if (kind == pk_spls && !known_lv.empty()) {
        // known is the ring's total after this level and already includes the spells to pick. With
        // known 5 and pick 2, one check shows 4/5 with the first number coloured, and two checks
        // show a plain 5/5.
        const int32_t known = p::at(known_lv, gv - 1), pick = p::at(pick_lv, gv - 1);
        const int32_t n = count_marked(grp->children);
        s = p::ring_caption(gv);
        s += u" <c=tw>(";
        if (known != 0)
            s.append_fmt(n == pick ? u"%d/%d" : u"<c=tr>%d</c>/%d", known + n - pick, known);
        else
            s.append_fmt(u"<c=ta>%d</c>", ti_count_owned(grp));
        s += u")</c>";
        return s;
    }
    if (kind == pk_spls) {
        // Two owned spells and five others in view give "2/5"; a part that is zero is left out.
        const int32_t owned = ti_count_owned(grp);
        const int32_t shown = static_cast<int32_t>(std::count_if(grp->children.begin(), grp->children.end(),
                                                                 [](const ti_t* c) { return !(c->flags & TI_HIDDEN); }));
        s = p::ring_caption(gv);
        s += u" <c=tw>(";
        if (owned != 0)
            s.append_fmt(u"<c=ta>%d</c>/", owned);
        if (shown - owned != 0)
            s.append_fmt(u"<c=tg>%d</c>/", shown - owned);
        p::close_counts(s);
        return s;
    }
    // Counts the visible leaves by state, in the order owned, free, blocked, class. Counts of 3,
    // 0, 4 and 1 give "3/4/1", each number in its state's colour.
    int32_t per[4] = {0, 0, 0, 0};
    for (const ti_t* c : grp->children)
        if (!(c->flags & TI_HIDDEN))
            ++per[ti_state(c)];
    s = pwr_cat_txt(gv).n;
    s += u" <c=tw>(";
    for (int32_t st = 0; st < 4; ++st)
        if (per[st] > 0)
            s.append_fmt(u"<c=#%08x>%d</c>/", pk_state_colors[st], per[st]);
    p::close_counts(s);
    return s;
}

void pwr_picker_t::refresh(int32_t toggled_id)
{
    namespace p = pwr_picker_cpp;
    if (!tree || !unit)
        return;
    // Comes before the headers, whose counts are taken from the colours set here.
    p::each_item(&tree->root, [&](ti_t* it) { mark_item(it, toggled_id); });
    if (tree->title)
        tree->title->right_text = Str();
    if (kind == pk_spls && !known_lv.empty()) {
        complete_ = true;
        // Every ring must match its own quota, so a surplus in one cannot make up for a shortage
        // in another. With quotas of 2 and 1, three checks in ring 1 leave the choice incomplete.
        for (ti_t* g : tree->root.children) {
            const pk_node_t* n = node_of(g);
            const int32_t L = n ? n->grp : 0;
            if (count_marked(g->children) != p::at(pick_lv, L - 1))
                complete_ = false;
        }
    } else {
        // With nothing to pick and nothing chosen this is true at once, so the next button is
        // enabled; the title then shows no count.
        complete_ = count == static_cast<int32_t>(chosen.size());
        if (count != 0 && tree->title)
            tree->title->right_text = mk_count_of(static_cast<int32_t>(chosen.size()), count, cnt_exact);
    }
    for (ti_t* g : tree->root.children)
        set_item_text(g, header(g), tree->text_color);
    tree->refresh();
    if (next)
        next->enable(complete_);
}

// ---- Messages ----

void pwr_picker_t::describe(int32_t id)
{
    if (!desc)
        return;
    const bool is_pwr = id > 0 && id < pwr_tbl_size && pwr_exists(id);
    desc->set_text(is_pwr ? pwr_by_id(id).body_text() : pwr_picker_cpp::tname(u"s_pick_hint"), true);
}

void pwr_picker_t::toggled(ti_t* it)
{
    const pk_node_t* n = node_of(it);
    if (!n || !unit)
        return;
    const int32_t id = n->pwr;
    // The mark is read as the state after the click. Both the list and the unit change before
    // refresh, because gaining or losing this power can change which others meet their
    // requirements.
    if (it->flags & TI_MARKED) {
        chosen.push_back(id);
        unit->pwrs.add(id, true);
    } else {
        // Each check took the power once, so each is given back.
        const int32_t times = pwr_picker_cpp::occurrences(chosen, id);
        chosen.erase(std::remove(chosen.begin(), chosen.end(), id), chosen.end());
        for (int32_t i = 0; i < times; ++i)
            unit->pwrs.remove(id);
    }
    describe(id);
    refresh(id);
}

bool pwr_picker_t::on_msg(const ui_msg_t& m, wnd_t* w)
{
    if (!armed || !tree)
        return false;
    if (w == tree && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        // The item under the pointer wins over the selected one; a group or no item gives id 0,
        // which shows the hint.
        const ti_t* it = tree->hot ? tree->hot : tree->sel;
        const pk_node_t* n = node_of(it);
        describe(n ? n->pwr : 0);
        return true;
    }
    if (w == tree && m.code == UI_CHECK) {
        // For this message a1 carries the address of the tree item.
        toggled(reinterpret_cast<ti_t*>(m.a1));
        return true;
    }
    if (show_all && w == show_all && m.code == UI_COMMAND) {
        filter(show_all->visible_style4());
        return true;
    }
    return false;
}

void pwr_picker_t::enter()
{
    if (!tree)
        return;
    // The order matters: fill gives the leaves their colours, filter hides by those colours, and
    // refresh then sets the check boxes and headers. Passing 0 to refresh renames no leaf, since
    // no leaf has id 0.
    fill();
    filter(show_all && show_all->visible_style4());
    if (ti_t* f = first_free())
        tree->select(f, 0);
    chosen.clear();
    refresh(0);
    ui_set_focus(tree);
}

void pwr_picker_t::apply(unit_t& to) const
{
    // The working unit took these powers as they were checked, so applying to that same unit would
    // add them a second time.
    for (int32_t id : chosen)
        to.pwrs.add(id, true);
}

std::vector<ti_t*> pwr_picker_t::items_of(int32_t id) const
{
    std::vector<ti_t*> out;
    if (tree)
        pwr_picker_cpp::each_item(&tree->root, [&](ti_t* it) {
            const pk_node_t* n = node_of(it);
            if (n && n->pwr == id && id != 0)
                out.push_back(it);
        });
    return out;
}
