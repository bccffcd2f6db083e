// Spoils of a won battle (the arena's and the adventure's rules), the defeat message, the reward
// record that quests and events grant, and the reward settings that world parties change around
// a battle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"
#include "rules/enc.h"

// Reward record: experience, gold and items.
struct rwd_t {
    int32_t xp = 0;               // experience
    int32_t gold = 0;             // gold
    std::vector<itm2_t> itms;     // items
};

// Reward unset: the value of a reward override that is not set.
inline constexpr int32_t rwd_unset = -777777777;
// Reward experience percent applied to adventure spoils (100 unchanged).
extern int32_t rwd_xp_pct;
// Reward gold set: the adventure spoils' gold replaced (rwd_unset: no override).
extern int32_t rwd_gold_set;
// Reward reputation set: the victory's reputation replaced (rwd_unset: no override).
extern int32_t rwd_rep_set;
// Reward items set: the adventure spoils' items replaced (empty: no override; a first entry that
// is empty: no items at all).
extern std::vector<itm2_t> rwd_itms_set;
// Reward globals reset: the four adjustments back to their defaults (after every battle).
void rwd_globals_reset();

// A drop of a monster: chance in percent, least and most count, item template.
struct rwd_drop_t {
    int32_t chance = 0;  // percent; 100 and above always
    int32_t lo = 1;      // least count
    int32_t hi = 1;      // most count
    itm2_t itm;          // the item as the record names it (enhancement, material, a chest's seed)
};

// Monster loot flags: carries coins, drops treasure items, has its own treasure list.
inline constexpr int32_t mlf_coins = 0x1;
inline constexpr int32_t mlf_treasure = 0x2;
inline constexpr int32_t mlf_own = 0x4;

// Reward hooks: the random draws and the services of other subsystems; an empty hook gives the
// answer beside it.
struct rwd_hooks_t {
    // Triangular draw below n (empty: rnd_tri).
    // seam: empty in the game, read through rwd_tri; tests replace it
    std::function<int32_t(int32_t n)> tri;
    // Random value 0..32767 (empty: rnd).
    // seam: empty in the game, read through rwd_rnd; tests replace it
    std::function<int32_t()> rnd;
    // Treasure roll: items of a strength and item rank appended (empty: the loot generator's
    // treasure for the rank's first level and one unit at that strength).
    // seam: its empty default is what the game runs, read through rwd_treasure_roll; tests set it
    std::function<void(std::vector<itm2_t>& v, int32_t strength, int32_t rank)> treasure_roll;
    // Extra treasure roll: items of a first fight's strength (10, 25, 50) for a level (empty: the
    // loot generator's treasure for the level and one unit at that strength; nothing for 0).
    // seam: its empty default is what the game runs, read through rwd_treasure_extra; tests set it
    std::function<void(std::vector<itm2_t>& v, int32_t strength, int32_t lv)> treasure_extra_roll;
    // Monster level treasure: a treasure-dropping monster's items for a level and percentage
    // (empty: the loot generator's treasure for one unit).
    // seam: its empty default is what the game runs, read through rwd_mon_lv_treasure; tests set it
    std::function<void(std::vector<itm2_t>& v, int32_t lv, int32_t pct)> mon_lv_treasure;
    // Monster own treasure: the monster's own treasure list for a level and party size,
    // adding gold and items (empty: nothing). The rules name a monster's own treasure list and
    // its roll (mon_treasure_roll) but define neither, so nothing can fill it yet.
    // norule: no rule says what fills it; the game runs the empty default
    std::function<void(std::vector<itm2_t>& v, int32_t& gold, int32_t mon, int32_t lv, int32_t n)> mon_own_treasure;
    // Encounter level items: the encounter's level-based items (empty: nothing). The rules name
    // their parameters (enc_lv_itm_params) but define neither them nor the roll, so nothing can
    // fill it yet.
    // norule: no rule says what fills it; the game runs the empty default
    std::function<void(std::vector<itm2_t>& v, const enc_spec_t& enc)> enc_lv_items;
    // Monster loot flags (mlf_*): its loot table's; coins only without a table.
    // seam: empty reads the loot table, read through rwd_loot_flags; replaced by BtlRwdTest
    std::function<int32_t(int32_t mon)> mon_loot_flags;
    // Monster drops: the drop list of a monster (empty: the drops of its loot table).
    // seam: empty in the game, read through rwd_mon_drops; tests replace it
    std::function<std::vector<rwd_drop_t>(int32_t mon)> mon_drops;
    // Upgrade apply: a value raised by an arena upgrade's levels.
    // seam: empty calls arn_upd_pct_apply, read through rwd_upd_apply; replaced by BtlRwdTest
    std::function<int32_t(int32_t value, int32_t upd)> upd_apply;
    // Followers' experience bonus applied to an amount (empty: unchanged).
    // filled by story/npcs_bind.cpp
    std::function<int32_t(int32_t xp)> follower_xp;
    // Reputation chance for a glory value (empty: false).
    // filled by menus/arn_save.cpp
    std::function<bool(int32_t v)> rep_chance;
    // Reputation add (empty: nothing).
    // filled by menus/arn_save.cpp
    std::function<void(int32_t n)> rep_add;
    // Show: the rewards dialog of a text and items (empty: rewards_dlg_show's dialog).
    // seam: empty in the game, read through rwd_show; tests replace it
    std::function<void(const Str& text, const std::vector<itm2_t>& items)> show;
    // Defeat box: the defeat message's box (empty: a message box 512 wide).
    // seam: empty in the game, read through rwd_defeat_box; tests replace it
    std::function<void(const Str& text, const Str& caption)> defeat_box;
    // Battle statistics: the last battle's statistics window (empty: nothing).
    // filled by sheets/btl_stats_dlg.cpp
    std::function<void()> btl_stats;
    // Adventure log: a line appended and flushed (empty: the message log).
    // seam: in the adventure the message log is the adventure log, read through rwd_adv_log; tests set it
    std::function<void(const Str& line)> adv_log;
    // Map notice: a line shown over the map (empty: a centre notice).
    // filled by scenes/scenes_bind.cpp
    std::function<void(const Str& line)> map_notice;
    // Encounter monster icons: each group's sprite with its level, count and experience (empty:
    // each group's sprite and count).
    // filled by sheets/enc_txt.cpp
    std::function<Str(const enc_spec_t& enc)> enc_grps;
};
// Reward hooks: the one set.
rwd_hooks_t& rwd_hooks();
// Reward upgrade apply: a value raised by the levels bought of an arena upgrade, rounded down and
// held to the int32 range (the hook first where a test sets it).
int32_t rwd_upd_apply(int32_t value, int32_t upd);
// The rewards' readers: each runs the service named on its seam, or the seam when a test set it.
// Reward triangular draw below n (rnd_tri).
int32_t rwd_tri(int32_t n);
// Reward random value 0..32767 (rnd).
int32_t rwd_rnd();
// Reward treasure roll: the loot generator's treasure for the rank's first level (nothing for a
// strength of 0).
void rwd_treasure_roll(std::vector<itm2_t>& v, int32_t strength, int32_t rank);
// Reward extra treasure: the loot generator's treasure for the level (nothing for a strength of 0).
void rwd_treasure_extra(std::vector<itm2_t>& v, int32_t strength, int32_t lv);
// Reward monster level treasure: the loot generator's treasure for one unit (nothing for 0 %).
void rwd_mon_lv_treasure(std::vector<itm2_t>& v, int32_t lv, int32_t pct);
// Reward loot flags (mlf_*) of a monster: its loot table's; coins only without a table.
int32_t rwd_loot_flags(int32_t mon);
// Reward monster drops: the drops of the monster's loot table.
std::vector<rwd_drop_t> rwd_mon_drops(int32_t mon);
// Reward show: the rewards dialog of a text and items.
void rwd_show(const Str& text, const std::vector<itm2_t>& items);
// Reward defeat box: the defeat message's box.
void rwd_defeat_box(const Str& text, const Str& caption);
// Reward adventure log: a line to the message log.
void rwd_adv_log(const Str& line);

// Reward percent apply: p percent of a value (100 or a value of 0 unchanged; multiples of 100 above
// it multiply; else value x p / 100), held to the int32 range.
int32_t rwd_pct_apply(int32_t value, int32_t p);

// Battle victory rewards: the arena's rules in the arena, else the adventure's.
void btl_victory_rewards(const enc_spec_t& enc);
// Battle defeat message: nothing in the adventure; else the arena's loss and its box.
void btl_defeat_msg(const enc_spec_t& enc);
// Adventure victory rewards: spoils given and shown with reputation, foes and the fallen.
void adv_victory_rewards(const enc_spec_t& enc);
// Arena victory rewards: spoils, the no-death bonus and glory given and shown.
void arn_victory_rewards(const enc_spec_t& enc);
// Adventure victory text: the dialog's mark-up of an adventure victory; gives what it shows.
Str adv_victory_text(const enc_spec_t& enc, std::vector<itm2_t>& items);
// Arena victory text: the dialog's mark-up of an arena victory; gives what it shows.
Str arn_victory_text(const enc_spec_t& enc, std::vector<itm2_t>& items);
// Adventure spoils: experience, gold and items of a won adventure encounter.
rwd_t adv_spoils(const enc_spec_t& enc);
// Arena spoils: gold and items of a won arena encounter at level L for n members.
void arn_spoils(const enc_spec_t& enc, int32_t L, int32_t n, int32_t& gold, std::vector<itm2_t>& items);
// Arena first-fight strength: the extra roll's strength by difficulty ({0, 10, 25, 50}).
int32_t arn_first_fight_strength(int32_t diff);
// Arena glory value: the hundredths of glory a first win is worth (before the roll).
int32_t arn_glory_value(const enc_spec_t& enc);
// Glory of value: v / 100 points plus one when the roll (0..99) is below v % 100.
int32_t glory_of_value(int32_t v, int32_t roll);
// Arena glory of win: the glory points a first win gives.
int32_t arn_glory_of_win(const enc_spec_t& enc);
// Defeat loss: the gold an arena defeat costs (twice the party level cost).
int64_t arn_defeat_loss();
// Defeat text: the defeat box's mark-up for a loss.
Str arn_defeat_text(int64_t loss);
// Foes text: the "defeated_foes" heading and each group's sprite and count.
Str rwd_foes_text(const enc_spec_t& enc);

// Reward apply: the experience undivided, the gold and the items given to the party.
void rwd_apply(const rwd_t& r);
// Reward summary: the reward's lines appended (the last character removed); false, nothing
// appended, for an empty reward.
bool rwd_summary(const rwd_t& r, Str& out);
// Reward add gold item: with a positive percent, a gold item of a level's spread amount appended.
void rwd_add_gold_item(std::vector<itm2_t>& items, int32_t pct, int32_t lv);
// Reward give items logged: each item given, logged and shown; stops at the first that does not fit.
void rwd_give_items_logged(std::vector<itm2_t>& items);
// Reward treasure gain: treasure rolled with a, b, c, the gain sound and the items-received dialog.
void rwd_treasure_gain(int32_t a, int32_t b, const Str& caption, int32_t c);

// Rewards dialog show: the dialog made on first use, the text, the items in min(count, 10) columns,
// run modally.
void rewards_dlg_show(const Str& text, const std::vector<itm2_t>& items);
// Rewards defeat box: the defeat message box, sized to the text, 512 wide.
void rwd_defeat_box_show(const Str& text, const Str& caption);
// Rewards dialog list size: the item list's {columns, extra width} for a count of items.
std::pair<int32_t, int32_t> rewards_dlg_cols(int32_t count);
// Rewards dialog size: the dialog's client size.
inline constexpr int32_t rewards_dlg_w = 700;
inline constexpr int32_t rewards_dlg_h = 800;
// Rewards dialog list top: the item list's y in the client.
inline constexpr int32_t rewards_dlg_list_y = 272;
