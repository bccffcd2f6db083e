// Guild texts: the mark-up builders the guild's windows share with other screens, the notices with
// 16-pixel icons, and the guild's own texts (levels, experience, gold, feature tooltips, progress
// towards the elite rewards).
#pragma once

#include <cstdint>

#include "base/str.h"

// Guild text colours (ARGB).
inline constexpr uint32_t gtx_col_white = 0xFFF8F8EE;  // notices, reached values
inline constexpr uint32_t gtx_col_cyan = 0xFF11EEEE;   // guild experience
inline constexpr uint32_t gtx_col_blue = 0xFF3399EE;   // increases
inline constexpr uint32_t gtx_col_red = 0xFFEE3366;    // unmet requirements

// Guild text join: a followed by b.
inline Str gtx_cat(Str a, const Str& b)
{
    a += b;
    return a;
}

// Mark-up screen text background: "<img=ui/scrn_text_bg sz=%dx%d da=f la=c>".
Str mk_scrn_text_bg(int32_t w, int32_t h);
// Mark-up colour if: the text in the colour when the flag is set, else unchanged.
Str mk_c_if(bool flag, const Str& text, uint32_t colour);
// Mark-up done: the text in white.
Str mk_c_done(const Str& text);
// Mark-up font: "<f=#%d>%s</f>".
Str mk_font(const Str& text, int32_t font);
// Mark-up big header: "<f=b++ c=y hr=b>%s</f>"; with _nl a new line follows.
Str mk_big_hdr(const Str& text);
Str mk_big_hdr_nl(const Str& text);
// Mark-up sub-header: "<f=b+ c=y>%s</f>" and a new line; _para puts a blank line first.
Str mk_sub_hdr_nl(const Str& text);
Str mk_sub_hdr_para(const Str& text);
// Mark-up icon of a size with attributes: "<ico%d=ico/%s %s>"; without: "<ico%d=ico/%s>".
Str mk_ico_sz_attr(const Str& icon, int32_t size, const Str& attrs);
Str mk_ico_sz(const Str& icon, int32_t size);
// Mark-up quantity fraction: " <c=b>[%d/%d]</c>", or " <c=a>[0/%d]</c>" for a count of 0.
Str mk_qty_frac(int32_t count, int32_t cap);
// Mark-up plus n: " [%+d]" in blue.
Str mk_plus_n(int32_t n);
// Count flags of mk_times_n: a count always, or only above 1; a blank before it.
inline constexpr uint32_t times_always = 0x8000000;
inline constexpr uint32_t times_above1 = 0x10000000;
inline constexpr uint32_t times_blank = 0x400000;
// Mark-up times n: " <c=twa n>x%d</c>" when the flags ask for the count.
Str mk_times_n(int32_t count, uint32_t flags);
// Notify with 16-pixel icons: a floating notice and a log line whose icons are 16 pixels.
void notify_ico16(const Str& text, int32_t font, uint32_t colour, uint32_t flags);
// Notify with 16-pixel icons in both: the notice's icons shrunk as well.
void notify_ico16b(const Str& text, int32_t font, uint32_t colour, uint32_t flags);
// Message box OK: the text-sized message box, width 512.
int32_t msg_box_ok(const Str& text, const Str& caption, int32_t flags);

// Membership level number text: "s_alv", the word space and the number in bold.
Str alv_num_text(int32_t n);
// Membership level feature icons: each feature of the level as its icon with its tooltip id.
Str alv_feas_icons(int32_t i);
// Membership level description: the description pane text of a level.
Str alv_desc(int32_t i);
// Guild experience text: axp and the next threshold in cyan, then the experience icon.
Str axp_text();
// Guild experience amount text: the amount in cyan and the experience icon of a size.
Str axp_amount_text(int32_t amount, int32_t size);
// Gold icon text: the compact amount and the gold icon of a size with extra attributes.
Str gold_ico_text(int64_t amount, int32_t size, const Str& attrs);
// Elite reward kind texts: icon, title and row format of a kind (1 dungeons, 2 jobs, 3 world quests).
struct er_kind_txt_t {
    const char16_t* icon;
    const char16_t* title;
    const char16_t* row;
};
// Elite reward kind texts of a kind 1..3 (another kind: those of 1).
const er_kind_txt_t& er_kind_txt(int32_t kind);
// Elite reward counts text: the counter of a kind and its rules' thresholds.
Str er_counts_text(int32_t kind);
// Elite reward progress text: the counters of every kind, each with its icon and a tooltip naming it.
Str er_progress_text();
// Feature plus one text: the feature's label and " [+1]" in blue, with its tooltip id.
Str fea_plus1_text(int32_t id);
// Feature return point text: "s_ret_pt" and the return site's label.
Str fea_ret_text();
// Feature tooltip text: the answer to "#fea_<id>".
Str fea_tip_text(int32_t id);
// Guild badge: the member level's 24-pixel seal with its tooltip; empty for a non-member.
Str guild_badge_text();
// World quests shown: the elite rewards count world quests (the generated quests' switch).
bool er_wqts_shown();
