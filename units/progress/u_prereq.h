// Class prerequisites: whether a unit may take a level in a class, with the house rules that relax
// them, and whether its alignment suits the class.
#pragma once

#include <cstdint>

class cls_t;
class unit_t;

// Check prerequisites: the unit meets every prerequisite field of class c (false at the first miss).
bool check_prerequisites(const unit_t& u, int32_t c);
// Class alternative power requirement: under "hr_zbm_req", class 47 taken without powers 19 and 2811.
bool cls_alt_pwr_req(const unit_t& u, int32_t c);
// Class alternative power requirement reset: the lists are built again on next use (tests).
void cls_alt_pwr_req_reset();
// Unit alignment ok for class: alignment 0, class alignment 0 or 20, or the two masks share a bit.
bool u_aln_ok_for_cls(const unit_t& u, const cls_t& k);
