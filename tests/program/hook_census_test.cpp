// The hook census: the real start-up runs to the main menu, and every hook still empty there must
// be named in hook_census.txt with its reason ("seam": the empty default already calls the real
// service; "waits:<subsystem>": its service is not built yet; "norule": a rule reads it but none
// says what fills it). A listed hook that is now filled,
// or that no header declares any more, fails too, so the list shrinks as subsystems land. The
// hooks themselves are found in the headers at build time (tools/hook_census.awk).
// The same run checks the rules that reach the game only through the bind functions.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/hooks.h"
#include "base/utf.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "program/real_start.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

// Census line: one listed hook and its reason, with the line it came from.
struct census_line_t {
    std::string reason;  // "seam", "waits:<subsystem>" or "norule"
    int line = 0;        // line number in the list
    std::vector<std::string> empty_tests{};  // a seam's tests that leave it empty ("Suite.Name")
};

// Census list: the checked-in list of hooks allowed to be empty, by name. Bad lines are reported
// through the errors text.
std::map<std::string, census_line_t> read_census_list(const std::string& path, std::string& errors)
{
    std::map<std::string, census_line_t> out;
    std::ifstream in(path);
    if (!in) {
        errors += "cannot read " + path + "\n";
        return out;
    }
    // A seam may name the tests that replace it ("act_hooks.roll_mods seam ActRun, BtlLoop"), then
    // after "empty:" the tests that leave it empty and check what the game's own road does.
    static const std::regex form(
        R"(^([a-z0-9_]+(\.[a-z0-9_]+)?)\s+(seam|norule|waits:[a-z0-9_]+)(\s+[A-Za-z][A-Za-z0-9_./]*(\s*,\s*[A-Za-z][A-Za-z0-9_./]*)*)?(\s+empty:\s*([A-Za-z0-9_]+\.[A-Za-z0-9_]+(\s*,\s*[A-Za-z0-9_]+\.[A-Za-z0-9_]+)*))?\s*$)");
    static const std::regex test_name(R"([A-Za-z0-9_]+\.[A-Za-z0-9_]+)");
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (text.empty() || text[0] == '#')
            continue;
        std::smatch m;
        if (!std::regex_match(text, m, form)) {
            errors += "hook_census.txt:" + std::to_string(n) + ": not \"name seam [Tests]\", \"name waits:<subsystem>\" or \"name norule\": " + text + "\n";
            continue;
        }
        if ((m[4].matched || m[6].matched) && m[3].str() != "seam")
            errors += "hook_census.txt:" + std::to_string(n) + ": only a seam names the tests that replace it: " + text + "\n";
        census_line_t line{m[3].str(), n};
        const std::string empty = m[7].str();
        for (auto it = std::sregex_iterator(empty.begin(), empty.end(), test_name); it != std::sregex_iterator(); ++it)
            line.empty_tests.push_back(it->str());
        // Every subsystem is built: a hook that waited is filled by its service now.
        if (m[3].str().rfind("waits:", 0) == 0)
            errors += "hook_census.txt:" + std::to_string(n) + ": " + m[1].str() +
                      " still waits, but every subsystem is built: fill it in its folder's bind function, "
                      "or list it as seam or norule\n";
        if (!out.emplace(m[1].str(), std::move(line)).second)
            errors += "hook_census.txt:" + std::to_string(n) + ": listed twice: " + m[1].str() + "\n";
    }
    return out;
}

// What the list says against what the start-up left: one line per disagreement.
std::string census_faults(const std::vector<hook_member_t>& seen, const std::map<std::string, census_line_t>& listed)
{
    std::string out;
    std::set<std::string> names;
    for (const hook_member_t& h : seen) {
        names.insert(h.name);
        const auto it = listed.find(h.name);
        if (!h.filled && it == listed.end())
            out += h.name + " is empty in the real start-up: fill it in its folder's bind function, or list it "
                            "with its reason (seam, waits:<subsystem> or norule)\n";
        else if (h.filled && it != listed.end())
            out += h.name + " is filled now: take line " + std::to_string(it->second.line) + " out of the list\n";
    }
    for (const auto& [name, l] : listed)
        if (names.count(name) == 0)
            out += name + " (line " + std::to_string(l.line) + ") is no hook any more: take it out of the list\n";
    return out;
}

// What each hook's declaration says fills it against what the start-up and the list say: one line
// per hook whose comment has gone stale or names no filler.
std::string said_faults(const std::vector<hook_member_t>& seen, const std::map<std::string, census_line_t>& listed)
{
    std::string out;
    for (const hook_member_t& h : seen) {
        const auto it = listed.find(h.name);
        const std::string listed_as = it != listed.end() ? it->second.reason : h.filled ? "filled" : "unlisted";
        if (h.said.empty())
            out += h.name + ": its declaration names no filler (a comment line \"filled by F/ in F_bind\", "
                            "\"waits for F\", \"seam: ...\" or \"norule: ...\")\n";
        else if (h.said == "filled" ? !h.filled : h.said == "seam" ? !h.filled && listed_as != "seam" : h.said != listed_as)
            out += h.name + ": its declaration says " + h.said + ", the start-up and the list say " + listed_as + "\n";
    }
    return out;
}

// Source text without its line comments, "" when the file cannot be read.
std::string code_of(const std::string& path)
{
    std::ifstream in(path);
    std::string out, line;
    while (std::getline(in, line))
        out += line.substr(0, line.find("//")) + "\n";
    return out;
}

// What each filled hook's declaration names as its filler against those files: one line per named
// file that does not exist or does not assign the hook ("set.member =" through the set's accessor
// or a reference to it; "name() =" for a lone hook).
std::string filler_faults(const std::vector<hook_member_t>& seen, const std::string& root)
{
    std::string out;
    for (const hook_member_t& h : seen) {
        if (h.said != "filled")
            continue;
        if (h.files.empty()) {
            out += h.name + ": \"filled by\" names no source file\n";
            continue;
        }
        const size_t dot = h.name.find('.');
        const std::string set = h.name.substr(0, dot);
        const std::regex assign = dot == std::string::npos
                                      ? std::regex("\\b" + set + "\\(\\)\\s*=[^=]")
                                      : std::regex("\\." + h.name.substr(dot + 1) + "\\s*=[^=]");
        std::istringstream files(h.files);
        for (std::string f; files >> f;) {
            const std::string code = code_of(root + "/" + f);
            if (code.empty())
                out += h.name + ": " + f + " cannot be read\n";
            else if ((dot != std::string::npos && code.find(set) == std::string::npos) || !std::regex_search(code, assign))
                out += h.name + ": " + f + " does not assign it\n";
        }
    }
    return out;
}

// The game's source folders, as the census scans them.
const char* const game_folders[] = {"platform", "base", "app",   "gui",      "maps",     "rules", "items", "units",
                                    "battle",   "battle_ui", "sheets", "world", "scenes", "story", "business",
                                    "menus",    "src"};

// Hook uses in the sources: by hook name ("set.member" or a lone hook's name), the files (relative
// to the root) that assign it and, for members of a set, the files that read it.
struct hook_uses_t {
    std::map<std::string, std::set<std::string>> assigned, read;
};

// Source tokens: identifiers and punctuation, strings and numbers left out ("==", "->", "::",
// "&&" and the compound assignments are one token each, so a lone "=" is an assignment).
std::vector<std::string> tokens_of(const std::string& code)
{
    std::vector<std::string> out;
    const auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0, n = code.size(); i < n;) {
        const char c = code[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (ident(c)) {
            size_t j = i;
            while (j < n && ident(code[j]))
                ++j;
            const std::string word = code.substr(i, j - i);
            i = j;
            if (i < n && code[i] == '"' && !word.empty() && word.back() == 'R') {
                // A raw string: R"delim( ... )delim".
                const size_t open = code.find('(', i);
                const std::string close = ")" + code.substr(i + 1, open == std::string::npos ? 0 : open - i - 1) + "\"";
                const size_t end = open == std::string::npos ? std::string::npos : code.find(close, open);
                i = end == std::string::npos ? n : end + close.size();
            } else if (!std::isdigit(static_cast<unsigned char>(word[0]))) {
                out.push_back(word);
            }
        } else if (c == '"' || c == '\'') {
            // A literal, to its closing quote or the end of its line.
            size_t j = i + 1;
            while (j < n && code[j] != c && code[j] != '\n')
                j += code[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else {
            static const char* const pairs[] = {"==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=", "&=", "|=",
                                                "^=", "->", "::", "&&", "||", "<<", ">>"};
            std::string t(1, c);
            for (const char* p : pairs)
                if (code.compare(i, 2, p) == 0)
                    t = p;
            out.push_back(t);
            i += t.size();
        }
    }
    return out;
}

// Every use of a hook in the sources under a root. It counts "set().member" and "h.member" where h
// is bound to set() in that file ("auto& h = set();"), and "lone() = v" for a lone hook; "= v"
// makes it an assignment, but one of nullptr or {} only empties the hook and counts as neither.
hook_uses_t hook_uses(const std::string& root, const std::vector<std::string>& folders)
{
    hook_uses_t out;
    const auto is_ident = [](const std::string& t) {
        return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
    };
    for (const std::string& folder : folders) {
        if (!std::filesystem::is_directory(root + "/" + folder))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + folder)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h")
                continue;
            const std::vector<std::string> t = tokens_of(code_of(e.path().string()));
            const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
            const auto at = [&t](size_t i) { return i < t.size() ? t[i] : std::string(); };
            // A use whose member name sits at i: read, or assigned a value that fills it.
            const auto use = [&](const std::string& name, size_t i) {
                if (at(i + 1) != "=")
                    out.read[name].insert(rel);
                else if (at(i + 2) != "nullptr" && !(at(i + 2) == "{" && at(i + 3) == "}"))
                    out.assigned[name].insert(rel);
            };
            // Names bound to a set so far in this file, to the set; a later binding of the name
            // (in another function) takes over.
            std::map<std::string, std::string> refs;
            for (size_t i = 0; i < t.size(); ++i) {
                if (t[i] == "&" && is_ident(at(i + 1)) && at(i + 2) == "=" && is_ident(at(i + 3)) && at(i + 4) == "(" &&
                    at(i + 5) == ")" && at(i + 6) == ";")
                    refs[t[i + 1]] = t[i + 3];
                if (!is_ident(t[i]) || (i > 0 && (t[i - 1] == "." || t[i - 1] == "->")))
                    continue;
                if (at(i + 1) == "(" && at(i + 2) == ")") {
                    if (at(i + 3) == "." && is_ident(at(i + 4)))
                        use(t[i] + "." + t[i + 4], i + 4);
                    else if (at(i + 3) == "=" && at(i + 4) != "nullptr" && !(at(i + 4) == "{" && at(i + 5) == "}"))
                        out.assigned[t[i]].insert(rel);
                } else if (at(i + 1) == "." && is_ident(at(i + 2))) {
                    const auto ref = refs.find(t[i]);
                    if (ref != refs.end())
                        use(ref->second + "." + t[i + 2], i + 2);
                }
            }
        }
    }
    return out;
}

// Every assignment of a hook in the sources against its declaration: a hook "filled by" some
// files is assigned in those only, and a seam or a norule hook is assigned nowhere (its empty
// default is what the game runs) but in a game file its comment names as wrapping it (a trace
// mode). One line per hook and file that disagree.
std::string assignment_faults(const std::vector<hook_member_t>& seen,
                              const std::map<std::string, std::set<std::string>>& assigned)
{
    std::string out;
    for (const hook_member_t& h : seen) {
        const auto it = assigned.find(h.name);
        if (it == assigned.end())
            continue;
        std::set<std::string> named;
        std::istringstream files(h.files);
        for (std::string f; files >> f;)
            named.insert(f);
        for (const std::string& f : it->second) {
            if (h.said == "filled" && named.count(f) == 0)
                out += h.name + ": " + f + " assigns it, but its declaration names only \"" + h.files + "\"\n";
            else if (h.said != "filled" && named.count(f) == 0)
                out += h.name + ": " + f + " assigns it, but its declaration says " +
                       (h.said.empty() ? std::string("nothing") : h.said) +
                       ": a seam stays empty in the game, its reader runs the service\n";
        }
    }
    return out;
}

// Seams against their readers: every seam names its reader in its comment ("read through NAME"),
// declared in its header, and is read in the one file that defines it, since two readers can give
// it two defaults (the difficulty once read 2 where the setting said 1). One line per fault.
std::string reader_faults(const std::vector<hook_member_t>& seen,
                          const std::map<std::string, std::set<std::string>>& read, const std::string& root)
{
    std::string out;
    for (const hook_member_t& h : seen) {
        if (h.said != "seam")
            continue;
        const auto it = read.find(h.name);
        std::set<std::string> files = it != read.end() ? it->second : std::set<std::string>{};
        std::istringstream wrappers(h.files);
        for (std::string f; wrappers >> f;)
            files.erase(f);  // a trace mode that wraps the seam reads it to call it on
        std::string list;
        for (const std::string& f : files)
            list += (list.empty() ? "" : " ") + f;
        if (h.reader.empty()) {
            out += h.name + ": read in " + (list.empty() ? std::string("no game file") : list) +
                   ": give it one reader in " + h.header +
                   " (\"read through NAME\" in its comment) and read it there only\n";
            continue;
        }
        if (!std::regex_search(code_of(root + "/" + h.header), std::regex("\\b" + h.reader + "\\(")))
            out += h.name + ": its reader " + h.reader + " is not declared in " + h.header + "\n";
        const std::regex def("\\b" + h.reader + "\\([^;{}]*\\)\\s*\\{");
        for (const std::string& f : files)
            if (!std::regex_search(code_of(root + "/" + f), def))
                out += h.name + ": " + f + " reads it past its reader " + h.reader + "\n";
    }
    return out;
}

// Seams whose census line names tests of their empty road ("empty: Suite.Name"): each named test is
// defined under tests/. One line per test not found.
std::string empty_road_faults(const std::map<std::string, census_line_t>& listed, const std::string& root)
{
    // Every test defined under tests/, as "Suite.Name".
    std::set<std::string> defined;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/tests")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h")
            continue;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("TEST", 0) != 0)
                continue;  // a test's definition starts its line
            const std::vector<std::string> t = tokens_of(line);
            if (t.size() >= 6 && (t[0] == "TEST" || t[0] == "TEST_F" || t[0] == "TEST_P") && t[1] == "(" &&
                t[3] == "," && t[5] == ")")
                defined.insert(t[2] + "." + t[4]);
        }
    }
    std::string out;
    for (const auto& [name, l] : listed)
        for (const std::string& t : l.empty_tests)
            if (defined.count(t) == 0)
                out += name + " (line " + std::to_string(l.line) + "): no test " + t + " under tests/\n";
    return out;
}

// Filled hooks whose declaring header and filler share a top folder ("units" for units/party/u.cpp):
// no layer is crossed there, so a plain call does. One line per such hook and file.
std::string same_folder_faults(const std::vector<hook_member_t>& seen)
{
    const auto top = [](const std::string& path) { return path.substr(0, path.find('/')); };
    std::string out;
    for (const hook_member_t& h : seen) {
        if (h.said != "filled" || h.header.empty())
            continue;
        std::istringstream files(h.files);
        for (std::string f; files >> f;)
            if (top(f) == top(h.header))
                out += h.name + ": " + f + " fills it from its own folder: call the service there, or make the "
                                           "hook a seam that its tests replace\n";
    }
    return out;
}

// Bind functions whose name does not lead to their file: one line per "void x_bind()" defined in a
// file that is neither x.cpp nor x_bind.cpp.
std::string bind_file_faults(const std::string& root)
{
    static const std::regex def(R"((^|\n)void ([a-z0-9_]+)_bind\(\)\n\{)");
    std::string out;
    for (const char* folder : {"app", "gui", "maps", "rules", "items", "units", "battle", "battle_ui", "sheets", "world",
                               "scenes", "story", "business", "menus", "src"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + folder)) {
            if (e.path().extension() != ".cpp")
                continue;
            const std::string code = code_of(e.path().string());
            const std::string stem = e.path().stem().string();
            for (auto it = std::sregex_iterator(code.begin(), code.end(), def); it != std::sregex_iterator(); ++it) {
                const std::string name = (*it)[2].str();
                if (stem != name && stem != name + "_bind")
                    out += name + "_bind is defined in " + e.path().filename().string() + "\n";
            }
        }
    }
    return out;
}

// Each rule served through a bind function, as the running game sees it.
struct wired_t {
    bool martial_prof = true;     // a unit with simple weapons only is proficient with a martial one
    bool simple_prof = false;     // ... and with a simple one
    std::string martial_atk;      // the attack-bonus lines with the martial weapon
    std::string cond_dmg_note;    // a condition's damage-type note for type 4
    std::string reqs_612;         // the requirement text of power 612
};

wired_t read_wired()
{
    wired_t w;
    int32_t martial = 0, simple = 0;
    for (int32_t id : itm_list("itms_wpn")) {
        const itm_t& t = item_template(id);
        if (t.t == 1 && t.wpn.prof == 2 && martial == 0)
            martial = id;
        if (t.t == 1 && t.wpn.prof == 1 && simple == 0)
            simple = id;
    }
    unit_t u;
    u.pwrs.add(29, false);  // simple weapons
    if (martial != 0) {
        const itm2_t wpn(martial, 1);
        w.martial_prof = u.is_prof(wpn);
        Str t;
        u_atk_bns(u, 1, 0, &t, 0, &wpn, &wpn);
        w.martial_atk = utf8_from_wcs(t.view());
    }
    if (simple != 0)
        w.simple_prof = u.is_prof(itm2_t(simple, 1));
    w.cond_dmg_note = utf8_from_wcs(dmg_type_note(4).view());
    Str reqs;
    pwr_reqs_text(reqs, pwr_by_id(612));
    w.reqs_612 = utf8_from_wcs(reqs.view());
    return w;
}

TEST(HookCensus, EveryHookEmptyInTheRealStartUpIsListedWithItsReason)
{
    std::string errors;
    const auto listed = read_census_list(OMBRATH_TEST_SOURCE_DIR "/tests/program/hook_census.txt", errors);
    EXPECT_EQ(errors, "");

    std::vector<hook_member_t> seen;
    wired_t wired;
    real_start_t run;
    const int code = run.run([&](int frame) {
        if (frame != 1)
            return;
        // The test's own frame hook is no part of the game's start-up.
        auto layout = std::move(app_hooks().layout);
        app_hooks().layout = nullptr;
        seen = hook_census();
        app_hooks().layout = std::move(layout);
        wired = read_wired();
        app_request_quit();
    });
    EXPECT_EQ(code, 0);
    ASSERT_GT(seen.size(), 100u) << "the census found the hooks of the headers";
    EXPECT_EQ(census_faults(seen, listed), "");
    EXPECT_EQ(said_faults(seen, listed), "");
    EXPECT_EQ(filler_faults(seen, OMBRATH_TEST_SOURCE_DIR), "");
    EXPECT_EQ(bind_file_faults(OMBRATH_TEST_SOURCE_DIR), "");
    EXPECT_EQ(same_folder_faults(seen), "");
    const hook_uses_t uses =
        hook_uses(OMBRATH_TEST_SOURCE_DIR, {std::begin(game_folders), std::end(game_folders)});
    EXPECT_EQ(assignment_faults(seen, uses.assigned), "");
    EXPECT_EQ(reader_faults(seen, uses.read, OMBRATH_TEST_SOURCE_DIR), "");
    EXPECT_EQ(empty_road_faults(listed, OMBRATH_TEST_SOURCE_DIR), "");

    EXPECT_FALSE(wired.martial_prof) << "a unit with only Simple Weapons is not proficient with a martial weapon";
    EXPECT_TRUE(wired.simple_prof);
    EXPECT_NE(wired.martial_atk.find("-4"), std::string::npos) << wired.martial_atk;
    EXPECT_NE(wired.martial_atk.find("Not proficient"), std::string::npos) << wired.martial_atk;
    EXPECT_EQ(wired.cond_dmg_note, " (fire)");
    EXPECT_NE(wired.reqs_612.find("Spirit Fist (magic)"), std::string::npos) << wired.reqs_612;
}

// The comparison itself, on a small census: each kind of disagreement is named.
TEST(HookCensus, ListAndStartUpDisagreementsAreNamed)
{
    const std::vector<hook_member_t> seen = {
        {"a_hooks.empty_listed", false, "seam"}, {"a_hooks.empty_unlisted", false, ""},
        {"a_hooks.filled_listed", true, "waits:battle"}, {"a_hooks.filled", true, "filled"}};
    const std::map<std::string, census_line_t> listed = {
        {"a_hooks.empty_listed", {"seam", 1}}, {"a_hooks.filled_listed", {"waits:battle", 2}}, {"a_hooks.gone", {"seam", 3}}};
    const std::string f = census_faults(seen, listed);
    EXPECT_NE(f.find("a_hooks.empty_unlisted is empty"), std::string::npos) << f;
    EXPECT_NE(f.find("a_hooks.filled_listed is filled now: take line 2"), std::string::npos) << f;
    EXPECT_NE(f.find("a_hooks.gone (line 3) is no hook any more"), std::string::npos) << f;
    EXPECT_EQ(f.find("empty_listed is"), std::string::npos) << f;
    EXPECT_EQ(f.find("a_hooks.filled "), std::string::npos) << f;
}

// Declarations against the start-up and the list: a stale or missing filler line is named.
TEST(HookCensus, DeclarationsThatDisagreeWithTheStartUpAreNamed)
{
    const std::map<std::string, census_line_t> listed = {
        {"h.seam_empty", {"seam", 1}}, {"h.waits_ok", {"waits:story", 2}}, {"h.waits_other", {"waits:story", 3}},
        {"h.norule_ok", {"norule", 4}}, {"h.seam_listed_waits", {"waits:world", 5}}};
    struct row_t {
        hook_member_t hook;
        bool named;  // its name is in the faults
    };
    const std::vector<row_t> rows = {
        {{"h.filled_ok", true, "filled"}, false},
        {{"h.filled_empty", false, "filled"}, true},  // says filled, the start-up leaves it empty
        {{"h.seam_empty", false, "seam"}, false},
        {{"h.seam_default", true, "seam"}, false},    // a seam whose default is set where it is declared
        {{"h.seam_listed_waits", false, "seam"}, true},
        {{"h.waits_ok", false, "waits:story"}, false},
        {{"h.waits_other", false, "waits:world"}, true},
        {{"h.waits_filled", true, "waits:story"}, true},  // filled at start-up: the comment is stale
        {{"h.norule_ok", false, "norule"}, false},
        {{"h.silent", true, ""}, true},
    };
    std::vector<hook_member_t> seen;
    for (const row_t& r : rows)
        seen.push_back(r.hook);
    const std::string f = said_faults(seen, listed);
    for (const row_t& r : rows)
        EXPECT_EQ(f.find(r.hook.name + ":") != std::string::npos, r.named) << r.hook.name << "\n" << f;
}

// A filler's named file against its text: missing, silent or assigning something else is named.
TEST(HookCensus, FillerFilesThatDoNotAssignTheHookAreNamed)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "hook_census_fillers";
    std::filesystem::create_directories(root / "w");
    std::ofstream(root / "w/bind.cpp") << "void w_bind()\n{\n    a_hooks().tick = f;\n    auto& h = a_hooks();\n"
                                          "    h.draw = g;\n    // a_hooks().said = h;\n    lone_hook() = k;\n"
                                          "    if (a_hooks().same == x) {}\n}\n";
    struct row_t {
        hook_member_t hook;
        bool named;  // its name is in the faults
    };
    const std::vector<row_t> rows = {
        {{"a_hooks.tick", true, "filled", "w/bind.cpp"}, false},
        {{"a_hooks.draw", true, "filled", "w/bind.cpp"}, false},         // through a reference to the set
        {{"lone_hook", true, "filled", "w/bind.cpp"}, false},
        {{"a_hooks.said", true, "filled", "w/bind.cpp"}, true},          // only in a comment
        {{"a_hooks.same", true, "filled", "w/bind.cpp"}, true},          // compared, not assigned
        {{"a_hooks.tick2", true, "filled", "w/bind.cpp w/gone.cpp"}, true},
        {{"b_hooks.tick", true, "filled", "w/bind.cpp"}, true},          // another set's member of that name
        {{"a_hooks.none", true, "filled", ""}, true},
        {{"a_hooks.seam", false, "seam", ""}, false},
    };
    std::vector<hook_member_t> seen;
    for (const row_t& r : rows)
        seen.push_back(r.hook);
    const std::string f = filler_faults(seen, root.string());
    std::filesystem::remove_all(root);
    for (const row_t& r : rows)
        EXPECT_EQ(f.find(r.hook.name + ":") != std::string::npos, r.named) << r.hook.name << "\n" << f;
}

// Assignments anywhere in the sources: one outside the named fillers, or of a seam, is named.
TEST(HookCensus, AssignmentsOutsideTheNamedFillersAreNamed)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "hook_census_assignments";
    std::filesystem::create_directories(root / "w");
    std::filesystem::create_directories(root / "x");
    std::ofstream(root / "w/bind.cpp") << "void w_bind()\n{\n    a_hooks().tick = f;\n    auto& h = a_hooks();\n"
                                          "    h.draw = g;\n    lone_hook() = k;\n    a_hooks().gone = nullptr;\n}\n";
    std::ofstream(root / "x/other.cpp") << "void x()\n{\n    a_hooks().tick = f2;\n    b_hooks().seam = s;\n"
                                           "    // b_hooks().said = s;\n    if (b_hooks().cmp == y) {}\n}\n";
    struct row_t {
        hook_member_t hook;
        bool named;  // its name is in the faults
    };
    const std::vector<row_t> rows = {
        {{"a_hooks.tick", true, "filled", "w/bind.cpp"}, true},  // also assigned in x/other.cpp
        {{"a_hooks.tick2", true, "filled", "w/bind.cpp x/other.cpp"}, false},
        {{"a_hooks.draw", true, "filled", "w/bind.cpp"}, false},  // through a reference to the set
        {{"lone_hook", true, "filled", "w/bind.cpp"}, false},
        {{"a_hooks.gone", false, "seam"}, false},                  // emptied, not filled
        {{"b_hooks.seam", true, "seam"}, true},
        {{"b_hooks.said", false, "seam"}, false},                  // only in a comment
        {{"b_hooks.cmp", false, "norule"}, false},                 // compared, not assigned
    };
    std::vector<hook_member_t> seen;
    for (const row_t& r : rows)
        seen.push_back(r.hook);
    const std::string f = assignment_faults(seen, hook_uses(root.string(), {"w", "x"}).assigned);
    std::filesystem::remove_all(root);
    for (const row_t& r : rows)
        EXPECT_EQ(f.find(r.hook.name + ":") != std::string::npos, r.named) << r.hook.name << "\n" << f;
}

// Seams and their readers: a reader missing from the header, a read past it, or a seam without one
// read in two files is named; a trace mode the comment names may read it.
TEST(HookCensus, SeamsReadPastTheirReaderAreNamed)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "hook_census_readers";
    std::filesystem::create_directories(root / "w");
    std::ofstream(root / "w/h.h") << "struct a_hooks_t {};\nint32_t a_tick_value();\n";
    std::ofstream(root / "w/h.cpp") << "int32_t a_tick_value()\n{\n    const auto& h = a_hooks().tick;\n"
                                       "    return h ? h() : 2;\n}\nvoid f() { a_hooks().lone_read(); }\n"
                                       "void g() { a_hooks().twice(); a_hooks().gone_reader(); }\n";
    std::ofstream(root / "w/other.cpp") << "void k() { a_hooks().past(); a_hooks().twice(); a_hooks().traced(); }\n";
    std::ofstream(root / "w/more.cpp") << "int32_t a_past_value()\n{\n    return 1;\n}\n";
    struct row_t {
        hook_member_t hook;
        bool named;  // its name is in the faults
    };
    const std::vector<row_t> rows = {
        {{"a_hooks.tick", false, "seam", "", "w/h.h", "a_tick_value"}, false},
        {{"a_hooks.lone_read", false, "seam", "", "w/h.h"}, true},       // one reading file, no reader
        {{"a_hooks.twice", false, "seam", "", "w/h.h"}, true},           // two reading files, no reader
        {{"a_hooks.past", false, "seam", "", "w/h.h", "a_tick_value"}, true},  // read where the reader is not
        {{"a_hooks.gone_reader", false, "seam", "", "w/h.h", "a_gone"}, true}, // no such reader in the header
        {{"a_hooks.traced", false, "seam", "w/other.cpp", "w/h.h", "a_tick_value"}, false},  // its trace mode reads it
        {{"a_hooks.filled", true, "filled", "w/h.cpp", "w/h.h"}, false},
    };
    std::vector<hook_member_t> seen;
    for (const row_t& r : rows)
        seen.push_back(r.hook);
    const std::string f = reader_faults(seen, hook_uses(root.string(), {"w"}).read, root.string());
    std::filesystem::remove_all(root);
    for (const row_t& r : rows)
        EXPECT_EQ(f.find(r.hook.name + ":") != std::string::npos, r.named) << r.hook.name << "\n" << f;
}

// The census list's "empty:" tests are read and looked for under tests/; a missing one is named.
TEST(HookCensus, EmptyRoadTestsOfTheListAreFound)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "hook_census_empty_road";
    std::filesystem::create_directories(root / "tests/x");
    std::ofstream(root / "tests/x/t_test.cpp") << "TEST_F(Kit, RealRoad)\n{\n}\nTEST(Plain, Road) {}\n";
    std::ofstream(root / "list.txt") << "a_hooks.one seam Kit empty: Kit.RealRoad, Plain.Road\n"
                                        "a_hooks.two seam empty: Kit.Missing\n"
                                        "a_hooks.three norule empty: Kit.RealRoad\n";
    std::string errors;
    const auto listed = read_census_list((root / "list.txt").string(), errors);
    EXPECT_NE(errors.find("only a seam names the tests"), std::string::npos) << errors;
    ASSERT_EQ(listed.count("a_hooks.one"), 1u) << errors;
    EXPECT_EQ(listed.at("a_hooks.one").empty_tests, (std::vector<std::string>{"Kit.RealRoad", "Plain.Road"}));
    const std::string f = empty_road_faults(listed, root.string());
    std::filesystem::remove_all(root);
    EXPECT_EQ(f.find("a_hooks.one"), std::string::npos) << f;
    EXPECT_NE(f.find("a_hooks.two (line 2): no test Kit.Missing"), std::string::npos) << f;
}

// A hook filled from the folder that declares it is named, by top folder; other folders and seams are not.
TEST(HookCensus, FillsFromTheHooksOwnFolderAreNamed)
{
    struct row_t {
        hook_member_t hook;
        bool named;  // its name is in the faults
    };
    const std::vector<row_t> rows = {
        {{"a_hooks.up", true, "filled", "menus/menus_bind.cpp", "world/sites.h"}, false},
        {{"a_hooks.same", true, "filled", "world/world_bind.cpp", "world/sites.h"}, true},
        {{"a_hooks.sub", true, "filled", "units/party/u_pty.cpp", "units/record/u_rec.h"}, true},
        {{"a_hooks.second", true, "filled", "menus/menus_bind.cpp world/wld_pty.cpp", "world/sites.h"}, true},
        {{"a_hooks.prefix", true, "filled", "battle_ui/battle_ui_bind.cpp", "battle/btl.h"}, false},
        {{"a_hooks.seam", false, "seam", "", "world/sites.h"}, false},
    };
    std::vector<hook_member_t> seen;
    for (const row_t& r : rows)
        seen.push_back(r.hook);
    const std::string f = same_folder_faults(seen);
    for (const row_t& r : rows)
        EXPECT_EQ(f.find(r.hook.name + ":") != std::string::npos, r.named) << r.hook.name << "\n" << f;
}

}  // namespace
