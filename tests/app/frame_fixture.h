// A headless frame for tests: a temporary program folder, SDL's event queue,
// a manual clock, scripted input and a fake window tree.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/app_cfg.h"
#include "app/clock.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/translate.h"
#include "fake_tree.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

// Recording scene: logs what the frame hands it into the fake tree's log.
class log_scene_t : public scene_t {
public:
    explicit log_scene_t(fake_tree_t& t, std::string n) : tree(t), name(std::move(n)) {}
    bool on_cmd(const ui_msg_t& m, wnd_t*) override
    {
        if (m.code != UI_UPDATE)
            tree.log.push_back("scene_cmd " + name + " " + fake_tree_t::hex(m.code));
        return refuse_quit && m.code == UI_QUIT_REQ;
    }
    void on_msg(const ui_msg_t& m) override
    {
        if (!tree.quiet(m))
            tree.log.push_back("scene_msg " + name + " " + fake_tree_t::hex(m.code));
    }
    void draw() override
    {
        if (tree.log_draw)
            tree.log.push_back("scene_draw " + name);
    }
    void leave() override { tree.log.push_back("scene_leave " + name); }

    fake_tree_t& tree;        // where the log goes
    std::string name;         // used in the log
    bool refuse_quit = false; // answers the quit request with a refusal
};

// Frame test: every test starts with a fresh frame and no events queued.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_env::use_headless_sdl();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        set_frame_clock(&clock);
        set_input_source(&input);
        set_wnd_tree(&tree);
        run_loop_reset();
        double_click_reset();
        app_hooks() = {};
        fps_lmt = true;
        show_fps = false;
        input.pos = {1000, 800};
    }
    void TearDown() override
    {
        delete_scenes();
        app_hooks() = {};
        run_loop_reset();
        set_wnd_tree(nullptr);
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Quit();
    }

    // Pushes a message through SDL's queue.
    static void push(uint32_t code, intptr_t a1 = 0, intptr_t a2 = 0) { push_ui_event({code, a1, a2}); }
    // Moves the mouse and runs a frame, so that the hover window follows.
    void move_to(int x, int y)
    {
        push(UI_MOUSE_MOVE, x, y);
        step_frame();
    }
    // Activates a recording scene (owned by the scene registry).
    log_scene_t* add_scene(const std::string& name)
    {
        auto s = std::make_unique<log_scene_t>(tree, name);
        log_scene_t* raw = s.get();
        activate_scene(std::move(s));
        return raw;
    }
    // Events still queued in SDL.
    static int queued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }

    temp_program_dir_t prog;   // config.ini lands here
    manual_clock_t clock;      // frames run without waiting
    scripted_input_t input;    // mouse follows the pushed messages
    fake_tree_t tree;          // records the frame's calls
};
