/*
 * Writes the job store to the slot's text file, reads it back from the current or an older layout,
 * and brings the store, the party's list and the towns' lists into line. A line becomes a record
 * through job_from_line, which picks the columns by save version, while writing uses the newest
 * layout alone. Reading adds to the store without emptying it, so jobs_reset has to come first
 * where old jobs must not remain. The clean-ups compare ids across the three places, so the data
 * they compare must be loaded before they run.
 */
#include "story/jobs_file.h"

#include <algorithm>
#include <vector>

#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/ver_files.h"
#include "rules/session.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "world/sites.h"

namespace jobs_file_cpp {

constexpr const char16_t* file_name = u"jobs.txt";
constexpr const char16_t* column_comment = u"id type flags src dst dst_x,dst_y dur mon cur_v max_v pay pay_itm itm";
// Item texts longer than this are refused.
constexpr int32_t itm_text_max = 255;
// Layout versions: below 3 counted lines, 3 named header, 4 no progress, 5 no cell, 6-47 the
// current columns under the old header, below 39 the old kill counts.
constexpr int32_t ver_named = 3, ver_no_cur = 4, ver_no_cell = 5, ver_kills_fixed = 39;
// Expired this long ago is as expired as it gets; the daily count-down must not pass the int32 floor.
constexpr int32_t dur_floor = -1000000;

bool held(int32_t id)
{
    return job_is_taken(id);
}

void trace_read(int32_t ver)
{
    if (!job_trace_on())
        return;
    const job_store_t& st = job_st();
    job_trace(str_fmt(u"file read v%d: %d jobs, done=%d failed=%d aborted=%d", ver, int32_t(st.job_map.size()), st.done,
                      st.failed, st.aborted));
    for (const auto& [id, j] : st.job_map)
        job_trace(str_fmt(u"file job id=%d kind=%d flags=%d src=%d dst=%d cell=%d,%d dur=%d cur=%d/%d pay=%d", j.id,
                          j.type, j.flags, j.src, j.dst, j.dst_x, j.dst_y, j.dur, j.cur_v, j.max_v, j.pay));
}

void skip_line(int32_t n, const Str& line, const Str& why)
{
    debug_print(str_fmt(u"jobs.txt line %d: %s; skipped: %s", n, why, line));
}

// Town offer lists without the ids the store no longer holds.
void towns_drop_missing()
{
    for (wsite_t* s : sites_all())
        std::erase_if(s->jobs, [](int32_t id) { return !job_exists(id); });
}

}  // namespace jobs_file_cpp

void job_to_line(const job_rec_t& j, Str& text)
{
    // The order of the columns must match the last scan in job_from_line and column_comment; the
    // widths only line the columns up, and longer numbers push the rest to the right.
    Str a, b;
    item_text(j.pay_itm, a);
    item_text(j.itm, b);
    text.append_fmt(u"%4d %2d %d %3d %3d %3d,%3d %2d %2d %2d %2d %8d %s %s\n", j.id, j.type, j.flags, j.src, j.dst,
                    j.dst_x, j.dst_y, j.dur, j.mon, j.cur_v, j.max_v, j.pay, a, b);
}

bool job_from_line(job_rec_t& r, const Str& line, int32_t ver, Str* why)
{
    using namespace jobs_file_cpp;
    // A refusal can come after some fields were already written into r, so the caller has to drop
    // the record, as both readers do.
    auto refuse = [why](const char16_t* text) {
        if (why)
            *why = Str(text);
        return false;
    };
    Str a, b;
    int32_t got = 0, want = 0;
    // The expected count includes both item texts: 11 without progress and cell, 12 with progress,
    // 14 once the cell adds two numbers.
    if (ver <= ver_no_cur) {
        want = 11;
        got = line.scan(u"%d %d %d %d %d %d %d %d %d %s %s", &r.id, &r.type, &r.flags, &r.src, &r.dst, &r.dur, &r.mon,
                        &r.max_v, &r.pay, &a, &b);
    } else if (ver == ver_no_cell) {
        want = 12;
        got = line.scan(u"%d %d %d %d %d %d %d %d %d %d %s %s", &r.id, &r.type, &r.flags, &r.src, &r.dst, &r.dur,
                        &r.mon, &r.cur_v, &r.max_v, &r.pay, &a, &b);
    } else {
        want = 14;
        got = line.scan(u"%d %d %d %d %d %d,%d %d %d %d %d %d %s %s", &r.id, &r.type, &r.flags, &r.src, &r.dst,
                        &r.dst_x, &r.dst_y, &r.dur, &r.mon, &r.cur_v, &r.max_v, &r.pay, &a, &b);
    }
    if (got < want)
        return refuse(u"too few fields");
    // The older columns lack the cell, and the oldest the progress too, so these are set by hand
    // in case the caller's record was used before.
    if (ver <= ver_no_cell)
        r.dst_x = r.dst_y = -1;
    if (ver <= ver_no_cur)
        r.cur_v = 0;
    if (r.id < 1)
        return refuse(u"id below 1");
    if (r.type < 1 || r.type >= job_kind_count)
        return refuse(u"no such job kind");
    // An unfinished job must stay unfinished under the new target and a met one met: 8/8 becomes
    // 5/5, 6/8 becomes 4/5 with one kill to go, and 3/8 becomes 3/5.
    if (ver < ver_kills_fixed && r.type == jt_kill_mons) {
        // Kill jobs once asked for up to 8; they now ask for 5.
        const int32_t old_max = r.max_v;
        r.max_v = 5;
        if (r.cur_v >= old_max)
            r.cur_v = 5;
        else if (r.cur_v > 4)
            r.cur_v = 4;
    }
    if (a.len() > itm_text_max || b.len() > itm_text_max)
        return refuse(u"item text too long");
    if (!r.pay_itm.from_text(a) || !r.itm.from_text(b))
        return refuse(u"item text unreadable");
    r.dur = std::max(r.dur, dur_floor);
    return true;
}

Str jobs_file_text()
{
    using namespace jobs_file_cpp;
    const job_store_t& st = job_st();
    Str towns;
    int_vec_append_list(fix_job_towns(), towns);
    Str text = str_fmt(u"done=%d failed=%d aborted=%d fix_job_towns=%s", st.done, st.failed, st.aborted, towns);
    text = str_fmt(u"%s // %s\n\n", text, column_comment);
    // Offers from towns that are not fixed are left out, so they have no record after a load into
    // an empty store; jobs_drop_lost empties those towns' lists to match.
    for (const auto& [id, j] : st.job_map)
        if (held(id) || job_is_fix_town(j.src))
            job_to_line(j, text);
    return text;
}

void write_jobs_file(const Str& folder)
{
    using namespace jobs_file_cpp;
    const Str text = jobs_file_text();
    if (!file_write_text(text, path_join(folder, Str(file_name)), fe_utf8)) {
        debug_print(u"jobs.txt: not written; the slot keeps its old jobs");
        return;
    }
    if (job_trace_on())
        job_trace(str_fmt(u"file written: %s", text));
}

bool read_jobs_file_v1(const Str& folder)
{
    using namespace jobs_file_cpp;
    std::vector<Str> lines;
    int32_t n = 0;
    if (!read_versioned_lines_n(path_join(folder, Str(file_name)), "jobs", lines, n, 1))
        return false;
    job_store_t& st = job_st();
    // The count in the file may promise more lines than there are, or be negative; the smaller
    // number wins and a negative one reads nothing.
    const size_t count = std::min(lines.size(), size_t(std::max(n, 0)));
    for (size_t i = 0; i < count; ++i) {
        job_rec_t r;
        Str why;
        if (!job_from_line(r, lines[i], save_ver, &why)) {
            skip_line(int32_t(i) + 2, lines[i], why);
            continue;
        }
        // The counters are counted up from the job flags here. Done is tested first, then aborted,
        // and both drop the record, so a job with flags 3 counts as done alone. A failed job is
        // counted but stays in the store.
        if (r.flags & jf_done) {
            ++st.done;
            continue;
        }
        if (r.flags & jf_aborted) {
            ++st.aborted;
            continue;
        }
        if (r.flags & jf_failed)
            ++st.failed;
        st.job_map[r.id] = r;
    }
    return true;
}

bool read_jobs_file(const Str& folder)
{
    using namespace jobs_file_cpp;
    const int32_t ver = save_ver;
    bool ok = true;
    if (ver < ver_named) {
        ok = read_jobs_file_v1(folder);
    } else {
        const Str path = path_join(folder, Str(file_name));
        if (!path_exists(path))
            return true;
        std::vector<Str> lines;
        Str hdr;
        if (ver == ver_named ? !read_named_lines(path, "jobs", hdr, lines) : !file_read_lines_hdr(path, hdr, lines)) {
            debug_print(u"jobs.txt: unreadable; no jobs read");
            return false;
        }
        job_store_t& st = job_st();
        // From this version on the header carries the fixed towns; older saves leave that list
        // alone, which is what jobs_fix_towns_rebuild is for.
        if (ver >= jobs_ver_current) {
            Str towns;
            if (hdr.scan(u"done=%d failed=%d aborted=%d fix_job_towns=%s", &st.done, &st.failed, &st.aborted, &towns) <
                    4 ||
                !str_to_int_list(fix_job_towns(), towns.c_str())) {
                debug_print(str_fmt(u"jobs.txt: bad header \"%s\"; no jobs read", hdr));
                return false;
            }
        } else {
            int32_t sz = 0;
            if (hdr.scan(u"sz=%d done=%d failed=%d aborted=%d", &sz, &st.done, &st.failed, &st.aborted) < 4) {
                debug_print(str_fmt(u"jobs.txt: bad header \"%s\"; no jobs read", hdr));
                return false;
            }
        }
        // A bad line costs only its own job: the rest are still read and the result stays true.
        for (size_t i = 0; i < lines.size(); ++i) {
            job_rec_t r;
            Str why;
            if (!job_from_line(r, lines[i], ver, &why)) {
                skip_line(int32_t(i) + 2, lines[i], why);
                continue;
            }
            if (st.job_map.count(r.id))
                debug_print(str_fmt(u"jobs.txt: job %d listed twice; the later line holds", r.id));
            st.job_map[r.id] = r;
        }
    }
    ++qst_trk_dirty;
    trace_read(ver);
    return ok;
}

void jobs_reset()
{
    job_st() = job_store_t();
    fix_job_towns().clear();
    ++qst_trk_dirty;
}

void jobs_fix_towns_rebuild()
{
    std::vector<int32_t>& fix = fix_job_towns();
    fix.clear();
    for (int32_t id : plyr_pty().jobs)
        if (const job_rec_t* j = job_find(id); j && std::find(fix.begin(), fix.end(), j->src) == fix.end())
            fix.push_back(j->src);
    for (wsite_t* s : sites_all())
        if (!job_is_fix_town(s->id))
            s->jobs.clear();
    std::vector<int32_t> keep;
    for (wsite_t* s : sites_all())
        if (job_is_fix_town(s->id))
            keep.insert(keep.end(), s->jobs.begin(), s->jobs.end());
    // Example: the party holds job 4 from town 2, town 2 also offers 5 and town 3 offers 6. Town 2
    // becomes fixed and town 3's list is emptied, so 4 and 5 stay and 6 is erased.
    std::erase_if(job_st().job_map, [&](const auto& e) {
        return !job_is_taken(e.first) && std::find(keep.begin(), keep.end(), e.first) == keep.end();
    });
}

void jobs_drop_lost()
{
    // Must run after the jobs are read; with an empty store every held id would go.
    std::erase_if(plyr_pty().jobs, [](int32_t id) { return !job_exists(id); });
    for (wsite_t* s : sites_all())
        if (!s->jobs.empty() && !job_is_fix_town(s->id))
            s->jobs.clear();
    ++qst_trk_dirty;
}

void jobs_site_clear(wsite_t& s)
{
    auto& map = job_st().job_map;
    // A held job keeps its record, since the party's list still names it, but leaves the town's
    // list with the others.
    for (int32_t id : s.jobs)
        if (!job_is_taken(id))
            map.erase(id);
    s.jobs.clear();
}

void jobs_discard_offers(wsite_t& s)
{
    jobs_site_clear(s);
}

void jobs_clear_offers()
{
    std::erase_if(job_st().job_map, [](const auto& e) { return !job_is_taken(e.first); });
    fix_job_towns().clear();
}

void jobs_month_reset()
{
    // The store has to be thinned out first, because towns_drop_missing keeps whatever id still
    // has a record.
    jobs_clear_offers();
    // Towns the month's regeneration passed over still list their old offers.
    jobs_file_cpp::towns_drop_missing();
    ++qst_trk_dirty;
}
