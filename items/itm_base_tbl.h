// Rows of the built-in item templates (ids 1..249), one row kind per kind maker.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "items/itm.h"

// Material bits: the bit set of material kinds from their bit numbers.
constexpr uint32_t itm_mat_bits(std::initializer_list<int> bits)
{
    uint32_t m = 0;
    for (int b : bits) m |= 1u << b;
    return m;
}

// Weapon row of a built-in template: damage text, then the figures in the weapon record's order.
struct itm_base_wpn_row_t {
    const char16_t* dmg;  // dice then type letters; "0" for none
    int32_t prof;         // proficiency class
    int32_t hands;        // hands
    int32_t crit_rng;     // threat range
    int32_t crit_mul;     // critical multiplier
    int32_t rng;          // range in squares
    uint32_t wflags;      // weapon flags
    int32_t n_atks;       // natural attack count
};

// Weapon template row (kind W), natural or manufactured.
struct itm_base_w_row_t {
    int32_t id;              // template id
    const char* key;         // key
    int32_t sub;             // weapon group
    double cost;             // price
    double wt;               // weight
    uint32_t mat;            // material kinds
    itm_base_wpn_row_t wpn;  // weapon record
    int32_t be;              // first built-in effect (0 none)
};

// Armour or shield row (kinds A and S); shields add their bash.
struct itm_base_a_row_t {
    int32_t id;              // template id
    const char* key;         // key
    char kind;               // 'A' armour, 'S' shield
    int32_t sub;             // weight class
    double cost;             // price
    double wt;               // weight
    uint32_t mat;            // material kinds
    itm_amr_t amr;           // armour record
    itm_base_wpn_row_t wpn;  // shield bash (shields only)
};

// Wondrous item or book row (kind E).
struct itm_base_e_row_t {
    int32_t id;                   // template id
    const char* key;              // key
    int32_t t;                    // item type
    double wt;                    // weight
    int32_t tier;                 // tier
    int32_t rare;                 // rarity
    std::array<int32_t, 4> bes;   // built-in effects
};

// Ammunition, plain item or thrown consumable row (kinds M, P and T).
struct itm_base_p_row_t {
    int32_t id;              // template id
    const char* key;         // key
    char kind;               // 'M', 'P' or 'T'
    int32_t t;               // item type
    int32_t sub;             // group
    double cost;             // price
    double wt;               // weight
    uint32_t mat;            // material kinds (kind M)
    itm_base_wpn_row_t wpn;  // weapon record (kind T)
};

// Trade goods row (kind G).
struct itm_base_g_row_t {
    int32_t id;                     // template id
    const char* key;                // key
    double cost;                    // price
    double wt;                      // weight
    std::array<int32_t, 3> goods;   // progress threshold, market tier, site value
};

// The row tables.
std::span<const itm_base_w_row_t> itm_base_w_rows();
std::span<const itm_base_a_row_t> itm_base_a_rows();
std::span<const itm_base_e_row_t> itm_base_e_rows();
std::span<const itm_base_p_row_t> itm_base_p_rows();
std::span<const itm_base_g_row_t> itm_base_g_rows();
