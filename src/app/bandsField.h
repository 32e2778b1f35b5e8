#pragma once

#include "valueCodecs.h"

#include <QWidget>

class QLabel;
class QToolButton;

// The Bands row: how many bands there are, and a button to edit them. The text is kept as it
// came until the user applies bands, which write it anew. changed() fires only for applied
// bands that differ from those shown; editRequested() asks the owner to open the editor.
class TBandsField : public QWidget
{
    Q_OBJECT

public:
    explicit TBandsField(QWidget *parent = nullptr);

    QString value() const { return m_text; }
    // Shows bands as a file holds them; reports no change.
    void setValue(const QString &text);
    // Takes bands as the user's edit.
    void apply(const QList<ScaleBand> &bands);
    QList<ScaleBand> bands() const { return parseBands(m_text); }

    QToolButton *editButton() const { return m_edit; }

signals:
    void changed();
    void editRequested();

private:
    void showCount();

    QString m_text;
    QLabel *m_count = nullptr;
    QToolButton *m_edit = nullptr;
};
