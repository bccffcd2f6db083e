// The business rules' quiet switch: while it is set, business events that fall due wait for a later
// day (time spent in one go by an action, not by travel).
#pragma once

#include <cstdint>

// Business events quiet: 1 while time passes that must not raise business events.
extern int32_t bus_evts_quiet;
