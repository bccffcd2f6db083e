#include "app/scene.h"

#include <algorithm>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/wnd_tree.h"

int32_t scene_kind = 0;
int32_t scene_kind_old = 0;

namespace {

std::vector<std::unique_ptr<scene_t>> scene_reg;  // every scene ever registered; owns them
std::vector<scene_t*> stack;                      // active scenes, current last
std::vector<scene_t*> activated;                  // scenes that had their first activation

// Registered: the registry owns the scene.
bool registered(scene_t* s)
{
    return std::any_of(scene_reg.begin(), scene_reg.end(), [s](const auto& p) { return p.get() == s; });
}

// Was activated: the scene had its first activation.
bool was_activated(scene_t* s) { return std::find(activated.begin(), activated.end(), s) != activated.end(); }

// Shows the scene's collected windows after hiding every scene-level window.
void show_scene_wnds(scene_t* s)
{
    wnd_tree_t& t = wnd_tree();
    t.hide_scene_windows();
    for (wnd_t* w : s->windows)
        t.show(w);
}

}  // namespace

bool scene_t::is_current() { return !stack.empty() && stack.back() == this; }

scene_t* current_scene() { return stack.empty() ? nullptr : stack.back(); }
bool has_scene() { return !stack.empty(); }

wnd_t* current_scene_wnd()
{
    scene_t* s = current_scene();
    return s && s->main_wnd ? s->main_wnd : wnd_tree().desktop();
}

scene_t* register_scene(std::unique_ptr<scene_t> s)
{
    scene_reg.push_back(std::move(s));
    return scene_reg.back().get();
}

bool activate_scene(std::unique_ptr<scene_t> s)
{
    if (!s)
        return true;
    return activate_scene(register_scene(std::move(s)));
}

bool activate_scene(scene_t* s)
{
    if (!s || !registered(s))
        return true;
    scene_push(s, !was_activated(s));
    return true;
}

void scene_push(scene_t* s, bool first)
{
    if (!s)
        return;
    scene_t* old = current_scene();
    if (old) {
        scene_kind_old = old->kind;
        old->leave();
    }
    stack.push_back(s);
    wnd_tree_t& t = wnd_tree();
    if (first) {
        if (!was_activated(s))
            activated.push_back(s);
        t.hide_scene_windows();
        s->enter();
        t.layout_desktop();
        t.collect_scene_windows(s->windows);
    } else {
        show_scene_wnds(s);
    }
    s->resume();
    scene_kind = s->kind;
    app_scene_hook(old, s);
    clear_modal_state();
}

void pop_scene()
{
    if (stack.empty())
        return;
    scene_t* p = stack.back();
    scene_kind_old = p->kind;
    p->leave();
    stack.pop_back();
    if (stack.empty()) {
        scene_kind = 0;
        app_scene_hook(p, nullptr);
        app_request_quit();
        return;
    }
    scene_t* top = stack.back();
    show_scene_wnds(top);
    top->resume();
    scene_kind = top->kind;
    app_scene_hook(p, top);
    clear_modal_state();
}

int scene_refresh_hover()
{
    if (scene_t* s = current_scene())
        s->refresh_hover();
    return 0;
}

void delete_scenes()
{
    stack.clear();
    activated.clear();
    scene_reg.clear();
    scene_kind = 0;
}

const std::vector<scene_t*>& scene_stack() { return stack; }
