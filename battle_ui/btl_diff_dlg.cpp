// The battle difficulty dialog: presets, side modifiers, enemy planning level and switches.
#include "battle_ui/btl_diff_dlg.h"

#include <memory>

#include "app/run_loop.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "battle/ai/btl_ai.h"
#include "gui/bar.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/trk.h"
#include "rules/ex_info.h"
#include "units/save/u_battle_difficulty.h"

namespace btl_diff_dlg_impl {

// Track row: caption key, range and step, the member it edits.
struct trk_row_t {
    const char16_t* key;           // caption key
    int32_t lo, hi, st;            // range and step
    // A pointer to member lets put() and get() copy the fields in one loop, so a row's index here
    // must match the index of its track in trks.
    int32_t btl_diff_cfg_t::*m;    // member
};
// The six rows in field order (1..6); the dialog shows the enemy rows after the AI choice.
const trk_row_t trk_rows[6] = {
    {u"plyr_take_dmg", 10, 300, 10, &btl_diff_cfg_t::plyr_take_dmg},
    {u"plyr_miss_bns", 0, 20, 1, &btl_diff_cfg_t::plyr_miss_bns},
    {u"plyr_atk_mod", -20, 20, 1, &btl_diff_cfg_t::plyr_atk_mod},
    {u"plyr_def_mod", -20, 20, 1, &btl_diff_cfg_t::plyr_def_mod},
    {u"enmy_atk_mod", -20, 20, 1, &btl_diff_cfg_t::enmy_atk_mod},
    {u"enmy_def_mod", -20, 20, 1, &btl_diff_cfg_t::enmy_def_mod},
};
// Switch: caption key and member (fields 7..13).
struct chk_row_t {
    const char16_t* key;
    int32_t btl_diff_cfg_t::*m;
};
// The order is fixed by use: index i here is index i in chks, and update() disables the entries
// from first_gear_chk (4, s_mon_adv_wpns) to the end in battle. A new switch that is not monster
// equipment has to go before them, with first_gear_chk raised.
const chk_row_t chk_rows[7] = {
    {u"plyr_no_ch", &btl_diff_cfg_t::plyr_no_ch},
    {u"enmy_no_ch", &btl_diff_cfg_t::enmy_no_ch},
    {u"s_elit_imm_seckill", &btl_diff_cfg_t::elit_imm_seckill},
    {u"s_solo_imm_seckill", &btl_diff_cfg_t::solo_imm_seckill},
    {u"s_mon_adv_wpns", &btl_diff_cfg_t::mon_adv_wpns},
    {u"s_mon_adv_amrs", &btl_diff_cfg_t::mon_adv_amrs},
    {u"s_mon_adv_wonds", &btl_diff_cfg_t::mon_adv_wonds},
};
// First switch of the monster equipment (disabled in battle).
constexpr size_t first_gear_chk = 4;
// Selection mode of the preset buttons: a radio group whose release reports the click.
constexpr int32_t preset_sel_mode = 3;
// Battle scene kind.
constexpr int32_t kind_battle = 7;

// The kept dialog (cleared when it is destroyed).
btl_diff_dlg_t* the_dlg = nullptr;

}  // namespace btl_diff_dlg_impl

Str mk_help_icon_label(const char16_t* key)
{
    // For u"plyr_miss_bns" this gives " <ico=ico/_s_hlp t=$plyr_miss_bns_nd>"; the leading blank
    // sets the icon apart from the caption it is appended to.
    return str_fmt(u" <ico=ico/_s_hlp t=$%s_nd>", key);
}

btl_diff_dlg_t::~btl_diff_dlg_t()
{
    // btl_diff_dlg_new() can make further dialogs, so only the kept one clears the pointer; the
    // next btl_diff_dlg() call then builds a new one.
    if (btl_diff_dlg_impl::the_dlg == this) btl_diff_dlg_impl::the_dlg = nullptr;
}

void btl_diff_dlg_t::create()
{
    using namespace btl_diff_dlg_impl;
    dlg2_t::create();
    client->pad = {32, 32, 32, 32};
    client->spacing = 10;
    presets = ui_new_sel_bar(true, 128, client, ws_dock_top | ws_hcentre, this);
    for (int32_t i = 0; i < btl_diff_presets; ++i) {
        const Str icon = str_fmt(u"ico/%s_b", btl_diff_preset(i).k);
        li_t* it = add_icon_item(presets, icon.c_str(), str_fmt(u"#bd_%d_ind", i), preset_sel_mode);
        // Items are added in preset order, so an item's position and its value are both the preset
        // number; put(), get() and update() use the bar's selection directly as btl_diff.
        it->value = i;
        if (i == 0) it->flags |= lif_never_hot;  // the custom set is styled apart
    }
    // Seven buttons of 128 take 896 pixels, exactly the 960 width given by btl_diff_dlg() less 32
    // of padding on each side.
    presets->set_size(btl_diff_presets * 128, 128);
    // Stores each track under its field index, so the rows can be built in two groups around the
    // AI choice without upsetting put() and get().
    auto row = [this](size_t f) {
        const trk_row_t& r = trk_rows[f];
        Str cap = text_name(r.key);
        if (f == 1) cap = str_cat(cap, mk_help_icon_label(r.key));
        trks[f] = ui_new_trk_row(client, cap, r.lo, r.hi, r.st, trkf_text_always, 512, ws_dock_top | ws_fill_w);
    };
    for (size_t f = 0; f < 4; ++f) row(f);
    const uint32_t cap_colour = trk_caption_color;
    ai = ui_new_cbo_row(client, text_name(u"enmy_ai"), &cap_colour, 17, 24, 512, 0, ws_dock_top | ws_fill_w);
    ai->add_item(text_name(u"default_s"), nullptr, nullptr, nullptr, 0);
    // The entry's position is the enmy_ai value itself, 0 for the default and 1 to 3 for the
    // types; another entry also needs the upper bound in put() raised.
    for (int32_t t = 1; t <= 3; ++t) ai->add_item(ai_type_text(t).n, nullptr, nullptr, nullptr, 0);
    for (size_t f = 4; f < 6; ++f) row(f);
    wnd_t* sw = ui_new_pad_panel(client, ws_dock_top | ws_fill_w | ws_auto_h, 0, 0, 0, 10, 0);
    for (size_t i = 0; i < chks.size(); ++i)
        chks[i] = ui_new_chk(sw, text_name(chk_rows[i].key), Str(), ws_dock_top, 512, 20, 17, trk_caption_color);
}

void btl_diff_dlg_t::put(const btl_diff_cfg_t& c)
{
    using namespace btl_diff_dlg_impl;
    // A preset number out of range falls back to 0, the custom set.
    presets->select(c.btl_diff >= 0 && c.btl_diff < btl_diff_presets ? c.btl_diff : 0);
    for (size_t f = 0; f < trks.size(); ++f) trks[f]->set_value(c.*trk_rows[f].m);
    ai->select(c.enmy_ai >= 0 && c.enmy_ai <= 3 ? c.enmy_ai : 0);
    // Any non-zero value ticks the switch, but get() returns just 0 or 1, so a stored 5 comes back
    // as 1.
    for (size_t i = 0; i < chks.size(); ++i) chks[i]->set_checked((c.*chk_rows[i].m) != 0);
}

btl_diff_cfg_t btl_diff_dlg_t::get() const
{
    using namespace btl_diff_dlg_impl;
    // The record starts from btl_diff_cfg_init(), then each field that has a control is
    // overwritten; a negative selection in the bar or the choice counts as 0.
    btl_diff_cfg_t c;
    btl_diff_cfg_init(c);
    c.btl_diff = presets->sel >= 0 ? presets->sel : 0;
    for (size_t f = 0; f < trks.size(); ++f) c.*trk_rows[f].m = trks[f]->value();
    c.enmy_ai = ai->selected() >= 0 ? ai->selected() : 0;
    for (size_t i = 0; i < chks.size(); ++i) c.*chk_rows[i].m = chks[i]->ticked ? 1 : 0;
    return c;
}

bool btl_diff_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender && sender == presets && m.code == UI_ITEM_CLICK) {
        const int32_t i = static_cast<int32_t>(m.a1);
        btl_diff_cfg_t c = btl_diff_preset(i).cfg;
        // Set after the copy so that put() selects the clicked button whatever number the preset's
        // own record carries.
        c.btl_diff = i;
        put(c);
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

void btl_diff_dlg_t::update()
{
    using namespace btl_diff_dlg_impl;
    dlg2_t::update();
    // get() dereferences the controls, so nothing can be compared before create() has made them.
    if (!presets) return;
    const btl_diff_cfg_t c = get();
    int32_t found = 0;
    // The search starts at 1 and stops at the first match; found stays 0 when none fits. Moving
    // one track after loading preset 3 thus drops the selection to custom, unless the new values
    // equal another preset.
    for (int32_t i = 1; i < btl_diff_presets && found == 0; ++i)
        if (btl_diff_equal(btl_diff_preset(i).cfg, c)) found = i;
    if (presets->sel != found) presets->select(found);
    const bool in_battle = scene_kind == kind_battle;
    // Set on each update in both directions, because the kept dialog may be opened in battle and
    // later outside it. get() still reads the disabled switches.
    for (size_t i = first_gear_chk; i < chks.size(); ++i) chks[i]->enable(!in_battle);
}

btl_diff_dlg_t* btl_diff_dlg_new(const Str& caption, int32_t dlg_style, int32_t w, int32_t h, uint32_t style)
{
    auto d = std::make_unique<btl_diff_dlg_t>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    // Caption and flags are set before ui_create_reg() creates the window; an empty caption or a
    // zero style leaves the dialog's own value.
    if (!caption.empty()) d->title_text = caption;
    if (dlg_style != 0) d->flags = dlg_style;
    // Ownership passes to the registry here, so the returned pointer must not be deleted by the
    // caller.
    return ui_create_reg(std::move(d));
}

btl_diff_dlg_t* btl_diff_dlg()
{
    using btl_diff_dlg_impl::the_dlg;
    // Hidden until a modal run shows it.
    if (!the_dlg) the_dlg = btl_diff_dlg_new(text_name(u"btl_diff"), df_ok_cancel, 960, 800, ws_hidden | 0x300000);
    return the_dlg;
}

bool btl_diff_dlg_run(btl_diff_cfg_t& c)
{
    btl_diff_dlg_t* d = btl_diff_dlg();
    // The kept dialog still holds the values of its last run, even a cancelled one, so the
    // controls are loaded afresh each time.
    d->put(c);
    if (d->run_modal(0, 0) != modal_ok) return false;
    c = d->get();
    return true;
}
