// Language records and lists read from the data scripts.
#include "rules/langs.h"

#include <array>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/str_fmt.h"
#include "rules/aln.h"
#include "rules/rec_walk.h"

std::vector<int32_t> langs_all;
std::vector<int32_t> langs_norm;
std::vector<int32_t> lans_rare;

namespace langs_store {

// The table: index = language id.
std::array<lang_t, lang_count> langs;

// Reads one id list afresh; ids without a language record are dropped with a line.
void read_list(const char* global, std::vector<int32_t>& list)
{
    sc_t& sc = script_context();
    uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;  // append in order, never place by key
    list.clear();
    lua_get_int_vec(global, list, 1);
    sc.reader_flags = old_flags;
    std::erase_if(list, [&](int32_t id) {
        if (id >= 0 && id < lang_count) return false;
        Str g;
        g.append_ansi(global);
        debug_print(str_fmt(u"%s: language %d does not exist, skipped", g, id));
        return true;
    });
}

// Fills record id from the entry on top.
void read_lang(sc_t& sc, int32_t id, lang_t& r)
{
    r = lang_t();
    sc.get_str_field("k", r.k);
    if (!sc.get_str_field("n", r.n)) r.n = text_missing;
    if (!sc.get_str_field("d", r.d)) r.d = text_missing;
    sc_get_field(sc, -1, "ti");
    int ti = 0;
    if (!lua_isnil(sc.L, -1) && !sc.to_int(ti, -1)) {
        lua_rec_note("_langs_db", id, u"\"ti\" is not a number, 0 taken");
        ti = 0;
    }
    r.ti = ti;
    lua_pop(sc.L, 1);
}

}  // namespace langs_store

void load_langs()
{
    sc_t& sc = script_context();
    langs_store::langs.fill(lang_t());
    if (!sc.L) return;
    langs_store::read_list("_langs_all", langs_all);
    langs_store::read_list("_langs_norm", langs_norm);
    langs_store::read_list("_lans_rare", lans_rare);
    lua_recs_walk("_langs_db", 0, lang_count - 1,
                  [&](int32_t id) { langs_store::read_lang(sc, id, langs_store::langs[static_cast<size_t>(id)]); });
}

void load_alns_langs()
{
    load_u_alns();
    load_langs();
}

const lang_t& lang_by_id(int32_t id)
{
    static const lang_t empty;
    if (id < 0 || id >= lang_count) return empty;
    return langs_store::langs[static_cast<size_t>(id)];
}

void langs_reset()
{
    langs_store::langs.fill(lang_t());
    langs_all.clear();
    langs_norm.clear();
    lans_rare.clear();
}

int32_t abi_mod(int32_t score)
{
    // Widened: floor division of a score near the int32 limits must not overflow.
    int64_t d = static_cast<int64_t>(score) - 10;
    return static_cast<int32_t>(d >= 0 ? d / 2 : -((-d + 1) / 2));
}
