<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>Close without saving</source>
        <translation>Ohne Speichern schließen</translation>
    </message>
    <message>
        <source>Stay open</source>
        <translation>Geöffnet lassen</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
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
        <translation>Offizielle Seite</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Dokumentation</translation>
    </message>
    <message>
        <source>Get latest version</source>
        <translation>Neueste Version</translation>
    </message>
</context>
<context>
    <name>TFormAudit</name>
    <message>
        <source>Audit trail</source>
        <translation>Prüfpfad</translation>
    </message>
    <message>
        <source>&amp;Day</source>
        <translation>&amp;Tag</translation>
    </message>
    <message>
        <source>&amp;Kind</source>
        <translation>&amp;Art</translation>
    </message>
    <message>
        <source>Whether the day&apos;s trail is intact</source>
        <translation>Ob der Prüfpfad des Tages unverändert ist</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>The events shown, as a CSV file</source>
        <translation>Die gezeigten Ereignisse als CSV-Datei</translation>
    </message>
    <message>
        <source>Events of the day</source>
        <translation>Ereignisse des Tages</translation>
    </message>
</context>
<context>
    <name>TFormFills</name>
    <message>
        <source>Fills</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Charge</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>&amp;Article</source>
        <translation>&amp;Artikel</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>&amp;New batch</source>
        <translation>&amp;Neue Charge</translation>
    </message>
    <message>
        <source>&amp;Save report...</source>
        <translation>Bericht &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Open logs...</source>
        <translation>Protokolle ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>The report of CSV logs written before; the current batch goes on meanwhile</source>
        <translation>Der Bericht früher geschriebener CSV-Protokolle; die laufende Charge geht derweil weiter</translation>
    </message>
    <message>
        <source>&amp;Current batch</source>
        <translation>&amp;Laufende Charge</translation>
    </message>
    <message>
        <source>Back to the batch being filled now</source>
        <translation>Zurück zur Charge, die gerade gefüllt wird</translation>
    </message>
    <message>
        <source>What the report shows</source>
        <translation>Was der Bericht zeigt</translation>
    </message>
    <message>
        <source>Verdict of the batch</source>
        <translation>Ergebnis der Charge</translation>
    </message>
    <message>
        <source>Targets of the batch</source>
        <translation>Sollwerte der Charge</translation>
    </message>
    <message>
        <source>Statistics of the fills</source>
        <translation>Statistik der Füllungen</translation>
    </message>
    <message>
        <source>&amp;Tolerance (+-, weight units)</source>
        <translation>&amp;Toleranz (+-, Gewichtseinheiten)</translation>
    </message>
    <message>
        <source>1 % of the target</source>
        <translation>1 % des Sollwerts</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>The prepackage check is an indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Die Fertigpackungsprüfung ist eine Angabe der maschineneigenen Waage, keine eichrechtliche Prüfung.</translation>
    </message>
    <message>
        <source>Prepackage check</source>
        <translation>Fertigpackungsprüfung</translation>
    </message>
    <message>
        <source>Fills of the connection</source>
        <translation>Füllungen der Verbindung</translation>
    </message>
    <message>
        <source>Deviation of each fill from its target</source>
        <translation>Abweichung jeder Füllung von ihrem Sollwert</translation>
    </message>
    <message>
        <source>As an inspector checks the batch</source>
        <translation>Wie ein Eichbeamter die Charge prüft</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Regeln</translation>
    </message>
    <message>
        <source>Whose reference test an inspector applies to the batch</source>
        <translation>Welche Referenzprüfung ein Eichbeamter auf die Charge anwendet</translation>
    </message>
    <message>
        <source>EU (76/211/EEC)</source>
        <translation>EU (76/211/EWG)</translation>
    </message>
    <message>
        <source>UK (SI 2006/659)</source>
        <translation>UK (SI 2006/659)</translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation>&amp;Prüfung</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>zerstörungsfrei</translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>zerstörend</translation>
    </message>
    <message>
        <source>&amp;Density (g/ml)</source>
        <translation>&amp;Dichte (g/ml)</translation>
    </message>
    <message>
        <source>The article is labelled in ml: its density at 20 °C</source>
        <translation>Der Artikel ist in ml gekennzeichnet: seine Dichte bei 20 °C</translation>
    </message>
    <message>
        <source>by mass</source>
        <translation>nach Masse</translation>
    </message>
    <message>
        <source>Scale &amp;interval (g)</source>
        <translation>&amp;Waagenteilung (g)</translation>
    </message>
    <message>
        <source>the unit&apos;s</source>
        <translation>die der Einheit</translation>
    </message>
    <message>
        <source>O&amp;perator</source>
        <translation>&amp;Bediener</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message>
        <source>Who runs the batch: said with every fill and in the audit trail</source>
        <translation>Wer die Charge fährt: mit jeder Füllung und im Prüfpfad genannt</translation>
    </message>
    <message>
        <source>A&amp;udit</source>
        <translation>A&amp;udit</translation>
    </message>
    <message>
        <source>The batch&apos;s release and the audit trail of what was done at the bench</source>
        <translation>Die Freigabe der Charge und der Prüfpfad dessen, was an der Anlage getan wurde</translation>
    </message>
    <message>
        <source>single sample (UK)</source>
        <translation>Einzelstichprobe (UK)</translation>
    </message>
</context>
<context>
    <name>TFormGraph</name>
    <message>
        <source>Graph</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Save BMP</source>
        <translation>BMP speichern</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Einstellungen aus</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Max number of X records</source>
        <translation>Max. Anzahl X-Werte</translation>
    </message>
    <message>
        <source>Each point held takes about 11 bytes: at 200 frames a second an hour of points takes about 8 MB. At most 50,000,000 points (about 540 MB).</source>
        <translation>Jeder gehaltene Punkt braucht etwa 11 Byte: bei 200 Frames pro Sekunde braucht eine Stunde etwa 8 MB. Höchstens 50.000.000 Punkte (etwa 540 MB).</translation>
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
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Input/Output</source>
        <translation>Ein-/Ausgabe</translation>
    </message>
    <message>
        <source>Interface port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Display font size</source>
        <translation>Schriftgröße Anzeige</translation>
    </message>
    <message>
        <source>Use dg instead of gr. </source>
        <translation>dg statt gr verwenden. </translation>
    </message>
    <message>
        <source>Useful for the peristaltic model. 
You have to restart the datalogger in order to take place this change</source>
        <translation>Nützlich für das Schlauchpumpen-Modell.
Damit die Änderung wirkt, muss der Datalogger neu gestartet werden</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Details zeigen</translation>
    </message>
    <message>
        <source>MQTT...</source>
        <translation>MQTT...</translation>
    </message>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Werks-Broker (MQTT)</translation>
    </message>
    <message>
        <source>Publish every frame and fill to the plant&apos;s MQTT broker.</source>
        <translation>Jeden Frame und jede Füllung an den MQTT-Broker des Werks senden.</translation>
    </message>
    <message>
        <source>Reconnect automatically</source>
        <translation>Automatisch neu verbinden</translation>
    </message>
    <message>
        <source>When the machine is unplugged or switched off, wait for it and connect again to a new log file.</source>
        <translation>Wird die Maschine abgesteckt oder ausgeschaltet: auf sie warten und mit einer neuen Protokolldatei wieder verbinden.</translation>
    </message>
    <message>
        <source>Log and graph</source>
        <translation>Protokoll und Grafik</translation>
    </message>
    <message>
        <source>Enable logging</source>
        <translation>Protokollieren</translation>
    </message>
    <message>
        <source>Output path :</source>
        <translation>Ausgabeordner :</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Autosave log every</source>
        <translation>Speichern alle</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Enable graph</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Einstellungen an</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Show Graph</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>The result of every fill, the batch&apos;s statistics and a prepackage check</source>
        <translation>Das Ergebnis jeder Füllung, die Statistik der Charge und eine Fertigpackungsprüfung</translation>
    </message>
    <message>
        <source>Also save every</source>
        <translation>Spätestens alle</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>Rows that have waited this long are written to the log file whatever their number</source>
        <translation>Zeilen, die so lange gewartet haben, werden unabhängig von ihrer Anzahl in die Protokolldatei geschrieben</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>The log table keeps this many rows already written to the log file in view, greyed, above the rows not yet written</source>
        <translation>Die Protokolltabelle behält so viele bereits in die Protokolldatei geschriebene Zeilen im Blick, ausgegraut, über den noch nicht geschriebenen Zeilen</translation>
    </message>
    <message>
        <source>Keep the last</source>
        <translation>Die letzten</translation>
    </message>
    <message>
        <source>rows in view</source>
        <translation>Zeilen anzeigen</translation>
    </message>
</context>
<context>
    <name>TFormMqtt</name>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Werks-Broker (MQTT)</translation>
    </message>
    <message>
        <source>Publish frames and fills to the plant&apos;s MQTT broker</source>
        <translation>Frames und Füllungen an den MQTT-Broker des Werks senden</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>mqtt://broker.plant or mqtts://broker.plant:8883</source>
        <translation>mqtt://broker.plant oder mqtts://broker.plant:8883</translation>
    </message>
    <message>
        <source>Machine id</source>
        <translation>Maschinen-ID</translation>
    </message>
    <message>
        <source>line-1 (topics brimora/line-1/...)</source>
        <translation>line-1 (Topics brimora/line-1/...)</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>Password file</source>
        <translation>Passwortdatei</translation>
    </message>
    <message>
        <source>or the BRIMORA_MQTT_PASSWORD environment variable</source>
        <translation>oder die Umgebungsvariable BRIMORA_MQTT_PASSWORD</translation>
    </message>
</context>
<context>
    <name>TFormPlant</name>
    <message>
        <source>Brimora plant</source>
        <translation>Brimora Werk</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Charge</translation>
    </message>
    <message>
        <source>The selected machine&apos;s batches, the current one first, then the earlier ones kept in the history</source>
        <translation>Die Chargen der gewählten Maschine, die laufende zuerst, dann die früheren aus dem Verlauf</translation>
    </message>
    <message>
        <source>&amp;Open machine</source>
        <translation>Maschine ö&amp;ffnen</translation>
    </message>
    <message>
        <source>The fill report of the batch chosen for the selected machine</source>
        <translation>Der Füllbericht der für die gewählte Maschine gewählten Charge</translation>
    </message>
    <message>
        <source>&amp;Export batch...</source>
        <translation>Charge &amp;exportieren...</translation>
    </message>
    <message>
        <source>The batch chosen for the selected machine as a fills file (CSV)</source>
        <translation>Die für die gewählte Maschine gewählte Charge als Fülldatei (CSV)</translation>
    </message>
    <message>
        <source>Machines of the plant</source>
        <translation>Maschinen des Werks</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>Fil&amp;ter</translation>
    </message>
    <message>
        <source>machine, state, batch or article</source>
        <translation>Maschine, Zustand, Charge oder Artikel</translation>
    </message>
    <message>
        <source>Only the machines with this text in a column are listed</source>
        <translation>Nur die Maschinen mit diesem Text in einer Spalte werden aufgeführt</translation>
    </message>
    <message>
        <source>&amp;Hide machines offline for more than</source>
        <translation>Maschinen aus&amp;blenden, die offline sind seit mehr als</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>&amp;Remove machine</source>
        <translation>Maschine entfe&amp;rnen</translation>
    </message>
    <message>
        <source>Takes the selected offline machine off the list (its fills stay in the history; it comes back with its next message)</source>
        <translation>Nimmt die gewählte Offline-Maschine aus der Liste (ihre Füllungen bleiben im Verlauf; mit ihrer nächsten Meldung kommt sie zurück)</translation>
    </message>
</context>
<context>
    <name>brimora::BrokerFeed</name>
    <message>
        <source>Not publishing: %1</source>
        <translation>Kein Senden: %1</translation>
    </message>
</context>
<context>
    <name>brimora::ConsoleFace</name>
    <message>
        <source>Status : CONNECTED</source>
        <translation>Status : VERBUNDEN</translation>
    </message>
    <message>
        <source>Status : CONNECTED (the machine came back as %1)</source>
        <translation>Status : VERBUNDEN (die Maschine ist als %1 zurück)</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Status : LOG NOT SAVED (%1)</source>
        <translation>Status : PROTOKOLL NICHT GESPEICHERT (%1)</translation>
    </message>
    <message>
        <source>Status : FILLS NOT SAVED (%1)</source>
        <translation>Status : FÜLLUNGEN NICHT GESPEICHERT (%1)</translation>
    </message>
    <message>
        <source>Status : CONNECTION LOST</source>
        <translation>Status : VERBINDUNG VERLOREN</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED</source>
        <translation>Status : GETRENNT</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE</source>
        <translation>Status : WARTE AUF DAS GERÄT</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE (log saved)</source>
        <translation>Status : WARTE AUF DAS GERÄT (Protokoll gespeichert)</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED (log saved)</source>
        <translation>Status : GETRENNT (Protokoll gespeichert)</translation>
    </message>
    <message>
        <source>Code : </source>
        <translation>Code : </translation>
    </message>
    <message>
        <source> [valid]</source>
        <translation> [gültig]</translation>
    </message>
    <message>
        <source> [invalid]</source>
        <translation> [ungültig]</translation>
    </message>
    <message>
        <source>The log could not be written to &quot;%1&quot;: %2
The rows stay in the table and are written at the next save.</source>
        <translation>Das Protokoll konnte nicht nach „%1“ geschrieben werden: %2
Die Zeilen bleiben in der Tabelle und werden beim nächsten Speichern geschrieben.</translation>
    </message>
    <message>
        <source>The fills could not be written to &quot;%1&quot;: %2
They are kept and written as soon as the disk takes them.</source>
        <translation>Die Füllungen konnten nicht nach „%1“ geschrieben werden: %2
Sie bleiben erhalten und werden geschrieben, sobald der Datenträger sie annimmt.</translation>
    </message>
    <message>
        <source>Status : KEY NOT SENT (%1)</source>
        <translation>Status : TASTE NICHT GESENDET (%1)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1, not logging</source>
        <translation>%1, keine Aufzeichnung</translation>
    </message>
    <message>
        <source>%1, logging to %2</source>
        <translation>%1, Aufzeichnung in %2</translation>
    </message>
    <message numerus="yes">
        <source>Code : %n bytes without a line end dropped</source>
        <translation>
            <numerusform>Code : %n Byte ohne Zeilenende verworfen</numerusform>
            <numerusform>Code : %n Bytes ohne Zeilenende verworfen</numerusform>
        </translation>
    </message>
    <message>
        <source>Status : AUDIT TRAIL NOT SAVED (%1)</source>
        <translation>Status : PRÜFPFAD NICHT GESPEICHERT (%1)</translation>
    </message>
</context>
<context>
    <name>brimora::FillsReport</name>
    <message>
        <source>weight units</source>
        <translation>Gewichtseinheiten</translation>
    </message>
    <message>
        <source>FAILS: target %1</source>
        <translation>NICHT BESTANDEN: Sollwert %1</translation>
    </message>
    <message>
        <source>PASSES</source>
        <translation>BESTANDEN</translation>
    </message>
    <message>
        <source>ALL TARGETS PASS</source>
        <translation>ALLE SOLLWERTE BESTANDEN</translation>
    </message>
    <message>
        <source>No verdict yet</source>
        <translation>Noch kein Ergebnis</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Deviation (%1)</source>
        <translation>Abweichung (%1)</translation>
    </message>
    <message>
        <source>Aborted or interrupted</source>
        <translation>Abgebrochen oder unterbrochen</translation>
    </message>
    <message>
        <source>Tolerance band</source>
        <translation>Toleranzband</translation>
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
        <translation>Füllbericht</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Batch: %1</source>
        <translation>Charge: %1</translation>
    </message>
    <message>
        <source>Article: %1</source>
        <translation>Artikel: %1</translation>
    </message>
    <message>
        <source>Machine: %1</source>
        <translation>Maschine: %1</translation>
    </message>
    <message>
        <source>Period: %1 to %2</source>
        <translation>Zeitraum: %1 bis %2</translation>
    </message>
    <message>
        <source>Report made: %1 by Brimora Data logger %2</source>
        <translation>Bericht erstellt: %1 mit Brimora Data logger %2</translation>
    </message>
    <message>
        <source>Per target</source>
        <translation>Je Sollwert</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Sollwert</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Füllungen</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Nicht gezählt</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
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
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>unterbrochen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Behälter</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Final net</source>
        <translation>Netto am Ende</translation>
    </message>
    <message>
        <source>Deviation</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>An indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Eine Angabe der maschineneigenen Waage, keine eichrechtliche Prüfung.</translation>
    </message>
    <message>
        <source>Checked and released</source>
        <translation>Geprüft und freigegeben</translation>
    </message>
    <message>
        <source>Checked by</source>
        <translation>Geprüft von</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Unterschrift</translation>
    </message>
    <message>
        <source>Signature: </source>
        <translation>Unterschrift: </translation>
    </message>
    <message>
        <source>Fill report, batch %1, made %2</source>
        <translation>Füllbericht, Charge %1, erstellt %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>%1 could not be completed</source>
        <translation>%1 konnte nicht fertiggestellt werden</translation>
    </message>
    <message>
        <source>Fills: %1 (%2 aborted, %3 interrupted, not counted)</source>
        <translation>Füllungen: %1 (abgebrochen: %2, unterbrochen: %3, nicht gezählt)</translation>
    </message>
    <message>
        <source>no counted fills</source>
        <translation>keine gezählten Füllungen</translation>
    </message>
    <message>
        <source>not checked (unit not known)</source>
        <translation>nicht geprüft (Einheit unbekannt)</translation>
    </message>
    <message>
        <source>not checked (target outside 5 g to 10 kg)</source>
        <translation>nicht geprüft (Sollwert außerhalb 5 g bis 10 kg)</translation>
    </message>
    <message>
        <source>mean below nominal</source>
        <translation>Mittel unter Nennfüllmenge</translation>
    </message>
    <message>
        <source>%1 below nominal - TNE (none allowed with fewer than 40)</source>
        <translation>%1 unter Nennfüllmenge - TNE (unter 40 Füllungen keine erlaubt)</translation>
    </message>
    <message>
        <source>more than 2.5 % below nominal - TNE (%1)</source>
        <translation>mehr als 2,5 % unter Nennfüllmenge - TNE (%1)</translation>
    </message>
    <message>
        <source>%1 below nominal - 2 TNE</source>
        <translation>%1 unter Nennfüllmenge - 2 TNE</translation>
    </message>
    <message>
        <source>passes</source>
        <translation>bestanden</translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>nicht bestanden: %1</translation>
    </message>
    <message>
        <source>(unit unknown)</source>
        <translation>(Einheit unbekannt)</translation>
    </message>
    <message>
        <source>Target %1 %2</source>
        <translation>Sollwert %1 %2</translation>
    </message>
    <message>
        <source> (%1 g)</source>
        <translation> (%1 g)</translation>
    </message>
    <message>
        <source>, mean %1 %2, SD %3, min %4, max %5</source>
        <translation>, Mittel %1 %2, SD %3, min %4, max %5</translation>
    </message>
    <message>
        <source>; TNE %1 g, mean %2 g, %3 of %4 below nominal - TNE, %5 below nominal - 2 TNE, Cpk %6</source>
        <translation>; TNE %1 g, Mittel %2 g, %3 von %4 unter Nennfüllmenge - TNE, %5 unter Nennfüllmenge - 2 TNE, Cpk %6</translation>
    </message>
    <message>
        <source> (fewer than 40 fills: none may be below nominal - TNE)</source>
        <translation> (unter 40 Füllungen: keine darf unter Nennfüllmenge - TNE liegen)</translation>
    </message>
    <message>
        <source>logs %1</source>
        <translation>Protokolle %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message numerus="yes">
        <source>: %n fills (%1 aborted, %2 interrupted)</source>
        <translation>
            <numerusform>: %n Füllung (abgebrochen: %1, unterbrochen: %2)</numerusform>
            <numerusform>: %n Füllungen (abgebrochen: %1, unterbrochen: %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>zerstörend</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>zerstörungsfrei</translation>
    </message>
    <message>
        <source>UK, SI 2006/659</source>
        <translation>UK, SI 2006/659</translation>
    </message>
    <message>
        <source>EU, 76/211/EEC</source>
        <translation>EU, 76/211/EWG</translation>
    </message>
    <message>
        <source>every fill checked (fewer than 100)</source>
        <translation>jede Füllung geprüft (weniger als 100)</translation>
    </message>
    <message>
        <source>a sample of %1</source>
        <translation>eine Stichprobe von %1</translation>
    </message>
    <message>
        <source>a sample of %1, then %2 in all</source>
        <translation>eine Stichprobe von %1, dann %2 insgesamt</translation>
    </message>
    <message>
        <source>Inspection of target %1 %2 (%3, %4): %5</source>
        <translation>Prüfung des Sollwerts %1 %2 (%3, %4): %5</translation>
    </message>
    <message>
        <source>; by volume, density %1 g/ml at 20 °C, nominal %2 ml</source>
        <translation>; nach Volumen, Dichte %1 g/ml bei 20 °C, Nennfüllmenge %2 ml</translation>
    </message>
    <message>
        <source>; accepted</source>
        <translation>; angenommen</translation>
    </message>
    <message>
        <source>; rejected</source>
        <translation>; zurückgewiesen</translation>
    </message>
    <message>
        <source>; an inspection rejects the batch %1 of the time (count check %2)</source>
        <translation>; eine Prüfung weist die Charge in %1 der Fälle zurück (Zählprüfung %2)</translation>
    </message>
    <message>
        <source>; the batch meets the inspector&apos;s criteria</source>
        <translation>; die Charge erfüllt die Prüfkriterien</translation>
    </message>
    <message>
        <source>; the batch fails the inspector&apos;s criteria</source>
        <translation>; die Charge erfüllt die Prüfkriterien nicht</translation>
    </message>
    <message>
        <source>; scale fit (interval %1 %3, TNE/5 %2 %3)</source>
        <translation>; Waage geeignet (Teilung %1 %3, TNE/5 %2 %3)</translation>
    </message>
    <message>
        <source>; the machine&apos;s scale cannot serve as the instrument for this nominal (interval %1 %3, TNE/5 %2 %3): an indication only</source>
        <translation>; die Waage der Maschine kann für diese Nennfüllmenge nicht als Messgerät dienen (Teilung %1 %3, TNE/5 %2 %3): nur eine Angabe</translation>
    </message>
    <message>
        <source>Container %1, %2, target %3 %4: %5 %6, short by %7 %6%8</source>
        <translation>Behälter %1, %2, Sollwert %3 %4: %5 %6, es fehlen %7 %6%8</translation>
    </message>
    <message>
        <source> (below nominal - 2 TNE)</source>
        <translation> (unter Nennfüllmenge - 2 TNE)</translation>
    </message>
    <message>
        <source> (below nominal - TNE)</source>
        <translation> (unter Nennfüllmenge - TNE)</translation>
    </message>
    <message>
        <source>More than 10,000 fills: a batch checked other than at the end of the line is at most 10,000 packages.</source>
        <translation>Mehr als 10.000 Füllungen: eine nicht am Ende der Linie geprüfte Charge umfasst höchstens 10.000 Packungen.</translation>
    </message>
    <message numerus="yes">
        <source>%n fills to pull (no package more than 2 TNE short may bear the e-mark)</source>
        <translation>
            <numerusform>%n Füllung auszusondern (keine Packung mit mehr als 2 TNE Minus darf das e-Zeichen tragen)</numerusform>
            <numerusform>%n Füllungen auszusondern (keine Packung mit mehr als 2 TNE Minus darf das e-Zeichen tragen)</numerusform>
        </translation>
    </message>
    <message>
        <source>As an inspector checks it</source>
        <translation>Wie ein Eichbeamter prüft</translation>
    </message>
    <message>
        <source>Annex: fills to pull</source>
        <translation>Anhang: auszusondernde Füllungen</translation>
    </message>
    <message>
        <source>NOT INTACT: %1 of %2 logs are not as they were written, or cannot be shown to be (see &quot;Made from&quot;)</source>
        <translation>NICHT UNVERÄNDERT: %1 von %2 Protokollen sind nicht, wie sie geschrieben wurden, oder das lässt sich nicht zeigen (siehe „Erstellt aus“)</translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation>Bediener: %1</translation>
    </message>
    <message>
        <source>Made from</source>
        <translation>Erstellt aus</translation>
    </message>
    <message>
        <source>Recorded: checked and released by %1 at %2</source>
        <translation>Erfasst: geprüft und freigegeben von %1 um %2</translation>
    </message>
    <message>
        <source>non-destructive, single sample</source>
        <translation>zerstörungsfrei, Einzelstichprobe</translation>
    </message>
</context>
<context>
    <name>brimora::FillsTableModel</name>
    <message>
        <source>END TIME</source>
        <translation>ENDZEIT</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>BEHÄLTERNUMMER</translation>
    </message>
    <message>
        <source>KIND</source>
        <translation>ART</translation>
    </message>
    <message>
        <source>TARGET</source>
        <translation>SOLLWERT</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DAUER</translation>
    </message>
    <message>
        <source>NET AT STOP</source>
        <translation>NETTO BEIM STOPP</translation>
    </message>
    <message>
        <source>FINAL NET</source>
        <translation>NETTO AM ENDE</translation>
    </message>
    <message>
        <source>DEVIATION</source>
        <translation>ABWEICHUNG</translation>
    </message>
    <message>
        <source>ABORTED</source>
        <translation>ABGEBROCHEN</translation>
    </message>
    <message>
        <source>INTERRUPTED</source>
        <translation>UNTERBROCHEN</translation>
    </message>
    <message>
        <source>BATCH</source>
        <translation>CHARGE</translation>
    </message>
    <message>
        <source>ARTICLE</source>
        <translation>ARTIKEL</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>unterbrochen</translation>
    </message>
</context>
<context>
    <name>brimora::LogTableModel</name>
    <message>
        <source>TIME</source>
        <translation>ZEIT</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>BEHÄLTERNUMMER</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>GEWICHT</translation>
    </message>
    <message>
        <source>WEIGHT TARED</source>
        <translation>GEWICHT TARIERT</translation>
    </message>
    <message>
        <source>TARE</source>
        <translation>TARA</translation>
    </message>
    <message>
        <source>WEIGHT LIMIT</source>
        <translation>GEWICHTSGRENZE</translation>
    </message>
    <message>
        <source>ACTION</source>
        <translation>AKTION</translation>
    </message>
    <message>
        <source>FILL STATUS</source>
        <translation>FÜLLSTATUS</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DAUER</translation>
    </message>
    <message>
        <source>HOLD</source>
        <translation>MARKE</translation>
    </message>
</context>
<context>
    <name>brimora::SettingsPanel</name>
    <message>
        <source>Show settings</source>
        <translation>Einstellungen an</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Einstellungen aus</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
</context>
<context>
    <name>brimora::TFormAbout</name>
    <message>
        <source>A data logger &amp; computer pilot utility for Brimora</source>
        <translation>Ein Datenlogger &amp; PC-Steuerprogramm für Brimora</translation>
    </message>
    <message>
        <source>For more informations visit : </source>
        <translation>Mehr Informationen unter : </translation>
    </message>
    <message>
        <source>Special thanks to : </source>
        <translation>Besonderer Dank an : </translation>
    </message>
</context>
<context>
    <name>brimora::TFormAudit</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Alter Wert</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Neuer Wert</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Maschine</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message numerus="yes">
        <source>Intact by its record chain (%n saves).</source>
        <translation>
            <numerusform>Laut Prüfkette unverändert (%n Speicherung).</numerusform>
            <numerusform>Laut Prüfkette unverändert (%n Speicherungen).</numerusform>
        </translation>
    </message>
    <message>
        <source>NOT INTACT: %1</source>
        <translation>NICHT UNVERÄNDERT: %1</translation>
    </message>
    <message>
        <source>No audit trail in %1 yet.</source>
        <translation>Noch kein Prüfpfad in %1.</translation>
    </message>
    <message>
        <source>Every kind</source>
        <translation>Jede Art</translation>
    </message>
    <message>
        <source>Export the audit trail</source>
        <translation>Prüfpfad exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The audit trail could not be exported to %1: %2</source>
        <translation>Der Prüfpfad konnte nicht nach %1 exportiert werden: %2</translation>
    </message>
</context>
<context>
    <name>brimora::TFormFills</name>
    <message>
        <source>Target</source>
        <translation>Sollwert</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Füllungen</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>Nicht gezählt</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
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
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>The target and the machine&apos;s unit</source>
        <translation>Der Sollwert und die Einheit der Maschine</translation>
    </message>
    <message>
        <source>Fills counted</source>
        <translation>Gezählte Füllungen</translation>
    </message>
    <message>
        <source>Fills aborted or interrupted, not counted</source>
        <translation>Abgebrochene oder unterbrochene Füllungen, nicht gezählt</translation>
    </message>
    <message>
        <source>Mean final net weight, in the unit</source>
        <translation>Mittleres Nettogewicht am Ende, in der Einheit</translation>
    </message>
    <message>
        <source>Standard deviation of the final net weights</source>
        <translation>Standardabweichung der Nettogewichte am Ende</translation>
    </message>
    <message>
        <source>Smallest final net weight</source>
        <translation>Kleinstes Nettogewicht am Ende</translation>
    </message>
    <message>
        <source>Largest final net weight</source>
        <translation>Größtes Nettogewicht am Ende</translation>
    </message>
    <message>
        <source>Tolerable negative error of the target</source>
        <translation>Zulässige Minusabweichung des Sollwerts</translation>
    </message>
    <message>
        <source>Fills below nominal - TNE</source>
        <translation>Füllungen unter Nennfüllmenge - TNE</translation>
    </message>
    <message>
        <source>Fills below nominal - 2 TNE</source>
        <translation>Füllungen unter Nennfüllmenge - 2 TNE</translation>
    </message>
    <message>
        <source>Capability: (mean - (nominal - TNE)) / 3 SD</source>
        <translation>Fähigkeit: (Mittel - (Nennfüllmenge - TNE)) / 3 SD</translation>
    </message>
    <message>
        <source>The prepackage check&apos;s verdict</source>
        <translation>Das Ergebnis der Fertigpackungsprüfung</translation>
    </message>
    <message>
        <source>Open logs</source>
        <translation>Protokolle öffnen</translation>
    </message>
    <message>
        <source>CSV logs (*.csv);;All files (*)</source>
        <translation>CSV-Protokolle (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Lese %1...</translation>
    </message>
    <message>
        <source>Report of %1 (%2); the current batch goes on meanwhile.</source>
        <translation>Bericht über %1 (%2); die laufende Charge geht derweil weiter.</translation>
    </message>
    <message>
        <source>The logs could not be read: %1</source>
        <translation>Die Protokolle konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was not saved: %1</source>
        <translation>Der Bericht wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>
Period: %1 to %2</source>
        <translation>
Zeitraum: %1 bis %2</translation>
    </message>
    <message>
        <source>
Mean deviation from the target: %1   Within tolerance: %2 %</source>
        <translation>
Mittlere Abweichung vom Sollwert: %1   In der Toleranz: %2 %</translation>
    </message>
    <message>
        <source>Prepackage check: no fills with a target between 5 g and 10 kg.</source>
        <translation>Fertigpackungsprüfung: keine Füllungen mit einem Sollwert zwischen 5 g und 10 kg.</translation>
    </message>
    <message numerus="yes">
        <source> %n lines of the logs not used (see the tooltip).</source>
        <translation>
            <numerusform> %n Zeile der Protokolle nicht verwendet (siehe Tooltip).</numerusform>
            <numerusform> %n Zeilen der Protokolle nicht verwendet (siehe Tooltip).</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Release...</source>
        <translation>&amp;Freigeben...</translation>
    </message>
    <message>
        <source>Record that the batch was checked and released: in the audit trail and on the report</source>
        <translation>Erfassen, dass die Charge geprüft und freigegeben wurde: im Prüfpfad und im Bericht</translation>
    </message>
    <message>
        <source>Audit &amp;trail...</source>
        <translation>&amp;Prüfpfad...</translation>
    </message>
    <message>
        <source>Release batch %1</source>
        <translation>Charge %1 freigeben</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Bedeutung</translation>
    </message>
    <message>
        <source>checked and released</source>
        <translation>geprüft und freigegeben</translation>
    </message>
    <message>
        <source>&amp;Remark</source>
        <translation>&amp;Bemerkung</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Freigeben</translation>
    </message>
    <message>
        <source>Released by %1 at %2.</source>
        <translation>Freigegeben von %1 um %2.</translation>
    </message>
    <message>
        <source> Every log is intact by its record chain.</source>
        <translation> Jedes Protokoll ist laut seiner Prüfkette unverändert.</translation>
    </message>
    <message>
        <source> NOT INTACT: %1.</source>
        <translation> NICHT UNVERÄNDERT: %1.</translation>
    </message>
</context>
<context>
    <name>brimora::TFormGraph</name>
    <message>
        <source>Graph status</source>
        <translation>Grafikstatus</translation>
    </message>
    <message>
        <source>The graph settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Die Grafikeinstellungen wurden nicht gespeichert: „%1“ konnte nicht gelesen werden (%2) und blieb daher unverändert.</translation>
    </message>
    <message>
        <source>The graph settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>Die Grafikeinstellungen konnten nicht nach „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The graph could not be saved to &quot;%1&quot;: %2</source>
        <translation>Die Grafik konnte nicht nach „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Graph status : </source>
        <translation>Grafikstatus : </translation>
    </message>
    <message>
        <source> photo saved.</source>
        <translation> Bild gespeichert.</translation>
    </message>
    <message>
        <source>Graph status : Cleared.</source>
        <translation>Grafikstatus : Geleert.</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Einstellungen an</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Einstellungen aus</translation>
    </message>
</context>
<context>
    <name>brimora::TFormMain</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Select a valid output directory</source>
        <translation>Einen gültigen Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Output directory is not writable</source>
        <translation>In den Ausgabeordner kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Status : CONNECTION ERROR</source>
        <translation>Status : VERBINDUNGSFEHLER</translation>
    </message>
    <message>
        <source>Could not open the port &quot;%1&quot;: %2</source>
        <translation>Die Schnittstelle „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Status : DISCONNECT the device!</source>
        <translation>Status : Gerät TRENNEN!</translation>
    </message>
    <message>
        <source>The settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Die Einstellungen wurden nicht gespeichert: „%1“ konnte nicht gelesen werden (%2) und blieb daher unverändert.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>Die Einstellungen konnten nicht nach „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read: %2
The program starts with the default settings and will not save over it.</source>
        <translation>Die Einstellungsdatei „%1“ konnte nicht gelesen werden: %2
Das Programm startet mit den Standardeinstellungen und überschreibt sie nicht.</translation>
    </message>
    <message>
        <source>Choose the machine&apos;s port</source>
        <translation>Die Schnittstelle der Maschine wählen</translation>
    </message>
    <message numerus="yes">
        <source>%n log rows could not be saved to %1 (%2). Close and lose them?</source>
        <translation>
            <numerusform>%n Protokollzeile konnte nicht nach %1 gespeichert werden (%2). Schließen und sie verlieren?</numerusform>
            <numerusform>%n Protokollzeilen konnten nicht nach %1 gespeichert werden (%2). Schließen und sie verlieren?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fills could not be saved to %1. Close and lose them?</source>
        <translation>
            <numerusform>%n Füllung konnte nicht nach %1 gespeichert werden. Schließen und sie verlieren?</numerusform>
            <numerusform>%n Füllungen konnten nicht nach %1 gespeichert werden. Schließen und sie verlieren?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormMqtt</name>
    <message>
        <source>The machine id must be 1 to 64 letters, digits, &quot;-&quot;, &quot;_&quot; or &quot;.&quot;.</source>
        <translation>Die Maschinen-ID muss aus 1 bis 64 Buchstaben, Ziffern, „-“, „_“ oder „.“ bestehen.</translation>
    </message>
</context>
<context>
    <name>brimora::TFormPlant</name>
    <message>
        <source>Machine</source>
        <translation>Maschine</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Last frame</source>
        <translation>Letzter Frame</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Behälter</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Füllungen</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Last fill</source>
        <translation>Letzte Füllung</translation>
    </message>
    <message>
        <source>Broker %1</source>
        <translation>Broker %1</translation>
    </message>
    <message>
        <source>, topics under %1</source>
        <translation>, Topics unter %1</translation>
    </message>
    <message>
        <source> (connected)</source>
        <translation> (verbunden)</translation>
    </message>
    <message>
        <source> (not connected)</source>
        <translation> (nicht verbunden)</translation>
    </message>
    <message>
        <source>History: %1</source>
        <translation>Verlauf: %1</translation>
    </message>
    <message>
        <source>online</source>
        <translation>online</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>online, no frame for %1 s</source>
        <translation>online, seit %1 s kein Frame</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>vor %1 s</translation>
    </message>
    <message>
        <source>%1 (current)</source>
        <translation>%1 (laufend)</translation>
    </message>
    <message>
        <source>Fills of %1</source>
        <translation>Füllungen von %1</translation>
    </message>
    <message>
        <source>no batch of %1 is known</source>
        <translation>keine Charge von %1 bekannt</translation>
    </message>
    <message>
        <source>no batch %1 of %2 is known</source>
        <translation>keine Charge %1 von %2 bekannt</translation>
    </message>
    <message>
        <source>Export batch</source>
        <translation>Charge exportieren</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The batch was not exported: %1</source>
        <translation>Die Charge wurde nicht exportiert: %1</translation>
    </message>
    <message>
        <source>%1 (%2 missing)</source>
        <translation>%1 (%2 fehlen)</translation>
    </message>
    <message>
        <source>Fills missing: %1, seq %2 (connection %3)</source>
        <translation>Fehlende Füllungen: %1, Nr. %2 (Verbindung %3)</translation>
    </message>
    <message>
        <source>History %1 is in use by another plant view (process %2 on %3): this view stores nothing</source>
        <translation>Verlauf %1 wird von einer anderen Anlagenansicht verwendet (Prozess %2 auf %3): diese Ansicht speichert nichts</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>device lost</source>
        <translation>Gerät verloren</translation>
    </message>
    <message>
        <source>waiting for the device</source>
        <translation>wartet auf das Gerät</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>cut: the text is longer</source>
        <translation>gekürzt: der Text ist länger</translation>
    </message>
    <message>
        <source>the history cannot be read now: %1</source>
        <translation>der Verlauf kann jetzt nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Open machine</source>
        <translation>Maschine öffnen</translation>
    </message>
    <message>
        <source>The batch %1 of %2 cannot be shown: %3</source>
        <translation>Die Charge %1 von %2 kann nicht gezeigt werden: %3</translation>
    </message>
    <message>
        <source>History: %1 (reading)</source>
        <translation>Verlauf: %1 (wird gelesen)</translation>
    </message>
    <message>
        <source>Batch %1 of machine %2, from the plant&apos;s broker and history; as of %3.</source>
        <translation>Charge %1 der Maschine %2, aus Broker und Verlauf des Werks; Stand %3.</translation>
    </message>
    <message>
        <source>%1, connection %2, seq %3</source>
        <translation>%1, Verbindung %2, Nr. %3</translation>
    </message>
    <message>
        <source>%1 + %2 not counted</source>
        <translation>%1 + %2 nicht gezählt</translation>
    </message>
    <message>
        <source> (not connected: %1)</source>
        <translation> (nicht verbunden: %1)</translation>
    </message>
    <message numerus="yes">
        <source>; more than %1 machines: %n messages of the others not shown</source>
        <translation>
            <numerusform>; mehr als %1 Maschinen: %n Meldung der übrigen nicht gezeigt</numerusform>
            <numerusform>; mehr als %1 Maschinen: %n Meldungen der übrigen nicht gezeigt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>History NOT SAVED (%1); %n fills wait in memory</source>
        <translation>
            <numerusform>Verlauf NICHT GESPEICHERT (%1); %n Füllung wartet im Speicher</numerusform>
            <numerusform>Verlauf NICHT GESPEICHERT (%1); %n Füllungen warten im Speicher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n fills came again with other values than those stored (the first kept; the last: %1)</source>
        <translation>
            <numerusform>; %n Füllung kam erneut mit anderen Werten als den gespeicherten (die erste bleibt; zuletzt: %1)</numerusform>
            <numerusform>; %n Füllungen kamen erneut mit anderen Werten als den gespeicherten (die erste bleibt; zuletzt: %1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::Usage</name>
    <message>
        <source>the operator&apos;s window, working in the current folder</source>
        <translation>das Fenster des Bedieners, im aktuellen Ordner</translation>
    </message>
    <message>
        <source>the window working in %1 (made when missing),
as a start from the desktop menu does</source>
        <translation>das Fenster im Ordner %1 (angelegt, wenn er fehlt),
wie beim Start aus dem Desktop-Menü</translation>
    </message>
    <message>
        <source>the logger without a window (--headless --help)</source>
        <translation>der Logger ohne Fenster (--headless --help)</translation>
    </message>
    <message>
        <source>the plant window, every machine on a broker (--plant --help)</source>
        <translation>das Werksfenster, jede Maschine an einem Broker (--plant --help)</translation>
    </message>
    <message>
        <source>the fills of log files as CSV on standard output, the report
on standard error, and with --pdf the printable report</source>
        <translation>die Füllungen von Protokollen als CSV auf der Standardausgabe, den
Bericht auf der Fehlerausgabe, mit --pdf den druckbaren Bericht</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>dieser Text</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>die Version</translation>
    </message>
    <message>
        <source>The window takes the toolkit&apos;s options (-platform NAME, -style NAME, -reverse, ...). A logout, a
shutdown, SIGTERM, SIGINT or SIGQUIT (Ctrl+C, Ctrl+\), or SIGHUP (a closed terminal) ends it as a
close does, without questions.</source>
        <translation>Das Fenster nimmt die Optionen des Toolkits (-platform NAME, -style NAME, -reverse, ...). Eine
Abmeldung, ein Herunterfahren, SIGTERM, SIGINT oder SIGQUIT (Strg+C, Strg+\) oder SIGHUP (ein
geschlossenes Terminal) beenden es wie ein Schließen, ohne Rückfragen.</translation>
    </message>
    <message>
        <source>The plant window: every machine that publishes to the broker, its state and its batch&apos;s verdict.
It only subscribes. Every fill received is kept in an SQLite history, so that the batches
survive a restart.</source>
        <translation>Das Werksfenster: jede Maschine, die an den Broker sendet, ihr Zustand und das Ergebnis ihrer
Charge. Es abonniert nur. Jede empfangene Füllung wird in einem SQLite-Verlauf gehalten, damit die
Chargen einen Neustart überdauern.</translation>
    </message>
    <message>
        <source>the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]</source>
        <translation>der Broker, mqtt://HOST[:PORT] oder mqtts://HOST[:PORT]</translation>
    </message>
    <message>
        <source>log in as USER; the password comes from the environment variable
%1 or from --mqtt-password-file</source>
        <translation>als USER anmelden; das Passwort kommt aus der Umgebungsvariablen
%1 oder aus --mqtt-password-file</translation>
    </message>
    <message>
        <source>a file holding the broker password on its first line</source>
        <translation>eine Datei mit dem Broker-Passwort in ihrer ersten Zeile</translation>
    </message>
    <message>
        <source>trust store for mqtts:// (default: the system&apos;s)</source>
        <translation>Zertifikatsspeicher für mqtts:// (Standard: der des Systems)</translation>
    </message>
    <message>
        <source>the history (default: brimora-plant.sqlite in the working directory)</source>
        <translation>der Verlauf (Standard: brimora-plant.sqlite im Arbeitsordner)</translation>
    </message>
    <message>
        <source>the session the broker keeps for this view (default:
brimora-plant-&lt;host name&gt;)</source>
        <translation>die Sitzung, die der Broker für diese Ansicht hält (Standard:
brimora-plant-&lt;Rechnername&gt;)</translation>
    </message>
    <message>
        <source>read the machines&apos; topics under PREFIX/brimora/..., where a bridge
puts a site&apos;s topics (default: brimora/... as the machines publish)</source>
        <translation>die Topics der Maschinen unter PREFIX/brimora/... lesen, wohin eine Bridge
die Topics eines Standorts legt (Standard: brimora/... wie die Maschinen senden)</translation>
    </message>
    <message>
        <source>de, en, es, fr or it (default: the desktop&apos;s language)</source>
        <translation>de, en, es, fr oder it (Standard: die Sprache des Desktops)</translation>
    </message>
    <message>
        <source>Logs the machine on PORT without a window: CSV log and fills files as the window writes them,
one line per connection event on standard error. Ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT,
saving every row.
Options not given come from Settings.ini in the working directory, when it exists.</source>
        <translation>Protokolliert die Maschine an PORT ohne Fenster: CSV-Protokoll und Fülldateien wie das Fenster,
eine Zeile je Verbindungsereignis auf der Standardfehlerausgabe. Endet bei SIGINT, SIGTERM, SIGHUP
oder SIGQUIT und speichert dabei jede Zeile.
Nicht angegebene Optionen kommen aus Settings.ini im Arbeitsordner, wenn es sie gibt.</translation>
    </message>
    <message>
        <source>serial port (%1)</source>
        <translation>serielle Schnittstelle (%1)</translation>
    </message>
    <message>
        <source>folder of the CSV files (default: the working directory)</source>
        <translation>Ordner der CSV-Dateien (Standard: der Arbeitsordner)</translation>
    </message>
    <message>
        <source>write the log every N rows, %1 to %2 (default %3)</source>
        <translation>das Protokoll alle N Zeilen schreiben, %1 bis %2 (Standard %3)</translation>
    </message>
    <message>
        <source>the machine&apos;s weight unit (default gr)</source>
        <translation>die Gewichtseinheit der Maschine (Standard gr)</translation>
    </message>
    <message>
        <source>wait for the machine when it goes, and log on when it is back</source>
        <translation>auf die Maschine warten, wenn sie weg ist, und weiter protokollieren, wenn sie zurück ist</translation>
    </message>
    <message>
        <source>publish to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
(tcp:// and ssl:// are taken as the same)</source>
        <translation>an den Broker unter mqtt://HOST[:PORT] oder mqtts://HOST[:PORT] senden
(tcp:// und ssl:// gelten als dasselbe)</translation>
    </message>
    <message>
        <source>the machine&apos;s name in the topics brimora/ID/status, frame, fill</source>
        <translation>der Name der Maschine in den Topics brimora/ID/status, frame, fill</translation>
    </message>
    <message>
        <source>log in to the broker as USER; the password comes from the
environment variable %1 or from --mqtt-password-file</source>
        <translation>beim Broker als USER anmelden; das Passwort kommt aus der
Umgebungsvariablen %1 oder aus --mqtt-password-file</translation>
    </message>
    <message>
        <source>where they are kept (default: .mqtt-queue in the output folder)</source>
        <translation>wo sie gehalten werden (Standard: .mqtt-queue im Ausgabeordner)</translation>
    </message>
    <message>
        <source>Exit codes: 0 after a signal, 1 when the program could not go on, 2 for bad arguments.</source>
        <translation>Rückgabewerte: 0 nach einem Signal, 1 wenn das Programm nicht weiterkam, 2 bei falschen Argumenten.</translation>
    </message>
    <message>
        <source>also write the rows that have waited S seconds, 0 for never
(default %1)</source>
        <translation>auch die Zeilen schreiben, die S Sekunden gewartet haben, 0 für nie
(Standard %1)</translation>
    </message>
    <message>
        <source>the batch (lot) its fills belong to; kept over a restart until
another is given (default: the one kept, else one named after
the start)</source>
        <translation>die Charge (das Los) seiner Füllungen; über einen Neustart behalten,
bis eine andere angegeben wird (Standard: die behaltene, sonst eine
nach dem Start benannte)</translation>
    </message>
    <message>
        <source>the article its fills belong to (default: the one kept)</source>
        <translation>der Artikel seiner Füllungen (Standard: der behaltene)</translation>
    </message>
    <message>
        <source>messages kept while the broker is away, oldest dropped first
(default %1)</source>
        <translation>Nachrichten, die gehalten werden, solange der Broker fehlt; die ältesten
fallen zuerst weg (Standard %1)</translation>
    </message>
    <message>
        <source>the windows in de, en, es, fr or it (default: the Language key
of Settings.ini, else the desktop&apos;s language; English when it is
none of these). Files are never translated.</source>
        <translation>die Fenster auf de, en, es, fr oder it (Standard: der Schlüssel Language
in Settings.ini, sonst die Sprache des Desktops; Englisch, wenn es
keine dieser ist). Dateien werden nie übersetzt.</translation>
    </message>
    <message>
        <source>the article&apos;s rules for an inspector&apos;s test, in each fill&apos;s
message (default eu)</source>
        <translation>die Regeln des Artikels für die Prüfung eines Eichbeamten, in der
Meldung jeder Füllung (Standard eu)</translation>
    </message>
    <message>
        <source>the inspector&apos;s kind of test (default non-destructive)</source>
        <translation>die Art der Prüfung (Standard non-destructive, zerstörungsfrei)</translation>
    </message>
    <message>
        <source>the article is labelled in ml: its density at 20 °C</source>
        <translation>der Artikel ist in ml gekennzeichnet: seine Dichte bei 20 °C</translation>
    </message>
    <message>
        <source>the scale&apos;s interval (default the unit&apos;s: 1 g, 0.1 g for dg)</source>
        <translation>die Teilung der Waage (Standard die der Einheit: 1 g, 0,1 g für dg)</translation>
    </message>
    <message>
        <source>whether each log and fills file is as its record chain says,
and where it was first changed (exit 0: all intact)</source>
        <translation>ob jede Protokoll- und Fülldatei so ist, wie ihre Prüfkette sagt,
und wo sie zuerst geändert wurde (Exit 0: alle unverändert)</translation>
    </message>
    <message>
        <source>who runs the batch: said with every fill and in the audit
trail</source>
        <translation>wer die Charge fährt: mit jeder Füllung und im Prüfpfad
genannt</translation>
    </message>
</context>
</TS>
