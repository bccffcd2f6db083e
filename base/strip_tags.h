// Forum tags taken out of a text, for plain-text copies.
#pragma once

#include "base/str.h"

// Strip tags: the text without its "[...]" tags (inside a tag, quote marks switch a quoted state
// in which brackets do not count) and without any apostrophe or double quote mark.
Str strip_tags(const Str& text);
