<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>CoreStrings</name>
    <message>
        <source>Interface konnte nicht erstellt werden. (%1)</source>
        <translation>Interface konnte nicht erstellt werden. (%1)</translation>
    </message>
    <message>
        <source>Interface wird noch referenziert! </source>
        <translation>Interface wird noch referenziert! </translation>
    </message>
    <message>
        <source> Klasse: </source>
        <translation> Klasse: </translation>
    </message>
    <message>
        <source>Interface nicht unterstützt</source>
        <translation>Interface nicht unterstützt</translation>
    </message>
    <message>
        <source>Listenindex überschreitet das Maximum (%1)</source>
        <translation>Listenindex überschreitet das Maximum (%1)</translation>
    </message>
    <message>
        <source>verbleibende Zeit</source>
        <translation>verbleibende Zeit</translation>
    </message>
    <message>
        <source>Zeitgeber: %1 ist fehlgeschlagen: %2</source>
        <translation>Zeitgeber: %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>Operation bei sortierten Stringlisten nicht erlaubt</source>
        <translation>Operation bei sortierten Stringlisten nicht erlaubt</translation>
    </message>
    <message>
        <source>Stringliste gestattet keine Duplikate</source>
        <translation>Stringliste gestattet keine Duplikate</translation>
    </message>
    <message>
        <source>Ungültige Typumwandlung</source>
        <translation>Ungültige Typumwandlung</translation>
    </message>
    <message>
        <source>E/A-Fehler %1 (%2)</source>
        <translation>E/A-Fehler %1 (%2)</translation>
    </message>
    <message>
        <source>Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten.</source>
        <translation>Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</source>
        <translation>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</translation>
    </message>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Stream-Lesefehler</translation>
    </message>
    <message>
        <source>Stream-Schreibfehler</source>
        <translation>Stream-Schreibfehler</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geöffnet werden. %2</source>
        <translation>Datei &quot;%1&quot; kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht erstellt werden. %2</source>
        <translation>Datei &quot;%1&quot; kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht ersetzt werden. %2</source>
        <translation>Datei &quot;%1&quot; konnte nicht ersetzt werden. %2</translation>
    </message>
    <message>
        <source>In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden</source>
        <translation>In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>kein Fehler</source>
        <translation>kein Fehler</translation>
    </message>
    <message>
        <source>Datei kann nicht geöffnet werden!</source>
        <translation>Datei kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Datei kann nicht gefunden werden!</source>
        <translation>Datei kann nicht gefunden werden!</translation>
    </message>
    <message>
        <source>Keine VQF-Datei!</source>
        <translation>Keine VQF-Datei!</translation>
    </message>
    <message>
        <source>Falscher Chunkheader!</source>
        <translation>Falscher Chunkheader!</translation>
    </message>
    <message>
        <source>Falsches Dateiformat!</source>
        <translation>Falsches Dateiformat!</translation>
    </message>
    <message>
        <source>Datei konnte nicht erstellt werden!</source>
        <translation>Datei konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Datei!</source>
        <translation>Fehler beim Lesen der Datei!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Datei!</source>
        <translation>Fehler beim Schreiben der Datei!</translation>
    </message>
    <message>
        <source>Unbekannter Fehler!</source>
        <translation>Unbekannter Fehler!</translation>
    </message>
    <message>
        <source>Duplikate in Liste nicht erlaubt</source>
        <translation>Duplikate in Liste nicht erlaubt</translation>
    </message>
    <message>
        <source>Abstrakter Fehler</source>
        <translation>Abstrakter Fehler</translation>
    </message>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Grundeinstellungen</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Sprachwechsel</source>
        <translation>Sprachwechsel</translation>
    </message>
    <message>
        <source>Um den Vorgang vollständig abzuschließen, starten Sie bitte die Anwendung neu.</source>
        <translation>Um den Vorgang vollständig abzuschließen, starten Sie bitte die Anwendung neu.</translation>
    </message>
    <message>
        <source>Fehler beim Wechseln der Sprache</source>
        <translation>Fehler beim Wechseln der Sprache</translation>
    </message>
    <message>
        <source>Die Sprachdatei &quot;%1&quot; ist nicht vorhanden.</source>
        <translation>Die Sprachdatei &quot;%1&quot; ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>Die Sprachdatei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>Die Sprachdatei &quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Package %1 kann nicht geladen werden.<byte value="xd"/>
%2</source>
        <translation>Package %1 kann nicht geladen werden.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Unbekannter Fehler im Plug-in</source>
        <translation>Unbekannter Fehler im Plug-in</translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; kann nicht aufgelöst werden. %2</source>
        <translation>Die Verknüpfung &quot;%1&quot; kann nicht aufgelöst werden. %2</translation>
    </message>
    <message>
        <source>Klasse %1 nicht gefunden</source>
        <translation>Klasse %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Klasse %1 ist keine Registrierungsklasse für Plug-ins</source>
        <translation>Klasse %1 ist keine Registrierungsklasse für Plug-ins</translation>
    </message>
    <message>
        <source>Zeitgeber: Thread-Problem: %1</source>
        <translation>Zeitgeber: Thread-Problem: %1</translation>
    </message>
</context>
<context>
    <name>GraphicsStrings</name>
    <message>
        <source>Unbekanntes Dateiformat &quot;%1&quot;</source>
        <translation>Unbekanntes Dateiformat &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geöffnet werden.</source>
        <translation>Datei &quot;%1&quot; kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>Datei &quot;%1&quot; kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Ressource &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>Ressource &quot;%1&quot; wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel).</source>
        <translation>Das Bild ist zu groß (%1 x %2 Pixel).</translation>
    </message>
    <message>
        <source>Gleitkommadivision durch Null</source>
        <translation>Gleitkommadivision durch Null</translation>
    </message>
    <message>
        <source>Gleitkommaüberlauf</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>TIFF-Bilder können nicht gelesen werden: Die Bibliothek &quot;%1&quot; konnte nicht geladen werden (%2). Bitte installieren Sie libtiff (Paket &quot;libtiff6&quot;).</source>
        <translation>TIFF-Bilder können nicht gelesen werden: Die Bibliothek &quot;%1&quot; konnte nicht geladen werden (%2). Bitte installieren Sie libtiff (Paket &quot;libtiff6&quot;).</translation>
    </message>
</context>
<context>
    <name>SlideShowStrings</name>
    <message>
        <source>Zufällige Überblendung</source>
        <translation>Zufällige Überblendung</translation>
    </message>
    <message>
        <source>Dauer der Überblendung: </source>
        <translation>Dauer der Überblendung: </translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Ungültige Typumwandlung</source>
        <translation>Ungültige Typumwandlung</translation>
    </message>
    <message>
        <source>ohne Namen</source>
        <translation>ohne Namen</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Objekt gestartet</source>
        <translation>Objekt gestartet</translation>
    </message>
    <message>
        <source>Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player gestartet wurde.</source>
        <translation>Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player gestartet wurde.</translation>
    </message>
    <message>
        <source>Objekt beendet</source>
        <translation>Objekt beendet</translation>
    </message>
    <message>
        <source>Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player beendet wurde.</source>
        <translation>Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player beendet wurde.</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>nicht mehr gelockt</source>
        <translation>nicht mehr gelockt</translation>
    </message>
    <message>
        <source>Norvika</source>
        <translation>Norvika</translation>
    </message>
    <message>
        <source>Objekt-Einstellungen ändern</source>
        <translation>Objekt-Einstellungen ändern</translation>
    </message>
    <message>
        <source>Objekt(e) einfügen</source>
        <translation>Objekt(e) einfügen</translation>
    </message>
    <message>
        <source>Objekt(e) löschen</source>
        <translation>Objekt(e) löschen</translation>
    </message>
    <message>
        <source>Objekt(e) verschieben</source>
        <translation>Objekt(e) verschieben</translation>
    </message>
    <message>
        <source>Platzhalter</source>
        <translation>Platzhalter</translation>
    </message>
    <message>
        <source>Objekt, das nichts tut, außer eine bestimmte Zeit aktiv zu sein. Diesem Objekt können aber Ereignisse zugewiesen werden.</source>
        <translation>Objekt, das nichts tut, außer eine bestimmte Zeit aktiv zu sein. Diesem Objekt können aber Ereignisse zugewiesen werden.</translation>
    </message>
    <message>
        <source>Platzhalter-Titel</source>
        <translation>Platzhalter-Titel</translation>
    </message>
    <message>
        <source>Zusätzlich</source>
        <translation>Zusätzlich</translation>
    </message>
    <message>
        <source>Sound ein/ausblenden</source>
        <translation>Sound ein/ausblenden</translation>
    </message>
    <message>
        <source>Blendet den Sound über eine einstellbare Dauer auf die Angegebene Lautstärke.</source>
        <translation>Blendet den Sound über eine einstellbare Dauer auf die Angegebene Lautstärke.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Wiedergabeliste: sie ist größer als %2 MiB.</source>
        <translation>Die Datei &quot;%1&quot; ist keine Wiedergabeliste: sie ist größer als %2 MiB.</translation>
    </message>
</context>
<context>
    <name>TButtonItem</name>
    <message>
        <source>Zurück</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Vorwärts</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Start-Seite</source>
        <translation>Start-Seite</translation>
    </message>
    <message>
        <source>Info-Seite</source>
        <translation>Info-Seite</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Optionen</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardExportFrame</name>
    <message>
        <source>Erstellen/Export</source>
        <translation>Erstellen/Export</translation>
    </message>
    <message>
        <source>Zielordner</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Weitere Optionen</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Norvika-Player kopieren</source>
        <translation>Norvika-Player kopieren</translation>
    </message>
    <message>
        <source>Menü nach dem Exportieren öffen</source>
        <translation>Menü nach dem Exportieren öffen</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Starten</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardForm</name>
    <message>
        <source>Datei</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Ein neues Projekt anlegen</source>
        <translation>Ein neues Projekt anlegen</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Ein bestehendes Projekt öffnen</source>
        <translation>Ein bestehendes Projekt öffnen</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt speichern</source>
        <translation>Das aktuelle Projekt speichern</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt unter einem anderen Dateinamen speichern</source>
        <translation>Das aktuelle Projekt unter einem anderen Dateinamen speichern</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Das Programm beenden</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <source>Info über</source>
        <translation>Info über</translation>
    </message>
    <message>
        <source>Informationen über dieses Programm</source>
        <translation>Informationen über dieses Programm</translation>
    </message>
    <message>
        <source>Ruft die Hilfe zum Programm auf</source>
        <translation>Ruft die Hilfe zum Programm auf</translation>
    </message>
    <message>
        <source>Lumivox-Projekt öffnen</source>
        <translation>Lumivox-Projekt öffnen</translation>
    </message>
    <message>
        <source>Lumivox-Projekt speichern</source>
        <translation>Lumivox-Projekt speichern</translation>
    </message>
    <message>
        <source>Velmorin Lumivox-Projekt</source>
        <translation>Velmorin Lumivox-Projekt</translation>
    </message>
    <message>
        <source>Unbenannt.lvm</source>
        <translation>Unbenannt.lvm</translation>
    </message>
    <message>
        <source>Das aktuelle Projekt wurde geändert. Soll es gespeichert werden?</source>
        <translation>Das aktuelle Projekt wurde geändert. Soll es gespeichert werden?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gespeichert werden.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geöffnet werden: sie ist kein Lumivox-Projekt oder beschädigt. Es wurde ein neues Projekt angelegt.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geöffnet werden: sie ist kein Lumivox-Projekt oder beschädigt. Es wurde ein neues Projekt angelegt.</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardProjectFrame</name>
    <message>
        <source>Projekt</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>HTML-Seiten</source>
        <translation>HTML-Seiten</translation>
    </message>
    <message>
        <source>Ausführbare Dateien</source>
        <translation>Ausführbare Dateien</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>Start-Seite</source>
        <translation>Start-Seite</translation>
    </message>
    <message>
        <source>Info-Seite (optional)</source>
        <translation>Info-Seite (optional)</translation>
    </message>
    <message>
        <source>Endungen</source>
        <translation>Endungen</translation>
    </message>
    <message>
        <source>Bitte trennen Sie die einzelnen Dateiendungen durch Semikolon (z.B: exe;pdf;doc).</source>
        <translation>Bitte trennen Sie die einzelnen Dateiendungen durch Semikolon (z.B: exe;pdf;doc).</translation>
    </message>
    <message>
        <source>Norvikas starten</source>
        <translation>Norvikas starten</translation>
    </message>
    <message>
        <source>Icons (*.ico)|*.ico</source>
        <translation>Icons (*.ico)|*.ico</translation>
    </message>
    <message>
        <source>Wie Sie die HTML-Seiten Ihres Menüs anlegen, erfahren Sie in der &lt;a href=&quot;menupages&quot;&gt;Hilfe&lt;/a&gt;.</source>
        <translation>Wie Sie die HTML-Seiten Ihres Menüs anlegen, erfahren Sie in der &lt;a href=&quot;menupages&quot;&gt;Hilfe&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>TLumivoxWizardVisualizationFrame</name>
    <message>
        <source>Visuelle Darstellung</source>
        <translation>Visuelle Darstellung</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Menüzeile/Browser</source>
        <translation>Menüzeile/Browser</translation>
    </message>
    <message>
        <source>Rahmentyp:</source>
        <translation>Rahmentyp:</translation>
    </message>
    <message>
        <source>Stil:</source>
        <translation>Stil:</translation>
    </message>
    <message>
        <source>Elemente der Menüzeile:</source>
        <translation>Elemente der Menüzeile:</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Normal (vergrößerbar)</source>
        <translation>Normal (vergrößerbar)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Keiner </source>
        <translation>Keiner </translation>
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
        <translation>Flach</translation>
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
        <translation>Menüzeile/Toolbar anzeigen</translation>
    </message>
    <message>
        <source>Große Menüzeile</source>
        <translation>Große Menüzeile</translation>
    </message>
    <message>
        <source>Kontextmenü des Webbrowsers zulassen</source>
        <translation>Kontextmenü des Webbrowsers zulassen</translation>
    </message>
    <message>
        <source>Darstellung der Statuszeile des Webbrowsers</source>
        <translation>Darstellung der Statuszeile des Webbrowsers</translation>
    </message>
</context>
<context>
    <name>UiStrings</name>
    <message>
        <source>Der einzugebende Wert muß zwischen %d und %d liegen.</source>
        <translation>Der einzugebende Wert muß zwischen %d und %d liegen.</translation>
    </message>
    <message>
        <source>Bitte warten...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Alle</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>&amp;Diesen Dialog nicht mehr anzeigen</source>
        <translation>&amp;Diesen Dialog nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Ungültiger Index in der Bildliste (%1)</source>
        <translation>Ungültiger Index in der Bildliste (%1)</translation>
    </message>
    <message>
        <source>Rück</source>
        <translation>Rück</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Eingabe</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Leertaste</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>BildAuf</source>
        <translation>BildAuf</translation>
    </message>
    <message>
        <source>BildAb</source>
        <translation>BildAb</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Pos1</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Auf</source>
        <translation>Auf</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Einfg</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Entf</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Umsch+</source>
        <translation>Umsch+</translation>
    </message>
    <message>
        <source>Strg+</source>
        <translation>Strg+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Eigene Auflösung:</source>
        <translation>Eigene Auflösung:</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen ...</source>
        <translation>Verzeichnis auswählen ...</translation>
    </message>
    <message>
        <source>&amp;Verzeichnis:</source>
        <translation>&amp;Verzeichnis:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%s&quot; ist nicht vorhanden. Soll es erstellt werden?</source>
        <translation>Das Verzeichnis &quot;%s&quot; ist nicht vorhanden. Soll es erstellt werden?</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%s&quot; kann nicht erstellt werden.</source>
        <translation>Das Verzeichnis &quot;%s&quot; kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Programm-Einstellungen</source>
        <translation>Programm-Einstellungen</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Info über ...</source>
        <translation>Info über ...</translation>
    </message>
    <message>
        <source>Version %s</source>
        <translation>Version %s</translation>
    </message>
    <message>
        <source>Temporäres Verzeichnis</source>
        <translation>Temporäres Verzeichnis</translation>
    </message>
    <message>
        <source> Temporäres Verzeichnis: </source>
        <translation> Temporäres Verzeichnis: </translation>
    </message>
    <message>
        <source>Wann immer die Anwendung kurzzeitig Speicherplatz auf der Festplatte benötigt, wird ein temporäres Verzeichnis benötigt. Das ist standardmäßig das Temp-Verzeichnis im Windows-Ordner. Bei bestimmten Arbeitsschritten kann u.U. recht viel Speicher belegt werden. Sollte das Windows-Temp-Verzeichnis nicht genügend Speicherplatz bieten, können Sie hier ein anderes Verzeichnis angeben.</source>
        <translation>Wann immer die Anwendung kurzzeitig Speicherplatz auf der Festplatte benötigt, wird ein temporäres Verzeichnis benötigt. Das ist standardmäßig das Temp-Verzeichnis im Windows-Ordner. Bei bestimmten Arbeitsschritten kann u.U. recht viel Speicher belegt werden. Sollte das Windows-Temp-Verzeichnis nicht genügend Speicherplatz bieten, können Sie hier ein anderes Verzeichnis angeben.</translation>
    </message>
    <message>
        <source>Windows-Temp-Verzeichnis verwenden</source>
        <translation>Windows-Temp-Verzeichnis verwenden</translation>
    </message>
    <message>
        <source>Temporäres Verzeichnis:</source>
        <translation>Temporäres Verzeichnis:</translation>
    </message>
    <message>
        <source>Temporäres Verzeichnis wählen</source>
        <translation>Temporäres Verzeichnis wählen</translation>
    </message>
    <message>
        <source>Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.</source>
        <translation>Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source> Sprache: </source>
        <translation> Sprache: </translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Wählen Sie die Sprache der Benutzeroberfläche aus. Die Spracheinstellung wirkt sich auch auf den Norvika-Player aus, wenn Sie Norvika-CDs mit dem CD-Assistenten erstellen.</source>
        <translation>Wählen Sie die Sprache der Benutzeroberfläche aus. Die Spracheinstellung wirkt sich auch auf den Norvika-Player aus, wenn Sie Norvika-CDs mit dem CD-Assistenten erstellen.</translation>
    </message>
    <message>
        <source>Ist Ihre Sprache nicht vorhanden? Evtl. gibt es schon weitere Sprachen auf unserer Homepage zum kostenlosen Download.</source>
        <translation>Ist Ihre Sprache nicht vorhanden? Evtl. gibt es schon weitere Sprachen auf unserer Homepage zum kostenlosen Download.</translation>
    </message>
    <message>
        <source>Download more Languages</source>
        <translation>Download more Languages</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Kritische Fehler:</source>
        <translation>Kritische Fehler:</translation>
    </message>
    <message>
        <source>Warnungen:</source>
        <translation>Warnungen:</translation>
    </message>
    <message>
        <source>Hinweise:</source>
        <translation>Hinweise:</translation>
    </message>
    <message>
        <source>Fehlercode:</source>
        <translation>Fehlercode:</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Alle Fehler kopieren</source>
        <translation>Alle Fehler kopieren</translation>
    </message>
    <message>
        <source>Markierte Fehler Kopieren</source>
        <translation>Markierte Fehler Kopieren</translation>
    </message>
    <message>
        <source>Der Vorgang konnte nicht erfolgreich abgeschlossen werden.</source>
        <translation>Der Vorgang konnte nicht erfolgreich abgeschlossen werden.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde mit Warnungen abgeschlossen. Bitte überprüfen Sie die Warnungen.</source>
        <translation>Der Vorgang wurde mit Warnungen abgeschlossen. Bitte überprüfen Sie die Warnungen.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde erfolgreich abgeschlossen. Bitte beachten Sie die Hinweise.</source>
        <translation>Der Vorgang wurde erfolgreich abgeschlossen. Bitte beachten Sie die Hinweise.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde erfolgreich abgeschlossen.</source>
        <translation>Der Vorgang wurde erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <source>Es ist z.Zt. kein Update verfügbar, aber wir haben diese Neuigkeiten für Sie:</source>
        <translation>Es ist z.Zt. kein Update verfügbar, aber wir haben diese Neuigkeiten für Sie:</translation>
    </message>
    <message>
        <source>Diesen Dialog in Zukunft nicht mehr anzeigen</source>
        <translation>Diesen Dialog in Zukunft nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>nicht mehr anzeigen</source>
        <translation>nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Webseitendialog</source>
        <translation>Webseitendialog</translation>
    </message>
    <message>
        <source>Keine Antwort vom Server erhalten.</source>
        <translation>Keine Antwort vom Server erhalten.</translation>
    </message>
    <message>
        <source>Antwort vom Server kann nicht ausgewertet werden:<byte value="xd"/>
Problemdetails: %1</source>
        <translation>Antwort vom Server kann nicht ausgewertet werden:<byte value="xd"/>
Problemdetails: %1</translation>
    </message>
    <message>
        <source>Es ist ein Serverfehler aufgetreten:<byte value="xd"/>
Problemdetails: %1</source>
        <translation>Es ist ein Serverfehler aufgetreten:<byte value="xd"/>
Problemdetails: %1</translation>
    </message>
    <message>
        <source>Es ist ein Serverfehler aufgetreten.</source>
        <translation>Es ist ein Serverfehler aufgetreten.</translation>
    </message>
    <message>
        <source>Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.</source>
        <translation>Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.</translation>
    </message>
    <message>
        <source>Die Verbindung ist abgebrochen.</source>
        <translation>Die Verbindung ist abgebrochen.</translation>
    </message>
    <message>
        <source>Es ist ein unbekannter Fehler aufgetreten.</source>
        <translation>Es ist ein unbekannter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Bitte probieren Sie es später nocheinmal.</source>
        <translation>Bitte probieren Sie es später nocheinmal.</translation>
    </message>
    <message>
        <source>Problemdetails:</source>
        <translation>Problemdetails:</translation>
    </message>
    <message>
        <source>Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.</source>
        <translation>Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.</translation>
    </message>
    <message>
        <source>Es ist z.Zt. keine neuere Version von &quot;%1&quot; vorhanden.</source>
        <translation>Es ist z.Zt. keine neuere Version von &quot;%1&quot; vorhanden.</translation>
    </message>
    <message>
        <source>Autom. Update</source>
        <translation>Autom. Update</translation>
    </message>
    <message>
        <source> Automatische Updateprüfung: </source>
        <translation> Automatische Updateprüfung: </translation>
    </message>
    <message>
        <source>Die automatische Updateprüfung prüft in regelmäßigen Abständen, ob neue Versionen der Software im Internet zum Download bereit stehen. Wenn es Updates gibt, werden Sie benachrichtigt.</source>
        <translation>Die automatische Updateprüfung prüft in regelmäßigen Abständen, ob neue Versionen der Software im Internet zum Download bereit stehen. Wenn es Updates gibt, werden Sie benachrichtigt.</translation>
    </message>
    <message>
        <source>Automatische Updateprüfung aktivieren</source>
        <translation>Automatische Updateprüfung aktivieren</translation>
    </message>
    <message>
        <source>Updateprüfung alle:</source>
        <translation>Updateprüfung alle:</translation>
    </message>
    <message>
        <source>Tage</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Produkt aktualisieren</source>
        <translation>Produkt aktualisieren</translation>
    </message>
    <message>
        <source>Öffnet eine Webseite zum Downloaden von Produktaktualisierungen</source>
        <translation>Öffnet eine Webseite zum Downloaden von Produktaktualisierungen</translation>
    </message>
    <message>
        <source>Zusätzliche Plug-ins ...</source>
        <translation>Zusätzliche Plug-ins ...</translation>
    </message>
    <message>
        <source>Ruft eine Webseite auf, wo es Plug-ins für diese Anwendung gibt</source>
        <translation>Ruft eine Webseite auf, wo es Plug-ins für diese Anwendung gibt</translation>
    </message>
    <message>
        <source>Info über...</source>
        <translation>Info über...</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Neue Version verfügbar</source>
        <translation>Neue Version verfügbar</translation>
    </message>
    <message>
        <source>Update-Info</source>
        <translation>Update-Info</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Es ist eine neuere Version von &quot;%1&quot; vorhanden.</source>
        <translation><byte value="xd"/>
Es ist eine neuere Version von &quot;%1&quot; vorhanden.</translation>
    </message>
    <message>
        <source>Die Netzwerkbibliothek &quot;%1&quot; konnte nicht geladen werden. Bitte installieren Sie libcurl (Paket &quot;libcurl4&quot;).</source>
        <translation>Die Netzwerkbibliothek &quot;%1&quot; konnte nicht geladen werden. Bitte installieren Sie libcurl (Paket &quot;libcurl4&quot;).</translation>
    </message>
    <message>
        <source>Das temporäre Verzeichnis &quot;%1&quot; ist kein vollständiger Pfad. Geben Sie bitte einen Pfad an, der mit &quot;/&quot; beginnt.</source>
        <translation>Das temporäre Verzeichnis &quot;%1&quot; ist kein vollständiger Pfad. Geben Sie bitte einen Pfad an, der mit &quot;/&quot; beginnt.</translation>
    </message>
</context>
<context>
    <name>WizardStrings</name>
    <message>
        <source>Unbenannt</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Erstelle Menü-Struktur</source>
        <translation>Erstelle Menü-Struktur</translation>
    </message>
    <message>
        <source>Es wurde keine Start-Seite festgelegt. Dies ist zwingend erforderlich!</source>
        <translation>Es wurde keine Start-Seite festgelegt. Dies ist zwingend erforderlich!</translation>
    </message>
    <message>
        <source>Die Zusammenstellung besitzt kein Icon!</source>
        <translation>Die Zusammenstellung besitzt kein Icon!</translation>
    </message>
    <message>
        <source>Es wurde kein Zielverzeichnis bestimmt. Dies ist zwingend erforderlich!</source>
        <translation>Es wurde kein Zielverzeichnis bestimmt. Dies ist zwingend erforderlich!</translation>
    </message>
    <message>
        <source>Der Norvika-Player konnte in Ihrem System nicht gefunden werden!</source>
        <translation>Der Norvika-Player konnte in Ihrem System nicht gefunden werden!</translation>
    </message>
    <message>
        <source>Das Icon &quot;%1&quot; konnte nicht gefunden werden!</source>
        <translation>Das Icon &quot;%1&quot; konnte nicht gefunden werden!</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht erstellt werden.</source>
        <translation>Das Verzeichnis &quot;%1&quot; kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht erstellt werden.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht umbenannt werden.</source>
        <translation>Die Datei &quot;%1&quot; kann nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation>Das Verzeichnis &quot;%1&quot; kann nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des Ordners<byte value="xd"/><byte value="xd"/>&quot;%1&quot;<byte value="xd"/><byte value="xd"/> nun auf eine CD oder DVD brennen.</source>
        <translation>Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des Ordners<byte value="xd"/><byte value="xd"/>&quot;%1&quot;<byte value="xd"/><byte value="xd"/> nun auf eine CD oder DVD brennen.</translation>
    </message>
    <message>
        <source>Fehlerbericht senden</source>
        <translation>Fehlerbericht senden</translation>
    </message>
    <message>
        <source>Fehlerbericht speichern</source>
        <translation>Fehlerbericht speichern</translation>
    </message>
    <message>
        <source>Fehlerbericht drucken</source>
        <translation>Fehlerbericht drucken</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Überspringen</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Kontakt-Informationen</source>
        <translation>Kontakt-Informationen</translation>
    </message>
    <message>
        <source>Ihr Name:</source>
        <translation>Ihr Name:</translation>
    </message>
    <message>
        <source>Ihre E-Mail-Adresse:</source>
        <translation>Ihre E-Mail-Adresse:</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Fehler-Details</source>
        <translation>Fehler-Details</translation>
    </message>
    <message>
        <source>In welcher Situation trat der Fehler auf?</source>
        <translation>In welcher Situation trat der Fehler auf?</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Screenshot senden</source>
        <translation>Screenshot senden</translation>
    </message>
    <message>
        <source>(Zum  Bearbeiten, auf das Bild klicken.)</source>
        <translation>(Zum  Bearbeiten, auf das Bild klicken.)</translation>
    </message>
    <message>
        <source>Fehlerbericht senden: %appname%</source>
        <translation>Fehlerbericht senden: %appname%</translation>
    </message>
    <message>
        <source>Ein Fehler ist in der Anwendung aufgetreten.</source>
        <translation>Ein Fehler ist in der Anwendung aufgetreten.</translation>
    </message>
    <message>
        <source>Die Anwendung scheint eingefroren zu sein.</source>
        <translation>Die Anwendung scheint eingefroren zu sein.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%modname%&quot; scheint defekt zu sein.</source>
        <translation>Die Datei &quot;%modname%&quot; scheint defekt zu sein.</translation>
    </message>
    <message>
        <source>Fehlerbericht anzeigen</source>
        <translation>Fehlerbericht anzeigen</translation>
    </message>
    <message>
        <source>Anwendung fortsetzen</source>
        <translation>Anwendung fortsetzen</translation>
    </message>
    <message>
        <source>Anwendung neu starten</source>
        <translation>Anwendung neu starten</translation>
    </message>
    <message>
        <source>Anwendung schließen</source>
        <translation>Anwendung schließen</translation>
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
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Bitte einen Moment warten...</source>
        <translation>Bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Fehlerreport</source>
        <translation>Fehlerreport</translation>
    </message>
    <message>
        <source>%bugReport%</source>
        <translation>%bugReport%</translation>
    </message>
    <message>
        <source>Sende Fehlerbericht...</source>
        <translation>Sende Fehlerbericht...</translation>
    </message>
    <message>
        <source>Bereite Anhänge vor...</source>
        <translation>Bereite Anhänge vor...</translation>
    </message>
    <message>
        <source>Suche Mailserver...</source>
        <translation>Suche Mailserver...</translation>
    </message>
    <message>
        <source>Verbinde mit Server...</source>
        <translation>Verbinde mit Server...</translation>
    </message>
    <message>
        <source>Anmeldung...</source>
        <translation>Anmeldung...</translation>
    </message>
    <message>
        <source>Sende E-Mail...</source>
        <translation>Sende E-Mail...</translation>
    </message>
    <message>
        <source>Setze Felder...</source>
        <translation>Setze Felder...</translation>
    </message>
    <message>
        <source>Sende Anhänge...</source>
        <translation>Sende Anhänge...</translation>
    </message>
    <message>
        <source>Fertig stellen...</source>
        <translation>Fertig stellen...</translation>
    </message>
    <message>
        <source>Leider konnte der Fehlerbericht nicht gesendet werden.</source>
        <translation>Leider konnte der Fehlerbericht nicht gesendet werden.</translation>
    </message>
    <message>
        <source>Der Fehlerbericht konnte nicht in die Datei &quot;%file%&quot; geschrieben werden.</source>
        <translation>Der Fehlerbericht konnte nicht in die Datei &quot;%file%&quot; geschrieben werden.</translation>
    </message>
    <message>
        <source>Die Dateien in &quot;%1&quot; konnten nicht vollständig auf den Datenträger geschrieben werden.</source>
        <translation>Die Dateien in &quot;%1&quot; konnten nicht vollständig auf den Datenträger geschrieben werden.</translation>
    </message>
    <message>
        <source>Logo konnte nicht geladen werden</source>
        <translation>Logo konnte nicht geladen werden</translation>
    </message>
</context>
</TS>
