// SPDX-License-Identifier: GPL-3.0-or-later
// Another program putting its own version of the document in place, as a
// synced folder does: written beside it, then renamed over it. Used by the
// children of the kill tests; any failure ends the child at once.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

class OtroPrograma {
public:
    explicit OtroPrograma(const QString& ruta) : m_ruta(ruta) {}

    // A new version of its own (numbered), or, under the question, the same
    // version with another time.
    void Reemplazar(bool bajoPregunta)
    {
        const QString tmp = m_ruta + QStringLiteral(".otro");
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        if (!bajoPregunta)
            ++m_version;
        f.write(QByteArray(bajoPregunta ? "1\r\n0:00:02 Suya " : "1\r\n0:00:01 Suya ") +
                QByteArray::number(m_version) + "\r\n");
        f.close();
        if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(m_ruta).constData()))
            std::abort();
    }

private:
    QString m_ruta;
    int m_version = 0;
};
