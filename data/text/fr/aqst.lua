-- Quêtes générées du monde généré : les modèles de quêtes et les textes de leur fenêtre
-- (mêmes champs que le fichier anglais).

_aqsts_upd_n = 3

_qsts_db = {
  [101] = { n = "L'épreuve de la guilde", be = 4, f = 1, do_mons = 3, xp = 100, g = 50, axp = 20,
            d = "La guilde des aventuriers n'accepte personne sur parole. Remportez trois combats n'importe où dans le pays, puis revenez vous inscrire sur ses registres.",
            e = "Le maître de la guilde inscrit vos noms dans le grand livre. Bienvenue, membres." },
  [102] = { n = "Le chef de guerre des collines", pre = 101, bb = 4, ee = 4, do_kill = 1, do_kill_tgts = { 9 },
            do_kill_ns = "Grash le chef de guerre|Vieille Défense", do_kill_open = "Le chef de guerre montre les dents.",
            xp = 100, axp = 40, itms = "healing_draught,2",
            d = "Un chef de guerre gobelin rassemble des pillards dans les collines. Mettez-lui fin avant que les raids ne commencent." },
  [103] = { n = "Nouvelles de la guilde", pre = 102, ee = 4, g = 100, axp = 10,
            d = "Un coursier apporte les remerciements de la guilde : votre bourse vous attend à la guilde." },
  [104] = { n = "Mains éprouvées", req = 101, alv = 1, be = 4, has_g = 500, has_skls = { 1 }, dd = 2, xp = 50,
            d = "La guilde n'envoie que les plus capables vers les villes lointaines. Montrez votre or et votre talent d'escalade, et visitez une ville qui a une banque." },
  [105] = { n = "Routes profondes", req = 101, bb = 4, ee = 4, do_dgns = 1, do_traps = 2, do_jobs = 1, g = 100,
            d = "Parcourez les profondeurs, venez à bout de leurs pièges et accomplissez un travail honnête pour une ville." },
  [106] = { n = "L'appel des terres sauvages", req = 101, be = 4, f = 2, do_wqsts = 1, axp = 60, xp = 100,
            d = "D'étranges nouvelles viennent des terres sauvages. Acceptez, et la guilde les marquera sur votre carte ; réglez l'une d'elles." },
  [201] = { t = 4, n = "Bandes errantes", be = 4, do_wmons = 2, xp = 50, axp = 10,
            d = "Des bandes de monstres parcourent les routes. Brisez-en deux ce mois-ci." },
  [202] = { t = 4, n = "Reprendre l'exploitation", be = 4, do_ress = 1, g = 75, axp = 10,
            d = "Des monstres tiennent un site de ressources. Chassez-les." },
  [203] = { t = 4, n = "Provisions", be = 4, has_sup = 20, g = 40,
            d = "La guilde demande à ses membres de rester approvisionnés. Portez vingt provisions." },
  [204] = { t = 4, n = "Une bonne réputation", be = 4, has_rep = 10, axp = 15,
            d = "Que votre bonne réputation vous précède." },
  [205] = { t = 4, n = "Réserve du guérisseur", be = 4, has_itms = "healing_draught,1", xp = 25, axp = 10,
            d = "Gardez toujours un breuvage de soins dans vos sacs." },
  [206] = { t = 4, n = "Course d'arpenteur", be = 4, dst_pt = { 12, 12 }, xp = 25, axp = 10,
            d = "Rendez-vous à l'endroit marqué et voyez-le de vos propres yeux." },
  [500] = { t = 3, mf = 1, n = "Troubles dans les terres sauvages", xp = 100, axp = 30,
            do_kill = 1, do_kill_tgts = { 9, 6 }, do_kill_ns = "Défense-Sanglante|Skarn le Cruel",
            do_kill_open = "Leur chef s'avance.",
            do_grps = 2, do_grps_tgts = { 8, 11 }, do_grps_gn = "Pillards",
            do_trts = 1, do_trts_tgts = { 1, 3 }, do_trts_gn = "Voyageurs", do_trts_ns = "Pèlerins égarés|Marchands errants",
            do_trts_open = "Les voyageurs vous hèlent.", do_trts_exit = "Ils reprennent leur route.",
            d = "Des pillards troublent cette étendue sauvage, et des voyageurs ont besoin d'aide en chemin." },
}

s_wqst = "Quête du monde : %s"
s_acpt = "Accepter"
s_view_qst = "Quête"
s_done_qst = "Quête accomplie"
s_rfs = "Refuser"
s_abdn_qst = "Abandonner la quête"
s_do_mons = "Remporter %d combats"
s_do_mons_1 = "Remporter %d combat"
s_do_wmons = "Vaincre %d bandes de monstres errantes"
s_do_wmons_1 = "Vaincre %d bande de monstres errante"
s_do_ress = "Remporter %d combats sur des sites de ressources"
s_do_ress_1 = "Remporter %d combat sur un site de ressources"
s_do_dgns = "Atteindre le fond de %d donjons"
s_do_dgns_1 = "Atteindre le fond de %d donjon"
s_do_jobs = "Accomplir %d travaux"
s_do_jobs_1 = "Accomplir %d travail"
s_do_wqsts = "Régler %d quêtes du monde"
s_do_wqsts_1 = "Régler %d quête du monde"
s_do_traps = "Venir à bout de %d pièges"
s_do_traps_1 = "Venir à bout de %d piège"
s_wmons = "bandes vaincues"
s_ress = "sites de ressources gagnés"
s_dgns = "donjons explorés jusqu'au fond"
s_jobs = "travaux accomplis"
s_wqsts = "quêtes du monde réglées"
s_traps = "pièges neutralisés"
s_do_kill = "Vaincre %s"
s_do_grps = "Vaincre %d groupes de %s"
s_do_trts = "Aider %d groupes de %s"
s_do_grps_1 = "Vaincre %d groupe de %s"
s_do_trts_1 = "Aider %d groupe de %s"
s_go_site = "Aller à %s"
s_go_pt = "Se rendre à l'endroit %d, %d"
s_own = "Posséder"

-- Les récompenses en points que les quêtes remettent comme objets.
if itms and itms[9000] then
  itms[9000].n = "Expérience"
  itms[9000].d = "Des leçons apprises : chaque membre gagne autant d'expérience."
end
if itms and itms[9001] then
  itms[9001].n = "Expérience de guilde"
  itms[9001].d = "Le crédit auprès de la guilde des aventuriers."
end
