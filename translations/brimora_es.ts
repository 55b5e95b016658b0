<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>QObject</name>
    <message>
        <source>Close without saving</source>
        <translation>Cerrar sin guardar</translation>
    </message>
    <message>
        <source>Stay open</source>
        <translation>Seguir abierto</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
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
        <translation>Página oficial</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Documentación</translation>
    </message>
    <message>
        <source>Get latest version</source>
        <translation>Última versión</translation>
    </message>
</context>
<context>
    <name>TFormAudit</name>
    <message>
        <source>Audit trail</source>
        <translation>Pista de auditoría</translation>
    </message>
    <message>
        <source>&amp;Day</source>
        <translation>&amp;Día</translation>
    </message>
    <message>
        <source>&amp;Kind</source>
        <translation>&amp;Tipo</translation>
    </message>
    <message>
        <source>Whether the day&apos;s trail is intact</source>
        <translation>Si la pista del día está intacta</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportar...</translation>
    </message>
    <message>
        <source>The events shown, as a CSV file</source>
        <translation>Los eventos mostrados, como archivo CSV</translation>
    </message>
    <message>
        <source>Events of the day</source>
        <translation>Eventos del día</translation>
    </message>
</context>
<context>
    <name>TFormFills</name>
    <message>
        <source>Fills</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lote</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>&amp;Article</source>
        <translation>&amp;Artículo</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Artículo</translation>
    </message>
    <message>
        <source>&amp;New batch</source>
        <translation>&amp;Nuevo lote</translation>
    </message>
    <message>
        <source>&amp;Save report...</source>
        <translation>&amp;Guardar informe...</translation>
    </message>
    <message>
        <source>&amp;Open logs...</source>
        <translation>Abrir &amp;registros...</translation>
    </message>
    <message>
        <source>The report of CSV logs written before; the current batch goes on meanwhile</source>
        <translation>El informe de registros CSV escritos antes; el lote actual sigue mientras tanto</translation>
    </message>
    <message>
        <source>&amp;Current batch</source>
        <translation>Lote a&amp;ctual</translation>
    </message>
    <message>
        <source>Back to the batch being filled now</source>
        <translation>Volver al lote que se está llenando</translation>
    </message>
    <message>
        <source>What the report shows</source>
        <translation>Lo que muestra el informe</translation>
    </message>
    <message>
        <source>Verdict of the batch</source>
        <translation>Veredicto del lote</translation>
    </message>
    <message>
        <source>Targets of the batch</source>
        <translation>Objetivos del lote</translation>
    </message>
    <message>
        <source>Statistics of the fills</source>
        <translation>Estadísticas de los llenados</translation>
    </message>
    <message>
        <source>&amp;Tolerance (+-, weight units)</source>
        <translation>&amp;Tolerancia (+-, unidades de peso)</translation>
    </message>
    <message>
        <source>1 % of the target</source>
        <translation>1 % del objetivo</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerancia</translation>
    </message>
    <message>
        <source>The prepackage check is an indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>La comprobación de preenvasados es una indicación de la báscula de la máquina, no una verificación legal.</translation>
    </message>
    <message>
        <source>Prepackage check</source>
        <translation>Comprobación de preenvasados</translation>
    </message>
    <message>
        <source>Fills of the connection</source>
        <translation>Llenados de la conexión</translation>
    </message>
    <message>
        <source>Deviation of each fill from its target</source>
        <translation>Desviación de cada llenado respecto a su objetivo</translation>
    </message>
    <message>
        <source>As an inspector checks the batch</source>
        <translation>Como un inspector comprueba el lote</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>Nor&amp;mas</translation>
    </message>
    <message>
        <source>Whose reference test an inspector applies to the batch</source>
        <translation>Qué prueba de referencia aplica un inspector al lote</translation>
    </message>
    <message>
        <source>EU (76/211/EEC)</source>
        <translation>UE (76/211/CEE)</translation>
    </message>
    <message>
        <source>UK (SI 2006/659)</source>
        <translation>Reino Unido (SI 2006/659)</translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation>&amp;Inspección</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>no destructivo</translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>destructivo</translation>
    </message>
    <message>
        <source>&amp;Density (g/ml)</source>
        <translation>&amp;Densidad (g/ml)</translation>
    </message>
    <message>
        <source>The article is labelled in ml: its density at 20 °C</source>
        <translation>El artículo se etiqueta en ml: su densidad a 20 °C</translation>
    </message>
    <message>
        <source>by mass</source>
        <translation>por masa</translation>
    </message>
    <message>
        <source>Scale &amp;interval (g)</source>
        <translation>&amp;Escalón (g)</translation>
    </message>
    <message>
        <source>the unit&apos;s</source>
        <translation>la de la unidad</translation>
    </message>
    <message>
        <source>O&amp;perator</source>
        <translation>O&amp;perario</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operario</translation>
    </message>
    <message>
        <source>Who runs the batch: said with every fill and in the audit trail</source>
        <translation>Quién produce el lote: se indica con cada llenado y en la pista de auditoría</translation>
    </message>
    <message>
        <source>A&amp;udit</source>
        <translation>A&amp;uditoría</translation>
    </message>
    <message>
        <source>The batch&apos;s release and the audit trail of what was done at the bench</source>
        <translation>La liberación del lote y la pista de auditoría de lo hecho en el puesto</translation>
    </message>
    <message>
        <source>single sample (UK)</source>
        <translation>muestra única (UK)</translation>
    </message>
</context>
<context>
    <name>TFormGraph</name>
    <message>
        <source>Graph</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Save BMP</source>
        <translation>Guardar BMP</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Ocultar ajustes</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Max number of X records</source>
        <translation>Núm. máx. de registros X</translation>
    </message>
    <message>
        <source>Each point held takes about 11 bytes: at 200 frames a second an hour of points takes about 8 MB. At most 50,000,000 points (about 540 MB).</source>
        <translation>Cada punto guardado ocupa unos 11 bytes: a 200 tramas por segundo una hora de puntos ocupa unos 8 MB. Como máximo 50.000.000 puntos (unos 540 MB).</translation>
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
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Input/Output</source>
        <translation>Entrada/Salida</translation>
    </message>
    <message>
        <source>Interface port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Display font size</source>
        <translation>Tamaño letra pantalla</translation>
    </message>
    <message>
        <source>Use dg instead of gr. </source>
        <translation>Usar dg en vez de gr. </translation>
    </message>
    <message>
        <source>Useful for the peristaltic model. 
You have to restart the datalogger in order to take place this change</source>
        <translation>Útil para el modelo peristáltico.
Reinicie el datalogger para que este cambio tenga efecto</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Ver detalles</translation>
    </message>
    <message>
        <source>MQTT...</source>
        <translation>MQTT...</translation>
    </message>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Broker de planta (MQTT)</translation>
    </message>
    <message>
        <source>Publish every frame and fill to the plant&apos;s MQTT broker.</source>
        <translation>Publicar cada trama y cada llenado en el broker MQTT de la planta.</translation>
    </message>
    <message>
        <source>Reconnect automatically</source>
        <translation>Reconectar solo</translation>
    </message>
    <message>
        <source>When the machine is unplugged or switched off, wait for it and connect again to a new log file.</source>
        <translation>Si la máquina se desenchufa o se apaga, esperarla y volver a conectar con un nuevo archivo de registro.</translation>
    </message>
    <message>
        <source>Log and graph</source>
        <translation>Registro y gráfico</translation>
    </message>
    <message>
        <source>Enable logging</source>
        <translation>Registrar</translation>
    </message>
    <message>
        <source>Output path :</source>
        <translation>Carpeta :</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message>
        <source>Autosave log every</source>
        <translation>Guardar cada</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>filas</translation>
    </message>
    <message>
        <source>Enable graph</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Ver ajustes</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Show Graph</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Marcar</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>The result of every fill, the batch&apos;s statistics and a prepackage check</source>
        <translation>El resultado de cada llenado, las estadísticas del lote y una comprobación de preenvasados</translation>
    </message>
    <message>
        <source>Also save every</source>
        <translation>Guardar también cada</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nunca</translation>
    </message>
    <message>
        <source>Rows that have waited this long are written to the log file whatever their number</source>
        <translation>Las filas que han esperado este tiempo se escriben en el archivo de registro, sea cual sea su número</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>The log table keeps this many rows already written to the log file in view, greyed, above the rows not yet written</source>
        <translation>La tabla del registro mantiene a la vista, en gris, tantas filas ya escritas en el archivo de registro, encima de las filas aún no escritas</translation>
    </message>
    <message>
        <source>Keep the last</source>
        <translation>Ver las últimas</translation>
    </message>
    <message>
        <source>rows in view</source>
        <translation>filas</translation>
    </message>
</context>
<context>
    <name>TFormMqtt</name>
    <message>
        <source>Plant broker (MQTT)</source>
        <translation>Broker de planta (MQTT)</translation>
    </message>
    <message>
        <source>Publish frames and fills to the plant&apos;s MQTT broker</source>
        <translation>Publicar tramas y llenados en el broker MQTT de la planta</translation>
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
        <translation>Id. de máquina</translation>
    </message>
    <message>
        <source>line-1 (topics brimora/line-1/...)</source>
        <translation>line-1 (temas brimora/line-1/...)</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Password file</source>
        <translation>Archivo de contraseña</translation>
    </message>
    <message>
        <source>or the BRIMORA_MQTT_PASSWORD environment variable</source>
        <translation>o la variable de entorno BRIMORA_MQTT_PASSWORD</translation>
    </message>
</context>
<context>
    <name>TFormPlant</name>
    <message>
        <source>Brimora plant</source>
        <translation>Brimora planta</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lote</translation>
    </message>
    <message>
        <source>The selected machine&apos;s batches, the current one first, then the earlier ones kept in the history</source>
        <translation>Los lotes de la máquina elegida, el actual primero, luego los anteriores guardados en el historial</translation>
    </message>
    <message>
        <source>&amp;Open machine</source>
        <translation>&amp;Abrir máquina</translation>
    </message>
    <message>
        <source>The fill report of the batch chosen for the selected machine</source>
        <translation>El informe de llenado del lote elegido para la máquina elegida</translation>
    </message>
    <message>
        <source>&amp;Export batch...</source>
        <translation>&amp;Exportar lote...</translation>
    </message>
    <message>
        <source>The batch chosen for the selected machine as a fills file (CSV)</source>
        <translation>El lote elegido para la máquina elegida como archivo de llenados (CSV)</translation>
    </message>
    <message>
        <source>Machines of the plant</source>
        <translation>Máquinas de la planta</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>machine, state, batch or article</source>
        <translation>máquina, estado, lote o artículo</translation>
    </message>
    <message>
        <source>Only the machines with this text in a column are listed</source>
        <translation>Solo se listan las máquinas con este texto en una columna</translation>
    </message>
    <message>
        <source>&amp;Hide machines offline for more than</source>
        <translation>&amp;Ocultar máquinas desconectadas desde hace más de</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>&amp;Remove machine</source>
        <translation>&amp;Quitar máquina</translation>
    </message>
    <message>
        <source>Takes the selected offline machine off the list (its fills stay in the history; it comes back with its next message)</source>
        <translation>Quita de la lista la máquina desconectada seleccionada (sus llenados quedan en el historial; vuelve con su próximo mensaje)</translation>
    </message>
</context>
<context>
    <name>brimora::BrokerFeed</name>
    <message>
        <source>Not publishing: %1</source>
        <translation>Sin publicar: %1</translation>
    </message>
</context>
<context>
    <name>brimora::ConsoleFace</name>
    <message>
        <source>Status : CONNECTED</source>
        <translation>Estado : CONECTADO</translation>
    </message>
    <message>
        <source>Status : CONNECTED (the machine came back as %1)</source>
        <translation>Estado : CONECTADO (la máquina volvió como %1)</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Status : LOG NOT SAVED (%1)</source>
        <translation>Estado : REGISTRO NO GUARDADO (%1)</translation>
    </message>
    <message>
        <source>Status : FILLS NOT SAVED (%1)</source>
        <translation>Estado : LLENADOS NO GUARDADOS (%1)</translation>
    </message>
    <message>
        <source>Status : CONNECTION LOST</source>
        <translation>Estado : CONEXIÓN PERDIDA</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED</source>
        <translation>Estado : DESCONECTADO</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE</source>
        <translation>Estado : ESPERANDO EL EQUIPO</translation>
    </message>
    <message>
        <source>Status : WAITING FOR THE DEVICE (log saved)</source>
        <translation>Estado : ESPERANDO EL EQUIPO (registro guardado)</translation>
    </message>
    <message>
        <source>Status : DISCONNECTED (log saved)</source>
        <translation>Estado : DESCONECTADO (registro guardado)</translation>
    </message>
    <message>
        <source>Code : </source>
        <translation>Código : </translation>
    </message>
    <message>
        <source> [valid]</source>
        <translation> [válido]</translation>
    </message>
    <message>
        <source> [invalid]</source>
        <translation> [no válido]</translation>
    </message>
    <message>
        <source>The log could not be written to &quot;%1&quot;: %2
The rows stay in the table and are written at the next save.</source>
        <translation>No se pudo escribir el registro en «%1»: %2
Las filas quedan en la tabla y se escriben en el próximo guardado.</translation>
    </message>
    <message>
        <source>The fills could not be written to &quot;%1&quot;: %2
They are kept and written as soon as the disk takes them.</source>
        <translation>No se pudieron escribir los llenados en «%1»: %2
Se conservan y se escriben en cuanto el disco los acepte.</translation>
    </message>
    <message>
        <source>Status : KEY NOT SENT (%1)</source>
        <translation>Estado : TECLA NO ENVIADA (%1)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrumpir</translation>
    </message>
    <message>
        <source>%1, not logging</source>
        <translation>%1, sin registro</translation>
    </message>
    <message>
        <source>%1, logging to %2</source>
        <translation>%1, registrando en %2</translation>
    </message>
    <message numerus="yes">
        <source>Code : %n bytes without a line end dropped</source>
        <translation>
            <numerusform>Código : %n byte sin fin de línea descartado</numerusform>
            <numerusform>Código : %n bytes sin fin de línea descartados</numerusform>
        </translation>
    </message>
    <message>
        <source>Status : AUDIT TRAIL NOT SAVED (%1)</source>
        <translation>Estado : PISTA DE AUDITORÍA NO GUARDADA (%1)</translation>
    </message>
</context>
<context>
    <name>brimora::FillsReport</name>
    <message>
        <source>weight units</source>
        <translation>unidades de peso</translation>
    </message>
    <message>
        <source>FAILS: target %1</source>
        <translation>NO CUMPLE: objetivo %1</translation>
    </message>
    <message>
        <source>PASSES</source>
        <translation>CUMPLE</translation>
    </message>
    <message>
        <source>ALL TARGETS PASS</source>
        <translation>TODOS LOS OBJETIVOS CUMPLEN</translation>
    </message>
    <message>
        <source>No verdict yet</source>
        <translation>Aún sin veredicto</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Llenado</translation>
    </message>
    <message>
        <source>Deviation (%1)</source>
        <translation>Desviación (%1)</translation>
    </message>
    <message>
        <source>Aborted or interrupted</source>
        <translation>Sin completar</translation>
    </message>
    <message>
        <source>Tolerance band</source>
        <translation>Banda de tolerancia</translation>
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
        <translation>Informe de llenado</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 no se puede escribir</translation>
    </message>
    <message>
        <source>Batch: %1</source>
        <translation>Lote: %1</translation>
    </message>
    <message>
        <source>Article: %1</source>
        <translation>Artículo: %1</translation>
    </message>
    <message>
        <source>Machine: %1</source>
        <translation>Máquina: %1</translation>
    </message>
    <message>
        <source>Period: %1 to %2</source>
        <translation>Período: de %1 a %2</translation>
    </message>
    <message>
        <source>Report made: %1 by Brimora Data logger %2</source>
        <translation>Informe generado: %1 con Brimora Data logger %2</translation>
    </message>
    <message>
        <source>Per target</source>
        <translation>Por objetivo</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Objetivo</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Llenados</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>No contado</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>DE</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mín</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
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
        <translation>Veredicto</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrumpido</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>incompleto</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Hora de fin</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Envase</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Final net</source>
        <translation>Neto final</translation>
    </message>
    <message>
        <source>Deviation</source>
        <translation>Desviación</translation>
    </message>
    <message>
        <source>An indication from the machine&apos;s own scale, not a legal verification.</source>
        <translation>Una indicación de la báscula de la máquina, no una verificación legal.</translation>
    </message>
    <message>
        <source>Checked and released</source>
        <translation>Comprobado y liberado</translation>
    </message>
    <message>
        <source>Checked by</source>
        <translation>Comprobado por</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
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
        <translation>Informe de llenado, lote %1, generado %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>%1 could not be completed</source>
        <translation>%1 no se pudo completar</translation>
    </message>
    <message>
        <source>Fills: %1 (%2 aborted, %3 interrupted, not counted)</source>
        <translation>Llenados: %1 (interrumpidos: %2, incompletos: %3, no contados)</translation>
    </message>
    <message>
        <source>no counted fills</source>
        <translation>ningún llenado contado</translation>
    </message>
    <message>
        <source>not checked (unit not known)</source>
        <translation>no comprobado (unidad desconocida)</translation>
    </message>
    <message>
        <source>not checked (target outside 5 g to 10 kg)</source>
        <translation>no comprobado (objetivo fuera de 5 g a 10 kg)</translation>
    </message>
    <message>
        <source>mean below nominal</source>
        <translation>media bajo el nominal</translation>
    </message>
    <message>
        <source>%1 below nominal - TNE (none allowed with fewer than 40)</source>
        <translation>%1 bajo nominal - TNE (ninguno permitido con menos de 40)</translation>
    </message>
    <message>
        <source>more than 2.5 % below nominal - TNE (%1)</source>
        <translation>más del 2,5 % bajo nominal - TNE (%1)</translation>
    </message>
    <message>
        <source>%1 below nominal - 2 TNE</source>
        <translation>%1 bajo nominal - 2 TNE</translation>
    </message>
    <message>
        <source>passes</source>
        <translation>cumple</translation>
    </message>
    <message>
        <source>fails: %1</source>
        <translation>no cumple: %1</translation>
    </message>
    <message>
        <source>(unit unknown)</source>
        <translation>(unidad desconocida)</translation>
    </message>
    <message>
        <source>Target %1 %2</source>
        <translation>Objetivo %1 %2</translation>
    </message>
    <message>
        <source> (%1 g)</source>
        <translation> (%1 g)</translation>
    </message>
    <message>
        <source>, mean %1 %2, SD %3, min %4, max %5</source>
        <translation>, media %1 %2, DE %3, mín %4, máx %5</translation>
    </message>
    <message>
        <source>; TNE %1 g, mean %2 g, %3 of %4 below nominal - TNE, %5 below nominal - 2 TNE, Cpk %6</source>
        <translation>; TNE %1 g, media %2 g, %3 de %4 bajo nominal - TNE, %5 bajo nominal - 2 TNE, Cpk %6</translation>
    </message>
    <message>
        <source> (fewer than 40 fills: none may be below nominal - TNE)</source>
        <translation> (menos de 40 llenados: ninguno puede estar bajo nominal - TNE)</translation>
    </message>
    <message>
        <source>logs %1</source>
        <translation>registros %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> y %1 más</translation>
    </message>
    <message numerus="yes">
        <source>: %n fills (%1 aborted, %2 interrupted)</source>
        <translation>
            <numerusform>: %n llenado (interrumpidos: %1, incompletos: %2)</numerusform>
            <numerusform>: %n llenados (interrumpidos: %1, incompletos: %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>destructive</source>
        <translation>destructivo</translation>
    </message>
    <message>
        <source>non-destructive</source>
        <translation>no destructivo</translation>
    </message>
    <message>
        <source>UK, SI 2006/659</source>
        <translation>Reino Unido, SI 2006/659</translation>
    </message>
    <message>
        <source>EU, 76/211/EEC</source>
        <translation>UE, 76/211/CEE</translation>
    </message>
    <message>
        <source>every fill checked (fewer than 100)</source>
        <translation>se comprueba cada llenado (menos de 100)</translation>
    </message>
    <message>
        <source>a sample of %1</source>
        <translation>una muestra de %1</translation>
    </message>
    <message>
        <source>a sample of %1, then %2 in all</source>
        <translation>una muestra de %1, luego %2 en total</translation>
    </message>
    <message>
        <source>Inspection of target %1 %2 (%3, %4): %5</source>
        <translation>Inspección del objetivo %1 %2 (%3, %4): %5</translation>
    </message>
    <message>
        <source>; by volume, density %1 g/ml at 20 °C, nominal %2 ml</source>
        <translation>; por volumen, densidad %1 g/ml a 20 °C, nominal %2 ml</translation>
    </message>
    <message>
        <source>; accepted</source>
        <translation>; aceptado</translation>
    </message>
    <message>
        <source>; rejected</source>
        <translation>; rechazado</translation>
    </message>
    <message>
        <source>; an inspection rejects the batch %1 of the time (count check %2)</source>
        <translation>; una inspección rechaza el lote el %1 de las veces (control por recuento %2)</translation>
    </message>
    <message>
        <source>; the batch meets the inspector&apos;s criteria</source>
        <translation>; el lote cumple los criterios del inspector</translation>
    </message>
    <message>
        <source>; the batch fails the inspector&apos;s criteria</source>
        <translation>; el lote no cumple los criterios del inspector</translation>
    </message>
    <message>
        <source>; scale fit (interval %1 %3, TNE/5 %2 %3)</source>
        <translation>; báscula apta (escalón %1 %3, TNE/5 %2 %3)</translation>
    </message>
    <message>
        <source>; the machine&apos;s scale cannot serve as the instrument for this nominal (interval %1 %3, TNE/5 %2 %3): an indication only</source>
        <translation>; la báscula de la máquina no puede servir de instrumento para este nominal (escalón %1 %3, TNE/5 %2 %3): solo una indicación</translation>
    </message>
    <message>
        <source>Container %1, %2, target %3 %4: %5 %6, short by %7 %6%8</source>
        <translation>Envase %1, %2, objetivo %3 %4: %5 %6, faltan %7 %6%8</translation>
    </message>
    <message>
        <source> (below nominal - 2 TNE)</source>
        <translation> (bajo nominal - 2 TNE)</translation>
    </message>
    <message>
        <source> (below nominal - TNE)</source>
        <translation> (bajo nominal - TNE)</translation>
    </message>
    <message>
        <source>More than 10,000 fills: a batch checked other than at the end of the line is at most 10,000 packages.</source>
        <translation>Más de 10.000 llenados: un lote no comprobado al final de la línea tiene como máximo 10.000 envases.</translation>
    </message>
    <message numerus="yes">
        <source>%n fills to pull (no package more than 2 TNE short may bear the e-mark)</source>
        <translation>
            <numerusform>%n llenado que retirar (ningún envase con más de 2 TNE de menos puede llevar la marca e)</numerusform>
            <numerusform>%n llenados que retirar (ningún envase con más de 2 TNE de menos puede llevar la marca e)</numerusform>
        </translation>
    </message>
    <message>
        <source>As an inspector checks it</source>
        <translation>Como lo comprueba un inspector</translation>
    </message>
    <message>
        <source>Annex: fills to pull</source>
        <translation>Anexo: llenados que retirar</translation>
    </message>
    <message>
        <source>NOT INTACT: %1 of %2 logs are not as they were written, or cannot be shown to be (see &quot;Made from&quot;)</source>
        <translation>NO INTACTO: %1 de %2 registros no están como se escribieron, o no puede mostrarse (véase «Hecho a partir de»)</translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation>Operario: %1</translation>
    </message>
    <message>
        <source>Made from</source>
        <translation>Hecho a partir de</translation>
    </message>
    <message>
        <source>Recorded: checked and released by %1 at %2</source>
        <translation>Registrado: revisado y liberado por %1 el %2</translation>
    </message>
    <message>
        <source>non-destructive, single sample</source>
        <translation>no destructivo, muestra única</translation>
    </message>
</context>
<context>
    <name>brimora::FillsTableModel</name>
    <message>
        <source>END TIME</source>
        <translation>HORA DE FIN</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>N.º DE ENVASE</translation>
    </message>
    <message>
        <source>KIND</source>
        <translation>TIPO</translation>
    </message>
    <message>
        <source>TARGET</source>
        <translation>OBJETIVO</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DURACIÓN</translation>
    </message>
    <message>
        <source>NET AT STOP</source>
        <translation>NETO AL PARAR</translation>
    </message>
    <message>
        <source>FINAL NET</source>
        <translation>NETO FINAL</translation>
    </message>
    <message>
        <source>DEVIATION</source>
        <translation>DESVIACIÓN</translation>
    </message>
    <message>
        <source>ABORTED</source>
        <translation>INTERRUMPIDO</translation>
    </message>
    <message>
        <source>INTERRUPTED</source>
        <translation>INCOMPLETO</translation>
    </message>
    <message>
        <source>BATCH</source>
        <translation>LOTE</translation>
    </message>
    <message>
        <source>ARTICLE</source>
        <translation>ARTÍCULO</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrumpido</translation>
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
        <translation>HORA</translation>
    </message>
    <message>
        <source>CONTAINER NUMBER</source>
        <translation>N.º DE ENVASE</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>PESO</translation>
    </message>
    <message>
        <source>WEIGHT TARED</source>
        <translation>PESO TARADO</translation>
    </message>
    <message>
        <source>TARE</source>
        <translation>TARA</translation>
    </message>
    <message>
        <source>WEIGHT LIMIT</source>
        <translation>PESO LÍMITE</translation>
    </message>
    <message>
        <source>ACTION</source>
        <translation>ACCIÓN</translation>
    </message>
    <message>
        <source>FILL STATUS</source>
        <translation>ESTADO LLEN.</translation>
    </message>
    <message>
        <source>DURATION</source>
        <translation>DURACIÓN</translation>
    </message>
    <message>
        <source>HOLD</source>
        <translation>MARCA</translation>
    </message>
</context>
<context>
    <name>brimora::SettingsPanel</name>
    <message>
        <source>Show settings</source>
        <translation>Ver ajustes</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Ocultar ajustes</translation>
    </message>
    <message>
        <source>Select Ouput Directory</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
</context>
<context>
    <name>brimora::TFormAbout</name>
    <message>
        <source>A data logger &amp; computer pilot utility for Brimora</source>
        <translation>Un registrador de datos &amp; utilidad de control por PC para Brimora</translation>
    </message>
    <message>
        <source>For more informations visit : </source>
        <translation>Para más información, visite : </translation>
    </message>
    <message>
        <source>Special thanks to : </source>
        <translation>Agradecimientos especiales a : </translation>
    </message>
</context>
<context>
    <name>brimora::TFormAudit</name>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detalle</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Valor anterior</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Valor nuevo</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Máquina</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message numerus="yes">
        <source>Intact by its record chain (%n saves).</source>
        <translation>
            <numerusform>Intacto según su cadena de control (%n guardado).</numerusform>
            <numerusform>Intacto según su cadena de control (%n guardados).</numerusform>
        </translation>
    </message>
    <message>
        <source>NOT INTACT: %1</source>
        <translation>NO INTACTO: %1</translation>
    </message>
    <message>
        <source>No audit trail in %1 yet.</source>
        <translation>Aún no hay pista de auditoría en %1.</translation>
    </message>
    <message>
        <source>Every kind</source>
        <translation>Todos los tipos</translation>
    </message>
    <message>
        <source>Export the audit trail</source>
        <translation>Exportar la pista de auditoría</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>The audit trail could not be exported to %1: %2</source>
        <translation>La pista de auditoría no pudo exportarse a %1: %2</translation>
    </message>
</context>
<context>
    <name>brimora::TFormFills</name>
    <message>
        <source>Target</source>
        <translation>Objetivo</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Llenados</translation>
    </message>
    <message>
        <source>Not counted</source>
        <translation>No contado</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>DE</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Mín</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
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
        <translation>Veredicto</translation>
    </message>
    <message>
        <source>The target and the machine&apos;s unit</source>
        <translation>El objetivo y la unidad de la máquina</translation>
    </message>
    <message>
        <source>Fills counted</source>
        <translation>Llenados contados</translation>
    </message>
    <message>
        <source>Fills aborted or interrupted, not counted</source>
        <translation>Llenados interrumpidos o incompletos, no contados</translation>
    </message>
    <message>
        <source>Mean final net weight, in the unit</source>
        <translation>Peso neto final medio, en la unidad</translation>
    </message>
    <message>
        <source>Standard deviation of the final net weights</source>
        <translation>Desviación estándar de los pesos netos finales</translation>
    </message>
    <message>
        <source>Smallest final net weight</source>
        <translation>Menor peso neto final</translation>
    </message>
    <message>
        <source>Largest final net weight</source>
        <translation>Mayor peso neto final</translation>
    </message>
    <message>
        <source>Tolerable negative error of the target</source>
        <translation>Error negativo tolerable del objetivo</translation>
    </message>
    <message>
        <source>Fills below nominal - TNE</source>
        <translation>Llenados bajo nominal - TNE</translation>
    </message>
    <message>
        <source>Fills below nominal - 2 TNE</source>
        <translation>Llenados bajo nominal - 2 TNE</translation>
    </message>
    <message>
        <source>Capability: (mean - (nominal - TNE)) / 3 SD</source>
        <translation>Capacidad: (media - (nominal - TNE)) / 3 DE</translation>
    </message>
    <message>
        <source>The prepackage check&apos;s verdict</source>
        <translation>El veredicto de la comprobación de preenvasados</translation>
    </message>
    <message>
        <source>Open logs</source>
        <translation>Abrir registros</translation>
    </message>
    <message>
        <source>CSV logs (*.csv);;All files (*)</source>
        <translation>Registros CSV (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Leyendo %1...</translation>
    </message>
    <message>
        <source>Report of %1 (%2); the current batch goes on meanwhile.</source>
        <translation>Informe de %1 (%2); el lote actual sigue mientras tanto.</translation>
    </message>
    <message>
        <source>The logs could not be read: %1</source>
        <translation>No se pudieron leer los registros: %1</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was not saved: %1</source>
        <translation>El informe no se guardó: %1</translation>
    </message>
    <message>
        <source>
Period: %1 to %2</source>
        <translation>
Período: de %1 a %2</translation>
    </message>
    <message>
        <source>
Mean deviation from the target: %1   Within tolerance: %2 %</source>
        <translation>
Desviación media respecto al objetivo: %1   Dentro de tolerancia: %2 %</translation>
    </message>
    <message>
        <source>Prepackage check: no fills with a target between 5 g and 10 kg.</source>
        <translation>Comprobación de preenvasados: ningún llenado con un objetivo entre 5 g y 10 kg.</translation>
    </message>
    <message numerus="yes">
        <source> %n lines of the logs not used (see the tooltip).</source>
        <translation>
            <numerusform> %n línea de los registros sin usar (vea la información emergente).</numerusform>
            <numerusform> %n líneas de los registros sin usar (vea la información emergente).</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Release...</source>
        <translation>&amp;Liberar...</translation>
    </message>
    <message>
        <source>Record that the batch was checked and released: in the audit trail and on the report</source>
        <translation>Registrar que el lote fue revisado y liberado: en la pista de auditoría y en el informe</translation>
    </message>
    <message>
        <source>Audit &amp;trail...</source>
        <translation>&amp;Pista de auditoría...</translation>
    </message>
    <message>
        <source>Release batch %1</source>
        <translation>Liberar el lote %1</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nombre</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Significado</translation>
    </message>
    <message>
        <source>checked and released</source>
        <translation>revisado y liberado</translation>
    </message>
    <message>
        <source>&amp;Remark</source>
        <translation>&amp;Observación</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Liberar</translation>
    </message>
    <message>
        <source>Released by %1 at %2.</source>
        <translation>Liberado por %1 el %2.</translation>
    </message>
    <message>
        <source> Every log is intact by its record chain.</source>
        <translation> Cada registro está intacto según su cadena de control.</translation>
    </message>
    <message>
        <source> NOT INTACT: %1.</source>
        <translation> NO INTACTO: %1.</translation>
    </message>
</context>
<context>
    <name>brimora::TFormGraph</name>
    <message>
        <source>Graph status</source>
        <translation>Estado del gráfico</translation>
    </message>
    <message>
        <source>The graph settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Los ajustes del gráfico no se guardaron: no se pudo leer «%1» (%2), así que se dejó como estaba.</translation>
    </message>
    <message>
        <source>The graph settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>No se pudieron guardar los ajustes del gráfico en «%1»: %2</translation>
    </message>
    <message>
        <source>The graph could not be saved to &quot;%1&quot;: %2</source>
        <translation>No se pudo guardar el gráfico en «%1»: %2</translation>
    </message>
    <message>
        <source>Graph status : </source>
        <translation>Estado del gráfico : </translation>
    </message>
    <message>
        <source> photo saved.</source>
        <translation> imagen guardada.</translation>
    </message>
    <message>
        <source>Graph status : Cleared.</source>
        <translation>Estado del gráfico : Borrado.</translation>
    </message>
    <message>
        <source>Show settings</source>
        <translation>Ver ajustes</translation>
    </message>
    <message>
        <source>Hide settings</source>
        <translation>Ocultar ajustes</translation>
    </message>
</context>
<context>
    <name>brimora::TFormMain</name>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Select a valid output directory</source>
        <translation>Elija una carpeta de salida válida</translation>
    </message>
    <message>
        <source>Output directory is not writable</source>
        <translation>No se puede escribir en la carpeta de salida</translation>
    </message>
    <message>
        <source>Status : CONNECTION ERROR</source>
        <translation>Estado : ERROR DE CONEXIÓN</translation>
    </message>
    <message>
        <source>Could not open the port &quot;%1&quot;: %2</source>
        <translation>No se pudo abrir el puerto «%1»: %2</translation>
    </message>
    <message>
        <source>Status : DISCONNECT the device!</source>
        <translation>Estado : ¡DESCONECTE el equipo!</translation>
    </message>
    <message>
        <source>The settings were not saved: &quot;%1&quot; could not be read (%2), so it was left as it is.</source>
        <translation>Los ajustes no se guardaron: no se pudo leer «%1» (%2), así que se dejó como estaba.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: %2</source>
        <translation>No se pudieron guardar los ajustes en «%1»: %2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read: %2
The program starts with the default settings and will not save over it.</source>
        <translation>No se pudo leer el archivo de ajustes «%1»: %2
El programa arranca con los ajustes por defecto y no lo sobrescribirá.</translation>
    </message>
    <message>
        <source>Choose the machine&apos;s port</source>
        <translation>Elija el puerto de la máquina</translation>
    </message>
    <message numerus="yes">
        <source>%n log rows could not be saved to %1 (%2). Close and lose them?</source>
        <translation>
            <numerusform>%n fila del registro no se pudo guardar en %1 (%2). ¿Cerrar y perderla?</numerusform>
            <numerusform>%n filas del registro no se pudieron guardar en %1 (%2). ¿Cerrar y perderlas?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fills could not be saved to %1. Close and lose them?</source>
        <translation>
            <numerusform>%n llenado no se pudo guardar en %1. ¿Cerrar y perderlo?</numerusform>
            <numerusform>%n llenados no se pudieron guardar en %1. ¿Cerrar y perderlos?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormMqtt</name>
    <message>
        <source>The machine id must be 1 to 64 letters, digits, &quot;-&quot;, &quot;_&quot; or &quot;.&quot;.</source>
        <translation>El id. de máquina debe tener de 1 a 64 letras, dígitos, «-», «_» o «.».</translation>
    </message>
</context>
<context>
    <name>brimora::TFormPlant</name>
    <message>
        <source>Machine</source>
        <translation>Máquina</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Last frame</source>
        <translation>Última trama</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Envases</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Artículo</translation>
    </message>
    <message>
        <source>Fills</source>
        <translation>Llenados</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Veredicto</translation>
    </message>
    <message>
        <source>Last fill</source>
        <translation>Último llenado</translation>
    </message>
    <message>
        <source>Broker %1</source>
        <translation>Broker %1</translation>
    </message>
    <message>
        <source>, topics under %1</source>
        <translation>, temas bajo %1</translation>
    </message>
    <message>
        <source> (connected)</source>
        <translation> (conectado)</translation>
    </message>
    <message>
        <source> (not connected)</source>
        <translation> (no conectado)</translation>
    </message>
    <message>
        <source>History: %1</source>
        <translation>Historial: %1</translation>
    </message>
    <message>
        <source>online</source>
        <translation>en línea</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>desconectada</translation>
    </message>
    <message>
        <source>online, no frame for %1 s</source>
        <translation>en línea, sin trama desde hace %1 s</translation>
    </message>
    <message>
        <source>now</source>
        <translation>ahora</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>hace %1 s</translation>
    </message>
    <message>
        <source>%1 (current)</source>
        <translation>%1 (actual)</translation>
    </message>
    <message>
        <source>Fills of %1</source>
        <translation>Llenados de %1</translation>
    </message>
    <message>
        <source>no batch of %1 is known</source>
        <translation>no se conoce ningún lote de %1</translation>
    </message>
    <message>
        <source>no batch %1 of %2 is known</source>
        <translation>no se conoce el lote %1 de %2</translation>
    </message>
    <message>
        <source>Export batch</source>
        <translation>Exportar lote</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The batch was not exported: %1</source>
        <translation>El lote no se exportó: %1</translation>
    </message>
    <message>
        <source>%1 (%2 missing)</source>
        <translation>%1 (faltan %2)</translation>
    </message>
    <message>
        <source>Fills missing: %1, seq %2 (connection %3)</source>
        <translation>Llenados que faltan: %1, n.º %2 (conexión %3)</translation>
    </message>
    <message>
        <source>History %1 is in use by another plant view (process %2 on %3): this view stores nothing</source>
        <translation>El historial %1 lo usa otra vista de la planta (proceso %2 en %3): esta vista no guarda nada</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <source>device lost</source>
        <translation>dispositivo perdido</translation>
    </message>
    <message>
        <source>waiting for the device</source>
        <translation>esperando al dispositivo</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>desconectada del puerto</translation>
    </message>
    <message>
        <source>cut: the text is longer</source>
        <translation>cortado: el texto es más largo</translation>
    </message>
    <message>
        <source>the history cannot be read now: %1</source>
        <translation>el historial no se puede leer ahora: %1</translation>
    </message>
    <message>
        <source>Open machine</source>
        <translation>Abrir máquina</translation>
    </message>
    <message>
        <source>The batch %1 of %2 cannot be shown: %3</source>
        <translation>El lote %1 de %2 no se puede mostrar: %3</translation>
    </message>
    <message>
        <source>History: %1 (reading)</source>
        <translation>Historial: %1 (leyendo)</translation>
    </message>
    <message>
        <source>Batch %1 of machine %2, from the plant&apos;s broker and history; as of %3.</source>
        <translation>Lote %1 de la máquina %2, del broker y el historial de la planta; a fecha de %3.</translation>
    </message>
    <message>
        <source>%1, connection %2, seq %3</source>
        <translation>%1, conexión %2, n.º %3</translation>
    </message>
    <message>
        <source>%1 + %2 not counted</source>
        <translation>%1 + %2 no contados</translation>
    </message>
    <message>
        <source> (not connected: %1)</source>
        <translation> (no conectado: %1)</translation>
    </message>
    <message numerus="yes">
        <source>; more than %1 machines: %n messages of the others not shown</source>
        <translation>
            <numerusform>; más de %1 máquinas: %n mensaje de las demás no se muestra</numerusform>
            <numerusform>; más de %1 máquinas: %n mensajes de las demás no se muestran</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>History NOT SAVED (%1); %n fills wait in memory</source>
        <translation>
            <numerusform>Historial NO GUARDADO (%1); %n llenado espera en memoria</numerusform>
            <numerusform>Historial NO GUARDADO (%1); %n llenados esperan en memoria</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n fills came again with other values than those stored (the first kept; the last: %1)</source>
        <translation>
            <numerusform>; %n llenado llegó de nuevo con otros valores que los guardados (se conserva el primero; el último: %1)</numerusform>
            <numerusform>; %n llenados llegaron de nuevo con otros valores que los guardados (se conserva el primero; el último: %1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::Usage</name>
    <message>
        <source>the operator&apos;s window, working in the current folder</source>
        <translation>la ventana del operador, en la carpeta actual</translation>
    </message>
    <message>
        <source>the window working in %1 (made when missing),
as a start from the desktop menu does</source>
        <translation>la ventana en %1 (creada si falta),
como al iniciarla desde el menú del escritorio</translation>
    </message>
    <message>
        <source>the logger without a window (--headless --help)</source>
        <translation>el registrador sin ventana (--headless --help)</translation>
    </message>
    <message>
        <source>the plant window, every machine on a broker (--plant --help)</source>
        <translation>la ventana de planta, cada máquina de un broker (--plant --help)</translation>
    </message>
    <message>
        <source>the fills of log files as CSV on standard output, the report
on standard error, and with --pdf the printable report</source>
        <translation>los llenados de los registros como CSV en la salida estándar, el
informe en la salida de error y, con --pdf, el informe imprimible</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>este texto</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>la versión</translation>
    </message>
    <message>
        <source>The window takes the toolkit&apos;s options (-platform NAME, -style NAME, -reverse, ...). A logout, a
shutdown, SIGTERM, SIGINT or SIGQUIT (Ctrl+C, Ctrl+\), or SIGHUP (a closed terminal) ends it as a
close does, without questions.</source>
        <translation>La ventana acepta las opciones del toolkit (-platform NAME, -style NAME, -reverse, ...). Un
cierre de sesión, un apagado, SIGTERM, SIGINT o SIGQUIT (Ctrl+C, Ctrl+\) o SIGHUP (un terminal
cerrado) la terminan como un cierre, sin preguntas.</translation>
    </message>
    <message>
        <source>The plant window: every machine that publishes to the broker, its state and its batch&apos;s verdict.
It only subscribes. Every fill received is kept in an SQLite history, so that the batches
survive a restart.</source>
        <translation>La ventana de planta: cada máquina que publica en el broker, su estado y el veredicto de su
lote. Solo se suscribe. Cada llenado recibido se guarda en un historial SQLite, para que los
lotes sobrevivan a un reinicio.</translation>
    </message>
    <message>
        <source>the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]</source>
        <translation>el broker, mqtt://HOST[:PORT] o mqtts://HOST[:PORT]</translation>
    </message>
    <message>
        <source>log in as USER; the password comes from the environment variable
%1 or from --mqtt-password-file</source>
        <translation>iniciar sesión como USER; la contraseña viene de la variable de entorno
%1 o de --mqtt-password-file</translation>
    </message>
    <message>
        <source>a file holding the broker password on its first line</source>
        <translation>un archivo con la contraseña del broker en su primera línea</translation>
    </message>
    <message>
        <source>trust store for mqtts:// (default: the system&apos;s)</source>
        <translation>almacén de confianza para mqtts:// (por defecto: el del sistema)</translation>
    </message>
    <message>
        <source>the history (default: brimora-plant.sqlite in the working directory)</source>
        <translation>el historial (por defecto: brimora-plant.sqlite en la carpeta de trabajo)</translation>
    </message>
    <message>
        <source>the session the broker keeps for this view (default:
brimora-plant-&lt;host name&gt;)</source>
        <translation>la sesión que el broker guarda para esta vista (por defecto:
brimora-plant-&lt;nombre de equipo&gt;)</translation>
    </message>
    <message>
        <source>read the machines&apos; topics under PREFIX/brimora/..., where a bridge
puts a site&apos;s topics (default: brimora/... as the machines publish)</source>
        <translation>leer los temas de las máquinas bajo PREFIX/brimora/..., donde un puente
pone los temas de un sitio (por defecto: brimora/... como publican las máquinas)</translation>
    </message>
    <message>
        <source>de, en, es, fr or it (default: the desktop&apos;s language)</source>
        <translation>de, en, es, fr o it (por defecto: el idioma del escritorio)</translation>
    </message>
    <message>
        <source>Logs the machine on PORT without a window: CSV log and fills files as the window writes them,
one line per connection event on standard error. Ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT,
saving every row.
Options not given come from Settings.ini in the working directory, when it exists.</source>
        <translation>Registra la máquina en PORT sin ventana: registro CSV y archivos de llenados como la ventana,
una línea por evento de conexión en la salida de error. Termina con SIGINT, SIGTERM, SIGHUP o
SIGQUIT guardando cada fila.
Las opciones no dadas vienen de Settings.ini en la carpeta de trabajo, si existe.</translation>
    </message>
    <message>
        <source>serial port (%1)</source>
        <translation>puerto serie (%1)</translation>
    </message>
    <message>
        <source>folder of the CSV files (default: the working directory)</source>
        <translation>carpeta de los archivos CSV (por defecto: la carpeta de trabajo)</translation>
    </message>
    <message>
        <source>write the log every N rows, %1 to %2 (default %3)</source>
        <translation>escribir el registro cada N filas, %1 a %2 (por defecto %3)</translation>
    </message>
    <message>
        <source>the machine&apos;s weight unit (default gr)</source>
        <translation>la unidad de peso de la máquina (por defecto gr)</translation>
    </message>
    <message>
        <source>wait for the machine when it goes, and log on when it is back</source>
        <translation>esperar a la máquina cuando se va y seguir registrando cuando vuelve</translation>
    </message>
    <message>
        <source>publish to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
(tcp:// and ssl:// are taken as the same)</source>
        <translation>publicar en el broker en mqtt://HOST[:PORT] o mqtts://HOST[:PORT]
(tcp:// y ssl:// se toman como lo mismo)</translation>
    </message>
    <message>
        <source>the machine&apos;s name in the topics brimora/ID/status, frame, fill</source>
        <translation>el nombre de la máquina en los temas brimora/ID/status, frame, fill</translation>
    </message>
    <message>
        <source>log in to the broker as USER; the password comes from the
environment variable %1 or from --mqtt-password-file</source>
        <translation>iniciar sesión en el broker como USER; la contraseña viene de la
variable de entorno %1 o de --mqtt-password-file</translation>
    </message>
    <message>
        <source>where they are kept (default: .mqtt-queue in the output folder)</source>
        <translation>dónde se guardan (por defecto: .mqtt-queue en la carpeta de salida)</translation>
    </message>
    <message>
        <source>Exit codes: 0 after a signal, 1 when the program could not go on, 2 for bad arguments.</source>
        <translation>Códigos de salida: 0 tras una señal, 1 si el programa no pudo seguir, 2 por argumentos erróneos.</translation>
    </message>
    <message>
        <source>also write the rows that have waited S seconds, 0 for never
(default %1)</source>
        <translation>escribir también las filas que han esperado S segundos, 0 para nunca
(por defecto %1)</translation>
    </message>
    <message>
        <source>the batch (lot) its fills belong to; kept over a restart until
another is given (default: the one kept, else one named after
the start)</source>
        <translation>el lote de sus llenados; se conserva tras un reinicio hasta que
se indique otro (por defecto: el conservado, si no uno con el nombre
del arranque)</translation>
    </message>
    <message>
        <source>the article its fills belong to (default: the one kept)</source>
        <translation>el artículo de sus llenados (por defecto: el conservado)</translation>
    </message>
    <message>
        <source>messages kept while the broker is away, oldest dropped first
(default %1)</source>
        <translation>mensajes guardados mientras falta el broker, primero se descartan los
más antiguos (por defecto %1)</translation>
    </message>
    <message>
        <source>the windows in de, en, es, fr or it (default: the Language key
of Settings.ini, else the desktop&apos;s language; English when it is
none of these). Files are never translated.</source>
        <translation>las ventanas en de, en, es, fr o it (por defecto: la clave Language
de Settings.ini y, si no, el idioma del escritorio; inglés si no es
ninguno de estos). Los archivos nunca se traducen.</translation>
    </message>
    <message>
        <source>the article&apos;s rules for an inspector&apos;s test, in each fill&apos;s
message (default eu)</source>
        <translation>las reglas del artículo para la inspección, en el mensaje de
cada llenado (por defecto eu)</translation>
    </message>
    <message>
        <source>the inspector&apos;s kind of test (default non-destructive)</source>
        <translation>el tipo de inspección (por defecto non-destructive, no destructiva)</translation>
    </message>
    <message>
        <source>the article is labelled in ml: its density at 20 °C</source>
        <translation>el artículo se etiqueta en ml: su densidad a 20 °C</translation>
    </message>
    <message>
        <source>the scale&apos;s interval (default the unit&apos;s: 1 g, 0.1 g for dg)</source>
        <translation>el escalón de la báscula (por defecto el de la unidad: 1 g, 0,1 g para dg)</translation>
    </message>
    <message>
        <source>whether each log and fills file is as its record chain says,
and where it was first changed (exit 0: all intact)</source>
        <translation>si cada registro y archivo de llenados es como dice su cadena de control,
y dónde se cambió primero (salida 0: todos intactos)</translation>
    </message>
    <message>
        <source>who runs the batch: said with every fill and in the audit
trail</source>
        <translation>quién produce el lote: se indica con cada llenado y en la
pista de auditoría</translation>
    </message>
</context>
</TS>
