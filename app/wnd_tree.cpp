#include "app/wnd_tree.h"

namespace {
wnd_tree_t empty_tree;                  // no windows at all
wnd_tree_t* current_tree = &empty_tree; // the tree in use
}  // namespace

wnd_tree_t& wnd_tree() { return *current_tree; }

void set_wnd_tree(wnd_tree_t* tree) { current_tree = tree ? tree : &empty_tree; }
