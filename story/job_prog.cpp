/*
 * Carries a job from the board through its progress to its end: handed in, expired, failed or
 * given up. A held job lives in two places, its record in job_st().job_map and its id in the
 * party's list, and both have to go together. Kills, cleared layers and surveys set jf_met on the
 * record; job_on_site then pays at the right site, while job_daily runs the deadline down. Loops
 * over held jobs walk a copy of the list and gather finished ids, which jobs_remove drops at the
 * end, so records stay readable while their texts are built. The hooks can stand in for dialogs
 * and random draws.
 */
#include "story/job_prog.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/log.h"
#include "maps/dgn_files.h"
#include "scenes/dgn_site.h"
#include "story/job_reveal.h"
#include "story/jobs.h"
#include "story/qst.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/save/u_adv_cfg.h"
#include "units/ui/u_itm_line.h"
#include "world/adv_state.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"
#include "world/wsite.h"

// Runs on across calls of job_escort_events and is not reset here; each 16th count is a chance of
// an ambush.
int32_t job_escort_count = 0;

// One shared set for the whole program, made on first use. A hook left empty means the normal
// behaviour.
job_hooks_t& job_hooks()
{
    static job_hooks_t h;
    return h;
}

// Draws for ambushes go through here, so a hook can fix their outcome.
int32_t job_draw()
{
    if (const auto& f = job_hooks().rnd)
        return f();
    return crt_rand();
}

bool job_confirm(const Str& text)
{
    if (const auto& f = job_hooks().confirm)
        return f(text);
    return z_cfm_box(text, box_default, 0);
}

namespace job_prog_cpp {

// Objective link flag of the reports: the monster's count after its name.
constexpr uint32_t obj_count = 0x10000000;
// Item line flags of a reward: the count when above 1.
constexpr uint32_t rwd_itm_flags = il_cnt_many;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// One line more: a line feed before every line but the first.
void add_line(Str& text, const Str& line)
{
    if (line.empty())
        return;
    if (!text.empty())
        text += u"\n";
    text += line;
}

// Held: the ids of the party's list, copied, since the steps change the list.
std::vector<int32_t> held() { return plyr_pty().jobs; }

// Counts of an item: its stack count, 0 when empty.
int32_t count_of(const itm2_t& it) { return it.count(); }

// Value of an item times its count.
double stack_value(const itm2_t& it) { return it.id == 0 ? 0.0 : it.value() * count_of(it); }

// Gold amounts held within the int32 range: far destinations at high levels pay beyond it.
int32_t hold_i32(double v)
{
    // Infinity becomes the int32 maximum; minus infinity and NaN become 0, since neither compares
    // above 0. The bounds below are tested before the cast because converting a double outside the
    // int32 range is undefined.
    if (!std::isfinite(v))
        return v > 0 ? INT32_MAX : 0;
    if (v >= double(INT32_MAX))
        return INT32_MAX;
    if (v <= double(INT32_MIN))
        return INT32_MIN;
    return int32_t(v);
}

bool confirm(const Str& text) { return job_confirm(text); }

Str kind_key(const job_rec_t& j) { return job_kinds_table(uint32_t(j.type)).k; }

// The job's own trace line: kind, id, and what happened.
void trace(const job_rec_t& j, const char16_t* what, const Str& more = Str())
{
    if (!job_trace_on())
        return;
    Str line = str_fmt(u"%s #%d %s src=%d dst=%d dur=%d cur=%d/%d pay=%d", Str(what), j.id, kind_key(j), j.src,
                       j.dst, j.dur, j.cur_v, j.max_v, j.pay);
    if (!more.empty()) {
        line += u" ";
        line += more;
    }
    job_trace(line);
}

// The relation of a site, 0 for none.
int32_t relation_of(int32_t site)
{
    const wsite_t* s = site_exact(site);
    return s ? s->relation : 0;
}

// Quest tracker raised.
void trk_raise() { ++qst_trk_dirty; }

// Remove one id from a list of ids.
void erase_id(std::vector<int32_t>& v, int32_t id) { std::erase(v, id); }

// The failure texts of an expired or lost job: the first for the notice, the second for the log.
void fail_texts(const job_rec_t& j, Str& first, Str& second, std::vector<int32_t>& removal)
{
    // The text comes first because rep_change appends its own lines to it. Each call asks for 2
    // reputation and 2 relation again, so repeated reminders cost again.
    first = str_fmt(tx(u"quest_failed_msg").c_str(), job_obj_text(j, obj_count));
    rep_change(-2, -2, j.src, first);
    second = Str();
    // The two goods jobs are kept out of the removal list: the party still owes goods or an
    // advance, and job_on_site needs the record to settle that at the offering town. Other kinds
    // end here.
    if (j.type == jt_send_good)
        second = str_fmt(tx(u"return_goods_msg").c_str(), site_link_by_id(j.src), 10);
    else if (j.type == jt_buy_good)
        second = str_fmt(tx(u"return_payment_msg").c_str(), site_link_by_id(j.src), 10);
    else
        removal.push_back(j.id);
}

void fail_show(const Str& first, const Str& second)
{
    ani_notify_text(first, job_col_red, job_notice_font, 0);
    log_add(first);
    if (!second.empty())
        log_add(second);
}

// Goods of a job into the goods store, whole count; other items into the bag, and when the bag is
// full into the bank, so that nothing handed over is lost.
void give_item(const itm2_t& it)
{
    if (it.id == 0)
        return;
    // The put may change the item, so a copy is handed over and the job's record stays whole for
    // later texts. Whatever is left in the copy goes on to the bank.
    itm2_t copy = it;
    if (pty_put_routed(copy, -1, 0) && copy.id == 0)
        return;
    if (copy.id != 0)
        pty_put_item(copy, -1, ppi_bank);
}

}  // namespace job_prog_cpp

// Appends to the text, each line after a line feed, so the caller puts its own first line in
// beforehand. A change of 0 adds nothing, and the relation line appears only when
// site_add_relation reports success.
void rep_change(int32_t rep, int32_t rel, int32_t site, Str& text)
{
    using namespace job_prog_cpp;
    if (rep != 0) {
        pty_add_reputation(rep);
        text += u"\n";
        text += str_fmt(tx(u"add_reputation_msg").c_str(), rep);
    }
    if (rel != 0 && site_add_relation(rel, site)) {
        text += u"\n";
        text += str_fmt(tx(u"add_relation_msg").c_str(), site_link_by_id(site), rel);
    }
}

bool rep_gain_chance() { return rep_chance(); }

bool rel_gain_chance(int32_t relation) { return chance_by_size(relation); }

// Rates outside 1 to 6 are held to the nearest end. Rate 1 gives 0, which turns ambushes off; rate
// 4 gives 25.
int32_t job_ambush_pct(int32_t rate)
{
    static constexpr int32_t pct[6] = {0, 5, 10, 25, 50, 75};
    return pct[std::clamp(rate, 1, 6) - 1];
}

double job_goods_value2(const job_rec_t& job) { return 2.0 * job_prog_cpp::stack_value(job.itm); }

// Half the pay, half the value of a reward item, and what the party was handed: the advance of a
// purchase, or twice the goods' value when a delivery's goods are no longer complete. Pay 301 and
// an item worth 25 give 150 + 12.5, cut to 162.
int32_t job_abort_penalty(const job_rec_t& job)
{
    using namespace job_prog_cpp;
    double p = double(job.pay / 2);
    if (job.pay_itm.id != 0)
        p = std::trunc(stack_value(job.pay_itm) * 0.5 + p);
    if (job.type == jt_buy_good)
        p += stack_value(job.itm);
    else if (job.type == jt_send_good && goods_count_kind(job.itm) < count_of(job.itm))
        p += job_goods_value2(job);
    return hold_i32(p);
}

// The ids must not be the party's own list, which shrinks inside the loop. Pointers to the removed
// records are dead afterwards. An empty list still refreshes the tracker.
void jobs_remove(const std::vector<int32_t>& ids)
{
    using namespace job_prog_cpp;
    for (int32_t id : ids) {
        erase_id(plyr_pty().jobs, id);
        job_st().job_map.erase(id);
    }
    trk_raise();
}

// False when the job is unknown, already taken or too heavy, and in those cases nothing has been
// changed. The limit on held jobs is not tested here but in job_take_selected.
bool job_accept(int32_t id)
{
    using namespace job_prog_cpp;
    job_rec_t* j = job_find(id);
    if (!j || job_is_taken(id))
        return false;
    const job_t& kind = job_kinds_table(uint32_t(j->type));
    Str text = str_fmt(u"<ico32=ico/%s> %s", kind.k, mk_c_hilite(kind.n.c_str()));
    const int32_t n = count_of(j->itm);
    if (j->type == jt_send_good) {
        party_load();
        const pty_load_t& l = pty_load();
        // Tested for the whole stack before any of it is handed over. With a load of 90, a
        // capacity of 100 and three goods of weight 4 the sum is 102 and the job is refused;
        // exactly 100 would pass.
        if (double(l.load) + j->itm.weight() * n > double(l.cap)) {
            ani_notify_text(tx(u"overloaded"), job_col_red, job_notice_font, 0);
            trace(*j, u"refused", Str(u"overloaded"));
            return false;
        }
        give_item(j->itm);
        add_line(text, str_fmt(tx(u"received_goods_msg").c_str(), j->itm.disp_name()));
    } else if (j->type == jt_buy_good) {
        // The party gets the goods' value in advance to buy them with. That is why giving up or
        // expiring asks for the same sum back.
        const double v = stack_value(j->itm);
        pty_gold_add(v);
        add_line(text, str_fmt(tx(u"received_payment_msg").c_str(), gold_text(v)));
    }
    const wsite_t* src = site_exact(j->src);
    // The monsters to kill are placed from the offering town's cell, a boss on the job's own cell.
    // Both carry the job id, which job_kill_counted matches.
    if (j->type == jt_kill_mons && src)
        wld_pty_spawn_kills(id, j->max_v, {src->x, src->y});
    else if (j->type == jt_kill_boss && j->dst_x >= 0 && j->dst_y >= 0)
        wld_pty_spawn_boss(id, j->mon, {j->dst_x, j->dst_y});
    // Only an unexplored destination is revealed and mentioned. Jobs aimed at a bare cell have no
    // site here and skip this.
    if (const wsite_t* d = site_exact(j->dst); d && !wld_map().is_explored(d->x, d->y)) {
        if (world_kind == wk_generated) {
            job_reveal_site(d->id, false);
        } else {
            // The longer side of the site sets the radius, at least 1: a site of 3 by 2 cells is
            // explored with 3.
            const rect_t r = site_rect(*d);
            wld_explore_around({d->x, d->y}, std::max({r.w, r.h, 1}));
        }
        add_line(text, str_fmt(tx(u"received_location_msg").c_str(), site_label(*d)));
    }
    ui_notify(text, job_col_white, job_notice_font, 1);
    // Takes the offer off the board of the current site; the record itself stays, as it is now the
    // held job.
    if (wsite_t* here = cur_site())
        erase_id(here->jobs, id);
    plyr_pty().jobs.push_back(id);
    // Each offering town is listed once, however many of its jobs are taken.
    auto& towns = fix_job_towns();
    if (std::find(towns.begin(), towns.end(), j->src) == towns.end())
        towns.push_back(j->src);
    trk_raise();
    trace(*j, u"taken");
    return true;
}

bool job_take_selected(int32_t id)
{
    // Tested before the question, so the player is not asked about a job that cannot be taken.
    if (id == 0 || !job_exists(id) || jobs_taken_count() >= jobs_max())
        return false;
    if (!job_prog_cpp::confirm(get_text(u"take_quest_cfm").n))
        return false;
    return job_accept(id);
}

// The party's qst is the id of the job it was placed for; 0 belongs to none. With max_v 4 the
// fourth kill sets jf_met, and later kills no longer count because a met job is skipped.
void job_kill_counted(const wld_pty_t& p)
{
    using namespace job_prog_cpp;
    if (p.qst == 0)
        return;
    for (int32_t id : held()) {
        job_rec_t* j = job_find(id);
        if (!j || id != p.qst || (j->flags & (jf_done | jf_failed | jf_aborted | jf_met)))
            continue;
        ++j->cur_v;
        if (j->cur_v >= j->max_v) {
            j->flags |= jf_met;
            trace(*j, u"met");
        } else {
            trace(*j, u"kill");
        }
        ui_notify(job_obj_line(*j), job_col_green, job_notice_font, 3);
        trk_raise();
    }
}

void job_layer_cleared()
{
    using namespace job_prog_cpp;
    const wsite_t* s = cur_site();
    if (!s)
        return;
    for (int32_t id : held()) {
        job_rec_t* j = job_find(id);
        if (!j || j->type != jt_kill_all || j->dst != s->id || (j->flags & (jf_done | jf_failed | jf_aborted | jf_met)))
            continue;
        // The answer concerns the current map and would be the same for the other jobs, so the
        // search ends here.
        if (!dgn_lyr_cleared(dgn_cur_map()))
            return;
        // For this kind cur_v is a set of bits, one per layer, not a count. Clearing a layer again
        // sets the same bit; layers 1 and 3 give 2 + 8 = 10, which popcount reads as 2 layers.
        j->cur_v |= int32_t(1u << (uint32_t(loc_lyr) % 32u));
        ui_notify(tx(u"lyr_mobs_clr"), job_col_red, job_notice_font, 3);
        // The dungeon's own number of monster layers counts when it is above 0, else the number of
        // layers of the site.
        const int32_t lyrs = s->dgn_mon.lyrs > 0 ? s->dgn_mon.lyrs : dgn_layer_count(*s);
        if (std::popcount(uint32_t(j->cur_v)) >= lyrs) {
            j->flags |= jf_met;
            ui_notify(tx(u"dgn_mobs_clr"), job_col_red, job_notice_font, 3);
            trace(*j, u"met");
        }
        trk_raise();
    }
}

// Pays nothing yet: the job stays held, and jf_met lets job_on_site finish it at the offering town
// if its kind has jk_ret.
void job_survey_done(job_rec_t& job)
{
    using namespace job_prog_cpp;
    job.flags |= jf_met;
    const Str text = str_fmt(tx(u"ret_for_pay").c_str(), site_link_by_id(job.src));
    log_add(str_fmt(u"<c=ty>%s:</c> %s", tx(u"survey_done"), text));
    job_report(str_fmt(u"<m><ico128=ico/qst_price_survey uh>\n\n<h3 c=ty hr=c>%s</h3>%s</m>", tx(u"survey_done"), text),
           tx(u"survey_done"));
    trace(job, u"met");
}

void job_report(const Str& text, const Str& caption)
{
    if (const auto& f = job_hooks().report) {
        f(text, caption);
        return;
    }
    z_msg2_box(text, caption, 0, box_auto_size, 512, nullptr, nullptr);
}

// Pays and reports but does not take the job off the list. The caller must add the id to its
// removal, or the next visit could pay again.
void job_done(job_rec_t& job)
{
    using namespace job_prog_cpp;
    job.flags |= jf_done;
    ++job_st().done;
    const Str obj = job_obj_text(job, obj_count);
    const Str log_line = str_fmt(u"<c=ty>%s:</c> %s", tx(u"qst_done"), obj);
    const Str head = str_fmt(u"<m><ico128=misc/qst_done uh>\n\n<c=ty f=b8>%s</c>\n\n%s\n\n<h3 c=ty hr=c>%s</h3>",
                             tx(u"qst_done"), obj, tx(u"rewards"));
    // Every member gets the whole value of the party's level, not a share of it.
    const int32_t xp = std::max(xp_base(plyr_pty().lv()), 1);
    share_xp(xp, 1);
    Str lines = str_fmt(u"\n<c=fc_gg>%+d</c> <ico=ico/xp>/%s", xp, tx(u"per_u"));
    double gold = double(job.pay);
    // The player paid for the weapons himself, so their value is added to the pay: pay 200 and two
    // weapons worth 30 give 260.
    if (job.type == jt_buy_item)
        gold += stack_value(job.itm);
    // The sum can be 0 when the board put an item in place of the gold; then no gold line is
    // shown.
    if (gold != 0) {
        pty_gold_add(gold);
        lines += u"\n";
        lines += str_fmt(tx(u"s_got_itm_f_").c_str(), gold_text(gold));
    }
    if (job.pay_itm.id != 0) {
        give_item(job.pay_itm);
        lines += u"\n";
        lines += str_fmt(tx(u"s_got_itm_f_").c_str(), mk_itm_line(job.pay_itm, rwd_itm_flags));
    }
    const int32_t rep = rep_gain_chance() ? 1 : 0;
    const int32_t rel = rel_gain_chance(relation_of(job.src)) ? 1 : 0;
    rep_change(rep, rel, job.src, lines);
    // The log and the report share the reward lines but open differently. Only the report has the
    // outer mark-up, opened in head and closed after the lines.
    Str logged = log_line;
    logged += lines;
    log_add(logged);
    trace(job, u"done", str_fmt(u"xp=%d gold=%s", xp, str_fmt(u"%.2f", gold)));
    Str shown = head;
    shown += lines;
    shown += u"</m>";
    job_report(shown, tx(u"qst_done"));
    game_cmd_post(gcmd_job_done);
}

// Called with the site the party is at. Before the deadline it hands in or completes jobs; after
// it, only the offering town matters, where goods or an advance are returned.
void job_on_site(wsite_t& s)
{
    using namespace job_prog_cpp;
    std::vector<int32_t> removal;
    for (int32_t id : held()) {
        job_rec_t* j = job_find(id);
        if (!j) {
            // Erasing at once does not disturb the loop, which walks a copy of the list.
            erase_id(plyr_pty().jobs, id);
            continue;
        }
        Str text;
        if (j->dur > 0) {
            bool done = false;
            // A job aimed at a bare cell must not count as having reached a site.
            const bool no_cell = j->dst_x < 0 && j->dst_y < 0;
            if (s.id == j->dst && no_cell) {
                if (j->type == jt_price_survey && !(j->flags & jf_met))
                    job_survey_done(*j);
                else if (j->type == jt_send_mail || j->type == jt_escort_npc || j->type == jt_escort_caravan)
                    done = true;
                else if (j->type == jt_send_good)
                    done = goods_take(j->itm, count_of(j->itm));
            } else if (s.id == j->src) {
                // The goods are taken as part of the test: done stays false when goods_take
                // refuses, and the job waits for another visit.
                if (j->type == jt_buy_good)
                    done = goods_take(j->itm, count_of(j->itm));
                else if (j->type == jt_buy_item)
                    done = pty_take_kind(j->itm, count_of(j->itm), pcnt_bag);
                else if ((j->flags & jf_met) && (job_kinds_table(uint32_t(j->type)).kind_flags & jk_ret))
                    done = true;
            }
            if (done) {
                job_done(*j);
                removal.push_back(id);
            }
        } else if (s.id == j->src) {
            if (j->type == jt_send_good) {
                // The goods themselves are tried first, then twice their value in gold. If neither
                // works, text stays empty and the job remains held.
                if (goods_take(j->itm, count_of(j->itm)))
                    text = str_fmt(tx(u"returned_goods_msg").c_str(), site_link_by_id(j->src));
                else if (pty_gold_pay(job_goods_value2(*j)))
                    text = str_fmt(tx(u"returned_payment_msg").c_str(), site_link_by_id(j->src));
            } else if (j->type == jt_buy_good) {
                if (pty_gold_pay(stack_value(j->itm)))
                    text = str_fmt(tx(u"returned_payment_msg").c_str(), site_link_by_id(j->src));
            }
            // A text is the sign that the debt was settled, so only then is the job removed.
            if (!text.empty()) {
                removal.push_back(id);
                trace(*j, u"returned");
            }
        }
        if (!text.empty()) {
            log_add(text);
            job_report(text, tx(u"quest_report"));
        }
    }
    jobs_remove(removal);
}

// Marks and reports the failure but leaves the removal to the caller, so it can be used inside a
// loop. An unknown id does nothing.
void job_fail(int32_t id, std::vector<int32_t>& removal)
{
    using namespace job_prog_cpp;
    job_rec_t* j = job_find(id);
    if (!j)
        return;
    j->flags |= jf_failed;
    ++job_st().failed;
    Str first, second;
    fail_texts(*j, first, second, removal);
    fail_show(first, second);
    trace(*j, u"failed");
}

void job_fail_remove(int32_t id)
{
    // Goods jobs are not added to this list by fail_texts, so they stay held even here.
    std::vector<int32_t> removal;
    job_fail(id, removal);
    jobs_remove(removal);
}

void job_daily()
{
    using namespace job_prog_cpp;
    std::vector<int32_t> removal;
    for (int32_t id : held()) {
        job_rec_t* j = job_find(id);
        if (!j) {
            removal.push_back(id);
            continue;
        }
        // Counting on below 0 stops at the int32 floor rather than wrapping to a fresh deadline.
        if (j->dur > INT32_MIN)
            --j->dur;
        // Exactly 0 is passed once, so an expired job counts as failed a single time although its
        // reminders go on.
        if (j->dur == 0) {
            j->flags |= jf_failed;
            ++job_st().failed;
        }
        // Goods jobs stay held with the deadline running below 0 and are reminded at -10, -20 and
        // so on, each time with a new loss of reputation and relation.
        if (j->dur == 0 || (j->dur < 0 && j->dur % 10 == 0)) {
            Str first, second;
            fail_texts(*j, first, second, removal);
            fail_show(first, second);
            trace(*j, u"expired");
        }
    }
    jobs_remove(removal);
}

// True only when the job was really given up; a refused question or too little gold leaves it
// held.
bool job_abort(int32_t id)
{
    using namespace job_prog_cpp;
    job_rec_t* j = job_find(id);
    if (!j || !job_is_taken(id))
        return false;
    // Worked out before the goods are taken below. Done after, a complete delivery would look as
    // if its goods were missing and cost twice their value more.
    const int32_t p = job_abort_penalty(*j);
    if (!confirm(str_fmt(tx(u"del_qst_cfm").c_str(), gold_text(p))))
        return false;
    Str text;
    bool given_up = false;
    // Tested before goods or gold move, so a party that cannot pay loses nothing.
    if (double(p) > plyr_pty().gold) {
        text = tx(u"s_lack_gp_");
    } else {
        if (j->type == jt_send_good && goods_take(j->itm, count_of(j->itm)))
            add_line(text, str_fmt(tx(u"del_qst_ret_goods").c_str(), j->itm.disp_name()));
        pty_gold_add(-double(p));
        add_line(text, str_fmt(tx(u"del_qst_pay_msg").c_str(), gold_text(p)));
        rep_change(-1, -1, j->src, text);
        erase_id(plyr_pty().jobs, id);
        j->flags |= jf_aborted;
        ++job_st().aborted;
        trace(*j, u"aborted", str_fmt(u"penalty=%d", p));
        // The last use of the record is the trace above; j is dead from here on.
        job_st().job_map.erase(id);
        trk_raise();
        given_up = true;
    }
    ui_notify(text, job_col_white, job_notice_font, 1);
    return given_up;
}

void job_escort_events()
{
    if (plyr_pty().jobs.empty() || scene_kind != 1)
        return;
    ++job_escort_count;
    if (job_escort_count % 16 != 0)
        return;
    const int32_t c = job_ambush_pct(qst_mob_rate);
    if (c == 0)
        return;
    // A shuffled copy gives each escort a chance to be tried first and leaves the player's own
    // order alone. Entry i swaps with one of 0 to i.
    std::vector<int32_t> order = plyr_pty().jobs;
    for (size_t i = 1; i < order.size(); ++i)
        std::swap(order[i], order[size_t(job_draw()) % (i + 1)]);
    for (int32_t id : order) {
        const job_rec_t* j = job_find(id);
        if (!j || (j->type != jt_escort_npc && j->type != jt_escort_caravan))
            continue;
        // Each escort has its own draw until one hits: at 25 percent, two escorts give about 44
        // percent for an ambush. The return keeps it to one ambush per event.
        if (c >= 100 || job_draw() % 100 < c) {
            job_escort_ambush(id);
            return;
        }
    }
}
