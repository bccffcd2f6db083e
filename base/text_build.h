// Small text builders of the tooltip resolver: a key's title and body, a record beside its big
// picture, and a safe element of a text list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/str.h"

class text_t;

// Key title and body: the text record of a narrow key, its name as a level-3 heading over its
// description (either alone when the other is empty).
Str mk_key_title_body(std::string_view key);
// Record big icon block: a record's name and description beside its big picture (icon path).
Str mk_rec_big_icon_block(const text_t& rec, const Str& icon);
// String vector at: the element at i (from 0); one shared empty text outside the list.
const Str& str_vec_at(const std::vector<Str>& v, int64_t i);
