// The crafting dialog drawn headless at two screen sizes over the bundled data: the weaponsmith's
// masterwork list with a recipe selected, enchanting to rarity 3, ten goods at once with type
// separators, the options popup, and an empty list; the craft refused for lack of materials. Each
// frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "business/bus_opts.h"
#include "business/cft_dlg.h"
#include "business/cft_rcp.h"
#include "gui/cbo.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/unit.h"

namespace cft_dlg_show_test {

// One frame to show: the skill, the category index, the filter bits, what to do in the frame.
struct dlg_case_t {
    const char* name;
    int32_t skill, cat, fltr;
};

class CftDlgShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    CftDlgShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        build_base_recipes();
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->name = Str(u"Brannoc");
        u->lv = 10;
        u->hp = 20;
        u->kind = 2;
        for (int32_t s : {4040, 4050, 4060, 4070, 5020}) u->skls[s] = skl_ent_t{s, 12};
        plyr_pty().add_owned(std::move(u));
        plyr_pty().gold = 400;
        give(5130, 6);
        give(6011, 1);
        give(5210, 30);
        give(2910, 10);
        give(5310, 8);
        give(5320, 8);
        give(5010, 6);
        give(5140, 3);
        give(5321, 4);
        itm2_t sword;
        sword.set(27, 1);
        sword.flags = 0x10;
        pty_put_item(sword, 1, 0);
        keep_seps = cft_seps;
        cft_seps = 1;
        log_keep = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { notices += u8(s) + "\n"; };
    }
    void TearDown() override
    {
        if (cft_dlg()) ui_destroy_wnd(cft_dlg());
        msg_log_hook() = log_keep;
        cft_seps = keep_seps;
        plyr_pty().clear();
        recipes_clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    static void give(int32_t id, int32_t n)
    {
        itm2_t it;
        it.set(id, n);
        pty_put_item(it, n, 0);
    }
    std::string size_tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }
    // Opens the dialog for a case; in its second frame selects the first row, runs the check, saves
    // the frame and closes.
    void show(const dlg_case_t& c, const std::function<void(cft_dlg_t&)>& check)
    {
        *cft_cat_key(c.skill) = c.cat;
        *cft_fltr_key(c.skill) = c.fltr;
        frames = 0;
        app_hooks().layout = [&] {
            cft_dlg_t* d = cft_dlg();
            if (d && modal_top() != d && other_modal) {
                other_modal();
                return;
            }
            if (!d || modal_top() != d || ++frames != 2) return;
            for (int32_t i = 0; i < d->list->count(); ++i) {
                const li_t* it = d->list->item_at(i);
                if (it->value >= 0 && d->rows[size_t(it->value)].recipe) {
                    d->list->select(i);
                    break;
                }
            }
            d->dsc->set_text(d->item_dsc(lv_marked_item(d->list)), true);
            d->update();
            d->layout();
            check(*d);
            paint();
            save_frame(std::string("cft_") + c.name + "_" + size_tag() + ".png");
            end_modal(modal_cancel);
        };
        open_crafting(c.skill);
        app_hooks().layout = nullptr;
        EXPECT_EQ(frames >= 2, true) << c.name;
    }
    // The text of the first recipe row.
    static std::string first_row(cft_dlg_t& d)
    {
        li_t* it = lv_marked_item(d.list);
        return it ? u8(it->caption()) : std::string();
    }

    hook_state_guard_t hooks;
    // Frames of a window run modally over the dialog (a popup).
    std::function<void()> other_modal;
    int frames = 0;
    int32_t keep_seps = 1;
    std::string notices;
    std::function<void(const Str&)> log_keep;
};

TEST_P(CftDlgShow, MasterworkWeaponsWithTheSecondDcAndARedIngredient)
{
    show({"mw_4050", 4050, 1, 0x10C02}, [&](cft_dlg_t& d) {
        EXPECT_EQ(d.cat, cft_cat_mw);
        const std::string row = first_row(d);
        EXPECT_NE(row.find("<t=$s_dc_mw b><ico=ico/dc_mw>20</t>"), std::string::npos) << row;
        EXPECT_NE(row.find("<c=#ffee3366>"), std::string::npos) << "an ingredient the bag lacks: " << row;
        // A quantity above what the bag holds is refused.
        d.qty->set_max(1000);
        d.qty->set_value(50);
        d.update();
        EXPECT_FALSE(start_craft(d));
        EXPECT_NE(notices.find(u8(get_text(u"s_lack_mats").n)), std::string::npos) << notices;
        d.qty->set_value(1);
        d.update();
    });
}

TEST_P(CftDlgShow, EnchantingToRarityThree)
{
    show({"ench3_4070", 4070, 1, 0xC00 | 0x10000}, [&](cft_dlg_t& d) {
        EXPECT_EQ(recipe_by_id(d.cat).rare, 3);
        ASSERT_FALSE(d.rows.empty()) << "the masterwork sword can be enchanted";
        EXPECT_EQ(d.rows[0].source->id, 27);
        EXPECT_NE(first_row(d).find("<ico=ico/cvt>"), std::string::npos);
    });
}

TEST_P(CftDlgShow, TenGoodsAtOnceWithSeparators)
{
    show({"ten_4040", 4040, 3, 0x10C02 | 0x2000}, [&](cft_dlg_t& d) {
        EXPECT_EQ(d.cat, cft_cat_all);
        ASSERT_FALSE(d.rows.empty());
        EXPECT_EQ(d.rows[0].recipe, 0) << "a separator first";
        int seps = 0;
        for (const cft_row_t& r : d.rows) seps += r.recipe == 0;
        EXPECT_GE(seps, 2);
        cft_job_t j;
        eval_craft_job(j, d.rows[1].recipe, nullptr);
        EXPECT_EQ(j.work.flags & cft_rf_ten, cft_rf_ten);
    });
}

TEST_P(CftDlgShow, OptionsPopup)
{
    int menus = 0;
    other_modal = [&] {
        if (++menus != 2) return;
        paint();
        save_frame("cft_opts_" + size_tag() + ".png");
        end_modal(modal_cancel);
    };
    show({"opts_4050", 4050, 0, 0x10C02}, [&](cft_dlg_t& d) { d.run_opts(); });
    EXPECT_GE(menus, 2) << "the popup showed";
}

TEST_P(CftDlgShow, EmptyListSaysSo)
{
    // The bag holds no weapon of group 10: nothing takes the composite change.
    int32_t idx = -1;
    const std::vector<int32_t> cats = cft_cat_values(4070);
    for (size_t i = 0; i < cats.size(); ++i)
        if (cats[i] == 91104) idx = int32_t(i);
    ASSERT_GE(idx, 0);
    show({"empty_4070", 4070, idx, 0xC00}, [&](cft_dlg_t& d) {
        EXPECT_TRUE(d.rows.empty());
        ASSERT_EQ(d.list->count(), 1);
        EXPECT_EQ(u8(d.list->item_at(0)->caption()), u8(get_text(u"s_no_fit_itms").n));
        EXPECT_FALSE(d.ok_btn->enabled_chain());
    });
}

TEST_P(CftDlgShow, ClosingPostsTheCraftingCommandAndKeepsTheChoices)
{
    show({"close_4070", 4070, 2, 0}, [](cft_dlg_t&) {});
    EXPECT_EQ(cft_i_maa, 2);
    EXPECT_EQ(itm_fltrs_maa & 0xC00, 0xC00) << "the fixed bits stay";
    bool posted = false;
    while (const std::optional<game_cmd_t> c = game_cmd_take(false))
        posted = posted || c->code == gcmd_cft_closed;
    EXPECT_TRUE(posted);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CftDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace cft_dlg_show_test
