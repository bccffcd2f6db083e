#include "base/ini.h"

#include <memory>
#include <string_view>

#include "base/io.h"
#include "base/path.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

// Line buffer of the reader in units; a longer line arrives in pieces.
constexpr int32_t k_line_buf = 8192;

// one_line: a key, value or section name with line breaks turned into blanks, so that a stored text
// can never start a new entry or section in the written file.
std::u16string_view one_line(const Str& s, std::u16string& scratch) {
    std::u16string_view v = s.view();
    if (v.find_first_of(u"\r\n") == std::u16string_view::npos) return v;
    scratch.assign(v);
    for (char16_t& c : scratch)
        if (c == u'\r' || c == u'\n') c = u' ';
    return scratch;
}

// append_entries: "key=value" lines of a key map.
void append_entries(std::u16string& out, const key_map_t& map) {
    std::u16string a, b;
    for (const auto& [k, v] : map) {
        out.append(one_line(k, a));
        out.push_back(u'=');
        out.append(one_line(v, b));
        out.push_back(u'\n');
    }
}

// config_slot: the owner of the one configuration object.
std::unique_ptr<CQvConfig>& config_slot() {
    static std::unique_ptr<CQvConfig> cfg;
    return cfg;
}

// trimmed: a view without white space at both ends.
std::u16string_view trimmed(std::u16string_view v) {
    while (!v.empty() && plat::is_space(v.front())) v.remove_prefix(1);
    while (!v.empty() && plat::is_space(v.back())) v.remove_suffix(1);
    return v;
}

}  // namespace

key_map_t* CQvIni::find_section(const char16_t* name) {
    if (!name) return &top;
    auto it = sections.find(Str(name));
    return it == sections.end() ? nullptr : &it->second;
}

const key_map_t* CQvIni::find_section(const char16_t* name) const {
    return const_cast<CQvIni*>(this)->find_section(name);
}

bool CQvIni::read_ini(const Str& file, bool skip_exist_test) {
    path = file;
    unreadable_ = false;
    if (!skip_exist_test && !file_exists(file)) return false;
    CQvFile f;
    if (!f.open(file, fo_text | fo_unicode, share_deny_none)) {
        // Remembered so that writing does not silently replace a file it could not understand.
        unreadable_ = file_exists(file);
        return false;
    }
    sections.clear();
    top.clear();
    key_map_t* cur = &top;
    Str line;
    while (file_read_line(f, line, k_line_buf) >= 0) {
        line.trim();
        if (line.empty()) continue;
        std::u16string_view v = line.view();
        if (v.size() >= 3 && v.front() == u'[' && v.back() == u']') {
            key_map_t& sec = sections[Str(v.substr(1, v.size() - 2))];
            sec.clear();  // a repeated header starts its section over
            cur = &sec;
            continue;
        }
        auto eq = v.find(u'=');
        if (eq == 0) {
            (*cur)[Str()] = Str();
        } else if (eq == std::u16string_view::npos) {
            (*cur)[line] = Str();
        } else {
            (*cur)[Str(v.substr(0, eq))] = Str(v.substr(eq + 1));
        }
    }
    return true;
}

Str CQvIni::compose_ini() const {
    std::u16string out;
    append_entries(out, top);
    if (!top.empty()) out.push_back(u'\n');
    std::u16string scratch;
    for (const auto& [name, map] : sections) {
        out.push_back(u'[');
        out.append(one_line(name, scratch));
        out.append(u"]\n");
        append_entries(out, map);
        out.push_back(u'\n');
    }
    return Str(out);
}

bool CQvIni::write_ini() {
    if (path.empty()) return false;
    if (unreadable_ && file_exists(path)) {
        if (!plat::fs_rename(path_native(path), path_native(str_cat_wcs(path, u".bad")))) return false;
        unreadable_ = false;
    }
    return file_write_text(compose_ini(), path, fe_utf16_bom);
}

CQvConfig::~CQvConfig() { write_ini(); }

Str CQvConfig::get_str(const char16_t* key, const char16_t* def, const char16_t* section) const {
    Str out;
    if (!try_get_str(out, key, section)) out.assign(def);
    return out;
}

int32_t CQvConfig::get_int(const char16_t* key, int32_t def, const char16_t* section) const {
    int32_t v = def;
    return try_get_int(v, key, section) ? v : def;
}

bool CQvConfig::try_get_str(Str& out, const char16_t* key, const char16_t* section) const {
    const key_map_t* map = find_section(section);
    if (!map) return false;
    auto it = map->find(Str(key));
    if (it == map->end()) return false;
    out = it->second;
    return true;
}

bool CQvConfig::try_get_int(int32_t& out, const char16_t* key, const char16_t* section) const {
    Str text;
    if (!try_get_str(text, key, section)) return false;
    return ini_parse_int(text.c_str(), out);
}

void CQvConfig::set_str(const char16_t* key, const char16_t* value, const char16_t* section) {
    key_map_t& map = section ? sections[Str(section)] : top;
    map[Str(key)] = Str(value);
}

void CQvConfig::set_int(const char16_t* key, int32_t value, const char16_t* section) {
    set_str(key, str_fmt(u"%d", value).c_str(), section);
}

CQvConfig& get_config() {
    auto& slot = config_slot();
    if (!slot) {
        slot = std::make_unique<CQvConfig>();
        slot->read_ini(str_cat_wcs(exe_dir(), u"config.ini"), true);
    }
    return *slot;
}

void config_close() { config_slot().reset(); }

bool ini_parse_int(const char16_t* text, int32_t& out) {
    if (!text) return false;
    const char16_t* p = text;
    while (plat::is_space(*p)) ++p;
    bool neg = false;
    if (*p == u'-' || *p == u'+') neg = *p++ == u'-';
    uint32_t v = 0;
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        for (p += 2;; ++p) {
            char16_t c = *p;
            uint32_t d;
            if (c >= u'0' && c <= u'9') d = c - u'0';
            else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
            else break;
            v = v * 16 + d;
        }
    } else {
        if (*p < u'0' || *p > u'9') return false;
        for (; *p >= u'0' && *p <= u'9'; ++p) v = v * 10 + static_cast<uint32_t>(*p - u'0');
    }
    out = static_cast<int32_t>(neg ? 0u - v : v);
    return true;
}

bool load_plain_kv(key_map_t& out, const Str& file) {
    std::vector<Str> lines;
    if (!file_read_split(file, lines, fo_text | fo_unicode)) return false;
    out.clear();
    for (Str& line : lines) {
        line.trim();
        if (line.empty() || line.at(0) == u';') continue;
        std::u16string_view v = line.view();
        auto eq1 = v.find(u'=');
        std::u16string_view key = v.substr(0, eq1), value;
        if (eq1 != std::u16string_view::npos) {
            auto eq2 = v.find(u'=', eq1 + 1);
            value = v.substr(eq1 + 1, eq2 == std::u16string_view::npos ? std::u16string_view::npos : eq2 - eq1 - 1);
        }
        out[Str(trimmed(key))] = Str(trimmed(value));
    }
    return true;
}

bool plain_kv_get_int(const key_map_t& map, const char16_t* key, int32_t& out) {
    auto it = map.find(Str(key));
    if (it == map.end()) return false;
    out = plat::to_long(it->second.c_str(), nullptr, 10);
    return true;
}
