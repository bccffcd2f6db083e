#include "menus/arn_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/ani.h"
#include "base/kv_check.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_diff_dlg.h"
#include "items/arena/arn_state.h"
#include "rules/enc.h"
#include "items/bank.h"
#include "items/itm_sect.h"
#include "menus/adv_files.h"
#include "menus/arn_wave.h"
#include "menus/pty_files.h"
#include "menus/roster_files.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "platform/fs.h"
#include "rules/hr.h"
#include "rules/session.h"
#include "sheets/hr_dlg.h"
#include "units/save/u_battle_difficulty.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/save/u_pty_old.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"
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
void notice(const Str& text) { arn_notice(text, 19); }

// The problems found by the last read of "arn.txt" (values held, lines that do not read).
std::vector<Str>& read_problems()
{
    static std::vector<Str> p;
    return p;
}

// Held: a value read from "arn.txt" held to a range; one outside is a problem of the file.
int32_t held(const char* key, int32_t v, int32_t lo, int32_t hi)
{
    const int32_t r = std::clamp(v, lo, hi);
    if (r != v) {
        debug_print(str_fmt(u"arn.txt: %S=%d held to %d", key, v, r));
        read_problems().push_back(str_fmt(u"%S=%d is out of range", key, v));
    }
    return r;
}

// Field low bound: counters never go below 0; the seed and the flags may (the won-encounter mask
// is read as a mask).
int32_t run_field_min(int32_t i)
{
    const StrA key(arn_run_key(i));
    return key == "seed" || key == "map_flags" ? std::numeric_limits<int32_t>::min() : 0;
}

// Mask: a 32-bit mask written signed or unsigned; false when the text is no such number.
bool read_mask(const Str& text, int32_t& out)
{
    if (!is_whole_number(text) || text.view().size() > 12)
        return false;
    std::string digits;
    for (char16_t c : text.view())
        digits += static_cast<char>(c);
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max())
        return false;
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

// Arena text problem: why "arn.txt" is no whole file of the writer ("" when it is): its bytes, a
// line that is no key=value line, in the current version a key of the writer missing, or a number
// that does not read.
Str arn_txt_problem(std::string_view bytes, kv_doc_t& doc)
{
    if (Str why = text_bytes_problem(bytes); !why.empty())
        return why;
    if (const Str* bad = kv_bad_line(doc))
        return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    std::vector<const char*> keys = {"max_enc_minions", "enc_lv_float_d", "enc_lv_float_u", "enc_lv_float_boss", "day"};
    for (int32_t i = 0; i < arn_run_fields; ++i)
        keys.push_back(arn_run_key(i));
    Str v;
    for (const char* key : keys) {
        if (!doc.get_str(key, v)) {
            if (save_ver >= save_ver_current)
                return str_fmt(u"it has no \"%S\" key: the file was cut short", key);
            continue;
        }
        int32_t n = 0;
        if (!(std::string_view(key) == "won_encs" ? read_mask(v, n) : is_int32_number(v) && doc.get_int(key, n)))
            return str_fmt(u"its \"%S\" is no number", key);
    }
    std::vector<int32_t> subs;
    if (doc.get_str("arn_subs", v) && (!is_number_list(v) || !doc.get_int_vec_whole("arn_subs", subs)))
        return Str(u"its \"arn_subs\" is no list of numbers");
    for (const auto& [key, value] : doc.section("pre_buys"))
        if (itm2_t it; !is_whole_number(key) || !it.from_text(value))
            return str_fmt(u"the item \"%s\" of [pre_buys] does not read", value.left(40));
    return Str();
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
        max_enc_minions = held("max_enc_minions", v, 0, 32);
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
    for (int32_t i = 0; i < arn_run_fields; ++i) {
        Str text;
        if (std::string_view(arn_run_key(i)) == "won_encs" && doc.get_str("won_encs", text)) {
            if (read_mask(text, v))
                st.run.won_encs = v;
        } else if (doc.get_int(arn_run_key(i), v)) {
            // The new-wave menu's random choice is written as its marker: a value of the game's own.
            if (std::string_view(arn_run_key(i)) == "diff" && v == arn_diff_rd) {
                st.run.diff = v;
                continue;
            }
            arn_run_field(st.run, i) = held(arn_run_key(i), v, run_field_min(i), std::numeric_limits<int32_t>::max());
        }
    }
    if (save_ver <= 33 && doc.has_section("upds"))
        read_old_upds(doc);
    read_item_section(doc, "pre_buys", std::span<itm2_t>(st.pre_buys));
}

// The run's id taken from the last-played record when it changed (saving writes it only then).
void note_played(int32_t id) { set_last_played(id, 0, 0); }

// Refuses a run that cannot stand for itself: its files stay as they are, a new run takes over.
void refuse_run(const Str& dir, const Str& why)
{
    pf_tell(str_fmt(u"The arena run in %s was not loaded: %s. Its files are kept as they are.", dir, why));
    save_ver = save_ver_current;
    arena_new_run(0, 0);
    notice(txt_by_key(u"can_load_arn_save"));
}

}  // namespace arn_save

arn_save_hooks_t& arn_save_hooks()
{
    static arn_save_hooks_t hooks;
    return hooks;
}

bool arn_settings_dlg()
{
    const auto& f = arn_save_hooks().settings_dlg;
    return f ? f() : arena_run_settings_dlg();
}

bool arn_hr_dlg(int32_t mode)
{
    const auto& f = arn_save_hooks().hr_dlg;
    return f ? f(mode) : hr_dlg_run(mode);
}

void arn_notice(const Str& text, int32_t font)
{
    if (const auto& f = arn_save_hooks().notice)
        f(text, font);
    else
        ui_notify(text, 0xFFFFFFFF, font, 1);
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
    listed_pf_party_t a(p, pty_read_name, false);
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
    dir_copy(from, to, dir_whole | dir_overwrite);
    return id;
}

void arena_delete_run(int32_t id) { dir_remove(arena_run_path(id), dir_whole | dir_self); }

void restore_arena_settings() { btl_diff_cur() = arn_save::settings_aside(); }

bool arena_run_settings_dlg() { return btl_diff_dlg_run(btl_diff_cur()); }

Str pending_pty_name;

bool arena_new_run(int32_t flags, int32_t count)
{
    if (next_arena_id() > arena_last_id) {
        arn_save::notice(txt_by_key(u"arn_no_run_id"));
        return false;
    }
    arn_save::settings_aside() = btl_diff_cur();
    btl_diff_apply_preset((flags & 0x100800) != 0 ? 4 : 3);
    hr_snapshot();
    if ((flags & 1) != 0) {
        if (!arn_settings_dlg()) {
            restore_arena_settings();
            return false;
        }
        hr_reset_defaults();
        if (!arn_hr_dlg(1)) {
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
    if (!pending_pty_name.empty())
        plyr_pty().name = pending_pty_name;
    new_game_init();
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
    // A save stopped part way is finished or dropped before anything is read.
    folder_finish(dir);
    read_ver_and_vars(dir);
    if (save_ver < 1) {
        arn_save::refuse_run(dir, str_fmt(u"its ver.txt gives no save version (%d)", save_ver));
        return;
    }
    // Versions 2 to 8 kept their variables in "cmn_args.txt": without it, beside today's file, the
    // version cannot be the run's and its readers would drop what today's files hold.
    if (save_ver >= 2 && save_ver < 9 && !file_exists(str_cat_wcs(dir, u"cmn_args.txt")) &&
        file_exists(str_cat_wcs(dir, u"game_vars.txt"))) {
        arn_save::refuse_run(dir, str_fmt(u"its files are of a later layout than its ver.txt (%d) says", save_ver));
        return;
    }
    read_arn_txt(dir);
    if (!load_arena_party(dir)) {
        arn_save::refuse_run(dir, str_fmt(u"its party cannot be read as a run of version %d", save_ver));
        return;
    }
    raise_id_counter(dir);
    bank_load(dir);
    if (save_ver <= 24)
        old_items_repair();
}

bool save_arena()
{
    if (cur_game_id == 0)
        return false;
    if (saves_held_elsewhere()) {
        pf_tell(saves_held_text());
        return false;
    }
    arn_save::note_played(cur_game_id);
    const Str dir = arena_run_dir(cur_game_id);
    dir_create_all(dir);
    folder_finish(dir);
    // The run's files change together: each is written under its temporary name in the order below,
    // and only then renamed into place, so a stop never leaves a won bout without its rewards.
    file_set_t set(dir);
    write_ver_and_vars(dir);
    bool ok = write_arn_txt(dir);
    ok = write_plyr_party(dir) && ok;
    ok = bank_save(dir) && ok;
    if (!ok || !set.commit()) {
        // Which file failed and why, as the adventure's save says it.
        const Str name = set.fail_name(), why = set.fail_why();
        pf_tell(name.empty() || why.empty()
                    ? str_fmt(u"The arena run could not be saved in %s: its files as they were stay.", dir)
                    : str_fmt(u"The arena run could not be saved in %s: its file %s could not be written (%s). Its "
                              u"files as they were stay.",
                              dir, name, why));
        return false;
    }
    return true;
}

Str arn_txt_text()
{
    const arn_state_t& st = arn_state();
    kv_doc_t doc;
    doc.put_int("max_enc_minions", max_enc_minions);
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
    const std::optional<std::vector<uint8_t>> bytes = file_read_all(path);
    if (!bytes || !doc.load(path, fo_bytes_utf8))
        return false;
    std::vector<Str>& problems = arn_save::read_problems();
    problems.clear();
    Str why = arn_save::arn_txt_problem(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), doc);
    arn_save::read_doc(doc);
    if (why.empty() && !problems.empty())
        why = problems.front();
    if (!why.empty()) {
        // What reads stays read; the file as it was is kept before the next save writes over it.
        pf_keep_damaged(u"arena file", path, why);
    }
    return true;
}

bool load_arena_party(const Str& folder)
{
    old_pty_last_fmt = 0;
    // A party that cannot be read by the run's version refuses the run (placeholders for refused
    // members still count as read).
    if (save_ver >= 2) {
        const bool ok = read_plyr_party(folder, 0);
        backup_old_save(folder);
        return ok;
    }
    // The oldest runs: the binary party file, then the character files "%08d.pc" from 0 upward.
    bool ok = read_plyr_party(folder, 0);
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
    dir_copy(folder, to, dir_whole | dir_overwrite);
}

bool file_read_8_bytes(const Str& path, unsigned char (&out)[8])
{
    std::FILE* f = plat::fs_fopen_regular(path_native(path));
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
