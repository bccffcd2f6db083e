// Keeps the save tree's program-wide state (modes, current save, last-used records, version) and
// puts it back, so tests leave it as they found it.
#pragma once

#include <cstdint>

#include "menus/save_tree.h"

// Save state guard: the values at construction, restored at destruction.
class save_state_guard_t {
public:
    save_state_guard_t() = default;
    ~save_state_guard_t()
    {
        game_mode = game_mode_t(mode_);
        world_kind = world_kind_t(adv2_);
        cur_game_id = game_;
        cur_slot = slot_;
        last_adv2 = l2_;
        last_adv2_sub = l2s_;
        last_adv = l_;
        last_adv_sub = ls_;
        last_arn = la_;
        save_ver = ver_;
        game_vars_hooks() = hooks_;
    }
    save_state_guard_t(const save_state_guard_t&) = delete;
    save_state_guard_t& operator=(const save_state_guard_t&) = delete;

private:
    int mode_ = game_mode, adv2_ = world_kind;
    int32_t game_ = cur_game_id, slot_ = cur_slot;
    int32_t l2_ = last_adv2, l2s_ = last_adv2_sub, l_ = last_adv, ls_ = last_adv_sub, la_ = last_arn;
    int32_t ver_ = save_ver;
    game_vars_hooks_t hooks_ = game_vars_hooks();
};
