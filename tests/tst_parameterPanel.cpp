#include "bandsDialog.h"
#include "bandsField.h"
#include "colourButton.h"
#include "comboTrackBar.h"
#include "decimalEdit.h"
#include "designInput.h"
#include "dialDesign.h"
#include "dialogWatch.h"
#include "dialPresets.h"
#include "parameterPanel.h"
#include "scaleLaw.h"
#include "textField.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

Q_DECLARE_METATYPE(DialDesign)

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
    d.mainColor = 0xFFE00000u;
    d.dividerColor = 0x80102030u;
    d.labelColor = 0xFF00A000u;
    d.bands = QStringLiteral("180,220,#E00000;0,40.5,#8000A000");
    d.bandRadius = 70;
    d.bandWidth = 2.5;
    d.baseline = 2;
    d.baselineWidth = 1.5;
    d.mapping = 2;
    d.powerExponent = 1.75;
    d.markValues = QStringLiteral("0,10,50,100");
    d.faceColor = 0xFF202020u;
    d.faceRadius = 96;
    d.faceOutline = 0.5;
    d.linkRing = 1;
    d.linkFactor = 1.609344;
    d.linkOffset = -17.5;
    return d;
}

// A design with Roman labels and nothing else switched on, changed by `change`.
template <typename Fn> DialDesign romanWith(Fn change)
{
    DialDesign d;
    d.labelStyle = 1;
    change(d);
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
    case DialParameterKind::BandList:
    case DialParameterKind::NumberList:
        return d.*p.text;
    case DialParameterKind::Colour:
        return d.*p.colour;
    case DialParameterKind::OptionalColour:
        return d.*p.optionalColour ? QVariant(*(d.*p.optionalColour)) : QVariant();
    }
    return {};
}

// Every colour of a test as files write it, "" for none.
std::optional<TAlphaColor> colourOf(const QString &text)
{
    return text.isEmpty() ? std::nullopt : parseColour(text);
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
        QCOMPARE(captions,
                 (QStringList{"Values and text", "Label placement", "Marks", "Colours and face",
                              "Bands and arc line", "Scale law", "Follow ring"}));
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

    void longListsKeepEveryCharacter()
    {
        // Far past QLineEdit's own limit; the next edit of another control must not cut it.
        DialDesign d;
        QStringList values;
        for (int i = 0; i < 200; ++i)
            values << QString::number(i) + QStringLiteral(".000000000000000000000000000000");
        d.markValues = values.join(u',');
        d.labelTexts = QString(40000, u'x');
        QVERIFY(d.markValues.size() > 6000);
        TParameterPanel panel;
        panel.setDesign(d);
        QCOMPARE(panel.design().markValues, d.markValues);
        QCOMPARE(panel.design().labelTexts, d.labelTexts);
    }

    void decimalFieldsTakeTheLocalesComma_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("point") << "1.5" << 1.5;
        QTest::newRow("group separator") << "1.500,5" << 2.0; // refused: the shown value stays
    }

    void decimalFieldsTakeTheLocalesComma()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TParameterPanel panel;
        DialDesign d;
        d.labelStart = 2;
        panel.setDesign(d);
        auto *field = qobject_cast<QLineEdit *>(
            fieldOf(panel.findChild<QWidget *>(QStringLiteral("edLabelStart"))));
        field->setText(typed);
        panel.commitTyping();
        QLocale::setDefault(before);
        QCOMPARE(panel.design().labelStart, value);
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
        QTest::newRow("colour") << "edLabelColor"
                                << "#80FF8000" << false << QVariant(0x80FF8000u) << 1;
        QTest::newRow("colour unchanged") << "edMainColor"
                                          << "#FFFFFF" << false << QVariant(0xFFFFFFFFu) << 0;
        QTest::newRow("optional colour to none") << "edFaceColor"
                                                 << "" << false << QVariant() << 1;
        QTest::newRow("optional colour") << "edFaceColor"
                                         << "#303030" << false << QVariant(0xFF303030u) << 1;
        QTest::newRow("bands applied")
            << "edBands"
            << "180,220,#E00000;0, 40 ,#00a000" << false
            << QVariant(QStringLiteral("180,220,#E00000;0,40,#00A000")) << 1;
        QTest::newRow("bands applied unchanged")
            << "edBands"
            << " 180, 220,#e00000" << false << QVariant(QStringLiteral("180, 220,#e00000")) << 0;
        QTest::newRow("value list")
            << "edMarkValues"
            << "-20,-10,0,3" << false << QVariant(QStringLiteral("-20,-10,0,3")) << 1;
        QTest::newRow("value list refused, kept")
            << "edMarkValues"
            << "3,0,7" << true << QVariant(QStringLiteral("3,0,7")) << 1;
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
        start.faceColor = 0xFF202020u;
        start.bands = QStringLiteral("180, 220,#e00000");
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
        } else if (auto *button = qobject_cast<TColourButton *>(control)) {
            button->chooseColour(colourOf(typed));
        } else if (auto *bands = qobject_cast<TBandsField *>(control)) {
            bands->apply(parseBands(typed)); // as OK in the bands editor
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
        QTest::addColumn<DialDesign>("design");
        QTest::addColumn<QStringList>("enabled"); // of the rows that can be disabled
        const QStringList numbers{"edLabelDecimals", "edLabelPrefix", "edLabelSuffix",
                                  "cbLabelPlus", "cbDecimalComma"};
        const QStringList medium{"edMediumLength", "edMediumWidth", "cbMediumShape"};
        const QStringList ends{"edLabelStart", "edLabelEnd", "edGridCount", "cbLabelMaxNumber"};
        const QStringList bandLooks{"edBandRadius", "edBandWidth"};
        QTest::newRow("numbers") << romanWith([](DialDesign &d) { d.labelStyle = 0; })
                                 << numbers + ends;
        QTest::newRow("roman") << romanWith([](DialDesign &) {}) << ends;
        QTest::newRow("roman, IIII") << romanWith([](DialDesign &d) { d.labelStyle = 2; }) << ends;
        QTest::newRow("texts") << romanWith([](DialDesign &d) { d.labelStyle = 3; })
                               << ends + QStringList{"edLabelTexts"};
        QTest::newRow("auto rotate") << romanWith([](DialDesign &d) { d.autorotateLabels = true; })
                                     << ends + QStringList{"cbLabelTurn"};
        QTest::newRow("medium every 5")
            << romanWith([](DialDesign &d) { d.mediumEvery = 5; }) << ends + medium;
        QTest::newRow("power law") << romanWith([](DialDesign &d) { d.mapping = 2; })
                                   << ends + QStringList{"edPowerExponent"};
        QTest::newRow("log law") << romanWith([](DialDesign &d) { d.mapping = 1; }) << ends;
        QTest::newRow("main mark values")
            << romanWith([](DialDesign &d) { d.markValues = QStringLiteral("0, 5,20"); })
            << QStringList();
        QTest::newRow("main mark values refused")
            << romanWith([](DialDesign &d) { d.markValues = QStringLiteral("0,20,5"); }) << ends;
        QTest::newRow("main mark value alone")
            << romanWith([](DialDesign &d) { d.markValues = QStringLiteral("5"); }) << ends;
        QTest::newRow("arc line") << romanWith([](DialDesign &d) { d.baseline = 1; })
                                  << ends + QStringList{"edBaselineWidth"};
        QTest::newRow("one band") << romanWith([](DialDesign &d) {
            d.bands = QStringLiteral("0,10,#FF0000");
        }) << ends + bandLooks;
        QTest::newRow("band that cannot be read")
            << romanWith([](DialDesign &d) { d.bands = QStringLiteral("0,x,#FF0000"); }) << ends;
        QTest::newRow("face colour") << romanWith([](DialDesign &d) { d.faceColor = 0xFF000000u; })
                                     << ends + QStringList{"edFaceRadius"};
        QTest::newRow("face outline alone") << romanWith([](DialDesign &d) { d.faceOutline = 1; })
                                            << ends + QStringList{"edFaceRadius"};
        DialDesign all = unusualDesign();
        all.labelStyle = 0;
        all.autorotateLabels = true;
        QTest::newRow("end value") << romanWith([](DialDesign &d) { d.labelEnd = 12; })
                                   << QStringList{"edLabelStart", "edLabelEnd", "edGridCount"};
        QTest::newRow("si") << romanWith([](DialDesign &d) { d.labelStyle = 4; })
                            << ends + numbers.mid(1);
        QTest::newRow("all at once") << all
                                     << numbers + medium + bandLooks
                + QStringList{"cbLabelTurn", "edPowerExponent", "edBaselineWidth", "edFaceRadius"};
    }

    // Shown by setDesign() or entered control by control, a design enables the same rows.
    void rowsEnabled()
    {
        QFETCH(DialDesign, design);
        QFETCH(QStringList, enabled);
        const QStringList dependent{
            "edLabelTexts", "edLabelDecimals", "edLabelPrefix", "edLabelSuffix", "cbLabelPlus",
            "cbDecimalComma", "cbLabelTurn", "edMediumLength", "edMediumWidth", "cbMediumShape",
            "edPowerExponent", "edLabelStart", "edLabelEnd", "edGridCount", "edBaselineWidth",
            "edBandRadius", "edBandWidth", "edFaceRadius", "cbLabelMaxNumber",
            // Ring 1 follows no ring.
            "cbLinkRing", "edLinkFactor", "edLinkOffset"};
        TParameterPanel shown;
        shown.setDesign(design);
        TParameterPanel entered;
        enterDesign(entered, design);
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

    // None from the button's menu, then a colour again: two edits.
    void ringStripShowsOneRingAndEditsNothing()
    {
        DialDesign d = findDialPreset(QStringLiteral("Speedometer km/h + mph"))->design;
        TParameterPanel panel;
        int edits = 0;
        connect(&panel, &TParameterPanel::parameterEdited, this, [&] { ++edits; });
        connect(&panel, &TParameterPanel::ringsEdited, this, [&] { ++edits; });
        panel.setDesign(d);
        auto *rings = panel.findChild<QComboBox *>(QStringLiteral("cbRing"));
        auto *grid = static_cast<TComboTrackBar *>(panel.control(dialParameter("edGridCount")));
        QCOMPARE(rings->count(), 2);
        QCOMPARE(grid->value(), 12);
        rings->setCurrentIndex(1);
        QCOMPARE(panel.shownRing(), 1);
        QCOMPARE(grid->value(), 14);
        QCOMPARE(edits, 0);
        QCOMPARE(panel.design(), d);
        // Ring 2 follows ring 1: its angles are ring 1's, its link can be edited.
        QVERIFY(!panel.control(dialParameter("edAngleStart"))->isEnabled());
        QVERIFY(panel.control(dialParameter("edLinkFactor"))->isEnabled());
        // An edit goes to the shown ring, and says which ring that is.
        int editedRing = -1;
        DialDesign edited;
        connect(&panel, &TParameterPanel::parameterEdited, this,
                [&](const DialParameter &, const DialDesign &design, int ring) {
                    editedRing = ring;
                    edited = design;
                });
        grid->setValue(7);
        QCOMPARE(editedRing, 1);
        QCOMPARE(ringDesign(edited, 1).gridCount, 7);
        QCOMPARE(edited.gridCount, 12);
        // A design of fewer rings shows the last ring it has.
        panel.setDesign(DialDesign());
        QCOMPARE(panel.shownRing(), 0);
        QCOMPARE(rings->count(), 1);
    }

    void addAndRemoveRing()
    {
        TParameterPanel panel;
        DialDesign d = findDialPreset(QStringLiteral("Speedometer - 01"))->design;
        panel.setDesign(d);
        auto *add = panel.findChild<QToolButton *>(QStringLiteral("btnAddRing"));
        auto *remove = panel.findChild<QToolButton *>(QStringLiteral("btnRemoveRing"));
        QVERIFY(add->isEnabled() && !remove->isEnabled());
        QList<DialDesign> changes;
        QStringList names;
        connect(&panel, &TParameterPanel::ringsEdited, this,
                [&](const QString &what, const DialDesign &design) {
                    names << what;
                    changes << design;
                    panel.setDesign(design); // as the window answers
                });
        add->click();
        QCOMPARE(names, QStringList{"Add ring"});
        QCOMPARE(ringCount(changes.last()), 2);
        QCOMPARE(ringDesign(changes.last(), 1).gridRadius, 80); // 94 less 15 %
        QCOMPARE(panel.shownRing(), 1);
        add->click();
        add->click();
        QCOMPARE(ringCount(panel.design()), 4);
        QVERIFY(!add->isEnabled());
        // Removing the shown ring shows the one before it.
        panel.findChild<QComboBox *>(QStringLiteral("cbRing"))->setCurrentIndex(2);
        remove->click();
        QCOMPARE(names.last(), QStringLiteral("Remove ring"));
        QCOMPARE(ringCount(panel.design()), 3);
        QCOMPARE(panel.shownRing(), 1);
    }

    void optionalColourToNoneAndBack()
    {
        DialDesign start;
        start.faceColor = 0xFF202020u;
        TParameterPanel panel;
        panel.setDesign(start);
        QList<std::optional<TAlphaColor>> seen;
        connect(&panel, &TParameterPanel::parameterEdited, this,
                [&](const DialParameter &, const DialDesign &d) { seen << d.faceColor; });
        auto *button = panel.findChild<TColourButton *>(QStringLiteral("edFaceColor"));
        QAction *none = button->menu()->actions().constLast();
        none->trigger();
        QCOMPARE(button->text(), QStringLiteral("None"));
        QVERIFY(!none->isEnabled());
        button->chooseColour(0xFF404040u);
        QCOMPARE(button->text(), QStringLiteral("#404040"));
        QCOMPARE(seen, (QList<std::optional<TAlphaColor>>{std::nullopt, 0xFF404040u}));
    }

    // A click opens the colour dialog; its colour, alpha included, is the edit.
    void colourFromItsDialog()
    {
        TParameterPanel panel;
        QList<TAlphaColor> seen;
        connect(&panel, &TParameterPanel::parameterEdited, this,
                [&](const DialParameter &, const DialDesign &d) { seen << d.dividerColor; });
        auto *button = panel.findChild<TColourButton *>(QStringLiteral("edDividerColor"));
        whileDialogOpen<QColorDialog>(
            panel, nullptr,
            [](QColorDialog *dialog) {
                dialog->setCurrentColor(QColor::fromRgba(0x80123456u));
                dialog->accept();
            },
            [&] { button->click(); });
        QCOMPARE(seen, QList<TAlphaColor>{0x80123456u});
        QCOMPARE(button->text(), QStringLiteral("#80123456"));
    }

    void valueListWarning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why"); // what the warning says, "" for none
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("rising") << "1, 2,3"
                                << "";
        QTest::newRow("falling") << "3,2,-1"
                                 << "";
        QTest::newRow("one value") << "5"
                                   << "At least two values";
        QTest::newRow("not a number") << "1,x,3"
                                      << "\"x\" is not a number";
        QTest::newRow("empty item") << "1,,3"
                                    << "An item is empty";
        QTest::newRow("up and down") << "1,3,2"
                                     << "only rise or only fall";
    }

    // A list the ring cannot take is kept as typed, with a warning sign that says why.
    void valueListWarning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        TParameterPanel panel;
        auto *field = panel.findChild<TTextField *>(QStringLiteral("edMarkValues"));
        field->setText(QStringLiteral("1,2"));
        QTest::keyClick(field, Qt::Key_Return);
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(panel.design().markValues, typed);
        QCOMPARE(field->problem().isEmpty(), why.isEmpty());
        QVERIFY2(field->problem().contains(why), qPrintable(field->problem()));
        QVERIFY(field->toolTip().contains(why));
        QVERIFY(field->toolTip().contains(findDialParameter("edMarkValues")->toolTip()));
    }

    // The bands row opens its editor; OK with a band added is one edit, Cancel none.
    void bandsEditorFromTheRow_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("bands");
        QTest::newRow("ok") << true << "180,220,#E00000;176,220,#E00000";
        QTest::newRow("cancel") << false << "180,220,#E00000";
    }

    void bandsEditorFromTheRow()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, bands);
        DialDesign start;
        start.labelMaxNumber = 220;
        start.bands = QStringLiteral("180,220,#E00000");
        TParameterPanel panel;
        panel.setDesign(start);
        QStringList seen;
        connect(&panel, &TParameterPanel::parameterEdited, this,
                [&](const DialParameter &, const DialDesign &d) { seen << d.bands; });
        auto *field = panel.findChild<TBandsField *>(QStringLiteral("edBands"));
        whileDialogOpen<TBandsDialog>(
            panel, "BandsDialog",
            [&](TBandsDialog *dialog) {
                dialog->addBand(); // the last fifth of 0 to 220
                accepted ? dialog->accept() : dialog->reject();
            },
            [&] { field->editButton()->click(); });
        QCOMPARE(panel.design().bands, bands);
        QCOMPARE(seen, accepted ? QStringList{bands} : QStringList());
        QCOMPARE(field->findChild<QLabel *>()->text(),
                 accepted ? QStringLiteral("2 bands") : QStringLiteral("1 band"));
    }

    // Add stops at the limit; Remove takes the current row.
    void bandsDialogLimit()
    {
        TBandsDialog dialog({}, 0, 10, nullptr);
        auto *add = dialog.findChild<QPushButton *>(QStringLiteral("addBand"));
        auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("removeBand"));
        QVERIFY(!remove->isEnabled());
        for (int i = 0; i < MaxBands; ++i)
            add->click();
        QCOMPARE(dialog.table()->rowCount(), MaxBands);
        QVERIFY(!add->isEnabled());
        dialog.addBand();
        QCOMPARE(dialog.table()->rowCount(), MaxBands);
        dialog.table()->setCurrentCell(3, TBandsDialog::ToColumn);
        dialog.table()->item(3, TBandsDialog::FromColumn)->setText(QStringLiteral("1"));
        remove->click();
        QCOMPARE(dialog.table()->rowCount(), MaxBands - 1);
        QVERIFY(add->isEnabled());
        QCOMPARE(dialog.bands(), QList<ScaleBand>(MaxBands - 1, ScaleBand{8, 10}));
    }

    void bandsDialogCells_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("problem"); // under the table, keeping OK disabled
        QTest::addColumn<QString>("bands");   // as OK would write them
        QTest::newRow("rising") << "180"
                                << "220"
                                << ""
                                << "0,1,#8000A000;180,220,#E00000";
        QTest::newRow("to below from, kept") << "220"
                                             << "180"
                                             << ""
                                             << "0,1,#8000A000;220,180,#E00000";
        QTest::newRow("blanks and decimals") << " 1.50 "
                                             << "-2"
                                             << ""
                                             << "0,1,#8000A000;1.5,-2,#E00000";
        QTest::newRow("empty cell") << "180"
                                    << " "
                                    << "Row 2: \"To\" is empty."
                                    << "0,1,#8000A000";
        QTest::newRow("decimal comma") << "1,5"
                                       << "2"
                                       << "Row 2: \"From\" is not a number."
                                       << "0,1,#8000A000";
        QTest::newRow("infinite") << "inf"
                                  << "2"
                                  << "Row 2: \"From\" is not a number."
                                  << "0,1,#8000A000";
    }

    void bandsDialogCells()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, problem);
        QFETCH(QString, bands);
        TBandsDialog dialog(parseBands(QStringLiteral("0,1,#00A000")), 0, 10, nullptr);
        dialog.setBandColour(0, 0x8000A000u);
        dialog.addBand();
        QTableWidget *table = dialog.table();
        table->item(1, TBandsDialog::FromColumn)->setText(from);
        table->item(1, TBandsDialog::ToColumn)->setText(to);
        QCOMPARE(dialog.problem(), problem);
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->isEnabled(), problem.isEmpty());
        QCOMPARE(formatBands(dialog.bands()), bands);
    }
};

QTEST_MAIN(TestParameterPanel)
#include "tst_parameterPanel.moc"
