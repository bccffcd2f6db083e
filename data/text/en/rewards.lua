-- Battle rewards, the defeat message, arena runs and the story battles.
loot_s = "Spoils of battle"
per_u = "each"
defeated_foes = "Defeated foes"
dead_pcs = "Fallen in battle"
s_btl_win = "Victory"
s_btl_lost = "Defeat"
no_dead_bns = "Nobody fell"
no_dead_bns_d = "Extra gold for a battle won without losing anyone."
xp_d = "Experience each member gains."
gold_piece_nd = "Gold"
gold_piece_nd_d = "Gold added to the party's purse."
s_btl_stats = "Battle statistics"
s_btl_stats_b = "Who struck, healed and fell, battle by battle."
can_load_arn_save = "The arena run could not be loaded: a new run begins."
arn_no_run_id = "No room for another arena run: delete an old one first."
banker_boss_pre_msg = "<h1 c=ty hr=c>The Banker's Guard</h1>Coins clink behind the counter as the guards draw steel. \"The vault stays shut,\" growls the captain."

-- The story battles started by the names of their story characters.
_story_enc_keys = { "hedra", "corvane" }
