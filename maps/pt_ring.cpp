/*
 * Copies a run of ring points into a list, taking indices modulo the ring's length, so a wrapped
 * count above that length goes round again.
 */
#include "maps/pt_ring.h"

#include <cstddef>

void pt_ring_copy(const std::vector<pt_t>& ring, std::vector<pt_t>& dst, int32_t start, int32_t count, int32_t pos,
                  bool wrap)
{
    const int64_t n = int64_t(ring.size());
    if (n == 0 || start < 0 || start >= n || count <= 0)
        return;
    // Gathered apart first, so dst may even be the ring itself.
    std::vector<pt_t> run;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t k = start + i;
        if (k >= n && !wrap)
            break;
        run.push_back(ring[std::size_t(k % n)]);
    }
    const std::size_t at = pos < 0 || std::size_t(pos) > dst.size() ? dst.size() : std::size_t(pos);
    dst.insert(dst.begin() + std::ptrdiff_t(at), run.begin(), run.end());
}
