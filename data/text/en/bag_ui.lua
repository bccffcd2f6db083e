-- English texts of the bag windows, the storage and warehouse dialogs, the item lists and the
-- items-received dialog.

-- Bag windows and the storage dialog.
s_storage = "Storage"
s_storage_d = "The bank's storage pages beside the party's bag. The first page has to be bought before anything can be stored."
pty_bag = "Party bag"
auto_sort = "Sort"
auto_sort_d = "Sorts the page by the chosen order."
auto_sort_cfg = "Sort order"
auto_sort_cfg_d = "Chooses how the sort button orders the items."
merge_same_itms = "Merge stacks"
merge_same_itms_d = "Joins stacks of the same item on every opened page."
s_deposit = "Deposit"
s_withdraw = "Withdraw"
s_whole_bag = "page"
s_whole_row = "row"
s_it_norm_eqpt = "plain arms and armour"
s_it_magic_eqpt = "enchanted gear"
s_it_potion = "potions and consumables"
s_it_mat = "materials"
s_buy_storage = "Buy a storage page"
s_mov_no_ammo = "Leave ammunition in the bag"
s_mov_to_post = "Keep moved items on the current page"
s_tp_op_page = "Category moves take the current page only"
s_auto_mat_to_bank = "Deposit materials on entering a town"
s_warehouse = "Warehouse"
s_itm_rare_bg = "Rarity backgrounds"
s_itm_rare_bg_d = "Item cells are tinted with the colour of the item's rarity."

-- The sort menu, entries 0 to 13 (6 and 11 are separators).
sort_itms = {
  [0] = { n = "Sort" },
  [1] = { n = "By type" },
  [2] = { n = "By enhancement" },
  [3] = { n = "By rarity" },
  [4] = { n = "By value" },
  [5] = { n = "By weight" },
  [6] = { n = "-" },
  [7] = { n = "Reverse order" },
  [8] = { n = "Empty slots first" },
  [9] = { n = "Value and weight of the whole stack" },
  [10] = { n = "Sort every opened page" },
  [11] = { n = "-" },
  [12] = { n = "Merge stacks before sorting" },
  [13] = { n = "New items join existing stacks" },
}

-- Item lists and the items-received dialog (%s: the item's text).
s_take_all = "Take all"
s_take_all_d = "Everything goes to the party."
s_got_itms_c = "Items received"
s_got_itm_f_ = "Received: %s"
s_goods = "Goods"
discard = "Discard"
discard_d = "Throws away some of the selected goods."
del_sup = "Drop supplies"
del_sup_d = "Throws away some of the party's supplies."
s_pick_itm = "Choose an item"
