// The items-received dialog that hands items to the party (take all, or single items by click),
// the gifts by template id or item-spec list, and the plain items dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"

struct game_cmd_t;

// Flags of itms_got_dlg: show the dialog; no Escape; clicks take single items.
inline constexpr int32_t igf_show = 0x1;
inline constexpr int32_t igf_no_escape = 0x2;
inline constexpr int32_t igf_single = 0x10;
// Default caption id: the caption becomes the name of "s_got_itms_c".
inline constexpr int32_t igf_caption_dflt = 3567;
// Items per row of the dialog, and the rows shown before a scroll bar.
inline constexpr int32_t igd_cols = 5;
inline constexpr int32_t igd_rows_max = 10;

// Items got dialog: hands the items to the party (the caller's vector is padded in place to a
// multiple of 10 and emptied as items are taken); 1 when everything was taken, else whether
// anything was taken. Caption: a text, or empty for the default.
int32_t itms_got_dlg(std::vector<itm2_t>& items, int32_t flags, const Str& caption, const Str& text);
// Items got dialog height: rows x 64 + 172, plus 64 with a text; rows held to 1..10.
int32_t itms_got_dlg_h(int32_t rows, bool with_text);
// Give item by id: itms_got_dlg for n new items of a template.
int32_t give_itm_by_id(int32_t id, int32_t n, int32_t flags, const Str& caption, const Str& text);
// Give item list: itms_got_dlg for the items of an item-spec list; 0 for a null or empty list.
int32_t give_itm_list(const char* spec, int32_t flags, const Str& caption, const Str& text);
// Show items dialog: the items (copied) in 5 columns; true when it ended with OK.
bool show_itms_dlg(const std::vector<itm2_t>& items);
class itm_lv_t;
// Items dialog list: the list of the items dialog (null before the dialog is made).
itm_lv_t* itms_dlg_list();
