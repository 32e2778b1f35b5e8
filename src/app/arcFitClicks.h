#pragma once

#include <QList>
#include <QObject>
#include <QPointF>

class QPainter;
class QWidget;

// The clicks "Fit arc…" asks for on the dial's view: three on the old scale's arc, then one on
// its first and one on its last main mark. Escape, wherever the focus is, cancels them.
class TArcFitClicks : public QObject
{
    Q_OBJECT

public:
    static constexpr int ArcClicks = 3;
    static constexpr int Clicks = ArcClicks + 2;

    explicit TArcFitClicks(QWidget *view);

    void start();
    void cancel();
    bool active() const { return m_active; }
    // The clicks so far, in the view's units.
    const QList<QPointF> &clicks() const { return m_clicks; }
    // What to click next, for the status bar.
    QString prompt() const;
    // Marks where the clicks landed.
    void paint(QPainter &painter) const;

signals:
    void clicked();
    void finished(const QList<QPointF> &clicks);
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();

    QWidget *m_view;
    QList<QPointF> m_clicks;
    bool m_active = false;
};
