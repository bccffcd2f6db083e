// Lasting-area and battlefield-object test fixture: a text map in the battle state, power records
// of our own, the texts the log writes, recording hooks, and every list, counter, hook and the
// generator put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_field_objects.h"
#include "battle/btl_test_util.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "maps/map_opts.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"

// The texts the areas and objects log.
inline const char* const btl_area_fixture_lua = R"(
done_log = 'done.'
area_gone_log = ' [%s gone]'
cleared = 'cleared'
succeeded = 'ok'
s_x_disappeared = ' [%s vanished]'
s_x_moved = ' [%s moved]'
)";

// One damage application seen by the damage hook.
struct btl_dmg_seen_t {
    std::string who;  // the unit's name
    int32_t raw = 0;  // rolled amount
    int32_t types = 0;  // damage-type bits
};

class BtlAreaTest : public LuaTest {
protected:
    // Rows of the battle map; the default is an open 8 x 4 field with a wall and a thicket.
    virtual std::vector<std::string> rows() const { return {"........", "...#....", "....w...", "........"}; }

    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(btl_area_fixture_lua));
        saved_area_hooks_ = btl_area_hooks();
        saved_bfo_hooks_ = bfo_hooks();
        saved_q_hooks_ = u_pwr_q_hooks();
        saved_dmg_hooks_ = u_dmg_hooks();
        saved_cond_hooks_ = u_cond_hooks();
        saved_serial_ = area_serial;
        saved_opts_ = {god_view, hr_fix_dmg_10};
        god_view = 0;
        hr_fix_dmg_10 = 0;
        btl_area_hooks() = btl_area_hooks_t{};
        bfo_hooks() = bfo_hooks_t{};
        u_pwr_q_hooks() = u_pwr_q_hooks_t{};
        u_dmg_hooks() = u_dmg_hooks_t{};
        u_cond_hooks() = u_cond_hooks_t{};
        saved_tgt_hooks_ = btl_tgt_hooks();
        btl_tgt_hooks().tgt_costs = tgt_plain_grid;
        pwrs_free();
        log_reset();
        areas_free_all();
        scope_ = std::make_unique<btl_scope_t>(rows());
        rnd_seed(7);
        u_pwr_q_hooks().btl_float_txt = [this](unit_t& u, const Str& t, uint32_t col, int32_t flags) {
            floats.push_back(u8(u.name) + ":" + u8(t) + ":" + std::to_string(col) + ":" + std::to_string(flags));
        };
        u_cond_hooks().float_over = [this](unit_t& u, const Str& t, uint32_t) {
            floats.push_back(u8(u.name) + ":cond:" + u8(t));
        };
        u_dmg_hooks().apply = [this](unit_t& u, const dmg_res_t& r) { dmgs.push_back({u8(u.name), r.raw, r.types}); };
        btl_area_hooks().do_eff = [this](eff_area_t& a, const std::vector<pt_t>& cells) {
            effs.push_back({a.id, cells});
            if (on_eff)
                on_eff(a);
        };
    }
    void TearDown() override
    {
        btl_light_end();
        areas_free_all();
        scope_.reset();
        btl_area_hooks() = saved_area_hooks_;
        bfo_hooks() = saved_bfo_hooks_;
        u_pwr_q_hooks() = saved_q_hooks_;
        u_dmg_hooks() = saved_dmg_hooks_;
        u_cond_hooks() = saved_cond_hooks_;
        btl_tgt_hooks() = saved_tgt_hooks_;
        area_serial = saved_serial_;
        god_view = saved_opts_[0];
        hr_fix_dmg_10 = saved_opts_[1];
        pwrs_free();
        log_reset();
        LuaTest::TearDown();
    }

    // An area power record with an area duration.
    static act_t& area_pwr(int32_t id, int32_t dur, const char16_t* name = u"Area")
    {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.area_dur = dur;
        a.n = name;
        return a;
    }
    // A unit of a side on a cell, named.
    unit_t& unit(const char* name, pt_t pos, int32_t side = 0)
    {
        unit_t& u = scope_->add(u_spec_t(side, pos));
        u.name = S(name);
        u.btl.bflags = 1;  // known: the log names it
        return u;
    }
    // An area-bound condition of an area power held by the unit.
    static void hold_area_cond(unit_t& u, int32_t id, int32_t area_pwr)
    {
        cond_app_t a;
        a.id = id;
        a.dur = dur_area;
        a.pwr = area_pwr;
        u.conds.conds[id] = a;
    }
    // Cells of the area as text "x,y x,y ...".
    static std::string cells_text(const std::vector<pt_t>& cells)
    {
        std::string s;
        for (const pt_t c : cells)
            s += (s.empty() ? "" : " ") + std::to_string(c.x) + "," + std::to_string(c.y);
        return s;
    }
    // Log name: how the log names a unit.
    static std::string log_name(const unit_t& u) { return u8(u.disp_name()); }
    // The log as it stands: the flushed store and the pending text.
    static std::string log_text() { return u8(*log_bound().store) + u8(log_pending); }

    std::unique_ptr<btl_scope_t> scope_;  // the battle map and units
    std::vector<std::string> floats;        // floated texts "name:text:colour:flags"
    std::vector<btl_dmg_seen_t> dmgs;       // damage applications
    std::vector<std::pair<int32_t, std::vector<pt_t>>> effs;  // area effects: area id and cells
    std::function<void(eff_area_t& a)> on_eff;                // run inside each area effect

private:
    btl_area_hooks_t saved_area_hooks_;
    bfo_hooks_t saved_bfo_hooks_;
    u_pwr_q_hooks_t saved_q_hooks_;
    u_dmg_hooks_t saved_dmg_hooks_;
    u_cond_hooks_t saved_cond_hooks_;
    btl_tgt_hooks_t saved_tgt_hooks_;
    int32_t saved_serial_ = 0;
    std::array<int32_t, 2> saved_opts_{};
};
