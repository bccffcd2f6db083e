// The power services set.
#include "rules/pwr_facts.h"

pwr_svc_t& pwr_svc()
{
    static pwr_svc_t svc;
    return svc;
}
