/*
 * Runs one attempt on a request as a chain of tries. setup comes first: it clears the run and
 * loads an operation through set_op, which try_once and rush then work on. Each accepted try
 * rolls, adds bits to outcome and ends in decide, which holds those bits against the encounter's
 * conditions. A suspicious place whose trap has not gone off turns the same run into a disarm. The
 * show_* members and sync pass each step to a subclass, so the rules need no window.
 * retrap_seed_mod outlives the run and is read by the site visits.
 */
#include "scenes/skl_attempt.h"

#include <algorithm>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "base/num.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle/resolve/btl_roll.h"
#include "gui/log.h"
#include "items/chest.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/skl.h"
#include "scenes/loc_scene.h"
#include "scenes/misc_enc.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_notes.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_traps.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"

namespace skl_attempt_cpp {

// The notice of a try, over the dialog.
void notice(const Str& text) { ui_notify(text, 0xFFFFFFFF, 0, 3); }

// A text of a key formatted with one text.
Str key_fmt1(const char16_t* key, const Str& arg) { return str_fmt(text_name(key).c_str(), arg); }

// The trap item's level: its own, else its template's.
int32_t trap_lv(const itm2_t* it)
{
    if (!it) return 1;
    return it->lv > 0 ? it->lv : it->tmpl().lv;
}

}  // namespace skl_attempt_cpp

int32_t trap_xp(int32_t lv, bool half)
{
    // Levels below 1 count as 1. Halving is integer division, so a gain of 1 becomes 0 and returns
    // before anything is shared.
    int32_t xp = xp_rel(plyr_pty().lv(), std::max(lv, 1));
    if (half)
        xp /= 2;
    if (xp <= 0)
        return 0;
    const int32_t each = share_xp(xp, 0);
    if (each > 0 && loc_fld != 0 && loc_state().map && scene_kind == 2) {
        // In a field the gain rises from the party marker instead of going to the log.
        const rect_t r = cur_pty_rect();
        ani_add_text(str_fmt(u"+%d%s", each, mk_ico(u"xp")), {r.x + r.w / 2, r.y}, 0xFFFFFFFF, 19, float_text_layer);
    } else if (each > 0) {
        log_end_line();
        log_add(str_fmt(text_name(u"s_get_xp_ppc_d").c_str(), each));
        log_nl();
    }
    return each;
}

// ranged is reset before set_op because calc_dc reads it. The start text appears only when the
// request names no operation; one that does, such as a chest whose trap is already known, picks up
// midway and skips it.
void skl_attempt_t::setup(const skl_req_t& r)
{
    req = r;
    outcome = 0;
    ranged = false;
    wiped = false;
    die = 0;
    roll_margin = 0;
    enc = &misc_enc_by_id(r.enc);
    if (r.op == 0 && !enc->start_s.empty()) {
        log_add(str_fmt(u"<c=twc f=b6>%s</c>", enc->start_s));
        log_nl();
        log_nl();
    }
    show_enc();
    set_op(r.op != 0 ? r.op : enc->op);
}

// Operations about an item fall back to 0 without one, except a lock, which then uses the
// request's DC, as it does when the item's own lock DC is not positive. Disarming from afar adds
// 5, so 20 becomes 25, summed in 64 bits and clamped.
int32_t skl_attempt_t::calc_dc() const
{
    const int32_t L = std::max(req.lv, 1);
    switch (op) {
    case skl_op_find_trap: return req.itm ? dc_at(req.itm->tmpl().srch_dc, L) : 0;
    case skl_op_search: return req.dc;
    case skl_op_disarm: return req.itm ? clamp32(int64_t{dc_at(req.itm->tmpl().dis_dc, L)} + (ranged ? 5 : 0)) : 0;
    case skl_op_pick: {
        const int32_t lock = req.itm ? chest_lock_dc(*req.itm) : 0;
        return lock > 0 ? lock : req.dc;
    }
    default: return 0;
    }
}

// Also called in the middle of a try, when a suspicious place becomes a disarm: it puts state back
// to ready and tries to 0, so the run goes on. op must be set before calc_dc, and dc before the
// lock's wording is chosen from it.
void skl_attempt_t::set_op(int32_t id)
{
    using namespace skl_attempt_cpp;
    op = id;
    state = skl_st_ready;
    tries = 0;
    const skl_op_t& rec = skl_op_get(id);
    op_f = rec.f;
    skl = rec.skl;
    dc = calc_dc();
    Str target;
    switch (op) {
    case skl_op_find_trap: target = text_name(u"suspicious_place"); break;
    case skl_op_search: target = text_name(u"s_srch_sup"); break;
    case skl_op_disarm: target = req.itm ? req.itm->disp_name() : Str(); break;
    case skl_op_pick:
        target = text_name(lock_word_key(dc));
        break;
    default: break;
    }
    tool = nullptr;
    // Cleared first so that an operation without the tools flag does not roll with the previous
    // one's bonus.
    tool_bns = 0;
    if (op_f & skl_opf_tools)
        tool = tool_bonus(tool_bns);
    pick = (op_f & skl_opf_pick) ? bag_find_id(itm_lockpick) : nullptr;
    show_op(rec, target);
    log_add(str_fmt(u"--- %s ---", key_fmt1(u"s_ready_for_f", rec.n)));
    log_nl();
    sync();
}

// A negative count is taken as 0 so that it cannot eat into another member's uses.
int32_t skl_attempt_t::rng_uses() const
{
    int64_t sum = 0;
    for (unit_t* u : pty_skl_users(skl, false))
        if (u && u_skl_rks(*u, skl) > 0)
            sum += std::max(u->pwrs.uses_left(pwr_rng_hand), 0);
    return clamp32(sum);
}

Str skl_attempt_t::rate_text() const
{
    if (op_f & skl_opf_hidden)
        return Str(u"??");
    return str_fmt(u"%d", pty_skl_chance(skl, dc, tool_bns));
}

// The first reason found is the one shown: chance, then tool, then lockpick. The spot skill skips
// the chance test, so such a try goes ahead even at 0 percent.
const char16_t* skl_attempt_t::refusal() const
{
    if (skl != fid::skl_skl_spot && pty_skl_chance(skl, dc, tool_bns) <= 0)
        return u"s_low_skl_rank";
    if ((op_f & skl_opf_tools) && !tool)
        return u"s_no_tool";
    if ((op_f & skl_opf_pick) && !pick)
        return u"s_no_lockpick";
    return nullptr;
}

void skl_attempt_t::log_try_start(bool hidden)
{
    if (hidden)
        return;
    // tries still counts only finished tries here. The log is emptied before the 11th, 21st and so
    // on: at tries 10 it is cleared and the line says 11.
    if (tries > 0 && tries % 10 == 0)
        log_store_clear();
    else
        log_nl();
    log_add(str_fmt(text_name(u"s_try_i").c_str(), tries + 1));
    log_nl();
}

bool skl_attempt_t::roll_try(const skl_t& sk, const std::vector<unit_t*>& users, bool hidden)
{
    if (!hidden) {
        // Zeroed first so that die stays 0, not an older roll's value, when the check reports no
        // natural die.
        skl_roll_nat = 0;
        const bool ok = pty_skl_chk(skl, dc, tool_bns, 0);
        die = skl_roll_nat;
        roll_margin = pty_chk_margin;
        return ok;
    }
    // A hidden roll takes 20 for the first user, +2 for each other one.
    const unit_t* first = users.empty() ? nullptr : users.front();
    // sort_key serves as the first user's skill value. With 7, three users and a tool bonus of 2
    // the total is 7 + 4 + 2 = 13; the 20 taken makes 33, a margin of 3 against DC 30.
    const int64_t total = int64_t{first ? first->sort_key : 0} + 2 * (int64_t(users.size()) - 1) + tool_bns;
    Str line;
    const bool ok = u_take20_chk(first ? first->name : Str(), sk.n, clamp32(total), dc, line);
    die = 20;
    roll_margin = clamp32(total + 20 - dc);
    log_add(line);
    log_nl();
    return ok;
}

// Uses the same filter as rng_uses, so a use counted there can be spent here. One try costs one
// use, from the first match.
void skl_attempt_t::spend_ranged_use()
{
    for (unit_t* u : pty_skl_users(skl, false))
        if (u && u_skl_rks(*u, skl) > 0 && u->pwrs.uses_left(pwr_rng_hand) > 0) {
            u->pwrs.spend(pwr_rng_hand, 1);
            return;
        }
}

int32_t skl_attempt_t::success_bits(int32_t id)
{
    switch (id) {
    case skl_op_find_trap:
    case skl_op_search: return skl_found;
    // skl_trap_done is also set when a trap goes off, so a condition on that bit alone is met
    // either way, while skl_disarmed tells a real disarm.
    case skl_op_disarm: return skl_disarmed | skl_trap_done;
    case skl_op_pick: return skl_unlocked;
    default: return 0;
    }
}

int32_t skl_attempt_t::failure_bits(int32_t id)
{
    switch (id) {
    // A failed search still counts as found, because the trap then either goes off or becomes the
    // one to disarm.
    case skl_op_find_trap: return skl_found;
    case skl_op_search: return skl_srch_failed;
    default: return 0;
    }
}

Str skl_attempt_t::success_text(int32_t id, const Str& op_name) const
{
    using namespace skl_attempt_cpp;
    const Str target = req.itm ? req.itm->disp_name() : Str();
    switch (id) {
    case skl_op_find_trap: return key_fmt1(u"s_found_s", target);
    case skl_op_search: return text_name(u"s_found_something");
    case skl_op_disarm: return key_fmt1(u"s_s_disarmed", target);
    case skl_op_pick: return key_fmt1(u"s_post_succ_f", op_name);
    default: return Str();
    }
}

// id is the operation that was rolled, passed in because set_op below replaces op.
void skl_attempt_t::succeeded(int32_t id, const Str& op_name)
{
    using namespace skl_attempt_cpp;
    outcome |= success_bits(id);
    if (const Str text = success_text(id, op_name); !text.empty())
        notice(text);
    switch (id) {
    case skl_op_find_trap:
        // A trap found is a trap to disarm next.
        log_nl();
        set_op(skl_op_disarm);
        break;
    case skl_op_disarm: trap_xp(trap_lv(req.itm), false); break;
    case skl_op_pick:
        if (req.itm)
            req.itm->flags &= ~itm_f_locked;
        break;
    default: break;
    }
}

void skl_attempt_t::failed(int32_t id, const Str& op_name, const std::vector<unit_t*>& users)
{
    using namespace skl_attempt_cpp;
    notice(key_fmt1(u"s_post_fail_f", op_name));
    outcome |= failure_bits(id);
    // A failed search of a suspicious place or a failed disarm may set the trap off; a search
    // that does not makes it a trap to disarm.
    if (id == skl_op_find_trap || id == skl_op_disarm) {
        // Without an item there is no trap to fire, and a failed search then simply moves on to
        // disarming. A failed disarm that sets nothing off keeps its operation and may be tried
        // again.
        const bool fired = req.itm && trap_fire(*req.itm, req.lv, users, trap_rect(), ranged);
        if (fired)
            trap_went_off();
        if (fired && id == skl_op_find_trap) {
            show_trap_fired();
        } else if (id == skl_op_find_trap) {
            log_nl();
            set_op(skl_op_disarm);
        }
    }
    if (id == skl_op_disarm || id == skl_op_pick)
        retrap_seed_mod = retrap_seed_mod >= 99 || retrap_seed_mod < 0 ? 0 : retrap_seed_mod + 1;
}

// Returns false before tries, state or the generator's use in a roll are touched by the attempt
// itself. After the roll, state is set before succeeded or failed runs, since those may replace
// it: ready for a new disarm, over for a trap gone off.
bool skl_attempt_t::try_once()
{
    using namespace skl_attempt_cpp;
    if (state == skl_st_over)
        return false;
    const std::vector<unit_t*> users = pty_skl_users(skl, false);
    if (!pty_need_skl(skl))
        return false;
    if (const char16_t* why = refusal()) {
        notice(text_name(why));
        return false;
    }
    state = skl_st_trying;
    show_trying(true);
    const skl_t& sk = skl_get(skl);
    const bool hidden = (op_f & skl_opf_hidden) != 0;
    log_try_start(hidden);
    show_try_start(sk);
    const bool ok = roll_try(sk, users, hidden);
    ++tries;
    show_trying(false);
    state = ok ? skl_st_over : skl_st_failed;
    if (op == skl_op_disarm && ranged)
        spend_ranged_use();
    // The operation of this try: a trap found turns it into a disarm.
    const int32_t this_op = op;
    const Str op_name = skl_op_get(op).n;
    show_try_result(sk, ok);
    if (ok)
        succeeded(this_op, op_name);
    else
        failed(this_op, op_name, users);
    if (op_f & skl_opf_pick)
        spend_pick();
    // Comes last so that it sees every bit of this try, including those of a trap that went off.
    decide();
    sync();
    return true;
}

// Called after the trap has fired, so the living are counted with its harm done. A trap set off
// pays half the experience of a disarmed one.
void skl_attempt_t::trap_went_off()
{
    outcome |= skl_trap_off | skl_trap_done;
    state = skl_st_over;
    trap_xp(skl_attempt_cpp::trap_lv(req.itm), true);
    if (!plyr_pty().any_alive())
        wiped = true;
}

void skl_attempt_t::spend_pick()
{
    if (!pick)
        return;
    const int32_t c = pick->count();
    // A stack of 3 becomes 2, while the last pick clears its record. Searching the bag again finds
    // another stack or leaves pick null, and the next try is then refused.
    if (c <= 1)
        pick->clear();
    else
        pick->cnt = c - 1;
    pick = bag_find_id(itm_lockpick);
    log_add(str_fmt(u"<c=r>%s</c>", text_name(u"s_lockpick_broken")));
    log_nl();
}

bool skl_attempt_t::rush()
{
    if (op != skl_op_disarm || state == skl_st_over)
        return false;
    std::vector<unit_t*> exposed;
    const bool all = req.itm && req.itm->tmpl().rush == 2;
    // Asked before anything changes, so declining leaves the attempt ready to go on. A trap with
    // rush 2 exposes the whole living party.
    if (!skl_op_expose(all, exposed))
        return false;
    outcome |= skl_rushed;
    state = skl_st_over;
    // Only the exposed members face the trap, never as a ranged attempt. Experience comes only if
    // it fires.
    if (req.itm && trap_fire(*req.itm, req.lv, exposed, trap_rect(), false))
        trap_went_off();
    skl_attempt_cpp::notice(text_name(u"s_rush_ok"));
    decide();
    sync();
    return true;
}

void skl_attempt_t::decide()
{
    if (!enc)
        return;
    const auto say = [](const Str& text) {
        if (text.empty())
            return;
        log_nl();
        log_add(str_fmt(u"<c=twc f=b6>%s</c>", text));
        log_nl();
    };
    // Every bit of succ_if must be present. With skl_disarmed and skl_trap_done asked (0x204), an
    // outcome of 0x205 passes, but 0x301, a trap found and set off, leaves 0x200 and does not. An
    // empty succ_if passes at once, whereas an empty fail_if is ruled out below, or each undecided
    // try would count as failure. Success is tested first and wins when both hold.
    const bool done = (outcome & enc->succ_if) == enc->succ_if;
    if (done || (outcome & skl_rushed)) {
        outcome |= skl_success;
        // A rush leaves the trap as it was: the text of the job done would not hold.
        if (done)
            say(enc->succ_s);
    } else if (enc->fail_if != 0 && (outcome & enc->fail_if) == enc->fail_if) {
        outcome |= skl_failure;
        say(enc->fail_s);
    }
}
