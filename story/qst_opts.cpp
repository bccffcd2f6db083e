/*
 * Defines the quest tracker's two settings, which start out as shown and expanded.
 */
#include "story/qst_opts.h"

int32_t show_qst_trks = 1;
int32_t qst_trks_exp = 1;
