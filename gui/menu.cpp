// Popup menus: building the global menu, its runs and placement, and the menu lists.
#include "gui/menu.h"

#include <algorithm>

#include "app/draw.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"

// Read both while icon items are built and when a list opens, so it must be set before the first
// item is added; ui_menu_begin does that.
int32_t menu_style = 0;
// Both pointers are borrowed. They outlast the run and hold until the item is deleted, when
// menu_forget_item clears them.
li_t* menu_last_added = nullptr;
li_t* menu_last_chosen = nullptr;

namespace menu_cpp {

// The one menu (registered window; cleared by its destructor).
menu_t* menu_the = nullptr;

// Sub-items of a menu item, held in its attachments.
struct menu_subs_t : li_attach_t {
    std::vector<li_t*> v;  // owned sub-items
    // Deleting a sub-item destroys its own attachments too, so deeper submenus go with it.
    ~menu_subs_t() override
    {
        for (li_t* it : v)
            delete it;
    }
};

// The sub-item record of an item, made when asked to.
menu_subs_t* menu_subs_of(li_t* it, bool make)
{
    // Attachments may be of other kinds, so the record is found by its type.
    for (auto& a : it->attach)
        if (auto* s = dynamic_cast<menu_subs_t*>(a.get()))
            return s;
    if (!make)
        return nullptr;
    auto s = std::make_unique<menu_subs_t>();
    menu_subs_t* raw = s.get();
    it->attach.push_back(std::move(s));
    return raw;
}

// Has sub-items.
bool menu_has_subs(const li_t* it)
{
    // The const_cast changes nothing, since no record is made here. An empty record counts as no
    // submenu, because sub_items makes one as soon as it is asked.
    auto* s = menu_subs_of(const_cast<li_t*>(it), false);
    return s && !s->v.empty();
}

// Forgets a dying item in the menu's globals.
void menu_forget_item(const li_t* it)
{
    // The item is being destroyed, so its address is only compared and never followed.
    if (menu_last_added == it)
        menu_last_added = nullptr;
    if (menu_last_chosen == it)
        menu_last_chosen = nullptr;
    if (menu_the && menu_the->chosen == it)
        menu_the->chosen = nullptr;
}

// Title colour.
constexpr uint32_t menu_title_color = 0xFFEECC88;

}  // namespace menu_cpp

// ---- Menu lists ----

menu_lv_t::menu_lv_t()
{
    class_style |= ws_auto_w | ws_auto_h;
    class_ex_style |= lvs_vlist | lvs_not_owner | lvs_checks | lvs_checks_ro;
    hot_frame_skin = texture_if_exists(Str(u"ui/z_hot_menu"));
    margin = {8, 8, 8, 8};
    font = 7;
    item_w = item_h = 22;
    inset_l = inset_r = inset_t = inset_b = 0;
    skin = texture_if_exists(Str(u"ui/menu_bg"));
    // The list's own skin_mode is that of its item pictures; the background is nine-sliced too,
    // or it is stretched whole and its frame runs through the items.
    skin_mode = 4;
    wnd_t::skin_mode = 4;
    bg_color = 0;
}

void menu_lv_t::draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    lv_t::draw_item(it, index, r, inner);
    if (!menu_cpp::menu_has_subs(it))
        return;
    // One arrow is shared by all menu lists and looked up again only when the image cache epoch
    // changes. A missing picture is remembered as null in the same way, so it is not searched for
    // on every draw.
    static tex_t* arrow = nullptr;
    static uint32_t epoch = 0xFFFFFFFF;
    if (epoch != img_cache_epoch()) {
        epoch = img_cache_epoch();
        arrow = texture_if_exists(Str(u"ui/menu_sub"));
    }
    if (arrow) {
        sz_t s = arrow->size();
        draw_tex(arrow, {r.x + r.w - s.w, r.y + (r.h - s.h) / 2, s.w, s.h});
    }
}

int32_t menu_lv_t::content_w() const
{
    bool subs = std::any_of(items.begin(), items.end(), [](const li_t* it) { return menu_cpp::menu_has_subs(it); });
    return lv_t::content_w() + (subs ? 36 : 20);
}

// ---- The menu ----

menu_t::menu_t()
{
    tip_mode = 2;
    tip_width = 320;
    tip_rect = {-5, -5, -5, -5};
    bg_color = 0;
    lv_add_forget_hook(&menu_cpp::menu_forget_item);
}

menu_t::~menu_t()
{
    // The lists let go of the items before these are deleted, and menu_the is cleared last because
    // menu_forget_item still reads it. A later ui_menu call then makes a new menu.
    close_lists(0);
    delete_items();
    if (menu_cpp::menu_the == this)
        menu_cpp::menu_the = nullptr;
}

menu_t* ui_menu()
{
    using menu_cpp::menu_the;
    if (!menu_the) {
        auto m = std::make_unique<menu_t>();
        // The raw pointer is taken before ownership moves on to ui_create_reg; from then on
        // menu_the only refers to the window.
        menu_the = m.get();
        ui_setup_wnd(m.get(), 0xC00001, &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
        ui_create_reg(std::move(m));
    }
    return menu_the;
}

void menu_t::delete_items()
{
    // The lists only borrow the items: empty them first.
    for (wnd_t* c : children)
        if (auto* l = dynamic_cast<menu_lv_t*>(c))
            l->items.clear();
    // The vector is emptied before the first delete, so code run by an item's destruction finds no
    // half-deleted items in it. Sub-items go with their parents' attachments.
    std::vector<li_t*> v;
    v.swap(items);
    for (li_t* it : v)
        delete it;
    chosen = nullptr;
}

// Reuses the one menu, so item pointers kept from the menu before are invalid after this call.
menu_t* ui_menu_begin(int32_t style, int32_t tip_w, int32_t tip_mode)
{
    menu_t* m = ui_menu();
    m->close_lists(0);
    m->delete_items();
    // List windows survive from menu to menu, so buttons put there by add_item_btn have to be
    // removed here.
    if (menu_lv_t* l = m->list_at(0)) {
        l->ex_style &= ~lvs_item_btns;
        l->btns_on_hot = 0;
        l->btns.clear();
    }
    m->list_min_w = 128;
    m->tip_width = tip_w;
    m->tip_mode = tip_mode;
    m->tip_rect = {-5, -5, -5, -5};
    menu_style = style;
    return m;
}

li_t* ui_new_menu_item(const Str& caption, uint32_t flags, int32_t value, void* data)
{
    return ui_new_menu_item_ex(caption, Str(), nullptr, flags, value, data, 0);
}

// The caller owns the item until add_item takes it.
li_t* ui_new_menu_item_ex(const Str& caption, const Str& tip, tex_t* icon, uint32_t flags, int32_t value, void* data,
                          uint32_t bg)
{
    auto* it = new li_t;
    it->txt.set_text(caption, {0, 0}, 0, nullptr, 0);
    it->tip = tip;
    it->icon = icon;
    it->flags = flags | lif_no_check;
    it->value = value;
    it->data = data;
    it->bg_color = bg;
    // Mode 1 makes a click a command in lv_t::select, whose UI_SEL_CHG ends the menu's run.
    it->sel_mode = 1;
    return it;
}

std::vector<li_t*>& menu_t::sub_items(li_t* it)
{
    if (!it)
        return items;
    // The record is made when absent, so the reference can be filled at once. It stays good for as
    // long as the item lives.
    return menu_cpp::menu_subs_of(it, true)->v;
}

li_t* menu_t::add_item(li_t* it, li_t* parent)
{
    if (!it)
        return nullptr;
    sub_items(parent).push_back(it);
    menu_last_added = it;
    return it;
}

li_t* menu_t::add_value_item(int32_t value, const Str& caption, li_t* parent)
{
    li_t* it = add_item(ui_new_menu_item(caption, 0, 0, nullptr), parent);
    it->value = value;
    return it;
}

li_t* menu_t::add_text_item(const Str& caption, li_t* parent)
{
    return add_item(ui_new_menu_item(caption, 0, 0, nullptr), parent);
}

li_t* menu_t::add_ico_item(int32_t value, const char16_t* icon, const Str& caption, const Str& tip, li_t* parent)
{
    Str s;
    // An icon named "a" gives "<ico16=a> " in the small style and "<ico24=a> " in the large one.
    // The caption is appended afterwards, so a percent sign in it is not taken as a format.
    s.set_fmt(u"<ico%d=%s> ", (menu_style & 0x2) ? 24 : 16, Str(icon ? icon : u""));
    s += caption;
    li_t* it = add_value_item(value, s, parent);
    it->tip = tip;
    return it;
}

li_t* menu_t::add_ico_item2(int32_t value, const char16_t* icon, const Str& caption, const Str* tip, li_t* parent)
{
    return add_ico_item(value, icon, caption, tip ? *tip : Str(), parent);
}

li_t* menu_t::add_title(const Str& text, li_t* parent)
{
    Str s;
    s.set_fmt(u"<c=#%08x b>%s</c>", menu_cpp::menu_title_color, text);
    // Because a title carries lif_sep, add_sep directly after it adds nothing.
    return add_item(ui_new_menu_item(s, lif_sep | lif_disabled, 0, nullptr), parent);
}

li_t* menu_t::add_sep(li_t* parent)
{
    std::vector<li_t*>& v = sub_items(parent);
    // Keeps separators from standing first or twice in a row. One left at the end is not removed.
    if (v.empty() || (v.back()->flags & (lif_sep | lif_hdr)))
        return nullptr;
    return add_item(ui_new_menu_item(Str(), lif_sep, 0, nullptr), parent);
}

void menu_t::add_item_btn(tex_t* pic, const uint32_t* colour, const Str& tip)
{
    std::vector<li_t*> none;
    menu_lv_t* l = list_at(0);
    if (!l) {
        // Buttons belong to the list window, which may not exist before the first run. Opening it
        // empty creates it, and closing hides it but leaves it as a child for list_at to find.
        open_list(0, none, 0, 0, 0);
        close_lists(0);
        l = list_at(0);
    }
    l->ex_style |= lvs_item_btns;
    l->btns_on_hot = 1;
    l->add_btn(pic, colour, tip);
}

// Call this once, after the submenu is filled: "Recent" with three sub-items becomes "Recent (3)",
// and a second call would append another count. Without sub-items the item is deleted and its
// pointer is no longer valid.
void menu_t::close_sub(li_t* it, li_t* parent)
{
    if (!it)
        return;
    if (menu_cpp::menu_has_subs(it)) {
        Str s(it->caption());
        s.append_fmt(u" (%d)", int32_t(sub_items(it).size()));
        it->txt.set_text(s, {0, 0}, 0, nullptr, 0);
        return;
    }
    std::vector<li_t*>& v = sub_items(parent);
    auto pos = std::find(v.begin(), v.end(), it);
    if (pos == v.end())
        return;
    v.erase(pos);
    delete it;
}

// ---- Lists ----

menu_lv_t* menu_t::list_at(int32_t level) const
{
    // A level is simply the position among the children that are menu lists; closed lists stay
    // children and keep their level.
    int32_t n = 0;
    for (wnd_t* c : children)
        if (auto* l = dynamic_cast<menu_lv_t*>(c)) {
            if (n == level)
                return l;
            ++n;
        }
    return nullptr;
}

int32_t menu_t::level_of(const wnd_t* w) const
{
    int32_t n = 0;
    for (wnd_t* c : children)
        if (auto* l = dynamic_cast<menu_lv_t*>(c)) {
            if (l == w)
                return n;
            ++n;
        }
    return -1;
}

void menu_t::close_lists(int32_t from)
{
    for (int32_t lv = from;; ++lv) {
        menu_lv_t* l = list_at(lv);
        if (!l)
            break;
        // Made not live first, since lv_t sends its selection and hover notices only while live.
        // The lists are kept for reuse, so the indexes below must not carry over to other items.
        l->set_live(false);
        l->set_visible(false);
        l->open_sub = -1;
        l->items.clear();
        l->hot = l->hover = l->pressed = l->sel = l->chk_hot = l->btn_hot = l->btn_hot_idx = -1;
    }
}

menu_lv_t* menu_t::open_list(int32_t level, std::vector<li_t*>& v, int32_t px, int32_t py, uint32_t flags)
{
    menu_lv_t* l = list_at(level);
    // Each pass adds one list, until the wanted level exists.
    while (!l) {
        auto nl = std::make_unique<menu_lv_t>();
        ui_setup_wnd(nl.get(), 0, this, nullptr, 0, 0, nullptr);
        ui_create_reg(std::move(nl));
        l = list_at(level);
    }
    l->set_visible(true);
    l->tip_rect = tip_rect;
    l->tip_mode = tip_mode;
    l->tip_width = tip_width;
    l->help_key = help_key;
    l->margin = {8, 8, 8, 8};
    l->inset_l = l->inset_r = l->inset_t = l->inset_b = 0;
    bool large = menu_style & 0x2;
    l->set_font(large ? 9 : 7);
    l->set_item_size(large ? 30 : 22, large ? 30 : 22);
    sz_t scr = ui_screen_size();
    l->min_w = list_min_w;
    l->max_w = scr.w;
    l->max_h = scr.h;
    l->move(0, 0);
    l->set_size(8092, 8092);
    l->open_sub = -1;
    l->set_items(v);
    // A scroll bar takes its room from the other direction, so the window grows by the bar's
    // thickness.
    if (l->need_h)
        l->set_size(l->w, l->h + scroll_bar_px);
    if (l->need_v)
        l->set_size(l->w + scroll_bar_px, l->h);
    if (l->need_h || l->need_v)
        l->refresh();
    // Only the point is replaced here; to centre the list on it the caller also passes mf_hcentre
    // and mf_vcentre.
    if (px == menu_centre_x)
        px = scr.w / 2;
    if (py == menu_centre_y)
        py = scr.h / 2;
    // The low four bits are the anchor flags mf_right to mf_vcentre; the result flags are masked
    // off.
    l->move(px, py, int32_t(flags & 0xF));
    // Pushed inside the screen: back by what overhangs, to 0 when it starts before it.
    int32_t nx = l->x, ny = l->y;
    // On a screen 1280 wide, a list 200 wide at 1200 moves to 1080. The sum is taken in 64 bits so
    // that a far-off point cannot overflow it.
    if (int64_t(nx) + l->w > scr.w)
        nx = scr.w - l->w;
    if (int64_t(ny) + l->h > scr.h)
        ny = scr.h - l->h;
    nx = std::max(nx, 0);
    ny = std::max(ny, 0);
    if (nx != l->x || ny != l->y)
        l->move(nx, ny);
    l->refresh();
    return l;
}

// ---- Runs ----

intptr_t menu_t::run_at(int32_t px, int32_t py, uint32_t flags)
{
    // Nothing to choose from: no run. The index result says "none" rather than naming item 0.
    if (items.empty())
        return (flags & (mf_value | mf_data | mf_item)) ? 0 : -1;
    tip_hide();
    // Both keep their values after a run for the caller to read, so they are reset before the next
    // one.
    via_btn = -1;
    chosen = nullptr;
    sz_t scr = ui_screen_size();
    rect_t full{0, 0, scr.w, scr.h};
    // The menu window covers the whole screen, so a release outside the lists reaches the menu
    // itself, and on_msg ends the run without a choice.
    set_rect(full);
    open_list(0, items, px, py, flags);
    do_modal(this, modal_no_dim, 0);
    close_lists(0);
    // Closing the lists leaves the items alone, so the chosen pointer stays usable until they are
    // deleted.
    menu_last_chosen = chosen;
    // The value is tested first, then the data, then the item. With mf_value, 0 can mean no choice
    // or an item whose value is 0.
    if (flags & mf_value)
        return chosen ? chosen->value : 0;
    if (flags & mf_data)
        return chosen ? reinterpret_cast<intptr_t>(chosen->data) : 0;
    if (flags & mf_item)
        return reinterpret_cast<intptr_t>(chosen);
    // Only top-level items are searched, so a choice from a submenu gives -1 here; menus with
    // submenus need one of the result flags.
    auto pos = std::find(items.begin(), items.end(), chosen);
    return (chosen && pos != items.end()) ? intptr_t(pos - items.begin()) : -1;
}

intptr_t menu_t::run_at_mouse(uint32_t flags)
{
    pt_t p = mouse_logical_pos();
    return run_at(p.x, p.y, flags);
}

intptr_t menu_t::popup_at_rect(const rect_t& r, int32_t mode, uint32_t flags)
{
    if (mode == 13)
        return run_at_mouse(flags);
    // Compares the rectangle's last row with the middle of the screen: at height 1000, a rectangle
    // at y 480 and 40 high ends at 519, so the menu opens above it.
    if (mode == -1)
        mode = int64_t(r.y) + r.h - 1 >= ui_screen_size().h / 2 ? 1 : 0;
    switch (mode) {
    case 0: return run_at(r.x, r.y + r.h + 2, flags);
    case 1: return run_at(r.x, r.y - 2, flags | mf_bottom);
    case 2: return run_at(r.x + r.w + 2, r.y, flags);
    case 3: return run_at(r.x - 2, r.y, flags | mf_right);
    default: return run_at(r.x, r.y, flags);
    }
}

intptr_t menu_t::popup(wnd_t* w, int32_t mode, uint32_t flags)
{
    if (mode == 12) {
        // The run is started with modal_no_dim, so the full-screen menu window darkens the screen
        // by its own background, which is cleared again for later runs.
        bg_color = 0x66000000;
        intptr_t r = run_at(menu_centre_x, menu_centre_y, flags | mf_hcentre | mf_vcentre);
        bg_color = 0;
        return r;
    }
    if (w)
        return popup_at_rect(w->rect(), mode, flags);
    return run_at_mouse(flags);
}

bool menu_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    int32_t level = level_of(sender);
    if (level >= 0) {
        auto* l = static_cast<menu_lv_t*>(sender);
        switch (m.code) {
        case UI_HOT_CHG:
            // With no hot item nothing is closed, so the submenu stays open while the pointer
            // crosses from the item into it.
            if (li_t* hot = l->item_at(l->hot)) {
                if (l->open_sub != -1 && l->open_sub != l->hot) {
                    // Closes the deeper levels too, as they all hang from the item that was left.
                    close_lists(level + 1);
                    l->open_sub = -1;
                }
                if (menu_cpp::menu_has_subs(hot) && l->open_sub != l->hot) {
                    l->open_sub = l->hot;
                    rect_t r = l->item_rect(l->hot);
                    open_list(level + 1, sub_items(hot), r.x + r.w, r.y, 0);
                }
            }
            break;
        case UI_TIP_ITEM:
            // The submenu of the item opens to its right, where the item's tooltip would go too:
            // while it is open the tooltip stands to the item's left instead of covering it.
            if (l->open_sub >= 0 && m.a2 == l->open_sub && tip_record().mode == 2)
                tip_record().mode = 3;
            break;
        case UI_SEL_CHG:
            // The index is taken from the message, because lv_t::select sends it for a command
            // without storing it in sel.
            chosen = l->item_at(int32_t(m.a2));
            end_modal(1);
            return true;
        case UI_ITEM_BTN:
            chosen = l->item_at(int32_t(m.a1));
            // Tells a choice by button from a plain one, where via_btn stays -1; it does not say
            // which button was pressed.
            via_btn = 0;
            end_modal(1);
            return true;
        default:
            break;
        }
    } else if (sender == this && (m.code == UI_LBTN_UP || m.code == UI_RBTN_UP)) {
        chosen = nullptr;
        end_modal(1);
        return true;
    }
    return wnd_t::on_msg(m, sender);
}

// ---- Context menus of windows ----

void ctx_menu_start() { ui_menu_begin(0, 320, 2); }

// Without result flags this returns the top-level index, or -1 when nothing was chosen. Items are
// added between ctx_menu_start and this call.
int32_t ctx_menu_run(int32_t px, int32_t py) { return int32_t(ui_menu()->run_at(px, py, 0)); }
