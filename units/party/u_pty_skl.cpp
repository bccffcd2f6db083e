/*
 * Answers what the party can do with a skill and rolls its checks. The core is pty_skl_users: it
 * stores each user's total in sort_key, sorts the strongest first and cuts the list to the skill's
 * places. The chance and the check then take the first as the main user and the rest as aiders.
 * The searches for a best unit walk the members on their own, and pty_best_u and pty_chk_margin
 * carry results over between calls.
 */
#include "units/party/u_pty_skl.h"

#include <algorithm>

#include "app/ani.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "items/itm2.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

const unit_t* pty_best_u = nullptr;
int32_t pty_chk_margin = 0;

namespace pty_skl_cpp {

// Has entry: the unit's skill breakdown would succeed; checked without building its text lines.
bool has_entry(const unit_t& u, int32_t skl)
{
    if (u.id >= 0)
        return u_has_skl(u, skl);
    skl_brk_t brk;
    return u_skl_brk(u, skl, brk);
}

}  // namespace pty_skl_cpp

int32_t pty_skl_places(int32_t skl)
{
    const int32_t f = skl_get(skl).flags;
    return (f & skl_f_team3) ? 3 : (f & skl_f_team2) ? 2 : 1;
}

std::vector<unit_t*> pty_skl_users(int32_t skl, bool pad)
{
    using namespace pty_skl_cpp;
    std::vector<unit_t*> out;
    if (const auto& fol = pty_roll_hooks().npc_users)
        for (const npc_user_t& f : fol(skl))
            if (f.u && f.val > 0) {
                // sort_key lives on the unit itself, so the next call for another skill overwrites
                // it; use the value before then.
                f.u->sort_key = f.val;
                out.push_back(f.u);
            }
    for (unit_t* u : plyr_pty().members)
        if (u && u->hp > 0 && has_entry(*u, skl)) {
            u->sort_key = u_skl_total(*u, skl);
            out.push_back(u);
        }
    if (out.empty() && !pad)
        return out;
    // The sort is stable, so on equal totals followers stay before members and each group keeps
    // its order.
    std::stable_sort(out.begin(), out.end(), [](const unit_t* a, const unit_t* b) { return a->sort_key > b->sort_key; });
    const size_t n = static_cast<size_t>(pty_skl_places(skl));
    if (out.size() > n)
        out.resize(n);
    // Padded places take blank_unit(), whose sort_key isn't set here, so it must not be read as a
    // skill total.
    while (pad && out.size() < n)
        out.push_back(&blank_unit());
    return out;
}

int32_t pty_skl_user_idx(const unit_t& u, int32_t skl)
{
    const std::vector<unit_t*> users = pty_skl_users(skl, false);
    const auto it = std::find(users.begin(), users.end(), &u);
    return it == users.end() ? -1 : static_cast<int32_t>(it - users.begin());
}

bool pty_has_skl(int32_t skl, int32_t min, int32_t flags)
{
    using namespace pty_skl_cpp;
    // A follower's skill is enough by itself: neither min nor flags is applied to it.
    if (const auto& fol = pty_roll_hooks().npc_has_skl; fol && fol(skl))
        return true;
    for (const unit_t* u : plyr_pty().members) {
        if (!u || ((flags & 1) && u->hp <= 0) || !u_has_skl(*u, skl))
            continue;
        if (min <= 0 || u_skl_rks(*u, skl) >= min)
            return true;
    }
    return false;
}

bool pty_need_skl(int32_t skl)
{
    if (pty_has_skl(skl, 0, 0))
        return true;
    const Str text = str_fmt(get_text(u"s_pty_no_skl_f").n.c_str(), mk_skl_link(skl, 0, 16));
    ui_notify(text, 0xFFEE3366u, 19, 3);
    return false;
}

int32_t pty_best_skl(int32_t skl)
{
    using namespace pty_skl_cpp;
    const auto& fol = pty_roll_hooks().npc_best_skl;
    int32_t best = fol ? fol(skl) : pty_no_skl;
    for (const unit_t* u : plyr_pty().members) {
        if (!u || u->hp <= 0 || !u_has_skl(*u, skl))
            continue;
        const int32_t t = u_skl_total(*u, skl);
        // A member must beat the followers' best; a tie leaves that standing. When no member does,
        // pty_best_u keeps its earlier value.
        if (t > best) {
            best = t;
            pty_best_u = u;
            if (const auto& forget = pty_roll_hooks().npc_best_forget)
                forget();
        }
    }
    return best;
}

const unit_t* pty_best_unit()
{
    const auto& m = plyr_pty().members;
    // The kept pointer is only compared, never followed, so a unit that has since left the party
    // gives null.
    return std::find(m.begin(), m.end(), pty_best_u) != m.end() ? pty_best_u : nullptr;
}

int32_t units_best_skl(const std::vector<unit_t*>& list, int32_t skl, const unit_t** best, int32_t flags)
{
    using namespace pty_skl_cpp;
    int32_t top = pty_no_skl;
    const unit_t* who = nullptr;
    for (const unit_t* u : list) {
        if (!u || ((flags & 1) && u->hp <= 0) || !u_has_skl(*u, skl))
            continue;
        const int32_t t = u_skl_total(*u, skl);
        // The null test lets the first qualifying unit in even if its total isn't above
        // pty_no_skl.
        if (who == nullptr || t > top) {
            top = t;
            who = u;
        }
    }
    if (best)
        *best = who;
    return top;
}

bool pty_best_skl_brk(const std::vector<unit_t*>& list, int32_t skl, skl_brk_t& out)
{
    using namespace pty_skl_cpp;
    const unit_t* who = nullptr;
    units_best_skl(list, skl, &who, 0);
    return who != nullptr && u_skl_brk(*who, skl, out);
}

int32_t pty_skl_chance(int32_t skl, int32_t dc, int32_t bonus)
{
    const std::vector<unit_t*> users = pty_skl_users(skl, false);
    if (users.empty())
        return 0;
    const int64_t b = int64_t{users[0]->sort_key} + bonus;
    int64_t chance = chk_pct(b, dc);
    if (chance >= 100 || users.size() == 1)
        return static_cast<int32_t>(chance);
    const int32_t adc = aid_dc(dc);
    // Each aider adds at most 2 to a d20 roll: past that nothing helps.
    if (chance <= 0 && int64_t(users.size() - 1) * pty_aid_bns + 20 + b < dc)
        return 0;
    for (size_t i = 1; i < users.size(); ++i) {
        const int32_t p = chk_pct(int64_t{users[i]->sort_key} + bonus, adc);
        // A +2 is worth two faces of the d20, or 10%, so an aider adds a tenth of its own chance:
        // p = 55 adds 5, the half being cut off.
        if (p >= 100)
            chance += 10;
        else if (p > 0)
            chance += p * 10 / 100;
    }
    return static_cast<int32_t>(std::min<int64_t>(chance, 100));
}

bool pty_skl_chk(int32_t skl, int32_t dc, int32_t bonus, int32_t flags)
{
    using namespace pty_skl_cpp;
    (void)flags;
    // Cleared first, so that without users the margin reads 0 and not that of an earlier check.
    pty_chk_margin = 0;
    const std::vector<unit_t*> users = pty_skl_users(skl, false);
    if (users.empty())
        return false;
    int32_t aiders = 0;
    // The aid rolls come first because the main roll's value depends on how many of them succeed.
    for (size_t i = 1; i < users.size(); ++i) {
        Str line;
        if (pty_aid_roll(pty_u_name(*users[i]), clamp32(int64_t{users[i]->sort_key} + bonus), dc, line))
            ++aiders;
        log_nl();
        log_add(line);
    }
    const unit_t& main = *users[0];
    // With a total of 7, a bonus of 1 and two successful aiders at 2 each, the value is 7 + 1 + 4
    // = 12.
    const int32_t value = clamp32(int64_t{main.sort_key} + bonus + int64_t{pty_aid_bns} * aiders);
    Str line;
    const bool ok = pty_skl_roll(pty_u_name(main), skl_get(skl).n, value, dc, line, pty_chk_margin);
    log_nl();
    log_add(line);
    return ok;
}

bool pty_has_unspent_skl()
{
    for (const unit_t* u : plyr_pty().members)
        if (u && u->skl_pts > 0 && u_skl_any_raisable(*u))
            return true;
    return false;
}

int32_t rd_dc(int32_t level)
{
    // A range written high end first still means the same span.
    const int64_t lo = std::min(rc::rd_dc_rng.first, rc::rd_dc_rng.second);
    const int64_t hi = std::max(rc::rd_dc_rng.first, rc::rd_dc_rng.second);
    // The + 1 makes the high end reachable: a range of 11 to 13 draws from three values.
    const int64_t base = lo + rnd_below(hi - lo + 1);
    return dc_at(static_cast<int32_t>(base), level);
}

int32_t dc_at(int32_t base, int32_t level)
{
    using namespace pty_skl_cpp;
    const int64_t L = std::max(level, 1);
    // Base 10 at level 12 gives 10 + 12 - 1 + 2 = 23. Levels below 1 count as 1, which leaves the
    // base unchanged.
    return clamp32(int64_t{base} + L - 1 + L / 5);
}

itm2_t* tool_bonus(int32_t& bonus)
{
    // The bag keeps its items in the item order, so its first tool kit is the first in that order.
    auto& bag = plyr_pty().bag;
    for (itm2_t& it : bag)
        if (it.id == itm_tool_kit) {
            bonus = it.is_enh() ? 2 : 0;
            return &it;
        }
    // Set before the search, so -2 comes back both with a crude tool and with none; only the
    // returned pointer tells the two apart.
    bonus = -2;
    for (itm2_t& it : bag)
        if (it.id == itm_tool_crude)
            return &it;
    return nullptr;
}

void u_pty_skl_bind()
{
    skl_hooks().pty_has_skl = [](int32_t skl) { return pty_has_skl(skl, 0, 0); };
}

const unit_t* pty_entry_best(const unit_t& u, int32_t skl)
{
    if (&u != ph_unit(ph_pty)) return nullptr;
    skl_brk_t b;
    return pty_best_skl_brk(plyr_pty().members, skl, b) ? b.unit : nullptr;
}
