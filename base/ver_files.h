// Line files with a header line that names the file and its layout version, and the small
// key/value readers of the slot files. Every reader takes the file's bytes as UTF-8; "cleaned"
// reading trims the lines and drops "//" comment lines and empty lines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/kv_doc.h"
#include "base/str.h"

// File begins with: the file's first cleaned line begins with the text.
bool file_begins_with(const Str& path, const char* text);
// File read rows after header: raw lines without the empty ones and without the first (the
// header, even a "//" line); true when at least one non-empty line was read.
bool file_read_rows_hdr(const Str& path, std::vector<Str>& lines);
// File read lines ok: the cleaned lines of an existing file.
bool file_read_lines_ok(const Str& path, std::vector<Str>& lines);
// File has lines: the cleaned lines; true when there are at least n.
bool file_has_lines(const Str& path, std::vector<Str>& lines, int32_t n);
// File read lines with header: the first cleaned line into hdr, the rest into lines; false when empty.
bool file_read_lines_hdr(const Str& path, Str& hdr, std::vector<Str>& lines);
// File read header and a minimum: as file_read_lines_hdr; true when at least n lines follow it.
bool file_read_hdr_min(const Str& path, Str& hdr, std::vector<Str>& lines, int32_t n);
// Read named lines: the header must be the name, blanks and a rest (up to 4096 characters).
bool read_named_lines(const Str& path, const char* name, Str& rest, std::vector<Str>& lines);
// Read versioned lines: header name + " v%d" with exactly the version, then at least n lines.
bool read_versioned_lines(const Str& path, const char* name, std::vector<Str>& lines, int32_t n, int32_t version);
// Read versioned lines with a rest: header name + " v%d %[^\n]", the version matching.
bool read_versioned_lines_s(const Str& path, const char* name, Str& rest, std::vector<Str>& lines, int32_t n,
                            int32_t version);
// Read versioned lines with a count: header name + " v%d %d", the version matching; the count out.
bool read_versioned_lines_n(const Str& path, const char* name, std::vector<Str>& lines, int32_t& n,
                            int32_t version);
// Read versioned key/value: read_versioned_lines, then the lines parsed into the document.
bool read_versioned_kv(const Str& path, const char* name, kv_doc_t& doc, int32_t n, int32_t version);
// Write versioned header: appends "%S v%d %d", " // %S" with a comment (null: none), then "\n\n".
void write_versioned_header(Str& text, const char* name, int32_t count, const char* comment, int32_t version);

// Key/value get point: a key of the current section as "%d,%d"; true only when both were read.
bool kv_get_pt(const kv_doc_t& doc, const char* key, pt_t& out);
// Line key/value integer list: in a "key=value" line with that key, the value as an integer list
// ("," between items, "_" empty); false when the line has another key or no "=".
bool line_kv_int_list(const Str& line, const char* key, std::vector<int32_t>& out);
// Item adder: takes one item's text form ("" for an empty item); false refuses it.
using item_text_fn = std::function<bool(const Str& item)>;
// Line key/value item list: the value's items (";" between them, "_" an empty item, "_" alone or
// nothing no items) handed in order to the items code's parser; false when the key does not match
// or an item was refused.
bool line_kv_item_list(const Str& line, const char* key, const item_text_fn& add);
