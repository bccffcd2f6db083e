#include "rules/enc_scripted.h"

#include <array>

#include "base/text_rec.h"

namespace enc_scripted {

// A group of a scripted encounter: monster id and count.
struct grp_t {
    int32_t mon;
    int32_t count;
};

// A scripted encounter's row: key, whether its level is fixed at 1, map template and flags, groups.
struct row_t {
    const char* key;
    bool lv1;
    int32_t tpl;
    int32_t flags;
    std::array<grp_t, 3> grps;  // a count of 0 ends the list
    bool boss;
};

constexpr std::array<row_t, 5> rows = {{
    {enc_key_story1, true, 1110, 32, {{{22, 2}, {0, 0}, {0, 0}}}, false},
    {enc_key_spikes, true, 1130, 32, {{{21, 1}, {22, 1}, {24, 1}}}, false},
    {enc_key_story2, false, 1120, 32, {{{93, 1}, {92, 2}, {96, 2}}}, false},
    {enc_key_banker, false, 1220, 64, {{{94, 1}, {93, 2}, {97, 2}}}, true},
    {enc_key_test, false, 1130, 16, {{{21, 1}, {22, 1}, {24, 2}}}, false},
}};

}  // namespace enc_scripted

bool enc_fill_scripted(enc_spec_t& spec, btl_map_req_t& req, const StrA& key, int32_t lv, int32_t pty_sz)
{
    for (const enc_scripted::row_t& r : enc_scripted::rows) {
        if (!(key == r.key))
            continue;
        spec.reset();
        spec.key = key;
        spec.lv = r.lv1 ? 1 : lv;
        spec.pty_sz = pty_sz;
        btl_map_req_init(req, r.tpl, r.flags);
        for (const enc_scripted::grp_t& g : r.grps)
            if (g.count > 0)
                spec.add_grp(g.mon, spec.lv, g.count);
        if (r.boss) {
            spec.pre_text = txt_by_key(u"banker_boss_pre_msg");
            spec.flags |= 1u;
        }
        return true;
    }
    return false;
}
