// What the player picks around a unit's powers: the spells of power 1617, the power of 1618, the
// targets of 1083/1084 and the parameter of an action; and the battle notes of the 1081 group.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/num.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/log.h"
#include "gui/sel_box.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "rules/vocab.h"
#include "units/combat/u_conds.h"
#include "units/make/u_names.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_pwr_ask_cpp {

// v of power 1617, read once.
std::optional<int32_t> broad_study_v;

// Amount box from 1 to hi, starting at value; false on cancel.
bool ask_amount(int32_t& value, int32_t hi, const std::function<Str(int32_t)>& fmt, const Str& title,
                const Str& prompt)
{
    // The box works on a copy, so a cancel leaves the caller's value as it was.
    int32_t v = value;
    if (!z_trk_box(v, 1, hi, 1, fmt, box_txt_t(title), box_txt_t(prompt), 0, {}))
        return false;
    value = v;
    return true;
}

// List box over texts with their values (flags 0x20000), or the list popup of 15 rows; false when
// nothing was chosen.
bool ask_list(int32_t& value, const std::vector<Str>& texts, const std::vector<int32_t>& values, const Str& title,
              bool popup)
{
    if (texts.empty())
        return false;
    const int got = popup ? show_choice_list_vec(texts, values, 0x20000, box_txt_t(title), -15, 0, 9, 40)
                          : z_lv_sel_box(texts, values, 0x20000, box_txt_t(title), 0, 0, 9, 40);
    // 0 means cancelled, so no entry may carry 0 as its value.
    if (got == 0)
        return false;
    value = got;
    return true;
}

// The largest number of rounds of an action of flag 0x1000: the uses left, or its first
// condition's duration resolved for the unit; 1 when neither.
int32_t rounds_max(const unit_t& u, const act_t& a)
{
    // This may be 0 when the uses are spent; act_ask_param treats anything up to 1 as no choice.
    if (a.uses & 0x8)
        return u.pwrs.uses_left(a.id);
    if (a.conds.empty())
        return 1;
    cond_app_t app;
    // Only the condition part is copied into the application record; complete then works out the
    // duration for this unit. If neither the instance nor its condition record has a duration,
    // that step is skipped.
    static_cast<cond_inst_t&>(app) = a.conds.front();
    if (app.dur == 0 && cond_by_id(app.id).dur == 0)
        return 1;
    app.complete(&u, a.id);
    // Long and special durations are no number of rounds to pick from.
    return dur_is_long(app.dur) ? 1 : app.dur;
}

}  // namespace u_pwr_ask_cpp

// Call this when the power records change, otherwise u_broad_study_choose goes on using the v it
// read first.
void u_pwr_q_reset()
{
    u_pwr_ask_cpp::broad_study_v.reset();
    u_pwr_day_uses_reset();
}

// An empty result means either that there was nothing to offer or that the box was cancelled;
// callers can't tell the two apart.
std::vector<int32_t> u_broad_study_choose(const unit_t& u)
{
    namespace ua = u_pwr_ask_cpp;
    const std::vector<int32_t> ids = u_broad_study_list(u);
    if (ids.empty())
        return {};
    if (!ua::broad_study_v)
        ua::broad_study_v = pwr_by_id(fid::pwr_ft_broad_study).v;
    sel_dlg_cfg2_t cfg;
    cfg.title = pwr_by_id(fid::pwr_ft_broad_study).n;
    for (int32_t id : ids)
        cfg.texts.push_back(pwr_name_markup(id, 0x1000000));
    cfg.values = ids;
    // A negative v becomes 0, so the box never gets a negative limit.
    cfg.max_n = std::max(*ua::broad_study_v, 0);
    if (!z_sel_box(cfg))
        return {};
    return cfg.checked;
}

// Returns the chosen power's id, or 0 when the unit has none to offer.
int32_t u_quick_gift_choose(const unit_t& u)
{
    namespace ua = u_pwr_ask_cpp;
    const std::vector<int32_t> ids = u_quick_gift_list(u);
    if (ids.empty())
        return 0;
    std::vector<Str> texts;
    for (int32_t id : ids)
        texts.push_back(pwr_name_markup(id, 0));
    return z_lv_sel_box(texts, ids, 0x420000, box_txt_t(pwr_by_id(fid::pwr_ft_quick_gift).n), -15, 0, 9, 40);
}

// Filters the candidates to valid units, then narrows them to the power's maximum, asking the
// player only when there are too many. False means the player cancelled. A maximum of 0 returns
// true with chosen untouched.
bool u_pwr_choose_tgts(const unit_t& u, int32_t pwr, const std::vector<int32_t>& cands, std::vector<int32_t>& chosen)
{
    const int32_t n = u_pwr_tgt_max(u, pwr);
    if (n == 0)
        return true;
    const auto& h = u_pwr_q_hooks();
    const bool lacks_ethereal = !u.conds.has(fid::cond_ethereal);
    std::vector<unit_t*> ok;
    for (int32_t c : cands) {
        unit_t* t = h.btl_tgt_unit ? h.btl_tgt_unit(c, lacks_ethereal) : nullptr;
        if (!t)
            continue;
        const int32_t score = h.act_tgt_value ? h.act_tgt_value(u, pwr, *t) : 0;
        // A score of 1000000000 rules a unit out. Candidates that resolve to the same unit count
        // once, so they can't use up two of the allowed targets.
        if (score != 1000000000 && std::find(ok.begin(), ok.end(), t) == ok.end())
            ok.push_back(t);
    }
    std::vector<unit_t*> picked;
    // Everyone fits, so no dialog is shown; this also covers an empty list, which ends in true
    // with chosen empty.
    if (static_cast<int64_t>(ok.size()) <= n) {
        picked = ok;
    } else if (h.sel_pcs_dlg_run) {
        if (!h.sel_pcs_dlg_run(ok, n, 0, picked))
            return false;
        if (static_cast<int64_t>(picked.size()) > n)
            picked.resize(static_cast<size_t>(n));
    } else {
        // Without a dialog the first n win, in the order of the candidates.
        picked.assign(ok.begin(), ok.begin() + n);
    }
    // Written only now, so a cancelled dialog leaves the earlier choice intact.
    chosen.clear();
    for (const unit_t* t : picked)
        chosen.push_back(t->id);
    return true;
}

// Tries the cases in order and the first match decides, so the flag tests win over the tests by
// id. True means the action can go on, with value filled where a case asked for one; false means
// it was cancelled or had nothing to choose.
bool act_ask_param(unit_t& u, int32_t act, int32_t& value)
{
    namespace ua = u_pwr_ask_cpp;
    const Pwr& p = pwr_by_id(act);
    const act_t* a = p.as_act();
    const auto& h = u_pwr_q_hooks();
    const Str title = p.n;
    const uint32_t flags = p.flags;
    if (flags & 0x800) {
        const int32_t left = u.pwrs.uses_left(act);
        int64_t most = left;
        // Action 390 is also capped by the unit's missing hit points, with temporary ones counted
        // as present: a maximum of 50, 5 temporary and 30 current leave 15, even with 20 uses
        // left.
        if (act == 390)
            most = std::min<int64_t>(most, int64_t{u.drv[drv_max_hp]} - u.tmp_hp - u.hp);
        // Nothing to give (no uses, or nothing to heal): no box with an empty range.
        if (most < 1)
            return false;
        const Str hp = mk_u_hp_txt(u, 6);
        const Str prompt = str_fmt(u"<c=ta>%s: </c>%d<r>%s</r>", get_text(u"s_heal_pts_left").n, left, hp);
        // The box opens at the largest amount, which is also its upper limit.
        int32_t amount = clamp32(most);
        if (!ua::ask_amount(amount, amount, heal_hp_fmt, title, prompt))
            return false;
        value = amount;
        return true;
    }
    if (flags & 0x1000) {
        // Set before the box, as its starting value and as the answer when there is only one round
        // to pick.
        value = 1;
        const int32_t most = a ? ua::rounds_max(u, *a) : 1;
        if (most <= 1)
            return true;
        return ua::ask_amount(value, most, nullptr, title, get_text(u"s_set_rounds_").n);
    }
    if (flags & 0x2000) {
        std::vector<Str> texts;
        std::vector<int32_t> ids;
        // Without an action record the lists stay empty, and ask_list then returns false.
        if (a) {
            for (const cond_inst_t& c : a->conds) {
                texts.push_back(cond_ico_text(c.id, 0, 24));
                ids.push_back(c.id);
            }
        }
        return ua::ask_list(value, texts, ids, title, false);
    }
    if (act == 494 || act == 495) {
        std::vector<Str> texts;
        std::vector<int32_t> types;
        for (int32_t t = 4; t <= 8; ++t) {
            texts.push_back(dmg_type_by_id(t).n);
            types.push_back(t);
        }
        return ua::ask_list(value, texts, types, title, false);
    }
    if (act == fid::pwr_act_bow_1201) {
        std::vector<Str> texts;
        const std::vector<int32_t> spls = u.pwrs.list(16, 6);
        // Texts and spell ids must stay in the same order, because the list returns the id at the
        // chosen row.
        for (int32_t id : spls)
            texts.push_back(h.spl_text ? h.spl_text(u, id) : pwr_name_markup(id, 0));
        return ua::ask_list(value, texts, spls, title, true);
    }
    if (act == fid::pwr_song_dirge) {
        std::vector<Str> texts;
        std::vector<int32_t> abis;
        for (int32_t i = 0; i < 6; ++i) {
            texts.push_back(abi_txt(i).n);
            // Shifted to 1..6, since ask_list takes 0 as a cancel; readers of the value must
            // subtract 1 to get the ability index.
            abis.push_back(i + 1);
        }
        return ua::ask_list(value, texts, abis, title, true);
    }
    if (p.func == 82 || p.func == 83 || p.func == 84) {
        const auto& choose = p.func == 84 ? h.other_choice : h.summon_choice;
        // A hook that isn't set counts as a cancelled choice.
        value = choose ? choose(u, act) : 0;
        return value != 0;
    }
    return true;
}

int32_t u_pwr_grp_best(const unit_t& u, int32_t grp)
{
    if (const auto& h = u_pwr_q_hooks().u_skl_grp_best)
        return h(u, grp);
    const int32_t best = u_skl_grp_best(u, grp, nullptr, false);
    // The marker for no skill in the group becomes 0, so callers can use the result as a plain
    // number.
    return best == skl_grp_none ? 0 : best;
}

// Does nothing unless the unit has the song's condition. The result goes to btl_val2: the skill
// check hook's value if set, else the group's best total.
void u_song_calm_check(unit_t& u)
{
    if (!u.conds.has(pwr_cond_id(fid::pwr_song_calm)))
        return;
    const auto& h = u_pwr_q_hooks();
    // The new line comes before the check, so that whatever the check logs starts on its own line.
    if (h.log_new_line)
        h.log_new_line();
    else
        log_nl();
    if (h.skl_check) {
        u.btl.btl_val2 = h.skl_check(u, fid::skl_skl_perform);
    } else {
        u.btl.btl_val2 = u_pwr_grp_best(u, fid::skl_skl_perform);
    }
}

void song_grp_pwr_show(int32_t id, unit_t& u)
{
    if (!pwr_in_song_grp(id))
        return;
    const auto& h = u_pwr_q_hooks();
    Str line = pwr_name_markup(id, 0);
    line += u". ";
    // The log falls back to the normal one without a hook, but the floating icon has no fallback
    // and is simply left out.
    if (h.log_add)
        h.log_add(line);
    else
        log_add(line);
    if (h.btl_float_txt)
        h.btl_float_txt(u, mk_icon(pwr_icon_by_id(id).c_str(), nullptr, 32), 0xfff8f8eeu, 22);
}
