/*
 * Keeps one light record for the running battle and rebuilds its units and sources from the battle
 * state before each computation. btl_light_start sets it up once; the later updates follow the
 * same path: sync the record, let the light rules compute, then copy sightings back to the units.
 * The owner list runs parallel to the record's unit list, so an index found in one is used in the
 * other, and both are replaced together. Sight tests only read the record. The light-level panel
 * takes just the level from it and otherwise lives on its own.
 */
#include "battle/field/btl_vis.h"

#include <algorithm>
#include <memory>

#include "app/scene.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "battle/field/btl_field_objects.h"
#include "battle/loop/btl_state.h"
#include "gui/wnd.h"
#include "maps/map_opts.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "units/combat/u_conds.h"
#include "units/record/u_unit.h"

namespace btl_vis {

// Condition flag of a carried light switched off.
constexpr int32_t cf_lit_off = 0x800;
// Combined condition flag of a blind unit.
constexpr uint32_t ccf_blind = 0x80;
// Scene kind of the battle scene.
constexpr int32_t kind_btl_scene = 7;

// The light record of the running battle.
bf_lit_t g_lit;
// Owner of each light unit, in the same order (not owned).
std::vector<unit_t*> g_owners;

// Power count of a unit, for the senses.
int32_t pwr_cnt(const void* ctx, int32_t pwr)
{
    return static_cast<const unit_t*>(ctx)->pwrs.count(pwr);
}

// Index of a unit among the light units, -1 for none.
int32_t index_of(const unit_t& u)
{
    for (size_t i = 0; i < g_owners.size(); ++i)
        if (g_owners[i] == &u)
            return int32_t(i);
    return -1;
}

// Write seen flags: the player's sighting of each unit kept on the unit (never cleared here).
void write_seen()
{
    // btl_lit() hands the record out by reference, so its unit list could change length apart from
    // g_owners; the loop stops at the shorter one.
    for (size_t i = 0; i < g_owners.size() && i < g_lit.us.size(); ++i)
        if (g_lit.us[i].seen)
            g_owners[i]->btl.bflags |= 1u;
}

// Object name: the name mark-up of an object power, for the map tooltip.
Str obj_name(int32_t pwr)
{
    return pwr_name_markup(pwr, 0);
}

// Light panel: the battlefield level's icon in a small overlay; the pointer goes with the window.
class lit_panel_t : public wnd_t {
public:
    ~lit_panel_t() override;
};

// The light panel, while it exists.
lit_panel_t* g_panel = nullptr;

lit_panel_t::~lit_panel_t()
{
    // A panel destroyed without being the registered one must leave the pointer alone.
    if (g_panel == this)
        g_panel = nullptr;
}

}  // namespace btl_vis

bf_lit_t& btl_lit()
{
    return btl_vis::g_lit;
}

bool btl_lit_on()
{
    // The walls grid stands for all the grids: while it is empty, updates return at once and the
    // seen tests answer true.
    return !btl_vis::g_lit.walls.empty();
}

void btl_lit_u_fill(lit_u_t& lu, const unit_t& u)
{
    lu.side = u.btl.side;
    lu.cell = u.pos;
    lu.down = u.hp < 1;
    lu.lit_r = u.drv[drv_lit_r];
    lu.low_light = u.drv[drv_llv] != 0;
    lu.dv = u.drv[drv_dv];
    lu.blind = (u.conds.flags & btl_vis::ccf_blind) != 0;
    lu.ethereal = u.conds.has(fid::cond_ethereal);
    // Sticky by design of the OR: a share created anew starts unseen but takes the sighting back
    // from bit 1, which write_seen stored on the unit.
    lu.seen = lu.seen || (u.btl.bflags & 1u) != 0;
    lu.carried.clear();
    for (const int32_t p : bfo_pwrs()) {
        const cond_app_t* c = u.conds.find(pwr_cond_id(p));
        if (c == nullptr)
            continue;
        const Pwr& rec = pwr_by_id(p);
        // A light switched off stays in the list with its off mark instead of being skipped. It
        // shines from the unit's own cell.
        lu.carried.push_back({u.pos, p, rec.func, rec.v, rec.v0, (c->flags & btl_vis::cf_lit_off) != 0});
    }
}

void btl_lit_sync()
{
    namespace bv = btl_vis;
    // The new lists are built aside because index_of and the moves below still need the old order.
    std::vector<lit_u_t> us;
    std::vector<unit_t*> owners;
    for (unit_t* u : btl_st().units) {
        if (u == nullptr)
            continue;
        const int32_t i = bv::index_of(*u);
        lit_u_t lu;
        // The old share is moved out, grids included. If the order A, B, C becomes C, A, then C is
        // found at 2 and its share lands at 0, while B's is dropped with the old list. This relies
        // on a unit standing only once in the turn order.
        if (i >= 0)
            lu = std::move(bv::g_lit.us[size_t(i)]);
        else
            u_reset_light_grids(bv::g_lit, lu);
        btl_lit_u_fill(lu, *u);
        us.push_back(std::move(lu));
        owners.push_back(u);
    }
    bv::g_lit.us = std::move(us);
    bv::g_owners = std::move(owners);
    bv::g_lit.objs.clear();
    for (const bfo_t& o : bf_objs()) {
        const Pwr& rec = pwr_by_id(o.pwr);
        bv::g_lit.objs.push_back({{o.x, o.y}, o.pwr, rec.func, rec.v, rec.v0, (o.flags & bfo_off) != 0});
    }
}

void btl_light_start(int32_t lvl)
{
    namespace bv = btl_vis;
    bf_objs().clear();
    bv::g_lit = bf_lit_t{};
    // With no owners left, the sync below finds no old share and gives each unit reset grids.
    bv::g_owners.clear();
    bv::g_lit.lvl = lvl;
    bv::g_lit.ethereal_sight = lit_ethereal_sight();
    grid_t fly;
    if (const base_tmap_t* m = btl_st().map) {
        fly.reset(m->params.sz.w, m->params.sz.h, 0);
        for (int32_t y = 0; y < fly.h; ++y)
            for (int32_t x = 0; x < fly.w; ++x)
                fly.at(x, y) = m->fly_pass_at(x, y);
    }
    // The initial computation works on the units, so they are filled in first; the sightings exist
    // only after it.
    btl_lit_sync();
    bf_light_init(bv::g_lit, fly);
    bv::write_seen();
}

void btl_light_update()
{
    if (!btl_lit_on())
        return;
    btl_lit_sync();
    bf_light_update(btl_vis::g_lit);
    btl_vis::write_seen();
}

void btl_u_light_refresh(const unit_t& u)
{
    if (!btl_lit_on())
        return;
    btl_lit_sync();
    const int32_t i = btl_vis::index_of(u);
    // A unit outside the turn order has no share to refresh, so the whole light is computed
    // instead.
    if (i < 0) {
        bf_light_update(btl_vis::g_lit);
    } else {
        u_light_refresh(btl_vis::g_lit, size_t(i));
    }
    btl_vis::write_seen();
}

void btl_u_light_cond_changed(const unit_t& u, int32_t cond)
{
    if (!btl_lit_on())
        return;
    btl_lit_sync();
    const int32_t i = btl_vis::index_of(u);
    if (i < 0)
        return;
    // Condition ids above 1000 belong to powers: 1042 means power 42. For 1000 and below the
    // function passed on is 0.
    const int32_t func = cond > 1000 ? pwr_by_id(cond - 1000).func : 0;
    u_light_cond_changed(btl_vis::g_lit, size_t(i), cond, func);
    btl_vis::write_seen();
}

void btl_light_end()
{
    bf_light_free(btl_vis::g_lit);
    btl_vis::g_lit = bf_lit_t{};
    // The owners go together with the record; a leftover owner would give an index with no share
    // behind it.
    btl_vis::g_owners.clear();
    bf_objs().clear();
}

bool btl_seen_by_player(pt_t c)
{
    return btl_seen_by_side(c, 0);
}

bool btl_seen_by_side(pt_t c, int32_t side)
{
    return !btl_lit_on() || bf_seen_by_side_id(btl_vis::g_lit, c, side);
}

bool btl_explored_by_side(pt_t c, int32_t side)
{
    return !btl_lit_on() || bf_explored_by_side_id(btl_vis::g_lit, c, side);
}

const lit_u_t* btl_lit_u(const unit_t& u)
{
    const int32_t i = btl_vis::index_of(u);
    return i >= 0 && size_t(i) < btl_vis::g_lit.us.size() ? &btl_vis::g_lit.us[size_t(i)] : nullptr;
}

bool btl_u_sees(const unit_t& u, pt_t c)
{
    if (!btl_lit_on())
        return true;
    const lit_u_t* lu = btl_lit_u(u);
    // While the light is on, a unit outside the turn order sees nothing.
    return lu != nullptr && u_sees_cell(*lu, c);
}

void btl_light_tip(pt_t c, Str& text)
{
    bf_light_tip(btl_vis::g_lit, c, text, &btl_vis::obj_name);
}

void btl_draw_light(const rect_t& view, pt_t org, int32_t cell_px)
{
    bf_draw_light(btl_vis::g_lit, view, org, cell_px);
    bfo_draw(view, org, cell_px);
}

void btl_u_calc_senses(unit_t& u)
{
    u_senses_in_t in;
    in.kind = u.kind;
    in.cr_tp = u.creature_tp();
    in.light_out = (u.flags & 1u) != 0;
    // The worn items' sight effects (109 to 112) are the unit's senses.
    for (const int32_t e : u.itm_effs)
        if (e >= 109 && e <= 112)
            in.senses.push_back(e);
    in.pwr_cnt = &btl_vis::pwr_cnt;
    // pwr_cnt casts this pointer back to a unit, so it must point at a unit_t and nothing else.
    in.ctx = &u;
    const u_senses_t s = u_calc_senses(in, lit_u_tps(), lit_def_rng());
    // btl_lit_u_fill reads these three values at the next sync; the light itself does not change
    // here.
    u.drv[drv_lit_r] = s.lit_r;
    u.drv[drv_llv] = s.low_light ? 1 : 0;
    u.drv[drv_dv] = s.dv;
}

Str bf_light_panel_tip(int32_t lvl)
{
    const lit_name_t n = bf_lit_name(lvl);
    const Str name = *n.key != 0 ? txt_by_key(n.key) : Str();
    const Str title = txt_by_key(u"s_vision_and_light");
    const Str body = txt_by_key(u"s_vision_and_light_d");
    return str_fmt(u"<f=b+3>%s</f> <c=twa>%s</c>\n\n\n%s", name, txt_by_key(u"s_bf_lit"),
                   mk_title_body(title.c_str(), body.c_str(), nullptr, 1));
}

void bf_light_panel()
{
    namespace bv = btl_vis;
    if (scene_kind != bv::kind_btl_scene) {
        // Outside the battle scene the window is only hidden, so the next battle reuses it.
        if (bv::g_panel != nullptr)
            bv::g_panel->show(false);
        return;
    }
    if (bv::g_panel == nullptr) {
        auto w = std::make_unique<bv::lit_panel_t>();
        const rect_t r{0, 0, 48, 48};
        ui_setup_wnd(w.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->set_z(z_overlay);
        // Ownership passes to the window registry and g_panel merely watches. If registration
        // yields null, the next call tries again.
        bv::g_panel = ui_create_reg(std::move(w));
        if (bv::g_panel == nullptr)
            return;
    }
    const int32_t lvl = bv::g_lit.lvl;
    bv::g_panel->set_img_name(bf_lit_name(lvl).icon, nullptr);
    bv::g_panel->set_tip_text(bf_light_panel_tip(lvl));
    bv::g_panel->show(true);
    align_on_screen(bv::g_panel, 3, sides_t{8, 8, 8, 8});
}

wnd_t* bf_light_panel_wnd()
{
    return btl_vis::g_panel;
}
