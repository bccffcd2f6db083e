// Kit of the action-bar tests: the bundled rules bound with the battle scene, a hero and a foe on
// a generated map, the main screen's bar showing the hero, and every menu run and confirmation
// answered by the test; afterwards the scene, the rules, the menus' values and the options go back
// before the map kit's own end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/drag.h"
#include "app/scene.h"
#include "app/ui_msg.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_light.h"
#include "battle/loop/btl_loop.h"
#include "battle/orders/btl_simple.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/bound_rules.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_show_kit.h"
#include "gui/cbo.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "rules/fixed_ids.h"
#include "sheets/act_menu_bind.h"
#include "sheets/pwr_text.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty.h"

namespace act_bar_kit {

// Bundled actions the cases use: strike (range 1), change weapons, end turn (range 0), break off,
// the defensive stance (a switch), power strike (a cool-down of 3), battle fury (a switch with
// counted uses).
constexpr int32_t strike = 2, wset = 4, end_turn = 10, end_cond = 423, stance = 811, pstrike = 800,
                  fury = 343;
// Groups: attacks, other actions, spells of ring 9.
constexpr int32_t g_atks = 10, g_misc = 25, g_ring9 = 49;

inline std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// What a run of the slot menu offered: each item's caption (plain), value, flags and depth.
struct menu_row_t {
    std::string cap;
    int32_t value;
    uint32_t flags;
    int32_t depth;
};

inline void collect(menu_t& m, const std::vector<li_t*>& v, int32_t depth, std::vector<menu_row_t>& out)
{
    for (li_t* it : v) {
        Str plain = it->caption();
        // The icon mark-up in front of a caption is not part of the words.
        const size_t gt = plain.view().find(u'>');
        if (plain.view().rfind(u"<ico", 0) == 0 && gt != std::u16string_view::npos) {
            const std::u16string_view rest = plain.view().substr(gt + 1);
            plain = Str(rest.rfind(u" ", 0) == 0 ? rest.substr(1) : rest);
        }
        out.push_back({u8s(plain), it->value, it->flags, depth});
        collect(m, m.sub_items(it), depth + 1, out);
    }
}

class ActBarKit : public BattleMapShowKit {
protected:
    void SetUp() override
    {
        BattleMapShowKit::SetUp();
        ani_count_ = ani_mgr().count();
        btl_st_reset();
        log_reset();
        plan_ = btl_plan();
        btl_plan() = btl_plan_t{};
        rules = std::make_unique<bound_rules_t>(units);
        btl_orders_bind();
        act_menu_bind();
        btl_ts = 48;
        show_bf_pnl_r = 0;
        show_log = 0;
        edge_vp_scroll = false;
        btl_wait_ms = 0;
        crt_srand(4949);
        bool made = false;
        s = btl_scene_get(&made);
        auto m = std::make_unique<loc_map_t>();
        loc_map_make(*m, 1, 24, 16, lgf_wide);
        btl_st().map = m.get();
        s->map = std::move(m);
        hero = &put(unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(u"pc_sprites/0010_11_01"), Str()), 0, {10, 8});
        foe = &put(unit_t::from_mon(2, 2), 1, {14, 8});
        btl_light_start(lit_bright);
        btl_st().cur_u = hero;
        scene_push(s, made);
        wnd_tree().layout_desktop();
        s->set_map_size();
        btl_turn_begin(*hero);
        hero->pwrs.add(stance, false);
        hero->pwrs.add(pstrike, false);
        bar = main_ui_act_bar();
        ASSERT_NE(bar, nullptr) << "the main screen makes the bar";
        kind_ = scene_kind;
        scene_kind = 7;
        // Every menu run is answered by the test.
        act_menu_hooks().menu_run = [this](menu_t& m, const rect_t& at, int32_t mode) {
            ++runs;
            run_at = at;
            run_mode = mode;
            rows.clear();
            collect(m, m.items, 0, rows);
            return pick(rows);
        };
        act_menu_hooks().confirm = [this](const Str& q) {
            asked.push_back(u8s(q));
            return agree;
        };
    }
    void TearDown() override
    {
        // The bag slots go back last one first: a slot filled twice gets its first content.
        for (auto k = bag_kept_.rbegin(); k != bag_kept_.rend(); ++k)
            plyr_pty().bag[size_t(k->first)] = k->second;
        std::erase(plyr_pty().members, hero);
        scene_kind = kind_;
        // A drunk potion or a toggled switch floats its effect: no frames ran to end them here.
        if (ani_count_ == 0)
            ani_mgr().clear();
        act_menu_vals().clear();
        act_card_unit = nullptr;
        act_menu_unit = nullptr;
        drag_mgr().reset();
        rules.reset();
        btl_plan() = plan_;
        btl_st_reset();
        log_reset();
        BattleMapShowKit::TearDown();
        show_log = log_;
        btl_wait_ms = wait_;
        btl_menu_shows = shows_;
        btl_menu_exps = exps_;
        btl_sel_act = 0;
        btl_sel_arg = 0;
        btl_hover_text = Str();
        btl_input_off = false;
    }
    unit_t& put(std::unique_ptr<unit_t> p, int32_t side, pt_t want)
    {
        return btl_put_unit(units, std::move(p), side, want);
    }
    // The hero's bar emptied and filled with entries at indexes, shown from page 0.
    void fill(std::initializer_list<std::pair<int32_t, act_ent_t>> ents)
    {
        hero->act_bar.clear_all();
        hero->act_bar.page = 0;
        for (const auto& [k, e] : ents)
            hero->act_bar.ents[size_t(k)] = e;
        bar->set_unit(hero);
    }
    // A stack of potions of a power in a party-bag slot (put back afterwards).
    itm2_t& potion_at(int32_t slot, int32_t pwr, int32_t n)
    {
        itm2_t& it = plyr_pty().bag[size_t(slot)];
        bag_kept_.emplace_back(slot, it);
        it = itm2_t(fid::itm_tpl_potion, n);
        it.pwr = pwr;
        return it;
    }
    // The bar's message to the scene, as the list sends it.
    void bar_says(const ui_msg_t& m) { s->on_cmd(m, bar); }
    // Menu value of the first row with that caption (0 when none).
    static int32_t value_of(const std::vector<menu_row_t>& rs, const std::string& cap)
    {
        for (const menu_row_t& r : rs)
            if (r.cap == cap)
                return r.value;
        return 0;
    }
    static const menu_row_t* row_of(const std::vector<menu_row_t>& rs, const std::string& cap)
    {
        for (const menu_row_t& r : rs)
            if (r.cap == cap)
                return &r;
        return nullptr;
    }
    static std::string tx(const char16_t* k) { return u8s(get_text(k).n); }

    std::vector<std::unique_ptr<unit_t>> units;
    std::unique_ptr<bound_rules_t> rules;
    _btl_scene_t* s = nullptr;
    unit_t* hero = nullptr;
    unit_t* foe = nullptr;
    act_bar_t* bar = nullptr;
    // Menu answering: how often a menu ran, where, with what rows, and what the player picks.
    int32_t runs = 0, run_mode = 0;
    rect_t run_at{};
    std::vector<menu_row_t> rows;
    std::function<int32_t(const std::vector<menu_row_t>&)> pick = [](const std::vector<menu_row_t>&) { return 0; };
    std::vector<std::string> asked;
    bool agree = true;

private:
    std::vector<std::pair<int32_t, itm2_t>> bag_kept_;
    btl_plan_t plan_;
    int32_t log_ = show_log, wait_ = btl_wait_ms, kind_ = 0;
    size_t ani_count_ = 0;
    int32_t shows_ = btl_menu_shows, exps_ = btl_menu_exps;
};

// Show kit of the bar: the kit at the screen size the case is run with; the tooltip's hooks the
// case installs go back afterwards.
class ActBarShowKit : public ActBarKit, public testing::WithParamInterface<sz_t> {
public:
    ActBarShowKit() { kit_size = GetParam(); }
    void TearDown() override
    {
        tip_hide();
        tip_set_pre_show(pre_show_);
        tip_text_resolve_set(nullptr);
        ActBarKit::TearDown();
    }

private:
    tip_pre_show_fn pre_show_ = current_pre_show();
    static tip_pre_show_fn current_pre_show()
    {
        const tip_pre_show_fn f = tip_set_pre_show(nullptr);
        tip_set_pre_show(f);
        return f;
    }
};

}  // namespace act_bar_kit
