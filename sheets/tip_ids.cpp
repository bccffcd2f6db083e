/*
 * Takes tooltip link ids apart and builds the titled texts shown for them. The link character and
 * quotes come off first, then a mode suffix, then a trailing number: "#npc_12_nd" gives
 * "npc_12_nd", then mode 5 with "npc_12", then kind "npc" and n 12. The suffix has to go before
 * the number is read, since the number reader refuses a tail that is not digits. Two record tables
 * are read from Lua once and kept for later calls.
 */
#include "sheets/tip_ids.h"

#include <array>
#include <climits>
#include <memory>

#include "base/mk_state.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "base/txt.h"

namespace tip_ids_cpp {

using sv = std::u16string_view;

// Presentation suffixes and their modes; none is the end of another, so order does not matter.
struct suffix_t {
    const char16_t* s;  // suffix
    tip_mode mode;      // its mode
};
// Each suffix starts at its underscore, so "x_nd" ends in "_nd" but not in "_d". A new entry must
// keep that, because the first match wins.
constexpr suffix_t suffixes[] = {
    {u"_n", 1},    {u"_d", 2},     {u"_d2", 3},    {u"_b", 4},    {u"_nd", 5},   {u"_nd2", 6},  {u"_nb", 7},
    {u"_nm", 8},   {u"_td", 9},    {u"_ind", 10},  {u"_bnd", 11}, {u"_td2", 12}, {u"_ind2", 13}, {u"_bnd2", 14},
    {u"_tb", 15},  {u"_inb", 16},  {u"_bnb", 17},  {u"_n0", 18},  {u"_in0", 19},
};

// Named records of a Lua text table, built on first use.
template <size_t N>
std::unique_ptr<std::array<text2_t, N>> named(const char* const (&keys)[N], const char16_t* table)
{
    // The array lives on the heap so that the record addresses put in ptrs still hold after it is
    // returned.
    auto recs = std::make_unique<std::array<text2_t, N>>();
    std::vector<text2_t*> ptrs;
    for (size_t k = 0; k < N; ++k) {
        (*recs)[k].k.assign_utf8(keys[k]);
        ptrs.push_back(&(*recs)[k]);
    }
    lua_read_text_table(table, ptrs, false);
    return recs;
}

// Title with a white figure: "%s <c=tw>(%d)</c>" or "%s <c=tw>%d</c>".
Str fig_heading(const char16_t* fmt, const Str& title, int32_t n, const Str& body, const char16_t* icon,
                int32_t level)
{
    // The title goes in as an argument, so a percent sign in it is not read as a format.
    Str t = str_fmt(fmt, title, n);
    return mk_title_body(t.c_str(), body.c_str(), icon, level);
}

}  // namespace tip_ids_cpp

bool is_link_id(const char16_t* text)
{
    if (!text) return false;
    // An empty string shows its terminator here and falls to the default.
    switch (text[0]) {
    case u'#': case u'$': case u'@': case u'&': case u'^': return true;
    default: return false;
    }
}

tip_mode tip_mode_of_suffix(std::u16string_view& key, tip_mode def)
{
    for (const auto& s : tip_ids_cpp::suffixes) {
        const std::u16string_view suf(s.s);
        // A key that is nothing but a suffix stays whole and gets def; only one suffix comes off
        // per call.
        if (key.size() > suf.size() && key.ends_with(suf)) {
            key.remove_suffix(suf.size());
            return s.mode;
        }
    }
    return def;
}

std::u16string_view tip_link_key(std::u16string_view id)
{
    // substr(1) on an empty view would throw.
    if (id.empty()) return id;
    std::u16string_view s = id.substr(1);
    if (!s.empty() && s.front() == u'"') {
        s.remove_prefix(1);
        // Without a closing quote find gives npos, and the whole rest is the key.
        return s.substr(0, s.find(u'"'));
    }
    return s.substr(0, s.find_first_of(u" >"));
}

bool tip_split_num(std::u16string_view key, std::u16string_view& kind, int32_t& n)
{
    // Splitting at the last underscore lets a kind hold underscores: "bus_sec_7" gives "bus_sec"
    // and 7. On failure kind and n keep the caller's values.
    const size_t us = key.rfind(u'_');
    if (us == std::u16string_view::npos || us == 0) return false;
    std::u16string_view num = key.substr(us + 1);
    bool neg = false;
    if (!num.empty() && (num.front() == u'+' || num.front() == u'-')) {
        neg = num.front() == u'-';
        num.remove_prefix(1);
    }
    if (num.empty()) return false;
    int64_t v = 0;
    for (char16_t c : num) {
        if (c < u'0' || c > u'9') return false;
        // Saturate: a longer run stays at the limit, so the default record answers.
        if (v <= int64_t(INT32_MAX) + 1) v = v * 10 + (c - u'0');
    }
    // The sign is applied before clamping, so "-2147483648" comes out exactly, while "99999999999"
    // becomes 2147483647.
    if (neg) v = -v;
    n = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    kind = key.substr(0, us);
    return true;
}

// The id holds the object's address, so it fits only while that object lives at the same place.
Str pwr_link_id(const Pwr& p) { return str_fmt(u"&pwr:%p", static_cast<const void*>(&p)); }
Str itm_link_id(const itm2_t& it) { return str_fmt(u"&itm:%p", static_cast<const void*>(&it)); }

const text2_t& imx_kind_rec(int32_t i)
{
    static const char* const keys[13] = {"imx_0",     "imx_magic",   "imx_mind",        "imx_phantasm", "imx_seckill",
                                         "imx_ch",    "imx_flank",   "imx_suck",        "imx_abi_dmg",  "imx_phy_abi_dmg",
                                         "imx_disease", "imx_web",   "imx_hard"};
    // Built on the first call and never reread; the array size and the bound below must change
    // together.
    static auto recs = tip_ids_cpp::named(keys, u"imxs");
    if (i < 0 || i >= 13) return none_text();
    return (*recs)[static_cast<size_t>(i)];
}

const text2_t& spl_cat_rec(int32_t i)
{
    static const char* const keys[10] = {"spl_cat_0", "som_abju", "som_conj", "som_divi", "som_ench",
                                         "som_evoc",  "som_illu", "som_necr", "som_tran", "som_univ"};
    static auto recs = tip_ids_cpp::named(keys, u"spl_cats");
    if (i < 0 || i >= 10) return none_text();
    return (*recs)[static_cast<size_t>(i)];
}

Str rec_tip(const text_t& rec, const char16_t* icon, int32_t level)
{
    return mk_title_body(rec.n.c_str(), rec.desc().c_str(), icon, level);
}

Str mk_count_heading(const Str& title, int32_t count, const Str& body, const char16_t* icon, int32_t level)
{
    return tip_ids_cpp::fig_heading(u"%s <c=tw>(%d)</c>", title, count, body, icon, level);
}

Str mk_value_heading(const Str& title, int32_t value, const Str& body, const char16_t* icon, int32_t level)
{
    return tip_ids_cpp::fig_heading(u"%s <c=tw>%d</c>", title, value, body, icon, level);
}

Str funds_line(const char* label_key, double amount)
{
    constexpr int flags = mk_v_no_icon | mk_v_no_font;
    const Str name = txt_by_akey(label_key).n;
    const Str compact = mk_gold(amount, flags);
    const Str exact = mk_gold(amount, flags | mk_v_2dec);
    return str_fmt(u"<c=ty>%s</c> <x=200>%s\t<r>%s</r>", name, compact, exact);
}

Str text_mid(std::u16string_view text, size_t start, size_t count)
{
    // substr throws for a start past the end, but a count that is too large is simply cut.
    if (start >= text.size()) return Str();
    return Str(text.substr(start, count));
}

int32_t wcs_scan_int(std::u16string_view text, std::u16string_view prefix)
{
    if (!text.starts_with(prefix)) return 0;
    std::u16string_view kind;
    int32_t n = 0;
    std::u16string_view rest = text.substr(prefix.size());
    size_t end = 0;
    if (end < rest.size() && (rest[end] == u'-' || rest[end] == u'+')) ++end;
    while (end < rest.size() && rest[end] >= u'0' && rest[end] <= u'9') ++end;
    // Reuse the saturating reader on "_<digits>".
    std::u16string num = u"x_" + std::u16string(rest.substr(0, end));
    // With prefix "lv", "lv-12abc" reads "x_-12" and gives -12. No digits gives 0, just like a
    // missing prefix or a real 0.
    return tip_split_num(num, kind, n) ? n : 0;
}

Str key_icon_name(std::u16string_view key) { return Str(key.starts_with(u"s_") ? key.substr(2) : key); }

void text_drop_last_if(Str& s, char16_t c)
{
    const auto v = s.view();
    if (!v.empty() && v.back() == c) s.erase(static_cast<int32_t>(v.size()) - 1, 1);
}
