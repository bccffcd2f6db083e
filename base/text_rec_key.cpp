// Texts of a key with a suffix, the tips built from them, and the mapped readers of "ct".
#include <set>
#include <string>

#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/snippet.h"
#include "base/text_build.h"
#include "base/text_rec.h"
#include "base/text_shown.h"
#include "platform/text.h"
#include "platform/zh_map.h"

namespace {

// Global string: the Lua global <key><suffix> when it is a string (a number counts).
bool global_str(const char16_t* key, const char16_t* suffix, Str& out) {
    // A null key is read as an empty one, which leaves the suffix alone as the name of the global.
    std::u16string name(key ? key : u"");
    name += suffix;
    return lua_get_str(name.c_str(), out);
}

// References hook installed by the information texts.
text_refs_fn& refs_hook() {
    static text_refs_fn fn = nullptr;
    return fn;
}

// Key tip core: global <key> as the title over the first body global that is set.
Str key_tip(const char16_t* key, std::initializer_list<const char16_t*> bodies, bool help) {
    Str title;
    // Without a title global the body globals are not tried; title and body then both come from
    // the cached record.
    if (!global_str(key, u"", title)) return help ? mk_text_help(key) : mk_text_tip(key);
    Str body;
    // The order of the list is the order of preference, and the first global found ends the
    // search.
    for (const char16_t* b : bodies)
        if (global_str(key, b, body)) break;
    return help ? mk_caption_body(title.c_str(), body.c_str()) : mk_title_body(title.c_str(), body.c_str(), nullptr, 3);
}

}  // namespace

Str txt_by_key(const char16_t* key) {
    Str s;
    if (global_str(key, u"", s)) return s;
    // The global is read afresh on each call, while the record comes from the cache of get_text.
    return get_text(key).n;
}

const Str& text_count_form(const char16_t* key, int64_t n) {
    const std::u16string k(key ? key : u"");
    // Only a count of exactly 1 tries the singular: for "day" that is "day_1", and an empty name
    // there falls back to "day". The reference returned points into the cached record, whose text
    // is replaced in place after a script reload.
    if (n == 1) {
        const text2_t& one = get_text(k + u"_1");
        if (!one.n.empty()) return one.n;
    }
    return get_text(k).n;
}

Str txt_a(const char16_t* key) {
    Str s;
    if (global_str(key, u"_a", s)) return s;
    const text2_t& t = get_text(key);
    return t.a.empty() ? t.n : t.a;
}

Str txt_b(const char16_t* key) {
    Str s;
    if (global_str(key, u"_b", s)) return s;
    return get_text(key).brief();
}

Str txt_d(const char16_t* key) {
    Str s;
    if (global_str(key, u"_d", s)) return s;
    const text2_t& t = get_text(key);
    return t.d.empty() ? t.n : t.d;
}

bool get_name_desc(const char16_t* key, Str& name, Str& desc) {
    if (global_str(key, u"", name)) {
        // The result is ignored on purpose of the contract: a name global alone is enough for
        // true, whereas the record below must have both texts.
        global_str(key, u"_d", desc);
        return true;
    }
    const text2_t& t = get_text(key);
    if (t.n.empty() || t.d.empty()) return false;
    name = t.n;
    desc = t.desc();
    return true;
}

bool get_name_brief(const char16_t* key, Str& name, Str& brief) {
    if (global_str(key, u"", name)) {
        global_str(key, u"_b", brief);
        return true;
    }
    const text2_t& t = get_text(key);
    if (t.n.empty() || t.d.empty()) return false;
    name = t.n;
    brief = t.brief();
    return true;
}

int get_name_mdesc(const char16_t* key, Str& name, Str& desc) {
    // Unlike get_name_desc this never turns to the cached record, so a key that exists just as a
    // table gives 0.
    if (!global_str(key, u"", name)) return 0;
    if (global_str(key, u"_m", desc)) return 2;
    if (global_str(key, u"_d", desc)) return 3;
    return 1;
}

Str mk_text_tip(const char16_t* key) {
    const text2_t& t = get_text(key);
    return mk_title_body(t.n.c_str(), t.desc().c_str(), nullptr, 3);
}

Str mk_text_help(const char16_t* key) {
    const text2_t& t = get_text(key);
    return mk_caption_body(t.n.c_str(), t.desc().c_str());
}

Str mk_key_title_body(std::string_view key) {
    // A string_view need not end in a zero, so a terminated copy is made for the look-up.
    const text2_t& t = txt_by_akey(std::string(key).c_str());
    return mk_title_body(t.n.c_str(), t.desc().c_str(), nullptr, 3);
}

Str mk_rec_big_icon_block(const text_t& rec, const Str& icon) {
    return mk_big_icon_block(rec.n.c_str(), rec.desc().c_str(), icon.c_str());
}

const Str& str_vec_at(const std::vector<Str>& v, int64_t i) {
    // Kept until the program ends: callers hold on to the reference.
    static const Str* const empty = new Str();
    // An element's reference lasts only while the vector keeps it in place; the shared empty text
    // lasts until exit.
    return i >= 0 && static_cast<uint64_t>(i) < v.size() ? v[static_cast<size_t>(i)] : *empty;
}

Str mk_key_tip(const char16_t* key) { return key_tip(key, {u"_d"}, false); }
Str mk_key_tip_b(const char16_t* key) { return key_tip(key, {u"_b"}, false); }
Str mk_key_tip_m(const char16_t* key) { return key_tip(key, {u"_m", u"_d"}, false); }
Str mk_key_help(const char16_t* key) { return key_tip(key, {u"_d"}, true); }
Str mk_key_help_h(const char16_t* key) { return key_tip(key, {u"_h"}, true); }

void text_missing_note(std::u16string_view key) {
    // Keys already noted, for the script state they were missed in: a reloaded state may fill them.
    static std::set<std::u16string, std::less<>> noted;
    static uint32_t noted_gen = 0;
    // A new script state empties the list, so a key is reported at most once per state.
    if (noted_gen != script_state_gen) {
        noted.clear();
        noted_gen = script_state_gen;
    }
    // The transparent comparator lets a repeated miss be found without building a string.
    if (noted.find(key) != noted.end()) return;
    noted.emplace(key);
    Str line(u"text missing: ");
    line.append_view(key);
    debug_print(line);
}

Str text_shown(std::u16string_view key) {
    const std::u16string k(key);
    Str s = txt_by_key(k.c_str());
    if (!s.empty()) return s;
    text_missing_note(key);
    // The key itself is shown in place of the text, so a gap stays visible on screen.
    return Str(key);
}

Str lua_str(const char16_t* name) {
    Str s;
    if (!global_str(name, u"", s)) s.assign(u"");
    return s;
}

bool size_from_text(const char16_t* text, int& w, int& h) {
    if (!text) return false;
    // Read into locals first, so that w and h stay untouched when just one number is found, as in
    // "800x".
    int a = 0, b = 0;
    if (Str(text).scan(u"%dx%d", &a, &b) != 2) return false;
    w = a;
    h = b;
    return true;
}

bool read_uint(int& value, const char16_t* text, const char16_t*& end) {
    if (!text) return false;
    const char16_t* p = text;
    while (*p >= u'0' && *p <= u'9') ++p;
    // Without a leading digit, value and end keep what they held. A sign is no digit, so "-5"
    // fails, while "12ab" gives 12 with end at "a".
    if (p == text) return false;
    end = p;
    value = plat::to_int(std::u16string(text, p).c_str());
    return true;
}

void text_refs_hook_set(text_refs_fn fn) { refs_hook() = fn; }

void map_text(Str& text, bool expand) {
    // Conversion comes before expansion, so the hook receives converted text and what it inserts
    // is not converted here.
    if (lang_code().equals(u"ct")) text = Str(std::u16string_view(zh_to_traditional(text.view())));
    if (expand && refs_hook()) refs_hook()(text);
}

bool lua_get_str_ct(const char* name, Str& out) {
    sc_t& sc = script_context();
    if (!sc.L) return false;
    sc.push_global(name);
    int type = lua_type(sc.L, -1);
    bool r = (type == LUA_TSTRING || type == LUA_TNUMBER) && sc.to_str(out, -1);
    // One pop balances the push whether or not the type fitted, and it comes before map_text so
    // that the hook runs with the stack restored.
    lua_pop(sc.L, 1);
    if (r) map_text(out, true);
    return r;
}

bool get_str_field_ct(const char* name, Str& out) {
    if (!script_context().get_str_field(name, out)) return false;
    map_text(out, false);
    return true;
}

bool get_str_field_ctx(const char* name, Str& out) {
    if (!script_context().get_str_field(name, out)) return false;
    // The hook runs while the caller's table is still on the Lua stack, so it has to leave the
    // stack as it found it.
    map_text(out, true);
    return true;
}
