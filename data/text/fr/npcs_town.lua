-- Textes français des suivants à engager dans les villes, de la barre des engagés et de la réserve.

-- Le bouton de la réserve et sa boîte.
s_bk_npcs = "Suivants en réserve"
s_bk_npcs_d = "Les suivants en réserve reçoivent leur solde chaque mois mais ne travaillent pas. Choisissez ceux à congédier."
-- Les boîtes d'engagement et de renvoi.
s_hire = "Engager"
s_hire_rep = "Le groupe peut engager un dixième de sa réputation plus deux suivants."
s_close = "Fermer"
