#include "base/lang.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/ini.h"
#include "base/io.h"
#include "base/path.h"
#include "base/utf.h"

namespace {

// Language state: worked out once per run (lang_reset forgets it for tests).
struct lang_state_t {
    std::optional<Str> code;               // current code
    std::optional<Str> suffix;             // "_" + code
    int index = -1;                        // lang_index, -1 until worked out
    bool lists_read = false;               // lang_lists built
    std::vector<Str> codes;                // codes of usable languages
    std::vector<Str> names;                // their display names
};

lang_state_t& state() {
    static lang_state_t s;
    return s;
}

// True when a code can name a folder: letters, digits, "_" and "-" only, so that a code from the
// settings can never lead out of the text folder.
bool lang_code_ok(const Str& code) {
    if (code.empty() || code.len() > 16) return false;
    for (char16_t c : code.view())
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-'))
            return false;
    return true;
}

// True when the folder of a language code exists under the program's text folder.
bool lang_folder_exists(const Str& text_folder, const Str& code) {
    if (!lang_code_ok(code)) return false;
    Str p = str_cat(text_folder, code);
    return path_exists(p);
}

// Absolute text folder: the text folder under the program folder.
Str text_abs_dir() { return str_cat_wcs(exe_dir(), u"text/"); }

// Reads the lists once.
void lang_lists() {
    lang_state_t& s = state();
    if (s.lists_read) return;
    s.lists_read = true;
    Str text;
    // Read as "UNICODE" text: a byte-order mark decides, without one a byte is a character.
    if (!file_read_text(text, str_cat_wcs(text_abs_dir(), u"langs.txt"), 0x14000)) return;
    lang_lists_parse(text, text_abs_dir(), s.codes, s.names);
}

}  // namespace

void cfg_get_str(Str& out, const char16_t* key, const char16_t* def, const char16_t* section) {
    out = get_config().get_str(key, def, section);
}

const Str& text_dir() {
    static const Str dir(u"./text/");
    return dir;
}

void lang_lists_parse(const Str& text, const Str& text_folder, std::vector<Str>& codes, std::vector<Str>& names) {
    std::u16string_view v = text.view();
    size_t pos = 0;
    while (pos < v.size()) {
        size_t eol = v.find(u'\n', pos);
        std::u16string_view line = v.substr(pos, eol == std::u16string_view::npos ? std::u16string_view::npos : eol - pos);
        pos = eol == std::u16string_view::npos ? v.size() : eol + 1;
        size_t eq = line.find(u'=');
        Str code(line.substr(0, eq));
        Str name(eq == std::u16string_view::npos ? std::u16string_view() : line.substr(eq + 1));
        code.trim();
        name.trim();
        if (code.empty() || !lang_folder_exists(text_folder, code)) continue;
        codes.push_back(std::move(code));
        names.push_back(std::move(name));
    }
}

Str lang_from_lang_id(uint16_t id) {
    int primary = id & 0x3FF;
    if (id == 0x0804 || id == 0x1004) return Str(u"cs");
    if (id == 0x0404 || id == 0x0C04) return Str(u"ct");
    if (primary == 0x0C) return Str(u"fr");
    if (id == 0x0410 || id == 0x0810) return Str(u"it");
    if (id == 0x0411) return Str(u"jp");
    if (primary == 0x0A) return Str(u"sp");
    if (id == 0x0416) return Str(u"bp");
    return Str(u"en");
}

uint16_t lang_id_from_locale(const char* locale) {
    if (!locale) return 0x0409;
    // "ll_CC.codeset@modifier": the language and the region, lower- and upper-cased.
    std::string lang, region;
    const char* p = locale;
    while (*p && std::isalpha(static_cast<unsigned char>(*p))) lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p++))));
    if (*p == '_' || *p == '-') {
        ++p;
        while (*p && std::isalnum(static_cast<unsigned char>(*p))) region.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p++))));
    }
    // Language, region, language id; an empty region is the language's default.
    struct loc_t {
        const char* lang;
        const char* region;
        uint16_t id;
    };
    static const loc_t locs[] = {
        {"zh", "CN", 0x0804}, {"zh", "SG", 0x1004}, {"zh", "TW", 0x0404}, {"zh", "HK", 0x0C04},
        {"zh", "MO", 0x1404}, {"zh", "HANS", 0x0804}, {"zh", "HANT", 0x0404}, {"zh", "", 0x0804},
        {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C},
        {"fr", "", 0x040C},   {"it", "IT", 0x0410}, {"it", "CH", 0x0810}, {"it", "", 0x0410},
        {"ja", "", 0x0411},   {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "", 0x0C0A},
        {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816}, {"pt", "", 0x0816},   {"hu", "", 0x040E},
        {"sv", "", 0x041D},   {"de", "", 0x0407},   {"en", "", 0x0409},
    };
    const loc_t* fallback = nullptr;
    for (const loc_t& l : locs) {
        if (lang != l.lang) continue;
        if (region == l.region) return l.id;
        if (!*l.region) fallback = &l;
    }
    // A region the table does not list takes the language's entry without a region.
    return fallback ? fallback->id : 0x0409;
}

uint16_t lang_system_id() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return lang_id_from_locale(v);
    }
    return 0x0409;
}

Str lang_from_system() { return lang_from_lang_id(lang_system_id()); }

Str lang_choose() {
    Str code;
    Str def = lang_from_system();
    cfg_get_str(code, u"lang", def.c_str(), u"Main");
    if (!lang_folder_exists(text_abs_dir(), code)) code = Str(u"en");
    return code;
}

const Str& lang_code() {
    lang_state_t& s = state();
    if (!s.code) s.code = lang_choose();
    return *s.code;
}

int lang_index() {
    lang_state_t& s = state();
    if (s.index < 0) {
        static const char16_t* const codes[] = {u"cs", u"ct", u"fr", u"it", u"jp", u"sp", u"bp"};
        s.index = 0;
        for (int i = 0; i < 7; ++i)
            if (lang_code().equals(codes[i])) s.index = i + 1;
    }
    return s.index;
}

const Str& lang_suffix() {
    lang_state_t& s = state();
    if (!s.suffix) s.suffix = str_cat(Str(u"_"), lang_code());
    return *s.suffix;
}

bool is_chinese_lang() { return lang_code().equals(u"cs") || lang_code().equals(u"ct"); }

bool is_cjk_lang() {
    for (const char16_t* c : {u"cs", u"ct", u"jp", u"ja", u"ko", u"vi"})
        if (lang_code().equals(c)) return true;
    return false;
}

const std::vector<Str>& lang_codes() {
    lang_lists();
    return state().codes;
}

const std::vector<Str>& lang_names() {
    lang_lists();
    return state().names;
}

int lang_pos() {
    const std::vector<Str>& codes = lang_codes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i].equals(lang_code())) return static_cast<int>(i);
    return -1;
}

std::vector<Str> lang_image_names(const Str& name) {
    std::vector<Str> names;
    names.push_back(str_cat(name, lang_suffix()));
    if (is_chinese_lang()) names.push_back(str_cat_wcs(name, u"_cn"));
    names.push_back(name);
    return names;
}

void lang_reset() { state() = lang_state_t{}; }

void lang_set(const Str& code) {
    lang_state_t& s = state();
    s.code = code;
    s.suffix.reset();
    s.index = -1;
}
