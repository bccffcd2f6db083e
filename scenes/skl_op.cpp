#include "scenes/skl_op.h"

// Nothing is tried until the dialog exists.
int32_t skl_op_run(const skl_req_t&)
{
    return 0;
}
