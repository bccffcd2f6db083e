// Entering and leaving local maps: a site's levels (arrival fight, buying, the level choice, the
// stairs), the field of a world cell, the monthly reset and the party's placing on the map.
#include "scenes/loc_maps.h"

#include <algorithm>

#include "app/ani.h"
#include "base/mk_state.h"
#include "base/rnd.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/sel_box.h"
#include "maps/dgn_files.h"
#include "maps/loc_gen.h"
#include "maps/loc_tpl.h"
#include "maps/tmap.h"
#include "scenes/adv_scene.h"
#include "scenes/loc_scene.h"
#include "scenes/site_visit.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_notes.h"
#include "units/party/u_pty.h"
#include "units/save/u_game_vars.h"
#include "world/adv_state.h"
#include "world/loc_pty_add.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wsite.h"

namespace {

// Walking pass class of a blocked cell.
constexpr int32_t lm_blocked = 6;
// Arrival markers: any way in, and the trail.
constexpr pt_t lm_any_entry{-10, -15};
// Markers have negative coordinates, so they lie on no map: loc_go_level finds them not free and
// lets find_entry turn them into a cell.
constexpr pt_t lm_trail{-10, -14};

// The bounds test comes first and keeps pass_at from being asked about cells off the map, arrival
// markers among them.
bool lm_free(const loc_map_t& m, pt_t c) { return m.contains(c) && m.pass_at(c.x, c.y) != lm_blocked; }

bool lm_confirm(const Str& text) { return loc_maps_confirm(text); }

bool lm_fight(wsite_t& s, int32_t kind, int32_t level) { return loc_maps_lyr_fight(s, kind, level); }

void lm_notice(const Str& text) { ui_notify(text, 0xFFF8F8EE, 19, 3); }

// The deepest level of a pair: below or at 0 the lowest counts, above 0 the highest.
int32_t lm_deeper(int32_t a, int32_t b)
{
    // The sign of b alone picks the direction: -2 and -5 give -5, 3 and 7 give 7. Callers pass the
    // new level as b.
    if (b <= 0)
        return std::min(a, b);
    return std::max(a, b);
}

// Beyond: a level lies past the deepest level reached this month.
bool lm_beyond(const wsite_t& s, int32_t level) { return level > 0 ? level > s.lyr_upd : level < s.lyr_upd; }

// Buying a site: true when bought now (the entry ends either way).
void lm_buy(wsite_t& s)
{
    const wsite_type_t& t = site_types_table(s.type);
    // The price grows with the square of the number of permits: with two of this type already
    // held, n is 3 and the price is 9000 times res_price.
    const int64_t n = site_permits_of_type(s.type) + 1;
    const double price = double(n * 1000 * n) * t.res_price;
    const Str text = str_fmt(text_name(u"s_buy_pl_sd").c_str(), mk_gold(price, 0), mk_rep(t.res_rep, 0));
    if (!lm_confirm(text))
        return;
    // The permit is set only after the payment went through; a refused one leaves the site as it
    // was.
    if (!pty_gold_spend_rep(price, t.res_rep))
        return;
    s.flags |= sf_permit;
    lm_notice(text_name(u"s_got_pl_s"));
}

// Level choice: false when the entry ends here; L may change.
bool lm_choose_level(wsite_t& s, pt_t range, int32_t& L)
{
    // The deepest level ever reached, brought into the site's range, limits what is offered.
    const int32_t D = std::clamp(s.lyr_max, range.x, range.y);
    // There is a choice only once a further block of five is reached: from level 1, a depth of 4
    // compares 0 with 0 and keeps L, a depth of 5 compares 0 with 1 and opens the list.
    if (!(range.x / 5 < D / 5))
        return true;
    std::vector<Str> lines;
    std::vector<int32_t> values;
    for (int32_t v = range.x; v <= D; ++v) {
        // The first level and the multiples of five are listed: a range from 1 with depth 12 gives
        // 1, 5 and 10.
        if (v != range.x && v % 5 != 0)
            continue;
        Str line = str_fmt(text_name(u"s_lyr_d").c_str(), v);
        if (lm_beyond(s, v))
            line = str_fmt(u"<c=red>%s</c>", line);
        lines.push_back(line);
        values.push_back(v);
    }
    int32_t got = 0;
    if (!loc_maps_pick_level(site_name_lyr(s, 0), lines, values, got))
        return false;
    // A test hook may answer with a number that was not offered; such an answer ends the entry
    // like a cancelled list.
    if (std::find(values.begin(), values.end(), got) == values.end())
        return false;
    if (!lm_beyond(s, got)) {
        L = got;
        return true;
    }
    // Winning the fight opens the level but still ends this entry. With lyr_upd raised, the next
    // visit finds the level no longer beyond and goes straight in.
    if (lm_fight(s, 5, got)) {
        s.lyr_upd = got;
        lm_notice(str_fmt(u"%s: %s! ", site_name_lyr(s, got), text_name(u"s_mon_clred")));
        if (got > range.x)
            lm_notice(text_name(u"s_above_fled"));
    }
    return false;
}

// The level map of a site: kept, read back, or made (made anew from its template when fresh).
loc_map_t& lm_level_map(wsite_t& s, int32_t level, bool fresh = false)
{
    // The slot owns the map and the reference returned below points into it, so making a fresh one
    // frees the former map.
    auto& slot = s.loc_maps[level];
    if (slot && !fresh)
        return *slot;
    slot = std::make_unique<loc_map_t>();
    // The order matters: a fresh map must not be read back from its file, and sf_maps_new means
    // that the saved files no longer count. Otherwise the level is generated only if reading
    // fails.
    if (fresh || (s.flags & sf_maps_new) || !loc_lvl_read(*slot, s.id, level))
        loc_map_make_level(*slot, loc_site_t{s.id, s.type}, level);
    slot->rebuild_costs();
    return *slot;
}

}  // namespace

loc_maps_hooks_t& loc_maps_hooks()
{
    static loc_maps_hooks_t h;
    return h;
}

bool loc_maps_confirm(const Str& text)
{
    const auto& f = loc_maps_hooks().confirm;
    return f ? f(text) : z_cfm_box(box_txt_t(text), box_txt_t(box_default), 0);
}

bool loc_maps_pick_level(const Str& title, const std::vector<Str>& lines, const std::vector<int32_t>& values,
                         int32_t& got)
{
    // The hook's answer counts as a choice made; lm_choose_level checks that it is one of the
    // values.
    if (const auto& f = loc_maps_hooks().pick_level) {
        got = f(lines, values);
        return true;
    }
    Str joined;
    for (const Str& l : lines)
        joined = joined.empty() ? l : str_fmt(u"%s\n%s", joined, l);
    // Values may be 0 or negative: the list answers with an index instead.
    std::vector<int32_t> idx;
    for (size_t i = 0; i < values.size(); ++i)
        idx.push_back(int32_t(i) + 1);
    const int r = show_choice_list(joined, idx, 0, box_txt_t(title), 0, 0, 0, 0);
    if (r < 1 || size_t(r) > values.size())
        return false;
    // The list answers from 1 upwards: with values 1, 5 and 10 an answer of 2 gives 5. Answers
    // outside the list have returned false above, with got unchanged.
    got = values[size_t(r) - 1];
    return true;
}

bool loc_maps_lyr_fight(wsite_t& s, int32_t kind, int32_t level)
{
    const auto& f = loc_maps_hooks().lyr_fight;
    return f ? f(s, kind, level) : site_lyr_mon_enc(s, kind, level);
}

void loc_maps_show_world()
{
    if (const auto& f = loc_maps_hooks().show_world)
        f();
    else
        activate_world_scene();
}

// One list for the current field: loc_fld_text writes it out, loc_fld_read_text adds to it and
// loc_leave_ask empties it.
std::vector<int32_t>& loc_ptys_del()
{
    static std::vector<int32_t> v;
    return v;
}

// World, row and column take separate decimal places, so x and y must stay below 10000: world 2,
// cell (15, 7) gives 200070015. The sum is made in 64 bits because larger world numbers exceed 32.
int64_t loc_fld_id(int32_t world, pt_t cell) { return int64_t(world) * 100000000 + int64_t(cell.y) * 10000 + cell.x; }

// The low 32 bits of the id plus wld_seed, wrapping on overflow, so the same field in the same
// world gets the same seed each time.
uint32_t loc_fld_seed(int64_t fld) { return uint32_t(uint64_t(fld)) + uint32_t(wld_seed); }

rect_t loc_cell_scr_rect(pt_t cell)
{
    const rect_t r = cur_pty_rect();
    const pt_t p = loc_pt;
    if (p == pt_none)
        return r;
    // Cells are placed relative to the party's rectangle: a cell two columns to the right starts 2
    // * r.w further on. Without a party position there is nothing to measure from and the party's
    // own rectangle is returned.
    return {r.x + (cell.x - p.x) * r.w, r.y + (cell.y - p.y) * r.h, r.w, r.h};
}

void enter_site_level(wsite_t& s, int32_t level, pt_t target)
{
    const pt_t range = loc_level_range(s.type);
    // std::clamp needs its lower bound first, and the range may run either way, hence the min and
    // max.
    int32_t L = std::clamp(level, std::min(range.x, range.y), std::max(range.x, range.y));
    // A loaded game that re-enters a site skips the fight, the purchase, the level choice and the
    // arrival step.
    if (!entering_saved_site) {
        // Winning clears the occupation but does not lead inside; the party has to enter again.
        if (s.flags & sf_occupied) {
            if (lm_fight(s, 4, 0))
                s.flags &= ~sf_occupied;
            return;
        }
        if (!(s.flags & (sf_permit | sf_owned))) {
            lm_buy(s);
            return;
        }
        // The level is asked for only when no arrival cell was given, since a given cell belongs
        // to one particular level.
        if (target == pt_none && !lm_choose_level(s, range, L))
            return;
        if (!site_on_arrive(s))
            return;
    }
    site_set_current(&s);
    loc_id = s.id;
    loc_fld = 0;
    loc_scene_activate(loc_df_site);
    const pt_t at = target != pt_none ? target : lm_trail;
    if (loc_go_level(s, L, at))
        return;
    // A level kept or saved without a way in (made before its site type had level templates) is
    // made anew from the template once.
    lm_level_map(s, L, true);
    if (loc_go_level(s, L, at))
        return;
    // Still no way in: an empty scene with no way out would strand the party, so it goes back to
    // the world map and is told why.
    loc_state().map = nullptr;
    if (loc_scene_made())
        loc_scene().map = nullptr;
    // The quiet form is used because the party is being sent back and has no choice to confirm.
    loc_leave_quiet();
    loc_maps_show_world();
    lm_notice(str_fmt(text_name(u"s_no_way_in").c_str(), site_name_lyr(s, L)));
}

bool loc_go_level(wsite_t& s, int32_t level, pt_t target)
{
    loc_state_t& st = loc_state();
    // Planned cells are coordinates on the old map, so the plan goes first, even if the change of
    // level then fails.
    st.plan.clear();
    loc_map_t& m = lm_level_map(s, level);
    pt_t at = target;
    // Three tries in order: the target cell itself, the way in that the marker names, then any way
    // in. Nothing but the plan and the level's map slot has changed before the last one fails.
    if (!lm_free(m, at)) {
        at = target;
        if (!m.find_entry(at)) {
            at = lm_any_entry;
            // No way in at all: the party stays where it was, on the map it was on.
            if (!m.find_entry(at))
                return false;
        }
    }
    // Being entered is enough to mark the map as modified, so that loc_save_all writes it even
    // after the party has moved to another level.
    m.modified = 1;
    st.map = &m;
    st.fov.reset(m.width(), m.height(), 0);
    loc_set_pt(at);
    loc_fov_update(at);
    loc_lyr = level;
    // A 0 means that no level was reached yet, so the level is taken as it is; later ones only
    // deepen it: after level 3, going up to 2 keeps 3.
    s.lyr_max = s.lyr_max == 0 ? level : lm_deeper(s.lyr_max, level);
    s.lyr_upd = s.lyr_upd == 0 ? level : lm_deeper(s.lyr_upd, level);
    scene_notice(site_name_lyr(s, level), 0);
    loc_view_centre();
    return true;
}

void loc_change_level(wsite_t& s, int32_t level, pt_t marker)
{
    // Levels up to 1 are entered without this fight. A lost one leaves the party where it is;
    // after a won one loc_go_level raises lyr_upd, so the same level asks for no second fight
    // until that mark is set back.
    if (level > 1 && lm_beyond(s, level) && !lm_fight(s, 5, level))
        return;
    loc_go_level(s, level, marker);
}

void enter_field_map()
{
    loc_state_t& st = loc_state();
    if (!st.fld_map)
        st.fld_map = std::make_unique<loc_map_t>();
    loc_map_t& m = *st.fld_map;
    st.map = &m;
    const pt_t wc = plyr_wld_pty().cell();
    loc_fld = loc_fld_id(wld_id, wc);
    // Read before the map is made, because loc_random_start below sets loc_pt and a new visit
    // would then look like a restored one.
    const bool restored = loc_pt != pt_none;
    {
        // The seed depends on the field and the world alone, and draw lives just for this block,
        // which holds the making of the map, the placing of the parties and the first random
        // start.
        const dgn_draw_t draw(loc_fld_seed(loc_fld));
        const auto& h = loc_maps_hooks();
        if (h.gen_quest_here && h.gen_quest_here()) {
            if (h.gen_quest_fill_loc_map)
                h.gen_quest_fill_loc_map(m);
        } else {
            loc_map_make_field(m, lgf_scatter | 0x8);
            m.rebuild_costs();
            std::vector<pt_t> free;
            for (int32_t y = 0; y < m.height(); ++y)
                for (int32_t x = 0; x < m.width(); ++x)
                    if (lm_free(m, {x, y}))
                        free.push_back({x, y});
            // The cells were gathered row by row; shuffling them keeps the parties from being
            // placed in that order.
            vec_shuffle(free);
            loc_ptys_fill(free);
            // Does nothing on a restored visit, since loc_pt is already set.
            loc_random_start(-1);
        }
    }
    // Covers a saved position that does not fit this map and a quest map that set no start. loc_pt
    // is cleared first because loc_random_start acts only on an unset position.
    if (!m.contains(loc_pt)) {
        loc_set_pt(pt_none);
        loc_random_start(-1);
    } else if (restored) {
        // The saved state is laid over the newly made field, so it has to come after the parties
        // are placed: it removes those listed as deleted and restores the explored cells.
        loc_fld_read();
    }
    // Without a free border cell there is no start, and the function ends before the scene is
    // switched.
    if (!m.contains(loc_pt))
        return;
    loc_lyr = -1;
    st.fov.reset(m.width(), m.height(), 0);
    loc_fov_update(loc_pt);
    loc_scene_activate(loc_df_field);
    loc_view_centre();
}

// Side 0 is the top row, 1 the bottom row, 2 the left column, 3 the right column, and -1 takes all
// four.
void loc_random_start(int32_t side)
{
    loc_state_t& st = loc_state();
    const loc_map_t* m = st.fld_map.get();
    if (loc_pt != pt_none || !m)
        return;
    std::vector<pt_t> cells;
    const int32_t w = m->width(), h = m->height();
    auto take = [&](pt_t c) {
        // A corner lies on a row and a column; dropping the repeat gives each border cell the same
        // chance.
        if (lm_free(*m, c) && std::find(cells.begin(), cells.end(), c) == cells.end())
            cells.push_back(c);
    };
    for (int32_t x = 0; x < w; ++x) {
        if (side == -1 || side == 0) take({x, 0});
        if (side == -1 || side == 1) take({x, h - 1});
    }
    for (int32_t y = 0; y < h; ++y) {
        if (side == -1 || side == 2) take({0, y});
        if (side == -1 || side == 3) take({w - 1, y});
    }
    if (cells.empty())
        return;
    // A single cell is taken without drawing a random number.
    loc_set_pt(cells.size() < 2 ? cells[0] : cells[size_t(rnd_below(int64_t(cells.size())))]);
}

void loc_step_away(pt_t cell)
{
    loc_state_t& st = loc_state();
    if (!st.map || loc_pt == pt_none)
        return;
    pt_t best = pt_none;
    // Starting from -1 lets even a distance of 0 count. The strict comparison below keeps the
    // first of equally far cells, and the party moves even if each free neighbour is nearer to the
    // cell than where it stands.
    int64_t best_d = -1;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const pt_t n{loc_pt.x + dx, loc_pt.y + dy};
            if ((dx == 0 && dy == 0) || !lm_free(*st.map, n))
                continue;
            const int64_t d = pt_sq_dist(n, cell);
            if (d > best_d)
                best = n, best_d = d;
        }
    if (best == pt_none)
        return;
    loc_set_pt(best);
    loc_fov_update(best);
    // Emptying the path ends a walk in progress, whose remaining steps would start from the old
    // position.
    st.path.clear();
    st.path_at = 0;
}

bool loc_leave_ask()
{
    if (loc_fld == 0)
        return true;
    const auto& h = loc_maps_hooks();
    // Asked before the question is put, because it selects the text and afterwards decides whether
    // the quest is dropped.
    const bool qst = h.gen_quest_here && h.gen_quest_here();
    if (!lm_confirm(text_name(qst ? u"s_ret_wld_qst" : u"s_ret_wld_cfm")))
        return false;
    if (qst && h.gen_quest_drop)
        h.gen_quest_drop();
    // The list of deleted parties belongs to this field and must not carry over to the next one. A
    // refusal has returned before this, with everything kept.
    loc_ptys_del().clear();
    loc_fld = 0;
    return true;
}

void loc_leave_quiet()
{
    loc_state_t& st = loc_state();
    // Marked so that the next save writes the map with what was done on it.
    if (st.map)
        st.map->modified = 1;
    site_set_current(nullptr);
    loc_id = 0;
    // The cleared position is also what tells enter_field_map that the next field is a new visit
    // and not a restored one.
    loc_set_pt(pt_none);
    loc_lyr = 0;
}

void loc_leave()
{
    if (!loc_leave_ask())
        return;
    loc_leave_quiet();
    loc_maps_show_world();
}

void loc_maps_bind()
{
    // A resource site's entry: its level, at the saved cell when a loaded game re-enters it.
    site_hooks().enter_res = [](wsite_t& s, int32_t level, int32_t) {
        // On loading, loc_pt still holds the saved cell and serves as the target; on an ordinary
        // entry pt_none leads to the level choice and the trail marker.
        enter_site_level(s, level, entering_saved_site ? loc_pt : pt_none);
        return true;
    };
    site_hooks().enter_msc = site_visit_event;
    site_hooks().sites_gone = loc_sites_gone;
    gvar_hooks().loc_map_ctr_reset = [] { loc_skl_ctr = 0; };
    // Through this hook the party can be moved during its own walk, which is why loc_step_away
    // also empties the path.
    wld_move_hooks().loc_escape = loc_step_away;
    loc_pty_hooks().in_view = loc_in_view;
    loc_pty_hooks().speech = [](const wld_pty_t& p, const Str& text, int32_t font) {
        loc_speech_bubble(text, p, 0xFFFFFFFF, font, 0);
    };
}
