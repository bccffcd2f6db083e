// List view: items, their management, the layout and the queries and bulk changes.
#include "gui/lv.h"

#include <algorithm>

#include "app/tex.h"
#include "base/num.h"

// Keeps a list's items, its index fields and its layout in step. Adding and removing change the
// item vector first, then lay out if the list is live, then correct the indices that pointed into
// it. The bulk fills turn the live state off, add their items, and lay out once through refresh,
// which also turns the live state on. Item rectangles are not stored: item_rect, item_parts and
// hit_test work them out from item size, gaps and indents when asked, so these must be settled
// before captions are laid out. The queries and bulk changes walk the items' flags and values.
li_t* lv_last_added = nullptr;
int32_t lv_kept_sel = -1;
// Read by both count_checked and set_all_checks, so that checking everything and then counting
// covers the same items.
bool lv_skip_unsel = false;

namespace lv_cpp {

// The size that stands for "unbounded" in the layout.
constexpr int32_t lv_unbounded = 8092;
// Grey of a disabled caption.
constexpr uint32_t lv_grey = 0xFF808080;

}  // namespace lv_cpp

// ---- Items ----

li_t::li_t() = default;

// Runs for each deleted item, also one deleted outside a list. The derived part of the item is
// already gone here, so a hook should do no more than compare the pointer.
li_t::~li_t() { lv_forget_item(this); }

void li_t::set_icon(const char16_t* name, const uint32_t* colour)
{
    icon = name ? get_texture(Str(name)) : nullptr;
    icon_arg = colour ? *colour : 0;
}

// Keeps the two bits opposite, so an item cleared here also loses its box. set_all_checks changes
// only the checked bit and leaves the box alone.
void li_t::set_check(bool on)
{
    if (on)
        flags = (flags | lif_checked) & ~lif_no_check;
    else
        flags = (flags & ~lif_checked) | lif_no_check;
}

namespace lv_cpp {

// Forget hooks of other holders of item pointers. A plain array: items may die during static
// destruction, after a container would already be gone.
constexpr int lv_hook_max = 8;
// Zero-filled before any constructor runs, so hooks can be added during static initialisation in
// any order. A null entry is a free slot.
void (*lv_forget_hooks[lv_hook_max])(const li_t*) = {};

}  // namespace lv_cpp

void lv_add_forget_hook(void (*fn)(const li_t*))
{
    // Slots fill from the front, so the first null ends the used part. A function already in the
    // table is not added again and is called once per item.
    for (auto& h : lv_cpp::lv_forget_hooks) {
        if (h == fn)
            return;
        if (!h) {
            h = fn;
            return;
        }
    }
}

void lv_forget_item(const li_t* it)
{
    if (lv_last_added == it)
        lv_last_added = nullptr;
    for (auto fn : lv_cpp::lv_forget_hooks)
        if (fn)
            fn(it);
}

bool lv_item_refused(const li_t* it, bool dis_active)
{
    // Null counts as refused, so the result of item_at can be passed in for an index out of range.
    if (!it)
        return true;
    // With dis_active only the disabled bit is forgiven: flags 0x100 leave 0 and pass, while a
    // disabled header, 0x120, leaves 0x20 and is still refused.
    uint32_t f = it->flags & lif_unselectable;
    if (dis_active)
        f &= ~lif_disabled;
    return f != 0;
}

// ---- Construction ----

lv_t::lv_t() : lay(std::make_unique<lv_lay_t>())
{
    lay->owner = this;
    text_flags |= 0x200;
    tip_rect = {-5, -5, -5, -5};
}

lv_t::~lv_t()
{
    for (li_t* it : items)
        kill_item(it);
    items.clear();
}

void lv_t::kill_item(li_t* it)
{
    if (!it)
        return;
    // Without ownership the item stays whole, attachments included. In both cases the caller must
    // take the pointer out of the vector itself.
    if (has_ls(lvs_not_owner))
        return;
    // Attachments go first, while the item is still complete, so that their destructors do not run
    // against a half-destroyed item.
    it->attach.clear();
    delete it;
}

Str lv_t::text() const
{
    Str out;
    for (const li_t* it : items) {
        out += it->caption();
        out += u"\n";
    }
    return out;
}

// ---- Adding ----

li_t* lv_t::add_item(const Str& caption, const Str& tip, tex_t* icon, uint32_t flags, int32_t value, void* data,
                     const uint32_t* bg)
{
    auto* it = new li_t;
    // The zero size is provisional: relayout_item sets the same text again with the real caption
    // size and colour once the list is laid out.
    it->txt.set_text(caption, {0, 0}, font, nullptr, 0);
    it->tip = tip;
    it->icon = icon;
    it->flags = flags;
    it->value = value;
    it->data = data;
    it->bg_color = bg ? *bg : 0;
    // Copied at the time of adding; changing the list's mode later does not reach items already
    // there.
    it->sel_mode = sel_mode;
    return append_item(it);
}

li_t* lv_t::append_item(li_t* it)
{
    items.push_back(it);
    lv_last_added = it;
    // A live list lays out all its items on each addition, so code adding many should switch the
    // live state off first and refresh at the end.
    if (is_live())
        refresh();
    return it;
}

Str mk_hdr(const Str& text)
{
    Str s;
    s.set_fmt(u"<m c=ty f=b+ hr>%s</m>", text);
    return s;
}

// lif_hdr is one of the flags that refuse selection, so select_first passes over headers.
li_t* lv_t::add_hdr(const Str& text) { return add_item(mk_hdr(text), Str(), nullptr, lif_hdr, 0, nullptr, nullptr); }

li_t* lv_t::add_color_hdr(const Str& text, uint32_t colour)
{
    Str s;
    s.set_fmt(u"<m c=#%08x f=b6>%s</m>", colour, text);
    return add_item(s, Str(), nullptr, lif_hdr, 0, nullptr, nullptr);
}

void lv_t::add_btn(tex_t* pic, const uint32_t* colour, const Str& tip)
{
    btns.push_back({pic, colour ? *colour : 0u, tip});
}

void lv_t::add_pm_btns()
{
    btn_size = 32;
    btn_kind = 1;
    ex_style |= lvs_btn_repeat | lvs_item_btns;
    // The order matters: this becomes button 0 and the next one button 1, and item_parts places
    // them from left to right.
    add_btn(get_texture(Str(u"ui/btn_32_sub")), nullptr, Str());
    add_btn(get_texture(Str(u"ui/btn_32_add")), nullptr, Str());
}

li_t* add_item_v(lv_t* lv, int32_t mode, const char16_t* icon, const Str& caption, const Str& tip, int32_t value,
                 uint32_t flags, const Str& text2, void* data)
{
    // The list is kept quiet until icon and second text are set, because an icon shifts the
    // caption and a layout made before it would use the wrong rectangle. The refresh at the end
    // restores the live state.
    bool was_live = lv->is_live();
    lv->set_live(false);
    li_t* it = lv->add_item(caption, tip, nullptr, flags, value, data, nullptr);
    it->sel_mode = mode;
    if (icon)
        it->set_icon(icon, nullptr);
    if (!text2.empty())
        it->text2 = text2;
    if (was_live)
        lv->refresh();
    return it;
}

li_t* add_icon_item(lv_t* lv, const char16_t* icon, const Str& tip, int32_t mode)
{
    return add_item_v(lv, mode, icon, Str(), tip, 0, 0, Str(), nullptr);
}

li_t* lv_add_ico_li(lv_t* lv, const char16_t* icon, const Str& tip, int32_t value, int32_t group, void* data,
                    int32_t mode)
{
    li_t* it = add_item_v(lv, mode, icon, Str(), tip, value, 0, Str(), data);
    it->group = group;
    return it;
}

// ---- Clearing and removing ----

void lv_t::clear()
{
    for (li_t* it : items)
        kill_item(it);
    items.clear();
    if (is_live())
        refresh();
    // The vector is already empty here, so nothing reached from this call can find a deleted item.
    select(-1);
    // The old hot index is saved for the message, which goes out only after the fields are reset.
    // The index in it no longer names an item.
    int32_t prev = hot;
    hot = hover = -1;
    chk_hot = btn_hot = btn_hot_idx = pressed = -1;
    if (is_live())
        notify({UI_HOT_CHG, prev, -1});
}

void lv_t::clear_quiet()
{
    // Off before clearing, so that neither a layout nor the hot message follows. The list stays
    // quiet until a refresh.
    set_live(false);
    clear();
}

void lv_t::save_sel_clear()
{
    // Must be read before clear drops the selection. The value is global, shared by all lists, so
    // finish one refill with end_refill before beginning another.
    lv_kept_sel = sel;
    set_live(false);
    clear();
}

void lv_t::end_refill()
{
    refresh();
    // A kept index past the end moves to the last item: 7 in a list of 5 becomes 4. A kept -1
    // becomes 0, so a list that had no selection tries its first item.
    int32_t k = items.empty() ? -1 : std::clamp(lv_kept_sel, 0, count() - 1);
    // If the kept place is refused, the first selectable item is taken, and if there is none the
    // selection is cleared.
    if (select(k) == -1 && select_first() == -1)
        select(-1);
}

void lv_t::after_removal(int32_t index)
{
    // Expects the item to be erased already, so count() is the new count. An item below the
    // selection only shifts its index; the same item stays selected and select is not called.
    if (index < sel) {
        --sel;
    } else if (index == sel) {
        // The next item has moved into the freed index, so the index is kept unless it was the
        // last. Of 5 items with 4 selected, removing 4 leaves count 4 and gives 3; removing the
        // only item gives -1.
        int32_t s = sel == count() ? sel - 1 : sel;
        sel = -1;
        select(s);
    }
    if (index < hot)
        set_hot(hot - 1);
    else if (index == hot)
        set_hot(hot == count() ? hot - 1 : hot);
    if (pressed >= count() || index == pressed)
        pressed = -1;
    if (clicked >= count())
        clicked = -1;
    chk_hot = btn_hot = btn_hot_idx = -1;
}

void lv_t::remove_item(int32_t index)
{
    if (!is_valid(index))
        return;
    // The pointer leaves the vector before the item dies, so that forget hooks and the refresh
    // never meet a dead item in the list.
    li_t* it = items[size_t(index)];
    items.erase(items.begin() + index);
    kill_item(it);
    if (is_live())
        refresh();
    after_removal(index);
}

void lv_t::remove_items(const std::vector<int32_t>& indices)
{
    // The indices name the items on entry: delete from the highest so that none shifts.
    std::vector<int32_t> v;
    for (int32_t i : indices)
        if (is_valid(i))
            v.push_back(i);
    // Sorting brings duplicates together for unique and gives the ascending order that the
    // deletion walks backwards. A repeated index would otherwise delete a second, unrelated item.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    if (v.empty())
        return;
    // Counted before anything is erased, while sel, hot and the given indices still refer to the
    // same numbering.
    int32_t below_sel = 0, below_hot = 0;
    bool sel_gone = false, hot_gone = false;
    for (int32_t i : v) {
        below_sel += i < sel;
        below_hot += i < hot;
        sel_gone |= i == sel;
        hot_gone |= i == hot;
    }
    for (size_t k = v.size(); k-- > 0;) {
        li_t* it = items[size_t(v[k])];
        items.erase(items.begin() + v[k]);
        kill_item(it);
    }
    if (is_live())
        refresh();
    if (sel_gone) {
        // The item that followed the removed one takes over. With 8 items, sel 5 and removals 1, 3
        // and 5, two lie below, so the new index is 3, which is the old item 6.
        int32_t s = std::min(sel - below_sel, count() - 1);
        sel = -1;
        select(s);
    } else if (sel >= 0) {
        sel -= below_sel;
    }
    if (hot_gone)
        set_hot(std::min(hot - below_hot, count() - 1));
    else if (hot >= 0 && below_hot)
        set_hot(hot - below_hot);
    pressed = clicked = -1;
    chk_hot = btn_hot = btn_hot_idx = -1;
}

void lv_t::set_items(const std::vector<li_t*>& v)
{
    set_live(false);
    hot = clicked = -1;
    // Replaces the pointers without deleting the old items, so whoever owns those must still hold
    // them.
    items = v;
    refresh();
}

void lv_t::fill_grid(int32_t cols, int32_t rows)
{
    grid_cols = cols;
    grid_rows = rows;
    // Read before clear_quiet switches it off. A list that was quiet on entry stays quiet, and its
    // caller does the refresh; the other fills follow the same rule.
    bool was_live = is_live();
    clear_quiet();
    // The product is taken in 64 bits, and a negative count is treated as zero, which gives an
    // empty grid.
    for (int64_t i = 0; i < int64_t(std::max(cols, 0)) * std::max(rows, 0); ++i)
        add_item(Str(), Str(), nullptr, 0, 0, nullptr, nullptr);
    if (was_live)
        refresh();
}

void lv_t::add_data_items(const std::vector<void*>& v)
{
    bool was_live = is_live();
    clear_quiet();
    for (void* d : v)
        add_item(Str(), Str(), nullptr, 0, 0, d, nullptr);
    if (was_live)
        refresh();
}

void lv_t::add_text_items(const std::vector<std::pair<Str, Str>>& v)
{
    bool was_live = is_live();
    clear_quiet();
    for (const auto& p : v)
        add_item(p.first, Str(), nullptr, 0, 0, nullptr, nullptr);
    if (was_live)
        refresh();
}

namespace lv_cpp {

// Applies a value-vector entry: the four codes set flags, any other number goes to `set`.
template <class T, class F>
void lv_apply_code(li_t* it, T v, F set)
{
    // An entry that is a code leaves the value or data at its zero default. Values {5, 0x40000001}
    // give an item with value 5 and then a separator with value 0.
    switch (int64_t(v)) {
    case 0x40000000: it->flags |= lif_disabled; break;
    case 0x40000001: it->flags |= lif_sep; break;
    case 0x40000002: it->flags |= lif_hdr; break;
    case 0x40000003: it->flags |= lif_label; break;
    default: set(it, v);
    }
}

}  // namespace lv_cpp

void lv_t::add_text_value_items(const std::vector<Str>& texts, const std::vector<int32_t>& values)
{
    // Tested before clearing, so lists of unequal length leave the present items untouched.
    if (texts.size() != values.size())
        return;
    bool was_live = is_live();
    clear_quiet();
    for (size_t i = 0; i < texts.size(); ++i) {
        li_t* it = add_item(texts[i], Str(), nullptr, 0, 0, nullptr, nullptr);
        lv_cpp::lv_apply_code(it, values[i], [](li_t* x, int32_t v) { x->value = v; });
    }
    if (was_live)
        refresh();
}

void lv_t::add_text_data_items(const std::vector<Str>& texts, const std::vector<intptr_t>& data)
{
    if (texts.size() != data.size())
        return;
    bool was_live = is_live();
    clear_quiet();
    for (size_t i = 0; i < texts.size(); ++i) {
        li_t* it = add_item(texts[i], Str(), nullptr, 0, 0, nullptr, nullptr);
        lv_cpp::lv_apply_code(it, data[i], [](li_t* x, intptr_t v) { x->data = reinterpret_cast<void*>(v); });
    }
    if (was_live)
        refresh();
}

void lv_t::resize_items(int32_t n)
{
    n = std::max(n, 0);
    bool was_live = is_live();
    set_live(false);
    while (count() < n)
        add_item(Str(), Str(), nullptr, 0, 0, nullptr, nullptr);
    // Shrinking takes items from the end, so the remaining ones keep their indices, and
    // remove_item corrects the selection each time.
    while (count() > n)
        remove_item(count() - 1);
    if (was_live)
        refresh();
}

void lv_t::number_items()
{
    for (int32_t i = 0; i < std::min(count(), 10); ++i) {
        // Indices 0 to 8 give 1 to 9 and index 9 gives 0, matching the digit keys. Later items get
        // neither number nor key.
        int32_t digit = (i + 1) % 10;
        Str s;
        s.set_fmt(u"%d) ", digit);
        // The number becomes part of the stored caption, so a second call would number the items
        // twice. Call it once per fill.
        s += items[size_t(i)]->caption();
        items[size_t(i)]->txt.set_text(s, {0, 0}, font, nullptr, 0);
        items[size_t(i)]->key = '0' + digit;
    }
    if (is_live())
        layout_items();
}

// ---- Queries ----

li_t* lv_t::item_at(int32_t index) const { return is_valid(index) ? items[size_t(index)] : nullptr; }

int32_t lv_t::find_value(int32_t value) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (items[size_t(i)]->value == value)
            return i;
    return -1;
}

int32_t lv_t::select_value(int32_t value)
{
    // When several items share the value the first wins. The index found is returned even if
    // select refuses the item.
    int32_t i = find_value(value);
    if (i >= 0)
        select(i);
    return i;
}

int32_t lv_t::select_first()
{
    for (int32_t i = 0; i < count(); ++i)
        if (is_selectable(i)) {
            select(i);
            return i;
        }
    return -1;
}

std::vector<int32_t> lv_t::checked_indices() const
{
    std::vector<int32_t> v;
    for (int32_t i = 0; i < count(); ++i)
        if (items[size_t(i)]->checked())
            v.push_back(i);
    return v;
}

std::vector<int32_t> lv_t::checked_values() const
{
    std::vector<int32_t> v;
    for (const li_t* it : items)
        if (it->checked())
            v.push_back(it->value);
    return v;
}

std::vector<li_t*> lv_t::checked_items() const
{
    std::vector<li_t*> v;
    for (li_t* it : items)
        if (it->checked())
            v.push_back(it);
    return v;
}

int32_t lv_t::count_checked() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < count(); ++i)
        if (items[size_t(i)]->checked() && (!lv_skip_unsel || is_selectable(i)))
            ++n;
    return n;
}

void lv_t::set_all_checks(bool on)
{
    for (int32_t i = 0; i < count(); ++i) {
        if (lv_skip_unsel && !is_selectable(i))
            continue;
        li_t* it = items[size_t(i)];
        it->flags = on ? it->flags | lif_checked : it->flags & ~lif_checked;
    }
}

std::vector<int32_t> lv_t::marked_indices() const
{
    std::vector<int32_t> v;
    for (int32_t i = 0; i < count(); ++i)
        if (items[size_t(i)]->marked())
            v.push_back(i);
    return v;
}

uint64_t lv_t::marked_mask() const
{
    uint64_t m = 0;
    // One bit per index, so items from 64 on are left out. Marks on items 0 and 3 give 9.
    for (int32_t i = 0; i < std::min(count(), 64); ++i)
        if (items[size_t(i)]->marked())
            m |= uint64_t(1) << i;
    return m;
}

int32_t lv_t::marked_values_or() const
{
    int32_t v = 0;
    // Distinct items can be told apart in the result only if their values are separate bits: 1 and
    // 4 give 5.
    for (const li_t* it : items)
        if (it->marked())
            v |= it->value;
    return v;
}

void lv_t::mark_by_mask(uint32_t mask)
{
    sel = -1;
    for (int32_t i = 0; i < count(); ++i) {
        li_t* it = items[size_t(i)];
        // Bits are chosen by item value, not by index, and an item outside 1 to 30 keeps its mark.
        // Mask 0x0A marks values 1 and 3, and sel ends on the last item marked.
        if (it->value < 1 || it->value > 30)
            continue;
        if (mask & (1u << it->value)) {
            it->flags |= lif_marked;
            sel = i;
        } else {
            it->flags &= ~lif_marked;
        }
    }
}

void lv_t::marks_to_mask(uint32_t& mask) const
{
    // Changes only the bits that items stand for. With mask 0x21, a marked item of value 1 and an
    // unmarked one of value 5, the result is 0x03: bit 0 is kept.
    for (const li_t* it : items) {
        if (it->value < 1 || it->value > 30)
            continue;
        if (it->marked())
            mask |= 1u << it->value;
        else
            mask &= ~(1u << it->value);
    }
}

void lv_t::mark_by_index_mask(uint64_t mask)
{
    sel = -1;
    for (int32_t i = 0; i < count(); ++i) {
        li_t* it = items[size_t(i)];
        // The range test must come first, since shifting a 64-bit number by 64 or more is
        // undefined. Items beyond it are unmarked.
        if (i < 64 && (mask & (uint64_t(1) << i))) {
            it->flags |= lif_marked;
            sel = i;
        } else {
            it->flags &= ~lif_marked;
        }
    }
}

void lv_t::clear_marks()
{
    for (li_t* it : items)
        it->flags &= ~lif_marked;
    clicked = -1;
}

void lv_t::unmark_modes(uint32_t mask)
{
    // The range test guards the shift; items with a mode outside 0 to 31 keep their marks. Mask 5
    // covers modes 0 and 2.
    for (li_t* it : items)
        if (it->sel_mode >= 0 && it->sel_mode < 32 && (mask & (1u << it->sel_mode)))
            it->flags &= ~lif_marked;
    sel = -1;
}

void lv_t::enable_all(bool on)
{
    for (li_t* it : items)
        it->flags = on ? it->flags & ~lif_disabled : it->flags | lif_disabled;
    // relayout_item puts the grey or normal colour into the caption text, so a changed disabled
    // flag shows in captions only after a new layout.
    if (is_live())
        layout_items();
}

void lv_t::enable_only(bool on, int32_t index)
{
    for (int32_t i = 0; i < count(); ++i) {
        li_t* it = items[size_t(i)];
        // The named item gets the opposite of the others: off with index 2 leaves only item 2
        // enabled, on with index 2 disables only it. An index of -1 treats all alike.
        bool e = (i == index) ? !on : on;
        it->flags = e ? it->flags & ~lif_disabled : it->flags | lif_disabled;
    }
    if (is_live())
        layout_items();
}

void lv_t::enable_value(int32_t value, bool on) { enable_values({value}, on); }

void lv_t::enable_values(const std::vector<int32_t>& values, bool on)
{
    for (int32_t i = 0; i < count(); ++i) {
        li_t* it = items[size_t(i)];
        // Items with other values are left as they are, unlike enable_in, which gives them the
        // opposite state.
        if (std::find(values.begin(), values.end(), it->value) == values.end())
            continue;
        it->flags = on ? it->flags & ~lif_disabled : it->flags | lif_disabled;
        if (is_live())
            relayout_item(i);
    }
}

void lv_t::enable_in(const std::vector<int32_t>& values, bool on)
{
    for (li_t* it : items) {
        bool in = std::find(values.begin(), values.end(), it->value) != values.end();
        bool e = in ? on : !on;
        it->flags = e ? it->flags & ~lif_disabled : it->flags | lif_disabled;
    }
    if (is_live())
        layout_items();
}

void lv_t::set_hot(int32_t index)
{
    int32_t prev = hot;
    // Both fields are set before the message, so a handler already reads the new index. The index
    // is not range-checked.
    hot = hover = index;
    if (is_live())
        notify({UI_HOT_CHG, prev, index});
}

void lv_t::ensure_row_visible(int32_t row)
{
    int64_t step = int64_t(item_h) + lay->gap_y;
    rect_t v = view_rect();
    int64_t top = int64_t(row) * step, bottom = (int64_t(row) + 1) * step;
    // The visible span in content coordinates. With a step of 22, row 3 runs from 66 to 88; an
    // unscrolled view 80 high ends at 79, so the row is scrolled to start at 66.
    int64_t lo = v.y - content_rect().y, hi = lo + v.h - 1;
    if (top >= lo && top <= hi && bottom >= lo && bottom <= hi)
        return;
    scroll_to_y(clamp32(top));
}

// ---- Sizes ----

int32_t lv_t::rows_height(int32_t n) const
{
    // Gaps lie between rows only, so one is taken off the end: 3 rows of 20 with gap 2 make 3 * 22
    // - 2 = 64.
    return n <= 0 ? 0 : clamp32(int64_t(n) * (int64_t(item_h) + lay->gap_y) - lay->gap_y);
}

int32_t lv_t::cols_width(int32_t n) const
{
    return n <= 0 ? 0 : clamp32(int64_t(n) * (int64_t(item_w) + lay->gap_x) - lay->gap_x);
}

void lv_t::fit_rows(int32_t n) { set_client_size(client_rect().w, rows_height(n)); }

void lv_t::fit_cols(int32_t n) { set_client_size(cols_width(n), client_rect().h); }

int32_t lv_t::cols_fitting() const
{
    // The last column needs no gap after it, so one is added to the space: 100 pixels with items
    // of 32 and gap 2 give 102 / 34 = 3. The lower bound of 1 prevents division by zero.
    int64_t step = std::max<int64_t>(1, int64_t(lay->gap_x) + item_w);
    return int32_t((int64_t(w) - margin.l - margin.r + lay->gap_x) / step);
}

int32_t lv_t::rows_fitting() const
{
    int64_t step = std::max<int64_t>(1, int64_t(lay->gap_y) + item_h);
    return int32_t((int64_t(h) - margin.t - margin.b + lay->gap_y) / step);
}

rect_t lv_t::inner_rect(const rect_t& r) const
{
    return {r.x + inset_l, r.y + inset_t, r.w - inset_l - inset_r, r.h - inset_t - inset_b};
}

int32_t lv_t::per_row() const
{
    if (is_vertical())
        return 1;
    if (is_horizontal())
        return std::max(1, count());
    int64_t step = std::max<int64_t>(1, int64_t(item_w) + lay->gap_x);
    // Never below 1, because item_rect divides by the result even when the view is narrower than
    // one item.
    return int32_t(std::clamp<int64_t>((int64_t(content_rect().w) + lay->gap_x) / step, 1, INT32_MAX));
}

rect_t lv_t::grid_row_rect(int32_t row) const
{
    int32_t n = per_row();
    int32_t first = row * n;
    // The last row may be short: 7 items at 3 per row give row 2 just item 6, and the rectangle
    // ends there.
    int32_t last = std::min(first + n, count()) - 1;
    if (first < 0 || first >= count())
        return {};
    rect_t a = item_rect(first), b = item_rect(last);
    return {a.x, a.y, b.x + b.w - a.x, a.h};
}

rect_t lv_t::item_rect(int32_t index) const
{
    rect_t c = content_rect();
    rect_t r{c.x, c.y, item_w, item_h};
    int64_t sx = int64_t(item_w) + lay->gap_x, sy = int64_t(item_h) + lay->gap_y;
    if (is_vertical()) {
        r.y = clamp32(c.y + index * sy);
    } else if (is_horizontal()) {
        r.x = clamp32(c.x + index * sx);
    } else {
        // Index 7 at 3 per row falls in column 1 of row 2.
        int32_t n = per_row();
        r.x = clamp32(c.x + (index % n) * sx);
        r.y = clamp32(c.y + (index / n) * sy);
    }
    if (const li_t* it = item_at(index); it && it->indent > 0) {
        // The left edge moves and the width shrinks by the same amount, so the right edge stays in
        // line: level 2 at 16 pixels moves it by 32.
        int32_t d = clamp32(int64_t(it->indent) * indent_w);
        r.x += d;
        r.w -= d;
    }
    return r;
}

void lv_t::item_parts(int32_t index, li_parts_t& out)
{
    // Parts that the item lacks stay as empty rectangles.
    out.fill(rect_t{});
    li_t* it = item_at(index);
    if (!it)
        return;
    rect_t r = item_rect(index);
    out[lip_item] = r;
    rect_t in = inner_rect(r);
    if (has_ls(lvs_item_btns)) {
        int32_t n = int32_t(btns.size());
        for (int32_t b = 0; b < std::min(n, 4); ++b) {
            if (it->flags & lif_btn_hidden(b))
                continue;
            // Counted from the right edge, with the same margin there as above and below. For an
            // inner rectangle 100 by 20 and two 16-pixel buttons they start at 66 and 82. A hidden
            // button leaves its place empty and the others do not move.
            out[size_t(b)] = {in.x + in.w - btn_size * (n - b) - (in.h - btn_size) / 2,
                              in.y + (in.h - btn_size) / 2, btn_size, btn_size};
        }
    }
    if (has_ls(lvs_checks)) {
        if (!(it->flags & lif_no_check))
            out[lip_check] = {in.x, in.y + (in.h - chk_size) / 2, chk_size, chk_size};
        // The space is taken even when the item has no box, so that captions in the list line up.
        in.x += chk_size + 4;
        in.w -= chk_size + 4;
    }
    rect_t cap = in;
    if (it->icon) {
        // Square in a list or a row. In a grid the icon takes the whole inner width, which leaves
        // the caption a negative width that relayout_item raises to zero.
        int32_t iw = (is_vertical() || is_horizontal()) ? in.h : in.w;
        out[lip_icon] = {in.x, in.y, iw, in.h};
        cap.x = in.x + iw + icon_gap;
        cap.w = in.x + in.w - cap.x;
    }
    if (has_ls(lvs_caption_all))
        cap = inner_rect(r);
    // Slot 6 repeats the caption rectangle; hit_test searches slots 0 to 6, so a point on the
    // caption is reported as part 6.
    out[6] = cap;
    out[lip_caption] = cap;
}

rect_t lv_t::part_rect(int32_t index, int part)
{
    if (part < 0 || part > 8)
        return {};
    li_parts_t p;
    item_parts(index, p);
    return p[size_t(part)];
}

int32_t lv_t::hit_test(int32_t px, int32_t py, int* part)
{
    if (!view_rect().contains({px, py}) || items.empty())
        return -1;
    // Items sit on a regular lattice and never overlap, so the first item holding the point is
    // the lattice cell under it (indents only move an item within its own cell).
    rect_t c = content_rect();
    int64_t sx = std::max<int64_t>(1, int64_t(item_w) + lay->gap_x);
    int64_t sy = std::max<int64_t>(1, int64_t(item_h) + lay->gap_y);
    int64_t dx = int64_t(px) - c.x, dy = int64_t(py) - c.y;
    // Checked before dividing, since division rounds towards zero and would put a point just
    // outside the content into cell 0.
    if (dx < 0 || dy < 0)
        return -1;
    int64_t col = dx / sx, row = dy / sy;
    // In a grid a column past the last must be refused: at 3 per row, column 3 of row 0 would
    // otherwise count as item 3, which sits in the next row.
    int64_t i;
    if (is_vertical())
        i = row;
    else if (is_horizontal())
        i = row == 0 ? col : -1;
    else
        i = col < per_row() ? row * per_row() + col : -1;
    if (i < 0 || i >= count())
        return -1;
    const int32_t idx = int32_t(i);
    if (!part)
        return item_rect(idx).contains({px, py}) ? idx : -1;
    li_parts_t p;
    item_parts(idx, p);
    if (!p[lip_item].contains({px, py}))
        return -1;
    *part = lip_item;
    // The lowest slot wins, so buttons, check box and icon come before the caption, which may
    // cover them with lvs_caption_all. A point on none of them stays lip_item.
    for (int k = 0; k <= 6; ++k)
        if (p[size_t(k)].contains({px, py})) {
            *part = k;
            break;
        }
    return idx;
}

// ---- Layout ----

void lv_t::refresh()
{
    using lv_cpp::lv_unbounded;
    // An empty list still goes live here, so that the next item added to it is laid out.
    if (items.empty()) {
        extent_ = {0, 0};
        set_extent(0, 0);
        set_live(true);
        return;
    }
    rect_t cr = client_rect();
    sz_t avail{cr.w, cr.h};
    bool fixed = grid_cols > 0 && grid_rows > 0;
    if (fixed)
        avail = grid_size(grid_cols, grid_rows);
    bool aw = has_style(ws_auto_w), ah = has_style(ws_auto_h);
    if (aw)
        avail.w = lv_unbounded;
    if (ah)
        avail.h = lv_unbounded;
    const int32_t n = count();
    const int32_t gx = lay->gap_x;
    sz_t ext{0, 0};
    if (is_vertical()) {
        ext.h = rows_height(n);
        int32_t width = aw ? lv_unbounded : avail.w;
        if (ah)
            set_client_size(client_rect().w, ext.h);
        else if (client_rect().h < ext.h)
            width -= scroll_bar_px;
        item_w = width;
        col_w = col_spec;
        // Columns of -1 share what the fixed ones leave: width 300 with {100, -1, -1} gives 100 to
        // each. The specification itself stays unchanged, so each refresh can divide anew.
        int64_t fixed_sum = 0;
        int32_t shares = 0;
        for (int32_t c : col_spec)
            c == -1 ? ++shares : fixed_sum += c;
        for (int32_t& c : col_w)
            if (c == -1)
                c = clamp32((width - fixed_sum) / std::max(shares, 1));
        ext.w = item_w;
    } else if (is_horizontal()) {
        ext.w = cols_width(n);
        int32_t height = avail.h;
        if (aw)
            set_client_size(ext.w, client_rect().h);
        else if (client_rect().w < ext.w)
            height -= scroll_bar_px;
        // An automatic height leaves the item height alone (8092 is no item size) and becomes the
        // row's: a bar made before it had items would otherwise stay as high as that.
        if (!ah)
            item_h = height;
        else
            set_client_size(client_rect().w, item_h);
        ext.h = item_h;
    } else {
        auto grid = [&](int32_t width) {
            int64_t step = std::max<int64_t>(1, int64_t(gx) + item_w);
            // Rows are rounded up: 10 items of width 32 and gap 2 in 100 pixels fit 3 per row and
            // need 4 rows.
            int64_t pr = std::clamp<int64_t>((int64_t(gx) + width) / step, 1, n);
            int32_t rows = int32_t((n + pr - 1) / pr);
            return sz_t{cols_width(int32_t(pr)), rows_height(rows)};
        };
        ext = grid(avail.w);
        // The scroll bar takes width, so fewer items may fit in a row; the grid is worked out
        // again for the narrower space.
        if (!fixed && client_rect().h < ext.h)
            ext = grid(avail.w - scroll_bar_px);
    }
    extent_ = ext;
    set_extent(ext.w, ext.h);
    layout_items();
    // The first pass laid captions out in an unbounded width, so their bounds now show the natural
    // width. It is held between the limits less the margins: min_w 120 with margins 4 and 4 raises
    // 90 to 112. The second layout then fits captions to the final width.
    if (is_vertical() && aw) {
        int32_t cw = content_w();
        int32_t lo = min_w > 0 ? min_w - margin.l - margin.r : 0;
        int32_t hi = max_w < wnd_no_max ? max_w - margin.l - margin.r : INT32_MAX;
        int32_t wdt = cw < lo ? lo : std::min(hi, cw);
        item_w = wdt;
        set_client_size(wdt, client_rect().h);
        extent_.w = wdt;
        set_extent(extent_.w, extent_.h);
        layout_items();
    }
    set_live(true);
}

void lv_t::fit_content() { set_client_size(content_w(), rows_height(count())); }

void lv_t::relayout_item(int32_t index)
{
    li_t* it = item_at(index);
    if (!it || has_ls(lvs_owner_laid) || has_ls(lvs_no_captions))
        return;
    rect_t cap = part_rect(index, lip_caption);
    uint32_t colour = it->disabled() ? lv_cpp::lv_grey : text_color;
    // Copied first, because the text passed to set_text would otherwise belong to the very object
    // being rewritten.
    Str t(it->txt.text());
    it->txt.set_text(t, {std::max(cap.w, 0), std::max(cap.h, 0)}, font, &colour, text_flags);
}

void lv_t::layout_items()
{
    if (has_ls(lvs_no_captions))
        return;
    if (has_ls(lvs_owner_laid)) {
        for (int32_t i = 0; i < count(); ++i) {
            li_t* it = items[size_t(i)];
            // The old texture goes first, so an item whose new one cannot be created is left with
            // none instead of one of an outdated size.
            it->tex.reset();
            auto t = std::make_unique<tex_t>();
            if (!t->create({item_w, item_h}, 1, 2))
                continue;
            it->tex = std::move(t);
            set_render_target(it->tex.get(), def_bg_color);
            layout_item(it, i, {0, 0, item_w, item_h});
            // Reset after each item, so that later drawing does not land in its texture.
            set_render_target(nullptr, 0);
        }
        return;
    }
    for (int32_t i = 0; i < count(); ++i)
        relayout_item(i);
}

int32_t lv_t::content_w() const
{
    int64_t widest = 0;
    bool any_icon = false;
    for (const li_t* it : items) {
        // Reads bounds from the last caption layout, so captions must have been laid out in enough
        // width beforehand.
        widest = std::max<int64_t>(widest, it->txt.bounds().w);
        any_icon |= it->icon != nullptr;
    }
    int64_t w = widest + inset_l + inset_r;
    if (has_ls(lvs_checks))
        w += chk_size + 4;
    // One item with an icon widens the whole list, by the square icon's side plus 4. With item_h
    // 24 and insets of 4 that is 20.
    if (any_icon)
        w += int64_t(item_h) - inset_t - inset_b + 4;
    if (has_ls(lvs_item_btns))
        w += 24;
    return clamp32(w);
}

void lv_t::fit_to_items(int32_t index)
{
    if (index >= 0)
        select(index);
    if (has_ls(lvs_vbar)) {
        // The list is first made far larger than needed, so that refresh measures the extent
        // without running short of room. It then shrinks to that extent plus margins: 64 with
        // margins 5 and 5 gives 74.
        set_size(w, lv_cpp::lv_unbounded);
        refresh();
        set_size(w, clamp32(int64_t(extent_.h) + margin.t + margin.b));
    } else {
        set_size(lv_cpp::lv_unbounded, h);
        refresh();
        set_size(clamp32(int64_t(extent_.w) + margin.l + margin.r), h);
    }
}
