#!/usr/bin/python3
# What a catalogue says for an English source text: its translation, with
# the access key's "&" taken out as a screen reader and a title show it.
# Language "C" (or a missing catalogue) answers with the source itself.
#
#   catalogue_text.py [--pattern] TRANSLATIONS_FOLDER LANGUAGE SOURCE
#
# With --pattern, an extended regular expression for xdotool's window titles
# instead: Qt writes a title's UTF-8 into X's old WM_NAME, which xdotool reads
# as Latin-1, so each run of other letters matches anything.
import os
import re
import sys
import xml.etree.ElementTree as ET

pattern = sys.argv[1:2] == ["--pattern"]
if pattern:
    del sys.argv[1]
folder, language, source = sys.argv[1:4]
text = source
path = os.path.join(folder, f"quillmark_{language}.ts")
if language != "C" and os.path.exists(path):
    for message in ET.parse(path).getroot().iter("message"):
        if message.findtext("source") == source:
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished"):
                sys.exit(f"not translated: {source!r}")
            text = translation.text or ""
            break
    else:
        sys.exit(f"not in {path}: {source!r}")
text = text.replace("&&", "\0").replace("&", "").replace("\0", "&")
if pattern:
    text = re.sub(r"[^\x00-\x7f]+", ".+", re.sub(r"([][().*+?^$|{}\\])", r"\\\1", text))
print(text)
