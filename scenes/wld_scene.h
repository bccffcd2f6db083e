// The world scene: the world map with the parties, the sites and the travel path; it takes the
// player's travel orders, the time speed and the right-click commands. One object for the run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/cycles.h"
#include "scenes/wld_draw.h"

struct wld_pty_t;

// World scene: the world map scene of the adventure.
class wld_scene_t : public base_wld_scene_t {
public:
    std::vector<int32_t> site_mkrs;  // sites with a pulsing marker (quest and job targets)
    std::vector<pt_t> cell_mkrs;     // cells with a pulsing marker
    int32_t shown_kind = -1;         // world kind the run button or speed bar was last shown for
    flash_rec_t blink;               // the party marker's three blinks

    wld_scene_t() { build_flags = asb_world; }
    ~wld_scene_t() override;

    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    void refresh_hover() override;
    void draw() override;
    bool enter() override;
    void resume() override;
    void on_msg(const ui_msg_t& m) override;
    bool cell_tip(Str& out) override;
    void init_zoom_steps() override;
    bool is_explored(pt_t c) override;
    void draw_fog() override;
    int32_t view_radius() override;
    pt_t viewer_pos() override;
    pt_t marker_top() const override;

    // Left click on the map: enter the stood-on site, an hour or meetings on the party, or travel.
    void map_click();
    // Time keys: h, Space, backquote, 1 to 4; true when the key was one of them.
    bool time_key(int32_t key);
    // Show time controls: the run button in the generated world, the speed bar in the fixed one.
    void show_time_controls();

    // Drawing steps, in their order.
    void draw_night();
    void draw_path();
    void draw_parties();
    void draw_player();
    void draw_markers();
};

// World scene made: the scene exists (made on the first activation).
bool wld_scene_made();
// World scene: the one world scene, made on first use.
wld_scene_t& wld_scene();
// Activate world scene: makes the scene on first use and switches to it.
void activate_world_scene();
// Activate world scene if away: the same unless the current scene is already the world.
void activate_world_scene_if_away();

// World hover: what the world scene found under the mouse while drawing.
struct wld_hover_t {
    int32_t site = 0;                  // hovered site id (0 none)
    wld_pty_t* pty = nullptr;          // hovered world party
    std::vector<wld_pty_t*> under;     // parties under the mouse
    bool over_map = false;             // the mouse is over the map
};
wld_hover_t& wld_hover();
// World hover forget: the hovered site and party, the parties under the mouse and the world
// scene's hover text forgotten (a new or loaded game deletes the parties they point at).
void wld_hover_forget();
// World tip cell: the cell the world tooltip names. In the fixed world a hovered party or site
// picture stands taller than its cell and covers the cells above: over it the tip names the cell it
// stands on; elsewhere, and in the generated world, the cell under the mouse (none when off the map).
pt_t wld_tip_cell();

// Speed table: the time speeds of the speed bar and the keys "1" to "4" (entry 0 pauses).
inline constexpr std::array<int32_t, 5> wld_speeds{0, 1, 2, 4, 8};
// Keys of the world scene.
inline constexpr int32_t wkey_space = 32, wkey_backquote = '`', wkey_h = 'h';

// World party rectangle: a party's marker on the screen (fixed world 48 x 48 at -24, -40 of its
// pixel position; generated world its cell).
rect_t wld_pty_rect(const wld_pty_t& p);
// World party slide: the player's token slides from a cell to a neighbour on the generated world
// while frames are drawn (smooth movement); nothing unless the world scene is the current scene.
void wld_pty_slide(pt_t from, pt_t to);
// Party marker rectangle: the player's marker while the world scene exists, else the saved view's.
rect_t pty_marker_rect();
// World party marker draw: a party's marker and badges into a rectangle (tinted: the blink's tint;
// mirrored: the picture turned left to right).
void wld_draw_pty_marker(const wld_pty_t& p, const rect_t& r, bool tinted, bool mirrored);
// Centre on party: the party's cell at the screen centre; the blinking restarts.
void centre_on_party();
// Update world cursor: 3020 over an enterable site, 3 over the player's party alone.
void update_world_cursor();
// Location cell tip text: the hovered cell's tooltip of the world scene; false when empty.
bool loc_cell_tip_text(Str& out);

// Figure counts: the figures of each group entry (counts scaled to six when there are two or
// more entries with more than six creatures).
std::vector<int32_t> wld_fig_counts(const std::vector<int32_t>& counts);
// Figure places: the top-left of each figure in quarters of the marker (x, y) for n figures.
std::vector<pt_t> wld_fig_places(int32_t n);
