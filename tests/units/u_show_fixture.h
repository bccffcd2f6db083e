// Show fixture of the unit breakdowns: a render kit with the bundled conditions, powers, races,
// classes and monsters loaded, and the calculator's tables and kept values emptied afterwards.
#pragma once

#include <filesystem>
#include <system_error>

#include "base/lua_sc.h"
#include "gui/wnd_kit.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/u_bundled_fixture.h"
#include "units/u_stat_q.h"

class UCalcShowTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        script_context().open();
        lua_open_all();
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
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }

private:
    std::filesystem::path cwd_ = std::filesystem::current_path();
};
