// The keys of section "Main" of "config.ini": one table of integer keys and one of switches drive
// reading at start-up (with the upgrade of older settings files) and writing at shutdown.
#pragma once

#include <cstdint>
#include <span>

// The animation speed level ("spd_ani_lv") is declared with the battle settings, which scroll by it.
#include "battle_ui/btl_opts.h"

// Settings version of the file that was read; 10 once start-up is done ("cfg_ver").
extern int32_t cfg_ver;
// Tutorial hints on ("tuts_on").
extern int32_t tuts_on;

// Current settings version: files below it are upgraded.
inline constexpr int32_t cfg_ver_current = 10;

// Config integer key: a key, the setting variable it feeds and that variable's default.
struct cfg_int_key_t {
    const char16_t* key;  // key in section "Main"
    int32_t* var;         // the setting variable
    int32_t def;          // its value before start-up
};
// Config switch key: a key, its one-byte flag and the default it is read with.
struct cfg_switch_key_t {
    const char16_t* key;  // key in section "Main"
    bool* var;            // the flag
    bool def;             // default when the key is missing or no number
};

// Config integer keys: all 115 integer keys in reading and writing order; the first
// cfg_int_keys_early ones are read before the upgrade, the rest after it.
std::span<const cfg_int_key_t> cfg_int_keys();
// Number of integer keys read before the upgrade (cfg_ver .. date_fmt).
inline constexpr std::size_t cfg_int_keys_early = 111;
// Config switch keys: the 28 switches in reading order.
std::span<const cfg_switch_key_t> cfg_switch_keys();

// Read main config: start-up step 1. The help key, the integer keys, the upgrade of older files,
// cfg_ver := 10, the keys read after the upgrade, then the switches.
void read_main_config();
// Read main switches: the 28 switch keys into their flags (also after the options dialog).
void read_main_switches();
// Write main config: the help key and the 115 integer keys into the configuration object as decimal
// text; the file itself is written when that object goes away.
void write_main_config();
// Load volumes: start-up step 5; "music_volume" (10) and "sound_volume" (25) to the mixer.
void load_volumes();

// Animation speed value: pixels per frame of a battle token's move, at least 1.
int32_t ani_speed_value();
// Animation speed divisor: 1 from level 7, 2 at 5 and 6, 4 below.
int32_t ani_speed_div();
// Animation speed scaled: the battle tile size divided by ani_speed_div.
int32_t ani_speed_scaled();
