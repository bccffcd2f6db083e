// Alignments: the records of "u_alns", with the mask that says whether two alignments agree.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text_rec.h"

// Unit alignment: an alignment record; a group alignment stands for several single ones.
class u_aln_t : public text_t {
public:
    std::vector<int32_t> ns;  // numbers: the alignments this one stands for
    uint32_t mask = 0;        // bit n set for every n of ns
};

// Alignment ids: 1 to 20 are valid (20: any alignment).
inline constexpr int32_t aln_id_min = 1;
inline constexpr int32_t aln_id_max = 20;

// Load unit alignments: reads "u_alns" into the table (entries without "k" are skipped).
void load_u_alns();
// Unit alignment by id: the record of 1..20; a shared empty record (mask 0) otherwise.
const u_aln_t& u_aln_by_id(int32_t id);
// Alignments agree: false when a is 0, else whether the masks of a and b share a bit.
bool alns_agree(int32_t a, int32_t b);
// Alignment mask: bit n for every n of ns; n outside 0..31 is skipped and reported for record id.
uint32_t aln_mask(const std::vector<int32_t>& ns, int32_t id);
// Alignments reset: empties the table (tests).
void alns_reset();
