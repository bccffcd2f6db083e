// Natural weapon entries parsed from the Lua pair lists.
#include "rules/nwpn.h"

std::function<nwpn_tpl_t(int32_t itm)>& nwpn_tpl_hook()
{
    static std::function<nwpn_tpl_t(int32_t)> hook;
    return hook;
}

void nwpns_parse(const std::vector<int32_t>& pairs, std::vector<nwpn_t>& out, int32_t base_flags)
{
    std::vector<int32_t> v = pairs;
    if (v.size() % 2) v.push_back(0);
    const size_t count = v.size() / 2;
    const auto& tpl = nwpn_tpl_hook();
    for (size_t i = 0; i < count; ++i) {
        nwpn_t e;
        e.itm = v[2 * i];
        if (e.itm < 1 || e.itm > 25) e.itm = 2;
        e.idx = static_cast<int32_t>(i);
        nwpn_tpl_t def = tpl ? tpl(e.itm) : nwpn_tpl_t{};
        e.n = def.n > 0 ? def.n : 1;
        e.flags = base_flags;
        int32_t packed = v[2 * i + 1];
        if (packed > 99999) {
            e.flags |= nwf_second;
            packed %= 100000;
        }
        if (packed >= 1000) {
            e.n = packed / 1000;
            e.dice = packed % 1000;
        } else {
            e.dice = packed;
        }
        if (e.dice <= 0)
            e.dice = def.dice;
        else
            e.flags |= nwf_dice;
        // Decided on the final count, so that an explicit count of 2 is not marked as one attack.
        if (count == 1 && e.n == 1) e.flags |= nwf_only;
        out.push_back(e);
    }
}
