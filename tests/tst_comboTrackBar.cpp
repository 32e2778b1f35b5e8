/*
 * Drives TComboTrackBar through its line edit, its slider and key presses. It checks that the
 * value, the edit's text, the slider's position and the valueChanged and clamped signals stay in
 * step. Typed text is trimmed and read with a dot as the decimal point. It is then rounded half to
 * even at the bar's decimals and clamped to the bar's range. Text that is not a number leaves the
 * value as it was. With one decimal the slider counts tenths, so its range and position are ten
 * times the value.
 */
#include "comboTrackBar.h"

#include <QLineEdit>
#include <QSlider>
#include <QtTest>

class TestComboTrackBar : public QObject
{
    Q_OBJECT

private slots:
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("changes");
        QTest::addColumn<bool>("clamped"); // said so, as the value is not what was typed
        QTest::newRow("whole") << "12" << 12.0 << 1 << false;
        QTest::newRow("fraction rounds") << "7.6" << 8.0 << 1 << false;
        // 6.5 goes to 6 and not 7, because halves round to the even neighbour.
        QTest::newRow("half to even") << "6.5" << 6.0 << 1 << false;
        QTest::newRow("blanks") << " 9 " << 9.0 << 1 << false;
        // Both 999 and 1e3 read as numbers above 50. Each is clamped, so clamped fires once with
        // the trimmed text and the number as typed, 999 or 1000.
        QTest::newRow("above maximum") << "999" << 50.0 << 1 << true;
        QTest::newRow("exponent") << "1e3" << 50.0 << 1 << true;
        QTest::newRow("negative") << "-3" << 0.0 << 1 << true;
        QTest::newRow("the maximum itself") << "50" << 50.0 << 1 << false;
        QTest::newRow("rounds to the maximum") << "50.4" << 50.0 << 1 << false;
        // Any row whose result equals the 20 set before the spies emits no valueChanged. That
        // includes text that is not a number and empty text.
        QTest::newRow("same value") << "20" << 20.0 << 0 << false;
        QTest::newRow("rounds to the same value") << "20.4" << 20.0 << 0 << false;
        QTest::newRow("not a number") << "abc" << 20.0 << 0 << false;
        QTest::newRow("empty") << "" << 20.0 << 0 << false;
    }

    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(int, changes);
        QFETCH(bool, clamped);
        TComboTrackBar bar(50);
        // The value is set before the spies exist, so this change is not counted.
        bar.setValue(20);
        QSignalSpy spy(&bar, &TComboTrackBar::valueChanged);
        QSignalSpy clamps(&bar, &TComboTrackBar::clamped);
        bar.editor()->setText(typed);
        // The signal is emitted by hand, as a finished edit would, since the test gives the edit
        // no focus to lose and no Return key.
        emit bar.editor()->editingFinished();
        QCOMPARE(bar.value(), value);
        QCOMPARE(spy.size(), changes);
        QCOMPARE(clamps.size(), clamped ? 1 : 0);
        if (clamped) {
            QCOMPARE(clamps.first().at(0).toString(), typed.trimmed());
            QCOMPARE(clamps.first().at(1).toDouble(), typed.toDouble());
        }
        // Field and track bar always show the value that stands.
        QCOMPARE(bar.editor()->text(), QString::number(value));
        // int(value) is exact here because every value in this table is whole.
        QCOMPARE(bar.trackBar()->value(), int(value));
    }

    // Widths in tenths of a percent, and counts that start above 0.
    void typedTenthsAndMinimum_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("changes");
        QTest::newRow("tenth") << 0 << 10 << 1 << "0.5" << 0.5 << "0.5" << 1;
        QTest::newRow("whole in tenths") << 0 << 10 << 1 << "3" << 3.0 << "3.0" << 1;
        // 0.25 is 2.5 tenths and 0.75 is 7.5 tenths. Half to even sends them to 0.2 and 0.8.
        QTest::newRow("hundredths, half to even down")
            << 0 << 10 << 1 << "0.25" << 0.2 << "0.2" << 1;
        QTest::newRow("hundredths, half to even up") << 0 << 10 << 1 << "0.75" << 0.8 << "0.8" << 1;
        QTest::newRow("above maximum in tenths") << 0 << 10 << 1 << "99" << 10.0 << "10.0" << 1;
        QTest::newRow("rounds to the same tenth") << 0 << 10 << 1 << "2.04" << 2.0 << "2.0" << 0;
        // "0,5" does not read as a number, so the 2 set earlier stays and nothing is signalled.
        QTest::newRow("comma is no decimal point") << 0 << 10 << 1 << "0,5" << 2.0 << "2.0" << 0;
        QTest::newRow("below minimum") << 1 << 50 << 0 << "0" << 1.0 << "1" << 1;
        QTest::newRow("negative to minimum") << 1 << 50 << 0 << "-5" << 1.0 << "1" << 1;
        QTest::newRow("whole above minimum") << 1 << 50 << 0 << "7.6" << 8.0 << "8" << 1;
    }

    void typedTenthsAndMinimum()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(int, changes);
        TComboTrackBar bar(minimum, maximum, decimals);
        // A new bar starts at its minimum.
        QCOMPARE(bar.value(), double(minimum));
        // 2 lies inside every row's range, so each row starts from the same standing value.
        bar.setValue(2);
        QSignalSpy spy(&bar, &TComboTrackBar::valueChanged);
        bar.editor()->setText(typed);
        emit bar.editor()->editingFinished();
        QCOMPARE(bar.value(), value);
        QCOMPARE(spy.size(), changes);
        QCOMPARE(bar.editor()->text(), shown);
        // One decimal makes the slider count tenths. For 0 to 10 it runs from 0 to 100, and a
        // value of 1.8 sits at 18.
        const int perUnit = decimals > 0 ? 10 : 1;
        QCOMPARE(bar.trackBar()->minimum(), minimum * perUnit);
        QCOMPARE(bar.trackBar()->maximum(), maximum * perUnit);
        // qRound is used rather than int, since a tenth times 10 need not land exactly on a whole
        // number in binary.
        QCOMPARE(bar.trackBar()->value(), qRound(value * perUnit));
    }

    void tenthsTrackBarAndKeys()
    {
        TComboTrackBar bar(0, 10, 1);
        bar.trackBar()->setValue(7);
        // Slider position 7 at one decimal means 0.7, and the edit shows it with one decimal.
        QCOMPARE(bar.value(), 0.7);
        QCOMPARE(bar.editor()->text(), QStringLiteral("0.7"));
        // Up adds one step of the last decimal, 0.1, and PageUp adds ten of them. So the value
        // goes from 0.7 to 0.8, then to 1.8.
        QTest::keyClick(bar.editor(), Qt::Key_Up);
        QCOMPARE(bar.value(), 0.8);
        QTest::keyClick(bar.editor(), Qt::Key_PageUp);
        QCOMPARE(bar.value(), 1.8);
        QCOMPARE(bar.trackBar()->value(), 18);
    }

    void setValueClampsAndSignalsOnlyChanges()
    {
        TComboTrackBar bar(360);
        QSignalSpy spy(&bar, &TComboTrackBar::valueChanged);
        // Only two changes are signalled: 270, then 1e9 clamped to 360. The repeated 270 emits
        // nothing, and neither does NaN, which leaves 360 standing.
        bar.setValue(270);
        bar.setValue(270);
        bar.setValue(1e9);
        bar.setValue(qQNaN());
        QCOMPARE(bar.value(), 360.0);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toDouble(), 270.0);
    }

    void trackBarDragsContinuously()
    {
        TComboTrackBar bar(100);
        QSignalSpy spy(&bar, &TComboTrackBar::valueChanged);
        // Each slider step signals at once, not only on release, so five moves give five signals.
        for (int v = 1; v <= 5; ++v)
            bar.trackBar()->setValue(v); // what a drag does, one position at a time
        QCOMPARE(spy.size(), 5);
        QCOMPARE(bar.value(), 5.0);
        QCOMPARE(bar.editor()->text(), QStringLiteral("5"));
    }

    void keysStepTheValue()
    {
        TComboTrackBar bar(50);
        bar.setValue(49);
        // The second Up would pass 50, so it stops at the maximum. PageDown then takes away 10 and
        // Down takes away 1, which leaves 39.
        QTest::keyClick(bar.editor(), Qt::Key_Up);
        QTest::keyClick(bar.editor(), Qt::Key_Up);
        QCOMPARE(bar.value(), 50.0);
        QTest::keyClick(bar.editor(), Qt::Key_PageDown);
        QTest::keyClick(bar.editor(), Qt::Key_Down);
        QCOMPARE(bar.value(), 39.0);
    }
};

QTEST_MAIN(TestComboTrackBar)
#include "tst_comboTrackBar.moc"
