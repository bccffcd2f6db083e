// placeholder
#include "gui/log.h"
int log_dlg_show(Str*) { return 0; }
