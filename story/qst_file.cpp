// "qsts.txt" of a fixed-world slot: the journal and every quest's place in its stages.
#include <algorithm>
#include <charconv>

#include "app/game_mode.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "rules/session.h"
#include "rules/slot_lost.h"
#include "story/qst.h"

namespace qst_file_impl {

// Reads an integer at the front of the text and what follows it; false when none stands there.
bool qst_take_int(std::string_view& s, int32_t& out)
{
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && *b == ' ')
        ++b;
    const auto [p, ec] = std::from_chars(b, e, out);
    if (ec != std::errc())
        return false;
    s.remove_prefix(size_t(p - s.data()));
    return true;
}

// One "qsts" line's value: five numbers and the counts text; false when the numbers are short.
bool qst_read_line(int32_t id, std::string_view v)
{
    int32_t n[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (!qst_take_int(v, n[i]))
            return false;
        if (i < 4) {
            if (v.empty() || v.front() != ',')
                return false;
            v.remove_prefix(1);
        }
    }
    qst_t& q = qst_get(id);
    q.stage = n[0];
    q.act = std::max<int32_t>(n[1], 0);
    q.state = std::clamp<int32_t>(n[2], qs_check, qs_done);
    q.done_cnt = n[4];
    // A stage the quest no longer has starts over at its first.
    if (q.stage < 0 || size_t(q.stage) >= q.stages.size()) {
        q.stage = 0;
        q.act = 0;
        q.state = qs_check;
        q.done_cnt = 0;
        return true;
    }
    if (v.empty() || v.front() != ',')
        return true;
    v.remove_prefix(1);
    // The counts text loses its first and last character ("{...}"); under two characters it says nothing.
    if (v.size() < 2)
        return true;
    v = v.substr(1, v.size() - 2);
    std::vector<qst_chk_t>& chks = q.stages[size_t(q.stage)].chks;
    for (qst_chk_t& c : chks) {
        int32_t x = 0;
        if (!qst_take_int(v, x))
            break;
        c.count = x;
        if (v.empty() || v.front() != ',')
            break;
        v.remove_prefix(1);
    }
    return true;
}

}  // namespace qst_file_impl

std::string qst_file_text()
{
    qst_state_all_t& st = qst_st();
    std::string out = "my_qsts=";
    if (st.my.empty())
        out += "_";
    for (size_t i = 0; i < st.my.size(); ++i) {
        if (i)
            out += ",";
        out += std::to_string(st.my[i]);
    }
    out += "\n\n[qsts]\n";
    for (const auto& [id, q] : st.map) {
        out += std::to_string(id) + "=" + std::to_string(q.stage) + "," + std::to_string(q.act) + "," +
               std::to_string(q.state) + ",0," + std::to_string(q.done_cnt) + ",{";
        const qst_stage_t& s = qst_cur_stage(q);
        for (size_t i = 0; i < s.chks.size(); ++i) {
            if (i)
                out += ",";
            out += std::to_string(s.chks[i].count);
        }
        out += "}\n";
    }
    return out;
}

void qst_file_read(std::string_view text)
{
    qst_state_all_t& st = qst_st();
    kv_doc_t doc;
    doc.parse_text(str_from_utf8_view(text));
    Str my;
    st.my.clear();
    if (doc.get_str("my_qsts", my) && my != u"_") {
        std::vector<int32_t> ids;
        if (str_to_int_list(ids, my.c_str()))
            for (int32_t id : ids)
                if (std::find(st.my.begin(), st.my.end(), id) == st.my.end())
                    st.my.push_back(id);
    }
    if (!doc.has_section("qsts"))
        return;
    for (const auto& [key, value] : doc.section("qsts")) {
        int32_t id = 0;
        const StrA k = stra_utf8(key.c_str());
        const StrA v = stra_utf8(value.c_str());
        std::string_view ks(k.c_str());
        if (!qst_file_impl::qst_take_int(ks, id) || !ks.empty() || !qst_file_impl::qst_read_line(id, v.c_str())) {
            debug_print(str_fmt(u"qsts.txt: line \"%s=%s\" skipped\n", key, value));
            continue;
        }
    }
    for (auto& [id, q] : st.map)
        if (q.state == qs_done && std::find(st.my.begin(), st.my.end(), id) != st.my.end())
            q.state = qs_check;
}

Str qst_file_problem(std::string_view text)
{
    kv_doc_t doc;
    doc.parse_text(str_from_utf8_view(text));
    Str my;
    if (!doc.get_str("my_qsts", my))
        return Str(u"it has no list of quests");
    std::vector<int32_t> ids;
    if (my != u"_" && !str_to_int_list(ids, my.c_str()))
        return Str(u"its list of quests is no list of numbers");
    const key_map_t& rows = doc.section("qsts");
    for (int32_t id : ids)
        if (rows.find(str_fmt(u"%d", id)) == rows.end())
            return str_fmt(u"quest %d of its list has no row: the file was cut short", id);
    return Str();
}

void qst_upgrade(int32_t ver)
{
    const qst_state_all_t& st = qst_st();
    auto mine = [&](int32_t id) { return std::find(st.my.begin(), st.my.end(), id) != st.my.end(); };
    auto grant = [](int32_t id) { game_cmd_post(gcmd_grant_qst, id, gcmd_flags_quiet); };
    if (ver < 13 && qst_has(1006)) {
        grant(1008);
        grant(1009);
    }
    if (ver < 14 && qst_has(1005))
        grant(1010);
    if (ver < 15 && qst_has(1006))
        grant(1011);
    if (ver < 16 && qst_has(1011) && !mine(1011))
        grant(1012);
}

void qst_save(const Str& folder)
{
    qst_state_all_t& st = qst_st();
    const Str path = path_join(folder, Str(u"qsts.txt"));
    // A slot without the file would grant the first quest again on loading: it gets one anyway.
    // The change counter speaks only of the slot written or read last: another slot's file may hold
    // an older state, beside a party whose rewards were paid since (loading it would pay them again).
    if (st.changes == 0 && st.file_slot == folder && path_exists(path))
        return;
    const std::string text = qst_file_text();
    if (!atomic_write_file(path, text)) {
        debug_print(u"qsts.txt: not written; the quests stay unsaved\n");
        return;
    }
    // Counted as written only once the save holds the file: after a failed one the next writes it.
    file_set_after(folder, [folder] {
        qst_st().changes = 0;
        qst_st().file_slot = folder;
    });
    if (qst_trace_on())
        qst_trace(str_fmt(u"file qsts.txt written: %s", str_from_utf8_view(text)));
}

bool qst_load(const Str& folder)
{
    const Str path = path_join(folder, Str(u"qsts.txt"));
    const auto bytes = file_read_all(path);
    if (!bytes) {
        // A file just kept aside as damaged, or one the slot's index lists and that is gone, held the
        // journal: granting the first quest again would repeat its start and its gifts. The game goes
        // on without the quests, as the player was told.
        const bool was = slot_file_lost(str_cat_wcs(folder, u"qsts.txt")) || slot_file_lost(path);
        if (world_kind != wk_generated && !was && !file_exists(str_cat_wcs(path, u".bad")))
            game_cmd_post(gcmd_grant_qst, qst_first_id, gcmd_flags_show);
        return true;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (qst_trace_on())
        qst_trace(str_fmt(u"file qsts.txt read: %s", str_from_utf8_view(text)));
    qst_file_read(text);
    qst_st().file_slot = folder;
    qst_upgrade(save_ver);
    return true;
}
