#include "delivery/copia_gravacao.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"
#include "delivery/copia_formato.h"
#include "platform/arquivo/arquivo_novo.h"
#include "platform/texto/pagina_windows.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStorageInfo>

#include <vector>

int OperacaoCopia = 0;
bool CancelaGravacaoCopia = false;
bool CancelaRecuperacaoCopia = false;
bool InterrompeOperacaoCopia = false;
int ErroRepetirCopia = 0;
int QtdCopiasGravadas = 0;
double EspacoLivreUnidade = 0;
double EspacoTotalUnidade = 0;
std::function<void(int)> Progresso_Copia;

void Zera_Estado_Copia() {
    CancelaGravacaoCopia = CancelaRecuperacaoCopia = InterrompeOperacaoCopia = false;
    ErroRepetirCopia = 0;
    QtdCopiasGravadas = 0;
}

int Intervalo_Cede_Copia = 15;

void Cede_Copia() {
    static QElapsedTimer relogio;
    if (relogio.isValid() && relogio.elapsed() < Intervalo_Cede_Copia)
        return;
    TelaAtual().Cede();
    relogio.start();
}

namespace {

void Progresso(int valor) {
    if (Progresso_Copia)
        Progresso_Copia(valor);
}

struct Escritor {
    QByteArray& texto;
    std::int32_t crc = 0;
    QString falha;

    // Appends the line of a row: the table number, the columns, CR LF.
    bool Linha(const TabelaCopia& t, db::Recordset& rs, bool zeroInicial) {
        const qsizetype inicio = texto.size();
        texto.append(char('0' + t.numero / 10));
        texto.append(char('0' + t.numero % 10));
        for (int i = 0; i < t.campos.size(); ++i) {
            QString motivo;
            if (!Anexa_Campo(t.campos[i], rs.Valor(i), zeroInicial, texto, &motivo)) {
                falha = QStringLiteral("Tabela %1, campo %2: %3.").arg(t.nome, t.campos[i].nome, motivo);
                return false;
            }
        }
        texto.append("\r\n");
        crc = plataforma::Crc32(QByteArrayView(texto).sliced(inicio), crc);
        return true;
    }

    bool Linhas(const TabelaCopia& t, db::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!Linha(t, rs, true))
                return false;
            Cede_Copia();
        }
        return true;
    }
};

db::Recordset Selecao(const TabelaCopia& t, const QString& chave, qint64 valor) {
    QString sql = QStringLiteral("Select * from %1 Where %2 = ?").arg(t.nome, chave);
    QVariantList p{valor};
    if (!t.fichas.isEmpty()) {
        sql += QStringLiteral(" And (In_Ficha = ? Or In_Ficha = ?)");
        p << t.fichas.value(0) << t.fichas.value(1);
    }
    return Banco_Dados.OpenRecordset(sql + QStringLiteral(" Order By rowid"), db::dbOpenSnapshot, p);
}

// The rows of a child table for every parent row of the declaration, in the parents'
// order.
db::Recordset Filhas(const TabelaCopia& t, const TabelaCopia& pai, qint64 id) {
    QString sql = QStringLiteral("Select F.* from %1 F Join %2 P On F.%3 = P.%4 Where P.In_Declaracao = ?")
                      .arg(t.nome, pai.nome, t.chave, pai.campos.value(1).nome);
    QVariantList p{id};
    if (!t.fichas.isEmpty()) {
        sql += QStringLiteral(" And (F.In_Ficha = ? Or F.In_Ficha = ?)");
        p << t.fichas.value(0) << t.fichas.value(1);
    }
    return Banco_Dados.OpenRecordset(sql + QStringLiteral(" Order By P.rowid, F.rowid"), db::dbOpenSnapshot, p);
}

} // namespace

int EspacoLivreDisco(const QString& caminho, double& livre, double& total) {
    const QStorageInfo info(caminho);
    if (!info.isValid() || !info.isReady())
        return 1;
    livre = double(info.bytesAvailable());
    total = double(info.bytesTotal());
    return 0;
}

namespace {

// The text of the copy from a layout made already.
Resultado Monta_Copia_Com(qint64 id, QByteArray& texto, const QList<TabelaCopia>& leiaute) {
    texto = Cabecalho_Copia(VersaoBanco, 0, false) + "\r\n";
    Escritor e{texto};
    e.crc = plataforma::Crc32(texto, 0);
    auto falha = [&] { return Resultado{ErroConteudoCopia, e.falha}; };
    try {
        // One transaction for the reading: every table is read as one state of the
        // database, and the locks are taken once. It writes nothing.
        db::Transacao leitura(Banco_Dados);
        for (int i = 1; i < PrimeiraTabelaFamilia; ++i) {
            if (CancelaGravacaoCopia)
                return {CopiaCancelada, QString()};
            Progresso(i);
            db::Recordset rs = Selecao(leiaute[i], leiaute[i].chave, id);
            if (!e.Linhas(leiaute[i], rs))
                return falha();
        }
        // The families, parent row by parent row, each followed by its children. The
        // rows of each child table come in one query, in the parents' order.
        for (int p = PrimeiraTabelaFamilia; p < TabelaTransporte; p += 1 + int(leiaute[p].filhas.size())) {
            const TabelaCopia& pai = leiaute[p];
            db::Recordset rs = Selecao(pai, QStringLiteral("In_Declaracao"), id);
            std::vector<db::Recordset> filhas;
            QList<int> colunaChave;
            for (int f : pai.filhas) {
                filhas.push_back(Filhas(leiaute[f], pai, id));
                colunaChave << 0;
                for (int c = 0; c < leiaute[f].campos.size(); ++c)
                    if (leiaute[f].campos[c].nome == leiaute[f].chave)
                        colunaChave.last() = c;
            }
            for (; !rs.Eof(); rs.MoveNext()) {
                Progresso(p);
                if (!e.Linha(pai, rs, false))
                    return falha();
                const qint64 chave = rs.Valor(1).toLongLong();
                for (int k = 0; k < pai.filhas.size(); ++k) {
                    db::Recordset& f = filhas[k];
                    if (!f.Eof() && f.Valor(colunaChave[k]).toLongLong() == chave)
                        Progresso(pai.filhas[k]);
                    for (; !f.Eof() && f.Valor(colunaChave[k]).toLongLong() == chave; f.MoveNext()) {
                        if (!e.Linha(leiaute[pai.filhas[k]], f, true))
                            return falha();
                        Cede_Copia();
                    }
                }
                Cede_Copia();
            }
        }
        Progresso(50);
        db::Recordset rs = Selecao(leiaute[TabelaTransporte], leiaute[TabelaTransporte].chave, id);
        if (!e.Linhas(leiaute[TabelaTransporte], rs))
            return falha();
        leitura.Commit();
        Progresso(99);
    } catch (const db::Erro& erro) {
        return Resultado_Da_Falha(erro);
    }
    const QByteArray rodape = Rodape_Copia();
    e.crc = plataforma::Crc32(rodape, e.crc);
    texto += rodape + "\r\n";
    texto.replace(0, LarguraCabecalhoCopia, Cabecalho_Copia(VersaoBanco, e.crc));
    return Resultado::Sucesso();
}

} // namespace

Resultado Monta_Copia(qint64 id, QByteArray& texto) {
    QList<TabelaCopia> leiaute;
    const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute);
    if (!r.ok())
        return r;
    return Monta_Copia_Com(id, texto, leiaute);
}

Resultado Grava_Arquivo_Inteiro(const QString& caminho, const QByteArray& bytes, bool substitui) {
    // A symbolic link at the name would be written through, outside the folder chosen
    // (a new file saved follows the link): it is refused as a path that cannot be used.
    if (QFileInfo(caminho).isSymLink())
        return {75, QStringLiteral("O caminho é um atalho: %1").arg(caminho)};
    QString posto;
    const std::optional<plataforma::FalhaGravacao> falha =
        substitui ? plataforma::Grava_Arquivo_Novo(caminho, bytes)
                  : plataforma::Grava_Arquivo_Novo([&caminho](int n) { return n == 1 ? caminho : QString(); },
                                                   bytes, posto);
    if (falha)
        return {falha->numero, falha->descricao};
    return Resultado::Sucesso();
}

namespace {

// The five fields that tell one declaration from another of the same CNPJ.
bool Mesma_Declaracao(const DeclaracaoCopia& a, const DeclaracaoCopia& b) {
    return a.Nu_CNPJ == b.Nu_CNPJ && a.In_Situacao_Declaracao == b.In_Situacao_Declaracao &&
           a.In_Retificadora == b.In_Retificadora && a.In_Evento == b.In_Evento && a.Da_Evento == b.Da_Evento;
}

// The declaration of a file that is a valid copy; false for any other file.
bool Declaracao_Do_Arquivo(const QString& caminho, const QList<TabelaCopia>& leiaute, DeclaracaoCopia& d) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && Confere_Copia(f.readAll(), leiaute, nullptr, &d);
}

// The layout of the copies, made once for the operations of one copy. One that cannot
// be made says nothing of the copies there: the failure is the caller's, never "no
// copy" (which would replace one without asking).
QList<TabelaCopia> Leiaute_Ou_Falha() {
    QList<TabelaCopia> leiaute;
    if (const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute); !r.ok())
        throw db::Erro(r.numero, r.descricao);
    return leiaute;
}

QString Localiza_Com(const QString& pastaRaiz, const DeclaracaoCopia& propria, const QList<TabelaCopia>& leiaute) {
    // The CNPJ is read from the second line; only a file of the same CNPJ is read
    // whole and checked.
    int posicao = 2, largura = 0;
    for (const db::InfoCampo& c : std::as_const(leiaute[TabelaDeclaracao].campos)) {
        if (c.nome == QLatin1String("Nu_CNPJ")) {
            largura = Largura_Campo_Copia(c);
            break;
        }
        posicao += Largura_Campo_Copia(c);
    }
    const QDir pasta(pastaRaiz);
    for (const QString& nome : pasta.entryList({QLatin1String(PadraoArquivoCopia)}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();
        const QByteArray declaracao = f.readLine();
        if (!declaracao.startsWith("01") || declaracao.mid(posicao, largura).trimmed() != propria.Nu_CNPJ.toLatin1())
            continue;
        f.seek(0);
        DeclaracaoCopia d;
        if (Confere_Copia(f.readAll(), leiaute, nullptr, &d) && Mesma_Declaracao(d, propria))
            return pasta.filePath(nome);
    }
    return QString();
}

QString Nome_Livre_Com(const QString& pastaRaiz, const DeclaracaoCopia& propria, const QList<TabelaCopia>& leiaute) {
    const QString nome = NomeArquivoCopia(propria.Nu_CNPJ, propria.In_Situacao_Declaracao, propria.In_Retificadora,
                                          propria.In_Evento);
    const QDir pasta(pastaRaiz);
    const QString base = nome.chopped(4);
    const QString data = propria.In_Evento.isEmpty() || propria.In_Evento == QLatin1String("0")
                             ? QString()
                             : QLatin1Char('-') + propria.Da_Evento;
    QStringList candidatos{nome};
    if (!data.isEmpty())
        candidatos << base + data + QStringLiteral(".DBK");
    for (int n = 2; n <= 99; ++n)
        candidatos << base + data + QLatin1Char('-') + QString::number(n) + QStringLiteral(".DBK");
    for (const QString& c : std::as_const(candidatos)) {
        DeclaracaoCopia d;
        if (!QFileInfo::exists(pasta.filePath(c)) || !Declaracao_Do_Arquivo(pasta.filePath(c), leiaute, d) ||
            Mesma_Declaracao(d, propria))
            return c;
    }
    return nome;
}

} // namespace

QString Localiza_Copia_Existente(const QString& pastaRaiz, const DeclaracaoCopia& propria) {
    return Localiza_Com(pastaRaiz, propria, Leiaute_Ou_Falha());
}

QString Nome_Copia_Livre(const QString& pastaRaiz, const DeclaracaoCopia& propria) {
    return Nome_Livre_Com(pastaRaiz, propria, Leiaute_Ou_Falha());
}

QString Descricao_Declaracao_Copia(const DeclaracaoCopia& d) {
    QString texto = Descricao_Declaracao(d.Nu_CNPJ, d.No_Nome_Empresarial, d.In_Situacao_Declaracao, d.In_Retificadora);
    if (!d.In_Evento.isEmpty() && d.In_Evento != QLatin1String("0"))
        texto += FimDeLinha() + QStringLiteral("Situação Especial: ") + Descricao_Evento(d.In_Evento) + FimDeLinha() +
                 QStringLiteral("Data do Evento: ") + Formata_Arroba(d.Da_Evento, QString::fromLatin1(MascaraData));
    return texto;
}

void Informa_Falha_Copia(int numero, const QString& descricao, bool ultima, int numeroRepetir, bool& cancela,
                         const QString& pergunta, int icone) {
    TelaAtual().Ampulheta(false);
    Mensagem_Habilitada = true;
    if (numero == numeroRepetir) {
        if (Mensagem(QStringLiteral("001110"), vbRetryCancel + vbQuestion) == vbRetry)
            ErroRepetirCopia = numero;
        else
            cancela = true;
    } else if (!ultima) {
        // The user chooses whether the run goes on: the box claims nothing of the others.
        if (TelaAtual().Caixa(Texto_Erro_Arquivo(numero, descricao) + QStringLiteral("\n\n") + pergunta, vbYesNo + icone,
                              Titulo_Aplicativo) != vbYes) {
            cancela = true;
            InterrompeOperacaoCopia = true;
        }
    } else {
        // The run ends here: after declarations done in it, the box names them and those
        // not done.
        Avisa_Falha(Diz_O_Feito(Texto_Erro_Arquivo(numero, descricao)), Titulo_Aplicativo);
    }
    TelaAtual().Ampulheta(true);
}

namespace {

// The failure of one declaration's copy, by its error number.
void Trata_Falha_Gravacao(int numero, const QString& descricao, bool ultima, const QString& pasta) {
    if (numero == 61) {
        // Either answer of a question would end this declaration alike: a notice. At the
        // last declaration it ends the run: after others done, it names them and this one.
        TelaAtual().Ampulheta(false);
        Mensagem_Habilitada = true;
        const QString raiz = QStorageInfo(pasta).rootPath();
        Mensagem(QStringLiteral("001230"), vbCritical, QString(), raiz, std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, ultima && Ha_Feito() ? Diz_O_Feito(Compoe_Mensagem(QStringLiteral("001230"), raiz))
                                                    : QString());
        TelaAtual().Ampulheta(true);
        return;
    }
    Informa_Falha_Copia(numero, descricao, ultima, 52, CancelaGravacaoCopia,
                        QStringLiteral("Deseja continuar com a gravação da cópia de segurança?"), vbInformation);
}

} // namespace

void GravarCopia(const QString& pasta, qint64 id, double& livre, bool ultima) {
    CancelaGravacaoCopia = false;
    InterrompeOperacaoCopia = false;
    ErroRepetirCopia = 0;
    ModuloAtual = QStringLiteral("Cópia de Segurança");
    RotinaAtual = QStringLiteral("(GravarCopia)");
    DeclaracaoCopia propria;
    try {
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id});
        if (rs.Eof())
            throw db::Erro(db::ErroSemRegistroAtual, QStringLiteral("A declaração não existe mais no banco de dados."));
        const auto campo = [&rs](const char* nome) { return rs.Valor(QLatin1String(nome)).toString().trimmed(); };
        propria.Nu_CNPJ = campo("Nu_CNPJ");
        propria.No_Nome_Empresarial = campo("No_Nome_Empresarial");
        propria.In_Situacao_Declaracao = campo("In_Situacao_Declaracao");
        propria.In_Retificadora = campo("In_Retificadora");
        propria.In_Evento = campo("In_Evento");
        propria.Da_Evento = campo("Da_Evento");
    } catch (const db::Erro& e) {
        Trata_Falha_Gravacao(e.Number(), Texto_Erro_Banco(e), ultima, pasta);
        return;
    }
    const QString nome = Nome_Da_Declaracao(propria.Nu_CNPJ, propria.In_Situacao_Declaracao, propria.In_Retificadora);
    const QString raiz = Inclui_Barra(pasta) + propria.Nu_CNPJ.left(8);
    // The declaration's own copy is replaced where it lies; a new one never takes the
    // name of another declaration's copy.
    QString existente, caminho;
    bool nova = false; // a name where nothing stood
    QList<TabelaCopia> leiaute;
    int resposta = vbYes;
    try {
        leiaute = Leiaute_Ou_Falha();
        existente = Localiza_Com(raiz, propria, leiaute);
        caminho = existente.isEmpty() ? Inclui_Barra(raiz) + Nome_Livre_Com(raiz, propria, leiaute) : existente;
        nova = !QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink();
        // The question's text is read from the database too: a read that fails is this
        // declaration's failure, told with the question whether to go on.
        if (!existente.isEmpty()) {
            Mensagem_Habilitada = true;
            resposta = Mensagem(QStringLiteral("001220"), vbYesNoCancel + vbQuestion, QString(),
                                Descricao_Declaracao_Copia(propria));
        }
    } catch (const db::Erro& e) {
        Trata_Falha_Gravacao(e.Number(), Texto_Erro_Banco(e), ultima, pasta);
        return;
    }
    if (resposta != vbYes) {
        // Let go by the user: not what remains of the run.
        Dispensa(nome);
        if (resposta != vbNo) {
            CancelaGravacaoCopia = true;
            InterrompeOperacaoCopia = true;
        }
        return;
    }

    QByteArray texto;
    const Resultado montada = Monta_Copia_Com(id, texto, leiaute);
    if (montada.numero == CopiaCancelada) {
        Dispensa(nome);
        TelaAtual().Caixa(QStringLiteral("Gravação da cópia de segurança atual cancelada."), vbInformation,
                          Titulo_Aplicativo);
        return;
    }
    if (montada.numero == ErroConteudoCopia) {
        Avisa_Falha(QStringLiteral("A cópia de segurança desta declaração não foi gravada.\n\n") + montada.descricao,
                    Titulo_Aplicativo);
        return;
    }
    if (!montada.ok()) {
        Trata_Falha_Gravacao(montada.numero, montada.descricao, ultima, pasta);
        return;
    }

    // The new copy and the old one stand side by side until the rename: the space of
    // the old one is not counted as free.
    const bool pastaNova = !QDir(raiz).exists();
    if (livre - (pastaNova ? 512 : 0) < double(texto.size())) {
        Trata_Falha_Gravacao(61, QString(), ultima, pasta);
        return;
    }
    QStringList feitas;
    if (const auto falha = plataforma::Cria_Pasta(raiz, &feitas)) {
        Trata_Falha_Gravacao(falha->numero, falha->descricao, ultima, pasta);
        return;
    }
    Progresso(14);
    const Resultado gravada = Grava_Arquivo_Inteiro(caminho, texto, !nova);
    Progresso(15);
    if (!gravada.ok()) {
        // Nothing of the failed copy stays: a CNPJ-root folder it made goes too.
        plataforma::Remove_Pastas(feitas);
        Trata_Falha_Gravacao(gravada.numero, gravada.descricao, ultima, pasta);
        return;
    }
    ++QtdCopiasGravadas;
    Registra_Feito(QStringLiteral("A cópia de segurança da declaração de %1 foi gravada").arg(nome), nome);
    livre -= double(texto.size());
    if (ultima && QtdCopiasGravadas > 0) {
        Progresso(99);
        TelaAtual().Caixa(QtdCopiasGravadas == 1 ? QStringLiteral("Declaração copiada com sucesso.")
                                                 : QStringLiteral("Declarações copiadas com sucesso."),
                          vbInformation, Titulo_Aplicativo);
    }
}
