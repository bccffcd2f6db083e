// Unit ranks: a built-in table whose texts come from "uranks".
#include "rules/urank.h"

#include <algorithm>
#include <array>
#include <memory>

#include "rules/rec_ptrs.h"

namespace urank_store {

// The table; null until first use.
std::unique_ptr<std::array<urank_t, 5>> ranks;

// Sets keys and figures first, then hands pointers to the finished records over for their texts.
void build()
{
    // The row index is the rank id, and the cases of urank_str_scale rely on the same order. Row 0
    // is the blank fallback.
    static const struct {
        const char* k;
        int32_t hp_mul, enc_pct, xp_pct, loot_pct;
        uint32_t color;
    } rows[5] = {
        {"", 0, 0, 0, 0, 0},
        {"normal", 1, 100, 100, 100, 0xFFFFFFFF},
        {"elite", 2, 200, 200, 300, 0xFFFFA500},
        {"solo", 5, 500, 500, 1000, 0xFFFF0000},
        {"minion", -4, 25, 25, 25, 0xFF808080},
    };
    ranks = std::make_unique<std::array<urank_t, 5>>();
    for (size_t i = 0; i < 5; ++i) {
        urank_t& r = (*ranks)[i];
        r.k.assign_utf8(rows[i].k);
        r.hp_mul = rows[i].hp_mul;
        r.enc_pct = rows[i].enc_pct;
        r.xp_pct = rows[i].xp_pct;
        r.loot_pct = rows[i].loot_pct;
        r.color = rows[i].color;
    }
    builtin_texts_read(u"uranks", text_rec_ptrs(ranks->data(), ranks->size()));
}

}  // namespace urank_store

const urank_t& urank_by_id(int32_t id)
{
    if (!urank_store::ranks) urank_store::build();
    // The cast turns a negative id into a huge one (-1 becomes 4294967295), so one comparison
    // rejects both ends.
    uint32_t i = static_cast<uint32_t>(id);
    return (*urank_store::ranks)[i < 5 ? i : 0];
}

int32_t urank_str_scale(int32_t value, int32_t rank)
{
    // Widened and clamped: a huge strength must not overflow into a negative one.
    int64_t v = value;
    switch (rank) {
    case 2: v *= 2; break;
    case 3: v *= 5; break;
    // Integer division drops the fraction towards zero: 7 gives 1, and 3 gives 0.
    case 4: v /= 4; break;
    default: break;
    }
    // 1000000000 at rank 3 is 5000000000, which is cut to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

double urank_str_scale(double value, int32_t rank)
{
    switch (rank) {
    case 2: return value * 2;
    case 3: return value * 5;
    // Keeps the fraction the integer form loses: 7 gives 1.75.
    case 4: return value * 0.25;
    default: return value;
    }
}

// Frees the records, so references from urank_by_id must not be kept across this call.
void uranks_reset() { urank_store::ranks.reset(); }
