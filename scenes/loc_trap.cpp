// Field traps: the search around the party after each step, triggering and disarming, and the
// skill menu that works a found trap.
#include <algorithm>
#include <cmath>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/sound.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/resolve/btl_roll.h"
#include "gui/dlg.h"
#include "gui/log.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "maps/dgn_files.h"
#include "maps/tmap.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/rconst.h"
#include "scenes/loc_act.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "scenes/map_scene_bases.h"
#include "scenes/skl_op.h"
#include "scenes/skill_choices.h"
#include "units/make/u_names.h"
#include "units/party/u_pty_notes.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_traps.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_pty.h"

int32_t loc_skl_ctr = 0;

namespace {

// Trap marks of a field's tiles.
constexpr int32_t lt_trap_found = fid::tile_trap_found;
constexpr int32_t lt_trap_disarmed = fid::tile_trap_disarmed;
constexpr int32_t lt_trap_triggered = fid::tile_trap_triggered;
constexpr int32_t lt_trap_hidden = fid::tile_trap_hidden;
// Search: radius in cells, the skill and what it takes.
constexpr int32_t lt_srch_r = 4;
constexpr int32_t lt_srch_skl = fid::skl_skl_spot;
constexpr int32_t lt_srch_take = 10;
// Skill menu option of a found trap.
constexpr int32_t lt_opt_disarm = 58;

int32_t lt_mark(pt_t c) { return loc_trap_mark(c); }

void lt_set_mark(pt_t c, int32_t v)
{
    if (loc_map_t* m = loc_state().map; m && m->contains(c))
        m->tiles.at(c) = v;
}

// The seed of a cell's trap: the same all month (unsigned sums).
uint32_t lt_cell_seed(pt_t c)
{
    return uint32_t(c.y) * 10000u + uint32_t(month_first_day()) + uint32_t(wld_seed) + uint32_t(c.x);
}

void lt_float(pt_t c, const Str& text)
{
    const rect_t r = loc_cell_scr_rect(c);
    ani_add_text(text, {r.x + r.w / 2, r.y}, 0xFFFFFFFF, 19, float_text_layer);
}

// A hidden trap's DC from the party's cell, drawn from the generator as it stands.
int32_t lt_dc(int32_t L, pt_t from, pt_t c)
{
    const int32_t amp = std::max(rc::dc_amp, 0);
    const int32_t r = crt_rand() % (2 * amp + 1) - amp;
    const int64_t dx = int64_t(c.x) - from.x, dy = int64_t(c.y) - from.y;
    const int32_t d = int32_t(std::sqrt(double(dx * dx + dy * dy)));
    return std::max(5, L + L / 5 - 1 + r) + 2 * d;
}

void lt_done_cmd() { game_cmd_post(gcmd_done_kind, 10); }

// Skill menu option of treating with a party.
constexpr int32_t lt_opt_treat = 40;
// Choices of the skill-use offer: an event spell, a power item.
constexpr int32_t lt_opt_spell = -4, lt_opt_item = -5;
// Treated party: always active, no longer tethered or resting, and on its way off the map.
constexpr int32_t lt_treated_flags_off = wpf_tether | wpf_tether4 | wpf_rest_here;

// The first condition of a party that a cure ends (0 none).
int32_t lt_cure_cond(const wld_pty_t& p)
{
    for (int32_t c : p.conds)
        if (cond_in(conds_cure, c))
            return c;
    return 0;
}

// A successful treatment: the healing effect, the condition gone, the party leaves with its exit
// text and stays gone from this field.
void lt_treated(wld_pty_t& p, int32_t cond)
{
    const rect_t r = loc_cell_scr_rect(p.pt);
    ani_play_fx(u"_dt_heal", r, 0);
    std::erase(p.conds, cond);
    p.flags = (p.flags & ~lt_treated_flags_off) | wpf_active;
    p.act = wpa_leave;
    if (!p.talk2.empty())
        lt_float(p.pt, pick_alt_by_index(p.talk2, int32_t(rnd_below(INT32_MAX)), u'|'));
    game_cmd_post(gcmd_done_kind, 9).list = p.enc.mon_ids();
    std::vector<int32_t>& del = loc_ptys_del();
    if (std::find(del.begin(), del.end(), p.id) == del.end())
        del.push_back(p.id);
}

}  // namespace

int32_t loc_trap_mark(pt_t cell)
{
    // The tile grid keeps the marks: it is the one saved with the map, and its hidden tiles are
    // not drawn.
    const loc_map_t* m = loc_state().map;
    return m && m->contains(cell) ? m->tiles.at(cell) : 0;
}

itm2_t loc_trap_item(pt_t cell)
{
    const dgn_draw_t draw(lt_cell_seed(cell));
    return rnd_trap(plyr_pty().lv());
}

bool loc_pty_curable(const wld_pty_t& p) { return lt_cure_cond(p) != 0; }

int32_t loc_trap_dc(pt_t cell)
{
    const dgn_draw_t draw(lt_cell_seed(cell));
    return lt_dc(plyr_pty().lv(), loc_pt, cell);
}

bool loc_trap_found(pt_t cell) { return loc_fld != 0 && lt_mark(cell) == lt_trap_found; }

void loc_trap_trigger(pt_t cell)
{
    {
        const itm2_t trap = loc_trap_item(cell);
        // The effects draw from the cell's seed too, as the trap itself did.
        const dgn_draw_t draw(lt_cell_seed(cell));
        if (trap.id != 0)
            trap_fire(trap, plyr_pty().lv(), plyr_pty().alive(), loc_cell_scr_rect(cell), false);
    }
    lt_set_mark(cell, lt_trap_triggered);
    lt_float(cell, str_fmt(u"%s%s", mk_ico(u"_s_0_no"), text_name(u"s_tgred")));
    play_sound(u"dgn_trap_triggered", 0);
    lt_done_cmd();
}

void loc_trap_disarmed(pt_t cell)
{
    lt_set_mark(cell, lt_trap_disarmed);
    lt_float(cell, str_fmt(u"%s%s", mk_ico(u"_s_0_yes"), text_name(u"s_dsmed")));
    play_sound(u"dgn_trap_disarmed", 0);
    trap_xp(plyr_pty().lv(), false);
    lt_done_cmd();
}

void loc_trap_search()
{
    loc_state_t& st = loc_state();
    if (loc_fld == 0 || !st.map || loc_pt == pt_none)
        return;
    const pt_t p = loc_pt;
    const int32_t L = plyr_pty().lv();
    for (int32_t dy = -lt_srch_r; dy <= lt_srch_r; ++dy)
        for (int32_t dx = -lt_srch_r; dx <= lt_srch_r; ++dx) {
            const pt_t c{p.x + dx, p.y + dy};
            const int32_t mark = lt_mark(c);
            if (dx == 0 && dy == 0) {
                if (mark == lt_trap_found || mark == lt_trap_hidden) {
                    loc_trap_trigger(c);
                    if (!plyr_pty().any_alive())
                        return;
                }
                continue;
            }
            if (mark != lt_trap_hidden || !loc_in_view(c))
                continue;
            Str chk;
            bool found = false;
            {
                // The draw of the DC and the check share the cell's seed.
                const dgn_draw_t draw(lt_cell_seed(c));
                const int32_t dc = lt_dc(L, p, c);
                const int32_t b = pty_best_skl(lt_srch_skl);
                if (b != pty_no_skl)
                    found = take_chk(lt_srch_take, text_name(u"s_srch_sup"), b, dc, chk);
            }
            if (!found)
                continue;
            lt_set_mark(c, lt_trap_found);
            if (const unit_t* u = pty_best_unit())
                chk = str_fmt(u"%s%s", mk_u_face(*u, 16, 0), chk);
            log_add(chk);
            log_nl();
            play_sound(u"dgn_suspicious_found", 0);
            lt_float(c, str_fmt(u"%s%s", mk_ico(u"_s_warn"), text_name(u"s_trap_found")));
        }
}

int32_t loc_maps_skill_menu(const Str& title, const std::vector<Str>& texts, const std::vector<int32_t>& values,
                            const std::vector<int32_t>& disabled, const rect_t& at)
{
    if (const auto& f = loc_maps_hooks().skill_menu)
        return f(title, texts, values, disabled, at);
    menu_t* m = ui_menu_begin(2, 320, 2);
    m->add_title(title, nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
        li_t* it = m->add_value_item(values[i], i < texts.size() ? texts[i] : Str(), nullptr);
        if (it && std::find(disabled.begin(), disabled.end(), values[i]) != disabled.end())
            it->flags |= lif_disabled;
    }
    const intptr_t v = m->popup_at_rect(at, 2, mf_value);
    return v < INT32_MIN || v > INT32_MAX ? 0 : int32_t(v);
}

void loc_skill_menu()
{
    loc_state_t& st = loc_state();
    const x_skl_hooks_t& xh = x_skl_hooks();
    const pt_t cell = map_hover().cell;
    if (!xh.use_x_skl || !xh.adv_evt_resolve)
        return;
    Str title;
    std::vector<int32_t> opts;
    int32_t target_id = 0, cond = 0;
    if (loc_scene_made() && loc_scene().hov_pty)
        if (const int32_t c = lt_cure_cond(*loc_scene().hov_pty)) {
            const wld_pty_t& p = *loc_scene().hov_pty;
            target_id = p.id;
            cond = c;
            title = str_fmt(u"%s%s%s", get_text(u"s_trt").n, pm_col, cond_ico_text(c, 0, 16));
            opts = {lt_opt_treat, lt_opt_spell, lt_opt_item};
        }
    if (opts.empty() && loc_trap_found(cell)) {
        title = loc_trap_item(cell).disp_name();
        opts = {lt_opt_disarm};
    }
    if (opts.empty())
        return;
    x_skl_opts_t rec;
    const uint32_t seed = uint32_t(month_first_day()) + uint32_t(cell.x) + uint32_t(cell.y) * 10000u + uint32_t(wld_seed);
    {
        const dgn_draw_t draw(seed);
        xh.use_x_skl(rec, opts, nullptr);
    }
    std::vector<Str> texts;
    for (size_t i = 0; i < opts.size(); ++i)
        texts.push_back(i < rec.texts.size() ? rec.texts[i] : Str());
    const rect_t cr = loc_cell_scr_rect(cell);
    const rect_t at{cr.x + cr.w, cr.y, 0, 0};
    const int32_t got = loc_maps_skill_menu(title, texts, opts, rec.disabled, at);
    if (got == 0 || std::find(opts.begin(), opts.end(), got) == opts.end())
        return;
    st.batch = true;
    const int64_t far = std::max(std::abs(int64_t(loc_pt.x) - cell.x), std::abs(int64_t(loc_pt.y) - cell.y));
    if (far > 1 || loc_pt == cell) {
        pt_t n = pt_none;
        double cost = 0;
        if (!loc_reach(cell, n, cost) || (n != loc_pt && !loc_walk_to(n))) {
            st.batch = false;
            return;
        }
    }
    // The walk may have ended in a fight that took the party away.
    wld_pty_t* target = target_id != 0 ? loc_pty_find(target_id) : nullptr;
    if (target_id != 0 && !target) {
        st.batch = false;
        return;
    }
    const int32_t tries = loc_skl_ctr++;
    int32_t res = 0;
    {
        const dgn_draw_t draw(uint32_t(tries) + seed);
        Str text;
        res = xh.adv_evt_resolve(got, rec, text, false, nullptr);
        if (!text.empty()) {
            log_add(text);
            log_nl();
        }
    }
    if (res > 0) {
        loc_skl_ctr = 0;
        if (target)
            lt_treated(*target, cond);
        else
            loc_trap_disarmed(cell);
    } else if (target) {
        lt_float(cell, str_fmt(u"%s%s", mk_ico(u"_s_warn"), get_text(u"failed").n));
    } else {
        loc_trap_trigger(cell);
    }
    st.batch = false;
}
