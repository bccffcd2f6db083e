// Second names: the names under which the adventure, story, business and menu code call some
// foundation services. Each forwards to the one service; none adds behaviour of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "base/dice.h"
#include "base/int_arr.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str.h"

// Count fits: how many units fit into a total (count_within).
inline int count_fits(int unit, int total) { return count_within(unit, total); }
// Format integer: "%d".
inline Str fmt_int(int32_t v) { return str_fmt(u"%d", v); }
// Integer map text: "k,v,k,v" in key order, "_" when empty (int_map_to_str).
inline Str int_map_text(const int_map_t& m) { return int_map_to_str(m); }
// Integer vector delete record: removes the record starting with the key (rec_vec_erase).
inline int int_vec_del_rec(int_vec_t& v, int key, int stride) { return rec_vec_erase(v, key, stride); }
// Integer vector record values: the fields after the key of its record (rec_vec_fields).
inline int_vec_t int_vec_rec_values(const int_vec_t& v, int key, int stride) { return rec_vec_fields(v, key, stride); }
// Random seed of eight digits (rnd_seed8).
inline int random_seed8() { return rnd_seed8(); }
// Read text lines: the file cut at line feeds, empty lines at the end dropped (file_read_split).
inline bool read_text_lines(const Str& path, std::vector<Str>& out, int32_t flags)
{
    return file_read_split(path, out, flags);
}
// Roll code: a packed dice value rolled, or the number itself (roll_value_code).
inline int32_t roll_code(int32_t code) { return roll_value_code(code); }
// String add count: the "x%d" count suffix by flags (mk_count_suffix).
inline void str_add_count(Str& out, int count, int flags) { mk_count_suffix(out, count, flags); }
