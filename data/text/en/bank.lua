-- English texts of the bank, the party's load and the bag's quantity choices.

-- The bank and its gold dialog.
s_bank = "Bank"
s_acc_blc = "Account balance"
s_mon_int = "Monthly interest"
s_mon_int_pct = "Monthly interest rate"
pty_funds = "Party funds"
s_total = "Total"
deposit_gp = "Deposit"
deposit_gp_d = "Puts the amount of the party's gold into the bank."
withdraw_gp = "Withdraw"
withdraw_gp_d = "Takes the amount from the bank into the party's purse."
-- Buying a storage page (%s: the gold price; %d: the glory or the reputation needed).
s_buy_storage_arn = "Buy another storage page for %s and %d glory?"
s_buy_storage_adv = "Buy another storage page for %s? It needs a reputation of %d."

-- The party's load.
s_bag_full = "The bag is full."
overloaded = "The party carries too much to travel."
pc_overloaded = "A character carries too much to travel."
pty_load = "Party load"
pty_load_d = "What the party carries against what it can carry: items in the bag, goods, equipment and supplies."

-- Item list categories.
s_wpns = "Weapons"
s_amrs = "Armour and shields"
s_wond_itms = "Wondrous items"

-- Quantity choices of the bag windows.
num_desc_one = "One"
s_all = "All"
