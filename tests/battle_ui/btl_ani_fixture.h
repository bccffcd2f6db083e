// A small battle for the animation and feedback tests: the bundled English texts, a 6 x 3 field
// with a unit and a foe, a view of 32-pixel cells over the whole map and one cell the player does
// not see. The log switch, the floating-text option and the hooks are put back afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "battle/loop/btl_hooks.h"
#include "battle/btl_test_util.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_opts.h"
#include "gui/log.h"
#include "support/bundled_rules_test.h"

class BtlAniFixture : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        saved_text_ = bf_ani_text;
        saved_on_ = log_on;
        saved_hooks_ = btl_hooks();
        bf_ani_text = true;
        log_enable(true);
        scope = std::make_unique<btl_scope_t>(std::vector<std::string>{"......", "......", "......"});
        u = &scope->add({0, {1, 1}});
        foe = &scope->add({1, {4, 1}});
        btl_ani().cell_rect = [](pt_t c, rect_t& r) {
            r = {c.x * 32, c.y * 32, 32, 32};
            return true;
        };
        btl_hooks().seen_by_player = [this](pt_t c) { return !(c == hidden); };
    }
    void TearDown() override
    {
        ani_mgr().clear();
        scope.reset();
        btl_ani() = {};
        btl_hooks() = saved_hooks_;
        log_enable(saved_on_);
        bf_ani_text = saved_text_;
        BundledRulesTest::TearDown();
    }

    std::unique_ptr<btl_scope_t> scope;
    unit_t* u = nullptr;    // the acting unit
    unit_t* foe = nullptr;  // its foe
    pt_t hidden{-9, -9};    // the cell the player does not see

private:
    bool saved_text_ = true;
    bool saved_on_ = true;
    btl_hooks_t saved_hooks_;
};
