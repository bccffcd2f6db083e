/*
 * Builds a popup of debug commands and applies the chosen one straight to the party, the current
 * site, the dungeon or the arena run. One table describes the commands and a second gives the
 * groups with their titles. dbg_menu_entries filters both by game mode and scene kind,
 * show_debug_menu turns the result into a menu, and dbg_menu_act looks the returned value up in
 * the same table. Amounts are applied by group, and the other commands by their own value.
 */
#include "menus/dbg_menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/game_mode.h"
#include "app/scene.h"
#include "base/str.h"
#include "battle_ui/btl_opts.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "gui/wnd.h"
#include "items/arena/arn_state.h"
#include "menus/arn_scene.h"
#include "menus/shop_dlg.h"
#include "scenes/dgn_scene.h"
#include "scenes/dgn_site.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace dbg_menu_cpp {

// Scene kinds that the map and relation groups depend on. They are compared with scene_kind, so
// they must match its numbering.
constexpr int32_t kind_dungeon = 3, kind_town = 4;

// Groups of the menu, in menu order.
enum class dbg_grp_t { xp, gold, glory, encs, sup, mat, rep, map, rel, others };

// Menu row: the command value, its group, its caption (a text key or a literal), the amount it
// adds (0 with a literal "0": sets to 0), and the game mode it needs beyond its group's (0 any).
struct dbg_row_t {
    // Must be unique and above 0: dbg_row_of returns the first match, and 0 marks a title line in
    // the finished menu.
    int32_t value;
    dbg_grp_t grp;
    const char16_t* caption;
    bool key;
    // For the amount groups, 0 is the order to reset and not "add nothing". The groups without
    // amounts also carry 0, but dbg_menu_act does not look at it for them.
    int64_t add;
    int32_t mode;
};

// Rows of one group appear in the order they have here, while the order of the groups comes from
// dbg_grps. A new command needs a row here, and also a case in dbg_menu_act unless it is an amount
// of an existing group.
constexpr dbg_row_t dbg_rows[] = {
    {dmc_xp_1k, dbg_grp_t::xp, u"+1K", false, 1000, 0},
    {dmc_xp_10k, dbg_grp_t::xp, u"+10K", false, 10000, 0},
    {dmc_xp_100k, dbg_grp_t::xp, u"+100K", false, 100000, 0},
    {dmc_xp_1g, dbg_grp_t::xp, u"+1G", false, 1000000000, 0},
    {dmc_xp_0, dbg_grp_t::xp, u"0", false, 0, 0},
    {dmc_gold_1k, dbg_grp_t::gold, u"+1K", false, 1000, 0},
    {dmc_gold_10k, dbg_grp_t::gold, u"+10K", false, 10000, 0},
    {dmc_gold_100k, dbg_grp_t::gold, u"+100K", false, 100000, 0},
    {dmc_gold_1g, dbg_grp_t::gold, u"+1G", false, 1000000000, 0},
    {dmc_gold_0, dbg_grp_t::gold, u"0", false, 0, 0},
    {dmc_glory_1, dbg_grp_t::glory, u"+1", false, 1, 0},
    {dmc_glory_100, dbg_grp_t::glory, u"+100", false, 100, 0},
    {dmc_glory_1k, dbg_grp_t::glory, u"+1K", false, 1000, 0},
    {dmc_glory_0, dbg_grp_t::glory, u"0", false, 0, 0},
    {dmc_clr_all_win, dbg_grp_t::encs, u"s_clr_all_win", true, 0, 0},
    {dmc_set_all_win, dbg_grp_t::encs, u"s_set_all_win", true, 0, 0},
    {dmc_set_most_win, dbg_grp_t::encs, u"s_set_most_win", true, 0, 0},
    {dmc_rst_arn_stats, dbg_grp_t::encs, u"s_rst_arn_stats", true, 0, 0},
    {dmc_sup_1, dbg_grp_t::sup, u"+1", false, 1, 0},
    {dmc_sup_100, dbg_grp_t::sup, u"+100", false, 100, 0},
    {dmc_sup_0, dbg_grp_t::sup, u"0", false, 0, 0},
    {dmc_mat_1, dbg_grp_t::mat, u"+1", false, 1, 0},
    {dmc_mat_100, dbg_grp_t::mat, u"+100", false, 100, 0},
    {dmc_mat_0, dbg_grp_t::mat, u"0", false, 0, 0},
    {dmc_rep_1, dbg_grp_t::rep, u"+1", false, 1, 0},
    {dmc_rep_10, dbg_grp_t::rep, u"+10", false, 10, 0},
    {dmc_rep_100, dbg_grp_t::rep, u"+100", false, 100, 0},
    {dmc_rep_0, dbg_grp_t::rep, u"0", false, 0, 0},
    {dmc_map_on, dbg_grp_t::map, u"s_on_a", true, 0, 0},
    {dmc_map_keep_mobs, dbg_grp_t::map, u"s_on_keep_mobs", true, 0, 0},
    {dmc_map_off, dbg_grp_t::map, u"s_off_a", true, 0, 0},
    {dmc_rel_1, dbg_grp_t::rel, u"+1", false, 1, 0},
    {dmc_rel_10, dbg_grp_t::rel, u"+10", false, 10, 0},
    {dmc_rel_100, dbg_grp_t::rel, u"+100", false, 100, 0},
    {dmc_rel_0, dbg_grp_t::rel, u"0", false, 0, 0},
    {dmc_upd_sites, dbg_grp_t::others, u"upd_sites", true, 0, gm_adv},
    {dmc_arn_ex, dbg_grp_t::others, u"s_arn_ex", true, 0, gm_arena},
    {dmc_shop, dbg_grp_t::others, u"s_dbg_shop", true, 0, 0},
};

struct dbg_grp_row_t {
    dbg_grp_t grp;
    const char16_t* title;
};
// A group missing from this list never reaches the menu, even if it has rows.
constexpr dbg_grp_row_t dbg_grps[] = {
    {dbg_grp_t::xp, u"xp"},          {dbg_grp_t::gold, u"gold_piece"},       {dbg_grp_t::glory, u"glory_pts"},
    {dbg_grp_t::encs, u"s_enc_list"}, {dbg_grp_t::sup, u"supplies"},         {dbg_grp_t::mat, u"spell_materials"},
    {dbg_grp_t::rep, u"reputation"},  {dbg_grp_t::map, u"s_map"},           {dbg_grp_t::rel, u"relation"},
    {dbg_grp_t::others, u"s_others"},
};

bool dbg_grp_shown(dbg_grp_t g, int32_t mode, int32_t kind)
{
    // Experience, gold and the "others" group reach the default and appear in every mode. Single
    // rows of "others" are then filtered by their own mode in dbg_menu_entries.
    switch (g) {
    case dbg_grp_t::glory: case dbg_grp_t::encs: return mode == gm_arena;
    case dbg_grp_t::sup: case dbg_grp_t::mat: case dbg_grp_t::rep: return mode == gm_adv;
    case dbg_grp_t::map: return mode == gm_adv && kind == kind_dungeon;
    case dbg_grp_t::rel: return mode == gm_adv && kind == kind_town;
    default: return true;
    }
}

const dbg_row_t* dbg_row_of(int32_t value)
{
    // The pointer refers to the static table, so it stays valid. Null means that no command has
    // this value.
    for (const dbg_row_t& r : dbg_rows)
        if (r.value == value)
            return &r;
    return nullptr;
}

// These counters have no upper bound of their own: they stop at the int32 limit instead of
// wrapping to a negative count.
void dbg_add_saturated(int32_t& v, int64_t add)
{
    // The sum is made in 64 bits and only then limited. A counter of 2147483000 plus 1000 gives
    // 2147484000, which is stored as 2147483647.
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    v = static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) + add, lo, hi));
}

void dbg_add_xp(int64_t add)
{
    // The largest amount in the table, 1000000000, fits in int32, so the cast loses nothing.
    if (add != 0) {
        give_xp_all(static_cast<int32_t>(add));
        return;
    }
    // Zeroing writes the field directly and does not go through give_xp_all. Empty party slots are
    // skipped.
    for (unit_t* u : plyr_pty().members)
        if (u)
            u->xp = 0;
}

void dbg_add_counter(int32_t& v, int64_t add)
{
    if (add == 0)
        v = 0;
    else
        dbg_add_saturated(v, add);
}

// The current town's relation goes through the world's clamped add, so it stays in the range
// every reader of a relation expects.
void dbg_add_relation(int64_t add)
{
    // There may be no current site, and then the command does nothing.
    wsite_t* s = cur_site();
    if (!s)
        return;
    // The reset writes 0 directly, as 0 needs no limiting. Amounts are added through the site's
    // id.
    if (add == 0)
        s->relation = 0;
    else
        site_add_relation(static_cast<int32_t>(add), s->id);
}

void dbg_reveal(bool reveal, bool mons_back)
{
    // Checked here as well as when the menu is built, so a direct call of dbg_menu_act outside a
    // dungeon has no effect.
    if (scene_kind != kind_dungeon)
        return;
    dgn_debug_reveal(reveal, mons_back);
    // The scene is asked for only once it has been made. The exploration change above does not
    // depend on it.
    if (dgn_scene_made())
        dgn_scene().tip_room = -2;
}

void dbg_reset_arena_stats()
{
    arn_run_t& r = arn_state().run;
    // Setting tier to 0 makes the arena dialog show wave 1, as its title adds one. glory_pts is in
    // the same record but keeps its value, because it has its own reset command.
    r.tier = r.total_won_encs = r.total_wins = r.total_losts = r.total_kills = r.total_pc_deads = r.cont_encs = 0;
}

}  // namespace dbg_menu_cpp

std::vector<dbg_menu_ent_t> dbg_menu_entries(int32_t mode, int32_t kind)
{
    using namespace dbg_menu_cpp;
    std::vector<dbg_menu_ent_t> out;
    // Goes through the whole row table once per shown group, so the output is grouped even if the
    // rows are not. In the arena this gives five titles and 20 items, with "others" reduced to the
    // arena switch and the shop.
    for (const dbg_grp_row_t& g : dbg_grps) {
        if (!dbg_grp_shown(g.grp, mode, kind))
            continue;
        // Value 0 marks the title. The true flag says that its text is a text key.
        out.push_back({0, g.title, true});
        for (const dbg_row_t& r : dbg_rows)
            if (r.grp == g.grp && (r.mode == 0 || r.mode == mode))
                out.push_back({r.value, r.caption, r.key});
    }
    return out;
}

void show_debug_menu(wnd_t* at)
{
    menu_t* m = ui_menu_begin(0, 320, 2);
    for (const dbg_menu_ent_t& e : dbg_menu_entries(game_mode, scene_kind)) {
        if (e.value == 0) {
            m->add_title(text_name(e.text), nullptr);
            continue;
        }
        // Captions such as "+1K" are shown as they stand, while keyed ones are looked up as text
        // names.
        li_t* it = m->add_value_item(e.value, e.key ? text_name(e.text) : Str(e.text), nullptr);
        if (e.value == dmc_arn_ex) {
            it->tip = Str(u"$s_arn_ex_nd");
            // A check item: its box shows the switch.
            it->flags &= ~lif_no_check;
            if (arn_ex)
                it->flags |= lif_checked;
        }
    }
    // mf_value is passed either way, and the result is treated as the chosen item's command value.
    // Command values start at 1, so 0 or less means there is nothing to carry out.
    const intptr_t got = at ? m->popup(at, 1, mf_value) : m->run_at_mouse(mf_value);
    if (got > 0)
        dbg_menu_act(static_cast<int32_t>(got));
}

void dbg_menu_act(int32_t value)
{
    using namespace dbg_menu_cpp;
    // Checks only that the value is in the table, not that its group fits the current mode. That
    // filtering happens when the menu is built.
    const dbg_row_t* r = dbg_row_of(value);
    if (!r)
        return;
    plyr_pty_t& p = plyr_pty();
    // First pass: rows with an amount, chosen by group. Commands without one fall through to the
    // default and are handled by the second switch.
    switch (r->grp) {
    case dbg_grp_t::xp: dbg_add_xp(r->add); break;
    // Gold is a floating-point number, so it needs no int32 limit like the counters.
    case dbg_grp_t::gold: p.gold = r->add == 0 ? 0.0 : p.gold + double(r->add); break;
    case dbg_grp_t::glory: dbg_add_counter(arn_state().run.glory_pts, r->add); break;
    case dbg_grp_t::sup: dbg_add_counter(p.sup, r->add); break;
    case dbg_grp_t::mat: dbg_add_counter(p.mat, r->add); break;
    case dbg_grp_t::rep: dbg_add_counter(p.rep, r->add); break;
    case dbg_grp_t::rel: dbg_add_relation(r->add); break;
    default: break;
    }
    // Second pass: commands that are no amount, chosen by value. Amount rows match no case here,
    // so no row is carried out twice.
    switch (value) {
    case dmc_clr_all_win: arn_dbg_set_won(0); break;
    case dmc_set_all_win: arn_dbg_set_won(1); break;
    case dmc_set_most_win: arn_dbg_set_won(2); break;
    case dmc_rst_arn_stats: dbg_reset_arena_stats(); break;
    case dmc_map_on: dbg_reveal(true, false); break;
    case dmc_map_keep_mobs: dbg_reveal(true, true); break;
    case dmc_map_off: dbg_reveal(false, false); break;
    case dmc_upd_sites: sites_monthly_update(); break;
    // Any value other than 0 counts as on and becomes 0.
    case dmc_arn_ex: arn_ex = arn_ex ? 0 : 1; break;
    case dmc_shop: dbg_shop_open(); break;
    default: break;
    }
}
