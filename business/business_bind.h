// The businesses' bind function: fills the hooks through which the clock, the adventure scene,
// the town's services and the tooltips reach the businesses and crafting.
#pragma once

// Business bind: called at start-up (tests call the same).
void business_bind();
