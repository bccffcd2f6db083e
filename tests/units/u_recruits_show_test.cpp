// Four seeded recruits made from the bundled rules and pictures, listed with their portraits, name
// lines and fees, under the hire confirmation of the first one: painted headless from inside the
// box's modal run and saved as a PNG frame (into OMBRATH_FRAME_DIR when set), with read-back checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/wnd_kit.h"
#include "rules/hr.h"
#include "rules/session.h"
#include "support/bundled_unit_rules.h"
#include "units/progress/u_lv_dev.h"
#include "units/party/u_pty.h"
#include "units/make/u_random_pcs.h"
#include "units/make/u_recruits.h"
#include "units/stats/u_stat_calc.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_recruits_show_test {

namespace fs = std::filesystem;

// Prepares bundled rules, texts and portraits around a headless window kit, then puts back the
// global state a test changes. Hooks, game mode and working directory are copied when the fixture
// is constructed, before SetUp loads anything; the rule variables are copied in SetUp, ahead of
// the bundled rules. TearDown drops the recruits and party before it resets the data and restores
// the copies.
class RecShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        // Table entries without a variable are skipped, so hrs_ is shorter than hr_tbl when there
        // are such entries. TearDown must walk the table with the same test to pair each value
        // with its variable.
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr) hrs_.push_back(*h.var);
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        lua_open_all();
        bundled_unit_rules_load();
        xp_tables_init();
        portraits_init();
    }
    void TearDown() override
    {
        rec_clear_all();
        plyr_pty().clear();
        portraits_reset();
        bundled_unit_rules_reset();
        rec_hooks() = rec_keep_;
        u_gen_hooks() = gen_keep_;
        u_lv_dev_hooks() = lv_keep_;
        u_calc_hooks() = calc_keep_;
        unit_hooks() = unit_keep_;
        pwr_svc() = svc_keep_;
        // i counts saved values, not table rows. The size check covers a SetUp that stopped before
        // all values were stored.
        size_t i = 0;
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr && i < hrs_.size()) *h.var = hrs_[i++];
        game_mode = mode_keep_;
        rnd_seed(1);
        WndRenderKit::TearDown();
        script_context().close();
        // With an error code, a failed change of directory does not throw out of TearDown.
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }
    // Lays out a parent before its children, so each child is handled after its parent's own
    // layout has run.
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children) lay_out_tree(c);
    }

    fs::path cwd_ = fs::current_path();  // opening the scripts moves it
    rec_hooks_t rec_keep_ = rec_hooks();
    u_gen_hooks_t gen_keep_ = u_gen_hooks();
    u_lv_dev_hooks_t lv_keep_ = u_lv_dev_hooks();
    u_calc_hooks_t calc_keep_ = u_calc_hooks();
    unit_hooks_t unit_keep_ = unit_hooks();
    pwr_svc_t svc_keep_ = pwr_svc();
    game_mode_t mode_keep_ = game_mode;
    std::vector<int32_t> hrs_;
};

TEST_F(RecShow, FourRecruitsUnderTheHireBox)
{
    game_mode = gm_adv;
    plyr_pty().gold = 50000.0;
    // Seeded before any recruit is rolled, so a run gives the same four.
    rnd_seed(41);
    std::vector<int32_t> idx;
    rec_add(idx, 4);
    rec_realise(idx, 6);
    // The rest of the test dereferences these units, so a missing one must stop it here.
    for (int32_t i : idx) ASSERT_NE(recs()[static_cast<size_t>(i)].unit, nullptr) << "recruit " << i;

    auto owned = std::make_unique<dlg2_t>();
    // Centred across a width of 1350: (1350 - 720) / 2 gives x = 315.
    rect_t r{(1350 - 720) / 2, 120, 720, 460};
    ui_setup_wnd(owned.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    owned->title_text = Str(u"Tavern");
    dlg2_t* dlg = ui_create_reg(std::move(owned));
    auto l = std::make_unique<lv_t>();
    // Room for four rows of 80 plus 16, so 336 high.
    rect_t lr{0, 0, 680, 4 * 80 + 16};
    ui_setup_wnd(l.get(), 0, dlg->client, &lr, 0, 0, nullptr);
    l->ex_style = lvs_vlist | lvs_odd_rows;
    lv_t* list = ui_create_reg(std::move(l));
    use_std_skin(list, 0);
    set_icon_preset(list, 64);
    list->set_item_size(640, 80);
    rec_list(*list, idx);
    lay_out_tree(dlg);
    dlg->on_show();
    list->refresh();
    ASSERT_EQ(list->items.size(), 4u);

    std::u16string box_text;
    fs::path saved;
    rect_t box_rect{};
    int frames = 0;
    // hire() below blocks in the box's modal run, so this hook does the inspecting from inside it.
    // The first call only lets the box settle; the second copies text and rectangle, paints, saves
    // and cancels. No message box on top, or more than 100 calls, ends the run instead of hanging.
    app_hooks().layout = [&] {
        wnd_t* t = modal_top();
        auto* d = dynamic_cast<mmo_dlg_t*>(t);
        if (++frames > 100 || !d) {
            end_modal(modal_quit);
            return;
        }
        if (frames < 2) return;
        box_text = d->msg_lbl->text().view();
        box_rect = d->rect();
        paint();
        saved = save_frame("u_recruits_hire_box.png");
        end_modal(modal_cancel);
    };
    const unit_t& first = *recs()[static_cast<size_t>(idx[0])].unit;
    const std::string fee = std::to_string(hire_fee(first));
    EXPECT_FALSE(hire(idx[0])) << "cancelled";
    // The hook captures locals by reference, so it must be gone before they are.
    app_hooks().layout = nullptr;

    // The path stays empty if the hook never reached its second call, which fails here.
    EXPECT_TRUE(fs::exists(saved));
    const std::string text = u8(Str(std::u16string_view(box_text)));
    EXPECT_NE(text.find(u8(first.name)), std::string::npos) << text;
    const size_t at = text.find(fee);
    EXPECT_NE(at, std::string::npos) << "the fee " << fee << " in " << text;
    // If the fee was not found at all, at + 1 wraps to 0 and this search also finds nothing, so
    // only the check above fails.
    EXPECT_EQ(text.find(fee, at + 1), std::string::npos) << "the fee once, on its own line: " << text;
    EXPECT_NE(text.find("<ico96=" + u8(first.face) + ">"), std::string::npos) << "the portrait: " << text;
    EXPECT_EQ(plyr_pty().gold, 50000.0) << "nothing paid";
    EXPECT_NE(recs()[static_cast<size_t>(idx[0])].unit, nullptr) << "still for hire";
    // The list rows hold each recruit's fee; the box covers the list's middle.
    for (size_t i = 0; i < 4; ++i) {
        const unit_t& u = *recs()[static_cast<size_t>(idx[i])].unit;
        // Row i must belong to idx[i], so this also checks that the list keeps the order of the
        // indices.
        EXPECT_NE(u8(list->items[i]->caption()).find(std::to_string(hire_fee(u))), std::string::npos) << i;
    }
    EXPECT_GT(box_rect.w, 0);
}

}  // namespace u_recruits_show_test
