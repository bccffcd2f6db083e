// Link opener: handler order, what reaches the desktop's opener and what is refused; stopwatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/link_open.h"
#include "base/utf.h"
#include "platform/shell.h"
#include "support/temp_program_dir.h"

namespace {

namespace fs = std::filesystem;

// Every test has its own program folder (with a "saves" folder and a file) and a fake opener.
class LinkOpenTest : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        link_handlers_clear();
        prog.write("saves/save_1/ver.txt", "49");
        prog.write("ombrath", "#!/bin/sh\n");
        plat::set_shell_runner([this](const std::string& program, const std::vector<std::string>& args) {
            opened.push_back(program + " " + (args.empty() ? "" : args[0]));
            return runner_ok;
        });
    }
    void TearDown() override
    {
        plat::set_shell_runner({});
        link_handlers_clear();
    }
    // The program folder's resolved path, as the opener receives folders.
    std::string root() const { return fs::canonical(prog.path()).string(); }

    std::vector<std::string> opened;  // "program target" per start of the opener
    bool runner_ok = true;            // what the fake opener reports
};

TEST_F(LinkOpenTest, LaterHandlerIsAskedFirstAndTheTakerDecides)
{
    std::vector<std::string> asked;
    add_link_handler([&](const Str& t, bool& r) {
        asked.push_back("first");
        r = true;
        return t.view().starts_with(u"hlp:");
    });
    add_link_handler([&](const Str& t, bool& r) {
        asked.push_back("second");
        EXPECT_FALSE(r);  // cleared before each handler
        r = true;
        return t.view().starts_with(u"hlp:race");
    });
    EXPECT_TRUE(open_link(u"hlp:race_1"));
    EXPECT_EQ(asked, (std::vector<std::string>{"second"}));
    asked.clear();
    EXPECT_TRUE(open_link(u"hlp:cls_1"));
    EXPECT_EQ(asked, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(opened.empty());  // a taken link never reaches the desktop

    // A handler that takes the link but reports failure: false, and still no opener.
    add_link_handler([](const Str& t, bool&) { return t.view().starts_with(u"x:"); });
    EXPECT_FALSE(open_link(u"x:nothing"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinkOpenTest, WebAddressesAndProgramFoldersReachTheOpener)
{
    struct case_t {
        const char* target;  // the link
        std::string want;    // what xdg-open gets ("@" stands for the program folder)
    } const cases[] = {
        {"https://example.org/wiki/Ogre_(monster)?a=1&b=2#top", "https://example.org/wiki/Ogre_(monster)?a=1&b=2#top"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"./saves", "@/saves"},
        {".\\saves\\save_1", "@/saves/save_1"},
        {"./", "@"},
        {"@/saves/save_1/", "@/saves/save_1"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.target);
        std::string target = c.target;
        if (target[0] == '@')
            target = prog.path().string() + target.substr(1);
        std::string want = c.want[0] == '@' ? root() + c.want.substr(1) : c.want;
        opened.clear();
        EXPECT_TRUE(open_link(str_from_utf8(target.c_str())));
        EXPECT_EQ(opened, (std::vector<std::string>{"xdg-open " + want}));
    }
}

TEST_F(LinkOpenTest, UnsafeOrForeignTargetsAreRefused)
{
    fs::create_symlink("/", prog.path() / "saves" / "escape");
    const std::string overlong = "https://example.org/" + std::string(3000, 'a');
    const char* const cases[] = {
        "file:///etc/passwd", "FILE:saves", "javascript:alert(1)", "mailto:someone@example.org", "C:\\Windows",
        "https://", "https://example.org/$(id)", "https://example.org/`id`", "http://example.org/a;reboot",
        "https://example.org/a b", "https://example.org/a\nb", "https://example.org/a|b", "https://example.org/\"",
        "https://example.org/caf\xC3\xA9",  // non-ASCII must arrive percent-encoded
        "/bin/sh", "./ombrath", "/tmp", "./..", "./saves/../..", "./saves/escape", "./saves/escape/etc",
        "./missing", "saves/$(reboot)", "./saves/a;b", "-version", overlong.c_str(),
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        Str t = str_from_utf8(c);
        EXPECT_FALSE(link_os_target(t).has_value());
        EXPECT_FALSE(open_link(t));
        EXPECT_FALSE(shell_open(t));
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(open_link(nullptr));
    EXPECT_FALSE(open_link(u""));
}

TEST_F(LinkOpenTest, OverlongTargetIsRefusedBeforeAnyHandler)
{
    bool asked = false;
    add_link_handler([&](const Str&, bool& r) { return asked = r = true; });
    Str t(std::u16string(link_max_len + 1, u'a'));
    EXPECT_FALSE(open_link(t));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(open_link(Str(std::u16string(link_max_len, u'a'))));
    EXPECT_TRUE(asked);
}

TEST_F(LinkOpenTest, OpenerThatCannotStartIsReported)
{
    runner_ok = false;
    EXPECT_FALSE(open_link(u"https://example.org"));
    EXPECT_EQ(opened.size(), 1u);
}

// A millisecond source that the test moves by hand.
uint32_t fake_now = 0;
uint32_t fake_clock() { return fake_now; }

TEST(Stopwatch, NestedWaitsKeepTheirOwnStartAcrossAWrap)
{
    fake_now = 0xFFFFFFF0u;
    stopwatch_t outer(fake_clock);
    EXPECT_EQ(outer.ms(), 0xFFFFFFF0u);  // before its start: from tick 0
    outer.start();
    fake_now += 0x10;  // wraps to 0
    stopwatch_t inner(fake_clock);
    inner.start();
    fake_now += 500;
    EXPECT_EQ(inner.ms(), 500u);
    EXPECT_EQ(outer.ms(), 516u);
}

}  // namespace
