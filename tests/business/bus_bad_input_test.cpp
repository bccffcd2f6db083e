// Businesses that a bad save, a long edit or an odd party left behind, over the seeded businesses of
// bus_ui_fixture.h in a town of size 6 with the bundled texts and rules: names over 64 characters
// or holding "}", notes of 10,000 characters, a manager who is gone, specialists who are gone, the
// id counter at its limit, 1000 businesses and a party of one. Each row must leave the list, the
// information text, the icon bar, the command menu and "buss.txt" whole: no business lost, none
// changed by looking at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/run_loop.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "business/business_bind.h"
#include "business/bus_file.h"
#include "business/bus_ui.h"
#include "business/bus_ui_fixture.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/wnd.h"
#include "rules/session.h"
#include "scenes/town_fixture.h"
#include "support/bundled_unit_rules.h"

namespace bus_bad_input_test {

class BusBadInput : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        bundled_unit_rules_load();
        load_business_types();
        business_bind();
        clear_businesses();
        world_kind = wk_generated;
        town(st_cty, 5000, 0, 0);
        const std::string made = fx.make(5);
        ASSERT_EQ(made, "");
        site_set_current(fx.town);
        rect_t r{40, 40, 900, 600};
        auto l = std::make_unique<lv_t>();
        ui_setup_wnd(l.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        list = ui_create_reg(std::move(l));
        log_keep_ = msg_log_hook();
        msg_log_hook() = [this](const Str& line) { logs.push_back(u8(line)); };
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        msg_log_hook() = log_keep_;
        if (list)
            ui_destroy_wnd(list);
        site_set_current(nullptr);
        clear_businesses();
        npc_clear();
        bus_db() = bus_db_t{};
        bus_cfg = cfg_;
        world_kind = world_kind_t(adv2_);
        bundled_unit_rules_reset();
        TownFixture::TearDown();
    }

    // The file text of the list, as UTF-8.
    static std::string file_text() { return u8(bus_file_text()); }
    // The list read back from its own file text.
    static void reload(const std::string& text)
    {
        std::vector<Str> lines;
        std::string::size_type at = text.find('\n');
        const Str hdr = str_from_utf8(text.substr(0, at).c_str());
        while (at != std::string::npos && at + 1 < text.size()) {
            const std::string::size_type next = text.find('\n', at + 1);
            const std::string line = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            if (!line.empty())
                lines.push_back(str_from_utf8(line.c_str()));
            at = next;
        }
        bus_file_read(hdr, lines, save_ver_current);
    }

    // The captions and enabled marks of the command menu of a business, the menu cancelled.
    struct menu_seen_t {
        std::vector<std::string> items;  // captions, "-" before a disabled one
        int frames = 0;
    };
    menu_seen_t menu_of(bus_t& b)
    {
        menu_seen_t seen;
        app_hooks().layout = [&] {
            if (!modal_top())
                return;
            if (++seen.frames == 2) {
                for (li_t* it : ui_menu()->items)
                    if (!(it->flags & (lif_sep | lif_hdr)))
                        seen.items.push_back((it->disabled() ? "-" : "") + u8(it->caption()));
            }
            if (seen.frames >= 2 || seen.frames > 30)
                end_modal(modal_cancel);
        };
        bus_action_menu(rect_t{200, 200, 32, 32}, 13, b, nullptr);
        app_hooks().layout = nullptr;
        return seen;
    }

    // Runs f with every modal window it opens cancelled on its second frame; the windows seen.
    int cancel_all(const std::function<void()>& f)
    {
        int windows = 0, frames = 0;
        wnd_t* last = nullptr;
        app_hooks().layout = [&] {
            wnd_t* top = modal_top();
            if (!top)
                return;
            if (top != last) {
                last = top;
                frames = 0;
                ++windows;
            }
            if (++frames >= 2)
                end_modal(modal_cancel);
        };
        f();
        app_hooks().layout = nullptr;
        return windows;
    }
    // Picks the command of the text key from the menu of a business when it is enabled (every
    // window the command opens is cancelled); false when the menu has no such enabled command.
    bool menu_pick(bus_t& b, const char16_t* key)
    {
        const Str want = get_text(key).n;
        bool picked = false;
        int frames = 0;
        wnd_t* last = nullptr;
        app_hooks().layout = [&] {
            wnd_t* top = modal_top();
            if (!top)
                return;
            if (top != last) {
                last = top;
                frames = 0;
            }
            if (++frames < 2)
                return;
            if (top == ui_menu() && !picked) {
                const std::vector<li_t*>& items = ui_menu()->items;
                for (size_t i = 0; i < items.size(); ++i)
                    if (!items[i]->disabled() && items[i]->caption().view().find(want.view()) != std::u16string_view::npos) {
                        picked = true;
                        ui_menu()->on_msg({UI_SEL_CHG, 0, intptr_t(i)}, ui_menu()->list_at(0));
                        return;
                    }
            }
            end_modal(modal_cancel);
        };
        bus_action_menu(rect_t{200, 200, 32, 32}, 13, b, nullptr);
        app_hooks().layout = nullptr;
        return picked;
    }

    // Whole: every business in the list rows and the bar, its information text, its menu, and the
    // file that reads back to itself; looking at them changed nothing.
    // Gives the command menu of the first business as it showed.
    std::vector<std::string> expect_whole(const std::string& row)
    {
        SCOPED_TRACE(row);
        const std::string before = file_text();
        std::vector<int32_t> ids;
        for (const auto& b : buss)
            ids.push_back(b->id);
        fill_bus_list(list);
        EXPECT_EQ(list->count(), int32_t(buss.size())) << "a row per business";
        fill_bus_icons(list, ids);
        EXPECT_EQ(list->count(), int32_t(ids.size())) << "an icon per business";
        for (const auto& b : buss) {
            EXPECT_FALSE(bus_info_text(*b, false).empty()) << "business " << b->id;
            EXPECT_FALSE(bus_status_line(*b).empty()) << "business " << b->id;
        }
        const std::vector<std::string> menu = menu_of(*buss.front()).items;
        EXPECT_FALSE(menu.empty()) << "the menu opens";
        EXPECT_EQ(file_text(), before) << "looking changed nothing";
        const size_t n = buss.size();
        reload(before);
        fx.relink();
        EXPECT_EQ(buss.size(), n);
        EXPECT_EQ(file_text(), before) << "the file reads back to itself";
        return menu;
    }

    // Whether a notice or log line holds the text of a key.
    bool logged(const char16_t* key) const
    {
        const std::string t = u8(get_text(key).n);
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(t) != l.npos; });
    }

    bus_ui_world_t fx;
    lv_t* list = nullptr;
    std::vector<std::string> logs;  // notices and log lines

private:
    std::function<void(const Str&)> log_keep_;
    int32_t cfg_ = bus_cfg;
    int32_t adv2_ = world_kind;
};

TEST_F(BusBadInput, TheSeededBusinessesAreWhole) { expect_whole("as made"); }

// Names and notes that no dialog lets the player type, as a save may hold them.
TEST_F(BusBadInput, LongNamesAndNotesAndBracesKeepEveryBusiness)
{
    struct row_t {
        const char* what;
        std::u16string name, notes;
    } rows[] = {
        {"a name of 65", std::u16string(65, u'n'), u"short"},
        {"a name of 300", std::u16string(300, u'N'), u""},
        {"a brace in the name", u"Tankard}Inn", u"notes"},
        {"braces and mark-up", u"}{<b>}", u"a } in the notes"},
        {"notes of 10000", u"Tankard", std::u16string(10000, u'd')},
    };
    const std::vector<std::string> menu = menu_of(*fx.inn).items;
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        fx.inn->n = Str(r.name);
        fx.inn->d = Str(r.notes);
        // What a save holds is what its own reader leaves: the row is checked from there on.
        debug_capture_t cap;
        reload(file_text());
        fx.relink();
        EXPECT_EQ(expect_whole(r.what), menu) << "the same commands, enabled alike";
    }
}

// A manager whose unit is gone (a save from another roster): the texts, the estimate and the menu
// stand, viewing or removing the manager invents nobody in the party.
TEST_F(BusBadInput, AManagerWhoIsGone)
{
    fx.inn->uid = 987654;
    fx.smith->flags &= ~bus_f_part;
    fx.smith->uid = 987655;
    expect_whole("managers gone");
    const size_t members = plyr_pty().members.size();
    menu_pick(*fx.inn, u"s_bus_u_viw");
    menu_pick(*fx.inn, u"s_bus_u_up");
    menu_pick(*fx.inn, u"s_bus_u_rmv");
    menu_pick(*fx.smith, u"s_part_time");
    EXPECT_EQ(plyr_pty().members.size(), members) << "nobody joined in the gone unit's place";
    for (unit_t* u : plyr_pty().members)
        EXPECT_NE(u->id, 987654);
    EXPECT_EQ(buss.size(), 3u);
    expect_whole("managers gone, after the menu");
}

// Specialists that are no followers (ids past the table, negative, zero): the slots, the state,
// the block and the dialog stand, and the save keeps the ids as they were.
TEST_F(BusBadInput, SpecialistsWhoAreGone)
{
    fx.inn->spcs = {999999, -5, 0, 2147483647};
    const std::vector<int32_t> kept = fx.inn->spcs;
    const int32_t state = bus_spc_state(*fx.inn);
    EXPECT_GE(state, 1);
    EXPECT_LE(state, 5);
    EXPECT_FALSE(bus_spcs_text(*fx.inn).empty());
    cancel_all([&] { bus_spcs_dlg_run(*fx.inn); });
    EXPECT_EQ(fx.inn->spcs, kept) << "the cancelled dialog changed nothing";
    expect_whole("specialists gone");
    EXPECT_EQ(fx.inn->spcs, kept);
}

// The id counter at its limit: a new business would repeat an id, so the founding is refused with
// a notice before anything is paid.
TEST_F(BusBadInput, TheLastIdAtItsLimitRefusesTheFounding)
{
    last_bus_id = INT32_MAX;
    const double gold = plyr_pty().gold;
    const int windows = cancel_all([] { found_business(); });
    EXPECT_EQ(windows, 0) << "refused before anything is asked";
    EXPECT_EQ(buss.size(), 3u);
    EXPECT_EQ(plyr_pty().gold, gold);
    EXPECT_EQ(last_bus_id, INT32_MAX);
    EXPECT_TRUE(logged(u"s_bus_id_full")) << "the player is told";
    expect_whole("last id at its limit");
}

// A thousand businesses, most at the town: every row, icon and line of the file; the site's
// tooltip lines stop at ten and "...".
TEST_F(BusBadInput, AThousandBusinesses)
{
    const bus_t* kinds[] = {fx.inn, fx.smith, fx.healer};
    for (size_t i = buss.size(); i < 1000; ++i) {
        bus_t& b = bus_new();
        const int32_t id = b.id;
        b = *kinds[i % 3];
        b.id = id;
        b.loc = i % 10 == 0 ? bus_loc_none : fx.town->id;
        b.spcs.clear();
    }
    expect_whole("1000 businesses");
    const std::string lines = u8(site_bus_lines(fx.town->id));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 10) << lines;
    EXPECT_TRUE(lines.size() >= 3 && lines.substr(lines.size() - 3) == "...") << lines;
    EXPECT_EQ(last_bus_id, 1000);
}

// A party of one: no manager can be chosen (the notice says why), and a manager released from a
// business joins the party.
TEST_F(BusBadInput, APartyOfOne)
{
    while (plyr_pty().members.size() > 1) {
        unit_t* u = plyr_pty().members.back();
        plyr_pty().members.pop_back();
        npc_add(std::unique_ptr<unit_t>(u));
    }
    fx.smith->uid = 0;
    EXPECT_FALSE(bus_pick_manager(*fx.healer));
    EXPECT_EQ(fx.healer->uid, 0);
    EXPECT_TRUE(logged(u"s_lack_pc"));
    expect_whole("a party of one");
    menu_pick(*fx.inn, u"s_bus_u_rmv");
    EXPECT_EQ(fx.inn->uid, 0);
    EXPECT_EQ(plyr_pty().members.size(), 2u) << "the inn's manager came back";
    EXPECT_EQ(buss.size(), 3u);
    expect_whole("a party of one, the manager back");
}

}  // namespace bus_bad_input_test
