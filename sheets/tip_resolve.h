// The tooltip resolver: a tooltip text that is a link id names what it describes, and is turned
// into mark-up just before the tooltip shows. The text-key family ("$" + key + presentation
// ending) is resolved here; the record, object and embedded families join it with their texts.
#pragma once

#include "base/str.h"

struct tip_info_t;

// Tooltip resolve: the mark-up text that a link id stands for, into out. Plain text and ids of a
// family not resolved yet leave out as it was. A text key without any text shows the key itself
// (noted once on the developer output).
void tip_resolve(const Str& id, Str& out);
// Tooltip hook: resolves the tooltip record's text (its own text, else the window's) in place.
void tip_hook(tip_info_t& rec);
// Tooltip hook install: every tooltip passes through tip_hook from now on (start-up step).
void tip_hook_install();
