/*
 * Keeps one hooks record, built on first call and shared by reference.
 */
#include "scenes/x_skl.h"

x_skl_hooks_t& x_skl_hooks()
{
    static x_skl_hooks_t hooks;
    return hooks;
}
