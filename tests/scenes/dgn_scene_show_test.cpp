// The dungeon scene drawn headless at 1280 x 800 and 1920 x 1080: a seeded layer entered from
// the world, its rooms shown in every state the party can know them in, a click on another room
// walking the token there and a click on the entry leaving for the world. The frames are saved
// as PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/clock.h"
#include "app/hooks.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "rules/fixed_ids.h"
#include "scenes/dgn_scene.h"
#include "scenes/dgn_site.h"
#include "scenes/dgn_walk.h"
#include "scenes/scn_opts.h"
#include "scenes/skl_op.h"
#include "scenes/token_ani.h"
#include "scenes/town_fixture.h"
#include "support/dgn_ascii.h"
#include "support/hook_census_gen.h"
#include "world/adv_state.h"

namespace dgn_scene_show_test {

int32_t slide_frames = 0;  // frames the token's slides asked for
void count_slide_frame(bool) { ++slide_frames; }
std::vector<int32_t> opened;  // the encounters the attempt window opened on
int32_t close_attempt(skl_op_dlg_t& d)
{
    opened.push_back(d.req.enc);
    return modal_cancel;
}

class DgnShow : public TownFixture, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        town_kit = GetParam();
        TownFixture::SetUp();
        dgn_walk_hooks_t& h = dgn_walk_hooks();
        // The first discovery pause is drawn: the skill's icon and bar over the marker.
        h.pause = [this](int32_t) {
            if (dgn_ani_skl() != 0 && !paused_) {
                paused_ = true;
                frame(dgn_scene());
                save("dgn_discovery");
            }
        };
        h.best_skill = [](int32_t) { return 100; };
        h.fight = [](const enc_spec_t&, const btl_map_req_t&) { return 2; };
        h.attempt = [](const skl_req_t&) { return 0; };
        keep_frame_ = token_frame_hook();
        token_frame_hook() = &count_slide_frame;
        slide_frames = 0;
    }
    void TearDown() override
    {
        token_frame_hook() = keep_frame_;
        tip_hide();
        dgn_walk_hooks() = dgn_walk_hooks_t{};
        loc_id = 0;
        loc_lyr = 0;
        loc_pt = pt_none;
        site_set_current(nullptr);
        TownFixture::TearDown();
    }
    void frame(dgn_scene_t& d)
    {
        d.refresh_hover();
        clear_screen(0xFF000000);
        d.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    void save(const std::string& name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + std::to_string(GetParam().w) + ".png");
    }
    // Moves the mouse over a cell's centre (the window is scaled to the logical screen).
    void hover_cell(const dgn_scene_t& d, pt_t c)
    {
        const rect_t r = d.view.cell_rect(c);
        const sz_t scr = ui_screen_size();
        mouse_to((r.x + r.w / 2) * kit_size.w / scr.w, (r.y + r.h / 2) * kit_size.h / scr.h);
    }
    // Enters the first layer of a seeded crypt (site level 0, two layers of 48 x 48).
    bool enter_crypt()
    {
        wsite_t* s = site_create({10, 10}, 5, 0, str_from_utf8("Old Crypt"));
        s->level = 0;
        s->dgn_cfg = {2, 48, 48};
        fix_loc_id = s->id;
        fix_loc_seed = 777;
        show_ground_scene_t::activate();
        return enter_dungeon(*s, 0, pt_none);
    }
    token_frame_fn keep_frame_ = nullptr;
    bool paused_ = false;
};

TEST_P(DgnShow, ASeededLayer)
{
    ASSERT_TRUE(enter_crypt());
    dgn_scene_t& d = dgn_scene();
    ASSERT_EQ(current_scene(), &d);
    EXPECT_EQ(d.kind, 3);
    EXPECT_EQ(d.view.tile, 32);
    EXPECT_EQ(loc_lyr, 1);
    const pt_t entry = loc_pt;
    dgn_map_t& m = dgn_cur_map();
    ASSERT_NE(m.room_at(entry), nullptr);
    EXPECT_TRUE(m.room_at(entry)->kind & dgn_entry);
    // The party stands in the middle of the view.
    const rect_t at = d.view.cell_rect(entry);
    EXPECT_NEAR(at.x, d.view.scr.x + d.view.view_w / 2, 32);
    EXPECT_NEAR(at.y, d.view.scr.y + d.view.view_h / 2, 32);
    // A walk that brings the party up just under the status marks hanging below the header
    // scrolls the view back, so the rooms next to it stay clickable below the marks.
    {
        ASSERT_NE(d.status_lbl, nullptr);
        ASSERT_TRUE(d.status_lbl->shown());
        const rect_t marks = d.status_lbl->rect();
        const int32_t below = marks.y + marks.h;
        loc_pt = {m.width() / 2, m.height() / 2};  // a cell the view can scroll to either way
        d.centre_on_party();
        d.view.scroll_y_to(d.view.scroll_y + (d.view.cell_rect(loc_pt).y - (below + d.view.tile)));
        ASSERT_EQ(d.view.cell_rect(loc_pt).y, below + d.view.tile) << "the party is placed one tile under the marks";
        d.keep_party_in_view();
        EXPECT_GE(d.view.cell_rect(loc_pt).y, below + 2 * d.view.tile);
        loc_pt = entry;
        d.centre_on_party();
    }

    // Show a room in each state, a found chest and an identified trap.
    int shown = 0;
    for (dgn_room_t& r : m.rooms) {
        if ((r.kind & dgn_room) && !(r.state & dgs_explored)) {
            const uint32_t looks[] = {dgs_revealed | dgs_noticed, dgs_revealed | dgs_unknown, dgs_revealed};
            r.state = looks[shown++ % 3];
        } else if ((r.kind & dgn_chest) && !(r.state & dgs_revealed)) {
            r.state = dgs_revealed | dgs_noticed;
        } else if ((r.kind & dgn_trap) && !(r.state & dgs_revealed)) {
            r.state = dgs_revealed | dgs_noticed | dgs_trap_known;
        }
    }
    hover_cell(d, entry);
    frame(d);
    Str tip;
    ASSERT_TRUE(d.cell_tip(tip));
    EXPECT_NE(u8(tip).find("Entrance"), std::string::npos) << u8(tip);
    save("dgn_layer");

    // The tooltip of the nearest room with monsters noticed, asked as the frame asks it, beside the
    // room.
    const dgn_room_t* seen = nullptr;
    for (const dgn_room_t& r : m.rooms)
        if ((r.kind & dgn_room) && (r.state & dgs_noticed) &&
            (!seen || pt_sq_dist({r.area.x, r.area.y}, entry) < pt_sq_dist({seen->area.x, seen->area.y}, entry)))
            seen = &r;
    ASSERT_NE(seen, nullptr);
    hover_cell(d, {seen->area.x, seen->area.y});
    frame(d);
    tip_info_t& rec = tip_record();
    tip_reset(rec);
    d.on_cmd(ui_msg_t{UI_TIP_REQ}, d.main_wnd);
    const std::string text = u8(rec.own_text);
    EXPECT_NE(text.find("<hr>"), std::string::npos) << text;
    // A key inside a tag is a link's tooltip; only a shown one is raw.
    EXPECT_EQ(std::regex_replace(text, std::regex("<[^>]*>"), "").find("s_"), std::string::npos) << "a raw key: " << text;
    // Placed at the room's drawn rectangle on the screen, beside it.
    const rect_t room_px{d.view.col_to_x(seen->area.x), d.view.row_to_y(seen->area.y), seen->area.w * 32,
                         seen->area.h * 32};
    EXPECT_EQ(rec.rect, room_px);
    EXPECT_EQ(rec.mode, 2);
    tip_show(rec);
    ASSERT_TRUE(tip_visible());
    wnd_tree().draw_tree(&tip_wnd());
    save("dgn_tip");
    tip_hide();

    // A click on a revealed room nearby walks the token there.
    const dgn_room_t* target = nullptr;
    for (const dgn_room_t& r : m.rooms)
        if ((r.kind & dgn_room) && !(r.kind & dgn_entry) && (r.state & dgs_revealed) &&
            (!target || pt_sq_dist({r.area.x, r.area.y}, entry) < pt_sq_dist({target->area.x, target->area.y}, entry)))
            target = &r;
    ASSERT_NE(target, nullptr);
    const pt_t goal{target->area.x, target->area.y};
    hover_cell(d, goal);
    frame(d);
    press();
    release();
    EXPECT_NE(loc_pt, entry) << "the token moved";
    EXPECT_GT(slide_frames, 0) << "it slid there";
    frame(d);
    save("dgn_walked");

    // Back to the entry, and out through it.
    dgn_walk_to(entry);
    ASSERT_EQ(loc_pt, entry);
    hover_cell(d, entry);
    frame(d);
    press();
    release();
    EXPECT_EQ(scene_kind, 1);
    EXPECT_EQ(loc_lyr, 0);
    fix_loc_id = 0;
}

// The game's own discovery pause: frames run for its second while the skill's bar fills, and the
// bar is gone after it.
TEST_P(DgnShow, TheDiscoveryPauseRunsASecondOfFramesWhileItsBarFills)
{
    const hook_state_guard_t hooks;
    wsite_t* s = site_create({10, 10}, 5, 0, str_from_utf8("Crypt"));
    s->level = 2;
    s->dgn_mon = dgn_cfg_t{2, 14, 5};
    site_set_current(s);
    loc_id = s->id;
    loc_lyr = 1;
    const std::vector<std::string> rows = {"AA--BB", "AA..BB"};
    dgn_from_rows(dgn_cur_map(), rows, {{'B', dgn_monsters}});
    loc_pt = {0, 0};
    dgn_cur_map().reveal_room_at(loc_pt);
    dgn_walk_hooks().pause = nullptr;
    const int32_t keep = show_skl_anis;
    show_skl_anis = 1;
    std::vector<std::pair<int32_t, int32_t>> seen;  // skill shown, bar percent, per frame
    app_hooks().layout = [&seen] {
        if (dgn_ani_skl() != 0)
            seen.push_back({dgn_ani_skl(), dgn_ani_pct()});
    };
    const uint32_t start = tick_count();
    dgn_walk_to({4, 0});
    show_skl_anis = keep;
    EXPECT_GE(tick_count() - start, 1000u) << "the spotting pause lasts a second";
    ASSERT_GE(seen.size(), 2u) << "frames ran during the pause";
    for (const auto& f : seen)
        EXPECT_EQ(f.first, dgn_skl_spot);
    EXPECT_LT(seen.front().second, 50);
    EXPECT_GE(seen.back().second, 90);
    EXPECT_EQ(dgn_ani_skl(), 0);
    EXPECT_EQ(dgn_ani_pct(), 0);
}

// The game's own attempt: a trap on the way opens the attempt window on the trap; closed
// without a try, the walk stops before the trap, which stays unknown.
TEST_P(DgnShow, ATrapOnTheWayOpensTheAttemptWindow)
{
    const hook_state_guard_t hooks;
    wsite_t* s = site_create({10, 10}, 5, 0, str_from_utf8("Crypt"));
    s->level = 2;
    site_set_current(s);
    loc_id = s->id;
    loc_lyr = 1;
    const std::vector<std::string> rows = {"AA-t-BB", "AA...BB"};
    dgn_from_rows(dgn_cur_map(), rows);
    loc_pt = {0, 0};
    dgn_cur_map().reveal_room_at(loc_pt);
    dgn_walk_hooks().attempt = nullptr;
    skl_op_modal_hook() = &close_attempt;
    opened.clear();
    const int32_t stop = stop_on_trap_found;
    stop_on_trap_found = 0;  // the trap is tried, not only noticed
    dgn_walk_to({5, 0});
    stop_on_trap_found = stop;
    ASSERT_EQ(opened, (std::vector<int32_t>{fid::menc_trap_spot}));
    EXPECT_NE(loc_pt, (pt_t{5, 0})) << "the walk stops at the trap";
    EXPECT_EQ(dgn_cur_map().room_at({3, 0})->state & (dgs_trap_known | dgs_disarmed), 0u);
}

// The dungeon menu's grid option outlines every cell of the view over the rooms.
TEST_P(DgnShow, TheGridOptionOutlinesTheCells)
{
    ASSERT_TRUE(enter_crypt());
    dgn_scene_t& d = dgn_scene();
    const int32_t keep = show_dgn_grid;
    // A cell's top left corner down and left of the party, inside the map.
    const pt_t cell{std::max(loc_pt.x - 5, 0), std::min(loc_pt.y + 5, dgn_cur_map().height() - 1)};
    const rect_t lc = d.view.cell_rect(cell);
    // Its pixels: the window may be smaller than the logical screen; one pixel in, as the outline
    // may fall between two physical pixels.
    const sz_t scr = ui_screen_size();
    const rect_t c{lc.x * kit_size.w / scr.w, lc.y * kit_size.h / scr.h, lc.w * kit_size.w / scr.w, lc.h * kit_size.h / scr.h};
    // The row of pixels along the cell's top edge, across the screen.
    auto edge_row = [&] {
        std::vector<uint32_t> v;
        for (int32_t x = 0; x < kit_size.w; ++x)
            v.push_back(pixel(x, c.y));
        return v;
    };
    auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int32_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    show_dgn_grid = 0;
    hover_cell(d, loc_pt);
    for (int i = 0; i < 3; ++i)
        frame(d);
    const std::vector<uint32_t> plain = edge_row();
    show_dgn_grid = 1;
    frame(d);
    save("dgn_grid");
    const std::vector<uint32_t> grid = edge_row();
    show_dgn_grid = 0;
    frame(d);
    const std::vector<uint32_t> again = edge_row();
    EXPECT_LT(differing(plain, again), 16) << "the frame itself is steady";
    EXPECT_GT(differing(plain, grid), 200) << "the outlines along the cells' edges";
    show_dgn_grid = keep;
    fix_loc_id = 0;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DgnShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace dgn_scene_show_test
