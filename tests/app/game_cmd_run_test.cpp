// The frame's step of the game command queue: one record per frame, to the command hook and then
// the current scene, held back behind a waiting record while a modal window is open or a drag goes on.
#include <string>
#include <vector>

#include "app/drag.h"
#include "app/game_mode.h"
#include "app/overlays.h"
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

// The standard command hook with a fake fixed-world quest handler: a talk request opens a modal
// window, as the real talk window does.
class GameCmdWorldTest : public FrameTest {
protected:
    // Scene that records the codes it gets.
    class rec_scene_t : public scene_t {
    public:
        explicit rec_scene_t(V& log) : log_(log) {}
        int on_game_cmd(const game_cmd_t& c) override
        {
            log_.push_back("scene " + fake_tree_t::hex(static_cast<uint32_t>(c.code)));
            return 0;
        }

    private:
        V& log_;
    };

    void SetUp() override
    {
        FrameTest::SetUp();
        game_cmd_queue_clear();
        app_services_t& s = app_services();
        s = {};
        mode = gm_adv;
        adv2 = wk_fixed;
        s.fqst_on_game_cmd = [this](const game_cmd_t& c) {
            log.push_back("fqst " + fake_tree_t::hex(static_cast<uint32_t>(c.code)));
            if (c.code == gcmd_start_tlk) {
                log.push_back(std::string("talk ") + c.s1.c_str());
                ui_modal_stack.push_back(W(talk));
            }
        };
        s.gen_quest_on_game_cmd = [this](const game_cmd_t& c) {
            log.push_back("aqst " + fake_tree_t::hex(static_cast<uint32_t>(c.code)));
        };
        activate_scene(std::make_unique<rec_scene_t>(log));
    }
    void TearDown() override
    {
        ui_modal_stack.clear();
        game_cmd_queue_clear();
        app_services() = {};
        game_mode = kept_mode_;
        world_kind = world_kind_t(kept_adv2_);
        overlays_reset();
        FrameTest::TearDown();
    }
    V frame()
    {
        step_frame();
        return std::exchange(log, {});
    }
    // The talk window closes.
    void close_talk()
    {
        ASSERT_EQ(ui_modal_stack.size(), 1u);
        ui_modal_stack.clear();
    }

    game_mode_t kept_mode_ = game_mode;  // the mode and world kind before the test
    int kept_adv2_ = world_kind;
    game_mode_t& mode = game_mode;  // game mode the services see
    world_kind_t& adv2 = world_kind;  // world kind: fixed
    fake_wnd talk{"talk", {100, 100, 400, 300}};
    V log;
};

TEST_F(GameCmdWorldTest, TalksRequestedTogetherOpenOneAfterTheOther)
{
    game_cmd_post_str(gcmd_start_tlk, StrA("t1"));
    game_cmd_post_str(gcmd_start_tlk, StrA("t2"));
    game_cmd_post(gcmd_pty_changed);
    EXPECT_EQ(frame(), (V{"fqst B00B", "talk t1", "scene B00B"}));
    // The second talk waits while the first is open, and the party change behind it waits too.
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(game_cmd_queue_size(), 2u);
    close_talk();
    EXPECT_EQ(frame(), (V{"fqst B00B", "talk t2", "scene B00B"}));
    // Now at the front, the party change is not held back by the open talk.
    EXPECT_EQ(frame(), (V{"fqst B006", "scene B006"}));
    EXPECT_TRUE(game_cmd_queue_empty());
    close_talk();
}

TEST_F(GameCmdWorldTest, TalkRequestsOpenNothingOutsideTheFixedWorld)
{
    struct case_t {
        int mode, adv2;
        V want;
    } const cases[] = {
        {2, 1, {"aqst B00B", "scene B00B"}},
        {1, 0, {"scene B00B"}},
        {0, 0, {"scene B00B"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " adv2 " << c.adv2);
        mode = game_mode_t(c.mode);
        adv2 = world_kind_t(c.adv2);
        game_cmd_post_str(gcmd_start_tlk, StrA("t1"));
        game_cmd_post_str(gcmd_start_tlk, StrA("t2"));
        EXPECT_EQ(frame(), c.want);
        EXPECT_EQ(frame(), c.want);
        EXPECT_TRUE(ui_modal_stack.empty());
        EXPECT_TRUE(game_cmd_queue_empty());
    }
}

TEST_F(GameCmdWorldTest, FullScreenTextShowsOnlyInTheAdventureAndIsAlwaysConsumed)
{
    struct case_t {
        int mode, adv2;
        bool shown;
    } const cases[] = {{0, 0, false}, {1, 0, false}, {1, 1, false}, {2, 0, true}, {2, 1, true}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " adv2 " << c.adv2);
        mode = game_mode_t(c.mode);
        adv2 = world_kind_t(c.adv2);
        game_cmd_post(gcmd_full_text).s2 = Str(u"The gates open");
        frame();
        EXPECT_TRUE(game_cmd_queue_empty());
        EXPECT_EQ(full_screen_text() == u"The gates open", c.shown);
        overlays_reset();
    }
}

TEST_F(GameCmdWorldTest, DungeonLayerAndUnknownCodesPassWithoutEffect)
{
    for (int32_t code : {gcmd_dgn_lyr, 0x7777, 0}) {
        SCOPED_TRACE(code);
        game_cmd_t& c = game_cmd_post2(code, 2, 3);
        c.s1 = StrA("k");
        c.s2 = Str(u"text");
        const std::string hex = fake_tree_t::hex(static_cast<uint32_t>(code));
        EXPECT_EQ(frame(), (V{"fqst " + hex, "scene " + hex}));
        EXPECT_TRUE(game_cmd_queue_empty());
        EXPECT_TRUE(ui_modal_stack.empty());
        EXPECT_TRUE(full_screen_text().empty());
    }
}

TEST_F(GameCmdWorldTest, RawBytesAndAHugeTextArriveIntact)
{
    std::string got_s1;
    size_t got_len = 0;
    app_services().fqst_on_game_cmd = [&](const game_cmd_t& c) {
        got_s1 = c.s1.c_str();
        got_len = static_cast<size_t>(c.s2.len());
    };
    const std::u16string big(1 << 18, u'x');  // half a megabyte of text
    game_cmd_t& c = game_cmd_post_str(gcmd_full_text, StrA("\xff\xfe bad \xc3"));
    c.s2 = Str(std::u16string_view(big));
    frame();
    EXPECT_EQ(got_s1, "\xff\xfe bad \xc3");  // not UTF-8, kept as the bytes posted
    EXPECT_EQ(got_len, big.size());
    EXPECT_EQ(full_screen_text().len(), static_cast<int32_t>(big.size()));
    EXPECT_TRUE(game_cmd_queue_empty());
}

TEST(GameCmdNames, PostHelpersFillTheNamedFields)
{
    game_cmd_queue_clear();
    game_cmd_post1(gcmd_done_kind, gcmd_kind_trap);
    game_cmd_post2(gcmd_grant_qst, 17, gcmd_flags_quiet);
    game_cmd_post_str(gcmd_run_enc, StrA("enc\xff"));
    game_cmd_post_str_a(gcmd_give_itms, StrA("itm:3"), gcmd_flags_show);
    struct want_t {
        int32_t code, a, b;
        const char* s1;
    } const want[] = {
        {0xB010, 10, 0, ""}, {0xB00C, 17, 12, ""}, {0xB012, 0, 0, "enc\xff"}, {0xB011, 31, 0, "itm:3"},
    };
    for (const want_t& w : want) {
        std::optional<game_cmd_t> c = game_cmd_take(false);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->code, w.code);
        EXPECT_EQ(c->a, w.a);
        EXPECT_EQ(c->b, w.b);
        EXPECT_STREQ(c->s1.c_str(), w.s1);
        EXPECT_TRUE(c->list.empty());
        EXPECT_TRUE(c->s2.empty());
    }
    EXPECT_TRUE(game_cmd_queue_empty());
}

}  // namespace
