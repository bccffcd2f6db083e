/*
 * Carries out one repetition of the job in cft_cur and books its outcome on the party. run_craft
 * rolls the standard check, then at most one more for material or masterwork, and hands success
 * and half loss to finish_craft. That function changes the items, ingredients and gold, and fills
 * the list of produced copies that run_craft then announces. Hours pass last, after success and
 * failure alike. The job must be evaluated beforehand, since its work recipe, result, fee and
 * hours are used as they stand.
 */
#include "business/cft_run.h"

#include <algorithm>

#include "app/ani.h"
#include "app/sound.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "gui/log.h"
#include "items/imat.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/skl.h"
#include "scenes/adv_time.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_skl.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"

namespace cft_run_cpp {

constexpr uint32_t cft_col_ok = 0xFF66EE99;
constexpr uint32_t cft_col_bad = 0xFFEE3366;
constexpr int32_t cft_font = 19;

Str cft_item_line(const itm2_t& it) { return mk_itm_line(it, ila_ico24 | il_cnt_many); }

// A crafting notice: floating and logged with cft_scrn_text, else only logged.
void cft_notice(const Str& text, uint32_t colour)
{
    ui_notify(text, colour, cft_font, cft_scrn_text ? 3 : 2);
}

void cft_log_check_kind(const char16_t* kind)
{
    log_nl();
    log_add(str_fmt(get_text(u"s_cfting_").n.c_str(), get_text(kind).n));
}

// Gives a copy of it to the party and to produced.
void cft_give(itm2_t it, std::vector<itm2_t>& produced)
{
    if (it.id == 0)
        return;
    // Cleared first, so neither the produced copy nor the item handed to the party points at an
    // owner.
    it.owner = nullptr;
    produced.push_back(it);
    pty_put_item(it, it.count(), 0);
}

}  // namespace cft_run_cpp

void finish_craft(cft_job_t& job, bool success, bool half, std::vector<itm2_t>& produced)
{
    using namespace cft_run_cpp;
    const cft_recipe_t& w = job.work;
    // A source with id 0 counts as missing, which skips the branches that change or reduce it.
    itm2_t* src = job.source && job.source->id != 0 ? job.source : nullptr;
    if (success && w.kind == cft_kind_make) {
        cft_give(job.result, produced);
    } else if (success && w.kind == cft_kind_change && src) {
        // Slots are rolled on a copy, so job.result stays unrolled and a later repeat can roll its
        // own.
        itm2_t res = job.result;
        if (res.has_ie_to_roll())
            res.fill_ies();
        // A craft that uses the whole stack overwrites the source in place and keeps its owner,
        // whose values are then recalculated. Otherwise the stack is split: with 20 pieces and n
        // 5, 15 stay unchanged and the result goes to the party separately.
        if (src->count() == w.n) {
            unit_t* wearer = src->owner;
            *src = res;
            src->owner = wearer;
            produced.push_back(res);
            if (wearer)
                wearer->recalc();
        } else {
            src->add_count(-w.n);
            cft_give(res, produced);
        }
    } else if (success && src) {
        src->add_count(-w.n);
        cft_give(job.result, produced);
        if (w.out2 > 0) {
            const int32_t c = job.result.count();
            // An empty main result still draws from 1..1.
            const int32_t n = c <= 1 ? 1 : 1 + rnd() % c;
            itm2_t second;
            second.set(w.out2, n);
            cft_give(second, produced);
        }
    } else if (!success && w.kind == cft_kind_take_apart && src) {
        src->add_count(-1);
    }
    for (const cft_ing_t& g : w.ings) {
        if (item_template(g.id).t == 34)
            continue;
        // Half loss rounds down but takes at least one piece: 5 becomes 2, and 1 stays 1.
        pty_take_id(g.id, half ? std::max(1, g.n / 2) : g.n, cft_places);
    }
    if (job.fee > 0)
        pty_gold_add(-(half ? job.fee / 2 : job.fee));
}

cft_outcome_t run_craft(int32_t i, int32_t r)
{
    using namespace cft_run_cpp;
    cft_job_t& job = cft_cur;
    const cft_recipe_t& w = job.work;
    const bool take_apart = w.kind == cft_kind_take_apart;
    cft_outcome_t out;
    log_add(str_fmt(get_text(take_apart ? u"s_uncft_i" : u"s_cft_i").n.c_str(),
                    cft_item_line(take_apart && job.source ? *job.source : job.result), i + 1, r));
    const bool two = job.mat != 0 || (job.flags & itm_f_mw);
    if (two)
        cft_log_check_kind(u"s_dc_std");
    out.ok = pty_skl_chk(job.skill, w.dc, 0, w.flags);
    // Read straight after each check, because the next one replaces it; out.margin therefore ends
    // as that of the last check rolled.
    out.margin = pty_chk_margin;
    out.checks = 1;
    // Material takes precedence over masterwork, so a job with both still rolls one extra check.
    if (out.ok && job.mat != 0) {
        cft_log_check_kind(mat_is_special(job.mat) ? u"s_dc_mm" : u"s_dc_sm");
        out.ok = pty_skl_chk(job.skill, mat_is_special(job.mat) ? 25 : 20, 0, w.flags);
        out.margin = pty_chk_margin;
        ++out.checks;
    } else if (out.ok && (job.flags & itm_f_mw)) {
        cft_log_check_kind(u"s_dc_mw");
        out.ok = pty_skl_chk(job.skill, 20, 0, w.flags);
        out.margin = pty_chk_margin;
        ++out.checks;
    }
    log_nl();
    if (out.ok) {
        // Must run before the loop below, which reads the list it fills.
        finish_craft(job, true, false, out.produced);
        ui_play_snd("cft_ok", 0);
        for (const itm2_t& it : out.produced)
            cft_notice(str_fmt(get_text(u"s_got_itm_f_").n.c_str(), cft_item_line(it)), cft_col_ok);
    } else {
        // A margin of -4 costs half and -5 costs everything; a failed take-apart never gets the
        // half loss.
        out.half = out.margin > -5 && !take_apart;
        finish_craft(job, false, out.half, out.produced);
        ui_play_snd("cft_bad", 0);
        const Str who = take_apart ? get_text(u"s_uncft").n : skl_get(job.skill).n;
        cft_notice(str_fmt(get_text(u"s_post_fail_f").n.c_str(), who), cft_col_bad);
        log_nl();
        log_add(get_text(out.half ? u"s_lost_hlf_mats" : u"s_lost_all_mats").n);
    }
    if (job.hours > 0) {
        adv_pass_hours(job.hours, true);
        log_nl();
        log_add(str_fmt(text_count_form(u"s_spent_x_hours", job.hours).c_str(), job.hours));
    }
    if (i + 1 < r)
        log_nl();
    log_view_top();
    return out;
}
