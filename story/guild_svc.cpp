/*
 * Fills the guild's menus and carries out the entry the player picks. The town menu and the kit
 * menu are built by the same two functions, and both end in fea_use, which sends the picked value
 * to a handler here or in guild_svc_itm; in_town is true only on the town path. Handlers read the
 * remaining uses with fea_uses and call fea_consume as their last step, so a cancelled question
 * costs nothing. The membership level, the return point and the owned features are shared through
 * guild_st().
 */
#include "story/guild_svc.h"

#include <algorithm>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "app/sound.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "rules/rconst.h"
#include "scenes/adv_scene.h"
#include "scenes/dgn_site.h"
#include "scenes/loc_scene.h"
#include "scenes/town_svc.h"
#include "scenes/wld_scene.h"
#include "story/guild.h"
#include "story/guild_dlg.h"
#include "story/guild_lv.h"
#include "story/guild_txt.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_notes.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wsite.h"

namespace guild_svc {

// Scene kinds the services tell apart.
constexpr int32_t kind_local = 2, kind_dgn = 3;
// Kit menu: large style, tooltips 512 wide placed beside the item.
constexpr int32_t kit_style = 2, kit_tip_w = -512, kit_tip_mode = 2;
// The feature icon of the teleport question.
constexpr int32_t tlp_ico = 96;

Str tx(const char16_t* key) { return get_text(key).n; }

// Layer 0 counts as the surface, so feature 19 stays greyed out there and also when no site is
// current.
bool in_below_surface() { return cur_site() != nullptr && loc_lyr > 0; }

Str fea_tip(int32_t id) { return fmt_tip_id(u"fea", id); }

// Appends to the menu that is currently being built, so a menu must have been begun before. A
// disabled entry is still listed with its tooltip.
li_t* add_entry(int32_t value, const Str& caption, const Str& tip, bool enabled)
{
    li_t* it = ui_menu()->add_value_item(value, caption, nullptr);
    it->tip = tip;
    if (!enabled)
        it->flags |= lif_disabled;
    return it;
}

void notice_log(const Str& text) { notify_ico16(text, guild_ntf_font, guild_col_white, 0); }

Str fea_ico32_busy(int32_t id, const char16_t* key)
{
    return str_fmt(u"<ico32=ico/%s>%s...", fea_get(id).icon, tx(key));
}

// The uses of this feature are themselves the gold amount: with 250 uses left the party receives
// 250 gold and 250 uses are spent. The balance is paid out whole, with no partial payout.
void gold_payout()
{
    const int32_t u = fea_uses(fea_gold);
    if (u <= 0)
        return;
    if (!z_cfm_box(str_fmt(u"%s\n\n%s", fmt_gold(u), tx(u"s_cfm_post")), box_default, 0))
        return;
    pty_gold_add_ntf(u, gold_ntf_float | gold_ntf_log | gold_ntf_rescan);
    fea_consume(fea_gold, u);
}

// The entry is offered only when the rise is allowed; a call from elsewhere must not skip the rules.
bool rise_allowed() { return alv_can_rise() && plyr_pty().lv() >= std::max(1, 2 * guild_st().alv + 2); }

// Checks the rules again even though the menu greys the entry out. Going from level n to n + 1
// needs party level 2n + 2, so a member of level 3 needs party level 8, and the result is never
// below 1.
void rise()
{
    if (rise_allowed() && z_cfm_box(box_default, box_default, 0))
        alv_rise();
}

// The teleport's question: the big icon, the label, where it leads, the confirmation.
bool tlp_confirm(int32_t id, bool in_town)
{
    Str s = mk_ico_sz_attr(fea_get(id).icon, tlp_ico, Str(u"uh"));
    s += u"\n";
    s += mk_tip(fea_label(id).c_str(), fea_tip(id).c_str());
    if (id == fea_ret) {
        s += u"\n";
        const wsite_t* here = cur_site();
        // In a town the question names the site about to become the return point; elsewhere it
        // names the one already stored.
        if (in_town && here)
            s += mk_ty_label(tx(u"s_set_ret").c_str(),
                             mk_tip(site_label(*here).c_str(), fmt_tip_id(u"wsite", here->id).c_str()).c_str());
        else
            s += fea_ret_text();
    }
    s += u"\n\n";
    s += tx(u"s_cfm_post");
    return z_cfm_box(s, box_default, 0);
}

// Serves features 18 and 19. Feature 18 used in a town only stores the town as the return point;
// every other case takes the party to the world map and costs one use.
void teleport(int32_t id, bool in_town)
{
    // Without a place to go the party must not be taken out of its dungeon or local map.
    wsite_t* dest = nullptr;
    // The destination is looked up before the question is asked, so a missing one is reported at
    // once. For feature 19 it stays null, which later means that the party is not moved on the
    // world map.
    if (id == fea_ret && !in_town) {
        dest = fea_ret_dest();
        if (!dest) {
            notice_log(tx(u"s_no_ret_dest"));
            return;
        }
    }
    if (!tlp_confirm(id, in_town))
        return;
    // Setting the return point returns before the travel steps and before fea_consume, so it can
    // be repeated without spending a use.
    if (id == fea_ret && in_town) {
        if (const wsite_t* here = cur_site()) {
            guild_st().fea_ret = here->id;
            notice_log(fea_ret_text());
        }
        return;
    }
    // Last chance to stop: up to here neither the scene, the party's position nor the uses have
    // changed.
    if (!loc_leave_ask())
        return;
    scene_notice(fea_ico32_busy(id, u"s_tlping"), guild_tlp_ms);
    if (scene_kind == kind_dgn)
        dgn_leave();
    else if (scene_kind == kind_local)
        loc_leave_quiet();
    // The party arrives in the left column of the last row of the site's rectangle: for x 10, y 20
    // and height 3 that is cell (10, 22). The position is set before the view is centred and the
    // effect is played at the party.
    if (dest) {
        wld_ptys_warm_up({dest->x, dest->y});
        const rect_t r = site_rect(*dest);
        wld_set_pty_pos({r.x, r.y + r.h - 1});
        wld_reveal_around_pty();
    }
    activate_world_scene_if_away();
    centre_on_party();
    ani_play_fx(Str(u"teleport"), cur_pty_rect(), 0);
    play_sound(u"pwr_resurrect", 0);
    fea_consume(id, 1);
}

}  // namespace guild_svc

// Item, skill and follower services (guild_svc_itm.cpp).
namespace guild_svc_itm {
void stock(int32_t id);
void upgrade(int32_t id);
void enh_pcs(int32_t id);
void train();
void hire();
void to_bank();
void to_warehouse();
}  // namespace guild_svc_itm

// The order of the tests matters: gold is shown as money whatever its flags are, then counted
// features show a bare number, and unlimited ones show nothing. The rest show uses against a cap.
Str fea_qty_text(int32_t id)
{
    const int32_t u = fea_uses(id);
    const fea_t& f = fea_get(id);
    if (id == fea_gold)
        return str_fmt(u" (%s)", fmt_gold(u));
    if (f.flags & fea_f_counted)
        return str_fmt(u" (%d)", u);
    if (f.flags & fea_f_unlimited)
        return Str();
    int32_t cap = guild_db().max_stk;
    // Features refilled by adding each month share the table's stack limit. For the others the cap
    // is the third number of the owned triple; a feature that is not owned gets 0.
    if (!(f.flags & fea_f_month_add)) {
        const int32_t i = fea_index(id);
        const std::vector<int32_t>& v = guild_st().feas;
        cap = i >= 0 && size_t(i) + 2 < v.size() ? v[size_t(i) + 2] : 0;
    }
    return mk_qty_frac(u, cap);
}

bool fea_menu_enabled(int32_t id)
{
    if (fea_uses(id) <= 0)
        return false;
    if (id == fea_escape)
        return guild_svc::in_below_surface();
    if (id == fea_deliver)
        return has_warehouse_town();
    return true;
}

// Level -1 or lower means no membership, which greys out the experience entry. The rise entry
// appears only in a town once the experience is enough, and is greyed out while the party level is
// too low.
void guild_menu_head(bool in_town)
{
    using guild_svc::add_entry;
    using guild_svc::tx;
    menu_t* m = ui_menu();
    const guild_state_t& g = guild_st();
    m->add_sep(nullptr);
    add_entry(gm_axp, str_fmt(u"%s %s", mk_ico_sz(Str(u"alv_xp"), 24), tx(u"s_axp")), Str(u"$s_axp_nd"), g.alv >= 0);
    if (in_town && alv_can_rise()) {
        li_t* it = m->add_ico_item(gm_rise, u"ico/_s_0_up", str_fmt(u"%s - %s", tx(u"s_axp"), tx(u"s_alv_up")),
                                   Str(u"$s_axp_nd"), nullptr);
        if (!guild_svc::rise_allowed())
            it->flags |= lif_disabled;
    }
    if (has_fea(fea_elite)) {
        Str s = fea_label(fea_elite);
        if (in_town && g.er_ok > 0)
            s += str_fmt(u" - %s", tx(u"s_open"));
        add_entry(fea_elite, s, guild_svc::fea_tip(fea_elite), true);
    }
    const wsite_t* here = cur_site();
    // Offered only while the current site is not the return point yet, so the entry disappears
    // once it has been used here.
    if (in_town && here && here->id != g.fea_ret && has_fea(fea_ret))
        add_entry(fea_ret, str_fmt(u"%s%s%s", fea_label(fea_ret), pm_col, tx(u"s_set_ret")), guild_svc::fea_tip(fea_ret),
                  true);
}

void guild_menu_feas(const std::vector<int32_t>& ids)
{
    menu_t* m = ui_menu();
    for (int32_t id : ids) {
        if (!has_fea(id))
            continue;
        // add_sep itself skips a separator at the top and after another one.
        if (id == fea_mat_first || id == fea_enh_items)
            m->add_sep(nullptr);
        guild_svc::add_entry(id, str_cat(fea_label(id), fea_qty_text(id)), guild_svc::fea_tip(id), fea_menu_enabled(id));
    }
}

void guild_town_menu_add()
{
    guild_menu_head(true);
    guild_menu_feas(guild_db().ag_menu);
}

// Lists the features first and the fixed entries after them, the reverse of the town menu. Without
// a button the menu opens at the mouse, and a result of 0 performs nothing.
void guild_kit_menu(btn_t* b)
{
    menu_t* m = ui_menu_begin(guild_svc::kit_style, guild_svc::kit_tip_w, guild_svc::kit_tip_mode);
    guild_menu_feas(guild_db().kit);
    guild_menu_head(false);
    const intptr_t got = b ? m->popup(b, 0, mf_value) : m->run_at_mouse(mf_value);
    if (got != 0)
        fea_use(int32_t(got), false);
}

void fea_use(int32_t id, bool in_town)
{
    // The fixed entries have negative ids, so they cannot collide with the feature ranges tested
    // below the switch.
    switch (id) {
    case gm_axp: alv_dlg_run(); return;
    case gm_rise: guild_svc::rise(); return;
    case fea_elite: er_window(in_town); return;
    case fea_gold: guild_svc::gold_payout(); return;
    case fea_enh_pcs: case fea_enh_pty: guild_svc_itm::enh_pcs(id); return;
    case fea_train: guild_svc_itm::train(); return;
    case fea_hire: guild_svc_itm::hire(); return;
    case fea_ret: case fea_escape: guild_svc::teleport(id, in_town); return;
    case fea_bank: guild_svc_itm::to_bank(); return;
    case fea_deliver: guild_svc_itm::to_warehouse(); return;
    default: break;
    }
    if (id >= fea_stock_first && id <= fea_stock_last)
        guild_svc_itm::stock(id);
    else if ((id >= fea_mat_first && id <= fea_mat_last) || id == fea_enh_items)
        guild_svc_itm::upgrade(id);
}

bool has_warehouse_town()
{
    const site_list_t& l = sites_twn();
    return std::any_of(l.begin(), l.end(), [](const wsite_t* s) { return s && (s->flags & sf_warehouse); });
}

// The stored point is tried first. The fallback search starts from the player's world cell, and
// its result may be null, which teleport checks before leaving the scene.
wsite_t* fea_ret_dest()
{
    if (wsite_t* s = site_exact(guild_st().fea_ret))
        return s;
    return site_find_nearest(wld_player_cell(), sites_twn(), 0, sf_adv_guild);
}

// Both callbacks ignore the site they are given, because the services ask cur_site() themselves.
void guild_svc_bind()
{
    town_svc_hooks().guild_menu_add = [](wsite_t&) { guild_town_menu_add(); };
    town_svc_hooks().guild_menu_use = [](wsite_t&, int32_t v) { fea_use(v, true); };
    town_svc_hooks().guild_warehouse = has_fea29;
    town_svc_hooks().guild_reserves = has_fea22;
}
