/*
 * Plays sound effects and theme music through SDL_mixer, using one lazily made player that owns
 * the loaded chunks and music. An effect's name is resolved to a file path, which is the cache
 * key, so each file is decoded once and then reused. Music runs as a chain: starting a theme sets
 * the callback and plays one file once, the callback raises an atomic flag when it ends, and the
 * main thread must keep polling that flag for the next file to start.
 */
#include "app/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "app/res.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"

namespace {

// Set by the mixer's thread when a music file ended; taken by the main thread.
std::atomic<bool> music_ended{false};

// Theme list: a theme's files and the position of the next one.
struct theme_list_t {
    std::vector<Str> files;  // full paths
    // Equals files.size() after the last file was handed out; music_next_file wraps it on the next
    // call.
    int next = 0;            // position of the next file
};

// Sound player: opens the audio on first use and frees everything at exit.
struct snd_player_t {
    int sound_volume = 100;                              // percent
    std::map<Str, Mix_Music*, str_less_t> music;         // music cache by path
    std::map<Str, Mix_Chunk*, str_less_t> sounds;        // sound cache by path
    std::map<Str, theme_list_t, str_less_t> themes;      // theme lists by name
    Str theme;                                           // current theme

    snd_player_t()
    {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // 2048 sample frames at 44100 Hz make a buffer of about 46 ms, so a sound can start that
        // much late.
        Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048);
    }
    ~snd_player_t()
    {
        // Unhooked first because halting music also calls the hook, which would raise music_ended
        // during teardown. The music and chunks are freed while the mixer is still open.
        Mix_HookMusicFinished(nullptr);
        Mix_HaltMusic();
        for (auto& [k, m] : music)
            Mix_FreeMusic(m);
        for (auto& [k, c] : sounds)
            Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
};

// The one sound player, made on first use and freed at exit (or by snd_reset).
std::unique_ptr<snd_player_t>& player_slot()
{
    static std::unique_ptr<snd_player_t> p;
    return p;
}

// Player: the one sound player, made on first use.
snd_player_t& player()
{
    auto& p = player_slot();
    if (!p)
        p = std::make_unique<snd_player_t>();
    return *p;
}

// Music playing: the path last handed to the mixer as music.
Str& music_playing_path()
{
    static Str path;
    return path;
}

// UTF-8 path for the mixer.
std::string native(const Str& p) { return path_native(p); }

// Finds "sfx/<name>" with a sound extension, the mod folders first.
bool find_sound(const char16_t* name, Str& out)
{
    return mods_find_res(out, wcs_cat_str(u"sfx/", Str(name)), snd_exts());
}

}  // namespace

int mix_volume(int percent)
{
    // 150 is taken as 100 and gives 128; 33 gives 42, as the integer division drops the fraction.
    percent = std::clamp(percent, 0, 100);
    return percent == 100 ? 128 : percent * 128 / 100;
}

int play_sound(const char16_t* name, int loops)
{
    if (!cfg_main_flag(u"sound", true))
        return -1;
    Str path;
    if (!name || !find_sound(name, path))
        return -1;
    snd_player_t& p = player();
    Mix_Chunk* chunk = nullptr;
    if (auto it = p.sounds.find(path); it != p.sounds.end()) {
        chunk = it->second;
    } else {
        // The final 1 makes the mixer close the file itself, whether or not the load succeeds.
        chunk = Mix_LoadWAV_RW(SDL_RWFromFile(native(path).c_str(), "rb"), 1);
        if (!chunk) {
            debug_print_utf8(std::string("Failed to load sound effect! SDL_mixer Error: ") + Mix_GetError());
            return -1;
        }
        // Only a successful load is cached, so a file that failed is tried again on the next call.
        p.sounds.emplace(path, chunk);
    }
    int vol = mix_volume(p.sound_volume);
    Mix_VolumeChunk(chunk, vol);
    // The first -1 takes any free channel, the last sets no time limit; loops 0 plays once.
    int ch = Mix_PlayChannelTimed(-1, chunk, loops, -1);
    Mix_Volume(ch, vol);
    return ch;
}

bool sound_exists(const char16_t* name)
{
    Str path;
    return name != nullptr && find_sound(name, path);
}

void stop_sound(int channel)
{
    // SDL_mixer takes channel -1 as all channels, so a failed play_sound's result must not be
    // passed here.
    if (cfg_main_flag(u"sound", true))
        Mix_HaltChannel(channel);
}

Str music_next_file(const char16_t* theme)
{
    snd_player_t& p = player();
    Str key(theme ? theme : u"");
    theme_list_t& t = p.themes[key];
    // A theme without files stays empty and is searched for again on each call.
    if (t.files.empty()) {
        Str pats;
        for (const Str& ext : snd_exts()) {
            if (!pats.empty())
                pats.push_back(u';');
            // For theme "main" and extensions ogg and mp3 this builds "main_*.ogg;main_*.mp3".
            pats.append(key);
            pats.append(u"_*.");
            pats.append(ext);
        }
        mods_list_files(t.files, Str(u"sfx/music"), pats,
                        mods_lf_program | mods_lf_mods | dl_recurse | dl_files | dl_full_path);
        if (shuffle_music)
            vec_shuffle(t.files);
        else
            std::sort(t.files.begin(), t.files.end(), str_less_t{});
        t.next = 0;
    }
    if (t.files.empty())
        return Str();
    // With three files, next runs 0, 1, 2; at 3 it returns to 0 and a shuffled list gets a new
    // order, which may begin with the file just played.
    if (t.next < 0 || t.next >= static_cast<int>(t.files.size())) {
        t.next = 0;
        if (shuffle_music)
            vec_shuffle(t.files);
    }
    return t.files[static_cast<size_t>(t.next++)];
}

void play_music_file(const Str& path, int loops)
{
    snd_player_t& p = player();
    Mix_Music* m = nullptr;
    if (auto it = p.music.find(path); it != p.music.end()) {
        m = it->second;
    } else {
        m = Mix_LoadMUS(native(path).c_str());
        if (!m)
            debug_print_utf8(std::string("Failed to load music! SDL_mixer Error: ") + Mix_GetError());
        else
            p.music.emplace(path, m);
    }
    // After a failed load the earlier music and its recorded path stay as they were.
    if (m) {
        Mix_PlayMusic(m, loops);
        music_playing_path() = path;
    }
    // Pausing comes after the start, so music_resume can continue the file; while paused it does
    // not end, and the theme does not advance.
    if (!cfg_main_flag(u"music", true))
        Mix_PauseMusic();
}

void music_play_theme(const char16_t* theme)
{
    snd_player_t& p = player();
    Mix_HookMusicFinished(music_finished);
    p.theme = Str(theme ? theme : u"");
    Str file = music_next_file(p.theme.c_str());
    if (!file.empty())
        play_music_file(file, 0);
}

void music_poll()
{
    // Reading and clearing in one step keeps an end flagged by the other thread from being lost in
    // between.
    if (!music_ended.exchange(false))
        return;
    snd_player_t& p = player();
    Str file = music_next_file(p.theme.c_str());
    if (!file.empty())
        play_music_file(file, 0);
}

void music_finished() { music_ended = true; }

bool ui_play_snd(const char* name, int loops)
{
    if (!name)
        return false;
    Str wide = str_from_utf8(name);
    return play_sound(wide.c_str(), loops) != -1;
}

void snd_reset()
{
    // The player goes before the flag is cleared, so no late callback can raise it again. The
    // theme, the hook and the sound volume go with it.
    player_slot().reset();
    music_ended = false;
    music_playing_path() = Str();
}

std::vector<Str> snd_cached_sounds()
{
    std::vector<Str> out;
    // Looks at the slot directly, because player() would open the audio just to report an empty
    // cache.
    if (auto& p = player_slot())
        for (const auto& [k, c] : p->sounds)
            out.push_back(k);
    return out;
}

std::vector<Str> snd_cached_music()
{
    std::vector<Str> out;
    if (auto& p = player_slot())
        for (const auto& [k, m] : p->music)
            out.push_back(k);
    return out;
}

Str music_playing() { return music_playing_path(); }

void music_pause() { Mix_PauseMusic(); }
void music_resume() { Mix_ResumeMusic(); }

void set_music_volume(int percent)
{
    // Called only to have the audio open before the volume is set.
    player();
    Mix_VolumeMusic(mix_volume(percent));
}

void set_sound_volume(int percent) { player().sound_volume = std::clamp(percent, 0, 100); }

void set_volumes(int music_percent, int sound_percent)
{
    set_music_volume(music_percent);
    set_sound_volume(sound_percent);
}
