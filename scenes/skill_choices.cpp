/*
 * Keeps the single hook set, empty until story code fills it.
 */
#include "scenes/skill_choices.h"

x_skl_hooks_t& x_skl_hooks()
{
    static x_skl_hooks_t hooks;
    return hooks;
}
