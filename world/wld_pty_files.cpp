// The world parties' save files: the fixed world's one list, the generated world's files per kind
// with the new, changed and deleted ids, every older save version, and a local map's section.
#include <algorithm>

#include "app/game_mode.h"
#include "base/atomic_file.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/txt.h"
#include "base/ver_files.h"
#include "rules/session.h"
#include "units/party/u_pty.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace wld_pty_files {

// Next id when the generated world's information file is missing: far above any saved id.
constexpr int32_t next_id_missing = 500000000;
// More new ids than this rewrite their kinds' files instead of the news file.
constexpr size_t news_max = 64;

const char16_t* const fixed_cols =
    u"id tp pt|px src dir flags seed init_lv init_sz qst mon act sub_act npc_cls npc_skl npc_cnt";
const char16_t* const type_cols = u"id tp src flags seed init_lv init_sz qst mon npc_cls npc_skl npc_cnt";
const char16_t* const dyn_cols = u"id pt states dir act sub_act";
// A row of a kind's file and of the places file, as their readers scan them (13 and 7 fields).
const char16_t* const type_row_fmt = u"%d %d %d,%d %X %d %d %d %d %d %d %d %d";
const char16_t* const dyn_row_fmt = u"%d %d,%d %d %d %d %d";

bool has(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

Str path_in(const Str& folder, const char16_t* name)
{
    Str p = folder;
    p += name;
    return p;
}

Str type_file(const Str& dir, int32_t t) { return str_fmt(u"%s1_ptys_%d.txt", dir, t); }

Str ids_text(const std::vector<int32_t>& v)
{
    if (v.empty())
        return u"_";
    Str out;
    for (int32_t id : v) {
        if (!out.empty())
            out += u",";
        out.append_fmt(u"%d", id);
    }
    return out;
}

std::vector<int32_t> ids_from(const Str& s)
{
    std::vector<int32_t> out;
    for (const Str& part : str_split(s.c_str(), u',')) {
        int32_t id = 0;
        if (part.scan(u"%d", &id) == 1)
            out.push_back(id);
    }
    return out;
}

void type_row(Str& out, const wld_pty_t& p)
{
    out.append_fmt(u"%5d %d %3d,%3d %08X %5d %3d %d %4d %3d %2d %4d %2d\n", p.id, p.tp, p.src.x, p.src.y,
                   uint32_t(p.flags), p.seed, p.init_lv, p.init_sz, p.qst, p.mon, p.npc_cls, p.npc_skl, p.npc_cnt);
}

bool write_type_file(const Str& path, const std::vector<const wld_pty_t*>& list)
{
    Str out = type_cols;
    out += u"\n\n";
    for (const wld_pty_t* p : list)
        type_row(out, *p);
    return file_write_text(out, path, fe_utf8);
}

// Rules every loaded row keeps: an always-active party other than adventurers is tethered instead.
void after_row(wld_pty_t& p)
{
    if ((p.flags & wpf_active) && p.tp != wpt_adv)
        p.flags = (p.flags & ~wpf_active) | wpf_tether;
    if (world_kind == wk_generated)
        p.flags &= ~wpf_mirror;
}

// Keeps a loaded party; the next id stays above every loaded one.
void adopt(std::unique_ptr<wld_pty_t> p)
{
    after_row(*p);
    if (p->id >= wld_pty_next_id)
        wld_pty_next_id = p->id + 1;
    wld_ptys().push_back(std::move(p));
}

// An old row becomes a monster party of the player's level and size.
void as_old_monster(wld_pty_t& p)
{
    p.tp = wpt_mons;
    p.seed = rnd();
    p.init_lv = plyr_pty().lv();
    p.init_sz = int32_t(plyr_pty().members.size());
}

std::unique_ptr<wld_pty_t> read_row(const Str& line, int32_t ver)
{
    auto p = std::make_unique<wld_pty_t>();
    wld_pty_t& r = *p;
    pt_t at;
    uint32_t fl = 0;
    if (ver > 39) {
        if (line.scan(u"%d %d %d,%d %d,%d %d %X %d %d %d %d %d %d %d %d %d %d", &r.id, &r.tp, &at.x, &at.y, &r.src.x,
                      &r.src.y, &r.dir, &fl, &r.seed, &r.init_lv, &r.init_sz, &r.qst, &r.mon, &r.act, &r.sub_act,
                      &r.npc_cls, &r.npc_skl, &r.npc_cnt) != 18)
            return nullptr;
    } else if (ver == 39) {
        if (line.scan(u"%d %d %d,%d %d,%d %d %X %d %d %d %d %d", &r.id, &r.tp, &at.x, &at.y, &r.src.x, &r.src.y,
                      &r.dir, &fl, &r.seed, &r.init_lv, &r.init_sz, &r.qst, &r.mon) != 13)
            return nullptr;
    } else if (ver >= 5 && world_kind == wk_fixed) {
        int32_t i1 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0, i7 = 0;
        double d = 0;
        Str w1, w2;
        int32_t ifl = 0;
        if (line.scan(u"%d %d %d %lf %d,%d %d %d,%d %d %d %d %d %d %d %s %s", &r.id, &i1, &r.dir, &d, &at.x, &at.y,
                      &i3, &r.src.x, &r.src.y, &i4, &i5, &i6, &i7, &r.qst, &ifl, &w1, &w2) != 17)
            return nullptr;
        as_old_monster(r);
        fl = uint32_t(ifl) | wpf_tether;
    } else if (ver >= 5) {
        Str w;
        if (line.scan(u"%d %d,%d %d,%d %d %X %s %d", &r.id, &at.x, &at.y, &r.src.x, &r.src.y, &r.dir, &fl, &w,
                      &r.qst) < 8)
            return nullptr;
        as_old_monster(r);
    } else {
        int32_t i1 = 0;
        Str w1, w2;
        if (line.scan(u"%d %d %d %lf %d,%d %s %s", &r.id, &i1, &r.dir, &r.path_pos, &at.x, &at.y, &w1, &w2) != 8)
            return nullptr;
        as_old_monster(r);
        fl = wpf_tether;
        const int32_t t = std::max(1, wld_tile_px);
        r.src = {at.x / t, at.y / t};
        r.path_pos = 0;
    }
    r.flags = int32_t(fl);
    if (world_kind == wk_generated)
        r.pt = at;
    else
        r.px = at;
    if (r.dir < -1 || r.dir > 7)
        r.dir = -1;
    return p;
}

// The one-list form: the fixed world, or a generated world saved before its files per kind.
bool load_list(const Str& path)
{
    std::vector<Str> lines;
    if (!file_read_lines_ok(path, lines) || lines.empty())
        return false;
    const Str& head = lines[0];
    if (save_ver <= 3 && !head.view().starts_with(u"wld_ptys"))
        return false;
    int32_t next = 1;
    const size_t at = head.view().find(u"next_wld_pty_id=");
    if (at != std::u16string_view::npos)
        Str(head.view().substr(at)).scan(u"next_wld_pty_id=%d", &next);
    wld_ptys_clear();
    wld_pty_next_id = std::max(1, next);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        if (auto p = read_row(lines[i], save_ver))
            adopt(std::move(p));
    }
    return true;
}

void load_type_file(const Str& path, int32_t t)
{
    std::vector<Str> lines;
    if (!file_read_lines_ok(path, lines))
        return;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        auto p = std::make_unique<wld_pty_t>();
        uint32_t fl = 0;
        wld_pty_t& r = *p;
        if (lines[i].scan(type_row_fmt, &r.id, &r.tp, &r.src.x, &r.src.y, &fl, &r.seed,
                          &r.init_lv, &r.init_sz, &r.qst, &r.mon, &r.npc_cls, &r.npc_skl, &r.npc_cnt) != 13)
            continue;
        if (t >= 1 && has(wld_pty_dels, r.id)) {
            wld_pty_type_dels[t].push_back(r.id);
            continue;
        }
        // A repeated id (a new party also in its rewritten kind's file) keeps its first row.
        if (wld_pty_find(r.id))
            continue;
        r.flags = int32_t(fl);
        r.pt = r.src;
        adopt(std::move(p));
    }
}

void load_dyn_file(const Str& path)
{
    std::vector<Str> lines;
    if (!file_read_lines_ok(path, lines))
        return;
    for (size_t i = 1; i < lines.size(); ++i) {
        int32_t id = 0, dir = -1, act = 0, sub = 0;
        pt_t pt;
        uint32_t st = 0;
        if (lines[i].empty() ||
            lines[i].scan(dyn_row_fmt, &id, &pt.x, &pt.y, &st, &dir, &act, &sub) != 7)
            continue;
        wld_pty_t* p = wld_pty_find(id);
        if (!p) {
            // A party whose kind's file was set aside: its row stays for the next save.
            if (id > 0 && !has(wld_pty_dels, id))
                wld_pty_kept_rows.push_back({id, pt, st, dir, act, sub});
            continue;
        }
        p->pt = pt, p->states = st, p->dir = dir < -1 || dir > 7 ? -1 : dir, p->act = act, p->sub_act = sub;
    }
}

bool save_generated(const Str& folder)
{
    const Str dir = path_in(folder, u"wlds/");
    dir_create_all(dir);
    if (save_ver < 46)
        file_set_remove(path_in(dir, u"1_ptys.txt"));
    // The kinds to rewrite, the new and the deleted ids as the files written here leave them; the
    // lists in memory follow only when the save holds the files (after a failed one the next save
    // writes them again).
    uint32_t types = wld_pty_dirty_types;
    std::vector<int32_t> news = wld_pty_news, dels = wld_pty_dels;
    bool ok = true;
    if (!news.empty()) {
        if (news.size() > news_max) {
            for (int32_t id : news)
                if (const wld_pty_t* p = wld_pty_find(id); p && p->tp >= 1 && p->tp <= 4)
                    types |= 1u << p->tp;
            file_set_remove(type_file(dir, 0));
        } else {
            std::vector<const wld_pty_t*> list;
            for (const auto& p : wld_ptys())
                if (has(news, p->id))
                    list.push_back(p.get());
            ok &= write_type_file(type_file(dir, 0), list);
        }
    }
    const bool rewrite = (types & 0x1E) != 0;
    if (rewrite) {
        for (int32_t t = 1; t <= 4; ++t) {
            if (!(types & (1u << t)))
                continue;
            std::vector<const wld_pty_t*> list;
            for (const auto& p : wld_ptys())
                if (p->tp == t)
                    list.push_back(p.get());
            ok &= write_type_file(type_file(dir, t), list);
            const auto& td = wld_pty_type_dels[t];
            std::erase_if(dels, [&](int32_t id) { return has(td, id); });
        }
        news.clear();
    }
    const pt_t me = plyr_wld_pty().pt;
    Str d = dyn_cols;
    d += u"\n\n";
    std::vector<wld_pty_kept_row_t> out;
    for (const auto& p : wld_ptys()) {
        const int64_t dx = p->pt.x - me.x, dy = p->pt.y - me.y;
        if (!(p->flags & wpf_active) && dx * dx + dy * dy > 1024)
            continue;
        out.push_back({p->id, p->pt, uint32_t(p->states), p->dir, p->act, p->sub_act});
    }
    // The rows of parties that did not load go back as they were read, unless the id came back.
    for (const wld_pty_kept_row_t& k : wld_pty_kept_rows)
        if (!wld_pty_find(k.id) && !has(dels, k.id))
            out.push_back(k);
    // By id: a load rebuilds the list kind by kind, so the list's own order would not come back and
    // a game saved again unchanged would write another file.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const wld_pty_kept_row_t& r : out)
        d.append_fmt(u"%5d %4d,%4d %d %2d %2d %d\n", r.id, r.pt.x, r.pt.y, r.states, r.dir, r.act, r.sub_act);
    ok &= file_write_text(d, path_in(dir, u"1_ptys_d.txt"), fe_utf8);
    kv_doc_t doc;
    doc.put_int("next", wld_pty_next_id);
    doc.put_text("news", ids_text(news));
    doc.put_text("dels", ids_text(dels));
    ok &= doc.save(path_in(dir, u"1_ptys_i.txt"), fe_utf8);
    if (ok && rewrite)
        file_set_after(folder, [types, news, dels] {
            for (int32_t t = 1; t <= 4; ++t)
                if (types & (1u << t))
                    wld_pty_type_dels[t].clear();
            wld_pty_dirty_types = 0;
            wld_pty_news = news;
            wld_pty_dels = dels;
        });
    return ok;
}

}  // namespace wld_pty_files

bool wld_ptys_save(const Str& folder)
{
    if (world_kind == wk_generated)
        return wld_pty_files::save_generated(folder);
    Str out = str_fmt(u"next_wld_pty_id=%d // %s\n\n", wld_pty_next_id, wld_pty_files::fixed_cols);
    for (const auto& q : wld_ptys()) {
        const wld_pty_t& p = *q;
        out.append_fmt(u"%4d %d %4d,%4d %3d,%3d %2d %08X %5d %3d %d %4d %3d %2d %d %2d %4d %2d\n", p.id, p.tp, p.px.x,
                       p.px.y, p.src.x, p.src.y, p.dir, uint32_t(p.flags), p.seed, p.init_lv, p.init_sz, p.qst, p.mon,
                       p.act, p.sub_act, p.npc_cls, p.npc_skl, p.npc_cnt);
    }
    return file_write_text(out, wld_pty_files::path_in(folder, u"wld_ptys.txt"), fe_utf8);
}

Str wld_ptys_rows_problem(const Str& path, bool places)
{
    using namespace wld_pty_files;
    std::vector<Str> lines;
    if (!file_read_lines_ok(path, lines))
        return Str(u"it does not read");
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        int32_t n[13] = {};
        uint32_t fl = 0;
        const bool whole = places ? lines[i].scan(dyn_row_fmt, &n[0], &n[1], &n[2], &fl, &n[3], &n[4], &n[5]) == 7
                                  : lines[i].scan(type_row_fmt, &n[0], &n[1], &n[2], &n[3], &fl, &n[4], &n[5], &n[6],
                                                  &n[7], &n[8], &n[9], &n[10], &n[11]) == 13;
        if (!whole)
            return str_fmt(u"its row %d \"%s\" does not read", int32_t(i), lines[i].left(40));
    }
    return Str();
}

bool wld_ptys_load(const Str& folder)
{
    using namespace wld_pty_files;
    if (world_kind == wk_fixed)
        return load_list(path_in(folder, u"wld_ptys.txt"));
    const Str dir = path_in(folder, u"wlds/");
    if (save_ver <= 45) {
        wld_pty_dirty_types |= 0x1E;
        return load_list(path_in(dir, u"1_ptys.txt"));
    }
    kv_doc_t doc;
    int32_t next = next_id_missing;
    // The deleted ids met while reading are gathered afresh from the files.
    wld_pty_news.clear();
    wld_pty_dels.clear();
    for (auto& v : wld_pty_type_dels)
        v.clear();
    if (doc.load(path_in(dir, u"1_ptys_i.txt"), fo_bytes_utf8)) {
        doc.get_int("next", next);
        Str s;
        if (doc.get_str("news", s))
            wld_pty_news = ids_from(s);
        if (doc.get_str("dels", s))
            wld_pty_dels = ids_from(s);
    }
    wld_ptys_clear();
    wld_pty_kept_rows.clear();
    wld_pty_next_id = std::max(1, next);
    for (int32_t t = 0; t <= 4; ++t)
        load_type_file(type_file(dir, t), t);
    load_dyn_file(path_in(dir, u"1_ptys_d.txt"));
    return true;
}

void loc_ptys_write(Str& doc)
{
    if (!doc.empty())
        doc += u"\n";
    doc += u"[ptys]\n// id pt states act sub_act cond\n";
    for (const auto& p : loc_ptys()) {
        if (wld_pty_files::has(loc_pty_gone, p->id))
            continue;
        // The last column keeps a party's curable condition (0 none) until it is treated.
        doc.append_fmt(u"%2d %3d,%3d %d %2d %d %d\n", p->id, p->pt.x, p->pt.y, p->states, p->act, p->sub_act,
                       p->conds.empty() ? 0 : p->conds.front());
    }
}

void loc_ptys_read(const std::vector<Str>& section)
{
    for (const Str& line : section) {
        int32_t id = 0, act = 0, sub = 0, cond = 0;
        pt_t pt;
        uint32_t st = 0;
        if (line.scan(u"%d", &id) != 1 || id <= 0)
            continue;
        wld_pty_t* p = loc_pty_find(id);
        const int32_t got = p ? line.scan(u"%d %d,%d %d %d %d %d", &id, &pt.x, &pt.y, &st, &act, &sub, &cond) : 0;
        if (got < 6)
            continue;
        p->pt = pt, p->states = st, p->act = act, p->sub_act = sub;
        // A line saved before the condition column leaves the party without one.
        p->conds.clear();
        if (got == 7 && cond > 0)
            p->conds.push_back(cond);
    }
}
