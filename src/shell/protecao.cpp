#include "shell/protecao.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/tela.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

int Nivel_Operacao() {
    return Banco_Dados.Aberto() ? Banco_Dados.NivelTransacao() : 0;
}

namespace {

using protecao_detalhe::Marca;

struct Marcacao {
    Marca tipo;
    QString texto;
    bool alcancado = false; // of a way to the end: the end reached
};

// A declaration a command over several has to do, and whether it is settled (done, or
// let go by the user).
struct Pendencia {
    QString nome;
    Restante restante;
    bool resolvida = false;
};

// Puts the state of each declaration in `mais` over the one in `lista`: the later word
// about a declaration holds.
void Junta(QList<Pendencia>& lista, const QList<Pendencia>& mais) {
    for (const Pendencia& p : mais) {
        auto it = std::find_if(lista.begin(), lista.end(), [&p](const Pendencia& q) { return q.nome == p.nome; });
        if (it == lista.end()) {
            lista.append(p);
            continue;
        }
        it->resolvida = p.resolvida;
        if (!p.restante.um.isEmpty())
            it->restante = p.restante;
    }
}

// An operation running: the boundary the user's action entered, with every boundary it
// runs in its own course. Where it runs: the event loop's level and the yields to the
// window system around it.
struct Operacao {
    int laco = 0;
    int cessoes = 0;
    QStringList feitos;          // what it stored
    QList<Pendencia> pendencias; // the declarations it named to do, and those it settled
    QList<Marcacao> marcas;      // its steps and ways to the end, open now (the innermost last)
    // The last failure that left a mark, with the marks open when it did.
    std::exception_ptr falha;
    QList<Marcacao> marcasDaFalha;
    QString caixa; // the text of its last box of a failure
};
thread_local std::vector<Operacao> Operacoes;
// The yields to the window system running now.
thread_local int Cessoes = 0;
// The failures told on their way up to the boundary that ends them, while it runs (the
// innermost boundary's last): the same failure is not told again.
thread_local std::vector<std::exception_ptr> Ditas;

int Laco_Atual() {
    return QThread::currentThread()->loopLevel();
}

// The operation the code running now belongs to: the innermost one, when it runs where
// that one runs; none when the code runs from an event loop or a yield inside it.
Operacao* Atual() {
    if (Operacoes.empty())
        return nullptr;
    Operacao& o = Operacoes.back();
    return o.laco == Laco_Atual() && o.cessoes == Cessoes ? &o : nullptr;
}

void Junta(QStringList& feitos, const QStringList& mais) {
    for (const QString& f : mais)
        if (!feitos.contains(f))
            feitos << f;
}

bool Dita(const std::exception_ptr& falha) {
    return falha && std::find(Ditas.begin(), Ditas.end(), falha) != Ditas.end();
}

// A boundary from its start to its end: an operation of its own where none runs here.
// An operation that ran inside the one below it (from the event loop of its window or of
// a box, or while it yielded) gives that one what it did and what it left to do as it
// ends. The failures told inside it end with it: none crosses a boundary.
class Limite {
  public:
    Limite() : propria_(Atual() == nullptr), ditas_(Ditas.size()) {
        if (propria_)
            Operacoes.push_back(Operacao{Laco_Atual(), Cessoes});
    }
    ~Limite() {
        Ditas.resize(ditas_);
        if (!propria_)
            return;
        Operacao fim = std::move(Operacoes.back());
        Operacoes.pop_back();
        if (Operacoes.empty())
            return;
        Operacao& abaixo = Operacoes.back();
        Junta(abaixo.feitos, fim.feitos);
        Junta(abaixo.pendencias, fim.pendencias);
    }
    Limite(const Limite&) = delete;
    Limite& operator=(const Limite&) = delete;

  private:
    bool propria_;
    size_t ditas_;
};

QString Texto_Bruto(const std::exception_ptr& falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const db::Erro& e) {
        return db::ErroDeArmazenamento(e.Number())
                   ? Texto_Erro_Banco(e)
                   : Texto_Erro_Banco(e) + QStringLiteral(" - ") + QString::number(e.Number());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Não há memória suficiente para continuar a operação.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Falha de origem desconhecida.");
    }
}

// What remains of the command the code running belongs to: the declarations named to do
// and not settled, over every operation of its course, in the boxes' words.
QString Restante_Do_Comando() {
    QList<Pendencia> todas;
    for (const Operacao& o : Operacoes)
        Junta(todas, o.pendencias);
    // The names of each wording together, in the order they were named.
    QList<std::pair<Restante, QStringList>> grupos;
    for (const Pendencia& p : std::as_const(todas)) {
        if (p.resolvida)
            continue;
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&p](const auto& x) { return x.first.um == p.restante.um; });
        if (g == grupos.end())
            grupos.append({p.restante, {p.nome}});
        else
            g->second << p.nome;
    }
    QStringList partes;
    for (const auto& [restante, nomes] : std::as_const(grupos)) {
        if (nomes.size() == 1) {
            partes << restante.um.arg(nomes.first());
            continue;
        }
        partes << restante.varios.arg(QStringList(nomes.mid(0, nomes.size() - 1)).join(QStringLiteral(", ")) +
                                      QStringLiteral(" e ") + nomes.last());
    }
    return partes.join(QStringLiteral("; "));
}

// The box's words for a failure (falha, when it is known) after the work of the
// operation running.
QString Compoe(const QString& texto, const std::exception_ptr& falha) {
    const Operacao* o = Atual();
    if (!o || o->feitos.isEmpty())
        return texto;
    const QList<Marcacao>& marcas = falha && o->falha == falha ? o->marcasDaFalha : o->marcas;
    QString etapa, falta;
    for (auto m = marcas.crbegin(); m != marcas.crend(); ++m) {
        if (m->tipo == Marca::Etapa && etapa.isEmpty())
            etapa = m->texto;
        if (m->tipo == Marca::Rumo && !m->alcancado && falta.isEmpty())
            falta = m->texto;
    }
    // The declarations still to do come first: the way to the end names the command.
    if (const QString restante = Restante_Do_Comando(); !restante.isEmpty())
        falta = falta.isEmpty() ? restante : restante + QStringLiteral("; ") + falta;
    const QString motivo = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                               .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                               .section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty)
                               .trimmed();
    return Texto_Feito_Mas(o->feitos.join(QStringLiteral(". ")), etapa, motivo, falta);
}

} // namespace

QString Texto_Da_Falha(const std::exception_ptr& falha) {
    return Compoe(Texto_Bruto(falha), falha);
}

void Registra_Feito(const QString& feito, const QString& nome) {
    Operacao* o = Atual();
    if (!o)
        return;
    Junta(o->feitos, {feito});
    if (!nome.isEmpty())
        Junta(o->pendencias, {Pendencia{nome, {}, true}});
}

void A_Fazer(const QString& nome, const Restante& restante) {
    if (Operacao* o = Atual(); o && !nome.isEmpty())
        Junta(o->pendencias, {Pendencia{nome, restante, false}});
}

void Dispensa(const QString& nome) {
    if (Operacao* o = Atual(); o && !nome.isEmpty())
        Junta(o->pendencias, {Pendencia{nome, {}, true}});
}

bool Ha_Feito() {
    const Operacao* o = Atual();
    return o && !o->feitos.isEmpty();
}

namespace protecao_detalhe {

Marcado::Marcado(Marca tipo, const QString& texto) : operacao_(0) {
    if (Operacao* o = Atual()) {
        o->marcas.append({tipo, texto});
        operacao_ = Operacoes.size();
    }
}

Marcado::~Marcado() {
    if (operacao_ > 0 && operacao_ <= Operacoes.size() && !Operacoes[operacao_ - 1].marcas.isEmpty())
        Operacoes[operacao_ - 1].marcas.removeLast();
}

void Anota_Falha() {
    Operacao* o = Atual();
    const std::exception_ptr falha = std::current_exception();
    if (!o || !falha || o->falha == falha)
        return;
    o->falha = falha;
    o->marcasDaFalha = o->marcas;
}

} // namespace protecao_detalhe

void Fim_Alcancado() {
    Operacao* o = Atual();
    if (!o)
        return;
    for (auto m = o->marcas.rbegin(); m != o->marcas.rend(); ++m)
        if (m->tipo == Marca::Rumo && !m->alcancado) {
            m->alcancado = true;
            return;
        }
}

QString Diz_O_Feito(const QString& texto) {
    return Compoe(texto, std::current_exception());
}

bool Falha_A_Mostrar() {
    const std::exception_ptr falha = std::current_exception();
    if (!falha)
        return true;
    if (Dita(falha))
        return false;
    Ditas.push_back(falha);
    return true;
}

bool Avisa_Falha(const QString& texto, const QString& titulo) {
    if (!Falha_A_Mostrar())
        return false;
    // The same words again in one operation (a step tried again on a disk that stays
    // failing) tell nothing new: the user has just read them.
    if (Operacao* o = Atual()) {
        if (o->caixa == texto)
            return true;
        o->caixa = texto;
    }
    // A failure while the box of another is up (a timer, the window behind it painted
    // again) is told after it, and a text the user is reading, or is to read, once.
    thread_local bool mostrando = false;
    thread_local QString naTela;
    thread_local QList<std::pair<QString, QString>> seguintes;
    if (mostrando) {
        if (texto != naTela && !seguintes.contains({texto, titulo}))
            seguintes.append({texto, titulo});
        return true;
    }
    mostrando = true;
    for (std::pair<QString, QString> caixa{texto, titulo};; caixa = seguintes.takeFirst()) {
        naTela = caixa.first;
        TelaAtual().Caixa(caixa.first, vbCritical, caixa.second);
        if (seguintes.isEmpty())
            break;
    }
    naTela.clear();
    mostrando = false;
    return true;
}

void Cede_Eventos(bool comEntradasDoUsuario) {
    struct Cessao {
        Cessao() { ++Cessoes; }
        ~Cessao() { --Cessoes; }
    } cessao;
    QCoreApplication::processEvents(comEntradasDoUsuario ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
}

namespace {
// The operations a failure has ended so far.
int Desfeitas = 0;
} // namespace

void Desfaz_Operacao(int nivel, const QString& texto) {
    ++Desfeitas;
    try {
        while (Banco_Dados.Aberto() && Banco_Dados.NivelTransacao() > nivel)
            Banco_Dados.Rollback();
    } catch (const db::Erro&) {
        // A rollback that fails leaves the transaction discarded: nothing of it stays.
    }
    TelaAtual().Ampulheta(false);
    if (!texto.isEmpty())
        Avisa_Falha(texto, Titulo_Aplicativo);
}

bool Executa_Operacao(const std::function<void()>& operacao) {
    // A guard inside another (a window's button while an outer operation runs) undoes
    // only what began inside it.
    const int nivel = Nivel_Operacao();
    const Limite limite;
    QString texto;
    try {
        operacao();
        return true;
    } catch (...) {
        // A failure shown on its way here was told: it is undone without a box.
        if (!Dita(std::current_exception()))
            texto = Texto_Da_Falha(std::current_exception());
    }
    Desfaz_Operacao(nivel, texto);
    return false;
}

bool Executa_Sem_Falha(const std::function<void()>& passo) {
    const int antes = Desfeitas;
    return Executa_Operacao(passo) && Desfeitas == antes;
}
