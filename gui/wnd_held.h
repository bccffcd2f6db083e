// A window held across frames by a panel, a tracker or a dialog made once: the holder empties
// itself when its window is destroyed. Asking the registry whether "some window" lives at a kept
// address is not enough: a new window may be given a destroyed one's address and be taken for it.
#pragma once

#include <cstddef>

class wnd_t;

// Window held base: the untyped pointer and its place in the list of holders the toolkit empties.
class wnd_held_base_t {
public:
    wnd_held_base_t(const wnd_held_base_t& o) : wnd_held_base_t(o.w_) {}
    wnd_held_base_t& operator=(const wnd_held_base_t& o)
    {
        w_ = o.w_;
        return *this;
    }

protected:
    explicit wnd_held_base_t(wnd_t* w = nullptr);
    ~wnd_held_base_t();
    wnd_t* w_ = nullptr;  // the window, or none since it was destroyed

private:
    friend void wnd_held_forget(const wnd_t* w);
    wnd_held_base_t* prev_ = nullptr;  // holders: the one before
    wnd_held_base_t* next_ = nullptr;  // holders: the one after
};

// Window held: reads as the window's pointer, and as null once the window was destroyed.
template <class T>
class wnd_held_t : public wnd_held_base_t {
public:
    wnd_held_t(T* w = nullptr) : wnd_held_base_t(w) {}
    wnd_held_t& operator=(T* w)
    {
        w_ = w;
        return *this;
    }
    T* get() const { return static_cast<T*>(w_); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
};

// Window held forget: every holder of the window empties (the toolkit calls it on destruction).
void wnd_held_forget(const wnd_t* w);

// UI window reuse next: once the window is freed, the next window made takes its address (tests:
// no holder may take the newcomer for the window it held). Null drops a kept address unused.
void ui_wnd_reuse_next(const wnd_t* w);
