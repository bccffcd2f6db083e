#include "app/data_check.h"

#include <SDL.h>

#include <cstring>

#include "app/font.h"
#include "app/platform_sdl.h"
#include "app/startup.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/utf.h"

namespace data_check {

// Kind names for the messages.
const char16_t* kind_name(int kind)
{
    return kind == font_kind_console ? u"console" : kind == font_kind_bold ? u"bold" : u"regular";
}

// Looked-for names of a kind: "fonts/c.fon", or "fonts/en_r.ttf/.otf, fonts/en.ttf/.otf".
Str looked_for(int kind)
{
    Str out;
    std::vector<Str> seen;
    for (const Str& name : font_file_names(kind)) {
        bool dup = false;
        for (const Str& s : seen)
            dup = dup || s.equals(name);
        if (dup)
            continue;
        seen.push_back(name);
        if (!out.empty())
            out.append(u", ");
        out.append(name);
        if (kind != font_kind_console)
            out.append(u".ttf/.otf");
    }
    return out;
}

// Display box: true when the video driver shows real windows (a message box would otherwise fall
// back to whatever display it finds, or block a headless run).
bool can_show_box()
{
    const char* drv = SDL_GetCurrentVideoDriver();
    return drv && std::strcmp(drv, "dummy") != 0 && std::strcmp(drv, "offscreen") != 0;
}

}  // namespace data_check

void data_check_text(std::vector<data_problem_t>& out)
{
    const Str dir = str_cat_wcs(exe_dir(), u"text/");
    if (!path_exists(dir)) {
        out.push_back({str_fmt(u"Game data missing: the folder \"text\" was not found in %s", exe_dir()), true});
        return;
    }
    if (!file_exists(str_cat_wcs(dir, u"main.lua"))) {
        out.push_back({str_fmt(u"Game data missing: \"main.lua\" was not found in %s", dir), true});
        return;
    }
    // Part of the rules would play wrongly: a script that failed stops the start with its place.
    const sc_t& sc = script_context();
    if (!sc.start_err.empty()) {
        out.push_back({str_fmt(u"Game data broken: %s", str_from_utf8(sc.start_err.c_str())), true});
        return;
    }
    // Deliberately fatal as well: the scripts ran, but left a game without its classes, skills,
    // monsters, items or powers. A quit during the scripts left them unread, which is no fault.
    if (startup_quit_pending())
        return;
    for (const auto& [table, err] : sc.rule_errs)
        out.push_back({str_fmt(u"Game data broken: %s", str_from_utf8(err.c_str())), true});
}

void data_check_fonts(std::vector<data_problem_t>& out)
{
    const size_t first = out.size();
    bool any = false;
    for (int kind = 0; kind < 3; ++kind) {
        const font_kind_state_t& st = font_kind_state(kind);
        any = any || st.opened;
        if (st.opened)
            continue;
        if (st.file.empty())
            out.push_back({str_fmt(u"Font missing: the %s font was looked for as %s in %s and its mod folders",
                                   data_check::kind_name(kind), data_check::looked_for(kind), exe_dir()),
                           false});
        else
            out.push_back({str_fmt(u"Font unusable: %s (the %s font) is empty or no font file",
                                   st.file, data_check::kind_name(kind)),
                           false});
    }
    if (!any)
        for (size_t i = first; i < out.size(); ++i)
            out[i].fatal = true;
}

bool data_check_report(const std::vector<data_problem_t>& problems)
{
    bool fatal = false;
    Str text;
    for (const data_problem_t& p : problems) {
        debug_print(p.text);
        if (!p.fatal)
            continue;
        fatal = true;
        text.append(p.text);
        text.append(u"\n");
    }
    if (!fatal)
        return true;
    text.append(u"\nThe game cannot start. Restore the missing files (or install the game again).");
    debug_print(u"The game cannot start.");
    if (data_check::can_show_box())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ombrath cannot start", utf8_from_wcs(text.view()).c_str(),
                                 sdl_window());
    return false;
}

bool startup_data_check()
{
    std::vector<data_problem_t> problems;
    data_check_fonts(problems);
    data_check_text(problems);
    return data_check_report(problems);
}
