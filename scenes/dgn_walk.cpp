// Walking a dungeon layer: the steps of a walk, the detections, the fights and the skill attempts.
#include "scenes/dgn_walk.h"

#include <algorithm>
#include <vector>

#include "app/clock.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/resolve/btl_roll.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_runner.h"
#include "gui/log.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "rules/enc_scripted.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "scenes/adv_time.h"
#include "scenes/dgn_site.h"
#include "scenes/dgn_trace.h"
#include "scenes/scn_opts.h"
#include "scenes/skl_op.h"
#include "scenes/token_ani.h"
#include "sheets/itm_card.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace {

// Pauses, slides, fights and dialogs run while dgn_walk_to is still on the stack; this flag turns
// away a second walk started meanwhile.
bool dgnw_moving = false;
pt_t dgnw_ofs{0, 0};       // the marker's offset while it slides
int32_t dgnw_ani_skl = 0;  // the skill shown during a discovery pause
int32_t dgnw_ani_pct = 0;  // how far that pause has run

int32_t dgnw_site_lv()
{
    // The level is at least 1, also without a current site, so the DC formulas and the trap and
    // encounter draws get no zero or negative level.
    const wsite_t* s = cur_site();
    return s ? std::max(s->level, 1) : 1;
}

void dgnw_pause(int32_t ms) { dgn_walk_pause(ms); }

// A discovery pause: the skill's icon and a bar over the marker while frames run for ms.
void dgnw_skill_pause(int32_t skl, int32_t ms)
{
    // The skill must be set before the pause, because dgn_walk_pause picks its progress-bar branch
    // by it, and cleared afterwards so that ordinary pauses show no icon.
    dgnw_ani_skl = skl;
    dgnw_ani_pct = 0;
    dgn_walk_pause(ms);
    dgnw_ani_skl = 0;
    dgnw_ani_pct = 0;
}

// Feedback of a finding: sound, a notice over the party and a log line.
void dgnw_tell(const char* snd, const char16_t* notice, const Str& line)
{
    ui_play_snd(snd, 0);
    scene_notice(get_text(notice).n, 0);
    log_add(line);
}

// The check text of the party's best in a skill taking 10 or 20 against a DC: the best member's
// small face, then the check's line.
bool dgnw_check(int32_t skl, int32_t take, int32_t dc, Str& text)
{
    // When nobody has a usable total the check fails without a roll, and the text is just the
    // skill's name.
    const int32_t b = dgn_walk_best_skill(skl);
    if (b == pty_no_skl) {
        text = get_text(skl_get(skl).n).n;
        return false;
    }
    Str line;
    const bool ok = take_chk(take, skl_get(skl).n, b, dc, line);
    text = mk_actor_face(16);
    text += line;
    return ok;
}

// A draw of -amp..amp ("_dc_amp").
int32_t dgnw_amp()
{
    // An amplitude of 2 gives crt_rand() % 5 - 2, so -2 to 2. An amplitude of 0 gives 0 but still
    // takes one number from the sequence.
    const int32_t amp = std::max(rc::dc_amp, 0);
    return crt_rand() % (2 * amp + 1) - amp;
}

// Monsters' detection: the room becomes noticed (true) or unknown.
bool dgnw_detect_monsters(dgn_room_t& r)
{
    // Only the animation is optional; the travel time below is spent either way.
    if (show_skl_anis)
        dgnw_skill_pause(dgn_skl_spot, 1000);
    advance_travel_time(dgn_detect_s);
    // A room without monsters keeps this huge DC, so its check fails and it is reported as
    // unknown. The player therefore cannot tell an empty room from one whose monsters went
    // unnoticed.
    int32_t dc = 1000000000;
    if (r.kind & dgn_monsters) {
        const dgn_draw_t draw(dgn_room_seed(r, dgn_skl_spot));
        const int32_t lv = dgnw_site_lv();
        // At level 10 this is 10 + 2 + 9 = 21 before the amplitude, at level 1 it is 10. The
        // room's seed fixes the amplitude, so the DC does not change between visits.
        dc = std::max(5, lv + lv / 5 + 9 + dgnw_amp());
    }
    Str chk;
    if (dgnw_check(dgn_skl_spot, 20, dc, chk)) {
        r.state = (r.state & ~dgs_unknown) | dgs_noticed;
        dgnw_tell("dgn_monsters_found", u"monsters_found",
                  str_fmt(u"<ico=dgn/monsters> %s %s", chk, get_text(u"monsters_found").n));
        return true;
    }
    // Noticed and unknown exclude each other here, and either one tells dgn_walk_to that the room
    // has had its detection.
    r.state = (r.state & ~dgs_noticed) | dgs_unknown;
    dgnw_tell("dgn_room_unknown", u"room_unknown",
              str_fmt(u"<ico=dgn/room_unknown> %s%s%s", get_text(u"room_unknown").n, get_text(u"s_secret_rolls_2").n,
                      Str(u". ")));
    return false;
}

// Chest detection: found (true) or a suspicious place.
bool dgnw_detect_chest(dgn_room_t& r)
{
    int32_t dc = 0;
    {
        const dgn_draw_t draw(dgn_room_seed(r, dgn_skl_search));
        const int32_t lv = dgnw_site_lv();
        // Level 10 gives 10 + 2 - 1 = 11 before the amplitude, ten less than for monsters, as this
        // check takes 10 instead of 20.
        dc = std::max(5, lv + lv / 5 - 1 + dgnw_amp());
    }
    Str chk;
    if (dgnw_check(dgn_skl_search, 10, dc, chk)) {
        r.state = (r.state & ~dgs_unknown) | dgs_noticed;
        dgnw_tell("dgn_chest_found", u"chest_found", str_fmt(u"<ico=dgn/chest> %s %s", chk, get_text(u"chest_found").n));
        return true;
    }
    // Neither noticed nor unknown is set, so a later walk into this room checks for the chest
    // again, against the same DC.
    r.state |= dgs_suspicious;
    dgnw_tell("dgn_suspicious_found", u"suspicious_place", str_fmt(u"<ico=dgn/suspicious_place> %s", chk));
    return false;
}

int32_t dgnw_attempt(const skl_req_t& req, const dgn_room_t& r)
{
    // The attempt's own draws run from the room's seed, so retrying the same trap gives the same
    // rolls until the modifier changes.
    const dgn_draw_t draw(dgn_room_seed(r, retrap_seed_mod));
    return dgn_walk_attempt(req);
}

// A trap's attempt; its outcome bits.
int32_t dgnw_trap(dgn_room_t& r)
{
    itm2_t trap;
    {
        const dgn_draw_t draw(dgn_room_seed(r, 0));
        trap = rnd_trap(dgnw_site_lv());
    }
    skl_req_t req;
    req.enc = dgn_enc_trap;
    // Once the trap has been found, the attempt opens directly as a disarm; before that the
    // operation is left at 0.
    req.op = (r.state & dgs_trap_known) ? fid::skl_op_op_disarm : 0;
    req.lv = dgnw_site_lv();
    req.pty_n = month_pty_size;
    req.rwd_pct = dgn_rwd_pct();
    // The request only points at the local trap, which has to stay alive until the attempt below
    // returns.
    req.itm = &trap;
    const int32_t out = dgnw_attempt(req, r);
    // The outcome is kept in the room's state: a found trap changes the next attempt's operation,
    // and a disarmed or triggered one gets no further attempt.
    if (out & skl_found)
        r.state |= dgs_trap_known;
    if (out & skl_disarmed)
        r.state |= dgs_disarmed;
    if (out & skl_trap_off)
        r.state |= dgs_triggered;
    return out;
}

void dgnw_chest(dgn_room_t& r)
{
    skl_req_t req;
    req.enc = dgn_enc_chest;
    {
        const dgn_draw_t draw(dgn_room_seed(r, 0));
        // The lock's DC comes from the room's seed, so leaving and coming back does not draw an
        // easier one. Without success the chest stays unlooted and can be tried again.
        req.dc = rd_dc(dgnw_site_lv());
    }
    req.lv = dgnw_site_lv();
    req.pty_n = month_pty_size;
    req.rwd_pct = dgn_rwd_pct();
    if (dgnw_attempt(req, r) & skl_success)
        r.state |= dgs_looted;
}

// A room's fight; true when won.
bool dgnw_fight(dgn_room_t& r)
{
    const enc_spec_t spec = dgn_room_enc(r);
    btl_map_req_t req;
    btl_map_req_init(req, dgn_btl_tpl, dgn_btl_flags);
    const int32_t res = dgn_walk_fight(spec, req);
    dgn_trace_result(res);
    // Result 2 is the only one taken as a win; every other code leaves the monsters in place.
    if (res == 2) {
        r.state |= dgs_defeated;
        return true;
    }
    // After a fight that was not won the monsters are known, so the next walk here skips detection
    // and goes straight to the fight.
    r.state = (r.state & ~dgs_unknown) | dgs_noticed;
    return false;
}

// The party can go on: someone is still standing (a rush or a fight may leave nobody).
bool dgnw_party_up() { return plyr_pty().any_alive(); }

}  // namespace

dgn_walk_hooks_t& dgn_walk_hooks()
{
    static dgn_walk_hooks_t h;
    return h;
}

int32_t dgn_walk_fight(const enc_spec_t& spec, const btl_map_req_t& req)
{
    const auto& f = dgn_walk_hooks().fight;
    return f ? f(spec, req) : btl_run(spec, &req, dgn_btl_src, 0);
}

int32_t dgn_walk_best_skill(int32_t skl)
{
    const auto& f = dgn_walk_hooks().best_skill;
    return f ? f(skl) : pty_best_skl(skl);
}

int32_t dgn_walk_attempt(const skl_req_t& req)
{
    const auto& f = dgn_walk_hooks().attempt;
    return f ? f(req) : skl_op_run(req);
}

void dgn_walk_pause(int32_t ms)
{
    if (const auto& f = dgn_walk_hooks().pause) {
        f(ms);
    } else if (dgnw_ani_skl == 0) {
        run_loop_for(ms);
    } else {
        // A discovery pause: its bar follows the time run.
        const uint32_t start = tick_count();
        run_loop([start, ms] {
            const int64_t t = static_cast<int64_t>(tick_count() - start);
            // After 250 of 1000 ms the bar stands at 25. The cap holds it at 100 when the last
            // frame runs over, and the lower bound of 1 prevents a division by zero.
            dgnw_ani_pct = static_cast<int32_t>(std::min<int64_t>(100, t * 100 / std::max(ms, 1)));
            return t < ms;
        });
    }
}

bool dgn_moving() { return dgnw_moving; }

int32_t dgn_rwd_pct() { return loc_lyr <= 1 ? 100 : loc_lyr * 100; }

enc_spec_t dgn_room_enc(const dgn_room_t& r)
{
    enc_spec_t spec;
    const wsite_t* s = cur_site();
    if (!s)
        return spec;
    // The seed covers everything built below, so a room gives the same encounter each time it is
    // asked for, provided that the level, party size and monster list are unchanged.
    const dgn_draw_t draw(dgn_room_seed(r, 0));
    const int32_t lv = dgnw_site_lv();
    const bool boss = (r.kind & dgn_boss) != 0;
    btl_map_req_t unused;
    // A scripted boss is tried first; when none is named or it cannot be filled, the room falls
    // through to a generated group with a boss template.
    if (boss && !s->dgn_mon.boss.empty() && enc_fill_scripted(spec, unused, s->dgn_mon.boss, lv, month_pty_size)) {
        spec.diff = 2;
        return spec;
    }
    const int32_t tpl = boss ? enc_boss_tpl(lv) : 0;
    if (s->dgn_mon.mobs.empty()) {
        // No monster list: the standard groups.
        enc_build_grps(spec, lv, month_pty_size, 2, tpl, 0);
    } else {
        mon_grp_req_t req;
        req.L = lv;
        req.n = month_pty_size;
        req.tpl = tpl;
        req.flags = s->dgn_mon.mob_flags;
        req.cands = s->dgn_mon.mobs;
        enc_build(spec, req);
    }
    spec.pct = dgn_rwd_pct();
    if (boss)
        spec.flags |= 1u;
    return spec;
}

void dgn_move_token(pt_t to)
{
    // With no cell yet, or when already there, the token is placed without a slide. loc_pt changes
    // only after the slide, so until then the party still counts as standing on the old cell.
    if (loc_pt != pt_none && loc_pt != to)
        token_move_ani(dgnw_ofs, loc_pt, to, spd_ani_lv, dgn_tile_px, 0);
    loc_pt = to;
    dgnw_pause(100);
}

pt_t dgn_token_ofs() { return dgnw_ofs; }
int32_t dgn_ani_skl() { return dgnw_ani_skl; }
int32_t dgn_ani_pct() { return dgnw_ani_pct; }

int32_t dgn_walk_to(pt_t target)
{
    dgn_map_t& map = dgn_cur_map();
    std::vector<pt_t> steps;
    // A result of 0 does not tell a refused walk from one that was stopped early or crossed only
    // explored rooms.
    if (dgnw_moving || loc_pt == pt_none || !map.find_path(loc_pt, target, steps))
        return 0;
    // Every way out of the loop below is a break, so the flag is cleared after it; a return from
    // inside would leave walking blocked for good.
    dgnw_moving = true;
    int32_t newly = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const pt_t step = steps[i];
        dgn_room_t* r = map.room_at(step);
        if (!r)
            continue;
        // Remembered before the step, because the chest test at the end needs to know whether this
        // was a first visit, after the room has been revealed.
        const bool was_explored = (r->state & dgs_explored) != 0;
        if ((r->kind & dgn_room) && !was_explored) {
            // Detection happens once. If the walk stops on its result, the mark remains, and the
            // next walk into the room goes on to the fight.
            if (!(r->state & (dgs_noticed | dgs_unknown))) {
                const bool seen = dgnw_detect_monsters(*r);
                if ((seen && stop_on_monsters_found) || (!seen && stop_on_room_unknown))
                    break;
            }
            if (r->kind & dgn_monsters) {
                // The fight comes whether or not the monsters were noticed. It is settled before
                // the token moves, so a lost one leaves the party on the previous cell.
                if (!dgnw_fight(*r) || !dgnw_party_up())
                    break;
            }
            ++newly;
        }
        if ((r->kind & dgn_chest) && !(r->state & (dgs_noticed | dgs_unknown))) {
            if (dgnw_detect_chest(*r) && stop_on_chest_found)
                break;
        }
        if (r->kind & dgn_trap) {
            // A trap needs no skill check to be noticed: the first approach always marks it as
            // suspicious, and the attempt below does the finding.
            if (!(r->state & (dgs_noticed | dgs_unknown))) {
                r->state = (r->state & ~dgs_unknown) | dgs_noticed;
                const Str& t = get_text(u"s_suspicious_found").n;
                dgnw_tell("dgn_suspicious_found", u"s_suspicious_found", str_fmt(u"<ico=dgn/trap> %s", t));
                if (stop_on_trap_found)
                    break;
            }
            if (!(r->state & (dgs_disarmed | dgs_triggered))) {
                const int32_t out = dgnw_trap(*r);
                // Only a rush carries on into the room. Disarming ends this walk too, but the next
                // one passes, since the disarmed mark skips the attempt.
                if (!(out & skl_rushed) || !dgnw_party_up())
                    break;
            }
        }
        dgn_move_token(step);
        map.reveal_room_at(step);
        ui_play_snd("dgn_mov", 0);
        advance_travel_time(dgn_step_s);
        // A noticed chest is offered on the first visit or when its room is the walk's last step,
        // so crossing an explored room on the way elsewhere opens no dialog. On a path of 3 steps,
        // i = 2 is the last.
        if ((r->kind & dgn_chest) && (r->state & dgs_noticed) && !(r->state & dgs_looted) &&
            (!was_explored || i + 1 == steps.size())) {
            dgnw_chest(*r);
            break;
        }
    }
    dgnw_moving = false;
    if (newly > 0) {
        // The job check and the cleared notice run only when this walk explored something new, so
        // walking about a finished layer does not repeat them.
        if (const auto& f = dgn_site_hooks().job_layer_cleared)
            f();
        if (dgn_lyr_cleared(map))
            scene_notice(get_text(u"s_lyr_clr").n, 0);
    }
    return newly;
}
