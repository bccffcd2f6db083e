// Bundled generation fixture: the bundled rules read by the start-up's own loaders from a copy of
// the program's text folder (and any picture folders a test names), with the level development of
// the game bound; every hook, house rule and table it fills is put back afterwards.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "support/bundled_unit_rules.h"
#include "support/test_env.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/stats/u_stat_calc.h"
#include "units/progress/u_xp.h"
#include "units/u_hooks.h"

class UBundledGenTest : public LuaTest {
protected:
    // Opens the bundled scripts with the picture folders below "gfx/" copied too, and loads.
    void open_bundled(std::initializer_list<const char*> gfx_folders)
    {
        namespace fs = std::filesystem;
        saved_gen_ = u_gen_hooks();
        saved_lv_ = u_lv_dev_hooks();
        saved_calc_ = u_calc_hooks();
        saved_unit_ = unit_hooks();
        saved_svc_ = pwr_svc();
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr) saved_hrs_.push_back(*h.var);
        opened_ = true;
        sc.close();
        const fs::path game = test_env::bundled_program_dir();
        fs::copy(game / "text", prog.path() / "text", fs::copy_options::recursive);
        for (const char* f : gfx_folders) {
            fs::create_directories(prog.path() / "gfx" / f);
            fs::copy(game / "gfx" / f, prog.path() / "gfx" / f, fs::copy_options::recursive);
        }
        prog.write("config.ini", "[Main]\nlang=en\n");
        lua_open_all();
        debug_capture_t quiet;
        bundled_unit_rules_load();
        xp_tables_init();
    }
    void TearDown() override
    {
        if (opened_) {
            bundled_unit_rules_reset();
            u_gen_hooks() = saved_gen_;
            u_lv_dev_hooks() = saved_lv_;
            u_calc_hooks() = saved_calc_;
            unit_hooks() = saved_unit_;
            pwr_svc() = saved_svc_;
            size_t i = 0;
            for (const hr_t& h : hr_tbl)
                if (h.var != nullptr && i < saved_hrs_.size()) *h.var = saved_hrs_[i++];
        }
        LuaTest::TearDown();
        config_close();
    }

private:
    bool opened_ = false;               // open_bundled ran: there is something to put back
    u_gen_hooks_t saved_gen_;           // generation hooks before
    u_lv_dev_hooks_t saved_lv_;         // level development hooks before
    u_calc_hooks_t saved_calc_;         // calculator hooks before
    unit_hooks_t saved_unit_;           // unit hooks before
    pwr_svc_t saved_svc_;               // power services before
    std::vector<int32_t> saved_hrs_;    // every house rule's value before
};
