// Business specialists, the rule: the size factor, the fees, who is a specialist or a candidate in
// which group, the specialist state, the change of specialists and the skills offered for hire at a
// site. The block of the business text and the dialog are in bus_spc_dlg.cpp.
#include "business/bus_specialists.h"

#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "business/bus_ui.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "scenes/town_svc.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "units/party/u_pty_gold.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_spc_cpp {

// Followers below this rank are no candidates.
constexpr int32_t min_rank = 8;
// Upgrade points a business needs before it has any specialist slot.
constexpr int32_t min_ups = 5;
// Stand-ins of "no specialist" and "no candidate" when values are compared.
constexpr int32_t no_spc_val = 2000000000;
constexpr int32_t no_cand_val = -2000000000;
// Gold notices, log, refresh, check of a fee paid.
constexpr int32_t pay_flags = 15;
// Site type of a village.
constexpr int32_t site_vlg = 1;

bool spc_has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

void spc_erase(std::vector<int32_t>& v, int32_t x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

// A follower's value in its own skill.
int32_t spc_val(int32_t fol) { return npc_eff_lv(npc_by_idx(fol)); }

// Weakest present specialist's value (no_spc_val when none), best candidate's (no_cand_val).
int32_t spc_weakest(const std::vector<int32_t>& v)
{
    int32_t w = no_spc_val;
    for (int32_t f : v)
        w = std::min(w, spc_val(f));
    return w;
}
int32_t spc_best(const std::vector<int32_t>& v)
{
    int32_t b = no_cand_val;
    for (int32_t f : v)
        b = std::max(b, spc_val(f));
    return b;
}

// Carries out a confirmed change: the fee, the lists, the dismissed sent home, the marks.
void spc_carry_out(bus_t& b, const std::vector<int32_t>& employed, const std::vector<int32_t>& dismissed,
                   int64_t fee)
{
    bus_add_sat(b.spc_buy, fee);
    for (int32_t f : dismissed)
        spc_erase(b.spcs, f);
    bool hired_changed = false, site_changed = false;
    wsite_t* site = cur_site();
    for (int32_t f : employed) {
        hired_changed = hired_changed || spc_has(npcs, f);
        spc_erase(npcs, f);
        spc_erase(bk_npcs, f);
        if (site && spc_has(site->npcs, f)) {
            spc_erase(site->npcs, f);
            site_changed = true;
        }
        b.spcs.push_back(f);
    }
    // The hired followers each have a stand-in unit: rebuild them for the shorter list.
    if (hired_changed)
        npcs_mk_units();
    if (!dismissed.empty())
        npcs_return_home(dismissed);
    if (site_changed)
        town_npcs_dirty = 1;
    npcs_bar_dirty = 1;
    bus_list_dirty = true;
}

}  // namespace bus_spc_cpp

bool bus_spc_no_slots(const bus_t& b) { return b.ups < bus_spc_cpp::min_ups || (b.flags & bus_f_brk); }

int32_t bus_spc_k(const bus_t& b)
{
    switch (bus_size(b)) {
    case 2: return 2;
    case 3: return 4;
    default: return 1;
    }
}

int64_t bus_spc_fee(const bus_t& b, const std::vector<int32_t>& employed)
{
    using bus_spc_cpp::spc_has;
    const bool party_free = bus_spc_k(b) == 1;
    int64_t fee = 0;
    for (int32_t f : employed)
        if (!(party_free && (spc_has(npcs, f) || spc_has(bk_npcs, f))))
            fee += npc_fee(npc_by_idx(f));
    return fee;
}

void bus_spc_split(const bus_t& b, std::vector<int32_t>& in_spcs, std::vector<int32_t>& oth_spcs,
                   std::vector<int32_t>& in_cands, std::vector<int32_t>& oth_cands)
{
    using namespace bus_spc_cpp;
    in_spcs.clear();
    oth_spcs.clear();
    in_cands.clear();
    oth_cands.clear();
    const int32_t bskl = bus_skl(b);
    for (int32_t f : b.spcs)
        (bskl > 0 && npc_skl(npc_by_idx(f)) == bskl ? in_spcs : oth_spcs).push_back(f);
    // Other skills: the secondary skills (a group stands for its members), which is what a
    // specialist's value counts towards.
    const std::vector<int32_t> sec = bus_sec_skls(b);
    std::vector<int32_t> seen = b.spcs;
    const auto take = [&](const std::vector<int32_t>& list) {
        for (int32_t f : list) {
            // A follower listed twice (or already employed) is one candidate at most.
            if (f <= 0 || !npc_rec_exists(f) || spc_has(seen, f))
                continue;
            seen.push_back(f);
            const npc_rec_t& r = npc_by_idx(f);
            if (npc_rank(r) < min_rank)
                continue;
            const int32_t s = npc_skl(r);
            if (bskl > 0 && s == bskl)
                in_cands.push_back(f);
            else if (s > 0 && spc_has(sec, s))
                oth_cands.push_back(f);
        }
    };
    take(npcs);
    take(bk_npcs);
    if (const wsite_t* site = cur_site())
        take(site->npcs);
}

int32_t bus_spc_state(const bus_t& b)
{
    using namespace bus_spc_cpp;
    if (bus_spc_no_slots(b))
        return 1;
    std::vector<int32_t> in_s, oth_s, in_c, oth_c;
    bus_spc_split(b, in_s, oth_s, in_c, oth_c);
    const int64_t s = bus_spc_slots(b);
    const bool in_free = int64_t(in_s.size()) < s;
    const bool oth_free = int64_t(oth_s.size()) < 2 * s;
    if ((in_free && !in_c.empty()) || (oth_free && !oth_c.empty()))
        return 5;
    if (spc_best(in_c) > spc_weakest(in_s) || spc_best(oth_c) > spc_weakest(oth_s))
        return 3;
    return in_free || oth_free ? 4 : 2;
}

bool bus_spcs_change(bus_t& b, const std::vector<int32_t>& employed, const std::vector<int32_t>& dismissed)
{
    using namespace bus_spc_cpp;
    const int64_t fee = bus_spc_fee(b, employed);
    if (fee > 0 && !pty_gold_spend_ntf(double(fee), pay_flags))
        return false;
    spc_carry_out(b, employed, dismissed, fee);
    return true;
}

std::vector<int32_t> site_hire_skls(const wsite_t& s)
{
    using namespace bus_spc_cpp;
    if (world_kind == wk_fixed)
        return skls_life_adv1;
    const bool vlg = s.type == site_vlg;
    std::vector<int32_t> out = vlg ? skls_vlg : bus_db().trade_skls;
    const int kept = rnd();
    crt_srand(uint32_t(site_month_seed(s.id)));
    // Wide: a town size at the int32 end must not overflow t + 1.
    const int64_t t = std::max(0, s.town_size);
    vec_shuffle(out);
    const int64_t n = t > 0 ? t + rnd() % (t + 1) : 0;
    out.resize(size_t(std::min<int64_t>(n, int64_t(out.size()))));
    if (!vlg) {
        std::vector<int32_t> life = bus_db().life_skls;
        vec_shuffle(life);
        const int64_t cut = std::max<int64_t>(1, t / 4 + rnd() % (t / 2 - t / 4 + 1));
        life.resize(size_t(std::min<int64_t>(cut, int64_t(life.size()))));
        out.insert(out.end(), life.begin(), life.end());
    }
    rnd_last = kept;
    rnd_reseed();
    const auto pos = [](int32_t skl) {
        const auto it = std::find(skls_life.begin(), skls_life.end(), skl);
        return it - skls_life.begin();
    };
    std::stable_sort(out.begin(), out.end(), [&pos](int32_t a, int32_t c) { return pos(a) < pos(c); });
    return out;
}

void bus_specialists_bind()
{
    town_svc_hooks().site_hire_skls = site_hire_skls;
}
