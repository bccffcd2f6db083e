// The text form of point lists: a point "x,y", a list of points joined with ";", a list of lists
// joined with "|", and "_" for an empty list at either level.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class kv_doc_t;

// Point list flag: a line feed after the text.
inline constexpr int32_t pts_newline = 0x100;

using pts_t = std::vector<pt_t>;
using pts_lists_t = std::vector<pts_t>;

// Points to text: one point list.
Str pts_to_text(const pts_t& pts, int32_t flags);
// Lists append: the "|"-joined form of a list of point lists added to a text.
void pts_lists_append(const pts_lists_t& lists, Str& text, int32_t flags);
// Lists to text: that form as a new text.
Str pts_lists_to_text(const pts_lists_t& lists, int32_t flags);
// From text: false for an empty text or at the first item that does not parse; "_" is empty.
bool pts_from_text(const Str& text, pts_t& out);
bool pts_lists_from_text(const Str& text, pts_lists_t& out);
// Key/value: the lists stored under a key; false when the key is missing or its value does not parse.
bool kv_get_pts_lists(const kv_doc_t& doc, const char* key, pts_lists_t& out);
