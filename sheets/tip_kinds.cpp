// Records by kind and number: the kinds with a builder of their own, then the kinds with a text
// record and an icon, shown in one of the presentation modes.
#include <climits>

#include "base/snippet.h"
#include "base/text_build.h"
#include "base/text_rec.h"
#include "battle/ai/btl_ai.h"
#include "items/imat.h"
#include "items/itp.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/ex_info.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "rules/urank.h"
#include "rules/vocab.h"
#include "sheets/itm_card.h"
#include "sheets/tip_hooks.h"
#include "sheets/tip_resolve.h"
#include "units/ui/u_itm_line.h"
#include "units/make/u_companions.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_skls.h"

namespace tip_kinds_cpp {

using sv = std::u16string_view;

// Heading colour of the name-alone headings.
constexpr uint32_t n0_colour = 0xffeecc88u;

// The shared record of "mon_desc" and "hr": refilled on each use.
text_t& shared_rec()
{
    static text_t rec;
    rec.clear();
    return rec;
}

// The record's text in a presentation mode; icon may be empty.
Str mode_text(const text_t& r, const Str& icon, tip_mode mode, int32_t level)
{
    // An empty record has nothing to frame.
    if (r.n.empty() && r.desc().empty() && r.desc2().empty() && r.brief().empty()) return Str();
    const char16_t* n = r.n.c_str();
    const Str big = str_cat(icon, Str(u"_b"));
    const char16_t* ico = icon.empty() ? nullptr : icon.c_str();
    switch (mode) {
    case 2: return r.desc();
    case 3: return r.desc2();
    case 4: return r.brief();
    case 5: return mk_title_body(n, r.desc().c_str(), nullptr, level);
    case 6: return mk_title_body(n, r.desc2().c_str(), nullptr, level);
    case 7: return mk_title_body(n, r.brief().c_str(), nullptr, level);
    case 9: return mk_caption_body(n, r.desc().c_str());
    case 12: return mk_caption_body(n, r.desc2().c_str());
    case 15: return mk_caption_body(n, r.brief().c_str());
    case 10: return mk_title_body(n, r.desc().c_str(), ico, level);
    case 13: return mk_title_body(n, r.desc2().c_str(), ico, level);
    case 16: return mk_title_body(n, r.brief().c_str(), ico, level);
    // The big-icon and name-alone forms are level 3 whatever was asked.
    case 11: return mk_rec_big_icon_block(r, big);
    case 14: return mk_big_icon_block(n, r.desc2().c_str(), big.c_str());
    case 17: return mk_big_icon_block(n, r.brief().c_str(), big.c_str());
    case 18: return mk_heading(n, nullptr, 3, n0_colour);
    case 19: return mk_heading(n, ico, 3, n0_colour);
    default: return r.n;
    }
}

// Kinds with a builder of their own; false when the kind is not one of them.
bool own_builder(Str& out, sv kind, int32_t n, int32_t level)
{
    tip_hooks_t& h = tip_hooks();
    auto hook = [&](const std::function<Str(int32_t)>& f) { out = f ? f(n) : Str(); };
    if (kind == u"qst") hook(h.qst_tip);
    else if (kind == u"job") hook(h.job_tip);
    else if (kind == u"fea") hook(h.fea_tip);
    else if (kind == u"wsite") hook(h.site_tip);
    else if (kind == u"itm") out = mk_ench_card(n, 3);
    else if (kind == u"mat") out = rec_tip(itm_mat_by_id(n), nullptr, level);
    else if (kind == u"mon") out = mon_desc_tip(n);
    else if (kind == u"anm_cmp") out = anm_cmp_text(n, 0);
    else if (kind == u"elm_cmp") out = elm_cmp_text(n, 0);
    else if (kind == u"pwr") out = pwr_by_id(n).act_text();
    else if (kind == u"pwr_h") out = pwr_by_id(n).body_text();
    else if (kind == u"skl") out = skl_desc_txt(n, nullptr, 0);
    else if (kind == u"skl_h") out = skl_desc_txt(n, nullptr, 0, true);
    else if (kind.starts_with(u"race_ed_")) {
        const sv digits = kind.substr(8);
        const int32_t ed = wcs_scan_int(kind, u"race_ed_");
        // Another edition number falls through to the record kinds (and is none of them).
        if (ed < 1 || ed > 15 || digits.size() > 2 || digits.find_first_not_of(u"0123456789") != sv::npos)
            return false;
        const race_t& r = race_of(n);
        out = mk_title_body(race_ed_text(ed).n.c_str(), str_vec_at(r.eds, ed).c_str(), nullptr, level);
    } else
        return false;
    return true;
}

// Record and icon of a record kind; false when the kind is not one of them.
bool record_of(sv kind, int32_t n, const text_t*& rec, Str& icon)
{
    tip_hooks_t& h = tip_hooks();
    icon = str_fmt(u"ico/%s_%d", Str(kind), n);
    if (kind == u"abi") { rec = &abi_txt(n); icon = str_fmt(u"ico/abi_%d", n); }
    else if (kind == u"def") rec = &def_kind_rec(n);
    else if (kind == u"race") rec = &race_of(n);
    else if (kind == u"cls") { rec = &cls_by_id(n); icon = str_fmt(u"clss/cls_%d", n); }
    else if (kind == u"bld") { rec = &u_bld_of(n); icon = str_fmt(u"clss/bld_%d", n); }
    else if (kind == u"usize") rec = &usize_rec(n);
    else if (kind == u"utp") rec = &u_tp_by_id(n);
    else if (kind == u"ust") rec = &u_sub_tp_text(n);
    else if (kind == u"urank") rec = &urank_by_id(n);
    else if (kind == u"dt") rec = &dmg_type_by_id(n);
    else if (kind == u"cond") { rec = &cond_by_id(n); icon = cond_icon_path(n); }
    else if (kind == u"aura") rec = &pwr_by_id(n);
    else if (kind == u"imx") rec = &imx_kind_rec(n);
    else if (kind == u"it") rec = &item_type_info(n);
    else if (kind == u"wf") rec = &wpn_flag_info(n);
    else if (kind == u"ua") rec = &u_aln_by_id(n);
    else if (kind == u"ai") rec = &ai_type_text(n);
    else if (kind == u"gd" || kind == u"bd") {
        const auto& f = kind == u"gd" ? h.gd_rec : h.bd_rec;
        rec = f ? f(n) : nullptr;
        icon = rec ? str_cat(Str(u"ico/"), rec->k) : Str();
    } else if (kind == u"fami") {
        rec = &fami_rec(n);
        icon = str_fmt(u"familiars/fami_%d", n);
        tip_width_req() = 320;
    } else if (kind == u"mon_desc") {
        const Str key = str_cat(Str(u"s_"), mon_by_id(n).dk);
        text_t& r = shared_rec();
        r.n = lua_str(key.c_str());
        Str d = lua_str(str_cat(key, Str(u"_m")).c_str());
        r.d = d.empty() ? lua_str(str_cat(key, Str(u"_d")).c_str()) : d;
        if (r.d.empty()) return true;  // known kind, nothing to show
        rec = &r;
        icon = Str(u"ico/desc");
    } else if (kind == u"hr") {
        text_t& r = shared_rec();
        hr_text_by_id(r.n, n);
        rec = &r;
    } else
        return false;
    return true;
}

}  // namespace tip_kinds_cpp

bool tip_resolve_kind(Str& out, std::u16string_view kind, int32_t n, tip_mode mode, int32_t level)
{
    namespace tk = tip_kinds_cpp;
    Str text;
    if (!tk::own_builder(text, kind, n, level)) {
        const text_t* rec = nullptr;
        Str icon;
        if (!tk::record_of(kind, n, rec, icon)) return false;
        if (rec) text = tk::mode_text(*rec, icon, mode, level);
    }
    if (text.empty()) return false;
    out = std::move(text);
    return true;
}
