// Paged item stores.
#include "items/bag_store.h"

#include <algorithm>
#include <string>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "items/bag_ops.h"
#include "items/itm_sect.h"

void bag_store_t::init(itm2_t* items_, int32_t cols_, int32_t rows_, int32_t pages_, int32_t def_opened_,
                       int32_t flags_)
{
    items = items_;
    cols = cols_;
    rows = rows_;
    per_page = cols_ * rows_;
    pages = pages_;
    def_opened = def_opened_;
    flags = flags_;
    opened = def_opened_;
    page = 0;
    sort_cfg = 2;
}

void bag_store_t::reset()
{
    opened = def_opened;
    page = 0;
    sort_cfg = 2;
    // This clears unopened pages too, so opening one later cannot bring back old items.
    for (itm2_t& it : slots()) it.clear();
}

std::span<itm2_t> bag_store_t::slots() const
{
    if (!items || per_page <= 0 || pages <= 0) return {};
    return {items, static_cast<size_t>(per_page) * static_cast<size_t>(pages)};
}

std::span<itm2_t> bag_store_t::used_slots() const
{
    const std::span<itm2_t> all = slots();
    // The field opened is public and may lie outside 0 to pages, so it is held to that range
    // before it sizes the span.
    const int32_t open = opened < 0 ? 0 : (opened > pages ? pages : opened);
    return all.first(static_cast<size_t>(open) * static_cast<size_t>(per_page > 0 ? per_page : 0));
}

void bag_store_t::write(kv_doc_t& doc) const
{
    if (flags & bag_f_save_opened) doc.put_int("opened_bags", opened);
    doc.put_int("bag_i", page);
    doc.put_int("sort_cfg", sort_cfg);
    // Stacks on pages that are not opened are left out of the saved section.
    write_item_section(doc, "itms", used_slots());
}

void bag_store_t::read(kv_doc_t& doc, std::vector<Str>* notes)
{
    // Resetting first keeps stacks and settings of the previous state from mixing with the loaded
    // ones.
    reset();
    doc.select(nullptr);
    const auto note = [notes](Str text) {
        if (notes) notes->push_back(std::move(text));
    };
    // The opened count must be settled before used_slots() is taken below, because it fixes how
    // many slots the item section is given.
    if (flags & bag_f_save_opened) {
        int32_t n = opened;
        // More pages than the store has would index past its slots.
        if (doc.get_int("opened_bags", n)) {
            opened = std::clamp(n, 0, pages);
            if (opened != n) note(str_fmt(u"opened_bags=%d held to %d", n, opened));
        }
    }
    int32_t p = 0;
    // A current page beyond the opened ones is normal; one outside the store is not.
    if (doc.get_int("bag_i", p)) {
        page = std::clamp(p, 0, pages > 0 ? pages - 1 : 0);
        if (page != p) note(str_fmt(u"bag_i=%d held to %d", p, page));
    }
    doc.get_int("sort_cfg", sort_cfg);
    const std::span<itm2_t> used = used_slots();
    // This pass only reports odd keys; it changes neither the document nor the slots.
    if (notes) {
        for (const auto& [key, value] : doc.section("itms")) {
            const std::u16string_view k = key.view();
            const bool digits = !k.empty() && std::all_of(k.begin(), k.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
            // The tests run in this order because stoi throws on text without digits and on
            // numbers too large for int, which nine digits never are. With 40 used slots, key 39
            // passes and key 40 is noted.
            if (!digits || k.size() > 9 || std::stoi(utf8_from_wcs(k)) >= static_cast<int32_t>(used.size()))
                note(str_fmt(u"item key \"%s\" is not a slot number below %d", key, static_cast<int32_t>(used.size())));
        }
    }
    read_item_section(doc, "itms", used);
    doc.select(nullptr);
}

bool bag_store_t::put(itm2_t& item, int32_t n)
{
    if (item.id == 0 || n == 0) return false;
    const int32_t lim = item.stack_max(itm_place_bag);
    // Any merged unit ends the put, so true means that something went in, not everything. If
    // same-kind stacks have room for 3 of 10 units, 7 stay in the item and no empty slot is tried.
    if (itm_spread(item, used_slots(), n, lim, spread_t::merge) > 0) return true;
    return itm_spread(item, used_slots(), n, lim, spread_t::move) > 0;
}

int32_t bag_store_t::free_places() const
{
    int32_t n = 0;
    for (const itm2_t& s : used_slots())
        if (s.id == 0) ++n;
    return n;
}

itm2_t* bag_store_t::find_same(const itm2_t& item) const
{
    // The address test lets the item be a slot of this store without finding itself.
    for (itm2_t& s : used_slots())
        if (s.id != 0 && &s != &item && s.same_kind(item)) return &s;
    return nullptr;
}

itm2_t* bag_store_t::find_id(int32_t id) const
{
    // Id 0 marks an empty slot, so without this test the search would return the first empty slot
    // as a stack.
    if (id == 0) return nullptr;
    for (itm2_t& s : used_slots())
        if (s.id == id) return &s;
    return nullptr;
}
