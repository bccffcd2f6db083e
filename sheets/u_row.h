// Compact unit renderings: the one-line unit row of the unit lists, the class links it and the
// classes mark use, and a unit or a party in forum mark-up for the clipboard.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class unit_t;

// Make unit row: description icon (monsters), face and name, level, classes, speed, hit points,
// abilities, defences, section icons and the main attack on the right.
Str mk_u_row(const unit_t& u);

// Class links: with the level (ending in "/"), with a text, with a skill's icon and a text, and
// the skill's link when given (skill above 0) else the class's with its name.
Str mk_cls_lv_link(int32_t cls, int32_t lv);
Str mk_cls_link(int32_t cls, const Str& text);
Str mk_cls_skl_link(int32_t cls, int32_t skl, const Str& text);
Str mk_cls_or_skl_link(int32_t cls, int32_t skl);

// Forum text: a name or any text from a save made safe inside forum tags (square brackets become
// round ones, so that nothing of the name is lost and no tag opens).
Str forum_safe(const Str& text);
// Make unit forum: one character in forum mark-up.
Str mk_u_forum(const unit_t& u);
// Make unit forum line: "[b]name:[/b]" and the plain summary.
Str mk_u_forum_line(const unit_t& u);
// Make unit forum abilities: the six current scores ("-" for none) joined by "/".
Str mk_u_forum_abis(const unit_t& u);
// Make unit forum equipment: the items of the 26 places as a block; empty without items.
Str mk_u_forum_eqpts(const unit_t& u);
// Make party forum list: every unit's summary line in one block.
Str mk_pty_forum_list(const std::vector<unit_t*>& units);
// Make party forum sheets: every unit's forum text, parted by three line feeds.
Str mk_pty_forum_sheets(const std::vector<unit_t*>& units);
// Make party forum: the list, three line feeds, the sheets.
Str mk_pty_forum(const std::vector<unit_t*>& units);

// Forum block: "[b]title (count):[/b]" and the lines in a code block.
Str forum_block(const Str& title, int32_t count, const Str& lines);
// Unit feats forum text: the feats block (hidden feats counted, not listed); empty without feats.
void u_feats_forum_text(Str& out, const unit_t& u);
// Unit spells forum text: the spells block; empty without spells.
void u_spls_forum_text(Str& out, const unit_t& u);
// Party forum text: the player party's assets header, bag block and every member's sheet.
void pty_forum_text(Str& out);
// Party assets forum text: the party's name, gold, items and their value, and its member list.
void pty_assets_forum_text(Str& out);
// Party bag forum text: the bag's occupied slots as a block; empty for an empty bag.
void pty_bag_forum_text(Str& out);
