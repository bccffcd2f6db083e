// Level change summary: what grew between a character before and after a level-up, and the
// feats and spells it gained.
#pragma once

#include <cstdint>

#include "base/str.h"

class unit_t;

// Level change summary: level line, basics, then the defence, attack and ability sections and
// the new feats and spells; only figures that grew are written, empty sections left out.
void lv_change_summary(Str& out, const unit_t& before, const unit_t& after);
// New powers section: the after state's powers of the kind mask taken more often than before.
void new_pwrs_section(Str& out, const unit_t& before, const unit_t& after, uint32_t kind_mask);
