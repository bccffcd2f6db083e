-- Cartes locales des sites et des champs, leurs pièges, et les visites des petits sites.

s_buy_pl_sd = "Ce lieu n'est pas encore à vous. Acheter le droit de l'exploiter pour %s ? Il faut une réputation de %s."
s_got_pl_s = "Le lieu est à vous."
s_mon_clred = "les monstres sont vaincus"
s_above_fled = "Les créatures des niveaux supérieurs ont fui."
s_ret_wld_cfm = "Quitter cette zone et revenir à la carte du monde ?"
s_ret_wld_qst = "Quitter cette zone et revenir à la carte du monde ? La tâche confiée ici sera abandonnée."
s_no_way_in = "Aucun accès à %s n'a été trouvé. Le groupe reste sur la carte du monde."

s_trap_found = "Un piège !"
s_trt = "Soigner"

visited_site_msg = "Vous êtes déjà venu ici."
s_loot_site_msg = "En fouillant les lieux, vous trouvez :"
