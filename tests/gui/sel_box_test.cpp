// The selection boxes inside their modal runs: initial checks, the count in the title, when OK
// may be pressed, what comes back on OK and on cancel, and the one-run hooks.
#include <lua.hpp>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "gui/sel_box.h"
#include "wnd_kit.h"

namespace {

// Calls the OK rule directly, without a window, so each limit can be tried alone and against the
// others.
TEST(SelBoxRules, OkRuleFollowsExactMaxMinAndTheEmptyFlag)
{
    struct row {
        int32_t n, k, exact_n, max_n, min_n, cflags;
        bool ok;
    };
    // An exact count is capped by the number of items, so 3 asked of 2 items is met by 2, and it
    // outranks a maximum: 4 checked fails for exact 3 though the maximum is 5. Flag 0x2000 permits
    // an empty choice, but not once a maximum or a minimum is given.
    const row rows[] = {
        {5, 0, 0, 0, 0, 0, false},      {5, 1, 0, 0, 0, 0, true},       {5, 0, 0, 0, 0, 0x2000, true},
        {5, 3, 0, 2, 0, 0, false},      {5, 2, 0, 2, 0, 0, true},       {5, 0, 0, 2, 0, 0x2000, false},
        {5, 2, 3, 0, 0, 0, false},      {5, 3, 3, 0, 0, 0, true},       {2, 2, 3, 0, 0, 0, true},
        {2, 1, 3, 0, 0, 0, false},      {5, 4, 3, 5, 0, 0, false},      {5, 1, 0, 0, 2, 0, false},
        {5, 2, 0, 0, 2, 0, true},       {5, 0, 0, 0, 1, 0x2000, false}, {0, 0, 0, 0, 0, 0x2000, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "n " << r.n << " k " << r.k << " exact " << r.exact_n << " max "
                                        << r.max_n << " min " << r.min_n << " flags " << r.cflags);
        EXPECT_EQ(chks_ok_allowed(r.n, r.k, r.exact_n, r.max_n, r.min_n, r.cflags), r.ok);
    }
}

TEST(SelBoxRules, MasksAndJoinedTexts)
{
    // Bit n stands for number n, so 0x80000005 gives 0, 2 and 31; the top bit checks that the mask
    // is handled as unsigned.
    EXPECT_EQ(mask_to_vec(0x80000005u), (std::vector<int32_t>{0, 2, 31}));
    EXPECT_TRUE(mask_to_vec(0).empty());
    EXPECT_EQ(vec_to_mask({0, 2, 31}), 0x80000005u);
    // 33 modulo 32 is 1, which sets bit 1, or 0x2. A negative number sets no bit, so in the next
    // line the 1 alone counts.
    EXPECT_EQ(vec_to_mask({33}), 0x2u) << "numbers count modulo 32";
    EXPECT_EQ(vec_to_mask({-1, -33, 1}), 0x2u) << "negative numbers are skipped";
    EXPECT_EQ(vec_to_mask(mask_to_vec(0xA5A5A5A5u)), 0xA5A5A5A5u);

    // Four separators always make five parts, here "", "a", "", "b" and "". By the same rule an
    // empty text is one empty part, not none.
    std::vector<Str> parts = sel_split(Str(u"|a||b|"), u'|');
    ASSERT_EQ(parts.size(), 5u) << "empty items at the ends and between are kept";
    EXPECT_EQ(parts[1], u"a");
    EXPECT_TRUE(parts[2].empty());
    EXPECT_EQ(parts[3], u"b");
    EXPECT_EQ(sel_split(Str(), u'\n').size(), 1u);
}

// Drives a modal box from inside. The box call blocks, so each test leaves a function in script,
// and the layout hook calls it once per frame with the topmost modal window.
class SelBoxTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        sc_t& sc = script_context();
        sc.lua_ex_t::open();
        // Captions for the buttons and the fallback title: a box given no title shows pls_sel,
        // here "Pick".
        ASSERT_EQ(luaL_dostring(sc.L, "pls_sel = 'Pick'\nok = 'OK'\ncancel = 'Cancel'\n"), 0);
        app_hooks().layout = [this] {
            ++frames;
            wnd_t* top = modal_top();
            // Ends a box that its script failed to end, so a broken test fails and does not hang.
            if (frames > 300) {
                end_modal(modal_quit);
                return;
            }
            // The hook may run while no box is open or before a script is set.
            if (top && script)
                script(top, frames);
        };
    }
    void TearDown() override
    {
        // Removes hooks a failed test may have left, then closes the script context, both ahead of
        // the base class.
        sel_hooks_clear();
        script_context().close();
        WndRenderKit::TearDown();
    }
    // Replaced between boxes of one test. An ASSERT inside it leaves that one call, not the test,
    // and the box then runs on until a later frame ends it.
    std::function<void(wnd_t*, int)> script;  // per-frame script of the running box
    // Not reset between boxes, so the limit of 300 covers all runs of one test together.
    int frames = 0;                           // frames run so far
};

TEST_F(SelBoxTest, MaskBoxStartsFromTheMaskAndReturnsTheCheckedBits)
{
    std::vector<int32_t> first_checks;
    std::u16string title;
    int start = 0;
    script = [&](wnd_t* top, int f) {
        auto* d = dynamic_cast<chks_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        // The first call records the initial checks and changes one; the title is read on the next
        // call, once the box has caught up.
        if (!start) {
            start = f;
            first_checks = d->list->checked_values();
            d->list->toggle_check(1);
            return;
        }
        title = d->title_text.view();  // the update of the frame after the change
        EXPECT_TRUE(d->ok_btn->has_style(ws_disabled) == false);
        end_modal(modal_ok);
    };
    // Bits 0 and 2 check the first and third items. Checking item 1 as well adds 0x2, and 0x5
    // becomes 0x7.
    uint32_t mask = 0x5;
    std::vector<Str> texts{Str(u"a"), Str(u"b"), Str(u"c"), Str(u"d")};
    // With no values given, the items count by index, and those indexes are the bit numbers of the
    // mask.
    EXPECT_TRUE(z_chk_mask_box(texts, {}, mask, 0, box_default, 0, 0));
    EXPECT_EQ(first_checks, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(mask, 0x7u);
    EXPECT_EQ(title, u"Pick (3/4)");

    // The second run starts from 0x7 and is cancelled at its first scripted frame.
    script = [&](wnd_t*, int) { end_modal(modal_cancel); };
    EXPECT_FALSE(z_chk_mask_box(texts, {}, mask, 0, box_default, 0, 0));
    EXPECT_EQ(mask, 0x7u) << "a cancelled box leaves the mask";
}

TEST_F(SelBoxTest, SelectionBoxWithExactCountExcludedItemsAndHooksOfOneRun)
{
    int hook_calls = 0;
    // Counts how often the box calls the caller's hook; it is set for the first run alone.
    chks_update_fn = [&](lv_t*, btn_t*) { ++hook_calls; };
    std::vector<bool> ok_states;
    bool second_disabled = false;
    std::u16string title;
    script = [&](wnd_t* top, int f) {
        auto* d = dynamic_cast<chks_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        // The state is read before this frame's action, so each entry shows the effect of the
        // action one frame earlier.
        ok_states.push_back(d->ok_btn->enabled_chain());
        title = d->title_text.view();
        if (ok_states.size() == 1) {
            second_disabled = d->list->item_at(1)->disabled();
            d->list->toggle_check(0);
        } else if (ok_states.size() == 2) {
            d->list->toggle_check(1);
        } else {
            (void)f;
            // Ends the run directly rather than through the button. That is why z_sel_box returns
            // true below even though OK was disabled in all three frames.
            end_modal(modal_ok);
        }
    };
    sel_dlg_cfg2_t cfg;
    // The texts come as one joined string here; the feeds at both ends produce empty first and
    // last items, three in all, to match the three values.
    cfg.joined = Str(u"\nTwo\n");
    cfg.values = {10, 20, 30};
    cfg.excluded = {20};
    cfg.exact_n = 3;
    cfg.title = Str(u"Party");
    EXPECT_TRUE(z_sel_box(cfg));
    ASSERT_EQ(ok_states.size(), 3u);
    EXPECT_FALSE(ok_states[0]);
    EXPECT_FALSE(ok_states[1]);
    EXPECT_FALSE(ok_states[2]) << "two of three checked, three items: not yet";
    EXPECT_TRUE(second_disabled);
    EXPECT_EQ(cfg.texts.size(), 3u) << "the empty first and last items are kept";
    EXPECT_GT(hook_calls, 0);
    // A hook left set would also act on the next box, and this one refers to a local variable of
    // the test.
    EXPECT_FALSE(chks_update_fn) << "the update hook serves one run";

    // Exactly three asked of two items: OK once both are checked.
    ok_states.clear();
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<chks_dlg_t*>(top);
        ok_states.push_back(d->ok_btn->enabled_chain());
        title = d->title_text.view();
        if (ok_states.size() == 1)
            d->list->set_all_checks(true);
        else
            end_modal(modal_ok);
    };
    sel_dlg_cfg2_t two;
    two.texts = {Str(u"x"), Str(u"y")};
    // More than there are items. The rule lowers the demand to 2, while the title still shows the
    // number asked for, hence "(2/3)".
    two.exact_n = 3;
    EXPECT_TRUE(z_sel_box(two));
    ASSERT_EQ(ok_states.size(), 2u);
    EXPECT_FALSE(ok_states[0]);
    EXPECT_TRUE(ok_states[1]);
    EXPECT_EQ(title, u"Pick (2/3)");
    // Without values the checked items come back as their indexes.
    EXPECT_EQ(two.checked, (std::vector<int32_t>{0, 1}));
}

TEST_F(SelBoxTest, WithoutTheBuiltInCountTheUpdateHookStillRunsAndRulesOk)
{
    // Flag 0x4000: no count in the title and no OK rule of the box; the caller's hook decides.
    int hook_calls = 0;
    // Takes over the whole decision: OK is enabled exactly when two items are checked.
    chks_update_fn = [&](lv_t* l, btn_t* ok) {
        ++hook_calls;
        ok->enable(l->count_checked() == 2);
    };
    std::vector<bool> ok_states;
    std::u16string title;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<chks_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        // The first entry is already false, so the hook has run before the script first looks;
        // with nothing checked it disabled the button.
        ok_states.push_back(d->ok_btn->enabled_chain());
        title = d->title_text.view();
        if (ok_states.size() == 1)
            d->list->set_all_checks(true);
        else
            end_modal(modal_ok);
    };
    sel_dlg_cfg2_t cfg;
    cfg.texts = {Str(u"x"), Str(u"y")};
    cfg.flags = 0x4000;
    cfg.title = Str(u"Staff");
    EXPECT_TRUE(z_sel_box(cfg));
    EXPECT_GT(hook_calls, 0);
    EXPECT_EQ(ok_states, (std::vector<bool>{false, true}));
    // The title stays as given, with no count behind it.
    EXPECT_EQ(title, u"Staff");
}

TEST_F(SelBoxTest, ListBoxResultsAndChoosability)
{
    // One way to end the list box; with_values tells whether the items carry values of their own
    // or count by index.
    struct row {
        bool with_values;
        int32_t end_with;
        int32_t mark;     // item marked before the end (-1: none)
        int32_t result;
    };
    // A box that gives no choice returns 0 when there are values and -1 when there are none,
    // because 0 is then a valid index. The last row marks the excluded item and ends with OK,
    // which still counts as no choice.
    const row rows[] = {
        {true, modal_cancel, 0, 0},   {false, modal_cancel, 0, -1}, {true, modal_ok, 2, 30},
        {false, modal_ok, 2, 2},      {true, modal_ok, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.with_values << " " << r.end_with << " " << r.mark);
        bool ok_enabled = true;
        int seen = 0;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<lv_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            // The item is marked in the first frame and the button read in the second, after the
            // box has updated it for the new mark.
            if (seen++ == 0) {
                d->list->sel = r.mark;
                return;
            }
            ok_enabled = d->ok_btn->enabled_chain();
            end_modal(r.end_with);
        };
        // Any value other than 0 would do; it is there so that the reset after the run can be
        // seen.
        sel_tip_w = 99;
        sel_dlg_cfg_t cfg;
        cfg.texts = {Str(u"a"), Str(u"b"), Str(u"c")};
        if (r.with_values)
            cfg.values = {10, 20, 30};
        // An exclusion names an item by its value, which is its index when there are no values.
        // Both forms here mean the second item.
        cfg.excluded = {r.with_values ? 20 : 1};
        EXPECT_EQ(z_list_box(cfg), r.result);
        EXPECT_EQ(ok_enabled, r.mark != 1) << "an excluded item cannot be chosen";
        EXPECT_EQ(sel_tip_w, 0) << "the hooks are cleared after the run";
    }
}

// A row valued as a header is a header row in both list boxes: drawn as one, never chosen.
TEST_F(SelBoxTest, TheHeaderValueMakesAHeaderRow)
{
    std::vector<bool> hdr;
    // Both kinds of list box use the same script, so the list is fetched from whichever dialog is
    // on top.
    script = [&](wnd_t* top, int) {
        lv_t* l = nullptr;
        if (auto* d = dynamic_cast<lv_dlg_t*>(top)) l = d->list;
        if (auto* d = dynamic_cast<lv_sel_dlg_t*>(top)) l = d->list;
        ASSERT_NE(l, nullptr);
        for (int32_t i = 0; i < l->count(); ++i)
            hdr.push_back((l->item_at(i)->flags & lif_hdr) != 0);
        // Marks the header itself and ends with OK; a result of 0 shows that the mark was not
        // taken as a choice.
        l->sel = 0;
        end_modal(modal_ok);
    };
    sel_dlg_cfg_t cfg;
    cfg.texts = {Str(u"Swords"), Str(u"long"), Str(u"short")};
    // The header is recognised by its value, not by its text or its place.
    cfg.values = {sel_hdr_value, 20, 30};
    EXPECT_EQ(z_list_box(cfg), 0) << "the header is not chosen";
    EXPECT_EQ(hdr, (std::vector<bool>{true, false, false}));
    hdr.clear();
    EXPECT_EQ(z_lv_sel_box(cfg.texts, cfg.values, 0, box_default, 0, 0, 17, 40), 0);
    EXPECT_EQ(hdr, (std::vector<bool>{true, false, false}));
}

TEST_F(SelBoxTest, FewerValuesThanTextsGiveTheRestTheirIndexes)
{
    std::vector<std::u16string> dev;
    // Collects the debug messages in place of the current sink, which is kept so that it can be
    // put back.
    debug_sink_t old = debug_sink_set([&](std::u16string_view t) { dev.emplace_back(t); });
    std::vector<int32_t> values;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        for (int32_t i = 0; i < d->list->count(); ++i)
            values.push_back(d->list->item_at(i)->value);
        d->list->sel = 2;
        end_modal(modal_ok);
    };
    sel_dlg_cfg_t cfg;
    cfg.texts = {Str(u"a"), Str(u"b"), Str(u"c")};
    // One value for three texts: the first item gets 10, the other two fall back to their indexes
    // 1 and 2.
    cfg.values = {10};
    EXPECT_EQ(z_list_box(cfg), 2);
    // Restored before the assertion below, which may leave the test early; the sink writes to a
    // local vector and must not outlast it.
    debug_sink_set(std::move(old));
    EXPECT_EQ(values, (std::vector<int32_t>{10, 1, 2}));
    // One message for the whole box, not one for each item without a value.
    ASSERT_EQ(dev.size(), 1u);
    EXPECT_NE(dev[0].find(u"fewer values"), std::u16string::npos);
}

TEST_F(SelBoxTest, ListSelectionBoxEndsOnAChoosableClickOnly)
{
    // One click on a list whose second item is excluded, with the expected fate of the box.
    struct row {
        int32_t flags;
        int32_t click;   // item clicked
        bool ended;      // the click ended the box
        int32_t result;
    };
    const row rows[] = {{0, 2, true, 30}, {0, 1, false, 0}, {0x8000000, 2, false, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.flags << " " << r.click);
        bool disabled = false, hdr_hidden = false;
        int seen = 0;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            // If the click ends the box the script is not called again and seen stays 1. Otherwise
            // the second call cancels and seen reaches 2, which is how the test tells the two
            // apart.
            if (seen++ == 0) {
                disabled = d->list->item_at(1)->disabled();
                hdr_hidden = !d->hdr->shown();
                d->list->click_item(r.click, 1);
                return;
            }
            end_modal(modal_cancel);
        };
        // Set inside the loop because each run empties it. The entry 20 is the value of the item
        // at index 1.
        sel_excluded_ptrs = {20};
        int got = z_lv_sel_box({Str(u"a"), Str(u"b"), Str(u"c")}, {10, 20, 30}, r.flags, box_default, 0, 0, 17, 40);
        EXPECT_EQ(got, r.result);
        EXPECT_EQ(seen, r.ended ? 1 : 2);
        EXPECT_TRUE(disabled);
        EXPECT_TRUE(hdr_hidden);
        EXPECT_TRUE(sel_excluded_ptrs.empty());
    }
}

TEST_F(SelBoxTest, ChoiceListSplitsAtLineFeedsOnlyAndKeepsBlanksAndEmptyItems)
{
    struct row {
        const char16_t* items;
        std::vector<std::u16string> want;
    };
    // A feed is the sole separator: carriage returns, tabs, commas and bars stay in the items, and
    // blanks are not trimmed. The empty string still gives one item.
    const row rows[] = {
        {u"North\nSouth", {u"North", u"South"}},
        {u" North \n\tSouth", {u" North ", u"\tSouth"}},
        {u"a\n\nb", {u"a", u"", u"b"}},
        {u"\na\n", {u"", u"a", u""}},
        {u"", {u""}},
        {u"one\r\ntwo", {u"one\r", u"two"}},
        {u"a,b;c|d", {u"a,b;c|d"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "items of " << utf8_from_wcs(r.items));
        std::vector<std::u16string> got;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            // Starts afresh on every call, so a second frame would not add the items twice.
            got.clear();
            for (int32_t i = 0; i < d->list->count(); ++i)
                got.emplace_back(d->list->item_at(i)->caption().view());
            end_modal(modal_cancel);
        };
        EXPECT_EQ(show_choice_list(Str(r.items), {}, 0, box_default, 0, 0, 17, 40), -1) << "cancelled, no values";
        EXPECT_EQ(got, r.want);
    }
}

TEST_F(SelBoxTest, ChoiceListGivesTheChosenItemsValueFromACopyOfTheValues)
{
    struct row {
        int32_t click;
        std::vector<int32_t> values;
        int32_t want;
    };
    // The last row has one value for three items: the item clicked is past the end of the values,
    // so its index 2 comes back.
    const row rows[] = {{0, {7, 8, 9}, 7}, {2, {7, 8, 9}, 9}, {1, {}, 1}, {2, {7}, 2}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "click " << r.click << " of " << r.values.size() << " values");
        std::vector<int32_t> values = r.values;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            // Overwrites the caller's vector while the box is open. A box that read it late would
            // return -5.
            values.assign(3, -5);  // the box works on its own copy
            d->list->click_item(r.click, 1);
        };
        EXPECT_EQ(show_choice_list(Str(u"a\nb\nc"), values, 0, box_default, 0, 0, 17, 40), r.want);
        // The script has filled the vector with -5, so it is restored before the second function,
        // which takes the items as a vector, gets the same check.
        values = r.values;
        EXPECT_EQ(show_choice_list_vec({Str(u"a"), Str(u"b"), Str(u"c")}, values, 0, box_default, 0, 0, 17, 40),
                  r.want);
    }
}

// The line choice box: one item per line, the chosen line's index; cancelled, or with flag 0x8000000
// (a click does not end it) closed, it gives -1.
TEST_F(SelBoxTest, PickLineGivesTheChosenLinesIndexOrMinusOne)
{
    // A flag set, the line to click and the index expected back.
    struct row {
        int32_t flags;
        int32_t click;  // line clicked, -1 none
        int want;
    };
    const row rows[] = {{0, 0, 0}, {0, 2, 2}, {0, -1, -1}, {0x8000000, 1, -1}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << r.flags << " click " << r.click);
        std::vector<std::u16string> lines;
        std::u16string title;
        int seen = 0;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            // Lines and title are gathered on the first call alone, so a second frame cannot
            // double them.
            if (seen++ == 0) {
                for (int32_t i = 0; i < d->list->count(); ++i)
                    lines.emplace_back(d->list->item_at(i)->caption().view());
                title = d->title_text.view();
                // With nothing to click the script goes straight on to the cancel below.
                if (r.click >= 0) {
                    d->list->click_item(r.click, 1);
                    return;
                }
            }
            end_modal(modal_cancel);
        };
        EXPECT_EQ(popup_pick_line(Str(u"Str +2\nDex +2\nCon +2"), r.flags, box_txt_t(Str(u"Pick one")), 0, 0, 17, 40),
                  r.want);
        EXPECT_EQ(lines, (std::vector<std::u16string>{u"Str +2", u"Dex +2", u"Con +2"}));
        EXPECT_EQ(title, u"Pick one");
    }
}

TEST_F(SelBoxTest, ChoiceBoxNumbersItsChoicesAndReturnsTheChosenValue)
{
    std::u16string second;
    bool focused = false, excluded_off = false;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<msg_sel_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        focused = ui_focus == d->choices;
        second = d->choices->item_at(1)->caption().view();
        excluded_off = d->choices->item_at(0)->disabled();
        // Both clicks fall in one frame. If the excluded choice were accepted, the result would be
        // 5 and not 7.
        d->choices->click_item(0, 1);  // excluded: ignored
        d->choices->click_item(1, 1);
    };
    choice_excluded = {5};
    EXPECT_EQ(z_choice_box(box_default, Str(u"Which way?"), {Str(u"North"), Str(u"South")}, {5, 7}, Str(), 0), 7);
    // Numbering starts at 1 and an excluded choice keeps its number, so "South" is still the
    // second.
    EXPECT_EQ(second, u"2) South");
    EXPECT_TRUE(focused);
    EXPECT_TRUE(excluded_off);
    // Exclusions hold for one run, which is why "North" with value 5 is free again in the next
    // box.
    EXPECT_TRUE(choice_excluded.empty());

    script = [&](wnd_t*, int) { end_modal(modal_cancel); };
    EXPECT_EQ(z_choice_box(box_default, Str(u"Closed"), {Str(u"North")}, {5}, Str(), 0), 0);
    // The notice box offers its button as a choice too; clicking it gives -1, distinct from the 0
    // of a cancelled choice box.
    script = [&](wnd_t* top, int) { dynamic_cast<msg_sel_dlg_t*>(top)->choices->click_item(0, 1); };
    EXPECT_EQ(z_notice_box(box_default, Str(u"Done."), Str()), -1);
}

TEST_F(SelBoxTest, ListViewBarKeepsTheSizeItsFactoryGave)
{
    // With true the bar runs across and its size of 48 is a height; with false, further down, the
    // 48 is a width.
    bar_t* h = ui_new_lv_bar(nullptr, 0, nullptr, true);
    EXPECT_EQ(h->h, 48);
    // The automatic size styles must be off, or a layout could replace the 48 given here.
    EXPECT_FALSE(h->has_style(ws_auto_w | ws_auto_h));
    EXPECT_EQ(h->ex_style, bar_ls_h);
    EXPECT_EQ(h->tip_mode, 0);
    // The first bar is passed in and becomes the buddy of the second.
    bar_t* v = ui_new_lv_bar(nullptr, 0, h, false);
    EXPECT_EQ(v->w, 48);
    EXPECT_EQ(v->buddy, h);
    EXPECT_EQ(v->tip_mode, 2);
    EXPECT_EQ(v->item_w, 48);
    EXPECT_EQ(v->lay->gap_y, 2);
}

// A marked choice counts only when the box ended with OK.
TEST_F(SelBoxTest, ChoiceBoxClosedOtherwiseReturnsZeroThoughAChoiceIsMarked)
{
    // The same marked choice is ended in three ways, so the ending alone makes the difference
    // between 7 and 0.
    const struct {
        int32_t end;
        int32_t want;
    } rows[] = {{modal_ok, 7}, {modal_cancel, 0}, {modal_quit, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.end);
        bool marked = false;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<msg_sel_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            // select marks the choice without ending the box, unlike click_item, so the script can
            // pick the ending itself.
            d->choices->select(1);
            marked = d->choices->item_at(1)->marked();
            end_modal(r.end);
        };
        EXPECT_EQ(z_choice_box(box_default, Str(u"Which way?"), {Str(u"North"), Str(u"South")}, {5, 7}, Str(), 0),
                  r.want);
        EXPECT_TRUE(marked);
    }
}

// First checks of a check list: every item with 0x1000, else the first with 0x800, else the
// items whose values are listed as checked.
TEST_F(SelBoxTest, SelectionBoxFirstChecksByFlags)
{
    // The value 30 is listed as checked in every row. With 0x800 it is dropped in favour of the
    // first item, and 0x1800 shows that 0x1000 wins when both flags are set.
    const struct {
        int32_t flags;
        std::vector<int32_t> first;
    } rows[] = {{0, {30}}, {0x800, {10}}, {0x1000, {10, 20, 30}}, {0x1800, {10, 20, 30}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.flags);
        std::vector<int32_t> first;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<chks_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            first = d->list->checked_values();
            // Ending with OK and changing nothing sends the initial checks back, so cfg.checked
            // must equal what the first frame showed.
            end_modal(modal_ok);
        };
        sel_dlg_cfg2_t cfg;
        cfg.texts = {Str(u"a"), Str(u"b"), Str(u"c")};
        cfg.values = {10, 20, 30};
        cfg.checked = {30};
        cfg.flags = r.flags;
        EXPECT_TRUE(z_sel_box(cfg));
        EXPECT_EQ(first, r.first);
        EXPECT_EQ(cfg.checked, r.first);
    }
}

}  // namespace
