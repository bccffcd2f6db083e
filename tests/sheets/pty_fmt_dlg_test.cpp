// The party formation dialog over the bundled texts and pictures, run modally with a script of
// clicks and drags per frame: templates chosen from the bar, a drag that makes the formation
// custom, OK and cancel, saved numbers outside the templates, and the frames of template 9 and of
// a custom formation at two screen sizes (PNGs into OMBRATH_FRAME_DIR when set).
#include "sheets/pty_fmt_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/drag.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "battle/loop/btl_formation.h"
#include "gui/bar.h"
#include "gui/dlg.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "sheets/u_bar.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace pty_fmt_dlg_test {

class PtyFmtDlgTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        pc_id_keep = u_pc_id_ctr;
        unit_hooks().btl_over = [] { return true; };
        itm_db_clear();
        itm_t& sw = itm_db().by_id[sword];
        sw.t = 1;
        sw.wpn.hands = 1;
        plyr_pty().clear();
        make_placeholders();
        const char* faces[] = {"pc_faces/101001", "pc_faces/101002", "pc_faces/102001",
                               "pc_faces/101005", "pc_faces/102002", "pc_faces/101006"};
        for (int32_t i = 0; i < 6; ++i) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(std::string(1, char('A' + i)).c_str());
            u->face = str_from_utf8(faces[i]);
            u->hp = 10;
            u->drv[drv_max_hp] = 10;
            // A, C and E hold swords (front line); B, D and F have nothing in hand (back line).
            if (i % 2 == 0)
                u->eqpts.eqps[0].set(sword, 1);
            join(std::move(u));
        }
        for (const unit_t* u : plyr_pty().members)
            ids.push_back(u->id);
    }
    void TearDown() override
    {
        drag_mgr().reset();
        app_hooks().layout = nullptr;
        ScriptShowKit::TearDown();
        plyr_pty().clear();
        placeholders_clear();
        itm_db_clear();
        itm_base_reset();
        u_pc_id_ctr = pc_id_keep;
    }
    // Runs the dialog; each frame after the first two runs the next step, then the end button.
    bool run(std::vector<std::function<void()>> steps, bool ok = true)
    {
        size_t at = 0;
        int frames = 0;
        app_hooks().layout = [&]() {
            if (++frames > 60) {
                end_modal(modal_cancel);
                return;
            }
            if (frames < 3)
                return;
            if (at < steps.size()) {
                steps[at++]();
            } else if (at == steps.size()) {
                ++at;
                auto* d = dynamic_cast<dlg2_t*>(pty_fmt_dlg_wnd());
                // Below the logical screen size the mouse is scaled, so a smaller screen ends directly.
                if (kit_size.w < 1350)
                    end_modal(ok ? modal_ok : modal_cancel);
                else
                    click_wnd(ok ? d->ok_btn : d->cancel_btn);
            }
        };
        const bool r = pty_fmt_dlg_open();
        app_hooks().layout = nullptr;
        return r;
    }
    std::function<void()> pick(int32_t t)
    {
        return [this, t]() { click_item(pty_fmt_dlg_tpl_bar(), t); };
    }
    // Drags grid cell a onto cell b.
    static std::function<void()> drag(int32_t a, int32_t b)
    {
        return [a, b]() {
            u_bar_t* g = pty_fmt_dlg_grid();
            const rect_t r = g->item_rect(a);
            drag_mgr().press = {r.x + r.w / 2, r.y + r.h / 2};
            drag_mgr().start(g);
            ASSERT_EQ(drag_mgr().src, g) << "the drag did not start";
            g->hover = b;
            drag_mgr().tgt = g;
            g->on_msg({UI_DRAG_MOVE}, g);
            drag_mgr().drop();
        };
    }
    std::function<void()> expect_label(const char* want)
    {
        return [want]() {
            pty_fmt_dlg_wnd()->update();
            EXPECT_EQ(utf8_from_wcs(pty_fmt_dlg_lbl()->text().buf), want);
        };
    }
    static std::function<void()> expect_marked(int32_t t)
    {
        return [t]() {
            const std::vector<int32_t> m = pty_fmt_dlg_tpl_bar()->marked_indices();
            EXPECT_EQ(m, t < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{t});
        };
    }
    // The ids shown in the grid's cells (placeholders as 0).
    static form_grid_t shown()
    {
        form_grid_t g{};
        for (int32_t i = 0; i < 25; ++i) {
            const unit_t* u = u_item_unit(pty_fmt_dlg_grid()->item_at(i));
            g[size_t(i)] = u && !is_placeholder(u) ? u->id : 0;
        }
        return g;
    }

    static constexpr int32_t sword = 300;
    std::vector<int32_t> ids;    // the members' ids, A to F
    int32_t pc_id_keep = 0;      // the character id counter before the test
    hook_state_guard_t hooks_;   // every hook, put back afterwards
};

TEST_F(PtyFmtDlgTest, TemplateButtonsRefillTheGridAndOkKeepsTheChoice)
{
    plyr_pty().fmt_tpl = 9;
    form_grid_t seen9{}, seen2{};
    ASSERT_TRUE(run({expect_label("Formation 10"), expect_marked(9), [&]() { seen9 = shown(); }, pick(2),
                     expect_label("Formation 3"), expect_marked(2), [&]() { seen2 = shown(); }}));
    // Template 9: front places 2, 6, 8 take A, C, E; back places 7, 12, 17 take B, D, F.
    form_grid_t want9{};
    want9[2] = ids[0], want9[6] = ids[2], want9[8] = ids[4];
    want9[7] = ids[1], want9[12] = ids[3], want9[17] = ids[5];
    EXPECT_EQ(seen9, want9);
    form_grid_t want2{};
    want2[0] = ids[0], want2[2] = ids[2], want2[4] = ids[4];
    want2[5] = ids[1], want2[7] = ids[3], want2[9] = ids[5];
    EXPECT_EQ(seen2, want2);
    EXPECT_EQ(plyr_pty().fmt_tpl, 2);
    EXPECT_EQ(plyr_pty().fmt, form_grid_t{}) << "a template leaves the custom grid alone";
}

TEST_F(PtyFmtDlgTest, DraggingMakesItCustomAndOkStoresTheGrid)
{
    plyr_pty().fmt_tpl = 0;
    form_grid_t after{};
    // Template 0: A, C, E on 1, 2, 3 and B, D, F on 6, 7, 8. A dragged onto the empty cell 0.
    ASSERT_TRUE(run({drag(1, 0), expect_label("Custom formation"), expect_marked(-1), [&]() { after = shown(); },
                     pick(4), expect_label("Formation 5"), expect_marked(4), drag(7, 13), expect_label("Custom formation"),
                     [&]() { after = shown(); }}));
    EXPECT_EQ(plyr_pty().fmt_tpl, form_custom);
    EXPECT_EQ(plyr_pty().fmt, after);
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 19);
    for (int32_t id : ids)
        EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << id;
    // Opened again: the saved custom grid as it was.
    form_grid_t again{};
    ASSERT_TRUE(run({expect_label("Custom formation"), expect_marked(-1), [&]() { again = shown(); }}));
    EXPECT_EQ(again, after);
}

TEST_F(PtyFmtDlgTest, CancelChangesNothing)
{
    plyr_pty().fmt_tpl = 3;
    plyr_pty().fmt[4] = ids[2];
    const form_grid_t keep = plyr_pty().fmt;
    EXPECT_FALSE(run({pick(7), drag(1, 24)}, false));
    EXPECT_EQ(plyr_pty().fmt_tpl, 3);
    EXPECT_EQ(plyr_pty().fmt, keep);
}

TEST_F(PtyFmtDlgTest, BadSavedValuesOpenSafely)
{
    // Template numbers outside 0..9 open as template 0; cancelling keeps the saved number.
    for (int32_t t : {12, -7}) {
        plyr_pty().fmt_tpl = t;
        EXPECT_FALSE(run({expect_label("Formation 1"), expect_marked(0)}, false));
        EXPECT_EQ(plyr_pty().fmt_tpl, t);
    }
    // A grid naming a member twice and another party's ids: each member shown once, the rest empty.
    plyr_pty().fmt_tpl = form_custom;
    plyr_pty().fmt = {};
    plyr_pty().fmt[0] = ids[1];
    plyr_pty().fmt[5] = ids[1];
    plyr_pty().fmt[6] = 4711;
    plyr_pty().fmt[7] = 8123;
    form_grid_t seen{};
    ASSERT_TRUE(run({[&]() { seen = shown(); }}));
    // B keeps its first cell; the others come in on the first free cells in party order.
    form_grid_t want{};
    want[0] = ids[1], want[1] = ids[0], want[2] = ids[2], want[3] = ids[3], want[4] = ids[4], want[5] = ids[5];
    EXPECT_EQ(seen, want);
    EXPECT_EQ(plyr_pty().fmt, seen) << "OK stores the mended grid";
}

class PtyFmtDlgShow : public PtyFmtDlgTest, public ::testing::WithParamInterface<sz_t> {
protected:
    PtyFmtDlgShow() { kit_size = GetParam(); }
    std::function<void()> snap(const std::string& name)
    {
        return [this, name]() {
            paint();
            const rect_t r = pty_fmt_dlg_grid()->item_rect(12);
            const rect_t e = pty_fmt_dlg_grid()->item_rect(0);
            // The middle place holds a portrait on template 9, not what an empty corner place shows.
            int32_t differ = 0;
            for (int32_t dy = 8; dy < r.h; dy += 8)
                for (int32_t dx = 8; dx < r.w; dx += 8)
                    differ += pixel(r.x + dx, r.y + dy) != pixel(e.x + dx, e.y + dy);
            EXPECT_GT(differ, 0);
            const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                save_frame("formation_" + name + "_" + tag + ".png");
        };
    }
};

TEST_P(PtyFmtDlgShow, TemplateNineAndCustom)
{
    plyr_pty().fmt_tpl = 9;
    ASSERT_TRUE(run({snap("template_9"), drag(2, 11), drag(17, 13), expect_label("Custom formation"), snap("custom")}));
    EXPECT_EQ(plyr_pty().fmt_tpl, form_custom);
    const wnd_t* d = pty_fmt_dlg_wnd();
    EXPECT_EQ(d->w, 960);
    EXPECT_EQ(d->h, 800);
}

INSTANTIATE_TEST_SUITE_P(Screens, PtyFmtDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace pty_fmt_dlg_test
