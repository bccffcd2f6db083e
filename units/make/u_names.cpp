/*
 * Turns a unit's record into strings of inline mark-up, from single icons up to full tooltips;
 * nothing is drawn here. Small pieces nest into larger ones: an escaped name gets its side colour,
 * a name line with hit points starts a tooltip, and a face icon can carry that tooltip in a quoted
 * attribute, so quotes are stripped on the way in. Two pieces of shared state, the hook set and
 * the face border colour, are read at each call, so a change affects only text built afterwards.
 * Several links embed the unit's address, which ties such text to that unit's lifetime.
 */
#include "units/make/u_names.h"

#include <algorithm>
#include <climits>

#include "base/snippet.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "rules/urank.h"
#include "units/make/u_pics.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace u_names {

// Derived block entries the senses calculation fills: low-light vision, darkvision range.
constexpr int32_t drv_low_light = 3;
constexpr int32_t drv_dark_vis = 4;
// Hit-point colours: at the maximum, below it, at three quarters, at half; temporary points.
constexpr uint32_t hp_full = 0xFFF8F8EE, hp_below = 0xFFEEDD33, hp_3q = 0xFFEE9911, hp_half = 0xFFEE3366,
                   hp_tmp = 0xFF6699EE;

// Dark vision: a darkvision range, or a power that gives one.
bool dark_vision(const unit_t& u)
{
    if (u.drv[drv_dark_vis] > 0) return true;
    // Walks the whole id range, so every power id between the two ends counts as darkvision; a new
    // id placed inside it would count too.
    for (int32_t p = fid::pwr_dv_6; p <= fid::pwr_dv_60; ++p)
        if (u.pwrs.has(p)) return true;
    return false;
}

// Low light: low-light vision by the senses or by its powers.
bool low_light(const unit_t& u)
{
    return u.drv[drv_low_light] != 0 || u.pwrs.has(fid::pwr_low_light) || u.pwrs.has(fid::pwr_low_light_2);
}

// Known real: identified by the player and not a placeholder.
bool known_real(const unit_t& u) { return u.u_is_known() && !is_placeholder(&u); }

// Kind line: through the hook, else the creature type link.
Str kind_line(const unit_t& u, uint32_t flags)
{
    // The hook is tested on every call because it may be filled late, and calling an empty
    // std::function throws.
    if (const auto& h = u_names_hooks().kind_line) return h(u, flags);
    return mk_u_tp(u.creature_tp());
}

// Level and kind line: through the hook, else the level mark and the class names.
Str lv_kind_line(const unit_t& u, uint32_t flags, int32_t lv)
{
    if (const auto& h = u_names_hooks().lv_kind_line) return h(u, flags, lv);
    Str s = str_fmt(u"<b>%s</b>", mk_u_lv_mark(u));
    // The reference level shows only when it is above the unit's own: level 3 towards 5 adds
    // "(5)", while a reference of 0 adds nothing to a level 3 unit.
    if (u.lv < lv) s.append_fmt(u"(%d)", lv);
    s.append(u" ");
    Str clss;
    for (int32_t c : u.cls_ids()) {
        // Ids of zero or less and classes without a name are skipped before the separator is
        // added, so no stray "/" appears.
        if (c <= 0 || cls_by_id(c).n.empty()) continue;
        if (!clss.empty()) clss.append(u"/");
        clss.append(cls_by_id(c).n);
    }
    // A unit left with no named class shows its kind line instead.
    s.append(clss.empty() ? kind_line(u, flags) : clss);
    return s;
}

// Text name: a text record's name by key.
Str tn(const char16_t* key) { return get_text(key).n; }

}  // namespace u_names

u_names_hooks_t& u_names_hooks()
{
    // Built on the first call, so code that fills a hook during static initialisation still finds
    // a constructed set.
    static u_names_hooks_t h;
    return h;
}

Str u_face_bdr_c;

uint32_t side_color(int32_t side)
{
    static constexpr uint32_t cols[4] = {0xff3399ee, 0xffee3366, 0xff66ee99, 0xfff8f8ee};
    return side >= 0 && side <= 3 ? cols[side] : cols[0];
}

uint32_t u_side_colour(const unit_t& u)
{
    // This palette differs from side_color: side 2 is red here but green there, so the two are not
    // interchangeable.
    const int32_t s = u.btl.side;
    return s == 0 ? 0xFF33CC66u : s == 3 ? 0xFF808080u : 0xFFEE3366u;
}

// The name goes in as it stands; one read from a save has to pass through u_name_esc first.
Str mk_side_name(int32_t side, const Str& name) { return str_fmt(u"<c=#%08x>%s</c>", side_color(side), name); }

Str u_name_esc(const Str& name)
{
    // Escaping comes first and the loop then swaps one character for one, so the reserved length
    // is enough. For example, "Bo{x}" comes out as "Bo(x)".
    Str s = mk_escape(name.view());
    Str out;
    out.reserve(s.len());
    for (char16_t c : s.view()) {
        // Texts pick among "{a|b}" and expand "{k=v}": braces of a name must not take part.
        if (c == u'{') out.push_back(u'(');
        else if (c == u'}') out.push_back(u')');
        // A double quote would end the quoted tooltips that carry names.
        else if (c == u'"') out.push_back(u'\u201D');
        else out.push_back(c);
    }
    return out;
}

Str u_face_path_safe(const unit_t& u)
{
    const Str path = u_face_path(u);
    Str out;
    for (char16_t c : path.view())
        if (c != u'\'' && c != u'>' && c != u'"') out.push_back(c);
    return out;
}

Str mk_u_face(const unit_t& u, int32_t size, uint32_t flags, const Str& title, const Str& extra, const Str& tip)
{
    Str s = str_fmt(u"<ico%d='%s' bdr=ico/u_face_bdr_%d", size, u_face_path_safe(u), size);
    if (!u_face_bdr_c.empty()) s.append_fmt(u" bdr_c=%s", u_face_bdr_c);
    if (!(flags & uf_no_tip)) {
        if (!tip.empty()) {
            // Inside the quotes a double quote of the tip would end the tooltip early.
            Str t = tip;
            t.remove_chars(u"\"");
            s.append_fmt(u" t=\"%s\"", t);
        } else if (!title.empty()) {
            // Quotes are removed after title and body are joined, so one pass covers both,
            // including any quoted attributes inside the nested tooltip.
            Str body = str_fmt(u"<f=b+ c=y hr=b>%s</f>%s", title, mk_u_tip(&u));
            body.remove_chars(u"\"");
            s.append_fmt(u" t=\"%s\"", body);
        } else {
            // The text holds the unit's address, not a copy, so it is meaningful only while the
            // unit stays alive at that address.
            s.append_fmt(u" t=&u:%p", static_cast<const void*>(&u));
        }
    }
    // With both label flags set, the top one wins.
    if (flags & uf_la_top) s.append(u" la=t");
    else if (flags & uf_la_bot) s.append(u" la=b");
    // The separating blank is added here, so extra is passed without one.
    if (!extra.empty()) s.append_fmt(u" %s", extra);
    s.append(u">");
    return s;
}

Str mk_u_face_fl(const unit_t& u, uint32_t flags, const Str& title, const Str& extra, const Str& tip)
{
    // The same flags word supplies both the size bits and the tooltip and label flags.
    return mk_u_face(u, ico_size_for(static_cast<int>(flags), 32), flags, title, extra, tip);
}

Str mk_face_ico(const Str& path, int32_t size, uint32_t flags, const Str& extra)
{
    Str s = str_fmt(u"<ico%d='%s' uh", size, path);
    if (flags & fi_bg) s.append_fmt(u" bg=ico/u_face_bg_%d", size);
    if (flags & fi_bdr) s.append_fmt(u" bdr=ico/u_face_bdr_%d", size);
    if (!extra.empty()) s.append_fmt(u" %s", extra);
    s.append(u">");
    return s;
}

Str mk_free_face(int32_t size)
{
    Str n = u_names::tn(u"s_u_free");
    n.remove_chars(u"\"");
    return str_fmt(u"<ico%d=ico/u_face_free bdr=ico/u_face_bdr_%d t=\"%s\">", size, size, n);
}

Str mk_u_link(const unit_t& u)
{
    return str_fmt(u"<t=&u:%p><ico='%s' bdr=ico/u_face_bdr><c=#%08x>%s</c></t>", static_cast<const void*>(&u),
                   u_face_path_safe(u), side_color(u.btl.side), u_name_esc(u.name_or_unnamed()));
}

Str mk_u_link_lv(const unit_t& u) { return str_fmt(u"%s <ico=ico/lv><b>%d</b>", mk_u_link(u), u.lv); }

Str mk_u_lv_mark(const unit_t& u)
{
    Str s(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv>");
    if (u.kind == 2) {
        s.append_fmt(u"<t=&lv:%p>%d", static_cast<const void*>(&u), u.lv);
        // Only a positive race adjustment is shown: level 3 with an adjustment of 2 reads "3+2".
        const int32_t adj = race_lv_adj_eff(race_by_id(u.race));
        if (adj > 0) s.append_fmt(u"<c=y>+%d</c>", adj);
        s.append(u"</t>");
    } else {
        s.append_fmt(u"<t=$s_pc_lv>%d</t>", u.lv);
    }
    return s;
}

Str mk_u_name(const unit_t& u, uint32_t flags)
{
    if (const auto& h = u_names_hooks().npc_name) {
        // A non-empty answer is returned untouched, so the flags and the side colour have no
        // effect on it.
        Str f = h(u);
        if (!f.empty()) return f;
    }
    Str s = str_fmt(u"<c=#%08x%s>%s</c>", side_color(u.btl.side), (flags & un_bold) ? u" b" : u"",
                    u_name_esc(u.name_or_unnamed()));
    // A unit the player has not identified stops at its name, which keeps its level and kind
    // hidden whatever the flags ask.
    if (flags == 0 || !u_names::known_real(u)) return s;
    if (flags & un_lv) s.append_fmt(u"%s<b>%s</b>", (flags & un_lv_blank) ? u" " : u"\n", mk_u_lv_mark(u));
    if (flags & un_kind) s.append_fmt(u" %s", u_names::kind_line(u, flags));
    return s;
}

Str mk_u_name_desc(const unit_t& u, int32_t lv)
{
    Str s = mk_u_name(u, un_bold);
    // Only placeholders lose the second line; unlike mk_u_tip, this does not ask whether the
    // player knows the unit.
    if (!is_placeholder(&u)) s.append_fmt(u"\n%s", u_names::lv_kind_line(u, 0, lv));
    return s;
}

Str mk_u_name_desc0(const unit_t& u) { return mk_u_name_desc(u, 0); }

Str mk_u_hp_txt(const unit_t& u, int32_t parts)
{
    using namespace u_names;
    const int32_t m = u.drv[drv_max_hp];
    // Current points include the temporary ones. The sum is taken in 64 bits and clamped, so
    // extreme values cannot wrap.
    const int64_t c64 = int64_t{u.hp} + u.tmp_hp;
    const int32_t c = static_cast<int32_t>(std::clamp<int64_t>(c64, INT32_MIN, INT32_MAX));
    Str s;
    if ((parts & 1) && u.tmp_hp > 0) s.append_fmt(u"<c=#%08x>%d</c><c=a>/</c>", hp_tmp, u.tmp_hp);
    if (parts & 2) {
        // Tested from the lowest band up, with integer division. For a maximum of 30, up to 15 is
        // the half colour, 16 to 22 the three-quarter colour, 23 to 29 the below colour, and 30 or
        // more the full one.
        const uint32_t col = c <= m / 2                           ? hp_half
                             : int64_t{c} <= int64_t{m} * 3 / 4 ? hp_3q
                             : c < m                            ? hp_below
                                                                : hp_full;
        s.append_fmt(u"<c=#%08x>%d</c>", col, c);
    }
    if (parts & 4) {
        // The slash belongs between current and maximum, so it needs both parts. With 20 points, 5
        // temporary and a maximum of 30, parts 7 gives "5/25/30".
        if (parts & 2) s.append(u"<c=a>/</c>");
        s.append_fmt(u"<c=w>%d</c>", m);
    }
    return s;
}

Str mk_u_tip_name(const unit_t* u)
{
    if (u == nullptr) return str_fmt(u"<b><c=r>%s</c></b>", u_names::tn(u"unknown_creature"));
    if (!u_names::known_real(*u)) return str_fmt(u"<b>%s</b>", u->disp_name());
    // The bold tag opened here stays open across the summoner text and is closed at the end.
    Str s = str_fmt(u"<b>%s (%s)", u->disp_name(), mk_u_hp_txt(*u, 7));
    if (const unit_t* o = u->btl.sum.summoner) {
        const char16_t* key = u->btl.sum.pwr == fid::pwr_anm_cmp ? u"s_owner" : u"s_summoner";
        s.append_fmt(u" - <c=y>%s: </c>%s", u_names::tn(key), o->disp_name());
    }
    s.append(u"</b>");
    return s;
}

Str mk_u_tip(const unit_t* u)
{
    Str s = mk_u_tip_name(u);
    // Reference level 0 asks for the line without a comparison to another level.
    if (u != nullptr && u_names::known_real(*u)) s.append_fmt(u"\n%s", u_names::lv_kind_line(*u, 0, 0));
    return s;
}

Str mk_u_tip_conds(const unit_t* u, uint32_t flags)
{
    Str s = mk_u_tip(u);
    if (u != nullptr && (flags & ut_conds)) {
        const auto& h = u_names_hooks().conds_text;
        const Str c = h ? h(*u) : Str();
        if (!c.empty()) s.append_fmt(u"<hr>%s", c);
    }
    return s;
}

void mk_u_size_icons(const unit_t& u, Str& out, bool vision)
{
    mk_u_size_ico(out, u.size());
    // Ranks 0 and 1 get no icon.
    if (u.rank != 0 && u.rank != 1) out.append_fmt(u"<ico=ico/urank_%d t=#urank_%d_ind>", u.rank, u.rank);
    if (vision) {
        if (u_names::dark_vision(u)) out.append(u"<ico=ico/vis_0 t=$s_darkvision_nd>");
        // Both low-light variants share one picture; the second power changes only the tooltip.
        if (u_names::low_light(u))
            out.append(u.pwrs.has(fid::pwr_low_light_2) ? u"<ico=ico/vis_2 t=$s_low_lit_vis_4_nd>"
                                                        : u"<ico=ico/vis_2 t=$s_low_light_vision_nd>");
    }
    u_hr_note(u.hrs, out);
}

void mk_u_size_ico(Str& out, int32_t size)
{
    if (size != 0 && size != 5) out.append_fmt(u"<ico=ico/u_sz_%d t=#usize_%d_ind>", size, size);
}

Str mk_u_sub_tps(const std::vector<int32_t>& ids)
{
    Str s;
    for (int32_t id : ids) s.append_fmt(u"<t=#ust_%d_nd tk=ust_%d>%s</t>%s", id, id, u_sub_tp_text(id).n, u", ");
    // Each entry ends in ", ", so the last two characters are cut. The empty test matters because
    // an empty list leaves nothing to cut.
    if (!s.empty()) s.erase(s.len() - 2, 2);
    return s;
}

Str mk_u_tp(int32_t id) { return str_fmt(u"<t=#utp_%d_nd tk=utp_%d tw=-800>%s</t>", id, id, u_tp_by_id(id).n); }

Str mk_urank(int32_t rank, uint32_t flags)
{
    // Rank 1 returns nothing even with ur_blank, so a caller can append the result without leaving
    // a stray blank.
    if (rank == 1) return Str();
    const urank_t& r = urank_by_id(rank);
    return str_fmt(u"%s<c=#%08x t=#urank_%d_ind>%s</c>", (flags & ur_blank) ? u" " : u"", r.color, rank, r.n);
}

Str mk_cls_lv(int32_t cls, int32_t lv)
{
    return str_fmt(u"<ico=ico/lv><b>%d</b>\t<ico=clss/cls_%d>%s", lv, cls, cls_by_id(cls).n);
}

Str mk_bold_int(int32_t n) { return str_fmt(u"<b>%d</b>", n); }

Str mk_cls_ico(int32_t cls) { return str_fmt(u"<ico=clss/cls_%d>", cls); }

Str mk_ico24_path(const Str& path) { return str_fmt(u"<ico24=%s>", path); }

// The null test must stay first, so that is_placeholder is reached only with a unit.
bool u_is_real(const unit_t* u) { return u != nullptr && !is_placeholder(u); }
