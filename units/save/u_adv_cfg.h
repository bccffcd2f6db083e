// Adventure configuration: the settings every adventure is made with (difficulty, level cap and
// speed, seed, world size, monster density and rate, wild characters, two switches), the game
// difficulty table, the key=value form of the slot file and the snapshot around reading another slot.
#pragma once

#include <cstdint>
#include <map>

#include "base/geom.h"
#include "base/str.h"
#include "base/text_rec.h"
#include "rules/enc.h"

class kv_doc_t;

// Adventure configuration record: seven settings in file order.
struct adv_cfg_t {
    int32_t game_diff = 2;          // game difficulty: index into the difficulty table, 1..4
    int32_t pc_lv_up_spd = 4;       // player character level-up speed, 1 slowest .. 7 fastest
    int32_t mat_on = 1;             // spell materials rule on
    int32_t wld_seed = 0;           // world seed: of the world generator and the new-game draws
    int32_t wild_mob_density = 100; // wild monster density, percent 0..200
    int32_t wild_pc_cust_pct = 50;  // share of customised wild characters, percent 0..100
    int32_t wild_pc_keep_xp = 0;    // wild characters keep their experience

    bool operator==(const adv_cfg_t&) const = default;
};

// Adventure configuration: the one record in force.
extern adv_cfg_t adv_cfg;
// Player character level maximum: the level cap (2000: no cap).
extern int32_t pc_lv_max;
// World size type of the generated world, 3..7.
extern int32_t wld_sz_tp;
// Quest monster rate, 1..6.
extern int32_t qst_mob_rate;
// Most encounter minions in one encounter: max_enc_minions of rules/enc.h.
// Spawn world id and start cell of a new game (kept in the snapshot with the configuration).
extern int32_t spawn_wld_id;
extern pt_t start_cell;

// Level cap meaning "no cap", and the track value that stands for it in the set-up dialog.
inline constexpr int32_t pc_lv_no_cap = 2000;
inline constexpr int32_t pc_lv_no_cap_row = 210;

// Game difficulty record: texts from "game_diffs" and two numbers.
class game_diff_t : public text2_t {
public:
    game_diff_t() = default;
    // Construct with key, default encounter minions and battle difficulty preset.
    game_diff_t(const char* key, int32_t minions, int32_t preset) : text2_t(key), enc_minions(minions), bd_preset(preset) {}
    int32_t enc_minions = 0;  // default encounter minions of the difficulty
    int32_t bd_preset = 0;    // battle difficulty preset applied at a new game
};

// Game difficulty count: records 0 (empty) to 4.
inline constexpr int32_t game_diff_count = 5;

// Game difficulty by index: record i for 0..4, the empty record 0 for any other index.
const game_diff_t& game_diff_by_idx(int32_t i);
// Adventure configuration init: the seven fields and the four globals to their defaults (a fresh
// eight-digit seed; the world size only in the generated world).
void adv_cfg_init(adv_cfg_t& c);
// Adventure configuration write: the key=value form with its blank lines appended to doc.out.
void adv_cfg_write(const adv_cfg_t& c, kv_doc_t& doc);
// Adventure configuration text: the same form as a text (the head of the slot file "adv_cfg.txt").
Str adv_cfg_text(const adv_cfg_t& c);
// Adventure configuration read: the form of save version ver (4 and later); present keys overwrite,
// values held to their ranges; true.
bool adv_cfg_read(adv_cfg_t& c, const kv_doc_t& doc, int32_t ver);
// Adventure configuration read text: parses a text of the form and reads it.
bool adv_cfg_read_text(adv_cfg_t& c, const Str& text, int32_t ver);
// Adventure configuration read old: the form of save versions below 4 from a map of strings; true.
bool adv_cfg_read_old(adv_cfg_t& c, const std::map<Str, Str, str_less_t>& m);
// Adventure configuration missing old: an old save (version 3 and below) without the file plays at
// difficulty 3 on the clock's world seed, with that difficulty's minions.
void adv_cfg_missing_old(adv_cfg_t& c, int32_t seed);
// Adventure configuration snapshot: flag 1 keeps a copy of the live values (the seven fields, the
// four globals, the spawn world and start cell); flag 0 puts the copy back.
void adv_cfg_snapshot(int32_t flag);
// Adventure configuration bind: fills the hooks of the rules that read the configuration.
void u_adv_cfg_bind();
// Adventure configuration reset: defaults with seed 0 and the difficulty records dropped (tests).
void adv_cfg_reset();
