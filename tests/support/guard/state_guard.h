// What the state guard (state_guard.cpp, linked into every test program) offers a test.
#pragma once

#include <cstdint>

// Test frame cap: the frames one test may run before a wait counts as one that nothing ends
// (OMBRATH_TEST_FRAME_CAP, else 20000); the guard sets it before every test.
int64_t test_frame_cap();
