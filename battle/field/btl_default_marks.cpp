#include "battle/field/btl_default_marks.h"

#include <algorithm>

#include "app/draw.h"
#include "app/tex.h"
#include "base/str.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "items/itm.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace btl_defact {

constexpr uint32_t melee_off_bit = 0x20000;  // unit flag: the plain melee default switched off
constexpr int32_t full_pts = 4;              // action points of a fresh turn
constexpr int32_t tf_moved = 0x1;            // turn flag: paid for a move this turn

std::array<std::vector<pt_t>, def_act_n> g_marks;

// Index of a default action id, -1 for another id.
int32_t index_of(int32_t id)
{
    for (int32_t i = 0; i < def_act_n; ++i)
        if (def_acts[size_t(i)].id == id)
            return i;
    return -1;
}

// Ranged weapon ready: a hand holds a ranged weapon and none that is also thrown.
bool shoots(const unit_t& u)
{
    const eqpts_t& e = u.eqpts;
    return e.hands_have_wpn(wf_rng, 0) && !e.hands_have_wpn(wf_rng | wf_throw_s, 0) &&
           !e.hands_have_wpn(wf_rng | wf_throw_b, 0);
}

// Cell holds a fitting target: a unit of u's plane that the action would be used on.
bool fits(const unit_t& u, int32_t id, pt_t c)
{
    const unit_t* t = u_at_cell(c, !u.conds.has(fid::cond_ethereal));
    if (t == nullptr)
        return false;
    if (id == fid::pwr_spl_mend)
        return t->btl.side == u.btl.side && int64_t{t->hp} + t->tmp_hp < t->drv[drv_max_hp] && t->is_living();
    return t->btl.side != u.btl.side && u.btl.side != btl_side_neutral;
}

// List of: the first of the first n lists that holds the cell, -1 when none does.
int32_t list_of(pt_t c, int32_t n)
{
    for (int32_t j = 0; j < n; ++j)
        if (std::find(g_marks[size_t(j)].begin(), g_marks[size_t(j)].end(), c) != g_marks[size_t(j)].end())
            return j;
    return -1;
}

}  // namespace btl_defact

const std::array<std::vector<pt_t>, def_act_n>& def_act_marks() { return btl_defact::g_marks; }

bool def_act_usable(const unit_t& u, int32_t id)
{
    namespace bd = btl_defact;
    if (!u_can_use_act(u, id))
        return false;
    const int32_t i = bd::index_of(id);
    if (i < 0)
        return true;
    if (u.flags & def_acts[size_t(i)].off_bit)
        return false;
    switch (id) {
    case fid::pwr_act_59:
    case fid::pwr_act_2814:
        // The stronger variants follow an action already taken this turn.
        return u.btl.act_lv < bd::full_pts;
    case fid::pwr_atk_unarmed_421:
    case fid::pwr_act_rapid_shot:
    case fid::pwr_atk_ranged:
        if (bd::shoots(u))
            return true;
        return (u.flags & bd::melee_off_bit) || (u.btl.turn_flags & bd::tf_moved) || !u.conds.can_move() ||
               u.btl.act_lv < bd::full_pts;
    default:
        return true;
    }
}

bool def_act_cells(const unit_t& u, int32_t id, std::vector<pt_t>& out)
{
    namespace bd = btl_defact;
    std::vector<pt_t> cells;
    act_tgt_cells(u, id, cells, 0);
    out.clear();
    for (pt_t c : cells)
        if (btl_seen_by_side(c, u.btl.side) && bd::fits(u, id, c))
            out.push_back(c);
    return !out.empty();
}

void def_act_marks_build(const unit_t& u)
{
    auto& m = btl_defact::g_marks;
    for (int32_t i = 0; i < def_act_n; ++i) {
        std::vector<pt_t>& l = m[size_t(i)];
        l.clear();
        if (def_act_usable(u, def_acts[size_t(i)].id))
            def_act_cells(u, def_acts[size_t(i)].id, l);
    }
    for (int32_t i = 1; i < def_act_n; ++i)
        std::erase_if(m[size_t(i)], [i](pt_t c) { return btl_defact::list_of(c, i) >= 0; });
}

void def_act_marks_clear()
{
    for (auto& l : btl_defact::g_marks)
        l.clear();
}

void def_act_marks_draw(const rect_t& view, pt_t org, int32_t cell_px)
{
    const auto& m = btl_defact::g_marks;
    for (int32_t i = 0; i < def_act_n; ++i) {
        if (m[size_t(i)].empty())
            continue;
        Str name(u"tile_marks/");
        name += def_acts[size_t(i)].img;
        tex_t* t = get_texture(name);
        for (pt_t c : m[size_t(i)])
            if (c.x >= view.x && c.y >= view.y && int64_t{c.x} < int64_t{view.x} + view.w &&
                int64_t{c.y} < int64_t{view.y} + view.h)
                draw_tex(t, {org.x + c.x * cell_px, org.y + c.y * cell_px, cell_px, cell_px});
    }
}

int32_t def_act_at(pt_t cell)
{
    const int32_t i = btl_defact::list_of(cell, def_act_n);
    return i >= 0 ? def_acts[size_t(i)].id : 0;
}
