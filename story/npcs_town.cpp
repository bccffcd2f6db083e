#include "story/npcs_town.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/debug_out.h"
#include "base/rnd.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace npcs_town_impl {

// The profession cycle: "_skls_team" without sages, shuffled at each new pass.
struct npt_prof_cycle_t {
    bool made = false;
    std::vector<int32_t> skls;
    size_t pos = 0;
};

npt_prof_cycle_t& npt_prof_cycle()
{
    static npt_prof_cycle_t c;
    return c;
}

// Notice of a follower going home: colour, font and flags of the centre notice.
constexpr uint32_t home_note_colour = 0xFFF8F8EE;
constexpr int32_t home_note_font = 17;
constexpr uint32_t home_note_flags = 3;

// A bounded draw 0..n-1 (n of 1 or less gives 0).
int32_t npt_draw_below(int32_t n) { return n > 1 ? int32_t(rnd_below(n)) : 0; }

// An expert's skill: an entry of "_skls_rd_exp"; a group gives one of its members that is no
// profession (0 when none is left).
int32_t npt_expert_skl()
{
    if (skls_rd_exp.empty())
        return 0;
    const int32_t e = skls_rd_exp[size_t(npt_draw_below(int32_t(skls_rd_exp.size())))];
    return skl_rnd_sub_ex(e, &skls_team);
}

void npt_erase_id(std::vector<int32_t>& v, int32_t id) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); }

// A list read from a save: ids of 0 or less name no follower (and a unit id of minus such an id is
// no follower's), and a repeated id would be paid and counted twice; both are dropped with a line.
std::vector<int32_t> npt_read_list(const std::vector<int32_t>& ids, const char16_t* key)
{
    std::vector<int32_t> out;
    for (int32_t id : ids) {
        if (id <= 0 || std::find(out.begin(), out.end(), id) != out.end()) {
            debug_print(str_fmt(u"%s: follower id %d dropped (not above 0, or repeated)\n", key, id));
            continue;
        }
        out.push_back(id);
    }
    return out;
}

}  // namespace npcs_town_impl

void npcs_mk_units()
{
    npc_built_units.clear();
    npc_built_units.reserve(npcs.size());
    for (int32_t id : npcs) {
        auto u = std::make_unique<unit_t>();
        u->id = -id;
        npc_built_units.push_back(std::move(u));
    }
}

void npcs_del_units() { npc_built_units.clear(); }

void npcs_reset()
{
    npc_tbl_clear();
    npcs.clear();
    bk_npcs.clear();
    npcs_mk_units();
    npcs_bar_dirty = 1;
    town_npcs_dirty = 1;
}

int32_t npc_next_prof_skl()
{
    npcs_town_impl::npt_prof_cycle_t& c = npcs_town_impl::npt_prof_cycle();
    if (!c.made) {
        c.made = true;
        c.skls.clear();
        for (int32_t s : skls_team)
            if (s != npc_skl_sage)
                c.skls.push_back(s);
        if (c.skls.empty())
            debug_print(u"_skls_team: no profession besides the sage; towns offer no professionals\n");
    }
    if (c.skls.empty())
        return 0;
    if (c.pos >= c.skls.size())
        c.pos = 0;
    if (c.pos == 0)
        vec_shuffle(c.skls);
    return c.skls[c.pos++];
}

void npc_prof_cycle_reset() { npcs_town_impl::npt_prof_cycle() = {}; }

void npcs_sort_offers(std::vector<int32_t>& list)
{
    std::stable_sort(list.begin(), list.end(), [](int32_t a, int32_t b) {
        const npc_rec_t& x = npc_by_idx(a);
        const int32_t xs = x.skl, xl = x.lv;
        const npc_rec_t& y = npc_by_idx(b);
        return xs != y.skl ? xs < y.skl : xl < y.lv;
    });
}

void town_npcs_gen(std::vector<int32_t>& list, int32_t site, int32_t size)
{
    using npcs_town_impl::npt_draw_below;
    // Town sizes run 1..8; a damaged size must not make thousands of followers.
    const int32_t s = std::clamp(size, 0, 8);
    // Professionals.
    int32_t k = s - s / 2 + 1;
    const int32_t profs = s / 2 + npt_draw_below(k);
    for (int32_t i = 0; i < profs; ++i) {
        const int32_t skl = npc_next_prof_skl();
        if (skl == 0)
            break;
        npc_new(list, site, npc_cls_prof, skl);
    }
    // A sage in the largest towns, in half of those one size smaller.
    if (s > 7 || (s == 7 && npt_draw_below(100) < 50))
        npc_new(list, site, npc_cls_prof, npc_skl_sage);
    // Experts.
    const int32_t experts = s / 2 + npt_draw_below(k);
    if (experts > 0 && skls_rd_exp.empty())
        debug_print(u"_skls_rd_exp: empty; towns offer no experts\n");
    else
        for (int32_t i = 0; i < experts; ++i)
            npc_new(list, site, npc_cls_prof, npcs_town_impl::npt_expert_skl());
    // Fighters.
    k = s / 4 + 2;
    const int32_t fighters = npt_draw_below(k);
    for (int32_t i = 0; i < fighters; ++i)
        npc_new(list, site, npc_cls_fighter, 0);
    npcs_sort_offers(list);
}

void towns_npcs_gen()
{
    for (wsite_t* s : sites_cty_cpt())
        if (s)
            town_npcs_gen(s->npcs, s->id, s->town_size);
}

int32_t npcs_hire_limit() { return plyr_pty().rep / 10 + 2; }

bool npcs_can_hire() { return int32_t(npcs.size()) < npcs_hire_limit(); }

bool npcs_hire(int32_t id)
{
    if (!pty_gold_spend(npc_fee(npc_by_idx(id)), true))
        return false;
    npcs.push_back(id);
    npcs_mk_units();
    if (wsite_t* s = cur_site())
        npcs_town_impl::npt_erase_id(s->npcs, id);
    npcs_bar_dirty = 1;
    town_npcs_dirty = 1;
    return true;
}

void npcs_dismiss(int32_t id)
{
    npcs_town_impl::npt_erase_id(npcs, id);
    npcs_mk_units();
    npcs_bar_dirty = 1;
    const int32_t home = npc_by_idx(id).src;
    wsite_t* s = home != 0 ? site_exact(home) : nullptr;
    if (!s)
        return;
    s->npcs.push_back(id);
    npcs_sort_offers(s->npcs);
    if (s->id == cur_site_id())
        town_npcs_dirty = 1;
}

void npcs_bk_drop(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        npcs_town_impl::npt_erase_id(bk_npcs, id);
    npcs_bar_dirty = 1;
}

void npcs_return_home(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids) {
        const npc_rec_t& f = npc_built(id);
        wsite_t* s = f.src != 0 ? site_exact(f.src) : nullptr;
        if (!s)
            continue;
        s->npcs.push_back(id);
        ui_notify(str_fmt(u"%s %s %s", npc_txt_name(f, 0), mk_ico(u"_s_a14"), site_label(*s)),
                  npcs_town_impl::home_note_colour, npcs_town_impl::home_note_font, npcs_town_impl::home_note_flags);
    }
    town_npcs_dirty = 1;
}

void npcs_relink(const std::vector<int32_t>& ids)
{
    npcs = npcs_town_impl::npt_read_list(ids, u"npcs");
    npcs_mk_units();
    npcs_bar_dirty = 1;
}

void npcs_bk_set(const std::vector<int32_t>& ids)
{
    bk_npcs = npcs_town_impl::npt_read_list(ids, u"bk_npcs");
    npcs_bar_dirty = 1;
}
