<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>Close without saving</source>
        <translation>Fermer sans enregistrer</translation>
    </message>
    <message>
        <source>Stay open</source>
        <translation>Rester ouvert</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Brimora Data Logger v. 1.3</source>
        <translation>Brimora Data Logger v. 1.3</translation>
    </message>
    <message>
        <source>Made By Varnholt</source>
        <translation>Made By Varnholt</translation>
    </message>
    <message>
        <source>Official page</source>
        <translation>Page officielle</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Documentation</translation>
    </message>
    <message>
        <source>Get latest version</source>
        <translation>Dernière version</translation>
    </message>
</context>
<context>
    <name>TFormAudit</name>
    <message>
        <source>Audit trail</source>
        <translation>Piste d&apos;audit</translation>
    </message>
    <message>
        <source>&amp;Day</source>
        <translation>&amp;Jour</translation>
    </message>
    <message>
        <source>&amp;Kind</source>
        <translation>&amp;Type</translation>
    </message>
    <message>
        <source>Whether the day&apos;s trail is intact</source>
        <translation>Si la piste du jour est intacte</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exporter...</translation>
    </message>
    <message>
        <source>The events shown, as a CSV file</source>
        <translation>Les événements affichés, en fichier CSV</translation>
    </message>
    <message>
        <source>Events of the day</source>
        <translation>Événements du jour</translation>
    </message>
</context>
<context>
    <name>TFormFills</name>
    <message>
        <source>Fills</source>
        <translation>Bilan</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lot</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>&amp;Article</source>
        <translation>&amp;Article</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>&amp;New batch</source>
        <translation>&amp;Nouveau lot</translation>
    </message>
    <message>
        <source>&amp;Save report...</source>
        <translation>&amp;Enregistrer le rapport...</translation>
    </message>
    <message>
        <source>&amp;Open logs...</source>
        <translation>&amp;Ouvrir des journaux...</translation>
    </message>
    <message>
        <source>The report of CSV logs written before; the current batch goes on meanwhile</source>
        <translation>Le rapport de journaux CSV écrits auparavant ; le lot en cours continue pendant ce temps</translation>
    </message>
    <message>
        <source>&amp;Current batch</source>
        <translation>Lot en &amp;cours</translation>
    </message>
    <message>
        <source>Back to the batch being filled now</source>
        <translation>Retour au lot en cours de remplissage</translation>
    </message>
    <message>
        <source>What the report shows</source>
        <translation>Ce que montre le rapport</translation>
    </message>
    <message>
        <source>Verdict of the batch</source>
        <translation>Verdict du lot</translation>
    </message>
    <message>
        <source>Targets of the batch</source>
        <translation>Consignes du lot</translation>
    </message>
    <message>
        <source>Statistics of the fills</source>
        <translation>Statistiques des remplissages</translation>
    </message>
    <message>
        <source>&amp;Tolerance (+-, weight units)</source>
        <translation>&amp;Tolérance (+-, unités de poids)</translation>
    </message>
    <message>
        <source>1 % of the target</source>
        <translation>1 % de la consigne</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>The prepackage check is an indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Le contrôle des préemballages est une indication de la balance de la machine, pas une vérification légale.</translation>
    </message>
    <message>
        <source>Prepackage check</source>
        <translation>Contrôle des préemballages</translation>
    </message>
    <message>
        <source>Fills of the connection</source>
        <translation>Remplissages de la connexion</translation>
    </message>
    <message>
        <source>Deviation of each fill from its target</source>
        <translation>Écart de chaque remplissage à sa consigne</translation>
    </message>
    <message>
        <source>As an inspector checks the batch</source>
        <translation>Comme un inspecteur contrôle le lot</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Règles</translation>
    </message>
    <message>
        <source>Whose reference test an inspector applies to the batch</source>
        <translation>Quel essai de référence un inspecteur applique au lot</translation>
    </message>
    <message>
        <source>EU (76/211/EEC)</source>
        <translation>UE (76/211/CEE)</translation>
    </message>
    <message>
        <source>UK (SI 2006/659)</source>
        <translation>Royaume-Uni (SI 2006/659)</translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation>&amp;Mode de contrôle</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>non destructif</translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>destructif</translation>
    </message>
    <message>
        <source>&amp;Density (g/ml)</source>
        <translation>&amp;Densité (g/ml)</translation>
    </message>
    <message>
        <source>The article is labelled in ml: its density at 20 °C</source>
        <translation>L&apos;article est étiqueté en ml : sa densité à 20 °C</translation>
    </message>
    <message>
        <source>by mass</source>
        <translation>en masse</translation>
    </message>
    <message>
        <source>Scale &amp;interval (g)</source>
        <translation>Éc&amp;helon (g)</translation>
    </message>
    <message>
        <source>the unit&apos;s</source>
        <translation>celui de l&apos;unité</translation>
    </message>
    <message>
        <source>O&amp;perator</source>
        <translation>O&amp;pérateur</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>Who runs the batch: said with every fill and in the audit trail</source>
        <translation>Qui conduit le lot : indiqué avec chaque remplissage et dans la piste d&apos;audit</translation>
    </message>
    <message>
        <source>A&amp;udit</source>
        <translation>A&amp;udit</translation>
    </message>
    <message>
        <source>The batch&apos;s release and the audit trail of what was done at the bench</source>
        <translation>La libération du lot et la piste d&apos;audit de ce qui a été fait au poste</translation>
    </message>
    <message>
        <source>single sample (UK)</source>
        <translation>échantillon unique (UK)</translation>
    </message>
</context>
<context>
    <name>TFormGraph</name>
    <message>
        <source>Graph</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Save BMP</source>
        <translation>Sauver BMP</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Max number of X records</source>
        <translation>Nombre max. de points X</translation>
    </message>
    <message>
        <source>Each point held takes about 11 bytes: at 200 frames a second an hour of points takes about 8 MB. At most 50,000,000 points (about 540 MB).</source>
        <translation>Chaque point conservé occupe environ 11 octets : à 200 trames par seconde, une heure de points occupe environ 8 Mo. Au plus 50 000 000 points (environ 540 Mo).</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Brimora Data logger - Made By Varnholt Quillan</source>
        <translation>Brimora Data logger - Made By Varnholt Quillan</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Input/Output</source>
        <translation>Entrée/Sortie</translation>
    </message>
    <message>
        <source>Interface port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Display font size</source>
        <translation>Taille police écran</translation>
    </message>
    <message>
        <source>Use dg instead of gr. </source>
        <translation>dg au lieu de gr. </translation>
    </message>
    <message>
        <source>Useful for the peristaltic model. 
You have to restart the datalogger in order to take place this change</source>
        <translation>Utile pour le modèle péristaltique.
Redémarrez le datalogger pour que ce changement prenne effet</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>MQTT...</source>
        <translation>MQTT...</translation>
    </message>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Broker de l&apos;usine (MQTT)</translation>
    </message>
    <message>
        <source>Publish every frame and fill to the plant&apos;s MQTT broker.</source>
        <translation>Publier chaque trame et chaque remplissage sur le broker MQTT de l&apos;usine.</translation>
    </message>
    <message>
        <source>Reconnect automatically</source>
        <translation>Reconnexion auto</translation>
    </message>
    <message>
        <source>When the machine is unplugged or switched off, wait for it and connect again to a new log file.</source>
        <translation>Quand la machine est débranchée ou éteinte, l&apos;attendre et se reconnecter dans un nouveau journal.</translation>
    </message>
    <message>
        <source>Log and graph</source>
        <translation>Journal et graphique</translation>
    </message>
    <message>
        <source>Enable logging</source>
        <translation>Journaliser</translation>
    </message>
    <message>
        <source>Output path :</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Autosave log every</source>
        <translation>Écrire toutes les</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>lignes</translation>
    </message>
    <message>
        <source>Enable graph</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Show Graph</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Marquer</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Bilan</translation>
    </message>
    <message>
        <source>The result of every fill, the batch&apos;s statistics and a prepackage check</source>
        <translation>Le résultat de chaque remplissage, les statistiques du lot et un contrôle des préemballages</translation>
    </message>
    <message>
        <source>Also save every</source>
        <translation>Et aussi toutes les</translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>Rows that have waited this long are written to the log file whatever their number</source>
        <translation>Les lignes qui ont attendu aussi longtemps sont écrites dans le fichier journal, quel que soit leur nombre</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>The log table keeps this many rows already written to the log file in view, greyed, above the rows not yet written</source>
        <translation>Le tableau du journal garde en vue, grisées, autant de lignes déjà écrites dans le fichier journal, au-dessus des lignes pas encore écrites</translation>
    </message>
    <message>
        <source>Keep the last</source>
        <translation>Afficher les</translation>
    </message>
    <message>
        <source>rows in view</source>
        <translation>dernières lignes</translation>
    </message>
</context>
<context>
    <name>TFormMqtt</name>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Broker de l&apos;usine (MQTT)</translation>
    </message>
    <message>
        <source>Publish frames and fills to the plant&apos;s MQTT broker</source>
        <translation>Publier trames et remplissages sur le broker MQTT de l&apos;usine</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>mqtt://broker.plant or mqtts://broker.plant:8883</source>
        <translation>mqtt://broker.plant ou mqtts://broker.plant:8883</translation>
    </message>
    <message>
        <source>Machine id</source>
        <translation>Identifiant machine</translation>
    </message>
    <message>
        <source>line-1 (topics brimora/line-1/...)</source>
        <translation>line-1 (sujets brimora/line-1/...)</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Password file</source>
        <translation>Fichier du mot de passe</translation>
    </message>
    <message>
        <source>or the BRIMORA_MQTT_PASSWORD environment variable</source>
        <translation>ou la variable d&apos;environnement BRIMORA_MQTT_PASSWORD</translation>
    </message>
</context>
<context>
    <name>TFormPlant</name>
    <message>
        <source>Brimora plant</source>
        <translation>Brimora usine</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lot</translation>
    </message>
    <message>
        <source>The selected machine&apos;s batches, the current one first, then the earlier ones kept in the history</source>
        <translation>Les lots de la machine choisie, celui en cours d&apos;abord, puis les précédents gardés dans l&apos;historique</translation>
    </message>
    <message>
        <source>&amp;Open machine</source>
        <translation>&amp;Ouvrir la machine</translation>
    </message>
    <message>
        <source>The fill report of the batch chosen for the selected machine</source>
        <translation>Le rapport de remplissage du lot choisi pour la machine choisie</translation>
    </message>
    <message>
        <source>&amp;Export batch...</source>
        <translation>&amp;Exporter le lot...</translation>
    </message>
    <message>
        <source>The batch chosen for the selected machine as a fills file (CSV)</source>
        <translation>Le lot choisi pour la machine choisie, en fichier de remplissages (CSV)</translation>
    </message>
    <message>
        <source>Machines of the plant</source>
        <translation>Machines de l&apos;usine</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filtre</translation>
    </message>
    <message>
        <source>machine, state, batch or article</source>
        <translation>machine, état, lot ou article</translation>
    </message>
    <message>
        <source>Only the machines with this text in a column are listed</source>
        <translation>Seules les machines ayant ce texte dans une colonne sont listées</translation>
    </message>
    <message>
        <source>&amp;Hide machines offline for more than</source>
        <translation>&amp;Masquer les machines hors ligne depuis plus de</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>&amp;Remove machine</source>
        <translation>&amp;Retirer la machine</translation>
    </message>
    <message>
        <source>Takes the selected offline machine off the list (its fills stay in the history; it comes back with its next message)</source>
        <translation>Retire de la liste la machine hors ligne sélectionnée (ses remplissages restent dans l&apos;historique ; elle revient à son prochain message)</translation>
    </message>
</context>
<context>
    <name>brimora::BrokerFeed</name>
    <message>
        <source>Not publishing: %1</source>
        <translation>Pas de publication : %1</translation>
    </message>
</context>
<context>
    <name>brimora::ConsoleFace</name>
    <message>
        <source>Status : CONNECTED</source>
        <translation>État : CONNECTÉ</translation>
    </message>
    <message>
        <source>Status : CONNECTED (the machine came back as %1)</source>
        <translation>État : CONNECTÉ (la machine est revenue en %1)</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Status : LOG NOT SAVED (%1)</source>
        <translation>État : JOURNAL NON ENREGISTRÉ (%1)</translation>
    </message>
    <message>
        <source>Status : FILLS NOT SAVED (%1)</source>
        <translation>État : REMPLISSAGES NON ENREGISTRÉS (%1)</translation>
    </message>
    <message>
        <source>Status : CONNECTION LOST</source>
        <translation>État : CONNEXION PERDUE</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED</source>
        <translation>État : DÉCONNECTÉ</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE</source>
        <translation>État : ATTENTE DE L&apos;APPAREIL</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE (log saved)</source>
        <translation>État : ATTENTE DE L&apos;APPAREIL (journal enregistré)</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED (log saved)</source>
        <translation>État : DÉCONNECTÉ (journal enregistré)</translation>
    </message>
    <message>
        <source>Code : </source>
        <translation>Code : </translation>
    </message>
    <message>
        <source> [valid]</source>
        <translation> [valide]</translation>
    </message>
    <message>
        <source> [invalid]</source>
        <translation> [invalide]</translation>
    </message>
    <message>
        <source>The log could not be written to &quot;%1&quot;: %2
The rows stay in the table and are written at the next save.</source>
        <translation>Le journal n&apos;a pas pu être écrit dans « %1 » : %2
Les lignes restent dans le tableau et sont écrites au prochain enregistrement.</translation>
    </message>
    <message>
        <source>The fills could not be written to &quot;%1&quot;: %2
They are kept and written as soon as the disk takes them.</source>
        <translation>Les remplissages n&apos;ont pas pu être écrits dans « %1 » : %2
Ils sont gardés et écrits dès que le disque les accepte.</translation>
    </message>
    <message>
        <source>Status : KEY NOT SENT (%1)</source>
        <translation>État : TOUCHE NON ENVOYÉE (%1)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompre</translation>
    </message>
    <message>
        <source>%1, not logging</source>
        <translation>%1, sans enregistrement</translation>
    </message>
    <message>
        <source>%1, logging to %2</source>
        <translation>%1, enregistrement dans %2</translation>
    </message>
    <message numerus="yes">
        <source>Code : %n bytes without a line end dropped</source>
        <translation>
            <numerusform>Code : %n octet sans fin de ligne écarté</numerusform>
            <numerusform>Code : %n octets sans fin de ligne écartés</numerusform>
        </translation>
    </message>
    <message>
        <source>Status : AUDIT TRAIL NOT SAVED (%1)</source>
        <translation>État : PISTE D&apos;AUDIT NON ENREGISTRÉE (%1)</translation>
    </message>
</context>
<context>
    <name>brimora::FillsReport</name>
    <message>
        <source>weight units</source>
        <translation>unités de poids</translation>
    </message>
    <message>
        <source>FAILS: target %1</source>
        <translation>ÉCHEC : consigne %1</translation>
    </message>
    <message>
        <source>PASSES</source>
        <translation>CONFORME</translation>
    </message>
    <message>
        <source>ALL TARGETS PASS</source>
        <translation>TOUTES LES CONSIGNES CONFORMES</translation>
    </message>
    <message>
        <source>No verdict yet</source>
        <translation>Pas encore de verdict</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Deviation (%1)</source>
        <translation>Écart (%1)</translation>
    </message>
    <message>
        <source>Aborted or interrupted</source>
        <translation>Interrompu ou écourté</translation>
    </message>
    <message>
        <source>Tolerance band</source>
        <translation>Bande de tolérance</translation>
    </message>
    <message>
        <source>- TNE</source>
        <translation>- TNE</translation>
    </message>
    <message>
        <source>- 2 TNE</source>
        <translation>- 2 TNE</translation>
    </message>
    <message>
        <source>Fill report</source>
        <translation>Rapport de remplissage</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 ne peut pas être écrit</translation>
    </message>
    <message>
        <source>Batch: %1</source>
        <translation>Lot : %1</translation>
    </message>
    <message>
        <source>Article: %1</source>
        <translation>Article : %1</translation>
    </message>
    <message>
        <source>Machine: %1</source>
        <translation>Machine : %1</translation>
    </message>
    <message>
        <source>Period: %1 to %2</source>
        <translation>Période : du %1 au %2</translation>
    </message>
    <message>
        <source>Report made: %1 by Brimora Data logger %2</source>
        <translation>Rapport établi : %1 par Brimora Data logger %2</translation>
    </message>
    <message>
        <source>Per target</source>
        <translation>Par consigne</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Consigne</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Remplissages</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Non compté</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>ÉT</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>TNE</source>
        <translation>TNE</translation>
    </message>
    <message>
        <source>&lt; -TNE</source>
        <translation>&lt; -TNE</translation>
    </message>
    <message>
        <source>&lt; -2 TNE</source>
        <translation>&lt; -2 TNE</translation>
    </message>
    <message>
        <source>Cpk</source>
        <translation>Cpk</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>écourté</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Heure de fin</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Récipient</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Final net</source>
        <translation>Net final</translation>
    </message>
    <message>
        <source>Deviation</source>
        <translation>Écart</translation>
    </message>
    <message>
        <source>An indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Une indication de la balance de la machine, pas une vérification légale.</translation>
    </message>
    <message>
        <source>Checked and released</source>
        <translation>Contrôlé et libéré</translation>
    </message>
    <message>
        <source>Checked by</source>
        <translation>Contrôlé par</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Signature: </source>
        <translation>Signature : </translation>
    </message>
    <message>
        <source>Fill report, batch %1, made %2</source>
        <translation>Rapport de remplissage, lot %1, établi le %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
    <message>
        <source>%1 could not be completed</source>
        <translation>%1 n&apos;a pas pu être terminé</translation>
    </message>
    <message>
        <source>Fills: %1 (%2 aborted, %3 interrupted, not counted)</source>
        <translation>Remplissages : %1 (interrompus : %2, écourtés : %3, non comptés)</translation>
    </message>
    <message>
        <source>no counted fills</source>
        <translation>aucun remplissage compté</translation>
    </message>
    <message>
        <source>not checked (unit not known)</source>
        <translation>non contrôlé (unité inconnue)</translation>
    </message>
    <message>
        <source>not checked (target outside 5 g to 10 kg)</source>
        <translation>non contrôlé (consigne hors de 5 g à 10 kg)</translation>
    </message>
    <message>
        <source>mean below nominal</source>
        <translation>moyenne sous le nominal</translation>
    </message>
    <message>
        <source>%1 below nominal - TNE (none allowed with fewer than 40)</source>
        <translation>%1 sous nominal - TNE (aucun permis avec moins de 40)</translation>
    </message>
    <message>
        <source>more than 2.5 % below nominal - TNE (%1)</source>
        <translation>plus de 2,5 % sous nominal - TNE (%1)</translation>
    </message>
    <message>
        <source>%1 below nominal - 2 TNE</source>
        <translation>%1 sous nominal - 2 TNE</translation>
    </message>
    <message>
        <source>passes</source>
        <translation>conforme</translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>non conforme : %1</translation>
    </message>
    <message>
        <source>(unit unknown)</source>
        <translation>(unité inconnue)</translation>
    </message>
    <message>
        <source>Target %1 %2</source>
        <translation>Consigne %1 %2</translation>
    </message>
    <message>
        <source> (%1 g)</source>
        <translation> (%1 g)</translation>
    </message>
    <message>
        <source>, mean %1 %2, SD %3, min %4, max %5</source>
        <translation>, moyenne %1 %2, ÉT %3, min %4, max %5</translation>
    </message>
    <message>
        <source>; TNE %1 g, mean %2 g, %3 of %4 below nominal - TNE, %5 below nominal - 2 TNE, Cpk %6</source>
        <translation> ; TNE %1 g, moyenne %2 g, %3 sur %4 sous nominal - TNE, %5 sous nominal - 2 TNE, Cpk %6</translation>
    </message>
    <message>
        <source> (fewer than 40 fills: none may be below nominal - TNE)</source>
        <translation> (moins de 40 remplissages : aucun ne peut être sous nominal - TNE)</translation>
    </message>
    <message>
        <source>logs %1</source>
        <translation>journaux %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> et %1 autres</translation>
    </message>
    <message numerus="yes">
        <source>: %n fills (%1 aborted, %2 interrupted)</source>
        <translation>
            <numerusform> : %n remplissage (interrompus : %1, écourtés : %2)</numerusform>
            <numerusform> : %n remplissages (interrompus : %1, écourtés : %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>destructif</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>non destructif</translation>
    </message>
    <message>
        <source>UK, SI 2006/659</source>
        <translation>Royaume-Uni, SI 2006/659</translation>
    </message>
    <message>
        <source>EU, 76/211/EEC</source>
        <translation>UE, 76/211/CEE</translation>
    </message>
    <message>
        <source>every fill checked (fewer than 100)</source>
        <translation>chaque remplissage contrôlé (moins de 100)</translation>
    </message>
    <message>
        <source>a sample of %1</source>
        <translation>un échantillon de %1</translation>
    </message>
    <message>
        <source>a sample of %1, then %2 in all</source>
        <translation>un échantillon de %1, puis %2 en tout</translation>
    </message>
    <message>
        <source>Inspection of target %1 %2 (%3, %4): %5</source>
        <translation>Contrôle de la consigne %1 %2 (%3, %4) : %5</translation>
    </message>
    <message>
        <source>; by volume, density %1 g/ml at 20 °C, nominal %2 ml</source>
        <translation> ; en volume, densité %1 g/ml à 20 °C, nominal %2 ml</translation>
    </message>
    <message>
        <source>; accepted</source>
        <translation> ; accepté</translation>
    </message>
    <message>
        <source>; rejected</source>
        <translation> ; refusé</translation>
    </message>
    <message>
        <source>; an inspection rejects the batch %1 of the time (count check %2)</source>
        <translation> ; un contrôle refuse le lot dans %1 des cas (contrôle par comptage %2)</translation>
    </message>
    <message>
        <source>; the batch meets the inspector&apos;s criteria</source>
        <translation> ; le lot satisfait aux critères de l&apos;inspecteur</translation>
    </message>
    <message>
        <source>; the batch fails the inspector&apos;s criteria</source>
        <translation> ; le lot ne satisfait pas aux critères de l&apos;inspecteur</translation>
    </message>
    <message>
        <source>; scale fit (interval %1 %3, TNE/5 %2 %3)</source>
        <translation> ; balance apte (échelon %1 %3, TNE/5 %2 %3)</translation>
    </message>
    <message>
        <source>; the machine&apos;s scale cannot serve as the instrument for this nominal (interval %1 %3, TNE/5 %2 %3): an indication only</source>
        <translation> ; la balance de la machine ne peut servir d&apos;instrument pour ce nominal (échelon %1 %3, TNE/5 %2 %3) : une indication seulement</translation>
    </message>
    <message>
        <source>Container %1, %2, target %3 %4: %5 %6, short by %7 %6%8</source>
        <translation>Récipient %1, %2, consigne %3 %4 : %5 %6, manque %7 %6%8</translation>
    </message>
    <message>
        <source> (below nominal - 2 TNE)</source>
        <translation> (sous nominal - 2 TNE)</translation>
    </message>
    <message>
        <source> (below nominal - TNE)</source>
        <translation> (sous nominal - TNE)</translation>
    </message>
    <message>
        <source>More than 10,000 fills: a batch checked other than at the end of the line is at most 10,000 packages.</source>
        <translation>Plus de 10 000 remplissages : un lot non contrôlé en fin de ligne compte au plus 10 000 préemballages.</translation>
    </message>
    <message numerus="yes">
        <source>%n fills to pull (no package more than 2 TNE short may bear the e-mark)</source>
        <translation>
            <numerusform>%n remplissage à retirer (aucun préemballage à plus de 2 TNE en moins ne peut porter le signe e)</numerusform>
            <numerusform>%n remplissages à retirer (aucun préemballage à plus de 2 TNE en moins ne peut porter le signe e)</numerusform>
        </translation>
    </message>
    <message>
        <source>As an inspector checks it</source>
        <translation>Comme un inspecteur le contrôle</translation>
    </message>
    <message>
        <source>Annex: fills to pull</source>
        <translation>Annexe : remplissages à retirer</translation>
    </message>
    <message>
        <source>NOT INTACT: %1 of %2 logs are not as they were written, or cannot be shown to be (see &quot;Made from&quot;)</source>
        <translation>NON INTACT : %1 journaux sur %2 ne sont pas tels qu’écrits, ou cela ne peut être montré (voir « Établi à partir de »)</translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation>Opérateur : %1</translation>
    </message>
    <message>
        <source>Made from</source>
        <translation>Établi à partir de</translation>
    </message>
    <message>
        <source>Recorded: checked and released by %1 at %2</source>
        <translation>Enregistré : contrôlé et libéré par %1 le %2</translation>
    </message>
    <message>
        <source>non-destructive, single sample</source>
        <translation>non destructif, échantillon unique</translation>
    </message>
</context>
<context>
    <name>brimora::FillsTableModel</name>
    <message>
        <source>END TIME</source>
        <translation>HEURE DE FIN</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>N° DE RÉCIPIENT</translation>
    </message>
    <message>
        <source>KIND</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>TARGET</source>
        <translation>CONSIGNE</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DURÉE</translation>
    </message>
    <message>
        <source>NET AT STOP</source>
        <translation>NET À L&apos;ARRÊT</translation>
    </message>
    <message>
        <source>FINAL NET</source>
        <translation>NET FINAL</translation>
    </message>
    <message>
        <source>DEVIATION</source>
        <translation>ÉCART</translation>
    </message>
    <message>
        <source>ABORTED</source>
        <translation>INTERROMPU</translation>
    </message>
    <message>
        <source>INTERRUPTED</source>
        <translation>ÉCOURTÉ</translation>
    </message>
    <message>
        <source>BATCH</source>
        <translation>LOT</translation>
    </message>
    <message>
        <source>ARTICLE</source>
        <translation>ARTICLE</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>écourté</translation>
    </message>
</context>
<context>
    <name>brimora::LogTableModel</name>
    <message>
        <source>TIME</source>
        <translation>HEURE</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>N° DE RÉCIPIENT</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>POIDS</translation>
    </message>
    <message>
        <source>WEIGHT TARED</source>
        <translation>POIDS TARÉ</translation>
    </message>
    <message>
        <source>TARE</source>
        <translation>TARE</translation>
    </message>
    <message>
        <source>WEIGHT LIMIT</source>
        <translation>POIDS LIMITE</translation>
    </message>
    <message>
        <source>ACTION</source>
        <translation>ACTION</translation>
    </message>
    <message>
        <source>FILL STATUS</source>
        <translation>ÉTAT REMPL.</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DURÉE</translation>
    </message>
    <message>
        <source>HOLD</source>
        <translation>MARQUE</translation>
    </message>
</context>
<context>
    <name>brimora::SettingsPanel</name>
    <message>
        <source>Show settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
</context>
<context>
    <name>brimora::TFormAbout</name>
    <message>
        <source>A data logger &amp; computer pilot utility for Brimora</source>
        <translation>Un enregistreur de données &amp; utilitaire de pilotage par PC pour Brimora</translation>
    </message>
    <message>
        <source>For more informations visit : </source>
        <translation>Pour plus d&apos;informations, voir : </translation>
    </message>
    <message>
        <source>Special thanks to : </source>
        <translation>Remerciements particuliers à : </translation>
    </message>
</context>
<context>
    <name>brimora::TFormAudit</name>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Détail</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Ancienne valeur</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Nouvelle valeur</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message numerus="yes">
        <source>Intact by its record chain (%n saves).</source>
        <translation>
            <numerusform>Intact selon sa chaîne de contrôle (%n enregistrement).</numerusform>
            <numerusform>Intact selon sa chaîne de contrôle (%n enregistrements).</numerusform>
        </translation>
    </message>
    <message>
        <source>NOT INTACT: %1</source>
        <translation>NON INTACT : %1</translation>
    </message>
    <message>
        <source>No audit trail in %1 yet.</source>
        <translation>Pas encore de piste d&apos;audit dans %1.</translation>
    </message>
    <message>
        <source>Every kind</source>
        <translation>Tous les types</translation>
    </message>
    <message>
        <source>Export the audit trail</source>
        <translation>Exporter la piste d&apos;audit</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>The audit trail could not be exported to %1: %2</source>
        <translation>La piste d&apos;audit n&apos;a pas pu être exportée vers %1 : %2</translation>
    </message>
</context>
<context>
    <name>brimora::TFormFills</name>
    <message>
        <source>Target</source>
        <translation>Consigne</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Remplissages</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Non compté</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>ÉT</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>TNE</source>
        <translation>TNE</translation>
    </message>
    <message>
        <source>&lt; -TNE</source>
        <translation>&lt; -TNE</translation>
    </message>
    <message>
        <source>&lt; -2 TNE</source>
        <translation>&lt; -2 TNE</translation>
    </message>
    <message>
        <source>Cpk</source>
        <translation>Cpk</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>The target and the machine&apos;s unit</source>
        <translation>La consigne et l&apos;unité de la machine</translation>
    </message>
    <message>
        <source>Fills counted</source>
        <translation>Remplissages comptés</translation>
    </message>
    <message>
        <source>Fills aborted or interrupted, not counted</source>
        <translation>Remplissages interrompus ou écourtés, non comptés</translation>
    </message>
    <message>
        <source>Mean final net weight, in the unit</source>
        <translation>Poids net final moyen, dans l&apos;unité</translation>
    </message>
    <message>
        <source>Standard deviation of the final net weights</source>
        <translation>Écart type des poids nets finaux</translation>
    </message>
    <message>
        <source>Smallest final net weight</source>
        <translation>Plus petit poids net final</translation>
    </message>
    <message>
        <source>Largest final net weight</source>
        <translation>Plus grand poids net final</translation>
    </message>
    <message>
        <source>Tolerable negative error of the target</source>
        <translation>Erreur maximale tolérée en moins de la consigne</translation>
    </message>
    <message>
        <source>Fills below nominal - TNE</source>
        <translation>Remplissages sous nominal - TNE</translation>
    </message>
    <message>
        <source>Fills below nominal - 2 TNE</source>
        <translation>Remplissages sous nominal - 2 TNE</translation>
    </message>
    <message>
        <source>Capability: (mean - (nominal - TNE)) / 3 SD</source>
        <translation>Capabilité : (moyenne - (nominal - TNE)) / 3 ÉT</translation>
    </message>
    <message>
        <source>The prepackage check&apos;s verdict</source>
        <translation>Le verdict du contrôle des préemballages</translation>
    </message>
    <message>
        <source>Open logs</source>
        <translation>Ouvrir des journaux</translation>
    </message>
    <message>
        <source>CSV logs (*.csv);;All files (*)</source>
        <translation>Journaux CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Lecture de %1...</translation>
    </message>
    <message>
        <source>Report of %1 (%2); the current batch goes on meanwhile.</source>
        <translation>Rapport de %1 (%2) ; le lot en cours continue pendant ce temps.</translation>
    </message>
    <message>
        <source>The logs could not be read: %1</source>
        <translation>Les journaux n&apos;ont pas pu être lus : %1</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was not saved: %1</source>
        <translation>Le rapport n&apos;a pas été enregistré : %1</translation>
    </message>
    <message>
        <source>
Period: %1 to %2</source>
        <translation>
Période : du %1 au %2</translation>
    </message>
    <message>
        <source>
Mean deviation from the target: %1   Within tolerance: %2 %</source>
        <translation>
Écart moyen à la consigne : %1   Dans la tolérance : %2 %</translation>
    </message>
    <message>
        <source>Prepackage check: no fills with a target between 5 g and 10 kg.</source>
        <translation>Contrôle des préemballages : aucun remplissage avec une consigne entre 5 g et 10 kg.</translation>
    </message>
    <message numerus="yes">
        <source> %n lines of the logs not used (see the tooltip).</source>
        <translation>
            <numerusform> %n ligne des journaux non utilisée (voir l&apos;infobulle).</numerusform>
            <numerusform> %n lignes des journaux non utilisées (voir l&apos;infobulle).</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Release...</source>
        <translation>&amp;Libérer...</translation>
    </message>
    <message>
        <source>Record that the batch was checked and released: in the audit trail and on the report</source>
        <translation>Enregistrer que le lot a été contrôlé et libéré : dans la piste d&apos;audit et sur le rapport</translation>
    </message>
    <message>
        <source>Audit &amp;trail...</source>
        <translation>&amp;Piste d&apos;audit...</translation>
    </message>
    <message>
        <source>Release batch %1</source>
        <translation>Libérer le lot %1</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nom</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Signification</translation>
    </message>
    <message>
        <source>checked and released</source>
        <translation>contrôlé et libéré</translation>
    </message>
    <message>
        <source>&amp;Remark</source>
        <translation>&amp;Remarque</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Libérer</translation>
    </message>
    <message>
        <source>Released by %1 at %2.</source>
        <translation>Libéré par %1 le %2.</translation>
    </message>
    <message>
        <source> Every log is intact by its record chain.</source>
        <translation> Chaque journal est intact selon sa chaîne de contrôle.</translation>
    </message>
    <message>
        <source> NOT INTACT: %1.</source>
        <translation> NON INTACT : %1.</translation>
    </message>
</context>
<context>
    <name>brimora::TFormGraph</name>
    <message>
        <source>Graph status</source>
        <translation>État du graphique</translation>
    </message>
    <message>
        <source>The graph settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Les réglages du graphique n&apos;ont pas été enregistrés : « %1 » n&apos;a pas pu être lu (%2), il a donc été laissé tel quel.</translation>
    </message>
    <message>
        <source>The graph settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>Les réglages du graphique n&apos;ont pas pu être enregistrés dans « %1 » : %2</translation>
    </message>
    <message>
        <source>The graph could not be saved to &quot;%1&quot;: %2</source>
        <translation>Le graphique n&apos;a pas pu être enregistré dans « %1 » : %2</translation>
    </message>
    <message>
        <source>Graph status : </source>
        <translation>État du graphique : </translation>
    </message>
    <message>
        <source> photo saved.</source>
        <translation> image enregistrée.</translation>
    </message>
    <message>
        <source>Graph status : Cleared.</source>
        <translation>État du graphique : Effacé.</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Masquer</translation>
    </message>
</context>
<context>
    <name>brimora::TFormMain</name>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Select a valid output directory</source>
        <translation>Choisissez un dossier de sortie valide</translation>
    </message>
    <message>
        <source>Output directory is not writable</source>
        <translation>Le dossier de sortie n&apos;est pas accessible en écriture</translation>
    </message>
    <message>
        <source>Status : CONNECTION ERROR</source>
        <translation>État : ERREUR DE CONNEXION</translation>
    </message>
    <message>
        <source>Could not open the port &quot;%1&quot;: %2</source>
        <translation>Le port « %1 » n&apos;a pas pu être ouvert : %2</translation>
    </message>
    <message>
        <source>Status : DISCONNECT the device!</source>
        <translation>État : DÉCONNECTEZ l&apos;appareil !</translation>
    </message>
    <message>
        <source>The settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Les réglages n&apos;ont pas été enregistrés : « %1 » n&apos;a pas pu être lu (%2), il a donc été laissé tel quel.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>Les réglages n&apos;ont pas pu être enregistrés dans « %1 » : %2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read: %2
The program starts with the default settings and will not save over it.</source>
        <translation>Le fichier de réglages « %1 » n&apos;a pas pu être lu : %2
Le programme démarre avec les réglages par défaut et ne l&apos;écrasera pas.</translation>
    </message>
    <message>
        <source>Choose the machine&apos;s port</source>
        <translation>Choisissez le port de la machine</translation>
    </message>
    <message numerus="yes">
        <source>%n log rows could not be saved to %1 (%2). Close and lose them?</source>
        <translation>
            <numerusform>%n ligne du journal n&apos;a pas pu être enregistrée dans %1 (%2). Fermer et la perdre ?</numerusform>
            <numerusform>%n lignes du journal n&apos;ont pas pu être enregistrées dans %1 (%2). Fermer et les perdre ?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fills could not be saved to %1. Close and lose them?</source>
        <translation>
            <numerusform>%n remplissage n&apos;a pas pu être enregistré dans %1. Fermer et le perdre ?</numerusform>
            <numerusform>%n remplissages n&apos;ont pas pu être enregistrés dans %1. Fermer et les perdre ?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormMqtt</name>
    <message>
        <source>The machine id must be 1 to 64 letters, digits, &quot;-&quot;, &quot;_&quot; or &quot;.&quot;.</source>
        <translation>L&apos;identifiant de la machine doit compter 1 à 64 lettres, chiffres, « - », « _ » ou « . ».</translation>
    </message>
</context>
<context>
    <name>brimora::TFormPlant</name>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Last frame</source>
        <translation>Dernière trame</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Afficheur</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Récipients</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Remplissages</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Last fill</source>
        <translation>Dernier remplissage</translation>
    </message>
    <message>
        <source>Broker %1</source>
        <translation>Broker %1</translation>
    </message>
    <message>
        <source>, topics under %1</source>
        <translation>, sujets sous %1</translation>
    </message>
    <message>
        <source> (connected)</source>
        <translation> (connecté)</translation>
    </message>
    <message>
        <source> (not connected)</source>
        <translation> (non connecté)</translation>
    </message>
    <message>
        <source>History: %1</source>
        <translation>Historique : %1</translation>
    </message>
    <message>
        <source>online</source>
        <translation>en ligne</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>hors ligne</translation>
    </message>
    <message>
        <source>online, no frame for %1 s</source>
        <translation>en ligne, aucune trame depuis %1 s</translation>
    </message>
    <message>
        <source>now</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>il y a %1 s</translation>
    </message>
    <message>
        <source>%1 (current)</source>
        <translation>%1 (en cours)</translation>
    </message>
    <message>
        <source>Fills of %1</source>
        <translation>Remplissages de %1</translation>
    </message>
    <message>
        <source>no batch of %1 is known</source>
        <translation>aucun lot connu pour %1</translation>
    </message>
    <message>
        <source>no batch %1 of %2 is known</source>
        <translation>aucun lot %1 connu pour %2</translation>
    </message>
    <message>
        <source>Export batch</source>
        <translation>Exporter le lot</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The batch was not exported: %1</source>
        <translation>Le lot n&apos;a pas été exporté : %1</translation>
    </message>
    <message>
        <source>%1 (%2 missing)</source>
        <translation>%1 (%2 manquants)</translation>
    </message>
    <message>
        <source>Fills missing: %1, seq %2 (connection %3)</source>
        <translation>Remplissages manquants : %1, n° %2 (connexion %3)</translation>
    </message>
    <message>
        <source>History %1 is in use by another plant view (process %2 on %3): this view stores nothing</source>
        <translation>L&apos;historique %1 est utilisé par une autre vue de l&apos;usine (processus %2 sur %3) : cette vue n&apos;enregistre rien</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>device lost</source>
        <translation>appareil perdu</translation>
    </message>
    <message>
        <source>waiting for the device</source>
        <translation>en attente de l&apos;appareil</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>déconnectée</translation>
    </message>
    <message>
        <source>cut: the text is longer</source>
        <translation>coupé : le texte est plus long</translation>
    </message>
    <message>
        <source>the history cannot be read now: %1</source>
        <translation>l&apos;historique ne peut pas être lu maintenant : %1</translation>
    </message>
    <message>
        <source>Open machine</source>
        <translation>Ouvrir la machine</translation>
    </message>
    <message>
        <source>The batch %1 of %2 cannot be shown: %3</source>
        <translation>Le lot %1 de %2 ne peut pas être affiché : %3</translation>
    </message>
    <message>
        <source>History: %1 (reading)</source>
        <translation>Historique : %1 (lecture)</translation>
    </message>
    <message>
        <source>Batch %1 of machine %2, from the plant&apos;s broker and history; as of %3.</source>
        <translation>Lot %1 de la machine %2, d&apos;après le broker et l&apos;historique de l&apos;usine ; état au %3.</translation>
    </message>
    <message>
        <source>%1, connection %2, seq %3</source>
        <translation>%1, connexion %2, n° %3</translation>
    </message>
    <message>
        <source>%1 + %2 not counted</source>
        <translation>%1 + %2 non comptés</translation>
    </message>
    <message>
        <source> (not connected: %1)</source>
        <translation> (non connecté : %1)</translation>
    </message>
    <message numerus="yes">
        <source>; more than %1 machines: %n messages of the others not shown</source>
        <translation>
            <numerusform> ; plus de %1 machines : %n message des autres non affiché</numerusform>
            <numerusform> ; plus de %1 machines : %n messages des autres non affichés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>History NOT SAVED (%1); %n fills wait in memory</source>
        <translation>
            <numerusform>Historique NON ENREGISTRÉ (%1) ; %n remplissage attend en mémoire</numerusform>
            <numerusform>Historique NON ENREGISTRÉ (%1) ; %n remplissages attendent en mémoire</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n fills came again with other values than those stored (the first kept; the last: %1)</source>
        <translation>
            <numerusform>; %n remplissage est revenu avec d&apos;autres valeurs que celles enregistrées (le premier est gardé ; le dernier : %1)</numerusform>
            <numerusform>; %n remplissages sont revenus avec d&apos;autres valeurs que celles enregistrées (le premier est gardé ; le dernier : %1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::Usage</name>
    <message>
        <source>the operator&apos;s window, working in the current folder</source>
        <translation>la fenêtre de l&apos;opérateur, dans le dossier courant</translation>
    </message>
    <message>
        <source>the window working in %1 (made when missing),
as a start from the desktop menu does</source>
        <translation>la fenêtre dans %1 (créé s&apos;il manque),
comme un lancement depuis le menu du bureau</translation>
    </message>
    <message>
        <source>the logger without a window (--headless --help)</source>
        <translation>l&apos;enregistreur sans fenêtre (--headless --help)</translation>
    </message>
    <message>
        <source>the plant window, every machine on a broker (--plant --help)</source>
        <translation>la fenêtre de l&apos;usine, chaque machine d&apos;un broker (--plant --help)</translation>
    </message>
    <message>
        <source>the fills of log files as CSV on standard output, the report
on standard error, and with --pdf the printable report</source>
        <translation>les remplissages de journaux en CSV sur la sortie standard, le rapport
sur la sortie d&apos;erreur et, avec --pdf, le rapport imprimable</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>ce texte</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>la version</translation>
    </message>
    <message>
        <source>The window takes the toolkit&apos;s options (-platform NAME, -style NAME, -reverse, ...). A logout, a
shutdown, SIGTERM, SIGINT or SIGQUIT (Ctrl+C, Ctrl+\), or SIGHUP (a closed terminal) ends it as a
close does, without questions.</source>
        <translation>La fenêtre accepte les options du toolkit (-platform NAME, -style NAME, -reverse, ...). Une
déconnexion, un arrêt, SIGTERM, SIGINT ou SIGQUIT (Ctrl+C, Ctrl+\) ou SIGHUP (un terminal fermé)
la terminent comme une fermeture, sans questions.</translation>
    </message>
    <message>
        <source>The plant window: every machine that publishes to the broker, its state and its batch&apos;s verdict.
It only subscribes. Every fill received is kept in an SQLite history, so that the batches
survive a restart.</source>
        <translation>La fenêtre de l&apos;usine : chaque machine qui publie sur le broker, son état et le verdict de son
lot. Elle ne fait que s&apos;abonner. Chaque remplissage reçu est gardé dans un historique SQLite, pour
que les lots survivent à un redémarrage.</translation>
    </message>
    <message>
        <source>the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]</source>
        <translation>le broker, mqtt://HOST[:PORT] ou mqtts://HOST[:PORT]</translation>
    </message>
    <message>
        <source>log in as USER; the password comes from the environment variable
%1 or from --mqtt-password-file</source>
        <translation>se connecter en tant que USER ; le mot de passe vient de la
variable d&apos;environnement %1 ou de --mqtt-password-file</translation>
    </message>
    <message>
        <source>a file holding the broker password on its first line</source>
        <translation>un fichier contenant le mot de passe du broker sur sa première ligne</translation>
    </message>
    <message>
        <source>trust store for mqtts:// (default: the system&apos;s)</source>
        <translation>magasin de confiance pour mqtts:// (par défaut : celui du système)</translation>
    </message>
    <message>
        <source>the history (default: brimora-plant.sqlite in the working directory)</source>
        <translation>l&apos;historique (par défaut : brimora-plant.sqlite dans le dossier de travail)</translation>
    </message>
    <message>
        <source>the session the broker keeps for this view (default:
brimora-plant-&lt;host name&gt;)</source>
        <translation>la session que le broker garde pour cette vue (par défaut :
brimora-plant-&lt;nom d&apos;hôte&gt;)</translation>
    </message>
    <message>
        <source>read the machines&apos; topics under PREFIX/brimora/..., where a bridge
puts a site&apos;s topics (default: brimora/... as the machines publish)</source>
        <translation>lire les sujets des machines sous PREFIX/brimora/..., où un pont met
les sujets d&apos;un site (par défaut : brimora/... comme les machines publient)</translation>
    </message>
    <message>
        <source>de, en, es, fr or it (default: the desktop&apos;s language)</source>
        <translation>de, en, es, fr ou it (par défaut : la langue du bureau)</translation>
    </message>
    <message>
        <source>Logs the machine on PORT without a window: CSV log and fills files as the window writes them,
one line per connection event on standard error. Ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT,
saving every row.
Options not given come from Settings.ini in the working directory, when it exists.</source>
        <translation>Journalise la machine sur PORT sans fenêtre : journal CSV et fichiers de remplissages comme la
fenêtre, une ligne par événement de connexion sur la sortie d&apos;erreur. Se termine sur SIGINT,
SIGTERM, SIGHUP ou SIGQUIT en enregistrant chaque ligne.
Les options non données viennent de Settings.ini dans le dossier de travail, s&apos;il existe.</translation>
    </message>
    <message>
        <source>serial port (%1)</source>
        <translation>port série (%1)</translation>
    </message>
    <message>
        <source>folder of the CSV files (default: the working directory)</source>
        <translation>dossier des fichiers CSV (par défaut : le dossier de travail)</translation>
    </message>
    <message>
        <source>write the log every N rows, %1 to %2 (default %3)</source>
        <translation>écrire le journal toutes les N lignes, %1 à %2 (par défaut %3)</translation>
    </message>
    <message>
        <source>the machine&apos;s weight unit (default gr)</source>
        <translation>l&apos;unité de poids de la machine (par défaut gr)</translation>
    </message>
    <message>
        <source>wait for the machine when it goes, and log on when it is back</source>
        <translation>attendre la machine quand elle part, et journaliser à son retour</translation>
    </message>
    <message>
        <source>publish to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
(tcp:// and ssl:// are taken as the same)</source>
        <translation>publier sur le broker à mqtt://HOST[:PORT] ou mqtts://HOST[:PORT]
(tcp:// et ssl:// valent la même chose)</translation>
    </message>
    <message>
        <source>the machine&apos;s name in the topics brimora/ID/status, frame, fill</source>
        <translation>le nom de la machine dans les sujets brimora/ID/status, frame, fill</translation>
    </message>
    <message>
        <source>log in to the broker as USER; the password comes from the
environment variable %1 or from --mqtt-password-file</source>
        <translation>se connecter au broker en tant que USER ; le mot de passe vient de la
variable d&apos;environnement %1 ou de --mqtt-password-file</translation>
    </message>
    <message>
        <source>where they are kept (default: .mqtt-queue in the output folder)</source>
        <translation>où ils sont gardés (par défaut : .mqtt-queue dans le dossier de sortie)</translation>
    </message>
    <message>
        <source>Exit codes: 0 after a signal, 1 when the program could not go on, 2 for bad arguments.</source>
        <translation>Codes de sortie : 0 après un signal, 1 si le programme n&apos;a pas pu continuer, 2 pour de mauvais arguments.</translation>
    </message>
    <message>
        <source>also write the rows that have waited S seconds, 0 for never
(default %1)</source>
        <translation>écrire aussi les lignes qui ont attendu S secondes, 0 pour jamais
(par défaut %1)</translation>
    </message>
    <message>
        <source>the batch (lot) its fills belong to; kept over a restart until
another is given (default: the one kept, else one named after
the start)</source>
        <translation>le lot de ses remplissages ; conservé après un redémarrage jusqu&apos;à
ce qu&apos;un autre soit donné (par défaut : celui conservé, sinon un lot
nommé d&apos;après le démarrage)</translation>
    </message>
    <message>
        <source>the article its fills belong to (default: the one kept)</source>
        <translation>l&apos;article de ses remplissages (par défaut : celui conservé)</translation>
    </message>
    <message>
        <source>messages kept while the broker is away, oldest dropped first
(default %1)</source>
        <translation>messages gardés tant que le broker est absent, les plus anciens abandonnés
d&apos;abord (par défaut %1)</translation>
    </message>
    <message>
        <source>the windows in de, en, es, fr or it (default: the Language key
of Settings.ini, else the desktop&apos;s language; English when it is
none of these). Files are never translated.</source>
        <translation>les fenêtres en de, en, es, fr ou it (par défaut : la clé Language
de Settings.ini, sinon la langue du bureau ; l&apos;anglais si ce
n&apos;est aucune de celles-ci). Les fichiers ne sont jamais traduits.</translation>
    </message>
    <message>
        <source>the article&apos;s rules for an inspector&apos;s test, in each fill&apos;s
message (default eu)</source>
        <translation>les règles de l&apos;article pour le contrôle d&apos;un inspecteur, dans le
message de chaque remplissage (par défaut eu)</translation>
    </message>
    <message>
        <source>the inspector&apos;s kind of test (default non-destructive)</source>
        <translation>le type de contrôle (par défaut non-destructive, non destructif)</translation>
    </message>
    <message>
        <source>the article is labelled in ml: its density at 20 °C</source>
        <translation>l&apos;article est étiqueté en ml : sa densité à 20 °C</translation>
    </message>
    <message>
        <source>the scale&apos;s interval (default the unit&apos;s: 1 g, 0.1 g for dg)</source>
        <translation>l&apos;échelon de la balance (par défaut celui de l&apos;unité : 1 g, 0,1 g pour dg)</translation>
    </message>
    <message>
        <source>whether each log and fills file is as its record chain says,
and where it was first changed (exit 0: all intact)</source>
        <translation>si chaque journal et fichier de remplissages est tel que sa chaîne de contrôle
le dit, et où il a été modifié d&apos;abord (sortie 0 : tous intacts)</translation>
    </message>
    <message>
        <source>who runs the batch: said with every fill and in the audit
trail</source>
        <translation>qui conduit le lot : indiqué avec chaque remplissage et dans
la piste d&apos;audit</translation>
    </message>
</context>
</TS>
