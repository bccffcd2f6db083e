// The frame's settings of section "Main" and its access to the configuration object.
#pragma once

#include <cstdint>
#include <string>

// Interface scale in percent ("ui_scale"); above 0 and not 100 divides the window into the logical size.
extern int ui_scale;
// Window brightness in percent ("gx_brightness"); applied at start-up when not 100.
extern int gx_brightness;
// Frame limiter on when non-zero ("fps_lmt").
extern int32_t fps_lmt;
// Frame counter shown ("show_fps").
extern bool show_fps;
// Music keeps playing while the window is inactive ("music_in_bg").
extern bool music_in_bg;
// Music themes played in random order ("shuffle_music").
extern bool shuffle_music;
// Switches that the frame reads again from the configuration object where it uses them; these
// flags hold what the settings reader found at start-up.
// Full screen switch ("full_screen").
extern bool full_screen_sw;
// Music switch ("music").
extern bool music_sw;
// Sound switch ("sound").
extern bool sound_sw;
// Start-up switches of the start-up choice ("startup_arena", "startup_adv2", "startup_adventure").
extern bool startup_arena;
extern bool startup_adv2;
extern bool startup_adventure;

// Config main integer: the integer key of section "Main", or def when it is missing or no number.
int cfg_main_int(const char16_t* key, int def);
// Config main try integer: true and the number when the key of section "Main" exists and holds one
// (decimal, or "0x" and at least one hex digit); else false and out unchanged.
bool cfg_main_try_int(const char16_t* key, int32_t& out);
// Config main switch: the key read as an integer, true when non-zero.
bool cfg_main_flag(const char16_t* key, bool def);
// Config main text: the text key of section "Main", empty when missing.
std::u16string cfg_main_text(const char16_t* key);
// Config main set integer: stores the key as decimal text in section "Main".
void cfg_main_set_int(const char16_t* key, int value);
