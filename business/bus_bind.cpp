#include "business/bus_bind.h"

#include "business/bus.h"
#include "business/bus_day.h"
#include "scenes/adv_scene.h"
#include "world/wld_clock.h"

void bus_bind()
{
    adv_scene_hooks().has_businesses = has_businesses;
    clk_hooks().businesses_daily = bus_daily;
    clk_hooks().business_tick = bus_tick;
}
