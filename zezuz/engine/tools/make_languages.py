#!/usr/bin/env python3
"""Writes data/languages.json: the request languages of the speech engine with
the text normaliser's language for each, the languages that speech recognition
understands, and the espeak-ng voices that guess missing pronunciations."""
import json

SERVER = """en_us US English en eng en
en_gb UK English en eng en
fr_fr French fr fra fr
de German de deu de
es Spanish es spa es
it Italian it ita it
pt_br Portuguese pt por pt
ja Japanese ja jpn ja
cmn Mandarin zh cmn zh
ko Korean ko kor ko
ar Arabic ar ara ar
bn Bengali bn ben bn
bg Bulgarian bg bul bg
cs Czech cs ces cs
da Danish da dan da
nl Dutch nl nld nl
fi Finnish fi fin fi
ka Georgian ka kat ka
el Greek el ell el
gu Gujarati gu guj gu
he Hebrew he heb he
hi Hindi hi hin hi
hu Hungarian hu hun hu
id Indonesian id ind id
kn Kannada kn kan kn
ms Malay ms msa ms
ml Malayalam ml mal ml
mr Marathi mr mar mr
no Norwegian nb nob no
or Odia or ori or
pl Polish pl pol pl
pa Punjabi pa pan pa
ro Romanian ro ron ro
ru Russian ru rus ru
sk Slovak sk slk sk
sv Swedish sv swe sv
tl Tagalog tl tgl tl
ta Tamil ta tam ta
te Telugu te tel te
th Thai th tha th
tr Turkish tr tur tr
uk Ukrainian uk ukr uk
ur Urdu ur urd ur
vi Vietnamese vi vie vi"""

SPOKEN = ("en fr de es it pt ja zh ko ru yue ar bn bg cs da nl fi ka el gu he hi hu id kn ms ml mr "
          "no or pl pa ro sk sv tl ta te th tr uk ur vi").split()
SPOKEN_NAMES = {"en": "English", "zh": "Chinese", "tl": "Filipino", "yue": "Cantonese"}
ESPEAK = [("eng", "en-us"), ("deu", "de"), ("fra", "fr"), ("spa", "es-419"), ("ita", "it"),
          ("por", "pt-br"), ("nld", "nl"), ("pol", "pl"), ("ces", "cs"), ("swe", "sv"),
          ("fin", "fi"), ("dan", "da"), ("nob", "nb"), ("isl", "is"), ("hun", "hu"),
          ("ron", "ro"), ("cat", "ca"), ("tur", "tr"), ("ind", "id"), ("msa", "ms"),
          ("rus", "ru"), ("ukr", "uk"), ("ell", "el"), ("heb", "he"), ("ara", "ar"),
          ("fas", "fa"), ("hin", "hi")]

server = []
for line in SERVER.splitlines():
    parts = line.split()
    code, nemo, lexicon, speech = parts[0], parts[-3], parts[-2], parts[-1]
    server.append({"code": code, "label": " ".join(parts[1:-3]), "nemo": nemo,
                   "lexicon": lexicon, "speech": speech})

spoken = []
for code in SPOKEN:
    row = {"code": code}
    speaks = next((r for r in server if r["speech"] == code), None)
    row["name"] = SPOKEN_NAMES.get(code) or speaks["label"]
    if speaks:
        row["tts"] = speaks["code"]
    if code in ("ja", "zh", "yue"):
        row["unspaced"] = True
    spoken.append(row)

doc = {
    "description": (
        "Languages of the speech engine. 'server' lists every language a synthesis request may "
        "name, in display order: 'code' is the request code, 'label' its English name, 'nemo' the "
        "text normaliser's language for it, 'lexicon' the ISO 639-3 code of its pronunciation "
        "lexicon and 'speech' the matching 'spoken' row. 'spoken' lists the languages that speech "
        "recognition and alignment understand: 'code', 'name', 'tts' (the server code that speaks "
        "it, when any) and 'unspaced' (true for scripts written without spaces between words). "
        "'espeak' maps a lexicon code to the espeak-ng voice that guesses pronunciations of words "
        "missing from that lexicon."),
    "server": server,
    "spoken": spoken,
    "espeak": dict(ESPEAK),
}
with open("data/languages.json", "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=1)
    f.write("\n")
