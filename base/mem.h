// Raw memory of the string classes: malloc and realloc that retry when the heap refuses.
#pragma once

#include <cstddef>

// Memory allocate: malloc, tried up to 101 times in all; null when every attempt failed.
void* mem_alloc(size_t bytes);
// Memory reallocate: realloc with the same retries; null when all fail (the old block stays valid).
void* mem_realloc(void* p, size_t bytes);
