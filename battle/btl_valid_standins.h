// Targeting services that the validity rules call, declared here until the targeting rules
// provide them (battle/btl_valid_standins.cpp holds plain versions meanwhile).
#pragma once

#include <cstdint>

class act_t;
class unit_t;

// Action cost: the action points the action costs the unit.
int32_t act_cost(const unit_t& u, const act_t& r);
// Unit pay action: spends the cost of an order with its flags; false when it cannot be paid.
bool u_pay_act(unit_t& u, int32_t id, uint32_t flags);
// Ignores cover: the unit's use of the action ignores cover or concealment of a value.
bool ignores_cover(const unit_t& u, const act_t& r, int32_t value);
