// The businesses' bind function: fills the hooks through which the clock, the adventure scene and
// the tooltips reach the businesses.
#pragma once

// Business bind: called from business_bind at start-up (tests call the same).
void bus_bind();
