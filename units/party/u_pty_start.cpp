// Starting a party: its purse and starting items, the player party from builds, the quick start.
#include <algorithm>
#include <array>

#include "base/rnd.h"
#include "base/text_rec.h"
#include "items/ipot.h"
#include "rules/fixed_ids.h"
#include "rules/session.h"
#include "rules/u_bld.h"
#include "units/party/u_pty.h"
#include "units/make/u_ready_pcs.h"
#include "units/make/u_roster.h"
#include "units/record/u_unit.h"
#include "units/record/u_unit.h"

namespace u_pty_start {

// Starting items: power items of a power at a caster level, and the adventure's two items.
constexpr int32_t start_pwr = fid::pwr_spl_mend, start_pwr_cl = 1, start_pwr_n = 2;
constexpr int32_t adv_itm1 = fid::itm_tpl_m_bent_wires, adv_itm1_n = 1;
constexpr int32_t adv_itm2 = fid::itm_tpl_m_lockpicks, adv_itm2_n = 5;

// The quick start's two build lists.
constexpr std::array<int32_t, 6> list_a = {1, 5, 92, 71, 41, 8};
constexpr std::array<int32_t, 6> list_b = {61, 101, 71, 41, 92, 82};

// Quick-start flags, in the order they are tried.
constexpr int32_t f_maker = 0x10, f_a_n = 0x400, f_b_n = 0x800, f_random = 0x100000, f_b5 = 0x40, f_b6 = 0x80,
                  f_a3 = 0x20, f_a4 = 0x100;

// First n of a list.
std::vector<int32_t> first(const std::array<int32_t, 6>& l, int32_t n)
{
    return {l.begin(), l.begin() + std::clamp(n, 0, static_cast<int32_t>(l.size()))};
}

// Put new: an item made by the setter goes into the party's bag.
void put_new(pty_t& p, int32_t id, int32_t n)
{
    itm2_t it;
    it.set(id, n);
    p.bag_rec.put(it, -1);
}

}  // namespace u_pty_start

std::unique_ptr<unit_t> pty_pre_pc(int32_t bld)
{
    if (const auto& seam = pty_hooks().pre_pc) return seam(bld);
    return pre_pc_by_bld(bld);
}

void start(pty_t& p, const Str& name, std::vector<std::unique_ptr<unit_t>> members)
{
    namespace s = u_pty_start;
    p.clear();
    p.ver = pty_file_ver;
    p.name = name;
    for (auto& u : members) p.add_owned(std::move(u));
    p.gold = pty_gold_per_member * static_cast<double>(p.members.size());
    itm2_t pot;
    itm_set_pwr_item(pot, s::start_pwr, s::start_pwr_cl, s::start_pwr_n, 0);
    p.bag_rec.put(pot, -1);
    if (game_mode == 2) {
        s::put_new(p, s::adv_itm1, s::adv_itm1_n);
        s::put_new(p, s::adv_itm2, s::adv_itm2_n);
    }
}

void start_plyr(const Str& name, std::vector<std::unique_ptr<unit_t>> members)
{
    start(plyr_pty(), name, std::move(members));
}

void start_from_blds(const std::vector<int32_t>& blds, const Str& name)
{
    std::vector<std::unique_ptr<unit_t>> members;
    for (int32_t b : blds)
        if (std::unique_ptr<unit_t> u = pty_pre_pc(b)) members.push_back(std::move(u));
    start_plyr(name.empty() ? get_text(u"def_pty_name").n : name, std::move(members));
    assign_ids_all();
}

std::vector<int32_t> start_party_blds(int32_t flags, int32_t count)
{
    namespace s = u_pty_start;
    const int32_t n = std::clamp(count, 1, 6);
    if (flags & s::f_a_n) return s::first(s::list_a, n);
    if (flags & s::f_b_n) return s::first(s::list_b, n);
    if (flags & s::f_random) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n && !pc_blds.empty(); ++i)
            out.push_back(pc_blds[static_cast<size_t>(rnd()) % pc_blds.size()]);
        return out;
    }
    if (flags & s::f_b5) return s::first(s::list_b, 5);
    if (flags & s::f_b6) return s::first(s::list_b, 6);
    if (flags & s::f_a3) return s::first(s::list_a, 3);
    if (flags & s::f_a4) return s::first(s::list_a, 4);
    return s::first(s::list_a, 5);
}

bool make_start_party(int32_t flags, int32_t count)
{
    // A new game's characters number from 1001; a refused party leaves the counter as it was.
    const int32_t keep = u_pc_id_ctr;
    u_pc_id_ctr = 1001;
    if (flags & u_pty_start::f_maker) {
        const bool made = pty_hooks().party_maker ? pty_hooks().party_maker() : false;
        if (!made)
            u_pc_id_ctr = keep;
        return made;
    }
    start_from_blds(start_party_blds(flags, count), Str());
    return true;
}
