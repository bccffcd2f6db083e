// Prints a table of tooltip ids over the bundled data and what each resolves to: records in their
// presentations, text keys, the funds summary, records by key, embedded ids, live unit ids, and ids
// that resolve to nothing (a destroyed unit, a made-up address).
//
//   build/tip_trace [program folder (default: build/game)]
#include <cstdio>
#include <memory>
#include <string>

#include "base/debug_out.h"
#include "base/utf.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/rules_bind.h"
#include "sheets/tip_resolve.h"
#include "tests/support/bundled_unit_rules.h"
#include "tools/trace_texts.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

namespace tip_trace {

// One row: the id, then its resolution (or "(nothing)").
void row(const Str& id)
{
    const Str out = tip_resolve_new(id);
    std::string s = utf8_from_wcs(out.view());
    for (size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at)) s.replace(at, 1, "\\n");
    for (size_t at = s.find('\t'); at != std::string::npos; at = s.find('\t', at)) s.replace(at, 1, "\\t");
    std::printf("%-34s | %s\n", utf8_from_wcs(id.view()).c_str(), s.empty() ? "(nothing)" : s.c_str());
}

}  // namespace tip_trace

int main(int argc, char** argv)
{
    using namespace tip_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok()) return 1;
    debug_sink_set([](std::u16string_view) {});
    rules_bind();
    bundled_unit_rules_load();
    load_conds();
    tip_hook_install();
    for (const char16_t* id :
         {u"#cond_5", u"#cond_5_nd", u"#cond_5_ind", u"#cond_5_bnd", u"#cond_5_in0", u"#cond_5_td", u"#abi_2_ind",
          u"#def_1_nb", u"#imx_2_nd", u"#race_ed_2_3", u"#race_ed_16_3", u"#fami_3_in0", u"#cls_1_inb",
          u"#cond_99999999999", u"#abc", u"#abc_", u"#abc_-3", u"$s_cfg_nd", u"$s_cfg_in0", u"$gp2", u"@hr:s_cfg",
          u"@cond_slow_nd", u"^see ^#cond_5_n here", u"^a^^b", u"^x^", u"plain text"})
        row(Str(id));
    auto u = unit_t::from_mon(mon_ids.empty() ? 1 : mon_ids.front(), 2);
    const void* p = u.get();
    for (const char16_t* f : {u"&u:%p", u"&u_ac:%p", u"&u_spd:%p", u"&u_mov_f:%p", u"&u_langs:%p", u"&u_bab:%p",
                              u"&u_def:%p:3", u"&u_def:%p", u"&u_pwr_uds:%p:1617", u"&u_abis:%p", u"&itm:%p"})
        row(str_fmt(f, p));
    row(pwr_link_id(pwr_by_id(1)));
    const Str gone = str_fmt(u"&u_ac:%p", p);
    u.reset();
    std::printf("(the unit is destroyed)\n");
    row(gone);
    row(Str(u"&u:0x1234"));
    bundled_unit_rules_reset();
    conds_reset();
    return 0;
}
