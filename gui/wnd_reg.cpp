// The window registry that owns every factory-made window, the destruction of windows, the
// factories and the desktop root.
#include <algorithm>
#include <unordered_set>

#include "app/drag.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/game_cmd.h"
#include "gui/wnd.h"
#include "gui/wnd_held.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_note.h"
#include "gui/wnd_seams.h"

namespace {

// Registry: the windows the toolkit owns, in registration order.
std::vector<std::unique_ptr<wnd_t>>& registry()
{
    static std::vector<std::unique_ptr<wnd_t>> reg;
    return reg;
}

// Graveyard: destroyed windows waiting until no handler can still be using them.
std::vector<std::unique_ptr<wnd_t>>& graveyard()
{
    static std::vector<std::unique_ptr<wnd_t>> g;
    return g;
}

// Live windows: every constructed window not yet freed.
std::unordered_set<const wnd_t*>& live_set()
{
    static std::unordered_set<const wnd_t*> s;
    return s;
}

int guard_depth = 0;  // open window guards
uint64_t link_compares = 0;  // z-order comparisons of child-list insertions

// Orders siblings by z-order (counted).
bool wnd_reg_z_less(const wnd_t* a, const wnd_t* b)
{
    ++link_compares;
    return a->z() < b->z();
}

// Frees the graveyard; references that handlers set again since the destruction are cleared.
void flush_graveyard()
{
    auto& g = graveyard();
    while (!g.empty()) {
        std::vector<std::unique_ptr<wnd_t>> batch;
        batch.swap(g);
        for (auto& w : batch)
            wnd_forget_refs(w.get());
        for (auto& w : batch)
            w.reset();
    }
}

// Takes the window out of the registry; none when it is not registered.
std::unique_ptr<wnd_t> take_from_registry(const wnd_t* w)
{
    auto& reg = registry();
    auto it = std::find_if(reg.begin(), reg.end(), [w](const auto& p) { return p.get() == w; });
    if (it == reg.end())
        return nullptr;
    std::unique_ptr<wnd_t> owned = std::move(*it);
    reg.erase(it);
    return owned;
}

// Clears the buddy links of the windows that were placed against w.
void clear_buddies_of(const wnd_t* w)
{
    for (auto& p : registry())
        if (p->buddy == w)
            p->buddy = nullptr;
    if (w->parent)
        for (wnd_t* s : w->parent->children)
            if (s->buddy == w)
                s->buddy = nullptr;
}

}  // namespace

wnd_guard_t::wnd_guard_t()
{
    if (guard_depth == 0)
        flush_graveyard();
    ++guard_depth;
}

wnd_guard_t::~wnd_guard_t() { --guard_depth; }

bool wnd_alive(const wnd_t* w) { return w && live_set().count(w) != 0; }
void wnd_live_add(const wnd_t* w) { live_set().insert(w); }
void wnd_live_remove(const wnd_t* w) { live_set().erase(w); }

void wnd_link_child(wnd_t* p, wnd_t* c)
{
    if (!p || !c || p == c)
        return;
    if (c->has_style(ws_unlinked)) {
        if (std::find(p->held_.begin(), p->held_.end(), c) == p->held_.end())
            p->held_.push_back(c);
        return;
    }
    auto& v = p->children;
    if (p->kids_unsorted_) {
        v.push_back(c);
        std::stable_sort(v.begin(), v.end(), wnd_reg_z_less);
        p->kids_unsorted_ = false;
        return;
    }
    // The list is sorted: the new child goes after every sibling of an equal z-order, as a stable
    // sort would put it, usually at the end.
    if (v.empty() || !wnd_reg_z_less(c, v.back()))
        v.push_back(c);
    else
        v.insert(std::upper_bound(v.begin(), v.end(), c, wnd_reg_z_less), c);
}

void wnd_unlink_child(wnd_t* p, wnd_t* c)
{
    if (!p)
        return;
    for (auto* v : {&p->children, &p->held_})
        v->erase(std::remove(v->begin(), v->end(), c), v->end());
}

uint64_t wnd_link_compares() { return link_compares; }

void wnd_mark_dying(wnd_t* w) { w->dying_ = true; }

void wnd_forget_refs(wnd_t* w)
{
    ui_forget_wnd(w);
    wnd_held_forget(w);
    observers_forget(w);
    tip_forget_wnd(w);
    drag_forget_wnd(w);
    scene_forget_wnd(w);
    note_forget_wnd(w);
}

wnd_t* ui_add_wnd(std::unique_ptr<wnd_t> w)
{
    wnd_t* raw = w.get();
    if (raw)
        registry().push_back(std::move(w));
    return raw;
}

void ui_destroy_wnd(wnd_t* w)
{
    if (!wnd_usable(w) || w == &ui_desktop_wnd())
        return;
    {
        wnd_guard_t guard;
        w->notify({UI_DESTROY});
        if (w->is_dying())
            return;  // the handler destroyed it already
        wnd_mark_dying(w);
        // The registry owns the children too, those kept out of the child list (ws_unlinked)
        // included: they go with their parent, deepest first. An orphan could never be painted,
        // hit or laid out again, and would read its parent's freed origin. Windows that nobody
        // registered (static ones) are only let go of.
        std::vector<wnd_t*> kids = w->children;
        kids.insert(kids.end(), w->held_.begin(), w->held_.end());
        for (wnd_t* k : kids) {
            if (!wnd_usable(k) || k->parent != w)
                continue;
            if (ui_wnd_registered(k)) {
                ui_destroy_wnd(k);
            } else {
                wnd_unlink_child(w, k);
                k->parent = nullptr;
            }
        }
        clear_buddies_of(w);
        if (w->parent)
            wnd_unlink_child(w->parent, w);
        // Code still running in the destroyed window's handlers no longer reaches the tree.
        w->parent = nullptr;
        wnd_forget_refs(w);
        std::unique_ptr<wnd_t> owned = take_from_registry(w);
        if (owned)
            graveyard().push_back(std::move(owned));
    }
    // With no handler running (this was the outermost guard) the window is freed at once.
    if (guard_depth == 0)
        flush_graveyard();
}

void ui_release_wnd(wnd_t* w)
{
    if (!wnd_usable(w) || w == &ui_desktop_wnd() || ui_wnd_registered(w))
        return;
    if (w->parent)
        wnd_unlink_child(w->parent, w);
    w->parent = nullptr;
    wnd_forget_refs(w);
}

void ui_destroy_all()
{
    auto& reg = registry();
    {
        wnd_guard_t guard;
        // Handlers may register more windows; they are told too.
        for (size_t i = 0; i < reg.size(); ++i) {
            wnd_t* w = reg[i].get();
            if (wnd_usable(w))
                w->notify({UI_DESTROY});
        }
    }
    std::vector<std::unique_ptr<wnd_t>> all;
    all.swap(reg);
    for (auto& p : all)
        wnd_mark_dying(p.get());
    for (auto& p : all)
        p.reset();
    if (guard_depth == 0)
        flush_graveyard();
}

bool ui_wnd_registered(const wnd_t* w)
{
    const auto& reg = registry();
    return w && std::any_of(reg.begin(), reg.end(), [w](const auto& p) { return p.get() == w; });
}

size_t ui_wnd_count() { return registry().size(); }

void ui_setup_wnd(wnd_t* w, uint32_t style, wnd_t* parent, const rect_t* r, int32_t id, intptr_t value,
                  const char16_t* img_name)
{
    if (!w)
        return;
    if (style)
        w->set_style(style);
    if (id)
        w->id = id;
    if (value)
        w->value = value;
    if (img_name && *img_name)
        w->set_img_name(img_name, nullptr);
    if (parent)
        w->set_parent(parent);
    if (r)
        w->set_rect(*r);
}

void ui_setup_wnd_ex(wnd_t* w, uint32_t ex, uint32_t style, wnd_t* parent, const rect_t* r, int32_t id,
                     intptr_t value, const char16_t* img_name)
{
    if (!w)
        return;
    ui_setup_wnd(w, style, parent, r, id, value, img_name);
    if (ex)
        w->ex_style = ex;
}

std::unique_ptr<wnd_t> ui_new_wnd() { return std::make_unique<wnd_t>(); }

wnd_t& ui_desktop_wnd()
{
    // What the desktop's destructor touches at exit must outlive it: made first, freed last.
    static const bool deps_made = (observers_forget(nullptr), tip_record(), wnd_live_remove(nullptr), true);
    static wnd_t desk;
    (void)deps_made;
    return desk;
}
