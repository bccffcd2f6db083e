// Skill records, skill operations and their tables, groups, icons, snippets and texts.
#include "rules/skl.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "app/tex.h"
#include "base/int_arr.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "rules/cls.h"
#include "rules/cls_lua.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rec_walk.h"

std::vector<int32_t> skls_pc, skls_life, skls_life_adv1, skls_vlg, skls_rd_exp, skls_team;
std::vector<int32_t> skls_dflt, skls_disp;

namespace skl_tbl {

std::map<int32_t, skl_t> recs;                          // skill table
std::unordered_map<Str, int32_t> keys;                 // key map: k to id
std::map<int32_t, std::vector<int32_t>> grps;          // group map: major to sub-skills
std::map<int32_t, skl_op_t> ops;                       // operation table
std::vector<int32_t> op_ids;                           // operation ids, ascending
std::vector<text_t> famis;                             // familiar kind names
std::unique_ptr<skl_t> atk;                            // attack pseudo-skill, built on first use

// Shared empty records and list: what unknown ids give.
const skl_t& empty_skl()
{
    // Default-built: no key ability (abi -1), everything else empty or 0.
    static const skl_t e;
    return e;
}
const skl_op_t& empty_op()
{
    // With skl and h both 0, an unknown operation needs no skill and takes no hours.
    static const skl_op_t e;
    return e;
}
const std::vector<int32_t>& empty_list()
{
    static const std::vector<int32_t> e;
    return e;
}

// Label: the key's text and the colon mark in the label style.
Str label(const char16_t* key) { return str_fmt(u"<b c=ty>%s%s</b>", get_text(key).n, pm_col); }

// Chain of majors from id: each record once, the first repeat ends it.
std::vector<const skl_t*> major_chain(int32_t id)
{
    // The starting record goes in before any test, so the chain is never empty. With A under B and
    // B under A it is A, B. An unknown major adds the shared empty record, whose major is 0, and
    // ends there.
    std::vector<const skl_t*> chain;
    std::set<int32_t> seen;
    for (;;) {
        seen.insert(id);
        const skl_t& s = skl_get(id);
        chain.push_back(&s);
        if (s.major == 0 || seen.count(s.major) != 0) break;
        id = s.major;
    }
    return chain;
}

// Key and name of a record: false (reported, skipped) without a key; a missing name reads
// "Text Missing".
bool read_key_name(const cls_lua::rec_rd_t& rd, text_t& r)
{
    if (!rd.s("k", r.k) || r.k.empty()) {
        rd.report(Str(u"no \"k\", skipped"));
        return false;
    }
    if (!rd.s("n", r.n)) r.n = Str(text_missing);
    return true;
}

// Reads one record of "skls" into the tables.
void read_skl(const cls_lua::rec_rd_t& rd, int32_t id)
{
    skl_t s;
    s.clear();
    if (!skl_tbl::read_key_name(rd, s)) return;
    rd.s("d", s.d);
    rd.s("b", s.b);
    rd.s("t", s.t);
    rd.s("td", s.td);
    // clear() has just set abi to 0, which is a real key ability, so a record without the field
    // needs -1 put back.
    if (!rd.i("abi", s.abi)) s.abi = -1;
    rd.i("feat_2", s.feat_2);
    rd.i("feat_4", s.feat_4);
    rd.i("feat_3", s.feat_3);
    rd.i("feat_10", s.feat_10);
    rd.i("fami", s.fami);
    rd.i("major", s.major);
    rd.i("flags", s.flags);
    rd.iv("syns", s.syns);
    // When two records share a key, the one read later owns the look-up, while both stay reachable
    // by id.
    skl_tbl::keys[s.k] = id;
    // skls_dflt starts as a copy of skls_pc made before the walk; learned skills are struck from
    // it here, while skls_disp keeps them.
    if (s.flags & skl_f_learned) std::erase(skls_dflt, id);
    // Groups grow from the sub-skill's side, and only skills in skls_pc join. A skill outside that
    // list still has its major for texts and icons, but is never drawn or expanded as part of the
    // group.
    if (s.major != 0 && int_vec_has(skls_pc, id)) {
        std::vector<int32_t>& subs = skl_tbl::grps[s.major];
        if (!int_vec_has(subs, id)) subs.push_back(id);
    }
    // The move comes last because the key, flags and major of s are still read above.
    skl_tbl::recs[id] = std::move(s);
}

}  // namespace skl_tbl

// A cleared record is not the same as a default-built one: abi becomes 0 here, not -1, so code
// that clears before filling must set "no ability" itself.
void skl_t::clear()
{
    text_t::clear();
    b.assign(u"");
    t.assign(u"");
    td.assign(u"");
    abi = feat_2 = feat_4 = feat_3 = feat_10 = fami = major = flags = 0;
    syns.clear();
}

const Str& skl_t::desc() const
{
    // Walks the majors by record; an unknown major ends at the empty record, a cycle at a repeat.
    std::set<const skl_t*> seen;
    const skl_t* s = this;
    // Records are told apart by address, so this also works for a record that is not in the table.
    // If no record on the way has a d, the result is the empty d of the last one reached. The
    // reference belongs to that record and lives only as long as it does.
    while (s->d.empty() && s->major != 0 && seen.insert(s).second) {
        const skl_t& next = skl_get(s->major);
        if (seen.count(&next) != 0) break;
        s = &next;
    }
    return s->d;
}

void skl_op_t::clear()
{
    text_t::clear();
    skl = csr = h = f = 0;
}

skl_hooks_t& skl_hooks()
{
    static skl_hooks_t h;
    return h;
}

// The order matters: read_skl looks into skls_pc and erases from skls_dflt, so both must be filled
// before "skls" is walked. The reset runs first, so without a Lua state everything is left empty
// rather than stale.
void load_skls()
{
    skls_reset();
    if (!script_context().L) return;
    lua_get_int_vec("_skls_pc", skls_pc, 1);
    lua_get_int_vec("_skls_life", skls_life, 1);
    lua_get_int_vec("_skls_life_adv1", skls_life_adv1, 1);
    lua_get_int_vec("_skls_vlg", skls_vlg, 1);
    skls_disp = skls_pc;
    skls_dflt = skls_pc;
    lua_get_int_vec("_skls_rd_exp", skls_rd_exp, 1);
    lua_get_int_vec("_skls_team", skls_team, 1);

    lua_vital_table("skls", "skills", INT32_MIN, INT32_MAX);
    if (script_context().has_global("skls")) cls_lua::walk_recs("skls", u"skls", skl_tbl::read_skl);
    read_text_table_v(skl_tbl::famis, u"famis");
    load_skl_ops();
}

// Clears its own two tables, so it can also be called alone to reload the operations without
// touching the skills.
void load_skl_ops()
{
    skl_tbl::ops.clear();
    skl_tbl::op_ids.clear();
    if (!script_context().L) return;
    if (!script_context().has_global("skl_ops")) return;
    cls_lua::walk_recs("skl_ops", u"skl_ops", [](const cls_lua::rec_rd_t& rd, int32_t id) {
        skl_op_t o;
        if (!skl_tbl::read_key_name(rd, o)) return;
        rd.i("skl", o.skl);
        rd.i("csr", o.csr);
        rd.i("h", o.h);
        rd.i("f", o.f);
        // The test must precede the assignment below, which creates the entry. A repeated id is
        // thus listed once, with the later record replacing the earlier.
        if (skl_tbl::ops.count(id) == 0) skl_tbl::op_ids.push_back(id);
        skl_tbl::ops[id] = std::move(o);
    });
    std::sort(skl_tbl::op_ids.begin(), skl_tbl::op_ids.end());
}

// Ends the life of every record handed out by reference from skl_get, skl_op_get and skl_subs, so
// callers must not hold such references across a reload.
void skls_reset()
{
    for (auto* l : {&skls_pc, &skls_life, &skls_life_adv1, &skls_vlg, &skls_rd_exp, &skls_team, &skls_dflt, &skls_disp})
        l->clear();
    skl_tbl::recs.clear();
    skl_tbl::keys.clear();
    skl_tbl::grps.clear();
    skl_tbl::ops.clear();
    skl_tbl::op_ids.clear();
    skl_tbl::famis.clear();
    skl_tbl::atk.reset();
}

const skl_t& skl_get(int32_t id)
{
    if (id == skl_atk) {
        // The name and description are copied from the text table at the first request and kept
        // until skls_reset, so a change of texts shows only after a reset.
        if (!skl_tbl::atk) {
            auto a = std::make_unique<skl_t>();
            a->k = Str(u"atk");
            a->n = get_text(u"s_bab").n;
            a->d = get_text(u"s_bab").d;
            skl_tbl::atk = std::move(a);
        }
        return *skl_tbl::atk;
    }
    auto it = skl_tbl::recs.find(id);
    return it == skl_tbl::recs.end() ? skl_tbl::empty_skl() : it->second;
}

bool skl_exists(int32_t id) { return skl_tbl::recs.count(id) != 0; }

int32_t skl_id_by_key(const Str& k)
{
    auto it = skl_tbl::keys.find(k);
    return it == skl_tbl::keys.end() ? 0 : it->second;
}

std::vector<int32_t> skl_ids()
{
    std::vector<int32_t> ids;
    ids.reserve(skl_tbl::recs.size());
    for (const auto& [id, s] : skl_tbl::recs) ids.push_back(id);
    return ids;
}

const skl_op_t& skl_op_get(int32_t id)
{
    auto it = skl_tbl::ops.find(id);
    return it == skl_tbl::ops.end() ? skl_tbl::empty_op() : it->second;
}

const std::vector<int32_t>& skl_op_ids() { return skl_tbl::op_ids; }

// A skill is a group only because some skill in skls_pc names it as major; nothing in its own
// record says so.
bool skl_is_grp(int32_t id) { return skl_tbl::grps.count(id) != 0; }

const std::vector<int32_t>& skl_subs(int32_t id)
{
    auto it = skl_tbl::grps.find(id);
    return it == skl_tbl::grps.end() ? skl_tbl::empty_list() : it->second;
}

// An id without sub-skills is left as it is. A single sub-skill is taken without calling rnd(), so
// the generator does not advance. With subs 12, 15, 18 and a draw of 7, 7 % 3 = 1 picks 15.
void skl_rnd_sub(int32_t& id)
{
    const std::vector<int32_t>& subs = skl_subs(id);
    if (subs.empty()) return;
    id = subs.size() == 1 ? subs[0] : subs[static_cast<size_t>(rnd()) % subs.size()];
}

int32_t skl_rnd_sub_ex(int32_t id, const std::vector<int32_t>* ex)
{
    // A non-group id comes back even when ex holds it; the exclusion applies to sub-skills only.
    // Callers must therefore read 0 as "group exhausted", not as "excluded".
    if (!skl_is_grp(id)) return id;
    std::vector<int32_t> pool;
    for (int32_t s : skl_subs(id))
        if (!ex || !int_vec_has(*ex, s)) pool.push_back(s);
    if (pool.empty()) return 0;
    return pool.size() == 1 ? pool[0] : pool[static_cast<size_t>(rnd()) % pool.size()];
}

// Goes one level deep: a sub-skill that is itself a group is inserted unexpanded, and duplicates
// are kept. If 9 has subs 10 and 11, the list 3, 9 becomes 3, 10, 11, or 3, 9, 10, 11 with
// keep_group; both return 2.
int32_t skl_expand_grps(std::vector<int32_t>& list, bool keep_group)
{
    std::vector<int32_t> out;
    int32_t inserted = 0;
    for (int32_t id : list) {
        const std::vector<int32_t>& subs = skl_subs(id);
        if (subs.empty()) {
            out.push_back(id);
            continue;
        }
        if (keep_group) out.push_back(id);
        out.insert(out.end(), subs.begin(), subs.end());
        inserted += static_cast<int32_t>(subs.size());
    }
    if (inserted > 0) list = std::move(out);
    return inserted;
}

int32_t skl_op_for_pty(int32_t op)
{
    const int32_t s = skl_op_get(op).skl;
    // Covers unknown operations too, since the empty record has skl 0. With no hook set, the
    // operation also stays unchanged.
    if (s == 0) return op;
    const auto& has = skl_hooks().pty_has_skl;
    return has && !has(s) ? skl_op_dig : op;
}

int32_t skl_op_hours(int32_t op, int32_t obj_flags)
{
    const int32_t h = skl_op_get(op).h;
    // Integer division rounds down, so 5 hours become 2 and 1 hour becomes 0.
    return (obj_flags & 0x4) ? h / 2 : h;
}

bool skl_in_list(const std::vector<int32_t>& list, int32_t skl)
{
    if (int_vec_has(list, skl)) return true;
    const int32_t m = skl_get(skl).major;
    // Looks only at the direct major, not the whole chain. The test against 0 keeps a list that
    // happens to hold 0 from matching every skill without a group.
    return m != 0 && int_vec_has(list, m);
}

bool skl_is_cls_skl_of(int32_t cls, int32_t race, int32_t skl)
{
    if (cls <= cls_id_max) return skl_in_list(cls_by_id(cls).cls_skls, skl);
    return skl_in_list(race_by_id(race).cls_skls, skl);
}

Str skl_ico_path(int32_t id)
{
    const skl_t& s = skl_get(id);
    Str p = str_fmt(u"ico/%s", s.k);
    // The major's path is returned without checking that its picture exists, and the search stops
    // after this one step up.
    if (s.major != 0 && !image_exists(p)) p = str_fmt(u"ico/%s", skl_get(s.major).k);
    return p;
}

tex_t* skl_tex(int32_t id) { return get_texture(skl_ico_path(id)); }

Str mk_skl_ico_name(int32_t id, int32_t size)
{
    return str_fmt(u"<ico%d=%s> %s", size, skl_ico_path(id), skl_get(id).n);
}

Str mk_skl_ico(int32_t id, int32_t size)
{
    return str_fmt(u"<ico%d=%s t=#skl_%d tk=skl_%d>", size, skl_ico_path(id), id, id);
}

Str mk_skl_link(int32_t id, int32_t flags, int32_t size)
{
    Str suffix;
    if ((flags & 1) && skl_is_grp(id)) suffix = str_fmt(u" (%s)", get_text(u"s_any").n);
    return str_fmt(u"<t=#skl_%d tk=skl_%d c=fc_b><ico%d=%s>%s%s</t>", id, id, size, skl_ico_path(id), skl_get(id).n,
                   suffix);
}

Str mk_skl_ico_val(int32_t id, int32_t value, int32_t size)
{
    return str_fmt(u"<ico%d=%s>%d", size, skl_ico_path(id), value);
}

Str mk_skl_link_val(int32_t id, int32_t value, int32_t size)
{
    return str_fmt(u"<t=#skl_%d tk=skl_%d><ico%d=%s>%d</t>", id, id, size, skl_ico_path(id), value);
}

Str skl_brief(int32_t id)
{
    const std::vector<const skl_t*> chain = skl_tbl::major_chain(id);
    for (const skl_t* s : chain)
        if (!s->b.empty()) return s->b;
    // Reached when no record in the chain has a brief. The last record is the topmost major, so
    // its description is used even if the skill has its own d.
    return chain.back()->d;
}

Str skl_title(int32_t id)
{
    const skl_t& s = skl_get(id);
    if (!s.t.empty()) return s.t;
    return str_fmt(u"%s (%s)", cls_by_id(23).n, s.n);
}

Str skl_title_desc(int32_t id)
{
    const skl_t& s = skl_get(id);
    return s.td.empty() ? cls_by_id(23).d0 : s.td;
}

Str fami_name(int32_t kind)
{
    if (kind < 0 || static_cast<size_t>(kind) >= skl_tbl::famis.size()) return Str();
    return skl_tbl::famis[static_cast<size_t>(kind)].n;
}

Str fami_text(int32_t kind) { return str_fmt(u"%s%s%s", get_text(u"s_fami").n, pm_col, fami_name(kind)); }

namespace skl_info {

// Related races: the player races whose skill bonuses name the skill, placeholders for sub-races.
Str races_txt(int32_t id)
{
    std::vector<int32_t> named;
    for (int32_t r : races_pc) {
        const race_t& rec = race_by_id(r);
        // One matching bonus entry is enough to name the race, hence the break out of its
        // remaining entries.
        for (const auto& [v, list] : rec.skl_bnss)
            if (int_vec_has(list, id)) {
                if (!int_vec_has(named, r)) named.push_back(r);
                break;
            }
    }
    // Sub-races hide behind their major race when that is listed itself.
    auto is_listed = [&](int32_t r) {
        const race_t& rec = race_by_id(r);
        if (!rec.minors.empty() || rec.major == 0) return true;
        const race_t& maj = race_by_id(rec.major);
        // Repeats the first test above for the major, so a sub-race is hidden only if its major
        // gets a line. If major 4 and sub-race 41 are both named, only 4 is listed; if 41 alone is
        // named, it gets its own line.
        const bool maj_listed = int_vec_has(named, rec.major) && (!maj.minors.empty() || maj.major == 0);
        return !maj_listed;
    };
    Str out;
    std::vector<int32_t> with_subs;
    for (int32_t r : named) {
        if (!is_listed(r)) continue;
        const race_t& rec = race_by_id(r);
        out.append_fmt(u"\n<t=#race_%d_nb c=fc_b tk=race_%d>%s</t>", r, r, rec.n);
        if (!rec.minors.empty()) {
            // The placeholder carries the race id, so the second pass can fill in each major's
            // sub-races separately once all lines are written.
            out.append_fmt(u"{%d_subs}", r);
            with_subs.push_back(r);
        }
    }
    for (int32_t r : with_subs) {
        Str tip;
        for (int32_t m : named)
            if (m != r && race_by_id(m).major == r) {
                if (!tip.empty()) tip.append(u"\n");
                tip.append(race_by_id(m).n);
            }
        const Str ph = str_fmt(u"{%d_subs}", r);
        // An empty tip still replaces the placeholder, with nothing; otherwise the raw braces
        // would remain in the text.
        const Str rep = tip.empty() ? Str() : str_fmt(u"%s<ico=ico/_s_dots t=\"%s\">", pm_wsp, tip);
        out.replace(ph.c_str(), rep.c_str(), 1);
    }
    return out;
}

}  // namespace skl_info

// Builds the text section by section. Key ability and classes always appear, with a "none" icon
// when there is nothing to show; the later sections appear, label included, only when they have
// content.
Str skl_info_txt(int32_t id)
{
    if (id == 0) return Str();
    const skl_t& s = skl_get(id);
    Str out = skl_tbl::label(u"s_key_abi");
    if (s.abi >= 0 && s.abi <= 5)
        out.append_fmt(u"<ico=ico/abi_%d t=#abi_%d_ind tk=abi_%d>", s.abi, s.abi, s.abi);
    else
        out.append(xs_ico_none);

    out.append(u"\n");
    out.append(skl_tbl::label(u"s_cls_skl_of"));
    bool any = false;
    for (int32_t c : clss_pc)
        if (skl_in_list(cls_by_id(c).cls_skls, id)) {
            out.append_fmt(u"<ico=clss/cls_%d t=#cls_%d_n tk=cls_%d>", c, c, c);
            any = true;
        }
    if (!any) out.append(xs_ico_none);

    sc_t& sc = script_context();
    if (sc.L) {
        const Str sp = sc.call_field_fn_n("skl_sp_xs", id, LUA_GLOBALSINDEX);
        if (!sp.empty()) {
            out.append(u"\n");
            out.append(skl_tbl::label(u"s_special"));
            out.append(sp);
        }
    }

    if (!s.syns.empty()) {
        out.append(u"\n");
        out.append(skl_tbl::label(u"s_synergy"));
        const Str fmt = get_text(u"s_synergy_f").n;
        for (int32_t src : s.syns) {
            // The format comes from the text table and receives the source skill's link first,
            // then this skill's; a translated text must keep two string places in that order.
            const Str tip = str_fmt(fmt.c_str(), mk_skl_link(src, 0, 16), mk_skl_link(id, 0, 16));
            out.append_fmt(u"<ico=%s t=\"%s\">", skl_ico_path(src), tip);
        }
    }

    // Gathered apart from out so that the label is written only if some power, race or familiar
    // entry exists. Each entry brings its own leading newline, so none is added after the label.
    Str rel;
    for (int32_t p : {s.feat_3, s.feat_10, s.feat_2, s.feat_4})
        if (p != 0) rel.append_fmt(u"\n<t=#pwr_%d tk=pwr_%d c=fc_b>%s</t>", p, p, pwr_by_id(p).n);
    rel.append(skl_info::races_txt(id));
    if (s.fami != 0) {
        rel.append_fmt(u"\n<t=#fami_%d_bnd c=fc_b>%s</t>", s.fami, fami_text(s.fami));
    }
    if (!rel.empty()) {
        out.append(u"\n");
        out.append(skl_tbl::label(u"s_rel_bnss"));
        out.append(rel);
    }
    return out;
}
