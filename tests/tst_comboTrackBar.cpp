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
        QTest::newRow("whole") << "12" << 12.0 << 1;
        QTest::newRow("fraction rounds") << "7.6" << 8.0 << 1;
        QTest::newRow("half to even") << "6.5" << 6.0 << 1;
        QTest::newRow("blanks") << " 9 " << 9.0 << 1;
        QTest::newRow("above maximum") << "999" << 50.0 << 1;
        QTest::newRow("exponent") << "1e3" << 50.0 << 1;
        QTest::newRow("negative") << "-3" << 0.0 << 1;
        QTest::newRow("same value") << "20" << 20.0 << 0;
        QTest::newRow("rounds to the same value") << "20.4" << 20.0 << 0;
        QTest::newRow("not a number") << "abc" << 20.0 << 0;
        QTest::newRow("empty") << "" << 20.0 << 0;
    }

    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(int, changes);
        TComboTrackBar bar(50);
        bar.setValue(20);
        QSignalSpy spy(&bar, &TComboTrackBar::valueChanged);
        bar.editor()->setText(typed);
        emit bar.editor()->editingFinished();
        QCOMPARE(bar.value(), value);
        QCOMPARE(spy.size(), changes);
        // Field and track bar always show the value that stands.
        QCOMPARE(bar.editor()->text(), QString::number(value));
        QCOMPARE(bar.trackBar()->value(), int(value));
    }

    void setValueClampsAndSignalsOnlyChanges()
    {
        TComboTrackBar bar(360);
        QSignalSpy spy(&bar, &TComboTrackBar::valueChanged);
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
