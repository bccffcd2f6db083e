#include "battle/loop/btl_hooks.h"

btl_hooks_t& btl_hooks()
{
    static btl_hooks_t h;
    return h;
}
