// The file object and whole-file readers and writers: exact bytes per encoding, reading back,
// byte-order marks, bad input and atomic replacement.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/str_test_util.h"
#include "platform/fs.h"
#include "support/temp_program_dir.h"

namespace {

using namespace std::string_literals;

// u16: a Str's text as a standard string for comparisons.
std::u16string u16(const Str& s) { return std::u16string(s.view()); }

// lines_of: the texts of a vector of Str.
std::vector<std::u16string> lines_of(const std::vector<Str>& v) {
    std::vector<std::u16string> r;
    for (const Str& s : v) r.push_back(u16(s));
    return r;
}

// file_size_limit_t: lowers the largest file this process may write, to stand in for a full disk.
class file_size_limit_t {
public:
    explicit file_size_limit_t(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead of killing us
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~file_size_limit_t() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};                  // limit to restore
    sighandler_t old_handler_{};    // SIGXFSZ handler to restore
};

using IoFiles = TempProgramDirTest;

// One encoding and the exact bytes it writes for the text u"a\nb\u00e9".
struct enc_case_t {
    int32_t enc;              // fe_* encoding
    std::string bytes;        // expected file contents
    int32_t read_flags;       // flags that read the file back
};

TEST_F(IoFiles, EachEncodingWritesExactBytesAndReadsBack) {
    const Str text(u"a\nb\u00e9");
    const enc_case_t cases[] = {
        {fe_narrow, "a\r\nb\xE9"s, fo_text},
        {fe_utf16_bom, "\xFF\xFE" "a\0\r\0\n\0b\0\xE9\0"s, fo_text | fo_unicode},
        {fe_utf8_bom, "\xEF\xBB\xBF" "a\r\nb\xC3\xA9"s, fo_text | fo_unicode},
        {fe_utf16, "a\0\r\0\n\0b\0\xE9\0"s, fo_text | fo_utf16le},
        {fe_utf8, "a\r\nb\xC3\xA9"s, fo_text | fo_bytes_utf8},
    };
    for (const enc_case_t& c : cases) {
        SCOPED_TRACE(c.enc);
        ASSERT_TRUE(file_write_text(text, prog.file("t.txt"), c.enc));
        EXPECT_EQ(prog.read("t.txt"), c.bytes);
        Str back(u"junk");
        ASSERT_TRUE(file_read_text(back, prog.file("t.txt"), c.read_flags));
        EXPECT_EQ(u16(back), u"a\nb\u00e9");
    }
    EXPECT_FALSE(file_write_text(text, prog.file("t.txt"), 5)) << "unknown encodings write nothing";
}

TEST_F(IoFiles, DocumentedExamplesOfEncodings) {
    const Str text(u"a\nb");
    ASSERT_TRUE(file_write_text(text, prog.file("4.txt"), fe_utf8));
    EXPECT_EQ(prog.read("4.txt"), "a\r\nb");
    ASSERT_TRUE(file_write_text(text, prog.file("3.txt"), fe_utf16));
    EXPECT_EQ(prog.read("3.txt"), "a\0\r\0\n\0b\0"s);
    ASSERT_TRUE(file_write_text(text, prog.file("1.txt"), fe_utf16_bom));
    EXPECT_EQ(prog.read("1.txt"), "\xFF\xFE" "a\0\r\0\n\0b\0"s);
}

TEST_F(IoFiles, NarrowEncodingKeepsCharactersAbove255) {
    // One byte per character cannot hold them: the file becomes marked UTF-8 and reads back the same.
    const Str text(u"name=\u0416\u4e2d \U0001F600\nx=\u00ff");
    ASSERT_TRUE(file_write_text(text, prog.file("w.txt"), fe_narrow));
    EXPECT_EQ(prog.read("w.txt").substr(0, 3), "\xEF\xBB\xBF");
    Str back;
    ASSERT_TRUE(file_read_text(back, prog.file("w.txt"), fo_text));
    EXPECT_EQ(u16(back), u16(text));
    std::vector<Str> lines;
    ASSERT_TRUE(file_read_lines(lines, prog.file("w.txt"), fo_text | fo_bytes_utf8));
    EXPECT_EQ(lines_of(lines), (std::vector<std::u16string>{u"name=\u0416\u4e2d \U0001F600", u"x=\u00ff"}));
}

TEST_F(IoFiles, ByteOrderMarkDecidesTheEncoding) {
    struct mark_case_t {
        std::string bytes;         // file contents
        bool opens;                // whether the UNICODE text mode opens it
        std::u16string text;       // what it reads as
    };
    const mark_case_t cases[] = {
        {"\xFF\xFE" "h\0i\0\r\0\n\0"s, true, u"hi\n"},
        {"\xEF\xBB\xBF" "h\xC3\xA9\r\n", true, u"h\u00e9\n"},
        {"h\xE9\r\n", true, u"h\u00e9\n"},  // no mark: one byte per character
        {"\xFE\xFF\0h\0i"s, false, u""},    // big-endian mark refused
        {"\xFF\xFE" "h\0i\0"s, true, u"hi"},
        {"\xFF\xFE" "h\0i\0!"s, true, u"hi"},  // odd byte count: the dangling byte is dropped
        {"\xEF\xBB\xBF" "a\xF0\x9F\x98\x80" "b\xC3", true, u"a\U0001F600b\uFFFD"},
        {"\xEF\xBB\xBF" "a\xC3" "b\xFF", true, u"a\uFFFDb\uFFFD"},
        {"", true, u""},
    };
    for (const mark_case_t& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        prog.write("m.txt", c.bytes);
        Str back(u"junk");
        EXPECT_EQ(file_read_text(back, prog.file("m.txt"), fo_text | fo_unicode), c.opens);
        EXPECT_EQ(u16(back), c.text);
    }
}

TEST_F(IoFiles, BadInputFailsSoftly) {
    Str text(u"junk");
    EXPECT_FALSE(file_read_text(text, prog.file("missing.txt"), fo_text));
    EXPECT_TRUE(text.empty());
    std::vector<Str> lines{Str(u"kept")};
    EXPECT_FALSE(file_read_lines(lines, prog.file("missing.txt"), fo_text));
    EXPECT_EQ(lines.size(), 1u);
    Str first(u"kept");
    EXPECT_FALSE(file_read_first_line(prog.file("missing.txt"), first, fo_text));
    EXPECT_EQ(u16(first), u"kept");
    EXPECT_FALSE(file_read_all(prog.file("missing.txt")).has_value());
    EXPECT_FALSE(file_read_text(text, prog.dir(), fo_text)) << "a folder is not a file";

    // Random bytes in every read mode: some text, no crash.
    std::mt19937 gen(7);
    std::string noise(100000, '\0');
    for (char& c : noise) c = static_cast<char>(gen());
    prog.write("noise.bin", noise);
    for (int32_t flags : {fo_text, fo_text | fo_unicode, fo_text | fo_utf8, fo_text | fo_utf16le, fo_text | fo_bytes_utf8,
                          fo_binary, fo_text | fo_bytes_utf8 | fo_clean}) {
        SCOPED_TRACE(flags);
        EXPECT_TRUE(file_read_text(text, prog.file("noise.bin"), flags));
        std::vector<Str> v;
        EXPECT_TRUE(file_read_lines(v, prog.file("noise.bin"), flags));
    }

    // A 10 MB line arrives whole.
    std::string big(10 * 1024 * 1024, 'x');
    prog.write("big.txt", big + "\r\nend");
    std::vector<Str> v;
    ASSERT_TRUE(file_read_lines(v, prog.file("big.txt"), fo_text | fo_bytes_utf8));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].len(), 10 * 1024 * 1024);
    EXPECT_EQ(u16(v[1]), u"end");
}

// A named pipe where a file is expected is never opened: every reader and the copy fail at once
// instead of waiting for a writer. A helper writes to the pipe whenever someone opens it, so a
// reader that did open it would get bytes and the test would see them, not hang.
TEST_F(IoFiles, ANamedPipeIsNeverOpened) {
    const std::string pipe = (prog.path() / "desc.txt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            const int fd = ::open(pipe.c_str(), O_WRONLY);
            if (fd < 0) return;
            const ssize_t n = ::write(fd, "x", 1);
            (void)n;
            ::close(fd);
        }
    });
    Str text;
    EXPECT_FALSE(file_read_text(text, prog.file("desc.txt"), fo_text | fo_bytes_utf8));
    EXPECT_FALSE(file_read_text(text, prog.file("desc.txt"), fo_text | fo_unicode));
    std::vector<Str> lines;
    EXPECT_FALSE(file_read_lines(lines, prog.file("desc.txt"), fo_text));
    EXPECT_FALSE(file_read_first_line(prog.file("desc.txt"), text, fo_text | fo_bytes_utf8));
    EXPECT_FALSE(file_read_all(prog.file("desc.txt")).has_value());
    EXPECT_FALSE(plat::fs_copy_file(pipe, (prog.path() / "copy.txt").string(), true));
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "copy.txt"));
    EXPECT_TRUE(plat::fs_is_special(pipe));
    EXPECT_FALSE(plat::fs_is_special((prog.path()).string()));
    // The helper is let go: one reader opens the pipe, without waiting, and the helper ends.
    stop = true;
    const int release = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close(release);
}

TEST_F(IoFiles, LineReaders) {
    prog.write("l.txt", "  alpha  \r\n// note\r\n\r\nbeta\r\n");
    std::vector<Str> lines{Str(u"  first  ")};
    ASSERT_TRUE(file_read_lines(lines, prog.file("l.txt"), fo_clean | fo_bytes_utf8 | fo_text));
    EXPECT_EQ(lines_of(lines), (std::vector<std::u16string>{u"first", u"alpha", u"beta"}));

    lines.clear();
    ASSERT_TRUE(file_read_lines(lines, prog.file("l.txt"), fo_text));
    EXPECT_EQ(lines_of(lines), (std::vector<std::u16string>{u"  alpha  ", u"// note", u"", u"beta"}));

    prog.write("utf8.txt", "x\xC3\xA9\r\ny\r\n");
    Str text;
    ASSERT_TRUE(file_read_text(text, prog.file("utf8.txt"), fo_text | fo_bytes_utf8));
    EXPECT_EQ(u16(text), u"x\u00e9\ny\n");

    Str first;
    prog.write("empty.txt", "");
    EXPECT_FALSE(file_read_first_line(prog.file("empty.txt"), first, fo_text));
    EXPECT_FALSE(file_read_first_line(prog.file("empty.txt"), first, fo_text | fo_bytes_utf8));
    ASSERT_TRUE(file_read_first_line(prog.file("l.txt"), first, fo_text | fo_clean));
    EXPECT_EQ(u16(first), u"alpha");
    ASSERT_TRUE(file_read_first_line(prog.file("utf8.txt"), first, fo_text | fo_bytes_utf8));
    EXPECT_EQ(u16(first), u"x\u00e9");

    prog.write("split.txt", "a\n\nb\n\n\n");
    std::vector<Str> parts{Str(u"old")};
    ASSERT_TRUE(file_read_split(prog.file("split.txt"), parts, fo_text));
    EXPECT_EQ(lines_of(parts), (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_FALSE(file_read_split(prog.file("missing"), parts, fo_text));
}

TEST_F(IoFiles, StreamPrimitives) {
    prog.write("s.bin", "abcdef\0ghi\0"s);
    CQvFile f(prog.file("s.bin"), fo_binary);
    ASSERT_TRUE(f.is_open());
    EXPECT_EQ(f.size, 11);
    EXPECT_STREQ(f.peek_str(), "abcdef");
    EXPECT_EQ(f.tell(), 0) << "peek_str leaves the position";
    char buf[8] = "zzzzzzz";
    EXPECT_EQ(f.read_str(buf, 4), 4);
    EXPECT_STREQ(buf, "abc") << "the n-th byte is overwritten by the terminator";
    EXPECT_EQ(f.skip_str(), 3);  // "ef\0"
    EXPECT_EQ(f.read_str(buf, 8), 4);
    EXPECT_STREQ(buf, "ghi");
    EXPECT_EQ(f.read_str(buf, 8), 0);
    EXPECT_EQ(f.read_str(nullptr, 8), 0);
    EXPECT_EQ(f.skip_str(), 0);

    CQvFile missing(prog.file("none"), fo_binary);
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.size, -1);
    EXPECT_EQ(missing.read(buf, 1, 1), 0u);
}

TEST_F(IoFiles, StreamTextLayer) {
    {
        CQvFile w(prog.file("w.txt"), fo_write | fo_create | fo_truncate | fo_text | fo_unicode);
        ASSERT_TRUE(w.is_open());
        EXPECT_TRUE(w.put_wcs(u"k=\U0001F600\n"));
        EXPECT_EQ(w.wprintf(u"%s=%d\n", u"n", 42), 5);
    }
    EXPECT_EQ(prog.read("w.txt"), "\xFF\xFE" "k\0=\0\x3D\xD8\x00\xDE\r\0\n\0n\0=\0" "4\0" "2\0\r\0\n\0"s);

    CQvFile r(prog.file("w.txt"), fo_text | fo_unicode);
    ASSERT_TRUE(r.is_open());
    Str line;
    EXPECT_EQ(file_read_line(r, line, 8192), 4);
    EXPECT_EQ(u16(line), u"k=\U0001F600");
    int32_t n = 0;
    Str key;
    EXPECT_EQ(r.wscanf(u"n=%d", &n), 1);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(file_read_line(r, line, 8192), -1);

    // A narrow stream refuses a character it cannot hold.
    CQvFile nw(prog.file("n.txt"), fo_write | fo_create | fo_truncate | fo_text);
    EXPECT_FALSE(nw.put_wcs(u"\u4e2d"));
    EXPECT_TRUE(nw.put_str("ok\n"));
    nw.close();
    EXPECT_EQ(prog.read("n.txt"), "ok\r\n");

    // Lines longer than the buffer arrive in pieces.
    prog.write("long.txt", "abcdefgh\n");
    CQvFile lr(prog.file("long.txt"), fo_text);
    EXPECT_EQ(file_read_line(lr, line, 4), 3);
    EXPECT_EQ(u16(line), u"abc");
    Str rest;
    EXPECT_TRUE(file_read_chars(lr, rest, 100));
    EXPECT_EQ(u16(rest), u"defgh\n");
}

TEST(IoModes, OpenFlagsGiveTheRunTimeModes) {
    const std::pair<int32_t, const char*> cases[] = {
        {0x14301, "wt, ccs=UNICODE"}, {0x14000, "rt, ccs=UNICODE"}, {0x8000, "rb"},
        {0x4301, "wt"},              {0x44301, "wt, ccs=UTF-8"},  {0x0002, "r+t"},
        {0x0100, "a+t"},             {0x0101, "at"},             {0x0300, "w+t"},
        {0x0001, "rt"},              {0x60004000, "rt"},         {0x20000, "rt, ccs=UTF-16LE"},
        {0x70000, "rt, ccs=UNICODE"}, {0x60000, "rt, ccs=UTF-8"},
    };
    for (auto& [flags, mode] : cases) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(file_open_mode(flags), mode);
    }
}

TEST_F(IoFiles, AppendModeWritesTheMarkOnlyToANewFile) {
    const int32_t append = fo_create | fo_write | fo_text | fo_unicode;
    CQvFile(prog.file("a.txt"), append).put_wcs(u"x");
    CQvFile(prog.file("a.txt"), append).put_wcs(u"y");
    EXPECT_EQ(prog.read("a.txt"), "\xFF\xFE" "x\0y\0"s);
}

TEST_F(IoFiles, FailedWriteLeavesTheOldFileIntact) {
    prog.write("save.txt", "old contents");
    {
        // A crash in the middle of writing: the new version never becomes visible.
        atomic_file_t f(prog.file("save.txt"));
        ASSERT_TRUE(f.ok());
        f.write("half of the new");
    }
    EXPECT_EQ(prog.read("save.txt"), "old contents");
    {
        // A full disk: the write fails part-way and the old file stays.
        file_size_limit_t limit(64);
        EXPECT_FALSE(file_write_text(Str(std::u16string(1000, u'n')), prog.file("save.txt"), fe_narrow));
    }
    EXPECT_EQ(prog.read("save.txt"), "old contents");
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(prog.path())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"save.txt"}) << "no temporary file is left behind";

    EXPECT_TRUE(file_write_bytes(prog.file("save.txt"), "new", 3));
    EXPECT_EQ(prog.read("save.txt"), "new");
    EXPECT_FALSE(file_write_bytes(prog.file("no/folder/x.bin"), "x", 1));
    auto bytes = file_read_all(prog.file("save.txt"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
}

// The files of a set in a slot folder, each failing in turn: its open, its write, a real full disk,
// a folder in the way. A set with one file not written is never committed, so the slot never holds
// new files beside the old content of the one that failed; the layer goes on with the next file.
TEST_F(IoFiles, AFileOfASetThatCannotBeWrittenFailsTheWholeSet) {
    const std::string big(4000, 'b');
    const auto old_slot = [&] {
        std::filesystem::remove_all(prog.path() / "slot");
        prog.write("slot/a.txt", "old a");
        prog.write("slot/b.txt", "old b");
        prog.write("slot/sub/c.txt", "old c");
    };
    const auto slot_as_it_was = [&] {
        std::vector<std::string> left;
        for (auto& e : std::filesystem::recursive_directory_iterator(prog.path() / "slot"))
            if (e.is_regular_file()) left.push_back(std::filesystem::relative(e.path(), prog.path() / "slot"));
        std::sort(left.begin(), left.end());
        return left == std::vector<std::string>{"a.txt", "b.txt", "sub/c.txt"} && prog.read("slot/a.txt") == "old a" &&
               prog.read("slot/b.txt") == "old b" && prog.read("slot/sub/c.txt") == "old c";
    };
    // The set's files as a save writes them; the writers' own results are not asked.
    const auto write_set = [&](const std::function<void()>& before_b) {
        file_set_t set(prog.file("slot/"));
        atomic_write_file(prog.file("slot/a.txt"), "new a");
        before_b();
        atomic_write_file(prog.file("slot/b.txt"), big);
        file_write_text(Str(u"new c"), prog.file("slot/sub/c.txt"), fe_narrow);
        return set.commit();
    };

    old_slot();
    ASSERT_TRUE(write_set([] {}));
    EXPECT_EQ(prog.read("slot/b.txt"), big) << "a whole set is committed";

    // Each open and write in turn (the three files, then the commit's own list of them): the set
    // keeps the first file that failed and why.
    const std::vector<std::string> failing = {"a.txt", "a.txt", "b.txt", "b.txt", "sub/c.txt", "sub/c.txt",
                                              "files.commit", "files.commit"};
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE("open or write " + std::to_string(n));
        ASSERT_LT(n, 20);
        old_slot();
        file_fault_fail_at(n);
        bool committed = false;
        std::string name, why;
        {
            file_set_t set(prog.file("slot/"));
            atomic_write_file(prog.file("slot/a.txt"), "new a");
            atomic_write_file(prog.file("slot/b.txt"), big);
            file_write_text(Str(u"new c"), prog.file("slot/sub/c.txt"), fe_narrow);
            committed = set.commit();
            name = u8(set.fail_name());
            why = u8(set.fail_why());
        }
        const bool hit = file_fault_fail_count() >= n;
        if (hit && size_t(n) <= failing.size()) {
            EXPECT_EQ(name, failing[size_t(n - 1)]);
            EXPECT_EQ(why, "no space left on the disk");
        }
        // The layer goes on: the next file outside the set is written.
        const bool next = atomic_write_file(prog.file("other.txt"), "next");
        file_fault_fail_at(0);
        if (!hit) break;
        EXPECT_FALSE(committed);
        EXPECT_TRUE(slot_as_it_was());
        EXPECT_TRUE(next);
    }
    EXPECT_EQ(n, 9) << "an open and a write of each of three files and of the commit's list";

    // A disk that fills while the second file is written.
    old_slot();
    {
        bool committed = true;
        {
            std::unique_ptr<file_size_limit_t> limit;
            committed = write_set([&] { limit = std::make_unique<file_size_limit_t>(1024); });
        }
        EXPECT_FALSE(committed);
        EXPECT_TRUE(slot_as_it_was());
    }
    // A file in the way of the sub-folder: its file cannot even be opened.
    old_slot();
    std::filesystem::remove_all(prog.path() / "slot/sub");
    prog.write("slot/sub", "in the way");
    EXPECT_FALSE(write_set([] {}));
    EXPECT_EQ(prog.read("slot/a.txt"), "old a");
    // A folder where a file goes: nothing is renamed (not the files before it either), and the set
    // says which and why.
    old_slot();
    std::filesystem::remove(prog.path() / "slot/b.txt");
    prog.write("slot/b.txt/inside.txt", "x");
    {
        file_set_t set(prog.file("slot/"));
        atomic_write_file(prog.file("slot/a.txt"), "new a");
        atomic_write_file(prog.file("slot/b.txt"), "new b");
        EXPECT_FALSE(set.commit());
        EXPECT_EQ(u8(set.fail_name()), "b.txt");
        EXPECT_EQ(u8(set.fail_why()), "a folder is in its place, not a file");
    }
    EXPECT_EQ(prog.read("slot/a.txt"), "old a");
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/files.commit"));

    // A file outside the set's folder is none of its business.
    old_slot();
    {
        file_set_t set(prog.file("slot/"));
        atomic_write_file(prog.file("slot/a.txt"), "new a");
        file_fault_fail_at(1);
        EXPECT_FALSE(atomic_write_file(prog.file("other.txt"), "x"));
        file_fault_fail_at(0);
        EXPECT_TRUE(set.commit());
    }
    EXPECT_EQ(prog.read("slot/a.txt"), "new a");
}

// A save's removals and what its writers clear in memory wait for the set: a set that fails keeps
// the files and runs nothing; a stop at any step, finished as a start finishes it, leaves the old
// files or the whole new set, removals included; the file written last wins over a removal.
TEST_F(IoFiles, ASetsRemovalsAndActionsWaitForItsCommit) {
    namespace fs = std::filesystem;
    const auto old_slot = [&] {
        fs::remove_all(prog.path() / "slot");
        prog.write("slot/a.txt", "old a");
        prog.write("slot/gone.txt", "old gone");
        prog.write("slot/dir/x.txt", "old x");
        prog.write("slot/back.txt", "old back");
    };
    const auto files = [&] {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(prog.path() / "slot"))
            if (e.is_regular_file())
                out.push_back(fs::relative(e.path(), prog.path() / "slot").generic_string() + "=" +
                              prog.read("slot/" + fs::relative(e.path(), prog.path() / "slot").generic_string()));
        std::sort(out.begin(), out.end());
        return out;
    };
    int cleared = 0;
    // The set as a save makes it: a file written, a file and a folder removed, a removal written
    // over again, a mark cleared once the set holds.
    const auto save = [&] {
        file_set_t set(prog.file("slot/"));
        atomic_write_file(prog.file("slot/a.txt"), "new a");
        file_set_remove(prog.file("slot/gone.txt"));
        file_set_remove(prog.file("slot/dir"), true);
        file_set_remove(prog.file("slot/back.txt"));
        atomic_write_file(prog.file("slot/back.txt"), "new back");
        file_set_after(prog.file("slot/"), [&] { ++cleared; });
        // Nothing is gone before the commit.
        EXPECT_TRUE(fs::exists(prog.path() / "slot/gone.txt"));
        EXPECT_TRUE(fs::exists(prog.path() / "slot/dir/x.txt"));
        EXPECT_EQ(cleared, 0);
        return set.commit();
    };
    old_slot();
    const std::vector<std::string> before = files();
    ASSERT_TRUE(save());
    const std::vector<std::string> after = files();
    EXPECT_EQ(after, (std::vector<std::string>{"a.txt=new a", "back.txt=new back"}));
    EXPECT_EQ(cleared, 1);

    // A set that fails removes nothing and clears nothing.
    old_slot();
    cleared = 0;
    file_fault_fail_at(1);
    EXPECT_FALSE(save());
    file_fault_fail_at(0);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(cleared, 0);

    // Stopped at each step, then finished: the old files or all the new ones.
    int olds = 0, news = 0, last = 0;
    for (int step = 1; step < 40 && !last; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        old_slot();
        file_fault_stop_at(step);
        save();
        if (file_fault_steps() < step)
            last = step;
        file_fault_stop_at(0);
        EXPECT_TRUE(file_set_finish(prog.file("slot/")));
        const std::vector<std::string> now = files();
        if (now == before)
            ++olds;
        else if (now == after)
            ++news;
        else
            ADD_FAILURE() << now.size() << " files, neither the old set nor the new one";
    }
    EXPECT_GT(last, 0);
    EXPECT_GE(news, 3) << "stops among the renames and removals";

    // Without a set, both happen at once.
    old_slot();
    cleared = 0;
    EXPECT_TRUE(file_set_remove(prog.file("slot/gone.txt")));
    file_set_after(prog.file("slot/"), [&] { ++cleared; });
    EXPECT_FALSE(fs::exists(prog.path() / "slot/gone.txt"));
    EXPECT_EQ(cleared, 1);
}

}  // namespace
