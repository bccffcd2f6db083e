// List view factories and look presets.
#include "app/tex.h"
#include "gui/lv.h"

namespace lv_fact_cpp {

// The standard marked frame colour.
constexpr uint32_t lv_std_frame = 0xFFEECC88;

// Sets a picture only when it exists.
void lv_pic_if(tex_t*& slot, const char16_t* name)
{
    // A missing picture leaves the slot as it was, unlike use_std_skin, which overwrites its slots
    // with null.
    if (tex_t* t = texture_if_exists(Str(name)))
        slot = t;
}

}  // namespace lv_fact_cpp

lv_t* ui_new_lv(wnd_t* parent, const Str* title, uint32_t style, int32_t width, uint32_t list_style)
{
    auto w = std::make_unique<lv_t>();
    ui_setup_wnd(w.get(), style, parent, nullptr, 0, 0, nullptr);
    // Set before the window is handed over, so the list style is already there when ui_create_reg
    // runs. After the move w is empty, and only lv may be used.
    w->ex_style = list_style;
    lv_t* lv = ui_create_reg(std::move(w));
    if (title)
        lv->set_title(1, *title);
    // Only the width changes; the current height is passed back in.
    lv->set_size(width, lv->h);
    // Comes after set_title because the title height of 48 is applied only if a title exists.
    use_std_skin(lv, 48);
    return lv;
}

lv_t* ui_new_dsc_lv(wnd_t* parent)
{
    using namespace lv_fact_cpp;
    auto w = std::make_unique<lv_t>();
    ui_setup_wnd(w.get(), 0xC00000, parent, nullptr, 0, 0, nullptr);
    w->ex_style = lvs_vlist;
    lv_t* lv = ui_create_reg(std::move(w));
    lv->use_wnd_bg(wnd_bg_default);
    lv->set_font(17);
    lv->text_dirty = 1;
    lv->sel_bg_color = 0;
    lv->sel_frame_color = lv_std_frame;
    lv->icon_tint_sel = 0xFFFFFFFF;
    lv->frame_w = 2;
    lv_pic_if(lv->bg_skin, u"ui/li_512x64_bg");
    lv_pic_if(lv->sel_frame_skin, u"ui/li_512x64_bdr_sel");
    lv_pic_if(lv->hot_frame_skin, u"ui/li_512x64_bdr_hot");
    lv_pic_if(lv->icon_bg_skin, u"ico/_io_64");
    lv->set_margins(8, 8, 8, 8);
    // The 64 by 64 content plus insets of 8 makes items of 80 by 80 with no gap.
    set_item_layout(lv, {64, 64}, 8, 8, 8, 8, 0);
    lv->icon_gap = 12;
    return lv;
}

void use_std_skin(lv_t* lv, int32_t title_h)
{
    // A title_h of 0 or less leaves the title size alone.
    if (title_h > 0 && lv->title)
        lv->set_title_size(title_h);
    lv->use_sub_bg();
    // With no selection colour, a selected item shows by its frame.
    lv->sel_bg_color = 0;
    lv->sel_frame_color = lv_fact_cpp::lv_std_frame;
    lv->icon_tint_sel = 0xFFFFFFFF;
    lv->frame_w = 2;
    // If the picture is missing the slot becomes null, and draw_sel_frame falls back to the
    // two-pixel coloured frame set above.
    lv->sel_frame_skin = texture_if_exists(Str(u"ui/li_512x64_bdr_sel"));
    lv->hot_frame_skin = texture_if_exists(Str(u"ui/li_512x64_bdr_hot"));
    lv->set_margins(8, 8, 8, 8);
    lv->set_font(17);
    lv->text_dirty = 1;
}

// The size given is that of the content; the insets are added on top, so 100 by 40 with 8 on every
// side makes items of 116 by 56.
void set_item_layout(lv_t* lv, sz_t content, int32_t l, int32_t r, int32_t t, int32_t b, int32_t gap)
{
    lv->inset_l = l;
    lv->inset_r = r;
    lv->inset_t = t;
    lv->inset_b = b;
    lv->set_item_size(content.w + l + r, content.h + t + b);
    lv->set_item_gap(gap, gap);
}

void set_icon_preset(lv_t* lv, int32_t icon_size)
{
    // Item size is the icon plus the inset on both sides: 24 + 2 * 4 = 32. Sizes other than 24, 32
    // and 48 keep these defaults, whose 80 less two insets of 8 leaves 64.
    int32_t m = 8, in = 8, item = 80, gap = 12;
    if (icon_size == 24)
        m = 4, in = 4, item = 32, gap = 4;
    else if (icon_size == 32)
        m = 4, in = 4, item = 40, gap = 4;
    else if (icon_size == 48)
        m = 4, in = 4, item = 56, gap = 6;
    lv->set_margins(m, m, m, m);
    lv->inset_l = lv->inset_r = lv->inset_t = lv->inset_b = in;
    lv->set_item_size(item, item);
    lv->set_item_gap(0, 0);
    lv->icon_gap = gap;
}

void set_size_preset(lv_t* lv, int32_t kind)
{
    // Kind 1 leaves 32 - 8 = 24 inside the insets and kind 2 leaves 64 - 16 = 48; any other kind
    // gets 96 with 80 inside.
    int32_t in = kind == 1 ? 4 : 8;
    int32_t item = kind == 1 ? 32 : kind == 2 ? 64 : 96;
    lv->inset_l = lv->inset_r = lv->inset_t = lv->inset_b = in;
    lv->set_item_size(item, item);
    lv->set_item_gap(0, 0);
}

void set_frame_skins(lv_t* lv, int32_t w, int32_t h)
{
    // The colours are cleared before a skin is chosen. A size that fits no case, such as 200 by
    // 48, returns below with them cleared and the earlier skins and skin_mode kept.
    lv->sel_bg_color = lv->sel_frame_color = lv->hot_frame_color = 0;
    lv->icon_tint_sel = 0xFFFFFFFF;
    const char16_t* sel = nullptr;
    const char16_t* hot = nullptr;
    int32_t mode = 0;
    if (w <= 64 && h <= 64)
        sel = u"ui/li_64_bdr_sel", hot = u"ui/li_64_bdr_hot";
    else if (w == 128 && h == 48)
        sel = u"ui/li_128x48_bdr_sel", hot = u"ui/li_128x48_bdr_hot", mode = 1;
    else if (w > 64 && h > 64)
        sel = u"ui/z_sel", hot = u"ui/z_hot";
    if (!sel)
        return;
    lv->sel_frame_skin = get_texture(Str(sel));
    lv->hot_frame_skin = get_texture(Str(hot));
    lv->skin_mode = mode;
}
