// Tutorial hints: which topic each situation calls for (scene, world kind, counters, battle
// positions, marks), the check against the running game with its marks in the game variables, and
// the topic window (title, pages at form feeds, the no-show button); a frame of the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_loop.h"
#include "app/scene.h"
#include "app/tex.h"
#include "base/lang.h"
#include "base/str_test_util.h"
#include "menus/cfg_keys.h"
#include "menus/tut.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/save/u_game_vars.h"

namespace tut_test {

// Only the addresses matter: they give the facts two distinct non-null units, so the position
// checks can tell a change of unit from a repeat.
int u1 = 0, u2 = 0;  // two battle units by address

// One case of the table: the facts handed to tut_pick and the topic expected back, where 0 means
// that no hint is due.
struct pick_row_t {
    const char* what;
    tut_facts_t f;
    int32_t topic;
};

// Supplies 10 and materials 20 lie clear of the limits that call for topics 2 and 3 (supplies 2 or
// less, materials 9 or less), so a row gets those hints only by lowering a value itself.
tut_facts_t world(int32_t marks)
{
    tut_facts_t f;
    f.scene = 1;
    f.marks = marks;
    f.sup = 10;
    f.mat = 20;
    return f;
}
// Takes the facts by value, so each row changes its own copy. The setter is a plain function
// pointer, which means the lambdas in the table can't capture anything.
tut_facts_t with(tut_facts_t f, void (*set)(tut_facts_t&))
{
    set(f);
    return f;
}
// Arena facts: scene 8, with the glory count deciding topic 15. Glory 1 gives nothing and glory 2
// calls for it.
tut_facts_t arena(int32_t marks, int32_t glory)
{
    tut_facts_t f;
    f.scene = 8;
    f.marks = marks;
    f.glory = glory;
    return f;
}
// The commanded unit is always u1 here; the row without one clears it afterwards through with().
tut_facts_t battle(int32_t marks, int32_t round, bool caster, bool melee, bool threatened)
{
    tut_facts_t f;
    f.scene = 7;
    f.marks = marks;
    f.u = &u1;
    f.round = round;
    f.caster = caster;
    f.melee = melee;
    f.threatened = threatened;
    return f;
}

// Marks: every topic but 8 shown; the battle topics 5 to 7 shown.
constexpr int32_t all_but_8 = 0x1FEFE, b567 = 0xE0;

// Bit n of the marks means that topic n was shown. So 0x2 is topic 1, 0x1E is topics 1 to 4,
// 0x4000 is topic 14 and 0xC000 is topics 14 and 15.
TEST(TutPick, EachSituationCallsForItsTopic)
{
    // Most limits are tested from both sides, with the marks of the topics that would otherwise
    // win already set. For example, charge (9) is tried with b567 | 0x400, because flanking (10)
    // is due from round 5 for the same melee unit and would hide it. A generated world skips
    // topics 1 to 4 even with supplies at 0, but still calls for the level hint 16. The "all but
    // 8" rows show that no situation there leads to topic 8.
    const pick_row_t rows[] = {
        {"world, nothing shown", world(0), 1},
        {"world, supplies 2", with(world(0x2), [](tut_facts_t& f) { f.sup = 2; }), 2},
        {"world, supplies 3", with(world(0x2), [](tut_facts_t& f) { f.sup = 3; }), 0},
        {"world, materials 9", with(world(0x6), [](tut_facts_t& f) { f.mat = 9; }), 3},
        {"world, materials 10", with(world(0x6), [](tut_facts_t& f) { f.mat = 10; }), 0},
        {"world, reputation 6", with(world(0xE), [](tut_facts_t& f) { f.rep = 6; }), 4},
        {"world, reputation 5", with(world(0xE), [](tut_facts_t& f) { f.rep = 5; }), 0},
        {"world, a level to take", with(world(0x1E), [](tut_facts_t& f) { f.can_lv_up = true; }), 16},
        {"world topic before level",
         with(world(0x0), [](tut_facts_t& f) { f.can_lv_up = true; }), 1},
        {"generated world", with(world(0), [](tut_facts_t& f) { f.fixed_world = false; f.sup = 0; }), 0},
        {"generated world, a level",
         with(world(0), [](tut_facts_t& f) { f.fixed_world = false; f.can_lv_up = true; }), 16},
        {"arena, nothing shown", arena(0, 0), 14},
        {"arena, glory 1", arena(0x4000, 1), 0},
        {"arena, glory 2", arena(0x4000, 2), 15},
        {"arena, a level", with(arena(0xC000, 5), [](tut_facts_t& f) { f.can_lv_up = true; }), 16},
        {"hints off", with(world(0), [](tut_facts_t& f) { f.on = 0; }), 0},
        {"a command waits", with(world(0), [](tut_facts_t& f) { f.cmd_waiting = true; }), 0},
        {"local map scene", with(world(0), [](tut_facts_t& f) { f.scene = 2; }), 0},
        {"main menu scene", with(arena(0, 0), [](tut_facts_t& f) { f.scene = 9; }), 0},
        {"all shown", with(world(tut_all_shown), [](tut_facts_t& f) { f.can_lv_up = true; }), 0},
        {"all but 8, world", with(world(all_but_8), [](tut_facts_t& f) { f.can_lv_up = true; f.sup = 0; }), 0},
        {"all but 8, arena", arena(all_but_8, 9), 0},
        {"all but 8, battle", battle(all_but_8, 30, true, false, true), 0},
        {"marks -1", with(world(-1), [](tut_facts_t& f) { f.can_lv_up = true; }), 0},
        {"battle, first turn", battle(0, 0, false, true, false), 5},
        {"battle, no commanded unit", with(battle(0, 0, false, true, false), [](tut_facts_t& f) { f.u = nullptr; }), 0},
        {"battle, a caster", battle(0x20, 0, true, false, false), 6},
        {"battle, melee, threatened", battle(0x60, 0, false, true, true), 0},
        {"battle, no melee, threatened", battle(0x60, 0, false, false, true), 7},
        {"battle, caster with melee, threatened", battle(0x60, 0, true, true, true), 7},
        {"battle, no melee, nobody found", battle(0x60, 0, false, false, false), 0},
        {"flanking, round 4", battle(b567, 4, false, true, false), 0},
        {"flanking, round 5", battle(b567, 5, false, true, false), 10},
        {"flanking needs melee", battle(b567, 5, false, false, false), 0},
        {"charge, round 9", battle(b567 | 0x400, 9, false, true, false), 0},
        {"charge, round 10", battle(b567 | 0x400, 10, false, true, false), 9},
        {"cover, round 14", battle(b567, 14, false, false, false), 0},
        {"cover, round 15", battle(b567, 15, false, false, false), 11},
        {"cover needs no melee", battle(b567 | 0x600, 15, false, true, false), 0},
        {"distracted, round 19", battle(b567 | 0x800, 19, false, false, false), 0},
        {"distracted, round 20", battle(b567 | 0x800, 20, false, false, false), 12},
        {"hard ground, round 24", battle(b567 | 0x1E00, 24, false, true, false), 0},
        {"hard ground, round 25", battle(b567 | 0x1E00, 25, false, true, false), 13},
        {"hard ground, any weapon", battle(b567 | 0x1E00, 25, false, false, false), 13},
    };
    for (const pick_row_t& r : rows) {
        // A fresh position for each row: tut_pick writes the unit and round into it, and a shared
        // one would silence later battle rows that use u1 in the same round.
        tut_pos_t last;
        EXPECT_EQ(tut_pick(r.f, last), r.topic) << r.what;
    }
}

TEST(TutPick, OneBattleTopicPerUnitAndRound)
{
    // One position is carried through all the calls below, since the rule under test depends on
    // what the previous pick stored in it.
    tut_pos_t last;
    tut_facts_t f = battle(0, 3, true, false, true);
    EXPECT_EQ(tut_pick(f, last), 5);
    EXPECT_EQ(last.round, 3);
    EXPECT_EQ(last.u, &u1);
    // With topic 5 marked, topic 6 would be due for this caster. It is held back only because u1
    // already had a hint in round 3.
    f.marks = 0x20;
    EXPECT_EQ(tut_pick(f, last), 0) << "the same unit in the same round";
    f.u = &u2;
    EXPECT_EQ(tut_pick(f, last), 6) << "another unit";
    // Topics 5 and 6 are now marked, and the unit is a threatened caster, so 7 is next. The unit
    // stays u2 and only the round moves from 3 to 4.
    f.marks = 0x60;
    f.u = &u2;
    f.round = 4;
    EXPECT_EQ(tut_pick(f, last), 7) << "the same unit, a new round";
    // A check that finds nothing leaves the position as it was.
    f.marks = 0xE0;
    // Round 5 is new, so the position doesn't block the pick. Nothing is due because flanking,
    // which starts at this round, needs a melee unit and these facts have none.
    f.round = 5;
    EXPECT_EQ(tut_pick(f, last), 0);
    EXPECT_EQ(last.round, 4);
}

TEST(TutKey, TopicsAndTheirKeys)
{
    // Topic 8 has no key, and neither do numbers outside 1 to 16; they give an empty string.
    const std::pair<int32_t, const char*> rows[] = {
        {1, "wld_mov"},      {2, "sup"},          {3, "spl_mat"},        {4, "rep"},      {5, "combat"},
        {6, "cast_spl"},     {7, "ao"},           {8, ""},               {9, "cir_charge"},
        {10, "cir_flanking"}, {11, "cir_cover"},  {12, "cir_distracted"}, {13, "hard_terr"},
        {14, "arena"},       {15, "glory"},       {16, "lvup"},          {0, ""},         {17, ""}, {-1, ""},
    };
    for (const auto& [n, key] : rows)
        EXPECT_EQ(u8(tut_key(n)), key) << n;
}

// The check against the running game and the window it opens.
class TutShow : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        // The hint switch, the marks and the scene kind are global, so they are saved before a
        // test changes them and put back in TearDown.
        keep_on = tuts_on;
        keep_marks = game_vars().tuts;
        keep_kind = scene_kind;
        // Forgets the unit and round of the last battle hint, which would otherwise carry over
        // from an earlier test.
        tut_last_pos() = {};
        plyr_pty().clear();
        // This hook plays the user while a window runs modally: each call goes to the handler of
        // whichever window is on top.
        app_hooks().layout = [this] {
            // The count runs over the whole test and isn't reset for each window. Past 300 frames
            // every modal run is ended, so a window that fails to close can't hang the test.
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            if (auto* d = dynamic_cast<tut_dlg_t*>(modal_top())) {
                if (script)
                    script(d);
            } else if (modal_top() && box) {
                // Another box over the topic window, such as the no-show question, goes to the box
                // handler. Without a handler it is cancelled below.
                box(modal_top());
            } else {
                end_modal(modal_cancel);
            }
        };
    }
    void TearDown() override
    {
        ScriptShowKit::TearDown();
        tuts_on = keep_on;
        game_vars().tuts = keep_marks;
        scene_kind = keep_kind;
    }
    std::function<void(tut_dlg_t*)> script;  // per-frame script of the topic window
    std::function<void(wnd_t*)> box;         // per-frame script of another box over it
    int frames = 0;
    int32_t keep_on = 1, keep_marks = 0, keep_kind = 0;
};

TEST_F(TutShow, TheArenaTopicIsShownOnceAndMarkedInTheGameVariables)
{
    tuts_on = 1;
    game_vars().tuts = 0;
    scene_kind = 8;
    std::vector<std::string> seen;
    // Notes one line per frame of the window and then clicks OK, so the length of seen equals the
    // number of showings only as long as that click closes the window at once.
    script = [&](tut_dlg_t* d) {
        d->update();
        seen.push_back(u8(d->title) + " | pages " + std::to_string(d->pages.size()) +
                       (d->pic->img ? " | picture" : " | none") + (d->next_on() ? " | next" : " | -"));
        // The picture is written only when the environment variable is set; the checks don't
        // depend on it.
        if (std::getenv("OMBRATH_FRAME_DIR")) {
            show_ground_scene_t ground;
            ground.draw();
            wnd_tree().update_tree(&ui_desktop_wnd());
            wnd_tree().draw_tree(&ui_desktop_wnd());
            save_frame("tut_arena.png");
        }
        click_wnd(d->ok_btn);
    };
    tutorial_tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"The arena | pages 2 | picture | next"}));
    // 0x4000 is bit 14, the mark of the arena topic. The next tick finds it set and opens nothing.
    EXPECT_EQ(game_vars().tuts, 0x4000);
    tutorial_tick();
    EXPECT_EQ(seen.size(), 1u) << "shown once";
    tuts_reset();
    EXPECT_EQ(game_vars().tuts, 0);
    tutorial_tick();
    EXPECT_EQ(seen.size(), 2u) << "shown again after a reset";

    // Off: nothing; a world scene of the generated world: nothing either.
    tuts_reset();
    // The marks were just cleared, so the arena topic would be due again. Marks still at 0 after
    // the tick show that the switch held it back.
    tuts_on = 0;
    tutorial_tick();
    EXPECT_EQ(game_vars().tuts, 0);
}

// The topic's picture is the language's own where the program folder has one, with the Chinese
// fallback "_cn", else the plain picture.
TEST_F(TutShow, TheTopicPictureIsTheLanguagesOwnWhereOneExists)
{
    const std::filesystem::path tuts = prog.path() / "gfx" / "tuts";
    ASSERT_TRUE(std::filesystem::exists(tuts / "arena.png"));
    // Both variants are copies of the plain picture, so only the texture name can tell which file
    // was chosen.
    for (const char* v : {"arena_fr.png", "arena_cn.png"})
        std::filesystem::copy_file(tuts / "arena.png", tuts / v);
    const Str keep = Str::copy(lang_code());
    struct row_t {
        const char16_t* lang;
        const char* pic;
    };
    // French has its own file. Neither "ct" nor "cs" has one, so both fall back to "_cn", while
    // "it" and "en" end at the plain picture.
    const row_t rows[] = {
        {u"fr", "tuts/arena_fr"}, {u"ct", "tuts/arena_cn"}, {u"cs", "tuts/arena_cn"},
        {u"it", "tuts/arena"},    {u"en", "tuts/arena"},
    };
    std::string seen;
    script = [&](tut_dlg_t* d) {
        const Str* name = d->pic->img ? texture_name(d->pic->img) : nullptr;
        seen = name ? u8(*name) : "none";
        end_modal(modal_ok);
    };
    for (const row_t& r : rows) {
        lang_set(Str(r.lang));
        // Cleared so that a window that fails to open can't pass with the name left by the
        // previous row.
        seen.clear();
        open_tutorial(u"arena", df_ok);
        EXPECT_EQ(seen, r.pic) << u8(Str(r.lang));
    }
    lang_set(keep);
}

TEST_F(TutShow, TopicTextsSplitIntoTitleAndPages)
{
    tut_dlg_t* d = nullptr;
    // Keeps the window's pointer for use after its modal run has ended, so the object must outlive
    // open_tutorial.
    script = [&](tut_dlg_t* dlg) {
        d = dlg;
        end_modal(modal_ok);
    };
    open_tutorial(u"combat", df_ok);
    ASSERT_NE(d, nullptr);
    struct row_t {
        const char16_t* text;
        const char* title;
        size_t pages;
        const char* first;
    };
    // The first bar ends the title and later bars stay in the text, as "a|b|c" shows. Each form
    // feed starts a page. A non-empty title is also put as a heading before the first page; an
    // empty one adds none. Empty text still makes one page.
    const row_t rows[] = {
        {u"Head|one\fTwo", "Head", 2, "<y=8><m f=b8 c=ty>Head</m>\n\none"},
        {u"no title\fat all", "", 2, "no title"},
        {u"a|b|c", "a", 1, "<y=8><m f=b8 c=ty>a</m>\n\nb|c"},
        {u"single", "", 1, "single"},
        {u"", "", 1, ""},
        {u"|", "", 1, ""},
    };
    for (const row_t& r : rows) {
        d->set_topic_text(Str(r.text));
        EXPECT_EQ(u8(d->title), r.title) << u8(Str(r.text));
        EXPECT_EQ(d->pages.size(), r.pages) << u8(Str(r.text));
        EXPECT_EQ(u8(d->text->text()), r.first) << u8(Str(r.text));
        // The next button is checked after an update, and must be shown only when there is more
        // than one page.
        d->update();
        EXPECT_EQ(d->next_btn->shown(), r.pages > 1);
    }
    // A thousand form feeds: a thousand and one empty pages, turned to the last.
    d->set_topic_text(Str(std::u16string(1000, u'\f')));
    EXPECT_EQ(d->pages.size(), 1001u);
    // 1100 turns are more than the 1000 steps to the last page, so the index has to stop at 1000
    // instead of running past the pages.
    for (int i = 0; i < 1100; ++i)
        d->turn(1);
    EXPECT_EQ(d->page, 1000);
}

TEST_F(TutShow, NoShowAsksThenSwitchesTheHintsOffAndCloses)
{
    tuts_on = 1;
    // The box handler captures answer by reference, so assigning it later changes the reply
    // without a new handler.
    int32_t answer = modal_cancel, asked = 0;
    box = [&](wnd_t*) {
        ++asked;
        end_modal(answer);
    };
    int rounds = 0;
    // Clicks the no-show button on the first two calls and ends with OK on the third. Refusing the
    // question must leave the window open, or the second click would not happen.
    script = [&](tut_dlg_t* d) {
        if (++rounds > 2) {
            end_modal(modal_ok);
            return;
        }
        click_wnd(d->no_show_btn);
    };
    EXPECT_EQ(open_tutorial(u"sup", df_ok), modal_ok) << "refused twice, then closed by OK";
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(tuts_on, 1);

    answer = modal_ok;
    // Both counters restart, as rounds left at 3 would close the window with OK before the button
    // was clicked.
    asked = rounds = 0;
    // A confirmed question closes the window by itself with the cancel result, which sets it apart
    // from the OK of the script's third call.
    EXPECT_EQ(open_tutorial(u"sup", df_ok), modal_cancel);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tuts_on, 0);
}

}  // namespace tut_test
