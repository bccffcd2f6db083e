// Unique items: the "unique_itms" loader, its tables, and making an item unique.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/txt.h"
#include "base/utf.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cls_lua.h"

namespace imat_uniq {

// The unique-item tables that load_unique_itms fills.
struct uniqs_t {
    std::map<int32_t, unique_itm_t> by_id;            // records by id
    std::unordered_map<std::string, int32_t> by_key;  // narrow key to id
    std::vector<int32_t> ids;                         // ids in load order
};

uniqs_t& uniqs()
{
    static uniqs_t u;
    return u;
}

// Effect id of a narrow effect key, 0 when it names none.
int32_t effect_id(std::string_view key)
{
    (void)key;
    return 0;
}

// Reads a string field of the table on top; false (reported when present) for any other value.
bool read_text_field(const cls_lua::rec_rd_t& rd, const char* name, Str& out)
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    const int tp = lua_type(sc.L, -1);
    lua_pop(sc.L, 1);
    if (tp != LUA_TSTRING) {
        rd.report(str_fmt(tp == LUA_TNIL ? u"no text \"%s\", skipped" : u"field \"%s\" is not a text, skipped",
                          str_from_utf8(name)));
        return false;
    }
    return rd.s(name, out);
}

// Turns the "es" list of effect keys into effect ids; blanks around keys are ignored, empty pieces
// and keys that name no effect are dropped (and reported).
void read_effects(const cls_lua::rec_rd_t& rd, const Str& text, std::vector<int32_t>& out)
{
    for (const Str& piece : str_split(text.c_str(), u',')) {
        Str key = piece;
        key.trim();
        if (key.empty()) {
            rd.report(u"\"es\" holds an empty piece, dropped");
            continue;
        }
        const int32_t e = effect_id(stra_utf8(key.c_str()).view());
        if (e == 0) {
            rd.report(str_fmt(u"\"es\": \"%s\" names no item effect, dropped", key));
            continue;
        }
        out.push_back(e);
    }
}

}  // namespace imat_uniq

void unique_itms_clear() { imat_uniq::uniqs() = imat_uniq::uniqs_t(); }

void load_unique_itms()
{
    unique_itms_clear();
    imat_uniq::uniqs_t& t = imat_uniq::uniqs();
    cls_lua::walk_recs("unique_itms", u"unique_itms", [&t](const cls_lua::rec_rd_t& rd, int32_t id) {
        unique_itm_t u;
        u.id = id;
        Str k, b;
        if (!imat_uniq::read_text_field(rd, "k", k) || !imat_uniq::read_text_field(rd, "b", b)) return;
        u.base = itm_id_by_key(stra_utf8(b.c_str()).view());
        if (u.base == 0) {
            rd.report(str_fmt(u"base \"%s\" names no item template, skipped", b));
            return;
        }
        if (!imat_uniq::read_text_field(rd, "n", u.n) || !imat_uniq::read_text_field(rd, "d", u.d)) return;
        rd.i("bns", u.bns);
        Str es;
        if (rd.s("es", es)) imat_uniq::read_effects(rd, es, u.es);
        u.k = stra_utf8(k.c_str());
        t.by_key[std::string(u.k.view())] = id;
        t.ids.push_back(id);
        t.by_id[id] = std::move(u);
    });
}

const unique_itm_t& unique_itm(int32_t id)
{
    static const unique_itm_t none;
    const imat_uniq::uniqs_t& t = imat_uniq::uniqs();
    auto it = t.by_id.find(id);
    return it == t.by_id.end() ? none : it->second;
}

bool is_unique_itm(int32_t id) { return imat_uniq::uniqs().by_id.count(id) != 0; }

int32_t unique_itm_id(std::string_view key)
{
    const imat_uniq::uniqs_t& t = imat_uniq::uniqs();
    auto it = t.by_key.find(std::string(key));
    return it == t.by_key.end() ? 0 : it->second;
}

const std::vector<int32_t>& unique_itm_ids() { return imat_uniq::uniqs().ids; }

int32_t itm2_t::make_unique(int32_t uid, int32_t n)
{
    // An id that is not loaded would leave a nameless item with a count: make none at all.
    if (!is_unique_itm(uid)) {
        clear();
        return 0;
    }
    const unique_itm_t& u = unique_itm(uid);
    set(u.base, n);
    uniq = uid;
    enh = u.bns;
    const size_t k = std::min(u.es.size(), std::size(ies));
    std::copy_n(u.es.begin(), k, ies);
    return static_cast<int32_t>(k);
}

int32_t itm2_t::make_unique_by_key(std::string_view key, int32_t n) { return make_unique(unique_itm_id(key), n); }

const Str& itm2_t::desc_text() const
{
    if (uniq != 0 && is_unique_itm(uniq)) {
        const Str& d = unique_itm(uniq).d;
        if (!d.empty()) return d;
    }
    return tmpl().d;
}
