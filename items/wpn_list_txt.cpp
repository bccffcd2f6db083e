/*
 * Walks the built-in weapon rows in table order, either to gather their ids or to join the names
 * of those that match a category and group into one comma-separated text.
 */
#include "items/wpn_list_txt.h"

#include "base/text_rec.h"
#include "items/itm.h"
#include "items/itm_base_tbl.h"

std::vector<int32_t> wpn_tpl_ids()
{
    std::vector<int32_t> ids;
    for (const itm_base_w_row_t& r : itm_base_w_rows()) ids.push_back(r.id);
    return ids;
}

Str mk_wpn_list_txt(int32_t kind, int32_t cat, int32_t grp)
{
    Str s;
    if (kind != 1) return s;
    for (const itm_base_w_row_t& r : itm_base_w_rows()) {
        if ((cat != 0 && r.wpn.prof != cat) || (grp != 0 && r.sub != grp)) continue;
        if (!s.empty()) s.append(u", ");
        s.append(item_template(r.id).n);
    }
    if (s.empty()) s = get_text(u"s_none").n;
    s.append(u". ");
    return s;
}
