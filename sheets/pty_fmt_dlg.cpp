// Party formation dialog.
#include "sheets/pty_fmt_dlg.h"

#include <memory>

#include "app/run_loop.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "battle/loop/btl_formation.h"
#include "gui/bar.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "sheets/u_bar.h"
#include "units/make/u_pics.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/record/u_unit.h"

namespace pty_fmt_dlg_cpp {

constexpr int32_t dlg_w = 960, dlg_h = 800, tpl_item = 72, lbl_h = 40;

Str tn(const char16_t* key) { return get_text(key).n; }

// The template's name: "fmt_pre" and its number from 1.
Str tpl_name(int32_t t) { return str_fmt(u"%s %d", tn(u"fmt_pre"), t + 1); }

// The unit shown on an empty place.
unit_t* empty_unit()
{
    unit_t* u = ph_unit(ph_free);
    return u ? u : &blank_unit();
}

class pty_fmt_dlg_t : public dlg2_t {
public:
    bar_t* tpls = nullptr;     // template bar
    u_bar_t* grid = nullptr;   // the party's places
    lbl_t* name = nullptr;     // the formation's name
    int32_t tpl = 0;           // edited template
    form_grid_t cells{};       // filled grid of ids

    ~pty_fmt_dlg_t() override;
    void create() override;
    // Refill: the grid filled from the edited template, the party's custom grid and its members.
    void refill();
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
};

pty_fmt_dlg_t* the_dlg = nullptr;  // the dialog once made

pty_fmt_dlg_t::~pty_fmt_dlg_t()
{
    if (the_dlg == this)
        the_dlg = nullptr;
}

void pty_fmt_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {16, 16, 16, 16};
    client->spacing = 16;
    tpls = ui_new_sel_bar(true, tpl_item, client, ws_dock_top | ws_hcentre, nullptr);
    tpls->bg_skin = get_texture(Str(u"ui/li_64_bg_k"));
    tpls->ex_style |= lvs_keep_mark;
    for (int32_t i = 0; i < form_tpl_count; ++i) {
        const Str icon = str_fmt(u"ico/fmt_%d", i);
        li_t* it = tpls->add_item(Str(), tpl_name(i), get_texture(icon), 0, i, nullptr, nullptr);
        it->sel_mode = 0;
    }
    tpls->set_size(form_tpl_count * tpl_item, tpl_item);
    name = ui_new_lbl_sized(client, ws_dock_top | ws_fill_w, 0, lbl_h);
    name->set_font(18);
    name->text_flags = 0x300;
    grid = u_bar_new_fmt(client);
    grid->wnd_t::style |= ws_dock_top | ws_hcentre;
    grid->new_mode = 0;
    // The grid's own size, five places each way inside its margins; a bar's automatic sizing
    // would lay the 25 places out in one row.
    grid->class_style &= ~(ws_auto_w | ws_auto_h);
    const sz_t gs = grid->grid_size(form_side, form_side);
    grid->set_size(gs.w + 16, gs.h + 16);
}

void pty_fmt_dlg_t::refill()
{
    const plyr_pty_t& p = plyr_pty();
    form_grid_fill(cells, tpl, p.fmt, p.members);
    tpls->clear_marks();
    if (tpl >= 0 && tpl < form_tpl_count)
        if (li_t* it = tpls->item_at(tpl))
            it->flags |= lif_marked;
    for (int32_t i = 0; i < form_cells; ++i) {
        li_t* it = grid->item_at(i);
        if (!it)
            continue;
        unit_t* u = empty_unit();
        for (unit_t* m : p.members)
            if (m && cells[size_t(i)] != 0 && m->id == cells[size_t(i)])
                u = m;
        it->data = u;
        it->icon = u_face_tex(*u);
    }
    tpls->refresh();
    grid->refresh();
}

bool pty_fmt_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == tpls && m.code == UI_MENU_CMD && m.a1 >= 0 && m.a1 < form_tpl_count) {
        tpl = int32_t(m.a1);
        refill();
        return true;
    }
    if (sender == grid && m.code == UI_DROP_SRC) {
        tpl = form_custom;
        tpls->clear_marks();
    }
    return dlg2_t::on_msg(m, sender);
}

void pty_fmt_dlg_t::update()
{
    dlg2_t::update();
    const Str t = tpl == form_custom ? tn(u"fmt_cust") : tpl_name(tpl);
    // Only a changed text lays the label out again.
    if (name->text() != t)
        name->set_text(t, true);
}

pty_fmt_dlg_t* build()
{
    auto d = std::make_unique<pty_fmt_dlg_t>();
    rect_t r{0, 0, dlg_w, dlg_h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_ok_cancel;
    d->title_text = tn(u"s_fmt");
    return ui_create_reg(std::move(d));
}

}  // namespace pty_fmt_dlg_cpp

bool pty_fmt_dlg_open()
{
    namespace p = pty_fmt_dlg_cpp;
    if (!p::the_dlg)
        p::the_dlg = p::build();
    const int32_t t = plyr_pty().fmt_tpl;
    // A saved number outside the templates opens as the template the placement reads it as.
    p::the_dlg->tpl = t == form_custom || (t >= 0 && t < form_tpl_count) ? t : 0;
    p::the_dlg->refill();
    p::the_dlg->update();
    if (p::the_dlg->run_modal(0, 0) != modal_ok || !p::the_dlg)
        return false;
    pty_fmt_dlg_apply();
    return true;
}

void pty_fmt_dlg_apply()
{
    namespace p = pty_fmt_dlg_cpp;
    if (!p::the_dlg)
        return;
    plyr_pty_t& pp = plyr_pty();
    pp.fmt_tpl = p::the_dlg->tpl;
    if (pp.fmt_tpl != form_custom)
        return;
    for (int32_t i = 0; i < form_cells; ++i) {
        const unit_t* u = u_item_unit(p::the_dlg->grid->item_at(i));
        pp.fmt[size_t(i)] = u == nullptr || u->id == ph_free || is_placeholder(u) ? 0 : u->id;
    }
}

wnd_t* pty_fmt_dlg_wnd() { return pty_fmt_dlg_cpp::the_dlg; }
bar_t* pty_fmt_dlg_tpl_bar() { return pty_fmt_dlg_cpp::the_dlg ? pty_fmt_dlg_cpp::the_dlg->tpls : nullptr; }
u_bar_t* pty_fmt_dlg_grid() { return pty_fmt_dlg_cpp::the_dlg ? pty_fmt_dlg_cpp::the_dlg->grid : nullptr; }
lbl_t* pty_fmt_dlg_lbl() { return pty_fmt_dlg_cpp::the_dlg ? pty_fmt_dlg_cpp::the_dlg->name : nullptr; }
