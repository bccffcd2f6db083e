// Program entry: binds the toolkit and the game into the frame, then runs the program's main.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "app/startup.h"
#include "game_startup.h"

namespace {

// Heap set-up for the start: the start touches tens of megabytes of fresh memory (decoded pictures,
// their textures, the canvas, the scripts' tables), one page fault per 4 KB page, and on a virtual
// machine each fault costs far more than the work done in the page (half of the start went there).
// Blocks up to 32 MB come from one heap that keeps what is freed, so that a picture's pixels freed
// once its texture is made serve the next large block; the heap grows in steps of 64 MB, and its
// first step asks for huge pages, one fault per 2 MB.
void heap_prepare()
{
    constexpr int mb = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, 32 * mb);
    mallopt(M_TRIM_THRESHOLD, 128 * mb);
    mallopt(M_TOP_PAD, 64 * mb);
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    void* volatile grow = std::malloc(mb);  // volatile: the compiler may not drop the pair
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    std::free(grow);
    constexpr uintptr_t huge = 2 * mb;
    const uintptr_t lo = (before + huge - 1) & ~(huge - 1);
    if (before != uintptr_t(-1) && after > lo)
        madvise(reinterpret_cast<void*>(lo), after - lo, MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char* argv[])
{
    heap_prepare();
    bind_toolkit();
    bind_game_startup();
    return SDL_main(argc, argv);
}
