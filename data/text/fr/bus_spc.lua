-- Textes français des spécialistes d'une entreprise : les icônes des places, les en-têtes de la
-- fenêtre des spécialistes et les lignes de sa confirmation.

s_spc_add = "Un spécialiste peut être employé"
s_spc_vac = "Des places de spécialiste libres qu'aucun candidat ne peut occuper"
s_skl_0_spcs = "Spécialistes de la compétence de l’entreprise"
s_skl_2_spcs = "Spécialistes des autres compétences"
s_employ = "Embauchés"
s_unemploy = "Congédiés"
s_hlgs = "Suivant engagé"
s_hlgs_d = "Ce suivant voyage à présent avec le groupe ; dans une petite entreprise, il travaille sans frais d’embauche."
