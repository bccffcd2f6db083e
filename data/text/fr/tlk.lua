-- Textes français des dialogues.

end_talk = "(Partir)"

-- Hedra sur la route (quête 1004). Le récit reste hors des guillemets.
tlk_hr_1_a = "Une femme au manteau taché de route sort de la haie. « Halte. C’est vous que le bailli envoie ? »"
tlk_hr_2_q = "« Qui êtes-vous ? »"
tlk_hr_2_a = "« Hedra Quillon. J’entretiens les feux de guet de cette route, quand il reste quelqu’un pour les allumer. »"
tlk_hr_3_q = "« Qu’est-ce qui nous attend plus loin ? »"
tlk_hr_3_a = "Elle jette un regard vers l’est. « De la fumée sur le vieux moulin, trois nuits de suite. Personne n’est revenu. »"
tlk_hr_4_q = "« Des brigands ? »"
tlk_hr_4_a = "« Les brigands font des feux de cuisine. Celui-là brûle vert. »"
tlk_hr_5_q = "« Vous nous aiderez ? »"
tlk_hr_5_a = "Hedra détache un cercle serti d’une pierre d’œil-de-hibou et vous le met dans la main."
tlk_hr_6_q = "« Nous nous occupons du moulin. »"
tlk_hr_6_a = "« Alors partez avant la nuit. Je garderai un feu pour vous. »"
tlk_hr_7_q = "Passer votre chemin sans un mot."
