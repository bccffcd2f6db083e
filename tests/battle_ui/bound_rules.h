// The bundled battle rules bound with the battle scene for a test of a battle with real units.
#pragma once

#include <memory>
#include <vector>

#include "base/lua_test_util.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/battle_ui_bind.h"
#include "gui/log.h"
#include "battle_ui/btl_scene.h"
#include "rules/hr.h"
#include "units/make/u_gen.h"
#include "support/bundled_battle_rules.h"

// The bundled battle rules with the battle scene's binds, read from the scripts the map loading
// opened; on leaving, the battle and its scene go before the tables their units read.
class bound_rules_t {
public:
    explicit bound_rules_t(std::vector<std::unique_ptr<unit_t>>& units) : units_(units)
    {
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr)
                hrs_.push_back(*h.var);
        debug_capture_t quiet;
        bundled_battle_rules_load();
        battle_ui_bind();
        log_reset();
    }
    ~bound_rules_t()
    {
        btl_draw_layer_set(nullptr);
        btl_hover_u = nullptr;
        delete_scenes();
        btl_scene_drop();
        areas_free_all();
        btl_light_end();
        btl_st_reset();
        units_.clear();
        bundled_battle_rules_reset();
        u_dev_cur_clear();
        u_reset_id_ctrs();
        size_t i = 0;
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr && i < hrs_.size())
                *h.var = hrs_[i++];
    }
    bound_rules_t(const bound_rules_t&) = delete;
    bound_rules_t& operator=(const bound_rules_t&) = delete;

private:
    std::vector<std::unique_ptr<unit_t>>& units_;  // the test's units, gone before the rules
    std::vector<int32_t> hrs_;                      // every house rule's value before
};

