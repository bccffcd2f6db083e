// Bundled texts test: the program's scripts opened as the game opens them, over a copy of the
// bundled text folder in English; the settings file is closed afterwards.
#pragma once

#include "base/ini.h"
#include "base/lua_sc.h"
#include "base/lua_test_util.h"

class BundledTextsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
        lua_open_all();
    }
    void TearDown() override
    {
        LuaTest::TearDown();
        config_close();
    }
};
