// Party dialog kit: the bundled texts, pictures and unit rules with the real binds, an empty party
// and registry, notices and confirmations caught, and a modal run driven by one scripted step per
// frame. Everything a test changes (mode, day, reserve list, settings, hooks) is put back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/spl_slots.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/u_opts.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"
#include "units/units_bind.h"
#include "units/u_hooks.h"
#include "world/wld_clock.h"

class PartyDlgKit : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        units_bind();
        // Out of battle every member is known, so faces and names show.
        unit_hooks().btl_over = [] { return true; };
        spl_slots_bind();
        make_placeholders();
        plyr_pty().clear();
        npc_clear();
        gold_keep_ = gold_hooks();
        log_keep_ = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { notices.push_back(u8(s)); };
        gold_hooks().confirm = [this](const Str& q) {
            asked.push_back(u8(q));
            return answer;
        };
        mode_keep_ = game_mode;
        day_keep_ = game_day;
        bk_keep_ = game_vars().bk_pcs;
        game_vars().bk_pcs.clear();
        pc_id_keep_ = u_pc_id_ctr;
        // The spell dialog's help opens once per configuration: seen already.
        get_config().set_int(u"s_prep_spls", 1, u"Main");
        opts_keep_ = {show_skl_desc, show_skl_rank, show_skl_mods, skl_li_s, auto_prep_spls, act_bar_preps};
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        screen_unit = nullptr;
        ScriptShowKit::TearDown();
        plyr_pty().clear();
        npc_clear();
        placeholders_clear();
        bundled_item_rules_reset();
        gold_hooks() = gold_keep_;
        msg_log_hook() = log_keep_;
        game_mode = mode_keep_;
        game_day = day_keep_;
        game_vars().bk_pcs = bk_keep_;
        u_pc_id_ctr = pc_id_keep_;
        show_skl_desc = opts_keep_[0], show_skl_rank = opts_keep_[1], show_skl_mods = opts_keep_[2];
        skl_li_s = opts_keep_[3], auto_prep_spls = opts_keep_[4], act_bar_preps = opts_keep_[5];
    }

    // A character of a bundled build at a level, named; not yet in the party or the registry.
    static std::unique_ptr<unit_t> pc(int32_t bld, const char* name, int32_t lv = 1)
    {
        auto u = unit_t::from_bld(bld, 0, 0, S(name), Str(), Str());
        if (!u) return u;
        u_rebuild(*u);
        while (u->lv < lv) u_lv_up_one(*u, false);
        return u;
    }
    // Joins a character to the party; its pointer.
    static unit_t* join_pc(std::unique_ptr<unit_t> u)
    {
        unit_t* raw = u.get();
        join(std::move(u));
        return raw;
    }
    // Puts a character into the registry with a character id; its id.
    static int32_t reserve_pc(std::unique_ptr<unit_t> u)
    {
        u->assign_pc_id();
        const int32_t id = u->id;
        npc_add(std::move(u));
        return id;
    }

    // Runs a modal opener; from the third frame each frame runs the next step, then the dialog
    // ends (after 80 frames at the latest).
    template <class F>
    auto run(std::vector<std::function<void()>> steps, F open)
    {
        size_t at = 0;
        int frames = 0;
        app_hooks().layout = [&]() {
            if (++frames > 80) {
                end_modal(modal_cancel);
                return;
            }
            if (frames < 3) return;
            if (at < steps.size())
                steps[at++]();
            else
                end_modal(modal_ok);
        };
        auto r = open();
        app_hooks().layout = nullptr;
        return r;
    }
    // The frame tag of the screen size.
    std::string tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }
    // Saves a frame when OMBRATH_FRAME_DIR is set.
    void snap(const std::string& name)
    {
        paint();
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame(name + "_" + tag() + ".png");
    }

    std::vector<std::string> notices;  // message-log lines of the notices
    std::vector<std::string> asked;    // confirmation questions
    bool answer = true;                // the confirmation's answer

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
    gold_hooks_t gold_keep_;
    std::function<void(const Str&)> log_keep_;
    game_mode_t mode_keep_{};
    int32_t day_keep_ = 0;
    std::vector<int32_t> bk_keep_;
    int32_t pc_id_keep_ = 0;
    std::vector<int32_t> opts_keep_;
};
