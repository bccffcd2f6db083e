// The real start-up on the bundled data, in English and in French: the arena scene, the unit
// dialog its bag button opens, the battle its fight button starts, and the skill attempt's three
// windows (Search for Traps, Disarm, Pick the Lock), each walked by a mouse that rests on every
// shown button, and on every window with a tooltip of its own, until that tooltip shows. No caption
// or tooltip may show a key or a raw text id, and nothing may write "text missing". The French run empties the
// English text files, so a key only English has is caught instead of hidden by the fallback.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/wnd_tree.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/text_rec.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_state.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "menus/arn_scene.h"
#include "menus/encs_dlg.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/skl_op.h"

namespace {

// One hovered button: its screen, caption and the tooltip that showed ("" when none did).
struct hovered_t {
    std::string screen;
    std::string caption;
    std::string tip;
    bool tip_is_key = false;  // the tooltip's text is a key of the text records
};

// The text a mark-up shows: every tag left out.
std::string shown_text(const std::string& markup)
{
    std::string out;
    bool in_tag = false;
    for (char c : markup) {
        if (c == '<')
            in_tag = true;
        else if (c == '>')
            in_tag = false;
        else if (!in_tag)
            out += c;
    }
    return out;
}

// Every shown button under a window, and every window with a tooltip of its own, in tree order.
void shown_buttons(wnd_t* w, std::vector<wnd_t*>& out)
{
    for (wnd_t* c : w->children) {
        if (!c->shown())
            continue;
        if ((dynamic_cast<btn_t*>(c) || !c->tip_text.empty()) && c->w > 0 && c->h > 0)
            out.push_back(c);
        shown_buttons(c, out);
    }
}

// A text that is one key of the text records (a look-up that was never made).
bool is_text_key(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        return false;
    return !txt_by_key(S(text.c_str()).c_str()).empty();
}

// Walks the screens in turn; each step runs once a frame until it says it is done.
class screens_walk_t {
public:
    explicit screens_walk_t(scripted_input_t& in) : input_(in) {}

    void frame()
    {
        if (++frames_ > 20000) {  // a walk that stalls must not hang the test
            stalled = true;
            app_request_quit();
            return;
        }
        switch (step_) {
        case 0:  // the arena, entered as the main menu's arena button does
            if (frames_ > 3) {
                main_menu_hooks().show_arena();
                ++step_;
            }
            break;
        case 1:
            if (encs_dlg() && encs_dlg()->shown() && walk("arena", wnd_tree().desktop()))
                ++step_;
            break;
        case 2:  // the first member's dialog through the bag button
            if (click_cmd(arn_cmd_bag))
                ++step_;
            break;
        case 3:
            if (wnd_t* d = top_dlg_other_than(encs_dlg()); d && walk("unit dialog", d)) {
                end_modal(modal_cancel);
                ++step_;
            }
            break;
        case 4:  // back in the arena: the fight
            if (!top_dlg_other_than(encs_dlg()) && click_cmd(arn_cmd_fight))
                ++step_;
            break;
        case 5:
            if (btl_st().map != nullptr && btl_st().cur_u != nullptr && btl_st().cur_u->btl.side == 0 &&
                walk("battle", wnd_tree().desktop())) {
                battle_seen = true;
                ++step_;
            }
            break;
        case 6:  // the party on automatic turns until the battle ends
            push_ui_event({UI_KEY_DOWN, ' ', 0});
            push_ui_event({UI_KEY_UP, ' ', 0});
            ++step_;
            break;
        case 7:
            if (wnd_t* d = btl_st().result != 0 ? top_dlg_other_than(encs_dlg()) : nullptr; d && walk("rewards", d)) {
                rewards_seen = true;
                end_modal(modal_ok);
                ++step_;
            }
            break;
        case 8:  // the skill attempt's windows, each run as the local map runs it
        case 10:
        case 12: {
            static const skl_req_t reqs[] = {
                {10, 0, 0, 1, 1, 100, 0, nullptr},     // a suspicious place: Search for Traps
                {10, 1030, 0, 1, 1, 100, 0, nullptr},  // a found trap: Disarm
                {5, 1040, 17, 1, 1, 100, 0, nullptr},  // a lock: Pick the Lock
            };
            if (top_dlg_other_than(encs_dlg()))
                break;
            skl_req_t r = reqs[(step_ - 8) / 2];
            if (r.enc == 10)
                r.itm = &trap_;
            ++step_;
            skl_op_run(r);  // the next step walks the window inside this run
            break;
        }
        case 9:
        case 11:
        case 13:
            if (skl_op_dlg_t* d = skl_op_dlg(); d && d->shown() && walk(u8(d->title_text.view()), d)) {
                skl_seen.push_back(u8(d->title_text.view()));
                end_modal(modal_cancel);
                ++step_;
            }
            break;
        default:
            app_request_quit();
            break;
        }
    }

    std::vector<hovered_t> shown;
    bool battle_seen = false;
    bool rewards_seen = false;
    std::vector<std::string> skl_seen;  // the skill attempt windows walked, by title
    bool stalled = false;

private:
    static constexpr int rest_frames = 60;

    void move_to(const wnd_t& b, int nudge)
    {
        input_.pos = {b.x + b.w / 2 + nudge, b.y + b.h / 2};
        push_ui_event({UI_MOUSE_MOVE, input_.pos.x, input_.pos.y});
    }
    // A dialog shown above the given one (the unit dialog over the arena).
    static wnd_t* top_dlg_other_than(const wnd_t* below)
    {
        wnd_t* top = nullptr;
        for (wnd_t* c : wnd_tree().desktop()->children)
            if (c != below && c->shown() && dynamic_cast<dlg2_t*>(c))
                top = c;
        return top;
    }
    // Clicks the encounters dialog's button of a command: the mouse first, then press and release.
    bool click_cmd(int32_t cmd)
    {
        encs_dlg_t* d = encs_dlg();
        if (!d)
            return false;
        std::vector<wnd_t*> btns;
        shown_buttons(d, btns);
        for (wnd_t* b : btns) {
            if (b->id != cmd)
                continue;
            const int step = wait_++;
            if (step == 0)
                move_to(*b, 0);
            if (step == 3) {
                push_ui_event({UI_LBTN_DOWN, input_.pos.x, input_.pos.y});
                push_ui_event({UI_LBTN_UP, input_.pos.x, input_.pos.y});
            }
            if (step >= 4) {
                wait_ = 0;
                return true;
            }
            return false;
        }
        return false;
    }
    // Rests on each shown button under a window in turn; true once all were hovered.
    bool walk(const std::string& screen, wnd_t* root)
    {
        if (!walking_) {
            btns_.clear();
            shown_buttons(root, btns_);
            index_ = 0;
            wait_ = 0;
            walking_ = true;
        }
        // A button that went away while the walk went on (a page turned) is passed over.
        while (index_ < btns_.size() && !btns_[index_]->shown())
            ++index_;
        if (index_ >= btns_.size()) {
            walking_ = false;
            return true;
        }
        wnd_t* b = btns_[index_];
        if (wait_ == 0 || wait_ == 2)
            move_to(*b, wait_);
        ++wait_;
        const bool own = tip_shown_for(b);
        if (own || wait_ > rest_frames) {
            const std::string tip = own ? u8(tip_wnd().text().view()) : "";
            // Asked while the game's text records are open; a rule and the guide's line may follow.
            shown.push_back({screen, u8(b->text().view()), tip, is_text_key(shown_text(tip.substr(0, tip.find("<hr>"))))});
            wait_ = 0;
            ++index_;
        }
        return false;
    }

    scripted_input_t& input_;
    itm2_t trap_{8220, 1};  // the trap of the trap windows
    int frames_ = 0;
    int step_ = 0;
    int wait_ = 0;
    bool walking_ = false;
    size_t index_ = 0;
    std::vector<wnd_t*> btns_;
};

class ScreensHover : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreensHover, ArenaUnitDialogBattleAndRewardsShowTextsNeverKeys)
{
    const std::string lang = GetParam();
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\ntuts_on=0\r\nlang=" + lang +
                       "\r\n");
    if (lang != "en")
        for (const char* f : {"texts", "menus", "maps", "rules_vocab", "tip_texts", "bag_ui", "u_dlg", "shop"})
            start.prog.write(std::string("text/en/") + f + ".lua", "-- emptied: the translation must stand alone\n");

    screens_walk_t walk(start.input);
    app_hooks().layout = [&] { walk.frame(); };
    std::vector<std::u16string> lines;
    {
        debug_capture_t cap;
        start.run();
        lines = cap.lines;
    }
    itm_db_clear();
    config_close();

    std::string walked;
    for (const hovered_t& s : walk.shown)
        walked += s.screen + " \"" + s.caption + "\": " + s.tip + "\n";
    EXPECT_FALSE(walk.stalled) << walked;
    EXPECT_TRUE(walk.battle_seen) << walked;
    EXPECT_TRUE(walk.rewards_seen) << walked;
    EXPECT_EQ(walk.skl_seen.size(), 3u) << walked;
    for (const std::u16string& l : lines)
        EXPECT_EQ(u8(l).find("text missing"), std::string::npos) << u8(l);
    for (const hovered_t& s : walk.shown) {
        SCOPED_TRACE(s.screen + " \"" + s.caption + "\"");
        // A text id, a format or a link id that reached the screen unresolved (inside tags they
        // are references, not text).
        const std::string text = shown_text(s.tip);
        EXPECT_EQ(text.find('$'), std::string::npos) << s.tip;
        EXPECT_EQ(text.find("%s"), std::string::npos) << s.tip;
        EXPECT_EQ(text.find("&itm:"), std::string::npos) << s.tip;
        EXPECT_FALSE(s.caption.starts_with("s_")) << s.caption;
        EXPECT_FALSE(s.tip.starts_with("s_")) << s.tip;
        EXPECT_FALSE(s.tip_is_key) << "a key shown as its own text: " << s.tip;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensHover, ::testing::Values("en", "fr"));

}  // namespace
