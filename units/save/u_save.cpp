#include "units/save/u_save.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "base/kv_check.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/txt.h"
#include "base/utf.h"
#include "items/itm2.h"
#include "items/itm_sect.h"
#include "platform/fs.h"
#include "rules/cls.h"
#include "rules/field_lims.h"
#include "rules/hr.h"
#include "rules/session.h"
#include "units/make/u_gen.h"
#include "units/save/u_save_in.h"
#include "units/save/u_unit_old.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace u_save_cpp {

// Section names of the two battle statistics blocks: all battles, the previous battle.
constexpr const char* stats_sects[2] = {"btl_stats_all", "btl_stats_prv"};

// Six ints: "a,b,c,d,e,f".
Str six_text(const std::array<int32_t, 6>& v)
{
    return str_fmt(u"%d,%d,%d,%d,%d,%d", v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Reads six ints, taken only when the value holds exactly six of them.
void get_six(const kv_doc_t& doc, const char* key, std::array<int32_t, 6>& v)
{
    Str s;
    std::array<int32_t, 6> t{};
    if (doc.get_str(key, s) && str_to_ints_n(s.c_str(), 6, t.data()))
        v = t;
}

// Reads spell lists into a class's entry when the value is present and parses.
void get_spls(const kv_doc_t& doc, const StrA& key, std::map<int32_t, std::vector<std::vector<int32_t>>>& m,
              int32_t cls)
{
    Str s;
    std::vector<std::vector<int32_t>> t;
    if (doc.get_str(key.c_str(), s) && str_to_int_lists(t, s.c_str()))
        m[cls] = std::move(t);
}

// Puts the spell lists of every class of a map, under prefix + class id, ascending.
void put_spls(kv_doc_t& doc, const char* prefix, const std::map<int32_t, std::vector<std::vector<int32_t>>>& m)
{
    for (const auto& [c, lists] : m) {
        Str s;
        int_lists_append(lists, s);
        doc.put_text(stra_fmt("%s%d", prefix, c).c_str(), s);
    }
}

// Reads the action bar triples (index, id, value); bad indexes and empty ids are skipped, an
// incomplete last triple ignored.
void get_act_bar(const kv_doc_t& doc, unit_t& u)
{
    std::vector<int32_t> v;
    if (!doc.get_int_vec("act_bar", v))
        return;
    for (size_t i = 0; i + 3 <= v.size(); i += 3) {
        const int32_t at = v[i];
        if (at < 0 || at >= u_actbar_t::n_ents || v[i + 1] == 0)
            continue;
        u.act_bar.ents[static_cast<size_t>(at)] = {v[i + 1], v[i + 2]};
    }
}

// The rebuild of a unit; spl_only refreshes the uses of spells only.
void rebuild(unit_t& u, bool spl_only)
{
    const u_gen_hooks_t& h = u_gen_hooks();
    if (!hr_spl_cd) {
        // The preparation itself keeps the last complete preparation.
        if (h.auto_prep_spls)
            h.auto_prep_spls(u);
        if (h.auto_free_spls)
            h.auto_free_spls(u);
    }
    u.pwrs.refresh(std::nullopt, false, spl_only);
    u.act_bar.add_prep_spls();
}

// Holds the fields a damaged or edited save may carry far out of range to the sane ranges, so the
// rules' arithmetic on them cannot overflow (a level of -2^31 would otherwise reach lv * 3).
void hold_to_lims(unit_t& u)
{
    u.lv = lim_clamp(u.lv, 0, lim_lv);
    for (auto* abis : {&u.init_abis, &u.abis, &u.abis4})
        for (int32_t& a : *abis)
            a = lim_clamp(a, 0, lim_abi);
    u.hp = lim_clamp(u.hp, -lim_hp, lim_hp);
    u.xp = lim_clamp(u.xp, 0, lim_xp);
    // One class per level: a longer list is no unit's.
    for (auto* l : {&u.clss, &u.clss_rec})
        if (l->size() > static_cast<size_t>(lim_lv))
            l->resize(static_cast<size_t>(lim_lv));
    // Both lists pair a class with its levels; a level gained adds one to the count, and an older
    // save's upgrade derives the record and power ranks from the class list's levels.
    for (auto* l : {&u.clss, &u.clss_rec})
        for (size_t i = 1; i < l->size(); i += 2)
            (*l)[i] = lim_clamp((*l)[i], 0, lim_lv);
}

// Keys of every unit written in the current form, in the order written: a file cut short lacks
// the last of them.
constexpr const char* whole_keys[] = {
    "ver",  "name",   "img",   "face",  "bld",      "race",    "cls",          "clss",    "clss_rec", "lv",
    "init_abis", "abis", "abis4", "hp", "xp", "skl_pts", "aln",  "fami",    "fav_wpn", "anm_cmp", "bns_spls_cls",
    "drg_anc", "elm_tp", "fav_enms", "fav_enms_n", "adv_cores", "langs", "hrs", "flags", "act_bar", "act_bar_pg",
    "cur_wpn_set"};
// Keys that a unit of every version holds.
constexpr const char* any_ver_keys[] = {"ver", "name", "race", "clss", "lv"};
// Keys whose value must be one number.
constexpr const char* int_keys[] = {"ver", "race", "lv"};


}  // namespace u_save_cpp

Str u_file_problem(kv_doc_t& doc, bool old_block)
{
    namespace us = u_save_cpp;
    doc.select(nullptr);
    if (const Str* bad = kv_bad_line(doc))
        return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    Str v;
    for (const char* key : us::any_ver_keys)
        if (!old_block && !doc.get_str(key, v))
            return str_fmt(u"it has no \"%S\" key", key);
    // A number beyond 32 bits is no value a writer made: read clamped, it would be saved as another.
    for (const char* key : us::int_keys)
        if (doc.get_str(key, v) && !is_int32_number(v))
            return str_fmt(u"its \"%S\" is no 32-bit number", key);
    std::vector<int32_t> clss;
    if ((!old_block || doc.get_str("clss", v)) && !doc.get_int_vec("clss", clss))
        return Str(u"its \"clss\" is no list of numbers");
    // Item and statistics lines cut short no longer read as what they were.
    for (const char* sect : {"eqps", "bk_wpns"})
        for (const auto& [key, value] : doc.section(sect))
            if (itm2_t it; !it.from_text(value))
                return str_fmt(u"the item \"%s\" of [%S] does not read", value.left(40), sect);
    // Statistics rows are named by their keys, in older files by their numbers.
    const auto row_key = [](const Str& k) {
        return !k.empty() && std::all_of(k.view().begin(), k.view().end(), [](char16_t c) {
            return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
        });
    };
    for (const char* sect : us::stats_sects)
        for (const auto& [key, value] : doc.section(sect))
            if (!(is_whole_number(key) || row_key(key)) || !is_whole_number(value))
                return str_fmt(u"the line \"%s=%s\" of [%S] does not read", key.left(20), value.left(20), sect);
    int32_t ver = 0;
    doc.get_int("ver", ver);
    if (ver >= unit_t::cur_ver)
        for (const char* key : us::whole_keys)
            if (!doc.get_str(key, v))
                return str_fmt(u"it has no \"%S\" key: the file was cut short", key);
    return Str();
}

u_save_hooks_t& u_save_hooks()
{
    static u_save_hooks_t h;
    return h;
}

void u_btl_stats_write(const unit_t& u, kv_doc_t& doc)
{
    for (size_t b = 0; b < 2; ++b) {
        const auto& block = u.btl_stats[b];
        if (std::all_of(block.begin(), block.end(), [](int64_t n) { return n == 0; }))
            continue;
        if (!doc.out.empty())
            doc.out.append(u"\n");
        doc.put_section(u_save_cpp::stats_sects[b]);
        for (size_t i = 0; i < block.size(); ++i) {
            if (block[i] == 0)
                continue;
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf - 1, block[i]);
            *r.ptr = 0;
            doc.out.append_fmt(u"%d=%S\n", static_cast<int32_t>(i), buf);
        }
    }
}

void u_btl_stats_read(unit_t& u, const kv_doc_t& doc)
{
    for (size_t b = 0; b < 2; ++b) {
        // A block without its section keeps what it holds, as a missing key does.
        if (!doc.has_section(u_save_cpp::stats_sects[b]))
            continue;
        auto& block = u.btl_stats[b];
        block.fill(0);
        for (const auto& [key, value] : doc.section(u_save_cpp::stats_sects[b])) {
            const std::string k = utf8_from_wcs(key.view()), v = utf8_from_wcs(value.view());
            int32_t i = -1;
            int64_t n = 0;
            const auto rk = std::from_chars(k.data(), k.data() + k.size(), i);
            const auto rv = std::from_chars(v.data(), v.data() + v.size(), n);
            if (rk.ec != std::errc() || rk.ptr != k.data() + k.size() || rv.ec != std::errc() ||
                rv.ptr != v.data() + v.size())
                continue;
            if (i >= 0 && i < unit_t::n_btl_stats)
                block[static_cast<size_t>(i)] = n;
        }
    }
}

void unit_t::write(kv_doc_t& doc) const
{
    namespace us = u_save_cpp;
    doc.put_int("ver", cur_ver);
    if (!k.empty())
        doc.put_stra("k", k.c_str());
    doc.put_str("name", name);
    doc.put_str("img", img);
    doc.put_str("face", face);
    doc.put_int("bld", bld);
    doc.put_int("race", race);
    doc.put_int("cls", cls);
    doc.put_int_vec("clss", clss);
    doc.put_int_vec("clss_rec", clss_rec);
    doc.put_int("lv", lv);
    doc.put_text("init_abis", us::six_text(init_abis));
    doc.put_text("abis", us::six_text(abis));
    doc.put_text("abis4", us::six_text(abis4));
    doc.put_int("hp", hp);
    doc.put_int("xp", xp);
    pwrs.write(doc);
    u_skl_write(*this, doc);
    us::put_spls(doc, "prep_spls_", prep_spls);
    us::put_spls(doc, "last_prep_spls_", last_prep_spls);
    for (const auto& [c, ids] : free_spls)
        doc.put_int_vec(stra_fmt("free_spls_%d", c).c_str(), ids);
    doc.put_int("aln", aln);
    doc.put_int("fami", fami);
    doc.put_int("fav_wpn", fav_wpn);
    doc.put_int("anm_cmp", anm_cmp);
    doc.put_int("bns_spls_cls", bns_spls_cls);
    doc.put_int("drg_anc", drg_anc);
    doc.put_int("elm_tp", elm_tp);
    doc.put_int_vec("fav_enms", fav_enms);
    doc.put_int_vec("fav_enms_n", fav_enms_n);
    doc.put_int_vec("adv_cores", adv_cores);
    doc.put_int_vec("langs", langs);
    doc.put_int_vec("hrs", hrs);
    doc.put_int("flags", static_cast<int32_t>(flags));
    std::vector<int32_t> bar;
    for (size_t i = 0; i < act_bar.ents.size(); ++i) {
        const act_ent_t& e = act_bar.ents[i];
        if (e.id != 0)
            bar.insert(bar.end(), {static_cast<int32_t>(i), e.id, e.value});
    }
    doc.put_int_vec("act_bar", bar);
    doc.put_int("act_bar_pg", act_bar.page);
    doc.put_int("cur_wpn_set", eqpts.cur_wpn_set);
    write_item_section(doc, "eqps", eqpts.eqps);
    write_item_section(doc, "bk_wpns", eqpts.bk_wpns);
    if (const auto& f = u_save_hooks().btl_stats_write)
        f(*this, doc);
    else
        u_btl_stats_write(*this, doc);
}

void unit_t::read(kv_doc_t& doc)
{
    namespace us = u_save_cpp;
    doc.select(nullptr);
    // Without the key every upgrade runs; a value that is no number leaves the field, as for any int.
    Str s;
    if (doc.get_str("ver", s))
        doc.get_int("ver", ver);
    else
        ver = 0;
    k = StrA();
    if (doc.get_str("k", s))
        k = stra_utf8(s.c_str());
    doc.get_str("name", name);
    doc.get_str("img", img);
    doc.get_str("face", face);
    kind = 2;
    rank = 1;
    doc.get_int("bld", bld);
    doc.get_int("race", race);
    doc.get_int("cls", cls);
    doc.get_int_vec_whole("clss", clss);
    doc.get_int_vec_whole("clss_rec", clss_rec);
    doc.get_int("lv", lv);
    us::get_six(doc, "init_abis", init_abis);
    us::get_six(doc, "abis", abis);
    us::get_six(doc, "abis4", abis4);
    doc.get_int("hp", hp);
    doc.get_int("xp", xp);
    us::hold_to_lims(*this);
    if (ver < 12)
        u_save_upg::renumber_race(*this);
    pwrs.read(doc);
    u_skl_read(*this, doc);
    skl_pts = lim_clamp(skl_pts, -lim_pts, lim_pts);
    for (int32_t c : clss_spl_prep)
        us::get_spls(doc, stra_fmt("prep_spls_%d", c), prep_spls, c);
    for (int32_t c : clss_spl_prep)
        us::get_spls(doc, stra_fmt("last_prep_spls_%d", c), last_prep_spls, c);
    for (int32_t c : clss_spl_known) {
        std::vector<int32_t> t;
        if (doc.get_int_vec(stra_fmt("free_spls_%d", c).c_str(), t))
            free_spls[c] = std::move(t);
    }
    for (auto [key, field] : {std::pair{"aln", &aln}, {"fami", &fami}, {"fav_wpn", &fav_wpn}, {"anm_cmp", &anm_cmp},
                              {"bns_spls_cls", &bns_spls_cls}, {"drg_anc", &drg_anc}, {"elm_tp", &elm_tp}})
        doc.get_int(key, *field);
    doc.get_int_vec_whole("fav_enms", fav_enms);
    doc.get_int_vec_whole("fav_enms_n", fav_enms_n);
    // Both lists are kept as read: the rules count a missing step entry as one step.
    if (fav_enms.size() != fav_enms_n.size())
        debug_print(str_fmt(u"unit %s: %d favoured enemies, %d step entries (a missing entry counts one step)", name_or_unnamed(),
                            static_cast<int32_t>(fav_enms.size()), static_cast<int32_t>(fav_enms_n.size())));
    doc.get_int_vec_whole("adv_cores", adv_cores);
    doc.get_int_vec_whole("langs", langs);
    doc.get_int_vec_whole("hrs", hrs);
    int32_t fl = static_cast<int32_t>(flags);
    if (doc.get_int("flags", fl))
        flags = static_cast<uint32_t>(fl);
    us::get_act_bar(doc, *this);
    doc.get_int("act_bar_pg", act_bar.page);
    doc.get_int("cur_wpn_set", eqpts.cur_wpn_set);
    if (doc.has_section("eqps"))
        read_item_section(doc, "eqps", eqpts.eqps);
    if (doc.has_section("bk_wpns"))
        read_item_section(doc, "bk_wpns", eqpts.bk_wpns);
    if (const auto& f = u_save_hooks().btl_stats_read)
        f(*this, doc);
    else
        u_btl_stats_read(*this, doc);
    if (ver < cur_ver)
        u_save_upg::upgrade(*this);
    unit_fix_old_items(*this);
    btl.side = kind == 1 ? 1 : 0;
    recalc();
    if (game_mode == gm_arena)
        hp = drv[121];
}

Str u_legacy_path(const Str& path) { return path_set_ext(path, Str(u"u")); }

bool save_text_if_changed(const Str& text, const Str& path, int32_t enc)
{
    // The removals go with the save's set, if one is open: a failed save keeps the files.
    if (text.empty())
        return file_set_remove(path);
    const std::optional<std::string> bytes = text_encode(text.view(), enc);
    if (!bytes)
        return false;
    // Rewriting the same bytes would cost a sync and a rename and change nothing.
    if (plat::fs_file_size(path_native(path)) == static_cast<int64_t>(bytes->size())) {
        const std::optional<std::vector<uint8_t>> old = file_read_all(path);
        if (old && old->size() == bytes->size() && std::equal(old->begin(), old->end(), bytes->begin(),
                                                              [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
            return true;
    }
    return file_write_bytes(path, bytes->data(), bytes->size());
}

bool save_file(const unit_t& u, const Str& path)
{
    kv_doc_t doc;
    u.write(doc);
    // A missing folder would lose the character: it is made first.
    const Str dir = path_parent(path);
    if (!dir.empty())
        dir_ensure(dir);
    if (!save_text_if_changed(doc.out, path, fe_utf8)) {
        debug_print(str_fmt(u"%s could not be written: the file as it was stays", path));
        return false;
    }
    // The companion is read before the text file: it goes only once the new text is in place, so a
    // failed write leaves both as they were.
    const Str legacy = u_legacy_path(path);
    file_set_remove(legacy);
    return true;
}

bool save_file_id(const unit_t& u, const Str& dir, int32_t id) { return save_file(u, unit_file_path(dir, id)); }

bool load_file(unit_t& u, const Str& path)
{
    const Str legacy = u_legacy_path(path);
    const bool have_legacy = file_exists(legacy), have_text = file_exists(path);
    // Neither file: the caller's placeholder stands in for the member.
    if (!have_legacy && !have_text)
        return false;
    // The old block is tried on a scratch unit first: whether it gives a whole character decides
    // what the text must hold, and a refusal must leave the unit as it was.
    bool old_ok = false;
    if (have_legacy) {
        const std::optional<std::vector<uint8_t>> bytes = file_read_all(legacy);
        unit_t probe;
        old_ok = bytes && u_read_old(probe, *bytes).ok;
    }
    if (have_legacy && !have_text && !old_ok)
        return false;
    // The text is checked before anything is read, so a refused file leaves the unit as it was.
    kv_doc_t doc;
    if (have_text) {
        const Str why = doc.load(path, fo_bytes_utf8) ? u_file_problem(doc, old_ok) : Str(u"it cannot be read");
        if (!why.empty()) {
            debug_print(str_fmt(u"%s was refused: %s", path, why));
            return false;
        }
    }
    // The old block comes first: whatever the text file holds is newer and replaces it.
    if (have_legacy)
        u_read_old_file(u, legacy);
    u.read(doc);
    return true;
}

bool load_file_id(unit_t& u, const Str& dir, int32_t id) { return load_file(u, unit_file_path(dir, id)); }

void u_rebuild(unit_t& u) { u_save_cpp::rebuild(u, false); }

void u_rebuild_spls_only(unit_t& u)
{
    // Run as an old save needs it: the cool-down rule off, only the spells' uses refreshed.
    const int32_t keep = hr_spl_cd;
    hr_spl_cd = 0;
    u_save_cpp::rebuild(u, true);
    hr_spl_cd = keep;
}
