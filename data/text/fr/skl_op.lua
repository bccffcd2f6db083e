-- Épreuves de compétence : fouiller, désamorcer un piège, crocheter une serrure.

misc_encs[6].start_s = "Les lieux ont été quittés en hâte ; quelque chose y est peut-être encore caché."
misc_encs[6].succ_s = "Sous une planche mal fixée se trouve une réserve oubliée."
misc_encs[6].fail_s = "Vous ne trouvez rien de valeur."
misc_encs[7].start_s = "Un lourd coffre est posé dans un coin, sa serrure intacte."
misc_encs[7].succ_s = "Le couvercle s'ouvre en grinçant."
misc_encs[8].start_s = "Le sol est ici trop propre."
misc_encs[8].succ_s = "Vous bloquez le mécanisme et prenez ce qu'il gardait."
misc_encs[8].fail_s = "Le piège a fait son œuvre."
misc_encs[10].start_s = "Quelque chose cloche dans ce passage."
misc_encs[10].succ_s = "Le mécanisme est bloqué : la voie est sûre."
misc_encs[10].fail_s = "Le piège a fait son œuvre."
misc_encs[11].start_s = "Un coffre cerclé de fer est adossé au mur."
misc_encs[11].succ_s = "Le couvercle s'ouvre en grinçant."

suspicious_place = "Un endroit suspect"
s_srch_sup = "Quelque chose de caché"
s_dc_f = "DD %d"
s_dc_hid = "DD ??"
s_tool_mod = "Modificateur d'outil"
s_no_tool = "Le groupe n'a pas d'outils pour cela."
s_no_lockpick = "Le groupe n'a plus de crochets."
s_rush = "Forcer le passage"
s_rush_d = "Passer le piège en courant et encaisser ce qu'il inflige."
s_rush_cfm = "Ce piège frappe tous ceux qui passent. Forcer le passage quand même ?"
s_rush_ok = "Vous avez passé le piège."
s_ready_for_f = "Prêt : %s"
s_try_i = "Essai %d"
s_found_s = "Trouvé : %s !"
s_found_something = "Vous avez trouvé quelque chose."
s_s_disarmed = "%s désamorcé."
s_post_succ_f = "%s : réussite"
s_trap_tgred = "Le piège s'est déclenché"
s_lockpick_broken = "Un crochet s'est brisé."
s_open_chest = "Ouvrir le coffre"
s_loot = "Prendre le butin"
s_get_xp_ppc_d = "Chaque membre gagne %d points d'expérience."

-- Noms français des épreuves.
local ops_fr = { [1020] = "Chercher des pièges", [1022] = "Fouiller", [1030] = "Désamorcer", [1040] = "Crocheter la serrure" }
for id, n in pairs(ops_fr) do
  if skl_ops and skl_ops[id] then skl_ops[id].n = n end
end
