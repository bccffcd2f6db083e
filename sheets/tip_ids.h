// Link ids: the small pieces of the tooltip id grammar shared by the resolver and the screens that
// write ids, the three named enumerations, and the heading shapes other screens reuse.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/str.h"

class Pwr;
class itm2_t;
class text2_t;
class text_t;

// Tooltip mode: how a record is presented (0 the name .. 19 the name with icon as a heading).
using tip_mode = int32_t;

// Is link id: the text begins with one of '#', '$', '@', '&', '^'.
bool is_link_id(const char16_t* text);
// Tooltip mode of suffix: strips a presentation suffix off the key and returns its mode; the
// default (and the key untouched) when it has none.
tip_mode tip_mode_of_suffix(std::u16string_view& key, tip_mode def);
// Link key: the key after the family character, up to a blank or '>' (a quoted key read whole).
std::u16string_view tip_link_key(std::u16string_view id);
// Key number split: the number after the last '_' (digits, optional sign; that '_' not first),
// saturated to int32; the kind is the text before it. False without a number.
bool tip_split_num(std::u16string_view key, std::u16string_view& kind, int32_t& n);

// Power link id: "&pwr:%p".
Str pwr_link_id(const Pwr& p);
// Item link id: "&itm:%p".
Str itm_link_id(const itm2_t& it);

// Immunity kind record i (table "imxs", 13 entries); the shared empty record outside.
const text2_t& imx_kind_rec(int32_t i);
// Spell school record i (table "spl_cats", 10 entries); the shared empty record outside.
const text2_t& spl_cat_rec(int32_t i);

// Record tooltip: the record's name as a heading over its description, with the icon.
Str rec_tip(const text_t& rec, const char16_t* icon, int32_t level);
// Make count heading: the title followed by the count in white, over the body.
Str mk_count_heading(const Str& title, int32_t count, const Str& body, const char16_t* icon, int32_t level);
// Make value heading: the title followed by the value in white, over the body.
Str mk_value_heading(const Str& title, int32_t value, const Str& body, const char16_t* icon, int32_t level);
// Funds line: the label, the amount compact and with two decimals, as gold mark-up.
Str funds_line(const char* label_key, double amount);

// Text middle: count units from start (a count beyond the end takes the rest).
Str text_mid(std::u16string_view text, size_t start, size_t count);
// Wide scan integer: the first integer of the text after the format's literal prefix; 0 when none.
int32_t wcs_scan_int(std::u16string_view text, std::u16string_view prefix);
// Key icon name: the key without a leading "s_".
Str key_icon_name(std::u16string_view key);
// Text drop last if: removes the last character when it is c.
void text_drop_last_if(Str& s, char16_t c);
