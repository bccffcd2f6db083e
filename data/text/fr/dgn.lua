-- Textes français de la scène de donjon.

-- Entrer et sortir.
go_dgn_cfm = "Ce donjon dépasse le niveau du groupe. Y entrer quand même ?"
go_dgn_err = "Le passage est bouché ; le groupe repart de l'entrée."
enter_lmap_lv = "%s, niveau %d"
s_lyr_clr = "Ce niveau est nettoyé."

-- Ce que le groupe remarque en chemin.
monsters_found = "Des monstres en vue"
room_unknown = "Impossible de rien distinguer"
s_secret_rolls_2 = " (les jets restent cachés)"
chest_found = "Un coffre !"
s_suspicious_found = "Quelque chose de suspect devant"

-- L'infobulle d'une salle ou d'un couloir.
corridor = "Couloir"
room = "Salle"
unexplored = "Inexploré"
s_entry = "Entrée"
s_exit = "Sortie"
up_stairs = "Escalier montant"
down_stairs = "Escalier descendant"
trap_disarmed_2 = "Piège désarmé"
trap_triggered_2 = "Piège déclenché"
s_trap = "Piège"
chest_looted = "Coffre vidé"
monsters_cleared = "Monstres vaincus"
use_lbl = "Regarder à l'intérieur avec"
