// Item text test: the bundled data loaded as the program loads it (conditions, powers, colours and
// the item step with the item hooks bound), in a language of the test's choice.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "items/chest.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "items/itp.h"
#include "rules/cid.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/rules_bind.h"
#include "rules/skl.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

// Item text test: bundled data in English unless open_lang picks another language.
class ItmTextTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        rules_bind();
        items_bind();
        open_lang("en");
    }
    void TearDown() override
    {
        drop_all();
        LuaTest::TearDown();
        config_close();
    }
    // Opens the bundled scripts in a language and loads what item texts read.
    void open_lang(const char* lang)
    {
        drop_all();
        sc.close();
        config_close();
        prog.write("config.ini", std::string("[Main]\nlang=") + lang + "\n");
        lang_reset();
        debug_capture_t cap;
        lua_open_all();
        load_cids();
        load_conds();
        pwrs_init();
        load_skls();
        load_itms();
        dev = cap.all();
    }
    // Item text: a wide text as UTF-8.
    static std::string u8(const Str& s) { return utf8_from_wcs(s.view()); }

    std::string dev;  // developer output of the loading

private:
    // Drops every table the loading filled.
    static void drop_all()
    {
        itm_db_clear();
        itm_base_reset();
        itm_mats_clear();
        unique_itms_clear();
        chests_clear();
        itp_tables_reset();
        ie_tables_reset();
        itm_name_reset();
        cids_reset();
        pwrs_free();
        conds_reset();
        skls_reset();
        dmg_types_reset();
        dmg_pwr_name_hook_set(nullptr);
    }

    hook_state_guard_t all_hooks_;  // every hook, put back afterwards
};
