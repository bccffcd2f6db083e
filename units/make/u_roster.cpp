// Placeholders, look-ups, the NPC registry and the story characters.
#include "units/make/u_roster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "app/ani.h"
#include "base/game_cmd.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "rules/session.h"
#include "units/progress/u_lv_dev.h"
#include "units/party/u_pty.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"

namespace u_roster {

// Placeholder row: its name text key and icon.
struct ph_row_t {
    const char16_t* name_key;  // text key of the name
    const char16_t* icon;      // sprite and portrait
};

// The six placeholders, ids 1..6.
constexpr std::array<ph_row_t, 6> ph_rows = {{
    {u"s_u_free", u"ico/u_face_free"},
    {u"s_u_lock", u"ico/u_face_lock"},
    {u"s_u_na", u"ico/u_face_na"},
    {u"s_u_null", u"ico/u_face_null"},
    {u"s_pty", u"ico/pty_64"},
    {u"s_enemies", u"ico/enms_64"},
}};

// Story character row: key, build, race and level.
struct story_row_t {
    const char* key;  // key k (texts "npc_" + key, pictures by key)
    int32_t bld;      // build
    int32_t race;     // race
    int32_t lv;       // level
};

// The five story characters, ids 4001..4005.
constexpr std::array<story_row_t, story_npc_count> story_rows = {{
    {"hedra", 5, 40, 2},
    {"corwin", 1, 10, 4},
    {"miet", 1, 10, 1},
    {"jory", 2, 10, 1},
    {"pell", 2, 10, 1},
}};

// Notice of the roster: font and flags of a floating notice with a log line.
constexpr int32_t notice_font = 17;
constexpr uint32_t notice_flags = 3;
constexpr uint32_t notice_colour = 0xFFF8F8EE;

// Roster state: placeholders, the fallback unit and the registry.
struct state_t {
    // Index is the id less one. An entry is null until make_placeholders has run and again after
    // placeholders_clear, so ph_unit can return null even for an id of 1 to 6.
    std::array<std::unique_ptr<unit_t>, 6> ph;          // placeholders 1..6
    std::unique_ptr<unit_t> fallback;                   // fallback unit
    // Owns the units; both maps hold plain pointers to them. It runs in step with npc_ids:
    // position i in both belongs to the same unit, and npc_remove relies on that.
    std::vector<std::unique_ptr<unit_t>> npcs;          // registry units (owned)
    // Copied from each unit when it is added. An id changed while the unit sits in the registry
    // reaches by_id through npc_rebuild_maps, but not this list.
    std::vector<int32_t> npc_ids;                       // their ids, in order
    std::map<int32_t, unit_t*> by_id;                   // registry by id
    // std::less<> lets npc_by_key search with a string_view, without building a std::string first.
    std::map<std::string, unit_t*, std::less<>> by_key; // registry by key
};

state_t& st()
{
    static state_t s;
    return s;
}

// Registry entry: enters the unit in both maps.
void map_unit(unit_t* u)
{
    // Assignment overwrites: of two units with the same id or key, the one entered last is found,
    // while both stay owned by the list.
    st().by_id[u->id] = u;
    // A unit without a key can be found by id alone.
    if (!u->k.empty()) st().by_key[std::string(u->k.view())] = u;
}

// Notice: a text key's format filled with the unit's display name.
void notice(const char16_t* key, const unit_t& u)
{
    ui_notify(str_fmt(get_text(key).n.c_str(), u.disp_name()), notice_colour, notice_font, notice_flags);
}

// Key equal: the unit's narrow key is the given one.
bool key_is(const unit_t& u, const char* key) { return key && *key && std::strcmp(u.k.c_str(), key) == 0; }

}  // namespace u_roster

void make_placeholders()
{
    auto& ph = u_roster::st().ph;
    for (size_t i = 0; i < ph.size(); ++i) {
        // Row i becomes id i + 1: row 3, with the text s_u_null, gets id 4, which is ph_null.
        const u_roster::ph_row_t& r = u_roster::ph_rows[i];
        std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, get_text(r.name_key).n, Str(r.icon), Str(r.icon));
        u->id = static_cast<int32_t>(i) + 1;
        u->skl_pts = 0;
        // The enemies group must stand on side 1; the other five keep the side from_bld gave them.
        if (u->id == ph_enemies) u->btl.side = 1;
        // On a repeated call this deletes the unit made before, so pointers kept from an earlier
        // ph_unit no longer hold.
        ph[i] = std::move(u);
    }
}

void placeholders_clear()
{
    for (auto& p : u_roster::st().ph) p.reset();
    u_roster::st().fallback.reset();
}

unit_t* ph_unit(int32_t id)
{
    // Keeps id - 1 within 0..5, the valid indices of the array.
    if (id < ph_free || id > ph_enemies) return nullptr;
    return u_roster::st().ph[static_cast<size_t>(id - 1)].get();
}

bool is_slot_ph(const unit_t* u)
{
    // Compares addresses, not ids: a unit that merely carries id 3 is no placeholder. The test of
    // u matters because ph_unit gives null before the placeholders are made, and a null u would
    // then match.
    for (int32_t id = ph_free; id <= ph_null; ++id)
        if (u && ph_unit(id) == u) return true;
    return false;
}

bool is_group_ph(const unit_t* u) { return u && (ph_unit(ph_pty) == u || ph_unit(ph_enemies) == u); }

bool is_placeholder(const unit_t* u) { return is_slot_ph(u) || is_group_ph(u); }

unit_t& blank_unit()
{
    unit_t* u = ph_unit(ph_null);
    return u ? *u : fallback_unit();
}

unit_t& fallback_unit()
{
    // One unit serves all failed look-ups, so a change written through the returned reference is
    // still there for the next caller. Code that must notice a miss should use the look-ups that
    // return a pointer.
    auto& f = u_roster::st().fallback;
    if (!f) f = std::make_unique<unit_t>();
    return *f;
}

unit_t* pty_pc_by_id(int32_t id) { return find_by_id(id, plyr_pty().members); }

unit_t* pty_pc_by_key(const char* key)
{
    // Members are dereferenced without a test, so the party must hold no null pointer. With equal
    // keys the first in party order is found.
    for (unit_t* u : plyr_pty().members)
        if (u_roster::key_is(*u, key)) return u;
    return nullptr;
}

unit_t* npc_by_id(int32_t id)
{
    const auto& m = u_roster::st().by_id;
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second;
}

unit_t* npc_by_key(const char* key)
{
    if (!key || !*key) return nullptr;
    const auto& m = u_roster::st().by_key;
    auto it = m.find(std::string_view(key));
    return it == m.end() ? nullptr : it->second;
}

unit_t& npc_or_blank(int32_t id)
{
    unit_t* u = npc_by_id(id);
    return u ? *u : fallback_unit();
}

bool npc_exists(int32_t id) { return npc_by_id(id) != nullptr; }

unit_t& u_by_id(int32_t id)
{
    // The party comes first here, while u_by_key asks the registry first. The order matters when
    // both hold a match.
    if (unit_t* u = pty_pc_by_id(id)) return *u;
    return npc_or_blank(id);
}

unit_t& u_by_key(const char* key)
{
    if (unit_t* u = npc_by_key(key)) return *u;
    if (unit_t* u = pty_pc_by_key(key)) return *u;
    return fallback_unit();
}

unit_t* find_by_id(int32_t id, const std::vector<unit_t*>& list)
{
    for (unit_t* u : list)
        if (u && u->id == id) return u;
    return nullptr;
}

void reserve_units(const std::vector<int32_t>& ids, std::vector<unit_t*>& out)
{
    for (int32_t id : ids) {
        // Placeholders take precedence for ids 1 to 6. Ids {4, 4002, 9999} append placeholder 4,
        // then the registry's 4002 if present, and nothing for an unknown 9999, so positions in
        // out need not match those in ids.
        unit_t* u = ph_unit(id);
        if (!u) u = npc_by_id(id);
        if (u) out.push_back(u);
    }
}

std::vector<int32_t> member_ids(pty_t& p, bool assign)
{
    std::vector<int32_t> ids;
    for (unit_t* u : p.members) {
        // Must come before the push, or the list would carry the id the member had before.
        if (assign) u->assign_pc_id();
        ids.push_back(u->id);
    }
    return ids;
}

void assign_ids_all()
{
    for (unit_t* u : plyr_pty().members) u->assign_pc_id();
}

void npc_add(std::unique_ptr<unit_t> u)
{
    if (!u) return;
    auto& s = u_roster::st();
    u->in_reg = 1;
    // The maps and the id list take their values while u still holds the unit; the move into npcs
    // has to stay last.
    u_roster::map_unit(u.get());
    s.npc_ids.push_back(u->id);
    s.npcs.push_back(std::move(u));
}

std::unique_ptr<unit_t> npc_remove(const unit_t* u)
{
    auto& s = u_roster::st();
    // Searches by address. A null u matches nothing, since npc_add refuses null units, so callers
    // may pass a failed look-up straight in.
    auto it = std::find_if(s.npcs.begin(), s.npcs.end(), [u](const auto& p) { return p.get() == u; });
    if (it == s.npcs.end()) return nullptr;
    // Ownership is taken out before the erase, which would otherwise delete the unit.
    std::unique_ptr<unit_t> out = std::move(*it);
    const size_t i = static_cast<size_t>(it - s.npcs.begin());
    s.npcs.erase(it);
    if (i < s.npc_ids.size()) s.npc_ids.erase(s.npc_ids.begin() + static_cast<std::ptrdiff_t>(i));
    // Rebuilding, rather than erasing one entry, makes a remaining unit with the same id or key
    // findable again if the removed one had hidden it.
    npc_rebuild_maps();
    return out;
}

void npc_clear()
{
    auto& s = u_roster::st();
    // Deletes the units, so pointers handed out by npc_by_id or npc_units are invalid from here
    // on. Party members are not touched.
    s.npcs.clear();
    s.npc_ids.clear();
    s.by_id.clear();
    s.by_key.clear();
}

void npc_rebuild_maps()
{
    auto& s = u_roster::st();
    s.by_id.clear();
    s.by_key.clear();
    // Goes in list order, so among duplicates the later unit wins, just as when they were added
    // one by one.
    for (const auto& u : s.npcs) u_roster::map_unit(u.get());
}

std::vector<unit_t*> npc_units()
{
    std::vector<unit_t*> out;
    for (const auto& u : u_roster::st().npcs) out.push_back(u.get());
    return out;
}

const std::vector<int32_t>& npc_ids() { return u_roster::st().npc_ids; }

void npc_join(unit_t* u, bool post)
{
    // Doubles as the check that u belongs to the registry: for null or a unit already in the party
    // nothing comes back and the call ends without a notice.
    std::unique_ptr<unit_t> own = npc_remove(u);
    if (!own) return;
    join(std::move(own));
    // u is still valid here: join passed the unit on to the party, which now owns it.
    u_roster::notice(u"xx_joined_pty_", *u);
    if (post) game_cmd_post(gcmd_pty_changed);
}

void npc_join_by_key(const char* key, bool post) { npc_join(npc_by_key(key), post); }

void leave_party(unit_t* u, bool post)
{
    auto& m = plyr_pty().members;
    auto it = std::find(m.begin(), m.end(), u);
    if (!u || it == m.end()) return;
    m.erase(it);
    // The party's plain pointer stood for ownership. It is erased from members first, then wrapped
    // for the registry, so the unit never has two owners.
    npc_add(std::unique_ptr<unit_t>(u));
    u_roster::notice(u"xx_left_pty_", *u);
    if (post) game_cmd_post(gcmd_pty_changed);
}

void leave_party_by_key(const char* key, bool post) { leave_party(pty_pc_by_key(key), post); }

void park_followers()
{
    plyr_pty_t& p = plyr_pty();
    // Index 1 is taken each time because the erase moves the next follower down to it. The first
    // member stays, and the followers enter rsv_pcs in party order.
    while (p.members.size() > 1) {
        unit_t* u = p.members[1];
        p.members.erase(p.members.begin() + 1);
        p.rsv_pcs.push_back(u->id);
        npc_add(std::unique_ptr<unit_t>(u));
    }
    game_cmd_post(gcmd_pty_changed);
}

void unpark_followers()
{
    plyr_pty_t& p = plyr_pty();
    // An id no longer in the registry yields null and is skipped. The units go straight to
    // add_owned, without the assign_pc_id call of join and without a joining notice.
    for (int32_t id : p.rsv_pcs)
        if (std::unique_ptr<unit_t> u = npc_remove(npc_by_id(id))) p.add_owned(std::move(u));
    p.rsv_pcs.clear();
    game_cmd_post(gcmd_pty_changed);
}

void npc_save(kv_doc_t& doc, const Str& dir)
{
    Str ids;
    int_vec_append_list(npc_ids(), ids);
    doc.put_text("npcs", ids);
    // The folder is needed just for character files, so an empty registry creates none.
    if (!u_roster::st().npcs.empty()) ensure_units_dir(dir);
    for (const auto& u : u_roster::st().npcs) save_file_id(*u, dir, u->id);
}

namespace u_roster {

// Load listed: a registry unit per id from its character file, in the listed order. A file that
// does not read costs only its own character: stand_in gives what takes its place (null: nothing),
// and its id is returned.
std::vector<int32_t> load_listed(const std::vector<int32_t>& ids, const Str& dir,
                                 const std::function<std::unique_ptr<unit_t>(int32_t)>& stand_in)
{
    // Starts from an empty registry, so units from before the load cannot mix with the listed
    // ones.
    npc_clear();
    std::vector<int32_t> failed;
    for (int32_t id : ids) {
        auto u = std::make_unique<unit_t>();
        // An id of 0 or below counts as failed without a file being tried.
        if (id <= 0 || !load_file_id(*u, dir, id)) {
            failed.push_back(id);
            u = stand_in ? stand_in(id) : nullptr;
            if (!u) continue;
        }
        u->id = id;
        npc_add(std::move(u));
    }
    npc_rebuild_maps();
    return failed;
}

// Story NPC: the story character of row i, new.
std::unique_ptr<unit_t> make_story_npc(size_t i)
{
    const story_row_t& r = story_rows[i];
    const Str key = str_from_utf8(r.key);
    // The key builds the text key and both picture paths. Row 1 gives npc_corwin,
    // npc_sprites/corwin and npc_faces/corwin, with build 1, race 10, level 4 and id 4002.
    std::unique_ptr<unit_t> u =
        unit_t::from_bld(r.bld, r.race, 0, get_text(str_cat_wcs(Str(u"npc_"), key.c_str())).n,
                         str_cat_wcs(Str(u"npc_sprites/"), key.c_str()), str_cat_wcs(Str(u"npc_faces/"), key.c_str()));
    u_raise_to_lv(*u, r.lv, rtl_set_xp | rtl_gain);
    u_rebuild(*u);
    u->id = story_npc_first + static_cast<int32_t>(i);
    u->k = StrA(std::string_view(r.key));
    return u;
}

}  // namespace u_roster

bool npc_load(kv_doc_t& doc, const Str& dir, int32_t ver, std::vector<int32_t>* failed)
{
    std::vector<int32_t> ids;
    std::vector<int32_t> lost;
    // Emptied before any early return, so a false result with no failed ids means that an
    // adventure had no list.
    if (failed) failed->clear();
    if (game_mode == 1) {
        doc.select(nullptr);
        doc.get_int_vec("npcs", ids);
        if (ids.empty()) return true;
        lost = u_roster::load_listed(ids, dir, nullptr);
    } else {
        // Up to version 8 no list is looked for: the story characters start new and the load
        // counts as a success.
        if (ver <= 8) {
            npc_clear();
            make_story_npcs();
            return true;
        }
        // Versions 9 to 16 take the list from npcs.txt in dir. If that file does not load, ids
        // stays empty and the next test brings in the story characters.
        if (ver <= 16) {
            kv_doc_t old;
            if (old.load(str_cat_wcs(dir, u"npcs.txt"), fo_bytes_utf8)) old.get_int_vec("npcs", ids);
        } else {
            doc.select(nullptr);
            doc.get_int_vec("npcs", ids);
        }
        if (ids.empty()) {
            npc_clear();
            make_story_npcs();
            return false;
        }
        // A story character whose file does not read starts anew; the others keep their files.
        lost = u_roster::load_listed(ids, dir, [](int32_t id) -> std::unique_ptr<unit_t> {
            // Id 4003 gives 2, the row of miet; 4006 gives 5, outside the rows, so that character
            // is left out.
            const int32_t i = id - story_npc_first;
            return i >= 0 && i < story_npc_count ? u_roster::make_story_npc(static_cast<size_t>(i)) : nullptr;
        });
        // Nothing of the list read: as with no list, the story characters start anew.
        if (lost.size() == ids.size()) {
            npc_clear();
            make_story_npcs();
        }
    }
    if (failed) *failed = lost;
    return lost.empty();
}

void make_story_npcs()
{
    for (size_t i = 0; i < u_roster::story_rows.size(); ++i) npc_add(u_roster::make_story_npc(i));
}

Str export_path(int32_t id) { return str_fmt(u"%ssaves/pcs/%d.txt", exe_dir(), id); }

bool ensure_units_dir(const Str& dir) { return dir_ensure(str_cat_wcs(dir, units_dir_name())); }
