/*
 * Drives the main window TFormMain through its controls, menu actions, document and status bar,
 * and checks what reaches the grid model, the parameter panel, the paint box and the messages.
 * Each test builds a fresh window; edits go through the widgets themselves (setValue, setChecked,
 * or typed text followed by editingFinished), through menu actions found by object name, or
 * through the document's editValue and editDesign, whose undo stack lets tests revert them.
 * Repaints are counted through paintBox()->repaintRequests(), and pictures are compared with a
 * dial painted straight by paintDial. The test object keeps an IsolatedSettings member alive
 * across all its tests.
 */
#include "comboEdit.h"
#include "comboTrackBar.h"
#include "dialDocument.h"
#include "dialFrame.h"
#include "dialGeometry.h"
#include "dialImage.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "gridDrawHelper.h"
#include "isolatedSettings.h"
#include "labelFont.h"
#include "main.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "platforms.h"
#include "projectFile.h"
#include "rowWarning.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <QUndoStack>

namespace {

// Finds a child of any type by object name; a missing control ends the whole run with qFatal,
// since every later step would use the pointer.
template <typename T> T *control(const TFormMain &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// A failed QVERIFY2 here returns from this helper only; the caller goes on, with the test already
// marked failed.
void trigger(TFormMain &w, const QString &actionName)
{
    QAction *a = w.findChild<QAction *>(actionName);
    QVERIFY2(a, qPrintable(actionName));
    a->trigger();
}

void typeFont(TFormMain &w, const QString &text)
{
    // Sets the font box's editor text and emits editingFinished by hand, as the box would on
    // Return or on leaving the field, so the test needs no focus or key events.
    auto *box = control<TComboEdit>(w, "edFontName");
    box->lineEdit()->setText(text);
    emit box->lineEdit()->editingFinished();
}

// The model as far as the panel's sixteen controls reach it.
void verifyModelMatches(const TGridHelper &g, const RingDesign &d)
{
    // Each of the panel's controls is compared with its design field; the casts match the model's
    // getter types.
    QCOMPARE(g.angleStart(), float(d.angleStart));
    QCOMPARE(g.angleLength(), float(d.angleLength));
    QCOMPARE(g.gridItems(), int(d.gridCount));
    QCOMPARE(g.gridDividers(), int(d.dividersCount));
    QCOMPARE(g.useLabels(), d.labels);
    QCOMPARE(g.labelRadius(), float(d.labelRadius));
    QCOMPARE(g.labelSize(), float(d.labelsSize));
    QCOMPARE(g.labelMaxNumber(), float(d.labelMaxNumber));
    QCOMPARE(g.AutoRotateLabels(), d.autorotateLabels);
    QCOMPARE(g.gridRadius(), float(d.gridRadius));
    QCOMPARE(g.gridLength(), float(d.gridLength));
    QCOMPARE(g.widthGridMain(), float(d.gridWidth));
    QCOMPARE(g.widthGridDividers(), float(d.dividerWidth));
    QCOMPARE(g.HideFirstItem(), d.hideFirst);
    QCOMPARE(g.HideLastItem(), d.hideLast);
    // The model's minimum label number is expected to be 0 whatever the design holds.
    QCOMPARE(g.labelMinNumber(), 0.0f);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    IsolatedSettings settings;

private slots:
    void captionAndStart()
    {
        TFormMain w;
        // The title is fixed text, with no file name in it.
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvel - 1.0"));
        // A fresh window starts from the default preset, both in the panel and in the model.
        QCOMPARE(w.parameterPanel()->design(), defaultDialPreset().design);
        verifyModelMatches(w.gridModel(), defaultDialPreset().design.rings.front());
        // The font box starts empty although the model holds a family name; an empty box leaves
        // the model's font as it is.
        QCOMPARE(control<TComboEdit>(w, "edFontName")->currentText(), QString());
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Arial"));
        // The installed families replace the built-in list; the text stays empty.
        auto *fontBox = control<TComboEdit>(w, "edFontName");
        QStringList offered;
        for (int i = 0; i < fontBox->count(); ++i)
            offered << fontBox->itemText(i);
        const QStringList installed = TFontsList().asList();
        // With no installed families found, the box offers DesignFontNames instead.
        QCOMPARE(offered, installed.isEmpty() ? TParameterPanel::DesignFontNames : installed);
    }

    void controls_data()
    {
        // maximum is -1 for check boxes, which have no range.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("maximum"); // -1: a check box
        // Row names are numbers only; "6" is not among them.
        QTest::newRow("1") << "edGridCount"
                           << "Grid count" << 50;
        QTest::newRow("2") << "edDividersCount"
                           << "Dividers count" << 50;
        QTest::newRow("3") << "edAngleLength"
                           << "Angle length" << 360;
        QTest::newRow("4") << "edAngleStart"
                           << "Angle start" << 360;
        QTest::newRow("5") << "cbLabels"
                           << "Labels" << -1;
        QTest::newRow("7") << "cbLabelMaxNumber"
                           << "Label Max" << 400;
        QTest::newRow("8") << "edLabelRadius"
                           << "Labels radius" << 100;
        QTest::newRow("9") << "edLabelsSize"
                           << "Labels size" << 60;
        QTest::newRow("10") << "cbAutorotateLabels"
                            << "Auto rotate labels" << -1;
        QTest::newRow("11") << "edGridRadius"
                            << "Grid radius" << 100;
        QTest::newRow("12") << "edGridLength"
                            << "Grid length" << 100;
        QTest::newRow("13") << "edGridWidth"
                            << "Grid width" << 10;
        QTest::newRow("14") << "edDividerWidth"
                            << "Divider width" << 10;
        QTest::newRow("15") << "cbHideFirst"
                            << "Hide First item" << -1;
        QTest::newRow("16") << "cbHideLast"
                            << "Hide Last item" << -1;
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, maximum);
        TFormMain w;
        // Every control says what it does, and a number its range too.
        const QString tip = w.findChild<QWidget *>(name)->toolTip();
        // The tooltip starts with the caption and a colon, or with the one alternate prefix that
        // any row may use.
        QVERIFY2(tip.startsWith(caption + QStringLiteral(": "))
                     || tip.startsWith(QStringLiteral("Label Maximum number: ")),
                 qPrintable(tip));
        // Check boxes carry their caption as their own text; number controls get a separate label.
        if (maximum < 0) {
            auto *box = w.findChild<QCheckBox *>(name);
            QVERIFY(box);
            QCOMPARE(box->text(), caption);
            return;
        }
        // The range text in the tooltip, the track bar's maximum and the row's maximum must agree.
        QVERIFY2(tip.contains(QStringLiteral("From 0 to %1").arg(maximum)), qPrintable(tip));
        auto *bar = w.findChild<TComboTrackBar *>(name);
        QVERIFY(bar);
        QCOMPARE(bar->maximum(), maximum);
        const auto labels = w.findChildren<QLabel *>();
        // The caption label is the one whose buddy is the track bar's editor, and it repeats the
        // control's tooltip.
        auto label = std::find_if(labels.begin(), labels.end(),
                                  [&](QLabel *l) { return l->buddy() == bar->editor(); });
        QVERIFY(label != labels.end());
        QCOMPARE((*label)->text(), caption);
        QCOMPARE((*label)->toolTip(), tip);
    }

    void unitsStandBesideTheNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::newRow("angle") << "edAngleStart"
                               << "\u00b0";
        QTest::newRow("radius") << "edGridRadius"
                                << "%";
        QTest::newRow("count") << "edGridCount" << QString();
    }
    void unitsStandBesideTheNumbers()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        TFormMain w;
        QStringList texts;
        for (const QLabel *l : w.findChild<TComboTrackBar *>(name)->findChildren<QLabel *>())
            texts << l->text();
        // A track bar holds exactly one label, the unit; for a plain count it is one label with
        // empty text, not none.
        QCOMPARE(texts, QStringList{unit});
        const auto labels = w.findChildren<QLabel *>();
        // The font box has a "Font" label as its buddy too.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) {
            return l->text() == QStringLiteral("Font")
                && l->buddy() == w.parameterPanel()->fontBox();
        }));
    }

    void controlsStackInPanelOrder()
    {
        TFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The groups unfolded, the newer rows follow the classic ones, each group in turn, in
        // the order the table first names them; a row the table lists late joins its group.
        for (QToolButton *header : w.parameterPanel()->findChildren<QToolButton *>()) {
            // Checkable tool buttons are taken as group headers; checking them unfolds every
            // group, so all rows get a position.
            if (header->isCheckable())
                header->setChecked(true);
        }
        QCoreApplication::processEvents(); // lays the unfolded rows out
        QList<const DialParameter *> order;
        QStringList groups;
        // Builds the expected order: rows with no group in table order, and group names in the
        // order first met.
        for (const DialParameter &p : dialParameters()) {
            // Text, logo and hole rows, rows kept out of the panel and exact companions must have
            // no panel control.
            if (p.item == ItemType::Text || p.item == ItemType::Logo || p.item == ItemType::Hole
                || !p.inPanel) {
                QVERIFY(!w.parameterPanel()->control(p)); // edited in their own dialog
            } else if (p.exactCompanion) {
                QVERIFY(!w.parameterPanel()->control(p)); // a file line only
            } else if (!p.group) {
                order << &p;
            } else if (!groups.contains(QString::fromUtf8(p.group))) {
                groups << QString::fromUtf8(p.group);
            }
        }
        // Each group's rows are then appended together after all the ungrouped rows, so a row
        // listed late still lands with its group.
        for (const QString &group : groups)
            for (const DialParameter &p : dialParameters())
                if (p.group && group == QString::fromUtf8(p.group))
                    order << &p;
        // Each control must be visible, carry its parameter's name and sit strictly lower than the
        // previous one in panel coordinates.
        int previousY = -1;
        for (const DialParameter *p : order) {
            QWidget *c = w.parameterPanel()->control(*p);
            QVERIFY2(c && c->isVisible(), p->objectName);
            QCOMPARE(c->objectName(), p->name());
            const int y = c->mapTo(w.parameterPanel(), QPoint(0, 0)).y();
            QVERIFY2(y > previousY, p->objectName);
            previousY = y;
        }
    }

    void changeReachesModelWithOneRepaint()
    {
        TFormMain w;
        // Repaint requests are counted from here, so paints during construction do not matter.
        const int before = w.paintBox()->repaintRequests();
        control<TComboTrackBar>(w, "edGridCount")->setValue(20);
        // The model takes the value at once, with exactly one repaint per change.
        QCOMPARE(w.gridModel().gridItems(), 20);
        QCOMPARE(w.paintBox()->repaintRequests(), before + 1);

        control<QCheckBox>(w, "cbHideLast")->setChecked(true);
        QVERIFY(w.gridModel().HideLastItem());
        QCOMPARE(w.paintBox()->repaintRequests(), before + 2);

        control<TComboTrackBar>(w, "edGridCount")->setValue(20); // no change, no update
        QCOMPARE(w.paintBox()->repaintRequests(), before + 2);
    }

    void presets_data()
    {
        QTest::addColumn<int>("index");
        // One row per preset, named by its caption.
        for (int i = 0; i < DialPresetCount; ++i)
            QTest::newRow(dialPresets()[i].caption) << i;
    }

    void presets()
    {
        QFETCH(int, index);
        const DialPreset &preset = dialPresets()[index];
        TFormMain w;
        // Start from a design that differs from every preset in every control.
        control<TComboTrackBar>(w, "edGridCount")->setValue(2);
        control<QCheckBox>(w, "cbLabels")->setChecked(false);

        // The model takes the whole preset at once: the controls, as they are filled, show
        // what it already holds.
        QList<int> seenDuringPreset;
        // Records the model's grid count each time the count control changes, to show what the
        // model holds at that moment.
        connect(control<TComboTrackBar>(w, "edGridCount"), &TComboTrackBar::valueChanged, &w,
                [&] { seenDuringPreset << w.gridModel().gridItems(); });

        const int before = w.paintBox()->repaintRequests();
        trigger(w, preset.name());
        // Applying the whole preset costs exactly one repaint.
        QCOMPARE(w.paintBox()->repaintRequests(), before + 1);
        // The control changed once, and the model already held the preset's count when it did: one
        // entry, equal to that count.
        QCOMPARE(seenDuringPreset, QList<int>{int(preset.design.rings.front().gridCount)});
        QCOMPARE(w.parameterPanel()->design(), preset.design);
        verifyModelMatches(w.gridModel(), preset.design.rings.front());

        // The same preset again changes no control and still updates once.
        trigger(w, preset.name());
        // Reapplying repaints once more but fires no valueChanged, so the list keeps its one
        // entry.
        QCOMPARE(w.paintBox()->repaintRequests(), before + 2);
        QCOMPARE(seenDuringPreset.size(), 1);
    }

    void presetMenu()
    {
        TFormMain w;
        QMenu *menu = nullptr;
        // The menu is found by its title with the mnemonic ampersand removed.
        for (QAction *a : w.menuBar()->actions())
            if (a->text().remove(u'&') == QStringLiteral("Preset"))
                menu = a->menu();
        QVERIFY(menu);
        QStringList captions;
        for (QAction *a : menu->actions())
            captions << a->text();
        // The classic eight, then, after a separator, those using the newer parameters.
        QCOMPARE(captions,
                 (QStringList{"Clock - 01",
                              "Clock - 02",
                              "Clock - 03",
                              "Speedometer - 01",
                              "Speedometer - 02",
                              "Speedometer - 03",
                              "Speedometer - 04",
                              "Grid 360",
                              "",
                              "Clock - Roman",
                              "Compass rose",
                              "Ammeter 1.5 A",
                              "Watch minute track",
                              "Speedometer 220 red band",
                              "VU meter",
                              "Speedometer km/h + mph",
                              "Panel meter 0\u20131 mA",
                              "Panel meter 100 \u00b5A, arched",
                              "Ohmmeter 50 \u03a9",
                              "S-meter"}));
        // The default preset has its own action, though it is not among the captions listed.
        QVERIFY(w.findChild<QAction *>(QStringLiteral("actPresetDefault")));
    }

    void emptyFontBoxKeepsTheFont()
    {
        TFormMain w;
        // The family Clock02 sets stays when Grid 360 is applied after it, and the box stays
        // empty.
        trigger(w, QStringLiteral("actPresetClock02"));
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Impact"));
        trigger(w, QStringLiteral("actPresetCircle360"));
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Impact"));
        QCOMPARE(control<TComboEdit>(w, "edFontName")->currentText(), QString());
    }

    void typedFontNames()
    {
        TFormMain w;
        // Surrounding spaces are trimmed, a blank entry keeps the previous family, and an
        // uninstalled name is still taken as typed.
        typeFont(w, QStringLiteral(" Verdana "));
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Verdana"));
        typeFont(w, QStringLiteral("   "));
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Verdana"));
        typeFont(w, QStringLiteral("Not Installed Anywhere"));
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Not Installed Anywhere"));
        // A preset replaces whatever was typed.
        trigger(w, QStringLiteral("actPresetClock01"));
        // A preset writes its family into the box text, replacing what was typed.
        QCOMPARE(control<TComboEdit>(w, "edFontName")->currentText(), QStringLiteral("Arial"));
    }

    // A missing family is flagged beside its name, once in the status bar, and the empty box
    // shows the face the labels are drawn in.
    void fontBoxTellsWhatIsDrawn()
    {
        // The test needs that family missing, since it checks the missing-font note and the family
        // shown in its place.
        const LabelFont impact = resolveLabelFont(QStringLiteral("Impact"));
        if (impact.installed)
            QSKIP("Impact is installed here");
        TFormMain w;
        auto *box = control<TComboEdit>(w, "edFontName");
        auto *warning = w.findChild<QAction *>(QStringLiteral("actFontMissing"));
        QVERIFY(warning);
        // The warning action starts hidden, and the empty box's placeholder names the family
        // actually drawn for the model's font.
        QVERIFY(!warning->isVisible());
        QCOMPARE(box->lineEdit()->placeholderText(),
                 resolveLabelFont(w.gridModel().labelsFontName()).shownFamily);

        trigger(w, QStringLiteral("actPresetClock02"));
        // After Clock02 the missing family is flagged beside the box, in its tooltip and at the
        // end of the status message.
        QVERIFY(warning->isVisible());
        QCOMPARE(box->toolTip(), impact.missingNote());
        QVERIFY2(w.statusBar()->currentMessage().endsWith(impact.missingNote()),
                 qPrintable(w.statusBar()->currentMessage()));

        // An empty box keeps Impact, and says which face stands in for it.
        trigger(w, QStringLiteral("actPresetCircle360"));
        // The family is still missing, but with the box empty the flag goes and the placeholder
        // names the family drawn instead; the status bar says only that the preset was applied.
        QVERIFY(!warning->isVisible());
        QCOMPARE(box->lineEdit()->placeholderText(), impact.shownFamily);
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Preset \"Grid 360\" applied"));

        // An installed family clears the flag and brings back the parameter table's tooltip.
        typeFont(w, QStringLiteral("DejaVu Sans"));
        QVERIFY(!warning->isVisible());
        QCOMPARE(box->toolTip(), findDialParameter(QStringLiteral("edFontName"))->toolTip());
    }

    void scaleLawWarningInTheStatusBar()
    {
        TFormMain w;
        // A log mapping on the default scale, which starts at 0, draws linear and says so in the
        // status bar; ring index 0 is the first ring.
        const DialParameter &mapping = dialParameter("cbMapping");
        w.document()->editValue({&mapping, 0}, mapping.choiceIndex(QStringLiteral("log")));
        const QString warning = QStringLiteral(
            "ring 1: a log scale needs start and end above 0; drawn linear");
        QCOMPARE(w.statusBar()->currentMessage(), warning);
        // Said once: a later edit of the same design does not repeat it (21 marks step 0-60 by
        // 3, so the labels give no news either).
        w.statusBar()->clearMessage();
        w.document()->editValue({&dialParameter("edGridCount"), 0}, 21.0);
        // An empty message proves the warning is not repeated while the fault stays unchanged.
        QCOMPARE(w.statusBar()->currentMessage(), QString());
    }

    // Each fault is said once in the status bar when it arises, and stays at its row.
    void warningsAtTheirRows_data()
    {
        QTest::addColumn<QStringList>("lines"); // applied one by one as edits
        // The parameter whose control carries the warning; empty when the warning belongs to no
        // row.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("said");
        // Raising the label end to 2 makes neighbouring labels differ by less than the default
        // decimals can show.
        QTest::newRow("labels that read alike")
            << QStringList{"edLabelEnd=2"} << "edLabelDecimals"
            << "ring 1: labels 0.166667 and 0.333333 both read \"0\" at 0 decimals; 1 decimal "
               "tells them apart";
        QTest::newRow("a dB scale from 0")
            << QStringList{"cbMapping=db-power"} << "cbMapping"
            << "ring 1: a dB scale needs a start below 0 dB; drawn linear";
        QTest::newRow("one value at both ends")
            << QStringList{"cbLabelMaxNumber=0"} << "cbLabelMaxNumber"
            << "ring 1: the scale starts and ends at 0, so every label reads the same";
        // No row: only the status bar carries this warning.
        QTest::newRow("marks beyond the edge")
            << QStringList{"edGridLength=8"} << QString()
            << "ink reaches beyond the dial's edge: ring 1's marks to 102.1 % of its radius; "
               "images and pages end at 100 %";
    }
    void warningsAtTheirRows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, row);
        QFETCH(QString, said);
        TFormMain w;
        for (const QString &line : lines) {
            // Each line is parsed like a project file line and read by its parameter's value kind
            // before it edits ring 0.
            const ProjectLine entry = splitProjectLine(line);
            const DialParameter *p = findDialParameter(entry.name);
            w.document()->editValue({p, 0}, p->valueKind().read(*p, entry.value));
        }
        QCOMPARE(w.statusBar()->currentMessage(), said);
        if (!row.isEmpty()) {
            QWidget *control = w.parameterPanel()->control(dialParameter(row.toLatin1()));
            // The row's warning is the tail of the status message and the head of its control's
            // tooltip.
            QVERIFY(said.endsWith(rowWarning(control)));
            QVERIFY(control->toolTip().startsWith(rowWarning(control)));
        }
        // Said once: a later edit that leaves it as it is does not repeat it.
        w.statusBar()->clearMessage();
        // An unrelated edit that leaves the fault in place must not repeat the message.
        w.document()->editValue({&dialParameter("cbAutorotateLabels"), 0}, false);
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        // Mended, the row says nothing more.
        w.document()->undoStack()->setIndex(0);
        if (!row.isEmpty())
            QCOMPARE(rowWarning(w.parameterPanel()->control(dialParameter(row.toLatin1()))),
                     QString());
    }

    // A full circle whose labels do not step evenly offers the count that does, on its row.
    void useTheCountThatStepsEvenly()
    {
        TFormMain w;
        // Labels up to 12 on the default full circle; with the default count no offer appears.
        w.document()->editValue({&dialParameter("cbLabelMaxNumber"), 0}, 12.0);
        auto *count = qobject_cast<TComboTrackBar *>(
            w.parameterPanel()->control(dialParameter("edGridCount")));
        QVERIFY(count->actionButton()->isHidden());
        DialDesign twelve = w.document()->design();
        twelve.rings.front().gridCount = 12;
        // editDesign with a whole design and a caption counts as one undoable edit.
        w.document()->editDesign(QStringLiteral("Twelve marks"), twelve);
        QVERIFY(!count->actionButton()->isHidden());
        // With 12 marks the button offers 13.
        QCOMPARE(count->actionButton()->text(), QStringLiteral("Use 13"));
        const int steps = w.document()->undoStack()->count();
        QTest::mouseClick(count->actionButton(), Qt::LeftButton);
        QCOMPARE(w.document()->design().rings.front().gridCount, 13.0);
        // The click adds exactly one undo step, sets 13 marks, hides the button and clears the
        // decimals row's warning.
        QCOMPARE(w.document()->undoStack()->count(), steps + 1);
        QVERIFY(count->actionButton()->isHidden());
        QCOMPARE(rowWarning(w.parameterPanel()->control(dialParameter("edLabelDecimals"))),
                 QString());
    }

    // While ink reaches beyond the dial's edge the window shows the edge faintly; exports
    // never do.
    void dialEdgeWhileInkReachesBeyond()
    {
        TFormMain w;
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The dial painted directly at the paint box's size over its Base colour: what the window
        // must show when it adds nothing.
        auto straight = [&] {
            QImage image(w.paintBox()->size(), QImage::Format_RGB32);
            image.fill(w.paintBox()->palette().color(QPalette::Base));
            QPainter painter(&image);
            paintDial(w.scene(), painter, QRectF(image.rect()), QSizeF(image.size()));
            return image;
        };
        // What the paint box actually shows, grabbed and brought to the same format.
        auto shown = [&] {
            return w.paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(shown(), straight());
        // Marks 8 long reach past the edge, to 102.1 % of the radius as warningsAtTheirRows
        // states, so the window adds the faint edge.
        w.document()->editValue({&dialParameter("edGridLength"), 0}, 8.0);
        const QImage edge = shown();
        const QImage dial = straight();
        QVERIFY(edge != dial);
        // On the circle of 100 %, away from every mark: at 45° between two marks at 30°.
        const CircleGeometry g = w.gridModel().geometry();
        // A point at radiusPix, 45° into the design's angles, on the geometry's own angle scale.
        const TPointF on = g.pointAt(g.radiusPix, 45 + 270);
        const QPoint at(qRound(on.X), qRound(on.Y));
        bool drawn = false;
        // Any difference in the 7×7 pixels around that point counts, allowing for rounding and
        // antialiasing.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                drawn = drawn || edge.pixel(at + QPoint(dx, dy)) != dial.pixel(at + QPoint(dx, dy));
        QVERIFY(drawn);
        QString error;
        QTemporaryDir dir;
        // The exported 400-pixel PNG must equal the plain render, with no edge drawn.
        QVERIFY2(w.exportImage(dir.filePath(QStringLiteral("edge.png")), 400, &error),
                 qPrintable(error));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("edge.png")))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(w.scene(), 400));
        // Undo removes the overlong marks, and with them the edge.
        w.document()->undoStack()->undo();
        QCOMPARE(shown(), straight());
    }

    // A file's lines that say nothing the design can take are named in the status bar, all of
    // them in its tooltip; the design takes what it can, as it always did.
    void loadNamesTheLinesNotUnderstood()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.kvorn"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // CRLF endings, an empty third line, a count that is not a number, an unknown name, an
        // unreadable check value and a second ring's line; lines are numbered from 1 counting the
        // empty one, so the bad lines are 4 to 7.
        file.write("edAngleLength=270\r\nedLabelRadius=70\r\n\r\nedGridCount=abc\r\n"
                   "foo=1\r\ncbLabels=yes\r\nring2.edGridCount=4\r\n");
        file.close();
        TFormMain w;
        QString error;
        QVERIFY2(w.loadProject(path, &error), qPrintable(error));
        // The unreadable count leaves the first ring's grid count at 0.
        QCOMPARE(w.document()->design().rings.front().gridCount, 0.0);
        // The message gives the count of 4, names the first three bad lines and ends in an
        // ellipsis for the rest.
        QCOMPARE(w.statusBar()->currentMessage(),
                 QString::fromUtf8("Loaded bad.kvorn. 4 lines not understood: edGridCount=abc "
                                   "(line 4), foo=1 (line 5), cbLabels=yes (line 6), \u2026"));
        const QString details = w.statusBar()->toolTip();
        // The status bar's tooltip lists all four bad lines.
        for (const char *line : {"line 4: edGridCount=abc", "line 5: foo=1", "line 6: cbLabels=yes",
                                 "line 7: ring2.edGridCount=4"})
            QVERIFY2(details.contains(QLatin1String(line)), qPrintable(details));
        // The details go with their message.
        w.applyPreset(*findDialPreset(QStringLiteral("Grid 360")));
        // Applying a preset replaces the message and clears its details with it.
        QCOMPARE(w.statusBar()->toolTip(), QString());
        // A file the design takes whole says no more than it always did.
        QVERIFY2(w.loadProject(QStringLiteral(QUORVEL_FIXTURES "/projects/grid360.kvorn"), &error),
                 qPrintable(error));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Loaded grid360.kvorn"));
    }

    void fontListPreviewsEachFamily()
    {
        TFormMain w;
        auto *box = control<TComboEdit>(w, "edFontName");
        // Skips when no families are found, since the box then holds the built-in names.
        if (TFontsList().asList().isEmpty())
            QSKIP("no fonts installed");
        for (int i = 0; i < box->count(); ++i) {
            const QString family = box->itemText(i);
            const QFont face = box->itemData(i, Qt::FontRole).value<QFont>();
            // Each entry previews itself in its own family, except symbol families, which use the
            // box's own font.
            QCOMPARE(face.family(), isSymbolFamily(family) ? box->font().family() : family);
        }
    }

    void minimumSize_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("result");
        // The window's minimum is 555×444; a smaller request grows to it in each dimension
        // separately.
        QTest::newRow("both too small") << QSize(400, 300) << QSize(555, 444);
        QTest::newRow("height too small") << QSize(600, 300) << QSize(600, 444);
        QTest::newRow("large enough") << QSize(800, 600) << QSize(800, 600);
    }

    void minimumSize()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, result);
        TFormMain w;
        w.resize(requested);
        QCOMPARE(w.size(), result);
    }

    // The panel gives up width before the dial does, and takes it back when there is room.
    void dialKeepsHalfTheWidth()
    {
        TFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *splitter = w.findChild<QSplitter *>(QStringLiteral("Splitter1"));
        // The panel's starting width, above 300 pixels, to be restored later.
        const int panel = splitter->sizes().constFirst();
        QVERIFY(panel > 300);
        w.resize(TFormMain::MinimumWidth, TFormMain::MinimumHeight);
        // At the minimum size the dial keeps at least 45 % of the window's width; QTRY waits for
        // the layout to settle.
        QTRY_VERIFY2(w.paintBox()->width() >= w.width() * 45 / 100,
                     qPrintable(QString::number(w.paintBox()->width())));
        w.resize(1200, 700);
        // Given room again, the panel returns to exactly its first width.
        QTRY_COMPARE(splitter->sizes().constFirst(), panel);
    }

    // A repaint of the same dial shows the picture kept; an edit, a new size or fonts
    // installed or removed draw it afresh, and the picture is always the one drawn straight.
    void keptFrameUntilSomethingChanges()
    {
        TFormMain w;
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Kept: the shown picture is right and was reused; Drawn: right and freshly drawn; Wrong:
        // it differs from a direct paint.
        enum Painted { Kept, Drawn, Wrong };
        auto paint = [&] {
            const QImage shown = w.paintBox()->grab().toImage();
            QImage straight(w.paintBox()->size(), QImage::Format_RGB32);
            straight.fill(w.paintBox()->palette().color(QPalette::Base));
            QPainter painter(&straight);
            paintDial(w.scene(), painter, QRectF(straight.rect()), QSizeF(straight.size()));
            // Ends painting before the image is compared.
            painter.end();
            // Compared as RGB32, since the grab's format need not match the straight image's.
            if (shown.convertToFormat(QImage::Format_RGB32) != straight)
                return Wrong;
            // lastWasKept tells whether the paint that grab caused reused the stored picture.
            return w.dialFrame().lastWasKept() ? Kept : Drawn;
        };
        QVERIFY(paint() != Wrong); // the window may have painted already
        // A second grab of an unchanged dial reuses the picture.
        QCOMPARE(paint(), Kept);
        w.document()->editValue({&dialParameter("edGridCount"), 0}, 20.0);
        QCOMPARE(paint(), Drawn);
        QCOMPARE(paint(), Kept);
        // Emitting the application's fontDatabaseChanged signal directly is treated as fonts
        // installed or removed.
        emit qGuiApp->fontDatabaseChanged();
        QCOMPARE(paint(), Drawn);
        w.resize(720, 500);
        QCOMPARE(paint(), Drawn);
        w.document()->undoStack()->undo();
        QCOMPARE(paint(), Drawn);
    }

    // The window's controls by name and value text, as project files hold them.
    void controlValuesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // what getControlValue() then gives
        QTest::newRow("whole number") << "edGridCount"
                                      << "7"
                                      << "7";
        // Whole-number controls turn a fractional value into 0, not a rounded one.
        QTest::newRow("not a whole number is 0") << "edGridCount"
                                                 << "7.5"
                                                 << "0";
        // A value above the range is held at the maximum, 50.
        QTest::newRow("above the range") << "edGridCount"
                                         << "99"
                                         << "50";
        // Check values are read in any letter case, and 1 is not read as checked.
        QTest::newRow("check in any case") << "cbLabels"
                                           << "FALSE"
                                           << "false";
        QTest::newRow("check, 1 unchecks") << "cbHideFirst"
                                           << "1"
                                           << "false";
        QTest::newRow("font as it is") << "edFontName"
                                       << "Tahoma"
                                       << "Tahoma";
        QTest::newRow("a newer kind") << "cbMapping"
                                      << "log"
                                      << "log";
        // Names match in exact case; an empty shown value means the design must not change.
        QTest::newRow("letter case counts") << "edgridcount"
                                            << "7"
                                            << "";
        QTest::newRow("no such control") << "edNothing"
                                         << "7"
                                         << "";
    }

    void controlValuesByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TFormMain w;
        const DialDesign before = w.document()->design();
        w.setControlValueByName(name, text);
        // For unknown names this is null, and getControlValue must answer "unknown" for it.
        auto *control = w.parameterPanel()->findChild<QWidget *>(name);
        if (shown.isEmpty()) {
            QCOMPARE(w.document()->design(), before);
            QCOMPARE(w.getControlValue(control), QStringLiteral("unknown"));
            return;
        }
        QCOMPARE(w.getControlValue(control), shown);
        // One edit, undone as one step.
        QCOMPARE(w.document()->undoStack()->count(), 1);
        w.document()->undoStack()->undo();
        QCOMPARE(w.document()->design(), before);
        // The shown ring's control: ring 2 once it is shown.
        w.document()->addItem(ItemType::Ring, 0);
        // Adds a ring after ring 0 and shows it, so the same control now edits the ring at index
        // 1.
        w.parameterPanel()->showRing(1);
        w.setControlValue(control, text);
        // The value is read back from ring index 1 in project file form.
        QCOMPARE(projectValueText(*findDialParameter(name), w.document()->design(), 1), shown);
        // The panel itself is no parameter control, so its value is "unknown".
        QCOMPARE(w.getControlValue(w.parameterPanel()), QStringLiteral("unknown"));
    }

    void paintUsesTheAreaSize()
    {
        TFormMain w;
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.paintBox()->grab().toImage();
        // The model takes the paint box's size as its drawing area.
        QCOMPARE(w.gridModel().sizeW(), float(w.paintBox()->width()));
        QCOMPARE(w.gridModel().sizeH(), float(w.paintBox()->height()));
        // The default dial's top mark sits just below the top edge, in the middle.
        const QSize s = w.paintBox()->size();
        // Radius is half the shorter side, and the tested pixel lies 96 % of it above the centre
        // in the middle column: a box 500 high and wider than that gives radius 250 and row 250 -
        // 240 = 10.
        const double radius = std::min(s.width(), s.height()) / 2.0;
        const QColor top = shot.pixelColor(s.width() / 2, int(s.height() / 2.0 - radius * 0.96));
        // Lightness above 200 on the 0 to 255 scale.
        QVERIFY2(top.lightness() > 200, qPrintable(top.name()));
    }

    // A typed number outside a field's range is kept within it, and the status bar and a
    // tooltip at the field say so, with the range.
    void typedValuesBeyondTheRangeAreNamed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("said"); // empty: nothing to say
        QTest::newRow("count above") << "edGridCount"
                                     << "99999" << 50.0
                                     << "Grid count: 99999 is above the largest value, 50; "
                                        "set to 50";
        QTest::newRow("angle below") << "edAngleStart"
                                     << "-20" << 0.0
                                     << "Angle start: -20 is below the smallest value, 0°; "
                                        "set to 0°";
        // 7 marks step 0-60 by 10: the labels give no news either.
        QTest::newRow("count within") << "edGridCount"
                                      << "6.6" << 7.0 << "";
        QTest::newRow("decimal above")
            << "edPowerExponent"
            << "25" << 10.0 << "Exponent: 25 is above the largest value, 10; set to 10";
        QTest::newRow("decimal below") << "edPowerExponent"
                                       << "0.01" << 0.1
                                       << "Exponent: 0.01 is below the smallest value, 0.1; "
                                          "set to 0.1";
        // Zero is refused outright rather than clamped, and replaced by 1.
        QTest::newRow("decimal zero it does not take")
            << "edLinkFactor"
            << "0" << 1.0 << "Factor to the followed ring's values: 0 is not allowed; set to 1";
        // Rounding to the field's precision within range is silent.
        QTest::newRow("decimal rounds within") << "edPowerExponent"
                                               << "2.004" << 2.0 << "";
    }

    void typedValuesBeyondTheRangeAreNamed()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, said);
        TFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *edit = nullptr;
        // The field is either a track bar, typed into through its editor, or a plain line edit.
        QWidget *control = w.findChild<QWidget *>(field);
        QVERIFY(control);
        if (auto *bar = qobject_cast<TComboTrackBar *>(control))
            edit = bar->editor();
        else
            edit = qobject_cast<QLineEdit *>(control);
        QVERIFY(edit);
        // Old message and tooltip are cleared, so only this edit's are seen.
        w.statusBar()->clearMessage();
        QToolTip::hideText();
        edit->setText(typed);
        // Emitted by hand, as in typeFont.
        emit edit->editingFinished();
        const DialParameter *parameter = findDialParameter(field);
        // The stored number in ring 0 is checked, not the editor's text.
        QCOMPARE(parameter->numberIn(w.document()->design(), 0), value);
        if (said.isEmpty()) {
            QVERIFY(w.statusBar()->currentMessage().isEmpty());
            return;
        }
        QCOMPARE(w.statusBar()->currentMessage(), said);
        // The tooltip is checked only while the editor is visible; it must start with the message
        // and include the range.
        if (edit->isVisible()) {
            QVERIFY2(QToolTip::text().startsWith(said), qPrintable(QToolTip::text()));
            QVERIFY2(QToolTip::text().contains(QStringLiteral(" From ")),
                     qPrintable(QToolTip::text()));
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainWindow.moc"
