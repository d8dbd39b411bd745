#!/usr/bin/env python3
"""Writes data/short_text.json: the settings for speaking a text of a word or
two (pause marker, limits, cut parameters, silence classifier, fillers).

The silence weights shipped here are a placeholder, not weights fitted to the
codec: every code of a codebook scores that codebook's least weight, except one
code per codebook that scores its greatest. The per-codebook extremes are those
of the fitted matrix, so the classifier's range (sums from -90 to 633) is the
same, but only frames made mostly of those codes count as silent; ordinary
speech frames never do, so a short text is cut at its 60th frame at the latest
instead of at the pause before its filler. Replace the matrix with fitted
weights of the same shape (10 x 4096 signed bytes) when they are available."""
import base64
import json

# (least, greatest, code with the greatest weight) per codebook.
ROWS = [(-12, 93, 1938), (-12, 127, 1599), (-10, 91, 3465), (-8, 60, 3090), (-8, 66, 1267),
        (-7, 50, 2914), (-8, 35, 93), (-8, 30, 3586), (-8, 34, 1544), (-9, 47, 1337)]
CODEBOOK_SIZE = 4096

FILLERS = {
    "en_us": " Seven birds flew over the quiet river.",
    "en_gb": " Seven birds flew over the quiet river.",
    "fr_fr": " Plusieurs oiseaux volaient au-dessus de la rivière tranquille.",
    "de": " Kleine Vögel flogen über den stillen Fluss.",
    "es": " Varios pájaros volaban sobre el río tranquilo.",
    "it": " Piccoli uccelli volavano sopra il fiume tranquillo.",
    "pt_br": " Vários pássaros voavam sobre o rio tranquilo.",
    "ja": "小さな鳥が静かな川の上を飛んでいった。",
    "cmn": "小鸟飞过了安静的小河。",
    "ko": " 작은 새들이 조용한 강 위를 날아갔다.",
    "ar": " طارت طيور صغيرة فوق النهر الهادئ.",
    "bn": " ছোট পাখিরা শান্ত নদীর ওপর দিয়ে উড়ে গেল।",
    "bg": " Малки птици прелетяха над тихата река.",
    "cs": " Malí ptáci přeletěli nad tichou řekou.",
    "da": " Små fugle fløj over den stille flod.",
    "nl": " Kleine vogels vlogen over de stille rivier.",
    "fi": " Pienet linnut lensivät hiljaisen joen yli.",
    "ka": " პატარა ჩიტები მშვიდ მდინარეს გადაუფრინდნენ.",
    "el": " Μικρά πουλιά πέταξαν πάνω από το ήσυχο ποτάμι.",
    "gu": " નાનાં પક્ષીઓ શાંત નદી પરથી ઊડી ગયાં.",
    "he": " ציפורים קטנות עפו מעל הנהר השקט.",
    "hi": " छोटी चिड़ियाँ शांत नदी के ऊपर से उड़ गईं।",
    "hu": " Kis madarak repültek át a csendes folyó felett.",
    "id": " Burung-burung kecil terbang di atas sungai yang tenang.",
    "kn": " ಸಣ್ಣ ಹಕ್ಕಿಗಳು ಶಾಂತ ನದಿಯ ಮೇಲೆ ಹಾರಿದವು.",
    "ms": " Burung-burung kecil terbang di atas sungai yang tenang.",
    "ml": " ചെറിയ പക്ഷികൾ ശാന്തമായ നദിക്കു മുകളിലൂടെ പറന്നു.",
    "mr": " लहान पक्षी शांत नदीवरून उडून गेले.",
    "no": " Små fugler fløy over den stille elven.",
    "or": " ଛୋଟ ଚଢ଼େଇମାନେ ଶାନ୍ତ ନଦୀ ଉପରେ ଉଡ଼ିଗଲେ।",
    "pl": " Małe ptaki przeleciały nad cichą rzeką.",
    "pa": " ਛੋਟੇ ਪੰਛੀ ਸ਼ਾਂਤ ਨਦੀ ਉੱਤੋਂ ਉੱਡ ਗਏ।",
    "ro": " Păsări mici au zburat peste râul liniștit.",
    "ru": " Маленькие птицы пролетели над тихой рекой.",
    "sk": " Malé vtáky preleteli nad tichou riekou.",
    "sv": " Små fåglar flög över den stilla floden.",
    "tl": " Maliliit na ibon ang lumipad sa ibabaw ng tahimik na ilog.",
    "ta": " சிறிய பறவைகள் அமைதியான ஆற்றின் மேல் பறந்தன.",
    "te": " చిన్న పక్షులు ప్రశాంతమైన నది మీదుగా ఎగిరిపోయాయి.",
    "th": " นกตัวเล็กบินข้ามแม่น้ำที่เงียบสงบ",
    "tr": " Küçük kuşlar sessiz nehrin üzerinden uçtu.",
    "uk": " Маленькі птахи пролетіли над тихою річкою.",
    "ur": " چھوٹے پرندے پرسکون دریا کے اوپر سے اڑ گئے۔",
    "vi": " Những chú chim nhỏ bay qua dòng sông yên tĩnh.",
}

weights = bytearray()
for least, greatest, code in ROWS:
    row = [least] * CODEBOOK_SIZE
    row[code] = greatest
    weights += bytes(w & 0xFF for w in row)

doc = {
    "description": (
        "Settings for speaking a text of only a word or two: the text is followed by "
        "pause_marker and the filler sentence of its language, and the audio is cut where the "
        "reading reaches the pause. A text is short when it has 1 to max_words words and its "
        "token count times max_ratio[1] does not exceed its filler's token count times "
        "max_ratio[0]. cut: the search starts lookback frames before the reading reached the "
        "filler, needs min_voiced voiced frames first, and a take with no silent frame within "
        "max_frames frames is generated again at most max_retries times. silence: a frame is "
        "silent when the sum of weights[codebook][code] over its codebooks is greater than "
        "threshold; weights is a base64 matrix of n_codebooks x codebook_size signed bytes, row "
        "per codebook. The matrix shipped here is a placeholder that keeps each codebook's least "
        "and greatest weight but is not fitted to the codec. fillers: the filler sentence of each "
        "request language."),
    "pause_marker": "\ue004",
    "max_words": 2,
    "max_ratio": [2, 5],
    "cut": {"lookback": 2, "min_voiced": 3, "max_frames": 15, "max_retries": 2},
    "silence": {
        "codec": "opus_dual_3n_600k_sched600k_r4096_step600000",
        "n_codebooks": len(ROWS),
        "codebook_size": CODEBOOK_SIZE,
        "threshold": 102,
        "weights": base64.b64encode(bytes(weights)).decode("ascii"),
    },
    "fillers": FILLERS,
}
with open("data/short_text.json", "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=1)
    f.write("\n")
