// The scripted quests' rows of the quest and job log, and the targets the jobs' map marks add.
#include <cstdint>

#include "app/tex.h"
#include "base/str_fmt.h"
#include "gui/lv.h"
#include "story/qst.h"

void qst_log_fill(lv_t& l)
{
    for (int32_t id : qst_st().my)
        l.add_item(str_fmt(u"<c=y f=b++>%s</c>", qst_get(id).n), Str(), texture_if_exists(Str(u"ico/qst_main")), 0, id,
                   nullptr, nullptr);
}

void qst_targets(std::vector<int32_t>& sites, std::vector<pt_t>& cells)
{
    for (int32_t id : qst_st().my) {
        const qst_t& q = qst_get(id);
        if (q.state == qs_done)
            continue;
        const qst_stage_t& s = qst_cur_stage(q);
        sites.insert(sites.end(), s.ref_sites.begin(), s.ref_sites.end());
        // A delivery shows its site once everything else is gathered.
        bool others = true;
        for (const qst_chk_t& c : s.chks)
            if (c.kind != qck_send_to && !qst_chk_holds(c))
                others = false;
        for (const qst_chk_t& c : s.chks) {
            switch (c.kind) {
            case qck_dst_site: sites.push_back(c.value); break;
            case qck_clr_site:
                if (!qst_chk_holds(c))
                    sites.push_back(c.value);
                break;
            case qck_send_to:
                if (others)
                    sites.push_back(c.value);
                break;
            case qck_dst_sites:
                // Entry 0 is the true destination; the others are marked off as they are seen.
                for (size_t i = 0; i < c.list.size(); ++i)
                    if (i == 0 || i >= 32 || !(uint32_t(c.count) & (1u << i)))
                        sites.push_back(c.list[i]);
                break;
            case qck_dst_pt: cells.push_back(c.pt); break;
            default: break;
            }
        }
    }
}
