// Over every bundled monster, power and item: the names, links, faces, tooltips, power names and
// item lines built from them are well formed for the mark-up engine, and every tooltip they name is
// a well-formed id (a live unit for "&u:" and "&lv:") or a text that is itself well formed.
#include <gtest/gtest.h>

#include <string>

#include "app/mtxt_check.h"
#include "base/live_objs.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "support/hook_census_gen.h"
#include "units/ui/u_itm_line.h"
#include "units/u_names_bundled_fixture.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

namespace {

// Tooltip id: the families "$", "#" and "@" take a key of letters, digits and "_"; "&" a kind, ":"
// and an address (a live unit for "u" and "lv"); anything else is a text, itself well formed.
std::string tip_fault(const Str& id, int depth = 0)
{
    const std::u16string_view v = id.view();
    if (v.empty()) return "empty tooltip";
    auto word = [](std::u16string_view w) {
        if (w.empty()) return false;
        for (char16_t c : w)
            if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
                return false;
        return true;
    };
    if (v[0] == u'$' || v[0] == u'#' || v[0] == u'@') return word(v.substr(1)) ? "" : "bad key in " + u8(id);
    if (v[0] == u'&') {
        const size_t colon = v.find(u':');
        if (colon == std::u16string_view::npos || !word(v.substr(1, colon - 1))) return "bad link kind in " + u8(id);
        const std::u16string_view kind = v.substr(1, colon - 1);
        if ((kind == u"u" || kind == u"lv") && live_find_link(v, v.substr(0, colon + 1), live_unit) == nullptr)
            return "no live unit behind " + u8(id);
        return "";
    }
    if (depth > 2) return "tooltip nested too deep";
    const mtxt_check_t c = mtxt_check(id);
    if (!c.ok) return "tooltip text: " + c.why;
    for (const Str& t : c.tips)
        if (std::string f = tip_fault(t, depth + 1); !f.empty()) return f;
    return "";
}

// Checks one built text: well formed, every tooltip well formed.
void check(const Str& text, const std::string& what)
{
    const mtxt_check_t c = mtxt_check(text);
    EXPECT_TRUE(c.ok) << what << ": " << c.why << " in " << u8(text);
    for (const Str& t : c.tips) {
        const std::string f = tip_fault(t);
        EXPECT_TRUE(f.empty()) << what << ": " << f;
    }
}

using UNamesBundledTest = UNamesBundledFixture;

TEST_F(UNamesBundledTest, EveryMonsterPowerAndItemBuildsWellFormedTexts)
{
    ASSERT_FALSE(mon_ids.empty());
    unit_t pc;
    pc.name = Str(u"Ada");
    pc.kind = 2;
    pc.btl.bflags = 1;
    for (int32_t m : mon_ids) {
        std::unique_ptr<unit_t> u = unit_t::from_mon(m, 2);
        ASSERT_NE(u, nullptr);
        u->btl.sum.summoner = &pc;
        for (uint32_t known : {0u, 1u}) {
            u->btl.bflags = known;
            const std::string what = "monster " + std::to_string(m) + (known ? " known" : " unknown");
            check(mk_u_name(*u, un_bold | un_lv | un_kind), what);
            check(mk_u_link_lv(*u), what);
            check(mk_u_tip_conds(u.get(), ut_conds), what);
            check(mk_u_face(*u, 48, uf_la_bot, Str(u"Title"), Str(u"da=f")), what);
            check(mk_u_face_fl(*u, 0), what);
            check(mk_u_name_desc(*u, 5), what);
            Str icons;
            mk_u_size_icons(*u, icons, true);
            check(icons, what);
            check(mk_urank(u->rank, ur_blank), what);
            check(mk_u_sub_tps(u->sub_tps_of()), what);
            check(mk_u_tp(u->creature_tp()), what);
        }
    }
    int32_t pwrs = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (pwr_by_id(id).id != id) continue;
        ++pwrs;
        check(mk_pwr_name(id, pn_full | pn_link | pn_cls_icos | pn_suffix), "power " + std::to_string(id));
    }
    EXPECT_GT(pwrs, 0);
    const auto& ids = itm_derived().all_ids;
    ASSERT_FALSE(ids.empty());
    for (int32_t id : ids) {
        itm2_t it;
        it.set(id, 3);
        const std::string what = "item " + std::to_string(id);
        for (uint32_t f : {0u, il_cnt | il_lock | il_buy | il_weight | il_sell | il_value, il_cnt_many | 0x400u,
                           il_indent | il_no_link})
            check(mk_itm_line(it, f, &pc), what);
        check(mk_itm_icon(it, 48, Str(u" la=b uh"), 0, 17, 0xFFF8F8EE), what);
        check(mk_itm_tpl_line(id, 0x200), what);
        check(mk_itm_slot_icon(it, 3, 0xFFFFFFFF), what);
        check(mk_itm_owners(it), what);
        check(mk_itm_atk_bns(it), what);
        check(mk_itm_dmg_bns(it, true), what);
    }
}

}  // namespace
