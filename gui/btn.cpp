/*
 * Draws the interface's icon controls, buttons and check boxes, and builds them in their usual
 * looks. When a control is drawn, icon_state reduces its style bits, the hover and the capture to
 * one state, which then picks a tint, a part of a skin or a background colour. The place of the
 * icon and the room kept beside it for the caption come from the same icon fields, so they have to
 * change together. The factories fill in a control while a unique_ptr owns it, hand it over for
 * registration, and then finish its look through the plain pointer they return.
 */
#include "gui/btn.h"

#include <algorithm>

#include "app/draw.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "app/tex.h"
#include "base/align.h"

namespace btn_cpp {

// Disabled tint of an icon without its own disabled picture.
constexpr uint32_t icon_dis_tint = 0xFF888888;

// Texture by name, none for null or "".
tex_t* tex_or_none(const char16_t* name) { return name && *name ? get_texture(Str(name)) : nullptr; }

// Sets up, creates and registers a new control.
template <class T>
T* make_ctrl(std::unique_ptr<T> w, wnd_t* parent, uint32_t style, const rect_t& r)
{
    // A null parent means the desktop window. Ownership passes on in the next line, so the
    // returned pointer must not be deleted by the caller.
    ui_setup_wnd(w.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}

}  // namespace btn_cpp

int32_t icon_state(const wnd_t* w)
{
    // The order of the tests is the precedence. A control not yet created counts as disabled, and
    // a marked one stays marked under the mouse, so it does not report the hot state.
    if (!w->is_created() || w->has_style(ws_disabled))
        return ist_disabled;
    if (w->has_style(ws_marked))
        return ist_marked;
    if (ui_hover == w)
        return ui_capture == w ? ist_pressed : ist_hot;
    return ist_normal;
}

uint32_t color_scaled(uint32_t c, double f)
{
    auto ch = [&](int shift) {
        // The product is cut to an integer and clamped, so brightening cannot spill into the next
        // channel: 0xF0 * 1.2 = 288 becomes 255, and 0x80 * 0.5 becomes 0x40. Alpha passes through
        // unscaled.
        int v = static_cast<int>(((c >> shift) & 0xFF) * f);
        return static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    };
    return (c & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

void draw_state_skin(const rect_t& r, tex_t* skin, int32_t state, int32_t kind, int32_t mode, uint32_t colour,
                     tex_t* const* five)
{
    // The state indexes the array of five textures below, so an unexpected value must be brought
    // into range first.
    state = std::clamp(state, 0, 4);
    switch (kind) {
    case 0: {
        if (!skin)
            return;
        // The tint is set on the texture itself, not on this one draw, so it is reset right after;
        // otherwise the next user of the texture would get it too.
        tex_set_mod(skin, state == ist_disabled ? color_scaled(colour, 0.5) : colour);
        draw_skin(mode, skin, r, 0);
        tex_reset_mod(skin);
        if (state == ist_hot) {
            static kept_tex_t hot(u"ui/z_hot");
            draw_tex(hot.get(), r);
        }
        break;
    }
    case 1:
    case 2:
        if (skin)
            draw_tex_part_alpha(skin, r, skin_state_src(skin, state, kind));
        break;
    case 3:
        // A missing array or a missing picture for this state draws nothing; there is no fallback
        // to another state.
        if (five && five[state]) {
            tex_set_mod(five[state], colour);
            draw_skin(mode, five[state], r, 0);
            tex_reset_mod(five[state]);
        }
        break;
    default:
        break;
    }
}

// ---- Icon control ----

icon_ctrl_t::icon_ctrl_t() { font = 3; }

rect_t icon_ctrl_t::icon_rect() const
{
    rect_t r = content_rect();
    if (!icon_centred)
        return {r.x + icon_x, r.y + icon_y, icon_size, icon_size};
    int32_t d = (r.h - icon_size) / 2;
    // With a caption the icon keeps the same distance from the left as from the top; alone it is
    // centred. In a 192 x 48 area a 32-pixel icon sits at x = 8 with a caption and at x = 80
    // without.
    int32_t dx = mtext.text().empty() ? (r.w - icon_size) / 2 : d;
    return {r.x + dx, r.y + d, icon_size, icon_size};
}

int32_t icon_ctrl_t::icon_room() const
{
    if (!icon)
        return 0;
    // A centred icon takes a square as wide as the control is high; otherwise the room is the
    // icon, its gap and its offset. Both text placement and automatic width use this, so the two
    // agree.
    return icon_centred ? h : icon_size + icon_gap + icon_x;
}

void icon_ctrl_t::draw_imgs()
{
    wnd_t::draw_imgs();
    bool disabled = icon_state(this) == ist_disabled;
    rect_t sq = icon_rect();
    // A separate disabled picture is drawn untinted; without one the normal icon is greyed by the
    // tint.
    if (disabled && icon_dis)
        draw_tex(icon_dis, sq);
    else if (icon)
        draw_tex_tinted(icon, disabled ? btn_cpp::icon_dis_tint : icon_color, sq);
}

bool icon_ctrl_t::click(const ui_msg_t& m)
{
    play_sound(u"ui_click", 0);
    return wnd_t::click(m);
}

rect_t icon_ctrl_t::text_rect() const
{
    rect_t r = wnd_t::text_rect();
    r.x += icon_room();
    return r;
}

pt_t icon_ctrl_t::text_pos() const
{
    pt_t p = wnd_t::text_pos();
    // Only left-aligned text is moved, as right-aligned and centred text keep the base position.
    // Beside a centred 32-pixel icon the shift is 32 + 16 = 48.
    if (icon && !(text_flags & (al_right | al_hcenter)))
        p.x += icon_centred ? icon_size + icon_size / 2 : icon_size + icon_gap + icon_x;
    return p;
}

void icon_ctrl_t::measure(sz_t& size, bool auto_w, bool)
{
    // The icon adds to the width only when that is automatic; the height is left as the text needs
    // it.
    if (auto_w)
        size.w += icon_room();
}

void icon_ctrl_t::set_icon(const char16_t* name) { icon = btn_cpp::tex_or_none(name); }

void icon_ctrl_t::set_icon_text(const char16_t* icon_name, const Str& caption, bool relayout)
{
    // The picture becomes part of the caption's mark-up here. Dropping the separate icon stops a
    // second picture from being drawn and brings icon_room to 0.
    icon = nullptr;
    Str t;
    t.set_fmt(u"<ico32=%s> %s", icon_name ? icon_name : u"", caption.c_str());
    set_text(t, relayout);
}

// ---- Button ----

btn_t::btn_t()
{
    text_flags = 0x300;
    tip_width = -512;
}

void btn_t::draw()
{
    wnd_t::draw();
    rect_t r = rect();
    // A short sub text sits in the button's corner; a longer one stands left of the button, clear
    // of its picture, in room its owner keeps free.
    if (!sub_text.text().empty()) {
        // The limit leaves 4 pixels on each side: on a button 48 wide, a text of 40 goes in the
        // corner and one of 41 stands outside, ending 4 pixels before the left edge.
        if (sub_text.bounds().w <= r.w - 8)
            sub_text.draw_in({r.x + 4, r.y + 4, r.w - 8, r.h - 8}, al_right | al_bottom);
        else
            sub_text.draw_in({r.x - 4 - sub_text.bounds().w, r.y, sub_text.bounds().w, r.h}, al_right | al_vcenter);
    }
    if (has_ex_style(bx_reminder)) {
        static kept_tex_t rmd(u"ico/rmd");
        draw_tex(rmd.get(), {r.x + r.w - 16, r.y, 16, 16});
    }
    static kept_tex_t menu_up(u"ui/menu_btn_up");
    static kept_tex_t menu_sub(u"ui/menu_sub");
    // One menu mark only, the first that applies.
    if (has_ex_style(bx_menu_up))
        draw_tex(menu_up.get(), r);
    else if (has_ex_style(bx_menu_right))
        draw_tex_aligned(menu_sub.get(), r, al_right | al_vcenter);
    else if (has_ex_style(bx_menu_down))
        draw_tex_flip(menu_up.get(), r, flip_vert);
    else if (has_ex_style(bx_menu_left))
        draw_tex_aligned_flip(menu_sub.get(), r, al_left | al_vcenter, flip_horz);
    if (badge.set()) {
        // The blink advances by one step per draw, so its pace depends on how often the button is
        // drawn.
        if (badge_flags & bf_blink)
            flash_step(badge_flash);
        static kept_tex_t rmd_badge(u"ico/rmd");
        static kept_tex_t lvup_badge(u"ico/lvup_h_16");
        tex_t* t = badge.kind == badge_t::reminder   ? rmd_badge.get()
                   : badge.kind == badge_t::level_up ? lvup_badge.get()
                                                     : badge.tex;
        // White leaves the picture's own colours as they are; the pulse colour applies while the
        // flash counter is not zero.
        uint32_t tint = badge_flash.counter ? pulse_color() : 0xFFFFFFFF;
        draw_tex_tinted(t, tint, {r.x + r.w - badge_size, r.y, badge_size, badge_size});
    }
}

void btn_t::draw_bg()
{
    int32_t st = icon_state(this);
    if (skin) {
        draw_state_skin(rect(), skin, st, skin_kind, skin_mode, 0xFFFFFFFF);
        // The marked state hides the hover, so the hot frame is laid over by hand, and only for a
        // toggle outside any group.
        if (st == ist_marked && group == 0 && has_style(ws_toggle) && ui_hover == this) {
            static kept_tex_t hot(u"ui/z_hot");
            draw_tex(hot.get(), rect());
        }
        return;
    }
    // The marked state has a colour of its own, since set_state_colors fills entries for the four
    // other states only.
    fill_rect(rect(), st == ist_marked ? mark_color : state_colors[st]);
}

bool btn_t::click(const ui_msg_t& m)
{
    // The badge is cleared before the click is passed on, so a badge that a click handler sets is
    // not wiped out again.
    if (badge_flags & bf_click_clear)
        clear_badge();
    play_sound(u"ui_click", 0);
    return wnd_t::click(m);
}

void btn_t::set_bg_color(uint32_t c) { std::fill(std::begin(state_colors), std::end(state_colors), c); }

void btn_t::set_sub_text(const Str& text)
{
    // Refreshed every frame by some screens: the same text is not laid out again.
    if (sub_text.text().view() == text.view() && !text.empty())
        return;
    uint32_t colour = 0xFFF8F8EE;
    // The huge limits keep the text from wrapping, so draw can compare its full natural width with
    // the button.
    sub_text.set_text(text, {1000000000, 1000000000}, 0, &colour, 3);
}

void btn_t::set_badge(int32_t size, int32_t flags, badge_t b)
{
    badge_size = size;
    badge_flags = flags;
    badge = b;
    if (flags & (bf_start | bf_blink))
        flash_start(badge_flash);
}

void btn_t::clear_badge()
{
    badge = {};
    badge_flags = 0;
    // The flash has to stop as well, or its counter would tint the next badge even if that one
    // asked for no flashing.
    flash_stop(badge_flash);
}

void btn_t::set_base_color(uint32_t c)
{
    // The three other states are derived from the normal colour: a channel of 100 gives 80
    // pressed, 40 disabled and 120 hot.
    set_state_colors(c, color_scaled(c, 0.8), color_scaled(c, 0.4), color_scaled(c, 1.2));
}

void btn_t::set_state_colors(uint32_t normal, uint32_t pressed, uint32_t disabled, uint32_t hot)
{
    state_colors[0] = normal;
    state_colors[1] = pressed;
    state_colors[2] = disabled;
    state_colors[3] = hot;
}

// An index outside 0 to 3 changes the normal colour instead of writing beyond the array.
void btn_t::set_state_color(uint32_t c, int32_t index) { state_colors[index >= 0 && index <= 3 ? index : 0] = c; }

Str btn_skin_name(int32_t kind, int32_t n)
{
    Str name(u"ui/btn_");
    // The number picks the picture and the kind adds a suffix: kind 2 with 32 gives "ui/btn_32_r",
    // and kind 0 with 0 gives "ui/btn_std". An unlisted kind adds no suffix.
    if (n <= 0)
        name.append(u"std");
    else
        name.append_fmt(u"%d", n);
    if (kind == 1)
        name.append(u"_g");
    else if (kind == 2)
        name.append(u"_r");
    else if (kind == 3)
        name.append(u"_y");
    return name;
}

void btn_t::set_btn_skin(int32_t kind, int32_t n)
{
    // skin_kind says how the picture is split into states and is unrelated to the kind argument,
    // which only selects the picture's name.
    skin_kind = 1;
    skin_mode = 0;
    skin = get_texture(btn_skin_name(kind, n));
    mtext.set_flags(mtf_shadow);
}

void btn_t::use_icon_skin()
{
    bg_color = 0;
    skin_kind = 1;
    skin_mode = 0;
    skin = get_texture(Str(u"ui/btni_48"));
    mtext.set_flags(mtf_shadow);
}

void btn_t::use_icon_skin_over()
{
    use_icon_skin();
    // use_icon_skin has just set the mode to 0, so repeated calls give 0x10000 each time rather
    // than adding up.
    skin_mode += 0x10000;
}

// ---- Check box ----

chk_t::chk_t()
{
    bg_color = 0;
    set_icon(u"ico/_s_chk_20_0");
    icon_size = 20;
    icon_centred = 0;
    icon_gap = 4;
    icon_y = 2;
    text_flags = 0x200;
}

void chk_t::set_checked(bool on)
{
    // Leaving early when nothing changes avoids going through the siblings and loading the same
    // picture again.
    if (bool(ticked) == on)
        return;
    // Ticking a box in a non-zero group unticks the others of that group under the same parent.
    // Unticking does not tick another, so a group may end up with none set. Before the box has a
    // parent, this step is skipped.
    if (on && parent && group != 0) {
        for (wnd_t* c : parent->children)
            if (auto* other = dynamic_cast<chk_t*>(c); other && other != this && other->group == group)
                other->set_checked(false);
    }
    ticked = on ? 1 : 0;
    set_icon(on ? u"ico/_s_chk_20_1" : u"ico/_s_chk_20_0");
}

bool chk_t::click(const ui_msg_t& m)
{
    // The tick changes before the click is passed on, so whoever handles the click reads the new
    // value.
    set_checked(!ticked);
    play_sound(u"ui_click", 0);
    return wnd_t::click(m);
}

// ---- Factories ----

btn_t* ui_new_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption, const Str& tip, int32_t x,
                  int32_t y, int32_t w, int32_t h, int32_t mode)
{
    auto b = std::make_unique<btn_t>();
    if (icon && *icon)
        b->set_icon(icon);
    // Contents are set without a relayout because the control is not set up yet; its parent and
    // rectangle arrive in make_ctrl.
    b->set_text(caption, false);
    b->set_tip_text(tip);
    b->tip_mode = mode;
    return btn_cpp::make_ctrl(std::move(b), parent, style, {x, y, w, h});
}

btn_t* ui_new_text_btn(wnd_t* parent, uint32_t style, const Str& caption, const Str& tip, int32_t w, int32_t h)
{
    return ui_new_btn(parent, style, nullptr, caption, tip, 0, 0, w, h, 0);
}

btn_t* ui_new_wide_icon_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                            const Str& tip, int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, caption, tip, 0, 0, 192, 48, mode);
    b->set_font(19);
    b->text_color = 0xFFEECC88;
    b->bg_color = 0;
    b->skin = get_texture(Str(u"ui/btni_48"));
    b->skin_kind = 1;
    b->mtext.set_flags(mtf_shadow);
    return b;
}

btn_t* ui_new_small_btn(int32_t kind, wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t x,
                        int32_t y, int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, Str(), tip, x, y, 32, 32, mode);
    // This runs after creation, as the skin is only looked up at draw time. The icon is reduced to
    // 16 to leave an edge of the skin visible in a 32-pixel button.
    b->set_btn_skin(kind, 32);
    b->icon_size = 16;
    return b;
}

namespace btn_cpp {

// A caption button of the menu look: font 19, caption colour 0xFFEECC88, the standard skin.
btn_t* new_menu_look(int32_t kind, wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                     const Str& tip, int32_t mode, int32_t w)
{
    btn_t* b = ui_new_btn(parent, style, icon, caption, tip, 0, 0, w, 48, mode);
    b->set_font(19);
    b->text_color = 0xFFEECC88;
    // Number 0 selects the "std" picture, so the 320 and 192 wide forms share one skin for each
    // kind.
    b->set_btn_skin(kind, 0);
    return b;
}

}  // namespace btn_cpp

btn_t* ui_new_menu_btn(int32_t kind, wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                       const Str& tip, int32_t mode)
{
    return btn_cpp::new_menu_look(kind, parent, style, icon, caption, tip, mode, 320);
}

btn_t* ui_new_mid_btn(int32_t kind, wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                      const Str& tip, int32_t mode)
{
    return btn_cpp::new_menu_look(kind, parent, style, icon, caption, tip, mode, 192);
}

btn_t* ui_new_icon_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& tip, int32_t w, int32_t h,
                       int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, Str(), tip, 0, 0, w, h, mode);
    b->use_icon_skin();
    return b;
}

btn_t* ui_new_icon_btn32_at(wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t x, int32_t y,
                            int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, Str(), tip, x, y, 32, 32, mode);
    b->use_icon_skin();
    return b;
}

btn_t* ui_new_icon_btn_at(wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t x, int32_t y,
                          int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, Str(), tip, x, y, 48, 48, mode);
    b->use_icon_skin();
    return b;
}

btn_t* ui_new_sq_btn(int32_t n, int32_t kind, wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style,
                     int32_t x, int32_t y, int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, Str(), tip, x, y, n, n, mode);
    // The side length doubles as the skin number, so a size is usable only if a picture of that
    // name exists, such as "ui/btn_32" for 32.
    b->set_btn_skin(kind, n);
    if (n == 32)
        b->icon_size = 16;
    return b;
}

btn_t* ui_new_big_icon_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& tip, int32_t mode)
{
    btn_t* b = ui_new_btn(parent, style, icon, Str(), tip, 0, 0, 96, 96, mode);
    b->skin = get_texture(Str(u"ui/btnc_96"));
    b->skin_kind = 1;
    b->bg_color = 0;
    b->icon_size = 64;
    b->mtext.set_flags(mtf_shadow);
    return b;
}

chk_t* ui_new_chk(wnd_t* parent, const Str& caption, const Str& tip, uint32_t style, int32_t w, int32_t h,
                  int32_t font, uint32_t colour)
{
    auto c = std::make_unique<chk_t>();
    c->set_font(font);
    c->text_color = colour;
    c->set_text(caption, false);
    c->set_tip_text(tip);
    // Replaces the constructor's offset of 2, which suits a height of 24, with one that centres
    // the 20-pixel picture: a height of 32 gives 6.
    c->icon_y = (h - 20) / 2;
    return btn_cpp::make_ctrl(std::move(c), parent, style, {0, 0, w, h});
}
