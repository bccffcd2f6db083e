// House-rule test helpers: a guard that puts the table, the rule values and the counters back, and a
// fixture with a bare script context that has run the bundled house-rule texts.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "menus/save_tree.h"
#include "rules/hr.h"
#include "rules/pwr_facts.h"
#include "support/test_env.h"

// House-rule state guard: everything the house rules keep, restored at destruction.
class hr_state_guard_t {
public:
    hr_state_guard_t()
    {
        for (const hr_t& r : hr_tbl)
            vals_.push_back(r.var ? *r.var : 0);
    }
    ~hr_state_guard_t()
    {
        hr_tbl = tbl_;
        for (size_t i = 0; i < hr_tbl.size(); ++i)
            if (hr_tbl[i].var)
                *hr_tbl[i].var = vals_[i];
        hr_id_map = ids_;
        hr_mods_left = left_;
        hr_mods_left_saved = left_saved_;
        hr_dlg_mode = mode_;
        hr_dlg_open = open_;
        hr_hp_con_cap = cap_;
        save_ver = ver_;
        hr_hooks() = hooks_;
        pwr_svc() = svc_;
    }
    hr_state_guard_t(const hr_state_guard_t&) = delete;
    hr_state_guard_t& operator=(const hr_state_guard_t&) = delete;

private:
    std::vector<hr_t> tbl_ = hr_tbl;
    std::vector<int32_t> vals_;
    std::map<int32_t, int32_t> ids_ = hr_id_map;
    int32_t left_ = hr_mods_left, left_saved_ = hr_mods_left_saved, mode_ = hr_dlg_mode, open_ = hr_dlg_open;
    int32_t cap_ = hr_hp_con_cap, ver_ = save_ver;
    hr_hooks_t hooks_ = hr_hooks();
    pwr_svc_t svc_ = pwr_svc();  // the class names the texts read
};

// House-rule test: the bundled texts in a bare script context, the table as built.
class HrTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        std::string path = (test_env::bundled_program_dir() / "text/en/hrs.lua").string();
        ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
        hr_tbl_reset();
        ASSERT_TRUE(run("_hrs = nil\n _hr_hp_con_10_v = nil\n"));
    }
    void TearDown() override { LuaTest::TearDown(); }

    // Row of a key, failing the test when there is none.
    static hr_t& row(const char* key)
    {
        int32_t i = hr_row_of(key);
        EXPECT_GE(i, 0) << key;
        return hr_tbl[size_t(i < 0 ? 0 : i)];
    }
    // Value of a rule by key.
    static int32_t val(const char* key) { return *row(key).var; }
    // Name of a text key.
    static std::string t(const char16_t* key) { return u8(get_text(key).n); }

    hr_state_guard_t guard;  // declared after the Lua state, so it is restored before it closes
};
