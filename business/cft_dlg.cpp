#include "business/cft_dlg.h"

void open_crafting(int32_t) {}
