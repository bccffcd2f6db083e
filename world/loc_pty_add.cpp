// Quest parties of a local map and the hooks of the local parties' notice.
#include "world/loc_pty_add.h"

#include <algorithm>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "world/wld_pty.h"

namespace {

// Flags of a party resting in place.
constexpr int32_t lpa_rest_flags = wpf_rest_here;
// The boss band's other groups: this many levels and members below the boss's.
constexpr int32_t lpa_boss_less = 2;

// A quest's party: its groups are set here, so it never builds others from its seed.
wld_pty_t* lpa_new(pt_t cell, int32_t tp, int32_t flags, int32_t lv, int32_t sz, const Str& talk, const Str& talk2)
{
    wld_pty_t* p = loc_pty_new(cell, tp, flags, 0, 0, 0);
    p->init_lv = std::max(lv, 1);
    p->init_sz = std::max(sz, 1);
    p->talk = talk;
    p->talk2 = talk2;
    p->units_built = true;
    return p;
}

// Local-map monster flags drawn by weight: tethered (4), always active (1), resting in place (1).
int32_t lpa_mons_flags()
{
    static const std::vector<int> flags{wpf_tether, wpf_active, wpf_rest_here};
    static const std::vector<int> weights{4, 1, 1};
    return rnd_pick_by_weights(flags, weights);
}

}  // namespace

loc_pty_hooks_t& loc_pty_hooks()
{
    static loc_pty_hooks_t h;
    return h;
}

wld_pty_t* loc_pty_add_one(pt_t cell, int32_t mon, const Str& name, int32_t lv, int32_t cnt, const Str& talk,
                           const Str& talk2, int32_t listed)
{
    wld_pty_t* p = lpa_new(cell, wpt_qst, lpa_rest_flags, lv, cnt, talk, talk2);
    p->mon = mon;
    p->enc.mode = 2;
    p->enc.add_grp(mon, std::max(lv, 1), std::max(cnt, 1));
    p->enc.names[mon] = name;
    if (listed != 0)
        p->enc.ids.push_back(listed);
    return p;
}

wld_pty_t* loc_pty_add_boss(pt_t cell, int32_t boss, const Str& boss_name, const std::vector<int32_t>& mons,
                            int32_t lv, int32_t sz, const Str& talk, const Str& talk2)
{
    wld_pty_t* p = lpa_new(cell, wpt_mons, lpa_rest_flags, lv, sz, talk, talk2);
    p->mon = boss;
    enc_fill_from_mons(p->enc, mons, std::max(lv - lpa_boss_less, 1), std::max(sz - lpa_boss_less, 1));
    p->enc.grps.insert(p->enc.grps.begin(), enc_grp_t{boss, std::max(lv, 1), 1});
    p->enc.names[boss] = boss_name;
    p->enc.flags |= 1;
    return p;
}

wld_pty_t* loc_pty_add_mons(pt_t cell, const std::vector<int32_t>& mons, const Str& names, int32_t lv, int32_t sz,
                            const Str& talk, const Str& talk2)
{
    wld_pty_t* p = lpa_new(cell, wpt_mons, lpa_mons_flags(), lv, sz, talk, talk2);
    enc_fill_from_mons(p->enc, mons, std::max(lv, 1), std::max(sz, 1));
    if (!names.empty())
        for (int32_t m : mons)
            p->enc.names[m] = pick_alt_by_index(names, m, u'|');
    return p;
}

Str loc_pty_leader_text(const wld_pty_t& p)
{
    if (p.enc.grps.empty())
        return {};
    const int32_t id = p.enc.grps.front().id;
    const mon_t& m = mon_by_id(id);
    const auto named = p.enc.names.find(id);
    const Str& name = named != p.enc.names.end() && !named->second.empty() ? named->second : m.n;
    return str_fmt(u"%s%s", mk_icon(m.img.c_str(), nullptr, 16), name);
}
