#include "base/ini.h"

#include <cerrno>
#include <memory>
#include <string_view>

#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/path.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

// Largest settings file read: real settings take a few kilobytes; anything this big is not the
// player's settings, and reading it would carry its junk into every later write.
constexpr std::int64_t k_ini_max_bytes = 1 << 20;

// settings_unit_ok: tab, CR and LF are the only control characters a settings text holds; others
// (NUL above all) mean binary data or UTF-16 without its byte-order mark.
bool settings_unit_ok(int c) { return c >= 0x20 ? c != 0x7F : c == u'\t' || c == u'\r' || c == u'\n'; }

// read_settings_text: the whole file decoded by its byte-order mark; null, or why it is no
// settings text (text then stays empty when the file could not be opened at all).
const char* read_settings_text(const Str& file, std::u16string& text) {
    if (plat::fs_file_size(path_native(file)) > k_ini_max_bytes) return "larger than a settings file can be";
    CQvFile f;
    if (!f.open(file, fo_text | fo_unicode, share_deny_none)) return "cannot be opened";
    for (int c; (c = f.get_wc()) >= 0;) {
        if (!settings_unit_ok(c)) return "not a text file";
        text.push_back(static_cast<char16_t>(c));
    }
    if (f.error()) return "read error";
    return nullptr;
}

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
    std::u16string text;
    if (const char* why = read_settings_text(file, text)) {
        // Remembered so that writing does not silently replace a file it could not understand.
        unreadable_ = file_exists(file);
        if (unreadable_) debug_print(str_fmt(u"%s: %S; the settings start from their defaults", file, why));
        return false;
    }
    sections.clear();
    top.clear();
    key_map_t* cur = &top;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        auto lf = rest.find(u'\n');
        std::u16string_view v = str_trim_view(rest.substr(0, lf));
        rest.remove_prefix(lf == std::u16string_view::npos ? rest.size() : lf + 1);
        if (v.empty()) continue;
        if (v.size() >= 3 && v.front() == u'[' && v.back() == u']') {
            key_map_t& sec = sections[Str(v.substr(1, v.size() - 2))];
            sec.clear();  // a repeated header starts its section over
            cur = &sec;
            continue;
        }
        auto eq = v.find(u'=');
        if (eq == std::u16string_view::npos) {
            (*cur)[Str(v)] = Str();
        } else {
            // A line starting with "=" has an empty key and, as the scanner stops there, no value.
            (*cur)[Str(v.substr(0, eq))] = eq == 0 ? Str() : Str(v.substr(eq + 1));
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
    // A file its owner made read-only is left as it is, as opening it for writing would fail.
    if (plat::fs_read_only(path_native(path))) {
        debug_print(str_fmt(u"%s is read-only: the settings of this session are not saved", path));
        return false;
    }
    if (unreadable_ && file_exists(path)) {
        Str kept = file_keep_aside(path);
        if (kept.empty()) {
            debug_print(str_fmt(u"%s could not be kept aside: it stays, the settings of this session are not saved", path));
            return false;
        }
        debug_print(str_fmt(u"%s could not be read and was kept as %s", path, kept));
        unreadable_ = false;
    }
    if (!file_write_text(compose_ini(), path, fe_utf16_bom)) {
        debug_print(str_fmt(u"%s could not be written: the settings of this session are not saved", path));
        return false;
    }
    return true;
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
        Str file = str_cat_wcs(exe_dir(), u"config.ini");
        // A write cut short by a crash or a kill leaves its temporary file; the old file is intact.
        plat::fs_remove_stale_temps(path_native(file));
        slot->read_ini(file, true);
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
    // Decimal stays within the signed range; hexadecimal may give all 32 bits ("0xFFFFFFFF" is -1).
    uint64_t v = 0, limit = neg ? 0x80000000u : 0x7FFFFFFFu;
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        limit = 0xFFFFFFFFu;
        for (p += 2;; ++p) {
            char16_t c = *p;
            uint32_t d;
            if (c >= u'0' && c <= u'9') d = c - u'0';
            else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
            else break;
            v = v * 16 + d;
            if (v > limit) return false;
        }
    } else {
        if (*p < u'0' || *p > u'9') return false;
        for (; *p >= u'0' && *p <= u'9'; ++p) {
            v = v * 10 + static_cast<uint32_t>(*p - u'0');
            if (v > limit) return false;
        }
    }
    uint32_t bits = static_cast<uint32_t>(v);
    out = static_cast<int32_t>(neg ? 0u - bits : bits);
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
        out[Str(str_trim_view(key))] = Str(str_trim_view(value));
    }
    return true;
}

bool plain_kv_get_int(const key_map_t& map, const char16_t* key, int32_t& out) {
    auto it = map.find(Str(key));
    if (it == map.end()) return false;
    out = plat::to_long(it->second.c_str(), nullptr, 10);
    return true;
}
