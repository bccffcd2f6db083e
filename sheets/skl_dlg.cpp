// The skills dialog and the skill pick box.
#include "sheets/skl_dlg.h"

#include <algorithm>
#include <memory>

#include "app/game_mode.h"
#include "app/scene.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "gui/kept_dlg.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "sheets/skl_list.h"
#include "sheets/skl_svc.h"
#include "sheets/u_bar.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"

namespace skl_dlg_cpp {

constexpr int32_t dsc_w = 616, dsc_font = 8, btn_size = 48, bar_pad = 16;
constexpr uint32_t list_btn_repeat = 0x4000000;

Str tn(const char16_t* key) { return get_text(key).n; }

// The icon size an option value stands for: 48, else 64.
int32_t icon_size() { return skl_li_s == 48 ? 48 : 64; }

// The one kept dialog: its address goes to kept_dlg_t, and skl_dlg_run builds a new one only while
// this is null.
skl_dlg_t* the_dlg = nullptr;

}  // namespace skl_dlg_cpp

// The base create has to run first, since the lines after it already use dsc, list, client and
// btn_row.
void skl_dlg_t::create()
{
    namespace p = skl_dlg_cpp;
    lv_dsc_dlg_t::create();
    dsc->set_size(p::dsc_w, dsc->h);
    dsc->set_font(p::dsc_font);
    list->btn_size = p::btn_size;
    list->btn_skin_mode = 1;
    list->btn_kind = 1;  // five state rows
    list->add_btn(get_texture(Str(u"ui/btn_48_add")), nullptr, Str(u"$s_skl_add_nd"));
    list->ex_style |= p::list_btn_repeat;
    // Only the 48 size needs a preset here; 64 is taken as the list's starting state.
    if (p::icon_size() != 64) set_icon_preset(list, p::icon_size());
    col = u_bar_new_col(client);
    col->wnd_t::style |= ws_dock_left | ws_fill_h;
    // Docked before the list, so the list takes what is left.
    auto& kids = client->children;
    // Moves col from its place among the client's children to just before the list. Both must
    // already be children of client, as the results of the searches are used unchecked.
    kids.erase(std::find(kids.begin(), kids.end(), static_cast<wnd_t*>(col)));
    kids.insert(std::find(kids.begin(), kids.end(), static_cast<wnd_t*>(list)), col);
    retrain = add_icon_caption_btn(u"ico/rst_r", p::tn(u"s_retrain"), Str(u"$s_rst_pc_skls_nd"), ws_dock_right);
    btn_row->text_flags = 0x201;
    btn_row->pad = {p::bar_pad, p::bar_pad, p::bar_pad, p::bar_pad};
    // The points text keeps off the bar's edge; the buttons keep their height.
    btn_row->set_margins(p::bar_pad, p::bar_pad, 0, 0);
    btn_row->set_visible(true);
    bg_w = get_texture(Str(u"ui/li_512x64_bg_w"));
    bg = get_texture(Str(u"ui/li_512x64_bg"));
}

// The hovered row wins over the selected one, so pointing at a unit previews its skills and
// leaving it falls back to the selection. Null before create has made col.
unit_t* skl_dlg_t::entry_unit() const
{
    if (!col) return nullptr;
    if (unit_t* u = u_item_unit(col->item_at(col->hot))) return u;
    return u_item_unit(col->item_at(col->sel));
}

// Without a unit the list keeps its former rows.
void skl_dlg_t::refill()
{
    if (unit_t* u = entry_unit()) skl_list_fill(u, list);
}

void skl_dlg_t::reselect()
{
    if (!col) return;
    lv_select_marked(col);
    refill();
}

// Column changes end here; every other message, handled or not, still goes on to the base class.
bool skl_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == col && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        refill();
        return true;
    }
    if (sender == list && m.code == UI_ITEM_BTN) {
        // The message carries the row index; the row holds the unit in data and the skill id in
        // value. Only a result above 0 rebuilds the rows.
        if (li_t* it = list->item_at(int32_t(m.a1)))
            if (auto* u = static_cast<unit_t*>(it->data); u && !is_placeholder(u))
                if (u_skl_add(*u, 0, it->value, 1) > 0) reselect();
    } else if (sender == retrain && m.code == UI_COMMAND) {
        // Works on the unit found by the last update, which is null for a placeholder.
        if (shown && skl_retrain_one(*shown)) {
            reselect();
            scene_refresh_hover();
        }
    } else if (sender == this && m.code == UI_MODAL_START) {
        // The dialog is kept between runs, so its rows are filled anew at each start.
        reselect();
    }
    return lv_dsc_dlg_t::on_msg(m, sender);
}

// Clears shown first and sets it again only for a real unit; the points text, row buttons,
// background and retrain button all follow from it in the same pass.
void skl_dlg_t::update()
{
    lv_dsc_dlg_t::update();
    shown = nullptr;
    Str text;
    unit_t* u = entry_unit();
    if (u && !is_placeholder(u)) {
        text = str_fmt(u"<c=%c f=b8>%d</c> <c=ta>%s</c>", u->skl_pts > 0 ? u'u' : u'a', u->skl_pts,
                       skl_dlg_cpp::tn(u"s_skl_pts_left"));
        shown = u;
    }
    // The text is set only when it differs, so an unchanged pass leaves the row alone.
    if (btn_row->text() != text) btn_row->set_text(text, true);
    const bool btns = shown != nullptr;
    list->ex_style = btns ? list->ex_style | lvs_item_btns : list->ex_style & ~lvs_item_btns;
    list->tint_bg = btns ? 1 : 0;
    list->bg_skin = btns ? bg_w : bg;
    // Retraining is offered in arena mode only, and enabled only if the unit's list has at least
    // one entry.
    retrain->set_visible(game_mode == gm_arena && shown);
    retrain->enable(shown && u_skl_list(*shown, skl_list_rks, nullptr, true) > 0);
}

void skl_dlg_t::cfg_fill(menu_t* mn) const
{
    const struct {
        int32_t v;
        const char16_t* key;
        bool on;
    } rows[] = {{skl_cfg_desc, u"s_show_skl_desc", show_skl_desc != 0},
                {skl_cfg_rank, u"s_show_skl_rank", show_skl_rank != 0},
                {skl_cfg_mods, u"s_show_skl_mods", show_skl_mods != 0},
                {skl_cfg_size, u"s_li_s", skl_li_s == 48}};
    for (const auto& r : rows) {
        li_t* it = mn->add_value_item(r.v, skl_dlg_cpp::tn(r.key), nullptr);
        if (!it) continue;
        // Each row is first made a checked one, then the mark is taken off where the option is
        // off.
        it->set_check(true);
        if (!r.on) it->flags &= ~lif_checked;
    }
}

// Flips the one option chosen. A value matching no case changes no option, but the rows are still
// rebuilt.
void skl_dlg_t::cfg_apply(int32_t value)
{
    switch (value) {
    case skl_cfg_desc: show_skl_desc = show_skl_desc ? 0 : 1; break;
    case skl_cfg_rank: show_skl_rank = show_skl_rank ? 0 : 1; break;
    case skl_cfg_mods: show_skl_mods = show_skl_mods ? 0 : 1; break;
    case skl_cfg_size:
        // Any size but 48 (a hand-edited setting too) counts as 64.
        skl_li_s = skl_li_s == 48 ? 64 : 48;
        set_icon_preset(list, skl_li_s);
        break;
    default: break;
    }
    reselect();
}

void skl_dlg_t::on_cfg()
{
    menu_t* mn = ui_menu_begin(0, 320, 2);
    cfg_fill(mn);
    cfg_apply(int32_t(mn->popup(cfg_btn, -1, mf_value)));
}

// Caption and flags are set before the registry takes ownership, because d is empty after the
// move; the caller gets a plain pointer.
skl_dlg_t* skl_dlg_make(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t style)
{
    namespace p = skl_dlg_cpp;
    auto d = std::make_unique<kept_dlg_t<skl_dlg_t>>(&p::the_dlg);
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style | ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, -1, 0, nullptr);
    if (!caption.empty()) d->title_text = caption;
    if (dlg_flags) d->flags = dlg_flags;
    return ui_create_reg(std::move(d));
}

void skl_dlg_run()
{
    namespace p = skl_dlg_cpp;
    // Built at the first run and reused later; the description function and party token are set
    // again on each run.
    if (!p::the_dlg) p::the_dlg = skl_dlg_make(text_name(u"s_skls"), 1025, 1280, 800, 0x300000);
    skl_dlg_t* d = p::the_dlg;
    d->dsc_fn = skl_item_desc;
    u_bar_show_pty_token(d->col);
    d->run_modal(0, 0);
}

skl_dlg_t* skl_dlg() { return skl_dlg_cpp::the_dlg; }

// Value 0 leaves out untouched, yet the answer is still true.
bool skl_pick_tip(Str& out, int32_t value)
{
    if (value != 0) out = skl_desc_txt(value, nullptr, 0);
    return true;
}

bool skl_pick_box(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& ids, int32_t most_n)
{
    cfg.font = 7;
    cfg.item_h = 24;
    cfg.w = 800;
    cfg.h = -25;
    cfg.max_n = most_n;
    // Texts and values grow in step, so a row's text and its skill id share an index; entries
    // already in cfg stay in front.
    for (int32_t id : ids) {
        cfg.texts.push_back(mk_skl_ico_name(id, 24));
        cfg.values.push_back(id);
    }
    sel_tip_fn = [](Str& out, int32_t, int32_t value) { return skl_pick_tip(out, value); };
    return z_sel_box(cfg);
}
