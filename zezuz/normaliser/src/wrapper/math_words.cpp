#include "wrapper/math_words.h"

namespace tavro::normaliser {
namespace {

// minus, plus, equals, times, divided by, to the power, number sign
constexpr std::array<MathWords, 34> math_words{{
    {"ar", {"ناقص", "زائد", "يساوي", "ضرب", "على", "أس", "رقم"}},
    {"bg", {"минус", "плюс", "е равно на", "по", "делено на", "на степен", "номер"}},
    {"bn", {"বিয়োগ", "যোগ", "সমান", "গুণ", "ভাগ", "এর ঘাত", "নম্বর"}},
    {"cs", {"mínus", "plus", "rovná se", "krát", "děleno", "na", "číslo"}},
    {"da", {"minus", "plus", "er lig med", "gange", "divideret med", "i", "nummer"}},
    {"el", {"μείον", "συν", "ίσον", "επί", "διά", "στη δύναμη", "αριθμός"}},
    {"fi", {"miinus", "plus", "on yhtä kuin", "kertaa", "jaettuna", "potenssiin", "numero"}},
    {"gu", {"બાદ", "વત્તા", "બરાબર", "ગુણ્યા", "ભાગ્યા", "ની ઘાત", "નંબર"}},
    {"he", {"מינוס", "פלוס", "שווה", "כפול", "חלקי", "בחזקת", "מספר"}},
    {"hi", {"घटा", "धन", "बराबर", "गुणा", "भाग", "की घात", "नंबर"}},
    {"hu", {"mínusz", "plusz", "egyenlő", "szorozva", "osztva", "hatványon", "szám"}},
    {"id", {"kurang", "tambah", "sama dengan", "kali", "bagi", "pangkat", "nomor"}},
    {"ka", {"მინუს", "პლუს", "უდრის", "გამრავლებული", "გაყოფილი", "ხარისხში", "ნომერი"}},
    {"kn", {"ಕಳೆ", "ಕೂಡು", "ಸಮ", "ಗುಣಿಸು", "ಭಾಗಿಸು", "ಘಾತ", "ಸಂಖ್ಯೆ"}},
    {"ml", {"കുറയ്ക്കുക", "കൂട്ടുക", "സമം", "ഗുണം", "ഹരിക്കുക", "ഘാതം", "നമ്പർ"}},
    {"mr", {"वजा", "अधिक", "बरोबर", "गुणिले", "भागिले", "चा घात", "क्रमांक"}},
    {"ms", {"negatif", "tambah", "sama dengan", "darab", "bahagi", "kuasa", "nombor"}},
    {"nb", {"minus", "pluss", "er lik", "ganger", "delt på", "opphøyd i", "nummer"}},
    {"nl", {"min", "plus", "is gelijk aan", "maal", "gedeeld door", "tot de macht", "nummer"}},
    {"or", {"ବିଯୋଗ", "ଯୋଗ", "ସମାନ", "ଗୁଣନ", "ଭାଗ", "ଘାତ", "ସଂଖ୍ୟା"}},
    {"pa", {"ਘਟਾਓ", "ਜੋੜ", "ਬਰਾਬਰ", "ਗੁਣਾ", "ਭਾਗ", "ਦੀ ਘਾਤ", "ਨੰਬਰ"}},
    {"pl", {"minus", "plus", "równa się", "razy", "podzielone przez", "do potęgi", "numer"}},
    {"ro", {"minus", "plus", "egal cu", "ori", "împărțit la", "la puterea", "numărul"}},
    {"ru", {"минус", "плюс", "равно", "умножить на", "разделить на", "в степени", "номер"}},
    {"sk", {"mínus", "plus", "rovná sa", "krát", "delené", "na", "číslo"}},
    {"sv", {"minus", "plus", "är lika med", "gånger", "delat med", "upphöjt till", "nummer"}},
    {"ta", {"கழித்தல்", "கூட்டல்", "சமம்", "பெருக்கல்", "வகுத்தல்", "அடுக்கு", "எண்"}},
    {"te", {"తీసివేత", "కూడిక", "సమానం", "గుణకారం", "భాగహారం", "ఘాతం", "సంఖ్య"}},
    {"th", {"ลบ", "บวก", "เท่ากับ", "คูณ", "หาร", "ยกกำลัง", "หมายเลข"}},
    {"tl", {"bawas", "dagdag", "ay katumbas ng", "beses", "hinati sa", "na may eksponenteng", "bilang"}},
    {"tr", {"eksi", "artı", "eşittir", "çarpı", "bölü", "üzeri", "numara"}},
    {"uk", {"мінус", "плюс", "дорівнює", "помножити на", "поділити на", "у степені", "номер"}},
    {"ur", {"منفی", "جمع", "برابر", "ضرب", "تقسیم", "کی طاقت", "نمبر"}},
    {"vi", {"trừ", "cộng", "bằng", "nhân", "chia", "mũ", "số"}},
}};

} // namespace

const MathWords* math_words_for(std::string_view code)
{
    if (code.size() != 2)
        return nullptr;
    for (const MathWords& words : math_words)
        if (words.code == code)
            return &words;
    return nullptr;
}

} // namespace tavro::normaliser
