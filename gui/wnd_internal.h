// Bookkeeping shared by the window base's files: which windows are alive, the guard that keeps
// destroyed windows in memory while handlers may still run, and the child-list links.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/wnd.h"

// Window guard: open while the tree runs handlers. A window destroyed meanwhile is unlinked and
// forgotten at once but freed only when the outermost guard of a later tree call opens, so no
// handler or caller up the stack is left with freed memory.
class wnd_guard_t {
public:
    wnd_guard_t();
    ~wnd_guard_t();
    wnd_guard_t(const wnd_guard_t&) = delete;
    wnd_guard_t& operator=(const wnd_guard_t&) = delete;
};

// Child snapshot: a copy of a child list taken before handlers run, so that windows added,
// removed or re-sorted meanwhile neither shift the walk nor get a message twice. Small lists stay
// on the stack.
class child_snapshot_t {
public:
    explicit child_snapshot_t(const std::vector<wnd_t*>& v) : n_(v.size())
    {
        if (n_ <= small_) {
            std::copy(v.begin(), v.end(), small_buf_);
            data_ = small_buf_;
        } else {
            big_ = v;
            data_ = big_.data();
        }
    }
    child_snapshot_t(const child_snapshot_t&) = delete;
    child_snapshot_t& operator=(const child_snapshot_t&) = delete;
    size_t size() const { return n_; }
    wnd_t* operator[](size_t i) const { return data_[i]; }

private:
    static constexpr size_t small_ = 16;  // children kept without allocating
    size_t n_;                            // number of children
    wnd_t* small_buf_[small_];            // storage of a small list
    std::vector<wnd_t*> big_;             // storage of a large list
    wnd_t* const* data_;                  // the copy
};

// Still child: c is still one of p's children and has not been destroyed (checked on a snapshot).
inline bool still_child(const wnd_t* p, const wnd_t* c) { return !c->is_dying() && c->parent == p; }

// Window alive: constructed and not yet freed (a destroyed window waiting to be freed counts).
bool wnd_alive(const wnd_t* w);
// Window usable: alive and not destroyed.
inline bool wnd_usable(const wnd_t* w) { return w && wnd_alive(w) && !w->is_dying(); }
// Window live add / remove: the constructor and destructor keep the set of live windows.
void wnd_live_add(const wnd_t* w);
void wnd_live_remove(const wnd_t* w);

// Window link child: puts the window into the parent's child list after the last child whose
// z-order is not above its own (the whole list is stable-sorted first when a z-order or a place
// changed since); a window with ws_unlinked is only remembered, so that the parent can let go of it.
void wnd_link_child(wnd_t* p, wnd_t* c);
// Window unlink child: removes every occurrence from the parent's lists.
void wnd_unlink_child(wnd_t* p, wnd_t* c);
// Window link compares: z-order comparisons made by insertions into child lists so far (lets
// tests show that an insertion does not sort the whole list).
uint64_t wnd_link_compares();
// UI release window: takes a window that nobody registered (a static one) out of the tree: unlinked,
// parent cleared and every reference to it forgotten, so that its owner sets it up again on next use.
void ui_release_wnd(wnd_t* w);
// Window mark dying: the window counts as destroyed from now on.
void wnd_mark_dying(wnd_t* w);
// Window forget references: clears every value outside the window that points at it.
void wnd_forget_refs(wnd_t* w);
// Paint children z: the shown children whose z-order lies in [from, below), in z-order.
void paint_children_z(wnd_t* w, int64_t from, int64_t below);
