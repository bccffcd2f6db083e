// The real executable, started headless from a copy of the program folder:
// it runs, quits on SIGTERM with exit code 0 and writes "config.ini" back;
// it exits with 1 when the platform cannot start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_program_dir.h"
#include "support/test_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Hang guard: how long a wait for the game goes on before the test gives up;
// far above any start-up or exit, even under sanitizers, so only a hang meets it.
constexpr auto k_hang_guard = 120s;

// Running game: a child process of the copied executable.
class game_process_t {
public:
    // Starts the executable with extra environment entries ("NAME=value"); its standard output
    // goes to out and its standard error to err when they are given.
    game_process_t(const fs::path& exe, const std::vector<std::string>& extra_env, const fs::path& out = {},
                   const fs::path& err = {})
    {
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            bool replaced = false;
            for (const std::string& x : extra_env)
                replaced |= s.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
            if (!replaced)
                env_text.push_back(s);
        }
        env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
        std::vector<char*> envp;
        for (std::string& s : env_text)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string path = exe.string();
        char* argv[] = {path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string out_path = out.string();
        if (!out.empty())
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string err_path = err.string();
        if (!err.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~game_process_t()
    {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // True once SDL has taken over SIGTERM (it then turns the signal into its quit event).
    bool handles_sigterm() const
    {
        std::ifstream st("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(st, line))
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return false;
    }
    bool running()
    {
        if (done_)
            return false;
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            done_ = true;
            status_ = st;
        }
        return !done_;
    }
    void signal(int sig) const { kill(pid_, sig); }
    // Waits for the exit; the exit code, or -1 on a timeout or a death by signal.
    int wait_exit(std::chrono::milliseconds limit)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        if (!done_ || !WIFEXITED(status_))
            return -1;
        return WEXITSTATUS(status_);
    }

private:
    pid_t pid_ = -1;     // child process
    bool done_ = false;  // reaped
    int status_ = 0;     // wait status once reaped
};

// UTF-16LE bytes of an ASCII text.
std::string utf16le(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Smoke test: a fresh copy of the bundled program folder with a windowed config.
class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::path src = test_env::bundled_program_dir();
        ASSERT_TRUE(fs::is_regular_file(src / "ombrath")) << "build the ombrath target first";
        for (const fs::directory_entry& e : fs::directory_iterator(src)) {
            std::string name = e.path().filename().string();
            if (name != "config.ini" && name != "saves")
                fs::copy(e.path(), prog.path() / name, fs::copy_options::recursive);
        }
        prog.write("config.ini", "[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\n");
    }
    fs::path exe() const { return prog.path() / "ombrath"; }

    // Start stop: a way to spoil the program folder and the lines standard error must then hold.
    struct stop_row {
        const char* what;                                  // the spoiling, for the trace
        std::function<void(temp_program_dir_t&)> spoil;  // applied to a fresh copy
        std::vector<std::string> said;                     // lines standard error must hold
    };
    // Expect stops: each row's start ends with exit code 2, nothing on standard output, its lines
    // and the closing line on standard error, and the settings still written back.
    void expect_stops(const std::vector<stop_row>& rows)
    {
        const fs::path pristine = prog.path().string() + "-pristine";
        fs::copy(prog.path(), pristine, fs::copy_options::recursive);
        for (const stop_row& r : rows) {
            SCOPED_TRACE(r.what);
            fs::remove_all(prog.path());
            fs::copy(pristine, prog.path(), fs::copy_options::recursive);
            r.spoil(prog);
            game_process_t game(exe(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, prog.path() / "out.txt",
                                prog.path() / "err.txt");
            ASSERT_TRUE(game.started());
            EXPECT_EQ(game.wait_exit(k_hang_guard), 2);
            EXPECT_EQ(prog.read("out.txt"), "") << "messages go to standard error";
            const std::string err = prog.read("err.txt");
            for (const std::string& line : r.said)
                EXPECT_NE(err.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << err.substr(0, 4000);
            EXPECT_NE(err.find("The game cannot start."), std::string::npos);
            EXPECT_NE(prog.read("config.ini").find(utf16le("windowed_size=1350x848")), std::string::npos)
                << "the settings are still written back";
        }
        fs::remove_all(pristine);
    }

    temp_program_dir_t prog;  // the copied program folder
};

TEST_F(SmokeTest, RunsHeadlessAndQuitsCleanlyOnSigterm)
{
    game_process_t game(exe(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started());
    auto limit = std::chrono::steady_clock::now() + k_hang_guard;
    while (game.running() && !game.handles_sigterm() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(game.running()) << "the game ended before it was asked to";
    ASSERT_TRUE(game.handles_sigterm()) << "SDL never started";
    std::this_thread::sleep_for(500ms);  // a few dozen frames
    ASSERT_TRUE(game.running());
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait_exit(k_hang_guard), 0);

    std::string cfg = prog.read("config.ini");
    ASSERT_GE(cfg.size(), 2u);
    EXPECT_EQ(cfg.substr(0, 2), "\xFF\xFE") << "written back as UTF-16LE";
    EXPECT_NE(cfg.find(utf16le("[Main]")), std::string::npos);
    EXPECT_NE(cfg.find(utf16le("windowed_size=1350x848")), std::string::npos);
    EXPECT_NE(cfg.find(utf16le("cfg_ver=10")), std::string::npos);
    // Every integer setting goes back, the late ones too; the last-used records exist from the start.
    EXPECT_NE(cfg.find(utf16le("bus_cfg=1041296638")), std::string::npos);
    EXPECT_NE(cfg.find(utf16le("tuts_on=1")), std::string::npos);
    EXPECT_EQ(prog.read("saves/save_cfg.txt").substr(0, 7), "ver=1\r\n");
}

TEST_F(SmokeTest, SigtermEndsAStartWhoseMainScriptNeverEnds)
{
    prog.write("text/main.lua", "while true do end\n");
    game_process_t game(exe(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, prog.path() / "out.txt",
                        prog.path() / "err.txt");
    ASSERT_TRUE(game.started());
    auto limit = std::chrono::steady_clock::now() + 30s;
    while (game.running() && !game.handles_sigterm() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(game.handles_sigterm()) << "SDL never started";
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait_exit(60s), 0);
    // The script ended because of the quit, not because it ran into the instruction limit.
    std::string err = prog.read("err.txt");
    EXPECT_NE(err.find("main.lua was stopped: the program is quitting"), std::string::npos) << err;
    std::string cfg = prog.read("config.ini");
    EXPECT_NE(cfg.find(utf16le("windowed_size=1350x848")), std::string::npos);
}

TEST_F(SmokeTest, ExitsWithOneWhenThePlatformCannotStart)
{
    game_process_t game(exe(), {"SDL_VIDEODRIVER=nosuch", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait_exit(k_hang_guard), 1);
}

// Missing fonts or game data stop the start with a message naming what is missing and where.
TEST_F(SmokeTest, MissingFontsOrTextStopTheStartWithAMessage)
{
    expect_stops({
        {"fonts folder gone", [](temp_program_dir_t& p) { fs::remove_all(p.path() / "fonts"); },
         {"Font missing: the regular font was looked for as fonts/en_r.ttf/.otf, fonts/en.ttf/.otf in " +
              fs::path(prog.path()).string() + "/",
          "Font missing: the console font was looked for as fonts/c.fon"}},
        {"the three font files empty",
         [](temp_program_dir_t& p) {
             for (const char* f : {"en_r.ttf", "en_b.ttf", "c.fon"})
                 std::ofstream(p.path() / "fonts" / f, std::ios::trunc);
         },
         {"Font unusable: " + fs::path(prog.path() / "fonts/en_b.ttf").string() + " (the bold font) is empty or no font file"}},
        {"text folder gone", [](temp_program_dir_t& p) { fs::remove_all(p.path() / "text"); },
         {"Game data missing: the folder \"text\" was not found in " + fs::path(prog.path()).string() + "/"}},
        {"main script gone", [](temp_program_dir_t& p) { fs::remove(p.path() / "text/main.lua"); },
         {"Game data missing: \"main.lua\" was not found in " + fs::path(prog.path()).string() + "/text/"}},
    });
}

TEST_F(SmokeTest, AFailingDataScriptStopsTheStartNamingFileAndLine)
{
    const std::string text = prog.path().string() + "/text/";
    expect_stops({
        {"error half way through pwrs.lua",
         [](temp_program_dir_t& p) {
             std::string src = p.read("text/en/pwrs.lua");
             size_t at = 0;
             for (int line = 1; line < 200; ++line)
                 at = src.find('\n', at) + 1;
             p.write("text/en/pwrs.lua", src.insert(at, "error('broken on purpose')\n"));
         },
         {"Game data broken: " + text + "en/pwrs.lua:200: broken on purpose"}},
        {"error without a place", [](temp_program_dir_t& p) { p.write("text/en/races.lua", "\n\nerror({})\n"); },
         {"Game data broken: " + text + "en/races.lua:3: table: "}},
        {"syntax error in a translation",
         [](temp_program_dir_t& p) {
             p.write("config.ini", p.read("config.ini") + "lang=fr\r\n");
             p.write("text/fr/menus.lua", "x = {\n");
         },
         {"Game data broken: " + text + "fr/menus.lua:2: unexpected symbol"}},
        {"main.lua fails", [](temp_program_dir_t& p) { p.write("text/main.lua", "local a = 1\nerror('no rules')\n"); },
         {"Game data broken: ", "main.lua:2: no rules"}},
    });
}

// Scripts that run whole but leave the game without its classes, skills, monsters, items or powers
// stop the start as a failing script does, naming the file and what is wrong.
TEST_F(SmokeTest, AnEmptyOrWrongRuleTableStopsTheStartNamingItsFile)
{
    const std::string text = prog.path().string() + "/text/";
    auto append = [](const char* file, const char* line) {
        return [=](temp_program_dir_t& p) { p.write(file, p.read(file) + "\n" + line + "\n"); };
    };
    expect_stops({
        {"skills emptied", append("text/en/skls.lua", "skls = {}"),
         {"Game data broken: " + text + "en/skls.lua: \"skls\" holds no record: no skills"}},
        {"monsters emptied", append("text/en/mons.lua", "mons = {}"),
         {"Game data broken: " + text + "en/mons.lua: \"mons\" holds no record: no monsters"}},
        {"classes a number", append("text/en/clss.lua", "clss2 = 42"),
         {"Game data broken: " + text + "en/clss.lua: \"clss2\" is a number, not a table: no classes"}},
        {"powers and item texts gone",
         [&](temp_program_dir_t& p) {
             append("text/en/pwrs.lua", "pwrs2 = nil")(p);
             append("text/en/itm_texts.lua", "items = { [250] = { n = 'past the built-in ids' } }")(p);
         },
         {"Game data broken: " + text + "en/pwrs.lua: \"pwrs2\" is missing: no powers",
          "Game data broken: " + text + "en/itm_texts.lua: \"items\" holds no record: no item names"}},
    });
}

// Tables that keep records but lose ones the rules key on stop the start, naming the table, the
// ids and the table's file.
TEST_F(SmokeTest, ARuleTableWithoutARecordTheRulesNeedStopsTheStart)
{
    const std::string text = prog.path().string() + "/text/";
    auto append = [](const char* file, const char* line) {
        return [=](temp_program_dir_t& p) { p.write(file, p.read(file) + "\n" + line + "\n"); };
    };
    expect_stops({
        // The recipes' file puts its materials back into the emptied table afterwards.
        {"item templates emptied", append("text/en/itms.lua", "itms = {}"),
         {"Game data broken: " + text +
          "en/itms.lua: \"itms\" has no record 9110 (m_surgeon_kit), 9120 (m_lock_roll), 9122 (m_bent_wires), "
          "9124 (m_lockpicks), which the rules need"}},
        {"skills cut to one record", append("text/en/skls.lua", "skls = { [1] = skls[1] }"),
         {"Game data broken: " + text + "en/skls.lua: \"skls\" has no record ", " more, which the rules need"}},
        {"monsters cut to one record", append("text/en/mons.lua", "mons = { [1] = mons[1] }"),
         {"Game data broken: " + text + "en/mons.lua: \"mons\" has no record 8 (mon_goblin_sneak), which the rules need"}},
    });
}

// Records left without a field start the game, each said with its table, id and file.
TEST_F(SmokeTest, EmptiedRecordsAreSaidAndTheGameStarts)
{
    prog.write("text/en/clss.lua", prog.read("text/en/clss.lua") + "\nfor k in pairs(clss2) do clss2[k] = {} end\n");
    // The start trace marks the first frame: the start-up check let the game through.
    game_process_t game(exe(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "OMBRATH_START_TRACE=1"},
                        prog.path() / "out.txt", prog.path() / "err.txt");
    ASSERT_TRUE(game.started());
    auto limit = std::chrono::steady_clock::now() + k_hang_guard;
    while (game.running() && prog.read("err.txt").find("start first frame") == std::string::npos &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(game.running()) << "the game stopped:\n" << prog.read("err.txt").substr(0, 4000);
    ASSERT_NE(prog.read("err.txt").find("start first frame"), std::string::npos) << "no first frame came";
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait_exit(k_hang_guard), 0);
    const std::string err = prog.read("err.txt");
    const std::string file = prog.path().string() + "/text/en/clss.lua: ";
    EXPECT_NE(err.find(file + "\"clss2\" record 1 is empty: it plays with every field at its default"), std::string::npos)
        << err.substr(0, 4000);
    EXPECT_EQ(err.find("The game cannot start."), std::string::npos);
}

TEST_F(SmokeTest, AMessageRepeatedAMillionTimesIsCutToACount)
{
    prog.write("text/en/pwrs.lua", prog.read("text/en/pwrs.lua") + "\nfor i = 1, 1000000 do pwrs2[-i] = true end\n");
    game_process_t game(exe(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, prog.path() / "out.txt",
                        prog.path() / "err.txt");
    ASSERT_TRUE(game.started());
    // The count comes once the loaders are through, before the menu.
    auto limit = std::chrono::steady_clock::now() + k_hang_guard;
    while (game.running() && prog.read("err.txt").find(" more like: ") == std::string::npos &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(50ms);
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait_exit(k_hang_guard), 0);
    EXPECT_EQ(prog.read("out.txt"), "");
    const std::string err = prog.read("err.txt");
    // Twenty of the million lines, then one line with the count of the rest.
    size_t lines = 0;
    for (size_t at = err.find("pwrs2[-"); at != std::string::npos; at = err.find("pwrs2[-", at + 1))
        ++lines;
    EXPECT_EQ(lines, 21u) << err.substr(0, 4000);
    EXPECT_NE(err.find("... and 999980 more like: pwrs2[-"), std::string::npos) << err.substr(0, 4000);
}

}  // namespace
