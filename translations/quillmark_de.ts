<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Quillmark</name>
    <message>
        <source>%1 file encrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 Datei verschlüsselt</translation>
    </message>
    <message>
        <source>%1 files encrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 Dateien verschlüsselt</translation>
    </message>
    <message>
        <source>%1 file decrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 Datei entschlüsselt</translation>
    </message>
    <message>
        <source>%1 files decrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 Dateien entschlüsselt</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>Both counts of a drop: %1 &quot;... files encrypted&quot;, %2 &quot;... files decrypted&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1.</source>
        <extracomment>The counts of a drop as a line under another summary; %1 is the counts.</extracomment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>No file encrypted or decrypted</source>
        <translation>Keine Datei ver- oder entschlüsselt</translation>
    </message>
    <message>
        <source>Could not encrypt %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation>%1 konnte nicht verschlüsselt werden</translation>
    </message>
    <message>
        <source>Could not decrypt %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation>%1 konnte nicht entschlüsselt werden</translation>
    </message>
    <message>
        <source>Cancelled at %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation>Abgebrochen bei %1</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <extracomment>%1 is a list of folders, joined by &quot;, &quot;.</extracomment>
        <translation>Gespeichert in %1</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Joins the folders of &quot;Saved in %1&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Left out, not a regular file: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Ausgelassen, keine reguläre Datei: %1</translation>
    </message>
    <message>
        <source>Not finished: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Nicht abgeschlossen: %1</translation>
    </message>
    <message>
        <source>Not finished: %1: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 why it was not finished.</extracomment>
        <translation>Nicht abgeschlossen: %1: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the path of the file an error ended the drop at, %2 the error.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <extracomment>After a list of five; %1 is how many more there are.</extracomment>
        <translation>… und %1 weitere</translation>
    </message>
    <message>
        <source>The rest of the drop was skipped (%1 file).</source>
        <extracomment>%1 is a number.</extracomment>
        <translation>Die übrigen abgelegten Dateien wurden übersprungen (%1 Datei).</translation>
    </message>
    <message>
        <source>The rest of the drop was skipped (%1 files).</source>
        <extracomment>%1 is a number.</extracomment>
        <translation>Die übrigen abgelegten Dateien wurden übersprungen (%1 Dateien).</translation>
    </message>
    <message>
        <source>Restore it from the trash to get it back.</source>
        <translation>Stellen Sie die Datei aus dem Papierkorb wieder her, um sie zurückzubekommen.</translation>
    </message>
    <message>
        <source>Restore them from the trash to get them back.</source>
        <translation>Stellen Sie die Dateien aus dem Papierkorb wieder her, um sie zurückzubekommen.</translation>
    </message>
    <message>
        <source>%1 file queued</source>
        <extracomment>A notification&apos;s summary; %1 is a number.</extracomment>
        <translation>%1 Datei in der Warteschlange</translation>
    </message>
    <message>
        <source>%1 files queued</source>
        <extracomment>A notification&apos;s summary; %1 is a number.</extracomment>
        <translation>%1 Dateien in der Warteschlange</translation>
    </message>
    <message>
        <source>They will be processed when the work before them has finished.</source>
        <translation>Die Verarbeitung beginnt, sobald die vorherige Arbeit abgeschlossen ist.</translation>
    </message>
    <message>
        <source>A passphrase of one of the encryption methods may be wrong, or the file may be damaged or truncated. Nothing was changed.</source>
        <translation>Möglicherweise ist die Passphrase eines der Verschlüsselungssysteme falsch, oder die Datei ist beschädigt oder abgeschnitten. Es wurde nichts verändert.</translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>A message box&apos;s title.
----------
A message box&apos;s title, and what a screen reader calls the picture of an error.</extracomment>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>File Administration</source>
        <translation>Dateiverwaltung</translation>
    </message>
    <message>
        <source>Select a file in &quot;Unencrypted Files&quot; first.</source>
        <extracomment>&quot;Unencrypted Files&quot; is the title of File Administration&apos;s list.</extracomment>
        <translation>Wählen Sie zuerst eine Datei unter „Unverschlüsselte Dateien“ aus.</translation>
    </message>
    <message>
        <source>Select a file in &quot;Encrypted Files&quot; first.</source>
        <extracomment>&quot;Encrypted Files&quot; is the title of File Administration&apos;s list.</extracomment>
        <translation>Wählen Sie zuerst eine Datei unter „Verschlüsselte Dateien“ aus.</translation>
    </message>
    <message>
        <source>Not a regular file. Skipping.</source>
        <translation>Keine reguläre Datei. Wird übersprungen.</translation>
    </message>
    <message>
        <source>Preparing file for encryption</source>
        <translation>Datei wird für die Verschlüsselung vorbereitet</translation>
    </message>
    <message>
        <source>The folder selection was cancelled.</source>
        <translation>Die Ordnerauswahl wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Original File NOT Deleted</source>
        <translation>Originaldatei NICHT gelöscht</translation>
    </message>
    <message>
        <source>Original File NOT Deleted, as the result was not written everywhere asked for</source>
        <translation>Originaldatei NICHT gelöscht, da das Ergebnis nicht überall geschrieben wurde, wo verlangt</translation>
    </message>
    <message>
        <source>Original File NOT Deleted :</source>
        <extracomment>A line of the progress log; the reason follows on the next line.</extracomment>
        <translation>Originaldatei NICHT gelöscht :</translation>
    </message>
    <message>
        <source>Original File Deleted</source>
        <translation>Originaldatei gelöscht</translation>
    </message>
    <message>
        <source>Original File moved to the trash : %1</source>
        <extracomment>%1 is the path the file has in the trash now.</extracomment>
        <translation>Originaldatei in den Papierkorb verschoben : %1</translation>
    </message>
    <message>
        <source>Existing file moved to the trash : %1</source>
        <extracomment>%1 is the path the file has in the trash now.</extracomment>
        <translation>Vorhandene Datei in den Papierkorb verschoben : %1</translation>
    </message>
    <message>
        <source>Processing cancelled.</source>
        <translation>Verarbeitung abgebrochen.</translation>
    </message>
    <message>
        <source>Please select the folder you wish to save your encrypted file in.</source>
        <translation>Bitte wählen Sie den Ordner, in dem Sie Ihre verschlüsselte Datei speichern möchten.</translation>
    </message>
    <message>
        <source>Result read back from the disk : it matches the original.</source>
        <translation>Ergebnis vom Datenträger zurückgelesen : Es stimmt mit dem Original überein.</translation>
    </message>
    <message>
        <source>No encryption system has a passphrase, so the file would be written as it is. Set at least one passphrase in Encryption Phrases (Program Settings).</source>
        <translation>Kein Verschlüsselungssystem hat eine Passphrase, daher würde die Datei unverändert geschrieben. Legen Sie unter „Passphrasen für die Verschlüsselung“ (Programmeinstellungen) mindestens eine Passphrase fest.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; changed while it was being processed.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Die Datei „%1“ wurde während der Verarbeitung verändert.</translation>
    </message>
    <message>
        <source>The result &quot;%1&quot; does not read back from the disk as the original: it may be damaged.</source>
        <extracomment>%1 is the path of an encrypted or decrypted file just written.</extracomment>
        <translation>Das Ergebnis „%1“ stimmt beim Zurücklesen vom Datenträger nicht mit dem Original überein: Es ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>File Selected For Encryption</source>
        <translation>Datei zur Verschlüsselung ausgewählt</translation>
    </message>
    <message>
        <source>Preparing file for Encryption</source>
        <translation>Datei wird für die Verschlüsselung vorbereitet</translation>
    </message>
    <message>
        <source>Encrypted file copied to new location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Verschlüsselte Datei an neuen Ort kopiert :</translation>
    </message>
    <message>
        <source>Encrypted file copied to current location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Verschlüsselte Datei an aktuellen Ort kopiert :</translation>
    </message>
    <message>
        <source>Encrypted file NOT copied to new location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Verschlüsselte Datei NICHT an neuen Ort kopiert :</translation>
    </message>
    <message>
        <source>Encrypted file NOT copied to current location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Verschlüsselte Datei NICHT an aktuellen Ort kopiert :</translation>
    </message>
    <message>
        <source>Encryption Complete.</source>
        <translation>Verschlüsselung abgeschlossen.</translation>
    </message>
    <message>
        <source>File Selected For Decryption</source>
        <translation>Datei zur Entschlüsselung ausgewählt</translation>
    </message>
    <message>
        <source>Preparing file for Decryption</source>
        <translation>Datei wird für die Entschlüsselung vorbereitet</translation>
    </message>
    <message>
        <source>Decrypted file copied to new location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Entschlüsselte Datei an neuen Ort kopiert :</translation>
    </message>
    <message>
        <source>Decrypted file copied to current location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Entschlüsselte Datei an aktuellen Ort kopiert :</translation>
    </message>
    <message>
        <source>Decrypted file NOT copied to new location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Entschlüsselte Datei NICHT an neuen Ort kopiert :</translation>
    </message>
    <message>
        <source>Decrypted file NOT copied to current location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Entschlüsselte Datei NICHT an aktuellen Ort kopiert :</translation>
    </message>
    <message>
        <source>Decryption Complete.</source>
        <translation>Entschlüsselung abgeschlossen.</translation>
    </message>
    <message>
        <source>This is the first time Quillmark has been run.
<byte value="xd"/>Set your encryption passphrases before using the program.
<byte value="xd"/>Click OK to begin setting them.</source>
        <extracomment>The line breaks are the program&apos;s own; &quot;OK&quot; is the message box&apos;s button.</extracomment>
        <translation>Quillmark wird zum ersten Mal gestartet.
<byte value="xd"/>Legen Sie Ihre Passphrasen für die Verschlüsselung fest, bevor Sie das Programm verwenden.
<byte value="xd"/>Klicken Sie auf „OK“, um damit zu beginnen.</translation>
    </message>
    <message>
        <source>Program Settings</source>
        <translation>Programmeinstellungen</translation>
    </message>
    <message>
        <source>Show Drop Target</source>
        <translation>Ablagefeld anzeigen</translation>
    </message>
    <message>
        <source>Hide Drop Target</source>
        <translation>Ablagefeld ausblenden</translation>
    </message>
    <message>
        <source>Secure Program</source>
        <translation>Programm sperren</translation>
    </message>
    <message>
        <source>Release Program</source>
        <translation>Programm freigeben</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>The menu item that opens the About box.
----------
The About box&apos;s title.</extracomment>
        <translation>Über Quillmark</translation>
    </message>
    <message>
        <source>Exit Application</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Drop target</source>
        <translation>Ablagefeld</translation>
    </message>
    <message>
        <source>Drop files here</source>
        <translation>Dateien hier ablegen</translation>
    </message>
    <message>
        <source>Drop files here to encrypt them, or .lok files to decrypt them. Arrow keys move the square (with Shift, ten times as far); Return, Space or the menu key open its menu. Starting Quillmark again brings the square back and gives it the keyboard.</source>
        <translation>Legen Sie hier Dateien ab, um sie zu verschlüsseln, oder .lok-Dateien, um sie zu entschlüsseln. Die Pfeiltasten verschieben das Quadrat (mit Umschalt zehnmal so weit); Eingabe, Leertaste oder die Menütaste öffnen sein Menü. Ein erneuter Start von Quillmark holt das Quadrat zurück und gibt ihm den Tastaturfokus.</translation>
    </message>
    <message>
        <source>Quillmark is in the tray</source>
        <translation>Quillmark ist im Infobereich</translation>
    </message>
    <message>
        <source>Its icon in the panel opens the menu. To bring back the drop target, start Quillmark again.</source>
        <translation>Sein Symbol in der Leiste öffnet das Menü. Um das Ablagefeld zurückzuholen, starten Sie Quillmark erneut.</translation>
    </message>
    <message>
        <source>Files not processed</source>
        <translation>Dateien nicht verarbeitet</translation>
    </message>
    <message>
        <source>Secure mode is on: files are not processed until &quot;Release Program&quot; in the menu.</source>
        <extracomment>&quot;Release Program&quot; is the tray menu&apos;s item of that name.</extracomment>
        <translation>Der Sperrmodus ist aktiv: Dateien werden erst nach „Programm freigeben“ im Menü verarbeitet.</translation>
    </message>
    <message>
        <source>Dropped File Processing</source>
        <translation>Verarbeitung abgelegter Dateien</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Progress log</source>
        <translation>Fortschrittsprotokoll</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <extracomment>Beside the percentage in the progress bar; %1 is one of &quot;%1 s&quot;, &quot;%1 min&quot;, &quot;%1 h %2 min&quot;.</extracomment>
        <translation>noch etwa %1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>Time left: %1 seconds.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>Time left: %1 minutes.</extracomment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Time left: %1 hours and %2 minutes.</extracomment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Dri&amp;ve Selection</source>
        <translation>&amp;Laufwerksauswahl</translation>
    </message>
    <message>
        <source>D&amp;irectory Selection</source>
        <translation>&amp;Ordnerauswahl</translation>
    </message>
    <message>
        <source>&amp;Unencrypted Files</source>
        <translation>&amp;Unverschlüsselte Dateien</translation>
    </message>
    <message>
        <source>E&amp;ncrypted Files</source>
        <translation>&amp;Verschlüsselte Dateien</translation>
    </message>
    <message>
        <source>&amp;Encrypt Selected</source>
        <translation>Auswahl ver&amp;schlüsseln</translation>
    </message>
    <message>
        <source>&amp;Decrypt Selected</source>
        <translation>Auswahl &amp;entschlüsseln</translation>
    </message>
    <message>
        <source>&amp;Finished</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>File Administration&apos;s log, as a screen reader names it.</extracomment>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Quillmark %1

Drop files on the red square to encrypt them into .lok files, and drop .lok files to decrypt them. Up to four cipher layers, each keyed from a passphrase of your own.</source>
        <extracomment>%1 is the version; the red square is the drop target.</extracomment>
        <translation>Quillmark %1

Legen Sie Dateien auf dem roten Quadrat ab, um sie zu .lok-Dateien zu verschlüsseln, und legen Sie .lok-Dateien dort ab, um sie zu entschlüsseln. Bis zu vier Verschlüsselungsschichten, jede mit dem Schlüssel aus einer eigenen Passphrase.</translation>
    </message>
    <message>
        <source>Read the &amp;manual</source>
        <translation>&amp;Handbuch lesen</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). There is no warranty.</source>
        <translation>Freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later). Es besteht keinerlei Gewährleistung.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <extracomment>The message when a file cannot be decrypted.</extracomment>
        <translation>Ungültiges Dateiformat</translation>
    </message>
    <message>
        <source>Encryption Phrases</source>
        <translation>Passphrasen für die Verschlüsselung</translation>
    </message>
    <message>
        <source>To protect your files, Quillmark encrypts them with passphrases that you choose.
It has four encryption systems and runs every one that has a passphrase, one after the other.

Tick a system to switch it on: Quillmark asks for its passphrase, then asks you to type it again to confirm it.
System %1 is the recommended one, alone or with others.
A passphrase can be up to 2047 characters long and is case sensitive: PASSWORD is not the same as password.
A file decrypts only with the same systems and passphrases that encrypted it.
The passphrases can be set again later (Program Settings, Clear All Passphrases), but files encrypted before then still need the old ones.</source>
        <extracomment>%1 is the recommended system, e.g. &quot;4 (AES-256)&quot;.</extracomment>
        <translation>Zum Schutz Ihrer Dateien verschlüsselt Quillmark sie mit Passphrasen, die Sie selbst wählen.
Es hat vier Verschlüsselungssysteme und wendet nacheinander jedes an, das eine Passphrase hat.

Kreuzen Sie ein System an, um es einzuschalten: Quillmark fragt nach seiner Passphrase und bittet Sie dann, sie zur Bestätigung erneut einzugeben.
System %1 wird empfohlen, allein oder zusammen mit anderen.
Eine Passphrase kann bis zu 2047 Zeichen lang sein; Groß- und Kleinschreibung werden unterschieden: PASSWORT ist nicht dasselbe wie passwort.
Eine Datei lässt sich nur mit denselben Systemen und Passphrasen entschlüsseln, mit denen sie verschlüsselt wurde.
Die Passphrasen lassen sich später neu festlegen (Programmeinstellungen, Alle Passphrasen löschen), doch zuvor verschlüsselte Dateien brauchen weiterhin die alten.</translation>
    </message>
    <message>
        <source>Encryption System 1</source>
        <translation>Verschlüsselungssystem 1</translation>
    </message>
    <message>
        <source>Encryption System 2</source>
        <translation>Verschlüsselungssystem 2</translation>
    </message>
    <message>
        <source>Encryption System 3</source>
        <translation>Verschlüsselungssystem 3</translation>
    </message>
    <message>
        <source>Encryption System 4</source>
        <translation>Verschlüsselungssystem 4</translation>
    </message>
    <message>
        <source>Use system &amp;%1</source>
        <extracomment>%1 is a system, e.g. &quot;1 (Blowfish)&quot;; the &amp; before it makes its number the access key.</extracomment>
        <translation>System &amp;%1 verwenden</translation>
    </message>
    <message>
        <source>Use system &amp;%1, recommended</source>
        <extracomment>%1 is a system, e.g. &quot;4 (AES-256)&quot;; the &amp; before it makes its number the access key.</extracomment>
        <translation>System &amp;%1 verwenden, empfohlen</translation>
    </message>
    <message>
        <source>Enter passphrase for system %1</source>
        <extracomment>A password prompt&apos;s label; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation>Passphrase für System %1 eingeben</translation>
    </message>
    <message>
        <source>Confirm passphrase for system %1</source>
        <extracomment>A password prompt&apos;s label; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation>Passphrase für System %1 bestätigen</translation>
    </message>
    <message>
        <source>You need to set at least one encryption passphrase
<byte value="xd"/>to use Quillmark.</source>
        <translation>Sie müssen mindestens eine Passphrase für die Verschlüsselung festlegen,
<byte value="xd"/>um Quillmark zu verwenden.</translation>
    </message>
    <message>
        <source>Quillmark needs at least one passphrase to work.
<byte value="xd"/>Without one it ends now, and asks again at its next start.</source>
        <translation>Quillmark benötigt mindestens eine Passphrase, um zu arbeiten.
<byte value="xd"/>Ohne Passphrase wird Quillmark jetzt beendet und fragt beim nächsten Start erneut danach.</translation>
    </message>
    <message>
        <source>&amp;End Quillmark</source>
        <translation>Quillmark &amp;beenden</translation>
    </message>
    <message>
        <source>&amp;Back to Setup</source>
        <translation>&amp;Zurück zur Einrichtung</translation>
    </message>
    <message>
        <source>Current Passphrases</source>
        <translation>Aktuelle Passphrasen</translation>
    </message>
    <message>
        <source>System %1</source>
        <extracomment>A group&apos;s title; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation>System %1</translation>
    </message>
    <message>
        <source>No passphrase</source>
        <translation>Keine Passphrase</translation>
    </message>
    <message>
        <source>Start-up</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>File Output</source>
        <translation>Dateiausgabe</translation>
    </message>
    <message>
        <source>Program Security</source>
        <translation>Programmsicherheit</translation>
    </message>
    <message>
        <source>Protection Options</source>
        <translation>Schutzoptionen</translation>
    </message>
    <message>
        <source>File Association</source>
        <translation>Dateizuordnung</translation>
    </message>
    <message>
        <source>Launcher</source>
        <extracomment>A group&apos;s title: the option that puts a Quillmark icon (a launcher) on the desktop.</extracomment>
        <translation>Starter</translation>
    </message>
    <message>
        <source>Passphrases</source>
        <translation>Passphrasen</translation>
    </message>
    <message>
        <source>&amp;Start Quillmark when you log in</source>
        <translation>Quillmark beim Anmelden &amp;starten</translation>
    </message>
    <message>
        <source>Save each result in its original&apos;s &amp;folder</source>
        <translation>Ergebnis im &amp;Ordner des Originals speichern</translation>
    </message>
    <message>
        <source>&amp;Ask for a folder for each file</source>
        <translation>Für &amp;jede Datei nach einem Ordner fragen</translation>
    </message>
    <message>
        <source>De&amp;lete the original once it is encrypted or decrypted</source>
        <translation>Original nach dem Ver- oder Entschlüsseln &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Protect Quillmark with a master password</source>
        <translation>Quillmark mit einem Master-&amp;Passwort schützen</translation>
    </message>
    <message>
        <source>Master password: set</source>
        <translation>Master-Passwort: festgelegt</translation>
    </message>
    <message>
        <source>Master password: not set</source>
        <translation>Master-Passwort: nicht festgelegt</translation>
    </message>
    <message>
        <source>Start in secure &amp;mode (the menu locked until released)</source>
        <translation>Im Sperr&amp;modus starten (Menü gesperrt bis zur Freigabe)</translation>
    </message>
    <message>
        <source>Ask for the password at every sta&amp;rt</source>
        <translation>Bei jedem Sta&amp;rt nach dem Passwort fragen</translation>
    </message>
    <message>
        <source>&amp;Open .lok files with Quillmark, with its entries in the file manager&apos;s menu</source>
        <translation>.lok-Dateien mit Quillmark ö&amp;ffnen, mit Einträgen im Menü des Dateimanagers</translation>
    </message>
    <message>
        <source>Put a Quillmark launcher on the des&amp;ktop</source>
        <translation>Quillmark-Starter auf dem Des&amp;ktop anlegen</translation>
    </message>
    <message>
        <source>Cl&amp;ear All Passphrases</source>
        <translation>Alle Passphrasen lös&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Display Current Passphrases</source>
        <translation>Aktuelle Passphrasen an&amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Update Settings</source>
        <translation>&amp;Einstellungen speichern</translation>
    </message>
    <message>
        <source>Clear all passphrases?
<byte value="xd"/>Files encrypted with them can be decrypted again only once the same passphrases are set. This cannot be undone.</source>
        <translation>Alle Passphrasen löschen?
<byte value="xd"/>Mit ihnen verschlüsselte Dateien lassen sich erst wieder entschlüsseln, wenn dieselben Passphrasen festgelegt sind. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>&amp;Clear Passphrases</source>
        <translation>Passphrasen &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Keep Them</source>
        <translation>&amp;Behalten</translation>
    </message>
    <message>
        <source>Enter your master password</source>
        <translation>Geben Sie Ihr Master-Passwort ein</translation>
    </message>
    <message>
        <source>Confirm your master password</source>
        <translation>Bestätigen Sie Ihr Master-Passwort</translation>
    </message>
    <message>
        <source>Sorry the passwords you entered do not match.</source>
        <translation>Die eingegebenen Passwörter stimmen leider nicht überein.</translation>
    </message>
    <message>
        <source>Please enter your master password</source>
        <translation>Bitte geben Sie Ihr Master-Passwort ein</translation>
    </message>
    <message>
        <source>Sorry the password you entered is too long.
<byte value="xd"/>At most 2047 characters can be kept.</source>
        <translation>Das eingegebene Passwort ist leider zu lang.
<byte value="xd"/>Es können höchstens 2047 Zeichen gespeichert werden.</translation>
    </message>
    <message>
        <source>Sorry the password you entered is not correct.
<byte value="xd"/>This program will now terminate.</source>
        <translation>Das eingegebene Passwort ist leider nicht korrekt.
<byte value="xd"/>Das Programm wird jetzt beendet.</translation>
    </message>
    <message>
        <source>The file managers&apos; Quillmark entries could not be written.</source>
        <translation>Die Quillmark-Einträge für die Dateimanager konnten nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Information</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>The password library could not start.</source>
        <translation>Die Passwort-Bibliothek konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Not enough memory to protect the master password.</source>
        <translation>Nicht genügend Speicher, um das Master-Passwort zu schützen.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <extracomment>%1 is a file&apos;s full path.</extracomment>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>The program path is unknown</source>
        <translation>Der Programmpfad ist unbekannt</translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; is not UTF-8, which desktop entries need</source>
        <extracomment>%1 is the program&apos;s path.</extracomment>
        <translation>Der Programmpfad „%1“ ist nicht in UTF-8, das Desktop-Einträge benötigen</translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; holds a &quot;%&quot;, with which desktop entries cannot start it; move the program to a folder without one</source>
        <extracomment>%1 is the program&apos;s path; &quot;%&quot; is the percent sign the path holds.</extracomment>
        <translation>Der Programmpfad „%1“ enthält ein „%“, mit dem Desktop-Einträge es nicht starten können; verschieben Sie das Programm in einen Ordner ohne dieses Zeichen</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Datei „%1“ kann nicht geschrieben werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Datei „%1“ kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>Cannot delete file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Datei „%1“ kann nicht gelöscht werden. %2</translation>
    </message>
    <message>
        <source>Cannot create folder &quot;%1&quot;. %2</source>
        <extracomment>%1 is a folder&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Ordner „%1“ kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; changed while it was being read.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Die Datei „%1“ wurde während des Lesens verändert.</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>No home folder for the association</source>
        <translation>Kein persönlicher Ordner für die Dateizuordnung</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Datei „%1“ kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>It is the input file</source>
        <extracomment>Why a result is not written: its name is the file being processed.</extracomment>
        <translation>Es ist die Eingabedatei</translation>
    </message>
    <message>
        <source>Cannot move &quot;%1&quot; to the trash. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason.</extracomment>
        <translation>„%1“ kann nicht in den Papierkorb verschoben werden. %2</translation>
    </message>
    <message>
        <source>%1 cannot be created: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>%1 kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation>%1 ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>The trash %1 cannot be opened: %2</source>
        <extracomment>A reason; %1 is the trash folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Der Papierkorb %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Its record cannot be created in %1/info: %2</source>
        <extracomment>A reason; &quot;Its&quot; is the file&apos;s. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Der Eintrag der Datei kann in %1/info nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>Its record cannot be written in %1/info: %2</source>
        <extracomment>A reason; &quot;Its&quot; is the file&apos;s. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Der Eintrag der Datei kann in %1/info nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>It cannot be moved into %1/files: %2</source>
        <extracomment>A reason; &quot;It&quot; is the file. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Die Datei kann nicht nach %1/files verschoben werden: %2</translation>
    </message>
    <message>
        <source>No file is named</source>
        <translation>Kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>It names no file</source>
        <translation>Der Pfad bezeichnet keine Datei</translation>
    </message>
    <message>
        <source>No trash can take it: %1</source>
        <extracomment>A reason; &quot;it&quot; is the file. %1 says why no trash folder could be used.</extracomment>
        <translation>Kein Papierkorb kann die Datei aufnehmen: %1</translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <extracomment>What a screen reader calls the part of a list or log that holds its scroll bar.</extracomment>
        <translation>Vertikale Bildlaufleiste</translation>
    </message>
    <message>
        <source>Horizontal scroll bar</source>
        <extracomment>What a screen reader calls the part of a list or log that holds its scroll bar.</extracomment>
        <translation>Horizontale Bildlaufleiste</translation>
    </message>
    <message>
        <source>&amp;Passphrase:</source>
        <translation>&amp;Passphrase:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>passphrase</source>
        <extracomment>Found in a password prompt&apos;s title (letter case aside), this word makes the field&apos;s label &quot;&amp;Passphrase:&quot; rather than &quot;&amp;Password:&quot;: the word the prompts&apos; titles use for a passphrase.</extracomment>
        <translation>Passphrase</translation>
    </message>
    <message>
        <source>OK</source>
        <extracomment>The password prompt&apos;s button.</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>The password prompt&apos;s button.</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Question</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Warning</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Buttons</source>
        <extracomment>What a screen reader calls a message box&apos;s row of buttons.</extracomment>
        <translation>Schaltflächen</translation>
    </message>
    <message>
        <source>Existing file put back from the trash : %1</source>
        <extracomment>%1 is the path of a file that a result had replaced.</extracomment>
        <translation>Vorhandene Datei aus dem Papierkorb zurückgelegt : %1</translation>
    </message>
    <message>
        <source>The file that had the name %1 went to the trash.</source>
        <extracomment>%1 is a file&apos;s path: a result took its name, newer or older.</extracomment>
        <translation>Die Datei, die den Namen %1 trug, liegt jetzt im Papierkorb.</translation>
    </message>
    <message>
        <source>%1 files that had the results&apos; names went to the trash:</source>
        <extracomment>%1 is a number; the paths follow, one a line.</extracomment>
        <translation>%1 Dateien, die die Namen der Ergebnisse trugen, liegen jetzt im Papierkorb:</translation>
    </message>
    <message>
        <source>The original was deleted.</source>
        <extracomment>With &quot;delete the original&quot; on, after encrypting.</extracomment>
        <translation>Das Original wurde gelöscht.</translation>
    </message>
    <message>
        <source>The %1 originals were deleted.</source>
        <extracomment>With &quot;delete the original&quot; on, after encrypting; %1 is a number.</extracomment>
        <translation>Die %1 Originale wurden gelöscht.</translation>
    </message>
    <message>
        <source>The encrypted file went to the trash.</source>
        <extracomment>With &quot;delete the original&quot; on, after decrypting.</extracomment>
        <translation>Die verschlüsselte Datei liegt jetzt im Papierkorb.</translation>
    </message>
    <message>
        <source>The %1 encrypted files went to the trash.</source>
        <extracomment>With &quot;delete the original&quot; on, after decrypting; %1 is a number.</extracomment>
        <translation>Die %1 verschlüsselten Dateien liegen jetzt im Papierkorb.</translation>
    </message>
    <message>
        <source>No program on this system opens the manual at %1.

In a terminal, &quot;man quillmark&quot; shows it too.</source>
        <extracomment>%1 is the manual&apos;s address; &quot;man quillmark&quot; is a command, not translated.</extracomment>
        <translation>Kein Programm auf diesem System öffnet das Handbuch unter %1.

In einem Terminal zeigt es auch „man quillmark“.</translation>
    </message>
    <message>
        <source>S&amp;how</source>
        <extracomment>A toggle beside the password field: shows what was typed while pressed.</extracomment>
        <translation>An&amp;zeigen</translation>
    </message>
    <message>
        <source>Last Drop&apos;s Log</source>
        <extracomment>A window&apos;s title.</extracomment>
        <translation>Protokoll der letzten Ablage</translation>
    </message>
    <message>
        <source>C&amp;opy All</source>
        <extracomment>A button: the whole log to the clipboard.</extracomment>
        <translation>Alles &amp;kopieren</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>No file has been dropped yet.</source>
        <translation>Es wurde noch keine Datei abgelegt.</translation>
    </message>
    <message>
        <source>Details</source>
        <extracomment>The action of a drop&apos;s notice that opens its log.</extracomment>
        <translation>Details</translation>
    </message>
    <message>
        <source>The drop target may be covered</source>
        <extracomment>A notification&apos;s summary.</extracomment>
        <translation>Das Ablagefeld kann verdeckt werden</translation>
    </message>
    <message>
        <source>On this desktop the compositor places the red square and may cover it with other windows. Start Quillmark again, or choose &quot;Show Drop Target&quot; in the menu, to bring it forward.</source>
        <extracomment>&quot;Show Drop Target&quot; is the tray menu&apos;s item of that name.</extracomment>
        <translation>Auf diesem Desktop platziert der Compositor das rote Quadrat und kann es mit anderen Fenstern verdecken. Starten Sie Quillmark erneut oder wählen Sie „Ablagefeld anzeigen“ im Menü, um es nach vorn zu holen.</translation>
    </message>
    <message>
        <source>Encryption System %1 Complete.</source>
        <extracomment>A line of the progress log; %1 is the number of an encryption system.</extracomment>
        <translation>Verschlüsselungssystem %1 abgeschlossen.</translation>
    </message>
    <message>
        <source>Encryption System %1 Not Set. Skipping.</source>
        <extracomment>A line of the progress log; %1 is the number of an encryption system.</extracomment>
        <translation>Verschlüsselungssystem %1 nicht festgelegt. Wird übersprungen.</translation>
    </message>
    <message>
        <source>Decryption System %1 Complete.</source>
        <extracomment>A line of the progress log; %1 is the number of a step of the decryption.</extracomment>
        <translation>Entschlüsselungssystem %1 abgeschlossen.</translation>
    </message>
    <message>
        <source>Decryption System %1 Not Set. Skipping.</source>
        <extracomment>A line of the progress log; %1 is the number of a step of the decryption.</extracomment>
        <translation>Entschlüsselungssystem %1 nicht festgelegt. Wird übersprungen.</translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; holds a control character, which desktop entries cannot carry</source>
        <extracomment>%1 is the program&apos;s path.</extracomment>
        <translation>Der Programmpfad „%1“ enthält ein Steuerzeichen, das Desktop-Einträge nicht aufnehmen können</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file of Thunar&apos;s actions that Quillmark understands; it is left as it is.</source>
        <extracomment>%1 is the path of Thunar&apos;s actions file, uca.xml.</extracomment>
        <translation>„%1“ ist keine Datei mit Thunar-Aktionen, die Quillmark versteht; sie bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The configuration folder is unknown: neither XDG_CONFIG_HOME nor HOME is set.</source>
        <translation>Der Konfigurationsordner ist unbekannt: weder XDG_CONFIG_HOME noch HOME ist gesetzt.</translation>
    </message>
    <message>
        <source>The data folder is unknown: neither XDG_DATA_HOME nor HOME is set.</source>
        <translation>Der Datenordner ist unbekannt: weder XDG_DATA_HOME noch HOME ist gesetzt.</translation>
    </message>
    <message>
        <source>Its name is not text that a desktop entry can carry.</source>
        <translation>Sein Name ist kein Text, den ein Desktop-Eintrag aufnehmen kann.</translation>
    </message>
    <message>
        <source>The desktop folder is unknown.</source>
        <translation>Der Schreibtischordner ist unbekannt.</translation>
    </message>
    <message>
        <source>The name of the folder &quot;%1&quot; holds bytes that are not text, so it cannot be told apart from another folder. Rename it, or choose another folder.</source>
        <translation>Der Name des Ordners „%1“ enthält Bytes, die kein Text sind, daher lässt er sich nicht von einem anderen Ordner unterscheiden. Benennen Sie ihn um oder wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>The dropped files could not be read from the program they were dragged from. Drag them again.</source>
        <translation>Die abgelegten Dateien konnten nicht aus dem Programm gelesen werden, aus dem sie gezogen wurden. Ziehen Sie sie erneut.</translation>
    </message>
    <message>
        <source>Record kept: decrypting checks the passphrases and the file. %1</source>
        <extracomment>Under &quot;Encrypted Files&quot;; %1 says which systems (&quot;It was encrypted with systems 1 and 4.&quot;).</extracomment>
        <translation>Nachweis vorhanden: Beim Entschlüsseln werden die Passphrasen und die Datei geprüft. %1</translation>
    </message>
    <message>
        <source>No record: a wrong passphrase may not be told when this file is decrypted.</source>
        <extracomment>Under &quot;Encrypted Files&quot;, for a file an earlier version wrote or one kept where no record can go.</extracomment>
        <translation>Kein Nachweis: Eine falsche Passphrase wird beim Entschlüsseln dieser Datei womöglich nicht erkannt.</translation>
    </message>
    <message>
        <source>Record checked : the passphrases and the file are the ones it was encrypted with.</source>
        <translation>Nachweis geprüft : Die Passphrasen und die Datei sind die, mit denen sie verschlüsselt wurde.</translation>
    </message>
    <message>
        <source>No record could be kept beside the encrypted files in %1, so a wrong passphrase cannot be told there when they are decrypted: %2</source>
        <extracomment>%1 is a folder; %2 why (the system&apos;s words).</extracomment>
        <translation>Neben den verschlüsselten Dateien in %1 konnte kein Nachweis abgelegt werden, daher wird dort beim Entschlüsseln eine falsche Passphrase nicht erkannt: %2</translation>
    </message>
    <message>
        <source>its file system keeps no extended attributes.</source>
        <extracomment>The reason given after a folder when its file system keeps no extended attributes.</extracomment>
        <translation>Sein Dateisystem speichert keine erweiterten Attribute.</translation>
    </message>
    <message>
        <source>The passphrases do not match the ones this file was encrypted with, or the file was changed after it was encrypted.</source>
        <translation>Die Passphrasen stimmen nicht mit denen überein, mit denen diese Datei verschlüsselt wurde, oder die Datei wurde nach dem Verschlüsseln verändert.</translation>
    </message>
    <message>
        <source>It was encrypted with system %1.</source>
        <extracomment>%1 is the number of an encryption system.</extracomment>
        <translation>Sie wurde mit System %1 verschlüsselt.</translation>
    </message>
    <message>
        <source>It was encrypted with systems %1 and %2.</source>
        <extracomment>%1 is a list of encryption systems&apos; numbers (&quot;1, 2&quot;), %2 the last one.</extracomment>
        <translation>Sie wurde mit den Systemen %1 und %2 verschlüsselt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has no record to check the passphrases and its content against.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Die Datei „%1“ hat keinen Nachweis, gegen den die Passphrasen und ihr Inhalt geprüft werden könnten.</translation>
    </message>
</context>
</TS>
