// Placeholders of the game commands that belong to the quest and story subsystem. Each does
// nothing and returns no values until that subsystem puts its function in place with game_cmd_set.
#include <cstring>

#include "base/lua_cmds.h"

namespace {

// Bookmark has: placeholder.
int cmd_bm_has(lua_State*) { return 0; }
// Bookmark any: placeholder.
int cmd_bm_any(lua_State*) { return 0; }
// Bookmark add: placeholder.
int cmd_bm_add(lua_State*) { return 0; }
// Bookmark delete: placeholder.
int cmd_bm_del(lua_State*) { return 0; }
// Show full-screen text: placeholder.
int cmd_show_full_scrn_text(lua_State*) { return 0; }
// Start talk: placeholder.
int cmd_start_tlk(lua_State*) { return 0; }
// Add player characters: placeholder.
int cmd_add_pcs(lua_State*) { return 0; }
// Remove player characters: placeholder.
int cmd_rmv_pcs(lua_State*) { return 0; }
// Reserve companions: placeholder.
int cmd_reserve_companions(lua_State*) { return 0; }
// Restore companions: placeholder.
int cmd_restore_companions(lua_State*) { return 0; }
// Add items: placeholder.
int cmd_add_itms(lua_State*) { return 0; }
// Add items silently: placeholder.
int cmd_add_itms_s(lua_State*) { return 0; }
// Add quests: placeholder.
int cmd_add_qsts(lua_State*) { return 0; }
// Add quests silently: placeholder.
int cmd_add_qsts_s(lua_State*) { return 0; }

// Placeholder entry: a command name and its placeholder function.
struct placeholder_t {
    const char* name;
    lua_CFunction fn;
};

const placeholder_t placeholders[] = {
    {"bm_has", cmd_bm_has},
    {"bm_any", cmd_bm_any},
    {"bm_add", cmd_bm_add},
    {"bm_del", cmd_bm_del},
    {"show_full_scrn_text", cmd_show_full_scrn_text},
    {"start_tlk", cmd_start_tlk},
    {"add_pcs", cmd_add_pcs},
    {"rmv_pcs", cmd_rmv_pcs},
    {"reserve_companions", cmd_reserve_companions},
    {"restore_companions", cmd_restore_companions},
    {"add_itms", cmd_add_itms},
    {"add_itms_s", cmd_add_itms_s},
    {"add_qsts", cmd_add_qsts},
    {"add_qsts_s", cmd_add_qsts_s},
};

// Does nothing: the fallback for a name without a placeholder of its own.
int cmd_nothing(lua_State*) { return 0; }

}  // namespace

lua_CFunction game_cmd_placeholder(const char* name) {
    for (const placeholder_t& p : placeholders)
        if (name && std::strcmp(p.name, name) == 0) return p.fn;
    return cmd_nothing;
}
