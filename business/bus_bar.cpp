#include "business/bus_ui.h"

#include "business/bus.h"

// Not built yet: no bar.
void fill_bus_icons(lv_t*, const std::vector<int32_t>&) {}
void bus_bar_frame() {}
bool bus_bar_notify(const ui_msg_t&, wnd_t*) { return false; }
void bus_draw_site_icons(int32_t, rect_t&) {}
void bus_town_spc_notices() {}
void bus_bar_bind() {}
