// The resolver's small text builders: a key's title and body, a record beside its big picture, and
// the safe element of a text list.
#include "base/text_build.h"
#include "base/text_rec.h"
#include "lua_test_util.h"

namespace {

// Checks the markup built from Lua globals and from a filled record, then the bounds rule of a
// list accessor. The fixture tests define their globals with run before asking for a text; the
// last test needs no Lua state.
class TextBuildTest : public LuaTest {};

TEST_F(TextBuildTest, KeyTitleBodyJoinsWhatTheRecordHas)
{
    ASSERT_TRUE(run(R"lua(
        tb_both = "Gold"  tb_both_d = "Coins of the realm."
        tb_name = "Bare"
        tb_desc = { d = "Only a body." }
    )lua"));
    // One row per shape of key: a string with its _d text gets a heading, a name or a body alone
    // stays bare, and an undefined key gives an empty text.
    const struct {
        const char* key;
        std::u16string_view want;
    } rows[] = {
        {"tb_both", u"<h3 c=#ffeecc88>Gold</h3>Coins of the realm."},
        {"tb_name", u"Bare"},
        {"tb_desc", u"Only a body."},
        {"tb_none", u""},
    };
    for (const auto& r : rows) EXPECT_EQ(mk_key_title_body(r.key).view(), r.want) << r.key;
    text_t rec;
    rec.n = Str(u"Elf");
    rec.d = Str(u"Long-lived.");
    EXPECT_EQ(mk_rec_big_icon_block(rec, Str(u"ico/race_2_b")).view(),
              u"<m><dy=-64><ico96=ico/race_2_b uh>\n<dy=8><h3 c=#ffeecc88>Elf</h3>Long-lived.</m>");
}

TEST(TextBuild, StrVecAtGivesTheSharedEmptyTextOutsideTheList)
{
    const std::vector<Str> v = {Str(u"a"), Str(u"b")};
    const std::vector<Str> none;
    EXPECT_EQ(str_vec_at(v, 0).view(), u"a");
    EXPECT_EQ(str_vec_at(v, 1).view(), u"b");
    // Kept as a reference because the checks below compare addresses, not just emptiness.
    const Str& empty = str_vec_at(v, -1);
    EXPECT_TRUE(empty.empty());
    // Cut to 32 bits, 1 << 40 and INT64_MIN both become 0 and would return "a", so they catch an
    // index narrowed before the bounds check.
    for (int64_t i : {int64_t(2), int64_t(-1), int64_t(1) << 40, INT64_MIN}) EXPECT_EQ(&str_vec_at(v, i), &empty) << i;
    for (int64_t i : {0, 1, -1}) EXPECT_EQ(&str_vec_at(none, i), &empty) << i;
}

}  // namespace
