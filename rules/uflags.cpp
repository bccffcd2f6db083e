// Creature-type flag keywords and texts.
#include "rules/uflags.h"

#include <string_view>

#include "base/text_rec.h"
#include "base/txt.h"

namespace uflags {

// A single keyword, its bit and the key of its text.
struct uf_kw_t {
    const char16_t* kw;
    int32_t bit;
    const char16_t* text_key;
};

// Bit numbers start at 1, so uf_bit can return 0 for an unknown keyword.
const uf_kw_t single_kws[] = {
    {u"live", 1, u"s_uf_live"},         {u"ud", 2, u"s_uf_ud"},
    {u"cons", 3, u"s_uf_cons"},         {u"elm", 4, u"s_uf_elm"},
    {u"int", 5, u"s_uf_int"},           {u"non_int", 6, u"s_uf_non_int"},
    {u"dry_harm", 7, u"s_uf_dry_harm"}, {u"sun_harm", 8, u"s_uf_sun_harm"},
    {u"sun_kill", 9, u"s_uf_sun_kill"}, {u"bns_feat", 16, u"s_uf_bns_feat"},
    {u"ally", 24, u"s_uf_ally"},        {u"foe", 25, u"s_uf_foe"},
};

// A combined keyword, its bits and the key of its text; the order is the order of the texts.
struct uf_combo_t {
    const char16_t* kw;
    uint32_t mask;
    const char16_t* text_key;
};

// Each mask holds bits 1 to 4 (0x1e) without the one negated: non_ud leaves out bit 2, which gives
// 0x1a. A new bit in that group has to be added to these masks too.
const uf_combo_t combo_kws[] = {
    {u"non_live", 0x1c, u"s_uf_non_live"},
    {u"non_ud", 0x1a, u"s_uf_non_ud"},
    {u"non_cons", 0x16, u"s_uf_non_cons"},
    {u"non_elm", 0xe, u"s_uf_non_elm"},
};

}  // namespace uflags

int32_t uf_bit(const char16_t* keyword)
{
    std::u16string_view k = keyword ? keyword : u"";
    for (const auto& e : uflags::single_kws)
        if (k == e.kw) return e.bit;
    return 0;
}

uint32_t uf_parse(const char16_t* text)
{
    uint32_t mask = 0;
    for (const Str& item : str_split(text ? text : u"", u',')) {
        bool combo = false;
        for (const auto& c : uflags::combo_kws)
            if (item.view() == c.kw) {
                mask |= c.mask;
                combo = true;
            }
        // An unknown keyword sets bit 0, so "live,xyz" gives 0x3.
        if (!combo) mask |= 1u << uf_bit(item.c_str());
    }
    return mask;
}

Str uf_text(int32_t bit)
{
    for (const auto& e : uflags::single_kws)
        if (e.bit == bit) return get_text(e.text_key).n;
    return Str();
}

void uf_mask_text(Str& out, uint32_t mask)
{
    // A mask other than 0 appends at least one comma mark below; returning here keeps the final
    // drop_back off text the caller already had in out.
    if (mask == 0) return;
    for (const auto& c : uflags::combo_kws)
        if ((mask & c.mask) == c.mask) {
            out.append(get_text(c.text_key).n);
            out.append(pm_cma);
            // Clearing the bits stops the loop below from naming them again: 0x0200001a gives the
            // non_ud text, then only foe. Two combined masks share two bits, so no second one
            // could match after this.
            mask &= ~c.mask;
            break;
        }
    for (int32_t bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit)) {
            out.append(uf_text(bit));
            out.append(pm_cma);
        }
    out.drop_back(pm_cma_len);
}

void uf_specific_text(Str& out, uint32_t mask)
{
    // Without flags there must be no empty brackets.
    if (mask == 0) return;
    out.append(u" (");
    out.append(get_text(u"s_specific_to").n);
    out.append(pm_wsp);
    uf_mask_text(out, mask);
    out.append(u")");
}
