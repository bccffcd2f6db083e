// Frame recording: while the run loop draws a frame, what is drawn onto the screen is kept as a list
// of calls instead of going to the renderer at once. At present the list is compared with the one of
// the last frame shown: a frame that would show the same picture is neither drawn nor presented, so
// an idle screen costs the walk over its windows, not its pixels. Frames are drawn into a canvas
// texture that keeps the frame shown: a frame whose calls differ in a few places (a pulsing mark)
// is drawn again only over the pixels those calls touch. Everything drawn outside a frame,
// and into textures, goes straight to the renderer as before.
#pragma once

#include <SDL.h>

#include <cstdint>

// Draw record begin: the screen calls are kept from here until present.
void draw_rec_begin();
// Draw record active: a frame is being kept.
bool draw_rec_active();
// Draw record flush: the calls kept so far go to the renderer now (before a read-back or a switch
// to a texture target); the frame is then presented whatever it holds.
void draw_rec_flush();
// Draw record present: ends the frame; draws and presents it unless it matches the last one shown.
// True when it was presented.
bool draw_rec_present();
// Draw record invalidate: the next frame is presented whatever it holds (a window event, a new
// logical size, a screen drawn outside a frame).
void draw_rec_invalidate();
// Draw record reset: forgets the frames kept (new renderer, shutdown).
void draw_rec_reset();
// Draw record texture changed: pixels of some texture changed (made, unlocked, drawn into), so the
// same calls may show another picture; `t` names the texture (null: any may have changed).
void draw_rec_tex_changed(SDL_Texture* t = nullptr);
// Draw record target texture: drawing goes into a texture (true) or back to the screen (false);
// calls into a texture are never kept.
void draw_rec_target_texture(bool on, SDL_Texture* t = nullptr);

// Draw record counts: frames presented and frames skipped as unchanged since the last reset.
struct draw_rec_counts_t {
    uint64_t presented = 0;  // frames drawn and presented
    uint64_t skipped = 0;    // frames found equal to the last one shown
    uint64_t partial = 0;    // frames presented that were drawn again only where their calls changed
    uint64_t partial_copies = 0;  // of those, frames copied to the screen only in their changed parts
    uint64_t calls_sent = 0;  // kept calls sent to the renderer (a part drawn again sends only its own)
    uint64_t prescaled = 0;  // large stretched copies scaled once and kept for the frames after
};
draw_rec_counts_t draw_rec_counts();

// The drawing leaves: each draws at once, or is kept while a frame is recorded.
// Record copy: a texture copy with the texture's modulation and blending as they are now.
void rec_copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, double angle, const SDL_Point* centre,
              SDL_RendererFlip flip);
// Record fill: a filled rectangle in a colour.
void rec_fill(const SDL_Rect& r, SDL_Color c);
// Record rectangle: a rectangle's outline in a colour.
void rec_rect(const SDL_Rect& r, SDL_Color c);
// Record line: a line in a colour.
void rec_line(int x1, int y1, int x2, int y2, SDL_Color c);
// Record clear: the whole target filled with a colour.
void rec_clear(SDL_Color c);
