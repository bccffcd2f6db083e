#include "business/bus_ui.h"

#include "business/bus.h"

// Not built yet: no commands.
bool bus_action_menu(const rect_t&, int32_t, bus_t&, lv_t*) { return false; }
bool bus_release_manager(int32_t) { return false; }
void bus_manager_leaves(int32_t) {}
void bus_cmd_bind() {}
