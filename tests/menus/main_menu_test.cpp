// The main menu on a headless screen with the bundled texts and pictures: the panel and its six
// buttons, what each button asks for, the adventure popup's items by the saves that exist, the
// hooks each popup choice calls with the world kind set, closing the popup, the logo's place and
// look-up, and the drawn frames.
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_parts.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "gui/wnd_note.h"
#include "gui/wnd_kit.h"
#include "menus/main_menu.h"
#include "menus/save_tree.h"
#include "save_state_guard.h"
#include "support/hook_census_gen.h"

namespace {

namespace fs = std::filesystem;

class MainMenuTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        saved_hooks = main_menu_hooks();
        main_menu_hooks_t& h = main_menu_hooks();
        h.show_arena = [this] { record("arena"); };
        h.show_options = [this] { record("options"); };
        h.show_load_dialog = [this] { record("load"); };
        h.start_adventure = [this](int32_t g, int32_t s, int32_t f) {
            record("start " + std::to_string(g) + " " + std::to_string(s) + " " + std::to_string(f));
        };
        mtxt_hooks().show_help = [this](const Str& topic) { record("help '" + u8(topic) + "'"); };
        last_adv = last_adv_sub = last_adv2 = last_adv2_sub = 0;
    }
    void TearDown() override
    {
        main_menu_hooks() = saved_hooks;
        WndRenderKit::TearDown();
        script_context().close();
        EXPECT_EQ(main_menu_scene(), nullptr) << "deleting the scenes forgets the menu scene";
    }

    // Records a hook call with the world kind it saw.
    void record(const std::string& what) { calls.push_back(what + " mode " + std::to_string(world_kind == wk_generated)); }
    // A saved game of a world kind (1 generated, 0 fixed) in its automatic slot, made the last used.
    void save_game(int kind, int32_t game)
    {
        std::string dir = kind ? "saves/adventures/adventure_" : "saves/profile_1/adventure_";
        fs::create_directories(prog.path() / (dir + std::to_string(game)) / "auto_save");
        (kind ? last_adv2 : last_adv) = game;
        (kind ? last_adv2_sub : last_adv_sub) = 1;
    }
    // The panel button with a command id.
    static btn_t* button(int32_t cmd)
    {
        _main_menu_scene_t* s = main_menu_scene();
        if (!s || !s->adv_btn || !s->adv_btn->parent)
            return nullptr;
        for (wnd_t* k : s->adv_btn->parent->children)
            if (k->id == cmd)
                return dynamic_cast<btn_t*>(k);
        return nullptr;
    }
    void click_button(int32_t cmd)
    {
        btn_t* b = button(cmd);
        ASSERT_NE(b, nullptr) << cmd;
        click_at(b->x + b->w / 2, b->y + b->h / 2);
    }
    // Moves the mouse onto item i of the open menu list of a level.
    void to_item(int level, int i)
    {
        lv_t* l = ui_menu()->list_at(level);
        ASSERT_NE(l, nullptr);
        rect_t r = l->item_rect(i);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
    }
    void click_here()
    {
        input.buttons = SDL_BUTTON_LMASK;
        press();
        input.buttons = 0;
        release();
    }
    // Opens the adventure popup with the button and runs a script on each of its frames; the run
    // ends by itself after 40 frames.
    void with_popup(const std::function<void(int frame)>& script)
    {
        frames = 0;
        app_hooks().layout = [this, script] {
            if (!ui_menu()->list_at(0) || !ui_menu()->list_at(0)->shown())
                return;
            ++frames;
            script(frames);
            if (frames > 40)
                end_modal(1);
        };
        click_button(mm_cmd_adv);
        app_hooks().layout = nullptr;
    }
    // Paints the scene and the windows as the frame does.
    static void paint_all()
    {
        clear_screen(0xFF000000);
        if (scene_t* s = current_scene())
            s->draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }

    // Any pixel of a rectangle (every second one sampled) near an RGB colour.
    static bool any_near(const rect_t& r, uint32_t rgb, int tol)
    {
        auto ch = [](uint32_t v, int s) { return int((v >> s) & 0xFF); };
        for (int y = r.y; y < r.y + r.h; y += 2)
            for (int x = r.x; x < r.x + r.w; x += 2) {
                uint32_t p = pixel(x, y);
                if (std::abs(ch(p, 16) - ch(rgb, 16)) <= tol && std::abs(ch(p, 8) - ch(rgb, 8)) <= tol &&
                    std::abs(ch(p, 0) - ch(rgb, 0)) <= tol)
                    return true;
            }
        return false;
    }

    save_state_guard_t state;         // modes, current save and last-used records
    main_menu_hooks_t saved_hooks;    // the hooks in place before
    std::vector<std::string> calls;   // hook calls in order
    int frames = 0;                   // frames of the popup's run
};

TEST_F(MainMenuTest, ShowBuildsTheCentredPanelOnceAndResetsModeAndSave)
{
    game_mode = gm_adv;
    world_kind = wk_generated;
    set_cur_save(3, 1002);
    show_main_menu();
    _main_menu_scene_t* s = main_menu_scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(current_scene(), s);
    EXPECT_EQ(scene_kind, 9);
    EXPECT_EQ(game_mode, 0);
    EXPECT_EQ(world_kind == wk_generated, 0);
    EXPECT_EQ(cur_game_id, 0);
    EXPECT_EQ(cur_slot, 0);
    EXPECT_NE(s->bg, nullptr) << "bgs/main_menu";

    struct row {
        int32_t cmd;
        const char* caption;
        const char* tip;
        const char16_t* icon;
    };
    const row rows[] = {
        {mm_cmd_adv, "Adventure", "Set out into the world: continue, start quickly, begin anew or load a saved game.",
         u"ico/advt"},
        {mm_cmd_arena, "Arena", "Fight a run of battles with a party of your own making.", u"ico/arn"},
        {mm_cmd_cfg, "Settings", "$s_cfg_nd", u"ico/cfg"},
        {mm_cmd_help, "Guide", "$s_wiki_nd", u"ico/_s_hlp"},
        {mm_cmd_credits, "Credits", "Who made this game and what it is built with.", u"ico/omr"},
        {mm_cmd_exit, "Exit", "Close the game. Your settings are kept.", u"ico/quit"},
    };
    wnd_t* panel = s->adv_btn->parent;
    EXPECT_EQ(panel->rect(), (rect_t{(1350 - 320) / 2, (848 - 408) / 2, 320, 408})) << "holds the six buttons";
    ASSERT_EQ(panel->children.size(), std::size(rows));
    int32_t y = panel->y;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].caption);
        btn_t* b = dynamic_cast<btn_t*>(panel->children[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->id, rows[i].cmd);
        EXPECT_EQ(u8(b->text()), rows[i].caption);
        EXPECT_EQ(u8(b->tip_text), rows[i].tip);
        ASSERT_NE(b->icon, nullptr);
        EXPECT_EQ(*texture_name(b->icon), Str(rows[i].icon));
        EXPECT_EQ(b->rect(), (rect_t{panel->x, y, 320, 48})) << "top to bottom, 24 pixels apart";
        EXPECT_EQ(b->font, 19);
        EXPECT_EQ(b->has_ex_style(bx_menu_right), rows[i].cmd == mm_cmd_adv);
        // A tooltip of the panel's size (320 x 200) leaves the other buttons free.
        tip_info_t tip;
        b->tip_info(tip);
        const pt_t at = tip_place(tip.rect, tip.mode, {320, 200}, {1350, 848});
        const rect_t over{at.x, at.y, 320, 200};
        for (wnd_t* other : panel->children) {
            const rect_t o = other->rect();
            const bool overlap = over.x < o.x + o.w && o.x < over.x + over.w && over.y < o.y + o.h && o.y < over.y + over.h;
            if (other != b)
                EXPECT_FALSE(overlap) << "covers button " << other->id;
        }
        y += 48 + 24;
    }

    // Shown again: the same scene pushed again, its windows not made twice.
    size_t wnds = ui_wnd_count();
    game_mode = gm_arena;
    show_main_menu();
    EXPECT_EQ(main_menu_scene(), s);
    EXPECT_EQ(scene_stack().size(), 2u);
    EXPECT_EQ(ui_wnd_count(), wnds);
    EXPECT_EQ(game_mode, 0);
    EXPECT_TRUE(panel->shown());
}

// What each button but the adventure asks for; nothing else changes.
TEST_F(MainMenuTest, ButtonsCallTheirServices)
{
    show_main_menu();
    const struct {
        int32_t cmd;
        std::vector<std::string> calls;
        bool quits;
    } rows[] = {
        {mm_cmd_arena, {"arena mode 0"}, false},
        {mm_cmd_cfg, {"options mode 0"}, false},
        {mm_cmd_help, {"help '' mode 0"}, false},
        {mm_cmd_credits, {"help 'credits' mode 0"}, false},
        {mm_cmd_exit, {}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cmd);
        calls.clear();
        click_button(r.cmd);
        EXPECT_EQ(calls, r.calls);
        EXPECT_EQ(app_quit_requested(), r.quits);
        EXPECT_EQ(game_mode, 0);
        EXPECT_EQ(current_scene(), main_menu_scene());
    }
}

// The game's own dialogs: the settings button opens the settings and the load item the load
// dialog; both cancelled, nothing starts and the menu stays.
TEST_F(MainMenuTest, SettingsAndLoadOpenTheGamesOwnDialogs)
{
    const hook_state_guard_t hooks;
    main_menu_hooks().show_options = nullptr;
    main_menu_hooks().show_load_dialog = nullptr;
    show_main_menu();
    std::vector<std::string> titles;
    app_hooks().layout = [&titles] {
        auto* d = dynamic_cast<dlg2_t*>(modal_top());
        if (d == nullptr)
            return;
        titles.push_back(u8(d->title_text));
        end_modal(modal_cancel);
    };
    click_button(mm_cmd_cfg);
    main_menu_adv_act(14);
    EXPECT_EQ(titles, (std::vector<std::string>{"Settings", "Load a game"}));
    EXPECT_TRUE(calls.empty()) << "cancelled: nothing started";
    EXPECT_EQ(current_scene(), main_menu_scene());
}

// The popup's items: the generated world's four at the top, a separator, the fixed world's four
// in a submenu; each continue item is grey without a save of its world to continue.
TEST_F(MainMenuTest, PopupItemsFollowTheSavesThatExist)
{
    const struct {
        const char* what;
        bool fixed_save, generated_save;
    } rows[] = {
        {"no saves", false, false},
        {"a fixed-world save", true, false},
        {"a generated-world save", false, true},
        {"both", true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(prog.path() / "saves");
        last_adv = last_adv2 = 0;
        if (r.fixed_save)
            save_game(0, 1);
        if (r.generated_save)
            save_game(1, 2);
        world_kind = wk_generated;
        menu_t* m = ui_menu_begin(2, 320, 2);
        main_menu_adv_popup_fill(m);
        EXPECT_EQ(world_kind == wk_generated, 0);
        ASSERT_EQ(m->items.size(), 6u);
        const std::vector<li_t*>& top = m->items;
        const char* names[] = {"Continue", "Quick start", "New adventure", "Load a game"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(top[size_t(i)]->value, 21 + i);
            EXPECT_EQ(u8(top[size_t(i)]->caption()), names[i]);
            EXPECT_EQ(top[size_t(i)]->disabled(), i == 0 && !r.generated_save) << i;
        }
        EXPECT_TRUE(top[4]->flags & lif_sep);
        EXPECT_EQ(u8(top[5]->caption()), "Fixed world");
        EXPECT_EQ(u8(top[5]->tip), "$s_old_ver_nd");
        const std::vector<li_t*>& sub = m->sub_items(top[5]);
        ASSERT_EQ(sub.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sub[size_t(i)]->value, 11 + i);
            EXPECT_EQ(u8(sub[size_t(i)]->caption()), names[i]);
            EXPECT_EQ(sub[size_t(i)]->disabled(), i == 0 && !r.fixed_save) << i;
        }
    }
}

// Every choice, made with the mouse in the open popup: the world kind it sets and the call.
TEST_F(MainMenuTest, PopupChoicesSetTheWorldKindAndCallTheirService)
{
    save_game(0, 1);
    save_game(1, 2);
    show_main_menu();
    const struct {
        int32_t id;
        std::string call;
    } rows[] = {
        {21, "start -1000000000 0 0 mode 1"},  {22, "start -999999999 0 256 mode 1"},
        {23, "start -999999999 0 17 mode 1"},  {24, "load mode 1"},
        {11, "start -1000000000 0 0 mode 0"},  {12, "start -999999999 0 32 mode 0"},
        {13, "start -999999999 0 17 mode 0"},  {14, "load mode 0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        calls.clear();
        world_kind = world_kind_t(r.id < 21 ? 1 : 0);  // the opposite of what the choice sets
        bool in_sub = r.id < 21;
        int index = in_sub ? r.id - 11 : r.id - 21;
        rect_t list0;
        with_popup([&](int f) {
            if (f == 1)
                list0 = ui_menu()->list_at(0)->rect();
            if (f == 2)
                to_item(0, in_sub ? 5 : index);
            if (f == 4 && in_sub)
                to_item(1, index);
            if (f == 6)
                click_here();
        });
        EXPECT_LT(frames, 40) << "the choice ended the run";
        EXPECT_EQ(calls, std::vector<std::string>{r.call});
        btn_t* b = button(mm_cmd_adv);
        EXPECT_EQ(list0.x, b->x + b->w + 2) << "the popup opens beside the adventure button";
        EXPECT_EQ(list0.y, b->y);
    }
}

TEST_F(MainMenuTest, ClosingThePopupStartsNothing)
{
    save_game(1, 2);
    show_main_menu();
    world_kind = wk_generated;
    with_popup([&](int f) {
        if (f == 2)
            mouse_to(20, 20);
        if (f == 4)
            click_here();
    });
    EXPECT_LT(frames, 40) << "the release outside closed it";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(world_kind == wk_generated, 0);
    EXPECT_EQ(current_scene(), main_menu_scene());
    EXPECT_FALSE(app_quit_requested());
}

// The logo ends where the centred 376-pixel panel would begin, shrunk to the room above it.
TEST(MainMenuLogo, RectangleByScreenAndImage)
{
    const struct {
        const char* what;
        sz_t screen, logo;
        rect_t want;
    } rows[] = {
        {"taller than the room: shrunk, aspect kept", {1350, 848}, {640, 240}, {360, 0, 629, 236}},
        {"small screen", {1024, 600}, {640, 240}, {363, 0, 298, 112}},
        {"room to spare: natural size", {1350, 1000}, {640, 240}, {355, 72, 640, 240}},
        {"no room above the panel", {800, 376}, {640, 240}, {}},
        {"screen lower than the panel", {800, 300}, {640, 240}, {}},
        {"empty image", {1350, 848}, {0, 0}, {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(main_menu_logo_rect(r.screen, r.logo), r.want) << r.what;
}

TEST_F(MainMenuTest, LogoOfTheLanguageFirstThenThePlainOneThenNone)
{
    fs::path bgs = prog.path() / "gfx/bgs";
    ASSERT_NE(main_menu_logo(), nullptr);
    EXPECT_EQ(main_menu_logo()->size(), (sz_t{640, 240})) << "the plain logo";
    fs::copy_file(prog.path() / "gfx/ui/menu_bg.png", bgs / "logo_en.png");
    textures_free();
    ASSERT_NE(main_menu_logo(), nullptr);
    EXPECT_EQ(main_menu_logo()->size(), (sz_t{64, 64})) << "the language's logo wins";
    fs::remove(bgs / "logo_en.png");
    fs::remove(bgs / "logo.png");
    textures_free();
    EXPECT_EQ(main_menu_logo(), nullptr);
    fs::copy_file(prog.path() / "gfx/ui/menu_bg.png", bgs / "logo.png");
    EXPECT_NE(main_menu_logo(), nullptr) << "looked for again while none was found";
}

TEST_F(MainMenuTest, FramesWithTheMenuAndWithThePopupOpen)
{
    show_main_menu();
    paint_all();
    save_frame("main_menu.png");
    rect_t logo = main_menu_logo_rect({1350, 848}, main_menu_logo()->size());
    EXPECT_EQ(logo.y + logo.h, (848 - 376) / 2);
    EXPECT_TRUE(any_near({logo.x, logo.y, logo.w, logo.h * 3 / 4}, 0xEECC88, 12)) << "the gold lettering";
    EXPECT_FALSE(any_near({0, 0, logo.x, logo.h}, 0xEECC88, 12)) << "nothing gold beside the logo";
    EXPECT_TRUE(any_near({0, 848 - 24, 200, 24}, 0xEECC88, 12)) << "the about text at the bottom";

    with_popup([&](int f) {
        if (f == 3) {
            paint_all();
            save_frame("main_menu_popup.png");
            lv_t* l = ui_menu()->list_at(0);
            rect_t cont = l->item_rect(0), quick = l->item_rect(1);
            EXPECT_TRUE(any_near(cont, 0x808080, 6)) << "the continue item is grey";
            EXPECT_FALSE(any_near(quick, 0x808080, 6)) << "the others are not";
            EXPECT_TRUE(any_near(quick, 0xF8F8EE, 12));
        }
        if (f == 4)
            end_modal(1);
    });
    EXPECT_TRUE(calls.empty());
}

// The skins on the screen at two sizes: a tooltip on the main menu, the adventure popup with its
// disabled first item, and a note; each frame is saved for a look.
class MainMenuShow : public MainMenuTest, public ::testing::WithParamInterface<sz_t> {
protected:
    MainMenuShow() { kit_size = GetParam(); }
    // Frames of the manual clock, 16 ms each.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance_ms(16);
            step_frame();
        }
    }
    // Every pixel of a band of rows inside a rectangle equals the colour at its first point.
    static bool band_is_one_colour(int x0, int x1, int y0, int y1)
    {
        const uint32_t want = pixel(x0, y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(x, y) != want)
                    return false;
        return true;
    }
    // Tag: the screen size in the frames' file names.
    std::string tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }
};

TEST_P(MainMenuShow, TooltipPopupAndNoteOnTheSkins)
{
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(sdl_window(), &win_w, &win_h);
    ASSERT_EQ((sz_t{win_w, win_h}), kit_size);
    // Pixels are read back in screen points only where the window shows them one to one.
    const bool one_to_one = !scr_scaled;
    show_main_menu();
    btn_t* arena = button(mm_cmd_arena);
    ASSERT_NE(arena, nullptr);
    mouse_to(arena->x + arena->w / 2, arena->y + arena->h / 2);
    frames(30);
    tip_wnd_t& tip = tip_wnd();
    ASSERT_TRUE(tip.shown()) << "the tooltip after resting on the button";
    paint_all();
    save_frame("tip_" + tag() + ".png");
    // Between the skin's rim and the words there is only the body: no box around the text.
    if (one_to_one) {
        EXPECT_TRUE(band_is_one_colour(tip.x + 2, tip.x + tip.w - 2, tip.y + 2, tip.y + 10));
        EXPECT_TRUE(band_is_one_colour(tip.x + 2, tip.x + 10, tip.y + 2, tip.y + tip.h - 2));
    }
    mouse_to(5, 5);
    frames(2);

    with_popup([&](int f) {
        if (f != 3)
            return;
        if (!one_to_one) {
            paint_all();
            save_frame("popup_" + tag() + ".png");
            end_modal(1);
            return;
        }
        paint_all();
        save_frame("popup_" + tag() + ".png");
        lv_t* l = ui_menu()->list_at(0);
        rect_t cont = l->item_rect(0);
        EXPECT_TRUE(any_near(cont, 0x808080, 6)) << "the continue item is grey";
        EXPECT_FALSE(any_near(cont, 0x967648, 8)) << "no frame line crosses the first item";
        // The list's margin is the body all along, between the corners too.
        EXPECT_TRUE(band_is_one_colour(l->x + 2, l->x + l->w - 2, l->y + 2, l->y + 8));
        EXPECT_TRUE(band_is_one_colour(l->x + 2, l->x + 8, l->y + 2, l->y + l->h - 2));
        end_modal(1);
    });

    show_note(Str(u"The arena is not open yet."));
    frames(40);
    ASSERT_TRUE(note_shown());
    paint_all();
    save_frame("note_" + tag() + ".png");
    wnd_t* n = note_wnd();
    if (one_to_one)
        EXPECT_TRUE(band_is_one_colour(n->x + 2, n->x + n->w - 2, n->y + 2, n->y + 6));
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuShow, ::testing::Values(sz_t{1350, 848}, sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
