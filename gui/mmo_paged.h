// Paged memo: a memo for a long text (the log dialog's view) that reads the whole text once for its
// size and lays out only the pages near the rows on screen, drawing and hit-testing them as the
// memo with the whole text laid out would.
#pragma once

#include "app/mtxt_pages.h"
#include "gui/mmo.h"

// Paged memo.
class paged_mmo_t : public mmo_t {
public:
    mtxt_pages_t pages;        // the text's pages
    bool pages_dirty = false;  // the size changed: the text is read again at the next layout or draw

    using wnd_t::set_text;
    // Set text: the window's text read for its pages (with relayout; else at the next layout), then
    // back to the top-left.
    void set_text(const Str& text, bool relayout) override;
    // On laid out: the pages read again when the size changed, then the bars and visible rectangle.
    void on_laid_out() override;
    // Draw text: the pages near the view laid out first.
    void draw_text() override;
    // Show paged: as show_text: a text that only extends the current one reads its last page again.
    void show_paged(const Str& text);
    // Show visible: lays out the pages that reach into the view or a view's height beside it.
    void show_visible();

private:
    // Reads the whole text for its pages at the current size and settings.
    void index_text();
};
