// The real start-up on the bundled data, in English and in French: the start writes nothing but
// its summaries, and the main menu, its adventure popup and every tooltip of their buttons and
// items show texts, never a key or a raw text id. The French run empties the English text files,
// so a key that only English has is caught instead of being hidden by the English fallback.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "base/ini.h"
#include "base/utf.h"
#include "base/lua_test_util.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "items/itm.h"
#include "program/real_start.h"

namespace {

namespace fs = std::filesystem;

// One hovered control: where it was and what the screen showed.
struct shown_t {
    std::string where;    // "panel 2", "popup 5", "sub 1"
    std::string caption;  // its caption
    std::string tip;      // its tooltip text ("" when none showed)
};

// Walks the menu: each panel button, then the adventure popup's items and its sub-menu's, the
// mouse resting on each until its tooltip shows (or long enough that none will).
class hover_walk_t {
public:
    // Hover walk: drives the mouse through the scripted input.
    explicit hover_walk_t(scripted_input_t& in) : input_(in) {}

    // One frame of the walk; the last one ends the run.
    void frame()
    {
        if (++frames_ > 4000) {  // a walk that stalls must not hang the test
            app_request_quit();
            return;
        }
        switch (phase_) {
        case 0: walk_panel(); break;
        case 1: open_popup(); break;
        case 2: walk_list(0); break;
        case 3: walk_list(1); break;
        default: break;
        }
    }

    std::vector<shown_t> shown;  // every control hovered, in order
    bool popup_seen = false;     // the adventure popup opened

private:
    // Rest frames on one control before giving up on its tooltip.
    static constexpr int rest_frames = 60;

    // Puts the mouse on the middle of a rectangle (nudged right by some pixels).
    void move_to(const rect_t& r, int nudge = 0)
    {
        input_.pos = {r.x + r.w / 2 + nudge, r.y + r.h / 2};
        push_ui_event({UI_MOUSE_MOVE, input_.pos.x, input_.pos.y});
    }
    // Rests on a rectangle of a window (and an item of it); true (with the tooltip text) once its
    // own tooltip showed, not the one of the control before, or time ran out.
    bool rest_on(const rect_t& r, const wnd_t* w, const void* item, std::string& tip)
    {
        // A hand comes to rest in more than one step: the second one, once the frame has seen
        // the mouse over the control, retires the tooltip of the control before.
        if (wait_ == 0 || wait_ == 2)
            move_to(r, wait_);
        ++wait_;
        if (tip_shown_for(w) && (!item || tip_record().item == item)) {
            tip = u8(tip_wnd().text().view());
            wait_ = 0;
            return true;
        }
        if (wait_ > rest_frames) {
            tip.clear();
            wait_ = 0;
            return true;
        }
        return false;
    }
    // The main menu's buttons, top to bottom.
    std::vector<wnd_t*> panel_buttons() const
    {
        _main_menu_scene_t* s = main_menu_scene();
        return s && s->adv_btn && s->adv_btn->parent ? s->adv_btn->parent->children : std::vector<wnd_t*>{};
    }
    // Phase 0: each panel button in turn.
    void walk_panel()
    {
        std::vector<wnd_t*> btns = panel_buttons();
        if (index_ >= btns.size()) {
            phase_ = 1;
            index_ = 0;
            return;
        }
        // A button's tooltip opens below it, over the next button: the mouse leaves it for the
        // bare background first, as a hand going round it would.
        if (!cleared_) {
            if (away_++ == 0)
                move_to({0, 0, 8, 8});
            cleared_ = away_ > 2 && !tip_visible();
            if (!cleared_)
                return;
            away_ = 0;
        }
        wnd_t* b = btns[index_];
        std::string tip;
        if (rest_on({b->x, b->y, b->w, b->h}, b, nullptr, tip)) {
            shown.push_back({"panel " + std::to_string(index_), u8(b->text().view()), tip});
            ++index_;
            cleared_ = false;
        }
    }
    // Phase 1: a click on the adventure button, until its popup is up.
    void open_popup()
    {
        wnd_t* adv = main_menu_scene() ? main_menu_scene()->adv_btn : nullptr;
        if (!adv) {
            app_request_quit();
            return;
        }
        if (ui_menu()->list_at(0) && ui_menu()->list_at(0)->shown()) {
            popup_seen = true;
            phase_ = 2;
            wait_ = 0;
            return;
        }
        // The mouse first, so that the frame finds the button under it; then the click.
        const int step = wait_++ % 20;
        if (step == 0)
            move_to({adv->x, adv->y, adv->w, adv->h});
        if (step == 3) {
            push_ui_event({UI_LBTN_DOWN, input_.pos.x, input_.pos.y});
            push_ui_event({UI_LBTN_UP, input_.pos.x, input_.pos.y});
        }
    }
    // Phases 2 and 3: each item of the popup's list of a level; then the sub-menu, then the end.
    void walk_list(int level)
    {
        lv_t* l = ui_menu()->list_at(level);
        if (!l || !l->shown() || index_ >= l->items.size()) {
            if (level == 0 && l && l->shown()) {
                // The sub-menu opens from the item that has one.
                phase_ = 3;
                index_ = 0;
                move_to(l->item_rect(int32_t(sub_parent_)));
                return;
            }
            end_modal(0);
            app_request_quit();
            phase_ = 4;
            return;
        }
        const li_t* it = l->items[index_];
        if (it->flags & lif_sep) {
            ++index_;
            return;
        }
        std::string tip;
        if (rest_on(l->item_rect(int32_t(index_)), l, it, tip)) {
            // The item that opened a sub-menu while the mouse rested on it.
            if (level == 0 && ui_menu()->list_at(1) && ui_menu()->list_at(1)->shown())
                sub_parent_ = index_;
            shown.push_back({(level ? "sub " : "popup ") + std::to_string(index_), u8(it->caption().view()), tip});
            ++index_;
        }
    }

    scripted_input_t& input_;  // the mouse the frames read
    int frames_ = 0;           // frames walked
    int phase_ = 0;          // 0 panel, 1 opening the popup, 2 its items, 3 the sub-menu, 4 done
    size_t index_ = 0;       // control of the phase
    int wait_ = 0;           // frames rested on it
    int away_ = 0;           // frames spent away from the panel before the next button
    bool cleared_ = false;   // the tooltip of the button before has gone
    size_t sub_parent_ = 0;  // popup item that opens the sub-menu
};

// The lines a clean start writes: the font files in use and the power summary.
bool expected_line(const std::u16string& l)
{
    const std::string s = u8(l);
    auto ends = [&](const char* e) { return s.size() >= std::strlen(e) && s.ends_with(e); };
    return s == " " || ends(".ttf") || ends(".otf") || ends(".fon") || s.starts_with("pwrs2: ");
}

// Texts shown: one run per language code.
class TextsShown : public ::testing::TestWithParam<const char*> {};

TEST_P(TextsShown, MenuPopupAndTooltipsShowTextsAndTheStartWarnsOfNothing)
{
    const std::string lang = GetParam();
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\nlang=" + lang +
                       "\r\n");
    if (lang != "en")
        for (const char* f : {"texts", "menus", "maps", "rules_vocab"})
            start.prog.write(std::string("text/en/") + f + ".lua", "-- emptied: the translation must stand alone\n");

    hover_walk_t walk(start.input);
    app_hooks().layout = [&] { walk.frame(); };
    int code = -1;
    std::vector<std::u16string> lines;
    {
        debug_capture_t cap;
        code = start.run();
        lines = cap.lines;
    }
    itm_db_clear();
    config_close();

    EXPECT_EQ(code, 0);
    std::string unexpected;
    for (const std::u16string& l : lines)
        if (!expected_line(l))
            unexpected += u8(l) + "\n";
    EXPECT_TRUE(unexpected.empty()) << "the start and the menu wrote:\n" << unexpected;

    std::string walked;
    for (const shown_t& s : walk.shown)
        walked += s.where + " \"" + s.caption + "\": " + s.tip + "\n";
    EXPECT_TRUE(walk.popup_seen) << walked;
    // Six panel buttons, four ways in, the fixed world's item, and its own four.
    EXPECT_EQ(walk.shown.size(), 6u + 5u + 4u) << walked;
    for (const shown_t& s : walk.shown) {
        SCOPED_TRACE(s.where + " \"" + s.caption + "\"");
        EXPECT_FALSE(s.caption.empty());
        // A text id that reached the screen unresolved, or a missing text standing in as its key.
        EXPECT_EQ(s.tip.find('$'), std::string::npos) << s.tip;
        EXPECT_EQ(s.caption.find('_'), std::string::npos);
        if (s.where.starts_with("panel") || s.where == "popup 5")
            EXPECT_FALSE(s.tip.empty()) << "no tooltip";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsShown, ::testing::Values("en", "fr"));

}  // namespace
