// Unit bars and unit lists.
#include "sheets/u_bar.h"

#include <algorithm>

#include "app/drag.h"
#include "app/draw.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/align.h"
#include "base/snippet.h"
#include "battle/field/btl_targeting.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/u_signs.h"
#include "gui/dlg.h"
#include "sheets/skl_txt.h"
#include "sheets/u_dlg.h"
#include "rules/vocab.h"
#include "units/make/u_names.h"
#include "units/record/u_opts.h"
#include "units/make/u_pics.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/party/u_pty_skl.h"
#include "units/record/u_unit.h"

namespace u_bar_cpp {

// Effect mode of the current unit's pulsing frame.
constexpr uint32_t fx_cur_pulse = 0x4004;

// Texture by name, null when the picture is missing.
tex_t* pic(const char16_t* name) { return texture_if_exists(Str(name)); }

// Draws mark-up laid out inside a rectangle with an alignment.
void text_in(const Str& s, const rect_t& r, int align)
{
    // Nothing to lay out, so the layout object is not built at all.
    if (s.empty())
        return;
    mtxt_t t;
    t.set_text(s, {r.w, r.h}, 0, nullptr, align);
    // The layout starts at 0,0, and its bounds tell where the alignment put the text, so both are
    // added to the rectangle's corner.
    t.draw_at(r.x + t.bounds().x, r.y + t.bounds().y);
}

// The unit of an item, or the null placeholder.
const unit_t& cell_unit(const li_t* it)
{
    // An item without a unit yields the blank unit, so the drawing code can use a reference
    // without testing for null.
    const unit_t* u = u_item_unit(it);
    return u ? *u : blank_unit();
}

// The cell of an item: its rectangle made square by the smaller side, centred.
rect_t cell_of(const rect_t& r)
{
    // A 60 by 48 item gives a 48 square moved 6 to the right.
    const int32_t a = std::min(r.w, r.h);
    return {r.x + (r.w - a) / 2, r.y + (r.h - a) / 2, a, a};
}

// The size loses d on both sides: 48 shrunk by 4 is 40, starting 4 further in.
rect_t shrink(const rect_t& r, int32_t d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

// A drag is accepted onto a unit bar item holding the free slot or a real unit.
bool exchange_target(const li_t* it)
{
    // An item with no unit refuses the drop, and so do placeholders other than the free slot.
    const unit_t* u = u_item_unit(it);
    return u && (u == ph_unit(ph_free) || u_is_real(u));
}

// Bar made and registered under the parent with the style bits.
u_bar_t* make(wnd_t* parent, uint32_t wstyle, bool horizontal, uint32_t style)
{
    auto b = std::make_unique<u_bar_t>();
    // Without a parent the bar hangs on the desktop window.
    ui_setup_wnd(b.get(), wstyle, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    b->ex_style = horizontal ? bar_ls_h : bar_ls_v;
    b->style = style;
    // Ownership passes to the registry here; the returned pointer is for use only and must not be
    // deleted by the caller. The styles are set before this step.
    u_bar_t* bar = ui_create_reg(std::move(b));
    return bar;
}

// The column bar of the unit and skills dialogs.
u_bar_t* col(wnd_t* parent, uint32_t style)
{
    u_bar_t* b = make(parent, 0, false, style);
    b->set_skin(u"ui/sub_bg_k", 0, 0);
    b->set_margins(4, 4, 4, 4);
    b->set_item_size(66, 66);
    b->inset_l = b->inset_r = b->inset_t = b->inset_b = 1;
    b->tip_mode = 3;
    b->new_mode = 0;
    return b;
}

// Battle target: the unit is under a marker of the order being prepared.
bool is_btl_tgt(const unit_t& u)
{
    // Units are matched by address, so a copy of a marked unit does not count.
    return std::find(btl_mark_units.begin(), btl_mark_units.end(), &u) != btl_mark_units.end();
}

}  // namespace u_bar_cpp

u_bar_hooks_t& u_bar_hooks()
{
    // One shared set, built on the first call and returned by reference, so a hook set by one
    // caller holds for all bars.
    static u_bar_hooks_t h;
    return h;
}

void bar_u_dlg_show(unit_t& u)
{
    // A set hook replaces the standard dialog completely; it does not run in addition to it.
    const auto& seam = u_bar_hooks().u_dlg_show;
    if (seam)
        seam(u);
    else
        u_dlg_show(u, nullptr);
}

// ---- Unit bar ----

u_bar_t::u_bar_t()
{
    // Either frame may be null when its picture is missing, so a direct draw has to test it first,
    // as draw_item_icon does.
    hot_frame_skin = u_bar_cpp::pic(u"ui/z_hot_bold");
    sel_frame_skin = u_bar_cpp::pic(u"ui/z_sel_bold");
    set_item_size(48, 48);
    set_item_gap(0, 0);
    inset_l = inset_r = inset_t = inset_b = 0;
    grid_rows = 1;
}

// signs_off masks only the shared face_flags, so a bit in signs_on shows even if it is also in
// signs_off. With face_flags 0x1C1, signs_off 0x1C0 and signs_on 0x200 the result is 0x201.
uint32_t u_bar_t::signs() const { return signs_on | (static_cast<uint32_t>(face_flags) & ~signs_off); }

bool u_bar_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // Only the bar's own messages are handled here. A hover change still goes on to the base
    // class; a selection that opened a unit does not.
    if (sender == this) {
        if (m.code == UI_HOT_CHG && (style & ubs_main_panel))
            main_ui_show_unit(u_item_unit(item_at(hot)));
        // The chosen index comes with the message (a click-only item is announced before, and
        // without, becoming the selection); answered here once the dialog ran, so that no parent
        // opens it a second time.
        if (m.code == UI_SEL_CHG)
            if (unit_t* u = u_item_unit(item_at(int32_t(m.a2))); u && (style & ubs_pc_info)) {
                open_unit(*u);
                return true;
            }
    }
    return bar_t::on_msg(m, sender);
}

void u_bar_t::draw_bg()
{
    // The picture reaches 6 beyond the bar on each side, hence 12 more in width and height. If it
    // is missing, the base background is drawn instead.
    if (style & ubs_bg) {
        if (tex_t* t = u_bar_cpp::pic(u"ui/u_bar_bg")) {
            const rect_t r = rect();
            draw_tex(t, {r.x - 6, r.y - 6, r.w + 12, r.h + 12});
            return;
        }
    }
    bar_t::draw_bg();
}

void u_bar_t::draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    // The base draws the item first, so the badge below lies on top of it.
    bar_t::draw_item(it, index, r, inner);
    if (!(style & ubs_skl_users))
        return;
    const unit_t* u = u_item_unit(it);
    // -1 stands both for an item without a unit and for a unit that is no user of the skill.
    const int32_t at = u ? pty_skl_user_idx(*u, skl) : -1;
    if (at < 0)
        return;
    const rect_t c = u_bar_cpp::cell_of(r);
    // Index 0, the first user, gets its own badge and later users the other one. It sits in the
    // top right corner of the square cell, not of the item.
    if (tex_t* t = u_bar_cpp::pic(at == 0 ? u"ico/skl_usr_1" : u"ico/skl_usr_0"))
        draw_tex(t, {c.x + c.w - 16, c.y, 16, 16});
}

// Paints in layers, each over the one before: portrait, hit-point mask, conditions, frames, battle
// sprite, signs and texts. Moving a step changes what covers what. The early returns end the
// drawing for free slots, hired followers and placeholders, which have fewer layers.
void u_bar_t::draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t&)
{
    namespace ub = u_bar_cpp;
    const u_bar_hooks_t& h = u_bar_hooks();
    const rect_t cell = ub::cell_of(r);
    const unit_t& u = ub::cell_unit(it);
    const bool slot_ph = is_slot_ph(&u);
    if (slot_ph && (style & ubs_free_frames)) {
        draw_tex(u_face_tex(u), cell);
        if (tex_t* b = ub::pic(u"ico/u_face_bdr_64"))
            draw_tex(b, cell);
        return;
    }
    // A hired follower shows its own portrait and nothing of the unit's state.
    if (!slot_ph && h.npc_face && h.npc_face(u, cell)) {
        if (style & ubs_skl_users)
            ub::text_in(it->text2, ub::shrink(cell, 2), 0xA);
        return;
    }
    const uint32_t sg = signs();
    const bool ph = is_placeholder(&u);
    // A placeholder has no battle sprite, so it keeps its portrait even with the sign on. For a
    // unit, the sprite takes the portrait's place and is drawn later, over the border.
    const bool btl_icon = !ph && (sg & sign_btl_icon);
    if (!btl_icon)
        draw_tex(u_face_tex(u), cell);
    const bool known = !ph && u.u_is_known();
    // Everything that tells the unit's state hangs on this: an unknown unit shows no hit points,
    // conditions, selection frame, signs or level.
    if (known) {
        u_hp_mask(u, cell);
        if (u.hp <= 0)
            if (tex_t* d = ub::pic(u"ico/dead"))
                draw_tex_aligned(d, cell, 0x300);
        if (sg & sign_conds)
            u_conds_column_bar(u, ub::shrink(cell, 4));
        // The selection frame goes round the whole item, while the other layers keep to the square
        // cell.
        if (index == sel || it->marked())
            draw_sel_frame(r);
    }
    if (style & ubs_battle) {
        if (!ph && ub::is_btl_tgt(u) && sel_frame_skin)
            draw_tex(sel_frame_skin, cell);
        if (tex_t* b = ub::pic(u.btl.side == 0 ? u"ico/u_face_bdr_b" : u"ico/u_face_bdr_r"))
            draw_tex(b, cell);
        // The pulsing frame goes to the battle draw layer instead of being drawn at once. The mark
        // below it is centred under the cell: for a 48 cell it starts 12 in and 48 down, outside
        // the item.
        if (!ph && btl_cur_u() == &u) {
            if (tex_t* c = ub::pic(u"ico/u_face_cur"))
                btl_draw_layer().pic(u"ico/u_face_cur", c, cell, 0xFFFFFFFF, ub::fx_cur_pulse);
            if (tex_t* a = ub::pic(u"ico/_s_a11_b"))
                draw_tex(a, {cell.x + (cell.w - 24) / 2, cell.y + cell.h, 24, 24});
        }
    } else {
        draw_face_border(cell, item_h);
    }
    // Placeholders end here with portrait and border; the steps below read a real unit's data.
    if (ph)
        return;
    if (btl_icon)
        draw_tex(u_spr_tex(u), cell);
    if (known) {
        face_overlays(u, cell, static_cast<int32_t>(sg));
        // Hovering over one item shows the level on every known unit of the bar, as hover belongs
        // to the bar and not to the item.
        if (((style & ubs_lv_on_hover) && hover >= 0) || ui_alt_or_mid_btn())
            num_label(u.lv, cell, al_left | al_bottom);
    }
    if (style & ubs_skl_users)
        ub::text_in(it->text2, ub::shrink(cell, 2), 0xA);
}

bool u_bar_t::can_drag(int32_t, li_t* it)
{
    const unit_t* u = u_item_unit(it);
    // Empty items and placeholders cannot be picked up. begin_drag relies on this, since it uses
    // the unit without testing it.
    return u && !is_placeholder(u);
}

void u_bar_t::begin_drag(int32_t, li_t* it)
{
    drag_mgr_t& d = drag_mgr();
    d.icon = u_face_tex(*u_item_unit(it));
    d.icon_sz = item_h;
}

void u_bar_t::drag_over()
{
    drag_mgr_t& d = drag_mgr();
    auto* t = dynamic_cast<u_bar_t*>(d.tgt);
    // Cleared first, so every early return below means refusal.
    d.drop_ok = 0;
    if (!t || !is_valid(drag_src_))
        return;
    d.tgt_idx = t->hover;
    // Inside one bar any valid item will do, as the drop only reorders. Between bars the source
    // needs the exchange style and the target item must hold the free slot or a real unit.
    if (t == this)
        d.drop_ok = is_valid(hover);
    else
        d.drop_ok = (style & ubs_exchange) && u_bar_cpp::exchange_target(t->item_at(t->hover));
}

void u_bar_t::on_drop()
{
    drag_mgr_t& d = drag_mgr();
    auto* t = dynamic_cast<u_bar_t*>(d.tgt);
    const int32_t from = drag_src_;
    // The source is cleared before any return, so no path leaves a finished drag behind; the rest
    // works with the copy.
    drag_src_ = -1;
    if (!t || !is_valid(from))
        return;
    if (t == this) {
        if (is_valid(hover) && hover != from)
            move_item(from, hover);
        return;
    }
    li_t* dst = t->item_at(t->hover);
    // The rule of drag_over is tested again, because this method changes the items by itself and
    // does not read drop_ok.
    if (!(style & ubs_exchange) || !u_bar_cpp::exchange_target(dst))
        return;
    // Across bars only the items change units; the bound vectors stay as they are.
    std::swap(items[size_t(from)]->data, dst->data);
    // The icon must travel with the unit, or the item would show the other one's face. Caption,
    // text2 and sel_mode stay with their place.
    std::swap(items[size_t(from)]->icon, dst->icon);
}

void u_bar_t::move_item(int32_t from, int32_t to)
{
    if (!is_valid(from) || !is_valid(to) || from == to)
        return;
    // Moves one element and shifts those between by one place, keeping their order. In A B C D,
    // moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
    auto rotate = [&](auto& v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    rotate(items);
    // The bound vector takes the same move, so that it stays in step with the items. For bars
    // bound to the party's members, dragging thus changes the party's order itself. Items can
    // outnumber the units, so a move that touches an index past the vector's end changes only the
    // items.
    if (units && to < int32_t(units->size()) && from < int32_t(units->size()))
        rotate(*units);
    refresh();
}

void u_bar_t::open_unit(unit_t& u)
{
    if (!(style & ubs_pc_info))
        return;
    // Goes through bar_u_dlg_show and not straight to the dialog, so that a set hook is honoured.
    bar_u_dlg_show(u);
}

li_t* u_bar_t::u_bar_find(const unit_t* u) const
{
    const int32_t i = u_bar_index_of(this, u);
    return i < 0 ? nullptr : item_at(i);
}

void u_bar_t::item_text(Str& out, li_t* it, int32_t)
{
    // Cleared first, so the early return for a free slot leaves no tip text.
    out = Str();
    const unit_t& u = u_bar_cpp::cell_unit(it);
    // On a skill bar the skill's text replaces the whole unit tip, for placeholders too.
    if (style & ubs_skl_users) {
        out = skl_usr_tip(u, skl);
        return;
    }
    if (is_slot_ph(&u))
        return;
    if (is_group_ph(&u)) {
        out = str_fmt(u"<b>%s</b>", u.disp_name());
        return;
    }
    out = mk_u_tip_conds(&u, ut_conds);
    // Load categories 0 and 1 add no line. Higher ones are capped at 4 for the look-up, so a 5
    // would show the name and colour of 4.
    if (const int32_t lv = u.eqpts.load_cat; lv > 1) {
        const load_type_t& load = load_type_by_id(std::min(lv, 4));
        out.append_fmt(u"\n<hr><c=#%08x>%s</c>", load.clr, load.n);
    }
    // A portrait's left click opens the unit's sheet: its hint names that sheet.
    if (style & ubs_pc_info)
        out.append(mk_mouse_hints(text_name(u"pc_info").c_str(), nullptr, nullptr));
}

// ---- Unit list ----

u_lv_t::u_lv_t()
{
    ex_style |= lvs_vlist;
    w = 320;
    inset_l = inset_r = inset_t = inset_b = 4;
    // A row holds a 64 portrait with 8 to spare; item_parts and draw_item_icon use the same 72 for
    // the caption's offset, so these numbers change together.
    set_item_size(72, 72);
    set_item_gap(0, 0);
    grid_rows = 5;
}

unit_t* u_lv_t::item_unit(const li_t* it) const
{
    unit_t* u = u_item_unit(it);
    // Unlike u_item_unit this never returns null, so callers may dereference the result directly.
    return u ? u : &blank_unit();
}

li_t* u_lv_t::add_unit(unit_t* u, const Str* text)
{
    if (!u)
        u = &blank_unit();
    // Only a null pointer asks for the made-up name; an empty text that is passed in stays empty.
    const Str cap = text ? *text : mk_u_name(*u, 0x1c000000);
    // The caption goes in with the item, so that the list lays it out at its row's width; set
    // afterwards, the last item added kept a layout of no width, one letter a line.
    return add_item(cap, Str(), u_face_tex(*u), 0, 0, u, nullptr);
}

void u_lv_t::item_parts(int32_t index, li_parts_t& out)
{
    lv_t::item_parts(index, out);
    // Makes room for the portrait at the left. A caption at 4 with width 300 becomes 76 and 228;
    // one narrower than 72 ends with width 0, not a negative one.
    out[lip_caption].x += 72;
    out[lip_caption].w = std::max(0, out[lip_caption].w - 72);
}

void u_lv_t::draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t&)
{
    namespace ub = u_bar_cpp;
    li_parts_t p;
    item_parts(index, p);
    const rect_t tp = p[lip_caption];
    ub::text_in(it->caption(), tp, 0x201);
    // Subtracting 72 undoes the shift of item_parts, so the portrait starts where the caption
    // would have been. In a 72 high row it sits 4 down.
    const rect_t sq{tp.x - 72, r.y + (r.h - 64) / 2, 64, 64};
    fill_rect(sq, def_bg_color);
    const unit_t& u = *item_unit(it);
    const uint32_t sg = signs_on | (static_cast<uint32_t>(face_flags) & ~signs_off);
    const bool ph = is_placeholder(&u);
    // Portrait and sprite exclude each other, except that a placeholder falls back to its
    // portrait. The border comes between them: over a portrait, under a sprite.
    if (ph || !(sg & sign_btl_icon))
        draw_tex(u_face_tex(u), sq);
    if (tex_t* b = ub::pic(u"ico/u_face_bdr_64"))
        draw_tex(b, sq);
    if (ph)
        return;
    if (sg & sign_btl_icon)
        draw_tex(u_spr_tex(u), sq);
    face_overlays(u, sq, static_cast<int32_t>(sg));
}

// ---- Factories ----

u_bar_t* u_bar_new_adv(wnd_t* parent)
{
    u_bar_t* b = u_bar_cpp::make(parent, 0xc0000, true, 0x2400000);
    b->signs_on = 0x200;
    // Binds the live member vector, not a copy, so move_item reorders the party through it. The
    // items themselves are added later by a fill.
    b->units = &plyr_pty().members;
    b->tip_mode = 1;
    return b;
}

u_bar_t* u_bar_new_arn(wnd_t* parent)
{
    u_bar_t* b = u_bar_cpp::make(parent, 0, true, 0x400000);
    b->signs_on = 0x200;
    b->units = &plyr_pty().members;
    b->tip_mode = 1;
    return b;
}

u_bar_t* u_bar_new_btl()
{
    u_bar_t* b = u_bar_cpp::make(&ui_desktop_wnd(), 0, true, 0x4300000);
    // Takes these bits out of the shared face_flags for this bar only.
    b->signs_off = 0x1C0;
    b->set_item_size(48, 48);
    b->set_size(b->w, 48);
    return b;
}

u_bar_t* u_bar_new_titled(wnd_t* parent, const Str& title)
{
    u_bar_t* b = u_bar_cpp::make(parent, 0, true, 0x8000000);
    b->units = &plyr_pty().members;
    b->set_title(1, title);
    b->set_title_size(48);
    b->set_skin(u"ui/sub_bg_k", 0, 0);
    b->set_margins(8, 8, 8, 8);
    b->inset_l = b->inset_r = b->inset_t = b->inset_b = 1;
    b->set_item_size(66, 66);
    return b;
}

u_bar_t* u_bar_new_fmt(wnd_t* parent)
{
    u_bar_t* b = u_bar_cpp::make(parent, 0, true, 0x8000000);
    // Without the single-row bit the bar can lay its items out as the 5 by 5 grid set below.
    b->ex_style &= ~lvs_hrow;
    b->grid_cols = 5;
    b->grid_rows = 5;
    b->set_item_size(64, 64);
    b->set_skin(u"ui/sub_bg", 0, 0);
    b->set_margins(8, 8, 8, 8);
    // One empty item per place is made at once, so that a place's index is its item's index. These
    // items hold no unit yet, and exchange_target refuses such an item.
    for (int32_t i = 0; i < pty_fmt_places; ++i)
        b->add_item(Str(), Str(), nullptr, 0, 0, nullptr, nullptr);
    return b;
}

u_bar_t* u_bar_new_skl(wnd_t* parent, int32_t size, bool vertical)
{
    u_bar_t* b = u_bar_cpp::make(parent, 0, !vertical, 0x10800000);
    // The extra 2 makes up for the inset of 1 on each side: size 64 gives 66 items with 64 inside.
    b->set_item_size(size + 2, size + 2);
    b->set_skin(u"ui/sub_2_a", 0, 0);
    b->set_margins(8, 8, 8, 8);
    b->inset_l = b->inset_r = b->inset_t = b->inset_b = 1;
    return b;
}

u_bar_t* u_bar_new_col(wnd_t* parent) { return u_bar_cpp::col(parent, 0); }

u_bar_t* u_bar_new_dlg(wnd_t* parent)
{
    u_bar_t* b = u_bar_cpp::col(parent, 0);
    b->signs_on = 0x200;
    return b;
}

u_bar_t* u_bar_new_spl(wnd_t* parent, int32_t mode, const Str* title)
{
    u_bar_t* b = u_bar_cpp::col(parent, 0);
    // Must be set before filling, because u_bar_add_unit copies it into each new item and a later
    // change leaves existing items as they are.
    b->new_mode = mode;
    if (title)
        b->set_title(1, *title);
    return b;
}

// ---- Filling ----

void u_bar_fill(u_bar_t* bar, const std::vector<unit_t*>& units)
{
    if (!bar)
        return;
    // With nobody to show, the bar is hidden instead of standing empty; the next fill with units
    // shows it again.
    if (units.empty()) {
        bar->show(false);
        return;
    }
    bar->show(true);
    bar->clear_quiet();
    for (unit_t* u : units)
        u_bar_add_unit(bar, u);
    bar->refresh();
}

void u_bar_show_pty(u_bar_t* bar) { u_bar_fill(bar, plyr_pty().members); }

void u_bar_show_pty_token(u_bar_t* bar)
{
    // The token takes index 0, so member i of the party is item i + 1 in this bar.
    std::vector<unit_t*> v{ph_unit(ph_pty)};
    v.insert(v.end(), plyr_pty().members.begin(), plyr_pty().members.end());
    u_bar_fill(bar, v);
}

void u_bar_fill_texts(u_bar_t* bar, const std::vector<unit_t*>& units, const std::vector<Str>& texts)
{
    u_bar_fill(bar, units);
    if (!bar)
        return;
    // Texts pair with units by position, and the shorter of the two lists sets the end, so extra
    // texts are dropped.
    for (size_t i = 0; i < texts.size() && i < bar->items.size(); ++i)
        bar->items[i]->text2 = texts[i];
}

void u_bar_show_skl_users(u_bar_t* bar)
{
    if (!bar)
        return;
    const std::vector<unit_t*> users = pty_skl_users(bar->skl, false);
    std::vector<Str> texts;
    // A user that is no real unit gets an empty text instead of none; skipping it would shift the
    // texts after it onto the wrong units.
    for (const unit_t* u : users)
        texts.push_back(u_is_real(u) ? str_fmt(u"<c=tw f=b3>%d</c>", u->sort_key) : Str());
    u_bar_fill_texts(bar, users, texts);
    if (bar->parent)
        bar->parent->refresh();
}

li_t* u_bar_add_unit(u_bar_t* bar, unit_t* u)
{
    if (!bar)
        return nullptr;
    if (!u)
        u = &blank_unit();
    // The item keeps the bare pointer as its data, where u_item_unit reads it back, so the unit
    // must live as long as the item does. A null unit was replaced by the blank one above.
    li_t* it = bar->add_item(Str(), Str(), u_face_tex(*u), 0, 0, u, nullptr);
    it->sel_mode = bar->new_mode;
    return it;
}

void u_lv_fill(u_lv_t* lv, const std::vector<unit_t*>& units, const std::vector<Str>& texts)
{
    if (!lv)
        return;
    // The texts count only when there is one per unit; with any other number every row gets its
    // made-up name. Rows are added to those already there, as nothing is cleared here.
    const bool with_texts = texts.size() == units.size();
    for (size_t i = 0; i < units.size(); ++i)
        lv->add_unit(units[i], with_texts ? &texts[i] : nullptr);
    lv->refresh();
}

// ---- Look-ups ----

int32_t u_bar_index_of(const u_bar_t* bar, const unit_t* u)
{
    // Null is turned down first; otherwise it would match the first item that holds no unit. If a
    // unit appears twice, the first index is returned.
    if (!bar || !u)
        return -1;
    for (int32_t i = 0; i < bar->count(); ++i)
        if (bar->items[size_t(i)]->data == u)
            return i;
    return -1;
}

// The cast is unchecked, so use this only on items whose data is a unit or null, as the fill
// functions here make them.
unit_t* u_item_unit(const li_t* it) { return it ? static_cast<unit_t*>(it->data) : nullptr; }

unit_t* lv_sel_unit(const lv_t* lv) { return lv ? u_item_unit(lv->item_at(lv->sel)) : nullptr; }

void u_bar_units(const wnd_t* dlg, std::vector<unit_t*>& out)
{
    if (!dlg)
        return;
    // Looks at direct children only and stops after the first unit bar, even if that one is empty.
    // Units are appended to out, placeholders included, and items without a unit are skipped.
    for (const wnd_t* c : dlg->children) {
        if (const auto* b = dynamic_cast<const u_bar_t*>(c)) {
            for (const li_t* it : b->items)
                if (unit_t* u = u_item_unit(it))
                    out.push_back(u);
            return;
        }
    }
}

// ---- Hit-point mask ----

int32_t u_hp_mask_h(const unit_t& u, int32_t h)
{
    const int64_t f = int64_t{u.hp} + u.tmp_hp;
    const int64_t m = u.drv[drv_max_hp];
    if (f >= m)
        return 0;
    // A unit down to 0 or below is masked whole; so is one whose maximum is not above 0.
    if (u.hp <= 0 || m <= 0)
        return h;
    // The 64-bit product cannot overflow, and the division rounds the clear part down. With height
    // 48, 12 hit points of 40 keep 14 clear and mask 34; 3 temporary points raise that to 18 and
    // 30.
    return static_cast<int32_t>(h - f * h / m);
}

void u_hp_mask(const unit_t& u, const rect_t& cell)
{
    const int32_t mh = u_hp_mask_h(u, cell.h);
    if (mh <= 0)
        return;
    // The mask is aligned to the bottom of the cell: 34 of 48 starts 14 below the top edge.
    if (tex_t* t = u_bar_cpp::pic(u"ui/hp_mask"))
        draw_tex(t, {cell.x, cell.y + cell.h - mh, cell.w, mh});
}

// Centred across only, the top edge stays: width 60 and side 48 give a square 6 further right at
// the same height.
rect_t rect_square_w(const rect_t& r, int32_t a) { return {r.x + (r.w - a) / 2, r.y, a, a}; }
