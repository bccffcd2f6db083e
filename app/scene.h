// Scenes: one full-screen mode of the game each, kept in a registry and a stack
// whose top is the current scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui_msg.h"
#include "base/str.h"

class wnd_t;
class tex_t;
struct game_cmd_t;

// Object: the root of the scene classes.
class obj_t {
public:
    virtual ~obj_t() = default;
};

// Object, extended: the first operations of a scene, with neutral defaults.
class obj_ex_t : public obj_t {
public:
    // On command: a UI message with its sender; true when handled (for 0xA006: refuses the quit).
    virtual bool on_cmd(const ui_msg_t&, wnd_t* /*sender*/) { return false; }
    // On game command: a record of the game command queue; the caller ignores the result.
    virtual int on_game_cmd(const game_cmd_t&) { return 0; }
    // On child command: a commanded window, after its command chain.
    virtual void on_child_cmd(wnd_t*) {}
    // Refresh hover: re-evaluates what lies under the mouse, every frame after the window update.
    virtual void refresh_hover() {}
    // Draw: the picture under the windows.
    virtual void draw() {}
    // Is current.
    virtual bool is_current() { return true; }
};

// Scene: the picture under the windows, the messages no window took and the game commands.
class scene_t : public obj_ex_t {
public:
    scene_t() = default;
    scene_t(const scene_t&) = delete;
    scene_t& operator=(const scene_t&) = delete;

    // Draw: the background.
    void draw() override { draw_bg(); }
    // Is current: the scene is the top of the stack.
    bool is_current() override;
    // Enter: the first activation builds the windows and sets the kind.
    virtual bool enter() { return true; }
    // Resume: every activation, after the windows are shown.
    virtual void resume() {}
    // Leave: before another scene is pushed over it, before it is popped, and at shutdown.
    virtual void leave() {}
    // On message: a UI message that no window took.
    virtual void on_msg(const ui_msg_t&) {}
    // Draw background: the background texture over the whole screen when there is one.
    virtual void draw_bg();

    // Set background: the picture "bgs/" + name when it exists (true); else nothing changes.
    bool set_bg(const Str& name);

    int32_t kind = 0;             // 1 world, 2 local map, 3 dungeon, 4 town, 7 battle, 8 arena, 9 main menu
    int32_t built = 0;            // set by enter
    wnd_t* main_wnd = nullptr;    // the window that stands for the scene in dispatch
    std::vector<wnd_t*> windows;  // top-level windows collected at the first activation
    tex_t* bg = nullptr;          // background texture

private:
    Str bg_name_;                   // image name that set_bg fetched, to fetch it again after a cache reset
    tex_t* bg_fetched_ = nullptr;   // the texture that set_bg fetched
    uint32_t bg_epoch_ = 0;         // image cache epoch of the fetch
};

// Scene-level windows: top-level windows up to this z-order belong to a scene.
inline constexpr uint32_t scene_z_max = 0x3fffffff;

// Scene kind: the current scene's kind (0 without a scene).
extern int32_t scene_kind;
// Scene kind old: the kind of the top scene at the last switch.
extern int32_t scene_kind_old;

// Current scene: the top of the stack (none when the stack is empty).
scene_t* current_scene();
// Has scene: the stack is not empty.
bool has_scene();
// Current scene window: the current scene's main window, else the desktop root.
wnd_t* current_scene_wnd();
// Register scene: the registry takes the scene (a scene it holds already stays once); returns it.
scene_t* register_scene(std::unique_ptr<scene_t> s);
// Activate scene: a new scene is registered and pushed as a first activation; returns true.
bool activate_scene(std::unique_ptr<scene_t> s);
// Activate scene: a registered scene is pushed again, or first when it was never pushed; an
// unregistered one is refused (nobody would own it). Returns true.
bool activate_scene(scene_t* s);
// Scene push: the switch itself, with the first-activation flag (registered scenes only).
void scene_push(scene_t* s, bool first);
// Pop scene: pops the current scene; popping the last one is a quit request.
void pop_scene();
// Scene refresh hover: the current scene's refresh_hover; 0 without a scene.
int scene_refresh_hover();
// Delete scenes: empties the stack and deletes every registered scene.
void delete_scenes();
// Scene stack: the active scenes, current last (read-only view).
const std::vector<scene_t*>& scene_stack();
// Scene forget window: a window being destroyed leaves every scene (window list and main window).
void scene_forget_wnd(wnd_t* w);
