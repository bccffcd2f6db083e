// INI files and the configuration object on "config.ini" in the program folder.
#pragma once

#include <cstdint>
#include <map>

#include "base/str.h"

// Key map: key to value, ordered by str_less.
using key_map_t = std::map<Str, Str, str_less_t>;

// The INI file object: a top-level key map and named sections, read from and written to one file.
class CQvIni {
public:
    CQvIni() = default;
    CQvIni(const CQvIni&) = delete;
    CQvIni& operator=(const CQvIni&) = delete;
    virtual ~CQvIni() = default;

    // File name given at construction or at the last read.
    Str path;
    // Sections by name (case-sensitive), each a key map.
    std::map<Str, key_map_t, str_less_t> sections;
    // Top: the entries before the first section header.
    key_map_t top;

    // Find section: the section's key map, top for null, null when missing.
    key_map_t* find_section(const char16_t* name);
    const key_map_t* find_section(const char16_t* name) const;
    // Read INI: reads the file by its byte-order mark; true when it was opened and read. Lines are
    // read whole. A file that is too large for settings or holds control characters other than tab,
    // CR and LF counts as unreadable. Without skip_exist_test a missing file ends the read at once.
    // On failure the maps stay as they were.
    bool read_ini(const Str& file, bool skip_exist_test);
    // Write INI: writes the whole object to path as UTF-16LE with FF FE, keys sorted; the old file is
    // replaced only once the new one is complete. A file that existed but could not be read is first
    // kept aside as path + ".bad" (".bad.2" ... when that exists; nothing is written when that
    // fails). A read-only file is left alone. Failures go to the developer output. True when written.
    bool write_ini();
    // Compose INI: the text that write_ini writes (LF line ends).
    Str compose_ini() const;
    // Unreadable: the last read found a file that exists but could not be read.
    bool unreadable() const { return unreadable_; }

private:
    bool unreadable_ = false;  // set by read_ini, cleared once the file is kept aside
};

// The configuration object: CQvIni that writes its file when destroyed.
class CQvConfig : public CQvIni {
public:
    CQvConfig() = default;
    ~CQvConfig() override;

    // Get string: the value, or the default (null = "") when the section or key is missing.
    Str get_str(const char16_t* key, const char16_t* def, const char16_t* section) const;
    // Get int: the value read as a number (decimal, or "0x" hexadecimal), else the default.
    int32_t get_int(const char16_t* key, int32_t def, const char16_t* section) const;
    // Try get string: true and the value copied out; false (out unchanged) when missing.
    bool try_get_str(Str& out, const char16_t* key, const char16_t* section) const;
    // Try get int: true and the number; false (out unchanged) when missing or not a number.
    bool try_get_int(int32_t& out, const char16_t* key, const char16_t* section) const;
    // Set string: stores the value (null = ""); a missing named section is created; null section = top.
    void set_str(const char16_t* key, const char16_t* value, const char16_t* section);
    // Set int: stores the number as "%d".
    void set_int(const char16_t* key, int32_t value, const char16_t* section);
    // Set string, value first.
    void set_str_vk(const char16_t* value, const char16_t* key, const char16_t* section) { set_str(key, value, section); }
    // Set int, value first.
    void set_int_vk(int32_t value, const char16_t* key, const char16_t* section) { set_int(key, value, section); }
};

// Get config: the one configuration object on exe_dir + "config.ini", read on the first call (after
// removing the temporary files of writes that were cut short) and written when it is destroyed at
// process exit.
CQvConfig& get_config();
// Config close: writes "config.ini" now and drops the object; the next get_config reads it anew
// (the program folder may have changed in between, as in tests).
void config_close();

// INI parse int: a number as the shell reads it with hexadecimal support (blanks, sign, digits or
// "0x" and hex digits); false when no digit comes first or the number does not fit 32 bits
// (decimal in the signed range, hexadecimal up to 0xFFFFFFFF as its bit pattern).
bool ini_parse_int(const char16_t* text, int32_t& out);

// Load plain key/values: a section-less settings file into a key map; true when the file was read.
bool load_plain_kv(key_map_t& out, const Str& file);
// Plain key/value get int: true and the value's leading decimal number (0 when none) when the key exists.
bool plain_kv_get_int(const key_map_t& map, const char16_t* key, int32_t& out);
