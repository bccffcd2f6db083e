/*
 * Formats a critical hit: faces 2 and mult 2 give "10%/x2" or "19-20/x2".
 */
#include "sheets/rule_texts.h"

#include "sheets/sheet_opts.h"

Str mk_crit(int32_t faces, int32_t mult)
{
    if (!show_dnd_ch) return str_fmt(u"%d%%/x%d", faces * 5, mult);
    if (faces < 2) return str_fmt(u"x%d", mult);
    return str_fmt(u"%d-20/x%d", 21 - faces, mult);
}
