// Memo: a scrolling, optionally wrapped view of one mark-up text.
#include "gui/mmo.h"
#include "gui/ui_panels.h"

#include <algorithm>

#include "app/font.h"

mmo_t::mmo_t() { text_pad = {4, 4, 4, 4}; }

void mmo_t::set_text(const Str& text, bool relayout)
{
    wnd_t::set_text(text, relayout);
    scroll_to({0, 0});
}

sz_t mmo_t::avail_size() const
{
    const int32_t big = 1000000000;
    if (!has_style(ws_mmo_wrap))
        return {big, big};
    int64_t wdt = int64_t(w) - margin.l - margin.r - text_pad.l - text_pad.r;
    int32_t wv = int32_t(std::clamp<int64_t>(wdt, 0, big));
    bool bar = always_v != 0;
    if (!bar && !mtext.text().empty()) {
        sz_t s = mtext.measure_text(mtext.text(), font, wv, big);
        bar = int64_t(s.h) > int64_t(client_rect().h) - text_pad.t - text_pad.b;
    }
    if (bar)
        wv = std::max(0, wv - scroll_bar_px);
    return {wv, big};
}

void mmo_t::on_text_laid_out()
{
    sz_t s = content_size();
    set_extent(s.w, s.h);
}

void mmo_t::on_laid_out()
{
    update_bars();
    mtext.vis = view;
}

sz_t mmo_t::content_size() const
{
    const rect_t& b = mtext.bounds();
    return {b.w + text_pad.l + text_pad.r, b.h + text_pad.t + text_pad.b};
}

int32_t mmo_t::step_y() const { return std::max(1, font_height(font) + mtext.line_spacing); }

void mmo_t::add_line(const Str& text)
{
    if (has_style(ws_mmo_wrap) && !always_v) {
        // The width depends on whether the whole text needs the bar: measured and laid out afresh.
        Str t(mtext.text());
        if (!t.empty() && t.at_back(0) != u'\n')
            t += u"\n";
        t += text;
        set_text(t, true);
    } else {
        // The line break is decided where the text's length is known, not by counting it again.
        append_text(text, true);
        scroll_to({0, 0});
    }
    if (need_v)
        scroll_to_y(std::max(0, content.h - view.h));
}

void mmo_t::show_text(const Str& text)
{
    const std::u16string_view have = mtext.text().view();
    const std::u16string_view want = text.view();
    // Appending keeps the laid-out part; a wrapped view without a fixed bar measures the whole text.
    if (have.empty() || text_dirty || want.size() < have.size() || want.substr(0, have.size()) != have ||
        (has_style(ws_mmo_wrap) && !always_v)) {
        set_text(text, true);
        return;
    }
    append_text(Str(want.substr(have.size())));
    scroll_to({0, 0});
}

void mmo_t::reset_text(const Str& text)
{
    set_text(Str(), true);
    set_text(text, true);
}

mmo_t* ui_new_mmo_in(wnd_t* parent)
{
    auto m = std::make_unique<mmo_t>();
    ui_setup_wnd(m.get(), 0xC00100, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    mmo_t* raw = ui_create_reg(std::move(m));
    use_memo_look(raw);
    raw->always_v = 1;
    return raw;
}
