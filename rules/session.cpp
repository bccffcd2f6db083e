/*
 * Holds the shared session globals with their start values, and builds unit file paths from the
 * world kind at each call.
 */
#include "rules/session.h"

#include "base/str_fmt.h"

int32_t cur_game_id = 0;
int32_t cur_slot = 0;
int32_t last_adv2 = 0;
int32_t last_adv2_sub = 1;
int32_t last_adv = 0;
int32_t last_adv_sub = 1;
int32_t last_arn = 0;
int32_t save_ver = save_ver_current;

const char16_t* units_dir_name() { return world_kind == wk_generated ? u"pcs/" : u"units/"; }

Str unit_file_path(const Str& folder, int32_t id) { return str_fmt(u"%s%s%d.txt", folder, units_dir_name(), id); }
