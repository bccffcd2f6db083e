// Encounter texts: an encounter's description, its row of monster icons, the arena's information
// panel, the leading group's name and the challenge-level caption.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/str.h"

struct enc_grp_t;
struct enc_spec_t;

// Encounter group flags (besides the icon size bits and the count flags 0x8000000, 0x10000000).
inline constexpr uint32_t eg_bg = 0x20;           // icon background "ico/_kis_<size>"
inline constexpr uint32_t eg_icon = 0x200000;     // the group as its sprite, the text as tooltip
inline constexpr uint32_t eg_lv = 0x20000000;     // level badge, name, rank and count mark
// Encounter group icon flags: what mk_enc_grps passes for each group.
inline constexpr uint32_t eg_grps = 0x20200020;

// Make condition names: the conditions' names joined by ",", green when beneficial, else red.
Str mk_cond_names(const std::vector<int32_t>& ids);
// Make challenge level: the "chlg_lv" caption and the level (1 when below 2) in its colour.
Str mk_chlg_lv(int32_t level);
// Make encounter group: one monster group by the flags; xp below 0 adds one monster's experience.
Str mk_enc_grp(const enc_grp_t& g, uint32_t flags, int32_t xp, const std::map<int32_t, Str>& names);
// Make encounter text: one line per group (a blank with eg_icon), then the challenge line unless
// mode is 2.
Str mk_enc_txt(const enc_spec_t& spec, uint32_t flags);
// Make encounter groups: every group as an icon with its experience, joined by blanks.
Str mk_enc_grps(const enc_spec_t& spec);
// Make encounter group row: the group's monster line with its count and rank.
Str mk_enc_grp_row(const enc_grp_t& g);
// Make encounter information: the arena's panel of level, difficulty, composition and groups.
Str mk_enc_info(const enc_spec_t& spec);
// Make encounter leader: the first group's display name in the side colour of mode; empty
// without groups or when the first group's id is 0.
Str mk_enc_leader(const enc_spec_t& spec);

// Encounter texts bind: the arena's and the rewards' encounter text hooks (the world fills its
// sites' own).
void enc_txt_bind();
