// A town to trade in: the bundled texts, item rules and site types, a party of four with some
// gold, and one site of a chosen type with a stock; the start-up's world and scene binds. Every
// hook, the sites, the party and the adventure settings are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "base/utf.h"
#include "items/bank.h"
#include "items/itm2.h"
#include "scenes/scenes_bind.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_recruits.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wsite.h"
#include "world/world_bind.h"

// Tin circlet: a wearable whose template costs 12 (a shop pays a tenth: 1.2).
inline constexpr int32_t town_fx_circlet = 7050;

class TownFixture : public ScriptShowKit {
protected:
    void SetUp() override
    {
        kit_size = town_kit;
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        load_site_types();
        world_bind();
        scenes_bind();
        cfg_ = adv_cfg;
        mode_ = game_mode;
        game_mode = gm_adv;
        for (const char* n : {"Arvel", "Brisa", "Corm", "Dwyn"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(n);
            u->hp = 10;
            join(std::move(u));
        }
        town_cur_tab = 0;
    }
    void TearDown() override
    {
        plyr_pty().clear();
        sites_clear();
        site_tables_reset();
        adv_cfg = cfg_;
        game_mode = mode_;
        entering_saved_site = false;
        bank().auto_save_mat = 0;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // A site of a type with gold, the party's gold, and a stock of circlets in tab 5 (month start
    // the same).
    wsite_t& town(int32_t type, int32_t gold, double pty_gold, int32_t stock)
    {
        wsite_t* s = site_create({10, 10}, type, 0, str_from_utf8("Hartholm"));
        s->gold = gold;
        plyr_pty().gold = pty_gold;
        if (stock > 0) {
            s->stock[5].emplace_back();
            s->stock[5].back().set(town_fx_circlet, stock);
        }
        s->stock0 = s->stock;
        return *s;
    }
    // Units of the circlet in the party's bag.
    static int64_t bag_circlets() { return pty_count_id(town_fx_circlet, pcnt_bag); }

    hook_state_guard_t hooks;
    sz_t town_kit{1280, 800};  // the screen size (a test may set another before SetUp)

private:
    adv_cfg_t cfg_;
    game_mode_t mode_ = gm_main_menu;
};
