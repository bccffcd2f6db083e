// Modal script: the steps a test runs inside the modal windows it opens (nested ones included),
// one step every few frames from the frame's layout hook; with no step left the top modal run
// ends as cancelled, and after 400 frames whatever is still open ends too.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "app/hooks.h"
#include "app/run_loop.h"

class modal_script_t {
public:
    // Install: the layout hook runs a step every `every` frames (the owner takes the hook away).
    void install(int every)
    {
        app_hooks().layout = [this, every] {
            if (++frames_ > 400 || (++wait_ >= every && steps_.empty())) {
                end_modal(modal_cancel);
                return;
            }
            if (wait_ < every)
                return;
            wait_ = 0;
            auto f = std::move(steps_.front());
            steps_.pop_front();
            f();
        };
    }
    void push_back(std::function<void()> f) { steps_.push_back(std::move(f)); }
    bool empty() const { return steps_.empty(); }

private:
    std::deque<std::function<void()>> steps_;  // steps still to run
    int frames_ = 0, wait_ = 0;                // frames run, frames since the last step
};
