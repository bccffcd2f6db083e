// Routines on NUL-terminated wide text buffers: searching and in-place editing. The caller
// guarantees room; Str grows its buffer by the lengths these routines report before it edits.
#pragma once

#include <cstdint>

#include "base/str.h"

// Wide length: units up to the terminator (null gives 0).
int32_t wcs_len(const char16_t* s);
// Wide find: pointer to the first occurrence of sub in text, null when none (an empty sub is found at 0).
const char16_t* wcs_find(const char16_t* text, const char16_t* sub);
char16_t* wcs_find(char16_t* text, const char16_t* sub);
// Wide find character: index of the first occurrence at or after start, -1 when none or start is outside.
int32_t wcs_find_char_from(const char16_t* text, char16_t c, int32_t start);
// Wide count: non-overlapping occurrences of sub; 0 when either is empty or sub is longer.
int32_t wcs_count(const char16_t* text, const char16_t* sub);
// Wide count character: occurrences of a unit.
int32_t wcs_count_char(const char16_t* text, char16_t c);
// Wide reverse find: the last occurrence (overlapping hits counted); null when none or sub is empty.
const char16_t* wcs_rfind(const char16_t* text, const char16_t* sub);
char16_t* wcs_rfind(char16_t* text, const char16_t* sub);
// Wide starts with: true when text begins with prefix; an empty prefix is true.
bool wcs_starts_with(const char16_t* text, const char16_t* prefix);
// Wide ends with: true when the last occurrence of suffix ends at the end; an empty suffix is true.
bool wcs_ends_with(const char16_t* text, const char16_t* suffix);
// Wide ends with character: true when the last unit equals c; false for an empty text.
bool wcs_ends_with_char(const char16_t* text, char16_t c);

// Wide erase at: removes n units at index (reaching the end cuts there); returns the new length.
int32_t wcs_erase_at(char16_t* text, int32_t index, int32_t n);
// Wide insert copies: inserts n copies of text at index (below 0 counts as 0, past the end appends).
void wcs_insert_copies(char16_t* buf, int32_t index, const char16_t* text, int32_t n);
// Wide replace first n: min(n, occurrences) times, replaces the first occurrence from the start.
int32_t wcs_replace_first_n(char16_t* text, const char16_t* old_s, const char16_t* new_s, int32_t n);
// Wide remove character: wcs_replace_first_n of that unit by "".
int32_t wcs_remove_char(char16_t* text, char16_t c, int32_t n);
// Wide replace all: up to n occurrences left to right, each search after the previous replacement.
int32_t wcs_replace_all(char16_t* text, const char16_t* old_s, const char16_t* new_s, int32_t n);
// Buffer length (units, terminator included) that wcs_replace_all needs; 0 when new is not longer or
// old does not occur.
int32_t wcs_replace_len(const char16_t* text, const char16_t* old_s, const char16_t* new_s, int32_t n);
// Wide remove all: removes up to n occurrences; returns the count.
int32_t wcs_remove_all(char16_t* text, const char16_t* sub, int32_t n);
// Wide insert before all: puts ins in front of up to n occurrences of sub; returns the count.
int32_t wcs_insert_before_all(char16_t* text, const char16_t* sub, const char16_t* ins, int32_t n);
// Buffer length that wcs_insert_before_all needs; 0 when sub does not occur.
int32_t wcs_insert_before_len(const char16_t* text, const char16_t* sub, const char16_t* ins, int32_t n);
// Wide replace character: up to n occurrences of a unit, left to right; returns the count.
int32_t wcs_replace_char(char16_t* text, char16_t old_c, char16_t new_c, int32_t n);
// Wide trim left / right: removes leading or trailing white space in place.
void wcs_trim_left(char16_t* text);
void wcs_trim_right(char16_t* text);
// Zero-terminated (narrow) trim left / right, with the narrow white-space test.
void sz_trim_left(char* text);
void sz_trim_right(char* text);
// String trimmed: a trimmed copy.
Str str_trimmed(const char16_t* text);
// Wide copy range: copies the units from first to last (both included) into buf and terminates it.
void wcs_copy_range(char16_t* buf, const char16_t* first, const char16_t* last);
// String strip delimited: text without quote characters and without the stretches from an open
// character to the next close character.
Str str_strip_delimited(const char16_t* text, char16_t open, char16_t close);
