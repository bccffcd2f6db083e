// Unit groups.
#include "units/record/u_grp.h"

#include "units/record/u_unit.h"

unit_grp_t::~unit_grp_t() { delete_all(); }

void unit_grp_t::add_owned(std::unique_ptr<unit_t> u)
{
    if (u) members.push_back(u.release());
}

void unit_grp_t::delete_all()
{
    if (refs_only == 0)
        for (unit_t* u : members) delete u;
    // Emptying the list keeps the destructor's own call from deleting the same units a second
    // time.
    members.clear();
}
