// Build-time painter of portraits, sprites and icons from the installed art package.
// Usage: paint_art <map file> <program folder> [system root]
// Each map line: image name (below gfx/, no extension), package file (below the package's mods
// folder, "#n" for cell n of a 32 x 32 icon sheet eight cells wide) and target size "WxH".
// Without the package nothing is written and the generated placeholders stay; a mapped file that
// is missing or unreadable keeps its placeholder and is reported. Every file used is credited in
// CREDITS-art.txt of the program folder. Output is deterministic so builds are repeatable.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* pkg_name = "flare-game";                        // the Debian package
constexpr const char* mods_rel = "usr/share/games/flare/mods";        // its art, below the root
constexpr const char* copyright_rel = "usr/share/doc/flare-game/copyright";  // its licence file
constexpr const char* credits_rel = "fantasycore/cutscenes/credits.txt";     // its artists
constexpr int cell_px = 32;    // icon sheet cell size
constexpr int sheet_cols = 8;  // icon sheet cells per row

// One map line.
struct art_line_t {
    std::string name;  // our image name below gfx/
    std::string file;  // package file below the mods folder
    int cell = -1;     // icon sheet cell (-1: the whole picture)
    int w = 0;         // target width
    int h = 0;         // target height
    int line_no = 0;   // line of the map, for messages
};

// Surface owner.
struct surf_del_t {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surf_t = std::unique_ptr<SDL_Surface, surf_del_t>;

void say(const std::string& msg) { std::cerr << "paint_art: " << msg << "\n"; }

// A relative path that stays inside its folder (no "..", not absolute).
bool stays_inside(const std::string& rel)
{
    const fs::path p(rel);
    if (rel.empty() || p.is_absolute() || p.has_root_name())
        return false;
    for (const fs::path& part : p)
        if (part == "..")
            return false;
    return true;
}

// Reads the map; a malformed line is reported and skipped.
std::vector<art_line_t> read_map(const fs::path& path, bool& ok)
{
    std::vector<art_line_t> out;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    if (!ok) {
        say("cannot read the map " + path.string());
        return out;
    }
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#')
            continue;
        std::istringstream ss(text);
        art_line_t a;
        std::string size, extra;
        a.line_no = n;
        char x = 0;
        std::istringstream sz;
        bool good = static_cast<bool>(ss >> a.name >> a.file >> size) && !(ss >> extra);
        if (good) {
            sz.str(size);
            good = (sz >> a.w >> x >> a.h) && x == 'x' && sz.peek() == EOF && a.w > 0 && a.h > 0 && a.w <= 4096 &&
                   a.h <= 4096;
        }
        if (good) {
            const size_t hash = a.file.find('#');
            if (hash != std::string::npos) {
                const std::string c = a.file.substr(hash + 1);
                a.file.resize(hash);
                good = !c.empty() && c.size() <= 6 && c.find_first_not_of("0123456789") == std::string::npos;
                if (good)
                    a.cell = std::stoi(c);
            }
        }
        good = good && stays_inside(a.name) && stays_inside(a.file);
        if (!good) {
            say(path.string() + ":" + std::to_string(n) + ": not \"name file WxH\" inside the folders: skipped");
            continue;
        }
        out.push_back(a);
    }
    return out;
}

// Loads a picture as RGBA32 (none when missing or unreadable).
surf_t load_rgba(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return nullptr;
    surf_t raw(IMG_Load(file.string().c_str()));
    if (!raw)
        return nullptr;
    return surf_t(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Area-average scaling of a region to w x h, weighted by alpha so that transparent pixels lend
// no colour to the edges.
surf_t scale_area(SDL_Surface* src, SDL_Rect r, int w, int h)
{
    surf_t dst(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!dst)
        return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(dst.get());
    const auto* sp = static_cast<const uint8_t*>(src->pixels);
    auto* dp = static_cast<uint8_t*>(dst->pixels);
    const double fx = double(r.w) / w, fy = double(r.h) / h;
    for (int y = 0; y < h; ++y) {
        const double y0 = y * fy, y1 = (y + 1) * fy;
        for (int x = 0; x < w; ++x) {
            const double x0 = x * fx, x1 = (x + 1) * fx;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            for (int sy = int(y0); sy < int(std::ceil(y1)) && sy < r.h; ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
                for (int sx = int(x0); sx < int(std::ceil(x1)) && sx < r.w; ++sx) {
                    const double wt = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
                    const uint8_t* p = sp + size_t(r.y + sy) * src->pitch + size_t(r.x + sx) * 4;
                    const double a = p[3] * wt;
                    acc[0] += p[0] * a;
                    acc[1] += p[1] * a;
                    acc[2] += p[2] * a;
                    acc[3] += a;
                    area += wt;
                }
            }
            uint8_t* q = dp + size_t(y) * dst->pitch + size_t(x) * 4;
            for (int c = 0; c < 3; ++c)
                q[c] = acc[3] > 0 ? uint8_t(std::clamp(acc[c] / acc[3] + 0.5, 0.0, 255.0)) : 0;
            q[3] = area > 0 ? uint8_t(std::clamp(acc[3] / area + 0.5, 0.0, 255.0)) : 0;
        }
    }
    SDL_UnlockSurface(dst.get());
    SDL_UnlockSurface(src);
    return dst;
}

// The first "Copyright:" line of the package's licence file.
std::string copyright_line(const fs::path& file)
{
    std::ifstream in(file);
    std::string t;
    while (std::getline(in, t))
        if (t.starts_with("Copyright:")) {
            t = t.substr(10);
            const size_t a = t.find_first_not_of(" \t");
            return a == std::string::npos ? std::string() : t.substr(a);
        }
    return {};
}

// The visual artists of the credits: the names of every section whose title names visual
// artists (a title is a text line followed by a small separator), each once, in order.
std::vector<std::string> visual_artists(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines, out;
    std::string t;
    while (std::getline(in, t)) {
        if (!t.empty() && t.back() == '\r')
            t.pop_back();
        lines.push_back(t);
    }
    bool in_section = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (!l.starts_with("text="))
            continue;
        const std::string v = l.substr(5);
        const bool title = i + 1 < lines.size() && lines[i + 1] == "separator=16";
        if (title) {
            in_section = v.find("Visual Artist") != std::string::npos;
            continue;
        }
        if (in_section && std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    }
    return out;
}

// Writes the credits of the files used.
bool write_credits(const fs::path& out, const fs::path& root, const std::map<std::string, std::set<std::string>>& used)
{
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    const std::string cr = copyright_line(root / copyright_rel);
    const std::vector<std::string> artists = visual_artists(root / mods_rel / credits_rel);
    o << "Painted portraits, sprites and icons\n"
      << "====================================\n\n"
      << "The portraits, battle sprites, item and power icons, action-group icons and weapon marks\n"
      << "listed below were made from art of the\n"
      << "Debian package " << pkg_name << " (files below /" << mods_rel << "/).\n\n"
      << "Licence: Creative Commons Attribution-ShareAlike 3.0 Unported (CC-BY-SA 3.0), or any\n"
      << "later version: https://creativecommons.org/licenses/by-sa/3.0/\n"
      << "Copyright: " << (cr.empty() ? std::string("(not stated)") : cr) << "\n"
      << "Artists: ";
    for (size_t i = 0; i < artists.size(); ++i)
        o << (i ? ", " : "") << artists[i];
    o << (artists.empty() ? "(see the package's credits)" : "") << "\n\n"
      << "The images were scaled (icons cut from their sheet) from the original files; the scaled\n"
      << "images are under the same licence.\n\n"
      << "Files used, with the images made from each:\n";
    for (const auto& [file, names] : used) {
        o << "\n" << file << "\n";
        for (const std::string& n : names)
            o << "    gfx/" << n << ".png\n";
    }
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: paint_art <map file> <program folder> [system root]\n";
        return 2;
    }
    const fs::path prog = argv[2];
    const fs::path root = argc > 3 ? fs::path(argv[3]) : fs::path("/");
    const fs::path mods = root / mods_rel;
    std::error_code ec;
    if (!fs::is_directory(mods, ec)) {
        say(std::string(pkg_name) + " is not installed: the generated portraits and sprites stay");
        return 0;
    }
    bool map_ok = false;
    const std::vector<art_line_t> lines = read_map(argv[1], map_ok);
    if (!map_ok)
        return 1;
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        say(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    std::map<std::string, surf_t> pics;                     // loaded package files
    std::map<std::string, std::set<std::string>> used;      // file -> images made from it
    int written = 0, kept = 0;
    for (const art_line_t& a : lines) {
        auto it = pics.find(a.file);
        if (it == pics.end())
            it = pics.emplace(a.file, load_rgba(mods / a.file)).first;
        SDL_Surface* src = it->second.get();
        if (src == nullptr) {
            say(a.file + " is missing or unreadable: " + a.name + " keeps its placeholder");
            ++kept;
            continue;
        }
        SDL_Rect r{0, 0, src->w, src->h};
        if (a.cell >= 0) {
            r = {cell_px * (a.cell % sheet_cols), cell_px * (a.cell / sheet_cols), cell_px, cell_px};
            if (r.x + r.w > src->w || r.y + r.h > src->h) {
                say(a.file + " has no cell " + std::to_string(a.cell) + ": " + a.name + " keeps its placeholder");
                ++kept;
                continue;
            }
        }
        surf_t out = scale_area(src, r, a.w, a.h);
        const fs::path dst = prog / "gfx" / (a.name + ".png");
        fs::create_directories(dst.parent_path(), ec);
        if (!out || IMG_SavePNG(out.get(), dst.string().c_str()) != 0) {
            say("cannot write " + dst.string() + ": " + a.name + " keeps its placeholder");
            ++kept;
            continue;
        }
        used[a.cell >= 0 ? a.file + " (cell " + std::to_string(a.cell) + ")" : a.file].insert(a.name);
        ++written;
    }
    pics.clear();
    IMG_Quit();
    SDL_Quit();
    const fs::path credits = prog / "CREDITS-art.txt";
    if (used.empty())
        fs::remove(credits, ec);
    else if (!write_credits(credits, root, used)) {
        say("cannot write " + credits.string());
        return 1;
    }
    std::cout << "paint_art: " << written << " images painted from " << pkg_name << ", " << kept
              << " placeholders kept\n";
    return 0;
}
