// The real platform start under SDL's dummy drivers: window, renderer, the
// logical size, cursors, audio, and a drawn frame read back.
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

#include "app/cursors.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/platform_sdl.h"
#include "app/screen.h"
#include "app/sound.h"
#include "app/startup.h"
#include "base/ini.h"
#include "frame_fixture.h"

namespace {

namespace fs = std::filesystem;

// Platform test: a program folder with the bundled images and sounds, and a config to start from.
class PlatformTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        for (const char* sub : {"gfx", "sfx"})
            fs::copy(test_env::bundled_program_dir() / sub, prog.path() / sub, fs::copy_options::recursive);
        ui_scale = 100;
        gx_brightness = 100;
    }
    void TearDown() override
    {
        free_cursors();
        draw_shutdown();
        set_input_source(&input);
        ui_scale = 100;
        gx_brightness = 100;
        FrameTest::TearDown();
    }
    // Sets the window settings of section "Main".
    static void window_settings(const char16_t* size, int full)
    {
        get_config().set_str(u"windowed_size", size, u"Main");
        get_config().set_int(u"full_screen", full, u"Main");
    }
};

// Red box scene: fills one rectangle, to find the scene's drawing in the frame.
class red_box_scene_t : public scene_t {
public:
    void draw() override
    {
        // Through the drawing layer: a frame keeps its calls until present.
        fill_rect({100, 100, 50, 40}, 0xFFFF0000);
    }
};

// Reads the pixel at a logical point of the last frame as 0xAARRGGBB.
uint32_t pixel_at(SDL_Surface* s, int x, int y)
{
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST_F(PlatformTest, StartsHeadlessAtTheConfiguredSizeAndDrawsAFrame)
{
    window_settings(u"1350x848", 0);
    ASSERT_TRUE(platform_init()) << SDL_GetError();
    ASSERT_NE(sdl_window(), nullptr);
    ASSERT_NE(sdl_renderer(), nullptr);
    EXPECT_EQ(window_size(), (sz_t{1350, 848}));
    EXPECT_EQ(ui_screen_size(), (sz_t{1350, 848}));
    EXPECT_FALSE(scr_scaled);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_window(), &w, &h);
    EXPECT_EQ(w, 1350);
    EXPECT_EQ(h, 848);
    EXPECT_EQ(tree.desk.r, (rect_t{0, 0, 1350, 848})) << "the desktop covers the logical screen";
    EXPECT_EQ(cursor_shown(), 0) << "colour cursors may be missing, the start goes on";
    sz_t max = max_texture_size();
    EXPECT_GE(max.w, 0);
    EXPECT_GE(max.h, 0);

    activate_scene(std::make_unique<red_box_scene_t>());
    ASSERT_TRUE(step_frame());
    // Software renderer: the frame just presented is still in the back buffer.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1350, 848, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(SDL_RenderReadPixels(sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch), 0)
        << SDL_GetError();
    EXPECT_EQ(pixel_at(shot, 120, 120), 0xFFFF0000u);
    EXPECT_EQ(pixel_at(shot, 10, 10), 0xFF000000u);
    // OMBRATH_FRAME_PNG names a file to keep the frame in, for looking at it.
    const char* keep = std::getenv("OMBRATH_FRAME_PNG");
    EXPECT_EQ(IMG_SavePNG(shot, keep ? keep : (prog.path() / "frame.png").c_str()), 0);
    SDL_FreeSurface(shot);
}

TEST_F(PlatformTest, BadWindowSettingsStillStartAtAValidSize)
{
    struct row {
        const char* what;
        const char16_t* size;
        int scale;
        int brightness;
    };
    const row rows[] = {
        {"zero", u"0x0", 100, 100},
        {"negative", u"-1350x-848", 100, 100},
        {"odd and tiny", u"13x7", 100, 100},
        {"scale far out", u"1350x848", 100000, 100},
        {"scale negative", u"1350x848", -3, 0},
        {"brightness out of range", u"1350x848", 100, 100000},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        window_settings(r.size, 0);
        ui_scale = r.scale;
        gx_brightness = r.brightness;
        ASSERT_TRUE(platform_init()) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl_window(), &w, &h);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        sz_t s = ui_screen_size();
        EXPECT_GE(s.w, 1350);
        EXPECT_GE(s.h, 848);
        if (scr_scaled) {
            int lw = 0, lh = 0;
            SDL_RenderGetLogicalSize(sdl_renderer(), &lw, &lh);
            EXPECT_EQ(lw, s.w);
            EXPECT_EQ(lh, s.h);
        }
        free_cursors();
        draw_shutdown();
        sdl_quit();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    }
}

TEST_F(PlatformTest, LetterboxedMouseMapsThroughTheRenderer)
{
    window_settings(u"1280x720", 0);
    ASSERT_TRUE(platform_init());
    ASSERT_TRUE(scr_scaled);
    EXPECT_EQ(ui_screen_size(), (sz_t{1350, 848}));
    // 720 / 848 scales the height; the picture is 1146 wide and centred: 67 pixels of bar each side.
    scripted_input_t in;
    set_input_source(&in);
    struct row {
        pt_t window, logical;
    };
    const row rows[] = {{{640, 360}, {675, 424}}, {{67, 0}, {0, 0}}, {{1212, 719}, {1349, 847}}};
    for (const row& r : rows) {
        in.pos = r.window;
        update_mouse_pos();
        pt_t p = mouse_logical_pos();
        EXPECT_NEAR(p.x, r.logical.x, 1) << r.window.x << "," << r.window.y;
        EXPECT_NEAR(p.y, r.logical.y, 1) << r.window.x << "," << r.window.y;
        EXPECT_EQ(mouse_raw_pos(), r.window);
    }
}

TEST_F(PlatformTest, UnknownVideoDriverFailsThePlatformStart)
{
    window_settings(u"1350x848", 0);
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "nosuch", 1);
    EXPECT_FALSE(platform_init());
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    SDL_Quit();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
}

TEST_F(PlatformTest, DummyAudioPlaysTheMainThemeAndSounds)
{
    window_settings(u"1350x848", 0);
    ASSERT_TRUE(platform_init());
    set_volumes(10, 25);
    music_play_theme(u"main");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 12);
    int ch = play_sound(u"ui_click", 0);
    EXPECT_GE(ch, 0);
    EXPECT_EQ(Mix_Volume(ch, -1), 32);
    EXPECT_EQ(play_sound(u"no_such_sound", 0), -1);
    get_config().set_int(u"sound", 0, u"Main");
    EXPECT_EQ(play_sound(u"ui_click", 0), -1) << "sound switched off";
    // Music off: the theme still starts, paused.
    get_config().set_int(u"music", 0, u"Main");
    music_play_theme(u"main");
    EXPECT_EQ(Mix_PausedMusic(), 1);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

TEST(MixVolume, PercentToMixerVolume)
{
    EXPECT_EQ(mix_volume(100), 128);
    EXPECT_EQ(mix_volume(25), 32);
    EXPECT_EQ(mix_volume(10), 12);
    EXPECT_EQ(mix_volume(0), 0);
    EXPECT_EQ(mix_volume(250), 128) << "kept in range";
    EXPECT_EQ(mix_volume(-4), 0);
}

}  // namespace
