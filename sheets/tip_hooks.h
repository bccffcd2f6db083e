// Services the tooltip resolver names but other screens build: followers, businesses, quests,
// jobs, guild features, sites, save slots, spell lists, monster descriptions, difficulty records
// and the unit sheet's summary, figures and sections. Each empty member gives the neutral text.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"

class unit_t;
class text_t;

// Tooltip resolver hooks: the one set, filled by the screens that own each text.
struct tip_hooks_t {
    // Follower, business, its events, its secondary skills, quest, job, guild feature, site n.
    // filled by story/npcs_town_bind.cpp
    std::function<Str(int32_t n)> npc_tip;
    // filled by business/bus_txt.cpp
    std::function<Str(int32_t n)> bus_tip;
    // filled by business/bus_evt_bind.cpp
    std::function<Str(int32_t n)> bus_evts_tip;
    // filled by business/bus_txt.cpp
    std::function<Str(int32_t n)> bus_sec_skls_text;
    // filled by story/story_bind.cpp
    std::function<Str(int32_t n)> qst_tip;
    // filled by story/qst_trk_bind.cpp
    std::function<Str(int32_t n)> job_tip;
    // filled by story/guild_lv.cpp
    std::function<Str(int32_t n)> fea_tip;
    // filled by world/world_bind.cpp
    std::function<Str(int32_t n)> site_tip;
    // Site link of a site id (carries "#wsite_<id>").
    // filled by world/world_bind.cpp
    std::function<Str(int32_t id)> site_link;
    // Save slot description of a game id and a slot.
    // filled by menus/load_dlg.cpp
    std::function<Str(int32_t game, int32_t slot)> save_slot_desc;
    // Spell ids of a class and spell level; of a school.
    // seam: empty calls cls_spl_ids, read through tip_cls_spls; replaced by TipIdsTest
    std::function<std::vector<int32_t>(int32_t cls, int32_t lv)> cls_spl_ids;
    // (empty: the spells of the school)
    // seam: empty in the game, tests replace it, read through tip_school_spls
    std::function<std::vector<int32_t>(int32_t school)> school_spl_ids;
    // Spell list text of ids (empty: their names, one a line).
    // norule: the spell-school tooltip reads it; no rule says what fills it
    std::function<Str(const std::vector<int32_t>& ids)> spl_list;
    // Record of a game difficulty, battle difficulty preset (null: nothing).
    // filled by menus/adv_cfg_dlg.cpp
    std::function<const text_t*(int32_t n)> gd_rec;
    // filled by menus/adv_cfg_dlg.cpp
    std::function<const text_t*(int32_t n)> bd_rec;

    // Items made from (template, count) pairs and from triples.
    // filled by business/bus_evt_bind.cpp
    std::function<std::vector<itm2_t>(const std::vector<int32_t>& v)> itms_from_pairs;
    // filled by business/bus_evt_bind.cpp
    std::function<std::vector<itm2_t>(const std::vector<int32_t>& v)> itms_from_triples;
    // Text of a registered business or follower record by its id kind ("bus_tp", "bus_prf",
    // "bus_non_op", "pc"); the object was found live under that kind.
    // filled by business/bus_txt.cpp and story/npcs_town_bind.cpp
    std::function<Str(const char16_t* kind, const void* obj)> obj_text;

    // Unit summary with flags (128 for a monster): the unit sheet.
    // seam: empty calls mk_u_sheet, read through tip_xs; replaced by TipIdsTest
    std::function<Str(const unit_t& u, uint32_t flags)> u_xs;
    // Unit section by its id kind ("u_abis", "u_skls", ...): the count, the body into body when given.
    // seam: empty calls tip_u_sect, read through tip_sect; replaced by TipIdsTest
    std::function<int32_t(const char16_t* kind, const unit_t& u, Str* body)> u_sect;
    // Unit figure by its id kind ("u_hp", "u_init", "u_abi", "u_skl"; arg the index or skill):
    // the value, the explanation into t.
    // seam: empty calls tip_u_fig, read through tip_fig; replaced by TipIdsTest
    std::function<int32_t(const char16_t* kind, const unit_t& u, int32_t arg, Str& t)> u_fig;
};
// Tooltip hooks: the installed set.
tip_hooks_t& tip_hooks();
// Tooltip hooks' readers: the seam's answer when a test set it, else the service beside it.
std::vector<int32_t> tip_cls_spls(int32_t cls, int32_t lv);                     // cls_spl_ids
std::vector<int32_t> tip_school_spls(int32_t school);                           // spls_of_school
Str tip_xs(const unit_t& u, uint32_t flags);                                    // mk_u_sheet
int32_t tip_sect(const char16_t* kind, const unit_t& u, Str* body);             // tip_u_sect
int32_t tip_fig(const char16_t* kind, const unit_t& u, int32_t arg, Str& t);  // tip_u_fig
