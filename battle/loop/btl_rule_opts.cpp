/*
 * Holds the one shared copy of two battle display settings, both initially off.
 */
#include "battle/loop/btl_rule_opts.h"

int32_t show_precise_lit = 0;
bool show_all_hits_in_rng = false;
