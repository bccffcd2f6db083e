// Small-site visits: the event kind fixed by the month and the site, and the request each kind
// hands the skill-attempt dialog.
#include "scenes/site_visit.h"

#include "base/rnd.h"
#include "battle_ui/battle_rewards.h"
#include "gui/dlg.h"
#include "items/chest.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "scenes/adv_scene.h"
#include "scenes/adv_time.h"
#include "scenes/misc_enc.h"
#include "scenes/skl_op.h"
#include "units/party/u_pty_skl.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace {

// The seed a site's visit runs from this month (unsigned sum).
uint32_t sv_seed(const wsite_t& s) { return uint32_t(month_first_day()) + uint32_t(site_seed(s.id)); }

int32_t sv_attempt(const skl_req_t& r) { return site_visit_attempt(r); }

// A request of an encounter at the adventure level.
skl_req_t sv_request(int32_t enc)
{
    skl_req_t r;
    skl_req_init(r);
    r.enc = enc;
    r.lv = last_upd_my_lv;
    r.pty_n = last_upd_my_sz;
    return r;
}

}  // namespace

// The function-local static is built on the first call and handed out by reference, so what a
// caller assigns to it stays for every later visit.
site_visit_hooks_t& site_visit_hooks()
{
    static site_visit_hooks_t h;
    return h;
}

// An empty std::function throws when called, so it is tested first and an unset hook falls through
// to the real encounter.
bool site_visit_fight(wsite_t& s)
{
    const auto& f = site_visit_hooks().fight;
    return f ? f(s) : site_lyr_mon_enc(s, 7, s.level);
}

int32_t site_visit_attempt(const skl_req_t& req)
{
    const auto& f = site_visit_hooks().attempt;
    return f ? f(req) : skl_op_run(req);
}

void site_mark_visited(wsite_t& s) { s.flags |= sf_visited; }

// The values are positional, in the field order of skl_req_t: the 100 lands in rwd_pct. A field
// added before it would shift every value after it.
void skl_req_init(skl_req_t& r) { r = skl_req_t{0, 0, 0, 0, 0, 100, 0, nullptr}; }

// Month and site alone make the seed, so as long as the rates are the same, coming back within the
// month draws the same kind instead of a new one. The guard must stay a named local, alive until
// the draw is done.
int32_t site_visit_kind(const wsite_t& s)
{
    const site_rnd_guard_t keep(int32_t(sv_seed(s)));
    return rnd_pick_weighted_pair(misc_wsite_enc_rates());
}

bool site_visit_event(wsite_t& s)
{
    if (!site_on_arrive(s))
        return false;
    if (s.flags & sf_visited) {
        scene_notice(text_name(u"visited_site_msg"), 0);
        return true;
    }
    const uint32_t seed = sv_seed(s);
    const int32_t kind = site_visit_kind(s);
    switch (kind) {
    case sv_fight: {
        if (site_visit_fight(s)) {
            rwd_treasure_gain(last_upd_my_lv, last_upd_my_sz, text_name(u"s_loot_site_msg"), 100);
            site_mark_visited(s);
        }
        break;
    }
    case sv_search: {
        // A number drawn now reseeds the generator after the attempt. Without it, play would go on
        // from the site's fixed seed and repeat the same rolls after each visit.
        const int kept = rnd();
        crt_srand(seed);
        skl_req_t r = sv_request(sv_search);
        r.dc = rd_dc(r.lv);
        const int32_t out = sv_attempt(r);
        crt_srand(uint32_t(kept));
        if (out & skl_success)
            site_mark_visited(s);
        // The hour is charged only for a decided search. An attempt left with neither bit costs no
        // time and leaves the site open.
        if (out & (skl_success | skl_failure))
            adv_pass_hours(1, false);
        break;
    }
    case sv_chest: {
        const int kept = rnd();
        crt_srand(seed);
        // The request only points at the chest, which is static and therefore still holds the
        // previous visit's contents until cleared. Refilling it right after seeding makes its
        // draws repeat within the month at an unchanged level.
        static itm2_t chest;
        chest.clear();
        chest_for_level(chest, last_upd_my_lv);
        skl_req_t r = sv_request(sv_chest);
        // A chest already worked on keeps its trap known: the attempt starts at disarming.
        r.op = (s.flags & sf_evt_state) ? skl_op_disarm : 0;
        r.itm = &chest;
        // The chest is built from the plain seed, the attempt from the shifted one. A failed
        // disarm or lock try moves retrap_seed_mod, so the next visit meets the same chest with
        // other rolls.
        crt_srand(seed + uint32_t(retrap_seed_mod));
        const int32_t out = sv_attempt(r);
        crt_srand(uint32_t(kept));
        if (out & skl_found)
            s.flags |= sf_evt_state;
        if (out & skl_success)
            site_mark_visited(s);
        break;
    }
    // Every kind other than 1, 6 and 7 lands here and runs as encounter sv_other, whatever number
    // was drawn.
    default: {
        const int kept = rnd();
        crt_srand(seed);
        skl_req_t r = sv_request(sv_other);
        r.dc = rd_dc(r.lv);
        crt_srand(seed + uint32_t(retrap_seed_mod));
        const int32_t out = sv_attempt(r);
        crt_srand(uint32_t(kept));
        if (out & skl_success)
            site_mark_visited(s);
        break;
    }
    }
    return true;
}
