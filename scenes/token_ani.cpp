#include "scenes/token_ani.h"

#include <algorithm>
#include <cstdlib>

#include "app/run_loop.h"
#include "battle_ui/btl_ani.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "world/pty_travel.h"

namespace token_ani_cpp {

// The time a drawn frame of a slide is shown.
constexpr int frame_ms = 16;

void default_frame(bool draw_only)
{
    // A drawn frame is paced like the run loop: unpaced, a slide would be over before it is seen.
    if (draw_only)
        render_wait(frame_ms);
    else
        step_frame();
}

int32_t sign_of(int64_t v) { return (v > 0) - (v < 0); }

// Direction codes by the signs of a step: [dy + 1][dx + 1].
constexpr int32_t dir_codes[3][3] = {{4, 0, 6}, {2, -1, 3}, {5, 1, 7}};

}  // namespace token_ani_cpp

token_frame_fn& token_frame_hook()
{
    static token_frame_fn fn = nullptr;
    return fn;
}

void token_frame(bool draw_only)
{
    if (const token_frame_fn fn = token_frame_hook())
        fn(draw_only);
    else
        token_ani_cpp::default_frame(draw_only);
}

void token_move_ani(pt_t& ofs, pt_t from, pt_t to, int32_t lv, int32_t t, int32_t flags)
{
    using token_ani_cpp::sign_of;
    const int32_t s = ani_step_px(lv, t);
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    // A diagonal step slides as far as a straight one: the longer side counts.
    const int64_t d = int64_t{t} * std::max(std::llabs(dx), std::llabs(dy));
    const int32_t sx = sign_of(dx), sy = sign_of(dy);
    const bool draw_only = (flags & tma_draw_only) != 0;
    for (int64_t f = s; f <= d; f += s) {
        ofs = {static_cast<int32_t>(f * sx), static_cast<int32_t>(f * sy)};
        if (draw_only && wld_travel_watching()) {
            map_vp_t& v = wld_view();
            v.scroll_x_to(static_cast<int32_t>(int64_t{from.x} * t + t / 2 + ofs.x - v.view_w / 2));
            v.scroll_y_to(static_cast<int32_t>(int64_t{from.y} * t + t / 2 + ofs.y - v.view_h / 2));
        }
        token_frame(draw_only);
        if (ui_quit)
            break;
    }
    ofs = {0, 0};
}

int32_t token_dir_flip(int32_t& flip, pt_t from, pt_t to)
{
    using token_ani_cpp::sign_of;
    const int32_t code = token_ani_cpp::dir_codes[sign_of(int64_t{to.y} - from.y) + 1][sign_of(int64_t{to.x} - from.x) + 1];
    if (flip == 0 && (code == 3 || code == 6 || code == 7))
        flip = 1;
    else if (flip == 1 && (code == 2 || code == 4 || code == 5))
        flip = 0;
    return code;
}
