// The tooltip resolver's text-key family: each presentation ending over a small set of texts, ids
// it leaves alone, and a key without a text shown as itself with one note per key.
#include <gtest/gtest.h>

#include <string>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "sheets/tip_resolve.h"

namespace {


class TipResolveTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run("s_cfg = 'Settings' s_cfg_d = 'Change them.' s_cfg_b = 'Short.'"
                        " s_lone = 'Alone'"
                        " rec_t = { k = 'rec_t', n = 'Record', d = 'Its text.' }"));
    }
    std::string resolve(const char16_t* id, const char16_t* before = u"unchanged")
    {
        Str out(std::u16string_view{before});
        tip_resolve(Str(std::u16string_view{id}), out);
        return u8(out);
    }
};

TEST_F(TipResolveTest, TextKeyEndings)
{
    const struct {
        const char16_t* id;
        const char* want;
    } rows[] = {
        {u"$s_cfg", "Settings"},
        {u"$s_cfg_n", "Settings"},
        {u"$s_cfg_nd", "<h3 c=#ffeecc88>Settings</h3>Change them."},
        {u"$s_cfg_nb", "<h3 c=#ffeecc88>Settings</h3>Short."},
        {u"$s_cfg_nm", "<h3 c=#ffeecc88>Settings</h3>Change them."},
        {u"$s_cfg_td", "<m c=ty f=+2>Settings</m>\n\nChange them."},
        {u"$s_cfg_n0", "<h3 c=#ffeecc88>Settings</h3>"},
        {u"$s_cfg_in0", "<h3 c=#ffeecc88><ico24=ico/cfg la=b> Settings</h3>"},
        {u"$s_cfg_ind", "<h3 c=#ffeecc88><ico24=ico/cfg la=b> Settings</h3>Change them."},
        {u"$s_cfg_d", "Change them."},
        // The record's brief: without a "b" text, its description.
        {u"$s_cfg_b", "Change them."},
        {u"$rec_t_nd", "<h3 c=#ffeecc88>Record</h3>Its text."},
        {u"$rec_t_d", "Its text."},
        // A title alone: the tip is the title; the icon forms want both.
        {u"$s_lone_nd", "Alone"},
        {u"$s_lone_ind", ""},
        // The key ends at a blank or '>', or is quoted whole.
        {u"$s_cfg_nd more", "<h3 c=#ffeecc88>Settings</h3>Change them."},
        {u"$\"s_cfg\"", "Settings"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(u8(Str(std::u16string_view{r.id})));
        EXPECT_EQ(resolve(r.id), r.want);
    }
}

TEST_F(TipResolveTest, OtherTextsAndFamiliesStayAsTheyWere)
{
    debug_capture_t cap;
    for (const char16_t* id : {u"plain words", u"@pwr_x", u"$", u""})
        EXPECT_EQ(resolve(id), "unchanged") << u8(Str(std::u16string_view{id}));
    // An object id that names nothing alive leaves nothing, never the address.
    EXPECT_EQ(resolve(u"&itm:0x1"), "");
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
}

TEST_F(TipResolveTest, MissingTextShowsItsKeyAndIsNotedOnce)
{
    debug_capture_t cap;
    EXPECT_EQ(resolve(u"$s_gone_nd"), "s_gone");
    EXPECT_EQ(resolve(u"$s_gone"), "s_gone");
    // A title without the description that the "_nd" form promises.
    EXPECT_EQ(resolve(u"$s_lone_nd"), "Alone");
    EXPECT_EQ(resolve(u"$s_lone_nd"), "Alone");
    ASSERT_EQ(cap.lines.size(), 2u) << cap.all();
    EXPECT_EQ(cap.lines[0], u"text missing: s_gone");
    EXPECT_EQ(cap.lines[1], u"text missing: s_lone_d");
}

TEST_F(TipResolveTest, HookResolvesTheRecordsOwnTextElseTheWindows)
{
    tip_info_t rec;
    rec.own_text = Str(u"$s_cfg");
    tip_hook(rec);
    EXPECT_EQ(u8(rec.own_text), "Settings");
    const Str window_tip(u"$s_cfg_d");
    tip_info_t borrowed;
    borrowed.text = &window_tip;
    tip_hook(borrowed);
    EXPECT_EQ(u8(borrowed.own_text), "Change them.");
    EXPECT_EQ(u8(window_tip), "$s_cfg_d") << "the window keeps its id";
    // Resolved in place: the note names the key, not what the text became.
    debug_capture_t cap;
    tip_info_t lone;
    lone.own_text = Str(u"$s_lone_nd");
    tip_hook(lone);
    EXPECT_EQ(u8(lone.own_text), "Alone");
    ASSERT_EQ(cap.lines.size(), 1u) << cap.all();
    EXPECT_EQ(cap.lines[0], u"text missing: s_lone_d");
}

}  // namespace
