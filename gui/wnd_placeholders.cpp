// Stand-ins for the toolkit services that later parts build: each does the least that keeps the
// window base sound until its own implementation replaces it.
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"

void ctx_menu_start() {}
int32_t ctx_menu_run(int32_t, int32_t) { return 0; }

bool wnd_is_dlg(const wnd_t*) { return false; }
void dlg_end_request(wnd_t*, int32_t result) { end_modal(result); }
bool wnd_is_edt(const wnd_t*) { return false; }
bool wnd_is_emo(const wnd_t*) { return false; }

void hlp_open(const Str& key)
{
    if (mtxt_hooks().show_help)
        mtxt_hooks().show_help(key);
}
void scroll_thumb_drag_clear() {}
uint32_t pulse_color() { return 0xFFFFFFFF; }
