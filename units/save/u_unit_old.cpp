// The binary unit block of the oldest saves and the power compatibility tables.
#include "units/save/u_unit_old.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "app/ani.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "items/itm_pred.h"
#include "platform/text.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/session.h"
#include "units/record/u_unit.h"
#include "units/save/u_old_bytes.h"
#include "units/save/u_pty_old.h"

namespace u_unit_old {

using u_old_bytes::reader_t;

// Gaps before the fields of a block above format 8410.
constexpr std::size_t gap_name = 7, gap_img = 6, gap_face = 7, gap_fixed = 7, gap_hp = 6, gap_pwrs = 7, gap_eqps = 8;
// The fixed block: the 35 ints after the initial ability scores.
constexpr std::size_t fixed_ints = 35;
// Equipment block: header words and the slots read (the six backup weapons follow).
constexpr std::size_t eqp_head = 4, eqp_slots = 17;
// The header word that holds the weapon set (the two before it were the part's pointers).
constexpr std::size_t eqp_head_wpn_set = 2;
// Action bar: its tag with the NUL, entries of each layout, the gap before the page and the page block.
constexpr std::string_view bar_tag{"<act_bar>\0", 10};
constexpr std::size_t bar_old_ents = 20, bar_gap_page = 14, bar_page_block = 32, bar_old_tail = 4;
// Colour of the notice about a cut file.
constexpr uint32_t cut_colour = 0xFFFF6060;

// The 35 ints of the fixed block in the record's declared order.
std::array<int32_t*, fixed_ints> fixed_fields(unit_t& u)
{
    std::array<int32_t*, fixed_ints> f{};
    std::size_t i = 0;
    for (int32_t* p : {&u.kind, &u.rank, &u.bld, &u.race, &u.cls, &u.lv}) f[i++] = p;
    for (int32_t& v : u.abis) f[i++] = &v;
    for (int32_t& v : u.abis4) f[i++] = &v;
    f[i++] = &u.hp;
    f[i++] = &u.xp;
    for (std::size_t d = 0; i < fixed_ints; ++d) f[i++] = &u.drv[d];
    return f;
}

// What the block reached: the power ids and the action bar are settled after the reading.
struct got_t {
    bool pwrs = false;             // the power count was read
    std::vector<int32_t> pwr_ids;  // the ids there
    bool bar = false;              // the action bar was cleared for reading
};

// A skip that only the later formats have.
bool gap(reader_t& r, bool gaps, std::size_t n) { return !gaps || r.skip(n); }

// The equipment block; false where the file ends (items before it are set).
bool read_eqps(reader_t& r, unit_t& u, bool old_layout)
{
    for (std::size_t i = 0; i < eqp_head; ++i) {
        int32_t w = 0;
        if (!r.i32(w)) return false;
        if (i == eqp_head_wpn_set && w >= 0 && w <= 3) u.eqpts.cur_wpn_set = w;
    }
    for (std::size_t i = 0; i < eqp_slots; ++i)
        if (!u_old_bytes::read_item(r, old_layout, u.eqpts.eqps[i])) return false;
    for (itm2_t& it : u.eqpts.bk_wpns)
        if (!u_old_bytes::read_item(r, old_layout, it)) return false;
    int32_t tail = 0;
    return r.i32(tail);
}

// One bar entry; an item chosen for "use an item" was a pointer into the old program: none kept.
bool read_bar_ent(reader_t& r, act_ent_t& e)
{
    act_ent_t got;
    if (!r.i32(got.id) || !r.i32(got.value)) return false;
    if (got.id == fid::pwr_ord_use_itm) got.value = 0;
    e = got;
    return true;
}

// The action-bar block: with its tag all 80 entries and the page, else the first 20.
bool read_bar(reader_t& r, unit_t& u, got_t& got)
{
    u_actbar_t& bar = u.act_bar;
    bar.clear_all();
    got.bar = true;
    const std::span<const uint8_t> ahead = r.rest();
    const bool tagged = ahead.size() >= bar_tag.size() && std::equal(bar_tag.begin(), bar_tag.end(), ahead.begin());
    if (!tagged) {
        for (std::size_t i = 0; i < bar_old_ents; ++i)
            if (!read_bar_ent(r, bar.ents[i])) return false;
        return r.skip(bar_old_tail);
    }
    r.skip(bar_tag.size());
    for (act_ent_t& e : bar.ents)
        if (!read_bar_ent(r, e)) return false;
    if (!r.skip(bar_gap_page)) return false;
    const uint8_t* pg = r.take(bar_page_block);
    if (!pg) return false;
    bar.page = static_cast<int8_t>(pg[0]);
    return true;
}

// The block's fields in file order; false where the file ends.
bool read_fields(reader_t& r, unit_t& u, int32_t fmt, got_t& got)
{
    const bool gaps = fmt > old_unit_fmt_default, old_layout = fmt < old_unit_fmt_current;
    if (!gap(r, gaps, gap_name) || !u_old_bytes::read_str(r, u.name)) return false;
    if (!gap(r, gaps, gap_img) || !u_old_bytes::read_str(r, u.img)) return false;
    if (!gap(r, gaps, gap_face) || !u_old_bytes::read_str(r, u.face)) return false;
    if (!gap(r, gaps, gap_fixed)) return false;
    for (int32_t* f : fixed_fields(u))
        if (!r.i32(*f)) return false;
    if (!gap(r, gaps, gap_hp) || !r.i32(u.hp) || !r.i32(u.xp)) return false;
    int32_t n = 0;
    if (!gap(r, gaps, gap_pwrs) || !r.i32(n)) return false;
    got.pwrs = true;
    // The count is not trusted for a size: the ids are read while the file holds them.
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        if (!r.i32(id)) return false;
        got.pwr_ids.push_back(id);
    }
    if (!gap(r, gaps, gap_eqps)) return false;
    return read_eqps(r, u, old_layout) && read_bar(r, u, got);
}

// The text of a file that ends early.
Str cut_text(const Str& path, std::size_t at)
{
    return str_fmt(u"The old character file %s ends early (after %d bytes): the character keeps what was read "
                   u"before that.",
                   path, static_cast<int32_t>(std::min<std::size_t>(at, INT32_MAX)));
}

// The seven weapon-group keys that were renamed, old to current.
constexpr std::pair<std::u16string_view, std::u16string_view> renamed_keys[] = {
    {u"wp_sword", u"wp_hb"}, {u"wp_hammer", u"wp_hmr"}, {u"wp_flail", u"wp_fla"}, {u"wp_spear", u"wp_spr"},
    {u"wp_xbow", u"wp_lb"},  {u"wp_thrown", u"wp_pick"}, {u"wp_unarm", u"wp_mace"},
};

std::map<int32_t, pwr_compat_t>& compat_tables()
{
    static std::map<int32_t, pwr_compat_t> t;
    return t;
}

}  // namespace u_unit_old

old_unit_read_t u_read_old(unit_t& u, std::span<const uint8_t> bytes)
{
    namespace uo = u_unit_old;
    u_old_bytes::reader_t r(bytes);
    old_unit_read_t res;
    res.fmt = u_old_bytes::read_tag(r, "<unit_", old_unit_fmt_default);
    old_pty_last_fmt = res.fmt;
    uo::got_t got;
    res.whole = uo::read_fields(r, u, res.fmt, got);
    const bool renumber = res.fmt < old_unit_fmt_current;
    if (got.pwrs) {
        u.pwrs.clear();
        for (int32_t id : got.pwr_ids) {
            const int32_t now = renumber ? pwr_compat_id(res.fmt, id) : id;
            if (now != 0) u.pwrs.add(now, false);
        }
    }
    if (got.bar && renumber)
        for (act_ent_t& e : u.act_bar.ents)
            if (e.id != 0) e.id = pwr_compat_id(res.fmt, e.id);
    res.ok = u.lv >= 1;
    // The oldest bars had no item entry: the item action was always there.
    if (renumber && !u.act_bar.has(fid::pwr_ord_use_itm, 0)) u.act_bar.add(fid::pwr_ord_use_itm, 0);
    res.at = r.at();
    return res;
}

bool u_read_old_file(unit_t& u, const Str& path, Str* said)
{
    const std::optional<std::vector<uint8_t>> bytes = file_read_all(path);
    const old_unit_read_t r = bytes ? u_read_old(u, *bytes) : old_unit_read_t{};
    if (bytes && r.whole) return r.ok;
    const Str text = bytes ? u_unit_old::cut_text(path, r.at)
                           : str_fmt(u"The old character file %s could not be read: the character is read without it.", path);
    debug_print(text);
    if (said) *said = text;
    ui_notify(text, u_unit_old::cut_colour, 0, 2);
    return bytes && r.ok;
}

std::unique_ptr<unit_t> u_old_pc_load(const Str& path)
{
    auto u = std::make_unique<unit_t>();
    if (!u_read_old_file(*u, path)) return nullptr;
    // A character file without its text: every key is missing, every upgrade runs.
    kv_doc_t none;
    u->read(none);
    return u;
}

pwr_compat_t pwr_compat_parse(const std::vector<Str>& lines)
{
    pwr_compat_t t;
    for (const Str& line : lines) {
        const std::u16string_view v = line.view();
        const std::size_t eq = v.find(u'=');
        if (eq == std::u16string_view::npos) break;
        const Str value(str_trim_view(v.substr(eq + 1)));
        const int32_t old_id = plat::to_int(value.c_str());
        if (old_id < 1) break;
        std::u16string key(str_trim_view(v.substr(0, eq)));
        for (const auto& [from, to] : u_unit_old::renamed_keys)
            if (key == from) key = to;
        t[old_id] = std::move(key);
    }
    return t;
}

const pwr_compat_t& pwr_compat_table(int32_t fmt)
{
    auto& all = u_unit_old::compat_tables();
    const auto it = all.find(fmt);
    if (it != all.end()) return it->second;
    std::vector<Str> lines;
    const Str path = str_fmt(u"%sdata/save_compatibility/pwr_ids_%d.txt", exe_dir(), fmt);
    if (!file_read_split(path, lines, fo_text | fo_unicode)) lines.clear();
    return all.emplace(fmt, pwr_compat_parse(lines)).first->second;
}

int32_t pwr_compat_id(int32_t fmt, int32_t old_id)
{
    if (old_id < 0) return 0;
    const pwr_compat_t& t = pwr_compat_table(fmt);
    const auto it = t.find(old_id);
    if (it == t.end()) return 0;
    const int32_t now = pwr_by_key_exact(it->second);
    return now < 1 ? 0 : now;
}

void pwr_compat_reset() { u_unit_old::compat_tables().clear(); }

bool pc_file_reading = false;

void unit_fix_old_items(unit_t& u)
{
    if (u.ver == 0 && (save_ver < 2 || pc_file_reading)) {
        for (itm2_t& it : u.eqpts.eqps) it.reset_legacy();
        for (itm2_t& it : u.eqpts.bk_wpns) it.reset_legacy();
    }
    if (save_ver <= 24) {
        for (itm2_t& it : u.eqpts.eqps) itm_cap_enh_old(it);
        for (itm2_t& it : u.eqpts.bk_wpns) itm_cap_enh_old(it);
    }
}
