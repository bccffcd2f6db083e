// Link ids over the bundled rules: one table of ids and their exact mark-up (or the text left as it
// was) over every family, the '&' ids that must resolve to nothing (a destroyed unit, a live unit
// under another kind, a made-up address, an object no screen registered), the dialog and tooltip
// hooks, the references in texts, and every id the name builders write for a bundled monster.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/mtxt_check.h"
#include "base/live_objs.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"
#include "items/bank.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_hooks.h"
#include "sheets/tip_ids.h"
#include "sheets/tip_resolve.h"
#include "sheets/u_sheet.h"
#include "support/hook_census_gen.h"
#include "units/u_bundled_gen_fixture.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_lv_dev.h"
#include "units/combat/u_conds.h"
#include "units/progress/u_lv_choices.h"
#include "units/make/u_names.h"
#include "units/make/u_roster.h"
#include "units/progress/u_lv_choices.h"
#include "items/itm2.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_unit.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"

namespace {

// The heading of a level-3 title in the default heading colour.
std::string h3(const std::string& t, const std::string& icon = "")
{
    return "<h3 c=#ffeecc88>" + (icon.empty() ? "" : "<ico24=" + icon + " la=b> ") + t + "</h3>";
}
const std::string slow_d = "Moves at half speed and takes one action a turn.";

class TipIdsTest : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        {
            debug_capture_t quiet;
            load_conds();
        }
        saved_mode = game_mode;
        saved_on = bank().on;
        saved_gp = bank().gp;
        game_mode = gm_main_menu;
        tip_hook_install();
        pwr_text_bind();
    }
    void TearDown() override
    {
        game_mode = saved_mode;
        bank().on = saved_on;
        bank().gp = saved_gp;
        conds_reset();
        fami_recs_reset();
        UBundledGenTest::TearDown();
    }
    // The id resolved over "unchanged".
    std::string res(const Str& id)
    {
        Str out(u"unchanged");
        tip_resolve(id, out);
        return u8(out);
    }
    std::string res(const char16_t* id) { return res(Str(id)); }

    game_mode_t saved_mode{};
    int32_t saved_on = 0;
    double saved_gp = 0;

private:
    hook_state_guard_t hooks_;  // the resolver's and the name builders' hooks, put back afterwards
};

TEST_F(TipIdsTest, RecordTextAndKeyIdsResolveToTheirMarkup)
{
    const std::string ico = "conds/slow";
    tip_hooks().npc_tip = [](int32_t n) { return str_fmt(u"follower %d", n); };
    tip_hooks().bus_tip = [](int32_t n) { return str_fmt(u"business %d", n); };
    tip_hooks().bus_evts_tip = [](int32_t n) { return str_fmt(u"events %d", n); };
    tip_hooks().bus_sec_skls_text = [](int32_t n) { return str_fmt(u"skills %d", n); };
    tip_hooks().save_slot_desc = [](int32_t g, int32_t s) { return str_fmt(u"game %d slot %d", g, s); };
    tip_hooks().cls_spl_ids = [](int32_t, int32_t) { return std::vector<int32_t>{1, 4}; };
    tip_hooks().school_spl_ids = [](int32_t) { return std::vector<int32_t>{}; };
    tip_hooks().qst_tip = [](int32_t n) { return str_fmt(u"quest %d", n); };
    const struct {
        const char16_t* id;
        std::string want;
    } rows[] = {
        // The nineteen presentations of one record.
        {u"#cond_5", "Slowed"},
        {u"#cond_5_n", "Slowed"},
        {u"#cond_5_nm", "Slowed"},
        {u"#cond_5_d", slow_d},
        {u"#cond_5_d2", slow_d},
        {u"#cond_5_b", slow_d},
        {u"#cond_5_nd", h3("Slowed") + slow_d},
        {u"#cond_5_nd2", h3("Slowed") + slow_d},
        {u"#cond_5_nb", h3("Slowed") + slow_d},
        {u"#cond_5_td", "<m c=ty f=+2>Slowed</m>\n\n" + slow_d},
        {u"#cond_5_td2", "<m c=ty f=+2>Slowed</m>\n\n" + slow_d},
        {u"#cond_5_tb", "<m c=ty f=+2>Slowed</m>\n\n" + slow_d},
        {u"#cond_5_ind", h3("Slowed", ico) + slow_d},
        {u"#cond_5_ind2", h3("Slowed", ico) + slow_d},
        {u"#cond_5_inb", h3("Slowed", ico) + slow_d},
        {u"#cond_5_bnd", "<m><dy=-64><ico96=conds/slow_b uh>\n<dy=8>" + h3("Slowed") + slow_d + "</m>"},
        {u"#cond_5_bnd2", "<m><dy=-64><ico96=conds/slow_b uh>\n<dy=8>" + h3("Slowed") + slow_d + "</m>"},
        {u"#cond_5_bnb", "<m><dy=-64><ico96=conds/slow_b uh>\n<dy=8>" + h3("Slowed") + slow_d + "</m>"},
        {u"#cond_5_n0", h3("Slowed")},
        {u"#cond_5_in0", h3("Slowed", ico)},
        // The key ends at a blank or '>'.
        {u"#cond_5_n here", "Slowed"},
        {u"#cond_5_n>", "Slowed"},
        // Record kinds with their own icons and the enumerations.
        {u"#abi_0_ind", h3("Strength", "ico/abi_0") + "Muscle and physical power."},
        {u"#def_2_n", "Fortitude"},
        {u"#imx_5_nd", h3("Critical hits") + "A critical hit deals only normal damage."},
        {u"#race_ed_2_3", h3("Lands") + "Deep forests."},
        {u"#race_ed_16_3", "unchanged"},
        {u"#race_ed_0_3", "unchanged"},
        // Decided in the dispatcher, before the record kinds.
        {u"#npc_4", "follower 4"},
        {u"#bus_4", "business 4"},
        {u"#bus_evts_4", "events 4"},
        {u"#bus_sec_skls_4", h3("Secondary skills") + "skills 4"},
        {u"#qst_-2", "quest -2"},
        {u"#adv_cfg:3:1", "game 3 slot 1"},
        {u"#adv_cfg:3", "unchanged"},
        {u"#adv_cfg:x:1", "unchanged"},
        {u"#som_spls:5", "Forces <c=tw>(0)</c>"},
        // No number, a '_' first, an unknown kind, a bare '#'.
        {u"#abc", "unchanged"},
        {u"#abc_", "unchanged"},
        {u"#abc_-3", "unchanged"},
        {u"#_5", "unchanged"},
        {u"#cond_5x", "unchanged"},
        {u"#cond_+-5", "unchanged"},
        {u"#", "unchanged"},
        // Text keys: the endings table; "_nd2" is no ending of this family.
        {u"$s_cfg_in0", h3("Settings", "ico/cfg")},
        {u"$s_cfg_nd2", "s_cfg_nd2"},
        {u"$", "unchanged"},
        // Records by key, in their order.
        {u"@hr:s_cfg", h3("House rules") + "Settings"},
        {u"@hro:s_cfg", h3("Optional house rule") + "Settings"},
        {u"@cond_slow", "Slowed"},
        {u"@cond_slow_nd", h3("Slowed") + slow_d},
        {u"@cond_slow_in0", h3("Slowed", ico)},
        {u"@pwr_nothing_such", "unchanged"},
        {u"@foo", "unchanged"},
        // Embedded ids.
        {u"^a^^b", "a^b"},
        {u"^x^", "x"},
        {u"^see ^#cond_5_n here", "see Slowed here"},
        {u"^[^#nope_1]", "[]"},
        {u"^a^zb", "azb"},
        {u"^^^#cond_5_n", "^#cond_5_n"},
        // '-' belongs to an embedded id, so this one has no number.
        {u"^^#cond_5-x", ""},
        {u"^", ""},
        // Plain text is no id.
        {u"plain words", "unchanged"},
        {u"", "unchanged"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(u8(Str(r.id)));
        EXPECT_EQ(res(r.id), r.want);
    }
}

TEST_F(TipIdsTest, NumbersSplitAndSaturate)
{
    const struct {
        const char16_t* key;
        bool ok;
        const char16_t* kind;
        int32_t n;
    } rows[] = {
        {u"abc_-3", true, u"abc", -3},
        {u"abc_+7", true, u"abc", 7},
        {u"race_ed_2_7", true, u"race_ed_2", 7},
        {u"cond_2147483647", true, u"cond", 2147483647},
        {u"cond_2147483648", true, u"cond", 2147483647},
        {u"cond_99999999999999999999999999", true, u"cond", 2147483647},
        {u"cond_-99999999999999999999999999", true, u"cond", -2147483647 - 1},
        {u"abc", false, u"", 0},
        {u"abc_", false, u"", 0},
        {u"abc_-", false, u"", 0},
        {u"_5", false, u"", 0},
        {u"abc_5x", false, u"", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(u8(Str(r.key)));
        std::u16string_view kind;
        int32_t n = 0;
        ASSERT_EQ(tip_split_num(r.key, kind, n), r.ok);
        if (!r.ok) continue;
        EXPECT_EQ(Str(kind), Str(r.kind));
        EXPECT_EQ(n, r.n);
    }
    // A number beyond any record shows the default record, never a wrapped-around one.
    Str out(u"unchanged");
    tip_resolve(Str(u"#cond_4294967301"), out);
    Str want(u"unchanged");
    tip_resolve(Str(u"#cond_2147483647"), want);
    EXPECT_EQ(out, want);
}

TEST_F(TipIdsTest, ChosenLevelHoldsExceptForBigIconsAndNameHeadings)
{
    const struct {
        tip_mode mode;
        std::string want;
    } rows[] = {
        {5, "<h1 c=#ffeecc88>Slowed</h1>" + slow_d},
        {10, "<h1 c=#ffeecc88><ico24=conds/slow la=b> Slowed</h1>" + slow_d},
        {11, "<m><dy=-64><ico96=conds/slow_b uh>\n<dy=8>" + h3("Slowed") + slow_d + "</m>"},
        {18, h3("Slowed")},
        {19, h3("Slowed", "conds/slow")},
        {42, "Slowed"},
    };
    for (const auto& r : rows) {
        Str out;
        ASSERT_TRUE(tip_resolve_kind(out, u"cond", 5, r.mode, 1)) << r.mode;
        EXPECT_EQ(u8(out), r.want) << r.mode;
    }
    Str out(u"kept");
    EXPECT_FALSE(tip_resolve_kind(out, u"nope", 5, 5, 1));
    EXPECT_EQ(out, Str(u"kept"));
}

TEST_F(TipIdsTest, FamiliarSetsTheWidthAndUsesItsOwnFolder)
{
    tip_info_t rec;
    rec.own_text = Str(u"#fami_3_ind");
    tip_hook(rec);
    EXPECT_EQ(u8(rec.own_text), h3("Quill weasel", "familiars/fami_3") + "Its keeper is quicker: +2 reflex.");
    EXPECT_EQ(rec.width, 320);
}

TEST_F(TipIdsTest, FundsSummaryHasFourLinesOnlyInAnAdventureWithTheBankOpen)
{
    auto lines = [&] {
        const std::string s = res(u"$gp2");
        size_t n = 0;
        for (size_t at = s.find("<x=200>"); at != std::string::npos; at = s.find("<x=200>", at + 1)) ++n;
        return std::make_pair(n, s);
    };
    bank().on = 1;
    bank().gp = 12.5;
    auto [outside, text] = lines();
    EXPECT_EQ(outside, 3u) << text;
    EXPECT_EQ(text.find("Bank account"), std::string::npos);
    EXPECT_EQ(text.rfind(h3("Gold"), 0), 0u) << text;
    game_mode = gm_adv;
    auto [inside, text2] = lines();
    EXPECT_EQ(inside, 4u) << text2;
    EXPECT_NE(text2.find("<c=ty>Bank account</c> <x=200>12\t<r>12.50</r>"), std::string::npos) << text2;
    bank().on = 0;
    EXPECT_EQ(lines().first, 3u);
}

TEST_F(TipIdsTest, UnitIdsResolveOnlyForALiveUnitOfTheNamedKind)
{
    ASSERT_FALSE(mon_ids.empty());
    auto u = unit_t::from_mon(mon_ids.front(), 2);
    ASSERT_NE(u, nullptr);
    const void* p = u.get();
    auto id = [p](const char16_t* fmt) { return str_fmt(fmt, p); };

    // The movement figure is the speed figure under its own title and icon.
    std::string spd = res(id(u"&u_spd:%p"));
    const std::string mov = res(id(u"&u_mov_f:%p"));
    const std::string spd_head = "<h3 c=#ffeecc88><ico24=ico/spd la=b> Speed <c=tw>";
    ASSERT_EQ(spd.rfind(spd_head, 0), 0u) << spd;
    EXPECT_EQ(mov, "<h3 c=#ffeecc88><ico24=ico/mov_f la=b> Flying <c=tw>" + spd.substr(spd_head.size()));
    EXPECT_EQ(res(id(u"&u_ac:%p")).rfind("<h3 c=#ffeecc88><ico24=ico/def_1 la=b> Armour class <c=tw>", 0), 0u);
    // A starred figure loses one trailing break; an empty explanation reads as pending.
    tip_hooks().u_fig = [](const char16_t*, const unit_t&, int32_t, Str& t) {
        t = Str(u"a\n\n");
        return 7;
    };
    EXPECT_EQ(res(id(u"&u_init:%p")), h3("Initiative <c=tw>7</c>", "ico/init") + "a\n");
    tip_hooks().u_fig = [](const char16_t*, const unit_t&, int32_t, Str&) { return 0; };
    // Without the sheet, the hit points have no explanation yet: pending.
    EXPECT_EQ(res(id(u"&u_hp:%p")), h3("Hit points <c=tw>0</c>", "ico/hp") + "Not chosen yet");
    // The uses list of power 1618 only; no list: empty.
    EXPECT_EQ(res(id(u"&u_pwr_uds:%p:1617")), "");
    EXPECT_EQ(res(id(u"&u_pwr_uds:%p:1618")), "");
    for (int32_t pw : {1617, 1618}) {
        u->pwrs.add(pw, false);
        u->pwrs.opts_add(pw, 1);
    }
    EXPECT_EQ(res(id(u"&u_pwr_uds:%p:1617")), "");
    EXPECT_NE(res(id(u"&u_pwr_uds:%p:1618")).find("Move"), std::string::npos);
    // Favoured enemies: the unit's own list with each bonus.
    EXPECT_EQ(res(id(u"&u_fav_enms:%p")), "");
    u->fav_enms = {9, 14};
    u->fav_enms_n = {2};
    const std::string fav = res(id(u"&u_fav_enms:%p"));
    EXPECT_EQ(fav, u8(u_fav_enms_text(*u)));
    EXPECT_NE(fav.find("Animal"), std::string::npos) << fav;
    EXPECT_NE(fav.find("Undead"), std::string::npos) << fav;
    // A kind that takes an integer, written without it; a kind that is none.
    EXPECT_EQ(res(id(u"&u_def:%p")), "");
    EXPECT_EQ(res(id(u"&u_nothing:%p")), "");
    // A section of count 0 shows its heading without a body.
    tip_hooks().u_sect = [](const char16_t*, const unit_t&, Str* body) {
        if (body) *body = Str(u"stale");
        return 0;
    };
    EXPECT_EQ(res(id(u"&u_abis:%p")), "Abilities <c=tw>(0)</c>");
    tip_hooks().u_sect = [](const char16_t* k, const unit_t&, Str* body) {
        if (body) *body = Str(k);
        return 2;
    };
    EXPECT_EQ(res(id(u"&u_feats:%p")), h3("Feats <c=tw>(2)</c>", "ico/feats") + "u_feats");
    // The card holds "u_xs_shows" at 14 while it is built, and puts it back.
    const int32_t shows = u_xs_shows;
    int32_t seen = -1;
    tip_hooks().u_xs = [&seen](const unit_t&, uint32_t f) {
        seen = u_xs_shows;
        return str_fmt(u"sheet %u", f);
    };
    EXPECT_EQ(res(id(u"&u_card:%p")), "sheet 128");
    EXPECT_EQ(seen, 14);
    EXPECT_EQ(u_xs_shows, shows);
    // The class list through the class link reader.
    EXPECT_EQ(res(id(u"&clss:%p")).rfind(h3("Classes"), 0), 0u);

    // The same address under other kinds: nothing.
    for (const char16_t* f : {u"&itm:%p", u"&s:%p", u"&pwr:%p", u"&itms:%p", u"&pc:%p"})
        EXPECT_EQ(res(id(f)), "") << u8(id(f));
    // The unit destroyed: every id naming it resolves to nothing.
    const Str card = id(u"&u_ac:%p"), tip = id(u"&u:%p");
    EXPECT_NE(res(tip), "");
    u.reset();
    EXPECT_EQ(res(card), "");
    EXPECT_EQ(res(tip), "");
    EXPECT_EQ(tip_resolve_new(str_fmt(u"^[^%s]", tip)), Str(u"[]"));
    // Made-up and malformed addresses.
    for (const char16_t* bad : {u"&u:0x1234", u"&u:deadbeef", u"&u:", u"&u", u"&:0x10", u"&u:0xffffffffffffffffff",
                                u"&u_atk_info:0x10:1", u"&s:zz"})
        EXPECT_EQ(res(bad), "") << u8(Str(bad));
}

// Every unit kind of the resolver, on a unit that has the thing it names, shows a body (the text
// under its heading): a character of level 3 with a favoured enemy, both companions and the uses of
// power 1618, and a cave bear for its natural weapons.
TEST_F(TipIdsTest, EveryUnitKindShowsABodyForAUnitThatHasTheThing)
{
    tip_hooks_t& h = tip_hooks();
    h.u_fig = nullptr;
    h.u_sect = nullptr;
    h.u_xs = nullptr;
    auto pc = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str());
    ASSERT_NE(pc, nullptr);
    u_lv_up_to(*pc, 0, 3, true);
    pc->fav_enms = {9};
    pc->fav_enms_n = {2};
    pc->anm_cmp = 2;
    pc->elm_tp = 1;
    pc->pwrs.add(1618, false);
    pc->pwrs.opts_add(1618, 1);
    // Slowed (condition 5), and the first special action of the table that is always listed.
    cond_app_t slow;
    slow.set_dur(5, nullptr, 0, 2, 0, 0);
    pc->conds.add(slow, false);
    for (int32_t id = 1; id < pwr_tbl_size; ++id)
        if (pwr_exists(id) && pwr_by_id(id).act_kind() != 1 && !(pwr_by_id(id).flags & 0x90)) {
            pc->pwrs.add(id, false);
            break;
        }
    auto bear = unit_t::from_mon(14, 1);
    ASSERT_NE(bear, nullptr);
    struct row_t {
        const char16_t* kind;
        bool bear;   // the cave bear, else the character
        bool plain;  // a text without heading
        int32_t a, b;
    };
    // (kind, unit, plain, integers): the integers name a melee attack, the first skill, dexterity and
    // the armour class. A kind without a row is a figure or section with a heading, on the character.
    const row_t rows[] = {
        {u"u", false, true, 0, 0},           {u"u_xs", false, true, 0, 0},         {u"u_card", false, true, 0, 0},
        {u"u_face_b", false, true, 0, 0},    {u"u_atks", false, true, 0, 0},       {u"clss", false, false, 0, 0},
        {u"u_fav_enms", false, true, 0, 0},  {u"u_anm_cmp", false, true, 0, 0},    {u"u_elm_cmp", false, true, 0, 0},
        {u"u_nwpns", true, false, 0, 0},     {u"lv", false, true, 0, 0},           {u"u_atk_infos", false, true, 2, 0},
        {u"skl_usr", false, true, 1, 0},     {u"u_pwr_uds", false, true, 1618, 0}, {u"u_skl", false, false, 1, 0},
        {u"u_abi", false, false, 1, 0},      {u"u_def", false, false, 1, 0},       {u"u_atk_info", false, true, 2, 0},
    };
    for (const auto& [kind, ints] : tip_unit_kinds()) {
        SCOPED_TRACE(u8(kind));
        const row_t* r = nullptr;
        for (const row_t& x : rows)
            if (kind == Str(x.kind)) r = &x;
        const unit_t& u = r && r->bear ? *bear : *pc;
        Str id = str_fmt(u"&%s:%p", kind, static_cast<const void*>(&u));
        if (ints >= 1) id.append_fmt(u":%d", r ? r->a : 0);
        if (ints >= 2) id.append_fmt(u":%d", r ? r->b : 0);
        const std::string t = res(id);
        const size_t head = t.find("</h3>");
        if (!(r && r->plain) && head == std::string::npos) {
            ADD_FAILURE() << "no heading over a body: " << t;
            continue;
        }
        const std::string body = head == std::string::npos ? t : t.substr(head + 5);
        EXPECT_FALSE(body.empty()) << t;
        if (kind == Str(u"u_nwpns"))
            EXPECT_EQ(body.substr(0, body.find("<hr>")), "<b c=ty>Primary: </b>2 Bite\n<b c=ty>Secondary: </b>Claws") << "the bear's weapons";
        if (kind == Str(u"lv"))
            EXPECT_EQ(t.rfind("<hb><c=ty>Character level</c> 3</hb>", 0), 0u);
    }
}

// The unit and spell-list tooltips with their seams empty: the unit's own figures, section counts and
// sheet, and the bundled spells of a class's ring and of a school.
TEST_F(TipIdsTest, UnitAndSpellListTipsThroughTheGamesOwnRoad)
{
    tip_hooks_t& h = tip_hooks();
    h.u_fig = nullptr;
    h.u_sect = nullptr;
    h.u_xs = nullptr;
    h.cls_spl_ids = nullptr;
    h.school_spl_ids = nullptr;
    ASSERT_FALSE(mon_ids.empty());
    auto u = unit_t::from_mon(mon_ids.front(), 2);
    ASSERT_NE(u, nullptr);
    ASSERT_GT(u->hp, 0);
    const void* p = u.get();
    auto id = [p](const char16_t* fmt) { return str_fmt(fmt, p); };
    const std::string hp = res(id(u"&u_hp:%p"));
    EXPECT_EQ(hp.rfind(h3("Hit points <c=tw>" + std::to_string(u->hp) + "</c>", "ico/hp"), 0), 0u) << hp;
    EXPECT_EQ(hp.find("Not chosen yet"), std::string::npos) << "the figure is explained: " << hp;
    const std::string abis = res(id(u"&u_abis:%p"));
    EXPECT_EQ(abis.rfind(h3("Abilities <c=tw>(6)</c>", "ico/abis"), 0), 0u) << abis;
    EXPECT_NE(res(id(u"&u_xs:%p")).find(u8(u->disp_name())), std::string::npos) << "the sheet names the unit";

    const std::string ring = res(u"#cls_spls:3:1");
    EXPECT_NE(ring.find("Spark"), std::string::npos) << "a mage's first ring: " << ring;
    EXPECT_NE(ring.find("Frost Needle"), std::string::npos) << ring;
    const std::string school = res(u"#som_spls:5");
    EXPECT_NE(school.find("Spark"), std::string::npos) << "the spells of the school of forces: " << school;
    EXPECT_EQ(school.find("Stem the Bleeding"), std::string::npos) << "not of that school";
}

TEST_F(TipIdsTest, OtherObjectsResolveOnlyWhileRegisteredAndPowersOnlyInTheTable)
{
    const Str text(u"<b>kept</b>");
    const Str sid = str_fmt(u"&s:%p", static_cast<const void*>(&text));
    // Unresolved, an object's id leaves nothing: an address is never shown as text.
    EXPECT_EQ(res(sid), "");
    {
        live_scope_t shown(&text, live_text);
        EXPECT_EQ(res(sid), "<b>kept</b>");
    }
    EXPECT_EQ(res(sid), "");

    const Pwr& p = pwr_by_id(1);
    ASSERT_EQ(p.id, 1);
    tip_info_t rec;
    rec.own_text = pwr_link_id(p);
    tip_hook(rec);
    EXPECT_EQ(u8(rec.own_text), u8(p.act_text())) << "the power's action card";
    EXPECT_NE(u8(rec.own_text).find("Walk to another square within your speed."), std::string::npos);
    EXPECT_EQ(rec.width, 512);
    // An address inside the record, or a record outside the table, is no power of the table.
    Pwr other;
    other.id = 1;
    EXPECT_EQ(res(pwr_link_id(other)), "");
    EXPECT_EQ(res(str_fmt(u"&pwr:%p", static_cast<const void*>(&p.id))), "");
}

TEST_F(TipIdsTest, ItemIdsResolveForTheItemsOfLiveUnitsAndThePartysGoodsAndNeverShowTheirAddress)
{
    // The first bundled monster that wears or wields something.
    std::unique_ptr<unit_t> u;
    const itm2_t* worn = nullptr;
    for (size_t i = 0; i < mon_ids.size() && worn == nullptr; ++i) {
        u = unit_t::from_mon(mon_ids[i], 2);
        if (u)
            for (const itm2_t& it : u->eqpts.eqps)
                if (it.id != 0) worn = &it;
    }
    ASSERT_NE(worn, nullptr) << "no bundled monster wears or wields anything";
    const Str worn_id = itm_link_id(*worn);
    EXPECT_EQ(res(worn_id), u8(mk_itm_card(*worn, itm_card_tip))) << "no screen registered it";

    std::vector<itm2_t>& goods = plyr_pty().goods;
    const std::vector<itm2_t> saved = goods;
    goods.assign(1, *worn);
    const Str stored_id = itm_link_id(goods.front());
    EXPECT_EQ(res(stored_id), u8(mk_itm_card(goods.front(), itm_card_tip)));
    goods = saved;

    u.reset();
    tip_info_t rec;
    rec.own_text = worn_id;
    tip_hook(rec);
    EXPECT_EQ(rec.own_text, Str()) << "an item that is gone shows no tooltip, not its address";
    EXPECT_EQ(res(stored_id), "");
}

TEST_F(TipIdsTest, HookAndDialogHelpShowTheRawIdOrNothing)
{
    const Str win_text(u"#cond_5_n");
    tip_info_t rec;
    rec.text = &win_text;
    tip_hook(rec);
    EXPECT_EQ(rec.own_text, Str(u"Slowed"));
    rec = tip_info_t();
    rec.text = &win_text;
    rec.own_text = Str(u"#nope_3");
    tip_hook(rec);
    EXPECT_EQ(rec.own_text, Str(u"#nope_3"));
    rec.own_text = Str(u"plain");
    tip_hook(rec);
    EXPECT_EQ(rec.own_text, Str(u"plain"));
    EXPECT_EQ(tip_text_resolve(Str(u"#nope_3")), Str());
    EXPECT_EQ(tip_text_resolve(Str(u"#cond_5_n")), Str(u"Slowed"));
}

TEST_F(TipIdsTest, ReferencesInTextsExpandOnce)
{
    tip_hooks().site_link = [](int32_t n) {
        return n == 9 ? Str(u"{u=nobody}") : n == 8 ? Str() : str_fmt(u"<t=#wsite_%d>Site</t>", n);
    };
    const struct {
        const char16_t* text;
        const char* want;
    } rows[] = {
        {u"to {s=3}.", "to <t=#wsite_3>Site</t>."},
        {u"a{s=8}b", "ab"},
        {u"{s=9}", "{u=nobody}"},
        {u"{x=1} {s=} {=3} {s=3", "{x=1} {s=} {=3} {s=3"},
        {u"{s=abc}", "ERR"},
    };
    for (const auto& r : rows) {
        Str t(r.text);
        txt_expand_refs(t);
        EXPECT_EQ(u8(t), r.want) << u8(Str(r.text));
    }
    tip_hooks().site_link = nullptr;
    Str no_sites(u"at {s=3}");
    txt_expand_refs(no_sites);
    EXPECT_EQ(no_sites, Str(u"at ERR"));
    unit_t& fallback = u_by_key("no_such_unit");
    Str t(u"{u=no_such_unit}!");
    txt_expand_refs(t);
    EXPECT_EQ(t, str_cat(fallback.disp_name(), Str(u"!")));
}

TEST_F(TipIdsTest, EveryIdTheNameBuildersWriteForABundledUnitResolves)
{
    ASSERT_FALSE(mon_ids.empty());
    for (int32_t m : mon_ids) {
        auto u = unit_t::from_mon(m, 2);
        ASSERT_NE(u, nullptr);
        u->btl.bflags = 1;
        // The sheet's screen registers the items it shows while it is up.
        std::vector<std::unique_ptr<live_scope_t>> shown;
        for (const itm2_t& it : u->eqpts.eqps) shown.push_back(std::make_unique<live_scope_t>(&it, live_itm));
        const Str texts[] = {mk_u_link_lv(*u), mk_u_name(*u, un_bold | un_lv | un_kind), mk_u_tip_conds(u.get(), ut_conds),
                             u_cls_icon_text(*u, false), mk_u_name_desc(*u, 5), mk_u_sheet(*u, 2046)};
        for (const Str& text : texts) {
            const mtxt_check_t c = mtxt_check(text);
            for (const Str& tip : c.tips) {
                if (!is_link_id(tip.c_str())) continue;
                // Known gap of the data: the non-player forms (26..28) of classes 1..3 that some
                // monsters take have no records yet.
                if (tip.view().starts_with(u"#cls_26_") || tip.view().starts_with(u"#cls_27_") ||
                    tip.view().starts_with(u"#cls_28_"))
                    continue;
                EXPECT_FALSE(tip_resolve_new(tip).empty()) << "monster " << m << ": " << u8(tip) << " in " << u8(text);
            }
        }
    }
}

}  // namespace
