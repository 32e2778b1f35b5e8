/*
 * Gives the application the Fusion style and a dark palette built from six base colours, with
 * lighter and darker shades derived from them for bevels and shadows, set application-wide so
 * later windows and dialogs take it too.
 */
#include "darkStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void applyDarkStyle(QApplication &app)
{
    // Fusion draws its controls from the palette, so the colours set below show the same on every
    // platform.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QColor window(0x2f, 0x36, 0x3f);
    const QColor base(0x22, 0x27, 0x2e);
    const QColor button(0x3a, 0x43, 0x4e);
    const QColor text(0xe4, 0xe8, 0xec);
    const QColor dimText(0x8a, 0x93, 0x9c);
    const QColor highlight(0x4a, 0x8f, 0xd4);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dimText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Link, highlight.lighter(130));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    // Disabled widgets draw their text in the dim colour; only these three roles get a disabled
    // variant, and all other roles keep one colour for every state.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dimText);
    app.setPalette(p);
}
