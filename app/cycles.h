// The shared cyclic timers of the drawn frames: nine sums of the frame time that wrap at their
// periods, four triangle waves, four pulsing colours, the blink queries and the flash records that
// blinking markers and pulsing icons use.
#pragma once

#include <cstdint>

// Cycle indexes of the nine sums: periods 0.2, 0.5, 1, 2, 5, 10, 30, 60 and 90 seconds.
enum cycle_index : int {
    cyc_0_2 = 0,
    cyc_0_5,
    cyc_1,
    cyc_2,
    cyc_5,
    cyc_10,
    cyc_30,
    cyc_60,
    cyc_90,
    cyc_count
};
// Wave indexes: the triangle waves of the periods 0.2, 0.5, 1 and 2 seconds.
enum wave_index : int { wave_0_2 = 0, wave_0_5, wave_1, wave_2, wave_count };

// Update cycles: advances every cyclic timer by the frame's time step (once per drawn frame).
void update_cycles();
// Update cycles by: the same with an explicit time step in seconds.
void update_cycles_by(double dt);
// Cycles reset: every sum, wave and pulsing colour back to 0 (tests and a second start-up).
void cycles_reset();
// Cycle time: the sum of a cycle (0 .. its period).
double cycle_time(int i);
// Cycle wave: a triangle wave from 0 to 1 and back (0 for a bad index).
double cycle_wave(int i);
// Pulse colour of a wave: white with alpha int(wave x 255).
uint32_t pulse_colour(int i);
// Pulse colour: the highlight that pulsing badges and flashes use, the 1 s wave's colour.
uint32_t pulse_color();

// Blink fast on: the 0.5 s timer is below 0.25 s.
bool blink_fast_on();
// Blink middle on: the 1 s timer is below 0.5 s.
bool blink_mid_on();
// Blink on: the 2 s timer is below 1 s.
bool blink_on();

// Flash record: a thing that flashes three times, stepped once per drawn frame.
struct flash_rec_t {
    int32_t counter = 0;  // 0 stopped, else the flash being shown (1..3)
    int32_t latch = 0;    // the last half cycle showed the thing
};
// Flash start: {1, 0}.
void flash_start(flash_rec_t& f);
// Flash stop: {0, 0}.
void flash_stop(flash_rec_t& f);
// Flash step: whether the flashing thing shows now (the second half of each 0.5 s cycle); the
// first frame of a hidden half after a shown one counts the flash, and the fourth stops it.
bool flash_step(flash_rec_t& f);
