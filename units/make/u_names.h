// Unit faces, names, links and tooltips: the small mark-up builders that every screen naming a
// unit uses, and the size, rank and vision icons.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class unit_t;

// Face flags of mk_u_face: no tooltip, label above, label below.
inline constexpr uint32_t uf_no_tip = 0x80000;
inline constexpr uint32_t uf_la_top = 0x2000;
inline constexpr uint32_t uf_la_bot = 0x4000;
// Face icon flags of mk_face_ico: background and border images.
inline constexpr uint32_t fi_bg = 0x20;
inline constexpr uint32_t fi_bdr = 0x40;
// Name flags of mk_u_name: bold, level mark, mark after a blank, kind line.
inline constexpr uint32_t un_bold = 0x4000000;
inline constexpr uint32_t un_lv = 0x8000000;
inline constexpr uint32_t un_lv_blank = 0x2000000;
inline constexpr uint32_t un_kind = 0x10000000;
// Rank flag of mk_urank: a leading blank.
inline constexpr uint32_t ur_blank = 0x400000;
// Tooltip flag of mk_u_tip_conds: the conditions text under a rule.
inline constexpr uint32_t ut_conds = 0x40;

// Unit names hooks: texts of later subsystems; an empty hook gives the answer beside it.
struct u_names_hooks_t {
    // Follower name: the follower name text of a unit standing for a hired follower (empty hook
    // or empty answer: not a follower).
    // filled by story/npcs_town_bind.cpp
    std::function<Str(const unit_t& u)> npc_name;
    // Kind line: the unit's kind line (empty: its creature type link).
    // filled by sheets/itm_card.cpp
    std::function<Str(const unit_t& u, uint32_t flags)> kind_line;
    // Level and kind line: the class, level and kind line towards a reference level (empty: the
    // level mark in bold and the class names).
    // filled by sheets/itm_card.cpp
    std::function<Str(const unit_t& u, uint32_t flags, int32_t lv)> lv_kind_line;
    // Conditions text: the unit's conditions for its tooltip (empty: none).
    // filled by sheets/u_sheet_secs.cpp
    std::function<Str(const unit_t& u)> conds_text;
};
// Unit names hooks: the one set.
u_names_hooks_t& u_names_hooks();

// Face border colour: while set, every face icon carries " bdr_c=" and it (empty by default).
extern Str u_face_bdr_c;

// Side colour of battle side 0..3 for unit names; any other side gives side 0's.
uint32_t side_color(int32_t side);
// Unit side colour: the figures' colour of the unit's battle side (the player's green, the
// neutral grey, any other red); the hit-point bars take it.
uint32_t u_side_colour(const unit_t& u);
// Side name: a name wrapped in its side's colour.
Str mk_side_name(int32_t side, const Str& name);
// Unit name escape: a name read from a save made safe as mark-up text ("<" doubled, comments
// defused, braces that texts expand and double quotes replaced).
Str u_name_esc(const Str& name);
// Unit face path safe: the portrait path without the quotes and '>' that would end its tag.
Str u_face_path_safe(const unit_t& u);

// Make unit face: the portrait icon of a size with border, tooltip (tip, else a titled tooltip,
// else the unit link), label side and extra attributes.
Str mk_u_face(const unit_t& u, int32_t size, uint32_t flags, const Str& title = Str(),
              const Str& extra = Str(), const Str& tip = Str());
// Make unit face by flags: the size from the flags' size bits (32 by default).
Str mk_u_face_fl(const unit_t& u, uint32_t flags, const Str& title = Str(), const Str& extra = Str(),
                 const Str& tip = Str());
// Make face icon: a picture as a face icon, with background and border by the flags.
Str mk_face_ico(const Str& path, int32_t size, uint32_t flags, const Str& extra = Str());
// Make free face: the empty party place's face.
Str mk_free_face(int32_t size);
// Make unit link: the small face and the name in the side colour, linked to the unit's tooltip.
Str mk_u_link(const unit_t& u);
// Make unit link with level: the link, then the level icon and the level in bold.
Str mk_u_link_lv(const unit_t& u);
// Make unit level mark: the level icon, then the level linked to its explanation.
Str mk_u_lv_mark(const unit_t& u);
// Make unit name: the follower name, else the name in the side colour with level mark and kind
// line by the flags.
Str mk_u_name(const unit_t& u, uint32_t flags);
// Make unit name with description: the bold name, then the class, level and kind line towards lv.
Str mk_u_name_desc(const unit_t& u, int32_t lv);
// Make unit name with description at reference level 0.
Str mk_u_name_desc0(const unit_t& u);
// Make unit hit points text: temporary (1), current (2) and maximum (4) parts in their colours.
Str mk_u_hp_txt(const unit_t& u, int32_t parts);
// Make unit tooltip name: the bold battle name, with hit points and owner for a known real unit.
Str mk_u_tip_name(const unit_t* u);
// Make unit tooltip: the name line, then the class, level and kind line of a known real unit.
Str mk_u_tip(const unit_t* u);
// Make unit tooltip with conditions: with ut_conds, the conditions text under a rule.
Str mk_u_tip_conds(const unit_t* u, uint32_t flags);
// Make unit size icons: size, rank, vision (when asked) and house-rules icons appended to out.
void mk_u_size_icons(const unit_t& u, Str& out, bool vision);
// Make unit size icon: the size icon alone appended to out.
void mk_u_size_ico(Str& out, int32_t size);
// Make unit sub-types: the sub-type links separated by ", ".
Str mk_u_sub_tps(const std::vector<int32_t>& ids);
// Make unit type: the unit type link.
Str mk_u_tp(int32_t id);
// Make unit rank: the coloured rank name (empty for rank 1).
Str mk_urank(int32_t rank, uint32_t flags);
// Make class and level: level icon, level, tab, class icon and name.
Str mk_cls_lv(int32_t cls, int32_t lv);
// Make bold integer.
Str mk_bold_int(int32_t n);
// Make class icon.
Str mk_cls_ico(int32_t cls);
// Make 24-pixel icon of a path.
Str mk_ico24_path(const Str& path);
// Unit is real: it exists and is not a placeholder.
bool u_is_real(const unit_t* u);
