// The crafting progress dialog: runs the current job's repeats one after another, each with a short
// animation and sound, the craft itself, the result picture and a pause; the crafting messages go to
// its text area; the player may stop between crafts. Also the crafting options menu.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/dlg.h"
#include "gui/kept_dlg.h"

class img_t;
class mmo_t;

// Progress states: prepare, start a craft, animating, pause, finished or aborted.
enum : int32_t { cft_ps_prep = 0, cft_ps_start = 1, cft_ps_anim = 2, cft_ps_pause = 3, cft_ps_done = 4 };

// Crafting progress dialog.
class do_cft_dlg_t : public dlg2_t {
public:
    img_t* pic = nullptr;   // the 96 x 96 picture
    mmo_t* area = nullptr;  // the text area that receives the log while the dialog runs
    Str src_pic;            // source picture
    Str res_pic;            // result picture
    Str bad_pic;            // failure picture
    int32_t ani = 0;        // the running animation's id (0 none)
    int32_t chan = -1;      // the crafting sound's channel
    int32_t state = cft_ps_prep;  // step state (cft_ps_*)
    int32_t idx = 0;        // the current craft, from 0
    double timer = 0;       // seconds paused
    int32_t crafted = 0;    // crafts carried out in this run

    // Create: the picture, the text area and the one button.
    void create() override;
    // Update: the step machine, once per frame.
    void update() override;
    // On message: the button aborts a run under way.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // On end: the animation and the sound stop.
    void on_end(int32_t result) override;
    // On configuration: the crafting options menu.
    void on_cfg() override;

    // Abort: no further craft; the one whose animation runs is not carried out.
    void abort();

private:
    // Prepare: the pictures and the cancel button.
    void prepare();
    // Start one craft: the source picture, the animation and the sound.
    void start_one();
    // Done button: "ok", ending the dialog with -1.
    void done_btn();
    // Stop animation: the animation and the sound.
    void stop_ani();
};

// Crafting progress dialog: the one dialog, or none before the first run (tests).
do_cft_dlg_t* do_cft_dlg();
// Craft options menu: the animation speed and the on-screen notices, toggled by the chosen item.
void craft_options_menu(wnd_t* anchor);

// Crafting dialog make: both crafting dialogs are made once, w x h, flags 0x300000, with the one
// button and the configuration button in the title row; the holder forgets it when it is freed.
template <class T>
T* cft_make_kept(T** holder, int32_t w, int32_t h, const char16_t* title_key)
{
    if (*holder)
        return *holder;
    auto d = std::make_unique<kept_dlg_t<T>>(holder);
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), 0x300000, &ui_desktop_wnd(), &r, -1, 0, nullptr);
    d->title_text = text_name(title_key);
    d->flags = df_ok | df_cfg;
    *holder = ui_create_reg(std::move(d));
    return *holder;
}
