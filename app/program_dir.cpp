/*
 * Prefixes a file name with the graphics folder.
 */
#include "app/program_dir.h"

#include "base/path.h"

Str gfx_abs_path(const char16_t* name)
{
    // No separator is added between folder and name.
    Str out = gfx_abs_dir();
    out.append(name);
    return out;
}
