// The frame's settings of section "Main" and its access to the configuration object.
#pragma once

#include <string>

// Interface scale in percent ("ui_scale"); above 0 and not 100 divides the window into the logical size.
extern int ui_scale;
// Window brightness in percent ("gx_brightness"); applied at start-up when not 100.
extern int gx_brightness;
// Frame limiter on ("fps_lmt").
extern bool fps_lmt;
// Frame counter shown ("show_fps").
extern bool show_fps;
// Music keeps playing while the window is inactive ("music_in_bg").
extern bool music_in_bg;
// Music themes played in random order ("shuffle_music").
extern bool shuffle_music;

// Config main integer: the integer key of section "Main", or def when it is missing or no number.
int cfg_main_int(const char16_t* key, int def);
// Config main switch: the key read as an integer, true when non-zero.
bool cfg_main_flag(const char16_t* key, bool def);
// Config main text: the text key of section "Main", empty when missing.
std::u16string cfg_main_text(const char16_t* key);
// Config main set integer: stores the key as decimal text in section "Main".
void cfg_main_set_int(const char16_t* key, int value);
