-- English texts of the character manager and the name-and-looks dialog.

-- Name and looks.
pc_name = "Name"
rd_name = "A random name"
btl_ico = "Battle picture"
s_rd_sprt = "A random battle picture"
portait = "Portrait"
s_sync_face = "The portrait that matches the battle picture"

-- The character manager.
new_pc = "New character"
mod_pc = "Change the name and looks"
del_pc = "Delete the checked characters"
cpy_u_txt = "Copy as plain text"
cpy_u_ubb = "Copy as forum mark-up"
s_rst_pre_pcs = "Restore the ready-made characters"
s_rst_pre_pcs_cfm = "Write the ready-made characters again? Changes made to them are lost."
pty_name = "Party name"
s_need_pc_lv = "Level of the new characters"
s_add_high_lv = "A checked character is above the level the party allows."
err = "Error"
