// Item display names, "+N" labels, rarity tags and compact tags.
#include "items/itm_name.h"

#include <array>
#include <optional>

#include "app/ani.h"
#include "app/font.h"
#include "base/lang.h"
#include "base/live_objs.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "items/chest.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/dmg.h"
#include "rules/pwr.h"

namespace itm_name {

int32_t fit_w = 0;     // name-fit width in pixels (0: off)
int32_t fit_font = 0;  // name-fit font slot
std::array<std::optional<Str>, rare_lv_count> tags;  // rarity tags by level, built on first use

// Shortens a name by the name-fit setting.
Str fit(const Str& s) { return fit_w > 0 ? txt_ellipsize(s, fit_w, fit_font) : s; }

// Word of an effect slot: its "o" text, else its name; none for 0 and 127.
Str ie_word(int32_t e)
{
    if (e == 0 || e == ie_id_to_roll) return Str();
    const ie_t& r = item_effect(e);
    return r.o.empty() ? r.n : r.o;
}

// Text of a key's name.
const Str& word(const char16_t* key) { return get_text(key).n; }

// Appends a word after a blank, when there is one.
void after(Str& out, const Str& w)
{
    if (w.empty()) return;
    out.append(u" ");
    out.append(w);
}

// Appends a word and a blank, when there is one.
void before(Str& out, const Str& w)
{
    if (w.empty()) return;
    out.append(w);
    out.append(u" ");
}

// Template has an effect that grows with the enhancement.
bool has_scaling_ie(const itm_t& tp)
{
    for (int32_t e : tp.bes)
        if (e != 0 && (item_effect(e).flags & ie_f_fixed) == 0) return true;
    return false;
}

// The name of items assembled from words, in the language's order.
Str word_name(const itm2_t& it)
{
    const itm_t& tp = it.tmpl();
    const bool small = it.id == fid::itm_tpl_itm_small_1012;
    const Str mat = itm_mat_exists(it.mat) ? itm_mat_by_id(it.mat).n : Str();
    const Str eff = ie_word(it.ies[0]);
    const Str mw = (it.flags & itm_f_mw) ? word(u"masterwork") : Str();
    const Str edged = (it.flags & itm_f_edged) ? word(u"s_edged") : Str();
    const Str cs = (it.flags & itm_f_bow_cs) ? word(u"s_bow_cs") : Str();
    const Str mg = (it.flags & itm_f_bow_mg) ? word(u"s_bow_mg") : Str();
    const Str clr = bag_clr_word(it);
    const Str state = bag_state_word(it);
    Str out;
    switch (lang_index()) {
    case 3:  // French: the noun first, its qualifiers after it
        if (it.enh != 0) out.append_fmt(u"+%d ", it.enh);
        if (small) before(out, word(u"s_small"));
        out.append(tp.n);
        if (!mat.empty()) out.append_fmt(u" en %s", mat);
        after(out, eff);
        after(out, mw);
        after(out, edged);
        after(out, cs);
        after(out, mg);
        after(out, clr);
        after(out, state);
        break;
    case 4:  // Italian: the bonus last
        if (small) before(out, word(u"s_small"));
        out.append(tp.n);
        after(out, clr);
        if (!mat.empty()) out.append_fmt(u" di %s", mat);
        after(out, eff);
        after(out, mw);
        after(out, edged);
        after(out, cs);
        after(out, mg);
        after(out, state);
        if (it.enh != 0) out.append_fmt(u" +%d", it.enh);
        break;
    default:
        if (it.enh != 0) out.append_fmt(u"+%d ", it.enh);
        before(out, eff);
        before(out, state);
        before(out, mw);
        before(out, edged);
        before(out, clr);
        if (small) before(out, word(u"s_small"));
        before(out, mat);
        before(out, cs);
        before(out, mg);
        out.append(tp.n);
        break;
    }
    return out;
}

}  // namespace itm_name

void itm_name_fit(int32_t width, int32_t font)
{
    itm_name::fit_w = width;
    itm_name::fit_font = width == 0 ? 0 : font;
}

uint32_t itm_rarity_clr(const itm2_t& it) { return rarity_info(it.rarity()).clr; }

Str rarity_tag(const itm2_t& it)
{
    const int32_t lv = it.rarity();
    if (lv <= 1 || lv >= rare_lv_count) return Str();
    std::optional<Str>& tag = itm_name::tags[static_cast<size_t>(lv)];
    if (!tag) tag = mk_c(rarity_info(lv).clr, rarity_info(lv).n);
    return *tag;
}

Str itm2_t::disp_name() const
{
    using namespace itm_name;
    const itm_t& tp = tmpl();
    // 1: a named unique item.
    if (uniq != 0 && !unique_itm(uniq).n.empty()) return mk_c(itm_rarity_clr(*this), unique_itm(uniq).n);
    // 2: trade goods stay plain.
    if (tp.t == 33) return tp.n;
    // 3: wearables show only an enhancement that changes their effects.
    if (tp.t >= 5 && tp.t <= 16) {
        Str s;
        const bool show = enh != 0 && has_scaling_ie(tp);
        if (show && lang_index() != 4) s.append_fmt(u"+%d ", enh);
        s.append(tp.n);
        if (show && lang_index() == 4) s.append_fmt(u" +%d", enh);
        return mk_c(itm_rarity_clr(*this), fit(s));
    }
    // 4: potions and scrolls.
    if (id == itm_id_potion || id == itm_id_scroll) return pwr_name();
    // 5 and 6: assembled from words, then shortened.
    const Str s = fit(word_name(*this));
    // 7: the colour.
    if (enh != 0) return mk_c(itm_rarity_clr(*this), s);
    if (is_enh()) return mk_c(rare_mw_clr, s);
    if (tp.rare >= 1 && tp.rare <= 6) return mk_c(rarity_info(tp.rare).clr, s);
    return s;
}

Str itm2_t::enh_text(bool always) const
{
    if (enh != 0) return mk_c(itm_rarity_clr(*this), str_fmt(u"+%d", enh));
    if (is_enh()) return mk_c(rare_mw_clr, Str(u"+1"));
    if (always) return mk_c(itm_rarity_clr(*this), Str(u"+0"));
    return Str();
}

Str itm2_t::pwr_name() const
{
    Str s(get_text(u"s_spl_itm_f").n);
    const Str bns = enh != 0 ? str_fmt(u"%+d", enh) : Str();
    s.replace(u"{bns}", bns.c_str(), 1);
    s.replace(u"{itm_name}", tmpl().n.c_str(), 1);
    s.replace(u"{spl_name}", pwr_by_id(pwr).n.c_str(), 1);
    s.trim();
    if (pwr_has_dmg_tp(pwr))
        s.append_fmt(u" (%s)", sub == 0 ? get_text(u"s_rd").n : dmg_type_by_id(sub).n);
    return mk_c(itm_rarity_clr(*this), itm_name::fit(s));
}

Str itm2_t::mk_tag(uint32_t f) const
{
    if ((f & (itm_tag_enh | itm_tag_ico | itm_tag_name)) == 0) return Str();
    Str out;
    if (f & itm_tag_link) out.append_fmt(u"<t=&itm:%p>", static_cast<const void*>(this));
    if ((f & itm_tag_enh) && !(f & itm_tag_name)) {
        const Str lbl = enh_text((f & itm_tag_ico) == 0);
        out.append(lbl);
        if ((f & itm_tag_ico) && !lbl.empty()) out.append(u" ");
    }
    if (f & itm_tag_ico) {
        const int32_t size = (f & itm_tag_size) != 0 ? static_cast<int32_t>(f & itm_tag_size) : 16;
        out.append_fmt(u"<ico%d='%s'>", size, icon_path(size));
        if (f & itm_tag_name) out.append(u" ");
    }
    if (f & itm_tag_name) out.append(disp_name());
    if (f & itm_tag_link) out.append(u"</t>");
    return out;
}

void itm_name_reset()
{
    for (auto& t : itm_name::tags) t.reset();
    itm_ie_skls_reset();
}

itm_name_hooks_t& itm_name_hooks()
{
    static itm_name_hooks_t h;
    return h;
}
