#include "tables/abbreviation_maps.h"

#include "built_once.h"

namespace tavro::normaliser {
namespace {

// Written forms sharing a spoken form stand on one line, in list order.
constexpr TextPair cs_abbreviation_pairs[] = {
    {"např.", "například"}, {"např", "například"},
    {"Např.", "Například"}, {"Např", "Například"},
    {"atd.", "a tak dále"}, {"atd", "a tak dále"},
    {"apod.", "a podobně"}, {"apod", "a podobně"},
    {"tj.", "to jest"}, {"tj", "to jest"},
    {"tzn.", "to znamená"}, {"tzn", "to znamená"},
    {"tzv.", "tak zvaný"}, {"tzv", "tak zvaný"},
    {"Tzv.", "Tak zvaný"}, {"Tzv", "Tak zvaný"},
    {"resp.", "respektive"}, {"resp", "respektive"},
    {"cca", "přibližně"},
    {"Cca", "Přibližně"},
    {"dr.", "doktor"}, {"Dr.", "doktor"}, {"Dr", "doktor"},
    {"ing.", "inženýr"}, {"Ing.", "inženýr"}, {"Ing", "inženýr"},
    {"prof.", "profesor"}, {"Prof.", "profesor"}, {"Prof", "profesor"},
    {"pan", "pan"}, {"p.", "pan"},
    {"Pan", "Pan"},
    {"pí", "paní"}, {"pí.", "paní"},
    {"odd.", "oddíl"},
    {"hod.", "hodin"},
    {"min.", "minut"},
    {"tis.", "tisíc"},
    {"mil.", "milionů"},
    {"mld.", "miliard"},
    {"bil.", "bilionů"},
    {"&", "a"},
    {"©", "copyright"},
    {"§", "paragraf"},
    {"®", "registrovaná známka"},
    {"™", "ochranná známka"},
    {"Doc.", "docent"}, {"doc.", "docent"},
    {"Mgr.", "magistr"}, {"mgr.", "magistr"},
    {"Bc.", "bakalář"}, {"bc.", "bakalář"},
};

constexpr TextPair fi_abbreviation_pairs[] = {
    {"&", "ja"},
    {"©", "tekijänoikeus"},
    {"§", "pykälä"},
    {"®", "rekisteröity tavaramerkki"},
    {"™", "tavaramerkki"},
    {"esim.", "esimerkiksi"}, {"esim", "esimerkiksi"},
    {"jne.", "ja niin edelleen"}, {"jne", "ja niin edelleen"}, {"etc.", "ja niin edelleen"}, {"etc", "ja niin edelleen"},
    {"tms.", "tai muuta sellaista"}, {"tms", "tai muuta sellaista"},
    {"ns.", "niin sanottu"}, {"ns", "niin sanottu"},
    {"v.", "vuonna"},
    {"s.", "sivu"},
    {"klo.", "kello"}, {"klo", "kello"}, {"kl.", "kello"},
    {"tri.", "tohtori"}, {"tri", "tohtori"}, {"Tri.", "tohtori"}, {"Tri", "tohtori"}, {"Dr.", "tohtori"}, {"Dr", "tohtori"},
    {"prof.", "professori"}, {"Prof.", "professori"}, {"prof", "professori"}, {"Prof", "professori"},
    {"dos.", "dosentti"}, {"Dos.", "dosentti"},
    {"maist.", "maisteri"}, {"Maist.", "maisteri"},
    {"ins.", "insinööri"}, {"Ins.", "insinööri"},
};

constexpr TextPair nb_abbreviation_pairs[] = {
    {"f.eks.", "for eksempel"}, {"f. eks.", "for eksempel"}, {"F.eks.", "for eksempel"},
    {"bl.a.", "blant annet"}, {"bl. a.", "blant annet"}, {"Bl.a.", "blant annet"},
    {"osv.", "og så videre"}, {"Osv.", "og så videre"},
    {"ca.", "cirka"}, {"Ca.", "cirka"},
    {"dvs.", "det vil si"}, {"Dvs.", "det vil si"},
    {"mfl.", "med flere"}, {"m.fl.", "med flere"},
    {"pga.", "på grunn av"}, {"p.g.a.", "på grunn av"}, {"Pga.", "på grunn av"},
    {"m.m.", "med mer"},
    {"jf.", "jamfør"}, {"jfr.", "jamfør"},
    {"AS", "aksjeselskap"}, {"A/S", "aksjeselskap"},
    {"t.o.m.", "til og med"},
    {"f.o.m.", "fra og med"},
    {"e.Kr.", "etter Kristus"},
    {"f.Kr.", "før Kristus"},
    {"dr.", "doktor"}, {"dr", "doktor"}, {"Dr.", "doktor"}, {"Dr", "doktor"},
    {"prof.", "professor"}, {"Prof.", "professor"},
    {"mr.", "mister"}, {"Mr.", "mister"},
    {"fru", "fru"},
    {"frk.", "frøken"},
    {"cand.", "kandidat"},
    {"mag.", "magister"},
    {"&", "og"},
    {"©", "copyright"},
    {"§", "paragraf"},
    {"¢", "cent"},
    {"~", "omtrent"},
    {"±", "pluss minus"},
};

constexpr TextPair nl_abbreviation_pairs[] = {
    {"Dr.", "dokter"}, {"dr.", "dokter"}, {"Dr", "dokter"}, {"dr", "dokter"},
    {"Dhr.", "de heer"}, {"dhr.", "de heer"}, {"Dhr", "de heer"}, {"dhr", "de heer"},
    {"Mevr.", "mevrouw"}, {"mevr.", "mevrouw"}, {"Mevr", "mevrouw"}, {"mevr", "mevrouw"},
    {"Prof.", "professor"}, {"prof.", "professor"}, {"Prof", "professor"}, {"prof", "professor"},
    {"Ir.", "ingenieur"}, {"ir.", "ingenieur"},
    {"Drs.", "doctorandus"}, {"drs.", "doctorandus"},
    {"Nr.", "nummer"}, {"nr.", "nummer"}, {"No.", "nummer"}, {"no.", "nummer"},
    {"blz.", "bladzijde"},
    {"p.", "pagina"},
    {"art.", "artikel"},
    {"par.", "paragraaf"}, {"§", "paragraaf"},
    {"fig.", "figuur"},
    {"tab.", "tabel"},
    {"bijv.", "bijvoorbeeld"}, {"bv.", "bijvoorbeeld"},
    {"d.w.z.", "dat wil zeggen"},
    {"o.a.", "onder andere"},
    {"m.b.t.", "met betrekking tot"},
    {"t.a.v.", "ter attentie van"},
    {"z.g.a.n.", "zo goed als nieuw"},
    {"z.s.m.", "zo snel mogelijk"},
    {"a.u.b.", "alstublieft"},
    {"etc.", "enzovoort"}, {"enz.", "enzovoort"},
    {"i.v.m.", "in verband met"},
    {"t.o.v.", "ten opzichte van"},
    {"m.a.w.", "met andere woorden"},
    {"n.v.t.", "niet van toepassing"},
    {"ca.", "circa"},
    {"nl.", "namelijk"},
    {"resp.", "respectievelijk"},
    {"&", "en"},
    {"©", "copyright"},
    {"±", "plusminus"},
    {"~", "ongeveer"},
    {"CO2", "C O twee"},
    {"5G", "vijf g"},
    {"A4", "A vier"},
};

constexpr TextPair nl_unit_pairs[] = {
    {"km/h", "kilometer per uur"}, {"kmh", "kilometer per uur"},
    {"km", "kilometer"},
    {"m", "meter"},
    {"cm", "centimeter"},
    {"mm", "millimeter"},
    {"µm", "micrometer"}, {"μm", "micrometer"},
    {"kg", "kilogram"},
    {"g", "gram"},
    {"mg", "milligram"},
    {"µg", "microgram"}, {"μg", "microgram"},
    {"l", "liter"},
    {"ml", "milliliter"},
    {"cl", "centiliter"},
    {"dl", "deciliter"},
    {"m²", "vierkante meter"},
    {"ha", "hectare"},
    {"km²", "vierkante kilometer"},
    {"cm²", "vierkante centimeter"},
    {"mm²", "vierkante millimeter"},
    {"m³", "kubieke meter"},
    {"km³", "kubieke kilometer"},
    {"cm³", "kubieke centimeter"},
    {"mm³", "kubieke millimeter"},
    {"TB", "terabyte"},
    {"GB", "gigabyte"},
    {"MB", "megabyte"},
    {"KB", "kilobyte"}, {"kB", "kilobyte"},
    {"GHz", "gigahertz"},
    {"MHz", "megahertz"},
    {"kHz", "kilohertz"},
    {"Hz", "hertz"},
    {"Gbps", "gigabit per seconde"},
    {"Mbps", "megabit per seconde"},
    {"kbps", "kilobit per seconde"},
    {"bps", "bit per seconde"},
    {"mAh", "milliampère-uur"},
    {"Ah", "ampère-uur"},
    {"kWh", "kilowattuur"},
    {"Wh", "wattuur"},
    {"kW", "kilowatt"},
    {"W", "watt"},
    {"MW", "megawatt"},
    {"GW", "gigawatt"},
    {"V", "volt"},
    {"mV", "millivolt"},
    {"kV", "kilovolt"},
    {"A", "ampère"},
    {"mA", "milliampère"},
    {"\u2126", "ohm"}, {"Ω", "ohm"}, // the ohm sign, then Greek capital omega
    {"hPa", "hectopascal"},
    {"kPa", "kilopascal"},
    {"MPa", "megapascal"},
    {"Pa", "pascal"},
    {"bar", "bar"},
    {"mbar", "millibar"},
    {"kcal", "kilocalorieën"},
    {"cal", "calorieën"},
    {"kJ", "kilojoule"},
    {"J", "joule"},
    {"dB", "decibel"},
    {"sec", "seconden"}, {"s", "seconden"},
    {"min", "minuten"},
    {"h", "uur"}, {"uur", "uur"},
    {"¢", "cent"},
    {"‰", "promille"},
    {"%", "procent"},
};

} // namespace

const TextMap& cs_abbreviation_map()
{
    static const BuiltOnce<TextMap> map(built_map<cs_abbreviation_pairs>);
    return map.get();
}

const TextMap& fi_abbreviation_map()
{
    static const BuiltOnce<TextMap> map(built_map<fi_abbreviation_pairs>);
    return map.get();
}

const TextMap& nb_abbreviation_map()
{
    static const BuiltOnce<TextMap> map(built_map<nb_abbreviation_pairs>);
    return map.get();
}

const TextMap& nl_abbreviation_map()
{
    static const BuiltOnce<TextMap> map(built_map<nl_abbreviation_pairs>);
    return map.get();
}

const TextMap& nl_unit_map()
{
    static const BuiltOnce<TextMap> map(built_map<nl_unit_pairs>);
    return map.get();
}

std::span<const TextPair> nl_unit_rows()
{
    return nl_unit_pairs;
}

} // namespace tavro::normaliser
