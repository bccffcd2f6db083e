// Unit groups: an ordered set of units that either owns its members or only refers to them.
#pragma once

#include <memory>
#include <vector>

class unit_t;

// Unit group: its members in order; an owning group (refs_only 0) deletes them when it goes.
class unit_grp_t {
public:
    std::vector<unit_t*> members;  // the units, in order
    int refs_only = 0;             // non-zero: refers to its members, never deletes them

    unit_grp_t() = default;
    unit_grp_t(const unit_grp_t&) = delete;
    unit_grp_t& operator=(const unit_grp_t&) = delete;
    virtual ~unit_grp_t();

    // Add owned: appends a unit the group takes over.
    void add_owned(std::unique_ptr<unit_t> u);
    // Delete all: deletes every member (an owning group only) and empties the list.
    void delete_all();
};
