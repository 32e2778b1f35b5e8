#include "dialDocument.h"
#include "dialPresets.h"
#include "projectFile.h"
#include "scaleLaw.h"

#include <QSignalSpy>
#include <QtTest>
#include <QUndoStack>

namespace {

// Ring 1's value of `name`.
DialKey key(const char *name, int ring = 0)
{
    return {findDialParameter(QString::fromLatin1(name)), ring};
}

} // namespace

class TestDialDocument : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheDefaultDesign()
    {
        TDialDocument doc;
        QCOMPARE(doc.design(), defaultDialPreset().design);
        QCOMPARE(doc.state().labelFont, QStringLiteral("Arial")); // the model's own font
        QVERIFY(!doc.isModified());
        QVERIFY(doc.filePath().isEmpty());
        QCOMPARE(doc.undoStack()->count(), 0);
    }

    // Every kind of change is one step; undo and redo walk them back and forth exactly.
    void undoAndRedoWalkEveryStep()
    {
        TDialDocument doc;
        QList<DesignState> states{doc.state()};
        doc.editValue(key("edGridCount"), 20.0);
        states << doc.state();
        doc.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        states << doc.state();
        doc.applyPreset(*findDialPreset(QStringLiteral("Grid 360")));
        states << doc.state();
        doc.load({QStringLiteral("edDividersCount=9")}, QStringLiteral("x.kvorn"));
        states << doc.state();
        QCOMPARE(doc.undoStack()->count(), 4);
        QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Load x.kvorn"));

        for (int i = states.size() - 2; i >= 0; --i) {
            doc.undoStack()->undo();
            QCOMPARE(doc.state(), states.at(i));
        }
        // The empty font box of "Grid 360" kept "Impact"; undone back to the start, the
        // labels are drawn in the font they had then.
        QCOMPARE(doc.state().labelFont, QStringLiteral("Arial"));
        for (int i = 1; i < states.size(); ++i) {
            doc.undoStack()->redo();
            QCOMPARE(doc.state(), states.at(i));
        }
        QCOMPARE(doc.state().labelFont, QStringLiteral("Impact"));
    }

    // The calibration table, the laws' own values and the pointer are steps like any other;
    // the preview slider dragged is one.
    void calibratedValuesAreSteps()
    {
        TDialDocument doc;
        QList<DesignState> states{doc.state()};
        doc.editValue(key("cbMapping"), int(ScaleLaw::Table));
        states << doc.state();
        doc.editValue(key("edTable"), QStringLiteral("0:0,10:0.4,20:1"));
        states << doc.state();
        doc.editValue(key("cbPointerShape"), 2);
        states << doc.state();
        for (double v : {2.5, 7.5, 12.5})
            doc.editValue(key("edPointerValue"), v);
        states << doc.state();
        QCOMPARE(doc.undoStack()->count(), 4);
        QCOMPARE(doc.design().pointerValue, 12.5);
        for (int i = states.size() - 2; i >= 0; --i) {
            doc.undoStack()->undo();
            QCOMPARE(doc.state(), states.at(i));
        }
    }

    // A slider dragged or an arrow key held is one step; a pause or another control starts
    // the next one, and a drag back to the start leaves nothing to undo.
    void runsOfOneControlMerge()
    {
        TDialDocument doc;
        const DialDesign start = doc.design();
        for (double v : {14, 15, 16, 17, 18})
            doc.editValue(key("edGridCount"), v);
        QCOMPARE(doc.undoStack()->count(), 1);
        doc.editValue(key("edLabelRadius"), 50.0);
        QCOMPARE(doc.undoStack()->count(), 2);
        doc.undoStack()->undo();
        doc.undoStack()->undo();
        QCOMPARE(doc.design(), start);

        doc.undoStack()->clear();
        doc.editValue(key("edGridCount"), 30.0);
        doc.editValue(key("edGridCount"), 13.0);
        QCOMPARE(doc.undoStack()->count(), 0);
        QCOMPARE(doc.design(), start);
    }

    void pauseEndsARun()
    {
        TDialDocument doc;
        doc.editValue(key("edGridCount"), 20.0);
        QTest::qWait(TDialDocument::MergePauseMs + 100);
        doc.editValue(key("edGridCount"), 21.0);
        QCOMPARE(doc.undoStack()->count(), 2);
    }

    // Modified means: different from what was last saved or loaded.
    void modifiedFollowsTheSavedDesign()
    {
        TDialDocument doc;
        QSignalSpy modified(&doc, &TDialDocument::modifiedChanged);
        // The preset the window starts with changes nothing.
        doc.applyPreset(defaultDialPreset());
        QVERIFY(!doc.isModified());
        doc.applyPreset(*findDialPreset(QStringLiteral("Clock - 01")));
        QVERIFY(doc.isModified());
        doc.undoStack()->undo();
        QVERIFY(!doc.isModified());
        doc.undoStack()->redo();
        doc.markSaved(QStringLiteral("clock.kvorn"));
        QVERIFY(!doc.isModified());
        QCOMPARE(doc.filePath(), QStringLiteral("clock.kvorn"));
        doc.undoStack()->undo(); // back before the save: differs from the file
        QVERIFY(doc.isModified());
        QCOMPARE(modified.size(), 5);

        doc.load(projectLines(findDialPreset(QStringLiteral("Grid 360"))->design),
                 QStringLiteral("grid.kvorn"));
        QVERIFY(!doc.isModified());
        QCOMPARE(doc.filePath(), QStringLiteral("grid.kvorn"));
        doc.undoStack()->undo();
        QVERIFY(doc.isModified());
    }

    // Rings are added and removed as steps of their own; an edit of another ring is a run of
    // its own, and a key naming a ring the design lacks changes nothing.
    void itemsAddedAndRemoved()
    {
        TDialDocument doc;
        QVERIFY(doc.addItem(ItemType::Ring, 0));
        QCOMPARE(ringCount(doc.design()), 2);
        QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Add ring"));
        doc.editValue(key("edGridCount", 1), 9.0);
        doc.editValue(key("edGridCount", 0), 9.0);
        QCOMPARE(doc.undoStack()->count(), 3);
        QCOMPARE(doc.design().rings[1].gridCount, 9.0);
        doc.editValue(key("edGridCount", 3), 5.0);
        QCOMPARE(doc.undoStack()->count(), 3);
        QVERIFY(doc.removeItem(ItemType::Ring, 0));
        QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Remove ring"));
        QVERIFY(!doc.removeItem(ItemType::Ring, 0));
        QCOMPARE(doc.undoStack()->count(), 4);
        doc.undoStack()->undo();
        doc.undoStack()->undo();
        doc.undoStack()->undo();
        QCOMPARE(ringCount(doc.design()), 2);
        QCOMPARE(doc.design().rings[1].gridCount, 13.0);
    }

    void resetStartsAfresh()
    {
        TDialDocument doc;
        doc.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        doc.markSaved(QStringLiteral("clock.kvorn"));
        QSignalSpy path(&doc, &TDialDocument::filePathChanged);
        doc.reset(defaultDialPreset().design);
        QCOMPARE(doc.state(), TDialDocument().state());
        QVERIFY(doc.filePath().isEmpty());
        QCOMPARE(path.size(), 1);
        QVERIFY(!doc.isModified());
        QCOMPARE(doc.undoStack()->count(), 0);
    }
};

QTEST_MAIN(TestDialDocument)
#include "tst_dialDocument.moc"
