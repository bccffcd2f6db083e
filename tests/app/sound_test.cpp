// Sound effects and music themes in a temporary program folder with real (tiny) WAV files under
// the dummy audio driver: theme order and shuffled cycles, late files, mod precedence, broken
// files, the switches and the hand-over of a finished track to the main thread.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "app/res.h"
#include "app/sound.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/path.h"
#include "base/rnd.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

namespace {

// A valid mono 16-bit WAV of n silent samples at 22050 Hz.
std::string tiny_wav(int n = 64)
{
    // Writes the lowest byte first whatever the host's byte order, because the numbers in a WAV
    // header are little-endian: 22050 (0x5622) goes out as 22 56 00 00.
    auto le32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](std::string& s, uint16_t v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char(v >> 8));
    };
    // Two bytes per mono sample: the default 64 samples give 128 data bytes and a RIFF size of
    // 164, the 36 header bytes that follow the size field plus the data.
    uint32_t data = uint32_t(n) * 2;
    std::string s = "RIFF";
    le32(s, 36 + data);
    s += "WAVEfmt ";
    // The format fields have to agree with each other: a 16-byte block, PCM, one channel, 22050
    // samples a second, 44100 bytes a second (22050 * 2), 2 bytes per frame, 16 bits.
    le32(s, 16);
    le16(s, 1);
    le16(s, 1);
    le32(s, 22050);
    le32(s, 44100);
    le16(s, 2);
    le16(s, 16);
    s += "data";
    le32(s, data);
    s.append(data, '\0');
    return s;
}

// Sound state, mod list and shuffle_music outlive a test, so the fixture resets or restores them
// on both sides of each one.
class SoundTest : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        test_env::use_headless_sdl();
        mods_forget();
        snd_reset();
        // Shuffling is off by default here, so tests that name the expected track can rely on name
        // order.
        saved_shuffle_ = shuffle_music;
        shuffle_music = false;
    }
    void TearDown() override
    {
        // The sound module lets go of its state while SDL's audio subsystem is still up; quitting
        // audio comes last.
        snd_reset();
        mods_forget();
        shuffle_music = saved_shuffle_;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void wav(const std::string& rel, int samples = 64) { prog.write(rel, tiny_wav(samples)); }
    // The part of a full path below the program folder.
    static std::string rel(const Str& full)
    {
        // Both paths go through path_native so that the prefix compares like with like. A path
        // outside the program folder comes back whole, which makes a wrong folder visible in the
        // failure text.
        std::string s = path_native(full), dir = path_native(exe_dir());
        return s.rfind(dir, 0) == 0 ? s.substr(dir.size()) : s;
    }
    static std::vector<std::string> rel_all(const std::vector<Str>& v)
    {
        std::vector<std::string> out;
        for (const Str& s : v)
            out.push_back(rel(s));
        return out;
    }
    // The next n files of a theme, relative.
    static std::vector<std::string> next_files(const char16_t* theme, int n)
    {
        // Each call moves the theme on by one file, so a second next_files continues where the
        // first stopped.
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(rel(music_next_file(theme)));
        return out;
    }
    bool saved_shuffle_ = false;
};

TEST_F(SoundTest, ThemePlaysItsFilesInNameOrderAndCycles)
{
    // Written as b, a, c so that the order of creation can't pass for name order.
    wav("sfx/music/main_b.wav");
    wav("sfx/music/main_a.wav");
    wav("sfx/music/main_c.wav");
    wav("sfx/music/mainx.wav");      // no "_" after the theme name: not part of it
    wav("sfx/music/other_a.wav");
    EXPECT_EQ(next_files(u"main", 5),
              (std::vector<std::string>{"sfx/music/main_a.wav", "sfx/music/main_b.wav", "sfx/music/main_c.wav",
                                        "sfx/music/main_a.wav", "sfx/music/main_b.wav"}));
}

TEST_F(SoundTest, ShuffledCyclesArePermutationsReshuffledAtTheWrap)
{
    shuffle_music = true;
    // A fixed seed keeps the drawn orders the same from run to run.
    crt_srand(7);
    const std::set<std::string> all{"sfx/music/s_1.wav", "sfx/music/s_2.wav", "sfx/music/s_3.wav",
                                    "sfx/music/s_4.wav", "sfx/music/s_5.wav"};
    for (const std::string& f : all)
        wav(f);
    std::set<std::vector<std::string>> orders;
    for (int cycle = 0; cycle < 8; ++cycle) {
        // Exactly five files are read per pass, so each pass lines up with one cycle; any other
        // count would straddle a wrap and break the once-each check.
        std::vector<std::string> c = next_files(u"s", 5);
        EXPECT_EQ(std::set<std::string>(c.begin(), c.end()), all) << "cycle " << cycle << " plays each file once";
        orders.insert(c);
    }
    EXPECT_GT(orders.size(), 1u) << "each wrap shuffles again";
}

TEST_F(SoundTest, ThemeWithoutFilesFindsOneAddedLater)
{
    // This first, empty answer must not be remembered, or the file written below would stay
    // unheard.
    EXPECT_TRUE(music_next_file(u"late").empty());
    music_play_theme(u"late");
    EXPECT_TRUE(music_playing().empty());
    wav("sfx/music/late_1.wav");
    EXPECT_EQ(rel(music_next_file(u"late")), "sfx/music/late_1.wav");
}

TEST_F(SoundTest, ModSoundWinsAndIsCachedOnce)
{
    wav("sfx/ui_click.wav");
    wav("mods/m/sfx/ui_click.wav");
    // A played sound answers with its mixer channel, 0 or higher; -1 means that nothing plays.
    int ch = play_sound(u"ui_click", 0);
    ASSERT_GE(ch, 0) << Mix_GetError();
    EXPECT_TRUE(ui_play_snd("ui_click", 0));
    EXPECT_FALSE(ui_play_snd("no_such_sound", 0));
    EXPECT_FALSE(ui_play_snd(nullptr, 0));
    // One entry after two plays: the second reused the loaded sound, and the program's own
    // ui_click.wav was never loaded.
    EXPECT_EQ(rel_all(snd_cached_sounds()), (std::vector<std::string>{"mods/m/sfx/ui_click.wav"}));
}

TEST_F(SoundTest, BrokenSoundFilesPrintOneLineReturnMinusOneAndAreRetried)
{
    prog.write("sfx/bad.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
    prog.write("sfx/empty.wav", "");
    for (const char16_t* name : {u"bad", u"empty"}) {
        debug_capture_t dev;
        EXPECT_EQ(play_sound(name, 0), -1);
        EXPECT_EQ(play_sound(name, 0), -1);
        // Only the fixed head is compared, because the rest of the line is SDL_mixer's own error
        // text.
        const std::u16string head = u"Failed to load sound effect! SDL_mixer Error: ";
        ASSERT_EQ(dev.lines.size(), 2u) << dev.all();
        EXPECT_EQ(dev.lines[0].rfind(head, 0), 0u) << dev.all();
        EXPECT_EQ(dev.lines[1].rfind(head, 0), 0u) << "the second request loads again: " << dev.all();
    }
    EXPECT_TRUE(snd_cached_sounds().empty());

    prog.write("sfx/music/broken_1.wav", "not a wav");
    debug_capture_t dev;
    music_play_theme(u"broken");
    ASSERT_EQ(dev.lines.size(), 1u) << dev.all();
    EXPECT_EQ(dev.lines[0].rfind(u"Failed to load music! SDL_mixer Error: ", 0), 0u) << dev.all();
    EXPECT_TRUE(snd_cached_music().empty());
    EXPECT_TRUE(music_playing().empty());
}

TEST_F(SoundTest, SoundSwitchOffPlaysAndLoadsNothing)
{
    wav("sfx/ui_click.wav");
    get_config().set_int(u"sound", 0, u"Main");
    EXPECT_EQ(play_sound(u"ui_click", 0), -1);
    EXPECT_FALSE(ui_play_snd("ui_click", 0));
    // An empty cache shows that the switch is asked before any file is loaded.
    EXPECT_TRUE(snd_cached_sounds().empty());
    get_config().set_int(u"sound", 1, u"Main");
    EXPECT_GE(play_sound(u"ui_click", 0), 0);
}

TEST_F(SoundTest, MusicSwitchOffStartsTheThemePaused)
{
    wav("sfx/music/quiet_1.wav");
    get_config().set_int(u"music", 0, u"Main");
    // The theme is still chosen and loaded with music off, but held paused, so music_resume can
    // let it sound without choosing again.
    music_play_theme(u"quiet");
    EXPECT_EQ(rel(music_playing()), "sfx/music/quiet_1.wav");
    EXPECT_EQ(Mix_PausedMusic(), 1);
    get_config().set_int(u"music", 1, u"Main");
    music_resume();
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(SoundTest, FinishedTrackStartsTheNextOnlyAtThePoll)
{
    // Long enough (60 s) that the mixer never ends a track by itself during the test.
    wav("sfx/music/main_a.wav", 22050 * 60);
    wav("sfx/music/main_b.wav", 22050 * 60);
    music_play_theme(u"main");
    EXPECT_EQ(rel(music_playing()), "sfx/music/main_a.wav");
    music_poll();
    EXPECT_EQ(rel(music_playing()), "sfx/music/main_a.wav") << "nothing ended yet";
    // Called by hand in place of the mixer. SDL_mixer's functions must not be called from its
    // finished callback, so this only leaves a mark and music_poll does the switch.
    music_finished();
    EXPECT_EQ(rel(music_playing()), "sfx/music/main_a.wav") << "the mixer's thread only flags";
    music_poll();
    EXPECT_EQ(rel(music_playing()), "sfx/music/main_b.wav");
    music_finished();
    music_poll();
    EXPECT_EQ(rel(music_playing()), "sfx/music/main_a.wav");
    // The return to main_a reused its loaded track: three starts, two cache entries.
    EXPECT_EQ(snd_cached_music().size(), 2u);
}

TEST_F(SoundTest, VolumesConvertAndClampBadSettings)
{
    struct row {
        int percent, mixer;
    };
    // The percentage is clamped to 0..100, then scaled to SDL_mixer's 0..128 and cut to a whole
    // number: 10 gives 12.8 and so 12, -40 gives 0, 250 gives 128.
    for (row r : {row{100, 128}, row{25, 32}, row{10, 12}, row{0, 0}, row{-40, 0}, row{250, 128}}) {
        SCOPED_TRACE(r.percent);
        EXPECT_EQ(mix_volume(r.percent), r.mixer);
    }
    wav("sfx/ui_click.wav");
    // Music comes first, sound effects second: -5 clamps to 0 for the music and 25 becomes 32 on
    // the channel.
    set_volumes(-5, 25);
    int ch = play_sound(u"ui_click", 0);
    ASSERT_GE(ch, 0);
    // A volume of -1 makes SDL_mixer report the current value without changing it.
    EXPECT_EQ(Mix_Volume(ch, -1), 32);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    set_sound_volume(1000);
    ch = play_sound(u"ui_click", 0);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Volume(ch, -1), 128);
}

}  // namespace
