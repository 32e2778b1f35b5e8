#include "dialDesign.h"
#include "dialPresets.h"
#include "gridDrawHelper.h"

#include <QtTest>

#include <QSet>

class TestDialDesign : public QObject
{
    Q_OBJECT

private slots:
    void parameterNamesAreUnique()
    {
        QSet<QString> names;
        for (const DialParameter &p : dialParameters())
            names.insert(p.name());
        QCOMPARE(names.size(), qsizetype(dialParameters().size()));
        QVERIFY(findDialParameter(QStringLiteral("edGridCount")));
        QVERIFY(!findDialParameter(QStringLiteral("edgridcount")));
    }

    void clampedValues_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("held");
        QTest::newRow("rounds up") << "edGridCount" << 7.6 << 8.0;
        QTest::newRow("half to even down") << "edGridCount" << 12.5 << 12.0;
        QTest::newRow("half to even up") << "edGridCount" << 13.5 << 14.0;
        QTest::newRow("above maximum") << "edGridWidth" << 11.0 << 10.0;
        QTest::newRow("below zero") << "edAngleStart" << -1.0 << 0.0;
        QTest::newRow("infinite") << "cbLabelMaxNumber" << qInf() << 400.0;
        QTest::newRow("not a number") << "edAngleLength" << qQNaN() << 0.0;
    }

    void clampedValues()
    {
        QFETCH(QString, parameter);
        QFETCH(double, given);
        QFETCH(double, held);
        QCOMPARE(clampParameterValue(*findDialParameter(parameter), given), held);
    }

    void presetsStayWithinTheirControls()
    {
        for (const DialPreset &preset : dialPresets()) {
            for (const DialParameter &p : dialParameters()) {
                if (p.kind != DialParameterKind::Number)
                    continue;
                const double v = preset.design.*p.number;
                QVERIFY2(clampParameterValue(p, v) == v, preset.caption);
            }
        }
        QCOMPARE(defaultDialPreset().caption, "Default");
        QCOMPARE(findDialPreset(QStringLiteral("Grid 360"))->design.gridCount, 37.0);
        QVERIFY(!findDialPreset(QStringLiteral("grid 360")));
    }

    void applyReachesEveryModelProperty()
    {
        DialDesign d;
        d.angleStart = 10;
        d.angleLength = 20;
        d.gridCount = 12.5; // counts round half to even
        d.dividersCount = 3.5;
        d.labels = true;
        d.labelRadius = 30;
        d.labelsSize = 40;
        d.labelMaxNumber = 50;
        d.fontName = QStringLiteral("Verdana");
        d.gridRadius = 60;
        d.gridLength = 70;
        d.gridWidth = 8;
        d.dividerWidth = 9;
        d.autorotateLabels = true;
        d.hideFirst = true;
        d.hideLast = true;
        TGridHelper g(200, 200);
        applyDesign(d, g);
        QCOMPARE(g.angleStart(), 10.0f);
        QCOMPARE(g.angleLength(), 20.0f);
        QCOMPARE(g.gridItems(), 12);
        QCOMPARE(g.gridDividers(), 4);
        QVERIFY(g.useLabels());
        QCOMPARE(g.labelRadius(), 30.0f);
        QCOMPARE(g.labelSize(), 40.0f);
        QCOMPARE(g.labelMaxNumber(), 50.0f);
        QCOMPARE(g.labelMinNumber(), 0.0f);
        QCOMPARE(g.labelsFontName(), QStringLiteral("Verdana"));
        QCOMPARE(g.gridRadius(), 60.0f);
        QCOMPARE(g.startRadiusGridDivider(), 60.0f);
        QCOMPARE(g.gridLength(), 70.0f);
        QCOMPARE(g.widthGridMain(), 8.0f);
        QCOMPARE(g.widthGridDividers(), 9.0f);
        QVERIFY(g.AutoRotateLabels());
        QVERIFY(g.HideFirstItem());
        QVERIFY(g.HideLastItem());
    }

    void fontNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("model");
        QTest::newRow("plain") << "Impact"
                               << "Impact";
        QTest::newRow("blanks trimmed") << " Verdana  "
                                        << "Verdana";
        QTest::newRow("control characters trimmed") << "\tTahoma\r\n"
                                                    << "Tahoma";
        QTest::newRow("inner blanks kept") << "Trebuchet MS"
                                           << "Trebuchet MS";
        QTest::newRow("blanks only keep the font") << "   "
                                                   << "Arial";
        QTest::newRow("empty keeps the font") << ""
                                              << "Arial";
        QTest::newRow("not installed still handed on") << "No Such Font"
                                                       << "No Such Font";
    }

    void fontNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, model);
        DialDesign d;
        d.fontName = typed;
        TGridHelper g(200, 200);
        applyDesign(d, g);
        QCOMPARE(g.labelsFontName(), model);
    }
};

QTEST_APPLESS_MAIN(TestDialDesign)
#include "tst_dialDesign.moc"
