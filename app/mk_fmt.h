// Mark-up formatters: the small pieces that game screens wrap around labels, values, icons and
// tooltip ids, plus the colour and percentage helpers those texts need. Nothing is escaped: an
// argument that holds mark-up acts as mark-up. A null text counts as an empty one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/str.h"

// Colours of the formatters (ARGB).
inline constexpr uint32_t mk_col_grey = 0xFF808080;    // muted text
inline constexpr uint32_t mk_col_green = 0xFF66EE99;   // good news, numbers above 0
inline constexpr uint32_t mk_col_orange = 0xFFEE9911;  // warnings
inline constexpr uint32_t mk_col_red = 0xFFEE3366;     // bad news, numbers below 0
inline constexpr uint32_t mk_col_hilite = 0xFFEECC88;  // highlight (first of mk_hilite_cols)
inline constexpr uint32_t mk_col_zero = 0xFFF8F8EE;    // a number that is exactly 0
// Highlight colours: the table whose first entry is the highlight colour.
inline constexpr uint32_t mk_hilite_cols[4] = {0xFFEECC88, 0xFFEEDD33, 0xFF66EE99, 0xFF33CC66};

// Mark-up sign colour: green above 0, red below 0, near-white for 0.
uint32_t mk_sign_colour(int32_t n);

// Text in parentheses: the language's opening parenthesis, the text, the closing one.
Str txt_par(const char16_t* text);
// Text and colon: the text followed by the language's colon mark.
Str txt_colon(const char16_t* text);
// Text label and value: label, colon mark, value.
Str txt_label_value(const char16_t* label, const char16_t* value);
// Text percent: "%d%%".
Str txt_pct(int32_t n);
// Text parenthesised string: " (%s)".
Str txt_paren_s(const char16_t* text);
// Text parenthesised decimal: " (%d)".
Str txt_paren_d(int32_t n);
// Text parenthesised percent: " (%+d%%)".
Str txt_paren_pct(int32_t n);

// Mark-up right-aligned: "<r>%s</r>".
Str mk_right(const char16_t* text);
// Mark-up tab to x: "<x=%d>".
Str mk_tab_x(int32_t x);
// Mark-up colour grey, green, orange, red and highlight: "<c=#%08x>%s</c>".
Str mk_c_grey(const char16_t* text);
Str mk_c_green(const char16_t* text);
Str mk_c_orange(const char16_t* text);
Str mk_c_red(const char16_t* text);
Str mk_c_hilite(const char16_t* text);
// Mark-up integer by sign: "<c=#%08x>%d</c>" in the sign colour.
Str mk_int_by_sign(int32_t n);
// Mark-up icon delta: "%+d" in the sign colour, then the icon (neg_icon instead below 0 when given).
Str mk_ico_delta(int32_t n, const char16_t* icon, const char16_t* neg_icon = nullptr);
// Mark-up icon under "ico/": "<ico=ico/%s>".
Str mk_ico(const char16_t* icon);
// Mark-up icon of an image path: "<ico=%s>".
Str mk_ico_img(const char16_t* image);
// Mark-up 32-pixel icon of an image path: "<ico32=%s>".
Str mk_ico32_img(const char16_t* image);
// Mark-up icon on the 16-pixel background: "<ico=ico/%s bg=ico/_io_16>".
Str mk_ico_bg16(const char16_t* icon);
// Mark-up icon with tooltip: "<ico=ico/%s t=\"%s\">".
Str mk_ico_tip(const char16_t* icon, const char16_t* tip);
// Mark-up 32-pixel icon with tooltip: "<ico32=ico/%s t=\"%s\">".
Str mk_ico32_tip(const char16_t* icon, const char16_t* tip);
// Mark-up 32-pixel image icon with tooltip: "<ico32=%s t=\"%s\">".
Str mk_ico32_img_tip(const char16_t* image, const char16_t* tip);
// Mark-up tooltip: "<t=\"%s\">%s</t>" (the id is written first).
Str mk_tip(const char16_t* text, const char16_t* tip);
// Mark-up tooltip, blue: "<t=\"%s\" c=b>%s</t>".
Str mk_tip_b(const char16_t* text, const char16_t* tip);
// Mark-up parenthesis with tooltip: " <t=\"%s\">(%s)</t>".
Str mk_paren_t(const char16_t* text, const char16_t* tip);
// Mark-up parenthesis with tooltip and colour: " <c=#%08x t=\"%s\">(%s)</c>".
Str mk_paren_tip(const char16_t* text, const char16_t* tip, uint32_t colour);
// Mark-up middle, colour "ta": "<m c=ta>%s</m>".
Str mk_m_ta(const char16_t* text);
// Mark-up "ty" label: "<c=ty>label: </c>value".
Str mk_ty_label(const char16_t* label, const char16_t* value);
// Mark-up label-value in "ta", bold value: "<c=ta>label: <b>value</b></c>".
Str mk_lv_in_ta_bv(const char16_t* label, const char16_t* value);
// Mark-up label-value, "ta" label, bold value: "<c=ta>label: </c><b>value</b>".
Str mk_lv_ta_b(const char16_t* label, const char16_t* value);
// Mark-up label-value in a colour, bold label: "<c=#%08x><b>label: </b>value</c>".
Str mk_lv_in_c_bl(const char16_t* label, const char16_t* value, uint32_t colour);
// Mark-up label-value in a colour, bold value: "<c=#%08x>label: <b>value</b></c>".
Str mk_lv_in_c_bv(const char16_t* label, const char16_t* value, uint32_t colour);
// Mark-up label-value, coloured label, bold value: "<c=#%08x>label: </c><b>value</b>".
Str mk_lv_c_b(const char16_t* label, const char16_t* value, uint32_t colour);
// Mark-up label-value, coloured label, plain value: "<c=#%08x>label: </c>value".
Str mk_lv_c_p(const char16_t* label, const char16_t* value, uint32_t colour);
// Mark-up label-value, bold coloured label, coloured value.
Str mk_lv_cb_c(const char16_t* label, const char16_t* value, uint32_t label_colour, uint32_t value_colour);
// Mark-up label-value, coloured label, bold coloured value.
Str mk_lv_c_cb(const char16_t* label, const char16_t* value, uint32_t label_colour, uint32_t value_colour);
// Mark-up label-value, coloured label, coloured value.
Str mk_lv_c_c(const char16_t* label, const char16_t* value, uint32_t label_colour, uint32_t value_colour);
// Mark-up section header: "<f=b+ c=y hr=b>%s</f>" and a line feed.
Str mk_section_hdr(const char16_t* text);
// Mark-up icon resize: a copy with its icon tags rewritten for size 16 or 24.
Str mk_ico_resize(const char16_t* text, int size);
// Gold amounts (ARGB colours by sign of the signed form).
inline constexpr uint32_t gold_col_pos = 0xFF66EE99;   // a gain
inline constexpr uint32_t gold_col_neg = 0xFFEE3366;   // a loss
inline constexpr uint32_t gold_col_zero = 0xFFF8F8EE;  // nothing, or not a number
// Format gold: the compact amount and the gold icon ("0" for an amount that is not finite).
Str fmt_gold(double amount);
// Gold coloured: "<c=#%08x>%s</c><ico=ico/gold>" of the compact amount in a colour.
Str gold_coloured(double amount, uint32_t colour);
// Format gold, signed: the coloured gold of the amount's sign; 0 and NaN are neutral.
Str fmt_gold_signed(double amount);
// Make reputation text: the points, then the reputation icon and name as a "$reputation_nd" tip.
Str mk_rep_text(int32_t points);
// Key combination text: the caps of the modifier and the key joined by "+".
Str key_combo_txt(int modifier, int key, int size_flags = 0);

// Percent colour: red at 0 through yellow at 50 to green at 100 (clamped to 0..100).
uint32_t pct_colour(int32_t pct);
// Sign colour character: 'g' above 0, 'r' below 0, 'w' for 0 (for "<c=%c>%+d</c>").
char16_t sign_colour_char(int32_t n);
// Scale by percent: a at 100, 0 at 0, else a x pct / 100 (saturated to the int range).
int32_t scale_pct(int32_t a, int32_t pct);
// Scale by percent, raw: a x pct / 100 (a at 100), saturated to the int range.
int32_t scale_pct_raw(int32_t a, int32_t pct);
// Vector concatenation of three: a copy of v followed by both ranges.
std::vector<int32_t> vec4_cat3(const std::vector<int32_t>& v, std::span<const int32_t> r1,
                               std::span<const int32_t> r2);
