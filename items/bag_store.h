// Paged item stores: an array of item slots shown as pages of columns x rows (the party bag, the
// bank), with their saved keys and the plain put that fills a same-kind stack or an empty slot.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "items/itm2.h"

class kv_doc_t;

// Bag store flag: the opened-page count is saved with the store (the bank's, not the party bag's).
inline constexpr int32_t bag_f_save_opened = 0x1;

// Bag store: the settings of a paged store over slots that its owner holds.
class bag_store_t {
public:
    itm2_t* items = nullptr;  // first slot (not owned)
    int32_t cols = 0;         // columns of a page
    int32_t rows = 0;         // rows of a page
    int32_t per_page = 0;     // slots per page (cols x rows)
    int32_t pages = 0;        // the most pages
    int32_t opened = 0;       // pages usable now
    int32_t def_opened = 0;   // opened pages a reset restores
    int32_t page = 0;         // current page ("bag_i")
    int32_t sort_cfg = 2;     // sort configuration bits (2: by type)
    int32_t flags = 0;        // bag_f_* bits

    // Init: a store over pages x cols x rows slots, default pages opened, page 0, sort 2.
    void init(itm2_t* items_, int32_t cols_, int32_t rows_, int32_t pages_, int32_t def_opened_, int32_t flags_);
    // Reset: opened pages back to the default, page 0, sort 2, every slot emptied.
    void reset();
    // Slots: every slot of every page.
    std::span<itm2_t> slots() const;
    // Used slots: the slots of the opened pages.
    std::span<itm2_t> used_slots() const;

    // Write: "opened_bags" (with bag_f_save_opened only), "bag_i", "sort_cfg", section "itms".
    void write(kv_doc_t& doc) const;
    // Read: reset, then the keys the writer writes; the opened pages are held to the store's pages
    // and the current page to its page range. Each value held (and each item key that names no
    // used slot) adds a line to notes when given.
    void read(kv_doc_t& doc, std::vector<Str>* notes = nullptr);

    // Put: n of the item (-1 the whole stack) onto a same-kind stack of the used slots, else into
    // the first empty one; what went in leaves the item. False when nothing went in.
    bool put(itm2_t& item, int32_t n);
    // Free places: the empty slots among the used ones.
    int32_t free_places() const;
    // Find same: the first stack of the same kind as the item, or null.
    itm2_t* find_same(const itm2_t& item) const;
    // Find id: the first stack of a template id, or null.
    itm2_t* find_id(int32_t id) const;
};
