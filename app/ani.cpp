// The animation manager: adding with the text gaps and the blocking flags, the staged walk of a
// layer, waits, removal, and the constructors that game code calls.
#include "app/ani.h"

#include <algorithm>
#include <cmath>

#include "app/frame_timer.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/debug_out.h"

namespace ani_cpp {

// The global id counter: every construction takes the next.
int32_t next_id = 0;

// Gap in milliseconds between two texts at one point: longer for texts on a band or panel.
int32_t text_gap_ms(uint32_t flags) { return (flags & (af_band | af_panel)) ? 500 : 300; }

}  // namespace ani_cpp

// The counter is raised before it is read, so the first id is 1 and 0 stays free for add to return
// when it was given nothing.
ani_t::ani_t() : id(++ani_cpp::next_id) {}

// ---- ani_mgr_t ----

ani_t* ani_mgr_t::find(int32_t id) const
{
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

// Looks across all layers. Finished animations are passed over even while by_id_ still holds them,
// so a stage that is done no longer holds back the lower ones. The result is 0 when nothing staged
// is left.
int32_t ani_mgr_t::top_stage() const
{
    int32_t top = 0;
    for (const auto& a : list_)
        if (!a->done)
            top = std::max(top, a->stage);
    return top;
}

bool ani_mgr_t::only_loops() const
{
    // An empty list gives true, and one unfinished animation without af_loop is enough for false.
    for (const auto& a : list_)
        if (!a->done && ((a->flags & af_loop) == 0 || (a->flags & (af_block | af_render_wait)) != 0))
            return false;
    return true;
}

int32_t ani_mgr_t::add(std::unique_ptr<ani_t> a)
{
    if (!a)
        return 0;
    ani_t* raw = a.get();
    last_id_ = raw->id;
    if (auto* t = dynamic_cast<text_ani_t*>(raw)) {
        const std::pair<int32_t, int32_t> key{t->pt.x, t->pt.y};
        auto it = by_pt_.find(key);
        // Texts at one point are queued behind the last one added there, and any delay set by the
        // caller is replaced. A band text (gap 500) added when the other has been stepped for 0.2
        // s waits 500 - 200 = 300 ms; a third added right then waits 300 + 500 = 800 ms. Once the
        // other has been shown longer than the gap, the delay is 0.
        if (it != by_pt_.end()) {
            const text_ani_t* other = it->second;
            const int32_t gap = ani_cpp::text_gap_ms(t->flags);
            if (other->delay > 0)
                t->delay = other->delay + gap;
            else
                t->delay = std::max(0, gap - int32_t(other->elapsed * 1000));
        }
        by_pt_[key] = t;
    }
    list_.push_back(std::move(a));
    // The id must be known before the waits below: a wait for an id that by_id_ lacks returns at
    // once, and step_layer skips it too.
    by_id_[raw->id] = raw;
    // Copied out because a wait runs the loop, in which the animation can finish and be deleted;
    // raw must not be read after that.
    const int32_t id = raw->id;
    const uint32_t flags = raw->flags;
    if (flags & af_block)
        ani_wait_id(id);
    else if (flags & af_render_wait)
        render_wait(500);
    return id;
}

void ani_mgr_t::step_layer(uint32_t layer, double dt)
{
    // Taken once per walk, so when the top stage finishes here the next lower one starts with a
    // later walk. With stages 0, 1 and 2 alive, 0 and 2 run while 1 stands still, its delay
    // included.
    const int32_t top = top_stage();
    ++walking_;
    // A step may add animations (appended after this walk's end) or remove others (forgotten,
    // deleted after the walk); the walk goes by ids so that it never touches a deleted one.
    std::vector<int32_t> ids;
    ids.reserve(list_.size());
    for (const auto& a : list_)
        if ((a->flags & af_layer_mask) == layer)
            ids.push_back(a->id);
    for (int32_t id : ids) {
        ani_t* a = find(id);
        // Skipped: gone, or its step is running further up (a wait inside a step).
        if (!a || std::find(busy_.begin(), busy_.end(), a) != busy_.end())
            continue;
        if (a->stage == 0 || a->stage == top) {
            if (a->delay > 0) {
                a->delay -= int32_t(dt * 1000);
            } else {
                // Being in busy_ keeps the animation from being stepped again by a nested walk and
                // keeps sweep from deleting it while its own step is on the stack.
                busy_.push_back(a);
                a->step(dt);
                busy_.erase(std::find(busy_.begin(), busy_.end(), a));
                // The step may have removed its own animation, directly or through a wait. It is
                // then already forgotten, and only its memory is kept until the walks end.
                if (find(id) != a)
                    continue;
                // Added after the step, so the first step of an animation sees elapsed 0.
                a->elapsed += dt;
            }
        }
        if (a->done)
            forget(a);
    }
    --walking_;
    // Deletes only when this was the outermost walk; a nested one still finds walking_ above 0.
    sweep();
}

void ani_mgr_t::forget(ani_t* a)
{
    a->done = true;
    auto id_it = by_id_.find(a->id);
    if (id_it != by_id_.end() && id_it->second == a)
        by_id_.erase(id_it);
    // Searched by pointer, not by point: a rising text changes its pt after it was added, so its
    // key can't be rebuilt. A text whose place was taken by a later one has no entry here, and the
    // loop then finds nothing.
    for (auto it = by_pt_.begin(); it != by_pt_.end(); ++it)
        if (it->second == a) {
            by_pt_.erase(it);
            break;
        }
    sweep();
}

void ani_mgr_t::sweep()
{
    if (walking_ > 0 || !busy_.empty())
        return;
    // Both tests are needed: an animation that is done but still registered is left for step_layer
    // to forget, which also clears its by_pt_ entry.
    std::erase_if(list_, [this](const std::unique_ptr<ani_t>& a) { return a->done && find(a->id) != a.get(); });
}

void ani_mgr_t::remove(int32_t id)
{
    if (ani_t* a = find(id))
        forget(a);
}

void ani_mgr_t::remove_by_key(int32_t key)
{
    // Collected first because forget may sweep and so erase from list_ during the loop. The other
    // pointers stay valid, as sweep leaves alone what is not yet done. Key 0 matches every
    // animation that was given no owner.
    std::vector<ani_t*> doomed;
    for (const auto& a : list_)
        if (a->owner_key == key && !a->done)
            doomed.push_back(a.get());
    for (ani_t* a : doomed)
        forget(a);
}

// Works on registration, not on done: a finished animation still matches until it is forgotten. In
// mode 2 a value of 0 matches any animation, and an unknown mode matches nothing, so wait returns
// at once.
bool ani_mgr_t::matches(int32_t mode, uint32_t value) const
{
    switch (mode) {
    case 0:
        return !by_id_.empty();
    case 1:
        return alive(int32_t(value));
    case 2:
        return std::any_of(by_id_.begin(), by_id_.end(),
                           [value](const auto& kv) { return (kv.second->flags & value) == value; });
    default:
        return false;
    }
}

void ani_mgr_t::wait(int32_t mode, uint32_t value)
{
    if (!matches(mode, value))
        return;
    run_loop([this, mode, value] { return matches(mode, value); });
}

void ani_mgr_t::clear()
{
    // Emptying the maps first makes every animation pass the test in sweep. Called from inside a
    // step, the deletion is put off, and the running walk skips its remaining ids because find no
    // longer knows them.
    by_id_.clear();
    by_pt_.clear();
    for (auto& a : list_)
        a->done = true;
    sweep();
    last_id_ = 0;
}

ani_mgr_t& ani_mgr()
{
    static ani_mgr_t m;
    return m;
}

void ani_step_layer(uint32_t layer) { ani_mgr().step_layer(layer, frame_dt()); }
void ani_wait_id(int32_t id) { ani_mgr().wait(1, uint32_t(id)); }
void ani_remove(int32_t id) { ani_mgr().remove(id); }
void ani_remove_by_key(int32_t key) { ani_mgr().remove_by_key(key); }
bool ani_alive(int32_t id) { return ani_mgr().alive(id); }

// ---- Constructors ----

namespace ani_cpp {

// An image sequence of a picture with its frame size from the picture by the flags.
std::unique_ptr<imgs_ani_t> make_imgs(const Str& img, uint32_t flags, int32_t stage, int32_t delay)
{
    auto a = std::make_unique<imgs_ani_t>();
    a->img = img;
    a->flags = flags;
    a->stage = stage;
    a->delay = delay;
    // Without a texture the frame size comes out as 0 x 0, and the first step then ends the
    // animation.
    tex_t* t = texture_or_placeholder(img);
    const sz_t fs = ani_frame_size(t ? t->size() : sz_t{}, flags);
    a->frame_w = fs.w;
    a->frame_h = fs.h;
    return a;
}

}  // namespace ani_cpp

namespace ani_cpp {

int32_t play_imgs(const Str& img, const rect_t& r, uint32_t flags, int32_t stage, int32_t delay)
{
    auto a = make_imgs(img, flags, stage, delay);
    a->target = r;
    return ani_mgr().add(std::move(a));
}

}  // namespace ani_cpp

int32_t ani_play_fx(const Str& name, const rect_t& r, uint32_t flags, int32_t stage, int32_t delay)
{
    Str img(u"effects/");
    img.append(name);
    return ani_cpp::play_imgs(img, r, flags, stage, delay);
}

int32_t ani_play_imgs(const Str& img, const rect_t& r, uint32_t flags) { return ani_cpp::play_imgs(img, r, flags, 0, 0); }

int32_t ani_play_fx_cb(const Str& name, ani_rect_fn cb, const ani_rect_desc_t& desc, uint32_t flags, int32_t stage,
                       int32_t delay)
{
    Str img(u"effects/");
    img.append(name);
    auto a = ani_cpp::make_imgs(img, flags, stage, delay);
    a->rect_cb = std::move(cb);
    a->desc = desc;
    return ani_mgr().add(std::move(a));
}

int32_t ani_add_moving_imgs(const Str& img, uint32_t flags, pt_t start, pt_t end, int32_t width, int32_t stage,
                            int32_t delay)
{
    // The frame size is worked out from these flags, so af_row_4 has to be added before the call.
    // A grid flag from the caller would still win, as ani_frame_size tests those first.
    auto a = ani_cpp::make_imgs(img, flags | af_beam | af_row_4, stage, delay);
    a->start = start;
    a->end = end;
    a->beam_w = width;
    return ani_mgr().add(std::move(a));
}

int32_t ani_add_text(const Str& text, pt_t pt, uint32_t colour, int32_t font, uint32_t flags)
{
    if (text.empty())
        return 0;
    auto a = std::make_unique<text_ani_t>();
    a->text = Str(u"<shadow>");
    a->text.append(text);
    a->pt = pt;
    a->colour = colour;
    a->font = font;
    a->flags = flags;
    return ani_mgr().add(std::move(a));
}

int32_t ani_notice_top = 0;

text_ani_t* ani_notify_text(const Str& text, uint32_t colour, int32_t font, uint32_t notice_flags)
{
    if (text.empty())
        return nullptr;
    const sz_t s = ui_screen_size();
    // A high notice is centred 40 pixels below ani_notice_top, leaving 4 above a 72-pixel band. On
    // a 900-pixel screen with a top of 80 that is max(100, 120) = 120.
    const bool upper = (notice_flags & 4) != 0;
    auto a = std::make_unique<text_ani_t>();
    a->text = text;
    // A band is at most 72 pixels high for a notice's line and its 32-pixel icon.
    a->pt = {s.w / 2, upper ? std::max(s.h / 9, ani_notice_top > 0 ? ani_notice_top + 40 : 0) : s.h / 3};
    a->colour = colour;
    a->font = font;
    a->flags = af_layer_top | af_band | (upper ? af_still : 0);
    a->owner_key = ani_key_centre_notice;
    text_ani_t* raw = a.get();
    const int32_t id = ani_mgr().add(std::move(a));
    return ani_mgr().find(id) ? raw : nullptr;
}

std::function<void(const Str&)>& msg_log_hook()
{
    static std::function<void(const Str&)> hook;
    return hook;
}

text_ani_t* ani_notify_and_log(const Str& text, const Str& log_text, uint32_t colour, int32_t font,
                               uint32_t notice_flags)
{
    text_ani_t* a = ani_notify_text(text, colour, font, notice_flags);
    if (msg_log_hook())
        msg_log_hook()(log_text);
    return a;
}

void ui_notify(const Str& text, uint32_t colour, int32_t font, uint32_t flags)
{
    if (flags & 1)
        ani_notify_text(text, colour, font, 0);
    if ((flags & 2) && msg_log_hook())
        msg_log_hook()(mk_c(colour, text));
}

Str mk_c(uint32_t colour, const Str& text) { return str_fmt(u"<c=#%08x>%s</c>", colour, text); }

void rect_set_w_mid(rect_t& r, int32_t w)
{
    // Summed in 64 bits so that the steps in between can't overflow. With x 100 and width 50, a
    // new width of 20 gives 100 + 25 - 10 = 115, and the centre stays at 125.
    r.x = int32_t(int64_t(r.x) + r.w / 2 - w / 2);
    r.w = w;
}

