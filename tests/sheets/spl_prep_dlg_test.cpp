// The spell preparation dialog over the bundled casters, driven by clicks on its grids: the
// preparation before it opens, what a learned spell may be put into (its level's row or higher,
// within the casting score), clearing slots and rows, cells past a shorter row's end, a class
// without slot rows, the casters' bar refilling the class bar, the settings, damaged "prep_spls"
// rows, and frames of a score-13 caster at two screen sizes.
#include "sheets/spl_prep_dlg.h"

#include <algorithm>

#include "gui/bar.h"
#include "gui/menu.h"
#include "party_dlg_kit.h"
#include "sheets/u_bar.h"
#include "units/stats/u_stat_q.h"

namespace spl_prep_dlg_test {

using rows_t = spl_rows_t;

constexpr int32_t bld_warrior = 1, bld_priest = 5, bld_mage = 8;
constexpr int32_t cls_priest = 2, cls_mage = 3;

class SplPrepDlgTest : public PartyDlgKit {
protected:
    // The dialog's mage with a casting score; its slot rows and learned rows replaced by fixed ones
    // (learned: row 0 {11, 12}, row 1 {21}, row 2 {31, 32}, row 3 {41}).
    void fixed_grids(int32_t score, const rows_t& slots)
    {
        spl_slots_dlg_t* d = spl_slots_dlg();
        unit_t* u = d->unit();
        u->drv[size_t(drv_abi + u->cast_abi(cls_mage))] = score;
        *d->slot_rows = slots;
        size_t cols = 0;
        for (const auto& r : slots) cols = std::max(cols, r.size());
        d->slots->size_to(int32_t(cols), int32_t(slots.size()));
        d->learned_rows = {{11, 12}, {21}, {31, 32}, {41}};
        d->learned->size_to(2, 4);
        d->set_ring(0);
    }
    static void click(lv_t* l, int32_t i) { l->click_item(i, 0); }
    void run_steps(std::vector<std::function<void()>> steps)
    {
        run(std::move(steps), [] {
            prep_spls_dlg_run();
            return 0;
        });
    }
};

TEST_F(SplPrepDlgTest, NoPreparedCasterGetsTheNotice)
{
    join_pc(pc(bld_warrior, "Ada"));
    int frames = 0;
    run({[&] { ++frames; }}, [] {
        prep_spls_dlg_run();
        return 0;
    });
    EXPECT_EQ(frames, 0) << "no dialog ran";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Nobody in the party prepares spells."), std::string::npos) << notices[0];
}

TEST_F(SplPrepDlgTest, OpensOnPreparedSlotsAndPutsAKnownSpell)
{
    join_pc(pc(bld_warrior, "Ada"));
    unit_t* m = join_pc(pc(bld_mage, "Mira", 5));
    m->prep_spls.clear();
    const unit_t* seen_screen = nullptr;
    int32_t offered = 0;
    rows_t learned, slots, after;
    run_steps({[&] {
        spl_slots_dlg_t* d = spl_slots_dlg();
        seen_screen = screen_unit;
        offered = d->units->count();
        learned = d->learned_rows;
        slots = *d->slot_rows;
        ASSERT_FALSE(slots.empty());
        ASSERT_FALSE(learned.empty());
        click(d->slots, 0);     // empties slot 0 of row 0, selects row 0
        click(d->learned, 0);   // the first level-1 spell into it
        after = *d->slot_rows;
    }});
    EXPECT_EQ(seen_screen, m);
    EXPECT_EQ(screen_unit, nullptr) << "cleared on close";
    EXPECT_EQ(offered, 1) << "only the caster is offered";
    rows_t castable;
    u_castable_spls(*m, cls_mage, castable);
    EXPECT_EQ(learned, castable);
    EXPECT_EQ(slots, m->last_prep_spls.at(cls_mage)) << "prepared automatically before it opened";
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0][0], learned[0][0]);
    EXPECT_EQ(m->prep_spls.at(cls_mage), after) << "edited in place, no cancel";
}

TEST_F(SplPrepDlgTest, WhereASpellMayBePut)
{
    join_pc(pc(bld_mage, "Mira", 7));
    const rows_t start{{0, 5}, {0, 0}, {9, 9}, {0, 0}};
    const struct {
        const char* why;
        int32_t score;
        int32_t slot_click;  // a slot clicked first (-1: none; row 0 stays selected)
        int32_t sel;         // else the selected slot set directly (-1: none)
        int32_t learned;     // the learned cell clicked
        rows_t want;
    } rows[] = {
        {"a level-3 spell with row 2 (level 2) selected", 20, 2, -1, 4, start},
        {"a level-3 spell with row 4 selected", 20, 6, -1, 4, {{0, 5}, {0, 0}, {9, 9}, {31, 0}}},
        {"a level-1 spell into its own row", 20, -1, 0, 0, {{11, 5}, {0, 0}, {9, 9}, {0, 0}}},
        {"a full row is not changed", 20, -1, 4, 0, start},
        {"score 13: level 4 is dim", 13, 6, -1, 6, start},
        {"score 13: level 3 is usable", 13, 6, -1, 5, {{0, 5}, {0, 0}, {9, 9}, {32, 0}}},
        {"score 11: level 2 is dim", 11, 6, -1, 2, start},
        {"score 10: nothing is usable", 10, 6, -1, 0, start},
        {"a cell past the end of a shorter row", 20, 6, -1, 3, start},
        {"a slot clicked limits the learned rows to its row", 20, 0, -1, 2, start},
    };
    for (const auto& r : rows) {
        rows_t got;
        run_steps({[&] {
            spl_slots_dlg_t* d = spl_slots_dlg();
            fixed_grids(r.score, start);
            if (r.slot_click >= 0) click(d->slots, r.slot_click);
            if (r.sel >= 0) d->slots->sel = r.sel;
            click(d->learned, r.learned);
            got = *d->slot_rows;
        }});
        EXPECT_EQ(got, r.want) << r.why;
    }
}

TEST_F(SplPrepDlgTest, ClearingSlotsRowsAndAll)
{
    join_pc(pc(bld_mage, "Mira", 7));
    rows_t one, row, all;
    run_steps({[&] {
        spl_slots_dlg_t* d = spl_slots_dlg();
        fixed_grids(20, {{1, 2}, {3, 4}, {5, 6}});
        click(d->slots, 3);  // (row 1, column 1)
        one = *d->slot_rows;
        d->slots->sel = 4;
        click_wnd(d->clr_sel);
        row = *d->slot_rows;
        click_wnd(d->clr_all);
        all = *d->slot_rows;
    }});
    EXPECT_EQ(one, (rows_t{{1, 2}, {3, 0}, {5, 6}}));
    EXPECT_EQ(row, (rows_t{{1, 2}, {3, 0}, {0, 0}}));
    EXPECT_EQ(all, (rows_t{{0, 0}, {0, 0}, {0, 0}}));
}

TEST_F(SplPrepDlgTest, ClassWithoutSlotRowsTakesNothing)
{
    join_pc(pc(bld_mage, "Mira", 3));
    rows_t got{{7}};
    run_steps({[&] {
        spl_slots_dlg_t* d = spl_slots_dlg();
        fixed_grids(20, {});
        EXPECT_EQ(d->slots->count(), 0);
        click(d->learned, 0);
        d->slots->sel = 0;
        click(d->learned, 1);
        click_wnd(d->clr_sel);
        got = *d->slot_rows;
        paint();
    }});
    EXPECT_TRUE(got.empty());
}

// The mouse chooses, as a player does: a press and a release on the casters' bar and on the class
// bar. Another caster refills the class bar, and another class of one caster shows its own slots.
TEST_F(SplPrepDlgTest, AnotherCasterOrClassChosenByTheMouse)
{
    join_pc(pc(bld_mage, "Mira", 3));
    // A priest who took two mage levels after three of her own: two classes prepare spells.
    std::unique_ptr<unit_t> two = pc(bld_priest, "Pell", 3);
    two->clss = {cls_priest, 3, cls_mage, 2};
    two->lv = 5;
    u_rebuild(*two);
    unit_t* p = join_pc(std::move(two));
    struct seen_t {
        std::vector<int32_t> clss;
        int32_t cls_sel = -1;
        const rows_t* slots = nullptr;
        const unit_t* screen = nullptr;
    };
    std::vector<seen_t> seen;
    const auto look = [&] {
        spl_slots_dlg_t* d = spl_slots_dlg();
        seen_t s;
        for (const li_t* it : d->clss->items) s.clss.push_back(it->value);
        s.cls_sel = d->clss->sel;
        s.slots = d->slot_rows;
        s.screen = screen_unit;
        seen.push_back(s);
    };
    run_steps({look, [&] { click_item(spl_slots_dlg()->units, 1); }, look, [&] { snap("spl_prep_second_caster"); },
               [&] { click_item(spl_slots_dlg()->clss, 1); }, look, [&] { snap("spl_prep_second_class"); }});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].clss, std::vector<int32_t>{cls_mage});
    EXPECT_EQ(seen[1].clss, (std::vector<int32_t>{cls_priest, cls_mage})) << "the second caster's classes";
    EXPECT_EQ(seen[1].cls_sel, 0) << "the first class shown";
    EXPECT_EQ(seen[1].screen, p);
    ASSERT_TRUE(p->prep_spls.count(cls_priest) && p->prep_spls.count(cls_mage));
    EXPECT_EQ(seen[1].slots, &p->prep_spls.at(cls_priest));
    EXPECT_EQ(seen[2].cls_sel, 1);
    EXPECT_EQ(seen[2].slots, &p->prep_spls.at(cls_mage)) << "the second class's slots";
    EXPECT_EQ(seen[2].screen, p);
}

// The known spells stand in one place: at the first opening, at the next, and for a caster with
// fewer slots a row; the slot grid beside them keeps the room of a full row.
TEST_F(SplPrepDlgTest, TheKnownSpellsStandInOnePlace)
{
    join_pc(pc(bld_mage, "Mira", 1));
    join_pc(pc(bld_priest, "Pell", 9));
    std::vector<int32_t> xs;
    const auto where = [&] { xs.push_back(spl_slots_dlg()->learned->x); };
    run_steps({[] {}, where, [&] { click_item(spl_slots_dlg()->units, 1); }, where});
    run_steps({[] {}, where});
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[1], xs[0]) << "another caster";
    EXPECT_EQ(xs[2], xs[0]) << "the second opening";
}

TEST_F(SplPrepDlgTest, SettingsFlipTheirOptions)
{
    auto_prep_spls = 1;
    act_bar_preps = 0;
    menu_t* mn = ui_menu_begin(0, 320, 0);
    spl_cfg_fill(mn);
    ASSERT_EQ(mn->sub_items(nullptr).size(), 2u);
    EXPECT_TRUE(mn->sub_items(nullptr)[0]->checked());
    EXPECT_FALSE(mn->sub_items(nullptr)[1]->checked());
    EXPECT_EQ(u8(mn->sub_items(nullptr)[1]->caption()), "Show prepared spells on the action bar");
    spl_cfg_apply(spl_cfg_auto);
    EXPECT_EQ(auto_prep_spls, 0);
    EXPECT_EQ(act_bar_preps, 0);
    spl_cfg_apply(spl_cfg_bar_preps);
    EXPECT_EQ(act_bar_preps, 1);
    spl_cfg_apply(0);
    EXPECT_EQ(auto_prep_spls, 0);
    EXPECT_EQ(act_bar_preps, 1);
    mn->delete_items();
}

TEST_F(SplPrepDlgTest, DamagedRowsDrawAndEditSafely)
{
    join_pc(pc(bld_mage, "Mira", 3));
    rows_t got;
    run_steps({[&] {
        spl_slots_dlg_t* d = spl_slots_dlg();
        // Unknown and negative ids, rows longer than the slots, an empty row.
        fixed_grids(20, {{-7, 99999, 0, 0, 0}, {}, {0}});
        d->slots->size_to(5, 3);
        d->slots->hover = 1;
        Str tip;
        d->slots->item_text(tip, d->slots->item_at(1), 1);
        d->slots->item_text(tip, d->slots->item_at(0), 0);
        paint();
        click(d->slots, 7);     // past the end of the empty row: nothing to clear
        click(d->slots, 10);    // row 2's one slot
        click(d->learned, 0);
        got = *d->slot_rows;
    }});
    EXPECT_EQ(got, (rows_t{{-7, 99999, 0, 0, 0}, {}, {11}}));
}

class SplPrepDlgShow : public SplPrepDlgTest, public ::testing::WithParamInterface<sz_t> {
protected:
    SplPrepDlgShow() { kit_size = GetParam(); }
};

TEST_P(SplPrepDlgShow, ScoreThirteenCaster)
{
    unit_t* m = join_pc(pc(bld_mage, "Mira", 9));
    run_steps({[&] {
        spl_slots_dlg_t* d = spl_slots_dlg();
        m->drv[size_t(drv_abi + m->cast_abi(cls_mage))] = 13;
        d->set_ring(0);
        // A slot of the fourth row, so the frame shows and rows 1 to 3 stay bright.
        ASSERT_GE(d->slots->grid_rows, 4);
        const int32_t i = 3 * d->slots->cols();
        d->slots->sel = i;
        d->set_ring(3);
        EXPECT_EQ(d->learned->usable, 2);
        snap("spell_prep");
        const rect_t r = d->slots->item_rect(0);
        EXPECT_NE(pixel(r.x + r.w / 2, r.y + r.h / 2), 0xFF000000u) << "the first slot drawn";
    }});
}

INSTANTIATE_TEST_SUITE_P(Screens, SplPrepDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace spl_prep_dlg_test
