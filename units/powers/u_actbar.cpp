// The action-bar part of a unit: its 80 entries, their editing, and the default and
// prepared-spell fills.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/record/u_opts.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/record/u_unit.h"

// Copies the entries and the page but not the owner, so the bar stays tied to its own unit.
void u_actbar_t::assign(const u_actbar_t& o)
{
    if (this == &o)
        return;
    ents = o.ents;
    page = o.page;
}

void u_actbar_t::clear_all()
{
    ents.fill(act_ent_t{});
}

// Does not look for duplicates; add_list and add_ids do that first. Without a free entry the pair
// is dropped silently.
void u_actbar_t::add(int32_t id, int32_t value)
{
    const int32_t i = free_ent();
    if (i >= 0)
        ents[static_cast<size_t>(i)] = {id, value};
}

// Clears every equal pair and leaves gaps, which compact can close.
void u_actbar_t::remove(int32_t id, int32_t value)
{
    const act_ent_t e{id, value};
    for (act_ent_t& x : ents)
        if (x == e)
            x = {};
}

void u_actbar_t::clear_at(int32_t i)
{
    set_at(i, act_ent_t{});
}

void u_actbar_t::set_at(int32_t i, const act_ent_t& e)
{
    // Indexes past the end land on entry 0, as saved bars expect; negative ones are ignored.
    if (i < 0)
        return;
    ents[static_cast<size_t>(i >= n_ents ? 0 : i)] = e;
}

void u_actbar_t::clear_rest_of_page(int32_t i, int32_t pg_size)
{
    if (i < 0 || pg_size < 1)
        return;
    // The last index of the page holding i: with pages of 10, i = 13 gives 19, so 13..19 are
    // cleared.
    const int64_t last = int64_t{pg_size} * (i / pg_size + 1) - 1;
    for (int64_t j = i; j <= last && j < n_ents; ++j)
        ents[static_cast<size_t>(j)] = {};
    // A page reaching past the end also clears entry 0, matching where set_at puts such indexes.
    if (last >= n_ents)
        ents[0] = {};
}

int32_t u_actbar_t::find_free_from(int32_t i) const
{
    for (int32_t j = std::max(i, 0); j < n_ents; ++j)
        if (ents[static_cast<size_t>(j)].id == 0)
            return j;
    return -1;
}

bool u_actbar_t::has(int32_t id, int32_t value) const
{
    return std::find(ents.begin(), ents.end(), act_ent_t{id, value}) != ents.end();
}

void u_actbar_t::add_list(const std::vector<act_ent_t>& pairs)
{
    for (const act_ent_t& e : pairs)
        if (!has(e.id, e.value))
            add(e.id, e.value);
}

void u_actbar_t::add_ids(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        if (!has(id, 0))
            add(id, 0);
}

// The stable partition keeps the filled entries in their order and moves the gaps to the end.
void u_actbar_t::compact()
{
    std::stable_partition(ents.begin(), ents.end(), [](const act_ent_t& e) { return e.id != 0; });
}

int32_t u_actbar_t::drop_lost_spells()
{
    if (!owner)
        return 0;
    int32_t n = 0;
    for (act_ent_t& e : ents) {
        // Entries with id -4 are no powers, so they are passed over before the lookup.
        if (e.id == 0 || e.id == -4 || !(pwr_by_id(e.id).flags & pwf_spl))
            continue;
        const auto [left, per_day] = u_pwrs_lv_uses(*owner, e.id);
        // Both must be 0: a spell used up for the day still has its daily uses and stays on the
        // bar.
        if (left == 0 && per_day == 0) {
            e = {};
            ++n;
        }
    }
    return n;
}

void u_actbar_t::add_prep_spls()
{
    if (!owner || !act_bar_preps || hr_spl_cd)
        return;
    // Lost spells go first so that their entries are free for the new ones. Without a loss nothing
    // is compacted, and the gaps in the player's layout stay until filled.
    if (drop_lost_spells() > 0)
        compact();
    for (const auto& [cls, rings] : owner->prep_spls)
        for (const std::vector<int32_t>& ids : rings)
            add_ids(ids);
}

void u_actbar_t::fill_default()
{
    // Must be read before clear_all wipes the bar; these two orders return at the end only if they
    // were there.
    std::vector<int32_t> kept;
    for (int32_t id : {fid::pwr_ord_end_state, fid::pwr_ord_end_area})
        if (has(id, 0))
            kept.push_back(id);
    clear_all();
    page = 0;
    const bool built = owner && owner->kind == 2;
    std::vector<act_ent_t> cand;
    for (int32_t id : {2, 3, 6, 10})
        cand.push_back({id, 0});
    if (built) {
        cand.push_back({5, 0});
        for (int32_t g : {20, 25, 80})
            cand.push_back({-4, g});
    }
    if (owner)
        for (int32_t id : owner->pwrs.act_ids(false))
            cand.push_back({id, 0});
    // Advances only for accepted candidates, so rejected ones leave no gaps.
    size_t at = 0;
    for (const act_ent_t& c : cand) {
        if (at >= ents.size())
            break;
        // Entries with id -4 skip the power lookup; for the others pwr_exists has to come before
        // pwr_by_id.
        const bool take = c.id == -4 || (pwr_exists(c.id) && pwr_by_id(c.id).act_kind() != 1);
        if (take)
            ents[at++] = c;
    }
    add_ids(kept);
}
