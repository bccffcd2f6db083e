// Battle difficulty: presets, current settings, the game-variables form and the side rules.
#include "units/save/u_battle_difficulty.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_gear.h"
#include "units/stats/u_stat_q.h"

namespace btl_diff {

// Field: a key of the file and its member, with the range a read value is held to.
struct field_t {
    const char* key;              // key in the game variables
    int32_t btl_diff_cfg_t::*m;   // member
    // The range applies only to values read from a save; btl_diff_read holds them to it, while the
    // preset numbers in the table are copied as they stand.
    int32_t lo, hi;               // accepted range
};

// The fourteen settings after the preset index, in file order.
const std::array<field_t, 14> fields = {{
    {"plyr_take_dmg", &btl_diff_cfg_t::plyr_take_dmg, 10, 300},
    {"plyr_miss_bns", &btl_diff_cfg_t::plyr_miss_bns, 0, 20},
    {"plyr_atk_mod", &btl_diff_cfg_t::plyr_atk_mod, -20, 20},
    {"plyr_def_mod", &btl_diff_cfg_t::plyr_def_mod, -20, 20},
    {"enmy_atk_mod", &btl_diff_cfg_t::enmy_atk_mod, -20, 20},
    {"enmy_def_mod", &btl_diff_cfg_t::enmy_def_mod, -20, 20},
    {"plyr_no_ch", &btl_diff_cfg_t::plyr_no_ch, 0, 1},
    {"enmy_no_ch", &btl_diff_cfg_t::enmy_no_ch, 0, 1},
    {"elit_imm_seckill", &btl_diff_cfg_t::elit_imm_seckill, 0, 1},
    {"solo_imm_seckill", &btl_diff_cfg_t::solo_imm_seckill, 0, 1},
    {"mon_adv_wpns", &btl_diff_cfg_t::mon_adv_wpns, 0, 1},
    {"mon_adv_amrs", &btl_diff_cfg_t::mon_adv_amrs, 0, 1},
    {"mon_adv_wonds", &btl_diff_cfg_t::mon_adv_wonds, 0, 1},
    {"enmy_ai", &btl_diff_cfg_t::enmy_ai, 0, 3},
}};

// Preset keys, by index.
const std::array<const char*, btl_diff_presets> keys = {"bd_custom",   "bd_relaxed", "bd_easy",     "bd_moderate",
                                                        "bd_core",     "bd_hard",    "bd_nightmare"};

// Preset values: fields 1 to 14 of each preset, in file order.
const int32_t vals[btl_diff_presets][14] = {
    {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0},   {20, 16, 6, 0, 4, -4, 0, 1, 0, 0, 1, 1, 1, 0},
    {40, 12, 6, 0, 4, -2, 0, 1, 0, 0, 1, 1, 1, 0},  {80, 8, 6, 0, 4, 0, 0, 0, 0, 1, 1, 1, 1, 0},
    {100, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0},   {120, 0, 0, 0, 2, 2, 0, 0, 0, 1, 1, 1, 1, 0},
    {200, 0, 0, 0, 4, 4, 0, 0, 1, 1, 1, 1, 1, 3},
};

// Presets: made on first use, texts read once.
std::unique_ptr<std::vector<btl_diff_t>> presets;

// Builds the table at first request rather than at start-up, so the Lua text table is read only
// once a preset is needed; btl_diff_reset drops it and the next call builds it again.
std::vector<btl_diff_t>& tbl()
{
    if (!presets) {
        presets = std::make_unique<std::vector<btl_diff_t>>();
        presets->reserve(btl_diff_presets);
        std::vector<text2_t*> recs;
        for (int32_t i = 0; i < btl_diff_presets; ++i) {
            btl_diff_t& p = presets->emplace_back(keys[i]);
            p.cfg.btl_diff = i;
            // Column f of a row belongs to fields[f], so moving an entry of fields means moving
            // the same column in every row. In row 5 the first value, 120, goes to plyr_take_dmg
            // and the fifth, 2, to enmy_atk_mod.
            for (size_t f = 0; f < fields.size(); ++f) p.cfg.*fields[f].m = vals[i][f];
        }
        // The text reader gets pointers into the vector, so they are gathered once all records
        // stand and nothing is added afterwards; growth would move the records.
        for (btl_diff_t& p : *presets) recs.push_back(&p);
        lua_read_text_table(u"btl_diffs", recs, true);
    }
    return *presets;
}

btl_diff_cfg_t cur_default()
{
    btl_diff_cfg_t c;
    btl_diff_cfg_init(c);
    return c;
}

// Set up without tbl(), so static initialisation reads no Lua texts.
btl_diff_cfg_t cur = cur_default();

}  // namespace btl_diff

btl_diff_t::btl_diff_t(const char* key) : text2_t(key) { btl_diff_cfg_init(cfg); }

void btl_diff_cfg_init(btl_diff_cfg_t& cfg)
{
    cfg = btl_diff_cfg_t{};
    cfg.btl_diff = 0;
    cfg.plyr_take_dmg = 100;
}

btl_diff_cfg_t& btl_diff_cur() { return btl_diff::cur; }

const btl_diff_t& btl_diff_preset(int32_t i)
{
    // The reference points into the table and is good until btl_diff_reset.
    return btl_diff::tbl()[i >= 0 && i < btl_diff_presets ? static_cast<size_t>(i) : 0];
}

int32_t btl_diff_apply_preset(int32_t i)
{
    // Index 0 is held to 1, so the custom set can't be applied from here; 9 becomes 6.
    const btl_diff_t& p = btl_diff_preset(std::clamp(i, 1, btl_diff_presets - 1));
    // The copy carries the preset's own index along, which is what btl_diff_write later stores.
    btl_diff::cur = p.cfg;
    return p.cfg.enmy_ai;
}

bool btl_diff_equal(const btl_diff_cfg_t& a, const btl_diff_cfg_t& b)
{
    // The index is not among the fields, so a custom set holding the same numbers as a preset
    // counts as equal to it.
    for (const btl_diff::field_t& f : btl_diff::fields)
        if (a.*f.m != b.*f.m) return false;
    return true;
}

bool btl_diff_read(kv_doc_t& doc, int32_t ver)
{
    // Preset 4 is the base for what follows: it stays in force when "btl_diff" is missing, and it
    // supplies each custom value the section lacks.
    btl_diff_apply_preset(4);
    int32_t idx = 0;
    if (!doc.get_int("btl_diff", idx)) return false;
    if (idx != 0) {
        if (idx < 1 || idx >= btl_diff_presets)
            debug_print(str_fmt(u"btl_diff: preset %d unknown, held to 1..6", idx));
        btl_diff_apply_preset(idx);
    } else {
        btl_diff_cfg_t& c = btl_diff::cur;
        // The base preset left index 4 here. Without the 0, the next write would store just that
        // index and lose the custom values.
        c.btl_diff = 0;
        // A value out of its range (a hand-edited file) is held to the range, not taken as it is.
        for (const btl_diff::field_t& f : btl_diff::fields) {
            int32_t v = 0;
            if (!doc.get_int(f.key, v)) continue;
            // For example, plyr_take_dmg=500 becomes 300, and enmy_ai=-1 becomes 0.
            const int32_t held = std::clamp(v, f.lo, f.hi);
            if (held != v) debug_print(str_fmt(u"btl_diff: %S=%d held to %d", f.key, v, held));
            c.*f.m = held;
        }
    }
    // For saves below version 35 the three switches are turned on last, over whatever the preset
    // or the section gave.
    if (ver < 35) {
        btl_diff_cfg_t& c = btl_diff::cur;
        c.mon_adv_wpns = c.mon_adv_amrs = c.mon_adv_wonds = 1;
    }
    return true;
}

void btl_diff_write(kv_doc_t& doc)
{
    const btl_diff_cfg_t& c = btl_diff::cur;
    doc.put_int("btl_diff", c.btl_diff);
    // A named preset is saved as its index alone and takes its numbers from the table when read,
    // so editing a row also changes existing saves that use it.
    if (c.btl_diff != 0) return;
    for (const btl_diff::field_t& f : btl_diff::fields) doc.put_int(f.key, c.*f.m);
}

int32_t btl_diff_player_dmg(int32_t side, int32_t amount, uint32_t dmg_flags)
{
    const int32_t pct = btl_diff::cur.plyr_take_dmg;
    // An amount of exactly 1000000000 marks a killing blow and must not be scaled down.
    if (amount == 1000000000 || amount <= 0 || side != 0 || pct == 100 || pct <= 0 || (dmg_flags & 0x400) != 0)
        return amount;
    // The product needs 64 bits: 50000000 at 200 percent passes through 10000000000. Division
    // drops the fraction, so 7 at 20 percent gives 1, and 3 at 20 percent gives 0, which the clamp
    // lifts to 1.
    const int64_t v = int64_t(amount) * pct / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX));
}

bool btl_diff_no_crit(int32_t side)
{
    const btl_diff_cfg_t& c = btl_diff::cur;
    // Side 0 follows plyr_no_ch, side 3 follows neither switch, and any other side follows
    // enmy_no_ch.
    return (c.enmy_no_ch != 0 && side != 0 && side != 3) || (c.plyr_no_ch != 0 && side == 0);
}

btl_diff_cfg_t btl_diff_in_force()
{
    const auto& seam = u_calc2_hooks().btl_diff_cfg;
    // A filled hook takes the place of the current settings; the result is a copy, so changing it
    // does not alter them.
    return seam ? seam() : btl_diff::cur;
}

Str btl_diff_preset_name()
{
    const auto& seam = u_calc2_hooks().btl_diff_preset_name;
    return seam ? seam() : btl_diff_preset(btl_diff::cur.btl_diff).n;
}

int32_t btl_diff_def_mod(int32_t side, Str& preset)
{
    // With the hook filled, both the modifier and the preset text are left to it.
    if (const auto& seam = u_stat_q_hooks().diff_def_mod)
        return seam(side, preset);
    // Side 3 returns before preset is written, so the caller's text stays as it was.
    if (side == 3) return 0;
    preset = btl_diff_preset(btl_diff::cur.btl_diff).n;
    return side == 0 ? btl_diff::cur.plyr_def_mod : btl_diff::cur.enmy_def_mod;
}

void btl_diff_reset()
{
    btl_diff::cur = btl_diff::cur_default();
    // References handed out by btl_diff_preset end here.
    btl_diff::presets.reset();
}
