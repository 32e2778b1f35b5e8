// The editors of the face's texts and logos: every change one step of the design's history,
// the dial following it while the editor is open.

#include "comboTrackBar.h"
#include "dialDocument.h"
#include "dialogWatch.h"
#include "dialScene.h"
#include "faceLogo.h"
#include "fileHelpers.h"
#include "imageField.h"
#include "isolatedSettings.h"
#include "itemsDialog.h"
#include "main.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "textField.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <QUndoStack>

namespace {

// Looks up a text item's parameter by Latin-1 name and dereferences the result, so the name must
// exist.
const DialParameter &textParameter(const char *name)
{
    return *findDialParameter(ItemType::Text, QString::fromLatin1(name));
}

// A 10 × 10 grey square as SVG, written to disk as the logo file the tests load.
const QByteArray Square = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                          "<rect width=\"10\" height=\"10\" fill=\"#808080\"/></svg>";

} // namespace

// Each slot builds its own window and document, so undo stacks and designs do not carry over from
// one slot to the next.
class TestItemsDialog : public QObject
{
    Q_OBJECT

    IsolatedSettings settings;

private slots:
    void textsAddedEditedMovedAndRemoved()
    {
        TFormMain w;
        TDialDocument *doc = w.document();
        QUndoStack *undo = doc->undoStack();
        TItemsDialog dialog(doc, ItemType::Text, &w);
        auto *add = dialog.findChild<QPushButton *>(QStringLiteral("addItem"));
        auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("removeItem"));
        auto *up = dialog.findChild<QPushButton *>(QStringLiteral("moveItemUp"));
        // With no text yet there is nothing to remove or edit, so these controls start disabled.
        QVERIFY(!remove->isEnabled() && !dialog.field(textParameter("edText"))->isEnabled());

        // The count is taken before the add, so the comparison below shows that the add itself
        // asked for a repaint.
        const int repaints = w.paintBox()->repaintRequests();
        add->click();
        QCOMPARE(undo->undoText(), QStringLiteral("Add text"));
        QCOMPARE(doc->design().texts.size(), size_t(1));
        QCOMPARE(w.scene().texts().size(), size_t(1)); // the dial follows at once
        QVERIFY(w.paintBox()->repaintRequests() > repaints);

        // The selected text's fields edit it: one step each.
        auto *text = qobject_cast<TTextField *>(dialog.field(textParameter("edText")));
        text->setText(QStringLiteral("km/h"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(doc->design().texts.front().text, QStringLiteral("km/h"));
        // Column 0 of the item table shows the text, updated once Return commits the edit.
        QCOMPARE(dialog.table()->item(0, 0)->text(), QStringLiteral("km/h"));
        auto *path = qobject_cast<QComboBox *>(dialog.field(textParameter("cbTextPath")));
        QVERIFY(dialog.field(textParameter("edTextTurn"))->isEnabled());
        path->setCurrentIndex(1);
        QCOMPARE(doc->design().texts.front().path, 1);
        // Path index 1 disables the turn field and enables the spacing field.
        QVERIFY(!dialog.field(textParameter("edTextTurn"))->isEnabled());
        QVERIFY(dialog.field(textParameter("edTextSpacing"))->isEnabled());

        add->click();
        // The newly added text becomes the current row.
        QCOMPARE(dialog.currentItem(), 1);
        up->click();
        QCOMPARE(undo->undoText(), QStringLiteral("Move text"));
        QCOMPARE(dialog.currentItem(), 0);
        // Moving the second text up leaves "km/h" at index 1.
        QCOMPARE(doc->design().texts.at(1).text, QStringLiteral("km/h"));
        remove->click();
        QCOMPARE(undo->undoText(), QStringLiteral("Remove text"));
        QCOMPARE(doc->design().texts.size(), size_t(1));
        // Six steps: add, text, path, add, move and remove.
        QCOMPARE(undo->count(), 6);

        // Undone, the editor shows the design as it was.
        undo->undo();
        undo->undo();
        // Two undos reverse the remove and the move, restoring two rows with "km/h" first again.
        QCOMPARE(dialog.table()->rowCount(), 2);
        QCOMPARE(dialog.table()->item(0, 0)->text(), QStringLiteral("km/h"));
        while (undo->canUndo())
            undo->undo();
        // Undoing every step leaves the table empty and the design without texts.
        QCOMPARE(dialog.table()->rowCount(), 0);
        QVERIFY(doc->design().texts.empty());
    }

    void aLogoFromAFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("mark.svg"));
        writeFileBytes(file, Square);
        TFormMain w;
        TDialDocument *doc = w.document();
        TItemsDialog dialog(doc, ItemType::Logo, &w);
        dialog.findChild<QPushButton *>(QStringLiteral("addItem"))->click();
        QCOMPARE(doc->undoStack()->undoText(), QStringLiteral("Add logo"));
        // Until an image is chosen a grey box stands there, and the status bar says why.
        QVERIFY(w.scene().logoWarning().contains(QLatin1String("no image chosen")));
        auto *image = dialog.findChild<TImageField *>(QStringLiteral("edLogoData"));
        QString error;
        QVERIFY2(image->takeFile(file, &error), qPrintable(error));
        // Taking the file adds exactly one step after the add.
        QCOMPARE(doc->undoStack()->count(), 2);
        QCOMPARE(doc->design().logos.front().data, logoData(Square));
        QVERIFY(w.scene().logos().front().image->valid());
        // The table row names the logo and its image kind.
        QVERIFY(dialog.table()->item(0, 0)->text().startsWith(QLatin1String("Logo 1: SVG")));
        // A file that is no image changes nothing and says why, naming it.
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        writeFileBytes(notes, "notes");
        QVERIFY(!image->takeFile(notes, &error));
        QVERIFY(error.contains(notes));
        // The rejected file added no step; the count is still 2.
        QCOMPARE(doc->undoStack()->count(), 2);
    }

    // The panel's row opens the editor over the window.
    void panelOpensTheEditor()
    {
        TFormMain w;
        bool seen = false;
        // The first callback gets the dialog once it is open; the second opens it by clicking the
        // panel's texts button.
        whileDialogOpen<TItemsDialog>(
            w, "TextsDialog",
            [&](TItemsDialog *dialog) {
                seen = true;
                dialog->findChild<QPushButton *>(QStringLiteral("addItem"))->click();
                dialog->accept();
            },
            [&] {
                w.parameterPanel()
                    ->findChild<QToolButton *>(QStringLiteral("btnEditTexts"))
                    ->click();
            });
        QVERIFY(seen);
        QCOMPARE(w.document()->design().texts.size(), size_t(1));
        const auto counts = w.parameterPanel()->findChildren<QLabel *>();
        // After the dialog is accepted, some label on the panel reads "1 text".
        QVERIFY(std::any_of(counts.begin(), counts.end(),
                            [](const QLabel *l) { return l->text() == QLatin1String("1 text"); }));
    }
};

QTEST_MAIN(TestItemsDialog)
#include "tst_itemsDialog.moc"
