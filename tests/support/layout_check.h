// Layout faults of the shown window tree: a window outside the screen or outside its parent, two
// shown siblings that overlap, and a list item whose text does not fit its row. One line per
// fault, naming the windows by class, id and text.
#pragma once

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/screen.h"
#include "base/str_test_util.h"
#include "gui/lv.h"
#include "gui/wnd.h"

namespace layout_check {

inline std::string class_of(const wnd_t& w)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status),
                                            std::free);
    return status == 0 && d ? d.get() : typeid(w).name();
}

inline std::string name_of(const wnd_t& w)
{
    std::string text = u8(w.mtext.text());
    if (text.size() > 24)
        text = text.substr(0, 24) + "...";
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s#%d \"%s\" [%d,%d %dx%d]", class_of(w).c_str(), w.id, text.c_str(), w.x, w.y,
                  w.w, w.h);
    return buf;
}

inline bool inside(const wnd_t& c, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return c.x >= x && c.y >= y && int64_t{c.x} + c.w <= int64_t{x} + w && int64_t{c.y} + c.h <= int64_t{y} + h;
}

inline bool overlap(const wnd_t& a, const wnd_t& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline bool visible(const wnd_t* w) { return w != nullptr && w->shown() && !w->is_dying() && w->w > 0 && w->h > 0; }

// Captions of a list that overflow their item: the laid-out text taller or wider than the room
// its row leaves it, so that it runs into the next row or column. Lists whose owner draws the
// items are left out: their text is not the caption.
inline void captions(const lv_t& lv, std::vector<std::string>& out)
{
    if (lv.has_ls(lvs_owner_laid) || lv.has_ls(lvs_no_captions))
        return;
    lv_t& l = const_cast<lv_t&>(lv);  // the part rectangles are worked out by a non-const call
    for (int32_t i = 0; i < l.count(); ++i) {
        const li_t* it = l.item_at(i);
        if (it == nullptr || (it->flags & lif_hidden) || it->txt.text().empty())
            continue;
        const rect_t cap = l.part_rect(i, lip_caption);
        const rect_t b = it->txt.bounds();
        if (b.w > cap.w || b.h > cap.h) {
            std::string text = u8(it->txt.text());
            if (text.size() > 40)
                text = text.substr(0, 40) + "...";
            out.push_back("item text " + std::to_string(b.w) + "x" + std::to_string(b.h) + " in a " +
                          std::to_string(cap.w) + "x" + std::to_string(cap.h) + " room of " + name_of(lv) +
                          ": \"" + text + "\"");
        }
    }
}

// Texts that run out of their window: under `top`, a shown window whose laid-out text is wider or
// taller than its client rectangle less its text insets, so that it is cut off or drawn over what
// lies below it.
inline void texts(const wnd_t& top, std::vector<std::string>& out)
{
    if (!top.mtext.text().empty()) {
        const rect_t b = top.mtext.bounds();
        const rect_t c = top.client_rect();
        const int32_t w = c.w - top.text_pad.l - top.text_pad.r, h = c.h - top.text_pad.t - top.text_pad.b;
        if (b.w > w || b.h > h)
            out.push_back("text " + std::to_string(b.w) + "x" + std::to_string(b.h) + " in a " + std::to_string(w) +
                          "x" + std::to_string(h) + " room of " + name_of(top));
    }
    for (const wnd_t* c : top.children)
        if (visible(c))
            texts(*c, out);
}

// Faults under `top` (its shown descendants); `top` itself is held to the screen. Windows for which
// `layered` says yes are painted over their siblings on purpose: they may overlap them.
template <class Layered>
void walk(const wnd_t& top, const Layered& layered, std::vector<std::string>& out)
{
    const sz_t scr = ui_screen_size();
    if (!inside(top, 0, 0, scr.w, scr.h))
        out.push_back("off the " + std::to_string(scr.w) + "x" + std::to_string(scr.h) + " screen: " + name_of(top));
    std::vector<const wnd_t*> kids;
    for (const wnd_t* c : top.children)
        if (visible(c))
            kids.push_back(c);
    if (const lv_t* lv = dynamic_cast<const lv_t*>(&top))
        captions(*lv, out);
    for (size_t i = 0; i < kids.size(); ++i) {
        const wnd_t& c = *kids[i];
        if (!inside(c, top.x, top.y, top.w, top.h))
            out.push_back("outside its parent " + name_of(top) + ": " + name_of(c));
        for (size_t j = i + 1; j < kids.size(); ++j)
            if (overlap(c, *kids[j]) && !layered(c) && !layered(*kids[j]))
                out.push_back("overlaps " + name_of(*kids[j]) + " in " + name_of(top) + ": " + name_of(c));
        walk(c, layered, out);
    }
}

}  // namespace layout_check
