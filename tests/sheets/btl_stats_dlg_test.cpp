// Battle statistics report: the text of a mask, as the report dialog shows it.
#include "sheets/btl_stats_dlg.h"

#include <gtest/gtest.h>

#include "base/lua_test_util.h"
#include "base/utf.h"

#include <SDL.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/text_rec.h"
#include "battle_ui/btl_opts.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/modal_script.h"
#include "support/script_show_kit.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace btl_stats_dlg_test {

// Checks the battle statistics as report text and as a dialog worked by simulated mouse input. A
// counter block is indexed first by period, 0 for every battle and 1 for the last one, then by
// counter number; mask bits choose the period, the kind of figure and the columns. The text tests
// pass a block straight to the report and compare its markup. The dialog test queues its steps
// before opening the dialog, which runs them, and reads the counters once it has returned.
class BtlStatsReportTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run("s_bs_all_btls = 'All battles' s_bs_last_btl = 'Last battle' s_bs_overall = 'Totals' "
                        "s_bs_avg_turn = 'Per turn' s_bs_smry = 'Summary' s_bs_btls = 'Battles' s_bs_turns = 'Turns' "
                        "s_bs_win_rate = 'Win rate' s_bs_kills = 'Kills' s_bs_deaths = 'Deaths' s_bs_pcts = 'Hit rates' "
                        "s_bs_wpn = 'Weapons' s_bs_spl = 'Spells' s_bs_atked = 'Attacked' s_bs_wins = 'Won'"));
    }
    static std::string report(const btl_stats_t& s, uint32_t mask)
    {
        // The list holds one column whose first half is null, so the text comes from s and the
        // mask alone.
        return utf8_from_wcs(btl_stats_report({{nullptr, &s}}, static_cast<int32_t>(mask)).view());
    }
};

TEST_F(BtlStatsReportTest, TotalsOfTwoGroupsWithoutDetails)
{
    btl_stats_t s{};
    s[0][2] = 3;
    s[0][4] = 2;
    s[0][7] = 66;
    s[0][13] = 1;
    s[0][98] = 50;
    s[0][106] = 25;
    s[1][2] = 1;
    const uint32_t mask = 1u << 1 | 1u << 4 | 1u << 10 | 1u << 16;
    // The zero counters still get a row, with the 0 in colour a4. Every second row carries the bc
    // background, and the count starts again with each group: Deaths is the fifth summary row and
    // has none, and neither has Weapons right after it.
    EXPECT_EQ(report(s, mask),
              "<h1 c=ty hr=0>All battles - Totals</h1>"
              "<h2 c=ty>Summary</h2>"
              "\n<c=#ffeecc88>Battles</c><x=224><r=64>3</r>"
              "\n<c=tw bc=#11ffffff><c=#ffeecc88>Turns</c><x=224><r=64><c=a4>0</c></r></c>"
              "\n<c=#ffeecc88>Win rate</c><x=224><r=64>66<f=-->%</f></r>"
              "\n<c=tw bc=#11ffffff><c=#ffeecc88>Kills</c><x=224><r=64><c=a4>0</c></r></c>"
              "\n<c=#ffeecc88>Deaths</c><x=224><r=64>1</r>"
              "\n\n<h2 c=ty>Hit rates</h2>"
              "\n<c=#ffeecc88>Weapons</c><x=224><r=64>50<f=-->%</f></r>"
              "\n<c=tw bc=#11ffffff><c=#ffeecc88>Spells</c><x=224><r=64><c=a4>0<f=-->%</f></c></r></c>"
              "\n<c=#ffeecc88>Attacked</c><x=224><r=64>25<f=-->%</f></r>");
    // Details (bit 9) bring the detail rows back; the simple view (bit 8) hides them again.
    EXPECT_NE(report(s, mask | 1u << 9).find("Won</c><x=224><r=64>2</r>"), std::string::npos);
    EXPECT_EQ(report(s, mask | 1u << 9 | 1u << 8), report(s, mask));
}

TEST_F(BtlStatsReportTest, PerTurnAveragesSkipExcludedRowsAndShowThePlainCounterWithoutTurns)
{
    btl_stats_t s{};
    s[0][2] = 3;
    s[0][8] = 3;
    s[0][13] = 1;
    const uint32_t mask = 1u << 1 | 1u << 6 | 1u << 10 | 1u << 16;
    // Battles, turns and the win rate have no per-turn average, nor has the hit-rate group.
    const std::string no_turns = report(s, mask);
    // Counter 3, the turns, is still zero, so there is nothing to divide by and the plain 3 and 1
    // appear. The background follows the printed rows: Deaths is now the second one and gets it.
    EXPECT_EQ(no_turns, "<h1 c=ty hr=0>All battles - Per turn</h1>"
                        "<h2 c=ty>Summary</h2>"
                        "\n<c=#ffeecc88>Kills</c><x=224><r=64>3</r>"
                        "\n<c=tw bc=#11ffffff><c=#ffeecc88>Deaths</c><x=224><r=64>1</r></c>");
    // With two turns the same counters give 3 / 2 = 1.50 and 1 / 2 = 0.50, printed with two
    // decimals.
    s[0][3] = 2;
    EXPECT_EQ(report(s, mask), "<h1 c=ty hr=0>All battles - Per turn</h1>"
                               "<h2 c=ty>Summary</h2>"
                               "\n<c=#ffeecc88>Kills</c><x=224><r=64>1.50</r>"
                               "\n<c=tw bc=#11ffffff><c=#ffeecc88>Deaths</c><x=224><r=64>0.50</r></c>");
    // The previous battle's block is read with bit 2.
    EXPECT_NE(report(s, 1u << 2 | 1u << 4 | 1u << 10).find("Last battle - Totals"), std::string::npos);
}

// The report dialog as the player works it: the options menu's "Clear" offers the report's shown
// columns, the party and enemy totals among them, and zeroes what was picked.
class BtlStatsDlgShow : public ScriptShowKit {
protected:
    // Empties the party so that a test starts with its own members alone, and copies the two
    // global totals before the test overwrites them.
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        plyr_pty().clear();
        make_placeholders();
        pty_ = btl_stats_pty();
        enm_ = btl_stats_enm();
        script.install(4);
    }
    // The totals, the mask and the party are global and outlive the fixture, so they are put back
    // or emptied here before the base class finishes.
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        btl_stats_pty() = pty_;
        btl_stats_enm() = enm_;
        bs_cfg = cfg_;
        plyr_pty().clear();
        placeholders_clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // The raw pointer is taken before the move, because pc is null afterwards. It does not own the
    // unit.
    unit_t* member(const char16_t* name)
    {
        std::unique_ptr<unit_t> pc = unit_t::from_bld(1, 0, 0, Str(name), Str(), Str(u"pc_faces/101001"));
        unit_t* raw = pc.get();
        join(std::move(pc));
        return raw;
    }
    // Clicks where the pointer already stands, so mouse_to() has to come first. The button mask is
    // set before press() and cleared before release().
    void click_here()
    {
        input.buttons = SDL_BUTTON_LMASK;
        press();
        input.buttons = 0;
        release();
    }

    modal_script_t script;  // one step every fourth frame of the modal runs
    hook_state_guard_t hooks_;

private:
    btl_stats_t pty_, enm_;
    int32_t cfg_ = bs_cfg;
};

TEST_F(BtlStatsDlgShow, ClearOffersTheShownColumnsAndZeroesThePickedOnes)
{
    unit_t* bram = member(u"Bram");
    unit_t* ilse = member(u"Ilse");
    for (btl_stats_t* st : {&bram->btl_stats, &ilse->btl_stats, &btl_stats_pty(), &btl_stats_enm()}) {
        (*st)[0][2] = 5;  // battles, every battle
        (*st)[1][2] = 1;  // battles, the last one
    }
    // Members, the party total and the enemy total shown.
    bs_cfg = int32_t(1u << 1 | 1u << 4 | 1u << 10 | 1u << 20 | 1u << 21 | 1u << 22);
    std::vector<std::string> offered;
    // Stays 0 if the script never reaches the list, so the check after the dialog fails instead of
    // passing unnoticed.
    size_t rows = 0;
    // The menu button opens the options menu.
    script.push_back([&] {
        btn_t* b = btl_stats_dlg_menu_btn();
        ASSERT_NE(b, nullptr);
        mouse_to(b->x + b->w / 2, b->y + b->h / 2);
        click_here();
    });
    // "Clear..." opens the choice of columns.
    script.push_back([&] {
        lv_t* l = ui_menu() != nullptr ? ui_menu()->list_at(0) : nullptr;
        ASSERT_NE(l, nullptr);
        // The entry is found by its caption, not its position, so the test does not depend on the
        // menu's order.
        const std::string clr = utf8_from_wcs(text_name(u"s_bs_clr").view()) + "...";
        for (size_t i = 0; i < l->items.size(); ++i) {
            if (utf8_from_wcs(l->items[i]->caption().view()) != clr)
                continue;
            const rect_t r = l->item_rect(int32_t(i));
            mouse_to(r.x + r.w / 2, r.y + r.h / 2);
            click_here();
            return;
        }
        FAIL() << "no " << clr << " in the menu";
    });
    // Bram and the enemy total are picked; OK.
    script.push_back([&] {
        u_lv_t* l = sel_pcs_dlg_list();
        ASSERT_NE(l, nullptr);
        rows = l->items.size();
        for (li_t* it : l->items)
            offered.push_back(utf8_from_wcs(it->caption().view()));
        // A failed ASSERT leaves just this lambda, which is enough to keep the clicks on rows 0
        // and 3 off a shorter list.
        ASSERT_EQ(rows, 4u);
        click_item(l, 0);
        click_item(l, 3);
    });
    script.push_back([&] {
        btn_t* ok = sel_pcs_dlg_ok();
        ASSERT_NE(ok, nullptr);
        mouse_to(ok->x + ok->w / 2, ok->y + ok->h / 2);
        click_here();
    });
    btl_stats_dlg_open(false);
    EXPECT_EQ(rows, 4u) << "two members, the party total and the enemy total";
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_NE(offered[0].find("Bram"), std::string::npos) << offered[0];
    EXPECT_NE(offered[1].find("Ilse"), std::string::npos) << offered[1];
    // Rows 0 and 3 were picked, so Bram and the enemies drop to 0 in both periods while Ilse and
    // the party keep 5 and 1. Clearing a member leaves the party total as it was.
    const struct {
        const char* who;
        const btl_stats_t* st;
        int64_t all, prv;
    } want[] = {{"Bram", &bram->btl_stats, 0, 0},
                {"Ilse", &ilse->btl_stats, 5, 1},
                {"party", &btl_stats_pty(), 5, 1},
                {"enemies", &btl_stats_enm(), 0, 0}};
    for (const auto& w : want) {
        EXPECT_EQ((*w.st)[0][2], w.all) << w.who;
        EXPECT_EQ((*w.st)[1][2], w.prv) << w.who;
    }
    // Without the totals shown only the members are offered.
    bs_cfg = int32_t(1u << 1 | 1u << 4 | 1u << 10 | 1u << 20);
    // Reset so that the 4 of the first run cannot pass for a new result. The mask has lost bits 21
    // and 22, which showed the two totals, leaving 4 - 2 = 2 rows.
    rows = 0;
    script.push_back([&] {
        btn_t* b = btl_stats_dlg_menu_btn();
        mouse_to(b->x + b->w / 2, b->y + b->h / 2);
        click_here();
    });
    script.push_back([&] {
        lv_t* l = ui_menu()->list_at(0);
        const std::string clr = utf8_from_wcs(text_name(u"s_bs_clr").view()) + "...";
        for (size_t i = 0; i < l->items.size(); ++i)
            if (utf8_from_wcs(l->items[i]->caption().view()) == clr) {
                const rect_t r = l->item_rect(int32_t(i));
                mouse_to(r.x + r.w / 2, r.y + r.h / 2);
                click_here();
            }
    });
    script.push_back([&] { rows = sel_pcs_dlg_list()->items.size(); });
    btl_stats_dlg_open(false);
    EXPECT_EQ(rows, 2u);
}

}  // namespace btl_stats_dlg_test
