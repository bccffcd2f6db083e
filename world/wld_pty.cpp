/*
 * Creates, tops up, removes and describes the parties of the world map and of the current local
 * map. Two lists own the parties, and lookups hand out raw pointers into them. A new party holds
 * little more than its kind, place and seed; fill_units later builds its groups or persons from
 * that seed, and size, pictures and tooltips read what it built. Game start and the daily step
 * share one top-up routine, but they record new parties for saving in different ways. Ids of
 * created and deleted parties are kept so that a save can write changes without rewriting the file
 * of each kind.
 */
#include "world/wld_pty.h"

#include <algorithm>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "maps/grid_gen.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "rules/skl.h"
#include "sheets/enc_txt.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

int32_t wld_pty_next_id = 1;
int32_t loc_pty_next_id = 1;
std::vector<int32_t> wld_pty_news;
std::vector<int32_t> wld_pty_dels;
// Indexed by party kind, 1 to 4, so slot 0 stays empty.
std::vector<int32_t> wld_pty_type_dels[5];
uint32_t wld_pty_dirty_types = 0;
std::vector<wld_pty_kept_row_t> wld_pty_kept_rows;
bool wld_pty_creating = false;
std::vector<int32_t> loc_pty_gone;

namespace wld_pty_impl {

// Professions of the civilians' second and third batches.
constexpr int32_t civ_batch2[] = {3035, 3003, 3005};
constexpr int32_t civ_batch3[] = {3010, 3007, 4002, 3020, 3000, 4006, 4040, 4050,
                                  4060, 4003, 4004, 3001, 3002, 3008, 4001};
// The first batch's profession: the farmers.
constexpr int32_t civ_batch1 = 3004;
// Class of the working civilians.
constexpr int32_t civ_class = 25;

// Returns 0 for n of zero or less, which also keeps the modulo from dividing by zero.
int32_t rand_mod(int32_t n) { return n > 0 ? rnd() % n : 0; }

bool has_id(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Side colours of the tooltip heading: none, monsters, friends, animals.
uint32_t side_colour(int32_t tp)
{
    switch (tp) {
    case wpt_mons: return 0xFFFF6050;
    case wpt_anml: case wpt_anml_near: return 0xFFE0A040;
    case wpt_civ: case wpt_adv: case wpt_qst: return 0xFF60D060;
    default: return 0xFFFFFFFF;
    }
}

const Str& txt(const char16_t* key) { return get_text(key).n; }

// The party's place: its cell, as the fixed world keeps pixels.
void place(wld_pty_t& p, pt_t cell)
{
    p.src = cell;
    if (world_kind == wk_generated) {
        p.pt = cell;
    } else {
        p.px = {cell.x * wld_tile_px, cell.y * wld_tile_px};
    }
}

// The active flag wins over the others, and a tethered party wanders even if it also has the
// resting flag.
int32_t first_act(int32_t flags)
{
    if (flags & wpf_active)
        return wpa_patrol;
    if ((flags & wpf_rest_here) && !(flags & wpf_tether))
        return wpa_rest;
    return wpa_wander;
}

wld_npc_t make_person(int32_t cls, int32_t skl, int32_t lv)
{
    // Without the hook the person has no pictures, and its name is just its level as a number.
    if (auto& f = wld_pty_hooks().person)
        return f(cls, skl, lv);
    wld_npc_t n;
    n.cls = cls, n.skl = skl, n.lv = lv;
    n.name = str_fmt(u"%d", lv);
    return n;
}

// Wild cells outside the player's sight, shuffled.
std::vector<pt_t> wild_candidates()
{
    std::vector<pt_t> out;
    const grid_t& g = wld_wild_grid();
    const pt_t me = wld_player_cell();
    const int64_t r = wld_sight_base();
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            if (g.at(x, y) != 1)
                continue;
            const int64_t dx = x - me.x, dy = y - me.y;
            // Compares squared distances, so no root is needed, and the edge itself counts as in
            // sight. With r = 10, an offset of (6, 8) gives 100 and is skipped, while (7, 8) gives
            // 113 and is kept.
            if (dx * dx + dy * dy <= r * r)
                continue;
            out.push_back({x, y});
        }
    // wld_ptys_populate takes cells from the front, so without the shuffle new parties would
    // gather in the top rows.
    pt_vec_shuffle(out);
    return out;
}

int32_t count_of(int32_t tp)
{
    int32_t n = 0;
    for (const auto& p : wld_ptys())
        n += p->tp == tp;
    return n;
}

void start_adventurers()
{
    // Adventurers come back only once none are left; a partly reduced population is not refilled.
    if (count_of(wpt_adv) > 0)
        return;
    for (wsite_t* s : sites_cty_cpt()) {
        const int32_t n = rand_mod(3) + (s->type == st_cpt ? 4 : 1);
        // About a third of a site's parties, and at least one, stay tethered while the rest roam
        // as active. Six parties give 2 tethered and 4 active; a single party is tethered.
        const int32_t b = std::max(1, n / 3);
        for (int32_t i = 0; i < n; ++i)
            wld_pty_new({s->x, s->y}, wpt_adv, i < b ? wpf_tether : wpf_active, 0, 0, 0);
    }
}

// Batch count of a town of size S.
int32_t batch_count(int32_t S)
{
    const int32_t lo = S / 4, hi = S / 2;
    return std::max(1, lo + rand_mod(std::max(1, hi - lo + 1)));
}

// Like the adventurers, civilians are placed only when none exist. Each town gets three batches,
// each with its own batch_count roll: parties of the first have S to 2S members, those of the
// other two 1 to S, with a profession drawn per party.
void start_civilians()
{
    if (count_of(wpt_civ) > 0)
        return;
    for (wsite_t* s : sites_twn()) {
        const int32_t S = std::max(1, s->town_size);
        const pt_t c{s->x, s->y};
        for (int32_t n = batch_count(S); n > 0; --n)
            wld_pty_new(c, wpt_civ, wpf_tether, civ_class, civ_batch1, std::max(1, S + rand_mod(S + 1)));
        for (int32_t n = batch_count(S); n > 0; --n) {
            const int32_t skl = civ_batch2[rand_mod(int32_t(std::size(civ_batch2)))];
            wld_pty_new(c, wpt_civ, wpf_tether, civ_class, skl, S == 1 ? 1 : 1 + rand_mod(S));
        }
        for (int32_t n = batch_count(S); n > 0; --n) {
            const int32_t skl = civ_batch3[rand_mod(int32_t(std::size(civ_batch3)))];
            wld_pty_new(c, wpt_civ, wpf_tether, civ_class, skl, S == 1 ? 1 : 1 + rand_mod(S));
        }
    }
}

void top_up()
{
    // Monsters are the only kind topped up in both worlds; the fixed world stops after them.
    wld_ptys_populate(wpt_mons, 256, adv_cfg.wild_mob_density);
    if (world_kind == wk_fixed)
        return;
    wld_ptys_populate(wpt_anml, 500, 100);
    start_adventurers();
    start_civilians();
}

// A pause outranks the activity it interrupts: a party that camps during a chase is shown as
// camping. Activities without a case of their own read as traveling.
const char16_t* activity_key(const wld_pty_t& p)
{
    switch (p.sub_act) {
    case wps_resting: return u"s_resting";
    case wps_camping: return u"s_camping";
    case wps_fighting: return u"s_fighting";
    case wps_alert: return u"s_alert";
    default: break;
    }
    switch (p.act) {
    case wpa_rest: return u"s_resting";
    case wpa_wander: return u"s_wandering";
    case wpa_patrol: return u"s_patrolling";
    case wpa_chase: return u"s_chasing";
    case wpa_work: case wpa_work_site: return u"s_working";
    default: return u"s_traveling";
    }
}

}  // namespace wld_pty_impl

wld_pty_hooks_t& wld_pty_hooks()
{
    static wld_pty_hooks_t h;
    return h;
}

wld_pty_list_t& wld_ptys()
{
    static wld_pty_list_t l;
    return l;
}

wld_pty_list_t& loc_ptys()
{
    static wld_pty_list_t l;
    return l;
}

// Must run before size(), member_img() or the texts have anything to show for a party other than
// the player's. The save rows hold the seed, level and size but not the groups or persons, so
// these are built again after a load.
void wld_pty_t::fill_units()
{
    if (units_built)
        return;
    units_built = true;
    const plyr_pty_t& me = plyr_pty();
    // Level and size are fixed together at the first build and then saved, so a monster party does
    // not grow with the player afterwards.
    if (init_lv == 0) {
        init_lv = me.lv();
        init_sz = int32_t(me.members.size());
    }
    const int32_t lv = std::max(1, init_lv);
    const int32_t sz = std::max(1, init_sz);
    // Built from the party's own seed, so the same party meets the player with the same units.
    const uint32_t saved = crt_state();
    // Reseeds the shared generator, whose state is put back after the switch. Every case must
    // leave by break: a return in between would leave all later rolls following this party's seed.
    crt_srand(uint32_t(seed));
    switch (tp) {
    // The kind of fight follows the game difficulty through the encounter's own choice, a roll
    // bounded by it, never the difficulty's number taken as a kind.
    case wpt_mons:
        if (mon > 0)
            enc_from_mon(enc, mon, lv, sz, enc_diff_by_game, enc.tpl, 0);
        else
            enc_build_grps(enc, lv, sz, enc_diff_by_game, enc.tpl, 0);
        break;
    // Animals (and a quest's party whose set-up left it to its seed): natural animals only.
    case wpt_anml: case wpt_qst: case wpt_anml_near:
        enc_from_pool(enc, ntr_anm_grps, ntr_anms, lv, sz, enc_diff_by_game, enc.tpl, 0);
        break;
    case wpt_civ: {
        // Uses the higher of the stored level and the player's present one. Working civilians
        // ignore it and get level 1 to 3; others fall within 3 of it, so l = 10 gives 7 to 13, and
        // never below 1.
        const int32_t l = std::max(init_lv, me.lv());
        for (int32_t i = 0; i < npc_cnt; ++i) {
            const int32_t pl = npc_cls == wld_pty_impl::civ_class
                                   ? 1 + wld_pty_impl::rand_mod(3)
                                   : std::max(1, l - 3 + wld_pty_impl::rand_mod(7));
            npcs.push_back(wld_pty_impl::make_person(npc_cls, npc_skl, pl));
        }
        break;
    }
    case wpt_adv: {
        const int32_t l = std::max(init_lv, me.lv());
        // Levels run from l - 4 to l + 4 with the lower end held at 1. For l = 10, lo is 6 and the
        // roll spans 9 values, 6 to 14; for l = 2 it spans 6 values, 1 to 6. The party has 3 to 6
        // persons.
        const int32_t lo = std::max(1, l - 4);
        for (int32_t n = 3 + wld_pty_impl::rand_mod(4); n > 0; --n)
            npcs.push_back(wld_pty_impl::make_person(0, 0, lo + wld_pty_impl::rand_mod(l + 4 - lo + 1)));
        break;
    }
    default: break;
    }
    crt_srand(saved);
}

int32_t wld_pty_t::size() const
{
    switch (tp) {
    case wpt_mons: case wpt_anml: case wpt_qst: case wpt_anml_near: return int32_t(enc.grps.size());
    case wpt_civ: case wpt_adv: return int32_t(npcs.size());
    case wld_pty_player: return int32_t(plyr_pty().members.size());
    default: return 0;
    }
}

bool wld_pty_t::flipped() const { return world_kind == wk_generated ? (states & wps_mirror) != 0 : (flags & wpf_mirror) != 0; }

pt_t wld_pty_t::cell() const
{
    if (world_kind == wk_generated)
        return pt;
    // Guards the division against a tile size of zero.
    const int32_t t = std::max(1, wld_tile_px);
    return {px.x / t, px.y / t};
}

// Returns an empty key for a negative index, and for one past the built persons or groups. The
// face option affects only civilians and adventurers.
Str wld_pty_t::member_img(int32_t i) const
{
    const bool faces = (wld_disp_opts & wdo_pty_face_frames) != 0;
    if (i < 0)
        return {};
    if (tp == wpt_civ || tp == wpt_adv) {
        if (size_t(i) >= npcs.size())
            return {};
        return faces ? npcs[size_t(i)].face : npcs[size_t(i)].sprite;
    }
    if (tp == wld_pty_player)
        return str_fmt(u"pc_%d", i);
    if (size_t(i) >= enc.grps.size())
        return {};
    return str_fmt(u"mon/%d", enc.grps[size_t(i)].id);
}

wld_pty_t* wld_pty_new(pt_t cell, int32_t tp, int32_t flags, int32_t npc_cls, int32_t npc_skl, int32_t npc_cnt)
{
    auto p = std::make_unique<wld_pty_t>();
    p->id = wld_pty_next_id++;
    p->tp = tp;
    p->flags = flags;
    p->seed = rnd();
    wld_pty_impl::place(*p, cell);
    if (world_kind == wk_generated) {
        p->npc_cls = npc_cls, p->npc_skl = npc_skl, p->npc_cnt = npc_cnt;
        // Only parties made while the switch is on, as in wld_ptys_daily, count as news. Those of
        // a new game are saved through the dirty kinds instead.
        if (wld_pty_creating)
            wld_pty_news.push_back(p->id);
    }
    // The list holds owning pointers, so its growth moves the pointers and not the parties. The
    // returned pointer stays valid until the party is removed or the list cleared.
    wld_ptys().push_back(std::move(p));
    return wld_ptys().back().get();
}

wld_pty_t* loc_pty_new(pt_t cell, int32_t tp, int32_t flags, int32_t npc_cls, int32_t npc_skl, int32_t npc_cnt)
{
    auto p = std::make_unique<wld_pty_t>();
    p->id = loc_pty_next_id++;
    p->tp = tp;
    p->flags = flags;
    p->seed = rnd();
    // Sets the cell directly instead of through place(), since local maps use cells in either
    // world kind.
    p->pt = p->src = cell;
    p->npc_cls = npc_cls, p->npc_skl = npc_skl, p->npc_cnt = npc_cnt;
    p->act = wld_pty_impl::first_act(flags);
    loc_ptys().push_back(std::move(p));
    return loc_ptys().back().get();
}

namespace wld_pty_impl {
wld_pty_t* find_in(wld_pty_list_t& l, int32_t id)
{
    for (auto& p : l)
        if (p->id == id)
            return p.get();
    return nullptr;
}
void erase_from(wld_pty_list_t& l, const wld_pty_t* p)
{
    l.erase(std::remove_if(l.begin(), l.end(), [&](const auto& q) { return q.get() == p; }), l.end());
}
}  // namespace wld_pty_impl

wld_pty_t* wld_pty_find(int32_t id) { return wld_pty_impl::find_in(wld_ptys(), id); }
wld_pty_t* loc_pty_find(int32_t id) { return wld_pty_impl::find_in(loc_ptys(), id); }


void wld_pty_remove(wld_pty_t* p)
{
    if (!p)
        return;
    auto it = std::find(wld_pty_news.begin(), wld_pty_news.end(), p->id);
    if (it != wld_pty_news.end()) {
        // Never written to a type file: nobody needs to hear it is gone.
        wld_pty_news.erase(it);
    } else {
        // The save files may still hold this party's row, so its id is remembered and the loader
        // skips that row. The list per kind lets a save drop the id once that kind's file has been
        // rewritten.
        wld_pty_dels.push_back(p->id);
        if (p->tp >= 1 && p->tp <= 4)
            wld_pty_type_dels[p->tp].push_back(p->id);
    }
    // Destroys the party, so it must come after the last use of p; the caller's pointer is dead
    // from here on.
    wld_pty_impl::erase_from(wld_ptys(), p);
}

void loc_pty_remove(wld_pty_t* p)
{
    if (!p)
        return;
    // Each id is listed once; loc_ptys_write leaves out the parties listed here.
    if (!wld_pty_impl::has_id(loc_pty_gone, p->id))
        loc_pty_gone.push_back(p->id);
    wld_pty_impl::erase_from(loc_ptys(), p);
}

void wld_ptys_clear() { wld_ptys().clear(); }

void loc_ptys_clear()
{
    loc_ptys().clear();
    // Saved lines of a local map are matched to its parties by id, so numbering must start afresh
    // for parties made again in the same order to get the same ids.
    loc_pty_next_id = 1;
}

// Empties the bookkeeping only; the parties themselves go with wld_ptys_clear.
void wld_ptys_reset()
{
    wld_pty_news.clear();
    wld_pty_dels.clear();
    for (auto& v : wld_pty_type_dels)
        v.clear();
    wld_pty_next_id = 1;
    wld_pty_dirty_types = 0;
    wld_pty_kept_rows.clear();
}

Str pick_alt_by_index(const Str& text, int32_t index, char16_t sep)
{
    const std::vector<Str> alts = str_split(text.c_str(), sep);
    if (alts.empty())
        return {};
    const int64_t n = int64_t(alts.size());
    // The second modulo brings negative indexes into range: with 3 alternatives, index -1 gives
    // -1, then 2, the last one, and index 4 gives 1.
    return alts[size_t(((int64_t(index) % n) + n) % n)];
}

Str wld_pty_members_text(const wld_pty_t& p)
{
    switch (p.tp) {
    case wpt_mons: case wpt_anml: case wpt_qst: case wpt_anml_near:
        return mk_enc_txt(p.enc, eg_icon | eg_bg);
    case wpt_civ: case wpt_adv: {
        Str out;
        for (const wld_npc_t& n : p.npcs) {
            if (!out.empty())
                out += u" ";
            auto& f = wld_pty_hooks().person_icon;
            out += f ? f(n, 96) : n.name;
        }
        return out;
    }
    default: return {};
    }
}

// Lists only what fill_units has already built and does not build anything itself.
Str wld_pty_desc(const wld_pty_t& p)
{
    if (p.id <= 0 && p.tp != wld_pty_player)
        return {};
    Str title;
    switch (p.tp) {
    case wpt_mons: title = wld_pty_impl::txt(u"s_mons"); break;
    case wpt_anml: case wpt_anml_near: title = wld_pty_impl::txt(u"s_ntcs"); break;
    case wpt_civ: title = wld_pty_impl::txt(u"s_civs"); break;
    case wpt_adv: title = wld_pty_impl::txt(u"s_advrs"); break;
    // A quest's party is friendly and gets the ally title; the player's party gets its own name.
    default: title = p.is_friendly() ? wld_pty_impl::txt(u"s_uf_ally") : plyr_pty().name; break;
    }
    if (p.tp == wpt_civ && p.npc_cls == wld_pty_impl::civ_class)
        title.append_fmt(u" (%s)", skl_get(p.npc_skl).n);
    Str out = mk_heading(title.c_str(), nullptr, 3, wld_pty_impl::side_colour(p.tp));
    switch (p.tp) {
    case wpt_civ: case wpt_adv:
        for (const wld_npc_t& n : p.npcs) {
            out += n.name;
            out += u"\n";
        }
        break;
    case wpt_qst: out += mk_enc_txt(p.enc, 0x30000000); break;
    case wld_pty_player:
        for (const unit_t* u : plyr_pty().members)
            if (u) {
                out += u->name;
                out += u"\n";
            }
        break;
    default: out += mk_enc_txt(p.enc, 0); break;
    }
    if (p.tp != wld_pty_player) {
        out += u"<hr>";
        out += wld_pty_impl::txt(wld_pty_impl::activity_key(p));
    }
    return out;
}

void wld_ptys_populate(int32_t tp, int32_t cells_per, int32_t pct)
{
    if (cells_per <= 0)
        return;
    // Computed in 64 bits and truncated at each division. A 200 by 200 world at 256 cells per
    // party gives 156, and at 50 percent a target of 78. Existing parties count towards it, and a
    // surplus is left alone.
    const int64_t target = int64_t(wld_rows) * wld_cols / cells_per * pct / 100;
    const int64_t missing = target - wld_pty_impl::count_of(tp);
    if (missing <= 0)
        return;
    const std::vector<pt_t> cands = wld_pty_impl::wild_candidates();
    // With too few free cells the target is missed rather than a cell used twice.
    const int64_t n = std::min<int64_t>(missing, int64_t(cands.size()));
    for (int64_t i = 0; i < n; ++i)
        wld_pty_new(cands[size_t(i)], tp, wpf_tether, 0, 0, 0);
}

void wld_ptys_start()
{
    wld_pty_impl::top_up();
    // Bits 1 to 4, one per kind, make the next generated-world save write these kinds' files in
    // full.
    wld_pty_dirty_types |= 0x1E;
}

void wld_ptys_daily()
{
    auto& running = wld_pty_hooks().qst_running;
    // Collected first and removed afterwards, because wld_pty_remove erases from the list this
    // loop walks.
    std::vector<wld_pty_t*> gone;
    // A party of a finished quest goes only while out of the player's view; otherwise it waits for
    // a later day. Without the hook, quests count as running and nothing is removed.
    for (auto& p : wld_ptys())
        if (p->qst != 0 && running && !running(p->qst) && !wld_pty_visible(p->pt, p->px))
            gone.push_back(p.get());
    for (wld_pty_t* p : gone)
        wld_pty_remove(p);
    // Must be on only around the top-up, so that the new ids reach the news list.
    wld_pty_creating = true;
    wld_pty_impl::top_up();
    wld_pty_creating = false;
}

void loc_ptys_fill(const std::vector<pt_t>& pts)
{
    loc_ptys_clear();
    // Tethered, active and resting in place, weighted 4 to 1 to 1; first_act turns them into
    // wandering, patrolling and resting.
    static const std::vector<int> flags{2, 1, 8};
    static const std::vector<int> weights{4, 1, 1};
    // One party per hundred points, rounded down: 250 points give 2 and 99 give none. The first
    // points of the list are used, so the caller's order decides the places.
    const size_t n = pts.size() / 100;
    for (size_t i = 0; i < n; ++i)
        loc_pty_new(pts[i], wpt_mons, rnd_pick_by_weights(flags, weights), 0, 0, 0);
}
