// Text utilities on top of Str: splitting into vectors and fields, character classes, wildcard
// matching, random alternatives, the cursor scanner for "name=value" pairs, the list text form of
// integer lists that every save file uses, and number texts.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/str.h"

// ---- Splitting into vectors ----

// Split flag: trim every piece.
inline constexpr int k_split_trim = 1;
// Split flag: drop the empty pieces (after trimming).
inline constexpr int k_split_drop_empty = 2;
// Split code: the pieces are the runs between tabs.
inline constexpr char16_t k_split_tabs = 1;
// Split code: the pieces are the runs between blanks and tabs.
inline constexpr char16_t k_split_blanks = 2;

// String split text: the pieces between occurrences of sep (empty pieces kept); null or "" gives none.
std::vector<Str> str_split_text(const char16_t* text, const char16_t* sep);
// String split reusing a vector: the same into out, which is emptied first; "" gives one empty piece.
void str_split_reuse(const char16_t* text, std::vector<Str>& out, const char16_t* sep);
// String split at a separator text: appends the pieces; k_split_trim, k_split_drop_empty.
void str_split_at(const char16_t* text, std::vector<Str>& out, const char16_t* sep, int flags);
// String split into: appends the pieces at a character, or by code k_split_tabs / k_split_blanks.
void str_split_into(const char16_t* text, std::vector<Str>& out, char16_t sep, int flags = 0);
inline void str_split_into(const Str& text, std::vector<Str>& out, char16_t sep, int flags = 0)
{
    str_split_into(text.c_str(), out, sep, flags);
}
// String split: a new vector filled by str_split_into.
std::vector<Str> str_split(const char16_t* text, char16_t sep, int flags = 0);
// String-A (narrow) split into: the byte twin of str_split_into.
void stra_split_into(const char* text, std::vector<StrA>& out, char sep, int flags = 0);
// String split list: blanks, tabs and line feeds removed, split at ",", empty items dropped.
std::vector<Str> str_split_list(const char16_t* text);
// String lines clean: trims every line, drops "//" comments and empty lines, keeping order.
void str_lines_clean(std::vector<Str>& lines);
// String-A vector drop empty: removes the empty strings, keeping order.
void stra_vec_drop_empty(std::vector<StrA>& v);

// ---- Fields of a line ----

// String field: field n (from 0) between separators; "" when the text has fewer fields.
Str str_field(const char16_t* text, int n, char16_t sep);
// String split key/value: key and value at "=", both trimmed; the value ends at a second "="; true.
bool str_split_kv(const char16_t* line, Str& key, Str& value);
// String lines to map: map[key] = value for every line (a later line wins).
template <class Map>
void str_lines_to_map(const std::vector<Str>& lines, Map& map)
{
    Str key, value;
    for (const Str& line : lines) {
        str_split_kv(line.c_str(), key, value);
        map[key] = value;
    }
}
// String lines to pairs: one {key, value} pair appended per line.
void str_lines_to_pairs(const std::vector<Str>& lines, std::vector<std::pair<Str, Str>>& pairs);
// String split into 2..5 parts; the last takes the rest. Returns the parts assigned (0 for "").
int str_split2(const char16_t* text, char16_t sep, Str& a, Str& b);
int str_split3(const char16_t* text, char16_t sep, Str& a, Str& b, Str& c);
int str_split4(const char16_t* text, char16_t sep, Str& a, Str& b, Str& c, Str& d);
int str_split5(const char16_t* text, char16_t sep, Str& a, Str& b, Str& c, Str& d, Str& e);
// String split into 2..4 ints: every non-empty part read as an int; returns the part count.
int str_split2_ints(const char16_t* text, char16_t sep, int& a, int& b);
int str_split3_ints(const char16_t* text, char16_t sep, int& a, int& b, int& c);
int str_split4_ints(const char16_t* text, char16_t sep, int& a, int& b, int& c, int& d);
// String split pair: first up to sep, second the rest (only when sep occurs); the count of non-empty outs.
int str_split_pair(const char16_t* text, Str& first, Str& second, char16_t sep);
// String split tag pair: "<name=value>" into name and value; 0 for a text not in "<...>".
int str_split_tag_pair(const char16_t* text, Str& name, Str& value);
// String-A split in two: 0 for null or "", 1 without sep (first = all), 2 with it.
int stra_split2(const char* text, StrA& first, StrA& second, char sep);

// ---- Searching and comparing ----

// Character class flags of wcs_scan_class and its kin.
inline constexpr int k_cc_lower = 0x2;         // 'a'..'z'
inline constexpr int k_cc_upper = 0x4;         // 'A'..'Z'
inline constexpr int k_cc_digit = 0x8;         // '0'..'9'
inline constexpr int k_cc_under = 0x10;        // '_'
inline constexpr int k_cc_colon = 0x40;        // ':'
inline constexpr int k_cc_plus = 0x80;         // '+'
inline constexpr int k_cc_minus = 0x100;       // '-'
inline constexpr int k_cc_invert = 0x40000000;  // match characters in none of the classes

// Wide character in class: the class test (inverted by k_cc_invert).
bool wchar_in_class(char16_t c, int flags);
// Wide key/value value: after the line's first "=" when the key occurs anywhere in it; else null.
const char16_t* wcs_kv_value(const char16_t* line, const char16_t* key);
// Wide scan class: the first character in the classes, null when none.
const char16_t* wcs_scan_class(const char16_t* text, int flags);
// Wide reverse scan class: the last character in the classes, null when none.
const char16_t* wcs_rscan_class(const char16_t* text, int flags);
// Wide all class: every character is in the classes; false for null or "".
bool wcs_all_class(const char16_t* text, int flags);
// Wide is integer: digits, optionally led by a sign; a lone sign counts; false for null or "".
bool wcs_is_int(const char16_t* text, bool allow_sign);
// Wide parse decimal of n digits: the first n units all digits; false when out of int range.
bool wcs_parse_dec_n(const char16_t* text, int n, int& out);
// Hex digit value: 0-15 for 0-9, a-f, A-F; -1 for any other unit.
int hex_digit_value(char16_t c);
// Wide parse hexadecimal of n digits: the same with hex digits; the value's 32 bits go to out.
bool wcs_parse_hex_n(const char16_t* text, int n, int& out);
// Wide match: the whole text against a wildcard pattern of "*" and "?".
bool wcs_match(const char16_t* text, const char16_t* pattern, bool case_sensitive);
// Wide match list: the text matches any pattern of a ";"-separated list; false for an empty list.
bool wcs_match_list(const char16_t* text, const char16_t* patterns, bool case_sensitive);
// String-A equal: same length and same bytes (null counts as "").
bool stra_eq(const StrA& a, const char* b);

// ---- Random alternatives ----

// String pick alternative: one of the "|"-separated pieces drawn with crt_rand().
Str str_pick_alt(const char16_t* text);
// String expand alternatives: every "{a|b|...}" group replaced by str_pick_alt of its inside.
Str str_expand_alts(const char16_t* text);

// ---- Cursor scanner ----

// Scan flag: stopping at the end of the text is a failure (-1).
inline constexpr int k_scan_fail_at_end = 1;

// Scan until any: takes units into out up to NUL or one of delims; the cursor passes the delimiter
// (it stays on the NUL); *stop gets the stopping unit. Returns the count, -1 at NUL with k_scan_fail_at_end.
int scan_until_any(const char16_t*& cur, Str& out, const char16_t* delims, int flags, char16_t* stop);
// Scan until character: takes units up to c, the cursor passes it; -1 at NUL (cursor on the NUL).
int scan_until_char(const char16_t*& cur, Str& out, char16_t c);
// Scan until: takes units until pred is true at the cursor, which stays there; -1 at NUL.
int scan_until(const char16_t*& cur, Str& out, const std::function<bool(const char16_t*)>& pred);
// Scan bracketed: "[[...]]" into out, its length into *len; false (cursor unchanged) otherwise.
bool scan_bracketed(const char16_t*& cur, Str& out, int* len);
// Scan value: a quoted, bracketed or plain value; its length, or -1.
int scan_value(const char16_t*& cur, Str& out, const char16_t* delims, int flags, char16_t* stop);
// String scan pair: "name" or "name<sep>value"; 0 nothing read, 1 a name only, 2 name and value.
int str_scan_pair(const char16_t*& cur, Str& name, Str& value, char16_t sep, const char16_t* delims, int flags,
                  char16_t* stop);

// ---- List text form ----

// List flag: end the text with a line feed.
inline constexpr int k_list_newline = 0x100;

// Integer vector join: appends the numbers joined by sep, or the empty marker for an empty vector.
void int_vec_join(const std::vector<int>& v, Str& out, int flags = 0, char16_t sep = u',', char16_t empty = u'_');
// Integer vector to string: the list text form ("," and "_").
Str int_vec_to_str(const std::vector<int>& v, int flags = 0);
// String join ints: a new Str joined with the given separator and empty marker.
Str str_join_ints(const std::vector<int>& v, int flags, char16_t sep, char16_t empty);
// Integer vector of vectors join: every inner list in list text form, joined by sep (";").
void int_vecvec_join(const std::vector<std::vector<int>>& vv, Str& out, int flags = 0, char16_t sep = u';',
                     char16_t empty = u'_');
// Integer vector of vectors parse: the reader of int_vecvec_join; false (untouched) for null or "".
bool int_vecvec_parse(std::vector<std::vector<int>>& vv, const char16_t* text, char16_t sep = u';',
                      char16_t empty = u'_');
// Integer vector append slice: inserts src[start .. start + count - 1] (cut at its end) into dst at
// pos (-1 or past the end: at the end).
void int_vec_append_slice(const std::vector<int>& src, std::vector<int>& dst, int start, int count, int pos);
// String to integer vector: the reader of the list text form; false for null or "" (untouched) and
// for a piece that holds no number. Numbers beyond the int range clamp to its limits.
bool str_to_int_vec(std::vector<int>& out, const char16_t* text, char16_t sep = u',', char16_t empty = u'_');

// ---- Number texts ----

// Number text flags.
inline constexpr int k_num_sign = 0x4;     // "+" in front of a value that is not negative
inline constexpr int k_num_group = 0x8;    // num_to_str: thousands grouped with ","
inline constexpr int k_num_short = 0x10;   // num_to_str: compact text with K, M, G
inline constexpr int k_num_1dec = 0x40;    // compact text with one fixed decimal
inline constexpr int k_num_2dec = 0x80;    // compact text with two fixed decimals

// String of int: "%d".
Str str_of_int(int v);
// Integer text: "%d" (the flag is not used).
Str int_text(int v, int flag = 0);
// Number to short string: the compact text with the suffixes K, M and G.
Str num_to_short_str(double v, int flags = 0);
// Number group text: "%g" below 1000, else the whole part with "," between groups of three digits.
Str num_group_text(double x);
// Number to string: k_num_group, else k_num_short, else "%f".
Str num_to_str(double v, int flags = 0);
// Number from short string: the reader of compact texts ("1.5k" is 1500); 0 for null or "".
double num_from_short_str(const char16_t* text);
// String append percent: appends " (N%)" with the matching int to each text, up to the shorter vector.
void str_append_pct(std::vector<Str>& texts, const std::vector<int>& pcts);
