/*
 * Builds the marked-up strings that screens show for labels, values, icons, tooltips and gold, and
 * works out the colours and percentages that go with them. Most builders fill one fixed pattern
 * through str_fmt, with text pointers first passed through mk_fmt::nz. The label and value
 * builders differ mainly in where their colour and bold tags close around the colon mark; those
 * with caller-given colours share mk_fmt::lv and mk_fmt::lv2. Gold texts take their number from
 * mk_fmt::gold_num. The code keeps no state of its own, so the calls need no order.
 */
#include "app/mk_fmt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/ani.h"
#include "base/num.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "base/txt.h"

namespace mk_fmt {

// Null-safe text: a null argument formats as an empty text, not as "(null)".
const char16_t* nz(const char16_t* s) { return s ? s : u""; }

// Label and value builders all put the colon mark between label and value.
Str lv(const char16_t* fmt, uint32_t colour, const char16_t* label, const char16_t* value)
{
    // The pattern must take its arguments in this order: colour, label, colon mark, value. A new
    // pattern with another order would put the wrong argument into a placeholder.
    return str_fmt(fmt, colour, nz(label), pm_col, nz(value));
}

// Label and value with two colours.
Str lv2(const char16_t* fmt, const char16_t* label, const char16_t* value, uint32_t lc, uint32_t vc)
{
    // The order here is not that of the parameters: each colour goes just before its text, as the
    // patterns open a colour tag before the label and another before the value.
    return str_fmt(fmt, lc, nz(label), pm_col, vc, nz(value));
}

// Text in a colour.
Str coloured(uint32_t colour, const char16_t* text) { return mk_c(colour, Str(nz(text))); }

}  // namespace mk_fmt

uint32_t mk_sign_colour(int32_t n) { return n > 0 ? mk_col_green : n < 0 ? mk_col_red : mk_col_zero; }

Str txt_par(const char16_t* text) { return str_fmt(u"%s%s%s", pm_par_b, mk_fmt::nz(text), pm_par_e); }

Str txt_colon(const char16_t* text) { return str_fmt(u"%s%s", mk_fmt::nz(text), pm_col); }

Str txt_label_value(const char16_t* label, const char16_t* value)
{
    return str_fmt(u"%s%s%s", mk_fmt::nz(label), pm_col, mk_fmt::nz(value));
}

Str txt_pct(int32_t n) { return str_fmt(u"%d%%", n); }

Str txt_paren_s(const char16_t* text) { return str_fmt(u" (%s)", mk_fmt::nz(text)); }

Str txt_paren_d(int32_t n) { return str_fmt(u" (%d)", n); }

// The plus flag always writes a sign: 5 gives " (+5%)" and 0 gives " (+0%)".
Str txt_paren_pct(int32_t n) { return str_fmt(u" (%+d%%)", n); }

Str mk_right(const char16_t* text) { return str_fmt(u"<r>%s</r>", mk_fmt::nz(text)); }

Str mk_tab_x(int32_t x) { return str_fmt(u"<x=%d>", x); }

Str mk_c_grey(const char16_t* text) { return mk_fmt::coloured(mk_col_grey, text); }

Str mk_c_green(const char16_t* text) { return mk_fmt::coloured(mk_col_green, text); }

Str mk_c_orange(const char16_t* text) { return mk_fmt::coloured(mk_col_orange, text); }

Str mk_c_red(const char16_t* text) { return mk_fmt::coloured(mk_col_red, text); }

Str mk_c_hilite(const char16_t* text) { return mk_fmt::coloured(mk_hilite_cols[0], text); }

Str mk_int_by_sign(int32_t n) { return str_fmt(u"<c=#%08x>%d</c>", mk_sign_colour(n), n); }

Str mk_ico_delta(int32_t n, const char16_t* icon, const char16_t* neg_icon)
{
    // An empty neg_icon counts as not given, so a negative number then keeps the normal icon.
    const char16_t* shown = n < 0 && neg_icon && *neg_icon ? neg_icon : icon;
    // For -3 this gives "<c=#ffee3366>-3</c>"; 0 shows as "+0" in the near-white colour. The icon
    // is added after the closing tag, outside the colour.
    Str out = str_fmt(u"<c=#%08x>%+d</c>", mk_sign_colour(n), n);
    out.append(mk_ico(shown));
    return out;
}

Str mk_ico(const char16_t* icon) { return str_fmt(u"<ico=ico/%s>", mk_fmt::nz(icon)); }

Str mk_ico_img(const char16_t* image) { return str_fmt(u"<ico=%s>", mk_fmt::nz(image)); }

Str mk_ico32_img(const char16_t* image) { return str_fmt(u"<ico32=%s>", mk_fmt::nz(image)); }

Str mk_ico_bg16(const char16_t* icon) { return str_fmt(u"<ico=ico/%s bg=ico/_io_16>", mk_fmt::nz(icon)); }

Str mk_ico_tip(const char16_t* icon, const char16_t* tip)
{
    return str_fmt(u"<ico=ico/%s t=\"%s\">", mk_fmt::nz(icon), mk_fmt::nz(tip));
}

Str mk_ico32_tip(const char16_t* icon, const char16_t* tip)
{
    return str_fmt(u"<ico32=ico/%s t=\"%s\">", mk_fmt::nz(icon), mk_fmt::nz(tip));
}

Str mk_ico32_img_tip(const char16_t* image, const char16_t* tip)
{
    return str_fmt(u"<ico32=%s t=\"%s\">", mk_fmt::nz(image), mk_fmt::nz(tip));
}

Str mk_tip(const char16_t* text, const char16_t* tip)
{
    return str_fmt(u"<t=\"%s\">%s</t>", mk_fmt::nz(tip), mk_fmt::nz(text));
}

Str mk_tip_b(const char16_t* text, const char16_t* tip)
{
    return str_fmt(u"<t=\"%s\" c=b>%s</t>", mk_fmt::nz(tip), mk_fmt::nz(text));
}

namespace mk_fmt {

// Gold amount text: a sum that is not a number or infinite shows as 0 rather than "nan".
Str gold_num(double amount) { return num_to_short_str(std::isfinite(amount) ? amount : 0.0, 0); }

}  // namespace mk_fmt

Str fmt_gold(double amount) { return str_cat(mk_fmt::gold_num(amount), Str(u"<ico=ico/gold>")); }

Str gold_coloured(double amount, uint32_t colour)
{
    return str_fmt(u"<c=#%08x>%s</c><ico=ico/gold>", colour, mk_fmt::gold_num(amount));
}

Str fmt_gold_signed(double amount)
{
    // NaN fails both tests and stays neutral.
    const uint32_t c = amount > 0.0 ? gold_col_pos : amount < 0.0 ? gold_col_neg : gold_col_zero;
    // The colour is chosen from the amount itself, before gold_num turns a non-finite one into 0.
    return gold_coloured(amount, c);
}

Str mk_rep_text(int32_t points)
{
    // Icon and name together become the text that carries the tip; the points stay in front of it,
    // outside the tip and its blue.
    const Str tip_text = str_fmt(u"%s %s", mk_ico(u"rep"), get_text(u"reputation").n);
    return str_cat(str_fmt(u"%d", points), mk_tip_b(tip_text.c_str(), u"$reputation_nd"));
}

Str mk_paren_t(const char16_t* text, const char16_t* tip)
{
    return str_fmt(u" <t=\"%s\">(%s)</t>", mk_fmt::nz(tip), mk_fmt::nz(text));
}

Str mk_paren_tip(const char16_t* text, const char16_t* tip, uint32_t colour)
{
    // Colour and tip share one tag here, so a single closing tag ends both.
    return str_fmt(u" <c=#%08x t=\"%s\">(%s)</c>", colour, mk_fmt::nz(tip), mk_fmt::nz(text));
}

Str mk_m_ta(const char16_t* text) { return str_fmt(u"<m c=ta>%s</m>", mk_fmt::nz(text)); }

Str mk_ty_label(const char16_t* label, const char16_t* value)
{
    return str_fmt(u"<c=ty>%s%s</c>%s", mk_fmt::nz(label), pm_col, mk_fmt::nz(value));
}

Str mk_lv_in_ta_bv(const char16_t* label, const char16_t* value)
{
    // The bold tag closes inside the colour, so the value is "ta" as well; in mk_lv_ta_b the
    // colour ends before the value, which then keeps the colour of the surrounding text.
    return str_fmt(u"<c=ta>%s%s<b>%s</b></c>", mk_fmt::nz(label), pm_col, mk_fmt::nz(value));
}

Str mk_lv_ta_b(const char16_t* label, const char16_t* value)
{
    return str_fmt(u"<c=ta>%s%s</c><b>%s</b>", mk_fmt::nz(label), pm_col, mk_fmt::nz(value));
}

Str mk_lv_in_c_bl(const char16_t* label, const char16_t* value, uint32_t colour)
{
    // The bold covers the label and the colon mark, and the colour runs on over the value.
    return mk_fmt::lv(u"<c=#%08x><b>%s%s</b>%s</c>", colour, label, value);
}

Str mk_lv_in_c_bv(const char16_t* label, const char16_t* value, uint32_t colour)
{
    return mk_fmt::lv(u"<c=#%08x>%s%s<b>%s</b></c>", colour, label, value);
}

Str mk_lv_c_b(const char16_t* label, const char16_t* value, uint32_t colour)
{
    // The colour closes after the colon mark, so the value is bold but takes the surrounding
    // colour.
    return mk_fmt::lv(u"<c=#%08x>%s%s</c><b>%s</b>", colour, label, value);
}

Str mk_lv_c_p(const char16_t* label, const char16_t* value, uint32_t colour)
{
    return mk_fmt::lv(u"<c=#%08x>%s%s</c>%s", colour, label, value);
}

Str mk_lv_cb_c(const char16_t* label, const char16_t* value, uint32_t label_colour, uint32_t value_colour)
{
    // The b inside the first tag makes the label bold, and closing that tag ends bold and colour
    // together, so the value gets just its own colour.
    return mk_fmt::lv2(u"<c=#%08x b>%s%s</c><c=#%08x>%s</c>", label, value, label_colour, value_colour);
}

Str mk_lv_c_cb(const char16_t* label, const char16_t* value, uint32_t label_colour, uint32_t value_colour)
{
    return mk_fmt::lv2(u"<c=#%08x>%s%s</c><c=#%08x b>%s</c>", label, value, label_colour, value_colour);
}

Str mk_lv_c_c(const char16_t* label, const char16_t* value, uint32_t label_colour, uint32_t value_colour)
{
    return mk_fmt::lv2(u"<c=#%08x>%s%s</c><c=#%08x>%s</c>", label, value, label_colour, value_colour);
}

Str mk_section_hdr(const char16_t* text) { return str_fmt(u"<f=b+ c=y hr=b>%s</f>\n", mk_fmt::nz(text)); }

// The line feed ends the header's line, so callers add their text directly after it.
Str mk_ico_resize(const char16_t* text, int size)
{
    // mk_icon_resize changes the string it is given, so it works on a copy and the caller's text
    // stays as it was.
    Str out(mk_fmt::nz(text));
    mk_icon_resize(out, size);
    return out;
}

Str key_combo_txt(int modifier, int key, int size_flags)
{
    return str_fmt(u"%s+%s", mk_key_cap(modifier, size_flags), mk_key_cap(key, size_flags));
}

uint32_t pct_colour(int32_t pct)
{
    // The clamp must come before the casts below: a negative percentage would turn into a huge
    // unsigned number.
    pct = std::clamp(pct, 0, 100);
    // Green grows and red shrinks with pct; then the larger of the two is stretched to 255 and the
    // other by the same ratio, which keeps the colour bright along the whole range. At 25, g is 63
    // and r is 191, so red becomes 255 and green 63 * 255 / 191 = 84, giving 0xFFFF5400. At 50
    // both are 127 and the result is yellow, 0xFFFFFF00.
    const uint32_t g = static_cast<uint32_t>(pct) * 255 / 100;
    const uint32_t r = static_cast<uint32_t>(100 - pct) * 255 / 100;
    // g + r is at least 254, so the larger of the two is never 0.
    if (g < r)
        return 0xFFFF0000u | (g * 255 / r) << 8;
    // The smaller part divided by the larger gives at most 255, so the shifted value stays within
    // its own colour byte.
    return 0xFF00FF00u | (r * 255 / g) << 16;
}

char16_t sign_colour_char(int32_t n) { return n > 0 ? u'g' : n < 0 ? u'r' : u'w'; }

int32_t scale_pct(int32_t a, int32_t pct)
{
    // A shortcut that doesn't change the result: scale_pct_raw gives 0 for 0 percent too.
    if (pct == 0)
        return 0;
    return scale_pct_raw(a, pct);
}

int32_t scale_pct_raw(int32_t a, int32_t pct)
{
    // Also just a shortcut, as a * 100 / 100 is a again in 64 bits. Other percentages round toward
    // zero: 7 at 50 gives 3 and -7 gives -3. A result beyond 32 bits is held at the limit, so
    // 2000000000 at 150 gives 2147483647 and not 3000000000.
    if (pct == 100)
        return a;
    // In 64 bits: a large amount times a percentage does not fit 32.
    return clamp32(static_cast<int64_t>(a) * pct / 100);
}

std::vector<int32_t> vec4_cat3(const std::vector<int32_t>& v, std::span<const int32_t> r1,
                               std::span<const int32_t> r2)
{
    std::vector<int32_t> out;
    // Reserving the full size up front means one allocation for the three inserts. As the result
    // is a separate vector, r1 and r2 may be views into v, and empty ranges add nothing.
    out.reserve(v.size() + r1.size() + r2.size());
    out.insert(out.end(), v.begin(), v.end());
    out.insert(out.end(), r1.begin(), r1.end());
    out.insert(out.end(), r2.begin(), r2.end());
    return out;
}
