// The window test kit: builds a small tree of logging windows on the real desktop, feeds it UI
// messages through the frame's dispatch with a manual clock and scripted mouse, and checks what
// the windows heard; the render variant paints the tree headless, reads pixels back and saves the
// frame as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/frame_parts.h"
#include "app/frame_timer.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/overlays.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/game_cmd.h"
#include "base/ini.h"
#include "base/lang.h"
#include "gui/lv.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"
#include "gui/wnd_note.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"
#include "wnd_tree_check.h"

// Kit log: one line per thing a window heard, e.g. "ok msg A018 ok" or "bar child_cmd ok".
using kit_log_t = std::vector<std::string>;

// Kit name: a window's name in the log ("desk" for the desktop, "-" for none).
std::string kit_name(const wnd_t* w);

// Hex code of a message ("A018").
inline std::string kit_hex(uint32_t code)
{
    char b[16];
    std::snprintf(b, sizeof b, "%X", code);
    return b;
}

// Kit window: logs its operations into the kit log and runs an optional message script.
class kit_wnd_t : public wnd_t {
public:
    // Message script: (window, message, sender) -> handled.
    using script_fn = std::function<bool(kit_wnd_t&, const ui_msg_t&, wnd_t*)>;

    kit_wnd_t(std::string n, kit_log_t* l) : name(std::move(n)), log(l) {}

    bool on_msg(const ui_msg_t& m, wnd_t* sender) override
    {
        if (!muted(m.code))
            note(name + " msg " + kit_hex(m.code) + " " + kit_name(sender));
        if (script && script(*this, m, sender))
            return true;
        return wnd_t::on_msg(m, sender);
    }
    void on_child_cmd(wnd_t* sender) override { note(name + " child_cmd " + kit_name(sender)); }
    void activate() override { note(name + " activate"); }
    void deactivate() override { note(name + " deactivate"); }
    void on_show() override { note(name + " on_show"); }
    void on_shown() override { note(name + " on_shown"); }
    void on_end(int32_t r) override { note(name + " on_end " + std::to_string(r)); }
    void on_ok() override { note(name + " on_ok"); }
    void on_laid_out() override { note(name + " on_laid_out"); }
    void update() override
    {
        if (log_update)
            note(name + " update");
    }
    int on_event(int32_t id) override
    {
        note(name + " event " + kit_hex(static_cast<uint32_t>(id)));
        return 0;
    }

    // Codes left out of the log unless asked for: frequent ones.
    bool muted(uint32_t code) const
    {
        static const std::set<uint32_t> quiet{UI_IDLE, UI_UPDATE, UI_MOUSE_MOVE, UI_ITEM_DRAW, UI_PARENT_LAID_OUT,
                                              UI_LAID_OUT, UI_TIP_REQ, UI_SHOWN, UI_MOUSE_ENTER, UI_MOUSE_LEAVE};
        return !log_all && quiet.count(code) != 0;
    }
    void note(const std::string& s)
    {
        if (log)
            log->push_back(s);
    }

    std::string name;         // name in the log
    kit_log_t* log;           // where lines go (none: silent)
    script_fn script;         // message script, asked before the base handling
    bool log_all = false;     // also log the frequent codes
    bool log_update = false;  // log the per-frame update
};

inline std::string kit_name(const wnd_t* w)
{
    if (!w)
        return "-";
    if (w == &ui_desktop_wnd())
        return "desk";
    if (auto k = dynamic_cast<const kit_wnd_t*>(w))
        return k->name;
    return "?";
}

// Kit scene: a current scene that logs its commands and child commands.
class kit_scene_t : public scene_t {
public:
    explicit kit_scene_t(kit_log_t* l) : log(l) {}
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override
    {
        if (m.code != UI_UPDATE && m.code != UI_IDLE && m.code != UI_MOUSE_MOVE && m.code != UI_ITEM_DRAW &&
            m.code != UI_PARENT_LAID_OUT && m.code != UI_TIP_REQ)
            log->push_back("scene cmd " + kit_hex(m.code) + " " + kit_name(sender));
        return false;
    }
    void on_child_cmd(wnd_t* w) override { log->push_back("scene child_cmd " + kit_name(w)); }
    void on_msg(const ui_msg_t& m) override
    {
        if (m.code != UI_IDLE && m.code != UI_MOUSE_MOVE)
            log->push_back("scene msg " + kit_hex(m.code));
    }
    kit_log_t* log;  // where lines go
};

// Window kit: a fresh frame, desktop and registry for every test.
class WndKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree_check.begin();
        test_env::use_headless_sdl();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const std::string size = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
        const std::u16string wide(size.begin(), size.end());
        get_config().set_str(u"windowed_size", wide.c_str(), u"Main");
        get_config().set_int(u"full_screen", 0, u"Main");
        calc_screen_sizes();
        set_frame_clock(&clock);
        set_input_source(&input);
        wnd_tree_install();
        run_loop_reset();
        wnd_repeat_reset();
        app_hooks() = {};
        mtxt_hooks() = {};
        wnd_tree().create_desktop({0, 0, 1350, 848});
        input.pos = {1340, 840};
        update_mouse_pos();
    }
    void TearDown() override
    {
        kit_down();
        // With no renderer every picture the case drew was fetched as none, and the scenes' kept
        // pictures would keep that for the next case that has one: the cache starts again.
        textures_free();
        SDL_Quit();
    }
    // Puts the registry, scenes, overlays and frame back (everything but SDL itself).
    void kit_down()
    {
        ui_destroy_all();
        delete_scenes();
        note_reset();
        overlays_reset();
        evt_registry_clear();
        game_cmd_queue_clear();
        app_hooks() = {};
        mtxt_hooks() = {};
        run_loop_reset();
        wnd_tree_uninstall();
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        tree_check.end();
    }

    // Makes a registered logging window; the rectangle counts from the parent's client origin.
    kit_wnd_t* make(const std::string& name, wnd_t* parent, rect_t r, uint32_t style = 0, int32_t id = 0)
    {
        auto w = std::make_unique<kit_wnd_t>(name, &log);
        ui_setup_wnd(w.get(), style, parent ? parent : &ui_desktop_wnd(), &r, id, 0, nullptr);
        return ui_create_reg(std::move(w));
    }
    // Adds a logging scene and makes it current.
    kit_scene_t* add_scene()
    {
        auto s = std::make_unique<kit_scene_t>(&log);
        kit_scene_t* raw = s.get();
        activate_scene(std::move(s));
        log.clear();
        return raw;
    }

    // Moves the mouse: hover is found again and the motion is dispatched.
    void mouse_to(int x, int y)
    {
        input.pos = {x, y};
        update_mouse_pos();
        track_hover();
        dispatch_message({UI_MOUSE_MOVE, x, y});
    }
    // Presses / releases a button at the mouse position (left unless told).
    void press(uint32_t code = UI_LBTN_DOWN) { dispatch_message({code, input.pos.x, input.pos.y}); }
    void release(uint32_t code = UI_LBTN_UP) { dispatch_message({code, input.pos.x, input.pos.y}); }
    // Clicks at a point with the left button.
    void click_at(int x, int y)
    {
        mouse_to(x, y);
        press();
        release();
    }
    // Clicks the middle of a window.
    void click_wnd(const wnd_t* w) { click_at(w->x + w->w / 2, w->y + w->h / 2); }
    // Clicks item i of a list: the list sees the mouse on its frame update before the press.
    void click_item(lv_t* l, int32_t i)
    {
        const rect_t r = l->item_rect(i);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        l->on_msg({UI_UPDATE}, l);
        press();
        release();
    }
    // Presses and releases a key.
    void key(int32_t k)
    {
        dispatch_message({UI_KEY_DOWN, k});
        dispatch_message({UI_KEY_UP, k});
    }
    // Runs n idle messages, each after a frame of the clock (ms) has passed.
    void idle(int n, uint32_t ms = 16)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance_ms(ms);
            frame_timer().tick();
            dispatch_message({UI_IDLE});
        }
    }

    // Lines of the log that start with a prefix, in order.
    kit_log_t only(const std::string& prefix) const
    {
        kit_log_t out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        return out;
    }
    // Lines of the log that contain a text, in order.
    kit_log_t with(const std::string& part) const
    {
        kit_log_t out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [&](const std::string& s) { return s.find(part) != std::string::npos; });
        return out;
    }

    sz_t kit_size{1350, 848};  // the window and screen size (a fixture may set another before SetUp)
    temp_program_dir_t prog;   // config.ini lands here
    manual_clock_t clock;      // frames run without waiting
    scripted_input_t input;    // mouse position and buttons
    kit_log_t log;             // what the windows heard
    wnd_tree_check_t tree_check;  // the desktop is left as it was found
};

// Show ground: a scene that fills the screen with a dark ground and a grid, so that what the saved
// frames show over it stands out.
class show_ground_scene_t : public scene_t {
public:
    void draw() override
    {
        fill_rect({0, 0, 1350, 848}, 0xFF2E3B2A);
        for (int x = 0; x < 1350; x += 64)
            fill_rect({x, 0, 1, 848}, 0xFF3F5238);
        for (int y = 0; y < 848; y += 64)
            fill_rect({0, y, 1350, 1}, 0xFF3F5238);
    }
    // Activates a new one and returns it.
    static show_ground_scene_t* activate()
    {
        auto owned = std::make_unique<show_ground_scene_t>();
        show_ground_scene_t* raw = owned.get();
        activate_scene(std::move(owned));
        return raw;
    }
};

// Render kit: the window kit with a headless software renderer, the bundled pictures and fonts,
// and mark-up text drawn with them.
class WndRenderKit : public WndKit {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* sub : {"gfx", "fonts"})
            fs::copy(test_env::bundled_program_dir() / sub, prog.path() / sub, fs::copy_options::recursive);
        lang_set(Str(u"en"));
        WndKit::SetUp();
        ASSERT_TRUE(sdl_init()) << SDL_GetError();
        ASSERT_TRUE(draw_init()) << SDL_GetError();
        ASSERT_TRUE(font_table_init());
        draw_mtxt_install();
        sz_t s = ui_screen_size();
        wnd_tree().create_desktop({0, 0, s.w, s.h});
    }
    void TearDown() override
    {
        kit_down();
        mtxt_set_metrics(nullptr);
        mtxt_set_painter(nullptr);
        font_slots_done();
        set_render_target(nullptr, 0);
        draw_shutdown();
        sdl_quit();
        lang_reset();
    }

    // Paints the windows as the frame does, on a black screen.
    static void paint()
    {
        clear_screen(0xFF000000);
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    // Pixel at a point, as 0xAARRGGBB.
    static uint32_t pixel(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p;
    }
    // Saves the frame as a PNG: into OMBRATH_FRAME_DIR when set, else the test's program folder.
    std::filesystem::path save_frame(const std::string& name) const
    {
        const char* dir = std::getenv("OMBRATH_FRAME_DIR");
        std::filesystem::path p = (dir ? std::filesystem::path(dir) : prog.path()) / name;
        std::filesystem::create_directories(p.parent_path());
        // The renderer's own size: a setting read by the test may have changed the screen size.
        sz_t s{};
        SDL_GetRendererOutputSize(sdl_renderer(), &s.w, &s.h);
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch);
        IMG_SavePNG(surf, p.c_str());
        SDL_FreeSurface(surf);
        return p;
    }
};
