/*
 * Turns job records into the marked-up text, list rows and map targets that the interface shows.
 * Text is built in layers: templates get their placeholders filled, rewards and remaining days are
 * rendered apart, and the board line, full text and tracker lines join those pieces. Functions
 * that take ids look each one up with job_find and tolerate ids it doesn't find. Targets come from
 * the job's own cell or from one of its two sites, and the map marks finish by adding the quests'
 * targets.
 */
#include "story/job_txt.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/tex.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/lv.h"
#include "sheets/itm_card.h"
#include "story/gen_quests.h"
#include "story/guild_txt.h"
#include "story/qst.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"
#include "world/site_texts.h"
#include "world/sites.h"

namespace job_txt_impl {

// Every occurrence of a placeholder, however many a template repeats.
constexpr int32_t all_of_them = 1 << 30;
// Monster link flags of a placeholder: the name in fc_bb, no sprite.
constexpr uint32_t mon_bold = 0x4, mon_no_icon = 0x20000;
// Item line flags: the name (and count) alone; the board's reward; the full text's reward.
constexpr uint32_t itm_name_only = 0x8020000;
constexpr uint32_t itm_board = 0x40400;
constexpr uint32_t itm_full = 0x10000080;
// Colour of the kill count in a template.
constexpr uint32_t num_colour = 0xFF3399EE;

const Str& txt(const char16_t* key) { return get_text(key).n; }

// "ty" caption: the caption and the colon mark, without a value.
Str ty_caption(const Str& caption) { return str_fmt(u"<c=ty>%s%s</c>", caption, pm_col); }

const job_t& kind_of(const job_rec_t& job) { return job_kinds_table(uint32_t(job.type)); }

}  // namespace job_txt_impl

// A count of 3 gives "3" followed by the day icon; 0 or less gives the expired text instead.
// job_days_ico differs only in putting the icon first.
Str job_days_text(const job_rec_t& job)
{
    if (job.dur <= 0)
        return job_txt_impl::txt(u"expired");
    return str_fmt(u"%d<ico=ico/day>", job.dur);
}

Str job_days_ico(const job_rec_t& job)
{
    if (job.dur <= 0)
        return job_txt_impl::txt(u"expired");
    return str_fmt(u"<ico=ico/day>%d", job.dur);
}

// Works on a copy of the template. A placeholder whose field is 0 is left in the text as written,
// so a template should only name what its kind of job fills in.
Str job_fill_text(const Str& tpl, const job_rec_t& job, uint32_t link_flags)
{
    namespace d = job_txt_impl;
    Str s = tpl;
    if (job.src != 0)
        s.replace(u"{src}", site_link_by_id(job.src).c_str(), d::all_of_them);
    if (job.dst != 0)
        s.replace(u"{dst}", site_link_by_id(job.dst).c_str(), d::all_of_them);
    if (job.mon != 0)
        s.replace(u"{mon}", mk_mon_grp_line(job.mon, 0, job.max_v, link_flags | d::mon_bold | d::mon_no_icon, 0).c_str(),
                  d::all_of_them);
    if (job.itm.id != 0)
        s.replace(u"{itm}", str_fmt(u"<c=fc_bb>%s</c>", mk_itm_line(job.itm, d::itm_name_only)).c_str(), d::all_of_them);
    // max_v is also passed to the monster line above, but only this kind gets it as a separate
    // number.
    if (job.type == jt_kill_mons)
        s.replace(u"{num}", str_fmt(u"<c=#%08x>%d</c>", d::num_colour, job.max_v).c_str(), d::all_of_them);
    return s;
}

Str job_desc_text(const job_rec_t& job)
{
    return job_fill_text(job_txt_impl::kind_of(job).desc(), job, job_lf_count);
}

Str job_track_text(const job_rec_t& job)
{
    // Both conditions are needed: a met job whose kind lacks jk_ret keeps showing its objective
    // line, and so does one not yet met.
    if ((job.flags & jf_met) && (job_txt_impl::kind_of(job).kind_flags & jk_ret))
        return str_fmt(job_txt_impl::txt(u"ret_src_fmt").c_str(), site_link_by_id(job.src));
    return job_obj_line(job);
}

// With sep set, a blank follows each part, the last one included, which job_full_text takes off
// again. Without pay and pay item the result is empty.
Str job_rewards_text(const job_rec_t& job, uint32_t itm_flags, bool sep)
{
    Str out;
    if (job.pay != 0) {
        out += gold_text(job.pay);
        if (sep)
            out += u" ";
    }
    if (job.pay_itm.id != 0) {
        out += mk_itm_line(job.pay_itm, itm_flags);
        if (sep)
            out += u" ";
    }
    return out;
}

Str job_board_line(const job_rec_t& job)
{
    return str_fmt(u"<c=y f=b++>%s</c>\n%s<r>%s <t=$deadline>%s</t></r>", job_txt_impl::kind_of(job).n,
                   job_obj_text(job, job_lf_count), job_rewards_text(job, job_txt_impl::itm_board, false),
                   job_days_text(job));
}

Str job_full_text(const job_rec_t& job, bool map_gap)
{
    namespace d = job_txt_impl;
    Str out = mk_big_hdr_nl(d::kind_of(job).n);
    out += job_desc_text(job);
    // The board offer and the list rows ask for this gap; the tooltip from job_tip doesn't.
    if (map_gap)
        out += u"\n<y=320>";
    out += mk_sub_hdr_para(d::txt(u"qst_objs"));
    out += job_obj_text(job, job_lf_count);
    out += u"\n\n";
    out += mk_ty_label(d::txt(u"deadline").c_str(), job_days_text(job).c_str());
    out += u"\n";
    out += d::ty_caption(d::txt(u"rewards"));
    // Only a written reward leaves a trailing blank to take off; without one the caption's
    // closing tag is the last character.
    const Str rewards = job_rewards_text(job, d::itm_full, true);
    if (!rewards.empty()) {
        out += rewards;
        out.drop_back(1);
    }
    if (job.src != 0) {
        out += u"\n";
        out += mk_ty_label(d::txt(u"quest_source").c_str(), site_link_by_id(job.src).c_str());
    }
    return out;
}

Str job_kind_ico(const job_rec_t& job) { return str_fmt(u"ico/%s", job_txt_impl::kind_of(job).k); }

Str job_goods_name(const job_rec_t& job)
{
    return str_fmt(u"<c=fc_bb>%s</c>", mk_itm_line(job.itm, job_txt_impl::itm_name_only));
}

Str job_icons(const std::vector<int32_t>& ids, uint32_t flags)
{
    const int32_t size = ico_size_for(int(flags), 16);
    Str out;
    for (int32_t id : ids) {
        const job_rec_t* j = job_find(id);
        // Ids without a record are skipped, so the result can hold fewer icons than ids, or none.
        if (!j)
            continue;
        out += str_fmt(u"<t=#job_%d tip_w=320>", id);
        out += str_fmt(u"<ico%d='%s' bg=ico/_io_%d>", size, job_kind_ico(*j), size);
        out += u"</t>";
    }
    return out;
}

Str jobs_list_text(const std::vector<int32_t>& ids, uint32_t flags) { return job_icons(ids, flags); }

Str job_tip(int32_t id)
{
    const job_rec_t* j = job_find(id);
    return j ? job_full_text(*j, false) : Str();
}

// Follows the order of the party's own job list, one line for each job found.
Str jobs_track_lines()
{
    Str out;
    for (int32_t id : plyr_pty().jobs) {
        const job_rec_t* j = job_find(id);
        if (!j)
            continue;
        out += str_fmt(u"<t=#job_%d><ico=ico/%s> %s %s</t>\n", id, job_txt_impl::kind_of(*j).k, job_days_ico(*j),
                       job_track_text(*j));
    }
    return out;
}

// ---- Lists ----

void job_lv_fill(lv_t& lv, const std::vector<int32_t>& ids)
{
    for (int32_t id : ids) {
        job_rec_t* j = job_find(id);
        if (!j)
            continue;
        // The row carries both the id and the record pointer. job_row_desc uses the pointer only
        // to tell job rows from quest rows and never reads through it.
        lv.add_item(job_board_line(*j), Str(), get_texture(job_kind_ico(*j)), 0, id, j, nullptr);
    }
}

void jobs_list_fill(lv_t& lv, const std::vector<int32_t>& ids)
{
    // job_lv_fill only adds rows, so the handling of the old selection and the refresh have to be
    // wrapped around it here.
    lv.save_sel_clear();
    job_lv_fill(lv, ids);
    lv.refresh();
}

Str job_row_desc(const li_t* row)
{
    if (!row)
        return Str();
    // The row's record is looked up again by its id: a job may have left the store meanwhile.
    if (row->data != nullptr) {
        const job_rec_t* j = job_find(row->value);
        return j ? job_full_text(*j, true) : Str();
    }
    // A row without a record pointer but with a positive value is a quest id, and the kind of
    // world decides which quest store explains it.
    if (row->value > 0)
        return world_kind == wk_generated ? gen_quest_text(gen_quest_get(row->value), aqm_view) : qst_tip(row->value);
    return Str();
}

// ---- Targets ----

namespace job_txt_impl {

// Leaves cell untouched when it returns false; id 0 means no site and isn't looked up.
bool site_cell(int32_t id, pt_t& cell)
{
    const wsite_t* s = id != 0 ? site_exact(id) : nullptr;
    if (!s)
        return false;
    cell = {s->x, s->y};
    return true;
}

// The pair -1, -1 stands for no cell; one coordinate differing from -1 is enough to count as a
// cell.
bool has_cell(const job_rec_t& job) { return job.dst_x != -1 || job.dst_y != -1; }

// Whether the thing a purchase job asks for is at hand (kind 5: the weapon in the bag; kind 4:
// the goods in the goods store), so that the source town is where to go.
bool wanted_at_hand(const job_rec_t& job)
{
    if (job.itm.id == 0)
        return false;
    // The full count must be there: with 3 wanted and 2 held the answer is false.
    const int64_t need = job.itm.count();
    if (job.type == jt_buy_item)
        return pty_count_kind(job.itm, pcnt_bag) >= need;
    if (job.type == jt_buy_good)
        return goods_count_kind(job.itm) >= need;
    return false;
}

}  // namespace job_txt_impl

// A failed or met job points to its source even if it has a cell of its own. Otherwise the cell
// wins and site stays 0, and the destination comes last. False means there is neither.
bool job_target(const job_rec_t& job, int32_t& site, pt_t& cell)
{
    namespace d = job_txt_impl;
    site = 0;
    if (job.flags & (jf_failed | jf_met))
        site = job.src;
    else if (d::has_cell(job)) {
        cell = {job.dst_x, job.dst_y};
        return true;
    } else
        site = job.dst;
    if (site == 0)
        return false;
    // The lookup result isn't passed on: for an id that site_exact doesn't find, this still
    // returns true and cell keeps the caller's value.
    d::site_cell(site, cell);
    return true;
}

// Ignores the failed and met flags, unlike job_target, and falls back from the destination to the
// source. If nothing resolves, cell keeps its old value.
void job_target_pt(const job_rec_t& job, pt_t& cell)
{
    namespace d = job_txt_impl;
    if (d::has_cell(job))
        cell = {job.dst_x, job.dst_y};
    else if (!d::site_cell(job.dst, cell))
        d::site_cell(job.src, cell);
}

void job_target_pts(const std::vector<int32_t>& ids, std::vector<pt_t>& cells)
{
    for (int32_t id : ids)
        if (const job_rec_t* j = job_find(id)) {
            // Set for each job so that one without a resolvable place yields -1, -1 rather than
            // the previous job's cell.
            pt_t c{-1, -1};
            job_target_pt(*j, c);
            cells.push_back(c);
        }
}

bool job_target_cell(int32_t id, int32_t& site, pt_t& cell)
{
    const job_rec_t* j = job_find(id);
    return j && job_target(*j, site, cell);
}

bool job_targets_site(int32_t site, int32_t mask)
{
    for (int32_t id : plyr_pty().jobs) {
        const job_rec_t* j = job_find(id);
        if (!j || j->dst != site)
            continue;
        // A mask of 0 accepts any kind; otherwise one shared bit is enough.
        if (mask == 0 || (job_txt_impl::kind_of(*j).kind_flags & mask))
            return true;
    }
    return false;
}

void job_map_marks(std::vector<int32_t>& sites, std::vector<pt_t>& cells)
{
    namespace d = job_txt_impl;
    for (int32_t id : plyr_pty().jobs) {
        const job_rec_t* j = job_find(id);
        // Jobs without a source site get no mark, even when they have a cell or a destination.
        if (!j || j->src == 0)
            continue;
        if (j->flags & (jf_failed | jf_met))
            sites.push_back(j->src);
        else if (d::has_cell(*j))
            cells.push_back({j->dst_x, j->dst_y});
        else if (j->dst == 0 && d::wanted_at_hand(*j))
            sites.push_back(j->src);
        else if (j->dst != 0)
            sites.push_back(j->dst);
    }
    // Quests append to the same two lists, so a site can appear more than once.
    qst_targets(sites, cells);
}

void qst_map_targets(std::vector<wsite_t*>& sites, std::vector<pt_t>& cells)
{
    std::vector<int32_t> ids;
    // Cells go straight into the caller's list; only the site ids need resolving, and those not
    // found are dropped.
    job_map_marks(ids, cells);
    for (int32_t id : ids)
        if (wsite_t* s = id != 0 ? site_exact(id) : nullptr)
            sites.push_back(s);
}

void qst_offer_cells(const std::vector<int32_t>& ids, std::vector<pt_t>& cells) { job_target_pts(ids, cells); }
