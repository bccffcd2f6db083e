// The crafting dialog drawn headless at two screen sizes over the bundled data: the weaponsmith's
// masterwork list with a recipe selected, enchanting to rarity 3, ten goods at once with type
// separators, the options popup, and an empty list; the craft refused for lack of materials; the
// unit bar, bag button and result card. Then the progress dialog stepped frame by frame: three
// crafts with their pauses, the fast option, and cancelling in a pause or during an animation.
// Each frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/live_objs.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "business/bus_opts.h"
#include "business/cft_dlg.h"
#include "business/cft_prog.h"
#include "business/cft_rules.h"
#include "app/frame_timer.h"
#include "items/ie.h"
#include "sheets/u_bar.h"
#include "business/cft_rcp.h"
#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/log.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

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
        if (do_cft_dlg()) ui_destroy_wnd(do_cft_dlg());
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

TEST_P(CftDlgShow, UnitBarBagButtonAndResultCard)
{
    int menus = 0;
    other_modal = [&] {
        ++menus;
        end_modal(modal_cancel);
    };
    show({"card_4050", 4050, 0, 0x10C02}, [&](cft_dlg_t& d) {
        ASSERT_EQ(d.users->count(), 1) << "the one member with the skill";
        EXPECT_EQ(d.users->skl, 4050);
        EXPECT_NE(u8(d.bag->text()).find("400"), std::string::npos) << "the party's gold: " << u8(d.bag->text());
        const std::string card = u8(d.card->text());
        EXPECT_FALSE(card.empty());
        cft_job_t j;
        eval_craft_job(j, d.rows[size_t(lv_marked_item(d.list)->value)].recipe, nullptr);
        EXPECT_NE(card.find(u8(j.result.disp_name())), std::string::npos) << "the result's card: " << card;
        // The bag button opens the first member's sheet over the dialog.
        ui_msg_t click{};
        d.bag->click(click);
        EXPECT_EQ(menus, 1);
    });
}

// The goods' and wondrous items' categories wear the item type's icon by its key.
TEST_P(CftDlgShow, CategoryIconsNameTheItemTypeByItsKey)
{
    show({"cats_4040", 4040, 3, 0x10C02}, [&](cft_dlg_t& d) {
        const char16_t* want[] = {u"ico/it_fuel", u"ico/it_metal", u"ico/it_mmat", u"ico/all"};
        ASSERT_EQ(d.cats->count(), 4);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(d.cats->item_at(i)->icon, get_texture(Str(want[i]))) << u8(Str(want[i]));
    });
}

// The rarity buttons' tooltips carry the comparison pressed, and follow a new one.
TEST_P(CftDlgShow, RarityTooltipsFollowTheComparisonPressed)
{
    show({"rare_tips_5020", 5020, 0, 0x40000}, [&](cft_dlg_t& d) {
        btn_t* rare3 = nullptr;
        btn_t* eq = nullptr;
        for (auto& [b, bit] : d.fltr) {
            if (bit == 1 << 3) rare3 = b;
            if (bit == 0x20000) eq = b;
        }
        ASSERT_NE(rare3, nullptr);
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(u8(rare3->tip_text).rfind("Rarity ≤ ", 0), 0u) << u8(rare3->tip_text);
        click_wnd(eq);
        EXPECT_EQ(cft_fltr & 0x60000, 0x20000);
        EXPECT_EQ(u8(rare3->tip_text).rfind("Rarity = ", 0), 0u) << u8(rare3->tip_text);
        click_wnd(eq);
        EXPECT_EQ(u8(rare3->tip_text).rfind("Rarity ≥ ", 0), 0u) << "none pressed: " << u8(rare3->tip_text);
    });
}

// A recipe row links its result item itself (alive while listed), and an item changed in place shows
// its owner's face when worn and its own link with the count needed.
TEST_P(CftDlgShow, RowsLinkTheirResultAndTheWornSourceWithItsOwner)
{
    unit_t& u = *pc_at(0);
    itm2_t& worn = u.eqpts.eqps[0];
    worn.set(27, 1);
    worn.flags = 0x10;
    worn.owner = &u;
    const int32_t srcs_keep = cft_mod_srcs;
    cft_mod_srcs = 0x30000;
    show({"links_4070", 4070, 1, 0xC00 | 0x10000}, [&](cft_dlg_t& d) {
        const li_t* row = nullptr;
        for (const li_t* it : d.list->items)
            if (it->value >= 0 && d.rows[size_t(it->value)].source == &worn) row = it;
        ASSERT_NE(row, nullptr) << "the worn sword is offered";
        const std::string text = u8(row->caption());
        const std::string src = u8(str_fmt(u"t=&itm:%p tw=320><c=#fff8f8ee>1</c>", static_cast<const void*>(&worn)));
        EXPECT_NE(text.find(src), std::string::npos) << text;
        EXPECT_NE(text.find("worn"), std::string::npos) << text;
        const size_t face = text.find("<r>");
        ASSERT_NE(face, std::string::npos);
        EXPECT_LT(text.find("worn", face), text.find(src)) << "the owner's face first: " << text;
        // The result's link names a living item of the result's id.
        const size_t at = text.find("<f=b6 t=&itm:", text.find("<ico=ico/cvt>"));
        ASSERT_NE(at, std::string::npos) << text;
        const std::string id = text.substr(at + 8, text.find(' ', at + 8) - at - 8);
        const void* shown = live_find_link(str_from_utf8(id.c_str()).view(), u"&itm:", live_itm);
        ASSERT_NE(shown, nullptr) << id;
        EXPECT_EQ(shown, &d.rows[size_t(row->value)].shown->it);
        EXPECT_EQ(static_cast<const itm2_t*>(shown)->id, 27);
    });
    cft_mod_srcs = srcs_keep;
    worn.clear();
    worn.owner = nullptr;
}

// Enchanting asks the template for as many effect slots as the recipe's rarity above 2, at the
// enhancement the field allows: the plain effects need a plus, so at +0 only rarity 2 is offered.
TEST_P(CftDlgShow, EnchantNeedsEffectSlotsAtTheFieldsEnhancement)
{
    ASSERT_EQ(ie_slots_offered(27, 0), 0);
    ASSERT_GE(ie_slots_offered(27, 3), 1);
    show({"ench_slots_4070", 4070, 1, 0xC00 | 0x10000}, [&](cft_dlg_t& d) {
        ASSERT_EQ(recipe_by_id(d.cat).rare, 3);
        EXPECT_FALSE(d.rows.empty()) << "+3 offers a slot";
        d.enh_fld->set_value(0);
        d.on_msg(ui_msg_t{UI_VALUE_CHG}, d.enh_fld);
        EXPECT_TRUE(d.rows.empty()) << "+0 offers none";
        d.set_cat(0);
        ASSERT_EQ(recipe_by_id(d.cat).rare, 2);
        d.enh_fld->set_value(0);
        d.on_msg(ui_msg_t{UI_VALUE_CHG}, d.enh_fld);
        EXPECT_FALSE(d.rows.empty()) << "rarity 2 needs no slot";
    });
}

// The progress dialog run from the craft button, frame by frame: what each frame saw.
struct prog_frame_t {
    int32_t state, crafted;
    double dt;
};

class CftProgShow : public CftDlgShow {
protected:
    // Selects the first row the bag holds three crafts of, asks for three and presses craft; act
    // runs in every frame of the progress dialog and may press its button.
    void run3(const char* name, const std::function<void(do_cft_dlg_t&, const std::vector<prog_frame_t>&)>& act)
    {
        seen.clear();
        result = 0;
        other_modal = [&] {
            do_cft_dlg_t* p = do_cft_dlg();
            if (!p || modal_top() != p) {
                end_modal(modal_cancel);
                return;
            }
            seen.push_back({p->state, p->crafted, frame_dt()});
            act(*p, seen);
        };
        show({name, 4040, 3, 0x10C02 | 0x4000}, [&](cft_dlg_t& d) {
            int32_t row = -1;
            for (int32_t i = 0; i < d.list->count() && row < 0; ++i) {
                const li_t* it = d.list->item_at(i);
                if (it->value < 0 || !d.rows[size_t(it->value)].recipe) continue;
                cft_job_t j;
                eval_craft_job(j, d.rows[size_t(it->value)].recipe, nullptr);
                if (job_max_repeats(j) >= 3 && craft_chance(j) > 0) row = i;
            }
            ASSERT_GE(row, 0) << "a row the bag holds three crafts of";
            d.list->select(row);
            d.dsc->set_text(d.item_dsc(lv_marked_item(d.list)), true);
            d.qty->set_value(3);
            d.update();
            ASSERT_EQ(cft_tpl.repeats, 3);
            EXPECT_TRUE(start_craft(d));
            log = u8(do_cft_dlg()->area->text());
        });
    }
    // Frames seen in a state, and the time they add up to.
    int32_t frames_in(int32_t state) const
    {
        int32_t n = 0;
        for (const prog_frame_t& f : seen) n += f.state == state;
        return n;
    }
    // Runs of consecutive pause frames, each as the time it lasted.
    std::vector<double> pauses() const
    {
        std::vector<double> v;
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].state != cft_ps_pause) continue;
            if (i == 0 || seen[i - 1].state != cft_ps_pause) v.push_back(0);
            v.back() += seen[i].dt;
        }
        return v;
    }
    size_t count_of(const std::string& what) const
    {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    }
    std::string craft_line(int32_t i) const { return "(" + std::to_string(i) + "/3)"; }
    // Presses the progress dialog's one button.
    static void press(do_cft_dlg_t& p)
    {
        ui_msg_t click{};
        p.ok_btn->click(click);
    }

    std::vector<prog_frame_t> seen;
    std::string log;
    int32_t result = 0;
};

TEST_P(CftProgShow, ThreeCraftsWithPausesThenWaitsOnOk)
{
    fast_cft_ani = 0;
    int32_t waited = 0;
    run3("prog_run", [&](do_cft_dlg_t& p, const std::vector<prog_frame_t>& s) {
        if (s.size() == 20) {
            paint();
            save_frame("cft_prog_animating_" + size_tag() + ".png");
        }
        if (p.state != cft_ps_done) return;
        EXPECT_EQ(p.ok_btn->result, modal_ok);
        if (++waited == 30) press(p);
    });
    EXPECT_EQ(waited, 30) << "the dialog stays until ok is pressed";
    EXPECT_EQ(seen.back().crafted, 3);
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(count_of(craft_line(i)), 1u) << craft_line(i) << "\n" << log;
    EXPECT_EQ(count_of(u8(get_text(u"s_cft_aborted").n)), 0u);
    const std::vector<double> p = pauses();
    ASSERT_EQ(p.size(), 3u) << "a pause after each craft, two of them between crafts";
    for (double t : p) {
        EXPECT_GE(t, 1.0);
        EXPECT_LT(t, 1.0 + 2 * frame_dt_max);
    }
    EXPECT_GT(frames_in(cft_ps_anim), 3);
}

// After each craft the log shows its top line again, though the craft's lines went below.
TEST_P(CftProgShow, EachCraftLeavesTheLogAtItsTopLine)
{
    bool filled = false;
    std::vector<int32_t> tops;
    int32_t last = -1;
    bool overflowed = false;
    run3("prog_top", [&](do_cft_dlg_t& p, const std::vector<prog_frame_t>&) {
        if (!filled) {
            filled = true;
            for (int32_t i = 0; i < 80; ++i)
                log_add(str_fmt(u"line %d", i));
        }
        overflowed = overflowed || p.area->need_v != 0;
        if (p.state == cft_ps_pause && last != cft_ps_pause) tops.push_back(p.area->scroll_y());
        last = p.state;
        if (p.state == cft_ps_done) press(p);
    });
    EXPECT_TRUE(overflowed) << "the log is taller than its view";
    ASSERT_EQ(tops.size(), 3u);
    for (int32_t t : tops) EXPECT_EQ(t, 0);
}

TEST_P(CftProgShow, FastAnimationHalvesThePause)
{
    fast_cft_ani = 1;
    run3("prog_fast", [&](do_cft_dlg_t& p, const std::vector<prog_frame_t>&) {
        if (p.state == cft_ps_done) press(p);
    });
    fast_cft_ani = 0;
    const std::vector<double> p = pauses();
    ASSERT_EQ(p.size(), 3u);
    for (double t : p) {
        EXPECT_GE(t, 0.5);
        EXPECT_LT(t, 0.5 + 2 * frame_dt_max);
    }
    EXPECT_EQ(count_of(craft_line(3)), 1u) << log;
}

TEST_P(CftProgShow, CancelInTheFirstPauseKeepsOneCraft)
{
    bool pressed = false;
    run3("prog_abort", [&](do_cft_dlg_t& p, const std::vector<prog_frame_t>&) {
        if (!pressed && p.state == cft_ps_pause) {
            pressed = true;
            EXPECT_EQ(p.ok_btn->result, 0) << "still the cancel button";
            press(p);
            EXPECT_EQ(p.state, cft_ps_done);
            return;
        }
        if (pressed && p.state == cft_ps_done) {
            paint();
            save_frame("cft_prog_aborted_" + size_tag() + ".png");
            press(p);
        }
    });
    EXPECT_EQ(seen.back().crafted, 1);
    EXPECT_EQ(count_of(craft_line(1)), 1u) << log;
    EXPECT_EQ(count_of(craft_line(2)), 0u) << log;
    EXPECT_EQ(count_of(u8(get_text(u"s_cft_aborted").n)), 1u) << log;
}

TEST_P(CftProgShow, CancelDuringTheAnimationCraftsNothing)
{
    bool pressed = false;
    run3("prog_abort_ani", [&](do_cft_dlg_t& p, const std::vector<prog_frame_t>&) {
        if (!pressed && p.state == cft_ps_anim) {
            pressed = true;
            press(p);
        } else if (pressed && p.state == cft_ps_done) {
            press(p);
        }
    });
    ASSERT_TRUE(pressed);
    EXPECT_EQ(seen.back().crafted, 0);
    EXPECT_EQ(count_of(craft_line(1)), 0u) << log;
    EXPECT_EQ(count_of(u8(get_text(u"s_cft_aborted").n)), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CftProgShow, ::testing::Values(sz_t{1280, 800}),
                         [](const ::testing::TestParamInfo<sz_t>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, CftDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace cft_dlg_show_test
