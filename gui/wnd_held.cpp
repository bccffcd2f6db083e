#include "gui/wnd_held.h"

#include <new>

#include "gui/wnd.h"

namespace {

// The first holder; a plain pointer, so that holders in globals may link and unlink themselves
// before and after any other global exists.
wnd_held_base_t* held_head = nullptr;

// The window whose memory goes to the next window made, and that memory once freed.
const wnd_t* reuse_of = nullptr;
void* reuse_mem = nullptr;
size_t reuse_size = 0;

}  // namespace

wnd_held_base_t::wnd_held_base_t(wnd_t* w) : w_(w), next_(held_head)
{
    if (held_head)
        held_head->prev_ = this;
    held_head = this;
}

wnd_held_base_t::~wnd_held_base_t()
{
    if (prev_)
        prev_->next_ = next_;
    else
        held_head = next_;
    if (next_)
        next_->prev_ = prev_;
}

void wnd_held_forget(const wnd_t* w)
{
    for (wnd_held_base_t* h = held_head; h; h = h->next_)
        if (h->w_ == w)
            h->w_ = nullptr;
}

void* wnd_t::operator new(size_t n)
{
    if (reuse_mem && n <= reuse_size) {
        void* p = reuse_mem;
        reuse_mem = nullptr;
        return p;
    }
    return ::operator new(n);
}

void wnd_t::operator delete(void* p, size_t n)
{
    if (p && p == reuse_of) {
        reuse_of = nullptr;
        reuse_mem = p;
        reuse_size = n;
        return;
    }
    // Unsized: a reused block may hold a smaller window than it was made for.
    ::operator delete(p);
}

void ui_wnd_reuse_next(const wnd_t* w)
{
    reuse_of = w;
    if (reuse_mem) {
        ::operator delete(reuse_mem);
        reuse_mem = nullptr;
    }
}
