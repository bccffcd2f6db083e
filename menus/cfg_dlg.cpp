// The options dialog.
#include "menus/cfg_dlg.h"

#include <string_view>

#include "app/app_cfg.h"
#include "app/draw_core.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/sound.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "battle_ui/btl_opts.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"
#include "menus/adv_cfg_dlg.h"
#include "menus/cfg_keys.h"
#include "menus/tut.h"
#include "world/wld_opts.h"
#include "gui/kept_dlg.h"

// Needed because a click on the sound box writes the configuration at once: by the time of a
// cancel the old value would be gone from there.
int32_t cfg_sound_kept = 1;

namespace cfg_dlg_cpp {

constexpr const char16_t* main_sec = u"Main";

// A check box: its key, and the setting variable it feeds (none: a switch of the configuration).
struct chk_def_t {
    // Serves twice: as the configuration key in section Main and as the text key of the caption.
    const char16_t* key;
    // When set, load_controls and apply go through this variable and do not touch the
    // configuration key.
    int32_t* var;
};
// The check boxes in member order, which is also the order they are written in.
const chk_def_t chk_defs[cc_count] = {
    {u"full_screen", nullptr},  {u"show_fps", nullptr},       {u"fps_lmt", &fps_lmt},
    {u"music", nullptr},        {u"sound", nullptr},          {u"music_in_bg", nullptr},
    {u"shuffle_music", nullptr}, {u"boss_music", nullptr},    {u"btl_music", nullptr},
    {u"ao_prompt", nullptr},    {u"show_u_bf_ex", nullptr},   {u"show_simple_act_tip", nullptr},
    {u"show_all_hits_in_rng", nullptr}, {u"auto_vp", nullptr}, {u"vp_out_only", &vp_out_only},
    {u"ani_vp", nullptr},       {u"ani_cur_u_mark", nullptr}, {u"ani_u_idle", nullptr},
    {u"hp_bar_ani", nullptr},   {u"act_ani", &act_ani},       {u"bf_ani_text", nullptr},
    {u"startup_arena", nullptr}, {u"startup_adv2", nullptr},  {u"startup_adventure", nullptr},
    {u"auto_load_ammos", nullptr}, {u"act_desc_final_dmg", nullptr}, {u"disp_dice", nullptr},
    {u"disp_sum_dice", nullptr}, {u"show_dnd_ch", nullptr},   {u"show_itm_desc", nullptr},
    {u"edge_vp_scroll", nullptr}, {u"tuts_on", &tuts_on},
};

// The default a switch is read with.
bool switch_def(const char16_t* key)
{
    // Compared as text, since equal keys may be different pointers. A key missing from the table
    // reads as off.
    for (const cfg_switch_key_t& k : cfg_switch_keys())
        if (std::u16string_view(k.key) == key)
            return k.def;
    return false;
}

int32_t main_int(const char16_t* key, int32_t def) { return get_config().get_int(key, def, main_sec); }
void set_main_int(const char16_t* key, int32_t v) { get_config().set_int(key, v, main_sec); }

// The one dialog (cleared when destroyed).
cfg_dlg_t* the_dlg = nullptr;


constexpr uint32_t note_colour = 0xFF99AABB;
constexpr int32_t slider_w = 384;
constexpr int32_t cbo_x = 320;
// Check boxes: wide enough for the longer captions of the translations on one line.
constexpr int32_t chk_w = 384;

// A page of the tab control with its row insets and spacing.
wnd_t* new_page(_tab_ctrl2_t* tc, const char16_t* key)
{
    // The key names both the icon under ico/ and the caption, so a new page needs both.
    wnd_t* p = tc->add_page(str_fmt(u"<m><ico32=ico/%s> <c=lbl>%s", Str(key), text_name(key)), nullptr, nullptr);
    p->pad = {16, 16, 16, 16};
    p->spacing = 16;
    return p;
}

// A combo row: the caption, the combo 320 pixels in.
_cbo_t* cbo_row(wnd_t* page, const Str& caption)
{
    return ui_new_cbo_row(page, caption, &trk_caption_color, 17, 32, 256, cbo_x, ws_dock_top | ws_fill_w);
}

// A slider row: the caption and the bar.
_trk_t* trk_row(wnd_t* page, const char16_t* key, int32_t lo, int32_t hi, int32_t st)
{
    return ui_new_trk_row(page, text_name(key), lo, hi, st, trkf_text_always, slider_w, ws_dock_top | ws_fill_w);
}

// A check box with a slider inside its row.
_trk_t* chk_trk_row(chk_t** out, wnd_t* page, const char16_t* key, int32_t lo, int32_t hi, int32_t st)
{
    // The row makes the check box as well and hands it back through out, so the caller can keep it
    // with the others.
    _trk_t* t = ui_new_chk_trk_row(out, page, text_name(key), lo, hi, st, trkf_text_always, slider_w, ws_dock_top);
    (*out)->set_size(256 + 16 + slider_w, 24);
    return t;
}

// Selects a combo entry; an index outside the list shows no entry.
void cbo_select(_cbo_t* c, int32_t i) { c->select(i >= 0 && i < c->count() ? i : -1); }

// A live change (cfg_live_set).
void live(const char* what, int32_t v) { cfg_live_set(what, v); }

}  // namespace cfg_dlg_cpp

bool cfg_cust_wxh_ok(const Str& text)
{
    // s means something only once parse_wxh has accepted the text, so the order of the two tests
    // matters.
    sz_t s{};
    return parse_wxh(text.view(), s) && size_ok(s);
}

lbl_t* cfg_dlg_t::add_note_label(wnd_t* page, const Str& text, uint32_t style)
{
    uint32_t none = 0;
    return ui_new_txt_lbl(text, page, style | ws_dock_top | ws_fill_w, &cfg_dlg_cpp::note_colour, 17, 32, 0, &none);
}

// Must fill every slot of chks: load_controls goes through all cc_count of them without a null
// test. A new check box therefore needs its enum entry, its row in chk_defs at the same position
// and a place on a page here.
void cfg_dlg_t::create()
{
    using namespace cfg_dlg_cpp;
    dlg2_t::create();
    tabs = ui_new_tab_ctrl2(client, 5);
    // Files each box under its cc_ index, which is what links it to its row in chk_defs.
    auto chk = [&](wnd_t* page, int32_t c) {
        chks[size_t(c)] = ui_new_chk(page, text_name(chk_defs[c].key), Str(), ws_dock_top, chk_w, 24, 17,
                                     trk_caption_color);
        return chks[size_t(c)];
    };

    wnd_t* gfx = new_page(tabs, u"cfg_gfx");
    chk(gfx, cc_full_screen);
    wxh_cbo = cbo_row(gfx, text_name(u"wnd_wxh"));
    wxh_row = wxh_cbo->parent;
    // Has to stay the first entry: on_msg takes selection 0 as the request for a custom size.
    wxh_cbo->add_item(text_name(u"cust"), nullptr, nullptr, nullptr, 0);
    wxh_cbo->add_item(Str(cbo_sep_text), nullptr, nullptr, nullptr, 0);
    for (const sz_t& s : display_sizes())
        wxh_cbo->add_item(str_fmt(u"%dx%d", s.w, s.h), nullptr, nullptr, nullptr, 0);
    scale_trk = trk_row(gfx, u"ui_scale", 50, 500, 5);
    bright_trk = trk_row(gfx, u"brightness", 50, 200, 5);
    lang_cbo = cbo_row(gfx, text_name(u"lang_s"));
    for (const Str& n : lang_names())
        lang_cbo->add_item(n, nullptr, nullptr, nullptr, 0);
    chk(gfx, cc_fps_lmt);
    chk(gfx, cc_show_fps);
    add_note_label(gfx, text_name(u"restart_prompt"), 0);

    wnd_t* sfx = new_page(tabs, u"cfg_sfx");
    // The box goes into chks like the plain ones, so the loops of load_controls and apply cover it
    // too.
    music_trk = chk_trk_row(&chks[cc_music], sfx, u"music", 0, 100, 1);
    sound_trk = chk_trk_row(&chks[cc_sound], sfx, u"sound", 0, 100, 1);
    for (int32_t c : {cc_music_in_bg, cc_shuffle_music, cc_boss_music, cc_btl_music})
        chk(sfx, c);

    wnd_t* btl = new_page(tabs, u"cfg_btl");
    for (int32_t c : {cc_ao_prompt, cc_show_u_bf_ex, cc_show_simple_act_tip, cc_show_all_hits_in_rng, cc_auto_vp,
                      cc_vp_out_only, cc_ani_vp, cc_ani_cur_u_mark, cc_ani_u_idle, cc_hp_bar_ani, cc_act_ani,
                      cc_bf_ani_text})
        chk(btl, c);
    // These two depend on cc_auto_vp; on_msg enables them only while that box is ticked.
    chks[cc_vp_out_only]->set_indent(1);
    chks[cc_ani_vp]->set_indent(1);
    spd_cbo = cbo_row(btl, text_name(u"mov_ani"));
    const std::vector<Str> spds = list_names(u"spds", 8, true);
    // Entry 0 of the list is skipped, so combo index 0 is speed 1. load_controls subtracts 1 and
    // apply adds it back: speed 3 shows as index 2, which is spds[3].
    for (size_t i = 1; i < spds.size(); ++i)
        spd_cbo->add_item(spds[i], nullptr, nullptr, nullptr, 0);

    wnd_t* adv = new_page(tabs, u"cfg_adv");
    // Kept outside chks because its state lives in adv_auto_save, not in a row of chk_defs.
    days_trk = chk_trk_row(&auto_save, adv, u"adv_auto_save", 1, 100, 1);
    days_trk->fmt = text_name(u"per_x_days_fmt");

    wnd_t* misc = new_page(tabs, u"cfg_misc");
    for (int32_t c : {cc_startup_arena, cc_startup_adv2, cc_startup_adventure})
        chk(misc, c)->group = 1;
    for (int32_t c : {cc_auto_load_ammos, cc_act_desc_final_dmg, cc_disp_dice, cc_disp_sum_dice, cc_show_dnd_ch,
                      cc_show_itm_desc, cc_edge_vp_scroll, cc_tuts_on})
        chk(misc, c);
    // The reset button is a child of this box, so the box is widened to 640 by 32: the button
    // starts at 384 and is 256 wide.
    chks[cc_tuts_on]->set_size(384 + 256, 32);
    tuts_rst = ui_new_text_btn(chks[cc_tuts_on], 0, text_name(u"tuts_rst"), Str(u"$tuts_rst_nd"), 256, 32);
    tuts_rst->move(384, 0);
    tuts_rst->skin_kind = 1;
    tuts_rst->skin = get_texture(Str(u"ui/btn_256x32"));
    rd20_cbo = cbo_row(misc, str_cat(text_name(u"rd20"), str_fmt(u" <ico=ico/_s_hlp t=$%s_nd>", Str(u"rd20"))));
    // Mode i sits at index i - 1, the same shift by one as for the speed.
    for (int i = 1; i <= 4; ++i)
        rd20_cbo->add_item(rd20_text(i).n, nullptr, nullptr, nullptr, 0);

    tabs->select_page(0);
}

// Runs at each opening, since the dialog object is reused and would otherwise still show what was
// left in it, cancelled edits included.
void cfg_dlg_t::load_controls()
{
    using namespace cfg_dlg_cpp;
    for (int32_t c = 0; c < cc_count; ++c) {
        const chk_def_t& d = chk_defs[c];
        // Boxes with a variable show its present value; the others read the configuration, with
        // the default from the switch table when nothing is stored.
        const bool on = d.var ? *d.var != 0 : main_int(d.key, switch_def(d.key) ? 1 : 0) != 0;
        chks[size_t(c)]->set_checked(on);
    }
    const sz_t ws = cfg_windowed_size();
    // Set as text instead of by index, so a size that is not in the list can be shown too.
    wxh_cbo->set_text(str_fmt(u"%dx%d", ws.w, ws.h), true);
    scale_trk->set_value(ui_scale);
    bright_trk->set_value(gx_brightness);
    auto_save->set_checked(adv_auto_save != 0);
    days_trk->set_value(adv_auto_save_days);
    cbo_select(lang_cbo, lang_pos());
    // A setting of 0 gives index -1, which cbo_select shows as no entry; apply then leaves the
    // setting as it is.
    cbo_select(spd_cbo, spd_ani_lv - 1);
    cbo_select(rd20_cbo, rd20 - 1);
    // The defaults 10 and 25 must match those in revert, or a cancel without any change would move
    // a volume that was never stored.
    music_trk->set_value(main_int(u"music_volume", 10));
    sound_trk->set_value(main_int(u"sound_volume", 25));
}

bool cfg_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    using namespace cfg_dlg_cpp;
    // The enabled states are worked out again from the ticks at each update, so no click handler
    // has to keep them in step. The message still goes on to the base class.
    if (m.code == UI_UPDATE && sender == this) {
        const bool windowed = !checked(cc_full_screen);
        wxh_row->enable(windowed);
        wxh_cbo->enable(windowed);
        music_trk->enable(checked(cc_music));
        sound_trk->enable(checked(cc_sound));
        days_trk->enable(auto_save->ticked != 0);
        chks[cc_vp_out_only]->enable(checked(cc_auto_vp));
        chks[cc_ani_vp]->enable(checked(cc_auto_vp));
        tuts_rst->enable(checked(cc_tuts_on));
    }
    if (m.code == UI_COMMAND && sender) {
        if (sender == chks[cc_music]) {
            // Only the playing music changes here. The configuration keeps the old switch until
            // apply, and revert compares against it.
            live("music", checked(cc_music));
            return true;
        }
        if (sender == chks[cc_sound]) {
            // Unlike music this goes straight into the configuration, so a cancel has to restore
            // it from cfg_sound_kept.
            set_main_int(u"sound", checked(cc_sound) ? 1 : 0);
            return true;
        }
        if (sender == tuts_rst) {
            const text2_t& t = get_text(u"tuts_rst");
            // Takes effect as soon as it is confirmed; revert does not bring the old state back.
            if (z_cfm_box(t.d, t.n, 0x30000))
                tuts_reset();
            return true;
        }
    }
    if (m.code == UI_VALUE_CHG && sender) {
        const int32_t v = static_cast<int32_t>(m.a2);
        // The interface scale and the auto-save days are not listed: they get no live change and
        // take effect through apply.
        const char* what = sender == music_trk ? "music_volume"
                           : sender == sound_trk ? "sound_volume"
                           : sender == bright_trk ? "brightness"
                                                  : nullptr;
        if (what) {
            live(what, v);
            return true;
        }
    }
    if (m.code == UI_SEL_CHG && sender == wxh_cbo && m.a2 == 0) {
        Str text = wxh_cbo->text();
        // The box starts with the combo's text and edits a local copy; the combo gets the new text
        // only after cfg_cust_wxh_ok has accepted it.
        if (z_input_box(text, text_name(u"cust_wxh"), nullptr)) {
            if (cfg_cust_wxh_ok(text))
                wxh_cbo->set_text(text, true);
            else
                z_msg_box(text_name(u"err_wxh"), text_name(u"cust_wxh"), 0x20000);
        }
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

// Runs only after OK. Nothing is saved to disk in this method: it sets the variables and the
// values of the configuration object.
void cfg_dlg_t::apply()
{
    using namespace cfg_dlg_cpp;
    for (int32_t c = 0; c < cc_count; ++c) {
        const chk_def_t& d = chk_defs[c];
        if (d.var)
            *d.var = checked(c) ? 1 : 0;
        else
            set_main_int(d.key, checked(c) ? 1 : 0);
    }
    get_config().set_str(u"windowed_size", wxh_cbo->text().c_str(), main_sec);
    // A combo that showed no entry (a setting outside its list) leaves its setting alone.
    if (spd_cbo->selected() >= 0)
        spd_ani_lv = spd_cbo->selected() + 1;
    if (rd20_cbo->selected() >= 0)
        rd20 = rd20_cbo->selected() + 1;
    // lang_codes is read by the combo's index, so it must keep the order of lang_names. The size
    // test covers a name without a code.
    if (lang_cbo->selected() >= 0 && size_t(lang_cbo->selected()) < lang_codes().size())
        get_config().set_str(u"lang", lang_codes()[size_t(lang_cbo->selected())].c_str(), main_sec);
    ui_scale = scale_trk->value();
    set_main_int(u"ui_scale", ui_scale);
    gx_brightness = bright_trk->value();
    set_main_int(u"gx_brightness", gx_brightness);
    adv_auto_save = auto_save->ticked ? 1 : 0;
    // Stored even when auto-save is off, so the chosen interval is still there when it is switched
    // on again.
    adv_auto_save_days = days_trk->value();
    set_main_int(u"adv_auto_save", adv_auto_save);
    set_main_int(u"adv_auto_save_days", adv_auto_save_days);
    // The volume was already heard through the live change; this is where it enters the
    // configuration.
    set_main_int(u"music_volume", music_trk->value());
    set_main_int(u"sound_volume", sound_trk->value());
}

// Compares the controls with the values from before the dialog and undoes only what differs. That
// matters for the sound volume, whose live change plays a click: a cancel without changes stays
// silent.
void cfg_dlg_t::revert()
{
    using namespace cfg_dlg_cpp;
    const bool music_stored = main_int(u"music", 1) != 0;
    if (music_stored != checked(cc_music))
        live("music", music_stored);
    if ((cfg_sound_kept != 0) != checked(cc_sound))
        set_main_int(u"sound", cfg_sound_kept);

    const int32_t mv = main_int(u"music_volume", 10), sv = main_int(u"sound_volume", 25);
    if (mv != music_trk->value())
        live("music_volume", mv);
    if (sv != sound_trk->value())
        live("sound_volume", sv);
    // Relies on gx_brightness still holding the value from before the dialog; on_msg passes the
    // slider's value on without assigning it.
    if (bright_trk->value() != gx_brightness)
        live("brightness", gx_brightness);
}

void open_options(int32_t page)
{
    using namespace cfg_dlg_cpp;
    // Built at the first opening and used again later. Once the dialog is destroyed the pointer is
    // null, and the next call builds a new one.
    if (!the_dlg) {
        auto d = std::make_unique<kept_dlg_t<cfg_dlg_t>>(&the_dlg);
        rect_t r{0, 0, 960, 800};
        ui_setup_wnd(d.get(), ws_hidden | 0x300000, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->title_text = text_name(u"s_cfg");
        d->flags = df_ok_cancel;
        // Ownership moves into ui_create_reg; the_dlg only points at the dialog and must not be
        // deleted through.
        the_dlg = ui_create_reg(std::move(d));
    }
    if (page != -1)
        the_dlg->tabs->select_page(page);
    // Has to be read before the dialog runs, as the first click on the sound box overwrites the
    // stored value.
    cfg_sound_kept = main_int(u"sound", 1);
    the_dlg->load_controls();
    // Any result other than modal_ok counts as a cancel.
    if (the_dlg->run_modal(0, 0) == modal_ok) {
        the_dlg->apply();
        // Comes after apply, so the switches are read with their new values.
        read_main_switches();
    } else {
        the_dlg->revert();
    }
}

cfg_dlg_t* cfg_dlg() { return cfg_dlg_cpp::the_dlg; }

cfg_live_fn& cfg_live()
{
    // Built on first use, so it can be reached at any time without depending on the order of
    // global initialisation.
    static cfg_live_fn fn;
    return fn;
}

void cfg_live_set(const char* what, int32_t v)
{
    // A function set here takes the whole change: the mixer and the window are not touched and no
    // click is played.
    if (const cfg_live_fn& f = cfg_live()) {
        f(what, v);
        return;
    }
    // Made a string_view so that == compares the text, not the pointers. A name that matches none
    // of the four does nothing.
    const std::string_view w(what);
    if (w == "music")
        v ? music_resume() : music_pause();
    else if (w == "music_volume")
        set_music_volume(v);
    else if (w == "sound_volume") {
        // The volume is set before the click, so the click is heard at the new level.
        set_sound_volume(v);
        play_sound(u"ui_click", 0);
    } else if (w == "brightness")
        set_brightness(v);
}
