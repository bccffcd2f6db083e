// Dungeon layers: tile kinds, orthogonal routes through rooms and corridors, room look-ups and the
// revealing of rooms and what can be seen from them.
#include <algorithm>
#include <utility>

#include "maps/pass_tbl.h"
#include "maps/tmap.h"

namespace dgn_map {

// Room kind bits.
constexpr uint32_t room_bit = 0x2;
constexpr uint32_t corridor_bit = 0x4;
constexpr uint32_t entrance_bit = 0x8;

// A room's top-left cell stands for the whole room in routes, arrivals and the entrance.
pt_t anchor(const dgn_room_t& r)
{
    return {r.area.x, r.area.y};
}

}  // namespace dgn_map

int32_t dgn_map_t::pass_at(int32_t x, int32_t y) const
{
    return tile_by_id(tiles.at(x, y)).walk;
}

int32_t dgn_map_t::fly_pass_at(int32_t x, int32_t y) const
{
    return tile_by_id(tiles.at(x, y)).fly;
}

Str dgn_map_t::tile_name(int32_t id) const
{
    return tile_by_id(id).n;
}

void dgn_map_t::on_resize()
{
    pf_map_t::on_resize();
    // Dungeons are walked orthogonally.
    srch.set_flags(1);
    // Records and index grid are emptied together: room_idx holds positions in rooms, and -1 reads
    // as no room in room_at.
    rooms.clear();
    room_idx.reset(width(), height(), -1);
}

dgn_room_t* dgn_map_t::room_at(pt_t p)
{
    return const_cast<dgn_room_t*>(std::as_const(*this).room_at(p));
}

const dgn_room_t* dgn_map_t::room_at(pt_t p) const
{
    if (!room_idx.contains(p))
        return nullptr;
    int32_t i = room_idx.at(p);
    if (i < 0 || size_t(i) >= rooms.size())
        return nullptr;
    return &rooms[size_t(i)];
}

const dgn_room_t& dgn_map_t::room_or_default(pt_t p) const
{
    // Static, so the returned reference stays valid after the call.
    static const dgn_room_t def{0, {0, 0, 8, 8}, {}, 0};
    const dgn_room_t* r = room_at(p);
    return r ? *r : def;
}

const dgn_room_t* dgn_map_t::shown_room_at(pt_t p) const
{
    for (const dgn_room_t& r : rooms) {
        if ((r.state & 1) && r.area.contains(p))
            return &r;
        // Bit 1 shows the whole area and outranks bit 2, which shows only the glimpse: state 5
        // gives the area, state 2 just the 3 x 3 piece.
        if ((r.state & 3) == 2 && r.glimpse.contains(p))
            return &r;
    }
    return nullptr;
}

pt_t dgn_map_t::entrance() const
{
    for (const dgn_room_t& r : rooms)
        if (r.kind & dgn_map::entrance_bit)
            return dgn_map::anchor(r);
    return pt_none;
}

pt_t dgn_map_t::arrival_cell(bool from_above, pt_t near) const
{
    // Coming from above lands on stairs up (0x40), coming from below on stairs down (0x20). With
    // no such room the entrance is used, which may itself be pt_none.
    uint32_t want = from_above ? 0x40 : 0x20;
    std::vector<pt_t> anchors;
    for (const dgn_room_t& r : rooms)
        if (r.kind & want)
            anchors.push_back(dgn_map::anchor(r));
    if (anchors.empty())
        return entrance();
    if (near == pt_none)
        return anchors.front();
    // Nearest by squared distance, the first winning ties.
    pt_t best = anchors.front();
    int64_t best_d = -1;
    for (pt_t a : anchors) {
        int64_t dx = int64_t(a.x) - near.x, dy = int64_t(a.y) - near.y;
        int64_t d = dx * dx + dy * dy;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = a;
        }
    }
    return best;
}

bool dgn_map_t::find_path(pt_t from, pt_t to, std::vector<pt_t>& out)
{
    std::vector<pt_t> route;
    if (!astar_find_path(srch, from, to, route))
        return false;
    // The start is put in front so that it collapses onto its room's anchor like the other steps;
    // the erase below then drops that first point, leaving only places to go to.
    route.insert(route.begin(), from);
    for (pt_t& p : route) {
        const dgn_room_t* r = room_at(p);
        if (!r)
            return false;
        // Steps inside a room collapse onto its anchor.
        if (r->kind & dgn_map::room_bit)
            p = dgn_map::anchor(*r);
    }
    pts_dedup(route);
    route.erase(route.begin());
    // Nothing is left when the whole route stays inside the starting room. That counts as no path,
    // and out keeps its old content, as on the other failures.
    if (route.empty())
        return false;
    out = std::move(route);
    return true;
}

void dgn_map_t::reveal_room_at(pt_t p)
{
    dgn_room_t* room = room_at(p);
    if (!room)
        return;
    // Clears the glimpse bit and sets bits 1 and 4, so a state of 2 becomes 5.
    room->state = (room->state & ~2u) | 1u | 4u;
    const bool is_room = (room->kind & dgn_map::room_bit) != 0;
    const rect_t area = room->area;
    std::vector<pt_t> ring = pts_ring_around(area, 2);
    std::vector<pt_t> cells;
    if (is_room)
        cells = pts_in_rect(area);
    for (pt_t rc : ring) {
        if (!room_at(rc))
            continue;
        pt_t origin = p;
        if (is_room) {
            origin = pt_none;
            // Up, left, right, down.
            static const pt_t order[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
            // Finds the room cell that touches this ring cell side on. For a room whose top row is
            // y 4, ring cell (5, 3) matches (5, 4), which gives the step (0, -1), straight out of
            // the room. A cell touching only at a corner finds no origin and is skipped.
            for (pt_t d : order) {
                pt_t q{rc.x + d.x, rc.y + d.y};
                if (pt_in_list(cells, q)) {
                    origin = q;
                    break;
                }
            }
        }
        // A zero step must be skipped, since the walk below would otherwise stay on one corridor
        // cell for good.
        pt_t step{rc.x - origin.x, rc.y - origin.y};
        if (origin == pt_none || (step.x == 0 && step.y == 0))
            continue;
        pt_t cur = origin;
        // Follows the step in a straight line, revealing corridor cells, until it meets a cell
        // with no record or the first room, which is only glimpsed.
        for (;;) {
            cur = {cur.x + step.x, cur.y + step.y};
            dgn_room_t* r = room_at(cur);
            if (!r)
                break;
            if (r->kind & dgn_map::corridor_bit) {
                r->state |= 1;
                continue;
            }
            r->state |= 2;
            // The 3 x 3 piece reaches inwards from the cell where the line enters, centred on it
            // sideways. Entering upwards at (10, 7) gives {9, 5, 3, 3}, rows 5 to 7.
            if (step.x == 0)
                r->glimpse = step.y < 0 ? rect_t{cur.x - 1, cur.y - 2, 3, 3} : rect_t{cur.x - 1, cur.y, 3, 3};
            else
                r->glimpse = step.x > 0 ? rect_t{cur.x, cur.y - 1, 3, 3} : rect_t{cur.x - 2, cur.y - 1, 3, 3};
            break;
        }
    }
}
