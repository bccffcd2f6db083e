// Adventure configuration: defaults, the difficulty table, the key=value form and the snapshot.
#include "units/save/u_adv_cfg.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/str_map.h"
#include "base/txt.h"
#include "rules/enc.h"
#include "rules/pwr_scale.h"
#include "units/party/u_pty.h"
#include "units/make/u_recruits.h"
#include "units/progress/u_xp.h"

adv_cfg_t adv_cfg;
int32_t pc_lv_max = pc_lv_no_cap;
int32_t wld_sz_tp = 5;
int32_t qst_mob_rate = 4;
int32_t spawn_wld_id = 0;
pt_t start_cell{-1, -1};

namespace adv_cfg_impl {

// Key: a line of the form, where its value lives, the range a read value is held to, and whether
// an empty line goes before it.
struct key_t {
    const char* key;                // key of the form
    int32_t adv_cfg_t::*m;          // member of the record, or null for a global
    int32_t* g;                     // the global, when not a member
    int32_t lo, hi;                 // accepted range
    bool gap;                       // an empty line before the key
};

// Keys in written order; "wld_sz_tp" is the generated world's only.
const std::array<key_t, 11> keys = {{
    {"game_diff", &adv_cfg_t::game_diff, nullptr, 1, 4, false},
    {"pc_lv_max", nullptr, &pc_lv_max, 10, pc_lv_no_cap, false},
    {"pc_lv_up_spd", &adv_cfg_t::pc_lv_up_spd, nullptr, 1, 7, false},
    {"wld_seed", &adv_cfg_t::wld_seed, nullptr, INT32_MIN, INT32_MAX, true},
    {"wld_sz_tp", nullptr, &wld_sz_tp, 3, 7, true},
    {"wild_mob_density", &adv_cfg_t::wild_mob_density, nullptr, 0, 200, false},
    {"qst_mob_rate", nullptr, &qst_mob_rate, 1, 6, false},
    {"wild_pc_cust_pct", &adv_cfg_t::wild_pc_cust_pct, nullptr, 0, 100, true},
    {"wild_pc_keep_xp", &adv_cfg_t::wild_pc_keep_xp, nullptr, 0, 1, false},
    {"mat_on", &adv_cfg_t::mat_on, nullptr, 0, 1, true},
    {"max_enc_minions", nullptr, &max_enc_minions, 0, 32, false},
}};

// Value of a key in a record (or its global).
int32_t& at(adv_cfg_t& c, const key_t& k) { return k.m ? c.*k.m : *k.g; }

// Stores a read value held to the key's range (a hand-edited file says so on the developer output).
void store(adv_cfg_t& c, const key_t& k, int32_t v)
{
    const int32_t held = std::clamp(v, k.lo, k.hi);
    if (held != v) debug_print(str_fmt(u"adv_cfg: %S=%d held to %d", k.key, v, held));
    at(c, k) = held;
}

// After the keys: the old speed scale and the minions that follow the difficulty.
void finish(adv_cfg_t& c, bool old_speeds, bool minions_read)
{
    if (old_speeds) c.pc_lv_up_spd = std::clamp(c.pc_lv_up_spd + 1, 1, 7);
    if (!minions_read) max_enc_minions = game_diff_by_idx(c.game_diff).enc_minions;
}

// Difficulty records: made on first use, texts read once.
std::unique_ptr<std::vector<game_diff_t>> diffs;

// Snapshot: the kept copy of the whole configuration.
struct snap_t {
    adv_cfg_t cfg;
    int32_t lv_max = pc_lv_no_cap, sz = 5, qst = 4, minions = 8, spawn = 0;
    pt_t cell{-1, -1};
};
snap_t snap;

}  // namespace adv_cfg_impl

const game_diff_t& game_diff_by_idx(int32_t i)
{
    using adv_cfg_impl::diffs;
    if (!diffs) {
        diffs = std::make_unique<std::vector<game_diff_t>>();
        diffs->reserve(game_diff_count);
        diffs->emplace_back();
        diffs->emplace_back("gd_exp", 4, 2);
        diffs->emplace_back("gd_cls", 8, 3);
        diffs->emplace_back("gd_hc", 16, 4);
        diffs->emplace_back("gd_rl", 20, 4);
        std::vector<text2_t*> recs;
        for (game_diff_t& d : *diffs) recs.push_back(&d);
        lua_read_text_table(u"game_diffs", recs, false);
    }
    // Only 0..4 index the table: a negative index must not read before it.
    return (*diffs)[i >= 0 && i < game_diff_count ? static_cast<size_t>(i) : 0];
}

void adv_cfg_init(adv_cfg_t& c)
{
    c = adv_cfg_t{};
    c.wld_seed = rnd_seed8();
    pc_lv_max = pc_lv_no_cap;
    if (world_kind == wk_generated) wld_sz_tp = 5;
    qst_mob_rate = 4;
    max_enc_minions = 8;
}

void adv_cfg_write(const adv_cfg_t& c, kv_doc_t& doc)
{
    for (const adv_cfg_impl::key_t& k : adv_cfg_impl::keys) {
        // The section's empty line stays in the fixed world; only the size line goes.
        if (k.gap) doc.out.append(u"\n");
        if (k.g == &wld_sz_tp && world_kind != wk_generated) continue;
        doc.put_int(k.key, k.m ? c.*k.m : *k.g);
    }
}

Str adv_cfg_text(const adv_cfg_t& c)
{
    kv_doc_t doc;
    adv_cfg_write(c, doc);
    return doc.out;
}

bool adv_cfg_read(adv_cfg_t& c, const kv_doc_t& doc, int32_t ver)
{
    bool minions = false;
    for (const adv_cfg_impl::key_t& k : adv_cfg_impl::keys) {
        if (k.g == &wld_sz_tp && world_kind != wk_generated) continue;
        int32_t v = 0;
        if (!doc.get_int(k.key, v)) continue;
        adv_cfg_impl::store(c, k, v);
        if (k.g == &max_enc_minions) minions = true;
    }
    adv_cfg_impl::finish(c, ver < 38, minions);
    return true;
}

bool adv_cfg_read_text(adv_cfg_t& c, const Str& text, int32_t ver)
{
    kv_doc_t doc;
    doc.parse_text(text);
    return adv_cfg_read(c, doc, ver);
}

bool adv_cfg_read_old(adv_cfg_t& c, const std::map<Str, Str, str_less_t>& m)
{
    bool minions = false;
    for (const adv_cfg_impl::key_t& k : adv_cfg_impl::keys) {
        if (k.g == &wld_sz_tp) continue;
        Str text;
        if (!str_map_get(m, k.key, text) || !wcs_is_int(text.c_str(), true)) continue;
        adv_cfg_impl::store(c, k, str_map_read_int(text));
        if (k.g == &max_enc_minions) minions = true;
    }
    adv_cfg_impl::finish(c, true, minions);
    return true;
}

void adv_cfg_missing_old(adv_cfg_t& c, int32_t seed)
{
    constexpr int32_t old_diff = 3;
    c.game_diff = old_diff;
    c.wld_seed = seed;
    max_enc_minions = game_diff_by_idx(old_diff).enc_minions;
}

void adv_cfg_snapshot(int32_t flag)
{
    adv_cfg_impl::snap_t& s = adv_cfg_impl::snap;
    if (flag == 1) {
        s = {adv_cfg, pc_lv_max, wld_sz_tp, qst_mob_rate, max_enc_minions, spawn_wld_id, start_cell};
    } else if (flag == 0) {
        adv_cfg = s.cfg;
        pc_lv_max = s.lv_max, wld_sz_tp = s.sz, qst_mob_rate = s.qst, max_enc_minions = s.minions;
        spawn_wld_id = s.spawn, start_cell = s.cell;
    }
}

void u_adv_cfg_bind()
{
    enc_hooks().game_diff = [] { return adv_cfg.game_diff; };
    enc_hooks().max_enc_minions = [] { return max_enc_minions; };
    pwr_scale_hooks().game_diff = [] { return adv_cfg.game_diff; };
}

void adv_cfg_reset()
{
    adv_cfg = adv_cfg_t{};
    pc_lv_max = pc_lv_no_cap;
    wld_sz_tp = 5;
    qst_mob_rate = 4;
    max_enc_minions = 8;
    spawn_wld_id = 0;
    start_cell = {-1, -1};
    adv_cfg_impl::snap = {};
    adv_cfg_impl::diffs.reset();
}
