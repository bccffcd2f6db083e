#include "business/cft_shop.h"

shop_cft_hooks_t& shop_cft_hooks()
{
    static shop_cft_hooks_t h;
    return h;
}
