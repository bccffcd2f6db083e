// Sound effects and music themes through the mixer.
#pragma once

#include "base/str.h"

// Play sound: plays "sfx/<name>" (ogg, mp3 or wav) with a loop count; the channel, or -1 when
// sound is off, the file is missing or cannot be loaded, or no channel is free.
int play_sound(const char16_t* name, int loops);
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
