// Sound effects and music themes through the mixer.
#pragma once

#include <vector>

#include "base/str.h"

// Play sound: plays "sfx/<name>" (ogg, mp3 or wav) with a loop count; the channel, or -1 when
// sound is off, the file is missing or cannot be loaded, or no channel is free.
int play_sound(const char16_t* name, int loops);
// Sound exists: "sfx/<name>" has a sound file (mods first), whether or not sound is on.
bool sound_exists(const char16_t* name);
// Stop sound: halts a channel while sound is on.
void stop_sound(int channel);
// Music play theme: the theme becomes current and its next file starts.
void music_play_theme(const char16_t* theme);
// Play music file: plays a file as the music (paused at once while music is off).
void play_music_file(const Str& path, int loops);
// Music next file: the theme's next file ("" when the theme has none).
Str music_next_file(const char16_t* theme);
// Music pause and resume.
void music_pause();
void music_resume();
// Music poll: on the main thread, starts the current theme's next file when the last one ended.
void music_poll();
// Set music volume in percent, at once.
void set_music_volume(int percent);
// Set sound volume in percent, for the next sounds.
void set_sound_volume(int percent);
// Set volumes: music and sound volume in percent.
void set_volumes(int music_percent, int sound_percent);
// Mixer volume of a percent: 128 for 100, else percent x 128 / 100 (0..128).
int mix_volume(int percent);
// UI play sound: a UTF-8 sound name played through play_sound; true when a channel started.
bool ui_play_snd(const char* name, int loops);
// Music finished: the mixer's notification that a music file ended. It runs on the mixer's
// thread, so it only flags; music_poll on the main thread starts the next file.
void music_finished();
// Music playing: the full path last started as music ("" before any).
Str music_playing();
// Sound reset: frees the player, its caches and theme lists and closes the audio; the next
// operation opens it again (tests and a second start-up).
void snd_reset();
// Sound cached sounds / music: the full paths held by the caches.
std::vector<Str> snd_cached_sounds();
std::vector<Str> snd_cached_music();
