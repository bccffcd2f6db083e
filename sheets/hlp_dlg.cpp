/*
 * Shows the guide: a tree of topics beside a text panel, opened by key or through a help link.
 * hlp_show makes the window when none exists, and its create reads the script's topic table,
 * builds the tree and hangs generated topics for builds, abilities, races, feats and spells below
 * it. go_to selects a tree node; the tree's selection message then leads to on_sel, which fills
 * the panel. User selections and recorded jumps feed a history that Alt with the arrow keys walks.
 * The window pointer and the running flag are shared, so a request made while the guide is open
 * moves it instead of opening another.
 */
#include "sheets/hlp_dlg.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <utility>

#include "app/mtxt_text.h"
#include "app/ui_msg.h"
#include "base/debug_out.h"
#include "base/link_open.h"
#include "base/lua_sc.h"
#include "base/snippet.h"
#include "gui/dlg_lv.h"
#include "gui/kept_dlg.h"
#include "gui/mmo.h"
#include "gui/tooltip.h"
#include "gui/tv.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "rules/vocab.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_ids.h"
#include "sheets/tip_resolve.h"

namespace hlp_dlg_impl {

// Tables by category or ring are made one larger than these limits, so the number itself is the
// index and entry 0 stays unused.
constexpr int32_t feat_cats = 11;   // power categories 1..11
constexpr int32_t spl_rings = 9;    // spell rings 1..9
// Each mask holds two bits, and a test passes when either of them is set.
constexpr uint32_t kmod_shift = 0x0003, kmod_ctrl = 0x00C0, kmod_alt = 0x0300;

// Set by new_msg_dlg and cleared by the window's destructor, so it must be tested again after
// anything that may close the window.
msg_dlg_t* g_dlg = nullptr;  // the browser, once made
bool g_running = false;      // shown modally
// While set, an opening without a key returns to the last topic shown.
bool g_first = true;         // not opened yet in this run

// Every "<ico=" of a caption turned into "<ico24=".
Str big_icons(const Str& s)
{
    // The replacement edits in place, so it works on a copy and the topic's own caption keeps its
    // small icons.
    Str out = Str::copy(s);
    out.replace(u"<ico=", u"<ico24=", INT_MAX);
    return out;
}

// The number of a key of the form prefix + number ("cls_12"); false without one.
bool key_num(const Str& key, std::u16string_view prefix, int32_t& n)
{
    std::u16string_view v = key.view();
    if (v.substr(0, prefix.size()) != prefix)
        return false;
    std::u16string_view kind;
    // The length check refuses longer kinds that merely begin like the prefix. For "cls_12" the
    // kind is "cls", and 3 + 1 equals the 4 characters of "cls_".
    return tip_split_num(v, kind, n) && kind.size() + 1 == prefix.size();
}

}  // namespace hlp_dlg_impl

// ---- Keys and links ----

Str hlp_map_key(const Str& key)
{
    using hlp_dlg_impl::key_num;
    int32_t n = 0;
    // Class numbers above 1000 belong to another family of topics: "cls_1012" becomes "utp_12",
    // while "cls_1000" stays as it is.
    if (key_num(key, u"cls_", n) && n > 1000)
        return str_fmt(u"utp_%d", n - 1000);
    if (key_num(key, u"skl_", n)) {
        // These two numbers have topics of their own and must be caught before the existence test,
        // which could send them to the general skill topic.
        if (n == 10002)
            return Str(u"atk_bns_inc");
        if (n == 10001)
            return Str(u"buss");
        if (!skl_exists(n))
            return Str(u"skls");
        // A sub-skill shows its group's topic.
        const int32_t major = skl_get(n).major;
        if (major != 0 && major != n)
            return str_fmt(u"skl_%d", major);
    }
    return Str::copy(key);
}

// Judges the id by its text alone; a live id may still have no topic, in which case go_to returns
// false.
bool link_id_live(const Str& id)
{
    return !id.empty() && !id.equals(u"race_0") && !id.equals(u"cls_0");
}

// Accepts "hlp:" followed by one key without a further colon. "hlp:skl_7" gives "skl_7", while
// "hlp:" and "hlp:a:b" are refused and leave key untouched.
bool hlp_link_key(const Str& link, Str& key)
{
    std::u16string_view v = link.view();
    const size_t c = v.find(u':');
    if (c == std::u16string_view::npos || v.substr(0, c) != u"hlp")
        return false;
    const std::u16string_view k = v.substr(c + 1);
    if (k.empty() || k.find(u':') != std::u16string_view::npos)
        return false;
    key = Str(k);
    return true;
}

// The return value says whether the link was a help link at all; out carries whether the guide
// reported success, and is left alone for other links.
bool hlp_link_handler(const Str& link, bool& out)
{
    Str key;
    if (!hlp_link_key(link, key))
        return false;
    out = hlp_show(key);
    return true;
}

bool hlp_running() { return hlp_dlg_impl::g_running; }

msg_dlg_t* hlp_dlg() { return hlp_dlg_impl::g_dlg; }

void hlp_first_reset() { hlp_dlg_impl::g_first = true; }

// ---- The window ----

msg_dlg_t::~msg_dlg_t()
{
    // The comparison keeps the end of one window from wiping the pointer to another.
    if (hlp_dlg_impl::g_dlg == this)
        hlp_dlg_impl::g_dlg = nullptr;
}

void msg_dlg_t::create()
{
    dlg2_t::create();
    wnd_t* host = client ? client : this;
    int tree_w = 400;
    sc_t& sc = script_context();
    if (sc.L) {
        // The pushed value is popped again below whether or not it is a number, to keep the Lua
        // stack balanced. The width is capped at three quarters of the window: at 1280 wide, a
        // setting of 1200 becomes 960.
        sc.push_global("_hlp_tree_w");
        int v = 0;
        // A width the window cannot hold would leave no room for the text.
        if (sc.to_int(v, -1) && v > 0)
            tree_w = std::min(v, std::max(w * 3 / 4, 64));
        lua_pop(sc.L, 1);
    }
    auto t = std::make_unique<tv_t>();
    const rect_t r{0, 0, tree_w, 100};
    ui_setup_wnd(t.get(), ws_dock_left | ws_fill_h, host, &r, 0, 0, nullptr);
    tree = ui_create_reg(std::move(t));
    if (tree) {
        tv_setup_title(tree, 0);
        load_topics();
    }
    panel = ui_new_mmo(host, ws_fill_w | ws_fill_h | ws_mmo_wrap, 320, nullptr);
}

// The node's data pointer is the topic given to add_node. It stays good while topics owns the
// object, even when that vector grows, because the vector holds pointers.
text_item_t* msg_dlg_t::topic_of(const ti_t* item) { return item ? static_cast<text_item_t*>(item->data) : nullptr; }

text_item_t* msg_dlg_t::topic_by_key(const Str& key) const
{
    if (key.empty())
        return nullptr;
    // With duplicate keys the first one wins, so a topic from the script table hides a generated
    // one of the same key.
    for (const auto& t : topics)
        if (t->k.equals(key))
            return t.get();
    return nullptr;
}

std::vector<int32_t> hlp_tree_parents(const std::vector<int32_t>& depths)
{
    // Parents by depth: a depth the entries skipped takes the nearest lower one that is set.
    std::map<int32_t, int32_t> parents{{0, -1}};
    std::vector<int32_t> out;
    out.reserve(depths.size());
    int32_t depth = 0;
    for (size_t i = 0; i < depths.size(); ++i) {
        // A negative depth is treated as top level. For depths 0, 2, 1, 2 the result is -1, 0, -1,
        // 2: the third entry finds no parent at depth 1 and falls back to the root, and the fourth
        // hangs below the third.
        int32_t lv = std::max(depths[i], 0);
        if (lv > depth) {
            // Going deeper starts a new branch, so parents remembered below the current depth are
            // stale and must go first. Key 0 is never erased, which keeps the std::prev further
            // down valid.
            parents.erase(parents.upper_bound(depth), parents.end());
            if (i > 0)
                parents[lv] = int32_t(i) - 1;
            else
                lv = 0;
        }
        depth = lv;
        out.push_back(std::prev(parents.upper_bound(depth))->second);
    }
    return out;
}

std::vector<hlp_entry_t> hlp_read_entries(sc_t& sc)
{
    std::vector<hlp_entry_t> out;
    if (!sc.L)
        return out;
    sc.push_global("hlp");
    if (!lua_istable(sc.L, -1)) {
        debug_print(u"hlp: no table; the guide has no topics of its own\n");
        lua_pop(sc.L, 1);
        return out;
    }
    int32_t index = 0;
    sc.walk([&] {
        // Counts skipped entries too, so the number in the message matches the entry's place in
        // the table.
        ++index;
        if (!lua_istable(sc.L, -1)) {
            debug_print(str_fmt(u"hlp: entry %d is no table, skipped\n", index));
            return true;
        }
        hlp_entry_t e;
        e.topic = std::make_unique<text_item_t>();
        fill_text2_top(*e.topic);
        int v = 0;
        if (sc.get_int_field("flags", v))
            e.topic->flags = v;
        if (sc.get_int_field("lv", v))
            e.lv = v;
        // v is shared between the fields; without the reset an entry lacking "open" would inherit
        // the number read before it.
        v = 0;
        sc.get_int_field("open", v);
        e.open = v != 0;
        v = 0;
        sc.get_int_field("has_d_hdr", v);
        e.has_d_hdr = v != 0;
        out.push_back(std::move(e));
        return true;
    });
    lua_pop(sc.L, 1);
    return out;
}

void msg_dlg_t::load_topics()
{
    sc_t& sc = script_context();
    if (!tree || !sc.L)
        return;
    // A failed run is reported but not fatal: the global table is still looked up, and its absence
    // gives an empty list.
    if (!sc.run_script_named(Str(u"text/hlp")))
        debug_print(u"text/hlp.lua: not run; the guide has no topics of its own\n");
    std::vector<hlp_entry_t> entries = hlp_read_entries(sc);
    std::vector<int32_t> depths;
    for (const hlp_entry_t& e : entries)
        depths.push_back(e.lv);
    const std::vector<int32_t> parents = hlp_tree_parents(depths);
    for (size_t i = 0; i < entries.size(); ++i) {
        hlp_entry_t& e = entries[i];
        const int32_t p = parents[i];
        // A parent's index is lower than its child's, so its node has already been made by the
        // time it is needed.
        ti_t* parent = p >= 0 ? entries[size_t(p)].topic->item : nullptr;
        e.topic->item = tree->add_node(e.topic->n, e.open ? TI_EXPANDED : 0, e.has_d_hdr ? 1 : 0, e.topic.get(),
                                       tree->text_color, 0, parent ? ti_ref_t(parent) : ti_ref_t(tv_root),
                                       tv_last_child);
    }
    // Moving the pointers leaves the topics at their addresses, so the nodes' data pointers stay
    // good.
    for (hlp_entry_t& e : entries)
        topics.push_back(std::move(e.topic));
    // The generators add topics; only the ones read from the table are offered.
    const size_t read = topics.size();
    for (size_t i = 0; i < read; ++i)
        gen_topics(*topics[i]);
    tree->refresh();
}

text_item_t* msg_dlg_t::add_topic(const Str& key, const Str& caption, const Str& text, ti_t* parent, int32_t flags)
{
    auto t = std::make_unique<text_item_t>();
    t->k = Str::copy(key);
    t->n = Str::copy(caption);
    t->d = (flags & hlp_at_heading)
               ? str_fmt(u"<h1 c=ty>%s</h1>\n%s", hlp_dlg_impl::big_icons(caption), text)
               : Str::copy(text);
    // The node receives the raw pointer before ownership moves into topics; the object itself does
    // not move.
    t->item = tree->add_node(caption, 0, (flags & hlp_at_plain) ? 0 : 1, t.get(), tree->text_color,
                             (flags & hlp_at_indent) ? 1 : 0, parent ? ti_ref_t(parent) : ti_ref_t(tv_root),
                             tv_last_child);
    topics.push_back(std::move(t));
    return topics.back().get();
}

// Topics with one of five known keys get children; for the others this does nothing. Texts are
// stored as ids such as "#abi_2_d" and resolved when the topic is shown.
void msg_dlg_t::gen_topics(const text_item_t& t)
{
    ti_t* parent = t.item;
    if (t.k.equals(u"u_blds")) {
        for (int32_t id : pc_blds) {
            const Str key = str_fmt(u"bld_%d", id);
            add_topic(key, str_fmt(u"<ico=clss/bld_%d> %s", id, u_bld_by_id(id).n), str_fmt(u"#%s_d", key), parent,
                      hlp_at_plain);
        }
    } else if (t.k.equals(u"abis")) {
        for (int32_t i = 0; i <= 5; ++i) {
            const Str key = str_fmt(u"abi_%d", i);
            add_topic(key, str_fmt(u"<ico=ico/abi_%d> %s", i, abi_txt(i).n), str_fmt(u"#%s_d", key), parent,
                      hlp_at_plain);
        }
    } else if (t.k.equals(u"races")) {
        for (int32_t id : races_pc) {
            const race_t& r = race_by_id(id);
            const Str key = str_fmt(u"race_%d", id);
            add_topic(key, race_name_text(r), str_fmt(u"#%s_d", key), parent,
                      r.major != 0 ? hlp_at_plain | hlp_at_indent : hlp_at_plain);
        }
    } else if (t.k.equals(u"feats")) {
        gen_feats(parent);
    } else if (t.k.equals(u"spls")) {
        gen_spls(parent);
    }
}

void msg_dlg_t::gen_feats(ti_t* parent)
{
    std::vector<ti_t*> cats(hlp_dlg_impl::feat_cats + 1, nullptr);
    for (int32_t i = 1; i <= hlp_dlg_impl::feat_cats; ++i) {
        const text2_t& c = pwr_cat_txt(i);
        text_item_t* t = add_topic(str_fmt(u"pwr_cat_%d", i), c.n, c.d, parent, 0);
        // A non-zero node id also makes topic_text leave out the heading for the category.
        t->item->id = i;
        cats[size_t(i)] = t->item;
    }
    for (int32_t id : pwrs_pc_feats) {
        if (!pwr_exists(id))
            continue;
        const Pwr& p = pwr_by_id(id);
        // The category indexes cats below, so a feat outside 1 to 11 has to be skipped.
        if (p.cat < 1 || p.cat > hlp_dlg_impl::feat_cats)
            continue;
        text_item_t* t = add_topic(str_fmt(u"pwr_%d", id), mk_pwr_name_p(p, 0x20000000), str_fmt(u"#pwr_h_%d", id),
                                   cats[size_t(p.cat)], 0);
        t->item->indent = pwr_depth(p);
    }
}

void msg_dlg_t::gen_spls(ti_t* parent)
{
    const text2_t& ring = get_text(u"li_spl_ring");
    std::vector<ti_t*> rings(hlp_dlg_impl::spl_rings + 1, nullptr);
    for (int32_t L = 1; L <= hlp_dlg_impl::spl_rings; ++L) {
        const Str caption = str_fmt(u"<c=ty>%s</c>", str_fmt(ring.n.c_str(), L));
        // Name and description are format strings; the description gets 2 * L - 1, which is 1 for
        // ring 1, 5 for ring 3 and 17 for ring 9.
        text_item_t* t = add_topic(str_fmt(u"spl_ring_%d", L), caption, str_fmt(ring.d.c_str(), 2 * L - 1), parent,
                                   hlp_at_heading);
        t->item->flags |= TI_EXPANDED;
        rings[size_t(L)] = t->item;
    }
    for (int32_t id : spl_ids_lua) {
        if (!pwr_exists(id))
            continue;
        const Pwr& p = pwr_by_id(id);
        const int32_t L = p.lv_v;
        // The same guard as for feats: a level outside 1 to 9 has no ring node to hang from.
        if (L < 1 || L > hlp_dlg_impl::spl_rings)
            continue;
        add_topic(str_fmt(u"pwr_%d", id), mk_pwr_name_p(p, 0x8000000), str_fmt(u"#pwr_h_%d", id), rings[size_t(L)], 0);
    }
}

// ---- Going, showing and the history ----

bool msg_dlg_t::go_to(const Str& key, int32_t flags)
{
    const Str mapped = hlp_map_key(key);
    text_item_t* t = topic_by_key(mapped);
    // Selecting the current topic again also returns false, and thus adds no second history entry.
    if (!t || !tree || !t->item || tree->sel == t->item)
        return false;
    if (flags & hlp_go_show)
        tree->reveal(t->item);
    // Cause 0 tells on_sel that no user input stands behind the selection, so it does not record
    // it; recording is left to the flag below.
    tree->select(t->item, 0);
    tree->scroll_to(t->item);
    if (flags & hlp_go_record)
        push_history(mapped);
    return true;
}

void msg_dlg_t::push_history(const Str& key)
{
    if (key.empty())
        return;
    // New entries go to the end and nothing is cut off: with A, B, C and the position on A,
    // opening D gives A, B, C, D with the position on D.
    history.push_back(Str::copy(key));
    hist_pos = int32_t(history.size()) - 1;
}

bool msg_dlg_t::on_key(const ui_msg_t& m)
{
    using namespace hlp_dlg_impl;
    if (m.a1 != key_left && m.a1 != key_right)
        return false;
    // A chord sent in one go may let Alt go before the arrow: Alt held when the arrow went down
    // counts at its release.
    if (m.code == UI_KEY_DOWN) {
        arrow_down_mods = uint32_t(m.a2);
        return false;
    }
    if (m.code != UI_KEY_UP)
        return false;
    // The remembered modifiers are used once and cleared, so a later arrow release does not
    // inherit an old Alt.
    const uint32_t mods = uint32_t(m.a2) | std::exchange(arrow_down_mods, 0u);
    if (!(mods & kmod_alt) || (mods & (kmod_shift | kmod_ctrl)))
        return false;
    const int32_t to = m.a1 == key_left ? hist_pos - 1 : hist_pos + 1;
    // At either end of the history the key counts as handled but moves nothing.
    if (to < 0 || to >= int32_t(history.size()))
        return true;
    hist_pos = to;
    // Without the record flag, walking back and forth leaves the history unchanged.
    go_to(history[size_t(to)], 0);
    return true;
}

Str msg_dlg_t::topic_text(const text_item_t& t) const
{
    // A topic without text shows nothing, not even its heading.
    if (t.d.empty())
        return Str();
    Str s;
    if (t.flags & hlp_tf_no_wrap)
        s += u"<no_wrap>";
    if (!t.item || t.item->id == 0)
        s += str_fmt(u"<h1 c=ty>%s</h1>", hlp_dlg_impl::big_icons(t.n));
    // Link ids are resolved at each display, so generated topics cost no text lookup while the
    // tree is built.
    if (is_link_id(t.d.c_str()))
        s += tip_resolve_new(t.d);
    else
        s += t.d;
    return s;
}

void msg_dlg_t::on_sel(intptr_t cause)
{
    text_item_t* t = tree ? topic_of(tree->sel) : nullptr;
    if (!t)
        return;
    hlp_last_k = Str::copy(t->k);
    // Input messages between these two codes mark a choice by mouse or keyboard.
    if (cause >= UI_MOUSE_MOVE && cause <= UI_KEY_UP)
        push_history(t->k);
    if (panel)
        panel->set_text(topic_text(*t), true);
}

void msg_dlg_t::on_modal_start()
{
    found = true;
    if (hlp_dlg_impl::g_first && asked.empty())
        asked = Str::copy(hlp_last_k);
    hlp_dlg_impl::g_first = false;
    if (!asked.empty())
        found = go_to(asked, hlp_go_show | hlp_go_record);
    // With no selection yet, the first top-level topic is chosen so that the panel does not start
    // blank.
    if (tree && !tree->sel)
        if (ti_t* first = tree->resolve(tv_first_top))
            tree->select(first, 0);
}

bool msg_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_SEL_CHG && tree && sender == tree) {
        on_sel(m.a1);
        return true;
    }
    if (m.code == UI_MODAL_START && sender == this) {
        // The topic is selected before the base class handles the start of the modal run.
        on_modal_start();
        return dlg2_t::on_msg(m, sender);
    }
    if (on_key(m))
        return true;
    return dlg2_t::on_msg(m, sender);
}

msg_dlg_t* new_msg_dlg(const Str& caption, intptr_t value, int32_t w, int32_t h, uint32_t style)
{
    auto d = std::make_unique<kept_dlg_t<msg_dlg_t>>(&hlp_dlg_impl::g_dlg);
    const rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style, &ui_desktop_wnd(), &r, 0, value, nullptr);
    d->title_text = Str::copy(caption);
    return hlp_dlg_impl::g_dlg = ui_create_reg(std::move(d));
}

bool hlp_show(const Str& key)
{
    using namespace hlp_dlg_impl;
    if (!g_dlg && !new_msg_dlg(get_text(u"s_wiki").n, 0, 1280, 800, 0x300000))
        return false;
    // A second modal run must not start inside the first, for example from a link in the guide's
    // own text; the open window just moves and records the jump.
    if (g_running)
        return g_dlg->go_to(key, hlp_go_record);
    g_running = true;
    // Tooltip width and padding are shared with the rest of the program, so the old values are
    // kept and put back after the modal run.
    const int32_t width = tip_set_width(-1024);
    tip_wnd_t& tip = tip_wnd();
    const sides_t pad = tip.text_pad;
    tip.text_pad = {8, 8, 8, 8};
    g_dlg->asked = Str::copy(key);
    g_dlg->run_modal(0x200000, 0);
    tip_set_width(width);
    tip_wnd().text_pad = pad;
    g_running = false;
    // The window may have been destroyed during the run, which clears the pointer, so the result
    // is read only if it still exists.
    return g_dlg ? g_dlg->found : false;
}

void hlp_dlg_bind()
{
    // The hook returns nothing, so the result of hlp_show is dropped.
    mtxt_hooks().show_help = [](const Str& key) { hlp_show(key); };
    mtxt_hooks().link_id_live = link_id_live;
}
