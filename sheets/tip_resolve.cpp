#include "sheets/tip_resolve.h"

#include <string>
#include <string_view>

#include "base/lua_sc.h"
#include "base/snippet.h"
#include "base/text_build.h"
#include "base/text_rec.h"
#include "base/text_shown.h"
#include "app/game_mode.h"
#include "base/live_objs.h"
#include "base/utf.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"
#include "items/bank.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/pwr_facts.h"
#include "rules/pwr_name.h"
#include "rules/pwr_scale.h"
#include "rules/skl.h"
#include "sheets/spl_slots.h"
#include "sheets/tip_hooks.h"
#include "sheets/u_sheet.h"
#include "sheets/skl_txt.h"
#include "sheets/u_sheet_secs.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/make/u_names.h"
#include "sheets/u_atk_lines.h"
#include "sheets/u_traits.h"
#include "units/powers/u_pwr_q.h"
#include "units/party/u_pty_load.h"
#include "units/make/u_roster.h"
#include "units/make/u_companions.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_xp.h"
#include "units/combat/u_atk_record.h"

namespace tip_resolve_cpp {

using sv = std::u16string_view;

// Heading colour of the "_n0" and "_in0" forms.
constexpr uint32_t n0_colour = 0xffeecc88u;


// Strips an ending from the key; true when the key had it (and is longer than it).
bool strip_ending(sv& key, sv ending)
{
    if (key.size() <= ending.size() || !key.ends_with(ending))
        return false;
    key.remove_suffix(ending.size());
    return true;
}


// Title and body of a key: globals <key> and <key><suffix>, else the record's name and the text
// the record gives for that suffix (the description, or the brief for "_b").
void key_title_and(const std::u16string& key, const char16_t* suffix, Str& title, Str& body)
{
    title = txt_by_key(key.c_str());
    std::u16string name = key + suffix;
    if (lua_get_str(name.c_str(), body))
        return;
    const text2_t& t = get_text(key);
    body = sv(suffix) == u"_b" ? t.brief() : t.desc();
}

// Presentation form of a text-key id, by the ending after its key.
struct form_t {
    const char16_t* ending;  // presentation ending
    int kind;                // 0 tip, 1 brief tip, 2 mark-up tip, 3 compact, 4 heading,
                             // 5 titled with an icon, 6 big icon, 7 description, 8 brief, 9 name
    const char16_t* body;    // body suffix of the titled forms
};

// The endings; each is distinct from the end of every other, so the order does not matter.
constexpr form_t forms[] = {
    {u"_nd", 0, nullptr},  {u"_nb", 1, nullptr},  {u"_nm", 2, nullptr}, {u"_td", 3, nullptr},
    {u"_n0", 4, nullptr},  {u"_in0", 4, nullptr}, {u"_ind", 5, u"_d"},  {u"_bnd", 6, u"_d"},
    {u"_tb", 3, u"_b"},    {u"_inb", 5, u"_b"},   {u"_bnb", 6, u"_b"},  {u"_d", 7, nullptr},
    {u"_b", 8, nullptr},   {u"_n", 9, nullptr},
};
// The form of a key without an ending: its name.
constexpr form_t plain_form{u"", 9, nullptr};

// Form of an id's key: strips its ending off the key.
const form_t& form_of(sv& key)
{
    for (const form_t& f : forms)
        if (strip_ending(key, f.ending))
            return f;
    return plain_form;
}

// Text of a key (ending stripped) in a form; the key has a text.
Str resolve_key(sv key, const form_t& f)
{
    const std::u16string k(key);
    Str title, body;
    switch (f.kind) {
    case 0: return mk_key_tip(k.c_str());
    case 1: return mk_key_tip_b(k.c_str());
    case 2: return mk_key_tip_m(k.c_str());
    case 3:
        if (!f.body)
            return mk_key_help(k.c_str());
        key_title_and(k, f.body, title, body);
        return mk_caption_body(title.c_str(), body.c_str());
    case 4: {
        Str icon = f.ending == sv(u"_in0") ? str_cat(Str(u"ico/"), key_icon_name(key)) : Str();
        return mk_heading(txt_by_key(k.c_str()).c_str(), icon.empty() ? nullptr : icon.c_str(), 3, n0_colour);
    }
    case 5:
    case 6: {
        key_title_and(k, f.body, title, body);
        // Both are needed: a lone title over an icon says nothing the caption does not.
        if (title.empty() || body.empty())
            return Str();
        if (f.kind == 6)
            return mk_big_icon_block(title.c_str(), body.c_str(), str_fmt(u"ico/%s_b", Str(key)).c_str());
        Str icon = str_cat(Str(u"ico/"), key_icon_name(key));
        return mk_title_body(title.c_str(), body.c_str(), icon.c_str(), 3);
    }
    case 7: return txt_d(k.c_str());
    case 8: return get_text(k).brief();
    default: return txt_by_key(k.c_str());
    }
}


// Text-key family ('$').
void resolve_text_key(sv v, Str& out)
{
    sv key = tip_link_key(v);
    if (key.empty()) return;
    if (key == u"gp2") {
        out = pty_funds_tip();
        return;
    }
    const form_t& form = form_of(key);
    // A key without a name has nothing to show: the key stands in, so the gap is seen and fixed.
    if (txt_by_key(std::u16string(key).c_str()).empty()) {
        out = text_shown(key);
        return;
    }
    // The description forms promise a body: say when the data has none.
    const bool promises_d = form.ending == sv(u"_nd") || form.ending == sv(u"_td");
    if (promises_d && get_text(key).desc().empty())
        text_missing_note(std::u16string(key) + u"_d");
    // Last, since out may be the id itself.
    out = resolve_key(key, form);
}

// Reads "<prefix><int>:<int>..." (count integers, each saturated); false when one is missing.
bool scan_ints(sv key, sv prefix, int32_t* n, int count)
{
    if (!key.starts_with(prefix)) return false;
    sv rest = key.substr(prefix.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (rest.empty() || rest.front() != u':') return false;
            rest.remove_prefix(1);
        }
        size_t e = 0;
        if (e < rest.size() && (rest[e] == u'-' || rest[e] == u'+')) ++e;
        while (e < rest.size() && rest[e] >= u'0' && rest[e] <= u'9') ++e;
        sv kind;
        const std::u16string num = u"x_" + std::u16string(rest.substr(0, e));
        if (!tip_split_num(num, kind, n[i])) return false;
        rest.remove_prefix(e);
    }
    return true;
}

// Spell names, one a line.
Str spl_names(const std::vector<int32_t>& ids)
{
    Str out;
    for (int32_t id : ids) {
        if (!out.empty()) out.append(u"\n");
        out.append(mk_pwr_name(id, 0));
    }
    return out;
}

// Record family ('#').
void resolve_record(sv v, Str& out)
{
    const sv key = tip_link_key(v);
    if (key.empty()) return;
    tip_hooks_t& h = tip_hooks();
    int32_t n[2] = {0, 0};
    if (key.starts_with(u"cls_spls:")) {
        if (!scan_ints(key, u"cls_spls:", n, 2)) return;
        const std::vector<int32_t> ids = tip_cls_spls(n[0], n[1]);
        const Str title = str_fmt(txt_by_key(u"li_spl_ring").c_str(), n[1]);
        const Str icon = str_fmt(u"clss/cls_%d", n[0]);
        out = mk_count_heading(title, static_cast<int32_t>(ids.size()), spl_names(ids), icon.c_str(), 3);
        return;
    }
    if (key.starts_with(u"som_spls:")) {
        if (!scan_ints(key, u"som_spls:", n, 1)) return;
        const std::vector<int32_t> ids = tip_school_spls(n[0]);
        const Str body = h.spl_list ? h.spl_list(ids) : spl_names(ids);
        out = mk_count_heading(spl_cat_rec(n[0]).n, static_cast<int32_t>(ids.size()), body, nullptr, 3);
        return;
    }
    if (key.starts_with(u"adv_cfg:")) {
        if (!scan_ints(key, u"adv_cfg:", n, 2)) return;
        out = h.save_slot_desc ? h.save_slot_desc(n[0], n[1]) : Str();
        return;
    }
    sv k = key;
    const tip_mode mode = tip_mode_of_suffix(k, 0);
    sv kind;
    int32_t num = 0;
    if (!tip_split_num(k, kind, num)) return;
    auto hook = [&](const std::function<Str(int32_t)>& f) { out = f ? f(num) : Str(); };
    if (kind == u"npc") hook(h.npc_tip);
    else if (kind == u"bus") hook(h.bus_tip);
    else if (kind == u"bus_evts") hook(h.bus_evts_tip);
    else if (kind == u"bus_sec_skls") {
        const Str body = h.bus_sec_skls_text ? h.bus_sec_skls_text(num) : Str();
        out = mk_title_body(txt_by_key(u"s_skl_2s").c_str(), body.c_str(), nullptr, 3);
    } else {
        Str text;
        if (tip_resolve_kind(text, kind, num, mode, 3)) out = std::move(text);
    }
}

// Record-by-key family ('@').
void resolve_by_key(sv v, Str& out)
{
    const sv s = v.substr(1);
    for (auto [prefix, title] : {std::pair{sv(u"hr:"), u"s_hr"}, std::pair{sv(u"hro:"), u"s_hro"}}) {
        if (!s.starts_with(prefix)) continue;
        const Str body = get_text(s.substr(prefix.size())).n;
        out = mk_title_body(txt_by_key(title).c_str(), body.c_str(), nullptr, 3);
        return;
    }
    Str text;
    if (s.starts_with(u"skl_")) {
        if (tip_resolve_kind(text, u"skl", skl_id_by_key(Str(s)), 0, 3)) out = std::move(text);
        return;
    }
    if (s.starts_with(u"cond_")) {
        sv rest = s.substr(5);
        const tip_mode mode = tip_mode_of_suffix(rest, 1);
        if (tip_resolve_kind(text, u"cond", cond_id_of(rest), mode, 3)) out = std::move(text);
        return;
    }
    const size_t us = s.find(u'_');
    if (us == sv::npos || s.substr(0, us) != u"pwr") return;
    const int32_t id = pwr_by_key(s.substr(us + 1));
    if (id != 0) out = pwr_by_id(id).act_text();
}

// Embedded id: its end (letters, digits, '_', '-', and ':' for an object id).
size_t embedded_end(sv s, size_t from)
{
    const bool obj = s[from] == u'&';
    size_t i = from + 1;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'_' || c == u'-' || (obj && c == u':');
        if (!ok) break;
    }
    return i;
}

// Depth of '^' walks: an embedded id never starts with '^', so one level is all there is.
void resolve_embedded(sv v, Str& out)
{
    Str res;
    sv s = v.substr(1);
    for (;;) {
        const size_t c = s.find(u'^');
        if (c == sv::npos) {
            res.append_view(s);
            break;
        }
        res.append_view(s.substr(0, c));
        if (c + 1 >= s.size()) break;
        const char16_t next = s[c + 1];
        if (next == u'^') {
            res.append(u"^");
            s = s.substr(c + 2);
        } else if (next == u'#' || next == u'$' || next == u'@' || next == u'&') {
            const size_t e = embedded_end(s, c + 1);
            Str part;
            tip_resolve(Str(s.substr(c + 1, e - c - 1)), part);
            res.append(part);
            s = s.substr(e);
        } else
            s = s.substr(c + 1);
    }
    out = std::move(res);
}

}  // namespace tip_resolve_cpp

int32_t& tip_width_req()
{
    static int32_t w = 0;
    return w;
}

tip_hooks_t& tip_hooks()
{
    static tip_hooks_t h;
    return h;
}

std::vector<int32_t> tip_cls_spls(int32_t cls, int32_t lv)
{
    const auto& seam = tip_hooks().cls_spl_ids;
    return seam ? seam(cls, lv) : cls_spl_ids(cls, lv);
}

std::vector<int32_t> tip_school_spls(int32_t school)
{
    const auto& seam = tip_hooks().school_spl_ids;
    return seam ? seam(school) : spls_of_school(school);
}

Str pty_funds_tip()
{
    const pty_wealth_t w = party_wealth();
    Str s = mk_key_title_body("gold_piece");
    s.append(u"<hr>");
    s.append(funds_line("pty_funds", w.gold));
    if (game_mode == gm_adv && bank().on) {
        s.append(u"\n");
        s.append(funds_line("s_bank_balance", bank().gp));
    }
    s.append(u"\n");
    s.append(funds_line("s_itms_sum_g", w.sum.value));
    s.append(u"<hr>");
    s.append(funds_line("s_total_assets", w.total));
    return s;
}

void tip_resolve(const Str& id, Str& out)
{
    namespace tr = tip_resolve_cpp;
    const tr::sv v = id.view();
    if (v.empty()) return;
    switch (v.front()) {
    case u'#': tr::resolve_record(v, out); break;
    case u'$': tr::resolve_text_key(v, out); break;
    case u'@': tr::resolve_by_key(v, out); break;
    case u'^': tr::resolve_embedded(v, out); break;
    case u'&': {
        // An object that is gone (or never registered) shows nothing: its address is no text.
        Str text;
        if (!tip_resolve_obj(v, text)) text = Str();
        out = std::move(text);
        break;
    }
    default: break;
    }
}

Str tip_resolve_new(const Str& id)
{
    Str out;
    // Plain text is not an id: nothing resolves.
    if (is_link_id(id.c_str())) tip_resolve(id, out);
    return out;
}

void tip_hook(tip_info_t& rec)
{
    Str text = !rec.own_text.empty() || !rec.text ? rec.own_text : *rec.text;
    tip_width_req() = 0;
    tip_resolve(text, text);
    if (tip_width_req() != 0) rec.width = tip_width_req();
    rec.own_text = std::move(text);
}

namespace tip_resolve_cpp {

// Reference handler: "u" a unit's shown name, "s" the site link; others stay.
bool ref_value(const Str& name, const Str& value, Str& out, void*)
{
    if (name.equals(u"u")) {
        out = u_by_key(stra_utf8(value.c_str()).c_str()).disp_name();
        return true;
    }
    if (name.equals(u"s")) {
        const auto& f = tip_hooks().site_link;
        int32_t n = 0;
        sv kind;
        const std::u16string num = u"x_" + std::u16string(value.view());
        // Until the world's sites link, or for a value that is no site id, the gap shows.
        out = f && tip_split_num(num, kind, n) ? f(n) : Str(u"ERR");
        return true;
    }
    return false;
}

}  // namespace tip_resolve_cpp

void txt_expand_refs(Str& text) { text.expand_placeholders(tip_resolve_cpp::ref_value, nullptr); }

int32_t tip_u_sect(const char16_t* kind, const unit_t& u, Str* body)
{
    using sv = std::u16string_view;
    using body_fn = int32_t (*)(const unit_t&, Str*);
    static const std::pair<const char16_t*, body_fn> bodies[] = {
        {u"u_abis", u_abis_body},   {u"u_abis_base", u_abis_base_body}, {u"u_sacts", u_sacts_body},
        {u"u_conds", u_conds_body}, {u"u_eqpts", u_eqpts_body},         {u"u_dtls", u_dtls_body},
        {u"u_skls", u_skls_body},   {u"u_feats", u_feats_body},         {u"u_skls_trn", u_skls_trn_body},
    };
    for (const auto& [k, f] : bodies)
        if (sv(kind) == k) return f(u, body);
    return sv(kind) == u"u_traits" ? u_traits_body(u, body) : 0;
}

int32_t tip_u_fig(const char16_t* kind, const unit_t& u, int32_t arg, Str& t)
{
    using sv = std::u16string_view;
    if (sv(kind) == u"u_abi") return u_abi_body(u, arg, &t);
    if (sv(kind) == u"u_hp") return u_hp_body(u, &t);
    if (sv(kind) == u"u_init") return u_init_body(u, &t);
    return 0;
}

Str tip_u_text(const char16_t* kind, const unit_t& u, int32_t a, int32_t b)
{
    using sv = std::u16string_view;
    if (sv(kind) == u"skl_usr") return skl_usr_tip(u, a);
    if (sv(kind) == u"u_fav_enms") return u_fav_enms_text(u);
    if (sv(kind) == u"u_anm_cmp") return u_anm_cmp_text(u);
    if (sv(kind) == u"u_elm_cmp") return u_elm_cmp_text(u);
    if (sv(kind) == u"lv") return mk_lv_tip(u);
    if (sv(kind) == u"u_nwpns") return nwpns_text2(u);
    if (sv(kind) == u"u_atks") return mk_u_max_atks(u);
    if (sv(kind) == u"u_atk_infos") return mk_u_atk_infos(u, a);
    if (sv(kind) == u"u_atk_info") return mk_u_atk_info(u, a, b);
    return Str();
}

void tip_hook_install()
{
    tip_set_pre_show(tip_hook);
    tip_text_resolve_set(tip_resolve_new);
    text_refs_hook_set(txt_expand_refs);
}
