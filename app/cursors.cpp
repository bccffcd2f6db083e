/*
 * Keeps the loaded cursor pictures in a table indexed by cursor number and shows one of them, or
 * hides the pointer. A request goes to set_cursor, which drops repeats by comparing with the
 * remembered number, and from there to cursor_pick, which chooses the entry to show. SDL is
 * touched only once its video part is up.
 */
#include "app/cursors.h"

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/platform_sdl.h"
#include "base/path.h"

namespace {

// Cursor file names, in number order.
constexpr const char16_t* cursor_names[cursor_count] = {
    u"default", u"wait",  u"drag",  u"mov_1",    u"block",   u"end_turn", u"atk_2",
    u"atk_8",   u"shot_2", u"shot_8", u"spl_2",   u"spl_8",   u"leave",    u"stair_up",
    u"op_srch", u"op_untrap", u"op_shovel", u"op_gather", u"op_mine"};

// Cursor deleter: frees an SDL cursor.
struct cursor_deleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

std::vector<std::unique_ptr<SDL_Cursor, cursor_deleter>> cursors;  // by number (null when missing)
int shown = 1000000000;  // number shown now; the first request always applies

}  // namespace

bool load_cursors()
{
    cursors.clear();
    for (const char16_t* name : cursor_names) {
        Str path = str_cat_wcs(gfx_abs_dir(), u"cursors/");
        path.append(name);
        path.append(u".png");
        surface_holder s{load_surface(path)};
        // Appended also when missing, so that numbers never shift.
        cursors.emplace_back(s ? SDL_CreateColorCursor(s.get(), 0, 0) : nullptr);
    }
    if (shown != 0) {
        shown = -2;
        set_cursor(0);
    }
    return true;
}

void free_cursors()
{
    cursors.clear();
    // A number outside the table, so the next request differs from it and is applied.
    shown = 1000000000;
}

void set_cursor(int n)
{
    if (n == shown)
        return;
    shown = n;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (n == -1) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // Undoes an earlier -1, after which SDL would keep the pointer hidden whatever cursor is set.
    SDL_ShowCursor(SDL_ENABLE);
    int i = cursor_pick(n, cursors_loaded());
    SDL_SetCursor(i >= 0 ? cursors[static_cast<size_t>(i)].get() : SDL_GetDefaultCursor());
}

int cursor_shown() { return shown; }

// With entry 0 loaded and entry 5 empty, both 5 and 40 give 0; with entry 0 empty too, both give
// -1.
int cursor_pick(int n, const std::vector<bool>& loaded)
{
    auto has = [&](int i) { return i >= 0 && i < static_cast<int>(loaded.size()) && loaded[static_cast<size_t>(i)]; };
    if (has(n))
        return n;
    return has(0) ? 0 : -1;
}

std::vector<bool> cursors_loaded()
{
    std::vector<bool> out;
    for (const auto& c : cursors)
        out.push_back(c != nullptr);
    return out;
}
