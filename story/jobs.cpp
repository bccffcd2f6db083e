/*
 * Answers which jobs exist, which of them the party holds and what a job asks for. Records sit in
 * one store keyed by id, while the party's list carries only ids, so an id can outlive its record
 * and the town queries look each one up before using it. A kind's fixed numbers and texts come
 * from a table built on first use, from values in the code and then a Lua read. The objective text
 * joins the two: the kind's template is copied and the record's fields are put into it.
 */
#include "story/jobs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/debug_out.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "sheets/itm_card.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"
#include "world/site_setup.h"
#include "world/site_texts.h"
#include "world/sites.h"

namespace jobs_cpp {

// Every occurrence, however many a template repeats.
constexpr int32_t job_replace_all = 1 << 30;
// Monster link flags: the name in fc_bb, no sprite.
constexpr uint32_t job_mon_bold = 0x4;
constexpr uint32_t job_mon_no_icon = 0x20000;
// Item line flags that leave the name (and count) alone.
constexpr uint32_t job_itm_name_only = 0x8020000;
// Colour of a kill count in an objective.
constexpr uint32_t job_num_colour = 0xFF3399EE;

// Null means not built yet; job_kinds_table fills it on demand and job_kinds_reset empties it
// again.
std::unique_ptr<std::array<job_t, job_kind_count>> kinds;

void job_kinds_build()
{
    // The position is the kind number, so the rows must follow the jt_ constants: row 11 is
    // jt_kill_mons. Row 0 stays empty as the fallback for numbers outside the table.
    kinds = std::make_unique<std::array<job_t, job_kind_count>>(std::array<job_t, job_kind_count>{
        job_t(),
        job_t("qst_price_survey", 150, 5, -50, jk_site | jk_ret),
        job_t("qst_send_mail", 100, 5, -20, jk_site),
        job_t("qst_send_good", 150, 5, -10, jk_site),
        job_t("qst_buy_good", 200, 60, 10, 0),
        job_t("qst_buy_item", 200, 60, 5, 0),
        job_t("qst_escort_npc", 300, 5, 10, jk_site),
        job_t("qst_escort_caravan", 300, 5, 10, jk_site),
        job_t("qst_search_npc", 300, 5, 999, jk_pt),
        job_t("qst_rescue_npc", 500, 5, 999, jk_pt),
        job_t("qst_rescue_site", 1000, 5, 999, jk_site),
        job_t("qst_kill_mons", 200, 30, 5, jk_ret | jk_kill),
        job_t("qst_kill_boss", 500, 5, 10, jk_pt | jk_ret | jk_kill),
        job_t("qst_kill_all", 1000, 60, 15, jk_site | jk_dgn | jk_ret | jk_kill),
    });
    std::array<job_t, job_kind_count>& t = *kinds;
    std::vector<text2_t*> recs;
    for (job_t& k : t)
        recs.push_back(&k);
    // Taken before the Lua read, which works on these same records and may overwrite their keys.
    std::array<Str, job_kind_count> keys;
    for (int32_t i = 0; i < job_kind_count; ++i)
        keys[size_t(i)] = t[size_t(i)].k;
    lua_read_text_table(u"jobs", recs, false);
    // The keys are the program's (they name the icons); a script's "k" does not move them.
    Str missing;
    for (int32_t i = 0; i < job_kind_count; ++i) {
        job_t& k = t[size_t(i)];
        k.k = keys[size_t(i)];
        if (i > 0 && k.n.empty()) {
            if (!missing.empty())
                missing += u",";
            missing.append_fmt(u"%d", i);
        }
    }
    if (!missing.empty())
        debug_print(str_fmt(u"Lua table \"jobs\": no texts for kinds %s; their names stay empty", missing));
}

}  // namespace jobs_cpp

const job_t& job_kinds_table(uint32_t kind)
{
    using namespace jobs_cpp;
    if (!kinds)
        job_kinds_build();
    // A negative kind turns into a huge unsigned number, so one comparison catches it too: -1
    // becomes 4294967295 and gives entry 0.
    return (*kinds)[kind < uint32_t(job_kind_count) ? kind : 0];
}

void job_kinds_reset()
{
    // This frees the table, so a reference got earlier from job_kinds_table must not be used
    // afterwards.
    jobs_cpp::kinds.reset();
}

job_store_t& job_st()
{
    static job_store_t st;
    return st;
}

const job_rec_t& job_by_id(int32_t id)
{
    // Missing ids share this record; its id 0 tells it from a stored job, since ids start at 1.
    static const job_rec_t none;
    const auto& m = job_st().job_map;
    const auto it = m.find(id);
    return it == m.end() ? none : it->second;
}

job_rec_t* job_find(int32_t id)
{
    auto& m = job_st().job_map;
    const auto it = m.find(id);
    // The pointer stays good while other jobs are added or erased, as map nodes do not move, but
    // ends when its own entry is erased.
    return it == m.end() ? nullptr : &it->second;
}

bool job_exists(int32_t id)
{
    return job_st().job_map.count(id) != 0;
}

bool job_is_taken(int32_t id)
{
    const std::vector<int32_t>& l = plyr_pty().jobs;
    return std::find(l.begin(), l.end(), id) != l.end();
}

int32_t jobs_taken_count()
{
    return int32_t(plyr_pty().jobs.size());
}

int32_t jobs_max()
{
    // Negative reputation counts as 0, so the limit is at least two: 9 gives 2, 10 gives 3 and 25
    // gives 4.
    return std::max(plyr_pty().rep, 0) / 10 + 2;
}

std::vector<int32_t> jobs_of_town()
{
    std::vector<int32_t> out;
    const int32_t here = cur_site_id();
    for (int32_t id : plyr_pty().jobs)
        if (const job_rec_t* j = job_find(id); j && j->src == here)
            out.push_back(id);
    return out;
}

bool job_from_town()
{
    const int32_t here = cur_site_id();
    for (int32_t id : plyr_pty().jobs)
        if (const job_rec_t* j = job_find(id); j && j->src == here)
            return true;
    return false;
}

std::vector<int32_t>& fix_job_towns()
{
    return kept_offer_sites;
}

bool job_is_fix_town(int32_t site)
{
    const std::vector<int32_t>& l = fix_job_towns();
    return std::find(l.begin(), l.end(), site) != l.end();
}

Str job_obj_text(const job_rec_t& job, uint32_t link_flags)
{
    using namespace jobs_cpp;
    Str s = job_kinds_table(uint32_t(job.type)).b;
    // A field left at 0 skips its replacement and the placeholder stays in the text, so a template
    // should name only what its kind fills in.
    if (job.src != 0)
        s.replace(u"{src}", site_link_by_id(job.src).c_str(), job_replace_all);
    if (job.dst != 0)
        s.replace(u"{dst}", site_link_by_id(job.dst).c_str(), job_replace_all);
    if (job.mon != 0) {
        const Str m = mk_mon_grp_line(job.mon, 0, job.max_v, link_flags | job_mon_bold | job_mon_no_icon, 0);
        s.replace(u"{mon}", m.c_str(), job_replace_all);
    }
    if (job.itm.id != 0) {
        const Str i = str_fmt(u"<c=fc_bb>%s</c>", mk_itm_line(job.itm, job_itm_name_only));
        s.replace(u"{itm}", i.c_str(), job_replace_all);
    }
    if (job.type == jt_kill_mons) {
        const Str n = str_fmt(u"<c=#%08x>%d</c>", job_num_colour, job.max_v);
        s.replace(u"{num}", n.c_str(), job_replace_all);
    }
    return s;
}

Str job_obj_line(const job_rec_t& job)
{
    Str s = job_obj_text(job, 0);
    if (job.type == jt_kill_mons)
        s.append_fmt(u" (%d/%d)", job.cur_v, job.max_v);
    return s;
}

bool job_trace_on()
{
    // The environment is looked at once, on the first call; a later change has no effect.
    static const bool on = [] {
        const char* v = std::getenv("OMBRATH_JOB_TRACE");
        return v != nullptr && std::string(v) != "0";
    }();
    return on;
}

void job_trace(const Str& line)
{
    if (job_trace_on())
        std::fprintf(stderr, "job: %s\n", trace_plain(line).c_str());
}
