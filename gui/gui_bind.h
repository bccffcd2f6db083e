// The toolkit's bind function: the window tree, the drag highlights, the message log and the
// mark-up engine's measuring, drawing and link services, installed into the frame. The start-up
// calls it, and so do tests.
#pragma once

// Gui bind: installs the toolkit's services into the frame's hooks.
void gui_bind();
