// Business events, the windows: the boxes an event shows (when no test answers them through
// bus_evt_hooks), the events text of a business and its tooltips; the rule is in bus_evt.h.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "business/bus.h"

// Business event choice box: the index of the option chosen, -1 for none.
int32_t bus_evt_choice_box(const Str& title, const Str& text, const std::vector<Str>& opts, const Str& picture);
// Business event notice box: an event's text with its picture.
void bus_evt_notice_box(const Str& title, const Str& text, const Str& picture);
// Business events text: the heading and one line per event under way.
Str bus_evts_text(const std::vector<bus_evt_rec_t>& recs);

// Business events bind: the tooltip hooks of business events and item lists.
void bus_evt_bind();
