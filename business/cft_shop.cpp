/*
 * Routes the shop's craft test and item change through replaceable hooks.
 */
#include "business/cft_shop.h"

#include "business/cft_svc.h"

shop_cft_hooks_t& shop_cft_hooks()
{
    // One static set, so an assigned hook stays in force until reassigned.
    static shop_cft_hooks_t h;
    return h;
}

bool shop_cft_can(int32_t cat, const itm2_t& it)
{
    const auto& h = shop_cft_hooks().test;
    return h ? h(cat, it) : shop_cft_test(cat, it);
}

bool shop_cft_apply(itm2_t& it, int32_t flag_bit, int32_t mat, int32_t enh)
{
    const auto& h = shop_cft_hooks().apply;
    return h ? h(it, flag_bit, mat, enh) : apply_item_change(it, flag_bit, mat, enh);
}
