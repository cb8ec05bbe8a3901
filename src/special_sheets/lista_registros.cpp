#include "special_sheets/lista_registros.h"

#include "data/banco_dados.h"
#include "sheets/grade/renumera.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"

ListaRegistros::ListaRegistros(Familia familia) : f_(std::move(familia)) {}

void ListaRegistros::define_modo(const QString& modo) {
    if (f_.modo)
        *f_.modo = modo;
}

void ListaRegistros::navegacao(bool habilita) {
    if (Navegacao.habilitaNavegacao)
        Navegacao.habilitaNavegacao(habilita);
}

// The order numbers 1..n in the list order: row by row through the shared renumbering,
// or, for a family that asks for it, in one statement that numbers the rows by the
// list's order and writes only the numbers that change.
void ListaRegistros::renumera() {
    if (!f_.renumeraEmConjunto || chave_.isEmpty()) {
        Renumera_Registros(fonte_, ModoGrid, f_.campoOrdem);
        return;
    }
    // Table, fields and order are the family's own, never input.
    QString filtro = QStringLiteral("In_Declaracao = ?");
    QVariantList parametros{Declaracao_Atual.In_Declaracao};
    if (f_.porFicha) {
        filtro += QStringLiteral(" And In_Ficha = ?");
        parametros << Ficha_Corrente;
    }
    Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = o.n From (Select %3 As k, row_number() Over (Order By %4) "
                                       "As n From %1 Where %5) As o Where %1.%3 = o.k And %1.%2 Is Not o.n")
                            .arg(f_.tabela, f_.campoOrdem, chave_, f_.ordem, filtro),
                        parametros);
}

void ListaRegistros::Carrega_Ficha() {
    define_modo(ModoGrid);
    emEdicao_ = QVariant();
    chave_.clear();
    linhas_.clear();
    // A failure of the database while the list loads is told here: the window that
    // opens the list has nothing to add to it.
    const auto informa = [this](const db::Erro& e) { Mensagem_Falha(Texto_Erro_Banco(e), f_.tag, Modo()); };
    try {
        for (const db::InfoCampo& c : Banco_Dados.Campos(f_.tabela))
            if (c.autoNumero)
                chave_ = c.nome;
        // The table, the fields and the order come from the family, never from input.
        const bool porPai = !f_.campoSelecao.isEmpty();
        QString sql = QStringLiteral("Select * from ") + f_.tabela + QStringLiteral(" Where ") +
                      (porPai ? f_.campoSelecao : QStringLiteral("In_Declaracao")) + QStringLiteral(" = ?");
        QVariantList parametros{porPai ? (f_.valorSelecao ? f_.valorSelecao() : QVariant())
                                       : QVariant(Declaracao_Atual.In_Declaracao)};
        if (f_.porFicha) {
            sql += QStringLiteral(" And In_Ficha = ?");
            parametros << Ficha_Corrente;
        }
        if (!f_.ordem.isEmpty())
            sql += QStringLiteral(" Order By ") + f_.ordem;
        fonte_.DatabaseName = Banco_Dados.Arquivo();
        fonte_.DefineRecordSource(sql, parametros);
        fonte_.Refresh();
        if (!f_.campoOrdem.isEmpty() && !fonte_.Recordset().Eof()) {
            // Numbering the rows writes: when that fails the stored numbers stay, the
            // user is told why, and the list still opens.
            try {
                renumera();
            } catch (const db::Erro& e) {
                informa(e);
            }
        }
        atualiza();
    } catch (const db::Erro& e) {
        informa(e);
    }
}

// The rows read again. A list that could not be read holds no rows: the rows read before
// go with the data control's, so that no count, limit, total or row shown is taken from
// them, and the window shows the list empty until the next step reads it.
void ListaRegistros::atualiza() {
    try {
        fonte_.Refresh();
    } catch (...) {
        linhas_.clear();
        if (aoAtualizar)
            aoAtualizar();
        throw;
    }
    le_linhas();
}

// The rows of the list are read again when the data control holds none (a reading after
// a write failed): every step that needs them asks here first.
void ListaRegistros::exige_linhas() {
    if (!fonte_.Carregado())
        atualiza();
}

void ListaRegistros::Le_Se_Preciso() { exige_linhas(); }

db::Recordset& ListaRegistros::Registros() {
    exige_linhas();
    return fonte_.Recordset();
}

// After a row was stored or deleted: the list's rows read again, or, when that fails,
// the box that says what was done (its text, aviso, read before the writes began); the
// data control then holds no rows, and the next step reads them.
void ListaRegistros::rele_depois_de(const QString& feito, const QString& aviso) {
    feito_ = feito;
    aviso_ = aviso;
    avisado_ = false;
    depoisDoPasso_ = true;
    try {
        atualiza();
    } catch (const db::Erro& e) {
        Avisa_Leitura_Depois_Do_Passo(e);
    }
}

void ListaRegistros::Avisa_Leitura_Depois_Do_Passo(const std::exception& falha) {
    // One box for the step: a later read of the same click that fails for the same cause
    // adds nothing to what the user has read.
    if (avisado_)
        return;
    avisado_ = true;
    Mensagem_Habilitada = true;
    Mensagem(CodigoListaNaoRelida, vbOKOnly + vbExclamation, f_.tag, std::nullopt, std::nullopt, std::nullopt,
             std::nullopt, ModoGrid, Texto_Lista_Nao_Relida(aviso_, feito_, falha));
}

void ListaRegistros::le_linhas() {
    db::Recordset& rs = fonte_.Recordset();
    linhas_.clear();
    QStringList nomes;
    for (int c = 0; c < rs.FieldCount(); ++c)
        nomes << rs.Fields(c).Name();
    if (nomes != nomes_) {
        // Each field found by its name in lower case or as the record set gives it (as
        // the callers mostly name it), at the first column of that name in any case.
        nomes_ = nomes;
        campos_.clear();
        indices_.clear();
        for (const QString& nome : nomes)
            campos_ << nome.toLower();
        for (int c = int(campos_.size()) - 1; c >= 0; --c)
            indices_.insert(campos_[c], c);
        for (int c = 0; c < nomes.size(); ++c)
            if (!indices_.contains(nomes[c]))
                indices_.insert(nomes[c], indices_.value(campos_[c]));
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList l;
        l.reserve(campos_.size());
        for (int c = 0; c < campos_.size(); ++c)
            l << rs.Valor(c);
        linhas_.append(std::move(l));
    }
    if (!linhas_.isEmpty())
        rs.MoveFirst();
    if (aoAtualizar)
        aoAtualizar();
}

// A table without an auto-number key: the row holding every text just written.
int ListaRegistros::linha_com_textos(const QVariantMap& valores) const {
    for (int i = Linhas() - 1; i >= 0; --i) {
        bool igual = true;
        for (auto it = valores.begin(); igual && it != valores.end(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                igual = Valor(i, it.key()).toString().trimmed() == it.value().toString().trimmed();
        if (igual)
            return i;
    }
    return -1;
}

int ListaRegistros::coluna(const QString& campo) const {
    const auto it = indices_.constFind(campo);
    return it != indices_.cend() ? *it : int(campos_.indexOf(campo.toLower()));
}

QVariant ListaRegistros::Valor(int linha, const QString& campo) const {
    const int c = coluna(campo);
    if (linha < 0 || linha >= linhas_.size() || c < 0)
        return {};
    return linhas_[linha][c];
}

int ListaRegistros::Linha_Da_Chave(const QVariant& chave) const {
    const int c = coluna(chave_);
    if (c < 0 || chave.isNull())
        return -1;
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_[i][c].toLongLong() == chave.toLongLong())
            return i;
    return -1;
}

bool ListaRegistros::Incluir_Habilitado() const {
    return Linhas() < f_.limite && (!f_.podeIncluir || f_.podeIncluir(*this));
}

bool ListaRegistros::Inclui_Registro() {
    // The limit is judged on the rows as stored: a list that held none is read first.
    exige_linhas();
    if (!Incluir_Habilitado())
        return false;
    navegacao(false);
    db::Recordset& rs = fonte_.Recordset();
    rs.AddNew(); // an add or edit in progress is cancelled first
    emEdicao_ = QVariant();
    define_modo(ModoIncluir);
    return true;
}

bool ListaRegistros::Altera_Registro(int linha) {
    // A list that could not be read again holds no rows: no row of it is chosen.
    if (linha < 0 || linha >= Linhas())
        return false;
    navegacao(false);
    db::Recordset& rs = fonte_.Recordset();
    rs.SetAbsolutePosition(linha);
    rs.Edit();
    emEdicao_ = chave_.isEmpty() ? QVariant(linha) : Valor(linha, chave_);
    define_modo(ModoAlterar);
    return true;
}

QVariant ListaRegistros::Ordem_Em_Edicao() const {
    if (emEdicao_.isNull() || f_.campoOrdem.isEmpty())
        return {};
    const int l = chave_.isEmpty() ? emEdicao_.toInt() : Linha_Da_Chave(emEdicao_);
    return Valor(l, f_.campoOrdem);
}

void ListaRegistros::mostra_falha(const FalhaCritica& falha) {
    Mensagem_Habilitada = true;
    if (falha.codigo.isEmpty())
        return;
    const auto p = [&falha](int i) -> ParametroMensagem {
        return i < falha.parametros.size() ? ParametroMensagem(falha.parametros[i]) : std::nullopt;
    };
    Mensagem(falha.codigo, vbOKOnly + vbCritical, f_.tag, p(0), p(1), p(2), p(3), Modo());
}

// After a failed write the transaction is gone and the list's rows are read again;
// the entry stays open on a new add or edit of the same item. When that reading fails
// too, the data control holds no rows, and the next Ok reads them again and opens the
// add or edit anew.
void ListaRegistros::reabre_entrada() {
    try {
        atualiza();
        db::Recordset& rs = fonte_.Recordset();
        if (Modo() == ModoIncluir) {
            rs.AddNew();
        } else {
            const int l = chave_.isEmpty() ? emEdicao_.toInt() : Linha_Da_Chave(emEdicao_);
            if (l >= 0) {
                rs.SetAbsolutePosition(l);
                rs.Edit();
            }
        }
    } catch (const db::Erro&) {
        // The failed write has just been shown, and this read fails for the same cause.
    }
}

ListaRegistros::Resultado ListaRegistros::Confirma_Registro(const QVariantMap& campos) {
    if (!Editando())
        return {};
    const auto naoGravado = [this](const std::exception& e) {
        Mensagem_Falha(QStringLiteral("O registro não foi gravado: ") + Texto_Da_Excecao(e), f_.tag, Modo());
    };
    // The checks read the list's rows: read again first when the last reading failed.
    // The text of the box shown when the list cannot be read after the commit is read
    // here too, before anything is written: a disk that fails that read stores nothing.
    QString aviso;
    try {
        exige_linhas();
        aviso = Aviso_Lista_Nao_Relida();
    } catch (const db::Erro& e) {
        naoGravado(e);
        return {};
    }
    if (f_.critica) {
        if (const std::optional<FalhaCritica> falha = f_.critica(*this, campos)) {
            if (!falha->mostrada)
                mostra_falha(*falha);
            return {false, falha->campo, -1, falha->volta};
        }
    }
    for (const QString& campo : f_.colunasValor)
        if (Excede_Limite_Coluna(campo, campos.value(campo))) {
            mostra_falha({QStringLiteral("001450"), campo, {}});
            return {false, campo, -1};
        }
    const bool novo = Modo() == ModoIncluir;
    // A new row never takes the list past its limit, counted in the rows just read.
    if (novo && Linhas() >= f_.limite) {
        Mensagem_Falha(Texto_Lista_Cheia(f_.limite), f_.tag, Modo());
        return {};
    }
    QVariantMap valores;
    if (novo) {
        if (f_.campoSelecao.isEmpty())
            valores.insert(QStringLiteral("In_Declaracao"), Declaracao_Atual.In_Declaracao);
        else
            valores.insert(f_.campoSelecao, f_.valorSelecao ? f_.valorSelecao() : QVariant());
        if (!f_.campoOrdem.isEmpty())
            valores.insert(f_.campoOrdem, qint64(Linhas() + 1));
        if (f_.porFicha)
            valores.insert(QStringLiteral("In_Ficha"), Ficha_Corrente);
        if (f_.padroes)
            f_.padroes(valores);
    }
    for (auto it = campos.begin(); it != campos.end(); ++it)
        valores.insert(it.key(), it.value());
    if (f_.antesDeGravar)
        f_.antesDeGravar(*this, valores, novo);
    QVariant chave = emEdicao_;
    try {
        db::Transacao t(Banco_Dados);
        db::Recordset& rs = fonte_.Recordset();
        if (rs.EditMode() == db::dbEditNone) {
            if (novo) {
                rs.AddNew();
            } else {
                rs.SetAbsolutePosition(chave_.isEmpty() ? emEdicao_.toInt() : Linha_Da_Chave(emEdicao_));
                rs.Edit();
            }
        }
        for (auto it = valores.begin(); it != valores.end(); ++it)
            rs.Fields(it.key()).SetValue(it.value());
        rs.Update();
        // A new row's key is the one the insert gave.
        if (novo && !chave_.isEmpty()) {
            rs.SetBookmark(rs.LastModified());
            chave = rs.Fields(chave_).Value();
        }
        if (f_.aoGravar)
            f_.aoGravar(*this, chave, valores);
        if (!f_.campoOrdem.isEmpty())
            renumera();
        t.Commit();
        if (Banco_Dados.NivelTransacao() == 0)
            Registra_Feito(QStringLiteral("O registro foi gravado"));
    } catch (const std::exception& e) {
        naoGravado(e);
        reabre_entrada();
        return {};
    }
    // Stored: the entry ends whatever the reading of the list does.
    define_modo(ModoGrid);
    emEdicao_ = QVariant();
    navegacao(true);
    rele_depois_de(QStringLiteral("gravado"), aviso);
    int linha = Linha_Da_Chave(chave);
    if (linha < 0 && novo && chave_.isEmpty())
        linha = linha_com_textos(valores);
    if (linha < 0)
        linha = Linhas() - 1;
    return {true, QString(), linha};
}

void ListaRegistros::Cancela_Registro() {
    const QString lembrado = Modo();
    define_modo(ModoGrid);
    emEdicao_ = QVariant();
    navegacao(true);
    // A data control without rows has no add or edit in progress; its rows are read at
    // the next step.
    if (!fonte_.Carregado())
        return;
    db::Recordset& rs = fonte_.Recordset();
    if (rs.EditMode() != db::dbEditNone) {
        rs.CancelUpdate();
        if (lembrado != ModoAlterar) {
            try {
                atualiza();
            } catch (const db::Erro& e) {
                Mensagem_Falha(Texto_Erro_Banco(e), f_.tag, ModoGrid);
            }
        }
    }
}

std::optional<int> ListaRegistros::Exclui_Registro(int linha) {
    define_modo(ModoGrid);
    if (linha < 0 || linha >= Linhas())
        return std::nullopt;
    QString aviso;
    try {
        aviso = Aviso_Lista_Nao_Relida();
    } catch (const db::Erro& e) {
        Mensagem_Falha(QStringLiteral("O registro não foi excluído: ") + Texto_Da_Excecao(e), f_.tag, ModoGrid);
        return std::nullopt;
    }
    Mensagem_Habilitada = true;
    if (Mensagem(f_.codigoExclusao, vbYesNo + vbQuestion, f_.tag, std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, ModoGrid) != vbYes)
        return std::nullopt;
    try {
        db::Transacao t(Banco_Dados);
        db::Recordset& rs = fonte_.Recordset();
        rs.SetAbsolutePosition(linha);
        rs.Delete();
        if (!f_.campoOrdem.isEmpty() && Linhas() > 1)
            renumera();
        t.Commit();
        if (Banco_Dados.NivelTransacao() == 0)
            Registra_Feito(QStringLiteral("O registro foi excluído"));
    } catch (const std::exception& e) {
        Mensagem_Falha(QStringLiteral("O registro não foi excluído: ") + Texto_Da_Excecao(e), f_.tag, ModoGrid);
        try {
            atualiza();
        } catch (const db::Erro&) {
            // The failed delete has just been shown, and this read fails for the same
            // cause; the rows it rolled back are still those on the list.
        }
        return std::nullopt;
    }
    rele_depois_de(QStringLiteral("excluído"), aviso);
    if (Linhas() == 0)
        return -1;
    return qMax(0, qMin(linha - 1, Linhas() - 1));
}

motor::Valor ListaRegistros::Total(const QString& campo) const {
    motor::Valor total;
    const int c = coluna(campo);
    if (c < 0)
        return total;
    for (const QVariantList& l : linhas_)
        total += motor::Valor::DeCampo(l[c]);
    return total;
}

QString ListaRegistros::Total_Rodape(const QString& campo) const {
    if (linhas_.isEmpty())
        return QString();
    try {
        return motor::Formata_Valor(Total(campo), QStringLiteral("###,###,###,##0.00"));
    } catch (const motor::FalhaCalculo& f) {
        return f.descricao;
    }
}

bool ListaRegistros::Excede_Limite_Coluna(const QString& campo, const QVariant& valorEntrada) const {
    try {
        motor::Valor total = Total(campo);
        if (!emEdicao_.isNull()) {
            const int l = chave_.isEmpty() ? emEdicao_.toInt() : Linha_Da_Chave(emEdicao_);
            total -= motor::Valor::DeCampo(Valor(l, campo));
        }
        total += motor::Valor::DeCampo(valorEntrada);
        return total > Limite_Coluna;
    } catch (const motor::FalhaCalculo&) {
        return true; // beyond the range of amounts is beyond the cap
    }
}

bool ListaRegistros::Existe_Outra(const QString& criterio, const QVariantList& parametros) {
    db::Recordset copia = Registros().Clone();
    if (copia.Eof())
        return false;
    copia.FindFirst(criterio, parametros);
    if (copia.NoMatch())
        return false;
    const QVariant atual = Ordem_Em_Edicao();
    if (atual.isNull())
        return true; // a new item: any stored row with the key is another
    return copia.Valor(f_.campoOrdem).toLongLong() != atual.toLongLong();
}

