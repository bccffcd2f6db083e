// The talk window: a memo shown modally over a dimmed scene, with the talk's illustration framed
// above it; and the run of a talk from its start to its "on_done".
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <lua.hpp>

#include "app/draw.h"
#include "app/mtxt_layout.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "app/ui_msg.h"
#include "base/align.h"
#include "base/lua_sc.h"
#include "gui/mmo.h"
#include "gui/wnd.h"
#include "gui/wnd_held.h"
#include "story/story_lua.h"
#include "story/tlk.h"

namespace {

// Digit of an answer's number key: 1 to 9 on the main row or the keypad; 0 for any other key.
int32_t tlk_digit(intptr_t key)
{
    if (key >= '1' && key <= '9') return static_cast<int32_t>(key - '0');
    constexpr intptr_t kp_1 = 0x40000059;  // the keypad's 1; its 2 to 9 follow
    if (key >= kp_1 && key < kp_1 + 9) return static_cast<int32_t>(key - kp_1 + 1);
    return 0;
}

// Talk window: made once, kept and reused.
class tlk_dlg_t : public mmo_t {
public:
    void draw_bg() override
    {
        const wnd_t& desk = ui_desktop_wnd();
        fill_rect({desk.x, desk.y, desk.w, desk.h}, 0x99000000);
        if (tex_t* ilu = tlk_state().ilu_tex) {
            // A 640-wide picture over the window's centre, its frame reaching 16 into the window.
            const rect_t frame{x + w / 2 - 320 - 16, y - 392, 672, 408};
            draw_skin(skin_9, texture_or_placeholder(Str(u"ui/tlk_img_bg")), frame, 32);
            draw_tex(ilu, {frame.x + 16, frame.y + 16, frame.w - 32, frame.h - 48});
        }
        mmo_t::draw_bg();
    }

    // Number keys pick answers wherever the mouse is (the mark-up sees keys only under the mouse).
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override
    {
        if (m.code == UI_KEY_UP && tlk_digit(m.a1) > 0) {
            // A copy: choosing replaces the text and its hot spots.
            const std::vector<mtxt_hot_t> hots = mtext.layout.hots;
            for (const mtxt_hot_t& h : hots)
                if (tlk_on_link(m, h, false)) return true;
            return true;
        }
        return mmo_t::on_msg(m, sender);
    }
};

// The talk window; empty once destroyed.
wnd_held_t<tlk_dlg_t> tlk_wnd;

// The window, made on first use (and again when the toolkit destroyed every window).
tlk_dlg_t* tlk_dlg()
{
    if (tlk_wnd) return tlk_wnd;
    auto d = std::make_unique<tlk_dlg_t>();
    const rect_t r{0, 0, 1024, 320};
    ui_setup_wnd(d.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    tlk_wnd = ui_create_reg(std::move(d));
    tlk_wnd->set_skin(u"ui/tlk_dlg", 0, skin_9);
    tlk_wnd->set_margins(16, 16, 16, 16);
    tlk_wnd->set_font(18);
    tlk_wnd->ex_style |= wsx_all_keys;
    tlk_wnd->style |= ws_mmo_wrap;
    tlk_wnd->show(false);
    return tlk_wnd;
}

// Calls tlks[key][0].on_done when it is a function.
void tlk_call_on_done(const StrA& key)
{
    lua_State* L = script_context().L;
    if (!L) return;
    const int top = lua_gettop(L);
    lua_getglobal(L, "tlks");
    if (lua_istable(L, -1)) {
        lua_pushlstring(L, key.c_str(), key.view().size());
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 0);
            if (lua_istable(L, -1)) {
                lua_getfield(L, -1, "on_done");
                if (lua_isfunction(L, -1)) story_pcall(0, 0, "talk", key.c_str(), "on_done");
            }
        }
    }
    lua_settop(L, top);
}

}  // namespace

void tlk_start(std::string_view key)
{
    story_script_load();
    tlk_dlg_t* d = tlk_dlg();
    if (!tlk_read(key)) return;
    tlk_state_t& st = tlk_state();
    st.ilu_tex = st.ilu.empty() ? nullptr : texture_if_exists(st.ilu);
    align_on_screen(d, al_bottom | al_hcenter, sides_t{});
    d->reset_text(tlk_line_text(1));
    // The click scripts' adventure trace: they answer a talk while it is open.
    const bool traced = std::getenv("OMBRATH_ADV_TRACE") != nullptr;
    if (traced) std::printf("talk open %.*s\n", int(key.size()), key.data()), std::fflush(stdout);
    do_modal(d, 0x1c00000, 0);
    if (traced) std::printf("talk closed\n"), std::fflush(stdout);
    st.ilu_tex = nullptr;
    tlk_call_on_done(st.key);
}

bool tlk_on_link(const ui_msg_t& m, const mtxt_hot_t& h, bool over)
{
    if (h.id != tlk_link_id || !tlk_wnd || modal_top() != tlk_wnd) return false;
    const bool clicked = m.code == UI_LBTN_UP && over;
    const bool keyed = m.code == UI_KEY_UP && h.udp >= 1 && h.udp <= 9 && tlk_digit(m.a1) == h.udp;
    if (!clicked && !keyed) return false;
    if (h.udn == tlk_end_link)
        end_modal(modal_cancel);
    else
        tlk_wnd->reset_text(tlk_line_text(h.udn));
    return true;
}
