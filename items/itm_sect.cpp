#include "items/itm_sect.h"

#include <algorithm>
#include <cstring>

#include "base/kv_doc.h"
#include "platform/text.h"

void write_item_section(kv_doc_t& doc, const char* name, std::span<const itm2_t> items)
{
    if (std::none_of(items.begin(), items.end(), [](const itm2_t& it) { return it.id != 0; }))
        return;
    // A name that cannot be a section line writes nothing, not even the empty line.
    if (!name || !*name || std::strpbrk(name, "\r\n") != nullptr)
        return;
    // An empty line sets the section off from what was written before it.
    if (!doc.out.empty())
        doc.out.append(u"\n");
    doc.put_section(name);
    Str text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == 0)
            continue;
        text.assign(u"");
        item_text(items[i], text);
        doc.out.append_fmt(u"%d=%s\n", static_cast<int32_t>(i), text);
    }
}

void read_item_section(const kv_doc_t& doc, const char* name, std::span<itm2_t> items)
{
    for (itm2_t& it : items)
        it.clear();
    if (!name || !*name)
        return;
    for (const auto& [key, value] : doc.section(name)) {
        // A key without leading digits reads as slot 0, as the number reader has it.
        const int32_t i = plat::to_int(key.c_str());
        if (i >= 0 && static_cast<size_t>(i) < items.size())
            items[static_cast<size_t>(i)].from_text(value);
    }
}
