/*
 * Tests the panel that shows a DialDesign as rows of controls and reports changes through
 * valueEdited, addItemRequested and removeItemRequested. EditedPanel plays the document: each
 * signal is written into its own design, which is then shown again with setDesign, so a test sees
 * the full round trip from control to design and back. controlsShow reads every control through
 * controlAdapter and compares it with the parameter's value in the design, and asking for a
 * control builds a folded group's rows as a side effect. Data-driven slots cover typing with Enter
 * or commitTyping, enabled rows, per-ring warnings, ring add and remove, and the bands and
 * calibration table dialogs.
 */
#include "bandsDialog.h"
#include "bandsField.h"
#include "colourButton.h"
#include "comboTrackBar.h"
#include "controlAdapters.h"
#include "decimalEdit.h"
#include "designCheck.h"
#include "designInput.h"
#include "dialDesign.h"
#include "dialogWatch.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "parameterPanel.h"
#include "projectFile.h"
#include "rowWarning.h"
#include "scaleLaw.h"
#include "scaleValueField.h"
#include "tableDialog.h"
#include "tableField.h"
#include "textField.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// Both types are used as QTest data columns (rowsEnabled_data, oneEditPerChange_data), which needs
// them registered as metatypes for QFETCH to copy them out.
Q_DECLARE_METATYPE(DialDesign)
Q_DECLARE_METATYPE(DialValue)

namespace {

// Every newer parameter away from its start value, the widths in tenths.
DialDesign unusualDesign()
{
    // Starts from the default design and only touches rings.front(), so it relies on the default
    // design having at least one ring.
    DialDesign d;
    d.rings.front().gridWidth = 0.7;
    d.rings.front().dividerWidth = 2.5;
    d.rings.front().labelStart = -12.5;
    d.rings.front().labelEnd = 250.125;
    d.rings.front().labelDecimals = 2;
    d.rings.front().labelStyle = 3;
    // In the C++ literal the double backslash leaves one backslash in the string, directly before
    // the second comma.
    d.rings.front().labelTexts = QStringLiteral("N, E\\,x ,S");
    d.rings.front().labelPrefix = QStringLiteral("~");
    d.rings.front().labelSuffix = QStringLiteral(" km/h");
    d.rings.front().labelPlus = true;
    d.rings.front().decimalComma = true;
    d.rings.front().labelEvery = 3;
    d.rings.front().labelTurn = 1;
    d.rings.front().labelPlace = 2;
    d.rings.front().joinEnds = true;
    d.rings.front().direction = 1;
    d.rings.front().markAlign = 2;
    d.rings.front().dividerLength = 60;
    d.rings.front().mediumEvery = 5;
    d.rings.front().mediumLength = 80;
    d.rings.front().mediumWidth = 1.5;
    d.rings.front().mainShape = 2;
    d.rings.front().mediumShape = 1;
    d.rings.front().dividerShape = 3;
    // Colours are 0xAARRGGBB: the oneEditPerChange rows pair "#80FF8000" with 0x80FF8000 and
    // "#303030" with 0xFF303030, so alpha sits in the top byte.
    d.rings.front().mainColor = 0xFFE00000u;
    d.rings.front().dividerColor = 0x80102030u;
    d.rings.front().labelColor = 0xFF00A000u;
    // Bands are "from,to,#colour" entries joined by semicolons; the second entry carries its own
    // alpha, 0x80.
    d.rings.front().bands = QStringLiteral("180,220,#E00000;0,40.5,#8000A000");
    d.rings.front().bandRadius = 70;
    d.rings.front().bandWidth = 2.5;
    d.rings.front().baseline = 2;
    d.rings.front().baselineWidth = 1.5;
    d.rings.front().mapping = 2;
    d.rings.front().powerExponent = 1.75;
    d.rings.front().markValues = QStringLiteral("0,10,50,100");
    d.faceColor = 0xFF202020u;
    d.faceRadius = 96;
    d.faceOutline = 0.5;
    d.rings.front().linkRing = 1;
    // diameterMm is optional; lengthsInMillimetres clears it with reset() to turn the millimetre
    // labels off.
    d.diameterMm = 87.5;
    d.plateShape = 2;
    d.plateWidth = 65;
    d.plateHeight = 55;
    d.plateCorner = 4;
    d.pivotX = 32.5;
    d.pivotY = -8;
    d.plateColor = 0xFFF0F0F0u;
    d.plateOutline = 2;
    d.plateBleed = 2;
    d.centreCross = true;
    d.cropMarks = true;
    d.rings.front().linkFactor = 1.609344;
    d.rings.front().linkOffset = -17.5;
    d.rings.front().strokeFace = 4;
    d.rings.front().strokeWidth = 0.45;
    // The table is "value:position" pairs, as tableEditorFromTheRow shows when the pasted rows
    // 0/0, 10/0,5 and 20/1 become "0:0,10:0.5,20:1".
    d.rings.front().table = QStringLiteral("0:0,10:20,20:50");
    d.rings.front().tableFullScale = 50;
    d.rings.front().ohmCentre = 75;
    d.rings.front().vswrScale = 1;
    d.rings.front().sUnitDb = 5;
    d.rings.front().s9Fraction = 0.5;
    d.pointerShape = 3;
    d.pointerLength = 90;
    d.pointerTail = 20;
    d.pointerWidth = 2.5;
    d.pointerColor = 0xFF00A0FFu;
    d.pointerHub = 6.5;
    d.pointerRing = 1;
    d.pointerValue = 42.5;
    d.pointerInExports = true;
    // newerParametersSurviveSetDesign checks that this design moves each ring and dial parameter
    // off its default, so a parameter added later without a line here makes that test fail.
    return d;
}

// A design with Roman labels and nothing else switched on, changed by `change`.
template <typename Fn> DialDesign romanWith(Fn change)
{
    // Style 1 stands for Roman labels here, which disables the number rows; change runs after it,
    // so a row can set the style back, as the "numbers" row does with 0.
    DialDesign d;
    d.rings.front().labelStyle = 1;
    change(d);
    return d;
}

// Every colour of a test as files write it, "" for none.
std::optional<TAlphaColor> colourOf(const QString &text)
{
    // An empty text stands for no colour; any other text goes to parseColour.
    return text.isEmpty() ? std::nullopt : parseColour(text);
}

// A track bar is edited through its line editor; for any other control the cast yields the control
// itself when it is a QLineEdit, and nullptr otherwise.
QLineEdit *fieldOf(QWidget *control)
{
    if (auto *bar = qobject_cast<TComboTrackBar *>(control))
        return bar->editor();
    return qobject_cast<QLineEdit *>(control);
}

// Only checkable tool buttons count as group headers, so the plain add and remove ring buttons are
// left out; the order is findChildren order, which groupsFoldAndUnfold pins to the captions it
// lists.
QList<QToolButton *> groupHeaders(const TParameterPanel &panel)
{
    QList<QToolButton *> headers;
    for (QToolButton *b : panel.findChildren<QToolButton *>())
        if (b->isCheckable())
            headers << b;
    return headers;
}

// Stands where the document stands for the panel: takes each edit and request into its design
// and shows the design again, as the window does.
struct EditedPanel
{
    // The design is shown before the connections are made; from then on each signal is logged,
    // applied to design and the whole design shown again, so the controls show what the document
    // would hold after every edit.
    explicit EditedPanel(const DialDesign &start = DialDesign())
        : design(start)
    {
        panel.setDesign(design);
        // The panel member is the connection context, so the connections go away with the panel
        // and the lambdas' captured this never outlives the struct.
        QObject::connect(&panel, &TParameterPanel::valueEdited, &panel,
                         [this](const DialKey &key, const DialValue &value) {
                             edits << key;
                             setValueAt(design, key, value);
                             panel.setDesign(design);
                         });
        QObject::connect(&panel, &TParameterPanel::addItemRequested, &panel,
                         [this](ItemType type, int from) {
                             // The logged text holds the ring the new one is made from, which is
                             // the ring shown at the time: "add 0" for the first click in
                             // addAndRemoveRing, "add 2" for the third.
                             requests << QStringLiteral("add %1").arg(from);
                             itemList(type).add(design, from);
                             panel.setDesign(design);
                         });
        QObject::connect(&panel, &TParameterPanel::removeItemRequested, &panel,
                         [this](ItemType type, int index) {
                             requests << QStringLiteral("remove %1").arg(index);
                             itemList(type).remove(design, index);
                             panel.setDesign(design);
                         });
    }

    // Declared before design, so it is constructed first; the constructor body only uses both
    // after both exist.
    TParameterPanel panel;
    DialDesign design;
    // Keys of the edits in the order they arrived; tests count them and check the first or last.
    QList<DialKey> edits;
    QStringList requests;
};

// The value each control shows is the design's.
bool controlsShow(TParameterPanel &panel, const DialDesign &design, int ring = 0)
{
    // Calling control(p) builds a folded group's rows as it goes, so this check also forces every
    // row into existence; parameters without a control are skipped, and the first mismatch returns
    // false.
    for (const DialParameter &p : dialParameters()) {
        QWidget *c = panel.control(p);
        // Dial-level parameters live once per design and are read at index 0; ring parameters are
        // read at the ring the caller names.
        if (c
            && controlAdapter(p.kind).read(c) != p.get(design, p.item == ItemType::Dial ? 0 : ring))
            return false;
    }
    return true;
}

} // namespace

class TestParameterPanel : public QObject
{
    Q_OBJECT

private slots:
    // isVisibleTo(&panel) answers whether a row would show once the panel shows, so the test works
    // without ever showing the window.
    void groupsFoldAndUnfold()
    {
        TParameterPanel panel;
        const QList<QToolButton *> headers = groupHeaders(panel);
        QStringList captions;
        for (QToolButton *h : headers)
            captions << h->text();
        // The caption list also fixes the header order and the number of checkable tool buttons:
        // eleven.
        QCOMPARE(captions,
                 (QStringList{"Values and text", "Label placement", "Marks", "Colours and face",
                              "Bands and arc line", "Scale law", "Follow ring",
                              "Single-stroke labels", "Plate", "Pointer", "Texts and logos"}));
        // Each header starts folded and is folded again after its check, so only one group is open
        // at a time; rows with no group are not checked here.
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

    // A folded group's rows are built when it is first unfolded, or one of them is asked for;
    // they show the design set before, report no edit, and take their place in the tab order.
    void foldedRowsAreBuiltWhenNeeded()
    {
        // With every parameter off its default, a row built from stale or default values would be
        // caught by controlsShow below.
        EditedPanel edited(unusualDesign());
        TParameterPanel &panel = edited.panel;
        // No bands row exists yet: its group is folded and nothing has asked for it.
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("edBands")));
        // Shown and exposed so that geometry and the focus chain are those of a real window.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QList<QToolButton *> headers = groupHeaders(panel);
        // Unfolding from the last group up builds rows in the reverse of their panel order, so
        // rows added to the focus chain in build order would break the tab order checked below.
        for (auto header = headers.rbegin(); header != headers.rend(); ++header)
            (*header)->setChecked(true);   // the last first
        QCoreApplication::processEvents(); // lays the unfolded rows out
        QVERIFY(controlsShow(panel, edited.design));
        // Building rows for a design that is already set reports no edit.
        QVERIFY(edited.edits.isEmpty());

        // Tab runs down the panel, left to right along a row.
        auto rowTop = [&](QWidget *w) { // of the row's control, or of the strip of ring buttons
            // Climbs until the widget is a direct child of the panel or of one of its children, so
            // the parts of one row share that row's top.
            while (w->parentWidget() != &panel && w->parentWidget()->parentWidget() != &panel)
                w = w->parentWidget();
            return w->mapTo(&panel, QPoint(0, 0)).y();
        };
        QWidgetList stops;
        // Walks the focus chain once round, from the panel back to itself, keeping the widgets Tab
        // can reach and that would be visible.
        for (QWidget *w = panel.nextInFocusChain(); w != &panel; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&panel))
                stops << w;
        // A short chain could pass the order check trivially; more than a hundred stops shows the
        // rows are really in it.
        QVERIFY(stops.size() > 100);
        for (qsizetype i = 1; i < stops.size(); ++i) {
            QWidget *a = stops[i - 1];
            QWidget *b = stops[i];
            // Within a row the next stop must not lie to the left; across rows it must lie lower.
            // A stop at x 200 followed by one at x 120 on the same row top fails.
            const bool inOrder = rowTop(a) == rowTop(b)
                ? b->mapTo(&panel, QPoint(0, 0)).x() >= a->mapTo(&panel, QPoint(0, 0)).x()
                : rowTop(b) > rowTop(a);
            QVERIFY2(inOrder, qPrintable(a->objectName() + " " + b->objectName()));
        }
    }

    // With a diameter on paper, lengths in percent also show their millimetres, already as
    // they are typed; without one the rows are as they were.
    void lengthsInMillimetres()
    {
        // The expected texts use 50 mm diameter, so 25 mm radius: the grid radius 23.5 mm is 94 %
        // of it, the face radius 25.0 mm is 100 %, and the grid width 0.75 mm is 3 %.
        DialDesign d = defaultDialPreset().design;
        d.diameterMm = 50;
        d.rings.front().dividerLength = 50;
        TParameterPanel panel;
        panel.setDesign(d);
        const auto shown = [&](const char *name) {
            const QLabel *mm = panel.millimetresLabel(dialParameter(name));
            // Empty when the row has no millimetre label or it is hidden, so both cases read the
            // same below.
            return mm && !mm->isHidden() ? mm->text() : QString();
        };
        QCOMPARE(shown("edGridRadius"), QStringLiteral("= 23.5 mm"));
        QCOMPARE(shown("edGridWidth"), QStringLiteral("= 0.75 mm"));
        QCOMPARE(shown("edDividerLength"), QStringLiteral("= 0.50 mm"));
        QCOMPARE(shown("edFaceRadius"), QStringLiteral("= 25.0 mm"));
        // Counts, angles and the diameter itself are not lengths in percent and get no millimetre
        // label at all.
        QVERIFY(!panel.millimetresLabel(dialParameter("edGridCount")));
        QVERIFY(!panel.millimetresLabel(dialParameter("edAngleStart")));
        QVERIFY(!panel.millimetresLabel(dialParameter("edDialDiameterMm")));

        auto *bar = qobject_cast<TComboTrackBar *>(panel.control(dialParameter("edGridRadius")));
        // selectAll then typing replaces the text; the label already shows 80 % of 25 mm, 20.0 mm,
        // without Enter.
        bar->editor()->selectAll();
        QTest::keyClicks(bar->editor(), QStringLiteral("80"));
        QCOMPARE(shown("edGridRadius"), QStringLiteral("= 20.0 mm"));

        // With no diameter the labels for lengths are hidden or gone, and shown() gives an empty
        // text for either.
        d.diameterMm.reset();
        panel.setDesign(d);
        QVERIFY(shown("edGridRadius").isEmpty());
        QVERIFY(shown("edDividerLength").isEmpty());
    }

    void newerParametersSurviveSetDesign()
    {
        // Guards the fixture: each ring or dial parameter in the panel must differ from its
        // default in unusualDesign unless it is marked legacy or exactCompanion.
        const DialDesign d = unusualDesign();
        for (const DialParameter &p : dialParameters())
            if ((p.item == ItemType::Ring || p.item == ItemType::Dial) && p.inPanel)
                QVERIFY2(p.legacy || p.exactCompanion || !hasDefaultValue(p, d), p.objectName);
        TParameterPanel panel;
        int edits = 0;
        // The counter is connected before setDesign, so any edit that showing a design emitted
        // would be counted.
        connect(&panel, &TParameterPanel::valueEdited, this, [&] { ++edits; });
        panel.setDesign(d);
        QVERIFY(controlsShow(panel, d));
        // Showing the default design afterwards catches controls that keep a value when set back
        // to a default.
        panel.setDesign(DialDesign());
        QVERIFY(controlsShow(panel, DialDesign()));
        QCOMPARE(edits, 0);
    }

    void longListsKeepEveryCharacter()
    {
        // Far past QLineEdit's own limit; the next edit of another control must not cut it.
        DialDesign d;
        QStringList values;
        // Each item is the number plus 31 characters, so the joined list passes 6000 characters;
        // the 40000-character texts pass QLineEdit's default limit of 32767.
        for (int i = 0; i < 200; ++i)
            values << QString::number(i) + QStringLiteral(".000000000000000000000000000000");
        d.rings.front().markValues = values.join(u',');
        d.rings.front().labelTexts = QString(40000, u'x');
        QVERIFY(d.rings.front().markValues.size() > 6000);
        EditedPanel edited(d);
        // Changing the grid count makes one edit, after which EditedPanel shows the whole design
        // again; the long list must come back from that untouched.
        static_cast<TComboTrackBar *>(edited.panel.control(dialParameter("edGridCount")))
            ->setValue(20);
        QCOMPARE(edited.design.rings.front().markValues, d.rings.front().markValues);
        QVERIFY(controlsShow(edited.panel, edited.design));
    }

    void decimalFieldsTakeTheLocalesComma_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("point") << "1.5" << 1.5;
        // In the German locale the point is a group separator, and "1.500,5" is not taken: the
        // field keeps the start value 2.
        QTest::newRow("group separator") << "1.500,5" << 2.0; // refused: the shown value stays
    }

    void decimalFieldsTakeTheLocalesComma()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        // The old default is put back before QCOMPARE, since a failing compare returns from the
        // slot and would leave later tests in the German locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        DialDesign d;
        d.rings.front().labelStart = 2;
        EditedPanel edited(d);
        auto *field = qobject_cast<QLineEdit *>(
            fieldOf(edited.panel.control(QStringLiteral("edLabelStart"))));
        field->setText(typed);
        // commitTyping takes the text still being typed, as Enter would.
        edited.panel.commitTyping();
        QLocale::setDefault(before);
        QCOMPARE(edited.design.rings.front().labelStart, value);
    }

    void oneEditPerChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");  // a choice's index, or text typed into the field
        QTest::addColumn<bool>("byCommand"); // taken by commitTyping(), not by Enter
        QTest::addColumn<DialValue>("value");
        QTest::addColumn<int>("edits");
        QTest::newRow("choice") << "cbLabelPlace"
                                << "2" << false << DialValue(2) << 1;
        QTest::newRow("decimal") << "edLabelStart"
                                 << "1.25" << false << DialValue(1.25) << 1;
        // Three decimals are kept and a tie rounds to the even digit: 1.0625 sits halfway between
        // 1.062 and 1.063 and goes to 1.062.
        QTest::newRow("decimal, half to even") << "edLabelStart"
                                               << "1.0625" << false << DialValue(1.062) << 1;
        // Out of range input is clamped rather than refused: -2e9 becomes -1e6 and still counts as
        // one edit.
        QTest::newRow("decimal, clamped") << "edLabelStart"
                                          << "-2e9" << false << DialValue(-1e6) << 1;
        // Outside the German test above, a comma is not a decimal sign here: the text is refused
        // and labelStart keeps 2, with no edit.
        QTest::newRow("decimal, not a number") << "edLabelStart"
                                               << "1,5" << false << DialValue(2.0) << 0;
        QTest::newRow("optional decimal cleared")
            << "edLabelEnd"
            << "" << false << DialValue(std::optional<double>()) << 1;
        // The surrounding blanks are dropped for a number, while the text row below keeps the
        // leading blank of " km".
        QTest::newRow("optional decimal by command")
            << "edLabelEnd"
            << " 7.5 " << true << DialValue(std::optional<double>(7.5)) << 1;
        QTest::newRow("text") << "edLabelPrefix"
                              << "~" << false << DialValue(QStringLiteral("~")) << 1;
        QTest::newRow("text by command") << "edLabelSuffix"
                                         << " km" << true << DialValue(QStringLiteral(" km")) << 1;
        QTest::newRow("tenths") << "edMediumWidth"
                                << "0.5" << false << DialValue(0.5) << 1;
        // Tenths with the same half to even rule: 0.25 lies halfway between 0.2 and 0.3 and
        // becomes 0.2.
        QTest::newRow("tenths by command") << "edGridWidth"
                                           << "0.25" << true << DialValue(0.2) << 1;
        QTest::newRow("colour") << "edLabelColor"
                                << "#80FF8000" << false << DialValue(TAlphaColor(0x80FF8000u)) << 1;
        // Choosing the colour already there is no edit; this row shows the default main colour is
        // opaque white.
        QTest::newRow("colour unchanged")
            << "edMainColor"
            << "#FFFFFF" << false << DialValue(TAlphaColor(0xFFFFFFFFu)) << 0;
        QTest::newRow("optional colour to none")
            << "edFaceColor"
            << "" << false << DialValue(std::optional<TAlphaColor>()) << 1;
        QTest::newRow("optional colour")
            << "edFaceColor"
            << "#303030" << false << DialValue(std::optional<TAlphaColor>(0xFF303030u)) << 1;
        // Applied bands are written in a normal form: blanks dropped, " 40 " as 40, hex digits in
        // capitals.
        QTest::newRow("bands applied")
            << "edBands"
            << "180,220,#E00000;0, 40 ,#00a000" << false
            << DialValue(QStringLiteral("180,220,#E00000;0,40,#00A000")) << 1;
        // The same bands as the start design, so no edit, and the design keeps the spelling it had
        // rather than the normal form.
        QTest::newRow("bands applied unchanged")
            << "edBands"
            << " 180, 220,#e00000" << false << DialValue(QStringLiteral("180, 220,#e00000")) << 0;
        QTest::newRow("value list")
            << "edMarkValues"
            << "-20,-10,0,3" << false << DialValue(QStringLiteral("-20,-10,0,3")) << 1;
        // A list that only rises or only falls is wanted, but a refused one is still stored as
        // typed and counts as one edit; valueListWarning shows the warning it gets.
        QTest::newRow("value list refused, kept")
            << "edMarkValues"
            << "3,0,7" << true << DialValue(QStringLiteral("3,0,7")) << 1;
    }

    void oneEditPerChange()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, byCommand);
        QFETCH(DialValue, value);
        QFETCH(int, edits);
        // labelEnd and faceColor start with values so clearing them is a change; mediumEvery 5
        // enables the medium rows, as rowsEnabled shows; the bands match the "unchanged" row.
        DialDesign start;
        start.rings.front().labelStart = 2;
        start.rings.front().labelEnd = 50;
        start.rings.front().mediumEvery = 5;
        start.faceColor = 0xFF202020u;
        start.rings.front().bands = QStringLiteral("180, 220,#e00000");
        EditedPanel edited(start);
        TParameterPanel &panel = edited.panel;

        QWidget *control = panel.control(name);
        // Each kind of control is worked the way a user would change it; only plain fields
        // distinguish Enter from commitTyping.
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
        QCOMPARE(edited.edits.size(), edits);
        // Every row edits ring 0 or a dial value, so the value is read at index 0.
        QVERIFY(p.get(edited.design, 0) == value);
        if (edits > 0)
            QVERIFY(edited.edits.constFirst() == (DialKey{&p, 0}));
        // A second commit finds nothing left to take, so the count does not change.
        panel.commitTyping(); // nothing more to take
        QCOMPARE(edited.edits.size(), edits);
    }

    // Scrolling the panel past a choice box leaves the choice alone.
    void wheelPassesAnUnfocusedChoice()
    {
        TParameterPanel panel;
        auto *box = qobject_cast<QComboBox *>(panel.control(QStringLiteral("cbDirection")));
        // One notch downwards, 120 in angle delta, sent straight to a box that has no focus.
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        // Left unaccepted, the event goes on to the parent, so the panel scrolls and the box keeps
        // index 0.
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(box->currentIndex(), 0);
    }

    void rowsEnabled_data()
    {
        QTest::addColumn<DialDesign>("design");
        // The list names only rows from rowsEnabled's dependent list; rows outside it are expected
        // to be enabled in every case.
        QTest::addColumn<QStringList>("enabled"); // of the rows that can be disabled
        const QStringList numbers{"edLabelDecimals", "edLabelPrefix", "edLabelSuffix",
                                  "cbLabelPlus", "cbDecimalComma"};
        const QStringList medium{"edMediumLength", "edMediumWidth", "cbMediumShape"};
        // The start, end and count rows, plus the max number choice: a valid main mark value list
        // turns them all off, as the "main mark values" row expects an empty list.
        const QStringList ends{"edLabelStart", "edLabelEnd", "edGridCount", "cbLabelMaxNumber"};
        const QStringList bandLooks{"edBandRadius", "edBandWidth"};
        QTest::newRow("numbers") << romanWith([](DialDesign &d) { d.rings.front().labelStyle = 0; })
                                 << numbers + ends;
        QTest::newRow("roman") << romanWith([](DialDesign &) {}) << ends;
        QTest::newRow("roman, IIII")
            << romanWith([](DialDesign &d) { d.rings.front().labelStyle = 2; }) << ends;
        QTest::newRow("texts") << romanWith([](DialDesign &d) { d.rings.front().labelStyle = 3; })
                               << ends + QStringList{"edLabelTexts"};
        QTest::newRow("auto rotate")
            << romanWith([](DialDesign &d) { d.rings.front().autorotateLabels = true; })
            << ends + QStringList{"cbLabelTurn"};
        QTest::newRow("medium every 5")
            << romanWith([](DialDesign &d) { d.rings.front().mediumEvery = 5; }) << ends + medium;
        QTest::newRow("power law") << romanWith([](DialDesign &d) { d.rings.front().mapping = 2; })
                                   << ends + QStringList{"edPowerExponent"};
        QTest::newRow("log law") << romanWith([](DialDesign &d) { d.rings.front().mapping = 1; })
                                 << ends;
        QTest::newRow("main mark values") << romanWith([](DialDesign &d) {
            d.rings.front().markValues = QStringLiteral("0, 5,20");
        }) << QStringList();
        // A refused list (not monotone) or a single value does not count as a list, so the end
        // rows stay enabled.
        QTest::newRow("main mark values refused") << romanWith([](DialDesign &d) {
            d.rings.front().markValues = QStringLiteral("0,20,5");
        }) << ends;
        QTest::newRow("main mark value alone")
            << romanWith([](DialDesign &d) { d.rings.front().markValues = QStringLiteral("5"); })
            << ends;
        QTest::newRow("arc line") << romanWith([](DialDesign &d) { d.rings.front().baseline = 1; })
                                  << ends + QStringList{"edBaselineWidth"};
        QTest::newRow("one band") << romanWith([](DialDesign &d) {
            d.rings.front().bands = QStringLiteral("0,10,#FF0000");
        }) << ends + bandLooks;
        QTest::newRow("band that cannot be read") << romanWith([](DialDesign &d) {
            d.rings.front().bands = QStringLiteral("0,x,#FF0000");
        }) << ends;
        QTest::newRow("face colour") << romanWith([](DialDesign &d) { d.faceColor = 0xFF000000u; })
                                     << ends + QStringList{"edFaceRadius"};
        QTest::newRow("face outline alone") << romanWith([](DialDesign &d) { d.faceOutline = 1; })
                                            << ends + QStringList{"edFaceRadius"};
        const QStringList pointer{"edPointerLength", "edPointerTail",     "edPointerWidth",
                                  "edPointerColor",  "edPointerHub",      "cbPointerRing",
                                  "edPointerValue",  "cbPointerInExports"};
        // A valid table leaves the grid count as the only end row enabled; a refused one leaves
        // all of them, as the next row expects.
        QTest::newRow("calibration table") << romanWith([](DialDesign &d) {
            d.rings.front().mapping = int(ScaleLaw::Table);
            d.rings.front().table = QStringLiteral("0:0,10:1");
        }) << QStringList{"edGridCount", "edTable", "edTableFullScale"};
        QTest::newRow("calibration table refused") << romanWith([](DialDesign &d) {
            d.rings.front().mapping = int(ScaleLaw::Table);
            d.rings.front().table = QStringLiteral("0:0,0:1");
        }) << ends + QStringList{"edTable", "edTableFullScale"};
        QTest::newRow("ohmmeter") << romanWith([](DialDesign &d) {
            d.rings.front().mapping = int(ScaleLaw::OhmShunt);
        }) << ends + QStringList{"edOhmCentre"};
        QTest::newRow("vswr") << romanWith([](DialDesign &d) {
            d.rings.front().mapping = int(ScaleLaw::Vswr);
        }) << ends + QStringList{"cbVswrScale"};
        QTest::newRow("S-meter") << romanWith([](DialDesign &d) {
            d.rings.front().mapping = int(ScaleLaw::SMeter);
        }) << ends + QStringList{"edSUnitDb", "edS9Fraction"};
        QTest::newRow("pointer") << romanWith([](DialDesign &d) { d.pointerShape = 1; })
                                 << ends + pointer;
        // Numbers and auto rotation on top of unusualDesign; its mark value list keeps the end
        // rows off, its power law leaves the table rows off and its pointer shape enables the
        // pointer rows.
        DialDesign all = unusualDesign();
        all.rings.front().labelStyle = 0;
        all.rings.front().autorotateLabels = true;
        // A set end value turns the max number choice off while start, end and count stay on.
        QTest::newRow("end value")
            << romanWith([](DialDesign &d) { d.rings.front().labelEnd = 12; })
            << QStringList{"edLabelStart", "edLabelEnd", "edGridCount"};
        // This style enables the number rows except the first of them, the decimals row.
        QTest::newRow("si") << romanWith([](DialDesign &d) { d.rings.front().labelStyle = 4; })
                            << ends + numbers.mid(1);
        QTest::newRow("all at once") << all
                                     << numbers + medium + bandLooks
                + QStringList{"cbLabelTurn", "edPowerExponent", "edBaselineWidth", "edFaceRadius"}
                + pointer;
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
            "cbLinkRing", "edLinkFactor", "edLinkOffset",
            // The laws' own values, and the pointer's once it has a shape.
            "edTable", "edTableFullScale", "edOhmCentre", "cbVswrScale", "edSUnitDb",
            "edS9Fraction", "edPointerLength", "edPointerTail", "edPointerWidth", "edPointerColor",
            "edPointerHub", "cbPointerRing", "edPointerValue", "cbPointerInExports"};
        // One panel gets the design in one call, the other has it entered control by control
        // through EditedPanel; both must end with the same rows enabled.
        TParameterPanel shown;
        shown.setDesign(design);
        EditedPanel entered;
        enterDesign(entered.panel, design);
        for (TParameterPanel *panel : {&shown, &entered.panel}) {
            for (const DialParameter &p : dialParameters())
                panel->control(p); // every group's rows built, with their captions
            const auto labels = panel->findChildren<QLabel *>();
            for (const DialParameter &p : dialParameters()) {
                QWidget *c = panel->control(p);
                // The plate's rows follow its shape, as the table's own tests show.
                if (!c || (p.group && QByteArray(p.group) == "Plate"))
                    continue;
                // Rows outside the dependent list must be enabled; rows inside it only when the
                // case names them.
                const bool expected = !dependent.contains(p.name()) || enabled.contains(p.name());
                QVERIFY2(c->isEnabled() == expected, p.objectName);
                // A caption follows its row: its buddy is the line editor of a track bar or the
                // control itself.
                for (const QLabel *l : labels)
                    if (l->buddy() == (fieldOf(c) ? fieldOf(c) : c))
                        QVERIFY2(l->isEnabled() == expected, p.objectName);
            }
        }
    }

    // None from the button's menu, then a colour again: two edits.
    void ringStripShowsOneRingAndEditsNothing()
    {
        // This preset has two rings, with grid counts 12 and 14 as the checks below expect.
        const DialDesign d = findDialPreset(QStringLiteral("Speedometer km/h + mph"))->design;
        EditedPanel edited(d);
        TParameterPanel &panel = edited.panel;
        auto *rings = panel.findChild<QComboBox *>(QStringLiteral("cbRing"));
        auto *grid = static_cast<TComboTrackBar *>(panel.control(dialParameter("edGridCount")));
        QCOMPARE(rings->count(), 2);
        QCOMPARE(grid->value(), 12);
        // Switching the shown ring reloads the controls from ring 2 and must report neither an
        // edit nor a request, leaving the design equal to the preset.
        rings->setCurrentIndex(1);
        QCOMPARE(panel.shownRing(), 1);
        QCOMPARE(grid->value(), 14);
        QVERIFY(controlsShow(panel, d, 1));
        QVERIFY(edited.edits.isEmpty() && edited.requests.isEmpty());
        QCOMPARE(edited.design, d);
        // Ring 2 follows ring 1: its angles are ring 1's, its link can be edited.
        QVERIFY(!panel.control(dialParameter("edAngleStart"))->isEnabled());
        QVERIFY(panel.control(dialParameter("edLinkFactor"))->isEnabled());
        // An edit goes to the shown ring; the dial's own values have no ring.
        grid->setValue(7);
        QVERIFY(edited.edits.constLast() == (DialKey{&dialParameter("edGridCount"), 1}));
        QCOMPARE(edited.design.rings[1].gridCount, 7);
        QCOMPARE(edited.design.rings[0].gridCount, 12);
        // The face colour is a dial value, so its key carries index 0 even while ring 2 is shown.
        qobject_cast<TColourButton *>(panel.control(QStringLiteral("edFaceColor")))
            ->chooseColour(std::nullopt);
        QVERIFY(edited.edits.constLast() == (DialKey{&dialParameter("edFaceColor"), 0}));
        // A design of fewer rings shows the last ring it has.
        panel.setDesign(DialDesign());
        QCOMPARE(panel.shownRing(), 0);
        QCOMPARE(rings->count(), 1);
    }

    void addAndRemoveRing()
    {
        EditedPanel edited(findDialPreset(QStringLiteral("Speedometer - 01"))->design);
        TParameterPanel &panel = edited.panel;
        auto *add = panel.findChild<QToolButton *>(QStringLiteral("btnAddRing"));
        auto *remove = panel.findChild<QToolButton *>(QStringLiteral("btnRemoveRing"));
        // With one ring there is nothing to remove, so Remove starts disabled.
        QVERIFY(add->isEnabled() && !remove->isEnabled());
        add->click();
        QCOMPARE(edited.requests, QStringList{"add 0"});
        QCOMPARE(ringCount(edited.design), 2);
        // The new ring's grid radius is 94 × 0.85 = 79.9, stored as 80.
        QCOMPARE(edited.design.rings[1].gridRadius, 80); // 94 less 15 %
        // The new ring is shown.
        QCOMPARE(panel.shownRing(), 1);
        add->click();
        add->click();
        QCOMPARE(edited.requests.constLast(), QStringLiteral("add 2"));
        QCOMPARE(ringCount(panel.design()), 4);
        // Four rings is where Add turns off in this test.
        QVERIFY(!add->isEnabled());
        // Removing the shown ring shows the one before it.
        panel.findChild<QComboBox *>(QStringLiteral("cbRing"))->setCurrentIndex(2);
        // The request names the shown ring, index 2; afterwards the ring before it is shown.
        remove->click();
        QCOMPARE(edited.requests.constLast(), QStringLiteral("remove 2"));
        QCOMPARE(ringCount(panel.design()), 3);
        QCOMPARE(panel.shownRing(), 1);
        // Adding and removing are requests only: no valueEdited along the way.
        QVERIFY(edited.edits.isEmpty());
    }

    void optionalColourToNoneAndBack()
    {
        DialDesign start;
        start.faceColor = 0xFF202020u;
        EditedPanel edited(start);
        TParameterPanel &panel = edited.panel;
        // Each entry is the design's face colour right after an edit, so the list shows both the
        // order and the number of edits.
        QList<std::optional<TAlphaColor>> seen;
        connect(&panel, &TParameterPanel::valueEdited, this,
                [&] { seen << edited.design.faceColor; });
        auto *button = qobject_cast<TColourButton *>(panel.control(QStringLiteral("edFaceColor")));
        // The last action of the button's menu chooses no colour; once chosen it is disabled,
        // having nothing left to change.
        QAction *none = button->menu()->actions().constLast();
        none->trigger();
        QCOMPARE(button->text(), QStringLiteral("None"));
        QVERIFY(!none->isEnabled());
        button->chooseColour(0xFF404040u);
        // An opaque colour is written without its alpha, six hex digits; colourFromItsDialog shows
        // eight for a translucent one.
        QCOMPARE(button->text(), QStringLiteral("#404040"));
        QCOMPARE(seen, (QList<std::optional<TAlphaColor>>{std::nullopt, 0xFF404040u}));
    }

    // A click opens the colour dialog; its colour, alpha included, is the edit.
    void colourFromItsDialog()
    {
        EditedPanel edited;
        TParameterPanel &panel = edited.panel;
        QList<TAlphaColor> seen;
        connect(&panel, &TParameterPanel::valueEdited, this,
                [&] { seen << edited.design.rings.front().dividerColor; });
        auto *button = qobject_cast<TColourButton *>(
            panel.control(QStringLiteral("edDividerColor")));
        // The last lambda clicks the button, and the one before it works the dialog once it is
        // open: it sets a half-transparent colour and accepts.
        whileDialogOpen<QColorDialog>(
            panel, nullptr,
            [](QColorDialog *dialog) {
                dialog->setCurrentColor(QColor::fromRgba(0x80123456u));
                dialog->accept();
            },
            [&] { button->click(); });
        // Alpha 0x80 reaches the design, and the button text keeps all eight hex digits.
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
        QTest::newRow("semicolons") << "1;2;3"
                                    << "separated by commas";
        QStringList values;
        for (int i = 0; i <= 200; ++i)
            values << QString::number(i);
        // Values 0 to 200 are 201 values, one over the limit the warning names.
        QTest::newRow("the 201st value") << values.join(u',') << "At most 200 values, not 201.";
    }

    // A list the ring cannot take is kept as typed, with a warning sign that says why.
    void valueListWarning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        EditedPanel edited;
        auto *field = qobject_cast<TTextField *>(
            edited.panel.control(QStringLiteral("edMarkValues")));
        // A valid list is entered first, so each row's text is a change from it, the empty row
        // included.
        field->setText(QStringLiteral("1,2"));
        QTest::keyClick(field, Qt::Key_Return);
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(edited.design.rings.front().markValues, typed);
        // contains("") is true for any text, so rows with no warning rely on this isEmpty
        // comparison.
        QCOMPARE(field->problem().isEmpty(), why.isEmpty());
        QVERIFY2(field->problem().contains(why), qPrintable(field->problem()));
        // The tooltip carries the warning as well as the parameter's own tooltip.
        QVERIFY(field->toolTip().contains(why));
        QVERIFY(field->toolTip().contains(findDialParameter("edMarkValues")->toolTip()));
    }

    // A text field takes no control character, typed or pasted: a file would drop it.
    void textFieldsTakeNoControlCharacters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("prefix") << "edLabelPrefix";
        QTest::newRow("font") << "edFontName";
    }
    void textFieldsTakeNoControlCharacters()
    {
        QFETCH(QString, key);
        EditedPanel edited;
        QWidget *control = edited.panel.control(key);
        auto *field = qobject_cast<QLineEdit *>(control);
        // The font row is an editable combo box, so its line edit takes the text.
        if (!field)
            field = qobject_cast<QComboBox *>(control)->lineEdit();
        QVERIFY(field);
        field->clear();
        // The inserted text holds a bell, a tab and an escape between the letters, all put in in
        // one piece as a paste does.
        field->insert(QStringLiteral("a\u0007b\tc\u001B"));
        QCOMPARE(field->text(), QStringLiteral("abc"));
        QTest::keyClick(field, Qt::Key_Return);
        // The value is read at ring 0 and must hold a QString; std::get throws if the value holds
        // another type.
        QCOMPARE(std::get<QString>(valueAt(edited.design, {findDialParameter(key), 0})),
                 QStringLiteral("abc"));
    }

    // A design's warnings stand at the rows of the ring shown, and a group's header says that
    // a row inside warns.
    void warningsAtTheRowsOfTheShownRing()
    {
        QStringList bands;
        // One band more than MaxBands, each two wide and apart from the next; the expected warning
        // puts MaxBands at 16.
        for (int i = 0; i <= MaxBands; ++i)
            bands << QStringLiteral("%1,%2,#E00000").arg(i * 3).arg(i * 3 + 2);
        DialDesign design = defaultDialPreset().design;
        // Two rings, ring 2 following itself, an end value of 2 that gives label steps the
        // decimals cannot tell apart, and too many bands; the first two and the last land on ring
        // 1.
        applyProjectLines(projectLines(design)
                              + QStringList{"edRingCount=2", "ring2.cbLinkRing=2", "edLabelEnd=2",
                                            "edBands=" + bands.join(u';')},
                          design);
        EditedPanel edited(design);
        TParameterPanel &panel = edited.panel;
        // The check covers the whole design; the panel puts at the rows only the warnings of the
        // ring shown.
        panel.showCheck(checkDesign(dialScene(design), design));
        // Headers are found by the start of their text, since a warned header has the sign
        // appended.
        auto header = [&](const char *group) {
            for (QToolButton *b : groupHeaders(panel))
                if (b->text().startsWith(QLatin1String(group)))
                    return b;
            return static_cast<QToolButton *>(nullptr);
        };
        const QString sign = QStringLiteral("\u26A0");

        QWidget *decimals = panel.control(dialParameter("edLabelDecimals"));
        QVERIFY(rowWarning(decimals).startsWith("labels 0.166667 and 0.333333 both read"));
        // The field carries an action that shows the warning mark while the row warns.
        const auto *mark = fieldOf(decimals)->findChild<QAction *>(QStringLiteral("actRowWarning"));
        QVERIFY(mark && mark->isVisible());
        // The row's tooltip ends with the parameter's own tooltip, the warning coming first.
        QVERIFY(decimals->toolTip().endsWith(dialParameter("edLabelDecimals").toolTip()));
        QVERIFY(header("Values and text")->text().endsWith(sign));
        // The header's tooltip starts with the row caption and then its warning.
        QVERIFY(header("Values and text")->toolTip().startsWith("Decimals: labels"));
        auto *bandsField = qobject_cast<TBandsField *>(panel.control(dialParameter("edBands")));
        QCOMPARE(rowWarning(bandsField), "17 bands are given; a ring draws the first 16");
        // The bands row marks its warning with an icon on the edit button.
        QVERIFY(!bandsField->editButton()->icon().isNull());
        QVERIFY(header("Bands and arc line")->text().endsWith(sign));
        QCOMPARE(rowWarning(panel.control(dialParameter("cbLinkRing"))), QString());
        QVERIFY(!header("Follow ring")->text().endsWith(sign));

        // Ring 2 is the ring with the self link; its warning shows, and ring 1's warnings go away.
        panel.showRing(1);
        auto *link = qobject_cast<QComboBox *>(panel.control(dialParameter("cbLinkRing")));
        QCOMPARE(rowWarning(link), "a ring cannot follow itself; the link is ignored");
        // The warning icon is on the chosen entry of the link box only; entry 0 has none.
        QVERIFY(!link->itemIcon(link->currentIndex()).isNull());
        QVERIFY(link->itemIcon(0).isNull());
        QVERIFY(header("Follow ring")->text().endsWith(sign));
        QCOMPARE(rowWarning(decimals), QString());
        QVERIFY(!mark->isVisible());
        // With the warning gone the tooltip is exactly the parameter's own again.
        QCOMPARE(decimals->toolTip(), dialParameter("edLabelDecimals").toolTip());
        QVERIFY(!header("Values and text")->text().endsWith(sign));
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
        // The added band covers the last fifth of 0 to 220: 220 - 220 / 5 = 176, up to 220.
        start.rings.front().labelMaxNumber = 220;
        start.rings.front().bands = QStringLiteral("180,220,#E00000");
        EditedPanel edited(start);
        TParameterPanel &panel = edited.panel;
        QStringList seen;
        connect(&panel, &TParameterPanel::valueEdited, this,
                [&] { seen << edited.design.rings.front().bands; });
        auto *field = qobject_cast<TBandsField *>(panel.control(QStringLiteral("edBands")));
        whileDialogOpen<TBandsDialog>(
            panel, "BandsDialog",
            [&](TBandsDialog *dialog) {
                dialog->addBand(); // the last fifth of 0 to 220
                // OK gives one edit and "2 bands"; Cancel leaves the design, the edit list and "1
                // band" as they were.
                accepted ? dialog->accept() : dialog->reject();
            },
            [&] { field->editButton()->click(); });
        QCOMPARE(edited.design.rings.front().bands, bands);
        QCOMPARE(seen, accepted ? QStringList{bands} : QStringList());
        QCOMPARE(field->findChild<QLabel *>()->text(),
                 accepted ? QStringLiteral("2 bands") : QStringLiteral("1 band"));
    }

    // The table row opens its editor; rows pasted there and OK are one edit, Cancel none.
    void tableEditorFromTheRow_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("table");
        QTest::newRow("ok") << true << "0:0,10:0.5,20:1";
        QTest::newRow("cancel") << false << "0:0,20:1";
    }
    void tableEditorFromTheRow()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, table);
        DialDesign start;
        start.rings.front().mapping = int(ScaleLaw::Table);
        start.rings.front().table = QStringLiteral("0:0,20:1");
        EditedPanel edited(start);
        auto *field = qobject_cast<TTableField *>(edited.panel.control(QStringLiteral("edTable")));
        QCOMPARE(field->findChild<QLabel *>(QStringLiteral("tableCount"))->text(),
                 QStringLiteral("2 points"));
        whileDialogOpen<TTableDialog>(
            edited.panel, "TableDialog",
            [&](TTableDialog *dialog) {
                // The pasted rows start with a caption line that is not taken as a point, and
                // "0,5" is read as 0.5, giving three points.
                QVERIFY(dialog->pasteText(QStringLiteral("Volt\tDivisions\n0\t0\n10\t0,5\n20\t1")));
                accepted ? dialog->accept() : dialog->reject();
            },
            [&] { field->editButton()->click(); });
        QCOMPARE(edited.design.rings.front().table, table);
        // Only OK edits the design; the point count label follows the table the design holds.
        QCOMPARE(edited.edits.size(), accepted ? 1 : 0);
        QCOMPARE(field->findChild<QLabel *>(QStringLiteral("tableCount"))->text(),
                 accepted ? QStringLiteral("3 points") : QStringLiteral("2 points"));
    }

    // A table that is not monotone keeps OK disabled and names its first row at fault.
    void tableDialogCells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("problem");
        QTest::newRow("rising") << "30"
                                << "1"
                                << "";
        QTest::newRow("value turns back")
            << "5"
            << "1"
            << "Row 3: the values must only rise or only fall (5 after 10).";
        QTest::newRow("position turns back")
            << "30"
            << "0.2"
            << "Row 3: the positions must not turn back (0.2 after 0.5).";
        QTest::newRow("past full scale") << "30"
                                         << "1.5"
                                         << "Row 3: the position 1.5 lies beyond 0 \u2026 1.";
        QTest::newRow("empty cell") << "30"
                                    << " "
                                    << "Row 3: \"Position\" is empty.";
    }
    void tableDialogCells()
    {
        QFETCH(QString, value);
        QFETCH(QString, position);
        QFETCH(QString, problem);
        // Two points and a full scale of 1; addPoint adds row 3, index 2, which each case then
        // fills.
        TTableDialog dialog({{0, 0}, {10, 0.5}}, 1, nullptr);
        dialog.addPoint();
        dialog.table()->item(2, TTableDialog::ValueColumn)->setText(value);
        dialog.table()->item(2, TTableDialog::PositionColumn)->setText(position);
        // The first row at fault is named: a value going back from 10 to 5, a position from 0.5 to
        // 0.2, a position past the full scale, or an empty cell.
        QCOMPARE(dialog.problem(), problem);
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // OK stays enabled only while there is no problem, and the label under the table shows the
        // same text.
        QCOMPARE(ok->isEnabled(), problem.isEmpty());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("tableProblem"))->text(), problem);
    }

    // A CSV file replaces the rows; one that cannot be read is named and changes nothing.
    void tableDialogReadsCsvFiles()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("movement.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A UTF-8 byte order mark, a header line and CRLF line ends; only the three number rows
        // become points.
        file.write("\xEF\xBB\xBFinput,reading\r\n0,0\r\n2.5,11\r\n5,50\r\n");
        file.close();
        // A full scale of 50 lets the last reading, 50, stand.
        TTableDialog dialog({{0, 0}, {1, 1}}, 50, nullptr);
        QVERIFY(dialog.readCsvFile(csv));
        QCOMPARE(dialog.points(), (QList<TablePoint>{{0, 0}, {2.5, 11}, {5, 50}}));
        QCOMPARE(dialog.problem(), QString());
        const QString missing = dir.filePath(QStringLiteral("missing.csv"));
        // A missing file returns false and names itself in the shown problem, leaving the three
        // points read before.
        QVERIFY(!dialog.readCsvFile(missing));
        QVERIFY2(dialog.shownProblem().startsWith(
                     QStringLiteral("Can not read the table \"%1\": ").arg(missing)),
                 qPrintable(dialog.shownProblem()));
        QCOMPARE(dialog.points().size(), 3);
    }

    // Values a ring cannot draw are named at their row: a refused table, a further ring's list
    // beyond its range.
    void rowsSayWhyTheRingCannotDrawThem()
    {
        DialDesign d;
        d.rings.front().mapping = int(ScaleLaw::Table);
        // The positions go 0, 0.6, 0.5, so row 3 turns back.
        d.rings.front().table = QStringLiteral("0:0,10:0.6,20:0.5");
        // The second ring is made from ring 0 and then given a plain law and a range of 0 to 100.
        addRing(d, 0);
        d.rings[1].mapping = 0;
        d.rings[1].labelEnd = 100;
        // 150 lies past the end value 100, but the list still rises, so only ring 2 gets the range
        // warning.
        d.rings[1].markValues = QStringLiteral("0,50,150");
        EditedPanel edited(d);
        auto *table = qobject_cast<TTableField *>(edited.panel.control(QStringLiteral("edTable")));
        QCOMPARE(table->problem(),
                 QStringLiteral("Row 3: the positions must not turn back (0.5 after 0.6)."));
        auto *list = qobject_cast<TTextField *>(
            edited.panel.control(QStringLiteral("edMarkValues")));
        // Ring 1 shows a valid table and no list, so the list row does not warn.
        QCOMPARE(list->problem(), QString());
        edited.panel.showRing(1);
        QCOMPARE(list->problem(),
                 QStringLiteral("the main mark values must lie from Start value 0 to End value "
                                "100"));
        // The start value row stays enabled, as for the refused lists of rowsEnabled.
        QVERIFY(edited.panel.control(dialParameter("edLabelStart"))->isEnabled());
    }

    // The preview slider runs evenly along the sweep: its middle is Rc on an ohm scale.
    void previewSliderRunsAlongTheLaw()
    {
        EditedPanel edited(findDialPreset(QStringLiteral("Ohmmeter 50 \u03a9"))->design);
        auto *field = qobject_cast<TScaleValueField *>(
            edited.panel.control(QStringLiteral("edPointerValue")));
        // The expected values fit a slider fraction of 50 / (R + 50) for the 50 Ω centre: a
        // quarter gives 150, a half gives 50.
        field->slider()->setValue(TScaleValueField::SliderSteps / 4);
        QCOMPARE(edited.design.pointerValue, 150.0);
        field->slider()->setValue(TScaleValueField::SliderSteps / 2);
        QCOMPARE(edited.design.pointerValue, 50.0);
        field->slider()->setValue(0);
        // Fraction 0 is infinite resistance; the value taken is the step next to it, above 99000.
        QVERIFY(edited.design.pointerValue > 99000); // \u221E has no number: the step next to it
        field->edit()->setText(QStringLiteral("5"));
        QTest::keyClick(field->edit(), Qt::Key_Return);
        QCOMPARE(edited.design.pointerValue, 5.0);
        // Typing 5 moves the slider to 50 / 55 of its steps; 909 implies 1000 steps.
        QCOMPARE(field->slider()->value(), 909); // 50 / 55 of the way
        // Three slider moves and one typed value, one edit each.
        QCOMPARE(edited.edits.size(), 4);
    }

    // Add stops at the limit; Remove takes the current row.
    void bandsDialogLimit()
    {
        // No bands, on a scale from 0 to 10; a new band covers its last fifth, 8 to 10.
        TBandsDialog dialog({}, 0, 10, nullptr);
        auto *add = dialog.findChild<QPushButton *>(QStringLiteral("addBand"));
        auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("removeBand"));
        QVERIFY(!remove->isEnabled());
        for (int i = 0; i < MaxBands; ++i)
            add->click();
        QCOMPARE(dialog.table()->rowCount(), MaxBands);
        QVERIFY(!add->isEnabled());
        // addBand called directly is refused at the limit too, not only through the disabled
        // button.
        dialog.addBand();
        QCOMPARE(dialog.table()->rowCount(), MaxBands);
        // Row 3 becomes the current row and is the only one given another From, so after Remove
        // every band left reads 8 to 10, showing it was that row that went.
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
        // A problem names the first row at fault, as "Row 2" for the added band.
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
        // Blanks are dropped and 1.50 is written as 1.5; a To below From is kept as typed.
        QTest::newRow("blanks and decimals") << " 1.50 "
                                             << "-2"
                                             << ""
                                             << "0,1,#8000A000;1.5,-2,#E00000";
        QTest::newRow("empty cell") << "180"
                                    << " "
                                    << "Row 2: \"To\" is empty."
                                    << "0,1,#8000A000";
        // Unlike the table's paste, a band cell takes no decimal comma, and "inf" is refused as
        // well.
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
        // One band, its colour then set to half-transparent green; addBand adds row 2, which each
        // case fills.
        TBandsDialog dialog(parseBands(QStringLiteral("0,1,#00A000")), 0, 10, nullptr);
        dialog.setBandColour(0, 0x8000A000u);
        dialog.addBand();
        QTableWidget *table = dialog.table();
        table->item(1, TBandsDialog::FromColumn)->setText(from);
        table->item(1, TBandsDialog::ToColumn)->setText(to);
        QCOMPARE(dialog.problem(), problem);
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->isEnabled(), problem.isEmpty());
        // Only readable rows reach bands(): a row at fault is left out of what OK would write.
        QCOMPARE(formatBands(dialog.bands()), bands);
    }
};

// QTEST_MAIN builds the application and runs the private slots in order; the moc include is there
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestParameterPanel)
#include "tst_parameterPanel.moc"
