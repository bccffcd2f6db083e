/*
 * Defines the shared item and shop settings with their starting values.
 */
#include "items/itm_opts.h"

int32_t itm_rare_bg = 1;
int32_t show_shop_itm_desc = 1;
int32_t show_shop_cft_done = 1;
int32_t shop_list_cfg = 2;
bool show_itm_desc = true;
