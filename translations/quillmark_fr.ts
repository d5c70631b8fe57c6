<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Quillmark</name>
    <message>
        <source>%1 file encrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 fichier chiffré</translation>
    </message>
    <message>
        <source>%1 files encrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 fichiers chiffrés</translation>
    </message>
    <message>
        <source>%1 file decrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 fichier déchiffré</translation>
    </message>
    <message>
        <source>%1 files decrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation>%1 fichiers déchiffrés</translation>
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
        <translation>Aucun fichier chiffré ni déchiffré</translation>
    </message>
    <message>
        <source>Could not encrypt %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation>Impossible de chiffrer %1</translation>
    </message>
    <message>
        <source>Could not decrypt %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation>Impossible de déchiffrer %1</translation>
    </message>
    <message>
        <source>Cancelled at %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation>Annulé pendant le traitement de %1</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <extracomment>%1 is a list of folders, joined by &quot;, &quot;.</extracomment>
        <translation>Enregistré dans %1</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Joins the folders of &quot;Saved in %1&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Left out, not a regular file: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Ignoré, pas un fichier ordinaire&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not finished: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Non terminé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not finished: %1: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 why it was not finished.</extracomment>
        <translation>Non terminé&#xa0;: %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the path of the file an error ended the drop at, %2 the error.</extracomment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <extracomment>After a list of five; %1 is how many more there are.</extracomment>
        <translation>… et %1 de plus</translation>
    </message>
    <message>
        <source>The rest of the drop was skipped (%1 file).</source>
        <extracomment>%1 is a number.</extracomment>
        <translation>Le reste du dépôt a été ignoré (%1 fichier).</translation>
    </message>
    <message>
        <source>The rest of the drop was skipped (%1 files).</source>
        <extracomment>%1 is a number.</extracomment>
        <translation>Le reste du dépôt a été ignoré (%1 fichiers).</translation>
    </message>
    <message>
        <source>Restore it from the trash to get it back.</source>
        <translation>Restaurez-le depuis la corbeille pour le récupérer.</translation>
    </message>
    <message>
        <source>Restore them from the trash to get them back.</source>
        <translation>Restaurez-les depuis la corbeille pour les récupérer.</translation>
    </message>
    <message>
        <source>%1 file queued</source>
        <extracomment>A notification&apos;s summary; %1 is a number.</extracomment>
        <translation>%1 fichier en attente</translation>
    </message>
    <message>
        <source>%1 files queued</source>
        <extracomment>A notification&apos;s summary; %1 is a number.</extracomment>
        <translation>%1 fichiers en attente</translation>
    </message>
    <message>
        <source>They will be processed when the work before them has finished.</source>
        <translation>Ils seront traités dès que le travail qui les précède sera terminé.</translation>
    </message>
    <message>
        <source>A passphrase of one of the encryption methods may be wrong, or the file may be damaged or truncated. Nothing was changed.</source>
        <translation>La phrase secrète de l&apos;une des méthodes de chiffrement est peut-être incorrecte, ou le fichier est peut-être endommagé ou tronqué. Rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>A message box&apos;s title.
----------
A message box&apos;s title, and what a screen reader calls the picture of an error.</extracomment>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>File Administration</source>
        <translation>Gestion des fichiers</translation>
    </message>
    <message>
        <source>Select a file in &quot;Unencrypted Files&quot; first.</source>
        <extracomment>&quot;Unencrypted Files&quot; is the title of File Administration&apos;s list.</extracomment>
        <translation>Sélectionnez d&apos;abord un fichier dans «&#xa0;Fichiers non chiffrés&#xa0;».</translation>
    </message>
    <message>
        <source>Select a file in &quot;Encrypted Files&quot; first.</source>
        <extracomment>&quot;Encrypted Files&quot; is the title of File Administration&apos;s list.</extracomment>
        <translation>Sélectionnez d&apos;abord un fichier dans «&#xa0;Fichiers chiffrés&#xa0;».</translation>
    </message>
    <message>
        <source>Not a regular file. Skipping.</source>
        <translation>Pas un fichier ordinaire. Ignoré.</translation>
    </message>
    <message>
        <source>Preparing file for encryption</source>
        <translation>Préparation du fichier pour le chiffrement</translation>
    </message>
    <message>
        <source>The folder selection was cancelled.</source>
        <translation>Le choix du dossier a été annulé.</translation>
    </message>
    <message>
        <source>Original File NOT Deleted</source>
        <translation>Fichier original NON supprimé</translation>
    </message>
    <message>
        <source>Original File NOT Deleted, as the result was not written everywhere asked for</source>
        <translation>Fichier original NON supprimé, car le résultat n&apos;a pas été écrit partout où il était demandé</translation>
    </message>
    <message>
        <source>Original File NOT Deleted :</source>
        <extracomment>A line of the progress log; the reason follows on the next line.</extracomment>
        <translation>Fichier original NON supprimé :</translation>
    </message>
    <message>
        <source>Original File Deleted</source>
        <translation>Fichier original supprimé</translation>
    </message>
    <message>
        <source>Original File moved to the trash : %1</source>
        <extracomment>%1 is the path the file has in the trash now.</extracomment>
        <translation>Fichier original mis à la corbeille : %1</translation>
    </message>
    <message>
        <source>Existing file moved to the trash : %1</source>
        <extracomment>%1 is the path the file has in the trash now.</extracomment>
        <translation>Fichier existant mis à la corbeille : %1</translation>
    </message>
    <message>
        <source>Processing cancelled.</source>
        <translation>Traitement annulé.</translation>
    </message>
    <message>
        <source>Please select the folder you wish to save your encrypted file in.</source>
        <translation>Veuillez choisir le dossier dans lequel enregistrer votre fichier chiffré.</translation>
    </message>
    <message>
        <source>Result read back from the disk : it matches the original.</source>
        <translation>Résultat relu depuis le disque : il correspond à l&apos;original.</translation>
    </message>
    <message>
        <source>No encryption system has a passphrase, so the file would be written as it is. Set at least one passphrase in Encryption Phrases (Program Settings).</source>
        <translation>Aucun système de chiffrement n&apos;a de phrase secrète&#xa0;: le fichier serait donc écrit tel quel. Définissez au moins une phrase secrète dans Phrases de chiffrement (Paramètres du programme).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; changed while it was being processed.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Le fichier «&#xa0;%1&#xa0;» a été modifié pendant son traitement.</translation>
    </message>
    <message>
        <source>The result &quot;%1&quot; does not read back from the disk as the original: it may be damaged.</source>
        <extracomment>%1 is the path of an encrypted or decrypted file just written.</extracomment>
        <translation>Le résultat «&#xa0;%1&#xa0;» relu depuis le disque ne correspond pas à l&apos;original&#xa0;: il est peut-être endommagé.</translation>
    </message>
    <message>
        <source>File Selected For Encryption</source>
        <translation>Fichier sélectionné pour le chiffrement</translation>
    </message>
    <message>
        <source>Preparing file for Encryption</source>
        <translation>Préparation du fichier pour le chiffrement</translation>
    </message>
    <message>
        <source>Encrypted file copied to new location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Fichier chiffré copié vers le nouvel emplacement :</translation>
    </message>
    <message>
        <source>Encrypted file copied to current location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Fichier chiffré copié à l&apos;emplacement actuel :</translation>
    </message>
    <message>
        <source>Encrypted file NOT copied to new location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Fichier chiffré NON copié vers le nouvel emplacement :</translation>
    </message>
    <message>
        <source>Encrypted file NOT copied to current location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Fichier chiffré NON copié à l&apos;emplacement actuel :</translation>
    </message>
    <message>
        <source>Encryption Complete.</source>
        <translation>Chiffrement terminé.</translation>
    </message>
    <message>
        <source>File Selected For Decryption</source>
        <translation>Fichier sélectionné pour le déchiffrement</translation>
    </message>
    <message>
        <source>Preparing file for Decryption</source>
        <translation>Préparation du fichier pour le déchiffrement</translation>
    </message>
    <message>
        <source>Decrypted file copied to new location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Fichier déchiffré copié vers le nouvel emplacement :</translation>
    </message>
    <message>
        <source>Decrypted file copied to current location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation>Fichier déchiffré copié à l&apos;emplacement actuel :</translation>
    </message>
    <message>
        <source>Decrypted file NOT copied to new location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Fichier déchiffré NON copié vers le nouvel emplacement :</translation>
    </message>
    <message>
        <source>Decrypted file NOT copied to current location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation>Fichier déchiffré NON copié à l&apos;emplacement actuel :</translation>
    </message>
    <message>
        <source>Decryption Complete.</source>
        <translation>Déchiffrement terminé.</translation>
    </message>
    <message>
        <source>This is the first time Quillmark has been run.
<byte value="xd"/>Set your encryption passphrases before using the program.
<byte value="xd"/>Click OK to begin setting them.</source>
        <extracomment>The line breaks are the program&apos;s own; &quot;OK&quot; is the message box&apos;s button.</extracomment>
        <translation>Quillmark est lancé pour la première fois.
<byte value="xd"/>Définissez vos phrases secrètes de chiffrement avant d&apos;utiliser le programme.
<byte value="xd"/>Cliquez sur OK pour commencer à les définir.</translation>
    </message>
    <message>
        <source>Program Settings</source>
        <translation>Paramètres du programme</translation>
    </message>
    <message>
        <source>Show Drop Target</source>
        <translation>Afficher la zone de dépôt</translation>
    </message>
    <message>
        <source>Hide Drop Target</source>
        <translation>Masquer la zone de dépôt</translation>
    </message>
    <message>
        <source>Secure Program</source>
        <translation>Verrouiller le programme</translation>
    </message>
    <message>
        <source>Release Program</source>
        <translation>Déverrouiller le programme</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>The menu item that opens the About box.
----------
The About box&apos;s title.</extracomment>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Exit Application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>Drop target</source>
        <translation>Zone de dépôt</translation>
    </message>
    <message>
        <source>Drop files here</source>
        <translation>Déposez des fichiers ici</translation>
    </message>
    <message>
        <source>Drop files here to encrypt them, or .lok files to decrypt them. Arrow keys move the square (with Shift, ten times as far); Return, Space or the menu key open its menu. Starting Quillmark again brings the square back and gives it the keyboard.</source>
        <translation>Déposez ici des fichiers pour les chiffrer, ou des fichiers .lok pour les déchiffrer. Les touches fléchées déplacent le carré (avec Maj, dix fois plus loin)&#xa0;; Entrée, Espace ou la touche Menu ouvrent son menu. Relancer Quillmark fait réapparaître le carré et lui donne le focus clavier.</translation>
    </message>
    <message>
        <source>Quillmark is in the tray</source>
        <translation>Quillmark est dans la zone de notification</translation>
    </message>
    <message>
        <source>Its icon in the panel opens the menu. To bring back the drop target, start Quillmark again.</source>
        <translation>Son icône dans le panneau ouvre le menu. Pour faire réapparaître la zone de dépôt, relancez Quillmark.</translation>
    </message>
    <message>
        <source>Files not processed</source>
        <translation>Fichiers non traités</translation>
    </message>
    <message>
        <source>Secure mode is on: files are not processed until &quot;Release Program&quot; in the menu.</source>
        <extracomment>&quot;Release Program&quot; is the tray menu&apos;s item of that name.</extracomment>
        <translation>Le mode verrouillé est activé&#xa0;: aucun fichier n&apos;est traité avant «&#xa0;Déverrouiller le programme&#xa0;» dans le menu.</translation>
    </message>
    <message>
        <source>Dropped File Processing</source>
        <translation>Traitement des fichiers déposés</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Progress log</source>
        <translation>Journal de progression</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <extracomment>Beside the percentage in the progress bar; %1 is one of &quot;%1 s&quot;, &quot;%1 min&quot;, &quot;%1 h %2 min&quot;.</extracomment>
        <translation>reste environ %1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>Time left: %1 seconds.</extracomment>
        <translation>%1&#xa0;s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>Time left: %1 minutes.</extracomment>
        <translation>%1&#xa0;min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Time left: %1 hours and %2 minutes.</extracomment>
        <translation>%1&#xa0;h %2&#xa0;min</translation>
    </message>
    <message>
        <source>Dri&amp;ve Selection</source>
        <translation>Choix du &amp;lecteur</translation>
    </message>
    <message>
        <source>D&amp;irectory Selection</source>
        <translation>Choix du d&amp;ossier</translation>
    </message>
    <message>
        <source>&amp;Unencrypted Files</source>
        <translation>Fichiers &amp;non chiffrés</translation>
    </message>
    <message>
        <source>E&amp;ncrypted Files</source>
        <translation>Fichiers c&amp;hiffrés</translation>
    </message>
    <message>
        <source>&amp;Encrypt Selected</source>
        <translation>&amp;Chiffrer la sélection</translation>
    </message>
    <message>
        <source>&amp;Decrypt Selected</source>
        <translation>&amp;Déchiffrer la sélection</translation>
    </message>
    <message>
        <source>&amp;Finished</source>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>File Administration&apos;s log, as a screen reader names it.</extracomment>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Quillmark %1

Drop files on the red square to encrypt them into .lok files, and drop .lok files to decrypt them. Up to four cipher layers, each keyed from a passphrase of your own.</source>
        <extracomment>%1 is the version; the red square is the drop target.</extracomment>
        <translation>Quillmark %1

Déposez des fichiers sur le carré rouge pour les chiffrer en fichiers .lok, et déposez des fichiers .lok pour les déchiffrer. Jusqu&apos;à quatre couches de chiffrement, chacune avec une clé tirée d&apos;une phrase secrète de votre choix.</translation>
    </message>
    <message>
        <source>Read the &amp;manual</source>
        <translation>Lire le &amp;manuel</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). There is no warranty.</source>
        <translation>Logiciel libre sous licence publique générale GNU, version 3 ou ultérieure (GPL-3.0-or-later). Il n&apos;y a aucune garantie.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <extracomment>The message when a file cannot be decrypted.</extracomment>
        <translation>Format de fichier non valide</translation>
    </message>
    <message>
        <source>Encryption Phrases</source>
        <translation>Phrases de chiffrement</translation>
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
        <translation>Pour protéger vos fichiers, Quillmark les chiffre avec des phrases secrètes que vous choisissez.
Il dispose de quatre systèmes de chiffrement et applique, l&apos;un après l&apos;autre, chacun de ceux qui ont une phrase secrète.

Cochez un système pour l&apos;activer&#xa0;: Quillmark demande sa phrase secrète, puis vous demande de la saisir à nouveau pour la confirmer.
Le système %1 est recommandé, seul ou avec d&apos;autres.
Une phrase secrète peut compter jusqu&apos;à 2047 caractères et respecte la casse&#xa0;: SECRET n&apos;est pas la même chose que secret.
Un fichier ne se déchiffre qu&apos;avec les mêmes systèmes et phrases secrètes que ceux qui l&apos;ont chiffré.
Les phrases secrètes peuvent être redéfinies plus tard (Paramètres du programme, Effacer toutes les phrases secrètes), mais les fichiers chiffrés auparavant nécessitent toujours les anciennes.</translation>
    </message>
    <message>
        <source>Encryption System 1</source>
        <translation>Système de chiffrement 1</translation>
    </message>
    <message>
        <source>Encryption System 2</source>
        <translation>Système de chiffrement 2</translation>
    </message>
    <message>
        <source>Encryption System 3</source>
        <translation>Système de chiffrement 3</translation>
    </message>
    <message>
        <source>Encryption System 4</source>
        <translation>Système de chiffrement 4</translation>
    </message>
    <message>
        <source>Use system &amp;%1</source>
        <extracomment>%1 is a system, e.g. &quot;1 (Blowfish)&quot;; the &amp; before it makes its number the access key.</extracomment>
        <translation>Utiliser le système &amp;%1</translation>
    </message>
    <message>
        <source>Use system &amp;%1, recommended</source>
        <extracomment>%1 is a system, e.g. &quot;4 (AES-256)&quot;; the &amp; before it makes its number the access key.</extracomment>
        <translation>Utiliser le système &amp;%1, recommandé</translation>
    </message>
    <message>
        <source>Enter passphrase for system %1</source>
        <extracomment>A password prompt&apos;s label; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation>Saisissez la phrase secrète du système %1</translation>
    </message>
    <message>
        <source>Confirm passphrase for system %1</source>
        <extracomment>A password prompt&apos;s label; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation>Confirmez la phrase secrète du système %1</translation>
    </message>
    <message>
        <source>You need to set at least one encryption passphrase
<byte value="xd"/>to use Quillmark.</source>
        <translation>Vous devez définir au moins une phrase secrète de chiffrement
<byte value="xd"/>pour utiliser Quillmark.</translation>
    </message>
    <message>
        <source>Quillmark needs at least one passphrase to work.
<byte value="xd"/>Without one it ends now, and asks again at its next start.</source>
        <translation>Quillmark a besoin d&apos;au moins une phrase secrète pour fonctionner.
<byte value="xd"/>Sans phrase secrète, il se ferme maintenant et en redemandera une à son prochain démarrage.</translation>
    </message>
    <message>
        <source>&amp;End Quillmark</source>
        <translation>&amp;Quitter Quillmark</translation>
    </message>
    <message>
        <source>&amp;Back to Setup</source>
        <translation>&amp;Retour à la configuration</translation>
    </message>
    <message>
        <source>Current Passphrases</source>
        <translation>Phrases secrètes actuelles</translation>
    </message>
    <message>
        <source>System %1</source>
        <extracomment>A group&apos;s title; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation>Système %1</translation>
    </message>
    <message>
        <source>No passphrase</source>
        <translation>Aucune phrase secrète</translation>
    </message>
    <message>
        <source>Start-up</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>File Output</source>
        <translation>Enregistrement des fichiers</translation>
    </message>
    <message>
        <source>Program Security</source>
        <translation>Sécurité du programme</translation>
    </message>
    <message>
        <source>Protection Options</source>
        <translation>Options de protection</translation>
    </message>
    <message>
        <source>File Association</source>
        <translation>Association de fichiers</translation>
    </message>
    <message>
        <source>Launcher</source>
        <extracomment>A group&apos;s title: the option that puts a Quillmark icon (a launcher) on the desktop.</extracomment>
        <translation>Lanceur</translation>
    </message>
    <message>
        <source>Passphrases</source>
        <translation>Phrases secrètes</translation>
    </message>
    <message>
        <source>&amp;Start Quillmark when you log in</source>
        <translation>&amp;Lancer Quillmark à la connexion</translation>
    </message>
    <message>
        <source>Save each result in its original&apos;s &amp;folder</source>
        <translation>&amp;Enregistrer chaque résultat dans le dossier de son original</translation>
    </message>
    <message>
        <source>&amp;Ask for a folder for each file</source>
        <translation>&amp;Demander un dossier pour chaque fichier</translation>
    </message>
    <message>
        <source>De&amp;lete the original once it is encrypted or decrypted</source>
        <translation>&amp;Supprimer l&apos;original une fois chiffré ou déchiffré</translation>
    </message>
    <message>
        <source>&amp;Protect Quillmark with a master password</source>
        <translation>&amp;Protéger Quillmark par un mot de passe principal</translation>
    </message>
    <message>
        <source>Master password: set</source>
        <translation>Mot de passe principal&#xa0;: défini</translation>
    </message>
    <message>
        <source>Master password: not set</source>
        <translation>Mot de passe principal&#xa0;: non défini</translation>
    </message>
    <message>
        <source>Start in secure &amp;mode (the menu locked until released)</source>
        <translation>Démarrer en mode &amp;verrouillé (menu bloqué jusqu&apos;au déverrouillage)</translation>
    </message>
    <message>
        <source>Ask for the password at every sta&amp;rt</source>
        <translation>Demander le mot de passe à chaque déma&amp;rrage</translation>
    </message>
    <message>
        <source>&amp;Open .lok files with Quillmark, with its entries in the file manager&apos;s menu</source>
        <translation>&amp;Ouvrir les fichiers .lok avec Quillmark,
avec ses entrées dans le menu du gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Put a Quillmark launcher on the des&amp;ktop</source>
        <translation>Placer un lanceur Quillmark sur le &amp;bureau</translation>
    </message>
    <message>
        <source>Cl&amp;ear All Passphrases</source>
        <translation>Effa&amp;cer toutes les phrases secrètes</translation>
    </message>
    <message>
        <source>&amp;Display Current Passphrases</source>
        <translation>A&amp;fficher les phrases secrètes actuelles</translation>
    </message>
    <message>
        <source>&amp;Update Settings</source>
        <translation>&amp;Mettre à jour les paramètres</translation>
    </message>
    <message>
        <source>Clear all passphrases?
<byte value="xd"/>Files encrypted with them can be decrypted again only once the same passphrases are set. This cannot be undone.</source>
        <translation>Effacer toutes les phrases secrètes&#xa0;?
<byte value="xd"/>Les fichiers chiffrés avec elles ne pourront être déchiffrés à nouveau qu&apos;une fois les mêmes phrases secrètes redéfinies. Cette opération ne peut pas être annulée.</translation>
    </message>
    <message>
        <source>&amp;Clear Passphrases</source>
        <translation>&amp;Effacer les phrases secrètes</translation>
    </message>
    <message>
        <source>&amp;Keep Them</source>
        <translation>&amp;Les conserver</translation>
    </message>
    <message>
        <source>Enter your master password</source>
        <translation>Saisissez votre mot de passe principal</translation>
    </message>
    <message>
        <source>Confirm your master password</source>
        <translation>Confirmez votre mot de passe principal</translation>
    </message>
    <message>
        <source>Sorry the passwords you entered do not match.</source>
        <translation>Désolé, les mots de passe saisis ne correspondent pas.</translation>
    </message>
    <message>
        <source>Please enter your master password</source>
        <translation>Veuillez saisir votre mot de passe principal</translation>
    </message>
    <message>
        <source>Sorry the password you entered is too long.
<byte value="xd"/>At most 2047 characters can be kept.</source>
        <translation>Désolé, le mot de passe saisi est trop long.
<byte value="xd"/>2047 caractères au plus peuvent être conservés.</translation>
    </message>
    <message>
        <source>Sorry the password you entered is not correct.
<byte value="xd"/>This program will now terminate.</source>
        <translation>Désolé, le mot de passe saisi est incorrect.
<byte value="xd"/>Le programme va maintenant se fermer.</translation>
    </message>
    <message>
        <source>The file managers&apos; Quillmark entries could not be written.</source>
        <translation>Les entrées Quillmark des gestionnaires de fichiers n&apos;ont pas pu être écrites.</translation>
    </message>
    <message>
        <source>Information</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>The password library could not start.</source>
        <translation>La bibliothèque de mots de passe n&apos;a pas pu démarrer.</translation>
    </message>
    <message>
        <source>Not enough memory to protect the master password.</source>
        <translation>Mémoire insuffisante pour protéger le mot de passe principal.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <extracomment>%1 is a file&apos;s full path.</extracomment>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <source>The program path is unknown</source>
        <translation>Le chemin du programme est inconnu</translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; is not UTF-8, which desktop entries need</source>
        <extracomment>%1 is the program&apos;s path.</extracomment>
        <translation>Le chemin du programme «&#xa0;%1&#xa0;» n&apos;est pas en UTF-8, ce qu&apos;exigent les fichiers .desktop</translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; holds a &quot;%&quot;, with which desktop entries cannot start it; move the program to a folder without one</source>
        <extracomment>%1 is the program&apos;s path; &quot;%&quot; is the percent sign the path holds.</extracomment>
        <translation>Le chemin du programme «&#xa0;%1&#xa0;» contient un «&#xa0;%&#xa0;», avec lequel les fichiers .desktop ne peuvent pas le lancer&#xa0;; déplacez le programme dans un dossier sans ce caractère</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Impossible d&apos;ouvrir le fichier «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Impossible de lire le fichier «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Impossible d&apos;écrire le fichier «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Impossible de créer le fichier «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>Cannot delete file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Impossible de supprimer le fichier «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>Cannot create folder &quot;%1&quot;. %2</source>
        <extracomment>%1 is a folder&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation>Impossible de créer le dossier «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; changed while it was being read.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Le fichier «&#xa0;%1&#xa0;» a été modifié pendant sa lecture.</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>No home folder for the association</source>
        <translation>Aucun dossier personnel pour l&apos;association</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Impossible de créer le fichier «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>It is the input file</source>
        <extracomment>Why a result is not written: its name is the file being processed.</extracomment>
        <translation>C&apos;est le fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Cannot move &quot;%1&quot; to the trash. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason.</extracomment>
        <translation>Impossible de mettre «&#xa0;%1&#xa0;» à la corbeille. %2</translation>
    </message>
    <message>
        <source>%1 cannot be created: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>%1 ne peut pas être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>%1 ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>%1 ne peut pas être ouvert&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation>%1 est un lien symbolique</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>The trash %1 cannot be opened: %2</source>
        <extracomment>A reason; %1 is the trash folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>La corbeille %1 ne peut pas être ouverte&#xa0;: %2</translation>
    </message>
    <message>
        <source>Its record cannot be created in %1/info: %2</source>
        <extracomment>A reason; &quot;Its&quot; is the file&apos;s. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Sa fiche ne peut pas être créée dans %1/info&#xa0;: %2</translation>
    </message>
    <message>
        <source>Its record cannot be written in %1/info: %2</source>
        <extracomment>A reason; &quot;Its&quot; is the file&apos;s. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Sa fiche ne peut pas être écrite dans %1/info&#xa0;: %2</translation>
    </message>
    <message>
        <source>It cannot be moved into %1/files: %2</source>
        <extracomment>A reason; &quot;It&quot; is the file. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation>Il ne peut pas être déplacé dans %1/files&#xa0;: %2</translation>
    </message>
    <message>
        <source>No file is named</source>
        <translation>Aucun fichier n&apos;est indiqué</translation>
    </message>
    <message>
        <source>It names no file</source>
        <translation>Il ne désigne aucun fichier</translation>
    </message>
    <message>
        <source>No trash can take it: %1</source>
        <extracomment>A reason; &quot;it&quot; is the file. %1 says why no trash folder could be used.</extracomment>
        <translation>Aucune corbeille ne peut l&apos;accueillir&#xa0;: %1</translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <extracomment>What a screen reader calls the part of a list or log that holds its scroll bar.</extracomment>
        <translation>Barre de défilement verticale</translation>
    </message>
    <message>
        <source>Horizontal scroll bar</source>
        <extracomment>What a screen reader calls the part of a list or log that holds its scroll bar.</extracomment>
        <translation>Barre de défilement horizontale</translation>
    </message>
    <message>
        <source>&amp;Passphrase:</source>
        <translation>&amp;Phrase secrète&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>passphrase</source>
        <extracomment>Found in a password prompt&apos;s title (letter case aside), this word makes the field&apos;s label &quot;&amp;Passphrase:&quot; rather than &quot;&amp;Password:&quot;: the word the prompts&apos; titles use for a passphrase.</extracomment>
        <translation>phrase secrète</translation>
    </message>
    <message>
        <source>OK</source>
        <extracomment>The password prompt&apos;s button.</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>The password prompt&apos;s button.</extracomment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Question</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation>Question</translation>
    </message>
    <message>
        <source>Warning</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Buttons</source>
        <extracomment>What a screen reader calls a message box&apos;s row of buttons.</extracomment>
        <translation>Boutons</translation>
    </message>
    <message>
        <source>Existing file put back from the trash : %1</source>
        <extracomment>%1 is the path of a file that a result had replaced.</extracomment>
        <translation>Fichier existant remis en place depuis la corbeille : %1</translation>
    </message>
    <message>
        <source>The file that had the name %1 went to the trash.</source>
        <extracomment>%1 is a file&apos;s path: a result took its name, newer or older.</extracomment>
        <translation>Le fichier qui portait le nom %1 a été mis à la corbeille.</translation>
    </message>
    <message>
        <source>%1 files that had the results&apos; names went to the trash:</source>
        <extracomment>%1 is a number; the paths follow, one a line.</extracomment>
        <translation>%1 fichiers qui portaient les noms des résultats ont été mis à la corbeille&#xa0;:</translation>
    </message>
    <message>
        <source>The original was deleted.</source>
        <extracomment>With &quot;delete the original&quot; on, after encrypting.</extracomment>
        <translation>L&apos;original a été supprimé.</translation>
    </message>
    <message>
        <source>The %1 originals were deleted.</source>
        <extracomment>With &quot;delete the original&quot; on, after encrypting; %1 is a number.</extracomment>
        <translation>Les %1 originaux ont été supprimés.</translation>
    </message>
    <message>
        <source>The encrypted file went to the trash.</source>
        <extracomment>With &quot;delete the original&quot; on, after decrypting.</extracomment>
        <translation>Le fichier chiffré a été mis à la corbeille.</translation>
    </message>
    <message>
        <source>The %1 encrypted files went to the trash.</source>
        <extracomment>With &quot;delete the original&quot; on, after decrypting; %1 is a number.</extracomment>
        <translation>Les %1 fichiers chiffrés ont été mis à la corbeille.</translation>
    </message>
    <message>
        <source>No program on this system opens the manual at %1.

In a terminal, &quot;man quillmark&quot; shows it too.</source>
        <extracomment>%1 is the manual&apos;s address; &quot;man quillmark&quot; is a command, not translated.</extracomment>
        <translation>Aucun programme de ce système n&apos;ouvre le manuel à l&apos;adresse %1.

Dans un terminal, «&#xa0;man quillmark&#xa0;» l&apos;affiche aussi.</translation>
    </message>
    <message>
        <source>S&amp;how</source>
        <extracomment>A toggle beside the password field: shows what was typed while pressed.</extracomment>
        <translation>Affic&amp;her</translation>
    </message>
    <message>
        <source>Last Drop&apos;s Log</source>
        <extracomment>A window&apos;s title.</extracomment>
        <translation>Journal du dernier dépôt</translation>
    </message>
    <message>
        <source>C&amp;opy All</source>
        <extracomment>A button: the whole log to the clipboard.</extracomment>
        <translation>&amp;Tout copier</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>No file has been dropped yet.</source>
        <translation>Aucun fichier n&apos;a encore été déposé.</translation>
    </message>
    <message>
        <source>Details</source>
        <extracomment>The action of a drop&apos;s notice that opens its log.</extracomment>
        <translation>Détails</translation>
    </message>
    <message>
        <source>The drop target may be covered</source>
        <extracomment>A notification&apos;s summary.</extracomment>
        <translation>La zone de dépôt peut être masquée</translation>
    </message>
    <message>
        <source>On this desktop the compositor places the red square and may cover it with other windows. Start Quillmark again, or choose &quot;Show Drop Target&quot; in the menu, to bring it forward.</source>
        <extracomment>&quot;Show Drop Target&quot; is the tray menu&apos;s item of that name.</extracomment>
        <translation>Sur ce bureau, le compositeur place le carré rouge et peut le masquer sous d&apos;autres fenêtres. Relancez Quillmark, ou choisissez «&#xa0;Afficher la zone de dépôt&#xa0;» dans le menu, pour le ramener au premier plan.</translation>
    </message>
    <message>
        <source>Encryption System %1 Complete.</source>
        <extracomment>A line of the progress log; %1 is the number of an encryption system.</extracomment>
        <translation>Système de chiffrement %1 terminé.</translation>
    </message>
    <message>
        <source>Encryption System %1 Not Set. Skipping.</source>
        <extracomment>A line of the progress log; %1 is the number of an encryption system.</extracomment>
        <translation>Système de chiffrement %1 non défini. Ignoré.</translation>
    </message>
    <message>
        <source>Decryption System %1 Complete.</source>
        <extracomment>A line of the progress log; %1 is the number of a step of the decryption.</extracomment>
        <translation>Système de déchiffrement %1 terminé.</translation>
    </message>
    <message>
        <source>Decryption System %1 Not Set. Skipping.</source>
        <extracomment>A line of the progress log; %1 is the number of a step of the decryption.</extracomment>
        <translation>Système de déchiffrement %1 non défini. Ignoré.</translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; holds a control character, which desktop entries cannot carry</source>
        <extracomment>%1 is the program&apos;s path.</extracomment>
        <translation>Le chemin du programme «&#xa0;%1&#xa0;» contient un caractère de contrôle, que les entrées de bureau ne peuvent pas contenir</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file of Thunar&apos;s actions that Quillmark understands; it is left as it is.</source>
        <extracomment>%1 is the path of Thunar&apos;s actions file, uca.xml.</extracomment>
        <translation>«&#xa0;%1&#xa0;» n’est pas un fichier d’actions de Thunar que Quillmark comprend ; il reste tel quel.</translation>
    </message>
    <message>
        <source>The configuration folder is unknown: neither XDG_CONFIG_HOME nor HOME is set.</source>
        <translation>Le dossier de configuration est inconnu : ni XDG_CONFIG_HOME ni HOME ne sont définis.</translation>
    </message>
    <message>
        <source>The data folder is unknown: neither XDG_DATA_HOME nor HOME is set.</source>
        <translation>Le dossier de données est inconnu : ni XDG_DATA_HOME ni HOME ne sont définis.</translation>
    </message>
    <message>
        <source>Its name is not text that a desktop entry can carry.</source>
        <translation>Son nom n’est pas un texte qu’une entrée de bureau peut contenir.</translation>
    </message>
    <message>
        <source>The desktop folder is unknown.</source>
        <translation>Le dossier du bureau est inconnu.</translation>
    </message>
    <message>
        <source>The name of the folder &quot;%1&quot; holds bytes that are not text, so it cannot be told apart from another folder. Rename it, or choose another folder.</source>
        <translation>Le nom du dossier «&#xa0;%1&#xa0;» contient des octets qui ne sont pas du texte : il ne peut donc pas être distingué d’un autre dossier. Renommez-le ou choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The dropped files could not be read from the program they were dragged from. Drag them again.</source>
        <translation>Les fichiers déposés n’ont pas pu être lus depuis le programme d’où ils ont été glissés. Glissez-les à nouveau.</translation>
    </message>
    <message>
        <source>Record kept: decrypting checks the passphrases and the file. %1</source>
        <extracomment>Under &quot;Encrypted Files&quot;; %1 says which systems (&quot;It was encrypted with systems 1 and 4.&quot;).</extracomment>
        <translation>Empreinte conservée&#xa0;: le déchiffrement vérifie les phrases secrètes et le fichier. %1</translation>
    </message>
    <message>
        <source>No record: a wrong passphrase may not be told when this file is decrypted.</source>
        <extracomment>Under &quot;Encrypted Files&quot;, for a file an earlier version wrote or one kept where no record can go.</extracomment>
        <translation>Aucune empreinte&#xa0;: une phrase secrète erronée risque de passer inaperçue au déchiffrement de ce fichier.</translation>
    </message>
    <message>
        <source>Record checked : the passphrases and the file are the ones it was encrypted with.</source>
        <translation>Empreinte vérifiée&#xa0;: les phrases secrètes et le fichier sont ceux du chiffrement.</translation>
    </message>
    <message>
        <source>No record could be kept beside the encrypted files in %1, so a wrong passphrase cannot be told there when they are decrypted: %2</source>
        <extracomment>%1 is a folder; %2 why (the system&apos;s words).</extracomment>
        <translation>Aucune empreinte n&apos;a pu être conservée à côté des fichiers chiffrés dans %1&#xa0;: une phrase secrète erronée n&apos;y sera donc pas détectée au déchiffrement. %2</translation>
    </message>
    <message>
        <source>its file system keeps no extended attributes.</source>
        <extracomment>The reason given after a folder when its file system keeps no extended attributes.</extracomment>
        <translation>Son système de fichiers ne conserve pas d&apos;attributs étendus.</translation>
    </message>
    <message>
        <source>The passphrases do not match the ones this file was encrypted with, or the file was changed after it was encrypted.</source>
        <translation>Les phrases secrètes ne correspondent pas à celles avec lesquelles ce fichier a été chiffré, ou le fichier a été modifié après son chiffrement.</translation>
    </message>
    <message>
        <source>It was encrypted with system %1.</source>
        <extracomment>%1 is the number of an encryption system.</extracomment>
        <translation>Il a été chiffré avec le système %1.</translation>
    </message>
    <message>
        <source>It was encrypted with systems %1 and %2.</source>
        <extracomment>%1 is a list of encryption systems&apos; numbers (&quot;1, 2&quot;), %2 the last one.</extracomment>
        <translation>Il a été chiffré avec les systèmes %1 et %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has no record to check the passphrases and its content against.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation>Le fichier «&#xa0;%1&#xa0;» n&apos;a pas d&apos;empreinte permettant de vérifier les phrases secrètes et son contenu.</translation>
    </message>
</context>
</TS>
