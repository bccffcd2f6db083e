// Item test helpers: templates placed straight into the database (dropped again afterwards), and
// an item's saved fields as one comparable text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

// Item database test: starts and ends with an empty database.
class ItmDbTest : public ::testing::Test {
protected:
    void SetUp() override { itm_db_clear(); }
    void TearDown() override { itm_db_clear(); }
    // Places a template of a type and sub-type under id; returns it for more fields.
    static itm_t& put(int32_t id, int32_t t, int32_t sub = 0)
    {
        itm_t& tp = itm_db().by_id[id];
        tp.t = t;
        tp.sub = sub;
        return tp;
    }
};

// Item text of an item as a narrow string, for failure messages that show every saved field.
inline std::string itm_str(const itm2_t& it)
{
    Str s;
    item_text(it, s);
    return utf8_from_wcs(s.view());
}

// Item start-up steps off: every step a no-op, so that a bare script loads only the templates.
inline itm_hooks_t itm_steps_off()
{
    itm_hooks_t h;
    for (std::function<void()>* step : {&h.load_itm_mats, &h.load_ie_keys, &h.load_unique_itms, &h.load_lady_loot,
                                        &h.load_chests, &h.load_cust_bags})
        *step = [] {};
    return h;
}

// Item hooks scope: turns the item start-up steps off while it lives, then puts the earlier ones back.
class itm_hooks_scope_t {
public:
    itm_hooks_scope_t() : saved_(itm_hooks()) { itm_hooks() = itm_steps_off(); }
    ~itm_hooks_scope_t() { itm_hooks() = saved_; }
    itm_hooks_scope_t(const itm_hooks_scope_t&) = delete;
    itm_hooks_scope_t& operator=(const itm_hooks_scope_t&) = delete;

private:
    itm_hooks_t saved_;  // hooks in place before
};

// Bundled item test: runs the bundled start-up script and the item step as the program does, with
// the steps that bind_hooks puts back (none here); everything is dropped after.
class BundledItmTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
        debug_capture_t cap;
        lua_open_all();
        itm_base_reset();
        bind_hooks();
        load_itms();
        dev = cap.all();
    }
    void TearDown() override
    {
        itm_db_clear();
        itm_base_reset();
        drop_tables();
        LuaTest::TearDown();
        config_close();
    }
    // Puts back the item start-up steps under test.
    virtual void bind_hooks() {}
    // Drops the tables that the bound hooks filled.
    virtual void drop_tables() {}

    std::string dev;  // developer output of the loading

private:
    hook_state_guard_t all_hooks_;  // every hook, put back afterwards
    itm_hooks_scope_t hooks_;       // no item start-up steps but those bound here
};
