// Key/value documents: the frame of every save and parameter file ("key=value" lines, "[section]"
// lines, "//" comments), with typed getters and the text forms of the values they carry.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

// Key map: key to value, ordered by str_less.
using key_map_t = std::map<Str, Str, str_less_t>;
// Integer map: the integer-to-integer maps that documents carry.
using int_map_t = std::map<int32_t, int32_t>;

// List text flag: end the written text with a line feed.
inline constexpr int32_t kv_newline = 0x100;

// Key/value document: the maps read from a file and the output text composed for writing one.
//
// Writers should compose entries with the put_* operations: a value that holds "=" or a line break,
// begins or ends with white space, or begins with the escape mark "%!" is written as "%!" followed by
// the value with "%", "=", controls and white space as "%XX" ("%uXXXX" above 255), and the reader
// decodes such values again; every other value is written exactly as it stands.
class kv_doc_t {
public:
    kv_doc_t() = default;
    // The current-section pointer refers into the object itself: documents are not copied or moved.
    kv_doc_t(const kv_doc_t&) = delete;
    kv_doc_t& operator=(const kv_doc_t&) = delete;

    // Current: the key map of the current section (top when null).
    key_map_t* cur = &top;
    // Output text that writers compose and save writes.
    Str out;
    // Top: the entries before the first section line.
    key_map_t top;
    // Sections by name.
    std::map<Str, key_map_t, str_less_t> sections;
    // Lines: the entry lines of the top-level section as read (trimmed).
    std::vector<Str> lines;
    // Section lines by name: the entry lines of each section as read.
    std::map<Str, std::vector<Str>, str_less_t> sec_lines;

    // Load: reads a file with read flags (fo_*) and parses it; false when missing or unreadable
    // (the document unchanged).
    bool load(const Str& file, int32_t flags);
    // Load or clear: load when the file exists; else top and sections are emptied and false returned.
    bool load_or_clear(const Str& file, int32_t flags);
    // Parse text: cuts at the separator (LF), drops comments and empty lines, parses; true.
    bool parse_text(const Str& text, char16_t sep = u'\n');
    // Parse: empties the maps and line lists and parses the lines; cur ends at top; true.
    bool parse(const std::vector<Str>& src);
    // Save: writes out in an encoding (fe_*) through the atomic writer; true when written.
    bool save(const Str& file, int32_t enc) const;
    // Save or remove: deletes the file when out is empty (true), else save.
    bool save_or_remove(const Str& file, int32_t enc) const;

    // Select: null or "" makes top current; an existing section becomes current; else false.
    bool select(const char* name);
    // Has section: true for null or "", else when the section exists.
    bool has_section(const char* name) const;
    // Section: the section's key map, or a shared empty one.
    const key_map_t& section(const char* name) const;
    // Section lines: the section's line vector, or a shared empty one.
    const std::vector<Str>& section_lines(const Str& name) const;

    // Get string: the value of a key of the current section; false (out unchanged) when missing.
    bool get_str(const char* key, Str& out) const;
    // Get int: "%d"; false when the value does not begin with a number; an empty value leaves out alone.
    bool get_int(const char* key, int32_t& out) const;
    // Get double: "%lf"; true when the value reads as one number (gold amounts of the saves).
    bool get_double(const char* key, double& out) const;
    // Get size: "%dx%d"; true only when both numbers were read.
    bool get_size(const char* key, int32_t& w, int32_t& h) const;
    bool get_size(const char* key, sz_t& out) const { return get_size(key, out.w, out.h); }
    // Get integer vector: the list text form ("," and "_").
    bool get_int_vec(const char* key, std::vector<int32_t>& out) const;
    // Get integer vector whole: the same, but a value that does not read whole leaves out as it was.
    bool get_int_vec_whole(const char* key, std::vector<int32_t>& out) const;
    // Get integer vector at: the key is a number, looked up as its decimal text.
    bool get_int_vec_at(int32_t key, std::vector<int32_t>& out) const;
    // Get integer map: "k,v,k,v"; "_" empty; false for an empty value (map untouched).
    bool get_int_map(const char* key, int_map_t& out) const;
    // Get point vector: points "%d,%d" joined by sep; "_" empty; false for an empty value or a bad item.
    bool get_pt_vec(const char* key, std::vector<pt_t>& out, char16_t sep = u';') const;
    // Key numbers: the keys of the current section read as decimal numbers (0 when none), in key order.
    void key_numbers(std::vector<int32_t>& out) const;
    // Get string list: the numbered string section, in ascending numeric order; false when missing.
    bool get_str_list(std::vector<Str>& out, const char* section);
    // Put string list: appends "[name]" (after an empty line when out is not empty) and "%d=%s" lines.
    void put_str_list(const char* name, const std::vector<Str>& strs);

    // Put section: appends "[name]\n"; false (nothing written) for an empty name or a line break.
    bool put_section(const char* name);
    // Put comment: appends "//" + text + "\n" (line breaks become blanks).
    void put_comment(const char* text);
    // Put int: appends "key=%d\n"; false (nothing written) for a key that would break the format.
    bool put_int(const char* key, int32_t v);
    // Put 64-bit int: appends "key=%I64d\n".
    bool put_i64(const char* key, int64_t v);
    // Put string: appends "key=value\n" with the value escaped only when it needs it.
    bool put_str(const char* key, const Str& value);
    // Put narrow string: the same with a UTF-8 value.
    bool put_stra(const char* key, const char* value);
    // Put text: appends "key=" + a prepared value text (a list, a point, a size) + "\n", escaped when needed.
    bool put_text(const char* key, const Str& text) { return put_str(key, text); }
    // Put integer vector: the list text form under a key ("_" for none).
    bool put_int_vec(const char* key, const std::vector<int32_t>& v);
};

// Key/value escape: the written form of a value (unchanged unless it needs escaping).
Str kv_escape(const Str& value);
// Key/value unescape: the value a written form stands for (unchanged unless it begins with "%!").
Str kv_unescape(const Str& text);
// Key/value key ok: a key that a line can carry (not empty, no "=", no line break, not "[" or "//" first).
bool kv_key_ok(const char* key);

// String to integer list: str_to_int_vec with "," and "_".
bool str_to_int_list(std::vector<int32_t>& out, const char16_t* text);
// Integer vector append list: the list text form appended ("_" for empty); kv_newline adds LF.
void int_vec_append_list(const std::vector<int32_t>& v, Str& out, int32_t flags = 0);
// String to integer lists: lists joined by ";", each in list text form; "_" alone is none.
bool str_to_int_lists(std::vector<std::vector<int32_t>>& out, const char16_t* text);
// Integer lists append: the text form of a list of lists appended; kv_newline adds LF.
void int_lists_append(const std::vector<std::vector<int32_t>>& v, Str& out, int32_t flags = 0);
// String to n ints: exactly n ","-separated decimal numbers into out[0..n-1]; else false, untouched.
bool str_to_ints_n(const char16_t* text, int32_t n, int32_t* out);
// Point to string: "%d,%d".
Str pt_to_str(pt_t p);
// Point vector to string: points joined by sep, the marker alone for none; kv_newline adds LF.
Str pt_vec_to_str(const std::vector<pt_t>& v, int32_t flags = 0, char16_t sep = u';', char16_t empty = u'_');
// Point vector append: the same appended to a Str.
void pt_vec_append(const std::vector<pt_t>& v, Str& out, int32_t flags = 0, char16_t sep = u';', char16_t empty = u'_');
// Point vector parse: the reader behind kv_doc_t::get_pt_vec.
bool pt_vec_parse(std::vector<pt_t>& out, const char16_t* text, char16_t sep = u';', char16_t empty = u'_');
// Size to string: "%dx%d".
Str size_to_str(int32_t w, int32_t h);
inline Str size_to_str(sz_t s) { return size_to_str(s.w, s.h); }
// Integer map to string: "k,v" pairs in key order joined by ","; "_" for an empty map.
Str int_map_to_str(const int_map_t& m);
// Integer map parse: the reader behind kv_doc_t::get_int_map.
bool int_map_parse(int_map_t& out, const char16_t* text);
