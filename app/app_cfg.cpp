/*
 * Holds the start values of the frame's settings and reads or writes keys of section "Main"
 * through the shared configuration object. The variables and the object are separate:
 * cfg_main_set_int changes only the object, so a variable keeps its value until other code assigns
 * it.
 */
#include "app/app_cfg.h"

#include "base/ini.h"
#include "base/txt.h"
#include "platform/text.h"

int ui_scale = 100;
int gx_brightness = 100;
int32_t fps_lmt = 1;
bool show_fps = false;
bool music_in_bg = false;
bool shuffle_music = false;
bool full_screen_sw = true;
bool music_sw = true;
bool sound_sw = true;
bool startup_arena = false;
bool startup_adv2 = false;
bool startup_adventure = false;

namespace {
// Section of every frame setting.
constexpr const char16_t* main_section = u"Main";
}  // namespace

int cfg_main_int(const char16_t* key, int def) { return get_config().get_int(key, def, main_section); }

bool cfg_main_try_int(const char16_t* key, int32_t& out)
{
    Str text;
    if (!get_config().try_get_str(text, key, main_section))
        return false;
    // "0x" with no hex digit after it is no number: the setting keeps its value.
    const char16_t* p = text.c_str();
    // The pointer only looks ahead past spaces and one sign; the parser still gets the whole text.
    // So " -0x" is refused here, while "0x1F" goes on to ini_parse_int.
    while (plat::is_space(*p))
        ++p;
    if (*p == u'-' || *p == u'+')
        ++p;
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && hex_digit_value(p[2]) < 0)
        return false;
    return ini_parse_int(text.c_str(), out);
}

bool cfg_main_flag(const char16_t* key, bool def) { return cfg_main_int(key, def ? 1 : 0) != 0; }

std::u16string cfg_main_text(const char16_t* key)
{
    return std::u16string(get_config().get_str(key, nullptr, main_section).view());
}

void cfg_main_set_int(const char16_t* key, int value) { get_config().set_int(key, value, main_section); }
