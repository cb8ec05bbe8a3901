// The header, the identification record R01 (the declaration's row), and the records
// R02 (company data of the row) and R03 (the representative's row).
#include "data/banco_dados.h"
#include "data/criticas.h"
#include "data/marcadores.h"
#include "declaration/criacao.h"
#include "declaration/nova_declaracao.h"
#include "declaration/regras_identificacao.h"
#include "delivery/regras_arquivo.h"
#include "import/criticas.h"
#include "import/cruzadas.h"
#include "import/leitores.h"
#include "import/leitura.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

namespace importacao {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The line at the reading position without its CR LF; the position moves past it.
QString Consome_Linha(Execucao& exec) {
    const qint64 fim = exec.arquivo.indexOf(CRLF, exec.PosArquivo);
    const qint64 ate = fim < 0 ? exec.arquivo.size() : fim;
    const QString linha = exec.arquivo.mid(exec.PosArquivo, ate - exec.PosArquivo);
    exec.PosArquivo = ate + 2;
    return linha;
}

// Columns of R01, 1-based as the layout gives them.
QString Col(const QString& r01, int de, int ate) {
    return r01.mid(de - 1, ate - de + 1);
}

// The declaration R01 describes, its period computed by the declaration's own rules.
RegNovaDeclaracao Dados_R01(const QString& r) {
    RegNovaDeclaracao d;
    d.Nu_CNPJ = Col(r, 9, 22);
    d.In_Situacao_Declaracao = Col(r, 23, 23);
    d.In_Retificadora = Col(r, 24, 24);
    d.Nu_RecDecRetificada = d.In_Retificadora == "0" ? QString() : Col(r, 25, 36);
    d.In_Evento = Col(r, 37, 37);
    d.Da_Evento =
        d.In_Evento == "0" ? QStringLiteral("00000000") : Col(r, 38, 41) + AnoExercicioAtual;
    d.Da_Periodo_Inicial = Col(r, 42, 45);
    d.Da_Periodo_Final = Col(r, 46, 49);
    d.In_Refis = Col(r, 50, 50);
    d.In_Paes = Col(r, 51, 51);
    d.In_Forma_Tributacao = Col(r, 52, 52);
    d.In_Qualificacao_PJ = Col(r, 53, 53);
    d.In_Forma_Apuracao = Col(r, 54, 54);
    d.In_Trimestres_Apuracao_IR_CSLL = Col(r, 59, 62);
    if (d.In_Forma_Tributacao == "8" || d.In_Forma_Tributacao == "9") {
        QString arbitrados;
        for (int k = 0; k < 4; ++k)
            arbitrados += d.In_Trimestres_Apuracao_IR_CSLL[k] == QLatin1Char('4') ? u'1' : u'0';
        d.In_Trimestres_Arbitramento = arbitrados;
    } else {
        d.In_Trimestres_Arbitramento = Col(r, 55, 58);
    }
    for (int i = 0; i < 23; ++i)
        d.*Opcoes_R01[i] = Col(r, 63 + i, 63 + i);
    d.In_Tipo_Entidade_Imunes_Isentas = Col(r, 86, 87);
    d.In_Desenquadramento = Col(r, 88, 88);
    d.Da_Desenquadramento = Col(r, 89, 96);
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = Col(r, 111, 111);
    d.In_Optante_RTT = Col(r, 112, 112);
    return d;
}

// The receipt rectified as the row keeps it: empty for an original, whatever the
// columns hold (the record keeps it in a field of fixed width).
QString Recibo_Retificado_R01(const QString& r) {
    return Col(r, 24, 24) == QLatin1String("0") ? QStringLiteral("") : Col(r, 25, 36);
}

// The gross revenue of R01 in cents; 0 when the columns are not a number.
double Va_RBT_R01(const QString& r) {
    const QString t = Col(r, 97, 110);
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && ClassificaCaracteres(t) == 1 ? double(n) / 100.0 : 0.0;
}

} // namespace

void LerHeader(Execucao& exec) {
    RotinaAtual = QStringLiteral("(LerHeader)");
    const QString linha = Consome_Linha(exec);
    ++exec.SeqRegistro;
    // The file pass has refused a header of the wrong length or year already.
    if (linha.size() != 374) {
        Mensagem(QStringLiteral("900003"), vbCritical);
        exec.ErroHeaderR01 = true;
    } else if (exec.SeqRegistro != 1) {
        Mensagem(QStringLiteral("900001"), vbCritical);
        exec.ErroHeaderR01 = true;
    } else if (linha.mid(8, 4) != AnoExercicioAtual) {
        TelaAtual().Caixa(QStringLiteral("Header - Ano de Lançamento do TVK Inválido"), vbCritical,
                          Titulo_Aplicativo);
        exec.ErroHeaderR01 = true;
    }
}

void LerR01(Execucao& exec) {
    RotinaAtual = QStringLiteral("(LerR01)");
    exec.Declaracao_Substituida = 0;
    exec.Declaracao_Importada = 0;
    const QString r = Consome_Linha(exec);
    QString resto = r.mid(3);
    exec.RegR01TXT = r;
    const entrega::DicionarioFicha* dic = exec.Dicionario(QStringLiteral("01"));
    exec.Dic_Ficha_Atual = dic;

    // The check row, under which the checks of R01 record their issues.
    DadosNovaDeclaracao = Dados_R01(r);
    const qint32 temporaria = Inclui_Declaracao(0, 3, false);
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set In_Decla_Excluida = ?, Va_RBT = ?, Nu_RecDecRetificada = ? "
                       "Where In_Declaracao = ?"),
        {temporaria, Va_RBT_R01(r), Recibo_Retificado_R01(r), temporaria});
    exec.Declaracao_Temporaria = temporaria;
    Abre_Declaracao_Id(temporaria);
    // The window names what is being imported as soon as it is read: the question
    // about a declaration of the same identity is asked over it.
    if (exec.Atualiza_Pic)
        exec.Atualiza_Pic();
    ++exec.SeqRegistro;
    exec.IdRegistro = QStringLiteral("R01 ");

    if (!dic || resto.size() != dic->tamanhoRegistro - 5) {
        exec.grava_erro(NivelErro, exec.SeqRegistro, exec.IdRegistro, 0, QStringLiteral("900030"),
                        temporaria);
        exec.ErroHeaderR01 = true;
        return;
    }
    if (!entrega::TestaCaracterValido(resto, entrega::ModoLeitura)) {
        exec.ErroHeaderR01 = true;
        TelaAtual().Caixa(QStringLiteral("R01 - ") + Obtem_Mensagem(QStringLiteral("900007")),
                          vbCritical, Titulo_Aplicativo);
        exec.LeituraValida = false;
        return;
    }
    if (exec.SeqRegistro == 1) {
        exec.ErroHeaderR01 = true;
        Mensagem(QStringLiteral("900001"), vbCritical);
        exec.LeituraValida = false;
        return;
    }
    if (exec.SeqRegistro != 2) {
        Mensagem(QStringLiteral("900002"), vbCritical);
        exec.LeituraValida = false;
        return;
    }
    Critica_R01(exec);
    if (exec.ErroHeaderR01)
        return;
    Banco_Dados.Execute(
        QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ? And In_Operacao = 3"),
        {temporaria});
    exec.Declaracao_Temporaria = 0;
    Limpa_Declaracao_Atual();

    // A declaration of the same identity is replaced only when the user agrees.
    db::Recordset existente = Banco_Dados.OpenRecordset(
        QStringLiteral(
            "Select * from DECLARACAO Where Nu_CNPJ = ? And In_Situacao_Declaracao = ? And "
            "In_Retificadora = ? And In_Operacao = 0 And In_Decla_Excluida = 0"),
        db::dbOpenSnapshot, {Col(r, 9, 22), Col(r, 23, 23), Col(r, 24, 24)});
    if (!existente.Eof()) {
        TelaAtual().Ampulheta(false);
        const QString descricao = Descricao_Declaracao(
            existente.Valor(QStringLiteral("Nu_CNPJ")).toString(),
            existente.Valor(QStringLiteral("No_Nome_Empresarial")).toString(),
            existente.Valor(QStringLiteral("In_Situacao_Declaracao")).toString(),
            existente.Valor(QStringLiteral("In_Retificadora")).toString());
        if (Mensagem(QStringLiteral("901100"), vbQuestion + vbYesNo, QString(), descricao) !=
            vbYes) {
            exec.PosArquivo = Execucao::FimLeitura;
            return;
        }
        exec.Declaracao_Substituida = existente.Valor(QStringLiteral("In_Declaracao")).toLongLong();
    }

    TelaAtual().Ampulheta(true);
    DadosNovaDeclaracao = Dados_R01(r);
    const qint32 nova = Inclui_Declaracao(0, 1, false);
    exec.Declaracao_Importada = nova;
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set In_Importacao = '1', In_Decla_Excluida = ?, "
                       "Nu_RecDecRetificada = ? Where In_Declaracao = ?"),
        {exec.Declaracao_Substituida, Recibo_Retificado_R01(r), nova});
    if (exec.Declaracao_Substituida != 0) {
        const Resultado marca = MarcaDeclaracaoExistente(exec.Declaracao_Substituida, nova);
        if (!marca.ok())
            throw db::Erro(marca.numero, marca.descricao);
        Passo(QStringLiteral("Marca_Substituida"));
    }
    // The representative's row, the groups and the blank rows of every sheet; the
    // sheet list of the new declaration is built on the way.
    Abre_NovaDeclaracao(true);
}

void LerR02(Execucao& exec) {
    RotinaAtual = QStringLiteral("(LerR02)");
    const QString registro = Obtem_Registro_TXT(exec);
    if (!exec.RegistroValido)
        return;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenDynaset,
        {exec.Declaracao_Importada});
    rs.Edit();
    Importa_Registro(exec, QStringLiteral("02"), registro, rs, 1);
    Criticas_Cruzadas(exec, QStringLiteral("02"), rs);
    if (exec.RegistroValido) {
        rs.Update();
        GravaChaveTXT(exec);
    } else {
        rs.CancelUpdate();
    }
    Abre_Declaracao_Id(qint32(exec.Declaracao_Importada));
}

void LerR03(Execucao& exec) {
    RotinaAtual = QStringLiteral("(LerR03)");
    const QString registro = Obtem_Registro_TXT(exec);
    if (!exec.RegistroValido)
        return;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"),
        db::dbOpenDynaset, {exec.Declaracao_Importada});
    rs.Edit();
    Importa_Registro(exec, QStringLiteral("03"), registro, rs, 1);
    if (exec.RegistroValido) {
        rs.Update();
        GravaChaveTXT(exec);
    } else {
        rs.CancelUpdate();
    }
}

} // namespace importacao
