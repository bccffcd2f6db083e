#include "sheets/pc_mgr.h"

bool pc_mgr_run(int32_t) { return false; }
