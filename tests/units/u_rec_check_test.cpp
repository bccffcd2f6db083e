// The rule records a saved character names: a character without any class is a missing class
// record (its first class 0); an empty later class of a pair and a monster's unit type are checked
// as any class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/utf.h"
#include "rules/cls.h"
#include "units/record/u_unit.h"
#include "units/save/u_rec_check.h"

namespace {

using URecCheck = LuaTest;

TEST_F(URecCheck, AFirstClassOfZeroIsAMissingRecordALaterOneIsNot)
{
    ASSERT_TRUE(run("clss2 = { [1] = { k = 'w' }, [2] = { k = 'p' } }\nu_tps = { [5] = { k = 'beast' } }"));
    const struct {
        const char* name;
        int32_t cls;
        std::vector<int32_t> clss;  // class/level pairs ({} single-class)
        const char* said;           // "" when the records stand
    } rows[] = {
        {"single class 0", 0, {}, "has class 0 with no record in \"clss2\""},
        {"first class of a pair 0", 1, {0, 2, 1, 3}, "has class 0 with no record in \"clss2\""},
        {"an empty second class", 1, {1, 3, 0, 0}, ""},
        {"an empty third class", 1, {1, 3, 2, 1, 0, 0}, ""},
        {"a class the data has", 2, {}, ""},
        {"a class the data lacks", 7, {}, "has class 7 with no record in \"clss2\""},
        {"a monster of a unit type the data has", cls_u_tp_base + 5, {}, ""},
        {"a monster of a unit type the data lacks", cls_u_tp_base + 6, {}, "no record in \"u_tps\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        u.id = 1001;
        u.name = Str(u"Aldra");
        u.cls = r.cls;
        u.clss = r.clss;
        const std::string why = utf8_from_wcs(u_rec_problem(u, Str(u"units/1001.txt")).view());
        if (*r.said == 0) {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_NE(why.find(r.said), std::string::npos) << why;
        EXPECT_NE(why.find("the character Aldra (id 1001, file units/1001.txt)"), std::string::npos) << why;
    }
}

}  // namespace
