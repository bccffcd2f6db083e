// The party tip window.
#include "units/ui/u_pty_tip.h"

#include <memory>

#include "app/tex.h"
#include "gui/wnd.h"
#include "units/party/u_pty_notes.h"

namespace pty_tip {

// Window size, text margins, alignment to the marker and its margins.
constexpr int32_t tip_w = 320, tip_h = 256, margin = 16;
constexpr int32_t align_flags = 0x120;
constexpr sides_t align_margins{-8, -8, -8, -8};
constexpr uint32_t text_colour = 0xFFF8F8EE;

// Tip window: forgets itself when the toolkit destroys it, so no pointer outlives it.
class tip_wnd_t : public wnd_t {
public:
    ~tip_wnd_t() override;
};

// The one tip window, while it exists.
tip_wnd_t* tip = nullptr;

tip_wnd_t::~tip_wnd_t()
{
    if (tip == this) tip = nullptr;
}

// Hides on: the mouse-button and key messages.
bool hides_on(uint32_t code) { return (code >= 0xA00C && code <= 0xA011) || code == 0xA015 || code == 0xA016; }

}  // namespace pty_tip

void pty_tip_show(const Str& text)
{
    using pty_tip::tip;
    if (!tip) {
        auto w = std::make_unique<pty_tip::tip_wnd_t>();
        const rect_t r{0, 0, pty_tip::tip_w, pty_tip::tip_h};
        ui_setup_wnd(w.get(), ws_hidden, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->set_z(z_overlay);
        // A framed picture: its 8-pixel border keeps its size while the middle stretches, as the
        // note window's does.
        w->set_bg(texture_if_exists(Str(u"ui/stip_bg")), {8, 8, 8, 8}, 4);
        w->text_pad = {pty_tip::margin, pty_tip::margin, pty_tip::margin, pty_tip::margin};
        w->text_color = pty_tip::text_colour;
        tip = ui_create_reg(std::move(w));
    }
    if (!tip) return;
    tip->set_text(text, true);
    tip->show(true);
    align_in_rect(tip, cur_pty_rect(), pty_tip::align_flags, pty_tip::align_margins);
}

bool pty_tip_visible() { return pty_tip::tip && pty_tip::tip->is_created() && pty_tip::tip->shown(); }

void pty_tip_input(const ui_msg_t& m)
{
    if (pty_tip_visible() && pty_tip::hides_on(m.code)) pty_tip::tip->show(false);
}
