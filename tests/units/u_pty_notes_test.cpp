// Tests of the party marker's rectangles by scene kind and of the notices placed at a unit.
#include "units/party/u_pty_notes.h"

#include <gtest/gtest.h>

#include "app/ani.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "u_pty_fixture.h"

namespace {

// Fixture that puts back the two globals the tests change, the scene kind and the marker hooks.
class PtyNotesTest : public PtyTest {
protected:
    void TearDown() override
    {
        scene_kind = kind_keep_;
        marker_hooks() = marker_keep_;
        PtyTest::TearDown();
    }
    // These initialisers run when the fixture is built, before the test body, so they catch the
    // values as they were and no SetUp is needed.
    int32_t kind_keep_ = scene_kind;
    marker_hooks_t marker_keep_ = marker_hooks();
};

// Rectangle text for failure messages.
std::string rect_text(const rect_t& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

TEST_F(PtyNotesTest, TheMarkerIsAskedOfMapScenesOnly)
{
    // The kind is coded into x, so a row passes only if the current scene's kind was handed to the
    // hook: kind 2 gives 200. For kinds 0, 4 and 8 the fallback must appear although the hook is
    // set.
    marker_hooks().pty_rect = [](int32_t kind) { return rect_t{100 * kind, 200, 64, 48}; };
    const struct {
        int32_t kind;
        bool map;
        rect_t r;
    } rows[] = {
        {1, true, {100, 200, 64, 48}}, {2, true, {200, 200, 64, 48}}, {3, true, {300, 200, 64, 48}},
        {4, false, {0, 0, 64, 64}},    {8, false, {0, 0, 64, 64}},    {0, false, {0, 0, 64, 64}},
    };
    for (const auto& r : rows) {
        scene_kind = r.kind;
        EXPECT_EQ(is_map_scene(), r.map) << "kind " << r.kind;
        EXPECT_EQ(rect_text(cur_pty_rect()), rect_text(r.r)) << "kind " << r.kind;
    }
    marker_hooks().pty_rect = nullptr;
    scene_kind = 1;
    EXPECT_EQ(rect_text(cur_pty_rect()), "0,0 64x64") << "no marker yet";
}

TEST_F(PtyNotesTest, SquaresStandOnTopOfTheMarker)
{
    marker_hooks().pty_rect = [](int32_t) { return rect_t{100, 200, 64, 64}; };
    scene_kind = 1;
    // The square is centred on the marker and its bottom edge touches the marker's top: x = 100 +
    // (64 - 32) / 2 = 116, y = 200 - 32 = 168.
    EXPECT_EQ(rect_text(pty_rect_sq(32)), "116,168 32x32");
    EXPECT_EQ(rect_text(pty_rect_sq(65)), "100,135 65x65") << "-1 / 2 truncates towards zero";
    EXPECT_EQ(rect_text(pty_rect_sq(66)), "99,134 66x66");
}

TEST_F(PtyNotesTest, SpokenLinesNameTheSpeaker)
{
    unit_t u;
    u.name = S("Ann");
    unit_say(Str(), u, 0xFF112233, 17, 0);
    EXPECT_TRUE(log.empty()) << "an empty text says nothing";
    unit_say(S("Hello"), u, 0xFF112233, 17, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "<c=#ff112233>Ann" + u8(pm_col) + "Hello</c>");
    // A floating text is logged without the speaker's name, unlike a spoken line.
    unit_float_text(S("Ouch"), u, 0xFF445566, 17, 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "<c=#ff445566>Ouch</c>");
}

TEST_F(PtyNotesTest, ObjectTextsFloatOverTheObjectOnLocalMapsOnly)
{
    // The local-map object is the map code's; the hook only looks at its address.
    const int stand_in = 0;
    const loc_obj_t& obj = *reinterpret_cast<const loc_obj_t*>(&stand_in);
    const loc_obj_t* asked = nullptr;
    marker_hooks().obj_rect = [&](const loc_obj_t& o) {
        asked = &o;
        return rect_t{101, 200, 64, 48};
    };
    // On kind 2 the text stands at the top centre of the object's rectangle: 101 + 64 / 2 = 133, y
    // 200. The other kinds use the fallback rectangle 0,0 64x64, hence 32,0.
    const struct {
        int32_t kind;
        pt_t at;
    } rows[] = {{2, {133, 200}}, {1, {32, 0}}, {3, {32, 0}}, {0, {32, 0}}};
    for (const auto& r : rows) {
        // Emptied for each row, so that the last added animation and the single log line belong to
        // this row.
        ani_mgr().clear();
        log.clear();
        scene_kind = r.kind;
        obj_float_text(S("Opened"), obj, 0xFF445566, 17, 0x40);
        const auto* a = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
        ASSERT_NE(a, nullptr) << "kind " << r.kind;
        EXPECT_EQ(a->pt.x, r.at.x) << "kind " << r.kind;
        EXPECT_EQ(a->pt.y, r.at.y) << "kind " << r.kind;
        // Masked to the two bits of interest: the caller's 0x40 must survive next to the layer
        // bit, and other flags may vary.
        EXPECT_EQ(a->flags & (float_text_layer | 0x40), float_text_layer | 0x40) << "kind " << r.kind;
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "<c=#ff445566>Opened</c>");
    }
    EXPECT_EQ(asked, &obj);
    ani_mgr().clear();
}

}  // namespace
