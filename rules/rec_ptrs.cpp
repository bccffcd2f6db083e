// Texts of built-in record tables.
#include "rules/rec_ptrs.h"

// Copies every record's key before the Lua read and writes it back afterwards, skipping null
// records.
void builtin_texts_read(const char16_t* table, const std::vector<text2_t*>& recs)
{
    // A null record still takes an empty slot, so keys[i] stays matched to recs[i].
    std::vector<Str> keys;
    keys.reserve(recs.size());
    for (const text2_t* r : recs) keys.push_back(r ? r->k : Str());
    lua_read_text_table(table, recs, false);
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i]) recs[i]->k = keys[i];
}
