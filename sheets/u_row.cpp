// The unit row and a unit's or party's forum mark-up.
#include "sheets/u_row.h"

#include "app/font.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/cls_fmt.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "sheets/itm_card.h"
#include "sheets/u_atk_lines.h"
#include "sheets/u_sheet.h"
#include "sheets/u_sheet_secs.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace u_row_cpp {

// Renders units as text in two separate styles. The row builder emits screen mark-up whose links
// carry the unit's address, so a row means something only while that unit stays where it is. The
// forum builders emit bracket tags and nest: item, feat and spell lines go through forum_safe,
// then into forum_block, then into one character's sheet, and the party texts join those sheets.
// Functions returning a Str build a fresh text, while those taking an output Str append to it and
// may add nothing, which callers use to decide on separators. Units and the party are only read
// here.
constexpr int32_t name_w = 150;   // the row's name column
constexpr int name_font = 7;
constexpr uint32_t face_no_tip = 0x80000;

const void* addr(const unit_t& u) { return static_cast<const void*>(&u); }

// Taken off the 150-pixel column before the name is measured: a plain unit's name gets 150 - 40 =
// 110 pixels, a monster's 150 - 40 - 16 = 94.
constexpr int face_w = 24 + 16;  // the face, its border and room before the level column
constexpr int mon_indent = 16;  // a monster's description place

// Row name: the name cut so that it ends before the level column; the face and a monster's
// description place stand in the same 150 pixels, and the cut's "..." may run past the width it
// was cut to, so the cut is narrowed until the whole fits.
Str row_name(const Str& name, int indent)
{
    const int room = name_w - face_w - indent;
    Str cut = txt_ellipsize(name, room, name_font);
    // Each pass cuts the full name again rather than the last result, so the dots never pile up.
    // From a room of 110 the tried widths are 102, 94 and so on down to 14; the loop then gives up
    // and the last cut is used even if it is still too wide.
    for (int w = room - 8; w > 10 && font_text_width(cut, name_font) > room; w -= 8)
        cut = txt_ellipsize(name, w, name_font);
    return cut;
}

Str tn(const char16_t* key) { return get_text(key).n; }

// Item count as shown: a stored 0 is one item.
int32_t shown_count(const itm2_t& it) { return it.cnt < 1 ? 1 : it.cnt; }

// An item's line: its display name as plain text and its count above 1.
Str item_line(const itm2_t& it, int plain_flags)
{
    // Mark-up is turned to plain text first and brackets are replaced after it, so brackets that
    // come out of the conversion are covered too.
    Str s = forum_safe(mk_to_plain(it.disp_name().c_str(), plain_flags));
    if (it.cnt > 1) s.append_fmt(u" x%d", it.cnt);
    return s;
}

}  // namespace u_row_cpp

Str mk_cls_lv_link(int32_t cls, int32_t lv) { return cls_lv_link_text(cls, lv); }

Str mk_cls_link(int32_t cls, const Str& text) { return cls_link_text(cls, text); }

// The link and its tip key both name the class; the skill gives only the icon. Callers pass the
// text as it should appear, since it goes into the mark-up unescaped.
Str mk_cls_skl_link(int32_t cls, int32_t skl, const Str& text)
{
    return str_fmt(u"<t=#cls_%d_inb tk=cls_%d tw=-800><ico=%s>%s</t>", cls, cls, skl_ico_path(skl), text);
}

Str mk_cls_or_skl_link(int32_t cls, int32_t skl)
{
    // A skill of 0 or less means that no skill was given, and the class's own name is shown
    // instead.
    if (skl > 0) return mk_cls_skl_link(cls, skl, skl_get(skl).n);
    return mk_cls_link(cls, cls_by_id(cls).n);
}

// Columns start at fixed pixel positions (150, 340, 550, 740), which keeps rows of different units
// aligned in a list. Whatever stands before the first mark has to fit in those 150 pixels, which
// row_name sees to.
Str mk_u_row(const unit_t& u)
{
    namespace q = u_row_cpp;
    Str s;
    if (u.kind == 1) {
        // A monster without description text gets a 16-pixel gap in place of the icon, so its face
        // lines up with those of other monsters.
        if (!mon_by_id(u.mon).dk.empty())
            s.append_fmt(u"<ico=ico/desc t=#mon_desc_%d_ind tw=%d>", u.mon, -1024);
        else
            s.append(u"<dx=16>");
    }
    // The name is cut before it is escaped: widths are measured on the characters the player sees,
    // and the cut can't split an escape sequence.
    const Str name = u_name_esc(q::row_name(u.name_or_unnamed(), u.kind == 1 ? q::mon_indent : 0));
    s.append_fmt(u"<t=&u_xs:%p tw=320>%s<c=%s><f=#7>%s</f></c></t>", q::addr(u), mk_u_face(u, 24, q::face_no_tip),
                 u.kind == 1 ? u"tw" : u"fc_bb", name);
    s.append_fmt(u"<x=150>%s %s %s %s", mk_u_lv_mark(u), u_cls_icon_text(u, true), mk_u_spd_fig(u),
                 mk_u_hp_fig(u, 4));
    s.append_fmt(u"<x=340><ico=ico/abis t=$s_abis_ind tk=abis>%s", mk_u_abis_line(u));
    s.append(u"<x=550>");
    // The index is used three times, for the icon, its explanation and the link of the figure, so
    // the numbering must stay the one that unit_t::def takes.
    for (int32_t i = 1; i <= 4; ++i)
        s.append_fmt(u"<ico=ico/def_%d t=#def_%d_ind><t=&u_def:%p:%d>%d</t>", i, i, q::addr(u), i, u.def(i));
    s.append(u"<x=740>");
    // Only icons with links are written; no section body is built for the row. Each word serves as
    // icon name and as link kind "u_" + word, so a new entry needs both.
    for (const char16_t* sec : {u"abis", u"sacts", u"traits", u"eqpts", u"dtls", u"skls", u"feats"})
        s.append_fmt(u"<ico=ico/%s t=&u_%s:%p>", sec, sec, q::addr(u));
    s.append_fmt(u"<r>%s</r>", mk_u_main_atk(u));
    return s;
}

Str forum_safe(const Str& text)
{
    Str s = text;
    s.replace(u"[", u"(", 1000000000);
    s.replace(u"]", u")", 1000000000);
    return s;
}

Str forum_block(const Str& title, int32_t count, const Str& lines)
{
    return str_fmt(u"[b]%s (%d):[/b]\n[code]%s[/code]", title, count, lines);
}

Str mk_u_forum_line(const unit_t& u)
{
    return str_fmt(u"[b]%s:[/b] %s", forum_safe(u.name_or_unnamed()), forum_safe(u_lv_kind_text(u)));
}

// A score marked as absent prints "-" instead of its number, so the text always has six fields, as
// in 16/12/-/10/11/8.
Str mk_u_forum_abis(const unit_t& u)
{
    Str s = str_fmt(u"[b]%s:[/b] ", u_row_cpp::tn(u"abi"));
    for (int32_t i = 0; i < 6; ++i) {
        if (i > 0) s.append(u"/");
        if (u.drv[drv_abi_none + i] != 0)
            s.append(u"-");
        else
            s.append_fmt(u"%d", u.drv[drv_abi + i]);
    }
    return s;
}

Str mk_u_forum_eqpts(const unit_t& u)
{
    Str lines;
    int32_t n = 0;
    for (int32_t i = 0; i < eqpts_t::n_places; ++i) {
        const itm2_t& it = u.eqpts.itm_at(i);
        if (it.id == 0) continue;
        // The counter also decides the separator: a line feed goes before every item but the
        // first, and empty places leave no blank line.
        if (n++ > 0) lines.append(u"\n");
        lines.append(u_row_cpp::item_line(it, 0));
    }
    return n > 0 ? forum_block(u_row_cpp::tn(u"s_eqpts"), n, lines) : Str();
}

void u_feats_forum_text(Str& out, const unit_t& u)
{
    const std::vector<int32_t> ids = u.pwrs.list(8, 0);
    if (ids.empty()) return;
    Str lines;
    bool first = true;
    for (int32_t id : ids) {
        const Pwr& p = pwr_by_id(id);
        // Hidden feats are skipped here but remain in ids.size(), which the heading uses. That is
        // why the separator depends on a flag and not on the loop index.
        if (p.flags & 0x80) continue;
        if (!first) lines.append(u"\n");
        first = false;
        const int32_t d = pwr_depth(p);
        const int32_t parent = pwr_parent(p);
        // Four spaces per depth level, but only when the feat has no parent or the unit owns it. A
        // depth-2 feat is indented by 8 under an owned parent and stands flush left otherwise.
        if (d > 0 && (parent == 0 || u.pwrs.has(parent))) lines.append_n(u' ', 4 * d);
        lines.append(forum_safe(p.n));
    }
    out.append(forum_block(u_row_cpp::tn(u"feat"), static_cast<int32_t>(ids.size()), lines));
}

void u_spls_forum_text(Str& out, const unit_t& u)
{
    const std::vector<int32_t> ids = u.pwrs.list(16, 0);
    if (ids.empty()) return;
    Str lines;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) lines.append(u"\n");
        lines.append(forum_safe(pwr_by_id(ids[i]).n));
    }
    out.append(forum_block(u_row_cpp::tn(u"spl"), static_cast<int32_t>(ids.size()), lines));
}

Str mk_u_forum(const unit_t& u)
{
    Str s = str_fmt(u"[h1][b]%s[/b][/h1]\n", forum_safe(u.name_or_unnamed()));
    s.append(forum_safe(u_lv_kind_text(u)));
    s.append(u"\n\n");
    s.append(mk_u_forum_abis(u));
    s.append(u"\n\n");
    u_feats_forum_text(s, u);
    s.append(u"\n\n");
    // Spells are collected in their own text so that the blank line after them is added only when
    // there are any.
    Str spls;
    u_spls_forum_text(spls, u);
    if (!spls.empty()) {
        s.append(spls);
        s.append(u"\n\n");
    }
    s.append(mk_u_forum_eqpts(u));
    return s;
}

Str mk_pty_forum_list(const std::vector<unit_t*>& units)
{
    Str lines;
    int32_t n = 0;
    // Null entries are skipped and not counted, so the number in the heading matches the lines
    // below it.
    for (const unit_t* u : units) {
        if (!u) continue;
        if (n++ > 0) lines.append(u"\n");
        lines.append(mk_u_forum_line(*u));
    }
    return forum_block(u_row_cpp::tn(u"pc_list"), n, lines);
}

Str mk_pty_forum_sheets(const std::vector<unit_t*>& units)
{
    Str s;
    bool first = true;
    for (const unit_t* u : units) {
        if (!u) continue;
        if (!first) s.append(u"\n\n\n");
        first = false;
        s.append(mk_u_forum(*u));
    }
    return s;
}

Str mk_pty_forum(const std::vector<unit_t*>& units)
{
    Str s = mk_pty_forum_list(units);
    s.append(u"\n\n\n");
    s.append(mk_pty_forum_sheets(units));
    return s;
}

void pty_assets_forum_text(Str& out)
{
    namespace q = u_row_cpp;
    const plyr_pty_t& p = plyr_pty();
    int32_t entries = 0;
    double value = 0.0;
    // A stack counts as one entry but adds its value times its count: 20 pieces of value 0.5 give
    // 1 entry and 10.0. The bag and the members' worn items both pass through here; gold is
    // printed separately and is not part of the total.
    const auto add = [&](const itm2_t& it) {
        if (it.id == 0) return;
        ++entries;
        value += it.value() * q::shown_count(it);
    };
    for (const itm2_t& it : p.bag) add(it);
    for (const unit_t* u : p.members)
        if (u)
            for (int32_t i = 0; i < eqpts_t::n_places; ++i) add(u->eqpts.itm_at(i));
    const text2_t& item = get_text(u"item");
    const Str gp = q::tn(u"gold_piece");
    out.append_fmt(u"[h1][b]%s[/b][/h1]\n%s: %s %s, %d %s (%s: %s %s)\n\n", forum_safe(p.name), q::tn(u"pty_asset"),
                   num_to_str(p.gold, k_num_short), gp, entries, item.p.empty() ? item.n : item.p,
                   q::tn(u"total_value"), num_to_str(value, k_num_short), gp);
    out.append(mk_pty_forum_list(p.members));
}

void pty_bag_forum_text(Str& out)
{
    Str lines;
    int32_t n = 0;
    for (const itm2_t& it : plyr_pty().bag) {
        if (it.id == 0) continue;
        if (n++ > 0) lines.append(u"\n");
        lines.append(u_row_cpp::item_line(it, 1));
    }
    if (n > 0) out.append(forum_block(u_row_cpp::tn(u"pty_bag"), n, lines));
}

void pty_forum_text(Str& out)
{
    pty_assets_forum_text(out);
    // Built apart from the output because an empty bag yields no text, and then its leading blank
    // line must be left out as well.
    Str bag;
    pty_bag_forum_text(bag);
    if (!bag.empty()) {
        out.append(u"\n\n");
        out.append(bag);
    }
    out.append(u"\n\n\n");
    out.append(mk_pty_forum_sheets(plyr_pty().members));
}
