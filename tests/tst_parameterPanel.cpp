#include "comboTrackBar.h"
#include "decimalEdit.h"
#include "designInput.h"
#include "dialDesign.h"
#include "parameterPanel.h"
#include "textField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// Every newer parameter away from its start value, the widths in tenths.
DialDesign unusualDesign()
{
    DialDesign d;
    d.gridWidth = 0.7;
    d.dividerWidth = 2.5;
    d.labelStart = -12.5;
    d.labelEnd = 250.125;
    d.labelDecimals = 2;
    d.labelStyle = 3;
    d.labelTexts = QStringLiteral("N, E\\,x ,S");
    d.labelPrefix = QStringLiteral("~");
    d.labelSuffix = QStringLiteral(" km/h");
    d.labelPlus = true;
    d.decimalComma = true;
    d.labelEvery = 3;
    d.labelTurn = 1;
    d.labelPlace = 2;
    d.joinEnds = true;
    d.direction = 1;
    d.markAlign = 2;
    d.dividerLength = 60;
    d.mediumEvery = 5;
    d.mediumLength = 80;
    d.mediumWidth = 1.5;
    d.mainShape = 2;
    d.mediumShape = 1;
    d.dividerShape = 3;
    return d;
}

// A parameter's value in a design, whatever its kind; none is an invalid variant.
QVariant valueOf(const DialParameter &p, const DialDesign &d)
{
    switch (p.kind) {
    case DialParameterKind::Number:
    case DialParameterKind::Decimal:
        return d.*p.number;
    case DialParameterKind::OptionalDecimal:
        return d.*p.optionalNumber ? QVariant(*(d.*p.optionalNumber)) : QVariant();
    case DialParameterKind::Check:
        return d.*p.check;
    case DialParameterKind::Choice:
        return d.*p.choice;
    case DialParameterKind::FontName:
    case DialParameterKind::Text:
    case DialParameterKind::TextList:
        return d.*p.text;
    }
    return {};
}

QLineEdit *fieldOf(QWidget *control)
{
    if (auto *bar = qobject_cast<TComboTrackBar *>(control))
        return bar->editor();
    return qobject_cast<QLineEdit *>(control);
}

QList<QToolButton *> groupHeaders(const TParameterPanel &panel)
{
    QList<QToolButton *> headers;
    for (QToolButton *b : panel.findChildren<QToolButton *>())
        if (b->isCheckable())
            headers << b;
    return headers;
}

struct Edit
{
    QString name;
    DialDesign design;
};

} // namespace

class TestParameterPanel : public QObject
{
    Q_OBJECT

private slots:
    void groupsFoldAndUnfold()
    {
        TParameterPanel panel;
        const QList<QToolButton *> headers = groupHeaders(panel);
        QStringList captions;
        for (QToolButton *h : headers)
            captions << h->text();
        QCOMPARE(captions, (QStringList{"Values and text", "Label placement", "Marks"}));
        for (QToolButton *h : headers) {
            QVERIFY(!h->isChecked());
            h->setChecked(true);
            for (const DialParameter &p : dialParameters()) {
                if (QWidget *c = panel.control(p); c && p.group)
                    QCOMPARE(c->isVisibleTo(&panel), h->text() == QLatin1String(p.group));
            }
            h->setChecked(false);
        }
    }

    void newerParametersSurviveSetDesign()
    {
        const DialDesign d = unusualDesign();
        for (const DialParameter &p : dialParameters())
            QVERIFY2(p.legacy || p.exactCompanion || !hasDefaultValue(p, d), p.objectName);
        TParameterPanel panel;
        int edits = 0;
        connect(&panel, &TParameterPanel::parameterEdited, this, [&] { ++edits; });
        panel.setDesign(d);
        QCOMPARE(panel.design(), d);
        panel.setDesign(DialDesign());
        QCOMPARE(panel.design(), DialDesign());
        QCOMPARE(edits, 0);
    }

    void oneEditPerChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");  // a choice's index, or text typed into the field
        QTest::addColumn<bool>("byCommand"); // taken by commitTyping(), not by Enter
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("edits");
        QTest::newRow("choice") << "cbLabelPlace"
                                << "2" << false << QVariant(2) << 1;
        QTest::newRow("decimal") << "edLabelStart"
                                 << "1.25" << false << QVariant(1.25) << 1;
        QTest::newRow("decimal, half to even") << "edLabelStart"
                                               << "1.0625" << false << QVariant(1.062) << 1;
        QTest::newRow("decimal, clamped") << "edLabelStart"
                                          << "-2e9" << false << QVariant(-1e6) << 1;
        QTest::newRow("decimal, not a number") << "edLabelStart"
                                               << "1,5" << false << QVariant(2.0) << 0;
        QTest::newRow("optional decimal cleared") << "edLabelEnd"
                                                  << "" << false << QVariant() << 1;
        QTest::newRow("optional decimal by command") << "edLabelEnd"
                                                     << " 7.5 " << true << QVariant(7.5) << 1;
        QTest::newRow("text") << "edLabelPrefix"
                              << "~" << false << QVariant(QStringLiteral("~")) << 1;
        QTest::newRow("text by command") << "edLabelSuffix"
                                         << " km" << true << QVariant(QStringLiteral(" km")) << 1;
        QTest::newRow("tenths") << "edMediumWidth"
                                << "0.5" << false << QVariant(0.5) << 1;
        QTest::newRow("tenths by command") << "edGridWidth"
                                           << "0.25" << true << QVariant(0.2) << 1;
    }

    void oneEditPerChange()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, byCommand);
        QFETCH(QVariant, value);
        QFETCH(int, edits);
        DialDesign start;
        start.labelStart = 2;
        start.labelEnd = 50;
        start.mediumEvery = 5;
        TParameterPanel panel;
        panel.setDesign(start);
        QList<Edit> seen;
        connect(&panel, &TParameterPanel::parameterEdited, this,
                [&](const DialParameter &p, const DialDesign &d) {
                    seen << Edit{p.name(), d};
                });

        QWidget *control = panel.findChild<QWidget *>(name);
        if (auto *box = qobject_cast<QComboBox *>(control)) {
            box->setCurrentIndex(typed.toInt());
        } else {
            fieldOf(control)->setText(typed);
            if (byCommand)
                panel.commitTyping();
            else
                QTest::keyClick(fieldOf(control), Qt::Key_Return);
        }

        const DialParameter &p = *findDialParameter(name);
        QCOMPARE(seen.size(), edits);
        QCOMPARE(valueOf(p, panel.design()), value);
        if (edits > 0) {
            QCOMPARE(seen.constFirst().name, name);
            QCOMPARE(seen.constFirst().design, panel.design());
        }
        panel.commitTyping(); // nothing more to take
        QCOMPARE(seen.size(), edits);
    }

    // Scrolling the panel past a choice box leaves the choice alone.
    void wheelPassesAnUnfocusedChoice()
    {
        TParameterPanel panel;
        auto *box = panel.findChild<QComboBox *>(QStringLiteral("cbDirection"));
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(box->currentIndex(), 0);
    }

    void rowsEnabled_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("autorotate");
        QTest::addColumn<double>("mediumEvery");
        QTest::addColumn<QStringList>("enabled"); // of the rows that can be disabled
        const QStringList numbers{"edLabelDecimals", "edLabelPrefix", "edLabelSuffix",
                                  "cbLabelPlus", "cbDecimalComma"};
        const QStringList medium{"edMediumLength", "edMediumWidth", "cbMediumShape"};
        QTest::newRow("numbers") << 0 << false << 0.0 << numbers;
        QTest::newRow("roman") << 1 << false << 0.0 << QStringList();
        QTest::newRow("roman, IIII") << 2 << false << 0.0 << QStringList();
        QTest::newRow("texts") << 3 << false << 0.0 << QStringList{"edLabelTexts"};
        QTest::newRow("auto rotate") << 1 << true << 0.0 << QStringList{"cbLabelTurn"};
        QTest::newRow("medium every 5") << 1 << false << 5.0 << medium;
        QTest::newRow("all at once")
            << 0 << true << 5.0 << numbers + medium + QStringList{"cbLabelTurn"};
    }

    // Shown by setDesign() or entered control by control, a design enables the same rows.
    void rowsEnabled()
    {
        QFETCH(int, style);
        QFETCH(bool, autorotate);
        QFETCH(double, mediumEvery);
        QFETCH(QStringList, enabled);
        const QStringList dependent{"edLabelTexts",  "edLabelDecimals", "edLabelPrefix",
                                    "edLabelSuffix", "cbLabelPlus",     "cbDecimalComma",
                                    "cbLabelTurn",   "edMediumLength",  "edMediumWidth",
                                    "cbMediumShape"};
        DialDesign d = unusualDesign();
        d.labelStyle = style;
        d.autorotateLabels = autorotate;
        d.mediumEvery = mediumEvery;
        TParameterPanel shown;
        shown.setDesign(d);
        TParameterPanel entered;
        enterDesign(entered, d);
        for (const TParameterPanel *panel : {&shown, &entered}) {
            const auto labels = panel->findChildren<QLabel *>();
            for (const DialParameter &p : dialParameters()) {
                QWidget *c = panel->control(p);
                if (!c)
                    continue;
                const bool expected = !dependent.contains(p.name()) || enabled.contains(p.name());
                QVERIFY2(c->isEnabled() == expected, p.objectName);
                for (const QLabel *l : labels)
                    if (l->buddy() == (fieldOf(c) ? fieldOf(c) : c))
                        QVERIFY2(l->isEnabled() == expected, p.objectName);
            }
        }
    }
};

QTEST_MAIN(TestParameterPanel)
#include "tst_parameterPanel.moc"
