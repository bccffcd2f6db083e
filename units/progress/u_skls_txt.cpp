// Skills of a unit: the save form, the breakdown and number texts, links and the description text.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/font.h"
#include "base/kv_doc.h"
#include "base/live_objs.h"
#include "base/num.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/pwr_facts.h"
#include "rules/skl.h"
#include "units/party/u_pty_skl.h"
#include "units/record/u_opts.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace u_skls_txt {

// Reads a signed whole number at pos, clamped to 32 bits; false when no digit is there.
bool read_num(std::u16string_view s, size_t& pos, int32_t& out)
{
    // Parsing runs on the copy p, so a failed read leaves both pos and out as they were;
    // read_entries and u_skl_link_txt rely on the ids and ranks they set to 0 beforehand.
    size_t p = pos;
    bool neg = false;
    if (p < s.size() && (s[p] == u'-' || s[p] == u'+')) neg = s[p++] == u'-';
    if (p >= s.size() || s[p] < u'0' || s[p] > u'9') return false;
    // The digits saturate at 2147483648, one past INT32_MAX, so that INT32_MIN can still be read
    // and long digit strings cannot overflow 64 bits. "-9999999999" becomes -2147483648 and
    // "+9999999999" becomes 2147483647.
    int64_t v = 0;
    for (; p < s.size() && s[p] >= u'0' && s[p] <= u'9'; ++p)
        v = std::min<int64_t>(v * 10 + (s[p] - u'0'), int64_t{INT32_MAX} + 1);
    v = neg ? -v : std::min<int64_t>(v, INT32_MAX);
    out = static_cast<int32_t>(v);
    pos = p;
    return true;
}

// Reads the "skls" value: "id,ranks;id;..." into the entries.
void read_entries(unit_t& u, std::u16string_view s)
{
    size_t start = 0;
    // The last piece ends at s.size(), which sets start one past it and ends the loop. "35,4;12"
    // gives skill 35 with 4 ranks and skill 12 with 0; an empty piece, as after a closing
    // semicolon, has no id and is skipped.
    while (start <= s.size()) {
        size_t end = s.find(u';', start);
        if (end == std::u16string_view::npos) end = s.size();
        const std::u16string_view piece = s.substr(start, end - start);
        size_t p = 0;
        int32_t id = 0, rks = 0;
        // A piece without an id is junk; one without ranks is a learned skill at 0.
        if (read_num(piece, p, id)) {
            if (p < piece.size() && piece[p] == u',') {
                ++p;
                read_num(piece, p, rks);
            }
            // A repeated id replaces the earlier entry, so the last one in the text counts.
            u.skls[id] = skl_ent_t{id, rks};
        }
        start = end + 1;
    }
}

}  // namespace u_skls_txt

// An entry at 0 ranks is written only when its skill has the learned flag. Other rank-0 entries
// are left out; u_skl_dflts makes the default ones again when the form is read.
void u_skl_write(const unit_t& u, kv_doc_t& doc)
{
    doc.put_int("skl_pts", u.skl_pts);
    Str s;
    for (const auto& [id, e] : u.skls) {
        if (e.rks != 0)
            s.append_fmt(u"%d,%d;", id, e.rks);
        else if (skl_get(id).flags & skl_f_learned)
            s.append_fmt(u"%d;", id);
    }
    if (s.empty()) return;
    s.drop_back(1);
    doc.put_str("skls", s);
}

// The unit's level and class must be in place before this runs, because a form without "skl_pts"
// gets points per level times (level + 3). At 4 points per level, a level 5 unit gets 4 * 8 = 32.
void u_skl_read(unit_t& u, const kv_doc_t& doc)
{
    // A damaged save may hold any level or intelligence: the product must not overflow.
    if (!doc.get_int("skl_pts", u.skl_pts))
        u.skl_pts = clamp32(int64_t{skl_pts_per_lv(u, u.cls)} * (int64_t{u.lv} + 3));
    // Entries from before the read are dropped here, so that reading into a used unit does not mix
    // two sets of skills.
    u.skls.clear();
    Str s;
    if (doc.get_str("skls", s) && !s.empty()) u_skls_txt::read_entries(u, s.view());
    // The defaults come after the stored entries, since they fill in just the skills still
    // lacking, and before the automatic spending, which then finds those entries present.
    u_skl_dflts(u);
    if (u.ver <= 0 && u.bld != -2) u_skl_auto(u);
}

const unit_t* skl_party_best(const unit_t& u, int32_t skl)
{
    const auto& seam = u_skl_hooks().party_best;
    return seam ? seam(u, skl) : pty_entry_best(u, skl);
}

int32_t u_skl_txt(const unit_t& u, int32_t skl, Str& out, bool with_rank)
{
    // For the party pseudo-unit the text and the returned total are those of the best member; when
    // there is none to name, the unit itself is used.
    const unit_t* who = skl_party_best(u, skl);
    if (!who) who = &u;
    skl_brk_t b;
    if (!u_skl_brk(*who, skl, b)) {
        out.append_fmt(u"<c=r>%s</c>", get_text(u"s_unlearned").n);
        return 0;
    }
    Str t;
    // For languages the ranks count those bought, and the rest of the list came with the unit: 5
    // languages with 2 ranks show as 2 bought and 3 initial. The heading shows the number of
    // languages, while the return value is still the breakdown's total.
    if (skl == skl_lang) {
        const int32_t n = static_cast<int32_t>(who->langs.size());
        t.append_fmt(u"<hb><c=ty>%s</c> %d</hb>", get_text(u"total_qty").n, n);
        t.append_fmt(u"%d\t%s\n", b.rks, get_text(u"s_qty_buy").n);
        t.append_fmt(u"%d\t%s\n", n - b.rks, get_text(u"s_qty_init").n);
        if (n >= 1) {
            t.append(u"<hr>");
            u_langs_text(who->langs, &t);
            t.append(u"\n");
        }
    } else {
        if (with_rank) t.append_fmt(u"<hb><c=ty>%s</c> %d</hb>", get_text(u"s_skl_rk").n, b.total());
        t.append_fmt(u"%d\t%s\n", b.rks, get_text(u"base_v").n);
        // Ranks and item level stand on separate lines but are not added together; the total takes
        // the larger one. Ranks 3, item level 7 and modifiers of +2 give 9, not 12.
        if (b.base_lv != 0) t.append_fmt(u"%d\t%s (%s)\n", b.base_lv, get_text(u"base_v").n, get_text(u"s_eqpts").n);
        t.append(b.lines);
    }
    // The closing newline goes, so the caller decides the spacing; skl_desc_txt adds its own after
    // this text.
    if (!t.empty()) t.drop_back(1);
    out.append(t);
    return b.total();
}

Str u_skl_total_txt(const skl_brk_t& brk, int32_t flags)
{
    // Without flag 0x8 the item level is ignored, so the number can be lower than brk.total().
    // Ranks 3, item level 7 and modifiers of +2 print 5 with flags 0x2 but 9 with 0xA.
    const int32_t base = (flags & 0x8) ? std::max(brk.rks, brk.base_lv) : brk.rks;
    Str out;
    if (flags & 0x2) out.append_fmt(u"%d", base + brk.mods);
    // The sign of the modifiers is always printed, which separates the two numbers. With flags 0xE
    // the example of ranks 3, item level 7 and +2 reads "9 (7+2)"; without 0x2 the brackets are
    // left off.
    if (flags & 0x4) {
        const char16_t cb = base <= 0 ? u'a' : u'u';
        const char16_t cm = brk.mods > 0 ? u'g' : brk.mods < 0 ? u'r' : u'w';
        const Str part = str_fmt(u"<c=%c>%d</c><c=%c>%+d</c>", cb, base, cm, brk.mods);
        if (flags & 0x2)
            out.append_fmt(u" <c=a>(%s)</c>", part);
        else
            out.append(part);
    }
    return out;
}

Str mk_u_skl_val(const unit_t& u, int32_t skl)
{
    skl_brk_t b;
    if (!u_skl_brk(u, skl, b)) return Str();
    return str_fmt(u"<c=tw f=b3>%d</c>", b.total());
}

Str mk_u_skl_link(const unit_t& u, int32_t skl, int32_t flags)
{
    skl_brk_t b;
    if (!u_skl_brk(u, skl, b)) return Str();
    // The link holds the unit's address and the skill id. The id has to stay the last field,
    // because u_skl_link_txt splits the link at its last colon.
    return str_fmt(u"<t=&u_skl:%p:%d>%s</t>", static_cast<const void*>(&u), skl, u_skl_total_txt(b, flags));
}

Str u_skl_link_txt(const Str& link)
{
    const std::u16string_view id = link.view();
    // The search runs from the end because the prefix "&u_skl:" contains a colon of its own.
    const size_t colon = id.rfind(u':');
    if (colon == std::u16string_view::npos) return Str();
    // The address in the link may belong to a unit that is gone, so it is looked up among the live
    // units before anything is read through it.
    const auto* u = static_cast<const unit_t*>(live_find_link(id.substr(0, colon), u"&u_skl:", live_unit));
    size_t p = colon + 1;
    int32_t skl = 0;
    // The number must reach the end of the link, so an id followed by other characters gives an
    // empty text.
    if (!u || !u_skls_txt::read_num(id, p, skl) || p != id.size()) return Str();
    Str out;
    u_skl_txt(*u, skl, out, true);
    return out;
}

Str skl_desc_txt(int32_t id, const unit_t* u, int32_t flags, bool force_desc)
{
    if (id == 0) return Str();
    const skl_t& s = skl_get(id);
    const Str ico = skl_ico_path(id);
    Str out = mk_heading(s.n.c_str(), ico.c_str(), 1, 0xFFEECC88);
    const Str brief = skl_brief(id);
    out.append(brief);
    // The attack pseudo-skill ends here, with heading and brief but no breakdown or information
    // text.
    if (id == skl_atk) return out;
    out.append(u"<hr>");
    if (u) {
        u_skl_txt(*u, id, out, true);
        out.append(u"\n");
    }
    out.append(u"\n");
    out.append(skl_info_txt(id));
    // A skill without a brief of its own shows its description under the title already.
    if ((force_desc || ((flags & 2) && show_skl_desc)) && s.desc() != brief) {
        out.append(u"\n<hr>");
        out.append(s.desc());
    }
    return out;
}

Str mk_skl_link_c(int32_t id, int32_t cls, const unit_t* u, int32_t size, int32_t width, int32_t font)
{
    uint32_t col = 0xFFF8F8EE;
    // With both a class and a unit, that class and the unit's race decide, not the unit's other
    // classes. A class alone is checked by its own list, a unit alone by its race and all its
    // classes. With neither, the neutral colour stays.
    if (cls != 0 || u) {
        bool is_cls;
        if (cls != 0 && u)
            is_cls = skl_is_cls_skl_of(cls, u->race, id);
        else if (cls != 0)
            is_cls = skl_in_list(cls_by_id(cls).cls_skls, id);
        else
            is_cls = skl_is_cls_skl(*u, id);
        col = is_cls ? 0xFF66EE99 : 0xFFEE9911;
    }
    Str name = skl_get(id).n;
    // The name is shortened before it goes into the mark-up, so the tags neither count towards the
    // width nor get cut. A width of 0 or less keeps the full name.
    if (width > 0) name = txt_ellipsize(name, width, font);
    return str_fmt(u"<t=#skl_%d tk=skl_%d><ico%d=%s> <c=#%08x>%s</c></t>", id, id, size, skl_ico_path(id), col, name);
}

void u_skls_txt_bind()
{
    cls_hooks().expand_skl_grps = [](std::vector<int32_t>& l) { skl_expand_grps(l, false); };
    pwr_svc().skl_name = [](int32_t s) { return skl_get(s).n; };
    hr_hooks().skl_name = [](int32_t s) { return skl_get(s).n; };
    hr_hooks().skl_icon = [](int32_t s) { return skl_ico_path(s); };
}
