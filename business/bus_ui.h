// The businesses as the player sees them: information texts, specialists, the command menu, the
// founding, the businesses dialog with its list, and the town's icon bar. Each group below lives in
// its own source file; this header is what they call of one another.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

struct bus_t;
class bus_tp_t;
class unit_t;
class lv_t;
class wnd_t;
struct rect_t;
struct wsite_t;
struct ui_msg_t;

// ---- Small shared text and bit operations ----
// Dots icon: " <ico=ico/_s_dots t=\"%s\">" with a tooltip id.
inline Str bus_dots_icon(const Str& tip_id)
{
    Str s(u" <ico=ico/_s_dots t=\"");
    s += tip_id;
    s += u"\">";
    return s;
}
// Bits toggle: clears the mask's bits when all are set, else sets them; true when it set them.
inline bool bits_toggle(int32_t& flags, int32_t mask)
{
    if ((flags & mask) == mask) {
        flags &= ~mask;
        return false;
    }
    flags |= mask;
    return true;
}
// Bits invert: inverts each bit of the mask.
inline void bits_invert(int32_t& flags, int32_t mask) { flags ^= mask; }

// ---- Information texts (bus_txt.cpp) ----
Str bus_info_text(const bus_t& b, bool preview);
Str bus_tp_info_text(int32_t type, int32_t town_size);
// Description of a type row in the founding list: bus_tp_info_text with the current site's town size.
Str bus_tp_desc(int32_t type);
Str bus_mgr_text(const bus_t& b);
Str bus_special_text(const bus_t& b);
Str bus_tp_special_text(const bus_tp_t& tp);
Str bus_prds_icons(const std::vector<int32_t>& prds);
Str bus_tp_prds_icons(const std::vector<int32_t>& prds);
Str bus_status_text(const bus_t& b);
Str bus_status_line(const bus_t& b);
Str bus_tp_ico_path(int32_t type);
Str bus_tp_label32(int32_t type);
Str bus_tp_skls_text(int32_t type);
Str bus_tp_sec_skls_text(int32_t type);
Str bus_premises_text(int32_t size, bool mobile);
Str bus_ec_pct_text(int32_t chance, int32_t points);
Str bus_ec_pct_min_text();
Str skl_val_sign_text(int32_t skl, int32_t value);
Str skl_val_text(int32_t skl, int32_t value);
Str u_name_text(const unit_t& u);
Str bus_mgr_cand_text(const unit_t& u, const bus_t& b);

// ---- Specialists (bus_specialists.cpp) ----
void bus_spc_split(const bus_t& b, std::vector<int32_t>& in_spcs, std::vector<int32_t>& oth_spcs,
                   std::vector<int32_t>& in_cands, std::vector<int32_t>& oth_cands);
int32_t bus_spc_state(const bus_t& b);
Str bus_spcs_text(const bus_t& b);
Str bus_spc_row_text(int32_t fol, int32_t k, uint32_t colour);
// The specialists dialog; true when a change was carried out.
bool bus_spcs_dlg_run(bus_t& b);
std::vector<int32_t> site_hire_skls(const wsite_t& s);

// ---- Command menu (bus_cmd.cpp) ----
// The menu of one business at the anchor; false when a command was abandoned. list: the
// businesses dialog's list, or null.
bool bus_action_menu(const rect_t& anchor, int32_t mode, bus_t& b, lv_t* list);
bool bus_release_manager(int32_t uid);
// A full-time manager leaves the party ("xx_left_pty_", party changed).
void bus_manager_leaves(int32_t uid);

// ---- Founding (bus_found.cpp, its windows in bus_found_dlg.cpp) ----
void found_business();
bool run_mk_bus_dlg(bus_t& b);
// The make-business description: bus_info_text of the record (preview) and the scene note.
Str bus_mk_desc_text(const bus_t& b);
bool bus_pick_manager(bus_t& b);
std::vector<int32_t> bus_grp_skls_free(int32_t group);

// ---- Businesses dialog and list (bus_list.cpp) ----
void buss_dlg_run();
void fill_bus_list(lv_t* list);
Str site_bus_lines(int32_t site);
bool bus_take_prds(bus_t& b);
bool buss_take_all_prds();

// ---- Icon bar, map icons, notices (bus_bar.cpp) ----
void fill_bus_icons(lv_t* list, const std::vector<int32_t>& ids);
void bus_bar_frame();
bool bus_bar_notify(const ui_msg_t& m, wnd_t* sender);
// Draws a site's business icons from r.x rightwards; r moves with each icon.
void bus_draw_site_icons(int32_t site, rect_t& r);
void bus_town_spc_notices();

// Bind functions of the groups above, called from business_bind.
void bus_txt_bind();
void bus_specialists_bind();
void bus_cmd_bind();
void bus_found_bind();
void bus_list_bind();
void bus_bar_bind();
