/*
 * Runs the services a town offers: the rules for what a site sells and at what terms, the entries
 * of the pop-up menus, and the purchases themselves. Button ids enter through town_svc_cmd, which
 * either acts at once or opens a menu whose chosen value leads to the action. The button and menu
 * builders share the same small predicates on the site's type and flags, so the panel, the column
 * and the menus agree on what is offered. Purchases change the site's flags or the party's stores
 * only after payment has succeeded. Features kept elsewhere are reached through the shared table
 * of hooks, and each hook is tested before it is called because it may be unset.
 */
#include "scenes/town_svc.h"

#include <algorithm>

#include "app/game_mode.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "items/bank.h"
#include "rules/skl.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "sheets/bk_pcs_dlg.h"
#include "sheets/lvup_dlg.h"
#include "sheets/pc_mgr.h"
#include "sheets/skl_svc.h"
#include "units/make/u_recruits.h"
#include "units/party/u_bank_ops.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/ui/u_bag_wnd.h"
#include "world/sites.h"
#include "world/sup_mats.h"

namespace town_svc_impl {

// Party members at most: the adventurers' guild adds none beyond.
constexpr int32_t pty_full = 6;
// Popup style, tooltip width and tooltip mode of the town's menus.
constexpr int32_t menu_style_big = 2, menu_tip_w = 384, menu_tip_mode = 2;
// The skill group before whose first skill the training menu draws a line.
constexpr int32_t train_sep_group = 38;
// Gold notices of a service: floating and written to the log, after the shortage check.
constexpr int32_t svc_ntf = gold_ntf_float | gold_ntf_log | gold_ntf_check;

Str buy_caption(const char16_t* key) { return str_fmt(u"%s: %s", text_name(u"s_buy"), text_name(key)); }

// The colour-tagged line of a skill's menu entry: the lead text, ": " and the skill's name.
Str skl_entry_text(const char16_t* lead, int32_t skl)
{
    return str_fmt(u"%s%s<c=ty>%s</c>", text_name(lead), u": ", skl_get(skl).n);
}

// True asks about spell materials, false about supplies. A store exactly at its cap has no room,
// so its menu entry is greyed.
bool has_room(bool mats)
{
    const plyr_pty_t& p = plyr_pty();
    return mats ? p.mat < mat_cap() : p.sup < sup_cap();
}

// A menu of entries popped up at the mouse; the value chosen, 0 for none.
int32_t run_entries(const Str& title, const std::vector<town_menu_ent_t>& v)
{
    menu_t* m = ui_menu_begin(menu_style_big, menu_tip_w, menu_tip_mode);
    m->add_title(title, nullptr);
    for (const town_menu_ent_t& e : v) {
        // An entry with value 0 becomes a separator line. That is why a default entry {} in a list
        // draws a line, and why 0 can stand for no choice in the result.
        li_t* it = e.value == 0 ? m->add_sep(nullptr) : m->add_ico_item(e.value, e.icon.c_str(), e.text, e.tip, nullptr);
        if (it && e.disabled)
            it->flags |= lif_disabled;
    }
    return int32_t(m->run_at_mouse(mf_value));
}

// Gold as a confirmation's amount line, a blank line and the text of "s_cfm_post".
Str wh_cfm_text(double amount) { return str_fmt(u"%s\n\n%s", gold_text(amount), text_name(u"s_cfm_post")); }

}  // namespace town_svc_impl

// The table is built on the first call and lives until the program ends, so references to its
// hooks stay valid. Assigning a hook takes effect at the next call that reads it.
town_svc_hooks_t& town_svc_hooks()
{
    static town_svc_hooks_t h;
    return h;
}

// Any type other than the two named falls to the default, which has the lowest terms and asks for
// no reputation.
town_lic_t town_lic_terms(int32_t type)
{
    switch (type) {
    case st_cty: return {500, 5};
    case st_cpt: return {1000, 10};
    default: return {200, 0};
    }
}

// Zero means that this type of site has no warehouse trade; town_wh_offered and town_warehouse
// both depend on that.
int32_t town_wh_price(int32_t type) { return type == st_cty ? 1000 : type == st_cpt ? 2000 : 0; }

bool town_wh_here(const wsite_t& s) { return (s.flags & sf_warehouse) != 0; }

// Covers both buying and selling. A site that holds the warehouse keeps the offer so that it can
// be sold. Elsewhere the guild hook has to grant it and no site in the world may hold one yet,
// which keeps the player to a single warehouse. An unset hook counts as not granted.
bool town_wh_offered(const wsite_t& s)
{
    if (world_kind != wk_generated || town_wh_price(s.type) == 0)
        return false;
    if (town_wh_here(s))
        return true;
    const auto& granted = town_svc_hooks().guild_warehouse;
    return granted && granted() && !site_with_flags(sites_all(), sf_warehouse);
}

// The site type must sell materials and the supply rules must be on; with those rules off the
// button and the menu entry both disappear.
bool town_mats_offered(const wsite_t& s)
{
    return (site_types_table(s.type).services & tsv_mats) && sup_rules_on();
}

// Lists only the buttons that apply to this site, each with whether it can be pressed. A service
// that is not offered is left out rather than shown disabled.
std::vector<town_btn_state_t> town_info_btns(const wsite_t& s)
{
    const int32_t svc = site_types_table(s.type).services;
    std::vector<town_btn_state_t> v;
    if (world_kind == wk_generated)
        v.push_back({tb_inf_bus, true});
    // Buying is enabled whenever it is offered. Selling is enabled only while the warehouse is
    // empty, the same condition that town_warehouse checks again before the sale.
    if (town_wh_offered(s))
        v.push_back({tb_inf_wh, !town_wh_here(s) || bank().warehouse.empty()});
    if (town_licence_needed(s))
        v.push_back({tb_inf_lic, true});
    if (town_mats_offered(s))
        v.push_back({tb_inf_mats, true});
    if (svc & tsv_supplies)
        v.push_back({tb_inf_sup, true});
    return v;
}

// Unlike the information panel, which depends mostly on the site's type, most of this column
// follows the flags of the single site, so two towns of one type can show different buttons.
std::vector<town_btn_state_t> town_col_btns(const wsite_t& s)
{
    const bool big = s.type == st_cty || s.type == st_cpt;
    std::vector<town_btn_state_t> v{{tb_col_svcs, true}};
    // Without a follower who teaches, the training menu would be empty.
    if (s.type == st_vlg)
        v.push_back({tb_col_train, !town_train_entries(s).empty()});
    const auto& reserves = town_svc_hooks().guild_reserves;
    // The guild flag is enough in a site of any type. Without it the button needs one of the two
    // big types and a hook that agrees.
    if ((s.flags & sf_adv_guild) || (big && reserves && reserves()))
        v.push_back({tb_col_rsv, true});
    if (s.flags & sf_adv_guild)
        v.push_back({tb_col_adv_guild, true});
    if (s.flags & sf_cft_guild) {
        v.push_back({tb_col_cft_guild, true});
        v.push_back({tb_col_shops, true});
    }
    if (town_wh_here(s))
        v.push_back({tb_col_wh, true});
    if (s.flags & sf_bank) {
        v.push_back({tb_col_storage, true});
        v.push_back({tb_col_bank, true});
    }
    // Where resurrection is offered the button stays visible and is merely disabled while nobody
    // in the party is dead.
    if (town_res_offered(s))
        v.push_back({tb_col_res, town_pty_has_dead()});
    return v;
}

// Gives captions only for the information panel's buttons; any other id yields an empty string.
// The warehouse caption switches between buying and selling with the site's flag, so it has to be
// fetched again after a trade.
Str town_btn_caption(const wsite_t& s, int32_t id)
{
    using namespace town_svc_impl;
    switch (id) {
    case tb_inf_bus: return text_name(u"s_bus_mk");
    case tb_inf_wh:
        return str_fmt(u"%s: %s", text_name(town_wh_here(s) ? u"s_sell" : u"s_buy"), text_name(u"s_warehouse"));
    case tb_inf_lic: return buy_caption(u"trade_license");
    case tb_inf_mats: return buy_caption(u"spell_materials");
    case tb_inf_sup: return buy_caption(u"supplies");
    default: return {};
    }
}

// Entries that cannot be used now, such as supplies with a full store, stay in the list greyed.
// The values are the tsm_ ones that town_svcs_menu switches on, so a new entry needs a case there
// too.
std::vector<town_menu_ent_t> town_svcs_entries(const wsite_t& s)
{
    using namespace town_svc_impl;
    const int32_t svc = site_types_table(s.type).services;
    std::vector<town_menu_ent_t> v;
    if (svc & tsv_supplies)
        v.push_back({tsm_sup, buy_caption(u"supplies"), Str(u"ico/sup"), Str(u"$supplies_nd"), !has_room(false)});
    if (town_mats_offered(s))
        v.push_back({tsm_mats, buy_caption(u"spell_materials"), Str(u"ico/mat"), Str(u"$spell_materials_nd"),
                     !has_room(true)});
    if (town_licence_needed(s))
        v.push_back({tsm_lic, buy_caption(u"trade_license"), Str(u"ico/open_mkt"), Str(u"$trade_license_nd"), false});
    // The entry is enabled only if the hook is set and reports a job from the town.
    if (svc & tsv_tavern)  // where the tavern offers jobs, they can be given up
        v.push_back({tsm_abort, text_name(u"s_abort_qst"), Str(u"ico/qst_del"), Str(u"$s_abort_qst_nd"),
                     !(town_svc_hooks().job_from_town && town_svc_hooks().job_from_town())});
    if (town_res_offered(s))
        v.push_back({tsm_res, text_name(u"s_resurrect"), Str(u"ico/resurrect"), Str(u"$s_resurrect_nd"),
                     !town_pty_has_dead()});
    return v;
}

std::vector<town_menu_ent_t> town_adv_guild_entries()
{
    const bool full = int32_t(plyr_pty().members.size()) >= town_svc_impl::pty_full;
    return {
        {tag_rsv, text_name(u"s_bk_pcs"), Str(u"ico/pty_bk_16"), Str(u"$s_bk_pcs_nd"), false},
        {tag_add_pc, text_name(u"s_add_pc_adv"), Str(u"ico/pc_add"), Str(u"$s_add_pc_adv_nd"), full},
        {tag_relv, text_name(u"s_relv"), Str(u"ico/relv"), Str(u"$s_relv_nd"), false},
        {tag_reskl, text_name(u"s_rst_pcs_skls"), Str(u"ico/reskl"), Str(u"$s_rst_pcs_skls_nd"), false},
    };
}

// The entry's value is the skill id itself, which the menus pass straight to the teaching service.
// Without the hook the list is empty, and town_col_btns then disables the village's training
// button.
std::vector<town_menu_ent_t> town_train_entries(const wsite_t& s)
{
    using namespace town_svc_impl;
    std::vector<town_menu_ent_t> v;
    const auto& f = town_svc_hooks().site_hire_skls;
    if (!f)
        return v;
    bool sep_done = false;
    for (int32_t id : f(s)) {
        const skl_t& k = skl_get(id);
        // The line is drawn at most once, and not at the top of the list. Groups 12, 38, 38 give
        // an entry, a line and two entries; a list that starts with group 38 gets no line, but the
        // flag is set all the same so that none follows later.
        if (!sep_done && k.major == train_sep_group) {
            if (!v.empty())
                v.push_back({});
            sep_done = true;
        }
        v.push_back({id, skl_entry_text(u"s_add_pcs_skl", id), skl_ico_path(id), k.desc(), false});
    }
    return v;
}

const std::vector<int32_t>& town_workshop_skls()
{
    static const std::vector<int32_t> ids{4040, 4050, 4060, 4070, 5020};
    return ids;
}

std::vector<town_menu_ent_t> town_workshop_entries()
{
    std::vector<town_menu_ent_t> v;
    for (int32_t id : town_workshop_skls())
        v.push_back({id, town_svc_impl::skl_entry_text(u"s_workshop", id), skl_ico_path(id), skl_get(id).desc(), false});
    return v;
}

// Returns true only when the licence was bought. Declining the box or failing to pay leaves the
// site unchanged.
bool town_buy_licence(wsite_t& s)
{
    const town_lic_t t = town_lic_terms(s.type);
    const Str text = str_fmt(get_text(u"buy_trade_license_cfm").n.c_str(), t.rep, gold_text(t.price));
    if (!z_cfm_box(box_txt_t(text), box_txt_t(box_default), 0x20000))
        return false;
    // The reputation is asked before the gold, so a refusal takes nothing.
    if (!pty_gold_spend_rep(t.price, t.rep))
        return false;
    // The flag is set before the refresh because the panel's buttons are worked out from the
    // site's current state.
    s.flags |= sf_licence;
    town_refresh_market_if_current();
    return true;
}

// One command both buys and sells, depending on whether the site holds the warehouse. A sale pays
// back half the price: 500 where it cost 1000, 1000 where it cost 2000. Whether a purchase is
// granted at all is decided by town_wh_offered, not here.
bool town_warehouse(wsite_t& s)
{
    using namespace town_svc_impl;
    const double price = town_wh_price(s.type);
    if (price <= 0)
        return false;
    if (town_wh_here(s)) {
        // Goods left inside would be lost with it.
        if (!bank().warehouse.empty())
            return false;
        if (!z_cfm_box(box_txt_t(wh_cfm_text(price / 2)), box_txt_t(box_default), 0x20000))
            return false;
        pty_gold_add_ntf(price / 2, gold_ntf_float | gold_ntf_log);
        s.flags &= ~sf_warehouse;
    } else {
        if (!z_cfm_box(box_txt_t(wh_cfm_text(price)), box_txt_t(box_default), 0x20000))
            return false;
        // The flag is set only after the gold has been taken, so a party short of gold gets no
        // warehouse.
        if (!pty_gold_spend_ntf(price, svc_ntf))
            return false;
        s.flags |= sf_warehouse;
    }
    town_refresh_market_if_current();
    return true;
}

// Buys at most what fits and charges only for that: with a cap of 100 and 95 held, a request for
// 10 buys and pays for 5. A full store or a request below 1 returns false before any gold is
// touched.
bool town_buy_provisions_n(bool mats, int32_t n)
{
    using namespace town_svc_impl;
    plyr_pty_t& p = plyr_pty();
    // A reference, so that the addition at the end changes the party's own store and not a copy.
    int32_t& held = mats ? p.mat : p.sup;
    const int32_t room = (mats ? mat_cap() : sup_cap()) - held;
    n = std::min(n, room);
    if (n < 1)
        return false;
    // Multiplied as double so that a large amount times the unit price cannot overflow an integer.
    const double cost = double(n) * (mats ? mat_price() : sup_price());
    if (!pty_gold_spend_ntf(cost, svc_ntf))
        return false;
    held += n;
    return true;
}

// Asks for the amount and leaves the purchase to town_buy_provisions_n. A full store returns
// early, since the slider's range of 1 to room would be empty.
bool town_buy_provisions(bool mats)
{
    const plyr_pty_t& p = plyr_pty();
    const int32_t room = mats ? mat_cap() - p.mat : sup_cap() - p.sup;
    if (room < 1)
        return false;
    const int32_t unit = mats ? mat_price() : sup_price();
    // The slider opens at the largest amount that fits, and its label shows the total price for
    // the amount chosen.
    int32_t v = room;
    if (!z_trk_box(v, 1, room, 1, [unit](int32_t n) { return gold_text(double(n) * unit); },
                   box_txt_t(text_name(mats ? u"spell_materials" : u"supplies")), box_txt_t(nullptr), 0, {}))
        return false;
    return town_buy_provisions_n(mats, v);
}

// Returns false when nobody is dead; otherwise every fallen member is revived in the one call.
bool town_resurrect()
{
    if (!town_pty_has_dead())
        return false;
    revive_all_fallen();
    return true;
}

void town_svcs_menu(wsite_t& s)
{
    switch (town_svc_impl::run_entries(text_name(u"s_town_svcs"), town_svcs_entries(s))) {
    case tsm_sup: town_buy_provisions(false); break;
    case tsm_mats: town_buy_provisions(true); break;
    case tsm_lic: town_buy_licence(s); break;
    case tsm_abort:
        // The hook that picks returns the job's id, with 0 meaning that none was picked; only a
        // real id is passed on to be given up.
        if (const auto& pick = town_svc_hooks().job_abort_pick)
            if (const int32_t job = pick(s); job != 0 && town_svc_hooks().job_abort)
                town_svc_hooks().job_abort(job);
        break;
    case tsm_res: town_resurrect(); break;
    default: break;
    }
}

// Builds its menu by hand instead of through run_entries so that the hook can add entries of its
// own before the menu runs.
void town_adv_guild_menu(wsite_t& s)
{
    const town_svc_hooks_t& h = town_svc_hooks();
    menu_t* m = ui_menu_begin(town_svc_impl::menu_style_big, town_svc_impl::menu_tip_w, town_svc_impl::menu_tip_mode);
    m->add_title(text_name(u"s_adv_guild"), nullptr);
    for (const town_menu_ent_t& e : town_adv_guild_entries()) {
        li_t* it = m->add_ico_item(e.value, e.icon.c_str(), e.text, e.tip, nullptr);
        if (it && e.disabled)
            it->flags |= lif_disabled;
    }
    // Has to come before run_at_mouse. Added entries need values other than 0 and the four tags
    // handled below, or the switch would take them before guild_menu_use sees them.
    if (h.guild_menu_add)
        h.guild_menu_add(s);
    const int32_t v = int32_t(m->run_at_mouse(mf_value));
    switch (v) {
    case 0: return;
    case tag_rsv: bk_pcs_dlg_open(); return;
    case tag_add_pc: pc_mgr_add_to_pty(); return;
    case tag_relv: lvup_relevel_party(); return;
    case tag_reskl: skl_retrain_svc(); return;
    default: break;
    }
    if (h.guild_menu_use)
        h.guild_menu_use(s, v);
}

// Puts the skill reset first, then a line, then the skills taught here. As town_train_entries
// never begins with a line, two lines cannot meet at the join.
void town_cft_guild_menu(wsite_t& s)
{
    std::vector<town_menu_ent_t> v{{tag_reskl, text_name(u"s_rst_pcs_skls"), Str(u"ico/reskl"), Str(u"$s_rst_pcs_skls_nd"), false},
                                   {}};
    // Skill ids never clash with the reset's value: the smallest skill id is above it.
    for (town_menu_ent_t& e : town_train_entries(s))
        v.push_back(std::move(e));
    const int32_t got = town_svc_impl::run_entries(text_name(u"s_cft_guild"), v);
    if (got == tag_reskl)
        skl_retrain_svc();
    else if (got > 0)
        skl_teach_svc(got);
}

void town_train_menu(wsite_t& s)
{
    if (const int32_t got = town_svc_impl::run_entries(text_name(u"s_trn_p_skls"), town_train_entries(s)); got > 0)
        skl_teach_svc(got);
}

// The chosen skill id goes to the crafting hook; while that hook is unset a choice does nothing.
void town_workshops_menu()
{
    if (const int32_t got = town_svc_impl::run_entries(text_name(u"s_workshops"), town_workshop_entries()); got > 0)
        if (const auto& f = town_svc_hooks().open_crafting)
            f(got);
}

// The result tells whether the id belongs to a town service, not whether the service went through:
// a cancelled purchase or an unset hook still returns true. False leaves the command to the
// caller.
bool town_svc_cmd(wsite_t& s, int32_t id)
{
    const town_svc_hooks_t& h = town_svc_hooks();
    switch (id) {
    case tb_inf_bus:
        if (h.found_business)
            h.found_business(s);
        return true;
    case tb_inf_wh: town_warehouse(s); return true;
    case tb_inf_lic: town_buy_licence(s); return true;
    case tb_inf_mats: town_buy_provisions(true); return true;
    case tb_inf_sup: town_buy_provisions(false); return true;
    case tb_col_svcs: town_svcs_menu(s); return true;
    case tb_col_train: town_train_menu(s); return true;
    case tb_col_rsv: bk_pcs_dlg_open(); return true;
    case tb_col_adv_guild: town_adv_guild_menu(s); return true;
    case tb_col_cft_guild: town_cft_guild_menu(s); return true;
    case tb_col_shops: town_workshops_menu(); return true;
    case tb_col_wh: warehouse_dlg_open(); return true;
    case tb_col_storage: storage_dlg_open(); return true;
    case tb_col_bank: bank_gp_dlg_open(); return true;
    // The service column's button and the temple's own button share one action.
    case tb_col_res: case tb_res_tpl: town_resurrect(); return true;
    default: return false;
    }
}
