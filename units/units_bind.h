// The units' bind function: the hooks of the lower folders that the unit rules answer, and the
// unit parts that reach each other (generation, gear, skills, builds, encounters). The start-up
// calls it, and so do tests.
#pragma once

// Units bind: fills the hooks that the unit rules serve.
void units_bind();
