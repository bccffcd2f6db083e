// Rules test fixture: a bare script context that has run the bundled rule vocabulary texts; the
// built-in tables are dropped before and after, so each test reads the texts afresh.
#pragma once

#include <filesystem>
#include <string>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "support/test_env.h"

// Damage, load, weapon group and attack kind tables, dropped so that they are built again.
void rules_tables_reset();

class RulesTextTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        std::string path = (test_env::bundled_program_dir() / "text/en/rules_vocab.lua").string();
        ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
        rules_tables_reset();
    }
    void TearDown() override
    {
        rules_tables_reset();
        LuaTest::TearDown();
    }
    // Name of a text key.
    static Str t(const char16_t* key) { return get_text(key).n; }
};


// Bundled rules test: the script context opened as the program opens it, from a copy of the bundled
// text folder in the test's program folder; the configuration is closed afterwards.
class BundledRulesTest : public LuaTest {
protected:
    void TearDown() override
    {
        LuaTest::TearDown();
        config_close();
    }
    // Opens the bundled scripts; what they wrote to the developer output goes to cap.
    void open_bundled(debug_capture_t& cap)
    {
        bundled_texts_in();
        cap.lines.clear();
        lua_open_all();
    }
};
