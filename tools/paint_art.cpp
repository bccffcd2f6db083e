// Build-time painter of the program folder's pictures and sounds from installed Debian art packages.
// Usage: paint_art <map file> <program folder> [system root]
// Each map line: target, source, size "WxH" and an optional layout (see tools/art_map.txt). A
// source is "[pkg:]file[#cells]" below the package's art folder; cells count from 0, left to right
// and down, 32 x 32 each; a file "pack!member" is a picture packed in a pack file (a header line
// "IMAGE <bytes> <name>" before each picture's bytes). Lines "=C source" give the ground of map
// character C for the world map.
// Without a package its lines keep the generated placeholders; a mapped file that is missing or
// unreadable keeps its placeholder and is reported. Every file used is credited in
// CREDITS-art.txt, and every painted picture leaves the stand-in list "stand_ins.txt" of the
// program folder. Output is deterministic so builds are repeatable.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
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

constexpr int cell_px = 32;  // sheet cell size

// An art package: where its art lies below the system root and how it is credited.
struct pkg_t {
    const char* prefix;     // map prefix ("" for the default package)
    const char* name;       // the Debian package
    const char* art_rel;    // its art folder below the root
    const char* copy_rel;   // its licence file below the root
    const char* licence;    // licence lines of the credits
};

const pkg_t pkgs[] = {
    {"flare", "flare-game", "usr/share/games/flare/mods", "usr/share/doc/flare-game/copyright",
     "Licence: Creative Commons Attribution-ShareAlike 3.0 Unported (CC-BY-SA 3.0), or any\n"
     "later version: https://creativecommons.org/licenses/by-sa/3.0/\n"},
    {"crawl", "crawl-tiles-data", "usr/share/crawl/dat/tiles", "usr/share/doc/crawl-tiles-data/copyright",
     "Licence: the tiles are public domain or CC0 (https://creativecommons.org/publicdomain/zero/1.0/)\n"
     "as the package's copyright file states for most tiles; the package as a whole is GPL-2 or later\n"
     "(https://www.gnu.org/licenses/old-licenses/gpl-2.0.html), under which these files are shared too.\n"},
    {"cf", "crossfire-client-images", "usr/share/games/crossfire-client",
     "usr/share/doc/crossfire-client-images/copyright",
     "Licence: GNU General Public License (https://www.gnu.org/licenses/), as the package's copyright\n"
     "file states. Its pictures are packed in one file: a name \"pack!member\" below is a member of it.\n"},
};
constexpr size_t n_pkgs = sizeof(pkgs) / sizeof(pkgs[0]);
constexpr const char* flare_credits_rel = "fantasycore/cutscenes/credits.txt";  // flare's artists

// A source: a package file, whole or some of its cells.
struct src_t {
    size_t pkg = 0;          // index in pkgs
    std::string file;        // below the package's art folder
    std::vector<int> cells;  // sheet cells (none: the whole picture)
    // Cells at these pixels instead ("@x,y"): sheets packed off the grid; each 32 x 32 unless its
    // size is given ("@x,y,w,h"), where a sheet packs its pictures tighter. Several places
    // ("@a,b@c,d") are cells in turn, like a "#" list.
    std::vector<SDL_Rect> at;
};

// One map line.
struct art_line_t {
    std::string name;    // our name as written
    fs::path target;     // the file below the program folder
    src_t src;           // what it is painted from
    std::string layout;  // how (empty: scaled whole, or cells side by side)
    src_t over;          // cells standing over the ground ("low" layout)
    int w = 0;           // target width
    int h = 0;           // target height
    int line_no = 0;     // line of the map, for messages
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

// Parses "[pkg:]file[#a,b,...]" or "[pkg:]file@x,y[,w,h][@x,y[,w,h]...]"; false on a bad package, cell
// list or place.
bool parse_src(std::string text, src_t& out)
{
    out = src_t{};
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        const std::string p = text.substr(0, colon);
        out.pkg = n_pkgs;
        for (size_t i = 0; i < n_pkgs; ++i)
            if (p == pkgs[i].prefix)
                out.pkg = i;
        if (out.pkg == n_pkgs)
            return false;
        text = text.substr(colon + 1);
    }
    if (const size_t at = text.find('@'); at != std::string::npos) {
        // A packed sheet's figure sits off the 32-pixel grid: its cell is named by its top left.
        std::istringstream places(text.substr(at + 1));
        std::string place;
        while (std::getline(places, place, '@')) {
            std::istringstream ps(place);
            char c1 = 0, c2 = 0, c3 = 0;
            int x = -1, y = -1, w = 32, h = 32;
            if (!(ps >> x >> c1 >> y) || c1 != ',')
                return false;
            if (ps.peek() != EOF && (!(ps >> c2 >> w >> c3 >> h) || c2 != ',' || c3 != ','))
                return false;
            if (ps.peek() != EOF || x < 0 || y < 0 || x > 65535 || y > 65535 || w < 1 || h < 1 || w > 4096 || h > 4096)
                return false;
            out.cells.push_back(int(out.at.size()));
            out.at.push_back({x, y, w, h});
        }
        if (out.at.empty() || out.at.size() > 64)
            return false;
        text.resize(at);
    }
    const size_t hash = text.find('#');
    if (hash != std::string::npos && !out.at.empty())
        return false;  // a place and a cell number at once
    if (hash != std::string::npos) {
        std::istringstream cs(text.substr(hash + 1));
        std::string c;
        while (std::getline(cs, c, ',')) {
            if (c.empty() || c.size() > 6 || c.find_first_not_of("0123456789") != std::string::npos)
                return false;
            out.cells.push_back(std::stoi(c));
        }
        if (out.cells.empty())
            return false;
        text.resize(hash);
    }
    out.file = text;
    return stays_inside(out.file);
}

// Layouts a line may name.
bool known_layout(const std::string& l)
{
    return l.empty() || l == "row" || l == "cover" || l == "fit" || l == "tile" || l == "low" || l == "mask" || l == "frame" || l == "site" ||
           l == "empty" || l == "wmap" ||
           l == "copy";
}

// Reads the map and the world map's legend; a malformed line is reported and skipped.
std::vector<art_line_t> read_map(const fs::path& path, std::map<char, src_t>& legend, bool& ok)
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
        if (text[first] == '=') {
            std::string key, src, extra;
            src_t s;
            // "=" alone is the ground of a blank cell.
            if (ss >> key >> src && key == "=")
                key = "= ";
            if (!key.empty() && !src.empty() && !(ss >> extra) && key.size() == 2 && parse_src(src, s) && s.cells.size() == 1)
                legend[key[1]] = s;
            else
                say(path.string() + ":" + std::to_string(n) + ": not \"=C source#cell\": skipped");
            continue;
        }
        art_line_t a;
        std::string src, size, over, extra;
        a.line_no = n;
        char x = 0;
        std::istringstream sz;
        bool good = static_cast<bool>(ss >> a.name >> src >> size);
        if (good && ss >> a.layout && ss >> over)
            good = !(ss >> extra);
        if (good && size == "-") {
            // A sound copied as it is: no size, no layout.
            good = a.layout.empty() && over.empty();
            a.layout = "copy";
        } else if (good) {
            sz.str(size);
            good = (sz >> a.w >> x >> a.h) && x == 'x' && sz.peek() == EOF && a.w > 0 && a.h > 0 && a.w <= 4096 &&
                   a.h <= 4096;
        }
        good = good && known_layout(a.layout) && stays_inside(a.name);
        if (good && a.layout == "wmap")
            good = stays_inside(src);  // the map file, beside the art map
        else if (good)
            good = parse_src(src, a.src);
        if (good && !over.empty())
            good = (a.layout == "low" || a.layout == "row" || a.layout == "frame") && parse_src(over, a.over) &&
                   !a.over.cells.empty();
        if (good && a.layout == "frame")
            good = !over.empty();
        if (!good) {
            say(path.string() + ":" + std::to_string(n) + ": not \"name file WxH [layout]\" inside the folders: skipped");
            continue;
        }
        // The world's map file is read from the source tree (the map's folder's parent).
        if (a.layout == "wmap")
            a.src.file = (fs::absolute(path).parent_path().parent_path() / src).string();
        if (a.layout == "row")
            a.layout.clear();
        // A name without an extension is a picture below gfx/; with one, a file of the program folder.
        a.target = fs::path(a.name).has_extension() ? fs::path(a.name) : fs::path("gfx") / (a.name + ".png");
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

// Loads the member of a pack as RGBA32 (none when the member is missing, or the pack is malformed
// before it).
surf_t load_member(const std::string& pack, const std::string& member)
{
    size_t at = 0;
    while (at < pack.size()) {
        const size_t nl = pack.find('\n', at);
        if (nl == std::string::npos || nl - at > 4096)
            return nullptr;
        std::istringstream hs(pack.substr(at, nl - at));
        std::string tag, name;
        long long bytes = -1;
        if (!(hs >> tag >> bytes >> name) || tag != "IMAGE" || bytes < 0 ||
            static_cast<unsigned long long>(bytes) > pack.size() - nl - 1 || bytes > INT32_MAX)
            return nullptr;
        if (name == member || name == "./" + member) {
            SDL_RWops* rw = SDL_RWFromConstMem(pack.data() + nl + 1, static_cast<int>(bytes));
            surf_t raw(rw ? IMG_Load_RW(rw, 1) : nullptr);
            return raw ? surf_t(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
        }
        at = nl + 1 + static_cast<size_t>(bytes);
    }
    return nullptr;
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
            // A path there names the licence's file, not who holds the copyright.
            if (a != std::string::npos && t[a] != '/')
                return t.substr(a);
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

// A place as written after "@": "x,y", with ",w,h" when it is not one 32 x 32 cell.
std::string place_text(const SDL_Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) +
           (r.w != cell_px || r.h != cell_px ? "," + std::to_string(r.w) + "," + std::to_string(r.h) : "");
}

// The credited name of a source: the file, with its cells when it is cut from a sheet.
std::string credit_key(const src_t& s)
{
    if (s.cells.empty())
        return s.file;
    if (!s.at.empty()) {
        std::string k = s.file + " (at ";
        for (size_t i = 0; i < s.at.size(); ++i)
            k += (i ? "; " : "") + place_text(s.at[i]);
        return k + ")";
    }
    std::string k = s.file + (s.cells.size() == 1 ? " (cell " : " (cells ");
    for (size_t i = 0; i < s.cells.size(); ++i)
        k += (i ? "," : "") + std::to_string(s.cells[i]);
    return k + ")";
}

// A clear w x h picture.
surf_t blank(int w, int h)
{
    surf_t s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (s)
        SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

// The figure of a packed sheet's place, cut inside its own cell: a sheet packed off the grid lets
// the figures beside it reach into the place. The largest group of touching opaque pixels is the
// figure; any other group that meets the place's edge is a neighbour's and is cleared, while what
// stands apart from the figure inside the place (a shadow, a spark) stays.
surf_t own_figure(SDL_Surface* sheet, const SDL_Rect& r)
{
    surf_t out(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out)
        return nullptr;
    SDL_Rect from = r;
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(sheet, &was);
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(sheet, &from, out.get(), nullptr);
    SDL_SetSurfaceBlendMode(sheet, was);
    SDL_LockSurface(out.get());
    auto* px = static_cast<uint8_t*>(out->pixels);
    const int w = r.w, h = r.h;
    auto opaque = [&](int x, int y) { return px[size_t(y) * out->pitch + size_t(x) * 4 + 3] != 0; };
    // Each opaque pixel's group, and per group its pixels and whether it meets the edge.
    std::vector<int> group(size_t(w) * h, -1);
    std::vector<std::vector<int>> members;
    std::vector<bool> edge;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!opaque(x0, y0) || group[size_t(y0) * w + x0] >= 0)
                continue;
            const int g = int(members.size());
            members.emplace_back();
            edge.push_back(false);
            std::vector<int> todo{y0 * w + x0};
            group[size_t(y0) * w + x0] = g;
            while (!todo.empty()) {
                const int i = todo.back();
                todo.pop_back();
                members[size_t(g)].push_back(i);
                const int x = i % w, y = i / w;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    edge[size_t(g)] = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !opaque(nx, ny) ||
                            group[size_t(ny) * w + nx] >= 0)
                            continue;
                        group[size_t(ny) * w + nx] = g;
                        todo.push_back(ny * w + nx);
                    }
            }
        }
    size_t figure = 0;
    for (size_t g = 1; g < members.size(); ++g)
        if (members[g].size() > members[figure].size())
            figure = g;
    for (size_t g = 0; g < members.size(); ++g)
        if (g != figure && edge[g])
            for (int i : members[g])
                std::memset(px + size_t(i / w) * out->pitch + size_t(i % w) * 4, 0, 4);
    SDL_UnlockSurface(out.get());
    return out;
}

// Draws a picture over another at (x, y), blending by alpha.
void put(SDL_Surface* dst, SDL_Surface* src, int x, int y)
{
    if (!dst || !src)
        return;
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect r{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &r);
}

// An empty place's picture: the figure of a painted picture as a pale outline over a faint grey
// fill, so that a slot showing it never passes for one that holds the thing. The figure is what
// stands out from the picture's ground, whether the ground is clear, black or a textured stone.
void to_outline(SDL_Surface* s)
{
    if (!s || s->w < 3 || s->h < 3)
        return;
    SDL_LockSurface(s);
    auto* px = static_cast<uint8_t*>(s->pixels);
    const int w = s->w, h = s->h;
    auto at = [&](int x, int y) { return px + size_t(y) * s->pitch + size_t(x) * 4; };
    auto lum = [](const uint8_t* p) { return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100; };
    // The ground: the middle brightness of the opaque pixels of the picture's rim, three pixels
    // wide (sheets leave a clear line round a cell); a figure that reaches the edge does not shift
    // it. A rim mostly clear is a clear ground: then every opaque pixel is figure.
    std::vector<int> rim;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < 3 || y < 3 || x >= w - 3 || y >= h - 3) && at(x, y)[3] > 96)
                rim.push_back(lum(at(x, y)));
    const size_t n = rim.size();
    const bool clear = n < size_t(w + h);
    if (n > 0)
        std::nth_element(rim.begin(), rim.begin() + long(n / 2), rim.end());
    const int ground = n > 0 ? rim[n / 2] : 0;
    std::vector<uint8_t> fig(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            // On a ground of its own a sheet's cell may bear its neighbour's edge: the rim is ground.
            const bool rim_px = !clear && (x < 2 || y < 2 || x >= w - 2 || y >= h - 2);
            fig[size_t(y) * w + x] = p[3] > 96 && !rim_px && (clear || std::abs(lum(p) - ground) > 40);
        }
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && fig[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = at(x, y);
            if (!in(x, y)) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            const uint8_t g = edge ? 200 : uint8_t(60 + lum(p) / 4);
            p[0] = p[1] = p[2] = g;
            p[3] = edge ? 230 : 70;
        }
    SDL_UnlockSurface(s);
}

// The painter: the packages' files as loaded, and what was made from each.
class painter_t {
public:
    painter_t(fs::path root, fs::path prog, std::map<char, src_t> legend)
        : root_(std::move(root)), prog_(std::move(prog)), legend_(std::move(legend))
    {
    }

    // Paints one line; false with the reason when its placeholder stays.
    bool paint(const art_line_t& a, std::string& why);
    // Every file used, by package, with what was made from it.
    const std::map<size_t, std::map<std::string, std::set<std::string>>>& used() const { return used_; }

private:
    SDL_Surface* file(const src_t& s, std::string& why);
    bool cell_rect(const src_t& s, SDL_Surface* sheet, size_t i, SDL_Rect& r, std::string& why);
    surf_t cell(const src_t& s, size_t i, int w, int h, std::string& why);
    bool tile_cells(SDL_Surface* out, const src_t& s, std::string& why);
    surf_t render(const art_line_t& a, std::string& why);
    surf_t world_map(const art_line_t& a, std::string& why);

    fs::path root_;                                                      // system root
    fs::path prog_;                                                      // program folder
    std::map<char, src_t> legend_;                                       // world map grounds
    std::map<std::pair<size_t, std::string>, surf_t> files_;             // loaded package files
    std::map<fs::path, std::string> packs_;                              // pack files read, by path
    std::map<size_t, std::map<std::string, std::set<std::string>>> used_;  // package -> file -> made
    std::vector<std::pair<size_t, std::string>> pending_;                // sources of the line at hand
};

SDL_Surface* painter_t::file(const src_t& s, std::string& why)
{
    const auto key = std::make_pair(s.pkg, s.file);
    auto it = files_.find(key);
    if (it == files_.end()) {
        const fs::path dir = root_ / pkgs[s.pkg].art_rel;
        const size_t bang = s.file.find('!');
        if (bang == std::string::npos) {
            it = files_.emplace(key, load_rgba(dir / s.file)).first;
        } else {
            // A pack is read once, however many of its members are painted.
            const fs::path pack_file = dir / s.file.substr(0, bang);
            auto pk = packs_.find(pack_file);
            if (pk == packs_.end()) {
                std::ifstream in(pack_file, std::ios::binary);
                std::ostringstream ss;
                ss << in.rdbuf();
                pk = packs_.emplace(pack_file, ss.str()).first;
            }
            it = files_.emplace(key, load_member(pk->second, s.file.substr(bang + 1))).first;
        }
    }
    if (!it->second)
        why = s.file + " is missing or unreadable";
    return it->second.get();
}

bool painter_t::cell_rect(const src_t& s, SDL_Surface* sheet, size_t i, SDL_Rect& r, std::string& why)
{
    if (s.cells.empty()) {
        r = {0, 0, sheet->w, sheet->h};
        return true;
    }
    const int c = s.cells[i % s.cells.size()], cols = std::max(1, sheet->w / cell_px);
    r = !s.at.empty() ? s.at[i % s.at.size()] : SDL_Rect{cell_px * (c % cols), cell_px * (c / cols), cell_px, cell_px};
    if (r.x + r.w > sheet->w || r.y + r.h > sheet->h) {
        why = s.file + " has no cell " + (!s.at.empty() ? "at " + std::to_string(r.x) + "," + std::to_string(r.y)
                                                        : std::to_string(c));
        return false;
    }
    return true;
}

// Cell i of a source (cycling through its cells; the whole picture without cells) at w x h.
surf_t painter_t::cell(const src_t& s, size_t i, int w, int h, std::string& why)
{
    SDL_Surface* sheet = file(s, why);
    SDL_Rect r;
    if (!sheet || !cell_rect(s, sheet, i, r, why))
        return nullptr;
    pending_.emplace_back(s.pkg, credit_key(s));
    if (!s.at.empty()) {
        surf_t own = own_figure(sheet, r);
        return own ? scale_area(own.get(), {0, 0, r.w, r.h}, std::max(1, w), std::max(1, h)) : nullptr;
    }
    return scale_area(sheet, r, std::max(1, w), std::max(1, h));
}

// The cells of a source repeated at their own size over a picture, in turn along each row.
bool painter_t::tile_cells(SDL_Surface* out, const src_t& s, std::string& why)
{
    const size_t n = std::max<size_t>(1, s.cells.size());
    std::vector<surf_t> cells;
    for (size_t i = 0; i < n; ++i) {
        cells.push_back(cell(s, i, cell_px, cell_px, why));
        if (!cells.back())
            return false;
    }
    for (int y = 0; y < out->h; y += cell_px)
        for (int x = 0; x < out->w; x += cell_px)
            put(out, cells[size_t(x / cell_px + y / cell_px) % n].get(), x, y);
    return true;
}

surf_t painter_t::render(const art_line_t& a, std::string& why)
{
    const src_t& s = a.src;
    const size_t n = std::max<size_t>(1, s.cells.size());
    if (a.layout == "wmap")
        return world_map(a, why);
    if (a.layout == "cover") {
        // Scaled to cover the target, the middle kept: a backdrop never stretches.
        SDL_Surface* pic = file(s, why);
        if (!pic)
            return nullptr;
        const double k = std::max(double(a.w) / pic->w, double(a.h) / pic->h);
        const int cw = std::min(pic->w, int(a.w / k + 0.5)), ch = std::min(pic->h, int(a.h / k + 0.5));
        pending_.emplace_back(s.pkg, credit_key(s));
        return scale_area(pic, {(pic->w - cw) / 2, (pic->h - ch) / 2, cw, ch}, a.w, a.h);
    }
    surf_t out = blank(a.w, a.h);
    if (!out)
        return nullptr;
    if (a.layout == "fit") {
        // A figure taller or wider than its square keeps its shape: scaled to fit, centred, feet
        // on the bottom edge like the other figures.
        SDL_Surface* sheet = file(s, why);
        SDL_Rect r;
        if (!sheet || !cell_rect(s, sheet, 0, r, why))
            return nullptr;
        const double k = std::min(double(a.w) / r.w, double(a.h) / r.h);
        const int fw = std::clamp(int(r.w * k + 0.5), 1, a.w), fh = std::clamp(int(r.h * k + 0.5), 1, a.h);
        pending_.emplace_back(s.pkg, credit_key(s));
        surf_t own = s.at.empty() ? nullptr : own_figure(sheet, r);
        surf_t pic = own ? scale_area(own.get(), {0, 0, r.w, r.h}, fw, fh) : scale_area(sheet, r, fw, fh);
        if (!pic)
            return nullptr;
        put(out.get(), pic.get(), (a.w - fw) / 2, a.h - fh);
        return out;
    }
    if (a.layout == "empty") {
        surf_t pic = cell(s, 0, a.w, a.h, why);
        to_outline(pic.get());
        return pic;
    }
    if (a.layout.empty() && n == 1 && a.over.cells.empty())
        return cell(s, 0, a.w, a.h, why);
    if (a.layout.empty()) {
        // Variants side by side, with what stands on each.
        const int vw = a.w / int(n);
        for (size_t i = 0; i < n; ++i) {
            surf_t c = cell(s, i, vw, a.h, why);
            surf_t o = a.over.cells.empty() ? nullptr : cell(a.over, i, vw, a.h, why);
            if (!c || (!o && !a.over.cells.empty()))
                return nullptr;
            put(out.get(), c.get(), int(i) * vw, 0);
            put(out.get(), o.get(), int(i) * vw, 0);
        }
        return out;
    }
    if (a.layout == "tile" || a.layout == "mask" || a.layout == "frame") {
        // The cells repeated at their own size; a mask keeps the placeholder's outline.
        if (!tile_cells(out.get(), s, why))
            return nullptr;
        if (a.layout == "tile")
            return out;
        if (a.layout == "frame") {
            // A floor walled in: the second source's cells kept in a band round the edge, so the
            // picture still reads as a walled room when stretched to a room of any shape.
            surf_t wall = blank(a.w, a.h);
            if (!wall || !tile_cells(wall.get(), a.over, why))
                return nullptr;
            const int band = std::max(1, std::min({cell_px / 4, a.w / 4, a.h / 4}));
            for (int y = 0; y < a.h; ++y) {
                const auto* sp = static_cast<const uint8_t*>(wall->pixels) + size_t(y) * wall->pitch;
                auto* dp = static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch;
                for (int x = 0; x < a.w; ++x)
                    if (x < band || y < band || x >= a.w - band || y >= a.h - band)
                        std::copy(sp + x * 4, sp + x * 4 + 4, dp + x * 4);
            }
            return out;
        }
        surf_t shape = load_rgba(prog_ / a.target);
        if (!shape || shape->w != a.w || shape->h != a.h) {
            why = a.target.string() + " has no placeholder of " + std::to_string(a.w) + "x" + std::to_string(a.h) +
                  " to take the shape of";
            return nullptr;
        }
        for (int y = 0; y < a.h; ++y) {
            const auto* sp = static_cast<const uint8_t*>(shape->pixels) + size_t(y) * shape->pitch;
            auto* dp = static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch;
            for (int x = 0; x < a.w; ++x)
                dp[x * 4 + 3] = uint8_t(dp[x * 4 + 3] * sp[x * 4 + 3] / 255);
        }
        return out;
    }
    if (a.layout == "low") {
        // World ground: each variant in the lower cell; what stands on it reaches into the upper.
        const int side = std::min(a.w / int(n), a.h / 2);
        for (size_t i = 0; i < n; ++i) {
            surf_t g = cell(s, i, side, side, why);
            if (!g)
                return nullptr;
            put(out.get(), g.get(), int(i) * side, a.h - side);
            if (!a.over.cells.empty()) {
                surf_t o = cell(a.over, i, side, side, why);
                if (!o)
                    return nullptr;
                put(out.get(), o.get(), int(i) * side, a.h - side - side / 2);
            }
        }
        return out;
    }
    if (a.layout == "site") {
        // Frames 256 s wide and 256 s + 256 high: the picture stands on the bottom square.
        const int sz = std::max(1, (a.h - 256) / 256), fw = 256 * sz, frames = std::max(1, a.w / fw);
        for (int f = 0; f < frames; ++f) {
            surf_t c = cell(s, size_t(f), fw, fw, why);
            if (!c)
                return nullptr;
            put(out.get(), c.get(), f * fw, a.h - fw);
        }
        return out;
    }
    why = "layout " + a.layout + " does not paint pictures";
    return nullptr;
}

// The fixed world's picture: every cell of the map file in its ground's tile (the legend).
surf_t painter_t::world_map(const art_line_t& a, std::string& why)
{
    std::ifstream f(a.src.file);
    std::vector<std::string> rows;
    std::string line;
    std::getline(f, line);  // the heading line
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            rows.push_back(line);
    }
    size_t cols = 0;
    for (const std::string& r : rows)
        cols = std::max(cols, r.size());
    if (rows.empty() || cols == 0 || legend_.empty()) {
        why = rows.empty() ? a.src.file + " holds no map" : std::string("the map has no legend");
        return nullptr;
    }
    surf_t out = blank(a.w, a.h);
    std::map<char, surf_t> tiles;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < cols; ++x) {
            const char c = x < rows[y].size() ? rows[y][x] : '.';
            // Cell edges from the scaled grid, so the cells fill the picture without gaps.
            const int x0 = int(x * size_t(a.w) / cols), x1 = int((x + 1) * size_t(a.w) / cols);
            const int y0 = int(y * size_t(a.h) / rows.size()), y1 = int((y + 1) * size_t(a.h) / rows.size());
            auto it = legend_.find(c);
            if (it == legend_.end())
                it = legend_.begin();
            surf_t& t = tiles[it->first];
            if (!t || t->w != x1 - x0 || t->h != y1 - y0)
                t = cell(it->second, 0, x1 - x0, y1 - y0, why);
            if (!t)
                return nullptr;
            put(out.get(), t.get(), x0, y0);
        }
    return out;
}

bool painter_t::paint(const art_line_t& a, std::string& why)
{
    pending_.clear();
    const fs::path dst = prog_ / a.target;
    std::error_code ec;
    fs::create_directories(dst.parent_path(), ec);
    bool ok = false;
    if (a.layout == "copy") {
        // A sound or tune as the package ships it; the game looks for its own format first.
        const fs::path from = root_ / pkgs[a.src.pkg].art_rel / a.src.file;
        ok = fs::is_regular_file(from, ec) && fs::copy_file(from, dst, fs::copy_options::overwrite_existing, ec);
        if (!ok) {
            why = a.src.file + " is missing or cannot be copied";
        } else {
            pending_.emplace_back(a.src.pkg, a.src.file);
            // A tune's generated stand-in goes, or its theme would play both; a sound's stays,
            // as the game looks for the copy first.
            fs::path stand_in = dst;
            stand_in.replace_extension(".wav");
            if (stand_in != dst && a.target.parent_path().filename() == "music")
                fs::remove(stand_in, ec);
        }
    } else {
        surf_t out = render(a, why);
        if (out) {
            const bool jpg = dst.extension() == ".jpg";
            ok = (jpg ? IMG_SaveJPG(out.get(), dst.string().c_str(), 88) : IMG_SavePNG(out.get(), dst.string().c_str())) == 0;
            if (!ok)
                why = "cannot write " + dst.string();
        }
    }
    if (!ok)
        return false;
    for (const auto& [pkg, key] : pending_)
        used_[pkg][key].insert(a.target.generic_string());
    return true;
}

// The first copyright line of a package's licence file ("Copyright: x" or "Copyright x").
std::string copyright_of(const fs::path& file)
{
    std::string cr = copyright_line(file);
    if (!cr.empty())
        return cr;
    std::ifstream in(file);
    std::string t;
    while (std::getline(in, t))
        if (t.starts_with("Copyright ") && t.find_first_of("0123456789") != std::string::npos)
            return t.substr(10);
    return {};
}

// Writes the credits of the files used, a section per package.
bool write_credits(const fs::path& out, const fs::path& root,
                   const std::map<size_t, std::map<std::string, std::set<std::string>>>& used)
{
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << "Painted pictures and sounds\n"
      << "===========================\n\n"
      << "The pictures and sounds listed below were made from the art of Debian packages. The\n"
      << "pictures were scaled (cells cut from their sheets, tiles laid side by side) from the\n"
      << "original files; the sounds are copied as they are. What was made is under the same licence\n"
      << "as its source.\n";
    for (const auto& [pkg, files] : used) {
        const pkg_t& p = pkgs[pkg];
        const std::string cr = copyright_of(root / p.copy_rel);
        o << "\n\n" << p.name << " (files below /" << p.art_rel << "/)\n"
          << std::string(std::string(p.name).size(), '-') << "\n\n"
          << p.licence << "Copyright: " << (cr.empty() ? std::string("(not stated)") : cr) << "\n";
        if (std::string(p.prefix) == "flare") {
            const std::vector<std::string> artists = visual_artists(root / p.art_rel / flare_credits_rel);
            o << "Artists: ";
            for (size_t i = 0; i < artists.size(); ++i)
                o << (i ? ", " : "") << artists[i];
            o << (artists.empty() ? "(see the package's credits)" : "") << "\n";
        } else {
            o << "Artists: the tile artists credited by the package's upstream project\n";
        }
        o << "\nFiles used, with what was made from each:\n";
        for (const auto& [file, names] : files) {
            o << "\n" << file << "\n";
            for (const std::string& n : names)
                o << "    " << n << "\n";
        }
    }
    return static_cast<bool>(o);
}

// Takes the painted files out of the program folder's stand-in list.
void prune_stand_ins(const fs::path& prog, const std::set<std::string>& painted)
{
    const fs::path list = prog / "stand_ins.txt";
    std::ifstream in(list);
    if (!in)
        return;
    std::string t, keep;
    while (std::getline(in, t)) {
        const std::string path = t.substr(0, t.find(' '));
        if (!painted.count(path))
            keep += t + "\n";
    }
    in.close();
    std::ofstream(list, std::ios::binary | std::ios::trunc) << keep;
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
    std::error_code ec;
    bool installed[n_pkgs] = {};
    bool any = false;
    for (size_t i = 0; i < n_pkgs; ++i) {
        installed[i] = fs::is_directory(root / pkgs[i].art_rel, ec);
        any = any || installed[i];
        if (!installed[i])
            say(std::string(pkgs[i].name) + " is not installed: the pictures mapped from it keep their placeholders");
    }
    if (!any)
        return 0;
    std::map<char, src_t> legend;
    bool map_ok = false;
    const std::vector<art_line_t> lines = read_map(argv[1], legend, map_ok);
    if (!map_ok)
        return 1;
    for (auto it = legend.begin(); it != legend.end();)
        it = installed[it->second.pkg] ? std::next(it) : legend.erase(it);
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0) {
        say(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    int images = 0, sounds = 0, kept = 0;
    std::set<std::string> painted;
    std::map<size_t, std::map<std::string, std::set<std::string>>> used;
    {
        painter_t p(root, prog, legend);
        for (const art_line_t& a : lines) {
            if ((a.layout != "wmap" && !installed[a.src.pkg]) || (!a.over.cells.empty() && !installed[a.over.pkg])) {
                ++kept;
                continue;
            }
            std::string why;
            if (!p.paint(a, why)) {
                say(why + ": " + a.name + " keeps its placeholder");
                ++kept;
                continue;
            }
            painted.insert(a.target.generic_string());
            if (a.layout == "copy")
                painted.insert(fs::path(a.target).replace_extension(".wav").generic_string());
            ++(a.layout == "copy" ? sounds : images);
        }
        used = p.used();
    }
    IMG_Quit();
    SDL_Quit();
    prune_stand_ins(prog, painted);
    const fs::path credits = prog / "CREDITS-art.txt";
    if (used.empty())
        fs::remove(credits, ec);
    else if (!write_credits(credits, root, used)) {
        say("cannot write " + credits.string());
        return 1;
    }
    std::cout << "paint_art: " << images << " images painted, " << sounds << " sounds copied, " << kept
              << " placeholders kept\n";
    return 0;
}
