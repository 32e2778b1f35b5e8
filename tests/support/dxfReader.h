#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// DXF files read back by an independent reader: ezdxf (Debian's python3-ezdxf), through the
// script dxfDump.py beside this file, which prints what it read as JSON.

// A Python 3 that has ezdxf: the one on the path, else Debian's own, which the package serves.
// Empty when there is none; callers QSKIP then.
inline QString dxfReaderPython()
{
    static const QString python = [] {
        QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3"))};
        candidates << QStandardPaths::findExecutable(QStringLiteral("python3"),
                                                     {QStringLiteral("/usr/bin")});
        for (const QString &candidate : candidates) {
            if (candidate.isEmpty())
                continue;
            QProcess p;
            p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
            if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit
                && p.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return python;
}

// What ezdxf reads in `path`: "version", "units", "extents" ([min, max] of the header),
// "layers" (name: colour number) and
// "entities" (type, layer, points, closed, bulges, centre, radius, angles). Empty, with
// *error set, when the file does not read.
inline QJsonObject readDxf(const QString &path, QString *error)
{
    QProcess p;
    p.start(dxfReaderPython(), {QStringLiteral(QUORVEL_DXF_DUMP), path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(p.readAllStandardOutput(), &parse);
    if (parse.error != QJsonParseError::NoError)
        *error = parse.errorString();
    return json.object();
}
