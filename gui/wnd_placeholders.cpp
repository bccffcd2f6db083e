// Stand-ins for the toolkit services that later parts build: each does the least that keeps the
// window base sound until its own implementation replaces it.
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"

void hlp_open(const Str& key)
{
    if (mtxt_hooks().show_help)
        mtxt_hooks().show_help(key);
}

std::function<void(int, const Str&, bool)>& help_box_hook()
{
    static std::function<void(int, const Str&, bool)> hook;
    return hook;
}
void ui_show_text_help(const Str& text, bool small)
{
    if (help_box_hook())
        help_box_hook()(1, text, small);
}
