// The scene stack: first activations, re-activations and pops with the scenes' windows, the quit
// request of the last pop, and the registry's refusals.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame_fixture.h"

namespace {

// Scene tree: a fake tree whose desktop children hide, show and are collected by z-order.
class scene_tree_t : public fake_tree_t {
public:
    void hide_scene_windows() override
    {
        for (fake_wnd* k : desk.kids)
            if (k->z <= scene_z_max)
                k->hidden = true;
    }
    void collect_scene_windows(std::vector<wnd_t*>& out) override
    {
        for (fake_wnd* k : desk.kids)
            if (k->z <= scene_z_max && !k->hidden)
                out.push_back(W(k));
    }
};

// Recording scene: logs its operations; its enter shows the windows it "builds".
class rec_scene_t : public scene_t {
public:
    rec_scene_t(std::vector<std::string>& log, std::string name, int32_t k, std::vector<fake_wnd*> builds)
        : log_(log), name_(std::move(name)), kind_(k), builds_(std::move(builds))
    {
    }
    bool enter() override
    {
        log_.push_back("enter " + name_);
        for (fake_wnd* w : builds_)
            w->hidden = false;
        kind = kind_;
        built = 1;
        return true;
    }
    void resume() override
    {
        log_.push_back("resume " + name_);
        if (on_resume)
            on_resume();
    }
    void leave() override { log_.push_back("leave " + name_); }
    bool on_cmd(const ui_msg_t& m, wnd_t*) override
    {
        if (m.code == UI_QUIT_REQ)
            log_.push_back("quit_req " + name_);
        return refuse_quit && m.code == UI_QUIT_REQ;
    }

    std::function<void()> on_resume;  // extra work of resume
    bool refuse_quit = false;         // answers the quit request with a refusal

private:
    std::vector<std::string>& log_;
    std::string name_;
    int32_t kind_;
    std::vector<fake_wnd*> builds_;
};

// Scene fixture: a desktop with two scene windows per scene and a shared panel above them.
class SceneTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        set_wnd_tree(&stree);
        for (fake_wnd* w : {&menu_bg, &menu_btn, &town_view, &town_bar, &panel}) {
            w->hidden = true;
            stree.desk.add(*w);
        }
        panel.z = 0x40000000;
        panel.hidden = false;
        app_hooks().scene = [this](scene_t* o, scene_t* n) { log.push_back("hook " + name(o) + ">" + name(n)); };
    }
    // Makes and activates a recording scene; returns it (owned by the registry).
    rec_scene_t* activate(const std::string& n, int32_t kind, std::vector<fake_wnd*> builds)
    {
        auto s = std::make_unique<rec_scene_t>(log, n, kind, std::move(builds));
        rec_scene_t* raw = s.get();
        names[raw] = n;
        activate_scene(std::move(s));
        return raw;
    }
    std::string name(scene_t* s) { return s ? names[s] : "-"; }
    // Names of the visible desktop children.
    std::vector<std::string> visible() const
    {
        std::vector<std::string> out;
        for (fake_wnd* k : stree.desk.kids)
            if (!k->hidden)
                out.push_back(k->name);
        return out;
    }
    std::vector<std::string> take_log() { return std::exchange(log, {}); }

    scene_tree_t stree;
    fake_wnd menu_bg{"menu_bg", {0, 0, 1350, 848}}, menu_btn{"menu_btn", {10, 10, 100, 30}};
    fake_wnd town_view{"town_view", {0, 0, 1350, 848}}, town_bar{"town_bar", {0, 800, 1350, 48}};
    fake_wnd panel{"panel", {1200, 0, 150, 300}};
    std::vector<std::string> log;
    std::map<scene_t*, std::string> names;
};

using V = std::vector<std::string>;

TEST_F(SceneTest, FirstActivationsCollectTheWindowsThatEnterShows)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg, &menu_btn});
    EXPECT_EQ(take_log(), (V{"enter menu", "resume menu", "hook ->menu"}));
    EXPECT_EQ(menu->windows, (std::vector<wnd_t*>{W(menu_bg), W(menu_btn)}));
    EXPECT_EQ(scene_kind, 9);
    EXPECT_EQ(visible(), (V{"menu_bg", "menu_btn", "panel"}));

    rec_scene_t* town = activate("town", 4, {&town_view, &town_bar});
    EXPECT_EQ(take_log(), (V{"leave menu", "enter town", "resume town", "hook menu>town"}));
    // The panel above the scene level survives the switch and belongs to no scene.
    EXPECT_EQ(visible(), (V{"town_view", "town_bar", "panel"}));
    EXPECT_EQ(town->windows, (std::vector<wnd_t*>{W(town_view), W(town_bar)}));
    EXPECT_EQ(scene_kind, 4);
    EXPECT_EQ(scene_kind_old, 9);
    EXPECT_TRUE(town->is_current());
    EXPECT_FALSE(menu->is_current());
}

TEST_F(SceneTest, ReactivationAndPopReshowTheCollectedWindows)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg, &menu_btn});
    rec_scene_t* town = activate("town", 4, {&town_view, &town_bar});
    take_log();

    // Switching always pushes; a scene is entered only once.
    activate_scene(menu);
    EXPECT_EQ(take_log(), (V{"leave town", "resume menu", "hook town>menu"}));
    EXPECT_EQ(visible(), (V{"menu_bg", "menu_btn", "panel"}));
    EXPECT_EQ(scene_stack(), (std::vector<scene_t*>{menu, town, menu}));

    pop_scene();
    EXPECT_EQ(take_log(), (V{"leave menu", "resume town", "hook menu>town"}));
    EXPECT_EQ(visible(), (V{"town_view", "town_bar", "panel"}));
    EXPECT_EQ(scene_kind, 4);
    EXPECT_EQ(scene_kind_old, 9);
    EXPECT_FALSE(ui_quit);
}

TEST_F(SceneTest, ActivatingTheCurrentSceneAgainLeavesAndResumesIt)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg, &menu_btn});
    take_log();
    activate_scene(menu);
    EXPECT_EQ(take_log(), (V{"leave menu", "resume menu", "hook menu>menu"}));
    EXPECT_EQ(visible(), (V{"menu_bg", "menu_btn", "panel"}));
    EXPECT_EQ(scene_stack().size(), 2u);
}

TEST_F(SceneTest, WindowShownInResumeIsNotCollected)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg});
    menu->on_resume = [this] { menu_btn.hidden = false; };
    activate("town", 4, {&town_view});
    activate_scene(menu);
    EXPECT_EQ(menu->windows, (std::vector<wnd_t*>{W(menu_bg)}));
    activate_scene(static_cast<scene_t*>(scene_stack()[1]));
    // The window of the resume was hidden with the scene level and not shown again.
    EXPECT_EQ(visible(), (V{"town_view", "panel"}));
}

TEST_F(SceneTest, PoppingTheLastSceneRequestsTheQuitUnlessRefused)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg});
    menu->refuse_quit = true;
    take_log();
    pop_scene();
    EXPECT_EQ(take_log(), (V{"leave menu", "hook menu>-", "quit_req menu"}));
    EXPECT_FALSE(ui_quit);
    EXPECT_FALSE(has_scene());
    EXPECT_EQ(scene_kind, 0);
    EXPECT_EQ(current_scene(), nullptr);
    EXPECT_EQ(current_scene_wnd(), W(stree.desk));
    pop_scene();  // nothing to pop
    EXPECT_TRUE(take_log().empty());

}

TEST_F(SceneTest, PoppingTheLastOrdinarySceneQuits)
{
    activate("menu", 9, {&menu_bg});
    pop_scene();
    EXPECT_TRUE(ui_quit);
}

TEST_F(SceneTest, SceneHasItsMainWindowOrTheDesktop)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg});
    EXPECT_EQ(current_scene_wnd(), W(stree.desk));
    menu->main_wnd = W(menu_bg);
    EXPECT_EQ(current_scene_wnd(), W(menu_bg));
    // A destroyed window leaves the scene: never shown again, no longer the main window.
    scene_forget_wnd(W(menu_bg));
    EXPECT_EQ(current_scene_wnd(), W(stree.desk));
    EXPECT_TRUE(menu->windows.empty());
}

TEST_F(SceneTest, RegistryRefusesDoublesAndUnownedScenes)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg});
    // The same object registered again stays once (deleting it twice at shutdown would crash).
    EXPECT_EQ(register_scene(std::unique_ptr<scene_t>(menu)), menu);
    take_log();
    // A scene nobody registered is not pushed: the stack must never outlive its scenes.
    rec_scene_t stray(log, "stray", 1, {});
    EXPECT_TRUE(activate_scene(&stray));
    scene_push(&stray, true);
    EXPECT_TRUE(activate_scene(static_cast<scene_t*>(nullptr)));
    EXPECT_TRUE(activate_scene(std::unique_ptr<scene_t>()));
    EXPECT_TRUE(take_log().empty());
    EXPECT_EQ(scene_stack(), (std::vector<scene_t*>{menu}));

    // A registered scene pushed for the first time through activate_scene is entered.
    auto later = std::make_unique<rec_scene_t>(log, "later", 3, std::vector<fake_wnd*>{});
    scene_t* raw = register_scene(std::move(later));
    names[raw] = "later";
    activate_scene(raw);
    EXPECT_EQ(take_log(), (V{"leave menu", "enter later", "resume later", "hook menu>later"}));
}

TEST_F(SceneTest, EverySwitchClearsTheModalState)
{
    rec_scene_t* menu = activate("menu", 9, {&menu_bg});
    rec_scene_t* town = activate("town", 4, {&town_view});
    struct row {
        const char* what;
        std::function<void()> do_switch;
    };
    const row rows[] = {
        {"first activation", [&] { activate("dungeon", 3, {}); }},
        {"re-activation", [&] { activate_scene(menu); }},
        {"pop back to the scene below", [&] { pop_scene(); }},
        {"pop again", [&] { pop_scene(); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ui_modal_result = -2;
        ui_capture = W(town_view);
        ui_hover = W(town_view);
        ui_clicked = W(menu_bg);
        ui_last_msg.code = UI_LBTN_DOWN;
        r.do_switch();
        ASSERT_TRUE(has_scene());
        EXPECT_EQ(ui_modal_result, 0);
        EXPECT_EQ(ui_capture, nullptr);
        EXPECT_EQ(ui_hover, nullptr);
        EXPECT_EQ(ui_clicked, nullptr);
        EXPECT_EQ(ui_last_msg.code, 0u);
    }
    EXPECT_EQ(scene_stack(), (std::vector<scene_t*>{menu, town}));
}

TEST_F(SceneTest, MissingBackgroundChangesNothing)
{
    rec_scene_t* menu = activate("menu", 9, {});
    EXPECT_FALSE(menu->set_bg(u"no_such_background"));
    EXPECT_EQ(menu->bg, nullptr);
    menu->draw();  // no background: draws nothing, and does not fail
}

}  // namespace
