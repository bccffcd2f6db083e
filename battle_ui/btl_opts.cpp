/*
 * Sets the start-up values of the battle settings as plain globals; nothing here checks a range,
 * so readers must cope with whatever is stored later.
 */
#include "battle_ui/btl_opts.h"

int32_t bf_mat = 1;
int32_t bs_cfg = 0x173FE12;
int32_t show_bf_pnl_r = 1;
int32_t show_bf_us_bar = 1;
int32_t btl_menu_exps = 0;
// -1 has every bit set.
int32_t btl_menu_shows = -1;
int32_t arn_ex = 0;
int32_t arn_buy_mat_ex = 1;
int32_t arn_cft_max = 0;
int32_t arn_cft_amm = 0;
int32_t arn_cft_ovr = 0;
int32_t arn_cft_pc = 1;
int32_t arn_cft_bag = 1;
int32_t btl_ts = 96;
int32_t vp_out_only = 1;
int32_t act_ani = 1;
bool boss_music = true;
bool btl_music = false;
bool ao_prompt = true;
bool show_u_bf_ex = false;
bool show_simple_act_tip = true;
bool auto_vp = true;
bool ani_cur_u_mark = true;
bool ani_u_idle = true;
bool hp_bar_ani = true;
bool bf_ani_text = true;
