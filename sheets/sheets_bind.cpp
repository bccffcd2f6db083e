#include "sheets/sheets_bind.h"

#include "sheets/act_menu_bind.h"
#include "sheets/btl_stats_dlg.h"
#include "sheets/enc_txt.h"
#include "sheets/hlp_dlg.h"
#include "sheets/itm_card.h"
#include "sheets/lvup_dlg.h"
#include "sheets/pwr_text.h"
#include "sheets/spl_slots.h"
#include "sheets/u_atk_lines.h"
#include "sheets/u_bar.h"
#include "sheets/u_dlg.h"
#include "sheets/u_sheet_secs.h"
#include "sheets/u_xs_strip.h"

void sheets_bind()
{
    // Each file fills the hooks of what it serves; later ones may wrap what an earlier one set.
    pwr_text_bind();
    hlp_dlg_bind();
    act_menu_bind();
    u_bar_bind();
    u_sheet_secs_bind();
    itm_card_bind();
    spl_slots_bind();
    lvup_dlg_bind();
    btl_stats_dlg_bind();
    u_xs_strip_bind();
    enc_txt_bind();
}
