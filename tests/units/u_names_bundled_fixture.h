// Bundled units with their names: the bundled rules and item records loaded and the name builders
// bound; the records are dropped and every hook put back afterwards.
#pragma once

#include "items/itm.h"
#include "support/hook_census_gen.h"
#include "units/u_bundled_gen_fixture.h"
#include "units/make/u_names.h"

class UNamesBundledFixture : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        load_itms();
    }
    void TearDown() override
    {
        itm_db_clear();
        UBundledGenTest::TearDown();
    }

private:
    hook_state_guard_t hooks_;  // the name builders' hooks, put back afterwards
};
