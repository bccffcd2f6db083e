/*
 * Loads and saves the sites of a world in three pieces: a section that lists them, an info
 * document of flags, visits, relations and layers, and a data file of town numbers and lists. The
 * section comes first, since it creates and registers the sites that the other readers look up by
 * id. In the fixed world load_site_texts must run before it, as the names are taken from there.
 * The info must be read before data of the current layout, because last_visit decides which lines
 * a record has. For older saves save_ver picks other record forms, and further files are read on
 * top.
 */
#include "world/site_files.h"

#include <algorithm>
#include <cmath>

#include "app/game_mode.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/txt.h"
#include "base/utf.h"
#include "base/ver_files.h"
#include "rules/session.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"

namespace site_files {

std::map<int32_t, Str> names;

// Old flag bits: the state bits of the older layouts, from their site-state word (occupied, permit,
// owned) and their buildings word (bank, licence, marked, the two guilds).
uint32_t old_flag_bits(int32_t state, int32_t builds)
{
    // For example state 0xA gives occupied and owned, and buildings 0x102 gives the adventurers'
    // flag sf_adv_guild and sf_licence. Buildings bit 0x4 has no flag here; read_rec_old uses it
    // to pass over a line.
    uint32_t fl = 0;
    if (state & 0x2) fl |= sf_occupied;
    if (state & 0x4) fl |= sf_permit;
    if (state & 0x8) fl |= sf_owned;
    if (builds & 0x1) fl |= sf_bank;
    if (builds & 0x2) fl |= sf_licence;
    if (builds & 0x8) fl |= sf_marked;
    if (builds & 0x100) fl |= sf_adv_guild;
    if (builds & 0x200) fl |= sf_cft_guild;
    return fl;
}

// Save version from which the fixed world's list has its last site.
constexpr int32_t ver_last_site = 37;
// Comment of the data file.
constexpr const char16_t* data_comment = u"1=id pop prs g (city)2=npcs (visited town)3=jobs 4=pcs 5=buys";

// The name's UTF-8 bytes, one character each, so the narrow writer puts the bytes out unchanged.
Str utf8_bytes(const Str& s)
{
    const std::string b = utf8_from_wcs(s.view());
    Str out;
    // The unsigned type keeps bytes from 0x80 up from being sign-extended: an e with an acute
    // accent becomes the two characters 0xC3 and 0xA9, not 0xFFC3 and 0xFFA9.
    for (unsigned char c : b)
        out.push_back(char16_t(c));
    return out;
}

bool visited_this_month(const wsite_t& s)
{
    // A last_visit of 0 means no visit, whatever the month's first day is. The writer and the
    // reader of the data file both use this test to decide whether a record has month lines, so it
    // must give the same answer on loading as it gave on saving.
    return s.last_visit != 0 && s.last_visit >= month_first_day();
}

void put_pairs(std::vector<int32_t>& v, int32_t id, int32_t a)
{
    v.push_back(id);
    v.push_back(a);
}

// A list line into a vector; the vector is left alone when the line is not a list.
void list_line(const Str& line, std::vector<int32_t>& out)
{
    // Parsed into a local vector first, so a bad line cannot leave the target half filled.
    std::vector<int32_t> v;
    if (str_to_int_list(v, line.c_str()))
        out = std::move(v);
}

// Line cursor over the data file's lines.
struct cursor_t {
    // Only a reference is held, so the lines must outlive the cursor and stay unchanged while it
    // runs.
    const std::vector<Str>& lines;
    int64_t i = 0;
    bool more() const { return i < int64_t(lines.size()); }
    // The next line, or none past the end (the record stops there).
    const Str* next() { return more() ? &lines[size_t(i++)] : nullptr; }
    // Compares n with the lines that remain instead of adding first, so a huge count from a file
    // cannot overflow. With 10 lines and i at 8, skipping 3 stops at 10.
    void skip(int64_t n) { i = n > int64_t(lines.size()) - i ? int64_t(lines.size()) : i + n; }
};

// A record head of the current layout: four numbers, not a list line.
bool is_head(const Str& line)
{
    int32_t a, b, c, d;
    return line.scan(u"%d %d %d %d", &a, &b, &c, &d) == 4;
}

// Version 47 and later (46 reads the month lines whenever the day allows).
void read_rec_new(cursor_t& cur, int32_t ver)
{
    const Str* head = cur.next();
    int32_t id = 0, pop = 0, prs = 0, gold = 0;
    const int n = head ? head->scan(u"%d %d %d %d", &id, &pop, &prs, &gold) : 0;
    // The blank line written after each record also ends up here: it scans no number, gives no
    // site, and the cursor moves on to the next head.
    wsite_t* s = n >= 1 ? site_by_id(id) : nullptr;
    if (!s) {
        // A gap or an unknown id: the record's list lines are passed over up to the next head.
        while (cur.more() && !is_head(cur.lines[size_t(cur.i)]))
            ++cur.i;
        return;
    }
    // Only numbers that were really scanned are stored, so a short head leaves the other fields as
    // they were.
    if (n >= 2) s->pop = pop;
    if (n >= 3) s->prs = prs;
    if (n >= 4) s->gold = gold;
    // Must match write_sites_data, which writes the npcs line for these two types only; a
    // difference would shift every later line of the record.
    if (s->type == st_cty || s->type == st_cpt) {
        const Str* l = cur.next();
        if (!l) return;
        list_line(*l, s->npcs);
    }
    // Version 46 goes without the zero test, so with a month's first day of 0 or less even a site
    // with last_visit 0 has month lines read.
    const bool month = ver == 46 ? s->last_visit >= month_first_day() : visited_this_month(*s);
    if (!month)
        return;
    // The order is fixed: jobs, pcs, buys. If the file ends midway, the lists not reached keep
    // their contents.
    const Str* l = cur.next();
    if (!l) return;
    list_line(*l, s->jobs);
    if (!(l = cur.next())) return;
    list_line(*l, s->pcs);
    if (!(l = cur.next())) return;
    read_buys(*s, *l);
}

// Versions 45 and older: a record for every site, its state in bit words.
void read_rec_old(cursor_t& cur, int32_t ver)
{
    const Str* head = cur.next();
    int32_t id = 0;
    if (!head || head->scan(u"%d", &id) != 1)
        return;
    const Str* nums = cur.next();
    if (!nums)
        return;
    wsite_t* s = site_by_id(id);
    if (!s)
        return;
    // Numbers missing from the line stay 0, so the bit words taken from them set no flags.
    int32_t v[10] = {};
    int32_t d = 0, e = 0, f = 0, g = 0;
    if (ver >= 37) {
        const int n = nums->scan(u"%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                 &v[7], &v[8], &v[9]);
        if (n >= 1) s->last_visit = v[0];
        d = v[4], e = v[5], f = v[6], g = v[7];
        if (n >= 9) s->lyr_max = v[8];
        if (n >= 10) s->lyr_upd = v[9];
    } else if (ver >= 9) {
        // These versions have neither the two words for old_flag_bits nor the layer numbers, so f
        // and g stay 0.
        if (nums->scan(u"%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) >= 1)
            s->last_visit = v[0];
        d = v[4], e = v[5];
    } else {
        const int n = nums->scan(u"%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4]);
        if (n >= 1) s->last_visit = v[0];
        // Here the fifth number is the flag word itself, kept for types 1 to 4; other types get 0.
        if (n >= 5) s->flags = s->type >= 1 && s->type <= 4 ? uint32_t(v[4]) : 0;
    }
    uint32_t fl = s->flags;
    // Two bits are cleared before old_flag_bits adds its own, so the order matters: d of 0x2 with
    // g of 0x1 ends with both sf_dgn_reset and sf_bank set.
    if (d & 0x2) fl = (fl & ~sf_bank) | sf_dgn_reset;
    if (d & 0x4) fl = (fl & ~sf_adv_guild) | sf_maps_new;
    if (e & 0x1) fl |= sf_evt_state;
    if (e & 0x2) fl |= sf_visited;
    fl |= site_files::old_flag_bits(f, g);
    s->flags = fl;
    if (s->type < 1 || s->type > 4)
        return;
    const Str* l = cur.next();
    if (!l) return;
    int32_t size = 0, pop = 0, prs = 0, rel = 0;
    // Scanned as a double and clamped to a billion either way before the cast, because converting
    // a double outside the int32_t range is undefined. A value of 5e12 is stored as 1000000000.
    double gold = 0;
    const int n = l->scan(u"%d %d %d %d %lf", &size, &pop, &prs, &rel, &gold);
    if (n >= 1) s->town_size = size;
    if (n >= 2) s->pop = pop;
    if (n >= 3) s->prs = prs;
    if (n >= 4) s->relation = rel;
    // Old saves kept gold as a real number; a value that is not one (NaN) counts as none.
    if (n >= 5) s->gold = std::isnan(gold) ? 0 : int32_t(std::clamp(gold, -1e9, 1e9));
    if (s->type == st_frt)
        return;
    // These three lines are not used but must be counted, or the lists after them would be read
    // from the wrong lines.
    cur.skip(3);
    if (ver >= 41) {
        if (!(l = cur.next())) return;
        list_line(*l, s->npcs);
    }
    if (s->last_visit != 0) {
        if (!(l = cur.next())) return;
        list_line(*l, s->jobs);
        if (!(l = cur.next())) return;
        list_line(*l, s->pcs);
        if (!(l = cur.next())) return;
        // The third line holds a count of further lines to pass over: a 4 skips four more. An
        // unreadable or negative count skips none.
        int32_t k = 0;
        l->scan(u"%d", &k);
        cur.skip(std::max<int64_t>(k, 0));
    }
    if (g & 0x4)
        cur.skip(1);
}

}  // namespace site_files

std::map<int32_t, Str>& wld_site_names() { return site_files::names; }

void load_site_texts()
{
    sc_t& sc = script_context();
    // Cleared before the script state is checked, so without one no names of an earlier load
    // remain.
    site_files::names.clear();
    if (!sc.L)
        return;
    sc.push_global("wld_1_sites_text");
    if (lua_istable(sc.L, -1)) {
        sc.for_each_key([&](int key) {
            Str v;
            // The key lies at -2 and the value at -1 of the Lua stack. Entries whose key is no
            // number or whose value gives no string are left out.
            if (lua_type(sc.L, -2) == LUA_TNUMBER && sc.to_str(v, -1))
                site_files::names[key] = v;
            return true;
        });
    }
    // Balances push_global whether the global was a table or not, so it must stay outside the
    // test.
    lua_pop(sc.L, 1);
}

bool read_sites_section(const Str& path)
{
    std::vector<Str> lines;
    int32_t n = 0;
    if (!read_versioned_lines_n(path, "sites", lines, n, 1) || n <= 0 || lines.empty())
        return false;
    // n is the highest id accepted below. Older headers count one site too many, so a count of 120
    // admits ids 1 to 119.
    if (save_ver < site_files::ver_last_site)
        n -= 1;
    // Done only once the header and lines have been read, so a failed read leaves the present
    // sites in place.
    sites_clear();
    // The table grows to the highest id taken, not to the header's count: a count of 2^31-1 in a
    // damaged file must not size it.
    auto& table = sites_by_id();
    // Slot 0 stays empty, because ids start at 1 and serve directly as indexes.
    table.emplace_back();
    for (const Str& line : lines) {
        auto s = site_new();
        Str name;
        bool valid;
        if (world_kind == wk_generated) {
            const int k = line.scan(u"%d %d %d %d %d %[^\n]", &s->id, &s->type, &s->img_var, &s->x, &s->y, &name);
            // The name is optional: five fields are a site without one, six a site with one.
            valid = k == 5 || k == 6;
        } else {
            valid = line.scan(u"%d %d %d %d %d %d", &s->id, &s->type, &s->img_var, &s->flip, &s->x, &s->y) == 6;
        }
        // A repeated id keeps the first record: the lists already hold it.
        if (!valid || s->id < 1 || s->id > n ||
            (size_t(s->id) < table.size() && table[size_t(s->id)]))
            continue;
        if (world_kind == wk_generated) {
            if (!name.empty())
                site_set_name(*s, name);
        } else {
            const auto it = site_files::names.find(s->id);
            if (it != site_files::names.end())
                site_set_name(*s, it->second);
            site_set_img(*s, s->img_var);
        }
        if (table.size() <= size_t(s->id))
            table.resize(size_t(s->id) + 1);
        // The plain pointer is taken before the move, which leaves s empty. The table owns the
        // site from then on, and site_register gets only the pointer.
        wsite_t* p = s.get();
        table[size_t(s->id)] = std::move(s);
        site_register(p);
    }
    return true;
}

// Checks the section without creating sites and returns the first problem as text, or an empty
// text when there is none. It is stricter than read_sites_section, which skips bad lines and
// accepts ids in any order.
Str sites_section_problem(const Str& path)
{
    std::vector<Str> lines;
    int32_t n = 0;
    if (!read_versioned_lines_n(path, "sites", lines, n, 1))
        return Str(u"its header does not read");
    int32_t want = 1;
    for (const Str& line : lines) {
        if (line.empty())
            continue;
        // The generated world's form: five numbers, then the name if any; a line the reader cannot
        // scan would drop its site without a word.
        int32_t id = 0, type = 0, img = 0, x = 0, y = 0;
        if (line.scan(u"%d %d %d %d %d", &id, &type, &img, &x, &y) != 5)
            return str_fmt(u"the line \"%s\" is no site", line.left(40));
        if (id != want)
            return str_fmt(u"site %d stands where site %d belongs: the ids run in order", id, want);
        ++want;
    }
    // The older layouts counted one site more than they listed.
    if (save_ver >= site_files::ver_last_site && want - 1 != n)
        return str_fmt(u"its header counts %d sites, but it lists %d", n, want - 1);
    if (want == 1)
        return Str(u"it lists no site");
    return Str();
}

bool write_sites_section(const Str& path)
{
    Str text;
    write_versioned_header(text, "sites", int32_t(sites_all().size()), "id type img_var x y[ name]", 1);
    for (const wsite_t* s : sites_all()) {
        Str tail;
        // A nameless site gets no tail, so its line ends after y and is read back as five fields.
        if (!s->name_text().empty()) {
            tail = u" ";
            tail += site_files::utf8_bytes(s->name_text());
        }
        text.append_fmt(u"%4d %2d %2d %3d %3d%s\n", s->id, s->type, s->img_var, s->x, s->y, tail);
    }
    return file_write_text(text, path, fe_narrow);
}

void read_sites_info(const Str& path)
{
    kv_doc_t doc;
    if (!doc.load(path, fo_bytes_utf8))
        return;
    std::vector<int32_t> flags, visits, rels, lyrs;
    doc.get_int_vec("flags", flags);
    doc.get_int_vec("visits", visits);
    doc.get_int_vec("rels", rels);
    doc.get_int_vec("lyrs", lyrs);
    // Emptied first, so a document without this key does not leave the levels of an earlier game
    // behind.
    qst_site_lvs.clear();
    doc.get_int_vec("qst_site_lvs", qst_site_lvs);
    // The list holds id and value in turn. The bound drops an incomplete tail: 3 7 5 gives site 3
    // the value 7 and ignores the 5. Unknown ids are passed over.
    for (size_t i = 0; i + 1 < flags.size(); i += 2)
        if (wsite_t* s = site_by_id(flags[i]))
            s->flags = uint32_t(flags[i + 1]);
    for (size_t i = 0; i + 1 < visits.size(); i += 2)
        if (wsite_t* s = site_by_id(visits[i]))
            s->last_visit = visits[i + 1];
    for (size_t i = 0; i + 1 < rels.size(); i += 2)
        if (wsite_t* s = site_by_id(rels[i]))
            s->relation = rels[i + 1];
    for (size_t i = 0; i + 2 < lyrs.size(); i += 3)
        if (wsite_t* s = site_by_id(lyrs[i])) {
            s->lyr_max = lyrs[i + 1];
            s->lyr_upd = lyrs[i + 2];
        }
}

bool write_sites_info(const Str& path)
{
    std::vector<int32_t> flags, visits, rels, lyrs;
    for (const wsite_t* s : sites_all()) {
        // Zero values are not written, and the reader leaves sites that are not listed unchanged,
        // so it relies on sites that start with zeros. The update number is kept only beside a
        // non-zero lyr_max.
        if (s->flags)
            site_files::put_pairs(flags, s->id, int32_t(s->flags));
        if (s->last_visit)
            site_files::put_pairs(visits, s->id, s->last_visit);
        if (s->relation)
            site_files::put_pairs(rels, s->id, s->relation);
        if (s->lyr_max) {
            site_files::put_pairs(lyrs, s->id, s->lyr_max);
            lyrs.push_back(s->lyr_upd);
        }
    }
    kv_doc_t doc;
    doc.put_int_vec("flags", flags);
    doc.put_int_vec("visits", visits);
    doc.put_int_vec("rels", rels);
    doc.put_int_vec("lyrs", lyrs);
    doc.put_int_vec("qst_site_lvs", qst_site_lvs);
    return doc.save(path, fe_narrow);
}

bool read_sites_data(const Str& path)
{
    std::vector<Str> lines;
    if (!file_read_lines_ok(path, lines) || lines.empty())
        return false;
    // The first line is the comment that write_sites_data puts there, not a record.
    lines.erase(lines.begin());
    site_files::cursor_t cur{lines};
    while (cur.more()) {
        const int64_t at = cur.i;
        if (save_ver >= 46)
            site_files::read_rec_new(cur, save_ver);
        else
            site_files::read_rec_old(cur, save_ver);
        // Guarantees progress, so the loop ends even if a reader takes no line.
        if (cur.i == at)
            ++cur.i;
    }
    // Runs after all records because it needs the final populations; it replaces any town size an
    // old record gave.
    for (wsite_t* s : sites_twn_frt())
        s->town_size = town_size_from_pop(*s);
    return true;
}

bool write_sites_data(const Str& path)
{
    Str text = site_files::data_comment;
    text += u"\n\n";
    for (const wsite_t* s : sites_twn()) {
        text.append_fmt(u"%d %d %d %d\n", s->id, s->pop, s->prs, s->gold);
        if (s->type == st_cty || s->type == st_cpt) {
            int_vec_append_list(s->npcs, text, kv_newline);
        }
        // last_visit itself is not in this file but in the info document, so the reader can tell
        // that these three lines follow only once that has been loaded.
        if (site_files::visited_this_month(*s)) {
            int_vec_append_list(s->jobs, text, kv_newline);
            int_vec_append_list(s->pcs, text, kv_newline);
            text += buys_text(*s);
            text += u"\n";
        }
        text += u"\n";
    }
    return file_write_text(text, path, fe_utf8);
}

void read_buys(wsite_t& s, const Str& text)
{
    // An underscore is what buys_text writes for no lists at all; the site's buys are then left
    // alone.
    if (text.empty() || text.view().front() == u'_')
        return;
    std::vector<Str> parts = str_split(text.c_str(), u';');
    for (const Str& p : parts) {
        int32_t tab = 0;
        Str rest;
        // The range test comes before tab is used as an index into buys, so a number from the file
        // cannot reach outside tabs 3 to 6.
        if (p.scan(u"%d=%[^\n]", &tab, &rest) != 2 || tab < 3 || tab > 6)
            continue;
        std::vector<int32_t> v;
        if (str_to_int_list(v, rest.c_str()))
            s.buys[size_t(tab)] = std::move(v);
    }
}

Str buys_text(const wsite_t& s)
{
    Str out;
    for (int32_t tab = 3; tab <= 6; ++tab) {
        const auto& b = s.buys[size_t(tab)];
        if (b.empty())
            continue;
        if (!out.empty())
            out += u";";
        out.append_fmt(u"%d=", tab);
        int_vec_append_list(b, out);
    }
    // With tabs 3 and 5 filled the text is 3= and its list, a semicolon, then 5= and its list. The
    // underscore keeps the line from being empty.
    return out.empty() ? Str(u"_") : out;
}

bool read_site_old_file(wsite_t& s, const Str& folder)
{
    // Site 12 of world 1 is looked up as 1_12.txt in the folder, which must end with a slash. A
    // missing file counts as success; false means a file that exists but does not load.
    const Str path = str_fmt(u"%s%d_%d.txt", folder, wld_id, s.id);
    if (!file_exists(path))
        return true;
    kv_doc_t doc;
    if (!doc.load(path, fo_bytes_utf8))
        return false;
    int32_t f = 0, ex = 0, v = 0;
    doc.get_int("flags", f);
    doc.get_int("ex_builds", ex);
    s.flags |= site_files::old_flag_bits(f, ex);
    // The second key is tried only when the first is not found.
    if (doc.get_int("lyred_max", v) || doc.get_int("reached_lyr", v))
        s.lyr_max = v;
    if (doc.get_int("lyred_upd", v))
        s.lyr_upd = v;
    if (doc.select("map_cfg")) {
        site_dgn_cfg_t& c = s.dgn_cfg;
        doc.get_int("lyrs", c.lyrs);
        doc.get_size("sz", c.w, c.h);
        doc.get_int_vec("mobs", c.mobs);
        doc.get_int("mob_flags", c.mob_flags);
        Str boss;
        if (doc.get_str("boss", boss))
            c.boss = StrA(utf8_from_wcs(boss.view()));
        s.dgn_loaded = 1;
        doc.select(nullptr);
    }
    return true;
}

void read_old_dgn_files(const Str& folder)
{
    if (save_ver >= site_files::ver_last_site)
        return;
    // The hook may be empty, in which case nothing is read for the dungeons.
    if (const auto& f = site_hooks().dgn_read_old)
        for (wsite_t* s : sites_dgn())
            f(folder, *s);
}

void read_fixed_sites_data(const Str& folder)
{
    Str d = folder;
    d += u"wld_1_sites_d.txt";
    if (!read_sites_data(d))
        return;
    // These files add to what the data file gave: flags are joined to the existing ones, while
    // layer numbers found here replace the earlier values.
    if (save_ver < site_files::ver_last_site) {
        Str old = folder;
        old += u"sites/";
        for (wsite_t* s : sites_all())
            read_site_old_file(*s, old);
    }
    read_old_dgn_files(folder);
    // Must follow read_sites_data, which works out town sizes from the population and would
    // overwrite the 5.
    for (wsite_t* s : sites_frt())
        s->town_size = 5;
    place_guilds();
}
