// The arena's wave: making it from the run's seed, and the procedures behind the encounters
// dialog's buttons (fight, rest, next wave, new wave for gold) that change the run's counters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "rules/enc.h"

// Arena one-off ids the wave consults.
inline constexpr int32_t arn_sub_no_easy = 101;     // mixed waves hold no easy encounter
inline constexpr int32_t arn_sub_cheap_wave = 102;  // a new wave for gold costs half
// Arena encounter flags: bit 0 the boss fight, bit 1 a first fight of a not yet won encounter.
inline constexpr uint32_t arn_enc_boss = 0x1;
inline constexpr uint32_t arn_enc_first = 0x2;
// Arena random difficulty: the new-wave menu's mixed choice.
inline constexpr int32_t arn_diff_rd = -666666666;

// Arena level offset: a level changed by the offsets d..u (read the other way round when u < d),
// at least 1; draws one value only when d and u differ.
int32_t arn_lv_offset(int32_t lv, int32_t d, int32_t u);
// Arena fill encounter: the builder's groups for a level, party size and kind, with a boss kind
// as preferred template and extra builder flags; the kind is stored in diff.
void arn_fill_enc(enc_spec_t& enc, int32_t lv, int32_t pty_sz, int32_t kind, int32_t boss, int32_t extra);
// Arena wave kinds: the requested kinds of count encounters drawn from the generator as it stands
// (the run's diff, else d20 rolls eased below party level 5 and by one-off 101), ascending.
std::vector<int32_t> arn_wave_kinds(size_t count);
// Arena make encounters: the wave of the run's seed, ordered by evaluated kind; the generator's
// state is put back afterwards.
void arn_make_encs(std::vector<enc_spec_t>& wave);
// Arena won count: the set bits of the run's won_encs.
int32_t arn_won_count();
// Arena encounter won: bit i of won_encs.
bool arn_enc_won(size_t i);
// Arena all won: every one of n encounters won (at least n bits set).
bool arn_all_won(size_t n);

// Arena buttons that get reminder badges.
enum class arn_badge_t { next_wave, glory, shop, lvup };

// Arena dialog side: what the procedures show; the encounters dialog fills it, tests record it.
struct arn_ui_t {
    virtual ~arn_ui_t() = default;
    // Confirm: a confirmation box; true when accepted.
    virtual bool confirm(const Str& text, const Str& caption) = 0;
    // Notice: a floating notice of a text, also written to the log.
    virtual void notice(const Str& text) = 0;
    // Badge: a reminder badge on a button.
    virtual void badge(arn_badge_t b) = 0;
    // Redraw item: the list item of encounter i.
    virtual void redraw_item(size_t i) = 0;
    // Rebuilt: the wave was made again (the list refills).
    virtual void rebuilt() = 0;
};

// Arena control: the wave and the procedures over the current arena run.
class arn_ctl_t {
public:
    std::vector<enc_spec_t> wave;  // encounters in list order
    int32_t sel = -1;              // selected encounter (-1 none)
    arn_ui_t* ui = nullptr;        // dialog side (not owned; null: silent, confirmations accepted)
    // Battle: runs an encounter, the result code (empty: btl_run on the arena map from source 1).
    std::function<int32_t(const enc_spec_t& enc)> battle;
    // Save: the run saved (empty: save_arena).
    std::function<void()> save;

    // Rebuild: the wave made again, the first encounter selected.
    void rebuild();
    // Fight: the selected encounter; true when won.
    bool fight();
    // Run battle: counts the result into the run; true when won.
    bool run_battle(const enc_spec_t& enc);
    // Note new win: counters of a first win, badges by the glory before the battle.
    void note_new_win(int32_t glory_before);
    // Rest: every living member restored, the day advanced, the notice shown.
    void rest();
    // Next wave: the boss fight after confirmation; true when won.
    bool next_wave();
    // Wave cost: twice the party level cost, the party level cost itself with one-off 102.
    int32_t wave_cost() const;
    // Reset: a new wave of a difficulty choice for gold after confirmation; true when made.
    bool reset(int32_t choice);
    // Rest for gold: twice the party level cost after confirmation; true when rested.
    bool rest_for_gold();
    // Settings enabled: the arena settings need more than 1 glory point.
    static bool cfg_enabled();
    // Next wave enabled: every listed encounter won.
    bool next_enabled() const;

private:
    bool ask(const Str& text, const Str& caption) { return ui == nullptr || ui->confirm(text, caption); }
    void say(const Str& text)
    {
        if (ui) ui->notice(text);
    }
    void mark(arn_badge_t b)
    {
        if (ui) ui->badge(b);
    }
    void do_save();
};
