#include "shell/protecao.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/tela.h"

#include <exception>
#include <new>
#include <vector>

int Nivel_Operacao() {
    return Banco_Dados.Aberto() ? Banco_Dados.NivelTransacao() : 0;
}

namespace {

// A boundary running: what its operation has done, the steps it has named (the
// innermost last) and the innermost step a failure left. A boundary that starts inside
// another (a button of a command's window, a window shown as a declaration opens) is
// part of that one's command: it also tells what the boundaries around it had done, and
// names the step they are at when it names none of its own.
struct Quadro {
    QStringList feitos;
    QStringList etapas;
    QString etapaQueFalhou;
    QStringList feitosDeFora;
    QString etapaDeFora;
};
thread_local std::vector<Quadro> Quadros;

// A boundary from its start to its end; what it did goes to the one around it.
class Limite {
  public:
    Limite() {
        Quadro q;
        if (!Quadros.empty()) {
            const Quadro& fora = Quadros.back();
            q.feitosDeFora = fora.feitosDeFora + fora.feitos;
            q.etapaDeFora = fora.etapas.isEmpty() ? fora.etapaDeFora : fora.etapas.last();
        }
        Quadros.push_back(std::move(q));
    }
    ~Limite() {
        Quadro fim = std::move(Quadros.back());
        Quadros.pop_back();
        if (Quadros.empty())
            return;
        for (const QString& f : std::as_const(fim.feitos))
            if (!Quadros.back().feitos.contains(f))
                Quadros.back().feitos << f;
    }
    Limite(const Limite&) = delete;
    Limite& operator=(const Limite&) = delete;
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

} // namespace

QString Texto_Da_Falha(const std::exception_ptr& falha) {
    return Diz_O_Feito(Texto_Bruto(falha));
}

void Registra_Feito(const QString& feito) {
    if (!Quadros.empty() && !Quadros.back().feitos.contains(feito))
        Quadros.back().feitos << feito;
}

bool Ha_Feito() {
    return !Quadros.empty() && !(Quadros.back().feitos.isEmpty() && Quadros.back().feitosDeFora.isEmpty());
}

Etapa::Etapa(const QString& passo) : quadro_(Quadros.size()), excecoes_(std::uncaught_exceptions()) {
    if (Quadros.empty())
        return;
    Quadros.back().etapas << passo;
    Quadros.back().etapaQueFalhou.clear();
}

Etapa::~Etapa() {
    if (quadro_ == 0 || quadro_ > Quadros.size() || Quadros[quadro_ - 1].etapas.isEmpty())
        return;
    Quadro& q = Quadros[quadro_ - 1];
    const QString passo = q.etapas.takeLast();
    // Unwound by a failure: the innermost step is the one that failed, kept for the box
    // its boundary or a caller composes; a step that ended well leaves nothing behind.
    if (std::uncaught_exceptions() > excecoes_) {
        if (q.etapaQueFalhou.isEmpty())
            q.etapaQueFalhou = passo;
    } else {
        q.etapaQueFalhou.clear();
    }
}

QString Diz_O_Feito(const QString& texto) {
    if (!Ha_Feito())
        return texto;
    Quadro& q = Quadros.back();
    QString etapa = std::exchange(q.etapaQueFalhou, QString());
    if (etapa.isEmpty())
        etapa = q.etapas.isEmpty() ? q.etapaDeFora : q.etapas.last();
    QStringList feitos;
    for (const QString& f : q.feitosDeFora + q.feitos)
        if (!feitos.contains(f))
            feitos << f;
    const QString motivo = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                               .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                               .section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty)
                               .trimmed();
    return Texto_Feito_Mas(feitos.join(QStringLiteral(". ")), etapa, motivo);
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
    // A failure while the box of another is up (the window behind it painted again,
    // a timer) is undone without a box of its own: the user reads the first.
    static bool mostrando = false;
    if (texto.isEmpty() || mostrando)
        return;
    mostrando = true;
    TelaAtual().Caixa(texto, vbCritical, Titulo_Aplicativo);
    mostrando = false;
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
