-- IPI establishments (sheet 19) and the per-establishment sheets 20 to 26.
-- The tables of sheets 20 to 26 hang from the establishment and go with it; the
-- table of sheets 21 and 22 (IPI_CREDITOS_DEBITOS) is a generated value table.

-- Sheet 19. The two yes/no columns stand at positions 5 and 6 (counted from 0): one
-- digit of the delivery record carries both.
CREATE TABLE IPI_ESTABELECIMENTOS (
    In_Declaracao           INTEGER NOT NULL REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Estabelecimento  INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Estabelecimento TEXT(6),
    Co_Tipo_Estabelecimento TEXT(2),
    Co_Atividade_Economica  TEXT(7),
    In_Substituto           BOOLEAN DEFAULT 0,
    In_Substituido          BOOLEAN DEFAULT 0,
    -- "1" yes, "2" no (codes of CB_SIM_NAO).
    In_Escrit_Eletronico    TEXT(1),
    Da_Periodo_Inicial      TEXT(4),
    Da_Periodo_Final        TEXT(4),
    In_Cria_IPI_Meses       TEXT(12)
);
CREATE INDEX IPI_ESTABELECIMENTOS_Declaracao ON IPI_ESTABELECIMENTOS (In_Declaracao);

-- Sheet 20: balance of one establishment per month and part of the month. The three
-- columns are the row's key: the window edits the rows through it, and a month and
-- part entered twice for one establishment is refused.
CREATE TABLE IPI_APURACAO_SALDO (
    In_Seq_Estabelecimento INTEGER NOT NULL
                           REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Mes                 TEXT(2) NOT NULL,
    In_Periodo             TEXT(2) NOT NULL,
    In_Movimento           TEXT(1),
    Linha_01               DOUBLE DEFAULT 0,
    Linha_02               DOUBLE DEFAULT 0,
    Linha_03               DOUBLE DEFAULT 0,
    Linha_04               DOUBLE DEFAULT 0,
    In_Credor_Devedor      TEXT(1),
    PRIMARY KEY (In_Seq_Estabelecimento, In_Mes, In_Periodo)
);

-- Sheets 23 and 25: senders and recipients. The S/N flag stands at position 5
-- (counted from 0). In the bound list grid the amount is the last-but-one column.
CREATE TABLE IPI_REMETENTE_DESTINATARIO_MERC_INS (
    In_Seq_Estabelecimento        INTEGER NOT NULL
                                  REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Ficha                      TEXT(2) NOT NULL,
    In_Seq_Remetente              INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_CPF                   TEXT(14),
    Va_Remet_Desti_Mercad_Insumos DOUBLE DEFAULT 0,
    IN_SUBSTITUICAO_TRIBUTARIA    TEXT(1),
    N                             INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IPI_REMETENTE_DESTINATARIO_MERC_INS_Ficha
    ON IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha);

-- Sheets 24 and 26: inputs and outputs by fiscal classification. The S/N flag stands
-- at position 7 (counted from 0); the amount is the last-but-one grid column.
CREATE TABLE IPI_ENTRADAS_SAIDAS_MERC_INS (
    In_Seq_Estabelecimento     INTEGER NOT NULL
                               REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Ficha                   TEXT(2) NOT NULL,
    In_Seq_Mercadoria          INTEGER PRIMARY KEY AUTOINCREMENT,
    CO_CLASSIFICACAO_FISCAL    TEXT(8),
    Co_Ex                      SMALLINT DEFAULT 0,
    NO_MERCADORIA_INSUMO       TEXT(100),
    Va_Mercadoria_Insumo       DOUBLE DEFAULT 0,
    IN_SUBSTITUICAO_TRIBUTARIA TEXT(1),
    N                          INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IPI_ENTRADAS_SAIDAS_MERC_INS_Ficha
    ON IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha);
