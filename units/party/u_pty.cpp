// Parties and the player party: queries, clearing, the party file's keys, after a battle.
#include "units/party/u_pty.h"
#include "units/party/u_pty_check.h"

#include <algorithm>
#include <cmath>

#include "base/str_map.h"
#include "base/game_cmd.h"
#include "base/kv_check.h"
#include "base/kv_doc.h"
#include "base/str_fmt.h"
#include "rules/session.h"
#include "rules/enc.h"
#include "rules/fixed_ids.h"
#include "rules/lv_cost.h"
#include "units/save/u_game_vars.h"
#include "units/save/u_adv_cfg.h"
#include "units/stats/u_calc_atk.h"
#include "units/record/u_eqpts.h"
#include "units/make/u_roster.h"
#include "units/save/u_save.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace u_pty {

// Bag pages: 10 columns by 5 rows, 4 pages, all 4 opened.
constexpr int32_t bag_cols = 10, bag_rows = 5, bag_pages = 4;
// Item given to a party read from an old file in an adventure, and how many.
constexpr int32_t old_pty_itm = fid::itm_tpl_m_lockpicks, old_pty_itm_n = 5;

}  // namespace u_pty

// The record works on the party's own bag array, which must hold 10 x 5 x 4 = 200 places.
pty_t::pty_t() { bag_rec.init(bag.data(), u_pty::bag_cols, u_pty::bag_rows, u_pty::bag_pages, u_pty::bag_pages, 0); }

void pty_t::clear()
{
    delete_all();
    ver = 0;
    name = Str();
    gold = 0.0;
    bag_rec.reset();
    old_pos1 = {-1, -1};
    old_pos2 = {-1, -1};
    old_mark = -1;
}

bool pty_t::any_alive() const
{
    return std::any_of(members.begin(), members.end(), [](const unit_t* u) { return u->hp > 0; });
}

bool pty_t::any_down() const
{
    // Counts hp of 0 and below as down, the exact opposite of any_alive's test, so each member
    // falls under one of the two. For an empty party both are false.
    return std::any_of(members.begin(), members.end(), [](const unit_t* u) { return u->hp <= 0; });
}

int32_t pty_t::alive_count() const
{
    return static_cast<int32_t>(std::count_if(members.begin(), members.end(), [](const unit_t* u) { return u->hp > 0; }));
}

std::vector<unit_t*> pty_t::alive() const
{
    std::vector<unit_t*> out;
    for (unit_t* u : members)
        if (u->hp > 0) out.push_back(u);
    return out;
}

int32_t pty_t::lv() const
{
    int32_t best = 0;
    for (const unit_t* u : members) best = std::max(best, ecl(*u));
    // An empty party, or one whose best is below 2, counts as level 1, so costs derived from it
    // never start from 0.
    return best < 2 ? 1 : best;
}

int32_t pty_t::avg_ecl() const
{
    if (members.empty()) return 1;
    int64_t sum = 0;
    for (const unit_t* u : members) sum += ecl(*u);
    if (sum == 0) return 1;
    // Whole division drops the remainder: levels 3, 4 and 4 sum to 11 and give 3. The empty party
    // has returned above, so the divisor is not 0.
    return static_cast<int32_t>(sum / static_cast<int64_t>(members.size()));
}

int32_t pty_t::max_xp() const
{
    int32_t best = 0;
    bool any = false;
    for (const unit_t* u : members) {
        // The first member's xp replaces the starting 0, so a party whose xp are all negative
        // still reports its true maximum. An empty party gives 0.
        best = any ? std::max(best, u->xp) : u->xp;
        any = true;
    }
    return best;
}

void plyr_pty_t::clear()
{
    pty_t::clear();
    dead_pcs.clear();
    rsv_pcs.clear();
    fmt.fill(0);
    fmt_tpl = 0;
    sup = mat = rep = today_rests = rest_secs = wins = 0;
    jobs.clear();
    goods.clear();
}

plyr_pty_t& plyr_pty()
{
    static plyr_pty_t p;
    return p;
}

pty_hooks_t& pty_hooks()
{
    static pty_hooks_t h;
    return h;
}

int32_t pty_game_diff()
{
    const auto& seam = pty_hooks().game_diff;
    // A function set in the hooks takes precedence over the adventure's configured difficulty.
    return seam ? seam() : adv_cfg.game_diff;
}

unit_t* pc_at(int32_t i)
{
    const auto& m = plyr_pty().members;
    // Out of range, the shared blank unit is returned instead of null. Callers may read it freely,
    // but a write would show up everywhere that unit is used.
    if (i < 0 || static_cast<size_t>(i) >= m.size()) return &blank_unit();
    return m[static_cast<size_t>(i)];
}

bool is_pc(const unit_t* u)
{
    const auto& m = plyr_pty().members;
    return u && std::find(m.begin(), m.end(), u) != m.end();
}

void join(std::unique_ptr<unit_t> u)
{
    if (!u) return;
    // The id is assigned before the party takes the unit over, while u still owns it.
    u->assign_pc_id();
    plyr_pty().add_owned(std::move(u));
}

std::vector<unit_t*> pc_list(int32_t flags)
{
    std::vector<unit_t*> out;
    if (flags & pcl_party) out = plyr_pty().members;
    // Appended after the party members. The ids pass through reserve_units, so placeholders can
    // appear in the result and ids without a unit are dropped.
    if (flags & pcl_reserve) reserve_units(game_vars().bk_pcs, out);
    return out;
}

void restore_all()
{
    for (unit_t* u : plyr_pty().members) {
        // The fallen are skipped, so this does not raise anyone with hp of 0 or below.
        if (u->hp <= 0) continue;
        u->heal_full();
        u_rebuild(*u);
    }
}

bool after_battle()
{
    plyr_pty_t& p = plyr_pty();
    const int32_t diff = pty_game_diff();
    bool standing = false, left = false;
    // The index advances at the end of the body, not in the loop head: after an erase the next
    // member has moved to position i and must be looked at there.
    for (size_t i = 0; i < p.members.size();) {
        unit_t* u = p.members[i];
        if (u->hp > 0) {
            standing = true;
        } else if (diff == 2) {
            // The hardest setting leaves the fallen where they lie.
        } else if (diff == 1) {
            u->hp = std::min<int32_t>(1, std::max<int32_t>(u->drv[drv_max_hp], 1));
            standing = true;
        } else {
            // At the other settings the fallen leave the party: equipment off, id noted in
            // dead_pcs, then over to the registry. The member is erased before npc_add takes
            // ownership, so the unit has one owner.
            u->eqpts.unequip_all();
            p.dead_pcs.push_back(u->id);
            p.members.erase(p.members.begin() + static_cast<std::ptrdiff_t>(i));
            npc_add(std::unique_ptr<unit_t>(u));
            left = true;
            continue;
        }
        ++i;
    }
    if (left) game_cmd_post(gcmd_pty_changed);
    // True means nobody is left standing, which also holds for an empty party. At setting 1 the
    // fallen are raised and count as standing.
    return !standing;
}

int32_t pty_level_cost()
{
    // Multiplied in 64 bits and then capped, so a large cost times the party size gives INT32_MAX
    // instead of overflowing.
    const int64_t v = int64_t{level_cost(plyr_pty().lv())} * static_cast<int64_t>(plyr_pty().members.size());
    return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}

int32_t pty_band_cost(int32_t k) { return band_cost(plyr_pty().lv(), k); }

void pty_write(pty_t& p, kv_doc_t& doc)
{
    doc.put_int("ver", pty_file_ver);
    doc.put_str("name", p.name);
    doc.put_str("gold", double_text(p.gold));
    Str ids;
    // Writing has a side effect: with true, member_ids first gives members their character ids, so
    // the list names the ids they carry from now on. Character files stored by id should be
    // written after this.
    int_vec_append_list(member_ids(p, true), ids);
    doc.put_text("pcs", ids);
    // Formation and wins belong to the player party alone; for another party these keys are not
    // written.
    if (auto* pp = dynamic_cast<plyr_pty_t*>(&p)) {
        doc.put_int("fmt_tpl", pp->fmt_tpl);
        Str f;
        // The comma goes before each number but the first, so the grid reads as 0,0,3 with none at
        // the end.
        for (size_t i = 0; i < pp->fmt.size(); ++i) f.append_fmt(i ? u",%d" : u"%d", pp->fmt[i]);
        doc.put_text("fmt", f);
        doc.put_int("wins", pp->wins);
    }
    p.bag_rec.write(doc);
    if (pty_hooks().btl_stats_write) pty_hooks().btl_stats_write(doc);
}

void pty_read(pty_t& p, kv_doc_t& doc, std::vector<int32_t>& ids, int32_t depth)
{
    doc.select(nullptr);
    // Reset first, so a file without the key counts as version 0 and upgrade_old treats it as old.
    p.ver = 0;
    doc.get_int("ver", p.ver);
    doc.get_str("name", p.name);
    if (depth == pty_read_name) return;
    double g = 0.0;
    // A purse of "nan", "inf" or beyond the double range would poison every later sum.
    if (doc.get_double("gold", g) && std::isfinite(g)) p.gold = g;
    std::vector<int32_t> got;
    if (doc.get_int_vec("pcs", got)) {
        // Each member is a character file found by its id: an id of 0 or below or a repeat
        // names no file of its own. The party's size bounds the search, so a list of any length
        // reads in one pass.
        for (int32_t id : got) {
            // ids is added to, not emptied, so entries the caller passed in count towards the
            // limit and block repeats. A list of 5, 0, 5, 7 adds 5 and 7 to an empty ids.
            if (static_cast<int32_t>(ids.size()) >= pty_max_members) break;
            if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    if (depth == pty_read_ids) return;
    if (auto* pp = dynamic_cast<plyr_pty_t*>(&p)) {
        doc.get_int("fmt_tpl", pp->fmt_tpl);
        std::vector<int32_t> f;
        // A short or missing grid keeps the formation as it was rather than half a grid.
        if (doc.get_int_vec("fmt", f) && f.size() >= pp->fmt.size())
            std::copy_n(f.begin(), pp->fmt.size(), pp->fmt.begin());
        doc.get_int("wins", pp->wins);
    }
    p.bag_rec.read(doc);
    if (pty_hooks().btl_stats_read) pty_hooks().btl_stats_read(doc);
    doc.select(nullptr);
}

Str pty_file_problem(kv_doc_t& doc)
{
    doc.select(nullptr);
    if (const Str* bad = kv_bad_line(doc))
        return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    Str v;
    if (!doc.get_str("ver", v) || !is_whole_number(v))
        return Str(u"its \"ver\" is missing or no number");
    int32_t ver = 0;
    doc.get_int("ver", ver);
    // Files of the current version or later must hold all eight keys. In older ones a missing key
    // passes, and the tests below check the values that are there.
    if (ver >= pty_file_ver)
        for (const char* key : {"name", "gold", "pcs", "fmt_tpl", "fmt", "wins", "bag_i", "sort_cfg"})
            if (!doc.get_str(key, v))
                return str_fmt(u"it has no \"%S\" key: the file was cut short", key);
    double g = 0.0;
    // The text is fetched first to tell a missing key, which passes here, from one whose value is
    // no finite number.
    if (doc.get_str("gold", v) && (!doc.get_double("gold", g) || !std::isfinite(g)))
        return str_fmt(u"its gold \"%s\" is no amount", v.left(20));
    std::vector<int32_t> ids;
    if (doc.get_str("pcs", v)) {
        if (!is_number_list(v) || !doc.get_int_vec_whole("pcs", ids))
            return str_fmt(u"its member list \"%s\" does not read", v.left(40));
        if (std::any_of(ids.begin(), ids.end(), [](int32_t id) { return id <= 0; }))
            return Str(u"its member list holds an id of 0 or below");
        // The list is checked before anything walks it: a party never holds more.
        if (ids.size() > static_cast<size_t>(pty_max_members))
            return str_fmt(u"it lists %d members, more than a party holds", static_cast<int32_t>(ids.size()));
    }
    std::vector<int32_t> f;
    // The text must be a list of numbers, read whole, and fill the grid exactly. This is stricter
    // than pty_read, which accepts a longer list and leaves the formation alone when it is too
    // short.
    if (doc.get_str("fmt", v) && (!is_number_list(v) || !doc.get_int_vec_whole("fmt", f) || f.size() != static_cast<size_t>(pty_fmt_places)))
        return Str(u"its formation is no 25 numbers");
    // Each item is parsed into a temporary, so the check reports the first bad entry without
    // touching any party's bag.
    for (const auto& [key, value] : doc.section("itms"))
        if (itm2_t it; !is_whole_number(key) || !it.from_text(value))
            return str_fmt(u"the bag item \"%s\" does not read", value.left(40));
    doc.select(nullptr);
    return Str();
}

void upgrade_old(pty_t& p)
{
    // Relies on p.ver from pty_read, so it has to run after the file is read. The version is not
    // raised here: a second call would put the items in again.
    if (p.ver >= pty_file_ver || game_mode != 2) return;
    itm2_t it;
    it.set(u_pty::old_pty_itm, u_pty::old_pty_itm_n);
    p.bag_rec.put(it, -1);
}

void u_pty_bind()
{
    enc_hooks_t& h = enc_hooks();
    // The hooks look up the party and game variables when called, so the values are those of that
    // moment and binding once is enough.
    h.pty_avg_ecl = [] { return plyr_pty().avg_ecl(); };
    h.pty_size = [] { return static_cast<int32_t>(plyr_pty().members.size()); };
    h.mob_pty_sz = [] { return game_vars().mob_pty_sz; };
}
