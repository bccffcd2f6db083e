// A window tree of plain test windows that records what the frame asks of it.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ui_msg.h"
#include "app/wnd_tree.h"

// Fake window: a named rectangle with children and a scriptable dispatch.
struct fake_wnd {
    std::string name;                                 // used in the call log
    rect_t r;                                         // absolute rectangle
    fake_wnd* parent = nullptr;                       // parent window
    std::vector<fake_wnd*> kids;                      // children, lowest z first
    bool clickable = true;                            // answers wnd_t::clickable
    bool hidden = false;                              // hidden windows are not hit
    uint32_t drag_bits = 0;                           // drag-trigger word
    int focus_order = 0;                              // focus candidate when above 0
    uint32_t z = 0;                                   // z-order set by do_modal
    uint32_t modal_flags = 0;                         // flags set by do_modal
    int end_result = 0;                               // result given to modal_end
    std::function<bool(const ui_msg_t&)> on_dispatch; // behaviour on dispatch

    fake_wnd(std::string n, rect_t rc) : name(std::move(n)), r(rc) {}
    void add(fake_wnd& kid)
    {
        kid.parent = this;
        kids.push_back(&kid);
    }
};

// The window pointer the frame sees for a fake window (never dereferenced by the frame).
inline wnd_t* W(fake_wnd* f) { return reinterpret_cast<wnd_t*>(f); }
inline wnd_t* W(fake_wnd& f) { return W(&f); }
inline fake_wnd* F(wnd_t* w) { return reinterpret_cast<fake_wnd*>(w); }
// Name of a window for logs ("-" for none).
inline std::string N(wnd_t* w) { return w ? F(w)->name : "-"; }

// Fake tree: a desktop of 1350 x 848 and a log of every call.
class fake_tree_t : public wnd_tree_t {
public:
    fake_wnd desk{"desktop", {0, 0, 1350, 848}};
    std::vector<std::string> log;  // "<call> <window> <code>"
    bool log_idle = false;         // also log the idle and update messages
    bool log_draw = false;         // also log the drawing of windows and scenes

    static std::string hex(uint32_t c)
    {
        char b[16];
        std::snprintf(b, sizeof b, "%X", c);
        return b;
    }
    bool quiet(const ui_msg_t& m) const
    {
        return !log_idle && (m.code == UI_IDLE || m.code == UI_UPDATE || m.code == UI_MOUSE_MOVE);
    }

    wnd_t* desktop() override { return W(desk); }
    bool dispatch(wnd_t* w, const ui_msg_t& m) override
    {
        if (!quiet(m))
            log.push_back("dispatch " + N(w) + " " + hex(m.code));
        fake_wnd* f = F(w);
        return f->on_dispatch ? f->on_dispatch(m) : false;
    }
    bool click(wnd_t* w, const ui_msg_t& m) override
    {
        log.push_back("click " + N(w) + " " + hex(m.code));
        return true;
    }
    void notify(wnd_t* w, const ui_msg_t& m) override { log.push_back("notify " + N(w) + " " + hex(m.code)); }
    void broadcast(wnd_t* w, const ui_msg_t& m) override { log.push_back("broadcast " + N(w) + " " + hex(m.code)); }
    wnd_t* hit_test(wnd_t* root, pt_t p) override
    {
        fake_wnd* f = F(root);
        for (auto it = f->kids.rbegin(); it != f->kids.rend(); ++it) {
            if ((*it)->hidden || !(*it)->r.contains(p))
                continue;
            wnd_t* deeper = hit_test(W(*it), p);
            return deeper ? deeper : W(*it);
        }
        return nullptr;
    }
    rect_t rect(wnd_t* w) override { return F(w)->r; }
    wnd_t* parent(wnd_t* w) override { return F(w)->parent ? W(F(w)->parent) : nullptr; }
    bool clickable(wnd_t* w) override { return F(w)->clickable; }
    uint32_t drag_bits(wnd_t* w) override { return F(w)->drag_bits; }
    bool has_children(wnd_t* w) override { return !F(w)->kids.empty(); }
    wnd_t* focus_child(wnd_t* w) override
    {
        fake_wnd* best = nullptr;
        for (fake_wnd* k : F(w)->kids)
            if (k->focus_order > 0 && (!best || k->focus_order < best->focus_order))
                best = k;
        return best ? W(best) : nullptr;
    }
    void activate(wnd_t* w) override { log.push_back("activate " + N(w)); }
    void deactivate(wnd_t* w) override { log.push_back("deactivate " + N(w)); }
    void draw_tree(wnd_t* w) override
    {
        if (log_draw)
            log.push_back("draw " + N(w));
    }
    void set_modal_flags(wnd_t* w, uint32_t f) override { F(w)->modal_flags = f; }
    void set_z_order(wnd_t* w, uint32_t z) override { F(w)->z = z; }
    void show_modal_wnd(wnd_t* w, uint32_t) override
    {
        F(w)->hidden = false;
        log.push_back("show_modal " + N(w));
    }
    void hide(wnd_t* w) override { F(w)->hidden = true; }
    void show(wnd_t* w) override { F(w)->hidden = false; }
    void modal_end(wnd_t* w, int result) override
    {
        F(w)->end_result = result;
        log.push_back("modal_end " + N(w) + " " + std::to_string(result));
    }
    void destroy_all() override { log.push_back("destroy_all"); }
    void create_desktop(rect_t r) override
    {
        desk.r = r;
        log.push_back("create_desktop");
    }

    // Entries of the log that start with a prefix, in order.
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        return out;
    }
};
