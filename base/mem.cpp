#include "base/mem.h"

#include <cstdlib>

namespace {
// Attempts in all: the first one and 100 retries.
constexpr int k_attempts = 101;
}  // namespace

void* mem_alloc(size_t bytes) {
    for (int i = 0; i < k_attempts; ++i)
        if (void* p = std::malloc(bytes)) return p;
    return nullptr;
}

void* mem_realloc(void* p, size_t bytes) {
    for (int i = 0; i < k_attempts; ++i)
        if (void* q = std::realloc(p, bytes)) return q;
    return nullptr;
}
