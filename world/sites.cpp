/*
 * Owns the sites in a table indexed by id and files plain pointers to them in lists by kind, which
 * the searches walk. site_create builds a record and hands it to site_register, which picks the
 * lists from the type set by then. The nearest-site searches and the dungeon and town draws run
 * through two shared helpers that take a list and a test. The current and arrival sites point into
 * the same table, so sites_clear drops them together with the lists and records. Entering a site
 * goes out through the hooks, while a level's encounter is built here and passed to the battle
 * runner.
 */
#include "world/sites.h"

#include <algorithm>

#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle_ui/btl_runner.h"
#include "gui/box.h"
#include "rules/fixed_ids.h"
#include "rules/mon.h"
#include "sheets/enc_txt.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "world/wmap.h"

namespace sites_reg {

std::vector<std::unique_ptr<wsite_t>> by_id;
site_list_t all, twn_frt, frt, twn, vlg, cty_cpt, cpt, cty, dgn, res, msc, spc;
wsite_t* cur = nullptr;
int32_t cur_id = 0;
wsite_t* arr = nullptr;
int32_t arr_id = 0;
int32_t max_diff = 0;  // "_site_lyr_max_diff", 0 until read

// Squared in 64 bits so that far cells can't overflow; comparing needs no root. An offset of 3, 4
// gives 25.
int64_t sq_dist(pt_t a, const wsite_t& s)
{
    const int64_t dx = int64_t(a.x) - s.x, dy = int64_t(a.y) - s.y;
    return dx * dx + dy * dy;
}

bool excluded_id(const wsite_t& s)
{
    return site_excl_ids && std::find(site_excl_ids->begin(), site_excl_ids->end(), s.id) != site_excl_ids->end();
}

bool in_list(const site_list_t* l, const wsite_t* s)
{
    return l && std::find(l->begin(), l->end(), s) != l->end();
}

// Nearest of a list by a test; the first registered wins a tie.
template <class Pred>
wsite_t* nearest(pt_t cell, const site_list_t& list, Pred ok)
{
    wsite_t* best = nullptr;
    int64_t best_d = 0;
    for (wsite_t* s : list) {
        if (!s || !ok(*s))
            continue;
        const int64_t d = sq_dist(cell, *s);
        // best_d means nothing until best is set, so the null test comes first; without it the
        // starting 0 would turn down each candidate.
        if (!best || d < best_d)
            best = s, best_d = d;
    }
    return best;
}

}  // namespace sites_reg

const std::vector<int32_t>* site_excl_ids = nullptr;
std::vector<int32_t> qst_site_lvs;

site_hooks_t& site_hooks()
{
    static site_hooks_t h;
    return h;
}

std::vector<std::unique_ptr<wsite_t>>& sites_by_id() { return sites_reg::by_id; }
site_list_t& sites_all() { return sites_reg::all; }
site_list_t& sites_twn_frt() { return sites_reg::twn_frt; }
site_list_t& sites_frt() { return sites_reg::frt; }
site_list_t& sites_twn() { return sites_reg::twn; }
site_list_t& sites_vlg() { return sites_reg::vlg; }
site_list_t& sites_cty_cpt() { return sites_reg::cty_cpt; }
site_list_t& sites_cpt() { return sites_reg::cpt; }
site_list_t& sites_cty() { return sites_reg::cty; }
site_list_t& sites_dgn() { return sites_reg::dgn; }
site_list_t& sites_res() { return sites_reg::res; }
site_list_t& sites_msc() { return sites_reg::msc; }
site_list_t& sites_spc() { return sites_reg::spc; }

wsite_t* cur_site() { return sites_reg::cur; }
int32_t cur_site_id() { return sites_reg::cur_id; }
wsite_t* arr_site() { return sites_reg::arr; }
int32_t arr_site_id() { return sites_reg::arr_id; }

void site_register(wsite_t* s)
{
    // There is no check for duplicates: registering a site twice lists it twice, and a later
    // change of type doesn't move it between lists.
    sites_reg::all.push_back(s);
    const int32_t t = s->type;
    if (t >= 1 && t <= 4) {
        sites_reg::twn_frt.push_back(s);
        // Forts leave here, so the town lists hold types 1 to 3. A capital, type 3, ends up in
        // five lists: all, twn_frt, twn, cty_cpt and cpt.
        if (t == st_frt) {
            sites_reg::frt.push_back(s);
            return;
        }
        sites_reg::twn.push_back(s);
        if (t == st_vlg) {
            sites_reg::vlg.push_back(s);
        } else {
            sites_reg::cty_cpt.push_back(s);
            (t == st_cpt ? sites_reg::cpt : sites_reg::cty).push_back(s);
        }
    } else if (is_dgn_type(t)) {
        sites_reg::dgn.push_back(s);
    } else if (is_small_site(t)) {
        sites_reg::msc.push_back(s);
    } else if (is_spc_type(t)) {
        sites_reg::spc.push_back(s);
    } else if (is_res_type(t)) {
        sites_reg::res.push_back(s);
    }
}

wsite_t* site_create(pt_t cell, int32_t type, int32_t img_var, const Str& name)
{
    auto& t = sites_reg::by_id;
    // Fills entry 0 with null so that the first site gets id 1; id 0 stands for no site in cur_id
    // and arr_id.
    if (t.empty())
        t.emplace_back();
    auto s = site_new();
    s->id = int32_t(t.size());
    s->type = type;
    s->img_var = img_var;
    s->x = cell.x, s->y = cell.y;
    site_set_name(*s, name);
    // Taken before the move, which leaves s empty. Registration waits until the type is set and
    // the table owns the record.
    wsite_t* p = s.get();
    t.push_back(std::move(s));
    site_register(p);
    return p;
}

void sites_clear()
{
    namespace r = sites_reg;
    if (const auto& f = site_hooks().sites_gone)
        f();
    for (site_list_t* l : {&r::all, &r::twn_frt, &r::frt, &r::twn, &r::vlg, &r::cty_cpt, &r::cpt, &r::cty, &r::dgn,
                           &r::res, &r::msc, &r::spc})
        l->clear();
    sites_reg::by_id.clear();
    sites_reg::cur = sites_reg::arr = nullptr;
    sites_reg::cur_id = sites_reg::arr_id = 0;
}

wsite_t* site_by_id(int32_t id)
{
    if (id == -1)
        return sites_reg::cur;
    if (id >= 1 && size_t(id) < sites_reg::by_id.size())
        return sites_reg::by_id[size_t(id)].get();
    return sites_reg::cty_cpt.empty() ? nullptr : sites_reg::cty_cpt.front();
}


pt_t wld_player_cell()
{
    const wld_pty_t& p = plyr_wld_pty();
    if (world_kind == wk_generated)
        return p.pt;
    const int32_t t = std::max(wld_tile_px, 1);
    return {p.px.x / t, p.px.y / t};
}

wsite_t* site_exact(int32_t id)
{
    return id >= 1 && size_t(id) < sites_reg::by_id.size() ? sites_reg::by_id[size_t(id)].get() : nullptr;
}

void site_set_current(wsite_t* s)
{
    sites_reg::cur = s;
    sites_reg::cur_id = s ? s->id : 0;
}

void site_set_arrival(wsite_t* s)
{
    sites_reg::arr = s;
    sites_reg::arr_id = s ? s->id : 0;
}

bool cur_site_is_town() { return sites_reg::cur && is_town_type(sites_reg::cur->type); }

// Integer division drops the days already passed in the month: with a month_len of 30, day 65
// gives 60.
int32_t month_first_day() { return (game_day / month_len) * month_len; }

wsite_t* site_find_nearest(pt_t cell, const site_list_t& list, int32_t filter, uint32_t req_flags)
{
    const int32_t first = month_first_day();
    return sites_reg::nearest(cell, list, [&](const wsite_t& s) {
        if (req_flags && (s.flags & req_flags) != req_flags)
            return false;
        if ((filter & sff_explored) && !wld_map().is_explored(s.x, s.y))
            return false;
        if ((filter & sff_not_arrival) && &s == sites_reg::arr)
            return false;
        if ((filter & sff_unvisited) && s.last_visit != 0)
            return false;
        // A last_visit of 0 means never visited. While first is also 0, in the first month,
        // unvisited sites would count as visited this month without that test.
        if ((filter & sff_not_month) && s.last_visit != 0 && s.last_visit >= first)
            return false;
        if (filter & sff_two_lyrs) {
            const auto& h = site_hooks().dgn_lyr_count;
            if ((h ? h(s) : 1) < 2)
                return false;
        }
        if ((filter & sff_level_ok) && s.level > plyr_pty().lv())
            return false;
        return !sites_reg::excluded_id(s);
    });
}

wsite_t* site_nearest_of_kind(pt_t cell, const site_list_t& list, const site_list_t* excl, int32_t code,
                              int32_t filter)
{
    return sites_reg::nearest(cell, list, [&](const wsite_t& s) {
        // Of the filter bits, only explored and not-arrival are read in this search; the others
        // have no effect here.
        if (!site_type_matches(s.type, code) || sites_reg::in_list(excl, &s) || sites_reg::excluded_id(s))
            return false;
        if ((filter & sff_explored) && !wld_map().is_explored(s.x, s.y))
            return false;
        return !((filter & sff_not_arrival) && &s == sites_reg::arr);
    });
}

wsite_t* site_nearest_pty(int32_t code, int32_t filter)
{
    return site_nearest_of_kind(wld_player_cell(), sites_reg::all, nullptr, code, filter);
}

wsite_t* site_nearest_other(const wsite_t* s, int32_t code)
{
    // Codes other than these two search the full list without testing the type against the code.
    const site_list_t& list = code == sk_twn ? sites_reg::twn : code == sk_dgn ? sites_reg::dgn : sites_reg::all;
    if (list.empty())
        return nullptr;
    const pt_t at = s ? pt_t{s->x, s->y} : pt_t{0, 0};
    wsite_t* n = sites_reg::nearest(at, list, [&](const wsite_t& o) { return &o != s; });
    // The fallback can be s itself when the list holds nothing else, so a caller that needs a
    // different site must compare.
    return n ? n : list.front();
}

site_list_t sites_in_radius(pt_t cell, int32_t radius, int32_t code)
{
    site_list_t out;
    // The bound is inclusive and compared as squares: for radius 5, an offset of 3, 4 gives 25 and
    // is in, while 4, 4 gives 32 and is out.
    const int64_t r2 = int64_t(radius) * radius;
    for (wsite_t* s : sites_reg::all)
        if (site_type_matches(s->type, code) && sites_reg::sq_dist(cell, *s) <= r2 && !sites_reg::excluded_id(*s))
            out.push_back(s);
    return out;
}

wsite_t* site_random_near(pt_t cell, int32_t radius, int32_t code)
{
    const site_list_t l = sites_in_radius(cell, radius, code);
    if (l.size() == 1)
        return l.front();
    if (!l.empty())
        return l[size_t(rnd_below(int64_t(l.size())))];
    // With nothing in the radius the search widens to the whole registry, so the result may lie
    // farther away, or be null when no site qualifies.
    return site_nearest_of_kind(cell, sites_reg::all, nullptr, code, 0);
}

namespace sites_reg {

// A random site of a list other than s within the distance range and passing a test.
template <class Pred>
wsite_t* random_in_range(const wsite_t* s, const site_list_t& list, pt_t range, Pred ok)
{
    // range isn't a cell: its x and y are the two distance bounds. Collecting the matches first
    // keeps the draw independent of their distance.
    site_list_t found;
    const pt_t at = s ? pt_t{s->x, s->y} : pt_t{0, 0};
    for (wsite_t* o : list)
        if (o != s && ok(*o) && wld_dist_in_range(at, {o->x, o->y}, range.x, range.y))
            found.push_back(o);
    if (found.empty())
        return nullptr;
    return found.size() == 1 ? found.front() : found[size_t(rnd_below(int64_t(found.size())))];
}

}  // namespace sites_reg

wsite_t* site_random_dgn_near(const wsite_t* s, pt_t range, int32_t max_level)
{
    wsite_t* r = sites_reg::random_in_range(s, sites_reg::dgn, range,
                                            [&](const wsite_t& o) { return o.level <= max_level; });
    // The fallback drops both the distance range and max_level, so the dungeon returned can be of
    // a higher level than asked.
    return r ? r : site_nearest_other(s, sk_dgn);
}

wsite_t* site_random_town_near(const wsite_t* s, pt_t range)
{
    wsite_t* r = sites_reg::random_in_range(s, sites_reg::twn, range, [](const wsite_t&) { return true; });
    return r ? r : site_nearest_other(s, sk_twn);
}

wsite_t* site_at_cell(pt_t cell, int32_t flags)
{
    for (wsite_t* s : sites_reg::all) {
        if ((flags & 1) && !wld_map().is_explored(s->x, s->y))
            continue;
        if (site_rect(*s).contains(cell))
            return s;
    }
    return nullptr;
}

wsite_t* site_under_party()
{
    const wld_pty_t& p = plyr_wld_pty();
    if (world_kind == wk_generated)
        return site_at_cell(p.pt, 0);
    // The fixed world's party stands on a site only at the exact centre pixel of its anchor cell.
    const int32_t t = wld_tile_px;
    // With a tile of 32, a site at x 3 needs pixel 3 * 32 + 16 = 112; one pixel off is not on the
    // site.
    for (wsite_t* s : sites_reg::all)
        if (p.px.x == s->x * t + t / 2 && p.px.y == s->y * t + t / 2)
            return s;
    return nullptr;
}

site_list_t towns_in_rect(const rect_t& r)
{
    site_list_t out;
    for (wsite_t* s : sites_reg::twn)
        if (r.contains({s->x, s->y}))
            out.push_back(s);
    return out;
}

wsite_t* site_with_flags(const site_list_t& list, uint32_t flags)
{
    for (wsite_t* s : list)
        if ((s->flags & flags) == flags)
            return s;
    return nullptr;
}

int32_t site_permits_of_type(int32_t type)
{
    int32_t n = 0;
    for (const wsite_t* s : sites_reg::res)
        n += s->type == type && (s->flags & sf_permit) ? 1 : 0;
    return n;
}

std::vector<pt_t> site_ring_cells(const wsite_t& s, int32_t a, int32_t b)
{
    const rect_t r = site_rect(s);
    // Margin b bounds the ring outside and a cuts out its middle. For a site of one cell with a =
    // 1 and b = 2, the outer square has 25 cells and the inner 9, which leaves 16 to test.
    const rect_t outer{r.x - b, r.y - b, r.w + 2 * b, r.h + 2 * b};
    const rect_t inner{r.x - a, r.y - a, r.w + 2 * a, r.h + 2 * a};
    const wmap_t& m = wld_map();
    const grid_t& sg = wld_site_grid();
    std::vector<pt_t> out;
    for (int32_t y = outer.y; y < outer.y + outer.h; ++y)
        for (int32_t x = outer.x; x < outer.x + outer.w; ++x) {
            const pt_t c{x, y};
            if (inner.contains(c) || !m.contains(c) || m.pass_at(x, y) == pass_obst)
                continue;
            if (sg.contains(c) && sg.at(c) != wld_no_site)
                continue;
            out.push_back(c);
        }
    return out;
}

site_list_t site_one_list(wsite_t* s) { return site_list_t{s}; }

std::vector<wld_site_ref_t> wld_site_refs()
{
    std::vector<wld_site_ref_t> out;
    for (const wsite_t* s : sites_all())
        out.push_back({s->id, s->type, {s->x, s->y}, site_rect(*s)});
    return out;
}

// Needs the cities registered beforehand and should run once per world: a second run would append
// the same ids to jurisdictions again. Without a city or capital the owner stays as it was.
void sites_link_owners()
{
    for (wsite_t* s : sites_reg::all) {
        if (!is_vlg_or_fort(s->type))
            continue;
        const site_list_t self = site_one_list(s);
        wsite_t* c = site_nearest_of_kind({s->x, s->y}, sites_reg::all, &self, sk_cty_cpt, 0);
        if (!c)
            continue;
        s->owner = c->id;
        c->jurisdictions.push_back(s->id);
    }
}

bool entering_saved_site = false;

bool enter_site(wsite_t& s, int32_t a, int32_t b)
{
    const site_hooks_t& h = site_hooks();
    const int32_t t = s.type;
    // Each hook is tested before its call because calling an empty std::function throws. Types
    // with no entry of their own fall through to false.
    if (t >= 1 && t <= 4)
        return h.enter_town && h.enter_town(s);
    if (is_dgn_type(t))
        return h.enter_dgn && h.enter_dgn(s, a, b);
    if (is_small_site(t))
        return h.enter_msc && h.enter_msc(s);
    if (is_res_type(t))
        return h.enter_res && h.enter_res(s, a, b);
    return false;
}

int32_t site_lyr_max_diff()
{
    // 0 marks a value not yet read, which works because the stored one is at least 1. The first
    // call settles it, with 40 when no Lua state exists, until sites_registry_reset.
    if (sites_reg::max_diff == 0) {
        // Below 1 the division would fail: such a value counts as missing.
        const int v = script_context().L ? lua_global_int("_site_lyr_max_diff", 40) : 40;
        sites_reg::max_diff = v >= 1 ? v : 40;
    }
    return sites_reg::max_diff;
}

void sites_registry_reset() { sites_reg::max_diff = 0; }

int32_t site_lyr_enc_level(int32_t level)
{
    if (level <= 0)
        return month_pty_lv;
    const int32_t md = site_lyr_max_diff();
    // Under a low level cap the levels shrink in proportion: with pc_lv_max 20 and md 40, level 10
    // becomes 5, and level 1 becomes 0 and is raised to 1. The product is taken in 64 bits to
    // avoid overflow.
    if (pc_lv_max < md)
        return std::max<int32_t>(1, int32_t(int64_t(level) * pc_lv_max / md));
    return level;
}

void site_lyr_enc_build(const wsite_t& s, int32_t level, enc_spec_t& spec, btl_map_req_t& req, int32_t& map_code)
{
    const int32_t e = site_lyr_enc_level(level);
    {
        // Seeded by month, site and level, so asking again in the same month starts from the same
        // seed. The unsigned sums wrap instead of overflowing, and the guard puts the generator
        // back when the block ends.
        const site_rnd_guard_t keep(int32_t(uint32_t(month_first_day()) + uint32_t(site_seed(s.id)) + uint32_t(level)));
        spec = enc_spec_t{};
        const int32_t kind = enc_lv_random + 3;
        enc_build_grps(spec, e, month_pty_size, kind, 0, 0);
        spec.diff = kind;
    }
    if (level > 0 && level % 5 == 0)
        spec.flags |= 1u;
    map_code = level == 0 ? 1 : 0;
    if (level != 0)
        btl_map_req_init(req, 1210, 64);
}

bool site_lyr_mon_enc(wsite_t& s, int32_t src, int32_t level)
{
    enc_spec_t spec;
    btl_map_req_t req;
    int32_t map_code = 0;
    // Built before the question so that the text shows the very encounter that would be fought.
    site_lyr_enc_build(s, level, spec, req, map_code);
    Str text = get_text(u"s_site_mon_cfm").n;
    text += u"\n\n";
    text += mk_enc_txt(spec, eg_icon | eg_bg);
    const Str atk = get_text(u"atk").n, leave = get_text(u"leave").n;
    if (!z_cfm2_box(text, atk, nullptr, leave, nullptr, box_txt_t(box_default), 0x30000))
        return false;
    const int32_t r = map_code == 1 ? btl_run(spec, btl_map_arg_t(1), src, 0) : btl_run(spec, btl_map_arg_t(&req), src, 0);
    return r == 2;
}

void place_guilds()
{
    if (world_kind == wk_fixed) {
        // site_exact skips a missing id; site_by_id would fall back to the first city or capital
        // and flag the wrong town.
        for (int32_t id : {fid::site_adv_guild_a, fid::site_adv_guild_b, fid::site_adv_guild_c, fid::site_adv_guild_d})
            if (wsite_t* s = site_exact(id))
                s->flags |= sf_adv_guild;
        for (int32_t id : {fid::site_cft_guild_a, fid::site_cft_guild_b, fid::site_cft_guild_c, fid::site_cft_guild_d})
            if (wsite_t* s = site_exact(id))
                s->flags |= sf_cft_guild;
        return;
    }
    for (wsite_t* s : sites_cpt())
        s->flags |= sf_bank | sf_adv_guild | sf_cft_guild;
    // A copy, since shuffling the registry's own list would lose the registration order that
    // decides ties.
    site_list_t c = sites_cty();
    // Rounds down: 10 cities give 2 for each flag, and fewer than 4 give none.
    const size_t n = c.size() * 25 / 100;
    for (uint32_t f : {sf_bank, sf_adv_guild, sf_cft_guild}) {
        // A fresh shuffle for each flag makes the three draws separate, so one city can receive
        // several.
        vec_shuffle(c);
        for (size_t i = 0; i < n; ++i)
            c[i]->flags |= f;
    }
}
