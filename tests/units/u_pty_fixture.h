// Party test fixture: the player party, the registry, the recruits, the game variables, the id
// counter, the game mode, the command queue, the notices and every hook the party code fills,
// emptied before each test and put back after it; plus small unit makers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "menus/save_tree.h"
#include "rules/enc.h"
#include "rules/hr.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/stats/u_calc_atk.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/make/u_recruits.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

class PtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reading game variables reads the house rules into their program-wide variables.
        for (const hr_t& r : hr_tbl) hr_keep_.push_back(r.var ? *r.var : 0);
        hr_left_keep_ = hr_mods_left;
        reset_state();
        u_pty_bind();
        // Figures set by hand stay as set: the calculator is not what these tests look at.
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        msg_log_hook() = [this](const Str& line) { log.push_back(u8(line)); };
    }
    void TearDown() override
    {
        reset_state();
        pty_hooks() = pty_keep_;
        rec_hooks() = rec_keep_;
        gold_hooks() = gold_keep_;
        gvar_hooks() = gvar_keep_;
        eqp_hooks() = eqp_keep_;
        xp_hooks() = xp_keep_;
        enc_hooks() = enc_keep_;
        u_calc2_hooks() = calc2_keep_;
        u_stat_q_hooks() = statq_keep_;
        unit_hooks() = unit_keep_;
        msg_log_hook() = log_keep_;
        u_pc_id_ctr = ctr_keep_;
        game_mode = mode_keep_;
        save_ver = ver_keep_;
        for (size_t i = 0; i < hr_tbl.size() && i < hr_keep_.size(); ++i)
            if (hr_tbl[i].var) *hr_tbl[i].var = hr_keep_[i];
        hr_mods_left = hr_left_keep_;
    }

    // A blank unit with an id, a level and hit points.
    static std::unique_ptr<unit_t> mk_unit(int32_t id, int32_t lv, int32_t hp)
    {
        auto u = std::make_unique<unit_t>();
        u->id = id;
        u->lv = lv;
        u->hp = hp;
        u->drv[drv_max_hp] = hp > 0 ? hp : 10;
        return u;
    }
    // Adds a unit to the player party and gives its pointer.
    static unit_t* add_member(int32_t id, int32_t lv, int32_t hp)
    {
        auto u = mk_unit(id, lv, hp);
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    // Party-changed commands waiting in the queue.
    static int32_t pty_changed_posts()
    {
        int32_t n = 0;
        while (auto c = game_cmd_take(false))
            if (c->code == gcmd_pty_changed) ++n;
        return n;
    }

    std::vector<std::string> log;  // message-log lines of the notices

private:
    static void reset_state()
    {
        plyr_pty().clear();
        npc_clear();
        rec_clear_all();
        placeholders_clear();
        game_vars() = game_vars_t{};
        game_cmd_queue_clear();
        ani_mgr().clear();
    }

    pty_hooks_t pty_keep_ = pty_hooks();
    rec_hooks_t rec_keep_ = rec_hooks();
    gold_hooks_t gold_keep_ = gold_hooks();
    gvar_hooks_t gvar_keep_ = gvar_hooks();
    eqp_hooks_t eqp_keep_ = eqp_hooks();
    xp_hooks_t xp_keep_ = xp_hooks();
    enc_hooks_t enc_keep_ = enc_hooks();
    u_calc2_hooks_t calc2_keep_ = u_calc2_hooks();
    u_stat_q_hooks_t statq_keep_ = u_stat_q_hooks();
    unit_hooks_t unit_keep_ = unit_hooks();
    std::function<void(const Str&)> log_keep_ = msg_log_hook();
    int32_t ctr_keep_ = u_pc_id_ctr;
    game_mode_t mode_keep_ = game_mode;
    int32_t ver_keep_ = save_ver;
    std::vector<int32_t> hr_keep_;
    int32_t hr_left_keep_ = 0;
};
