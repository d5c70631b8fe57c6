#!/usr/bin/python3
# What a catalogue says for an English source text: its translation, with
# the access key's "&" taken out as a screen reader and a title show it.
# Language "C" (or a missing catalogue) answers with the source itself.
#
#   catalogue_text.py TRANSLATIONS_FOLDER LANGUAGE SOURCE
import os
import sys
import xml.etree.ElementTree as ET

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
print(text.replace("&&", "\0").replace("&", "").replace("\0", "&"))
