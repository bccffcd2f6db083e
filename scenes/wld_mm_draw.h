// The world mini-map's drawing: its window's picture, fog, site icons, travel path, parties, quest
// marks and view outline, and the border and view frame that the local map scene's minimap shares.
#pragma once

#include <cstdint>

#include "base/geom.h"
#include "world/wld_mm.h"

class wnd_t;

// Mini-map draw: the window's drawing.
void minimap_draw(wnd_t* w);
// Mini-map border: the edges and corners of "ui/mini_map_bdr" (32-pixel borders) around a
// rectangle; the picture's middle is left out so the map shows through.
void minimap_border(const rect_t& r);
// Mini-map hot frame: "ui/z_hot_bold" over a rectangle, kept as the tooltip rectangle.
void minimap_hot_frame(const rect_t& r);
void minimap_draw_quests();
void minimap_hot_marks();
void minimap_qst_hot(const char16_t* pic, pt_t cell);
// Mini-map view frame: the view outline of an integer minimap.
void minimap_view_frame(const mm_xform_t& xf, const rect_t& cells, sz_t map);
