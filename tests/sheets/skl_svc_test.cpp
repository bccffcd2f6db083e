// The skills dialog's list for a member and for the party entry, and the paid skill services with
// their choices, confirmations, gold and notices, over the bundled skills of a warrior party.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/run_loop.h"
#include "base/mk_state.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "rules/lv_cost.h"
#include "rules/skl.h"
#include "sheets/skl_list.h"
#include "sheets/skl_svc.h"
#include "sheets/skl_txt.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_rolls.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/record/u_opts.h"
#include "units/u_hooks.h"
#include "lvup_dlg_fixture.h"

namespace {

// Bundled skills: Climb 1 (strength), Swim 2, Ride 3 and Hide 18 (dexterity), Bluff 24
// (charisma), Concentration 44 (the special group), Search 50 (three work together), Open Lock 60
// (two work together), Knowledge (History) 31 and (Religion) 1007 of the group Knowledge 30,
// Smithing 3003 (learned). Climb and Ride are warrior class skills; Hide and Bluff are not.
constexpr int32_t climb = 1, swim = 2, ride = 3, hide = 18, bluff = 24, concentr = 44, search = 50, locks = 60,
                  know_hist = 31, know_rel = 1007, smithing = 3003;

// Fixture that replaces the price question, the member choice and the message log with hooks, so
// the services run without a player. A test sets confirm and picks before it calls a service, then
// reads from offered, questions and logged what the service did. The list under test is filled by
// skl_list_fill and read back through line() and rows().
class SklSvc : public LvupKit {
protected:
    void SetUp() override
    {
        LvupKit::SetUp();
        make_placeholders();
        // Out of battle every member is known, so faces and names show.
        unit_hooks().btl_over = [] { return true; };
        // These settings are globals shared with other tests. TearDown reads them back by index,
        // so the order here and there must stay the same.
        opts_ = {show_skl_desc, show_skl_rank, show_skl_mods, skl_li_s};
        list_ = std::make_unique<lv_t>();
        // The hook reads confirm when it is called, so a test can change the answer between two
        // services.
        gold_hooks().confirm = [this](const Str& q) {
            questions.push_back(u8(q));
            return confirm;
        };
        // picks are indices into the members offered, not into the party, and an index past the
        // end is skipped. The result is true even when nobody was picked, which stands for a
        // confirmed dialog.
        u_pwr_q_hooks().sel_pcs_dlg_run = [this](const std::vector<unit_t*>& us, int32_t, int32_t, std::vector<unit_t*>& out) {
            offered = us;
            for (size_t i : picks)
                if (i < us.size()) out.push_back(us[i]);
            return true;
        };
        msg_log_keep_ = msg_log_hook();
        msg_log_hook() = [this](const Str& t) { logged.push_back(u8(t)); };
    }
    void TearDown() override
    {
        // The replacement hook holds a pointer to this fixture, so the kept one has to be back
        // before the fixture is destroyed.
        msg_log_hook() = msg_log_keep_;
        app_hooks().layout = nullptr;
        show_skl_desc = opts_[0];
        show_skl_rank = opts_[1];
        show_skl_mods = opts_[2];
        skl_li_s = opts_[3];
        // The lines hold plain pointers to units in their data, so the list goes before the party
        // that owns those units is cleared.
        list_.reset();
        plyr_pty().clear();
        placeholders_clear();
        LvupKit::TearDown();
    }

    // A level-1 warrior joining the party with exactly these skill ranks.
    unit_t* member(const char16_t* name, std::map<int32_t, int32_t> rks, int32_t lv = 1)
    {
        auto u = warrior(lv, false);
        u->name = Str(name);
        // Only the given skills may remain, as the tests compare whole lists. A rank of 0 still
        // makes an entry: the skill is known but has no ranks.
        u->skls.clear();
        for (const auto& [id, r] : rks) u->skls[id] = skl_ent_t{id, r};
        u->hp = 10;
        // The pointer is taken before the move, which leaves u empty. The party owns the unit from
        // then on, so the returned pointer is good only until the party is cleared.
        unit_t* raw = u.get();
        plyr_pty().add_owned(std::move(u));
        return raw;
    }
    lv_t* list() { return list_.get(); }
    // The line of a skill in the list, null without one.
    li_t* line(int32_t skl)
    {
        // Headers share the item list with the skills, so they are ruled out before value is read
        // as a skill id.
        for (li_t* it : list_->items)
            if (!(it->flags & lif_hdr) && it->value == skl) return it;
        return nullptr;
    }
    // The list as rows: a header as "h:" and its tooltip target, a line as the skill's id.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (li_t* it : list_->items) {
            const std::string c = u8(it->caption());
            if (it->flags & lif_hdr) {
                // The 3 skips the characters of "<t=", and the target ends at the next blank or
                // '>'. A caption containing "<t=#abi_0_ind>" thus becomes "h:#abi_0_ind". Each
                // header must carry such a tag.
                const size_t a = c.find("<t=") + 3, b = c.find_first_of(" >", a);
                out.push_back("h:" + c.substr(a, b - a));
            } else {
                out.push_back(std::to_string(it->value));
            }
        }
        return out;
    }
    // Runs a service that opens the message box: the box's text, the box ended at once.
    template <class F> std::string boxed(F&& run)
    {
        std::string seen;
        // The service does not return while its box is open, so the hook must be in place before
        // run() and has to read and close the box from inside the modal loop. The result stays
        // empty if no dlg2_t was on top.
        app_hooks().layout = [&] {
            if (auto* d = dynamic_cast<dlg2_t*>(modal_top())) {
                seen = u8(d->client->text());
                end_modal(modal_cancel);
            }
        };
        run();
        app_hooks().layout = nullptr;
        return seen;
    }

    bool confirm = true;                 // the answer to every price question
    std::vector<size_t> picks;           // the indices chosen among the offered members
    std::vector<unit_t*> offered;        // the members the last choice offered
    std::vector<std::string> questions;  // the price questions asked
    std::vector<std::string> logged;     // the message log's lines

private:
    std::array<int32_t, 4> opts_{};
    std::unique_ptr<lv_t> list_;
    std::function<void(const Str&)> msg_log_keep_;
};

TEST_F(SklSvc, MemberListGroupsByKeyAbilityAndSkillGroup)
{
    // All but Climb have rank 0, which shows that a known skill gets its line without ranks. The
    // two Knowledge skills stand under two headers in a row, first their ability's and then that
    // of group 30.
    unit_t* u = member(u"Bram", {{climb, 1}, {ride, 0}, {hide, 0}, {concentr, 0}, {bluff, 0}, {know_hist, 0},
                                 {know_rel, 0}});
    skl_list_fill(u, list());
    // The bundled order keeps each key ability together and the special group last.
    const std::vector<std::string> want{"h:#abi_0_ind", "1",    "h:#abi_1_ind", "3",  "18",
                                        "h:#abi_3_ind", "h:#skl_30_ind", "31", "1007", "h:#abi_5_ind",
                                        "24",           "h:$s_skl_grp_spc", "44"};
    EXPECT_EQ(rows(), want);
    // In an order with skills after the special group, the group takes them without a further
    // ability header; skill groups still get theirs.
    const std::vector<int32_t> kept = skls_disp;
    // Bluff now follows Concentration, so 24 is expected right after 44 with no header of its own.
    // The order is global and is put back straight after the fill, before a check can fail.
    skls_disp = {climb, ride, hide, concentr, bluff, know_hist, know_rel};
    skl_list_fill(u, list());
    skls_disp = kept;
    const std::vector<std::string> after{"h:#abi_0_ind", "1",  "h:#abi_1_ind",  "3",  "18",  "h:$s_skl_grp_spc",
                                         "44",           "24", "h:#skl_30_ind", "31", "1007"};
    EXPECT_EQ(rows(), after);
}

TEST_F(SklSvc, MemberLinesColourClassSkillsAndHideTheAddButtonAtTheCap)
{
    // Level 1: a class skill caps at 4 ranks, another at 2; a class rank costs 1 point, another 2.
    unit_t* u = member(u"Bram", {{climb, 4}, {ride, 0}, {hide, 2}, {bluff, 0}});
    // Climb with 4 ranks and Hide with 2 are at their caps, so points do not help them. Ride and
    // Bluff have 0 ranks and cost 1 and 2 points, so the 5 points of the first round pay for
    // either and the 0 of the second for neither.
    struct row_t {
        int32_t skl;
        uint32_t colour;
        bool add_with_points, add_without;
    } const table[] = {
        {climb, 0xFF66EE99, false, false},
        {ride, 0xFF66EE99, true, false},
        {hide, 0xFFEECC88, false, false},
        {bluff, 0xFFEECC88, true, false},
    };
    for (int32_t pts : {5, 0}) {
        u->skl_pts = pts;
        skl_list_fill(u, list());
        for (const row_t& r : table) {
            const li_t* it = line(r.skl);
            ASSERT_NE(it, nullptr) << r.skl;
            EXPECT_EQ(it->bg_color, r.colour) << r.skl;
            EXPECT_EQ(it->data, u) << r.skl;
            // A rank that cannot be bought hides the button instead of greying it out, so the
            // disabled flag stays clear in both rounds.
            EXPECT_FALSE(it->flags & lif_btn_disabled(skl_btn_add)) << r.skl;
            const bool shown = !(it->flags & lif_btn_hidden(skl_btn_add));
            EXPECT_EQ(shown, pts > 0 ? r.add_with_points : r.add_without) << r.skl << " with " << pts << " points";
        }
    }
}

TEST_F(SklSvc, LineIconFollowsTheListIconSizeAndTheFiguresTheOptions)
{
    unit_t* u = member(u"Bram", {{climb, 3}});
    // Icon size setting -> the line's start; anything but 48 is 64.
    const std::pair<int32_t, const char*> sizes[] = {
        {64, "<ico64=ico/skl_climb bg=ico/_io_64> "},
        {48, "<ico48=ico/skl_climb bg=ico/_io_48> "},
        {99, "<ico64=ico/skl_climb bg=ico/_io_64> "},
    };
    show_skl_rank = 1;
    show_skl_mods = 0;
    for (const auto& [sz, want] : sizes) {
        skl_li_s = sz;
        skl_list_fill(u, list());
        ASSERT_NE(line(climb), nullptr);
        // rfind with position 0 tests only the start of the caption, so the name and figures after
        // the icon do not matter here.
        EXPECT_EQ(u8(line(climb)->caption()).rfind(want, 0), 0u) << sz;
    }
    skl_brk_t b;
    // The expected figures come from the same breakdown through u_skl_total_txt, whose flags add
    // up: 2 for the ranks and 4 for the modifiers, so both options give 6 and neither gives 0.
    ASSERT_TRUE(u_skl_brk(*u, climb, b));
    // The icon carries initials only: the skill's name follows it, then the figures line up.
    const std::string head = "<ico64=ico/skl_climb bg=ico/_io_64> <c=ty>" + u8(skl_get(climb).n) + "</c><x=260>";
    // (rank option, modifiers option) -> the figures shown.
    const std::pair<std::pair<int32_t, int32_t>, int32_t> figs[] = {
        {{1, 0}, 2}, {{0, 1}, 4}, {{1, 1}, 6}, {{0, 0}, 0},
    };
    skl_li_s = 64;
    for (const auto& [o, flags] : figs) {
        show_skl_rank = o.first;
        show_skl_mods = o.second;
        skl_list_fill(u, list());
        EXPECT_EQ(u8(line(climb)->caption()), head + u8(u_skl_total_txt(b, flags))) << o.first << o.second;
    }
}

TEST_F(SklSvc, PartyListShowsEachSkillOfAMemberWithItsBestAndTheUsersOfTeamSkills)
{
    unit_t* ana = member(u"Ana", {{climb, 4}, {search, 2}});
    unit_t* bob = member(u"Bob", {{climb, 1}, {locks, 3}, {search, 4}});
    // A hired follower who swims: the party's list reads members only.
    unit_t fol;
    fol.id = -7;
    fol.face = Str(u"npc_faces/fol");
    // The follower is reported as a user of Swim, a skill no member has. A list that also read
    // followers would therefore gain a Swim line, which the end of the test rules out.
    pty_roll_hooks().npc_users = [&](int32_t skl) {
        return skl == swim ? std::vector<npc_user_t>{{&fol, 5}} : std::vector<npc_user_t>{};
    };
    unit_t* party = ph_unit(ph_pty);
    ASSERT_NE(party, nullptr);
    skl_list_fill(party, list());
    // Skill -> the best member's face and the user faces in order, then the empty places.
    struct row_t {
        int32_t skl;
        const unit_t* best;
        std::vector<const unit_t*> users;
        int free;
    } const table[] = {
        {climb, ana, {}, 0},
        {locks, bob, {bob}, 1},
        {search, bob, {bob, ana}, 1},
    };
    // Search takes three users: Bob with 4 ranks comes first, Ana with 2 second, and one place
    // stays free. Open Lock takes two, so Bob leaves one free. Climb is no team skill and shows
    // just its best, Ana with 4 ranks against Bob's 1.
    for (const row_t& r : table) {
        const li_t* it = line(r.skl);
        ASSERT_NE(it, nullptr) << r.skl;
        EXPECT_EQ(it->data, party);
        EXPECT_EQ(it->bg_color, 0u) << "the party's lines take no class colour";
        EXPECT_TRUE(it->flags & lif_btn_hidden(skl_btn_add)) << "nothing to buy for the party";
        const std::string c = u8(it->caption());
        const size_t r_at = c.find(" <r>");
        ASSERT_NE(r_at, std::string::npos) << c;
        // The right-hand part is checked from left to right, and each piece found is cut off: user
        // faces, free places, a blank, then the best member. A piece out of order therefore fails
        // at its own step.
        std::string right = c.substr(r_at + 4);
        for (const unit_t* w : r.users) {
            // The tag runs up to and including the next '>'. With none left, npos + 1 wraps to 0,
            // the tag is empty and the next check fails.
            const std::string tag = right.substr(0, right.find('>') + 1);
            EXPECT_EQ(tag.rfind("<ico32=", 0), 0u) << r.skl << ": " << right;
            // The link holds the unit's address and the skill id, so it tells two members apart
            // even if their faces look the same.
            const std::string link = u8(str_fmt(u"t=\"&skl_usr:%p:%d\"", static_cast<const void*>(w), r.skl));
            EXPECT_NE(tag.find(link), std::string::npos) << u8(w->name) << " for " << r.skl << ": " << tag;
            right = right.substr(tag.size());
        }
        for (int i = 0; i < r.free; ++i) {
            // This has to stop the test on failure, because the next line cuts off the length of a
            // free face whatever the text is.
            ASSERT_EQ(right.rfind(u8(mk_free_face(32)), 0), 0u) << r.skl << ": " << right;
            right = right.substr(u8(mk_free_face(32)).size());
        }
        if (!r.users.empty()) {
            ASSERT_EQ(right.rfind(" ", 0), 0u) << "a blank between the users and the best";
            right = right.substr(1);
        }
        EXPECT_EQ(right.rfind("<ico48=", 0), 0u) << r.skl << ": " << right;
        EXPECT_NE(right.find(">" + u8(r.best->name) + "</c>"), std::string::npos) << r.skl << ": " << right;
        EXPECT_NE(right.find("Best in the party"), std::string::npos);
        EXPECT_EQ(right.substr(right.size() - 4), "</r>");
    }
    for (int32_t none : {swim, ride, hide})
        EXPECT_EQ(line(none), nullptr) << none;
    pty_roll_hooks().npc_users = nullptr;
}

TEST_F(SklSvc, DescriptionReadsTheLineUnitOrThePartysBest)
{
    unit_t* ana = member(u"Ana", {{search, 2}});
    unit_t* bob = member(u"Bob", {{search, 4}});
    skl_list_fill(ph_unit(ph_pty), list());
    ASSERT_NE(line(search), nullptr);
    // Bob's 4 ranks beat Ana's 2, so the party's line must read as his description, although its
    // data points to the party entry.
    const std::string party_desc = u8(skl_item_desc(line(search)));
    EXPECT_EQ(party_desc, u8(skl_desc_txt(search, bob, 2)));
    EXPECT_EQ(party_desc.find("<c=r>"), std::string::npos) << "the party entry is not unlearned: " << party_desc;
    skl_list_fill(ana, list());
    EXPECT_EQ(u8(skl_item_desc(line(search))), u8(skl_desc_txt(search, ana, 2)));
    EXPECT_EQ(u8(skl_item_desc(nullptr)), "");
}

TEST_F(SklSvc, UserTooltipNamesThePlaceOfEachUser)
{
    unit_t* ana = member(u"Ana", {{search, 2}});
    unit_t* bob = member(u"Bob", {{search, 4}});
    unit_t* cid = member(u"Cid", {{climb, 1}});
    // Bob has the most ranks and takes place 0, and Ana takes place 1. Cid does not know Search,
    // so his tooltip must have no "<hr>" section at all.
    const std::pair<unit_t*, std::string> table[] = {
        {bob, u8(mk_skl_usr_ico(0))}, {ana, u8(mk_skl_usr_ico(1))}, {cid, ""},
    };
    for (const auto& [u, want] : table) {
        const std::string tip = u8(skl_usr_tip(*u, search));
        if (want.empty()) {
            EXPECT_EQ(tip.find("<hr>"), std::string::npos) << u8(u->name);
        } else {
            // The 4 is the length of "<hr>", so the comparison covers the tail of the tooltip from
            // the rule onwards.
            EXPECT_EQ(tip.substr(tip.size() - want.size() - 4), "<hr>" + want) << u8(u->name);
        }
    }
    EXPECT_EQ(u8(mk_skl_usr_ico(0)), "<ico=ico/skl_usr_0> <c=ty b>Makes the check</c>");
    // Place 2 uses the picture numbered 1: the places after the first share the aiding icon and
    // text.
    EXPECT_EQ(u8(mk_skl_usr_ico(2)), "<ico=ico/skl_usr_1> <c=ty b>Aids the check</c>");
}

TEST_F(SklSvc, TeachingOffersTheLivingWithoutTheSkillAndChargesTwoHundredEach)
{
    unit_t* ana = member(u"Ana", {{climb, 1}});
    unit_t* bob = member(u"Bob", {{smithing, 2}});
    unit_t* cid = member(u"Cid", {});
    unit_t* dan = member(u"Dan", {});
    unit_t* eve = member(u"Eve", {});
    eve->hp = 0;
    plyr_pty().gold = 1000;
    // The indices count within the offered list, from which Bob, who knows the skill, and the
    // fallen Eve are left out. They pick Ana, Cid and Dan, so one question asks for 3 x 200 = 600
    // and 400 of the 1000 gold remain.
    picks = {0, 1, 2};
    skl_teach_svc(smithing);
    EXPECT_EQ(offered, (std::vector<unit_t*>{ana, cid, dan}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(u8(mk_gold(600, 0))), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("Smithing"), std::string::npos) << questions[0];
    EXPECT_EQ(plyr_pty().gold, 400);
    for (unit_t* u : {ana, cid, dan}) {
        ASSERT_TRUE(u_has_skl(*u, smithing)) << u8(u->name);
        // Teaching adds the entry with 0 ranks; the ranks still have to be bought with skill
        // points.
        EXPECT_EQ(u_skl_rks(*u, smithing), 0);
    }
    EXPECT_EQ(u_skl_rks(*bob, smithing), 2) << "a member who knew it keeps its ranks";
    EXPECT_FALSE(u_has_skl(*eve, smithing));
    ASSERT_EQ(logged.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(logged[i].find(u8(offered[i]->name)), std::string::npos) << logged[i];
        EXPECT_NE(logged[i].find("has learned"), std::string::npos) << logged[i];
    }
}

TEST_F(SklSvc, ARefusedOrUnpaidServiceChangesNobody)
{
    // (answer, gold) -> nothing taught or retrained, gold kept.
    const std::pair<bool, double> table[] = {{false, 1e6}, {true, 1}};
    for (const auto& [answer, gold] : table) {
        // The second row needs new members, as those of the first would be offered again. The log
        // is not emptied, so the loop at the end covers the lines of both rows.
        plyr_pty().clear();
        unit_t* ana = member(u"Ana", {{climb, 3}}, 4);
        unit_t* bob = member(u"Bob", {});
        confirm = answer;
        plyr_pty().gold = gold;
        picks = {0, 1};
        skl_teach_svc(smithing);
        EXPECT_FALSE(u_has_skl(*ana, smithing) || u_has_skl(*bob, smithing)) << answer << " " << gold;
        // Bob has no ranks, so only Ana is offered and the pick with index 1 is skipped by the
        // hook.
        skl_retrain_svc();
        EXPECT_EQ(u_skl_rks(*ana, climb), 3);
        EXPECT_FALSE(skl_retrain_one(*ana));
        EXPECT_EQ(u_skl_rks(*ana, climb), 3);
        EXPECT_EQ(plyr_pty().gold, gold);
        for (const std::string& l : logged)
            EXPECT_TRUE(l.find("has learned") == std::string::npos && l.find("retrained") == std::string::npos) << l;
    }
}

TEST_F(SklSvc, RetrainingChargesHalfTheLevelPriceOfEachChosenMember)
{
    unit_t* ana = member(u"Ana", {{climb, 3}, {hide, 1}}, 4);
    unit_t* bob = member(u"Bob", {{climb, 0}}, 2);
    unit_t* cid = member(u"Cid", {{ride, 2}}, 3);
    const int32_t ana_pts = ana->skl_pts;
    plyr_pty().gold = 1e9;
    picks = {0, 1};
    skl_retrain_svc();
    EXPECT_EQ(offered, (std::vector<unit_t*>{ana, cid})) << "Bob has no rank to give back";
    // Each member's half is rounded down on its own before the sum. With level prices of 5 and 7
    // that would give 2 + 3 = 5, while halving the total of 12 would give 6.
    const double price = int64_t{level_cost2(4)} * 50 / 100 + int64_t{level_cost2(3)} * 50 / 100;
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(u8(mk_gold(price, 0))), std::string::npos) << questions[0];
    EXPECT_EQ(plyr_pty().gold, 1e9 - price);
    EXPECT_EQ(u_skl_rks(*ana, climb) + u_skl_rks(*ana, hide) + u_skl_rks(*cid, ride), 0);
    // Climb gives back 3 ranks at 1 point and Hide 1 rank at 2 points, 5 points in all on top of
    // those she had.
    EXPECT_EQ(ana->skl_pts, ana_pts + 3 + 2) << "class ranks refund 1 point, others 2";
    EXPECT_TRUE(u_has_skl(*ana, climb)) << "entries stay";
    EXPECT_EQ(logged.size(), 2u);

    // Bob needs a rank to give back before he can be retrained. Resetting the gold lets the next
    // check see his price alone, half that of level 2.
    bob->skls[climb].rks = 1;
    plyr_pty().gold = 1e9;
    EXPECT_TRUE(skl_retrain_one(*bob));
    EXPECT_EQ(plyr_pty().gold, 1e9 - int64_t{level_cost2(2)} * 50 / 100);
    EXPECT_EQ(u_skl_rks(*bob, climb), 0);
}

TEST_F(SklSvc, NobodyToServeSaysSoAndAsksNothing)
{
    // Each service has its own reason to find nobody. Ana already knows Smithing and has no rank
    // to give back, while Bob would suit both services but has fallen.
    member(u"Ana", {{smithing, 0}});
    unit_t* bob = member(u"Bob", {{climb, 2}});
    bob->hp = 0;
    plyr_pty().gold = 1000;
    const std::string no_ok = u8(get_text(u"s_no_ok_pcs").n);
    EXPECT_EQ(boxed([] { skl_teach_svc(smithing); }), no_ok);
    EXPECT_EQ(boxed([] { skl_retrain_svc(); }), no_ok) << "the only member with ranks has fallen";
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(plyr_pty().gold, 1000);
}

}  // namespace
