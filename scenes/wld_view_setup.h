// The world view at the start of every game, new or loaded: its tile size, screen area and scroll.
#pragma once

// World view set-up: 96-pixel tiles in the generated world under the header, 32 in the fixed one
// over the whole screen above the footer; the view on the party (generated world) or on the stored
// view point (fixed world). Nothing while the world map has no cells.
void wld_view_setup();
