-- Record-list sheets: one row per item instead of fixed lines.
--
-- Fixed by the positional readers and writers of these tables:
--   * the declaration first; where one table serves several sheets, In_Ficha second;
--     then the table's own auto-number key (never copied: a copied row gets a new one);
--   * then the columns of the sheet's delivery record, contiguous and in the order of
--     that record (the record's fields are read from and written to these columns by
--     position);
--   * then the names copied from the code tables and, last, the order number N (or
--     Nu_Ordem), which no delivery field maps.
-- Amount columns that the list totals read by position fall where the Parts count
-- them with the auto-number key included (for example Valor_Compra fifth and
-- Valor_Exportado sixth in PJ_DETALHAMENTO_EXPORTACOES_CE).
-- Every 32-bit column other than the keys defaults to 0 (a restored row takes such a
-- value from the backup copy only while it still holds 0).
-- Uniqueness of items (one row per country, per CNPJ ...) is checked by the windows
-- and the import with their own messages, not by the database.

-- Sheet 28: incentivised activities.
CREATE TABLE PJ_ATIVIDADES_INCENTIVADAS (
    In_Declaracao          INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Atividade       INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Beneficio_Fiscal    TEXT(1),
    Co_Projeto             TEXT(1),
    No_Natureza_Ato        TEXT(30),
    Da_Inicio_Vigencia     TEXT(8),
    Da_Fim_Vigencia        TEXT(8),
    Da_Inicio_Vigencia_Inv TEXT(8),
    Da_Fim_Vigencia_Inv    TEXT(8),
    N                      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_ATIVIDADES_INCENTIVADAS_Declaracao ON PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao);

-- Sheets 50, 51A and 51B: partners, holders and directors. The sheet-50 columns
-- (positions 8 to 11, counted from 0) stand between the identification and the
-- income columns, which the records of 51A and 51B skip.
CREATE TABLE PJ_DIRIGENTES_SOCIOS_TITULAR (
    In_Declaracao          INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha               TEXT(3) NOT NULL,
    In_Seq_Socio           INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais                TEXT(3),
    In_PF_PJ               TEXT(2),
    Nu_CPF_CNPJ            TEXT(14),
    No_Nome_Empresarial    TEXT(150),
    In_Qualificacao_Socio  TEXT(2),
    Va_Percentual_Total    DOUBLE DEFAULT 0,
    Va_Percentual_Votante  DOUBLE DEFAULT 0,
    Nu_CPF_Representante   TEXT(11),
    In_Qualificacao_Repre  TEXT(1),
    Va_Trabalho            DOUBLE DEFAULT 0,
    Va_Lucro               DOUBLE DEFAULT 0,
    Va_Juros_Capital       DOUBLE DEFAULT 0,
    Va_Rendimentos         DOUBLE DEFAULT 0,
    Va_IR_Retido_Fonte     DOUBLE DEFAULT 0,
    N                      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_DIRIGENTES_SOCIOS_TITULAR_Ficha ON PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha);

-- Sheet 53: successor companies.
CREATE TABLE PJ_DADOS_SUCESSORAS (
    In_Declaracao                    INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Sucessora                 INTEGER PRIMARY KEY AUTOINCREMENT,
    In_Evento                        TEXT(1),
    Da_Evento                        TEXT(8),
    Nu_CNPJ_Sucessora                TEXT(14),
    No_Empresarial                   TEXT(150),
    Va_Percentual_Patrimonio_Liquido DOUBLE DEFAULT 0,
    N                                INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_DADOS_SUCESSORAS_Declaracao ON PJ_DADOS_SUCESSORAS (In_Declaracao);

-- Sheet 54: income tax and contributions withheld at source. Eleven columns; the
-- column totals read Va_IRRF, Va_CSLLRF and Va_ContPrev as the 8th, 9th and 10th.
CREATE TABLE PJ_IR_FONTE (
    In_Declaracao       INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Fonte        INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ             TEXT(14),
    No_Fonte_Pagadora   TEXT(150),
    In_Orgao_Publico    SMALLINT DEFAULT 0,
    Co_Receita_IRRF     TEXT(4),
    Va_Rendimento_Bruto DOUBLE DEFAULT 0,
    Va_IRRF             DOUBLE DEFAULT 0,
    Va_CSLLRF           DOUBLE DEFAULT 0,
    Va_ContPrev         DOUBLE DEFAULT 0,
    N                   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_IR_FONTE_Declaracao ON PJ_IR_FONTE (In_Declaracao);

-- Sheet 52: participations in affiliated and controlled companies.
CREATE TABLE PJ_COLIGADAS_CONTROLADAS (
    In_Declaracao          INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Coligada        INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ                TEXT(14),
    No_Empresarial         TEXT(150),
    Va_Total               DOUBLE DEFAULT 0,
    Va_Percentual_Total    DOUBLE DEFAULT 0,
    Va_Percentual_Votante  DOUBLE DEFAULT 0,
    Va_Result_Patrimonial  DOUBLE DEFAULT 0,
    Co_Pais                TEXT(3),
    N                      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_COLIGADAS_CONTROLADAS_Declaracao ON PJ_COLIGADAS_CONTROLADAS (In_Declaracao);

-- Sheet 55: assets abroad. In_Declaracao at position 0 and In_Seq_Bens at 1 (counted
-- from 0); Va_AnoAnterior at 5 and Va_AnoCalendario at 6, so that the carry-over from
-- the previous year (which moves position 6 to position 5) makes each asset's
-- previous end value its new start value.
CREATE TABLE PJ_BENS_EXTERIOR (
    In_Declaracao    INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Bens      INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Tipo_Bem      TEXT(4),
    Co_Pais          TEXT(3),
    No_Descricao     TEXT(250),
    Va_AnoAnterior   DOUBLE DEFAULT 0,
    Va_AnoCalendario DOUBLE DEFAULT 0,
    No_Tipo_Bem      TEXT(100),
    No_Pais          TEXT(60),
    Nu_Ordem         INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_BENS_EXTERIOR_Declaracao ON PJ_BENS_EXTERIOR (In_Declaracao);

-- Sheet 56: investment funds and clubs. The two counts reach 999,999,999,999, beyond
-- a 32-bit integer, so they are doubles.
CREATE TABLE PJ_FUNDOS_CLUBES_INVESTIMENTO (
    In_Declaracao     INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Fundo      INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Fundo     TEXT(14),
    Nu_Quotista       DOUBLE DEFAULT 0,
    Nu_Quotas         DOUBLE DEFAULT 0,
    Va_Patrimonio     DOUBLE DEFAULT 0,
    Da_Abertura       TEXT(8),
    Data_Encerramento TEXT(8),
    N                 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_FUNDOS_CLUBES_INVESTIMENTO_Declaracao ON PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao);

-- Sheet 41: electronic commerce by country.
CREATE TABLE PJ_COMERCIO_ELETRONICO (
    In_Declaracao          INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Comercio        INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais                TEXT(3),
    In_Homepage            TEXT(1),
    In_Servidor_Disposicao TEXT(1),
    No_Pais                TEXT(60),
    N                      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_COMERCIO_ELETRONICO_Declaracao ON PJ_COMERCIO_ELETRONICO (In_Declaracao);

-- Sheets 42 and 44: royalties by country. Thirteen columns: four before the seven
-- amounts and two after them.
CREATE TABLE PJ_ROYALTIES_RECEBIDOS_PAGOS (
    In_Declaracao            INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha                 TEXT(2) NOT NULL,
    In_Seq_Royalties         INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais                  TEXT(3),
    Va_Direitos_Rel_Software DOUBLE DEFAULT 0,
    Va_Direitos_Exc_Software DOUBLE DEFAULT 0,
    Va_Direitos_Marcas       DOUBLE DEFAULT 0,
    Va_Direitos_Patentes     DOUBLE DEFAULT 0,
    Va_Know_How              DOUBLE DEFAULT 0,
    Va_Franquias             DOUBLE DEFAULT 0,
    Va_Direitos_Cultivares   DOUBLE DEFAULT 0,
    No_Pais                  TEXT(60),
    N                        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_ROYALTIES_RECEBIDOS_PAGOS_Ficha ON PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha);

-- Sheet 43: services, interest and dividends received, by country; the six amounts
-- from the fourth column on.
CREATE TABLE PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (
    In_Declaracao                          INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Rendimento                      INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais                                TEXT(3),
    Va_Servicos_Com_Transferencia          DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Brasil   DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Exterior DOUBLE DEFAULT 0,
    Va_Juros                               DOUBLE DEFAULT 0,
    Va_Demais_Juros                        DOUBLE DEFAULT 0,
    Va_Dividendos                          DOUBLE DEFAULT 0,
    No_Pais                                TEXT(60),
    N                                      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_RENDIMENTOS_RECEBIDOS_SERVICOS_Declaracao ON PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (In_Declaracao);

-- Sheet 45: services, interest and dividends paid, by country; thirteen columns, the
-- eight amounts from the fourth column on.
CREATE TABLE PJ_PAGAMENTOS_SERVICOS (
    In_Declaracao                          INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Pagamento                       INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais                                TEXT(3),
    Va_Servicos_Com_Transferencia          DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Brasil   DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Exterior DOUBLE DEFAULT 0,
    Va_Juros_Pagos_Fisica                  DOUBLE DEFAULT 0,
    Va_Juros_Pagos_Juridica                DOUBLE DEFAULT 0,
    Va_Demais_Juros                        DOUBLE DEFAULT 0,
    Va_Dividendos_Fisica                   DOUBLE DEFAULT 0,
    Va_Dividendos_Juridica                 DOUBLE DEFAULT 0,
    No_Pais                                TEXT(60),
    N                                      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_PAGAMENTOS_SERVICOS_Declaracao ON PJ_PAGAMENTOS_SERVICOS (In_Declaracao);

-- Sheet 57: electoral donations.
CREATE TABLE PJ_DOACOES_ELEITORAIS (
    In_Declaracao        INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Doacao        INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Beneficiario TEXT(14),
    Co_Tipo_Beneficiario TEXT(2),
    Co_Forma_Doacao      TEXT(2),
    Valor                DOUBLE DEFAULT 0,
    N                    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_DOACOES_ELEITORAIS_Declaracao ON PJ_DOACOES_ELEITORAIS (In_Declaracao);

-- Sheet 58: trading-company exports by producer and NCM (Valor_Compra fifth,
-- Valor_Exportado sixth).
CREATE TABLE PJ_DETALHAMENTO_EXPORTACOES_CE (
    In_Declaracao         INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Exportacao     INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Prod_Vendedor TEXT(14),
    Co_NCM                TEXT(8),
    Valor_Compra          DOUBLE DEFAULT 0,
    Valor_Exportado       DOUBLE DEFAULT 0,
    N                     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_DETALHAMENTO_EXPORTACOES_CE_Declaracao ON PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao);

-- Sheet 59: sales to trading companies by NCM (Va_Venda fifth).
CREATE TABLE PJ_VENDAS_CE (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Venda  INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_CE    TEXT(14),
    Co_NCM        TEXT(8),
    Va_Venda      DOUBLE DEFAULT 0,
    N             INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_VENDAS_CE_Declaracao ON PJ_VENDAS_CE (In_Declaracao);

-- Sheet 60: revenue by establishment and economic activity (Va_Receita_Bruta fourth).
CREATE TABLE PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (
    In_Declaracao           INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Receita          INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Estabelecimento TEXT(6),
    Va_Receita_Bruta        DOUBLE DEFAULT 0,
    Co_CNAE                 TEXT(7),
    N                       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA_Declaracao ON PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao);

-- Sheets 30 and 32: foreign-trade operations. The operation's key is the second
-- column; its contracting parties (sheets 31 and 33) hang from it.
CREATE TABLE TC_ENTRADAS_SAIDAS_EXTERIOR (
    In_Declaracao               INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Ent_Sai              INTEGER PRIMARY KEY AUTOINCREMENT,
    In_Ficha                    TEXT(2) NOT NULL,
    Co_Tipo_Operacao            TEXT(1),
    No_Descricao                TEXT(250),
    Va_Total                    DOUBLE DEFAULT 0,
    Co_Produto_NCM              TEXT(8) DEFAULT '00000000',
    Qt_produto_NCM              DOUBLE DEFAULT 0,
    Co_Unidade_Medida           TEXT(2),
    In_Op_Sujeita_Ajuste        BOOLEAN DEFAULT 0,
    In_Metodo_Ajuste            TEXT(1),
    Va_Preco_Medio_Praticado    DOUBLE DEFAULT 0,
    Va_Preco_Medio_Apurado      DOUBLE DEFAULT 0,
    Va_Ajuste                   DOUBLE DEFAULT 0,
    Va_Juros                    DOUBLE DEFAULT 0,
    Va_Taxa_Juros_Minimo        DOUBLE DEFAULT 0,
    Va_Taxa_Juros_Maximo        DOUBLE DEFAULT 0,
    Co_Natureza_CNC             TEXT(5) DEFAULT '00000',
    Co_Moeda                    TEXT(3),
    No_Tipo_Operacao            TEXT(30),
    No_Unidade_Medida           TEXT(60),
    No_Moeda                    TEXT(60),
    Qt_Remetentes_Destinatarios INTEGER NOT NULL DEFAULT 0,
    Nu_Ordem                    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TC_ENTRADAS_SAIDAS_EXTERIOR_Ficha ON TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha);

-- Sheets 31 and 33: contracting parties of one operation. Read by the bound list
-- window, which takes its grid's column 5 (the hidden keys, the order column and the
-- data columns counted from 0) as the country: Co_Pais is the second data column.
-- The table has no In_Declaracao: a copied party would keep its source's declaration;
-- it reaches its declaration through its operation.
CREATE TABLE TC_REMETENTES_DESTINATARIO_DIVISAS (
    In_Seq_Ent_Sai     INTEGER NOT NULL REFERENCES TC_ENTRADAS_SAIDAS_EXTERIOR (In_Seq_Ent_Sai) ON DELETE CASCADE,
    In_Ficha           TEXT(2) NOT NULL,
    In_Seq_Remetente   INTEGER PRIMARY KEY AUTOINCREMENT,
    No_Empresa         TEXT(150),
    Co_Pais            TEXT(3),
    Va_Operacao        DOUBLE DEFAULT 0,
    In_Condicao_Pessoa TEXT(1),
    Co_Pais_N          INTEGER NOT NULL DEFAULT 0,
    N                  INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TC_REMETENTES_DESTINATARIO_DIVISAS_Operacao ON TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha);

-- Sheet 34: companies abroad. The company's key is the second column; its result of
-- the period (sheet 35, a generated value table) hangs from it.
CREATE TABLE LE_LUCROS_EXTERIOR (
    In_Declaracao              INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Empresa             INTEGER PRIMARY KEY AUTOINCREMENT,
    No_Empresa                 TEXT(150),
    In_Tipo_Empresa            TEXT(1),
    In_Empresa_Lider           TEXT(1),
    Co_Pais                    TEXT(3),
    Va_Participacao            DOUBLE DEFAULT 0,
    Va_Ativo_Total             DOUBLE DEFAULT 0,
    Va_Patrimonio_Liquido      DOUBLE DEFAULT 0,
    Va_Lucros_Disponibilizados DOUBLE DEFAULT 0,
    Va_IR_Fonte                DOUBLE DEFAULT 0,
    Va_Lucro_Liquido_Per_Base  DOUBLE DEFAULT 0,
    No_Tipo_Empresa            TEXT(30),
    No_Pais                    TEXT(60)
);
CREATE INDEX LE_LUCROS_EXTERIOR_Declaracao ON LE_LUCROS_EXTERIOR (In_Declaracao);

-- The import's cross-field rules count, for each record, the rows stored before it
-- with the same key columns; these indexes keep one count as cheap with thousands of
-- rows as with a few.
CREATE INDEX PJ_COMERCIO_ELETRONICO_Pais ON PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais);
CREATE INDEX PJ_ROYALTIES_RECEBIDOS_PAGOS_Pais ON PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, Co_Pais);
CREATE INDEX PJ_RENDIMENTOS_RECEBIDOS_SERVICOS_Pais ON PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (In_Declaracao, Co_Pais);
CREATE INDEX PJ_PAGAMENTOS_SERVICOS_Pais ON PJ_PAGAMENTOS_SERVICOS (In_Declaracao, Co_Pais);
CREATE INDEX PJ_DIRIGENTES_SOCIOS_TITULAR_Documento ON PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ);
CREATE INDEX PJ_COLIGADAS_CONTROLADAS_CNPJ ON PJ_COLIGADAS_CONTROLADAS (In_Declaracao, Nu_CNPJ);
CREATE INDEX PJ_DADOS_SUCESSORAS_CNPJ ON PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora);
CREATE INDEX PJ_IR_FONTE_Receita ON PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, Co_Receita_IRRF);
CREATE INDEX PJ_FUNDOS_CLUBES_INVESTIMENTO_CNPJ ON PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, Nu_CNPJ_Fundo);
CREATE INDEX PJ_DOACOES_ELEITORAIS_Beneficiario ON PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, Co_Tipo_Beneficiario);
CREATE INDEX PJ_DETALHAMENTO_EXPORTACOES_CE_CNPJ ON PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, Nu_CNPJ_Prod_Vendedor);
CREATE INDEX PJ_VENDAS_CE_CNPJ ON PJ_VENDAS_CE (In_Declaracao, Nu_CNPJ_CE);
CREATE INDEX PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA_CNPJ ON PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, Nu_CNPJ_Estabelecimento);
