/*
 * Sends a press of an adventure scene button to the menu, log or dialog that answers it; the goods
 * button only shows a note, and an unknown value does nothing.
 */
#include "startup_placeholders.h"

#include "base/str.h"
#include "business/bus_ui.h"
#include "gui/wnd_note.h"
#include "scenes/town_scene.h"
#include "app/scene.h"
#include "gui/btn.h"
#include "menus/dbg_menu.h"
#include "menus/sys_menu.h"
#include "scenes/adv_scene.h"
#include "story/qst_trk.h"
#include "story/guild_svc.h"
#include "story/qst.h"

namespace placeholder {

void adv_scene_open(int btn)
{
    // Null when the current scene is of another type; the three menus that take a button are then
    // given null.
    auto* s = dynamic_cast<adv_scene_t*>(current_scene());
    switch (btn) {
    case ab_sys: show_system_menu(s ? s->btn(ab_sys) : nullptr); break;
    case ab_qst: jobs_qst_log(); break;
    case ab_bus: buss_dlg_run(); break;
    case ab_goods: show_note(Str(u"The goods dialog is not built yet.")); break;
    case ab_kit: guild_kit_menu(s ? s->btn(ab_kit) : nullptr); break;
    case ab_dbg: show_debug_menu(s ? s->btn(ab_dbg) : nullptr); break;
    default: break;
    }
}

}  // namespace placeholder
