// The unit sheet's section strip and the popup of the sheet display settings.
#include "sheets/u_xs_strip.h"

#include "app/app_cfg.h"
#include "app/input.h"
#include "app/tex.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle_ui/main_ui.h"
#include "gui/box.h"
#include "gui/menu.h"
#include "gui/wnd_seams.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_sheet.h"
#include "units/record/u_unit.h"

// A section's index is also its bit in the mask and in u_xs_shows, so reordering rows would change
// the meaning of stored masks; row 0 is a placeholder. Flag 1 lists the section in the settings
// popup and flag 2 gives it a strip button: "defs" with 1 has no button, "sacts" with 2 has no
// popup entry.
const u_xs_sect_t u_xs_sects[u_xs_n + 1] = {
    {u"", 0},      {u"abis", 3},  {u"defs", 1},  {u"atks", 1},  {u"sacts", 2}, {u"traits", 3},
    {u"conds", 3}, {u"eqpts", 3}, {u"dtls", 3},  {u"skls", 3},  {u"feats", 3},
};

namespace u_xs_strip_cpp {

// Strip docking: above the sheet at its right end, or a column down its left side.
constexpr uint32_t dock_top_style = ws_dock_top | ws_dock_right;
constexpr uint32_t dock_side_style = ws_dock_left | ws_dock_top;
constexpr uint32_t dock_bits = ws_dock_left | ws_dock_top | ws_dock_right | ws_dock_bottom;
// Strip thickness: one 20-pixel item; the sheet's text keeps 24 pixels on the strip's side.
constexpr int32_t strip_thick = 20;
constexpr int32_t text_side = 24;

// The bits that Alt or the middle button inverts (bit 0 included, as the strip always did).
constexpr int32_t inv_bits = 0x7FF;

// Text name of a key.
Str tn(const Str& key) { return get_text(key).n; }

// Menu item with a check box showing the setting.
void check_item(menu_t* m, int32_t value, const char16_t* key, bool on)
{
    if (li_t* it = m->add_value_item(value, tn(Str(key)), nullptr)) {
        it->set_check(true);
        if (!on)
            it->flags &= ~lif_checked;
    }
}

// A popup toggle: its value, setting and caption key.
struct toggle_t {
    int32_t value;
    int32_t* setting;
    const char16_t* key;
};
// The four sheet toggles, the five attack-line toggles and the four background toggles, in popup order.
const toggle_t* toggles(size_t& n)
{
    // u_xs_opts_fill places its titles by index, before rows 4 and 9, so adding or moving a row
    // means adjusting those numbers. Values must stay distinct from one another and from the
    // u_xs_v_ commands, because u_xs_opts_apply looks here first.
    static const toggle_t t[] = {
        {39, &u_xs_hide_0s, u"s_hide_0s"},
        {36, &u_xs_wip_pwrs, u"s_u_xs_wip_pwrs"},
        {37, &u_xs_skl_mod, u"s_show_skl_mods"},
        {38, &u_xs_skl_trn, u"s_u_xs_skl_trn"},
        {11, &u_pnl_combine_atks, u"s_combine_atks"},
        {12, &u_pnl_show_wpn_bns, u"s_show_wpn_bns"},
        {13, &u_pnl_show_wpn_ico, u"s_show_wpn_ico"},
        {14, &u_pnl_show_wpn_name, u"s_show_wpn_name"},
        {15, &u_pnl_unpreps, u"s_show_unpreps"},
        {1, &u_pnl_bg_face_f, u"s_bg_face_f"},
        {2, &u_pnl_bg_sprt_f, u"s_bg_sprt_f"},
        {3, &u_pnl_bg_face_b, u"s_bg_face_b"},
        {4, &u_pnl_bg_sprt, u"s_bg_sprt"},
    };
    n = sizeof t / sizeof t[0];
    return t;
}

// The panel the strip sits in.
wnd_t* panel_of(u_xs_strip_t* strip) { return strip ? strip->parent : nullptr; }

}  // namespace u_xs_strip_cpp

int32_t bit_flip(int32_t& word, int32_t bit)
{
    // A bit outside 0..31 leaves the word alone and returns 0, the same answer as for a bit just
    // cleared.
    if (bit < 0 || bit > 31)
        return 0;
    const uint32_t b = 1u << bit;
    const uint32_t w = static_cast<uint32_t>(word) ^ b;
    word = static_cast<int32_t>(w);
    // Returns the bit's new state: word 5 with bit 1 becomes 7 and returns 1; a second call gives
    // back 5 and returns 0.
    return (w & b) ? 1 : 0;
}

u_xs_strip_t* z_strip_new(wnd_t* parent, uint32_t style, int32_t tip_mode)
{
    auto b = std::make_unique<u_xs_strip_t>();
    // The window is set up before its ownership moves to ui_create_reg. With no parent the desktop
    // window takes its place.
    ui_setup_wnd_ex(b.get(), bar_ls_h, style, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    u_xs_strip_t* s = ui_create_reg(std::move(b));
    s->bg_color = 0;
    s->set_margins(0, 0, 0, 0);
    s->set_item_size(20, 20);
    s->inset_l = s->inset_r = s->inset_t = s->inset_b = 2;
    s->set_item_gap(2, 2);
    s->bg_skin = get_texture(Str(u"ui/z_bg"));
    s->hot_frame_skin = get_texture(Str(u"ui/z_hot"));
    s->sel_frame_skin = get_texture(Str(u"ui/z_bdr"));
    s->tip_mode = tip_mode;
    return s;
}

u_xs_strip_t* u_xs_strip_new(wnd_t* panel, const char16_t* key, int32_t& mask, int32_t def)
{
    // Overwrites the caller's mask from the configuration before the strip is filled, so the first
    // marks already show it.
    mask = cfg_main_int(key, def);
    if (panel) {
        panel->pad = {2, 18, 2, 0};
    }
    u_xs_strip_t* s = z_strip_new(panel, u_xs_strip_cpp::dock_side_style, 1);
    s->set_img_name(u"ui/z_bg", nullptr);
    s->img_color = 0;  // the picture names the strip's look; the items draw it
    u_xs_strip_fill(s, mask, true);
    return s;
}

void u_xs_strip_fill(u_xs_strip_t* strip, int32_t mask, bool force)
{
    namespace p = u_xs_strip_cpp;
    if (!strip)
        return;
    const bool top = u_xs_bar_top != 0, all = u_xs_bar_all != 0;
    wnd_t* panel = p::panel_of(strip);
    bool changed = false;
    const uint32_t want = top ? p::dock_top_style : p::dock_side_style;
    if (force || (strip->style & p::dock_bits) != want) {
        if (panel) {
            panel->pad.l = top ? 0 : 2;
            panel->pad.t = top ? 2 : 0;
        }
        // All four dock bits are cleared first; otherwise a switch from the side to the top would
        // keep the left bit along with the new ones.
        strip->style = (strip->style & ~p::dock_bits) | want;
        strip->ex_style = (strip->ex_style & ~(bar_ls_h | bar_ls_v)) | (top ? bar_ls_h : bar_ls_v);
        strip->tip_mode = top ? 0 : 1;
        changed = true;
    }
    const int32_t n = strip->count();
    // The item count tells which set is loaded: the two command items alone, or those plus eight
    // section buttons. So more than 2 items with the buttons turned off, or at most 2 with them
    // on, calls for a rebuild.
    if (force || (all ? n <= 2 : n > 2)) {
        strip->clear_quiet();
        if (all) {
            for (int32_t i = 1; i <= u_xs_n; ++i) {
                const u_xs_sect_t& s = u_xs_sects[i];
                if (!(s.flags & 2))
                    continue;
                const Str icon = str_fmt(u"ico/%s_16", Str(s.key));
                lv_add_ico_li(strip, icon.c_str(), str_fmt(u"$s_%s_ind", Str(s.key)), i, 0, nullptr, 2);
            }
        }
        if (li_t* it = lv_add_ico_li(strip, u"ico/_s_expand_16", Str(u"$s_exp_clp_all"), u_xs_v_exp, 0, nullptr, 1);
            it && all)
            it->flags |= lif_sep_l;
        lv_add_ico_li(strip, u"ico/cfg_16", Str(u"$s_cfg"), u_xs_v_cfg, 0, nullptr, 1);
        if (all)
            u_xs_strip_mark(strip, mask);
        changed = true;
    }
    // The strip is as thick as one item; its length follows the items.
    if (top)
        strip->set_size(strip->w, p::strip_thick);
    else
        strip->set_size(p::strip_thick, strip->h);
    strip->fit_to_items(-1);
    if (panel) {
        // The wide margin goes on the strip's side and 8 on the other: a side strip with all
        // buttons gives left 24 and top 8, while a strip of two commands gives 8 for both.
        const int32_t side = all ? p::text_side : 8;
        panel->text_pad.t = top ? side : 8;
        panel->text_pad.l = top ? 8 : side;
        panel->text_dirty = 1;
    }
    // A forced fill does not lay out the panel; an unforced one does so only after a real change,
    // which keeps repeated calls cheap.
    if (!force && changed && panel) {
        panel->layout();
        panel->lay_out_text();
    }
}

void u_xs_strip_mark(u_xs_strip_t* strip, int32_t mask)
{
    if (strip && u_xs_bar_all != 0)
        strip->mark_by_mask(static_cast<uint32_t>(mask));
}

bool u_xs_strip_on_msg(const ui_msg_t& m, wnd_t* sender, u_xs_strip_t* strip, int32_t& mask, const char16_t* key,
                       const unit_t* unit)
{
    if (!strip || sender != strip)
        return false;
    switch (m.code) {
    case UI_IDLE: {
        const bool held = ui_alt_or_mid_btn();
        // The mask is inverted once on press and once on release, and the second exclusive-or
        // restores it: 0x00A becomes 0x7F5, then 0x00A again. Without inv_held it would flip at
        // each idle message during the hold.
        if (held != strip->inv_held) {
            strip->inv_held = held;
            mask ^= u_xs_strip_cpp::inv_bits;
            u_xs_strip_mark(strip, mask);
        }
        return true;
    }
    case UI_MODAL_START:
        // Picks up docking or button settings changed elsewhere, such as through another strip;
        // unchanged settings rebuild nothing.
        u_xs_strip_fill(strip, mask, false);
        return true;
    case UI_TIP_ITEM: {
        const int32_t v = static_cast<int32_t>(m.a3);
        if (v >= 1 && v <= u_xs_n && unit && unit->u_is_known())
            tip_record().own_text.append_fmt(u"&u_%s:%p", Str(u_xs_sects[v].key), static_cast<const void*>(unit));
        // A section button is claimed even for a missing or unknown unit, whose tip then gets no
        // text here; command items are left to the caller.
        return v >= 1 && v <= u_xs_n;
    }
    case UI_SEL_CHG: {
        // A command item reports its own index; a section button may report -1 when it was unmarked.
        const li_t* it = strip->item_at(static_cast<int32_t>(m.a2));
        const int32_t v = it ? it->value : 0;
        if (v == u_xs_v_exp) {
            // A partly open sheet is opened fully first: a mask other than u_xs_all becomes
            // u_xs_all, and the next press makes it 0. Unlike a section button, this does not
            // store the mask.
            mask = mask == u_xs_all ? 0 : u_xs_all;
            u_xs_strip_mark(strip, mask);
        } else if (v == u_xs_v_cfg) {
            u_xs_opts_popup(strip, mask);
        } else {
            uint32_t um = static_cast<uint32_t>(mask);
            strip->marks_to_mask(um);
            mask = static_cast<int32_t>(um);
            if (key && *key)
                cfg_main_set_int(key, mask);
        }
        return true;
    }
    default:
        return false;
    }
}

void u_xs_opts_fill(menu_t* m)
{
    namespace p = u_xs_strip_cpp;
    if (!m)
        return;
    m->add_title(p::tn(Str(u"pc_info")), nullptr);
    for (int32_t i = 1; i <= u_xs_n; ++i) {
        const u_xs_sect_t& s = u_xs_sects[i];
        if (!(s.flags & 1))
            continue;
        const Str icon = str_fmt(u"ico/%s_16", Str(s.key));
        // The value carries the section number, section 3 as u_xs_v_sect + 3, and u_xs_opts_apply
        // subtracts the base again.
        li_t* it = m->add_ico_item(u_xs_v_sect + i, icon.c_str(), p::tn(str_fmt(u"s_%s", Str(s.key))),
                                   str_fmt(u"$s_%s_ind", Str(s.key)), nullptr);
        if (it) {
            it->set_check(true);
            if (!((static_cast<uint32_t>(u_xs_shows) >> i) & 1))
                it->flags &= ~lif_checked;
        }
    }
    m->add_sep(nullptr);
    m->add_value_item(u_xs_v_show_all, p::tn(Str(u"s_show_all")), nullptr);
    m->add_value_item(u_xs_v_hide_all, p::tn(Str(u"s_hide_all")), nullptr);
    m->add_sep(nullptr);
    size_t n = 0;
    const p::toggle_t* t = p::toggles(n);
    for (size_t i = 0; i < n; ++i) {
        if (i == 4)
            m->add_title(p::tn(Str(u"s_atks_info")), nullptr);
        if (i == 9)
            m->add_title(p::tn(Str(u"s_bg_img")), nullptr);
        p::check_item(m, t[i].value, t[i].key, *t[i].setting != 0);
    }
    m->add_sep(nullptr);
    m->add_value_item(u_xs_v_alpha, p::tn(Str(u"s_bg_alpha")), nullptr);
    m->add_title(p::tn(Str(u"s_bar")), nullptr);
    p::check_item(m, u_xs_v_top, u"s_top", u_xs_bar_top != 0);
    p::check_item(m, u_xs_v_btns, u"s_show_all_btns", u_xs_bar_all != 0);
}

void u_xs_opts_apply(int32_t value, u_xs_strip_t* strip, int32_t& mask)
{
    namespace p = u_xs_strip_cpp;
    size_t n = 0;
    const p::toggle_t* t = p::toggles(n);
    for (size_t i = 0; i < n; ++i)
        if (t[i].value == value) {
            *t[i].setting = *t[i].setting != 0 ? 0 : 1;
            return;
        }
    if (value == u_xs_v_show_all) {
        u_xs_shows = u_xs_all;
    } else if (value == u_xs_v_hide_all) {
        u_xs_shows = 0;
        // Hidden sections must not stay open, so the mask is cleared too; showing all again leaves
        // the mask as it is, with nothing reopened.
        if (mask != 0) {
            mask = 0;
            u_xs_strip_mark(strip, mask);
        }
    } else if (value == u_xs_v_alpha) {
        // The slider works on a copy, so the setting changes only when the box returns true.
        int32_t a = u_pnl_bg_alpha;
        if (z_trk_box(a, 0, 100, 1, {}, p::tn(Str(u"s_bg_alpha")), nullptr, 5, {}))
            u_pnl_bg_alpha = a;
    } else if (value == u_xs_v_top || value == u_xs_v_btns) {
        int32_t& s = value == u_xs_v_top ? u_xs_bar_top : u_xs_bar_all;
        s = s != 0 ? 0 : 1;
        // The unforced fill works out from the strip's own style and item count which of the two
        // settings changed.
        u_xs_strip_fill(strip, mask, false);
    } else if (value > u_xs_v_sect && value <= u_xs_v_sect + u_xs_n) {
        const int32_t i = value - u_xs_v_sect;
        // A result of 0 means the section has just been hidden, so its open bit is cleared as
        // well. Hiding section 3 turns mask 0x00A into 0x002; showing it again changes no mask
        // bit.
        if (!bit_flip(u_xs_shows, i) && ((static_cast<uint32_t>(mask) >> i) & 1)) {
            mask = static_cast<int32_t>(static_cast<uint32_t>(mask) & ~(1u << i));
            u_xs_strip_mark(strip, mask);
        }
    }
}

void u_xs_opts_popup(u_xs_strip_t* strip, int32_t& mask)
{
    menu_t* m = ui_menu_begin(0, 320, 2);
    u_xs_opts_fill(m);
    const intptr_t v = m->popup(strip, -1, mf_value);
    // Zero is taken as no choice, so no popup item may use 0 as its value.
    if (v != 0)
        u_xs_opts_apply(static_cast<int32_t>(v), strip, mask);
}

void u_xs_strip_bind()
{
    // Fills the shared hooks of the main UI, through which the unit panel gets its sheet text, its
    // strip and its message handling.
    main_ui_hooks_t& h = main_ui_hooks();
    h.u_hdr_mkp = [](const unit_t& u, int32_t mask) { return mk_u_sheet(u, static_cast<uint32_t>(mask)); };
    h.u_pnl_strip_new = [](wnd_t* panel, const Str& key, int32_t& mask, int32_t def) -> wnd_t* {
        return u_xs_strip_new(panel, key.c_str(), mask, def);
    };
    h.u_pnl_cfg_msg = [](const ui_msg_t& m, wnd_t* sender, wnd_t* strip, int32_t& mask, const Str& key,
                         const unit_t* u) {
        // The handler returns true for idle messages too; comparing with the earlier mask keeps
        // those from reporting a change to the panel.
        const int32_t before = mask;
        if (!u_xs_strip_on_msg(m, sender, dynamic_cast<u_xs_strip_t*>(strip), mask, key.c_str(), u))
            return false;
        // A selection may have changed a display setting in the popup without touching the mask.
        return mask != before || m.code == UI_SEL_CHG;
    };
}
