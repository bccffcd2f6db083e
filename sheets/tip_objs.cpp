// Live objects named by address ('&' ids). An address read from text is never trusted: a unit is
// found among the live units, a power inside the power table, any other object only while the
// screen that wrote its id has it registered; anything else resolves to nothing.
#include <optional>
#include <utility>
#include <vector>

#include "app/tex.h"
#include "base/live_objs.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "items/itm2.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "rules/cls.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_hooks.h"
#include "sheets/tip_resolve.h"
#include "sheets/u_sheet.h"
#include "units/ui/u_itm_line.h"
#include "units/progress/u_cls.h"
#include "units/make/u_companions.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_unit.h"

namespace tip_objs_cpp {

using sv = std::u16string_view;

// Item line flags of the item lists: always the count, plus 0x80.
constexpr uint32_t itms_line_flags = 0x8000080;

// Parsed value of an '&' id: the address and up to two integers.
struct obj_ref_t {
    uintptr_t addr = 0;  // the object's address (unchecked)
    int32_t a = 0;       // first integer
    int32_t b = 0;       // second integer
};

// Reads the hexadecimal address at the start of v (an optional "0x"); advances v past it.
bool read_addr(sv& v, uintptr_t& addr)
{
    if (v.size() > 2 && v[0] == u'0' && (v[1] == u'x' || v[1] == u'X')) v.remove_prefix(2);
    size_t i = 0;
    uintptr_t x = 0;
    for (; i < v.size(); ++i) {
        const char16_t c = v[i];
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (d < 0) break;
        if (i >= sizeof(uintptr_t) * 2) return false;  // longer than any address
        x = x << 4 | static_cast<uintptr_t>(d);
    }
    if (i == 0) return false;
    v.remove_prefix(i);
    addr = x;
    return true;
}

// Reads ":<int>" (optional sign, saturated) from the start of v.
bool read_int(sv& v, int32_t& n)
{
    if (v.empty() || v.front() != u':') return false;
    v.remove_prefix(1);
    size_t i = 0;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) ++i;
    while (i < v.size() && v[i] >= u'0' && v[i] <= u'9') ++i;
    sv kind;
    std::u16string num = u"x_" + std::u16string(v.substr(0, i));
    if (!tip_split_num(num, kind, n)) return false;
    v.remove_prefix(i);
    return true;
}

// Parses the value with a number of integers; nothing when a needed integer is missing.
std::optional<obj_ref_t> parse(sv value, int ints)
{
    obj_ref_t r;
    if (!read_addr(value, r.addr)) return std::nullopt;
    if (ints >= 1 && !read_int(value, r.a)) return std::nullopt;
    if (ints >= 2 && !read_int(value, r.b)) return std::nullopt;
    return r;
}

// Power at an address: only the address of a power in the table.
const Pwr* pwr_at(uintptr_t addr)
{
    for (int32_t id = 1; id < pwr_tbl_size; ++id)
        if (pwr_exists(id) && reinterpret_cast<uintptr_t>(&pwr_by_id(id)) == addr) return &pwr_by_id(id);
    return nullptr;
}

// The item instance at an address: one a screen registered, else an equipment slot or backup
// weapon place of a live unit or a stack of the party's goods (the places the bag windows and
// sheets show).
const itm2_t* itm_at(uintptr_t addr)
{
    if (const void* p = live_find(addr, live_itm)) return static_cast<const itm2_t*>(p);
    const itm2_t* found = nullptr;
    auto look = [&found, addr](const itm2_t& it) {
        if (reinterpret_cast<uintptr_t>(&it) == addr) found = &it;
    };
    live_each(live_unit, [&look](const void* p) {
        const eqpts_t& e = static_cast<const unit_t*>(p)->eqpts;
        for (const itm2_t& it : e.eqps) look(it);
        for (const itm2_t& it : e.bk_wpns) look(it);
    });
    if (found == nullptr)
        for (const itm2_t& it : plyr_pty().goods) look(it);
    return found;
}

// Name of a text key.
Str nm(const char16_t* key) { return txt_by_key(key); }

// Non-unit objects; false when the kind is not one of them.
bool object_text(sv kind, uintptr_t addr, Str& out)
{
    auto find = [addr](int32_t k) { return live_find(addr, k); };
    if (kind == u"s") {
        const auto* s = static_cast<const Str*>(find(live_text));
        if (s) out = *s;
        return s != nullptr;
    }
    if (kind == u"pwr") {
        const Pwr* p = pwr_at(addr);
        if (!p) return false;
        out = p->act_text();
        tip_width_req() = 512;
        return true;
    }
    if (kind == u"itm") {
        const itm2_t* it = itm_at(addr);
        if (!it) return false;
        out = mk_itm_card(*it, itm_card_tip);
        tip_width_req() = -512;
        return true;
    }
    if (kind == u"itms") {
        const auto* v = static_cast<const std::vector<itm2_t>*>(find(live_itms));
        if (v) out = mk_itm_lines(*v, itms_line_flags);
        return v != nullptr;
    }
    if (kind == u"itm2s" || kind == u"itm3s" || kind == u"itmps") {
        const auto* v = static_cast<const std::vector<int32_t>*>(find(live_ints));
        if (!v) return false;
        if (kind == u"itmps") {
            out = mk_itm_tpl_lines(*v, 128);
            return true;
        }
        const auto& f = kind == u"itm2s" ? tip_hooks().itms_from_pairs : tip_hooks().itms_from_triples;
        out = f ? mk_itm_lines(f(*v), itms_line_flags) : Str();
        return true;
    }
    if (kind == u"bus_tp" || kind == u"bus_prf" || kind == u"bus_non_op" || kind == u"pc") {
        const void* o = find(kind == u"pc" ? live_npc : live_bus);
        if (!o) return false;
        const auto& f = tip_hooks().obj_text;
        // The kind is a piece of the id: the hook takes it as a terminated text.
        const std::u16string k(kind);
        out = f ? f(k.c_str(), o) : Str();
        return true;
    }
    return false;
}

// Star figures: one trailing break dropped, an empty explanation shown as pending.
void star_fix(Str& t)
{
    text_drop_last_if(t, u'\n');
    if (t.empty()) t = nm(u"s_pending");
}

// Fixed defences of the figure kinds: kind, defence index, title key.
struct def_fig_t {
    const char16_t* kind;
    int32_t def;
    const char16_t* title;
};
constexpr def_fig_t def_figs[] = {
    {u"u_ac", 1, u"s_ac"},   {u"u_save_ft", 2, u"s_save_ft"}, {u"u_save_rf", 3, u"s_save_rf"},
    {u"u_save_wl", 4, u"s_save_wl"}, {u"u_cmd", 5, u"s_cmd"}, {u"u_tc", 8, u"s_tc"}, {u"u_fc", 9, u"s_fc"},
};
// Statistic kinds: kind, statistic number, title key.
struct stat_fig_t {
    const char16_t* kind;
    int32_t stat;
    const char16_t* title;
};
constexpr stat_fig_t stat_figs[] = {
    {u"u_max_atk_m", 1, u"s_max_atk_m"}, {u"u_max_atk_r", 2, u"s_max_atk_r"}, {u"u_tatk_m", 3, u"s_tatk_m"},
    {u"u_tatk_r", 4, u"s_tatk_r"},       {u"u_spl_dc", 5, u"s_spl_dc"},       {u"u_cmb", 6, u"s_cmb"},
    {u"u_turn_ud", 7, u"s_turn_ud"},
};
// Section kinds: kind, title key, icon.
struct sect_t {
    const char16_t* kind;
    const char16_t* title;
    const char16_t* icon;
};
constexpr sect_t sects[] = {
    {u"u_abis", u"s_abis", u"ico/abis"},       {u"u_abis_base", u"s_abis_base", u"ico/abis_base"},
    {u"u_sacts", u"s_sacts", u"ico/sacts"},    {u"u_traits", u"s_traits", u"ico/traits"},
    {u"u_conds", u"s_conds", u"ico/conds"},    {u"u_eqpts", u"s_eqpts", u"ico/eqpts"},
    {u"u_dtls", u"s_dtls", u"ico/dtls"},       {u"u_skls", u"s_skls", u"ico/skls"},
    {u"u_feats", u"s_feats", u"ico/feats"},    {u"u_skls_trn", u"s_skls_trn", u"ico/skls_trn"},
};
// Star figures: kind, title key, icon (null: none).
struct star_t {
    const char16_t* kind;
    const char16_t* title;
    const char16_t* icon;
};
constexpr star_t stars[] = {
    {u"u_hp", u"s_hp", u"ico/hp"},         {u"u_spd", u"s_spd", u"ico/spd"},   {u"u_mov_f", u"s_mov_f", u"ico/mov_f"},
    {u"u_init", u"s_init", u"ico/init"},   {u"u_langs", u"s_langs", u"ico/langs"},
    {u"u_bab", u"s_bab", nullptr},         {u"u_bab_ex", u"s_bab_ex", nullptr},
};

// Unit text of the sheet.
Str sheet_text(const char16_t* kind, const unit_t& u, int32_t a = 0, int32_t b = 0)
{
    return tip_u_text(kind, u, a, b);
}

// Unit kinds besides the figure and section tables, with the integers each takes.
struct kind_ints_t {
    const char16_t* kind;
    int ints;
};
constexpr kind_ints_t named_kinds[] = {
    {u"u", 0},          {u"u_xs", 0},       {u"u_card", 0},    {u"u_face_b", 0},  {u"u_atks", 0},
    {u"clss", 0},       {u"u_fav_enms", 0}, {u"u_anm_cmp", 0}, {u"u_elm_cmp", 0}, {u"u_nwpns", 0},
    {u"lv", 0},         {u"u_atk_infos", 1}, {u"skl_usr", 1},  {u"u_pwr_uds", 1}, {u"u_skl", 1},
    {u"u_abi", 1},      {u"u_def", 1},      {u"u_atk_info", 2},
};

// Every unit kind with its integers, once.
template <class F>
void each_unit_kind(F&& f)
{
    for (const auto& k : named_kinds) f(k.kind, k.ints);
    for (const auto& d : def_figs) f(d.kind, 0);
    for (const auto& s : stat_figs) f(s.kind, 0);
    for (const auto& s : sects) f(s.kind, 0);
    for (const auto& s : stars) f(s.kind, 0);
}

// Integers a unit kind takes (0 for the plain ones, -1 for kinds that are not unit kinds).
int unit_kind_ints(sv kind)
{
    int n = -1;
    each_unit_kind([&](const char16_t* k, int ints) {
        if (kind == k) n = ints;
    });
    return n;
}

// Unit summary with "u_xs_shows" held at 14 for the call.
Str unit_card(const unit_t& u)
{
    struct keep_t {
        int32_t old = u_xs_shows;
        ~keep_t() { u_xs_shows = old; }
    } keep;
    u_xs_shows = 14;
    return tip_xs(u, u.kind == 1 ? 128u : 0u);
}

// Unit texts of a known unit kind.
Str unit_text(sv kind, const unit_t& u, const obj_ref_t& r)
{
    const std::u16string k(kind);
    if (kind == u"u") return mk_u_tip(&u);
    if (kind == u"u_xs")
        return tip_xs(u, u.kind == 1 ? 128u : 0u);
    if (kind == u"u_card") return unit_card(u);
    if (kind == u"u_face_b") {
        const Str path = u_face_path(u);
        const Str pic = img_variant_b_exists(path) ? img_variant_b(path) : path;
        return mk_face_ico(pic, 256, 0x60, Str(u"da=f"));
    }
    if (kind == u"clss") return mk_title_body(nm(u"s_cls_list").c_str(), u_cls_list_text(u, false).c_str(), nullptr, 3);
    if (kind == u"u_anm_cmp") return u_anm_cmp_text(u);
    if (kind == u"u_elm_cmp") return u_elm_cmp_text(u);
    if (kind == u"u_nwpns") {
        Str body = sheet_text(k.c_str(), u);
        body.append(u"<hr>");
        body.append(nm(u"s_nwpn_d"));
        return mk_title_body(nm(u"s_nwpns").c_str(), body.c_str(), u"ico/nwpn", 3);
    }
    if (kind == u"u_pwr_uds") {
        if (r.a != 1618) return Str();
        Str out;
        for (int32_t id : u.pwrs.opts_of(1618)) {
            if (!out.empty()) out.append(u"\n");
            out.append(mk_pwr_name(id, 0));
        }
        return out;
    }
    for (const auto& s : stars) {
        if (kind != s.kind) continue;
        Str t;
        int32_t v = 0;
        if (kind == u"u_spd" || kind == u"u_mov_f") v = u_speed_eq(u, &t);
        else if (kind == u"u_langs") v = u_langs_text(u.langs, &t);
        else if (kind == u"u_bab") v = u_bab_cls(u, &t);
        else if (kind == u"u_bab_ex") v = u_bab(u, &t);
        else v = tip_fig(s.kind, u, 0, t);
        star_fix(t);
        return mk_value_heading(nm(s.title), v, t, s.icon, 3);
    }
    if (kind == u"u_skl") {
        // The skill breakdown reader takes the id as written.
        Str t = u_skl_link_txt(str_fmt(u"&u_skl:%p:%d", static_cast<const void*>(&u), r.a));
        const int32_t v = u_skl_total(u, r.a);
        const Str ico = skl_ico_path(r.a);
        return mk_value_heading(skl_get(r.a).n, v, t, ico.c_str(), 3);
    }
    if (kind == u"u_abi") {
        if (r.a < 0 || r.a > 5) return Str();
        Str t;
        const int32_t v = tip_fig(u"u_abi", u, r.a, t);
        const Str ico = str_fmt(u"ico/abi_%d", r.a);
        return mk_value_heading(abi_txt(r.a).n, v, t, ico.c_str(), 3);
    }
    auto def_fig = [&](int32_t d, const Str& title) {
        Str t;
        const int32_t v = u_def_val(u, d, 0, &t);
        const Str ico = str_fmt(u"ico/def_%d", d);
        return mk_value_heading(title, v, t, ico.c_str(), 3);
    };
    if (kind == u"u_def") return r.a >= 0 && r.a <= 9 ? def_fig(r.a, def_kind_rec(r.a).n) : Str();
    for (const auto& d : def_figs)
        if (kind == d.kind) return def_fig(d.def, nm(d.title));
    for (const auto& s : stat_figs) {
        if (kind != s.kind) continue;
        Str t;
        const int32_t v = u_stat_explained(u, s.stat, &t);
        const Str title = str_fmt(u"%s <c=tw>%d</c>", nm(s.title), v);
        return mk_title_body(title.c_str(), t.c_str(), nullptr, 3);
    }
    for (const auto& s : sects) {
        if (kind != s.kind) continue;
        Str body;
        const int32_t n = tip_sect(s.kind, u, &body);
        if (n == 0) body = Str();
        return mk_count_heading(nm(s.title), n, body, s.icon, 3);
    }
    // "u_atks", "u_fav_enms", "lv", "skl_usr", "u_atk_infos", "u_atk_info": the sheet's texts.
    return sheet_text(k.c_str(), u, r.a, r.b);
}

}  // namespace tip_objs_cpp

int32_t tip_fig(const char16_t* kind, const unit_t& u, int32_t arg, Str& t)
{
    const auto& seam = tip_hooks().u_fig;
    return seam ? seam(kind, u, arg, t) : tip_u_fig(kind, u, arg, t);
}

Str tip_xs(const unit_t& u, uint32_t flags)
{
    const auto& seam = tip_hooks().u_xs;
    return seam ? seam(u, flags) : mk_u_sheet(u, flags);
}

int32_t tip_sect(const char16_t* kind, const unit_t& u, Str* body)
{
    const auto& seam = tip_hooks().u_sect;
    return seam ? seam(kind, u, body) : tip_u_sect(kind, u, body);
}

std::vector<std::pair<Str, int>> tip_unit_kinds()
{
    std::vector<std::pair<Str, int>> out;
    tip_objs_cpp::each_unit_kind([&](const char16_t* k, int ints) { out.emplace_back(Str(k), ints); });
    return out;
}

bool tip_resolve_obj(std::u16string_view id, Str& out)
{
    namespace to = tip_objs_cpp;
    if (id.empty() || id.front() != u'&') return false;
    const size_t colon = id.find(u':');
    if (colon == to::sv::npos || colon == 1 || colon + 1 >= id.size()) return false;
    const to::sv kind = id.substr(1, colon - 1);
    const to::sv value = id.substr(colon + 1);
    const int ints = to::unit_kind_ints(kind);
    if (ints < 0) {
        const auto r = to::parse(value, 0);
        Str text;
        if (!r || !to::object_text(kind, r->addr, text)) return false;
        out = std::move(text);
        return true;
    }
    const auto r = to::parse(value, ints);
    if (!r) return false;
    const auto* u = kind == u"clss" ? u_of_clss_link(Str(id))
                                    : static_cast<const unit_t*>(live_find(r->addr, live_unit));
    if (!u) return false;
    out = to::unit_text(kind, *u, *r);
    return true;
}
