-- English texts of the adventurers' guild's services: the menu entries and the notices of the
-- teleports, the bank courier and the warehouse delivery.

s_open = "Open"
s_set_ret = "Set as the return point"
s_no_room = "no free slot"
s_tlping = "Teleporting"
s_tlp_done = "Arrived."
s_dlving = "Delivering"
s_dlv_done = "The goods reached your warehouse."
s_no_ret_dest = "There is no guild hall to return to: set a return point first."
