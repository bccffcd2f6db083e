// Arena run settings bought for glory: the battle map sizes, the encounter level offsets, the
// minion limit and the enemy party size, each confirmed at its price.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "gui/dlg.h"

class _cbo_t;
class _trk_t;
class chk_t;

// Glory price of one confirmed change.
inline constexpr int32_t arn_cfg_price = 2;

// Settings hooks: the modal boxes the settings ask through.
struct arn_cfg_hooks_t {
    // Price confirmation: true when the question was accepted (empty: a confirmation box).
    // seam: empty in the game, read through arn_cfg_confirm; tests replace it
    std::function<bool(const Str& question)> confirm;
    // Track box: true with a new value (empty: the toolkit's track box).
    // seam: empty in the game, read through arn_cfg_trk_box; tests replace it
    std::function<bool(int32_t& value, int32_t lo, int32_t hi, int32_t step, const Str& title,
                       const std::vector<Str>& labels)>
        trk_box;
};
// Settings hooks: the one set.
arn_cfg_hooks_t& arn_cfg_hooks();
// Settings confirm: the confirmation box of a price question, or the seam's answer.
bool arn_cfg_confirm(const Str& question);
// Settings track box: the toolkit's track box, or the seam's answer; true with a new value.
bool arn_cfg_trk_box(int32_t& value, int32_t lo, int32_t hi, int32_t step, const Str& title,
                     const std::vector<Str>& labels);

// Map size entry: the index in the sizes of the run value, or of the default when the run value is
// 0; a value not in the list selects the nearest entry; -1 for an empty list.
int32_t arn_map_sz_entry(const std::vector<int32_t>& szs, int32_t run, int32_t def);
// Range fix: after one side changed, the other one follows so that lo is never above hi.
void arn_range_fix(int32_t& lo, int32_t& hi, bool lo_changed);
// Price confirmed and paid: the question asked; on yes 2 glory points are taken.
bool arn_cfg_pay();

// Map dialog: two size choices and the square-map switch.
class map_cfg_dlg_t : public dlg2_t {
public:
    _cbo_t* lo = nullptr;   // smallest side
    _cbo_t* hi = nullptr;   // largest side
    chk_t* sq = nullptr;    // "sq_map"
    int32_t seen_lo = -1, seen_hi = -1;  // the fields' last seen entries

    ~map_cfg_dlg_t() override;
    void create() override;
    void on_show() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    bool can_close(int32_t result, wnd_t* sender) override;
    // Keeps the range ordered after a change of either field.
    void update_range();
};

// Encounter level dialog: the two offsets and the boss switch.
class enc_lv_cfg_dlg_t : public dlg2_t {
public:
    _trk_t* lo = nullptr;
    _trk_t* hi = nullptr;
    chk_t* boss = nullptr;

    ~enc_lv_cfg_dlg_t() override;
    void create() override;
    void on_show() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    bool can_close(int32_t result, wnd_t* sender) override;
};

// The map dialog, run modally.
void arn_map_cfg_open();
// The encounter level dialog; true when it was closed with OK (and paid).
bool arn_enc_lv_cfg_open();
// The minion limit box; true when a new value was accepted and paid.
bool arn_cfg_minions();
// The enemy party size box; true when a new value was accepted and paid.
bool arn_cfg_mob_pty_sz();
// A list of texts holding one text.
std::vector<Str> text_list_of_one(const Str& text);
// Settings popup choice: map (1), minions (2), encounter levels (3), enemy party size (4); true
// when a change was confirmed.
bool arn_settings(int32_t id);
