// Game command queue (posting, the waiting codes, taking) and the event observers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/game_cmd.h"

namespace {

// Each test starts with an empty queue, no listeners and no installed call.
class GameCmdTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        game_cmd_queue_clear();
        evt_registry_clear();
        evt_set_call({});
    }
};

// Codes taken in order until the queue refuses or empties.
std::vector<int32_t> take_all(bool modal_or_drag)
{
    std::vector<int32_t> out;
    while (auto c = game_cmd_take(modal_or_drag))
        out.push_back(c->code);
    return out;
}

TEST_F(GameCmdTest, FrontRecordWaitsOnlyForDeferrableCodesWhileModalOrDragging)
{
    const int32_t deferrable[] = {0xB00A, 0xB00B, 0xB00C, 0xB00D, 0xB00E, 0xB011, 0xB012, 0xB014};
    // Every posted code, and values outside the table, which are handed on like any other.
    std::vector<int32_t> codes;
    for (int32_t c = game_cmd_first; c <= game_cmd_last; ++c)
        codes.push_back(c);
    for (int32_t c : {0, -1, 0xB000, 0xB005, 0xB01C, 0x7FFFFFFF})
        codes.push_back(c);
    for (int32_t code : codes) {
        const bool waits = std::find(std::begin(deferrable), std::end(deferrable), code) != std::end(deferrable);
        for (bool modal : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << code << " modal " << modal);
            EXPECT_EQ(game_cmd_deferrable(code), waits);
            game_cmd_post(code);
            game_cmd_post(0xB006);  // a record that never waits, behind it
            const bool taken = !(modal && waits);
            auto front = game_cmd_take(modal);
            ASSERT_EQ(front.has_value(), taken);
            if (taken) {
                EXPECT_EQ(front->code, code);
            }
            // The record behind a waiting one waits too.
            EXPECT_EQ(game_cmd_queue_size(), taken ? 1u : 2u);
            game_cmd_queue_clear();
        }
    }
}

TEST_F(GameCmdTest, WaitingRecordGoesFirstOnceTheModalWindowCloses)
{
    game_cmd_post(0xB00B, StrA("tlk_1"));
    game_cmd_post(0xB00F);
    game_cmd_post(0xB010, 7);
    EXPECT_TRUE(take_all(true).empty());
    EXPECT_EQ(game_cmd_queue_size(), 3u);
    EXPECT_EQ(take_all(false), (std::vector<int32_t>{0xB00B, 0xB00F, 0xB010}));
    EXPECT_TRUE(game_cmd_queue_empty());
    EXPECT_FALSE(game_cmd_take(false).has_value());
}

TEST_F(GameCmdTest, PostFormsFillTheirFieldsAndLeaveTheRestDefault)
{
    game_cmd_post(0xB006);
    game_cmd_post(0xB00D, 1004);
    game_cmd_post(0xB00C, 1008, 12);
    game_cmd_post(0xB012, StrA("enc_ogre"));
    game_cmd_post(0xB011, StrA("itm=5"), 31);
    struct expect_t {
        int32_t code, a, b;
        const char* s1;
    } const want[] = {
        {0xB006, 0, 0, ""}, {0xB00D, 1004, 0, ""}, {0xB00C, 1008, 12, ""},
        {0xB012, 0, 0, "enc_ogre"}, {0xB011, 31, 0, "itm=5"},
    };
    for (const expect_t& w : want) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << w.code);
        auto r = game_cmd_take(false);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, w.code);
        EXPECT_EQ(r->a, w.a);
        EXPECT_EQ(r->b, w.b);
        EXPECT_EQ(r->c, 0);
        EXPECT_TRUE(r->list.empty());
        EXPECT_EQ(std::string(r->s1.view()), w.s1);
        EXPECT_TRUE(r->s2.empty());
    }
}

TEST_F(GameCmdTest, PostedReferenceSurvivesLaterPostsAndTakes)
{
    game_cmd_post(0xB015);
    game_cmd_t& r = game_cmd_post(0xB010, 7);
    // Enough later records that a growing array would have moved the first ones.
    for (int i = 0; i < 1000; ++i)
        game_cmd_post(0xB00F);
    ASSERT_EQ(game_cmd_take(false)->code, 0xB015);
    r.list = {101, 102};
    r.s2 = u"Victory";
    auto got = game_cmd_take(false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, 0xB010);
    EXPECT_EQ(got->list, (std::vector<int32_t>{101, 102}));
    EXPECT_TRUE(got->s2 == u"Victory");
}

TEST_F(GameCmdTest, TakenRecordIsIndependentOfTheQueue)
{
    game_cmd_post(0xB014).s2 = u"Full screen";
    auto got = game_cmd_take(false);
    // Posting while handling appends behind and leaves the taken copy alone.
    game_cmd_post(0xB014).s2 = u"Other";
    EXPECT_TRUE(got->s2 == u"Full screen");
    EXPECT_EQ(game_cmd_queue_size(), 1u);
}

// Observer fixture: the listeners are plain tokens; the call records who heard what.
class EvtTest : public GameCmdTest {
protected:
    void SetUp() override
    {
        GameCmdTest::SetUp();
        evt_set_call([this](wnd_t* w, int32_t id) {
            heard.push_back(name(w) + ":" + std::to_string(id));
            if (on_heard)
                on_heard(w);
        });
    }
    std::string name(wnd_t* w) const
    {
        for (int i = 0; i < 3; ++i)
            if (w == W(i))
                return std::string(1, char('a' + i));
        return "?";
    }
    wnd_t* W(int i) const { return reinterpret_cast<wnd_t*>(const_cast<char*>(tokens + i)); }

    char tokens[3] = {};                    // addresses standing for three windows
    std::vector<std::string> heard;         // "window:id" per call
    std::function<void(wnd_t*)> on_heard;   // what a listener does when called
};

TEST_F(EvtTest, NotifyCallsListenersOfTheIdInRegistrationOrder)
{
    evt_listen(W(1), evt_unit_changed);
    evt_listen(W(0), evt_unit_changed);
    evt_listen(W(2), 5);
    evt_listen(W(1), evt_unit_changed);  // twice: called twice
    evt_notify(evt_unit_changed);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:45056", "a:45056", "b:45056"}));
    heard.clear();
    evt_notify(77);  // nobody listens
    EXPECT_TRUE(heard.empty());
}

TEST_F(EvtTest, ForgottenWindowIsNeverCalledAgain)
{
    evt_listen(W(0), evt_unit_changed);
    evt_listen(W(1), evt_unit_changed);
    evt_listen(W(1), 5);
    observers_forget(W(1));
    evt_notify(evt_unit_changed);
    evt_notify(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:45056"}));
    EXPECT_TRUE(evt_listeners(5).empty());
}

TEST_F(EvtTest, WalkSurvivesListenersDestroyedOrAddedWhileItRuns)
{
    evt_listen(W(0), evt_unit_changed);
    evt_listen(W(1), evt_unit_changed);
    // The first listener destroys the second and registers the third.
    on_heard = [this](wnd_t* w) {
        if (w == W(0)) {
            observers_forget(W(1));
            evt_listen(W(2), evt_unit_changed);
        }
    };
    evt_notify(evt_unit_changed);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:45056"}));
    on_heard = nullptr;
    heard.clear();
    evt_notify(evt_unit_changed);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:45056", "c:45056"}));
}

TEST_F(EvtTest, WithoutAnInstalledCallNothingHappens)
{
    evt_set_call({});
    evt_listen(W(0), evt_unit_changed);
    evt_listen(nullptr, evt_unit_changed);  // no window: ignored
    evt_notify(evt_unit_changed);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(evt_listeners(evt_unit_changed).size(), 1u);
}

}  // namespace
