// Name and looks control and the change dialog.
#include "sheets/name_look.h"

#include <memory>

#include "app/run_loop.h"
#include "app/tex.h"
#include "base/path.h"
#include "gui/btn.h"
#include "gui/edt.h"
#include "gui/img_pick.h"
#include "gui/title_wnd.h"
#include "units/make/u_random_pcs.h"
#include "units/record/u_unit.h"

namespace name_look_cpp {

// The pictures shown before a unit is set; the data has no sprite of variant 01 in this look.
constexpr const char16_t* def_sprt = u"pc_sprites/0010_12_04";
constexpr const char16_t* def_face = u"pc_faces/101001";
constexpr int32_t ctrl_h = u_ctrl_h, dlg_w = 512, dlg_h = 320, name_pnl_h = 96, pic_row_h = 160, sprt_pnl_w = 236;

// A titled panel at a place of the parent.
pnl_t* titled_pnl(wnd_t* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char16_t* title_key)
{
    auto p = ui_new_pnl();
    const rect_t r{x, y, w, h};
    ui_setup_wnd(p.get(), 0, parent, &r, 0, 0, nullptr);
    pnl_t* pnl = ui_create_reg(std::move(p));
    pnl->use_sub_bg();
    pnl->set_title(1, text_name(title_key));
    return pnl;
}

class mod_unit_dlg_t : public dlg2_t {
public:
    u_ctrl_t* ctrl = nullptr;  // the one control over the client

    ~mod_unit_dlg_t() override;
    void create() override;
};

mod_unit_dlg_t* name_look_dlg = nullptr;  // the change dialog once made

mod_unit_dlg_t::~mod_unit_dlg_t()
{
    if (name_look_dlg == this)
        name_look_dlg = nullptr;
}

void mod_unit_dlg_t::create()
{
    dlg2_t::create();
    auto c = std::make_unique<u_ctrl_t>();
    const rect_t r{0, 0, dlg_w - 32, ctrl_h};
    ui_setup_wnd(c.get(), ws_fill_w | ws_dock_top, client, &r, 0, 0, nullptr);
    ctrl = ui_create_reg(std::move(c));
    fit_client_h(ctrl_h);
}

}  // namespace name_look_cpp

void u_ctrl_t::create()
{
    namespace q = name_look_cpp;
    splitter_t::create();
    const int32_t cw = w > 0 ? w : q::dlg_w - 32;
    pnl_t* np = q::titled_pnl(this, 0, 0, cw, q::name_pnl_h, u"pc_name");
    // Children sit in the panel's content area, below its title.
    const int32_t ny = 12;
    name_edt = ui_new_edt(np, 0, 8, ny, cw - 16 - 40, 32);
    rd_name_btn = ui_new_icon_btn(np, 0, u"ico/rd", text_name(u"rd_name"), 32, 32, 0);
    rd_name_btn->move(cw - 8 - 32, ny);
    name_edt->set_text(rand_name(gender_any), true);

    const int32_t py = q::name_pnl_h + 16;
    pnl_t* sp = q::titled_pnl(this, 0, py, q::sprt_pnl_w, q::pic_row_h, u"btl_ico");
    const int32_t sy = 0;
    sprt_btn = ui_new_icon_btn(sp, 0, q::def_sprt, Str(u"$chg_avatar"), 96, 96, 0);
    sprt_btn->icon_size = 96;
    sprt_btn->move((q::sprt_pnl_w - 96) / 2, sy);
    rd_sprt_btn = ui_new_icon_btn(sp, 0, u"ico/rd", text_name(u"s_rd_sprt"), 32, 32, 0);
    rd_sprt_btn->move((q::sprt_pnl_w + 96) / 2 + 8, sy + 64);
    sprt = Str(q::def_sprt);

    const int32_t fx = q::sprt_pnl_w + 8, fw = cw - fx;
    pnl_t* fp = q::titled_pnl(this, fx, py, fw, q::pic_row_h, u"portait");
    face_btn = ui_new_icon_btn(fp, 0, q::def_face, Str(u"$chg_portait"), 72, 72, 0);
    face_btn->icon_size = 72;
    face_btn->move((fw - 72) / 2, 12);
    link_btn = ui_new_icon_btn(fp, 0, u"ico/link", text_name(u"s_sync_face"), 32, 32, 0);
    link_btn->move((fw + 72) / 2 + 8, 52);
    face = Str(q::def_face);
    ui_set_focus(name_edt);
}

void u_ctrl_t::on_child_cmd(wnd_t* sender)
{
    if (sender == rd_name_btn && name_edt) {
        name_edt->set_text(rand_name(row), true);
    } else if (sender == sprt_btn) {
        if (set_sprite(pick_sprite(sprt)))
            sync_row();
    } else if (sender == rd_sprt_btn && unit) {
        // A race without a sprite of its own leaves the sprite as it is.
        const Str stem = pc_sprite_name(*unit);
        if (!stem.empty())
            set_sprite(str_fmt(u"pc_sprites/%s", stem));
    } else if (sender == link_btn) {
        set_face_of(sprt);
    } else if (sender == face_btn) {
        const Str pic = pick_face(face);
        if (!pic.empty())
            set_face(pic);
    }
    splitter_t::on_child_cmd(sender);
}

void u_ctrl_t::set_unit(unit_t& u)
{
    unit = &u;
    if (name_edt)
        name_edt->set_text(u.name, true);
    sprt = u.img;
    if (sprt_btn)
        sprt_btn->set_icon(sprt.c_str());
    set_face(u.face);
    sync_row();
}

void u_ctrl_t::get_looks(Str& name_out, Str& face_out, Str& img_out) const
{
    name_out = name_edt ? name_edt->text() : Str();
    // Names are shown inside mark-up, where an angle bracket would open a tag.
    name_out.remove_chars(u"<>");
    face_out = face;
    img_out = sprt;
}

bool u_ctrl_t::set_sprite(const Str& name)
{
    if (name.empty())
        return false;
    // Only a portrait that was the old sprite's own follows the new one; a chosen one stays.
    if (pic_stem(face) == pic_stem(sprt))
        set_face_of(name);
    sprt = name;
    if (sprt_btn)
        sprt_btn->set_icon(sprt.c_str());
    return true;
}

void u_ctrl_t::set_face_of(const Str& name)
{
    if (name.empty())
        return;
    const Str pic = str_fmt(u"pc_faces_rd/%s", pic_stem(name));
    if (image_exists(pic))
        set_face(pic);
}

void u_ctrl_t::sync_row()
{
    row = pc_look_row(pic_stem(sprt));
}

void u_ctrl_t::set_face(const Str& name)
{
    face = name;
    if (face_btn)
        face_btn->set_icon(face.c_str());
}

Str pic_stem(const Str& name) { return path_stem(name); }

int32_t pc_look_row(const Str& stem)
{
    pc_portrait_t rec;
    return parse_pc_key(stem, rec) ? rec.gender : 1;
}

Str pc_sprite_name(const unit_t& u) { return pc_portrait_stem(u.race, u.bld, u.cls, u.gender); }

bool chg_name_look(unit_t& u)
{
    namespace q = name_look_cpp;
    if (!q::name_look_dlg) {
        auto d = std::make_unique<q::mod_unit_dlg_t>();
        const rect_t r{0, 0, q::dlg_w, q::dlg_h};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_ok_cancel;
        d->title_text = text_name(u"chg_name_look");
        q::name_look_dlg = ui_create_reg(std::move(d));
    }
    q::name_look_dlg->ctrl->set_unit(u);
    if (q::name_look_dlg->run_modal(0, 0) != modal_ok || !q::name_look_dlg)
        return false;
    // Only OK writes: a cancelled dialog leaves the unit as it was, whatever the control showed.
    q::name_look_dlg->ctrl->get_looks(u.name, u.face, u.img);
    u.gender = q::name_look_dlg->ctrl->row;
    return true;
}

u_ctrl_t* chg_name_look_ctrl() { return name_look_cpp::name_look_dlg ? name_look_cpp::name_look_dlg->ctrl : nullptr; }
