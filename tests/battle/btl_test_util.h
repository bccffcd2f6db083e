// Battle test helpers: a battle map drawn as text, and units placed on it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/btl_move.h"
#include "battle/loop/btl_state.h"
#include "maps/pass_node.h"
#include "maps/tmap.h"
#include "units/record/u_unit.h"

// A battle map drawn as rows: '#' a solid wall, 'w' blocks walking only, anything else plain.
class text_map_t : public base_tmap_t {
public:
    explicit text_map_t(const std::vector<std::string>& rows) : rows_(rows)
    {
        params.sz = {rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size())};
        tiles.reset(params.sz.w, params.sz.h, 0);
        explored.reset(params.sz.w, params.sz.h, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override { return ch(x, y) == '#' || ch(x, y) == 'w' ? 6 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return ch(x, y) == '#' ? 6 : 2; }

private:
    char ch(int32_t x, int32_t y) const { return rows_[size_t(y)][size_t(x)]; }
    std::vector<std::string> rows_;
};

// Unit spec: the fields a battle test sets on a unit.
struct u_spec_t {
    u_spec_t(int32_t side_, pt_t pos_, std::vector<int32_t> conds_ = {}, uint32_t cflags_ = 0, int32_t hp_ = 10)
        : side(side_), pos(pos_), conds(std::move(conds_)), cflags(cflags_), hp(hp_)
    {
    }
    int32_t side = 0;            // battle side
    pt_t pos;                    // cell
    std::vector<int32_t> conds;  // held condition ids
    uint32_t cflags = 0;         // combined condition flags
    int32_t hp = 10;             // hit points
};

// Make unit: a fresh unit from a spec.
inline std::unique_ptr<unit_t> make_unit(const u_spec_t& s)
{
    auto u = std::make_unique<unit_t>();
    u->btl.side = s.side;
    u->pos = s.pos;
    u->hp = s.hp;
    for (int32_t id : s.conds) {
        cond_app_t a;
        a.id = id;
        u->conds.conds[id] = a;
    }
    u->conds.flags = s.cflags;
    return u;
}

// Put unit: a unit taken into the owned list and into the battle on a side, on the free cell
// nearest the wanted one, started for battle and appended to the turn, initiative and side orders.
inline unit_t& btl_put_unit(std::vector<std::unique_ptr<unit_t>>& units, std::unique_ptr<unit_t> p, int32_t side,
                            pt_t want)
{
    units.push_back(std::move(p));
    unit_t& u = *units.back();
    u.btl.side = side;
    u.pos = bf_free_cell_near(want);
    u.btl_start();
    btl_st().units.push_back(&u);
    btl_st().init_order.push_back(&u);
    (side == 0 ? btl_st().side_a : btl_st().side_b).push_back(&u);
    return u;
}

// Battle fixture state: a map and units put into the battle state, all dropped again at the end.
class btl_scope_t {
public:
    explicit btl_scope_t(const std::vector<std::string>& rows) : map(rows)
    {
        btl_st_reset();
        btl_st().map = &map;
    }
    ~btl_scope_t() { btl_st_reset(); }
    btl_scope_t(const btl_scope_t&) = delete;
    btl_scope_t& operator=(const btl_scope_t&) = delete;
    // Add: a unit appended to the turn order and the initiative order.
    unit_t& add(const u_spec_t& s)
    {
        units.push_back(make_unit(s));
        btl_st().units.push_back(units.back().get());
        btl_st().init_order.push_back(units.back().get());
        return *units.back();
    }
    text_map_t map;                              // the battle map
    std::vector<std::unique_ptr<unit_t>> units;  // the units, owned here
};

// Targeting costs on the map's own flying and sight classes, without the movement rules' fog and
// unit steps: for tests that look at what targeting adds (set as btl_tgt_hooks().tgt_costs).
inline const pass_grid_t* tgt_plain_grid(const unit_t&, int32_t)
{
    static pass_grid_t grid;
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr)
        return nullptr;
    pass_node_grid_build(grid, m->width(), m->height());
    pass_nodes_set_costs(*m, grid, mv_mode::plain);
    return &grid;
}
