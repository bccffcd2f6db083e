// Paged item stores.
#include "items/bag_store.h"

#include "base/kv_doc.h"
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
    const int32_t open = opened < 0 ? 0 : (opened > pages ? pages : opened);
    return all.first(static_cast<size_t>(open) * static_cast<size_t>(per_page > 0 ? per_page : 0));
}

void bag_store_t::write(kv_doc_t& doc) const
{
    if (flags & bag_f_save_opened) doc.put_int("opened_bags", opened);
    doc.put_int("bag_i", page);
    doc.put_int("sort_cfg", sort_cfg);
    write_item_section(doc, "itms", used_slots());
}

void bag_store_t::read(kv_doc_t& doc)
{
    reset();
    doc.select(nullptr);
    if (flags & bag_f_save_opened) {
        int32_t n = opened;
        // More pages than the store has would index past its slots.
        if (doc.get_int("opened_bags", n) && n >= 0 && n <= pages) opened = n;
    }
    int32_t p = 0;
    if (doc.get_int("bag_i", p)) page = p >= 0 && p < pages ? p : 0;
    doc.get_int("sort_cfg", sort_cfg);
    read_item_section(doc, "itms", used_slots());
    doc.select(nullptr);
}

bool bag_store_t::put(itm2_t& item, int32_t n)
{
    if (item.id == 0 || n == 0) return false;
    const int32_t want = n < 0 || n > item.count() ? item.count() : n;
    for (itm2_t& s : used_slots()) {
        if (&s == &item || s.id == 0 || !s.same_kind(item)) continue;
        const int64_t room = int64_t{item.stack_max(itm_place_bag)} - s.count();
        if (room <= 0) continue;
        const int32_t moved = static_cast<int32_t>(room < want ? room : want);
        s.cnt = s.count() + moved;
        item.add_count(-moved);
        return true;
    }
    for (itm2_t& s : used_slots()) {
        if (&s == &item || s.id != 0) continue;
        s = item;
        s.owner = nullptr;
        s.cnt = want;
        item.add_count(-want);
        return true;
    }
    return false;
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
    for (itm2_t& s : used_slots())
        if (s.id != 0 && &s != &item && s.same_kind(item)) return &s;
    return nullptr;
}

itm2_t* bag_store_t::find_id(int32_t id) const
{
    if (id == 0) return nullptr;
    for (itm2_t& s : used_slots())
        if (s.id == id) return &s;
    return nullptr;
}
