// The action bar widget: its pages, the buttons built from the unit's entries, their drawing, the
// tooltip request and the drags within and off the bar.
#include "battle_ui/act_bar.h"

#include <algorithm>
#include <memory>

#include "app/draw.h"
#include "app/drag.h"
#include "app/mtxt_text.h"
#include "app/scene.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/align.h"
#include "base/text_rec.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "rules/act_grp.h"
#include "rules/pwr.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/main_ui.h"
#include "gui/cbo.h"
#include "units/powers/u_pwr_q.h"
#include "units/make/u_roster.h"
#include "units/record/u_unit.h"

namespace act_bar_cpp {

// Button size and the gap between buttons; the page control's size; the hot-key strip's height.
constexpr int32_t btn = 40, gap = 2, pg_w = 56, pg_h = 36, hk_h = 16;
// Windows narrower than this get 10 buttons a page, else 20.
constexpr int32_t narrow_w = 1060;
// Tints: a set and enabled button, any other; the digit colours alike; cool-down and uses figures.
constexpr uint32_t tint_on = 0xFFFFFFFF, tint_off = 0x40FFFFFF;
constexpr uint32_t hk_on = 0xFF666666, hk_off = 0xFF222222;
constexpr uint32_t cd_col = 0xFFF8F8EE, uses_col = 0xFF3498DB, uses_none_col = 0xFF808080;
// Fonts of the cool-down, the uses and the hot-key digit.
constexpr int32_t font_cd = 19, font_uses = 16, font_hk = 15;
// Alignments: centred, and the bottom-right corner.
constexpr int align_mid = al_hcenter | al_vcenter, align_br = al_right | al_bottom;
// Scene kind of the battle scene.
constexpr int32_t scene_battle = 7;

// Texture by name, looked up once and kept.
tex_t* pic(const char16_t* name) { return get_texture(Str(name)); }

// Draws mark-up in a font placed in a rectangle by the alignment.
void text_in(const Str& s, int32_t font, const rect_t& r, int align, const uint32_t* colour = nullptr)
{
    mtxt_t t;
    t.set_text(s, {r.w, r.h}, font, colour, align);
    t.draw_at(r.x, r.y);
}

// The action record of an entry id that the bar shows as a button (null for a plain power, a
// group or an id without a record).
const act_t* bar_act(int32_t id)
{
    if (id <= 0 || !pwr_exists(id))
        return nullptr;
    const Pwr& p = pwr_by_id(id);
    return p.act_kind() == 1 ? nullptr : p.as_act();
}

// A button counts as set and enabled for its tints.
bool btn_lit(const li_t* it, const act_bar_rec_t& r) { return r.id != 0 && !it->disabled(); }

}  // namespace act_bar_cpp

act_btn_figs_t act_btn_figs(const act_bar_rec_t& r)
{
    using namespace act_bar_cpp;
    act_btn_figs_t f;
    if (r.id == 0 || r.id == abe_grp)
        return f;
    // With no uses left the cool-down does not matter.
    if (r.cd != 0 && r.uses != 0)
        f.cd = str_fmt(u"<shadow>%d", r.cd);
    if (r.uses != uses_uncounted)
        f.uses = str_fmt(u"<c=#%08x shadow>%d", r.uses > 0 ? uses_col : uses_none_col, r.uses);
    return f;
}

int32_t act_bar_pages(int32_t slots) { return slots < 1 ? 0 : act_bar_ents / slots; }

int32_t act_bar_key(int32_t i)
{
    if (i < 0 || i > 9)
        return 0;
    return i == 9 ? '0' : '1' + i;
}

int32_t act_bar_t::ent_index(int32_t i) const
{
    const int32_t p = page();
    if (i < 0 || i >= slots() || p < 0)
        return -1;
    const int64_t k = int64_t{p} * slots() + i;
    return k < act_bar_ents ? int32_t(k) : -1;
}

_act_bar_t::_act_bar_t()
{
    using namespace act_bar_cpp;
    ex_style = bar_ls_h | wsx_all_keys;
    set_item_size(btn, btn);
    inset_l = inset_r = inset_t = inset_b = 4;
    tip_width = 512;
    tip_mode = 1;
}

_act_bar_t::~_act_bar_t() = default;

void _act_bar_t::create()
{
    bar_t::create();
    set_item_gap(act_bar_cpp::gap, act_bar_cpp::gap);
    page_ctl = ui_new_idx_ctl(this, 0x810000, act_bar_cpp::pg_w, act_bar_cpp::pg_h);
}

void _act_bar_t::set_slots(int32_t n)
{
    using namespace act_bar_cpp;
    slots_ = std::clamp(n, 0, act_bar_ents);
    recs.assign(size_t(slots_), act_bar_rec_t{});
    set_client_size(slots_ * (btn + gap) - gap + pg_w + gap, btn);
    if (page_ctl != nullptr)
        page_ctl->set_count(act_bar_pages(slots_));
    clear_quiet();
    for (int32_t i = 0; i < slots_; ++i) {
        li_t* it = add_item(Str(), Str(), nullptr, 0, i, nullptr, nullptr);
        it->key = act_bar_key(i);
        it->sel_mode = 4;
    }
    lv_t::refresh();
    refresh_bar();
}

int32_t _act_bar_t::page() const
{
    const unit_t* u = unit();
    if (u == nullptr)
        return 0;
    const int32_t n = act_bar_pages(slots_);
    if (n < 1)
        return -1;
    return std::clamp(u->act_bar.page, 0, n - 1);
}

void _act_bar_t::set_page(int32_t p)
{
    unit_t* u = unit();
    if (u == nullptr)
        return;
    const int32_t n = act_bar_pages(slots_);
    p = n < 1 ? -1 : std::clamp(p, 0, n - 1);
    if (page_ctl != nullptr)
        page_ctl->set_index(p);
    u->act_bar.page = p;
    refresh_bar();
}

void _act_bar_t::turn_page(bool forward)
{
    const int32_t n = act_bar_pages(slots_);
    if (unit() == nullptr || n < 1)
        return;
    const int32_t p = page();
    set_page(forward ? (p + 1 >= n ? 0 : p + 1) : (p <= 0 ? n - 1 : p - 1));
}

void _act_bar_t::set_unit(unit_t* u)
{
    unit_ = u;
    if (page_ctl != nullptr)
        page_ctl->set_index(page());
    refresh_bar();
}

unit_t* _act_bar_t::unit() const
{
    // The unit may have been freed since it was shown (a battle ended): only a live one counts.
    return unit_live(unit_);
}

unit_t& _act_bar_t::unit_or_default() const
{
    unit_t* u = unit();
    return u != nullptr ? *u : blank_unit();
}

void _act_bar_t::empty_btn(int32_t i)
{
    li_t* it = item_at(i);
    if (it == nullptr)
        return;
    it->flags = (it->flags | lif_disabled) & ~lif_marked;
    it->icon = nullptr;
    it->tip = get_text(u"s_set_act_tip").n;
    if (size_t(i) < recs.size())
        recs[size_t(i)] = {};
}

void _act_bar_t::setup_btn(li_t* b, const act_bar_rec_t& e, const unit_t& u)
{
    b->flags &= ~lif_marked;
    if (e.id == abe_grp) {
        b->sel_mode = 4;
        if (act_grp_n_acts(u, e.arg) > 0)
            b->flags &= ~lif_disabled;
        else
            b->flags |= lif_disabled;
        b->set_icon(act_grp_ico(e.arg).c_str(), nullptr);
        const auto& tip = act_menu_hooks().grp_tip;
        b->tip = tip ? tip(e.arg) : act_grp_by_id(e.arg).n;
        return;
    }
    const act_t* a = act_bar_cpp::bar_act(e.id);
    if (a == nullptr)
        return;
    b->sel_mode = a->act_kind() == 2 ? 2 : (a->rng == 0 && !(a->flags & 0x400)) ? 1 : 4;
    if (u_can_use_act(u, e.id))
        b->flags &= ~lif_disabled;
    else
        b->flags |= lif_disabled;
    if (a->act_kind() == 2 && u.pwrs.is_on(e.id))
        b->flags |= lif_marked;
    b->set_icon(pwr_icon_by_id(e.id).c_str(), nullptr);
    b->tip = str_fmt(u"&pwr:%p", static_cast<const void*>(static_cast<const Pwr*>(a)));
}

void _act_bar_t::refresh_bar()
{
    clear_marks();
    sel = -1;
    const unit_t* u = unit();
    for (int32_t i = 0; i < count() && size_t(i) < recs.size(); ++i) {
        const int32_t k = u == nullptr ? -1 : ent_index(i);
        const act_ent_t e = k < 0 ? act_ent_t{} : u->act_bar.ents[size_t(k)];
        // Ids without a button of their own (no record, a plain power) are shown empty.
        const bool shown = e.id == abe_grp || act_bar_cpp::bar_act(e.id) != nullptr;
        if (e.id == 0 || !shown) {
            empty_btn(i);
            continue;
        }
        act_bar_rec_t r{e.id, e.value, 0, 0};
        if (const act_t* a = act_bar_cpp::bar_act(e.id)) {
            r.cd = scene_kind == act_bar_cpp::scene_battle ? u_act_cd_left(*u, *a) : 0;
            r.uses = u->pwrs.uses_left(e.id);
        }
        recs[size_t(i)] = r;
        setup_btn(items[size_t(i)], r, *u);
    }
}

void _act_bar_t::reset_marks()
{
    clear_marks();
    sel = -1;
    for (int32_t i = 0; i < count(); ++i)
        empty_btn(i);
}

void _act_bar_t::clear_sel()
{
    for (li_t* it : items)
        if (it->sel_mode == 4)
            it->flags &= ~lif_marked;
    sel = -1;
}

act_bar_rec_t _act_bar_t::entry_at(int32_t i) const
{
    return i >= 0 && size_t(i) < recs.size() ? recs[size_t(i)] : act_bar_rec_t{};
}

bool _act_bar_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_VALUE_CHG && page_ctl != nullptr && sender == page_ctl) {
        if (unit_t* u = unit())
            u->act_bar.page = int32_t(m.a2);
        refresh_bar();
        return true;
    }
    if (m.code == UI_TIP_ITEM && sender == this) {
        const act_bar_rec_t r = entry_at(int32_t(m.a2));
        const act_menu_hooks_t& h = act_menu_hooks();
        if (r.id != 0 && r.id != abe_grp) {
            if (h.card_unit)
                h.card_unit(unit());
        } else if (h.tip_w_clear) {
            h.tip_w_clear();
        }
    }
    return bar_t::on_msg(m, sender);
}

void _act_bar_t::draw_pre() {}

void _act_bar_t::draw_post()
{
    // Between the player's decisions the bar has no unit: it says that the battle is playing on,
    // so that a bar without buttons does not read as a game that hangs.
    if (unit() != nullptr || btl_st().map == nullptr || !btl_no_result())
        return;
    act_bar_cpp::text_in(txt_by_key(u"s_btl_busy"), act_bar_cpp::font_uses, client_rect(), act_bar_cpp::align_mid);
}

void _act_bar_t::draw_item_bg(li_t* it, int32_t index, const rect_t& r, const rect_t&)
{
    using namespace act_bar_cpp;
    if (it->marked()) {
        draw_tex(pic(it->sel_mode == 2 ? u"ui/act_btn_bg_chk" : u"ui/act_btn_bg_sel"), r);
        return;
    }
    draw_tex_tinted(pic(u"ui/act_btn_bg"), btn_lit(it, entry_at(index)) ? tint_on : tint_off, r);
}

void _act_bar_t::draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    using namespace act_bar_cpp;
    bar_t::draw_item(it, index, r, inner);
    const act_bar_rec_t e = entry_at(index);
    const bool lit = btn_lit(it, e);
    if (act_needs_choice(e.id))
        draw_tex_tinted(pic(u"ui/act_btn_up"), lit ? tint_on : tint_off, r);
    const act_btn_figs_t f = act_btn_figs(e);
    if (!f.cd.empty())
        text_in(f.cd, font_cd, r, align_mid, &cd_col);
    if (!f.uses.empty())
        text_in(f.uses, font_uses, {r.x, r.y, r.w - 2, r.h - 1}, align_br);
    const rect_t hk{r.x, r.y + r.h, r.w, hk_h};
    draw_tex_tinted(pic(u"ui/act_btn_bg_hk"), lit ? tint_on : tint_off, hk);
    if (index >= 0 && index <= 9)
        text_in(str_fmt(u"<c=#%08x>%d", lit ? hk_on : hk_off, (index + 1) % 10), font_hk, hk, align_mid);
}

bool _act_bar_t::can_drag(int32_t index, li_t*) { return entry_at(index).id != 0; }

void _act_bar_t::on_drop()
{
    drag_mgr_t& d = drag_mgr();
    const int32_t src = drag_src_;
    if (d.tgt == this) {
        lv_t::on_drop();
        return;
    }
    // Dropped off the bar: the button and the unit's entry are cleared.
    drag_src_ = -1;
    if (!is_valid(src))
        return;
    const int32_t k = ent_index(src);
    empty_btn(src);
    if (unit_t* u = unit(); u != nullptr && k >= 0)
        u->act_bar.clear_at(k);
}

void _act_bar_t::swap_items(int32_t a, int32_t b)
{
    if (!is_valid(a) || !is_valid(b) || a == b)
        return;
    lv_t::swap_items(a, b);
    // The hot keys belong to the places, not to the entries.
    std::swap(items[size_t(a)]->key, items[size_t(b)]->key);
    if (size_t(a) < recs.size() && size_t(b) < recs.size())
        std::swap(recs[size_t(a)], recs[size_t(b)]);
    unit_t* u = unit();
    const int32_t ka = ent_index(a), kb = ent_index(b);
    if (u != nullptr && ka >= 0 && kb >= 0)
        std::swap(u->act_bar.ents[size_t(ka)], u->act_bar.ents[size_t(kb)]);
}

act_bar_t* new_act_bar(wnd_t* parent, int32_t id)
{
    auto b = std::make_unique<_act_bar_t>();
    ui_setup_wnd(b.get(), 0, parent != nullptr ? parent : &ui_desktop_wnd(), nullptr, id, 0, nullptr);
    _act_bar_t* bar = ui_create_reg(std::move(b));
    bar->class_style &= ~(ws_auto_w | ws_auto_h);
    // Children are placed from the parent's client origin, which already lies the parent's margin
    // below its top edge: the bar goes to that origin and the hot-key strips fill the rest.
    bar->move(0, 0);
    // The logical screen never drops below its minimum size; the window is what the player sees.
    bar->set_slots(window_size().w < act_bar_cpp::narrow_w ? 10 : 20);
    return bar;
}

act_bar_t* main_ui_act_bar()
{
    // Held by the panels: a destroyed bar reads as none.
    return dynamic_cast<act_bar_t*>(main_ui().act_bar.get());
}
