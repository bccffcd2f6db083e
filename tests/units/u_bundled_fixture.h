// Bundled-data test fixture: the bundled scripts opened in a language from a copy of the bundled
// text folder, and their string globals read directly (not through the text cache, which keeps
// what it read first).
#pragma once

#include <filesystem>
#include <string>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "items/itm.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "support/test_env.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_stat_calc.h"

// The six ability records with names and short names, as the calculator's small fixtures give them.
inline const char* const calc_abi_labels_lua = R"(
abi_str = { n = 'Strength', a = 'Str' }
abi_dex = { n = 'Dexterity', a = 'Dex' }
abi_con = { n = 'Constitution', a = 'Con' }
abi_int = { n = 'Intelligence', a = 'Int' }
abi_wis = { n = 'Wisdom', a = 'Wis' }
abi_cha = { n = 'Charisma', a = 'Cha' }
)";

// Empties every table the calculator's tests fill, and the calculator's kept values.
inline void reset_calc_tables()
{
    u_calc_cache_reset();
    u_cls_cache_reset();
    conds_reset();
    pwrs_free();
    races_reset();
    clss_reset();
    mons_reset();
    itm_base_reset();
    vocab_tables_reset();
}

class UBundledTest : public LuaTest {
protected:
    void TearDown() override
    {
        LuaTest::TearDown();
        config_close();
    }
    // Opens the bundled scripts in a language from a copy of the bundled text folder.
    void open_bundled(const char* lang)
    {
        sc.close();
        lang_reset();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", std::string("[Main]\nlang=") + lang + "\n");
        lua_open_all();
    }
    // Closes what open_bundled opened, so another language can follow.
    void close_bundled()
    {
        config_close();
        std::filesystem::remove_all(prog.path() / "text");
    }
    // A string global of the open scripts ("" when it is not a string).
    std::string global(const char* name)
    {
        lua_getglobal(sc.L, name);
        const char* v = lua_isstring(sc.L, -1) ? lua_tostring(sc.L, -1) : nullptr;
        std::string out = v != nullptr ? v : "";
        lua_pop(sc.L, 1);
        return out;
    }
};
