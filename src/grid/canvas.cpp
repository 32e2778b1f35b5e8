/*
 * Holds the canvas's current stroke, font, fill and matrix. Most setters call a change hook
 * (strokeChanged, fontChanged or matrixChanged) only when the value really changes. Scenes nest by
 * depth, with sceneOpened and sceneClosed called only at the outermost begin and end.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

bool TCanvas::beginScene()
{
    // Only the outermost call opens a scene; nested calls just raise the depth.
    if (m_sceneDepth++ == 0)
        sceneOpened();
    return true;
}

void TCanvas::endScene()
{
    // An end without a matching begin is ignored, so the depth never drops below zero.
    if (m_sceneDepth == 0)
        return;
    if (--m_sceneDepth == 0)
        sceneClosed();
}

void TCanvas::setStrokeKind(TBrushKind kind)
{
    if (m_stroke.kind == kind)
        return;
    m_stroke.kind = kind;
    strokeChanged();
}

void TCanvas::setStrokeColor(TAlphaColor color)
{
    if (m_stroke.color == color)
        return;
    m_stroke.color = color;
    strokeChanged();
}

void TCanvas::setStrokeThickness(float thickness)
{
    // The negated comparison also maps NaN to zero.
    if (!(thickness > 0))
        thickness = 0;
    if (m_stroke.thickness == thickness)
        return;
    m_stroke.thickness = thickness;
    strokeChanged();
}

void TCanvas::setFontSize(float size)
{
    // NaN becomes the smallest size; other sizes are clamped from MinFontSize to MaxFontSize.
    size = std::isnan(size) ? MinFontSize : std::clamp(size, MinFontSize, MaxFontSize);
    if (m_font.size == size)
        return;
    m_font.size = size;
    fontChanged();
}

void TCanvas::setFontStyle(bool bold, bool italic)
{
    if (m_font.bold == bold && m_font.italic == italic)
        return;
    m_font.bold = bold;
    m_font.italic = italic;
    fontChanged();
}

void TCanvas::drawLogo(const TRectF &, const LogoImage &, bool, float) {}

void TCanvas::strokePolyline(const QList<TPointF> &points, bool closed, float opacity)
{
    for (qsizetype i = 1; i < points.size(); ++i)
        drawLine(points.at(i - 1), points.at(i), opacity);
    // The closing segment needs at least three points; with two it would repeat the only line.
    if (closed && points.size() > 2)
        drawLine(points.last(), points.first(), opacity);
}

void TCanvas::setClip(const QList<QList<TPointF>> &) {}

void TCanvas::setFontFamily(const QString &family)
{
    if (m_font.family == family)
        return;
    m_font.family = family;
    fontChanged();
}

void TCanvas::setFillColor(TAlphaColor color)
{
    // Stored without calling any change hook, unlike stroke and font.
    m_fillColor = color;
}

void TCanvas::multiplyMatrix(const TMatrix &m)
{
    // Composes m with the current matrix and notifies even when m changes nothing.
    m_matrix = m * m_matrix;
    matrixChanged();
}

void TCanvas::setMatrix(const TMatrix &m)
{
    if (m_matrix == m)
        return;
    m_matrix = m;
    matrixChanged();
}
