// World map drawing: the fixed world's painted picture with its site markers, and the generated
// world's painter of terrain, roads and site sprites cell by cell, with the shading beyond sight;
// the hovered site, the site labels and their service icons. The world scene draws its parties
// over it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "scenes/map_scene_bases.h"
#include "world/wld_opts.h"

class tex_t;
class map_vp_t;
struct wsite_t;

// World drawing hooks: the marks that folders above add to the site labels.
struct wld_draw_hooks_t {
    // Business marks of a site, drawn from r.x on the line below its service row; r moves right
    // with each mark (empty: no marks).
    // filled by business/bus_bar.cpp
    std::function<void(int32_t site, rect_t& r)> bus_site_icons;
};
// World drawing hooks: the one set.
wld_draw_hooks_t& wld_draw_hooks();

// World viewport: the world map scene's viewport (its tile size and scroll are kept here).
map_vp_t& wld_view();

// Draw layer: where the world picture goes; the screen's, or a test's that records it.
class wld_layer_t {
public:
    virtual ~wld_layer_t() = default;
    // Variant counts: of a terrain's sprites, of the road sprites, of a site type's sprites.
    virtual int32_t terr_count(int32_t terr) = 0;
    virtual int32_t road_count() = 0;
    virtual int32_t site_count(int32_t type) = 0;
    // Terrain sprite (two cells high) or its lower edge (one cell); road sprite; site sprite.
    virtual void terrain(int32_t terr, int32_t variant, const rect_t& r, bool lower_edge) = 0;
    virtual void road(int32_t index, const rect_t& r) = 0;
    virtual void site(const wsite_t& s, int32_t variant, const rect_t& r) = 0;
    // Status icons of a site; its name at an alignment with the service row; the marker alone.
    virtual void site_status(const wsite_t& s, const rect_t& r) = 0;
    virtual void site_name(const wsite_t& s, const rect_t& r, int32_t align) = 0;
    virtual void site_marker(const wsite_t& s, const rect_t& r) = 0;
    // A filled rectangle.
    virtual void fill(const rect_t& r, uint32_t argb) = 0;
};

// Screen layer: the sprite sets cut once and kept to the end of the run.
wld_layer_t& wld_screen_layer();

// World label: a site's name with its service row, or its marker alone, at an alignment. The world
// scene holds a frame's labels back and draws them over the parties, so that none covers a name.
struct wld_label_t {
    const wsite_t* site = nullptr;  // the site labelled
    rect_t r;                       // its marker rectangle
    int32_t align = 0;              // the name's alignment on the rectangle
};
// Draw labels: the held labels of a frame, in order.
void wld_draw_labels(wld_layer_t& out, const std::vector<wld_label_t>& labels);

// Painter state: the three cell lists kept between frames and the hovered site.
struct wld_painter_t {
    std::vector<pt_t> cells;   // explored cells in view
    std::vector<pt_t> near;    // within sight
    std::vector<pt_t> far;     // beyond
    int32_t hovered = 0;       // hovered site id (0 none)
    uint32_t fog = 0xC0000000; // fog colour over far cells

    // Paint: one frame of the generated world on a viewport; the mouse picks the hovered site. The
    // site labels go to held when given, else they are drawn in their place.
    void paint(const map_vp_t& vp, wld_layer_t& out, pt_t mouse, std::vector<wld_label_t>* held = nullptr);
};
wld_painter_t& wld_painter();

// Site rectangle in the generated world: its footprint on the screen.
rect_t site_rect_gen(const wsite_t& s, const map_vp_t& vp);
// Site rectangle normalised: the same resized to the quest marker size about its centre.
rect_t site_rect_norm(const wsite_t& s, const map_vp_t& vp);
// Site marker rectangle in the fixed world: its picture standing on its cell's bottom edge.
rect_t site_rect_fixed(const wsite_t& s, const map_vp_t& vp);
// Site marker centre: the centre of a site's marker on the desktop (the click scripts' traces);
// false when it lies off the world view.
bool site_marker_centre(const wsite_t& s, const map_vp_t& vp, pt_t& out);
// Service icons text: one icon tag per service, in the icon row's order.
Str site_service_icons_text(const wsite_t& s);
// Service icons: the icon names of a site's services, in order.
std::vector<Str> site_service_icons(const wsite_t& s);
// Draw sites: the fixed world's markers and labels; the hovered site found on the way.
// World site under (fixed world): the id of the site whose marker lies under a point (the one drawn
// last when several do), 0 when none or when sites are not shown.
int32_t wld_site_under_fixed(const map_vp_t& vp, pt_t mouse);
void wld_draw_sites(const map_vp_t& vp, wld_layer_t& out, pt_t mouse, int32_t& hovered, int32_t scene,
                    std::vector<wld_label_t>* held = nullptr);

// World map scene base: the world map through the world viewport, its picture and sites.
class base_wld_scene_t : public fog_map_scene_t {
public:
    tex_t* pic = nullptr;    // the fixed world's picture ("wlds/wld_1.jpg")
    rect_t pic_rect;         // the map's screen rectangle

    bool enter() override;
    void resume() override;
    void leave() override {}
    void draw() override;
    int32_t view_radius() override;
    pt_t viewer_pos() override;

    // Site colour: the tint of a site's picture (opaque white).
    virtual uint32_t site_colour(const wsite_t&) const { return 0xFFFFFFFF; }
    // Draw world picture: the painter, or the fixed world's frame, picture, grid and sites; the
    // site labels go to held when given.
    void draw_world_picture(std::vector<wld_label_t>* held = nullptr);
};
