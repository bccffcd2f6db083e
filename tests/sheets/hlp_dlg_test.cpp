// The help browser: the key mapping and the help links, the tree that "hlp" entries and their
// depths make (odd and hostile tables too), the generated topics, the one browser with its
// history and opening rules, and frames of two topics at two screen sizes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_loop.h"
#include "base/link_open.h"
#include "base/lua_test_util.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "gui/mmo.h"
#include "gui/tooltip.h"
#include "gui/tv.h"
#include "rules/skl.h"
#include "sheets/hlp_dlg.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "support/bundled_item_rules.h"
#include "support/script_show_kit.h"

namespace hlp_dlg_test {

// Alt as the key messages carry it.
constexpr intptr_t mod_alt = 0x0100, mod_shift = 0x0001;

// Runs the key mapping and the link handler without a window. The skill table is loaded from Lua
// by the test that needs it and emptied after each test.
class HlpKeys : public LuaTest {
protected:
    void TearDown() override
    {
        skls_reset();
        LuaTest::TearDown();
    }
};

TEST_F(HlpKeys, KeysMapToTheirTopics)
{
    // Skill 4 is a group, 5 a skill in it.
    ASSERT_TRUE(run("skls = { [4] = { k = 'lore' }, [5] = { k = 'lore_old', major = 4 }, [6] = { k = 'swim' } }"));
    // Reads the skills from the Lua table set just above. Without it the mapping could not know
    // that skill 5 belongs to group 4.
    load_skls();
    // A class number above 1000 leads to a utp_ topic with 1000 taken off: 1003 gives 3, while
    // 1000 itself stays a class. A number too large is first held to 2147483647, which gives
    // 2147482647.
    const struct {
        const char16_t* key;
        // A skill in a group leads to the group's topic, 5 to skl_4, and one without a group to
        // its own. A number with no skill behind it leads to the list of skills, and a key whose
        // end is no number passes unchanged.
        const char* topic;
    } rows[] = {
        {u"cls_1003", "utp_3"},  {u"cls_1001", "utp_1"},  {u"cls_1000", "cls_1000"},  {u"cls_12", "cls_12"},
        {u"cls_-5", "cls_-5"},   {u"skl_10002", "atk_bns_inc"},  {u"skl_10001", "buss"},
        {u"skl_5", "skl_4"},     {u"skl_4", "skl_4"},     {u"skl_6", "skl_6"},  {u"skl_99999", "skls"},
        {u"skl_x", "skl_x"},     {u"credits", "credits"}, {u"", ""},            {u"cls_", "cls_"},
        {u"cls_99999999999", "utp_2147482647"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(u8(hlp_map_key(Str(r.key))), r.topic) << u8(Str(r.key));
}

TEST_F(HlpKeys, OnlyTwoPartHelpLinksAreTaken)
{
    for (const char16_t* link : {u"hlp:", u"hlp:a:b", u"hlp", u"xhlp:a", u"HLP:a", u"http://x", u"", u":credits"}) {
        // Starts as true because a refused link must leave it alone; the check after the call
        // would miss a handler that always clears it.
        bool out = true;
        EXPECT_FALSE(hlp_link_handler(Str(link), out)) << u8(Str(link));
        EXPECT_TRUE(out) << "untouched: " << u8(Str(link));
    }
    // The dead ids are compared as text and not as numbers: cls_0 is dead, but cls_00 is live.
    const struct {
        const char16_t* id;
        bool live;
    } ids[] = {{u"race_0", false}, {u"cls_0", false}, {u"", false}, {u"race_1", true}, {u"cls_00", true}, {u"x", true}};
    for (const auto& r : ids)
        EXPECT_EQ(link_id_live(Str(r.id)), r.live) << u8(Str(r.id));
}

// The browser on the bundled texts and rules; a frame script runs while it is shown.
class HlpShow : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        // The last topic is program state that outlives the window. It is kept for TearDown and
        // emptied, so that a test opens on the start page unless it asks for something else.
        last_ = hlp_last_k;
        hlp_last_k = Str();
        // Makes the next opening count as the first, the one that looks at the remembered topic.
        hlp_first_reset();
        // Copied before hlp_dlg_bind(), so that TearDown can put back the hooks as they stood
        // before the browser was bound.
        saved_pt_ = pwr_text_hooks();
        hlp_dlg_bind();
        // With the list emptied first, the help handler is the only one that can answer a link in
        // these tests.
        link_handlers_clear();
        add_link_handler(hlp_link_handler);
        app_hooks().layout = [this] {
            // Ends the loop when nothing modal is left or a test has used more than 400 frames, so
            // a browser that will not close cannot hang the run. The count goes on over all
            // openings of one test.
            if (++frames > 400 || !modal_top()) {
                end_modal(modal_quit);
                return;
            }
            // The script gets only the browser. Another dialog on top is cancelled, and so is the
            // browser itself once no script is set.
            if (script && dynamic_cast<msg_dlg_t*>(modal_top()))
                script(static_cast<msg_dlg_t*>(modal_top()));
            else
                end_modal(modal_cancel);
        };
    }
    void TearDown() override
    {
        link_handlers_clear();
        pwr_text_hooks() = saved_pt_;
        hlp_last_k = last_;
        hlp_first_reset();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Replaces the guide's script in the program folder (before the browser is made).
    void hlp_script(const std::string& lua) { prog.write("text/hlp.lua", lua); }
    // The tree as keys, children in brackets: "a(b,c(d)),e"; "?" for a topic without a key.
    static std::string dump(const ti_t& n)
    {
        // Writes the children of n but not n itself, which is why the callers pass the root. A
        // comma goes before each child but the first, and a child with children of its own adds
        // them in brackets by a recursive call.
        std::string s;
        for (const ti_t* c : n.children) {
            if (!s.empty())
                s += ",";
            const text_item_t* t = msg_dlg_t::topic_of(c);
            s += t && !t->k.empty() ? u8(t->k) : std::string("?");
            if (!c->children.empty())
                s += "(" + dump(*c) + ")";
        }
        return s;
    }
    // The selected topic's key ("-" for none).
    static std::string sel(const msg_dlg_t* d)
    {
        // Covers a missing browser, a missing tree and a tree without a selection alike, so tests
        // can compare the text without asking first.
        const text_item_t* t = d && d->tree ? msg_dlg_t::topic_of(d->tree->sel) : nullptr;
        return t ? u8(t->k) : "-";
    }
    // Clicks a topic's row as the player does.
    void click_topic(msg_dlg_t* d, const char16_t* key)
    {
        text_item_t* t = d->topic_by_key(Str(key));
        ASSERT_NE(t, nullptr) << u8(Str(key));
        // The row may lie under a closed parent or outside the view. It is brought into view
        // before its rectangle is read, since the click uses that place.
        d->tree->reveal(t->item);
        d->tree->scroll_to(t->item);
        const rect_t r = d->tree->item_rect(t->item, tvp_text);
        mouse_to(r.x + 4, r.y + r.h / 2);
        // No frame passes between the move and the press, so the tree is given its update by hand.
        d->tree->on_msg({UI_UPDATE}, d->tree);
        press();
        release();
    }
    // Alt (and other modifiers) held with Left or Right, pressed and released.
    void alt_key(int32_t k, intptr_t mods = mod_alt)
    {
        constexpr int32_t lalt = 0x400000E2, lshift = 0x400000E1;
        // The modifiers are set both in the key state and in the messages, so the two agree as
        // they do for a key that is really held.
        input.set_key(lalt, mods & mod_alt);
        input.set_key(lshift, mods & mod_shift);
        dispatch_message({UI_KEY_DOWN, k, mods});
        dispatch_message({UI_KEY_UP, k, mods});
        input.set_key(lalt, false);
        input.set_key(lshift, false);
    }
    // Opens the browser at a key with a script for its first frame, then closes it.
    bool open_once(const char16_t* key, const std::function<void(msg_dlg_t*)>& fn)
    {
        // Refers to fn by reference. That holds because hlp_show() returns only after the browser
        // has closed, and the script is dropped right after it.
        script = [&](msg_dlg_t* d) {
            fn(d);
            end_modal(modal_cancel);
        };
        const bool found = hlp_show(Str(key));
        script = nullptr;
        return found;
    }

    std::function<void(msg_dlg_t*)> script;  // per-frame script of the browser
    int frames = 0;

private:
    Str last_;
    pwr_text_hooks_t saved_pt_;
};

TEST_F(HlpShow, DepthsMakeTheTree)
{
    // An entry deeper than the one before becomes its child, however far the jump. An entry that
    // goes back looks for the last entry one level above it in the same branch, and without one it
    // lands at the top: after depths 0 and 5, an entry of depth 3 finds nothing at depth 2.
    const struct {
        const char* what;
        // Negative depths and texts that are no number count as 0, the text '1' counts as 1, and a
        // first entry is at the top whatever its depth. Entries that are no tables are passed
        // over.
        const char* entries;
        const char* tree;
    } rows[] = {
        {"0 1 1 2 0", "{k='a'},{k='b',lv=1},{k='c',lv=1},{k='d',lv=2},{k='e',lv=0}", "a(b,c(d)),e"},
        {"a jump of five, back to a skipped depth", "{k='a'},{k='b',lv=5},{k='c',lv=3},{k='d'}", "a(b),c,d"},
        {"back to a depth set before the jump", "{k='a'},{k='b',lv=1},{k='c',lv=4},{k='d',lv=1}", "a(b(c),d)"},
        {"a depth of an earlier branch is forgotten", "{k='a'},{k='b',lv=1},{k='c',lv=3},{k='d'},{k='e',lv=3},{k='f',lv=2}",
         "a(b(c)),d(e),f"},
        {"a huge depth", "{k='a'},{k='b',lv=1000000000},{k='c',lv=1000000000},{k='d',lv=2147483647}", "a(b,c(d))"},
        {"negative depths", "{k='a',lv=-3},{k='b',lv=-1}", "a,b"},
        {"a first entry deeper than 0", "{k='a',lv=2},{k='b',lv=1}", "a(b)"},
        {"no keys", "{n='x'},{n='y',lv=1}", "?(?)"},
        {"entries that are no tables", "'str', 5, {k='a'}, true, {k='b',lv=1}", "a(b)"},
        {"depth as a text", "{k='a'},{k='b',lv='1'},{k='c',lv='x'}", "a(b),c"},
    };
    for (const auto& r : rows) {
        hlp_script(std::string("hlp = {") + r.entries + "}");
        // The window is made but never shown, so no frame runs and the test must destroy it
        // itself.
        msg_dlg_t* d = new_msg_dlg(Str(u"Guide"), 0, 1280, 800, 0x300000);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(dump(d->tree->root), r.tree) << r.what;
        ui_destroy_wnd(d);
        EXPECT_EQ(hlp_dlg(), nullptr) << "the pointer goes with the window";
    }
}

TEST_F(HlpShow, ScriptsThatGiveNoTableLeaveAnEmptyTree)
{
    // In turn a number, nil, an error while running, a text that does not parse and an empty file.
    // Each must still give a browser, with an empty tree and at least one line in the debug
    // output.
    for (const char* lua : {"hlp = 5", "hlp = nil", "error('broken guide')", "hlp = {", ""}) {
        hlp_script(lua);
        // Made before the browser, since the script is read while that is being built, and made
        // anew for each script so that old lines do not count.
        debug_capture_t dev;
        msg_dlg_t* d = new_msg_dlg(Str(u"Guide"), 0, 1280, 800, 0x300000);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(dump(d->tree->root), "") << lua;
        EXPECT_FALSE(dev.lines.empty()) << lua;
        ui_destroy_wnd(d);
    }
    // With no script file at all the browser still opens, finds no topic and selects nothing.
    std::filesystem::remove(prog.path() / "text/hlp.lua");
    EXPECT_FALSE(open_once(u"credits", [](msg_dlg_t* d) { EXPECT_EQ(d->tree->sel, nullptr); }));
}

TEST_F(HlpShow, RepeatedKeysAndHostileMarkUpStaySafe)
{
    hlp_script("hlp = { {k='a', n='First', d='one'}, {k='a', n='Second', d='two', lv=1},"
               " {k='x', n='<c=<ico=<h1>', d='</h1><t=$$><ico24=', has_d_hdr=1, flags=-1},"
               " {k='y', n=string.rep('<', 5000), d='#', flags=1} }");
    std::vector<std::string> shown;
    // Only the first topic's text is compared. The two with broken mark-up are shown and painted,
    // and pass when that comes to an end.
    open_once(u"a", [&](msg_dlg_t* d) {
        shown.push_back(sel(d) + " " + u8(d->panel->text()));
        for (const char16_t* k : {u"x", u"y"}) {
            d->go_to(Str(k), hlp_go_show);
            paint();
        }
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"a <h1 c=ty>First</h1>one"})) << "the first of a repeated key";
}

TEST_F(HlpShow, GeneratedTopics)
{
    const struct {
        const char16_t* key;
        const char* text;
    } rows[] = {
        // The caption as its heading, and the description formatted with 2 x 3 - 1.
        {u"spl_ring_3", "<h1 c=ty><c=ty>Spells of circle 3</c></h1>\n"
                        "Spells of this circle are open to a caster of level 5 and above."},
        {u"abi_0", "<h1 c=ty><ico24=ico/abi_0> Strength</h1>"},
    };
    open_once(u"", [&](msg_dlg_t* d) {
        for (const auto& r : rows) {
            // A failed assertion leaves only this lambda; open_once() still closes the browser
            // after it.
            ASSERT_TRUE(d->go_to(Str(r.key), hlp_go_show)) << u8(Str(r.key));
            // Compares just the beginning, because more text can follow the expected part.
            EXPECT_EQ(u8(d->panel->text()).substr(0, std::string(r.text).size()), r.text);
        }
        // Six abilities, eleven feat categories with their numbers, nine circles expanded.
        const text_item_t* abis = d->topic_by_key(Str(u"abis"));
        ASSERT_NE(abis, nullptr);
        EXPECT_EQ(dump(*abis->item), "abi_0,abi_1,abi_2,abi_3,abi_4,abi_5");
        const text_item_t* feats = d->topic_by_key(Str(u"feats"));
        ASSERT_NE(feats, nullptr);
        ASSERT_EQ(feats->item->children.size(), 11u);
        // The item ids count the categories from 1 and the children from 0, so category i is at
        // place i - 1.
        for (int32_t i = 1; i <= 11; ++i)
            EXPECT_EQ(feats->item->children[size_t(i - 1)]->id, i);
        const text_item_t* spls = d->topic_by_key(Str(u"spls"));
        ASSERT_NE(spls, nullptr);
        ASSERT_EQ(spls->item->children.size(), 9u);
        for (const ti_t* c : spls->item->children)
            EXPECT_TRUE(c->flags & TI_EXPANDED);
        EXPECT_FALSE(d->topic_by_key(Str(u"races"))->item->children.empty());
        EXPECT_FALSE(d->topic_by_key(Str(u"u_blds"))->item->children.empty());
        EXPECT_GT(spls->item->children[0]->children.size(), 0u) << "circle 1 has spells";
    });
}

TEST_F(HlpShow, OneBrowserThatARequestOnlyMoves)
{
    // Setting the width returns the one before. 333 is a mark, like the padding of 3 below, by
    // which the test sees later that the browser put back what it found.
    const int32_t width = tip_set_width(333);
    tip_wnd().text_pad = {3, 3, 3, 3};
    wnd_t* first = nullptr;
    std::vector<std::string> seen;
    script = [&](msg_dlg_t* d) {
        first = d;
        seen.push_back(sel(d));
        EXPECT_TRUE(hlp_running()) << "running";
        // Setting the same value again reads the width without changing it: the browser has set
        // -1024 for the time it is shown.
        EXPECT_EQ(tip_set_width(-1024), -1024);
        EXPECT_EQ(tip_wnd().text_pad, (sides_t{8, 8, 8, 8}));
        // A second request moves the browser; links go through the handler.
        EXPECT_TRUE(hlp_show(Str(u"hlp_rest")));
        seen.push_back(sel(d));
        bool out = false;
        // The handler maps the key first: skl_10002 becomes atk_bns_inc, and that topic is
        // selected.
        EXPECT_TRUE(open_link(u"hlp:skl_10002"));
        seen.push_back(sel(d));
        // The return value says that the link was a help link, and out says whether it led to a
        // topic. Here the first is true and the second false.
        EXPECT_TRUE(hlp_link_handler(Str(u"hlp:cls_1003"), out));
        EXPECT_FALSE(out) << "no topic utp_3 in the guide";
        EXPECT_FALSE(hlp_show(Str(u"atk_bns_inc"))) << "already selected";
        EXPECT_EQ(modal_top(), d) << "no second browser";
        end_modal(modal_cancel);
    };
    EXPECT_TRUE(hlp_show(Str(u"credits")));
    EXPECT_EQ(seen, (std::vector<std::string>{"credits", "hlp_rest", "atk_bns_inc"}));
    EXPECT_FALSE(hlp_running());
    // One call does two things: it checks that 333 is back, and it sets the width from before the
    // test.
    EXPECT_EQ(tip_set_width(width), 333) << "the width put back";
    EXPECT_EQ(tip_wnd().text_pad, (sides_t{3, 3, 3, 3}));
    EXPECT_EQ(u8(hlp_last_k), "atk_bns_inc");

    // Opened again: the same window, its tree, selection and history as they were.
    script = [&](msg_dlg_t* d) {
        // Closing the browser only hides it, so the pointer kept from the first opening still
        // names the same window.
        EXPECT_EQ(d, first);
        seen.push_back(sel(d));
        end_modal(modal_cancel);
    };
    EXPECT_TRUE(hlp_show(Str()));
    EXPECT_EQ(seen.back(), "atk_bns_inc");
    EXPECT_FALSE(hlp_show(Str(u"no_such_topic")));
    EXPECT_EQ(seen.back(), "atk_bns_inc") << "a key not found leaves the selection";
    // The three topics of the first opening. Reopening without a key and asking for an unknown one
    // have added nothing.
    EXPECT_EQ(hlp_dlg()->history.size(), 3u);
}

TEST_F(HlpShow, HistoryRecordsPlayerInputAndMovesWithAlt)
{
    script = [&](msg_dlg_t* d) {
        script = nullptr;
        // Opening the browser can leave an entry of its own, so the test begins with an empty
        // history and no position in it.
        d->history.clear();
        d->hist_pos = -1;
        for (const char16_t* k : {u"hlp_play", u"hlp_arena", u"hlp_adv"})
            click_topic(d, k);
        ASSERT_EQ(d->history.size(), 3u);
        // Starts on the last of three entries. Alt with Left or Right moves by one and stops at
        // either end. With Shift as well, or without Alt, the arrow leaves the topic as it is
        // here.
        const struct {
            int32_t key;
            intptr_t mods;
            const char* shown;
        } steps[] = {
            {key_left, mod_alt, "hlp_arena"}, {key_left, mod_alt, "hlp_play"}, {key_left, mod_alt, "hlp_play"},
            {key_right, mod_alt, "hlp_arena"}, {key_right, mod_alt | mod_shift, "hlp_arena"},
            {key_right, 0, "hlp_arena"}, {key_right, mod_alt, "hlp_adv"}, {key_right, mod_alt, "hlp_adv"},
        };
        for (const auto& s : steps) {
            alt_key(s.key, s.mods);
            EXPECT_EQ(sel(d), s.shown) << s.key << " " << s.mods;
        }
        EXPECT_EQ(d->history.size(), 3u) << "moving in the history records nothing";
        // A program move records nothing; a recorded one adds after the current entry.
        d->go_to(Str(u"hlp_keys"), 0);
        EXPECT_EQ(d->history.size(), 3u);
        alt_key(key_left);
        alt_key(key_left);
        d->go_to(Str(u"hlp_rest"), hlp_go_record);
        EXPECT_EQ(d->history.size(), 4u);
        // The position was 2 and two steps back made it 0. The recorded topic goes to the end as
        // entry 3 and becomes the position, so nothing between is lost.
        EXPECT_EQ(d->hist_pos, 3);
        EXPECT_EQ(u8(d->history[1]), "hlp_arena") << "entries after the old position stay";
        // The keyboard is the player's input too.
        dispatch_message({UI_KEY_DOWN, key_down, 0});
        EXPECT_EQ(d->history.size(), 5u);
        // Only the input codes from mouse motion to key release count as the player's.
        const struct {
            int32_t cause;
            bool recorded;
        } causes[] = {{0, false}, {UI_IDLE, false}, {UI_MOUSE_MOVE, true}, {UI_KEY_UP, true}, {UI_TEXT, false}};
        // Cause 0 records nothing, and hlp_keys is none of the topics used below, so the first
        // select in the loop is a real change.
        d->tree->select(d->topic_by_key(Str(u"hlp_keys"))->item, 0);
        int i = 0;
        for (const auto& c : causes) {
            const size_t before = d->history.size();
            // The two topics take turns, because selecting what is already selected changes
            // nothing and would record nothing whatever the cause.
            d->tree->select(d->topic_by_key(Str(++i % 2 ? u"hlp_play" : u"hlp_arena"))->item, c.cause);
            EXPECT_EQ(d->history.size() > before, c.recorded) << std::hex << c.cause;
        }
        end_modal(modal_cancel);
    };
    hlp_show(Str(u"start"));
}

TEST_F(HlpShow, AltLeftTypedFastGoesBackNotToTheParent)
{
    // Keys typed fast reach the browser in one batch: by the time Left is read, Alt may be up
    // again. Either only the arrow's own messages still carry it, or a chord sent in one go lets
    // Alt go before the arrow, whose release then carries no Alt at all.
    constexpr int32_t key_alt = 0x400000E2;  // the left Alt key's code
    const struct {
        const char* what;
        bool alt_first_up;  // Alt released before the arrow
    } orders[] = {{"Alt up after the arrow", false}, {"Alt up before the arrow", true}};
    for (const auto& o : orders) {
        std::vector<std::string> shown;
        bool ran = false;
        script = [&](msg_dlg_t* d) {
            // Keeps a second frame from playing the keys again: exchange() sets the flag and
            // returns its old value.
            if (std::exchange(ran, true))
                return;
            d->history.clear();
            d->hist_pos = -1;
            click_topic(d, u"hlp_arena");
            click_topic(d, u"hlp_keys");
            for (int32_t k : {key_left, key_right}) {
                // Unlike alt_key(), this leaves the key state alone. The browser can learn of Alt
                // only from the messages, as it must when the key is already up again.
                dispatch_message({UI_KEY_DOWN, key_alt, mod_alt});
                dispatch_message({UI_KEY_DOWN, k, mod_alt});
                if (o.alt_first_up) {
                    dispatch_message({UI_KEY_UP, key_alt, 0});
                    // This release carries no Alt, but its press did. Taken for a plain Left, it
                    // would move the selection on to the parent topic.
                    dispatch_message({UI_KEY_UP, k, 0});
                } else {
                    dispatch_message({UI_KEY_UP, k, mod_alt});
                    dispatch_message({UI_KEY_UP, key_alt, 0});
                }
                shown.push_back(sel(d));
            }
            // The control: Left without Alt at any point must still go from hlp_keys to its
            // parent, start.
            dispatch_message({UI_KEY_DOWN, key_left, 0});
            dispatch_message({UI_KEY_UP, key_left, 0});
            shown.push_back(sel(d));
            end_modal(modal_cancel);
        };
        hlp_show(Str(u"start"));
        // The script refers to variables of this loop pass and must not be left set after them.
        script = nullptr;
        EXPECT_EQ(shown, (std::vector<std::string>{"hlp_arena", "hlp_keys", "start"}))
            << o.what << ": back, forward, then a plain Left to the parent";
    }
}

TEST_F(HlpShow, TheGuidesLinksLeadToTopicsOfTheGuide)
{
    // The start page promises links; each one must open a topic.
    std::vector<std::string> bad;
    size_t links = 0;
    open_once(u"", [&](msg_dlg_t* d) {
        for (const auto& t : d->topics) {
            const std::string text = u8(t->d);
            // Steps from one link to the next. p stands on the match found, and ++p moves past its
            // first character so that the same link is not found again.
            for (size_t p = 0; (p = text.find("<url=hlp:", p)) != std::string::npos; ++p) {
                // 9 is the length of the link's opening text, so b is where the key starts.
                // Without a closing bracket the rest of the text is taken as the key and will be
                // reported as bad.
                const size_t b = p + 9, e = text.find('>', b);
                const std::string key = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
                ++links;
                // Looks for the key exactly as written, without the mapping that a clicked link
                // goes through.
                if (d->topic_by_key(S(key.c_str())) == nullptr)
                    bad.push_back(u8(t->k) + " -> " + key);
            }
        }
    });
    // Without this the test would pass on a guide with no links at all.
    EXPECT_GE(links, 5u) << "the topics that name each other link to each other";
    EXPECT_EQ(bad, std::vector<std::string>{});
}

TEST_F(HlpShow, FirstOpeningTakesTheLastTopic)
{
    // A topic asked for goes before the remembered one. If the remembered one is not in the guide
    // the call reports false, yet the start page is shown.
    const struct {
        const char16_t* last;
        const char16_t* asked;
        bool found;
        const char* shown;
    } rows[] = {
        {u"hlp_rest", u"", true, "hlp_rest"},
        {u"hlp_rest", u"credits", true, "credits"},
        {u"no_such_topic", u"", false, "start"},
        {u"", u"", true, "start"},
    };
    for (const auto& r : rows) {
        hlp_first_reset();
        hlp_last_k = Str(r.last);
        std::string shown;
        EXPECT_EQ(open_once(r.asked, [&](msg_dlg_t* d) { shown = sel(d); }), r.found) << u8(Str(r.last));
        EXPECT_EQ(shown, r.shown) << u8(Str(r.last));
        // The browser outlives its closing, so it is destroyed here to let the next row make a new
        // one with no selection of its own.
        ui_destroy_wnd(hlp_dlg());
    }
    // Later openings without a topic keep what is shown.
    hlp_first_reset();
    hlp_last_k = Str(u"hlp_rest");
    open_once(u"hlp_keys", [](msg_dlg_t*) {});
    // Changed between the two openings to show that the remembered topic is read only at the
    // first: the second stays on hlp_keys.
    hlp_last_k = Str(u"credits");
    std::string shown;
    open_once(u"", [&](msg_dlg_t* d) { shown = sel(d); });
    EXPECT_EQ(shown, "hlp_keys");
}

class HlpFrames : public HlpShow, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which prepares the screen and so needs the size by then.
        kit_size = GetParam();
        HlpShow::SetUp();
    }
};

TEST_P(HlpFrames, CreditsAndTheThirdCircle)
{
    const std::string size = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    for (const char16_t* key : {u"credits", u"spl_ring_3"}) {
        open_once(key, [&](msg_dlg_t* d) {
            EXPECT_EQ(sel(d), u8(Str(key)));
            EXPECT_FALSE(d->panel->text().empty());
            // Brings the window tree up to date first, so the painted frame shows the topic just
            // opened.
            wnd_tree().update_tree(&ui_desktop_wnd());
            paint();
            // Saves the picture under the topic's key and the screen size. The test does not
            // compare it with another; its checks are the two above.
            save_frame("hlp_" + u8(Str(key)) + "_" + size + ".png");
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HlpFrames, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace hlp_dlg_test
