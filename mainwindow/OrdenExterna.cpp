// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/OrdenExterna.h"

#include "core/mCmdLine.h"
#include "mainwindow/Comandos.h"

namespace {

// Turns a command given from outside, on the command line or by a call on the session bus, into an
// OrdenExterna or an error text in Spanish. A command-line value is split into word and name and
// then goes through LeerOrden, the same check ActivateAction uses, so both routes accept the same
// words. Whether the named timer exists is a separate, later question, since it needs the
// document's list of names.
const QString kSwitch = QStringLiteral("ORDEN");

QString Error(const QString& texto)
{
    return QStringLiteral("lapsor: ") + texto + u'\n';
}

QString ListaDePalabras()
{
    return PalabrasDeOrden().join(QStringLiteral(", "));
}

} // namespace

QStringList PalabrasDeOrden()
{
    QStringList palabras;
    for (const Palabra& p : kPalabras)
        palabras.append(p.Texto.toString());
    return palabras;
}

// An absent name and an empty one differ: nullopt means none was given, while an empty text is
// refused. The word is checked first, as the later messages quote its spelling from kAcciones.
LecturaOrden LeerOrden(const QString& palabra, const std::optional<QString>& nombre)
{
    if (palabra.isEmpty())
        return {std::nullopt, Error(QStringLiteral("falta la orden tras «-orden:». Las órdenes "
                                                   "son: %1.")
                                        .arg(ListaDePalabras()))};
    const std::optional<Accion> accion = AccionDePalabra(palabra);
    if (!accion)
        return {std::nullopt,
                Error(QStringLiteral("«%1» no es una orden de Lapsor. Las órdenes son: %2.")
                          .arg(palabra, ListaDePalabras()))};
    const QString escrita = PalabraDe(*accion);
    if (nombre && *accion != Accion::IniciarParar)
        return {std::nullopt,
                Error(QStringLiteral("la orden «%1» no lleva nombre de lapsor; solo «%2» lo "
                                     "lleva.")
                          .arg(escrita, PalabraDe(Accion::IniciarParar)))};
    if (nombre && nombre->isEmpty())
        return {std::nullopt,
                Error(QStringLiteral("falta el nombre del lapsor tras «%1:».").arg(escrita))};
    return {OrdenExterna{*accion, escrita, nombre}, {}};
}

LecturaOrden LeerValorDeOrden(const QString& valor)
{
    // Only the first colon separates, so a name may contain others: «IniciarParar:a:b» gives the
    // name «a:b», and «IniciarParar:» gives an empty one.
    const qsizetype dosPuntos = valor.indexOf(u':');
    if (dosPuntos < 0)
        return LeerOrden(valor, std::nullopt);
    return LeerOrden(valor.left(dosPuntos), valor.mid(dosPuntos + 1));
}

LecturaOrden OrdenDeLineaDeOrdenes()
{
    int veces = 0;
    QString valor;
    for (int i = 1; i <= SwitchCount(); ++i) {
        if (SwitchNames(i) != kSwitch)
            continue;
        if (++veces == 1)
            valor = SwitchValues(i);
    }
    // Without the switch both Orden and Error stay empty, so a missing Orden alone does not mean
    // failure.
    if (veces == 0)
        return {};
    if (veces > 1)
        return {std::nullopt,
                Error(QStringLiteral("solo se puede dar una orden cada vez, y «-orden:» aparece "
                                     "%1 veces.")
                          .arg(veces))};
    return LeerValorDeOrden(valor);
}

// Gives -2 when the command names no timer, -1 when the name is not in the list, otherwise the
// index from 0 of the first exact, case-sensitive match.
int FilaDeLaOrden(const OrdenExterna& orden, const QStringList& nombres)
{
    if (!orden.Nombre)
        return -2;
    return int(nombres.indexOf(*orden.Nombre));
}

QString ErrorDeNombre(const OrdenExterna& orden, const QString& documento)
{
    const QString nombre = orden.Nombre.value_or(QString());
    if (documento.isEmpty())
        return Error(QStringLiteral("no hay ningún lapsor llamado «%1».").arg(nombre));
    // Both texts go in one arg call, so a «%2» inside the document's path is not replaced.
    return Error(QStringLiteral("el documento «%1» no tiene ningún lapsor llamado «%2».")
                     .arg(documento, nombre));
}

// ActivateAction activates the window only when this is true.
bool TraeLaVentana(const OrdenExterna& orden)
{
    switch (orden.Hace) {
    case Accion::IniciarParar:
    case Accion::Reiniciar:
    case Accion::Minimizar:
        return false;
    default:
        return true;
    }
}
