// Window tree check: a test leaves the desktop's child list as it found it. The list is recorded
// when the test starts; at its end, once the registry has let go of the test's windows, the static
// windows that the test set up (the tooltip window) are taken off again, and the list must be the
// one recorded. Without this a static window set up by one test stays a child of the desktop for
// every later test of the process.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/wnd.h"
#include "gui/wnd_internal.h"

class wnd_tree_check_t {
public:
    // Begin: records the desktop's children.
    void begin() { found_ = ui_desktop_wnd().children; }
    // End: releases the static windows added since and checks the list against the record.
    void end()
    {
        wnd_t& desk = ui_desktop_wnd();
        std::vector<wnd_t*> added;
        for (wnd_t* k : desk.children)
            if (std::find(found_.begin(), found_.end(), k) == found_.end())
                added.push_back(k);
        for (wnd_t* k : added)
            ui_release_wnd(k);
        EXPECT_EQ(desk.children, found_) << "the test left the desktop's child list changed";
    }
    // Found: the desktop's children when the test started.
    const std::vector<wnd_t*>& found() const { return found_; }

private:
    std::vector<wnd_t*> found_;  // the desktop's children at the start
};
