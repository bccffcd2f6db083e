// The condition store: records from "conds_data", power-derived records, groups, forms, the
// condition lists, the condition-list text form and the duration codes.
#include "rules/cond.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "rules/cls_lua.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/rec_walk.h"
#include "rules/uflags.h"

// Loads the condition records and answers questions about them by id, key or list text. load_conds
// fills the groups, the id lists and recs. cond_by_id then serves ids up to 1000 from recs and
// builds records above 1000 from powers on first use, keeping them in pwr_recs. The list text runs
// through cond_list_parse and parse_entry, which use cond_id_of for keys and dur_code for
// durations. Loading has to come before lookups: plain keys are searched in recs, and a power
// record made before conds_trans is filled would be kept without its shape-change flag.
std::vector<int32_t> conds_imm, conds_abi_dmg, conds_abi_drn, conds_disease, conds_fear, conds_charm,
    conds_mind, conds_cure, conds_dispel, conds_free_of_mov, conds_trans, conds_mus, conds_no_spl,
    conds_no_itm, conds_end_act, conds_end_spl, conds_reduce_1_abi, conds_reduce_x_abi, conds_reduce_abi,
    conds_restoration_l, conds_restoration_s, conds_restoration_g, conds_restoration_l_d,
    conds_restoration_s_d, conds_restoration_g_d;

namespace cond_store {

// Records of ids 0..103; empty until "conds_data" was read.
std::vector<cond_t> recs;
// Power-derived records by id.
std::unordered_map<int32_t, cond_t> pwr_recs;
// Group table: group id to the ids it stands for.
std::map<int32_t, std::vector<int32_t>> groups;

// Shared default record of ids outside every range.
const cond_t& default_rec() {
    // Static, so the returned reference stays valid. Its key and name are empty and its numbers
    // are 0.
    static const cond_t rec;
    return rec;
}

// Lists in the order the loader reads them, with their Lua globals.
struct list_ref_t {
    const char* global;
    std::vector<int32_t>* list;
};
// Both load_conds and conds_reset walk this table, so a list missing here would be neither filled
// nor emptied.
const list_ref_t lists[] = {
    {"_conds_imm", &conds_imm},
    {"_conds_abi_dmg", &conds_abi_dmg},
    {"_conds_abi_drn", &conds_abi_drn},
    {"_conds_disease", &conds_disease},
    {"_conds_fear", &conds_fear},
    {"_conds_charm", &conds_charm},
    {"_conds_mind", &conds_mind},
    {"_conds_cure", &conds_cure},
    {"_conds_dispel", &conds_dispel},
    {"_conds_free_of_mov", &conds_free_of_mov},
    {"_conds_trans", &conds_trans},
    {"_conds_mus", &conds_mus},
    {"_conds_no_spl", &conds_no_spl},
    {"_conds_no_itm", &conds_no_itm},
    {"_conds_end_act", &conds_end_act},
    {"_conds_end_spl", &conds_end_spl},
    {"_conds_reduce_1_abi", &conds_reduce_1_abi},
    {"_conds_reduce_x_abi", &conds_reduce_x_abi},
    {"_conds_reduce_abi", &conds_reduce_abi},
    {"_conds_restoration_l", &conds_restoration_l},
    {"_conds_restoration_s", &conds_restoration_s},
    {"_conds_restoration_g", &conds_restoration_g},
    {"_conds_restoration_l_d", &conds_restoration_l_d},
    {"_conds_restoration_s_d", &conds_restoration_s_d},
    {"_conds_restoration_g_d", &conds_restoration_g_d},
};

// Duration keywords and their codes; compared exactly.
struct dur_kw_t {
    std::u16string_view k;
    int32_t code;
};
// dur_code searches these before it tries dice text, so "12h" gives 7200 although it starts like a
// number.
constexpr dur_kw_t dur_kws[] = {
    {u"btl", 10000},     {u"m", 10},          {u"ma", 100},        {u"h", 600},        {u"2h", 1200},
    {u"12h", 7200},      {u"d", 14400},       {u"perm", 99999},    {u"cl", -1},        {u"cl_m", -10},
    {u"cl_ma", -100},    {u"cl_h", -600},     {u"cl_2h", -1200},   {u"cl_d", -14400},  {u"co_cl", -100010},
    {u"co_10", -100010}, {u"rage", -800001},  {u"ds", -800002},    {u"area", -800003},
};

// Highest power id that can stand behind a condition; higher ids would only grow the map.
constexpr int32_t max_pwr_id = 3999;

// Writes one line about a record of "conds_data" to the developer output.
void report(int32_t id, const char16_t* what) { lua_rec_note("conds_data", id, what); }

// True when a text is a plain integer or a dice text (count, "d", sides, optional signed bonus).
bool is_num_or_dice(std::u16string_view s) {
    // Moves i past a run of digits and tells whether there was at least one. i is taken by
    // reference, so successive calls continue along the text.
    auto digits = [&](size_t& i) {
        size_t b = i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
        return i > b;
    };
    size_t i = 0;
    // A leading sign allows only a plain integer: "-5" passes, "-" and "-2d4" fail.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        ++i;
        return digits(i) && i == s.size();
    }
    // The count may be absent before the "d", so "d6" passes. Empty text ends on the next line
    // with false.
    bool count = digits(i);
    if (i == s.size()) return count;
    // Reading s[i] is in range because the end was ruled out just above. For "2d4+1" the count
    // stops at 1, the sides at 3, and the bonus must then reach the end at 5.
    if (s[i++] != u'd' || !digits(i)) return false;
    if (i == s.size()) return true;
    if (s[i] != u'+' && s[i] != u'-') return false;
    ++i;
    return digits(i) && i == s.size();
}

// Reads "dur": a number, or a text holding a duration keyword, a number or a dice text.
void read_dur(sc_t& sc, int32_t id, int32_t& out) {
    lua_getfield(sc.L, -1, "dur");
    int t = lua_type(sc.L, -1);
    Str text;
    if (t == LUA_TNUMBER) {
        out = lua_num_to_int(lua_tonumber(sc.L, -1));
    } else if (t == LUA_TSTRING && sc.to_str(text, -1) && dur_is_code_text(text.view())) {
        out = dur_code(text.c_str());
    } else if (t != LUA_TNIL) {
        // The duration set by fill_rec before the call stays in force after this report.
        report(id, u"field \"dur\" is not a duration");
    }
    // Pops the value on every path, so the record table is on top again for the readers that
    // follow in fill_rec.
    lua_pop(sc.L, 1);
}

// Fills a record from the table on top of the stack.
void fill_rec(sc_t& sc, int32_t id, cond_t& r) {
    // Defaults go in before any reading, since a missing field leaves its target alone. A record
    // without "dur" therefore lasts 1, not the 0 of a fresh cond_t.
    r = cond_t();
    r.n = text_missing;
    r.d = text_missing;
    r.dur = 1;
    const cls_lua::rec_rd_t rd{u"conds_data", id};
    rd.s("k", r.k);
    rd.s("n", r.n);
    rd.s("d", r.d);
    read_dur(sc, id, r.dur);
    rd.i("def", r.def);
    rd.i("flags", r.flags);
    rd.i("dmg_tps", r.dmg_tps);
    rd.i("dc", r.dc);
    rd.i("sev_lv", r.sev_lv);
    rd.i("sev_v", r.sev_v);
}

// Makes a power-derived record from power p; the record stays empty without the power.
void make_pwr_rec(int32_t id, cond_t& r) {
    int32_t p = id - 1000;
    cond_pwr_info_t pw;
    // The name stays empty here, which makes cond_by_id try again on its next call for this id.
    if (!cond_pwr_info(p, pw)) return;
    r.k = pw.k;
    r.n = pw.n;
    r.d = pw.d;
    // Only a plain action lends its defence index and the duration of its first condition entry.
    bool plain_act = pw.is_act && pw.act_kind == 0;
    if (plain_act) r.def = pw.def;
    r.sev_lv = pw.sev_lv;
    r.sev_v = pw.sev_v;
    r.dur = 1;
    // The power's own "cond_dur" wins, then the first entry of a plain action, and 1 remains when
    // both are 0.
    if (pw.cond_dur != 0)
        r.dur = pw.cond_dur;
    else if (plain_act && pw.first_cond_dur != 0)
        r.dur = pw.first_cond_dur;
    r.flags = pw.cond_flags;
    if (pw.flags & pwf_helpful) r.flags |= cf_good;
    if (pw.kws & 0x2000) r.flags |= cf_resavable;
    // The list holds condition ids, so it is asked for id and not for p. A shape change returns
    // here and keeps its own key and texts.
    if (cond_in(conds_trans, id)) {
        r.flags |= cf_trans;
        return;
    }
    // A song takes key and description from the road songs and puts their name before its own.
    // Flags, duration and severity stay the song's. If the road songs have no info, the texts are
    // left as they are.
    cond_pwr_info_t songs;
    if (cond_pwr_shows_song_group(p) && cond_pwr_info(fid::pwr_cf_road_songs, songs)) {
        r.k = songs.k;
        r.d = songs.d;
        Str name = songs.n;
        name += pm_col;
        name += pw.n;
        r.n = std::move(name);
    }
}

// Trimmed view.
std::u16string_view trim_view(std::u16string_view s) {
    // The result is a view into the caller's text, so it must not outlive that text.
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Fills value (or dur) and its level-scaled dice from a field of the list text.
void dice_field(std::u16string_view f, int32_t& out, dice_cl_t& dice, bool is_dur) {
    // The field is a slice of a longer text and has no terminator at its end, so it is copied
    // before c_str is used.
    Str t(f);
    // Level-scaled dice are kept in dice for later use, while out gets their code at 1.
    if (is_dice_cl_text(t.c_str())) {
        dice_cl_parse(t.c_str(), dice);
        out = dice_cl_code_at(dice, 1);
    } else if (is_dur) {
        out = dur_code(t.c_str());
    } else {
        // Values skip the duration keywords: "d" means 14400 in the duration field but is passed
        // on as dice text here.
        dice_text_to_code(t.c_str(), out);
    }
}

// Parses one non-empty entry of a condition-list text.
cond_inst_t parse_entry(std::u16string_view e) {
    cond_inst_t ci;
    std::u16string_view f[5];
    for (int i = 0; i < 5; ++i) {
        // The fifth field takes the whole rest, commas included, because it holds creature-type
        // names separated by ",". The earlier fields are key, duration, letters and value: "x,,,2"
        // leaves the duration at 0, meaning the record's, and sets the value to 2.
        size_t comma = i < 4 ? e.find(u',') : std::u16string_view::npos;
        f[i] = trim_view(e.substr(0, comma));
        if (comma == std::u16string_view::npos) {
            e = {};
            break;
        }
        e.remove_prefix(comma + 1);
    }
    std::u16string_view c = f[0];
    // The marks are read in this order only: "~-x" sets both flags, while "-~x" leaves "~x" as the
    // key to look up.
    if (!c.empty() && c.front() == u'~') {
        ci.flags |= cif_miss;
        c.remove_prefix(1);
    }
    if (!c.empty() && c.front() == u'-') {
        ci.flags |= cif_remove;
        c.remove_prefix(1);
    }
    // An unknown key gives id 0, and the entry is still returned and appended.
    ci.id = cond_id_of(c);
    if (!f[1].empty()) dice_field(f[1], ci.dur, ci.dur_dice, true);
    // Letters may be combined in either order, and others are ignored.
    for (char16_t ch : f[2]) {
        if (ch == u'h') ci.flags |= cif_h;
        if (ch == u'r') ci.flags |= cif_resist;
    }
    if (!f[3].empty()) dice_field(f[3], ci.value, ci.value_dice, false);
    if (!f[4].empty()) ci.spec_tps = cond_crt_flags(f[4]);
    return ci;
}

}  // namespace cond_store

bool cond_pwr_shows_song_group(int32_t pwr_id) {
    // Tests two closed id ranges, so a power numbered between the end points counts as a song too.
    return (pwr_id >= fid::pwr_song_courage && pwr_id <= fid::pwr_song_calm) ||
           (pwr_id >= fid::pwr_song_bewilder && pwr_id <= fid::pwr_song_dirge);
}

cond_hooks_t& cond_hooks() {
    // Built on the first call, so start-up code in other files can fill the hooks whatever the
    // initialisation order.
    static cond_hooks_t hooks;
    return hooks;
}

int32_t cond_pwr_id(std::u16string_view key) {
    const auto& seam = cond_hooks().pwr_id_by_key;
    return seam ? seam(key) : pwr_by_key(key);
}

int32_t cond_crt_flags(std::u16string_view names) {
    const auto& seam = cond_hooks().crt_flags;
    return seam ? seam(names) : static_cast<int32_t>(uf_parse(std::u16string(names).c_str()));
}

void conds_reset() {
    // References handed out earlier by cond_by_id into recs or pwr_recs are invalid after this.
    cond_store::recs.clear();
    cond_store::pwr_recs.clear();
    cond_store::groups.clear();
    for (const auto& l : cond_store::lists) l.list->clear();
}

void load_conds() {
    namespace cs = cond_store;
    // Groups need no script and are set before the Lua test. 48 joins 46 and 47, and 51 joins 49
    // and 50. Power records made earlier are not dropped by loading, so a reload needs conds_reset
    // first.
    cs::groups[46] = {34, 35, 36};
    cs::groups[47] = {37, 38, 39};
    cs::groups[48] = {34, 35, 36, 37, 38, 39};
    cs::groups[49] = {40, 41, 42};
    cs::groups[50] = {43, 44, 45};
    cs::groups[51] = {40, 41, 42, 43, 44, 45};
    sc_t& sc = script_context();
    if (!sc.L) return;
    // The flags belong to the shared script context, so the old value is put back after the lists
    // are read.
    uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;  // append, never place by key
    for (const auto& l : cs::lists) lua_get_int_vec(l.global, *l.list, 0);
    sc.reader_flags = old_flags;
    // Records are read into a local table and moved in only when the walk succeeds, so a failed
    // one leaves recs untouched. Slots without a record keep the empty cond_t.
    std::vector<cond_t> read(cond_tbl_size);
    if (lua_recs_walk("conds_data", 0, cond_tbl_size - 1,
                      [&](int32_t id) { cs::fill_rec(sc, id, read[static_cast<size_t>(id)]); }))
        cs::recs = std::move(read);
}

const cond_t& cond_by_id(int32_t id) {
    namespace cs = cond_store;
    if (id <= 1000) {
        // Negative ids, 104 to 1000, and every id before loading fall through to the default
        // record.
        if (id >= 0 && id < static_cast<int32_t>(cs::recs.size())) return cs::recs[static_cast<size_t>(id)];
        return cs::default_rec();
    }
    // The highest id served is 4999, for power 3999.
    if (id - 1000 > cs::max_pwr_id) return cs::default_rec();
    // References to elements of an unordered_map survive later insertions, so callers may hold one
    // while other records are made. An empty name marks a record not made yet.
    cond_t& r = cs::pwr_recs[id];
    if (r.n.empty()) cs::make_pwr_rec(id, r);
    return r;
}

bool cond_pwr_info(int32_t pwr_id, cond_pwr_info_t& out) {
    const auto& seam = cond_hooks().pwr_info;
    return seam ? seam(pwr_id, out) : pwr_cond_info(pwr_id, out);
}

int32_t pwr_cond_id(int32_t pwr_id) {
    cond_pwr_info_t pw;
    // Powers that cast the same spell share one condition: if power 200 casts spell 150, the id is
    // 1150 and not 1200.
    if (cond_pwr_info(pwr_id, pw) && pw.spl != 0) return 1000 + pw.spl;
    return 1000 + pwr_id;
}

int32_t cond_id_of(std::u16string_view text) {
    if (text.empty()) return 0;  // unfilled slots have empty keys
    if (!text.empty() && text.front() == u'!') {
        int32_t p = cond_pwr_id(text.substr(1));
        // Powers outside 1..3999 count as no condition.
        return p >= 1 && p <= cond_store::max_pwr_id ? pwr_cond_id(p) : 0;
    }
    const auto& recs = cond_store::recs;
    // Slot 0 is skipped because 0 is the answer for "none". With duplicate keys the lowest id
    // wins.
    for (size_t i = 1; i < recs.size(); ++i)
        if (recs[i].k.view() == text) return static_cast<int32_t>(i);
    return 0;
}

void cond_list_parse(const char16_t* text, std::vector<cond_inst_t>& out) {
    std::u16string_view s = str_view(text);
    while (true) {
        size_t semi = s.find(u';');
        std::u16string_view e = cond_store::trim_view(s.substr(0, semi));
        // Blank items are dropped, so "a;;b;" appends two entries. Entries already in out are
        // kept.
        if (!e.empty()) out.push_back(cond_store::parse_entry(e));
        if (semi == std::u16string_view::npos) break;
        s.remove_prefix(semi + 1);
    }
}

void cond_insts_add(const std::vector<int32_t>& ids, std::vector<cond_inst_t>& out, int32_t flags) {
    for (int32_t id : ids) {
        cond_inst_t ci;
        ci.id = id;
        ci.flags = flags;
        out.push_back(ci);
    }
}

int32_t dur_code(const char16_t* text) {
    std::u16string_view s = str_view(text);
    for (const auto& k : cond_store::dur_kws)
        if (k.k == s) return k.code;
    int32_t code = 0;
    dice_text_to_code(text, code);
    return code;
}

bool dur_is_code_text(std::u16string_view text) {
    for (const auto& k : cond_store::dur_kws)
        if (k.k == text) return true;
    return cond_store::is_num_or_dice(text);
}

// The cast turns -1 into 4294967295, so negative codes are long; 0 and 99 are not, 100 is.
bool dur_is_long(int32_t code) { return code == dur_btl || static_cast<uint32_t>(code) > 99; }

bool cond_reapplies(int32_t id) {
    const cond_t& r = cond_by_id(id);
    // Tested first, so this flag beats the merge bits and the ward below.
    if (r.flags & cf_no_merge) return false;
    if ((r.flags & cf_merge_mask) || id == fid::pcond_spl_deflect_ward) return true;
    // These four durations do not merge, while one such as 10 does.
    return !(r.dur == 1 || r.dur == dur_btl || r.dur == dur_perm || r.dur == dur_area);
}

std::vector<int32_t> cond_stronger_forms(int32_t id) {
    // Keep this in step with cond_weaker_forms: each pair stands in both, as 30 to 31 and 32 here
    // and 32 to 30 and 31 there.
    switch (id) {
    case 22: return {23};
    case 30: return {31, 32};
    case 31: return {32};
    case fid::pcond_heroism: return {fid::pcond_heroism_g};
    case fid::pcond_tr_wounded_fury: return {fid::pcond_tr_deep_fury};
    default: return {};
    }
}

std::vector<int32_t> cond_weaker_forms(int32_t id) {
    switch (id) {
    case 23: return {22};
    case 31: return {30};
    case 32: return {30, 31};
    case fid::pcond_heroism_g: return {fid::pcond_heroism};
    case fid::pcond_tr_deep_fury: return {fid::pcond_tr_wounded_fury};
    default: return {};
    }
}

// cf_good is the sign bit, so the masked value is negative and has to be compared with != 0, not >
// 0.
bool cond_is_good(int32_t id) { return (cond_by_id(id).flags & cf_good) != 0; }
bool cond_is_periodic(int32_t id) { return (cond_by_id(id).flags & cf_periodic) != 0; }
bool cond_counts_at_start(int32_t id) { return (cond_by_id(id).flags & cf_at_start) != 0; }
bool cond_resavable(int32_t id) { return (cond_by_id(id).flags & cf_resavable) != 0; }

std::vector<int32_t> cond_group_ids(int32_t id) {
    auto it = cond_store::groups.find(id);
    // Uses find so that asking adds no group. An id that is no group gives an empty list, not
    // itself.
    return it == cond_store::groups.end() ? std::vector<int32_t>() : it->second;
}

bool cond_in(const std::vector<int32_t>& list, int32_t id) {
    for (int32_t v : list)
        if (v == id) return true;
    return false;
}
