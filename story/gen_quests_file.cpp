// Generated quests: world quests on world cells, their field maps, and the slot's "qsts.txt".
#include <algorithm>
#include <charconv>

#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "maps/geo.h"
#include "maps/loc_gen.h"
#include "maps/tmap.h"
#include "rules/cond.h"
#include "scenes/loc_scene.h"
#include "story/gen_quests.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "world/loc_pty_add.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace gen_quest_file_impl {

// Half the side of the square searched for world-quest cells.
constexpr int32_t gen_quest_wld_reach = 100;
// Free cells per extra monster group on a world quest's map.
constexpr int32_t gen_quest_cells_per_grp = 100;
// Pass code of a cell nothing can stand on.
constexpr int32_t gen_quest_pass_blocked = 6;

// Joins numbers with commas, so 4 and 9 give "4,9". An empty list becomes "_", which leaves the
// key with a visible value.
std::string gen_quest_join(const std::vector<int32_t>& v)
{
    if (v.empty())
        return "_";
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            out += ",";
        out += std::to_string(v[i]);
    }
    return out;
}

// Clears state and progress, so a world quest that is placed afresh or dropped starts from zero.
void gen_quest_reset_prg(gen_quest_t& q)
{
    q.state = 0;
    q.ok_n = 0;
    for (gen_quest_obj_t& o : q.objs)
        o.prg = 0;
}

// Remembers the random generator's state when created and restores it on leaving the scope,
// whichever way that happens. It must be declared before the generator is reseeded.
struct gen_quest_keep_rnd_t {
    uint32_t kept = crt_state();
    ~gen_quest_keep_rnd_t() { crt_srand(kept); }
};

// The free cells of a local map.
std::vector<pt_t> gen_quest_free_cells(const loc_map_t& m)
{
    std::vector<pt_t> out;
    for (int32_t y = 0; y < m.height(); ++y)
        for (int32_t x = 0; x < m.width(); ++x)
            if (m.pass_at(x, y) != gen_quest_pass_blocked)
                out.push_back({x, y});
    return out;
}

}  // namespace gen_quest_file_impl

// Spreads the available world quests over free cells around the party, replacing the earlier
// placement except for an active world quest. Does nothing while the list of world quests is
// empty.
void gen_quest_place_wld_qsts()
{
    using namespace gen_quest_file_impl;
    gen_quest_state_t& st = gen_quest_st();
    if (st.wld_list.empty())
        return;
    const pt_t at = plyr_wld_pty().pt;
    const grid_t& g = wld_free_grid();
    std::vector<pt_t> cells;
    // The square is cut off at the edges of the grid: a party at row 30 searches rows 0 to 130 if
    // the grid reaches that far.
    for (int32_t y = std::max(at.y - gen_quest_wld_reach, 0); y <= std::min(at.y + gen_quest_wld_reach, g.h - 1); ++y)
        for (int32_t x = std::max(at.x - gen_quest_wld_reach, 0); x <= std::min(at.x + gen_quest_wld_reach, g.w - 1); ++x)
            if (g.at(x, y) == 1)
                cells.push_back({x, y});
    std::vector<int32_t> cands;
    // Ids without a record in st.map are passed over, since there is no quest to show for them.
    for (int32_t id : st.wld_list)
        if (st.map.count(id))
            cands.push_back(id);
    std::vector<gen_quest_cell_t> kept;
    for (int32_t id : st.my) {
        if (gen_quest_get(id).kind != aqk_world)
            continue;
        // An active world quest keeps its cell. That cell leaves the free ones so no other quest
        // lands on it, and its id leaves the candidates so it is not placed twice. The loop ends
        // with the first such quest.
        auto c = std::find_if(st.wld.begin(), st.wld.end(), [&](const gen_quest_cell_t& w) { return w.id == id; });
        if (c != st.wld.end()) {
            kept.push_back(*c);
            std::erase(cells, c->pt);
        }
        std::erase(cands, id);
        break;
    }
    st.wld = kept;
    gen_quest_keep_rnd_t keep;
    // The month's seed makes the placement repeatable: the same cells and candidates give the same
    // result within a month. Only the cells are shuffled; the candidates are taken in list order.
    crt_srand(uint32_t(gen_quest_month_seed()));
    vec_shuffle(cells);
    // Draws 8 to 12 quests, limited by the candidates and the free cells. A draw of 10 with 6
    // candidates places 6, in addition to the kept one.
    const size_t n = std::min({size_t(8 + crt_rand() % 5), cands.size(), cells.size()});
    for (size_t i = 0; i < n; ++i) {
        gen_quest_reset_prg(gen_quest_get(cands[i]));
        st.wld.push_back({cells[i], cands[i]});
    }
    // Counts as a change, so the next gen_quest_save writes the file.
    ++st.changes;
    if (gen_quest_trace_on())
        gen_quest_trace(str_fmt(u"world quests placed: %d", int32_t(st.wld.size())));
}

// Returns the id of the quest on the cell, or 0 for none; callers rely on 0 never being a placed
// quest.
int32_t gen_quest_at_cell(pt_t pt)
{
    for (const gen_quest_cell_t& c : gen_quest_st().wld)
        if (c.pt == pt)
            return c.id;
    return 0;
}

void gen_quest_enter_cell()
{
    const int32_t id = gen_quest_at_cell(plyr_wld_pty().pt);
    if (id == 0)
        return;
    // The window's true result only means that the main button was pressed, so the active list is
    // checked as well. A quest accepted earlier passes too, since accepting it again changes
    // nothing.
    if (!gen_quest_open_dlg(id, aqm_offer) || !gen_quest_active(id))
        return;
    // Without objectives there is nothing to do in the field, so the hand-in window follows at
    // once.
    if (gen_quest_get(id).objs.empty())
        gen_quest_open_dlg(id, aqm_hand_in);
    else
        gen_quest_enter_field();
}

void gen_quest_enter_field()
{
    if (const auto& f = gen_quest_hooks().enter_field)
        f();
    else
        enter_field_map();
}

// Builds the field map for the quest on the party's cell and puts the parties its objectives call
// for on it. It presumes a quest is there, which the gen_quest_here hook reports. Each placed
// party carries the quest id.
void gen_quest_fill_loc_map(loc_map_t& m)
{
    using namespace gen_quest_file_impl;
    const int32_t id = gen_quest_at_cell(plyr_wld_pty().pt);
    const gen_quest_t& q = gen_quest_get(id);
    const sz_t sz = rand_field_map_sz(0);
    // The quest's own map template takes precedence; without one the world cell supplies it.
    loc_map_make(m, q.map > 0 ? q.map : wld_cell_loc_tpl(), sz.w, sz.h, 0);
    m.rebuild_costs();
    std::vector<pt_t> free = gen_quest_free_cells(m);
    vec_shuffle(free);
    const int32_t lv = std::max(plyr_pty().lv(), 1);
    const int32_t members = std::max(int32_t(plyr_pty().members.size()), 1);
    size_t next = 0;
    // Hands out the shuffled free cells one after another, so no two of the parties placed here
    // share a cell. Once they run out it returns pt_none.
    auto cell = [&]() { return next < free.size() ? free[next++] : pt_none; };
    for (const gen_quest_obj_t& o : q.objs) {
        // An empty target list names no monster: nothing is placed for it.
        if (o.tgts.empty())
            continue;
        const int32_t n_tgts = int32_t(o.tgts.size());
        if (o.type == aot_kill) {
            // The target leads its band under one of the objective's names, chosen by the quest.
            const pt_t at = cell();
            // Leaves the loop over the objectives, because no later one could find a cell either.
            if (at == pt_none)
                break;
            // The id selects the leader, so a quest has the same one on each visit: id 7 with 3
            // targets takes index 1.
            const int32_t mon = o.tgts[size_t(id % n_tgts)];
            const Str name = pick_alt_by_index(o.ns, id, u'|');
            loc_pty_add_boss(at, mon, name, o.tgts, lv, members, o.open, o.exit)->qst = id;
            // Counted from all free cells of the map, not from those still left: 850 cells give 8
            // extra groups.
            const int32_t extra = int32_t(free.size()) / gen_quest_cells_per_grp;
            for (int32_t i = 0; i < extra; ++i) {
                const pt_t c = cell();
                if (c == pt_none)
                    break;
                wld_pty_t* p = loc_pty_new(c, wpt_mons, 0, 0, 0, 0);
                p->qst = id;
                p->init_lv = lv;
            }
        } else if (o.type == aot_grps) {
            // The limit keeps a huge amount in the data from filling the map. An amount of 5 gives
            // 5 + 2 plus a draw of 0 to 3, so 7 to 10 groups.
            const int64_t a = std::clamp(o.amt, 0, 1000);
            // Between a + a/2 and 2a groups; an objective of none draws nothing.
            const int64_t n = a > 0 ? a + a / 2 + crt_rand() % (a - a / 2 + 1) : 0;
            for (int64_t i = 0; i < n; ++i) {
                const pt_t c = cell();
                if (c == pt_none)
                    break;
                const int32_t mon = o.tgts[size_t(crt_rand() % n_tgts)];
                // These groups are two levels below the party, but at least level 1.
                wld_pty_t* p = loc_pty_add_mons(c, {mon}, Str(), std::max(lv - 2, 1), members, Str(), Str());
                p->qst = id;
                p->mon = mon;
            }
        } else if (o.type == aot_trts) {
            const int32_t n = std::clamp(o.amt, 0, 1000);
            for (int32_t i = 0; i < n; ++i) {
                const pt_t c = cell();
                if (c == pt_none)
                    break;
                const int32_t mon = o.tgts[size_t(crt_rand() % n_tgts)];
                // Within two levels of the party: 8 to 12 for a party of level 10, and 1 to 3 for
                // one of level 1.
                const int32_t at_lv = std::max(lv + int32_t(crt_rand() % 5) - 2, 1);
                // The loop index picks the name here, where the boss above uses the quest id, so
                // the parties go through the alternatives in turn.
                const Str name = pick_alt_by_index(o.ns, i, u'|');
                wld_pty_t* p = loc_pty_add_one(c, mon, name, at_lv, members, o.open, o.exit, 0);
                p->qst = id;
                // Something to treat: one curable condition, drawn from the party's own seed so the
                // same party carries the same one.
                if (!conds_cure.empty())
                    p->conds = {conds_cure[uint32_t(p->seed) % conds_cure.size()]};
            }
        }
    }
}

// Gives up the world quest on the party's cell. The cell stays in st.wld, so the quest can be
// offered there again. Unlike gen_quest_abandon, this neither writes a log entry nor calls
// gen_quest_changed.
void gen_quest_drop()
{
    gen_quest_state_t& st = gen_quest_st();
    const int32_t id = gen_quest_at_cell(plyr_wld_pty().pt);
    if (id == 0)
        return;
    gen_quest_file_impl::gen_quest_reset_prg(gen_quest_get(id));
    std::erase(st.my, id);
    ++st.changes;
    ++qst_trk_dirty;
}

// Writes the active and done ids, the world-quest switch, the placed quests and the progress of
// active quests. State flags are not stored; gen_quest_file_read has them checked again from the
// progress.
std::string gen_quest_file_text()
{
    using namespace gen_quest_file_impl;
    const gen_quest_state_t& st = gen_quest_st();
    std::string out = "my_qsts=" + gen_quest_join(st.my) + "\n";
    out += "done_qsts=" + gen_quest_join(st.done) + "\n";
    out += "wld_qsts_on=" + std::to_string(st.wld_on) + "\n";
    std::vector<int32_t> cells;
    for (const gen_quest_cell_t& c : st.wld) {
        // Each placed quest takes three numbers, x, y and id, and the reader depends on this
        // order.
        cells.push_back(c.pt.x);
        cells.push_back(c.pt.y);
        cells.push_back(c.id);
    }
    out += "wld_qsts=" + gen_quest_join(cells) + "\n";
    std::string sec;
    for (int32_t id : st.my) {
        const gen_quest_t& q = gen_quest_get(id);
        std::vector<int32_t> pairs;
        for (const gen_quest_obj_t& o : q.objs)
            if (o.type >= aot_mons && o.type <= aot_traps && o.prg != 0) {
                pairs.push_back(o.type);
                pairs.push_back(o.prg);
            }
        if (!pairs.empty())
            sec += std::to_string(id) + "=" + gen_quest_join(pairs) + "\n";
    }
    if (!sec.empty())
        out += "\n[qsts]\n" + sec;
    return out;
}

// Restores the state in a fixed order: first the lists and the switch, then the generated records,
// then the progress. Progress lives in the records, so it would be lost if they were generated
// after it.
void gen_quest_file_read(std::string_view text)
{
    gen_quest_state_t& st = gen_quest_st();
    kv_doc_t doc;
    doc.parse_text(str_from_utf8_view(text));
    // Reads a list of ids, dropping duplicates and values that are not positive: 5,0,5,9 becomes
    // 5,9. A missing key leaves the list empty.
    auto ids = [&](const char* key, std::vector<int32_t>& out) {
        out.clear();
        std::vector<int32_t> v;
        if (doc.get_int_vec(key, v))
            for (int32_t id : v)
                if (id > 0 && std::find(out.begin(), out.end(), id) == out.end())
                    out.push_back(id);
    };
    ids("my_qsts", st.my);
    ids("done_qsts", st.done);
    int32_t on = 0;
    doc.get_int("wld_qsts_on", on);
    st.wld_on = on != 0 ? 1 : 0;
    st.wld.clear();
    std::vector<int32_t> cells;
    if (doc.get_int_vec("wld_qsts", cells)) {
        // With a number missing or extra there is no telling where the triples went out of step,
        // so the whole list is ignored.
        if (cells.size() % 3 != 0) {
            debug_print(u"qsts.txt: \"wld_qsts\" is not triples; ignored\n");
        } else {
            const wmap_t& w = wld_map();
            for (size_t i = 0; i < cells.size(); i += 3) {
                const pt_t p{cells[i], cells[i + 1]};
                if (p.x < 0 || p.y < 0 || p.x >= w.width() || p.y >= w.height())
                    debug_print(str_fmt(u"qsts.txt: world quest %d at %d,%d lies outside the world; dropped\n",
                                        cells[i + 2], p.x, p.y));
                else
                    st.wld.push_back({p, cells[i + 2]});
            }
        }
    }
    st.map.clear();
    gen_quest_generate();
    // A world quest whose template is gone holds its cell for nothing.
    std::erase_if(st.wld, [&](const gen_quest_cell_t& c) {
        if (st.map.count(c.id))
            return false;
        debug_print(str_fmt(u"qsts.txt: world quest %d has no template; its cell is freed\n", c.id));
        return true;
    });
    if (!st.my.empty() && doc.has_section("qsts")) {
        for (const auto& [key, value] : doc.section("qsts")) {
            std::vector<int32_t> id_v, pairs;
            if (!str_to_int_list(id_v, key.c_str()) || id_v.size() != 1 || !str_to_int_list(pairs, value.c_str())) {
                debug_print(str_fmt(u"qsts.txt: line \"%s=%s\" skipped\n", key, value));
                continue;
            }
            // Progress counts only for active quests; lines for others are passed over.
            if (!gen_quest_active(id_v[0]))
                continue;
            gen_quest_t& q = gen_quest_get(id_v[0]);
            for (gen_quest_obj_t& o : q.objs) {
                if (o.type < aot_mons || o.type > aot_traps)
                    continue;
                o.prg = 0;
                // Stops before a last number that has no partner, so an odd count does not read
                // past the end.
                for (size_t i = 0; i + 1 < pairs.size(); i += 2)
                    if (pairs[i] == o.type)
                        o.prg = pairs[i + 1];
            }
        }
    }
    // Runs last, as it needs the restored progress.
    gen_quest_check_all(false);
}

void gen_quest_save(const Str& folder)
{
    gen_quest_state_t& st = gen_quest_st();
    // The change counter speaks only of the slot written or read last: a save into another slot
    // that skipped the file would leave that slot its old quests, or none.
    if (st.changes == 0 && st.file_slot == folder)
        return;
    const std::string text = gen_quest_file_text();
    // After a failed write the change counter stays as it was, so the next save tries again.
    if (!atomic_write_file(path_join(folder, Str(u"qsts.txt")), text)) {
        debug_print(u"qsts.txt: not written; the quests stay unsaved\n");
        return;
    }
    // Counted as written only once the save holds the file: after a failed one the next writes it.
    file_set_after(folder, [folder] {
        gen_quest_st().changes = 0;
        gen_quest_st().file_slot = folder;
    });
    if (gen_quest_trace_on())
        gen_quest_trace(str_fmt(u"file qsts.txt written: %s", str_from_utf8_view(text)));
}

// Restores a slot's quests, or only generates the records when its file cannot be read.
void gen_quest_load(const Str& folder)
{
    gen_quest_state_t& st = gen_quest_st();
    const auto bytes = file_read_all(path_join(folder, Str(u"qsts.txt")));
    if (bytes) {
        gen_quest_file_read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (gen_quest_trace_on())
            gen_quest_trace(str_fmt(u"file qsts.txt read: %d active, %d done", int32_t(st.my.size()), int32_t(st.done.size())));
    } else {
        st.map.clear();
        gen_quest_generate();
    }
    // The slot is remembered only if its file was read. Otherwise gen_quest_save finds no match
    // for the folder and writes the file even when no change was counted.
    st.file_slot = bytes ? folder : Str();
    // Offers and targets are not in the file; they are derived from the restored state, so they
    // come last on both paths.
    gen_quest_rebuild_offers();
    gen_quest_rebuild_targets();
}
