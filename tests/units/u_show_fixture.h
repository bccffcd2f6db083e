// Show fixture of the unit breakdowns: a render kit with the bundled conditions, powers, races,
// classes and monsters loaded, and the calculator's tables and kept values emptied afterwards.
#pragma once

#include <filesystem>

#include "base/lua_sc.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "support/script_show_kit.h"
#include "units/u_bundled_fixture.h"
#include "units/stats/u_stat_q.h"

class UCalcShowTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        load_conds();
        pwrs_init();
        load_races();
        load_u_tps();
        load_clss();
        mons_init();
    }
    void TearDown() override
    {
        u_stat_q_reset();
        reset_calc_tables();
        ScriptShowKit::TearDown();
    }
};
