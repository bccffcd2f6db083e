// The scripts' game commands: bit masks, what each queues, the lists they split, the party
// changes, and scripts that pass the wrong values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/lua_cmds.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "story/story_cmds.h"
#include "units/u_pty_fixture.h"

namespace {

// A queued record, in a form that compares and prints.
struct cmd_row_t {
    int32_t code, a, b;
    std::string s1, s2;
    // Comparing every field is what lets EXPECT_EQ match whole vectors of records, so a wrong
    // count, order or value fails alike.
    bool operator==(const cmd_row_t&) const = default;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of cmd_row_t.
// Only the code prints in hex; std::dec switches back before a and b.
void PrintTo(const cmd_row_t& c, std::ostream* os)
{
    *os << std::hex << "{0x" << c.code << std::dec << " a=" << c.a << " b=" << c.b << " s1='" << c.s1 << "' s2='"
        << c.s2 << "'}";
}
using cmds = std::vector<cmd_row_t>;

class StoryCmdsTest : public PtyTest {
protected:
    void SetUp() override
    {
        PtyTest::SetUp();
        lua_reg_game_cmds();
        // The qualified call runs the base class's open(), bypassing one that sc_t may declare
        // itself.
        sc.lua_ex_t::open();
        game_cmds_register(sc);
        // The queue outlives a single test, and a leftover record would turn up in the first
        // queued() here.
        game_cmd_queue_clear();
        old_sink = debug_sink_set([this](std::u16string_view t) { out.emplace_back(t); });
    }
    void TearDown() override
    {
        // The installed sink captures this fixture and appends to its out, so it must be gone
        // before the fixture is destroyed.
        debug_sink_set(std::move(old_sink));
        sc.close();
        game_cmd_queue_clear();
        PtyTest::TearDown();
    }
    // Runs a chunk; its first result as text ("nil" without one), "error" when it raised.
    std::string run(const std::string& src)
    {
        const int top = lua_gettop(sc.L);
        // A chunk that does not compile counts as "error" too. Asking for exactly one result makes
        // Lua pad with nil, so a command that returns nothing reads as "nil".
        if (luaL_loadbuffer(sc.L, src.data(), src.size(), "=t") != 0 || !sc.pcall(0, 1)) {
            lua_settop(sc.L, top);
            return "error";
        }
        // Booleans and nil are sorted out first because lua_tostring gives a null pointer for
        // them. It does so for tables and functions as well, so a chunk run here should return a
        // boolean, nil, number or string.
        std::string r = lua_isboolean(sc.L, -1) ? (lua_toboolean(sc.L, -1) ? "true" : "false")
                        : lua_isnil(sc.L, -1)   ? "nil"
                                                : lua_tostring(sc.L, -1);
        // The text was copied into r beforehand: Lua's pointer is only good while the value stays
        // on the stack.
        lua_settop(sc.L, top);
        return r;
    }
    // Takes every queued record.
    static cmds queued()
    {
        // Taking records empties the queue, so each call sees just what was queued since the one
        // before.
        cmds out;
        while (auto c = game_cmd_take(false)) out.push_back({c->code, c->a, c->b, std::string(c->s1.view()), u8(c->s2)});
        return out;
    }

    sc_t& sc = script_context();
    std::vector<std::u16string> out;  // developer output
    debug_sink_t old_sink;
};

TEST_F(StoryCmdsTest, BitMasksNeverRaiseAndComputeIn32Bits)
{
    // bm_has wants every bit of the mask and bm_any at least one: 4 & 6 is 4, so has(4, 6) fails
    // and any(4, 6) holds. An empty mask is thus always had and never met. Unusable arguments
    // count as 0, and 2^32 + 1 wraps to 1, which with 2 gives 3.
    const struct {
        const char* src;
        const char* want;
    } rows[] = {
        {"return bm_has(5, 0)", "true"},
        {"return bm_any(5, 0)", "false"},
        {"return bm_del(7, 2)", "5"},
        {"return bm_add()", "0"},
        {"return bm_has(6, 2)", "true"},
        {"return bm_has(4, 6)", "false"},
        {"return bm_any(4, 6)", "true"},
        {"return bm_add(1, 8)", "9"},
        {"return bm_has()", "true"},
        {"return bm_add('x', {})", "0"},
        {"return bm_add('12', nil)", "12"},
        {"return bm_add(2^32 + 1, 2)", "3"},
        {"return bm_del(-1, 1)", "-2"},
    };
    for (const auto& r : rows) EXPECT_EQ(run(r.src), r.want) << r.src;
    EXPECT_TRUE(queued().empty());
}

TEST_F(StoryCmdsTest, EachCommandQueuesItsRecord)
{
    // Items go out as one unsplit text with 31 or 12 in a; quests go out one record per piece with
    // that number in b. A lone comma makes two empty pieces, an empty text still makes one.
    const struct {
        const char* src;
        cmds want;
    } rows[] = {
        {"start_tlk('hedra_road')", {{0xB00B, 0, 0, "hedra_road", ""}}},
        {"show_full_scrn_text('caf\\195\\169')", {{0xB014, 0, 0, "", "café"}}},
        {"add_itms('w_sash_cord') add_itms('x,2')", {{0xB011, 31, 0, "w_sash_cord", ""}, {0xB011, 31, 0, "x,2", ""}}},
        {"add_itms_s('caf\\195\\169')", {{0xB011, 12, 0, "café", ""}}},
        // Unknown quest keys are posted as id 0; pieces are split at every comma and never trimmed.
        {"add_qsts('a, b')", {{0xB00C, 0, 31, "", ""}, {0xB00C, 0, 31, "", ""}}},
        {"add_qsts_s(',')", {{0xB00C, 0, 12, "", ""}, {0xB00C, 0, 12, "", ""}}},
        {"add_qsts_s('')", {{0xB00C, 0, 12, "", ""}}},
        {"add_pcs('')", {{0xB006, 0, 0, "", ""}}},
        {"rmv_pcs('nobody,')", {{0xB006, 0, 0, "", ""}}},
        {"reserve_companions()", {{0xB006, 0, 0, "", ""}}},
        {"restore_companions()", {{0xB006, 0, 0, "", ""}}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(run(r.src), "nil") << r.src;
        EXPECT_EQ(queued(), r.want) << r.src;
    }
}

TEST_F(StoryCmdsTest, WrongArgumentsRaiseInTheScriptAndQueueNothing)
{
    // A number is a string to the library's check: it names quest "5", unknown, so id 0.
    EXPECT_EQ(run("add_qsts(5)"), "nil");
    EXPECT_EQ(queued(), (cmds{{0xB00C, 0, 31, "", ""}}));
    for (const char* src : {"start_tlk(nil)", "start_tlk()", "add_itms({})", "add_itms_s(true)", "add_qsts({})",
                            "add_pcs()", "rmv_pcs(print)", "show_full_scrn_text()"}) {
        // A chunk that got past the command would yield "1", so "error" shows the raise stopped it
        // there.
        EXPECT_EQ(run(std::string(src) + " return 1"), "error") << src;
        EXPECT_TRUE(queued().empty()) << src;
    }
    // The script that raised goes on being usable.
    EXPECT_EQ(run("return bm_add(1, 2)"), "3");
}

TEST_F(StoryCmdsTest, LogWritesItsTextsAndOneLineBreak)
{
    run("log(nil)");
    // Nil is written as an empty text, and the line break reaches the sink as a separate piece.
    EXPECT_EQ(out, (std::vector<std::u16string>{u"", u"\n"}));
    out.clear();
    run("log0('one ') log('two')");
    EXPECT_EQ(out, (std::vector<std::u16string>{u"one ", u"two", u"\n"}));
}

TEST_F(StoryCmdsTest, PartyChangesJoinAndLeaveByExactKeyWithOneNotice)
{
    add_member(1001, 1, 5);
    for (auto [id, key] : {std::pair{4001, "hedra"}, std::pair{4002, "corwin"}}) {
        auto u = std::make_unique<unit_t>();
        u->id = id;
        u->k = StrA(std::string_view(key));
        npc_add(std::move(u));
    }
    EXPECT_EQ(run("add_pcs('hedra,nobody, corwin')"), "nil");
    // " corwin" is not "corwin": pieces keep their blanks.
    EXPECT_EQ(member_ids(plyr_pty(), false), (std::vector<int32_t>{1001, 4001}));
    // Three pieces were named and one joined, yet the command posts a single notice.
    EXPECT_EQ(queued(), (cmds{{0xB006, 0, 0, "", ""}}));
    EXPECT_EQ(log.size(), 1u) << "the roster's own line of the one who joined";
    // "hedr" is only a prefix of a member's key and removes nobody; "hedra" leaves. Two commands,
    // hence two notices below.
    EXPECT_EQ(run("add_pcs('corwin') rmv_pcs('hedr,hedra')"), "nil");
    EXPECT_EQ(member_ids(plyr_pty(), false), (std::vector<int32_t>{1001, 4002}));
    EXPECT_NE(npc_by_key("hedra"), nullptr);
    EXPECT_EQ(queued(), (cmds{{0xB006, 0, 0, "", ""}, {0xB006, 0, 0, "", ""}}));

    // Reserving takes the companion out but leaves 1001 in place, and keeps the id in rsv_pcs for
    // restoring, which empties that list again.
    run("reserve_companions()");
    EXPECT_EQ(member_ids(plyr_pty(), false), (std::vector<int32_t>{1001}));
    EXPECT_EQ(plyr_pty().rsv_pcs, (std::vector<int32_t>{4002}));
    run("restore_companions()");
    EXPECT_EQ(member_ids(plyr_pty(), false), (std::vector<int32_t>{1001, 4002}));
    EXPECT_TRUE(plyr_pty().rsv_pcs.empty());
}

}  // namespace
