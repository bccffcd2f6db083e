// The unit sheet and its headings and figures.
#include "sheets/u_sheet.h"

#include <algorithm>

#include "base/lang.h"
#include "base/text_rec.h"
#include "rules/vocab.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_atk_lines.h"
#include "sheets/u_sheet_secs.h"
#include "sheets/u_traits.h"
#include "units/make/u_names.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

// Assembles the unit sheet as one mark-up text: portrait, name, level line and main figures, then
// the sections in a fixed order. A section is shown when its bit is in the caller's flags or in
// the shared u_xs_shows mask, but only the caller's flags expand it. Most sections pass through
// sect, which asks a body function for a count and, when expanded, for text, and wraps both in a
// heading. Some lookups try a function from the hook records first and fall back to a built-in
// one, so hooks must be set before the sheet is built to have an effect on it.
constexpr uint32_t hp_full = 0xFFF8F8EE;   // at the maximum
constexpr uint32_t hp_below = 0xFFEEDD33;  // below the maximum
constexpr uint32_t hp_3q = 0xFFEE9911;     // at most three quarters
constexpr uint32_t hp_half = 0xFFEE3366;   // at most one half

const void* addr(const unit_t& u) { return static_cast<const void*>(&u); }

Str link(const char16_t* kind, const unit_t& u) { return str_fmt(u"&%s:%p", kind, addr(u)); }

// Prefers the record's short form and falls back to the full name when there is none.
Str short_text(const Str& key)
{
    const text2_t& t = get_text(key);
    return t.a.empty() ? t.n : t.a;
}

// A collapsible section: the body only when expanded; hidden at count 0 unless keep_0.
Str sect(const unit_t& u, uint32_t flags, uint32_t bit, const char16_t* name, bool tk, bool keep_0,
         int32_t (*body)(const unit_t&, Str*), const Str& right = Str())
{
    const bool exp = (flags & bit) != 0;
    Str text;
    // The body runs even when collapsed, because the heading needs its count; a null output asks
    // for the count alone.
    const int32_t n = body(u, exp ? &text : nullptr);
    // Applies to expanded sections too: with u_xs_hide_0s set, an empty one vanishes together with
    // its heading.
    if (!keep_0 && u_xs_hide_0s != 0 && n == 0) return Str();
    // The same variable now holds a link target, for instance "&u_traits:" and the unit's address,
    // since mk_u_sect_hdr reads its text either way depending on exp.
    if (!exp) text = link(str_fmt(u"u_%s", name).c_str(), u);
    return mk_u_sect_hdr(Str(name), text, n, exp, tk ? Str(name) : Str(), right);
}

}  // namespace

int32_t sheet_ai_type(const unit_t& u)
{
    const auto& seam = u_sheet_hooks().ai_type;
    return seam ? seam(u) : u_ai_type(u);
}

bool sheet_can_ao(const unit_t& u)
{
    const auto& seam = u_sheet_hooks().can_ao;
    return seam ? seam(u) : u_can_ao_now(u);
}

Str sheet_atk_lines(const unit_t& u, uint32_t flags)
{
    const auto& seam = u_sheet_hooks().atk_lines;
    return seam ? seam(u, flags) : mk_u_atk_lines(u, flags);
}

// Three steps: the sheet's own hook, then the line builder from the names hooks, and with neither
// set just the level mark.
Str sheet_cls_lv_line(const unit_t& u, uint32_t flags)
{
    const auto& seam = u_sheet_hooks().cls_lv_line;
    if (seam)
        return seam(u, flags);
    const auto& nh = u_names_hooks();
    return nh.lv_kind_line ? nh.lv_kind_line(u, flags, 0) : mk_u_lv_mark(u);
}

uint32_t u_hp_colour(const unit_t& u)
{
    // Sums and products are done in 64 bits so that large hit points can't overflow. Tests run
    // from the lowest band up, and the first match wins. With a maximum of 30, 15 gives hp_half,
    // 16 to 22 hp_3q (30 * 3 / 4 is 22), 23 to 29 hp_below, and 30 or more hp_full.
    const int64_t m = u.drv[drv_max_hp];
    const int64_t c = int64_t{u.hp} + u.tmp_hp;
    if (c <= m / 2) return hp_half;
    if (c <= m * 3 / 4) return hp_3q;
    return c < m ? hp_below : hp_full;
}

// Bit 1 takes precedence over bit 2, as a portrait carries one link. With bit 4 the text after it
// is kept 8 pixels clear of the picture: size 72 sets a left limit of 80, which stays until the
// caller resets it.
Str mk_u_face_img(const unit_t& u, uint32_t flags, int32_t size)
{
    Str s = str_fmt(u"<img=\"%s\" bg=ico/u_face_bg_%d bdr=ico/u_face_bdr_%d sz=%d", u_face_path_safe(u), size, size,
                    size);
    if (flags & 1)
        s.append_fmt(u" t=&u_face_b:%p", addr(u));
    else if (flags & 2)
        s.append_fmt(u" t=&u_card:%p", addr(u));
    s.append(u">");
    if (flags & 4) s.append_fmt(u"<min_x=%d>", size + 8);
    return s;
}

Str mk_fig(const Str& key, const Str& text, const Str& lnk)
{
    return str_fmt(u"<ico=ico/%s t=$%s_ind><t=\"%s\" tw=-1024>%s</t>", key, key, lnk, text);
}

Str mk_fig_s(const Str& key, const Str& text, const Str& lnk)
{
    return str_fmt(u"<ico=ico/%s t=$s_%s_ind><t=\"%s\" tw=-1024>%s</t>", key, key, lnk, text);
}

Str mk_u_hp_fig(const unit_t& u, int32_t parts) { return mk_fig(Str(u"hp"), mk_u_hp_txt(u, parts), link(u"u_hp", u)); }

Str mk_u_init_fig(const unit_t& u) { return mk_fig(Str(u"init"), str_fmt(u"%d", u.drv[drv_init]), link(u"u_init", u)); }

Str mk_u_spd_fig(const unit_t& u)
{
    const Str v = str_fmt(u"%d", u.drv[drv_spd]);
    // Both figures show the same speed value; only the icon, its explanation and the link differ.
    if (u.amr.load == 1 && u.pwrs.has(1274)) return mk_fig_s(Str(u"mov_f"), v, link(u"u_mov_f", u));
    return mk_fig(Str(u"spd"), v, link(u"u_spd", u));
}

// The meaning of the text depends on expanded: either the body placed below the heading or the
// link target behind the count. Swapping them would print a raw link or put a whole body into an
// attribute.
Str mk_u_sect_hdr(const Str& name, const Str& text, int32_t count, bool expanded, const Str& tk, const Str& right)
{
    Str s = str_fmt(u"<h3 mgn_t=16><c=y t=$s_%s_ind", name);
    if (!tk.empty()) s.append_fmt(u" tk=%s", tk);
    s.append_fmt(u"><ico=ico/%s> %s</c>", name, short_text(str_fmt(u"s_%s", name)));
    if (expanded)
        s.append_fmt(u" <c=a>(%d)</c>", count);
    else
        s.append_fmt(u" <c=tw t=\"%s\">(%d)</c>", text, count);
    if (!right.empty()) s.append_fmt(u"<r>%s</r>", right);
    s.append(u"</h3>");
    if (expanded) s.append(text);
    return s;
}

Str mk_u_atks_hdr(const Str& name, const Str& extra, const Str& body, const Str& right)
{
    Str s = str_fmt(u"<h3 mgn_t=16><c=y t=$s_%s_ind><ico=ico/%s> %s</c>", name, name, short_text(str_fmt(u"s_%s", name)));
    if (!extra.empty()) s.append_fmt(u" %s", extra);
    if (!right.empty()) s.append_fmt(u"<r>%s</r>", right);
    s.append(u"</h3>");
    s.append(body);
    return s;
}

Str mk_u_abis_hdr(const Str& name, const Str& extra)
{
    return str_fmt(u"<h3 mgn_t=16><t=$s_%s_ind tk=%s><c=y><ico=ico/%s> %s</c></t> %s</h3>", name, name, name,
                   short_text(str_fmt(u"s_%s", name)), extra);
}

Str mk_u_abis_sect(const unit_t& u, uint32_t flags)
{
    static const char16_t* const ai_keys[3] = {u"ai_inst", u"ai_tac", u"ai_tac2"};
    Str mark;
    if (u.flags & 0x400) {
        // The clamp keeps ai_keys[t - 1] inside the three entries whatever the hook returns; a 0,
        // for example, is shown as type 1.
        const int32_t t = std::clamp(sheet_ai_type(u), 1, 3);
        mark = str_fmt(u"<r><t=#ai_%d_nd><ico=ico/%s></t></r>", t, ai_keys[t - 1]);
    }
    if (flags & 0x2) {
        Str s = mk_u_abis_hdr(Str(u"abis"), mark);
        s.append(mk_u_abis_table(u, false));
        return s;
    }
    // The six scores stand on their own line under the heading: beside it, in the heading's bold
    // face, they do not fit in the battle's side panel and the list broke between numbers.
    Str s = mk_u_abis_hdr(Str(u"abis"), mark);
    s.append(mk_u_abis_line(u));
    return s;
}

// Takes the flags only to fit the section table's signature; this section looks the same expanded
// or collapsed. Defence 1 stands beside the title, 2 to 4 on the right.
Str mk_u_defs_sect(const unit_t& u, uint32_t)
{
    Str right;
    for (int32_t i = 2; i <= 4; ++i)
        right.append_fmt(u"<ico=ico/def_%d t=#def_%d_ind><t=&u_def:%p:%d>%d</t> ", i, i, addr(u), i, u.def(i));
    // The loop leaves a space after the last figure; it is removed so that the right-aligned group
    // ends at the edge.
    right.erase(right.len() - 1, 1);
    return str_fmt(u"<h3 mgn_t=16><t=$s_defs_ind><ico=ico/defs> <c=y>%s</c></t> <t=&u_def:%p:%d>%d</t> <r>%s</r></h3>",
                   short_text(Str(u"s_defs")), addr(u), 1, u.def(1), right);
}

Str mk_u_atks_sect(const unit_t& u, uint32_t flags)
{
    // The heading shows the better of the melee and ranged values, while the lines below come from
    // sheet_atk_lines.
    const int32_t best = std::max(u.atk_val(atk_kind::melee, nullptr), u.atk_val(atk_kind::ranged, nullptr));
    Str extra = str_fmt(u"<c=tw t=&u_atks:%p>%d</c>", addr(u), best);
    extra.append_fmt(u" <c=y t=&%s:%p>(%d)</c>", Str(u.lv <= 20 ? u"u_bab" : u"u_bab_ex"), addr(u), u_bab(u));
    const Str right = sheet_can_ao(u) ? Str(u"<ico=ico/ao t=$can_ao>") : Str();
    const Str body = sheet_atk_lines(u, flags);
    return mk_u_atks_hdr(Str(u"atks"), extra, body, right);
}

// The bit in each of these builders must equal the one listed for it in mk_u_sheet; otherwise a
// section would be shown by one bit and expanded by another.
Str mk_u_traits_sect(const unit_t& u, uint32_t flags) { return sect(u, flags, 0x20, u"traits", false, false, u_traits_body); }
Str mk_u_conds_sect(const unit_t& u, uint32_t flags) { return sect(u, flags, 0x40, u"conds", false, false, u_conds_body); }
Str mk_u_eqpts_sect(const unit_t& u, uint32_t flags) { return sect(u, flags, 0x80, u"eqpts", true, false, u_eqpts_body); }
Str mk_u_dtls_sect(const unit_t& u, uint32_t flags) { return sect(u, flags, 0x100, u"dtls", false, true, u_dtls_body); }
Str mk_u_feats_sect(const unit_t& u, uint32_t flags) { return sect(u, flags, 0x400, u"feats", true, false, u_feats_body); }

Str mk_u_skls_sect(const unit_t& u, uint32_t flags)
{
    // Unspent points and the number of languages go to the right of the heading, so they remain
    // visible while the section is collapsed.
    Str right;
    if (u.skl_pts > 0) right.append_fmt(u"<t=$s_skl_pts_left><ico=ico/skl_pts>%d</t>", u.skl_pts);
    if (!u.langs.empty())
        right.append_fmt(u" <ico=ico/langs t=$s_langs_ind><t=&u_langs:%p>%d</t>", addr(u), static_cast<int32_t>(u.langs.size()));
    return sect(u, flags, 0x200, u"skls", true, false, u_skls_body, right);
}

Str mk_u_sheet(const unit_t& u, uint32_t flags)
{
    // Flags 5 are 1 and 4: the big-face link, and the margin that keeps name and level line beside
    // the portrait. The min_x=0 further down ends that margin for the figures and sections.
    Str s = mk_u_face_img(u, 5, 72);
    s.append_fmt(u"<f=#%d>%s</f>", 17, u.disp_name());
    // An unknown unit shows nothing beyond portrait and name.
    if (!u.u_is_known()) return s;
    s.append(u"\n");
    s.append(sheet_cls_lv_line(u, 0x20000000));
    s.append(u"\n");
    // Without a positive maximum of hit points the sheet ends after the level line, with no
    // figures or sections.
    if (u.drv[drv_max_hp] <= 0) return s;
    s.append_fmt(u"<min_x=0 dy=%d><h3>%s<r>%s %s</r></h3>", lang_index() == 0 ? 16 : 24, mk_u_hp_fig(u, 7),
                 mk_u_spd_fig(u), mk_u_init_fig(u));
    // With flags 0x42 and u_xs_shows 0x80, abilities and conditions come out expanded and
    // equipment collapsed.
    const uint32_t shown = flags | static_cast<uint32_t>(u_xs_shows);
    using sect_fn = Str (*)(const unit_t&, uint32_t);
    // The order of the entries is the order on the sheet.
    static const std::pair<uint32_t, sect_fn> secs[] = {
        {0x2, mk_u_abis_sect},    {0x4, mk_u_defs_sect},  {0x8, mk_u_atks_sect},
        {0x20, mk_u_traits_sect}, {0x40, mk_u_conds_sect}, {0x80, mk_u_eqpts_sect},
        {0x100, mk_u_dtls_sect},  {0x200, mk_u_skls_sect}, {0x400, mk_u_feats_sect},
    };
    // Builders get flags and not shown; given the combined mask, they would expand sections that
    // should only be listed.
    for (const auto& [bit, fn] : secs)
        if (shown & bit) s.append(fn(u, flags));
    return s;
}
