// The unit sheet: portrait, name, figures and up to ten sections of a unit as one mark-up text.
#pragma once

#include <cstdint>

#include "base/str.h"

class unit_t;

// Make unit sheet: flags bits show and expand sections; "u_xs_shows" bits show them collapsed.
Str mk_u_sheet(const unit_t& u, uint32_t flags);
// Make unit face image: the portrait tag of a size; flag 1 big-face link, 2 card link, 4 margin.
Str mk_u_face_img(const unit_t& u, uint32_t flags, int32_t size);
// Make figure: icon with its explanation and a linked text.
Str mk_fig(const Str& key, const Str& text, const Str& link);
// Make figure, short-text form: the icon's explanation is "s_" + key.
Str mk_fig_s(const Str& key, const Str& text, const Str& link);
// Make unit hit-point figure.
Str mk_u_hp_fig(const unit_t& u, int32_t parts);
// Make unit initiative figure.
Str mk_u_init_fig(const unit_t& u);
// Make unit speed figure: the flying figure for a light-loaded unit with power 1274.
Str mk_u_spd_fig(const unit_t& u);
// Unit hit-point colour: by current plus temporary against half and three quarters of the maximum.
uint32_t u_hp_colour(const unit_t& u);
// Make unit section heading: collapsed (count linked to text) or expanded (text as body).
Str mk_u_sect_hdr(const Str& name, const Str& text, int32_t count, bool expanded, const Str& tk, const Str& right);
// Make unit attacks heading.
Str mk_u_atks_hdr(const Str& name, const Str& extra, const Str& body, const Str& right);
// Make unit abilities heading.
Str mk_u_abis_hdr(const Str& name, const Str& extra);
// Section builders: the section text by the caller's flags, or empty.
Str mk_u_abis_sect(const unit_t& u, uint32_t flags);
Str mk_u_defs_sect(const unit_t& u, uint32_t flags);
Str mk_u_atks_sect(const unit_t& u, uint32_t flags);
Str mk_u_traits_sect(const unit_t& u, uint32_t flags);
Str mk_u_conds_sect(const unit_t& u, uint32_t flags);
Str mk_u_eqpts_sect(const unit_t& u, uint32_t flags);
Str mk_u_dtls_sect(const unit_t& u, uint32_t flags);
Str mk_u_skls_sect(const unit_t& u, uint32_t flags);
Str mk_u_feats_sect(const unit_t& u, uint32_t flags);
