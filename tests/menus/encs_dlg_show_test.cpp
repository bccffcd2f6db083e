// The arena's encounters dialog drawn headless at two screen sizes with the bundled texts, rules
// and pictures: a seeded wave of mixed kinds with two encounters won, then the party popup. Each
// frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/menu.h"
#include "items/arena/arn_state.h"
#include "menus/arn_save.h"
#include "menus/arn_scene.h"
#include "menus/encs_dlg.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "rules/session.h"
#include "sheets/enc_txt.h"
#include "sheets/u_bar.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace encs_dlg_show_test {

class EncsDlgShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    EncsDlgShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
        mode_keep = game_mode;
        game_mode = gm_arena;
        plyr_pty().clear();
        reset_arena_state();
        for (const char* name : {"Brannoc", "Ysolde", "Tamsin", "Oderic"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(name);
            u->lv = 6;
            u->hp = 20;
            u->kind = 2;
            plyr_pty().add_owned(std::move(u));
        }
        plyr_pty().gold = 1250;
        // Kinds evaluated against a party of four at level 6.
        enc_hooks().pty_avg_ecl = [] { return 6; };
        enc_hooks().pty_size = [] { return 4; };
        arn_run_t& run = arn_state().run;
        run.seed = 20261214;
        run.init_pty_lv = 6;
        run.init_pty_sz = 4;
        run.glory_pts = 7;
        run.total_wins = 3;
        run.total_won_encs = 2;
        run.cont_encs = 2;
        app_hooks().layout = [this] {
            wnd_t* top = modal_top();
            if (top == nullptr) return;
            if (++frames == 2) {
                paint();
                popup = rect_t{top->x, top->y, top->w, top->h};
                for (const li_t* it : ui_menu()->items)
                    if (it->tip == Str(u"$s_add_pc_arn_nd")) add_pc_on = !(it->flags & lif_disabled);
                save_frame("arena_pty_popup_" + size_tag() + ".png");
            }
            if (frames >= 2) end_modal(modal_cancel);
        };
    }
    void TearDown() override
    {
        plyr_pty().clear();
        reset_arena_state();
        game_mode = mode_keep;
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }
    std::string size_tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }

    hook_state_guard_t hooks;
    int frames = 0;
    rect_t popup;
    bool add_pc_on = false;

private:
    game_mode_t mode_keep = gm_main_menu;
};

TEST_P(EncsDlgShow, SeededWaveWithTwoWonThenThePartyPopup)
{
    encs_dlg_t* d = encs_dlg_new();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(encs_dlg(), d);
    d->rebuild();
    const size_t n = d->ctl.wave.size();
    ASSERT_GE(n, 5u);
    arn_state().run.won_encs = 0x5;  // the first and the third
    d->redraw_item(0);
    d->refill_ubar();
    ui_desktop_wnd().layout();
    d->update();
    d->layout();
    ASSERT_EQ(d->encs->count(), static_cast<int32_t>(n));
    // No battle has been fought: the party strip still shows each member as who they are.
    for (const unit_t* u : plyr_pty().members)
        EXPECT_EQ(u8(u->disp_name()).find("Unknown"), std::string::npos) << u8(u->name);
    bool mixed = false;
    for (const enc_spec_t& e : d->ctl.wave) mixed = mixed || e.diff != d->ctl.wave.front().diff;
    EXPECT_TRUE(mixed) << "the seed gives a wave of more than one kind";
    EXPECT_NE(u8(d->encs->item_at(0)->caption()).find("Defeated"), std::string::npos);
    EXPECT_EQ(u8(d->encs->item_at(1)->caption()).find("Defeated"), std::string::npos);
    // A group of several reads in the plural on the list.
    for (size_t i = 0; i < n; ++i)
        for (const enc_grp_t& g : d->ctl.wave[i].grps)
            if (g.count > 1)
                EXPECT_NE(u8(d->encs->item_at(static_cast<int32_t>(i))->caption()).find(" " + u8(mon_by_id(g.id).p)), std::string::npos)
                    << u8(d->encs->item_at(static_cast<int32_t>(i))->caption());
    EXPECT_NE(u8(d->encs->item_at(2)->caption()).find("Defeated"), std::string::npos);
    EXPECT_FALSE(d->btn(arn_cmd_next)->enabled_chain()) << "not every encounter won";
    EXPECT_EQ(d->btn(arn_cmd_dbg), nullptr) << "no debug button without the debug key";
    // The dialog fits the screen and its fight button lies inside it.
    EXPECT_LE(d->w, kit_size.w);
    EXPECT_LE(d->h, kit_size.h);
    const btn_t* f = d->btn(arn_cmd_fight);
    EXPECT_LE(f->x + f->w, d->x + d->w);
    EXPECT_GE(f->x, d->ubar->x + d->ubar->w - 1) << "the unit bar leaves the fight button free";
    // The close button shows whole beside them and opens the system menu, as Escape does.
    const btn_t* c = d->cancel_btn;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->shown());
    EXPECT_GE(c->x, f->x + f->w) << "the close button lies right of the fight button";
    EXPECT_LE(c->x + c->w, d->x + d->w) << "the close button lies inside the dialog";
    EXPECT_GE(c->w, 48);
    EXPECT_GE(c->h, 48);
    EXPECT_TRUE(c->enabled_chain());
    EXPECT_TRUE(d->btn(arn_cmd_sys)->enabled_chain());
    EXPECT_EQ(u8(c->tip_text), u8(d->btn(arn_cmd_sys)->tip_text)) << "its tip names the menu it opens, not a closing";
    // Clicks at the button's own (logical) point: this screen is letterboxed into a smaller window.
    auto click_close = [&] {
        const pt_t p{c->x + c->w / 2, c->y + c->h / 2};
        input.pos = p;
        set_mouse_logical_pos(p);
        track_hover();
        press();
        release();
    };
    int sys_menus = 0;
    arn_dlg_hooks().sys_menu = [&sys_menus] { ++sys_menus; };
    click_close();
    EXPECT_EQ(sys_menus, 1);
    // Through the game's own road the close button opens the system menu.
    arn_dlg_hooks().sys_menu = nullptr;
    const auto fixture_layout = app_hooks().layout;
    std::string first_item;
    app_hooks().layout = [&first_item] {
        if (!ui_menu()->list_at(0) || !ui_menu()->list_at(0)->shown())
            return;
        if (!ui_menu()->items.empty())
            first_item = u8(ui_menu()->items.front()->caption());
        end_modal(modal_cancel);
    };
    click_close();
    app_hooks().layout = fixture_layout;
    EXPECT_EQ(first_item, "<ico24=ico/menu_sys> Main menu");
    d->update();
    paint();
    save_frame("arena_encs_" + size_tag() + ".png");

    arn_pty_menu(*d, d->btn(arn_cmd_pty));
    EXPECT_GE(frames, 2) << "the popup showed";
    EXPECT_GT(popup.w, 0);
    EXPECT_LE(popup.y, kit_size.h);
    EXPECT_TRUE(add_pc_on) << "a party of four may take a character from the manager";

    // The runs: the one played now shows its check mark, shut and without a delete button.
    const int32_t game_keep = cur_game_id;
    cur_game_id = arena_first_id + 1;
    menu_t* m = ui_menu_begin(2, 320, 2);
    arn_pty_menu_runs(m, {{arena_first_id, str_from_utf8("Red Band")}, {arena_first_id + 1, str_from_utf8("Blue Band")}});
    cur_game_id = game_keep;
    const li_t* other = nullptr;
    const li_t* now = nullptr;
    for (const li_t* it : m->items) {
        if (it->value == arena_first_id)
            other = it;
        else if (it->value == arena_first_id + 1)
            now = it;
    }
    ASSERT_TRUE(other && now);
    EXPECT_TRUE(now->checked() && !(now->flags & lif_no_check)) << "the check mark shows";
    EXPECT_TRUE(now->disabled() && (now->flags & lif_btn_hidden(0)));
    EXPECT_FALSE(other->checked() || other->disabled() || (other->flags & lif_btn_hidden(0)));
    m->delete_items();
    ui_destroy_wnd(d);
}

// The list's group lines with the bundled monsters: several of a kind read in the plural.
class ArnGroupLines : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
    }
    void TearDown() override
    {
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }
    hook_state_guard_t hooks;
};

TEST_F(ArnGroupLines, SeveralOfAKindReadInThePlural)
{
    const std::map<int32_t, Str> none;
    const std::map<int32_t, Str> named{{11, str_from_utf8("Old Grizzle")}};
    const struct {
        enc_grp_t g;
        const std::map<int32_t, Str>& names;
        const char* want;
    } cases[] = {
        {{11, 1, 3}, none, "A few Grey Wolves"},
        {{54, 1, 2}, none, "A few Warren Spearmen"},
        {{55, 1, 7}, none, "Some Warren Slingers"},
        {{11, 1, 12}, none, "A pack of Grey Wolves"},
        {{55, 1, 1}, none, "One Warren Slinger"},
        {{11, 1, 3}, named, "A few Old Grizzle"},  // a given name has no plural to take
    };
    for (const auto& c : cases) EXPECT_EQ(u8(mk_enc_grp(c.g, 0, 0, c.names)), c.want);
    // Every monster the game may load has a name for several of it.
    for (int32_t id : mon_ids) EXPECT_FALSE(mon_by_id(id).p.empty()) << u8(mon_by_id(id).n) << " (" << id << ")";
}

// The party popup's run lines: the party's name, with the run's place in the list only where the
// name alone does not tell runs apart; never the folder number.
class ArnRunLines : public ScriptShowKit {};

TEST_F(ArnRunLines, NameAloneUnlessItRepeats)
{
    const Str red = str_from_utf8("Red Band"), blue = str_from_utf8("Blue Band");
    const struct {
        const char* what;
        std::vector<arena_run_t> runs;
        std::vector<std::string> want;
    } cases[] = {
        {"distinct names", {{arena_first_id, red}, {arena_first_id + 1, blue}}, {"Red Band", "Blue Band"}},
        {"a copied party", {{arena_first_id, red}, {arena_first_id + 2, red}, {arena_first_id + 3, blue}},
         {"Red Band  <c=ta>#1</c>", "Red Band  <c=ta>#3</c>", "Blue Band"}},
        {"an unnamed party", {{arena_first_id + 4, Str()}}, {"<c=ta>#5</c>"}},
        {"a name with mark-up is text", {{arena_first_id, str_from_utf8("<b>Bold</b>")}}, {u8(u_name_esc(str_from_utf8("<b>Bold</b>")))}},
    };
    for (const auto& c : cases) {
        menu_t* m = ui_menu_begin(2, 320, 2);
        arn_pty_menu_runs(m, c.runs);
        std::vector<std::string> got;
        for (const li_t* it : m->items)
            if (it->value >= arena_first_id) got.push_back(u8(it->caption()));
        m->delete_items();
        EXPECT_EQ(got, c.want) << c.what;
    }
    EXPECT_NE(u8(u_name_esc(str_from_utf8("<b>Bold</b>"))), "<b>Bold</b>") << "the escape changes mark-up";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EncsDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace encs_dlg_show_test
