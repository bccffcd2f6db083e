// Animations: short effects drawn over the game (image sequences, beams, floating texts,
// projectiles and custom effects that a scene draws), owned by one manager that steps and draws
// them once per drawn frame in three layers, plays staged ones one stage after another, and lets
// game code wait for them. Also the centre notices and the pulsing pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class tex_t;

// Animation kinds.
inline constexpr int32_t ani_kind_imgs = 1;     // image sequence
inline constexpr int32_t ani_kind_text = 2;     // floating text
inline constexpr int32_t ani_kind_missile = 3;  // projectile

// Animation flags.
inline constexpr uint32_t af_block = 0x2;            // adding runs the loop until it is done
inline constexpr uint32_t af_render_wait = 0x4;      // adding draws 500 ms of frames
inline constexpr uint32_t af_loop = 0x8;             // image sequence loops
inline constexpr uint32_t af_slow = 0x10;            // 0.1 s per frame
inline constexpr uint32_t af_slower = 0x20;          // 0.2 s per frame
inline constexpr uint32_t af_still = 0x40;           // text lives 2.5 s and stays in place
inline constexpr uint32_t af_dur_05 = 0x100;         // done after 0.5 s; pulsing growth
inline constexpr uint32_t af_dur_1 = 0x200;          // done after 1 s
inline constexpr uint32_t af_dur_2 = 0x400;          // done after 2 s
inline constexpr uint32_t af_grow = 0x4000;          // target grown by an eighth of its width
inline constexpr uint32_t af_grid_2 = 0x10000;       // 2 x 2 frames
inline constexpr uint32_t af_grid_4 = 0x20000;       // 4 x 4 frames
inline constexpr uint32_t af_row_4 = 0x40000;        // 4 frames in a row
inline constexpr uint32_t af_col_4 = 0x80000;        // 4 frames in a column
inline constexpr uint32_t af_beam = 0x1000000;       // beam from the start to the end point
inline constexpr uint32_t af_band = 0x2000000;       // text on the text band
inline constexpr uint32_t af_panel = 0x4000000;      // text on the panel picture "ui/tlk_bg"
inline constexpr uint32_t af_layer_under = 0x20000000;  // layer under the windows
inline constexpr uint32_t af_layer_top = 0x40000000;    // top layer
inline constexpr uint32_t af_layer_mask = 0x60000000;   // the layer bits (neither: between)

// Animation: the base of every animation.
class ani_t {
public:
    int32_t kind = 0;        // ani_kind_* or the creator's kind
    uint32_t flags = 0;      // af_* flags
    int32_t stage = 0;       // 0 runs always; above 0 only while it is the highest stage alive
    int32_t delay = 0;       // milliseconds before the first step
    int32_t id = 0;          // from the global counter
    int32_t owner_key = 0;   // 0; the centre notices use 1
    double elapsed = 0;      // seconds stepped
    bool done = false;       // set by the step: the manager removes it

    ani_t();
    virtual ~ani_t() = default;
    // Step: draws one frame of the animation, dt seconds after the last.
    virtual void step(double dt) = 0;
};

// Rectangle description: what a rectangle callback is given.
struct ani_rect_desc_t {
    int32_t n[5] = {};  // five integers
    rect_t r;           // a rectangle
    StrA s;             // a narrow string
    Str ws;             // a wide string
};
// Rectangle callback: the rectangle to draw an image sequence into, asked every frame.
using ani_rect_fn = std::function<rect_t(const ani_rect_desc_t&)>;

// Image sequence animation.
class imgs_ani_t : public ani_t {
public:
    Str img;                 // picture name
    int32_t frame_w = 0;     // frame width
    int32_t frame_h = 0;     // frame height
    int32_t frame = 0;       // current frame index
    double frame_timer = 0;  // seconds on the current frame
    rect_t target;           // where it is drawn
    ani_rect_fn rect_cb;     // rectangle callback (none: the target)
    ani_rect_desc_t desc;    // the callback's description record
    pt_t start;              // beam start
    pt_t end;                // beam end
    int32_t beam_w = 0;      // beam width (0 or less: the frame width)

    imgs_ani_t() { kind = ani_kind_imgs; }
    void step(double dt) override;
    // Frame source: the part of a picture of that size that frame i shows.
    rect_t frame_src(sz_t pic, int32_t i) const;
    // Frame seconds: 0.05, 0.1 with 0x10, 0.2 with 0x20.
    double frame_secs() const;
};

// Frame size by flags: the frame of a picture by the layout flags (2 x 2, 4 x 4, a row of four, a
// column of four, else square frames of the picture's smaller side).
sz_t ani_frame_size(sz_t pic, uint32_t flags);

// Floating text animation.
class text_ani_t : public ani_t {
public:
    Str text;                     // mark-up
    uint32_t colour = 0xFFFFFFFF; // text colour
    int32_t font = 0;             // font slot
    pt_t pt;                      // the text's centre (rises)

    text_ani_t() { kind = ani_kind_text; }
    void step(double dt) override;
    // Wrap width: a text on the band wraps where the band would leave the screen (a long notice
    // ran off both edges); any other text is one line as laid out (mtxt_unlimited).
    int32_t wrap_w() const;
    // Text rect: where the text is drawn now, its lines wrapped at wrap_w.
    rect_t text_rect() const;
    // Life: 2.5 s with 0x40, else 1.5 s.
    double life() const { return (flags & af_still) ? 2.5 : 1.5; }
};

// Projectile animation.
class missile_ani_t : public ani_t {
public:
    Str img;    // picture name
    pt_t start; // where it flies from
    pt_t end;   // where it flies to

    missile_ani_t() { kind = ani_kind_missile; }
    void step(double dt) override;
    // Duration: the distance x 0.0005 s.
    double duration() const;
};

// Custom animation: its step calls a function that draws and sets done.
class custom_ani_t : public ani_t {
public:
    std::function<void(custom_ani_t&)> fn;  // the step (none: done at once)

    void step(double dt) override;
};

// Animation manager: owns every animation.
class ani_mgr_t {
public:
    // Add: takes the animation; returns its id (see the text gaps and the blocking flags).
    int32_t add(std::unique_ptr<ani_t> a);
    // Step layer: steps and draws one layer with a time step.
    void step_layer(uint32_t layer, double dt);
    // Wait: runs the loop while an animation matches: mode 0 any, 1 the id `value`, 2 flags
    // holding every bit of `value`.
    void wait(int32_t mode, uint32_t value);
    // Remove: the animation with that id, if any.
    void remove(int32_t id);
    // Remove by key: every animation with that owner key.
    void remove_by_key(int32_t key);
    // Alive: the id is known.
    bool alive(int32_t id) const { return by_id_.count(id) != 0; }
    // Find: the live animation of an id, none when gone.
    ani_t* find(int32_t id) const;
    // Count: animations alive.
    size_t count() const { return by_id_.size(); }
    // Last added: the animation added last (none when it is gone).
    ani_t* last_added() const { return find(last_id_); }
    // Highest stage among the animations alive.
    int32_t top_stage() const;
    // Only loops: every animation alive repeats without end and holds nothing up (a map's
    // ambient loops), so frames at a slower pace lose nothing.
    bool only_loops() const;
    // Clear: every animation deleted (tests and shutdown).
    void clear();

private:
    // Matches: some animation alive matches the wait.
    bool matches(int32_t mode, uint32_t value) const;
    // Forget: out of the maps and marked done; deleted now, or after the running walk.
    void forget(ani_t* a);
    // Sweep: deletes the forgotten animations once no walk is running.
    void sweep();

    std::vector<std::unique_ptr<ani_t>> list_;               // in adding order
    std::unordered_map<int32_t, ani_t*> by_id_;              // live animations by id
    std::map<std::pair<int32_t, int32_t>, text_ani_t*> by_pt_;  // last text added at a point
    std::vector<ani_t*> busy_;                               // animations whose step is running
    int32_t last_id_ = 0;                                    // id of the last added
    int32_t walking_ = 0;                                    // walks running (nested by waits)
};

// Animation manager: the one instance.
ani_mgr_t& ani_mgr();
// Animation step layer: steps and draws a layer (0x20000000, 0 or 0x40000000) with frame_dt.
void ani_step_layer(uint32_t layer);
// Animation wait id.
void ani_wait_id(int32_t id);
// Owner key of the centre notices (the floating texts in the screen's middle).
inline constexpr int32_t ani_key_centre_notice = 1;
// Animation remove / remove by key / alive.
void ani_remove(int32_t id);
void ani_remove_by_key(int32_t key);
bool ani_alive(int32_t id);

// Animation play effect: an image sequence of "effects/" + name into a rectangle.
int32_t ani_play_fx(const Str& name, const rect_t& r, uint32_t flags, int32_t stage = 0, int32_t delay = 0);
// Animation play images: an image sequence of a picture from any folder into a rectangle.
int32_t ani_play_imgs(const Str& img, const rect_t& r, uint32_t flags);
// Animation play effect with a rectangle callback and its description record.
int32_t ani_play_fx_cb(const Str& name, ani_rect_fn cb, const ani_rect_desc_t& desc, uint32_t flags, int32_t stage = 0,
                       int32_t delay = 0);
// Animation add moving images: a beam of four frames in a row from start to end.
int32_t ani_add_moving_imgs(const Str& img, uint32_t flags, pt_t start, pt_t end, int32_t width, int32_t stage = 0,
                            int32_t delay = 0);
// Animation add text: a floating text with a shadow; 0 (nothing added) for an empty text.
int32_t ani_add_text(const Str& text, pt_t pt, uint32_t colour, int32_t font, uint32_t flags);
// Notice top: the bottom of what a scene keeps in view at the screen's top (its header and the
// party's status line); a notice high on the screen stands on its band below it (0: none).
extern int32_t ani_notice_top;
// Animation notify text: a centre notice (owner key 1, top layer, on a band) at a third of the
// screen height, or a ninth with notice flag 4 (lower when the notice top asks); none for an empty
// text.
text_ani_t* ani_notify_text(const Str& text, uint32_t colour, int32_t font, uint32_t notice_flags);
// Animation notify and log: the notice, then the log text into the message log.
text_ani_t* ani_notify_and_log(const Str& text, const Str& log_text, uint32_t colour, int32_t font,
                               uint32_t notice_flags);
// UI notify: flag 1 a centre notice, flag 2 the text in its colour into the message log.
void ui_notify(const Str& text, uint32_t colour, int32_t font, uint32_t flags);
// Message log hook: where notices hand their log lines (filled by the toolkit's message log).
// filled by gui/log.cpp
std::function<void(const Str&)>& msg_log_hook();

// Make colour: "<c=#%08x>%s</c>".
Str mk_c(uint32_t colour, const Str& text);
// Rectangle set width middle: the width changed keeping the horizontal centre.
void rect_set_w_mid(rect_t& r, int32_t w);

// Pulsing pictures.
// Draw texture effect: grown by the wave of flags 1, 2, 4 (else 2 s) with 0x1000 or 0x4000;
// turning once every 10 s with 0x100000.
void draw_tex_fx(tex_t* t, const rect_t& r, uint32_t flags);
// Draw texture pulse in: at 1/a of the rectangle, centred, grown by 1/b of that size x the 1 s wave.
void draw_tex_pulse_in(tex_t* t, const rect_t& r, int32_t a, int32_t b);
// Draw texture pulse half: at half size, centred, tinted with the 1 s pulsing colour.
void draw_tex_pulse_half(tex_t* t, const rect_t& r);
// Draw texture pulse small: draw_tex_pulse_in with 2 and 2 on the middle half width, upper half.
void draw_tex_pulse_small(tex_t* t, const rect_t& r);
