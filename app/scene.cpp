#include "app/scene.h"

#include <algorithm>

#include "app/draw.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "app/wnd_tree.h"

int32_t scene_kind = 0;
int32_t scene_kind_old = 0;

namespace {

std::vector<std::unique_ptr<scene_t>> scene_reg;  // every scene ever registered; owns them
std::vector<scene_t*> stack;                      // active scenes, current last
std::vector<scene_t*> activated;                  // scenes that had their first activation

// Registered: the registry owns the scene.
bool registered(const scene_t* s)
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
    // A copy: showing a window may run code that changes the list.
    const std::vector<wnd_t*> wnds = s->windows;
    for (wnd_t* w : wnds)
        t.show(w);
}

}  // namespace

bool scene_t::is_current() { return !stack.empty() && stack.back() == this; }

void scene_t::draw_bg()
{
    // The image cache may have been emptied since set_bg fetched the picture; then it is fetched
    // again (a texture assigned directly is the assigner's to keep valid).
    if (bg && bg == bg_fetched_ && bg_epoch_ != img_cache_epoch()) {
        bg = bg_fetched_ = get_texture(str_cat(Str(u"bgs/"), bg_name_));
        bg_epoch_ = img_cache_epoch();
    }
    if (bg)
        draw_tex_full(bg);
}

bool scene_t::set_bg(const Str& name)
{
    Str path = str_cat(Str(u"bgs/"), name);
    if (!image_exists(path))
        return false;
    tex_t* t = get_texture(path);
    if (!t)
        return false;
    bg = bg_fetched_ = t;
    bg_name_ = name;
    bg_epoch_ = img_cache_epoch();
    return true;
}

scene_t* current_scene() { return stack.empty() ? nullptr : stack.back(); }
bool has_scene() { return !stack.empty(); }

wnd_t* current_scene_wnd()
{
    scene_t* s = current_scene();
    return s && s->main_wnd ? s->main_wnd : wnd_tree().desktop();
}

scene_t* register_scene(std::unique_ptr<scene_t> s)
{
    if (!s)
        return nullptr;
    // Registering the same object twice would delete it twice at shutdown.
    scene_t* raw = s.get();
    if (registered(raw)) {
        (void)s.release();
        return raw;
    }
    scene_reg.push_back(std::move(s));
    return raw;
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
    // The stack does not own its scenes: only registered ones, which live until shutdown, go on it.
    if (!s || !registered(s))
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
        // With the stack empty there is no current scene; the popped one answers the quit request.
        if (!p->on_cmd({UI_QUIT_REQ}, nullptr))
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
    // Moved out first: a scene's destructor must not find itself (or a freed neighbour) registered.
    std::vector<std::unique_ptr<scene_t>> doomed = std::move(scene_reg);
    scene_reg.clear();
    doomed.clear();
    scene_kind = 0;
    scene_kind_old = 0;
}

const std::vector<scene_t*>& scene_stack() { return stack; }

void scene_forget_wnd(wnd_t* w)
{
    if (!w)
        return;
    for (const auto& s : scene_reg) {
        s->windows.erase(std::remove(s->windows.begin(), s->windows.end(), w), s->windows.end());
        if (s->main_wnd == w)
            s->main_wnd = nullptr;
    }
}
