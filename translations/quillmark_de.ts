<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Quillmark</name>
    <message>
        <source>%1 file encrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files encrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 file decrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files decrypted</source>
        <extracomment>The summary of a drop; %1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>Both counts of a drop: %1 &quot;... files encrypted&quot;, %2 &quot;... files decrypted&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <extracomment>The counts of a drop as a line under another summary; %1 is the counts.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file encrypted or decrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not encrypt %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not decrypt %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled at %1</source>
        <extracomment>%1 is a file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <extracomment>%1 is a list of folders, joined by &quot;, &quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Joins the folders of &quot;Saved in %1&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out, not a regular file: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not finished: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not finished: %1: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 why it was not finished.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the path of the file an error ended the drop at, %2 the error.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <extracomment>After a list of five; %1 is how many more there are.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rest of the drop was skipped (%1 file).</source>
        <extracomment>%1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rest of the drop was skipped (%1 files).</source>
        <extracomment>%1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An older file went to the trash: %1</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore it from the trash to get it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore them from the trash to get them back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 file queued</source>
        <extracomment>A notification&apos;s summary; %1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files queued</source>
        <extracomment>A notification&apos;s summary; %1 is a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>They will be processed when the work before them has finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A passphrase of one of the encryption methods may be wrong, or the file may be damaged or truncated. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>A message box&apos;s title.
----------
A message box&apos;s title, and what a screen reader calls the picture of an error.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Administration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a file in &quot;Unencrypted Files&quot; first.</source>
        <extracomment>&quot;Unencrypted Files&quot; is the title of File Administration&apos;s list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a file in &quot;Encrypted Files&quot; first.</source>
        <extracomment>&quot;Encrypted Files&quot; is the title of File Administration&apos;s list.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing file for encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder selection was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original File NOT Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original File NOT Deleted, as the result was not written everywhere asked for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original File NOT Deleted :</source>
        <extracomment>A line of the progress log; the reason follows on the next line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original File Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original File moved to the trash : %1</source>
        <extracomment>%1 is the path the file has in the trash now.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Existing file moved to the trash : %1</source>
        <extracomment>%1 is the path the file has in the trash now.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the folder you wish to save your encrypted file in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result read back from the disk : it matches the original.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No encryption system has a passphrase, so the file would be written as it is. Set at least one passphrase in Encryption Phrases (Program Settings).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; changed while it was being processed.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The result &quot;%1&quot; does not read back from the disk as the original: it may be damaged.</source>
        <extracomment>%1 is the path of an encrypted or decrypted file just written.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Selected For Encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing file for Encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 1 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 2 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 3 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 4 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 1 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 2 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 3 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 4 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted file copied to new location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted file copied to current location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted file NOT copied to new location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted file NOT copied to current location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Selected For Decryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing file for Decryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 1 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 2 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 3 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 4 Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 1 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 2 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 3 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption System 4 Not Set. Skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypted file copied to new location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypted file copied to current location :</source>
        <extracomment>The folder follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypted file NOT copied to new location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypted file NOT copied to current location :</source>
        <extracomment>The reason follows on the next line of the log.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is the first time Quillmark has been run.
<byte value="xd"/>Set your encryption passphrases before using the program.
<byte value="xd"/>Click OK to begin setting them.</source>
        <extracomment>The line breaks are the program&apos;s own; &quot;OK&quot; is the message box&apos;s button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Drop Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Drop Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secure Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>The menu item that opens the About box.
----------
The About box&apos;s title.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop files here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop files here to encrypt them, or .lok files to decrypt them. Arrow keys move the square (with Shift, ten times as far); Return, Space or the menu key open its menu. Starting Quillmark again brings the square back and gives it the keyboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmark is in the tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its icon in the panel opens the menu. To bring back the drop target, start Quillmark again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files not processed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secure mode is on: files are not processed until &quot;Release Program&quot; in the menu.</source>
        <extracomment>&quot;Release Program&quot; is the tray menu&apos;s item of that name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dropped File Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about %1 left</source>
        <extracomment>Beside the percentage in the progress bar; %1 is one of &quot;%1 s&quot;, &quot;%1 min&quot;, &quot;%1 h %2 min&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>Time left: %1 seconds.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>Time left: %1 minutes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Time left: %1 hours and %2 minutes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dri&amp;ve Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;irectory Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Unencrypted Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;ncrypted Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Encrypt Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Decrypt Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>File Administration&apos;s log, as a screen reader names it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmark %1

Drop files on the red square to encrypt them into .lok files, and drop .lok files to decrypt them. Up to four cipher layers, each keyed from a passphrase of your own.</source>
        <extracomment>%1 is the version; the red square is the drop target.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the &amp;manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). There is no warranty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <extracomment>The message when a file cannot be decrypted.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption Phrases</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption System 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use system &amp;%1</source>
        <extracomment>%1 is a system, e.g. &quot;1 (Blowfish)&quot;; the &amp; before it makes its number the access key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use system &amp;%1, recommended</source>
        <extracomment>%1 is a system, e.g. &quot;4 (AES-256)&quot;; the &amp; before it makes its number the access key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter passphrase for system %1</source>
        <extracomment>A password prompt&apos;s label; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm passphrase for system %1</source>
        <extracomment>A password prompt&apos;s label; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to set at least one encryption passphrase
<byte value="xd"/>to use Quillmark.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmark needs at least one passphrase to work.
<byte value="xd"/>Without one it ends now, and asks again at its next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;End Quillmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back to Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Passphrases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System %1</source>
        <extracomment>A group&apos;s title; %1 is a system, e.g. &quot;1 (Blowfish)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No passphrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protection Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Association</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launcher</source>
        <extracomment>A group&apos;s title: the option that puts a Quillmark icon (a launcher) on the desktop.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passphrases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start Quillmark when you log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save each result in its original&apos;s &amp;folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ask for a folder for each file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;lete the original once it is encrypted or decrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Protect Quillmark with a master password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master password: set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master password: not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start in secure &amp;mode (the menu locked until released)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask for the password at every sta&amp;rt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open .lok files with Quillmark, with its entries in the file manager&apos;s menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put a Quillmark launcher on the des&amp;ktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ear All Passphrases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Display Current Passphrases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all passphrases?
<byte value="xd"/>Files encrypted with them can be decrypted again only once the same passphrases are set. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear Passphrases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep Them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your master password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm your master password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry the passwords you entered do not match.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your master password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry the password you entered is too long.
<byte value="xd"/>At most 2047 characters can be kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry the password you entered is not correct.
<byte value="xd"/>This program will now terminate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file managers&apos; Quillmark entries could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password library could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough memory to protect the master password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <extracomment>%1 is a file&apos;s full path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program path is unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; is not UTF-8, which desktop entries need</source>
        <extracomment>%1 is the program&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program path &quot;%1&quot; holds a &quot;%&quot;, with which desktop entries cannot start it; move the program to a folder without one</source>
        <extracomment>%1 is the program&apos;s path; &quot;%&quot; is the percent sign the path holds.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot delete file &quot;%1&quot;. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create folder &quot;%1&quot;. %2</source>
        <extracomment>%1 is a folder&apos;s path, %2 the reason, a sentence of its own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; changed while it was being read.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No home folder for the association</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;.</source>
        <extracomment>%1 is a file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is the input file</source>
        <extracomment>Why a result is not written: its name is the file being processed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move &quot;%1&quot; to the trash. %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the reason.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be created: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <extracomment>A reason; %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>A reason; %1 is a folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The trash %1 cannot be opened: %2</source>
        <extracomment>A reason; %1 is the trash folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its record cannot be created in %1/info: %2</source>
        <extracomment>A reason; &quot;Its&quot; is the file&apos;s. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its record cannot be written in %1/info: %2</source>
        <extracomment>A reason; &quot;Its&quot; is the file&apos;s. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It cannot be moved into %1/files: %2</source>
        <extracomment>A reason; &quot;It&quot; is the file. %1 is a folder&apos;s path, %2 the system&apos;s explanation.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file is named</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It names no file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No trash can take it: %1</source>
        <extracomment>A reason; &quot;it&quot; is the file. %1 says why no trash folder could be used.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <extracomment>What a screen reader calls the part of a list or log that holds its scroll bar.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal scroll bar</source>
        <extracomment>What a screen reader calls the part of a list or log that holds its scroll bar.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Passphrase:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passphrase</source>
        <extracomment>Found in a password prompt&apos;s title (letter case aside), this word makes the field&apos;s label &quot;&amp;Passphrase:&quot; rather than &quot;&amp;Password:&quot;: the word the prompts&apos; titles use for a passphrase.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <extracomment>The password prompt&apos;s button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>The password prompt&apos;s button.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <extracomment>What a screen reader calls a message box&apos;s picture.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buttons</source>
        <extracomment>What a screen reader calls a message box&apos;s row of buttons.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
