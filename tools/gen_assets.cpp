// Build-time generator of the placeholder images and sounds of the program folder.
// Usage: gen_assets <list file> <program folder> [label font]
// Each list line: path width height kind [label]. Images are written as PNG,
// sounds as 16-bit PCM WAV. Output is deterministic so builds are repeatable.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Asset {
    std::string path;
    int w = 0;
    int h = 0;
    std::string kind;
    std::string label;
};

constexpr double kPi = 3.14159265358979323846;

// Small deterministic hash so that each asset gets its own hue.
uint32_t name_hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

SDL_Color hue_colour(uint32_t hash, int light) {
    static const SDL_Color base[] = {{70, 110, 170, 255}, {150, 90, 60, 255}, {80, 140, 90, 255},
                                     {140, 80, 140, 255}, {160, 140, 60, 255}, {70, 140, 150, 255}};
    SDL_Color c = base[hash % 6];
    auto adj = [light](Uint8 v) { return static_cast<Uint8>(std::clamp(v + light, 0, 255)); };
    return {adj(c.r), adj(c.g), adj(c.b), 255};
}

class Canvas {
public:
    Canvas(int w, int h) : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Canvas() { SDL_FreeSurface(s_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    SDL_Surface* get() const { return s_; }
    void fill(int x, int y, int w, int h, SDL_Color c) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s_, &r, SDL_MapRGBA(s_->format, c.r, c.g, c.b, c.a));
    }
    void frame(int x, int y, int w, int h, int t, SDL_Color c) {
        fill(x, y, w, t, c);
        fill(x, y + h - t, w, t, c);
        fill(x, y, t, h, c);
        fill(x + w - t, y, t, h, c);
    }
    void pixel(int x, int y, SDL_Color c) { fill(x, y, 1, 1, c); }

private:
    SDL_Surface* s_;
};

// Folder of the asset list: the labels of kinds that read a file name it relative to it.
fs::path list_dir;

void draw_label(Canvas& cv, TTF_Font* font, const std::string& label, SDL_Rect box, SDL_Color c) {
    if (!font || label.empty() || label == "-") return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, label.c_str(), c);
    if (!t) return;
    double scale = std::min(1.0, std::min(double(box.w) / t->w, double(box.h) / t->h));
    SDL_Rect dst{box.x + (box.w - int(t->w * scale)) / 2, box.y + (box.h - int(t->h * scale)) / 2,
                 int(t->w * scale), int(t->h * scale)};
    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(t, nullptr, cv.get(), &dst);
    SDL_FreeSurface(t);
}

// A framed panel whose border is clearly distinct from its centre, so that
// nine-slice drawing can be checked by eye (icons).
void panel(Canvas& cv, int x, int y, int w, int h, SDL_Color body, int border) {
    cv.fill(x, y, w, h, {20, 20, 24, 255});
    cv.fill(x + 1, y + 1, w - 2, h - 2, {Uint8(body.r / 2), Uint8(body.g / 2), Uint8(body.b / 2), 255});
    cv.fill(x + border, y + border, w - 2 * border, h - 2 * border, body);
    cv.frame(x + border - 1, y + border - 1, w - 2 * border + 2, h - 2 * border + 2, 1, {210, 200, 160, 255});
}

// The skins' one palette, taken from the main menu: night blue bodies, warm brown bars and
// buttons, gold and bronze rims. Every body keeps the text colour (248, 248, 238) at a contrast
// of at least 4.5:1.
namespace pal {
const SDL_Color night{24, 30, 50, 255};      // panels, dialogs, tooltips, menus
const SDL_Color deep{14, 17, 28, 255};       // sunken panels ("_k") and tracks
const SDL_Color brown{84, 60, 42, 255};      // title bars, button rows, buttons
const SDL_Color brown_dk{66, 48, 34, 255};   // borders of dialogs
const SDL_Color thumb{110, 86, 58, 255};     // scroll thumbs
const SDL_Color bronze{150, 118, 72, 255};   // rims
const SDL_Color gold{238, 204, 136, 255};    // marked rims and ornaments
const SDL_Color parchment{214, 192, 146, 255};  // dialog title bars, under the dialogs' dark title text
const SDL_Color edge{8, 10, 16, 255};        // the outermost line
}  // namespace pal

// Lighter or darker by a step on every channel.
SDL_Color shade(SDL_Color c, int step) {
    auto ch = [step](Uint8 v) { return Uint8(std::clamp(int(v) + step, 0, 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Body colour of a skin by its name; "_h" and "_hot" skins are a shade lighter, "_d" ones (disabled)
// greyed, so that the states of a control stay apart.
SDL_Color skin_body(const std::string& path) {
    auto has = [&path](const char* part) { return path.find(part) != std::string::npos; };
    auto ends = [&path](const std::string& tail) {
        return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    SDL_Color c = pal::night;
    if (has("dlg_title"))
        c = pal::parchment;
    else if (has("scroll_x_bar") || has("scroll_y_bar") || has("trk_c"))
        c = pal::thumb;
    else if (has("_bg_k") || has("_2_k") || has("scroll_") || has("trk_bg") || has("pct_"))
        c = pal::deep;
    else if (has("bdr_t") || has("bdr_b"))
        c = pal::brown_dk;
    else if (has("title") || has("btn_pnl") || has("foot") || has("head") || has("main_menu_bg") || has("trk_ptr") ||
             has("_io_"))
        c = pal::brown;
    if (ends("_h.png") || ends("_hot.png")) return shade(c, 20);
    // List item grounds by kind: moss for easy, wine for hard.
    if (ends("_bg_g.png")) return SDL_Color{40, 62, 44, 255};
    if (ends("_bg_r.png")) return SDL_Color{78, 36, 34, 255};
    if (ends("_d.png")) {
        const Uint8 grey = Uint8((c.r + c.g + c.b) / 3);
        return shade({grey, grey, grey, 255}, 10);
    }
    return c;
}

// Rim colour of a skin: bronze, greyed on a disabled ("_d") skin.
SDL_Color skin_rim(const std::string& path) {
    const std::string tail = "_d.png";
    const bool disabled = path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    return disabled ? SDL_Color{96, 94, 90, 255} : pal::bronze;
}

// A skin panel: a dark outer line and a rim within the outer two pixels, the body everywhere else,
// so that no painter's margin cuts through a frame and the text sits on one colour.
void skin_panel(Canvas& cv, int x, int y, int w, int h, SDL_Color body, SDL_Color rim) {
    cv.fill(x, y, w, h, body);
    cv.frame(x, y, w, h, 1, pal::edge);
    if (w > 2 && h > 2) cv.frame(x + 1, y + 1, w - 2, h - 2, 1, rim);
}

// Number from a label ("" or "-" give the fallback).
int label_int(const std::string& label, int fallback) {
    if (label.empty() || label == "-") return fallback;
    try {
        return std::max(1, std::stoi(label));
    } catch (...) {
        return fallback;
    }
}

// Named accent colours of frames and glows.
SDL_Color accent(const std::string& name) {
    if (name == "hot") return {255, 255, 255, 90};
    if (name == "sel") return {238, 204, 136, 255};
    if (name == "y") return {250, 220, 80, 255};
    if (name == "tip") return {120, 180, 255, 80};
    if (name == "chk") return {120, 220, 140, 70};
    if (name == "k") return {0, 0, 0, 170};
    if (name == "bdr") return {200, 190, 150, 255};
    if (name == "red") return {230, 70, 70, 255};
    if (name == "green") return {90, 210, 110, 255};
    return {220, 220, 220, 255};
}

// A horizontal bar whose two end caps are a shade lighter than its middle, so three-slice drawing
// shows; a rim within the outer two pixels as on the panels.
void bar3(Canvas& cv, int w, int h, int cap, SDL_Color body, SDL_Color rim, bool vertical) {
    skin_panel(cv, 0, 0, w, h, body, rim);
    const SDL_Color end = shade(body, 16);
    if (w <= 4 || h <= 4) return;
    if (vertical) {
        int c = std::min(cap, h / 2) - 2;
        cv.fill(2, 2, w - 4, c, end);
        cv.fill(2, h - 2 - c, w - 4, c, end);
    } else {
        int c = std::min(cap, w / 2) - 2;
        cv.fill(2, 2, c, h - 4, end);
        cv.fill(w - 2 - c, 2, c, h - 4, end);
    }
}

// A filled triangle pointing up, down, left or right ("U"/"D" add a bar at the tip).
void arrow(Canvas& cv, int w, int h, char dir, SDL_Color c) {
    int m = std::max(1, std::min(w, h) / 8);
    int x0 = m, y0 = m, aw = w - 2 * m, ah = h - 2 * m;
    bool bar = dir == 'U' || dir == 'D';
    if (bar) {
        int t = std::max(1, ah / 6);
        cv.fill(x0, dir == 'U' ? y0 : y0 + ah - t, aw, t, c);
        if (dir == 'U') y0 += 2 * t;
        ah -= 2 * t;
        dir = dir == 'U' ? 'u' : 'd';
    }
    for (int i = 0; i < (dir == 'u' || dir == 'd' ? ah : aw); ++i) {
        if (dir == 'u' || dir == 'd') {
            int len = std::max(1, aw * (i + 1) / ah);
            int y = dir == 'u' ? y0 + i : y0 + ah - 1 - i;
            cv.fill(x0 + (aw - len) / 2, y, len, 1, c);
        } else {
            int len = std::max(1, ah * (i + 1) / aw);
            int x = dir == 'l' ? x0 + i : x0 + aw - 1 - i;
            cv.fill(x, y0 + (ah - len) / 2, 1, len, c);
        }
    }
}

// An autotile sheet of 4 x 8 quarter pieces: rows 2-5 hold a framed block two cells wide and
// high (outer corners, edges, centre), columns 2-3 of rows 0-1 the inner corners (the border only
// at the block's four corners), columns 0-1 of rows 0-1 a lone framed cell. Each quarter carries
// its index in a dim label, so a wrong quarter shows on screen.
void autotile(Canvas& cv, int w, int h, SDL_Color body, TTF_Font* font) {
    const int qw = w / 4, qh = h / 8, t = std::max(1, qw / 8);
    const SDL_Color edge{235, 225, 180, 255}, unused{40, 40, 44, 255};
    cv.fill(0, 0, w, h, unused);
    cv.fill(0, 0, 2 * qw, 2 * qh, body);
    cv.frame(0, 0, 2 * qw, 2 * qh, t, edge);
    cv.fill(2 * qw, 0, 2 * qw, 2 * qh, body);
    for (int cx : {2 * qw, 4 * qw - t})
        for (int cy : {0, 2 * qh - t}) cv.fill(cx, cy, t, t, edge);
    cv.fill(0, 2 * qh, 4 * qw, 4 * qh, body);
    cv.frame(0, 2 * qh, 4 * qw, 4 * qh, t, edge);
    const SDL_Color dim{Uint8(std::min(255, body.r + 40)), Uint8(std::min(255, body.g + 40)),
                        Uint8(std::min(255, body.b + 40)), 255};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            draw_label(cv, font, std::to_string(c + r * 4), {c * qw + qw / 4, r * qh + qh / 4, qw / 2, qh / 2}, dim);
}

// A night landscape for scene backgrounds: a sky that lightens towards the horizon, scattered
// stars and two ranges of hills, the nearer one darker.
void backdrop(Canvas& cv, int w, int h, uint32_t hash) {
    const int horizon = h * 2 / 3;
    for (int y = 0; y < h; ++y) {
        int t = std::min(255, y * 255 / std::max(1, horizon));
        cv.fill(0, y, w, 1, {Uint8(14 + t * 60 / 255), Uint8(18 + t * 40 / 255), Uint8(40 + t * 50 / 255), 255});
    }
    uint32_t r = hash | 1;
    for (int i = 0; i < w * h / 2500; ++i) {
        r = r * 1103515245u + 12345u;
        int x = int((r >> 8) % uint32_t(w));
        r = r * 1103515245u + 12345u;
        int y = int((r >> 8) % uint32_t(std::max(1, horizon - h / 8)));
        Uint8 v = Uint8(150 + (r >> 4) % 100);
        cv.fill(x, y, 1 + int(r % 5 == 0), 1 + int(r % 5 == 0), {v, v, Uint8(std::min(255, v + 20)), 255});
    }
    auto ridge = [&](double base, double amp, double f1, double f2, SDL_Color c) {
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w;
            int top = int(base + amp * (0.6 * std::sin(u * f1 * 2 * kPi + 1.3) + 0.4 * std::sin(u * f2 * 2 * kPi)));
            cv.fill(x, std::clamp(top, 0, h), 1, h - std::clamp(top, 0, h), c);
        }
    };
    ridge(horizon - h * 0.06, h * 0.07, 2.0, 5.0, {34, 38, 58, 255});
    ridge(horizon + h * 0.08, h * 0.05, 1.5, 4.0, {18, 20, 30, 255});
}

// A title banner on a clear ground: the label (underscores as spaces) in large letters with a
// shadow and a rule below; the bottom eighth stays clear, so a panel may overlap it.
void banner(Canvas& cv, int w, int h, std::string label, TTF_Font* title) {
    std::replace(label.begin(), label.end(), '_', ' ');
    const int text_h = h * 5 / 8, rule_y = h * 11 / 16;
    if (title) {
        const SDL_Color shadow{0, 0, 0, 200}, gold{238, 204, 136, 255};
        draw_label(cv, title, label, {w / 16 + 4, h / 16 + 4, w * 7 / 8, text_h}, shadow);
        draw_label(cv, title, label, {w / 16, h / 16, w * 7 / 8, text_h}, gold);
    }
    for (int x = w / 8; x < w * 7 / 8; ++x) {
        int d = std::abs(x - w / 2), a = 255 - d * 255 / (w * 3 / 8);
        cv.fill(x, rule_y, 1, 3, {200, 190, 150, Uint8(std::clamp(a, 0, 255))});
    }
    for (int dy = -8; dy <= 8; ++dy) {
        int half = 8 - std::abs(dy);
        cv.fill(w / 2 - half, rule_y + 1 + dy, 2 * half + 1, 1, {238, 204, 136, 255});
    }
}

// Local tile colour: the "RRGGBB" that leads a tile label (grey for a label without one).
SDL_Color ltile_colour(const std::string& label) {
    unsigned v = 0x808080;
    if (label.size() < 6 || std::sscanf(label.substr(0, 6).c_str(), "%6x", &v) != 1) v = 0x808080;
    return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v), 255};
}

// A local map tile: four square variants in a row, each the label's colour with a pattern that
// tells the tile's kind at a glance (label "RRGGBB:k"; k one of g grass, d speckled ground, p path,
// m mud, w water, b wall blocks, t tree, r rock, c ore specks, s spike, u bush; anything else is
// drawn as a glyph).
void ltile(Canvas& cv, int w, int h, const std::string& label, uint32_t hash, TTF_Font* font) {
    const SDL_Color c = ltile_colour(label);
    const std::string k = label.size() > 7 ? label.substr(7) : "";
    const int side = std::max(1, std::min(w / 4, h));
    const SDL_Color dark = shade(c, -40), light = shade(c, 40);
    for (int v = 0; v < 4; ++v) {
        const int x0 = v * side;
        uint32_t r = (hash + uint32_t(v) * 7919u) | 1u;
        auto next = [&r](int n) {
            r = r * 1103515245u + 12345u;
            return int((r >> 8) % uint32_t(std::max(1, n)));
        };
        auto disc = [&](int cx, int cy, int rad, SDL_Color col) {
            for (int y = -rad; y <= rad; ++y) {
                const int half = int(std::sqrt(double(rad * rad - y * y)));
                cv.fill(x0 + cx - half, cy + y, 2 * half + 1, 1, col);
            }
        };
        if (k == "t" || k == "u" || k == "r" || k == "c" || k == "s") {
            // Things that stand on the ground keep a ground-coloured backing so they read as objects.
            cv.fill(x0, 0, side, side, shade(c, -70));
        } else {
            cv.fill(x0, 0, side, side, c);
        }
        const int s8 = std::max(1, side / 8);
        if (k == "g" || k == "d" || k == "m") {
            const SDL_Color dot = k == "g" ? dark : k == "m" ? shade(c, -25) : light;
            for (int i = 0; i < 10; ++i) {
                const int px = next(side - 2), py = next(side - 3);
                if (k == "g") cv.fill(x0 + px, py, 1, 3, dot);
                else if (k == "m") disc(px, py + 1, s8, dot);
                else cv.fill(x0 + px, py, 2, 2, dot);
            }
        } else if (k == "p") {
            cv.fill(x0, side / 4, side, side / 2, light);
            for (int i = 0; i < 6; ++i) cv.fill(x0 + next(side - 2), side / 4 + next(side / 2), 2, 2, dark);
        } else if (k == "w") {
            for (int y = side / 6; y < side; y += side / 3)
                for (int x = 0; x < side; ++x)
                    cv.pixel(x0 + x, y + int(1.5 * std::sin((x + v * 3) * 2 * kPi / side * 2)), light);
        } else if (k == "b") {
            const int bh = std::max(2, side / 4);
            for (int y = 0; y < side; y += bh) {
                cv.fill(x0, y, side, 1, dark);
                for (int x = ((y / bh) % 2) * bh; x < side; x += 2 * bh) cv.fill(x0 + x, y, 1, bh, dark);
            }
        } else if (k == "t") {
            cv.fill(x0 + side / 2 - s8, side / 2, 2 * s8, side / 2 - s8, {90, 64, 40, 255});
            disc(side / 2, side * 2 / 5, side * 3 / 10, c);
            disc(side / 2 - s8, side * 2 / 5 - s8, side / 8, light);
        } else if (k == "u") {
            disc(side / 3, side * 3 / 5, side / 4, c);
            disc(side * 2 / 3, side * 3 / 5, side / 4, c);
            disc(side / 2, side * 2 / 5, side / 4, light);
        } else if (k == "r" || k == "c") {
            const SDL_Color body = k == "r" ? c : SDL_Color{92, 88, 80, 255};
            disc(side / 2, side / 2 + s8, side * 3 / 8, body);
            disc(side / 2 - s8, side / 2 - s8, side / 7, shade(body, 40));
            if (k == "c")
                for (int i = 0; i < 6; ++i) cv.fill(x0 + side / 4 + next(side / 2), side / 4 + next(side / 2), 3, 3, c);
        } else if (k == "s") {
            for (int y = side / 6; y < side - s8; ++y) {
                const int half = (y - side / 6) * side / 3 / std::max(1, side - side / 6);
                cv.fill(x0 + side / 2 - half, y, 2 * half + 1, 1, c);
            }
        } else if (!k.empty()) {
            draw_label(cv, font, k, {x0 + side / 8, side / 8, side * 3 / 4, side * 3 / 4}, {250, 245, 230, 255});
        }
        cv.frame(x0, 0, side, side, 1, shade(c, -20));
    }
}

// A world terrain sheet: four variants in a row, each one cell wide and two high; the lower cell
// holds the ground's pattern (as a local map tile), and tall ground (trees, rocks, bushes) reaches
// into the upper cell too, so that it overlaps the cell above when drawn.
void wtile(Canvas& cv, int w, int h, const std::string& label, uint32_t hash, TTF_Font* font) {
    const int side = std::max(1, std::min(w / 4, h / 2));
    Canvas row(side * 4, side);
    if (!row.get()) return;
    ltile(row, side * 4, side, label, hash, font);
    const std::string k = label.size() > 7 ? label.substr(7) : "";
    const bool tall = k == "t" || k == "r" || k == "u";
    SDL_Rect low{0, side, side * 4, side};
    SDL_BlitSurface(row.get(), nullptr, cv.get(), &low);
    if (tall) {
        SDL_Rect up{0, side / 2, side * 4, side / 2};
        SDL_Rect src{0, 0, side * 4, side / 2};
        SDL_BlitSurface(row.get(), &src, cv.get(), &up);
    }
}

// The fixed world's painted picture: every cell of the map file (label: its path beside the
// list) in its ground's colour with a little texture, the coasts darkened.
bool wldmap(Canvas& cv, int w, int h, const fs::path& map_file) {
    std::ifstream f(map_file);
    std::vector<std::string> rows;
    std::string line;
    std::getline(f, line);  // the heading line
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    if (rows.empty()) return false;
    const int cols = int(rows[0].size()), nrows = int(rows.size());
    const int cw = std::max(1, w / std::max(1, cols)), ch = std::max(1, h / std::max(1, nrows));
    auto colour = [](char c) -> SDL_Color {
        switch (c) {
        case 'T': return {46, 98, 50, 255};
        case '^': return {150, 132, 84, 255};
        case 'M': return {118, 112, 108, 255};
        case '-': return {70, 120, 170, 255};
        case '~': return {34, 66, 120, 255};
        default: return {112, 150, 72, 255};
        }
    };
    for (int y = 0; y < nrows; ++y)
        for (int x = 0; x < cols && x < int(rows[size_t(y)].size()); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            const SDL_Color base = colour(c);
            cv.fill(x * cw, y * ch, cw, ch, base);
            uint32_t r = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            for (int i = 0; i < 24; ++i) {
                r = r * 1103515245u + 12345u;
                const int px = int((r >> 8) % uint32_t(cw)), py = int((r >> 16) % uint32_t(ch));
                cv.fill(x * cw + px, y * ch + py, 2, 2, shade(base, (r & 1) ? 18 : -18));
            }
            if (c == 'M' || c == '^')
                for (int i = 0; i < cw / 2; ++i)
                    cv.fill(x * cw + cw / 2 - i, y * ch + ch / 4 + i, 2 * i + 1, 1, shade(base, c == 'M' ? 40 : 20));
        }
    return true;
}

// A road sheet: 4 x 4 square shapes; column by the horizontal neighbours (0 none, 1 right, 2 both,
// 3 left), row by the vertical ones (0 none, 1 down, 2 both, 3 up); a bar from the middle to
// each side that has a road, over a clear ground.
void roads(Canvas& cv, int w, int h, const std::string& label) {
    const SDL_Color c = ltile_colour(label + ":p"), edge = shade(c, -50);
    const int side = std::max(1, std::min(w, h) / 4), half = side / 2, bw = std::max(2, side / 4);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x0 = col * side, y0 = row * side;
            const bool left = col == 2 || col == 3, right = col == 1 || col == 2;
            const bool up = row == 2 || row == 3, down = row == 1 || row == 2;
            auto bar = [&](int x, int y, int bw2, int bh2) {
                cv.fill(x - 1, y - 1, bw2 + 2, bh2 + 2, edge);
                cv.fill(x, y, bw2, bh2, c);
            };
            bar(x0 + half - bw / 2, y0 + half - bw / 2, bw, bw);
            if (left) bar(x0, y0 + half - bw / 2, half, bw);
            if (right) bar(x0 + half, y0 + half - bw / 2, side - half, bw);
            if (up) bar(x0 + half - bw / 2, y0, bw, half);
            if (down) bar(x0 + half - bw / 2, y0 + half, bw, side - half);
        }
}

// A world site sheet: frames side by side, each 256·s wide and 256·s + 256 high (s = the site's
// footprint in cells), the bottom square standing on the site's cells and the top 256 pixels
// reaching above them; over a clear ground, a building in the frame's hue with the label on its
// wall and a roof rising into the upper part. Each frame a little different (its variant).
void site_sheet(Canvas& cv, int w, int h, const std::string& label, uint32_t hash, TTF_Font* font) {
    const int s = std::max(1, (h - 256) / 256), fw = 256 * s, frames = std::max(1, w / fw);
    for (int f = 0; f < frames; ++f) {
        const int x0 = f * fw, foot = h - fw;  // foot: top of the square on the cells
        const SDL_Color wall = hue_colour(hash + uint32_t(f) * 7u, 20), roof = shade(wall, -45);
        const int bw = fw * 5 / 8 - f * fw / 16, bx = x0 + (fw - bw) / 2;
        const int bh = fw * 3 / 8, by = foot + fw - fw / 8 - bh;
        // Shadow, walls with a rim, a door.
        cv.fill(bx - fw / 16, by + bh - fw / 32, bw + fw / 8, fw / 16, {0, 0, 0, 90});
        cv.fill(bx, by, bw, bh, shade(wall, -70));
        cv.fill(bx + 3, by + 3, bw - 6, bh - 6, wall);
        cv.fill(bx + bw / 2 - fw / 24, by + bh - fw / 8, fw / 12, fw / 8 - 3, shade(wall, -80));
        // Roof: a triangle from the walls' top up into the upper part.
        const int rise = std::min(by - 8, fw / 3 + 64);
        for (int i = 0; i < rise; ++i) {
            const int half = (bw / 2 + fw / 16) * (rise - i) / rise;
            cv.fill(x0 + fw / 2 - half, by - i, 2 * half, 1, i % 6 == 0 ? shade(roof, -25) : roof);
        }
        draw_label(cv, font, label, {bx + 6, by + 6, bw - 12, bh / 2}, {250, 245, 230, 255});
    }
}

bool write_image(const Asset& a, const fs::path& out, TTF_Font* font, TTF_Font* title) {
    if (a.w <= 0 || a.h <= 0) return false;
    Canvas cv(a.w, a.h);
    if (!cv.get()) return false;
    uint32_t hash = name_hash(a.path);
    const SDL_Color ink{250, 245, 230, 255};
    if (a.kind == "null") {
        for (int y = 0; y < a.h; y += 8)
            for (int x = 0; x < a.w; x += 8)
                cv.fill(x, y, 8, 8, ((x + y) / 8) % 2 ? SDL_Color{255, 0, 255, 255} : SDL_Color{0, 0, 0, 255});
    } else if (a.kind == "icon" || a.kind == "glyph") {
        panel(cv, 0, 0, a.w, a.h, hue_colour(hash, 0), std::max(2, a.w / 12));
        std::string label = a.label;
        std::replace(label.begin(), label.end(), '_', ' ');
        draw_label(cv, font, label, {a.w / 8, a.h / 8, a.w * 3 / 4, a.h * 3 / 4}, ink);
    } else if (a.kind == "cursor") {
        // Arrow with its tip at (0,0): the hot spot of every cursor.
        int len = std::min(a.w, a.h) * 3 / 4;
        for (int y = 0; y < len; ++y)
            for (int x = 0; x <= y / 2 + 1 && x < a.w; ++x) {
                bool edge = x == 0 || x >= y / 2 || y == len - 1;
                cv.pixel(x, y, edge ? SDL_Color{0, 0, 0, 255} : SDL_Color{250, 250, 250, 255});
            }
        draw_label(cv, font, a.label, {a.w / 2, a.h / 2, a.w / 2, a.h / 2}, {255, 220, 90, 255});
    } else if (a.kind == "skin9") {
        // The label is the border that the nine-slice drawing keeps; the rim stays well inside it.
        skin_panel(cv, 0, 0, a.w, a.h, skin_body(a.path), skin_rim(a.path));
    } else if (a.kind == "skin3" || a.kind == "skin3v") {
        bool vertical = a.kind == "skin3v";
        int cap = label_int(a.label, std::max(2, (vertical ? a.h : a.w) / 6));
        bar3(cv, a.w, a.h, cap, skin_body(a.path), skin_rim(a.path), vertical);
    } else if (a.kind == "states5") {
        // Five stacked rows by button state: normal, pressed, disabled, hot, marked; the label on
        // each. Skins named "..._g", "..._r" and "..._y" take muted moss, wine and amber.
        const std::string& n = a.path;
        auto ends = [&n](const char* tail) { return n.size() > 6 && n.compare(n.size() - 6, 6, tail) == 0; };
        const SDL_Color base = ends("_g.png") ? SDL_Color{52, 74, 54, 255}
                               : ends("_r.png") ? SDL_Color{96, 44, 40, 255}
                               : ends("_y.png") ? SDL_Color{100, 78, 36, 255}
                                                : pal::brown;
        const SDL_Color grey{58, 56, 60, 255};
        const SDL_Color rows[] = {base, shade(base, -20), grey, shade(base, 22), shade(base, 30)};
        // The disabled row's rim and label are dimmed too, so that it reads as off at a glance.
        const SDL_Color dim_rim{86, 82, 80, 255}, dim_ink{118, 114, 120, 255};
        int row = a.h / 5;
        for (int i = 0; i < 5; ++i) {
            skin_panel(cv, 0, i * row, a.w, row, rows[i], i == 4 ? pal::gold : i == 2 ? dim_rim : pal::bronze);
            draw_label(cv, font, a.label, {a.w / 4, i * row + row / 4, a.w / 2, row / 2}, i == 2 ? dim_ink : ink);
        }
    } else if (a.kind == "rule") {
        // A light line with a dark edge below (or right of) it.
        bool vertical = a.h > a.w;
        cv.fill(0, 0, a.w, a.h, {200, 190, 150, 255});
        if (vertical)
            cv.fill(a.w / 2, 0, a.w - a.w / 2, a.h, {60, 55, 45, 255});
        else
            cv.fill(0, a.h / 2, a.w, a.h - a.h / 2, {60, 55, 45, 255});
    } else if (a.kind == "fade") {
        // Transparent at the left, opaque at the right: the halves of a rule around a gap.
        for (int x = 0; x < a.w; ++x)
            cv.fill(x, 0, 1, a.h, {200, 190, 150, Uint8(255 * x / std::max(1, a.w - 1))});
    } else if (a.kind == "rule_g") {
        // A thin rule with a gem in the middle 32 pixels, which drawing keeps unscaled.
        int y = a.h / 2 - 1;
        cv.fill(0, y, a.w, 2, {200, 190, 150, 255});
        int cx = a.w / 2, r = std::min(16, a.h / 2);
        for (int dy = -r; dy <= r; ++dy) {
            int half = r - std::abs(dy);
            cv.fill(cx - half, a.h / 2 + dy, 2 * half + 1, 1, {238, 204, 136, 255});
        }
    } else if (a.kind == "frame") {
        SDL_Color c = accent(a.label);
        int t = std::max(2, std::min(a.w, a.h) / 24);
        cv.frame(0, 0, a.w, a.h, t, c);
    } else if (a.kind == "mark") {
        // A cell mark: a solid frame over a faint fill of the accent, readable on any ground.
        SDL_Color c = accent(a.label);
        c.a = 255;
        cv.fill(0, 0, a.w, a.h, {c.r, c.g, c.b, 48});
        cv.frame(0, 0, a.w, a.h, std::max(3, std::min(a.w, a.h) / 16), c);
    } else if (a.kind == "ring" || a.kind == "dot" || a.kind == "pip") {
        // A ring (sight circles, white for tinting), a dot with a dark rim (path steps) or a pip (a
        // dot filling its square, for markers in text); the label is the accent, "-" white.
        SDL_Color c = a.label == "-" ? SDL_Color{255, 255, 255, 255} : accent(a.label);
        c.a = 255;
        const double rad = std::min(a.w, a.h) / 2.0, cx = a.w / 2.0, cy = a.h / 2.0;
        const double outer = a.kind == "ring" ? rad - 0.5 : a.kind == "pip" ? rad * 0.8 : rad * 0.3;
        const double inner = a.kind == "ring" ? rad - 3.5 : 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= outer && d >= inner)
                    cv.pixel(x, y, d > outer - 1.5 && a.kind != "ring" ? SDL_Color{40, 30, 20, 255} : c);
            }
    } else if (a.kind == "fmt") {
        // A formation: the label is 25 digits, row 0 at the top; 1 a front place, 2 a back place.
        panel(cv, 0, 0, a.w, a.h, {58, 52, 44, 255}, std::max(2, a.w / 16));
        const int cell = (std::min(a.w, a.h) - 8) / 5, x0 = (a.w - 5 * cell) / 2, y0 = (a.h - 5 * cell) / 2;
        for (int i = 0; i < 25 && i < int(a.label.size()); ++i) {
            const char d = a.label[size_t(i)];
            const SDL_Color c = d == '1' ? SDL_Color{214, 92, 64, 255}
                                : d == '2' ? SDL_Color{96, 150, 220, 255} : SDL_Color{90, 82, 70, 255};
            const int in = d == '0' ? cell * 3 / 8 : 1;
            cv.fill(x0 + (i % 5) * cell + in, y0 + (i / 5) * cell + in, cell - 2 * in, cell - 2 * in, c);
        }
    } else if (a.kind == "glow") {
        SDL_Color c = accent(a.label);
        cv.fill(0, 0, a.w, a.h, c);
        cv.frame(0, 0, a.w, a.h, 1, {c.r, c.g, c.b, Uint8(std::min(255, c.a * 2))});
    } else if (a.kind == "fill") {
        // White so that drawing can tint it; a lighter top row for depth.
        cv.fill(0, 0, a.w, a.h, {230, 230, 230, 255});
        cv.fill(0, 0, a.w, std::max(1, a.h / 4), {255, 255, 255, 255});
        cv.fill(0, 0, 1, a.h, {160, 160, 160, 255});
        cv.fill(a.w - 1, 0, 1, a.h, {160, 160, 160, 255});
    } else if (a.kind == "arrow") {
        arrow(cv, a.w, a.h, a.label.empty() ? 'd' : a.label[0], {238, 204, 136, 255});
    } else if (a.kind == "check" || a.kind == "radio") {
        bool on = a.label == "1";
        int n = std::min(a.w, a.h);
        if (a.kind == "check") {
            cv.fill(0, 0, n, n, {20, 20, 24, 255});
            cv.fill(1, 1, n - 2, n - 2, {60, 64, 72, 255});
            cv.frame(1, 1, n - 2, n - 2, 1, {200, 190, 150, 255});
            if (on) cv.fill(n / 4, n / 4, n - n / 2, n - n / 2, {102, 238, 153, 255});
        } else {
            double r = n / 2.0 - 0.5;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    double d = std::hypot(x - r, y - r);
                    if (d <= r) cv.pixel(x, y, d >= r - 1.2 ? SDL_Color{200, 190, 150, 255} : SDL_Color{60, 64, 72, 255});
                    if (on && d <= r / 2) cv.pixel(x, y, {102, 238, 153, 255});
                }
        }
    } else if (a.kind == "ltile") {
        ltile(cv, a.w, a.h, a.label, hash, font);
    } else if (a.kind == "wtile") {
        wtile(cv, a.w, a.h, a.label, hash, font);
    } else if (a.kind == "site") {
        site_sheet(cv, a.w, a.h, a.label, hash, font);
    } else if (a.kind == "roads") {
        roads(cv, a.w, a.h, a.label);
    } else if (a.kind == "wldmap") {
        if (!wldmap(cv, a.w, a.h, list_dir / a.label)) return false;
    } else if (a.kind == "ltile_a") {
        autotile(cv, a.w, a.h, ltile_colour(a.label), font);
    } else if (a.kind == "autotile") {
        autotile(cv, a.w, a.h, hue_colour(hash, 0), font);
    } else if (a.kind == "frames") {
        // An effect sheet: numbered frames laid out by the label "<columns>x<rows>" (default
        // square frames of the smaller side); each frame a ring growing with its number.
        int cols = 0, rows = 0;
        if (std::sscanf(a.label.c_str(), "%dx%d", &cols, &rows) != 2 || cols < 1 || rows < 1) {
            int side = std::min(a.w, a.h);
            cols = a.w / side;
            rows = a.h / side;
        }
        const int fw = a.w / cols, fh = a.h / rows, n = cols * rows;
        for (int i = 0; i < n; ++i) {
            const int x = fw * (i % cols), y = fh * (i / cols);
            SDL_Color c = hue_colour(hash + uint32_t(i), 30);
            const int m = std::max(1, std::min(fw, fh) * (n - i) / (2 * n + 2));
            cv.frame(x + m, y + m, fw - 2 * m, fh - 2 * m, std::max(1, std::min(fw, fh) / 10), c);
            draw_label(cv, font, std::to_string(i + 1), {x + fw / 4, y + fh / 4, fw / 2, fh / 2}, ink);
        }
    } else if (a.kind == "backdrop") {
        backdrop(cv, a.w, a.h, hash);
    } else if (a.kind == "banner") {
        banner(cv, a.w, a.h, a.label, title);
    } else if (a.kind == "paper") {
        for (int y = 0; y < a.h; ++y)
            cv.fill(0, y, a.w, 1, {Uint8(225 - (y * 20 / a.h)), Uint8(210 - (y * 20 / a.h)), 170, 255});
        cv.frame(0, 0, a.w, a.h, 3, {120, 95, 60, 255});
    } else {
        std::cerr << "gen_assets: unknown image kind '" << a.kind << "' for " << a.path << "\n";
        return false;
    }
    fs::create_directories(out.parent_path());
    if (out.extension() == ".jpg")
        return IMG_SaveJPG(cv.get(), out.string().c_str(), 85) == 0;
    return IMG_SavePNG(cv.get(), out.string().c_str()) == 0;
}

void put_le(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xff));
}

bool write_wav(const fs::path& out, const std::vector<int16_t>& samples, int rate) {
    fs::create_directories(out.parent_path());
    std::ofstream f(out, std::ios::binary);
    if (!f) return false;
    uint32_t data = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    put_le(f, 36 + data, 4);
    f.write("WAVEfmt ", 8);
    put_le(f, 16, 4);
    put_le(f, 1, 2);  // PCM
    put_le(f, 1, 2);  // mono
    put_le(f, uint32_t(rate), 4);
    put_le(f, uint32_t(rate * 2), 4);
    put_le(f, 2, 2);
    put_le(f, 16, 2);
    f.write("data", 4);
    put_le(f, data, 4);
    for (int16_t s : samples) put_le(f, uint16_t(s), 2);
    return bool(f);
}

bool write_sound(const Asset& a, const fs::path& out) {
    const int rate = 22050;
    std::vector<int16_t> s;
    auto tone = [&](double freq, double secs, double amp) {
        int n = int(secs * rate);
        for (int i = 0; i < n; ++i) {
            double env = std::min(1.0, i / 200.0) * std::exp(-3.0 * i / n);
            s.push_back(int16_t(amp * env * 32767 * std::sin(2 * kPi * freq * i / rate)));
        }
    };
    if (a.kind == "click") {
        tone(1200, 0.04, 0.5);
    } else if (a.kind == "music") {
        // A calm eight-bar phrase in A minor.
        static const double notes[] = {220.0, 261.6, 329.6, 261.6, 293.7, 349.2, 329.6, 246.9,
                                       220.0, 261.6, 329.6, 392.0, 349.2, 293.7, 246.9, 220.0};
        for (double n : notes) tone(n, 0.5, 0.3);
    } else {
        std::cerr << "gen_assets: unknown sound kind '" << a.kind << "' for " << a.path << "\n";
        return false;
    }
    return write_wav(out, s, rate);
}

std::vector<Asset> read_list(const fs::path& list) {
    std::vector<Asset> out;
    std::ifstream f(list);
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        Asset a;
        if (in >> a.path >> a.w >> a.h >> a.kind) {
            in >> a.label;
            out.push_back(a);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: gen_assets <list> <program folder> [label font]\n";
        return 2;
    }
    fs::path root = argv[2];
    list_dir = fs::path(argv[1]).parent_path();
    std::string font_path = argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::cerr << "gen_assets: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(font_path.c_str(), 24);
    TTF_Font* title = TTF_OpenFont(font_path.c_str(), 144);
    int failed = 0;
    // Every file made here is a stand-in until the art step paints over it; a trace of the game
    // reads this list to tell which ones a player still meets.
    std::string stand_ins;
    for (const Asset& a : read_list(argv[1])) {
        fs::path out = root / a.path;
        bool sound = out.extension() == ".wav";
        bool ok = sound ? write_sound(a, out) : write_image(a, out, font, title);
        if (!ok) {
            std::cerr << "gen_assets: failed to write " << out << "\n";
            ++failed;
        } else {
            stand_ins += a.path + " " + a.kind + "\n";
        }
    }
    std::ofstream(root / "stand_ins.txt", std::ios::binary | std::ios::trunc) << stand_ins;
    if (font) TTF_CloseFont(font);
    if (title) TTF_CloseFont(title);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return failed ? 1 : 0;
}
