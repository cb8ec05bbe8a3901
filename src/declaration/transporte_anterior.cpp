#include "declaration/transporte_anterior.h"

#include "data/banco_dados.h"
#include "declaration/classificacao.h"
#include "declaration/nova_declaracao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace {

// The columns that sheets 02 and 03 edit, in the order they are copied.
const QStringList& ColunasEmpresa() {
    static const QStringList c = {
        QStringLiteral("No_Nome_Empresarial"), QStringLiteral("Co_Natureza_Juridica"),
        QStringLiteral("Co_Atividade_Economica"), QStringLiteral("No_Logradouro"),
        QStringLiteral("Nu_Numero"), QStringLiteral("No_Complemento"), QStringLiteral("No_Bairro"),
        QStringLiteral("Co_Municipio"), QStringLiteral("Co_Tipo_Logradouro"),
        QStringLiteral("Co_UF_Logradouro"), QStringLiteral("Nu_CEP_UF_Logradouro"),
        QStringLiteral("Nu_DDD_Logradouro"), QStringLiteral("Nu_Telefone"), QStringLiteral("Nu_DDD_Fax"),
        QStringLiteral("Nu_Fax"), QStringLiteral("Nu_Caixa_Postal"), QStringLiteral("Co_UF_Caixa_Postal"),
        QStringLiteral("Nu_CEP_Caixa_Postal"), QStringLiteral("No_Email")};
    return c;
}

const QStringList& ColunasRepresentante() {
    static const QStringList c = {
        QStringLiteral("No_Representante"), QStringLiteral("Nu_CPF_Representante"),
        QStringLiteral("Nu_DDD_Telefone_Representante"), QStringLiteral("Nu_Telefone_Representante"),
        QStringLiteral("Nu_Ramal_Representante"), QStringLiteral("Nu_DDD_Fax_Representante"),
        QStringLiteral("Nu_Fax_Representante"), QStringLiteral("No_Email_Representante"),
        QStringLiteral("No_Responsavel"), QStringLiteral("Nu_CPF_Responsavel"),
        QStringLiteral("Nu_CRC_Responsavel"), QStringLiteral("Co_UF_CRC_Responsavel"),
        QStringLiteral("Nu_DDD_Telefone_Responsavel"), QStringLiteral("Nu_Telefone_Responsavel"),
        QStringLiteral("Nu_Ramal_Responsavel"), QStringLiteral("Nu_DDD_Fax_Responsavel"),
        QStringLiteral("Nu_Fax_Responsavel"), QStringLiteral("No_Email_Responsavel")};
    return c;
}

// The source declaration's columns that decide whether its assets may be carried over.
const QStringList& ColunasDecisao() {
    static const QStringList c = {
        QStringLiteral("In_Declaracao"), QStringLiteral("In_Situacao_Declaracao"),
        QStringLiteral("In_Forma_Tributacao"), QStringLiteral("Da_Periodo_Final"),
        QStringLiteral("In_Qualificacao_PJ"), QStringLiteral("In_Tipo_Entidade_Imunes_Isentas")};
    return c;
}

const QString Ordem = QStringLiteral(" Order By D.In_Situacao_Declaracao Desc, D.In_Retificadora Desc, "
                                     "D.In_Declaracao");

db::AreaTrabalho Area_Trabalho_Anterior;
db::Banco Banco_Anterior;                 // open only while it is read
QString Pasta_Aberta;                     // the folder returned while its data is held
QString Cnpj_Lido;                        // the company whose data is held
std::optional<QVariantMap> Dados_Anterior; // the source declaration's row
QList<QVariantList> Bens_Anterior;        // its assets abroad, by physical position

const QString Titulo = QStringLiteral("Nova Declaração");

void Informa(const QString& pasta, const QString& descricao) {
    Mensagem(QStringLiteral("000176"), vbOKOnly + vbExclamation, Titulo, pasta, descricao);
}

void Fecha() {
    if (Banco_Anterior.Aberto())
        Banco_Anterior.Close();
    Banco_Anterior = db::Banco();
    Area_Trabalho_Anterior = db::AreaTrabalho();
    Pasta_Aberta.clear();
    Cnpj_Lido.clear();
    Dados_Anterior.reset();
    Bens_Anterior.clear();
}

// A journal, log or shared index beside the file: a write of the previous edition,
// interrupted or going on. Reading the file then would roll that back, wait on it, or
// (a file in write-ahead mode, read without locks) read it as it changes.
bool GravacaoAoLado(const QString& arquivo) {
    for (const char* diario : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(arquivo + QLatin1String(diario)))
            return true;
    return false;
}

const QString TextoGravacao = QStringLiteral("Há uma gravação interrompida ou em andamento nesse banco de dados; "
                                             "ele não foi lido, para que nada nele seja alterado.");

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QString Pasta_ProgramaAnterior() {
    QDir pai(QFileInfo(Retira_Barra(PastaPrograma)).absoluteFilePath());
    pai.cdUp();
    return QDir::cleanPath(pai.absoluteFilePath(QLatin1String(NomePastaAnterior)));
}

QString Localiza_DeclaracaoAnterior(const QString& cnpj) {
    Fecha();
    const QString pasta = Pasta_ProgramaAnterior();
    const QFileInfo arquivo(pasta + QLatin1Char('/') + QLatin1String(NomeBancoAnterior));
    if (!arquivo.exists() || arquivo.isDir())
        return QString();
    if (GravacaoAoLado(arquivo.filePath())) {
        Informa(pasta, TextoGravacao);
        return QString();
    }

    try {
        const db::Credenciais cred =
            db::LeCredenciais(pasta + QLatin1Char('/') + QLatin1String(NomeCredenciaisAnterior));
        const Resultado r = Cria_Workspace(pasta, QLatin1String(NomeGrupoAnterior), cred.usuario,
                                           cred.senha, Area_Trabalho_Anterior);
        if (!r.ok()) {
            Fecha();
            Informa(pasta, r.descricao);
            return QString();
        }
        // Nothing done through this connection may change the previous edition's file,
        // not even the opening: it is only read. Everything the carry-over takes from it
        // is read now, in one reading under its read lock, and the file closed: the
        // questions that follow may wait as long as the user leaves them, and another
        // program may write the file meanwhile.
        Banco_Anterior = Area_Trabalho_Anterior.OpenDatabase(arquivo.filePath(), true);
        {
            db::Transacao leitura(Banco_Anterior);
            QStringList colunas;
            for (const QString& c : ColunasDecisao())
                colunas << QStringLiteral("D.") + c;
            for (const QString& c : ColunasEmpresa())
                colunas << QStringLiteral("D.") + c;
            for (const QString& c : ColunasRepresentante())
                colunas << QStringLiteral("R.") + c;
            db::Recordset rs = Banco_Anterior.OpenRecordset(
                QStringLiteral("Select ") + colunas.join(QStringLiteral(", ")) +
                    QStringLiteral(" From DECLARACAO As D Inner Join REPRESENTANTE_RESPONSAVEL As R "
                                   "On D.In_Declaracao = R.In_Declaracao Where D.Nu_CNPJ = ?") +
                    Ordem,
                db::dbOpenSnapshot, {cnpj});
            if (rs.Eof()) {
                Fecha();
                return QString();
            }
            QVariantMap linha;
            for (const QString& c : ColunasDecisao() + ColunasEmpresa() + ColunasRepresentante())
                linha.insert(c, rs.Valor(c));
            // The source declaration's assets abroad, whether or not they will be offered.
            const QVariant primeira = Banco_Anterior.Valor(
                QStringLiteral("Select D.In_Declaracao From DECLARACAO As D Where D.Nu_CNPJ = ?") + Ordem, {cnpj});
            const qint64 id = primeira.isNull() ? 0 : primeira.toLongLong();
            db::Recordset bens = Banco_Anterior.OpenRecordset(
                QStringLiteral("Select B.* From DECLARACAO As D Inner Join PJ_BENS_EXTERIOR As B "
                               "On D.In_Declaracao = B.In_Declaracao "
                               "Where D.Nu_CNPJ = ? And D.In_Declaracao = ? Order By B.In_Seq_Bens"),
                db::dbOpenSnapshot, {cnpj, id});
            QList<QVariantList> lidos;
            for (; !bens.Eof(); bens.MoveNext()) {
                QVariantList b;
                for (int i = 0; i < bens.FieldCount(); ++i)
                    b << bens.Valor(i);
                lidos << b;
            }
            leitura.Commit();
            Dados_Anterior = linha;
            Bens_Anterior = lidos;
        }
        Banco_Anterior.Close();
        Banco_Anterior = db::Banco();
        // A journal or log that appeared beside the file while it was read: another
        // program began to write it meanwhile, and a file read without its locks (one in
        // write-ahead mode) was then not read while sure. The reading is not taken.
        if (GravacaoAoLado(arquivo.filePath())) {
            Fecha();
            Informa(pasta, TextoGravacao);
            return QString();
        }
    } catch (const db::Erro& e) {
        Fecha();
        // A read-only connection refuses to read past a journal left to roll back.
        Informa(pasta, e.Number() == db::ErroSomenteLeitura ? TextoGravacao : Texto_Erro_Banco(e));
        return QString();
    }
    Pasta_Aberta = pasta;
    Cnpj_Lido = cnpj;
    return pasta;
}

bool BancoAnterior_Aberto() { return Banco_Anterior.Aberto(); }

bool Anterior_Lido() { return !Pasta_Aberta.isEmpty(); }

void Recupera_DadosCadastrais(qint32 novaId, const QString& pasta) {
    if (!Dados_Anterior)
        return;
    const QVariantMap dados = *Dados_Anterior;
    Dados_Anterior.reset();

    QVariantList empresa;
    QStringList atribuicoes;
    for (const QString& c : ColunasEmpresa()) {
        atribuicoes << c + QStringLiteral(" = ?");
        if (c == QLatin1String("Co_Municipio") && (pasta.isEmpty() || pasta != Pasta_Aberta))
            empresa << QString();
        else
            empresa << dados.value(c);
    }
    empresa << novaId;
    QVariantList pessoas;
    QStringList atribuicoesPessoas;
    for (const QString& c : ColunasRepresentante()) {
        atribuicoesPessoas << c + QStringLiteral(" = ?");
        pessoas << dados.value(c);
    }
    pessoas << novaId;

    const bool aninhada = Banco_Dados.NivelTransacao() > 0;
    try {
        // A savepoint of its own: a failure undoes the copy and nothing else.
        db::Transacao t(Banco_Dados);
        if (Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set ") + atribuicoes.join(QStringLiteral(", ")) +
                                    QStringLiteral(" Where In_Declaracao = ?"),
                                empresa) != 1 ||
            Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set ") +
                                    atribuicoesPessoas.join(QStringLiteral(", ")) +
                                    QStringLiteral(" Where In_Declaracao = ?"),
                                pessoas) != 1)
            throw db::Erro(db::ErroSemRegistroAtual,
                           QStringLiteral("A declaração nova ou o seu representante não foi encontrado."));
        t.Commit();
    } catch (const db::Erro& e) {
        if (aninhada && dynamic_cast<const db::TransacaoDesfeita*>(&e))
            throw; // the new declaration went with it: its creation tells the loss
        Informa(pasta, Texto_Erro_Banco(e));
        return;
    }
    Declaracao_Atual.No_Nome_Empresarial = Texto(dados.value(QStringLiteral("No_Nome_Empresarial")));
    Declaracao_Atual.Co_Natureza_Juridica = Texto(dados.value(QStringLiteral("Co_Natureza_Juridica")));
    Declaracao_Atual.Co_Atividade_Economica = Texto(dados.value(QStringLiteral("Co_Atividade_Economica")));
    Declaracao_Atual.Co_UF_Logradouro = Texto(dados.value(QStringLiteral("Co_UF_Logradouro")));
}

int Ler_BensExteriorAnterior(const QString& cnpj) {
    return cnpj == Cnpj_Lido ? static_cast<int>(Bens_Anterior.size()) : 0;
}

bool Tem_BensExteriorAnterior(const QString& pasta) {
    if (pasta.isEmpty() || pasta != Pasta_Aberta || !Dados_Anterior)
        return false;
    const RegNovaDeclaracao& n = DadosNovaDeclaracao;
    const QVariantMap& a = *Dados_Anterior;
    auto ant = [&](const char* c) { return Texto(a.value(QLatin1String(c))).trimmed(); };
    if (n.In_Situacao_Declaracao != "0" || n.Da_Periodo_Inicial != "0101")
        return false;
    const bool anteriorAnual =
        ant("In_Situacao_Declaracao") == QLatin1String("0") && ant("Da_Periodo_Final") == QLatin1String("3112");
    const bool real = n.In_Forma_Tributacao == "1" && anteriorAnual &&
                      ant("In_Forma_Tributacao") == QLatin1String("1") &&
                      ant("In_Qualificacao_PJ") == n.In_Qualificacao_PJ.trimmed();
    const bool isenta = n.In_Forma_Tributacao == "7" && n.In_Tipo_Entidade_Imunes_Isentas == "06" &&
                        anteriorAnual && ant("In_Forma_Tributacao") == QLatin1String("7") &&
                        ant("In_Tipo_Entidade_Imunes_Isentas") == QLatin1String("06");
    if (!real && !isenta)
        return false;
    return Ler_BensExteriorAnterior(n.Nu_CNPJ) > 0;
}

void Recupera_BensExterior(qint32 novaId) {
    const QList<QVariantList> bens = Bens_Anterior;
    Bens_Anterior.clear();
    if (bens.isEmpty())
        return;
    const bool aninhada = Banco_Dados.NivelTransacao() > 0;
    try {
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(QStringLiteral("PJ_BENS_EXTERIOR"));
        const int n = static_cast<int>(campos.size());
        db::Transacao t(Banco_Dados);
        for (const QVariantList& anterior : bens) {
            // Position 0 is the declaration, 1 the key the database assigns; the previous
            // end value (6) becomes the start value (5), and 6 keeps its default.
            QStringList nomes{campos[0].nome};
            QVariantList valores{novaId};
            for (int p = 2; p < n && p < anterior.size(); ++p) {
                if (p == 6)
                    continue;
                nomes << campos[p].nome;
                valores << (p == 5 && anterior.size() > 6 ? anterior[6] : anterior[p]);
            }
            Banco_Dados.Execute(QStringLiteral("Insert Into PJ_BENS_EXTERIOR (") + nomes.join(QStringLiteral(", ")) +
                                    QStringLiteral(") Values (") +
                                    QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                    QStringLiteral(")"),
                                valores);
        }
        t.Commit();
    } catch (const db::Erro& e) {
        if (aninhada && dynamic_cast<const db::TransacaoDesfeita*>(&e))
            throw; // the new declaration went with it: its creation tells the loss
        Informa(Pasta_Aberta, Texto_Erro_Banco(e));
    }
}

void Fecha_BancoAnterior(const QString& pasta) {
    if (!pasta.isEmpty() && pasta == Pasta_Aberta)
        Fecha();
}

void Registra_Transporte_Anterior() {
    Ano_Anterior.Localiza_DeclaracaoAnterior = Localiza_DeclaracaoAnterior;
    Ano_Anterior.Tem_BensExteriorAnterior = Tem_BensExteriorAnterior;
    Ano_Anterior.Recupera_DadosCadastrais = Recupera_DadosCadastrais;
    Ano_Anterior.Recupera_BensExterior = Recupera_BensExterior;
    Ano_Anterior.Fecha_BancoAnterior = Fecha_BancoAnterior;
}
