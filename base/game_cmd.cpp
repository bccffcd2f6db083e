#include "base/game_cmd.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace {

// A deque: appending never moves the records already queued, so a reference returned by a
// post stays usable while later records are posted.
std::deque<game_cmd_t>& queue()
{
    static std::deque<game_cmd_t> q;
    return q;
}

// Event registry: id -> listening windows, in registration order (not owned).
std::map<int32_t, std::vector<wnd_t*>>& registry()
{
    static std::map<int32_t, std::vector<wnd_t*>> r;
    return r;
}

// The installed listener call.
evt_call_fn& evt_call()
{
    static evt_call_fn fn;
    return fn;
}

}  // namespace

game_cmd_t& game_cmd_post(int32_t code)
{
    game_cmd_t& r = queue().emplace_back();
    r.code = code;
    return r;
}

game_cmd_t& game_cmd_post(int32_t code, int32_t a)
{
    game_cmd_t& r = game_cmd_post(code);
    r.a = a;
    return r;
}

game_cmd_t& game_cmd_post(int32_t code, int32_t a, int32_t b)
{
    game_cmd_t& r = game_cmd_post(code, a);
    r.b = b;
    return r;
}

game_cmd_t& game_cmd_post(int32_t code, const StrA& s1)
{
    game_cmd_t& r = game_cmd_post(code);
    r.s1 = s1;
    return r;
}

game_cmd_t& game_cmd_post(int32_t code, const StrA& s1, int32_t a)
{
    game_cmd_t& r = game_cmd_post(code, s1);
    r.a = a;
    return r;
}

bool game_cmd_deferrable(int32_t code)
{
    switch (code) {
    case gcmd_show_text:
    case gcmd_start_tlk:
    case gcmd_grant_qst:
    case gcmd_qst_done:
    case gcmd_qst_stage:
    case gcmd_give_itms:
    case gcmd_run_enc:
    case gcmd_full_text:
        return true;
    default:
        return false;
    }
}

std::optional<game_cmd_t> game_cmd_take(bool modal_or_drag)
{
    auto& q = queue();
    if (q.empty())
        return std::nullopt;
    if (modal_or_drag && game_cmd_deferrable(q.front().code))
        return std::nullopt;
    // Moved out before anyone handles it: a handler that posts only appends behind.
    std::optional<game_cmd_t> r{std::move(q.front())};
    q.pop_front();
    return r;
}

bool game_cmd_queue_empty() { return queue().empty(); }

size_t game_cmd_queue_size() { return queue().size(); }

void game_cmd_queue_clear() { queue().clear(); }

evt_call_fn evt_set_call(evt_call_fn fn) { return std::exchange(evt_call(), std::move(fn)); }

void evt_listen(wnd_t* w, int32_t id)
{
    if (w)
        registry()[id].push_back(w);
}

void evt_notify(int32_t id)
{
    // A snapshot, checked against the live list before each call: a listener may register or be
    // destroyed while the walk goes on, and a destroyed one must not be called.
    const std::vector<wnd_t*> snapshot = registry()[id];
    const evt_call_fn call = evt_call();
    if (!call)
        return;
    for (wnd_t* w : snapshot) {
        const std::vector<wnd_t*>& live = registry()[id];
        if (std::find(live.begin(), live.end(), w) != live.end())
            call(w, id);
    }
}

void observers_forget(wnd_t* w)
{
    for (auto& [id, list] : registry())
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

std::vector<wnd_t*> evt_listeners(int32_t id)
{
    auto it = registry().find(id);
    return it == registry().end() ? std::vector<wnd_t*>{} : it->second;
}

void evt_registry_clear() { registry().clear(); }
