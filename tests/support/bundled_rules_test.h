// Bundled rules fixture: the start-up's own loaders read the conditions and powers from a copy of
// the program's text folder; every hook they fill is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/rules_bind.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

class BundledRulesTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
        pwrs_free();
        conds_reset();
        rules_bind();
        debug_capture_t cap;
        lua_open_all();
        load_conds();
        pwrs_init();
        dev = cap.all();
    }
    void TearDown() override
    {
        pwrs_free();
        conds_reset();
        dmg_pwr_name_hook_set(nullptr);
        LuaTest::TearDown();
        config_close();
    }

    std::string dev;  // developer output of the loading

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};
