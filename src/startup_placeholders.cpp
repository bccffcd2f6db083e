#include "startup_placeholders.h"

#include "base/str.h"
#include "gui/wnd_note.h"

namespace placeholder {

void build_base_recipes() {}
void load_misc_encs() {}
void load_fol_consts() {}
void load_business_types() {}
void load_adv_evts() {}
void load_qsts() {}
void add_hlp_link_handler() {}

void end_game_cleanup() {}

void show_help(const Str& topic)
{
    show_note(topic.empty() ? Str(u"The help is not written yet.")
                            : str_fmt(u"The help on \"%s\" is not written yet.", topic));
}
void start_adventure(int, int, int) { show_note(Str(u"Adventures are not built yet.")); }
void show_load_dialog() { show_note(Str(u"Loading is not built yet.")); }

}  // namespace placeholder
