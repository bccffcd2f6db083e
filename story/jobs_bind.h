// Jobs bind: fills the world's hooks that make, discard and clean up the towns' job boards.
#pragma once

// Jobs bind: called by story_bind at start-up (and by the tests through it).
void jobs_bind();
