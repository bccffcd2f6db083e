// The toolkit's window tree as the frame sees it: installed at start-up, it lets the run loop
// route messages into the windows, update and paint them and run them modally.
#pragma once

#include "app/wnd_tree.h"

// Window tree installed: the frame's seam filled with the toolkit's windows.
class gui_tree_t : public wnd_tree_t {
public:
    // Each operation is the one app/wnd_tree.h describes, answered by the window's own operation;
    // a window that no longer lives gets nothing and answers false, none or an empty rectangle.
    wnd_t* desktop() override;
    void create_desktop(rect_t r) override;
    void destroy_all() override;
    bool dispatch(wnd_t* w, const ui_msg_t& m) override;
    bool click(wnd_t* w, const ui_msg_t& m) override;
    void notify(wnd_t* w, const ui_msg_t& m) override;
    void broadcast(wnd_t* w, const ui_msg_t& m) override;
    wnd_t* hit_test(wnd_t* root, pt_t p) override;
    rect_t rect(wnd_t* w) override;
    wnd_t* parent(wnd_t* w) override;
    bool clickable(wnd_t* w) override;
    uint32_t drag_bits(wnd_t* w) override;
    bool has_children(wnd_t* w) override;
    wnd_t* focus_child(wnd_t* w) override;
    void activate(wnd_t* w) override;
    void deactivate(wnd_t* w) override;
    void update_tree(wnd_t* w) override;
    void draw_tree(wnd_t* w) override;
    void draw_tree_under(wnd_t* w) override;
    void draw_tree_over(wnd_t* w) override;
    void set_modal_flags(wnd_t* w, uint32_t flags) override;
    void set_z_order(wnd_t* w, uint32_t z) override;
    void show_modal_wnd(wnd_t* w, uint32_t flags) override;
    void hide(wnd_t* w) override;
    void show(wnd_t* w) override;
    void modal_end(wnd_t* w, int result) override;
    bool tip_filter(const ui_msg_t& m) override;
    void tip_update(double dt) override;
    void clear_thumb_drag() override;
    void hide_scene_windows() override;
    void layout_desktop() override;
    void collect_scene_windows(std::vector<wnd_t*>& out) override;
};

// Window tree install: the frame routes into the toolkit's windows from now on, and observed
// game events reach the windows' on_event.
void wnd_tree_install();
// Window tree uninstall: the frame runs without windows again.
void wnd_tree_uninstall();
// Window repeat reset: the auto-repeat of a held button stops and its timers restart.
void wnd_repeat_reset();
