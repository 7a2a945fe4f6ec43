// SPDX-License-Identifier: GPL-3.0-or-later
// Slips newcomers make in a rule line, each with what its hint must name and the line once
// the hint's one clear fix is applied. tst_languageservices' hints test reads every row; the
// reference's "Errores frecuentes" lists the common ones.
#pragma once

#include <QString>
#include <QTest>

// Holds a constant table of mistyped rule lines, each paired with a fragment of the hint it must
// raise and the line that results from the fix, and feeds that table to Qt's data-driven tests.
// The rows are plain UTF-8 string literals, so the table needs no Qt strings until addSlipRows
// turns them into QString columns. That function has to be called from a test's _data function,
// where Qt Test accepts columns and rows. The common flag is not among those columns, so code that
// needs it must read slipCases directly. A new case needs only a new row in the array.
struct SlipCase
{
    // Becomes the row's tag in Qt Test, which is printed beside a failure and can be given on the
    // command line to run that one case. Keep it distinct from the other rows' names, or a failure
    // no longer points to a single case.
    const char *name;
    const char *line;  // the slip as typed, UTF-8
    // Holds Spanish text as the hint words it, so rewording a hint means changing the rows that
    // quote it. The piece can be cut short to leave the rest open: "¿quiso decir Detener" has no
    // closing question mark, so more may follow the name. It can also be the corrected line
    // itself, as for "7<-5:t1@Vol", whose hint must hold "7<-t1:5@Vol". Several rows share a
    // general piece such as "Sobra una coma"; for those it is the fixed line that tells where the
    // edit belongs.
    const char *names; // a piece the hint's text holds: what names the fix
    // Holds the whole line after the edit, not just the replaced part. Words typed after a rule
    // are kept as a comment: "7<-t1:5@Vol volumen" becomes "7<-t1:5@Vol # volumen". Naming two
    // words does not by itself rule out a fix: where the hint says "Detener o Stop" the line takes
    // the first, Detener, while "Vol1, Vol2 o Vol3" leaves the choice to the user and the field
    // empty. A fix may also rewrite several items at once, as "5->t1-t3:7" becomes
    // "5->t1,t2,t3:7".
    const char *fixed; // the line once the one fix is applied, which verifies; "" when the
                       // hint offers choices or no single edit
    bool common;       // one of the reference's "Errores frecuentes" / "Common mistakes"
};

// clang-format off
inline const SlipCase slipCases[] = {
    // Characters that look like the language's, or like nothing.
    {"full-width colon",        "5->t1\uFF1A7",              "El «\uFF1A» (U+FF1A) no es «:»", "5->t1:7",              true},
    {"full-width comma",        "5->t1\uFF0Cax:7",           "(U+FF0C) no es «,»",             "5->t1,ax:7",           false},
    {"full-width at",           "7<-t1:5\uFF20Vol",          "(U+FF20) no es «@»",             "7<-t1:5@Vol",          false},
    {"en dash in a range",      "5->t1:7\u201310",           "«\u2013» (U+2013) no es «-»",    "5->t1:7-10",           true},
    {"zero-width space",        "7<-t1:5@Vol\u200B",         "U+200B, espacio de ancho cero",  "7<-t1:5@Vol",          true},
    {"byte order mark",         "5->\uFEFFt1:7",             "U+FEFF, marca de orden de bytes", "5->t1:7",             false},
    {"Arabic-Indic digit",      "5->t1:\u0667",              "(U+0667) no es «7»",             "5->t1:7",              false},
    {"full-width digits",       "7<-t1:5@Vol[\uFF11\uFF10,100]", "(U+FF11) no es «1»",         "7<-t1:5@Vol[10,100]",  false},
    {"Cyrillic letter",         "5->t1,\u0430x:7",           "(U+0430) no es «a»",             "5->t1,ax:7",           false},
    {"single guillemet",        "5->\u203At1:7",             "(U+203A) no es «>»",             "5->t1:7",              false},
    {"full-width brackets",     "7<-t1:5@Vol\uFF3B10,100\uFF3D", "(U+FF3B) no es «[»",         "7<-t1:5@Vol[10,100]",  false},
    // Blanks beside a name.
    {"blank before a sensor",   "5->t1, ax:7",               "Sobra el espacio antes de «ax»", "5->t1,ax:7",           true},
    {"blank after the arrow",   "5-> t1:7",                  "antes de «t1»",                  "5->t1:7",              false},
    {"blank before the action", "7<-t1:5@ Vol",              "antes de «Vol»",                 "7<-t1:5@Vol",          false},
    {"blank at the end",        "7<-t1:5@Vol ",              "al final de la regla",           "7<-t1:5@Vol",          true},
    {"blank after a mapping",   "7<-t1:5@Vol[10,100] ",      "al final de la regla",           "7<-t1:5@Vol[10,100]",  false},
    {"blanks before the ID",    "  5->t1:7",                 "al principio de la línea",       "5->t1:7",              false},
    {"blank before a comma",    "5->t1:7 ,8",                "Sobra el espacio tras «7»",      "5->t1:7,8",            false},
    {"blank after a comma",     "5->t1:7, 8",                "antes de «8»",                   "5->t1:7,8",            false},
    {"blank before a mapping",  "7<-t1:5@Vol [10,100]",      "Sobra el espacio",               "7<-t1:5@Vol[10,100]",  false},
    {"blanks everywhere",       "7 <- t1 : 5 @ Vol",         "Sobran espacios",                "7<-t1:5@Vol",          false},
    // Stray commas.
    {"comma after destinations", "5->t1:7,8,9,",             "Sobra una coma",                 "5->t1:7,8,9",          true},
    {"doubled comma in sensors", "5->t1,,ax:7",              "Sobra una coma",                 "5->t1,ax:7",           false},
    {"comma after sensors",     "5->t1,:7",                  "Sobra una coma",                 "5->t1:7",              false},
    {"doubled comma in destinations", "5->t1:7,,8",          "Sobra una coma",                 "5->t1:7,8",            false},
    {"comma after a receive sensor", "7<-t1,:5@Vol",         "Sobra la coma",                  "7<-t1:5@Vol",          false},
    {"comma before sensors",    "5->,t1:7",                  "Sobra una coma",                 "5->t1:7",              false},
    // Mappings.
    {"parentheses for brackets", "7<-t1:5@Vol(10,100)",      "El mapeo va entre corchetes",    "7<-t1:5@Vol[10,100]",  true},
    {"braces for brackets",     "7<-t1:5@Vol{10,100}",       "entre corchetes",                "7<-t1:5@Vol[10,100]",  false},
    {"semicolon in a mapping",  "7<-t1:5@Vol[10;100]",       "se separan con «,»",             "7<-t1:5@Vol[10,100]",  false},
    {"dash in a mapping",       "7<-t1:5@Vol[10-100]",       "se separan con «,»",             "7<-t1:5@Vol[10,100]",  false},
    {"mapping not closed",      "7<-t1:5@Vol[10,100",        "Falta «]»",                      "7<-t1:5@Vol[10,100]",  false},
    {"empty mapping",           "7<-t1:5@Vol[]",             "mapeo vacío",                    "7<-t1:5@Vol",          false},
    {"blank inside a mapping",  "7<-t1:5@Vol[10, 100]",      "Sobra el espacio",               "7<-t1:5@Vol[10,100]",  false},
    {"mapping value too high",  "7<-t1:5@Vol[0,128]",        "128 queda fuera",                "",                     false},
    {"one value in parentheses", "7<-t1:5@Vol(100)",         "entre corchetes",                "7<-t1:5@Vol[100]",     false},
    // Text after the rule, and comments.
    {"text after a mapping",    "7<-t1:5@Vol[10,100] volumen", "Tras el mapeo",              "7<-t1:5@Vol[10,100] # volumen", true},
    {"text after the action",   "7<-t1:5@Vol volumen",       "Tras la acción",                 "7<-t1:5@Vol # volumen", false},
    {"slashes for a comment",   "7<-t1:5@Vol // volumen",    "no con «//»",                    "7<-t1:5@Vol # volumen", true},
    {"slashes after a send rule", "5->t1:7 // al altavoz",   "no con «//»",                    "5->t1:7 # al altavoz", false},
    {"text after destinations", "5->t1:7 al altavoz",        "Tras los destinos",              "5->t1:7 # al altavoz", false},
    {"rule commented with slashes", "// 5->t1:7",            "empieza con «#»",                "# 5->t1:7",            false},
    {"semicolon after the action", "7<-t1:5@Vol;",           "Sobra «;»",                      "7<-t1:5@Vol",          false},
    // Arrows and order.
    {"send arrow in a receive rule", "7->t1:5@Vol",          "se escribe con «<-»",            "",                     true},
    {"receive arrow in a send rule", "5<-t1:7",              "se escribe con «->»",            "",                     true},
    {"long send arrow",         "5-->t1:7",                  "se escribe con «->»",            "5->t1:7",              false},
    {"long receive arrow",      "7<--t1:5@Vol",              "se escribe con «<-»",            "7<-t1:5@Vol",          false},
    {"sender and sensor swapped", "7<-5:t1@Vol",             "7<-t1:5@Vol",                    "7<-t1:5@Vol",          false},
    {"no at before the action", "7<-t1:5Vol",                "7<-t1:5@Vol",                    "7<-t1:5@Vol",          false},
    {"no colon before destinations", "5->t1 7",              "5->t1:7",                        "5->t1:7",              false},
    // Action names: synonyms, other letters, slips; never a different action.
    {"stop in other words",     "7<-t1:5@Parar",             "Detener o Stop",                 "7<-t1:5@Detener",      true},
    {"frequency spelt out",     "7<-t1:5@Frecuencia1",       "Frec1",                          "7<-t1:5@Frec1",        false},
    {"noise",                   "7<-t1:5@Ruido",             "VolRuido",                       "7<-t1:5@VolRuido",     false},
    {"delay in Spanish",        "7<-t1:5@Retardo1",          "Delay1",                         "7<-t1:5@Delay1",       false},
    {"gain in Spanish",         "7<-t1:5@Ganancia1",         "Vol1 o Gain1",                   "7<-t1:5@Vol1",         false},
    {"volume spelt out",        "7<-t1:5@Volumen",           "¿quiso decir Vol?",              "7<-t1:5@Vol",          true},
    {"gain without its number", "7<-t1:5@Ganancia",          "Vol1, Vol2 o Vol3",              "",                     false},
    {"a second delay",          "7<-t1:5@Delay2",            "el único retardo es Delay1",     "",                     false},
    {"a wave that is not there", "7<-t1:5@Onda4",            "No hay Onda4",                   "",                     false},
    {"action in lower case",    "7<-t1:5@vol",               "¿quiso decir Vol?",              "7<-t1:5@Vol",          false},
    {"action misspelt",         "7<-t1:5@Detenr",            "¿quiso decir Detener",           "7<-t1:5@Detener",      false},
    {"action letters swapped",  "7<-t1:5@Pasue",             "¿quiso decir Pause",             "7<-t1:5@Pause",        false},
    {"frequency in English",    "7<-t1:5@Frequency2",        "Freq2",                          "7<-t1:5@Freq2",        false},
    {"noise in English",        "7<-t1:5@Noise",             "GainNoise",                      "7<-t1:5@GainNoise",    false},
    {"pause in Spanish",        "7<-t1:5@Pausa",             "Pausar o Pause",                 "7<-t1:5@Pausar",       false},
    {"empty parentheses",       "7<-t1:5@Pause()",           "Un mapeo vacío sobra",           "7<-t1:5@Pause",        false},
    {"bracket typed twice",     "7<-t1:5@Vol[[10,100]",      "Vol[10,100]",                    "7<-t1:5@Vol[10,100]",  false},
    {"stop as an order",        "7<-t1:5@Detente",           "Detener o Stop",                 "7<-t1:5@Detener",      false},
    {"Play/Pause written out",  "7<-t1:5@Play/Pause",        "PlayPause",                      "7<-t1:5@PlayPause",    false},
    {"start of several actions", "7<-t1:5@Repro",            "Reproducir, ReproDetener o ReproReanudar", "",           false},
    // Sensors.
    {"a sensor that is not there", "5->t8:7",                "«t8» no es un sensor. Los sensores son t1 a t7", "",     true},
    {"sensor in upper case",    "5->T1:7",                   "¿quiso decir t1?",               "5->t1:7",              false},
    {"receive sensor in upper case", "7<-T1:5@Vol",          "¿quiso decir t1?",               "7<-t1:5@Vol",          false},
    {"a range of sensors",      "5->t1-t3:7",                "no forman rangos",               "5->t1,t2,t3:7",        false},
    {"semicolon between sensors", "5->t1;ax:7",              "se separan con «,»",             "5->t1,ax:7",           false},
    {"sensor letters swapped",  "5->xa:7",                   "¿quiso decir ax?",               "5->ax:7",              false},
    {"letter l for one",        "5->tl:7",                   "¿quiso decir t1?",               "5->t1:7",              false},
    {"blank inside a sensor",   "7<-r x:5@Vol",              "¿quiso decir rx?",               "7<-rx:5@Vol",          false},
    {"a word between sensors",  "5->t1 y ax:7",              "se separan con «,»",             "5->t1,ax:7",           false},
    {"two sensors in a receive rule", "7<-t1,ax:5@Vol",      "un solo sensor",                 "",                     false},
    // Destinations.
    {"semicolon between destinations", "5->t1:7;8",          "se separan con «,»",             "5->t1:7,8",            false},
    {"blank between destinations", "5->t1:7 8",              "se separan con «,»",             "5->t1:7,8",            false},
    {"range with two dots",     "5->t1:7..10",               "Un rango se escribe con un guion", "5->t1:7-10",         false},
    {"destinations in a row",   "5->t1:7,8,9,10",            "como un rango: 7-10",            "5->t1:7-10",           false},
    {"full stop at the end",    "5->t1:7.",                  "Sobra el signo",                 "5->t1:7",              false},
    {"range in words",          "5->t1:7 a 10",              "Un rango se escribe con un guion", "5->t1:7-10",         false},
    // What has no single fix: the hint says what is wrong.
    {"sender ID too long",      "1234->t1:7",                "de 1 a 3 cifras",                "",                     false},
    {"sender of a receive rule too long", "7<-t1:1000@Vol",  "El emisor tiene de 1 a 3 cifras", "",                    false},
    {"no action",               "7<-t1:5",                   "«@» y la acción",                "",                     false},
    {"two senders",             "7<-t1:5,6@Vol",             "un solo emisor",                 "",                     false},
    {"receiver out of range",   "255<-t1:5@Vol",             "255 queda fuera",                "",                     false},
    {"destination out of range", "5->t1:300",                "300 queda fuera",                "",                     false},
};
// clang-format on

// The columns "line", "names" and "fixed", a row per case named after it.
inline void addSlipRows()
{
    // Columns must exist before the first row is added. A test fetches them by these exact names
    // and as QString, so renaming one or changing its type here breaks each QFETCH that reads it,
    // and does so when the test runs, not when it is compiled.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("names");
    // Stays empty for a case with no single fix, such as "7<-t1:5@Onda4", so a test that reads
    // this column must tell that case apart before it compares or verifies the line.
    QTest::addColumn<QString>("fixed");
    // Values are matched to columns by position, so the order here must stay line, names, fixed;
    // as all three are QString, a swap would compile and run with the wrong data. The first case
    // gives a row tagged "full-width colon" with the slip, the piece "El «：» (U+FF1A) no es «:»"
    // and the fixed line "5->t1:7". The text is decoded explicitly as UTF-8 because the slips and
    // hints hold characters outside ASCII: read as Latin-1, the two bytes of « would become two
    // characters and no hint would match.
    for (const SlipCase &slip : slipCases)
        QTest::newRow(slip.name) << QString::fromUtf8(slip.line) << QString::fromUtf8(slip.names)
                                 << QString::fromUtf8(slip.fixed);
}
