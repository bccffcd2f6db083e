// Mark-up pages: a long text (a message log of thousands of lines) laid out a slice at a time. One
// reading pass over the whole text finds its size and the line starts from which a pass can go on by
// itself (page starts); the text object's layout then holds only the pages that reach into the rows
// on screen, each exactly as the full layout of the whole text has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/geom.h"

class mtxt_t;
class mtxt_metrics_t;
struct mtxt_pages_data_t;

// Units of text a page holds at least before the next line start may begin a new one.
inline constexpr size_t mtxt_page_units = 2048;

// Mark-up pages of one text object.
class mtxt_pages_t {
public:
    mtxt_pages_t();
    ~mtxt_pages_t();
    mtxt_pages_t(const mtxt_pages_t&) = delete;
    mtxt_pages_t& operator=(const mtxt_pages_t&) = delete;

    // Index: reads the whole of the object's text (its size, colour and settings already stored)
    // and finds its pages of at least `units` units each; the layout keeps no runs and gets the
    // whole text's bounds (at 0, 0).
    void index(mtxt_t& obj, int32_t font, uint32_t colour, mtxt_metrics_t& m, size_t units = mtxt_page_units);
    // Extend: the object's text grew at its end since the last index (`had` units before):
    // reads again from the start of the last page only. False, with nothing changed, when the
    // index does not fit the text or the settings any more: the caller indexes again.
    bool extend(mtxt_t& obj, size_t had, int32_t font, uint32_t colour, mtxt_metrics_t& m);
    // Show rows: the layout gets the runs, bands, hot spots and links of the pages that reach into
    // the rows [y0, y1) of the text (relative to its origin); nothing is done when those pages
    // are the ones laid out already. The layout's bounds stay as they are.
    void show_rows(mtxt_t& obj, int32_t y0, int32_t y1, mtxt_metrics_t& m);
    // Drop: no index any more (the next show lays out nothing until an index).
    void drop();
    // Indexed: an index is held.
    bool indexed() const;
    // Page count.
    size_t page_count() const;
    // Shown: the first page laid out and one past the last ({0, 0}: none).
    std::pair<size_t, size_t> shown() const;
    // Units read: the units of text the last index or extension read (tests count work).
    size_t units_read() const;

private:
    std::unique_ptr<mtxt_pages_data_t> d;  // the index (none: not indexed)
};
