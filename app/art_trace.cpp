// The art trace (see art_trace.h). Off unless the variable is set; then the stand-in list is read
// once and each line written once, so a run costs a look-up per picture loaded.
#include "app/art_trace.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "base/path.h"
#include "base/utf.h"

namespace {

// The trace's state: the output file, the stand-ins of the traced kinds by path, what was written.
struct art_trace_t {
    std::string out;                            // output file ("" when off)
    std::map<std::string, std::string> kinds;   // stand-in path below the program folder -> kind
    std::set<std::string> said;                 // lines written
};

// The trace as the variable now names it: read again when the variable changes, so a test may
// switch it on and off.
art_trace_t& trace()
{
    static art_trace_t t;
    const char* env = std::getenv("OMBRATH_ART_TRACE");
    const std::string out = env ? env : "";
    if (out == t.out)
        return t;
    t = art_trace_t{};
    t.out = out;
    if (out.empty())
        return t;
    std::ifstream in(path_native(str_cat_wcs(exe_dir(), u"stand_ins.txt")));
    std::string line, path, kind;
    static const std::set<std::string> traced{"icon", "wtile", "roads", "site", "wldmap", "backdrop"};
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        if (ss >> path >> kind && traced.count(kind))
            t.kinds.emplace(path, kind);
    }
    return t;
}

void say(art_trace_t& t, const std::string& line)
{
    if (t.said.insert(line).second)
        std::ofstream(t.out, std::ios::app) << line << "\n";
}

}  // namespace

void art_trace_loaded(const Str& file)
{
    art_trace_t& t = trace();
    if (t.out.empty())
        return;
    std::string rel = path_native(file);
    const std::string dir = path_native(exe_dir());
    if (rel.starts_with(dir))
        rel.erase(0, dir.size());
    if (auto it = t.kinds.find(rel); it != t.kinds.end())
        say(t, "stand-in " + rel + " " + it->second);
}

void art_trace_missing(const Str& name)
{
    art_trace_t& t = trace();
    if (!t.out.empty())
        say(t, "missing " + utf8_from_wcs(name.view()));
}
