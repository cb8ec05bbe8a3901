#include "shell/protecao.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/tela.h"

#include <QCoreApplication>
#include <QThread>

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

// An operation running: the boundary the user's action entered, with every boundary it
// runs in its own course. Where it runs: the event loop's level and the yields to the
// window system around it.
struct Operacao {
    int laco = 0;
    int cessoes = 0;
    QStringList feitos;      // what it stored
    QList<Marcacao> marcas;  // its steps and ways to the end, open now (the innermost last)
    // The last failure that left a mark, with the marks open when it did.
    std::exception_ptr falha;
    QList<Marcacao> marcasDaFalha;
    bool contada = false; // a failure of it has been shown
};
thread_local std::vector<Operacao> Operacoes;
// The yields to the window system running now.
thread_local int Cessoes = 0;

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

// Whether the operation `acima` ran from the event loop of `abaixo` (a window it shows),
// not from a yield of it.
bool Abriu(const Operacao& abaixo, const Operacao& acima) {
    return abaixo.laco < acima.laco && abaixo.cessoes == acima.cessoes;
}

// A boundary from its start to its end: an operation of its own where none runs here.
// An operation that ran from the event loop of the one below it (its window) gives
// that one what it did as it ends.
class Limite {
  public:
    Limite() : propria_(Atual() == nullptr) {
        if (propria_)
            Operacoes.push_back(Operacao{Laco_Atual(), Cessoes});
    }
    ~Limite() {
        if (!propria_)
            return;
        Operacao fim = std::move(Operacoes.back());
        Operacoes.pop_back();
        if (Operacoes.empty())
            return;
        Operacao& abaixo = Operacoes.back();
        if (!Abriu(abaixo, fim))
            return;
        Junta(abaixo.feitos, fim.feitos);
        abaixo.contada = abaixo.contada || fim.contada;
    }
    Limite(const Limite&) = delete;
    Limite& operator=(const Limite&) = delete;

  private:
    bool propria_;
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

void Registra_Feito(const QString& feito) {
    if (Operacao* o = Atual())
        Junta(o->feitos, {feito});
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
    Operacao* o = Atual();
    return !o || !std::exchange(o->contada, true);
}

bool Falha_Mostrada_No_Comando() {
    if (!Atual())
        return false;
    for (auto a = Operacoes.crbegin(); a != Operacoes.crend(); ++a) {
        if (a->contada)
            return true;
        if (std::next(a) == Operacoes.crend() || !Abriu(*std::next(a), *a))
            return false;
    }
    return false;
}

bool Avisa_Falha(const QString& texto, const QString& titulo) {
    if (!Falha_A_Mostrar())
        return false;
    // A failure while the box of another is up (the window behind it painted again,
    // a timer) is undone without a box of its own: the user reads the first.
    static bool mostrando = false;
    if (mostrando)
        return false;
    mostrando = true;
    TelaAtual().Caixa(texto, vbCritical, titulo);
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
        texto = Texto_Da_Falha(std::current_exception());
    }
    Desfaz_Operacao(nivel, texto);
    return false;
}

bool Executa_Sem_Falha(const std::function<void()>& passo) {
    const int antes = Desfeitas;
    return Executa_Operacao(passo) && Desfeitas == antes;
}
