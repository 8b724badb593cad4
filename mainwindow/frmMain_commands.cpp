// Command words and their queue: a word chosen in a popup menu runs after the
// menu has closed, strictly one at a time and in order.
#include "frmMain.h"

namespace {

QString RecortarBlancos(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == u' ')
        ++first;
    while (last > first && s.at(last - 1) == u' ')
        --last;
    return s.mid(first, last - first);
}

} // namespace

void frmMain::Comando(const QString& Cmd, const QString& Pars)
{
    Q_UNUSED(Pars); // no command takes parameters; they travel with it all the same
    const QString word = Cmd.toLower();
    if (word == u"borrar")
        BorrarLapsor();
    else if (word == u"editar")
        EditarLapsor();
    else if (word == u"flotar")
        FlotarLapsor();
    else if (word == u"info")
        AcercaDe();
    else if (word == u"menucontexto")
        MostrarMenuContexto();
    else if (word == u"minimizar")
        Minimizar();
    else if (word == u"nuevo")
        AgregarLapsor();
    else if (word == u"sumar")
        SumarTiempo();
    else if (word == u"restar")
        RestarTiempo();
    else if (word == u"total")
        CalcularTotal();
}

void frmMain::ComandoEspera(const QString& Cmd, const QString& Pars)
{
    m_colaComandos.AddItem(RecortarBlancos(Cmd + u' ' + Pars));
    tmrComando.start();
}

void frmMain::tmrComando_Timer()
{
    // A command may open a modal dialog, under which this timer keeps firing:
    // the next command waits until the one in progress has returned.
    if (m_ejecutandoComando)
        return;
    if (m_colaComandos.ListCount() == 0) {
        tmrComando.stop();
        return;
    }
    const QString entry = m_colaComandos.List(0);
    const qsizetype blank = entry.indexOf(u' ');
    const QString word = blank < 0 ? entry : entry.left(blank);
    const QString pars = blank < 0 ? QString() : entry.mid(blank + 1);
    // Nothing to drain while the command runs; waking every millisecond under
    // a dialog would only cost power.
    tmrComando.stop();
    m_ejecutandoComando = true;
    Comando(word, pars);
    m_ejecutandoComando = false;
    if (m_colaComandos.ListCount() > 0)
        m_colaComandos.RemoveItem(0);
    if (!m_cerrando)
        tmrComando.start();
}

void frmMain::Barra_Command(const QString& Cmd)
{
    Comando(Cmd, QString());
}
