// The party marker and the notices placed on the map scenes.
#include "units/party/u_pty_notes.h"

#include "app/ani.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "units/record/u_unit.h"

namespace pty_notes {

// Local-map scene kind, whose units have screen rectangles.
constexpr int32_t kind_loc_map = 2;

// Unit rectangle: on the local-map scene through its hook, else the stand-in.
rect_t unit_rect(const unit_t& u)
{
    if (scene_kind == kind_loc_map && marker_hooks().unit_rect) return marker_hooks().unit_rect(u);
    return pty_rect_none;
}

// Object rectangle: on the local-map scene through its hook, else the stand-in.
rect_t obj_rect(const loc_obj_t& o)
{
    if (scene_kind == kind_loc_map && marker_hooks().obj_rect) return marker_hooks().obj_rect(o);
    return pty_rect_none;
}

// Float at the top centre of a rectangle.
void float_at(const Str& text, const rect_t& r, uint32_t colour, int32_t font, uint32_t flags)
{
    ani_add_text(text, pt_t{static_cast<int32_t>(r.x + int64_t{r.w} / 2), r.y}, colour, font, flags | float_text_layer);
}

}  // namespace pty_notes

marker_hooks_t& marker_hooks()
{
    static marker_hooks_t h;
    return h;
}

Str speaker_name(const unit_t& u)
{
    const auto& seam = marker_hooks().speaker_name;
    return seam ? seam(u) : u.name;
}

bool is_map_scene() { return scene_kind >= 1 && scene_kind <= 3; }

rect_t cur_pty_rect()
{
    if (is_map_scene() && marker_hooks().pty_rect) return marker_hooks().pty_rect(scene_kind);
    return pty_rect_none;
}

rect_t pty_rect_sq(int32_t size)
{
    const rect_t m = cur_pty_rect();
    return {static_cast<int32_t>(m.x + (int64_t{m.w} - size) / 2), static_cast<int32_t>(int64_t{m.y} - size), size,
            size};
}

void obj_float_text(const Str& text, const loc_obj_t& obj, uint32_t colour, int32_t font, uint32_t flags)
{
    pty_notes::float_at(text, pty_notes::obj_rect(obj), colour, font, flags);
    ui_notify(text, colour, font, 2);
}

void unit_float_text(const Str& text, const unit_t& u, uint32_t colour, int32_t font, uint32_t flags)
{
    pty_notes::float_at(text, pty_notes::unit_rect(u), colour, font, flags);
    ui_notify(text, colour, font, 2);
}

void unit_say(const Str& text, const unit_t& u, uint32_t colour, int32_t font, uint32_t flags)
{
    if (text.empty()) return;
    pty_notes::float_at(text, pty_notes::unit_rect(u), colour, font, flags | say_flags);
    const Str who = speaker_name(u);
    if (msg_log_hook()) msg_log_hook()(str_fmt(u"<c=#%08x>%s%s%s</c>", colour, who, pm_col, text));
}
