#include "menus/arn_save.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>

#include "app/ani.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle_ui/battle_rewards.h"
#include "items/arena/arn_state.h"
#include "items/bank.h"
#include "items/itm_sect.h"
#include "menus/pty_files.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "platform/fs.h"
#include "rules/hr.h"
#include "rules/session.h"
#include "units/save/btl_diff.h"
#include "units/party/pty_gold.h"
#include "units/party/u_pty.h"
#include "units/save/u_pty_old.h"
#include "units/save/u_save.h"
#include "units/record/unit.h"
#include "world/wld_clock.h"

namespace arn_save {

// The battle difficulty settings in force before arena_new_run changed them.
btl_diff_cfg_t& settings_aside()
{
    static btl_diff_cfg_t cfg;
    return cfg;
}

// Arena root: program folder + "saves/arena/".
Str arena_root() { return str_cat_wcs(exe_dir(), u"saves/arena/"); }

// Tells the player a text by the notice hook (font 19).
void notice(const Str& text)
{
    if (const auto& h = arn_save_hooks().notice)
        h(text, 19);
    else
        ui_notify(text, 0xFFFFFFFF, 19, 1);
}

// A party read for the run list: names and ids only, the old binary file without its arena block.
class list_party_t : public pf_party_t {
public:
    explicit list_party_t(pty_t& p) : p_(p) {}
    void write_doc(kv_doc_t& doc) override { (void)doc; }
    void read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t) override
    {
        pty_read(p_, doc, ids, pty_read_name);
    }
    int32_t format_ver() const override { return p_.ver; }
    void read_binary(const Str& folder) override
    {
        const Str path = str_cat_wcs(folder, u"my.pty");
        if (!file_exists(path))
            return;
        if (const auto bytes = file_read_all(path))
            pty_read_old(p_, *bytes, true, save_ver);
    }
    pf_unit_list_t& members() override { return list_; }

private:
    pty_t& p_;             // the party read into
    pf_unit_list_t list_;  // stays empty: no members are read
};

// Held: a value read from "arn.txt" held to a range, said when it was outside.
int32_t held(const char* key, int32_t v, int32_t lo, int32_t hi)
{
    const int32_t r = std::clamp(v, lo, hi);
    if (r != v)
        debug_print(str_fmt(u"arn.txt: %S=%d held to %d", key, v, r));
    return r;
}

// Field low bound: counters never go below 0; the seed, the level offsets and the flags may.
int32_t run_field_min(int32_t i)
{
    const StrA key(arn_run_key(i));
    return key == "seed" || key == "map_flags" ? std::numeric_limits<int32_t>::min() : 0;
}

// Sets bits: appends a one-off id for each set bit of b, in bit order.
void add_subs(std::vector<int32_t>& subs, int32_t b, int32_t first_bit, int32_t last_bit, int32_t base)
{
    for (int32_t n = first_bit; n <= last_bit; ++n)
        if ((static_cast<uint32_t>(b) >> n) & 1u)
            subs.push_back(base + n);
}

// Old upgrades: the "upds" section of a save of version 33 or below turned into upgrades and
// one-off upgrades.
void read_old_upds(const kv_doc_t& doc)
{
    arn_state_t& st = arn_state();
    for (const auto& [k, v] : doc.section("upds")) {
        std::vector<int32_t> ab;
        if (!str_to_int_list(ab, v.c_str()) || ab.size() != 2)
            continue;
        const int32_t a = held("upds", ab[0], 0, arn_upd_lv_max), b = ab[1];
        int32_t key = 0;
        if (k.scan(u"%d", &key) != 1)
            continue;
        switch (key) {
        case 1:
            st.upds[1] = a;
            // Bit 1 stood for nothing.
            add_subs(st.subs, b, 0, 0, 101);
            add_subs(st.subs, b, 2, 10, 100);
            break;
        case 2:
            st.upds[3] = a;
            for (int32_t n = 0; n <= 9; ++n)
                if ((static_cast<uint32_t>(b) >> n) & 1u) {
                    st.subs.push_back(401 + n);
                    st.upds[4] = std::max(st.upds[4], n % 5 + 1);
                }
            break;
        case 3:
            if (a > arn_upd_lv(4))
                st.upds[4] = a;
            break;
        case 4: st.upds[2] = a; break;
        default: break;
        }
    }
}

// The state read from a parsed document (already reset).
void read_doc(const kv_doc_t& doc)
{
    arn_state_t& st = arn_state();
    int32_t v = 0;
    if (doc.get_int("max_enc_minions", v))
        st.max_enc_minions = held("max_enc_minions", v, 1, std::numeric_limits<int32_t>::max());
    doc.get_int("enc_lv_float_d", st.enc_lv_float_d);
    doc.get_int("enc_lv_float_u", st.enc_lv_float_u);
    doc.get_int("enc_lv_float_boss", st.enc_lv_float_boss);
    if (doc.get_int("day", v))
        st.day = held("day", v, 1, std::numeric_limits<int32_t>::max());
    int_map_t upds;
    if (doc.get_int_map("arn_upds", upds)) {
        st.upds.clear();
        for (const auto& [k, lv] : upds)
            st.upds[k] = held("arn_upds", lv, 0, arn_upd_lv_max);
    }
    std::vector<int32_t> subs;
    if (doc.get_int_vec("arn_subs", subs))
        st.subs = subs;
    for (int32_t i = 0; i < arn_run_fields; ++i)
        if (doc.get_int(arn_run_key(i), v))
            arn_run_field(st.run, i) = held(arn_run_key(i), v, run_field_min(i), std::numeric_limits<int32_t>::max());
    if (save_ver <= 33 && doc.has_section("upds"))
        read_old_upds(doc);
    read_item_section(doc, "pre_buys", std::span<itm2_t>(st.pre_buys));
}

// The run's id taken from the last-played record when it changed (saving writes it only then).
void note_played(int32_t id) { set_last_played(id, 0, 0); }

}  // namespace arn_save

arn_save_hooks_t& arn_save_hooks()
{
    static arn_save_hooks_t hooks;
    return hooks;
}

Str arena_run_path(int32_t id) { return str_fmt(u"%s%08d", arn_save::arena_root(), id); }

Str arena_run_dir(int32_t id) { return str_cat_wcs(arena_run_path(id), u"/"); }

std::vector<int32_t> arena_run_ids()
{
    std::vector<plat::fs_entry_t> entries;
    plat::fs_list_dir(path_native(arn_save::arena_root()), entries);
    std::vector<int32_t> out;
    for (const plat::fs_entry_t& e : entries) {
        if (!e.is_dir || e.name.size() < 8)
            continue;
        int32_t n = 0;
        bool digits = true;
        for (size_t i = 0; i < 8 && digits; ++i) {
            digits = e.name[i] >= '0' && e.name[i] <= '9';
            n = n * 10 + (e.name[i] - '0');
        }
        if (digits)
            out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int32_t next_arena_id()
{
    const std::vector<int32_t> ids = arena_run_ids();
    return ids.empty() ? arena_first_id : ids.back() + 1;
}

void arena_read_party(pty_t& p, int32_t id)
{
    const int32_t ver = save_ver;
    const Str dir = arena_run_dir(id);
    read_ver_file(dir);
    arn_save::list_party_t a(p);
    read_party_file(dir, a, 1);
    save_ver = ver;
}

std::vector<arena_run_t> arena_list_runs()
{
    std::vector<arena_run_t> out;
    for (int32_t id : arena_run_ids()) {
        pty_t p;
        arena_read_party(p, id);
        out.push_back({id, p.name});
    }
    return out;
}

int32_t arena_copy_to_new(const Str& from)
{
    const int32_t id = next_arena_id();
    // A ninth digit would name a folder that the run list never finds.
    if (id > arena_last_id)
        return 0;
    const Str to = arena_run_path(id);
    dir_create_all(to);
    dir_copy(from, to, 0x1 | 0x2 | 0x8);
    return id;
}

void arena_delete_run(int32_t id) { dir_remove(arena_run_path(id), 0x1 | 0x2 | 0x4); }

void restore_arena_settings() { btl_diff_cur() = arn_save::settings_aside(); }

bool arena_new_run(int32_t flags, int32_t count)
{
    const arn_save_hooks_t& h = arn_save_hooks();
    if (next_arena_id() > arena_last_id) {
        arn_save::notice(txt_by_key(u"arn_no_run_id"));
        return false;
    }
    arn_save::settings_aside() = btl_diff_cur();
    btl_diff_apply_preset((flags & 0x100800) != 0 ? 4 : 3);
    hr_snapshot();
    if ((flags & 1) != 0) {
        if (h.settings_dlg && !h.settings_dlg()) {
            restore_arena_settings();
            return false;
        }
        hr_reset_defaults();
        if (h.hr_dlg && !h.hr_dlg(1)) {
            restore_arena_settings();
            hr_restore();
            return false;
        }
    } else {
        hr_reset_defaults();
    }
    if (!make_start_party(flags, count)) {
        restore_arena_settings();
        hr_restore();
        return false;
    }
    if (h.new_game_init)
        h.new_game_init();
    reset_arena_state();
    arn_run_reset(arn_state().run, plyr_pty().lv(), static_cast<int32_t>(plyr_pty().members.size()));
    cur_game_id = next_arena_id();
    save_arena();
    return true;
}

void load_arena(int32_t id)
{
    if (last_arn == 0) {
        arena_new_run(0, 0);
        return;
    }
    if (id == arena_id_last)
        id = last_arn;
    if (!plat::fs_is_dir(path_native(arena_run_path(id)))) {
        const std::vector<int32_t> ids = arena_run_ids();
        if (ids.empty()) {
            arena_new_run(0, 0);
            return;
        }
        id = ids.front();
    }
    cur_game_id = id;
    const Str dir = arena_run_dir(id);
    read_ver_and_vars(dir);
    read_arn_txt(dir);
    if (!load_arena_party(dir)) {
        arena_new_run(0, 0);
        arn_save::notice(txt_by_key(u"can_load_arn_save"));
        return;
    }
    bank_load(dir);
    if (save_ver <= 24 && arn_save_hooks().old_itm_repair)
        arn_save_hooks().old_itm_repair();
}

bool save_arena()
{
    if (cur_game_id == 0)
        return false;
    arn_save::note_played(cur_game_id);
    const Str dir = arena_run_dir(cur_game_id);
    dir_create_all(dir);
    write_ver_and_vars(dir);
    bool ok = write_arn_txt(dir);
    write_plyr_party(dir);
    ok = bank_save(dir) && ok;
    return ok;
}

Str arn_txt_text()
{
    const arn_state_t& st = arn_state();
    kv_doc_t doc;
    doc.put_int("max_enc_minions", st.max_enc_minions);
    doc.put_int("enc_lv_float_d", st.enc_lv_float_d);
    doc.put_int("enc_lv_float_u", st.enc_lv_float_u);
    doc.put_int("enc_lv_float_boss", st.enc_lv_float_boss);
    doc.put_int("day", st.day);
    doc.put_text("arn_upds", int_map_to_str(int_map_t(st.upds.begin(), st.upds.end())));
    Str subs;
    int_vec_append_list(st.subs, subs);
    doc.put_text("arn_subs", subs);
    arn_run_t run = st.run;
    for (int32_t i = 0; i < arn_run_fields; ++i)
        doc.put_int(arn_run_key(i), arn_run_field(run, i));
    write_item_section(doc, "pre_buys", std::span<const itm2_t>(st.pre_buys));
    return doc.out;
}

bool write_arn_txt(const Str& folder)
{
    kv_doc_t doc;
    doc.out = arn_txt_text();
    return doc.save(str_cat_wcs(folder, u"arn.txt"), fe_narrow);
}

void arn_txt_parse(const Str& text)
{
    reset_arena_state();
    kv_doc_t doc;
    doc.parse_text(text);
    arn_save::read_doc(doc);
}

bool read_arn_txt(const Str& folder)
{
    reset_arena_state();
    Str path = str_cat_wcs(folder, u"arn.txt");
    if (!file_exists(path)) {
        path = str_cat_wcs(folder, u"arn_cfg.txt");
        if (!file_exists(path))
            return true;
    }
    kv_doc_t doc;
    if (!doc.load(path, fo_bytes_utf8))
        return false;
    arn_save::read_doc(doc);
    return true;
}

bool load_arena_party(const Str& folder)
{
    old_pty_last_fmt = 0;
    if (save_ver >= 2) {
        read_plyr_party(folder, 0);
        backup_old_save(folder);
        return true;
    }
    // The oldest runs: the binary party file, then the character files "%08d.pc" from 0 upward.
    read_plyr_party(folder, 0);
    bool ok = true;
    for (int32_t i = 0; i < std::numeric_limits<int32_t>::max(); ++i) {
        const Str path = str_fmt(u"%s%08d.pc", folder, i);
        if (!file_exists(path))
            break;
        auto u = std::make_unique<unit_t>();
        if (!load_file(*u, path)) {
            ok = false;
            continue;
        }
        if (u->id <= 1000)
            u->id = u_take_pc_id();
        plyr_pty().add_owned(std::move(u));
    }
    backup_old_save(folder);
    upgrade_old(plyr_pty());
    return ok;
}

Str backup_path(const Str& folder, int32_t fmt)
{
    const Str root = str_cat_wcs(exe_dir(), u"saves/");
    const std::u16string_view f = folder.view(), r = root.view();
    if (!f.starts_with(r))
        return Str();
    return str_fmt(u"%ssaves/_bak/%d/%s", exe_dir(), fmt, Str(f.substr(r.size())));
}

void backup_old_save(const Str& folder)
{
    const int32_t fmt = old_pty_last_fmt;
    if (fmt < 8410 || fmt > 8511)
        return;
    const Str to = backup_path(folder, fmt);
    // A folder outside the program's saves has no place in the backup tree.
    if (to.empty())
        return;
    dir_create_all(to);
    dir_copy(folder, to, 0x1 | 0x2 | 0x8);
}

bool file_read_8_bytes(const Str& path, unsigned char (&out)[8])
{
    std::FILE* f = std::fopen(path_native(path).c_str(), "rb");
    if (f == nullptr)
        return false;
    const size_t n = std::fread(out, 8, 1, f);
    std::fclose(f);
    return n == 1;
}

void arn_save_bind()
{
    rwd_hooks_t& r = rwd_hooks();
    r.rep_chance = rep_chance_for;
    r.rep_add = pty_add_reputation;
    gold_hooks_t& g = gold_hooks();
    g.glory = [] { return arn_state().run.glory_pts; };
    g.glory_spend = [](int32_t n) {
        int32_t& pts = arn_state().run.glory_pts;
        pts = static_cast<int32_t>(std::max<int64_t>(int64_t{pts} - n, std::numeric_limits<int32_t>::min()));
    };
    // The oldest party files carried the arena run after the party.
    old_pty_hooks().arena_run = [](const old_arn_blk_t& blk) {
        arn_state_t& st = arn_state();
        for (int32_t i = 0; i < arn_run_fields; ++i)
            arn_run_field(st.run, i) = blk.run[static_cast<size_t>(i)];
        st.pre_buys = blk.items;
    };
}
