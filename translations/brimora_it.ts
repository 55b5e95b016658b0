<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>QObject</name>
    <message>
        <source>Close without saving</source>
        <translation>Chiudi senza salvare</translation>
    </message>
    <message>
        <source>Stay open</source>
        <translation>Resta aperto</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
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
        <translation>Pagina ufficiale</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Documentazione</translation>
    </message>
    <message>
        <source>Get latest version</source>
        <translation>Ultima versione</translation>
    </message>
</context>
<context>
    <name>TFormAudit</name>
    <message>
        <source>Audit trail</source>
        <translation>Traccia di audit</translation>
    </message>
    <message>
        <source>&amp;Day</source>
        <translation>&amp;Giorno</translation>
    </message>
    <message>
        <source>&amp;Kind</source>
        <translation>&amp;Tipo</translation>
    </message>
    <message>
        <source>Whether the day&apos;s trail is intact</source>
        <translation>Se la traccia del giorno è integra</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Esporta...</translation>
    </message>
    <message>
        <source>The events shown, as a CSV file</source>
        <translation>Gli eventi mostrati, come file CSV</translation>
    </message>
    <message>
        <source>Events of the day</source>
        <translation>Eventi del giorno</translation>
    </message>
</context>
<context>
    <name>TFormFills</name>
    <message>
        <source>Fills</source>
        <translation>Esiti</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lotto</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lotto</translation>
    </message>
    <message>
        <source>&amp;Article</source>
        <translation>&amp;Articolo</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Articolo</translation>
    </message>
    <message>
        <source>&amp;New batch</source>
        <translation>&amp;Nuovo lotto</translation>
    </message>
    <message>
        <source>&amp;Save report...</source>
        <translation>&amp;Salva rapporto...</translation>
    </message>
    <message>
        <source>&amp;Open logs...</source>
        <translation>Apri &amp;registri...</translation>
    </message>
    <message>
        <source>The report of CSV logs written before; the current batch goes on meanwhile</source>
        <translation>Il rapporto di registri CSV scritti in precedenza; il lotto corrente prosegue nel frattempo</translation>
    </message>
    <message>
        <source>&amp;Current batch</source>
        <translation>Lotto &amp;corrente</translation>
    </message>
    <message>
        <source>Back to the batch being filled now</source>
        <translation>Torna al lotto in riempimento</translation>
    </message>
    <message>
        <source>What the report shows</source>
        <translation>Cosa mostra il rapporto</translation>
    </message>
    <message>
        <source>Verdict of the batch</source>
        <translation>Esito del lotto</translation>
    </message>
    <message>
        <source>Targets of the batch</source>
        <translation>Obiettivi del lotto</translation>
    </message>
    <message>
        <source>Statistics of the fills</source>
        <translation>Statistiche dei riempimenti</translation>
    </message>
    <message>
        <source>&amp;Tolerance (+-, weight units)</source>
        <translation>&amp;Tolleranza (+-, unità di peso)</translation>
    </message>
    <message>
        <source>1 % of the target</source>
        <translation>1 % dell&apos;obiettivo</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>The prepackage check is an indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Il controllo dei preconfezionati è un&apos;indicazione della bilancia della macchina, non una verifica legale.</translation>
    </message>
    <message>
        <source>Prepackage check</source>
        <translation>Controllo preconfezionati</translation>
    </message>
    <message>
        <source>Fills of the connection</source>
        <translation>Riempimenti della connessione</translation>
    </message>
    <message>
        <source>Deviation of each fill from its target</source>
        <translation>Scostamento di ogni riempimento dal suo obiettivo</translation>
    </message>
    <message>
        <source>As an inspector checks the batch</source>
        <translation>Come un ispettore controlla il lotto</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>Nor&amp;me</translation>
    </message>
    <message>
        <source>Whose reference test an inspector applies to the batch</source>
        <translation>Quale prova di riferimento applica un ispettore al lotto</translation>
    </message>
    <message>
        <source>EU (76/211/EEC)</source>
        <translation>UE (76/211/CEE)</translation>
    </message>
    <message>
        <source>UK (SI 2006/659)</source>
        <translation>Regno Unito (SI 2006/659)</translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation>&amp;Ispezione</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>non distruttivo</translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>distruttivo</translation>
    </message>
    <message>
        <source>&amp;Density (g/ml)</source>
        <translation>&amp;Densità (g/ml)</translation>
    </message>
    <message>
        <source>The article is labelled in ml: its density at 20 °C</source>
        <translation>L&apos;articolo è etichettato in ml: la sua densità a 20 °C</translation>
    </message>
    <message>
        <source>by mass</source>
        <translation>a massa</translation>
    </message>
    <message>
        <source>Scale &amp;interval (g)</source>
        <translation>Di&amp;visione (g)</translation>
    </message>
    <message>
        <source>the unit&apos;s</source>
        <translation>quella dell&apos;unità</translation>
    </message>
    <message>
        <source>O&amp;perator</source>
        <translation>O&amp;peratore</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operatore</translation>
    </message>
    <message>
        <source>Who runs the batch: said with every fill and in the audit trail</source>
        <translation>Chi conduce il lotto: indicato con ogni riempimento e nella traccia di audit</translation>
    </message>
    <message>
        <source>A&amp;udit</source>
        <translation>A&amp;udit</translation>
    </message>
    <message>
        <source>The batch&apos;s release and the audit trail of what was done at the bench</source>
        <translation>Il rilascio del lotto e la traccia di audit di quanto fatto alla postazione</translation>
    </message>
    <message>
        <source>single sample (UK)</source>
        <translation>campione singolo (UK)</translation>
    </message>
</context>
<context>
    <name>TFormGraph</name>
    <message>
        <source>Graph</source>
        <translation>Grafico</translation>
    </message>
    <message>
        <source>Save BMP</source>
        <translation>Salva BMP</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Nascondi impost.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Max number of X records</source>
        <translation>Num. max di record X</translation>
    </message>
    <message>
        <source>Each point held takes about 11 bytes: at 200 frames a second an hour of points takes about 8 MB. At most 50,000,000 points (about 540 MB).</source>
        <translation>Ogni punto conservato occupa circa 11 byte: a 200 frame al secondo un&apos;ora di punti occupa circa 8 MB. Al massimo 50.000.000 punti (circa 540 MB).</translation>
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
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Input/Output</source>
        <translation>Ingresso/Uscita</translation>
    </message>
    <message>
        <source>Interface port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Display font size</source>
        <translation>Dim. carattere display</translation>
    </message>
    <message>
        <source>Use dg instead of gr. </source>
        <translation>Usa dg invece di gr. </translation>
    </message>
    <message>
        <source>Useful for the peristaltic model. 
You have to restart the datalogger in order to take place this change</source>
        <translation>Utile per il modello peristaltico.
Riavviare il datalogger perché la modifica abbia effetto</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Mostra dettagli</translation>
    </message>
    <message>
        <source>MQTT...</source>
        <translation>MQTT...</translation>
    </message>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Broker d&apos;impianto (MQTT)</translation>
    </message>
    <message>
        <source>Publish every frame and fill to the plant&apos;s MQTT broker.</source>
        <translation>Pubblica ogni frame e ogni riempimento sul broker MQTT dell&apos;impianto.</translation>
    </message>
    <message>
        <source>Reconnect automatically</source>
        <translation>Riconnetti auto</translation>
    </message>
    <message>
        <source>When the machine is unplugged or switched off, wait for it and connect again to a new log file.</source>
        <translation>Se la macchina viene scollegata o spenta, attenderla e riconnettersi con un nuovo file di registro.</translation>
    </message>
    <message>
        <source>Log and graph</source>
        <translation>Registro e grafico</translation>
    </message>
    <message>
        <source>Enable logging</source>
        <translation>Registra</translation>
    </message>
    <message>
        <source>Output path :</source>
        <translation>Cartella :</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Scegli la cartella di uscita</translation>
    </message>
    <message>
        <source>Autosave log every</source>
        <translation>Salva ogni</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>righe</translation>
    </message>
    <message>
        <source>Enable graph</source>
        <translation>Grafico</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Show Graph</source>
        <translation>Grafico</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Segna</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Esiti</translation>
    </message>
    <message>
        <source>The result of every fill, the batch&apos;s statistics and a prepackage check</source>
        <translation>Il risultato di ogni riempimento, le statistiche del lotto e un controllo dei preconfezionati</translation>
    </message>
    <message>
        <source>Also save every</source>
        <translation>Salvare anche ogni</translation>
    </message>
    <message>
        <source>never</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>Rows that have waited this long are written to the log file whatever their number</source>
        <translation>Le righe che hanno atteso così a lungo vengono scritte nel file di registro, qualunque sia il loro numero</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondi</translation>
    </message>
    <message>
        <source>The log table keeps this many rows already written to the log file in view, greyed, above the rows not yet written</source>
        <translation>La tabella del registro tiene in vista, in grigio, queste righe già scritte nel file di registro, sopra le righe non ancora scritte</translation>
    </message>
    <message>
        <source>Keep the last</source>
        <translation>Mostra le ultime</translation>
    </message>
    <message>
        <source>rows in view</source>
        <translation>righe</translation>
    </message>
</context>
<context>
    <name>TFormMqtt</name>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Broker d&apos;impianto (MQTT)</translation>
    </message>
    <message>
        <source>Publish frames and fills to the plant&apos;s MQTT broker</source>
        <translation>Pubblica frame e riempimenti sul broker MQTT dell&apos;impianto</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>mqtt://broker.plant or mqtts://broker.plant:8883</source>
        <translation>mqtt://broker.plant o mqtts://broker.plant:8883</translation>
    </message>
    <message>
        <source>Machine id</source>
        <translation>ID macchina</translation>
    </message>
    <message>
        <source>line-1 (topics brimora/line-1/...)</source>
        <translation>line-1 (topic brimora/line-1/...)</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>Password file</source>
        <translation>File della password</translation>
    </message>
    <message>
        <source>or the BRIMORA_MQTT_PASSWORD environment variable</source>
        <translation>o la variabile d&apos;ambiente BRIMORA_MQTT_PASSWORD</translation>
    </message>
</context>
<context>
    <name>TFormPlant</name>
    <message>
        <source>Brimora plant</source>
        <translation>Brimora impianto</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lotto</translation>
    </message>
    <message>
        <source>The selected machine&apos;s batches, the current one first, then the earlier ones kept in the history</source>
        <translation>I lotti della macchina scelta, prima quello corrente, poi i precedenti conservati nello storico</translation>
    </message>
    <message>
        <source>&amp;Open machine</source>
        <translation>&amp;Apri macchina</translation>
    </message>
    <message>
        <source>The fill report of the batch chosen for the selected machine</source>
        <translation>Il rapporto di riempimento del lotto scelto per la macchina scelta</translation>
    </message>
    <message>
        <source>&amp;Export batch...</source>
        <translation>&amp;Esporta lotto...</translation>
    </message>
    <message>
        <source>The batch chosen for the selected machine as a fills file (CSV)</source>
        <translation>Il lotto scelto per la macchina scelta come file dei riempimenti (CSV)</translation>
    </message>
    <message>
        <source>Machines of the plant</source>
        <translation>Macchine dell&apos;impianto</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Storico</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>machine, state, batch or article</source>
        <translation>macchina, stato, lotto o articolo</translation>
    </message>
    <message>
        <source>Only the machines with this text in a column are listed</source>
        <translation>Sono elencate solo le macchine con questo testo in una colonna</translation>
    </message>
    <message>
        <source>&amp;Hide machines offline for more than</source>
        <translation>&amp;Nascondi le macchine offline da più di</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>&amp;Remove machine</source>
        <translation>&amp;Rimuovi macchina</translation>
    </message>
    <message>
        <source>Takes the selected offline machine off the list (its fills stay in the history; it comes back with its next message)</source>
        <translation>Toglie dall&apos;elenco la macchina offline selezionata (i suoi riempimenti restano nello storico; torna con il suo prossimo messaggio)</translation>
    </message>
</context>
<context>
    <name>brimora::BrokerFeed</name>
    <message>
        <source>Not publishing: %1</source>
        <translation>Nessuna pubblicazione: %1</translation>
    </message>
</context>
<context>
    <name>brimora::ConsoleFace</name>
    <message>
        <source>Status : CONNECTED</source>
        <translation>Stato : CONNESSO</translation>
    </message>
    <message>
        <source>Status : CONNECTED (the machine came back as %1)</source>
        <translation>Stato : CONNESSO (la macchina è tornata come %1)</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Status : LOG NOT SAVED (%1)</source>
        <translation>Stato : REGISTRO NON SALVATO (%1)</translation>
    </message>
    <message>
        <source>Status : FILLS NOT SAVED (%1)</source>
        <translation>Stato : RIEMPIMENTI NON SALVATI (%1)</translation>
    </message>
    <message>
        <source>Status : CONNECTION LOST</source>
        <translation>Stato : CONNESSIONE PERSA</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED</source>
        <translation>Stato : DISCONNESSO</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE</source>
        <translation>Stato : IN ATTESA DEL DISPOSITIVO</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE (log saved)</source>
        <translation>Stato : IN ATTESA DEL DISPOSITIVO (registro salvato)</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED (log saved)</source>
        <translation>Stato : DISCONNESSO (registro salvato)</translation>
    </message>
    <message>
        <source>Code : </source>
        <translation>Codice : </translation>
    </message>
    <message>
        <source> [valid]</source>
        <translation> [valido]</translation>
    </message>
    <message>
        <source> [invalid]</source>
        <translation> [non valido]</translation>
    </message>
    <message>
        <source>The log could not be written to &quot;%1&quot;: %2
The rows stay in the table and are written at the next save.</source>
        <translation>Non è stato possibile scrivere il registro in «%1»: %2
Le righe restano nella tabella e vengono scritte al prossimo salvataggio.</translation>
    </message>
    <message>
        <source>The fills could not be written to &quot;%1&quot;: %2
They are kept and written as soon as the disk takes them.</source>
        <translation>Non è stato possibile scrivere i riempimenti in «%1»: %2
Vengono conservati e scritti appena il disco li accetta.</translation>
    </message>
    <message>
        <source>Status : KEY NOT SENT (%1)</source>
        <translation>Stato : TASTO NON INVIATO (%1)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>%1, not logging</source>
        <translation>%1, senza registrazione</translation>
    </message>
    <message>
        <source>%1, logging to %2</source>
        <translation>%1, registrazione in %2</translation>
    </message>
    <message numerus="yes">
        <source>Code : %n bytes without a line end dropped</source>
        <translation>
            <numerusform>Codice : %n byte senza fine riga scartato</numerusform>
            <numerusform>Codice : %n byte senza fine riga scartati</numerusform>
        </translation>
    </message>
    <message>
        <source>Status : AUDIT TRAIL NOT SAVED (%1)</source>
        <translation>Stato : TRACCIA DI AUDIT NON SALVATA (%1)</translation>
    </message>
</context>
<context>
    <name>brimora::FillsReport</name>
    <message>
        <source>weight units</source>
        <translation>unità di peso</translation>
    </message>
    <message>
        <source>FAILS: target %1</source>
        <translation>NON CONFORME: obiettivo %1</translation>
    </message>
    <message>
        <source>PASSES</source>
        <translation>CONFORME</translation>
    </message>
    <message>
        <source>ALL TARGETS PASS</source>
        <translation>TUTTI GLI OBIETTIVI CONFORMI</translation>
    </message>
    <message>
        <source>No verdict yet</source>
        <translation>Nessun esito ancora</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Riempimento</translation>
    </message>
    <message>
        <source>Deviation (%1)</source>
        <translation>Scostamento (%1)</translation>
    </message>
    <message>
        <source>Aborted or interrupted</source>
        <translation>Interrotto o incompleto</translation>
    </message>
    <message>
        <source>Tolerance band</source>
        <translation>Fascia di tolleranza</translation>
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
        <translation>Rapporto di riempimento</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 non può essere scritto</translation>
    </message>
    <message>
        <source>Batch: %1</source>
        <translation>Lotto: %1</translation>
    </message>
    <message>
        <source>Article: %1</source>
        <translation>Articolo: %1</translation>
    </message>
    <message>
        <source>Machine: %1</source>
        <translation>Macchina: %1</translation>
    </message>
    <message>
        <source>Period: %1 to %2</source>
        <translation>Periodo: dal %1 al %2</translation>
    </message>
    <message>
        <source>Report made: %1 by Brimora Data logger %2</source>
        <translation>Rapporto generato: %1 da Brimora Data logger %2</translation>
    </message>
    <message>
        <source>Per target</source>
        <translation>Per obiettivo</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Obiettivo</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Riempimenti</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Non contato</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>DS</translation>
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
        <translation>Esito</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>incompleto</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuale</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Ora di fine</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Contenitore</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Final net</source>
        <translation>Netto finale</translation>
    </message>
    <message>
        <source>Deviation</source>
        <translation>Scostamento</translation>
    </message>
    <message>
        <source>An indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Un&apos;indicazione della bilancia della macchina, non una verifica legale.</translation>
    </message>
    <message>
        <source>Checked and released</source>
        <translation>Controllato e rilasciato</translation>
    </message>
    <message>
        <source>Checked by</source>
        <translation>Controllato da</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Signature: </source>
        <translation>Firma: </translation>
    </message>
    <message>
        <source>Fill report, batch %1, made %2</source>
        <translation>Rapporto di riempimento, lotto %1, generato il %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Pagina %1 di %2</translation>
    </message>
    <message>
        <source>%1 could not be completed</source>
        <translation>%1 non è stato possibile completarlo</translation>
    </message>
    <message>
        <source>Fills: %1 (%2 aborted, %3 interrupted, not counted)</source>
        <translation>Riempimenti: %1 (interrotti: %2, incompleti: %3, non contati)</translation>
    </message>
    <message>
        <source>no counted fills</source>
        <translation>nessun riempimento contato</translation>
    </message>
    <message>
        <source>not checked (unit not known)</source>
        <translation>non controllato (unità sconosciuta)</translation>
    </message>
    <message>
        <source>not checked (target outside 5 g to 10 kg)</source>
        <translation>non controllato (obiettivo fuori da 5 g a 10 kg)</translation>
    </message>
    <message>
        <source>mean below nominal</source>
        <translation>media sotto il nominale</translation>
    </message>
    <message>
        <source>%1 below nominal - TNE (none allowed with fewer than 40)</source>
        <translation>%1 sotto nominale - TNE (nessuno ammesso con meno di 40)</translation>
    </message>
    <message>
        <source>more than 2.5 % below nominal - TNE (%1)</source>
        <translation>più del 2,5 % sotto nominale - TNE (%1)</translation>
    </message>
    <message>
        <source>%1 below nominal - 2 TNE</source>
        <translation>%1 sotto nominale - 2 TNE</translation>
    </message>
    <message>
        <source>passes</source>
        <translation>conforme</translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>non conforme: %1</translation>
    </message>
    <message>
        <source>(unit unknown)</source>
        <translation>(unità sconosciuta)</translation>
    </message>
    <message>
        <source>Target %1 %2</source>
        <translation>Obiettivo %1 %2</translation>
    </message>
    <message>
        <source> (%1 g)</source>
        <translation> (%1 g)</translation>
    </message>
    <message>
        <source>, mean %1 %2, SD %3, min %4, max %5</source>
        <translation>, media %1 %2, DS %3, min %4, max %5</translation>
    </message>
    <message>
        <source>; TNE %1 g, mean %2 g, %3 of %4 below nominal - TNE, %5 below nominal - 2 TNE, Cpk %6</source>
        <translation>; TNE %1 g, media %2 g, %3 su %4 sotto nominale - TNE, %5 sotto nominale - 2 TNE, Cpk %6</translation>
    </message>
    <message>
        <source> (fewer than 40 fills: none may be below nominal - TNE)</source>
        <translation> (meno di 40 riempimenti: nessuno può essere sotto nominale - TNE)</translation>
    </message>
    <message>
        <source>logs %1</source>
        <translation>registri %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> e altri %1</translation>
    </message>
    <message numerus="yes">
        <source>: %n fills (%1 aborted, %2 interrupted)</source>
        <translation>
            <numerusform>: %n riempimento (interrotti: %1, incompleti: %2)</numerusform>
            <numerusform>: %n riempimenti (interrotti: %1, incompleti: %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>distruttivo</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>non distruttivo</translation>
    </message>
    <message>
        <source>UK, SI 2006/659</source>
        <translation>Regno Unito, SI 2006/659</translation>
    </message>
    <message>
        <source>EU, 76/211/EEC</source>
        <translation>UE, 76/211/CEE</translation>
    </message>
    <message>
        <source>every fill checked (fewer than 100)</source>
        <translation>ogni riempimento controllato (meno di 100)</translation>
    </message>
    <message>
        <source>a sample of %1</source>
        <translation>un campione di %1</translation>
    </message>
    <message>
        <source>a sample of %1, then %2 in all</source>
        <translation>un campione di %1, poi %2 in tutto</translation>
    </message>
    <message>
        <source>Inspection of target %1 %2 (%3, %4): %5</source>
        <translation>Ispezione dell&apos;obiettivo %1 %2 (%3, %4): %5</translation>
    </message>
    <message>
        <source>; by volume, density %1 g/ml at 20 °C, nominal %2 ml</source>
        <translation>; a volume, densità %1 g/ml a 20 °C, nominale %2 ml</translation>
    </message>
    <message>
        <source>; accepted</source>
        <translation>; accettato</translation>
    </message>
    <message>
        <source>; rejected</source>
        <translation>; respinto</translation>
    </message>
    <message>
        <source>; an inspection rejects the batch %1 of the time (count check %2)</source>
        <translation>; un&apos;ispezione respinge il lotto nel %1 dei casi (controllo per conteggio %2)</translation>
    </message>
    <message>
        <source>; the batch meets the inspector&apos;s criteria</source>
        <translation>; il lotto soddisfa i criteri dell&apos;ispettore</translation>
    </message>
    <message>
        <source>; the batch fails the inspector&apos;s criteria</source>
        <translation>; il lotto non soddisfa i criteri dell&apos;ispettore</translation>
    </message>
    <message>
        <source>; scale fit (interval %1 %3, TNE/5 %2 %3)</source>
        <translation>; bilancia idonea (divisione %1 %3, TNE/5 %2 %3)</translation>
    </message>
    <message>
        <source>; the machine&apos;s scale cannot serve as the instrument for this nominal (interval %1 %3, TNE/5 %2 %3): an indication only</source>
        <translation>; la bilancia della macchina non può fare da strumento per questo nominale (divisione %1 %3, TNE/5 %2 %3): solo un&apos;indicazione</translation>
    </message>
    <message>
        <source>Container %1, %2, target %3 %4: %5 %6, short by %7 %6%8</source>
        <translation>Contenitore %1, %2, obiettivo %3 %4: %5 %6, mancano %7 %6%8</translation>
    </message>
    <message>
        <source> (below nominal - 2 TNE)</source>
        <translation> (sotto nominale - 2 TNE)</translation>
    </message>
    <message>
        <source> (below nominal - TNE)</source>
        <translation> (sotto nominale - TNE)</translation>
    </message>
    <message>
        <source>More than 10,000 fills: a batch checked other than at the end of the line is at most 10,000 packages.</source>
        <translation>Più di 10.000 riempimenti: un lotto non controllato a fine linea conta al massimo 10.000 preimballaggi.</translation>
    </message>
    <message numerus="yes">
        <source>%n fills to pull (no package more than 2 TNE short may bear the e-mark)</source>
        <translation>
            <numerusform>%n riempimento da scartare (nessun preimballaggio con più di 2 TNE in meno può portare il marchio e)</numerusform>
            <numerusform>%n riempimenti da scartare (nessun preimballaggio con più di 2 TNE in meno può portare il marchio e)</numerusform>
        </translation>
    </message>
    <message>
        <source>As an inspector checks it</source>
        <translation>Come lo controlla un ispettore</translation>
    </message>
    <message>
        <source>Annex: fills to pull</source>
        <translation>Allegato: riempimenti da scartare</translation>
    </message>
    <message>
        <source>NOT INTACT: %1 of %2 logs are not as they were written, or cannot be shown to be (see &quot;Made from&quot;)</source>
        <translation>NON INTEGRO: %1 di %2 registri non sono come furono scritti, o non si può dimostrarlo (vedi «Ricavato da»)</translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation>Operatore: %1</translation>
    </message>
    <message>
        <source>Made from</source>
        <translation>Ricavato da</translation>
    </message>
    <message>
        <source>Recorded: checked and released by %1 at %2</source>
        <translation>Registrato: controllato e rilasciato da %1 il %2</translation>
    </message>
    <message>
        <source>non-destructive, single sample</source>
        <translation>non distruttivo, campione singolo</translation>
    </message>
</context>
<context>
    <name>brimora::FillsTableModel</name>
    <message>
        <source>END TIME</source>
        <translation>ORA DI FINE</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>N. CONTENITORE</translation>
    </message>
    <message>
        <source>KIND</source>
        <translation>TIPO</translation>
    </message>
    <message>
        <source>TARGET</source>
        <translation>OBIETTIVO</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DURATA</translation>
    </message>
    <message>
        <source>NET AT STOP</source>
        <translation>NETTO ALLO STOP</translation>
    </message>
    <message>
        <source>FINAL NET</source>
        <translation>NETTO FINALE</translation>
    </message>
    <message>
        <source>DEVIATION</source>
        <translation>SCOSTAMENTO</translation>
    </message>
    <message>
        <source>ABORTED</source>
        <translation>INTERROTTO</translation>
    </message>
    <message>
        <source>INTERRUPTED</source>
        <translation>INCOMPLETO</translation>
    </message>
    <message>
        <source>BATCH</source>
        <translation>LOTTO</translation>
    </message>
    <message>
        <source>ARTICLE</source>
        <translation>ARTICOLO</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuale</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>incompleto</translation>
    </message>
</context>
<context>
    <name>brimora::LogTableModel</name>
    <message>
        <source>TIME</source>
        <translation>ORA</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>N. CONTENITORE</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>PESO</translation>
    </message>
    <message>
        <source>WEIGHT TARED</source>
        <translation>PESO TARATO</translation>
    </message>
    <message>
        <source>TARE</source>
        <translation>TARA</translation>
    </message>
    <message>
        <source>WEIGHT LIMIT</source>
        <translation>PESO LIMITE</translation>
    </message>
    <message>
        <source>ACTION</source>
        <translation>AZIONE</translation>
    </message>
    <message>
        <source>FILL STATUS</source>
        <translation>STATO RIEMP.</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DURATA</translation>
    </message>
    <message>
        <source>HOLD</source>
        <translation>SEGNO</translation>
    </message>
</context>
<context>
    <name>brimora::SettingsPanel</name>
    <message>
        <source>Show settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Nascondi impost.</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Scegli la cartella di uscita</translation>
    </message>
</context>
<context>
    <name>brimora::TFormAbout</name>
    <message>
        <source>A data logger &amp; computer pilot utility for Brimora</source>
        <translation>Un data logger &amp; utilità di pilotaggio da PC per Brimora</translation>
    </message>
    <message>
        <source>For more informations visit : </source>
        <translation>Per maggiori informazioni visitare : </translation>
    </message>
    <message>
        <source>Special thanks to : </source>
        <translation>Ringraziamenti speciali a : </translation>
    </message>
</context>
<context>
    <name>brimora::TFormAudit</name>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Dettaglio</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Valore precedente</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Nuovo valore</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Macchina</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message numerus="yes">
        <source>Intact by its record chain (%n saves).</source>
        <translation>
            <numerusform>Integro secondo la catena di controllo (salvataggi: %n).</numerusform>
            <numerusform>Integro secondo la catena di controllo (salvataggi: %n).</numerusform>
        </translation>
    </message>
    <message>
        <source>NOT INTACT: %1</source>
        <translation>NON INTEGRO: %1</translation>
    </message>
    <message>
        <source>No audit trail in %1 yet.</source>
        <translation>Ancora nessuna traccia di audit in %1.</translation>
    </message>
    <message>
        <source>Every kind</source>
        <translation>Ogni tipo</translation>
    </message>
    <message>
        <source>Export the audit trail</source>
        <translation>Esporta la traccia di audit</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>File CSV (*.csv)</translation>
    </message>
    <message>
        <source>The audit trail could not be exported to %1: %2</source>
        <translation>La traccia di audit non è stata esportata in %1: %2</translation>
    </message>
</context>
<context>
    <name>brimora::TFormFills</name>
    <message>
        <source>Target</source>
        <translation>Obiettivo</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Riempimenti</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Non contato</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>DS</translation>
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
        <translation>Esito</translation>
    </message>
    <message>
        <source>The target and the machine&apos;s unit</source>
        <translation>L&apos;obiettivo e l&apos;unità della macchina</translation>
    </message>
    <message>
        <source>Fills counted</source>
        <translation>Riempimenti contati</translation>
    </message>
    <message>
        <source>Fills aborted or interrupted, not counted</source>
        <translation>Riempimenti interrotti o incompleti, non contati</translation>
    </message>
    <message>
        <source>Mean final net weight, in the unit</source>
        <translation>Peso netto finale medio, nell&apos;unità</translation>
    </message>
    <message>
        <source>Standard deviation of the final net weights</source>
        <translation>Deviazione standard dei pesi netti finali</translation>
    </message>
    <message>
        <source>Smallest final net weight</source>
        <translation>Peso netto finale minimo</translation>
    </message>
    <message>
        <source>Largest final net weight</source>
        <translation>Peso netto finale massimo</translation>
    </message>
    <message>
        <source>Tolerable negative error of the target</source>
        <translation>Errore negativo tollerabile dell&apos;obiettivo</translation>
    </message>
    <message>
        <source>Fills below nominal - TNE</source>
        <translation>Riempimenti sotto nominale - TNE</translation>
    </message>
    <message>
        <source>Fills below nominal - 2 TNE</source>
        <translation>Riempimenti sotto nominale - 2 TNE</translation>
    </message>
    <message>
        <source>Capability: (mean - (nominal - TNE)) / 3 SD</source>
        <translation>Capacità: (media - (nominale - TNE)) / 3 DS</translation>
    </message>
    <message>
        <source>The prepackage check&apos;s verdict</source>
        <translation>L&apos;esito del controllo dei preconfezionati</translation>
    </message>
    <message>
        <source>Open logs</source>
        <translation>Apri registri</translation>
    </message>
    <message>
        <source>CSV logs (*.csv);;All files (*)</source>
        <translation>Registri CSV (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Lettura di %1...</translation>
    </message>
    <message>
        <source>Report of %1 (%2); the current batch goes on meanwhile.</source>
        <translation>Rapporto di %1 (%2); il lotto corrente prosegue nel frattempo.</translation>
    </message>
    <message>
        <source>The logs could not be read: %1</source>
        <translation>Non è stato possibile leggere i registri: %1</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Salva rapporto</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was not saved: %1</source>
        <translation>Il rapporto non è stato salvato: %1</translation>
    </message>
    <message>
        <source>
Period: %1 to %2</source>
        <translation>
Periodo: dal %1 al %2</translation>
    </message>
    <message>
        <source>
Mean deviation from the target: %1   Within tolerance: %2 %</source>
        <translation>
Scostamento medio dall&apos;obiettivo: %1   In tolleranza: %2 %</translation>
    </message>
    <message>
        <source>Prepackage check: no fills with a target between 5 g and 10 kg.</source>
        <translation>Controllo preconfezionati: nessun riempimento con un obiettivo tra 5 g e 10 kg.</translation>
    </message>
    <message numerus="yes">
        <source> %n lines of the logs not used (see the tooltip).</source>
        <translation>
            <numerusform> %n riga dei registri non usata (vedere il suggerimento).</numerusform>
            <numerusform> %n righe dei registri non usate (vedere il suggerimento).</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Release...</source>
        <translation>&amp;Rilascia...</translation>
    </message>
    <message>
        <source>Record that the batch was checked and released: in the audit trail and on the report</source>
        <translation>Registrare che il lotto è stato controllato e rilasciato: nella traccia di audit e nel rapporto</translation>
    </message>
    <message>
        <source>Audit &amp;trail...</source>
        <translation>&amp;Traccia di audit...</translation>
    </message>
    <message>
        <source>Release batch %1</source>
        <translation>Rilascia il lotto %1</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nome</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Significato</translation>
    </message>
    <message>
        <source>checked and released</source>
        <translation>controllato e rilasciato</translation>
    </message>
    <message>
        <source>&amp;Remark</source>
        <translation>&amp;Nota</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Rilascia</translation>
    </message>
    <message>
        <source>Released by %1 at %2.</source>
        <translation>Rilasciato da %1 il %2.</translation>
    </message>
    <message>
        <source> Every log is intact by its record chain.</source>
        <translation> Ogni registro è integro secondo la sua catena di controllo.</translation>
    </message>
    <message>
        <source> NOT INTACT: %1.</source>
        <translation> NON INTEGRO: %1.</translation>
    </message>
</context>
<context>
    <name>brimora::TFormGraph</name>
    <message>
        <source>Graph status</source>
        <translation>Stato del grafico</translation>
    </message>
    <message>
        <source>The graph settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Le impostazioni del grafico non sono state salvate: non è stato possibile leggere «%1» (%2), quindi è stato lasciato com&apos;era.</translation>
    </message>
    <message>
        <source>The graph settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>Non è stato possibile salvare le impostazioni del grafico in «%1»: %2</translation>
    </message>
    <message>
        <source>The graph could not be saved to &quot;%1&quot;: %2</source>
        <translation>Non è stato possibile salvare il grafico in «%1»: %2</translation>
    </message>
    <message>
        <source>Graph status : </source>
        <translation>Stato del grafico : </translation>
    </message>
    <message>
        <source> photo saved.</source>
        <translation> immagine salvata.</translation>
    </message>
    <message>
        <source>Graph status : Cleared.</source>
        <translation>Stato del grafico : Cancellato.</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Nascondi impost.</translation>
    </message>
</context>
<context>
    <name>brimora::TFormMain</name>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Codice</translation>
    </message>
    <message>
        <source>Select a valid output directory</source>
        <translation>Scegliere una cartella di uscita valida</translation>
    </message>
    <message>
        <source>Output directory is not writable</source>
        <translation>Non è possibile scrivere nella cartella di uscita</translation>
    </message>
    <message>
        <source>Status : CONNECTION ERROR</source>
        <translation>Stato : ERRORE DI CONNESSIONE</translation>
    </message>
    <message>
        <source>Could not open the port &quot;%1&quot;: %2</source>
        <translation>Non è stato possibile aprire la porta «%1»: %2</translation>
    </message>
    <message>
        <source>Status : DISCONNECT the device!</source>
        <translation>Stato : SCOLLEGARE il dispositivo!</translation>
    </message>
    <message>
        <source>The settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Le impostazioni non sono state salvate: non è stato possibile leggere «%1» (%2), quindi è stato lasciato com&apos;era.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>Non è stato possibile salvare le impostazioni in «%1»: %2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read: %2
The program starts with the default settings and will not save over it.</source>
        <translation>Non è stato possibile leggere il file delle impostazioni «%1»: %2
Il programma parte con le impostazioni predefinite e non lo sovrascriverà.</translation>
    </message>
    <message>
        <source>Choose the machine&apos;s port</source>
        <translation>Scegliere la porta della macchina</translation>
    </message>
    <message numerus="yes">
        <source>%n log rows could not be saved to %1 (%2). Close and lose them?</source>
        <translation>
            <numerusform>%n riga del registro non è stata salvata in %1 (%2). Chiudere e perderla?</numerusform>
            <numerusform>%n righe del registro non sono state salvate in %1 (%2). Chiudere e perderle?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fills could not be saved to %1. Close and lose them?</source>
        <translation>
            <numerusform>%n riempimento non è stato salvato in %1. Chiudere e perderlo?</numerusform>
            <numerusform>%n riempimenti non sono stati salvati in %1. Chiudere e perderli?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormMqtt</name>
    <message>
        <source>The machine id must be 1 to 64 letters, digits, &quot;-&quot;, &quot;_&quot; or &quot;.&quot;.</source>
        <translation>L&apos;ID macchina deve avere da 1 a 64 lettere, cifre, «-», «_» o «.».</translation>
    </message>
</context>
<context>
    <name>brimora::TFormPlant</name>
    <message>
        <source>Machine</source>
        <translation>Macchina</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Last frame</source>
        <translation>Ultimo frame</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Contenitori</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lotto</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Articolo</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Riempimenti</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Esito</translation>
    </message>
    <message>
        <source>Last fill</source>
        <translation>Ultimo riempimento</translation>
    </message>
    <message>
        <source>Broker %1</source>
        <translation>Broker %1</translation>
    </message>
    <message>
        <source>, topics under %1</source>
        <translation>, topic sotto %1</translation>
    </message>
    <message>
        <source> (connected)</source>
        <translation> (connesso)</translation>
    </message>
    <message>
        <source> (not connected)</source>
        <translation> (non connesso)</translation>
    </message>
    <message>
        <source>History: %1</source>
        <translation>Storico: %1</translation>
    </message>
    <message>
        <source>online</source>
        <translation>in linea</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>non in linea</translation>
    </message>
    <message>
        <source>online, no frame for %1 s</source>
        <translation>in linea, nessun frame da %1 s</translation>
    </message>
    <message>
        <source>now</source>
        <translation>ora</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>%1 s fa</translation>
    </message>
    <message>
        <source>%1 (current)</source>
        <translation>%1 (corrente)</translation>
    </message>
    <message>
        <source>Fills of %1</source>
        <translation>Riempimenti di %1</translation>
    </message>
    <message>
        <source>no batch of %1 is known</source>
        <translation>nessun lotto noto per %1</translation>
    </message>
    <message>
        <source>no batch %1 of %2 is known</source>
        <translation>nessun lotto %1 noto per %2</translation>
    </message>
    <message>
        <source>Export batch</source>
        <translation>Esporta lotto</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The batch was not exported: %1</source>
        <translation>Il lotto non è stato esportato: %1</translation>
    </message>
    <message>
        <source>%1 (%2 missing)</source>
        <translation>%1 (%2 mancanti)</translation>
    </message>
    <message>
        <source>Fills missing: %1, seq %2 (connection %3)</source>
        <translation>Riempimenti mancanti: %1, n. %2 (connessione %3)</translation>
    </message>
    <message>
        <source>History %1 is in use by another plant view (process %2 on %3): this view stores nothing</source>
        <translation>La cronologia %1 è usata da un&apos;altra vista dell&apos;impianto (processo %2 su %3): questa vista non salva nulla</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
    <message>
        <source>device lost</source>
        <translation>dispositivo perso</translation>
    </message>
    <message>
        <source>waiting for the device</source>
        <translation>in attesa del dispositivo</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>scollegata</translation>
    </message>
    <message>
        <source>cut: the text is longer</source>
        <translation>tagliato: il testo è più lungo</translation>
    </message>
    <message>
        <source>the history cannot be read now: %1</source>
        <translation>lo storico non può essere letto ora: %1</translation>
    </message>
    <message>
        <source>Open machine</source>
        <translation>Apri macchina</translation>
    </message>
    <message>
        <source>The batch %1 of %2 cannot be shown: %3</source>
        <translation>Il lotto %1 di %2 non può essere mostrato: %3</translation>
    </message>
    <message>
        <source>History: %1 (reading)</source>
        <translation>Storico: %1 (lettura)</translation>
    </message>
    <message>
        <source>Batch %1 of machine %2, from the plant&apos;s broker and history; as of %3.</source>
        <translation>Lotto %1 della macchina %2, dal broker e dallo storico dello stabilimento; aggiornato al %3.</translation>
    </message>
    <message>
        <source>%1, connection %2, seq %3</source>
        <translation>%1, connessione %2, n. %3</translation>
    </message>
    <message>
        <source>%1 + %2 not counted</source>
        <translation>%1 + %2 non contati</translation>
    </message>
    <message>
        <source> (not connected: %1)</source>
        <translation> (non connesso: %1)</translation>
    </message>
    <message numerus="yes">
        <source>; more than %1 machines: %n messages of the others not shown</source>
        <translation>
            <numerusform>; più di %1 macchine: %n messaggio delle altre non mostrato</numerusform>
            <numerusform>; più di %1 macchine: %n messaggi delle altre non mostrati</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>History NOT SAVED (%1); %n fills wait in memory</source>
        <translation>
            <numerusform>Storico NON SALVATO (%1); %n riempimento attende in memoria</numerusform>
            <numerusform>Storico NON SALVATO (%1); %n riempimenti attendono in memoria</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n fills came again with other values than those stored (the first kept; the last: %1)</source>
        <translation>
            <numerusform>; %n riempimento è arrivato di nuovo con valori diversi da quelli salvati (resta il primo; l&apos;ultimo: %1)</numerusform>
            <numerusform>; %n riempimenti sono arrivati di nuovo con valori diversi da quelli salvati (resta il primo; l&apos;ultimo: %1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::Usage</name>
    <message>
        <source>the operator&apos;s window, working in the current folder</source>
        <translation>la finestra dell&apos;operatore, nella cartella corrente</translation>
    </message>
    <message>
        <source>the window working in %1 (made when missing),
as a start from the desktop menu does</source>
        <translation>la finestra in %1 (creata se manca),
come un avvio dal menu del desktop</translation>
    </message>
    <message>
        <source>the logger without a window (--headless --help)</source>
        <translation>il logger senza finestra (--headless --help)</translation>
    </message>
    <message>
        <source>the plant window, every machine on a broker (--plant --help)</source>
        <translation>la finestra dell&apos;impianto, ogni macchina di un broker (--plant --help)</translation>
    </message>
    <message>
        <source>the fills of log files as CSV on standard output, the report
on standard error, and with --pdf the printable report</source>
        <translation>i riempimenti dei registri come CSV sullo standard output, il rapporto
sullo standard error e, con --pdf, il rapporto stampabile</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>questo testo</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>la versione</translation>
    </message>
    <message>
        <source>The window takes the toolkit&apos;s options (-platform NAME, -style NAME, -reverse, ...). A logout, a
shutdown, SIGTERM, SIGINT or SIGQUIT (Ctrl+C, Ctrl+\), or SIGHUP (a closed terminal) ends it as a
close does, without questions.</source>
        <translation>La finestra accetta le opzioni del toolkit (-platform NAME, -style NAME, -reverse, ...). Un
logout, uno spegnimento, SIGTERM, SIGINT o SIGQUIT (Ctrl+C, Ctrl+\) o SIGHUP (un terminale chiuso)
la chiudono come una chiusura, senza domande.</translation>
    </message>
    <message>
        <source>The plant window: every machine that publishes to the broker, its state and its batch&apos;s verdict.
It only subscribes. Every fill received is kept in an SQLite history, so that the batches
survive a restart.</source>
        <translation>La finestra dell&apos;impianto: ogni macchina che pubblica sul broker, il suo stato e l&apos;esito del suo
lotto. Si limita a sottoscrivere. Ogni riempimento ricevuto è conservato in uno storico SQLite,
perché i lotti sopravvivano a un riavvio.</translation>
    </message>
    <message>
        <source>the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]</source>
        <translation>il broker, mqtt://HOST[:PORT] o mqtts://HOST[:PORT]</translation>
    </message>
    <message>
        <source>log in as USER; the password comes from the environment variable
%1 or from --mqtt-password-file</source>
        <translation>accedere come USER; la password viene dalla variabile d&apos;ambiente
%1 o da --mqtt-password-file</translation>
    </message>
    <message>
        <source>a file holding the broker password on its first line</source>
        <translation>un file con la password del broker nella prima riga</translation>
    </message>
    <message>
        <source>trust store for mqtts:// (default: the system&apos;s)</source>
        <translation>archivio di fiducia per mqtts:// (predefinito: quello del sistema)</translation>
    </message>
    <message>
        <source>the history (default: brimora-plant.sqlite in the working directory)</source>
        <translation>lo storico (predefinito: brimora-plant.sqlite nella cartella di lavoro)</translation>
    </message>
    <message>
        <source>the session the broker keeps for this view (default:
brimora-plant-&lt;host name&gt;)</source>
        <translation>la sessione che il broker conserva per questa vista (predefinita:
brimora-plant-&lt;nome host&gt;)</translation>
    </message>
    <message>
        <source>read the machines&apos; topics under PREFIX/brimora/..., where a bridge
puts a site&apos;s topics (default: brimora/... as the machines publish)</source>
        <translation>leggere i topic delle macchine sotto PREFIX/brimora/..., dove un bridge
mette i topic di un sito (predefinito: brimora/... come pubblicano le macchine)</translation>
    </message>
    <message>
        <source>de, en, es, fr or it (default: the desktop&apos;s language)</source>
        <translation>de, en, es, fr o it (predefinita: la lingua del desktop)</translation>
    </message>
    <message>
        <source>Logs the machine on PORT without a window: CSV log and fills files as the window writes them,
one line per connection event on standard error. Ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT,
saving every row.
Options not given come from Settings.ini in the working directory, when it exists.</source>
        <translation>Registra la macchina su PORT senza finestra: registro CSV e file dei riempimenti come la finestra,
una riga per evento di connessione sullo standard error. Termina con SIGINT, SIGTERM, SIGHUP o
SIGQUIT salvando ogni riga.
Le opzioni non date vengono da Settings.ini nella cartella di lavoro, se esiste.</translation>
    </message>
    <message>
        <source>serial port (%1)</source>
        <translation>porta seriale (%1)</translation>
    </message>
    <message>
        <source>folder of the CSV files (default: the working directory)</source>
        <translation>cartella dei file CSV (predefinita: la cartella di lavoro)</translation>
    </message>
    <message>
        <source>write the log every N rows, %1 to %2 (default %3)</source>
        <translation>scrivere il registro ogni N righe, da %1 a %2 (predefinito %3)</translation>
    </message>
    <message>
        <source>the machine&apos;s weight unit (default gr)</source>
        <translation>l&apos;unità di peso della macchina (predefinita gr)</translation>
    </message>
    <message>
        <source>wait for the machine when it goes, and log on when it is back</source>
        <translation>attendere la macchina quando se ne va e continuare a registrare al suo ritorno</translation>
    </message>
    <message>
        <source>publish to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
(tcp:// and ssl:// are taken as the same)</source>
        <translation>pubblicare sul broker a mqtt://HOST[:PORT] o mqtts://HOST[:PORT]
(tcp:// e ssl:// valgono come la stessa cosa)</translation>
    </message>
    <message>
        <source>the machine&apos;s name in the topics brimora/ID/status, frame, fill</source>
        <translation>il nome della macchina nei topic brimora/ID/status, frame, fill</translation>
    </message>
    <message>
        <source>log in to the broker as USER; the password comes from the
environment variable %1 or from --mqtt-password-file</source>
        <translation>accedere al broker come USER; la password viene dalla
variabile d&apos;ambiente %1 o da --mqtt-password-file</translation>
    </message>
    <message>
        <source>where they are kept (default: .mqtt-queue in the output folder)</source>
        <translation>dove vengono conservati (predefinito: .mqtt-queue nella cartella di uscita)</translation>
    </message>
    <message>
        <source>Exit codes: 0 after a signal, 1 when the program could not go on, 2 for bad arguments.</source>
        <translation>Codici di uscita: 0 dopo un segnale, 1 se il programma non ha potuto proseguire, 2 per argomenti errati.</translation>
    </message>
    <message>
        <source>also write the rows that have waited S seconds, 0 for never
(default %1)</source>
        <translation>scrivere anche le righe che hanno atteso S secondi, 0 per mai
(predefinito %1)</translation>
    </message>
    <message>
        <source>the batch (lot) its fills belong to; kept over a restart until
another is given (default: the one kept, else one named after
the start)</source>
        <translation>il lotto dei suoi riempimenti; mantenuto dopo un riavvio finché
non se ne indica un altro (predefinito: quello mantenuto, altrimenti
uno con il nome dell&apos;avvio)</translation>
    </message>
    <message>
        <source>the article its fills belong to (default: the one kept)</source>
        <translation>l&apos;articolo dei suoi riempimenti (predefinito: quello mantenuto)</translation>
    </message>
    <message>
        <source>messages kept while the broker is away, oldest dropped first
(default %1)</source>
        <translation>messaggi conservati finché il broker manca, scartati prima i più vecchi
(predefinito %1)</translation>
    </message>
    <message>
        <source>the windows in de, en, es, fr or it (default: the Language key
of Settings.ini, else the desktop&apos;s language; English when it is
none of these). Files are never translated.</source>
        <translation>le finestre in de, en, es, fr o it (predefinito: la chiave Language
di Settings.ini, altrimenti la lingua del desktop; inglese se non è
nessuna di queste). I file non vengono mai tradotti.</translation>
    </message>
    <message>
        <source>the article&apos;s rules for an inspector&apos;s test, in each fill&apos;s
message (default eu)</source>
        <translation>le regole dell&apos;articolo per l&apos;ispezione, nel messaggio di
ogni riempimento (predefinito eu)</translation>
    </message>
    <message>
        <source>the inspector&apos;s kind of test (default non-destructive)</source>
        <translation>il tipo di ispezione (predefinito non-destructive, non distruttiva)</translation>
    </message>
    <message>
        <source>the article is labelled in ml: its density at 20 °C</source>
        <translation>l&apos;articolo è etichettato in ml: la sua densità a 20 °C</translation>
    </message>
    <message>
        <source>the scale&apos;s interval (default the unit&apos;s: 1 g, 0.1 g for dg)</source>
        <translation>la divisione della bilancia (predefinita quella dell&apos;unità: 1 g, 0,1 g per dg)</translation>
    </message>
    <message>
        <source>whether each log and fills file is as its record chain says,
and where it was first changed (exit 0: all intact)</source>
        <translation>se ogni registro e file dei riempimenti è come dice la sua catena di controllo,
e dove è stato cambiato per primo (uscita 0: tutti intatti)</translation>
    </message>
    <message>
        <source>who runs the batch: said with every fill and in the audit
trail</source>
        <translation>chi conduce il lotto: indicato con ogni riempimento e nella
traccia di audit</translation>
    </message>
</context>
</TS>
