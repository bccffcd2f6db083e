#include "story/timed_triggers.h"

#include <string>

#include "app/game_mode.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "story/qst.h"
#include "story/qst_keys.h"
#include "world/pty_travel.h"

namespace tgr_impl {

void tgr_grant(const tgr_t& t)
{
    if (t.act_qst != 0)
        game_cmd_post(gcmd_grant_qst, t.act_qst, gcmd_flags_show);
}

}  // namespace tgr_impl

tgr_table_t& tgr_table()
{
    static tgr_table_t t;
    return t;
}

void tgr_init_all()
{
    tgr_t t;
    t.id = 1001;
    t.period = 24;
    t.chance = 25;
    t.cond_qst = qst_key_id("wait_cmd");
    t.act_qst = qst_key_id("banker");
    t.flags = tgr_once | tgr_deferred;
    tgr_table().map[t.id] = t;
}

void tgr_reset()
{
    tgr_table_t& tb = tgr_table();
    for (auto& [id, t] : tb.map)
        t.state = 0;
    tb.changed = false;
    tb.last_hod = -1;
}

void tgr_on_hour(int32_t h)
{
    tgr_table_t& tb = tgr_table();
    for (auto& [id, t] : tb.map) {
        if ((t.state & (tgr_armed | tgr_fired)) || t.period <= 0 || h % t.period != 0)
            continue;
        if (t.cond_qst != 0 && !qst_has(t.cond_qst))
            continue;
        if (t.chance < 100 && crt_rand() % 100 >= t.chance)
            continue;
        tb.changed = true;
        if (t.flags & tgr_deferred)
            t.state |= tgr_armed;
        else
            tgr_impl::tgr_grant(t);
    }
}

void tgr_clock_hour(int32_t h)
{
    if (world_kind != wk_fixed || h < 0)
        return;
    tgr_table_t& tb = tgr_table();
    // The clock reports 24 and above for every step across midnight (a whole day's jump too, which
    // comes back to the hour it left): that midnight counts, then the hour the step ends on.
    const int32_t hod = h % 24;
    if (h >= 24) {
        tb.last_hod = 0;
        tgr_on_hour(0);
        if (hod == 0)
            return;
    }
    if (hod == tb.last_hod)
        return;
    tb.last_hod = hod;
    tgr_on_hour(hod);
}

void tgr_tick()
{
    tgr_table_t& tb = tgr_table();
    for (auto& [id, t] : tb.map) {
        if (!(t.state & tgr_armed) || !(t.flags & tgr_deferred))
            continue;
        if ((t.flags & tgr_once) && (t.state & tgr_fired))
            continue;
        if (!wld_travel_arrived_city())
            return;
        tb.changed = true;
        // A repeating trigger grants once per arming: it goes back to rest, so that a later hour
        // can arm it again (a fired bit would keep the hour from ever arming it).
        if (t.flags & tgr_once)
            t.state |= tgr_fired;
        else
            t.state &= ~tgr_armed;
        tgr_impl::tgr_grant(t);
    }
}

Str tgr_file_text()
{
    kv_doc_t doc;
    for (const auto& [id, t] : tgr_table().map)
        doc.put_int(std::to_string(id).c_str(), t.state);
    return doc.out;
}

void tgr_file_read(const Str& text)
{
    kv_doc_t doc;
    doc.parse_text(text);
    for (auto& [id, t] : tgr_table().map) {
        int32_t v = 0;
        if (doc.get_int(std::to_string(id).c_str(), v))
            t.state = v & (tgr_armed | tgr_fired);
    }
}

void tgr_save(const Str& folder)
{
    tgr_table_t& tb = tgr_table();
    if (!tb.changed)
        return;
    const Str path = path_join(folder, Str(u"tgrs.txt"));
    kv_doc_t doc;
    doc.out = tgr_file_text();
    if (!doc.save(path, fe_narrow)) {
        debug_print(u"tgrs.txt: not written; the timed triggers stay unsaved\n");
        return;
    }
    // Unchanged only once the save holds the file: after a failed one the next writes it again.
    file_set_after(folder, [] { tgr_table().changed = false; });
}

bool tgr_load(const Str& folder)
{
    const Str path = path_join(folder, Str(u"tgrs.txt"));
    Str text;
    if (path_exists(path) && file_read_text(text, path, fo_bytes_utf8))
        tgr_file_read(text);
    return true;
}
