// Message log writers, binding and the log view.
#include "gui/log.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/ani.h"
#include "app/draw.h"
#include "app/font.h"
#include "app/run_loop.h"
#include "gui/gui_opts.h"

Str adv_log;
Str btl_log;
Str log_pending;
Str log_discard;
bool log_on = true;
int32_t log_level = 0;

namespace log_writers {
// Saved binding: the one level kept by log_push.
struct saved_t {
    bool set = false;
    wnd_t* view = nullptr;
    wnd_t* panel = nullptr;
    Str* store = nullptr;
};
saved_t& saved()
{
    static saved_t s;
    return s;
}
// Binds a view, panel, append function and store (null: adv_log).
void bind(wnd_t* view, wnd_t* panel, log_append_fn fn, Str* store)
{
    log_binding_t& b = log_bound();
    b.view = view;
    b.panel = panel;
    b.append = fn;
    b.store = store ? store : &adv_log;
}
bool default_step() { return step_frame(); }
}  // namespace log_writers

log_binding_t& log_bound()
{
    static log_binding_t b;
    return b;
}

Str& log_buf() { return log_on ? log_pending : log_discard; }

void log_add(const Str& text)
{
    if (text.empty())
        return;
    log_buf() += text;
    log_flush();
}

void log_add(const char16_t* text)
{
    if (!text || !*text)
        return;
    log_buf() += text;
    log_flush();
}

void log_flush()
{
    if (log_buf().empty())
        return;
    if (!log_on) {
        log_discard = Str();
        return;
    }
    // Taken out before the append: the stepping append runs a frame whose handlers may log again,
    // and a re-entered flush must not find this text still pending and store it twice.
    Str text(std::move(log_pending));
    log_binding_t& b = log_bound();
    // A store grows a line at a time for a whole session: doubling its room when it is full keeps
    // each line from copying everything stored before it.
    Str& store = *b.store;
    const int64_t have = store.len();
    const int64_t add = text.len();
    const int64_t need = have + 1 + add + 1;
    if (need > store.cap)
        store.reserve(int32_t(std::min<int64_t>(std::max<int64_t>(need, int64_t(store.cap) * 2), INT32_MAX)));
    if (need <= store.cap) {
        // Written at the end found once: each append of the store would count its length again.
        char16_t* end = store.buf + have;
        if (have)
            *end++ = u'\n';
        std::memcpy(end, text.c_str(), size_t(add) * sizeof(char16_t));
        end[add] = 0;
    } else {
        if (have)
            store += u"\n";
        store += text;
    }
    if (b.append)
        b.append(text, b.view, b.panel);
}

void log_nl()
{
    Str& s = log_buf();
    s += u"\n";
    if (log_level > 0)
        s.append_n(u' ', log_level * 4);
}

void log_end_line()
{
    const Str& s = log_buf();
    if (!s.empty() && s.at_back(0) != u'\n')
        log_nl();
}

void log_indent() { ++log_level; }
void log_outdent() { --log_level; }
void log_enable(bool on) { log_on = on; }

void log_append_plain(const Str& text, wnd_t* view, wnd_t*)
{
    if (auto* m = dynamic_cast<mmo_t*>(view))
        m->add_line(text);
}

void log_append_step(const Str& text, wnd_t* view, wnd_t* panel)
{
    log_append_plain(text, view, panel);
    if (log_step_fn fn = log_step_hook())
        fn();
}

log_step_fn& log_step_hook()
{
    static log_step_fn fn = &log_writers::default_step;
    return fn;
}

void log_bind_adv(wnd_t* view, wnd_t* panel, Str* store)
{
    log_writers::bind(view, panel, &log_append_plain, store);
}

void log_bind_btl(wnd_t* view, wnd_t* panel, Str* store)
{
    log_writers::bind(view, panel, &log_append_step, store);
}

void log_push(wnd_t* view, wnd_t* panel, Str* store)
{
    log_writers::saved_t& s = log_writers::saved();
    const log_binding_t& b = log_bound();
    s = {true, b.view, b.panel, b.store};
    log_writers::bind(view, panel, &log_append_plain, store);
}

void log_pop()
{
    const log_writers::saved_t& s = log_writers::saved();
    log_writers::bind(s.view, s.panel, &log_append_plain, s.store);
}

void log_store_clear()
{
    *log_bound().store = Str();
    log_view_clear();
}

void log_view_clear()
{
    if (wnd_t* v = log_bound().view)
        v->set_text(Str(), true);
}

void log_view_refresh()
{
    if (wnd_t* v = log_bound().view) {
        if (auto* m = dynamic_cast<mmo_t*>(v))
            m->show_text(*log_bound().store);
        else
            v->set_text(*log_bound().store, true);
        log_scroll_end(v);
    }
}

void log_view_top()
{
    if (auto* s = dynamic_cast<scroll_wnd2_t*>(log_bound().view); s && s->need_v)
        s->scroll_to_y(0);
}

void log_scroll_end(wnd_t* view)
{
    if (auto* s = dynamic_cast<scroll_wnd2_t*>(view); s && s->need_v)
        s->scroll_to_y(std::max(0, s->content.h - s->view.h));
}

uint32_t log_row_bg(int32_t pct)
{
    if (pct < 1 || pct > 100)
        return 0;
    return uint32_t(pct * 255 / 100) << 24;
}

void log_panel_alpha(wnd_t* view)
{
    if (view)
        view->mtext.row_bg = log_row_bg(log_ln_bg_a);
}

void log_reset()
{
    adv_log = Str();
    btl_log = Str();
    log_pending = Str();
    log_discard = Str();
    log_on = true;
    log_level = 0;
    log_bound() = log_binding_t{};
    log_writers::saved() = log_writers::saved_t{};
}

void log_install()
{
    msg_log_hook() = [](const Str& text) { log_add(text); };
}

// ---- The log view ----

log_mmo_t::log_mmo_t()
{
    class_ex_style |= wsx_no_bars;
    // The view shows no bars, so a line wider than the view would be cut where nothing can scroll
    // to it: lines wrap to the view's width. The room of a bar is always kept (it is never drawn),
    // so that the width does not change once the log outgrows the view and a new line is laid out
    // alone, not the whole log again.
    class_style |= ws_mmo_wrap;
    always_v = 1;
    mtext.flags |= mtf_shadow;
    bg_color = 0xFF111111;
    text_color = 0xFFF8F8EE;
}

void _log_mmo_t::set_size_mode(int32_t mode, bool relayout)
{
    size_mode_ = mode;
    if (mode != 3)
        prev_mode = mode;
    if (mode == 1 || mode == 2) {
        int32_t lines = mode == 1 ? 10 : 5;
        rect_t c = client_rect();
        set_client_size(c.w, lines * font_height(0));
        set_style(mode == 1 ? 0x420040 : 0x420000);
    } else if (mode == 3) {
        set_style(0xC00000);
    }
    if (relayout) {
        if (parent)
            parent->layout();
        log_scroll_end(this);
    }
}

void _log_mmo_t::toggle_full()
{
    set_size_mode(size_mode_ == 3 ? prev_mode : 3, true);
}

void _log_mmo_t::paint()
{
    if (!has_style(ws_mouse_through)) {
        log_mmo_t::paint();
        return;
    }
    int32_t keep = alpha;
    alpha = 0;
    log_mmo_t::paint();
    alpha = keep;
}

void _log_mmo_t::draw_text()
{
    int prev = draw_alpha();
    set_draw_alpha(255);
    log_mmo_t::draw_text();
    set_draw_alpha(prev);
}

_log_mmo_t* log_view_new(wnd_t* parent)
{
    auto m = std::make_unique<_log_mmo_t>();
    ui_setup_wnd(m.get(), 0, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    _log_mmo_t* raw = ui_create_reg(std::move(m));
    raw->set_size_mode(1, false);
    return raw;
}
