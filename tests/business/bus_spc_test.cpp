// A business's specialists over the bundled skills and business types: who is a candidate and
// in which group, the specialist state of each case, the block of the information text, the
// dialog's rows, its ticks against the slots and what confirming, declining or lacking gold does;
// the hiring fees by size; the skills offered for hire at a site within and across months.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "business/bus.h"
#include "business/bus_opts.h"
#include "business/bus_specialists.h"
#include "business/bus_ui.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace bus_spc_test {

// Bundled types: a market stall (small; shopkeeping, then persuade and sense motive), an inn
// (medium; innkeeping, then cooking and persuade), a trading house (large; shopkeeping, then the
// knowledge group, bluff and persuade).
constexpr int32_t tp_stall = 11, tp_inn = 13, tp_house = 16;
// The inn names skl_inn as its business skill and skl_cook and skl_persuade among its other
// skills. skl_porter is named by none of the three types, so a porter stands for the follower whom
// no level makes a candidate. skl_know_hist is matched through its group, not by its own number.
constexpr int32_t skl_shop = 3050, skl_inn = 3051, skl_cook = 3033, skl_persuade = 17, skl_porter = 3030,
                  skl_know_hist = 31;

// Followers, sites, businesses, gold, clock and settings are global, so the fixture empties or
// saves them around each test. A test builds its case with put, add_bus and add_site, then calls
// the rule directly or drives the dialog through run_dlg.
class BusSpc : public ScriptShowKit {
protected:
    // The base fixture goes first, then the bundled rules, then the business types. The world is
    // set to generated because a fixed world answers the hire question from its own list, and
    // bus_cfg is zeroed so that no confirmation box opens unless a test sets 0x80.
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        load_business_types();
        plyr_pty().clear();
        plyr_pty().gold = 1000;
        npcs_reset();
        npc_tbl_clear();
        sites_clear();
        buss.clear();
        last_keep = last_bus_id;
        adv2_keep = world_kind;
        world_kind = wk_generated;
        cfg_keep = bus_cfg;
        bus_cfg = 0;
        day_keep = game_day;
        npcs_bar_dirty = 0;
        town_npcs_dirty = 0;
    }
    // Undoes SetUp, with the base fixture last. The layout hook is dropped first because the one
    // run_dlg installs holds references to that call's locals and must not run once they are gone.
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        buss.clear();
        last_bus_id = last_keep;
        bus_list_dirty = false;
        bus_db() = bus_db_t{};
        npcs_reset();
        npcs_del_units();
        npc_tbl_clear();
        sites_clear();
        plyr_pty().clear();
        ani_mgr().clear();
        game_day = day_keep;
        bus_cfg = cfg_keep;
        world_kind = world_kind_t(adv2_keep);
        npcs_bar_dirty = 0;
        town_npcs_dirty = 0;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }

    // A professional follower with a skill and level, and its home site (0 none).
    static int32_t put(int32_t skl, int32_t lv, int32_t src = 0)
    {
        // Ids start at 1 after npc_tbl_clear and double as the index into npc_tbl, so slot 0 stays
        // unused and the table needs id + 1 entries. The resize may move the records, so a
        // reference into the table must not be held across a call.
        const int32_t id = ++last_npc_id;
        npc_tbl.resize(size_t(id) + 1);
        npc_rec_t& f = npc_tbl[size_t(id)];
        f.id = id;
        f.cls = npc_cls_prof;
        f.skl = skl;
        f.lv = lv;
        f.src = src;
        f.race = 1;  // drawn already: no build from the seed
        f.seed = id * 7919;
        f.name = str_fmt(u"Fol%d", id);
        return id;
    }
    static bus_t& add_bus(int32_t t, int32_t ups, int32_t flags = 0)
    {
        // The points in ups decide how many specialist slots the business has, and a closed flag
        // takes them away whatever the points. The size stays unset, so the type's own size
        // applies.
        bus_t& b = bus_new();
        b.t = t;
        b.ups = ups;
        b.flags = flags;
        return b;
    }
    // A site of a type and town size; current when asked.
    static wsite_t* add_site(int32_t type, int32_t size, bool current)
    {
        // Sites are placed four columns apart by the number that already exist, at x = 3, 7, 11
        // and so on, so no two share a cell. The size is then written over whatever site_create
        // chose.
        wsite_t* s = site_create({3 + int32_t(sites_all().size()) * 4, 3}, type, 0, Str(u"Town"));
        s->town_size = size;
        if (current)
            site_set_current(s);
        return s;
    }

    // Runs the specialists dialog with a script per frame for the check list and one for any
    // other box (the confirmation); a box that never ends is closed.
    bool run_dlg(bus_t& b, const std::function<void(chks_dlg_t&, int)>& on_list,
                 const std::function<void(wnd_t*)>& on_other)
    {
        // The dialog call blocks until its box closes, so the script has to act from the layout
        // hook while the box is up. frames counts hook calls with a box on top, whereas step
        // counts only those with the check list on top, so a confirmation box does not use up a
        // step of the list script.
        int frames = 0, step = 0;
        app_hooks().layout = [&] {
            wnd_t* top = modal_top();
            if (!top)
                return;
            // A script that never closes its box would hang the run. After 300 frames whatever is
            // on top is cancelled, and each box that follows is cancelled too.
            if (++frames > 300) {
                end_modal(modal_cancel);
                return;
            }
            if (auto* d = dynamic_cast<chks_dlg_t*>(top))
                on_list(*d, step++);
            else if (on_other)
                on_other(top);
            else
                end_modal(modal_cancel);
        };
        // Returns only after the last box has closed. The hook is cleared straight afterwards
        // because its lambda refers to frames, step and both scripts on this stack frame.
        const bool r = bus_spcs_dlg_run(b);
        app_hooks().layout = nullptr;
        return r;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // hook assignments made in between.
    hook_state_guard_t hooks;
    int adv2_keep = 0;
    int32_t cfg_keep = 0, day_keep = 0, last_keep = 0;
};

std::string u8s(const Str& s) { return u8(s); }

// Moves on by one character after a hit, so overlapping matches would count separately. The pieces
// searched for here begin with "<" or "ico/" and cannot overlap themselves, so the result is the
// plain number of occurrences.
size_t count_of(const std::string& s, const std::string& piece)
{
    size_t n = 0;
    for (size_t p = s.find(piece); p != std::string::npos; p = s.find(piece, p + 1))
        ++n;
    return n;
}

bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// ---- Candidates and states ----

TEST_F(BusSpc, CandidatesComeFromTheListsInOrderOnceEachByGroup)
{
    wsite_t* town = add_site(2, 4, true);
    // Five points give the inn one in-skill slot and two others, yet it is handed one in-skill and
    // three other specialists below. The split has to list them regardless of the slots.
    bus_t& b = add_bus(tp_inn, 5);
    const int32_t a = put(skl_inn, 5), bb = put(skl_cook, 5), c = put(skl_porter, 5);
    // 9999 names no follower (a damaged save): it counts as an other specialist and shows.
    b.spcs = {a, bb, c, 9999};
    // Each follower covers one case: d and g are good in-skill candidates, e and f good other
    // ones, h falls one level short of the minimum of 5, and the porter has a high level in a
    // skill the inn does not name.
    const int32_t d = put(skl_inn, 9), e = put(skl_persuade, 5), f = put(skl_cook, 6), g = put(skl_inn, 5),
                  h = put(skl_inn, 4), porter = put(skl_porter, 9);
    // The same follower twice, and a specialist also in a list (a damaged save): one place each.
    npcs = {d, e, a, porter};
    // d is in the hired list as well, so it must keep its earlier place there and not appear again
    // after f or e.
    bk_npcs = {f, d};
    town->npcs = {g, h};
    std::vector<int32_t> in_s, oth_s, in_c, oth_c;
    bus_spc_split(b, in_s, oth_s, in_c, oth_c);
    EXPECT_EQ(in_s, (std::vector<int32_t>{a}));
    EXPECT_EQ(oth_s, (std::vector<int32_t>{bb, c, 9999})) << "a specialist outside the business skill is an other one";
    EXPECT_EQ(count_of(u8s(bus_spcs_text(b)), "<ico16="), 5u) << "four specialists and the skill's icon";
    EXPECT_EQ(in_c, (std::vector<int32_t>{d, g})) << "hired, then reserve, then the site; level 4 never";
    EXPECT_EQ(oth_c, (std::vector<int32_t>{e, f})) << "a skill the type does not name is no candidate";

    // Without a current site its followers are nobody's candidates.
    site_set_current(nullptr);
    // The four vectors go in still filled from the first call. Getting {d} and not {d, g, d} shows
    // that the split empties them before it adds anything.
    bus_spc_split(b, in_s, oth_s, in_c, oth_c);
    EXPECT_EQ(in_c, (std::vector<int32_t>{d}));

    // A group among the type's skills stands for its members; the business skill is in-skill.
    bus_t& house = add_bus(tp_house, 5);
    const int32_t hist = put(skl_know_hist, 5), shop = put(skl_shop, 5);
    // bk_npcs still holds the cook and the innkeeper from above. Neither may turn up in the
    // results below, since the trading house names neither of their skills.
    npcs = {hist, shop};
    bus_spc_split(house, in_s, oth_s, in_c, oth_c);
    EXPECT_EQ(in_c, (std::vector<int32_t>{shop}));
    EXPECT_EQ(oth_c, (std::vector<int32_t>{hist}));
}

// A follower of a case: its skill, level and where it is (b the business, h hired, r reserve,
// s the current site).
struct npc_t {
    int32_t skl, lv;
    char where;
};
struct state_row_t {
    const char* what;
    int32_t ups, flags;
    std::vector<npc_t> fols;
    // As the rows below show: 1 no slots, 2 slots filled and nobody better, 3 a filled slot with a
    // better candidate, 4 a free slot without a candidate for it, 5 a free slot with one. State 3
    // wins over 4: a better innkeeper is reported even while the other slots are free.
    int32_t state;
};

// Levels 5, 6, 9 and 10 have the values 14, 15, 18 and 20. So a persuader of level 6 beats one of
// level 5 by 15 to 14, while an innkeeper of level 9 does not beat one of level 10. An equal value
// is no improvement.
TEST_F(BusSpc, StatesInTheirOrder)
{
    // The inn: one in-skill slot from 5 points, two from 20; twice that for the other skills.
    // Values of professionals: level + level / 5 + 8.
    const state_row_t rows[] = {
        {"4 upgrade points: no slots", 4, 0, {{skl_inn, 10, 'h'}}, 1},
        {"closed: no slots", 25, bus_f_brk, {{skl_inn, 10, 'h'}}, 1},
        {"a free in-skill slot and an in-skill candidate", 5, 0, {{skl_inn, 5, 'h'}}, 5},
        {"level 4 (rank 7) is no candidate", 5, 0, {{skl_inn, 4, 'h'}}, 4},
        {"a free other slot and an other candidate in reserve", 5, 0, {{skl_inn, 5, 'b'}, {skl_cook, 5, 'r'}}, 5},
        {"a candidate at the current site", 5, 0, {{skl_inn, 5, 's'}}, 5},
        {"a skill the type does not name", 5, 0, {{skl_porter, 9, 'h'}}, 4},
        {"in-skill slot full, a better in-skill candidate", 5, 0, {{skl_inn, 5, 'b'}, {skl_inn, 10, 'h'}}, 3},
        {"in-skill slot full, an equal candidate, other slots free", 5, 0, {{skl_inn, 5, 'b'}, {skl_inn, 5, 'h'}}, 4},
        {"two in-skill slots from 20 points", 20, 0, {{skl_inn, 5, 'b'}, {skl_inn, 5, 'h'}}, 5},
        {"every slot filled, no candidate", 5, 0, {{skl_inn, 5, 'b'}, {skl_cook, 5, 'b'}, {skl_persuade, 5, 'b'}}, 2},
        {"every slot filled, a better other candidate",
         5,
         0,
         {{skl_inn, 5, 'b'}, {skl_cook, 5, 'b'}, {skl_persuade, 5, 'b'}, {skl_persuade, 6, 'h'}},
         3},
        {"every slot filled, only weaker or equal candidates",
         5,
         0,
         {{skl_inn, 10, 'b'}, {skl_cook, 5, 'b'}, {skl_persuade, 5, 'b'}, {skl_inn, 9, 'h'}, {skl_cook, 5, 'r'}},
         2},
    };
    // The lists are global, so a follower or site left over from one row would be a candidate in
    // the next. The clearing repeats that of SetUp.
    for (const state_row_t& r : rows) {
        SCOPED_TRACE(r.what);
        npcs_reset();
        npc_tbl_clear();
        sites_clear();
        buss.clear();
        wsite_t* town = add_site(2, 4, true);
        bus_t& b = add_bus(tp_inn, r.ups, r.flags);
        for (const npc_t& f : r.fols) {
            const int32_t id = put(f.skl, f.lv);
            // Any letter other than b, h and r falls through to the current site's list.
            std::vector<int32_t>& l = f.where == 'b' ? b.spcs : f.where == 'h' ? npcs : f.where == 'r' ? bk_npcs : town->npcs;
            l.push_back(id);
        }
        EXPECT_EQ(bus_spc_state(b), r.state);
    }
}

// ---- Texts ----

TEST_F(BusSpc, BlockLinesShowSpecialistsThenAddOrVacantPerFreeSlot)
{
    struct row_t {
        const char* what;
        int32_t ups;
        std::vector<npc_t> fols;
        // For each skill group the add icons number the smaller of free slots and candidates, and
        // the vacant icons are the free slots left over. With 20 points there are two in-skill and
        // four other slots, so one candidate in each group gives 1 + 1 and 1 + 3.
        size_t add1, vac1, add2, vac2, no;  // icons on the first line, the second, and no-slot icons
        const char* piece2;                 // a piece of the second line
    };
    const row_t rows[] = {
        {"4 upgrade points", 4, {{skl_inn, 5, 'h'}}, 0, 0, 0, 0, 1, "</c><b><ico=ico/_s_0_no"},
        {"one slot, two candidates; one other present, one other slot free",
         5,
         {{skl_inn, 5, 'h'}, {skl_inn, 6, 'h'}, {skl_cook, 5, 'b'}},
         1, 0, 0, 1, 0, ">14 <ico=ico/pc_vac"},  // cooking at level 5: 5 + 1 + 8
        {"two slots, one candidate; four other slots, one candidate", 20, {{skl_inn, 5, 'h'}, {skl_cook, 5, 'r'}}, 1, 1, 1, 3, 0,
         "<b><ico=ico/_s_add"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        npcs_reset();
        npc_tbl_clear();
        buss.clear();
        bus_t& b = add_bus(tp_inn, r.ups);
        // No site exists in this test, so a letter other than b and h means the reserve here.
        for (const npc_t& f : r.fols)
            (f.where == 'b' ? b.spcs : f.where == 'h' ? npcs : bk_npcs).push_back(put(f.skl, f.lv));
        const std::string text = u8s(bus_spcs_text(b));
        // A backward search limited to position 0 can match only at the start, so a result of 0 is
        // a prefix test. The same form is used on both lines below.
        ASSERT_EQ(text.rfind("\n", 0), 0u) << "each line starts with a new line";
        // Starts at 1 to skip the leading newline. The assertion after it matters: with no second
        // newline, nl + 1 would wrap to 0 and the second line would silently become the whole
        // text.
        const size_t nl = text.find('\n', 1);
        ASSERT_NE(nl, std::string::npos);
        const std::string l1 = text.substr(1, nl - 1), l2 = text.substr(nl + 1);
        EXPECT_EQ(l1.rfind("<c=ty>Specialists <ico", 0), 0u) << l1;
        EXPECT_NE(l1.find("</c><b>"), std::string::npos) << l1;
        // The tip at the end of this prefix carries the type's number, 13 for the inn.
        EXPECT_EQ(l2.rfind("<c=ty>Specialists <ico=ico/_s_dots t=\"#bus_sec_skls_13\">", 0), 0u) << l2;
        EXPECT_EQ(count_of(l1, "ico/_s_add"), r.add1) << l1;
        EXPECT_EQ(count_of(l1, "ico/pc_vac"), r.vac1) << l1;
        EXPECT_EQ(count_of(l2, "ico/_s_add"), r.add2) << l2;
        EXPECT_EQ(count_of(l2, "ico/pc_vac"), r.vac2) << l2;
        EXPECT_EQ(count_of(l1, "ico/_s_0_no"), r.no) << l1;
        EXPECT_EQ(count_of(l2, "ico/_s_0_no"), r.no) << l2;
        EXPECT_NE(l2.find(r.piece2), std::string::npos) << l2;
        // Add icons come before vacant ones.
        if (r.add2 && r.vac2)
            EXPECT_LT(l2.find("ico/_s_add"), l2.find("ico/pc_vac"));
    }
}

TEST_F(BusSpc, RowsNameLevelSkillValuePartyMarkAndPayBySize)
{
    // The names expected below come from the ids, so the innkeeper has to be created first to be
    // Fol1 and the cook second to be Fol2.
    const int32_t hired = put(skl_inn, 10), kept = put(skl_cook, 5);
    npcs = {hired};
    bk_npcs = {kept};
    // The second argument is the size factor of the pay, 2 for a medium and 4 for a large
    // business. The third is the colour of the name, which the text writes in lower-case hex.
    const std::string a = u8s(bus_spc_row_text(hired, 2, 0xFF808080));
    EXPECT_NE(a.find(">10"), std::string::npos) << "level badge: " << a;
    EXPECT_NE(a.find(">20 "), std::string::npos) << "innkeeping value 10 + 2 + 8: " << a;
    EXPECT_NE(a.find("<c=#ff808080>Fol1</c>"), std::string::npos) << a;
    EXPECT_NE(a.find("<ico=ico/pc_hlg t=\"$s_hlgs_nd\">"), std::string::npos) << a;
    // Pay 10 x (10 / 5 + 1) = 30, twice at a medium business.
    EXPECT_NE(a.find("<x=r64><t=\"$s_mon_pay\">60<ico=ico/gold></t>"), std::string::npos) << a;

    const std::string b = u8s(bus_spc_row_text(kept, 4, 0xFFF8F8EE));
    EXPECT_EQ(b.find("pc_hlg"), std::string::npos) << "only the hired list is marked: " << b;
    EXPECT_NE(b.find("<c=#fff8f8ee>Fol2</c>"), std::string::npos) << b;
    EXPECT_NE(b.find(">80<ico=ico/gold>"), std::string::npos) << "20 x 4 at a large business: " << b;
}

// ---- Fees ----

TEST_F(BusSpc, FeesBySizeAndOrigin)
{
    wsite_t* town = add_site(2, 4, true);
    // Level 5: pay 10 x 2 = 20, fee 200.
    const int32_t hired = put(skl_shop, 5), kept = put(skl_shop, 5), local = put(skl_shop, 5);
    npcs = {hired};
    bk_npcs = {kept};
    town->npcs = {local};
    struct row_t {
        // A size of 0 falls back on the type's own size, while a size set on the business wins
        // over it: an inn of size 1 counts as small. The factor k is 1, 2 or 4, and a size out of
        // range such as 7 gives 1.
        int32_t t, sz, k;
        int32_t fol;
        // At factor 1 hired and reserve followers join for nothing and only one from a site costs
        // its fee. At a larger business the party's own followers cost it too. The fee itself is
        // not multiplied by the factor: it stays 200 at the trading house.
        int64_t fee;
    };
    const row_t rows[] = {
        {tp_stall, 0, 1, hired, 0},   {tp_stall, 0, 1, kept, 0},    {tp_stall, 0, 1, local, 200},
        {tp_inn, 0, 2, hired, 200},   {tp_inn, 0, 2, kept, 200},    {tp_house, 0, 4, hired, 200},
        {tp_house, 0, 4, local, 200}, {tp_inn, 1, 1, hired, 0},     {tp_stall, 7, 1, hired, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.t << " size " << r.sz << " follower " << r.fol);
        bus_t b;
        b.t = r.t;
        b.sz = r.sz;
        EXPECT_EQ(bus_spc_k(b), r.k);
        EXPECT_EQ(bus_spc_fee(b, {r.fol}), r.fee);
    }
    // Fees at the int32 end add up without wrapping.
    const int32_t big1 = put(skl_shop, INT32_MAX), big2 = put(skl_shop, INT32_MAX);
    bus_t b;
    b.t = tp_inn;
    // Ten times the pay at this level is far beyond int32. Each single fee is held at INT32_MAX,
    // but the sum is 64-bit, so two of them come to 4294967294.
    EXPECT_EQ(bus_spc_fee(b, {big1, big2}), int64_t{2} * INT32_MAX);
}

// ---- The dialog ----

TEST_F(BusSpc, ThirdInSkillTickDisablesOkThenTheFeeIsPaid)
{
    bus_t& b = add_bus(tp_inn, 20);  // two in-skill slots, four others
    const int32_t a = put(skl_inn, 5), c = put(skl_inn, 5), d = put(skl_inn, 5);
    npcs = {a, c, d};
    // Builds units for the three hired followers, so that the check at the end can tell whether
    // the dialog rebuilt them after two had left.
    npcs_mk_units();
    std::vector<bool> ok;
    std::vector<std::string> hdr1, hdr2;
    bool none_row = false, hdrs_unticked = false;
    const bool r = run_dlg(
        b,
        [&](chks_dlg_t& dl, int step) {
            lv_t* l = dl.list;
            // Recorded on entry, before this step's own toggle, so entry i shows the state after i
            // toggles. With 0, 1, 2, 3 and again 2 ticks against two slots, OK is off with nothing
            // changed, on, on, off at 3/2 and on again.
            ok.push_back(dl.ok_btn->enabled_chain());
            // Row 0 is the in-skill header and rows 1 to 3 are the candidates a, c and d in list
            // order. Row 4 is the header of the other skills and row 5 the placeholder for its
            // empty group.
            hdr1.push_back(u8s(l->item_at(0)->txt.text()));
            hdr2.push_back(u8s(l->item_at(4)->txt.text()));
            switch (step) {
            case 0:
                none_row = l->count() == 6 && l->item_at(5)->value == 0x40000003;
                l->toggle_check(1);
                break;
            case 1: l->toggle_check(2); break;
            case 2: l->toggle_check(3); break;
            // Unticks a again, which leaves c and d as the two to be employed.
            case 3: l->toggle_check(1); break;
            default:
                hdrs_unticked = (l->item_at(0)->flags & lif_no_check) && (l->item_at(4)->flags & lif_no_check);
                end_modal(modal_ok);
            }
        },
        nullptr);
    // Must stop the test on failure, because the header checks below index the recorded entries
    // directly.
    ASSERT_EQ(ok.size(), 5u);
    EXPECT_EQ(ok, (std::vector<bool>{false, true, true, false, true}));
    EXPECT_NE(hdr1[0].find("Specialists in the business skill (0/2)"), std::string::npos) << hdr1[0];
    EXPECT_NE(hdr1[3].find("(3/2)"), std::string::npos) << hdr1[3];
    EXPECT_NE(hdr2[0].find("Specialists in other skills (0/4)"), std::string::npos) << hdr2[0];
    EXPECT_TRUE(none_row) << "an empty group shows the none row";
    EXPECT_TRUE(hdrs_unticked) << "headers carry no check box";
    ASSERT_TRUE(r);
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{c, d}));
    EXPECT_EQ(npcs, (std::vector<int32_t>{a}));
    EXPECT_EQ(npc_built_units.size(), 1u) << "the stand-in units follow the hired list";
    // A medium business pays each hired follower's fee: 2 x 200.
    EXPECT_EQ(b.spc_buy, 400);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 600.0);
    EXPECT_EQ(npcs_bar_dirty, 1);
    EXPECT_TRUE(bus_list_dirty);
}

TEST_F(BusSpc, FourUpgradePointsLetNobodyInAndCancelChangesNothing)
{
    bus_t& b = add_bus(tp_inn, 4);
    const int32_t a = put(skl_inn, 5);
    npcs = {a};
    std::vector<bool> ok;
    std::string hdr;
    const bool r = run_dlg(
        b,
        [&](chks_dlg_t& dl, int step) {
            ok.push_back(dl.ok_btn->enabled_chain());
            // Overwritten on each frame, so it ends up with the header as it stood after the tick:
            // one chosen against no slots.
            hdr = u8s(dl.list->item_at(0)->txt.text());
            if (step == 0)
                dl.list->toggle_check(1);
            else
                end_modal(modal_cancel);
        },
        nullptr);
    EXPECT_FALSE(r);
    EXPECT_EQ(ok, (std::vector<bool>{false, false})) << "n must stay at most s = 0";
    EXPECT_NE(hdr.find("(1/0)"), std::string::npos) << hdr;
    EXPECT_TRUE(b.spcs.empty());
    EXPECT_EQ(npcs, (std::vector<int32_t>{a}));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000.0);
}

TEST_F(BusSpc, ConfirmedDismissalSendsTheSpecialistHome)
{
    // Turns on the confirmation box, which run_dlg passes to the second script.
    bus_cfg = 0x80;
    // The home town is deliberately not the current site. The follower can then reach it only
    // through its own src, not by being dropped wherever the party stands.
    wsite_t* home = add_site(2, 4, false);
    add_site(2, 4, true);
    bus_t& b = add_bus(tp_inn, 5);
    const int32_t p = put(skl_inn, 5, home->id);
    b.spcs = {p};
    bool ticked = false;
    std::string row, cfm;
    const bool r = run_dlg(
        b,
        [&](chks_dlg_t& dl, int step) {
            if (step == 0) {
                // Read before the toggle, since this step then unticks the row to dismiss the
                // specialist.
                ticked = dl.list->item_at(1)->checked();
                row = u8s(dl.list->item_at(1)->txt.text());
                dl.list->toggle_check(1);
            } else {
                end_modal(modal_ok);
            }
        },
        [&](wnd_t* top) {
            // Only a message box with a label has a text to keep. Any other box is still
            // confirmed, so the flow goes on either way.
            if (auto* m = dynamic_cast<mmo_dlg_t*>(top); m && m->msg_lbl)
                cfm = u8s(m->msg_lbl->text());
            end_modal(modal_ok);
        });
    EXPECT_TRUE(ticked) << "present specialists start ticked";
    EXPECT_NE(row.find("<c=#ff808080>Fol1</c>"), std::string::npos) << "and named in grey: " << row;
    ASSERT_TRUE(r);
    EXPECT_NE(cfm.find("Dismissed"), std::string::npos) << cfm;
    EXPECT_NE(cfm.find("<c=#ffee3366>"), std::string::npos) << "dismissed rows in red: " << cfm;
    EXPECT_EQ(cfm.find("Employed"), std::string::npos) << cfm;
    EXPECT_NE(cfm.find("You can still change your mind."), std::string::npos) << cfm;
    EXPECT_TRUE(b.spcs.empty());
    EXPECT_TRUE(has(home->npcs, p)) << "back among the home town's offers";
    EXPECT_EQ(town_npcs_dirty, 1);
    EXPECT_EQ(npcs_bar_dirty, 1);
    // Dismissing costs nothing and gives no fee back: both the recorded fees and the gold stay as
    // they were.
    EXPECT_EQ(b.spc_buy, 0);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000.0);
}

TEST_F(BusSpc, DeclinedOrUnpaidEmploymentChangesNothing)
{
    wsite_t* town = add_site(2, 4, true);
    bus_t& b = add_bus(tp_stall, 5);
    const int32_t local = put(skl_shop, 5);
    town->npcs = {local};
    // Serves all three runs below, since run_dlg starts its step count at 0 on each call. It
    // relies on a refused run leaving no tick behind, because a second toggle of the same row
    // would clear it.
    const auto tick_and_ok = [](chks_dlg_t& dl, int step) {
        if (step == 0)
            dl.list->toggle_check(1);
        else
            end_modal(modal_ok);
    };
    // Declined confirmation: a follower from the site costs its fee even at a small business.
    bus_cfg = 0x80;
    std::string cfm;
    EXPECT_FALSE(run_dlg(b, tick_and_ok, [&](wnd_t* top) {
        if (auto* m = dynamic_cast<mmo_dlg_t*>(top); m && m->msg_lbl)
            cfm = u8s(m->msg_lbl->text());
        end_modal(modal_cancel);
    }));
    EXPECT_NE(cfm.find("Employed"), std::string::npos) << cfm;
    EXPECT_NE(cfm.find("<c=#ffffd700>"), std::string::npos) << "employed rows in gold: " << cfm;
    EXPECT_NE(cfm.find("200<ico=ico/gold>"), std::string::npos) << "the cost line: " << cfm;
    // Without the confirmation, but short of gold: refused.
    bus_cfg = 0;
    // One gold short of the fee of 200 for a follower of level 5.
    plyr_pty().gold = 199;
    // Without a second script, run_dlg cancels any box other than the list, such as a message
    // about the missing gold.
    EXPECT_FALSE(run_dlg(b, tick_and_ok, nullptr));
    for (const char* when : {"declined", "unpaid"}) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(b.spcs.empty());
        EXPECT_EQ(town->npcs, (std::vector<int32_t>{local}));
        EXPECT_EQ(b.spc_buy, 0);
    }
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 199.0);
    // Enough gold: the follower leaves the site's offers for the business.
    plyr_pty().gold = 1000;
    EXPECT_TRUE(run_dlg(b, tick_and_ok, nullptr));
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{local}));
    EXPECT_TRUE(town->npcs.empty());
    EXPECT_EQ(town_npcs_dirty, 1);
    EXPECT_EQ(b.spc_buy, 200);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 800.0);
}

TEST_F(BusSpc, FeesAtTheInt32EndArePaidWholeAndKeptSaturated)
{
    wsite_t* town = add_site(2, 4, true);
    bus_t& b = add_bus(tp_inn, 20);
    const int32_t big1 = put(skl_inn, INT32_MAX), big2 = put(skl_inn, INT32_MAX);
    bk_npcs = {big1};
    town->npcs = {big2};
    // The two capped fees come to 4294967294, which 5e9 covers. A double holds whole numbers of
    // this size exactly, so the gold can be compared without rounding error.
    plyr_pty().gold = 5e9;
    EXPECT_TRUE(run_dlg(
        b,
        [](chks_dlg_t& dl, int step) {
            if (step == 0) {
                // Row 1 is the reserve follower and row 2 the one from the site. Both ticks fall
                // in one frame, which works because the rows keep their places when toggled.
                dl.list->toggle_check(1);
                dl.list->toggle_check(2);
            } else {
                end_modal(modal_ok);
            }
        },
        nullptr));
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{big1, big2}));
    EXPECT_TRUE(bk_npcs.empty());
    EXPECT_TRUE(town->npcs.empty());
    // A medium business pays the reserve follower's fee too.
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 5e9 - 2.0 * INT32_MAX);
    // The gold loses the full sum, but the business records its fees in an int32, which stops at
    // its upper end.
    EXPECT_EQ(b.spc_buy, INT32_MAX);
}

// ---- Skills for hire ----

TEST_F(BusSpc, HireSkillsBySiteKindAndSize)
{
    // Bundled lists: "_skls_life" 40, 3003, 3004, 3050, 3051, 3052; villages 40, 15, 39; the
    // types' trade skills 3050, 3051, 3052; the other life skills 3003, 3004; fixed world 3005, 3033.
    game_day = 45;
    // Kept for the end of the test, where this same town of size 0 is asked again in the fixed
    // world.
    wsite_t* city0 = add_site(2, 0, false);
    EXPECT_EQ(site_hire_skls(*add_site(1, 0, false)), std::vector<int32_t>{}) << "a village of size 0";
    const std::vector<int32_t> one = site_hire_skls(*city0);
    ASSERT_EQ(one.size(), 1u) << "a town of size 0: one life skill";
    EXPECT_TRUE(one[0] == 3003 || one[0] == 3004) << one[0];
    EXPECT_EQ(site_hire_skls(*add_site(2, 8, false)), (std::vector<int32_t>{3003, 3004, 3050, 3051, 3052}))
        << "size 8 takes every trade skill and both life skills, in life-list order";
    // A size plus a draw up to that size would pass the int32 end here. The answer must still be
    // the full list.
    EXPECT_EQ(site_hire_skls(*add_site(3, INT32_MAX, false)), (std::vector<int32_t>{3003, 3004, 3050, 3051, 3052}));
    EXPECT_EQ(site_hire_skls(*add_site(2, -5, false)).size(), 1u) << "a negative size counts as 0";
    // Size 3 asks for at least three skills and the village list has only three, so they all
    // appear whatever the draw. Only the first place is checked for order.
    const std::vector<int32_t> vlg = site_hire_skls(*add_site(1, 3, false));
    EXPECT_EQ(std::set<int32_t>(vlg.begin(), vlg.end()), (std::set<int32_t>{40, 15, 39})) << "3 + 0..3 of three";
    EXPECT_EQ(vlg[0], 40) << "first in the life list";
    // Ten towns give both results of the 0..1 draw a chance to occur. The checks hold for either:
    // one life skill in front, then one or two trade skills.
    for (int i = 0; i < 10; ++i) {
        const std::vector<int32_t> small = site_hire_skls(*add_site(2, 1, false));
        // Stops the test on a short list, since the lines below read small[0] and step past it.
        ASSERT_GE(small.size(), 2u);
        ASSERT_LE(small.size(), 3u) << "1 + 0..1 trade skills and one life skill";
        EXPECT_TRUE(small[0] == 3003 || small[0] == 3004);
        // The trade skills 3050, 3051 and 3052 stand in rising order in the life list, so sorted
        // by number means in list order.
        EXPECT_TRUE(std::is_sorted(small.begin() + 1, small.end())) << "trade skills in life-list order";
    }
    world_kind = wk_fixed;
    EXPECT_EQ(site_hire_skls(*city0), (std::vector<int32_t>{3005, 3033})) << "the fixed world's list as it stands";
}

TEST_F(BusSpc, HireSkillsStayWithinAMonthAndLeaveTheGenerator)
{
    // One town of size 1 has few possible offers: 2 life skills times 6 sets of one or two trade
    // skills, or 12. A new month could repeat that by chance, but hardly for twelve towns at once.
    std::vector<wsite_t*> towns;
    for (int i = 0; i < 12; ++i)
        towns.push_back(add_site(2, 1, false));
    const auto all = [&] {
        std::vector<std::vector<int32_t>> v;
        for (wsite_t* s : towns)
            v.push_back(site_hire_skls(*s));
        return v;
    };
    // Divided by 30, days 31 and 59 both give 1 and day 61 gives 2.
    game_day = 31;
    const auto first = all();
    game_day = 59;
    EXPECT_EQ(all(), first) << "days 31 and 59 share a month";
    game_day = 61;
    EXPECT_NE(all(), first) << "a new month draws again";

    // The kept value reseeds the generator afterwards.
    crt_srand(77);
    // Works out by hand what the call must leave behind: it takes one number from the generator,
    // seeds it for its own draws, and finally seeds it with the number taken. The next number
    // drawn after the call must therefore equal next.
    const int kept = crt_rand();
    crt_srand(uint32_t(kept));
    const int next = crt_rand();
    crt_srand(77);
    site_hire_skls(*towns[0]);
    EXPECT_EQ(crt_rand(), next);
}

}  // namespace bus_spc_test
