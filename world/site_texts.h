// The mark-up texts of sites: links, labels, captions with the travel time, the tooltip of the
// world map, the short description of a town, and the lists of services and specialties.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "world/wsite.h"

// Site link text: "<c=fc_bb t=#wsite_%d>%s</c>"; "ERR" without a site.
Str site_link_text(const wsite_t* s);
// Site link by id: the link of site_by_id (with its fallback).
Str site_link_by_id(int32_t id);
// Site label full: the label and the site's state marks.
Str site_label_full(const wsite_t& s);
// Site caption: the full label; flag 1 adds the travel estimate, flag 2 right-aligns it.
Str site_caption(const wsite_t& s, int32_t flags);
// Site name with level: outside the town scene a level other than -1 and 0 is added.
Str site_name_lyr(const wsite_t& s, int32_t level);
// Site tooltip: the world map's tooltip of a site.
Str site_tooltip(const wsite_t& s);
// Site brief: the short description of a town or fort; empty for others.
Str site_brief(const wsite_t& s);
// Site services text: the services list appended to text.
void site_services_text(const wsite_t& s, Str& text);
// Site specialties icons: the local specialties as icons (size by flags; 0x800: 64).
Str site_specialties_icons(const wsite_t& s, uint32_t size_flags);
// Site heading: the section heading of a text with a line feed.
Str site_heading(const Str& text);
