#include "app/app_cfg.h"

#include "base/ini.h"

int ui_scale = 100;
int gx_brightness = 100;
bool fps_lmt = true;
bool show_fps = false;
bool music_in_bg = false;
bool shuffle_music = false;

namespace {
// Section of every frame setting.
constexpr const char16_t* main_section = u"Main";
}  // namespace

int cfg_main_int(const char16_t* key, int def) { return get_config().get_int(key, def, main_section); }

bool cfg_main_flag(const char16_t* key, bool def) { return cfg_main_int(key, def ? 1 : 0) != 0; }

std::u16string cfg_main_text(const char16_t* key)
{
    return std::u16string(get_config().get_str(key, nullptr, main_section).view());
}

void cfg_main_set_int(const char16_t* key, int value) { get_config().set_int(key, value, main_section); }
