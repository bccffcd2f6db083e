// Stand-ins until the local maps, their files, the field traps and the skill menu are built.
#include "scenes/loc_scene.h"

void enter_site_level(wsite_t&, int32_t, pt_t) {}
void enter_field_map() {}
void loc_go_level(wsite_t&, int32_t, pt_t) {}
void loc_change_level(wsite_t&, int32_t, pt_t) {}
bool loc_leave_ask() { return true; }
void loc_leave() {}
void loc_leave_quiet() {}
void loc_reset_site_levels(wsite_t&) {}
void loc_save_all(const std::string&) {}
void loc_random_start(int32_t) {}
void loc_step_away(pt_t) {}
void loc_trap_search() {}
void loc_trap_trigger(pt_t) {}
void loc_trap_disarmed(pt_t) {}
void loc_skill_menu() {}
bool loc_trap_found(pt_t) { return false; }
