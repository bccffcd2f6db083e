#include "base/text_rec.h"

#include <map>
#include <string>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/utf.h"

namespace {

// The nine Lua field names in record order.
const char* const text2_fields[9] = {"k", "n", "d", "a", "p", "o", "b", "f", "u"};

// The string of a record by field position.
Str& text2_field(text2_t& r, int i) {
    Str* fields[9] = {&r.k, &r.n, &r.d, &r.a, &r.p, &r.o, &r.b, &r.f, &r.u};
    return *fields[i];
}

// Cached text: a record and the script state it was read from.
struct cached_text_t {
    text2_t rec;
    uint32_t gen = 0;
};

// Text cache: every record looked up by key, kept until exit. Node-based, so addresses stay put;
// the comparator is transparent, so a hit builds no key.
std::map<std::u16string, cached_text_t, std::less<>>& text_cache() {
    static std::map<std::u16string, cached_text_t, std::less<>> cache;
    return cache;
}

}  // namespace

void text_t::clear() {
    k.assign(u"");
    n.assign(u"");
    d.assign(u"");
}

void text_t::trim() {
    k.trim();
    n.trim();
    d.trim();
}

text2_t::text2_t(const char* key_utf8) { k.assign_utf8(key_utf8); }

void text2_t::clear() {
    text_t::clear();
    for (Str* s : {&a, &p, &o, &b, &f, &u}) s->assign(u"");
}

void text2_t::trim() {
    text_t::trim();
    for (Str* s : {&a, &p, &o, &b, &f, &u}) s->trim();
}

void fill_text2_fields(text2_t& rec, uint32_t flags) {
    sc_t& sc = script_context();
    for (int i = 0; i < 9; ++i)
        if (flags & (1u << i)) sc.get_str_field(text2_fields[i], text2_field(rec, i));
    if (flags & 0x10000) rec.trim();
}

void fill_text2_top(text2_t& rec) { fill_text2_fields(rec, 0x101FF); }

void fill_text_from_lua(std::u16string_view key, text2_t& rec) {
    sc_t& sc = script_context();
    if (!sc.L) return;
    std::u16string name(key);
    sc.push_global_w(name.c_str());
    if (lua_istable(sc.L, -1)) {
        fill_text2_top(rec);
        lua_pop(sc.L, 1);
        return;
    }
    lua_pop(sc.L, 1);
    lua_get_str(name.c_str(), rec.n);
    name += u"_d";
    lua_get_str(name.c_str(), rec.d);
}

const text2_t& txt_by_akey(const char* key) { return get_text(wide_from_utf8(key ? key : "")); }

const text2_t& get_text(std::u16string_view key) {
    auto& cache = text_cache();
    auto it = cache.find(key);
    const bool open = script_context().L != nullptr;
    if (it != cache.end()) {
        // A record read from a state that has since been replaced is read again, in place.
        if (open && it->second.gen != script_state_gen) {
            it->second.rec.clear();
            fill_text_from_lua(key, it->second.rec);
            it->second.gen = script_state_gen;
        }
        return it->second.rec;
    }
    // Before the scripts have run there is nothing to read: answer empty without caching, so that
    // an early look-up does not hide the key's text for the rest of the run.
    if (!open) {
        static const text2_t empty;
        return empty;
    }
    it = cache.emplace(std::u16string(key), cached_text_t{}).first;
    fill_text_from_lua(key, it->second.rec);
    it->second.gen = script_state_gen;
    return it->second.rec;
}

namespace {

// The shared "none" record; only the start-up writes it.
text2_t& none_rec() {
    static text2_t none;
    return none;
}

}  // namespace

const text2_t& none_text() { return none_rec(); }

void none_text_fill() { get_name_desc(u"s_none", none_rec().n, none_rec().d); }

void lua_read_text_table(const char16_t* name, const std::vector<text2_t*>& records, bool one_based) {
    sc_t& sc = script_context();
    if (!sc.L) return;
    sc.push_global_w(name);
    if (lua_istable(sc.L, -1)) {
        // Every pair is visited: a bad key is skipped rather than ending the walk, because where it
        // falls in Lua's traversal order says nothing about the data.
        sc.for_each_key([&](int key) {
            if (lua_type(sc.L, -2) != LUA_TNUMBER) return true;
            long long idx = one_based ? static_cast<long long>(key) - 1 : key;
            if (idx < 0 || idx >= static_cast<long long>(records.size())) return true;
            text2_t* rec = records[static_cast<size_t>(idx)];
            if (rec && lua_istable(sc.L, -1)) fill_text2_top(*rec);
            return true;
        });
    }
    lua_pop(sc.L, 1);
}

void read_text_table_with(const char16_t* name, const std::function<text_t&(int key)>& at) {
    sc_t& sc = script_context();
    if (!sc.L) return;
    sc.push_global_w(name);
    if (lua_istable(sc.L, -1)) {
        sc.for_each_key([&](int key) {
            if (lua_type(sc.L, -2) != LUA_TNUMBER) return true;
            if (key < 0 || key > sc_max_index) {
                debug_print_utf8("Lua text table: key " + std::to_string(lua_tonumber(sc.L, -2)) +
                                 " out of range, skipped");
                return true;
            }
            text_t& rec = at(key);
            bool is_table = lua_istable(sc.L, -1);
            if (!is_table || !sc.get_str_field("n", rec.n)) rec.n.assign(text_missing);
            if (!is_table || !sc.get_str_field("d", rec.d)) rec.d.assign(text_missing);
            return true;
        });
    }
    lua_pop(sc.L, 1);
}

void read_key_triple(Str& k, Str& gk, Str& sk) {
    sc_t& sc = script_context();
    sc.get_str_field("k", k);
    sc.get_str_field("gk", gk);
    sc.get_str_field("sk", sk);
    if (gk.empty()) gk = k;
    if (sk.empty()) sk = str_cat(Str(u"s_"), k);
}
