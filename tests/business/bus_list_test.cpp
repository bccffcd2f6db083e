// The businesses as a list, driven headless over the bundled texts and items: the rows of the
// businesses dialog as mark-up, the site tooltip's lines, the options popup (its order, one icon
// size of three, clearing the marks, inverting the log options), the dialog's buttons, date label,
// help and right click, and taking the products of one business or of all.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/live_objs.h"
#include "base/str_test_util.h"
#include "business/bus.h"
#include "business/bus_list.h"
#include "business/bus_opts.h"
#include "business/bus_orders.h"
#include "business/bus_settlement.h"
#include "business/bus_ui.h"
#include "gui/menu.h"
#include "gui/wnd_seams.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_grids.h"
#include "units/ui/u_itms_dlg.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace bus_list_test {

// The popup rows: "-" a separator, "#" a heading, else the item's value in hex with "x" when
// checked and "d" when disabled.
std::string popup_row(const li_t* it)
{
    // The separator flag is tested first, so neither a line nor a heading ever shows its value. A
    // separator with a caption is what counts as a heading.
    if (it->flags & lif_sep)
        return it->caption().empty() ? "-" : "#";
    // Eight hex digits, the two possible suffixes and the final zero need 11 bytes, so no row is
    // cut short. A checked item of value 0x20 gives "20x".
    char b[32];
    std::snprintf(b, sizeof b, "%X%s%s", static_cast<unsigned>(it->value), it->checked() ? "x" : "",
                  it->disabled() ? "d" : "");
    return b;
}

// Fixture for driving modal dialogs without a user. A test puts a lambda in the layout hook and
// then starts a dialog; the dialog's loop calls the lambda, which reads the windows, acts on them
// and must call end_modal, or the call under test would not return. The globals the tests change
// are copied in SetUp and put back in TearDown.
class BusListTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        // Both tables are copied before the bundled rules are loaded, so TearDown can put back
        // what stood there before the test.
        xp_val_keep = xp_val;
        xp_need_keep = xp_need;
        bundled_sheet_rules_load();
        load_business_types();
        plyr_pty().clear();
        // The ids 1001 and 1002 are what the tests pass as a business's uid to give it a manager;
        // a uid of 0 means it has none.
        mgr = add_member(1001, u"Brannoc");
        add_member(1002, u"Ilse");
        cfg_keep = bus_cfg;
        bus_cfg = 0x3E10ECFE;
        day_keep = game_day;
        // Saved before the list is cleared and restored after TearDown clears it again, so nothing
        // the clearing does to the counter outlasts the test.
        last_keep = last_bus_id;
        clear_businesses();
        dirty_keep = bus_list_dirty;
        // Starts lowered, so a test that finds it raised knows that its own action did it.
        bus_list_dirty = false;
        // The help of the dialog has been seen, unless a test asks for it.
        help_keep = get_config().get_int(u"s_buss", 0, u"Main");
        get_config().set_int(u"s_buss", 1, u"Main");
        goods = itm_list("itms_good");
    }
    void TearDown() override
    {
        // The lambda a test left here may refer to locals of the finished test body, so it goes
        // before the windows are destroyed.
        app_hooks().layout = nullptr;
        // List rows keep plain pointers to their businesses as data, so the windows go while the
        // businesses still exist.
        ui_destroy_all();
        get_config().set_int(u"s_buss", help_keep, u"Main");
        clear_businesses();
        last_bus_id = last_keep;
        bus_list_dirty = dirty_keep;
        game_day = day_keep;
        bus_cfg = cfg_keep;
        bus_db() = bus_db_t{};
        plyr_pty().clear();
        bundled_item_rules_reset();
        xp_val = xp_val_keep;
        xp_need = xp_need_keep;
        ScriptShowKit::TearDown();
    }
    static unit_t* add_member(int32_t id, const char16_t* name)
    {
        auto u = std::make_unique<unit_t>();
        u->id = id;
        u->name = Str(name);
        u->lv = 3;
        u->hp = 20;
        u->kind = 2;
        // The plain pointer is taken before the move, which leaves u empty; from then on the party
        // owns the unit and the pointer is good only as long as the party keeps it.
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    // Appends a business and returns a reference to it. The list holds its businesses through
    // pointers, so the reference stays good while more are added and ends with bus_erase or
    // clear_businesses.
    static bus_t& add(int32_t type, const char16_t* name, int32_t uid, int32_t flags = 0)
    {
        bus_t& b = bus_new();
        b.t = type;
        b.n = Str(name);
        b.uid = uid;
        b.flags = flags;
        return b;
    }
    // Runs the options popup of a dialog made for the test and chooses the item of a value (0:
    // none); the rows it showed are kept in rows.
    void choose(buss_dlg_t& d, int32_t value)
    {
        rows.clear();
        // Has to be in place before business_options_menu is called, because the popup runs its
        // own loop inside that call and only this hook can end it.
        app_hooks().layout = [&] {
            menu_t* m = ui_menu();
            // The hook can be called before the popup is up; it then waits for a later call.
            if (!m->list_at(0) || !m->list_at(0)->shown())
                return;
            // Cleared again here so that rows holds one listing even if the hook runs more than
            // once for the same popup.
            rows.clear();
            for (li_t* it : m->items) {
                rows += popup_row(it) + " ";
                // Separators and headings are skipped even when their value matches, since they
                // are no choices. With value 0 the rows are only listed.
                if (value != 0 && it->value == value && !(it->flags & (lif_sep | lif_hdr)))
                    m->chosen = it;
            }
            // The loop is ended with cancel even when an item was picked: the choice travels in
            // the menu's chosen field, not in the modal result.
            end_modal(modal_cancel);
        };
        business_options_menu(d);
        // The lambda holds the parameters of this call by reference, so it must not stay installed
        // after the return.
        app_hooks().layout = nullptr;
    }
    buss_dlg_t& dlg()
    {
        buss_dlg_t* d = buss_dlg();
        // An open dialog is used again, so a test that loops over cases can call this in each
        // round and keeps working on the same window and list.
        if (!d)
            d = open_buss_dlg(Str(u"Businesses"), 0x300000, 1280, 800, df_close | df_cfg);
        return *d;
    }
    static std::string caption(const lv_t* l, int32_t i) { return u8(l->item_at(i)->caption()); }
    // Row links name their objects by address. The expected text is made with the game's own
    // formatter, so both sides write a pointer the same way.
    static std::string addr(const void* p) { return u8(str_fmt(u"%p", p)); }
    // Adds up all the party's stacks of one template, so the result does not depend on whether
    // equal items were merged into one stack.
    int32_t goods_count(int32_t id) const
    {
        int32_t n = 0;
        for (const itm2_t& it : plyr_pty().goods)
            if (it.id == id)
                n += it.count();
        return n;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans everything
    // the test does to the hooks.
    hook_state_guard_t hooks;
    unit_t* mgr = nullptr;
    std::vector<int32_t> goods;
    std::string rows;
    int32_t cfg_keep = 0, day_keep = 0, last_keep = 0, help_keep = 0;
    bool dirty_keep = false;
    // The sizes must be those of xp_val and xp_need, since whole arrays can be assigned only
    // between equal types.
    std::array<int32_t, 2001> xp_val_keep{};
    std::array<int32_t, 2002> xp_need_keep{};
};

TEST_F(BusListTest, RowsAsMarkUp)
{
    ASSERT_GE(goods.size(), 2u);
    // The angle brackets in the name are there for the escaping: in mark-up a literal "<" has to
    // be doubled, so "<Stall>" must come out as "<<Stall>".
    bus_t& a = add(11, u"North <Stall>", 1001, bus_f_mrk);
    a.evts.push_back(bus_evt_rec_t{});
    // Products are stored flat as pairs of template and count: here goods[0] with count 0 and
    // goods[1] with count 4. The row shows the icon of the first pair and links to the whole list.
    a.prds = {goods[0], 0, goods[1], 4};
    a.upms = 3;
    bus_t& b = add(13, u"Quiet Inn", 0);
    add(12, u"Long Road", 1002, bus_f_part);
    bus_t& s = add(12, u"Closed Shutters", 1001, bus_f_stp);
    s.ups = 12;
    s.sz = 1;
    lv_t* l = dlg().list;
    fill_bus_list(l);
    ASSERT_EQ(l->count(), 4);

    const std::string ra = caption(l, 0), rb = caption(l, 1), rc = caption(l, 2), rs = caption(l, 3);
    const std::string icon0 = u8(itm2_t(goods[0], 1).icon_path(32));
    // Left part: the name (escaped), events, mark, upgrade, the first product with its list.
    EXPECT_EQ(ra.substr(0, ra.find("<r>")),
              "North <<Stall> <ico32=ico/_s_warn t=#bus_evts_1> <ico=ico/_s_mrk t=$s_mrkd>"
              "<ico=ico/_s_0_up t=$s_can_upg> <ico32=" + icon0 +
                  " t=\"^<f=b+ c=y hr=b>^$s_prds</f>\n^&itm2s:" + addr(&a.prds) + "\">");
    EXPECT_NE(ra.find("<r><t=&bus_prf:" + addr(&a) + ">"), std::string::npos) << ra;
    EXPECT_NE(ra.find("<ico32=ico/bus_nrm t="), std::string::npos) << ra;
    EXPECT_NE(ra.find("t=\"<f=b+ c=y hr=b>Manager</f>"), std::string::npos) << "the manager's face, labelled: " << ra;
    EXPECT_EQ(ra.find("bdr_c=#f00"), std::string::npos) << "full time";

    // No manager: grey name, the maintenance link and the blank face.
    EXPECT_EQ(rb.substr(0, rb.find("<r>")), "<c=#ff808080>Quiet Inn</c>");
    EXPECT_NE(rb.find("<r><t=&bus_non_op:" + addr(&b) + ">"), std::string::npos) << rb;
    EXPECT_NE(rb.find("<ico32=ico/bus_nou t="), std::string::npos) << rb;
    EXPECT_NE(rb.find("<ico32=ico/u_face_free bdr=ico/u_face_bdr_32 bdr_c=#888 t=\"No manager\"></r>"),
              std::string::npos)
        << rb;
    EXPECT_EQ(l->item_at(1)->icon_arg, 0xFF808080u) << "the row is grey too";

    // Part time: a red border; stopped: grey, not operating, no growth badge.
    EXPECT_EQ(rc.substr(0, rc.find("<r>")), "Long Road");
    EXPECT_NE(rc.find("bdr_c=#f00"), std::string::npos) << rc;
    EXPECT_NE(rc.find("<t=&bus_prf:"), std::string::npos) << rc;
    EXPECT_TRUE(rs.starts_with("<c=#ff808080>Closed Shutters</c>")) << rs;
    EXPECT_EQ(rs.substr(0, rs.find("<r>")).find("bus_sz"), std::string::npos) << "a stopped business does not grow";
    EXPECT_NE(rs.find("<t=&bus_non_op:"), std::string::npos) << rs;
    // Only the flags change here. The size and the 12 points stay as they were, so the badge that
    // now appears shows that the stop alone had held it back.
    s.flags = 0;
    fill_bus_list(l);
    EXPECT_NE(caption(l, 3).find("<ico=ico/bus_sz t=$s_can_sz>"), std::string::npos) << "operating, size 1, 12 points";

    // Each row: the type's icon, the business as value and data.
    for (int32_t i = 0; i < l->count(); ++i) {
        // Rows stand in the order of buss, so row i must carry the id and the address of business
        // i.
        EXPECT_EQ(l->item_at(i)->value, buss[size_t(i)]->id);
        EXPECT_EQ(l->item_at(i)->data, buss[size_t(i)].get());
    }
}

// Row mark-up holds bare addresses, so each one has to be looked up among the registered objects
// before use. A registration must end with the business and also with the row, whichever goes
// first.
TEST_F(BusListTest, RowLinksNameOnlyLiveBusinesses)
{
    bus_t& a = add(11, u"Stall", 1001);
    a.prds = {goods.at(0), 2};
    lv_t* l = dlg().list;
    fill_bus_list(l);
    // The addresses are kept as numbers while the business exists, because the reference cannot be
    // used after bus_erase.
    const uintptr_t ab = reinterpret_cast<uintptr_t>(&a), ap = reinterpret_cast<uintptr_t>(&a.prds);
    EXPECT_NE(live_find(ab, live_bus), nullptr);
    EXPECT_NE(live_find(ap, live_ints), nullptr);
    // Sold while its row still shows: its links find nothing.
    bus_erase(a.id);
    EXPECT_EQ(live_find(ab, live_bus), nullptr);
    EXPECT_EQ(live_find(ap, live_ints), nullptr);
    fill_bus_list(l);
    EXPECT_EQ(l->count(), 0);
    // A row's registration goes with the row.
    bus_t& b = add(12, u"Cart", 1001);
    fill_bus_list(l);
    EXPECT_NE(live_find(reinterpret_cast<uintptr_t>(&b), live_bus), nullptr);
    // The business itself is still in the list here; removing its row is enough to make the link
    // find nothing.
    l->clear();
    EXPECT_EQ(live_find(reinterpret_cast<uintptr_t>(&b), live_bus), nullptr);
}

TEST_F(BusListTest, SiteLinesStopAtTenWithDots)
{
    // Ten is the edge: exactly ten businesses give ten lines and no dots, while 11 and 12 both
    // give ten lines and a last line of dots, 11 in all.
    const struct {
        int32_t at_site;  // businesses at site 5 (one at site 6 after each third)
        int32_t lines;
        bool dots;
    } cases[] = {{0, 0, false}, {1, 1, false}, {10, 10, false}, {11, 11, true}, {12, 11, true}};
    for (const auto& c : cases) {
        clear_businesses();
        // Businesses of site 6 are mixed in between, so the limit has to count those of the asked
        // site and not places in the list.
        for (int32_t i = 0; i < c.at_site; ++i) {
            add(11 + i % 3, u"B", 1001).loc = 5;
            if (i % 3 == 2)
                add(14, u"Elsewhere", 1001).loc = 6;
        }
        if (c.at_site > 0)
            buss.front()->flags |= bus_f_mrk;
        const std::string t = u8(site_bus_lines(5));
        // Text without a final break has one line more than it has breaks, while empty text has
        // none. For 12 businesses there are 10 breaks, so n is 11.
        int32_t n = t.empty() ? 0 : 1;
        for (char ch : t)
            n += ch == '\n';
        EXPECT_EQ(n, c.lines) << c.at_site << " businesses: " << t;
        EXPECT_EQ(t.ends_with("\n..."), c.dots) << c.at_site;
        EXPECT_FALSE(t.ends_with("\n")) << "no break after the last line";
        EXPECT_EQ(t.find("Elsewhere"), std::string::npos);
        if (c.at_site > 0)
            EXPECT_TRUE(t.starts_with("<t=\"#bus_1\"><ico16=ico/bus_11> B <ico=ico/_s_mrk t=$s_mrkd></t>"))
                << t;
    }
    // The site tooltip asks through its hook.
    bus_list_bind();
    wsite_t s;
    s.id = 5;
    ASSERT_TRUE(site_hooks().bus_summary);
    EXPECT_EQ(site_hooks().bus_summary(s), site_bus_lines(5));
}

TEST_F(BusListTest, OptionsPopupInTableOrder)
{
    // This value has bits 1 to 7, 10, 11, 13 to 15, 20 and 25 to 29 set, and those are the rows
    // expected with an "x"; 100, 200 and 1000 are clear. The row of value 3 shows no check
    // although bit 1 is set, so its value is not read as a mask.
    bus_cfg = 0x3E10ECFE;
    choose(dlg(), 0);
    EXPECT_EQ(rows,
              "2x 4x 8x 10x 20x 2000x 40x - 80x 100 200 8000x # 400x 800x 1000 - 100000x 200000 400000 - 1 # "
              "2000000x 4000000x 8000000x 10000000x 4000x 20000000x - 3 ");
    EXPECT_EQ(bus_cfg, 0x3E10ECFE) << "nothing chosen, nothing changed";
    EXPECT_FALSE(bus_list_dirty);
    // "s_all" on: the other two strip items are disabled.
    bus_cfg = 0x1000;
    choose(dlg(), 0);
    EXPECT_NE(rows.find("# 400d 800d 1000x -"), std::string::npos) << rows;
    EXPECT_NE(rows.find("- 100000 200000 400000x -"), std::string::npos) << "neither large nor medium: small";
}

TEST_F(BusListTest, OptionsKeepOneIconSizeAndToggleBits)
{
    // The three icon sizes share the mask 0x700000 and act as one choice: 0x300002 with 0x400000
    // chosen loses both old sizes, gains the new one and keeps 0x2, giving 0x400002. Other items
    // flip their own bit.
    const struct {
        int32_t before, chosen, after;
    } cases[] = {
        {0x100000, 0x200000, 0x200000},           // "s_icos_m" over "s_icos_b"
        {0x300000 | 0x2, 0x400000, 0x400000 | 0x2},  // two sizes set: exactly the one chosen stays
        {0x400000, 0x100000, 0x100000},
        {0x200000, 0x200000, 0x200000},           // choosing the size shown keeps it
        {0x2, 0x2, 0},                            // a bit item toggles
        {0x0, 0x8000, 0x8000},
        {0x1000, 0x1000, 0},
    };
    for (const auto& c : cases) {
        bus_cfg = c.before;
        // Lowered in each round, so every choice has to raise it by itself, even picking the size
        // already shown, which leaves bus_cfg as it was.
        bus_list_dirty = false;
        choose(dlg(), c.chosen);
        EXPECT_EQ(bus_cfg, c.after) << std::hex << c.before << " choosing " << c.chosen;
        EXPECT_TRUE(bus_list_dirty);
    }
}

// The log bits together make the mask 0x3E004000, and inverting is an exclusive or with it:
// 0x3E10ECFE becomes 0x0010ACFE, and a second time brings the first value back.
TEST_F(BusListTest, InvertTwiceRestoresTheLogOptions)
{
    bus_cfg = 0x3E10ECFE;
    choose(dlg(), bus_opt_ivt);
    EXPECT_EQ(bus_cfg, 0x0010ACFE) << "the log bits 14 and 25 to 29 inverted, nothing else";
    choose(dlg(), bus_opt_ivt);
    EXPECT_EQ(bus_cfg, 0x3E10ECFE);
    // A mixed start, with bit 14 set and 25 to 29 clear, tells inverting each bit from switching
    // them all on or all off.
    bus_cfg = 0x4000;
    choose(dlg(), bus_opt_ivt);
    EXPECT_EQ(bus_cfg, 0x3E000000);
}

TEST_F(BusListTest, ClearMarksKeepsTheSelectedRow)
{
    add(11, u"One", 1001, bus_f_mrk);
    add(12, u"Two", 1001, bus_f_mrk | bus_f_part);
    add(13, u"Three", 0);
    buss_dlg_t& d = dlg();
    fill_bus_list(d.list);
    // The second row is selected rather than the first, so a refill that fell back to row 0 would
    // be noticed.
    d.list->select(1);
    ASSERT_NE(caption(d.list, 1).find("_s_mrk"), std::string::npos);
    choose(d, bus_opt_clr_mrks);
    for (const auto& b : buss)
        EXPECT_EQ(b->flags & bus_f_mrk, 0) << u8(b->n);
    EXPECT_EQ(buss[1]->flags, bus_f_part) << "only the mark goes";
    EXPECT_EQ(caption(d.list, 1).find("_s_mrk"), std::string::npos) << "the rows were filled again";
    EXPECT_EQ(d.list->sel, 1);
    EXPECT_TRUE(bus_list_dirty);
}

TEST_F(BusListTest, ButtonsFollowTheBusinesses)
{
    buss_dlg_t& d = dlg();
    ASSERT_NE(d.mng_btn, nullptr);
    ASSERT_NE(d.tk_all_btn, nullptr);
    const auto enabled = [](const wnd_t* w) { return !w->has_style(ws_disabled); };
    // The buttons are worked out only when update runs, so it is called after each change to the
    // businesses.
    d.update();
    EXPECT_FALSE(enabled(d.mng_btn)) << "no business";
    EXPECT_FALSE(enabled(d.tk_all_btn));
    bus_t& a = add(11, u"One", 1001);
    add(12, u"Two", 0);
    d.update();
    EXPECT_TRUE(enabled(d.mng_btn));
    EXPECT_FALSE(enabled(d.tk_all_btn)) << "businesses without products";
    a.prds = {goods.at(0), 3};
    d.update();
    EXPECT_TRUE(enabled(d.tk_all_btn));
    a.prds = {0, 3};
    d.update();
    EXPECT_FALSE(enabled(d.tk_all_btn)) << "a pair without a template is no product";
}

TEST_F(BusListTest, DialogOpensWithDatesAndItsHelpOnce)
{
    // Takes back what SetUp stored, so this dialog opens with its help.
    get_config().set_int(u"s_buss", 0, u"Main");
    game_day = 25;
    add(11, u"One", 1001);
    add(12, u"Two", 1001);
    int frames = 0;
    std::string title, date;
    int32_t id = 0, w = 0, h = 0, dsc_w = 0, rows_n = 0;
    app_hooks().layout = [&] {
        // With no modal window the cast gives null too, so the branch below covers both the help
        // window and the moments when nothing is open.
        auto* d = dynamic_cast<buss_dlg_t*>(modal_top());
        if (!d) {
            // The help of the first showing: closed at once.
            if (modal_top())
                end_modal(modal_cancel);
            return;
        }
        // Counts only the calls with the dialog on top. The first is let pass and the values are
        // read in the second, which also ends the dialog.
        if (++frames != 2)
            return;
        title = u8(d->title_text);
        date = u8(d->date_lbl->text());
        id = d->id;
        w = d->w;
        h = d->h;
        dsc_w = d->dsc->w;
        rows_n = d->list->count();
        end_modal(modal_cancel);
    };
    buss_dlg_run();
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(get_config().get_int(u"s_buss", 0, u"Main"), 1) << "the help was shown once";
    EXPECT_EQ(title, "Your businesses");
    EXPECT_EQ(id, 1025);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 800);
    EXPECT_EQ(dsc_w, 512);
    EXPECT_EQ(rows_n, 2);
    // Both dates are built with the functions the label is expected to use, so the test does not
    // fix the calendar's wording; the check below makes sure a day icon is in it.
    EXPECT_EQ(date, "<c=ty>Delivery: </c><b>" + u8(bus_next_delivery()) + "</b>\n<c=ty>Settlement: </c><b>" +
                        u8(bus_next_settlement()) + "</b>");
    EXPECT_NE(date.find("ico/day"), std::string::npos);
    // Closed, the rows are gone, and nothing stays registered by them.
    ASSERT_NE(buss_dlg(), nullptr);
    EXPECT_EQ(buss_dlg()->list->count(), 0);
    EXPECT_EQ(live_find(reinterpret_cast<uintptr_t>(buss.front().get()), live_bus), nullptr);
    // Opened again: the same dialog, filled again.
    buss_dlg_t* first = buss_dlg();
    // Without the reset the counter would go on from 2, never equal 2 again, and the second dialog
    // would not be closed.
    frames = 0;
    add(13, u"Three", 1001);
    buss_dlg_run();
    EXPECT_EQ(buss_dlg(), first);
    EXPECT_EQ(rows_n, 3);
}

TEST_F(BusListTest, RowTooltipAndDescriptionAreTheInformationText)
{
    bus_t& a = add(11, u"One", 1001);
    buss_dlg_t& d = dlg();
    fill_bus_list(d.list);
    const std::string want = u8(bus_info_text(a, false));
    // Guards the comparisons below, which two empty texts would also pass.
    EXPECT_FALSE(want.empty());
    d.on_msg({UI_TIP_ITEM, 0, 0, a.id, 0}, d.list);
    EXPECT_EQ(u8(tip_record().own_text), want);
    EXPECT_EQ(u8(d.item_dsc(d.list->item_at(0))), want);
    // A row whose business is gone has none.
    d.on_msg({UI_TIP_ITEM, 0, 0, a.id + 1, 0}, d.list);
    EXPECT_TRUE(tip_record().own_text.empty());
    // The tooltip record is shared, so the text is emptied for whatever runs next.
    tip_record().own_text = Str();
}

TEST_F(BusListTest, RightClickSelectsTheRowAndOpensTheMenuAtTheMouse)
{
    add(11, u"One", 1001);
    add(12, u"Two", 1001);
    add(13, u"Three", 1001);
    int frames = 0;
    int32_t sel_before = -1, sel_after = -1, rows_after = 0;
    bool menu_seen = false;
    pt_t menu_at{}, clicked{};
    app_hooks().layout = [&] {
        // The menu is looked for first because this hook is entered again from inside itself: the
        // right click sent below opens the menu, whose own loop calls the hook once more.
        lv_t* ml = ui_menu()->list_at(0);
        if (ml && ml->shown()) {
            // The command menu of the row: seen, then closed.
            menu_seen = true;
            menu_at = {ml->rect().x, ml->rect().y};
            end_modal(modal_cancel);
            return;
        }
        auto* d = dynamic_cast<buss_dlg_t*>(modal_top());
        if (!d) {
            if (modal_top())
                end_modal(modal_cancel);
            return;
        }
        if (++frames != 3)
            return;
        sel_before = d->list->sel;
        const rect_t r = d->list->item_rect(2);
        clicked = {r.x + r.w / 2, r.y + r.h / 2};
        // The menu is expected at the mouse, so the pointer itself is moved as well as passing the
        // position in the message.
        input.pos = clicked;
        update_mouse_pos();
        // Returns only after the nested call of this hook has closed the menu, so the selection
        // and row count read next are those after the refill.
        d->on_msg({UI_RCLICK, clicked.x, clicked.y}, d->list);
        sel_after = d->list->sel;
        rows_after = d->list->count();
        end_modal(modal_cancel);
    };
    buss_dlg_run();
    EXPECT_EQ(sel_before, 0) << "the first row is selected when the dialog opens";
    EXPECT_EQ(sel_after, 2);
    EXPECT_EQ(rows_after, 3) << "filled again after the menu";
    EXPECT_TRUE(menu_seen);
    // The distance is the sum of both offsets, so 60 across and 30 down would pass with 90.
    EXPECT_LE(std::abs(menu_at.x - clicked.x) + std::abs(menu_at.y - clicked.y), 96) << "at the mouse";
}

TEST_F(BusListTest, TakingTwoOfFiveProductsLeavesThree)
{
    ASSERT_GE(goods.size(), 5u);
    bus_t& b = add(11, u"Stall", 1001);
    b.prds = {goods[0], 2, goods[1], 0, goods[2], 5, goods[3], 1, goods[4], 7};
    std::string caption_seen;
    int frame = 0;
    app_hooks().layout = [&] {
        itm_lv_t* l = itms_dlg_list();
        if (!l || !modal_top())
            return;
        // Counts only calls with the dialog and its list present, and each one does a single step:
        // read the title, take the first cell, take the second, close.
        ++frame;
        if (frame == 1)
            caption_seen = u8(static_cast<dlg2_t*>(modal_top())->title_text);
        if (frame == 2)
            l->click_item(0, 1);
        // Cell 1 still holds goods[1] after cell 0 was taken, so taking an item does not move the
        // others up.
        if (frame == 3)
            l->click_item(1, 1);
        if (frame == 4)
            end_modal(modal_cancel);
    };
    // The result tells whether anything was taken, not how the dialog was closed: it ended with
    // cancel, yet two products had already gone to the party.
    EXPECT_TRUE(bus_take_prds(b));
    EXPECT_EQ(caption_seen, "Take the products");
    EXPECT_EQ(b.prds, (std::vector<int32_t>{goods[2], 5, goods[3], 1, goods[4], 7}));
    EXPECT_EQ(goods_count(goods[0]), 2);
    EXPECT_EQ(goods_count(goods[1]), 1) << "a count of 0 is one item";

    // Closed without taking: nothing changes.
    app_hooks().layout = [&] {
        if (modal_top())
            end_modal(modal_cancel);
    };
    EXPECT_FALSE(bus_take_prds(b));
    // Six numbers are the three pairs left from the first round.
    EXPECT_EQ(b.prds.size(), 6u);
    // Taking all: the stock is empty.
    app_hooks().layout = [&] {
        if (modal_top())
            end_modal(modal_ok);
    };
    EXPECT_TRUE(bus_take_prds(b));
    EXPECT_TRUE(b.prds.empty());
    EXPECT_EQ(goods_count(goods[4]), 7);
}

TEST_F(BusListTest, TakingAllProductsEmptiesEveryStock)
{
    ASSERT_GE(goods.size(), 3u);
    bus_t& a = add(11, u"Stall", 1001);
    // A business with neither manager nor products sits between the two stocked ones and must not
    // disturb the gathering.
    bus_t& b = add(12, u"Cart", 0);
    bus_t& c = add(13, u"Inn", 1001);
    a.prds = {goods[0], 2, goods[1], 3};
    c.prds = {goods[0], 4, goods[2], 1};
    int32_t cells = 0;
    app_hooks().layout = [&] {
        if (!modal_top())
            return;
        // The count adds up over calls, so the same call that counts the cells also ends the
        // dialog.
        if (itm_lv_t* l = itms_dlg_list())
            for (int32_t i = 0; i < l->count(); ++i)
                cells += l->itm_at(i) && l->itm_at(i)->id != 0;
        end_modal(modal_cancel);
    };
    EXPECT_FALSE(buss_take_all_prds()) << "looked at and closed";
    // goods[0] is stocked by two businesses and keeps a cell for each, so two pairs and two pairs
    // make 4 cells, not 3.
    EXPECT_EQ(cells, 4) << "every business's products in one dialog";
    EXPECT_EQ(a.prds.size(), 4u);
    EXPECT_EQ(c.prds.size(), 4u);
    app_hooks().layout = [&] {
        if (modal_top())
            end_modal(modal_ok);
    };
    EXPECT_TRUE(buss_take_all_prds());
    for (const bus_t* x : {&a, &b, &c})
        EXPECT_TRUE(x->prds.empty()) << u8(x->n);
    // The 2 from the first business and the 4 from the third make 6; a stock handed over twice or
    // skipped would change the sum.
    EXPECT_EQ(goods_count(goods[0]), 6) << "each item reached the party once";
    EXPECT_EQ(goods_count(goods[1]), 3);
    EXPECT_EQ(goods_count(goods[2]), 1);
}

}  // namespace bus_list_test
