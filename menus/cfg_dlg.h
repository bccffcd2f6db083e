// The options dialog: the display, sound, battle, adventure and other settings of section "Main"
// on five tabbed pages. Volumes, brightness, music pause and the "sound" switch change at once and
// are undone by cancel; everything is written into the configuration object on confirmation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/dlg.h"
#include "gui/tabs.h"
#include "gui/trk.h"

// Options check boxes, in the order of the dialog's members.
enum cfg_chk : int32_t {
    cc_full_screen, cc_show_fps, cc_fps_lmt, cc_music, cc_sound, cc_music_in_bg, cc_shuffle_music, cc_boss_music,
    cc_btl_music, cc_ao_prompt, cc_show_u_bf_ex, cc_show_simple_act_tip, cc_show_all_hits_in_rng, cc_auto_vp,
    cc_vp_out_only, cc_ani_vp, cc_ani_cur_u_mark, cc_ani_u_idle, cc_hp_bar_ani, cc_act_ani, cc_bf_ani_text,
    cc_startup_arena, cc_startup_adv2, cc_startup_adventure, cc_auto_load_ammos, cc_act_desc_final_dmg,
    cc_disp_dice, cc_disp_sum_dice, cc_show_dnd_ch, cc_show_itm_desc, cc_edge_vp_scroll, cc_tuts_on,
    cc_count
};

// Options dialog.
class cfg_dlg_t : public dlg2_t {
public:
    std::array<chk_t*, cc_count> chks{};  // the switch and setting check boxes
    _tab_ctrl2_t* tabs = nullptr;          // the five pages
    _cbo_t* wxh_cbo = nullptr;             // window size ("cust", a separator, the display's sizes)
    wnd_t* wxh_row = nullptr;              // its row with the caption
    _cbo_t* lang_cbo = nullptr;            // language
    _cbo_t* spd_cbo = nullptr;             // movement speed 1..7
    _cbo_t* rd20_cbo = nullptr;            // roll mode 1..4
    _trk_t* scale_trk = nullptr;           // interface scale 50..500
    _trk_t* bright_trk = nullptr;          // brightness 50..200
    _trk_t* music_trk = nullptr;           // music volume
    _trk_t* sound_trk = nullptr;           // sound volume
    _trk_t* days_trk = nullptr;            // auto-save interval 1..100
    chk_t* auto_save = nullptr;            // automatic save
    btn_t* tuts_rst = nullptr;             // tutorial reset

    // Create: the five pages, once.
    void create() override;
    // On message: enablings every frame, the live changes, the custom size.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Load controls: every control from the settings.
    void load_controls();
    // Apply: every control into the settings and the configuration object.
    void apply();
    // Revert: the live changes undone.
    void revert();
    // Add note label: a note-coloured text of font 17 after the last control of a page.
    lbl_t* add_note_label(wnd_t* page, const Str& text, uint32_t style);
    // Checked: a check box's tick.
    bool checked(int32_t c) const { return chks[size_t(c)] && chks[size_t(c)]->ticked; }
};

// Options live change: "music" (0 pause, 1 resume), "music_volume", "sound_volume" (with the click),
// "brightness".
using cfg_live_fn = std::function<void(const char* what, int32_t v)>;
// Options live seam: empty in the game (the mixer and the window do it), tests record the changes;
// read through cfg_live_set.
cfg_live_fn& cfg_live();
// Options live set: a live change to the mixer or the window, or to the seam when a test set it.
void cfg_live_set(const char* what, int32_t v);

// Options "sound" kept: the "sound" switch as stored when the dialog opened.
extern int32_t cfg_sound_kept;
// Open options: the one dialog on a page (-1 keeps the current one); applied or reverted.
void open_options(int32_t page);
// Options dialog: the one dialog, or none before the first opening (tests).
cfg_dlg_t* cfg_dlg();
// Custom size ok: a "%dx%d" text of two even numbers of at least the minimum window size.
bool cfg_cust_wxh_ok(const Str& text);
