// Skill texts of the sheets and the prices of the skill services.
#include "sheets/skl_txt.h"

#include "base/snippet.h"
#include "base/str_fmt.h"
#include "rules/lv_cost.h"
#include "rules/skl.h"
#include "units/make/u_names.h"
#include "units/party/u_pty_skl.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

Str mk_skl_usr_ico(int32_t place)
{
    // Every place but 0 shares one icon and name, so places 1 and 3 both give skl_usr_1.
    const int32_t n = place == 0 ? 0 : 1;
    return str_fmt(u"<ico=ico/skl_usr_%d> <c=ty b>%s</c>", n, get_text(n == 0 ? u"s_skl_usr" : u"s_skl_adr").n);
}

Str mk_skl_usrs(int32_t skl)
{
    const std::vector<unit_t*> users = pty_skl_users(skl, false);
    Str out;
    // Each tooltip key carries the unit's address and the skill id, so the text is valid only as
    // long as those units live.
    for (const unit_t* u : users)
        out.append(mk_u_face_fl(*u, mk_sz_32, Str(), Str(), str_fmt(u"&skl_usr:%p:%d", static_cast<const void*>(u), skl)));
    // Counting on from the users gives 2 empty faces for 2 users in 4 places, and none when the
    // users fill or exceed the places.
    for (size_t i = users.size(); i < static_cast<size_t>(pty_skl_places(skl)); ++i)
        out.append(mk_free_face(32));
    return out;
}

Str skl_usr_tip(const unit_t& u, int32_t skl)
{
    // A hired follower is told by its own line: it has no sheet of its own to summarise.
    Str out;
    if (const auto& fol = u_names_hooks().npc_name) out = fol(u);
    if (out.empty()) out = mk_u_tip(&u);
    out.append_fmt(u"\n\n<hb><ico=%s> <c=ty>%s</c></hb>", skl_ico_path(skl), skl_get(skl).n);
    Str brk;
    u_skl_txt(u, skl, brk, true);
    out.append(brk);
    // A negative index means the member is not among the users, and the tooltip then ends after
    // the breakdown.
    if (const int32_t place = pty_skl_user_idx(u, skl); place >= 0) {
        out.append(u"<hr>");
        out.append(mk_skl_usr_ico(place));
    }
    return out;
}

Str u_skls_txt(const unit_t& u, int32_t flags, int32_t* count)
{
    Str out;
    int32_t lines = 0;
    int32_t shown_major = 0;  // the group of the last unranked sub-skill shown (0: none)
    for (int32_t id : u_skl_ids(u, flags)) {
        const skl_t& s = skl_get(id);
        const bool unranked = s.major != 0 && !(s.flags & skl_f_learned) && u_skl_rks(u, id) == 0;
        const char16_t* suffix = u"";
        if (unranked) {
            // Only the last group shown is remembered, so this relies on the ids of a group's
            // unranked sub-skills following one another. With three of them in a row, the first
            // gets a line with "..." and the other two are skipped; ranked ones always get their
            // own line.
            if (s.major == shown_major)
                continue;
            shown_major = s.major;
            suffix = u"...";
        }
        out.append(mk_skl_link_c(id, 0, &u, 16, 200, 0));
        out.append(suffix);
        out.append(u" <r>");
        out.append(mk_u_skl_link(u, id, flags));
        out.append(u"</r>\n");
        ++lines;
    }
    // Each line ends in a newline; the last is cut off so that the text has no blank line at its
    // end. An empty text has nothing to cut.
    if (!out.empty())
        out.erase(out.len() - 1, 1);
    if (count)
        *count = lines;
    return out;
}

int64_t skl_teach_price(int64_t members) { return members > 0 ? members * skl_teach_gold : 0; }

// Widened before multiplying, since 2147483647 x 50 overflows 32 bits. The division drops the
// fraction: a level price of 25 gives 1250 / 100 = 12.
int64_t skl_retrain_of_price(int32_t lv_price) { return int64_t{lv_price} * 50 / 100; }

int64_t skl_retrain_price(int32_t lv) { return skl_retrain_of_price(level_cost2(lv)); }

// Each price is rounded down before it is added, so two members with a level price of 25 pay 24,
// not 25. An empty list costs 0.
int64_t skl_retrain_sum(std::span<const int32_t> lvs)
{
    int64_t sum = 0;
    for (int32_t lv : lvs)
        sum += skl_retrain_price(lv);
    return sum;
}
