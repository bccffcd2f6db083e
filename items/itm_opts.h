// Settings of item lists and shops (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Item rarity background shown ("itm_rare_bg").
extern int32_t itm_rare_bg;
// Shop: item descriptions shown ("show_shop_itm_desc").
extern int32_t show_shop_itm_desc;
// Shop: finished crafting shown ("show_shop_cft_done").
extern int32_t show_shop_cft_done;
// Shop: list display, bit 0 small rows ("shop_list_cfg").
extern int32_t shop_list_cfg;
// Item descriptions on item cards ("show_itm_desc").
extern bool show_itm_desc;
