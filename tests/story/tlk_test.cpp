// Talks: the answer tree (which answers each line offers), the mark-up of a line, the talk window
// driven by number keys and clicks to its end and "on_done", and talk scripts that misbehave.
#include <gtest/gtest.h>

#include "app/ani.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/mtxt_layout.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/ctl_fact.h"
#include "gui/wnd_held.h"
#include "gui/wnd_kit.h"
#include "story/story_bind.h"
#include "story/qst.h"
#include "story/qst_inner.h"
#include "story/story_lua.h"
#include "scenes/town_svc.h"
#include "scenes/town_trade.h"
#include "story/tlk.h"
#include "support/hook_census_gen.h"
#include "support/plain_unit_names.h"
#include "units/make/u_pics.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"

namespace {

namespace fs = std::filesystem;

// The talk most cases use: a tree of three levels, the two kinds of "quit", a climb past the top.
constexpr const char* tree_talk = R"(tlks = { t = {
  [0] = { u = "hedra", on_done = function() done = (done or 0) + 1 end },
  { a = "Hello." },                                 -- 1
  { q = "A", a = "ra", lv = 0 },                    -- 2
  { q = "B", a = "rb", lv = 0 },                    -- 3
  { q = "B1", a = "rb1", lv = 1 },                  -- 4
  { q = "B1x", a = "rb1x", lv = 2 },                -- 5
  { q = "B2", a = "rb2", lv = 1, up = 1 },          -- 6
  { q = "C", lv = 0, quit = 1 },                    -- 7
  { q = "D", a = "bye", lv = 0, quit = 1 },         -- 8
  { q = "E", a = "re", lv = 0 },                    -- 9
  { q = "E1", a = "lost", lv = 1, up = 5 },         -- 10
  { q = "E1a", a = "rx", lv = 2 },                  -- 11
} })";

class TlkTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        kit_size = size;
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        story_bind();  // before the script context opens: it registers the game commands
        script_context().open();
        story_script_reset();
        story_script_load();  // the bundled story first: the cases' talks replace its table
        auto u = std::make_unique<unit_t>();
        u->id = 4001;
        u->k = StrA(std::string_view("hedra"));
        u->name = Str(u"Hedra");
        u->btl.bflags = 1;  // known: its name shows
        speaker = u.get();
        npc_add(std::move(u));
        auto l = std::make_unique<unit_t>();
        l->id = 1001;
        l->name = Str(u"Lead");
        l->btl.bflags = 1;
        leader = l.get();
        plyr_pty().add_owned(std::move(l));
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        plyr_pty().clear();
        npc_clear();
        script_context().close();
        story_script_reset();
        WndRenderKit::TearDown();
    }
    bool lua(const std::string& src)
    {
        lua_State* L = script_context().L;
        return luaL_loadbuffer(L, src.data(), src.size(), "=case") == 0 && script_context().pcall(0, 0);
    }
    int global_int(const char* name) { return lua_global_int(name, 0); }
    // Answer numbers (udn) of a line's mark-up, in order.
    static std::vector<int> answers_of(const Str& text)
    {
        std::vector<int> out;
        const std::string s = u8(text);
        for (size_t p = 0; (p = s.find("udn=", p)) != std::string::npos; p += 4) out.push_back(std::stoi(s.substr(p + 4)));
        return out;
    }
    // Runs a talk; script(frame, window text) runs on each frame while it is open (ended after 60).
    void run_talk(const char* key, const std::function<void(int, const std::string&)>& script)
    {
        int frame = 0;
        app_hooks().layout = [&] {
            wnd_t* top = modal_top();
            if (!top) return;
            ++frame;
            script(frame, u8(top->text()));
            if (frame > 60) end_modal(modal_cancel);
        };
        tlk_start(key);
        app_hooks().layout = nullptr;
        frames = frame;
    }
    // Pushes the release of a key for the next frame.
    static void key_up(int32_t k) { push_ui_event({UI_KEY_UP, k}); }

    sz_t size{1350, 848};
    unit_t* speaker = nullptr;
    unit_t* leader = nullptr;
    int frames = 0;
    // The story's binds fill the world's, the towns' and the adventure's hooks too.
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(TlkTest, EachLineOffersTheAnswersOfItsGroup)
{
    ASSERT_TRUE(lua(tree_talk));
    ASSERT_TRUE(tlk_read("t"));
    using v = std::vector<int>;
    const v top = {2, 3, -8, 8, 9};  // 7 quits without a reply: its link ends the talk
    const struct {
        int line;
        v want;
        const char* why;
    } rows[] = {
        {1, top, "the opening offers the top level"},
        {2, top, "a top-level line without answers of its own: the top level again"},
        {3, {4, 6}, "a line with answers offers them"},
        {4, {5}, "one level deeper"},
        {5, {5}, "a leaf climbs one level: its own group"},
        {6, top, "\"up\" climbs one more"},
        {8, {-8}, "quit with a reply: only the way out"},
        {10, {-8}, "\"up\" past the top leaves no answer: the way out is offered"},
        {11, {11}, "the leaf below it"},
        {99, top, "a line that is not there reads as an empty top-level line"},
    };
    for (const auto& r : rows) EXPECT_EQ(answers_of(tlk_line_text(r.line)), r.want) << r.line << ": " << r.why;
}

TEST_F(TlkTest, ClimbFindsTheGroupAboveOrNone)
{
    ASSERT_TRUE(lua(tree_talk));
    ASSERT_TRUE(tlk_read("t"));
    const struct {
        int m, k, want;
    } rows[] = {
        {2, 1, 1},   // level 0: the top
        {99, 3, 1},  // no line: level 0
        {4, 1, 3},   {5, 1, 4}, {5, 2, 3}, {6, 1, 3},
        {5, 3, 0},   // past the top
        {11, 1, 10}, {10, 5, 0},
    };
    for (const auto& r : rows) EXPECT_EQ(tlk_climb(r.m, r.k), r.want) << r.m << " up " << r.k;
}

TEST_F(TlkTest, LineMarkUpNamesTheSpeakerColoursNarrationAndGreysChosenAnswers)
{
    const plain_unit_names_t plain;  // the lines below name units without their side colour
    ASSERT_TRUE(lua(R"(tlks = { t = { [0] = { u = "hedra" },
      { a = 'She nods. "Go." Then smiles.' },
      { q = "Ask", a = "x", noname = 1 },
      { q = "Leave", a = "bye", quit = true } } })"));
    ASSERT_TRUE(tlk_read("t"));
    const std::string face = "<img='" + u8(u_face_path(*speaker)) + "' bdr=ico/u_face_bdr_72 sz=72>";
    const std::string lead = "<img='" + u8(u_face_path(*leader)) + "' bdr=ico/u_face_bdr_72 sz=72>";
    const std::string rule = "<y=120><min_x=0><hr2><y=136>";
    EXPECT_EQ(u8(tlk_line_text(1)), face + "<min_x=88><c=fc_bb>Hedra</c>: <c=twc>She nods. </c>\"Go.\"<c=twc> Then smiles.</c>\n" +
                                        rule + lead + "<min_x=88><t id=8 udn=2 udp=1>1. <c=twc>Ask</c></t>\n" +
                                        "<t id=8 udn=3 udp=2>2. <c=twc>Leave</c> <c=twc>(Leave)</c></t>");
    // "noname" hides the name, and the answer given before turns grey.
    EXPECT_EQ(u8(tlk_line_text(2)), face + "<min_x=88><c=twc>x</c>\n" + rule + lead +
                                        "<min_x=88><t id=8 udn=2 udp=1><c=ta>1. <c=twc>Ask</c></c></t>\n" +
                                        "<t id=8 udn=3 udp=2>2. <c=twc>Leave</c> <c=twc>(Leave)</c></t>");
    EXPECT_EQ(u8(tlk_line_text(3)), face + "<min_x=88><c=fc_bb>Hedra</c>: <c=twc>bye</c>\n" + rule + lead +
                                        "<min_x=88><t id=8 udn=-8 udp=1>1. (Leave)</t>");
}

TEST_F(TlkTest, DigitKeysWalkTheTalkAndTheWayOutEndsItThenOnDone)
{
    ASSERT_TRUE(lua(tree_talk));
    std::vector<std::string> shown;
    // 9: no such answer; 2 "B"; 2 "B2", which climbs to the top; 4 "D" (quits after its reply);
    // 2: no such answer; 1: the way out.
    const int32_t keys[] = {'9', '2', '2', '4', '2', '1'};
    run_talk("t", [&](int frame, const std::string& text) {
        // The reply: what stands above the rule.
        const std::string reply = text.substr(0, text.find("<y="));
        if (shown.empty() || shown.back() != reply) shown.push_back(reply);
        const int i = frame / 3 - 1;
        if (frame % 3 == 0 && i >= 0 && i < 6) key_up(keys[i]);
    });
    std::vector<std::string> replies;
    for (const std::string& s : shown) {
        const size_t b = s.rfind("<c=twc>"), e = s.rfind("</c>");
        replies.push_back(b == std::string::npos ? s : s.substr(b + 7, e - b - 7));
    }
    EXPECT_EQ(replies, (std::vector<std::string>{"Hello.", "rb", "rb2", "bye"}));
    EXPECT_LT(frames, 30) << "the way out ended the talk";
    EXPECT_EQ(global_int("done"), 1) << "on_done after the talk";
}

TEST_F(TlkTest, AClickOnTheWayOutEndsTheTalk)
{
    ASSERT_TRUE(lua(tree_talk));
    run_talk("t", [&](int frame, const std::string&) {
        if (frame == 2) key_up('4');  // "D": quit with a reply
        if (frame == 4) {
            // The way out is the only answer: the last line of the window's text.
            wnd_t* w = modal_top();
            const mtxt_layout_t& lo = w->mtext.layout;
            ASSERT_FALSE(lo.hots.empty());
            const mtxt_hot_t& h = lo.hots.back();
            EXPECT_EQ(h.udn, -8);
            ASSERT_FALSE(h.rects.empty());
            const pt_t o = w->text_pos();
            mouse_to(o.x + h.rects[0].x + 4, o.y + h.rects[0].y + 4);
        }
        if (frame == 6) push_ui_event({UI_LBTN_UP, input.pos.x, input.pos.y});
    });
    EXPECT_LT(frames, 20) << "ended by the click";
    EXPECT_EQ(global_int("done"), 1);
}

TEST_F(TlkTest, ADestroyedTalkWindowIsNotTakenForANewWindowAtItsAddress)
{
    ASSERT_TRUE(lua(tree_talk));
    wnd_t* first = nullptr;
    run_talk("t", [&](int frame, const std::string&) {
        first = modal_top();
        if (frame == 2) end_modal(modal_cancel);
    });
    ASSERT_NE(first, nullptr);
    ui_wnd_reuse_next(first);
    ui_destroy_wnd(first);
    wnd_t* stranger = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(stranger, first) << "the new window takes the freed address";
    stranger->set_visible(false);
    wnd_t* second = nullptr;
    std::string text;
    run_talk("t", [&](int frame, const std::string& t) {
        second = modal_top();
        text = t;
        if (frame == 2) end_modal(modal_cancel);
    });
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, stranger) << "a talk window of its own";
    EXPECT_NE(text.find("Hello."), std::string::npos) << text;
    EXPECT_TRUE(stranger->text().empty());
    ui_destroy_wnd(stranger);
}

TEST_F(TlkTest, AMissingTalkOpensNothingAndCallsNothing)
{
    ASSERT_TRUE(lua(tree_talk));
    for (const char* key : {"nope", ""}) {
        run_talk(key, [](int, const std::string&) { ADD_FAILURE() << "a window opened"; });
        EXPECT_EQ(global_int("done"), 0);
    }
    ASSERT_TRUE(lua("tlks = 5"));
    run_talk("t", [](int, const std::string&) { ADD_FAILURE() << "a window opened"; });
    EXPECT_EQ(global_int("done"), 0);
}

}  // namespace

namespace {

// Lines of the developer output that start with a prefix.
std::vector<std::string> lines_from(const debug_capture_t& cap, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& l : cap.lines)
        if (u8(std::u16string_view(l)).rfind(prefix, 0) == 0) out.push_back(u8(std::u16string_view(l)));
    return out;
}

TEST_F(TlkTest, HostileOnDoneWritesOneLineAndTheGameGoesOn)
{
    const long long keep = story_instr_limit;
    story_instr_limit = 1'000'000;
    const struct {
        const char* body;
        const char* line;  // the one developer line; empty: none
        size_t queued;
    } rows[] = {
        {"error('boom')", "talk t on_done: case:1: boom", 0},
        {"while true do end", "talk t on_done: case:1: talk t on_done ran past the limit of 1 million instructions and was stopped", 0},
        {"start_tlk(nil)", "talk t on_done: case:1: bad argument #1 to 'start_tlk' (string expected, got nil)", 0},
        {"add_itms({})", "talk t on_done: case:1: bad argument #1 to 'add_itms' (string expected, got table)", 0},
        {"add_qsts(5) add_itms_s('w_sash_cord')", "", 2},
        {"local t = {} for i = 1, 100 do t[i] = i end", "", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.body);
        game_cmd_queue_clear();
        ASSERT_TRUE(lua(std::string("tlks = { t = { [0] = { on_done = function() ") + r.body +
                        " end }, { a = 'x' } } } done = 0"));
        debug_capture_t cap;
        std::vector<std::string> logged;
        const auto keep_log = msg_log_hook();
        msg_log_hook() = [&logged](const Str& t) { logged.push_back(u8(t.view())); };
        run_talk("t", [](int frame, const std::string&) {
            if (frame == 2) key_up('1');  // no answers: the way out
        });
        msg_log_hook() = keep_log;
        EXPECT_LT(frames, 10);
        const auto got = lines_from(cap, "talk ");
        EXPECT_EQ(got, r.line[0] ? std::vector<std::string>{r.line} : std::vector<std::string>{});
        // The same line in the player's message log.
        ASSERT_EQ(logged.size(), got.size());
        if (!got.empty()) EXPECT_NE(logged[0].find(got[0]), std::string::npos) << logged[0];
        EXPECT_TRUE(lines_from(cap, "Lua error").empty()) << cap.all();
        EXPECT_EQ(game_cmd_queue_size(), r.queued);
        // The script context is usable afterwards.
        EXPECT_TRUE(lua("done = 7"));
        EXPECT_EQ(global_int("done"), 7);
    }
    game_cmd_queue_clear();
    story_instr_limit = keep;
}

TEST_F(TlkTest, MalformedTalksReadWhatTheyCanAndSayWhatTheySkip)
{
    ASSERT_TRUE(lua(R"(tlks = { t = { [0] = 5, "not a line", { q = {}, a = "two", lv = "x" },
        [2^40] = { q = "huge key" }, [-3] = { q = "negative key" }, x = { q = "named key" },
        [5] = { q = "deep", a = "below", lv = -5 }, [6] = { q = "far", lv = 2^40 } },
      s = "a string" })"));
    debug_capture_t cap;
    ASSERT_TRUE(tlk_read("t"));
    EXPECT_EQ(lines_from(cap, "talk t: line 1"), std::vector<std::string>{"talk t: line 1 is not a table"});
    std::vector<int32_t> keys;
    for (const auto& [n, l] : tlk_state().lines) keys.push_back(n);
    EXPECT_EQ(keys, (std::vector<int32_t>{2, 5, 6}));
    EXPECT_TRUE(tlk_state().speaker.empty());
    EXPECT_EQ(tlk_state().lines[2].lv, 0) << "a level that is no number stays 0";
    // Line 1 is missing: an empty opening; 5 (level -5) and 6 are not top-level answers.
    EXPECT_EQ(answers_of(tlk_line_text(1)), (std::vector<int>{2}));
    EXPECT_EQ(answers_of(tlk_line_text(5)), (std::vector<int>{2}));
    EXPECT_EQ(answers_of(tlk_line_text(6)), (std::vector<int>{-8})) << "a group without answers: the way out";
    EXPECT_FALSE(tlk_read("s"));
    run_talk("t", [](int frame, const std::string&) {
        if (frame == 2) key_up('1');  // line 2, whose group is the top level
        if (frame == 4) key_up('9');
        if (frame == 6) end_modal(modal_cancel);  // Escape would not do: the run ignores it
    });
    EXPECT_EQ(frames, 6);
}

TEST_F(TlkTest, ABrokenStoryScriptWritesOneLineAndOpensNoTalk)
{
    for (const char* src : {"tlks = { t = { { a = 'x' } } } error('late')", "tlks = {", "while true do end"}) {
        SCOPED_TRACE(src);
        prog.write("text/story.lua", src);
        script_context().open();
        story_script_reset();
        const long long keep = story_instr_limit;
        story_instr_limit = 1'000'000;
        debug_capture_t cap;
        run_talk("nope", [](int, const std::string&) {});
        story_instr_limit = keep;
        const auto got = lines_from(cap, "story ");
        ASSERT_EQ(got.size(), 1u) << cap.all();
        EXPECT_NE(got[0].find("text/story.lua"), std::string::npos) << got[0];
        EXPECT_TRUE(lines_from(cap, "Lua error").empty()) << cap.all();
    }
}

// A story script whose records hold fields of a type their readers cannot use. Comments and strings
// carry look-alikes of the fields, so that only a walk that skips them finds the right lines.
constexpr const char* wrong_typed_story = R"(-- xp = 1, gold = { }, talk = 0
tlks = {
  t = {
    { a = "Hello. a = { }" },
    { q = "Go", a = {}, lv = 0 },
  },
}
qsts = {
  [1] = { k = "one", n = "One } {",
          xp = "lots",
          { n = "s" } },
  [2] = { k = "two", --[[ gold = 5 ]]
          gold = {},
          { n = "s" } },
  [3] = { k = "three",
          { n = "first", talk = "t" },
          { n = "second",
            talk = 42 } },
}
)";

TEST_F(TlkTest, WrongTypedFieldsOfTalksAndQuestsSayFileAndLine)
{
    prog.write("text/story.lua", wrong_typed_story);
    script_context().open();
    story_script_reset();
    story_script_load();
    qst_reset_all();
    qst_load_keys();
    const struct {
        int32_t quest;     // 0: the talk "t" is opened instead
        const char* line;  // the one line, in the developer output and the message log
    } rows[] = {
        {1, "quest 1 xp: ./text/story.lua:10: a number is wanted, not a string"},
        {2, "quest 2 gold: ./text/story.lua:13: a number is wanted, not a table"},
        {3, "quest 3 stage 2 talk: ./text/story.lua:18: a string is wanted, not a number"},
        {0, "talk t line 2 a: ./text/story.lua:5: a string is wanted, not a table"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        debug_capture_t cap;
        std::vector<std::string> logged;
        const auto keep_log = msg_log_hook();
        msg_log_hook() = [&logged](const Str& t) { logged.push_back(u8(t.view())); };
        std::string shown;
        if (r.quest != 0) {
            const qst_t& q = qst_get(r.quest);
            EXPECT_EQ(q.stages.size(), r.quest == 3 ? 2u : 1u) << "the rest of the record is read";
        } else {
            run_talk("t", [&shown](int frame, const std::string& text) {
                if (frame == 1) shown = text;
                end_modal(modal_cancel);
            });
        }
        msg_log_hook() = keep_log;
        std::vector<std::string> got;
        for (const auto& l : cap.lines) got.push_back(u8(std::u16string_view(l)));
        EXPECT_EQ(got, std::vector<std::string>{r.line});
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(r.line), std::string::npos) << logged[0];
        if (r.quest == 0) EXPECT_NE(shown.find("Hello."), std::string::npos) << "the talk opens all the same: " << shown;
    }
    // A quest is read once: asking again writes nothing more.
    debug_capture_t again;
    qst_get(1);
    EXPECT_TRUE(again.lines.empty()) << again.all();
    qst_reset_all();
}

// The walk over the script's text holds on any text: unclosed strings, comments and braces, keys of
// every form; it names the line it can and 0 where the record is not there.
TEST(StoryWhere, FindsTheLineOrNothingOnAnyText)
{
    const struct {
        const char* src;
        std::vector<std::string> path;
        int line;
    } rows[] = {
        {"qsts = {\n [7] = {\n xp = 'a' } }", {"xp"}, 3},
        {"qsts = {\n [7] = { n = 'x',\n { },\n { talk = 1 } } }", {"2", "talk"}, 4},
        {"qsts = {\n [0x7] = {\n\n xp = {} } }", {"xp"}, 4},
        {"qsts = { [7] = {\n} }", {"xp"}, 1},  // no such field: the record's line
        {"qsts = { ['7'] = { xp = 1 } }", {"xp"}, 0},  // a string key is not the quest id
        {"qsts = { [8] = { xp = 1 } }", {"xp"}, 0},
        {"x = 1", {"xp"}, 0},
        {"", {"xp"}, 0},
        {"qsts = { [7] = { xp = 'unclosed\n xp = 2 } }", {"xp"}, 1},
        {"qsts = { [7] = { --[[ unclosed comment", {"xp"}, 1},
        {"qsts = { [7] = { [[ unclosed long string", {"1"}, 1},
        {"qsts = {{{{{{", {"xp"}, 0},
        {"qsts = { [7] = { xp = }}}}}} } xp = 1", {"xp"}, 1},
        {"qsts = { [7] = { [\"xp\"] = 5 } }", {"xp"}, 1},
        {"qsts = { [7] = 5 }", {"1", "xp"}, 1},
        {"qsts == { [7] = { xp = 1 } }", {"xp"}, 0},
        {"qsts = { [7] = { [2^40] = {}, { xp = 1 } } }", {"1", "xp"}, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.src);
        EXPECT_EQ(story_src_line(r.src, "qsts", "7", r.path), r.line);
    }
    EXPECT_EQ(story_src_line("tlks = {\n t = {\n [0] = {},\n { a = 1 },\n { a = {} } } }", "tlks", "t", {"2", "a"}), 5);
    EXPECT_EQ(story_src_line("tlks = {\n [\"t\"] = {\n { a = {} } } }", "tlks", "t", {"1", "a"}), 3);
}

}  // namespace

namespace {

// The bundled talk in the window at two screen sizes; frames saved into OMBRATH_FRAME_DIR.
class TlkShow : public TlkTest, public ::testing::WithParamInterface<sz_t> {
protected:
    TlkShow() { size = GetParam(); }
};

TEST_P(TlkShow, BundledTalkInItsWindow)
{
    const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
    ASSERT_TRUE(tlk_read("hedra_road"));
    EXPECT_EQ(tlk_state().lines.size(), 7u);
    EXPECT_EQ(u8(tlk_state().ilu), "ilus/road");
    for (const auto& [n, l] : tlk_state().lines) {
        EXPECT_TRUE(n == 1 || !l.q.empty()) << "line " << n << " has a question";
        EXPECT_TRUE(n == 7 || !l.a.empty()) << "line " << n << " has a reply";
    }
    wnd_t* shown = nullptr;
    run_talk("hedra_road", [&](int frame, const std::string&) {
        shown = modal_top();
        if (frame == 2) key_up('2');  // what waits on the road
        if (frame == 5) key_up('2');  // will you help: narration without a name
        if (frame != 3 && frame != 7) return;
        show_ground_scene_t ground;
        ground.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
        if (std::getenv("OMBRATH_FRAME_DIR"))
            save_frame("tlk_" + std::to_string(frame) + "_" + tag + ".png");
        // Inside the screen, and the picture above it.
        EXPECT_GE(shown->y - 392, 0);
        EXPECT_LE(shown->x + shown->w, ui_desktop_wnd().w);
        EXPECT_NE(pixel(shown->x + shown->w / 2, shown->y - 200), pixel(4, 4)) << "the illustration";
        if (frame == 7) key_up('4');  // walk on without a word
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->w, 1024);
    EXPECT_EQ(shown->h, 320);
    // The logical screen: a window below the least screen size shows it scaled.
    const wnd_t& desk = ui_desktop_wnd();
    EXPECT_EQ(shown->y + shown->h, desk.h) << "at the bottom";
    EXPECT_EQ(shown->x, (desk.w - 1024) / 2) << "centred";
}

INSTANTIATE_TEST_SUITE_P(Screens, TlkShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace

namespace {
// Stand-in for the information texts' reference expansion: {u=key} and {s=id} become marked texts.
bool mark_ref(const Str& name, const Str& value, Str& out, void*)
{
    if (!name.equals(u"u") && !name.equals(u"s")) return false;
    out = Str(std::u16string_view(u"[" + std::u16string(name.view()) + u":" + std::u16string(value.view()) + u"]"));
    return true;
}
void mark_refs(Str& text) { text.expand_placeholders(mark_ref, nullptr); }
}  // namespace

TEST_F(TlkTest, TalkLinesAndQuestTextsExpandTheirReferencesWhenRead)
{
    text_refs_hook_set(mark_refs);
    ASSERT_TRUE(lua(R"(tlks = { r = { [0] = { u = "hedra" },
      { a = "Seek {u=hedra} at {s=7}." },
      { q = "Who is {u=lead}?", a = "x" } } }
    qsts = { [901] = { n = "Find {u=hedra}", d = "Go to {s=7}",
      { n = "At {s=7}", d = "Meet {u=hedra}", obj_str = "Reach {s=7}", false_dst_msg = "Not {s=8}",
        msg = "Hello {u=hedra}", stip_on_me = "{x=1} stays", talk = "{u=hedra}" } } })"));
    ASSERT_TRUE(tlk_read("r"));
    qst_t q;
    const bool built = qst_impl::qst_build(901, q);
    text_refs_hook_set(nullptr);
    EXPECT_EQ(u8(tlk_state().lines[1].a), "Seek [u:hedra] at [s:7].");
    EXPECT_EQ(u8(tlk_state().lines[2].q), "Who is [u:lead]?");
    ASSERT_TRUE(built);
    ASSERT_EQ(q.stages.size(), 1u);
    const qst_stage_t& s = q.stages[0];
    const struct {
        const Str& got;
        const char* want;
    } rows[] = {
        {q.n, "Find [u:hedra]"},       {q.d, "Go to [s:7]"},         {s.n, "At [s:7]"},
        {s.d, "Meet [u:hedra]"},       {s.obj_str, "Reach [s:7]"},   {s.false_dst_msg, "Not [s:8]"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want);
    // Action texts too; a key (the talk's) stays as written, and so does a brace that is no reference.
    ASSERT_EQ(s.acts.size(), 3u);
    EXPECT_EQ(u8(s.acts[0].text), "{x=1} stays");
    EXPECT_EQ(u8(s.acts[1].text), "Hello [u:hedra]");
    EXPECT_EQ(std::string(s.acts[2].key.c_str()), "{u=hedra}");
}
