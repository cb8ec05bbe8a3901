#include "import/importacao.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "declaration/criacao.h"
#include "import/arquivo_importacao.h"
#include "import/leitores.h"
#include "import/leitura.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/recb_rotinas.h"

#include <QFileInfo>

namespace importacao {

namespace {

void Barra(const Progresso& p, int valor) {
    if (p.barra)
        p.barra(valor);
}

void Atualiza_Pic(const Progresso& p) {
    if (p.Atualiza_Pic)
        p.Atualiza_Pic();
}

// Skips the record at the reading position with an issue on its own line.
void Pula(Execucao& exec, const QString& codigo) {
    const QString tipo = exec.TipoRegistro;
    const qint64 linha = exec.SeqRegistro + 1;
    LerDummy(exec);
    if (!codigo.isEmpty())
        exec.grava_erro(NivelErro, linha, tipo, 1, codigo);
}

// The sheet number of an "R" type with two digits, or -1.
int Numero_Ficha(const QString& tipo) {
    if (!tipo.startsWith(QLatin1Char('R')) || ClassificaCaracteres(tipo.mid(1, 2)) != 1)
        return -1;
    return tipo.mid(1, 2).toInt();
}

bool Um_De(const QString& tipo, std::initializer_list<int> numeros) {
    return std::find(numeros.begin(), numeros.end(), Numero_Ficha(tipo)) != numeros.end();
}

bool Entre(const QString& tipo, int de, int ate) {
    const int n = Numero_Ficha(tipo);
    return n >= de && n <= ate;
}

bool Tipo_Mal_Formado(const QString& tipo) {
    const QString t = tipo.trimmed();
    return t.size() != 3 || (t[0] != QLatin1Char('R') && t[0] != QLatin1Char('T')) ||
           ClassificaCaracteres(t.mid(1, 2)) != 1;
}

enum class Fim { Leitura, Parada };

struct Estado {
    bool headerLido = false;
    bool r01Lido = false;
};

// Hands the record at the reading position to its reader. False when the run must
// end at once (a refused header or R01).
bool Despacha(Execucao& exec, Estado& e, const Progresso& progresso) {
    const QString tipo = exec.TipoRegistro;
    if (tipo == QLatin1String("VOR")) {
        if (e.headerLido) {
            Pula(exec, QString());
            exec.grava_erro(NivelErro, exec.SeqRegistro, QStringLiteral("VORN2009V21"), 1,
                            QStringLiteral("900015"));
            return true;
        }
        LerHeader(exec);
        if (exec.ErroHeaderR01)
            return false;
        e.headerLido = true;
        return true;
    }
    if (tipo == QLatin1String("R01")) {
        if (e.r01Lido) {
            Pula(exec, QStringLiteral("900015"));
            return true;
        }
        LerR01(exec);
        if (exec.ErroHeaderR01) {
            Mensagem(QStringLiteral("900006"), vbCritical);
            return false;
        }
        if (!exec.LeituraValida)
            return false;
        if (exec.PosArquivo < Execucao::FimLeitura) {
            e.r01Lido = true;
            Atualiza_Pic(progresso);
        }
        return true;
    }
    int indice = Obtem_IndFicha(exec, tipo);
    if (tipo == QLatin1String("R02")) {
        LerR02(exec);
        Atualiza_Pic(progresso);
    } else if (tipo == QLatin1String("R03")) {
        LerR03(exec);
    } else if (Um_De(tipo, {4,  5,  6,  8,  9,  10, 12, 13, 14, 15, 17, 18, 27,
                            29, 36, 37, 38, 39, 40, 46, 47, 48, 49, 63, 64})) {
        LerTrimestreColuna(exec, indice);
    } else if (tipo == QLatin1String("R07")) {
        Pula(exec, QStringLiteral("900013"));
    } else if (tipo == QLatin1String("R11") || tipo == QLatin1String("R16")) {
        LerMesColuna(exec, indice);
    } else if (tipo == QLatin1String("R19")) {
        LerFichaIPI(exec, indice);
    } else if (Entre(tipo, 20, 26)) {
        Pula(exec, indice == SemFicha ? QStringLiteral("900020") : QStringLiteral("900795"));
    } else if (Um_De(tipo, {28, 41, 42, 43, 44, 45, 50, 51, 52, 53, 54, 56, 57, 58, 59, 60})) {
        QString t = tipo;
        LerFichaLista(exec, indice, t);
    } else if (tipo == QLatin1String("R30")) {
        LerFicha30(exec, indice);
    } else if (tipo == QLatin1String("R31")) {
        Pula(exec, indice == SemFicha ? QStringLiteral("900020") : QStringLiteral("900705"));
    } else if (tipo == QLatin1String("R32")) {
        LerFicha32(exec, indice);
    } else if (tipo == QLatin1String("R33")) {
        Pula(exec, indice == SemFicha ? QStringLiteral("900020") : QStringLiteral("900745"));
    } else if (tipo == QLatin1String("R34")) {
        LerFicha34(exec, indice);
    } else if (tipo == QLatin1String("R35")) {
        Pula(exec, indice == SemFicha ? QStringLiteral("900020") : QStringLiteral("900747"));
    } else if (tipo == QLatin1String("R55")) {
        LerFicha55(exec, indice);
    } else if (tipo == QLatin1String("R61")) {
        LerFicha61(exec, indice);
    } else if (tipo == QLatin1String("R62")) {
        if (UmDe(Declaracao_Atual.In_Forma_Tributacao, QStringLiteral("6 7")) &&
            !Declaracao_Atual.In_Forma_Tributacao.trimmed().isEmpty())
            LerTrimestreColuna(exec, indice);
        else
            LerMesColuna(exec, indice);
    } else if (tipo == QLatin1String("R80") || tipo == QLatin1String("R81") ||
               tipo == QLatin1String("R88")) {
        Pula(exec, QString());
    } else {
        Pula(exec, Tipo_Mal_Formado(tipo) ? QStringLiteral("900240") : QStringLiteral("900010"));
    }
    return true;
}

// The reading loop. Parada: the run ended without an outcome.
Fim Le_Registros(Execucao& exec, Estado& e, const Progresso& progresso) {
    exec.PosArquivo = 0;
    exec.PosInicioRegistro = 0;
    exec.SeqRegistro = 0;
    exec.TipoRegistro = exec.arquivo.left(3);
    while (exec.PosArquivo < exec.arquivo.size()) {
        exec.RegistroValido = true;
        Barra(progresso, int(std::min<qint64>(100, exec.SeqRegistro / 4)));
        if (e.headerLido && !e.r01Lido && exec.TipoRegistro != QLatin1String("VOR") &&
            exec.TipoRegistro != QLatin1String("R01"))
            break;
        if (exec.TipoRegistro == QLatin1String("T9 ")) {
            ++exec.SeqRegistro;
            break;
        }
        if (!Despacha(exec, e, progresso))
            return Fim::Parada;
        exec.PosInicioRegistro = exec.PosArquivo;
        if (exec.PosArquivo >= Execucao::FimLeitura)
            return Fim::Parada;
        exec.TipoRegistro = Obtem_Tipo(exec);
        if (exec.SeqRegistro == 1 && exec.TipoRegistro != QLatin1String("R01"))
            exec.TipoRegistro = QStringLiteral("T9 ");
        TelaAtual().Cede();
    }
    return Fim::Leitura;
}

// The issues of the run under the declaration stored, or under none.
int Grava_Problemas(const Execucao& exec, qint64 declaracao) {
    db::Transacao t(Banco_Dados);
    Banco_Dados.Execute(
        QStringLiteral("Delete from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 3"),
        {declaracao});
    for (const Problema& p : exec.problemas) {
        const QString texto =
            ClassificaCaracteres(p.codigo) == 1 ? Obtem_Mensagem(p.codigo) : p.codigo;
        const QString sequencia =
            p.sequencia > 32767 ? QStringLiteral("%1").arg(p.sequencia, 10, 10, QLatin1Char('0'))
                                : QStringLiteral("%1").arg(p.sequencia, 5, 10, QLatin1Char('0'));
        const QString ordem =
            p.ordem == 0 ? QString() : QStringLiteral("%1").arg(p.ordem, 2, 10, QLatin1Char('0'));
        Banco_Dados.Execute(
            QStringLiteral(
                "Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, "
                "In_Mensagem, No_Mensagem, No_Pasta, No_Descricao, Co_Chave, CO_SEQUENCIA) "
                "Values (?, 3, ?, ?, ?, '', ?, ?, ?)"),
            {declaracao, ClassificaCaracteres(p.codigo) == 1 ? p.codigo : QString(), p.nivel, texto,
             ordem, p.chave, sequencia});
    }
    t.Commit();
    return int(exec.problemas.size());
}

// The outcome of a complete reading: the new declaration live, the replaced one gone,
// the declaration recalculated. False when nothing is to be stored. `estouroRBT` tells
// that the gross revenue total was beyond what it can hold and was stored as 0.
bool Conclui(Execucao& exec, const Progresso& progresso, bool& estouroRBT) {
    if (!exec.LeituraValida || exec.Declaracao_Importada == 0) {
        Mensagem(QStringLiteral("900006"), vbCritical);
        return false;
    }
    Barra(progresso, 90);
    const qint64 nova = exec.Declaracao_Importada;
    if (exec.Declaracao_Substituida != 0) {
        Banco_Dados.Execute(
            QStringLiteral("Update DECLARACAO Set In_Operacao = 2 Where In_Declaracao = ?"),
            {nova});
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"),
                            {exec.Declaracao_Substituida});
        Passo(QStringLiteral("Exclui_Substituida"));
    }
    Banco_Dados.Execute(
        QStringLiteral(
            "Update DECLARACAO Set In_Operacao = 0, In_Decla_Excluida = 0 Where In_Declaracao = ?"),
        {nova});
    Passo(QStringLiteral("Conclui_Importacao"));

    Abre_Declaracao_Id(qint32(nova));
    Monta_Fichas_Declaracao();
    Recalculando_Declaracao = true;
    const bool recalculada = Recalcula_Declaracao(false);
    if (!recalculada) {
        Recalculando_Declaracao = false;
        throw db::Erro(db::ErroMotor,
                       QStringLiteral("A declaração importada não pôde ser recalculada."));
    }
    Passo(QStringLiteral("Recalcula_Declaracao"));
    AtualizaLucroLiquidoPerBase(exec.banco, nova);
    estouroRBT = Atualiza_Va_RBT();
    Recalculando_Declaracao = false;
    Passo(QStringLiteral("Atualiza_Va_RBT"));
    return true;
}

// A failure while the file is imported: the file or device message, with Retry where
// the failure may pass (the disk, a lock another program holds). 1 asks for the step
// again; anything else stops the run.
int TrataErroImportacao(const db::Erro& erro) {
    const int r =
        db::ErroDeArmazenamento(erro.Number())
            ? TelaAtual().Caixa(Texto_Erro_Banco(erro), vbRetryCancel + vbCritical, Titulo_Aplicativo)
            : Trata_Erro_Arquivo(erro.Number(), Texto_Erro_Banco(erro));
    if (r == vbRetry || r == vbYes)
        return 1;
    if (r == ErroDoChamador)
        Avisa_Falha(QStringLiteral("%1 - %2").arg(erro.Number()).arg(Texto_Erro_Banco(erro)), Titulo_Aplicativo);
    return 0;
}

} // namespace

ResultadoImportacao LerDisquete(const QString& caminho, const Progresso& progresso) {
    ModuloAtual = QStringLiteral("Importação");
    RotinaAtual = QStringLiteral("(LerDisquete)");
    Limpa_Declaracao_Atual();
    Atualiza_Pic(progresso);
    Barra(progresso, 0);
    ResultadoImportacao resultado;

    // Only a regular file (or a link to one) is read: a folder, a device or a named pipe
    // is no file to import, and opening a pipe would wait for a writer forever.
    const QFileInfo info(caminho);
    if (!info.isFile()) {
        Mensagem(QStringLiteral("991100"), vbCritical);
        resultado.arquivoEncontrado = false;
        return resultado;
    }
    const ArquivoImportacao arquivo = Le_Arquivo_Importacao(caminho);
    if (arquivo.falha != FalhaArquivo::Nenhuma) {
        Mostra_Falha_Arquivo(arquivo);
        resultado.arquivoEncontrado = arquivo.falha != FalhaArquivo::NaoAberto;
        return resultado;
    }

    // The text that says nothing was imported, read while the database is sound: after
    // a failure of the disk the catalogue may not be readable any more.
    QString nadaImportado, importada;
    try {
        nadaImportado = Obtem_Mensagem(QStringLiteral("900006"));
        importada = Obtem_Mensagem(QStringLiteral("900005"));
    } catch (const db::Erro&) {
    }

    Execucao exec(Banco_Dados);
    bool armazenada = false;
    bool falhou = false;
    bool estouroRBT = false;
    for (bool repete = true; repete;) {
        repete = false;
        exec = Execucao(Banco_Dados);
        exec.arquivo = arquivo.texto;
        exec.Atualiza_Pic = progresso.Atualiza_Pic;
        estouroRBT = false;
        armazenada = false;
        falhou = false;
        try {
            db::Transacao t(Banco_Dados);
            // The key memory of the duplicate search starts empty at every run.
            Banco_Dados.Execute(QStringLiteral("Delete from Chaves_TXT"));
            exec.memoriaDaExecucao = true;
            Estado e;
            TelaAtual().Ampulheta(true);
            const Fim fim = Le_Registros(exec, e, progresso);
            if (fim == Fim::Leitura) {
                RotinaAtual = QStringLiteral("(LerDisquete)");
                if (!e.headerLido) {
                    exec.ErroHeaderR01 = true;
                    Mensagem(QStringLiteral("900001"), vbCritical);
                    exec.LeituraValida = false;
                }
                if (!e.r01Lido) {
                    Mensagem(QStringLiteral("900002"), vbCritical);
                    exec.LeituraValida = false;
                }
                armazenada = Conclui(exec, progresso, estouroRBT);
            }
            if (armazenada) {
                // The issues of a stored declaration are part of the run: written in its
                // transaction, they are there exactly when the declaration is.
                resultado.problemas = Grava_Problemas(exec, exec.Declaracao_Importada);
                t.Commit();
                const QString nome = QFileInfo(caminho).fileName();
                Registra_Feito(QStringLiteral("A declaração do arquivo %1 foi importada").arg(nome), nome);
            }
            TelaAtual().Ampulheta(false);
        } catch (const db::Erro& erro) {
            // Nothing of the run stays: the transaction is rolled back whole, and its issues
            // are not written either.
            TelaAtual().Ampulheta(false);
            Recalculando_Declaracao = false;
            armazenada = false;
            falhou = true;
            resultado.problemas = 0;
            try {
                // Retry reads the file again from its first record in a new transaction:
                // the failed step's transaction, the run's, is gone whole.
                if (TrataErroImportacao(erro) == 1) {
                    repete = true;
                    continue;
                }
                Mensagem(QStringLiteral("900006"), vbCritical, QString(), std::nullopt,
                         std::nullopt, std::nullopt, std::nullopt, std::nullopt, nadaImportado);
            } catch (const db::Erro&) {
                // The catalogue went unreadable with the disk: the failure was shown above.
            }
        }
    }
    Limpa_Declaracao_Atual();
    Limpa_Estabelecimento_Atual();

    resultado.armazenada = armazenada;
    resultado.declaracao = armazenada ? exec.Declaracao_Importada : 0;
    resultado.declaracaoProblemas = resultado.declaracao;
    if (!armazenada && !falhou) {
        // A refused or declined file: its issues, under no declaration, are all it leaves.
        try {
            resultado.problemas = Grava_Problemas(exec, 0);
        } catch (const db::Erro& erro) {
            Trata_Erro_Arquivo(erro.Number(), Texto_Erro_Banco(erro));
            resultado.problemas = 0;
        }
    }
    if (armazenada) {
        Barra(progresso, 100);
        Mensagem(QStringLiteral("900005"), vbInformation, QString(), std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, std::nullopt, importada);
        if (estouroRBT)
            Mensagem(QStringLiteral("600080"), vbCritical);
    }
    return resultado;
}

} // namespace importacao
