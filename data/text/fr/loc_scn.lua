-- Textes français de la carte locale et de ses travaux.

n_op_leave = "Quitter cette zone"
s_dsmed = "désamorcé"
s_tgred = "déclenché"
s_gather_add = "prévoir cette case ; glisser pour une zone"
s_gather_del = "retirer du plan ; glisser pour une zone"
s_gather_same = "prévoir toutes les cases semblables"
s_skl = "Compétence"
s_pty_no_skl = "Personne dans le groupe n'a la compétence voulue."
s_shovelled_s = "%s a été dégagé."

-- Noms français des travaux sur les cases.
local loc_ops_fr = { [2010] = "Dégager à la main", [2020] = "Abattre du bois", [2030] = "Briser la roche",
                     [2040] = "Extraire du minerai", [2050] = "Tailler la pierre", [2060] = "Couper du sel",
                     [3010] = "Marcher", [3020] = "Entrer", [3021] = "Partir", [3022] = "Monter",
                     [3023] = "Descendre", [40] = "Soigner", [58] = "Désamorcer le piège" }
for id, n in pairs(loc_ops_fr) do
  if skl_ops and skl_ops[id] then skl_ops[id].n = n end
end
