// The frame's step of the game command queue: one record per frame, to the command hook and then
// the current scene, held back behind a waiting record while a modal window is open or a drag goes on.
#include <string>
#include <vector>

#include "app/drag.h"
#include "base/game_cmd.h"
#include "frame_fixture.h"

namespace {

using V = std::vector<std::string>;

// Scene that records the game commands it gets.
class cmd_scene_t : public scene_t {
public:
    explicit cmd_scene_t(V& log) : log_(log) {}
    int on_game_cmd(const game_cmd_t& c) override
    {
        log_.push_back("scene " + fake_tree_t::hex(static_cast<uint32_t>(c.code)));
        if (c.code == 0xB006)
            game_cmd_post(0xB00F);  // posting while handling: taken in a later frame
        return 0;
    }

private:
    V& log_;
};

class GameCmdRunTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        game_cmd_queue_clear();
        drag_mgr().reset();
        app_hooks().cmd = [this](const game_cmd_t& c) {
            log.push_back("hook " + fake_tree_t::hex(static_cast<uint32_t>(c.code)));
            return 0;
        };
    }
    void TearDown() override
    {
        game_cmd_queue_clear();
        drag_mgr().reset();
        FrameTest::TearDown();
    }
    void add_cmd_scene() { activate_scene(std::make_unique<cmd_scene_t>(log)); }
    V frame()
    {
        step_frame();
        return std::exchange(log, {});
    }
    V log;
};

TEST_F(GameCmdRunTest, OneRecordPerFrameToTheHookThenTheScene)
{
    add_cmd_scene();
    EXPECT_TRUE(frame().empty());  // empty queue: nobody is called
    game_cmd_post(0xB006);
    game_cmd_post(0xB010, 7).list = {3, 4};
    game_cmd_post(0xB013, StrA("enc"), 2);
    EXPECT_EQ(frame(), (V{"hook B006", "scene B006"}));
    EXPECT_EQ(frame(), (V{"hook B010", "scene B010"}));
    EXPECT_EQ(frame(), (V{"hook B013", "scene B013"}));
    EXPECT_EQ(frame(), (V{"hook B00F", "scene B00F"}));  // posted by the scene while handling
    EXPECT_TRUE(frame().empty());
}

TEST_F(GameCmdRunTest, WithoutASceneTheHookStillGetsTheRecord)
{
    game_cmd_post(0x7777);  // unknown code: handed on like any other
    EXPECT_EQ(frame(), (V{"hook 7777"}));
    EXPECT_TRUE(game_cmd_queue_empty());
}

TEST_F(GameCmdRunTest, WaitingRecordHoldsTheQueueWhileModalOrDragging)
{
    add_cmd_scene();
    fake_wnd dlg{"dlg", {100, 100, 200, 200}};
    struct case_t {
        const char* name;
        std::function<void(bool)> hold;  // opens (true) or closes (false) the blocking state
    } const cases[] = {
        {"modal", [&](bool on) { on ? ui_modal_stack.push_back(W(dlg)) : ui_modal_stack.clear(); }},
        {"drag", [&](bool on) { on ? void(drag_mgr().src = W(dlg)) : drag_mgr().reset(); }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        game_cmd_post(0xB00F);   // not deferrable: taken even while blocked
        game_cmd_post(0xB012, StrA("enc_1"));  // deferrable: waits
        game_cmd_post(0xB009);   // behind it: waits too
        c.hold(true);
        EXPECT_EQ(frame(), (V{"hook B00F", "scene B00F"}));
        EXPECT_TRUE(frame().empty());
        EXPECT_TRUE(frame().empty());
        EXPECT_EQ(game_cmd_queue_size(), 2u);
        c.hold(false);
        EXPECT_EQ(frame(), (V{"hook B012", "scene B012"}));
        EXPECT_EQ(frame(), (V{"hook B009", "scene B009"}));
    }
}

}  // namespace
