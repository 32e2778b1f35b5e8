/*
 * Tests the project-file layer on its own, with no window and no application object. It covers
 * encoding lines to bytes and decoding bytes in several encodings and line ends, and reading a
 * file along with its refusals. It also covers splitting a line at its first equals, applying
 * lines to a DialDesign or DesignState, writing a design's lines back, checking typed values with
 * exact messages, and reporting lines that were not, or only partly, understood. Reading goes from
 * bytes through decodeProjectText to lines, then through splitProjectLine and findDialParameter
 * into applyProjectLines. Writing goes from projectLines to encodeProjectText. projectValueText
 * gives the text a file line carries, and checkProjectValue judges such text as if it were typed,
 * so several tests pair the two.
 */
#include "dialPresets.h"
#include "fileHelpers.h"
#include "projectFile.h"
#include "shownValue.h"
#include "trimming.h"
#include "valueCodecs.h"

#include <QtTest>

#include <sys/stat.h>

class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    // Lines that are all ASCII get no byte order mark. Every line, the last included, ends with
    // CRLF, and an empty list gives no bytes at all.
    void writesAsciiWithoutMark()
    {
        QCOMPARE(encodeProjectText({"edGridCount=12", "cbLabels=true"}),
                 QByteArray("edGridCount=12\r\ncbLabels=true\r\n"));
        QCOMPARE(encodeProjectText({}), QByteArray());
    }

    // One non-ASCII character switches the whole text to UTF-8 behind the three-byte mark; ü
    // becomes C3 BC while the other lines stay as they were.
    void writesUtf8WithMarkForOtherCharacters()
    {
        QCOMPARE(encodeProjectText({QStringLiteral("edFontName=Z\u00fcrich"), "edGridCount=7"}),
                 QByteArray("\xEF\xBB\xBF"
                            "edFontName=Z\xC3\xBCrich\r\nedGridCount=7\r\n"));
    }

    void readsEveryEncodingAndLineEnd_data()
    {
        // Each fixture holds the same two lines in a different encoding or line end. The two
        // line-end fixtures hold only ASCII, which is why their expected text differs.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("lines");
        const QStringList unicode{QStringLiteral("edFontName=Z\u00fcrich \u20ac"), "edGridCount=7"};
        const QStringList ascii{"edFontName=Zxrich x", "edGridCount=7"};
        QTest::newRow("UTF-8 with mark") << "utf8-bom.kvorn" << unicode;
        QTest::newRow("UTF-8 without mark") << "utf8-plain.kvorn" << unicode;
        QTest::newRow("UTF-16 LE") << "utf16le-bom.kvorn" << unicode;
        QTest::newRow("UTF-16 BE") << "utf16be-bom.kvorn" << unicode;
        QTest::newRow("Windows-1252") << "windows1252.kvorn" << unicode;
        QTest::newRow("LF") << "lf.kvorn" << ascii;
        QTest::newRow("CR, no final break") << "cr-no-final-break.kvorn" << ascii;
    }

    void readsEveryEncodingAndLineEnd()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, lines);
        // QUORVEL_FIXTURES is a string literal macro, so it joins the folder name at compile time.
        QFile file(QStringLiteral(QUORVEL_FIXTURES "/projects/") + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(decodeProjectText(file.readAll()), lines);
    }

    void readsOddInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // Empty input and a lone UTF-8 mark both give no lines, not one empty line.
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QStringList();
        // CRLF counts as one break, but LF then CR counts as two, so b and c have an empty line
        // between them: a, "", b, "", c.
        QTest::newRow("blank lines kept")
            << QByteArray("a\r\n\r\nb\n\rc") << QStringList{"a", "", "b", "", "c"};
        // The explicit length 6 keeps the embedded NUL, which stays inside the decoded line.
        QTest::newRow("NUL bytes")
            << QByteArray("a=\0b\r\n", 6) << QStringList{QString::fromLatin1("a=\0b", 4)};
        // FF FE marks UTF-16 LE. The bytes a and NUL form one unit, and the odd byte left over
        // decodes to U+FFFD.
        QTest::newRow("odd UTF-16 length") << QByteArray("\xFF\xFE"
                                                         "a\0=",
                                                         5)
                                           << QStringList{QStringLiteral("a\ufffd")};
        // Bytes that Windows-1252 leaves undefined come through as the code points with the same
        // number.
        QTest::newRow("undefined 1252 bytes")
            << QByteArray("x=\x81\x9D") << QStringList{QStringLiteral("x=\u0081\u009d")};
    }

    void readsOddInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(decodeProjectText(bytes), lines);
    }

    // What reaches the reader as a project and is not one is refused, naming the file.
    void readRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: a named pipe
        QTest::addColumn<QString>("message");
        // One valid line padded to 8 MiB plus 15 bytes, just over the size that readAccepts shows
        // is still taken.
        const QByteArray oneLine("edGridCount=3\r\n");
        // The slot makes a FIFO instead of a file for this row's null array.
        QTest::newRow("named pipe") << QByteArray() << "it is not a regular file.";
        QTest::newRow("over 8 MiB") << oneLine + QByteArray(8 * 1024 * 1024, ' ')
                                    << "the file is too large to be a project.";
        QTest::newRow("a picture")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "is not a Quorvel project.";
        // QByteArray("") is empty but not null, so this row writes an empty file instead of making
        // a pipe.
        QTest::newRow("empty") << QByteArray("") << "is not a Quorvel project.";
        // Names match only in their exact case, so these lower-case and unknown names leave the
        // file with no known line.
        QTest::newRow("only unknown names")
            << QByteArray("edgridcount=3\r\ntitle=x\r\n") << "is not a Quorvel project.";
    }
    void readRefuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.kvorn"));
        // Only the pipe row has a null array; every other row is written as a regular file.
        if (bytes.isNull())
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            writeFileBytes(path, bytes);
        // Preset to one entry so that the check below can show a refused read leaves the caller's
        // list untouched.
        QStringList lines{QStringLiteral("kept")};
        QString error;
        QVERIFY(!readProjectFile(path, &lines, &error));
        // The message contains the path and ends with the row's reason.
        QVERIFY2(error.contains(path) && error.endsWith(message), qPrintable(error));
        QCOMPARE(lines, QStringList{QStringLiteral("kept")});
    }

    void readAccepts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Junk lines do not stop a file being a project, as long as one line names a known
        // control.
        QTest::newRow("one known line among others") << QByteArray("junk\r\ncbLabels=true\r\n");
        // leftJustified pads with x to exactly 8 MiB, the largest size taken; the padding forms
        // one long second line.
        QTest::newRow("exactly 8 MiB")
            << QByteArray("cbLabels=true\r\n").leftJustified(8 * 1024 * 1024, 'x');
    }
    void readAccepts()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.kvorn"));
        writeFileBytes(path, bytes);
        QStringList lines;
        QString error;
        QVERIFY2(readProjectFile(path, &lines, &error), qPrintable(error));
        QVERIFY(lines.contains(QStringLiteral("cbLabels=true")));
    }

    void splitsAtTheFirstEquals_data()
    {
        // Only the first equals splits the line, and blanks on either side stay in both parts. A
        // line with no equals gives an empty name and an empty value, so it matches no control.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "edGridCount=12"
                               << "edGridCount"
                               << "12";
        QTest::newRow("equals in the value") << "edFontName=A=B"
                                             << "edFontName"
                                             << "A=B";
        QTest::newRow("blanks kept") << "edFontName = Arial "
                                     << "edFontName "
                                     << " Arial ";
        QTest::newRow("no equals") << "edGridCount"
                                   << ""
                                   << "";
        QTest::newRow("empty value") << "edFontName="
                                     << "edFontName"
                                     << "";
    }

    void splitsAtTheFirstEquals()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const ProjectLine entry = splitProjectLine(line);
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.value, value);
    }

    void readsValuesAsTheControlsTakeThem_data()
    {
        // Each row applies one line to a design and reads the value back as a file would write it.
        // Classic whole numbers that do not parse become 0, while newer parameters fall back to
        // their start values.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field"); // the design's value afterwards, as written back
        QTest::newRow("integer") << "edGridCount=7"
                                 << "7";
        // 7.5 is no whole number, so it reads as 0 rather than rounding to 8.
        QTest::newRow("fraction is no integer") << "edGridCount=7.5"
                                                << "0";
        QTest::newRow("letters") << "edGridCount=abc"
                                 << "0";
        // 999 is clamped to 50, the top of the grid count's range.
        QTest::newRow("above range") << "edGridCount=999"
                                     << "50";
        QTest::newRow("negative") << "edAngleStart=-5"
                                  << "0";
        // Beyond int the number counts as unparsed and gives 0, not the clamp to 50 that 999 gets.
        QTest::newRow("beyond int") << "edGridCount=99999999999"
                                    << "0";
        // Check boxes take true in any case; anything else, 1 included, unchecks.
        QTest::newRow("TRUE") << "cbLabels=TRUE"
                              << "true";
        QTest::newRow("True") << "cbLabels=True"
                              << "true";
        QTest::newRow("1 is not true") << "cbLabels=1"
                                       << "false";
        // The font value is everything after the first equals, with its blanks and any later
        // equals kept.
        QTest::newRow("font kept as is") << "edFontName= Trebuchet MS=x"
                                         << " Trebuchet MS=x";
        // The newer parameters: what does not parse gives the start value.
        QTest::newRow("decimal") << "edLabelStart=-40.25"
                                 << "-40.25";
        // Decimals are rounded to their places, so 0.0005 becomes 0, and 1e9 is clamped to
        // 1000000.
        QTest::newRow("decimal rounded to its places") << "edLabelStart=0.0005"
                                                       << "0";
        QTest::newRow("decimal beyond range") << "edLabelStart=1e9"
                                              << "1000000";
        QTest::newRow("decimal letters") << "edLabelStart=abc"
                                         << "0";
        QTest::newRow("decimal comma is no number") << "edLabelStart=1,5"
                                                    << "0";
        // An optional value may be empty, and a number given for it may carry blanks.
        QTest::newRow("optional empty") << "edLabelEnd="
                                        << "";
        QTest::newRow("optional number") << "edLabelEnd= 1.5 "
                                         << "1.5";
        // edLabelEvery has a minimum of 1, which both 0 and an unparsed value give.
        QTest::newRow("whole with minimum") << "edLabelEvery=0"
                                            << "1";
        QTest::newRow("whole not parsed") << "edLabelEvery=x"
                                          << "1";
        // Tenths round 0.25 down to 0.2.
        QTest::newRow("tenths") << "edMediumWidth=0.25"
                                << "0.2";
        // Choices match in any case and are written in lower case; an unknown choice gives the
        // start value, inner.
        QTest::newRow("choice any case") << "cbLabelStyle=Roman-IIII"
                                         << "roman-iiii";
        QTest::newRow("unknown choice") << "cbMarkAlign=sideways"
                                        << "inner";
        // The suffix keeps only its first 16 characters.
        QTest::newRow("affix cut") << "edLabelSuffix=12345678901234567890"
                                   << "1234567890123456";
        // Colours are written in upper-case hex, with the alpha byte first when given. A colour
        // name does not parse and gives #FFFFFF.
        QTest::newRow("colour") << "edMainColor=#ff8000"
                                << "#FF8000";
        QTest::newRow("colour with alpha") << "edLabelColor=#80ff8000"
                                           << "#80FF8000";
        QTest::newRow("colour by name") << "edMainColor=red"
                                        << "#FFFFFF";
        // An empty face colour stays empty; a given one loses its surrounding blanks.
        QTest::newRow("no face") << "edFaceColor="
                                 << "";
        QTest::newRow("face") << "edFaceColor= #202020 "
                              << "#202020";
        // Bands and text lists are kept exactly as typed, even where a part would not parse.
        QTest::newRow("bands as typed") << "edBands=180,220,#E00000;x"
                                        << "180,220,#E00000;x";
        QTest::newRow("law") << "cbMapping=DB-Amplitude"
                             << "db-amplitude";
        QTest::newRow("text list as typed") << "edLabelTexts= N, E\\,x "
                                            << " N, E\\,x ";
    }

    void readsValuesAsTheControlsTakeThem()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        DialDesign d;
        d.rings.front().labels = true; // so that anything but "true" visibly unchecks
        // gridCount starts at 3, unlike every expected value, so the edGridCount rows show that
        // unparsed text writes 0 instead of keeping the old count.
        d.rings.front().gridCount = 3;
        applyProjectLines({line}, d);
        // The parameter is looked up by the split name, and projectValueText writes the value as
        // the file line would carry it.
        const DialParameter *p = findDialParameter(splitProjectLine(line).name);
        QCOMPARE(projectValueText(*p, d), field);
    }

    // What a value typed on its own must be; files read the same values leniently.
    void checksValues_data()
    {
        // Typed values are checked for form, not range: -5 for edAngleStart passes here, though a
        // file clamps it to 0. Blanks around a whole number are allowed, while blanks around true
        // are not. A refusal reads as key, reason, then value.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error"); // empty: taken
        QTest::newRow("whole") << "edGridCount"
                               << " 12 " << QString();
        QTest::newRow("whole out of range") << "edAngleStart"
                                            << "-5" << QString();
        QTest::newRow("whole, letters") << "edGridCount"
                                        << "abc"
                                        << "edGridCount: not a whole number: abc";
        QTest::newRow("whole, fraction") << "edLabelDecimals"
                                         << "1.5"
                                         << "edLabelDecimals: not a whole number: 1.5";
        QTest::newRow("whole beyond int") << "edGridCount"
                                          << "99999999999"
                                          << "edGridCount: too large a number: 99999999999";
        // A classic width refuses a fraction and points to the Exact key, which takes tenths.
        QTest::newRow("classic width in tenths")
            << "edGridWidth"
            << "2.5"
            << "edGridWidth: not a whole number: 2.5 (for tenths use edGridWidthExact=2.5)";
        QTest::newRow("exact width") << "edDividerWidthExact"
                                     << "0.5" << QString();
        QTest::newRow("tenths") << "edMediumWidth"
                                << "2.25" << QString();
        QTest::newRow("decimal") << "edLabelStart"
                                 << "-40.125" << QString();
        QTest::newRow("decimal comma") << "edLabelStart"
                                       << "1,5"
                                       << "edLabelStart: not a number: 1,5";
        // Only finite numbers written with a decimal point are taken.
        QTest::newRow("infinity") << "edLabelStart"
                                  << "inf"
                                  << "edLabelStart: not a number: inf";
        QTest::newRow("optional, empty") << "edLabelEnd" << QString() << QString();
        QTest::newRow("optional, letters") << "edLabelEnd"
                                           << "max"
                                           << "edLabelEnd: not a number or nothing: max";
        QTest::newRow("check, any case") << "cbLabels"
                                         << "False" << QString();
        // A check value must be exactly true or false, in any case; 1 and a leading blank are
        // refused.
        QTest::newRow("check, 1") << "cbLabels"
                                  << "1"
                                  << "cbLabels: not one of true|false: 1";
        QTest::newRow("check, blank before") << "cbLabels"
                                             << " true"
                                             << "cbLabels: not one of true|false:  true";
        QTest::newRow("choice") << "cbDirection"
                                << "anticlockwise" << QString();
        // The refusal lists every choice the parameter has, joined by bars.
        QTest::newRow("choice, unknown")
            << "cbLabelStyle"
            << "greek"
            << "cbLabelStyle: not one of numbers|roman|roman-iiii|texts|si: greek";
        QTest::newRow("text list") << "edLabelTexts"
                                   << "N,\\,E" << QString();
        QTest::newRow("text, empty") << "edLabelPrefix" << QString() << QString();
        QTest::newRow("font") << "edFontName"
                              << " =x" << QString();
        QTest::newRow("table") << "edTable"
                               << "0:0, 10:0.4,20:1" << QString();
        QTest::newRow("table, none") << "edTable" << QString() << QString();
        // Rows count from 1; the third row's position 0.5 comes after 0.6, so the positions turn
        // back.
        QTest::newRow("table turning back")
            << "edTable"
            << "0:0,10:0.6,20:0.5"
            << "edTable: row 3: the positions must not turn back (0.5 after 0.6): "
               "0:0,10:0.6,20:0.5";
        // The first item, 0, has no colon, so row 1 is no value:position pair.
        QTest::newRow("table, not pairs")
            << "edTable"
            << "0,0,10,1"
            << "edTable: row 1: \"0\" is not value:position: 0,0,10,1";
        // The infinity sign is taken as a mark value.
        QTest::newRow("list with infinity") << "edMarkValues"
                                            << "\u221E,100,0" << QString();
        QTest::newRow("preview value") << "edPointerValue"
                                       << "-12.5" << QString();
        QTest::newRow("values") << "edMarkValues"
                                << "-20,-10,0,3" << QString();
        // Mark values may be separated only by commas.
        QTest::newRow("values with semicolons")
            << "edMarkValues"
            << "1;2;3"
            << "edMarkValues: not numbers separated by commas: 1;2;3";
    }
    void checksValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QString message;
        // The key is the parameter at item index 0. The result is true exactly when the row
        // expects no error, and a taken value leaves the message empty.
        QCOMPARE(checkProjectValue({findDialParameter(key), 0}, value, &message), error.isEmpty());
        QCOMPARE(message, error);
    }

    // Every value a file is written with passes the check, so it can be typed back.
    void writtenValuesPassTheCheck()
    {
        // Starts from the default preset and sets values of several kinds, so that each parameter
        // writes more than a start value.
        DialDesign d = defaultDialPreset().design;
        d.rings.front().gridWidth = 0.5; // a whole line of 1 beside an exact line of 0.5
        d.rings.front().labelStart = -2.5;
        // 1e6 is 1000000, the top of the decimal range shown by the clamping row above.
        d.rings.front().labelEnd = 1e6;
        d.rings.front().labelStyle = 3;
        // An escaped comma inside a label text; the text item below holds a backslash n and a
        // non-ASCII sign.
        d.rings.front().labelTexts = QStringLiteral("N,\\,,E");
        d.rings.front().mediumWidth = 0.1;
        d.rings.front().direction = 1;
        d.texts.resize(1);
        d.texts.front().text = QStringLiteral("km/h\\n\u00d71000");
        // A colour whose top byte, 80, is alpha.
        d.texts.front().colour = 0x80FF0000u;
        // One logo and one hole, so their parameters have an item to write.
        d.logos.resize(1);
        d.holes.resize(1);
        // projectFileOrder gives the parameters in the order a file writes them, and each value is
        // checked at item index 0.
        for (const DialParameter *p : projectFileOrder()) {
            QString error;
            // A logo without an image has no image to check.
            if (p->kind == ValueKindId::ImageData)
                continue;
            QVERIFY2(checkProjectValue({p, 0}, projectValueText(*p, d), &error), qPrintable(error));
        }
    }

    void nameRules()
    {
        // Names match only exactly. A different case or a blank on either side names nothing, and
        // so do unknown names, text with no equals and blank lines. Of two lines for the same
        // name, the later one wins.
        DialDesign d;
        applyProjectLines({"edgridcount=7", "edGridCount =8", " edGridCount=9", "unknown=1",
                           "garbage", "", "edDividersCount=3", "edDividersCount=4"},
                          d);
        // No line reached gridCount, so it keeps RingDesign's start value.
        QCOMPARE(d.rings.front().gridCount, RingDesign().gridCount);
        QCOMPARE(d.rings.front().dividersCount, 4.0); // the later line wins
    }

    void fineWidths_data()
    {
        // typed is what is entered; width is what the design keeps after clamping.
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("classic"); // the edGridWidth line
        QTest::addColumn<QString>("exact");   // the edGridWidthExact line, "" for none
        // A whole width writes only the classic line. A width with a tenth also writes an exact
        // line, while the classic line gets a whole number: 1 for 0.5 and for 0.4, and 2 for 2.5
        // by rounding half to even.
        QTest::newRow("whole") << 3.0 << 3.0 << "3"
                               << "";
        QTest::newRow("half a percent") << 0.5 << 0.5 << "1"
                                        << "0.5";
        QTest::newRow("below a half") << 0.4 << 0.4 << "1"
                                      << "0.4";
        QTest::newRow("half to even") << 2.5 << 2.5 << "2"
                                      << "2.5";
        // 0.55 rounds to 0.6, 9.96 to 10 with no exact line, 0.04 to 0, and 12.3 clamps to 10.
        QTest::newRow("tenths rounded") << 0.55 << 0.6 << "1"
                                        << "0.6";
        QTest::newRow("rounds to whole") << 9.96 << 10.0 << "10"
                                         << "";
        QTest::newRow("too fine for a tenth") << 0.04 << 0.0 << "0"
                                              << "";
        QTest::newRow("above range") << 12.3 << 10.0 << "10"
                                     << "";
    }

    void fineWidths()
    {
        QFETCH(double, typed);
        QFETCH(double, width);
        QFETCH(QString, classic);
        QFETCH(QString, exact);
        const DialParameter &p = dialParameter("edGridWidth");
        DialDesign d = defaultDialPreset().design;
        // As the rows show, clampParameterValue both rounds to tenths and clamps to the range.
        d.rings.front().gridWidth = clampParameterValue(p, typed);
        QCOMPARE(d.rings.front().gridWidth, width);
        const QStringList lines = projectLines(d);
        // The classic line is present in every row, whatever the width.
        QVERIFY(lines.contains("edGridWidth=" + classic));
        const QStringList exactLines = lines.filter(QStringLiteral("edGridWidthExact="));
        QCOMPARE(exactLines,
                 exact.isEmpty() ? QStringList() : QStringList{"edGridWidthExact=" + exact});
        // After the sixteen classic lines, which an older reader takes alone.
        QVERIFY(exact.isEmpty() || lines.indexOf(exactLines.first()) >= LegacyParameterCount - 1);
        // Reading the lines into a fresh design gives back the clamped width, tenths included.
        DialDesign back;
        applyProjectLines(lines, back);
        QCOMPARE(back.rings.front().gridWidth, width);
    }

    void newerLinesOnlyWhenSet()
    {
        // Clock - 01 writes exactly LegacyParameterCount lines, since its font box names a font
        // and none of its newer parameters differs from its start value.
        DialDesign d = findDialPreset(QStringLiteral("Clock - 01"))->design;
        QCOMPARE(projectLines(d).size(), LegacyParameterCount);
        // markAlign is set first yet written last, since lines follow the parameter table.
        d.rings.front().markAlign
            = dialParameter("cbMarkAlign").choiceIndex(QStringLiteral("outer"));
        d.rings.front().labelStart = -40;
        d.rings.front().labelEnd = 50;
        d.rings.front().labelSuffix = QStringLiteral("\u00b0");
        const QStringList lines = projectLines(d);
        // In table order, after the classic lines.
        QCOMPARE(lines.mid(LegacyParameterCount),
                 (QStringList{"edLabelStart=-40", "edLabelEnd=50", "edLabelSuffix=\u00b0",
                              "cbMarkAlign=outer"}));
        DialDesign back;
        applyProjectLines(lines, back);
        // Reading the lines back gives the same design, and writing that design again gives the
        // same bytes.
        QCOMPARE(back, d);
        QCOMPARE(encodeProjectText(projectLines(back)), encodeProjectText(lines));
    }

    void loadingResetsTheNewerParameters()
    {
        // A design with Roman numerals, then a file of the classic lines: numbers again.
        DialDesign roman = findDialPreset(QStringLiteral("Clock - Roman"))->design;
        const DialDesign plain = findDialPreset(QStringLiteral("Clock - 01"))->design;
        // Applying the classic lines of Clock - 01 over the Roman design sets every newer
        // parameter back to its start value.
        applyProjectLines(projectLines(plain), roman);
        QCOMPARE(roman, plain);
        // Classic controls that no line names keep their values, as before.
        DialDesign kept = plain;
        // gridCount is classic and not named, so it stays 20; labelStyle is newer and returns to
        // 0.
        kept.rings.front().gridCount = 20;
        kept.rings.front().labelStyle = 1;
        applyProjectLines({"cbLabels=true"}, kept);
        QCOMPARE(kept.rings.front().gridCount, 20.0);
        QCOMPARE(kept.rings.front().labelStyle, 0);
    }

    void everyPresetRoundTrips()
    {
        // Every preset must write lines that read back to the same design.
        for (const DialPreset &preset : dialPresets()) {
            DialDesign back;
            // The font is copied first because a design with an empty font box writes no font
            // line, and reading then leaves the box as it was.
            back.rings.front().fontName = preset.design.rings.front().fontName;
            applyProjectLines(projectLines(preset.design), back);
            QVERIFY2(back == preset.design, preset.caption);
        }
    }

    // Lines that say nothing a design takes as given are named; blank lines are quiet.
    void unreadLines_data()
    {
        // Each row lists the 1-based numbers of the lines reported, and the text that names at
        // most two of them before an ellipsis. Blank or whitespace-only lines are never reported.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("text"); // naming at most two
        QTest::newRow("a whole file")
            << projectLines(defaultDialPreset().design) << QList<int>{} << QString();
        QTest::newRow("blank lines")
            << QStringList{"", "  ", "edGridCount=7", "\t"} << QList<int>{} << QString();
        QTest::newRow("letters for a number")
            << QStringList{"edAngleLength=360", "", "", "edGridCount=abc"} << QList<int>{4}
            << "1 line not understood: edGridCount=abc (line 4)";
        // A changed case, a blank after the name, no equals, an empty name and edLogoFile all name
        // nothing a file takes; the text still gives the full count of 5.
        QTest::newRow("names that name nothing")
            << QStringList{"edgridcount=7", "edGridCount =8", "garbage", "=5", "edLogoFile=x"}
            << QList<int>{1, 2, 3, 4, 5}
            << QString::fromUtf8("5 lines not understood: edgridcount=7 (line 1), "
                                 "edGridCount =8 (line 2), \u2026");
        QTest::newRow("values the check refuses")
            << QStringList{"cbLabels=1", "edDividersCount=2.5", "cbLabelStyle=greek",
                           "edLabelsSize=900", "edLinkFactor=0"}
            << QList<int>{1, 2, 3, 5}
            << QString::fromUtf8("4 lines not understood: cbLabels=1 (line 1), "
                                 "edDividersCount=2.5 (line 2), \u2026");
        // A ring count of 9 and x are refused, while the later ring count of 2 is taken.
        QTest::newRow("counts") << QStringList{"edRingCount=9", "edTextCount=x", "edRingCount=2"}
                                << QList<int>{1, 2}
                                << "2 lines not understood: edRingCount=9 (line 1), "
                                   "edTextCount=x (line 2)";
        // With three rings declared, ring3 is taken even before the count line. ring4, ring1,
        // text1 without a text count, and ring5 are not taken.
        QTest::newRow("items the file does not hold")
            << QStringList{"ring3.edGridCount=5", "edRingCount=3",   "ring4.edGridCount=5",
                           "ring1.edGridCount=5", "text1.edText=VU", "ring5.edGridCount=1"}
            << QList<int>{3, 4, 5, 6}
            << QString::fromUtf8("4 lines not understood: ring4.edGridCount=5 (line 3), "
                                 "ring1.edGridCount=5 (line 4), \u2026");
        // A line taken in part is named by its key and line number, followed by what was cut or
        // dropped. Lines not understood come first, then a semicolon and the lines taken in part.
        QTest::newRow("a line taken in part follows by its key")
            << QStringList{"edLabelPrefix=" + QString(17, u'x'), "foo",
                           "edFontName=A" + QString(QChar(7)) + "B"}
            << QList<int>{1, 2, 3}
            << "1 line not understood: foo (line 2); 2 lines taken in part: edLabelPrefix (line "
               "1): 17 characters, the first 16 kept, edFontName (line 3): control character "
               "\\u0007 dropped";
        // A named line is cut to its first 40 characters, the 13 of cbLabelStyle= and 27 x,
        // followed by an ellipsis.
        QTest::newRow("a long line is cut")
            << QStringList{"edLabelTexts=N", "cbLabelStyle=" + QString(50, u'x')} << QList<int>{2}
            << "1 line not understood: cbLabelStyle=" + QString(27, u'x') + QChar(0x2026)
                + " (line 2)";
    }
    void unreadLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, text);
        const QList<UnreadLine> unread = unreadProjectLines(lines);
        QList<int> found;
        for (const UnreadLine &line : unread) {
            found << line.number;
            // Numbers count from 1, and each reported text is the line exactly as given.
            QCOMPARE(line.text, lines.at(line.number - 1));
        }
        QCOMPARE(found, numbers);
        // The 2 caps how many lines the text names.
        QCOMPARE(unreadLinesText(unread, 2), text);
    }

    // Every text a user writes, found in the table: a control character is refused when typed,
    // named escaped, and dropped from a file with a warning that names it.
    void textsTakeNoControlCharacters_data()
    {
        // One row per parameter holding free text, a text list or a font, named by its key at item
        // index 0.
        QTest::addColumn<QString>("key");
        for (const DialParameter &p : dialParameters())
            if (p.kind == ValueKindId::Text || p.kind == ValueKindId::TextList
                || p.kind == ValueKindId::Font)
                QTest::newRow(qPrintable(dialKeyText({&p, 0}))) << dialKeyText({&p, 0});
    }
    void textsTakeNoControlCharacters()
    {
        QFETCH(QString, key);
        const ParsedKey parsed = parseDialKey(key);
        QVERIFY(parsed.parameter);
        const DialKey at{parsed.parameter, parsed.index};
        QStringList lines;
        // A key for an item needs that item declared, so the file starts with the item list's
        // count key set to 1.
        if (parsed.prefixed)
            lines << QString::fromLatin1(itemList(parsed.parameter->item).countKey) + "=1";
        // Control characters from NUL to U+0085, with tab, escape and DEL among them.
        for (const char16_t c : {u'\0', u'\a', u'\t', u'\n', u'\r', u'\x1B', u'\x7F', u'\x85'}) {
            const QString value = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
            const QString named = QStringLiteral("control character ") + escapedCharacter(QChar(c));
            QString error;
            // Typed, the value is refused with the character named in escaped form, and
            // checkSetting refuses the same key=value.
            QVERIFY(!checkProjectValue(at, value, &error));
            QVERIFY2(error.startsWith(key + ": " + named + " not allowed: "), qPrintable(error));
            QVERIFY(!checkSetting(key + u'=' + value, nullptr));
            // A line feed or a carriage return ends a file's line: no file value holds one.
            if (c == u'\n' || c == u'\r')
                continue;
            // The file line keeps the character. Reading drops it and keeps ab, and the line, the
            // file's last, is reported as taken in part.
            const QStringList file = lines + QStringList{key + u'=' + value};
            DialDesign read;
            applyProjectLines(file, read);
            QCOMPARE(std::get<QString>(valueAt(read, at)), QStringLiteral("ab"));
            QCOMPARE(unreadLinesText(unreadProjectLines(file), 2),
                     QStringLiteral("1 line taken in part: %1 (line %2): %3 dropped")
                         .arg(key)
                         .arg(file.size())
                         .arg(named));
        }
    }

    // The limits that keep drawing bounded: a value beyond one is refused when typed, naming
    // the limit; a file's is cut to it (a list drawn up to it) with a warning that says so.
    void limits_data()
    {
        // refusal is the reason a typed value is refused, and note is the warning for the same
        // value in a file; both are empty when the value is taken whole.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal"); // empty: taken whole
        QTest::addColumn<QString>("note");
        // Joins count items made from form. A second placeholder gets i/1000: for i = 3, "%1:%2"
        // becomes "3:%2" and then "3:0.003".
        auto list = [](int count, const char *form) {
            QStringList items;
            for (int i = 0; i < count; ++i) {
                QString item = QString::fromLatin1(form).arg(i);
                items << (item.contains(u'%') ? item.arg(i / 1000.0) : item);
            }
            return items.join(u',');
        };
        // Lists hold at most 200 values, points or texts.
        QTest::newRow("200 mark values") << "edMarkValues" << list(200, "%1") << ""
                                         << "";
        QTest::newRow("the 201st mark value")
            << "edMarkValues" << list(201, "%1") << "at most 200 values, not 201"
            << "201 values, the first 200 kept";
        QTest::newRow("200 table rows") << "edTable" << list(200, "%1:%2") << ""
                                        << "";
        QTest::newRow("the 201st table row")
            << "edTable" << list(201, "%1:%2") << "at most 200 points, not 201"
            << "201 points, the first 200 kept";
        QTest::newRow("200 label texts") << "edLabelTexts" << list(200, "t%1") << ""
                                         << "";
        QTest::newRow("the 201st label text")
            << "edLabelTexts" << list(201, "t%1") << "at most 200 texts, not 201"
            << "201 texts, the first 200 kept";
        // The second text is an escaped comma and 64 x, so it is 65 characters long, the escape
        // counting as one.
        QTest::newRow("a 65-character label text")
            << "edLabelTexts"
            << "N,\\," + QString(64, u'x') + ",S"
            << "at most 64 characters a text, not 65 (text 2)"
            << "text 2 of 65 characters, the first 64 kept";
        // A prefix or suffix holds 16 characters, and an item text holds 64.
        QTest::newRow("a 16-character prefix") << "edLabelPrefix" << QString(16, u'x') << ""
                                               << "";
        QTest::newRow("a 17-character prefix")
            << "edLabelPrefix" << QString(17, u'x') << "at most 16 characters, not 17"
            << "17 characters, the first 16 kept";
        QTest::newRow("a 17-character suffix")
            << "edLabelSuffix" << QString(17, u'x') << "at most 16 characters, not 17"
            << "17 characters, the first 16 kept";
        QTest::newRow("a 64-character text") << "text1.edText" << QString(64, u'x') << ""
                                             << "";
        QTest::newRow("a 65-character text")
            << "text1.edText" << QString(65, u'x') << "at most 64 characters, not 65"
            << "65 characters, the first 64 kept";
        // Both problems in one value are reported together, joined by a semicolon.
        QTest::newRow("a control character and too long")
            << "ring2.edLabelSuffix" << QChar(u'\a') + QString(17, u'x')
            << "control character \\u0007 not allowed; at most 16 characters, not 17"
            << "control character \\u0007 dropped; 17 characters, the first 16 kept";
    }
    void limits()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        QFETCH(QString, note);
        const ParsedKey parsed = parseDialKey(key);
        QVERIFY(parsed.parameter);
        const DialKey at{parsed.parameter, parsed.index};
        QString error;
        QCOMPARE(checkProjectValue(at, value, &error), refusal.isEmpty());
        // A refusal reads as key, reason, then the value as shownValue shows it.
        QCOMPARE(error,
                 refusal.isEmpty() ? QString() : key + ": " + refusal + ": " + shownValue(value));

        // Two rings and one text are declared, so the ring2 and text1 keys name items that exist.
        const QStringList file{"edRingCount=2", "edTextCount=1", key + u'=' + value};
        const QList<UnreadLine> unread = unreadProjectLines(file);
        QCOMPARE(unreadLinesText(unread, 2),
                 note.isEmpty()
                     ? QString()
                     : QStringLiteral("1 line taken in part: %1 (line 3): %2").arg(key, note));
        // The design draws the first ones, as the warning says.
        DialDesign read;
        applyProjectLines(file, read);
        const QString kept = std::get<QString>(valueAt(read, at));
        // A single text is kept with its control characters dropped and cut to maxLength; a list
        // has no maxLength and is kept whole.
        if (parsed.parameter->maxLength > 0)
            QCOMPARE(kept, withoutControlCharacters(value).left(parsed.parameter->maxLength));
        else
            QCOMPARE(kept, value); // a list is kept as typed and drawn up to its limit
    }

    // A file draws what is drawn: a font carried over into an empty box is named, while a
    // design whose empty box draws as a file read afresh draws it writes no font line.
    void savesTheFontItDraws()
    {
        // Grid 360 has an empty font box, while Clock - 02 names a font.
        const DialDesign clock = findDialPreset(QStringLiteral("Clock - 02"))->design;
        const DialDesign grid = findDialPreset(QStringLiteral("Grid 360"))->design;
        const DesignState fresh = initialDesignState(grid);
        // Started afresh, the grid's state writes the same lines as its design alone.
        QCOMPARE(projectLines(fresh), projectLines(grid));
        // Moving from Clock - 02 to Grid 360 carries Impact into the empty box. The lines then
        // name it, which brings them to LegacyParameterCount.
        const DesignState carried = designStateAfter(initialDesignState(clock), grid);
        QCOMPARE(carried.labelFont, QStringLiteral("Impact"));
        const QStringList lines = projectLines(carried);
        QCOMPARE(lines.size(), LegacyParameterCount);
        QCOMPARE(lines.filter(QStringLiteral("edFontName=")), QStringList{"edFontName=Impact"});
        // Read afresh, as quorvel-render reads it, it draws in the font it was drawn in.
        DesignState read = initialDesignState(defaultDialPreset().design);
        // Read over another design's state, the lines give back the carried font.
        applyProjectLines(lines, read);
        QCOMPARE(read.labelFont, carried.labelFont);
        // A font the box names is written as it is.
        QCOMPARE(projectLines(designStateAfter(carried, clock)), projectLines(clock));
    }

    // A value that reads but cannot hold in the design is refused when typed; a file is
    // read as before and warns.
    void settingsThatCannotHold_data()
    {
        // Every setting but the last must be taken, and error is what the last one gives.
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("error"); // of the last; the others are taken
        // A ring may follow a lower ring. It may not follow itself, a ring above it or a ring the
        // dial lacks, and no chain of links may close a circle.
        QTest::newRow("a link to a lower ring")
            << QStringList{"edRingCount=2", "ring2.cbLinkRing=1"} << QString();
        QTest::newRow("a link to itself") << QStringList{"edRingCount=2", "ring2.cbLinkRing=2"}
                                          << "ring2.cbLinkRing: a ring cannot follow itself: 2";
        QTest::newRow("ring 1 to itself")
            << QStringList{"cbLinkRing=1"} << "cbLinkRing: a ring cannot follow itself: 1";
        // ring3 follows ring2 first, so ring2 then following ring3 is reported as a circle rather
        // than as a ring above.
        QTest::newRow("a circle")
            << QStringList{"edRingCount=3", "ring3.cbLinkRing=2", "ring2.cbLinkRing=3"}
            << "ring2.cbLinkRing: ring 3 leads back to ring 2: a circle of links: 3";
        QTest::newRow("a ring above") << QStringList{"edRingCount=3", "ring2.cbLinkRing=3"}
                                      << "ring2.cbLinkRing: a ring can follow only a ring below "
                                         "it: 3";
        QTest::newRow("a ring the dial lacks") << QStringList{"edRingCount=2", "ring2.cbLinkRing=3"}
                                               << "ring2.cbLinkRing: the dial has no ring 3: 3";
        QStringList sixteen;
        // MaxBands bands, each running from i to i+1 in the same colour, joined by semicolons.
        for (int i = 0; i < MaxBands; ++i)
            sixteen << QStringLiteral("%1,%2,#E00000").arg(i).arg(i + 1);
        QTest::newRow("16 bands") << QStringList{"edBands=" + sixteen.join(u';')} << QString();
        // One band over the limit. The refusal echoes the value's first 80 characters and an
        // ellipsis.
        const QString seventeen = sixteen.join(u';') + QStringLiteral(";20,30,#00A000");
        // The value echoed as every refusal echoes it: its first 80 characters.
        QTest::newRow("17 bands") << QStringList{"edBands=" + seventeen}
                                  << "edBands: 17 bands are given; a ring draws the first 16: "
                + seventeen.left(80) + QChar(0x2026);
    }
    void settingsThatCannotHold()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, error);
        DesignState state = initialDesignState(defaultDialPreset().design);
        // All settings but the last are applied and must succeed, building the state the last one
        // meets.
        for (qsizetype i = 0; i + 1 < settings.size(); ++i)
            QVERIFY(applySetting(settings.at(i), state, nullptr));
        const DesignState before = state;
        QString message;
        QCOMPARE(applySetting(settings.last(), state, &message), error.isEmpty());
        QCOMPARE(message, error);
        if (!error.isEmpty())
            QVERIFY(state == before); // a refused setting changes nothing
        // A file with the same lines takes them as it always did.
        DialDesign read = defaultDialPreset().design;
        // Read as a file, the same lines are all taken and none is reported unread, however the
        // typed check judged them.
        applyProjectLines(settings, read);
        QCOMPARE(unreadProjectLines(settings).size(), 0);
    }

    void linesOfAWholeDesign()
    {
        // Grid 360's lines begin and end as the default design's do in exactBytes.
        const DialDesign d = findDialPreset(QStringLiteral("Grid 360"))->design;
        const QStringList lines = projectLines(d);
        QCOMPARE(lines.size(), 15); // the empty font box writes no line
        QCOMPARE(lines.first(), QStringLiteral("edAngleLength=360"));
        QCOMPARE(lines.last(), QStringLiteral("cbHideFirst=true"));
        DialDesign back;
        // The font is copied for the same reason as in everyPresetRoundTrips.
        back.rings.front().fontName = d.rings.front().fontName;
        applyProjectLines(lines, back);
        QCOMPARE(back, d);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestProjectFile)
#include "tst_projectFile.moc"
