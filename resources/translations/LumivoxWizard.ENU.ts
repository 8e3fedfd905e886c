<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>CoreStrings</name>
    <message>
        <source>Interface konnte nicht erstellt werden. (%1)</source>
        <translation>Interface could not be created. (%1)</translation>
    </message>
    <message>
        <source>Interface wird noch referenziert! </source>
        <translation>Interface is still referenced! </translation>
    </message>
    <message>
        <source> Klasse: </source>
        <translation> Class: </translation>
    </message>
    <message>
        <source>Interface nicht unterstützt</source>
        <translation>Interface not supported</translation>
    </message>
    <message>
        <source>Listenindex überschreitet das Maximum (%1)</source>
        <translation>List index exceeds the maximum (%1)</translation>
    </message>
    <message>
        <source>verbleibende Zeit</source>
        <translation>remaining time</translation>
    </message>
    <message>
        <source>Zeitgeber: %1 ist fehlgeschlagen: %2</source>
        <translation>Timer: %1 failed: %2</translation>
    </message>
    <message>
        <source>Operation bei sortierten Stringlisten nicht erlaubt</source>
        <translation>Operation not allowed on sorted string lists</translation>
    </message>
    <message>
        <source>Stringliste gestattet keine Duplikate</source>
        <translation>String list does not allow duplicates</translation>
    </message>
    <message>
        <source>Ungültige Typumwandlung</source>
        <translation>Invalid type cast</translation>
    </message>
    <message>
        <source>E/A-Fehler %1 (%2)</source>
        <translation>I/O error %1 (%2)</translation>
    </message>
    <message>
        <source>Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten.</source>
        <translation>Please select the language in which you want to use the program.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</source>
        <translation>The file &quot;%1&quot; could not be copied to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Stream-Schreibfehler</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geöffnet werden. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht erstellt werden. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht ersetzt werden. %2</source>
        <translation>File &quot;%1&quot; could not be replaced. %2</translation>
    </message>
    <message>
        <source>In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden</source>
        <translation>Cannot write to a resource stream opened for reading</translation>
    </message>
    <message>
        <source>kein Fehler</source>
        <translation>no error</translation>
    </message>
    <message>
        <source>Datei kann nicht geöffnet werden!</source>
        <translation>Cannot open file!</translation>
    </message>
    <message>
        <source>Datei kann nicht gefunden werden!</source>
        <translation>Cannot find file!</translation>
    </message>
    <message>
        <source>Keine VQF-Datei!</source>
        <translation>Not a VQF file!</translation>
    </message>
    <message>
        <source>Falscher Chunkheader!</source>
        <translation>Wrong chunk header!</translation>
    </message>
    <message>
        <source>Falsches Dateiformat!</source>
        <translation>Wrong file format!</translation>
    </message>
    <message>
        <source>Datei konnte nicht erstellt werden!</source>
        <translation>File could not be created!</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Datei!</source>
        <translation>Error reading the file!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Datei!</source>
        <translation>Error writing the file!</translation>
    </message>
    <message>
        <source>Unbekannter Fehler!</source>
        <translation>Unknown error!</translation>
    </message>
    <message>
        <source>Duplikate in Liste nicht erlaubt</source>
        <translation>Duplicates not allowed in list</translation>
    </message>
    <message>
        <source>Abstrakter Fehler</source>
        <translation>Abstract error</translation>
    </message>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Basic settings</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Sprachwechsel</source>
        <translation>Changing the language</translation>
    </message>
    <message>
        <source>Um den Vorgang vollständig abzuschließen, starten Sie bitte die Anwendung neu.</source>
        <translation>To complete the change, please restart the application.</translation>
    </message>
    <message>
        <source>Fehler beim Wechseln der Sprache</source>
        <translation>Error while changing the language</translation>
    </message>
    <message>
        <source>Die Sprachdatei &quot;%1&quot; ist nicht vorhanden.</source>
        <translation>The language file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Die Sprachdatei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The language file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Package %1 kann nicht geladen werden.<byte value="xd"/>
%2</source>
        <translation>Package %1 cannot be loaded.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Unbekannter Fehler im Plug-in</source>
        <translation>Unknown error in the plug-in</translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; kann nicht aufgelöst werden. %2</source>
        <translation>The shortcut &quot;%1&quot; cannot be resolved. %2</translation>
    </message>
    <message>
        <source>Klasse %1 nicht gefunden</source>
        <translation>Class %1 not found</translation>
    </message>
    <message>
        <source>Klasse %1 ist keine Registrierungsklasse für Plug-ins</source>
        <translation>Class %1 is not a registration class for plug-ins</translation>
    </message>
    <message>
        <source>Zeitgeber: Thread-Problem: %1</source>
        <translation>Timer: thread problem: %1</translation>
    </message>
</context>
<context>
    <name>GraphicsStrings</name>
    <message>
        <source>Unbekanntes Dateiformat &quot;%1&quot;</source>
        <translation>Unknown file format &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geöffnet werden.</source>
        <translation>Cannot open file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>Cannot write file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Ressource &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>Resource &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel).</source>
        <translation>The picture is too large (%1 x %2 pixels).</translation>
    </message>
    <message>
        <source>Gleitkommadivision durch Null</source>
        <translation>Floating-point division by zero</translation>
    </message>
    <message>
        <source>Gleitkommaüberlauf</source>
        <translation>Floating-point overflow</translation>
    </message>
    <message>
        <source>TIFF-Bilder können nicht gelesen werden: Die Bibliothek &quot;%1&quot; konnte nicht geladen werden (%2). Bitte installieren Sie libtiff (Paket &quot;libtiff6&quot;).</source>
        <translation>TIFF pictures cannot be read: the library &quot;%1&quot; could not be loaded (%2). Please install libtiff (package &quot;libtiff6&quot;).</translation>
    </message>
</context>
<context>
    <name>SlideShowStrings</name>
    <message>
        <source>Zufällige Überblendung</source>
        <translation>Random transition</translation>
    </message>
    <message>
        <source>Dauer der Überblendung: </source>
        <translation>Duration of the transition: </translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Ungültige Typumwandlung</source>
        <translation>Invalid type cast</translation>
    </message>
    <message>
        <source>ohne Namen</source>
        <translation>unnamed</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Objekt gestartet</source>
        <translation>Object started</translation>
    </message>
    <message>
        <source>Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player gestartet wurde.</source>
        <translation>The event occurs once when the current object has been started by the Norvika player.</translation>
    </message>
    <message>
        <source>Objekt beendet</source>
        <translation>Object finished</translation>
    </message>
    <message>
        <source>Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player beendet wurde.</source>
        <translation>The event occurs once when the current object has been finished by the Norvika player.</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>nicht mehr gelockt</source>
        <translation>no longer locked</translation>
    </message>
    <message>
        <source>Norvika</source>
        <translation>Norvika</translation>
    </message>
    <message>
        <source>Objekt-Einstellungen ändern</source>
        <translation>Change object settings</translation>
    </message>
    <message>
        <source>Objekt(e) einfügen</source>
        <translation>Insert object(s)</translation>
    </message>
    <message>
        <source>Objekt(e) löschen</source>
        <translation>Delete object(s)</translation>
    </message>
    <message>
        <source>Objekt(e) verschieben</source>
        <translation>Move object(s)</translation>
    </message>
    <message>
        <source>Platzhalter</source>
        <translation>Placeholder</translation>
    </message>
    <message>
        <source>Objekt, das nichts tut, außer eine bestimmte Zeit aktiv zu sein. Diesem Objekt können aber Ereignisse zugewiesen werden.</source>
        <translation>An object that does nothing but stay active for a set time. Events can be assigned to it, though.</translation>
    </message>
    <message>
        <source>Platzhalter-Titel</source>
        <translation>Placeholder title</translation>
    </message>
    <message>
        <source>Zusätzlich</source>
        <translation>Additional</translation>
    </message>
    <message>
        <source>Sound ein/ausblenden</source>
        <translation>Fade sound in/out</translation>
    </message>
    <message>
        <source>Blendet den Sound über eine einstellbare Dauer auf die Angegebene Lautstärke.</source>
        <translation>Fades the sound to the given volume over an adjustable duration.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Wiedergabeliste: sie ist größer als %2 MiB.</source>
        <translation>The file &quot;%1&quot; is no play list: it is larger than %2 MiB.</translation>
    </message>
</context>
<context>
    <name>TButtonItem</name>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Vorwärts</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Start-Seite</source>
        <translation>Start page</translation>
    </message>
    <message>
        <source>Info-Seite</source>
        <translation>Info page</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardExportFrame</name>
    <message>
        <source>Erstellen/Export</source>
        <translation>Build/Export</translation>
    </message>
    <message>
        <source>Zielordner</source>
        <translation>Destination folder</translation>
    </message>
    <message>
        <source>Weitere Optionen</source>
        <translation>More options</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Norvika-Player kopieren</source>
        <translation>Copy Norvika player</translation>
    </message>
    <message>
        <source>Menü nach dem Exportieren öffen</source>
        <translation>Open the menu after exporting</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardForm</name>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Ein neues Projekt anlegen</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ein bestehendes Projekt öffnen</source>
        <translation>Open an existing project</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt speichern</source>
        <translation>Save the current project</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt unter einem anderen Dateinamen speichern</source>
        <translation>Save the current project under another file name</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Das Programm beenden</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Info über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Informationen über dieses Programm</source>
        <translation>Information about this program</translation>
    </message>
    <message>
        <source>Ruft die Hilfe zum Programm auf</source>
        <translation>Opens the program&apos;s help</translation>
    </message>
    <message>
        <source>Lumivox-Projekt öffnen</source>
        <translation>Open Lumivox project</translation>
    </message>
    <message>
        <source>Lumivox-Projekt speichern</source>
        <translation>Save Lumivox project</translation>
    </message>
    <message>
        <source>Velmorin Lumivox-Projekt</source>
        <translation>Velmorin Lumivox project</translation>
    </message>
    <message>
        <source>Unbenannt.lvm</source>
        <translation>Untitled.lvm</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt wurde geändert. Soll es gespeichert werden?</source>
        <translation>The current project has been changed. Do you want to save it?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gespeichert werden.</source>
        <translation>The file &quot;%1&quot; cannot be saved.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geöffnet werden: sie ist kein Lumivox-Projekt oder beschädigt. Es wurde ein neues Projekt angelegt.</source>
        <translation>The file &quot;%1&quot; cannot be opened: it is not a Lumivox project or it is damaged. A new project was created.</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardProjectFrame</name>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>HTML-Seiten</source>
        <translation>HTML pages</translation>
    </message>
    <message>
        <source>Ausführbare Dateien</source>
        <translation>Executable files</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>Start-Seite</source>
        <translation>Start page</translation>
    </message>
    <message>
        <source>Info-Seite (optional)</source>
        <translation>Info page (optional)</translation>
    </message>
    <message>
        <source>Endungen</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>Bitte trennen Sie die einzelnen Dateiendungen durch Semikolon (z.B: exe;pdf;doc).</source>
        <translation>Please separate the file extensions by semicolons (e.g. exe;pdf;doc).</translation>
    </message>
    <message>
        <source>Norvikas starten</source>
        <translation>Start Norvikas</translation>
    </message>
    <message>
        <source>Icons (*.ico)|*.ico</source>
        <translation>Icons (*.ico)|*.ico</translation>
    </message>
    <message>
        <source>Wie Sie die HTML-Seiten Ihres Menüs anlegen, erfahren Sie in der &lt;a href=&quot;menupages&quot;&gt;Hilfe&lt;/a&gt;.</source>
        <translation>How to create the HTML pages of your menu is explained in the &lt;a href=&quot;menupages&quot;&gt;help&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardVisualizationFrame</name>
    <message>
        <source>Visuelle Darstellung</source>
        <translation>Visual appearance</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Menüzeile/Browser</source>
        <translation>Menu bar/browser</translation>
    </message>
    <message>
        <source>Rahmentyp:</source>
        <translation>Border type:</translation>
    </message>
    <message>
        <source>Stil:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Elemente der Menüzeile:</source>
        <translation>Items of the menu bar:</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Normal (vergrößerbar)</source>
        <translation>Normal (resizable)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Keiner </source>
        <translation>None </translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Flach</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Office 2003</source>
        <translation>Office 2003</translation>
    </message>
    <message>
        <source>Menüzeile/Toolbar anzeigen</source>
        <translation>Show menu bar/toolbar</translation>
    </message>
    <message>
        <source>Große Menüzeile</source>
        <translation>Large menu bar</translation>
    </message>
    <message>
        <source>Kontextmenü des Webbrowsers zulassen</source>
        <translation>Allow the web browser&apos;s context menu</translation>
    </message>
    <message>
        <source>Darstellung der Statuszeile des Webbrowsers</source>
        <translation>Status bar of the web browser</translation>
    </message>
</context>
<context>
    <name>UiStrings</name>
    <message>
        <source>Der einzugebende Wert muß zwischen %d und %d liegen.</source>
        <translation>The value must be between %d and %d.</translation>
    </message>
    <message>
        <source>Bitte warten...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Alle</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>&amp;Diesen Dialog nicht mehr anzeigen</source>
        <translation>&amp;Don&apos;t show this dialog again</translation>
    </message>
    <message>
        <source>Ungültiger Index in der Bildliste (%1)</source>
        <translation>Invalid index in the image list (%1)</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen ...</source>
        <translation>Select folder ...</translation>
    </message>
    <message>
        <source>&amp;Verzeichnis:</source>
        <translation>&amp;Folder:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%s&quot; ist nicht vorhanden. Soll es erstellt werden?</source>
        <translation>The folder &quot;%s&quot; does not exist. Do you want to create it?</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%s&quot; kann nicht erstellt werden.</source>
        <translation>The folder &quot;%s&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Programm-Einstellungen</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Info über ...</source>
        <translation>About ...</translation>
    </message>
    <message>
        <source>Version %s</source>
        <translation>Version %s</translation>
    </message>
    <message>
        <source>Temporäres Verzeichnis</source>
        <translation>Temporary folder</translation>
    </message>
    <message>
        <source> Temporäres Verzeichnis: </source>
        <translation> Temporary folder: </translation>
    </message>
    <message>
        <source>Wann immer die Anwendung kurzzeitig Speicherplatz auf der Festplatte benötigt, wird ein temporäres Verzeichnis benötigt. Das ist standardmäßig das Temp-Verzeichnis im Windows-Ordner. Bei bestimmten Arbeitsschritten kann u.U. recht viel Speicher belegt werden. Sollte das Windows-Temp-Verzeichnis nicht genügend Speicherplatz bieten, können Sie hier ein anderes Verzeichnis angeben.</source>
        <translation>Whenever the application needs disk space for a short time, it uses a temporary folder. By default this is the system&apos;s temporary folder. Some steps may take up quite a lot of space. If the system&apos;s temporary folder does not offer enough space, you can name another folder here.</translation>
    </message>
    <message>
        <source>Windows-Temp-Verzeichnis verwenden</source>
        <translation>Use the system&apos;s temporary folder</translation>
    </message>
    <message>
        <source>Temporäres Verzeichnis:</source>
        <translation>Temporary folder:</translation>
    </message>
    <message>
        <source>Temporäres Verzeichnis wählen</source>
        <translation>Choose the temporary folder</translation>
    </message>
    <message>
        <source>Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.</source>
        <translation>Please name a valid temporary folder or use the system&apos;s temporary folder.</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source> Sprache: </source>
        <translation> Language: </translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Wählen Sie die Sprache der Benutzeroberfläche aus. Die Spracheinstellung wirkt sich auch auf den Norvika-Player aus, wenn Sie Norvika-CDs mit dem CD-Assistenten erstellen.</source>
        <translation>Select the language of the user interface. The language setting also applies to the Norvika player when you create Norvika CDs with the CD wizard.</translation>
    </message>
    <message>
        <source>Ist Ihre Sprache nicht vorhanden? Evtl. gibt es schon weitere Sprachen auf unserer Homepage zum kostenlosen Download.</source>
        <translation>Don&apos;t find your language? More languages may be available for free download at our homepage.</translation>
    </message>
    <message>
        <source>Download more Languages</source>
        <translation>Download more Languages</translation>
    </message>
    <message>
        <source>Rück</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Eingabe</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Leertaste</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>BildAuf</source>
        <translation>PgUp</translation>
    </message>
    <message>
        <source>BildAb</source>
        <translation>PgDn</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Pos1</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Auf</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Einfg</source>
        <translation>Ins</translation>
    </message>
    <message>
        <source>Entf</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Umsch+</source>
        <translation>Shift+</translation>
    </message>
    <message>
        <source>Strg+</source>
        <translation>Ctrl+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Eigene Auflösung:</source>
        <translation>Custom resolution:</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Kritische Fehler:</source>
        <translation>Critical errors:</translation>
    </message>
    <message>
        <source>Warnungen:</source>
        <translation>Warnings:</translation>
    </message>
    <message>
        <source>Hinweise:</source>
        <translation>Hints:</translation>
    </message>
    <message>
        <source>Fehlercode:</source>
        <translation>Error code:</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Alle Fehler kopieren</source>
        <translation>Copy all errors</translation>
    </message>
    <message>
        <source>Markierte Fehler Kopieren</source>
        <translation>Copy selected errors</translation>
    </message>
    <message>
        <source>Der Vorgang konnte nicht erfolgreich abgeschlossen werden.</source>
        <translation>The operation could not be completed successfully.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde mit Warnungen abgeschlossen. Bitte überprüfen Sie die Warnungen.</source>
        <translation>The operation was completed with warnings. Please check the warnings.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde erfolgreich abgeschlossen. Bitte beachten Sie die Hinweise.</source>
        <translation>The operation was completed successfully. Please note the hints.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde erfolgreich abgeschlossen.</source>
        <translation>The operation was completed successfully.</translation>
    </message>
    <message>
        <source>Es ist z.Zt. kein Update verfügbar, aber wir haben diese Neuigkeiten für Sie:</source>
        <translation>There is no update available at the moment, but we have this news for you:</translation>
    </message>
    <message>
        <source>Diesen Dialog in Zukunft nicht mehr anzeigen</source>
        <translation>Don&apos;t show this dialog again</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>nicht mehr anzeigen</source>
        <translation>don&apos;t show again</translation>
    </message>
    <message>
        <source>Webseitendialog</source>
        <translation>Web page dialog</translation>
    </message>
    <message>
        <source>Keine Antwort vom Server erhalten.</source>
        <translation>No answer received from the server.</translation>
    </message>
    <message>
        <source>Antwort vom Server kann nicht ausgewertet werden:<byte value="xd"/>
Problemdetails: %1</source>
        <translation>The server&apos;s answer cannot be evaluated:<byte value="xd"/>
Problem details: %1</translation>
    </message>
    <message>
        <source>Es ist ein Serverfehler aufgetreten:<byte value="xd"/>
Problemdetails: %1</source>
        <translation>A server error occurred:<byte value="xd"/>
Problem details: %1</translation>
    </message>
    <message>
        <source>Es ist ein Serverfehler aufgetreten.</source>
        <translation>A server error occurred.</translation>
    </message>
    <message>
        <source>Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.</source>
        <translation>Network error. No connection to the server can be established.</translation>
    </message>
    <message>
        <source>Die Verbindung ist abgebrochen.</source>
        <translation>The connection was interrupted.</translation>
    </message>
    <message>
        <source>Es ist ein unbekannter Fehler aufgetreten.</source>
        <translation>An unknown error occurred.</translation>
    </message>
    <message>
        <source>Bitte probieren Sie es später nocheinmal.</source>
        <translation>Please try again later.</translation>
    </message>
    <message>
        <source>Problemdetails:</source>
        <translation>Problem details:</translation>
    </message>
    <message>
        <source>Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.</source>
        <translation>Please download the update manually from your customer area.</translation>
    </message>
    <message>
        <source>Es ist z.Zt. keine neuere Version von &quot;%1&quot; vorhanden.</source>
        <translation>There is no newer version of &quot;%1&quot; at the moment.</translation>
    </message>
    <message>
        <source>Autom. Update</source>
        <translation>Autom. update</translation>
    </message>
    <message>
        <source> Automatische Updateprüfung: </source>
        <translation> Automatic update check: </translation>
    </message>
    <message>
        <source>Die automatische Updateprüfung prüft in regelmäßigen Abständen, ob neue Versionen der Software im Internet zum Download bereit stehen. Wenn es Updates gibt, werden Sie benachrichtigt.</source>
        <translation>The automatic update check looks at regular intervals whether new versions of the software are available for download on the Internet. If there are updates, you will be notified.</translation>
    </message>
    <message>
        <source>Automatische Updateprüfung aktivieren</source>
        <translation>Enable automatic update check</translation>
    </message>
    <message>
        <source>Updateprüfung alle:</source>
        <translation>Check for updates every:</translation>
    </message>
    <message>
        <source>Tage</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Produkt aktualisieren</source>
        <translation>Update product</translation>
    </message>
    <message>
        <source>Öffnet eine Webseite zum Downloaden von Produktaktualisierungen</source>
        <translation>Opens a web page for downloading product updates</translation>
    </message>
    <message>
        <source>Zusätzliche Plug-ins ...</source>
        <translation>Additional plug-ins ...</translation>
    </message>
    <message>
        <source>Ruft eine Webseite auf, wo es Plug-ins für diese Anwendung gibt</source>
        <translation>Opens a web page offering plug-ins for this application</translation>
    </message>
    <message>
        <source>Info über...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Neue Version verfügbar</source>
        <translation>New version available</translation>
    </message>
    <message>
        <source>Update-Info</source>
        <translation>Update info</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Es ist eine neuere Version von &quot;%1&quot; vorhanden.</source>
        <translation><byte value="xd"/>
A newer version of &quot;%1&quot; is available.</translation>
    </message>
    <message>
        <source>Die Netzwerkbibliothek &quot;%1&quot; konnte nicht geladen werden. Bitte installieren Sie libcurl (Paket &quot;libcurl4&quot;).</source>
        <translation>The network library &quot;%1&quot; could not be loaded. Please install libcurl (package &quot;libcurl4&quot;).</translation>
    </message>
    <message>
        <source>Das temporäre Verzeichnis &quot;%1&quot; ist kein vollständiger Pfad. Geben Sie bitte einen Pfad an, der mit &quot;/&quot; beginnt.</source>
        <translation>The temporary folder &quot;%1&quot; is not a full path. Please name a path that begins with &quot;/&quot;.</translation>
    </message>
</context>
<context>
    <name>WizardStrings</name>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Erstelle Menü-Struktur</source>
        <translation>Creating the menu structure</translation>
    </message>
    <message>
        <source>Es wurde keine Start-Seite festgelegt. Dies ist zwingend erforderlich!</source>
        <translation>No start page has been set. It is required!</translation>
    </message>
    <message>
        <source>Die Zusammenstellung besitzt kein Icon!</source>
        <translation>The compilation has no icon!</translation>
    </message>
    <message>
        <source>Es wurde kein Zielverzeichnis bestimmt. Dies ist zwingend erforderlich!</source>
        <translation>No destination folder has been set. It is required!</translation>
    </message>
    <message>
        <source>Der Norvika-Player konnte in Ihrem System nicht gefunden werden!</source>
        <translation>The Norvika player could not be found on your system!</translation>
    </message>
    <message>
        <source>Das Icon &quot;%1&quot; konnte nicht gefunden werden!</source>
        <translation>The icon &quot;%1&quot; could not be found!</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht erstellt werden.</source>
        <translation>The folder &quot;%1&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht erstellt werden.</source>
        <translation>The file &quot;%1&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation>The file &quot;%1&quot; cannot be deleted.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht umbenannt werden.</source>
        <translation>The file &quot;%1&quot; cannot be renamed.</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation>The folder &quot;%1&quot; cannot be deleted.</translation>
    </message>
    <message>
        <source>Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des Ordners<byte value="xd"/><byte value="xd"/>&quot;%1&quot;<byte value="xd"/><byte value="xd"/> nun auf eine CD oder DVD brennen.</source>
        <translation>When the compilation holds all the files it needs, you can now burn the contents of the folder<byte value="xd"/><byte value="xd"/>&quot;%1&quot;<byte value="xd"/><byte value="xd"/> to a CD or DVD.</translation>
    </message>
    <message>
        <source>Fehlerbericht senden</source>
        <translation>Send error report</translation>
    </message>
    <message>
        <source>Fehlerbericht speichern</source>
        <translation>Save error report</translation>
    </message>
    <message>
        <source>Fehlerbericht drucken</source>
        <translation>Print error report</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Überspringen</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kontakt-Informationen</source>
        <translation>Contact information</translation>
    </message>
    <message>
        <source>Ihr Name:</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <source>Ihre E-Mail-Adresse:</source>
        <translation>Your e-mail address:</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Fehler-Details</source>
        <translation>Error details</translation>
    </message>
    <message>
        <source>In welcher Situation trat der Fehler auf?</source>
        <translation>In which situation did the error occur?</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Screenshot senden</source>
        <translation>Send screenshot</translation>
    </message>
    <message>
        <source>(Zum  Bearbeiten, auf das Bild klicken.)</source>
        <translation>(Click the picture to edit it.)</translation>
    </message>
    <message>
        <source>Fehlerbericht senden: %appname%</source>
        <translation>Send error report: %appname%</translation>
    </message>
    <message>
        <source>Ein Fehler ist in der Anwendung aufgetreten.</source>
        <translation>An error occurred in the application.</translation>
    </message>
    <message>
        <source>Die Anwendung scheint eingefroren zu sein.</source>
        <translation>The application seems to be frozen.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%modname%&quot; scheint defekt zu sein.</source>
        <translation>The file &quot;%modname%&quot; seems to be corrupt.</translation>
    </message>
    <message>
        <source>Fehlerbericht anzeigen</source>
        <translation>Show error report</translation>
    </message>
    <message>
        <source>Anwendung fortsetzen</source>
        <translation>Continue application</translation>
    </message>
    <message>
        <source>Anwendung neu starten</source>
        <translation>Restart application</translation>
    </message>
    <message>
        <source>Anwendung schließen</source>
        <translation>Close application</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitte einen Moment warten...</source>
        <translation>Please wait a moment...</translation>
    </message>
    <message>
        <source>Fehlerreport</source>
        <translation>Error report</translation>
    </message>
    <message>
        <source>%bugReport%</source>
        <translation>%bugReport%</translation>
    </message>
    <message>
        <source>Sende Fehlerbericht...</source>
        <translation>Sending error report...</translation>
    </message>
    <message>
        <source>Bereite Anhänge vor...</source>
        <translation>Preparing attachments...</translation>
    </message>
    <message>
        <source>Suche Mailserver...</source>
        <translation>Looking for mail server...</translation>
    </message>
    <message>
        <source>Verbinde mit Server...</source>
        <translation>Connecting to server...</translation>
    </message>
    <message>
        <source>Anmeldung...</source>
        <translation>Logging in...</translation>
    </message>
    <message>
        <source>Sende E-Mail...</source>
        <translation>Sending e-mail...</translation>
    </message>
    <message>
        <source>Setze Felder...</source>
        <translation>Setting fields...</translation>
    </message>
    <message>
        <source>Sende Anhänge...</source>
        <translation>Sending attachments...</translation>
    </message>
    <message>
        <source>Fertig stellen...</source>
        <translation>Finishing...</translation>
    </message>
    <message>
        <source>Leider konnte der Fehlerbericht nicht gesendet werden.</source>
        <translation>Unfortunately the error report could not be sent.</translation>
    </message>
    <message>
        <source>Der Fehlerbericht konnte nicht in die Datei &quot;%file%&quot; geschrieben werden.</source>
        <translation>The bug report could not be written to the file &quot;%file%&quot;.</translation>
    </message>
    <message>
        <source>Die Dateien in &quot;%1&quot; konnten nicht vollständig auf den Datenträger geschrieben werden.</source>
        <translation>The files in &quot;%1&quot; could not be written to the disk completely.</translation>
    </message>
    <message>
        <source>Logo konnte nicht geladen werden</source>
        <translation>Logo could not be loaded</translation>
    </message>
</context>
</TS>
