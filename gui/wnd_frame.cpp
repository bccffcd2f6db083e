// The frame's seam filled with the toolkit: every call checks that the window still lives, so a
// pointer the frame kept across a destruction is answered harmlessly.
#include "gui/wnd_frame.h"

#include <algorithm>
#include <cstdint>

#include "app/frame_timer.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "gui/scroll_wnd.h"
#include "gui/wnd.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_seams.h"

namespace {

gui_tree_t the_tree;  // the installed tree (stateless)

// Runs on_show on the window and then on each descendant, each before its children.
void on_show_tree(wnd_t* w)
{
    if (!wnd_usable(w))
        return;
    w->on_show();
    child_snapshot_t kids(w->children);
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(w, kids[i]))
            on_show_tree(kids[i]);
}

// Counts the show and runs on_shown on every descendant, children before their parents, and last
// on the window itself.
void on_shown_tree(wnd_t* w)
{
    if (!wnd_usable(w))
        return;
    child_snapshot_t kids(w->children);
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(w, kids[i]))
            on_shown_tree(kids[i]);
    if (!wnd_usable(w))
        return;
    ++w->show_count;
    w->on_shown();
}

// Sends a message to the window's on_msg and to every created, shown descendant (null sender).
void broadcast_tree(wnd_t* w, const ui_msg_t& m, bool root)
{
    if (!wnd_usable(w) || (!root && !w->shown()))
        return;
    w->on_msg(m, nullptr);
    child_snapshot_t kids(w->children);
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(w, kids[i]))
            broadcast_tree(kids[i], m, false);
}

// True for a direct child of the desktop that belongs to the current scene.
bool scene_level(const wnd_t* w) { return static_cast<uint32_t>(w->z()) <= z_scene_max; }

}  // namespace

wnd_t* gui_tree_t::desktop() { return &ui_desktop_wnd(); }

void gui_tree_t::create_desktop(rect_t r)
{
    wnd_guard_t guard;
    ui_desktop_wnd().init(0, nullptr, &r, 0, 0, nullptr);
}

void gui_tree_t::destroy_all() { ui_destroy_all(); }

bool gui_tree_t::dispatch(wnd_t* w, const ui_msg_t& m)
{
    wnd_guard_t guard;
    return wnd_usable(w) && w->dispatch(m);
}

bool gui_tree_t::click(wnd_t* w, const ui_msg_t& m)
{
    wnd_guard_t guard;
    return wnd_usable(w) && w->click(m);
}

void gui_tree_t::notify(wnd_t* w, const ui_msg_t& m)
{
    wnd_guard_t guard;
    if (wnd_usable(w))
        w->notify(m);
}

void gui_tree_t::broadcast(wnd_t* w, const ui_msg_t& m)
{
    wnd_guard_t guard;
    broadcast_tree(w, m, true);
}

wnd_t* gui_tree_t::hit_test(wnd_t* root, pt_t p) { return wnd_usable(root) ? root->child_at(p) : nullptr; }

rect_t gui_tree_t::rect(wnd_t* w) { return wnd_usable(w) ? w->rect() : rect_t{}; }

wnd_t* gui_tree_t::parent(wnd_t* w) { return wnd_usable(w) ? w->parent : nullptr; }

bool gui_tree_t::clickable(wnd_t* w) { return wnd_usable(w) && w->clickable(); }

uint32_t gui_tree_t::drag_bits(wnd_t* w) { return wnd_usable(w) ? w->drag_flags : 0; }

bool gui_tree_t::has_children(wnd_t* w) { return wnd_usable(w) && !w->children.empty(); }

wnd_t* gui_tree_t::focus_child(wnd_t* w) { return wnd_usable(w) ? w->next_focus_child(nullptr) : nullptr; }

void gui_tree_t::activate(wnd_t* w)
{
    wnd_guard_t guard;
    if (wnd_usable(w))
        w->activate();
}

void gui_tree_t::deactivate(wnd_t* w)
{
    wnd_guard_t guard;
    if (wnd_usable(w))
        w->deactivate();
}

void gui_tree_t::update_tree(wnd_t* w)
{
    wnd_guard_t guard;
    if (wnd_usable(w))
        w->update_tree();
}

void gui_tree_t::draw_tree(wnd_t* w)
{
    wnd_guard_t guard;
    if (!wnd_usable(w))
        return;
    // The desktop root is never painted itself, only its children.
    if (w == &ui_desktop_wnd())
        paint_children(w);
    else
        w->paint();
}

void gui_tree_t::draw_tree_under(wnd_t* w)
{
    wnd_guard_t guard;
    if (!wnd_usable(w))
        return;
    if (w == &ui_desktop_wnd())
        paint_children_z(w, 0, z_tooltip);
    else
        w->paint();
}

void gui_tree_t::draw_tree_over(wnd_t* w)
{
    wnd_guard_t guard;
    if (wnd_usable(w) && w == &ui_desktop_wnd())
        paint_children_z(w, z_tooltip, INT64_MAX);
}

void gui_tree_t::set_modal_flags(wnd_t* w, uint32_t flags)
{
    if (wnd_usable(w))
        w->modal_flags = flags;
}

void gui_tree_t::set_z_order(wnd_t* w, uint32_t z)
{
    if (wnd_usable(w))
        w->set_z(static_cast<int32_t>(z));
}

void gui_tree_t::show_modal_wnd(wnd_t* w, uint32_t flags)
{
    wnd_guard_t guard;
    if (!wnd_usable(w))
        return;
    w->show(true);
    on_show_tree(w);
    if (!wnd_usable(w))
        return;
    if (!((flags & modal_keep_place) && w->show_count > 0))
        lay_out_in_parent(w);
    on_shown_tree(w);
}

void gui_tree_t::hide(wnd_t* w)
{
    wnd_guard_t guard;
    if (wnd_usable(w))
        w->show(false);
}

void gui_tree_t::show(wnd_t* w)
{
    wnd_guard_t guard;
    if (wnd_usable(w))
        w->show(true);
}

void gui_tree_t::modal_end(wnd_t* w, int result)
{
    wnd_guard_t guard;
    if (!wnd_usable(w))
        return;
    w->on_end(result);
    if (result == modal_ok && wnd_usable(w))
        w->on_ok();
}

bool gui_tree_t::tip_filter(const ui_msg_t& m)
{
    wnd_guard_t guard;
    return tip_check_msg(m);
}

void gui_tree_t::tip_update(double)
{
    wnd_guard_t guard;
    // The rest before a tooltip is the mouse's real time: the game's step, capped for animations,
    // would stretch 0.2 s over many seconds while slow frames draw banners or notices.
    tip_tick(std::max(0.0, frame_timer().dt()));
}

void gui_tree_t::clear_thumb_drag() { scroll_drag_active = false; }

void gui_tree_t::hide_scene_windows()
{
    wnd_guard_t guard;
    wnd_t& d = ui_desktop_wnd();
    std::vector<wnd_t*> kids = d.children;
    for (wnd_t* w : kids)
        if (wnd_usable(w) && scene_level(w))
            w->show(false);
}

void gui_tree_t::layout_desktop()
{
    wnd_guard_t guard;
    ui_desktop_wnd().layout();
}

void gui_tree_t::collect_scene_windows(std::vector<wnd_t*>& out)
{
    for (wnd_t* w : ui_desktop_wnd().children)
        if (wnd_usable(w) && scene_level(w) && w->shown())
            out.push_back(w);
}

void wnd_tree_install()
{
    set_wnd_tree(&the_tree);
    evt_set_call([](wnd_t* w, int32_t id) {
        wnd_guard_t guard;
        if (wnd_usable(w))
            w->on_event(id);
    });
}

void wnd_tree_uninstall()
{
    set_wnd_tree(nullptr);
    evt_set_call({});
}
