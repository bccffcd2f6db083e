#include "menus/adv_start.h"

#include "app/ani.h"
#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/log.h"
#include "gui/wnd_note.h"
#include "menus/adv_cfg_dlg.h"
#include "menus/adv_files.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "rules/hr.h"
#include "rules/lv_cost.h"
#include "rules/rconst.h"
#include "business/bus.h"
#include "scenes/adv_time.h"
#include "scenes/loc_scene.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_scene.h"
#include "scenes/wld_view_setup.h"
#include "story/gen_quests.h"
#include "story/jobs_file.h"
#include "story/npcs_town.h"
#include "story/qst.h"
#include "story/story_lua.h"
#include "story/timed_triggers.h"
#include "sheets/hr_dlg.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/site_setup.h"
#include "world/goods_prices.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

bool first_start_pending = true;

namespace adv_start_impl {

// Members of the party the starting gold is made for.
constexpr int32_t start_gold_members = 3;
constexpr double start_gold = 1000;
// Fixed world: the start cell's centre in pixels.
constexpr int32_t fixed_cell_px = 32;
// A quick start's party count (the builder's flags pick the builds).
constexpr int32_t start_party_count = 6;
// Message box flag: the text centred in the client.
constexpr int32_t box_centred = 0x20000;
// Ring of the start cell around a village: 2 to 4 cells outside its area.
constexpr int32_t ring_near = 2, ring_far = 4;

// A random element (the first one of a list shorter than 2).
template <class T>
const T& pick(const std::vector<T>& v)
{
    return v[v.size() >= 2 ? size_t(rnd()) % v.size() : 0];
}

// The fixed world: its map, sites, site footprints and town links.
void load_fixed_world_all()
{
    load_fixed_world();
    wld_build_site_grid();
    wld_build_road_grid();
    wld_build_zone_grids();
    sites_link_owners();
}

// Every subsystem's adventure state back to a new game's, in its fixed order.
void clear_adventure_state()
{
    sites_clear();
    wld_ptys_clear();
    loc_ptys_clear();
    npc_clear();
    adv_npcs_del_units();
    new_game_reset_state();
    npcs_reset();
    clear_businesses();
    new_game_reset_world_party(plyr_pty(), plyr_wld_pty());
    wld_travel_reset();
    qst_site_lvs_clear();
    wld_ptys_reset();
    jobs_reset();
    gen_quest_reset_all();
    qst_reset_all();
    tgr_reset();
    time_speed = 0;
    last_time_speed = 0;
    adv_time_reset();
}

// The new game's world: generated or fixed, the party on it, the clock, sites and parties.
bool make_new_world()
{
    const bool gen = world_kind == wk_generated;
    rnd_seed(adv_cfg.wld_seed);
    rnd();
    if (gen)
        wld_new_generated(adv_cfg.wld_seed);
    place_start_party();
    clock_new_game();
    new_game_time_init();
    sites_new_world_setup();
    sites_month_regen(false);
    rnd_seed(adv_cfg.wld_seed);
    rnd();
    prices_setup();
    update_site_levels();
    if (gen)
        towns_npcs_gen();
    wld_ptys_start();
    make_story_npcs();
    if (gen) {
        wld_gen_show_text(u"s_mk_wld_done");
        wld_gen_show_text(u"s_mk_wld_done");
        gen_quest_regen_all();
        wld_gen_screen_hide();
    } else if (sc_t& sc = script_context(); sc.has_global("story_start")) {
        sc.push_global("story_start");
        story_pcall(0, 0, "story", "", "story_start");
    }
    return true;
}

}  // namespace adv_start_impl

adv_start_hooks_t& adv_start_hooks()
{
    static adv_start_hooks_t h;
    return h;
}

void adv_npcs_del_units()
{
    if (const auto& f = adv_start_hooks().npcs_del_units)
        f();
    else
        npcs_del_units();
}

void adv_story_first_start()
{
    if (const auto& f = adv_start_hooks().story_first_start) {
        f();
    } else {
        // Scripted quests: their keys once a run.
        qst_load_keys();
        tgr_init_all();
    }
}

bool start_adventure(int32_t game, int32_t slot, int32_t flags)
{
    game_mode = gm_adv;
    wld_hover_forget();
    adv_log = Str();
    if (log_bound().store == &adv_log)
        log_store_clear();
    ani_remove_by_key(ani_key_centre_notice);
    note_clear();
    if (!start_game({game, slot}, flags))
        return false;
    if (loc_id != 0) {
        entering_saved_site = true;
        if (wsite_t* s = site_exact(loc_id))
            enter_site(*s, loc_lyr, 0);
        entering_saved_site = false;
    } else if (loc_fld != 0) {
        enter_field_map();
    } else {
        activate_world_scene();
    }
    return true;
}

bool start_game(save_ref_t ref, int32_t flags)
{
    using namespace adv_start_impl;
    const bool is_new = resolve_save_ref(ref);
    if (first_start_pending) {
        first_start_pending = false;
        adv_story_first_start();
    }
    new_game_init();
    if (is_new) {
        adv_cfg_init(adv_cfg);
        btl_diff_apply_preset(game_diff_by_idx(adv_cfg.game_diff).bd_preset);
        hr_reset_defaults();
        if ((flags & adv_start_setup) && !(run_adv_cfg() && hr_dlg_run(1)))
            return false;
        if (!make_start_party(flags, start_party_count))
            return false;
        last_upd_my_lv = plyr_pty().lv();
        last_upd_my_sz = int32_t(plyr_pty().members.size());
    }
    clear_adventure_state();
    set_cur_save(ref.game, ref.slot);
    // The program's site list reads one site fewer for a slot older than 37: its version first.
    if (!is_new)
        load_game_ver(ref.game, ref.slot);
    if (world_kind == wk_fixed)
        load_fixed_world_all();
    if (is_new) {
        if (!make_new_world())
            return false;
    } else if (!load_game(ref.game, ref.slot)) {
        // The game that ran before was cleared above and the refused slot is half read: nothing of
        // it plays on (a game over of its empty party would delete the refused slot's game).
        show_main_menu();
        // The reason stays in the box: the notice that told it fades before a long one is read, and
        // its band would lie over the box's first lines (the log keeps its line).
        const Str& why = load_refusal();
        if (!why.empty())
            ani_mgr().remove_by_key(ani_key_centre_notice);
        if (why.empty())
            z_msg_box(get_text(u"can_load_save").n, box_default, box_centred);
        else
            z_msg2_box(str_fmt(u"%s\n\n%s", get_text(u"can_load_save").n, why), box_default, box_centred, box_auto_size,
                       box_auto_size, nullptr, nullptr);
        return false;
    }
    wld_view_setup();
    party_load();
    wld_reveal_around_pty();
    return true;
}

int32_t start_gold_adj()
{
    return level_cost_pct(level_cost(1), rc::pct_gold);
}

pt_t start_cell_gen()
{
    using namespace adv_start_impl;
    // A village's ring; without a village or a free cell in its ring, any town's; then any open cell.
    if (!sites_vlg().empty()) {
        const std::vector<pt_t> ring = site_ring_cells(*pick(sites_vlg()), ring_near, ring_far);
        if (!ring.empty())
            return pick(ring);
    }
    std::vector<pt_t> cells;
    for (const wsite_t* s : sites_twn())
        for (pt_t c : site_ring_cells(*s, ring_near, ring_far))
            cells.push_back(c);
    if (cells.empty()) {
        const wmap_t& m = wld_map();
        const grid_t& sg = wld_site_grid();
        for (int32_t y = 0; y < m.height(); ++y)
            for (int32_t x = 0; x < m.width(); ++x)
                if (m.pass_at(x, y) != pass_obst && !(sg.contains({x, y}) && sg.at(x, y) != wld_no_site))
                    cells.push_back({x, y});
    }
    return cells.empty() ? pt_t{-1, -1} : pick(cells);
}

void place_start_party()
{
    using namespace adv_start_impl;
    spawn_wld_id = 1;
    const pt_t cell = world_kind == wk_generated ? start_cell_gen() : fixed_start_cell;
    start_cell = cell;
    wld_id = spawn_wld_id;
    wld_pty_t& wp = plyr_wld_pty();
    wp.pt = cell;
    if (world_kind != wk_generated)
        wp.px = {cell.x * fixed_cell_px + fixed_cell_px / 2, cell.y * fixed_cell_px + fixed_cell_px / 2};
    plyr_pty_t& p = plyr_pty();
    p.gold = start_gold;
    const int32_t n = int32_t(p.members.size());
    if (n != start_gold_members)
        pty_gold_add(double(start_gold_members - n) * start_gold_adj());
}

void end_game_cleanup()
{
    sites_clear();
    wld_ptys_clear();
    loc_ptys_clear();
    npc_clear();
    adv_npcs_del_units();
}

Str adv_game_over_text()
{
    return str_fmt(u"<m><ico128=misc/game_over uh>\n\n<h3 c=ty hr=c>%s</h3>%s</m>", get_text(u"game_over").n,
                   get_text(u"game_over_msg").n);
}

void adv_game_over()
{
    const Str text = adv_game_over_text();
    if (adv_cfg.game_diff == adv_diff_relentless)
        delete_game_dir();
    game_mode = gm_main_menu;
    z_msg2_box(text, get_text(u"game_over").n, adv_start_impl::box_centred, adv_game_over_h, box_auto_size, nullptr,
               nullptr);
    show_main_menu();
}

void adv_start_bind()
{
    adv_time_hooks().game_over = adv_game_over;
}
