// Text records filled from Lua, the cached look-up by key, tables of records, the language's
// punctuation and the shared texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/str.h"

// Text record: key, name and description of a localised text or game record.
class text_t {
public:
    // Key.
    Str k;
    // Name.
    Str n;
    // Description.
    Str d;

    text_t() = default;
    text_t(const text_t&) = default;
    text_t& operator=(const text_t&) = default;
    text_t(text_t&&) = default;
    text_t& operator=(text_t&&) = default;
    virtual ~text_t() = default;

    // Empties every string of the record.
    virtual void clear();
    // Removes white space at both ends of every string.
    virtual void trim();
    // Description text.
    virtual const Str& desc() const { return d; }
    // Second description: the description unless a derived record says otherwise.
    virtual const Str& desc2() const { return desc(); }
    // Brief: a short text; the description here.
    virtual const Str& brief() const { return desc(); }
};

// Text record with nine strings: the three of text_t and six more, named by their Lua keys.
class text2_t : public text_t {
public:
    // Extra texts, by their Lua field names.
    Str a, p, o, b, f, u;

    text2_t() = default;
    // Construct with key: the key set from a UTF-8 name (built-in tables make their entries so).
    explicit text2_t(const char* key_utf8);
    text2_t(const text2_t&) = default;
    text2_t& operator=(const text2_t&) = default;
    text2_t(text2_t&&) = default;
    text2_t& operator=(text2_t&&) = default;

    // Copies the nine strings of another record; the own class stays what it is.
    void assign(const text2_t& o2) { text2_t::operator=(o2); }

    void clear() override;
    void trim() override;
    // Brief: b when set, else the description.
    const Str& brief() const override { return b.empty() ? desc() : b; }
};

// Resizes a vector of records: new records are empty, removed ones destroyed.
template <typename T>
void text2_vec_resize(std::vector<T>& v, size_t n) {
    v.resize(n);
}

// Text missing: the text a record gets for a missing name or description in read_text_table_v.
inline constexpr const char16_t* text_missing = u"Text Missing";

// Get text: the cached record of a key; filled from Lua once, on the first look-up.
// The reference stays valid for the life of the program.
const text2_t& get_text(std::u16string_view key);
inline const text2_t& get_text(const char16_t* key) { return get_text(std::u16string_view(key ? key : u"")); }
inline const text2_t& get_text(const Str& key) { return get_text(key.view()); }
// Text by a-key: the record of a key given as UTF-8 bytes (keys that come from Lua or files).
const text2_t& txt_by_akey(const char* key);
// Fills a record from the Lua global named by a key (a table of fields, or a string and key + "_d").
void fill_text_from_lua(std::u16string_view key, text2_t& rec);
// None text: the shared record that table look-ups return for an index out of range.
const text2_t& none_text();

// Lua read text table: fills existing records from a global table keyed by number (index = key - 1
// when one_based). Pairs with a key that is not a number, or outside the vector, are skipped;
// the rest of the table is still read. Null records are skipped too.
void lua_read_text_table(const char16_t* name, const std::vector<text2_t*>& records, bool one_based);
// Read text table into a vector: for every number key 0..sc_max_index the vector grows to key + 1
// and record key gets "n" and "d" ("Text Missing" when missing).
template <typename T>
void read_text_table_v(std::vector<T>& records, const char16_t* name);
// Core of read_text_table_v: at(key) returns the record for a key, growing the container.
void read_text_table_with(const char16_t* name, const std::function<text_t&(int key)>& at);
// Fills the nine strings from the table on top of the Lua stack and trims the record.
void fill_text2_top(text2_t& rec);
// Fills the fields whose bit is set (bit 0 "k" ... bit 8 "u") from the table on top;
// flag 0x10000 trims the record afterwards.
void fill_text2_fields(text2_t& rec, uint32_t flags);
// Read key triple: "k", "gk", "sk" of the table on top ("gk" defaults to k, "sk" to "s_" + k).
void read_key_triple(Str& k, Str& gk, Str& sk);

// Text by key: global <key>, else the record's name.
Str txt_by_key(const char16_t* key);
// Text count form: for a count of one the text of <key>_1 where the language has it (the singular
// form), else the text of <key>.
const Str& text_count_form(const char16_t* key, int64_t n);
// Text "a": global <key>_a, else the record's "a" text, else its name.
Str txt_a(const char16_t* key);
// Text brief: global <key>_b, else the record's brief.
Str txt_b(const char16_t* key);
// Text description: global <key>_d, else the record's description, else its name.
Str txt_d(const char16_t* key);
// Get name and description: from globals <key> and <key>_d, else from the record when both are set.
bool get_name_desc(const char16_t* key, Str& name, Str& desc);
// Get name and brief: from globals <key> and <key>_b, else the record's name and brief.
bool get_name_brief(const char16_t* key, Str& name, Str& brief);
// Get name and mark-up description: 2 with <key>_m, 3 with <key>_d, 1 with neither, 0 without <key>.
int get_name_mdesc(const char16_t* key, Str& name, Str& desc);
// Text tip: the record's name as a level-3 heading over its description.
Str mk_text_tip(const char16_t* key);
// Text help: the record's name in the help title style over its description.
Str mk_text_help(const char16_t* key);
// Key tip: global <key> as heading over global <key>_d; else mk_text_tip.
Str mk_key_tip(const char16_t* key);
// Key tip brief: body global <key>_b.
Str mk_key_tip_b(const char16_t* key);
// Key tip mark-up: body global <key>_m, else <key>_d.
Str mk_key_tip_m(const char16_t* key);
// Key help: global <key> in the help title style over global <key>_d; else mk_text_help.
Str mk_key_help(const char16_t* key);
// Key help "h": body global <key>_h.
Str mk_key_help_h(const char16_t* key);

// Lua string: the global when it is a string, else "".
Str lua_str(const char16_t* name);
// Size from text: "%dx%d"; true (and the outputs set) when both numbers were read.
bool size_from_text(const char16_t* text, int& w, int& h);
// Read unsigned: the run of digits at the start; end = the first unit after it. False when none.
bool read_uint(int& value, const char16_t* text, const char16_t*& end);

// Text references hook: expands {u=key} and {s=id} references (installed by the information texts).
using text_refs_fn = void (*)(Str& text);
// Installs the references hook (null: references stay as written).
void text_refs_hook_set(text_refs_fn fn);
// Map text: traditional characters while the language is "ct"; then, with expand, the references.
void map_text(Str& text, bool expand);
// Lua global string mapped with map_text (with expansion).
bool lua_get_str_ct(const char* name, Str& out);
// String field of the table on top mapped with map_text (without expansion).
bool get_str_field_ct(const char* name, Str& out);
// String field of the table on top mapped with map_text (with expansion).
bool get_str_field_ctx(const char* name, Str& out);

// Punctuation of the language, read once after "main.lua" (at most 3 units each).
extern Str pm_wsp;      // white space, " "
extern Str pm_cma;      // comma, ", "
extern int pm_cma_len;  // length of pm_cma
extern Str pm_dot;      // full stop, ". "
extern Str pm_qm;       // question mark, "? "
extern Str pm_em;       // exclamation mark, "! "
extern Str pm_col;      // colon, ": "
extern Str pm_par_b;    // parenthesis begin, " ("
extern Str pm_par_e;    // parenthesis end, ")"
extern char16_t pm_dqm_b;  // double quotation mark begin
extern char16_t pm_dqm_e;  // double quotation mark end

// Shared texts read at start-up.
extern Str xs_ico_none;  // mark-up of the "no icon" picture
extern Str s_none;       // the "none" text
extern Str s_cfm_post;   // text after a confirmation question
extern Str cfm_suffix;   // "\n\n" + s_cfm_post

// Text read punctuation: start-up step 7 of the script context.
void text_read_punctuation();
// Text punctuation defaults: every punctuation text back to its default.
void text_punctuation_defaults();
// Text read shared: start-up step 8 of the script context.
void text_read_shared();
// None text fill: the shared "none" record takes its name and description from the key "s_none".
void none_text_fill();

template <typename T>
void read_text_table_v(std::vector<T>& records, const char16_t* name) {
    read_text_table_with(name, [&](int key) -> text_t& {
        if (records.size() < static_cast<size_t>(key) + 1) records.resize(static_cast<size_t>(key) + 1);
        return records[static_cast<size_t>(key)];
    });
}
