#include "world/wld_opts.h"

int32_t adv_auto_save = 0;
int32_t adv_auto_save_days = 30;
int32_t wld_ts = 32;
int32_t wmm_isz_1 = 12;
int32_t wmm_isz = 16;
int32_t wmm_isz_max = 24;
int32_t wld_mm_x_1 = 240;
int32_t wld_mm_x_t = 200;
int32_t wld_mm_x_s = 130;
int32_t wld_mm_x_m = 100;
int32_t wld_mm_x_l = 70;
int32_t wld_mm_x_h = 50;
int32_t wmm_cfg = 0x3C07FFE;
int32_t wmm_max_icos = 0x7FFE;
