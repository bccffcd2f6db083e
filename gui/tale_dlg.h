// The tale dialog: an illustrated text of several pages, turned with previous and next buttons;
// and the paged picture dialog it shares with the tutorial window.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "gui/cbo.h"
#include "gui/dlg.h"
#include "gui/mmo.h"

// Paged picture dialog: a picture, a text view of pages and the page buttons; while the next
// button is on, a bobbing hint in the text view's corner says there is more.
class pg_pic_dlg_t : public dlg2_t {
public:
    img_t* pic = nullptr;        // the picture window
    mmo_t* text = nullptr;       // the text view
    btn_t* prev_btn = nullptr;   // previous page
    btn_t* next_btn = nullptr;   // next page (Space)
    std::vector<Str> pages;      // the page texts
    int32_t page = -1;           // the page shown (-1: no pages)

    // On message: the page buttons, and a click on the text while next is on, turn the page.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: the page buttons shown only for two pages or more, enabled where they can move.
    void update() override;
    // Paint: the dialog and its children, then the next-page hint over the text view.
    void paint() override;

    // Turn: one page on (+1) or back (-1), clamped, then shown.
    void turn(int32_t step);
    // Show page: the text view shows the current page (empty out of range).
    void show_page();
    // Page text: what the text view shows for a page.
    virtual Str page_text(int32_t i) const;
    // Next on: the next button is created, visible and enabled.
    bool next_on() const;

protected:
    // Adds the previous and next buttons from the left of the button row.
    void add_page_btns();
};

// Tale dialog.
class tale_dlg_t : public pg_pic_dlg_t {
public:
    tale_text_t tale;  // the parsed text

    // Create: the picture across the top, the text below, the page buttons; client 640 x 648.
    void create() override;
    // Load: the text parsed, its picture and first page shown.
    void load(const Str& text);
};

// Tale show: the tale text in the one tale dialog with the standard buttons of the flags; the
// modal result.
int32_t tale_show(const Str& text, int32_t btn_flags);
// Tale dialog: the one tale dialog, or none before the first show (tests).
tale_dlg_t* tale_dlg();
