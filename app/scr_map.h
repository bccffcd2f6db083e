// Screen mapping: a point of the logical interface in desktop pixels (the window's place and the
// renderer's scaling applied), for tools that drive the program from outside.
#pragma once

#include "base/geom.h"

// Logical to desktop: where a logical point lies on the desktop; the point itself without a window.
pt_t logical_to_desktop(pt_t p);
