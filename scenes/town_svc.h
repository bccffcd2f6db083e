// Town services: which service buttons a town shows, their menus, the trade licence, the warehouse,
// supplies and spell materials, resurrection, the guilds' menus and the workshops.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "world/wsite.h"

class btn_t;
class wnd_t;

// Town service hooks: services of the story, the businesses and the character screens. Each empty
// default is the neutral answer beside it.
struct town_svc_hooks_t {
    // Found a business in the town (business): nothing.
    // filled by business/bus_found_bind.cpp
    std::function<void(wsite_t& s)> found_business;
    // The guild's own entries added to the adventurers' guild menu (story): none.
    // filled by story/guild_svc.cpp
    std::function<void(wsite_t& s)> guild_menu_add;
    // The guild's handler of the adventurers' guild menu's choice (story): nothing.
    // filled by story/guild_svc.cpp
    std::function<void(wsite_t& s, int32_t value)> guild_menu_use;
    // The held job of this town to give up, 0 none (story): 0.
    // filled by story/job_prog_bind.cpp
    std::function<int32_t(const wsite_t& s)> job_abort_pick;
    // Give up a held job with its penalty (story): nothing.
    // filled by story/job_prog_bind.cpp
    std::function<void(int32_t job)> job_abort;
    // The skills the town's followers for hire can teach (business): none.
    // filled by business/bus_specialists.cpp
    std::function<std::vector<int32_t>(const wsite_t& s)> site_hire_skls;
    // The crafting dialog of a crafting skill, from the workshops menu (business): nothing.
    // filled by business/business_bind.cpp
    std::function<void(int32_t skill)> open_crafting;
    // The guild grants the right to a warehouse in a town (story): false.
    // filled by story/guild_svc.cpp
    std::function<bool()> guild_warehouse;
    // The guild keeps reserve characters in cities and capitals too (story): false.
    // filled by story/guild_svc.cpp
    std::function<bool()> guild_reserves;
    // The guild button's badge: a reminder of a possible rise or a new level (story): none.
    // filled by story/guild_lv.cpp
    std::function<void(btn_t* b)> guild_badge;
    // A held job has this town as its source and may be given up here (story): false.
    // filled by story/job_prog_bind.cpp
    std::function<bool()> job_from_town;
    // The jobs the party holds (story): 0.
    // filled by story/job_prog_bind.cpp
    std::function<int32_t()> jobs_held;
    // The jobs the party may hold (story): 0.
    // filled by story/job_prog_bind.cpp
    std::function<int32_t()> jobs_allowed;
    // Take a job offer: the board's take button, its confirmation, then the job (story): nothing.
    // filled by story/job_prog_bind.cpp
    std::function<void(int32_t job)> job_take;
    // A job offer's full text with room for the map, and the cell it leads to (left alone when it
    // has none); false when no such job is stored (story): false.
    // filled by story/job_prog_bind.cpp
    std::function<bool(int32_t job, Str& text, pt_t& cell)> job_offer;
    // The paper draws the world with a job's source and target in the room its text leaves; job 0
    // takes the map away (story): nothing.
    // filled by story/job_prog_bind.cpp
    std::function<void(wnd_t* paper, int32_t job)> job_map;
};
// Town service hooks: the one set.
town_svc_hooks_t& town_svc_hooks();

// Trade licence terms of a town type: its price and the reputation it needs.
struct town_lic_t {
    int32_t price = 0;
    int32_t rep = 0;
};
town_lic_t town_lic_terms(int32_t type);
// Warehouse price of a town type: a city 1000, a capital 2000, elsewhere none (0).
int32_t town_wh_price(int32_t type);
// Warehouse here: the party's warehouse is in this town.
bool town_wh_here(const wsite_t& s);
// Warehouse offered: the generated world, a town type with a price, and either the warehouse is
// here or the guild grants one and the party has none yet.
bool town_wh_offered(const wsite_t& s);
// Town materials offered: the town sells spell materials and their rule is on.
bool town_mats_offered(const wsite_t& s);

// Town service button: an id of the town scene with its state.
struct town_btn_state_t {
    int32_t id = 0;
    bool enabled = true;
};
// Town information buttons: the information panel's buttons shown, in order.
std::vector<town_btn_state_t> town_info_btns(const wsite_t& s);
// Town column buttons: the service column's buttons shown, in order.
std::vector<town_btn_state_t> town_col_btns(const wsite_t& s);
// Town button caption: the text of an information button (empty for a column button).
Str town_btn_caption(const wsite_t& s, int32_t id);

// Town services menu values.
enum town_svc_val_t : int32_t { tsm_sup = 1, tsm_mats, tsm_lic, tsm_abort, tsm_res };
// Town menu entry: a value with its text, icon and tooltip; disabled when it cannot be chosen now.
struct town_menu_ent_t {
    int32_t value = 0;   // 0: a separator
    Str text;
    Str icon;
    Str tip;
    bool disabled = false;
};
// Town services entries: the services menu of a town.
std::vector<town_menu_ent_t> town_svcs_entries(const wsite_t& s);
// Adventurers' guild entries (the guild's own entries come after them).
// Negative, so that the guild's feature ids (1 and up) pass the town's own entries by.
enum town_adv_val_t : int32_t { tag_rsv = -4, tag_add_pc, tag_relv, tag_reskl };
std::vector<town_menu_ent_t> town_adv_guild_entries();
// Training entries: one per skill the town's followers can teach, a separator before the first
// of category 38; each value is the skill id.
std::vector<town_menu_ent_t> town_train_entries(const wsite_t& s);
// Workshop skills and their entries; each value is the skill id.
const std::vector<int32_t>& town_workshop_skls();
std::vector<town_menu_ent_t> town_workshop_entries();

// Town buy licence: the confirmation, the reputation, then the gold; the licence bit set.
bool town_buy_licence(wsite_t& s);
// Town warehouse: give it up here for half its price, or buy it for the full price.
bool town_warehouse(wsite_t& s);
// Town buy provisions: supplies (or spell materials) up to the capacity, chosen in a number box.
bool town_buy_provisions(bool mats);
// Town buy provisions count: n units paid at the unit price and added; false when short of gold.
bool town_buy_provisions_n(bool mats, int32_t n);
// Town resurrect: every dead member raised; false when none was dead.
bool town_resurrect();

// Town service command: runs the service of a town scene button; false when the id is none.
bool town_svc_cmd(wsite_t& s, int32_t id);
// Town services menu, guild menus, training and workshops menus: each popped up and run.
void town_svcs_menu(wsite_t& s);
void town_adv_guild_menu(wsite_t& s);
void town_cft_guild_menu(wsite_t& s);
void town_train_menu(wsite_t& s);
void town_workshops_menu();
