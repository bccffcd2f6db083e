// Item arrays as sections of a key/value document: one "[name]" section with a line per non-empty
// slot ("index=item text"), as the equipment, the bank and the arena's pre-bought items keep them.
#pragma once

#include <span>

#include "items/itm2.h"

class kv_doc_t;

// Write item section: appends the section of the items to the document's output text; nothing at
// all (not even the section line) when every slot is empty.
void write_item_section(kv_doc_t& doc, const char* name, std::span<const itm2_t> items);
// Read item section: empties every slot, then fills the slots whose index the named section lists
// (indexes outside the array are ignored; a missing section leaves every slot empty).
void read_item_section(const kv_doc_t& doc, const char* name, std::span<itm2_t> items);
