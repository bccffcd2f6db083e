// Dialog framework: the framed dialog with a title row (application icon, title, close,
// configuration and help buttons), a row of standard buttons chosen by flags, a client panel,
// keyboard handling, help texts, sizing around the content; the scene-look variant; and the
// plain label, spacer and splitter windows used for layout.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/btn.h"
#include "gui/scroll_wnd.h"

// Dialog flags: the standard button sets (the first bit present from 0x1 upwards).
inline constexpr int32_t df_btn_mask = 0x7F;
inline constexpr int32_t df_close = 0x1;      // one close button acting as cancel
inline constexpr int32_t df_ok = 0x2;         // one OK button
inline constexpr int32_t df_ok_cancel = 0x4;  // OK and cancel
inline constexpr int32_t df_atk = 0x8;        // attack as OK
inline constexpr int32_t df_atk_cancel = 0x10;// attack and cancel
inline constexpr int32_t df_ok_no = 0x20;     // OK and an icon button "ico/_s_0_no"
inline constexpr int32_t df_ok_back = 0x40;   // OK and an icon button "ico/back"
inline constexpr int32_t df_cfg = 0x400;      // a configuration button in the title row
inline constexpr int32_t df_left = 0x800;     // both buttons packed from the left
inline constexpr int32_t df_centre = 0x1000;  // both centred as a group
inline constexpr int32_t df_right = 0x2000;   // both packed from the right
inline constexpr int32_t df_ok_c_cancel_l = 0x4000;  // OK centred, cancel from the left
inline constexpr int32_t df_ok_c_cancel_r = 0x8000;  // OK centred, cancel from the right
inline constexpr int32_t df_client_centre = 0x20000; // the client panel's text centred
inline constexpr int32_t df_client_top = 0x40000;    // the client panel's text centred at the top

// Run flag: Escape does not close the dialog and the close button is hidden.
inline constexpr int32_t drf_no_escape = 0x400000;

// Label: a plain window whose text is centred vertically.
class lbl_t : public wnd_t {
public:
    lbl_t() { text_flags |= 0x200; }
};
// Spacer: a plain window without background.
class spt_t : public wnd_t {
public:
    spt_t() { bg_color = 0; }
};
// Splitter: a plain window with a transparent white background.
class splitter_t : public wnd_t {
public:
    splitter_t() { bg_color = 0x00FFFFFF; }
};

// Dialog.
class dlg2_t : public scroll_wnd2_t {
public:
    Str title_text;                 // the title
    int32_t flags = 0;              // dialog flags (set before create)
    wnd_t* top_gap = nullptr;       // 6-pixel bar at the top
    wnd_t* bottom_gap = nullptr;    // 4-pixel bar at the bottom
    wnd_t* title_row = nullptr;     // 34-pixel title row
    wnd_t* btn_row = nullptr;       // 80-pixel row of buttons
    wnd_t* client = nullptr;        // the panel the derived class fills
    wnd_t* app_icon = nullptr;      // "ui/title_app" in the title row
    btn_t* close_btn = nullptr;     // title close button (result -2)
    btn_t* cfg_btn = nullptr;       // title configuration button (flag 0x400 only)
    btn_t* help_btn = nullptr;      // title help button
    btn_t* cancel_btn = nullptr;    // standard cancel button (may be none)
    btn_t* ok_btn = nullptr;        // standard OK button (may be none)
    std::vector<btn_t*> std_btns;   // the standard buttons, cancel first
    Str dlg_help_key;               // key of the dialog's help text (empty: no help)
    int32_t help_small = 0;         // show the help in a small box
    int32_t run_flags = 0;          // flags of the current modal run

    // Create: the frame (panels, title row, standard buttons), then the window is created.
    void create() override;
    // On message: Escape at key release, the help tooltip, the title buttons, focus after layout.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Draw: the dialog frame pictures, then the content.
    void draw() override;
    // On show: the help button only with a help key or tooltip.
    void on_show() override;
    // On shown: the help opens by itself once per configuration file.
    void on_shown() override;

    // Can close (slot 53): may the dialog end with this result; yes.
    virtual bool can_close(int32_t result, wnd_t* sender);
    // On configuration (slot 54): the configuration button was pressed; nothing.
    virtual void on_cfg();

    // Set title: stored; the title row shows it, and shows only when it is not empty.
    void set_title(const Str& text);
    // Set standard buttons: rebuilt when the flags change.
    void set_std_btns(int32_t new_flags);
    // Chrome height: the created, visible bars above and below the client panel.
    int32_t chrome_h() const;
    // Fit client: the dialog sized so that the client panel's content area is w x h.
    void fit_client(int32_t w, int32_t h);
    // Fit client height: the same, keeping the width.
    void fit_client_h(int32_t h);
    // Run modal: shows the close button unless drf_no_escape, stores the run flags, runs.
    int run_modal(int32_t flags_of_run, int32_t close_key);
    // Show help: the dialog's help text.
    void show_help();
    // Try end: asks can_close; when it agrees the modal run ends with the result.
    void try_end(int32_t result, wnd_t* sender);

    // Row functions: controls added to the button row or the title row.
    btn_t* add_btn(const char16_t* icon, const Str& tip, uint32_t style);
    btn_t* add_wide_btn(const char16_t* icon, const Str& tip, uint32_t style);
    btn_t* add_long_btn(const char16_t* icon, const Str& tip, uint32_t style);
    btn_t* add_caption_btn(uint32_t style, int32_t kind, const char16_t* icon, const Str& caption, const Str& tip);
    btn_t* add_icon_caption_btn(const char16_t* icon, const Str& caption, const Str& tip, uint32_t style);
    lbl_t* add_row_lbl(const Str& caption, const Str& tip, uint32_t style, int32_t width, wnd_t* owner);
    wnd_t* add_row_img(const char16_t* icon, const Str& tip, uint32_t style);
    wnd_t* add_title_img(const char16_t* icon, const Str& tip, uint32_t style);

protected:
    // Build standard buttons: the set of the flag table in the button row.
    void build_std_btns();
};

// Scene-look dialog: a 96-pixel heading and a 64-pixel foot.
class fdlg2_t : public dlg2_t {
public:
    lbl_t* head = nullptr;       // heading label
    wnd_t* extra_bar = nullptr;  // optional 48-pixel bar
    wnd_t* tabs = nullptr;       // optional tab strip
    wnd_t* body = nullptr;       // the panel for the content
    int32_t fflags = 0;          // 1 the sub-title bar, 2 also a tab strip in it
    int32_t body_spacing = 16;   // spacing of the body

    // Create: the dialog frame, then heading, optional bar, body and the scene foot.
    void create() override;
    // Draw: the plain window drawing.
    void draw() override;
};

// UI new dialog: set up on the desktop at (0, 0, w, h), title and flags set, created, registered.
dlg2_t* ui_new_dlg2(const Str& title, int32_t flags, int32_t w, int32_t h, uint32_t style);
// UI new label / spacer / splitter: constructed only.
std::unique_ptr<lbl_t> ui_new_lbl();
std::unique_ptr<spt_t> ui_new_spt();
std::unique_ptr<splitter_t> ui_new_splitter();
// UI new spacer: an n x n spacer, set up, created and registered.
spt_t* ui_new_spacer(wnd_t* parent, int32_t n, uint32_t style);
// UI new caption button: font 18; 192 x 48 when w or h is below 1.
btn_t* ui_new_caption_btn(uint32_t style, wnd_t* parent, const Str& caption, const Str& tip, int32_t w, int32_t h);
// UI new icon caption button: the same with an icon.
btn_t* ui_new_icon_caption_btn(uint32_t style, wnd_t* parent, const char16_t* icon, const Str& caption,
                               const Str& tip, int32_t w, int32_t h);
// UI new scene foot: a 64-pixel bar across the bottom, "ui/scene_foot_64", insets 8, spacing 0.
wnd_t* ui_new_scene_foot(wnd_t* parent);
// Text name: the localised name of a text key.
Str text_name(const char16_t* key);
